// Test support: a window of another thread made the foreground window, as
// another program's window is when a window of the program under test is
// activated or brought back (the system then reports the activation with an
// inactive WM_NCACTIVATE).
#pragma once

#include <windows.h>

#include <thread>

#include "framework/Handles.h"
#include "testsupport/GuiTest.h"
#include "testsupport/WaitMarkers.h"
#include "testsupport/WindowManagerRun.h"

namespace ad::test {

class TForeignForeground {
public:
    TForeignForeground() {
        thread_ = std::thread([this] {
            wnd_ = ::CreateWindowExW(0, L"STATIC", L"Other program", WS_POPUP | WS_VISIBLE, 700, 500, 80, 60, nullptr,
                                     nullptr, nullptr, nullptr);
            ::SetForegroundWindow(wnd_);
            threadId_ = ::GetCurrentThreadId();
            ::SetEvent(caughtUp_.Get());
            MSG msg;
            while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
                if (msg.hwnd || msg.message != kCatchUp) {
                    ::DispatchMessageW(&msg);
                    continue;
                }
                // What the sent messages before this one did (an activation)
                // has gone to the display: Wine sends this thread's requests
                // when it looks for the display's events.
                ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
                ::SetEvent(caughtUp_.Get());
            }
            ::DestroyWindow(wnd_);
        });
        ::WaitForSingleObject(caughtUp_.Get(), kMarkerWaitMs);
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
    static constexpr UINT kCatchUp = WM_APP + 0x3A1;

    // The display's focus events that follow a change of foreground are
    // taken before the test goes on: arriving later, they would take the
    // activation from the window under test (Wine makes the desktop the
    // foreground when its window loses the X focus to a window of another
    // thread). The other thread has handled its activation and sent its
    // focus request to the X server; the server has answered a later query
    // of its own (so it has sent this thread the events that request made);
    // then this thread takes them.
    void Settle() const {
        ::ResetEvent(caughtUp_.Get());
        ::PostThreadMessageW(threadId_, kCatchUp, 0, 0);
        PumpUntil([this] { return ::WaitForSingleObject(caughtUp_.Get(), 0) == WAIT_OBJECT_0; }, kMarkerWaitMs);
        XFocusName();
        PumpDisplayEvents();
    }

    std::thread thread_;
    HWND wnd_ = nullptr;
    DWORD threadId_ = 0;
    OwnedKernelHandle caughtUp_{::CreateEventW(nullptr, FALSE, FALSE, nullptr)};
};

}  // namespace ad::test
