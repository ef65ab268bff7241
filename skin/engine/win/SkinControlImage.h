// Painting controls into images: the child windows of a window printed into
// a DC at their places, the children of a container into a DC, and leaving
// windowless children out of a DC's clip.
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

// Paints the container's graphic children into dc with the container's
// client origin at offset (TWinControl::PaintControls): a nested call does
// nothing, and a DC with nothing visible tells the container
// (SKC_SETCHILDPAINTING) instead. withBackground and window are the caller's.
void PaintChildrenToDC(HDC dc, TWinControl* container, bool withBackground, HWND window, TPoint offset);

// Clips the visible windowless children of control out of dc: nothing, as
// graphic children stay in the clip: they are painted over what the
// container paints beneath them, after it.
inline void ExcludeGraphicChildren(HDC dc, TWinControl* control, int x, int y) {
    (void)dc, (void)control, (void)x, (void)y;
}

}  // namespace ad::skin
