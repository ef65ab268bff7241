// Skin mask painting: nine-part draws, state frames, keyed corners, disabled look.
#include "skin/engine/paint/SkinMaskPaint.h"

#include <algorithm>

#include "skin/engine/image/SkinTypes.h"

namespace ad::skin {
namespace {

constexpr uint32_t kKeyRgb = 0xFF00FF;  // clFuchsia, the same in colour and pixel order

// Only the low three bytes are compared, so a pixel counts as key whatever its top byte holds.
bool IsKey(uint32_t pixel) { return (pixel & 0xFFFFFFu) == kKeyRgb; }

// Filter numbers handed to ResampleBitmap. Hermite is chosen only for the alpha part when the
// target keeps its alpha; every other resample uses Mitchell.
constexpr int kFilterHermite = 2;
constexpr int kFilterMitchell = 6;

// The whole image as a rectangle, used with Intersect to clip drawing to a bitmap.
TRect Bounds(const TImageView32& v) { return {0, 0, v.Width, v.Height}; }

// Draws pieces of one mask frame into the target.
class TMaskPieces {
public:
    // keepAlpha: the target's alpha is meaningful and is built from the pieces.
    // opacity (0..255, layered-window images) weighs every alpha piece; -1: none.
    TMaskPieces(const TImageView32& target, const TImageView32& source, const TSkinMaskData& m,
                const TSkBgCacheRef& background, bool fillCorners, bool keepAlpha = false, int opacity = -1)
        : t_(target), s_(source), alpha_(m.MaskType != 0), alphaOffset_((m.R.Bottom - m.R.Top) / 2),
          bg_(background), fillCorners_(fillCorners), keepAlpha_(keepAlpha), opacity_(opacity) {}

    // A corner: key pixels may take the background.
    void Corner(int x, int y, const TRect& s) {
        if (IsEmpty(s)) return;
        if (!alpha_) {
            // Key-colour masks go to DrawKeyedPart with the piece's Right and Bottom each less
            // one, the same form DrawMaskState passes.
            DrawKeyedPart(t_, s_, x, fillCorners_, bg_, TColor(kKeyRgb), {s.Left, s.Top, s.Right - 1, s.Bottom - 1}, y);
            return;
        }
        // Alpha masks: key pixels of a corner may take the background or fill colour when
        // fillCorners_ is set.
        AlphaPiece(x, y, s, fillCorners_, bg_);
    }

    // An edge or centre tile, copied as it is.
    void Tile(int x, int y, const TRect& s) {
        if (IsEmpty(s)) return;
        if (alpha_) {
            // Edges and centre never fill from the background, so key pixels there are not
            // replaced by background pixels.
            AlphaPiece(x, y, s, false, skNoBackground);
            return;
        }
        // Key-colour masks copy all four bytes unchanged, key pixels and alpha included.
        Visit(x, y, s, [&](uint8_t* t, const uint8_t* p, int, int, int, int) { std::copy(p, p + 4, t); });
    }

    // Tiles s over the target rectangle, whole tiles first, then cut ones taken
    // from the start of s.
    void TileOver(const TRect& target, const TRect& s) {
        // Example: a target 10 wide with a 4-wide tile gets tiles at offsets 0, 4 and 8, of widths
        // 4, 4 and 2.
        const int sw = s.Width(), sh = s.Height();
        if (sw <= 0 || sh <= 0) return;
        for (int y = target.Top; y < target.Bottom; y += sh) {
            const int h = std::min(sh, target.Bottom - y);
            for (int x = target.Left; x < target.Right; x += sw) {
                const int w = std::min(sw, target.Right - x);
                Tile(x, y, {s.Left, s.Top, s.Left + w, s.Top + h});
            }
        }
    }

