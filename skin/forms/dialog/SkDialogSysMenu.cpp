// The skinned standard dialog's system menu.
#include "skin/forms/dialog/SkDialogSysMenu.h"

#include "skin/engine/win/skConst.h"
#include "skin/forms/dialog/SkDialogWnd.h"

namespace ad::skin::forms {

// Items go in menu order. Only Restore and Maximize pass refresh as true, so the items are
// recomputed after those two commands, because they change the zoomed or iconic state that the
// items reflect.
TSkSystemMenu::TSkSystemMenu(TComponent* owner) : TSkinCustomSysMenu(owner) {
    restore_ = AddCommand(SkinCaption(&TSkinCaptions::Restore), "miRestore", SC_RESTORE, true);
    move_ = AddCommand(SkinCaption(&TSkinCaptions::Move), "miMove", SC_MOVE, false);
    size_ = AddCommand(SkinCaption(&TSkinCaptions::Size), "miSize", SC_SIZE, false);
    minimize_ = AddCommand(SkinCaption(&TSkinCaptions::Minimize), "miMinimize", SC_MINIMIZE, false);
    maximize_ = AddCommand(SkinCaption(&TSkinCaptions::Maximize), "miMaximize", SC_MAXIMIZE, true);
    Items().Add("-");
    close_ = AddCommand(SkinCaption(&TSkinCaptions::Close), "miClose", SC_CLOSE, false);
    // Close is the only item that carries a shortcut.
    close_->ShortCut = scAlt | VK_F4;
}

// Adds one item whose click sends its WM_SYSCOMMAND to the dialog's window. The lambda captures
// command and refresh by value, so each item keeps its own pair.
TMenuItem* TSkSystemMenu::AddCommand(const std::string& caption, const char* name, UINT command, bool refresh) {
    TMenuItem* item = Items().Add(caption);
    item->Name = name;
    item->OnClick = [this, command, refresh](TObject*) {
        // A click before the adapter sets Dialog, or after the dialog is destroyed, does nothing.
        if (!Dialog || Dialog->Destroyed()) return;
        // Kept in a local so the check after SendMessageW tests the same dialog the command went
        // to.
        TSkDialogWnd* dialog = Dialog;
        ::SendMessageW(dialog->WindowHandle(), WM_SYSCOMMAND, command, 0);
        // The dialog may be gone now; its adapter lives on while its menu runs.
        if (refresh && !dialog->Destroyed()) UpdateItems();
    };
    return item;
}

bool TSkSystemMenu::CloseVisible() const { return Dialog && Dialog->HasSysMenu(); }
bool TSkSystemMenu::MaxVisible() const { return Dialog && Dialog->HasMaxButton(); }
bool TSkSystemMenu::MinVisible() const { return Dialog && Dialog->HasMinButton(); }
bool TSkSystemMenu::MaxEnabled() const { return Dialog && Dialog->CanMaximize(); }
bool TSkSystemMenu::MinEnabled() const { return Dialog && Dialog->CanMinimize(); }
bool TSkSystemMenu::RestoreEnabled() const { return Dialog && Dialog->CanRestore(); }

// Sets Visible and Enabled on every item from BorderKind, the dialog's buttons and whether the
// window is zoomed or iconic. For example, with BorderKind 3 and a normal window, Restore shows
// only if the dialog has a system menu, Move and Size are both shown and enabled, and Close is
// always enabled when shown.
void TSkSystemMenu::UpdateItems() {
    // With no dialog the items keep their previous state.
    if (!Dialog) return;
    const int kind = Dialog->BorderKind;
    HWND wnd = Dialog->WindowHandle();
    const bool zoomed = ::IsZoomed(wnd), iconic = ::IsIconic(wnd);
    // Move is always shown and is disabled only while zoomed. Size is enabled except for kind 1 or
    // an iconic window.
    auto set = [](TMenuItem* item, bool visible, bool enabled) {
        item->Visible = visible;
        item->Enabled = enabled;
    };
    set(restore_, kind != 0 && kind != 2 && kind != 4 && kind != 5 && Dialog->HasSysMenu(), RestoreEnabled());
    set(move_, true, !zoomed);
    set(size_, kind != 0 && kind != 2 && kind != 4, kind != 1 && !iconic);
    set(minimize_, MinVisible(), MinEnabled());
    set(maximize_, MaxVisible(), MaxEnabled());
    set(close_, CloseVisible(), true);
}

}  // namespace ad::skin::forms
