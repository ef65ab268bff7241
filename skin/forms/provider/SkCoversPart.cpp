// The covers of a skinned form: the title cover that hides the system's own
// caption painting behind the frame from the window image, and the
// translucent cover over a disabled form, kept just above it.
#include "skin/forms/provider/SkCoversPart.h"

#include "framework/Handles.h"
#include "framework/RedrawFlags.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/SkGlowForm.h"
#include "skin/forms/SkinFormMetrics.h"
#include "skin/forms/provider/SkinProvider.h"

namespace ad::skin::forms {

TSkCoversPart::TSkCoversPart(TSkinProvider& owner) : TSkProviderPart(owner) {}

TSkCoversPart::~TSkCoversPart() = default;

void TSkCoversPart::Free() {
    titleCoverSubclass_.reset();
    titleCover_.reset();
    disabledCover_.reset();
}

// ---- Title cover ----

void TSkCoversPart::ShowTitleCover() {
    TForm* form = owner_.OwnerForm();
    TSkBorderForm* border = owner_.BorderForm();
    if (!owner_.DrawNonClientArea() || !form || !form->HandleAllocated() || !owner_.Painter().CacheUsable()) return;
    HWND wnd = form->Handle();
    if (::IsIconic(wnd) || !::IsWindowVisible(wnd) || (border && !owner_.MenuLine().HasLine())) return;
    if (owner_.SkinData->PaintLockCount > 0 || titleCover_) return;
    titleCover_ = std::make_unique<TSkGlowForm>(nullptr);
    titleCover_->Tag = kNoSkinTag;
    HWND cover = titleCover_->Handle();
    // A layered window shows nothing until it has its attributes: opaque, it
    // shows what its painting leaves.
    ::SetLayeredWindowAttributes(cover, 0, 255, LWA_ALPHA);
    // With a border window the image is larger than the window: image point
    // (LeftOffset, TopOffset) is the window's origin.
    const int ox = border ? border->LeftOffset() : 0, oy = border ? border->TopOffset() : 0;
    RECT window{};
    ::GetWindowRect(wnd, &window);
    const int w = window.right - window.left, h = window.bottom - window.top;
    titleCoverSubclass_ = std::make_unique<TWindowSubclass>(cover, [this, ox, oy, w, h](TMessage& m) {
        if (m.Msg != WM_ERASEBKGND && m.Msg != WM_NCPAINT && m.Msg != WM_PAINT) return false;
        if (owner_.Painter().CacheUsable() && titleCover_) {
            HWND c = titleCover_->Handle();
            if (m.Msg == WM_PAINT) {
                PaintDC paint(c);
                owner_.SkinData->CacheImage->Draw(paint.Get(), 0, 0, {ox, oy, ox + w, oy + h});
            } else {
                WindowDC dc(c);
                owner_.SkinData->CacheImage->Draw(dc.Get(), 0, 0, {ox, oy, ox + w, oy + h});
            }
        }
        m.Result = 1;
        return true;
    });
    // The cover shows the frame only: the window less its client area.
    OwnedRegion region(::CreateRectRgn(0, 0, w, h));
    const int cx = owner_.Metrics().ClientOffsetX() - ox, cy = owner_.Metrics().ClientOffsetY() - oy;
    OwnedRegion client(::CreateRectRgn(cx, cy, cx + form->ClientWidth(), cy + form->ClientHeight()));
    ::CombineRgn(region.Get(), region.Get(), client.Get(), RGN_DIFF);
    // Nor more than the window shows (with a border window, that window draws the title).
    OwnedRegion shown(::CreateRectRgn(0, 0, 0, 0));
    if (::GetWindowRgn(wnd, shown.Get()) != ERROR) ::CombineRgn(region.Get(), region.Get(), shown.Get(), RGN_AND);
    if (::SetWindowRgn(cover, region.Get(), FALSE)) region.Release();
    const bool topmost = (::GetWindowLongW(wnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    ::SetWindowPos(cover, topmost ? HWND_TOPMOST : HWND_TOP, window.left, window.top, w, h,
                   SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER);
    ::RedrawWindow(cover, nullptr, nullptr, kRedrawErasedNow);
}

void TSkCoversPart::HideTitleCover() {
    titleCoverSubclass_.reset();
    titleCover_.reset();
}

// ---- Disabled cover ----

void TSkCoversPart::UpdateDisabledBlend() {
    TForm* form = owner_.OwnerForm();
    if (!form || !form->HandleAllocated()) return;
    HWND wnd = form->Handle();
    if (form->Enabled() || owner_.DisabledBlendValue == 255 || !::IsWindowVisible(wnd)) {
        disabledCover_.reset();
        owner_.SetFormState(owner_.FormState() & ~kFsDisabledBlend);
        return;
    }
    if (!disabledCover_) {
        // The provider alone frees the cover: no component owner, as every overlay.
        disabledCover_ = std::make_unique<TSkGlowForm>(nullptr);
        disabledCover_->Position = TPosition::poDesigned;
        disabledCover_->SetEnabled(false);
        disabledCover_->SetAlphaBlend(true);
    }
    TSkGlowForm& cover = *disabledCover_;
    cover.SetColor(owner_.DisabledBlendColor);
    cover.SetAlphaBlendValue(BYTE(255 - owner_.DisabledBlendValue));
    const TRect r = WindowRectOfForm(form);
    if (owner_.BorderForm()) {
        const int extra = owner_.Metrics().ExtraBorderWidth(), title = owner_.Metrics().ExtraTitleHeight();
        cover.SetBounds(r.Left - extra - 1, r.Top - title - 1, r.Width() + 2 * extra + 2, r.Height() + title + extra + 2);
    } else {
        cover.SetBounds(r.Left, r.Top, r.Width(), r.Height());
    }
    // Owned by the form, the cover stays just above it.
    if (HWND(::GetWindowLongPtrW(cover.Handle(), GWLP_HWNDPARENT)) != wnd)
        ::SetWindowLongPtrW(cover.Handle(), GWLP_HWNDPARENT, LONG_PTR(wnd));
    cover.ShowNoActivate();
    owner_.SetFormState(owner_.FormState() | kFsDisabledBlend);
}

}  // namespace ad::skin::forms