    // s stretched over the target rectangle. Key masks take the nearest
    // pixel; masks with an alpha part scale their colour and alpha parts apart
    // and blend them (a centre piece is resampled).
    void Stretch(const TRect& target, const TRect& s, bool centre = false) {
        const int tw = target.Width(), th = target.Height(), sw = s.Width(), sh = s.Height();
        if (tw <= 0 || th <= 0 || sw <= 0 || sh <= 0) return;
        if (alpha_) {
            StretchAlpha(target, s, centre);
            return;
        }
        // Only the visible part is walked, but the mapping uses the whole target, so clipping does
        // not shift the image.
        const TRect visible = Intersect(target, Bounds(t_));
        for (int y = visible.Top; y < visible.Bottom; ++y) {
            // Nearest source row, in 64-bit to avoid overflow. Example: th 10, sh 4, row offset 7
            // gives 28 / 10 = source row 2.
            const int sy = s.Top + int(int64_t(y - target.Top) * sh / th);
            for (int x = visible.Left; x < visible.Right; ++x) {
                const int sx = s.Left + int(int64_t(x - target.Left) * sw / tw);
                if (!InSource(sx, sy)) continue;
                const uint8_t* p = s_.Pixel(sx, sy);
                std::copy(p, p + 4, t_.Pixel(x, y));
            }
        }
    }

private:
    // The colour and alpha parts of s, each scaled to w x h: resampled (colour
    // by Mitchell; alpha by Mitchell, or Hermite when the target keeps alpha)
    // for a centre piece or one that shrinks one way only, else the nearest
    // pixel. Then blended into the target; a source piece outside its image
    // draws nothing, a target piece 1 pixel wide or high neither.
    void StretchAlpha(const TRect& target, const TRect& s, bool centre) {
        const int w = target.Width(), h = target.Height(), sw = s.Width(), sh = s.Height();
        // Also returns for one-pixel targets, unlike Stretch.
        if (w <= 1 || h <= 1) return;
        // The source piece and its alpha part alphaOffset_ rows below must both lie inside the
        // image.
        if (s.Left < 0 || s.Top < 0 || s.Right > s_.Width || s.Bottom + alphaOffset_ > s_.Height) return;
        // Resampling is used for the centre, or when one side shrinks while the other stays its
        // source size. Every other size change uses the nearest pixel.
        const bool resample = centre || (w < sw && h == sh) || (w == sw && h < sh);
        TBitmap32 colour = Scaled(s, w, h, resample, kFilterMitchell);
        TBitmap32 alpha = Scaled({s.Left, s.Top + alphaOffset_, s.Right, s.Bottom + alphaOffset_}, w, h, resample,
                                  keepAlpha_ ? kFilterHermite : kFilterMitchell);
        // A scaled bitmap of the wrong size, such as one Nearest could not allocate, draws
        // nothing.
        if (colour.Width() != w || colour.Height() != h || alpha.Width() != w || alpha.Height() != h) return;
        const TRect visible = Intersect(target, Bounds(t_));
        for (int y = visible.Top; y < visible.Bottom; ++y)
            for (int x = visible.Left; x < visible.Right; ++x) {
                uint8_t* t = t_.Pixel(x, y);
                const uint8_t* p = colour.View().Pixel(x - target.Left, y - target.Top);
                const uint8_t* m = alpha.View().Pixel(x - target.Left, y - target.Top);
                if (!keepAlpha_) {
                    // Byte m[c] weighs the target against the source. Example: t 200, p 100, m 128
                    // gives (100 * 128 + 25600) >> 8 = 150. m 0 gives the source, and m 255 gives
                    // nearly the target.
                    for (int c = 0; c < 3; ++c) t[c] = uint8_t(((int(t[c]) - p[c]) * m[c] + p[c] * 256) >> 8);
                    t[3] = 255;
                    continue;
                }
                // Byte 2 of the alpha part is the single weight when the target keeps alpha.
                const int v = m[2];
                if (opacity_ >= 0) {
                    BlendLayered(t, p, m);
                    continue;
                }
                // 255 leaves the target untouched, and 0 writes the source fully opaque.
                if (v == 255) continue;
                if (v == 0) {
                    t[0] = p[0], t[1] = p[1], t[2] = p[2], t[3] = 255;
                    continue;
                }
                // The target keeps at most its own coverage. Example: v 128 and t[3] 64 give u 64,
                // so t = (64 * t + 191 * p) >> 8, and alpha becomes max(64, 127) = 127.
                const int u = std::min<int>(v, t[3]);
                for (int c = 0; c < 3; ++c) t[c] = uint8_t((u * t[c] + (255 - u) * p[c]) >> 8);
                t[3] = std::max<uint8_t>(t[3], uint8_t(255 - v));
            }
    }

