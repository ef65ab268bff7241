// The thread's focus window as our windows know it: exact for our windows
// while the focus moves among them, to a foreign window and back, between
// foreign windows and away from a destroyed one; the system is asked once
// per focus change however often the answer is wanted.
#include "framework/FocusWindow.h"

#include <gtest/gtest.h>

#include <functional>

#include "framework/Forms.h"
#include "framework/StdCtrls.h"

namespace ad {
namespace {

TEdit* MakeEdit(TForm& form, int top) {
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(10, top, 120, 21);
    return edit;
}

// A window of the system's own edit class, which none of our procedures sees.
HWND MakeForeignEdit(TForm& form, int top) {
    return ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 150, top, 120, 21, form.Handle(),
                             nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

TEST(FocusWindow, OurWindowsKnowTheFocusWhereverItMovesAndAskTheSystemOncePerMove) {
    TForm form(nullptr);
    form.SetBounds(40, 40, 320, 160);
    TEdit* first = MakeEdit(form, 10);
    TEdit* second = MakeEdit(form, 40);
    form.Show();
    const HWND foreign = MakeForeignEdit(form, 10), otherForeign = MakeForeignEdit(form, 40);
    ASSERT_TRUE(foreign && otherForeign);
    struct Step {
        const char* what;
        std::function<void()> move;
        HWND expected;  // the focus as the system has it
    } steps[] = {
        {"to the first edit", [&] { first->SetFocus(); }, first->Handle()},
        {"to the second edit", [&] { second->SetFocus(); }, second->Handle()},
        {"to a foreign window", [&] { ::SetFocus(foreign); }, foreign},
        {"between foreign windows", [&] { ::SetFocus(otherForeign); }, otherForeign},
        {"back to the first edit", [&] { first->SetFocus(); }, first->Handle()},
        {"to no window", [&] { ::SetFocus(nullptr); }, nullptr},
        {"to the second edit again", [&] { second->SetFocus(); }, second->Handle()},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.move();
        ASSERT_EQ(::GetFocus(), step.expected);
        const long before = SystemFocusQueries();
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(first->Focused(), step.expected == first->Handle());
            EXPECT_EQ(second->Focused(), step.expected == second->Handle());
        }
        EXPECT_LE(SystemFocusQueries() - before, 1);
        if (step.expected == first->Handle() || step.expected == second->Handle()) {
            EXPECT_EQ(FocusedWindow(), step.expected);
        }
    }
    // The focused edit goes: no window of ours has the focus any more.
    const HWND gone = second->Handle();
    delete second;
    EXPECT_FALSE(HasFocus(gone));
    EXPECT_EQ(FocusedWindow(), ::GetFocus());
    EXPECT_FALSE(first->Focused());
    ::DestroyWindow(foreign);
    ::DestroyWindow(otherForeign);
    form.Hide();
}

}  // namespace
}  // namespace ad
