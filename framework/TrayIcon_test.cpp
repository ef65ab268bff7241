// The tray icon: its record for the shell, its callback messages, the events
// the shell's mouse messages become, and who holds the keyboard while its
// menu shows.
#include "framework/TrayIcon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "framework/ExtCtrls.h"
#include "framework/Registry.h"
#include "framework/SysUtils.h"
#include "framework/WineHost.h"
#include "framework/WindowSubclass.h"
#include "testsupport/GuiTest.h"
#include "testsupport/KeyboardTrace.h"
#include "testsupport/WaitMarkers.h"
#include "testsupport/WindowManagerRun.h"

namespace ad {
namespace {

// The bound of every wait on the display: generous, so that a loaded machine
// only makes the tests slower.
constexpr unsigned kDisplayWaitMs = 10000;

// Whether the display shows (maps) a top-level window of exactly this name.
bool ShownOnTheDisplay(const std::string& name) {
    return !test::HostShellOutput(L"xdotool search --onlyvisible --name '^" + Widen(name) + L"$' | head -n 1").empty();
}

// Waits until the system's last input is older than the double-click time:
// a click then makes no double click with the one before.
void ApartFromTheLastInput() {
    ad::test::PumpUntil(
        [] {
            LASTINPUTINFO last{};
            last.cbSize = sizeof last;
            return ::GetLastInputInfo(&last) && ::GetTickCount() - last.dwTime > ::GetDoubleClickTime();
        },
        kDisplayWaitMs);
}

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

// Whether the notification area holds the icon: it changes only an icon it has.
bool InTheNotificationArea(TTrayIcon* tray) {
    NOTIFYICONDATAW data = tray->NotifyData();
    return ::Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

// A shell that starts again comes with an empty notification area and tells
// every top-level window so ("TaskbarCreated"): an icon that showed is added
// again; one taken away (or never shown) stays away.
TEST(TrayIcon, ANotificationAreaMadeAgainGetsTheShownIconBack) {
    const UINT taskbarCreated = ::RegisterWindowMessageW(L"TaskbarCreated");
    TForm form(nullptr);
    auto* tray = new TTrayIcon(&form);
    ASSERT_TRUE(tray->AddIcon());
    EXPECT_TRUE(tray->IconShown());
    // The shell that held it has gone.
    NOTIFYICONDATAW data = tray->NotifyData();
    ASSERT_TRUE(::Shell_NotifyIconW(NIM_DELETE, &data));
    ASSERT_FALSE(InTheNotificationArea(tray));
    ::SendMessageW(form.Handle(), taskbarCreated, 0, 0);
    EXPECT_TRUE(InTheNotificationArea(tray)) << "the icon is not back";
    EXPECT_TRUE(tray->IconShown());

    ASSERT_TRUE(tray->DeleteIcon());
    EXPECT_FALSE(tray->IconShown());
    ::SendMessageW(form.Handle(), taskbarCreated, 0, 0);
    EXPECT_FALSE(InTheNotificationArea(tray)) << "an icon taken away came back";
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

// ---- Driven through the X server, as a user's hand drives it ----

// A hidden form in tray mode with its icon in Wine's tray window, a menu of
// a category and two programs, and the shell's window that shows the icon.
struct TTrayInX {
    TTrayInX() {
        form.SetBounds(300, 300, 200, 100);
        form.SetCaption("Tray form");
        // Shown once and hidden again, as the launcher before tray mode: the
        // process has had events of the display.
        form.Show();
        ad::test::PumpUntil([] { return ShownOnTheDisplay("Tray form"); }, kDisplayWaitMs);
        ad::test::PumpPending();
        form.Hide();
        tray = new TTrayIcon(&form);
        tray->PopupMenu = &menu;
        TMenuItem* tools = menu.Items().Add("Tools");
        for (const char* caption : {"Tool A", "Tool B"}) tools->Add(caption)->OnClick = [this, caption](TObject*) { chosen = caption; };
        for (const char* caption : {"Second", "Third"}) menu.Items().Add(caption)->OnClick = [this, caption](TObject*) { chosen = caption; };
        tray->AddIcon();
        ad::test::PumpUntil([this] { return (shell = ::FindWindowW(nullptr, L"Wine System Tray")) && ::IsWindowVisible(shell); });
    }
    ~TTrayInX() { tray->DeleteIcon(); }
    // The icon's middle: the first icon of the tray window's client area.
    POINT Icon() const {
        POINT p{::GetSystemMetrics(SM_CXSMICON) / 2 + 2, ::GetSystemMetrics(SM_CYSMICON) / 2 + 2};
        ::ClientToScreen(shell, &p);
        return p;
    }
    // A right click on the icon through the display; onOpen runs once the
    // menu shows, and the menu is ended after some seconds if still open.
    void OpenMenu(const std::function<void(HWND menuWindow)>& onOpen) {
        chosen.clear();
        endedByTimeout = false;
        int ticks = 0, all = 0;
        // Started as the menu opens: until the click the program idles, its
        // last message long past, as a launcher in the tray does.
        TTimer timer(nullptr);
        timer.SetEnabled(false);
        timer.SetInterval(50);
        bool popped = false;
        menu.OnPopup = [&](TObject*) {
            popped = true;
            timer.SetEnabled(true);
            if (beforeShow) beforeShow();
        };
        timer.OnTimer = [&](TObject*) {
            if (++all == 200 && MenuMode()) {
                endedByTimeout = true;
                ::EndMenu();
            }
            GUITHREADINFO info{};
            info.cbSize = sizeof info;
            ::GetGUIThreadInfo(0, &info);
            if (!(info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE)) || !info.hwndMenuOwner) return;
            // The display settles the new windows first, as a user's eye does.
            if (++ticks == 6) onOpen(info.hwndMenuOwner);
            if (ticks > 6 && whileOpen) whileOpen();
            if (ticks == 120) {
                endedByTimeout = true;
                ::EndMenu();
            }
        };
        // Apart from the click before: two would make a double click.
        ApartFromTheLastInput();
        const POINT icon = Icon();
        ASSERT_TRUE(test::RunXTool("mousemove " + std::to_string(icon.x) + " " + std::to_string(icon.y) + " click 3"))
            << "xdotool is missing: scripts/test.sh installs it";
        // The icon's message, and with it the menu and the chosen item, has
        // been handled once the menu has popped up and its mode is over.
        ad::test::PumpUntil([&] { return popped && !MenuMode(); }, 2 * kDisplayWaitMs);
        ad::test::PumpPending();
        opened = ticks > 0;
        menu.OnPopup = nullptr;
    }
    static bool MenuMode() {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return ::GetGUIThreadInfo(0, &info) && (info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE));
    }

    TForm form{nullptr};
    TPopupMenu menu{nullptr};
    TTrayIcon* tray = nullptr;
    HWND shell = nullptr;
    std::string chosen;
    bool opened = false, endedByTimeout = false;
    // Runs as the menu is about to show.
    std::function<void()> beforeShow;
    // Runs at each of the menu's timer ticks after onOpen.
    std::function<void()> whileOpen;
    // The keys ChooseWithKeys typed, and what the menu showed highlighted then.
    std::string keysTyped;
    // Opens the menu and chooses its top-level item at a position with the
    // keys, as a user watching the menu types them: Down until the item is
    // highlighted, each key once the menu shows the one before handled, then
    // Enter.
    void ChooseWithKeys(int position) {
        int highlighted = -1;
        bool waiting = false, chosen = false;
        keysTyped.clear();
        whileOpen = [&] {
            HWND menuWindow = nullptr;
            ::EnumThreadWindows(
                ::GetCurrentThreadId(),
                [](HWND w, LPARAM found) {
                    wchar_t name[16] = {};
                    ::GetClassNameW(w, name, 16);
                    if (std::wstring(name) != L"#32768" || !::IsWindowVisible(w)) return TRUE;
                    *reinterpret_cast<HWND*>(found) = w;
                    return FALSE;
                },
                reinterpret_cast<LPARAM>(&menuWindow));
            const auto items = menuWindow ? reinterpret_cast<HMENU>(::SendMessageW(menuWindow, MN_GETHMENU, 0, 0)) : nullptr;
            if (!items || chosen) return;
            int now = -1;
            for (int i = 0; i < ::GetMenuItemCount(items); ++i)
                if (::GetMenuState(items, static_cast<UINT>(i), MF_BYPOSITION) & MF_HILITE) now = i;
            if (waiting && now == highlighted) return;
            waiting = false;
            highlighted = now;
            if (now > position) return;  // past it: the menu ends unchosen
            chosen = now == position;
            keysTyped += std::string(chosen ? " Return" : " Down") + " (item " + std::to_string(now) + " highlighted)";
            test::RunXTool(chosen ? "key Return" : "key Down");
            waiting = now != position;
        };
        OpenMenu([](HWND) {});
        whileOpen = nullptr;
    }
};

// Keys from the X server go to the window the display gives the focus, not
// to the foreground window: the one the tray menu's keyboard window asked
// for, after the click gave it to the shell's tray window. Down, Down and
// Enter choose the second item; Right opens the category, Esc closes only
// that, and Down and Enter go on in the top level; Esc alone closes the menu.
// With the pointer where the click left it, on the menu's frame, and away.
TEST(TrayIconXInput, TheMenuTakesTheKeysTheDisplaySends) {
    TTrayInX f;
    ASSERT_TRUE(f.shell) << "no tray window of Wine's";
    struct Case {
        const char* keys;
        const char* chosen;
    } cases[] = {{"Down Down Return", "Second"}, {"Down Right Escape Down Return", "Second"}, {"Escape", ""}};
    enum { kIcon, kFrame, kAway };
    for (const int pointer : {kIcon, kFrame, kAway})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.keys) + (pointer == kIcon ? ", pointer on the icon" : pointer == kFrame ? ", pointer on the menu's frame" : ", pointer away"));
            f.OpenMenu([&](HWND menuWindow) {
                RECT r{};
                ::GetWindowRect(menuWindow, &r);
                std::string move;
                if (pointer == kFrame) move = "mousemove " + std::to_string(r.left + 1) + " " + std::to_string(r.top + 1) + " ";
                if (pointer == kAway) move = "mousemove 900 700 ";
                test::RunXTool(move + "key --delay 60 " + c.keys);
            });
            ASSERT_TRUE(f.opened);
            EXPECT_EQ(f.chosen, c.chosen);
            EXPECT_FALSE(f.endedByTimeout) << "the keys did not end the menu";
        }
}