    // Piece s of the source scaled to w x h (see StretchAlpha).
    TBitmap32 Scaled(const TRect& s, int w, int h, bool resample, int filter) const {
        const int sw = s.Width(), sh = s.Height();
        // The piece is copied into its own bitmap first, so resampling sees only its pixels and
        // not its neighbours in the skin image.
        TBitmap32 piece(sw, sh);
        for (int y = 0; y < sh; ++y) std::copy(s_.Pixel(s.Left, s.Top + y), s_.Pixel(s.Left, s.Top + y) + 4 * sw,
                                               piece.View().Pixel(0, y));
        if (resample) {
            // A side of one pixel is widened to two by nearest copying before resampling, so the
            // resampler gets at least two pixels each way.
            if (sw == 1 || sh == 1) piece = Nearest(piece.View(), std::max(sw, 2), std::max(sh, 2));
            TBitmap32 out;
            // ResampleBitmap takes the width, then the filter, then the height.
            ResampleBitmap(piece.View(), out, w, filter, h);
            return out;
        }
        return Nearest(piece.View(), w, h);
    }

    static TBitmap32 Nearest(const TImageView32& src, int w, int h) {
        TBitmap32 out(w, h);
        // If the bitmap was not allocated to w, it is returned as it is. StretchAlpha then rejects
        // it by its size.
        if (out.Width() != w) return out;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Nearest pixel: x * srcWidth / w, in 64-bit.
                const uint8_t* p = src.Pixel(int(int64_t(x) * src.Width / w), int(int64_t(y) * src.Height / h));
                std::copy(p, p + 4, out.View().Pixel(x, y));
            }
        return out;
    }

    bool InSource(int x, int y) const {
        // For alpha masks the row alphaOffset_ below must exist too, since each colour pixel reads
        // its alpha part there.
        return x >= 0 && y >= 0 && x < s_.Width && y < s_.Height && (!alpha_ || y + alphaOffset_ < s_.Height);
    }

    // Calls f(target pixel, source pixel, tx, ty, sx, sy) for the part of s at
    // (x, y) that lies in both bitmaps.
    template <class F>
    void Visit(int x, int y, const TRect& s, F f) {
        for (int sy = s.Top; sy < s.Bottom; ++sy) {
            const int ty = y + sy - s.Top;
            // Clipping is per pixel against the target, and InSource checks the source, so pieces
            // may start off either bitmap.
            if (ty < 0 || ty >= t_.Height) continue;
            for (int sx = s.Left; sx < s.Right; ++sx) {
                const int tx = x + sx - s.Left;
                if (tx < 0 || tx >= t_.Width || !InSource(sx, sy)) continue;
                f(t_.Pixel(tx, ty), s_.Pixel(sx, sy), tx, ty, sx, sy);
            }
        }
    }

    // The alpha-part blend: white alpha keeps the target, black shows the source.
    static void BlendAlpha(uint8_t* t, const uint8_t* s, const uint8_t* m, const TSkBgCacheRef& bg) {
        for (int c = 0; c < 3; ++c) t[c] = uint8_t(((int(t[c]) - s[c]) * m[c] + s[c] * 256) >> 8);
        // Alpha becomes opaque only when a background is Ready.
        if (bg.Ready) t[3] = 255;
    }

