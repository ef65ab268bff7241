// The thread hooks the benchmarks' censuses count through: each window made
// (WH_CBT) and each message sent to or taken by a window of the calling
// thread, handed to the owner's Made(HWND) and Seen(HWND, UINT, LPARAM). One
// owner at a time; the hooks end with the object. An owner with
// Returned(HWND, UINT) is also told when a sent message's handler returns, and
// one with Taken(HWND, UINT) when the thread takes a message off its queue
// (before Seen): what times the handlers.
#pragma once

#include <windows.h>

#include "framework/ExceptionBarrier.h"
#include "framework/Handles.h"

namespace ad::bench {

template <class TOwner>
class TThreadHooks {
public:
    explicit TThreadHooks(TOwner& owner) {
        Owner() = &owner;
        const DWORD thread = ::GetCurrentThreadId();
        cbt_.Reset(::SetWindowsHookExW(WH_CBT, &Cbt, nullptr, thread));
        sent_.Reset(::SetWindowsHookExW(WH_CALLWNDPROC, &Sent, nullptr, thread));
        got_.Reset(::SetWindowsHookExW(WH_GETMESSAGE, &Got, nullptr, thread));
        if constexpr (requires(TOwner& o) { o.Returned(HWND{}, UINT{}); })
            done_.Reset(::SetWindowsHookExW(WH_CALLWNDPROCRET, &Done, nullptr, thread));
    }
    ~TThreadHooks() {
        for (OwnedHook* h : {&cbt_, &sent_, &got_, &done_}) h->Reset();
        Owner() = nullptr;
    }
    TThreadHooks(const TThreadHooks&) = delete;
    TThreadHooks& operator=(const TThreadHooks&) = delete;

private:
    static TOwner*& Owner() {
        static TOwner* owner = nullptr;
        return owner;
    }
    static LRESULT CALLBACK Cbt(int code, WPARAM wp, LPARAM lp) {
        if (code == HCBT_CREATEWND && Owner()) Guarded([&] { Owner()->Made(reinterpret_cast<HWND>(wp)); });
        return ::CallNextHookEx(nullptr, code, wp, lp);
    }
    static LRESULT CALLBACK Sent(int code, WPARAM wp, LPARAM lp) {
        if (code == HC_ACTION && Owner()) {
            const auto* m = reinterpret_cast<const CWPSTRUCT*>(lp);
            Guarded([&] { Owner()->Seen(m->hwnd, m->message, m->lParam); });
        }
        return ::CallNextHookEx(nullptr, code, wp, lp);
    }
    static LRESULT CALLBACK Got(int code, WPARAM wp, LPARAM lp) {
        if (code == HC_ACTION && wp == PM_REMOVE && Owner()) {
            const auto* m = reinterpret_cast<const MSG*>(lp);
            Guarded([&] {
                if constexpr (requires(TOwner& o) { o.Taken(HWND{}, UINT{}); }) Owner()->Taken(m->hwnd, m->message);
                Owner()->Seen(m->hwnd, m->message, m->lParam);
            });
        }
        return ::CallNextHookEx(nullptr, code, wp, lp);
    }

    static LRESULT CALLBACK Done(int code, WPARAM wp, LPARAM lp) {
        if constexpr (requires(TOwner& o) { o.Returned(HWND{}, UINT{}); })
            if (code == HC_ACTION && Owner()) {
                const auto* m = reinterpret_cast<const CWPRETSTRUCT*>(lp);
                Guarded([&] { Owner()->Returned(m->hwnd, m->message); });
            }
        return ::CallNextHookEx(nullptr, code, wp, lp);
    }

    OwnedHook cbt_, sent_, got_, done_;
};

}  // namespace ad::bench
