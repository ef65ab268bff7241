// Snapping a moved form to other forms and to the work area, and the forms
// glued to it that follow its moves.
#include "skin/forms/provider/SkSnapPart.h"

#include <algorithm>

#include "skin/engine/skinfile/SkinMessages.h"
#include "skin/engine/win/SkinFormsList.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/engine/win/SkinWindowAnimation.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/SkinFormMetrics.h"
#include "skin/forms/SkinGluedForms.h"
#include "skin/forms/provider/SkinProvider.h"
#include "skin/forms/SkinSnap.h"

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

TSkSnapPart::TSkSnapPart(TSkinProvider& owner) : TSkProviderPart(owner) {}

TSkSnapPart::~TSkSnapPart() = default;

// Snaps against the form's current window rectangle; without a form or its handle, x and y stay as
// proposed.
void TSkSnapPart::SnapToEdges(int& x, int& y) {
    TForm* form = owner_.OwnerForm();
    if (!form || !form->HandleAllocated()) return;
    Snap(x, y, WindowRectOfForm(form));
}

// The border window's rectangle is used here, since during a blended move the form shows where
// that window carries it, not at its own place.
void TSkSnapPart::SnapDraggedBorder(int& x, int& y) {
    TForm* form = owner_.OwnerForm();
    if (!owner_.ScreenSnap || !form || !form->HandleAllocated() || owner_.Metrics().IsZoomed() ||
        owner_.Metrics().IsIconic())
        return;
    Snap(x, y, ShownRect(true));
}

void TSkSnapPart::Snap(int& x, int& y, const TRect& window) {
    TForm* form = owner_.OwnerForm();
    // A form moved by its master (the master sends SKC_GLUEDMOVE around the move) neither snaps
    // nor unglues, so following its master does not break the glue.
    if (owner_.FormState() & kFsGluedMove) return;
    // A form the user moves itself is no longer glued.
    UnglueForm(form);
    // Forms glued to this one are left out as targets: they follow this form, so snapping to them
    // would pin it to forms that move with it.
    std::vector<TRect> others;
    for (TForm* other : OtherShownForms(form))
        if (!IsGluedChild(other)) others.push_back(WindowRectOfForm(other));
    const TPoint snapped = SnapPosition(x, y, window, GetWindowWorkArea(form->Handle()), others,
                                        owner_.Metrics().OuterOffsets(), owner_.SnapBuffer);
    x = snapped.X;
    y = snapped.Y;
}

TRect TSkSnapPart::ShownRect(bool useBorderWindow) {
    const TRect own = WindowRectOfForm(owner_.OwnerForm());
    TSkBorderForm* border = owner_.BorderForm();
    if (!useBorderWindow || !border || !border->Handle()) return own;
    RECT b{};
    ::GetWindowRect(border->Handle(), &b);
    // Example: border window at (100, 50) with offsets 8 and 30, form 400 by 300, gives {108, 80,
    // 508, 380}.
    const int left = b.left + border->LeftOffset(), top = b.top + border->TopOffset();
    return {left, top, left + own.Width(), top + own.Height()};
}

void TSkSnapPart::UpdateGluedForms() {
    TForm* form = owner_.OwnerForm();
    // Both rectangles are grown by the outer offsets before the touch test, and the offset
    // recorded is between the grown corners: self grown at (0, 0), other at (300, 0), gives (300,
    // 0).
    if (!form || !form->HandleAllocated() || owner_.GluedForms.empty()) return;
    const TMargins outer = owner_.Metrics().OuterOffsets();
    const TRect self = Grow(WindowRectOfForm(form), outer);
    for (const std::string& name : owner_.GluedForms)
        for (TForm* other : OtherShownForms(form)) {
            if (other->Name != name) continue;
            const TRect r = Grow(WindowRectOfForm(other), outer);
            if (RectsTouch(self, r)) GlueForm(other, form, r.Left - self.Left, r.Top - self.Top);
        }
}

void TSkSnapPart::MoveGluedForms(bool useBorderWindow) {
    TForm* form = owner_.OwnerForm();
    // A form that is itself being moved by its master does not move its own glued forms in turn.
    if (!form || !form->HandleAllocated() || (owner_.FormState() & kFsGluedMove) || owner_.GluedForms.empty()) return;
    const TMargins outer = owner_.Metrics().OuterOffsets();
    const TRect self = Grow(ShownRect(useBorderWindow), outer);
    // The pairs are copied: a moved form's handlers may change the list.
    const std::vector<TSkGluedPair> pairs = GluedPairs();
    for (const std::string& name : owner_.GluedForms)
        for (const TSkGluedPair& pair : pairs) {
            TForm* glued = pair.Glued.Get();
            // Only pairs whose master is this form and whose glued form carries one of the listed
            // names are moved.
            if (pair.Master.Get() != form || !glued || glued->Name != name || !glued->HandleAllocated()) continue;
            HWND wnd = glued->Handle();
            // Worked numbers: form at x 100 with outer.Left 10 gives self.Left 90; OffsetX 300
            // puts the glued form at 90 + 300 + 10 = 400.
            SendSkinCommand(wnd, SKC_GLUEDMOVE, 1);
            // The offsets were taken between the grown rectangles: the glued
            // window sits inside its own grown rectangle by the same offsets.
            glued->SetBounds(self.Left + pair.OffsetX + outer.Left, self.Top + pair.OffsetY + outer.Top, glued->Width(),
                             glued->Height());
            // SetBounds may have destroyed the glued window, so the closing command is sent only
            // if it still exists.
            if (::IsWindow(wnd)) SendSkinCommand(wnd, SKC_GLUEDMOVE, 0);
        }
}

// Only pairs whose master is this provider's form count.
bool TSkSnapPart::IsGluedChild(TForm* form) const {
    for (const TSkGluedPair& p : GluedPairs())
        if (p.Glued.Get() == form && p.Master.Get() == owner_.OwnerForm()) return true;
    return false;
}

void TSkSnapPart::SnapWindowPos(WINDOWPOS& pos) {
    TForm* form = owner_.OwnerForm();
    // Size-only changes (SWP_NOMOVE) and hidden, maximised or minimised forms keep the position
    // the system proposed.
    if (!owner_.ScreenSnap || (pos.flags & SWP_NOMOVE) || !form || !form->Showing() || owner_.Metrics().IsZoomed() ||
        owner_.Metrics().IsIconic())
        return;
    int x = pos.x, y = pos.y;
    SnapToEdges(x, y);
    pos.x = x;
    pos.y = y;
}

}  // namespace ad::skin::forms
