// The tray icon: its record for the shell, its callback messages, the events
// the shell's mouse messages become, and who holds the keyboard while its
// menu shows.
#include "framework/TrayIcon.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/ExtCtrls.h"
#include "framework/SysUtils.h"
#include "framework/WindowSubclass.h"

namespace ad {
namespace {

TEST(TrayIcon, EachIconOfAFormHasItsOwnCallbackMessage) {
    TForm form(nullptr);
    auto* first = new TTrayIcon(&form);
    auto* second = new TTrayIcon(&form);
    EXPECT_EQ(first->CallbackMessage(), 1025u);
    EXPECT_EQ(second->CallbackMessage(), 1026u);
    EXPECT_TRUE(first->AddIcon());
    EXPECT_TRUE(first->DeleteIcon());
}

TEST(TrayIcon, TheShellRecordCarriesTheTipAndAFallbackIcon) {
    TForm form(nullptr);
    auto* tray = new TTrayIcon(&form);
    NOTIFYICONDATAW data = tray->NotifyData();
    EXPECT_EQ(data.hIcon, ::LoadIconW(nullptr, IDI_WINLOGO));  // no icon of its own
    EXPECT_FALSE(data.uFlags & NIF_TIP);
    EXPECT_EQ(data.hWnd, form.Handle());
    tray->SetTip(std::string(100, 'x'));
    data = tray->NotifyData();
    EXPECT_TRUE(data.uFlags & NIF_TIP);
    EXPECT_EQ(std::wstring(data.szTip), std::wstring(63, L'x'));
    HICON icon = ::LoadIconW(nullptr, IDI_INFORMATION);
    tray->SetIcon(IconRef(icon));
    EXPECT_NE(tray->Icon(), nullptr);
    EXPECT_NE(tray->Icon(), icon);  // a copy of its own
    EXPECT_EQ(tray->NotifyData().hIcon, tray->Icon());
}

TEST(TrayIcon, MouseMessagesBecomeEvents) {
    struct Case {
        UINT mouse;
        bool withMouseDown;
        const char* fired;
    } cases[] = {
        {WM_LBUTTONDOWN, false, "click"},    {WM_LBUTTONDOWN, true, "down"},   {WM_MBUTTONDOWN, false, "click"},
        {WM_RBUTTONDOWN, false, "click"},    {WM_LBUTTONUP, false, "up"},      {WM_RBUTTONUP, false, "up"},
        {WM_LBUTTONDBLCLK, false, "dbl"},    {WM_RBUTTONDBLCLK, false, "dbl"}, {WM_MOUSEMOVE, false, "move"},
        {WM_MOUSEWHEEL, false, ""},
    };
    TForm form(nullptr);
    auto* tray = new TTrayIcon(&form);
    ASSERT_TRUE(tray->AddIcon());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mouse);
        std::string fired;
        tray->OnClick = [&](TObject*) { fired += "click"; };
        tray->OnDblClick = [&](TObject*) { fired += "dbl"; };
        tray->OnMouseUp = [&](TObject*) { fired += "up"; };
        tray->OnMouseMove = [&](TObject*) { fired += "move"; };
        tray->OnMouseDown = nullptr;
        if (c.withMouseDown) tray->OnMouseDown = [&](TObject*) { fired += "down"; };
        LRESULT r = ::SendMessageW(form.Handle(), tray->CallbackMessage(), 0, c.mouse);
        EXPECT_EQ(fired, c.fired);
        EXPECT_EQ(r, *c.fired ? 0 : 1);
    }
    tray->DeleteIcon();
}

