// Running a test under an X window manager, and what the display says there.
#include "testsupport/WindowManagerRun.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "base/WinText.h"
#include "framework/Handles.h"
#include "framework/Registry.h"
#include "framework/UtilityWindow.h"
#include "testsupport/GuiTest.h"
#include "testsupport/TempFolder.h"

namespace ad::test {

namespace {

constexpr const wchar_t* kCopyVariable = L"AD_WM_COPY";
constexpr const wchar_t* kClockAheadVariable = L"AD_CLOCK_AHEAD_COPY";
// How long a host script's output is waited for. Wine starts the host's shell
// and the tools it runs: under heavy load one look at the window under the
// pointer took 4.4 s on average and up to 14 s.
constexpr unsigned kHostOutputMs = 60000;

}  // namespace

std::wstring EnvironmentValue(const wchar_t* name) {
    const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (!size) return {};
    std::wstring value(size, L'\0');
    value.resize(::GetEnvironmentVariableW(name, value.data(), size));
    return value;
}

bool RunHostShell(const std::wstring& script, std::wstring* environment) {
    return StartHostCommand(L"/bin/sh -c \"" + script + L"\"", environment);
}

bool StartHostProgram(const std::wstring& command, std::wstring* environment) {
    return RunHostShell(L"exec " + command + L" </dev/null >/dev/null 2>&1", environment);
}

std::string HostShellOutput(const std::wstring& script) {
    // Wine hands back no handle to wait on: the script writes a file whole.
    // A file of its own for each call: on a loaded machine a script given up
    // on may still run while the next one starts, and would hand the next
    // call its answer, or take the next one's away.
    LARGE_INTEGER call{};
    ::QueryPerformanceCounter(&call);
    const std::string file = Narrow(HostTempName(L"host-output-" + std::to_wstring(call.QuadPart)));
    std::wstring windowsFile = L"Z:" + Widen(file);
    std::replace(windowsFile.begin(), windowsFile.end(), L'/', L'\\');
    ::DeleteFileW(windowsFile.c_str());
    if (!RunHostShell(L"(" + script + L") > " + Widen(file) + L".part 2>/dev/null; mv " + Widen(file) + L".part " +
                      Widen(file)))
        return "";
    std::string text;
    PumpUntil(
        [&] {
            const OwnedFile in(::CreateFileW(windowsFile.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                             nullptr, OPEN_EXISTING, 0, nullptr));
            if (!in) return false;
            char buffer[512];
            DWORD got = 0;
            ::ReadFile(in.Get(), buffer, sizeof buffer, &got, nullptr);
            text.assign(buffer, got);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            return true;
        },
        kHostOutputMs);
    ::DeleteFileW(windowsFile.c_str());
    return text;
}

THostProgram::THostProgram(const std::wstring& command) {
    const std::string pid = HostShellOutput(command + L" </dev/null >/dev/null 2>&1 & echo $!");
    if (!pid.empty() && pid.find_first_not_of("0123456789") == std::string::npos) pid_ = Widen(pid);
}

THostProgram::~THostProgram() {
    if (pid_.empty()) return;
    HostShellOutput(L"kill " + pid_ + L" 2>/dev/null; while kill -0 " + pid_ +
                    L" 2>/dev/null; do sleep 0.05; done; echo ended");
}

std::string XFocusName() { return HostShellOutput(L"xdotool getwindowfocus getwindowname"); }

std::string XActiveWindowName() { return HostShellOutput(L"xdotool getactivewindow getwindowname"); }

std::string XWindowNameAt(int x, int y) {
    // The pointer names the root's child there: a window manager's frame (then
    // the first named window inside it) or a window it does not manage.
    return HostShellOutput(
        L"xdotool mousemove --sync " + std::to_wstring(x) + L" " + std::to_wstring(y) +
        L"; sleep 0.2; eval $(xdotool getmouselocation --shell); n=$(xdotool getwindowname $WINDOW); case $n in '') "
        L"n=$(xwininfo -id $WINDOW -tree | sed -n 's/^ *0x[0-9a-f]* \\\"\\([^\\\"]*\\)\\\".*/\\1/p' | head -n 1);; "
        L"esac; echo $n");
}

namespace {

// This test program's path.
std::wstring ThisProgram() {
    wchar_t path[MAX_PATH] = {};
    return std::wstring(path, ::GetModuleFileNameW(nullptr, path, MAX_PATH));
}

// Runs the current test again as a copy of this program (its environment the
// test's, with the copy's variable set and the display given), and makes the
// copy's result this test's.
void RunTestInCopy(const wchar_t* copyVariable, const std::wstring& display) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::wstring filter = Widen(std::string(test->test_suite_name()) + "." + test->name());
    TempDir folder;
    const std::wstring report = Widen(folder.File("report.xml"));
    std::wstring environment;
    if (wchar_t* block = ::GetEnvironmentStringsW()) {
        for (const wchar_t* v = block; *v; v += std::wcslen(v) + 1)
            if (std::wstring_view(v).rfind(L"DISPLAY=", 0) != 0) environment.append(v).push_back(L'\0');
        ::FreeEnvironmentStringsW(block);
    }
    environment.append(L"DISPLAY=" + display).push_back(L'\0');
    environment.append(std::wstring(copyVariable) + L"=1").push_back(L'\0');
    environment.push_back(L'\0');
    EXPECT_TRUE(StartHostProgram(L"'" + EnvironmentValue(L"AD_WINE") + L"' '" + ThisProgram() + L"' '--gtest_filter=" +
                                     filter + L"' '--gtest_output=xml:" + report + L"'",
                                 &environment));
    std::string xml;
    const bool ended = PumpUntil(
        [&] {
            if (::GetFileAttributesW(report.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
            std::ifstream in(std::filesystem::path(report), std::ios::binary);
            xml.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            // Written whole once the closing element is in.
            return xml.find("</testsuites>") != std::string::npos;
        },
        240000);
    EXPECT_TRUE(ended) << "the test's copy wrote no report";
    if (ended) {
        EXPECT_NE(xml.find("tests=\"1\" failures=\"0\""), std::string::npos) << xml;
    }
}

// Puts this process's clock, as Wine turns it into the display's, the given
// time ahead of the display's clock for the rest of the process's life (as an
// event handled while the system's tick lagged does on a loaded machine): a
// window of its own is sent a pointer motion dated that much ahead.
void PutClockAheadOfTheDisplay(unsigned aheadMs) {
    constexpr const wchar_t* kName = L"clock ahead";
    bool moved = false;
    TUtilityWindow window(
        [&](UINT msg, WPARAM, LPARAM, LRESULT&) {
            moved = moved || msg == WM_MOUSEMOVE;
            return false;
        },
        TUtilityWindow::TKind::TopLevel);
    ::SetWindowTextW(window.Handle(), kName);
    ::SetWindowPos(window.Handle(), HWND_TOPMOST, 0, 0, 20, 20, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    const std::string said = HostShellOutput(L"python3 '" + Widen(AD_TESTSUPPORT_DIR) +
                                             L"/host/display_clock_ahead.py' '" + kName + L"' " +
                                             std::to_wstring(aheadMs));
    EXPECT_EQ(said, "sent") << "the event dated ahead of the display's clock";
    EXPECT_TRUE(PumpUntil([&] { return moved; }, kHostOutputMs)) << "the event dated ahead did not arrive";
}

}  // namespace

bool RunsInWindowManagerCopy() {
    if (!EnvironmentValue(kCopyVariable).empty()) return true;
    const std::wstring display = EnvironmentValue(L"AD_WM_DISPLAY"), desktop = EnvironmentValue(L"AD_WM_DESKTOP");
    if (display.empty() || desktop.empty() || EnvironmentValue(L"AD_WINE").empty()) {
        [] { GTEST_SKIP() << "no display with a window manager (scripts/test.sh starts one with openbox)"; }();
        return false;
    }
    const std::wstring program = ThisProgram();
    // Wine reads a program's own settings at its start: these reach only the copy.
    const std::wstring settings = L"Software\\Wine\\AppDefaults\\" + program.substr(program.find_last_of(L'\\') + 1);
    EXPECT_TRUE(WriteRegistryString(HKEY_CURRENT_USER, settings + L"\\Explorer", L"Desktop", desktop));
    EXPECT_TRUE(WriteRegistryString(HKEY_CURRENT_USER, settings + L"\\X11 Driver", L"Managed", L"Y"));
    struct TForget {
        std::wstring key;
        ~TForget() { DeleteRegistryKey(HKEY_CURRENT_USER, key); }
    } forget{settings};
    RunTestInCopy(kCopyVariable, display);
    return false;
}

bool RunsInCopyAheadOfTheDisplay(unsigned aheadMs) {
    if (!EnvironmentValue(kClockAheadVariable).empty()) {
        PutClockAheadOfTheDisplay(aheadMs);
        return true;
    }
    if (EnvironmentValue(L"AD_WINE").empty()) {
        [] { GTEST_SKIP() << "not started by the test script (AD_WINE)"; }();
        return false;
    }
    RunTestInCopy(kClockAheadVariable, EnvironmentValue(L"DISPLAY"));
    return false;
}

}  // namespace ad::test
