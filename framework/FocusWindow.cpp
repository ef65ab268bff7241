// The thread's focus window, asked of the system once per focus change.
#include "framework/FocusWindow.h"

namespace ad {

namespace {

// The last answer, and whether it still holds ("no window" is an answer too).
thread_local HWND t_focus = nullptr;
thread_local bool t_known = false;
thread_local long t_queries = 0;

}  // namespace

HWND FocusedWindow() {
    if (!t_known) {
        t_focus = ::GetFocus();
        t_known = true;
        ++t_queries;
    }
    return t_focus;
}

void NoteFocusMessage(UINT msg) {
    switch (msg) {
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_NCCREATE:
        case WM_NCDESTROY: t_known = false; break;
        default: break;
    }
}

long SystemFocusQueries() { return t_queries; }

}  // namespace ad