    // The layered blend: the source weighs opacity * (255 - m) / 256, the
    // target's alpha grows as in BlendKeepingAlpha.
    void BlendLayered(uint8_t* t, const uint8_t* s, const uint8_t* m) const {
        const int keep = m[2];
        // Example: opacity 128 and keep 55 give u = 128 * 200 >> 8 = 100, so t = (t * 155 + s *
        // 100) >> 8.
        const int u = (opacity_ * (255 - keep)) >> 8;
        for (int c = 0; c < 3; ++c) t[c] = uint8_t((t[c] * (255 - u) + s[c] * u) >> 8);
        const uint8_t cover = uint8_t(255 - keep);
        // A fully transparent target takes exactly the coverage. A partly covered one only grows,
        // and an opaque one stays 255.
        if (t[3] < 255) t[3] = t[3] == 0 ? cover : std::max(t[3], cover);
    }

    // The blend that builds the target's alpha: the alpha part's red m weighs
    // the target, and the target's alpha grows to at least 255 - m.
    static void BlendKeepingAlpha(uint8_t* t, const uint8_t* s, const uint8_t* m) {
        const int keep = m[2];
        // keep 255 leaves t * 255 >> 8, keep 0 gives s * 255 >> 8.
        for (int c = 0; c < 3; ++c) t[c] = uint8_t((t[c] * keep + s[c] * (255 - keep)) >> 8);
        const uint8_t cover = uint8_t(255 - keep);
        if (t[3] < 255) t[3] = t[3] == 0 ? cover : std::max(t[3], cover);
    }

    void AlphaPiece(int x, int y, const TRect& s, bool fill, const TSkBgCacheRef& bg) {
        if (keepAlpha_) {
            AlphaPieceKeepingAlpha(x, y, s, bg);
            return;
        }
        Visit(x, y, s, [&](uint8_t* t, const uint8_t* p, int tx, int ty, int sx, int sy) {
            // The colour pixel's three low bytes, in memory order, tested against the key.
            const uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
            if (!IsKey(v)) {
                // The alpha part of the same pixel lies alphaOffset_ rows lower in the source.
                BlendAlpha(t, p, s_.Pixel(sx, sy + alphaOffset_), bg);
                return;
            }
            // Key pixel choices: a Ready background pixel at the target position when filling.
            // Without a Ready background, the fill colour is swapped into pixel byte order.
            // Without filling, only the alpha is made opaque when Ready. Otherwise the target is
            // left as it is.
            if (fill && bg.Ready) {
                uint32_t under;
                // If no background pixel exists at that place, the target pixel is left unchanged.
                if (BackgroundPixel(bg, tx, ty, under))
                    for (int c = 0; c < 4; ++c) t[c] = uint8_t(under >> (8 * c));
            } else if (fill) {
                const uint32_t f = SwapRedBlue(uint32_t(bg.FillColor));
                for (int c = 0; c < 4; ++c) t[c] = uint8_t(f >> (8 * c));
            } else if (bg.Ready) {
                t[3] = 255;
            }
        });
    }

    // Key pixels take a Ready background, else become fully transparent.
    void AlphaPieceKeepingAlpha(int x, int y, const TRect& s, const TSkBgCacheRef& bg) {
        Visit(x, y, s, [&](uint8_t* t, const uint8_t* p, int tx, int ty, int sx, int sy) {
            const uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
            if (!IsKey(v)) {
                // A non-negative opacity marks a layered image and selects BlendLayered.
                if (opacity_ >= 0) BlendLayered(t, p, s_.Pixel(sx, sy + alphaOffset_));
                else BlendKeepingAlpha(t, p, s_.Pixel(sx, sy + alphaOffset_));
                return;
            }
            uint32_t under;
            // With a Ready background that has no pixel at this place, the target is left
            // unchanged.
            if (bg.Ready && BackgroundPixel(bg, tx, ty, under))
                for (int c = 0; c < 4; ++c) t[c] = uint8_t(under >> (8 * c));
            else if (!bg.Ready)
                t[3] = 0;
        });
    }

