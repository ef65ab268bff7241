// A form's animations as the provider starts them: the minimise and restore
// animations (the form becomes transparent and a TSkMinTimer shows its image
// shrinking towards the taskbar or growing back from it; nothing here waits,
// the timer's steps do the rest), whether the show and hide animations apply,
// the look kept as the form hides (the skin's image, or the window as it
// shows when the skin does not cover it) and played away once it is hidden, and its
// part in a skin change: it keeps an image of its old look before the new
// skin loads, shows that image frozen on its border window while the skin is
// applied, then changes into the new look, animated on the border window's
// frames or at once.
#include "skin/forms/provider/SkAnimationsPart.h"

#include "framework/Handles.h"
#include "skin/engine/image/SkinBitmaps.h"
#include "skin/engine/skinfile/SkinAnimation.h"
#include "skin/engine/win/SkinDwm.h"
#include "skin/engine/win/SkinGdiPaint.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/engine/win/SkinWindowAnimation.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/SkMinTimer.h"
#include "skin/forms/SkinFormAnimation.h"
#include "skin/forms/SkinFormMetrics.h"
#include "skin/forms/provider/SkinProvider.h"

namespace ad::skin::forms {

namespace {

// On Windows 6 or later the animation needs desktop composition.
bool AnimationPossible() {
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    ::GetVersionExW(&version);
#pragma GCC diagnostic pop
    return version.dwMajorVersion < 6 || SkinCompositionNow();
}

}  // namespace

TSkAnimationsPart::TSkAnimationsPart(TSkinProvider& owner) : TSkProviderPart(owner) {}

TSkAnimationsPart::~TSkAnimationsPart() = default;

void TSkAnimationsPart::SetRun(std::unique_ptr<TSkFormAnimationRun> run) { run_ = std::move(run); }

void TSkAnimationsPart::FreeRun() { run_.reset(); }

// ---- Hide ----

void TSkAnimationsPart::KeepHideImage() {
    hideImage_ = owner_.Painter().CopyFormImage();
    if (hideImage_) owner_.SetFormState(owner_.FormState() | kFsHideImage);
}

void TSkAnimationsPart::KeepWindowImageForHide() {
    HWND wnd = owner_.Wnd();
    RECT r{};
    if (!wnd || !::GetWindowRect(wnd, &r)) return;
    auto image = std::make_unique<TSkinCacheImage>();
    if (!image->SetSize(r.right - r.left, r.bottom - r.top)) return;
    {
        WindowDC source(wnd, WindowDC::WholeWindow{});
        BitmapDC dc(image->Handle());
        if (!source.Get() || !::BitBlt(dc.Get(), 0, 0, image->Width(), image->Height(), source.Get(), 0, 0, SRCCOPY))
            return;
        ::GdiFlush();
    }
    const TImageView32 view = image->View();
    SetRectAlpha(view, view.Bounds(), 255);
    hideImage_ = std::move(image);
    owner_.SetFormState(owner_.FormState() | kFsHideImage);
}

void TSkAnimationsPart::PlayHide() {
    if (hideImage_ && !AnimateFormHide(owner_, std::move(hideImage_)))
        owner_.SetFormState(owner_.FormState() & ~kFsHideImage);
    hideImage_.reset();
}

void TSkAnimationsPart::ForgetHideImage() {
    hideImage_.reset();
    owner_.SetFormState(owner_.FormState() & ~kFsHideImage);
}

bool TSkAnimationsPart::HideOnBorder() {
    if (!owner_.Metrics().IsMainForm() || !LayeredWindowsAvailable() || SkinAnimationRunning() ||
        !owner_.DrawNonClientArea())
        return false;
    // A minimise draws on the border window; a hide already has its look.
    if (owner_.FormState() & (kFsMinimizing | kFsHideImage)) return true;
    if (!HideWanted() || !owner_.Painter().CacheUsable()) return false;
    KeepHideImage();
    PlayHide();
    // Still set while the fade runs (cleared when it could not start).
    return (owner_.FormState() & kFsHideImage) != 0;
}

// ---- Skin change ----

void TSkAnimationsPart::SnapshotForSkinChange() {
    TSkBorderForm* border = owner_.BorderForm();
    if (!owner_.Wnd() || !border || !border->Handle()) return;
    owner_.SetFormState(owner_.FormState() | kFsSnapshot);
    skinChangeImage_ = owner_.Painter().CopyFormImage();
    skinChangePending_ = true;
    oldTitleHeight_ = ::IsZoomed(owner_.Wnd()) ? SkinTitleHeight(border, true) : -1;
}

void TSkAnimationsPart::FreezeForSkinChange() {
    HWND wnd = owner_.Wnd();
    if (!wnd) return;
    TForm* form = owner_.OwnerForm();
    TSkBorderForm* border = owner_.BorderForm();
    skinChangePending_ = true;
    owner_.SetFormState(owner_.FormState() | kFsFrozen);
    if (border && border->Handle() && skinChangeImage_ && !skinChangeImage_->Empty()) {
        // The old look with its client stays on the border (whole, as the snapshot state wants).
        const uint8_t alpha = form->AlphaBlend() ? form->AlphaBlendValue() : 255;
        SetLayeredImage(border->Handle(), skinChangeImage_->Dib(), alpha);
        border->ApplyRegion();
    }
    SetWindowRedraw(wnd, false);
}

void TSkAnimationsPart::FinishSkinChange(bool animate) {
    if (!(owner_.FormState() & (kFsFrozen | kFsSnapshot)) && !skinChangePending_ && !skinChangeImage_) return;
    std::unique_ptr<TSkinCacheImage> oldLook = std::move(skinChangeImage_);
    const bool frozen = (owner_.FormState() & kFsFrozen) != 0;
    HWND wnd = owner_.Wnd();
    if (frozen && wnd && !::IsIconic(wnd)) {
        TSkinManager* manager = owner_.Manager();
        bool animated = false;
        if (animate && manager && manager->AnimEffects.SkinChanging.Active && owner_.DrawNonClientArea()) {
            TForm* form = owner_.OwnerForm();
            const TSkFormAnimation& effect = manager->AnimEffects.SkinChanging;
            const int alpha = form->AlphaBlend() ? form->AlphaBlendValue() : 255;
            const int mode = effect.Mode == atAero ? amZoom : amFade;
            animated = AnimateSkinChange(owner_, std::move(oldLook), effect.Time, alpha, mode);
        }
        owner_.SetFormState(owner_.FormState() & ~kFsSnapshot);
        // A maximised form whose new title is of another height is maximised
        // again: the maximised bounds follow the title (hidden meanwhile, so
        // that nothing shows in between; the active window stays active).
        TSkBorderForm* border = owner_.BorderForm();
        if (animate && oldTitleHeight_ >= 0 && ::IsZoomed(wnd) && border && border->Handle() &&
            SkinTitleHeight(border, true) != oldTitleHeight_) {
            const HWND active = ::GetActiveWindow();
            const LONG_PTR style = ::GetWindowLongPtrW(wnd, GWL_STYLE);
            ::SetWindowLongPtrW(wnd, GWL_STYLE, style & ~LONG_PTR(WS_VISIBLE));
            ::ShowWindow(wnd, SW_MAXIMIZE);
            ::SetWindowLongPtrW(wnd, GWL_STYLE, ::GetWindowLongPtrW(wnd, GWL_STYLE) | WS_VISIBLE);
            if (active && ::GetActiveWindow() != active) ::SetActiveWindow(active);
        }
        skinChangePending_ = false;
        // An animated change shows the new look after its last frame.
        if (!animated) owner_.ShowNewLook();
    } else {
        // Not frozen (the skin never came, or the form was hidden): only the
        // kept image goes; the border never showed it.
        owner_.SetFormState(owner_.FormState() & ~kFsSnapshot);
        skinChangePending_ = false;
    }
    owner_.SetFormState(owner_.FormState() & ~kFsFrozen);
    oldTitleHeight_ = -1;
}

// ---- Minimise and restore ----

bool TSkAnimationsPart::StartMinimize() {
    HWND wnd = owner_.Wnd();
    TSkinManager* manager = owner_.Manager();
    if (!wnd) return false;
    // The form hands its own image to the taskbar whether it animates or not.
    SetWindowIconicMode(wnd, true);
    if (!manager || !AnimationPossible()) return false;
    if (!manager->AnimEffects.Minimizing.Active || !manager->Effects.AllowAnimation()) return false;
    owner_.StopButtonAnimations();
    if (owner_.FormState() & kFsMinimizing) return true;
    owner_.SetFormState(owner_.FormState() | kFsMinimizing);
    TSkinProvider::TPaintHold hold(owner_);  // until the animation ends
    auto* timer = dynamic_cast<TSkMinTimer*>(Timer());
    const bool inRestore = timer && timer->InRestore();
    // The border window shows the form as it stands before it carries the frames.
    if (owner_.BorderForm() && owner_.BorderForm()->Handle() && !inRestore)
        owner_.BorderForm()->UpdateBorderWindow(false);
    owner_.SetFormState(owner_.FormState() & ~kFsRestoring);
    if (!timer) {
        StopTimer();
        auto made = std::make_unique<TSkMinTimer>(&owner_);
        timer = made.get();
        SetTimer(std::move(made));
    } else {
        timer->Prepare();
    }
    // A minimise that interrupts a restore keeps the image it had.
    if (!inRestore || !timer->FormImage) timer->FormImage = owner_.Painter().CopyFormImage();
    timer->HoldPaint(std::move(hold));
    SetWindowAlpha(wnd, true, 0);
    if (timer->Step() && timer->Steps() > 1) timer->SetEnabled(true);
    return true;
}

bool TSkAnimationsPart::StartRestore() {
    if (HWND wnd = owner_.Wnd()) SetWindowIconicMode(wnd, false);
    auto* timer = dynamic_cast<TSkMinTimer*>(Timer());
    TSkinManager* manager = owner_.Manager();
    if (!timer || !manager || !manager->AnimEffects.Minimizing.Active || !manager->Effects.AllowAnimation() ||
        (owner_.FormState() & kFsRestoring))
        return true;
    owner_.SetFormState((owner_.FormState() & ~kFsMinimizing) | kFsRestoring);
    timer->HoldPaint(TSkinProvider::TPaintHold(owner_));  // until the animation ends
    owner_.SetFormActive(1);
    if (!timer->FormImage) timer->FormImage = owner_.Painter().CopyFormImage();
    timer->Prepare();
    // The form itself shows again when the animation has grown back into it.
    if (HWND wnd = owner_.Wnd()) SetWindowAlpha(wnd, true, 0);
    // The restore runs on its own: its first step now, the rest on the timer.
    if (timer->Step()) timer->SetEnabled(true);
    return true;
}

// ---- Show and hide wanted ----

bool TSkAnimationsPart::ShowWanted() {
    TSkinManager* manager = owner_.Manager();
    return manager && owner_.AllowAnimation && owner_.OwnerForm() && !owner_.OwnerForm()->Parent() &&
           manager->Effects.AllowAnimation() && manager->AnimEffects.FormShow.Active && LayeredWindowsAvailable() &&
           owner_.Wnd() != SkinEditorLinkWindow();
}

bool TSkAnimationsPart::HideWanted() {
    TSkinManager* manager = owner_.Manager();
    return manager && owner_.AllowAnimation && owner_.OwnerForm() && !owner_.OwnerForm()->Parent() &&
           owner_.DrawNonClientArea() && manager->Effects.AllowAnimation() && manager->AnimEffects.FormHide.Active &&
           manager->AnimEffects.FormHide.Time >= 10 && LayeredWindowsAvailable() &&
           !(owner_.FormState() & kFsHideImage);
}

// ---- The form's alignment ----

void TSkAnimationsPart::HoldFormAlign(bool hold) {
    if (hold) owner_.OwnerForm()->DisableAlign();
    else owner_.OwnerForm()->EnableAlign();
}

void TSkAnimationsPart::SettingChanged(WPARAM what) {
    if (what != SPI_SETWORKAREA) return;
    if (auto* timer = dynamic_cast<TSkMinTimer*>(Timer())) timer->Retarget();
}

}  // namespace ad::skin::forms
