// Tab and page adapters: tabs in their states (the one under the mouse
// hot) with the selected one over the frame, the frame section by tab side, a tab control without tabs
// showing its parent, the pages of a page control adapted once and freed
// with their windows and showing the control's image without one of their
// own, the page scan trusting only tab adapters, the scroll
// arrows adapted, side tabs writing their text turned.
#include "skin/adapters/SkTabWnds.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include "framework/ComCtrls.h"
#include "framework/Forms.h"
#include "framework/RedrawFlags.h"
#include "framework/StdCtrls.h"
#include "framework/testkit/PrintTestKit.h"
#include "skin/adapters/testkit/BarAdapterTestKit.h"
#include "skin/adapters/SkButtonWnds.h"
#include "testsupport/GuiTest.h"

namespace ad::skin::adapters {
namespace {

using namespace test;
using ad::test::PrintInto;
using ad::test::TPrintedImage;

HWND AddTabs(const THostWindow& host, DWORD style, std::initializer_list<const char*> captions, int w = 240,
             int h = 150) {
    HWND tabs = host.AddChild(WC_TABCONTROLW, WS_CLIPCHILDREN | style, 0, 10, 10, w, h);
    int i = 0;
    for (const char* caption : captions) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(caption);
        ::SendMessageW(tabs, TCM_INSERTITEMA, WPARAM(i++), reinterpret_cast<LPARAM>(&item));
    }
    return tabs;
}

RECT ItemRect(HWND tabs, int index) {
    RECT r{};
    ::SendMessageW(tabs, TCM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r));
    return r;
}

RECT DisplayRect(HWND tabs) {
    RECT r{};
    ::GetClientRect(tabs, &r);
    ::SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    return r;
}

TEST(SkTabControlWnd, TopTabsShowTheirStatesAndTheSelectedOneLiesOverTheFrame) {
    TAdapterSkinFixture skin{BarAdapterSkin()};
    THostWindow host;
    HWND tabs = AddTabs(host, TCS_FIXEDWIDTH, {"A", "B", "C"});
    ::SendMessageW(tabs, TCM_SETITEMSIZE, 0, MAKELPARAM(60, 22));
    ::SendMessageW(tabs, TCM_SETCURSEL, 1, 0);
    auto adapter = AttachAdapter<TSkTabControlWnd>(tabs, skin.Manager);
    EXPECT_EQ(adapter->TabPosition(), tpTop);
    const TPrintedImage image = PrintClient(tabs);
    // Beside the captions (one letter, centred): the body of each tab.
    for (int i : {0, 2}) {
        const RECT r = ItemRect(tabs, i);
        EXPECT_EQ(image.At(r.left + 4, r.top + 4), kTabNormal) << "tab " << i;
    }
    const RECT selected = ItemRect(tabs, 1);
    EXPECT_EQ(image.At(selected.left + 4, selected.top + 4), kTabSelected);
    // It reaches over the frame's top edge, drawn after it.
    EXPECT_EQ(image.At((selected.left + selected.right) / 2, selected.bottom), kTabSelectedEdge);
    // The page: the frame's body inside its edge.
    const RECT page = DisplayRect(tabs);
    EXPECT_EQ(image.At((page.left + page.right) / 2, (page.top + page.bottom) / 2), kPageColor);
    EXPECT_EQ(image.At((page.left + page.right) / 2, image.Height - 1), kPageEdge);
    // The caption in the tab's font colour.
    bool text = false;
    for (int y = selected.top; y < selected.bottom && !text; ++y)
        for (int x = selected.left; x < selected.right && !text; ++x) text = image.At(x, y) == kTabText;
    EXPECT_TRUE(text);
}

TEST(SkTabControlWnd, WithoutTabsTheWholeControlShowsItsParent) {
    TAdapterSkinFixture skin{BarAdapterSkin()};
    THostWindow host;
    HWND tabs = AddTabs(host, 0, {});
    auto adapter = AttachAdapter<TSkTabControlWnd>(tabs, skin.Manager);
    const TPrintedImage image = PrintClient(tabs);
    const COLORREF parent = ColorToRGB(GetWindowParentBgRef(tabs).FillColor);
    for (const POINT p : {POINT{0, 0}, POINT{image.Width / 2, image.Height / 2}, POINT{image.Width - 1, image.Height - 1}})
        EXPECT_EQ(image.At(p.x, p.y), parent) << p.x << "," << p.y;
}