    // Both references must outlive the object. Every user builds it on the stack within one call.
    const TImageView32& t_;
    // The source view is held by value, unlike the target.
    TImageView32 s_;
    bool alpha_;
    // Half the mask rectangle's height: the colour part is the top half and the alpha part the
    // bottom half.
    int alphaOffset_;
    const TSkBgCacheRef& bg_;
    bool fillCorners_;
    bool keepAlpha_;
    int opacity_;
};

// Tiles along one edge: whole tiles while they fit before the far border, then one cut tile.
void TileEdge(TMaskPieces& p, bool vertical, int fixed, int from, int to, const TRect& middle) {
    const int len = vertical ? middle.Height() : middle.Width();
    if (len <= 0) return;
    int pos = from;
    // The test is strict, so the last tile always goes through the cut path. Example: from 0 to 12
    // with len 5 gives tiles at 0 and 5, then one of 2 at 10. From 0 to 10, the second tile of 5
    // is drawn as the remainder.
    while (pos < to - len) {
        if (vertical) p.Tile(fixed, pos, middle);
        else p.Tile(pos, fixed, middle);
        pos += len;
    }
    const int rest = to - pos;
    if (rest <= 0) return;
    if (vertical) p.Tile(fixed, pos, {middle.Left, middle.Top, middle.Right, middle.Top + rest});
    else p.Tile(pos, fixed, {middle.Left, middle.Top, middle.Left + rest, middle.Bottom});
}

TImageView32 ImageOf(const TSkinMaskData& mask, const TSkinTables& skin) {
    TBitmap32* image = skin.MaskImage(mask);
    // A mask without an image gives an empty view, and every caller then returns.
    return image ? image->View() : TImageView32{};
}

}  // namespace

std::pair<int, int> CutBorders(int length, int first, int second) {
    if (length >= first + second) return {first, second};
    const int excess = first + second - length, half = excess / 2;
    // Example: length 10, borders 8 and 5 give excess 3 and half 1, so the first becomes 7 and the
    // second clamp(5 - 1 - 1, 0, 3) = 3. Together they make 10.
    const int drawnFirst = std::max(0, first - half);
    // What the first border cannot give up the second gives up as well, so the
    // two never reach outside the length.
    return {drawnFirst, std::clamp(second - half - excess % 2, 0, std::max(0, length - drawnFirst))};
}

