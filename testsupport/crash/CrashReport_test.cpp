// A test program that dies says why: the exception's code and name, where it
// happened and which test ran, or the message of an uncaught C++ exception;
// what it printed before is not lost.
#include "testsupport/crash/CrashReport.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "testsupport/TestUtils.h"

namespace ad::test {
namespace {

// The exit code stays 0 when the child could not be started.
struct RunResult {
    DWORD exitCode = 0;
    std::string out;  // standard output and error together
};

// Runs one test of crasher.exe with a single pipe as both its output and error handles, so the two
// come back interleaved in the order they were written. The read end is made non-inheritable so
// the child holds only the write end. --gtest_catch_exceptions=0 keeps the test framework from
// catching the exception itself, so it reaches the crash report's handlers.
RunResult RunCrasher(const std::string& filter) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    EXPECT_TRUE(::CreatePipe(&readEnd, &writeEnd, &inherit, 0));
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = writeEnd;
    si.hStdError = writeEnd;
    si.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    std::string command = "\"" + FixturePath("crasher.exe") + "\" --gtest_catch_exceptions=0 --gtest_filter=" + filter;
    PROCESS_INFORMATION pi{};
    RunResult result;
    // The parent closes its own write end right after starting the child. Once the child ends, no
    // writer is left and ReadFile fails or reads 0 bytes, ending the loop; if the parent's copy
    // stayed open, the read would block for good. Only after that is the process waited for, at
    // most 60 s, and its exit code taken.
    const BOOL started = ::CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0,
                                          nullptr, nullptr, &si, &pi);
    ::CloseHandle(writeEnd);
    EXPECT_TRUE(started) << command;
    if (started) {
        char buf[4096];
        DWORD n = 0;
        while (::ReadFile(readEnd, buf, sizeof buf, &n, nullptr) && n > 0) result.out.append(buf, n);
        ::WaitForSingleObject(pi.hProcess, 60000);
        ::GetExitCodeProcess(pi.hProcess, &result.exitCode);
        ::CloseHandle(pi.hThread);
        ::CloseHandle(pi.hProcess);
    }
    ::CloseHandle(readEnd);
    return result;
}

TEST(CrashReport, ADyingTestProgramSaysWhy) {
    struct Case {
        const char* test;
        const char* says;  // what the report holds besides the running test's name
    };
    // Each case's expected text is what its own crash writes. The write goes to address 16, but
    // the faulting instruction's address varies, so only the "at 0x" prefix is matched.
    const Case cases[] = {
        {"WritesToAddressSixteen", "unhandled exception 0xC0000005 (access violation) writing 0x10 at 0x"},
        {"OverflowsItsStack", "unhandled exception 0xC00000FD (stack overflow)"},
        {"ThrowsOnAThreadOfItsOwn", "std::terminate called by an uncaught exception: nobody catches this"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.test);
        const RunResult run = RunCrasher(std::string("Crasher.") + c.test);
        // Non-zero is either the exception's code or 3 from ReportTerminate's std::_Exit.
        EXPECT_NE(run.exitCode, 0u);
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(std::string("Crasher.") + c.test), std::string::npos) << run.out;
    }
}

TEST(CrashReport, WhatWasPrintedBeforeTheCrashIsKept) {
    const RunResult run = RunCrasher("Crasher.PrintsThenCrashes");
    EXPECT_NE(run.out.find("printed before the crash"), std::string::npos) << run.out;
    // The fault lies in crasher.exe itself, so the report names it as module and offset.
    EXPECT_NE(run.out.find("(crasher.exe+0x"), std::string::npos) << run.out;
    // A frame numbered 1 shows that the walk unwound past the faulting frame into its callers.
    EXPECT_NE(run.out.find("    #1 0x"), std::string::npos) << run.out;  // the frames that called it
}

TEST(CrashReport, NamesTheCodesItKnowsAndOnlyThose) {
    EXPECT_EQ(ExceptionCodeName(0xC0000005), "access violation");
    EXPECT_EQ(ExceptionCodeName(0xC0000409), "stack buffer overrun or fast fail");
    EXPECT_EQ(ExceptionCodeName(0x12345678), "");
    const std::uintptr_t read[] = {0, 0x40};
    // rfind at position 0 tests for a prefix, so the " while running" suffix naming this very test
    // does not matter. An unknown code adds no name, and a null address gives "at 0x0".
    EXPECT_EQ(DescribeException(0x12345678, nullptr, nullptr, 0).rfind("unhandled exception 0x12345678 at 0x0", 0), 0u);
    EXPECT_NE(DescribeException(0xC0000005, nullptr, read, 2).find("reading 0x40"), std::string::npos);
}

}  // namespace
}  // namespace ad::test
