// The skinned system menu of a form: its items, mirrored from the window's
// own system menu, and what they show and allow.
#include "skin/forms/SkinSystemMenu.h"

#include <algorithm>

#include "base/WinText.h"
#include "skin/engine/win/SkinListController.h"
#include "skin/engine/win/skConst.h"
#include "skin/forms/provider/SkinProvider.h"
#include "skin/forms/SkinTitleItems.h"

namespace ad::skin::forms {

namespace {

// Items of the window's own menu whose IDs lie in this range are skipped in Build. Its standard
// commands come from AddCommand instead.
constexpr UINT kFirstSystemCommand = 0xF000, kLastSystemCommand = 0xF1FF;
constexpr int kMaxCaption = 255;

// An item's text in a native menu (by command or position), split at the tab
// into caption and shortcut text; false when the menu has no such item.
bool NativeItemText(HMENU menu, UINT item, UINT by, std::string& caption, std::string& keys) {
    // The buffer holds kMaxCaption characters plus the terminator, matching the count passed to
    // GetMenuStringW.
    wchar_t text[kMaxCaption + 1] = {};
    // GetMenuState answers -1 for a missing item, so the caller keeps its own caption.
    if (::GetMenuState(menu, item, by) == UINT(-1)) return false;
    const int length = ::GetMenuStringW(menu, item, text, kMaxCaption + 1, by);
    // A failed read (length 0 or less) yields an empty caption.
    std::wstring_view view(text, size_t(std::max(0, length)));
    const size_t tab = view.find(L'\t');
    caption = Narrow(view.substr(0, tab));
    // Without a tab, the whole text is the caption and the shortcut text stays empty.
    keys = tab == std::wstring_view::npos ? std::string() : Narrow(view.substr(tab + 1));
    return true;
}

void Show(TMenuItem* item, bool visible, bool enabled) {
    // Items not built (no window or no system menu) stay null and are passed over.
    if (!item) return;
    item->Visible = visible;
    item->Enabled = enabled;
}

TMenuItem* AddLine(TMenuItem& parent, const char* name = nullptr) {
    TMenuItem* line = parent.Add("-");
    if (name) line->Name = name;
    return line;
}

// Copies of the source's items under target, sub-items included.
void CopyItems(const TMenuItem& source, TMenuItem& target) {
    for (int i = 0; i < source.Count(); ++i) {
        const TMenuItem* from = source.Items(i);
        TMenuItem* copy = target.Add(from->Caption);
        copy->ShortCut = from->ShortCut;
        copy->Checked = from->Checked;
        // Copies take the source name plus "Copy" and share its click handler; the recursion
        // copies every level below.
        copy->Name = from->Name + "Copy";
        copy->OnClick = from->OnClick;
        copy->Enabled = from->Enabled;
        copy->ImageIndex = from->ImageIndex;
        CopyItems(*from, *copy);
    }
}

}  // namespace

TSkinSystemMenu::TSkinSystemMenu(TForm* form, TSkinProvider* provider)
    : TSkinCustomSysMenu(nullptr), form_(form), provider_(provider) {
    Name = "skSysMenu" + std::to_string(::GetTickCount());
    Build();
}

TSkinSystemMenu::~TSkinSystemMenu() = default;

// Without an allocated handle, the form counts as neither minimised nor maximised.
bool TSkinSystemMenu::Iconic() const { return form_->HandleAllocated() && ::IsIconic(form_->Handle()); }
bool TSkinSystemMenu::Zoomed() const { return form_->HandleAllocated() && ::IsZoomed(form_->Handle()); }

bool TSkinSystemMenu::LargeBorder() const {
    return form_->BorderStyle == TFormBorderStyle::bsSingle || form_->BorderStyle == TFormBorderStyle::bsSizeable;
}

bool TSkinSystemMenu::HasSystemMenu() const {
    return (form_->BorderIcons & biSystemMenu) && form_->BorderStyle != TFormBorderStyle::bsNone;
}

// Without a window or a system menu, the answer is -1, the same as for a missing item.
UINT TSkinSystemMenu::NativeItemState(UINT command) const {
    if (!form_->HandleAllocated()) return UINT(-1);
    HMENU menu = ::GetSystemMenu(form_->Handle(), FALSE);
    return menu ? ::GetMenuState(menu, command, MF_BYCOMMAND) : UINT(-1);
}

bool TSkinSystemMenu::CloseVisible() const { return HasSystemMenu() && NativeItemState(SC_CLOSE) != UINT(-1); }

bool TSkinSystemMenu::CloseEnabled() const {
    const UINT state = NativeItemState(SC_CLOSE);
    // Close is enabled only when the item exists and is neither disabled nor greyed.
    return state != UINT(-1) && !(state & (MF_DISABLED | MF_GRAYED));
}

bool TSkinSystemMenu::MaxVisible() const {
    if (!HasSystemMenu()) return false;
    // A minimised form always offers Maximize, whatever its border.
    return Iconic() || (LargeBorder() && (form_->BorderIcons & biMaximize));
}

bool TSkinSystemMenu::MinVisible() const {
    if (!HasSystemMenu()) return false;
    return Iconic() || (LargeBorder() && (form_->BorderIcons & biMinimize));
}

bool TSkinSystemMenu::RestoreVisible() const { return HasSystemMenu() && LargeBorder(); }

bool TSkinSystemMenu::SizeVisible() const {
    return LargeBorder() || form_->BorderStyle == TFormBorderStyle::bsSizeToolWin;
}

bool TSkinSystemMenu::MaxEnabled() const { return (form_->BorderIcons & biMaximize) && LargeBorder(); }

bool TSkinSystemMenu::MinEnabled() const {
    if (!(form_->BorderIcons & biMinimize)) return false;
    // While minimised, Minimize stays enabled only for the application's main form.
    return !Iconic() || (Application && Application->MainForm == form_);
}

bool TSkinSystemMenu::RestoreEnabled() const {
    // This is true for any minimised form, or for a maximised one with biMaximize.
    return ((form_->BorderIcons & biMaximize) && (Zoomed() || Iconic())) || Iconic();
}

bool TSkinSystemMenu::MoveEnabled() const { return !Zoomed(); }

bool TSkinSystemMenu::SizeEnabled() const { return form_->BorderStyle != TFormBorderStyle::bsSingle && !Iconic(); }

// ---- The items ----------------------------------------------------------------------

TMenuItem* TSkinSystemMenu::AddCommand(HMENU native, UINT command, std::string TSkinCaptions::*fallback,
                                       const char* name) {
    std::string caption, keys;
    // The skin's caption is used only when the window's menu has no item for this command.
    if (!NativeItemText(native, command, MF_BYCOMMAND, caption, keys)) caption = SkinCaption(fallback);
    TMenuItem* item = Items().Add(caption);
    item->Name = name;
    item->Tag = command;
    // Only Close takes its shortcut from the native text after the tab.
    if (command == SC_CLOSE) item->ShortCut = TextToShortCut(keys);
    // The command is captured by value; the click goes through SendCommand so the items refresh
    // afterwards.
    item->OnClick = [this, command](TObject*) { SendCommand(command); };
    return item;
}

void TSkinSystemMenu::AddSubMenu(const TSkSysSubMenu& sub) {
    TMenuItem* root = Items().Add(sub.Caption);
    root->Name = "ac_SubMenu";
    CopyItems(sub.PopupMenu->Items(), *root);
    Images = sub.PopupMenu->Images;
    if (sub.Position != TSkMenuItemPos::ipBottom) AddLine(Items(), "ac_TopDiv");
}

void TSkinSystemMenu::Build() {
    // Pointers and the count are reset before any early return. A Build that stops early leaves
    // close_ null, so the next UpdateItems builds again.
    Items().Clear();
    restore_ = move_ = size_ = minimize_ = maximize_ = close_ = nullptr;
    extraCount_ = 0;
    if (!form_ || !form_->HandleAllocated()) return;
    HWND wnd = form_->Handle();
    HMENU native = ::GetSystemMenu(wnd, FALSE);
    if (!native) return;
    const TSkSysSubMenu* sub = provider_ ? &provider_->SysSubMenu : nullptr;
    // A sub-menu without a popup menu or a caption is left out altogether.
    if (sub && (!sub->PopupMenu || sub->Caption.empty())) sub = nullptr;
    auto subAt = [sub](TSkMenuItemPos position) { return sub && sub->Position == position; };

    if (subAt(TSkMenuItemPos::ipTop)) AddSubMenu(*sub);
    restore_ = AddCommand(native, SC_RESTORE, &TSkinCaptions::Restore, "skIR");
    move_ = AddCommand(native, SC_MOVE, &TSkinCaptions::Move, "skIM");
    size_ = AddCommand(native, SC_SIZE, &TSkinCaptions::Size, "skIS");
    minimize_ = AddCommand(native, SC_MINIMIZE, &TSkinCaptions::Minimize, "skIN");
    maximize_ = AddCommand(native, SC_MAXIMIZE, &TSkinCaptions::Maximize, "skIX");
    AddLine(Items());
    // The window's own items beyond the system commands post their command.
    const int count = ::GetMenuItemCount(native);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU;
        if (!::GetMenuItemInfoW(native, UINT(i), TRUE, &info)) continue;
        // Separators, sub-menus, items with ID 0 and system-command IDs are not copied.
        if ((info.fType & MFT_SEPARATOR) || info.hSubMenu || info.wID == 0 ||
            (info.wID >= kFirstSystemCommand && info.wID <= kLastSystemCommand))
            continue;
        std::string caption, keys;
        if (!NativeItemText(native, UINT(i), MF_BYPOSITION, caption, keys)) continue;
        TMenuItem* item = Items().Add(caption);
        item->Tag = info.wID;
        item->ShortCut = TextToShortCut(keys);
        // The window handle is captured by value, and the command travels in the item's Tag. It is
        // posted, not sent, so the click returns before the window acts.
        item->OnClick = [wnd](TObject* sender) {
            if (auto* clicked = dynamic_cast<TMenuItem*>(sender))
                ::PostMessageW(wnd, WM_SYSCOMMAND, WPARAM(clicked->Tag), 0);
        };
        ++extraCount_;
    }
    // The second separator appears only when extra items were added.
    if (extraCount_ > 0) AddLine(Items());
    if (subAt(TSkMenuItemPos::ipBeforeClose)) AddSubMenu(*sub);
    close_ = AddCommand(native, SC_CLOSE, &TSkinCaptions::Close, "skIC");
    // Close is enabled at once from the native state; the other items wait for UpdateItems.
    close_->Enabled = CloseEnabled();
    if (subAt(TSkMenuItemPos::ipBottom)) {
        // At the bottom, the divider goes above the sub-menu rather than below it.
        AddLine(Items(), "ac_BtmDiv");
        AddSubMenu(*sub);
    }
}

