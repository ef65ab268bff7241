// Tests of the grid's drawing helpers: colour arithmetic, geometry, schemes,
// and the routines' calls on a recording canvas.
#include "grid/DrawRoutines.h"

#include <gtest/gtest.h>

#include "grid/RecordingCanvas.h"
#include "grid/testkit/GridTestSupport.h"

namespace ad::grid {
namespace {

// TColor holds red in the low byte and blue in the third.
constexpr TColor White = 0xFFFFFF, Black = 0, Red = 0x0000FF, Blue = 0xFF0000;

// The expected values fit c1*alpha + c2*(255-alpha) divided by 256 per channel: green in the
// fourth case is 100*128 + 255*127 = 45185, and /256 gives 176, so full white comes out 254.
TEST(DrawRoutinesTest, BlendColorsTable) {
    struct Case {
        TColor c1, c2;
        int alpha;
        TColor expected;
    } cases[] = {
        {White, Black, 255, RGBColor(254, 254, 254)},  // div 256, not 255
        {White, Black, 0, Black},
        {Black, White, 0, RGBColor(254, 254, 254)},
        {RGBColor(200, 100, 50), RGBColor(0, 255, 255), 128, RGBColor(100, 176, 151)},
        {White, White, 255, RGBColor(254, 254, 254)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlendColors(c.c1, c.c2, c.alpha), c.expected) << std::hex << c.c1 << " " << c.c2 << " " << c.alpha;
    // Alpha must lie in 0..255; outside it an assertion fails.
    for (int bad : {256, 1000, -1}) EXPECT_THROW(BlendColors(White, Black, bad), EAssertionFailed) << bad;
}

// Each channel moves from c1 toward c2 by the fraction, rounds half to even and is held to 0..255,
// so 200 at fraction 2.0 gives 400, held to 255.
TEST(DrawRoutinesTest, MixColorsRoundsHalfToEvenAndLimits) {
    EXPECT_EQ(MixColors(Red, Blue, 0.5), RGBColor(128, 0, 128));  // 127.5 -> 128
    EXPECT_EQ(MixColors(Black, RGBColor(253, 0, 0), 0.5), RGBColor(126, 0, 0));  // 126.5 -> 126
    EXPECT_EQ(MixColors(Red, Blue, 0.0), Red);
    EXPECT_EQ(MixColors(Red, Blue, 1.0), Blue);
    // Fractions outside 0..1 never spill into a neighbouring channel.
    EXPECT_EQ(MixColors(RGBColor(0, 0, 0), RGBColor(200, 200, 200), 2.0), RGBColor(255, 255, 255));
    EXPECT_EQ(MixColors(RGBColor(0, 0, 0), RGBColor(200, 200, 200), -1.0), RGBColor(0, 0, 0));
    // A system colour is resolved before the arithmetic.
    EXPECT_EQ(MixColors(clBtnFace, clBtnFace, 0.3), ColorToRGBValue(clBtnFace));
}

// Unlike BlendColors these fit division by 255: 200*128 + 100*127 = 38300, and /255 gives 150,
// while 255 over 255 stays 255.
TEST(DrawRoutinesTest, BlendChannelTable) {
    struct Case {
        int src, dst, alpha, expected;
    } cases[] = {{255, 0, 255, 255}, {255, 0, 0, 0}, {0, 200, 0, 200}, {200, 100, 128, 150}, {255, 255, 128, 255}};
    for (const Case& c : cases) EXPECT_EQ(BlendChannel(c.src, c.dst, c.alpha), c.expected) << c.src << " " << c.dst;
}

TEST(DrawRoutinesTest, Geometry) {
    TPoint p;
    // Traced from the results: alignment 0 places the box at the rect's left or top plus the
    // margin (5 + 2 = 7), 1 at its right or bottom minus size and margin (50 - 10 - 2 = 38), and 2
    // centres it, ignoring the margin.
    TCalcProvider::PosInRect(10, 4, p, 2, 2, TRect{0, 0, 21, 9}, 3);
    EXPECT_EQ(p, (TPoint{5, 2}));  // 21 div 2 - 5, 9 div 2 - 2
    TCalcProvider::PosInRect(10, 4, p, 1, 1, TRect{5, 5, 50, 30}, 2);
    EXPECT_EQ(p, (TPoint{38, 24}));
    TCalcProvider::PosInRect(10, 4, p, 0, 0, TRect{5, 6, 50, 30}, 2);
    EXPECT_EQ(p, (TPoint{7, 8}));
    TCalcProvider::PosInRect(10, 4, p, 2, 2, TRect{-21, 0, 0, 1}, 0);
    EXPECT_EQ(p.X, -10 - 5);  // centre -10 (toward zero), minus half the width

    struct Case {
        TRect a, b;
        bool expected;
    } cases[] = {
        {{0, 0, 10, 10}, {10, 0, 20, 10}, true},   // shared edge
        {{0, 0, 10, 10}, {0, 10, 10, 20}, true},
        {{0, 0, 10, 10}, {11, 0, 20, 10}, false},  // one pixel apart
        {{0, 0, 10, 10}, {0, 11, 10, 20}, false},
        {{0, 0, 10, 10}, {-20, -20, -1, -1}, false},
        {{0, 0, 10, 10}, {2, 2, 3, 3}, true},      // contained
    };
    // Each pair is checked both ways round; touching edges count as intersecting, a one-pixel gap
    // does not.
    for (const Case& c : cases) {
        EXPECT_EQ(TCalcProvider::RectsIntersect(c.a, c.b), c.expected);
        EXPECT_EQ(TCalcProvider::RectsIntersect(c.b, c.a), c.expected);
    }
    // ResizeRect adds each delta to the matching left, top, right and bottom and does not reorder,
    // so here Bottom ends above Top.
    EXPECT_EQ(TCalcProvider::ResizeRect(TRect{1, 2, 3, 4}, -1, 1, 2, -2), (TRect{0, 3, 5, 2}));
    // A point is inside while both offsets are at most the half-size: (13, 7) is 3 off each way,
    // (14, 10) is 4 off.
    EXPECT_FALSE(TCalcProvider::IsOutsideSquare({13, 7}, {10, 10}, 3));
    EXPECT_TRUE(TCalcProvider::IsOutsideSquare({14, 10}, {10, 10}, 3));
    EXPECT_TRUE(TCalcProvider::IsOutsideSquare({10, 6}, {10, 10}, 3));
    // Either coordinate at -1 makes a point no point.
    EXPECT_TRUE(IsNoPoint({-1, 5}));
    EXPECT_TRUE(IsNoPoint({5, -1}));
    EXPECT_FALSE(IsNoPoint({0, 0}));
}

TEST(DrawRoutinesTest, SchemeColors) {
    EXPECT_EQ(GetSchemeColor(1, 0), RGBColor(102, 146, 206));  // scheme 0 is scheme 2
    EXPECT_EQ(GetSchemeColor(1, 2), RGBColor(102, 146, 206));
    EXPECT_EQ(GetSchemeColor(1, 1), RGBColor(10, 10, 10));
    EXPECT_EQ(GetSchemeColor(23, 6), RGBColor(120, 119, 151));
    EXPECT_EQ(GetSchemeColor(14, 4), RGBColor(167, 205, 240));
    EXPECT_EQ(GetSchemeColor(1 + 128, 1 + 128), RGBColor(10, 10, 10));  // both modulo 128
    EXPECT_EQ(GetSchemeColor(1, 128), RGBColor(102, 146, 206));         // 128 -> 0 -> default
    EXPECT_EQ(GetSchemeColor(5, 1), RGBColor(251, 140, 60));
    // Items 0, 15, 16, 17, 24 and 127 give 0 in every scheme from 0 to 7, and item 5 has a colour
    // only in scheme 1.
    for (int scheme = 0; scheme <= 7; ++scheme) {
        for (int item : {0, 15, 16, 17, 24, 127}) EXPECT_EQ(GetSchemeColor(item, scheme), 0) << item << "/" << scheme;
        if (scheme != 1) {
            EXPECT_EQ(GetSchemeColor(5, scheme), 0) << scheme;
        }
    }
    EXPECT_EQ(GetSchemeColor(1, 7), 0);  // schemes past 6 are empty
}

TEST(DrawRoutinesTest, TextAlignedFlagsAndBrush) {
    TRecordingCanvas canvas(10, 10);
    struct Case {
        int alignment;
        bool rtl;
        unsigned expected;
    } cases[] = {{0, false, tfLeft}, {1, false, tfRight}, {2, false, tfCenter}, {7, true, tfRtlReading}};
    // Every call carries these flags; each case adds 0 for left, 1 for right, 2 for centre, and
    // with RTL on, the RTL reading flag.
    const unsigned always = tfSingleLine | tfVCenter | tfNoPrefix | tfNoClip | tfEndEllipsis;
    for (const Case& c : cases) {
        canvas.Calls.clear();
        DrawTextAligned(canvas, TRect{1, 2, 3, 4}, c.rtl, u"abc", c.alignment);
        ASSERT_EQ(canvas.Calls.size(), 1u);
        EXPECT_EQ(canvas.Calls[0].Flags, always | c.expected) << c.alignment;
        // The brush is clear while drawing and back to solid afterwards.
        EXPECT_EQ(canvas.Calls[0].Brush, bsClear);
        EXPECT_EQ(canvas.Calls[0].Text, u"abc");
        EXPECT_EQ(canvas.Brush, bsSolid);
    }
    EXPECT_EQ(WideTextWidth(canvas, u"abcd"), 28);
    EXPECT_EQ(WideTextHeight(canvas, u"abcd"), 13);
    EXPECT_EQ(WideCalcTextWidth(canvas, u"ab"), 14);
}

TEST(DrawRoutinesTest, VerticalTextMovesRightPerLine) {
    TRecordingCanvas canvas(10, 10);
    // With splitting on, CR LF and LF both end a line, and each line's rect moves 13 to the right,
    // the line height this canvas reports.
    DrawVerticalText(canvas, TRect{0, 0, 20, 100}, u"one\r\ntwo\nthree", true);
    auto calls = canvas.CallsOf("DrawTurnedText");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0]->Text, u"one");
    EXPECT_EQ(calls[1]->Text, u"two");
    EXPECT_EQ(calls[2]->Text, u"three");
    EXPECT_EQ(calls[1]->Rect, (TRect{13, 0, 33, 100}));
    EXPECT_EQ(calls[2]->Rect, (TRect{26, 0, 46, 100}));
    EXPECT_TRUE(calls[0]->Flags & tfBottom);
    canvas.Calls.clear();
    DrawVerticalText(canvas, TRect{0, 0, 20, 100}, u"one\ntwo", false);  // one call, text as given
    ASSERT_EQ(canvas.CallsOf("DrawTurnedText").size(), 1u);
    EXPECT_EQ(canvas.Calls[0].Text, u"one\ntwo");
}

TEST(DrawRoutinesTest, ButtonFaceAndFocusFrames) {
    for (bool down : {false, true}) {
        // The canvas starts as 0x123456, so an unpainted pixel would match none of the expected
        // colours.
        TRecordingCanvas canvas(6, 5, 0x123456);
        TGraphicsProvider::DrawButtonFace(canvas, TRect{0, 0, 6, 5}, down);
        TColor face = ColorToRGBValue(clBtnFace), light = ColorToRGBValue(clBtnHighlight);
        // Pressed, the dark edge uses clWindowFrame in place of clBtnShadow.
        TColor dark = ColorToRGBValue(down ? clWindowFrame : clBtnShadow);
        // The light top row and left column stop one short of the far corners, which are dark: (4,
        // 0) and (0, 3) are light, (5, 0) and (0, 4) dark.
        EXPECT_EQ(canvas.Pixel(0, 0), light);
        EXPECT_EQ(canvas.Pixel(4, 0), light);
        EXPECT_EQ(canvas.Pixel(0, 3), light);
        EXPECT_EQ(canvas.Pixel(5, 0), dark);  // the top-right corner belongs to the dark side
        EXPECT_EQ(canvas.Pixel(0, 4), dark);
        EXPECT_EQ(canvas.Pixel(5, 4), dark);
        EXPECT_EQ(canvas.Pixel(2, 2), face);
    }
    TRecordingCanvas canvas(10, 10);
    // With true the frame's corner takes clHighlight while the inside keeps the canvas's white;
    // with false one FocusRect call is made.
    TGraphicsProvider::DrawFocusFrame(canvas, TRect{1, 1, 5, 5}, true);
    EXPECT_EQ(canvas.Pixel(1, 1), ColorToRGBValue(clHighlight));
    EXPECT_EQ(canvas.Pixel(2, 2), 0xFFFFFF);
    TGraphicsProvider::DrawFocusFrame(canvas, TRect{1, 1, 5, 5}, false);
    EXPECT_EQ(canvas.CallsOf("FocusRect").size(), 1u);
}

TEST(DrawRoutinesTest, VerticalGradientOneLinePerRow) {
    TRecordingCanvas canvas(3, 6);
    // Rows 1 to 4 each get one FillRect, row i of 4 mixed at fraction i / 4: the first is Black,
    // the third at 0.5 is (100, 50, 0).
    TGraphicsProvider::DrawVertGradient(canvas, TRect{0, 1, 3, 5}, Black, RGBColor(200, 100, 0));
    auto fills = canvas.CallsOf("FillRect");
    ASSERT_EQ(fills.size(), 4u);
    EXPECT_EQ(fills[0]->Color, Black);
    EXPECT_EQ(fills[2]->Color, RGBColor(100, 50, 0));  // row 2 of 4: fraction 0.5
    EXPECT_EQ(fills[3]->Rect, (TRect{0, 4, 3, 5}));
    EXPECT_EQ(canvas.Pixel(1, 0), 0xFFFFFF);  // rows outside untouched
    EXPECT_EQ(canvas.Pixel(1, 5), 0xFFFFFF);
    canvas.Calls.clear();
    // A rect with no height, or with Bottom above Top, draws nothing.
    TGraphicsProvider::DrawVertGradient(canvas, TRect{0, 3, 3, 3}, Black, White);
    TGraphicsProvider::DrawVertGradient(canvas, TRect{0, 3, 3, 1}, Black, White);
    EXPECT_TRUE(canvas.Calls.empty());
}

TEST(DrawRoutinesTest, AlphaImagesBlendOverTheDestination) {
    // 2x1 image: opaque red, half-transparent blue; drawn at (1, 1) over grey.
    TBitmap32 image = gridtest::Image32(2, 1, {0xFFFF0000u, 0x800000FFu});
    const TColor grey = RGBColor(100, 100, 100);
    {
        TRecordingCanvas canvas(4, 3, grey);
        // DrawGraphic copies opaque pixels as they are and blends the others per channel with
        // BlendChannel at the pixel's alpha.
        TDrawProvider::DrawGraphic(canvas, 1, 1, image);
        EXPECT_EQ(canvas.Pixel(1, 1), RGBColor(255, 0, 0));
        EXPECT_EQ(canvas.Pixel(2, 1), RGBColor(BlendChannel(0, 100, 128), BlendChannel(0, 100, 128),
                                               BlendChannel(255, 100, 128)));
        EXPECT_EQ(canvas.Pixel(0, 1), grey);
        EXPECT_EQ(canvas.Pixel(3, 1), grey);
    }
    {
        TRecordingCanvas canvas(4, 3, grey);
        // DrawAlphaGraphic blends through BlendColors instead, so even an opaque pixel drops one
        // step.
        TMaskProvider::DrawAlphaGraphic(canvas, 1, 1, image);
        EXPECT_EQ(canvas.Pixel(1, 1), RGBColor(254, 0, 0));  // BlendColors' div 256
        EXPECT_EQ(canvas.Pixel(2, 1), BlendColors(Blue, grey, 128));
    }
    {
        TRecordingCanvas canvas(4, 3, grey);  // partly off the surface: only what is on it changes
        // At (3, 2) only the image's top-left pixel lies on the 4x3 surface.
        TDrawProvider::DrawGraphic(canvas, 3, 2, gridtest::Image32(2, 2, std::vector<std::uint32_t>(4, 0xFF000000u)));
        EXPECT_EQ(canvas.Pixel(3, 2), Black);
        EXPECT_EQ(canvas.Pixel(2, 2), grey);
    }
    TRecordingCanvas canvas(4, 3, grey);  // empty images (an impossible size gives one) paint nothing
    TDrawProvider::DrawGraphic(canvas, 0, 0, TBitmap32());
    TMaskProvider::DrawAlphaGraphic(canvas, 0, 0, TBitmap32(-1, 2));
    // No pixel write is made at all, not merely none that changes a colour.
    EXPECT_TRUE(canvas.CallsOf("WritePixels").empty());
}

}  // namespace
}  // namespace ad::grid