// The clicks an icon's OnClick gets, and whether one came while a menu showed.
struct TIconClicks {
    int count = 0;
    bool inMenu = false;
    void Watch(TTrayIcon* icon) {
        icon->OnClick = [this](TObject*) {
            ++count;
            const HWND menuWindow = ::FindWindowW(L"#32768", nullptr);
            inMenu = inMenu || (menuWindow && ::IsWindowVisible(menuWindow));
        };
    }
};

// A click at a point of the notification area's window while the menu shows:
// the menu ends, and the icon clicked gets its click once, after the menu.
void ClickTheTrayWhileTheMenuShows(TTrayInX& f, POINT at, TIconClicks& clicked) {
    clicked = {};
    f.OpenMenu([&](HWND) { test::RunXTool("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1"); });
    ASSERT_TRUE(f.opened);
    EXPECT_FALSE(f.endedByTimeout) << "the click did not end the menu";
    EXPECT_EQ(f.chosen, "");
    ad::test::PumpUntil([&] { return clicked.count > 0; }, kDisplayWaitMs);
    EXPECT_EQ(clicked.count, 1) << "the icon's own click";
    EXPECT_FALSE(clicked.inMenu) << "the icon's click came while the menu showed";
}

// A click on the notification area's own window while the menu shows ends
// the menu, on another icon as on ours; our icon's click then does what it
// does, once the menu has gone.
TEST(TrayIconXInput, AClickOnTheNotificationAreaEndsTheMenu) {
    TTrayInX f;
    ASSERT_TRUE(f.shell) << "no tray window of Wine's";
    TForm otherForm(nullptr);
    auto* other = new TTrayIcon(&otherForm);
    ASSERT_TRUE(other->AddIcon());
    // The shell holds the second icon.
    ASSERT_TRUE(ad::test::PumpUntil([&] { return InTheNotificationArea(other); }, kDisplayWaitMs));
    ad::test::PumpPending();
    TIconClicks ours, others;
    ours.Watch(f.tray);
    others.Watch(other);
    // The icons side by side in the tray window, ours first.
    const POINT icon = f.Icon();
    const POINT otherIcon{icon.x + ::GetSystemMetrics(SM_CXSMICON) + 4, icon.y};
    {
        SCOPED_TRACE("a click on another icon");
        ClickTheTrayWhileTheMenuShows(f, otherIcon, others);
        EXPECT_EQ(ours.count, 0);
    }
    {
        SCOPED_TRACE("a click on our own icon");
        ClickTheTrayWhileTheMenuShows(f, icon, ours);
    }
    other->DeleteIcon();
}

