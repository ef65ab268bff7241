// Where the keyboard goes while a launched program runs: the launcher gives
// the keyboard back to the control that launched the program when the program
// ends, but only while the keyboard never went anywhere else meanwhile.
//
// The launched program is its process and every process it started (a
// console program's console host, a setup stub's installer): their windows
// may hold the keyboard without the user having gone elsewhere, and one of
// them that outlives the launched process (the console window closing a
// moment after its program) is waited for.
//
// Under Wine the foreground is the desktop window while the keyboard is in a
// program outside Wine, and null when no window has it (the X focus on the
// root, as a window closes). Either, met for a moment while the program runs,
// is a window of the program giving way to the next; met for a second, it is
// the user elsewhere. At the program's end the keyboard outside Wine stays
// there, and one that is nowhere comes back.
#pragma once

#include <windows.h>

#include <vector>

#include "framework/Handles.h"

namespace ad {

// Whose window holds the keyboard, as one look at the foreground finds it.
enum class TKeyboardHolder {
    Nowhere,    // no window
    Outside,    // the desktop window: a program outside Wine
    Launcher,   // a window of this process
    Launched,   // a window of the launched program
    Elsewhere,  // a window of another program
};

enum class TLaunchVerdict {
    Watching,           // look again later
    KeyboardBack,       // the program ended and the keyboard is nowhere else: give it back
    KeyboardElsewhere,  // the user went elsewhere: leave the keyboard alone
};

// The rule, free of any window: the next verdict from a look at the holder,
// whether the launched process has ended, and how many looks in a row before
// this one found the keyboard nowhere or outside while the program ran
// (updated).
TLaunchVerdict NextLaunchVerdict(TKeyboardHolder holder, bool ended, int& nowhereLooks);

// Looks this many times in a row at a keyboard that is nowhere or outside
// while the program runs before the user is taken to be elsewhere (at one
// look per 100 ms, a second).
constexpr int kNowhereLooksElsewhere = 10;

class TLaunchWatch {
public:
    // Watches this process (a null handle watches nothing).
    void Start(OwnedKernelHandle process);
    void Clear();
    bool Active() const { return static_cast<bool>(process_); }
    // One look at the foreground window. A verdict other than Watching ends
    // the watch.
    TLaunchVerdict Look();

private:
    TKeyboardHolder HolderOf(HWND foreground);
    bool StartedByLaunched(DWORD process);

    OwnedKernelHandle process_;
    DWORD processId_ = 0;
    int nowhereLooks_ = 0;
    // Processes already found to be, or not to be, the launched program's.
    std::vector<DWORD> launchedProcesses_;
    std::vector<DWORD> otherProcesses_;
};

}  // namespace ad
