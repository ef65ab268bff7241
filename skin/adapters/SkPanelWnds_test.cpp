// Panel and container adapters: the section a panel's bevels choose, its
// background and caption (none when its tag hides it), a nested dialog page
// showing its parent, a container's plain section.
#include "skin/adapters/SkPanelWnds.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <functional>

#include "framework/ComCtrls.h"
#include "framework/ExtCtrls.h"
#include "framework/Forms.h"
#include "framework/RedrawFlags.h"
#include "framework/testkit/PrintTestKit.h"
#include "framework/Handles.h"
#include "skin/adapters/SkTabWnds.h"
#include "skin/adapters/testkit/BarAdapterTestKit.h"
#include "skin/controls/skBitBtn.h"
#include "testsupport/GuiTest.h"
#include "skin/engine/skinfile/SkinMessages.h"

namespace ad::skin::adapters {
namespace {

using namespace test;
using ad::test::PrintInto;
using ad::test::TPrintedImage;

// Scans every pixel row by row and stops at the first one equal to colour. An image with no rows
// or columns holds nothing and yields false.
bool Holds(const TPrintedImage& image, COLORREF colour) {
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x)
            if (image.At(x, y) == colour) return true;
    return false;
}

// PanelSection maps an outer and inner bevel pair to a section name. In these cases a lone raised
// bevel gives PANEL, a lone lowered one gives PANEL_LOW, and raised mixed with lowered gives
// GROUPBOX. No outer bevel, or a space outer bevel, gives TRANSPARENT.
TEST(SkPanelWnd, BevelsChooseTheSection) {
    using B = TBevelCut;
    struct Case {
        B outer, inner;
        const char* section;
    } cases[] = {
        {B::bvRaised, B::bvNone, "PANEL"},      {B::bvRaised, B::bvLowered, "GROUPBOX"},
        {B::bvLowered, B::bvNone, "PANEL_LOW"}, {B::bvLowered, B::bvRaised, "GROUPBOX"},
        {B::bvNone, B::bvNone, "TRANSPARENT"},  {B::bvSpace, B::bvRaised, "TRANSPARENT"},
    };
    // The failure message prints the two bevel values as numbers, so a failing case can be told
    // from the others.
    for (const Case& c : cases)
        EXPECT_EQ(PanelSection(int(c.outer), int(c.inner)), c.section) << int(c.outer) << "/" << int(c.inner);
}

// Each case builds its own form and panel, so no state carries over between cases. Tag 999 is the
// value these cases use to hide the caption.
TEST(SkPanelWnd, APanelShowsItsSectionAndCaptionUnlessItsTagHidesIt) {
    TAdapterSkinFixture skin{BarAdapterSkin()};
    struct Case {
        const char* name;
        TBevelCut outer;
        intptr_t tag;
        TColor body;
        bool caption;
    } cases[] = {
        {"raised", TBevelCut::bvRaised, 0, kPanelColor, true},
        {"lowered", TBevelCut::bvLowered, 0, kPanelLowColor, true},
        {"caption hidden by its tag", TBevelCut::bvRaised, 999, kPanelColor, false},
    };
    for (const Case& c : cases) {
        TForm form(nullptr);
        form.SetBounds(40, 40, 320, 200);
        auto* panel = new TPanel(&form);
        panel->SetParent(&form);
        panel->SetBounds(10, 10, 200, 80);
        panel->SetBevelOuter(c.outer);
        panel->SetText("Caption");
        panel->Tag = c.tag;
        // The form is shown before the adapter is attached, so the panel's window exists and is
        // visible when it is printed.
        form.Show();
        auto adapter = AttachAdapter<TSkPanelWnd>(panel->Handle(), skin.Manager, panel);
        const TPrintedImage image = PrintClient(panel->Handle());
        // A pixel near the left edge at half height, inside the body rather than in the caption
        // text, tells which section was painted.
        EXPECT_EQ(image.At(4, image.Height / 2), c.body) << c.name;
        // The caption counts as shown if any pixel anywhere carries the panel's text colour.
        EXPECT_EQ(Holds(image, kPanelText), c.caption) << c.name;
    }
}

// How often a window was asked for what lies under its children: each time a
// child rebuilds its image.
int gBackgroundAsks = 0;
// Counts each SKC_GETPARENTBG command reaching the form. Every message, counted or not, goes on
// through DefSubclassProc, so the form still answers the request.
LRESULT CALLBACK CountBackgroundAsks(HWND wnd, UINT msg, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR) {
    if (msg == SKM_SKINCMD && SkinCommandOf(w) == SKC_GETPARENTBG) ++gBackgroundAsks;
    return ::DefSubclassProc(wnd, msg, w, l);
}

TEST(SkPanelWnd, RebuildsItsImageOnlyWhenOutdatedOrPartlyClipped) {
    TAdapterSkinFixture skin{BarAdapterSkin()};
    TForm form(nullptr);
    form.SetBounds(40, 40, 320, 200);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(10, 10, 200, 80);
    panel->SetBevelOuter(TBevelCut::bvNone);  // see-through: it paints over its parent
    panel->SetText("Caption");
    form.Show();
    auto adapter = AttachAdapter<TSkPanelWnd>(panel->Handle(), skin.Manager, panel);
    HWND wnd = panel->Handle();
    ::SetWindowSubclass(form.Handle(), CountBackgroundAsks, 1, 0);
    // The parent's fill as the panel sees it: a see-through panel must show this colour wherever
    // the caption does not cover it.
    const COLORREF under = ColorToRGB(GetWindowParentBgRef(wnd).FillColor);
    auto full = [&] { ::RedrawWindow(wnd, nullptr, nullptr, kRedrawErasedNow); };
    // Invalidates only a 20 by 20 corner, so the repaint that follows is clipped to part of the
    // panel.
    auto part = [&] {
        RECT r{0, 0, 20, 20};
        ::RedrawWindow(wnd, &r, nullptr, kRedrawErasedNow);
    };
    // Marks the panel's cached image as outdated, as a change of the background under it would.
    auto outdate = [&] { ::SendMessageW(wnd, SKM_SKINCMD, SkinCommandWParam(SKC_BGCHANGED), 0); };
    // A first full paint leaves an up-to-date image, so the first step starts from a settled
    // state.
    full();
    // A new caption is drawn at once (its image made anew then); only what the
    // text changes differs from the image before each step.
    struct Step {
        const char* name;
        std::function<void()> before;
        // rebuilt tells whether the step's full repaint asks the parent for its background.
        // looksChanged tells whether the shown pixels differ from the previous step's.
        bool rebuilt, looksChanged;
    } steps[] = {
        {"a full repaint of an up-to-date image", [] {}, false, false},
        {"once more", [] {}, false, false},
        {"after a partly clipped paint", part, true, false},
        {"after that rebuild", [] {}, false, false},
        {"an outdated image", outdate, true, false},
        {"after that rebuild", [] {}, false, false},
        {"a new caption", [&] { panel->SetText("Another"); }, false, true},
    };
    // Compares at the first image's size. Both images come from the same window, so the sizes
    // match.
    auto same = [](const TPrintedImage& a, const TPrintedImage& b) {
        for (int y = 0; y < a.Height; ++y)
            for (int x = 0; x < a.Width; ++x)
                if (a.At(x, y) != b.At(x, y)) return false;
        return true;
    };
    TPrintedImage last = ad::test::ClientPixels(wnd);
    for (const Step& step : steps) {
        step.before();
        // Reset after the step's own action, so asks made by its clipped paint or by the outdate
        // are not counted. Only the full repaint's asks decide rebuilt.
        gBackgroundAsks = 0;
        full();
        EXPECT_EQ(gBackgroundAsks > 0, step.rebuilt) << step.name << ": " << gBackgroundAsks;
        // What it shows is whole either way: the parent's colour and the caption.
        const TPrintedImage shown = ad::test::ClientPixels(wnd);
        EXPECT_EQ(shown.At(3, shown.Height / 2), under) << step.name;
        EXPECT_TRUE(Holds(shown, kStaticTextColor)) << step.name;
        // Only the caption step should alter pixels: rebuilding from the same background must
        // reproduce the same image.
        EXPECT_EQ(!same(shown, last), step.looksChanged) << step.name;
        last = shown;
    }
    ::RemoveWindowSubclass(form.Handle(), CountBackgroundAsks, 1);
}

// A child of the dialog class #32770, adapted with no framework control behind it, gets the
// TRANSPARENT section.
TEST(SkTransPanelWnd, ANestedDialogPageShowsWhatLiesUnderIt) {
    TAdapterSkinFixture skin{BarAdapterSkin()};
    THostWindow host;
    HWND page = host.AddChild(L"#32770", 0, 0, 10, 10, 120, 80);
    HWND child = ::CreateWindowExW(0, L"STATIC", L"x", WS_CHILD | WS_VISIBLE, 10, 10, 40, 20, page, nullptr,
                                   ::GetModuleHandleW(nullptr), nullptr);
    auto adapter = AttachAdapter<TSkTransPanelWnd>(page, skin.Manager);
    EXPECT_EQ(adapter->SkinData()->SkinSection(), "TRANSPARENT");
    const TPrintedImage image = PrintClient(page);
    const COLORREF under = ColorToRGB(GetWindowParentBgRef(page).FillColor);
    // Points two pixels in from opposite corners must both show the parent's fill.
    EXPECT_EQ(image.At(2, 2), under);
    EXPECT_EQ(image.At(image.Width - 2, image.Height - 2), under);
    // Its child paints itself: the page leaves it out.
    EXPECT_EQ(image.At(20, 20), ad::test::kUnpainted);
    ::DestroyWindow(child);
}

// The section is passed in explicitly and there is no control. The centre pixel shows that
// section's body.
TEST(SkContainerWnd, AContainerShowsItsSection) {
    TAdapterSkinFixture skin{BarAdapterSkin()};
    THostWindow host;
    HWND band = host.AddChild(L"STATIC", 0, 0, 10, 10, 120, 30);
    auto adapter = AttachAdapter<TSkContainerWnd>(band, skin.Manager, nullptr, "PANEL");
    const TPrintedImage image = PrintClient(band);
    EXPECT_EQ(image.At(image.Width / 2, image.Height / 2), kPanelColor);
}

// A window that paints its client in one colour of its own, as a search
// field draws its text box.
constexpr COLORREF kFieldInk = RGB(0x12, 0x9A, 0x56);
// Fills the whole client with kFieldInk on each WM_PAINT. BeginPaint and EndPaint validate the
// window. Every other message goes to DefWindowProcW.
LRESULT CALLBACK FieldProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps{};
        HDC dc = ::BeginPaint(wnd, &ps);
        RECT client{};
        ::GetClientRect(wnd, &client);
        OwnedBrush ink(::CreateSolidBrush(kFieldInk));
        ::FillRect(dc, &client, ink.Get());
        ::EndPaint(wnd, &ps);
        return 0;
    }
    return ::DefWindowProcW(wnd, msg, wParam, lParam);
}
// The lambda runs once through the static local's initialisation. If RegisterClassW fails it
// returns 0, and the function then yields nullptr instead of the class name.
const wchar_t* FieldClass() {
    static const ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = FieldProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"AdSearchFieldTest";
        return ::RegisterClassW(&wc);
    }();
    return atom ? L"AdSearchFieldTest" : nullptr;
}

