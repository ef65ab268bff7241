// The standard dialog's extended border: when it is wanted, the border's
// image (the dialog's window image inside the shadow margins) and what the
// border window reads from the dialog.
#include <algorithm>
#include <cstring>

#include "skin/engine/win/SkinGdiPaint.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/dialog/SkDialogWnd.h"

namespace ad::skin::forms {

// Decides whether a skinned standard dialog gets a separate layered border window, and builds the
// image that window shows. PrepareCache first rebuilds the dialog's own window image, then
// ComposeBorderImage copies it into a larger image inset by the shadow margins and lets the border
// form paint the surround. borderForm_, borderImage_ and composedFrom_ are shared state, and the
// shadow margins are zero whenever there is no border form. UpdateBorderForm creates or frees the
// form as BorderFormWanted says, and guards itself against re-entry.
const TSkinTables* TSkDialogWnd::Skin() const {
    TSkinManager* manager = SkinManager();
    return manager && manager->SkinActive() ? manager->Skin() : nullptr;
}

uint32_t TSkDialogWnd::FormState() const { return BlendMoving() ? kFsBlendMoving : 0; }

bool TSkDialogWnd::PaintsBorder() { return !Destroyed() && !restoring_ && Skin() != nullptr; }

bool TSkDialogWnd::BorderFormWanted() const {
    TSkinManager* manager = SkinManager();
    const TSkinTables* skin = Skin();
    HWND wnd = WindowHandle();
    if (!manager || !skin || Destroyed() || restoring_ || !::IsWindow(wnd)) return false;
    // The manager must enable extended borders, and the skin must carry a border for the active or
    // the inactive state.
    if (!manager->ExtendedBorders() || !(skin->ExtBorderActive || skin->ExtBorderInactive)) return false;
    // A popup without caption and border has no frame to surround.
    return BorderKind != 2 && (style_ & WS_CAPTION) == WS_CAPTION && LayeredWindowsAvailable() &&
           TSkBorderForm::StaysWithItsForm();
}

TMargins TSkDialogWnd::ShadowMargins() const {
    return borderForm_ ? TSkBorderForm::ShadowMarginsOf(Skin()) : TMargins{};
}

TSkFrameLayout TSkDialogWnd::FrameLayout() {
    TSkFrameLayout layout;
    layout.Shadow = ShadowMargins();
    layout.BorderWidth = layout.SystemBorderWidth = BorderWidth();
    // The title band starts at the window's top and ends where the client does.
    layout.CaptionHeight = (style_ & WS_CAPTION) ? TopOffset() : 0;
    // The offsets are in border-image coordinates. With a left shadow of 8 and a client offset of
    // 3, the client starts at x = 11.
    layout.ClientOffsetX = ClientOffsetX() + layout.Shadow.Left;
    layout.ClientOffsetY = TopOffset() + layout.Shadow.Top;
    if (HasSysMenu()) {
        const int left = BorderWidth() + layout.Shadow.Left;
        layout.IconRect = {left, layout.Shadow.Top, left + SmallIconSize().cx, layout.TitleBottom()};
    }
    return layout;
}

bool TSkDialogWnd::CacheSizeChanged() {
    RECT wr{};
    ::GetWindowRect(WindowHandle(), &wr);
    const TMargins s = ShadowMargins();
    // For a 300×200 window with margins of 8 on each side, the image must be 316×216. A missing
    // image or any other size forces a new composition.
    return !borderImage_ || borderImage_->Width() != wr.right - wr.left + s.Left + s.Right ||
           borderImage_->Height() != wr.bottom - wr.top + s.Top + s.Bottom;
}

int TSkDialogWnd::ElementHitTest(TPoint imagePoint) {
    const TMargins s = ShadowMargins();
    // Points in the shadow fall outside the window rectangle and so answer HTNOWHERE.
    const TPoint p{imagePoint.X - s.Left, imagePoint.Y - s.Top};
    RECT wr{};
    ::GetWindowRect(WindowHandle(), &wr);
    if (p.X < 0 || p.Y < 0 || p.X >= wr.right - wr.left || p.Y >= wr.bottom - wr.top) return HTNOWHERE;
    const LRESULT code = HitTest(p);
    // Both 0 and HTERROR count as no element.
    return code == 0 || code == HTERROR ? HTNOWHERE : int(code);
}

// Negative hit codes are passed on as 0.
void TSkDialogWnd::SetHotElement(int code, bool) { SetHotButton(std::max(code, 0)); }

std::vector<TRect> TSkDialogWnd::FrameMaskRuns(int, int) const {
    std::vector<TRect> runs;
    const TSkinCommonData* data = SkinData();
    // With no cached window image there is nothing to cut, so no runs are returned.
    if (!data || !data->CacheImage || data->CacheImage->Empty()) return runs;
    ForEachCutCornerPixel(data->CacheImage->View(), [&](int x, int y) { runs.push_back({x, y, x + 1, y + 1}); });
    return runs;
}

bool TSkDialogWnd::ComposeBorderImage() {
    // PrepareWindowImage must already have built the cache image, as PrepareCache ensures.
    const TSkinCacheImage& window = *SkinData()->CacheImage;
    const TMargins s = ShadowMargins();
    if (!borderImage_) borderImage_ = std::make_unique<TSkinCacheImage>();
    if (!borderImage_->SetSize(window.Width() + s.Left + s.Right, window.Height() + s.Top + s.Bottom)) return false;
    const TImageView32 from = window.View(), to = borderImage_->View();
    for (int y = 0; y < from.Height; ++y)
        std::memcpy(to.Pixel(s.Left, y + s.Top), from.Pixel(0, y), size_t(from.Width) * 4);
    borderForm_->PaintBorderImage(to, isActive_ ? 1 : 0);
    // This records which cache build was composed, so PrepareCache composes again only after a
    // rebuild or a resize.
    composedFrom_ = cacheBuilds_;
    ++borderImageVersion_;
    return true;
}

bool TSkDialogWnd::PrepareCache() {
    if (!PrepareWindowImage()) return false;
    if (borderForm_ && (composedFrom_ != cacheBuilds_ || CacheSizeChanged())) return ComposeBorderImage();
    return true;
}

void TSkDialogWnd::FreeBorderForm() {
    borderForm_.reset();
    borderImage_.reset();
    // The value -1 marks that no image has been composed.
    composedFrom_ = -1;
}

void TSkDialogWnd::UpdateBorderForm(bool repaint) {
    // Restacking in UpdateBorderWindow re-enters this method through the dialog's position
    // messages.
    if (borderUpdating_) return;
    if (!BorderFormWanted()) {
        FreeBorderForm();
        return;
    }
    // Restacking the border window above the dialog reaches the dialog's
    // own position messages.
    borderUpdating_ = true;
    // The flag is cleared on every exit, including when an exception is thrown.
    struct TDone {
        bool& flag;
        ~TDone() { flag = false; }
    } done{borderUpdating_};
    if (!borderForm_) {
        borderForm_ = std::make_unique<TSkBorderForm>(*this);
        // A newly made border window has nothing shown yet, so it must be painted.
        repaint = true;
    }
    borderForm_->UpdateBorderWindow(repaint, 255);
}

}  // namespace ad::skin::forms
