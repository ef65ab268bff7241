// The keyboard hooks of TWinControl: a key passes the controls that hold its
// target before the target's own events, whatever kind of control holds it.
// Painting into a given DC, the state flags, and windows made on demand.
#include "framework/Controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/ComCtrls.h"
#include "framework/ExtCtrls.h"
#include "framework/Forms.h"
#include "framework/ListView.h"
#include "framework/Menus.h"
#include "framework/StdCtrls.h"
#include "framework/SysUtils.h"
#include "framework/testkit/PrintTestKit.h"
#include "testsupport/GuiTest.h"
#include "testsupport/ImportedFunctionSwap.h"
#include "testsupport/WaitMarkers.h"

namespace ad {
namespace {

// A container that is no form and previews the keys of what it holds:
// it takes 'X' down, 'a' pressed and every key up, and records the rest.
class TPreviewPanel : public TWinControl {
public:
    using TWinControl::TWinControl;
    // Each hook call is appended in order, with the key shown as one character; " (self)" is added
    // to a key-down only when the target is the panel itself.
    std::vector<std::string> seen;

protected:
    // Returning true stops the key-down before the target's own OnKeyDown. Only 'X' is stopped,
    // and it is also zeroed. Any other key returns false and goes on unchanged, so 'Y' later
    // reaches the edit and the unhandled hook.
    bool PreviewKeyDown(TWinControl* target, WORD& key, TShiftState) override {
        seen.push_back("preview down " + std::string(1, char(key)) + (target == this ? " (self)" : ""));
        if (key != 'X') return false;
        key = 0;
        return true;
    }
    // The key is left as it is. Only 'a' is claimed, so 'b' goes on to the edit's OnKeyPress.
    bool PreviewKeyPress(TWinControl*, wchar_t& key) override {
        seen.push_back("preview press " + std::string(1, char(key)));
        return key == L'a';
    }
    // This hook has no result to return, so zeroing the key is how it withholds every key-up. That
    // is why the edit never records an "up" entry.
    void PreviewKeyUp(TWinControl*, WORD& key, TShiftState) override {
        seen.push_back("preview up " + std::string(1, char(key)));
        key = 0;
    }
    // The test shows this hook runs after the preview for a key that was not stopped. 'Y' appears
    // here and the stopped 'X' does not. Returning false leaves the key unclaimed.
    bool UnhandledKeyDown(TWinControl*, WORD& key, TShiftState) override {
        seen.push_back("unhandled down " + std::string(1, char(key)));
        return false;
    }
};

// Builds the chain form > panel > edit; both controls are owned by the form but parented
// differently. The edit's three events append to editSaw, so the test can compare what the
// container saw with what reached the target.
struct KeyFixture {
    KeyFixture() {
        form.SetClientSize(200, 100);
        panel = new TPreviewPanel(&form);
        panel->SetParent(&form);
        panel->SetBounds(0, 0, 200, 100);
        edit = new TEdit(&form);
        edit->SetParent(panel);
        edit->SetBounds(10, 10, 100, 21);
        // The lambda captures this, so the edit's handlers point at this fixture's editSaw. The
        // fixture must stay where it was built and must not be copied or moved.
        auto note = [this](const char* what, int key) { editSaw.push_back(what + std::string(1, char(key))); };
        edit->OnKeyDown = [note](TObject*, WORD& key, TShiftState) { note("down ", key); };
        edit->OnKeyPress = [note](TObject*, wchar_t& key) { note("press ", key); };
        edit->OnKeyUp = [note](TObject*, WORD& key, TShiftState) { note("up ", key); };
        form.Show();
    }
    TForm form{nullptr};
    TPreviewPanel* panel;
    TEdit* edit;
    std::vector<std::string> editSaw;
};

TEST(Controls, AContainerThatPreviewsKeysSeesThemBeforeTheControlInside) {
    KeyFixture f;
    // Messages go straight to the edit's window, so any route through the panel comes from the
    // framework's dispatch, not from focus.
    HWND edit = f.edit->Handle();
    ::SendMessageW(edit, WM_KEYDOWN, 'X', 1);
    ::SendMessageW(edit, WM_KEYDOWN, 'Y', 1);
    ::SendMessageW(edit, WM_CHAR, 'a', 1);
    ::SendMessageW(edit, WM_CHAR, 'b', 1);
    ::SendMessageW(edit, WM_KEYUP, 'Y', 1);
    // Trace: X is previewed and stopped. Y is previewed and then reported unhandled. a and b are
    // both previewed, and a is claimed. The key-up of Y is previewed and zeroed.
    EXPECT_EQ(f.panel->seen, (std::vector<std::string>{"preview down X", "preview down Y", "unhandled down Y",
                                                       "preview press a", "preview press b", "preview up Y"}));
    // The edit sees only what passed every preview: the down of Y and the press of b.
    EXPECT_EQ(f.editSaw, (std::vector<std::string>{"down Y", "press b"}));
}

// Here the container is a plain TWinControl with no preview hooks, so the key must travel past it
// to the form that has KeyPreview set.
TEST(Controls, AKeyPreviewFormSeesKeysThroughAContainerThatDoesNotPreview) {
    TForm form(nullptr);
    form.KeyPreview = true;
    auto* holder = new TWinControl(&form);  // hands keys on to its parent
    holder->SetParent(&form);
    holder->SetBounds(0, 0, 200, 100);
    auto* edit = new TEdit(&form);
    edit->SetParent(holder);
    edit->SetBounds(10, 10, 100, 21);
    std::string formSaw, editSaw;
    // The form stops 'X' by zeroing it in its own OnKeyDown, which keeps it from the edit's
    // OnKeyDown.
    form.OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
        formSaw += "d" + std::string(1, char(key));
        if (key == 'X') key = 0;
    };
    // The edit has no OnKeyPress, so 'c' is recorded only by the form.
    form.OnKeyPress = [&](TObject*, wchar_t& key) { formSaw += "p" + std::string(1, char(key)); };
    form.OnKeyUp = [&](TObject*, WORD& key, TShiftState) { formSaw += "u" + std::string(1, char(key)); };
    edit->OnKeyDown = [&](TObject*, WORD& key, TShiftState) { editSaw += "d" + std::string(1, char(key)); };
    edit->OnKeyUp = [&](TObject*, WORD& key, TShiftState) { editSaw += "u" + std::string(1, char(key)); };
    form.Show();
    ::SendMessageW(edit->Handle(), WM_KEYDOWN, 'X', 1);
    ::SendMessageW(edit->Handle(), WM_KEYDOWN, 'Y', 1);
    ::SendMessageW(edit->Handle(), WM_CHAR, 'c', 1);
    ::SendMessageW(edit->Handle(), WM_KEYUP, 'Y', 1);
    // Every key reaches the form first: down X, down Y, press c, up Y.
    EXPECT_EQ(formSaw, "dXdYpcuY");
    // X was zeroed by the form, so the edit records only down Y and up Y.
    EXPECT_EQ(editSaw, "dYuY");
    // Keys of the form itself do not reach its preview a second time.
    formSaw.clear();
    ::SendMessageW(form.Handle(), WM_KEYDOWN, 'Z', 1);
    // Sent to the form's own window, 'Z' is recorded once: "dZ", not "dZdZ".
    EXPECT_EQ(formSaw, "dZ");
}

// A 4 x 4 bitmap of one colour.
OwnedBitmap SolidBitmap(COLORREF colour) {
    // The bitmap and memory DC are made compatible with the screen so the fill lands in the
    // screen's pixel format.
    WindowDC screen(nullptr);
    OwnedBitmap bitmap(::CreateCompatibleBitmap(screen.Get(), 4, 4));
    OwnedMemoryDC dc(::CreateCompatibleDC(screen.Get()));
    // The select scope is declared after dc and bitmap, so it ends before both. The bitmap is
    // released from the DC before the DC is deleted and the bitmap is returned.
    SelectObjectScope select(dc.Get(), bitmap.Get());
    OwnedBrush brush(::CreateSolidBrush(colour));
    RECT all{0, 0, 4, 4};
    ::FillRect(dc.Get(), &all, brush.Get());
    return bitmap;
}

TEST(PaintIntoADC, ControlsThatPaintThemselvesAnswerPrintClientAndPaintWithADC) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 400, 300);
    form.SetColor(TColor(RGB(0x20, 0x40, 0x60)));
    // The 4 x 4 square at (2,2) lets the "form OnPaint" case at (3,3) prove that OnPaint runs when
    // the form is printed.
    form.OnPaint = [&form](TObject*) { form.Canvas.FillRect(TRect{2, 2, 6, 6}, TColor(RGB(0xFF, 0, 0x80))); };
    auto* panel = MakeControl<TPanel>(&form, &form, "Panel1", 10, 10, 80, 60);
    panel->SetColor(TColor(RGB(0, 0x90, 0)));
    auto* image = MakeControl<TImage>(&form, &form, "Image1", 100, 10, 40, 40);
    // Stretching spreads the 4 x 4 bitmap over the whole 40 x 40 image, so the middle point
    // (20,20) reads the bitmap's colour.
    image->SetStretch(true);
    image->Picture().SetBitmap(SolidBitmap(RGB(0, 0, 0xC0)));
    auto* bevel = MakeControl<TBevel>(&form, &form, "Bevel1", 150, 10, 40, 40);
    bevel->Shape = TBevelShape::bsFrame;
    auto* pages = MakeControl<TPageControl>(&form, &form, "Pages", 10, 100, 200, 150);
    auto* sheet = new TTabSheet(&form);
    sheet->SetPageControl(pages);
    sheet->SetCaption("Sheet");
    sheet->SetColor(TColor(RGB(0xC0, 0xC0, 0)));
    pages->SetActivePage(sheet);
    form.Show();

    // The frame colour is read from the system, so the bevel cases hold under any colour scheme.
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    struct Case {
        const char* what;
        TWinControl* control;
        POINT at;
        COLORREF expected;
    };
    // Each case prints one control on its own and reads one pixel in that control's coordinates.
    // (79,30) is the last column of the 80-wide panel, where its bevel is drawn. "bevel inside"
    // expects the form's colour because a frame shape draws only an outline.
    const std::vector<Case> cases = {
        {"form background", &form, {300, 200}, RGB(0x20, 0x40, 0x60)},
        {"form OnPaint", &form, {3, 3}, RGB(0xFF, 0, 0x80)},
        {"panel", panel, {40, 30}, RGB(0, 0x90, 0)},
        {"panel bevel", panel, {79, 30}, shadow},
        {"image", image, {20, 20}, RGB(0, 0, 0xC0)},
        {"bevel frame", bevel, {0, 20}, shadow},
        {"bevel inside", bevel, {20, 20}, RGB(0x20, 0x40, 0x60)},
        {"tab sheet", sheet, {sheet->ClientWidth() / 2, sheet->ClientHeight() / 2}, RGB(0xC0, 0xC0, 0)},
    };
    for (const Case& c : cases) {
        // Each control is printed separately, so a pixel can come only from that control and what
        // it paints beneath itself.
        const test::TPrintedImage printed = test::PrintControl(c.control);
        EXPECT_EQ(printed.At(c.at.x, c.at.y), c.expected) << c.what;
    }
    // WM_PAINT with a DC paints without erasing and leaves the window's own update alone.
    ::InvalidateRect(form.Handle(), nullptr, TRUE);
    // PrintInto sends WM_PAINT with a 60 x 60 DC. (3,3) holds the OnPaint square, and (30,30) must
    // stay at kUnpainted because no background erase happened.
    const test::TPrintedImage painted = test::PrintInto(form.Handle(), WM_PAINT, 0, 60, 60);
    EXPECT_EQ(painted.At(3, 3), RGB(0xFF, 0, 0x80));
    EXPECT_EQ(painted.At(30, 30), test::kUnpainted);
    RECT dirty;
    // GetUpdateRect still reports a region, so the earlier invalidation survived the paint into
    // the given DC.
    EXPECT_TRUE(::GetUpdateRect(form.Handle(), &dirty, FALSE));
    // A hidden control asked to print only when visible prints nothing.
    panel->Hide();
    // PRF_CHECKVISIBLE on a hidden panel must leave the target untouched, even though
    // PRF_ERASEBKGND is also asked for.
    const test::TPrintedImage hidden =
        test::PrintInto(panel->Handle(), WM_PRINTCLIENT, PRF_CLIENT | PRF_ERASEBKGND | PRF_CHECKVISIBLE, 80, 60);
    EXPECT_EQ(hidden.At(40, 30), test::kUnpainted);
}

