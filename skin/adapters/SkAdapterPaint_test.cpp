// The adapters' shared painting steps: an adapter's cache filled with what
// its parent shows under it.
#include "skin/adapters/SkAdapterPaint.h"

#include <gtest/gtest.h>

#include <string>

#include "base/Bitmap32.h"
#include "skin/engine/image/SkinAlphaDraw.h"

namespace ad::skin::adapters {
namespace {

// Every pixel of the rectangle is the background's pixel under it, or the
// fill colour (opaque, in colour order) where the background has none; the
// pixels outside the rectangle are left as they were.
TEST(SkAdapterPaint, FillFromBackgroundTakesTheBackgroundUnderEachPixelElseItsColour) {
    TBitmap32 parent(40, 30);
    const TImageView32 b = parent.View();
    for (int y = 0; y < b.Height; ++y)
        for (int x = 0; x < b.Width; ++x) *reinterpret_cast<uint32_t*>(b.Pixel(x, y)) = 0x80000000u | uint32_t(y << 8 | x);
    struct TCase {
        const char* what;
        int x, y;        // where the cache's origin lies in the background
        TRect rect;      // the rectangle filled
        bool bitmap;     // the background has a bitmap
    };
    const TCase cases[] = {
        {"inside", 5, 4, {0, 0, 20, 12}, true},
        {"part of a rectangle", 5, 4, {3, 2, 11, 9}, true},
        {"sticking out left and up", -6, -3, {0, 0, 20, 12}, true},
        {"sticking out right and down", 30, 25, {0, 0, 20, 12}, true},
        {"beside the background", 60, 0, {0, 0, 20, 12}, true},
        {"a rectangle beyond the cache", 5, 4, {-4, -4, 30, 30}, true},
        {"no bitmap", 0, 0, {0, 0, 20, 12}, false},
    };
    constexpr uint32_t kUntouched = 0x11223344u;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TBitmap32 cache(20, 12);
        const TImageView32 image = cache.View();
        for (int y = 0; y < image.Height; ++y)
            for (int x = 0; x < image.Width; ++x) *reinterpret_cast<uint32_t*>(image.Pixel(x, y)) = kUntouched;
        TSkBgCacheRef background;
        if (c.bitmap) background.Bmp = b;
        background.X = c.x;
        background.Y = c.y;
        background.FillColor = 0x345678;
        FillFromBackground(image, c.rect, background);
        for (int y = 0; y < image.Height; ++y)
            for (int x = 0; x < image.Width; ++x) {
                const bool inRect = x >= c.rect.Left && x < c.rect.Right && y >= c.rect.Top && y < c.rect.Bottom;
                uint32_t wanted = inRect ? 0xFF785634u : kUntouched;
                if (inRect) BackgroundPixel(background, x, y, wanted);
                ASSERT_EQ(*reinterpret_cast<const uint32_t*>(image.Pixel(x, y)), wanted) << x << "," << y;
            }
    }
}

}  // namespace
}  // namespace ad::skin::adapters
