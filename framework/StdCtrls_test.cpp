// Standard controls on a real form: window classes, state kept across window
// re-creation, reflected notifications and the events they fire.
#include "framework/StdCtrls.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "framework/ExtCtrls.h"
#include "framework/Forms.h"
#include "framework/UpdateScope.h"
#include "framework/testkit/PrintTestKit.h"
#include "framework/testkit/StaticTextTestKit.h"
#include "testsupport/GuiTest.h"
#include "testsupport/WaitMarkers.h"

namespace ad {
namespace {

using test::PumpUntil;

// Each test gets a new form with no parent or owner and a 400 by 300 client area; it lives in the
// fixture's unique_ptr, so it is destroyed after each test ends.
class StdCtrlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm>(nullptr);
        form->SetClientSize(400, 300);
    }
    // Add passes the form to T's constructor, makes the form the parent, sets the bounds and
    // returns the raw pointer; some tests call it before form->Show() and some after.
    template <class T>
    T* Add(int x, int y, int w, int h) {
        auto* c = new T(form.get());
        c->SetParent(form.get());
        c->SetBounds(x, y, w, h);
        return c;
    }
    std::unique_ptr<TForm> form;
};

// GetClassNameW returns the number of characters it copied, or 0 on failure, so a failure gives an
// empty string and a class name longer than 63 characters is cut short.
std::wstring WindowClass(HWND wnd) {
    wchar_t name[64];
    int n = ::GetClassNameW(wnd, name, 64);
    return std::wstring(name, static_cast<size_t>(n));
}

TEST_F(StdCtrlsTest, EachControlRegistersItsClassNameAndKeepsTheSystemBehaviour) {
    // The lambdas capture by reference and call the fixture's Add only when the loop runs them,
    // after the form is shown.
    struct Case {
        std::function<TWinControl*()> make;
        const wchar_t* className;
    } cases[] = {
        {[&] { return Add<TButton>(0, 0, 75, 25); }, L"TButton"},
        {[&] { return Add<TEdit>(0, 0, 75, 21); }, L"TEdit"},
        {[&] { return Add<TMemo>(0, 0, 75, 60); }, L"TMemo"},
        {[&] { return Add<TCheckBox>(0, 0, 75, 17); }, L"TCheckBox"},
        {[&] { return Add<TRadioButton>(0, 0, 75, 17); }, L"TRadioButton"},
        {[&] { return Add<TListBox>(0, 0, 75, 60); }, L"TListBox"},
        {[&] { return Add<TComboBox>(0, 0, 75, 21); }, L"TComboBox"},
        {[&] { return Add<TGroupBox>(0, 0, 75, 60); }, L"TGroupBox"},
        {[&] { return Add<TPanel>(0, 0, 75, 60); }, L"TPanel"},
    };
    form->Show();
    for (const auto& c : cases) {
        TWinControl* control = c.make();
        SCOPED_TRACE(control->ClassName());
        // The class each window reports must be the framework type's own name, not a system class
        // name such as the one a plain edit or button would report.
        EXPECT_EQ(WindowClass(control->Handle()), c.className);
        // FromHandle must lead from the window back to the very object that created it.
        EXPECT_EQ(TWinControl::FromHandle(control->Handle()), control);
        EXPECT_EQ(::GetParent(control->Handle()), form->Handle());
    }
    // A graphic control makes none: it lives in its parent's window.
    for (TWinControl* graphic : {static_cast<TWinControl*>(Add<TImage>(0, 0, 32, 32)),
                                 static_cast<TWinControl*>(Add<TLabel>(0, 0, 50, 13))}) {
        SCOPED_TRACE(graphic->ClassName());
        // A graphic control reports no handle, yet Showing() is true because the form it sits on
        // is shown.
        EXPECT_EQ(graphic->Handle(), nullptr);
        EXPECT_FALSE(graphic->HandleAllocated());
        EXPECT_TRUE(graphic->Showing());
    }
    // The system control still does its work underneath.
    auto* edit = Add<TEdit>(0, 0, 100, 21);
    // The text is set through the framework, then EM_SETSEL with 0 and -1 selects all of it and
    // EM_REPLACESEL overwrites it inside the system edit; reading "typed" back shows that Text()
    // asks the window rather than returning the "hello" set earlier.
    edit->SetText("hello");
    ::SendMessageW(edit->Handle(), EM_SETSEL, 0, -1);
    ::SendMessageW(edit->Handle(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"typed"));
    EXPECT_EQ(edit->Text(), "typed");
}

