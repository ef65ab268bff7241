// Tests run again as a copy of their own program: under an X window manager
// (on the display with one that the test script starts, AD_WM_DISPLAY, on the
// Wine desktop whose shell the script put there, AD_WM_DESKTOP, with its
// windows handed to the window manager as Wine does by default), or with the
// process's clock ahead of the display's. What the display itself says (the
// X focus, the window manager's active window, the window on top at a point)
// is read with host tools.
#pragma once

#include <string>

namespace ad::test {

// A variable of this process's environment ("" when not set).
std::wstring EnvironmentValue(const wchar_t* name);
// Runs a script in the host's shell, with this environment block (by default
// the test's), without waiting.
bool RunHostShell(const std::wstring& script, std::wstring* environment = nullptr);
// Starts a program of the host's, its output thrown away.
bool StartHostProgram(const std::wstring& command, std::wstring* environment = nullptr);
// What a host shell script prints, its trailing line ends removed; "" when
// it cannot be read in time.
std::string HostShellOutput(const std::wstring& script);

// A program of the host's (an X client such as xmessage) for the length of a
// scope, its output thrown away; ended, and waited for, when the scope ends.
// Left running, its window stayed on the display over the windows of the
// tests after it, took their clicks, and moved the focus in their midst when
// it closed at its own time-out.
class THostProgram {
public:
    explicit THostProgram(const std::wstring& command);
    ~THostProgram();
    THostProgram(const THostProgram&) = delete;
    THostProgram& operator=(const THostProgram&) = delete;
    // Started: its process id on the host is known.
    explicit operator bool() const { return !pid_.empty(); }

private:
    std::wstring pid_;
};

// The name of the window holding the X focus.
std::string XFocusName();
// The name of the window the window manager calls active.
std::string XActiveWindowName();
// The name of the top-level window the display shows at a screen point (the
// pointer is moved there to ask).
std::string XWindowNameAt(int x, int y);

// Called first by a test whose process must have its clock ahead of the
// display's (as an event handled while the system's tick lagged leaves it on a
// loaded machine): in the copy it puts the clock ahead (a window of its own is
// sent a pointer motion dated that much ahead) and returns true, and the test
// goes on. Otherwise it runs the copy of this very test on the same display,
// makes the copy's result this test's, and returns false; the test is skipped
// where the test script did not start it.
bool RunsInCopyAheadOfTheDisplay(unsigned aheadMs);

// Called first by a test that must run under a window manager. In the copy it
// returns true and the test goes on. Otherwise it runs the copy of this very
// test, makes the copy's result this test's, and returns false; the test is
// skipped where the script started no such display.
bool RunsInWindowManagerCopy();

}  // namespace ad::test
