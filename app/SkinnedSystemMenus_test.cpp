// The system menus of a form, of the program's message box and of an
// ownerless system message box in the program's own skin: each opens as a
// skinned popup (the popup window is adapted and its items are the skin's),
// and each is saved for people to look at (AD_SCREENSHOT_DIR) while open.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "app/testkit/ProgramSkinTestKit.h"
#include "framework/ExtCtrls.h"
#include "framework/Forms.h"
#include "framework/StdCtrls.h"
#include "framework/testkit/MessageFormTestKit.h"
#include "framework/testkit/PrintTestKit.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/engine/win/SkinWindowAnimation.h"
#include "skin/forms/SkinHook.h"
#include "skin/forms/SkinMenus.h"
#include "testsupport/GuiTest.h"

namespace ad {
namespace {

// The open popup-menu window of this thread, null when none.
HWND OpenMenuWindow() {
    HWND found = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND wnd, LPARAM data) -> BOOL {
            if (skin::GetWndClassName(wnd) != "#32768" || !::IsWindowVisible(wnd)) return TRUE;
            *reinterpret_cast<HWND*>(data) = wnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Opens a window's system menu (open runs the menu's loop), saves the screen
// around window and menu under name once the menu has painted, lets look see
// the open menu's window, and ends it. True when the menu's window was
// adapted by the skin.
bool SkinnedMenuSeen(HWND window, const std::string& name, const std::function<void()>& open,
                     const std::function<void(HWND)>& look = {}) {
    bool adapted = false;
    TTimer closer(nullptr);
    closer.SetInterval(50);
    int ticks = 0, shown = 0;
    closer.OnTimer = [&](TObject*) {
        HWND menu = OpenMenuWindow();
        if (!menu && ++ticks < 100) return;
        if (menu && ++shown < 4) return;  // painted by then
        closer.SetEnabled(false);
        adapted = menu && ::GetPropW(menu, skin::kSkinAdapterProp) != nullptr;
        if (menu) {
            RECT a{}, b{}, both{};
            ::GetWindowRect(window, &a);
            ::GetWindowRect(menu, &b);
            ::UnionRect(&both, &a, &b);
            if (const char* dir = std::getenv("AD_SCREENSHOT_DIR"))
                test::SaveScreenArea(both, std::string(dir) + "\\" + name + ".bmp");
            if (look) look(menu);
        }
        ::EndMenu();
    };
    open();
    return adapted;
}

TEST(SkinnedSystemMenus, AFormsSystemMenuIsTheSkinsPopup) {
    test::TProgramSkin skin;
    TForm form(nullptr);
    form.SetBounds(80, 80, 360, 240);
    form.SetCaption("Appdeck");
    form.Show();
    test::PumpPending();
    HWND wnd = form.Handle();
    // Alt+Space: the menu opens below the title icon. Beside its items runs
    // the skin's icon column, in its own colour, and the frame's right of it.
    const skin::TSkinTables& tables = *skin.manager.Skin();
    const int icoLine = tables.SectionIndexOf(skin.manager.MenuSupport.IcoLineSkin);
    ASSERT_GE(icoLine, 0);
    const TColor columnColour = tables.Section(icoLine).Props[0].Color;
    const TColor frameColour = tables.Section(tables.CommonIndexes[skin::csMainMenu]).Props[0].Color;
    ASSERT_NE(columnColour, frameColour);
    auto* menus = skin::forms::DefaultSkinableMenus();
    ASSERT_NE(menus, nullptr);
    COLORREF column = CLR_INVALID, beside = CLR_INVALID;
    EXPECT_TRUE(SkinnedMenuSeen(
        wnd, "skinned_system_menu_form", [&] { ::SendMessageW(wnd, WM_SYSCOMMAND, SC_KEYMENU, ' '); },
        [&](HWND menu) {
            RECT r{};
            ::GetWindowRect(menu, &r);
            const int border = menus->SkinBorderWidth(), textStart = menus->Margin + 16 + menus->Spacing;
            const int y = (r.bottom - r.top) / 2;
            column = test::ShownWindowPixel(menu, border + textStart / 2, y);
            beside = test::ShownWindowPixel(menu, r.right - r.left - border - 3, y);
        }));
    EXPECT_EQ(column, ColorToRGB(columnColour));
    EXPECT_EQ(beside, ColorToRGB(frameColour));
    form.Hide();
}

TEST(SkinnedSystemMenus, TheProgramsMessageBoxsSystemMenuIsTheSkinsPopup) {
    test::TProgramSkin skin;
    bool adapted = false;
    test::TMessageFormAnswerer answerer([&](TMessageForm& form) {
        HWND wnd = form.Handle();
        adapted = SkinnedMenuSeen(wnd, "skinned_system_menu_message_form",
                                  [&] { ::SendMessageW(wnd, WM_SYSCOMMAND, SC_KEYMENU, ' '); });
        ::PostMessageW(form.Buttons[0]->Handle(), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(Application->MessageBox("Appdeck could not find the program \"Notes\".", "Appdeck",
                                      MB_OKCANCEL | MB_ICONWARNING),
              IDOK);
    EXPECT_EQ(answerer.Seen(), 1);
    EXPECT_TRUE(adapted);
}

struct TBoxMenu {
    bool Adapted = false;
    bool Seen = false;
};
TBoxMenu* g_boxMenu = nullptr;

BOOL CALLBACK OpenBoxMenu(HWND wnd, LPARAM) {
    if (skin::GetWndClassName(wnd) != "#32770" || !::IsWindowVisible(wnd)) return TRUE;
    g_boxMenu->Seen = true;
    RECT r{};
    ::GetWindowRect(wnd, &r);
    const LPARAM caption = MAKELPARAM(r.left + 40, r.top + 8);
    g_boxMenu->Adapted = SkinnedMenuSeen(wnd, "skinned_system_menu_message_box", [&] {
        ::SendMessageW(wnd, WM_NCRBUTTONDOWN, HTCAPTION, caption);
        ::SendMessageW(wnd, WM_NCRBUTTONUP, HTCAPTION, caption);
    });
    ::PostMessageW(wnd, WM_COMMAND, IDOK, 0);
    return FALSE;
}

void CALLBACK OpenBoxMenuLater(HWND, UINT, UINT_PTR timer, DWORD) {
    ::KillTimer(nullptr, timer);
    ::EnumThreadWindows(::GetCurrentThreadId(), &OpenBoxMenu, 0);
}

TEST(SkinnedSystemMenus, AMessageBoxsSystemMenuIsTheSkinsPopup) {
    test::TProgramSkin skin;
    TBoxMenu seen;
    g_boxMenu = &seen;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 400, &OpenBoxMenuLater);
    ::MessageBoxW(nullptr, L"Appdeck could not find the program \"Notes\".", L"Appdeck", MB_OKCANCEL | MB_ICONWARNING);
    ::KillTimer(nullptr, timer);
    g_boxMenu = nullptr;
    EXPECT_TRUE(seen.Seen);
    EXPECT_TRUE(seen.Adapted);
    skin::forms::PurgeProviderList();
    EXPECT_EQ(skin::forms::ProviderListCount(), 0);
}

}  // namespace
}  // namespace ad
