// Painting steps the adapters share: filling a rectangle from the parent's
// background gives each pixel the background's pixel under it, or the fill
// colour where the background does not reach, whatever part of it overlaps.
#include "skin/adapters/SkAdapterPaint.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "skin/engine/image/SkinAlphaDraw.h"
#include "skin/engine/image/SkinBitmaps.h"

namespace ad::skin::adapters {
namespace {

TEST(FillFromBackground, EachPixelTakesTheBackgroundUnderItOrTheFillColour) {
    // A 6 x 4 background whose pixels tell their place; fill colour blue.
    TBitmap32 back(6, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) SetPixel32(back.View(), x, y, 0x01000000u * uint32_t(1 + y * 6 + x));
    struct Case {
        const char* what;
        int x, y;  // where the image's origin lies in the background
        TRect rect;
        bool empty;  // no background bitmap
    } cases[] = {
        {"inside", 1, 1, {0, 0, 3, 2}, false},
        {"over every edge", -2, -1, {0, 0, 10, 7}, false},
        {"left of it", -9, 0, {0, 0, 5, 3}, false},
        {"right of it", 7, 0, {0, 0, 5, 3}, false},
        {"below it", 0, 5, {0, 0, 5, 3}, false},
        {"a rectangle partly outside the image", 2, 0, {-3, -2, 5, 3}, false},
        {"no background", 0, 0, {0, 0, 5, 3}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TBitmap32 image(8, 6);
        const uint32_t before = 0xABCDEF12u;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) SetPixel32(image.View(), x, y, before);
        TSkBgCacheRef ref;
        if (!c.empty) ref.Bmp = back.View();
        ref.X = c.x;
        ref.Y = c.y;
        ref.FillColor = 0xFF0000;  // blue, colour order
        FillFromBackground(image.View(), c.rect, ref);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool inRect = x >= c.rect.Left && x < c.rect.Right && y >= c.rect.Top && y < c.rect.Bottom;
                const int bx = x + c.x, by = y + c.y;
                const bool covered = !c.empty && bx >= 0 && by >= 0 && bx < 6 && by < 4;
                const uint32_t expected = !inRect    ? before
                                          : covered ? GetPixel32(back.View(), bx, by)
                                                    : 0xFF0000FFu;
                EXPECT_EQ(GetPixel32(image.View(), x, y), expected) << x << "," << y;
            }
    }
}

}  // namespace
}  // namespace ad::skin::adapters
