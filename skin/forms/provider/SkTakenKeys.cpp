// The thread's keys taken while the mouse is held.
#include "skin/forms/provider/SkTakenKeys.h"

#include <utility>

#include "framework/ExceptionBarrier.h"

namespace ad::skin::forms {

namespace {

// The keys' taker of this thread (a thread hook names no object).
TSkTakenKeys*& Current() {
    thread_local TSkTakenKeys* current = nullptr;
    return current;
}

}  // namespace

TSkTakenKeys::TSkTakenKeys(std::function<void(WORD key)> onKeyDown)
    : onKeyDown_(std::move(onKeyDown)), previous_(Current()) {
    Current() = this;
    hook_.Reset(::SetWindowsHookExW(WH_KEYBOARD, &KeyHook, nullptr, ::GetCurrentThreadId()));
}

TSkTakenKeys::~TSkTakenKeys() {
    if (Current() == this) Current() = previous_;
}

LRESULT CALLBACK TSkTakenKeys::KeyHook(int code, WPARAM key, LPARAM info) {
    constexpr LPARAM kReleased = LPARAM(1) << 31, kWithAlt = LPARAM(1) << 29;
    TSkTakenKeys* taker = Current();
    if (code < 0 || !taker || (info & kWithAlt)) return ::CallNextHookEx(nullptr, code, key, info);
    if (!(info & kReleased)) {
        // The handler may free the taker: it runs from a copy.
        const std::function<void(WORD)> handler = taker->onKeyDown_;
        if (handler) Guarded([&] { handler(WORD(key)); });
    }
    return 1;
}

}  // namespace ad::skin::forms
