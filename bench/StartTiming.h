// Timing a Windows program's start from another process: from creating it
// until its first window is shown and painted (the program waits for input),
// the process ended afterwards. Shared by the launcher's start benchmarks.
#pragma once

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "base/WinText.h"
#include "bench/BenchTiming.h"

namespace ad::bench {

// Milliseconds until the new process shows a window and waits for input; -1
// when it could not start or did not within 30 s. folder: its working folder
// (empty: this process's).
inline double StartToFirstPaint(const std::string& commandLine, const std::string& folder = {}) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::wstring cmd = Widen(commandLine);
    const auto start = std::chrono::steady_clock::now();
    if (!::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          folder.empty() ? nullptr : Widen(folder).c_str(), &si, &pi))
        return -1;
    struct TFind {
        DWORD pid;
        bool shown = false;
    } find{pi.dwProcessId};
    double ms = -1;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
        ::EnumWindows(
            [](HWND w, LPARAM lp) -> BOOL {
                auto* f = reinterpret_cast<TFind*>(lp);
                DWORD pid = 0;
                ::GetWindowThreadProcessId(w, &pid);
                if (pid == f->pid && ::IsWindowVisible(w)) f->shown = true;
                return !f->shown;
            },
            reinterpret_cast<LPARAM>(&find));
        if (find.shown && ::WaitForInputIdle(pi.hProcess, 0) == 0) {
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            break;
        }
        ::Sleep(1);
    }
    ::TerminateProcess(pi.hProcess, 0);
    ::WaitForSingleObject(pi.hProcess, 5000);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return ms;
}

// One line of a start table: the median, then every run, the name padded to width.
inline void PrintStartRow(const char* what, const std::vector<double>& runs, int width) {
    std::printf("%-*s %8.0f   (runs:", width, what, Median(runs));
    for (double v : runs) std::printf(" %.0f", v);
    std::printf(")\n");
}

}  // namespace ad::bench
