// Frame rendering into device-independent bitmaps and masks, placement of a
// frame in a target, and the software compositor.
#include "gif/GIFRender.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/MulDiv.h"
#include "gif/GIFColorReduction.h"

namespace ad::gif {

// Turns a frame's index bytes into an 8-bit bitmap with an optional one-bit transparency mask,
// maps frame bounds onto a target rectangle or a set of tiles, and composes all frames into
// full-screen 32-bit snapshots. GIFRenderFrame either copies the indices under the frame's own
// palette or dithers the palette colours into the fixed palette from GIFNetscapePalette, and
// reports progress to the frame's picture. GIFComposeFrames plays the frames in list order on one
// screen bitmap and applies each frame's disposal only when the next non-empty frame is about to
// draw. All scaling goes through GIFMulDiv, which rounds.
int GIFMulDiv(int a, int b, int c) { return MulDivRound(a, b, c); }

// Builds a 256-entry table so that any pixel byte can index it directly. Indices at or past the
// map's Count take entry 0, and an empty map leaves all 256 entries default-constructed.
std::vector<TGIFColor> GIFIndexColors(TGIFSubImage& frame) {
    TGIFColorMap& map = frame.EffectiveColorMap();
    std::vector<TGIFColor> colors(256);
    if (map.Count == 0) return colors;
    for (int i = 0; i < 256; ++i) colors[size_t(i)] = map.Entry(i < map.Count ? i : 0);
    return colors;
}

TGIFRenderedFrame GIFRenderFrame(TGIFSubImage& frame, bool dither, bool buildMask) {
    TGIFRenderedFrame out;
    out.Width = frame.Width();
    out.Height = frame.Height();
    TGIFColorMap& map = frame.EffectiveColorMap();
    // With dithering, the output uses the fixed palette and the indices are recomputed. Without
    // it, the frame's own indices are copied and keep the frame's colours.
    out.Palette = dither ? GIFNetscapePalette() : TGIFPalette(map.Data.begin(), map.Data.begin() + map.Count);
    // An empty frame still returns its size and palette, but it gets no bitmap and no mask.
    if (frame.Empty()) return out;

    TGifPicture* image = frame.Image;
    auto progress = [&](TProgressStage stage, int percent) {
        if (image) image->Progress(stage, percent, false, gifmsg::Rendering);
    };
    progress(psStarting, 0);
    const int w = frame.Width(), h = frame.Height();
    const int transparent = frame.TransparentIndex();
    const bool mask = buildMask && transparent >= 0;
    std::vector<uint8_t> maskBits;
    // Mask rows hold one bit per pixel, with the leftmost pixel in the high bit, and are padded to
    // whole 16-bit words. A width of 20 needs 20 bits, which round up to 32, so each row takes 4
    // bytes.
    const int maskStride = (w + 15) / 16 * 2;
    if (mask) maskBits.assign(size_t(maskStride) * size_t(h), 0);
    bool anyTransparent = false;

    out.Dib = std::make_unique<TDIBWriter>(&out.Palette, h, w, pf8bit);
    std::vector<TGIFColor> colors;
    TNetscapeColorLookup lookup;
    std::unique_ptr<TFloydSteinbergDitherer> ditherer;
    uint8_t fill = 0;
    if (dither) {
        colors = GIFIndexColors(frame);
        ditherer = std::make_unique<TFloydSteinbergDitherer>(w, lookup);
        if (mask) {
            // The value under the mask; the mask hides it whatever it is.
            const TGIFColor& t = colors[size_t(transparent)];
            // Each channel is divided by 51 and the sum is offset by one. White (255, 255, 255)
            // gives 5 + 30 + 180 + 1 = 216, and black gives 1.
            fill = uint8_t(t.Blue / 51 + GIFMulDiv(6, t.Green, 51) + GIFMulDiv(36, t.Red, 51) + 1);
        }
    }
    for (int y = 0; y < h; ++y) {
        if (y % 32 == 0) progress(psRunning, int(int64_t(y) * 100 / h));
        const uint8_t* src = frame.Data() + size_t(y) * size_t(w);
        uint8_t* dst = out.Dib->ScanLine(y);
        uint8_t* maskRow = mask ? maskBits.data() + size_t(y) * size_t(maskStride) : nullptr;
        if (!dither) {
            std::memcpy(dst, src, size_t(w));
            if (mask)
                for (int x = 0; x < w; ++x)
                    if (src[x] == transparent) {
                        maskRow[x >> 3] |= uint8_t(0x80 >> (x & 7));
                        anyTransparent = true;
                    }
            continue;
        }
        // Transparent pixels are skipped by the loop below, so the row is prefilled to give them a
        // defined value.
        if (mask) std::memset(dst, fill, size_t(w));
        uint8_t r, g, b;
        // The ditherer walks the row in its own Direction, and the loop ends once Column leaves
        // 0..w-1, so every pass must move Column. Transparent pixels step it here, and Dither is
        // left to move it for all other pixels.
        while (ditherer->Column >= 0 && ditherer->Column < w) {
            int x = ditherer->Column;
            if (mask && src[x] == transparent) {
                maskRow[x >> 3] |= uint8_t(0x80 >> (x & 7));
                anyTransparent = true;
                ditherer->Column += ditherer->Direction;
                continue;
            }
            const TGIFColor& c = colors[src[x]];
            dst[x] = uint8_t(ditherer->Dither(c.Red, c.Green, c.Blue, r, g, b));
        }
        ditherer->NextLine();
    }
    // The mask is kept only when some pixel really was transparent. Otherwise Mask and MaskStride
    // are left untouched.
    if (anyTransparent) {
        out.Mask = std::move(maskBits);
        out.MaskStride = maskStride;
    }
    frame.MaskStale = false;
    progress(psEnding, 100);
    return out;
}

TRect GIFFrameTargetRect(const TGIFSubImage& frame, const TRect& target, int imageWidth, int imageHeight) {
    int tw = target.Width(), th = target.Height();
    // Both edges are scaled from image coordinates, rather than the width, so frames that touch in
    // the image still touch in the target. For example, a frame at x 10, 20 wide, in a 100-wide
    // image drawn into 200 pixels spans 20 to 60.
    return {target.Left + GIFMulDiv(frame.Left(), tw, imageWidth), target.Top + GIFMulDiv(frame.Top(), th, imageHeight),
            target.Left + GIFMulDiv(frame.Left() + frame.Width(), tw, imageWidth),
            target.Top + GIFMulDiv(frame.Top() + frame.Height(), th, imageHeight)};
}

std::vector<TRect> GIFFrameTiles(const TGIFSubImage& frame, const TRect& target, int imageWidth, int imageHeight) {
    std::vector<TRect> tiles;
    if (imageWidth <= 0 || imageHeight <= 0) return tiles;
    // Repeats the frame rectangle every image width and height, starting at the frame's offset
    // inside the target. The tiles keep the frame's own size and are not clipped to the target.
    for (int y = target.Top + frame.Top(); y < target.Bottom; y += imageHeight)
        for (int x = target.Left + frame.Left(); x < target.Right; x += imageWidth)
            tiles.push_back({x, y, x + frame.Width(), y + frame.Height()});
    return tiles;
}

// ---- Software compositor ----------------------------------------------------

static void FillArea(TBitmap32& bmp, const TRect& r, TGIFColor c) {
    TImageView32 v = bmp.View();
    for (int y = std::max(r.Top, 0); y < std::min(r.Bottom, v.Height); ++y)
        for (int x = std::max(r.Left, 0); x < std::min(r.Right, v.Width); ++x) {
            uint8_t* p = v.Pixel(x, y);
            p[0] = c.Blue;
            p[1] = c.Green;
            p[2] = c.Red;
            p[3] = 0xFF;
        }
}

std::vector<TGIFComposedFrame> GIFComposeFrames(TGifPicture& picture, TGIFColor background) {
    std::vector<TGIFComposedFrame> out;
    TBitmap32 screen(picture.Width(), picture.Height()), saved;
    FillArea(screen, {0, 0, picture.Width(), picture.Height()}, background);
    int pending = 0;  // disposal of the frame shown last
    TRect pendingRect;
    for (int i = 0; i < picture.Frames.Count(); ++i) {
        TGIFSubImage& f = *picture.Frames.Frames(i);
        // Empty frames are skipped without touching pending, so the previous frame's disposal
        // waits for the next frame that draws.
        if (f.Empty()) continue;
        // The last drawn frame's disposal is applied only now, just before the next frame draws
        // over it, so the final frame's disposal never takes effect.
        if (pending == dmBackground) FillArea(screen, pendingRect, background);
        if (pending == dmPrevious) screen = saved;
        int disposal = f.Disposal();
        if (disposal > dmPrevious) disposal = dmNoDisposal;
        if (disposal == dmPrevious) saved = screen;
        std::vector<TGIFColor> colors = GIFIndexColors(f);
        int transparent = f.TransparentIndex();
        TImageView32 v = screen.View();
        for (int y = 0; y < f.Height(); ++y) {
            int sy = f.Top() + y;
            if (sy >= v.Height) break;
            const uint8_t* row = f.Data() + size_t(y) * size_t(f.Width());
            for (int x = 0; x < f.Width(); ++x) {
                int sx = f.Left() + x;
                if (sx >= v.Width) break;
                // A TransparentIndex of -1 never equals a byte, so frames without transparency
                // draw every pixel.
                if (row[x] == transparent) continue;
                const TGIFColor& c = colors[row[x]];
                uint8_t* p = v.Pixel(sx, sy);
                p[0] = c.Blue;
                p[1] = c.Green;
                p[2] = c.Red;
                p[3] = 0xFF;
            }
        }
        // Each entry pairs the frame's index in the list with the screen after drawing that frame.
        // The indices of skipped empty frames are absent.
        out.push_back({i, screen});
        pending = disposal;
        pendingRect = f.BoundsRect();
    }
    return out;
}

}  // namespace ad::gif
