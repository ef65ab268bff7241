// The MDI support of a skinned MDI parent.
#include "skin/forms/SkinMDIForm.h"

#include <algorithm>

#include "framework/Forms.h"
#include "framework/Handles.h"
#include "skin/engine/skinfile/SkinMessages.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/engine/win/SkinUtilsWin.h"
#include "skin/forms/provider/SkinProvider.h"

namespace ad::skin::forms {

// ---- TSkinMDIForm ----

TSkinMDIForm::TSkinMDIForm(TSkinProvider* provider) : provider_(provider) {
    // Asking for the handle creates the form's window, because ClientHandle returns null until
    // HandleAllocated is true.
    if (TForm* form = provider_ ? provider_->OwnerForm() : nullptr) form->Handle();
}

// Disconnecting releases the adapter while the provider it points to still exists.
TSkinMDIForm::~TSkinMDIForm() { Disconnect(); }

void TSkinMDIForm::Start() {
    // Connect always replaces the adapter, so Start only connects when there is none yet.
    if (!adapter_) Connect();
}

void TSkinMDIForm::Connect() {
    // The old adapter is always dropped first. A call that returns early therefore leaves no
    // adapter: this happens when the provider is missing or not skinned, when there is no MDI
    // client, or when there is no SkinData.
    Disconnect();
    if (!provider_ || !provider_->Skinned()) return;
    HWND client = ClientHandle();
    if (!client || !provider_->SkinData) return;
    adapters::TSkSkinParams params;
    params.SkinSection = "TRANSPARENT";
    adapter_ = adapters::TSkMainWnd::Create<TSkMDIWnd>(client, nullptr, provider_->SkinData->SkinManager(), params);
    adapter_->Form = provider_->OwnerForm();
    adapter_->Provider = provider_;
    // MDIData receives the raw pointer, while SkinData goes on owning the data.
    adapter_->MDIData = provider_->SkinData.get();
}

// Resetting an empty pointer does nothing, so Connect and the destructor can both call this
// without checking first.
void TSkinMDIForm::Disconnect() { adapter_.reset(); }

void TSkinMDIForm::UpdateProvider() {
    if (provider_) provider_->RefreshNonClient();
}

HWND TSkinMDIForm::ClientHandle() const {
    TForm* form = provider_ ? provider_->OwnerForm() : nullptr;
    if (!form || !form->HandleAllocated()) return nullptr;
    // This returns only a direct child of the form whose class is MDIClient. Window class names
    // match without letter case, so a client made as "MDICLIENT" is found too.
    return ::FindWindowExW(form->Handle(), nullptr, L"MDIClient", nullptr);
}

std::vector<HWND> TSkinMDIForm::Children() const {
    std::vector<HWND> children;
    HWND client = ClientHandle();
    if (!client) return children;
    // GW_CHILD gives the top of the z-order and GW_HWNDNEXT walks downwards, so the list is
    // topmost first. The cap of kMaxWindowItems (256) keeps every index inside the command-id
    // range that HandleCommand accepts.
    for (HWND w = ::GetWindow(client, GW_CHILD); w && children.size() < size_t(kMaxWindowItems);
         w = ::GetWindow(w, GW_HWNDNEXT))
        if (!::GetWindow(w, GW_OWNER)) children.push_back(w);  // not the icon titles
    return children;
}

HWND TSkinMDIForm::ActiveChild(bool* maximised) const {
    HWND client = ClientHandle();
    BOOL max = FALSE;
    // WM_MDIGETACTIVE returns the active child and writes its maximised flag through lParam.
    HWND active = client ? reinterpret_cast<HWND>(::SendMessageW(client, WM_MDIGETACTIVE, 0, LPARAM(&max))) : nullptr;
    if (maximised) *maximised = active && max;
    return active;
}

bool TSkinMDIForm::InitWindowMenu(HMENU popup) {
    TForm* form = provider_ ? provider_->OwnerForm() : nullptr;
    TMainMenu* menu = form ? form->Menu() : nullptr;
    // Any popup other than the menu bar's submenu at WindowMenuIndex returns false, so the message
    // goes on to the form unchanged.
    if (!menu || WindowMenuIndex < 0 || !popup || ::GetSubMenu(menu->Handle(), WindowMenuIndex) != popup) return false;
    const std::vector<HWND> children = Children();
    // With no children the menu is left exactly as the system built it.
    if (children.empty()) return false;
    // From the end: the entries listing children (the system's, and ours from
    // the last time) and the separators before them go; the form's own stay.
    for (int i = ::GetMenuItemCount(popup) - 1; i >= 0; --i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_DATA | MIIM_FTYPE;
        if (!::GetMenuItemInfoW(popup, UINT(i), TRUE, &info)) break;
        // The form's own entries are its menu's commands; any other entry is
        // the system's list, ours from the last time, or a separator before them.
        const bool separator = (info.fType & MFT_SEPARATOR) != 0;
        if (!separator && menu->FindCommand(info.wID)) break;
        ::DeleteMenu(popup, UINT(i), MF_BYPOSITION);
    }
    // The separator is added only when the form's own entries remain, so the list never starts
    // with one.
    if (::GetMenuItemCount(popup) > 0) ::AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    HWND active = ActiveChild();
    for (size_t i = 0; i < children.size(); ++i) {
        HWND child = children[i];
        // A hidden child is skipped, but i stays its index in Children(), so the ids still match
        // what WindowItemClick will look up.
        if (!::IsWindowVisible(child)) continue;
        wchar_t caption[256] = {};
        ::GetWindowTextW(child, caption, 256);
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_DATA | MIIM_STRING | MIIM_STATE;
        // For example, index 3 gets id 0xFE03 and item data 0x203. The index is below 0x100, so it
        // never touches the 0x200 tag bit.
        info.wID = kWindowItemFirst + UINT(i);
        info.dwItemData = kWindowItemTag | i;
        info.dwTypeData = caption;
        info.fState = child == active ? MFS_CHECKED : 0;
        ::InsertMenuItemW(popup, UINT(::GetMenuItemCount(popup)), TRUE, &info);
    }
    // The result is true even when every child is hidden and no entry was added.
    return true;
}

void TSkinMDIForm::WindowItemClick(int index) {
    const std::vector<HWND> children = Children();
    // The list is read again when the entry is clicked, so the index follows the current z-order.
    // An index past the end, such as 40 with three children, does nothing.
    if (index < 0 || size_t(index) >= children.size()) return;
    ::SendMessageW(ClientHandle(), WM_MDIACTIVATE, WPARAM(children[size_t(index)]), 0);
}

bool TSkinMDIForm::HandleCommand(WPARAM wParam) {
    const UINT id = LOWORD(wParam);
    // A nonzero HIWORD marks an accelerator or a control notification, not a menu choice. For
    // example, id 0xFE28 passes the check and becomes index 40.
    if (HIWORD(wParam) != 0 || id < kWindowItemFirst || id >= kWindowItemFirst + kMaxWindowItems) return false;
    WindowItemClick(int(id - kWindowItemFirst));
    return true;
}

// ---- The buttons of a maximised child ----

bool TSkinMDIForm::ChildButtonsVisible() const {
    TForm* form = provider_ ? provider_->OwnerForm() : nullptr;
    if (!form || !form->Menu()) return false;
    bool maximised = false;
    HWND child = ActiveChild(&maximised);
    return child && maximised && (::GetWindowLongPtrW(child, GWL_STYLE) & WS_SYSMENU);
}

void TSkinMDIForm::LayoutButtons() {
    // The provider is dereferenced without a null check, so callers reach this only after
    // ChildButtonsVisible, which is false when there is no provider.
    TSkinProvider& p = *provider_;
    TSkCaptionButtonsPart& captions = p.Captions();
    // Right-aligned in the menu line's last row.
    const TRect row = p.Metrics().LastMenuRowInImage();
    const int bw = captions.MDIButtonWidth(), bh = captions.MDIButtonHeight();
    // The buttons are centred in the row with integer division: a row 20 high with buttons 16 high
    // gives y = row.Top + 2.
    const int y = row.Top + (row.Height() - bh) / 2;
    auto place = [&](TSkCaptionElementId id, int x) { captions.Element(id).Rect = {x, y, x + bw, y + bh}; };
    // With bw = 16 and row.Right = 400, close spans 383 to 399, restore 366 to 382 and minimise
    // 349 to 365, leaving a one-pixel gap after each button.
    place(ceMdiMin, row.Right - 3 * bw - 3);
    place(ceMdiRestore, row.Right - 2 * bw - 2);
    place(ceMdiClose, row.Right - bw - 1);
}

int TSkinMDIForm::MenuLineHit(TPoint point) {
    if (!ChildButtonsVisible()) return HTMENU;
    // Laying the buttons out again on every hit keeps their rectangles in step with the current
    // metrics.
    LayoutButtons();
    const TSkCaptionButtonsPart& captions = provider_->Captions();
    for (TSkCaptionElementId id : {ceMdiClose, ceMdiRestore, ceMdiMin})
        if (Contains(captions.Element(id).Rect, point)) return captions.Element(id).HitCode;
    return HTMENU;
}

void TSkinMDIForm::PaintButtons(const TImageView32& image) {
    if (!ChildButtonsVisible()) return;
    LayoutButtons();
    HWND child = ActiveChild();
    const LONG_PTR style = ::GetWindowLongPtrW(child, GWL_STYLE);
    TSkCaptionButtonsPart& captions = provider_->Captions();
    const TSkCaptionElement& min = captions.Element(ceMdiMin);
    TSkCaptionElement& restore = captions.Element(ceMdiRestore);
    const TSkCaptionElement& close = captions.Element(ceMdiClose);
    // The buttons are visible only for a maximised child, so the middle button always shows the
    // restore glyph.
    restore.GlyphKind = tbSmallNorm;
    // The last argument follows the child's style: WS_MINIMIZEBOX for minimise and WS_MAXIMIZEBOX
    // for restore, and close always passes true.
    captions.DrawCaptionElement(image, min.Rect, tbSmallMin, min.State, false, (style & WS_MINIMIZEBOX) != 0);
    captions.DrawCaptionElement(image, restore.Rect, tbSmallNorm, restore.State, false, (style & WS_MAXIMIZEBOX) != 0);
    captions.DrawCaptionElement(image, close.Rect, tbSmallClose, close.State, false, true);
}

bool TSkinMDIForm::ButtonAllowed(int code) const {
    HWND child = ActiveChild();
    if (!child) return false;
    const LONG_PTR style = ::GetWindowLongPtrW(child, GWL_STYLE);
    // With no active child the result is false. The restore code is judged by WS_MAXIMIZEBOX and
    // the minimise code by WS_MINIMIZEBOX.
    return code == kHitMdiRestore ? (style & WS_MAXIMIZEBOX) != 0 : (style & WS_MINIMIZEBOX) != 0;
}

void TSkinMDIForm::ReleaseButton(int code) {
    HWND child = ActiveChild();
    if (!child) return;
    // Close maps to SC_CLOSE and restore to SC_RESTORE; any other code becomes SC_MINIMIZE. The
    // command is sent to the child, not to the form.
    const WPARAM command = code == kHitMdiClose ? SC_CLOSE : code == kHitMdiRestore ? SC_RESTORE : SC_MINIMIZE;
    ::SendMessageW(child, WM_SYSCOMMAND, command, 0);
}

}  // namespace ad::skin::forms
