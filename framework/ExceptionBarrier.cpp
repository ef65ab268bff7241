// The exception barrier's hand-over to the installed sink.
#include "framework/ExceptionBarrier.h"

#include <windows.h>

#include <atomic>
#include <exception>
#include <string>

namespace ad {

namespace {

std::atomic<CallbackExceptionSink>& InstalledSink() {
    static std::atomic<CallbackExceptionSink> sink{nullptr};
    return sink;
}

std::string MessageOf(std::exception_ptr e) noexcept {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "Unknown exception in a callback";
    }
}

// What no window shows goes to the debugger's output and to the standard
// error output, which a log of the program's run keeps.
void ReportUnshown(const std::string& text) noexcept {
    ::OutputDebugStringA(text.c_str());
    const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    if (!error || error == INVALID_HANDLE_VALUE) return;
    const std::string line = text + "\n";
    DWORD written = 0;
    ::WriteFile(error, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

}  // namespace

CallbackExceptionSink SetCallbackExceptionSink(CallbackExceptionSink sink) noexcept {
    return InstalledSink().exchange(sink);
}

void HandleCallbackException(std::exception_ptr e) noexcept {
    CallbackExceptionSink sink = InstalledSink().load();
    if (!sink) {
        ReportUnshown(MessageOf(e));
        return;
    }
    try {
        sink(e);
    } catch (...) {
        // The sink could not show it (no window can be made, say): both
        // reasons go where a log keeps them.
        ReportUnshown(MessageOf(e) + " (it could not be shown: " + MessageOf(std::current_exception()) + ")");
    }
}

}  // namespace ad
