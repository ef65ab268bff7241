// Test and benchmark support (Windows, header-only): counts the paints of the
// thread's windows however they reach them, sent by an update or taken from
// the queue, through thread hooks, so that it counts also what a layer
// subclassing a window above any spy handles on its own. One at a time.
#pragma once

#include <windows.h>

#include <map>

namespace ad::test {

class TPaintHooks {
public:
    TPaintHooks() {
        self_ = this;
        sent_ = ::SetWindowsHookExW(WH_CALLWNDPROC, &Sent, nullptr, ::GetCurrentThreadId());
        taken_ = ::SetWindowsHookExW(WH_GETMESSAGE, &Taken, nullptr, ::GetCurrentThreadId());
    }
    ~TPaintHooks() {
        ::UnhookWindowsHookEx(sent_);
        ::UnhookWindowsHookEx(taken_);
        self_ = nullptr;
    }
    TPaintHooks(const TPaintHooks&) = delete;
    TPaintHooks& operator=(const TPaintHooks&) = delete;

    // The paints of one window so far.
    int Of(HWND wnd) const {
        const auto found = paints_.find(wnd);
        return found == paints_.end() ? 0 : found->second;
    }
    const std::map<HWND, int>& All() const { return paints_; }

private:
    static LRESULT CALLBACK Sent(int code, WPARAM w, LPARAM l) {
        const auto* m = reinterpret_cast<const CWPSTRUCT*>(l);
        if (code == HC_ACTION && self_ && m->message == WM_PAINT) ++self_->paints_[m->hwnd];
        return ::CallNextHookEx(nullptr, code, w, l);
    }
    static LRESULT CALLBACK Taken(int code, WPARAM w, LPARAM l) {
        const auto* m = reinterpret_cast<const MSG*>(l);
        if (code == HC_ACTION && w == PM_REMOVE && self_ && m->message == WM_PAINT) ++self_->paints_[m->hwnd];
        return ::CallNextHookEx(nullptr, code, w, l);
    }
    static inline TPaintHooks* self_ = nullptr;
    std::map<HWND, int> paints_;
    HHOOK sent_ = nullptr, taken_ = nullptr;
};

}  // namespace ad::test
