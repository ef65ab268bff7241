// Painting controls into images: the child windows of a window printed into
// a DC at their places, and leaving windowless children out of a DC's clip.
// A container's graphic children need no painting of the skin's: the
// container paints them itself in each of its paints and prints, after what
// it paints beneath them.
#pragma once

#include <windows.h>

#include "base/Geometry.h"
#include "framework/Controls.h"

namespace ad::skin {

// Every visible child window of wnd painted into dc with WM_PRINT at its
// position in wnd's client area, recursively (SKC_SETPRINTDC around each),
// over wnd's graphic children, painted first: a form's image with its
// controls, a dialog's before its animation.
void PrintChildWindows(HWND wnd, HDC dc);

// Clips the visible windowless children of control out of dc: nothing, as
// graphic children stay in the clip: they are painted over what the
// container paints beneath them, after it.
inline void ExcludeGraphicChildren(HDC dc, TWinControl* control, int x, int y) {
    (void)dc, (void)control, (void)x, (void)y;
}

}  // namespace ad::skin
