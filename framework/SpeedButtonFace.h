// How a speed button without a skin paints itself into a DC, window-free:
// the system's push-button frame (raised; sunken while pressed; sunken over a
// face-and-highlight dither while held down), or when Flat no frame but a
// thin raised edge while the mouse is over it and a sunken one while pressed
// or held down; then the glyph (the image for the state out of NumGlyphs, a
// greyed copy of the first when disabled without an image of its own) and
// the caption, placed by Layout, Margin and Spacing, moved by a pixel while
// pressed, embossed when disabled.
#pragma once

#include <windows.h>

#include <string>

#include "base/Bitmap32.h"
#include "framework/Buttons.h"

namespace ad {

// What the button shows now, as its painter reads it.
struct TSpeedButtonFace {
    bool Down = false;    // held down (Down)
    bool Pushed = false;  // pressed by the mouse with the cursor over it
    bool Enabled = true;
    bool Flat = false;
    bool Hot = false;                  // the mouse is over it (only a flat button shows it)
    // NumGlyphs images side by side: up, disabled, pressed, held down.
    const TBitmap32* Glyph = nullptr;
    int NumGlyphs = 1;
    TButtonLayout Layout = TButtonLayout::blGlyphLeft;
    int Margin = -1;
    int Spacing = 4;
    std::wstring Caption;
    HFONT Font = nullptr;
    COLORREF TextColor = 0;
    COLORREF Color = 0;  // a flat button's face
    bool RightToLeft = false;
};

// Paints the button into r of dc.
void PaintSpeedButtonFace(HDC dc, const RECT& r, const TSpeedButtonFace& face);

// The image of the strip a button in this state shows: up 0, disabled 1,
// pressed 2, held down 3, each only when the strip has it (else 0).
int SpeedButtonGlyphIndex(const TSpeedButtonFace& face);

}  // namespace ad
