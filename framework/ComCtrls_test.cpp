// Page control, up-down, status bar, speed buttons and the input box, on real windows.
#include "framework/ComCtrls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "base/WinText.h"
#include "framework/Dialogs.h"
#include "framework/ExtCtrls.h"
#include "framework/Forms.h"
#include "framework/SpeedButtonFace.h"
#include "framework/StdCtrls.h"
#include "framework/testkit/PrintTestKit.h"
#include "testsupport/GuiTest.h"

namespace ad {
namespace {

// Each test gets a fresh form with a 400 by 300 client area, and the unique_ptr destroys it after
// the test. Every control made with Add gets that form as its owner.
class ComCtrlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm>(nullptr);
        form->SetClientSize(400, 300);
    }
    // Add makes a T owned by the form and puts it under the given parent, which can be a tab sheet
    // rather than the form. It then places it at x, y with size w by h in that parent's
    // coordinates.
    template <class T>
    T* Add(TWinControl* parent, int x, int y, int w, int h) {
        auto* c = new T(form.get());
        c->SetParent(parent);
        c->SetBounds(x, y, w, h);
        return c;
    }
    std::unique_ptr<TForm> form;
};

// Two pages, with a button on the second. Only the active page's controls are visible, and hiding
// a tab drops an item from the control. SetActivePage still switches to a page whose tab is
// hidden, and a TCN_SELCHANGE notification makes the selected tab's page active and fires
// OnChange.
TEST_F(ComCtrlsTest, PageControlShowsTheActivePageAndOnlyVisibleTabs) {
    auto* pc = Add<TPageControl>(form.get(), 10, 10, 300, 200);
    auto* one = new TTabSheet(form.get());
    one->SetCaption("One");
    one->SetPageControl(pc);
    auto* two = new TTabSheet(form.get());
    two->SetCaption("Two");
    two->SetPageControl(pc);
    auto* onPageTwo = Add<TButton>(two, 5, 5, 60, 20);
    form->Show();
    EXPECT_EQ(pc->ActivePage(), one);
    EXPECT_TRUE(::IsWindowVisible(one->Handle()));
    // IsWindowVisible also checks the ancestors, so the button reads as hidden while its page, the
    // second one, is not the active page.
    EXPECT_FALSE(::IsWindowVisible(onPageTwo->Handle()));
    EXPECT_EQ(::SendMessageW(pc->Handle(), TCM_GETITEMCOUNT, 0, 0), 2);

    one->SetTabVisible(false);  // only one tab shows; the pages still switch by code
    pc->SetActivePage(two);
    EXPECT_EQ(::SendMessageW(pc->Handle(), TCM_GETITEMCOUNT, 0, 0), 1);
    EXPECT_TRUE(::IsWindowVisible(onPageTwo->Handle()));
    EXPECT_FALSE(::IsWindowVisible(one->Handle()));
    RECT page = two->BoundsRect();
    EXPECT_GT(page.top, 0);  // below the tab row
    // The page stays within the control's 300-pixel width, since it is placed inside the control.
    EXPECT_LE(page.right, 300);

    // The user picks a tab: TCN_SELCHANGE from the control.
    one->SetTabVisible(true);
    int changes = 0;
    pc->OnChange = [&](TObject*) { changes++; };
    ::SendMessageW(pc->Handle(), TCM_SETCURSEL, 0, 0);
    // TCM_SETCURSEL never sends TCN_SELCHANGE itself, so the notification is built by hand.
    // hwndFrom is the tab control and idFrom is 0, and it goes to the form, which must pass it on
    // to the control's CNNotify. Index 0 is One's tab again because One's tab is shown once more
    // and keeps its place in tab order.
    NMHDR hdr{pc->Handle(), 0, static_cast<UINT>(TCN_SELCHANGE)};
    ::SendMessageW(form->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&hdr));
    EXPECT_EQ(pc->ActivePage(), one);
    // OnChange was set only after the SetTabVisible and SetActivePage calls, so the one
    // notification is the only change counted.
    EXPECT_EQ(changes, 1);
}

