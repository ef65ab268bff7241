// A skinned form's title drag under an X window manager, with real input: a
// child form (an MDI child, a parented form) moves exactly as far as the
// pointer; a drag ends at the release however quick; while a press is held
// the form keeps the other buttons, the context menu and the keys from its
// controls; the hold ends when the skin leaves or the window is made anew;
// with fade-while-moving on the press is held all the same.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/Menus.h"
#include "framework/StdCtrls.h"
#include "skin/forms/testkit/SkinFormsTestKit.h"
#include "skin/forms/testkit/TitleDragTestKit.h"
#include "skin/forms/testkit/WaitTestKit.h"
#include "testsupport/GuiTest.h"
#include "testsupport/WindowManagerRun.h"

namespace ad::skin::forms {
namespace {

using ad::test::XAt;
using namespace test;

// A form whose window can be made anew as the framework does it.
class TRecreatableForm : public TForm {
public:
    using TForm::TForm;
    void Recreate() { RecreateWnd(); }
};

// A skinned form on the window manager's display, shown and active.
struct TTitledForm {
    TTitledForm() {
        form.SetBounds(300, 200, 440, 260);
        form.SetCaption("Held drag");
        form.Show();
        wnd = form.Handle();
        WaitShownAndActive(wnd, "Held drag");
    }
    ~TTitledForm() { form.Hide(); }
    TFormSkinFixture skin;
    TRecreatableForm form{nullptr};
    HWND wnd = nullptr;
};

// ---- A child form's title drag ----

TEST(SkHeldCaptionDragUnderWindowManager, AChildFormMovesExactlyAsFarAsThePointer) {
    if (!ad::test::RunsInWindowManagerCopy()) return;
    TFormSkinFixture skin;
    TForm host(nullptr);
    host.SetBounds(150, 100, 700, 520);
    host.SetCaption("Host");
    host.Show();
    WaitShownAndActive(host.Handle(), "Host");
    for (const bool mdiChild : {true, false}) {
        SCOPED_TRACE(mdiChild ? "an MDI child" : "a parented form");
        HWND client = nullptr;
        if (mdiChild) {
            CLIENTCREATESTRUCT ccs{nullptr, 0xFF00};
            client = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr,
                                       WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, host.ClientWidth(),
                                       host.ClientHeight(), host.Handle(), nullptr, ::GetModuleHandleW(nullptr), &ccs);
            ASSERT_NE(client, nullptr);
        }
        TForm child(nullptr);
        child.SetCaption(mdiChild ? "MDI child" : "Parented form");
        child.SetBounds(40, 30, 280, 180);
        // A child window is never activated, where the hook gives forms their providers.
        child.Tag = kNoSkinTag;
        ASSERT_NE(TSkinProvider::CreateRuntime(&child), nullptr);
        if (mdiChild) {
            // An MDI child: a child window of the MDI client.
            child.SetFormStyle(TFormStyle::fsMDIChild);
            HWND wnd = child.Handle();
            ::SetWindowLongPtrW(wnd, GWL_STYLE, (::GetWindowLongPtrW(wnd, GWL_STYLE) & ~LONG_PTR(WS_POPUP)) | WS_CHILD);
            ::SetParent(wnd, client);
        } else {
            child.Handle();
            child.SetParent(&host);
        }
        HWND wnd = child.Handle();
        ::SetWindowPos(wnd, HWND_TOP, 40, 30, 280, 180, SWP_FRAMECHANGED | SWP_SHOWWINDOW);
        child.Show();
        WaitFor([&] { return ::IsWindowVisible(wnd) != FALSE; }, "the child form to show");
        PaintsDone(host.Handle());
        ASSERT_NE(::GetAncestor(wnd, GA_PARENT), ::GetDesktopWindow());
        ASSERT_NE(ProviderOf(child), nullptr);

        const RECT before = ad::test::WindowRectOf(wnd);
        const POINT title = TitlePointOf(wnd);
        ASSERT_GE(title.x, 0) << "no caption found";
        DragTitle(wnd, title, "0.3");
        const RECT after = ad::test::WindowRectOf(wnd);
        EXPECT_EQ(after.left - before.left, 60);
        EXPECT_EQ(after.top - before.top, 40);
        child.Hide();
        if (client) ::DestroyWindow(client);
    }
    host.Hide();
}

// ---- A quick title drag ----

TEST(SkHeldCaptionDragUnderWindowManager, ATitleDragEndsAtTheReleaseHoweverQuick) {
    if (!ad::test::RunsInWindowManagerCopy()) return;
    TTitledForm f;
    ExpectTitleDragsEndAtTheRelease(f.wnd);
}

// ---- While a press is held ----

void CALLBACK EndMenuSoon(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    ::EndMenu();
}

// While a title press is held, neither a right nor a middle click reaches the
// form (nor its context menu), and no key reaches its focused control. Esc
// during the drag puts the form back where it was and ends the drag.
TEST(SkHeldCaptionDragUnderWindowManager, WhileAPressIsHeldTheOtherButtonsAndTheKeysStayAway) {
    if (!ad::test::RunsInWindowManagerCopy()) return;
    TTitledForm f;
    auto* edit = new TEdit(&f.form);
    edit->SetParent(&f.form);
    edit->SetBounds(20, 20, 160, 24);
    int mouseDowns = 0, mouseUps = 0, keys = 0, menus = 0;
    f.form.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++mouseDowns; };
    f.form.OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { ++mouseUps; };
    edit->OnKeyDown = [&](TObject*, WORD&, TShiftState) { ++keys; };
    auto* menu = new TPopupMenu(&f.form);
    menu->Items().Add("Item");
    menu->OnPopup = [&](TObject*) {
        ++menus;
        ::SetTimer(nullptr, 0, 30, &EndMenuSoon);
    };
    f.form.SetPopupMenu(menu);
    edit->SetFocus();
    ad::test::PumpUntil([&] { return ::GetFocus() == edit->Handle(); }, kWaitMs);
    ASSERT_EQ(::GetFocus(), edit->Handle());

