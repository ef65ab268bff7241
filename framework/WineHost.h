// Whether the program runs under Wine, where a few things of the display
// differ from Windows' own (an X server shows the windows), and whether Wine
// hands its top-level windows to the X window manager there.
#pragma once

#include <windows.h>

#include <string>

namespace ad {

bool RunsUnderWine();
// Wine's X11 driver hands top-level windows to the window manager ("Managed",
// the program's own setting first, on unless set off). Wine decides per
// window when it shows: an unactivated popup without caption or thick frame
// stays its own, above every window the manager stacks. False outside Wine.
bool WineHandsWindowsToWindowManager();
// The "Managed" setting as the X11 driver reads it below root (HKCU for
// Wine): the value in Software\Wine\AppDefaults\<program>\X11 Driver,
// whatever its type, by its first character ("y", "t" or "1" in either case:
// on; anything else, an empty string too: off); only when there is none
// (or it has no data, or more than the driver reads), the one in
// Software\Wine\X11 Driver, read the same way; else on.
bool WineManagedSetting(HKEY root, const std::wstring& program);

}  // namespace ad
