# Helpers that give every subsystem the same shape: one static library from the
# sources of its folder, and one GoogleTest executable from its *_test.cpp files,
# run by CTest through Wine as a single entry.

get_filename_component(AD_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
include(${CMAKE_CURRENT_LIST_DIR}/AppdeckUnity.cmake)

# Warnings are errors in CI (CI set in the environment) or when asked with
# -DAD_WERROR=ON; the tree builds without warnings.
if(DEFINED ENV{CI})
  set(AD_WERROR_DEFAULT ON)
else()
  set(AD_WERROR_DEFAULT OFF)
endif()
option(AD_WERROR "Treat compiler warnings as errors" ${AD_WERROR_DEFAULT})
set(AD_WARNINGS -Wall -Wextra)
if(AD_WERROR)
  list(APPEND AD_WARNINGS -Werror)
endif()

# The test programs' own code (their sources, the test kit's library and
# GoogleTest) is compiled for a quick build, not for speed; the libraries under
# test and the program keep the build type's flags. Measured on a large
# test batch: GCC's -Og instead of -O2 takes 40 % off its compile time (-O0
# less: its larger code takes longer to write out); clang with the sanitizers,
# -O0 instead of -O2 and without the fuzzing instrumentation (which only the
# fuzz targets use, in the libraries' code) 60 %.
# AD_TEST_OPTIMIZE empty keeps the build type's level; a Debug build keeps -O0.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(AD_TEST_OPTIMIZE_DEFAULT -O0)
else()
  set(AD_TEST_OPTIMIZE_DEFAULT -Og)
endif()
set(AD_TEST_OPTIMIZE ${AD_TEST_OPTIMIZE_DEFAULT} CACHE STRING
    "Optimisation of the test programs' own sources (not of the code under test)")

# ad_is_test_code(<target> <out>): whether <target> is test code only: a test
# program (<name>_test), the test kit's library or GoogleTest.
function(ad_is_test_code target out)
  set(result FALSE)
  get_target_property(type ${target} TYPE)
  if((type STREQUAL "EXECUTABLE" AND target MATCHES "_test$")
     OR target MATCHES "^(testsupport|gtest|gtest_main|gmock|gmock_main)$")
    set(result TRUE)
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# ad_test_code_options(): the test code's flags (above) for every target
# defined so far; call it once at the end of the top-level list file.
function(ad_test_code_options)
  ad__targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(t IN LISTS targets)
    ad_is_test_code(${t} testCode)
    if(NOT testCode)
      continue()
    endif()
    if(AD_TEST_OPTIMIZE)
      target_compile_options(${t} PRIVATE $<$<NOT:$<CONFIG:Debug>>:${AD_TEST_OPTIMIZE}>)
    endif()
    if(AD_FUZZ_TARGETS)
      target_compile_options(${t} PRIVATE -fno-sanitize=fuzzer-no-link)
    endif()
  endforeach()
endfunction()

# The *.cpp files of the current folder and of the given subfolders.
function(ad_glob_sources out)
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(dir IN LISTS ARGN)
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  endforeach()
  file(GLOB found CONFIGURE_DEPENDS ${patterns})
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# ad_add_library(<name> [DIRS <subfolder>...] [EXCLUDE <file>...] [LIBS <lib>...])
function(ad_add_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;LIBS" ${ARGN})
  ad_glob_sources(sources ${ARG_DIRS})
  list(FILTER sources EXCLUDE REGEX "_test\\.cpp$")
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${AD_SOURCE_ROOT})
  target_compile_options(${name} PRIVATE ${AD_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# Properties of a test executable that runs through Wine with windows on a
# display. Such executables move the activation between their own windows and
# check where it went, read the screen and drive the X pointer: each holds a
# Wine environment of its own (the CTest resource "wine": a prefix with its own
# wineserver, so its own Wine desktop, and its own displays, bare and with a
# window manager), which scripts/test.sh starts as many times as it runs tests
# side by side (scripts/lib/common.sh, ad_start_wine_slots).
function(ad_window_test_properties test)
  set_tests_properties(${test} PROPERTIES TIMEOUT 600 RESOURCE_GROUPS wine:1)
endfunction()

# The long window test executables run as several entries ("<name>.<i>"), each
# a share of the tests (GoogleTest's sharding), so that they run side by side.
set(AD_TEST_SHARDS app=6 skin_forms=6 framework=3 skin_controls=2 skin_adapters=2)

# How long each test entry run through Wine takes, in seconds: measured in one
# run of every entry (4 Wine environments on 2 cores of a loaded machine), so
# only the order counts. It is the entries' COST: CTest starts the entries of
# higher cost first when it has no times of an earlier run of its own, as in a
# fresh clone, so the run does not end on a long entry that started last
# (without it the six shards of app, the longest, started last). Entries not
# listed start after these.
set(AD_TEST_SECONDS app.3=441 skin_forms.3=395 skin_forms.2=342 app.4=336 app.1=322 app.5=309
    skin_forms.1=308 app.6=270 skin_forms.4=259 skin_forms.5=228 skin_adapters.2=220 skin_forms.6=212
    app.2=197 framework.3=127 framework.1=116 hash=96 grid_win=85 framework.2=77 skin_adapters.1=66
    skin_engine_win=49 skin_controls.2=34 skin_controls.1=31 gif_win=29 skin_engine=27
    framework_desktop_life=26 gif=19 unicode_win=14 browser_win=14 testsupport=10 base=9
    grid_win_czech=9 unicode=7 grid=6 browser=5 app_lists=4)

# ad_test_costs(): the COST (AD_TEST_SECONDS) of the test entries the current
# folder's list file added.
function(ad_test_costs)
  foreach(entry IN LISTS AD_TEST_SECONDS)
    if(entry MATCHES "^([^=]+)=([0-9]+)$")
      set(test ${CMAKE_MATCH_1})
      set(seconds ${CMAKE_MATCH_2})
      if(TEST ${test})
        set_tests_properties(${test} PROPERTIES COST ${seconds})
      endif()
    endif()
  endforeach()
endfunction()

# ad_defer_test_costs(): ad_test_costs() once the current folder's list file
# has run, so also for the entries it adds itself after this call.
function(ad_defer_test_costs)
  get_directory_property(deferred AD_TEST_COSTS_DEFERRED)
  if(NOT deferred)
    set_directory_properties(PROPERTIES AD_TEST_COSTS_DEFERRED 1)
    cmake_language(DEFER CALL ad_test_costs)
  endif()
endfunction()

# ad_add_window_test(<name> <executable> [<argument>...]): the test entry or
# entries of a window test executable, split into shards as AD_TEST_SHARDS says.
function(ad_add_window_test name exe)
  ad_defer_test_costs()
  set(shards 1)
  foreach(entry IN LISTS AD_TEST_SHARDS)
    if(entry MATCHES "^${name}=([0-9]+)$")
      set(shards ${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(shards EQUAL 1)
    add_test(NAME ${name} COMMAND ${exe} --gtest_brief=1 ${ARGN}
             WORKING_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
    ad_window_test_properties(${name})
    return()
  endif()
  math(EXPR last "${shards} - 1")
  foreach(i RANGE ${last})
    math(EXPR number "${i} + 1")
    add_test(NAME ${name}.${number} COMMAND ${exe} --gtest_brief=1 ${ARGN}
             WORKING_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
    ad_window_test_properties(${name}.${number})
    set_tests_properties(${name}.${number} PROPERTIES
                         ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${i}")
  endforeach()
endfunction()

# ad_add_tests(<library> [DIRS <subfolder>...] [LIBS <lib>...]): <library>_test.exe
# from the tests of the folder and of the given subfolders.
function(ad_add_tests lib)
  cmake_parse_arguments(ARG "" "" "DIRS;LIBS" ${ARGN})
  ad_glob_sources(tests ${ARG_DIRS})
  list(FILTER tests INCLUDE REGEX "_test\\.cpp$")
  if(NOT tests)
    return()
  endif()
  add_executable(${lib}_test ${tests})
  target_compile_options(${lib}_test PRIVATE ${AD_WARNINGS})
  target_link_libraries(${lib}_test PRIVATE ${lib} testsupport ${ARG_LIBS})
  add_dependencies(${lib}_test test_fixtures)
  ad_add_window_test(${lib} ${lib}_test)
endfunction()

# ad_add_portable_library(<name> SOURCES <file>... [TESTS <file>...] [LIBS <lib>...])
# A library free of Windows headers that both builds compile: the MinGW-w64 one
# (tests run through Wine) and the native one (tests run with the sanitizers).
# Sources are listed explicitly, so one folder can hold Windows-only files next
# to portable ones; choose platform files with if(WIN32) before the call. The
# tests form <name>_test with a plain GoogleTest main (no application object),
# run by CTest as the entry <name>.
function(ad_add_portable_library name)
  ad_defer_test_costs()
  cmake_parse_arguments(ARG "" "" "SOURCES;TESTS;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${AD_SOURCE_ROOT})
  target_compile_options(${name} PRIVATE ${AD_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  if(NOT ARG_TESTS)
    return()
  endif()
  add_executable(${name}_test ${ARG_TESTS})
  target_compile_options(${name}_test PRIVATE ${AD_WARNINGS})
  if(WIN32)
    # The Windows build's entry point also reports how a dying test program died.
    target_link_libraries(${name}_test PRIVATE ${name} portable_test_main)
  else()
    target_link_libraries(${name}_test PRIVATE ${name} GTest::gtest_main)
  endif()
  add_test(NAME ${name} COMMAND ${name}_test --gtest_brief=1
           WORKING_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
endfunction()

# ad_build_on_request(<target>...): the targets (tools, when they exist) are left
# out of the default build; `cmake --build <dir> --target <name>` makes them.
function(ad_build_on_request)
  foreach(t IN LISTS ARGN)
    if(TARGET ${t})
      set_target_properties(${t} PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
  endforeach()
endfunction()

# ad_split_debug_info(): every Windows executable keeps its debugging
# information in <name>.exe.debug beside it, named in the program by a debug
# link, so a debugger still finds it. Wine reads every section of an image into
# memory when it starts a process (the 512-byte file alignment rules out
# mapping), debugging sections included: a 94 MB test program took about
# 0.6 s longer to start than the same 9 MB without them. A macro, called in the
# top-level list file before its subfolders: the link rule it extends is read
# by every folder below.
macro(ad_split_debug_info)
  if(WIN32 AND CMAKE_OBJCOPY)
    string(APPEND CMAKE_CXX_LINK_EXECUTABLE
           " && ${CMAKE_OBJCOPY} --only-keep-debug <TARGET> <TARGET>.debug"
           " && ${CMAKE_OBJCOPY} --strip-debug --add-gnu-debuglink=<TARGET>.debug <TARGET>")
  endif()
endmacro()