void TSkinSystemMenu::UpdateItems(bool rebuild) {
    if (rebuild || !close_) Build();
    Show(restore_, RestoreVisible(), RestoreEnabled());
    // Move is always visible, but it is disabled while maximised.
    Show(move_, true, MoveEnabled());
    Show(size_, SizeVisible(), SizeEnabled());
    Show(minimize_, MinVisible(), MinEnabled());
    Show(maximize_, MaxVisible(), MaxEnabled());
    Show(close_, CloseVisible(), CloseEnabled());
}

void TSkinSystemMenu::SendCommand(UINT command) {
    if (!form_ || !form_->HandleAllocated()) return;
    HWND wnd = form_->Handle();
    // The weak copy outlives this object. If the command destroys the menu, alive_ goes with it
    // and the copy expires.
    const std::weak_ptr<int> alive = alive_;
    const bool minimizing = command == SC_MINIMIZE && provider_;
    // The provider paints nothing while the form goes to the task bar.
    TSkinProvider::TPaintHold hold;
    // The paint hold is taken only for Minimize with a provider. Assigning an empty hold releases
    // it once the message returns.
    if (minimizing) hold = TSkinProvider::TPaintHold(*provider_);
    ::SendMessageW(wnd, WM_SYSCOMMAND, command, 0);
    // The command may have freed the form, its provider and this menu.
    if (alive.expired()) return;
    hold = {};
    // The items are refreshed; never rebuilt here, inside an item's click.
    if ((command == SC_RESTORE || command == SC_MINIMIZE || command == SC_MAXIMIZE) && close_) UpdateItems(false);
}

