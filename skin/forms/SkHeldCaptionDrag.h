// TSkHeldCaptionDrag: a caption press held back from the system's move where
// Wine hands windows to a window manager. There the system's move hands the
// drag to the manager at once, and a press let go before the manager takes
// the pointer leaves the window following the pointer until the next click.
// So the press activates the window, holds the mouse, and the move starts
// only once the pointer goes past the drag distance with the button still
// down; let go before that, the press was a click. Skinned forms and skinned
// standard dialogs hold their caption presses alike.
#pragma once

#include <windows.h>

#include "base/Geometry.h"

namespace ad::skin::forms {

class TSkHeldCaptionDrag {
public:
    // A caption press is held here (Wine hands its windows to a window manager).
    static bool Wanted();
    // A press on wnd's caption at a screen point: the window is activated as
    // the system's own caption press does it, and the mouse is held.
    void Hold(HWND wnd, TPoint screenPoint);
    bool Held() const { return held_; }
    // A mouse move to a screen point (keys as the message's wParam) while a
    // press is held: past the drag distance the window catches up with the
    // pointer and the system's move goes on from there; the release seen
    // elsewhere lets the press go. False when no press is held.
    bool MouseMove(HWND wnd, TPoint screenPoint, WPARAM keys);
    // The release while a press is held: it was a click. False when none is.
    bool ButtonUp();
    // The capture went to another window: the press is let go.
    void CaptureLost() { held_ = false; }

private:
    bool held_ = false;
    TPoint press_;
};

}  // namespace ad::skin::forms