// A press on the notification area that comes as the menu is about to show
// (the second click of a quick double click on the icon) ends the menu as
// soon as it shows: before, the menu then stayed, and no click away, on the
// notification area or on the icon ended it. The next menu ends by a click
// as ever, and the icon gets its click once, after the menu.
TEST(TrayIconXInput, APressAsTheMenuOpensEndsItOnceItShows) {
    TTrayInX f;
    ASSERT_TRUE(f.shell) << "no tray window of Wine's";
    TIconClicks clicked;
    clicked.Watch(f.tray);
    const POINT icon = f.Icon();
    const std::wstring click = L"xdotool mousemove " + std::to_wstring(icon.x) + L" " + std::to_wstring(icon.y) +
                               L" click 1; echo done";
    f.beforeShow = [&] { EXPECT_EQ(test::HostShellOutput(click), "done"); };
    f.OpenMenu([](HWND) {});
    f.beforeShow = nullptr;
    EXPECT_FALSE(f.endedByTimeout) << "the menu stayed open";
    EXPECT_EQ(f.chosen, "");
    ad::test::PumpUntil([&] { return clicked.count > 0; }, kDisplayWaitMs);
    EXPECT_EQ(clicked.count, 1) << "the icon's own click";
    ClickTheTrayWhileTheMenuShows(f, icon, clicked);
}

