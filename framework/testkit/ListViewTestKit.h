// Test kit: the band of a report-view list between its column header and its
// first row, and what the list's own DC shows there.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <optional>

#include "framework/testkit/PrintTestKit.h"

namespace ad::test {

// In client coordinates, the list's whole width; none without a shown header
// or a first row.
inline std::optional<RECT> BandUnderHeader(HWND list) {
    const HWND header = reinterpret_cast<HWND>(::SendMessageW(list, LVM_GETHEADER, 0, 0));
    RECT headerRect{}, firstRow{LVIR_BOUNDS, 0, 0, 0};
    if (!header || !::IsWindowVisible(header) ||
        !::SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&firstRow)))
        return std::nullopt;
    ::GetWindowRect(header, &headerRect);
    ::MapWindowPoints(nullptr, list, reinterpret_cast<POINT*>(&headerRect), 2);
    RECT band{};
    ::GetClientRect(list, &band);
    band.top = headerRect.bottom;
    band.bottom = firstRow.top;
    return band;
}

// The pixels of band that the list's own DC holds in another colour than the
// list's background.
inline int OffBackgroundPixels(HWND list, const RECT& band) {
    const COLORREF back = static_cast<COLORREF>(::SendMessageW(list, LVM_GETBKCOLOR, 0, 0));
    const TPrintedImage shown = ClientPixels(list);
    int off = 0;
    for (int y = band.top; y < band.bottom; ++y)
        for (int x = band.left; x < band.right; ++x) off += shown.At(x, y) != back;
    return off;
}

// Whether the list's vertical scroll range reaches the bottom of its last
// row (true when the rows need no scrolling): what the bar, End and the
// wheel can get to. Icon views scroll by pixels.
inline bool VerticalRangeReachesLastRow(HWND list) {
    const int count = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    if (count == 0) return true;
    RECT client{}, last{LVIR_BOUNDS, 0, 0, 0};
    ::GetClientRect(list, &client);
    if (!::SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(count - 1), reinterpret_cast<LPARAM>(&last)))
        return false;
    SCROLLINFO bar{sizeof bar, SIF_ALL, 0, 0, 0, 0, 0};
    const bool scrolls = (::GetWindowLongPtrW(list, GWL_STYLE) & WS_VSCROLL) && ::GetScrollInfo(list, SB_VERT, &bar);
    const int position = scrolls ? bar.nPos : 0;
    if (last.bottom + position <= client.bottom) return true;
    return scrolls && bar.nMax - bar.nMin + 1 >= last.bottom + position;
}

}  // namespace ad::test
