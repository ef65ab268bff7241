// Holds a scan on its worker thread, for as long as a test needs the scan
// running: the other threads' file look-ups (GetFileAttributesW, which the
// scan asks for each entry, through the test executable's import table) go
// through up to a number and then wait until the test lets them go on. The
// scan has then handed its first rows over and cannot end, however fast it
// runs against the test's thread on a busy machine: no fixed wait and no
// fixture big enough "for sure". The test's own thread never waits.
#pragma once

#include <windows.h>

#include <atomic>

#include "testsupport/ImportedFunctionSwap.h"

namespace ad::test {

class ScanHold {
public:
    ScanHold() : swap_("kernel32.dll", "GetFileAttributesW", reinterpret_cast<void*>(&Replacement)) {
        Shared().testThread = ::GetCurrentThreadId();
    }
    // Let go first: no thread stays held by a test that has ended.
    ~ScanHold() { Release(); }
    ScanHold(const ScanHold&) = delete;
    ScanHold& operator=(const ScanHold&) = delete;

    bool Swapped() const { return swap_.Swapped(); }
    // From now on, the other threads' look-ups after the next passing ones wait.
    void Hold(int passing) {
        State& s = Shared();
        ::ResetEvent(s.goOn);
        s.passing = passing;
        s.passed = 0;
        s.holding = true;
    }
    // The held look-ups, and all later ones, go on. (A scan cancelled while
    // held would keep the thread that waits for it waiting: let go first.)
    void Release() {
        Shared().holding = false;
        ::SetEvent(Shared().goOn);
    }
    // Whether a thread waits in a look-up now.
    bool Holds() const { return Shared().waiting > 0; }

private:
    // Kept for the process's life: a thread let go may still be on its way out.
    struct State {
        HANDLE goOn = ::CreateEventW(nullptr, TRUE, TRUE, nullptr);
        std::atomic<bool> holding{false};
        std::atomic<int> passing{0}, passed{0}, waiting{0};
        std::atomic<DWORD> testThread{0};
    };
    static State& Shared() {
        static State* state = new State;
        return *state;
    }
    // The system's function, called directly (a call through the import
    // table would come back here).
    static DWORD WINAPI Replacement(LPCWSTR name) {
        using Function = DWORD(WINAPI*)(LPCWSTR);
        static const auto system = reinterpret_cast<Function>(
            reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "GetFileAttributesW")));
        State& s = Shared();
        if (s.holding && ::GetCurrentThreadId() != s.testThread && s.passed++ >= s.passing) {
            ++s.waiting;
            ::WaitForSingleObject(s.goOn, INFINITE);
            --s.waiting;
        }
        return system(name);
    }

    ImportedFunctionSwap swap_;
};

}  // namespace ad::test