// A window of another thread of ours that notes when the pointer first moves
// over it after Arm.
class TMoveWatch {
public:
    TMoveWatch(const RECT& at) {
        thread_ = std::thread([this, at] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = [](HWND wnd, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
                auto* self = reinterpret_cast<TMoveWatch*>(::GetWindowLongPtrW(wnd, GWLP_USERDATA));
                if (msg == WM_MOUSEMOVE && self && self->armed_ && !self->seen_) self->seen_ = ::GetTickCount();
                return ::DefWindowProcW(wnd, msg, w, l);
            };
            wc.hInstance = ::GetModuleHandleW(nullptr);
            wc.lpszClassName = L"AppdeckMoveWatch";
            ::RegisterClassW(&wc);
            window_ = ::CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"watch", WS_POPUP, at.left, at.top,
                                        at.right - at.left, at.bottom - at.top, nullptr, nullptr, wc.hInstance, nullptr);
            ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
            ::ShowWindow(window_, SW_SHOWNOACTIVATE);
            threadId_ = ::GetCurrentThreadId();
            ready_ = true;
            MSG msg;
            while (::GetMessageW(&msg, nullptr, 0, 0) > 0) ::DispatchMessageW(&msg);
            ::DestroyWindow(window_);
        });
        while (!ready_) ::Sleep(10);
        ad::test::PumpUntil([] { return ShownOnTheDisplay("watch"); }, kDisplayWaitMs);
    }
    ~TMoveWatch() {
        ::PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        thread_.join();
    }
    void Arm() {
        seen_ = 0;
        armed_ = true;
    }
    DWORD Seen() const { return seen_; }

private:
    std::thread thread_;
    HWND window_ = nullptr;
    DWORD threadId_ = 0;
    std::atomic<bool> ready_{false}, armed_{false};
    std::atomic<DWORD> seen_{0};
};

// The chosen item runs once the menu's watch of the desktop's mouse is down:
// an item that takes its time (a launch that does not pump) holds up no
// pointer move of the session. Here the item stays busy without pumping
// until the pointer's move over another window of ours has reached that
// window: while the watch lived, the move waited for this thread, and so
// for the item's end.
TEST(TrayIconXInput, TheChosenItemRunsWithoutHoldingUpTheMouse) {
    TTrayInX f;
    ASSERT_TRUE(f.shell) << "no tray window of Wine's";
    TMoveWatch watch(RECT{700, 300, 900, 450});
    bool seenWhileBusy = false;
    f.menu.Items().Items(1)->OnClick = [&](TObject*) {
        f.chosen = "Second";
        watch.Arm();
        test::RunXTool("mousemove 800 375 mousemove 810 380");
        const DWORD started = ::GetTickCount();
        while (!watch.Seen() && ::GetTickCount() - started < kDisplayWaitMs) ::Sleep(10);
        seenWhileBusy = watch.Seen() != 0;
    };
    f.OpenMenu([](HWND) { test::RunXTool("key --delay 60 Down Down Return"); });
    ASSERT_EQ(f.chosen, "Second");
    EXPECT_TRUE(seenWhileBusy) << "the move waited for the item";
    ad::test::PumpUntil([&] { return watch.Seen() != 0; }, kDisplayWaitMs);
    EXPECT_NE(watch.Seen(), 0u) << "the pointer's move never reached the window";
}