// Notes which window PaintingWindow names while it paints; it may print
// another control from inside its own paint.
class TPaintProbe : public TWinControl {
public:
    using TWinControl::TWinControl;
    // When this is set, Paint prints that control from inside its own paint, nesting one paint
    // within another.
    TWinControl* PrintsInside = nullptr;
    std::vector<HWND> Seen;

protected:
    // Returning true opts the probe into having Paint called for both its own paints and prints,
    // which is what the test observes.
    bool PaintsItself() const override { return true; }
    // PaintingWindow is recorded before and after the nested print. The two entries match only if
    // the inner print restores the outer window when it ends.
    void Paint(HDC, const RECT&) override {
        Seen.push_back(PaintingWindow());
        if (PrintsInside) test::PrintInto(PrintsInside->Handle(), WM_PRINT, PRF_CLIENT, 10, 10);
        Seen.push_back(PaintingWindow());
    }
};

TEST(Painting, PaintingWindowNamesTheWindowWhosePaintOrPrintRuns) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 120);
    auto* outer = MakeControl<TPaintProbe>(&form, &form, "Outer", 10, 10, 80, 60);
    auto* inner = MakeControl<TPaintProbe>(&form, &form, "Inner", 100, 10, 40, 40);
    outer->PrintsInside = inner;
    form.Show();
    // Pumping lets the first paints after Show finish, so PaintingWindow is checked between
    // paints, when it must be null.
    test::PumpPending();
    EXPECT_EQ(PaintingWindow(), nullptr);
    outer->Seen.clear();
    inner->Seen.clear();
    // Printed into a memory DC: the window is known all the same, and a
    // print inside the paint names the inner window only while it runs.
    test::PrintInto(outer->Handle(), WM_PRINT, PRF_CLIENT | PRF_ERASEBKGND, 80, 60);
    // Both entries are the outer handle, even though a print of inner ran between them.
    EXPECT_EQ(outer->Seen, (std::vector<HWND>{outer->Handle(), outer->Handle()}));
    // Inside its own print, inner names itself at both points.
    EXPECT_EQ(inner->Seen, (std::vector<HWND>{inner->Handle(), inner->Handle()}));
    EXPECT_EQ(PaintingWindow(), nullptr);
    // A paint of its own names it too.
    outer->Seen.clear();
    ::RedrawWindow(outer->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_FALSE(outer->Seen.empty());
    EXPECT_EQ(outer->Seen.front(), outer->Handle());
    EXPECT_EQ(PaintingWindow(), nullptr);
}

