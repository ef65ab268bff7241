// Input through the X server, as a user's hand gives it: xdotool (which the
// test scripts install) run on the display the Wine programs use.
#pragma once

#include <windows.h>

#include <string>

#include "base/WinText.h"

namespace ad::test {

// Runs xdotool with the arguments; false when it is missing or cannot start.
// Wine starts host programs without a handle to wait on: what it does
// arrives while the caller pumps messages.
inline bool RunXdotool(const std::string& arguments) {
    if (::GetFileAttributesW(L"Z:\\usr\\bin\\xdotool") == INVALID_FILE_ATTRIBUTES) return false;
    std::wstring command = L"/usr/bin/xdotool " + Widen(arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    if (process.hProcess) ::CloseHandle(process.hProcess);
    if (process.hThread) ::CloseHandle(process.hThread);
    return true;
}

// The screen point as xdotool's "x y".
inline std::string DisplayPoint(POINT p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

// A click through the display at the middle of the window.
inline bool ClickThroughDisplay(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return RunXdotool("mousemove " + DisplayPoint({(r.left + r.right) / 2, (r.top + r.bottom) / 2}) + " click 1");
}

}  // namespace ad::test