TEST(SkTabControlWnd, TheFrameSectionFollowsTheTabSide) {
    struct Case {
        const char* section;
        bool hasTabs;
        int position;
        const char* expected;
    } cases[] = {
        {"PAGECONTROL", true, tpTop, "PAGECONTROL"},       {"PAGECONTROL", true, tpBottom, "PAGECONTROLBOTTOM"},
        {"PAGECONTROL", true, tpLeft, "PAGECONTROLLEFT"},  {"PAGECONTROL", true, tpRight, "PAGECONTROLRIGHT"},
        {"PAGECONTROL", false, tpBottom, "TRANSPARENT"},   {"PANEL", true, tpLeft, "PANEL"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TabFrameSection(c.section, c.hasTabs, c.position), c.expected) << c.section << " " << c.position;
}

TEST(SkTabControlWnd, SideTabsWriteTheirCaptionAlongTheTab) {
    TAdapterSkinFixture skin{BarAdapterSkin()};
    THostWindow host(320, 260);
    HWND tabs = AddTabs(host, TCS_VERTICAL | TCS_MULTILINE, {"Longer caption", "B"}, 240, 220);
    ::SendMessageW(tabs, TCM_SETCURSEL, 1, 0);
    auto adapter = AttachAdapter<TSkTabControlWnd>(tabs, skin.Manager);
    ASSERT_EQ(adapter->TabPosition(), tpLeft);
    const TPrintedImage image = PrintClient(tabs);
    const RECT r = ItemRect(tabs, 0);
    int left = INT32_MAX, right = -1, top = INT32_MAX, bottom = -1;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (image.At(x, y) == kTabText) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "no caption drawn";
    EXPECT_GT(bottom - top, 2 * (right - left)) << "the caption runs along the tab";
}

TEST(SkTabControlWnd, OverflowingTabsGetTheirScrollArrowsAdapted) {
    TAdapterSkinFixture skin{BarAdapterSkin()};
    THostWindow host;
    HWND tabs = AddTabs(host, 0, {"First tab", "Second tab", "Third tab", "Fourth tab", "Fifth tab"}, 120, 80);
    auto adapter = AttachAdapter<TSkTabControlWnd>(tabs, skin.Manager);
    HWND arrows = ::FindWindowExW(tabs, nullptr, UPDOWN_CLASSW, nullptr);
    ASSERT_NE(arrows, nullptr) << "the control shows no arrows";
    PrintClient(tabs);
    ASSERT_NE(adapter->Arrows(), nullptr);
    EXPECT_EQ(adapter->Arrows()->WindowHandle(), arrows);
    EXPECT_EQ(adapter->Arrows()->SkinData()->SkinSection(), "UPDOWNBTN");
}

// A tab control whose pages are windows laid on it, one page holding an
// adapted group box with a child of its own.
struct TPagedTabs {
    explicit TPagedTabs(const THostWindow& host, TSkinManager& manager) {
        tabs = AddTabs(host, 0, {"One", "Two"});
        for (HWND& page : pages)
            page = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 4, 30, 220, 100, tabs, nullptr,
                                     ::GetModuleHandleW(nullptr), nullptr);
        group = ::CreateWindowExW(0, L"BUTTON", L"Group", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 4, 4, 150, 80,
                                  pages[0], nullptr, ::GetModuleHandleW(nullptr), nullptr);
        inner = ::CreateWindowExW(0, L"STATIC", L"inner", WS_CHILD | WS_VISIBLE, 10, 20, 60, 20, group, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr);
        groupAdapter = AttachAdapter<TSkGroupBoxWnd>(group, manager);
    }
    HWND tabs = nullptr, group = nullptr, inner = nullptr;
    HWND pages[2] = {};
    TSkAdapterPtr<TSkGroupBoxWnd> groupAdapter;
};

