// A form's animations as the provider starts them: the look kept as the form
// hides and played away once it is hidden, and its part in a skin change: it
// keeps an image of its old look before the new skin loads, shows that image
// frozen on its border window while the skin is applied, then changes into
// the new look, animated on the border window's frames or at once.
#include "skin/forms/SkFormAnimations.h"

#include "skin/engine/skinfile/SkinAnimation.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/engine/win/SkinWindowAnimation.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/SkinFormAnimation.h"
#include "skin/forms/SkinProvider.h"

namespace ad::skin::forms {

TSkFormAnimations::TSkFormAnimations(TSkinProvider& owner) : TSkProviderPart(owner) {}

TSkFormAnimations::~TSkFormAnimations() = default;

void TSkFormAnimations::SetRun(std::unique_ptr<TSkFormAnimationRun> run) { run_ = std::move(run); }

void TSkFormAnimations::FreeRun() { run_.reset(); }

// ---- Hide ----

void TSkFormAnimations::KeepHideImage() {
    hideImage_ = owner_.Painter().CopyFormImage();
    if (hideImage_) owner_.SetFormState(owner_.FormState() | kFsHideImage);
}

void TSkFormAnimations::PlayHide() {
    if (hideImage_ && !AnimateFormHide(owner_, std::move(hideImage_)))
        owner_.SetFormState(owner_.FormState() & ~kFsHideImage);
    hideImage_.reset();
}

// ---- Skin change ----

void TSkFormAnimations::SnapshotForSkinChange() {
    TSkBorderForm* border = owner_.BorderForm();
    if (!owner_.Wnd() || !border || !border->Handle()) return;
    owner_.SetFormState(owner_.FormState() | kFsSnapshot);
    skinChangeImage_ = owner_.Painter().CopyFormImage();
    skinChangePending_ = true;
}

void TSkFormAnimations::FreezeForSkinChange() {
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

void TSkFormAnimations::FinishSkinChange(bool animate) {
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
}

}  // namespace ad::skin::forms
