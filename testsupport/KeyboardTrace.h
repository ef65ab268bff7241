// Where the keyboard is and has been, for a failure's message: Wine's
// foreground window and the display's focus now, and the foreground's
// changes with their times, read on a thread of its own.
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace ad::test {

// Who a window is: none, the desktop (under Wine: a program outside Wine),
// or its class and whose it is.
std::string WindowWho(HWND wnd);

// Where the keyboard is, in Wine's view and the display's.
std::string KeyboardWho();

// What held the foreground, change by change, and the test's own marks, with
// the milliseconds since the trace began: read every few milliseconds.
class ForegroundTrace {
public:
    ForegroundTrace();
    ~ForegroundTrace();
    ForegroundTrace(const ForegroundTrace&) = delete;
    ForegroundTrace& operator=(const ForegroundTrace&) = delete;
    void Mark(const std::string& what) { Add(what); }
    std::string Text();

private:
    void Read();
    void Add(const std::string& what);

    const DWORD start_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::string text_;
    std::thread reader_;
};

}  // namespace ad::test
