// The tray icon component.
#include "framework/TrayIcon.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "framework/DisplayDatedRequest.h"
#include "framework/SysUtils.h"
#include "framework/UtilityWindow.h"
#include "framework/WineHost.h"

namespace ad {

namespace {
// The request dated now (the shell's click message comes sent, not posted: it
// leaves the time of a message from before the click that gave the shell's
// window the focus).
void TakeKeyboard(HWND window) {
    TakeMessageTimeNow();
    RequestKeyboard(window);
}

// The window that holds the keyboard while the owner comes back under a
// window manager: at the owner's corner, kept on the screen (the display
// focuses no window it does not show), with the keyboard asked for and the
// request sent to the display at once.
std::unique_ptr<TUtilityWindow> KeyboardAtCorner(HWND owner) {
    WINDOWPLACEMENT place{};
    place.length = sizeof place;
    ::GetWindowPlacement(owner, &place);
    POINT corner{place.rcNormalPosition.left, place.rcNormalPosition.top};
    const HMONITOR monitor = ::MonitorFromPoint(corner, MONITOR_DEFAULTTONEAREST);
    MONITORINFO screen{};
    screen.cbSize = sizeof screen;
    if (::GetMonitorInfoW(monitor, &screen)) {
        corner.x = std::clamp(corner.x, screen.rcMonitor.left, screen.rcMonitor.right - 1);
        corner.y = std::clamp(corner.y, screen.rcMonitor.top, screen.rcMonitor.bottom - 1);
    }
    std::unique_ptr<TUtilityWindow> keyboard = OnePixelWindowAt(corner, nullptr);
    TakeKeyboard(keyboard->Handle());
    SendRequestsNow();
    return keyboard;
}

// What a shell sends every top-level window once its notification area has
// been made (again): the icons that showed are added anew.
UINT TaskbarCreatedMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

bool SameProcess(HWND a, HWND b) {
    DWORD pa = 0, pb = 0;
    return a && b && ::GetWindowThreadProcessId(a, &pa) && ::GetWindowThreadProcessId(b, &pb) && pa == pb;
}

// The top-level window under a point, and whether it is one of ours; none
// for the desktop (or a window outside Wine, under Wine).
struct TTopLevelAt {
    HWND Window = nullptr;
    bool Ours = false;
};
TTopLevelAt TopLevelAt(POINT point) {
    const HWND under = ::GetAncestor(::WindowFromPoint(point), GA_ROOT);
    DWORD process = 0;
    if (!under || under == ::GetDesktopWindow() || !::GetWindowThreadProcessId(under, &process)) return {};
    return {under, process == ::GetCurrentProcessId()};
}

// The window that takes the keyboard while the tray menu shows. The keys go
// to the foreground window's thread, and the menu's loop reads them there;
// but a display server hands them only to a window it shows (under X the
// focus cannot rest on an unmapped window and stays where it was, on the
// shell's window that was clicked). A hidden owner (tray mode) lends the
// foreground to a window of one pixel at the menu's corner, beneath the menu
// (the display shows no window that lies wholly off the screen).
// The shell finishes with the click after its message has reached us, and
// its own window's focus request may reach the display after ours, with a
// later time (measured under Wine: up to some hundreds of milliseconds);
// the display then leaves the focus with the shell, or gives it back there.
// The first request is made again with the display's own time, for a
// process whose clock is ahead of the display's (TDisplayDatedRequest).
// For a short while after the menu opens the focus is asked for again, as
// long as the window holding the keyboard, the shell or the desktop is the
// foreground window and the pointer is on the menu or the shell's window:
// another program's window that was clicked keeps it.
// Under X, Wine holds the pointer while a menu shows: a click on another
// program's window would only end the menu, and that window would never see
// it. Its program would not take the keyboard, nor would a window manager
// give it; the keyboard would go back to the shell's window, where what the
// user types is lost. So once the menu shows the pointer is let go: the click
// reaches the window under it, that window takes the keyboard, and the menu
// ends as the keyboard leaves us. The menu's own windows still take their
// clicks through the system's capture. (Without a window manager, a click
// outside Wine's windows moves no keyboard, and the menu stays open.)
// A press on the notification area's own window (an icon, ours or another's,
// or its empty part) ends the menu too. An icon's click that reaches us while
// the menu shows waits until the menu has gone, and is then the icon's.
class TMenuKeyboardHolder {
public:
    TMenuKeyboardHolder(HWND owner, POINT menuCorner, HWND shell) : target_(owner), shell_(shell) {
        if (!::IsWindowVisible(owner)) {
            // Shown first, then made the foreground window: the display takes
            // the focus only for a window it already shows.
            holder_ = OnePixelWindowAt(menuCorner, [](UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
                // The display took the keyboard from us, or another
                // program's window became the foreground one (its click may
                // come first): the menu ends unless the shell took the
                // keyboard back after its click, or the pointer is on the
                // menu. The shell's window made the foreground one late (its
                // click handled after the menu showed) would take the keys
                // the menu waits for: the keyboard is taken back at once,
                // outside the activation. (Nothing once the menu has gone and
                // the window stays a moment longer.)
                TMenuKeyboardHolder* self = active_;
                if (msg == TakeAgainMessage()) {
                    if (self && !self->ending_ && self->KeyboardLeftToTheShell()) self->Take();
                    result = 0;
                    return true;
                }
                if (msg != WM_CANCELMODE && !(msg == WM_ACTIVATEAPP && !wParam)) return false;
                if (self && self->ClickedAway()) self->EndByClick();
                else if (self && msg == WM_ACTIVATEAPP) ::PostMessageW(self->target_, TakeAgainMessage(), 0, 0);
                result = 0;
                return true;
            });
            target_ = holder_->Handle();
        }
        Take();
        // Once only, before the menu shows: a window under the pointer later
        // would bring the menu pointer moves of its own, which would drop the
        // item the keys have selected.
        dated_ = KeyboardDatedByTheDisplay(target_);
        active_ = this;
        // Presses anywhere on the desktop, the shell's window among them.
        if (shell_) clickWatch_.Reset(::SetWindowsHookExW(WH_MOUSE_LL, &WatchPresses, ::GetModuleHandleW(nullptr), 0));
        started_ = ::GetTickCount();
        timer_ = ::SetTimer(nullptr, 0, kCheckMs, &Check);
    }
    ~TMenuKeyboardHolder() {
        if (timer_) ::KillTimer(nullptr, timer_);
        clickWatch_.Reset(nullptr);
        dated_.reset();
        // The window first: what it hears as it goes reads the rest.
        holder_.reset();
        active_ = nullptr;
        // The menu has gone: the icons' clicks come again, in their order.
        for (const THeld& h : held_) ::PostMessageW(h.Window, h.Msg, h.WParam, h.LParam);
    }
    TMenuKeyboardHolder(const TMenuKeyboardHolder&) = delete;
    TMenuKeyboardHolder& operator=(const TMenuKeyboardHolder&) = delete;

