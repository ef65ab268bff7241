// Test support: a window of another thread made the foreground window, as
// another program's window is when a window of the program under test is
// activated or brought back (the system then reports the activation with an
// inactive WM_NCACTIVATE).
#pragma once

#include <windows.h>

#include <thread>

#include "testsupport/GuiTest.h"

namespace ad::test {

class TForeignForeground {
public:
    TForeignForeground() {
        HANDLE ready = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        thread_ = std::thread([this, ready] {
            wnd_ = ::CreateWindowExW(0, L"STATIC", L"Other program", WS_POPUP | WS_VISIBLE, 700, 500, 80, 60, nullptr,
                                     nullptr, nullptr, nullptr);
            ::SetForegroundWindow(wnd_);
            threadId_ = ::GetCurrentThreadId();
            ::SetEvent(ready);
            MSG msg;
            while (::GetMessageW(&msg, nullptr, 0, 0) > 0) ::DispatchMessageW(&msg);
            ::DestroyWindow(wnd_);
        });
        ::WaitForSingleObject(ready, 5000);
        ::CloseHandle(ready);
        Settle();
    }
    ~TForeignForeground() {
        ::PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        thread_.join();
    }
    TForeignForeground(const TForeignForeground&) = delete;
    TForeignForeground& operator=(const TForeignForeground&) = delete;

    // The other window takes the foreground again.
    void TakeForeground() const {
        ::SetForegroundWindow(wnd_);
        Settle();
    }
    bool HasForeground() const { return ::GetForegroundWindow() == wnd_; }

private:
    // The display's focus events that follow a change of foreground are
    // taken before the test goes on: arriving later, they would take the
    // activation from the window under test.
    static void Settle() { PumpUntil([] { return false; }, 50); }

    std::thread thread_;
    HWND wnd_ = nullptr;
    DWORD threadId_ = 0;
};

}  // namespace ad::test
