// The rule that decides whether the keyboard comes back after a launch.
#include "app/LaunchWatch.h"

#include <gtest/gtest.h>

namespace ad {
namespace {

using H = TKeyboardHolder;
using V = TLaunchVerdict;

// Each case: the looks in order (holder, ended) and the verdict of the last.
TEST(LaunchWatchRule, TheKeyboardComesBackOnlyWhenItNeverWentElsewhere) {
    struct Look {
        H holder;
        bool ended;
    };
    const struct {
        const char* what;
        std::vector<Look> looks;
        V verdict;
    } cases[] = {
        {"ended with the launcher in front", {{H::Launcher, false}, {H::Launcher, true}}, V::KeyboardBack},
        {"ended with the keyboard nowhere", {{H::Launched, false}, {H::Nowhere, true}}, V::KeyboardBack},
        {"the program's own window still in front after its end", {{H::Launched, true}}, V::Watching},
        {"that window gone", {{H::Launched, true}, {H::Nowhere, true}}, V::KeyboardBack},
        {"another program in front", {{H::Launched, false}, {H::Elsewhere, false}}, V::KeyboardElsewhere},
        {"another program in front at the end", {{H::Elsewhere, true}}, V::KeyboardElsewhere},
        {"nowhere for a moment while running", {{H::Nowhere, false}, {H::Nowhere, false}, {H::Launched, false}},
         V::Watching},
        {"nowhere a moment, then the end", {{H::Nowhere, false}, {H::Nowhere, true}}, V::KeyboardBack},
        {"outside Wine a moment while running", {{H::Outside, false}, {H::Launched, false}}, V::Watching},
        {"outside Wine at the end", {{H::Launched, false}, {H::Outside, true}}, V::KeyboardElsewhere},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int nowhere = 0;
        V verdict = V::Watching;
        for (const Look& look : c.looks) verdict = NextLaunchVerdict(look.holder, look.ended, nowhere);
        EXPECT_EQ(verdict, c.verdict);
    }
}

// A keyboard nowhere or outside Wine while the program runs is the user
// elsewhere once it lasts a second of looks, the two in any mix; a look at a
// window of the program or the launcher starts the count anew.
TEST(LaunchWatchRule, ALongNowhereWhileTheProgramRunsIsTheUserElsewhere) {
    for (H away : {H::Nowhere, H::Outside}) {
        for (H between : {H::Launched, H::Launcher}) {
            int nowhere = 0;
            for (int i = 1; i < kNowhereLooksElsewhere; ++i)
                ASSERT_EQ(NextLaunchVerdict(i % 2 ? away : H::Nowhere, false, nowhere), V::Watching) << i;
            EXPECT_EQ(NextLaunchVerdict(between, false, nowhere), V::Watching);
            for (int i = 1; i < kNowhereLooksElsewhere; ++i)
                ASSERT_EQ(NextLaunchVerdict(away, false, nowhere), V::Watching) << i;
            EXPECT_EQ(NextLaunchVerdict(away, false, nowhere), V::KeyboardElsewhere);
        }
    }
}

}  // namespace
}  // namespace ad
