// The skinned system menu of a form: a popup menu that mirrors the window's
// own system menu (Restore, Move, Size, Minimize, Maximize, the window's
// extra items, the provider's extra sub-menu, Close) and is drawn by the
// skinned menus. What it shows and allows is read from the form's border
// style and icons, its window state and the window's own system menu (an
// SC_CLOSE deleted there hides Close, a greyed one disables it). The caption
// buttons and the hit test ask the same questions.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "framework/Forms.h"
#include "framework/Menus.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/engine/win/skConst.h"

namespace ad::skin::forms {

class TSkinProvider;
struct TSkSysSubMenu;

// A system menu of the skin: what it shows and allows, asked of its window.
class TSkinCustomSysMenu : public TPopupMenu {
public:
    using TPopupMenu::TPopupMenu;
    virtual bool CloseVisible() const = 0;
    virtual bool MaxVisible() const = 0;
    virtual bool MinVisible() const = 0;
    virtual bool MaxEnabled() const = 0;
    virtual bool MinEnabled() const = 0;
    virtual bool RestoreEnabled() const = 0;
};

class TSkinSystemMenu : public TSkinCustomSysMenu {
public:
    // Named "skSysMenu" and the tick count; its items are built at once
    // (none while the form has no window). The provider brings its extra
    // sub-menu and is told around minimising; both may be absent.
    explicit TSkinSystemMenu(TForm* form, TSkinProvider* provider = nullptr);
    ~TSkinSystemMenu() override;

    TForm* Form() const { return form_; }
    // The form shows a system menu (biSystemMenu).
    bool HasSystemMenu() const;
    bool CloseVisible() const override;
    bool CloseEnabled() const;
    bool MaxVisible() const override;
    bool MinVisible() const override;
    bool RestoreVisible() const;
    bool SizeVisible() const;
    bool MaxEnabled() const override;
    bool MinEnabled() const override;
    bool RestoreEnabled() const override;
    bool MoveEnabled() const;
    bool SizeEnabled() const;

    // Makes the items again from the window's own system menu.
    void Build();
    // Items shown and enabled by the window's state (rebuilt first when asked
    // or when there is no Close item yet).
    void UpdateItems(bool rebuild);
    // Items copied from the window's own system menu that are not system commands.
    int ExtraCount() const { return extraCount_; }

private:
    bool Iconic() const;
    bool Zoomed() const;
    bool LargeBorder() const;  // bsSingle or bsSizeable
    // State of the window's own system menu item (-1 without the item or menu).
    UINT NativeItemState(UINT command) const;
    // The item of a system command with the window's own caption; the skin's
    // (fallback) only when the window's menu lacks the command, since reading
    // those loads several system libraries.
    TMenuItem* AddCommand(HMENU native, UINT command, std::string TSkinCaptions::*fallback, const char* name);
    void AddSubMenu(const TSkSysSubMenu& sub);
    // The click of an item that sends its command to the form's window.
    void SendCommand(UINT command);

    TForm* form_;
    TSkinProvider* provider_;
    TMenuItem *restore_ = nullptr, *move_ = nullptr, *size_ = nullptr, *minimize_ = nullptr,
              *maximize_ = nullptr, *close_ = nullptr;
    int extraCount_ = 0;
    // Expires with the menu: a click whose command freed it stops there.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The skin list at the top of a menu: an item named "SkinSelectItem"
// ("Available styles") and a separator; under it a radio item per available
// skin (named "SkinSelectItem" and its index; skins stored in the program
// marked " (internal)"), the current skin checked, a new column at every
// twentieth. Clicking one selects that skin. A skin list made before is
// taken out first, with its separator.
void AddSkinItems(TMenu& menu, TSkinManager& manager);
// The skin a skin item's caption names: without "&" and the internal marker.
std::string SkinNameOfItemCaption(const std::string& caption);

}  // namespace ad::skin::forms