namespace {

// limits (layered images): the drawn border widths at most its left, top,
// right and bottom, the outer part of each border kept; opacity -1 for none.
void DrawNineGrid(const TImageView32& target, const TRect& rect, const TSkBgCacheRef& background,
                  bool fillFromBackground, int state, const TSkinMaskData& mask, const TSkinTables& skin,
                  bool keepAlpha, const TRect* limits = nullptr, int opacity = -1) {
    // With kMaskNoNormalImage the normal state draws nothing.
    if (state == ssNormal && (mask.DrawFlags & kMaskNoNormalImage)) return;
    const int w = rect.Width(), h = rect.Height();
    if (w < 2 || h < 2 || target.Empty()) return;
    const TImageView32 source = ImageOf(mask, skin);
    if (source.Empty()) return;
    const std::pair<int, int> horizontal = CutBorders(w, mask.WL, mask.WR);
    const std::pair<int, int> vertical = CutBorders(h, mask.WT, mask.WB);
    const int l = horizontal.first, r = horizontal.second, t = vertical.first, b = vertical.second;
    // States outside the frame count are clamped; with no frames, state 0 is used.
    state = std::clamp(state, 0, std::max(0, mask.ImageCount - 1));
    const TPoint frame = MaskFrameSize(mask);
    const int fw = frame.X, fh = frame.Y;
    // State frames lie side by side, left to right from R.Left.
    const int sx = mask.R.Left + state * fw, sy = mask.R.Top;
    // The source middle is the frame minus the cut borders, so cut borders leave the middle wider.
    // A negative middle draws nothing.
    const int mw = fw - l - r, mh = fh - t - b;
    if (mw < 0 || mh < 0) return;
    // Limited borders: the target's strips are thinner, the source's middle stays.
    const int dl = limits ? std::clamp(limits->Left, 0, l) : l, dt = limits ? std::clamp(limits->Top, 0, t) : t;
    const int dr = limits ? std::clamp(limits->Right, 0, r) : r, db = limits ? std::clamp(limits->Bottom, 0, b) : b;

    TMaskPieces p(target, source, mask, background,
                  fillFromBackground || (mask.MaskType != 0 && mask.CornerType > 0), keepAlpha, opacity);
    const bool stretch = mask.DrawFlags & kMaskStretch;
    const TRect leftMid{sx, sy + t, sx + dl, sy + t + mh}, rightMid{sx + fw - dr, sy + t, sx + fw, sy + t + mh};
    const TRect topMid{sx + l, sy, sx + l + mw, sy + dt}, bottomMid{sx + l, sy + fh - db, sx + l + mw, sy + fh};
    const TRect centre{sx + l, sy + t, sx + l + mw, sy + t + mh};

    // Each edge runs between the drawn corners. Stretch covers the whole span, and tiling repeats
    // the strip along it.
    auto edge = [&](bool vertical, int fixed, const TRect& middle) {
        if (stretch) {
            const TRect to = vertical ? TRect{fixed, rect.Top + dt, fixed + middle.Width(), rect.Bottom - db}
                                      : TRect{rect.Left + dl, fixed, rect.Right - dr, fixed + middle.Height()};
            p.Stretch(to, middle);
        } else {
            TileEdge(p, vertical, fixed, vertical ? rect.Top + dt : rect.Left + dl,
                     vertical ? rect.Bottom - db : rect.Right - dr, middle);
        }
    };

    // Top-left corner; the other corners and edges follow, and the centre comes last.
    p.Corner(rect.Left, rect.Top, {sx, sy, sx + dl, sy + dt});
    edge(true, rect.Left, leftMid);
    edge(false, rect.Top, topMid);
    p.Corner(rect.Left, rect.Bottom - db, {sx, sy + fh - db, sx + dl, sy + fh});
    edge(false, rect.Bottom - db, bottomMid);
    p.Corner(rect.Right - dr, rect.Bottom - db, {sx + fw - dr, sy + fh - db, sx + fw, sy + fh});
    p.Corner(rect.Right - dr, rect.Top, {sx + fw - dr, sy, sx + fw, sy + dt});
    edge(true, rect.Right - dr, rightMid);
    // The centre is drawn only with kMaskPaintCentre. When stretched it is marked as centre, so
    // alpha masks resample it.
    if (mask.DrawFlags & kMaskPaintCentre) {
        const TRect inner{rect.Left + dl, rect.Top + dt, rect.Right - dr, rect.Bottom - db};
        if (stretch) p.Stretch(inner, centre, true);
        else p.TileOver(inner, centre);
    }
}

}  // namespace

void DrawMaskCorners(const TImageView32& target, const TRect& rect, const TSkBgCacheRef& background, int state,
                     int corners, const TSkinMaskData& mask, const TSkinTables& skin) {
    const int w = rect.Width(), h = rect.Height();
    // A corners value with none of the four bits draws nothing.
    if (w < 2 || h < 2 || target.Empty() || !(corners & cbAllCorners)) return;
    const TImageView32 source = ImageOf(mask, skin);
    if (source.Empty()) return;
    // Corners use the cut widths, not the limits, and always fill key pixels. The target's alpha
    // is not kept.
    const auto [l, r] = CutBorders(w, mask.WL, mask.WR);
    const auto [t, b] = CutBorders(h, mask.WT, mask.WB);
    state = std::clamp(state, 0, std::max(0, mask.ImageCount - 1));
    const TPoint frame = MaskFrameSize(mask);
    const int sx = mask.R.Left + state * frame.X, sy = mask.R.Top;
    TMaskPieces p(target, source, mask, background, true);
    if (corners & cbTopLeft) p.Corner(rect.Left, rect.Top, {sx, sy, sx + l, sy + t});
    if (corners & cbBottomLeft) p.Corner(rect.Left, rect.Bottom - b, {sx, sy + frame.Y - b, sx + l, sy + frame.Y});
    if (corners & cbTopRight) p.Corner(rect.Right - r, rect.Top, {sx + frame.X - r, sy, sx + frame.X, sy + t});
    if (corners & cbBottomRight)
        p.Corner(rect.Right - r, rect.Bottom - b, {sx + frame.X - r, sy + frame.Y - b, sx + frame.X, sy + frame.Y});
}

