// The skinned controls of the launcher's window have no frame of their own,
// so their frame paint never reaches the system (see the framework's
// DefaultHandler).
#include <gtest/gtest.h>

#include "framework/Controls.h"
#include "skin/controls/skBitBtn.h"
#include "skin/controls/skLabel.h"
#include "skin/controls/skPanel.h"
#include "skin/controls/testkit/SkinControlsTestKit.h"

namespace ad::skin::controls {
namespace {

using namespace test;

TEST(SkinControlFrames, TheLaunchersSkinnedControlsHaveNoFrameArea) {
    TControlsFormFixture f;
    for (TWinControl* control : std::initializer_list<TWinControl*>{
             f.Add<TSkinBitBtn>(nullptr, 10, 10, 90, 30, "Run"), f.Add<TSkinPanel>(nullptr, 10, 50, 120, 60)})
        EXPECT_FALSE(HasFrameArea(control->Handle())) << control->ClassName();
    // A label has no window at all.
    EXPECT_FALSE(f.Add<TSkinLabel>(nullptr, 10, 120, 90, 20, "Label")->HandleAllocated());
}

}  // namespace
}  // namespace ad::skin::controls
