// Windows tests of the engine's broadcasts to controls: a control without a
// window takes a command itself, without a window being made for it, and a
// plain container without one hands it on to what it holds; the walks over
// child windows take the framework's lists where they hold every child.
#include "skin/engine/win/SkinMessaging.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/ExtCtrls.h"
#include "framework/Forms.h"
#include "framework/GraphicControl.h"
#include "framework/StdCtrls.h"
#include "framework/WindowSubclass.h"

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

// A control without a window of its own (a speed button) takes a command
// through its handler, and a layer that replaced that handler answers it.
TEST(SkinBroadcast, AGraphicControlTakesACommandThroughItsHandler) {
    class TGraphicProbe : public TGraphicControl {
    public:
        using TGraphicControl::TGraphicControl;
    };
    TForm form(nullptr);
    form.SetClientSize(200, 100);
    auto* graphic = new TGraphicProbe(&form);
    graphic->SetParent(&form);
    form.Show();
    std::vector<int> commands;
    const TWndMethod below = graphic->WindowProc();
    graphic->SetWindowProc([&](TMessage& m) {
        if (m.Msg == SKM_SKINCMD) {
            commands.push_back(SkinCommandOf(m.WParam));
            if (SkinCommandOf(m.WParam) == SKC_ISSKINNED) {
                m.Result = 1;
                return;
            }
        }
        below(m);
    });
    EXPECT_EQ(SendControlCommand(graphic, SKC_ISSKINNED), 1);
    EXPECT_EQ(SendControlCommand(graphic, SKC_CACHEVALID), 0);
    EXPECT_EQ(commands, (std::vector<int>{SKC_ISSKINNED, SKC_CACHEVALID}));
    EXPECT_FALSE(graphic->HandleAllocated());
    graphic->SetWindowProc(nullptr);
}

// A window another component put into a control's window; it notes the skin
// commands that reach it.
class TForeignWindow {
public:
    explicit TForeignWindow(HWND parent)
        : wnd_(::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, nullptr, nullptr,
                                 nullptr)),
          spy_(wnd_, [this](TMessage& m) {
              if (m.Msg == SKM_SKINCMD) Commands.push_back(SkinCommandOf(m.WParam));
              return false;
          }) {}
    ~TForeignWindow() {
        spy_.Detach();
        ::DestroyWindow(wnd_);
    }
    std::vector<int> Commands;

private:
    HWND wnd_;
    TWindowSubclass spy_;
};

// A panel that lets others put windows into it, as a browser's host does.
class TForeignHost : public TPanel {
public:
    using TPanel::TPanel;
    bool HostsForeignWindows() const override { return true; }
};

// A window walk asks the system once for every child: under a window whose
// children the framework made all, the walks take its list instead. A window
// slipped into a panel behind the framework's back shows which list was
// walked; a control that hosts others' windows and a system control (which
// makes windows of its own) still have all theirs reached.
TEST(SkinBroadcast, ChildWindowWalksTakeTheFrameworkListWhereItHoldsEveryChild) {
    TForm form(nullptr);
    form.SetClientSize(300, 200);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    auto* inPanel = new TCommandProbe(&form, false);
    inPanel->SetParent(panel);
    auto* host = new TForeignHost(&form);
    host->SetParent(&form);
    auto* combo = new TComboBox(&form);
    combo->SetParent(&form);
    form.Show();
    ASSERT_TRUE(inPanel->HandleAllocated());
    TForeignWindow intoPanel(panel->Handle()), intoHost(host->Handle()), intoCombo(combo->Handle());

    const std::vector<int> refresh{SKC_SKINREFRESH};
    const TMessage m{SKM_SKINCMD, SkinCommandWParam(SKC_SKINREFRESH), 0, 0};
    for (TWinControl* parent : {static_cast<TWinControl*>(panel), static_cast<TWinControl*>(host),
                                static_cast<TWinControl*>(combo)})
        BroadcastToChildWindows(parent->Handle(), m);
    EXPECT_EQ(inPanel->Commands, refresh);
    EXPECT_TRUE(intoPanel.Commands.empty());
    EXPECT_EQ(intoHost.Commands, refresh);
    EXPECT_EQ(intoCombo.Commands, refresh);

    // The repaint walk the same way.
    for (std::vector<int>* commands : {&inPanel->Commands, &intoPanel.Commands, &intoHost.Commands}) commands->clear();
    RepaintChildWindows(panel->Handle());
    RepaintChildWindows(host->Handle());
    const std::vector<int> repaint{SKC_ENDUPDATEREDRAW};
    EXPECT_EQ(inPanel->Commands, repaint);
    EXPECT_TRUE(intoPanel.Commands.empty());
    EXPECT_EQ(intoHost.Commands, repaint);
}

}  // namespace
}  // namespace ad::skin
