// A form's part in a skin change: it keeps an image of its old look before
// the new skin loads, shows that image frozen on its border window while the
// skin is applied, then draws again and changes into the new look, animated
// on the border window's frames or at once.
#include "framework/RedrawFlags.h"
#include "skin/engine/skinfile/SkinAnimation.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/engine/win/SkinWindowAnimation.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/SkinFormAnimation.h"
#include "skin/forms/SkinProvider.h"

namespace ad::skin::forms {

void TSkinProvider::SnapshotForSkinChange() {
    if (!Wnd() || !borderForm_ || !borderForm_->Handle()) return;
    SetFormState(formState_ | kFsSnapshot);
    skinChangeImage_ = CopyFormImage();
    skinChangePending_ = true;
}

void TSkinProvider::FreezeForSkinChange() {
    HWND wnd = Wnd();
    if (!wnd) return;
    skinChangePending_ = true;
    SetFormState(formState_ | kFsFrozen);
    if (borderForm_ && borderForm_->Handle() && skinChangeImage_ && !skinChangeImage_->Empty()) {
        // The old look with its client stays on the border (whole, as the snapshot state wants).
        const uint8_t alpha = form_->AlphaBlend() ? form_->AlphaBlendValue() : 255;
        SetLayeredImage(borderForm_->Handle(), skinChangeImage_->Dib(), alpha);
        borderForm_->ApplyRegion();
    }
    SetWindowRedraw(wnd, false);
}

bool TSkinProvider::ThawAfterSkinChange() {
    if (!(formState_ & kFsFrozen)) return false;
    if (HWND wnd = Wnd()) SetWindowRedraw(wnd, true);
    return true;
}

void TSkinProvider::FinishSkinChange(bool animate) {
    if (!(formState_ & (kFsFrozen | kFsSnapshot)) && !skinChangePending_ && !skinChangeImage_) return;
    std::unique_ptr<TSkinCacheImage> oldLook = std::move(skinChangeImage_);
    const bool frozen = (formState_ & kFsFrozen) != 0;
    HWND wnd = Wnd();
    if (frozen && wnd && !::IsIconic(wnd)) {
        TSkinManager* manager = Manager();
        bool animated = false;
        if (animate && manager && manager->AnimEffects.SkinChanging.Active && drawNonClientArea_) {
            const TSkFormAnimation& effect = manager->AnimEffects.SkinChanging;
            const int alpha = form_->AlphaBlend() ? form_->AlphaBlendValue() : 255;
            const int mode = effect.Mode == atAero ? amZoom : amFade;
            animated = AnimateSkinChange(*this, std::move(oldLook), effect.Time, alpha, mode);
        }
        SetFormState(formState_ & ~kFsSnapshot);
        skinChangePending_ = false;
        // An animated change shows the new look after its last frame.
        if (!animated) ShowNewLook();
    } else {
        // Not frozen (the skin never came, or the form was hidden): only the
        // kept image goes; the border never showed it.
        SetFormState(formState_ & ~kFsSnapshot);
        skinChangePending_ = false;
    }
    SetFormState(formState_ & ~kFsFrozen);
}

void TSkinProvider::ShowNewLook() {
    HWND wnd = Wnd();
    if (!wnd) return;
    if (drawNonClientArea_ && SkinData) {
        SkinData->BgChanged = true;
        region_.RebuildFrame();
    }
    ::RedrawWindow(wnd, nullptr, nullptr, kRedrawWholeNow);
    if (drawNonClientArea_ && borderForm_ && borderForm_->Handle()) {
        borderForm_->Animating = false;
        borderForm_->ApplyRegion();
        // The image made above goes over, unless the repaint outdated it.
        borderForm_->UpdateBorderWindow(true, 255);
    }
}

}  // namespace ad::skin::forms