// The tab texts the control's window holds, in order.
std::vector<std::string> TabTexts(HWND tabs) {
    // Reads each item's text with TCM_GETITEMW into a 64-character buffer, so a longer text comes
    // back cut short, then converts it with Narrow.
    std::vector<std::string> texts;
    const int n = static_cast<int>(::SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        wchar_t text[64] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 64;
        ::SendMessageW(tabs, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
        texts.push_back(Narrow(text));
    }
    return texts;
}

// Asks only for the highlight bit through dwStateMask. It gives false when TCM_GETITEMW fails, as
// it does for an index past the last item.
bool TabHighlighted(HWND tabs, int index) {
    TCITEMW item{};
    item.mask = TCIF_STATE;
    item.dwStateMask = TCIS_HIGHLIGHTED;
    return ::SendMessageW(tabs, TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item)) &&
           (item.dwState & TCIS_HIGHLIGHTED) != 0;
}

// Three pages are changed step by step from a table. After each step the tab texts must match the
// shown pages, and the selection must be the active page's tab. A highlight that only the control
// holds shows whether an unchanged item was made again.
TEST_F(ComCtrlsTest, PageControlTabsFollowTheirPagesAndOnlyTheTabsThatChangeAreRemade) {
    auto* pc = Add<TPageControl>(form.get(), 10, 10, 300, 200);
    TTabSheet* pages[3];
    const char* captions[] = {"One", "Two", "Three"};
    for (int i = 0; i < 3; ++i) {
        pages[i] = new TTabSheet(form.get());
        pages[i]->SetCaption(captions[i]);
        pages[i]->SetPageControl(pc);
    }
    form->Show();
    // The page control's handle is the tab control's own window, so TCM_ messages go straight to
    // it.
    HWND tabs = pc->Handle();
    // A mark on the first tab that only the control itself holds: it goes
    // only when that tab's item is made again.
    ::SendMessageW(tabs, TCM_HIGHLIGHTITEM, 0, MAKELPARAM(TRUE, 0));
    ASSERT_TRUE(TabHighlighted(tabs, 0));
    // Each case holds a label for failure messages, the step to run and the tab texts expected
    // after it.
    const struct {
        const char* what;
        std::function<void()> step;
        std::vector<std::string> tabs;
    } cases[] = {
        {"hide the middle tab", [&] { pages[1]->SetTabVisible(false); }, {"One", "Three"}},
        {"rename a shown page", [&] { pages[2]->SetCaption("3"); }, {"One", "3"}},
        {"rename a page whose tab is hidden", [&] { pages[1]->SetCaption("2"); }, {"One", "3"}},
        {"show the middle tab again", [&] { pages[1]->SetTabVisible(true); }, {"One", "2", "3"}},
        {"hide the last tab", [&] { pages[2]->SetTabVisible(false); }, {"One", "2"}},
        {"hide the active page's tab", [&] { pages[0]->SetTabVisible(false); }, {"2"}},
        {"show it again", [&] { pages[0]->SetTabVisible(true); }, {"One", "2"}},
        {"hide every tab", [&] { pages[0]->SetTabVisible(false); pages[1]->SetTabVisible(false); }, {}},
        {"show them all", [&] { for (TTabSheet* p : pages) p->SetTabVisible(true); }, {"One", "2", "3"}},
    };
    for (const auto& c : cases) {
        c.step();
        EXPECT_EQ(TabTexts(tabs), c.tabs) << c.what;
        // The selected tab is the active page's, none when its tab is hidden.
        const auto at = std::find(c.tabs.begin(), c.tabs.end(), pc->ActivePage()->Caption());
        const LRESULT selected = at == c.tabs.end() ? -1 : at - c.tabs.begin();
        EXPECT_EQ(::SendMessageW(tabs, TCM_GETCURSEL, 0, 0), selected) << c.what;
        // The highlight is checked only here. Inserting "2" between One and 3 must leave One's
        // item alone, and later steps hide the first tab, which drops the mark.
        if (std::string(c.what) == "show the middle tab again") {
            EXPECT_TRUE(TabHighlighted(tabs, 0)) << "the first tab was made again for a change to others";
        }
    }
}