void DrawMaskNineGrid(const TImageView32& target, const TRect& rect, const TSkBgCacheRef& background,
                      bool fillFromBackground, int state, const TSkinMaskData& mask, const TSkinTables& skin) {
    // Plain variant: alpha is not kept, there is no opacity, and there are no limits.
    DrawNineGrid(target, rect, background, fillFromBackground, state, mask, skin, false);
}

void DrawMaskNineGridAlpha(const TImageView32& target, const TRect& rect, const TSkBgCacheRef& background, int state,
                           const TSkinMaskData& mask, const TSkinTables& skin) {
    // Corners always fill, and the target's alpha is built from the pieces.
    DrawNineGrid(target, rect, background, true, state, mask, skin, true);
}

void DrawMaskNineGridLayered(const TImageView32& target, const TRect& rect, const TSkBgCacheRef& background,
                             int opacity, const TRect& borderLimits, int state, const TSkinMaskData& mask,
                             const TSkinTables& skin) {
    // Opacity is clamped to 0..255, so the layered blend is always chosen; -1 never reaches it.
    DrawNineGrid(target, rect, background, true, state, mask, skin, true, &borderLimits, std::clamp(opacity, 0, 255));
}

void DrawMaskState(const TImageView32& target, TPoint point, int state, const TSkBgCacheRef& background,
                   const TSkinMaskData& mask, int mode, const TSkinTables& skin) {
    if (target.Empty()) return;
    // A mask with its own bitmap smaller than R draws nothing.
    if (mask.Bmp && (mask.Bmp->Width() < mask.R.Right || mask.Bmp->Height() < mask.R.Bottom)) return;
    if (!mask.Bmp && mask.ImageCount <= 0) return;
    const TImageView32 source = ImageOf(mask, skin);
    if (source.Empty()) return;
    state = std::clamp(state, 0, std::max(0, mask.ImageCount - 1));
    const TPoint frame = MaskFrameSize(mask);
    TRect s{mask.R.Left + state * frame.X, mask.R.Top, mask.R.Left + (state + 1) * frame.X, mask.R.Top + frame.Y};
    // A negative point moves the frame's start instead, so the part off the target's top or left
    // is skipped. Overflow on the far side is clipped per pixel below.
    if (point.X < 0) s.Left -= point.X, point.X = 0;
    if (point.Y < 0) s.Top -= point.Y, point.Y = 0;
    s = Intersect(s, Bounds(source));
    if (IsEmpty(s)) return;

    if (mask.MaskType == 0) {
        // Mode 1 draws key pixels from the background. Other modes blend the frame at weight 127
        // with key pixels left out.
        if (mode == 1)
            DrawKeyedPart(target, source, point.X, true, background, TColor(kKeyRgb), {s.Left, s.Top, s.Right - 1, s.Bottom - 1},
                          point.Y);
        else
            BlendRectKeyed(target, point.X, point.Y, kKeyRgb, 127, s, source);
        return;
    }
    // Here the alpha part's offset is the rectangle's height divided by MaskType + 1.
    const int alphaOffset = (mask.R.Bottom - mask.R.Top) / (mask.MaskType + 1);
    for (int y = s.Top; y < s.Bottom; ++y) {
        const int ty = point.Y + y - s.Top;
        if (ty < 0 || ty >= target.Height || y + alphaOffset >= source.Height) continue;
        for (int x = s.Left; x < s.Right; ++x) {
            const int tx = point.X + x - s.Left;
            if (tx < 0 || tx >= target.Width) continue;
            const uint8_t* p = source.Pixel(x, y);
            const uint8_t* m = source.Pixel(x, y + alphaOffset);
            // Key pixels and pixels whose alpha byte 2 is 255 leave the target unchanged.
            if (IsKey(GetPixel32(source, x, y)) || m[2] == 255) continue;
            uint8_t* t = target.Pixel(tx, ty);
            for (int c = 0; c < 3; ++c) {
                // Faded modes add 100 to the weight, up to 255, so more of the target shows.
                // Example: m 50 becomes 150.
                const int weight = mode == 1 ? m[c] : std::min(m[c] + 100, 255);
                t[c] = uint8_t(((int(t[c]) - p[c]) * weight + p[c] * 256) >> 8);
            }
            // Alpha moves toward 255 by the mask's coverage. Example: t[3] 0 and m[2] 0 give 65025
            // >> 8 = 254.
            t[3] = uint8_t(t[3] + (((int(t[3]) - 255) * (int(m[2]) - 255)) >> 8));
        }
    }
}