// Every property here is set before form->Show() and has to reach the system windows when they are
// created.
TEST_F(StdCtrlsTest, PropertiesSetBeforeTheWindowExistsAreApplied) {
    auto* list = Add<TListBox>(10, 10, 120, 100);
    list->SetSorted(true);
    // With Sorted set, the items end up as "Apple", "banana", "pear", which shows the ordering
    // ignores case; index 1 therefore selects "banana".
    for (const char* s : {"pear", "Apple", "banana"}) list->Items().Add(s);
    list->SetItemIndex(1);
    auto* edit = Add<TEdit>(10, 120, 100, 21);
    edit->SetText("before");
    edit->SetEnabled(false);
    // The limit of 3 does not shorten the existing six-letter text: "before" is still read back
    // whole below.
    edit->SetMaxLength(3);
    auto* check = Add<TCheckBox>(10, 150, 100, 17);
    check->SetChecked(true);
    form->Show();

    // This is ASSERT rather than EXPECT because the LB_GETTEXT read below needs item 0 to exist.
    ASSERT_EQ(::SendMessageW(list->Handle(), LB_GETCOUNT, 0, 0), 3);
    wchar_t text[32];
    ::SendMessageW(list->Handle(), LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, L"Apple");
    EXPECT_EQ(list->Items()[2], "pear");
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(edit->Text(), "before");
    EXPECT_FALSE(::IsWindowEnabled(edit->Handle()));
    EXPECT_EQ(::SendMessageW(edit->Handle(), EM_GETLIMITTEXT, 0, 0), 3);
    EXPECT_EQ(::SendMessageW(check->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
}

// DestroyHandle on the form also takes down the child windows, as the HandleAllocated check shows.
// The second Show re-creates them, and the items, the selection and text typed straight into the
// window must all come back.
TEST_F(StdCtrlsTest, StateSurvivesReCreatingTheWindows) {
    auto* list = Add<TListBox>(10, 10, 120, 100);
    list->Items().Add("one");
    list->Items().Add("two");
    auto* edit = Add<TEdit>(10, 120, 100, 21);
    form->Show();
    list->SetItemIndex(1);
    ::SetWindowTextW(edit->Handle(), L"typed by user");
    form->DestroyHandle();
    EXPECT_FALSE(list->HandleAllocated());
    form->Show();
    EXPECT_EQ(::SendMessageW(list->Handle(), LB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(edit->Text(), "typed by user");
}

TEST_F(StdCtrlsTest, UserActionsFireEventsThroughReflectedNotifications) {
    auto* list = Add<TListBox>(10, 10, 120, 100);
    for (const char* s : {"a", "b", "c"}) list->Items().Add(s);
    auto* combo = Add<TComboBox>(150, 10, 120, 21);
    // csDropDownList gives a list-only combo, so the down-arrow key below changes the selection
    // instead of editing text.
    combo->Style = TComboBoxStyle::csDropDownList;
    for (const char* s : {"x", "y"}) combo->Items().Add(s);
    auto* label = Add<TLabel>(150, 60, 100, 13);
    label->SetCaption("click me");
    auto* edit = Add<TEdit>(150, 90, 100, 21);
    int listClicks = 0, listDbl = 0, comboChanges = 0, labelClicks = 0, editChanges = 0;
    // The sender passed to OnClick must be the list itself.
    list->OnClick = [&](TObject* s) {
        EXPECT_EQ(s, list);
        listClicks++;
    };
    list->OnDblClick = [&](TObject*) { listDbl++; };
    combo->OnChange = [&](TObject*) { comboChanges++; };
    label->OnClick = [&](TObject*) { labelClicks++; };
    edit->OnChange = [&](TObject*) { editChanges++; };
    form->Show();

    RECT item;
    ::SendMessageW(list->Handle(), LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
    // The click lands 2 pixels inside the rectangle of item 2 ("c"), so it hits that item whatever
    // the item height is.
    test::SendClick(list->Handle(), item.left + 2, item.top + 2);
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(listClicks, 1);
    ::SendMessageW(list->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(item.left + 2, item.top + 2));
    ::SendMessageW(list->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(item.left + 2, item.top + 2));
    EXPECT_EQ(listDbl, 1);
    list->SetItemIndex(0);  // set by code: no click event
    EXPECT_EQ(listClicks, 1);

    ::SendMessageW(combo->Handle(), WM_KEYDOWN, VK_DOWN, 0);  // selects the next item
    // Before the key press nothing is selected, so moving down picks index 0 ("x"). The change
    // comes from the system control and raises OnChange exactly once.
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(combo->Text(), "x");
    EXPECT_EQ(comboChanges, 1);

    // The label has no window, so the click is given the control object rather than a handle.
    test::SendClick(label, 2, 2);
    EXPECT_EQ(labelClicks, 1);

    // Unlike a selection set by code, text set by code does raise OnChange.
    edit->SetText("abc");
    EXPECT_EQ(editChanges, 1);
}

TEST_F(StdCtrlsTest, CheckAndRadioButtons) {
    auto* check = Add<TCheckBox>(10, 10, 100, 17);
    auto* r1 = Add<TRadioButton>(10, 40, 100, 17);
    auto* r2 = Add<TRadioButton>(10, 60, 100, 17);
    int checkClicks = 0;
    check->OnClick = [&](TObject*) { checkClicks++; };
    form->Show();
    ::SendMessageW(check->Handle(), BM_CLICK, 0, 0);  // the user toggles it
    EXPECT_TRUE(check->Checked());
    EXPECT_EQ(checkClicks, 1);
    check->SetChecked(false);  // a change by code runs OnClick too
    EXPECT_EQ(checkClicks, 2);
    check->SetChecked(false);  // no change, no event
    EXPECT_EQ(checkClicks, 2);

    r1->SetChecked(true);
    ::SendMessageW(r2->Handle(), BM_CLICK, 0, 0);
    EXPECT_TRUE(r2->Checked());
    EXPECT_FALSE(r1->Checked());
    EXPECT_EQ(::SendMessageW(r1->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(StdCtrlsTest, MemoLinesAndLabelAutoSize) {
    auto* memo = Add<TMemo>(10, 10, 200, 100);
    memo->Lines().Add("first");
    memo->Lines().Add("second");
    // Insert(1, ...) puts the line between the two already added. Text joins lines with CRLF and
    // adds no trailing break.
    memo->Lines().Insert(1, "middle");
    form->Show();
    EXPECT_EQ(memo->Text(), "first\r\nmiddle\r\nsecond");
    EXPECT_EQ(memo->Lines().Count(), 3);
    memo->Lines().Delete(0);
    EXPECT_EQ(memo->Lines()[0], "middle");
    // An empty line added last stays between its neighbours once the next one follows.
    memo->Lines().Clear();
    for (const char* line : {"a", "", "b", "", ""}) memo->Lines().Add(line);
    // After "c" the memo holds six lines, "a", "", "b", "", "", "c", joined by five CRLFs, as the
    // expected string spells out.
    memo->Lines().Add("c");
    EXPECT_EQ(memo->Text(), "a\r\n\r\nb\r\n\r\n\r\nc");
    EXPECT_EQ(memo->Lines().Count(), 6);

    // The 10 by 10 bounds are overridden by the caption's measured size, so the width changes when
    // the caption does.
    auto* label = Add<TLabel>(10, 150, 10, 10);
    label->SetCaption("A fairly long caption");
    int wide = label->Width();
    label->SetCaption("A");
    EXPECT_GT(wide, label->Width());
    EXPECT_GT(label->Height(), 5);
    // The size is the text's on the screen, in the label's font.
    for (int size : {8, 14}) {
        label->Font().SetSize(size);
        label->Font().SetStyle(size > 8 ? TFontStyles(fsBold) : TFontStyles(0));
        label->SetCaption("Appdeck 2016.8");
        HDC screen = ::GetDC(nullptr);
        // The previous font is selected back before the DC is released, so the screen DC is left
        // as it was found.
        HGDIOBJ old = ::SelectObject(screen, label->EffectiveFont().Handle());
        RECT r{0, 0, 0, 0};
        ::DrawTextW(screen, L"Appdeck 2016.8", -1, &r, DT_CALCRECT);
        ::SelectObject(screen, old);
        ::ReleaseDC(nullptr, screen);
        EXPECT_EQ(label->Width(), r.right) << size;
        EXPECT_EQ(label->Height(), r.bottom) << size;
    }
}

// Items added during an update reach the window, which draws nothing until
// the update ends and is then repainted once.
TEST_F(StdCtrlsTest, AListFilledInAnUpdateRepaintsAtItsEnd) {
    auto* list = Add<TListBox>(10, 10, 150, 120);
    form->Show();
    // Pending painting is processed first so the list starts with no invalid area; otherwise the
    // check after the update would prove nothing.
    test::PumpPending();
    ASSERT_FALSE(::GetUpdateRect(list->Handle(), nullptr, FALSE));
    {
        // While the scope lives, items still reach the window (the count reads 50 afterwards) but
        // nothing is invalidated. Closing the scope invalidates the list once.
        UpdateScope update(list->Items());
        for (int i = 0; i < 50; ++i) list->Items().Add("item " + std::to_string(i));
        EXPECT_FALSE(::GetUpdateRect(list->Handle(), nullptr, FALSE));
    }
    EXPECT_TRUE(::GetUpdateRect(list->Handle(), nullptr, FALSE));
    EXPECT_EQ(::SendMessageW(list->Handle(), LB_GETCOUNT, 0, 0), 50);
    list->Items().Add("after");  // outside an update each item shows at once
    test::PumpPending();
    EXPECT_EQ(::SendMessageW(list->Handle(), LB_GETCOUNT, 0, 0), 51);
}

// A link's underline covers its letters as drawn and no more, and the label is
// as wide as the letters' advances: the letters are placed at the advances the
// label was measured with (under Wine a small font's glyphs are drawn narrower
// than measured).
TEST_F(StdCtrlsTest, AnUnderlinedLabelsUnderlineEndsWithItsText) {
    struct Case {
        const char* name;
        const char* caption;
        TAlignment alignment;
        bool enabled;
    } cases[] = {
        {"a web address", "https://forum.appdeck.example.org/", TAlignment::taLeftJustify, true},
        {"words, disabled", "Visit Product Page", TAlignment::taLeftJustify, false},
        {"an escaped ampersand", "Terms && Conditions", TAlignment::taLeftJustify, true},
        {"right-aligned in a wider label", "Visit Product Page", TAlignment::taRightJustify, true},
    };
    form->Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds a new auto-sized label at the same spot and deletes it at the end, so
        // no two labels overlap in a print.
        auto* label = Add<TLabel>(10, 10, 10, 10);
        label->SetAlignment(c.alignment);
        label->Font().SetColor(clBlue);
        label->Font().SetStyle(fsUnderline);
        label->SetCaption(c.caption);
        label->SetEnabled(c.enabled);
        // The width is read while auto-size is still on, so it is the caption's measured advance
        // width.
        const int textWidth = label->Width();
        // A right-aligned label is made 40 pixels wider than its text with auto-size off, so the
        // text has to be placed against the right edge.
        if (c.alignment != TAlignment::taLeftJustify) {
            label->SetAutoSize(false);
            label->SetBounds(10, 10, textWidth + 40, label->Height());
        }
        test::PumpPending();
        const test::TPrintedImage image = test::PrintControl(label, WM_PRINTCLIENT, PRF_CLIENT);
        // An enabled link is searched for in blue; a disabled one in the system's grey-text
        // colour.
        const COLORREF ink = c.enabled ? RGB(0, 0, 255) : ::GetSysColor(COLOR_GRAYTEXT);
        const test::TUnderlinedText t = test::FindUnderlinedText(image, ink);
        // A negative position means FindUnderlinedText found no text or no underline in that ink.
        ASSERT_GE(t.TextRight, 0);
        ASSERT_GE(t.UnderlineRight, 0);
        // The underline ends with the last letter as drawn, which may end a
        // pixel or two inside its advance (the label's measured width).
        EXPECT_EQ(t.UnderlineRight, t.TextRight);
        EXPECT_LE(std::abs(t.UnderlineLeft - t.TextLeft), 2);
        // The underline may be up to 2 pixels shorter than the measured width but never longer.
        // For example, textWidth 120 with an underline over columns 0 to 118 spans 119 pixels,
        // which passes both checks.
        EXPECT_LE(textWidth - (t.UnderlineRight - t.UnderlineLeft + 1), 2);
        EXPECT_GE(textWidth, t.UnderlineRight - t.UnderlineLeft + 1);
        // The right-aligned underline must end within 2 pixels of the last column (Width() minus
        // 1); a left-aligned one must start at column 0.
        if (c.alignment == TAlignment::taRightJustify) EXPECT_LE(label->Width() - 1 - t.UnderlineRight, 2);
        else EXPECT_EQ(t.UnderlineLeft, 0);
        delete label;
    }
}

// A label has no window but draws its text as the system's static control
// of the same style draws it: pixel for pixel.
TEST_F(StdCtrlsTest, ALabelDrawsItsTextAsTheSystemsStaticControl) {
    struct Case {
        const char* name;
        const char* text;
        TAlignment alignment;
        bool wordWrap, accelerators, enabled;
        DWORD style;  // the static's
    };
    const Case cases[] = {
        {"left", "Plain &text\tand a tab", TAlignment::taLeftJustify, false, true, true, SS_LEFTNOWORDWRAP},
        {"left, wrapped", "A longer text that wraps onto the next line", TAlignment::taLeftJustify, true, true, true,
         SS_LEFT},
        {"centred", "Centred", TAlignment::taCenter, false, true, true, SS_CENTER},
        {"right", "Right", TAlignment::taRightJustify, false, true, true, SS_RIGHT},
        {"no accelerators", "Save && &close", TAlignment::taLeftJustify, false, false, true,
         SS_LEFTNOWORDWRAP | SS_NOPREFIX},
        {"disabled", "Disabled", TAlignment::taLeftJustify, false, true, false, SS_LEFTNOWORDWRAP},
    };
    form->Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* label = Add<TLabel>(10, 10, 10, 10);
        label->ShowAccelChar = c.accelerators;
        label->SetAlignment(c.alignment);
        label->SetWordWrap(c.wordWrap);
        // Both controls are 150 by 40 with auto-size off, so the two printed images are the same
        // size and can be compared pixel by pixel.
        label->SetAutoSize(false);
        label->SetBounds(10, 10, 150, 40);
        label->SetCaption(c.text);
        label->SetEnabled(c.enabled);
        auto* stat = new test::TStaticText(form.get());
        stat->StaticStyle = c.style;
        stat->SetParent(form.get());
        stat->SetBounds(10, 100, 150, 40);
        stat->SetCaption(c.text);
        stat->SetEnabled(c.enabled);
        test::PumpPending();
        const test::TPrintedImage drawn = test::PrintControl(label);
        const test::TPrintedImage system =
            test::PrintInto(stat->Handle(), WM_PRINTCLIENT, PRF_CLIENT | PRF_ERASEBKGND, 150, 40);
        // Requiring more than 5 pixels in the text colour stops two blank images from passing the
        // equality check below.
        EXPECT_GT(test::CountPixels(drawn, RECT{0, 0, 150, 40}, c.enabled ? ColorToRGB(clWindowText)
                                                                          : ::GetSysColor(COLOR_GRAYTEXT)),
                  5);
        EXPECT_TRUE(drawn.Pixels == system.Pixels);
        delete label;
        delete stat;
    }
}

// With a 400 by 300 client area, the top panel covers rows 0 to 30 at full width and the bottom
// one starts at 300 - 20 = 280. The client panel fills the rest: it starts at 30 and is 300 - 30 -
// 20 = 250 high. After a resize to 500 by 400 the bottom panel moves to 380, and GetWindowRect
// shows the window itself was resized, not just the stored bounds.
TEST_F(StdCtrlsTest, AlignLaysOutChildrenAndFollowsResizing) {
    auto* top = Add<TPanel>(0, 0, 10, 30);
    top->SetAlign(TAlign::alTop);
    auto* bottom = Add<TPanel>(0, 0, 10, 20);
    bottom->SetAlign(TAlign::alBottom);
    auto* client = Add<TPanel>(0, 0, 10, 10);
    client->SetAlign(TAlign::alClient);
    form->Show();
    EXPECT_EQ(top->BoundsRect().bottom, 30);
    EXPECT_EQ(top->Width(), 400);
    EXPECT_EQ(bottom->Top(), 280);
    EXPECT_EQ(client->Top(), 30);
    EXPECT_EQ(client->Height(), 250);
    form->SetClientSize(500, 400);
    EXPECT_EQ(bottom->Top(), 380);
    EXPECT_EQ(client->Width(), 500);
    RECT r;
    ::GetWindowRect(client->Handle(), &r);
    EXPECT_EQ(r.right - r.left, 500);
}

TEST_F(StdCtrlsTest, ParentFontFollowsTheFormUntilAChildSetsItsOwn) {
    auto* a = Add<TButton>(0, 0, 75, 25);
    auto* b = Add<TButton>(0, 30, 75, 25);
    form->Show();
    form->Font().SetSize(12);
    // Setting b's style gives b a font of its own, so the later change of name reaches only a; b
    // keeps the name it had before.
    b->Font().SetStyle(fsBold);
    form->Font().SetName("Courier New");
    EXPECT_EQ(a->Font().Name(), "Courier New");
    EXPECT_EQ(a->Font().Size(), 12);
    EXPECT_EQ(b->Font().Name(), "Tahoma");  // has its own font now
    // The font the window reports must be the very GDI font that the framework object holds.
    EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessageW(a->Handle(), WM_GETFONT, 0, 0)), a->Font().Handle());
}

// A colour is not a new shape: the text is painted again in it but neither
// re-measured nor given a new GDI font; a new size still re-measures.
TEST_F(StdCtrlsTest, AColourChangeRepaintsButMeasuresNothingAgain) {
    auto* label = Add<TLabel>(10, 10, 10, 10);
    label->SetCaption("Some caption");
    auto* child = Add<TButton>(10, 40, 75, 25);
    form->Show();
    // A re-measure would reset the width from 300 to the caption's width, so an unchanged width
    // shows none took place; the size change at the end shows that a re-measure does happen then.
    label->SetBounds(label->Left(), label->Top(), 300, label->Height());
    const HFONT before = label->Font().Handle();
    label->Font().SetColor(clRed);
    EXPECT_EQ(label->Width(), 300);
    EXPECT_EQ(label->Font().Handle(), before);
    EXPECT_EQ(label->Font().Color(), clRed);

    // The child's window font is recorded first, so that after the form's colour change it can be
    // shown to be the same GDI object.
    const HFONT childFont = reinterpret_cast<HFONT>(::SendMessageW(child->Handle(), WM_GETFONT, 0, 0));
    form->Font().SetColor(clBlue);
    EXPECT_EQ(child->Font().Color(), clBlue);  // follows the form's font
    EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessageW(child->Handle(), WM_GETFONT, 0, 0)), childFont);

    label->Font().SetSize(16);
    EXPECT_NE(label->Width(), 300);
}

// This timer has no owner and a 10 ms interval; it is on without any call to SetEnabled(true).
TEST(Timer, FiresWhileEnabledAndStopsWhenDisabled) {
    TTimer timer(nullptr);
    timer.SetInterval(10);
    int ticks = 0;
    timer.OnTimer = [&](TObject*) {
        // The handler switches its own timer off from inside OnTimer on the third tick.
        if (++ticks == 3) timer.SetEnabled(false);
    };
    EXPECT_TRUE(PumpUntil([&] { return ticks >= 3; }));
    // A timer of the same interval set now ticks twice: a fourth tick of the
    // stopped timer would have fallen due first.
    ASSERT_TRUE(test::PumpUntilTimerTicked(10, 2));
    // No tick arrived after the one that disabled the timer.
    EXPECT_EQ(ticks, 3);
}

}  // namespace
}  // namespace ad
