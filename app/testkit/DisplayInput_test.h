// Input through the X server, as a user's hand gives it: xdotool (which the
// test scripts install) run on the display the Wine programs use.
#pragma once

#include <windows.h>

#include <string>

#include "testsupport/GuiTest.h"

namespace ad::test {

// The screen point as xdotool's "x y".
inline std::string DisplayPoint(POINT p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

// A click through the display at the middle of the window.
inline bool ClickThroughDisplay(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return RunXTool("mousemove " + DisplayPoint({(r.left + r.right) / 2, (r.top + r.bottom) / 2}) + " click 1");
}

}  // namespace ad::test
