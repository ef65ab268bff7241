// The library's skinned controls show their enabled or disabled look as soon
// as the state changes, both ways, whether they are on screen at the change
// or come back on screen later: what each shows equals what it paints afresh.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/testkit/PrintTestKit.h"
#include "skin/controls/skBitBtn.h"
#include "skin/controls/skEdit.h"
#include "skin/controls/skLabel.h"
#include "skin/controls/skPanel.h"
#include "skin/controls/skScrollBar.h"
#include "skin/controls/testkit/SkinControlsTestKit.h"
#include "testsupport/GuiTest.h"

namespace ad::skin::controls {
namespace {

using namespace test;
using ad::test::PrintInto;
using ad::test::ShownAgainstFreshPaint;

// The controls lie on a panel with a gradient, far enough in that what lies twice as
// far in is outside it: a disabled look blended with the wrong part of the
// panel's image shows.
constexpr int kHolderWidth = 340, kLeft = 180;

struct TKind {
    const char* Name;
    int Inset;  // edge pixels not compared
    std::function<TWinControl*(TControlsFormFixture&, TWinControl* parent)> Make;
};

const TKind kKinds[] = {
    {"bitmap button", 0, [](TControlsFormFixture& f, TWinControl* p) { return f.Add<TSkinBitBtn>(p, kLeft, 10, 90, 30, "Run"); }},
    // A print paints the corner pieces of the frame without the disabled
    // blend; the rest must match.
    {"framed bitmap button", kFrameBorder,
     [](TControlsFormFixture& f, TWinControl* p) {
         auto* b = f.Add<TSkinBitBtn>(p, kLeft, 10, 90, 30, "Run");
         b->SkinData.SetSkinSection("FRAMEDBUTTON");
         return b;
     }},
    {"edit", 0,
     [](TControlsFormFixture& f, TWinControl* p) {
         auto* e = f.Add<TSkinEdit>(p, kLeft, 10, 150, 24);
         e->SetText("Tools");
         return e;
     }},
    {"scroll bar", 0,
     [](TControlsFormFixture& f, TWinControl* p) {
         auto* b = f.Add<TSkinScrollBar>(p, kLeft, 10, 150, 17);
         b->SetMax(100);
         b->SetPosition(30);
         return b;
     }},
    {"label", 0, [](TControlsFormFixture& f, TWinControl* p) { return f.Add<TSkinLabel>(p, kLeft, 10, 80, 20, "Slot"); }},
    {"label with effects", 0,
     [](TControlsFormFixture& f, TWinControl* p) { return f.Add<TSkinLabelFX>(p, kLeft, 10, 100, 30, "About"); }},
};

// The control's fresh image in each state differs, and after each change,
// made while it shows or while its parent is hidden, it shows that image.
TEST(SkinEnabledLooks, EveryControlShowsItsStateAfterEachChange) {
    for (const bool whileHidden : {false, true}) {
        for (const TKind& kind : kKinds) {
            SCOPED_TRACE(std::string(kind.Name) + (whileHidden ? ", changed while hidden" : ", changed while shown"));
            TControlsFormFixture f;
            auto* holder = f.Add<TSkinPanel>(nullptr, 10, 10, kHolderWidth, 120);
            holder->SkinData.SetSkinSection("GRADPANEL");
            TWinControl* c = kind.Make(f, holder);
            f.Form.SetFocus();
            ad::test::PumpPending();
            UpdateWindow(f.Form.Handle());
            auto fresh = [&] { return Printed(c).Pixels; };
            const auto enabledImage = fresh();
            const auto first = ShownAgainstFreshPaint(c, kind.Inset);
            EXPECT_EQ(first.Count, 0) << "the first paint, first at " << first.X << "," << first.Y;
            for (const bool enabled : {false, true}) {
                SCOPED_TRACE(enabled ? "enabled again" : "disabled");
                if (whileHidden) holder->SetVisible(false);
                c->SetEnabled(enabled);
                if (whileHidden) holder->SetVisible(true);
                ad::test::PumpPending();
                if (!enabled) {
                    EXPECT_TRUE(fresh() != enabledImage) << "the disabled look differs";
                }
                const auto d = ShownAgainstFreshPaint(c, kind.Inset);
                EXPECT_EQ(d.Count, 0) << "first at " << d.X << "," << d.Y << ": shows " << std::hex << d.Shown
                                      << " for " << d.Fresh;
            }
        }
    }
}

}  // namespace
}  // namespace ad::skin::controls