// The menu opens clear of the tray's window: raised by the click, it would
// cover the menu's first item.
TEST(TrayIconXInput, TheMenuOpensClearOfTheTraysWindow) {
    TTrayInX f;
    ASSERT_TRUE(f.shell) << "no tray window of Wine's";
    for (int use = 0; use < 2; ++use) {
        SCOPED_TRACE(use);
        RECT menu{}, shell{};
        f.OpenMenu([&](HWND menuWindow) {
            ::GetWindowRect(menuWindow, &menu);
            ::GetWindowRect(f.shell, &shell);
            ::EndMenu();
        });
        ASSERT_TRUE(f.opened);
        RECT overlap{};
        EXPECT_FALSE(::IntersectRect(&overlap, &menu, &shell))
            << "menu " << menu.left << "," << menu.top << " tray " << shell.right << "," << shell.bottom;
        EXPECT_LE(std::abs(menu.left - f.Icon().x), 2) << "at the icon's column";
    }
}

// Wine's Notepad, another program with a window at 600,500 (400×250); ended
// with the test, as it shares the test's output. In the copy on the window
// manager's display it goes to the test's Wine desktop, with its window
// handed to the window manager as the test's are (Wine reads both settings
// as a program starts).
struct TNotepad {
    TNotepad() {
        const std::wstring settings = L"Software\\Wine\\AppDefaults\\notepad.exe";
        const std::wstring desktop = test::EnvironmentValue(L"AD_WM_DESKTOP");
        const bool windowManager = !test::EnvironmentValue(L"AD_WM_COPY").empty() && !desktop.empty();
        if (windowManager) {
            WriteRegistryString(HKEY_CURRENT_USER, settings + L"\\Explorer", L"Desktop", desktop);
            WriteRegistryString(HKEY_CURRENT_USER, settings + L"\\X11 Driver", L"Managed", L"Y");
        }
        std::wstring line = L"notepad.exe";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        if (::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
            OwnedKernelHandle thread(started.hThread);
            process.Reset(started.hProcess);
            ad::test::PumpUntil(
                [&] { return (window = ::FindWindowW(L"Notepad", nullptr)) && ::IsWindowVisible(window); },
                test::kProgramWaitMs);
        }
        if (windowManager) DeleteRegistryKey(HKEY_CURRENT_USER, settings);
        if (!window) return;
        ::SetWindowPos(window, nullptr, 600, 500, 400, 250, SWP_NOZORDER | SWP_NOACTIVATE);
        // The display shows it there.
        ad::test::PumpUntil([] { return test::XWindowNameAt(800, 625).find("Notepad") != std::string::npos; },
                            kDisplayWaitMs);
    }
    ~TNotepad() {
        if (process) ::TerminateProcess(process.Get(), 0);
    }
    RECT Rect() const {
        RECT r{};
        ::GetWindowRect(window, &r);
        return r;
    }
    OwnedKernelHandle process;
    HWND window = nullptr;
};

// On the bare display, a click on another program's window while the menu
// shows (Wine's Notepad, 0.2 and 0.6 s after it shows) ends the menu, and the
// keyboard is on that window afterwards. A click on an item still chooses it
// once the menu has let the pointer go. (Under a window manager: below.)
TEST(TrayIconXInput, AClickOnAnotherProgramsWindowWhileTheMenuShowsGivesThatWindowTheKeyboard) {
    TTrayInX f;
    ASSERT_TRUE(f.shell) << "no tray window of Wine's";
    TNotepad notepad;
    ASSERT_TRUE(notepad.window) << "Notepad did not show";
    const RECT r = notepad.Rect();
    const std::string middle = std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2);
    for (const char* delay : {"0.2", "0.6"}) {
        SCOPED_TRACE(std::string("a click on Notepad ") + delay + " s after the menu shows");
        f.OpenMenu([&](HWND) { test::RunXTool(std::string("sleep ") + delay + " mousemove " + middle + " click 1"); });
        ASSERT_TRUE(f.opened);
        EXPECT_FALSE(f.endedByTimeout) << "the click did not end the menu";
        EXPECT_EQ(f.chosen, "");
        std::string focus;
        ad::test::PumpUntil([&] { return (focus = test::XFocusName()).find("Notepad") != std::string::npos; },
                            kDisplayWaitMs);
        EXPECT_NE(focus.find("Notepad"), std::string::npos) << "the keyboard is on \"" << focus << "\"";
    }
    f.OpenMenu([](HWND) {
        HWND popup = ::FindWindowW(L"#32768", nullptr);
        auto* shown = reinterpret_cast<HMENU>(::SendMessageW(popup, MN_GETHMENU, 0, 0));
        RECT item{};
        if (!::GetMenuItemRect(nullptr, shown, 2, &item)) return;
        test::RunXTool("mousemove " + std::to_string((item.left + item.right) / 2) + " " +
                       std::to_string((item.top + item.bottom) / 2) + " click 1");
    });
    EXPECT_EQ(f.chosen, "Third") << "a click on an item";
}

// ---- Under a window manager ----