// The range is 1..3 and the associated edit shows the position. SetPosition(9) is kept at 3. The
// down arrow key moves the position from 2 to 1 and reports btPrev through OnClick.
TEST_F(ComCtrlsTest, UpDownKeepsItsPositionInRangeAndReportsArrowClicks) {
    auto* edit = Add<TEdit>(form.get(), 10, 10, 40, 21);
    auto* ud = Add<TUpDown>(form.get(), 50, 10, 17, 21);
    ud->SetMin(1);
    ud->SetMax(3);
    ud->SetAssociate(edit);
    ud->SetPosition(1);
    std::vector<TUDBtnType> clicks;
    ud->OnClick = [&](TObject*, TUDBtnType b) { clicks.push_back(b); };
    form->Show();
    // Min, Max, the associate and the position are all set before the window exists, yet the edit
    // shows 1 once the form is shown.
    EXPECT_EQ(edit->Text(), "1");
    ud->SetPosition(9);
    EXPECT_EQ(ud->Position(), 3);
    EXPECT_EQ(edit->Text(), "3");
    ud->SetPosition(2);
    // The user presses the down arrow key in the up-down: it moves and reports.
    ::SendMessageW(ud->Handle(), WM_KEYDOWN, VK_DOWN, 0);
    ::SendMessageW(ud->Handle(), WM_KEYUP, VK_DOWN, 0);
    EXPECT_EQ(ud->Position(), 1);
    // The ASSERT guards clicks.back(); only the last report is checked.
    ASSERT_FALSE(clicks.empty());
    EXPECT_EQ(clicks.back(), TUDBtnType::btPrev);
}

// The status bar gets no bounds, yet it must end at the form's client bottom. Its four panels
// reach the window, with the last panel's text readable through SB_GETTEXTW. Two grouped speed
// buttons then swap which one is down.
TEST_F(ComCtrlsTest, StatusBarPanelsAndSpeedButtonGroups) {
    auto* sb = new TStatusBar(form.get());
    sb->SetParent(form.get());
    // The panels are added before the window exists; SB_GETPARTS must still find all four.
    for (int w : {100, 100, 100, 100}) sb->AddPanel(w);
    sb->SetPanelText(3, "www.example.org");
    auto* a = Add<TSpeedButton>(form.get(), 10, 10, 25, 22);
    auto* b = Add<TSpeedButton>(form.get(), 40, 10, 25, 22);
    a->GroupIndex = b->GroupIndex = 1;
    // a is down before the form shows. A click on b, which has the same parent and GroupIndex 1,
    // must let a up.
    a->SetDown(true);
    form->Show();
    EXPECT_EQ(sb->Top() + sb->Height(), form->ClientHeight());
    EXPECT_EQ(::SendMessageW(sb->Handle(), SB_GETPARTS, 0, 0), 4);
    wchar_t text[64] = {};
    ::SendMessageW(sb->Handle(), SB_GETTEXTW, 3, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, L"www.example.org");

    int clicks = 0;
    b->OnClick = [&](TObject*) { clicks++; };
    test::SendClick(b, 5, 5);
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(a->Down());
    EXPECT_EQ(a->State(), TButtonState::bsUp);
    test::SendClick(b, 5, 5);  // stays down without AllowAllUp
    EXPECT_TRUE(b->Down());
    // Both clicks count: OnClick fires even when a click leaves b down as it was.
    EXPECT_EQ(clicks, 2);
}