TEST(SkPageControlWnd, EachPageWindowGetsOneAdapterAndOnlyPagesDo) {
    TAdapterSkinFixture skin{BarAdapterSkin()};
    const int before = PageAdapterCount();
    {
        THostWindow host;
        TPagedTabs paged(host, skin.Manager);
        // The group box answers the tab adapters' command with its caption height.
        ASSERT_GT(::SendMessageW(paged.group, SKM_SKINCMD, SkinCommandWParam(SKC_GETHEADERHEIGHT), 0), 0);
        auto adapter = AttachAdapter<TSkPageControlWnd>(paged.tabs, skin.Manager);
        EXPECT_EQ(PageAdapterCount(), before + 2);
        for (HWND page : paged.pages) EXPECT_NE(dynamic_cast<TSkPageWnd*>(TSkMainWnd::GetAdapter(page)), nullptr);
        EXPECT_EQ(TSkMainWnd::GetAdapter(paged.inner), nullptr) << "a group box's child is no page";
        // Made once: a second scan finds them adapted.
        adapter->AdaptPages();
        EXPECT_EQ(PageAdapterCount(), before + 2);
        // A page shows the control's page body.
        const TPrintedImage image = PrintClient(paged.pages[1]);
        EXPECT_EQ(image.At(image.Width / 2, image.Height / 2), kPageColor);
        // A page that goes takes its adapter along while the control's stays.
        const int adapters = TSkMainWnd::LiveCount();
        ::DestroyWindow(paged.pages[1]);
        EXPECT_EQ(PageAdapterCount(), before + 1);
        EXPECT_EQ(TSkMainWnd::LiveCount(), adapters - 1);
    }
    EXPECT_EQ(PageAdapterCount(), before) << "the pages' adapters go with their windows";
}

TEST(SkPageControlWnd, PageAdaptersGoWithTheirWindowsOverManyOpenings) {
    TAdapterSkinFixture skin{BarAdapterSkin()};
    const int pages = PageAdapterCount(), adapters = TSkMainWnd::LiveCount();
    long objects = 0;
    for (int i = 0; i < 100; ++i) {
        {
            TSkAdapterPtr<TSkPageControlWnd> adapter;
            THostWindow host;
            TPagedTabs paged(host, skin.Manager);
            adapter = AttachAdapter<TSkPageControlWnd>(paged.tabs, skin.Manager);
            PrintClient(paged.tabs);
            PrintClient(paged.pages[0]);
            // Windows going first, then the control's adapter, or the other way round.
            if (i % 2) adapter.reset();
        }
        if (i == 9) objects = LiveGdiObjects();
        ASSERT_EQ(PageAdapterCount(), pages) << "round " << i;
    }
    EXPECT_EQ(TSkMainWnd::LiveCount(), adapters);
    EXPECT_LE(LiveGdiObjects(), objects);
}

