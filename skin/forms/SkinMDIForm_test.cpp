// A skinned MDI parent: its Window menu lists the children itself, the
// MDI client paints its area in the form's colour and scrolls only when a
// dragged thumb is released, and a maximised child's buttons are hit in the
// menu line.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/Handles.h"
#include "framework/RedrawFlags.h"
#include "framework/WindowSubclass.h"
#include "framework/testkit/PrintTestKit.h"
#include "skin/adapters/testkit/AdapterTestKit.h"
#include "skin/engine/win/SkinEngineLinks.h"
#include "skin/engine/win/SkinWindowAnimation.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/provider/SkMDIParentPart.h"
#include "skin/forms/SkinMDIForm.h"
#include "skin/forms/testkit/SkinFormsTestKit.h"
#include "skin/forms/testkit/WaitTestKit.h"
#include "testsupport/KeyboardTrace.h"
#include "testsupport/WindowManagerRun.h"

namespace ad::skin::forms {
namespace {

using namespace test;

constexpr UINT kFirstChildId = 0xFF00;
constexpr UINT kCascadeId = 0x4001;
constexpr UINT kCalcChildScroll = 0x3F;  // the MDI client works out its bars

const wchar_t* ChildClass() {
    static const wchar_t* name = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = ::DefMDIChildProcW;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = L"AdTestMdiChild";
        ::RegisterClassW(&wc);
        return L"AdTestMdiChild";
    }();
    return name;
}

// A skinned form with a menu bar (File, Window) holding an MDI client of three children.
struct TMdiParent {
    explicit TMdiParent(const char* skinName = nullptr) {
        if (skinName) skin.Manager->SetSkinName(skinName);
        form = std::make_unique<TForm>(nullptr);
        form->SetFormStyle(TFormStyle::fsMDIForm);
        menu = new TMainMenu(form.get());
        menu->Items().Add("&File");
        menu->Items().Add("&Window")->Add("&Cascade");
        form->SetMenu(menu);
        form->SetBounds(60, 60, 480, 360);
        form->SetCaption("MDI parent");
        form->Show();
        ad::test::PumpPending();
        wnd = form->Handle();
        provider = ProviderOf(*form);
        CLIENTCREATESTRUCT ccs{::GetSubMenu(menu->Handle(), 1), kFirstChildId};
        RECT r{};
        ::GetClientRect(wnd, &r);
        client = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr,
                                   WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 0, r.right,
                                   r.bottom, wnd, nullptr, ::GetModuleHandleW(nullptr), &ccs);
        for (const wchar_t* title : {L"First", L"Second", L"Hidden"}) children.push_back(NewChild(title));
        ::ShowWindow(children[2], SW_HIDE);
        ::SendMessageW(client, WM_MDIACTIVATE, WPARAM(children[1]), 0);
        ad::test::PumpPending();
    }
    ~TMdiParent() { form->Hide(); }
    HWND NewChild(const wchar_t* title) {
        MDICREATESTRUCTW mcs{};
        mcs.szClass = ChildClass();
        mcs.szTitle = title;
        mcs.hOwner = ::GetModuleHandleW(nullptr);
        mcs.x = mcs.y = CW_USEDEFAULT;
        mcs.cx = 160;
        mcs.cy = 100;
        mcs.style = WS_VISIBLE | WS_OVERLAPPEDWINDOW;
        return reinterpret_cast<HWND>(::SendMessageW(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    }
    HMENU WindowMenu() const { return ::GetSubMenu(menu->Handle(), 1); }

    TFormSkinFixture skin;
    std::unique_ptr<TForm> form;
    TMainMenu* menu = nullptr;
    HWND wnd = nullptr;
    TSkinProvider* provider = nullptr;
    HWND client = nullptr;
    std::vector<HWND> children;
};

struct TMenuEntry {
    std::wstring Text;
    UINT Id;
    bool Separator, Checked;
};

std::vector<TMenuEntry> Entries(HMENU menu) {
    std::vector<TMenuEntry> entries;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        wchar_t text[128] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = 128;
        ::GetMenuItemInfoW(menu, UINT(i), TRUE, &info);
        entries.push_back({text, info.wID, (info.fType & MFT_SEPARATOR) != 0, (info.fState & MFS_CHECKED) != 0});
    }
    return entries;
}

TEST(SkinMDIForm, TheWindowMenuListsTheVisibleChildrenOnceWithTheActiveOneChecked) {
    TMdiParent p;
    ASSERT_NE(p.provider, nullptr);
    ASSERT_NE(p.client, nullptr);
    TSkinMDIForm* support = p.provider->MDIParent().Support();
    ASSERT_NE(support, nullptr);
    EXPECT_EQ(support->ClientHandle(), p.client);
    support->WindowMenuIndex = 1;
    HMENU popup = p.WindowMenu();
    // What the system may have added stands in for its own list.
    ::AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(popup, MF_STRING, kFirstChildId + 7, L"1 Stale");

    for (int open = 0; open < 2; ++open) {
        EXPECT_EQ(::SendMessageW(p.wnd, WM_INITMENUPOPUP, WPARAM(popup), MAKELPARAM(1, FALSE)), 0);
        const std::vector<TMenuEntry> entries = Entries(popup);
        ASSERT_EQ(entries.size(), 4u) << "open " << open;
        EXPECT_EQ(entries[0].Text, L"&Cascade");  // the form's own item stays
        EXPECT_TRUE(entries[1].Separator);
        // Topmost first: the active child, then the other visible one.
        EXPECT_EQ(entries[2].Text, L"Second");
        EXPECT_TRUE(entries[2].Checked);
        EXPECT_EQ(entries[3].Text, L"First");
        EXPECT_FALSE(entries[3].Checked);
    }

    // Choosing an entry activates its child; a stale entry does nothing.
    const UINT firstId = Entries(popup)[3].Id;
    ::SendMessageW(p.wnd, WM_COMMAND, firstId, 0);
    EXPECT_EQ(support->ActiveChild(), p.children[0]);
    ::SendMessageW(p.wnd, WM_COMMAND, kWindowItemFirst + 40, 0);
    EXPECT_EQ(support->ActiveChild(), p.children[0]);

    // Another popup goes on to the form untouched; the system menu's size command is greyed.
    HMENU other = ::GetSubMenu(p.menu->Handle(), 0);
    const int before = ::GetMenuItemCount(other);
    ::SendMessageW(p.wnd, WM_INITMENUPOPUP, WPARAM(other), MAKELPARAM(0, FALSE));
    EXPECT_EQ(::GetMenuItemCount(other), before);
    HMENU system = ::GetSystemMenu(p.wnd, FALSE);
    ::EnableMenuItem(system, SC_SIZE, MF_BYCOMMAND | MF_ENABLED);
    ::SendMessageW(p.wnd, WM_INITMENUPOPUP, WPARAM(system), MAKELPARAM(0, TRUE));
    EXPECT_TRUE(::GetMenuState(system, SC_SIZE, MF_BYCOMMAND) & MF_GRAYED);
}

TEST(SkinMDIForm, TheClientPaintsTheFormColourAndScrollsOnlyOnTheThumbsRelease) {
    TMdiParent p;
    ASSERT_NE(p.provider, nullptr);
    std::vector<int> reached;  // scroll codes that reach the client's own procedure
    TWindowSubclass spy(p.client, [&](TMessage& m) {
        if (m.Msg == WM_VSCROLL) reached.push_back(LOWORD(m.WParam));
        return false;
    });
    ASSERT_NE(p.provider->MDIParent().Support(), nullptr);
    TSkMDIWnd* adapter = p.provider->MDIParent().Support()->Adapter();
    ASSERT_NE(adapter, nullptr);

    ::SendMessageW(p.client, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 5), 0);
    ::SendMessageW(p.client, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 9), 0);
    ::SendMessageW(p.client, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 9), 0);
    ::SendMessageW(p.client, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(reached, (std::vector<int>{SB_THUMBPOSITION, SB_LINEDOWN}));
    EXPECT_EQ(SendSkinCommand(p.client, SKC_LOCKREDRAW, SB_THUMBTRACK), 1);
    EXPECT_EQ(SendSkinCommand(p.client, SKC_LOCKREDRAW, SB_LINEDOWN), 0);

    // The area in the form's colour (the fixture has no MDIAREA section).
    RECT r{};
    ::GetClientRect(p.client, &r);
    HDC screen = ::GetDC(nullptr);
    OwnedMemoryDC dc(::CreateCompatibleDC(screen));
    OwnedBitmap bitmap(::CreateCompatibleBitmap(screen, r.right, r.bottom));
    ::ReleaseDC(nullptr, screen);
    SelectObjectScope select(dc.Get(), bitmap.Get());
    EXPECT_EQ(::SendMessageW(p.client, WM_ERASEBKGND, WPARAM(dc.Get()), 0), 1);
    EXPECT_EQ(::GetPixel(dc.Get(), r.right / 2, r.bottom - 3), COLORREF(ColorToRGB(p.provider->Painter().FormColor())));
    ::SetPixel(dc.Get(), 5, 5, RGB(1, 2, 3));
    EXPECT_EQ(::SendMessageW(p.client, WM_PRINT, WPARAM(dc.Get()), PRF_CLIENT), 0);
    EXPECT_EQ(::GetPixel(dc.Get(), 5, 5), COLORREF(ColorToRGB(p.provider->Painter().FormColor())));

    // With a maximised child the client paints nothing of its own.
    ::SendMessageW(p.client, WM_MDIMAXIMIZE, WPARAM(p.children[1]), 0);
    ad::test::PumpPending();
    EXPECT_TRUE(adapter->ChildMaximised());
    ::SetPixel(dc.Get(), 5, 5, RGB(1, 2, 3));
    EXPECT_EQ(::SendMessageW(p.client, WM_ERASEBKGND, WPARAM(dc.Get()), 0), 1);
    EXPECT_EQ(::GetPixel(dc.Get(), 5, 5), RGB(1, 2, 3));
}