// WM_SYSCHAR with lParam bit 29, the context code that marks Alt as held, is posted to the form.
// PumpPending then delivers it. '2' clicks two once, a disabled two ignores it, and '1' puts one
// down and lets its group partner up.
TEST_F(ComCtrlsTest, AltAndASpeedButtonsAcceleratorClickIt) {
    auto* one = Add<TSpeedButton>(form.get(), 10, 10, 28, 22);
    auto* two = Add<TSpeedButton>(form.get(), 40, 10, 28, 22);
    one->SetCaption("&1");
    two->SetCaption("&2");
    one->GroupIndex = two->GroupIndex = 1;
    int clicks = 0;
    two->OnClick = [&](TObject*) { clicks++; };
    form->Show();
    ::PostMessageW(form->Handle(), WM_SYSCHAR, '2', 1u << 29);
    test::PumpPending();
    EXPECT_TRUE(two->Down());
    EXPECT_EQ(clicks, 1);
    two->SetEnabled(false);  // a disabled button is not pressed
    ::PostMessageW(form->Handle(), WM_SYSCHAR, '2', 1u << 29);
    test::PumpPending();
    // Still one click: the accelerator did not press the disabled button.
    EXPECT_EQ(clicks, 1);
    ::PostMessageW(form->Handle(), WM_SYSCHAR, '1', 1u << 29);
    test::PumpPending();
    EXPECT_TRUE(one->Down());
    EXPECT_FALSE(two->Down());
}

// Three grouped speed buttons on a panel, each counting its clicks.
class SpeedButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The real pointer away from the form: an earlier test may have left
        // it where a button shows (hot, whatever the test's own mouse).
        const POINT away{::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1};
        test::MoveMouseTo(away);
        // Waits until GetCursorPos reports the corner, so the form appears with the pointer
        // already off it.
        test::PumpUntil([&] {
            POINT p{};
            return ::GetCursorPos(&p) && p.x == away.x && p.y == away.y;
        });
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(40, 40, 320, 160);
        panel = new TPanel(form.get());
        panel->SetParent(form.get());
        panel->SetBounds(10, 10, 280, 100);
        for (int i = 0; i < 3; ++i) {
            auto* b = new TSpeedButton(form.get());
            b->SetParent(panel);
            // The buttons start at x = 10, 80 and 150 and are each 64 wide. The last ends at 214,
            // inside the 280-wide panel, with 6-pixel gaps between them.
            b->SetBounds(10 + 70 * i, 20, 64, 24);
            b->SetCaption("View &" + std::to_string(i + 1));
            b->GroupIndex = 1;
            // i is captured by value so each button counts into its own slot.
            b->OnClick = [this, i](TObject*) { clicks[i]++; };
            buttons[i] = b;
        }
        form->Show();
        // Lets the first paint happen before any test compares pixels.
        test::PumpPending();
    }
    // The look PaintSpeedButtonFace gives the button in this state.
    static test::TPrintedImage Look(TSpeedButton* b, bool down, bool pushed, bool enabled = true) {
        // The caption, font and text colour come from the button itself, so the expected looks
        // differ only in down, pushed and enabled.
        TSpeedButtonFace face;
        face.Down = down;
        face.Pushed = pushed;
        face.Enabled = enabled;
        face.Caption = b->WideText();
        face.Font = b->EffectiveFont().Handle();
        face.TextColor = ColorToRGB(b->EffectiveFont().Color());
        return test::PaintedImage(b->Width(), b->Height(),
                                  [&](HDC dc) { PaintSpeedButtonFace(dc, b->ClientRect(), face); });
    }
    // What the panel paints of the button afresh, and what its window shows once painted.
    static void ExpectLook(TSpeedButton* b, const test::TPrintedImage& look, const std::string& step) {
        // First a fresh print of the button is compared with the look. Then the parent, which
        // paints the windowless button, flushes its pending paint, and what is on screen is
        // compared too. This shows whether the state change invalidated the button.
        EXPECT_EQ(test::PrintControl(b).Pixels, look.Pixels) << step << ": " << b->Caption();
        ::UpdateWindow(b->Parent()->Handle());
        EXPECT_EQ(test::ShownControlPixels(b).Pixels, look.Pixels) << step << " (shown): " << b->Caption();
    }
    std::unique_ptr<TForm> form;
    TPanel* panel = nullptr;
    TSpeedButton* buttons[3] = {};
    int clicks[3] = {};
};

