// The extended-border window of a skinned form: placement, image, region,
// hit test and the mouse on the frame.
#include "skin/forms/SkBorderForm.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "framework/Forms.h"
#include "framework/WineHost.h"
#include "skin/engine/image/SkinBitmaps.h"
#include "skin/engine/paint/SkinDataRules.h"
#include "skin/engine/paint/SkinSectionPaint.h"
#include "skin/engine/paint/SkinSmallPaint.h"
#include "skin/engine/win/SkinDwm.h"
#include "skin/engine/win/SkinGdiPaint.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/engine/win/SkinUtilsWin.h"
#include "skin/engine/win/SkinWindowAnimation.h"
#include "skin/forms/SkGlowForm.h"

#include <windowsx.h>  // after the engine headers: it defines SetWindowRedraw as a macro

namespace ad::skin::forms {

namespace {

// Count of border windows whose handle exists and has not yet been freed. CreateBorderWindow adds
// one only after a handle is obtained, and FreeBorderWindow takes one off only while a handle is
// still present, so a failed creation never changes it. LiveWindows reads it.
int gLiveWindows = 0;

// No move, no size, no activation, no owner z-order, no redraw (0x61B).
constexpr UINT kRestackFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOREDRAW;
// SWP_NOSENDCHANGING keeps WM_WINDOWPOSCHANGING from being sent, so placements made with these
// flags never pass through SnapDragged in HandleMessage.
constexpr UINT kPlaceFlags = SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING;  // 0x610

// A maximised form's caption press turns into a drag past these distances.
constexpr int kDragStartX = 5, kDragStartY = 6;

// Compares only the first three bytes of a 32-bit pixel against the key pattern; the fourth byte,
// the alpha, is ignored, so a key pixel matches whatever alpha it carries.
bool IsKey(const uint8_t* p) { return p[0] == 0xFF && p[1] == 0x00 && p[2] == 0xFF; }

// Where target coordinate t of a length n falls in a nine-grid source of
// length s with margins a and b: the margins are kept, the middle stretched.
int NineGridSource(int t, int n, int s, int a, int b) {
    // Example: target length n=100, source s=20, margins a=b=5. t=3 maps to 3; t=97 is in the far
    // margin and maps to 20-(100-97)=17; t=50 maps to 5+(45*10)/90=10.
    if (t < a) return std::min(t, s - 1);
    if (t >= n - b) return std::clamp(s - (n - t), 0, s - 1);
    const int middle = s - a - b;
    // The margins cover the whole source, so every middle target repeats the last pixel of the
    // near margin.
    if (middle <= 0) return std::clamp(a - 1, 0, s - 1);
    // At least 1, so a target no wider than its margins cannot divide by zero. The product is
    // widened to 64 bits before dividing so large images cannot overflow it.
    const int span = std::max(1, n - a - b);
    return std::clamp(a + int(int64_t(t - a) * middle / span), 0, s - 1);
}

// The rectangles of a region, clipped to a width x height image; nullopt
// when the region cannot be read.
std::optional<std::vector<TRect>> RegionRects(HRGN region, int width, int height) {
    // The first call, with no buffer, only asks for the size in bytes; a null region or a zero
    // size counts as unreadable.
    const DWORD bytes = region ? ::GetRegionData(region, 0, nullptr) : 0;
    if (bytes == 0) return std::nullopt;
    std::vector<uint8_t> buffer(bytes);
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    // The second call must fill exactly the size reported by the first; any other count is treated
    // as unreadable.
    if (::GetRegionData(region, bytes, data) != bytes) return std::nullopt;
    const auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
    std::vector<TRect> clipped;
    // Each rectangle is clamped to the image. One that lies wholly outside becomes empty and is
    // dropped, e.g. {-20,0,-5,10} clamps to {0,0,0,10}.
    for (DWORD i = 0; i < data->rdh.nCount; ++i) {
        const TRect r{std::clamp(int(rects[i].left), 0, width), std::clamp(int(rects[i].top), 0, height),
                      std::clamp(int(rects[i].right), 0, width), std::clamp(int(rects[i].bottom), 0, height)};
        if (!IsEmpty(r)) clipped.push_back(r);
    }
    // May be an empty vector when the region lies wholly outside the image, which callers treat
    // differently from nullopt.
    return clipped;
}

// The one pixel every pixel of the rectangles is (0 for none); nullopt when
// they differ. A rectangle's first row is looked at pixel by pixel, its
// other rows against that one.
std::optional<uint32_t> UniformPixel(const TImageView32& v, const std::vector<TRect>& rects) {
    // The top-left pixel of the first rectangle is the reference that every pixel of every
    // rectangle must equal.
    uint32_t first = 0;
    if (!rects.empty()) first = GetPixel32(v, rects.front().Left, rects.front().Top);
    for (const TRect& r : rects) {
        const uint8_t* top = v.Pixel(r.Left, r.Top);
        // Row width in bytes, at 4 bytes per pixel.
        const size_t bytes = size_t(r.Width()) * 4;
        for (size_t x = 0; x < bytes; x += 4)
            if (std::memcmp(top + x, &first, 4) != 0) return std::nullopt;
        // The top row has already matched the reference, so each later row needs only one
        // comparison against it.
        for (int y = r.Top + 1; y < r.Bottom; ++y)
            if (std::memcmp(v.Pixel(r.Left, y), top, bytes) != 0) return std::nullopt;
    }
    return first;
}

}  // namespace

int TSkBorderForm::LiveWindows() { return gLiveWindows; }

// When AlphaShowsSeam is set, its answer replaces the Wine check.
bool TSkBorderForm::LayeredAlphaShows() {
    if (AlphaShowsSeam) return AlphaShowsSeam();
    // Wine's X11 driver shows layered windows without blending them.
    return !RunsUnderWine();
}

// True unless WineHandsWindowsToWindowManager reports that the border window is handed to the
// window manager.
bool TSkBorderForm::StaysWithItsForm() { return !WineHandsWindowsToWindowManager(); }

// Zero margins when there is no skin or when alpha blending does not show; otherwise the skin's
// extended-border insets.
TMargins TSkBorderForm::ShadowMarginsOf(const TSkinTables* skin) {
    if (!skin || !LayeredAlphaShows()) return {};
    return skin->ExtBorderInsets;
}

// Creation can fail quietly and leave window_ null; UpdateBorderWindow tries again the next time
// it runs.
TSkBorderForm::TSkBorderForm(TSkBorderOwner& owner) : owner_(owner) { CreateBorderWindow(); }

// Button animations are stopped before the window goes, so none of them is left drawing onto a
// freed window.
TSkBorderForm::~TSkBorderForm() {
    owner_.StopButtonAnimations();
    FreeBorderWindow();
}

const TSkinTables* TSkBorderForm::Skin() const { return owner_.Skin(); }

// Null when there is no window object or its handle has not been allocated; most methods return
// early on null.
HWND TSkBorderForm::Handle() const { return window_ && window_->HandleAllocated() ? window_->Handle() : nullptr; }

HWND TSkBorderForm::OwnerWnd() const { return owner_.Wnd(); }

// Does nothing when a window already exists, while the owner is showing (kFsShowing), or when the
// owner has no handle.
void TSkBorderForm::CreateBorderWindow() {
    if (window_ || (owner_.FormState() & kFsShowing)) return;
    HWND ownerWnd = OwnerWnd();
    if (!ownerWnd) return;
    RegionApplied = false;
    window_ = std::make_unique<TSkGlowForm>(nullptr);
    HWND wnd = window_->Handle();
    // Without a handle the window object is dropped, so gLiveWindows is never raised for it.
    if (!wnd) {
        window_.reset();
        return;
    }
    ++gLiveWindows;
    ::SetWindowLongPtrW(wnd, GWL_EXSTYLE, WS_EX_LAYERED);
    // Setting GWLP_HWNDPARENT makes the form the border window's owner. The value returned is the
    // previous owner, which FreeBorderWindow puts back.
    previousParent_ = ::SetWindowLongPtrW(wnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(ownerWnd));
    // The lambda captures this, so the subclass must not outlive this object; FreeBorderWindow
    // resets it first.
    subclass_ = std::make_unique<TWindowSubclass>(wnd, [this](TMessage& m) { return HandleMessage(m); });
    // A point the mouse is not expected to give, so the next PunchHole always reshapes.
    holePoint_ = {-9999, -9999};
    // -1 marks that no image has been handed over yet, so ShowsCurrentImage stays false until
    // ShowImage succeeds.
    handedAlpha_ = -1;
}

// The order matters: the subclass goes first, so no message reaches HandleMessage during teardown.
// The owner is restored and the count lowered only while a handle exists. The flags are then reset
// so the next creation starts over, and a cleared RegionApplied makes the next update take the
// first-shape path.
void TSkBorderForm::FreeBorderWindow() {
    if (!window_) return;
    subclass_.reset();
    if (HWND wnd = Handle()) {
        ::SetWindowLongPtrW(wnd, GWLP_HWNDPARENT, previousParent_);
        --gLiveWindows;
    }
    window_.reset();
    Hidden = true;
    RegionApplied = false;
    armed_ = false;
}

// Offset of the owner's window inside the border window, as given by the frame layout; SnapDragged
// uses it to convert between the two positions.
int TSkBorderForm::TopOffset() { return owner_.FrameLayout().TopOffset(); }

int TSkBorderForm::LeftOffset() { return owner_.FrameLayout().LeftOffset(); }

// Where the border window goes in the z-order. A stay-on-top TForm gets HWND_TOP, and an owner
// with WS_EX_TOPMOST gets HWND_TOPMOST; otherwise it is the owner itself, meaning directly above
// the owner. UpdateBorderWindow and ShowsCurrentImage compare the result with the owner to pick
// their path.
HWND TSkBorderForm::ZOrderAfter() {
    HWND ownerWnd = OwnerWnd();
    if (TForm* form = owner_.OwnerForm(); form && form->FormStyle() == TFormStyle::fsStayOnTop) return HWND_TOP;
    if (ownerWnd && (::GetWindowLongPtrW(ownerWnd, GWL_EXSTYLE) & WS_EX_TOPMOST)) return HWND_TOPMOST;
    return ownerWnd;
}

// Puts the owner directly below the border window. This only happens when the skin has an active
// extended-border bitmap.
void TSkBorderForm::BringOwnerUp() {
    HWND wnd = Handle(), ownerWnd = OwnerWnd();
    const TSkinTables* skin = Skin();
    if (!wnd || !ownerWnd || !skin || !skin->ExtBorderActive) return;
    // Directly below the border window (restacking costs even when nothing moves).
    if (::GetWindow(wnd, GW_HWNDNEXT) == ownerWnd) return;
    ::SetWindowPos(ownerWnd, wnd, 0, 0, 0, 0, kRestackFlags);
}

// Moves the border window into the slot just above the owner by placing it after whatever window
// is now above the owner. A hidden window is left alone unless show asks for it to be shown.
void TSkBorderForm::KeepAboveOwner(bool show) {
    HWND wnd = Handle(), ownerWnd = OwnerWnd();
    if (!wnd || !ownerWnd || (!show && !::IsWindowVisible(wnd))) return;
    const UINT flags = kPlaceFlags | SWP_NOMOVE | SWP_NOSIZE | (show ? SWP_SHOWWINDOW : 0);
    // Null when the owner is at the top of the z-order, in which case the border goes to HWND_TOP.
    HWND above = ::GetWindow(ownerWnd, GW_HWNDPREV);
    if (above != wnd) ::SetWindowPos(wnd, above ? above : HWND_TOP, 0, 0, 0, 0, flags);
    else if (show) ::SetWindowPos(wnd, nullptr, 0, 0, 0, 0, flags | SWP_NOZORDER);
}

// Hands the owner's border image to UpdateLayeredWindow at the window's current screen position,
// with alpha as the constant alpha on top of the per-pixel alpha.
void TSkBorderForm::ShowImage(uint8_t alpha) {
    HWND wnd = Handle();
    TSkinCacheImage* ownerImage = owner_.BorderImage();
    if (!wnd || !ownerImage || ownerImage->Empty()) return;
    // The function is looked up at run time; when it is missing, nothing is shown.
    auto update = SkinBoundFunctions().UpdateLayeredWindow;
    if (!update) return;
    TSkinCacheImage& formImage = *ownerImage;
    const TImageView32 view = formImage.View();
    // The region is made for the window's present size, which is the image's.
    const OwnedRegion region = UpdateRegion();
    // What the region leaves out is mostly the client. Where that is one
    // colour (a form of a plain section) the form's own image is handed
    // over, cleared there meanwhile and filled again afterwards: a copy of
    // the whole image would cost as much memory again, and under Wine the
    // first touch of each new page of it costs more than all the copying.
    std::vector<TRect> outside;
    // Set only when every pixel the region leaves out has one colour; this picks the path that
    // hands over the form's own image.
    std::optional<uint32_t> fill;
    if (region.Get()) {
        // The whole image minus the window's region: the parts the window does not show.
        OwnedRegion left(::CreateRectRgn(0, 0, view.Width, view.Height));
        // If combining fails, there is no uniform fill and the copy made by ImageInRegion is used
        // instead.
        if (::CombineRgn(left.Get(), left.Get(), region.Get(), RGN_DIFF) != ERROR)
            if (std::optional<std::vector<TRect>> rects = RegionRects(left.Get(), view.Width, view.Height)) {
                outside = std::move(*rects);
                fill = UniformPixel(view, outside);
            }
    }
    OwnedMemoryDC dc(::CreateCompatibleDC(nullptr));
    std::optional<SelectObjectScope> select;
    const TSkinCacheImage* image = nullptr;
    if (fill) {
        // Not while another DC holds the form's image.
        select.emplace(dc.Get(), formImage.Handle());
        if (::GetCurrentObject(dc.Get(), OBJ_BITMAP) == formImage.Handle()) {
            image = &formImage;
            // The separate copy is not used on this path, so handed_ is cleared.
            handed_.Clear();
            for (const TRect& r : outside) FillRectPixel32(view, r, 0);
        } else {
            // The select did not take, so the path falls back to the copy made by ImageInRegion.
            select.reset();
            fill.reset();
        }
    }
    if (!image) {
        // A copy holding only the region's pixels; if the copy cannot be sized, nothing is shown.
        image = ImageInRegion(formImage, region.Get());
        if (!image) return;
        select.emplace(dc.Get(), image->Handle());
    }
    RECT r{};
    ::GetWindowRect(wnd, &r);
    POINT position{r.left, r.top}, source{0, 0};
    SIZE size{image->Width(), image->Height()};
    // AC_SRC_ALPHA blends with each pixel's alpha, and alpha scales the whole image on top of it.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
    // Reset before the call, so a failed hand-over leaves -1 and ShowsCurrentImage reports the
    // image as not shown.
    handedAlpha_ = -1;
    const BOOL handed = update(wnd, nullptr, &position, &size, dc.Get(), &source, 0, &blend, ULW_ALPHA);
    // The bitmap is deselected before the form's image gets its fill back, so it is free again for
    // the form's own painting.
    select.reset();
    if (fill)
        for (const TRect& r : outside) FillRectPixel32(view, r, *fill);
    // After a failure the counters and the recorded version and alpha stay as they were.
    if (!handed) return;
    ++imageUpdates_;
    // The version and alpha of what the window now shows; ShowsCurrentImage compares both.
    handedVersion_ = owner_.ImageVersion();
    handedAlpha_ = alpha;
}

// A form with AlphaBlend on overrides the alpha that is passed in with its own AlphaBlendValue.
uint8_t TSkBorderForm::ShownAlpha(uint8_t alpha) const {
    const TForm* form = owner_.OwnerForm();
    return form && form->AlphaBlend() ? form->AlphaBlendValue() : alpha;
}

// The owner's screen rectangle and the image size go to the frame layout, which decides where the
// border window sits.
RECT TSkBorderForm::Placement(const TSkinCacheImage& image) {
    RECT window{};
    ::GetWindowRect(OwnerWnd(), &window);
    return owner_.FrameLayout().Placement(window, image.Width(), image.Height());
}

// True only when none of the conditions that make UpdateBorderWindow redo its work holds. Window,
// owner, skin data, state flags, visibility, the image and its version, alpha, placement and
// z-order are checked in turn, and the first mismatch returns false.
bool TSkBorderForm::ShowsCurrentImage() {
    HWND wnd = Handle(), ownerWnd = OwnerWnd();
    const TSkinCommonData* data = owner_.BorderSkinData();
    const TSkinCacheImage* image = owner_.BorderImage();
    if (!wnd || !ownerWnd || !data || Hidden || Suspended || Animating || !RegionApplied) return false;
    // Animations, moves and skin changes put images of their own on the window.
    if ((owner_.FormState() & ~(kFsBorderPlacing | kFsInNcActivate)) != 0 || owner_.ShowAnimationRunning()) return false;
    if (!::IsWindowVisible(wnd) || !::IsWindowVisible(ownerWnd) || ::IsIconic(ownerWnd)) return false;
    if (data->BgChanged || !image || image->Empty() || owner_.CacheSizeChanged()) return false;
    // The alpha a full update would hand over. With form alpha 200, for example, handedAlpha_ must
    // be 200.
    if (handedAlpha_ != ShownAlpha(255) || handedVersion_ != owner_.ImageVersion()) return false;
    const RECT wanted = Placement(*image);
    RECT now{};
    ::GetWindowRect(wnd, &now);
    if (!::EqualRect(&now, &wanted)) return false;
    // Directly above the form, where UpdateBorderWindow stacks it (a form
    // that stays on top has its border restacked at every update).
    return ZOrderAfter() == ownerWnd && ::GetWindow(wnd, GW_HWNDNEXT) == ownerWnd;
}

// Returns handed_ holding the image's pixels inside the region and zero everywhere else, or the
// whole image when the region cannot be read.
const TSkinCacheImage* TSkBorderForm::ImageInRegion(const TSkinCacheImage& image, HRGN region) {
    // A new bitmap (the first image, a new size) comes cleared.
    const bool cleared = handed_.Width() != image.Width() || handed_.Height() != image.Height();
    if (!handed_.SetSize(image.Width(), image.Height())) return nullptr;
    const TImageView32 from = image.View(), to = handed_.View();
    // A reused bitmap still holds the last image, so it is zeroed row by row.
    if (!cleared)
        for (int y = 0; y < to.Height; ++y) std::memset(to.Pixel(0, y), 0, size_t(to.Width) * 4);
    const std::optional<std::vector<TRect>> rects = RegionRects(region, to.Width, to.Height);
    // A null or unreadable region copies the whole image.
    if (!rects) {
        handed_.Assign(image);
        return &handed_;
    }
    // Copies only the region's rectangles, one row at a time.
    for (const TRect& r : *rects)
        for (int y = r.Top; y < r.Bottom; ++y)
            std::memcpy(to.Pixel(r.Left, y), from.Pixel(r.Left, y), size_t(r.Width()) * 4);
    return &handed_;
}

// The main update: it rebuilds the image when it is outdated, places and sizes the window, shapes
// it, stacks it and hands the image over. A plain move only follows the owner without handing over
// an image.
void TSkBorderForm::UpdateBorderWindow(bool repaint, uint8_t alpha) {
    // No work while the application terminates, while the update is suspended or while an
    // animation draws on the window.
    if ((Application && Application->Terminated()) || Suspended || Animating) return;
    HWND ownerWnd = OwnerWnd();
    TSkinCommonData* data = owner_.BorderSkinData();
    if (!ownerWnd || !data || data->PrintDC || SkinAnimationRunning()) return;
    if (owner_.FormState() & kFsShowing) return;
    if (data->PaintLockCount > 0 || data->Updating || !owner_.PaintsBorder()) return;
    // The owner is hidden and no state other than kFsInNcActivate is in progress. The window is
    // freed, and BgChanged makes the next update rebuild the image.
    if (!::IsWindowVisible(ownerWnd) && (owner_.FormState() & ~kFsInNcActivate) == 0) {
        FreeBorderWindow();
        data->BgChanged = true;
        return;
    }
    if (!window_) CreateBorderWindow();
    HWND wnd = Handle();
    if (!wnd) return;
    // Stays true on every early return below and is cleared only once the window shows the current
    // image.
    Hidden = true;
    const HWND target = ZOrderAfter();

    // The image: made again when outdated.
    TSkinCacheImage* image = owner_.BorderImage();
    // Outdated or missing: BgChanged is set, so that a failed PrepareCache leaves the image marked
    // for rebuilding.
    if (data->BgChanged || !image || image->Empty() || owner_.CacheSizeChanged()) {
        data->BgChanged = true;
        if (!owner_.PrepareCache()) return;
        repaint = true;
        image = owner_.BorderImage();
    }
    if (!image || image->Empty()) return;

    const RECT place = Placement(*image);
    const int left = place.left, top = place.top;
    const int width = image->Width(), height = image->Height();
    RECT now{};
    ::GetWindowRect(wnd, &now);
    // The window's size compared with the image's; a resize needs both a new image and a new
    // region.
    const bool resized = now.right - now.left != width || now.bottom - now.top != height;
    const bool visible = ::IsWindowVisible(wnd) != FALSE;

    // Nothing to repaint, no change of size and already visible: a plain move.
    if (!repaint && !resized && visible) {
        // A move: the window only follows, no image is handed over.
        ::SetWindowPos(wnd, nullptr, left, top, 0, 0, kPlaceFlags | SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
        // For a stay-on-top form, the owner is restacked under the border instead of the border
        // above the owner.
        if (target == ownerWnd) KeepAboveOwner();
        else BringOwnerUp();
        Hidden = false;  // shown, and showing the image it has
        Suspended = false;
        return;
    }
    // Placing and restacking cost a round trip each even when nothing moves
    // (a new image of a form that stayed where it was: a colour change).
    if (resized || now.left != left || now.top != top)
        ::SetWindowPos(wnd, nullptr, left, top, width, height, kPlaceFlags | SWP_NOZORDER | SWP_NOREDRAW);
    // Without layered windows the window is only placed; no image or region is handed over.
    if (LayeredWindowsAvailable()) {
        // The window takes its first shape before it shows: shaped once shown,
        // the display exposes what the new shape adds piece by piece, and each
        // piece is drawn from the image again before the form's first paint.
        const bool firstShape = !RegionApplied && alpha == 255 && !(owner_.FormState() & kFsBorderPlacing);
        if (firstShape && !visible) ApplyRegion();
        auto stack = [&](bool show) {
            if (target == ownerWnd) {
                KeepAboveOwner(show);
            } else {
                // A form that stays on top: the border goes on top, the form under it.
                ::SetWindowPos(wnd, target, 0, 0, 0, 0,
                               kPlaceFlags | SWP_NOMOVE | SWP_NOSIZE | (show ? SWP_SHOWWINDOW : 0));
                BringOwnerUp();
            }
        };
        // A hidden window is shown before it takes the image: a layered
        // window appears with its first image, and handed to a hidden one the
        // image is held aside and drawn again when the window shows.
        if (!visible) stack(true);
        // Blur is set before the image is handed over.
        UpdateBlur();
        ShowImage(ShownAlpha(alpha));
        // A window that was already visible is restacked after its new image, without being shown
        // again.
        if (visible) stack(false);
        Hidden = false;
        // After the first shape the owner's region is updated too, and RegionApplied sends later
        // updates to the resize path instead.
        if (firstShape) {
            if (visible) ApplyRegion();
            owner_.UpdateOwnerRegion();
            RegionApplied = true;
        } else if (resized) {
            // A new size needs a region made for that size.
            ApplyRegion();
        }
    }
    Suspended = false;
}

// The inner rectangle grown by one pixel on each side and clipped to the image, minus every pixel
// whose colour bits are all zero inside four FormOffset-square corners. This lets the blur skip
// the rounded-off corners.
OwnedRegion TSkBorderForm::BlurRegion() {
    HWND wnd = Handle();
    const TSkinCacheImage* ownerImage = owner_.BorderImage();
    const TSkinTables* skin = Skin();
    if (!wnd || !skin || !ownerImage || ownerImage->Empty()) return OwnedRegion();
    const TImageView32 image = ownerImage->View();
    TRect base = owner_.FrameLayout().Inner(image.Width, image.Height);
    base = {base.Left - 1, base.Top - 1, base.Right + 1, base.Bottom + 1};
    base = Intersect(base, {0, 0, image.Width, image.Height});
    OwnedRegion region(::CreateRectRgn(base.Left, base.Top, base.Right, base.Bottom));
    // A negative offset becomes 0, which leaves the corners empty, so nothing is cut.
    const int side = std::max(0, skin->GlobalInfo.FormOffset);
    const TRect corners[] = {{base.Left, base.Top, base.Left + side, base.Top + side},
                             {base.Right - side, base.Top, base.Right, base.Top + side},
                             {base.Left, base.Bottom - side, base.Left + side, base.Bottom},
                             {base.Right - side, base.Bottom - side, base.Right, base.Bottom}};
    for (const TRect& corner : corners) {
        const TRect c = Intersect(corner, base);
        for (int y = c.Top; y < c.Bottom; ++y)
            for (int x = c.Left; x < c.Right; ++x) {
                // The mask ignores alpha: any colour keeps the pixel in the blur.
                if ((GetPixel32(image, x, y) & 0xFFFFFF) != 0) continue;
                // One region per cut pixel, so the cost grows with the square of FormOffset.
                OwnedRegion pixel(::CreateRectRgn(x, y, x + 1, y + 1));
                ::CombineRgn(region.Get(), region.Get(), pixel.Get(), RGN_DIFF);
            }
    }
    return region;
}

// Blur is enabled only when the manager allows it and the skin asks for it; otherwise it is
// switched off. Release stops this code from deleting the region handle it passes on.
void TSkBorderForm::UpdateBlur() {
    HWND wnd = Handle();
    if (!wnd) return;
    TSkinManager* manager = owner_.Manager();
    const TSkinTables* skin = Skin();
    if (manager && skin && manager->Effects.AllowAeroBluring() && skin->GlobalInfo.AeroBlur) {
        OwnedRegion region = BlurRegion();
        EnableBlurBehind(wnd, true, region.Release());
    } else {
        EnableBlurBehind(wnd, false, nullptr);
    }
}

// The window's shape for its present size. width and height only matter during a size change,
// where they narrow the client cut.
OwnedRegion TSkBorderForm::UpdateRegion(int width, int height) {
    HWND wnd = Handle(), ownerWnd = OwnerWnd();
    if (!wnd || !ownerWnd) return OwnedRegion();
    RECT r{};
    ::GetWindowRect(wnd, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    const TSkFrameLayout layout = owner_.FrameLayout();
    const TMargins shadow = layout.Shadow;
    const uint32_t state = owner_.FormState();
    const bool zoomed = ::IsZoomed(ownerWnd) != FALSE;
    // A zoomed or snapshotted form has no client hole.
    if (zoomed || (state & kFsSnapshot)) {
        const int b = layout.SystemBorderWidth + layout.ExtraBorder;
        if (!zoomed) return OwnedRegion(::CreateRectRgn(0, 0, w, h));
        // Inset by border and shadow on the sides and bottom, and at the top by the shadow plus 4.
        // Example: border 8, left shadow 10 gives a left edge at 18.
        return OwnedRegion(::CreateRectRgn(b + shadow.Left, shadow.Top + 4, w - b - shadow.Right, h - b - shadow.Bottom));
    }
    OwnedRegion region(::CreateRectRgn(0, 0, w, h));
    // While moving, minimising or hiding the image, the whole window shows except a band above the
    // work area.
    if (state & (kFsBlendMoving | kFsMinimizing | kFsHideImage)) {
        const TRect work = GetWindowWorkArea(ownerWnd);
        // Remembered, so FollowDragged reshapes once the window no longer reaches above the work
        // area.
        cut_ = r.top < work.Top;
        if (cut_) {
            OwnedRegion band(::CreateRectRgn(0, 0, w, work.Top - r.top));
            ::CombineRgn(region.Get(), region.Get(), band.Get(), RGN_DIFF);
        }
        return region;
    }
    TForm* form = owner_.OwnerForm();
    RECT client{};
    ::GetClientRect(ownerWnd, &client);
    int cw = client.right, ch = client.bottom;
    // Only when a new size is given and the form is not showing.
    if (form && (width > 0 || height > 0) && !form->Showing()) {
        // During a size change the smaller of the old and the new client.
        RECT window{};
        ::GetWindowRect(ownerWnd, &window);
        // The new width minus the non-client width. Example: width 800, window 820, client 804
        // gives 800-16=784, and the minimum with 804 is 784.
        cw = std::min(cw, int(width - (window.right - window.left - client.right)));
        ch = std::min(ch, int(height - (window.bottom - window.top - client.bottom)));
    }
    // The client part that the form itself paints is cut out of the border window.
    const TRect c = layout.ClientCut(cw, ch);
    OwnedRegion cut(::CreateRectRgn(c.Left, c.Top, c.Right, c.Bottom));
    ::CombineRgn(region.Get(), region.Get(), cut.Get(), RGN_DIFF);
    return region;
}

// Skipped when the window already has this region. After SetWindowRgn succeeds, the system owns
// the region, so it is released rather than deleted.
void TSkBorderForm::ApplyRegion(int width, int height) {
    HWND wnd = Handle();
    if (!wnd) return;
    OwnedRegion region = UpdateRegion(width, height);
    if (region.Get() && !WindowHasRegion(wnd, region.Get()) && ::SetWindowRgn(wnd, region.Get(), FALSE))
        region.Release();
    // The new region carries no hole, so the next PunchHole must reshape.
    holePoint_ = {-9999, -9999};
}

// Cuts a one-pixel hole at the mouse point, always from a freshly made region, so at most one hole
// exists at a time.
void TSkBorderForm::PunchHole(TPoint point) {
    // The region changes only when the pixel under the mouse changes:
    // reshaping a window costs a server round trip.
    if (point.X == holePoint_.X && point.Y == holePoint_.Y) return;
    HWND wnd = Handle();
    if (!wnd) return;
    OwnedRegion region = UpdateRegion();
    if (!region.Get()) return;
    OwnedRegion hole(::CreateRectRgn(point.X, point.Y, point.X + 1, point.Y + 1));
    ::CombineRgn(region.Get(), region.Get(), hole.Get(), RGN_DIFF);
    // On success the system owns the region; on failure the point is not recorded, so the next
    // call tries again.
    if (::SetWindowRgn(wnd, region.Get(), FALSE)) {
        region.Release();
        holePoint_ = point;
        ++holeUpdates_;
    }
}

// ---- Painting ----

void TSkBorderForm::KeyFrameCorners(const TSkinTables* skin, const TSkinCommonData* data, const TImageView32& image,
                                    const TRect& inner, int state) {
    // Needs a valid section for the form's skin index.
    if (!skin || !data || !skin->IsValidSectionIndex(data->SkinIndex)) return;
    const int formSection = data->SkinIndex;
    const TSkinGeneralData& section = skin->Section(formSection);
    // If any corner mask exists, the section's corner drawing is used for all four corners.
    if (skin->IsValidMaskIndex(section.ImgTopLeft) || skin->IsValidMaskIndex(section.ImgTopRight) ||
        skin->IsValidMaskIndex(section.ImgBottomLeft) || skin->IsValidMaskIndex(section.ImgBottomRight)) {
        DrawSectionCorners(image, inner, formSection, ClampSectionState(*skin, formSection, state), *skin);
        return;
    }
    // Without corner masks, the corners of the frame's border mask, at most
    // kCornerLimit pixels square.
    constexpr int kCornerLimit = 8;
    if (!skin->IsValidMaskIndex(section.BorderIndex)) return;
    const TSkinMaskData& mask = skin->Mask(section.BorderIndex);
    TBitmap32* bitmap = skin->MaskImage(mask);
    const TPoint frame = MaskFrameSize(mask);
    if (!bitmap || frame.X <= 0 || frame.Y <= 0) return;
    // The left edge of the state's frame in the mask strip. The state is clamped to the image
    // count, and a count of 0 is treated as 1. Example: R.Left 10, frame width 30, state 2 of 3
    // gives 70.
    const int frameLeft = mask.R.Left + std::clamp(state, 0, std::max(1, int(mask.ImageCount)) - 1) * frame.X;
    const int left = std::min<int>(mask.WL, kCornerLimit), right = std::min<int>(mask.WR, kCornerLimit);
    const int top = std::min<int>(mask.WT, kCornerLimit), bottom = std::min<int>(mask.WB, kCornerLimit);
    const struct {
        int width, height;
        bool right, bottom;
    } corners[] = {{left, top, false, false}, {right, top, true, false}, {left, bottom, false, true},
                   {right, bottom, true, true}};
    for (const auto& c : corners) {
        if (c.width <= 0 || c.height <= 0) continue;
        // Right and bottom corners take the last columns or rows of the frame.
        const int sx = c.right ? frameLeft + frame.X - c.width : frameLeft;
        const int sy = c.bottom ? mask.R.Top + frame.Y - c.height : mask.R.Top;
        // The corner of the mask is copied, keyed on clFuchsia, onto the matching corner of the
        // inner rectangle.
        CopyKeyedRect(image, bitmap->View(), c.right ? inner.Right - c.width : inner.Left, skNoBackground, clFuchsia,
                      {sx, sy, sx + c.width - 1, sy + c.height - 1}, c.bottom ? inner.Bottom - c.height : inner.Top);
    }
}

// Gives the image its alpha for the layered window. Outside the inner rectangle goes the shadow
// from the extended-border bitmap, nine-gridded. Inside, pixels become opaque, except key pixels
// near the corners and the frame's mask runs. Soft borders are laid over the top.
void TSkBorderForm::PaintBorderImage(const TImageView32& image, int state) {
    const TSkinTables* skin = Skin();
    if (!skin || image.Empty()) return;
    const TRect inner = owner_.FrameLayout().Inner(image.Width, image.Height);
    // The frame's corners over the title band are the form's (soft borders
    // lay a frame of their own round the image).
    if (!(skin->GlobalInfo.BorderMode == 1 && LayeredAlphaShows())) KeyFrameCorners(skin, owner_.BorderSkinData(), image, inner, state);
    // A state above 0 picks the active bitmap; when that one is missing, the other is used.
    TBitmap32* source = state > 0 ? skin->ExtBorderActive.get() : skin->ExtBorderInactive.get();
    if (!source) source = skin->ExtBorderActive ? skin->ExtBorderActive.get() : skin->ExtBorderInactive.get();
    TImageView32 from = source ? source->View() : TImageView32{};
    // Nine-grid margins: the EXBORDER mask's borders, else half the built-in image.
    int ml = from.Width / 2, mr = from.Width - from.Width / 2, mt = from.Height / 2, mb = from.Height - from.Height / 2;
    if (skin->IsValidMaskIndex(skin->CommonMasks.ExBorder)) {
        const TSkinMaskData& mask = skin->Mask(skin->CommonMasks.ExBorder);
        ml = mask.WL;
        mr = mask.WR;
        mt = mask.WT;
        mb = mask.WB;
    }
    // Copies the nine-grid source pixel for an image point, or transparent black when there is no
    // source.
    auto shadowPixel = [&](int x, int y, uint8_t* to) {
        if (from.Empty()) {
            std::memset(to, 0, 4);
            return;
        }
        const uint8_t* p = from.Pixel(NineGridSource(x, image.Width, from.Width, ml, mr),
                                      NineGridSource(y, image.Height, from.Height, mt, mb));
        std::memcpy(to, p, 4);
    };
    // The corners of the frame that its masks cut (key colour) show the
    // shadow, or nothing where the display does not blend it: the colour
    // adjustments of the image may have moved their key colour.
    const bool blends = LayeredAlphaShows();
    auto cutCorner = [&](int x, int y, uint8_t* p) {
        if (blends) shadowPixel(x, y, p);
        else std::memset(p, 0, 4);
    };
    // Band width, in pixels, near each end of the inner rectangle where key pixels are cut.
    constexpr int kCorner = 24;
    for (int y = 0; y < image.Height; ++y) {
        const bool rowInside = y >= inner.Top && y < inner.Bottom;
        // Rows outside the inner rectangle are all shadow: innerLeft and innerRight both become
        // the image width.
        const bool cornerRow = rowInside && (y < inner.Top + kCorner || y >= inner.Bottom - kCorner);
        // The shadow outside the inner rectangle; inside it the form's pixels
        // become opaque, but for key-coloured ones near the corners.
        const int innerLeft = rowInside ? std::clamp(int(inner.Left), 0, image.Width) : image.Width;
        const int innerRight = rowInside ? std::clamp(int(inner.Right), innerLeft, image.Width) : image.Width;
        for (int x = 0; x < innerLeft; ++x) shadowPixel(x, y, image.Pixel(x, y));
        if (!cornerRow) {
            // Only alpha is set; the colour bytes stay the form's.
            for (uint8_t *p = image.Pixel(innerLeft, y), *end = p + 4 * (innerRight - innerLeft); p < end; p += 4)
                p[3] = 255;
        } else {
            for (int x = innerLeft; x < innerRight; ++x) {
                uint8_t* p = image.Pixel(x, y);
                // Key pixels within 24 of the left or right edge, in a row within 24 of the top or
                // bottom, are cut.
                if ((x < inner.Left + kCorner || x >= inner.Right - kCorner) && IsKey(p)) cutCorner(x, y, p);
                else p[3] = 255;
            }
        }
        for (int x = innerRight; x < image.Width; ++x) shadowPixel(x, y, image.Pixel(x, y));
    }
    // Runs are relative to the inner rectangle and are clipped to its size before they are cut.
    for (const TRect& run : owner_.FrameMaskRuns(inner.Width(), inner.Height()))
        for (int y = std::max(run.Top, 0); y < std::min(run.Bottom, inner.Height()); ++y)
            for (int x = std::max(run.Left, 0); x < std::min(run.Right, inner.Width()); ++x)
                cutCorner(inner.Left + x, inner.Top + y, image.Pixel(inner.Left + x, inner.Top + y));
    // Soft borders: the skin's frame itself, stretched round the whole image
    // (each strip at most half the height), over the form's own edges.
    if (skin->GlobalInfo.BorderMode == 1 && !from.Empty() && skin->IsValidMaskIndex(skin->CommonMasks.ExBorder) &&
        LayeredAlphaShows()) {
        // Each edge strip is capped at half the image height, so top and bottom never overlap.
        const int half = image.Height / 2;
        TileOrStretchRect(image, from, {0, 0, image.Width, image.Height}, false, false,
                          {kEdgeStretch, kEdgeStretch, kEdgeStretch, kEdgeStretch},
                          {std::min(ml, half), std::min(mt, half), std::min(mr, half), std::min(mb, half)},
                          {ml, mt, mr, mb}, {0, 0, from.Width, from.Height});
    }
}

// ---- Hit test ----

TPoint TSkBorderForm::ToWindow(TPoint screen) const {
    // With no window, r stays zero and the point comes back unchanged.
    RECT r{};
    if (HWND wnd = Handle()) ::GetWindowRect(wnd, &r);
    return {screen.X - r.left, screen.Y - r.top};
}

// The sizing code for a window point, or -1 when the point is not in a sizing band.
int TSkBorderForm::SizingCode(TPoint p, int width, int height) {
    const TSkinTables* skin = Skin();
    if (!skin) return -1;
    const TSkinGlobalInfo& info = skin->GlobalInfo;
    const TSkFrameLayout layout = owner_.FrameLayout();
    const TMargins s = layout.Shadow;
    int left, top, right, bottom, depthTop, depth;
    // Soft borders: a rectangle moved by the skin's align offsets, 4 deep at the top and
    // BorderWidth deep elsewhere.
    if (info.BorderMode == 1) {
        left = s.Left - info.AlignOffset;
        top = s.Top - info.AlignOffsetT;
        right = width + info.AlignOffsetR - s.Right;
        bottom = height + info.AlignOffsetB - s.Bottom;
        depthTop = 4;
        depth = layout.BorderWidth;
        // Inside the aligned rectangle, as deep as the border.
        if (p.X < left || p.Y < top || p.X >= right || p.Y >= bottom) return -1;
        const bool l = p.X < left + depth, r = p.X >= right - depth;
        const bool t = p.Y < top + depthTop, b = p.Y >= bottom - depth;
        // Top and bottom bands win over the sides, and a side column within them turns the code
        // into a corner.
        if (t) return l ? HTTOPLEFT : r ? HTTOPRIGHT : HTTOP;
        if (b) return l ? HTBOTTOMLEFT : r ? HTBOTTOMRIGHT : HTBOTTOM;
        return l ? HTLEFT : r ? HTRIGHT : -1;
    }
    // Without a shadow, the band lies inside the inner rectangle, at least 4 deep.
    if (!LayeredAlphaShows()) {
        // No shadow to grab: the frame's own border sizes, as a plain frame does.
        const TRect inner = layout.Inner(width, height);
        if (!Contains(inner, p)) return -1;
        depth = std::max(layout.BorderWidth, 4);
        const bool l = p.X < inner.Left + depth, r = p.X >= inner.Right - depth;
        const bool t = p.Y < inner.Top + 4, b = p.Y >= inner.Bottom - depth;
        if (t) return l ? HTTOPLEFT : r ? HTTOPRIGHT : HTTOP;
        if (b) return l ? HTBOTTOMLEFT : r ? HTBOTTOMRIGHT : HTBOTTOM;
        return l ? HTLEFT : r ? HTRIGHT : -1;
    }
    // A band as wide as the border (at least 6) outside the shadow margins.
    depth = std::max(info.BorderWidth, 6);
    left = s.Left;
    top = s.Top;
    right = width - s.Right;
    bottom = height - s.Bottom;
    if (p.X < left - depth || p.Y < top - depth || p.X >= right + depth || p.Y >= bottom + depth) return -1;
    const bool l = p.X < left, r = p.X >= right, t = p.Y < top, b = p.Y >= bottom;
    if (t) return l ? HTTOPLEFT : r ? HTTOPRIGHT : HTTOP;
    if (b) return l ? HTBOTTOMLEFT : r ? HTBOTTOMRIGHT : HTBOTTOM;
    return l ? HTLEFT : r ? HTRIGHT : -1;
}

// The owner's ExtHitTest answer wins when nonzero. A disabled owner gives -1. After that come
// caption elements, sizing (only with WS_THICKFRAME and not zoomed), caption, menu and the size
// grip.
int TSkBorderForm::HitTest(TPoint screenPoint) {
    if (const int code = owner_.ExtHitTest(screenPoint); code != 0) return code;
    HWND wnd = Handle(), ownerWnd = OwnerWnd();
    if (!wnd || !ownerWnd || !::IsWindowEnabled(ownerWnd)) return -1;
    const TPoint p = ToWindow(screenPoint);
    RECT r{};
    ::GetWindowRect(wnd, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;

    // Caption elements, as the image shows them.
    if (const int element = owner_.ElementHitTest(p); element != HTNOWHERE) return element;
    // Sizing.
    if ((::GetWindowLongPtrW(ownerWnd, GWL_STYLE) & WS_THICKFRAME) && !::IsZoomed(ownerWnd)) {
        const int code = SizingCode(p, width, height);
        if (code >= 0) return code;
    }
    const TSkFrameLayout layout = owner_.FrameLayout();
    const TMargins s = layout.Shadow;
    const int titleBottom = layout.TitleBottom();
    // The caption band runs from the top shadow to the title's bottom; the icon gives the system
    // menu.
    if (p.Y < titleBottom && p.Y >= s.Top) return Contains(layout.IconRect, p) ? HTSYSMENU : HTCAPTION;
    if (layout.MenuLines > 0 && p.Y >= titleBottom && p.Y < layout.MenuBottom()) return HTMENU;
    if (!Contains(layout.Inner(width, height), p)) return -1;
    if (owner_.InSizeGrip(p)) return HTBOTTOMRIGHT;
    return -1;
}

// True when the point is outside the band where the border takes the mouse; it then drops the hot
// element. In the listed states, or without a handle, skin or active manager, the point counts as
// inside.
bool TSkBorderForm::OutsideSizingZone(TPoint point) {
    TSkinManager* manager = owner_.Manager();
    HWND ownerWnd = OwnerWnd();
    if ((owner_.FormState() & kFsBlendMoving) || (Application && Application->Terminated()) ||
        !owner_.BorderSkinData() || !Handle() || !manager || !manager->Active() || (ownerWnd && ::IsZoomed(ownerWnd)))
        return false;
    const TSkinTables* skin = Skin();
    if (!skin) return false;
    RECT r{};
    ::GetWindowRect(Handle(), &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    const TSkFrameLayout layout = owner_.FrameLayout();
    const TMargins s = layout.Shadow;
    const TSkinGlobalInfo& info = skin->GlobalInfo;
    TRect limit;
    if (!LayeredAlphaShows()) {
        limit = layout.Inner(width, height);
    } else if (info.BorderMode == 1) {
        limit = {s.Left - info.AlignOffset, s.Top - info.AlignOffsetT, width - s.Right + info.AlignOffsetR,
                 height - s.Bottom + info.AlignOffsetB};
    } else {
        const int d = std::max(6, int(info.BorderWidth));
        limit = {s.Left - d, s.Top - d, width - s.Right + d, height - s.Bottom + d};
    }
    if (Contains(limit, point)) return false;
    // Hot elements reported as positive are reset to -1 with redraw.
    if (owner_.HotElement() > 0) owner_.SetHotElement(-1, true);
    return true;
}

// ---- The border window's messages ----

TPoint TSkBorderForm::MessagePoint(const TMessage& m) const {
    // Client mouse messages carry coordinates relative to the window already; others carry screen
    // coordinates.
    const TPoint p{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
    // Client coordinates for the client mouse messages (the window has no frame).
    if (m.Msg >= WM_MOUSEFIRST && m.Msg <= WM_MBUTTONDBLCLK) return p;
    return ToWindow(p);
}

// Toggles the form's width (left or right edge) or height (top or bottom edge) between spanning
// the work area and the bounds saved in SavedStretch. This only happens for sizeable forms.
void TSkBorderForm::StretchByDoubleClick(int code) {
    TForm* form = owner_.OwnerForm();
    HWND ownerWnd = OwnerWnd();
    TSkStretchSaved* saved = owner_.SavedStretch();
    if (!form || !ownerWnd || !saved || form->BorderStyle != TFormBorderStyle::bsSizeable) return;
    const TRect work = GetWindowWorkArea(ownerWnd);
    const TSkFrameLayout layout = owner_.FrameLayout();
    const int extra = layout.ExtraBorder;
    uint32_t state = owner_.FormState();
    // Other codes come from top or bottom edges and stretch the height.
    if (code == HTLEFT || code == HTRIGHT) {
        if (state & kFsStretchedWidth) {
            owner_.SetFormState(state & ~kFsStretchedWidth);
            form->SetBounds(saved->Left, form->Top(), saved->Width, form->Height());
        } else {
            saved->Left = form->Left();
            saved->Width = form->Width();
            // Example: work area 1920 wide with ExtraBorder 8 gives left 8 and width 1904.
            form->SetBounds(work.Left + extra, form->Top(), work.Width() - 2 * extra, form->Height());
            owner_.SetFormState(owner_.FormState() | kFsStretchedWidth);
        }
    } else {
        if (state & kFsStretchedHeight) {
            owner_.SetFormState(state & ~kFsStretchedHeight);
            form->SetBounds(form->Left(), saved->Top, form->Width(), saved->Height);
        } else {
            saved->Top = form->Top();
            saved->Height = form->Height();
            // The top leaves ExtraTitle below the work area's top, and the bottom ends ExtraBorder
            // above its bottom.
            const int top = work.Top + layout.ExtraTitle;
            form->SetBounds(form->Left(), top, form->Width(), work.Bottom - extra - top);
            owner_.SetFormState(owner_.FormState() | kFsStretchedHeight);
        }
    }
}

// Restores a maximised form, centres it horizontally on the cursor and continues the drag as a
// move. A cursor less than 24 pixels below the work area's top puts the form at -8; otherwise it
// goes 8 above the cursor.
void TSkBorderForm::RestoreMaximisedUnderCursor(TPoint cursor) {
    TForm* form = owner_.OwnerForm();
    HWND ownerWnd = OwnerWnd();
    if (!form || !ownerWnd) return;
    Hidden = true;
    form->SetWindowState(TWindowState::wsNormal);
    RECT r{};
    ::GetWindowRect(ownerWnd, &r);
    const int width = r.right - r.left;
    const TRect work = GetWorkAreaAt(cursor);
    const int top = cursor.Y - work.Top < 24 ? -8 : cursor.Y - 8;
    ::SetWindowPos(ownerWnd, nullptr, cursor.X - width / 2, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The drag goes on as a move of the restored form.
    if (MoveLoopSeam) MoveLoopSeam(ownerWnd);
    else ::PostMessageW(ownerWnd, WM_SYSCOMMAND, 0xF012, 0);  // SC_DRAGMOVE
}

// Example: border at x 100 with offset 12 becomes owner x 112; snapped to 110, it returns as 98.
void TSkBorderForm::SnapDragged(WINDOWPOS& pos) {
    if (pos.flags & SWP_NOMOVE) return;
    // Snapped where the owner's window would be, and back.
    const int dx = LeftOffset(), dy = TopOffset();
    int x = pos.x + dx, y = pos.y + dy;
    owner_.SnapDraggedBorder(x, y);
    pos.x = x - dx;
    pos.y = y - dy;
}

void TSkBorderForm::FollowDragged() {
    HWND wnd = Handle(), ownerWnd = OwnerWnd();
    if (!wnd || !ownerWnd) return;
    RECT r{};
    ::GetWindowRect(wnd, &r);
    // Reshaped when the band was cut before or the window now reaches above the work area.
    if (cut_ || r.top < GetWindowWorkArea(ownerWnd).Top) ApplyRegion();
    owner_.FollowDraggedBorder();
}

// Swallows a hide when the owner's HideOnBorder agrees; the window is marked Hidden but stays
// visible.
bool TSkBorderForm::KeptForHide(const TMessage& m) {
    // Hidden by ShowWindow, or with its owner as the owner goes to the taskbar.
    if (m.LParam != 0 && m.LParam != SW_PARENTCLOSING) return false;
    if (!::IsWindowVisible(Handle())) return false;
    if (!owner_.HideOnBorder()) return false;
    Hidden = true;
    return true;
}

// Returns true when the message is handled here, with m.Result set; false lets it go on to the
// window's usual handling.
bool TSkBorderForm::HandleMessage(TMessage& m) {
    HWND wnd = Handle(), ownerWnd = OwnerWnd();
    if (!wnd || !ownerWnd) return false;
    switch (m.Msg) {
        case WM_NCHITTEST: {
            const TPoint p = ToWindow({GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)});
            // HTTRANSPARENT passes the point to the window below within the same thread.
            m.Result = OutsideSizingZone(p) ? HTTRANSPARENT : kHitBorder;
            return true;
        }
        // Focus moves on to the owner form, or to the owner window when there is no form.
        case WM_SETFOCUS:
            if (TForm* form = owner_.OwnerForm()) {
                if (form->Showing() && form->CanFocus()) form->TakeKeyboard();
            } else if (::IsWindowVisible(ownerWnd) && ::IsWindowEnabled(ownerWnd)) {
                ::SetFocus(ownerWnd);
            }
            return true;
        case WM_SHOWWINDOW:
            // An animation drawing here keeps the window when its owner is minimised.
            if (!m.WParam && (Animating || KeptForHide(m))) {
                m.Result = 0;
                return true;
            }
            return false;
        case WM_MOVE:
            if (owner_.FormState() & kFsBlendMoving) FollowDragged();
            return false;
        case WM_WINDOWPOSCHANGING:
            // Snapping applies only while a blended move is in progress.
            if (auto* pos = reinterpret_cast<WINDOWPOS*>(m.LParam); pos && (owner_.FormState() & kFsBlendMoving))
                SnapDragged(*pos);
            return false;
        case WM_ERASEBKGND: m.Result = 1; return true;
        case WM_NCPAINT: m.Result = 0; return true;
        // Sets a sizing or arrow cursor for sizing, caption and menu codes; anything else falls
        // through to the usual handling.
        case WM_SETCURSOR: {
            POINT cursor{};
            ::GetCursorPos(&cursor);
            const TPoint screen{cursor.x, cursor.y};
            if (OutsideSizingZone(ToWindow(screen))) return false;
            LPCWSTR shape = nullptr;
            switch (HitTest(screen)) {
                case HTCAPTION:
                case HTMENU: shape = IDC_ARROW; break;
                case HTLEFT:
                case HTRIGHT: shape = IDC_SIZEWE; break;
                case HTTOP:
                case HTBOTTOM: shape = IDC_SIZENS; break;
                case HTTOPLEFT:
                case HTBOTTOMRIGHT: shape = IDC_SIZENWSE; break;
                case HTTOPRIGHT:
                case HTBOTTOMLEFT: shape = IDC_SIZENESW; break;
                default: return false;
            }
            ::SetCursor(::LoadCursorW(nullptr, shape));
            m.Result = TRUE;
            return true;
        }
        // The border never takes activation; the owner is brought to the foreground instead.
        case WM_MOUSEACTIVATE:
            m.Result = MA_NOACTIVATE;
            if (::IsWindowEnabled(ownerWnd)) ::SetForegroundWindow(ownerWnd);
            return true;
        case WM_WINDOWPOSCHANGED:
            owner_.StopButtonAnimations();
            // After the usual handling the border is placed below the owner, then the owner below
            // the border, which leaves the border on top.
            if (TForm* form = owner_.OwnerForm(); form && form->FormStyle() == TFormStyle::fsStayOnTop) {
                m.Result = subclass_->CallNext(m);
                // A stay-on-top form keeps its border above it.
                ::SetWindowPos(wnd, ownerWnd, 0, 0, 0, 0, kRestackFlags);
                ::SetWindowPos(ownerWnd, wnd, 0, 0, 0, 0, kRestackFlags);
                return true;
            }
            return false;
        case WM_NCMOUSEMOVE: {
            if (TSkinManager* manager = owner_.Manager()) manager->SetHoverWindow(ownerWnd);
            const TPoint screen{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
            // Example: a press at (100,10) followed by a move to (106,10) passes the 5-pixel
            // threshold and restores the form.
            if (armed_ && (std::abs(screen.X - pressPoint_.X) > kDragStartX ||
                           std::abs(screen.Y - pressPoint_.Y) > kDragStartY)) {
                armed_ = false;
                RestoreMaximisedUnderCursor(screen);
                return true;
            }
            const int code = HitTest(screen);
            // Caption buttons and title items become hot, and leaving them clears the hot element.
            const bool element = code == HTMINBUTTON || code == HTMAXBUTTON || code == HTCLOSE || code == HTHELP ||
                                 (code >= kHitTitleButton && code <= kHitTitleBarItem + 100);
            if (element) owner_.SetHotElement(code, true);
            else if (owner_.HotElement() > 0) owner_.SetHotElement(0, true);
            m.Result = 0;
            return true;
        }
        case WM_NCLBUTTONDOWN: {
            const TPoint screen{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
            if (OutsideSizingZone(ToWindow(screen))) return true;
            Hidden = false;
            const int code = HitTest(screen);
            // A press on a zoomed caption only arms the drag; NCMOUSEMOVE restores the form once
            // the threshold is passed.
            if (code == HTCAPTION && ::IsZoomed(ownerWnd)) {
                armed_ = true;
                pressPoint_ = screen;
                return true;
            }
            ::SendMessageW(ownerWnd, WM_NCLBUTTONDOWN, WPARAM(-1), m.LParam);
            return true;
        }
        case WM_NCLBUTTONUP: {
            const TPoint screen{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
            if (OutsideSizingZone(ToWindow(screen))) return true;
            armed_ = false;
            ::SendMessageW(ownerWnd, WM_NCLBUTTONUP, WPARAM(-1), m.LParam);
            return true;
        }
        case WM_NCLBUTTONDBLCLK: {
            armed_ = false;
            const int code = HitTest({GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)});
            switch (code) {
                case HTCAPTION: ::SendMessageW(ownerWnd, WM_NCLBUTTONDBLCLK, WPARAM(-1), m.LParam); break;
                // A double-click on the system menu icon closes the form.
                case HTSYSMENU: ::PostMessageW(ownerWnd, WM_SYSCOMMAND, SC_CLOSE, 0); break;
                case HTLEFT:
                case HTRIGHT:
                case HTTOP:
                case HTBOTTOM: StretchByDoubleClick(code); break;
                default:
                    // A title item's double-click is its second press, on the form.
                    if (code >= kHitTitleBarItem) ::SendMessageW(ownerWnd, WM_NCLBUTTONDBLCLK, WPARAM(-1), m.LParam);
                    break;
            }
            return true;
        }
        case WM_NCRBUTTONDOWN:
        case WM_NCRBUTTONUP: {
            const TPoint screen{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
            if (OutsideSizingZone(ToWindow(screen))) return true;
            // Down messages carry the hit code, up messages -1.
            const WPARAM code = m.Msg == WM_NCRBUTTONDOWN ? WPARAM(HitTest(screen)) : WPARAM(-1);
            ::SendMessageW(ownerWnd, m.Msg, code, m.LParam);
            return true;
        }
        default:
            // Client mouse messages are all reported handled. Outside the zone, the hover is
            // cleared and a hole is punched so the next click reaches the window below.
            if (m.Msg >= WM_MOUSEFIRST && m.Msg <= WM_MBUTTONDBLCLK) {
                const TPoint p = MessagePoint(m);
                if (OutsideSizingZone(p)) {
                    if (TSkinManager* manager = owner_.Manager()) manager->SetHoverWindow(nullptr);
                    // The click under the mouse goes to the window below.
                    PunchHole(p);
                }
                return true;
            }
            return false;
    }
}

}  // namespace ad::skin::forms
