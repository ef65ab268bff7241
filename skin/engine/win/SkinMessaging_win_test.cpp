// Windows tests of the engine's broadcasts to controls: a control without a
// window takes a command itself, without a window being made for it, and a
// plain container without one hands it on to what it holds.
#include "skin/engine/win/SkinMessaging.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/ExtCtrls.h"
#include "framework/Forms.h"

namespace ad::skin {
namespace {

// A control that notes the commands it takes; skinned, it answers so and
// passes nothing on to what it holds (as the skin's own containers do).
class TCommandProbe : public TWinControl {
public:
    TCommandProbe(TComponent* owner, bool skinned) : TWinControl(owner), skinned_(skinned) {}
    std::vector<int> Commands;

protected:
    void WndProc(TMessage& m) override {
        if (m.Msg == SKM_SKINCMD) {
            const int command = SkinCommandOf(m.WParam);
            if (command == SKC_ISSKINNED) {
                m.Result = skinned_ ? 1 : 0;
                return;
            }
            Commands.push_back(command);
        }
        TWinControl::WndProc(m);
    }

private:
    bool skinned_;
};

TEST(SkinBroadcast, ControlsWithoutWindowsTakeTheCommandAndPlainOnesHandItOn) {
    TForm form(nullptr);
    form.SetClientSize(200, 100);
    auto* shown = new TCommandProbe(&form, false);
    shown->SetParent(&form);
    auto* plain = new TPanel(&form);
    plain->SetParent(&form);
    plain->Hide();
    auto* inPlain = new TCommandProbe(&form, false);
    inPlain->SetParent(plain);
    auto* skinned = new TCommandProbe(&form, true);
    skinned->SetParent(&form);
    skinned->Hide();
    auto* inSkinned = new TCommandProbe(&form, false);
    inSkinned->SetParent(skinned);
    form.Show();
    ASSERT_TRUE(shown->HandleAllocated());

    TMessage m{SKM_SKINCMD, SkinCommandWParam(SKC_SKINREFRESH), 0, 0};
    BroadcastToChildren(&form, m);
    const std::vector<int> once{SKC_SKINREFRESH};
    EXPECT_EQ(shown->Commands, once);
    EXPECT_EQ(inPlain->Commands, once);
    EXPECT_EQ(skinned->Commands, once);
    EXPECT_TRUE(inSkinned->Commands.empty());
    for (TWinControl* c : {static_cast<TWinControl*>(plain), static_cast<TWinControl*>(inPlain),
                           static_cast<TWinControl*>(skinned), static_cast<TWinControl*>(inSkinned)})
        EXPECT_FALSE(c->HandleAllocated());
    EXPECT_TRUE(IsControlSkinned(skinned));
    EXPECT_FALSE(IsControlSkinned(plain));
    EXPECT_FALSE(skinned->HandleAllocated());
}

}  // namespace
}  // namespace ad::skin
