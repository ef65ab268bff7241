// The speed-button handler: the glyph and caption layout table, the looks of
// a windowless button in its parent's window (normal, hot, pressed, held
// down), and the hook given back on skin removal, when the handler goes
// (whatever the button's geometry, and only while it is still the handler's)
// and when the button goes.
#include "skin/adapters/SkSpeedButtonHandler.h"

#include <gtest/gtest.h>

#include "framework/Forms.h"
#include "framework/StdCtrls.h"
#include "skin/adapters/SkButtonWnds.h"
#include "skin/engine/win/SkinMessaging.h"
#include "framework/testkit/PrintTestKit.h"
#include "skin/adapters/testkit/AdapterTestKit.h"
#include "testsupport/GuiTest.h"

namespace ad::skin::adapters {
namespace {

using namespace test;
using ad::test::PrintInto;

TEST(SkSpeedButtonHandler, GlyphAndCaptionFollowLayoutMarginAndSpacing) {
    // A 60 x 40 button, a 16 x 16 glyph, a 20 x 10 caption, spacing 4.
    struct Case {
        const char* name;
        int layout, margin;
        bool glyph, text, shift;
        TRect expectedGlyph, expectedCaption;  // only the parts present are compared
    };
    const Case cases[] = {
        {"left, centred, both", glLeft, -1, true, true, false, {10, 12, 26, 28}, {30, 15, 50, 25}},
        {"left, margin 4, both", glLeft, 4, true, true, false, {4, 12, 20, 28}, {24, 15, 44, 25}},
        {"right, centred, both", glRight, -1, true, true, false, {34, 12, 50, 28}, {10, 15, 30, 25}},
        {"right, margin 4, both", glRight, 4, true, true, false, {40, 12, 56, 28}, {16, 15, 36, 25}},
        {"top, centred, both", glTop, -1, true, true, false, {22, 5, 38, 21}, {20, 25, 40, 35}},
        {"top, margin 4, both", glTop, 4, true, true, false, {22, 4, 38, 20}, {20, 24, 40, 34}},
        {"bottom, centred, both", glBottom, -1, true, true, false, {22, 19, 38, 35}, {20, 5, 40, 15}},
        {"bottom, margin 4, both", glBottom, 4, true, true, false, {22, 20, 38, 36}, {20, 6, 40, 16}},
        {"left, centred, glyph", glLeft, -1, true, false, false, {22, 12, 38, 28}, {}},
        {"left, margin 4, glyph", glLeft, 4, true, false, false, {4, 12, 20, 28}, {}},
        {"right, centred, glyph", glRight, -1, true, false, false, {22, 12, 38, 28}, {}},
        {"right, margin 4, glyph", glRight, 4, true, false, false, {40, 12, 56, 28}, {}},
        {"top, centred, glyph", glTop, -1, true, false, false, {22, 12, 38, 28}, {}},
        {"top, margin 4, glyph", glTop, 4, true, false, false, {22, 4, 38, 20}, {}},
        {"bottom, centred, glyph", glBottom, -1, true, false, false, {22, 12, 38, 28}, {}},
        {"bottom, margin 4, glyph", glBottom, 4, true, false, false, {22, 20, 38, 36}, {}},
        {"left, centred, caption", glLeft, -1, false, true, false, {}, {20, 15, 40, 25}},
        {"left, margin 4, caption", glLeft, 4, false, true, false, {}, {4, 15, 24, 25}},
        {"right, centred, caption", glRight, -1, false, true, false, {}, {20, 15, 40, 25}},
        {"right, margin 4, caption", glRight, 4, false, true, false, {}, {36, 15, 56, 25}},
        {"top, centred, caption", glTop, -1, false, true, false, {}, {20, 15, 40, 25}},
        {"top, margin 4, caption", glTop, 4, false, true, false, {}, {20, 4, 40, 14}},
        {"bottom, centred, caption", glBottom, -1, false, true, false, {}, {20, 15, 40, 25}},
        {"bottom, margin 4, caption", glBottom, 4, false, true, false, {}, {20, 26, 40, 36}},
        {"left, pressed", glLeft, -1, true, true, true, {11, 13, 27, 29}, {31, 16, 51, 26}},
        {"top, pressed: the caption keeps its row", glTop, -1, true, true, true, {23, 6, 39, 22}, {21, 25, 41, 35}},
    };
    for (const Case& c : cases) {
        const TSkSpeedButtonPlacement p = SpeedButtonLayout({60, 40}, c.glyph ? TSize{16, 16} : TSize{},
                                                            c.text ? TSize{20, 10} : TSize{}, c.layout, c.margin, 4,
                                                            c.shift);
        if (c.glyph) {
            EXPECT_EQ(p.Glyph, c.expectedGlyph) << c.name;
        } else {
            EXPECT_EQ(p.Glyph.Width(), 0) << c.name;
        }
        if (c.text) {
            EXPECT_EQ(p.Caption, c.expectedCaption) << c.name;
        }
    }
}

// A form with one speed button, its skin data and a handler on it.
struct TSpeedButtonFixture {
    explicit TSpeedButtonFixture(TSkinManager& manager) : Manager(manager) {
        Form.SetBounds(40, 40, 240, 160);
        Button = new TSpeedButton(&Form);
        Button->SetParent(&Form);
        Button->SetBounds(20, 20, 60, 30);
        Button->GroupIndex = 1;
        Form.Show();
        Data = std::make_unique<TSkinCommonData>(Button, true);
        Data->ControlKind = ckGraphicItem;
        Data->Loading = false;
        Data->SetSkinManager(&manager);
        Handler = std::make_unique<TSkSpeedButtonHandler>(Button, "SPEEDBUTTON", &manager, Data.get());
    }
    // What the form paints afresh at the top middle of the button.
    COLORREF Centre() { return ad::test::PrintControl(Button).At(Button->Width() / 2, 3); }
    // What the form's window shows there once painted.
    COLORREF Shown() {
        ::UpdateWindow(Form.Handle());
        return ad::test::ShownControlPixels(Button).At(Button->Width() / 2, 3);
    }
    LRESULT IsSkinned() { return SendControlCommand(Button, SKC_ISSKINNED); }
    TSkinManager& Manager;
    TForm Form{nullptr};
    TSpeedButton* Button = nullptr;
    std::unique_ptr<TSkinCommonData> Data;
    std::unique_ptr<TSkSpeedButtonHandler> Handler;
};

TEST(SkSpeedButtonHandler, AHeldDownButtonIsDrawnPressed) {
    TAdapterSkinFixture skin;
    TSpeedButtonFixture f(skin.Manager);
    EXPECT_EQ(f.Data->SkinSection(), "SPEEDBUTTON");
    EXPECT_EQ(f.Centre(), kSpeedNormal);
    f.Button->SetDown(true);
    EXPECT_EQ(f.Button->State(), TButtonState::bsExclusive);
    EXPECT_EQ(f.Handler->PaintState(), 2);
    EXPECT_EQ(f.Centre(), kSpeedPressed);
    f.Button->SetDown(false);
    EXPECT_EQ(f.Centre(), kSpeedNormal);
    EXPECT_EQ(f.IsSkinned(), 1);
}

TEST(SkSpeedButtonHandler, AWindowlessButtonShowsEachStateInItsParentsWindow) {
    TAdapterSkinFixture skin;
    TSpeedButtonFixture f(skin.Manager);
    EXPECT_FALSE(f.Button->HandleAllocated());
    EXPECT_EQ(::GetWindow(f.Form.Handle(), GW_CHILD), nullptr);
    int clicks = 0;
    f.Button->OnClick = [&](TObject*) { clicks++; };
    const int x = f.Button->Width() / 2;
    EXPECT_EQ(f.Shown(), kSpeedNormal);
    ad::test::SendMouse(f.Button, WM_MOUSEMOVE, 0, x, 5);
    EXPECT_EQ(f.Shown(), kSpeedHot);
    ad::test::SendMouse(f.Button, WM_LBUTTONDOWN, MK_LBUTTON, x, 5);
    EXPECT_EQ(f.Shown(), kSpeedPressed);
    ad::test::SendMouse(f.Button, WM_MOUSEMOVE, MK_LBUTTON, f.Button->Width() + 4, 5);
    EXPECT_EQ(f.Shown(), kSpeedNormal);  // off the button the press shows up, and it is not hot
    ad::test::SendMouse(f.Button, WM_MOUSEMOVE, MK_LBUTTON, x, 5);
    EXPECT_EQ(f.Shown(), kSpeedPressed);
    ad::test::SendMouse(f.Button, WM_LBUTTONUP, 0, x, 5);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(f.Shown(), kSpeedPressed);  // held down in its group
    f.Button->AllowAllUp = true;
    ad::test::SendClick(f.Button, x, 5);
    EXPECT_FALSE(f.Button->Down());
    EXPECT_EQ(f.Shown(), kSpeedHot);  // up again, the mouse still over it
    // A quick second click comes as a double click: pressed and clicked again.
    ad::test::SendClick(f.Button, x, 5);
    EXPECT_TRUE(f.Button->Down());
    ad::test::SendMouse(f.Button, WM_LBUTTONDBLCLK, MK_LBUTTON, x, 5);
    EXPECT_EQ(f.Shown(), kSpeedPressed);
    ad::test::SendMouse(f.Button, WM_LBUTTONUP, 0, x, 5);
    EXPECT_EQ(clicks, 4);
    EXPECT_FALSE(f.Button->Down());
    EXPECT_EQ(f.Shown(), kSpeedHot);
    ::SendMessageW(f.Form.Handle(), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(f.Shown(), kSpeedNormal);
    EXPECT_EQ(f.Centre(), kSpeedNormal);
}

// A mouse message as the system delivers one at a point of the button: to the
// window its hit test finds there, in that window's coordinates.
HWND DeliverMouse(TWinControl* button, UINT msg, WPARAM keys, int x, int y) {
    POINT pt{button->Left() + x, button->Top() + y};
    ::ClientToScreen(button->Parent()->Handle(), &pt);
    HWND wnd = ::WindowFromPoint(pt);
    ::ScreenToClient(wnd, &pt);
    ::SendMessageW(wnd, msg, keys, MAKELPARAM(pt.x, pt.y));
    return wnd;
}

// In a skinned group box (whose system window lets hit tests through to its
// parent) a speed button still lights up, presses and clicks under the mouse.
TEST(SkSpeedButtonHandler, AButtonInASkinnedGroupBoxTakesTheMouse) {
    TAdapterSkinFixture skin;
    TSpeedButtonFixture f(skin.Manager);
    auto* group = PlaceControl<TGroupBox>(f.Form, &f.Form, 8, 8, 200, 100);
    group->SetText("Group");
    f.Button->SetParent(group);
    f.Button->SetBounds(12, 24, 60, 30);
    f.Button->AllowAllUp = true;
    auto adapter = AttachAdapter<TSkGroupBoxWnd>(group->Handle(), skin.Manager, group);
    ASSERT_TRUE(IsSkinnedWindow(group->Handle()));
    int clicks = 0;
    f.Button->OnClick = [&](TObject*) { clicks++; };
    const int x = f.Button->Width() / 2;
    EXPECT_EQ(f.Shown(), kSpeedNormal);
    EXPECT_EQ(DeliverMouse(f.Button, WM_MOUSEMOVE, 0, x, 5), group->Handle());
    EXPECT_EQ(f.Shown(), kSpeedHot);
    DeliverMouse(f.Button, WM_LBUTTONDOWN, MK_LBUTTON, x, 5);
    EXPECT_EQ(f.Shown(), kSpeedPressed);
    DeliverMouse(f.Button, WM_LBUTTONUP, 0, x, 5);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(f.Button->Down());
    ::SendMessageW(group->Handle(), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(f.Shown(), kSpeedPressed);  // held down in its group
    // Beside the button the group box still lets the mouse through.
    EXPECT_EQ(DeliverMouse(f.Button, WM_MOUSEMOVE, 0, f.Button->Width() + 20, 5), f.Form.Handle());
}

// With the discoloured-glyphs effect a glyph at rest is toned towards the
// section's colour; hot, pressed, or without the effect it keeps its own.
TEST(SkSpeedButtonHandler, AGlyphAtRestIsDiscolouredOnlyWhileTheEffectIsOn) {
    constexpr uint32_t kKey = 0xFFFF00FF, kGlyphRed = 0xFFE01010;
    struct Case {
        const char* name;
        bool effect;
        int state;  // 0 at rest, 1 hot, 2 held down
        bool toned;
    };
    const Case cases[] = {{"effect on, at rest", true, 0, true},
                          {"effect on, hot", true, 1, false},
                          {"effect on, held down", true, 2, false},
                          {"effect off, at rest", false, 0, false}};
    for (const Case& c : cases) {
        TAdapterSkinFixture skin;
        skin.Manager.Effects.SetDiscoloredGlyphs(c.effect);
        TSpeedButtonFixture f(skin.Manager);
        f.Button->Glyph.SetSize(16, 16);
        const TImageView32 glyph = f.Button->Glyph.View();
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                *reinterpret_cast<uint32_t*>(glyph.Pixel(x, y)) =
                    (x == 0 || y == 0 || x == 15 || y == 15) ? kKey : kGlyphRed;
        f.Button->SetBounds(20, 20, 60, 40);
        if (c.state == 1) ad::test::SendMouse(f.Button, WM_MOUSEMOVE, 0, 30, 5);
        if (c.state == 2) f.Button->SetDown(true);
        ASSERT_EQ(f.Handler->PaintState(), c.state) << c.name;
        const TRect at = f.Handler->Placement().Glyph;
        ASSERT_GT(at.Width(), 0) << c.name;
        const COLORREF centre = ad::test::PrintControl(f.Button).At((at.Left + at.Right) / 2, (at.Top + at.Bottom) / 2);
        // The glyph's own red (within a step of rounding) or a tone of the section's colour.
        const bool red = GetRValue(centre) > 0xC0 && GetGValue(centre) < 0x40 && GetBValue(centre) < 0x40;
        EXPECT_EQ(!red, c.toned) << c.name << ": " << std::hex << centre;
    }
}

TEST(SkSpeedButtonHandler, TheHookIsGivenBackOnSkinRemovalAndWhenTheHandlerGoesWhateverTheGeometry) {
    TAdapterSkinFixture skin;
    {
        TSpeedButtonFixture f(skin.Manager);
        f.Button->Perform(SKM_SKINCMD, SkinCommandWParam(SKC_SKINREMOVED), reinterpret_cast<LPARAM>(&skin.Manager));
        EXPECT_TRUE(f.Handler->Detached());
        EXPECT_NE(f.Centre(), kSpeedNormal);
        EXPECT_NE(f.Shown(), kSpeedNormal);
        EXPECT_NE(f.IsSkinned(), 1);
    }
    {
        // Left equal to Width, Top to Height and Tag to Left: still given back.
        TSpeedButtonFixture f(skin.Manager);
        f.Button->SetBounds(30, 24, 30, 24);
        f.Button->Tag = 30;
        ASSERT_EQ(f.Centre(), kSpeedNormal);
        f.Handler.reset();
        EXPECT_NE(f.Centre(), kSpeedNormal);
        EXPECT_NE(f.Shown(), kSpeedNormal);
        EXPECT_NE(f.IsSkinned(), 1);
        f.Button->SetDown(true);  // the button works on without the handler
        EXPECT_TRUE(f.Button->Down());
    }
    {
        // WM_DESTROY performed on the button lets the skin go too.
        TSpeedButtonFixture f(skin.Manager);
        f.Button->Perform(WM_DESTROY);
        EXPECT_TRUE(f.Handler->Detached());
        EXPECT_NE(f.Centre(), kSpeedNormal);
    }
    {
        // A layer that came later keeps its own procedure, which goes on to the button's.
        TSpeedButtonFixture f(skin.Manager);
        int seen = 0;
        const TWndMethod below = f.Button->WindowProc();
        f.Button->SetWindowProc([&seen, below](TMessage& m) {
            ++seen;
            below(m);
        });
        f.Handler.reset();
        EXPECT_NE(f.Centre(), kSpeedNormal);
        EXPECT_GT(seen, 0);
        f.Button->SetWindowProc(nullptr);
    }
    EXPECT_EQ(TSkSpeedButtonHandler::LiveCount(), 0);
}

TEST(SkSpeedButtonHandler, AButtonThatGoesTakesTheHookWithIt) {
    TAdapterSkinFixture skin;
    TSpeedButtonFixture f(skin.Manager);
    delete f.Button;
    EXPECT_TRUE(f.Handler->Detached());
    EXPECT_EQ(f.Handler->Button(), nullptr);
    f.Handler.reset();  // nothing left to touch
    EXPECT_EQ(TSkSpeedButtonHandler::LiveCount(), 0);
}

}  // namespace
}  // namespace ad::skin::adapters
