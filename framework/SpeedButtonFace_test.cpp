// A speed button's own look: the same pixels as the system's push-like
// button in every state it has, and the flat frame and glyph images that
// only the speed button has.
#include "framework/SpeedButtonFace.h"

#include <gtest/gtest.h>

#include <cstring>

#include "framework/Forms.h"
#include "framework/testkit/PrintTestKit.h"

namespace ad {
namespace {

using test::TPrintedImage;

// What PaintSpeedButtonFace paints into a width x height image.
TPrintedImage Painted(const TSpeedButtonFace& face, int width, int height) {
    const RECT all{0, 0, width, height};
    // The face fills the whole image, frame included.
    return test::PaintedImage(width, height, [&](HDC dc) { PaintSpeedButtonFace(dc, all, face); });
}

TEST(SpeedButtonFace, LooksAsTheSystemsPushLikeButtonInEveryStateItHas) {
    // The system button is created as a child of this shown form and takes its font.
    TForm form(nullptr);
    form.SetBounds(40, 40, 300, 120);
    form.Show();
    TFont& font = form.Font();
    struct Case {
        const char* caption;
        int width, height;
    };
    // Sizes and captions vary: doubled and trailing spaces, an ampersand prefix, a wide caption
    // and no caption at all.
    const Case captions[] = {{"Support  Us! ", 84, 24}, {"&1", 28, 22}, {"Desktop", 110, 26}, {"", 23, 22}};
    struct State {
        const char* name;
        bool down, pushed, enabled;
    };
    // Every combination the system button can show: checked is held down, the BM_SETSTATE
    // highlight is pressed, and disabled is shown with and without a check.
    const State states[] = {{"up", false, false, true},        {"pressed", false, true, true},
                            {"held down", true, false, true},  {"held down and pressed", true, true, true},
                            {"disabled", false, false, false}, {"disabled held down", true, false, false}};
    for (const Case& c : captions) {
        const std::wstring caption(c.caption, c.caption + std::strlen(c.caption));
        // A push-like check box is the system's push button with a checked state, which stands for
        // Down.
        HWND system =
            ::CreateWindowExW(0, L"BUTTON", caption.c_str(), WS_CHILD | WS_VISIBLE | BS_PUSHLIKE | BS_CHECKBOX, 10, 10,
                              c.width, c.height, form.Handle(), nullptr, nullptr, nullptr);
        ASSERT_NE(system, nullptr);
        ::SendMessageW(system, WM_SETFONT, reinterpret_cast<WPARAM>(font.Handle()), FALSE);
        for (const State& s : states) {
            ::EnableWindow(system, s.enabled);
            ::SendMessageW(system, BM_SETCHECK, s.down ? BST_CHECKED : BST_UNCHECKED, 0);
            ::SendMessageW(system, BM_SETSTATE, s.pushed, 0);
            // WM_PRINTCLIENT captures the client area as the button itself paints it.
            const TPrintedImage expected = test::PrintInto(system, WM_PRINTCLIENT, PRF_CLIENT, c.width, c.height);
            TSpeedButtonFace face;
            face.Down = s.down;
            face.Pushed = s.pushed;
            face.Enabled = s.enabled;
            face.Caption = caption;
            face.Font = font.Handle();
            // The system button draws its caption in COLOR_BTNTEXT, so the face is given the same
            // colour.
            face.TextColor = ::GetSysColor(COLOR_BTNTEXT);
            const TPrintedImage painted = Painted(face, c.width, c.height);
            int differing = 0, firstX = -1, firstY = -1;
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x)
                    if (painted.At(x, y) != expected.At(x, y) && differing++ == 0) firstX = x, firstY = y;
            EXPECT_EQ(differing, 0) << c.caption << ", " << s.name << ": first at " << firstX << "," << firstY;
        }
        ::DestroyWindow(system);
    }
}

TEST(SpeedButtonFace, AFlatButtonShowsAnEdgeOnlyWhenHotPressedOrHeldDown) {
    // A colour unlike any system colour, so a plain fill can be told apart from an edge or a
    // dither.
    const COLORREF face = RGB(10, 200, 30);
    const COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT), shadow = ::GetSysColor(COLOR_BTNSHADOW),
                   buttonFace = ::GetSysColor(COLOR_BTNFACE);
    struct Case {
        const char* name;
        bool down, pushed, enabled, hot;
        COLORREF topLeft, bottomRight;
        COLORREF inside, insideNext;  // at (1, 1) and (2, 1)
    };
    // A hot, raised-inner edge is highlight at top left and shadow at bottom right; a sunken edge
    // is the reverse. Held down without hot, the inside alternates face and highlight.
    const Case cases[] = {
        {"up", false, false, true, false, face, face, face, face},
        {"hot", false, false, true, true, highlight, shadow, buttonFace, buttonFace},
        {"pressed", false, true, true, true, shadow, highlight, buttonFace, buttonFace},
        {"held down", true, false, true, false, shadow, highlight, buttonFace, highlight},
        {"held down, hot", true, false, true, true, shadow, highlight, buttonFace, buttonFace},
        {"disabled under the mouse", false, false, false, true, face, face, face, face},
    };
    for (const Case& c : cases) {
        TSpeedButtonFace look;
        look.Flat = true;
        look.Down = c.down;
        look.Pushed = c.pushed;
        look.Enabled = c.enabled;
        look.Hot = c.hot;
        look.Color = face;
        // In 30 x 20, (29, 19) is the bottom-right pixel of the edge.
        const TPrintedImage image = Painted(look, 30, 20);
        EXPECT_EQ(image.At(0, 0), c.topLeft) << c.name;
        EXPECT_EQ(image.At(29, 19), c.bottomRight) << c.name;
        // The dither's phase follows the DC's brush origin: either pixel may be the face.
        const COLORREF a = image.At(1, 1), b = image.At(2, 1);
        // Either order is accepted, because the dither's phase follows the brush origin.
        EXPECT_TRUE((a == c.inside && b == c.insideNext) || (a == c.insideNext && b == c.inside))
            << c.name << ": " << std::hex << a << " " << b;
    }
}