// The client is a scrolling adapter of its own: its bars are the skin's, its
// frame and area come from the form's image when the form paints a
// background of its own (a gradient here), it refreshes its bars when a
// scroll ends, and holds its painting while a window animation runs.
TEST(SkinMDIForm, TheClientIsAnAdapterOfItsOwnOverTheFormsImage) {
    TMdiParent p("Gradient");
    ASSERT_NE(p.provider, nullptr);
    ASSERT_NE(p.provider->MDIParent().Support(), nullptr);
    // A spy below a fresh adapter: what the client's own procedure still sees.
    p.provider->MDIParent().Support()->Disconnect();
    adapters::test::TSpy below(p.client);
    p.provider->MDIParent().Support()->Connect();
    TSkMDIWnd* adapter = p.provider->MDIParent().Support()->Adapter();
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(adapters::GetScrollBarObject(p.client, 1), &adapter->VertBar());

    // The client shows its vertical bar (as it does for a child beyond its
    // bottom): a skinned one, in place of the system's bar and edge.
    ::ShowScrollBar(p.client, SB_VERT, TRUE);
    EXPECT_TRUE(adapter->VertBar().Visible);
    below.Seen.clear();
    ::RedrawWindow(p.client, nullptr, nullptr, kRedrawFrameNow);
    EXPECT_FALSE(below.Saw(WM_NCPAINT)) << "the system's bars and edge would paint over the skin's";
    // The end of a scroll refreshes the bar.
    SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 400, 100, 7, 0};
    ::SetScrollInfo(p.client, SB_VERT, &info, FALSE);
    SendSkinCommand(p.client, SKC_UNLOCKREDRAW);
    EXPECT_EQ(adapter->VertBar().ScrollInfo.nPos, 7);
    ::ShowScrollBar(p.client, SB_VERT, FALSE);
    ad::test::PumpPending();

    // Frame and area: the form's image at the client's place, not a flat form colour.
    const TSkinCacheImage& image = *p.provider->SkinData->CacheImage;
    RECT window{};
    ::GetWindowRect(p.client, &window);
    const TPoint origin = p.provider->Metrics().WindowOrigin();
    const int left = window.left - origin.X, top = window.top - origin.Y;
    const int height = window.bottom - window.top;
    auto imagePixel = [&](int x, int y) {
        HDC screen = ::GetDC(nullptr);
        OwnedMemoryDC dc(::CreateCompatibleDC(screen));
        OwnedBitmap bitmap(::CreateCompatibleBitmap(screen, 1, 1));
        ::ReleaseDC(nullptr, screen);
        SelectObjectScope select(dc.Get(), bitmap.Get());
        image.Draw(dc.Get(), 0, 0, {x, y, x + 1, y + 1});
        return ::GetPixel(dc.Get(), 0, 0);
    };
    ASSERT_NE(imagePixel(left, top), imagePixel(left, top + height - 1)) << "the fixture's gradient";
    for (int y : {0, height - 1})
        EXPECT_EQ(ad::test::ShownWindowPixel(p.client, 0, y), imagePixel(left, top + y)) << y;
    RECT client{};
    ::GetClientRect(p.client, &client);
    const auto area = ad::test::PrintInto(p.client, WM_ERASEBKGND, 0, client.right, client.bottom);
    EXPECT_EQ(area.At(1, 1), imagePixel(left + 3, top + 3));
    EXPECT_EQ(area.At(1, client.bottom - 2), imagePixel(left + 3, top + 2 + client.bottom - 1));

    // No painting of its own while a window animation shows the form's image.
    SetSkinAnimationRunning(true);
    below.Seen.clear();
    ::SendMessageW(p.client, WM_PAINT, 0, 0);
    SetSkinAnimationRunning(false);
    EXPECT_FALSE(below.Saw(WM_PAINT));
}

