// The companion thread sits on the desktop of the thread that made it, also
// when that thread has moved to another desktop, and ends with the object;
// the application object keeps one under Wine, and with it a program of ours
// keeps Wine's desktop when a thread of the desktop's shell ends.
#include "framework/DesktopCompanion.h"

#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <cstdlib>
#include <cwchar>
#include <thread>

#include "base/WinText.h"
#include "framework/Forms.h"
#include "framework/WineHost.h"
#include "testsupport/GuiTest.h"
#include "testsupport/TestUtils.h"

namespace ad {
namespace {

// The object the handle names (two handles to one desktop differ).
std::wstring DesktopName(HDESK desktop) {
    wchar_t name[128] = {};
    DWORD size = 0;
    if (!::GetUserObjectInformationW(desktop, UOI_NAME, name, sizeof name, &size)) return L"";
    return name;
}

TEST(DesktopCompanion, WaitsOnTheDesktopOfTheThreadThatMadeIt) {
    const HDESK ours = ::GetThreadDesktop(::GetCurrentThreadId());
    DWORD id = 0;
    {
        TDesktopCompanion companion;
        id = companion.ThreadId();
        ASSERT_NE(id, 0u);
        EXPECT_EQ(DesktopName(::GetThreadDesktop(id)), DesktopName(ours));
    }
    const OwnedKernelHandle ended(::OpenThread(SYNCHRONIZE, FALSE, id));
    EXPECT_TRUE(!ended || ::WaitForSingleObject(ended.Get(), 0) == WAIT_OBJECT_0) << "the thread outlived the object";

    // A thread on a desktop of its own (no window made there).
    const std::wstring name = L"AppdeckCompanion" + std::to_wstring(::GetCurrentProcessId());
    const OwnedDesktop other(::CreateDesktopW(name.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr));
    ASSERT_TRUE(other);
    std::wstring seen;
    std::thread([&] {
        const HDESK first = ::GetThreadDesktop(::GetCurrentThreadId());
        if (!::SetThreadDesktop(other.Get())) return;
        {
            TDesktopCompanion companion;
            for (int i = 0; i < 50 && ::GetThreadDesktop(companion.ThreadId()) != other.Get(); ++i) ::Sleep(10);
            seen = DesktopName(::GetThreadDesktop(companion.ThreadId()));
        }
        // Wine closes the desktop handle a thread ends on: the test's own.
        ::SetThreadDesktop(first);
    }).join();
    EXPECT_EQ(seen, name);
}

// Under Wine the program counts as a user of its desktop with a second
// thread there: the application object has one from Initialize on (the
// test program's main made it). Measured without it: a program with one
// thread on the desktop lost the desktop and its notification area some
// 5 s after another program's Explorer window closed.
TEST(DesktopCompanion, TheApplicationKeepsOneUnderWine) {
    if (!RunsUnderWine()) GTEST_SKIP() << "Wine's desktops only";
    ASSERT_TRUE(Application);
    const DWORD id = Application->DesktopCompanionThread();
    ASSERT_NE(id, 0u);
    EXPECT_NE(id, ::GetCurrentThreadId());
    EXPECT_EQ(DesktopName(::GetThreadDesktop(id)), DesktopName(::GetThreadDesktop(::GetCurrentThreadId())));
}

// ---- A program of ours keeps Wine's desktop ----
//
// Wine's server closes a desktop, with its shell and notification area, a
// second after one of the shell's threads ends while one thread of another
// program is all the desktop holds besides the shell (see DesktopCompanion.h).
// On the display's desktop the test's own programs always count, so the test
// makes a desktop of its own, which holds only what it starts there. The
// Explorer window's idle thread whose end closed the desktop by hand runs in
// the prefix's first shell (the one that keeps the list of Explorer windows),
// never in this desktop's: the test ends a thread of this desktop's shell
// itself. Nothing of it shows on the X display (the program's form is not
// shown): the framework_desktop_life test entry runs it beside the window
// tests, whose lock it does not need for its seconds of waiting.

// A process of the test: when the object goes, it is given graceMs to end by
// itself and then ended (a Wine process keeps the test's output open while
// it runs).
class TProcessOfTheTest {
public:
    explicit TProcessOfTheTest(DWORD graceMs) : graceMs_(graceMs) {}
    TProcessOfTheTest(const TProcessOfTheTest&) = delete;
    TProcessOfTheTest& operator=(const TProcessOfTheTest&) = delete;
    ~TProcessOfTheTest() {
        if (process_ && ::WaitForSingleObject(process_.Get(), graceMs_) == WAIT_TIMEOUT) {
            ::TerminateProcess(process_.Get(), 1);
            ::WaitForSingleObject(process_.Get(), 5000);
        }
    }

