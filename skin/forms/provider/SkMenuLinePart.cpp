// The skinned main-menu line: the bar made again with owner-drawn items (and
// given back), its rows as the system wraps them, and its section and items'
// captions painted into the provider's window image below the title.
#include "skin/forms/provider/SkMenuLinePart.h"

#include <algorithm>

#include "framework/Handles.h"
#include "framework/Menus.h"
#include "framework/WinGeometry.h"
#include "skin/adapters/SkScrollWnd.h"
#include "skin/engine/paint/SkinSectionPaint.h"
#include "skin/engine/win/SkinText.h"
#include "skin/forms/SkinMenus.h"
#include "skin/forms/provider/SkinProvider.h"

// user32's drawing of a menu bar at a place given (measuring it there when
// its size is not known), which the headers do not declare.
extern "C" DWORD WINAPI DrawMenuBarTemp(HWND wnd, HDC dc, RECT* place, HMENU menu, HFONT font);

namespace ad::skin::forms {

TSkMenuLinePart::TSkMenuLinePart(TSkinProvider& owner) : TSkProviderPart(owner) {}

TSkMenuLinePart::~TSkMenuLinePart() = default;

// The menu line is painted from the skin with the frame; its items are drawn
// by the skinned menus wherever the system draws them itself (a highlighted
// top item), which takes the bar made again with owner-drawn items.
void TSkMenuLinePart::Init() {
    TForm* form = owner_.OwnerForm();
    if (skinned_ || !owner_.DrawNonClientArea() || !form) return;
    TSkinManager* manager = owner_.Manager();
    auto* menus = manager ? dynamic_cast<TSkinableMenus*>(manager->SkinableMenus()) : nullptr;
    if (menus) menus->SetMainMenuSkinned(form->Menu(), owner_.DrawNonClientArea());
    skinned_ = Rebuild();
}

void TSkMenuLinePart::Restore() {
    TForm* form = owner_.OwnerForm();
    if (!skinned_ || !form) return;
    skinned_ = false;
    TSkinManager* manager = owner_.Manager();
    if (auto* menus = manager ? dynamic_cast<TSkinableMenus*>(manager->SkinableMenus()) : nullptr)
        menus->SetMainMenuSkinned(form->Menu(), false);
    Rebuild();
}

namespace {
bool gRebuildingMenu = false;  // a bar is being made again (its own notices come back here)

// Painting held and the rebuild marked for the scope, however it ends.
class TMenuRebuildScope {
public:
    explicit TMenuRebuildScope(TSkinCommonData& data) : data_(data) {
        gRebuildingMenu = true;
        data_.BeginPaintLock();
    }
    ~TMenuRebuildScope() {
        data_.EndPaintLock(false);
        gRebuildingMenu = false;
    }
    TMenuRebuildScope(const TMenuRebuildScope&) = delete;
    TMenuRebuildScope& operator=(const TMenuRebuildScope&) = delete;

private:
    TSkinCommonData& data_;
};
}  // namespace

bool TSkMenuLinePart::Rebuild() {
    TForm* form = owner_.OwnerForm();
    if (gRebuildingMenu || !form || !owner_.SkinData) return false;
    TMainMenu* menu = form->Menu();
    if (!menu || menu->Items().Count() == 0) return false;
    // The notice of the new bar comes while painting is held: it is not a change of the menu.
    TMenuRebuildScope scope(*owner_.SkinData);
    menu->Rebuild();
    return true;
}

// The bar changed: it is measured and skinned again.
void TSkMenuLinePart::Forget() {
    count_ = -1;
    skinned_ = false;
}

bool TSkMenuLinePart::HasLine() {
    TForm* form = owner_.OwnerForm();
    if (!form || form->FormStyle() == TFormStyle::fsMDIChild || form->BorderStyle == TFormBorderStyle::bsDialog)
        return false;
    TMainMenu* menu = form->Menu();
    return menu && menu->Items().Count() > 0;
}

int TSkMenuLinePart::Height() { return HasLine() ? ::GetSystemMetrics(SM_CYMENU) - 1 : 0; }

bool TSkMenuLinePart::Visible() { return HasLine(); }

int TSkMenuLinePart::Count() {
    if (count_ >= 0) return count_;
    adapters::TSkScrollWnd* scroll = owner_.Adapters().ScrollAdapter();
    TForm* form = owner_.OwnerForm();
    HWND wnd = owner_.Wnd();
    TMainMenu* menu = form ? form->Menu() : nullptr;
    if (!wnd || !menu || owner_.Metrics().IsIconic()) return 0;  // not kept: it changes with the state
    RECT item{};
    if (!::GetMenuItemRect(wnd, menu->Handle(), 0, &item)) return 0;
    RECT window{}, client{};
    ::GetWindowRect(wnd, &window);
    ::GetClientRect(wnd, &client);
    // Where the client area starts on the screen, less the frame below it.
    int t = window.top + (window.bottom - window.top) - client.bottom - owner_.Metrics().FrameBelowClient();
    // The form's own horizontal scroll bar lies below the client: not a menu row.
    if (scroll && scroll->HorzBar().Visible) t -= scroll->BarRect(scroll->HorzBar()).Height();
    const int b = item.bottom;
    count_ = b < t ? (t - b) / (::GetSystemMetrics(SM_CYMENU) - 2) + 1 : 1;
    return count_;
}

int TSkMenuLinePart::LayOutBarAt(const RECT& band) {
    HWND wnd = owner_.Wnd();
    HMENU bar = wnd ? ::GetMenu(wnd) : nullptr;
    if (!bar || ::GetMenuItemCount(bar) <= 0) return 0;
    // A change of an item makes the system measure the bar again at the next
    // drawing, and the drawing given a place measures it there.
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA;
    if (!::GetMenuItemInfoW(bar, 0, TRUE, &info) || !::SetMenuItemInfoW(bar, 0, TRUE, &info)) return 0;
    WindowDC screen(nullptr);
    OwnedMemoryDC dc(::CreateCompatibleDC(screen.Get()));
    if (!dc) return 0;
    RECT place = band;
    ForgetCount();
    return int(DrawMenuBarTemp(wnd, dc.Get(), &place, bar, nullptr));
}

bool TSkMenuLinePart::PaintedBySkin() {
    TSkinManager* manager = owner_.Manager();
    return manager && manager->SkinnedPopups();
}

void TSkMenuLinePart::PaintSystemBar() {
    HWND wnd = owner_.Wnd();
    if (PaintedBySkin() || !HasLine() || !wnd || !::GetMenu(wnd) || !owner_.DrawNonClientArea()) return;
    MENUBARINFO info{};
    info.cbSize = sizeof info;
    if (!::GetMenuBarInfo(wnd, OBJID_MENU, 0, &info) || ::IsRectEmpty(&info.rcBar)) return;
    // The system's frame painting clipped to the bar (the region is the screen's).
    OwnedRegion bar(::CreateRectRgnIndirect(&info.rcBar));
    if (!bar) return;
    TMessage m{WM_NCPAINT, reinterpret_cast<WPARAM>(bar.Get()), 0, 0};
    owner_.CallPrevious(m);
}

void TSkMenuLinePart::NoteDrawnItem(const DRAWITEMSTRUCT& dis) {
    TForm* form = owner_.OwnerForm();
    if (dis.CtlType != ODT_MENU || !form || !form->Menu() ||
        reinterpret_cast<HMENU>(dis.hwndItem) != form->Menu()->Handle())
        return;
    const TMenuItem* item = TMenuItem::FromItemData(dis.itemData);
    if (item && (dis.itemState & (ODS_HOTLIGHT | ODS_SELECTED))) {
        hotItem_ = item;
        hotRect_ = FromRECT(dis.rcItem);
    } else if (item == hotItem_) {
        hotItem_ = nullptr;
    }
}

void TSkMenuLinePart::RedrawMenuItem(const TMenuItem* item, const TRect& rect, TOwnerDrawState state) {
    TForm* form = owner_.OwnerForm();
    HWND wnd = owner_.Wnd();
    TSkinCommonData* data = owner_.SkinData.get();
    if (!item || !form || !form->Menu() || !wnd || !data || data->CacheEmpty() || IsEmpty(rect)) return;
    if (!HasLine() || !Visible() || !PaintedBySkin() || !owner_.DrawNonClientArea()) return;
    // Only an item of the form's own bar (one of another menu may be gone).
    TMenuItem* own = nullptr;
    TMenuItem& items = form->Menu()->Items();
    for (int i = 0; i < items.Count() && !own; ++i)
        if (items.Items(i) == item) own = items.Items(i);
    if (!own || !own->OnAdvancedDrawItem) return;
    const TPoint offset = owner_.Metrics().WindowOffsetInImage();
    const TRect inImage = Offset(rect, offset.X, offset.Y);
    {
        BitmapDC image(data->CacheImage->Handle());
        TCanvas canvas(image.Get());
        SavedDCState saved(image.Get());
        own->OnAdvancedDrawItem(own, canvas, inImage, state);
    }
    WindowDC dc(wnd, WindowDC::WholeWindow{});
    if (dc.Get()) data->CacheImage->Draw(dc.Get(), rect.Left, rect.Top, inImage);
}

void TSkMenuLinePart::RestoreHotItem() {
    const TMenuItem* item = hotItem_;
    hotItem_ = nullptr;
    if (item) RedrawMenuItem(item, hotRect_, 0);
}

void TSkMenuLinePart::Paint(const TImageView32& image, const TSkinTables& skin, const TRect& inner, int titleBottom,
                        const TSkBgCacheRef& background) {
    if (!HasLine() || !Visible() || Height() <= 0 || !owner_.DrawNonClientArea() || !PaintedBySkin()) return;
    int lineSection = skin.SectionIndexOf(skinSection_.empty() ? "MENULINE" : skinSection_);
    if (lineSection < 0) lineSection = skin.CommonIndexes[csMenuLine];
    const int lines = std::max(0, Count());
    PaintSectionBackground(image, {inner.Left, titleBottom, inner.Right,
                                   std::min(inner.Bottom, titleBottom + lines * Height() + 1)},
                           {0, 0}, background, lineSection, 0, kNoCustomColor, -1, -1, skin);
    PaintItems(image, lineSection);
}

void TSkMenuLinePart::PaintItems(const TImageView32& image, int lineSection) {
    TForm* form = owner_.OwnerForm();
    TMainMenu* menu = form->Menu();
    HWND wnd = owner_.Wnd();
    if (!menu || !wnd) return;
    HMENU bar = menu->Handle();
    if (!bar) return;
    if (!font_) {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
            font_.Reset(::CreateFontIndirectW(&metrics.lfMenuFont));
    }
    const TSkinTables& skin = *owner_.Skin();
    const TPoint origin = owner_.Metrics().WindowOrigin();
    const TPoint offset = owner_.Metrics().WindowOffsetInImage();
    TMenuItem& items = menu->Items();
    // A maximised MDI child's system menu sits in front of the items (a bitmap entry).
    int first = 0;
    for (; first < 2; ++first) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE;
        if (!::GetMenuItemInfoW(bar, UINT(first), TRUE, &info) || !(info.fType & MFT_BITMAP)) break;
    }
    // Each top item's caption where the system places it on the bar, in the
    // line's colours (greyed when disabled).
    for (int i = 0; i < items.Count(); ++i) {
        RECT r{};
        if (!::GetMenuItemRect(wnd, bar, UINT(first + i), &r)) continue;
        const TRect rect = Offset(FromRECT(r), offset.X - origin.X, offset.Y - origin.Y);
        const TMenuItem* item = items.Items(i);
        if (item->Caption.empty() || item->Caption == "-") continue;
        WriteSectionText(image, item->Caption, true, &skin, 0, item->Enabled ? lineSection : -1,
                         DT_SINGLELINE | DT_VCENTER | DT_CENTER, rect, font_.Get(),
                         item->Enabled ? skin.GlobalInfo.FontColor : clGrayText);
    }
}

void TSkMenuLinePart::SettingChanged(WPARAM what) {
    if (what == SPI_SETNONCLIENTMETRICS) ForgetFont();  // the caption and menu fonts changed
}

void TSkMenuLinePart::WMSysColorChange(TMessage& m) {
    owner_.CallPrevious(m);
    if (Skinned()) Rebuild();
}

void TSkMenuLinePart::CMMenuChanged(TMessage& m) {
    TForm* form = owner_.OwnerForm();
    TSkinCommonData& data = *owner_.SkinData;
    if (!(form->ControlState() & csCreating) && form->Showing() && !owner_.Animations().ShowRunning() &&
        data.PaintLockCount == 0 && !(data.StateFlags & kPaintLocked)) {
        Forget();
        data.BgChanged = true;
    }
    owner_.CallPrevious(m);
}

}  // namespace ad::skin::forms
