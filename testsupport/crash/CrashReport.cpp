// A test program that dies says why on its error handle before it goes.
#include "testsupport/crash/CrashReport.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace ad::test {
namespace {

// Writes with WriteFile straight to the error handle, past any C runtime buffer, so the text is
// out before the process ends; it returns quietly when the process has no error handle.
void WriteError(const std::string& text) {
    HANDLE err = ::GetStdHandle(STD_ERROR_HANDLE);
    if (err == nullptr || err == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    ::WriteFile(err, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// Lower-case hexadecimal with a "0x" prefix, e.g. 16 gives "0x10"; 32 bytes hold any 64-bit value
// (at most 18 characters and the terminator).
std::string Hex(std::uintptr_t value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(value));
    return buf;
}

// Finds the module holding the address without taking a reference on it, so nothing needs
// releasing on the crash path. Gives the file name without its folder and the offset from the
// module's base, e.g. base plus 0x1a30 in crasher.exe gives "crasher.exe+0x1a30". Gives "" when no
// module holds the address (a null or heap address), and callers then leave the part out.
std::string ModuleOf(const void* address) {
    HMODULE module = nullptr;
    if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                  GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              static_cast<LPCWSTR>(address), &module) ||
        module == nullptr)
        return {};
    char path[MAX_PATH] = {};
    const DWORD n = ::GetModuleFileNameA(module, path, MAX_PATH);
    std::string name(path, n);
    const size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    return name + "+" + Hex(reinterpret_cast<std::uintptr_t>(address) -
                            reinterpret_cast<std::uintptr_t>(module));
}

// "" outside a test, as for a crash in main before the tests run; callers then add no test name.
std::string RunningTest() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (test == nullptr) return {};
    return std::string(test->test_suite_name()) + "." + test->name();
}

// The calling frames from an exception's context, one "module+offset" a line;
// addr2line -e <module>.debug finds the source line of each.
std::string Backtrace(CONTEXT context) {
    std::string text;
    // The context is a copy, unwound in place one frame each pass. Frame #0 is the faulting
    // instruction and #1 onward are its callers. The walk stops after 32 frames, or when Rip
    // becomes zero at the bottom of the stack.
    for (int frame = 0; frame < 32 && context.Rip != 0; ++frame) {
        text += "    #" + std::to_string(frame) + " " + Hex(context.Rip);
        const std::string module = ModuleOf(reinterpret_cast<const void*>(context.Rip));
        if (!module.empty()) text += " (" + module + ")";
        text += "\n";
        // RtlLookupFunctionEntry finds the unwind data of the function holding Rip and that
        // module's base. RtlVirtualUnwind then puts the caller's registers into the context for
        // the next pass.
        DWORD64 imageBase = 0;
        PRUNTIME_FUNCTION function = ::RtlLookupFunctionEntry(context.Rip, &imageBase, nullptr);
        if (function == nullptr) break;  // no unwind data: the walk cannot go on safely
        void* handlerData = nullptr;
        DWORD64 establisher = 0;
        ::RtlVirtualUnwind(UNW_FLAG_NHANDLER, imageBase, context.Rip, function, &context, &handlerData,
                           &establisher, nullptr);
    }
    return text;
}

// Copies at most EXCEPTION_MAXIMUM_PARAMETERS of the record's parameters into a zeroed array, so
// DescribeException never reads past what the record holds. A null record leaves the exception to
// the next handler.
LONG WINAPI ReportUnhandledException(EXCEPTION_POINTERS* pointers) {
    const EXCEPTION_RECORD* record = pointers ? pointers->ExceptionRecord : nullptr;
    if (record == nullptr) return EXCEPTION_CONTINUE_SEARCH;
    std::uintptr_t info[EXCEPTION_MAXIMUM_PARAMETERS] = {};
    const unsigned count = record->NumberParameters < EXCEPTION_MAXIMUM_PARAMETERS
                               ? record->NumberParameters
                               : EXCEPTION_MAXIMUM_PARAMETERS;
    for (unsigned i = 0; i < count; ++i) info[i] = record->ExceptionInformation[i];
    std::string text = DescribeException(record->ExceptionCode, record->ExceptionAddress, info, count) + "\n";
    if (pointers->ContextRecord != nullptr) text += Backtrace(*pointers->ContextRecord);
    WriteError(text);
    // The process ends here with the exception's code: Wine's crash dialog
    // would wait on the display for a click nobody gives.
    return EXCEPTION_EXECUTE_HANDLER;
}

