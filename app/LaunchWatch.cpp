// The watch of a launched program for the keyboard's return.
#include "app/LaunchWatch.h"

#include <tlhelp32.h>

#include <algorithm>
#include <utility>

namespace ad {

namespace {

bool Contains(const std::vector<DWORD>& ids, DWORD id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The parent of every process in one snapshot of the system's processes.
std::vector<std::pair<DWORD, DWORD>> ProcessParents() {
    std::vector<std::pair<DWORD, DWORD>> parents;
    OwnedFile snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));  // invalid is -1, as for files
    if (!snapshot) return parents;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot.Get(), &entry); more; more = ::Process32NextW(snapshot.Get(), &entry))
        parents.emplace_back(entry.th32ProcessID, entry.th32ParentProcessID);
    return parents;
}

}  // namespace

TLaunchVerdict NextLaunchVerdict(TKeyboardHolder holder, bool ended, int& nowhereLooks) {
    const int nowhereBefore = nowhereLooks;
    nowhereLooks = 0;
    switch (holder) {
    case TKeyboardHolder::Elsewhere:
        return TLaunchVerdict::KeyboardElsewhere;
    case TKeyboardHolder::Launched:
        // Still the program's own window (its console lingers): wait for it.
        return TLaunchVerdict::Watching;
    case TKeyboardHolder::Launcher:
        return ended ? TLaunchVerdict::KeyboardBack : TLaunchVerdict::Watching;
    case TKeyboardHolder::Nowhere:
    case TKeyboardHolder::Outside:
        if (ended) return holder == TKeyboardHolder::Nowhere ? TLaunchVerdict::KeyboardBack
                                                             : TLaunchVerdict::KeyboardElsewhere;
        nowhereLooks = nowhereBefore + 1;
        return nowhereLooks >= kNowhereLooksElsewhere ? TLaunchVerdict::KeyboardElsewhere : TLaunchVerdict::Watching;
    }
    return TLaunchVerdict::Watching;
}

void TLaunchWatch::Start(OwnedKernelHandle process) {
    Clear();
    process_ = std::move(process);
    processId_ = process_ ? ::GetProcessId(process_.Get()) : 0;
}

void TLaunchWatch::Clear() {
    process_.Reset();
    processId_ = 0;
    nowhereLooks_ = 0;
    launchedProcesses_.clear();
    otherProcesses_.clear();
}

TLaunchVerdict TLaunchWatch::Look() {
    if (!process_) return TLaunchVerdict::KeyboardElsewhere;
    // The end is read before the foreground: a program seen ended with its
    // window still in front is waited for until that window gives way.
    const bool ended = ::WaitForSingleObject(process_.Get(), 0) != WAIT_TIMEOUT;
    const TLaunchVerdict verdict = NextLaunchVerdict(HolderOf(::GetForegroundWindow()), ended, nowhereLooks_);
    if (verdict != TLaunchVerdict::Watching) Clear();
    return verdict;
}

TKeyboardHolder TLaunchWatch::HolderOf(HWND foreground) {
    if (!foreground) return TKeyboardHolder::Nowhere;
    if (foreground == ::GetDesktopWindow()) return TKeyboardHolder::Outside;
    DWORD process = 0;
    ::GetWindowThreadProcessId(foreground, &process);
    if (process == ::GetCurrentProcessId()) return TKeyboardHolder::Launcher;
    return StartedByLaunched(process) ? TKeyboardHolder::Launched : TKeyboardHolder::Elsewhere;
}

// The launched process itself, or one whose line of parents leads to it.
bool TLaunchWatch::StartedByLaunched(DWORD process) {
    if (process == processId_ || Contains(launchedProcesses_, process)) return true;
    if (Contains(otherProcesses_, process)) return false;
    const auto parents = ProcessParents();
    const DWORD self = ::GetCurrentProcessId();
    bool launched = false;
    DWORD id = process;
    // A bounded walk: parent ids are reused, and a reused one can make a loop.
    for (size_t step = 0; step <= parents.size() && id && id != self; ++step) {
        auto it = std::find_if(parents.begin(), parents.end(), [id](const auto& p) { return p.first == id; });
        if (it == parents.end()) break;
        id = it->second;
        if (id == processId_) {
            launched = true;
            break;
        }
    }
    (launched ? launchedProcesses_ : otherProcesses_).push_back(process);
    return launched;
}

}  // namespace ad