// Printing the client gives its skinned bars with the area; tiling or
// cascading takes the system menu off the active child and nothing else's.
TEST(SkinMDIForm, PrintingTheClientGivesItsBarsAndArrangingTakesTheActiveChildsSystemMenu) {
    TMdiParent p;
    ASSERT_NE(p.provider, nullptr);
    ASSERT_NE(p.provider->MDIParent().Support(), nullptr);
    TSkMDIWnd* adapter = p.provider->MDIParent().Support()->Adapter();
    ASSERT_NE(adapter, nullptr);
    ::ShowScrollBar(p.client, SB_VERT, TRUE);
    ASSERT_TRUE(adapter->VertBar().Visible);
    ::RedrawWindow(p.client, nullptr, nullptr, kRedrawFrameNow);

    RECT window{};
    ::GetWindowRect(p.client, &window);
    const TRect bar = adapter->BarRect(adapter->VertBar());
    ASSERT_GT(bar.Height(), 0);
    const int x = (bar.Left + bar.Right) / 2 - window.left, y = (bar.Top + bar.Bottom) / 2 - window.top;
    const auto printed = ad::test::PrintInto(p.client, WM_PRINT, PRF_CLIENT | PRF_NONCLIENT,
                                             window.right - window.left, window.bottom - window.top);
    EXPECT_NE(printed.At(x, y), ad::test::kUnpainted) << "the bar left out of the print";
    EXPECT_EQ(printed.At(x, y), ad::test::ShownWindowPixel(p.client, x, y)) << "the print's bar is the shown one";
    EXPECT_EQ(printed.At(1, 1), COLORREF(ColorToRGB(p.provider->Painter().FormColor())));
    ::ShowScrollBar(p.client, SB_VERT, FALSE);

    for (UINT arrange : {UINT(WM_MDITILE), UINT(WM_MDICASCADE)}) {
        for (HWND child : p.children)
            ::SetWindowLongPtrW(child, GWL_STYLE, ::GetWindowLongPtrW(child, GWL_STYLE) | WS_SYSMENU);
        ::SendMessageW(p.client, arrange, 0, 0);
        const HWND active = reinterpret_cast<HWND>(::SendMessageW(p.client, WM_MDIGETACTIVE, 0, 0));
        ASSERT_NE(active, nullptr);
        for (HWND child : p.children)
            EXPECT_EQ((::GetWindowLongPtrW(child, GWL_STYLE) & WS_SYSMENU) != 0, child != active)
                << "message " << arrange << ", child " << child;
    }
    ad::test::PumpPending();
}

