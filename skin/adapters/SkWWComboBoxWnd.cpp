// The WWEdit combo adapter: its button and its child list box.
#include "skin/adapters/SkWWComboBoxWnd.h"

#include "framework/StdCtrls.h"
#include "skin/adapters/SkAdapterPaint.h"
#include "skin/adapters/SkAdapterUtils.h"

namespace ad::skin::adapters {

TSkWWComboBoxWnd::~TSkWWComboBoxWnd() = default;

// The list link and its skin data are dropped before the base class initialises, so each init
// adopts the control's list boxes afresh.
void TSkWWComboBoxWnd::InitAdapter() {
    listAdapter_.reset();
    listData_.reset();
    list_ = nullptr;
    // A combo box has a button unless it is a simple one; other controls have one.
    if (auto* combo = dynamic_cast<TComboBox*>(Control())) hasButton_ = combo->Style != TComboBoxStyle::csSimple;
    else hasButton_ = true;
    TSkComboBoxWnd::InitAdapter();
    AdoptLists();
}

void TSkWWComboBoxWnd::RestoreWindow() {
    // The list's adapter goes before the data it paints with.
    listAdapter_.reset();
    listData_.reset();
    TSkComboBoxWnd::RestoreWindow();
}

TRect TSkWWComboBoxWnd::ButtonRect() const {
    HWND wnd = WindowHandle();
    const TRect bounds = WindowBounds(wnd);
    const int width = hasButton_ ? ::GetSystemMetrics(SM_CXVSCROLL) : 0;
    // Right-to-left reading puts the button 2 px from the left edge. Otherwise, with Right 160 and
    // a scroll width of 17, left = 160 - 17 - 2 = 141, giving 141..158 between 2 and Bottom - 2. A
    // simple combo box gets a zero-width rect.
    const int left = (::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_RTLREADING) ? 2 : bounds.Right - width - 2;
    return {left, 2, left + width, bounds.Bottom - 2};
}

HWND TSkWWComboBoxWnd::List() const {
    TWinControl* list = list_.Get();
    // This never creates a handle, so it stays null until the list box has one.
    return list && list->HandleAllocated() ? list->Handle() : nullptr;
}

void TSkWWComboBoxWnd::AdoptLists() {
    TWinControl* control = Control();
    if (!control) return;
    for (int i = 0; i < control->ControlCount(); ++i) {
        auto* list = dynamic_cast<TListBox*>(control->Controls(i));
        // Lists being destroyed or still without a handle are skipped.
        if (!list || list->Destroying() || !list->HandleAllocated()) continue;
        // New data is built only for a different list or after the data was dropped; the old
        // adapter goes first. If there are several lists, the last one scanned becomes the list.
        if (list != list_.Get() || !listData_) {
            listAdapter_.reset();
            listData_ = std::make_unique<TSkinScrollWndData>(static_cast<TWinControl*>(list), true);
            listData_->SetSkinManager(SkinManager());
            listData_->SetSkinSection("EDIT");
            list_ = list;
        }
        // An adapter found destroyed is made again.
        UpdateEditAdapter(*listData_, listAdapter_);
    }
}

void TSkWWComboBoxWnd::SkinnedWndProc(TMessage& m) { ListOwnerProc(m, true); }

void TSkWWComboBoxWnd::UnskinnedWndProc(TMessage& m) { ListOwnerProc(m, false); }

void TSkWWComboBoxWnd::ListOwnerProc(TMessage& m, bool skinned) {
    // While the adapter lives, this message skips the base combo handling.
    if (m.Msg == WM_CTLCOLORLISTBOX && !Destroyed()) {
        CallOldProc(m);
        return;
    }
    if (skinned) TSkComboBoxWnd::SkinnedWndProc(m);
    else TSkComboBoxWnd::UnskinnedWndProc(m);
    // Adoption runs after the base has handled the message, so a list box created later is still
    // skinned.
    if (m.Msg == WM_PARENTNOTIFY && LOWORD(m.WParam) == WM_CREATE && !Destroyed()) AdoptLists();
}

}  // namespace ad::skin::adapters
