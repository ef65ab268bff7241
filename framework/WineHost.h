// Whether the program runs under Wine, where a few things of the display
// differ from Windows' own (an X server shows the windows), and whether Wine
// hands its top-level windows to the X window manager there.
#pragma once

namespace ad {

bool RunsUnderWine();
// Wine's X11 driver hands top-level windows to the window manager ("Managed",
// the program's own setting first, on unless set off). Wine decides per
// window when it shows: an unactivated popup without caption or thick frame
// stays its own, above every window the manager stacks. False outside Wine.
bool WineHandsWindowsToWindowManager();

}  // namespace ad
