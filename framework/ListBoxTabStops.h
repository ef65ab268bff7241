// A list box's tab stops in pixels: LB_SETTABSTOPS gives them in dialog
// units, which the list box turns into pixels by the average character width
// of its font at that moment. Whoever draws a list box's items itself (a
// skin's selection over them) places their text by the same stops.
#pragma once

#include <windows.h>

#include <vector>

namespace ad {

// The stops an LB_SETTABSTOPS message carries, in dialog units (none for none).
std::vector<int> TabStopUnits(WPARAM count, LPARAM stops);

// The stops in pixels for dialogUnits, measured with the list box's font now.
std::vector<int> ListBoxTabStopPixels(HWND list, const std::vector<int>& dialogUnits);

}  // namespace ad
