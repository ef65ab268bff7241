// The tray menu in a skin: built as tray mode builds it and opened from the
// tray icon, the menu and its category submenus are drawn by the skin like
// every other popup: the skin's item colours, each program's picture as it
// is (never inverted when its item is selected) and a gap before its text.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "app/testkit/MainWindowTestSupport.h"
#include "framework/Handles.h"
#include "framework/testkit/PrintTestKit.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/forms/SkinMenus.h"
#include "skin/forms/testkit/SkinMenusTestKit.h"

namespace ad {
namespace {

namespace menutest = skin::forms::test;

// What one open menu window shows, read from its own DC, at screen points.
struct TShownMenu {
    explicit TShownMenu(HWND wnd) : Image(test::WindowPixels(wnd)) { ::GetWindowRect(wnd, &Bounds); }
    TColor At(int screenX, int screenY) const { return TColor(Image.At(screenX - Bounds.left, screenY - Bounds.top)); }
    test::TPrintedImage Image;
    RECT Bounds{};
};

// The item a menu window shows first, and the menu behind the window.
TMenuItem* FirstItemOf(HWND menuWindow, HMENU& menu) {
    menu = reinterpret_cast<HMENU>(::SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA;
    if (!menu || !::GetMenuItemInfoW(menu, 0, TRUE, &info)) return nullptr;
    return TMenuItem::FromItemData(info.dwItemData);
}

// The visible menu windows of this thread.
std::vector<HWND> OpenMenuWindows() {
    std::vector<HWND> found;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND wnd, LPARAM data) -> BOOL {
            if (skin::GetWndClassName(wnd) == "#32768" && ::IsWindowVisible(wnd))
                reinterpret_cast<std::vector<HWND>*>(data)->push_back(wnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Whether a menu window shows its first item selected, with nothing of it
// left to paint: what the user sees once the keys have been taken.
bool ShowsFirstItemSelected(HWND wnd) {
    const auto menu = reinterpret_cast<HMENU>(::SendMessageW(wnd, MN_GETHMENU, 0, 0));
    return menu && (::GetMenuState(menu, 0, MF_BYPOSITION) & MF_HILITE) && !::GetUpdateRect(wnd, nullptr, FALSE);
}

// The pixels of a 32-bit picture (a menu item's Bitmap) as TColors, row by row.
std::vector<TColor> PicturePixels(HBITMAP picture, int& width, int& height) {
    DIBSECTION ds{};
    std::vector<TColor> pixels;
    if (!picture || ::GetObjectW(picture, sizeof ds, &ds) != sizeof ds || ds.dsBm.bmBitsPixel != 32) return pixels;
    width = ds.dsBm.bmWidth;
    height = ds.dsBm.bmHeight;
    const auto* bits = static_cast<const uint32_t*>(ds.dsBm.bmBits);
    for (int i = 0; i < width * height; ++i)
        pixels.push_back(TColor(((bits[i] & 0xFFu) << 16) | (bits[i] & 0xFF00u) | ((bits[i] >> 16) & 0xFFu)));
    return pixels;
}

// What the test saw of one open menu window: its first item, selected.
struct TSeenMenu {
    bool Skinned = false;          // the skin built the window's frame and drew its items
    TColor Gap = TColor(CLR_INVALID);  // between the picture and the text
    int PictureMismatches = -1;    // pixels of the picture not shown as they are
    int ForeignEndPixels = -1;     // at the item's right end, pixels of neither the item's colour nor its text's
    bool Root = false;
};

TSeenMenu LookAt(HWND wnd, TfrmAppdeck& main, skin::forms::TSkinableMenus& menus) {
    TSeenMenu seen;
    HMENU menu = nullptr;
    TMenuItem* first = FirstItemOf(wnd, menu);
    if (!first) return seen;
    seen.Root = first->Parent() == &main.TMPop->Items();
    seen.Skinned = ::GetPropW(wnd, skin::kSkinAdapterProp) != nullptr && menus.GetPopupCache(nullptr, wnd, false);
    RECT item{};
    if (!::GetMenuItemRect(nullptr, menu, 0, &item)) return seen;
    const TShownMenu shown(wnd);
    const int h = item.bottom - item.top;
    const int top = (h - 16) / 2, left = std::min(3, top);
    const int textLeft = 16 + 2 * menus.Margin + menus.Spacing;
    seen.Gap = shown.At(item.left + (left + 16 + textLeft) / 2, item.top + h / 2);
    // The right end: a category's arrow (the skin's, in the text's colour), nothing else.
    seen.ForeignEndPixels = 0;
    for (int y = item.top; y < item.bottom; ++y)
        for (int x = item.right - 16; x < item.right; ++x) {
            const TColor c = shown.At(x, y);
            seen.ForeignEndPixels += c != menutest::kItemSelected && c != menutest::kItemSelectedText;
        }
    int w = 0, hh = 0;
    const std::vector<TColor> picture = PicturePixels(first->Bitmap.Get(), w, hh);
    if (picture.empty() || w != 16 || hh != 16) return seen;
    seen.PictureMismatches = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            seen.PictureMismatches += shown.At(item.left + left + x, item.top + top + y) != picture[size_t(y * 16 + x)];
    return seen;
}

TEST(TrayMenuSkin, TheTrayMenuAndItsSubmenusAreDrawnByTheSkin) {
    test::TempDir skins;  // outlives the window and its manager
    test::OneProgramMainWindow window;
    TfrmAppdeck& main = window.Open("Editor", "Loc=" + test::FixturePath("echoargs.exe") + "\r\n");
    // The program's manager wears the menu fixture skin.
    const std::vector<uint8_t> skin = menutest::MenuSkin({.Form = true});
    std::ofstream(skins.File("Menus.asz"), std::ios::binary)
        .write(reinterpret_cast<const char*>(skin.data()), std::streamsize(skin.size()));
    main.skSkinManager1->SetSkinDirectory(ExcludeTrailingPathDelimiter(skins.Path()));
    main.skSkinManager1->SetSkinName("Menus");
    ASSERT_NE(main.skSkinManager1->Skin(), nullptr);
    auto* menus = dynamic_cast<skin::forms::TSkinableMenus*>(main.skSkinManager1->SkinableMenus());
    ASSERT_NE(menus, nullptr);

    main.CatalogueChanged = true;
    main.Button6->Click();  // tray mode: the menu is built, its pictures follow
    ASSERT_TRUE(test::WaitForTrayMenu(main));
    test::PumpPending();
    ASSERT_EQ(main.TMPop->Items().Count(), 1);
    ASSERT_TRUE(main.TMPop->Items().Items(0)->Items(0)->Bitmap);

    // A right press on the icon opens the menu; the first category is chosen
    // and opened by keys, and its first program is selected.
    std::vector<TSeenMenu> seen;
    const DWORD started = ::GetTickCount();
    bool keysSent = false;
    test::WhileModal driver([&] {
        const std::vector<HWND> open = OpenMenuWindows();
        if (::GetTickCount() - started > 20000) {  // never shown as wanted: end the menu all the same
            ::EndMenu();
            return true;
        }
        if (open.empty()) return false;
        if (!keysSent) {
            test::PostKey(open.front(), VK_DOWN);
            test::PostKey(open.front(), VK_RIGHT);
            keysSent = true;
            return false;
        }
        // Both open, each with its first item selected and painted.
        if (open.size() < 2 || !std::all_of(open.begin(), open.end(), ShowsFirstItemSelected)) return false;
        for (HWND wnd : open) seen.push_back(LookAt(wnd, main, *menus));
        ::EndMenu();
        return true;
    });
    ::SendMessageW(main.Handle(), main.trayAD->CallbackMessage(), 0, WM_RBUTTONDOWN);
    ASSERT_EQ(seen.size(), 2u) << "the menu and its first category's submenu";
    EXPECT_NE(seen[0].Root, seen[1].Root);
    for (const TSeenMenu& menu : seen) {
        SCOPED_TRACE(menu.Root ? "menu" : "submenu");
        EXPECT_TRUE(menu.Skinned);
        EXPECT_EQ(menu.Gap, menutest::kItemSelected);
        EXPECT_EQ(menu.PictureMismatches, 0);
        EXPECT_EQ(menu.ForeignEndPixels, 0);
    }
    main.trayADClick(main.trayAD);
}

}  // namespace
}  // namespace ad
