// A timer that acts on a modal form while its loop runs (or while a test
// pumps), for tests that drive windows a loop of their own shows.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "framework/Forms.h"

namespace ad::test {

// Calls act every 20 ms on the GUI thread (also inside modal loops) until it
// returns true or the object goes.
class WhileModal {
public:
    explicit WhileModal(std::function<bool()> act) {
        Act() = std::move(act);
        ModalSince().reset();
        id_ = ::SetTimer(nullptr, 0, 20, &Tick);
    }
    ~WhileModal() {
        ::KillTimer(nullptr, id_);
        Act() = nullptr;
    }
    WhileModal(const WhileModal&) = delete;
    WhileModal& operator=(const WhileModal&) = delete;

    // The active window as one of our forms of type T, or null.
    template <class T>
    static T* ActiveForm() {
        return dynamic_cast<T*>(TWinControl::FromHandle(::GetActiveWindow()));
    }

private:
    static std::function<bool()>& Act() {
        static std::function<bool()> act;
        return act;
    }
    // When a modal form of ours was first seen running while the action was
    // not done (empty: none runs).
    static std::optional<ULONGLONG>& ModalSince() {
        static std::optional<ULONGLONG> since;
        return since;
    }
    static BOOL CALLBACK FindModal(HWND wnd, LPARAM found) {
        auto* form = dynamic_cast<TForm*>(TWinControl::FromHandle(wnd));
        if (!form || !form->Modal() || !::IsWindowVisible(wnd)) return TRUE;
        *reinterpret_cast<TForm**>(found) = form;
        return FALSE;
    }
    // The action is taken out while it runs: a tick that arrives while it
    // pumps messages finds nothing to do instead of running it a second time.
    // A modal form it is not done with a minute after it showed (on a busy
    // machine it may never become the active window an action looks for)
    // is ended, and the test fails, instead of holding the test program
    // until its entry's time-out.
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        std::function<bool()> act = std::move(Act());
        Act() = nullptr;
        if (!act || act()) {
            ModalSince().reset();
            return;
        }
        Act() = std::move(act);
        TForm* modal = nullptr;
        ::EnumThreadWindows(::GetCurrentThreadId(), &FindModal, reinterpret_cast<LPARAM>(&modal));
        if (!modal) {
            ModalSince().reset();
        } else if (!ModalSince()) {
            ModalSince() = ::GetTickCount64();
        } else if (const ULONGLONG now = ::GetTickCount64(); now > *ModalSince() && now - *ModalSince() > 60000) {
            ADD_FAILURE() << "a modal form ran a minute without the test's action done with it; the active window "
                          << ::GetActiveWindow() << ", the foreground " << ::GetForegroundWindow() << ", the form "
                          << modal->Handle();
            Act() = nullptr;
            ModalSince().reset();
            modal->ModalResult = mrCancel;
        }
    }
    UINT_PTR id_ = 0;
};

}  // namespace ad::test
