// Waits on markers, not on times, for window tests.
#include "testsupport/WaitMarkers.h"

#include <tlhelp32.h>

#include <algorithm>
#include <cwchar>

#include "testsupport/GuiTest.h"
#include "testsupport/WindowManagerRun.h"

namespace ad::test {

namespace {

// The marker key: a virtual-key code no keyboard has and no control acts on.
constexpr WORD kMarkerKey = 0xE8;

// What the hooks and the timer of the marker in progress count (one marker
// at a time, on the test's thread).
struct TMarkerSeen {
    UINT message = 0;
    bool seen = false;
    int ticks = 0;
};
TMarkerSeen* g_marker = nullptr;

// Takes the posted marker off the queue unseen by any window procedure.
LRESULT CALLBACK TakePosted(int code, WPARAM remove, LPARAM l) {
    auto* msg = reinterpret_cast<MSG*>(l);
    if (code == HC_ACTION && remove == PM_REMOVE && g_marker && !msg->hwnd && msg->message == g_marker->message) {
        g_marker->seen = true;
        msg->message = WM_NULL;
    }
    return ::CallNextHookEx(nullptr, code, remove, l);
}

// Drops the marker key, down and up, before any window sees it.
LRESULT CALLBACK TakeKey(int code, WPARAM vk, LPARAM l) {
    if (code >= 0 && vk == kMarkerKey) {
        // Dropped also when only looked at (HC_NOREMOVE): the system then
        // takes it off the queue all the same.
        if (g_marker && (static_cast<DWORD>(l) & 0x80000000u)) g_marker->seen = true;
        return 1;
    }
    return ::CallNextHookEx(nullptr, code, vk, l);
}

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (g_marker) ++g_marker->ticks;
}

struct TMarkerScope {
    TMarkerSeen seen;
    TMarkerScope() { g_marker = &seen; }
    ~TMarkerScope() { g_marker = nullptr; }
};

bool WaitsForPaint(HWND wnd) { return ::GetUpdateRect(wnd, nullptr, FALSE) != FALSE; }

BOOL CALLBACK FindUnpainted(HWND wnd, LPARAM found) {
    if (!::IsWindowVisible(wnd) || !WaitsForPaint(wnd)) return TRUE;
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
}

}  // namespace

bool PumpUntilPostedHandled(unsigned timeoutMs) {
    TMarkerScope scope;
    scope.seen.message = ::RegisterWindowMessageW(L"AppdeckTestPostedMarker");
    const OwnedHook hook(::SetWindowsHookExW(WH_GETMESSAGE, &TakePosted, nullptr, ::GetCurrentThreadId()));
    if (!hook || !::PostThreadMessageW(::GetCurrentThreadId(), scope.seen.message, 0, 0)) return false;
    return PumpUntil([&] { return scope.seen.seen; }, timeoutMs);
}

bool PumpUntilInputTaken(unsigned timeoutMs) {
    TMarkerScope scope;
    const OwnedHook hook(::SetWindowsHookExW(WH_KEYBOARD, &TakeKey, nullptr, ::GetCurrentThreadId()));
    if (!hook) return false;
    INPUT keys[2] = {};
    for (INPUT& key : keys) {
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = kMarkerKey;
    }
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    if (::SendInput(2, keys, sizeof(INPUT)) != 2) return false;
    return PumpUntil([&] { return scope.seen.seen; }, timeoutMs) && PumpUntilPostedHandled(timeoutMs);
}

bool PumpUntilTimerTicked(UINT intervalMs, int ticks, unsigned timeoutMs) {
    TMarkerScope scope;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, intervalMs, &Tick);
    if (!timer) return false;
    const bool ticked = PumpUntil([&] { return scope.seen.ticks >= ticks; }, timeoutMs);
    ::KillTimer(nullptr, timer);
    return ticked;
}

bool PumpDisplayEvents(unsigned timeoutMs) {
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
    return PumpUntilPostedHandled(timeoutMs);
}

bool WindowManagerCaughtUp() {
    PumpDisplayEvents();
    // Each count is asked of the window manager by a message through the
    // server, and read back from the property it sets in answer.
    return HostShellOutput(
               L"n=$(xdotool get_num_desktops); i=0; for want in $((n+1)) $n; do xdotool set_num_desktops $want; "
               L"while [ $(xdotool get_num_desktops) != $want ] && [ $i -lt 2000 ]; do i=$((i+1)); done; "
               L"done; [ $(xdotool get_num_desktops) = $n ] && echo answered") == "answered";
}

bool PumpUntilPainted(HWND top, unsigned timeoutMs) {
    const auto painted = [top] {
        if (WaitsForPaint(top)) return false;
        bool found = false;
        ::EnumChildWindows(top, &FindUnpainted, reinterpret_cast<LPARAM>(&found));
        return !found;
    };
    // What the paints posted may ask for a paint again: then that is waited for too.
    return PumpUntil(painted, timeoutMs) && PumpUntilPostedHandled(timeoutMs) && PumpUntil(painted, timeoutMs);
}

namespace {

// The processes the system lists now.
std::vector<PROCESSENTRY32W> ListedProcesses() {
    std::vector<PROCESSENTRY32W> entries;
    const OwnedKernelHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot || snapshot.Get() == INVALID_HANDLE_VALUE) return entries;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL ok = ::Process32FirstW(snapshot.Get(), &entry); ok; ok = ::Process32NextW(snapshot.Get(), &entry))
        entries.push_back(entry);
    return entries;
}

}  // namespace

