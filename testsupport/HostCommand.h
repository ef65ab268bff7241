// Host programs started from a Windows test or benchmark under Wine: a
// command line of the host (Linux) side, and xdotool, the X server's input as
// a user's hand gives it. Header-only: the benchmarks use it without the
// test library.
#pragma once

#include <windows.h>

#include <string>

#include "framework/Handles.h"

namespace ad::test {

// Starts a host program by its command line, with this environment block (by
// default the caller's), without waiting. False when it cannot be started.
inline bool StartHostCommand(std::wstring commandLine, std::wstring* environment = nullptr) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                          environment ? environment->data() : nullptr, nullptr, &startup, &process))
        return false;
    // Wine hands back no process handle for a host program and leaves the
    // thread's field undefined (seen: 0xf, 0x2c73ab564): closing that would
    // close whatever handle of this process has the number. Closed only when
    // a process handle came.
    if (!process.hProcess) return true;
    const OwnedKernelHandle processHandle(process.hProcess), threadHandle(process.hThread);
    return true;
}

// A file name in the host's /tmp for what a host program hands back
// ("/tmp/appdeck-<what>-<display>-<process>"): the test entries that run side
// by side have Wine servers of their own, whose process ids repeat, but
// displays of their own.
inline std::wstring HostTempName(const std::wstring& what) {
    wchar_t display[64] = {};
    const DWORD length = ::GetEnvironmentVariableW(L"DISPLAY", display, 64);
    std::wstring number;
    for (DWORD i = 0; i < length && i < 64; ++i)
        if (display[i] >= L'0' && display[i] <= L'9') number.push_back(display[i]);
    return L"/tmp/appdeck-" + what + L"-" + number + L"-" + std::to_wstring(::GetCurrentProcessId());
}

// Input through the X server, as a user's hand gives it: runs the host's
// xdotool (which the test scripts install) on the display with the given
// arguments. Wine starts host programs without a handle to wait on: pump
// until their effect shows. False when the tool is missing.
inline bool RunXTool(const std::string& arguments) {
    if (::GetFileAttributesW(L"Z:\\usr\\bin\\xdotool") == INVALID_FILE_ATTRIBUTES) return false;
    return StartHostCommand(L"/usr/bin/xdotool " + std::wstring(arguments.begin(), arguments.end()));
}

}  // namespace ad::test
