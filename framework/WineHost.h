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

// Under X a window's request for the keyboard focus (an activation, a focus
// set) carries the time of the last message its thread took from its queue,
// and the display ignores a request dated before the focus it has. A request
// made while an older message's time stands (a message posted a while ago,
// a message sent, not posted) can be older than a request of ours it follows.
// A message of our own taken from the queue first makes the time now.
void TakeMessageTimeNow();
// Makes a window the foreground one with the keyboard. The focus is set again
// even where the system sees no change: each setting sends the display a new
// request, dated by the thread's last message.
void RequestKeyboard(HWND window);
// The requests of ours made so far reach the display now: Wine sends a
// thread's requests when the thread next waits for the display, and a
// question to it (where the pointer is) waits for its answer, which comes
// once the requests before it have been handled. A focus request that waited
// meanwhile could find the focus moved with a later time (a window of the
// shell's that took it, or hid with it), and the display would drop it.
void SendRequestsNow();

}  // namespace ad
