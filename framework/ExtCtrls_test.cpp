// The timer: it ticks while enabled with an interval, on its own thread,
// without a window of its own, and a tick that comes for a timer already gone
// finds nothing.
#include "framework/ExtCtrls.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/Handles.h"
#include "testsupport/GuiTest.h"

namespace ad {
namespace {

// Counts the windows this thread makes while it lives.
class TWindowsMade {
public:
    TWindowsMade() {
        Count() = 0;
        hook_.Reset(::SetWindowsHookExW(WH_CBT, &Cbt, nullptr, ::GetCurrentThreadId()));
    }
    int Made() const { return Count(); }

private:
    static int& Count() {
        static int count = 0;
        return count;
    }
    static LRESULT CALLBACK Cbt(int code, WPARAM wp, LPARAM lp) {
        if (code == HCBT_CREATEWND) ++Count();
        return ::CallNextHookEx(nullptr, code, wp, lp);
    }
    OwnedHook hook_;
};

// Timers are made at start-up by the dozen: none of them makes a window,
// whether it runs from the start, is switched off at once or is started later.
TEST(Timer, TicksWhileEnabledAndMakesNoWindow) {
    TWindowsMade windows;
    TTimer running(nullptr), stopped(nullptr), later(nullptr), noInterval(nullptr);
    int ticks[4] = {};
    TTimer* timers[4] = {&running, &stopped, &later, &noInterval};
    for (int i = 0; i < 4; ++i) timers[i]->OnTimer = [&ticks, i](TObject*) { ++ticks[i]; };
    running.SetInterval(10);
    stopped.SetEnabled(false);
    stopped.SetInterval(10);
    later.SetEnabled(false);
    later.SetInterval(10);
    later.SetEnabled(true);
    noInterval.SetInterval(0);
    ASSERT_TRUE(test::PumpUntil([&] { return ticks[0] >= 3 && ticks[2] >= 3; }));
    EXPECT_EQ(ticks[1], 0);
    EXPECT_EQ(ticks[3], 0);
    EXPECT_EQ(windows.Made(), 0);

    running.SetEnabled(false);
    const int before = ticks[0];
    test::PumpUntil([] { return false; }, 60);
    EXPECT_EQ(ticks[0], before);
}

// A timer freed inside its own tick, or with its tick already waiting in the
// queue, is not called again.
TEST(Timer, ATimerGoneHearsNoMoreTicks) {
    int ticks = 0;
    auto* selfFreeing = new TTimer(nullptr);
    selfFreeing->SetInterval(10);
    selfFreeing->OnTimer = [&](TObject*) {
        ++ticks;
        delete selfFreeing;
    };
    auto waiting = std::make_unique<TTimer>(nullptr);
    int waitingTicks = 0;
    waiting->SetInterval(1);
    waiting->OnTimer = [&](TObject*) { ++waitingTicks; };
    ::Sleep(30);  // its tick is due: the queue will hand it out
    waiting.reset();
    test::PumpUntil([] { return false; }, 80);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(waitingTicks, 0);
}

}  // namespace
}  // namespace ad