// A colour change followed at once by Update and a long step of the thread
// (nothing pumped): the new colour is on the screen during the step, read
// there as the user sees it. (Before, Wine kept the paint off the display
// until the thread next looked for a message, when the thread had looked less
// than 50 ms before.)
TEST(Painting, UpdateHasThePaintOnTheScreenBeforeTheThreadGoesOn) {
    TForm form(nullptr);
    form.SetBounds(100, 100, 200, 120);
    auto* panel = MakeControl<TPanel>(&form, &form, "Panel1", 10, 10, 80, 60);
    panel->SetColor(clRed);
    form.Show();
    // The first paint must have happened, or the screen read below could see nothing drawn yet.
    ASSERT_TRUE(test::PumpUntilPainted(form.Handle()));
    POINT middle{40, 30};
    ::ClientToScreen(panel->Handle(), &middle);
    // Reads through a DC for the whole screen, so the colour is what is displayed, not what the
    // window holds off screen.
    const auto onScreen = [&] {
        WindowDC screen(nullptr);
        return ::GetPixel(screen.Get(), middle.x, middle.y);
    };
    // Red must be on the screen before the loop, so that each colour change below starts from a
    // known display.
    ASSERT_TRUE(test::PumpUntil([&] { return onScreen() == clRed; }, test::kMarkerWaitMs));
    for (const TColor colour : {clLime, clBlue, clYellow}) {
        SCOPED_TRACE(colour);
        test::PumpPending();  // the thread has just found no message
        panel->SetColor(colour);
        // Update must finish the paint and put it on the display here. The pixel is read with no
        // pump in between.
        panel->Update();
        EXPECT_EQ(onScreen(), static_cast<COLORREF>(colour));
    }
}

}  // namespace
}  // namespace ad

namespace ad {
namespace {

// ---------------------------------------------------------------------------
// Style and state flags, suspended alignment, reading order, context menus

// A control that notes its state when its window is made and the notices it gets.
class TStateProbe : public TWinControl {
public:
    using TWinControl::TWinControl;
    // Captured while WM_CREATE is handled, to show which state flags hold as the window is being
    // made.
    TControlState AtCreate = 0;
    std::vector<UINT> Notices;

protected:
    void WndProc(TMessage& m) override {
        if (m.Msg == WM_CREATE) AtCreate = ControlState();
        // Only messages from CM_BASE up to, but not including, CN_BASE are recorded. Every message
        // is still passed to the base WndProc, so the probe changes no behaviour.
        if (m.Msg >= CM_BASE && m.Msg < CN_BASE) Notices.push_back(m.Msg);
        TWinControl::WndProc(m);
    }
};

// A form whose constructor notes the state its child sees while it is built.
class TLoadingForm : public TForm {
public:
    // The child's state is read while this constructor still runs, before the form can end
    // loading.
    explicit TLoadingForm(TComponent* owner) : TForm(owner) {
        child = new TStateProbe(this);
        child->SetParent(this);
        InsideConstructor = child->ControlState();
    }
    TStateProbe* child;
    TControlState InsideConstructor = 0;
};

// A base window class that counts the frame paints reaching it.
int g_framePaints = 0;
// Counts non-client paints and leaves all handling to DefWindowProcW, so the count measures only
// how often the system sends WM_NCPAINT.
LRESULT CALLBACK CountingBaseProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCPAINT) ++g_framePaints;
    return ::DefWindowProcW(wnd, msg, wParam, lParam);
}

