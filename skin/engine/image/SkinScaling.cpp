// Scaling rules of the skin manager and the skin engine's switches.
#include "skin/engine/image/SkinScaling.h"

#include "base/StrUtils.h"
#include "skin/engine/image/SkinUtils.h"

namespace ad::skin {

// A DPI of 96 or 119 gives 0, 120 through 143 give 1, and 144 or more give 2; a missing DPI passed
// as zero, or any negative value, falls to 0.
int ScaleLevelOfDpi(int dpi) {
    if (dpi >= 144) return 2;
    if (dpi >= 120) return 1;
    return 0;
}

int ScaleLevelOf(TSkScaleMode mode, int autoLevel) {
    if (mode == smOldMode) return 0;
    if (mode == smAuto) return autoLevel;
    return int(mode);
}

// Index 0 scales by the level itself, with integer division that rounds toward zero: 30 becomes 30
// + 7 = 37 at level 1 and 45 at level 2, and -30 becomes -45 at level 2. The sum is formed in
// int64_t so that ClampToInt caps a large value such as INT_MAX instead of letting it wrap.
int ScaleIntFor(TSkScaleMode mode, int level, int value, int index) {
    static const int percents[3] = {100, 125, 150};
    if (mode == smOldMode) return value;
    if (index == 0) {
        if (level == 1) return ClampToInt(int64_t(value) + value / 4);
        if (level == 2) return ClampToInt(int64_t(value) + value / 2);
        return value;
    }
    // The three tests together let only index 1 at level 2 through, so percents[1] is the only
    // entry read: 30 * 125 / 100 = 37.
    if (index > 0 && index < level && level <= 2) return ClampToInt(int64_t(value) * percents[index] / 100);
    return value;
}

bool AsksSkinVersion(const std::vector<std::string>& arguments) {
    for (const std::string& a : arguments)
        if (AsciiSameText(a, "/skver")) return true;
    return false;
}

bool IsSkinEngineSwitch(const std::string& argument) {
    return AsciiSameText(argument, "/skver") || argument == kSkinEditorPreviewSwitch;
}

}  // namespace ad::skin