TEST(SkPageControlWnd, TheClassLibrarysPagesShowTheControlsBackground) {
    TAdapterSkinFixture skin{BarAdapterSkin()};
    const int before = PageAdapterCount();
    {
        TForm form(nullptr);
        form.SetBounds(40, 40, 320, 240);
        auto* control = PlaceControl<TPageControl>(form, &form, 8, 8, 280, 180);
        for (const char* caption : {"First", "Second"}) {
            auto* sheet = new TTabSheet(&form);
            sheet->SetCaption(caption);
            sheet->SetPageControl(control);
        }
        form.Show();
        TTabSheet* shown = control->ActivePage();
        ASSERT_NE(shown, nullptr);
        // With the control's own colour kept (as a form may ask), the pages
        // still show what the control paints under them.
        TSkSkinParams ownColour;
        ownColour.Control = control;
        ownColour.UseSkinColor = false;
        {
            auto adapter = TSkMainWnd::Create<TSkPageControlWnd>(control->Handle(), nullptr, &skin.Manager, ownColour);
            const TPrintedImage image = PrintClient(shown->Handle());
            EXPECT_EQ(image.At(image.Width / 2, image.Height / 2), kPageColor) << "the control's own colour";
        }
        auto adapter = AttachAdapter<TSkPageControlWnd>(control->Handle(), skin.Manager, control);
        // Only the page shown has a window, and so an adapter, yet.
        EXPECT_EQ(PageAdapterCount(), before + 1);
        auto* label = new TLabel(&form);
        label->SetParent(shown);
        label->SetBounds(10, 10, 120, 20);
        label->SetText("Label text");
        const TPrintedImage image = PrintClient(shown->Handle());
        EXPECT_EQ(image.At(image.Width / 2, image.Height / 2), kPageColor);
        // A control on the page keeps showing in the form's image when the page paints
        // again: the page leaves its children out.
        ::RedrawWindow(form.Handle(), nullptr, nullptr, kRedrawChildrenErasedNow);
        ::RedrawWindow(shown->Handle(), nullptr, nullptr, kRedrawErasedNow);
        const COLORREF ink = ColorToRGB(label->Font().Color());
        const TPrintedImage shownLabel = ad::test::ShownControlPixels(label);
        int inked = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 120; ++x) inked += shownLabel.At(x, y) == ink;
        EXPECT_GT(inked, 20);
        // The other page gets its adapter with its window, when it shows.
        control->SetActivePage(control->Pages(1));
        EXPECT_EQ(PageAdapterCount(), before + 2);
        adapter.reset();
        EXPECT_EQ(PageAdapterCount(), before) << "the pages' adapters go with the control's";
    }
    EXPECT_EQ(PageAdapterCount(), before);
}