// A control whose window class superclasses the counting base class. The given frame style is
// added to its window style.
class TCountingControl : public TWinControl {
public:
    TCountingControl(TComponent* owner, DWORD frame) : TWinControl(owner), frame_(frame) {}

protected:
    void CreateParams(TCreateParams& p) override {
        TWinControl::CreateParams(p);
        p.WinClassName = L"TFocusTestCountingControl";
        p.BaseClassName = L"FocusTestCountingBase";
        // frame_ is 0, WS_BORDER or WS_VSCROLL in the test, which decides whether the window has
        // any area outside its client.
        p.Style |= frame_;
    }

private:
    DWORD frame_;
};

// RegisterClassW must precede the first window of the control class, because the superclass is
// built from this base class.
TEST(FramePaint, AChildWithoutAFrameAreaSkipsTheSystemsFramePaint) {
    WNDCLASSW base{};
    base.style = CS_GLOBALCLASS;  // our classes superclass only the system's and global ones
    base.lpfnWndProc = &CountingBaseProc;
    base.hInstance = ::GetModuleHandleW(nullptr);
    base.lpszClassName = L"FocusTestCountingBase";
    base.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    ::RegisterClassW(&base);
    TForm form(nullptr);
    form.SetBounds(40, 40, 320, 160);
    struct Case {
        const char* what;
        DWORD frame;
        int framePaints;
    } cases[] = {
        {"no frame", 0, 0},
        {"a border", WS_BORDER, 1},
        {"a scroll bar", WS_VSCROLL, 1},
    };
    // Each control sits 40 pixels below the previous one, so the three 30-high controls do not
    // overlap.
    int top = 10;
    for (const Case& c : cases) {
        auto* control = new TCountingControl(&form, c.frame);
        control->SetParent(&form);
        control->SetBounds(10, top, 120, 30);
        top += 40;
    }
    form.Show();
    test::PumpPending();
    // Cases are matched to controls by index. This holds only because the form's control list
    // holds exactly these three, in creation order.
    for (int i = 0; i < form.ControlCount(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        g_framePaints = 0;
        ::RedrawWindow(form.Controls(i)->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
        EXPECT_EQ(g_framePaints, c.framePaints);
    }
    form.Hide();
}

// Only a child window with nothing outside its client area has no frame area.
TEST(FramePaint, OnlyAFramelessChildHasNoFrameArea) {
    TForm form(nullptr);
    form.SetBounds(40, 40, 320, 160);
    struct Case {
        const char* what;
        DWORD style, exStyle;
        bool child, frameArea;
    } cases[] = {
        {"plain child", WS_CHILD | WS_VISIBLE, 0, true, false},
        {"bordered child", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, true, true},
        {"sunken child", WS_CHILD | WS_VISIBLE, WS_EX_CLIENTEDGE, true, true},
        {"child with a scroll bar", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, true, true},
        {"top-level popup", WS_POPUP, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Plain STATIC windows test HasFrameArea apart from the framework's controls. A child
        // takes the form as parent; the popup has none.
        HWND wnd = ::CreateWindowExW(c.exStyle, L"STATIC", L"", c.style, 10, 10, 80, 40,
                                     c.child ? form.Handle() : nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(wnd, nullptr);
        EXPECT_EQ(HasFrameArea(wnd), c.frameArea);
        ::DestroyWindow(wnd);
    }
}

TEST(ControlState, CreatingLoadingAndPaintCopyAreSeenWhereTheyHold) {
    // The factory finishes loading before it returns, while InsideConstructor keeps the state seen
    // during construction.
    std::unique_ptr<TLoadingForm> form(CreateForm<TLoadingForm>(nullptr));
    EXPECT_TRUE(form->InsideConstructor & csLoading);
    EXPECT_FALSE(form->ControlState() & csLoading);  // created
    // Handle creates the window, so AtCreate reports exactly csCreating, and the state is clear
    // again afterwards.
    form->Handle();
    EXPECT_EQ(form->child->AtCreate, TControlState(csCreating));
    EXPECT_EQ(form->child->ControlState(), 0u);

    // csLoading is ignored on a child, so only csPaintCopy is set; clearing csPaintCopy then
    // brings the state back to 0.
    form->child->SetControlState(csPaintCopy | csLoading, true);  // loading follows the form only
    EXPECT_EQ(form->child->ControlState(), TControlState(csPaintCopy));
    form->child->SetControlState(csPaintCopy, false);
    EXPECT_EQ(form->child->ControlState(), 0u);

    // A form built without the factory stops loading once it is shown.
    TLoadingForm plain(nullptr);
    EXPECT_TRUE(plain.ControlState() & csLoading);
    // Without the factory, loading lasts until Show, which ends it for the child too.
    plain.Show();
    EXPECT_FALSE(plain.child->ControlState() & csLoading);
    // Containers say so; a plain control holds nothing.
    EXPECT_TRUE(plain.ControlStyle & csAcceptsControls);
    // A panel both holds controls and is opaque. An edit has no style flags at all.
    EXPECT_EQ(TPanel(nullptr).ControlStyle, TControlStyle(csAcceptsControls | csOpaque));
    EXPECT_TRUE(TGroupBox(nullptr).ControlStyle & csAcceptsControls);
    EXPECT_TRUE(TTabSheet(nullptr).ControlStyle & csAcceptsControls);
    EXPECT_EQ(TEdit(nullptr).ControlStyle, 0u);
}

TEST(ControlState, AlignmentWaitsForTheLastEnableAlign) {
    TForm form(nullptr);
    form.SetClientSize(200, 100);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetAlign(TAlign::alClient);
    form.Handle();
    ASSERT_EQ(panel->Width(), 200);

    // Disabling is counted. Two calls need two EnableAlign calls before the panel follows the 300
    // x 150 client area.
    form.DisableAlign();
    form.DisableAlign();
    form.SetClientSize(300, 150);
    EXPECT_EQ(panel->Width(), 200);
    form.EnableAlign();
    EXPECT_EQ(panel->Width(), 200);  // still one DisableAlign open
    EXPECT_TRUE(form.AlignDisabled());
    form.EnableAlign();
    EXPECT_FALSE(form.AlignDisabled());
    EXPECT_EQ(panel->Width(), 300);
    EXPECT_EQ(panel->Height(), 150);
    // A third EnableAlign finds no open DisableAlign and leaves the state as it was.
    form.EnableAlign();  // an unmatched call changes nothing
    EXPECT_FALSE(form.AlignDisabled());
}

TEST(ControlState, BiDiModeSetsTheWindowStylesAndIsAnnounced) {
    TForm form(nullptr);
    auto* probe = new TStateProbe(&form);
    probe->SetParent(&form);
    form.Handle();
    // Only the two reading-order bits are compared, so other extended styles do not disturb the
    // check.
    auto exStyle = [&] { return ::GetWindowLongPtrW(probe->Handle(), GWL_EXSTYLE) & (WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR); };
    struct Case {
        const char* name;
        TBiDiMode mode;
        LONG_PTR styles;
        bool alignRight;
    };
    for (const Case& c : {Case{"right to left", TBiDiMode::bdRightToLeft, WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR, true},
                          Case{"no align", TBiDiMode::bdRightToLeftNoAlign, WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR, false},
                          Case{"reading only", TBiDiMode::bdRightToLeftReadingOnly, WS_EX_RTLREADING, false},
                          Case{"left to right", TBiDiMode::bdLeftToRight, 0, false}}) {
        probe->Notices.clear();
        probe->SetBiDiMode(c.mode);
        EXPECT_EQ(exStyle(), c.styles) << c.name;
        EXPECT_EQ(probe->UseRightToLeftAlignment(), c.alignRight) << c.name;
        // Each change of mode must send exactly one CM_BIDIMODECHANGED.
        EXPECT_EQ(std::count(probe->Notices.begin(), probe->Notices.end(), CM_BIDIMODECHANGED), 1) << c.name;
    }
    probe->Notices.clear();
    // The mode is already left-to-right from the last case, so setting it again changes nothing.
    probe->SetBiDiMode(TBiDiMode::bdLeftToRight);  // unchanged: no notice
    EXPECT_TRUE(probe->Notices.empty());

    // A window made later takes the mode from the start.
    auto* late = new TStateProbe(&form);
    // The mode is set before the control has a parent or window. The extended style must come from
    // the window's creation.
    late->SetBiDiMode(TBiDiMode::bdRightToLeft);
    late->SetParent(&form);
    EXPECT_TRUE(::GetWindowLongPtrW(late->Handle(), GWL_EXSTYLE) & WS_EX_RTLREADING);
}

TEST(ControlState, ChildrenFollowTheirParentsReadingOrderUntilTheyHaveTheirOwn) {
    TForm form(nullptr);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    auto* inner = new TStateProbe(&form);
    inner->SetParent(panel);
    auto* own = new TStateProbe(&form);
    own->SetParent(panel);
    // Setting a mode explicitly ends following the parent, as ParentBiDiMode shows below.
    own->SetBiDiMode(TBiDiMode::bdLeftToRight);  // its own from now on
    form.Handle();
    EXPECT_TRUE(inner->ParentBiDiMode());
    EXPECT_FALSE(own->ParentBiDiMode());

    inner->Notices.clear();
    // The form's change reaches inner through the panel. own keeps left-to-right.
    form.SetBiDiMode(TBiDiMode::bdRightToLeft);
    EXPECT_EQ(panel->BiDiMode(), TBiDiMode::bdRightToLeft);
    EXPECT_EQ(inner->BiDiMode(), TBiDiMode::bdRightToLeft);
    EXPECT_TRUE(::GetWindowLongPtrW(inner->Handle(), GWL_EXSTYLE) & WS_EX_RTLREADING);
    EXPECT_EQ(std::count(inner->Notices.begin(), inner->Notices.end(), CM_BIDIMODECHANGED), 1);
    EXPECT_EQ(own->BiDiMode(), TBiDiMode::bdLeftToRight);
    EXPECT_FALSE(::GetWindowLongPtrW(own->Handle(), GWL_EXSTYLE) & WS_EX_RTLREADING);

    // Following the parent again takes its order at once; a control moved
    // to a left-to-right parent goes back with it.
    own->SetParentBiDiMode(true);
    EXPECT_TRUE(::GetWindowLongPtrW(own->Handle(), GWL_EXSTYLE) & WS_EX_RTLREADING);
    TForm other(nullptr);
    other.Handle();
    // other is left-to-right, so inner, which still follows its parent, drops the right-to-left
    // style.
    inner->SetParent(&other);
    EXPECT_EQ(inner->BiDiMode(), TBiDiMode::bdLeftToRight);
    EXPECT_FALSE(::GetWindowLongPtrW(inner->Handle(), GWL_EXSTYLE) & WS_EX_RTLREADING);
    // Detaching inner means other, declared later and destroyed first, no longer holds a control
    // that form owns.
    inner->SetParent(nullptr);
}

// Runs on a thread timer armed in OnPopup: it stops the timer and closes the open menu, so the
// SendMessageW that showed it can return.
void CALLBACK EndMenuSoon(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    ::EndMenu();
}

TEST(ControlState, AContextMenuShowsTheControlsOwnMenuOrItsParents) {
    TForm form(nullptr);
    form.SetBounds(50, 50, 300, 200);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(0, 0, 150, 100);
    auto* bare = new TPanel(&form);
    bare->SetParent(panel);
    bare->SetBounds(10, 10, 50, 50);
    auto* menu = new TPopupMenu(&form);
    menu->Items().Add("One");
    int shown = 0;
    // Counts each popup and arms a 30 ms timer that closes the menu again.
    menu->OnPopup = [&](TObject*) {
        ++shown;
        ::SetTimer(nullptr, 0, 30, &EndMenuSoon);
    };
    form.Show();
    EXPECT_EQ(panel->PopupMenu(), nullptr);
    // A point inside the bare panel (on a caption the form would show its system menu).
    POINT at{20, 20};
    ::ClientToScreen(bare->Handle(), &at);
    // The point is packed in screen coordinates, as WM_CONTEXTMENU carries it.
    const LPARAM where = MAKELPARAM(at.x, at.y);

    // Without any menu the message goes on and nothing shows.
    ::SendMessageW(bare->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(bare->Handle()), where);
    // Neither bare nor panel has a menu yet, so nothing is shown.
    EXPECT_EQ(shown, 0);

    panel->SetPopupMenu(menu);
    ::SendMessageW(bare->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(bare->Handle()), where);
    EXPECT_EQ(shown, 1);
    // bare has no menu of its own, so the panel's menu is shown, and PopupComponent names the
    // panel rather than bare.
    EXPECT_EQ(menu->PopupComponent, panel);

    // With AutoPopup off, the menu is not shown and the count stays at 1.
    menu->AutoPopup = false;
    ::SendMessageW(bare->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(bare->Handle()), where);
    EXPECT_EQ(shown, 1);
    menu->AutoPopup = true;
    ::SendMessageW(panel->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(panel->Handle()), -1);  // the menu key
    EXPECT_EQ(shown, 2);

    // After the menu is deleted, the panel's PopupMenu reads null.
    delete menu;  // the control forgets a freed menu
    EXPECT_EQ(panel->PopupMenu(), nullptr);
}

}  // namespace
}  // namespace ad

namespace ad {
namespace {

// ---------------------------------------------------------------------------
// Windows made when they are needed: a hidden control has none until it is
// shown or its handle is asked for, then takes its place among its siblings
// with the state set meanwhile.

// The child windows of parent, top of the Z order first.
std::vector<HWND> ChildWindows(HWND parent) {
    std::vector<HWND> windows;
    // Walks the children from GW_CHILD along GW_HWNDNEXT, which gives the top of the Z order
    // first.
    for (HWND w = ::GetWindow(parent, GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT)) windows.push_back(w);
    return windows;
}

// The windows of parent's controls that have one, in the order of its control list.
std::vector<HWND> ControlWindows(TWinControl& parent) {
    // Controls without a window are skipped. Comparing this list with ChildWindows checks that the
    // Z order matches the control list.
    std::vector<HWND> windows;
    for (int i = 0; i < parent.ControlCount(); ++i)
        if (parent.Controls(i)->HandleAllocated()) windows.push_back(parent.Controls(i)->Handle());
    return windows;
}

// Reads at most 255 characters, which is enough for the short texts in these tests.
std::string WindowText(HWND wnd) {
    wchar_t text[256] = {};
    ::GetWindowTextW(wnd, text, 256);
    return Narrow(text);
}

RECT RectInParent(HWND wnd) {
    RECT r;
    ::GetWindowRect(wnd, &r);
    ::MapWindowPoints(nullptr, ::GetParent(wnd), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

int FontHeight(HWND wnd) {
    LOGFONTW lf{};
    auto font = reinterpret_cast<HFONT>(::SendMessageW(wnd, WM_GETFONT, 0, 0));
    // Returns 0 when the window has no font or GetObjectW fails.
    return font && ::GetObjectW(font, sizeof lf, &lf) ? lf.lfHeight : 0;
}

// One kind of control for the on-demand test. The control is made, hidden, changed while it has no
// window, then shown or has its handle asked for, and finally checked through the window.
struct LateKind {
    const char* name;
    std::function<TWinControl*(TForm& form)> make;  // placed on form, still visible
    std::function<void(TWinControl& c)> set;        // state set while it has no window
    std::function<void(TWinControl& c)> check;      // that state, read from the window
    bool first = false;  // first in the form's list (else between two buttons)
    bool ask = false;    // its handle is asked for instead of showing it
};

template <class T>
T* Make(TForm& form) {
    // Every late control has the name "late" and starts at 0,0 as 80 x 24; the test moves it
    // later.
    return MakeControl<T>(&form, &form, "late", 0, 0, 80, 24);
}

const LateKind kLateKinds[] = {
    {"edit", [](TForm& f) { return Make<TEdit>(f); },
     [](TWinControl& c) {
         auto& e = static_cast<TEdit&>(c);
         e.SetText("typed while hidden");
         e.SetReadOnly(true);
         e.SetMaxLength(40);
         e.SetParentFont(false);
         e.Font().SetSize(14);
     },
     [](TWinControl& c) {
         EXPECT_EQ(WindowText(c.Handle()), "typed while hidden");
         EXPECT_TRUE(::GetWindowLongPtrW(c.Handle(), GWL_STYLE) & ES_READONLY);
         EXPECT_EQ(::SendMessageW(c.Handle(), EM_GETLIMITTEXT, 0, 0), 40);
         // The window's font must have the height the framework computed for size 14.
         EXPECT_EQ(FontHeight(c.Handle()), c.Font().Height());
     }},
    {"button, disabled", [](TForm& f) { return Make<TButton>(f); },
     [](TWinControl& c) {
         c.SetCaption("Later");
         c.SetEnabled(false);
     },
     [](TWinControl& c) {
         EXPECT_EQ(WindowText(c.Handle()), "Later");
         EXPECT_FALSE(::IsWindowEnabled(c.Handle()));
     }},
    {"check box", [](TForm& f) { return Make<TCheckBox>(f); },
     [](TWinControl& c) { static_cast<TCheckBox&>(c).SetChecked(true); },
     [](TWinControl& c) { EXPECT_EQ(::SendMessageW(c.Handle(), BM_GETCHECK, 0, 0), BST_CHECKED); }, true},
    {"list box", [](TForm& f) { return Make<TListBox>(f); },
     [](TWinControl& c) {
         auto& l = static_cast<TListBox&>(c);
         l.Items().Add("a");
         l.Items().Add("b");
         l.Items().Add("c");
         l.SetItemIndex(1);
     },
     [](TWinControl& c) {
         EXPECT_EQ(::SendMessageW(c.Handle(), LB_GETCOUNT, 0, 0), 3);
         EXPECT_EQ(::SendMessageW(c.Handle(), LB_GETCURSEL, 0, 0), 1);
     }},
    {"combo box", [](TForm& f) { return Make<TComboBox>(f); },
     [](TWinControl& c) {
         auto& b = static_cast<TComboBox&>(c);
         // A drop-down list shows the selected item as its window text, so index 1 reads "two".
         b.Style = TComboBoxStyle::csDropDownList;
         b.Items().Add("one");
         b.Items().Add("two");
         b.SetItemIndex(1);
     },
     [](TWinControl& c) {
         EXPECT_EQ(::SendMessageW(c.Handle(), CB_GETCOUNT, 0, 0), 2);
         EXPECT_EQ(::SendMessageW(c.Handle(), CB_GETCURSEL, 0, 0), 1);
         EXPECT_EQ(WindowText(c.Handle()), "two");
     }, false, true},
    {"status bar", [](TForm& f) {
         auto* bar = Make<TStatusBar>(f);
         // With no alignment, the later SetBounds holds as given, and the check at 20,30 applies.
         bar->SetAlign(TAlign::alNone);
         return bar;
     },
     [](TWinControl& c) {
         auto& bar = static_cast<TStatusBar&>(c);
         bar.AddPanel(30);
         bar.AddPanel(30);
         bar.SetPanelText(1, "second");
     },
     [](TWinControl& c) {
         EXPECT_EQ(::SendMessageW(c.Handle(), SB_GETPARTS, 0, 0), 2);
         wchar_t text[32] = {};
         ::SendMessageW(c.Handle(), SB_GETTEXTW, 1, reinterpret_cast<LPARAM>(text));
         EXPECT_EQ(Narrow(text), "second");
     }},
    {"up-down with its edit", [](TForm& f) {
         // The buddy edit is made first and named, so the check can find it through the owner.
         auto* edit = MakeControl<TEdit>(&f, &f, "buddy", 0, 0, 40, 21);
         auto* upDown = Make<TUpDown>(f);
         upDown->SetAssociate(edit);
         return upDown;
     },
     [](TWinControl& c) {
         auto& u = static_cast<TUpDown&>(c);
         u.SetMax(10);
         u.SetPosition(7);
     },
     [](TWinControl& c) {
         auto* buddy = static_cast<TWinControl*>(c.Owner()->FindComponent("buddy"));
         EXPECT_EQ(::SendMessageW(c.Handle(), UDM_GETPOS32, 0, 0), 7);
         EXPECT_EQ(reinterpret_cast<HWND>(::SendMessageW(c.Handle(), UDM_GETBUDDY, 0, 0)), buddy->Handle());
         // The up-down writes its position into the buddy, so 7 shows there as text.
         EXPECT_EQ(WindowText(buddy->Handle()), "7");
     }},
    {"list view", [](TForm& f) { return Make<TListView>(f); },
     [](TWinControl& c) {
         auto& v = static_cast<TListView&>(c);
         v.SetViewStyle(TViewStyle::vsReport);
         v.AddColumn("Name", 60);
         v.AddColumn("Size", 40);
         // Five items in report view with index 3 selected; LVM_GETNEXTITEM from -1 finds the
         // first selected item.
         v.SetItemCount(5);
         v.SetSelectedIndex(3);
     },
     [](TWinControl& c) {
         EXPECT_EQ(::GetWindowLongPtrW(c.Handle(), GWL_STYLE) & LVS_TYPEMASK, LVS_REPORT);
         HWND header = reinterpret_cast<HWND>(::SendMessageW(c.Handle(), LVM_GETHEADER, 0, 0));
         EXPECT_EQ(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 2);
         EXPECT_EQ(::SendMessageW(c.Handle(), LVM_GETITEMCOUNT, 0, 0), 5);
         EXPECT_EQ(::SendMessageW(c.Handle(), LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), 3);
     }},
    {"progress bar", [](TForm& f) { return Make<TProgressBar>(f); },
     [](TWinControl& c) { static_cast<TProgressBar&>(c).SetPosition(30); },
     [](TWinControl& c) { EXPECT_EQ(::SendMessageW(c.Handle(), PBM_GETPOS, 0, 0), 30); }},
    {"scroll bar", [](TForm& f) { return Make<TScrollBar>(f); },
     [](TWinControl& c) { static_cast<TScrollBar&>(c).SetPosition(25); },
     [](TWinControl& c) { EXPECT_EQ(::GetScrollPos(c.Handle(), SB_CTL), 25); }, true},
    {"panel holding an edit", [](TForm& f) {
         // The inner edit is parented to the panel but owned by the form, so it must get its
         // window when the panel gets one.
         auto* panel = Make<TPanel>(f);
         MakeControl<TEdit>(&f, panel, "inner", 4, 4, 60, 21);
         return panel;
     },
     [](TWinControl& c) {
         c.SetCaption("Panel");
         c.Controls(0)->SetText("inside");
     },
     [](TWinControl& c) {
         EXPECT_EQ(WindowText(c.Handle()), "Panel");
         // ASSERT stops this check here if the child has no window, since the lines below use that
         // handle.
         ASSERT_TRUE(c.Controls(0)->HandleAllocated());
         EXPECT_EQ(::GetParent(c.Controls(0)->Handle()), c.Handle());
         EXPECT_EQ(WindowText(c.Controls(0)->Handle()), "inside");
     }},
};

using test::ImportedFunctionSwap;

// Every window whose class procedure is asked for while the swap is in force, in order.
std::vector<HWND> g_classProcAsked;

// The system's own function, called directly (a call through the import
// table would come back here).
ULONG_PTR WINAPI CountingGetClassLongPtrW(HWND wnd, int index) {
    using Function = ULONG_PTR(WINAPI*)(HWND, int);
    // The function is looked up once through GetProcAddress, so the call goes past the swapped
    // import entry and does not recurse.
    static const auto system = reinterpret_cast<Function>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetClassLongPtrW")));
    // Only GCLP_WNDPROC queries are recorded; other indexes pass through unrecorded.
    if (index == GCLP_WNDPROC) g_classProcAsked.push_back(wnd);
    return system(wnd, index);
}

DWORD ProcessOf(HWND wnd) {
    // Stays 0 if the window is gone, which never equals the current process id.
    DWORD process = 0;
    ::GetWindowThreadProcessId(wnd, &process);
    return process;
}

// Another process's window is no control of ours, and is not asked for its
// class's window procedure (Wine answers nothing for another process's
// window, with a warning each time; on Windows the answer is an address in
// that process). Our own controls are found, and a plain window of ours is
// none.
TEST(ControlOfAWindow, OnlyWindowsOfThisProcessAreAskedForTheirClassProcedure) {
    TForm form(nullptr);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    form.Handle();
    const HWND plain = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    std::vector<HWND> foreign;
    // Each candidate may be null or belong to this process; only windows of another process are
    // kept.
    for (HWND w : {::GetDesktopWindow(), ::FindWindowW(L"Shell_TrayWnd", nullptr), ::GetShellWindow()})
        if (w && ProcessOf(w) != ::GetCurrentProcessId()) foreign.push_back(w);
    ASSERT_FALSE(foreign.empty()) << "no window of another process to ask about";

    g_classProcAsked.clear();
    {
        // Swapped() must be true, or the empty counts below would prove nothing.
        ImportedFunctionSwap swap("user32.dll", "GetClassLongPtrW", reinterpret_cast<void*>(&CountingGetClassLongPtrW));
        ASSERT_TRUE(swap.Swapped());
        for (HWND w : foreign) EXPECT_EQ(TWinControl::FromHandle(w), nullptr);
        EXPECT_EQ(TWinControl::FromHandle(reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0xFFF0))), nullptr);  // no window
        // The form and its edit are found as controls, which requires asking for their class
        // procedures.
        EXPECT_EQ(TWinControl::FromHandle(form.Handle()), &form);
        EXPECT_EQ(TWinControl::FromHandle(edit->Handle()), edit);
        EXPECT_EQ(TWinControl::FromHandle(plain), nullptr);
    }
    // No foreign window may appear among the windows asked about, even though FromHandle was
    // called on each.
    for (HWND w : foreign) EXPECT_EQ(std::count(g_classProcAsked.begin(), g_classProcAsked.end(), w), 0) << w;
    EXPECT_FALSE(g_classProcAsked.empty()) << "our own windows are asked";
    ::DestroyWindow(plain);
}

TEST(WindowsOnDemand, AHiddenControlGetsItsWindowInItsPlaceWithTheStateSetMeanwhile) {
    // Each kind gets a fresh form, so the state from one entry cannot leak into the next.
    for (const LateKind& kind : kLateKinds) {
        SCOPED_TRACE(kind.name);
        TForm form(nullptr);
        form.SetClientSize(300, 200);
        // A kind marked first has no button before it, so it heads the form's control list.
        TWinControl* before = kind.first ? nullptr : MakeControl<TButton>(&form, &form, "before", 0, 170, 60, 24, "B");
        TWinControl* late = kind.make(form);
        late->Hide();
        TWinControl* after = MakeControl<TButton>(&form, &form, "after", 70, 170, 60, 24, "A");
        form.Show();
        ASSERT_TRUE(after->HandleAllocated());
        // Hiding before Show keeps the window from being made; its own children have none either.
        EXPECT_FALSE(late->HandleAllocated());
        for (int i = 0; i < late->ControlCount(); ++i) EXPECT_FALSE(late->Controls(i)->HandleAllocated());
        EXPECT_EQ(ChildWindows(form.Handle()), ControlWindows(form));

        late->SetBounds(20, 30, 150, 100);
        // State set while there is no window must be kept by the control and applied when the
        // window is made.
        kind.set(*late);
        EXPECT_FALSE(late->HandleAllocated());
        if (kind.ask) late->Handle();
        else late->Show();
        ASSERT_TRUE(late->HandleAllocated());
        // A handle that is only asked for gives a hidden window; Show gives a visible one.
        EXPECT_EQ(::IsWindowVisible(late->Handle()) != FALSE, !kind.ask);
        // The new window must be inserted where the control stands in the list, not at the top of
        // the Z order.
        EXPECT_EQ(ChildWindows(form.Handle()), ControlWindows(form));
        const RECT r = RectInParent(late->Handle());
        EXPECT_EQ(r.left, 20);
        EXPECT_EQ(r.top, 30);
        kind.check(*late);
        // The tab order follows the Z order.
        if (!kind.ask && before && ::IsWindowEnabled(late->Handle()) &&
            (::GetWindowLongPtrW(late->Handle(), GWL_STYLE) & WS_TABSTOP)) {
            EXPECT_EQ(::GetNextDlgTabItem(form.Handle(), before->Handle(), FALSE), late->Handle());
        }
    }
}

// Only the active sheet and its children get windows; the other sheets wait until they are shown.
TEST(WindowsOnDemand, OnlyThePageShownHasWindows) {
    TForm form(nullptr);
    form.SetClientSize(300, 200);
    auto* pages = MakeControl<TPageControl>(&form, &form, "pages", 0, 0, 300, 200);
    TTabSheet* sheet[3];
    TEdit* edit[3];
    for (int i = 0; i < 3; ++i) {
        sheet[i] = new TTabSheet(&form);
        sheet[i]->SetPageControl(pages);
        sheet[i]->SetCaption(Format("Page %d", i));
        edit[i] = MakeControl<TEdit>(&form, sheet[i], Format("edit%d", i), 8, 8, 100, 21);
    }
    form.Show();
    // All three tabs exist in the tab control even though only one sheet has a window.
    EXPECT_EQ(::SendMessageW(pages->Handle(), TCM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_TRUE(edit[0]->HandleAllocated());
    for (int i = 1; i < 3; ++i) {
        EXPECT_FALSE(sheet[i]->HandleAllocated()) << i;
        EXPECT_FALSE(edit[i]->HandleAllocated()) << i;
    }
    // The text is set while the edit has no window and must appear once its page is shown.
    edit[2]->SetText("set before its page showed");
    pages->SetActivePage(sheet[2]);
    ASSERT_TRUE(edit[2]->HandleAllocated());
    EXPECT_TRUE(::IsWindowVisible(edit[2]->Handle()));
    EXPECT_FALSE(::IsWindowVisible(sheet[0]->Handle()));
    EXPECT_EQ(WindowText(edit[2]->Handle()), "set before its page showed");
    // The sheets that have windows must be in the page control's list order, with sheet 1 still
    // windowless.
    EXPECT_EQ(ChildWindows(pages->Handle()), ControlWindows(*pages));
    EXPECT_FALSE(sheet[1]->HandleAllocated());
}

}  // namespace
}  // namespace ad