// In the copy of the test on the window manager's display: the tray menu,
// then a click on a window outside Wine (xmessage) 0.2 to 0.9 s after the
// menu shows. The menu ends, and the window clicked has the keyboard, as the
// window manager gave it on the click. With nothing else clicked the menu
// still takes the keys. A click on our own icon ends the menu, and the
// icon's click comes after it.
void ClickElsewhereUnderWindowManager() {
    TTrayInX f;
    ASSERT_TRUE(f.shell) << "no tray window of Wine's on the window manager's display";
    const test::THostProgram target(L"/usr/bin/xmessage -timeout 90 -geometry 300x120+760+500 target");
    ASSERT_TRUE(target);
    ASSERT_TRUE(ad::test::PumpUntil([] { return ShownOnTheDisplay("xmessage"); }, 2 * kDisplayWaitMs))
        << "xmessage did not show";
    for (const char* delay : {"0.2", "0.5", "0.9"}) {
        SCOPED_TRACE(std::string("a click on xmessage ") + delay + " s after the menu shows");
        f.OpenMenu([&](HWND) { test::RunXTool(std::string("sleep ") + delay + " mousemove 910 570 click 1"); });
        ASSERT_TRUE(f.opened);
        EXPECT_FALSE(f.endedByTimeout) << "the click did not end the menu";
        EXPECT_EQ(f.chosen, "");
        ad::test::PumpUntil([] { return test::XFocusName() == "xmessage"; }, kDisplayWaitMs);
        EXPECT_EQ(test::XFocusName(), "xmessage");
    }
    f.OpenMenu([](HWND) { test::RunXTool("key --delay 60 Down Down Return"); });
    EXPECT_EQ(f.chosen, "Second") << "the keys";
    TIconClicks clicks;
    clicks.Watch(f.tray);
    SCOPED_TRACE("a click on our own icon");
    ClickTheTrayWhileTheMenuShows(f, f.Icon(), clicks);
}

// Whether the shell's tray window is one the display hands to no window
// manager (override-redirect: "yes"), as the shell's own "Managed" setting
// decided when the shell started, or one handed to the window manager ("no").
std::string ShellTrayOverrideRedirect() {
    return test::HostShellOutput(L"xwininfo -name 'Wine System Tray' | sed -n 's/.*Override Redirect State: *//p'");
}

// For a failure's message: whether the form's own requests for the display's
// focus are taken now, each made once xmessage has been given the focus (with
// the display's own time): dated by the time of a message taken just before,
// and dated so but made a moment later. Only the second taken: the requests'
// dates are ahead of the display's clock.
std::string FocusRequestsTaken(HWND form) {
    std::string text = "\n  the form's requests for the display's focus, made after xmessage took it:";
    for (const int laterMs : {0, 200}) {
        test::RunXTool("search --onlyvisible --name elsewhere windowfocus --sync");
        ad::test::PumpUntil([] { return test::XFocusName() == "elsewhere"; }, kDisplayWaitMs);
        TakeMessageTimeNow();
        if (laterMs) ::Sleep(static_cast<DWORD>(laterMs));
        ::SetFocus(nullptr);
        ::SetFocus(form);
        SendRequestsNow();
        const bool taken = ad::test::PumpUntil([] { return test::XFocusName() == "Tray owner"; }, 2000);
        text += std::string("\n    dated now, made ") + std::to_string(laterMs) + " ms later: " +
                (taken ? "taken" : "not taken (the display's focus: \"" + test::XFocusName() + "\")");
    }
    return text;
}

