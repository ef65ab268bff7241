// A caption press held until the pointer moves past the drag distance.
#include "skin/forms/SkHeldCaptionDrag.h"

#include <cstdlib>

#include "framework/WineHost.h"

namespace ad::skin::forms {

bool TSkHeldCaptionDrag::Wanted() { return WineHandsWindowsToWindowManager(); }

void TSkHeldCaptionDrag::Hold(HWND wnd, TPoint screenPoint) {
    ::SetForegroundWindow(wnd);
    held_ = true;
    press_ = screenPoint;
    ::SetCapture(wnd);
}

bool TSkHeldCaptionDrag::MouseMove(HWND wnd, TPoint screenPoint, WPARAM keys) {
    if (!held_) return false;
    if (!(keys & MK_LBUTTON)) {
        // The release went elsewhere.
        held_ = false;
        ::ReleaseCapture();
        return true;
    }
    const TPoint p = screenPoint;
    if (std::abs(p.X - press_.X) <= ::GetSystemMetrics(SM_CXDRAG) &&
        std::abs(p.Y - press_.Y) <= ::GetSystemMetrics(SM_CYDRAG))
        return true;
    held_ = false;
    ::ReleaseCapture();
    // The window catches up with the pointer, and the move goes on from here.
    RECT r{};
    ::GetWindowRect(wnd, &r);
    ::SetWindowPos(wnd, nullptr, r.left + p.X - press_.X, r.top + p.Y - press_.Y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::SendMessageW(wnd, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, MAKELPARAM(p.X, p.Y));
    return true;
}

bool TSkHeldCaptionDrag::ButtonUp() {
    if (!held_) return false;
    held_ = false;
    ::ReleaseCapture();
    return true;
}

}  // namespace ad::skin::forms