void FillKeyedFromBackground(const TImageView32& target, const TImageView32& background, const TRect& rect,
                             int cornerKind, const TSkinMaskData* mask, const TSkinTables* skin, TPoint point) {
    const TRect r = Intersect(rect, Bounds(target));
    if (IsEmpty(r) || background.Empty()) return;
    auto under = [&](int x, int y, uint32_t& out) {
        // The offset into the background is taken from rect, not the clipped r, so clipping does
        // not shift the background.
        const int bx = point.X + x - rect.Left, by = point.Y + y - rect.Top;
        if (bx < 0 || by < 0 || bx >= background.Width || by >= background.Height) return false;
        out = GetPixel32(background, bx, by);
        return true;
    };
    if (!mask) {
        // Without a mask the whole clipped rect is made transparent before key pixels take the
        // background.
        SetRectAlpha(target, r, 0);
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) {
                uint32_t b;
                if (IsKey(GetPixel32(target, x, y)) && under(x, y, b)) SetPixel32(target, x, y, b);
            }
        return;
    }
    // A mask without skin tables does nothing.
    if (!skin) return;
    const TImageView32 source = ImageOf(*mask, *skin);
    if (source.Empty()) return;
    const TPoint frame = MaskFrameSize(*mask);
    // The corner image comes from frame 0. Right and bottom kinds start WR or WB in from the
    // frame's far edge, using the uncut border widths.
    int cx = mask->R.Left, cy = mask->R.Top;
    if (cornerKind == ckTopRight || cornerKind == ckBottomRight) cx = mask->R.Left + frame.X - mask->WR;
    if (cornerKind == ckBottomLeft || cornerKind == ckBottomRight) cy = mask->R.Top + frame.Y - mask->WB;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) {
            const int sx = cx + x - rect.Left, sy = cy + y - rect.Top;
            // Pixels outside the source image are skipped.
            if (sx < 0 || sy < 0 || sx >= source.Width || sy >= source.Height) continue;
            uint32_t b;
            if (IsKey(GetPixel32(source, sx, sy)) && under(x, y, b)) SetPixel32(target, x, y, b);
        }
}

void ApplyDisabledEffects(const TImageView32& bitmap, int effects, TPoint point, const TSkBgCacheRef& background,
                          TColor controlColor) {
    if (bitmap.Empty()) return;
    // Grey comes before fade, so the fade blends the greyed pixels.
    if (effects & kDisabledGrey) {
        if (kDisabledSaturation == -100) GrayscaleBitmap(bitmap);
        else ForEachPixel(bitmap, SaturationProc, kDisabledSaturation * 255 / 100, TColor(kKeyRgb));
    }
    if (effects & kDisabledFade) {
        if (background.Ready && !background.Bmp.Empty()) {
            // The background over the bitmap: each bitmap pixel keeps its share, key pixels of the background are left.
            const TRect under{background.X + point.X, background.Y + point.Y, background.X + point.X + bitmap.Width,
                              background.Y + point.Y + bitmap.Height};
            BlendRectKeyed(bitmap, 0, 0, kKeyRgb, kDisabledBlend, under, background.Bmp);
        } else {
            // A key-coloured FillColor is replaced by controlColor.
            const TColor fill = background.FillColor == TColor(kKeyRgb) ? controlColor : background.FillColor;
            // The whole bitmap, passed with Right and Bottom less one.
            BlendRectColor(bitmap, {0, 0, bitmap.Width - 1, bitmap.Height - 1}, kDisabledBlend, fill);
        }
    }
}

}  // namespace ad::skin