    // The menu shows and waits for input: the pointer is let go. Wine lets
    // its hold go when it moves the pointer (a move to where the pointer is
    // already does not reach the display), so it goes one pixel and back.
    // The system reports each of those moves to the menu, which would take
    // them for the user's and drop an item the keys have selected: the menu
    // never sees them.
    static void MenuShown() {
        TMenuKeyboardHolder* self = active_;
        if (!self) return;
        // A press that asked for the end before the menu showed (the second
        // click of a quick double click on the icon): the menu ends as it
        // shows, or nothing would end it any more.
        if (self->ending_) {
            ::EndMenu();
            return;
        }
        if (self->pointerFree_ || !RunsUnderWine()) return;
        self->pointerFree_ = true;
        POINT at{};
        if (!::GetCursorPos(&at)) return;
        const POINT aside{at.x + (at.x > 0 ? -1 : 1), at.y};
        self->ownMoves_ = {aside, at};
        self->ownMovesLeft_ = 2;
        self->moveFilter_.Reset(::SetWindowsHookExW(WH_MSGFILTER, &FilterOwnMoves, nullptr, ::GetCurrentThreadId()));
        ::SetCursorPos(aside.x, aside.y);
        ::SetCursorPos(at.x, at.y);
    }

    // The window that held the keyboard, when a click elsewhere ended the
    // menu; else null. A window outside this program takes the keyboard on
    // its click only after it has made itself the foreground window, which
    // ends the menu; should the keyboard's window go before the keyboard has
    // left it, the display gives the keyboard to its root, and a window
    // manager then hands it to the window it had focused last, ignoring the
    // clicked window's older request. The caller keeps the window a moment.
    std::unique_ptr<TUtilityWindow> KeyboardWindowToKeep() {
        if (!ending_) return nullptr;
        return std::move(holder_);
    }

