// TDesktopCompanion: a thread of the program that waits, doing nothing, on
// the desktop of the thread that made it, so that Wine counts the program as
// one of that desktop's users.
//
// Wine's server (8.x) closes a desktop, and its shell process with the
// notification area, about a second after it finds no user thread on it but
// the shell's own. It checks when a thread leaves the desktop; when the
// leaving thread is one of the shell's, it compares before the thread has
// left the shell's thread count, and one user thread of another program is
// taken for the shell's own. The shell's idle pool thread ends some seconds
// after an Explorer window it served has closed: a program whose only thread
// on the desktop is its GUI thread then does not count, the desktop goes with
// its notification area (a hidden window's way back), and programs started
// later get a desktop of their own. Two threads on the desktop always count.
#pragma once

#include <windows.h>

#include "framework/Handles.h"

namespace ad {

class TDesktopCompanion {
public:
    TDesktopCompanion();   // starts the thread on the calling thread's desktop
    ~TDesktopCompanion();  // ends it and waits for it
    TDesktopCompanion(const TDesktopCompanion&) = delete;
    TDesktopCompanion& operator=(const TDesktopCompanion&) = delete;

    DWORD ThreadId() const { return threadId_; }

private:
    static DWORD WINAPI Run(LPVOID self) noexcept;

    HDESK desktop_;  // the making thread's (borrowed: GetThreadDesktop's handles are not closed)
    OwnedKernelHandle stop_;
    OwnedKernelHandle thread_;
    DWORD threadId_ = 0;
};

}  // namespace ad