namespace {
constexpr char kSkinSelectItem[] = "SkinSelectItem";
constexpr int kSkinItemsPerColumn = 20;
}  // namespace

std::string SkinNameOfItemCaption(const std::string& caption) {
    std::string name = caption;
    std::erase(name, '&');
    // The marker is a space followed by the skin's Internal caption. For example, "Bl&ue" plus the
    // marker becomes "Blue".
    const std::string marker = " " + SkinCaption(&TSkinCaptions::Internal);
    if (name.size() >= marker.size() && name.compare(name.size() - marker.size(), marker.size(), marker) == 0)
        name.resize(name.size() - marker.size());
    return name;
}

void AddSkinItems(TMenu& menu, TSkinManager& manager) {
    TMenuItem& root = menu.Items();
    for (int i = 0; i < root.Count(); ++i) {
        if (root.Items(i)->Name != kSkinSelectItem) continue;
        // The old skin list is deleted together with the separator after it. The loop stops at the
        // first match, because indices shift after deletion.
        if (i + 1 < root.Count() && root.Items(i + 1)->IsLine()) delete root.Items(i + 1);
        delete root.Items(i);
        break;
    }
    // The list always goes first, with a new separator at position 1.
    TMenuItem* list = root.Insert(0, SkinCaption(&TSkinCaptions::AvailableStyles));
    list->Name = kSkinSelectItem;
    root.Insert(1, "-");
    std::string first;
    const std::vector<std::string> names = ListSkins(manager, slFoldersAndPacked, first);
    bool checked = false;
    for (size_t i = 0; i < names.size(); ++i) {
        bool stored = false;
        // A name counts as stored in the program when any internal skin carries it.
        for (int k = 0; k < manager.InternalSkins.Count(); ++k) stored = stored || manager.InternalSkins[k].Name == names[i];
        TMenuItem* item = list->Add(stored ? names[i] + " " + SkinCaption(&TSkinCaptions::Internal) : names[i]);
        item->Name = kSkinSelectItem + std::to_string(i);
        item->RadioItem = true;
        // Only the first item whose name matches the current skin is checked.
        if (!checked && names[i] == manager.SkinName()) item->Checked = checked = true;
        // Items 20, 40 and so on start a new column; with 45 skins, columns begin at items 20 and
        // 40.
        if (i > 0 && i % kSkinItemsPerColumn == 0) item->Break = TMenuBreak::mbBreak;
        // The manager is captured by reference, so it must outlive these items. Clicking an item
        // passes its caption, without the marker, to the manager as the skin name.
        item->OnClick = [&manager](TObject* sender) {
            if (auto* clicked = dynamic_cast<TMenuItem*>(sender))
                manager.SetSkinName(SkinNameOfItemCaption(clicked->Caption));
        };
    }
}

}  // namespace ad::skin::forms
