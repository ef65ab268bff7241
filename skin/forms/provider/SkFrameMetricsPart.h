// TSkFrameMetricsPart: the measures of a skinned form's frame in the provider's
// window image: the window's state (zoomed, iconic, sizeable, bordered), the
// caption's and borders' sizes with and without the skin, what an extended
// border adds (shadow, extra title and border), the image's size and where
// the client lies in it, the title icon's size, the count of caption buttons,
// the size grip's place, the window's size limits and the place of a
// maximised form. It keeps whether a maximising form's title is taller than
// the system's. The provider owns one; its FrameLayout reads it for the
// border window.
#pragma once

#include <windows.h>

#include "base/Geometry.h"
#include "framework/Controls.h"
#include "skin/forms/provider/SkProviderPart.h"

namespace ad::skin::forms {

class TSkinProvider;

class TSkFrameMetricsPart : public TSkProviderPart {
public:
    explicit TSkFrameMetricsPart(TSkinProvider& owner);
    ~TSkFrameMetricsPart();

    // ---- The window's state ----
    bool IsZoomed();
    bool IsIconic();
    bool IsMainForm();
    bool IsSizeable();
    bool HasBorder();
    // The help button is shown (the form offers help).
    bool HelpShown() const;

    // ---- Caption and borders ----
    int CaptionHeight(bool useSkin = true);
    int TitleHeightOfSkin(bool maximised);
    int ExtraCaptionHeight(bool maximised);
    int TitleTopOffset();
    int BorderWidthTotal(bool useSkin = true);
    int TopBorderTotal(bool useSkin = true);
    // The frame's rows below the client (and its own horizontal bar).
    int FrameBelowClient();
    // The caption's rows in the window itself, below its top border: the
    // system's, or the skin's where the window wears the skin's frame.
    int OwnCaptionHeight();
    bool ExtBordersAllowed();
    TMargins ShadowMargins();
    // What the border window adds above the window and beside it (0 without one).
    int ExtraTitleHeight();
    int ExtraBorderWidth();
    // How much wider than the system's the frame's sides are: what the border
    // window adds, or what the frame the window wears adds to the system's.
    int BorderBeyondSystem();
    // What the extended border adds around the window (all 0 without one).
    TMargins OuterOffsets();
    // A maximising form's title is taller than the system's (set by GetMinMaxInfo).
    bool ExtendedTitle() const { return extendedTitle_; }

    // ---- The window image ----
    int ImageWidth();
    int ImageHeight();
    int ClientOffsetX();
    int ClientOffsetY();
    int TitleAreaHeight();
    bool ShowsTitleIcon();
    int TitleIconWidth();
    int TitleIconHeight();
    int SysButtonCount();
    TPoint GripPosition();
    TPoint WindowOrigin();
    // ---- Where the window's parts lie in the image (every painter, copier
    // and hit test of the bar items and caption buttons goes by these) ----
    // The image point of the window's top-left corner: what a border window
    // shows before it (shadow, extra border, extra title); (0, 0) without one.
    TPoint WindowOffsetInImage();
    // The menu line's rows in the image: inside the frame's sides, below the
    // title; and its last row, where a maximised MDI child's buttons lie.
    TRect MenuLineInImage();
    TRect LastMenuRowInImage();
    // Where the window image's corner lies on the screen: the border
    // window's corner when there is one (shadow, extra border and title
    // before the form), else the window's.
    TPoint ImageOrigin();

    // ---- Limits ----
    // WM_GETMINMAXINFO's limits (the message still goes on).
    void GetMinMaxInfo(MINMAXINFO& info);
    void WMGetMinMaxInfo(TMessage& m);
    // The window's size limits as WM_GETMINMAXINFO gives them.
    MINMAXINFO SizeLimits();

private:
    int ShownBarThickness(int kind);

    bool extendedTitle_ = false;
};

}  // namespace ad::skin::forms
