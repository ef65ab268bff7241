// A list box's tab stops in pixels.
#include "framework/ListBoxTabStops.h"

#include "framework/DialogUnits.h"
#include "framework/Handles.h"

namespace ad {

std::vector<int> TabStopUnits(WPARAM count, LPARAM stops) {
    const int* units = reinterpret_cast<const int*>(stops);
    return units && count ? std::vector<int>(units, units + count) : std::vector<int>{};
}

// As the list box measures: in dialog units of its font.
std::vector<int> ListBoxTabStopPixels(HWND list, const std::vector<int>& dialogUnits) {
    if (dialogUnits.empty()) return {};
    WindowDC dc(list);
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(::SendMessageW(list, WM_GETFONT, 0, 0));
    SelectObjectScope select(dc.Get(), font ? font : ::GetStockObject(SYSTEM_FONT));
    const int average = AverageLetterWidth(dc.Get());
    std::vector<int> pixels;
    for (const int units : dialogUnits) pixels.push_back(::MulDiv(units, average, 4));
    return pixels;
}

}  // namespace ad
