// TSkTitleLayoutPart: where the title of a skinned form lies in the provider's
// window image: its rows (top, bottom, centre line), the title icon's
// rectangle, the right edge the caption buttons leave to the caption text
// and, with a title bar, the text's span between the bar's items; and the
// caption font, made at the skin's scale. It lays the title out (placing the
// caption buttons and arranging the title bar's items on the way). The
// provider owns one.
#pragma once

#include <windows.h>

#include "base/Geometry.h"
#include "framework/Handles.h"
#include "skin/forms/provider/SkProviderPart.h"

namespace ad::skin::forms {

class TSkinProvider;

class TSkTitleLayoutPart : public TSkProviderPart {
public:
    explicit TSkTitleLayoutPart(TSkinProvider& owner);
    ~TSkTitleLayoutPart();

    // The title's rows, the icon and the caption buttons placed for the
    // window as it is; the title bar's items arranged in what is left.
    void Layout();
    // Hands the bar its area (right: the caption buttons' left, fullRight: the
    // title's right edge) and lets it arrange its items.
    void ArrangeTitleBar(int right, int fullRight);

    // y of the title centre line, its top and bottom rows, and the right edge
    // left to the caption text (window-image coordinates).
    int CentreY() const { return centreY_; }
    int Top() const { return top_; }
    int Bottom() const { return bottom_; }
    int TextRight() const { return textRight_; }
    const TRect& IconRect() const { return iconRect_; }
    // The caption text's span when a bar is shown (window-image x).
    int BarTextLeft() const { return barTextLeft_; }
    int BarTextRight() const { return barTextRight_; }
    // Where the system menu opens under the title icon (window-image coordinates).
    TPoint SystemMenuPoint(bool iconic) const;

    // The caption font at the skin's scale (made again when the scale changes).
    HFONT CaptionFont();
    // The caption font is made again at its next use (the system's font changed).
    void ForgetCaptionFont() { captionFont_.Reset(); }
    // The system's settings changed (WM_SETTINGCHANGE's wParam): a new caption font is made.
    void SettingChanged(WPARAM what);

private:
    TRect iconRect_;
    int centreY_ = 0;
    int top_ = 0;
    int bottom_ = 0;
    int textRight_ = 0;
    int barTextLeft_ = 0, barTextRight_ = 0;
    OwnedFont captionFont_;
    int captionFontLevel_ = -1;
};

}  // namespace ad::skin::forms