    // An icon's mouse message (the shell's callback to its owner) while the
    // menu shows: a press or double click ends the menu, and it and what
    // follows it come again once the menu has gone. False when no menu
    // shows, for a mouse move, and for the release of the click that opened
    // the menu.
    static bool HoldIconMessage(HWND owner, const TMessage& m) {
        TMenuKeyboardHolder* self = active_;
        const auto mouse = static_cast<UINT>(m.LParam);
        if (!self || mouse == WM_MOUSEMOVE) return false;
        const bool press = mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN ||
                           mouse == WM_LBUTTONDBLCLK || mouse == WM_RBUTTONDBLCLK || mouse == WM_MBUTTONDBLCLK;
        if (!press && !self->ending_) return false;
        self->EndByClick();
        self->held_.push_back({owner, m.Msg, m.WParam, m.LParam});
        return true;
    }

private:
    static constexpr UINT kCheckMs = 100;
    static constexpr DWORD kWatchMs = 1000;

    struct THeld {
        HWND Window;
        UINT Msg;
        WPARAM WParam;
        LPARAM LParam;
    };

    void EndByClick() {
        if (ending_) return;
        ending_ = true;
        ::EndMenu();
    }

    static LRESULT CALLBACK WatchPresses(int code, WPARAM wParam, LPARAM lParam) noexcept {
        TMenuKeyboardHolder* self = active_;
        if (self && code == HC_ACTION && (wParam == WM_LBUTTONDOWN || wParam == WM_RBUTTONDOWN || wParam == WM_MBUTTONDOWN)) {
            const auto* press = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
            if (press && TopLevelAt(press->pt).Window == self->shell_) self->EndByClick();
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    void Take() const { TakeKeyboard(target_); }

    // Whether the pointer is on neither the menu nor the shell's window.
    bool ClickedAway() const {
        POINT pointer{};
        if (!::GetCursorPos(&pointer)) return true;
        const TTopLevelAt at = TopLevelAt(pointer);
        return !at.Window || (!at.Ours && at.Window != shell_);
    }

    static void CALLBACK Check(HWND, UINT, UINT_PTR id, DWORD) {
        TMenuKeyboardHolder* self = active_;
        if (!self || id != self->timer_) return;
        if (self->ending_ || ::GetTickCount() - self->started_ > kWatchMs) {
            ::KillTimer(nullptr, self->timer_);
            self->timer_ = 0;
            return;
        }
        if (self->KeyboardLeftToTheShell()) self->Take();
    }

    // Whether the keyboard may have stayed with, or gone back to, the
    // shell's window after its click: the foreground window is ours, the
    // shell's, the desktop or none. Not while the pointer is on another
    // window: a click there may have given that window the keyboard a moment
    // ago.
    bool KeyboardLeftToTheShell() const {
        const HWND foreground = ::GetForegroundWindow();
        return (!foreground || foreground == target_ || foreground == ::GetDesktopWindow() ||
                SameProcess(foreground, shell_)) &&
               !ClickedAway();
    }

    static UINT TakeAgainMessage() {
        static const UINT message = ::RegisterWindowMessageW(L"Appdeck.TrayIcon.MenuKeyboardAgain");
        return message;
    }

    static LRESULT CALLBACK FilterOwnMoves(int code, WPARAM wParam, LPARAM lParam) noexcept {
        TMenuKeyboardHolder* self = active_;
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        if (self && code == MSGF_MENU && msg && msg->message == WM_MOUSEMOVE && self->ownMovesLeft_ > 0) {
            // The system may merge the two into one at the second place.
            const auto at = [msg](POINT p) { return msg->pt.x == p.x && msg->pt.y == p.y; };
            if (at(self->ownMoves_[0]) || at(self->ownMoves_[1])) {
                --self->ownMovesLeft_;
                return TRUE;  // taken from the queue unseen
            }
            self->ownMovesLeft_ = 0;  // the user moved: nothing more is ours
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline TMenuKeyboardHolder* active_ = nullptr;
    std::unique_ptr<TUtilityWindow> holder_;
    HWND target_;
    HWND shell_;
    DWORD started_ = 0;
    UINT_PTR timer_ = 0;
    bool pointerFree_ = false;
    std::array<POINT, 2> ownMoves_{};
    int ownMovesLeft_ = 0;
    OwnedHook moveFilter_;
    OwnedHook clickWatch_;
    std::vector<THeld> held_;
    bool ending_ = false;
    std::unique_ptr<TDisplayDatedRequest> dated_;
};

// The notification area's window under the pointer: another program's top
// level window (ours or the desktop means the click came from elsewhere).
HWND ShellWindowAt(POINT pointer) {
    const TTopLevelAt at = TopLevelAt(pointer);
    return at.Ours ? nullptr : at.Window;
}

// The menu's first pixel when it opens at a corner point with these flags.
POINT MenuCorner(const TPopupMenu::TPlace& place) {
    return {place.At.x - ((place.Flags & TPM_RIGHTALIGN) ? 1 : 0),
            place.At.y - ((place.Flags & TPM_BOTTOMALIGN) ? 1 : 0)};
}
}  // namespace

// The keyboard after the owner came back from the tray, under Wine.
// The display takes a request for its focus only when the request's time is
// no older than the focus's last change.
// With no window manager the owner asks for the focus itself. The shell's
// window that took the focus with the icon's click may ask for it again
// after us with a later time, or hide with the last icon while our request
// waits (the focus then falls to the root with the time of then): the
// display takes the focus from us, or drops our request without a word. What
// shows here: the display taking the focus from the owner (the owner hears
// it is deactivated), and the icon going. The keyboard is asked for again on
// each, and every so often for a while (the drop shows nothing); never once
// the owner has gone. Each ask is made again with the display's own time
// (TDisplayDatedRequest): in a process whose clock Wine has put ahead of the
// display's, the display ignores every request dated now.
// Under a window manager Wine asks the display for the focus of a window the
// manager handles only when the manager offers it (the owner then hears a
// mouse activation). A window of ours that no manager handles holds the
// focus from the start (see ShowOwner) and goes once the offer has been
// taken and Wine's request for the owner has reached the display: gone
// before, it would drop the focus to the root with a later time than the
// offer's, the display would ignore the owner's request, and the manager
// would give the focus back to the program used before. The manager offers
// the focus as the owner maps; should it not, the window goes after a while.
class TTrayIcon::TKeyboardReturn {
public:
    // With no window manager (keyboard null), or with the window that holds
    // the keyboard until the manager's offer.
    TKeyboardReturn(HWND owner, std::unique_ptr<TUtilityWindow> keyboard)
        : owner_(owner), keyboard_(std::move(keyboard)), started_(::GetTickCount()) {
        if (keyboard_) {
            ::SetForegroundWindow(owner_);
            ::SetTimer(owner_, TimerId(), kOfferBoundMs, nullptr);
            return;
        }
        Ask();
        ::SetTimer(owner_, TimerId(), kAskAgainMs, nullptr);
    }
    ~TKeyboardReturn() { ::KillTimer(owner_, TimerId()); }
    TKeyboardReturn(const TKeyboardReturn&) = delete;
    TKeyboardReturn& operator=(const TKeyboardReturn&) = delete;

    // The icon has gone: the shell's window may have hidden with the focus.
    void IconDeleted() const {
        if (!keyboard_) AskSoon();
    }
    // Whether a message is the watch's own, for the owner to take.
    bool Own(const TMessage& m) const {
        return (m.Msg == WM_TIMER || m.Msg == AskMessage()) && m.WParam == TimerId();
    }
    // The owner's messages; false once the watch has ended.
    bool OwnerMessage(const TMessage& m) {
        if (keyboard_) return WindowManagerMessage(m);
        if (m.Msg == WM_ACTIVATEAPP && !m.WParam) {
            AskSoon();
        } else if (m.Msg == AskMessage() && m.WParam == TimerId()) {
            if (!StillOurs()) return false;
            Ask();
        } else if (m.Msg == WM_TIMER && m.WParam == TimerId()) {
            if (!StillOurs() || ::GetTickCount() - started_ >= kWatchMs) return false;
            Ask();
        }
        return true;
    }

private:
    // Our request normally reaches the display within some tens of
    // milliseconds. One dropped without a word shows nothing: the keyboard
    // is asked for again every so often for a while. (Our clock, as Wine
    // turns it into the display's, may lag the display's by as much as the
    // wait of this process's first event of the display: under load some
    // hundreds of milliseconds, during which our "now" is older than a focus
    // change of the display's own.)
    static constexpr UINT kAskAgainMs = 250;
    static constexpr DWORD kWatchMs = 2000;
    // How long the window that holds the keyboard waits for the manager's
    // offer: generous, for a loaded machine; the window is one pixel.
    static constexpr UINT kOfferBoundMs = 5000;

    static UINT AskMessage() {
        static const UINT message = ::RegisterWindowMessageW(L"Appdeck.TrayIcon.AskKeyboard");
        return message;
    }
    UINT_PTR TimerId() const { return reinterpret_cast<UINT_PTR>(this); }
    // Asked once the message being handled is done with: outside the
    // system's activation, and after what the caller does next (the icon's
    // removal) has reached the shell.
    void AskSoon() const { ::PostMessageW(owner_, AskMessage(), TimerId(), 0); }

    // Under a window manager. The offer is handled as Wine sends it: the
    // mouse activation comes first, Wine's request for the focus after it.
    // The window goes once that request has reached the display (the posted
    // message runs after it).
    bool WindowManagerMessage(const TMessage& m) {
        if (m.Msg == WM_MOUSEACTIVATE && !offered_) {
            offered_ = true;
            AskSoon();
        } else if (m.Msg == AskMessage() && m.WParam == TimerId()) {
            SendRequestsNow();
            return false;
        } else if (m.Msg == WM_TIMER && m.WParam == TimerId()) {
            return false;
        }
        return StillOurs();
    }

    // The owner still shows, not minimised. Another program's window may be
    // the foreground one meanwhile without the user: as the shell's window
    // hides, Wine makes the window used before (Notepad, in the tests) the
    // active one with a request the display drops, and the focus is then
    // nobody's. The watch lasts too short a while for the user to have gone
    // on to another program's window.
    bool StillOurs() const { return ::IsWindowVisible(owner_) && !::IsIconic(owner_); }

    void Ask() {
        TakeKeyboard(owner_);
        SendRequestsNow();
        dated_ = KeyboardDatedByTheDisplay(owner_);
    }

    HWND owner_;
    std::unique_ptr<TUtilityWindow> keyboard_;
    std::unique_ptr<TDisplayDatedRequest> dated_;
    DWORD started_;
    bool offered_ = false;
};

TTrayIcon::TTrayIcon(TComponent* AOwner) : TComponent(AOwner), form_(dynamic_cast<TForm*>(AOwner)) {
    if (form_) {
        iconId_ = 0;
        for (int i = 0; i < form_->ComponentCount(); ++i)
            if (dynamic_cast<TTrayIcon*>(form_->Components(i))) ++iconId_;
        if (form_->HandleAllocated()) Hook();
    }
}

TTrayIcon::~TTrayIcon() {
    BeginDestroy();
    keyboardReturn_.reset();
    KeepKeyboardWindow(nullptr);
    if (form_ && form_->HandleAllocated()) DeleteIcon();
    hook_.reset();
}

void TTrayIcon::Hook() {
    if (!form_ || (hook_ && hook_->Handle() == form_->Handle())) return;
    hook_ = std::make_unique<TWindowSubclass>(form_->Handle(), [this](TMessage& m) { return HandleOwnerMessage(m); });
}

void TTrayIcon::SetTip(const std::string& tip) {
    tip_ = tip;
    NotifyShell(NIM_MODIFY);
}

void TTrayIcon::SetIcon(IconRef icon) {
    icon_.Reset(icon ? ::CopyIcon(icon.Get()) : nullptr);
    NotifyShell(NIM_MODIFY);
}

NOTIFYICONDATAW TTrayIcon::NotifyData() {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = form_ ? form_->Handle() : nullptr;
    data.uID = static_cast<UINT>(iconId_);
    data.uFlags = NIF_MESSAGE | NIF_ICON;
    data.uCallbackMessage = CallbackMessage();
    data.hIcon = icon_ ? icon_.Get() : ::LoadIconW(nullptr, IDI_WINLOGO);
    if (!tip_.empty()) {
        data.uFlags |= NIF_TIP;
        std::wstring tip = Widen(tip_).substr(0, 63);  // the tip keeps its first 63 characters
        lstrcpynW(data.szTip, tip.c_str(), 64);
    }
    return data;
}

bool TTrayIcon::AddIcon() {
    if (!NotifyShell(NIM_ADD)) return false;
    shown_ = true;
    return true;
}

bool TTrayIcon::DeleteIcon() {
    shown_ = false;
    const bool deleted = NotifyShell(NIM_DELETE);
    if (keyboardReturn_) keyboardReturn_->IconDeleted();
    return deleted;
}

bool TTrayIcon::NotifyShell(DWORD command) {
    if (!form_) return false;
    Hook();
    NOTIFYICONDATAW data = NotifyData();
    return ::Shell_NotifyIconW(command, &data) != FALSE;
}

std::optional<RECT> TTrayIcon::IconRect(POINT pointer) {
    if (!form_) return std::nullopt;
    NOTIFYICONIDENTIFIER id{};
    id.cbSize = sizeof id;
    id.hWnd = form_->Handle();
    id.uID = static_cast<UINT>(iconId_);
    RECT r{};
    if (SUCCEEDED(::Shell_NotifyIconGetRect(&id, &r))) return r;
    // Wine answers no rectangle: the notification area's window holds the icon.
    HWND shell = ShellWindowAt(pointer);
    if (!shell || !::GetWindowRect(shell, &r)) return std::nullopt;
    return r;
}

// A window minimised to the tray is hidden while still minimised: showing it
// alone would bring back a minimised window, so it is restored (to its last
// normal or maximised state).
// Under an X window manager the click on the icon gives the display's focus
// to the shell's window, and the hot key leaves it with the program used
// before. The owner gets it only from the window manager, which offers it as
// the owner maps; should the shell's window hide with the last icon before
// Wine has taken the offer, the focus would fall to the root and the window
// manager would give it back to the program used before. So a window of ours
// that no window manager handles takes the focus at once, before the owner
// maps, and holds it until the offer has been taken (TKeyboardReturn). Keys
// typed meanwhile reach the owner, the foreground window.
// With no window manager the owner asks for the focus itself, and the display
// is watched a moment (TKeyboardReturn).
void TTrayIcon::ShowOwner() {
    if (!form_) return;
    const HWND owner = form_->Handle();
    keyboardReturn_.reset();
    // Windows gives the foreground window the keyboard itself.
    std::unique_ptr<TUtilityWindow> keyboard;
    const bool windowManager = RunsUnderWine() && WineHandsWindowsToWindowManager();
    if (windowManager) keyboard = KeyboardAtCorner(owner);
    form_->Show();
    if (::IsIconic(owner)) ::ShowWindow(owner, SW_RESTORE);
    if (RunsUnderWine()) {
        keyboardReturn_ = std::make_unique<TKeyboardReturn>(owner, std::move(keyboard));
        return;
    }
    ::SetForegroundWindow(owner);
}

UINT_PTR TTrayIcon::KeptWindowTimer() const { return reinterpret_cast<UINT_PTR>(this); }

void TTrayIcon::KeepKeyboardWindow(std::unique_ptr<TUtilityWindow> window) {
    if (form_ && form_->HandleAllocated()) ::KillTimer(form_->Handle(), KeptWindowTimer());
    keptWindow_ = std::move(window);
    if (keptWindow_) ::SetTimer(form_->Handle(), KeptWindowTimer(), kKeptWindowMs, nullptr);
}

bool TTrayIcon::HandleOwnerMessage(TMessage& m) {
    if (keyboardReturn_) {
        const bool own = keyboardReturn_->Own(m);
        if (!keyboardReturn_->OwnerMessage(m)) keyboardReturn_.reset();
        if (own) {
            m.Result = 0;
            return true;
        }
    }
    if (m.Msg == WM_TIMER && m.WParam == KeptWindowTimer()) {
        KeepKeyboardWindow(nullptr);
        m.Result = 0;
        return true;
    }
    if (m.Msg == TaskbarCreatedMessage()) {
        if (shown_ && !Destroying()) NotifyShell(NIM_ADD);
        return false;  // other icons of the window hear it too
    }
    if (m.Msg == WM_ENTERIDLE && m.WParam == MSGF_MENU) {
        TMenuKeyboardHolder::MenuShown();
        return false;
    }
    if (m.Msg != CallbackMessage() || Destroying()) return false;
    m.Result = 0;
    if (TMenuKeyboardHolder::HoldIconMessage(form_->Handle(), m)) return true;
    auto fire = [this](const TNotifyEvent& e) {
        if (e) e(this);
    };
    switch (static_cast<UINT>(m.LParam)) {
        case WM_MOUSEMOVE: fire(OnMouseMove); break;
        case WM_RBUTTONDOWN:
            if (PopupMenu && PopupMenu->AutoPopup) {
                ULONG_PTR chosen = 0;
                {
                    POINT pt{};
                    ::GetCursorPos(&pt);
                    // The menu opens clear of the icon: the notification
                    // area's window, raised by the click, would cover it.
                    const std::optional<RECT> icon = IconRect(pt);
                    const TPopupMenu::TPlace place =
                        icon ? TPopupMenu::PlaceClearOf(pt, *icon) : TPopupMenu::TPlace{pt, 0};
                    KeepKeyboardWindow(nullptr);
                    // Not const: the timer and the menu's notices write to it.
                    TMenuKeyboardHolder keyboard(form_->Handle(), MenuCorner(place), ShellWindowAt(pt));
                    Application->ProcessMessages();
                    PopupMenu->PopupComponent = form_;
                    chosen = icon ? PopupMenu->Choose(pt.x, pt.y, *icon) : PopupMenu->Choose(pt.x, pt.y);
                    KeepKeyboardWindow(keyboard.KeyboardWindowToKeep());
                }
                // As the system asks of a notification-area menu: the owner's
                // thread gets a message of its own once the menu has ended.
                ::PostMessageW(form_->Handle(), WM_NULL, 0, 0);
                // The chosen item runs once the menu's watch of the desktop's
                // mouse, its timer and its window have gone: while the watch
                // lives every mouse event of the session waits for this
                // thread, and an item may take its time (a launch).
                if (TMenuItem* item = TMenuItem::FromItemData(chosen)) item->Click();
                Application->ProcessMessages();
                break;
            }
            [[fallthrough]];
        case WM_LBUTTONDOWN:
        case WM_MBUTTONDOWN: fire(OnMouseDown ? OnMouseDown : OnClick); break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP: fire(OnMouseUp); break;
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK: fire(OnDblClick); break;
        default: m.Result = 1; break;
    }
    return true;
}

}  // namespace ad
