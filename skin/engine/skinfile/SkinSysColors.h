// System colours that follow the skin: which system colour indexes the
// skin's palette answers instead of the system.
// Portable tables; the Windows side routes the colour queries of our own
// painting through them (SkinSysColorService.h).
#pragma once

#include <optional>

#include "skin/engine/skinfile/SkinRecords.h"

namespace ad::skin {

// The skin's answer for a system colour index (colour order), or nothing
// when the system's own colour stays. frameColor is the skin data's frame
// colour (the system's inactive border as it was at start-up).
std::optional<TColor> SubstituteSysColor(int index, const TSkinPalette& palette, TColor frameColor);

// The skin's stand-in for a pen colour (a plain colour value, colour order),
// or nothing when the pen keeps its colour: the system greys that grid lines
// and frames are drawn with (0xC0C0C0, 0xF0F0F0) take a mix of the skin's
// edit text and background, and the small values 5, 6, 11, 13 to 16, 21 and
// 22, which code passes for the system colours of those indexes, take the
// palette's colours for them.
std::optional<TColor> SubstitutePenColor(uint32_t color, const TSkinPalette& palette, TColor frameColor);

}  // namespace ad::skin
