// The system menu of a skinned form: the style bit that keeps the system
// from drawing its own menu button, and the menu popped up at a point, the
// skinned one or the window's own with its items enabled as the form allows.
#include "skin/forms/provider/SkSystemMenuPart.h"

#include "skin/forms/SkinMenus.h"
#include "skin/forms/provider/SkinProvider.h"
#include "skin/forms/SkinSystemMenu.h"

namespace ad::skin::forms {

TSkSystemMenuPart::TSkSystemMenuPart(TSkinProvider& owner) : TSkProviderPart(owner) {}

TSkSystemMenuPart::~TSkSystemMenuPart() = default;

void TSkSystemMenuPart::Make() {
    if (!menu_) menu_ = std::make_unique<TSkinSystemMenu>(owner_.OwnerForm(), &owner_);
}

void TSkSystemMenuPart::Free() { menu_.reset(); }

void TSkSystemMenuPart::UpdateSysMenuStyle(bool skinned) {
    TForm* form = owner_.OwnerForm();
    if (!form || !form->HandleAllocated()) return;
    HWND wnd = form->Handle();
    const LONG_PTR style = ::GetWindowLongPtrW(wnd, GWL_STYLE);
    if (skinned) {
        const LONG_PTR wanted = owner_.DrawNonClientArea() ? (style & ~LONG_PTR(WS_SYSMENU)) : (style | WS_SYSMENU);
        if (wanted != style) ::SetWindowLongPtrW(wnd, GWL_STYLE, wanted);
        return;
    }
    if (!(form->BorderIcons & biSystemMenu)) return;
    if (!(style & WS_SYSMENU)) ::SetWindowLongPtrW(wnd, GWL_STYLE, style | WS_SYSMENU);
    // The window reads its icon again.
    const LRESULT big = ::SendMessageW(wnd, WM_GETICON, ICON_BIG, 0);
    if (big) ::SendMessageW(wnd, WM_SETICON, ICON_BIG, big);
}

namespace {
// Clears WS_VISIBLE for the scope and puts it back however the scope ends.
class THiddenStyleScope {
public:
    explicit THiddenStyleScope(HWND wnd) : wnd_(wnd) {
        const LONG_PTR style = ::GetWindowLongPtrW(wnd_, GWL_STYLE);
        hadVisible_ = (style & WS_VISIBLE) != 0;
        if (hadVisible_) ::SetWindowLongPtrW(wnd_, GWL_STYLE, style & ~LONG_PTR(WS_VISIBLE));
    }
    ~THiddenStyleScope() {
        if (hadVisible_)
            ::SetWindowLongPtrW(wnd_, GWL_STYLE, ::GetWindowLongPtrW(wnd_, GWL_STYLE) | WS_VISIBLE);
    }
    THiddenStyleScope(const THiddenStyleScope&) = delete;
    THiddenStyleScope& operator=(const THiddenStyleScope&) = delete;

private:
    HWND wnd_;
    bool hadVisible_ = false;
};

void EnableItem(HMENU menu, UINT command, bool enabled) {
    ::EnableMenuItem(menu, command, MF_BYCOMMAND | (enabled ? MF_ENABLED : (MF_GRAYED | MF_DISABLED)));
}
}  // namespace

void TSkSystemMenuPart::PrepareNativeSystemMenu(HMENU menu) {
    if (!menu_ || !menu) return;
    EnableItem(menu, SC_RESTORE, menu_->RestoreEnabled());
    EnableItem(menu, SC_MOVE, menu_->MoveEnabled() && !owner_.Metrics().IsIconic());
    EnableItem(menu, SC_SIZE, menu_->SizeEnabled() && !owner_.Metrics().IsZoomed() && !owner_.Metrics().IsIconic());
    EnableItem(menu, SC_MINIMIZE, menu_->MinVisible() && menu_->MinEnabled());
    EnableItem(menu, SC_MAXIMIZE, menu_->MaxVisible() && menu_->MaxEnabled());
    EnableItem(menu, SC_CLOSE, menu_->CloseVisible() && menu_->CloseEnabled());
}

void TSkSystemMenuPart::ShowSystemMenu(int x, int y) {
    TForm* form = owner_.OwnerForm();
    if (!form || !form->HandleAllocated()) return;
    if (!menu_) owner_.PrepareForm();
    if (!menu_) return;
    TSkinManager* manager = owner_.Manager();
    if (manager && manager->SkinnedPopups()) {
        ShowSkinnedSystemMenu(*manager, x, y);
        return;
    }
    HWND wnd = form->Handle();
    HMENU menu = ::GetSystemMenu(wnd, FALSE);
    if (!menu) return;
    {
        // The window's own menu is prepared with WS_VISIBLE off (no repaint of
        // the native frame); the bit comes back even when preparing throws.
        THiddenStyleScope hidden(wnd);
        PrepareNativeSystemMenu(menu);
    }
    const UINT command = ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, x, y, 0, wnd, nullptr);
    if (command) ::PostMessageW(wnd, WM_SYSCOMMAND, command, 0);
}

void TSkSystemMenuPart::ShowSkinnedSystemMenu(TSkinManager& manager, int x, int y) {
    TSkinSystemMenu& menu = *menu_;
    menu.UpdateItems(menu.ExtraCount() > 0 || owner_.SysSubMenu.PopupMenu);
    if (owner_.MakeSkinMenu && menu.Items().Count() > 0) AddSkinItems(menu, manager);
    if (auto* menus = dynamic_cast<TSkinableMenus*>(manager.SkinableMenus())) menus->SetMenuSkinned(&menu, true);
    menu.PopupComponent = owner_.OwnerForm();
    // A chosen command may close and free the form with this provider.
    const std::weak_ptr<int> alive = owner_.AliveToken();
    menu.Popup(x, y);
    if (!alive.expired()) menu.PopupComponent = nullptr;
}

void TSkSystemMenuPart::ShowSystemMenuAt(int x, int y) {
    if (SystemMenuSeam) {
        SystemMenuSeam(&owner_, TPoint{x, y});
        return;
    }
    ShowSystemMenu(x, y);
}

void TSkSystemMenuPart::WMTaskbarSysMenu(TMessage& m) {
    ShowSystemMenuAt(short(LOWORD(m.LParam)), short(HIWORD(m.LParam)));
}

}  // namespace ad::skin::forms
