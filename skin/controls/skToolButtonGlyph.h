// The image of a tool button of a system toolbar, drawn by the glyph painter
// into the button's bitmap in the look of its custom-draw state: the
// toolbar's disabled, hot or normal image list, shifted while pressed, grey
// where the skin discolours glyphs. The toolbar adapter calls it for each
// button it paints.
#pragma once

#include <windows.h>

#include "base/Bitmap32.h"
#include "base/Geometry.h"

namespace ad::skin::controls {

// Where a tool button's image of imageWidth x imageHeight lies in the button
// (button coordinates): 5 from the left and centred in height in a list-style
// toolbar; otherwise centred (8 further left for a drop-down button) and 1
// to the right, with the caption's line ("A" in the toolbar's font and 3)
// kept free below it when the button has a caption.
TRect ToolButtonImageRect(HWND toolbar, int index, int imageWidth, int imageHeight);

// Draws the image of the toolbar's button index into target (the button's
// bitmap, its top-left the button's) in the custom-draw state drawState
// (CDIS_*): pressed or checked 2, hot 1, else 0.
void DrawToolButtonImage(HWND toolbar, int index, UINT drawState, const TImageView32& target);

}  // namespace ad::skin::controls
