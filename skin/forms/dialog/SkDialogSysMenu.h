// TSkSystemMenu: the system menu of a skinned standard dialog, which loses
// its own with WS_SYSMENU. Six items (Restore, Move, Size, Minimize,
// Maximize, a line, Close with Alt+F4) send their system command to the
// dialog; what shows and what is enabled follows the dialog's border kind,
// its buttons and its window state.
#pragma once

#include "skin/forms/SkinSystemMenu.h"

namespace ad::skin::forms {

class TSkDialogWnd;

class TSkSystemMenu : public TSkinCustomSysMenu {
public:
    explicit TSkSystemMenu(TComponent* owner);

    // Set by the dialog's adapter right after construction.
    TSkDialogWnd* Dialog = nullptr;

    bool CloseVisible() const override;
    bool MaxVisible() const override;
    bool MinVisible() const override;
    bool MaxEnabled() const override;
    bool MinEnabled() const override;
    bool RestoreEnabled() const override;
    // Each item shown and enabled by the dialog's state.
    void UpdateItems();

private:
    TMenuItem* AddCommand(const std::string& caption, const char* name, UINT command, bool refresh);

    TMenuItem *restore_, *move_, *size_, *minimize_, *maximize_, *close_;
};

}  // namespace ad::skin::forms
