// Where the keyboard is and has been, for a failure's message: Wine's
// foreground window and the display's focus now, the foreground's changes
// with their times (read on a thread of its own), and the activation and
// focus messages the thread's windows were sent.
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "framework/Handles.h"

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

// The activation, focus and capture messages (WM_ACTIVATEAPP, WM_ACTIVATE,
// WM_SETFOCUS, WM_KILLFOCUS, WM_CAPTURECHANGED, WM_CANCELMODE, and a move's
// WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE) sent to the calling thread's windows
// while the object lives, with the milliseconds since it began; made
// WithMouse, also the left button's presses and releases and the pointer's
// moves the thread takes from its queue, with their screen points. One at a
// time per thread.
class FocusMessageTrace {
public:
    struct WithMouse {};
    FocusMessageTrace();
    explicit FocusMessageTrace(WithMouse);
    ~FocusMessageTrace();
    FocusMessageTrace(const FocusMessageTrace&) = delete;
    FocusMessageTrace& operator=(const FocusMessageTrace&) = delete;
    void Mark(const std::string& what) { Add(what); }
    const std::string& Text() const { return text_; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK MouseHook(int code, WPARAM wParam, LPARAM lParam);
    void Add(const std::string& what);

    const DWORD start_;
    std::string text_;
    OwnedHook hook_;
    OwnedHook mouseHook_;
};

}  // namespace ad::test
