// Graphic controls: no window; painted by the parent on each of its paint
// paths, over its background and under its windowed children; their
// rectangle invalidated on every change; the mouse, the cursor, the context
// menu and the hint handed to them by the parent; a replaced WindowProc
// sees all of it.
#include "framework/GraphicControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ComCtrls.h"
#include "framework/ExtCtrls.h"
#include "framework/Forms.h"
#include "framework/Menus.h"
#include "framework/StdCtrls.h"
#include "framework/WindowSubclass.h"
#include "framework/testkit/PrintTestKit.h"
#include "testsupport/GuiTest.h"

namespace ad {
namespace {

constexpr COLORREF kPanel = RGB(0x20, 0x60, 0x20);
constexpr COLORREF kBlock = RGB(0xC0, 0x30, 0x30);
constexpr COLORREF kTop = RGB(0x30, 0x30, 0xC0);
constexpr COLORREF kEdit = RGB(0xFF, 0xFF, 0xFF);

// A graphic control that fills itself with one colour and records what it got.
class TBlock : public TGraphicControl {
public:
    TBlock(TComponent* owner, COLORREF colour) : TGraphicControl(owner), colour_(colour) {}
    std::vector<std::string> Log;
    std::vector<POINT> Points;
    int Paints = 0;
    int CursorAsked = 0;

