// A form's part in a skin change as the provider answers it: the old look is
// kept and played by the form's animations (SkAnimationsPart.h); the form
// draws again once the skin is applied and shows its new look.
#include "framework/RedrawFlags.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/provider/SkinProvider.h"

namespace ad::skin::forms {

void TSkinProvider::SnapshotForSkinChange() { animations_.SnapshotForSkinChange(); }

void TSkinProvider::FreezeForSkinChange() { animations_.FreezeForSkinChange(); }

bool TSkinProvider::ThawAfterSkinChange() {
    if (!(formState_ & kFsFrozen)) return false;
    if (HWND wnd = Wnd()) SetWindowRedraw(wnd, true);
    return true;
}

void TSkinProvider::FinishSkinChange(bool animate) { animations_.FinishSkinChange(animate); }

void TSkinProvider::ShowNewLook() {
    HWND wnd = Wnd();
    if (!wnd) return;
    if (drawNonClientArea_ && SkinData) {
        SkinData->BgChanged = true;
        region_.RebuildFrame();
    }
    ::RedrawWindow(wnd, nullptr, nullptr, kRedrawWholeNow);
    if (drawNonClientArea_ && BorderForm() && BorderForm()->Handle()) {
        BorderForm()->Animating = false;
        BorderForm()->ApplyRegion();
        // The image made above goes over, unless the repaint outdated it.
        BorderForm()->UpdateBorderWindow(true, 255);
    }
}

}  // namespace ad::skin::forms