TEST(SkinMDIForm, AMaximisedChildsButtonsAreHitInTheMenuLine) {
    TMdiParent p;
    ASSERT_NE(p.provider, nullptr);
    ASSERT_NE(p.provider->MDIParent().Support(), nullptr);
    EXPECT_FALSE(p.provider->MDIParent().Support()->ChildButtonsVisible());
    ::SendMessageW(p.client, WM_MDIMAXIMIZE, WPARAM(p.children[1]), 0);
    p.provider->RefreshNonClient();
    ad::test::PumpPending();
    ASSERT_TRUE(p.provider->MDIParent().Support()->ChildButtonsVisible());
    p.provider->MDIParent().Support()->LayoutButtons();

    // Right-aligned in the menu line: minimise, restore, close.
    const TRect close = p.provider->Captions().Element(ceMdiClose).Rect;
    const TRect restore = p.provider->Captions().Element(ceMdiRestore).Rect;
    const TRect minimise = p.provider->Captions().Element(ceMdiMin).Rect;
    EXPECT_EQ(close.Right, p.provider->Metrics().ImageWidth() - p.provider->Metrics().BorderWidthTotal() - 1);
    EXPECT_LT(restore.Right, close.Left + 1);
    EXPECT_LT(minimise.Right, restore.Left + 1);
    const int menuTop = p.provider->Metrics().TopBorderTotal() + p.provider->Metrics().CaptionHeight();
    EXPECT_GE(close.Top, menuTop);
    EXPECT_LE(close.Bottom, menuTop + p.provider->MenuLine().Height());
    auto centre = [](const TRect& r) { return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; };
    EXPECT_EQ(HitAt(p.wnd, centre(close).X, centre(close).Y), kHitMdiClose);
    EXPECT_EQ(HitAt(p.wnd, centre(restore).X, centre(restore).Y), kHitMdiRestore);
    EXPECT_EQ(HitAt(p.wnd, centre(minimise).X, centre(minimise).Y), kHitMdiMinimize);
    EXPECT_EQ(HitAt(p.wnd, minimise.Left - 40, centre(minimise).Y), HTMENU);

    // The restore button restores the child (the parent itself is not maximised).
    const LPARAM onRestore = ScreenPoint(p.wnd, centre(restore).X, centre(restore).Y);
    ::SendMessageW(p.wnd, WM_NCLBUTTONDOWN, kHitMdiRestore, onRestore);
    ::SendMessageW(p.wnd, WM_NCLBUTTONUP, kHitMdiRestore, onRestore);
    ad::test::PumpPending();
    EXPECT_FALSE(::IsZoomed(p.children[1]));
    EXPECT_FALSE(p.provider->MDIParent().Support()->ChildButtonsVisible());
    ::SendMessageW(p.client, WM_MDIMAXIMIZE, WPARAM(p.children[1]), 0);
    ad::test::PumpPending();
    ASSERT_TRUE(p.provider->MDIParent().Support()->ChildButtonsVisible());

    // Pressing and releasing the close button closes the active child.
    const LPARAM at = ScreenPoint(p.wnd, centre(close).X, centre(close).Y);
    ::SendMessageW(p.wnd, WM_NCLBUTTONDOWN, kHitMdiClose, at);
    ::SendMessageW(p.wnd, WM_NCLBUTTONUP, kHitMdiClose, at);
    ad::test::PumpPending();
    EXPECT_FALSE(::IsWindow(p.children[1]));
    ad::test::SaveScreenshot(p.wnd, "mdi_parent");
}

