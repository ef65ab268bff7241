// A speed button's own look: frame, glyph and caption.
#include "framework/SpeedButtonFace.h"

#include <algorithm>
#include <cstring>

#include "framework/Handles.h"

namespace ad {

namespace {

// The held-down face: face and highlight pixels in a checkerboard.
void FillDither(HDC dc, const RECT& r) {
    // Rows of a one-bit 8 x 8 pattern; CreateBitmap reads each monochrome row as word-aligned,
    // which is why the elements are WORDs and not bytes.
    static const WORD kRows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    OwnedBitmap pattern(::CreateBitmap(8, 8, 1, 1, kRows));
    // The brush is made only when the bitmap was; if either fails, nothing is painted and the area
    // keeps what lies under it.
    OwnedBrush brush(pattern ? ::CreatePatternBrush(pattern.Get()) : nullptr);
    if (!brush) return;
    // A monochrome pattern brush paints its two bit values in the DC's text and background
    // colours. Setting those to face and highlight gives the dither's colours, and both are put
    // back after the fill.
    const COLORREF text = ::SetTextColor(dc, ::GetSysColor(COLOR_BTNFACE));
    const COLORREF back = ::SetBkColor(dc, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    ::FillRect(dc, &r, brush.Get());
    ::SetTextColor(dc, text);
    ::SetBkColor(dc, back);
}

// The frame, returning what lies inside it.
RECT PaintFrame(HDC dc, RECT r, const TSpeedButtonFace& face) {
    // Pressed and held down both draw the flat button's sunken edge.
    const bool sunk = face.Pushed || face.Down;
    if (!face.Flat) {
        // The system's push button, as its own window draws it.
        UINT state = DFCS_BUTTONPUSH;
        // Pressed and checked are passed separately, so DrawFrameControl itself draws the sunken
        // and held-down looks of the non-flat frame.
        if (face.Pushed) state |= DFCS_PUSHED;
        if (face.Down) state |= DFCS_CHECKED;
        ::DrawFrameControl(dc, &r, DFC_BUTTON, state);
        ::InflateRect(&r, -2, -2);
        return r;
    }
    // A flat button shows an edge only when sunk, or when hot and enabled. A disabled button under
    // the mouse is plain face colour, and BF_MIDDLE fills the edge's inside with the button face.
    if (sunk || (face.Hot && face.Enabled)) {
        ::DrawEdge(dc, &r, sunk ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT | BF_MIDDLE);
    } else {
        OwnedBrush brush(::CreateSolidBrush(face.Color));
        ::FillRect(dc, &r, brush.Get());
    }
    ::InflateRect(&r, -1, -1);
    // The dither is drawn only while held down and not hot; a held-down button under the mouse
    // shows the plain face inside its sunken edge.
    if (face.Down && !face.Hot) FillDither(dc, r);
    return r;
}

// A greyed copy of a strip's image: its dark opaque pixels embossed, a
// highlight copy a pixel down and right under a shadow-coloured one.
void DrawGreyedGlyph(HDC dc, const TBitmap32& strip, int numGlyphs, int index, int x, int y) {
    // At least one image, so the width division below never divides by zero.
    numGlyphs = std::max(1, numGlyphs);
    const int w = strip.Width() / numGlyphs, h = strip.Height();
    if (w <= 0 || h <= 0) return;
    // One pixel wider and taller than an image, so the highlight copy shifted by (1, 1) still
    // fits.
    DibSection32 cell(w + 1, h + 1);
    if (!cell) return;
    // All zero means fully transparent, and these pixels also meet AlphaBlend's
    // premultiplied-alpha rule.
    for (int row = 0; row <= h; ++row) std::fill(cell.Row(row), cell.Row(row) + w + 1, 0u);
    const bool keyed = GlyphIsKeyed(strip);
    auto pixel = [&](int col, int row) {
        uint32_t v = 0;
        // Row-major, 4 bytes a pixel; index * w moves to that image in the strip. For w = 8 and
        // index 2, col 0 reads strip column 16.
        std::memcpy(&v, strip.Data() + 4 * (size_t(row) * size_t(strip.Width()) + size_t(index * w + col)), 4);
        return v;
    };
    // The key is the image's first pixel of its last data row, without alpha.
    const uint32_t key = pixel(0, h - 1) & 0xFFFFFF;
    const uint32_t highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT), shadow = ::GetSysColor(COLOR_BTNSHADOW);
    auto opaque = [](COLORREF c) {
        // COLORREF keeps red in its low byte, so the channels are swapped into ARGB with full
        // alpha.
        return 0xFF000000u | (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
    };
    // Pass 0 draws the highlight one pixel down and right, then pass 1 draws the shadow at (0, 0)
    // over it. Where the two overlap, the shadow wins, so the highlight shows only on the
    // lower-right side.
    for (int pass = 0; pass < 2; ++pass) {
        const int d = pass == 0 ? 1 : 0;
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) {
                const uint32_t v = pixel(col, row);
                // When keyed, a pixel shows unless its colour is the key; otherwise it shows when
                // its alpha is at least 128.
                const bool shown = keyed ? (v & 0xFFFFFF) != key : (v >> 24) >= 128;
                // Luma weighted 30/59/11 percent. RGB(120, 0, 0) gives 36, below 0xC0, so it is
                // drawn; light pixels are left out.
                const uint32_t luma = (((v >> 16) & 0xFF) * 30 + ((v >> 8) & 0xFF) * 59 + (v & 0xFF) * 11) / 100;
                if (shown && luma < 0xC0) cell.Row(row + d)[col + d] = opaque(pass == 0 ? highlight : shadow);
            }
    }
    OwnedMemoryDC mem(::CreateCompatibleDC(dc));
    if (!mem) return;
    SelectObjectScope selected(mem.Get(), cell.Get());
    // AC_SRC_ALPHA blends by each pixel's own alpha, so the zeroed cell pixels leave the DC as it
    // was.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::GdiAlphaBlend(dc, x, y, w + 1, h + 1, mem.Get(), 0, 0, w + 1, h + 1, blend);
}

}  // namespace

int SpeedButtonGlyphIndex(const TSpeedButtonFace& face) {
    const int n = std::max(1, face.NumGlyphs);
    // Disabled wins over every other state. With a single image it answers -1, which the painter
    // takes as "draw a greyed copy of image 0".
    if (!face.Enabled) return n > 1 ? 1 : -1;
    // Pressed wins over held down: a held-down, pressed button with four images shows image 2.
    if (face.Pushed && n > 2) return 2;
    if (face.Down && n > 3) return 3;
    return 0;
}

void PaintSpeedButtonFace(HDC dc, const RECT& r, const TSpeedButtonFace& face) {
    RECT inside = PaintFrame(dc, r, face);
    // Pressed content moves one pixel right and down.
    if (face.Pushed) ::OffsetRect(&inside, 1, 1);
    // DEFAULT_GUI_FONT stands in when the face has no font.
    SelectObjectScope font(dc, face.Font ? face.Font : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
    const int numGlyphs = std::max(1, face.NumGlyphs);
    SIZE glyph{};
    // The glyph size stays zero unless every image is at least one pixel wide and the strip has
    // rows; with a zero size no glyph is drawn.
    if (face.Glyph && face.Glyph->Width() >= numGlyphs && face.Glyph->Height() > 0)
        glyph = {face.Glyph->Width() / numGlyphs, face.Glyph->Height()};
    // A caption alone is measured and drawn as the system's button does: the
    // measure, centred in the room there is, counts the room's own centring.
    const UINT flags = DT_SINGLELINE | DT_CENTER | DT_VCENTER | (face.RightToLeft ? DT_RTLREADING : 0);
    SIZE caption{};
    if (!face.Caption.empty()) {
        RECT measure = inside;
        ::DrawTextW(dc, face.Caption.c_str(), -1, &measure, DT_CALCRECT | (glyph.cx > 0 ? flags & ~DT_VCENTER : flags));
        caption = {measure.right - measure.left, measure.bottom - measure.top};
    }
    const TBitBtnPlacement place = BitBtnLayout(inside, glyph, caption, face.Layout, face.Margin, face.Spacing);
    if (glyph.cx > 0) {
        // -1 means disabled without an image of its own, so a greyed copy of image 0 is drawn.
        const int index = SpeedButtonGlyphIndex(face);
        if (index >= 0)
            DrawGlyphImage(dc, *face.Glyph, numGlyphs, index, place.Glyph.x, place.Glyph.y);
        else
            DrawGreyedGlyph(dc, *face.Glyph, numGlyphs, 0, place.Glyph.x, place.Glyph.y);
    }
    if (caption.cx > 0) {
        // The last-but-one argument asks for the disabled caption when the button is not enabled.
        DrawButtonCaption(dc, face.Caption, place.Caption, flags, !face.Enabled, face.TextColor);
    }
}

}  // namespace ad