TEST(TrayIcon, ARightPressPopsUpTheMenuWhenAutoPopupIsOn) {
    TForm form(nullptr);
    form.Show();
    auto* tray = new TTrayIcon(&form);
    TPopupMenu menu(nullptr);
    menu.Items().Add("Restore");
    int popups = 0, clicks = 0;
    menu.OnPopup = [&](TObject*) { popups++; };
    tray->OnClick = [&](TObject*) { clicks++; };
    tray->PopupMenu = &menu;
    TTimer closer(nullptr);
    closer.SetInterval(50);
    closer.OnTimer = [&](TObject*) { ::EndMenu(); };
    ::SendMessageW(form.Handle(), tray->CallbackMessage(), 0, WM_RBUTTONDOWN);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(menu.PopupComponent, &form);
    EXPECT_EQ(clicks, 0);
    menu.AutoPopup = false;  // then the press is a click
    ::SendMessageW(form.Handle(), tray->CallbackMessage(), 0, WM_RBUTTONDOWN);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(clicks, 1);
}


// The menu reads its keys from the foreground window's thread, and the
// display hands keys only to a window on screen: a hidden owner (tray mode)
// cannot hold them (under X they would go to whatever lies under the mouse).
// While the menu shows, a window of ours on screen is the foreground one, the
// keys reach the menu, and once it has ended the owner gets the WM_NULL the
// system asks for; nothing of the menu's time stays behind.
TEST(TrayIcon, WhileItsMenuShowsAWindowOfOursOnScreenHoldsTheKeyboard) {
    for (const bool ownerShown : {false, true}) {
        SCOPED_TRACE(ownerShown ? "owner shown" : "owner hidden (tray mode)");
        TForm form(nullptr);
        form.SetBounds(60, 60, 200, 100);
        if (ownerShown) form.Show();
        form.Handle();  // the tray icon hooks the window it finds
        auto* tray = new TTrayIcon(&form);
        TPopupMenu menu(nullptr);
        menu.Items().Add("Restore");
        menu.Items().Add("Tools")->Add("Tool");
        tray->PopupMenu = &menu;
        int nullsAfter = 0;
        TWindowSubclass spy(form.Handle(), [&](TMessage& m) {
            GUITHREADINFO info{};
            info.cbSize = sizeof info;
            if (m.Msg == WM_NULL && ::GetGUIThreadInfo(0, &info) && !(info.flags & GUI_POPUPMENUMODE)) ++nullsAfter;
            return false;
        });
        HWND foreground = nullptr;
        bool onScreen = false, ours = false, endedByKey = true;
        int ticks = 0;
        TTimer timer(nullptr);
        timer.SetInterval(50);
        timer.OnTimer = [&](TObject*) {
            // A user's key comes once the menu shows: the display settles the
            // new windows' focus first.
            if (++ticks == 4) {
                foreground = ::GetForegroundWindow();
                // Shown, and not wholly off the screen (the display would not show it).
                const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN), top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
                RECT r{}, screen{left, top, left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN),
                                 top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
                RECT overlap{};
                onScreen = ::IsWindowVisible(foreground) && ::GetWindowRect(foreground, &r) &&
                           ::IntersectRect(&overlap, &r, &screen);
                ours = ::GetWindowThreadProcessId(foreground, nullptr) == ::GetCurrentThreadId();
                INPUT key[2]{};
                key[0].type = key[1].type = INPUT_KEYBOARD;
                key[0].ki.wVk = key[1].ki.wVk = VK_ESCAPE;
                key[1].ki.dwFlags = KEYEVENTF_KEYUP;
                ::SendInput(2, key, sizeof(INPUT));
            } else if (ticks == 40) {
                endedByKey = false;
                ::EndMenu();
            }
        };
        ::SendMessageW(form.Handle(), tray->CallbackMessage(), 0, WM_RBUTTONDOWN);
        timer.SetEnabled(false);
        EXPECT_TRUE(onScreen);
        EXPECT_TRUE(ours);
        EXPECT_EQ(foreground == form.Handle(), ownerShown);
        EXPECT_TRUE(endedByKey);
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
        EXPECT_EQ(nullsAfter, 1);
        if (!ownerShown) {
            EXPECT_FALSE(::IsWindow(foreground));
        }
    }
}

}  // namespace
}  // namespace ad