// A search field paints itself inside a 3-pixel frame from its section (by
// default what lies under it): after its own paint, after a frame paint,
// and at a new size.
TEST(SkSearchWnd, ASearchFieldPaintsItselfInsideASkinnedFrame) {
    TAdapterSkinFixture skin{BarAdapterSkin()};
    struct Case {
        const char* name;
        std::string section;
    };
    // An empty section leaves the adapter to choose TRANSPARENT, so the frame then shows the
    // parent's fill.
    const Case cases[] = {{"the panel section", "PANEL"}, {"its default section", ""}};
    for (const Case& c : cases) {
        THostWindow host(320, 120);
        HWND field = host.AddChild(FieldClass(), 0, 0, 10, 10, 200, 24);
        auto adapter = AttachAdapter<TSkSearchWnd>(field, skin.Manager, nullptr, c.section);
        EXPECT_EQ(adapter->SkinData()->SkinSection(), c.section.empty() ? "TRANSPARENT" : c.section) << c.name;
        const COLORREF frame =
            c.section.empty() ? ColorToRGB(GetWindowParentBgRef(field).FillColor) : ColorToRGB(kPanelColor);
        // Without distinct colours the frame checks could not tell the frame from the field's own
        // painting.
        ASSERT_NE(frame, kFieldInk) << c.name;
        // Pixels 0 and 2 in from each edge must be frame, and pixel 3 in must be the field's ink,
        // which pins the frame at three pixels. For example, at width 200 the frame shows at x 0,
        // 2, 199 and 197, and the ink at x 3 and 196.
        auto check = [&](const char* when) {
            RECT w{};
            ::GetWindowRect(field, &w);
            const int width = w.right - w.left, height = w.bottom - w.top;
            for (const POINT p : {POINT{0, height / 2}, POINT{2, height / 2}, POINT{width - 1, height / 2},
                                  POINT{width - 3, height / 2}, POINT{width / 2, 0}, POINT{width / 2, 2},
                                  POINT{width / 2, height - 1}, POINT{width / 2, height - 3}})
                EXPECT_EQ(ad::test::ShownWindowPixel(field, p.x, p.y), frame)
                    << c.name << ", " << when << ": the frame at " << p.x << "," << p.y;
            for (const POINT p : {POINT{3, height / 2}, POINT{width - 4, height / 2}, POINT{width / 2, 3},
                                  POINT{width / 2, height - 4}})
                EXPECT_EQ(ad::test::ShownWindowPixel(field, p.x, p.y), kFieldInk)
                    << c.name << ", " << when << ": its own painting at " << p.x << "," << p.y;
        };
        ::RedrawWindow(field, nullptr, nullptr, kRedrawErasedNow);
        check("painted");
        ::SendMessageW(field, WM_NCPAINT, 1, 0);
        check("its frame painted");
        ::SetWindowPos(field, nullptr, 0, 0, 260, 24, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ad::test::PumpPending();
        check("made wider");
    }
}

// A rounded button (its window region leaves out its key-coloured corners)
// that shrinks while it shows, on a page of a page control and on a panel:
// the strip it gives up shows the page's or the panel's body as soon as the
// parent paints, though the button still holds its old, larger region then.
TEST(SkPanelWnd, AShrunkRoundedButtonGivesItsStripBackToThePageOrPanel) {
    TAdapterSkinFixture skin{BarAdapterSkin()};
    // The same sequence runs once with a page control's sheet as the parent and once with a panel.
    for (const bool onPage : {true, false}) {
        SCOPED_TRACE(onPage ? "on a page" : "on a panel");
        TForm form(nullptr);
        form.SetBounds(40, 40, 360, 260);
        TWinControl* parent = nullptr;
        TPageControl* pages = nullptr;
        TPanel* panel = nullptr;
        if (onPage) {
            pages = PlaceControl<TPageControl>(form, &form, 8, 8, 320, 200);
            auto* sheet = new TTabSheet(&form);
            sheet->SetCaption("Page");
            sheet->SetPageControl(pages);
            parent = sheet;
        } else {
            panel = PlaceControl<TPanel>(form, &form, 8, 8, 320, 200);
            parent = panel;
        }
        // The button spans x 10 to 159 and y 10 to 39 of its parent, so the point (130, 25) lies
        // inside it before the shrink.
        auto* button = PlaceControl<controls::TSkinBitBtn>(form, parent, 10, 10, 150, 30);
        button->SkinData.SetSkinSection("FRAMEDBUTTON");
        button->SetTabStop(false);
        form.Show();
        TSkAdapterPtr<TSkPageControlWnd> pagesAdapter;
        TSkAdapterPtr<TSkPanelWnd> panelAdapter;
        if (pages) pagesAdapter = AttachAdapter<TSkPageControlWnd>(pages->Handle(), skin.Manager, pages);
        else panelAdapter = AttachAdapter<TSkPanelWnd>(panel->Handle(), skin.Manager, panel);
        ::RedrawWindow(form.Handle(), nullptr, nullptr, kRedrawChildrenErasedNow);
        ad::test::PumpPending();
        HWND wnd = parent->Handle();
        OwnedRegion region(::CreateRectRgn(0, 0, 0, 0));
        // Precondition: the button has a window region, the rounded shape whose stale extent the
        // test is about.
        ASSERT_NE(::GetWindowRgn(button->Handle(), region.Get()), ERROR) << "the button is rounded";
        const TColor body = onPage ? kPageColor : kPanelColor;
        const POINT strip{130, 25};  // right of the shrunk button, where it was
        // Precondition: before shrinking, the strip point shows the button's normal colour.
        ASSERT_EQ(ad::test::ShownPixel(wnd, strip.x, strip.y), ColorToRGB(kToolNormal)) << "the button shows there";

        // The new width of 90 ends the button at x 99, so x 100 to 159 becomes the strip it gives
        // up.
        button->SetBounds(10, 10, 90, 30);
        ::UpdateWindow(wnd);

        // Sampled right after UpdateWindow, before pending messages run, while the button still
        // holds its old, larger region.
        EXPECT_EQ(ad::test::ShownPixel(wnd, strip.x, strip.y), ColorToRGB(body));
        // The point (159, 10) is the old button's top-right corner: 10 + 150 - 1 across and 10
        // down.
        EXPECT_EQ(ad::test::ShownPixel(wnd, 159, 10), ColorToRGB(body)) << "the old button's far corner";
        // After the pending messages run, including any region update, the strip must still show
        // the body.
        ad::test::PumpPending();
        EXPECT_EQ(ad::test::ShownPixel(wnd, strip.x, strip.y), ColorToRGB(body));
        // A point inside the shrunk button must still show the button.
        EXPECT_EQ(ad::test::ShownPixel(wnd, 40, 25), ColorToRGB(kToolNormal)) << "the button itself";
        // The form is hidden before the loop's next pass creates a new one.
        form.Hide();
    }
}

}  // namespace
}  // namespace ad::skin::adapters
