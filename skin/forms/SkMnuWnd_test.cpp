// Popup-menu windows of skinned menus: the adapter, the region and alpha of
// an open popup, what one drawn by the system keeps, and nothing left behind.
#include "skin/forms/SkMnuWnd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#include "framework/ExtCtrls.h"
#include "framework/Forms.h"
#include "framework/WindowSubclass.h"
#include "framework/testkit/PrintTestKit.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/forms/testkit/SkinMenusTestKit.h"
#include "testsupport/GuiTest.h"

namespace ad::skin::forms {
namespace {

using namespace test;

// What an open popup showed, read by a timer that then ends the menu.
struct TOpenPopup {
    bool seen = false;
    bool adapter = false;
    bool layered = false;
    BYTE alpha = 0;
    bool regionSet = false, regionHasOrigin = true;
    bool skinnedDrawing = false;
    // What the window shows (its own DC, not the screen, where other windows
    // may lie over it) one pixel inside each edge, at its middle: left, top, right, bottom.
    COLORREF edges[4] = {};
};

TOpenPopup ShowPopup(TPopupMenu& popup) {
    TOpenPopup open;
    TTimer closer(nullptr);
    closer.SetInterval(10);
    int ticks = 0, shownTicks = 0;
    closer.OnTimer = [&](TObject*) {
        if (++ticks > 300) {  // never shown: end the menu all the same
            ::EndMenu();
            return;
        }
        HWND wnd = OpenPopupWindow();
        // A few ticks after it shows, so that it has painted.
        if (!wnd || ++shownTicks < 3) return;
        open.seen = true;
        open.adapter = ::GetPropW(wnd, kSkinAdapterProp) != nullptr;
        open.layered = (::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
        DWORD flags = 0;
        if (open.layered) ::GetLayeredWindowAttributes(wnd, nullptr, &open.alpha, &flags);
        OwnedRegion region(::CreateRectRgn(0, 0, 0, 0));
        open.regionSet = ::GetWindowRgn(wnd, region.Get()) != ERROR;
        if (open.regionSet) open.regionHasOrigin = ::PtInRegion(region.Get(), 0, 0) != FALSE;
        TSkinableMenus* menus = DefaultSkinableMenus();
        open.skinnedDrawing = menus && menus->GetPopupCache(nullptr, wnd, false) != nullptr;
        RECT r{};
        ::GetWindowRect(wnd, &r);
        const int w = r.right - r.left, h = r.bottom - r.top;
        const POINT at[4] = {{1, h / 2}, {w / 2, 1}, {w - 2, h / 2}, {w / 2, h - 2}};
        for (int i = 0; i < 4; ++i) open.edges[i] = ad::test::ShownWindowPixel(wnd, at[i].x, at[i].y);
        ::EndMenu();
    };
    popup.Popup(200, 150);
    return open;
}

// A popup of programs, like the tray's, shown for a form.
struct TTrayLikeMenu {
    explicit TTrayLikeMenu(TForm* form, int count = 30) {
        popup.PopupComponent = form;
        auto* category = popup.Items().Add("Programs");
        for (int i = 0; i < count; ++i) {
            auto* item = popup.Items().Add("Program " + std::to_string(i));
            if (i > 0 && i % 25 == 0) item->Break = TMenuBreak::mbBarBreak;
        }
        category->Add("Inside");
        popup.Items().Add("-");
        popup.Items().Add("Exit");
    }
    TPopupMenu popup{nullptr};
};

TEST(SkinnedPopupMenus, AnOpenPopupIsAdaptedLayeredByTheMenuAlphaAndShapedByItsFrame) {
    TMenuSkinFixture fixture;
    TForm form(nullptr);
    form.Show();
    TTrayLikeMenu tray(&form);
    fixture.Menus().SetMenuSkinned(&tray.popup, true);
    ASSERT_TRUE(tray.popup.OwnerDraw);
    for (const int alpha : {200, 255}) {
        SCOPED_TRACE(alpha);
        fixture.Manager->MenuSupport.AlphaBlend = uint8_t(alpha);
        const TOpenPopup open = ShowPopup(tray.popup);
        ASSERT_TRUE(open.seen);
        EXPECT_TRUE(open.adapter);
        EXPECT_TRUE(open.skinnedDrawing);
        EXPECT_EQ(open.layered, alpha != 255);
        if (alpha != 255) {
            EXPECT_EQ(open.alpha, alpha);
        }
        // The frame mask cuts nothing: the region leaves out the origin pixel only.
        EXPECT_TRUE(open.regionSet);
        EXPECT_FALSE(open.regionHasOrigin);
        // Once closed, nothing of the popup stays.
        PurgeClosedMenuWindowAdapters();
        EXPECT_EQ(MenuWindowAdapterCount(), 0);
        EXPECT_EQ(fixture.Menus().PopupCacheCount(), 0);
    }
}

// The popup paints itself: the system's own background and raised edge,
// drawn over the skin's frame by the system's paint, once showed on screen
// where the skin's border should be.
TEST(SkinnedPopupMenus, TheSkinsBorderShowsAllRoundThePopup) {
    TMenuSkinFixture fixture;
    TForm form(nullptr);
    form.Show();
    TTrayLikeMenu tray(&form);
    fixture.Menus().SetMenuSkinned(&tray.popup, true);
    const TOpenPopup open = ShowPopup(tray.popup);
    ASSERT_TRUE(open.seen);
    for (int side = 0; side < 4; ++side) {
        SCOPED_TRACE(side);
        EXPECT_EQ(open.edges[side], ColorToRGB(kMenuBorder));
    }
}

// A column that starts with a bar shows a line of the menu's own colour in
// the gap before it; one that starts without a bar shows the frame there.
// The frame is a gradient, so the flat colour shows only where the line is.
TEST(SkinnedPopupMenus, AColumnStartedWithABarShowsALineOfTheMenusColourBeforeIt) {
    TMenuSkinFixture fixture({.GradientFrame = true});
    TForm form(nullptr);
    form.Show();
    for (const TMenuBreak kind : {TMenuBreak::mbBarBreak, TMenuBreak::mbBreak}) {
        SCOPED_TRACE(int(kind));
        TPopupMenu popup(nullptr);
        popup.PopupComponent = &form;
        for (const char* name : {"First", "Second", "Third", "Fourth"}) popup.Items().Add(name);
        popup.Items().Items(2)->Break = kind;
        fixture.Menus().SetMenuSkinned(&popup, true);
        COLORREF line = CLR_INVALID, beside = CLR_INVALID, lower = CLR_INVALID;
        TTimer closer(nullptr);
        closer.SetInterval(10);
        int ticks = 0, shownTicks = 0;
        closer.OnTimer = [&](TObject*) {
            HWND wnd = OpenPopupWindow();
            if (++ticks > 300 || (wnd && ++shownTicks >= 3)) {
                if (wnd) {
                    RECT window{}, third{}, fourth{};
                    ::GetWindowRect(wnd, &window);
                    HMENU menu = reinterpret_cast<HMENU>(::SendMessageW(wnd, MN_GETHMENU, 0, 0));
                    ::GetMenuItemRect(nullptr, menu, 2, &third);
                    ::GetMenuItemRect(nullptr, menu, 3, &fourth);
                    const int x = third.left - 2 - window.left;
                    line = ad::test::ShownWindowPixel(wnd, x, (third.top + third.bottom) / 2 - window.top);
                    lower = ad::test::ShownWindowPixel(wnd, x, (fourth.top + fourth.bottom) / 2 - window.top);
                    beside = ad::test::ShownWindowPixel(wnd, x - 1, (third.top + third.bottom) / 2 - window.top);
                }
                ::EndMenu();
            }
        };
        popup.Popup(200, 150);
        ASSERT_NE(line, CLR_INVALID);
        EXPECT_NE(beside, ColorToRGB(kMenuFrame));
        if (kind == TMenuBreak::mbBarBreak) {
            EXPECT_EQ(line, ColorToRGB(kMenuFrame));
            EXPECT_EQ(lower, ColorToRGB(kMenuFrame));  // down the whole column
        } else {
            EXPECT_NE(line, ColorToRGB(kMenuFrame));
        }
    }
}

TEST(SkinnedPopupMenus, ItemsAreMeasuredOnceAcrossReopeningAndItemsAddedLaterAreSkinned) {
    TMenuSkinFixture fixture;
    TForm form(nullptr);
    form.Show();
    TTrayLikeMenu tray(&form, 60);
    TSkinableMenus& menus = fixture.Menus();
    menus.SetMenuSkinned(&tray.popup, true);
    auto* late = tray.popup.Items().Add("Added later");  // no handler until the menu opens
    EXPECT_FALSE(TSkinableMenus::HasSkinHandlers(late));
    const int before = menus.TextMeasureCount();
    ASSERT_TRUE(ShowPopup(tray.popup).seen);
    const int firstOpen = menus.TextMeasureCount() - before;
    EXPECT_TRUE(TSkinableMenus::HasSkinHandlers(late));
    EXPECT_EQ(firstOpen, tray.popup.Items().Count());  // once per top item
    ASSERT_TRUE(ShowPopup(tray.popup).seen);
    EXPECT_EQ(menus.TextMeasureCount() - before, firstOpen);  // the reopen measured nothing
}

// The visible popup-menu windows of this thread.
int OpenPopupCount() {
    int count = 0;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND wnd, LPARAM data) -> BOOL {
            char name[16] = {};
            ::GetClassNameA(wnd, name, sizeof name);
            if (std::string(name) == "#32768" && ::IsWindowVisible(wnd)) ++*reinterpret_cast<int*>(data);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

TEST(SkinnedPopupMenus, ASubMenuClosingLeavesItsParentsFrameAndSkinning) {
    TMenuSkinFixture fixture;
    TForm form(nullptr);
    form.Show();
    TTrayLikeMenu tray(&form);  // its first item opens a sub-menu
    fixture.Menus().SetMenuSkinned(&tray.popup, true);
    struct Seen {
        bool subOpened = false, subClosed = false;
        bool frameKept = false, stillSkinned = false;
    } seen;
    TTimer driver(nullptr);
    driver.SetInterval(10);
    int ticks = 0, phase = 0, settle = 0;
    HWND top = nullptr;
    driver.OnTimer = [&](TObject*) {
        if (++ticks > 400) {  // never got there: end the menu all the same
            ::EndMenu();
            return;
        }
        const int open = OpenPopupCount();
        if (phase == 0 && open == 1 && ++settle > 3) {  // shown and painted: open the first item's sub-menu
            top = OpenPopupWindow();
            ::PostMessageW(top, WM_KEYDOWN, VK_DOWN, 0);
            ::PostMessageW(top, WM_KEYDOWN, VK_RIGHT, 0);
            phase = 1;
            settle = 0;
        } else if (phase == 1 && open == 2 && ++settle > 3) {  // the sub-menu shows: close it again
            seen.subOpened = true;
            ::PostMessageW(top, WM_KEYDOWN, VK_LEFT, 0);
            phase = 2;
            settle = 0;
        } else if (phase == 2 && open == 1 && ++settle > 3) {  // back to the parent alone
            seen.subClosed = true;
            TSkinableMenus* menus = DefaultSkinableMenus();
            seen.frameKept = menus && menus->GetPopupCache(nullptr, top, false) != nullptr;
            seen.stillSkinned = menus && menus->PopupShowing;
            ::EndMenu();
            phase = 3;
        }
    };
    tray.popup.Popup(200, 150);
    ASSERT_TRUE(seen.subOpened);
    ASSERT_TRUE(seen.subClosed);
    // The parent's frame is not made again, and its window goes on being painted by the skin.
    EXPECT_TRUE(seen.frameKept);
    EXPECT_TRUE(seen.stillSkinned);
    PurgeClosedMenuWindowAdapters();
    EXPECT_EQ(fixture.Menus().PopupCacheCount(), 0) << "the last popup to close takes the frames";
}

TEST(SkinnedPopupMenus, WithSkinnedPopupsOffAPopupIsDrawnByTheSystem) {
    TMenuSkinFixture fixture;
    fixture.Manager->SetSkinnedPopups(false);
    TForm form(nullptr);
    form.Show();
    TTrayLikeMenu tray(&form);
    fixture.Menus().SetMenuSkinned(&tray.popup, true);
    EXPECT_FALSE(tray.popup.OwnerDraw);
    const TOpenPopup open = ShowPopup(tray.popup);
    ASSERT_TRUE(open.seen);
    EXPECT_FALSE(open.adapter);
    EXPECT_FALSE(open.layered);
    EXPECT_FALSE(open.regionSet);
}

// The system draws the parts of a menu window the skin leaves (a menu that
// scrolls): the window keeps its visual style, which it is told of
// (WM_THEMECHANGED) whenever it is set.
TEST(SkinnedPopupMenus, TheMenuWindowKeepsItsVisualStyle) {
    TMenuSkinFixture fixture;
    HWND wnd = ::CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 10, 10, 120, 80, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(wnd, nullptr);
    int themeChanges = 0;
    TWindowSubclass spy(wnd, [&](TMessage& m) {
        if (m.Msg == WM_THEMECHANGED) ++themeChanges;
        return false;
    });
    ASSERT_NE(AttachMenuWindowAdapter(wnd), nullptr);
    EXPECT_EQ(themeChanges, 0);
    FreeMenuWindowAdapters();
    EXPECT_EQ(themeChanges, 0);
    ::DestroyWindow(wnd);
}

TEST(SkinnedPopupMenus, ManyPopupsLeaveNoAdapterAndNoGdiObject) {
    TMenuSkinFixture fixture;
    TForm form(nullptr);
    form.Show();
    TTrayLikeMenu tray(&form, 10);
    fixture.Menus().SetMenuSkinned(&tray.popup, true);
    ASSERT_TRUE(ShowPopup(tray.popup).seen);  // the first opening makes what is kept for good (fonts)
    PurgeClosedMenuWindowAdapters();
    const long gdi = LiveGdiObjects();
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(ShowPopup(tray.popup).seen);
    PurgeClosedMenuWindowAdapters();
    EXPECT_EQ(MenuWindowAdapterCount(), 0);
    EXPECT_EQ(LiveGdiObjects(), gdi);
}

// A popup's frame is kept when it closes: the next popup of the same size
// and layout (a tray's next category) shows it again instead of painting
// its own, with the same region and border; another size paints its own,
// and a skin change drops what was kept.
TEST(SkinnedPopupMenus, APopupOfTheSameSizeShowsTheKeptFrameAndAnotherSizePaintsItsOwn) {
    TMenuSkinFixture fixture;
    TForm form(nullptr);
    form.Show();
    TSkinableMenus& menus = fixture.Menus();
    TTrayLikeMenu first(&form, 20), alike(&form, 20), larger(&form, 22);
    for (TTrayLikeMenu* tray : {&first, &alike, &larger}) menus.SetMenuSkinned(&tray->popup, true);
    const int painted = menus.FramePaintCount();
    ASSERT_TRUE(ShowPopup(first.popup).seen);
    EXPECT_EQ(menus.FramePaintCount(), painted + 1);
    EXPECT_EQ(menus.KeptFrameCount(), 1);

    const TOpenPopup again = ShowPopup(alike.popup);
    ASSERT_TRUE(again.seen);
    EXPECT_EQ(menus.FramePaintCount(), painted + 1) << "the kept frame serves the popup alike";
    EXPECT_TRUE(again.regionSet);
    EXPECT_FALSE(again.regionHasOrigin);
    for (int side = 0; side < 4; ++side) EXPECT_EQ(again.edges[side], ColorToRGB(kMenuBorder)) << side;

    ASSERT_TRUE(ShowPopup(larger.popup).seen);
    EXPECT_EQ(menus.FramePaintCount(), painted + 2);
    EXPECT_EQ(menus.KeptFrameCount(), 2);

    menus.SkinChanged();
    EXPECT_EQ(menus.KeptFrameCount(), 0);
    ASSERT_TRUE(ShowPopup(first.popup).seen);
    EXPECT_EQ(menus.FramePaintCount(), painted + 3);
}

// Popups of more sizes than frames are kept: the kept ones stay few and
// nothing grows over 200 openings.
TEST(SkinnedPopupMenus, TwoHundredPopupsOfSixSizesLeaveNoGdiObjectBehind) {
    TMenuSkinFixture fixture;
    TForm form(nullptr);
    form.Show();
    std::vector<std::unique_ptr<TTrayLikeMenu>> trays;
    for (int count = 5; count <= 30; count += 5) {
        trays.push_back(std::make_unique<TTrayLikeMenu>(&form, count));
        fixture.Menus().SetMenuSkinned(&trays.back()->popup, true);
    }
    for (auto& tray : trays) ASSERT_TRUE(ShowPopup(tray->popup).seen);  // what is kept for good
    PurgeClosedMenuWindowAdapters();
    const long gdi = LiveGdiObjects();
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(ShowPopup(trays[size_t(i) % trays.size()]->popup).seen) << i;
    PurgeClosedMenuWindowAdapters();
    EXPECT_EQ(MenuWindowAdapterCount(), 0);
    EXPECT_LE(fixture.Menus().KeptFrameCount(), 4);
    EXPECT_EQ(LiveGdiObjects(), gdi);
}

// Saves the screen around an open popup of the program's own skin as a
// 32-bit BMP, for looking at: run with AD_MENU_SHOT (the BMP's path) and
// AD_MENU_SHOT_SKINS (the folder holding the built-in skin's Appdeck.asz).
TEST(SkinnedPopupMenus, ScreenshotOfTheBuiltInSkin) {
    const char* shot = std::getenv("AD_MENU_SHOT");
    const char* skins = std::getenv("AD_MENU_SHOT_SKINS");
    if (!shot || !skins) GTEST_SKIP() << "AD_MENU_SHOT and AD_MENU_SHOT_SKINS are not set";
    TSkinEngineLinks links;
    AddFormSkinningLinks(links);
    InstallSkinEngineLinks(links);
    {
        TSkinManager manager(nullptr);
        manager.Effects.SetAllowAnimation(false);
        manager.SetSkinDirectory(skins);
        manager.SetSkinName("Appdeck");
        ASSERT_NE(manager.Skin(), nullptr);
        TForm form(nullptr);
        form.SetBounds(40, 40, 420, 380);
        form.SetCaption("Appdeck");
        form.Show();
        ad::test::PumpPending();
        TPopupMenu popup(nullptr);
        popup.PopupComponent = &form;
        auto* games = popup.Items().Add("Games");
        games->Add("Chess");
        popup.Items().Add("-Tools-");
        popup.Items().Add("Notepad")->ShortCut = scCtrl | 'N';
        auto* calc = popup.Items().Add("Calculator");
        calc->Checked = true;
        popup.Items().Add("Paint")->Enabled = false;
        auto* radio = popup.Items().Add("Large icons");
        radio->RadioItem = true;
        radio->Checked = true;
        popup.Items().Add("-");
        popup.Items().Add("Exit")->Default = true;
        dynamic_cast<TSkinableMenus*>(manager.SkinableMenus())->SetMenuSkinned(&popup, true);
        TTimer timer(nullptr);
        timer.SetInterval(50);
        int ticks = 0;
        timer.OnTimer = [&](TObject*) {
            HWND wnd = OpenPopupWindow();
            ++ticks;
            if ((ticks == 4 || ticks == 5) && wnd) {
                ::PostMessageW(wnd, WM_KEYDOWN, VK_DOWN, 0);
                ::PostMessageW(wnd, WM_KEYUP, VK_DOWN, 0);
            }
            if (ticks < 10) return;
            if (wnd) {
                RECT r{};
                ::GetWindowRect(wnd, &r);
                RECT f{};
                ::GetWindowRect(form.Handle(), &f);
                const int left = std::min(r.left, f.left), top = std::min(r.top, f.top);
                const int w = std::max(r.right, f.right) - left, h = std::max(r.bottom, f.bottom) - top;
                DibSection32 dib(w, h);
                OwnedMemoryDC dc(::CreateCompatibleDC(nullptr));
                SelectObjectScope selected(dc.Get(), dib.Get());
                HDC screen = ::GetDC(nullptr);
                ::BitBlt(dc.Get(), 0, 0, w, h, screen, left, top, SRCCOPY);
                ::ReleaseDC(nullptr, screen);
                BITMAPINFOHEADER bih{};
                bih.biSize = sizeof bih;
                bih.biWidth = w;
                bih.biHeight = -h;
                bih.biPlanes = 1;
                bih.biBitCount = 32;
                std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
                ::GetDIBits(dc.Get(), dib.Get(), 0, UINT(h), pixels.data(), reinterpret_cast<BITMAPINFO*>(&bih),
                            DIB_RGB_COLORS);
                BITMAPFILEHEADER bfh{};
                bfh.bfType = 0x4D42;
                bfh.bfOffBits = sizeof bfh + sizeof bih;
                bfh.bfSize = DWORD(bfh.bfOffBits + pixels.size());
                std::ofstream out(shot, std::ios::binary);
                out.write(reinterpret_cast<const char*>(&bfh), sizeof bfh);
                out.write(reinterpret_cast<const char*>(&bih), sizeof bih);
                out.write(reinterpret_cast<const char*>(pixels.data()), std::streamsize(pixels.size()));
            }
            ::EndMenu();
        };
        popup.Popup(80, 90);
        form.Hide();
    }
    InstallSkinEngineLinks({});
}

}  // namespace
}  // namespace ad::skin::forms
