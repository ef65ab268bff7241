// Control kind sets, section choice, mask flags, colour blend and see-through
// rules of the skin data.
#include "skin/engine/paint/SkinDataRules.h"

#include <algorithm>
#include <bitset>
#include <initializer_list>
#include <utility>

#include "skin/engine/image/SkinBitmaps.h"

namespace ad::skin {
namespace {

using TKindBits = std::bitset<256>;
using TRanges = std::initializer_list<std::pair<int, int>>;

// Sets every kind in each inclusive pair, so {56, 59} sets 56, 57, 58 and 59. Each value must be
// below 256, or bitset::set throws std::out_of_range.
TKindBits Kinds(TRanges ranges) {
    TKindBits bits;
    for (const auto& [from, to] : ranges)
        for (int k = from; k <= to; ++k) bits.set(size_t(k));
    return bits;
}

// The bit sets are built once, on first use. The array is indexed directly by set, so its entries
// follow the enumerator order shown in the trailing comments. ksEdit and ksFocusColor differ only
// in kind 85. ksNoGlow is 92–94 plus every own-background kind.
const TKindBits& KindBits(TSkinKindSet set) {
    static const TKindBits ownBg =
        Kinds({{51, 51}, {54, 54}, {56, 59}, {74, 74}, {110, 110}, {141, 141}, {143, 143}, {151, 151}, {161, 161},
               {226, 226}});
    static const TKindBits sets[] = {
        Kinds({{19, 19}, {51, 74}, {110, 110}, {141, 161}}),                    // ksNoHover
        Kinds({{2, 18}, {76, 85}, {132, 140}, {231, 231}}),                     // ksEdit
        ownBg,                                                                  // ksOwnBg
        Kinds({{2, 18}, {76, 84}, {132, 140}, {231, 231}}),                     // ksFocusColor
        Kinds({{92, 94}}) | ownBg,                                              // ksNoGlow
        Kinds({{7, 8}, {10, 10}, {14, 14}, {78, 78}, {83, 83}, {85, 85}, {231, 231}}),  // ksFrame
    };
    return sets[set];
}

// These are the kinds for which SectionForKind answers AskControl.
const TKindBits& AskControlKinds() {
    static const TKindBits bits =
        Kinds({{2, 10}, {12, 14}, {32, 34}, {51, 51}, {53, 54}, {57, 59}, {74, 76}, {78, 78}, {81, 85}, {92, 94},
               {132, 141}, {143, 143}, {151, 151}, {161, 161}, {165, 165}, {226, 226}});
    return bits;
}

// One flag is shared by every caller, and it stays off until SetEditHoverEnabled(true).
bool gEditHover = false;

bool ModeIn(int mode, std::initializer_list<int> modes) {
    return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

// Returns null when the section index is invalid or when the section's BorderIndex is not a valid
// mask.
const TSkinMaskData* BorderMaskOf(const TSkinTables& skin, int sectionIndex) {
    if (!skin.IsValidSectionIndex(sectionIndex)) return nullptr;
    const int m = skin.Section(sectionIndex).BorderIndex;
    return skin.IsValidMaskIndex(m) ? &skin.Mask(m) : nullptr;
}

}  // namespace

// The range check comes first because bitset::test throws for positions of 256 or more. So -1, 256
// and 1000 all give false.
bool KindInSet(TSkinKindSet set, int kind) { return kind >= 0 && kind < 256 && KindBits(set).test(size_t(kind)); }

bool EditHoverEnabled() { return gEditHover; }
void SetEditHoverEnabled(bool on) { gEditHover = on; }

// The ask set is checked before the switch. Any kind outside both, including one out of 0–255 such
// as 400, falls through to ClassName.
TKindSection SectionForKind(int kind) {
    if (kind >= 0 && kind < 256 && AskControlKinds().test(size_t(kind))) return {TSectionChoice::AskControl, nullptr};
    switch (kind) {
        case 18: return {TSectionChoice::FixedName, "COMBOBOX"};
        case 19: return {TSectionChoice::FixedName, "BAR"};
        case 20: return {TSectionChoice::FixedName, "BARTITLE"};
        case 50:
        case 152: return {TSectionChoice::FixedName, "CHECKBOX"};
        case 56: return {TSectionChoice::FixedName, "DRAGBAR"};
        case 98: return {TSectionChoice::FixedName, "TOOLBUTTON"};
        case 230: return {TSectionChoice::FixedName, "EDIT"};
        default: return {TSectionChoice::ClassName, nullptr};
    }
}

// Draw modes set the bits 0x04, 0x10, 0x40, 0x20 and 0x80. Mode 1 sets all five and mode 13 sets
// none. The first gradient entry of the normal state then adds 2, 1 or 3 for modes 0, 1 and 2. For
// example, draw mode 4 with gradient mode 2 gives 0x04 | 0x20 | 3 = 0x27. Without a skin, without
// masks or without a border mask the result is 0, and the gradient is not looked at.
uint16_t ComputeMaskFlags(const TSkinTables* skin, int sectionIndex) {
    if (!skin || skin->MaskCount() == 0) return 0;
    const TSkinMaskData* mask = BorderMaskOf(*skin, sectionIndex);
    if (!mask) return 0;
    const int mode = mask->DrawMode;
    uint16_t flags = 0;
    if (ModeIn(mode, {1, 4, 5, 8, 9, 11, 12})) flags |= 0x04;
    if (ModeIn(mode, {0, 1, 3, 5, 10, 12})) flags |= 0x10;
    if (ModeIn(mode, {0, 1, 7, 9, 10, 12})) flags |= 0x40;
    if (ModeIn(mode, {0, 1, 2, 4, 10, 11})) flags |= 0x20;
    if (ModeIn(mode, {0, 1, 6, 8, 10, 11})) flags |= 0x80;
    const TSkinGradArray& gradient = skin->Section(sectionIndex).Props[0].GradientArray;
    if (!gradient.empty()) {
        switch (gradient.front().Mode) {
            case 0: flags |= 2; break;
            case 1: flags |= 1; break;
            case 2: flags |= 3; break;
            default: break;
        }
    }
    return flags;
}

// Moves each of the low three channels toward the parent by w/256, where w = transparency * 255 /
// 100. At 100, black toward white gives 255 * 255 / 256 = 254 (0xFE). At 50, w = 127 and 255 * 127
// / 256 = 126 (0x7E). A falling channel truncates toward zero: 255 - 126 = 129 (0x81). The top
// byte of the result stays 0.
TColor BlendParentColor(TColor own, TColor parent, int transparency) {
    const uint32_t c = SkinColorToRGB(own), p = SkinColorToRGB(parent);
    const int w = transparency * 255 / 100;
    uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int cc = int((c >> shift) & 0xFF), pc = int((p >> shift) & 0xFF);
        result |= uint32_t(std::clamp(cc + (pc - cc) * w / 256, 0, 255)) << shift;
    }
    return TColor(result);
}

// Collapses any positive state to 1, but only when the section has more than one state; otherwise
// the result is 0.
int ColorStateOf(const TSkinTables& skin, int sectionIndex, int state) {
    return state > 0 && skin.IsValidSectionIndex(sectionIndex) && skin.Section(sectionIndex).States > 1 ? 1 : 0;
}

// The upper bound is States - 1, held within 0 to kSkinStateCount - 1. A section with 0 or 1
// states therefore always gives 0, and a negative state gives 0.
int ClampSectionState(const TSkinTables& skin, int sectionIndex, int state) {
    if (!skin.IsValidSectionIndex(sectionIndex)) return 0;
    return std::clamp(state, 0, std::clamp(skin.Section(sectionIndex).States - 1, 0, kSkinStateCount - 1));
}

// Uses the transparency of the clamped state. At 50 or less the answer is false. Above 50 without
// a border mask it is true. A mask that leaves its centre unpainted, or that has no normal image
// in state 0, also gives true. Otherwise bit 0x80 of a sampled mask pixel decides.
bool SectionSeeThroughPixel(const TSkinTables& skin, int sectionIndex, int state) {
    if (!skin.IsValidSectionIndex(sectionIndex)) return false;
    const int c = ClampSectionState(skin, sectionIndex, state);
    const int transparency = skin.Section(sectionIndex).Props[size_t(c)].Transparency;
    const TSkinMaskData* mask = BorderMaskOf(skin, sectionIndex);
    if (transparency <= 50 || !mask) return transparency > 50;
    const bool paintsCentre = mask->DrawFlags & kMaskPaintCentre, noNormal = mask->DrawFlags & kMaskNoNormalImage;
    if (c == 0 ? (!paintsCentre || noNormal) : !paintsCentre) return true;
    if (mask->ImageCount <= 0) return false;
    // The frame sampled is the state's, limited to the images the mask holds.
    const int image = std::min(c, mask->ImageCount - 1);
    TBitmap32* bitmap = skin.MaskImage(*mask);
    if (!bitmap) return false;
    const TPoint frame = MaskFrameSize(*mask);
    // For a 20 x 10 rectangle holding two 10 x 10 frames, frame 0 is sampled at (5,5) and frame 1
    // at (15,5).
    const int x = mask->R.Left + image * frame.X + frame.X / 2;
    const int y = mask->R.Bottom - frame.Y / 2;
    // Keeps a mask rectangle larger than its bitmap from reading outside it.
    if (x < 0 || y < 0 || x >= bitmap->Width() || y >= bitmap->Height()) return false;
    return (GetPixel32(bitmap->View(), x, y) & 0x80) != 0;
}

// The checks run in this order. A missing skin or an invalid section gives 1. Outer effects give
// 0. A border mask that paints its centre, or has MaskType 1, gives 0. A fully transparent normal
// state is then decided by its texture and its parent, and a partly filled one gives 0. A plain
// opaque colour gives 1 only without a title-bar provider and without corner images.
int SeeThroughKindOf(const TSkinTables* skin, int sectionIndex, const TSeeThroughContext& context) {
    if (!skin || !skin->IsValidSectionIndex(sectionIndex)) return 1;
    if (context.OuterEffectsOn) return 0;
    const TSkinGeneralData& section = skin->Section(sectionIndex);
    if (const TSkinMaskData* mask = BorderMaskOf(*skin, sectionIndex))
        if ((mask->DrawFlags & kMaskPaintCentre) || mask->MaskType == 1) return 0;
    const TSkinGenState& normal = section.Props[0];
    if (normal.Transparency == 100) {
        if (skin->IsValidMaskIndex(normal.TextureIndex) && skin->Mask(normal.TextureIndex).DrawMode == 10) return 0;
        if (!context.HasParent) return 0;
        if (!context.ParentHasHandle) return 2;
        // ParentState is an optional callable; when it is empty the result falls back to 1.
        if (context.ParentSkinned) return context.ParentState ? context.ParentState() : 1;
        return 1;
    }
    // A gradient or a texture in the fill is no plain colour: the section's
    // image holds it, and the client and the children's backgrounds come from there.
    if (normal.Transparency != 0 || normal.GlowSize != 0 || normal.ImagePercent != 0 || normal.GradientPercent != 0)
        return 0;
    // A corner counts as present when its image index is 0 or more.
    const bool corners = section.ImgTopLeft >= 0 || section.ImgTopRight >= 0 || section.ImgBottomLeft >= 0 ||
                         section.ImgBottomRight >= 0;
    return !context.ProviderWithTitleBar && !corners ? 1 : 0;
}

}  // namespace ad::skin
