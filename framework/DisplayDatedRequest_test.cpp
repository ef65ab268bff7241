// The probe of a display-dated request under the pointer: it goes once the
// request is made, and a moment after a first message that may have been
// Wine's own when no other comes (a click made there without a move would
// otherwise reach the probe and not the window the user sees).
#include "framework/DisplayDatedRequest.h"

#include <gtest/gtest.h>

#include <windows.h>

#include "framework/Handles.h"
#include "framework/WineHost.h"
#include "testsupport/GuiTest.h"

namespace ad {
namespace {

// Rewrites the time of the first mouse message taken for a window, as a
// message of the display's would carry it in a process whose clock runs a
// little ahead: hooked after the request's own hook, it runs first.
struct FirstMessageRedated {
    static inline HWND target = nullptr;
    static inline DWORD time = 0;
    static inline int rewritten = 0;
    static inline int later = 0;
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        auto* msg = reinterpret_cast<MSG*>(lParam);
        if (code == HC_ACTION && wParam == PM_REMOVE && msg->hwnd == target && msg->message >= WM_MOUSEFIRST &&
            msg->message <= WM_MOUSELAST) {
            if (rewritten++ == 0) msg->time = time;
            else ++later;
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
};

TEST(DisplayDatedRequest, AProbeLeftWaitingForASecondMessageGoesAMomentLaterWhenNoneComes) {
    if (!RunsUnderWine()) GTEST_SKIP() << "the probe is made under Wine only";
    // The pointer stays where it is: other tests' windows may lie under
    // any point it would be moved to.
    const DWORD before = ::GetTickCount();
    int made = 0;
    TDisplayDatedRequest request([&] { ++made; });
    HWND probe = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND wnd, LPARAM found) {
            RECT r{};
            if (!::IsWindowVisible(wnd) || !::GetWindowRect(wnd, &r) || r.right - r.left != 1 || r.bottom - r.top != 1)
                return TRUE;
            *reinterpret_cast<HWND*>(found) = wnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&probe));
    ASSERT_NE(probe, nullptr) << "the probe shows";

    FirstMessageRedated::target = probe;
    FirstMessageRedated::time = before - 10;
    FirstMessageRedated::rewritten = FirstMessageRedated::later = 0;
    OwnedHook redate(::SetWindowsHookExW(WH_GETMESSAGE, &FirstMessageRedated::Hook, nullptr, ::GetCurrentThreadId()));
    ASSERT_TRUE(test::PumpUntil([&] { return made == 1; }, 10000)) << "the display's message for the probe";
    EXPECT_TRUE(test::PumpUntil([&] { return !::IsWindow(probe); }, 5000))
        << "the probe stays under the pointer; messages for it after the first: " << FirstMessageRedated::later;
    EXPECT_EQ(made, 1 + (FirstMessageRedated::later > 0 ? 1 : 0));
}

}  // namespace
}  // namespace ad