// Speed buttons have no handle yet are showing, and the panel has no child window at all.
TEST_F(SpeedButtonTest, MakesNoWindow) {
    for (TSpeedButton* b : buttons) {
        EXPECT_TRUE(b->IsGraphicControl());
        EXPECT_FALSE(b->HandleAllocated());
        EXPECT_TRUE(b->Showing());
    }
    EXPECT_EQ(::GetWindow(panel->Handle(), GW_CHILD), nullptr);
}

TEST_F(SpeedButtonTest, TheMousePressesClicksAndHoldsDownOneOfTheGroup) {
    TSpeedButton *one = buttons[0], *two = buttons[1];
    ExpectLook(one, Look(one, false, false), "at first");
    // Pressed: pushed while the mouse is held over it, up while it is off it.
    test::SendMouse(one, WM_LBUTTONDOWN, MK_LBUTTON, 5, 5);
    EXPECT_EQ(one->State(), TButtonState::bsDown);
    ExpectLook(one, Look(one, false, true), "pressed");
    // Width()+2 lies just right of the button. With the mouse held there the button shows up
    // again.
    test::SendMouse(one, WM_MOUSEMOVE, MK_LBUTTON, one->Width() + 2, 5);
    EXPECT_EQ(one->State(), TButtonState::bsUp);
    ExpectLook(one, Look(one, false, false), "moved off");
    // Width()-1 is the last column inside, so the release there is a click.
    test::SendMouse(one, WM_MOUSEMOVE, MK_LBUTTON, one->Width() - 1, 5);
    test::SendMouse(one, WM_LBUTTONUP, 0, one->Width() - 1, 5);
    EXPECT_EQ(clicks[0], 1);
    EXPECT_EQ(one->State(), TButtonState::bsExclusive);
    ExpectLook(one, Look(one, true, false), "held down");

    // Another of the group: it goes down, the first comes up.
    test::SendClick(two, 5, 5);
    EXPECT_EQ(clicks[1], 1);
    EXPECT_TRUE(two->Down());
    EXPECT_FALSE(one->Down());
    ExpectLook(one, Look(one, false, false), "let up by another");
    ExpectLook(two, Look(two, true, false), "held down");
    // Pressed again it shows pushed and stays down without AllowAllUp.
    test::SendMouse(two, WM_LBUTTONDOWN, MK_LBUTTON, 5, 5);
    // Down and pushed at once: a held-down button pressed again.
    ExpectLook(two, Look(two, true, true), "held down and pressed");
    test::SendMouse(two, WM_LBUTTONUP, 0, 5, 5);
    EXPECT_EQ(clicks[1], 2);
    EXPECT_TRUE(two->Down());

    // A press that ends elsewhere is no click.
    test::SendMouse(one, WM_LBUTTONDOWN, MK_LBUTTON, 5, 5);
    // -3 lies left of the button. The release there gives no click and the button stays up.
    test::SendMouse(one, WM_MOUSEMOVE, MK_LBUTTON, -3, 5);
    test::SendMouse(one, WM_LBUTTONUP, 0, -3, 5);
    EXPECT_EQ(clicks[0], 1);
    EXPECT_FALSE(one->Down());
    // A double click clicks twice.
    test::SendMouse(one, WM_LBUTTONDOWN, MK_LBUTTON, 5, 5);
    test::SendMouse(one, WM_LBUTTONUP, 0, 5, 5);
    // The second press arrives as WM_LBUTTONDBLCLK and must count as a press. With the single
    // click, clicks go from 1 to 3.
    test::SendMouse(one, WM_LBUTTONDBLCLK, MK_LBUTTON, 5, 5);
    test::SendMouse(one, WM_LBUTTONUP, 0, 5, 5);
    EXPECT_EQ(clicks[0], 3);
    EXPECT_TRUE(one->Down());

    // With AllowAllUp a click lets it up again.
    TSpeedButton* three = buttons[2];
    three->AllowAllUp = true;
    test::SendClick(three, 5, 5);
    EXPECT_TRUE(three->Down());
    EXPECT_FALSE(one->Down());
    // With AllowAllUp the second click lets three up, and one was already let up, so no button of
    // the group stays down. Both clicks are counted.
    test::SendClick(three, 5, 5);
    EXPECT_FALSE(three->Down());
    EXPECT_EQ(clicks[2], 2);

    // Disabled: it shows so and takes no click.
    one->SetEnabled(false);
    ExpectLook(one, Look(one, false, false, false), "disabled");
    // The count stays at 3 and the button stays up.
    test::SendClick(one, 5, 5);
    EXPECT_EQ(clicks[0], 3);
    EXPECT_FALSE(one->Down());
}