// The menu line shows the buttons of the active child as it allows them: when
// another child becomes active, or the maximised one is restored, the form's
// frame is made again (the child windows have no provider of their own to ask for it).
TEST(SkinMDIForm, TheMenuLineFollowsTheActiveChildsButtons) {
    TMdiParent p;
    ASSERT_NE(p.provider, nullptr);
    TSkMDIParentPart& parent = p.provider->MDIParent();
    const LONG_PTR style = ::GetWindowLongPtrW(p.children[0], GWL_STYLE);
    ::SetWindowLongPtrW(p.children[0], GWL_STYLE, style & ~LONG_PTR(WS_MINIMIZEBOX));
    ::SendMessageW(p.client, WM_MDIMAXIMIZE, WPARAM(p.children[1]), 0);
    ad::test::PumpPending();
    ASSERT_TRUE(parent.Support()->ChildButtonsVisible());
    auto minimisePixel = [&] {
        const TRect r = p.provider->Captions().Element(ceMdiMin).Rect;
        return GetPixel32(p.provider->SkinData->CacheImage->View(), (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    };
    const uint32_t allowed = minimisePixel();
    const uint32_t version = p.provider->Painter().ImageVersion();
    ::SendMessageW(p.client, WM_MDIACTIVATE, WPARAM(p.children[0]), 0);
    ad::test::PumpPending();
    ASSERT_EQ(parent.Support()->ActiveChild(), p.children[0]);
    EXPECT_GT(p.provider->Painter().ImageVersion(), version) << "the frame made again";
    EXPECT_NE(minimisePixel(), allowed) << "the new child cannot be minimised";
    // Restored: no buttons, and the line is measured again.
    ::SendMessageW(p.client, WM_MDIRESTORE, WPARAM(p.children[0]), 0);
    ad::test::PumpPending();
    EXPECT_FALSE(parent.Support()->ChildButtonsVisible());
    EXPECT_EQ(p.provider->MenuLine().Count(), 1);
}

// In the form's menu loop the system would draw its own buttons of a
// maximised child in the menu line: the "skMDIIcons" window covers them with
// the skinned ones from the form's image until the loop ends.
TEST(SkinMDIForm, AMenuLoopCoversAMaximisedChildsButtonsWithTheSkinnedOnes) {
    TMdiParent p;
    ASSERT_NE(p.provider, nullptr);
    TSkMDIParentPart& parent = p.provider->MDIParent();
    ::SendMessageW(p.wnd, WM_ENTERMENULOOP, 0, 0);
    EXPECT_EQ(parent.Icons(), nullptr) << "no maximised child, nothing to cover";
    ::SendMessageW(p.wnd, WM_EXITMENULOOP, 0, 0);

    ::SendMessageW(p.client, WM_MDIMAXIMIZE, WPARAM(p.children[1]), 0);
    p.provider->RefreshNonClient();
    ad::test::PumpPending();
    ASSERT_TRUE(parent.Support()->ChildButtonsVisible());
    parent.Support()->LayoutButtons();
    ::SendMessageW(p.wnd, WM_ENTERMENULOOP, 0, 0);
    ASSERT_NE(parent.Icons(), nullptr);
    EXPECT_TRUE(parent.Busy());
    HWND icons = parent.Icons()->Handle();
    EXPECT_TRUE(::IsWindowVisible(icons));
    EXPECT_EQ(::GetForegroundWindow() == icons, false) << "shown without activation";
    wchar_t name[32] = {};
    ::GetWindowTextW(icons, name, 32);
    EXPECT_STREQ(name, L"skMDIIcons");

    // Right over the three buttons, whose pixels it shows: as wide as the
    // skin's buttons make them (this skin's are wider than a third of 60).
    const TPoint origin = p.provider->Metrics().ImageOrigin();
    RECT r{};
    ::GetWindowRect(icons, &r);
    const TRect min = p.provider->Captions().Element(ceMdiMin).Rect;
    const TRect close = p.provider->Captions().Element(ceMdiClose).Rect;
    ASSERT_GT(3 * (close.Right - close.Left), 60);
    EXPECT_EQ(r.left, origin.X + min.Left);
    EXPECT_GE(r.right, origin.X + close.Right);
    EXPECT_LE(r.top, origin.Y + close.Top);
    EXPECT_GE(r.bottom, origin.Y + close.Bottom);
    ::RedrawWindow(icons, nullptr, nullptr, kRedrawErasedNow);
    const TSkinCacheImage& image = *p.provider->SkinData->CacheImage;
    for (const TSkCaptionElementId id : {ceMdiMin, ceMdiRestore, ceMdiClose}) {
        const TRect b = p.provider->Captions().Element(id).Rect;
        const int cx = origin.X + (b.Left + b.Right) / 2, cy = origin.Y + (b.Top + b.Bottom) / 2;
        ASSERT_TRUE(cx >= r.left && cx < r.right && cy >= r.top && cy < r.bottom) << "button " << int(id);
        const auto want = ad::test::PaintedImage(1, 1, [&](HDC dc) {
            image.Draw(dc, 0, 0, {cx - origin.X, cy - origin.Y, cx - origin.X + 1, cy - origin.Y + 1});
        });
        EXPECT_EQ(ad::test::ShownPixel(icons, cx - r.left, cy - r.top), want.At(0, 0)) << "button " << int(id);
    }

    ::SendMessageW(p.wnd, WM_EXITMENULOOP, 0, 0);
    EXPECT_EQ(parent.Icons(), nullptr);
    EXPECT_FALSE(::IsWindow(icons));
    EXPECT_FALSE(parent.Busy());
}

// A maximised child's buttons lie where the form's image shows them, with a
// border window round the form too (its skin's frame and title differ from
// the system's, and it has shadow margins): they are hit there, and in the
// menu loop the "skMDIIcons" window lies over them, its right end the menu
// line's.
TEST(SkinMDIForm, AMaximisedChildsButtonsAreHitAndCoveredWhereTheImageShowsThem) {
    TSkBorderForm::AlphaShowsSeam = [] { return true; };
    struct TSeamBack {
        ~TSeamBack() { TSkBorderForm::AlphaShowsSeam = nullptr; }
    } seamBack;
    for (const bool bordered : {false, true}) {
        SCOPED_TRACE(bordered ? "with a border window" : "plain");
        TMdiParent p;
        ASSERT_NE(p.provider, nullptr);
        p.skin.Manager->AnimEffects.SkinChanging.Active = false;
        p.skin.Manager->SetExtendedBorders(bordered);
        ::SendMessageW(p.client, WM_MDIMAXIMIZE, WPARAM(p.children[1]), 0);
        p.provider->RefreshNonClient();
        ad::test::PumpPending();
        ASSERT_EQ(p.provider->BorderForm() != nullptr, bordered);
        if (bordered) {
            ASSERT_GT(p.provider->Metrics().ShadowMargins().Right, 0);
        }
        TSkMDIParentPart& parent = p.provider->MDIParent();
        ASSERT_TRUE(parent.Support()->ChildButtonsVisible());
        parent.Support()->LayoutButtons();
        ad::test::SaveScreenshot(bordered ? p.provider->BorderForm()->Handle() : p.wnd,
                                 bordered ? "mdi_buttons_border_window" : "mdi_buttons_plain");
        RECT image{}, window{};
        ::GetWindowRect(bordered ? p.provider->BorderForm()->Handle() : p.wnd, &image);
        ::GetWindowRect(p.wnd, &window);
        const TSkCaptionButtonsPart& captions = p.provider->Captions();
        const TRect close = captions.Element(ceMdiClose).Rect;
        for (const auto& [id, code] : {std::pair{ceMdiClose, kHitMdiClose}, std::pair{ceMdiRestore, kHitMdiRestore},
                                       std::pair{ceMdiMin, kHitMdiMinimize}}) {
            const TRect r = captions.Element(id).Rect;
            const int x = image.left + (r.Left + r.Right) / 2 - window.left;
            const int y = image.top + (r.Top + r.Bottom) / 2 - window.top;
            EXPECT_EQ(HitAt(p.wnd, x, y), code) << "button " << int(id);
        }

        ::SendMessageW(p.wnd, WM_ENTERMENULOOP, 0, 0);
        ASSERT_NE(parent.Icons(), nullptr);
        RECT icons{};
        ::GetWindowRect(parent.Icons()->Handle(), &icons);
        EXPECT_EQ(icons.right, image.left + close.Right + 1) << "the menu line's right end";
        EXPECT_LE(icons.top, image.top + close.Top);
        EXPECT_GE(icons.bottom, image.top + close.Bottom);
        ::SendMessageW(p.wnd, WM_EXITMENULOOP, 0, 0);
        p.skin.Manager->SetExtendedBorders(false);
    }
}

// The box of the window's region (empty without one).
RECT RegionBox(HWND wnd) {
    OwnedRegion region(::CreateRectRgn(0, 0, 0, 0));
    RECT box{};
    if (::GetWindowRgn(wnd, region.Get()) != ERROR) ::GetRgnBox(region.Get(), &box);
    return box;
}

// Through the menu loop over a maximised child the form keeps its shape: a
// size change meanwhile is shaped after the loop.
TEST(SkinMDIForm, AMenuLoopOverAMaximisedChildFreezesTheFormsRegion) {
    TMdiParent p;
    ASSERT_NE(p.provider, nullptr);
    ::SendMessageW(p.client, WM_MDIMAXIMIZE, WPARAM(p.children[1]), 0);
    p.provider->RefreshNonClient();
    ad::test::PumpPending();
    ::RedrawWindow(p.wnd, nullptr, nullptr, kRedrawFrameNow);
    RECT wr{};
    ::GetWindowRect(p.wnd, &wr);
    const int w = wr.right - wr.left, h = wr.bottom - wr.top;
    ASSERT_EQ(RegionBox(p.wnd).right, w);
    ::SendMessageW(p.wnd, WM_ENTERMENULOOP, 0, 0);
    ASSERT_TRUE(p.provider->MDIParent().Busy());
    EXPECT_TRUE(p.provider->Region().Frozen());
    ::SetWindowPos(p.wnd, nullptr, 0, 0, w + 40, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::RedrawWindow(p.wnd, nullptr, nullptr, kRedrawFrameNow);
    EXPECT_EQ(RegionBox(p.wnd).right, w) << "no new shape during the loop";
    ::SendMessageW(p.wnd, WM_EXITMENULOOP, 0, 0);
    EXPECT_FALSE(p.provider->Region().Frozen());
    ::RedrawWindow(p.wnd, nullptr, nullptr, kRedrawFrameNow);
    EXPECT_EQ(RegionBox(p.wnd).right, w + 40) << "shaped for the new size after it";
}

// Handles the queued messages one at a time until done() or the time is up:
// a window that never takes its paint would keep a pump that empties the
// queue busy with it for ever.
bool HandleMessagesUntil(const std::function<bool()>& done, ULONGLONG ms) {
    const ULONGLONG until = ::GetTickCount64() + ms;
    MSG msg;
    while (!done() && ::GetTickCount64() < until) {
        if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        } else {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    }
    return done();
}

int gTicks = 0;
void CALLBACK CountTick(HWND, UINT, UINT_PTR, DWORD) { ++gTicks; }

// While a window animation shows the form's image, the client draws nothing
// but takes the paint the queue hands it: left invalid it would get WM_PAINT
// again at once, for ever, and the timer that ends the animation (paints come
// before timers) would never tick.
TEST(SkinMDIForm, WhileAnAnimationRunsTheClientTakesItsPaintsAndTimersTick) {
    TMdiParent p("Gradient");
    ASSERT_NE(p.provider, nullptr);
    ASSERT_NE(p.provider->MDIParent().Support()->Adapter(), nullptr);
    bool ticked = false;
    RECT left{};
    {
        TAnimationRunningScope running;
        ::InvalidateRect(p.client, nullptr, TRUE);  // the paint comes from the queue, not sent
        gTicks = 0;
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, &CountTick);
        ticked = HandleMessagesUntil([] { return gTicks > 0; }, kWaitMs);
        ::KillTimer(nullptr, timer);
        ::GetUpdateRect(p.client, &left, FALSE);
    }
    EXPECT_TRUE(ticked) << "the client's paint came back without end";
    EXPECT_TRUE(::IsRectEmpty(&left));
    ad::test::PumpPending();
}

// Without the skin's scroll tracks the client's bars are the system's: with
// both shown and worked out by the client, the system paints
// them where it keeps their room, the client beside them answers as client,
// and a press on the down arrow through the X server scrolls the children.
TEST(SkinMDIFormXInput, WithoutScrollTracksTheClientsBarsAreTheSystems) {
    TMdiParent p("NoTracks");
    ASSERT_NE(p.provider, nullptr);
    ASSERT_NE(p.provider->MDIParent().Support(), nullptr);
    TSkMDIWnd* adapter = p.provider->MDIParent().Support()->Adapter();
    ASSERT_NE(adapter, nullptr);
    // A child beyond the client's corner: the client shows both bars and works them out.
    RECT area{};
    ::GetClientRect(p.client, &area);
    ::SetWindowPos(p.children[0], nullptr, area.right + 40, area.bottom + 40, 170, 110, SWP_NOZORDER | SWP_NOACTIVATE);
    ::ShowScrollBar(p.client, SB_BOTH, TRUE);
    for (const int kind : {SB_HORZ, SB_VERT}) ::SetScrollRange(p.client, kind, 0, 200, TRUE);
    ::SendMessageW(p.client, kCalcChildScroll, 0, 0);
    ad::test::PumpPending();
    ASSERT_TRUE(StyleOf(p.client) & WS_VSCROLL);
    ASSERT_TRUE(StyleOf(p.client) & WS_HSCROLL);
    EXPECT_FALSE(adapter->VertBar().Visible) << "the bar is the system's";
    EXPECT_FALSE(adapter->HorzBar().Visible);

    // The bar where the system placed it, painted over with a trap colour:
    // the frame's paint draws the system's bar there again.
    SCROLLBARINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(::GetScrollBarInfo(p.client, OBJID_VSCROLL, &info));
    RECT window{};
    ::GetWindowRect(p.client, &window);
    const RECT& bar = info.rcScrollBar;
    const int arrow = bar.right - bar.left;
    ASSERT_GT(arrow, 4);
    const RECT down{bar.left - window.left, bar.bottom - arrow - window.top, bar.right - window.left,
                    bar.bottom - window.top};
    {
        WindowDC dc(p.client, WindowDC::WholeWindow{});
        RECT local = bar;
        ::OffsetRect(&local, -window.left, -window.top);
        OwnedBrush trap(::CreateSolidBrush(ad::test::kUnpainted));
        ::FillRect(dc.Get(), &local, trap.Get());
    }
    ::RedrawWindow(p.client, nullptr, nullptr, kRedrawFrameNow);
    ad::test::PumpPending();
    // The system's arrow: a light face with a dark glyph, nothing of the area's colour.
    const auto shown = ad::test::Crop(ad::test::WindowPixels(p.client), down);
    const COLORREF areaColour = ColorToRGB(p.provider->Painter().FormColor());
    int dark = 0, light = 0;
    for (const uint32_t pixel : shown.Pixels) {
        const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        dark += r < 0x80 && g < 0x80 && b < 0x80;
        light += r >= 0xC0 && g >= 0xC0 && b >= 0xC0 && RGB(r, g, b) != areaColour;
    }
    EXPECT_GT(dark, 0) << "the glyph";
    EXPECT_GT(light, shown.Width * shown.Height / 2) << "the face";
    EXPECT_EQ(ad::test::CountPixels(shown, RECT{0, 0, shown.Width, shown.Height}, areaColour), 0);
    EXPECT_EQ(ad::test::CountPixels(shown, RECT{0, 0, shown.Width, shown.Height}, ad::test::kUnpainted), 0);

    // Beside the bar, inside the client, the client answers.
    RECT client{};
    ::GetClientRect(p.client, &client);
    POINT inside{client.right - 3, client.bottom / 2};
    ::ClientToScreen(p.client, &inside);
    EXPECT_EQ(::SendMessageW(p.client, WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y)), HTCLIENT);
    POINT onBar{(bar.left + bar.right) / 2, bar.bottom - arrow / 2};
    EXPECT_EQ(::SendMessageW(p.client, WM_NCHITTEST, 0, MAKELPARAM(onBar.x, onBar.y)), HTVSCROLL);

    // A press on the down arrow scrolls: the children move up.
    auto childTop = [&] {
        RECT r{};
        ::GetWindowRect(p.children[1], &r);
        return r.top;
    };
    const LONG before = childTop();
    // The press goes where the display shows a window: the form must show there first.
    std::string shownAt;
    ad::test::PumpUntil([&] { return (shownAt = ad::test::XWindowNameAt(onBar.x, onBar.y)) == "MDI parent"; },
                        kWaitMs);
    ASSERT_EQ(shownAt, "MDI parent") << "the display's window at the down arrow";
    ASSERT_TRUE(RunXToolToEnd("click 1"));  // the pointer is there
    EXPECT_TRUE(ad::test::PumpUntil([&] { return childTop() < before; }, kWaitMs))
        << "the window at the arrow: " << ad::test::WindowWho(::WindowFromPoint(onBar)) << "; "
        << ad::test::KeyboardWho();
    RunXToolToEnd("mousemove --sync 0 0");
    PostedSoFarHandled();
}

}  // namespace
}  // namespace ad::skin::forms
