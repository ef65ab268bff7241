// Waits on markers, not on times, for window tests. A test that must see
// that something does NOT happen (no tick, no paint, no message), or that
// the input it gave has been handled, waits for a positive sign that the
// thread has caught up to that point: a message posted to itself come back,
// a marker key given after the input taken, a later timer of its own ticked.
// Each pumps the thread's messages meanwhile and gives up after its bound
// (about 10 s), answering false: the caller fails with its own message.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "framework/Handles.h"

namespace ad::test {

constexpr unsigned kMarkerWaitMs = 10000;
// The bound for a program a test starts to show its window, write its file or
// end: Wine starts a new process in seconds on a loaded machine (8.7 s seen
// on two cores beside other test programs).
constexpr unsigned kProgramWaitMs = 30000;

// A message posted to a window of this thread has come back: what was sent
// to the thread or posted for it before has been handled (the system hands
// out sent messages, then posted ones, in order, before a later post).
bool PumpUntilPostedHandled(unsigned timeoutMs = kMarkerWaitMs);

// A marker key given after the input so far (SendInput, xdotool through the
// display) has reached this thread and been dropped by a keyboard hook: the
// thread has taken every key and mouse message queued for it before (the
// system hands out a thread's input in the order it came). The marker goes
// where the keyboard is: this thread must hold the foreground.
bool PumpUntilInputTaken(unsigned timeoutMs = kMarkerWaitMs);

// A timer of this thread with this interval, set now, has ticked `ticks`
// times: every timer of the thread that fell due no later has fired by then
// (the system hands out a thread's ticks in the order they fell due).
bool PumpUntilTimerTicked(UINT intervalMs, int ticks = 1, unsigned timeoutMs = kMarkerWaitMs);

// Nothing of the window or of its child windows waits to be painted, and
// what the thread had queued before is handled.
bool PumpUntilPainted(HWND top, unsigned timeoutMs = kMarkerWaitMs);

// Under Wine: the display's events that have reached this thread's X
// connection are handled (Wine reads them only when the thread finds no
// message waiting and looks for more), then the messages they brought.
bool PumpDisplayEvents(unsigned timeoutMs = kMarkerWaitMs);

// Under a window manager: this thread's requests have gone to the X server,
// and the window manager has answered a request made after them (a change
// of the number of desktops, made and undone): it has handled what came
// before (a focus or activation request, a window's map or end). False when
// no answer came within the bound.
bool WindowManagerCaughtUp();

// Child processes of this process that run a program of this file name
// ("echoargs.exe"; "" for every one), opened to be waited on.
std::vector<OwnedKernelHandle> ChildProcessesNamed(const std::wstring& exeName);

// The ids of the processes that run now.
std::vector<DWORD> RunningProcessIds();

// Pumps until every program this process started (or one of them did, and
// so on), and every console host started meanwhile, but those running
// before (`before`) and Wine's own helpers (the desktop's shell, started by
// the first program that shows a window; the menu builder, started by a
// shell link's save), has ended and
// no console window shows (a console program's window belongs to a console
// host that outlives it a moment): a program a test launched takes the
// foreground from the windows of the tests after it when its window shows
// late. False after the bound, with what is left (program names, "a console
// window").
bool PumpUntilLaunchedProgramsEnd(const std::vector<DWORD>& before, unsigned timeoutMs, std::string* left = nullptr);

// Ends, as the system's task list would, what PumpUntilLaunchedProgramsEnd
// waits for, and waits (without pumping) until it has ended: a program a
// failed test left must not show over the windows of the tests after it.
// False when one still runs after the bound.
bool EndLaunchedPrograms(const std::vector<DWORD>& before, unsigned timeoutMs = kMarkerWaitMs);

// Waits (without pumping) until each process has ended; false when one
// still runs after the bound.
bool WaitForProcessesToEnd(const std::vector<OwnedKernelHandle>& processes, unsigned timeoutMs = kMarkerWaitMs);

}  // namespace ad::test