    const RECT before = ad::test::WindowRectOf(f.wnd);
    const POINT title = TitlePointOf(f.wnd);
    ASSERT_GE(title.x, 0) << "no caption found";
    // Until xdotool has ended and a move after it, into the form, has reached
    // the program: the clicks and keys before it have too (the X server hands
    // them over in order).
    const POINT mark = CentreMovedBy(f.wnd, 0, 0);
    RunXToolToEnd("mousemove " + XAt(title) + " mousedown 1 sleep 0.3 click 3 sleep 0.3 click 2 sleep 0.3 key x " +
                  "sleep 0.3 key Escape sleep 0.3 mouseup 1");
    PointerMarkAt(mark);
    WaitWindowManagersAnswer(f.wnd);
    EXPECT_EQ(mouseDowns, 0) << "a press of another button reached the form";
    EXPECT_EQ(mouseUps, 0) << "a release reached the form";
    EXPECT_EQ(menus, 0) << "the form's context menu showed";
    EXPECT_EQ(keys, 0) << "a key reached the focused control";
    EXPECT_EQ(::GetFocus(), edit->Handle());
    EXPECT_EQ(ad::test::WindowRectOf(f.wnd).left, before.left);
    EXPECT_EQ(ad::test::WindowRectOf(f.wnd).top, before.top);

    // Esc during the drag: the form goes back, the rest of the drag (let go
    // over the title) moves nothing.
    RunXToolToEnd("mousemove " + XAt(title) + " mousedown 1 sleep 0.2 mousemove " + XAt(title.x + 30, title.y + 20) +
                  " sleep 0.2 mousemove " + XAt(title.x + 60, title.y + 40) + " sleep 0.3 key Escape sleep 0.3 " +
                  "mousemove " + XAt(title.x + 90, title.y) + " sleep 0.3 mouseup 1");
    PointerMarkAt(mark);
    WaitWindowManagersAnswer(f.wnd);
    EXPECT_EQ(ad::test::WindowRectOf(f.wnd).left, before.left) << "after Esc during the drag";
    EXPECT_EQ(ad::test::WindowRectOf(f.wnd).top, before.top) << "after Esc during the drag";
    EXPECT_EQ(keys, 0) << "a key reached the focused control";
    EXPECT_EQ(mouseUps, 0) << "a release reached the form";
}