TEST_F(SpeedButtonTest, AFlatButtonIsHotWhileTheMouseIsOverIt) {
    TSpeedButton* b = buttons[0];
    b->Flat = true;
    // Setting Flat does not repaint, so Invalidate makes the flat look show before the first read.
    b->Invalidate();
    const COLORREF face = ColorToRGB(b->EffectiveColor()), highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    // If the face and highlight colours were equal, the corner could not tell hot from not hot.
    ASSERT_NE(face, highlight);
    // Flushes the panel's pending paint, then reads the button's top-left pixel as shown on
    // screen.
    auto corner = [&] {
        ::UpdateWindow(panel->Handle());
        return test::ShownControlPixels(b).At(0, 0);
    };
    EXPECT_EQ(corner(), face);
    test::SendMouse(b, WM_MOUSEMOVE, 0, 5, 5);
    EXPECT_TRUE(b->Hot());
    EXPECT_EQ(corner(), highlight);
    // Moving past the right edge keeps the pointer over the panel but off the button, which loses
    // its hot state.
    test::SendMouse(b, WM_MOUSEMOVE, 0, b->Width() + 2, 5);  // over the panel
    EXPECT_FALSE(b->Hot());
    EXPECT_EQ(corner(), face);
    test::SendMouse(b, WM_MOUSEMOVE, 0, 5, 5);
    EXPECT_EQ(corner(), highlight);
    ::SendMessageW(panel->Handle(), WM_MOUSELEAVE, 0, 0);  // out of the panel
    EXPECT_FALSE(b->Hot());
    EXPECT_EQ(corner(), face);
}

// FindWindowExW with this parent searches only the direct children. It gives null when no child
// has the class.
HWND FindChildOfClass(HWND parent, const wchar_t* cls) { return ::FindWindowExW(parent, nullptr, cls, nullptr); }

// Clearing OnInputQuery makes InputQuery show the real box; the saved handler is put back at the
// end. InputQuery returns only once the box closes, so the box is driven from a 20 ms timer. The
// timer waits for an active window with a TEdit child, then types and posts Return or Escape.
TEST(InputQuery, TheRealBoxReturnsTheTypedTextOrNothingOnCancel) {
    auto saved = std::move(Application->OnInputQuery);
    Application->OnInputQuery = nullptr;
    for (WORD key : {WORD(VK_RETURN), WORD(VK_ESCAPE)}) {
        SCOPED_TRACE(key);
        TTimer timer(nullptr);
        timer.SetInterval(20);
        timer.OnTimer = [&](TObject*) {
            HWND box = ::GetActiveWindow();
            HWND edit = box ? FindChildOfClass(box, L"TEdit") : nullptr;
            if (!edit) return;
            // The timer stops before typing so a later tick cannot type into the box or post the
            // key again.
            timer.SetEnabled(false);
            ::SetWindowTextW(edit, L"Typed name");
            test::PostKey(edit, key);
        };
        std::string value = "default";
        bool ok = InputQuery("Add Category", "Type Category Name !", value);
        EXPECT_EQ(ok, key == VK_RETURN);
        // Return gives true with the typed text. Escape gives false and leaves value as it was.
        EXPECT_EQ(value, key == VK_RETURN ? "Typed name" : "default");
    }
    Application->OnInputQuery = std::move(saved);
}

}  // namespace
}  // namespace ad
