// Tests of the palette's stand-ins for system colours.
#include "skin/engine/skinfile/SkinSysColors.h"

#include <gtest/gtest.h>

#include "skin/engine/image/SkinBitmaps.h"

namespace ad::skin {
namespace {

// Each slot i holds i + 1 in every channel, so a wrong slot shows as a different grey (pcEditText
// 0x050505, pcEditBG 0x060606). Palette 0 is set to 0x808080 so the blends give visible values.
TSkinPalette Palette() {
    TSkinPalette p{};
    for (int i = 0; i < kSkinPaletteSize; ++i) p[size_t(i)] = TColor(0x010101 * (i + 1));
    p[pcMainColor] = 0x808080;
    return p;
}

// 16 and 21 expect 0x808080 kept by 205 of 255 against black, and 22 the same against white. 15,
// 17 and -1 must leave the system colour.
TEST(SysColors, SystemColourIndexesTakeThePalette) {
    const TSkinPalette p = Palette();
    const TColor frame = 0x123456;
    struct Case {
        int Index;
        std::optional<TColor> Result;
    } cases[] = {
        {5, p[pcEditBG]},      {6, p[pcBorder]},           {8, p[pcEditText]},
        {11, frame},           {13, p[pcSelectionBGFocused]}, {14, p[pcSelectionTextFocused]},
        {16, 0x666666},        {21, 0x666666},             {22, 0x989898},
        {15, std::nullopt},    {17, std::nullopt},         {-1, std::nullopt},
    };
    // The streamed index names the failing case in the message.
    for (const Case& c : cases) EXPECT_EQ(SubstituteSysColor(c.Index, p, frame), c.Result) << c.Index;
}

// Unlike the system table, the pen table answers 15 and not 8. Near misses of the two greys and
// plain colours must stay unchanged.
TEST(SysColors, GridGreyPensAndSmallSystemValuesTakeThePalette) {
    const TSkinPalette p = Palette();
    const TColor frame = 0x123456;
    // Edit text 0x050505 kept by 38 of 255 against the edit background 0x060606.
    const TColor gridGrey = TColor(BlendTwoColors(0x050505, 0x060606, 38) & 0xFFFFFF);
    struct Case {
        uint32_t Color;
        std::optional<TColor> Result;
    } cases[] = {
        {0xC0C0C0, gridGrey},  {0xF0F0F0, gridGrey},           {5, p[pcEditBG]},
        {6, p[pcBorder]},      {11, frame},                    {13, p[pcSelectionBGFocused]},
        {14, p[pcSelectionTextFocused]}, {15, p[pcMainColor]}, {16, 0x666666},
        {21, 0x666666},        {22, 0x989898},                 {8, std::nullopt},
        {0xC0C0C1, std::nullopt}, {0x808080, std::nullopt},     {0, std::nullopt},
    };
    // std::hex prints the failing colour in hex.
    for (const Case& c : cases) EXPECT_EQ(SubstitutePenColor(c.Color, p, frame), c.Result) << std::hex << c.Color;
}

}  // namespace
}  // namespace ad::skin
