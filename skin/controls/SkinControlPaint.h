// WM_PAINT of a skinned control that paints all of itself: into the DC the
// message brings (a print or a caller's paint), else between BeginPaint and
// EndPaint of its window; and its WM_NCPAINT when it has no frame.
#pragma once

#include <windows.h>

#include "framework/Controls.h"

namespace ad::skin::controls {

template <class Paint>
void PaintOnMessage(TMessage& m, HWND wnd, Paint&& paint) {
    if (HDC given = reinterpret_cast<HDC>(m.WParam)) {
        paint(given);
    } else {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(wnd, &ps);
        paint(dc);
        ::EndPaint(wnd, &ps);
    }
    m.Result = 0;
}

// WM_NCPAINT of a child whose client area is all of its window (no border,
// no scroll bars) is answered here: the system would fetch a window DC only
// to draw nothing, for every such control each time its parent shows.
inline bool AnswerEmptyNonClientPaint(TMessage& m, HWND wnd) {
    if (m.Msg != WM_NCPAINT || !wnd || !(::GetWindowLongPtrW(wnd, GWL_STYLE) & WS_CHILD)) return false;
    RECT window{}, client{};
    if (!::GetWindowRect(wnd, &window) || !::GetClientRect(wnd, &client)) return false;
    if (window.right - window.left != client.right || window.bottom - window.top != client.bottom) return false;
    m.Result = 0;
    return true;
}

}  // namespace ad::skin::controls
