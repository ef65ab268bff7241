// The offsets derived from a frame layout.
#include "skin/forms/SkFrameLayout.h"

#include <algorithm>

namespace ad::skin::forms {

// Shadow.Left and Shadow.Top become the top-left corner and the right and bottom margins are taken
// off the size: with margins of 8 a 300 x 200 image gives {8, 8, 292, 192}.
TRect TSkFrameLayout::Inner(int width, int height) const {
    return {Shadow.Left, Shadow.Top, width - Shadow.Right, height - Shadow.Bottom};
}

RECT TSkFrameLayout::Placement(const RECT& windowRect, int imageWidth, int imageHeight) const {
    const int left = windowRect.left - LeftOffset();
    // For an extended title the image starts ExtraTitle + Shadow.Top + 4 pixels above the window
    // instead of TopOffset(), so it sits 4 pixels higher than usual; the left edge always moves by
    // LeftOffset(), e.g. Shadow.Left 8 and ExtraBorder 2 put it 10 pixels left of the window.
    const int top = windowRect.top - (ExtendedTitle ? ExtraTitle + Shadow.Top + 4 : TopOffset());
    return {left, top, left + imageWidth, top + imageHeight};
}

TRect TSkFrameLayout::ClientCut(int clientWidth, int clientHeight) const {
    // With one menu line of 19 pixels the band is 20 high; the cut starts 20 above ClientOffsetY
    // and grows by 20, so its bottom stays at ClientOffsetY + clientHeight, and negative client
    // sizes count as 0.
    const int menu = MenuLines > 0 ? MenuLines * MenuLineHeight + 1 : 0;
    const int x = ClientOffsetX, y = ClientOffsetY - menu;
    return {x, y, x + std::max(0, clientWidth), y + menu + std::max(0, clientHeight)};
}

}  // namespace ad::skin::forms
