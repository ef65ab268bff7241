// Menu items, popup menus, menu bars and their owner drawing.
#include "framework/Menus.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <unordered_set>

#include "framework/ExceptionBarrier.h"
#include "framework/Forms.h"
#include "framework/SysUtils.h"
#include "framework/WinGeometry.h"

namespace ad {

namespace {

// Items alive on this thread: a menu's item data is trusted only when it
// names one of them (the items of a menu may go while the system menu lives).
std::unordered_set<const TMenuItem*>& LiveItems() {
    // Constructors add each item here and destructors remove it, so FromItemData can test a
    // pointer before using it. Being a function-local static, the set exists before the first item
    // is constructed.
    static std::unordered_set<const TMenuItem*> items;
    return items;
}

// The system's menu font, bold when asked.
OwnedFont MenuFont(bool bold) {
    // The struct starts zeroed and cbSize must be set before the call, or SystemParametersInfoW
    // rejects the struct.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    // Only the weight changes; face, size and the rest come from the system's menu font.
    if (bold) metrics.lfMenuFont.lfWeight = FW_BOLD;
    // The caller owns the created font through the returned OwnedFont.
    return OwnedFont(::CreateFontIndirectW(&metrics.lfMenuFont));
}

}  // namespace

// The low byte of shortCut is the virtual key and the high bits are scShift, scCtrl and scAlt.
// Example: scCtrl | 'S' is 0x4053, so key is 0x53, a letter, and the layout's character gives
// "Ctrl+S".
std::wstring ShortCutToTextW(WORD shortCut) {
    static const struct {
        WORD key;
        const wchar_t* name;
    } names[] = {
        {VK_BACK, L"BkSp"}, {VK_TAB, L"Tab"},   {VK_RETURN, L"Enter"}, {VK_ESCAPE, L"Esc"},  {VK_SPACE, L"Space"},
        {VK_PRIOR, L"PgUp"}, {VK_NEXT, L"PgDn"}, {VK_END, L"End"},      {VK_HOME, L"Home"},   {VK_LEFT, L"Left"},
        {VK_UP, L"Up"},      {VK_RIGHT, L"Right"}, {VK_DOWN, L"Down"},  {VK_INSERT, L"Ins"},  {VK_DELETE, L"Del"},
    };
    // Masking with 0xFF drops the modifier bits 0x2000, 0x4000 and 0x8000 along with any other
    // high bits.
    const WORD key = shortCut & 0xFF;
    std::wstring keyText;
    // The table's keys are distinct, so at most one entry matches.
    for (const auto& n : names)
        if (n.key == key) keyText = n.name;
    // VK_F1 to VK_F24 are consecutive codes, so VK_F5 gives VK_F5 - VK_F1 + 1 = 5, shown as "F5".
    if (keyText.empty() && key >= VK_F1 && key <= VK_F24) keyText = L"F" + std::to_wstring(key - VK_F1 + 1);
    if (keyText.empty() && key != 0) {
        // Letters, digits and numpad digits show the layout's character; every other key shows the
        // layout's key name.
        const bool charKey = (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') ||
                             (key >= VK_NUMPAD0 && key <= VK_NUMPAD9);
        if (charKey) {
            // The character is in the low word of the result, and the mask keeps only that word.
            wchar_t c = static_cast<wchar_t>(::MapVirtualKeyW(key, MAPVK_VK_TO_CHAR) & 0xFFFF);
            // A digit the layout puts elsewhere, but which maps back to its key, keeps its own character.
            if (key >= '0' && key <= '9' && c != key && (::VkKeyScanW(static_cast<wchar_t>(key)) & 0xFF) == key)
                c = static_cast<wchar_t>(key);
            // A zero character leaves keyText empty, so the whole shortcut yields an empty string.
            if (c) keyText.assign(1, c);
        } else {
            wchar_t name[64];
            // GetKeyNameTextW expects the scan code in bits 16 to 23 of its argument, hence the
            // shift by 16.
            const LONG scan = static_cast<LONG>(::MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
            // The return value is the number of characters copied; 0 means the layout gave no name
            // and keyText stays empty.
            const int n = ::GetKeyNameTextW(scan, name, 64);
            if (n > 0) keyText.assign(name, static_cast<size_t>(n));
        }
    }
    // Modifier bits without a nameable key give an empty text rather than a bare "Ctrl+".
    if (keyText.empty()) return {};
    std::wstring text;
    if (shortCut & scShift) text += L"Shift+";
    if (shortCut & scCtrl) text += L"Ctrl+";
    if (shortCut & scAlt) text += L"Alt+";
    // Modifiers are written in the order Shift, Ctrl, Alt, followed by the key name.
    return text + keyText;
}

std::string ShortCutToText(WORD shortCut) { return Narrow(ShortCutToTextW(shortCut)); }

// Modifier prefixes are stripped in any order and letter case. What remains is tried as a function
// key, then as a single character, then against every key's name. Example: "alt+f4" sets scAlt,
// leaves "f4", and returns VK_F4 | scAlt.
WORD TextToShortCut(const std::string& text) {
    // CompareStringOrdinal with TRUE ignores case. The size check comes first so texts of
    // different lengths never reach it.
    auto same = [](std::wstring_view a, std::wstring_view b) {
        return a.size() == b.size() &&
               ::CompareStringOrdinal(a.data(), int(a.size()), b.data(), int(b.size()), TRUE) == CSTR_EQUAL;
    };
    const std::wstring wide = Widen(text);
    std::wstring_view rest = wide;
    WORD modifiers = 0;
    // Passes repeat until one strips nothing, so "Ctrl+Shift+X" and "Shift+Ctrl+X" both parse.
    for (bool found = true; found;) {
        found = false;
        for (const auto& [name, bit] : {std::pair<std::wstring_view, WORD>{L"Shift+", scShift},
                                        {L"Ctrl+", scCtrl}, {L"Alt+", scAlt}}) {
            // The strict '>' keeps a prefix that is the whole remaining text, so "Ctrl+" alone is
            // left to the key-name search.
            if (rest.size() > name.size() && same(rest.substr(0, name.size()), name)) {
                modifiers |= bit;
                rest.remove_prefix(name.size());
                found = true;
            }
        }
    }
    // An empty text, or one with nothing after its modifiers, names no shortcut.
    if (rest.empty()) return 0;
    // Function keys and single characters first: naming every key asks the
    // keyboard layout each time.
    if (rest.size() >= 2 && (rest[0] == L'F' || rest[0] == L'f')) {
        int number = 0;
        // Any non-digit makes number negative, and later digits keep it at -1 or below. The number
        // < 100 cap turns a fourth digit into -1, so long texts cannot overflow. Example: "F12"
        // gives 1 and then 12.
        for (wchar_t c : rest.substr(1)) number = c >= L'0' && c <= L'9' && number < 100 ? number * 10 + (c - L'0') : -1;
        // "F25" or "Fx" falls through to the later steps.
        if (number >= 1 && number <= 24) return WORD((VK_F1 + number - 1) | modifiers);
    }
    if (rest.size() == 1) {
        // VkKeyScanW returns -1 for a character with no key, leaving 0xFF in the low byte. The
        // high byte holds the shift state and is dropped.
        const WORD key = WORD(::VkKeyScanW(rest[0]) & 0xFF);
        // The key is accepted only when its own name reads back as the text, so "a" maps to 'A'
        // because "A" matches ignoring case.
        if (key != 0xFF && same(ShortCutToTextW(key), rest)) return WORD(key | modifiers);
    }
    // This walks all 255 key codes, and each one asks the keyboard layout for its name.
    for (WORD key = 1; key <= 0xFF; ++key)
        if (same(ShortCutToTextW(key), rest)) return WORD(key | modifiers);
    return 0;
}

// --- TMenuItem -----------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) { LiveItems().insert(this); }

// Leaving the live set first means any menu still holding this pointer gets null from FromItemData
// from now on.
TMenuItem::~TMenuItem() {
    LiveItems().erase(this);
    // Freed on its own (not by Clear): the parent forgets it.
    if (TMenuItem* parent = Parent()) std::erase(parent->items_, this);
}

// A linear search; -1 when there is no parent or the item is not among its items.
int TMenuItem::MenuIndex() const {
    TMenuItem* parent = Parent();
    if (!parent) return -1;
    for (size_t i = 0; i < parent->items_.size(); ++i)
        if (parent->items_[i] == this) return static_cast<int>(i);
    return -1;
}

void TMenuItem::Clear() {
    std::vector<TMenuItem*> old;
    // items_ is emptied before any delete, so each child's destructor finds nothing to erase from
    // this item's vector.
    old.swap(items_);
    // Sub-items are deleted from the last to the first.
    for (auto it = old.rbegin(); it != old.rend(); ++it) delete *it;
}

void TMenuItem::Click() {
    if (OnClick) OnClick(this);
}

// Example: Caption "Save" with ShortCut scCtrl | 'S' gives L"Save\tCtrl+S". An item with sub-items
// never shows its shortcut.
std::wstring TMenuItem::MenuText() {
    std::wstring text = Widen(Caption);
    if (Count() == 0 && ShortCut != 0) {
        const std::wstring keys = ShortCutToTextW(ShortCut);
        if (!keys.empty()) text += L"\t" + keys;
    }
    return text;
}

// The root item is owned by its TMenu rather than by a TMenuItem, so the cast gives null for it.
TMenuItem* TMenuItem::Parent() const { return dynamic_cast<TMenuItem*>(Owner()); }

// Walks up to the topmost item; only when that item's owner is a TMenu is a menu returned.
TMenu* TMenuItem::GetParentMenu() const {
    const TMenuItem* item = this;
    while (TMenuItem* parent = item->Parent()) item = parent;
    return dynamic_cast<TMenu*>(item->Owner());
}

// An item's own drawing events make it owner-drawn even in a menu whose OwnerDraw is off.
bool TMenuItem::OwnerDrawn() const {
    if (OnAdvancedDrawItem || OnDrawItem) return true;
    const TMenu* menu = GetParentMenu();
    return menu && menu->OwnerDraw;
}

// The pointer is checked against the live set before it is ever dereferenced. Zero, a freed item
// and one being destroyed all give null.
TMenuItem* TMenuItem::FromItemData(ULONG_PTR data) {
    auto* item = reinterpret_cast<TMenuItem*>(data);
    if (!item || !LiveItems().count(item) || item->Destroying()) return nullptr;
    return item;
}

bool TMenuItem::HandleOwnerDrawMessage(UINT msg, LPARAM lParam) {
    // The system sends these messages for controls too, so every step that does not match returns
    // false and leaves the message to the caller.
    if (!lParam) return false;
    if (msg == WM_MEASUREITEM) {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (mis->CtlType != ODT_MENU) return false;
        TMenuItem* item = FromItemData(mis->itemData);
        if (!item) return false;
        // The menu keeps one measuring DC: a popup of many items is measured item by item.
        OwnedMemoryDC own;
        TMenu* menu = item->GetParentMenu();
        // An item with no menu measures on a temporary DC, which own frees when the branch ends.
        HDC dc = menu ? menu->MeasureDC() : nullptr;
        if (!dc) {
            own.Reset(::CreateCompatibleDC(nullptr));
            dc = own.Get();
        }
        TCanvas canvas(dc);
        int width = static_cast<int>(mis->itemWidth), height = static_cast<int>(mis->itemHeight);
        Guarded([&] { item->MeasureItem(canvas, width, height); });
        // Negative sizes from an event are clamped to 0, so they do not wrap to huge unsigned
        // values.
        mis->itemWidth = static_cast<UINT>(std::max(width, 0));
        mis->itemHeight = static_cast<UINT>(std::max(height, 0));
        return true;
    }
    if (msg == WM_DRAWITEM) {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (dis->CtlType != ODT_MENU) return false;
        TMenuItem* item = FromItemData(dis->itemData);
        if (!item) return false;
        const TMenuItem* parent = item->Parent();
        // An item is on the bar itself when its parent is a root item (no parent of its own) owned
        // by a TMainMenu.
        const bool topLevel = parent && !parent->Parent() && dynamic_cast<TMainMenu*>(parent->Owner());
        {
            TCanvas canvas(dis->hDC);
            SavedDCState saved(dis->hDC);
            Guarded([&] { item->AdvancedDrawItem(canvas, FromRECT(dis->rcItem), dis->itemState, topLevel); });
        }
        // An item that opens a sub-menu and is drawn by its own event shows the
        // arrow that event draws: the system's, drawn over the item next, in the
        // system's colours, is kept out of it.
        if (item->OnAdvancedDrawItem && item->Count() > 0 && !topLevel)
            ::ExcludeClipRect(dis->hDC, dis->rcItem.left, dis->rcItem.top, dis->rcItem.right, dis->rcItem.bottom);
        // The message counts as taken even when no drawing event is set, because DrawDefault then
        // paints the item.
        return true;
    }
    return false;
}

// Default sizes are computed first and then passed to OnMeasureItem, which may change them.
void TMenuItem::MeasureItem(TCanvas& canvas, int& width, int& height) {
    TMenu* menu = GetParentMenu();
    const int barHeight = menu ? menu->MenuBarHeight() : ::GetSystemMetrics(SM_CYMENU);
    if (IsLine()) {
        width = 0;
        // A separator takes half a bar's height and asks for no width.
        height = barHeight / 2;
    } else {
        OwnedFont own;
        // A font made here is held by own, which is declared before selected, so the font is
        // deselected before it is freed.
        HFONT font = menu ? menu->MeasureFont(Default) : (own = MenuFont(Default)).Get();
        SelectObjectScope selected(canvas.Handle(), font);
        const std::wstring text = MenuText();
        // DT_EXPANDTABS makes the tab before the shortcut text count in the measured width.
        RECT r{0, 0, 0, 0};
        ::DrawTextW(canvas.Handle(), text.c_str(), static_cast<int>(text.size()), &r,
                    DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
        const bool top = Parent() && !Parent()->Parent() && dynamic_cast<TMainMenu*>(Parent()->Owner());
        const int check = menu ? menu->MenuCheckWidth() : ::GetSystemMetrics(SM_CXMENUCHECK);
        // Example: text 60 pixels wide with a check width of 15 gives 12 + 60 = 72 on the bar, or
        // 60 + 2 * 15 + 8 = 98 in a popup.
        width = top ? r.right + 12 : r.right + 2 * check + 8;
        // Example: text 16 pixels high with a bar of 20 gives max(20, 19) = 20.
        height = std::max<int>(r.bottom + 4, barHeight - 1);
    }
    if (OnMeasureItem) OnMeasureItem(this, canvas, width, height);
}

void TMenuItem::AdvancedDrawItem(TCanvas& canvas, const TRect& rect, TOwnerDrawState state, bool topLevel) {
    // OnAdvancedDrawItem wins over OnDrawItem; OnDrawItem receives only whether the item is
    // selected.
    if (OnAdvancedDrawItem) OnAdvancedDrawItem(this, canvas, rect, state);
    else if (OnDrawItem) OnDrawItem(this, canvas, rect, (state & odSelected) != 0);
    else DrawDefault(canvas, rect, state, topLevel);
}

void TMenuItem::DrawDefault(TCanvas& canvas, const TRect& rect, TOwnerDrawState state, bool topLevel) {
    HDC dc = canvas.Handle();
    RECT r = ToRECT(rect);
    const bool selected = (state & odSelected) != 0;
    ::FillRect(dc, &r, ::GetSysColorBrush(selected && !IsLine() ? COLOR_HIGHLIGHT : COLOR_MENU));
    if (IsLine()) {
        // The separator band is 2 pixels high around the middle: for top 0 and bottom 10 it spans
        // 4 to 6.
        RECT line{r.left, (r.top + r.bottom) / 2 - 1, r.right, (r.top + r.bottom) / 2 + 1};
        ::DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        return;
    }
    // Bar items keep a 6-pixel margin; popup items reserve the check-mark width plus 4 for the
    // mark.
    const int check = topLevel ? 6 : ::GetSystemMetrics(SM_CXMENUCHECK) + 4;
    if (Checked && !topLevel) {
        RECT box{r.left + 2, r.top, r.left + check, r.bottom};
        ::DrawFrameControl(dc, &box, DFC_MENU, RadioItem ? DFCS_MENUBULLET : DFCS_MENUCHECK);
    }
    // A new font is made for each draw. It is declared before selectedFont, so it is deselected
    // before being freed.
    OwnedFont font = MenuFont(Default || (state & odDefault));
    SelectObjectScope selectedFont(dc, font.Get());
    ::SetBkMode(dc, TRANSPARENT);
    const bool disabled = (state & (odDisabled | odGrayed)) != 0;
    ::SetTextColor(dc, ::GetSysColor(disabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    std::wstring text = MenuText();
    std::wstring keys;
    // Splitting at the first tab puts the caption left in the text rectangle and the shortcut
    // right-aligned in the same rectangle.
    if (const size_t tab = text.find(L'\t'); tab != std::wstring::npos) {
        keys = text.substr(tab + 1);
        text.resize(tab);
    }
    // With the system's no-accelerator state, '&' prefixes are not underlined.
    const UINT hide = (state & odNoAccel) ? DT_HIDEPREFIX : 0;
    RECT textRect{r.left + check, r.top, r.right - 4, r.bottom};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
                DT_SINGLELINE | DT_VCENTER | hide | (topLevel ? DT_CENTER : 0));
    if (!keys.empty())
        ::DrawTextW(dc, keys.c_str(), static_cast<int>(keys.size()), &textRect, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
}

// --- Menus ---------------------------------------------------------------------

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), root_(new TMenuItem(this)) {}

// The DC is created on first use and kept for as long as the menu lives.
HDC TMenu::MeasureDC() {
    if (!measureDC_) measureDC_.Reset(::CreateCompatibleDC(nullptr));
    return measureDC_.Get();
}

HFONT TMenu::MeasureFont(bool bold) {
    // Slot 0 holds the regular font and slot 1 the bold one, each made once.
    OwnedFont& font = measureFonts_[bold ? 1 : 0];
    if (!font) font = MenuFont(bold);
    return font.Get();
}

int TMenu::MenuCheckWidth() {
    // -1 means not yet read; once read, the value is kept and the system is not asked again.
    if (checkWidth_ < 0) checkWidth_ = ::GetSystemMetrics(SM_CXMENUCHECK);
    return checkWidth_;
}

int TMenu::MenuBarHeight() {
    if (barHeight_ < 0) barHeight_ = ::GetSystemMetrics(SM_CYMENU);
    return barHeight_;
}

// Recurses depth-first, and each item carries its own pointer as item data. Only items without
// sub-items get ids: for File{New, Open} and Help{About}, New is 1, Open 2 and About 3.
void TMenu::AppendItems(HMENU menu, TMenuItem& parent, std::vector<TMenuItem*>& commands) {
    for (TMenuItem* item : parent.items_) {
        // A hidden item's sub-items are skipped with it.
        if (!item->Visible) continue;
        const bool ownerDrawn = item->OwnerDrawn();
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_DATA;
        info.dwItemData = reinterpret_cast<ULONG_PTR>(item);
        info.fType = ownerDrawn ? MFT_OWNERDRAW : 0;
        if (item->IsLine()) {
            // Separators get neither text nor an id, and are not added to commands.
            info.fType |= MFT_SEPARATOR;
            ::InsertMenuItemW(menu, static_cast<UINT>(::GetMenuItemCount(menu)), TRUE, &info);
            continue;
        }
        std::wstring text = item->MenuText();
        info.fMask |= MIIM_STRING;
        // text lives until the end of the iteration, past the InsertMenuItemW call that reads it.
        info.dwTypeData = text.data();
        info.fType |= (item->RadioItem ? MFT_RADIOCHECK : 0) |
                      (item->Break == TMenuBreak::mbBreak ? MFT_MENUBREAK : 0) |
                      (item->Break == TMenuBreak::mbBarBreak ? MFT_MENUBARBREAK : 0);
        info.fState = (item->Enabled ? 0 : MFS_GRAYED) | (item->Checked ? MFS_CHECKED : 0) |
                      (item->Default ? MFS_DEFAULT : 0);
        if (item->Count() > 0) {
            info.fMask |= MIIM_SUBMENU;
            // The sub-menu is filled before insertion; once attached, it is destroyed together
            // with the menu it belongs to.
            info.hSubMenu = ::CreatePopupMenu();
            AppendItems(info.hSubMenu, *item, commands);
        } else {
            commands.push_back(item);
            // The id is the new size of commands, so ids start at 1 and 0 stays free for a
            // dismissed menu.
            info.wID = static_cast<UINT>(commands.size());
        }
        // An owner-drawn item does its own painting, so no bitmap is handed to the system for it.
        if (item->Bitmap && !ownerDrawn) {
            info.fMask |= MIIM_BITMAP;
            info.hbmpItem = item->Bitmap.Get();
        }
        ::InsertMenuItemW(menu, static_cast<UINT>(::GetMenuItemCount(menu)), TRUE, &info);
    }
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

OwnedMenu TPopupMenu::BuildMenu(std::vector<TMenuItem*>& commands) {
    OwnedMenu menu(::CreatePopupMenu());
    // Clearing commands makes the ids restart at 1 for each build.
    commands.clear();
    AppendItems(menu.Get(), *root_, commands);
    return menu;
}

HWND TPopupMenu::OwnerWindow() const {
    // With no control, the application's window is used; with no application either, the owner is
    // null.
    if (auto* control = dynamic_cast<TWinControl*>(PopupComponent)) return control->Handle();
    return Application ? Application->Handle() : nullptr;
}

// Comparing sums of edges compares centres without dividing. Example: a 40x30 rectangle at y 1050
// to 1080 on a 0 to 1080 monitor gives 2130 > 1080, so the menu ends at y 1050 and opens upward.
TPopupMenu::TPlace TPopupMenu::PlaceClearOf(POINT at, const RECT& exclude) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromRect(&exclude, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& screen = monitor.rcMonitor;
    // Below or above a rectangle wider than tall (an icon, a bar along the top
    // or bottom), beside a taller one (a bar along a side).
    if (exclude.right - exclude.left >= exclude.bottom - exclude.top) {
        // The rectangle lies in the upper half, so the menu's top edge sits at the rectangle's
        // bottom.
        if (exclude.top + exclude.bottom <= screen.top + screen.bottom)
            return {{at.x, exclude.bottom}, TPM_TOPALIGN | TPM_VERTICAL};
        // In the lower half, the menu's bottom edge sits at the rectangle's top.
        return {{at.x, exclude.top}, TPM_BOTTOMALIGN | TPM_VERTICAL};
    }
    // The rectangle lies in the left half, so the menu opens to the right of it.
    if (exclude.left + exclude.right <= screen.left + screen.right)
        return {{exclude.right, at.y}, TPM_LEFTALIGN | TPM_HORIZONTAL};
    // In the right half, the menu's right edge sits at the rectangle's left.
    return {{exclude.left, at.y}, TPM_RIGHTALIGN | TPM_HORIZONTAL};
}

void TPopupMenu::Popup(int x, int y) { Run(Choose(x, y)); }

void TPopupMenu::Popup(int x, int y, const RECT& exclude) { Run(Choose(x, y, exclude)); }

// Run is reached only after Track has returned and the menu has closed.
void TPopupMenu::Run(ULONG_PTR chosen) {
    // An item freed while the menu showed is not run.
    if (TMenuItem* item = TMenuItem::FromItemData(chosen)) item->Click();
}

ULONG_PTR TPopupMenu::Choose(int x, int y) { return Track(x, y, 0, nullptr); }

ULONG_PTR TPopupMenu::Choose(int x, int y, const RECT& exclude) {
    // The system is told the rectangle too; Wine does not take it, so the
    // point and the alignment keep the menu clear of it already.
    const TPlace place = PlaceClearOf({x, y}, exclude);
    TPMPARAMS params{};
    params.cbSize = sizeof params;
    params.rcExclude = exclude;
    return Track(place.At.x, place.At.y, place.Flags, &params);
}

ULONG_PTR TPopupMenu::Track(int x, int y, UINT placeFlags, TPMPARAMS* params) {
    // OnPopup runs before the build, so item changes made in it appear in this showing.
    if (OnPopup) OnPopup(this);
    std::vector<TMenuItem*> commands;
    OwnedMenu menu = BuildMenu(commands);
    // TPM_RETURNCMD makes the call return the chosen id instead of posting WM_COMMAND.
    UINT flags = TPM_RETURNCMD | TPM_RIGHTBUTTON | placeFlags;
    if (MenuAnimation & maNone) flags |= TPM_NOANIMATION;
    if (MenuAnimation & maLeftToRight) flags |= TPM_HORPOSANIMATION;
    if (MenuAnimation & maRightToLeft) flags |= TPM_HORNEGANIMATION;
    if (MenuAnimation & maTopToBottom) flags |= TPM_VERPOSANIMATION;
    if (MenuAnimation & maBottomToTop) flags |= TPM_VERNEGANIMATION;
    // Commands are taken from the returned id: the owner hears the menu's
    // opening, selection and owner-draw messages, but no WM_COMMAND.
    UINT id = static_cast<UINT>(::TrackPopupMenuEx(menu.Get(), flags, x, y, OwnerWindow(), params));
    // Id 0 (dismissed) and any out-of-range id give 0. Otherwise the item's pointer is returned,
    // and FromItemData checks it again before use.
    return id >= 1 && id <= commands.size() ? reinterpret_cast<ULONG_PTR>(commands[id - 1]) : 0;
}

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}

// menu_ is freed after this body runs, so the window must already have stopped using it.
TMainMenu::~TMainMenu() {
    // A window still showing the bar would destroy it with itself: take it off first.
    if (shownIn_ && ::IsWindow(shownIn_) && ::GetMenu(shownIn_) == menu_.Get()) ::SetMenu(shownIn_, nullptr);
}

HMENU TMainMenu::Handle() {
    // The bar is built lazily, and commands_ is rebuilt together with it so the ids match the bar.
    if (!menu_) {
        menu_.Reset(::CreateMenu());
        commands_.clear();
        AppendItems(menu_.Get(), *root_, commands_);
    }
    return menu_.Get();
}

// When the bar is not on a window, only menu_ is dropped and the next Handle call builds a fresh
// bar.
void TMainMenu::Rebuild() {
    const bool shown = shownIn_ && ::IsWindow(shownIn_) && ::GetMenu(shownIn_) == menu_.Get();
    // Moving leaves menu_ empty so Handle builds anew. old keeps the previous bar alive until
    // SetMenu has replaced it, and frees it on return.
    OwnedMenu old = std::move(menu_);
    if (shown) {
        ::SetMenu(shownIn_, Handle());
        ::DrawMenuBar(shownIn_);
        if (TWinControl* form = TWinControl::FromHandle(shownIn_)) form->SendNotice(CM_MENUCHANGED);
    }
}

// Ids outside 1 to the number of commands give null, and an item freed since the build also gives
// null.
TMenuItem* TMainMenu::FindCommand(UINT id) const {
    if (id < 1 || id > commands_.size()) return nullptr;
    return TMenuItem::FromItemData(reinterpret_cast<ULONG_PTR>(commands_[id - 1]));
}

}  // namespace ad
