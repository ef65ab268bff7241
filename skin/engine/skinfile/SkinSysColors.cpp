// The palette's stand-ins for system colours.
#include "skin/engine/skinfile/SkinSysColors.h"

#include "skin/engine/image/SkinBitmaps.h"

namespace ad::skin {

namespace {

// The first colour's share out of 255 in Blend. With palette 0 at 0x808080, 205 gives 0x666666
// against black and 0x989898 against white, as the tests expect.
constexpr int kShadowWeight = 205;  // palette 0 kept against black or white
// The edit text's share against the edit background for grid greys, so the mix lies close to the
// background.
constexpr int kGridGreyWeight = 38;  // edit text kept against the edit background

// BlendTwoColors weighs a by weight/255 and b by the rest. The top byte is masked off so the
// result is a plain colour like the palette's.
TColor Blend(TColor a, TColor b, int weight) {
    return TColor(BlendTwoColors(SkinColorToRGB(a), SkinColorToRGB(b), uint8_t(weight)) & 0x00FFFFFFu);
}

}  // namespace

// Index 15 gets no answer here, while the pen table gives it the face colour. 16 and 21 share the
// darkened face colour.
std::optional<TColor> SubstituteSysColor(int index, const TSkinPalette& palette, TColor frameColor) {
    switch (index) {
        case 5: return palette[pcEditBG];                     // COLOR_WINDOW
        case 6: return palette[pcBorder];                     // COLOR_WINDOWFRAME
        case 8: return palette[pcEditText];                   // COLOR_WINDOWTEXT
        case 11: return frameColor;                           // COLOR_INACTIVEBORDER
        case 13: return palette[pcSelectionBGFocused];        // COLOR_HIGHLIGHT
        case 14: return palette[pcSelectionTextFocused];      // COLOR_HIGHLIGHTTEXT
        case 16:                                              // COLOR_BTNSHADOW
        case 21: return Blend(palette[pcMainColor], clBlack, kShadowWeight);  // COLOR_3DDKSHADOW
        case 22: return Blend(palette[pcMainColor], clWhite, kShadowWeight);  // COLOR_3DLIGHT
        default: return std::nullopt;
    }
}

// Only the exact values listed match: 0xC0C0C1 or 0x808080 keep their colour. 8 gets no answer
// here, although the system-colour table maps it.
std::optional<TColor> SubstitutePenColor(uint32_t color, const TSkinPalette& palette, TColor frameColor) {
    switch (color) {
        case 5: return palette[pcEditBG];
        case 6: return palette[pcBorder];
        case 11: return frameColor;
        case 13: return palette[pcSelectionBGFocused];
        case 14: return palette[pcSelectionTextFocused];
        case 15: return palette[pcMainColor];
        case 16:
        case 21: return Blend(palette[pcMainColor], clBlack, kShadowWeight);
        case 22: return Blend(palette[pcMainColor], clWhite, kShadowWeight);
        case 0xC0C0C0:
        case 0xF0F0F0: return Blend(palette[pcEditText], palette[pcEditBG], kGridGreyWeight);
        default: return std::nullopt;
    }
}

}  // namespace ad::skin
