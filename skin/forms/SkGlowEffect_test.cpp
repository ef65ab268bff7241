// Glows (made through the engine's links, as the controls make them): size and place from the mask's borders and the margin, the window's
// styles, the refusals, removal, the fade-out and the glow form's immunity
// to the creation hook.
#include "skin/forms/SkGlowEffect.h"

#include <gtest/gtest.h>

#include <fstream>

#include "framework/Handles.h"
#include "framework/RedrawFlags.h"
#include "framework/StdCtrls.h"
#include "skin/engine/image/SkinFadeMath.h"
#include "skin/engine/testkit/AszTestWriter.h"
#include "skin/engine/testkit/BmpTestWriter.h"
#include "skin/engine/win/SkThreadedTimer.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/SkGlowForm.h"
#include "skin/forms/testkit/SkinFormsTestKit.h"
#include "testsupport/GuiTest.h"
#include "testsupport/TempFolder.h"

namespace ad::skin::forms {
namespace {

using glow::CreateGlowFromFrames;
using glow::GlowAt;
using glow::LiveGlowCount;

// A skin whose BUTTON section has a glow mask with borders of 10.
std::vector<uint8_t> GlowSkin() {
    const std::string ini =
        "[GLOBALINFO]\r\nVERSION=10\r\nMASTERBITMAP=M.BMP\r\n"
        "[BUTTON]\r\nSTATES=2\r\nGLOW0=!GL.BMP!1!0!0!10!10!10!10\r\n";
    return asztest::Pack({{"OPTIONS.DAT", asztest::Text(ini)},
                          {"M.BMP", bmptest::SolidBmp(4, 4, 0x336699)},
                          {"GL.BMP", bmptest::SolidBmp(24, 24, 0x40A0F0)}});
}

struct TGlowFixture {
    // Installs the form links, writes the skin into a temporary folder and loads it, then shows a
    // form with a button whose owner data uses that manager.
    TGlowFixture() {
        TSkinEngineLinks links;
        AddFormSkinningLinks(links);
        InstallSkinEngineLinks(links);
        const std::vector<uint8_t> skin = GlowSkin();
        std::ofstream(dir.Path() + "Glow.asz", std::ios::binary)
            .write(reinterpret_cast<const char*>(skin.data()), std::streamsize(skin.size()));
        manager = std::make_unique<TSkinManager>(nullptr);
        // The folder path ends in a separator, since the file name is appended to it directly; the
        // manager gets it without that last character.
        manager->SetSkinDirectory(dir.Path().substr(0, dir.Path().size() - 1));
        manager->SetSkinName("Glow");
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(200, 150, 300, 200);
        button = new TButton(form.get());
        button->SetParent(form.get());
        button->SetBounds(40, 50, 100, 30);
        form->Show();
        ad::test::PumpPending();
        data = std::make_unique<TSkinCommonData>(button, false);
        data->SetSkinManager(manager.get());
    }
    ~TGlowFixture() {
        // The glows go first, while their owner data still exists; the links are uninstalled last.
        ClearAllGlows(true);
        data.reset();
        form->Hide();
        form.reset();
        manager.reset();
        InstallSkinEngineLinks({});
    }
    TRect ButtonScreenRect() const {
        RECT r{};
        ::GetWindowRect(button->Handle(), &r);
        return {r.left, r.top, r.right, r.bottom};
    }
    ad::test::TempDir dir;
    std::unique_ptr<TSkinManager> manager;
    std::unique_ptr<TForm> form;
    TButton* button = nullptr;
    std::unique_ptr<TSkinCommonData> data;
};

TEST(SkGlowEffect, SizedByTheMaskBordersLessTheMarginAndMouseTransparent) {
    TGlowFixture f;
    const TRect r = f.ButtonScreenRect();
    f.data->GlowIndex = CreateGlow(r, "BUTTON", "GLOW", f.data.get(), f.form->Handle(), 255, 3);
    ASSERT_GE(f.data->GlowIndex, 0);
    TSkGlowEffect* glow = GlowAt(f.data->GlowIndex);
    ASSERT_TRUE(glow && glow->GlowForm && glow->GlowForm->HandleAllocated());
    HWND wnd = glow->GlowForm->Handle();
    RECT g{};
    ::GetWindowRect(wnd, &g);
    // The 100 x 30 button with borders of 10 and a margin of 3 gives 100 + 20 - 6 = 114 by 30 + 20
    // - 6 = 44, offset by 3 - 10 = -7.
    EXPECT_EQ(g.right - g.left, 114);
    EXPECT_EQ(g.bottom - g.top, 44);
    EXPECT_EQ(g.left - r.Left, -7);
    EXPECT_EQ(g.top - r.Top, -7);
    EXPECT_EQ(::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & 0x80020, 0x80020);
    EXPECT_TRUE(::IsWindowVisible(wnd));
    // A hit test anywhere on the glow reports HTTRANSPARENT, so clicks reach the windows below.
    EXPECT_EQ(::SendMessageW(wnd, WM_NCHITTEST, 0, MAKELPARAM(g.left + 5, g.top + 5)), LRESULT(HTTRANSPARENT));
    EXPECT_EQ(::GetWindowLongPtrW(wnd, GWL_STYLE) & WS_CHILD, 0);
    EXPECT_EQ(LiveGlowCount(), 1);
}

TEST(SkGlowEffect, RefusedWithoutMaskOwnerDataOrWithACapturedMouse) {
    TGlowFixture f;
    const TRect r = f.ButtonScreenRect();
    EXPECT_EQ(CreateGlow(r, "BUTTON", "NOGLOW", f.data.get(), f.form->Handle(), 255, 3), -1);
    EXPECT_EQ(CreateGlow(r, "BUTTON", "GLOW", nullptr, f.form->Handle(), 255, 3), -1);
    EXPECT_EQ(CreateGlowFromFrames(r, {}, f.data.get(), f.form->Handle(), 255, 3), -1);
    EXPECT_EQ(CreateGlowFromFrames(r, {-1}, f.data.get(), f.form->Handle(), 255, 3), -1);
    ::SetCapture(f.form->Handle());
    // A captured mouse refuses an otherwise valid glow.
    EXPECT_EQ(CreateGlow(r, "BUTTON", "GLOW", f.data.get(), f.form->Handle(), 255, 3), -1);
    ::ReleaseCapture();
    EXPECT_EQ(LiveGlowCount(), 0);
}

TEST(SkGlowEffect, HideRemovesTheGlowAndStaleIndexesDoNothing) {
    TGlowFixture f;
    const TRect r = f.ButtonScreenRect();
    // An index of -1 and one past the list's end are both left unchanged.
    int none = -1, beyond = 50;
    HideGlow(none, false);
    HideGlow(beyond, false);
    EXPECT_EQ(none, -1);
    EXPECT_EQ(beyond, 50);
    int first = CreateGlow(r, "BUTTON", "GLOW", f.data.get(), f.form->Handle(), 255, 3);
    int second = CreateGlow(r, "BUTTON", "GLOW", f.data.get(), f.form->Handle(), 200, 0);
    // New glows are appended, so the second takes the next slot.
    ASSERT_EQ(second, first + 1);
    HWND firstWnd = GlowAt(first)->GlowForm->Handle();
    const int kept = first;
    HideGlow(first, false);
    EXPECT_EQ(first, -1);
    EXPECT_FALSE(::IsWindow(firstWnd));
    // The other glow keeps its index; the freed slot stays empty.
    EXPECT_NE(GlowAt(second), nullptr);
    EXPECT_EQ(GlowAt(kept), nullptr);
    int again = kept;
    HideGlow(again, false);
    // HideGlow returns before touching index when the slot is already empty.
    EXPECT_EQ(again, kept);  // an empty slot: nothing happens
    SetGlowAlpha(kept, 100);  // nor here
    f.data->GlowIndex = second;
    // GlowIndex holds the second glow's slot, so clearing the list resets it to -1.
    ClearAllGlows(false);
    EXPECT_EQ(f.data->GlowIndex, -1);
    EXPECT_EQ(LiveGlowCount(), 0);
}

TEST(SkGlowEffect, FadeOutStepsOnTheOwnersTimerThenRemovesTheGlow) {
    TGlowFixture f;
    f.manager->Effects.SetAllowAnimation(true);
    f.data->GlowIndex = CreateGlow(f.ButtonScreenRect(), "BUTTON", "GLOW", f.data.get(), f.form->Handle(), 255, 3);
    ASSERT_GE(f.data->GlowIndex, 0);
    // Fading needs the very variable f.data->GlowIndex, since HideGlow compares its address with
    // the owner data's.
    HideGlow(f.data->GlowIndex, true);
    ASSERT_GE(f.data->GlowIndex, 0);  // still fading
    ASSERT_TRUE(f.data->FadeTimer);
    // Ticks until the last fade step removes the glow, bounded at 100 so a stalled fade fails
    // rather than hangs.
    for (int i = 0; i < 100 && f.data->GlowIndex >= 0; ++i) f.data->FadeTimer->Tick();
    EXPECT_EQ(f.data->GlowIndex, -1);
    EXPECT_EQ(LiveGlowCount(), 0);
}

TEST(SkGlowEffect, TheCreationHookNeverSkinsAGlowForm) {
    test::TFormSkinFixture skin;
    TSkGlowForm glow(nullptr);
    glow.SetBounds(10, 10, 50, 40);
    glow.ShowNoActivate();
    ::SetActiveWindow(glow.Handle());
    ad::test::PumpPending();
    // No provider is attached to the glow form even after it is shown and activated.
    EXPECT_EQ(TSkinProvider::OfWindow(glow.Handle()), nullptr);
    EXPECT_EQ(::SendMessageW(glow.Handle(), WM_NCHITTEST, 0, MAKELPARAM(20, 20)), LRESULT(HTTRANSPARENT));
}

// ---- Caption glows ----

// A form of the fixture skin whose close button glows, with its close button hot.
struct TCaptionGlowForm {
    TCaptionGlowForm() {
        // Clearing first empties the list, so the close button's glow takes slot 0.
        ClearAllGlows(false);  // the button's glow takes the list's first slot
        skin.Manager->SetSkinName("Glows");
        form = test::ShownForm();
        provider = test::ProviderOf(*form);
        if (!provider) return;
        ::RedrawWindow(form->Handle(), nullptr, nullptr, kRedrawFrameNow);
        // The frame is painted before the close button is made hot, so its rect is known when its
        // glow is made.
        provider->Captions().SetHotElement(HTCLOSE, true);
    }
    int CloseGlow() const { return provider->Captions().Element(ceClose).GlowIndex; }
    test::TFormSkinFixture skin;
    std::unique_ptr<TForm> form;
    TSkinProvider* provider = nullptr;
};

TEST(SkGlowEffect, AHotCaptionButtonsGlowGoesWithItsForm) {
    TCaptionGlowForm f;
    ASSERT_NE(f.provider, nullptr);
    ASSERT_GE(f.CloseGlow(), 0);
    TSkGlowEffect* glow = GlowAt(f.CloseGlow());
    ASSERT_TRUE(glow && glow->GlowForm);
    const HWND glowWnd = glow->GlowForm->Handle();
    EXPECT_TRUE(::IsWindowVisible(glowWnd));
    // Placed around the button by the frame's borders less the margin.
    RECT g{}, w{};
    ::GetWindowRect(glowWnd, &g);
    ::GetWindowRect(f.form->Handle(), &w);
    const TRect close = f.provider->Captions().Element(ceClose).Rect;
    // The glow's corner is the close rect in window coordinates, moved out by the caption glow
    // border and back in by its margin.
    EXPECT_EQ(g.left, w.left + close.Left - test::kCaptionGlowBorder + test::kCaptionGlowMargin);
    EXPECT_EQ(g.top, w.top + close.Top - test::kCaptionGlowBorder + test::kCaptionGlowMargin);

    // Destroying the form frees its caption glow with it.
    f.form.reset();  // the form goes while its button glows
    ad::test::PumpPending();
    EXPECT_EQ(LiveGlowCount(), 0);
    EXPECT_FALSE(::IsWindow(glowWnd));
    ClearAllGlows(false);  // what any form's move does: nothing of the freed form is touched
}

// With a border window the button lies in the border window's image: the
// glow is placed from that window's corner, not the form's.
TEST(SkGlowEffect, WithABorderWindowAHotButtonsGlowIsPlacedFromItsCorner) {
    TCaptionGlowForm f;
    ASSERT_NE(f.provider, nullptr);
    // The hook makes the border window appear; it is reset at the end so other tests see the
    // default.
    TSkBorderForm::AlphaShowsSeam = +[] { return true; };
    f.skin.Manager->SetExtendedBorders(true);
    ad::test::PumpPending();
    ASSERT_TRUE(f.provider->BorderForm() && f.provider->BorderForm()->Handle());
    // Clearing the hot element and repainting lays the caption out on the border window before the
    // close button is made hot again.
    f.provider->Captions().SetHotElement(0, true);
    ::RedrawWindow(f.form->Handle(), nullptr, nullptr, kRedrawFrameNow);
    f.provider->Captions().SetHotElement(HTCLOSE, true);
    ASSERT_GE(f.CloseGlow(), 0);
    TSkGlowEffect* glow = GlowAt(f.CloseGlow());
    ASSERT_TRUE(glow && glow->GlowForm);
    RECT g{}, b{}, w{};
    ::GetWindowRect(glow->GlowForm->Handle(), &g);
    ::GetWindowRect(f.provider->BorderForm()->Handle(), &b);
    ::GetWindowRect(f.form->Handle(), &w);
    // Without this gap the border's corner and the form's would give the same result and the test
    // would prove nothing.
    ASSERT_NE(b.left, w.left) << "the image and the form start apart";
    const TRect close = f.provider->Captions().Element(ceClose).Rect;
    EXPECT_EQ(g.left, b.left + close.Left - test::kCaptionGlowBorder + test::kCaptionGlowMargin);
    EXPECT_EQ(g.top, b.top + close.Top - test::kCaptionGlowBorder + test::kCaptionGlowMargin);
    ClearAllGlows(false);
    TSkBorderForm::AlphaShowsSeam = nullptr;
}

TEST(SkGlowEffect, ClearingTheGlowsForgetsTheCaptionButtonsIndex) {
    TCaptionGlowForm f;
    ASSERT_NE(f.provider, nullptr);
    ASSERT_GE(f.CloseGlow(), 0);
    ClearAllGlows(false);
    // The caption element's IndexHolder is reset by the clear.
    EXPECT_EQ(f.CloseGlow(), -1);
    EXPECT_EQ(LiveGlowCount(), 0);

    // Another control's glow takes the emptied list's first slot; the button's
    // later hide must leave it alone.
    TSkinCommonData other(f.form.get(), false);
    other.SetSkinManager(f.skin.Manager.get());
    RECT r{};
    ::GetWindowRect(f.form->Handle(), &r);
    other.GlowIndex = CreateGlowFromFrames({r.left + 10, r.top + 40, r.left + 60, r.top + 70},
                                           f.provider->Skin()->CommonMasks.TitleGlows[tbClose].Masks, &other,
                                           f.form->Handle(), 255, 0);
    ASSERT_EQ(other.GlowIndex, 0);
    // Clearing the hot button hides its glow, but its index is already -1, so the other control's
    // glow in slot 0 survives.
    f.provider->Captions().SetHotElement(0, true);
    EXPECT_NE(GlowAt(other.GlowIndex), nullptr);
    EXPECT_EQ(LiveGlowCount(), 1);
    ClearAllGlows(false);
    EXPECT_EQ(other.GlowIndex, -1);
}

}  // namespace
}  // namespace ad::skin::forms
