// TSkSnapPart: a skinned form's place among the other forms as it moves. It
// snaps a proposed position to the edges of the other shown forms and of the
// work area (SnapBuffer pixels, when ScreenSnap is on), records which of the
// forms named in GluedForms touch the form, and moves those glued forms with
// it. The geometry itself is SkinSnap.h's, the process's pairs of glued forms
// SkinGluedForms.h's. The provider owns one.
#pragma once

#include <windows.h>

#include "base/Geometry.h"
#include "skin/forms/provider/SkProviderPart.h"

namespace ad {
class TForm;
}

namespace ad::skin::forms {

class TSkinProvider;

class TSkSnapPart : public TSkProviderPart {
public:
    explicit TSkSnapPart(TSkinProvider& owner);
    ~TSkSnapPart();

    // Snaps a proposed window position to other forms and the work area.
    void SnapToEdges(int& x, int& y);
    // A move of the shown form (WM_WINDOWPOSCHANGING) snaps when ScreenSnap is
    // set and the form is neither maximised nor minimised.
    void SnapWindowPos(WINDOWPOS& pos);
    // The same for the form's position a blended move's border window
    // proposes (with ScreenSnap, for a form neither maximised nor minimised).
    void SnapDraggedBorder(int& x, int& y);
    // Records which forms named in GluedForms touch this form.
    void UpdateGluedForms();
    // Moves the forms glued to this form after it moved (useBorderWindow:
    // after its border window moved, where a blended move shows the form);
    // the border windows, the form's and theirs, are taken in by the outer offsets.
    void MoveGluedForms(bool useBorderWindow);
    bool IsGluedChild(TForm* form) const;

private:
    // Snaps (x, y) for the form's window rectangle at window.
    void Snap(int& x, int& y, const TRect& window);
    // The form's window rectangle where it shows: where its border window
    // carries it during a blended move, else its own.
    TRect ShownRect(bool useBorderWindow);
};

}  // namespace ad::skin::forms
