// Tests of the scroll control under real window messages: scroll messages
// move the bars' positions and fire the events, content scrolls by the
// descendant's delta, bars hide or disable when the range fits, the wheel is
// swallowed, and roll scrolling with the middle button.
#include "grid/ScrollControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/Forms.h"
#include "framework/WindowSubclass.h"
#include "testsupport/GuiTest.h"
#include "testsupport/WaitMarkers.h"

namespace ad::grid {
namespace {

// A descendant that moves 20 pixels per row and records the scrolls.
class TRowControl : public TRgScrollControl {
public:
    using TRgScrollControl::TRgScrollControl;
    // Moving down from position 0 to 1 gives (0 - 1) * 20 = -20, so the content moves up by 20
    // pixels. The horizontal delta stays at the base's 0.
    int GetVertScrollDelta(int OldPos, int NewPos) override { return (OldPos - NewPos) * 20; }
    void BeforeScroll(TScrollBarKind Kind) override { Events.push_back(Kind == sbVertical ? "before v" : "before h"); }
    void AfterScroll(TScrollBarKind Kind) override { Events.push_back(Kind == sbVertical ? "after v" : "after h"); }
    std::vector<std::string> Events;
};

// Each test gets a fresh form with the control at (10, 10), 200 x 150. Both scroll events are
// recorded into the vectors.
class ScrollControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(50, 50, 300, 250);
        // The control is created with the form as its owner and parent, and only the form is reset
        // in TearDown.
        control = new TRowControl(form.get());
        control->SetParent(form.get());
        control->SetBounds(10, 10, 200, 150);
        control->OnVerticalScroll = [this](TObject*, int pos) { vertical.push_back(pos); };
        control->OnHorizontalScroll = [this](TObject*, int pos) { horizontal.push_back(pos); };
        form->Show();
        wnd = control->Handle();
    }
    void TearDown() override { form.reset(); }

    void Range(TRgScrollBar& bar, int max, int page) {
        bar.BeginUpdate();
        bar.SetMax(max);
        bar.SetPageSize(page);
        // LargeChange equals the page, so SB_PAGEDOWN moves by one page.
        bar.LargeChange = page;
        bar.EndUpdate();
    }
    // The system bar is read straight from the window, which checks what the model pushed rather
    // than the model itself.
    SCROLLINFO Info(int bar) {
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        si.fMask = SIF_ALL;
        ::GetScrollInfo(wnd, bar, &si);
        return si;
    }
    // Element 0 is the bar, 1 and 5 its arrows.
    DWORD BarState(LONG object, int element = 0) {
        SCROLLBARINFO sbi{};
        sbi.cbSize = sizeof(sbi);
        ::GetScrollBarInfo(wnd, object, &sbi);
        return sbi.rgstate[element];
    }

    std::unique_ptr<TForm> form;
    TRowControl* control = nullptr;
    HWND wnd = nullptr;
    std::vector<int> vertical, horizontal;
};

