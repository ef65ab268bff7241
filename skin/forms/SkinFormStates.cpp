// The provider's geometric companions of a moving form: snapping to other
// forms and to the work area, and the forms glued to it that follow its moves.
#include <algorithm>

#include "skin/engine/skinfile/SkinMessages.h"
#include "skin/engine/win/SkinFormsList.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/engine/win/SkinWindowAnimation.h"
#include "skin/forms/SkinFormMetrics.h"
#include "skin/forms/SkinGluedForms.h"
#include "skin/forms/SkinProvider.h"

namespace ad::skin::forms {

namespace {

// The skinned forms other than this one that are shown, with a window.
std::vector<TForm*> OtherShownForms(TForm* self) {
    std::vector<TForm*> forms;
    for (TForm* form : SkinnedForms())
        if (form && form != self && !form->Destroying() && form->HandleAllocated() && ::IsWindowVisible(form->Handle()))
            forms.push_back(form);
    return forms;
}

}  // namespace

void TSkinProvider::SnapToEdges(int& x, int& y) {
    if (!form_ || !form_->HandleAllocated() || (formState_ & kFsGluedMove)) return;
    // A form the user moves itself is no longer glued.
    UnglueForm(form_);
    std::vector<TRect> others;
    for (TForm* other : OtherShownForms(form_))
        if (!IsGluedChild(other)) others.push_back(WindowRectOfForm(other));
    const TPoint snapped = SnapPosition(x, y, WindowRectOfForm(form_), GetWindowWorkArea(form_->Handle()), others,
                                        metrics_.OuterOffsets(), SnapBuffer);
    x = snapped.X;
    y = snapped.Y;
}

void TSkinProvider::UpdateGluedForms() {
    if (!form_ || !form_->HandleAllocated() || GluedForms.empty()) return;
    const TMargins outer = metrics_.OuterOffsets();
    const TRect self = Grow(WindowRectOfForm(form_), outer);
    for (const std::string& name : GluedForms)
        for (TForm* other : OtherShownForms(form_)) {
            if (other->Name != name) continue;
            const TRect r = Grow(WindowRectOfForm(other), outer);
            if (RectsTouch(self, r)) GlueForm(other, form_, r.Left - self.Left, r.Top - self.Top);
        }
}

void TSkinProvider::MoveGluedForms(bool useBorderWindow) {
    (void)useBorderWindow;  // the border window sits where the outer offsets say
    if (!form_ || !form_->HandleAllocated() || (formState_ & kFsGluedMove) || GluedForms.empty()) return;
    const TMargins outer = metrics_.OuterOffsets();
    const TRect self = Grow(WindowRectOfForm(form_), outer);
    // The pairs are copied: a moved form's handlers may change the list.
    const std::vector<TSkGluedPair> pairs = GluedPairs();
    for (const std::string& name : GluedForms)
        for (const TSkGluedPair& pair : pairs) {
            TForm* glued = pair.Glued.Get();
            if (pair.Master.Get() != form_ || !glued || glued->Name != name || !glued->HandleAllocated()) continue;
            HWND wnd = glued->Handle();
            SendSkinCommand(wnd, SKC_GLUEDMOVE, 1);
            // The offsets were taken between the grown rectangles: the glued
            // window sits inside its own grown rectangle by the same offsets.
            glued->SetBounds(self.Left + pair.OffsetX + outer.Left, self.Top + pair.OffsetY + outer.Top, glued->Width(),
                             glued->Height());
            if (::IsWindow(wnd)) SendSkinCommand(wnd, SKC_GLUEDMOVE, 0);
        }
}

bool TSkinProvider::IsGluedChild(TForm* form) const {
    for (const TSkGluedPair& p : GluedPairs())
        if (p.Glued.Get() == form && p.Master.Get() == form_) return true;
    return false;
}

}  // namespace ad::skin::forms
