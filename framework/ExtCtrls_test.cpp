// The timer: it ticks while enabled with an interval, on its own thread,
// without a window of its own, and a tick that comes for a timer already gone
// finds nothing.
#include "framework/ExtCtrls.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/Handles.h"
#include "testsupport/GuiTest.h"
#include "testsupport/WaitMarkers.h"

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
    // A timer of the same interval set after the stop ticks three times: the
    // stopped one's ticks, had it gone on, fell due before each of those.
    ASSERT_TRUE(test::PumpUntilTimerTicked(10, 3));
    EXPECT_EQ(ticks[0], before);
}

// A timer freed inside its own tick, or with its tick already waiting in the
// queue, is not called again.
TEST(Timer, ATimerGoneHearsNoMoreTicks) {
    auto waiting = std::make_unique<TTimer>(nullptr);
    int waitingTicks = 0;
    waiting->SetInterval(1);
    waiting->OnTimer = [&](TObject*) { ++waitingTicks; };
    int ticks = 0;
    auto* selfFreeing = new TTimer(nullptr);
    selfFreeing->SetInterval(10);
    selfFreeing->OnTimer = [&](TObject*) {
        ++ticks;
        delete selfFreeing;
    };
    // The first tick of the thread to fall due is the 1 ms timer's: once a
    // tick waits, the queue holds that one (and would hand it out).
    ASSERT_EQ(::MsgWaitForMultipleObjects(0, nullptr, FALSE, test::kMarkerWaitMs, QS_TIMER), WAIT_OBJECT_0);
    waiting.reset();
    // A 10 ms timer set now ticks twice: the self-freeing timer's first tick,
    // and a second one had it lived on, fell due before.
    ASSERT_TRUE(test::PumpUntilTimerTicked(10, 2));
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(waitingTicks, 0);
}

}  // namespace
}  // namespace ad
