// The skinned standard dialog under an X window manager, with real input: a
// click on its title activates it in the window manager's eyes, a quick click
// there moves nothing, and a drag by the title ends where the button is let go.
#include <gtest/gtest.h>

#include <string>

#include "skin/forms/testkit/SkDialogTestKit.h"
#include "skin/forms/testkit/SkinFormsTestKit.h"
#include "skin/forms/testkit/TitleDragTestKit.h"
#include "skin/forms/testkit/WaitTestKit.h"
#include "testsupport/GuiTest.h"
#include "testsupport/WindowManagerRun.h"

namespace ad::skin::forms {
namespace {

using ad::test::XAt;

using namespace test;

TEST(SkinnedDialogUnderWindowManager, ATitleClickActivatesAndOnlyADragMovesTheDialog) {
    if (!ad::test::RunsInWindowManagerCopy()) return;
    TFormSkinFixture skin;
    TShownDialog dialog;
    ASSERT_NE(dialog.adapter, nullptr);
    HWND wnd = dialog.wnd;
    ::SetWindowTextW(wnd, L"Skinned dialog");
    ::SetWindowPos(wnd, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    WaitWindowManagersAnswer(wnd);
    const RECT window = ad::test::WindowRectOf(wnd);
    const POINT title{(window.left + window.right) / 2, window.top + dialog.adapter->TopOffset() / 2};
    ASSERT_EQ(::SendMessageW(wnd, WM_NCHITTEST, 0, MAKELPARAM(title.x, title.y)), HTCAPTION);

    // Another program's window is the active one first.
    const ad::test::THostProgram other(L"/usr/bin/xmessage -timeout 120 -geometry 200x80+20+" +
                                       std::to_wstring(window.bottom + 40) + L" other");
    ASSERT_TRUE(other);
    WaitOtherProgramShown(L"xmessage");
    RunXToolToEnd("mousemove " + XAt(60, window.bottom + 80) + " click 1");
    ad::test::PumpUntil([] { return ad::test::XActiveWindowName() == "xmessage"; }, kWaitMs);
    ASSERT_EQ(ad::test::XActiveWindowName(), "xmessage");

    RunXToolToEnd("mousemove " + XAt(title.x, title.y) + " click 1");
    ad::test::PumpUntil(
        [&] {
            return ::GetForegroundWindow() == wnd && ad::test::XActiveWindowName() == "Skinned dialog" &&
                   ad::test::XFocusName() == "Skinned dialog";
        },
        kWaitMs);
    EXPECT_EQ(ad::test::XActiveWindowName(), "Skinned dialog") << "after a click on the title";
    EXPECT_EQ(ad::test::XFocusName(), "Skinned dialog") << "after a click on the title";
    EXPECT_EQ(::GetForegroundWindow(), wnd);

    const RECT before = ad::test::WindowRectOf(wnd);
    const POINT stay = CentreMovedBy(wnd, 0, 0);
    // Clicks held for longer and longer: the window manager may take the
    // pointer before or after the release.
    for (const char* held : {"0", "0.02", "0.05", "0.1", "0.2"}) {
        SCOPED_TRACE(std::string("a click on the title held for ") + held + " s, then the pointer away");
        // Until xdotool has ended, a move after it into the dialog (where it
        // should stay) has reached the program, and the window manager's
        // last answer has been handled.
        RunXToolToEnd("mousemove " + XAt(title.x, title.y) + " mousedown 1 sleep " + held +
                      " mouseup 1 sleep 0.3 mousemove " + XAt(title.x + 120, title.y + 90));
        PointerMarkAt(stay);
        WaitWindowManagersAnswer(wnd);
        const RECT now = ad::test::WindowRectOf(wnd);
        EXPECT_EQ(now.left, before.left);
        EXPECT_EQ(now.top, before.top);
        // A window left following the pointer lets go at the next click; it
        // goes back for the next round.
        if (now.left != before.left || now.top != before.top) {
            RunXToolToEnd("click 1");
            ::SetWindowPos(wnd, nullptr, before.left, before.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            WaitWindowManagersAnswer(wnd);
        }
    }

    const POINT mark = CentreMovedBy(wnd, 60, 40);
    RunXToolToEnd("mousemove " + XAt(title.x, title.y) + " mousedown 1 sleep 0.3 mousemove " +
                  XAt(title.x + 20, title.y + 10) + " sleep 0.2 mousemove " + XAt(title.x + 60, title.y + 40) +
                  " sleep 0.3 mouseup 1 sleep 0.3 mousemove " + XAt(title.x + 160, title.y + 140) +
                  " sleep 0.3 mousemove " + XAt(title.x + 200, title.y + 100));
    PointerMarkAt(mark);
    WaitWindowManagersAnswer(wnd);
    const RECT dragged = ad::test::WindowRectOf(wnd);
    EXPECT_EQ(dragged.left - before.left, 60) << "the drag ends where the button is let go";
    EXPECT_EQ(dragged.top - before.top, 40) << "the drag ends where the button is let go";
    if (dragged.left - before.left != 60) RunXToolToEnd("click 1");
}

TEST(SkinnedDialogUnderWindowManager, ATitleDragEndsAtTheReleaseHoweverQuick) {
    if (!ad::test::RunsInWindowManagerCopy()) return;
    TFormSkinFixture skin;
    TShownDialog dialog;
    ASSERT_NE(dialog.adapter, nullptr);
    ::SetWindowTextW(dialog.wnd, L"Skinned dialog");
    ::SetWindowPos(dialog.wnd, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    WaitWindowManagersAnswer(dialog.wnd);
    ExpectTitleDragsEndAtTheRelease(dialog.wnd);
}

}  // namespace
}  // namespace ad::skin::forms
