// TSkNonClientMousePart: the non-client mouse of a skinned form. It answers the
// hit test from the frame metrics and the title layout (the frame's sides,
// the caption buttons, the user title buttons, the title-bar items, the menu
// line and the grip), the parts of it the border window asks for, and the
// non-client mouse messages: hover, press and release of the caption
// elements, the system menu, double-clicks on the caption and the start of
// a move or an outline sizing.
// The provider owns one.
#pragma once

#include <windows.h>

#include "base/Geometry.h"
#include "framework/Controls.h"
#include "skin/forms/provider/SkProviderPart.h"

namespace ad::skin::forms {

class TSkinProvider;

class TSkNonClientMousePart : public TSkProviderPart {
public:
    explicit TSkNonClientMousePart(TSkinProvider& owner);

    // screen point -> hit-test code
    int HitTest(TPoint screenPoint);
    // What the border window asks: the form's own answer (OnExtHitTest, 0
    // for none), the caption element or title button under a point of the
    // image, and whether a point of the image lies in the size grip.
    int ExtHitTest(TPoint screenPoint);
    int ElementHitTest(TPoint imagePoint);
    bool InSizeGrip(TPoint imagePoint);
    // The code of a non-client mouse message: wParam -1 comes from the border
    // window, which knows what lies under the point.
    int NonClientCode(const TMessage& m);
    TPoint ScreenPointOf(const TMessage& m);

    void WMNCHitTest(TMessage& m);
    void WMNCMouseMove(TMessage& m);
    void WMNCLButtonDown(TMessage& m);
    void WMNCLButtonUp(TMessage& m);
    void WMNCLButtonDblClk(TMessage& m);
    void WMNCRButtonDown(TMessage& m);
    void WMNCRButtonUp(TMessage& m);
    void WMMouseLeave(TMessage& m);
    // A release ends a running outline move or size (SkMovesPart.h), else
    // it is the non-client release.
    void WMLButtonUp(TMessage& m);
    // A client mouse move draws a running outline; otherwise it is passed on
    // and the caption elements and the manager's hover window let go.
    void WMMouseMove(TMessage& m);
    // The mouse came over the form: pressed flag off, the form the manager's hover window.
    void CMMouseEnter(TMessage& m);
};

}  // namespace ad::skin::forms
