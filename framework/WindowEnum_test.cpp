// The window walks: which windows they list (all below a window, or its
// direct children only, from the system or from the framework's lists),
// stopping early, and a visitor that throws, whose exception ends the walk
// at the barrier.
#include "framework/WindowEnum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "framework/ExceptionBarrier.h"
#include "framework/Forms.h"
#include "framework/ExtCtrls.h"
#include "framework/StdCtrls.h"

namespace ad {
namespace {

bool Has(const std::vector<HWND>& list, HWND wnd) { return std::find(list.begin(), list.end(), wnd) != list.end(); }

int g_caught = 0;

TEST(WindowEnum, ThreadWalkListsTopLevelWindowsAndChildWalkTheWindowsBelow) {
    TForm first(nullptr), second(nullptr);
    auto* panel = new TPanel(&first);
    panel->SetParent(&first);
    auto* button = new TButton(panel);
    button->SetParent(panel);
    for (HWND wnd : {first.Handle(), second.Handle(), panel->Handle(), button->Handle()}) ASSERT_TRUE(wnd);
    const std::vector<HWND> top = ThreadWindows();
    EXPECT_TRUE(Has(top, first.Handle()));
    EXPECT_TRUE(Has(top, second.Handle()));
    EXPECT_FALSE(Has(top, panel->Handle()));
    const std::vector<HWND> below = ChildWindows(first.Handle());
    EXPECT_TRUE(Has(below, panel->Handle()));
    EXPECT_TRUE(Has(below, button->Handle()));  // grandchildren too
    EXPECT_TRUE(ChildWindows(second.Handle()).empty());
    // Direct children only, in z-order.
    auto* other = new TButton(&first);
    other->SetParent(&first);
    ASSERT_TRUE(other->Handle());
    std::vector<HWND> direct;
    for (HWND wnd = ::GetWindow(first.Handle(), GW_CHILD); wnd; wnd = ::GetWindow(wnd, GW_HWNDNEXT)) direct.push_back(wnd);
    EXPECT_EQ(direct.size(), 2u);
    EXPECT_EQ(DirectChildWindows(first.Handle()), direct);
    EXPECT_EQ(DirectChildWindows(panel->Handle()), std::vector<HWND>{button->Handle()});
    EXPECT_TRUE(DirectChildWindows(second.Handle()).empty());
    EXPECT_TRUE(DirectChildWindows(nullptr).empty());
    // Another thread's windows are not this thread's.
    EXPECT_TRUE(ThreadWindows(::GetCurrentThreadId() + 1000000).empty());
}

// The framework's list answers where it holds every child window: under
// our own classes and system classes that make no windows. A window made
// behind its back shows which list answered; a system control that makes
// windows of its own (a combo box's edit) and a control hosting others'
// windows are asked of the system.
TEST(WindowEnum, KnownChildWindowsComeFromTheControlsListWhereItHoldsThemAll) {
    struct THost : TPanel {
        using TPanel::TPanel;
        bool HostsForeignWindows() const override { return true; }
    };
    TForm form(nullptr);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    auto* hidden = new TButton(panel);  // no window yet: not listed
    hidden->SetParent(panel);
    hidden->Hide();
    auto* button = new TButton(panel);
    button->SetParent(panel);
    auto* group = new TGroupBox(&form);
    group->SetParent(&form);
    auto* host = new THost(&form);
    host->SetParent(&form);
    auto* combo = new TComboBox(&form);
    combo->SetParent(&form);
    for (HWND wnd : {button->Handle(), group->Handle(), host->Handle(), combo->Handle()}) ASSERT_TRUE(wnd);
    auto sorted = [](std::vector<HWND> list) {
        std::sort(list.begin(), list.end());
        return list;
    };
    EXPECT_EQ(sorted(KnownChildWindows(form.Handle())), sorted(DirectChildWindows(form.Handle())));
    struct Case {
        const char* what;
        TWinControl* parent;
        bool knows;
    };
    const Case cases[] = {{"a form", &form, true},
                          {"a panel", panel, true},
                          {"a group box (system button)", group, true},
                          {"a host of others' windows", host, false},
                          {"a combo box (makes its edit)", combo, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.parent->KnowsChildWindows(), c.knows);
        HWND foreign = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 5, 5, c.parent->Handle(), nullptr,
                                         nullptr, nullptr);
        ASSERT_TRUE(foreign);
        EXPECT_EQ(Has(KnownChildWindows(c.parent->Handle()), foreign), !c.knows);
        ::DestroyWindow(foreign);
    }
    EXPECT_EQ(KnownChildWindows(panel->Handle()), std::vector<HWND>{button->Handle()});
    EXPECT_TRUE(KnownChildWindows(nullptr).empty());
}

TEST(WindowEnum, AVisitorStopsTheWalkOrThrowsIntoTheBarrier) {
    TForm form(nullptr);
    for (int i = 0; i < 3; ++i) {
        auto* button = new TButton(&form);
        button->SetParent(&form);
        button->Handle();
    }
    int visits = 0;
    EXPECT_TRUE(ForEachChildWindow(form.Handle(), [&](HWND) { return ++visits < 2; }));
    EXPECT_EQ(visits, 2);

    g_caught = 0;
    const CallbackExceptionSink previous = SetCallbackExceptionSink([](std::exception_ptr) { ++g_caught; });
    visits = 0;
    const bool thread = ForEachThreadWindow(::GetCurrentThreadId(), [&](HWND) -> bool {
        ++visits;
        throw std::runtime_error("visitor failed");
    });
    const bool children = ForEachChildWindow(form.Handle(), [&](HWND) -> bool { throw std::runtime_error("again"); });
    SetCallbackExceptionSink(previous);
    EXPECT_FALSE(thread);
    EXPECT_FALSE(children);
    EXPECT_EQ(visits, 1);  // the exception ended the walk
    EXPECT_EQ(g_caught, 2);
}

}  // namespace
}  // namespace ad
