// Whether a window of ours has the keyboard focus, without asking the system
// each time (under Wine every GetFocus is a round trip to the server, and a
// repaint of every window asks it hundreds of times). The thread keeps the
// system's answer until one of our windows hears of a focus change.
#pragma once

#include <windows.h>

namespace ad {

// The thread's focus window as last asked of the system. Exact for every
// window whose messages pass our window procedures: the focus cannot reach or
// leave such a window without it hearing so. It may still name a foreign
// window that lost the focus to another foreign window meanwhile.
HWND FocusedWindow();
// Whether wnd (one of ours) has the focus.
inline bool HasFocus(HWND wnd) { return wnd && FocusedWindow() == wnd; }
// Called by our window procedures for every message: a focus change, and a
// window made or destroyed (handles come back), drop the thread's answer.
void NoteFocusMessage(UINT msg);
// How many times this thread asked the system so far (for tests that count).
long SystemFocusQueries();

}  // namespace ad
