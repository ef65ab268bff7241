// What the mouse does to a speed button, window-free: from the mouse messages
// the button gets, in its own coordinates. A left press on an enabled button
// pushes it and tracks the mouse until the release: moving off lets it up,
// moving back pushes it again, and a release over it is a click (one that
// ends elsewhere is none). The mouse entering and leaving makes it hot and
// not (a flat button shows it); a tracked press keeps it hot until released.
#pragma once

#include <windows.h>

namespace ad {

class TSpeedButtonPress {
public:
    // What a message did: nothing, the look changed, the button was clicked.
    enum TOutcome : unsigned { poNone = 0, poRepaint = 1, poClick = 2 };

    // Handles WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_MOUSEMOVE, WM_LBUTTONUP,
    // CM_MOUSEENTER and CM_MOUSELEAVE (other messages: poNone); (x, y) is the
    // point in the button, which is width x height.
    unsigned Handle(UINT msg, int x, int y, int width, int height, bool enabled);
    // The press ends without a click (the button was disabled or hidden, or
    // lost the mouse).
    unsigned Cancel();

    bool Pushed() const { return pushed_; }
    bool Tracking() const { return tracking_; }
    bool Hot() const { return hot_; }

private:
    bool pushed_ = false;
    bool tracking_ = false;
    bool hot_ = false;
};

}  // namespace ad