    void WndProc(TMessage& m) override {
        switch (m.Msg) {
            case CM_MOUSEENTER: Log.push_back("enter"); break;
            case CM_MOUSELEAVE: Log.push_back("leave"); break;
            case WM_SETCURSOR:
                ++CursorAsked;
                m.Result = TRUE;
                return;
            default: break;
        }
        TGraphicControl::WndProc(m);
    }

protected:
    void Paint(HDC dc, const RECT& clip) override {
        (void)clip;
        ++Paints;
        OwnedBrush brush(::CreateSolidBrush(colour_));
        const RECT all = ClientRect();
        ::FillRect(dc, &all, brush.Get());
    }

private:
    COLORREF colour_;
};

struct GraphicFixture {
    GraphicFixture() {
        form.SetBounds(40, 40, 320, 240);
        panel = MakeControl<TPanel>(&form, &form, "Panel1", 10, 10, 200, 150);
        panel->SetBevelOuter(TBevelCut::bvNone);
        panel->SetColor(TColor(kPanel));
        block = new TBlock(&form, kBlock);
        block->SetParent(panel);
        block->SetBounds(20, 20, 60, 40);
        top = new TBlock(&form, kTop);
        top->SetParent(panel);
        top->SetBounds(60, 40, 60, 40);  // over the block's bottom right
        edit = MakeControl<TEdit>(&form, panel, "Edit1", 100, 50, 80, 30);
        form.Show();
        test::PumpPending();
    }
    HWND Parent() const { return panel->Handle(); }
    LRESULT Mouse(UINT msg, WPARAM keys, int x, int y) const {
        return ::SendMessageW(Parent(), msg, keys, MAKELPARAM(x, y));
    }
    // Validates the panel and returns the region a change then invalidates.
    template <class F>
    RECT UpdateAfter(F change) const {
        ::ValidateRect(Parent(), nullptr);
        change();
        RECT r{};
        ::GetUpdateRect(Parent(), &r, FALSE);
        return r;
    }
    TForm form{nullptr};
    TPanel* panel;
    TBlock* block;
    TBlock* top;
    TEdit* edit;
};

bool SameRect(const RECT& a, const RECT& b) { return ::EqualRect(&a, &b) != FALSE; }

TEST(GraphicControl, MakesNoWindowAndShowsWithItsParent) {
    GraphicFixture f;
    EXPECT_FALSE(f.block->HandleAllocated());
    EXPECT_EQ(f.block->Handle(), nullptr);
    HWND child = ::GetWindow(f.Parent(), GW_CHILD);
    int windows = 0;
    for (; child; child = ::GetWindow(child, GW_HWNDNEXT)) ++windows;
    EXPECT_EQ(windows, 1);  // the edit only
    EXPECT_TRUE(f.block->Showing());
    f.panel->Hide();
    EXPECT_FALSE(f.block->Showing());
    f.panel->Show();
    f.block->Hide();
    EXPECT_FALSE(f.block->Showing());
}

TEST(GraphicControl, TheParentPaintsItsGraphicChildrenInOrderOnEveryPaintPath) {
    GraphicFixture f;
    // Where each lies: the block alone, the top block over it, the edit over
    // both, and the panel around them.
    struct Spot {
        const char* what;
        POINT at;
        COLORREF expected;
    };
    const std::vector<Spot> spots = {
        {"panel", {5, 5}, kPanel},
        {"block", {25, 25}, kBlock},
        {"top over block", {70, 50}, kTop},
        {"edit over the top block", {110, 60}, kEdit},
    };
    struct Path {
        const char* name;
        std::function<test::TPrintedImage()> image;
        bool erases, children;  // the path paints the background, the child windows
    };
    const std::vector<Path> paths = {
        {"on screen", [&] {
             ::RedrawWindow(f.Parent(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
             return test::ClientPixels(f.Parent());
         }, true, true},
        {"WM_PRINTCLIENT",
         [&] { return test::PrintInto(f.Parent(), WM_PRINTCLIENT, PRF_CLIENT | PRF_ERASEBKGND, 200, 150); }, true,
         false},
        {"WM_PRINT", [&] { return test::PrintInto(f.Parent(), WM_PRINT, PRF_CLIENT | PRF_ERASEBKGND, 200, 150); }, true,
         false},
        {"WM_PAINT with a DC", [&] { return test::PrintInto(f.Parent(), WM_PAINT, 0, 200, 150); }, false, false},
    };
    for (const Path& p : paths) {
        const test::TPrintedImage image = p.image();
        for (const Spot& s : spots) {
            if ((s.expected == kPanel && !p.erases) || (s.expected == kEdit && !p.children)) continue;
            EXPECT_EQ(image.At(s.at.x, s.at.y), s.expected) << p.name << ": " << s.what;
        }
    }
}

// A panel that counts the paints its own handler has finished.
class TCountingPanel : public TPanel {
public:
    using TPanel::TPanel;
    int PaintsDone = 0;
    void WndProc(TMessage& m) override {
        TPanel::WndProc(m);
        if (m.Msg == WM_PAINT) ++PaintsDone;
    }
};

// A block that notes how many of its parent's paints had finished when it painted.
class TWitnessBlock : public TBlock {
public:
    TWitnessBlock(TComponent* owner, TCountingPanel* panel) : TBlock(owner, kBlock), panel_(panel) {}
    std::vector<int> ParentPaintsDoneAtPaint;

protected:
    void Paint(HDC dc, const RECT& clip) override {
        ParentPaintsDoneAtPaint.push_back(panel_->PaintsDone);
        TBlock::Paint(dc, clip);
    }

private:
    TCountingPanel* panel_;
};

TEST(GraphicControl, AParentThatPaintsItselfPaintsItsChildrenWithinItsOwnPaintOnce) {
    TForm form(nullptr);
    form.SetBounds(40, 40, 320, 240);
    auto* panel = new TCountingPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(10, 10, 200, 150);
    panel->SetBevelOuter(TBevelCut::bvNone);
    panel->SetColor(TColor(kPanel));
    auto* block = new TWitnessBlock(&form, panel);
    block->SetParent(panel);
    block->SetBounds(20, 20, 60, 40);
    form.Show();
    test::PumpPending();
    block->ParentPaintsDoneAtPaint.clear();
    const int before = panel->PaintsDone;
    ::RedrawWindow(panel->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    ASSERT_EQ(panel->PaintsDone, before + 1);
    // Painted once, while the panel's paint had not ended yet.
    EXPECT_EQ(block->ParentPaintsDoneAtPaint, std::vector<int>{before});
    EXPECT_EQ(test::ClientPixels(panel->Handle()).At(30, 30), kBlock);
}

TEST(GraphicControl, ALayerThatPaintsTheParentItselfStillHasTheChildrenOverIt) {
    GraphicFixture f;
    constexpr COLORREF kLayer = RGB(0x80, 0x80, 0x10);
    // A skinning layer: paints the panel's whole client itself, through
    // BeginPaint, and for a print into the DC given.
    TWindowSubclass layer(f.Parent(), [&](TMessage& m) {
        if (m.Msg != WM_PAINT && m.Msg != WM_PRINTCLIENT && m.Msg != WM_ERASEBKGND) return false;
        OwnedBrush brush(::CreateSolidBrush(kLayer));
        RECT all{0, 0, 200, 150};
        if (m.Msg == WM_PAINT && !m.WParam) {
            PaintDC dc(f.Parent());
            ::FillRect(dc.Get(), &all, brush.Get());
        } else if (m.Msg != WM_ERASEBKGND) {
            ::FillRect(reinterpret_cast<HDC>(m.WParam), &all, brush.Get());
        }
        m.Result = 1;
        return true;
    });
    ::RedrawWindow(f.Parent(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    const test::TPrintedImage shown = test::ClientPixels(f.Parent());
    EXPECT_EQ(shown.At(5, 5), kLayer);
    EXPECT_EQ(shown.At(25, 25), kBlock);
    EXPECT_EQ(shown.At(70, 50), kTop);
    const test::TPrintedImage printed = test::PrintInto(f.Parent(), WM_PRINTCLIENT, PRF_CLIENT, 200, 150);
    EXPECT_EQ(printed.At(5, 5), kLayer);
    EXPECT_EQ(printed.At(25, 25), kBlock);
    // Painted once per paint, however many procedures the message passed.
    const int before = f.block->Paints;
    test::PrintInto(f.Parent(), WM_PRINTCLIENT, PRF_CLIENT, 200, 150);
    EXPECT_EQ(f.block->Paints, before + 1);
}

TEST(GraphicControl, EachChangeInvalidatesItsRectangleOnTheParent) {
    GraphicFixture f;
    auto* label = new TLabel(&f.form);
    label->SetParent(f.panel);
    label->SetAutoSize(false);
    label->SetBounds(100, 110, 60, 16);
    auto* later = new TImage(&f.form);
    later->SetBounds(150, 10, 20, 20);
    auto* image = new TImage(&f.form);
    image->SetParent(f.panel);
    image->SetBounds(10, 100, 30, 20);
    const RECT imageAt = image->BoundsRect();
    struct Case {
        const char* what;
        std::function<void()> change;
        RECT expected;
    };
    const std::vector<Case> cases = {
        {"Invalidate", [&] { f.block->Invalidate(); }, RECT{20, 20, 80, 60}},
        {"a move: old and new", [&] { f.block->SetBounds(30, 20, 60, 40); }, RECT{20, 20, 90, 60}},
        {"hidden", [&] { f.block->Hide(); }, RECT{30, 20, 90, 60}},
        {"shown", [&] { f.block->Show(); }, RECT{30, 20, 90, 60}},
        {"a picture", [&] { image->Picture().SetBitmap(OwnedBitmap(::CreateBitmap(4, 4, 1, 32, nullptr))); }, imageAt},
        {"a colour", [&] { image->SetColor(TColor(RGB(1, 2, 3))); }, imageAt},
        {"disabled", [&] { image->SetEnabled(false); }, imageAt},
        {"a font", [&] { image->Font().SetColor(TColor(RGB(9, 9, 9))); }, imageAt},
        {"text", [&] { image->SetText("text"); }, imageAt},
        {"put on the panel", [&] { later->SetParent(f.panel); }, RECT{150, 10, 170, 30}},
        {"a label's text", [&] { label->SetCaption("New text"); }, RECT{100, 110, 160, 126}},
        {"a label's alignment", [&] { label->SetAlignment(TAlignment::taCenter); }, RECT{100, 110, 160, 126}},
    };
    for (const Case& c : cases) {
        const RECT r = f.UpdateAfter(c.change);
        EXPECT_TRUE(SameRect(r, c.expected))
            << c.what << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
    // Freed: its place shows the parent again.
    const RECT at = image->BoundsRect();
    EXPECT_TRUE(SameRect(f.UpdateAfter([&] { delete image; }), at));
}

TEST(GraphicControl, TheMouseReachesTheTopmostChildInItsCoordinatesAndStaysWithItWhileDown) {
    GraphicFixture f;
    std::vector<std::string> events;
    auto record = [&](const char* who) {
        return [&events, who](TObject*, TMouseButton, TShiftState, int x, int y) {
            events.push_back(std::string(who) + " " + std::to_string(x) + "," + std::to_string(y));
        };
    };
    f.block->OnMouseDown = record("block down");
    f.block->OnMouseUp = record("block up");
    f.top->OnMouseDown = record("top down");
    f.panel->OnMouseDown = record("panel down");
    int clicks = 0, doubles = 0;
    std::vector<HWND> heldAtClick;
    f.block->OnClick = [&](TObject*) {
        ++clicks;
        heldAtClick.push_back(::GetCapture());
    };
    f.block->OnDblClick = [&](TObject*) { ++doubles; };

    // Where both lie the top one takes it, in its own coordinates.
    f.Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 70, 50);
    f.Mouse(WM_LBUTTONUP, 0, 70, 50);
    // A click on the block; the parent holds the mouse for it meanwhile.
    f.Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 25, 25);
    EXPECT_EQ(::GetCapture(), f.Parent());
    f.Mouse(WM_LBUTTONUP, 0, 26, 27);
    EXPECT_EQ(::GetCapture(), nullptr);
    // Down on the block, up away from it: the block gets the up, no click.
    f.Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 25, 25);
    f.Mouse(WM_LBUTTONUP, 0, 5, 5);
    // Nothing there: the panel's own.
    f.Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 5, 5);
    f.Mouse(WM_LBUTTONUP, 0, 5, 5);
    EXPECT_EQ(events, (std::vector<std::string>{"top down 10,10", "block down 5,5", "block up 6,7", "block down 5,5",
                                                "block up -15,-15", "panel down 5,5"}));
    EXPECT_EQ(clicks, 1);
    // The click runs with the mouse free: a window it opens gets the next click.
    EXPECT_EQ(heldAtClick, std::vector<HWND>{nullptr});
    // A double click: OnDblClick, and no second click.
    f.Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 25, 25);
    f.Mouse(WM_LBUTTONUP, 0, 25, 25);
    f.Mouse(WM_LBUTTONDBLCLK, MK_LBUTTON, 25, 25);
    f.Mouse(WM_LBUTTONUP, 0, 25, 25);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(doubles, 1);
    // A disabled child lets the mouse through to its parent.
    events.clear();
    f.block->SetEnabled(false);
    f.Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 25, 25);
    f.Mouse(WM_LBUTTONUP, 0, 25, 25);
    EXPECT_EQ(events, (std::vector<std::string>{"panel down 25,25"}));
}

TEST(GraphicControl, AClickAndADoubleClickOnAnImageReachIt) {
    GraphicFixture f;
    auto* image = MakeControl<TImage>(&f.form, f.panel, "Image1", 30, 100, 32, 32);
    int clicks = 0, doubles = 0;
    image->OnClick = [&](TObject*) { ++clicks; };
    image->OnDblClick = [&](TObject*) { ++doubles; };
    test::SendClick(image, 4, 4);
    EXPECT_EQ(clicks, 1);
    test::SendMouse(image, WM_LBUTTONDBLCLK, MK_LBUTTON, 4, 4);
    test::SendMouse(image, WM_LBUTTONUP, 0, 4, 4);
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(clicks, 1);
}

TEST(GraphicControl, AClickThatFreesTheFormIsSafe) {
    auto* form = new TForm(nullptr);
    form->SetBounds(0, 0, 200, 100);
    auto* image = MakeControl<TImage>(form, form, "Image1", 10, 10, 30, 30);
    image->OnClick = [form](TObject*) { delete form; };
    form->Show();
    HWND wnd = form->Handle();
    ::SendMessageW(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(15, 15));
    ::SendMessageW(wnd, WM_LBUTTONUP, 0, MAKELPARAM(15, 15));
    EXPECT_FALSE(::IsWindow(wnd));
}

TEST(GraphicControl, EnterAndLeaveFollowTheMouseAcrossChildrenAndOutOfTheParent) {
    GraphicFixture f;
    f.Mouse(WM_MOUSEMOVE, 0, 5, 5);
    f.Mouse(WM_MOUSEMOVE, 0, 25, 25);  // onto the block
    EXPECT_TRUE(f.block->MouseInControl());
    f.Mouse(WM_MOUSEMOVE, 0, 26, 26);  // still there
    f.Mouse(WM_MOUSEMOVE, 0, 70, 50);  // onto the top block
    EXPECT_FALSE(f.block->MouseInControl());
    ::SendMessageW(f.Parent(), WM_MOUSELEAVE, 0, 0);  // out of the panel
    EXPECT_EQ(f.block->Log, (std::vector<std::string>{"enter", "leave"}));
    EXPECT_EQ(f.top->Log, (std::vector<std::string>{"enter", "leave"}));
    EXPECT_FALSE(f.top->MouseInControl());
}

TEST(GraphicControl, TheCursorAndTheContextMenuOverAChildAreItsOwn) {
    GraphicFixture f;
    POINT over{25, 25};
    ::ClientToScreen(f.Parent(), &over);
    ::SetCursorPos(over.x, over.y);
    ::SendMessageW(f.Parent(), WM_SETCURSOR, reinterpret_cast<WPARAM>(f.Parent()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(f.block->CursorAsked, 1);

    auto* menu = new TPopupMenu(&f.form);
    menu->Items().Add("One");
    int shown = 0;
    menu->OnPopup = [&](TObject*) {
        ++shown;
        ::SetTimer(nullptr, 0, 30, [](HWND, UINT, UINT_PTR id, DWORD) {
            ::KillTimer(nullptr, id);
            ::EndMenu();
        });
    };
    f.block->SetPopupMenu(menu);
    ::SendMessageW(f.Parent(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(f.Parent()), MAKELPARAM(over.x, over.y));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(menu->PopupComponent, f.block);
    // Away from it the panel has none: nothing shows.
    POINT away{5, 5};
    ::ClientToScreen(f.Parent(), &away);
    ::SendMessageW(f.Parent(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(f.Parent()), MAKELPARAM(away.x, away.y));
    EXPECT_EQ(shown, 1);
}

// Records the hints the application shows.
std::vector<std::string> g_hints;
class THintRecorder : public TAppHintWindow {
public:
    TRect CalcHintRect(int, const std::string&, void*) override { return TRect{0, 0, 10, 10}; }
    void ActivateHintData(const TRect&, const std::string& AHint, void*) override { g_hints.push_back(AHint); }
    void ReleaseHint() override {}
    HWND WindowHandle() override { return nullptr; }
};

TEST(GraphicControl, TheHintOfTheGraphicChildUnderTheMouseShows) {
    // The pointer rests away from the form, so only the posted moves count.
    ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
    test::PumpPending();
    GraphicFixture f;
    g_hints.clear();
    const THintWindowClass savedClass = Application->HintWindowClass;
    const int savedPause = Application->HintPause;
    Application->HintWindowClass = [] { return std::unique_ptr<TAppHintWindow>(new THintRecorder); };
    Application->HintPause = 1;
    f.panel->Hint = "Panel";
    f.block->Hint = "Block|The block's long hint";
    ::PostMessageW(f.Parent(), WM_MOUSEMOVE, 0, MAKELPARAM(25, 25));
    EXPECT_TRUE(test::PumpUntil([] { return !g_hints.empty(); }));
    EXPECT_EQ(Application->MouseControl(), f.block);
    EXPECT_EQ(Application->Hint, "The block's long hint");
    // Moving off it onto the panel within the same window: the panel's.
    ::PostMessageW(f.Parent(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(test::PumpUntil([] { return g_hints.size() >= 2; }));
    EXPECT_EQ(g_hints, (std::vector<std::string>{"Block", "Panel"}));
    Application->CancelHint();
    Application->HintWindowClass = savedClass;
    Application->HintPause = savedPause;
}

// A mouse message as the system delivers one at a screen point: to the window
// found there by hit testing (one that answers HTTRANSPARENT passes it on to
// what lies beneath, as the system's group box and tab control do), in its
// client coordinates.
HWND DeliverMouse(POINT screen, UINT msg, WPARAM keys) {
    HWND wnd = ::WindowFromPoint(screen);
    if (!wnd) return nullptr;
    POINT client = screen;
    ::ScreenToClient(wnd, &client);
    ::SendMessageW(wnd, msg, keys, MAKELPARAM(client.x, client.y));
    return wnd;
}

// Each kind of parent the program puts graphic controls on (the form, a
// panel, a group box, a page of a page control): hovering, pressing and
// clicking a graphic child reach it through its parent's window wherever the
// system's hit test would send them; the rest of a group box still lets the
// mouse through to what lies beneath, as the system's group box does.
TEST(GraphicControl, TheMouseReachesAChildOnEveryKindOfParentTheSystemDeliversItTo) {
    TForm form(nullptr);
    form.SetBounds(40, 40, 600, 260);
    auto* panel = MakeControl<TPanel>(&form, &form, "Panel1", 150, 10, 130, 110);
    auto* group = MakeControl<TGroupBox>(&form, &form, "GroupBox1", 290, 10, 130, 110, "Group");
    auto* pages = MakeControl<TPageControl>(&form, &form, "Pages", 430, 10, 160, 130);
    auto* sheet = new TTabSheet(&form);
    sheet->SetPageControl(pages);
    sheet->SetText("Page");
    struct Case {
        const char* parent;
        TWinControl* on;
        TBlock* block = nullptr;
        int clicks = 0;
    };
    std::vector<Case> cases{{"form", &form}, {"panel", panel}, {"group box", group}, {"page", sheet}};
    for (Case& c : cases) {
        c.block = new TBlock(&form, kBlock);
        c.block->SetParent(c.on);
        c.block->SetBounds(12, 30, 60, 30);
        c.block->OnClick = [&c](TObject*) { ++c.clicks; };
    }
    form.Show();
    test::PumpPending();
    for (Case& c : cases) {
        SCOPED_TRACE(c.parent);
        HWND parentWnd = c.on->Handle();
        POINT inside{20, 40}, outside{90, 40};  // in the block; in its parent beside it
        ::ClientToScreen(parentWnd, &inside);
        ::ClientToScreen(parentWnd, &outside);
        EXPECT_EQ(DeliverMouse(inside, WM_MOUSEMOVE, 0), parentWnd);
        EXPECT_TRUE(c.block->MouseInControl());
        EXPECT_EQ(DeliverMouse(inside, WM_LBUTTONDOWN, MK_LBUTTON), parentWnd);
        EXPECT_EQ(::GetCapture(), parentWnd);  // the parent holds the mouse for it
        DeliverMouse(inside, WM_LBUTTONUP, 0);
        EXPECT_EQ(c.clicks, 1);
        ::SendMessageW(parentWnd, WM_MOUSELEAVE, 0, 0);
        EXPECT_EQ(c.block->Log, (std::vector<std::string>{"enter", "leave"}));
        // Beside the block: the group box lets the mouse through, the others take it.
        EXPECT_EQ(::WindowFromPoint(outside), c.on == group ? form.Handle() : parentWnd);
    }
}

TEST(GraphicControl, AReplacedWindowProcSeesItsNoticesPaintsAndMouse) {
    GraphicFixture f;
    std::vector<UINT> seen;
    const TWndMethod own = f.block->WindowProc();
    f.block->SetWindowProc([&](TMessage& m) {
        if (m.Msg == CM_TEXTCHANGED || m.Msg == WM_PAINT || m.Msg == WM_LBUTTONDOWN || m.Msg == CM_VISIBLECHANGED)
            seen.push_back(m.Msg);
        own(m);
    });
    f.block->SetText("changed");
    test::PrintInto(f.Parent(), WM_PRINTCLIENT, PRF_CLIENT, 200, 150);
    f.Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 25, 25);
    f.Mouse(WM_LBUTTONUP, 0, 25, 25);
    f.block->Hide();
    EXPECT_EQ(seen, (std::vector<UINT>{CM_TEXTCHANGED, WM_PAINT, WM_LBUTTONDOWN, CM_VISIBLECHANGED}));
    // Put back: the control's own handler again.
    f.block->SetWindowProc(nullptr);
    f.block->SetText("again");
    EXPECT_EQ(seen.size(), 4u);
}

}  // namespace
}  // namespace ad