// A page shows the control's image where that holds it: it paints from it
// and hands its children a place in it, with no image of its own (a copy of
// the control's as large as the page).
TEST(SkPageControlWnd, APageShowsItsControlsImageWithoutAnImageOfItsOwn) {
    TAdapterSkinFixture skin{BarAdapterSkin()};
    TForm form(nullptr);
    form.SetBounds(40, 40, 320, 240);
    auto* control = PlaceControl<TPageControl>(form, &form, 8, 8, 280, 180);
    auto* sheet = new TTabSheet(&form);
    sheet->SetCaption("First");
    sheet->SetPageControl(control);
    auto* label = new TLabel(&form);
    label->SetParent(sheet);
    label->SetBounds(10, 10, 120, 20);
    form.Show();
    auto adapter = AttachAdapter<TSkPageControlWnd>(control->Handle(), skin.Manager, control);
    TSkMainWnd* page = TSkMainWnd::GetAdapter(sheet->Handle());
    ASSERT_NE(page, nullptr);
    const TPrintedImage image = PrintClient(sheet->Handle());
    EXPECT_EQ(image.At(image.Width / 2, image.Height / 2), kPageColor);
    const TSkBgCacheRef under = GetControlParentBgRef(*label);
    ASSERT_TRUE(under.Ready);
    const TSkinCommonData& own = *page->SkinData();
    EXPECT_TRUE(!own.CacheImage || own.CacheImage->Empty()) << "the page made an image of its own";
    const TSkinCommonData& controls = *adapter->SkinData();
    ASSERT_TRUE(controls.CacheImage && !controls.CacheImage->Empty());
    EXPECT_EQ(under.Bmp.Row0, controls.CacheImage->View().Row0) << "the control's image";
    // The label's place in it: the page's place in the control, and the label's on the page.
    RECT placed{};
    ::GetWindowRect(sheet->Handle(), &placed);
    ::MapWindowPoints(nullptr, control->Handle(), reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(under.X, placed.left + label->Left());
    EXPECT_EQ(under.Y, placed.top + label->Top());
}


// A class-library page control on a form, as the window shows it after its
// paints (read from its own DC, not printed): every tab has its body in the
// state's colour (normal, selected, hot under the mouse), the selected one
// over its neighbours and the frame, the shown page its section's body, and
// no key colour of the masks anywhere.
TEST(SkPageControlWnd, TabsInTheirStatesAndThePageShowOnTheWindow) {
    TAdapterSkinFixture skin{BarAdapterSkin()};
    TForm form(nullptr);
    form.SetBounds(40, 40, 360, 260);
    auto* control = PlaceControl<TPageControl>(form, &form, 8, 8, 320, 200);
    std::vector<TTabSheet*> sheets;
    for (const char* caption : {"First", "Second", "Third"}) {
        sheets.push_back(new TTabSheet(&form));
        sheets.back()->SetCaption(caption);
        sheets.back()->SetPageControl(control);
    }
    form.Show();
    control->SetActivePage(sheets[1]);
    auto adapter = AttachAdapter<TSkPageControlWnd>(control->Handle(), skin.Manager, control);
    ::RedrawWindow(form.Handle(), nullptr, nullptr, kRedrawChildrenErasedNow);
    ad::test::PumpPending();
    HWND tabs = control->Handle();
    const ad::test::TPrintedImage shown = ad::test::ClientPixels(tabs);
    // Inside each tab's edge, beside its caption: its body.
    for (int i : {0, 1, 2}) {
        const RECT r = ItemRect(tabs, i);
        const COLORREF body = ColorToRGB(i == 1 ? kTabSelected : kTabNormal);
        EXPECT_EQ(shown.At(r.left + 4, r.top + 4), body) << "tab " << i;
        EXPECT_EQ(shown.At(r.right - 5, (r.top + r.bottom) / 2), body) << "tab " << i;
    }
    // The selected tab lies over its neighbours' adjoining edges and the frame's top.
    const TRect selected = adapter->TabRect(1, true);
    EXPECT_EQ(shown.At(selected.Left, (selected.Top + selected.Bottom) / 2), ColorToRGB(kTabSelectedEdge));
    EXPECT_EQ(shown.At(selected.Right - 1, (selected.Top + selected.Bottom) / 2), ColorToRGB(kTabSelectedEdge));
    EXPECT_EQ(shown.At((selected.Left + selected.Right) / 2, selected.Bottom - 1), ColorToRGB(kTabSelectedEdge));
    const TRect first = adapter->TabRect(0, false);
    EXPECT_EQ(shown.At((first.Left + first.Right) / 2, first.Top), ColorToRGB(kTabNormalEdge));
    // The shown page: the page frame's body, read from the page's own DC.
    HWND page = sheets[1]->Handle();
    RECT client{};
    ::GetClientRect(page, &client);
    EXPECT_EQ(ad::test::ShownPixel(page, client.right / 2, client.bottom / 2), ColorToRGB(kPageColor));
    EXPECT_EQ(ad::test::ShownPixel(page, 2, 2), ColorToRGB(kPageColor));
    for (int y = 0; y < shown.Height; ++y)
        for (int x = 0; x < shown.Width; ++x)
            ASSERT_NE(shown.At(x, y), RGB(255, 0, 255)) << "a mask's key colour shows at " << x << "," << y;
    // The tab under the mouse turns hot, and back when the mouse leaves; the
    // selected one stays selected under it.
    auto hover = [&](int index) {
        const RECT r = ItemRect(tabs, index);
        ::SendMessageW(tabs, WM_MOUSEMOVE, 0, MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        ::UpdateWindow(tabs);
    };
    auto body = [&](int index) {
        const RECT r = ItemRect(tabs, index);
        return ad::test::ShownPixel(tabs, r.left + 4, r.top + 4);
    };
    hover(2);
    EXPECT_EQ(body(2), ColorToRGB(kTabHot));
    EXPECT_EQ(body(0), ColorToRGB(kTabNormal));
    hover(1);
    EXPECT_EQ(body(1), ColorToRGB(kTabSelected));
    EXPECT_EQ(body(2), ColorToRGB(kTabNormal));
    hover(0);
    EXPECT_EQ(body(0), ColorToRGB(kTabHot));
    ::SendMessageW(tabs, WM_MOUSELEAVE, 0, 0);
    ::UpdateWindow(tabs);
    EXPECT_EQ(body(0), ColorToRGB(kTabNormal));
}

}  // namespace
}  // namespace ad::skin::adapters
