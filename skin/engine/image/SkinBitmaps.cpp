// Creation, access, fills, blends, colour adjustments and premultiplication of
// the skin engine's 32-bit bitmaps.
#include "skin/engine/image/SkinBitmaps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "skin/engine/image/SkinUtils.h"

namespace ad::skin {

namespace {

// Calls f(pixel) for every pixel of the clipped rectangle, row by row.
template <class F>
void ForRect(const TImageView32& v, TRect r, F f) {
    // Clipping first means an empty or fully outside rectangle calls f for no pixel. Each row's
    // start comes from v.Pixel, so a negative row distance (a bottom-up view) is walked the same
    // way as a top-down one.
    r = Intersect(r, v.Bounds());
    if (IsEmpty(r)) return;
    for (int y = r.Top; y < r.Bottom; ++y) {
        uint8_t* p = v.Pixel(r.Left, y);
        for (int x = r.Left; x < r.Right; ++x, p += 4) f(p);
    }
}

// Reads and writes four pixel bytes through memcpy, so no alignment of the address is assumed; the
// value's low byte is the first byte in memory (blue).
uint32_t Load(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
void Store(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// Colour channels in pixel order: blue, green, red.
struct Bgr {
    int B, G, R;
};
// SkinColorToRGB gives a value in colour order (red in the low byte), so blue is taken from bits
// 16..23 and red from bits 0..7.
Bgr ChannelsOf(TColor color) {
    uint32_t c = SkinColorToRGB(color);
    return {int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)};
}

// Luma weights on red p[2], green p[1] and blue p[0], rounded to nearest. Example: red 200, green
// 120, blue 40 gives 59.8 + 70.44 + 4.56 = 134.8, so 135.
uint8_t Grey(const uint8_t* p) {
    return uint8_t(std::nearbyint(0.299 * p[2] + 0.587 * p[1] + 0.114 * p[0]));
}

}  // namespace

std::unique_ptr<TBitmap32> NewBitmap32(int width, int height) {
    return std::make_unique<TBitmap32>(width, height);
}
// A rectangle whose right or bottom lies before its left or top gives a negative side, which
// TBitmap32 turns into an empty bitmap.
std::unique_ptr<TBitmap32> NewBitmap32OfRect(const TRect& r) {
    return NewBitmap32(r.Right - r.Left, r.Bottom - r.Top);
}
std::unique_ptr<TBitmap32> NewBitmap32OfSize(const TPoint& size) { return NewBitmap32(size.X, size.Y); }
std::unique_ptr<TBitmap32> NewBitmap32Like(const TImageView32& v) { return NewBitmap32(v.Width, v.Height); }

// An empty source empties the target. If SetSize fails, nothing is copied. Rows are copied one by
// one because source and target may have different row distances, for example a bottom-up source.
void CopyBitmapFrom(TBitmap32& target, const TImageView32& source) {
    if (source.Empty()) {
        target.SetSize(0, 0);
        return;
    }
    if (!target.SetSize(source.Width, source.Height)) return;
    TImageView32 t = target.View();
    for (int y = 0; y < source.Height; ++y)
        std::memcpy(t.Pixel(0, y), source.Pixel(0, y), size_t(source.Width) * 4);
}

bool GetBitmapRows(const TImageView32& v, uint8_t*& row0, ptrdiff_t& distance) {
    if (v.Empty()) return false;
    row0 = v.Row0;
    // A one-row view reports distance 0 whatever its stored distance is.
    distance = v.Height > 1 ? v.Distance : 0;
    return true;
}

// No bounds checks in these three; SetPixel32 and PutPixel32 do the same thing.
uint32_t GetPixel32(const TImageView32& v, int x, int y) { return Load(v.Pixel(x, y)); }
void SetPixel32(const TImageView32& v, int x, int y, uint32_t value) { Store(v.Pixel(x, y), value); }
void PutPixel32(const TImageView32& v, int x, int y, uint32_t value) { Store(v.Pixel(x, y), value); }

// Nothing happens for empty or differently sized images or a channel outside 0..3. Any direction
// other than 1 copies from the 8-bit image into the 32-bit one.
void CopyAlphaChannel(const TImageView32& v32, const TImageView8& v8, int channel, int direction) {
    if (v32.Empty() || v8.Empty() || v32.Width != v8.Width || v32.Height != v8.Height) return;
    if (channel < 0 || channel > 3) return;
    for (int y = 0; y < v32.Height; ++y) {
        uint8_t* p = v32.Pixel(0, y) + channel;
        uint8_t* q = v8.Pixel(0, y);
        for (int x = 0; x < v32.Width; ++x, p += 4, ++q) {
            if (direction == 1) *q = *p;
            else *p = *q;
        }
    }
}

void FillRect32(const TImageView32& v, const TRect& r, TColor color, uint8_t alpha) {
    // The bytes are laid out in memory order B, G, R, alpha and then read back as one value, so
    // FillRectPixel32 stores exactly these bytes.
    Bgr c = ChannelsOf(color);
    uint8_t px[4] = {uint8_t(c.B), uint8_t(c.G), uint8_t(c.R), alpha};
    FillRectPixel32(v, r, Load(px));
}

// The clipped rectangle's first row is filled by doubling copies of its first
// pixel, and every other row is a copy of it: whole rows at a time, not pixel
// after pixel (a border window's image clears most of a form's worth of pixels
// around each hand-over).
void FillRectPixel32(const TImageView32& v, const TRect& r0, uint32_t pixel) {
    const TRect r = Intersect(r0, v.Bounds());
    if (IsEmpty(r)) return;
    uint8_t* first = v.Pixel(r.Left, r.Top);
    const size_t bytes = size_t(r.Width()) * 4;
    Store(first, pixel);
    // Each step copies the part already filled onto the next part, so source and destination never
    // overlap. Example, width 5 (20 bytes): done goes 4, 8, 16, then a last step of 4 reaches 20.
    for (size_t done = 4; done < bytes;) {
        const size_t step = std::min(done, bytes - done);
        std::memcpy(first + done, first, step);
        done += step;
    }
    // Every later row is a copy of the finished first row.
    for (int y = r.Top + 1; y < r.Bottom; ++y) std::memcpy(v.Pixel(r.Left, y), first, bytes);
}

void TintRect32(const TImageView32& v, const TRect& r, TColor color, uint8_t alpha, int percent) {
    Bgr c = ChannelsOf(color);
    int cc[3] = {c.B, c.G, c.R};
    ForRect(v, r, [&](uint8_t* p) {
        // Moves each channel percent % of the way toward the colour, with the division truncating
        // toward zero, and then sets alpha. Example: 100 toward red 200 at 50 gives red 150 and
        // blue 100 - 50 = 50.
        for (int i = 0; i < 3; ++i) p[i] = uint8_t(p[i] - percent * (p[i] - cc[i]) / 100);
        p[3] = alpha;
    });
}

void BlendRectColor(const TImageView32& v, const TRect& r, uint8_t weight, TColor color) {
    Bgr c = ChannelsOf(color);
    int cc[3] = {c.B, c.G, c.R};
    // Right and bottom are widened by one, so they are inclusive, before clipping.
    TRect inclusive{r.Left, r.Top, r.Right + 1, r.Bottom + 1};
    ForRect(v, inclusive, [&](uint8_t* p) {
        // The pixel keeps weight/256 and the colour gets (255 - weight)/256. Example: 200 at
        // weight 128 with black gives 25600 >> 8 = 100. Alpha is untouched.
        for (int i = 0; i < 3; ++i) p[i] = uint8_t((p[i] * weight + cc[i] * (255 - weight)) >> 8);
    });
}

void SetRectAlpha(const TImageView32& v, const TRect& r, uint8_t alpha, uint32_t key) {
    // The key is compared with the whole 32-bit pixel, alpha included; the default skNoColor turns
    // the comparison off.
    bool keyed = key != uint32_t(skNoColor);
    ForRect(v, r, [&](uint8_t* p) {
        if (!keyed || Load(p) != key) p[3] = alpha;
    });
}

void ClearWhitePixels(const TImageView32& v) {
    ForRect(v, {0, 0, v.Width, v.Height}, [](uint8_t* p) {
        // Only white with alpha 0 becomes 0; opaque white is kept.
        if (Load(p) == 0x00FFFFFFu) Store(p, 0);
    });
}

uint32_t BlendTwoColors(uint32_t a, uint32_t b, uint8_t w) {
    // Keeps a's top byte. Example: 0xFF at w 128 against 0 gives 127 (0x7F); 0 against 0xFF gives
    // 255 * 127 >> 8 = 126 (0x7E).
    uint32_t r = a & 0xFF000000u;
    for (int s = 0; s < 24; s += 8) {
        uint32_t x = (a >> s) & 0xFF, y = (b >> s) & 0xFF;
        r |= (((x * w + y * (255u - w)) >> 8) & 0xFF) << s;
    }
    return r;
}

void TintBitmap(const TImageView32& v, uint8_t weight, TColor color) {
    Bgr c = ChannelsOf(color);
    int cc[3] = {c.B, c.G, c.R};
    ForRect(v, {0, 0, v.Width, v.Height}, [&](uint8_t* p) {
        // A pixel equal to skKeyColor, all four bytes, is left as it is.
        if (Load(p) == skKeyColor) return;
        for (int i = 0; i < 3; ++i) p[i] = uint8_t((p[i] * weight + cc[i] * (255 - weight)) >> 8);
    });
}

void BlendBitmapConst(const TImageView32& target, const TImageView32& source, uint8_t weight,
                      TPoint tp, TRect sr) {
    if (target.Empty() || source.Empty()) return;
    // Source rectangle inclusive of its right and bottom; clipping in this order.
    if (tp.X < 0) {
        sr.Left -= tp.X;
        tp.X = 0;
    }
    if (tp.Y < 0) {
        sr.Top -= tp.Y;
        tp.Y = 0;
    }
    // A negative source start moves the target point right or down. If that makes the point
    // negative again, the source start moves back once more.
    if (sr.Left < 0) {
        tp.X -= sr.Left;
        sr.Left = 0;
        if (tp.X < 0) {
            sr.Left -= tp.X;
            tp.X = 0;
        }
    }
    if (sr.Top < 0) {
        tp.Y -= sr.Top;
        sr.Top = 0;
        if (tp.Y < 0) {
            sr.Top -= tp.Y;
            tp.Y = 0;
        }
    }
    if (sr.Right < sr.Left || sr.Bottom < sr.Top) return;
    if (sr.Left >= source.Width || sr.Top >= source.Height) return;
    if (tp.X >= target.Width || tp.Y >= target.Height) return;
    // Right and bottom are inclusive and are cut to the source's last column or row and to what
    // fits from tp. In the example above, columns 1..3 and rows 2..3 give 6 pixels.
    sr.Right = std::min({sr.Right, source.Width - 1, sr.Left + (target.Width - 1 - tp.X)});
    sr.Bottom = std::min({sr.Bottom, source.Height - 1, sr.Top + (target.Height - 1 - tp.Y)});
    if (sr.Right < sr.Left || sr.Bottom < sr.Top) return;
    const uint32_t w = weight;
    for (int y = sr.Top; y <= sr.Bottom; ++y) {
        const uint8_t* s = source.Pixel(sr.Left, y);
        uint8_t* t = target.Pixel(tp.X, tp.Y + (y - sr.Top));
        for (int n = (sr.Right - sr.Left + 1) * 4; n > 0; --n, ++s, ++t)
            *t = uint8_t((w * uint32_t(*t - *s) + uint32_t(*s) * 256u) >> 8);
    }
}

void BlendRectKeyed(const TImageView32& target, int targetX, int targetY, uint32_t key, uint8_t weight,
                    const TRect& sourceRect, const TImageView32& source) {
    if (target.Empty() || source.Empty()) return;
    const TRect sr = Intersect(sourceRect, source.Bounds());
    if (IsEmpty(sr)) return;
    for (int y = sr.Top; y < sr.Bottom; ++y) {
        // Target offsets are measured from the unclipped sourceRect, so clipping the source does
        // not shift where the rest lands. Target rows and columns outside the image are skipped
        // one by one.
        int ty = targetY + (y - sourceRect.Top);
        if (ty < 0 || ty >= target.Height) continue;
        for (int x = sr.Left; x < sr.Right; ++x) {
            int tx = targetX + (x - sourceRect.Left);
            if (tx < 0 || tx >= target.Width) continue;
            const uint8_t* s = source.Pixel(x, y);
            // Source pixels equal to the key (all four bytes) are skipped. Only colour bytes
            // blend, with weight as the target's share; the target's alpha stays.
            if (Load(s) == key) continue;
            uint8_t* t = target.Pixel(tx, ty);
            for (int i = 0; i < 3; ++i) t[i] = uint8_t(((255 - weight) * s[i] + weight * t[i]) >> 8);
        }
    }
}

void MaskMixColor(const TImageView32& target, const TImageView32& mask, TColor color) {
    if (target.Empty() || mask.Empty() || target.Width != mask.Width || target.Height != mask.Height) return;
    Bgr c = ChannelsOf(color);
    uint32_t cc[3] = {uint32_t(c.B), uint32_t(c.G), uint32_t(c.R)};
    for (int y = 0; y < target.Height; ++y) {
        uint8_t* t = target.Pixel(0, y);
        const uint8_t* m = mask.Pixel(0, y);
        for (int x = 0; x < target.Width; ++x, t += 4, m += 4)
            for (int i = 0; i < 3; ++i) t[i] = uint8_t(((t[i] - cc[i]) * m[i] + cc[i] * 256u) >> 8);
    }
}

uint32_t AdjustBrightness(uint32_t value, int amount) {
    if (amount == 0) return value;
    uint8_t p[4];
    std::memcpy(p, &value, 4);
    const int64_t a = amount;  // any int amount without overflow
    for (int i = 0; i < 3; ++i) {
        const int64_t c = p[i];
        // Each channel changes by c * |amount| / 256, capped at 255 or floored at 0, so a zero
        // channel stays 0 and alpha is kept. Example: 200 with +128 gives 300, capped to 255; 40
        // gives 60.
        p[i] = uint8_t(a > 0 ? std::min<int64_t>(255, c + ((c * a) >> 8)) : std::max<int64_t>(0, c - ((c * -a) >> 8)));
    }
    std::memcpy(&value, p, 4);
    return value;
}

uint32_t AdjustSaturation(int amount, uint32_t value) {
    // The early return matters: at amount 0 the formula would give 255 * p >> 8, which darkens.
    if (amount == 0) return value;
    uint8_t p[4];
    std::memcpy(p, &value, 4);
    int grey = Grey(p);
    for (int i = 0; i < 3; ++i) {
        // ((255 + amount) * p - amount * grey) >> 8, clamped first to 0..65535. Example: amount
        // -255 with grey 135 gives 255 * 135 >> 8 = 134 in every channel.
        int64_t c = (255 + int64_t(amount)) * p[i] - int64_t(amount) * grey;
        p[i] = uint8_t(std::clamp<int64_t>(c, 0, 65535) >> 8);
    }
    std::memcpy(&value, p, 4);
    return value;
}

// Takes the same arguments in the other order.
uint32_t AdjustSaturationOpt(uint32_t value, int amount) { return amount == 0 ? value : AdjustSaturation(amount, value); }

uint32_t ShiftHue(int degrees, uint32_t value) {
    // Pixel order: blue is the low byte and red is bits 16..23. Alpha is kept through to the
    // result.
    const double b = value & 0xFF, g = (value >> 8) & 0xFF, r = (value >> 16) & 0xFF;
    const double v = std::max({r, g, b}), mn = std::min({r, g, b});
    if (v == 0 || v == mn) return value;  // black or grey: no hue
    const double s = (v - mn) / v, delta = v - mn;
    double h;
    if (r == v) h = (g - b) / delta;
    else if (g == v) h = 2 + (b - r) / delta;
    else h = 4 + (r - g) / delta;
    h *= 60;
    if (h < 0) h += 360;
    // Any offset, negative ones included, lands in 0..359.
    int hi = int((int64_t(h) + degrees) % 360);
    if (hi < 0) hi += 360;
    double hh = hi;
    int sector = int(hh / 60);
    double f = hh / 60 - sector;
    auto lim = [](double x) { return std::clamp(x, 0.0, 255.0); };
    double p = lim(v * (1 - s)), q = lim(v * (1 - f * s)), t = lim(v * (1 - (1 - f) * s));
    double R, G, B;
    // Standard HSV sectors, with 5 as the default. Example: pure red at +120 is sector 2 with f 0,
    // giving green 255 and red = blue = 0. The uint32_t conversions truncate, so a turn of 0 or
    // 360 can be off by a little.
    switch (sector) {
        case 0: R = v; G = t; B = p; break;
        case 1: R = q; G = v; B = p; break;
        case 2: R = p; G = v; B = t; break;
        case 3: R = p; G = q; B = v; break;
        case 4: R = t; G = p; B = v; break;
        default: R = v; G = p; B = q; break;
    }
    return (value & 0xFF000000u) | (uint32_t(R) << 16) | (uint32_t(G) << 8) | uint32_t(B);
}

TColor ShiftColorHue(int degrees, TColor color) {
    if (degrees == 0) return color;
    // A colour-order value is swapped into pixel order for ShiftHue and back.
    return TColor(SwapRedBlue(ShiftHue(degrees, SwapRedBlue(uint32_t(color)))));
}

uint32_t ToneColor(uint32_t value, uint32_t tone) {
    // Each output channel is the largest channel times the matching tone channel over 256. Tone
    // bits 16..23 go to the low byte, so the tone is in the opposite byte order. Example: V 200
    // with tone 0x00FF8000 gives low byte 199, then 100, then 0.
    uint32_t v = std::max({value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF});
    uint32_t c0 = (v * ((tone >> 16) & 0xFF)) >> 8, c1 = (v * ((tone >> 8) & 0xFF)) >> 8, c2 = (v * (tone & 0xFF)) >> 8;
    return (value & 0xFF000000u) | (c2 << 16) | (c1 << 8) | c0;
}

TColor AdjustControlColor(TColor color, TColor colorTone, int hueOffset, int saturation) {
    uint32_t c = uint32_t(color);
    // The tone is resolved with SkinColorToRGB and swapped so that ToneColor puts its red into the
    // value's low byte (red in colour order).
    if (colorTone != skNoColor) c = ToneColor(c, SwapRedBlue(SkinColorToRGB(colorTone)));
    c = uint32_t(ShiftColorHue(hueOffset, TColor(c)));
    // Percent is scaled to the 256-based amount, so -100 becomes -256. ClampToInt keeps extreme
    // percents within int.
    c = AdjustSaturationOpt(c, ClampToInt(int64_t(saturation) * 256 / 100));
    // The result goes through SkinColorToRGB, so a system colour passed with no other change comes
    // back resolved.
    return TColor(SkinColorToRGB(TColor(c)));
}

void ForEachPixel(const TImageView32& v, TPixelProc procedure, int value, TColor key) {
    bool keyed = key != skNoColor;
    // The key arrives in colour order and is compared, swapped, with the whole pixel.
    uint32_t k = SwapRedBlue(uint32_t(key));
    ForRect(v, {0, 0, v.Width, v.Height}, [&](uint8_t* p) {
        if (!keyed || Load(p) != k) procedure(p, value);
    });
}

void BrightnessProc(uint8_t* pixel, int amount) { Store(pixel, AdjustBrightness(Load(pixel), amount)); }
void SaturationProc(uint8_t* pixel, int amount) { Store(pixel, AdjustSaturation(amount, Load(pixel))); }
void HueProc(uint8_t* pixel, int degrees) { Store(pixel, ShiftHue(degrees, Load(pixel))); }
void ToneProc(uint8_t* pixel, int tone) { Store(pixel, ToneColor(Load(pixel), uint32_t(tone))); }

void GrayscaleBitmap(const TImageView32& v) {
    ForRect(v, {0, 0, v.Width, v.Height}, [](uint8_t* p) { p[0] = p[1] = p[2] = Grey(p); });
}

// Unlike ForEachPixel, this key is compared raw, in pixel order.
void GrayscaleBitmapKeyed(const TImageView32& v, uint32_t key) {
    ForRect(v, {0, 0, v.Width, v.Height}, [&](uint8_t* p) {
        if (Load(p) != key) p[0] = p[1] = p[2] = Grey(p);
    });
}

void PremultiplyRect(const TImageView32& v, const TRect& r, bool composition) {
    ForRect(v, r, [&](uint8_t* p) {
        // Transparent white becomes all zero.
        if (Load(p) == 0x00FFFFFFu) {
            Store(p, 0);
            return;
        }
        const unsigned a = p[3];
        // Colour bytes are scaled by alpha/256, so alpha 255 turns 250 into 249. Without
        // composition, a near-white pixel (every channel 245 or more) is also capped at 244 per
        // channel. Alpha is kept.
        if (!composition && p[0] >= 245 && p[1] >= 245 && p[2] >= 245) {
            for (int i = 0; i < 3; ++i) p[i] = uint8_t(std::min(244u, (p[i] * a) >> 8));
        } else {
            for (int i = 0; i < 3; ++i) p[i] = uint8_t((p[i] * a) >> 8);
        }
    });
}

void PremultiplyBitmap(const TImageView32& v, bool composition) {
    PremultiplyRect(v, {0, 0, v.Width, v.Height}, composition);
}

}  // namespace ad::skin