// With a maximum of 100 and a page of 10, the greatest position is 100 - 10 + 1 = 91.
TEST_F(ScrollControlTest, ScrollMessagesMoveTheBarAndFireEvents) {
    Range(control->VertScrollBar, 100, 10);
    EXPECT_EQ(::GetWindowLongW(wnd, GWL_STYLE) & WS_CLIPCHILDREN, WS_CLIPCHILDREN);
    struct Case {
        int code, expected;
    } cases[] = {{SB_LINEDOWN, 1}, {SB_PAGEDOWN, 11}, {SB_BOTTOM, 91}, {SB_PAGEDOWN, 91},
                 {SB_LINEUP, 90}, {SB_TOP, 0},        {SB_ENDSCROLL, 0}};
    // Each message must fire the vertical event, including SB_PAGEDOWN at 91 and SB_ENDSCROLL,
    // which leave the position unchanged.
    for (const Case& c : cases) {
        vertical.clear();
        ::SendMessageW(wnd, WM_VSCROLL, MAKEWPARAM(c.code, 0), 0);
        EXPECT_EQ(control->VertScrollBar.Position(), c.expected) << c.code;
        EXPECT_EQ(Info(SB_VERT).nPos, c.expected) << c.code;  // pushed to the system bar
        ASSERT_FALSE(vertical.empty()) << c.code;
        EXPECT_EQ(vertical.back(), c.expected);
    }
    // Vertical messages must never reach the horizontal event.
    EXPECT_TRUE(horizontal.empty());
    SCROLLINFO si = Info(SB_VERT);
    EXPECT_EQ(si.nMax, 100);
    EXPECT_EQ(si.nPage, 10u);

    // With a maximum of 50 and a page of 20, one page down moves from 0 to 20.
    Range(control->HorzScrollBar, 50, 20);
    ::SendMessageW(wnd, WM_HSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    EXPECT_EQ(control->HorzScrollBar.Position(), 20);
    ASSERT_FALSE(horizontal.empty());
    EXPECT_EQ(horizontal.back(), 20);
    EXPECT_EQ(control->HorzScrollBar.LastScrollKind, skPage);
}

TEST_F(ScrollControlTest, ContentScrollsInsideTheVerticalRect) {
    Range(control->VertScrollBar, 100, 10);
    // The rectangle runs from y 20 to y 120 in client coordinates, so a 20-pixel move uncovers
    // rows 100 to 120.
    control->VertScrollRect = TRect{0, 20, 100, 120};
    ::UpdateWindow(wnd);
    ::ValidateRect(wnd, nullptr);
    // Painting and validating first empties the update region, so GetUpdateRect sees only what the
    // scroll invalidated.
    control->Events.clear();
    ::SendMessageW(wnd, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(control->Events, (std::vector<std::string>{"before v", "after v"}));
    // 20 pixels moved up inside the rectangle: its lowest 20 rows need painting.
    RECT update{};
    ASSERT_TRUE(::GetUpdateRect(wnd, &update, FALSE));
    EXPECT_EQ(update.top, 100);
    EXPECT_EQ(update.bottom, 120);
    EXPECT_LE(update.right, 100);
    // Lines that cannot move send nothing.
    control->VertScrollBar.First();
    control->Events.clear();
    vertical.clear();
    // At position 0 a line up cannot move, so the event must not fire.
    control->VertScrollBar.LineUp();
    EXPECT_TRUE(vertical.empty());
    control->VertScrollBar.LineDown();
    EXPECT_EQ(control->VertScrollBar.Position(), 1);
}

// The page of 10 exceeds the maximum of 5, so the range fits.
TEST_F(ScrollControlTest, FittingRangeHidesOrDisablesTheBar) {
    Range(control->VertScrollBar, 100, 10);
    EXPECT_FALSE(BarState(OBJID_VSCROLL) & STATE_SYSTEM_INVISIBLE);
    Range(control->VertScrollBar, 5, 10);  // fits, HideWhenFits: gone
    EXPECT_TRUE(BarState(OBJID_VSCROLL) & STATE_SYSTEM_INVISIBLE);
    EXPECT_FALSE(control->VertScrollBar.Visible());
    // Once hiding is switched off, the bar is reapplied visible, and the system shows it disabled
    // because the range still fits.
    control->VertScrollBar.SetHideWhenFits(false);  // stays, disabled by the system
    DWORD state = BarState(OBJID_VSCROLL);
    EXPECT_FALSE(state & STATE_SYSTEM_INVISIBLE);
    EXPECT_TRUE(state & STATE_SYSTEM_UNAVAILABLE);
    // A disabled control disables its bars' arrows, and enabling it again
    // enables them.
    Range(control->VertScrollBar, 100, 10);
    EXPECT_FALSE(BarState(OBJID_VSCROLL, 1) & STATE_SYSTEM_UNAVAILABLE);
    // Disabling goes through SetEnabled, which reapplies the bars so that the system disables both
    // arrows.
    control->SetEnabled(false);
    EXPECT_TRUE(BarState(OBJID_VSCROLL, 1) & STATE_SYSTEM_UNAVAILABLE);
    EXPECT_TRUE(BarState(OBJID_VSCROLL, 5) & STATE_SYSTEM_UNAVAILABLE);
    control->SetEnabled(true);
    EXPECT_FALSE(BarState(OBJID_VSCROLL, 5) & STATE_SYSTEM_UNAVAILABLE);
}

TEST_F(ScrollControlTest, WheelIsSwallowedUnlessDisabled) {
    int parentWheels = 0;
    // The spy counts wheel messages reaching the form and returns false, so each message continues
    // to its normal handler.
    TWindowSubclass spy(form->Handle(), [&](TMessage& m) {
        if (m.Msg == WM_MOUSEWHEEL) ++parentWheels;
        return false;
    });
    ::SendMessageW(wnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(100, 100));
    EXPECT_EQ(parentWheels, 0);
    control->MouseWheelEnabled = false;  // the system's handling passes it to the parent
    ::SendMessageW(wnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(100, 100));
    // This time the control's base handling forwarded the same message to the form.
    EXPECT_EQ(parentWheels, 1);
}

TEST_F(ScrollControlTest, RollScrollingWithTheMiddleButton) {
    Range(control->VertScrollBar, 100, 10);
    control->VertScrollBar.SetPosition(50);
    ::SendMessageW(wnd, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(40, 30));
    // The press sets bit 0 of Rolling, stores the client point as the origin, captures the mouse
    // and starts the timer.
    EXPECT_EQ(control->Rolling, 1u);
    EXPECT_EQ(control->RollOrigin, (TPoint{40, 30}));
    EXPECT_EQ(::GetCapture(), wnd);
    EXPECT_TRUE(control->RollTimer->Enabled());
    HWND marker = control->RollShadow->Handle();
    EXPECT_TRUE(::IsWindowVisible(marker));
    EXPECT_TRUE(::GetWindowLongW(marker, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    POINT origin{40, 30};
    ::ClientToScreen(wnd, &origin);
    RECT mr{};
    ::GetWindowRect(marker, &mr);
    // The marker's top left corner lies 7 pixels left of and 11 pixels above the press, in screen
    // coordinates.
    EXPECT_EQ(mr.left, origin.x - 7);
    EXPECT_EQ(mr.top, origin.y - 11);
    EXPECT_EQ(mr.right - mr.left, 32);
    RECT box{};
    // ERROR would mean the marker window has no region, so this checks that Place shaped it.
    EXPECT_NE(::GetWindowRgnBox(marker, &box), ERROR);  // shaped

    struct Case {
        int y;
        unsigned direction;
        int cursor;
    } moves[] = {{33, 0, crRoll}, {80, rdDown, crRollDown}, {20, rdUp, crRollUp}, {25, 0, crRoll}};
    for (const Case& c : moves) {
        ::SendMessageW(wnd, WM_MOUSEMOVE, MK_MBUTTON, MAKELPARAM(40, c.y));
        EXPECT_EQ(control->RollDirection, c.direction) << c.y;
        EXPECT_EQ(control->ScreenCursor, c.cursor) << c.y;
        EXPECT_EQ(control->RollShadow->Cursor, c.cursor) << c.y;
    }
    // 50 pixels below the origin: one line down, next step in 50 ms.
    ::SendMessageW(wnd, WM_MOUSEMOVE, MK_MBUTTON, MAKELPARAM(40, 80));
    control->RollTimer->SetEnabled(false);  // ticks are driven by hand below
    POINT below{40, 80};
    ::ClientToScreen(wnd, &below);
    // The tick reads the real cursor position, so the cursor itself is moved to 50 pixels below
    // the origin.
    ASSERT_TRUE(::SetCursorPos(below.x, below.y));
    POINT now{};
    ::GetCursorPos(&now);
    // If the system did not move the cursor, the tick would measure a different distance, so the
    // test stops here.
    ASSERT_EQ(now.y, below.y);
    control->RollTimerTick(nullptr);
    EXPECT_EQ(control->VertScrollBar.Position(), 51);
    // This is one line down from 50, and a 50 ms interval for the 50-pixel distance.
    EXPECT_EQ(control->RollTimer->Interval(), 50u);
    ::SendMessageW(wnd, WM_MBUTTONUP, 0, MAKELPARAM(40, 80));
    EXPECT_EQ(control->Rolling, 0u);
    EXPECT_FALSE(control->RollTimer->Enabled());
    EXPECT_FALSE(::IsWindowVisible(marker));
    EXPECT_NE(::GetCapture(), wnd);
    EXPECT_EQ(control->ScreenCursor, 0);

    // With rolling switched off, a press must neither start rolling nor take the capture.
    control->RollEnabled = false;
    ::SendMessageW(wnd, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(40, 30));
    EXPECT_EQ(control->Rolling, 0u);
    EXPECT_NE(::GetCapture(), wnd);
}

TEST_F(ScrollControlTest, RollTimerScrollsByItself) {
    Range(control->VertScrollBar, 100, 10);
    ::SendMessageW(wnd, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(40, 30));
    ::SendMessageW(wnd, WM_MOUSEMOVE, MK_MBUTTON, MAKELPARAM(40, 130));
    // The y offset is 130 - 30 = 100 pixels, far enough to roll down.
    ASSERT_EQ(control->RollDirection, unsigned(rdDown));
    // The running timer alone must move the bar at least 3 lines within 3000 ms of pumping
    // messages.
    EXPECT_TRUE(test::PumpUntil([&] { return control->VertScrollBar.Position() >= 3; }, 3000));
    ::SendMessageW(wnd, WM_LBUTTONUP, 0, MAKELPARAM(40, 130));  // any button ends it
    EXPECT_EQ(control->Rolling, 0u);
    int stopped = control->VertScrollBar.Position();
    // A timer of the roll timer's interval set now ticks twice: the roll
    // timer's next tick, had it gone on, fell due first.
    ASSERT_TRUE(test::PumpUntilTimerTicked(control->RollTimer->Interval(), 2));
    EXPECT_EQ(control->VertScrollBar.Position(), stopped);
}

// Another window taking the mouse ends roll scrolling as a release would:
// no more scrolling, the marker and the roll cursor gone.
TEST_F(ScrollControlTest, RollScrollingEndsWhenAnotherWindowTakesTheMouse) {
    Range(control->VertScrollBar, 100, 10);
    ::SendMessageW(wnd, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(40, 30));
    ::SendMessageW(wnd, WM_MOUSEMOVE, MK_MBUTTON, MAKELPARAM(40, 130));
    ASSERT_EQ(control->RollDirection, unsigned(rdDown));
    ASSERT_EQ(::GetCapture(), wnd);
    ::SetCapture(form->Handle());
    // SetCapture sent WM_CAPTURECHANGED naming the form, and the control stopped rolling at once.
    EXPECT_EQ(control->Rolling, 0u);
    EXPECT_FALSE(control->RollTimer->Enabled());
    EXPECT_FALSE(::IsWindowVisible(control->RollShadow->Handle()));
    EXPECT_EQ(control->ScreenCursor, 0);
    EXPECT_EQ(::GetCapture(), form->Handle());  // the new owner keeps it
    int stopped = control->VertScrollBar.Position();
    // The second tick proves that a due roll tick has passed without scrolling.
    ASSERT_TRUE(test::PumpUntilTimerTicked(control->RollTimer->Interval(), 2));  // as above
    EXPECT_EQ(control->VertScrollBar.Position(), stopped);
    ::ReleaseCapture();
    // Rolling starts again with the next press.
    ::SendMessageW(wnd, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(40, 30));
    EXPECT_EQ(control->Rolling, 1u);
    ::SendMessageW(wnd, WM_MBUTTONUP, 0, MAKELPARAM(40, 30));
    EXPECT_EQ(control->Rolling, 0u);
}

TEST_F(ScrollControlTest, TabsGoToTheParentAndFocusNeedsAForm) {
    std::vector<WPARAM> keys;
    // The spy records each WM_KEYDOWN that reaches the form, in order, and lets it through.
    TWindowSubclass spy(form->Handle(), [&](TMessage& m) {
        if (m.Msg == WM_KEYDOWN) keys.push_back(m.WParam);
        return false;
    });
    control->TabToNext();
    control->TabToPrevious();
    // The keys are posted, so the queue must be pumped before they arrive.
    test::PumpPending();
    EXPECT_EQ(keys, (std::vector<WPARAM>{VK_TAB, VK_SHIFT, VK_TAB}));
    ::SetForegroundWindow(form->Handle());
    // Bringing the form to the foreground lets SetFocus move the focus into the control.
    control->FocusIfOnForm();
    EXPECT_EQ(::GetFocus(), wnd);
}

}  // namespace
}  // namespace ad::grid