    void Adopt(HANDLE process) { process_.Reset(process); }
    HANDLE Get() const { return process_.Get(); }
    bool Running() const { return process_ && ::WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT; }

private:
    OwnedKernelHandle process_;
    DWORD graceMs_;
};

// A top-level window of the process on the desktop, of the window class.
HWND WindowOn(HDESK desktop, DWORD processId, const wchar_t* className) {
    struct TSearch {
        DWORD processId;
        const wchar_t* className;
        HWND found = nullptr;
    } search{processId, className};
    ::EnumDesktopWindows(
        desktop,
        [](HWND wnd, LPARAM param) noexcept -> BOOL {
            auto& s = *reinterpret_cast<TSearch*>(param);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(wnd, &owner);
            wchar_t name[64] = {};
            ::GetClassNameW(wnd, name, 64);
            if (owner == s.processId && std::wcscmp(name, s.className) == 0) s.found = wnd;
            return !s.found;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The threads of a process on the desktop of one of them (the desktop
// handles of a process's threads are that process's: compared, not used).
int ThreadsOnTheDesktopOf(DWORD processId, DWORD threadId) {
    const HDESK desktop = ::GetThreadDesktop(threadId);
    const OwnedKernelHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = ::Thread32First(snapshot.Get(), &entry); more; more = ::Thread32Next(snapshot.Get(), &entry))
        if (entry.th32OwnerProcessID == processId && ::GetThreadDesktop(entry.th32ThreadID) == desktop) ++count;
    return count;
}

// The program is an application of ours with one form (hidden, as in the
// tray), whose only thread on the desktop besides the application's
// companion is its GUI thread.
// Measured without the companion: the shell ended 1.01-1.03 s after its
// thread had (6 of 6), the desktop's name gone, the program's form left on a
// desktop without a shell.
TEST(DesktopLife, AProgramWithOneFormKeepsItsDesktopWhenAThreadOfTheShellEnds) {
    if (!std::getenv("AD_DESKTOP_LIFE")) GTEST_SKIP() << "run by the framework_desktop_life test entry";
    if (!RunsUnderWine()) GTEST_SKIP() << "Wine's desktops only";
    const std::wstring name = L"AppdeckDesktopLife" + std::to_wstring(::GetCurrentProcessId());
    const OwnedDesktop desktop(::CreateDesktopW(name.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr));
    ASSERT_TRUE(desktop) << ::GetLastError();
    // Declared before the program: it ends by itself once the program has gone.
    TProcessOfTheTest shell(5000);
    TProcessOfTheTest program(0);

    std::wstring station = L"WinSta0\\" + name;
    std::wstring line = L"\"" + Widen(test::FixturePath("desktopuser.exe")) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.lpDesktop = station.data();
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(
        ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started));
    const OwnedKernelHandle programThread(started.hThread);
    program.Adopt(started.hProcess);
    HWND form = nullptr;
    ASSERT_TRUE(test::PumpUntil(
        [&] { return (form = WindowOn(desktop.Get(), started.dwProcessId, L"TForm")) != nullptr; }, 15000))
        << "the program's form was not made";
    // Its companion moves to the form's desktop as it starts.
    test::PumpUntil([&] { return ThreadsOnTheDesktopOf(started.dwProcessId, started.dwThreadId) >= 2; }, 2000);

    // The desktop's shell: the process of the desktop's own window.
    DWORD shellId = 0;
    ::GetWindowThreadProcessId(::GetAncestor(form, GA_PARENT), &shellId);
    ASSERT_NE(shellId, 0u);
    ASSERT_NE(shellId, started.dwProcessId);
    shell.Adopt(::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_CREATE_THREAD | PROCESS_QUERY_INFORMATION |
                                  PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE,
                              FALSE, shellId));
    ASSERT_TRUE(shell.Get()) << ::GetLastError();

    // A thread of the shell that ends at once (the system's libraries lie at
    // the same place in every process).
    const auto exitThread = reinterpret_cast<LPTHREAD_START_ROUTINE>(reinterpret_cast<void (*)()>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "ExitThread")));
    ASSERT_TRUE(exitThread);
    const OwnedKernelHandle shellThread(::CreateRemoteThread(shell.Get(), nullptr, 0, exitThread, nullptr, 0, nullptr));
    ASSERT_TRUE(shellThread) << ::GetLastError();
    ASSERT_EQ(::WaitForSingleObject(shellThread.Get(), 5000), WAIT_OBJECT_0);
    DWORD exitCode = 1;
    ::GetExitCodeThread(shellThread.Get(), &exitCode);
    ASSERT_EQ(exitCode, 0u) << "the shell's thread failed";

    // The server closes the desktop a second after it has found the shell
    // alone there; the shell then ends at once.
    const ULONGLONG threadEnded = ::GetTickCount64();
    test::PumpUntil([&] { return !shell.Running(); }, 3000);
    EXPECT_TRUE(shell.Running()) << "the desktop's shell ended (its notification area with it) "
                                 << ::GetTickCount64() - threadEnded << " ms after its thread";
    const OwnedDesktop reopened(::OpenDesktopW(name.c_str(), 0, FALSE, DESKTOP_READOBJECTS));
    EXPECT_TRUE(reopened) << "the desktop was closed";
    EXPECT_TRUE(program.Running());
    EXPECT_TRUE(::IsWindow(form));

    // Closing its form ends the program.
    ::PostMessageW(form, WM_CLOSE, 0, 0);
    EXPECT_EQ(::WaitForSingleObject(program.Get(), 5000), WAIT_OBJECT_0);
}

}  // namespace
}  // namespace ad