std::vector<OwnedKernelHandle> ChildProcessesNamed(const std::wstring& exeName) {
    std::vector<OwnedKernelHandle> found;
    for (const PROCESSENTRY32W& entry : ListedProcesses()) {
        if (entry.th32ParentProcessID != ::GetCurrentProcessId() ||
            (!exeName.empty() && ::_wcsicmp(entry.szExeFile, exeName.c_str()) != 0))
            continue;
        OwnedKernelHandle process(::OpenProcess(SYNCHRONIZE, FALSE, entry.th32ProcessID));
        if (process) found.push_back(std::move(process));
    }
    return found;
}

namespace {

// Whether the process of the id still runs (one that cannot be opened is
// taken to run).
bool Runs(DWORD id) {
    const OwnedKernelHandle process(::OpenProcess(SYNCHRONIZE, FALSE, id));
    return !process || ::WaitForSingleObject(process.Get(), 0) == WAIT_TIMEOUT;
}

// Calls found(entry, ours) for each process the system lists, ours when this
// process started it, or started the one that did, and so on. Whether it
// still runs is the caller's to ask (Runs), for those it keeps only.
template <class F>
void ForEachListedProcess(F found) {
    const std::vector<PROCESSENTRY32W> entries = ListedProcesses();
    const auto parentOf = [&](DWORD id) {
        for (const PROCESSENTRY32W& e : entries)
            if (e.th32ProcessID == id) return e.th32ParentProcessID;
        return DWORD(0);
    };
    const DWORD self = ::GetCurrentProcessId();
    for (const PROCESSENTRY32W& e : entries) {
        // Up the line of parents (a few steps: ids of ended processes come back).
        bool ours = false;
        for (DWORD parent = e.th32ParentProcessID, steps = 0; parent && !ours && steps < 8; ++steps) {
            ours = parent == self;
            parent = parentOf(parent);
        }
        found(e, ours);
    }
}

// Wine's own helpers that it starts from this process and that outlive, by
// design, what started them: the desktop's shell, and the menu builder that
// saving a shell link starts.
bool WineHelper(const wchar_t* exeName) {
    return ::_wcsicmp(exeName, L"explorer.exe") == 0 || ::_wcsicmp(exeName, L"winemenubuilder.exe") == 0;
}

// The programs ours that still run, but those named, and the console hosts
// that started since: a console program's console host (whose window shows
// its console) can outlive the program that started it, and its window can
// show after that program has ended.
std::vector<PROCESSENTRY32W> RunningChildren(const std::vector<DWORD>& before) {
    std::vector<PROCESSENTRY32W> running;
    ForEachListedProcess([&](const PROCESSENTRY32W& entry, bool ours) {
        if (std::find(before.begin(), before.end(), entry.th32ProcessID) != before.end() || WineHelper(entry.szExeFile))
            return;
        if (!ours && ::_wcsicmp(entry.szExeFile, L"conhost.exe") != 0) return;
        if (Runs(entry.th32ProcessID)) running.push_back(entry);
    });
    return running;
}

std::string NamesOf(const std::vector<PROCESSENTRY32W>& processes) {
    std::string names;
    for (const PROCESSENTRY32W& entry : processes) {
        char name[MAX_PATH] = {};
        ::WideCharToMultiByte(CP_UTF8, 0, entry.szExeFile, -1, name, MAX_PATH, nullptr, nullptr);
        names += (names.empty() ? "" : ", ") + std::string(name);
    }
    return names;
}

}  // namespace

std::vector<DWORD> RunningProcessIds() {
    std::vector<DWORD> ids;
    ForEachListedProcess([&](const PROCESSENTRY32W& entry, bool) {
        if (Runs(entry.th32ProcessID)) ids.push_back(entry.th32ProcessID);
    });
    return ids;
}

bool PumpUntilLaunchedProgramsEnd(const std::vector<DWORD>& before, unsigned timeoutMs, std::string* left) {
    std::string running;
    bool console = false;
    const bool ended = PumpUntil(
        [&] {
            running = NamesOf(RunningChildren(before));
            const HWND window = ::FindWindowW(L"WineConsoleClass", nullptr);
            console = window && ::IsWindowVisible(window);
            return running.empty() && !console;
        },
        timeoutMs);
    if (left) *left = running + (console ? (running.empty() ? "" : ", ") + std::string("a console window") : "");
    return ended;
}

bool EndLaunchedPrograms(const std::vector<DWORD>& before, unsigned timeoutMs) {
    std::vector<OwnedKernelHandle> ending;
    for (const PROCESSENTRY32W& entry : RunningChildren(before)) {
        OwnedKernelHandle process(::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID));
        if (!process) continue;
        ::TerminateProcess(process.Get(), 1);
        ending.push_back(std::move(process));
    }
    return WaitForProcessesToEnd(ending, timeoutMs);
}

bool WaitForProcessesToEnd(const std::vector<OwnedKernelHandle>& processes, unsigned timeoutMs) {
    const DWORD start = ::GetTickCount();
    for (const OwnedKernelHandle& process : processes) {
        const DWORD spent = ::GetTickCount() - start;
        if (::WaitForSingleObject(process.Get(), spent < timeoutMs ? timeoutMs - spent : 0) != WAIT_OBJECT_0)
            return false;
    }
    return true;
}

}  // namespace ad::test
