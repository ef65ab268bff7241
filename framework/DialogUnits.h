// Dialog units: a horizontal one is a quarter of the average width of a
// font's letters, a vertical one an eighth of its height.
#pragma once

#include <windows.h>

namespace ad {

// The average width of the letters of the font selected into dc, rounded, as
// the system counts it for dialog units.
int AverageLetterWidth(HDC dc);

}  // namespace ad
