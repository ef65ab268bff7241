// TSkFrameLayout: the frame, title and border metrics of a skinned window
// with an extended border, as its border window and its painting read them.
// The window that owns the border (a form's provider or a standard dialog's
// adapter) measures them once for each layout it asks the border window to
// show; the offsets derived from them are computed here, so that forms and
// dialogs place, shape and hit-test their border windows alike.
#pragma once

#include <windows.h>

#include "base/Geometry.h"

namespace ad::skin::forms {

struct TSkFrameLayout {
    TMargins Shadow;
    // Side border widths: the skin's (what the border window shows) and the
    // system's (what the window itself has).
    int BorderWidth = 0;
    int SystemBorderWidth = 0;
    // The frame above the title in the image (0 where the title starts at the top).
    int TopBorder = 0;
    // The title band's height in the image.
    int CaptionHeight = 0;
    // What the border window adds above and beside the window.
    int ExtraTitle = 0;
    int ExtraBorder = 0;
    // Where the window's client starts in the image.
    int ClientOffsetX = 0;
    int ClientOffsetY = 0;
    int MenuLines = 0;
    int MenuLineHeight = 0;
    // A maximising form's title taller than the system's: the image starts 4
    // pixels above the shadow margin.
    bool ExtendedTitle = false;
    // The title icon (image coordinates).
    TRect IconRect;

    // Image coordinates of the window's origin.
    int TopOffset() const { return Shadow.Top + ExtraTitle; }
    int LeftOffset() const { return Shadow.Left + ExtraBorder; }
    // The bottom of the title band and of the menu lines below it (image y).
    int TitleBottom() const { return TopBorder + CaptionHeight + Shadow.Top; }
    int MenuBottom() const { return TitleBottom() + MenuLines * MenuLineHeight; }
    // The frame inside the shadow margins of a width x height image.
    TRect Inner(int width, int height) const;
    // Where an image of the given size goes for a window at windowRect (screen).
    RECT Placement(const RECT& windowRect, int imageWidth, int imageHeight) const;
    // The window's client (clientWidth x clientHeight, with the menu lines
    // above it) in the image: the part the border window leaves to the window.
    TRect ClientCut(int clientWidth, int clientHeight) const;
};

}  // namespace ad::skin::forms
