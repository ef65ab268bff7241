// Adapted controls show their enabled or disabled look as soon as the state
// changes, both ways, whether they are on screen at the change or come back
// on screen later: what each shows equals what it paints afresh.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "framework/Buttons.h"
#include "framework/ComCtrls.h"
#include "framework/ExtCtrls.h"
#include "framework/Forms.h"
#include "framework/RedrawFlags.h"
#include "framework/StdCtrls.h"
#include "framework/testkit/PrintTestKit.h"
#include "framework/testkit/StaticTextTestKit.h"
#include "skin/adapters/SkBarWnds.h"
#include "skin/adapters/SkBitBtnWnds.h"
#include "skin/adapters/SkButtonWnds.h"
#include "skin/adapters/SkEditWnd.h"
#include "skin/adapters/SkPanelWnds.h"
#include "skin/adapters/SkSpeedButtonHandler.h"
#include "skin/adapters/SkSpinWnds.h"
#include "skin/adapters/SkStaticWnds.h"
#include "skin/adapters/testkit/AdapterTestKit.h"
#include "testsupport/GuiTest.h"

namespace ad::skin::adapters {
namespace {

using namespace test;
using ad::test::PrintInto;
using ad::test::ShownAgainstFreshPaint;

// A shown form holding a panel with a gradient, on which each case puts one
// control, far enough in that what lies twice as far in is outside it: a
// disabled look blended with the wrong part of the panel's image shows.
struct TEnabledForm {
    static constexpr int kLeft = 180;
    explicit TEnabledForm(TSkinManager& manager) {
        Form.SetBounds(40, 40, 380, 240);
        Holder = new TPanel(&Form);
        Holder->SetParent(&Form);
        Holder->SetBounds(10, 10, 340, 180);
        Form.Show();
        HolderSkin = AttachAdapter<TSkPanelWnd>(Holder->Handle(), manager, Holder, "GRADPANEL");
    }
    ~TEnabledForm() { Form.Hide(); }
    template <class T>
    T* Add(int w, int h, const std::string& caption = "") {
        auto* c = new T(&Form);
        c->SetParent(Holder);
        c->SetBounds(kLeft, 10, w, h);
        if (!caption.empty()) c->SetCaption(caption);
        return c;
    }
    TForm Form{nullptr};
    TPanel* Holder = nullptr;
    TSkAdapterPtr<TSkPanelWnd> HolderSkin;
};

// What skins a control: an adapter, or the speed button's handler with its data.
struct TSkinning {
    TSkAdapterPtr<TSkMainWnd> Adapter;
    std::unique_ptr<TSkinCommonData> Data;
    std::unique_ptr<TSkSpeedButtonHandler> Handler;
};

template <class A>
TSkinning Adapted(TWinControl* c, TSkinManager& manager) {
    TSkinning s;
    s.Adapter = AttachAdapter<A>(c->Handle(), manager, c);
    return s;
}

struct TKind {
    const char* Name;
    bool LooksDisabled;  // the fixture skin draws the disabled state unlike the enabled one
    bool FaceInCorners;  // its points 2 pixels in from opposite corners lie on one flat face
    std::function<TWinControl*(TEnabledForm&)> Make;
    std::function<TSkinning(TWinControl*, TSkinManager&)> Skin;
};

const TKind kKinds[] = {
    {"push button", true, true, [](TEnabledForm& f) { return f.Add<TButton>(90, 30, "Launch"); }, Adapted<TSkBtnWnd>},
    {"bitmap button", true, true, [](TEnabledForm& f) { return f.Add<TBitBtn>(90, 30, "Find"); }, Adapted<TSkBitBtnWnd>},
    {"check box", true, true, [](TEnabledForm& f) { return f.Add<TCheckBox>(120, 20, "Hidden"); }, Adapted<TSkCheckBoxWnd>},
    {"radio button", true, true, [](TEnabledForm& f) { return f.Add<TRadioButton>(120, 20, "MD5"); },
     Adapted<TSkCheckBoxWnd>},
    {"speed button", true, true, [](TEnabledForm& f) { return f.Add<TSpeedButton>(60, 30, "View"); },
     [](TWinControl* c, TSkinManager& manager) {
         TSkinning s;
         auto* button = static_cast<TSpeedButton*>(c);
         s.Data = std::make_unique<TSkinCommonData>(button, true);
         s.Data->ControlKind = ckGraphicItem;
         s.Data->Loading = false;
         s.Data->SetSkinManager(&manager);
         s.Handler = std::make_unique<TSkSpeedButtonHandler>(button, "SPEEDBUTTON", &manager, s.Data.get());
         return s;
     }},
    {"edit",
     true,
     true,
     [](TEnabledForm& f) {
         auto* e = f.Add<TEdit>(150, 24);
         e->SetText("Tools");
         return e;
     },
     Adapted<TSkEditWnd>},
    {"memo",
     true,
     true,
     [](TEnabledForm& f) {
         auto* m = f.Add<TMemo>(150, 80);
         for (int i = 0; i < 20; ++i) m->Lines().Add("line " + std::to_string(i));
         return m;
     },
     Adapted<TSkEditWnd>},
    {"scroll bar",
     true,
     true,
     [](TEnabledForm& f) {
         auto* b = f.Add<TScrollBar>(150, 17);
         b->SetPosition(30);
         return b;
     },
     Adapted<TSkSBWnd>},
    {"up-down", true, false, [](TEnabledForm& f) { return f.Add<TUpDown>(17, 30); }, Adapted<TSkSpinWnd>},
    {"status bar",
     false,
     false,
     [](TEnabledForm& f) {
         auto* bar = f.Add<TStatusBar>(150, 22);
         bar->AddPanel(80);
         bar->SetPanelText(0, "Ready");
         return bar;
     },
     Adapted<TSkStatusBarWnd>},
    {"static text", false, false, [](TEnabledForm& f) { return f.Add<ad::test::TStaticText>(80, 20, "Slot"); },
     Adapted<TSkStaticTextWnd>},
    {"group box", false, false, [](TEnabledForm& f) { return f.Add<TGroupBox>(150, 80, "Hash"); }, Adapted<TSkGroupBoxWnd>},
    {"panel", false, false, [](TEnabledForm& f) { return f.Add<TPanel>(150, 60, "Panel"); }, Adapted<TSkPanelWnd>},
};

// The control's fresh image in each state differs (where the skin draws the
// states apart), and after each change, made while it shows or while its
// parent is hidden, it shows that image.
TEST(SkEnabledLooks, EveryAdaptedControlShowsItsStateAfterEachChange) {
    TAdapterSkinFixture skin;
    for (const bool whileHidden : {false, true}) {
        for (const TKind& kind : kKinds) {
            SCOPED_TRACE(std::string(kind.Name) + (whileHidden ? ", changed while hidden" : ", changed while shown"));
            TEnabledForm f(skin.Manager);
            TWinControl* c = kind.Make(f);
            const TSkinning skinning = kind.Skin(c, skin.Manager);
            ::RedrawWindow(f.Form.Handle(), nullptr, nullptr,
                           kRedrawWholeNow);
            ad::test::PumpPending();
            auto fresh = [&] {
                if (c->IsGraphicControl()) return ad::test::PrintControl(c);
                RECT r{};
                ::GetWindowRect(c->Handle(), &r);
                return PrintInto(c->Handle(), WM_PRINT, PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND,
                                 r.right - r.left, r.bottom - r.top);
            };
            const auto enabledImage = fresh();
            const auto first = ShownAgainstFreshPaint(c);
            EXPECT_EQ(first.Count, 0) << "the first paint, first at " << first.X << "," << first.Y;
            for (const bool enabled : {false, true}) {
                SCOPED_TRACE(enabled ? "enabled again" : "disabled");
                if (whileHidden) f.Holder->SetVisible(false);
                c->SetEnabled(enabled);
                if (whileHidden) f.Holder->SetVisible(true);
                ad::test::PumpPending();
                if (!enabled && kind.LooksDisabled) {
                    const auto disabledImage = fresh();
                    EXPECT_TRUE(disabledImage.Pixels != enabledImage.Pixels) << "the disabled look differs";
                    // Opposite corners of a flat face differ only through the gradient blended in.
                    const int w = disabledImage.Width, h = disabledImage.Height;
                    if (kind.FaceInCorners) {
                        EXPECT_NE(disabledImage.At(2, 2), disabledImage.At(w - 3, h - 3)) << "the panel shows through";
                    }
                }
                const auto d = ShownAgainstFreshPaint(c);
                EXPECT_EQ(d.Count, 0) << "first at " << d.X << "," << d.Y << ": shows " << std::hex << d.Shown
                                      << " for " << d.Fresh;
            }
        }
    }
}

}  // namespace
}  // namespace ad::skin::adapters
