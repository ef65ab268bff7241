// The form's border window: whether the form wears one, and its making,
// updating and freeing.
#include "skin/forms/provider/SkBorderPart.h"

#include "framework/RedrawFlags.h"
#include "skin/engine/win/SkinGdiPaint.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/forms/SkGlowEffect.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/provider/SkinProvider.h"

namespace ad::skin::forms {

TSkBorderPart::TSkBorderPart(TSkinProvider& owner) : TSkProviderPart(owner) {}

TSkBorderPart::~TSkBorderPart() = default;

bool TSkBorderPart::BorderFormWanted() {
    TSkinManager* manager = owner_.Manager();
    TForm* form = owner_.OwnerForm();
    if (!form || owner_.Inert() || !form->HandleAllocated() || !manager || !owner_.Skinned() ||
        !owner_.DrawNonClientArea())
        return false;
    const bool framed = form->BorderStyle != TFormBorderStyle::bsNone || (owner_.Style() & WS_CHILD);
    return framed && !form->Parent() && form->FormStyle() != TFormStyle::fsMDIChild && owner_.AllowExtBorders() &&
           LayeredWindowsAvailable() && TSkBorderForm::StaysWithItsForm() && (!owner_.Metrics().IsZoomed() || !manager->Options.NativeBordersMaximized());
}

bool TSkBorderPart::BorderFormComing() {
    TSkinManager* manager = owner_.Manager();
    return !borderForm_ && manager && manager->ExtendedBorders() && BorderFormWanted() &&
           !owner_.Metrics().IsIconic() && !(owner_.Style() & WS_CHILD);
}

void TSkBorderPart::UpdateBorderForm(bool enable) {
    if (!enable || !BorderFormWanted()) {
        if (!borderForm_) return;
        borderForm_.reset();
        // The form wears its own frame again.
        if (owner_.SkinData) owner_.SkinData->BgChanged = true;
        owner_.Region().SetPending();
        TForm* form = owner_.OwnerForm();
        if (form && form->HandleAllocated() && ::IsWindowVisible(form->Handle()) && !form->Destroying()) {
            owner_.Region().RebuildFrame();
            ::RedrawWindow(form->Handle(), nullptr, nullptr, kRedrawFrameUnerased);
        }
        return;
    }
    MakeBorderForm();
    owner_.SkinData->BgChanged = true;
    borderForm_->UpdateBorderWindow(true, 255);
}

void TSkBorderPart::MakeBorderForm() {
    if (borderForm_) return;
    borderForm_ = std::make_unique<TSkBorderForm>(owner_);
    owner_.Region().SetPending();  // the form is shaped under it
}

void TSkBorderPart::Free() { borderForm_.reset(); }

void TSkBorderPart::WMExitSizeMove(TMessage& m) {
    owner_.CallPrevious(m);
    // A move or size of a form with a border window ended: the shown glow windows are told to repaint.
    if (Form())
        for (HWND glowWnd : glow::GlowWindows()) SendSkinCommand(glowWnd, SKC_REPAINT);
}

void TSkBorderPart::WMSizing(TMessage& m) {
    owner_.CallPrevious(m);
    if (Form()) Form()->UpdateBorderWindow(false);
}

}  // namespace ad::skin::forms