TEST(SpeedButtonFace, TheGlyphShowsTheImageOfItsStateOrAGreyedFirstOne) {
    // Four 8 x 8 images, each a dark colour of its own.
    const COLORREF images[4] = {RGB(120, 0, 0), RGB(0, 120, 0), RGB(0, 0, 120), RGB(120, 0, 120)};
    // 32 x 8 holds the four 8 x 8 images side by side.
    TBitmap32 strip(32, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 32; ++x) {
            const COLORREF c = images[x / 8];
            const uint32_t argb =
                0xFF000000u | (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
            std::memcpy(strip.View().Pixel(x, y), &argb, 4);
        }
    struct Case {
        const char* name;
        int numGlyphs;
        bool down, pushed, enabled;
        int image;  // -1: greyed
    };
    // "Held down, 3 images" answers 0 because held down needs a fourth image; "disabled, 1 image"
    // answers the greyed copy.
    const Case cases[] = {
        {"up", 4, false, false, true, 0},
        {"disabled", 4, false, false, false, 1},
        {"pressed", 4, false, true, true, 2},
        {"held down", 4, true, false, true, 3},
        {"held down, 3 images", 3, true, false, true, 0},
        {"pressed, 2 images", 2, false, true, true, 0},
        {"disabled, 1 image", 1, false, false, false, -1},
    };
    for (const Case& c : cases) {
        TSpeedButtonFace look;
        look.Down = c.down;
        look.Pushed = c.pushed;
        look.Enabled = c.enabled;
        look.NumGlyphs = c.numGlyphs;
        look.Layout = TButtonLayout::blGlyphTop;
        look.Margin = 3;
        const int w = 40, h = 30;
        // The non-flat frame's inside (two pixels in) moved by one when pressed, as
        // PaintSpeedButtonFace computes it.
        RECT inside{2, 2, w - 2, h - 2};
        if (c.pushed) ::OffsetRect(&inside, 1, 1);
        // The strip of fewer images is the first images of the full one.
        TBitmap32 fewer(8 * c.numGlyphs, 8);
        for (int y = 0; y < 8; ++y)
            std::memcpy(fewer.View().Pixel(0, y), strip.View().Pixel(0, y), size_t(32 * c.numGlyphs));
        look.Glyph = &fewer;
        // The same layout the painter asks for: no caption, Margin 3, Spacing 4.
        const POINT at = BitBtnLayout(inside, {8, 8}, {0, 0}, TButtonLayout::blGlyphTop, 3, 4).Glyph;
        EXPECT_EQ(at.y, inside.top + 3) << c.name;
        const TPrintedImage image = Painted(look, w, h);
        if (c.image >= 0) {
            EXPECT_EQ(image.At(at.x, at.y), images[c.image]) << c.name;
            // The image's first and last pixels both carry its colour, so the whole image sits
            // where the layout put it.
            EXPECT_EQ(image.At(at.x + 7, at.y + 7), images[c.image]) << c.name;
        } else {
            // The shadow pass covers the origin; only the highlight pass, shifted by one pixel,
            // reaches (8, 8).
            EXPECT_EQ(image.At(at.x, at.y), ::GetSysColor(COLOR_BTNSHADOW)) << c.name;
            EXPECT_EQ(image.At(at.x + 8, at.y + 8), ::GetSysColor(COLOR_BTNHIGHLIGHT)) << c.name;
        }
    }
}

}  // namespace
}  // namespace ad
