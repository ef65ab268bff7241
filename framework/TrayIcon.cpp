// The tray icon component.
#include "framework/TrayIcon.h"

#include <memory>

#include "framework/SysUtils.h"
#include "framework/UtilityWindow.h"

namespace ad {

namespace {
// The window that takes the keyboard while the tray menu shows. The keys go
// to the foreground window's thread, and the menu's loop reads them there;
// but a display server hands them only to a window it shows (under X the
// focus cannot rest on an unmapped window and stays where it was, so the keys
// go to whatever lies under the mouse). A hidden owner (tray mode) lends the
// foreground to a window of one pixel at the menu's corner, beneath the menu
// (the display shows no window that lies wholly off the screen).
class TMenuKeyboardHolder {
public:
    TMenuKeyboardHolder(HWND owner, POINT menuAt) {
        if (::IsWindowVisible(owner)) {
            ::SetForegroundWindow(owner);
            return;
        }
        holder_ = std::make_unique<TUtilityWindow>([](UINT, WPARAM, LPARAM, LRESULT&) { return false; },
                                                   TUtilityWindow::TKind::TopLevel);
        // Shown first, then made the foreground window: the display takes
        // the focus only for a window it already shows.
        ::SetWindowPos(holder_->Handle(), HWND_TOPMOST, menuAt.x, menuAt.y, 1, 1, SWP_SHOWWINDOW | SWP_NOACTIVATE);
        ::SetForegroundWindow(holder_->Handle());
    }

private:
    std::unique_ptr<TUtilityWindow> holder_;
};
}  // namespace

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

bool TTrayIcon::NotifyShell(DWORD command) {
    if (!form_) return false;
    Hook();
    NOTIFYICONDATAW data = NotifyData();
    return ::Shell_NotifyIconW(command, &data) != FALSE;
}

bool TTrayIcon::HandleOwnerMessage(TMessage& m) {
    if (m.Msg != CallbackMessage() || Destroying()) return false;
    m.Result = 0;
    auto fire = [this](const TNotifyEvent& e) {
        if (e) e(this);
    };
    switch (static_cast<UINT>(m.LParam)) {
        case WM_MOUSEMOVE: fire(OnMouseMove); break;
        case WM_RBUTTONDOWN:
            if (PopupMenu && PopupMenu->AutoPopup) {
                {
                    POINT pt{};
                    ::GetCursorPos(&pt);
                    const TMenuKeyboardHolder keyboard(form_->Handle(), pt);
                    Application->ProcessMessages();
                    PopupMenu->PopupComponent = form_;
                    PopupMenu->Popup(pt.x, pt.y);
                }
                // As the system asks of a notification-area menu: the owner's
                // thread gets a message of its own once the menu has ended.
                ::PostMessageW(form_->Handle(), WM_NULL, 0, 0);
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
