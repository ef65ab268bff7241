// The standard dialog's adapter: frame, title band and caption buttons.
#include "skin/forms/dialog/SkDialogWnd.h"

#include <algorithm>
#include <array>

#include "skin/adapters/SkAdapterUtils.h"
#include "skin/engine/image/SkinAlphaDraw.h"
#include "skin/engine/image/SkinBitmaps.h"
#include "skin/engine/paint/SkinMaskPaint.h"
#include "skin/engine/paint/SkinSectionPaint.h"
#include "skin/engine/skinfile/SkinMessages.h"
#include "skin/engine/win/SkinDwm.h"
#include "skin/engine/win/SkinFormsList.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/engine/win/SkinText.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/SkGlowForm.h"
#include "skin/forms/dialog/SkDialogAnimation.h"
#include "skin/forms/SkMinTimer.h"
#include "skin/forms/SkinFormMetrics.h"
#include "skin/forms/SkinHook.h"
#include "skin/forms/SkinMenus.h"

namespace ad::skin::forms {

namespace {

// Caption text is drawn on one line, vertically centred, with '&' shown literally and an ellipsis
// where it is cut.
constexpr UINT kCaptionFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
// Side of a caption button when the skin has no mask for its glyph, or the mask reports a size of
// zero or less.
constexpr int kDefaultButtonSize = 21;
constexpr DWORD kDwmTransitionsOff = 3;  // DWMWA_TRANSITIONS_FORCEDISABLED

// One caption button: the hit-test code it answers, and its index into the skin's
// CommonMasks.TitleButtons.
struct TCaptionButton {
    int Code;       // hit-test code
    int GlyphKind;  // title-button mask
};

}  // namespace

TSkDialogWnd::TSkDialogWnd(TCreateKey key, HWND wnd, TSkinCommonData* skinData, TSkinManager* manager,
                           const adapters::TSkSkinParams& params)
    : TSkScrollWnd(key, wnd, skinData, manager, params) {}

// Frees the border window and takes the handle off the list of skinned dialogs, so the manager's
// broadcasts stop reaching it.
TSkDialogWnd::~TSkDialogWnd() {
    FreeBorderForm();
    RemoveSkinnedDialog(WindowHandle());
}

// InitAdapter must run before UpdateFromWindow can refresh the menu, because systemMenu_ is
// created here.
void TSkDialogWnd::InitAdapter() {
    TSkScrollWnd::InitAdapter();
    FallBackToFormSection();
    // Client painting is skipped when the system's major version is above 5; WMPaint then only
    // validates the client.
    SkipClientPaint = LOBYTE(LOWORD(::GetVersion())) > 5;
    // The dialog starts as active with no hot button, and its cached image is marked for a
    // rebuild.
    isActive_ = true;
    hotButton_ = 0;
    cacheValid_ = false;
    // The menu has no owner component: this unique_ptr owns it, and the menu points back at the
    // adapter through Dialog.
    systemMenu_ = std::make_unique<TSkSystemMenu>(nullptr);
    systemMenu_->Dialog = this;
    // The system keeps no copy of what the dialog covers: the skin paints it
    // anew (a saved copy would bring back the unskinned look).
    HWND wnd = WindowHandle();
    if (const ULONG_PTR classStyle = ::GetClassLongPtrW(wnd, GCL_STYLE); classStyle & CS_SAVEBITS)
        ::SetClassLongPtrW(wnd, GCL_STYLE, LONG_PTR(classStyle & ~ULONG_PTR(CS_SAVEBITS)));
    // The manager's broadcasts reach the dialog from now on.
    AddSkinnedDialog(WindowHandle());
}

// Re-reads the styles, chooses BorderKind, and strips WS_SYSMENU from the real window. style_
// keeps WS_SYSMENU once it has been seen: the first call sets hadSysMenu_ and removes the bit, and
// later calls read a style without it but put the bit back into style_.
void TSkDialogWnd::UpdateFromWindow() {
    HWND wnd = WindowHandle();
    style_ = ::GetWindowLongPtrW(wnd, GWL_STYLE);
    exStyle_ = ::GetWindowLongPtrW(wnd, GWL_EXSTYLE);
    if (style_ & WS_SYSMENU) hadSysMenu_ = true;
    if (hadSysMenu_) style_ |= WS_SYSMENU;
    // BorderKind is 2 when the masked style equals WS_POPUP alone. Otherwise a thick frame gives 3
    // (checked before DS_MODALFRAME), a modal frame gives 0, and anything else gives 3.
    if ((style_ & LONG_PTR(0x80C00000)) == LONG_PTR(WS_POPUP)) BorderKind = 2;
    else if (style_ & WS_THICKFRAME) BorderKind = 3;
    else if (style_ & DS_MODALFRAME) BorderKind = 0;
    else BorderKind = 3;
    // The font and the cached image follow the new styles the next time they are used.
    captionFont_.Reset();
    cacheValid_ = false;
    // The menu items are refreshed before the real style loses WS_SYSMENU, but they read style_
    // and BorderKind, which are already set.
    if (systemMenu_) systemMenu_->UpdateItems();
    KeepClientHeight();
    // The system draws no buttons of its own over the skinned title.
    const LONG_PTR current = ::GetWindowLongPtrW(wnd, GWL_STYLE);
    if (current & WS_SYSMENU) {
        ::SetWindowLongPtrW(wnd, GWL_STYLE, current & ~LONG_PTR(WS_SYSMENU));
        // Only a visible window is asked to recalculate its frame now.
        if (::IsWindowVisible(wnd))
            ::SetWindowPos(wnd, nullptr, 0, 0, 0, 0,
                           SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
}

// Undoes the skin in this order: leave the broadcast list, set restoring_ so WMNCCalcSize stops
// enlarging the title band, free the border window, drop the region and give WS_SYSMENU back if
// the dialog had it. Only then does the base class restore the rest.
void TSkDialogWnd::RestoreWindow() {
    HWND wnd = WindowHandle();
    RemoveSkinnedDialog(wnd);
    restoring_ = true;
    FreeBorderForm();
    KeepClientHeight();
    // Only a region that this adapter set is removed, and only while the window still exists.
    if (regionSet_ && ::IsWindow(wnd)) ::SetWindowRgn(wnd, nullptr, FALSE);
    if (hadSysMenu_ && ::IsWindow(wnd))
        ::SetWindowLongPtrW(wnd, GWL_STYLE, ::GetWindowLongPtrW(wnd, GWL_STYLE) | WS_SYSMENU);
    TSkScrollWnd::RestoreWindow();
}

// Close needs WS_SYSMENU in style_ and no CS_NOCLOSE in the window's class style.
bool TSkDialogWnd::CanClose() const {
    return (style_ & WS_SYSMENU) && !(::GetClassLongPtrW(WindowHandle(), GCL_STYLE) & CS_NOCLOSE);
}

// Maximize needs a max button, a window that is not already zoomed, and BorderKind 1, 3 or 5.
bool TSkDialogWnd::CanMaximize() const {
    return HasMaxButton() && !::IsZoomed(WindowHandle()) && (BorderKind == 1 || BorderKind == 3 || BorderKind == 5);
}

bool TSkDialogWnd::CanMinimize() const { return HasMinButton() && !::IsIconic(WindowHandle()); }

// Restore applies to a minimized or a maximized window, but only when there is a max button.
bool TSkDialogWnd::CanRestore() const {
    return HasMaxButton() && (::IsIconic(WindowHandle()) || ::IsZoomed(WindowHandle()));
}

// Refreshes the items and pops the menu at x, y. A call made while the menu is already running is
// ignored.
void TSkDialogWnd::ShowSystemMenu(int x, int y) {
    if (!systemMenu_ || menuRunning_) return;
    systemMenu_->UpdateItems();
    if (TSkinManager* manager = SkinManager(); manager && manager->SkinnedPopups())
        if (auto* menus = dynamic_cast<TSkinableMenus*>(manager->SkinableMenus()))
            menus->SetMenuSkinned(systemMenu_.get(), true);
    // A command may destroy the dialog; the adapter is not purged meanwhile.
    struct TRunning {
        // The guard sets menuRunning_ for the length of Popup, and its destructor clears it even
        // if Popup throws.
        bool& flag;
        explicit TRunning(bool& f) : flag(f) { flag = true; }
        ~TRunning() { flag = false; }
    } running(menuRunning_);
    systemMenu_->Popup(x, y);
}

// Half the difference between the window's width and the client's width, never below 0. For
// example, a window 306 wide with a client 300 wide gives 3.
int TSkDialogWnd::BorderWidth() const {
    RECT wr{}, cr{};
    ::GetWindowRect(WindowHandle(), &wr);
    ::GetClientRect(WindowHandle(), &cr);
    return std::max(0, int((wr.right - wr.left) - cr.right) / 2);
}

// Cached size of the small icon. A negative cx marks it stale; DialogProc sets it that way on
// WM_SETTINGCHANGE.
TSize TSkDialogWnd::SmallIconSize() {
    if (smallIcon_.cx < 0) smallIcon_ = {::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON)};
    return smallIcon_;
}

// Distance in pixels from the window's top edge to the client's top, covering the top frame and
// the title band. It is clamped at 0.
int TSkDialogWnd::TopOffset() const {
    RECT wr{};
    POINT origin{0, 0};
    ::GetWindowRect(WindowHandle(), &wr);
    ::ClientToScreen(WindowHandle(), &origin);
    return std::max(0, int(origin.y - wr.top));
}

namespace {

// The caption buttons present, from the right edge inward.
std::array<TCaptionButton, 4> ButtonsOf(LONG_PTR style, LONG_PTR exStyle, int borderKind, int& count) {
    // Large glyphs are used for BorderKind 1 or 3. The lone-close glyph is used when neither a min
    // nor a max box exists.
    const bool big = borderKind == 1 || borderKind == 3;
    const bool boxes = style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    std::array<TCaptionButton, 4> buttons{};
    count = 0;
    // Without WS_SYSMENU there are no buttons and count stays 0.
    if (!(style & WS_SYSMENU)) return buttons;
    // Close always comes first, so it sits at the right edge; the max, min and help buttons follow
    // leftward in that order when their styles are present.
    buttons[size_t(count++)] = {HTCLOSE, big ? (boxes ? tbClose : tbCloseAlone) : tbSmallClose};
    if (style & WS_MAXIMIZEBOX) buttons[size_t(count++)] = {HTMAXBUTTON, big ? tbMax : tbSmallMax};
    if (style & WS_MINIMIZEBOX) buttons[size_t(count++)] = {HTMINBUTTON, big ? tbMin : tbSmallMin};
    if (exStyle & WS_EX_CONTEXTHELP) buttons[size_t(count++)] = {HTHELP, big ? tbHelp : tbSmallHelp};
    return buttons;
}

// Returns null when there is no skin or the table entry is not a valid mask index. Callers then
// fall back to the default size or skip drawing.
const TSkinMaskData* GlyphMask(const TSkinTables* skin, int glyphKind) {
    if (!skin) return nullptr;
    const int mask = skin->CommonMasks.TitleButtons[size_t(glyphKind)];
    return skin->IsValidMaskIndex(mask) ? &skin->Mask(mask) : nullptr;
}

}  // namespace

// Each button's rectangle relative to the window, by hit code.
static TRect ButtonRectOf(const TSkDialogWnd& dialog, const TSkinTables* skin, int windowWidth, LONG_PTR style,
                          LONG_PTR exStyle, int code, int* glyphKind) {
    int count = 0;
    const auto buttons = ButtonsOf(style, exStyle, dialog.BorderKind, count);
    // Buttons are laid out leftward from the window's right edge, less the skin's BIRight and the
    // border (at least 4). For example, width 300, BIRight 2 and border 3 give right = 294, so a
    // 21-wide close button spans 273 to 294.
    int right = windowWidth - (skin ? skin->GlobalInfo.BIRight : 0) - std::max(4, dialog.BorderWidth());
    const int top = dialog.TopOffset();
    for (int i = 0; i < count; ++i) {
        const TSkinMaskData* mask = GlyphMask(skin, buttons[size_t(i)].GlyphKind);
        const TPoint size = mask ? MaskFrameSize(*mask) : TPoint{kDefaultButtonSize, kDefaultButtonSize};
        const int w = size.X > 0 ? size.X : kDefaultButtonSize, h = size.Y > 0 ? size.Y : kDefaultButtonSize;
        // Each button is centred in the band above the client. For example, with TopOffset 30 and
        // a height of 21, it spans y 4 to 25.
        const TRect r{right - w, (top - h) / 2, right, (top - h) / 2 + h};
        if (buttons[size_t(i)].Code == code) {
            if (glyphKind) *glyphKind = buttons[size_t(i)].GlyphKind;
            return r;
        }
        // The next button starts left of this one by its width plus BISpace, with BISpace clamped
        // at 0 (or no gap without a skin).
        right -= w + (skin ? std::max<int>(0, skin->GlobalInfo.BISpace) : 0);
    }
    // An empty rectangle means the dialog has no button with this code.
    return {};
}

TRect TSkDialogWnd::ButtonRect(int code) const {
    RECT wr{};
    ::GetWindowRect(WindowHandle(), &wr);
    const TSkinTables* skin = SkinManager() ? SkinManager()->Skin() : nullptr;
    return ButtonRectOf(*this, skin, wr.right - wr.left, style_, exStyle_, code, nullptr);
}

// point is relative to the window. A zoomed window answers HTERROR on its outer 2-pixel rim.
// Anything below TopOffset, or any point when there is no caption, returns 0.
LRESULT TSkDialogWnd::HitTest(TPoint point) {
    HWND wnd = WindowHandle();
    RECT wr{};
    ::GetWindowRect(wnd, &wr);
    const int width = wr.right - wr.left, height = wr.bottom - wr.top;
    if (::IsZoomed(wnd) && (point.X < 2 || point.Y < 2 || point.X >= width - 2 || point.Y >= height - 2))
        return HTERROR;
    if (!(style_ & WS_CAPTION) || point.Y >= TopOffset()) return 0;
    const TSkinTables* skin = SkinManager() ? SkinManager()->Skin() : nullptr;
    const int border = BorderWidth();
    // The icon's slot, from the border across one small icon's width, opens the system menu.
    if ((style_ & WS_SYSMENU) && point.X >= border && point.X < border + SmallIconSize().cx)
        return HTSYSMENU;
    // The first button whose rectangle holds the point decides the answer; a point between buttons
    // falls through to 0.
    for (int code : {HTCLOSE, HTMAXBUTTON, HTMINBUTTON, HTHELP}) {
        const TRect r = ButtonRectOf(*this, skin, width, style_, exStyle_, code, nullptr);
        if (IsEmpty(r) || !Contains(r, point)) continue;
        LRESULT hit = 0;
        switch (code) {
            case HTCLOSE: hit = CanClose() ? HTCLOSE : 0; break;
            case HTMAXBUTTON: {
                const bool canMaximize = !::IsZoomed(wnd) && (BorderKind == 1 || BorderKind == 3 || BorderKind == 5);
                // On a max button that cannot maximize and is neither zoomed nor iconic, the point
                // counts as caption, so the title can be dragged from there.
                hit = canMaximize || ::IsZoomed(wnd) || ::IsIconic(wnd) ? HTMAXBUTTON : HTCAPTION;
                break;
            }
            case HTMINBUTTON: hit = HTMINBUTTON; break;  // the box is there; an iconic window restores
            default: hit = HTHELP; break;
        }
        // Only a real button hit becomes hot. HTCAPTION and 0 leave hotButton_ unchanged.
        if (hit != HTCAPTION && hit != 0) SetHotButton(int(hit));
        return hit;
    }
    return 0;
}

// Repaints only when the hot button changes. A hidden window just invalidates the cache.
void TSkDialogWnd::SetHotButton(int code) {
    if (hotButton_ == code) return;
    hotButton_ = code;
    cacheValid_ = false;
    if (::IsWindowVisible(WindowHandle())) PaintFrame();
}

// Created lazily from the system's caption font. UpdateFromWindow resets it so it is rebuilt when
// the style changes.
HFONT TSkDialogWnd::CaptionFont() {
    if (!captionFont_) {
        LOGFONTW font = SystemCaptionFont();
        captionFont_.Reset(::CreateFontIndirectW(&font));
    }
    return captionFont_.Get();
}

void TSkDialogWnd::PaintCaption(const TImageView32& image, int titleSection, int state) {
    const TSkinTables* skin = SkinManager()->Skin();
    HWND wnd = WindowHandle();
    const int border = BorderWidth(), top = TopOffset();
    int left = border + 4;
    // Uses the small icon, falling back to the big one, scaled to the small icon's size.
    HICON icon = reinterpret_cast<HICON>(::SendMessageW(wnd, WM_GETICON, ICON_SMALL, 0));
    if (!icon) icon = reinterpret_cast<HICON>(::SendMessageW(wnd, WM_GETICON, ICON_BIG, 0));
    if (icon && (style_ & WS_SYSMENU)) {
        const int cx = SmallIconSize().cx, cy = SmallIconSize().cy;
        // The icon is drawn straight into the cache bitmap through a DC. GdiFlush finishes that
        // GDI drawing before the 32-bit image is used again.
        BitmapDC dc(SkinData()->CacheImage->Handle());
        ::DrawIconEx(dc.Get(), border, (border + top - cy) / 2, icon, cx, cy, 0, nullptr, DI_NORMAL);
        ::GdiFlush();
        left += cx;
    }
    // Width kept free for the buttons: each mask's width (or the default) plus BISpace, counted
    // only when there is a system menu.
    int buttonsWidth = 0;
    if (style_ & WS_SYSMENU) {
        int count = 0;
        const auto buttons = ButtonsOf(style_, exStyle_, BorderKind, count);
        for (int i = 0; i < count; ++i) {
            const TSkinMaskData* mask = GlyphMask(skin, buttons[size_t(i)].GlyphKind);
            const int w = mask ? MaskFrameSize(*mask).X : 0;
            buttonsWidth += (w > 0 ? w : kDefaultButtonSize) +
                            std::max<int>(0, skin->GlobalInfo.BISpace);
        }
    }
    const std::string text = adapters::GetWndText(wnd);
    // The text runs from after the icon to before the buttons, less the border (at least 4) and 6
    // more, and from half the border down to TopOffset.
    const TRect rect{left, border / 2, image.Width - buttonsWidth - std::max(4, border) - 6, top};
    // Nothing is drawn when the text is empty or there is no room left for it.
    if (text.empty() || IsEmpty(rect)) return;
    UINT format = kCaptionFormat;
    // Right-to-left layout or reading order aligns the caption to the right and draws it right to
    // left.
    if (exStyle_ & (WS_EX_LAYOUTRTL | WS_EX_RTLREADING)) format |= DT_RIGHT | DT_RTLREADING;
    WriteSectionText(image, text, true, skin, state, titleSection, format, rect, CaptionFont(), clCaptionText);
}

// Builds the whole window's picture in the shared cache: frame, title band, caption and buttons,
// then the region. It returns false with no skin or an empty window, and returns true early when
// the cache is valid, the same size and the background is unchanged.
bool TSkDialogWnd::PrepareWindowImage() {
    TSkinCommonData* data = SkinData();
    const TSkinTables* skin = data ? data->Skin() : nullptr;
    if (!skin) return false;
    RECT wr{};
    ::GetWindowRect(WindowHandle(), &wr);
    const int w = wr.right - wr.left, h = wr.bottom - wr.top;
    if (w <= 0 || h <= 0) return false;
    if (!data->CacheImage) data->CacheImage = std::make_unique<TSkinCacheImage>();
    if (data->CacheImage->Width() != w || data->CacheImage->Height() != h) cacheValid_ = false;
    if (cacheValid_ && !data->BgChanged) return true;
    if (!data->CacheImage->SetSize(w, h)) return false;
    // cacheBuilds_ counts real rebuilds; a cache reused as valid does not count.
    ++cacheBuilds_;
    const TImageView32 image = data->CacheImage->View();
    // The adapter's own section is used when valid, otherwise the skin's "FORM" section. Without
    // either, the image is filled with the form colour.
    const int section = skin->IsValidSectionIndex(data->SkinIndex) ? data->SkinIndex : skin->SectionIndexOf("FORM");
    if (section >= 0)
        PaintSectionBorders(image, {0, 0, w, h}, {}, skNoBackground, section, 0, -1, -1, *skin);
    else
        FillRect32(image, {0, 0, w, h}, SkinManager()->FormColor(), 255);
    const int top = TopOffset();
    if ((style_ & WS_CAPTION) && top > 0) {
        // The title band prefers the "DIALOGTITLE" section and falls back to the common form-title
        // index. State 1 is active and 0 is inactive.
        int titleSection = skin->SectionIndexOf("DIALOGTITLE");
        if (titleSection < 0) titleSection = skin->CommonIndexes[csFormTitle];
        const int state = isActive_ ? 1 : 0;
        if (titleSection >= 0)
            PaintSectionBorders(image, {0, 0, w, top}, {}, skNoBackground, titleSection, state, -1, -1, *skin);
        PaintCaption(image, titleSection, state);
        for (int code : {HTCLOSE, HTMAXBUTTON, HTMINBUTTON, HTHELP}) {
            int glyphKind = -1;
            const TRect r = ButtonRectOf(*this, skin, w, style_, exStyle_, code, &glyphKind);
            const TSkinMaskData* mask = IsEmpty(r) ? nullptr : GlyphMask(skin, glyphKind);
            if (!mask) continue;
            // Button state is 0 for normal, 1 for hot and 2 for hot while pressed_.
            const int buttonState = hotButton_ == code ? (pressed_ ? 2 : 1) : 0;
            DrawMaskState(image, {r.Left, r.Top}, buttonState, MakeBgCacheRefFromBitmap(image, 0, 0), *mask,
                          isActive_ ? 1 : 0, *skin);
        }
    }
    // The background-changed flag is cleared only after a full rebuild, so the next call can reuse
    // the cache.
    data->BgChanged = false;
    cacheValid_ = true;
    UpdateRegion();
    return true;
}

// Calls cut for each pixel matching the key colour inside the 8x8 squares at the four corners. The
// squares are clamped to the image, so a tiny window still stays in bounds.
void TSkDialogWnd::ForEachCutCornerPixel(const TImageView32& image, const std::function<void(int x, int y)>& cut) {
    constexpr int kCorner = 8;
    const int w = image.Width, h = image.Height;
    for (const TPoint corner : {TPoint{0, 0}, TPoint{w - kCorner, 0}, TPoint{0, h - kCorner}, TPoint{w - kCorner, h - kCorner}})
        for (int y = std::max(0, corner.Y); y < std::min(h, corner.Y + kCorner); ++y)
            for (int x = std::max(0, corner.X); x < std::min(w, corner.X + kCorner); ++x)
                if ((GetPixel32(image, x, y) & 0xFFFFFF) == 0xFF00FF) cut(x, y);
}

// The frame's key-coloured corner pixels are cut out of the window.
void TSkDialogWnd::UpdateRegion() {
    const TImageView32 image = SkinData()->CacheImage->View();
    const int w = image.Width, h = image.Height;
    // The region is rebuilt only when the size differs from the last one, so rebuilds at the same
    // size keep it.
    if (w == regionSize_.X && h == regionSize_.Y) return;
    regionSize_ = {w, h};
    // A window that answers SKM_REGIONQUERY with SKM_REGIONOPTOUT keeps its own shape, though the
    // size is still recorded.
    if (::SendMessageW(WindowHandle(), SKM_REGIONQUERY, SKM_REGIONOPTOUT, 0) == LRESULT(SKM_REGIONOPTOUT)) return;
    OwnedRegion region(::CreateRectRgn(0, 0, w, h));
    bool cut = false;
    ForEachCutCornerPixel(image, [&](int x, int y) {
        OwnedRegion pixel(::CreateRectRgn(x, y, x + 1, y + 1));
        ::CombineRgn(region.Get(), region.Get(), pixel.Get(), RGN_DIFF);
        cut = true;
    });
    // With no key pixels and no earlier region there is nothing to change.
    if (!cut && !regionSet_) return;
    // With cut pixels, SetWindowRgn takes the released region handle; without any, an earlier
    // region is removed.
    regionSet_ = cut;
    ::SetWindowRgn(WindowHandle(), cut ? region.Release() : nullptr, ::IsWindowVisible(WindowHandle()));
}

// Draws the cached image over the whole window except the client rectangle, which is clipped out
// so the client's own painting is left alone.
void TSkDialogWnd::PaintFrame() {
    HWND wnd = WindowHandle();
    if (!PrepareCache()) return;
    const TSkinCacheImage& cache = *SkinData()->CacheImage;
    WindowDC dc(wnd, WindowDC::WholeWindow{});
    const int border = BorderWidth(), top = TopOffset();
    RECT cr{};
    ::GetClientRect(wnd, &cr);
    ::ExcludeClipRect(dc.Get(), border, top, border + cr.right, top + cr.bottom);
    cache.Draw(dc.Get(), 0, 0, {0, 0, cache.Width(), cache.Height()});
    // The border window shows the frame too: it gets the new image.
    if (borderForm_ || BorderFormWanted()) UpdateBorderForm(!borderForm_ || !borderForm_->ShowsCurrentImage());
}

// The show animation runs only when the effect is active, its time is positive and the manager
// allows animation.
void TSkDialogWnd::StartShowAnimation() {
    TSkinManager* manager = SkinManager();
    const TSkFormAnimation& show = manager->AnimEffects.DialogShow;
    if (!show.Active || show.Time <= 0 || !manager->Effects.AllowAnimation()) return;
    AnimateDialogShow(*this, show.Time, 255, int(show.Mode));
}

void TSkDialogWnd::WMShowWindow(TMessage& m) {
    HWND wnd = WindowHandle();
    // The dialog's children exist once it shows (after WM_INITDIALOG).
    if (m.WParam && Provider) Provider->AdaptChildrenOnce();
    // Under composition the system's own show or hide of the unskinned window
    // stays unseen: the window is layered (and shows nothing) meanwhile.
    const bool composition = SkinCompositionNow();
    const bool wasLayered = (::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
    if (composition && !wasLayered)
        ::SetWindowLongPtrW(wnd, GWL_EXSTYLE, ::GetWindowLongPtrW(wnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    ScrollWndProc(m);
    // The default handling may destroy the window; nothing after this point touches it then.
    if (Destroyed() || !::IsWindow(wnd)) return;
    if (composition) {
        if (!wasLayered)
            ::SetWindowLongPtrW(wnd, GWL_EXSTYLE, ::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & ~LONG_PTR(WS_EX_LAYERED));
        // Under composition, DWM transitions are forced off after each show or hide, so the
        // system's own effect does not play alongside the skin's.
        const BOOL off = TRUE;
        SetDwmWindowAttribute(wnd, kDwmTransitionsOff, &off, sizeof off);
    }
    if (m.WParam) StartShowAnimation();
}

// Grabs the dialog's look for the hide animation on IDCANCEL or IDYES only, and only when that
// effect is active and allowed. WMWindowPosChanged plays it once the window hides.
void TSkDialogWnd::GrabHideImage(WPARAM command) {
    TSkinManager* manager = SkinManager();
    const TSkFormAnimation& hide = manager->AnimEffects.DialogHide;
    if (command != IDCANCEL && command != IDYES) return;
    if (!hide.Active || hide.Time <= 0 || !manager->Effects.AllowAnimation()) return;
    HideImage = GrabDialogImage(*this);
}

// True for WM_SHOWWINDOW with a nonzero WParam, or for WM_WINDOWPOSCHANGING with SWP_SHOWWINDOW
// while the window is still hidden.
bool TSkDialogWnd::ShowsNow(const TMessage& m) {
    if (m.Msg == WM_SHOWWINDOW) return m.WParam != 0;
    if (m.Msg != WM_WINDOWPOSCHANGING) return false;
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(m.LParam);
    return pos && (pos->flags & SWP_SHOWWINDOW) && !::IsWindowVisible(WindowHandle());
}

// Skinned and unskinned states share one procedure, because DialogProc checks by itself whether
// the skin is active.
void TSkDialogWnd::SkinnedWndProc(TMessage& m) { DialogProc(m); }

void TSkDialogWnd::UnskinnedWndProc(TMessage& m) { DialogProc(m); }

// The dialog's message map: each row hands its message to the handler of
// the state it changes (the frame and client here, the caption's mouse in
// SkDialogMessages.cpp, the skin's commands in SkDialogCommands.cpp); what
// no row takes goes to the scroll adapter's procedure.
void TSkDialogWnd::DialogProc(TMessage& m) {
    // A finished animation goes now, outside its own timer.
    if (m.Msg == FormAnimationDoneMessage()) {
        // The animation is released only once it has stopped running.
        if (Animation && !AnimationRunning()) Animation.reset();
        return;
    }
    if (m.Msg == WM_SETTINGCHANGE) smallIcon_ = {-1, -1};  // the metrics may have changed
    // About to show: what the skin became meanwhile reaches the dialog first.
    if (ShowsNow(m)) SendMissedSkinCommands(WindowHandle());
    // A message taken by the caption-mouse handler goes no further.
    if (HeldCaptionMouse(m)) return;
    // The dialog section may be missing from the skin (the form's then serves).
    if (!SkinManager() || !SkinManager()->SkinActive() || Destroyed()) {
        ScrollWndProc(m);
        return;
    }
    if (AnswerWindowMessage(m)) return;
    // Runs for every message that gets this far; the switch below still dispatches the message
    // afterwards.
    TakeBorderHit(m);
    switch (m.Msg) {
        case WM_NCPAINT: WMNCPaint(m); return;
        case WM_NCACTIVATE:
        case WM_SETTEXT:
        case WM_ENABLE: WMTitleChange(m); return;
        case WM_SHOWWINDOW: WMShowWindow(m); return;
        // After the grab, the command still reaches the default procedure through the break.
        case WM_COMMAND: GrabHideImage(LOWORD(m.WParam)); break;
        case WM_WINDOWPOSCHANGED: WMWindowPosChanged(m); return;
        case WM_DESTROY: FreeBorderForm(); break;
        case WM_NCCALCSIZE: WMNCCalcSize(m); return;
        case WM_NCCREATE: titleDelta_ = 0; break;  // the maker gives the window its size now
        case WM_CREATE: WMCreate(m); return;
        case WM_SIZE: WMSize(m); return;
        case WM_PAINT: WMPaint(m); return;
        case WM_ERASEBKGND: WMEraseBkgnd(m); return;
        case WM_CTLCOLORDLG: WMCtlColorDlg(m); return;
        case WM_NCHITTEST: WMNCHitTest(m); return;
        case WM_NCLBUTTONDOWN: WMNCLButtonDown(m); return;
        case WM_NCLBUTTONUP: WMNCLButtonUp(m); return;
        case WM_NCRBUTTONDOWN: WMNCRButtonDown(m); return;
        case WM_NCRBUTTONUP: WMNCRButtonUp(m); return;
        case WM_NCMOUSELEAVE:
        case WM_MOUSELEAVE: WMMouseLeave(m); return;
        case SKM_SKINCMD: HandleSkinCommand(m); return;
        default: break;
    }
    ScrollWndProc(m);
}

// ---- Frame and client ----

void TSkDialogWnd::WMNCPaint(TMessage& m) {
    if (::IsWindowVisible(WindowHandle())) PaintFrame();
    m.Result = 0;
}

// Handles activation, text and enable changes. While the window is hidden, only WM_NCACTIVATE
// updates isActive_ and invalidates the cache before the default procedure runs.
void TSkDialogWnd::WMTitleChange(TMessage& m) {
    if (!::IsWindowVisible(WindowHandle())) {
        // Nothing is painted while hidden, but the title shows the
        // activation it got meanwhile once it shows again.
        if (m.Msg == WM_NCACTIVATE) {
            isActive_ = m.WParam != 0;
            cacheValid_ = false;
        }
        ScrollWndProc(m);
        return;
    }
    // When visible, the old procedure runs first, then the frame is rebuilt and painted over
    // whatever it drew.
    CallOldProcSilently(m);
    if (m.Msg == WM_NCACTIVATE) isActive_ = m.WParam != 0;
    cacheValid_ = false;
    PaintFrame();
    // Returning TRUE lets the activation change go ahead.
    if (m.Msg == WM_NCACTIVATE) m.Result = 1;
}

void TSkDialogWnd::WMWindowPosChanged(TMessage& m) {
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(m.LParam);
    ScrollWndProc(m);
    if (Destroyed()) return;
    // A window that hides with a grabbed image plays the hide animation.
    if (pos && (pos->flags & SWP_HIDEWINDOW) && HideImage) AnimateDialogHide(*this);
    // The border follows: shown, moved, sized and hidden with the dialog.
    if (borderForm_ || BorderFormWanted()) UpdateBorderForm(false);
}

void TSkDialogWnd::WMNCCalcSize(TMessage& m) {
    ScrollWndProc(m);
    // The title band is the skin's height: the client starts below it.
    RECT* rect = m.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(m.LParam)->rgrc[0] : reinterpret_cast<RECT*>(m.LParam);
    // The client's top moves down by the skin's title height less the system's. For example, 30
    // and 23 move it 7 pixels, clamped at the bottom. This is skipped when iconic or while
    // restoring.
    if (rect && !::IsIconic(WindowHandle()) && !restoring_)
        rect->top = std::min(rect->bottom, rect->top + CaptionHeight(true) - CaptionHeight(false));
}

void TSkDialogWnd::WMCreate(TMessage& m) {
    CallOldProc(m);
    // A result of -1 means creation failed, so the client height is left alone.
    if (m.Result != -1 && !Destroyed()) KeepClientHeight();
}

void TSkDialogWnd::WMSize(TMessage& m) {
    // Any size change makes the cached image stale before the old procedure runs.
    cacheValid_ = false;
    CallOldProc(m);
    if (::IsWindowVisible(WindowHandle())) PaintFrame();
}

void TSkDialogWnd::WMPaint(TMessage& m) {
    if (!SkipClientPaint) {
        ScrollWndProc(m);
        return;
    }
    // When SkipClientPaint is set, the paint scope only validates the client without drawing.
    PaintDC paint(WindowHandle());
    m.Result = 0;
}

void TSkDialogWnd::WMEraseBkgnd(TMessage& m) {
    HDC dc = reinterpret_cast<HDC>(m.WParam);
    if (!dc || !PrepareCache()) {
        ScrollWndProc(m);
        return;
    }
    RECT cr{};
    ::GetClientRect(WindowHandle(), &cr);
    const int border = BorderWidth(), top = TopOffset();
    // Copies the client's part of the window image, so the client continues the frame's picture.
    SkinData()->CacheImage->Draw(dc, 0, 0, {border, top, border + cr.right, top + cr.bottom});
    m.Result = 1;
}

void TSkDialogWnd::WMCtlColorDlg(TMessage& m) {
    const TColor color = SkinManager()->FormColor();
    // The brush is kept until the form colour changes. brushesMade_ counts how many times it was
    // created.
    if (!brush_ || color != brushColor_) {
        brush_.Reset(::CreateSolidBrush(ColorToRGB(color)));
        brushColor_ = color;
        ++brushesMade_;
    }
    // The adapter keeps the brush, and the system paints the dialog's background with it.
    m.Result = reinterpret_cast<LRESULT>(brush_.Get());
}

}  // namespace ad::skin::forms
