// The provider's window and style and the frame layout the border window
// reads (the hit test is the non-client mouse's: SkNonClientMousePart.h).
#include "skin/adapters/SkScrollWnd.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/SkinFormMetrics.h"
#include "skin/forms/provider/SkinProvider.h"
#include "skin/forms/SkinTitleBar.h"

namespace ad::skin::forms {

HWND TSkinProvider::Wnd() const { return form_ && form_->HandleAllocated() ? form_->Handle() : nullptr; }

LONG_PTR TSkinProvider::Style() const {
    HWND wnd = Wnd();
    return wnd ? ::GetWindowLongPtrW(wnd, GWL_STYLE) : 0;
}

TPoint TSkinProvider::ClientOffset() const {
    auto* self = const_cast<TSkinProvider*>(this);  // the offsets only read the window and the skin
    return {self->Metrics().ClientOffsetX(), self->Metrics().ClientOffsetY()};
}

// ---- What the border window reads ------------------------------------------------------

TSkFrameLayout TSkinProvider::FrameLayout() {
    TSkFrameLayout layout;
    layout.Shadow = metrics_.ShadowMargins();
    layout.BorderWidth = metrics_.BorderWidthTotal(true);
    layout.SystemBorderWidth = metrics_.BorderWidthTotal(false);
    layout.TopBorder = metrics_.TopBorderTotal(true);
    layout.CaptionHeight = metrics_.CaptionHeight();
    layout.ExtraTitle = metrics_.ExtraTitleHeight();
    layout.ExtraBorder = metrics_.ExtraBorderWidth();
    layout.ClientOffsetX = metrics_.ClientOffsetX();
    layout.ClientOffsetY = metrics_.ClientOffsetY();
    layout.MenuLines = menuLine_.Count();
    layout.MenuLineHeight = menuLine_.Height();
    layout.ExtendedTitle = metrics_.ExtendedTitle();
    layout.IconRect = titleLayout_.IconRect();
    return layout;
}

bool TSkinProvider::PaintsBorder() { return form_ && drawNonClientArea_ && !form_->Destroying(); }

// ---- Limits of a maximised form --------------------------------------------------------

}  // namespace ad::skin::forms