// A press held when the skin leaves the form or its window is made anew ends
// there: the release does not reach the form, and a left-button drag in the
// client afterwards (the skin back) moves nothing.
TEST(SkHeldCaptionDragUnderWindowManager, AHeldPressEndsWhenTheSkinLeavesOrTheWindowIsMadeAnew) {
    if (!ad::test::RunsInWindowManagerCopy()) return;
    for (const bool skinLeaves : {true, false}) {
        SCOPED_TRACE(skinLeaves ? "the skin leaves the form" : "the form's window is made anew");
        TTitledForm f;
        int mouseUps = 0, titleUps = 0;
        f.form.OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int y) {
            ++mouseUps;
            if (y < 0) ++titleUps;
        };
        const POINT title = TitlePointOf(f.wnd);
        ASSERT_GE(title.x, 0) << "no caption found";
        RunXToolToEnd("mousemove " + XAt(title) + " mousedown 1");
        ASSERT_TRUE(ad::test::PumpUntil([&] { return ::GetCapture() == f.wnd; }, kWaitMs)) << "the press is not held";
        if (skinLeaves) f.skin.Manager->SetActive(false);
        else f.form.Recreate();
        WaitWindowManagersAnswer(f.form.Handle());
        PaintsDone(f.form.Handle());
        // The release, then a move into the form that proves it has reached the program.
        RunXToolToEnd("mouseup 1");
        PointerMarkAt(CentreMovedBy(f.form.Handle(), 0, 0));
        EXPECT_EQ(titleUps, 0) << "the release reached the form with title coordinates";
        if (skinLeaves) f.skin.Manager->SetActive(true);
        f.wnd = f.form.Handle();
        WaitWindowManagersAnswer(f.wnd);
        PaintsDone(f.wnd);

        const RECT before = ad::test::WindowRectOf(f.wnd);
        POINT inside{40, 60};
        ::ClientToScreen(f.wnd, &inside);
        const POINT mark = CentreMovedBy(f.wnd, 0, 0);
        RunXToolToEnd("mousemove " + XAt(inside) + " mousedown 1 sleep 0.2 mousemove " +
                      XAt(inside.x + 30, inside.y + 20) + " sleep 0.2 mousemove " + XAt(inside.x + 60, inside.y + 40) +
                      " sleep 0.3 mouseup 1");
        PointerMarkAt(mark);
        WaitWindowManagersAnswer(f.wnd);
        const RECT after = ad::test::WindowRectOf(f.wnd);
        EXPECT_EQ(after.left, before.left) << "a drag in the client moved the form";
        EXPECT_EQ(after.top, before.top) << "a drag in the client moved the form";
        if (after.left != before.left) RunXToolToEnd("click 1");
    }
}

// With fade-while-moving on, a title press is held as ever: drags however
// quick end at the release, and a drag fades the form while it runs and
// leaves it opaque.
TEST(SkHeldCaptionDragUnderWindowManager, WithFadeWhileMovingATitlePressIsHeldFirst) {
    if (!ad::test::RunsInWindowManagerCopy()) return;
    ::SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, TRUE, nullptr, 0);
    TTitledForm f;
    f.skin.Manager->AnimEffects.BlendOnMoving.Active = true;
    f.skin.Manager->AnimEffects.BlendOnMoving.BlendValue = 150;
    f.skin.Manager->AnimEffects.BlendOnMoving.Time = 100;
    ExpectTitleDragsEndAtTheRelease(f.wnd);

    const RECT before = ad::test::WindowRectOf(f.wnd);
    const POINT title = TitlePointOf(f.wnd);
    ASSERT_GE(title.x, 0) << "no caption found";
    bool faded = false;
    const auto look = [&] {
        BYTE alpha = 255;
        DWORD flags = 0;
        if ((::GetWindowLongPtrW(f.wnd, GWL_EXSTYLE) & WS_EX_LAYERED) &&
            ::GetLayeredWindowAttributes(f.wnd, nullptr, &alpha, &flags) && (flags & LWA_ALPHA) && alpha < 255)
            faded = true;
    };
    // Looked at while the drag runs, until a move after it, into the form
    // where the drag leaves it, has reached the program.
    const POINT mark = CentreMovedBy(f.wnd, 60, 40);
    TPointerMarks marks;
    RunXToolToEnd("mousemove " + XAt(title) + " mousedown 1 sleep 0.2 mousemove " + XAt(title.x + 30, title.y + 20) +
                      " sleep 0.2 mousemove " + XAt(title.x + 60, title.y + 40) + " sleep 0.6 mouseup 1 mousemove " +
                      XAt(mark),
                  look);
    WaitFor(
        [&] {
            look();
            return marks.Seen(mark);
        },
        "the pointer's move after the drag to reach the program");
    WaitWindowManagersAnswer(f.wnd);
    EXPECT_TRUE(faded) << "the form did not fade while it was dragged";
    // The fade back to opaque, once the drag has ended.
    ad::test::PumpUntil([&] { return !(::GetWindowLongPtrW(f.wnd, GWL_EXSTYLE) & WS_EX_LAYERED); }, kWaitMs);
    const RECT after = ad::test::WindowRectOf(f.wnd);
    EXPECT_EQ(after.left - before.left, 60);
    EXPECT_EQ(after.top - before.top, 40);
    EXPECT_FALSE(::GetWindowLongPtrW(f.wnd, GWL_EXSTYLE) & WS_EX_LAYERED) << "the form is still faded";
    if (after.left - before.left != 60) ad::test::RunXTool("click 1");
}

}  // namespace
}  // namespace ad::skin::forms