// std::current_exception is non-null only when terminate was reached by an exception that escaped;
// rethrowing it is the way to reach its what(). std::_Exit runs no atexit handlers or static
// destructors, which is harmless here because the report has already been written unbuffered.
void ReportTerminate() {
    std::string text = "std::terminate called";
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            text += " by an uncaught exception: ";
            text += e.what();
        } catch (...) {
            text += " by an uncaught exception of an unknown type";
        }
    }
    const std::string test = RunningTest();
    if (!test.empty()) text += " (while running " + test + ")";
    WriteError(text + "\n");
    // The exit code abort() gives, without the runtime's message box.
    std::_Exit(3);
}

}  // namespace

// Codes not listed give "", which DescribeException takes as "no name to add".
std::string ExceptionCodeName(std::uint32_t code) {
    switch (code) {
    case 0xC0000005: return "access violation";
    case 0xC00000FD: return "stack overflow";
    case 0xC0000409: return "stack buffer overrun or fast fail";
    case 0xC000001D: return "illegal instruction";
    case 0xC0000096: return "privileged instruction";
    case 0xC0000094: return "integer division by zero";
    case 0xC0000095: return "integer overflow";
    case 0xC000008E: return "floating-point division by zero";
    case 0xC0000006: return "in-page error";
    case 0xC0000017: return "out of memory";
    case 0xC0000374: return "heap corruption";
    case 0xC0000008: return "invalid handle";
    case 0x80000003: return "breakpoint";
    case 0x40000015: return "fatal application exit";
    default: return {};
    }
}

std::string DescribeException(std::uint32_t code, const void* address,
                              const std::uintptr_t* info, unsigned infoCount) {
    // The code as eight upper-case hex digits, e.g. 0xC0000005 gives "unhandled exception
    // 0xC0000005".
    char head[64];
    std::snprintf(head, sizeof head, "unhandled exception 0x%08lX", static_cast<unsigned long>(code));
    std::string text = head;
    const std::string name = ExceptionCodeName(code);
    if (!name.empty()) text += " (" + name + ")";
    // For an access violation, the first parameter is the kind of access: 0 gives "reading", 8
    // gives "executing", and any other value gives "writing". The second parameter is the address
    // touched. For example, {1, 0x10} gives " writing 0x10".
    if (code == 0xC0000005 && info != nullptr && infoCount >= 2) {
        const char* access = info[0] == 0 ? "reading" : info[0] == 8 ? "executing" : "writing";
        text += std::string(" ") + access + " " + Hex(info[1]);
    }
    // A null address gives " at 0x0" and, with no module holding it, no module part.
    text += " at " + Hex(reinterpret_cast<std::uintptr_t>(address));
    const std::string module = ModuleOf(address);
    if (!module.empty()) text += " (" + module + ")";
    const std::string test = RunningTest();
    if (!test.empty()) text += " while running " + test;
    return text;
}

void InstallCrashReport() {
    // Nothing a test printed is lost in a buffer when the process dies.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    // Room for the report on a thread whose stack has overflowed.
    ULONG guarantee = 64 * 1024;
    ::SetThreadStackGuarantee(&guarantee);
    ::SetUnhandledExceptionFilter(ReportUnhandledException);
    // From here on, an exception that escapes reaches ReportTerminate through std::terminate
    // instead of the runtime's own abort handling.
    std::set_terminate(ReportTerminate);
}

}  // namespace ad::test
