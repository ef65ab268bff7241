// Test kit: message forms answered while they run modally. A thread timer
// looks for the thread's shown message form (window class "TMessageForm")
// and hands each new one to a handler, which looks at it and answers it as a
// person would (a key posted to the focused window, a click on a button).
// A form still open 5 s after its handler ran is ended with kNotAnswered.
#pragma once

#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include "framework/MessageForm.h"

namespace ad::test {

constexpr int kNotAnswered = -1;

class TMessageFormAnswerer {
public:
    using THandler = std::function<void(TMessageForm& form)>;
    explicit TMessageFormAnswerer(THandler handler) : handler_(std::move(handler)) {
        previous_ = current_;
        current_ = this;
        timer_ = ::SetTimer(nullptr, 0, 30, &TMessageFormAnswerer::Tick);
    }
    ~TMessageFormAnswerer() {
        ::KillTimer(nullptr, timer_);
        current_ = previous_;
    }
    TMessageFormAnswerer(const TMessageFormAnswerer&) = delete;
    TMessageFormAnswerer& operator=(const TMessageFormAnswerer&) = delete;

    int Seen() const { return seen_; }

    // Posts a key press to the window with the keyboard focus, as the keyboard would.
    static void PressKey(WORD vk) {
        HWND focus = ::GetFocus();
        ::PostMessageW(focus, WM_KEYDOWN, vk, 1);
        ::PostMessageW(focus, WM_KEYUP, vk, LPARAM(0xC0000001));
    }

private:
    static BOOL CALLBACK FindForm(HWND wnd, LPARAM found) {
        wchar_t name[32] = {};
        ::GetClassNameW(wnd, name, 32);
        if (std::wstring(name) != L"TMessageForm" || !::IsWindowVisible(wnd)) return TRUE;
        *reinterpret_cast<HWND*>(found) = wnd;
        return FALSE;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        TMessageFormAnswerer* self = current_;
        if (!self || self->busy_) return;
        HWND wnd = nullptr;
        ::EnumThreadWindows(::GetCurrentThreadId(), &FindForm, reinterpret_cast<LPARAM>(&wnd));
        auto* form = dynamic_cast<TMessageForm*>(TWinControl::FromHandle(wnd));
        if (!form || !form->Modal()) {
            self->answered_ = nullptr;
            self->waitedTicks_ = 0;
            return;
        }
        if (wnd != self->answered_) {
            // The keys a handler presses go to the keyboard focus: the form is
            // answered once it is the active window (on a busy machine that can
            // come some ticks after it shows); one still inactive after 3 s is
            // activated here, and the test's output says so.
            if (::GetActiveWindow() != wnd && ++self->waitedTicks_ < 100) return;
            if (::GetActiveWindow() != wnd) {
                std::fprintf(stderr, "message form not active 3 s after it showed: activated by the test\n");
                ::SetForegroundWindow(wnd);
            }
            self->waitedTicks_ = 0;
            self->answered_ = wnd;
            self->answeredAt_ = ::GetTickCount();
            ++self->seen_;
            self->busy_ = true;  // a handler's own message loop must not see the form again
            self->handler_(*form);
            self->busy_ = false;
        } else if (::GetTickCount() - self->answeredAt_ > 5000) {
            form->ModalResult = kNotAnswered;
        }
    }

    static inline TMessageFormAnswerer* current_ = nullptr;
    TMessageFormAnswerer* previous_ = nullptr;
    THandler handler_;
    UINT_PTR timer_ = 0;
    HWND answered_ = nullptr;
    DWORD answeredAt_ = 0;
    int seen_ = 0;
    int waitedTicks_ = 0;
    bool busy_ = false;
};

}  // namespace ad::test