// The text in Notepad's edit control: what of the keys typed reached it.
std::wstring NotepadText(HWND notepad) {
    const HWND edit = ::FindWindowExW(notepad, nullptr, L"Edit", nullptr);
    wchar_t text[256] = {};
    if (edit) ::SendMessageW(edit, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
    return text;
}

// The form has been used (a click in it), it goes to the tray (hidden, or
// minimised and hidden), the user clicks on another program's window
// (xmessage outside Wine, or Wine's Notepad), and a click on the icon, the
// menu's item chosen, or the hot key (from Notepad: keys typed outside Wine
// never reach Wine) brings the form back while its icon goes, as a
// launcher's does. The X focus (and under a window manager its active
// window) is then the form's, and stays so; a key typed reaches the form, and
// none reaches Notepad. The shell's tray window was handed to a window
// manager exactly where one runs: a shell that started with the other
// setting kept the keyboard away on the bare display.
void ShowOwnerFromTheTray(bool windowManager) {
    TTrayInX f;
    ASSERT_TRUE(f.shell) << "no tray window of Wine's";
    ASSERT_EQ(ShellTrayOverrideRedirect(), windowManager ? "no" : "yes")
        << "the shell's tray window kept from a window manager (the shell's setting)";
    f.form.SetCaption("Tray owner");
    const auto restore = [&] {
        f.tray->ShowOwner();
        f.tray->DeleteIcon();
    };
    f.tray->OnClick = [&](TObject*) { restore(); };
    f.menu.Items().Items(1)->OnClick = [&](TObject*) {
        f.chosen = "Second";
        restore();
    };
    constexpr int kHotKey = 1;
    ASSERT_TRUE(::RegisterHotKey(f.form.Handle(), kHotKey, MOD_CONTROL | MOD_SHIFT, VK_F12));
    int keys = 0, clicks = 0;
    TWindowSubclass spy(f.form.Handle(), [&](TMessage& m) {
        if (m.Msg == WM_KEYDOWN && m.WParam == 'K') ++keys;
        if (m.Msg == WM_LBUTTONDOWN) ++clicks;
        if (m.Msg == WM_HOTKEY && m.WParam == kHotKey) restore();
        return false;
    });
    struct TUnregister {
        HWND form;
        ~TUnregister() { ::UnregisterHotKey(form, kHotKey); }
    } unregister{f.form.Handle()};
    const test::THostProgram elsewhere(L"/usr/bin/xmessage -timeout 120 -geometry 300x120+100+600 elsewhere");
    ASSERT_TRUE(elsewhere);
    TNotepad notepad;
    ASSERT_TRUE(notepad.window) << "Notepad did not show";
    const RECT notepadAt = notepad.Rect();
    const struct {
        const char* name;  // a part of its X window's name
        POINT at;
        bool wine;
    } others[] = {{"xmessage", {250, 660}, false},
                  {"Notepad", {(notepadAt.left + notepadAt.right) / 2, (notepadAt.top + notepadAt.bottom) / 2}, true}};
    const auto click = [](int x, int y) {
        test::RunXTool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    };
    enum class TWay { Icon, Menu, HotKey };
    const struct {
        const char* how;
        bool minimised;
        TWay way;
    } cases[] = {
        {"a click on the icon", false, TWay::Icon},
        {"a click on the icon, the form minimised to the tray", true, TWay::Icon},
        {"the menu's item", false, TWay::Menu},
        {"the hot key", false, TWay::HotKey},
    };
    for (const auto& other : others) {
        for (const auto& c : cases) {
            if (c.way == TWay::HotKey && !other.wine) continue;
            SCOPED_TRACE(std::string(c.how) + ", from " + other.name);
            test::ForegroundTrace trace;
            // The form in use.
            f.form.Show();
            ::SetForegroundWindow(f.form.Handle());
            ad::test::PumpUntil([] { return ShownOnTheDisplay("Tray owner"); }, kDisplayWaitMs);
            RECT r{};
            ::GetWindowRect(f.form.Handle(), &r);
            clicks = 0;
            click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            ASSERT_TRUE(ad::test::PumpUntil([&] { return clicks > 0; }, kDisplayWaitMs)) << "the click in the form";
            if (c.minimised) {
                ::ShowWindow(f.form.Handle(), SW_MINIMIZE);
                // A window manager takes it off the screen as it iconifies it.
                ad::test::PumpUntil([&] { return !windowManager || !ShownOnTheDisplay("Tray owner"); }, kDisplayWaitMs);
            }
            f.form.Hide();
            f.tray->AddIcon();
            trace.Mark("the form hidden");
            // The user goes to work in another program: a click, and on
            // the bare display (no window manager moves the focus) a key
            // typed into Notepad.
            ApartFromTheLastInput();
            click(other.at.x, other.at.y);
            if (windowManager) {
                const auto otherActive = [&] { return test::XActiveWindowName().find(other.name) != std::string::npos; };
                ad::test::PumpUntil(otherActive, kDisplayWaitMs);
                ASSERT_TRUE(otherActive()) << test::XActiveWindowName();
            } else if (other.wine) {
                // As the form hid, Wine made Notepad the active window with a
                // request for the display's focus of Notepad's last time,
                // older than the form's, which the display ignored; the click
                // on a window already active asks for nothing. The display's
                // focus is put where that click would have put it.
                const auto otherFocused = [&] { return test::XFocusName().find(other.name) != std::string::npos; };
                if (!ad::test::PumpUntil(otherFocused, 1000))
                    test::RunXTool(std::string("search --onlyvisible --name ") + other.name + " windowfocus --sync");
                ad::test::PumpUntil(otherFocused, kDisplayWaitMs);
                ASSERT_TRUE(otherFocused()) << test::XFocusName();
            }
            if (other.wine) ::SendMessageW(::FindWindowExW(notepad.window, nullptr, L"Edit", nullptr), WM_SETTEXT, 0,
                                           reinterpret_cast<LPARAM>(L""));
            trace.Mark(std::string("at work in ") + other.name);
            if (c.way == TWay::Menu) {
                f.ChooseWithKeys(1);
                ASSERT_EQ(f.chosen, "Second") << "keys typed:" << f.keysTyped;
            } else if (c.way == TWay::HotKey) {
                test::RunXTool("key ctrl+shift+F12");
            } else {
                ApartFromTheLastInput();
                const POINT icon = f.Icon();
                click(icon.x, icon.y);
            }
            // A key typed as soon as the form shows on the display, as a
            // user's would be.
            ad::test::PumpUntil([&] { return ::IsWindowVisible(f.form.Handle()) && ShownOnTheDisplay("Tray owner"); },
                                kDisplayWaitMs);
            trace.Mark("the form shows on the display");
            keys = 0;
            test::RunXTool("key k");
            ad::test::PumpUntil([&] { return keys > 0; }, kDisplayWaitMs);
            EXPECT_EQ(keys, 1) << "a key typed as soon as the form showed; " << test::KeyboardWho() << trace.Text();
            if (keys != 1 && !windowManager) {
                // What happens to the form's requests now, once the restore's
                // watch is over.
                ad::test::PumpUntil([&] { return !f.tray->SeesToTheKeyboard(); }, kDisplayWaitMs);
                ADD_FAILURE() << FocusRequestsTaken(f.form.Handle());
            }
            const auto formFocused = [] { return test::XFocusName() == "Tray owner"; };
            ad::test::PumpUntil(formFocused, kDisplayWaitMs);
            EXPECT_FALSE(::IsIconic(f.form.Handle()));
            EXPECT_EQ(::GetForegroundWindow(), f.form.Handle());
            if (windowManager) {
                EXPECT_EQ(test::XActiveWindowName(), "Tray owner") << "the window manager's active window";
            }
            EXPECT_EQ(test::XFocusName(), "Tray owner") << "the X focus";
            if (windowManager) {
                // The window manager has handed the form the focus: the
                // restore holds nothing more of its own once what is queued
                // has run.
                ad::test::PumpPending();
                EXPECT_FALSE(f.tray->SeesToTheKeyboard()) << "the restore still holds the keyboard";
            }
            keys = 0;
            test::RunXTool("key k");
            ad::test::PumpUntil([&] { return keys > 0; }, kDisplayWaitMs);
            EXPECT_EQ(keys, 1) << "the key typed";
            // Once the restore has stopped seeing to the keyboard (nothing of
            // it moves the focus any more), the form still has it.
            EXPECT_TRUE(ad::test::PumpUntil([&] { return !f.tray->SeesToTheKeyboard(); }, kDisplayWaitMs));
            EXPECT_EQ(test::XFocusName(), "Tray owner") << "the X focus once the restore is over";
            EXPECT_EQ(NotepadText(notepad.window), L"") << "keys that reached Notepad";
        }
    }
}

void ShowOwnerUnderWindowManager() { ShowOwnerFromTheTray(true); }

TEST(TrayIconXInput, BackFromTheTrayTheOwnerHasTheKeyboard) { ShowOwnerFromTheTray(false); }

// The same in a process whose clock Wine has put ahead of the display's (as an
// event handled while the system's tick lagged does on a loaded machine): the
// display ignores every request for the keyboard dated by a message taken now.
TEST(TrayIconXInput, BackFromTheTrayTheOwnerHasTheKeyboardWhenTheClockRunsAhead) {
    if (test::RunsInCopyAheadOfTheDisplay(300)) ShowOwnerFromTheTray(false);
}

// The test runs again as a program of its own on the display with a window
// manager that the test script starts (AD_WM_DISPLAY), on the Wine desktop
// whose shell the script put there (AD_WM_DESKTOP), with its windows handed
// to the window manager as Wine does by default. Its result comes back as a
// report file.
TEST(TrayIconUnderWindowManager, AClickOnAnotherWindowWhileTheMenuShowsGivesThatWindowTheKeyboard) {
    if (test::RunsInWindowManagerCopy()) ClickElsewhereUnderWindowManager();
}

TEST(TrayIconUnderWindowManager, BackFromTheTrayTheOwnerHasTheKeyboard) {
    if (test::RunsInWindowManagerCopy()) ShowOwnerUnderWindowManager();
}

}  // namespace
}  // namespace ad
