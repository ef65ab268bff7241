// The form show and hide animations: drawn frame by frame on timer ticks (the
// caller has control back after the first), on the border window with
// extended borders, on a glow form without; the form is itself again after
// the last frame, a form the skin does not cover fades away too, and nothing
// is left behind.
#include "skin/forms/SkinFormAnimation.h"

#include <gtest/gtest.h>

#include "framework/Handles.h"
#include "framework/WindowSubclass.h"
#include "skin/engine/skinfile/SkinAnimation.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/SkGlowForm.h"
#include "skin/forms/testkit/SkinFormsTestKit.h"
#include "testsupport/GuiTest.h"

namespace ad::skin::forms {
namespace {

struct TAnimatedForms {
    explicit TAnimatedForms(bool borders) {
        TSkBorderForm::AlphaShowsSeam = +[] { return true; };
        skin.Manager->SetExtendedBorders(borders);
        skin.Manager->Effects.SetAllowAnimation(true);
        skin.Manager->AnimEffects.FormShow = {true, 60, atAero};
        skin.Manager->AnimEffects.FormHide = {true, 60, atFading};
        form.SetBounds(150, 120, 300, 200);
        form.SetCaption("Animated");
    }
    ~TAnimatedForms() {
        skin.Manager->Effects.SetAllowAnimation(false);
        form.Hide();
        ad::test::PumpPending();
        TSkBorderForm::AlphaShowsSeam = nullptr;
    }
    TSkinProvider* Provider() { return test::ProviderOf(form); }
    // Shown, its show animation run to its end; its provider (null when the animation did not end).
    TSkinProvider* ShowSettled() {
        form.Show();
        if (!ad::test::PumpUntil([&] { return Finished(); })) return nullptr;
        ad::test::PumpPending();
        return Provider();
    }
    bool Finished() {
        TSkinProvider* p = Provider();
        return !p || !p->Animations().Run() || !p->Animations().Run()->Animation ||
               !p->Animations().Run()->Animation->Running();
    }
    // A running hide is run to its end: the run freed, the border window with
    // it (its object kept), the hide image forgotten.
    void ExpectHideEndedFreeingTheBorder() {
        ASSERT_TRUE(ad::test::PumpUntil([&] { return Finished(); }));
        ad::test::PumpPending();
        TSkinProvider* p = Provider();
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->Animations().Run());
        ASSERT_NE(p->BorderForm(), nullptr);
        EXPECT_EQ(p->BorderForm()->Handle(), nullptr);
        EXPECT_FALSE(p->FormState() & kFsHideImage);
    }
    test::TFormSkinFixture skin;
    TForm form{nullptr};
};

TEST(SkinFormAnimation, ShowRunsOnTheBorderWindowAndLeavesTheFormItselfAgain) {
    TAnimatedForms f(true);
    std::vector<int> after;
    f.form.Show();
    TSkinProvider* p = f.Provider();
    ASSERT_NE(p, nullptr);
    p->OnAfterAnimation = [&](int kind) { after.push_back(kind); };
    ASSERT_TRUE(p->Animations().Run());
    TSkFormAnimationRun& run = *p->Animations().Run();
    EXPECT_TRUE(run.OnBorder);
    const std::vector<TAnimationFrame> planned = ShowAnimationFrames(60, 255, amZoom, {1, 1}, false);
    EXPECT_EQ(run.Planned, planned.size());
    EXPECT_EQ(run.Animation->FramesShown(), 1u);  // the caller has control back after one frame
    EXPECT_TRUE(::GetWindowLongPtrW(f.form.Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);  // hidden meanwhile
    ASSERT_TRUE(ad::test::PumpUntil([&] { return f.Finished(); }));
    ad::test::PumpPending();
    EXPECT_FALSE(p->Animations().Run());  // freed after its last frame
    EXPECT_EQ(after, std::vector<int>{0});
    EXPECT_FALSE(::GetWindowLongPtrW(f.form.Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);
    ASSERT_NE(p->BorderForm(), nullptr);
    HWND border = p->BorderForm()->Handle();
    ASSERT_NE(border, nullptr);
    EXPECT_TRUE(::IsWindowVisible(border));
    OwnedRegion region(::CreateRectRgn(0, 0, 0, 0));
    EXPECT_NE(::GetWindowRgn(border, region.Get()), ERROR);  // the client is cut out again
}

TEST(SkinFormAnimation, HideFadesTheLastImageAndFreesTheBorderWindow) {
    TAnimatedForms f(true);
    TSkinProvider* p = f.ShowSettled();
    ASSERT_NE(p, nullptr);
    f.form.Hide();
    ASSERT_TRUE(p->Animations().Run());
    EXPECT_TRUE(p->Animations().Run()->Hiding);
    EXPECT_EQ(p->Animations().Run()->Planned, HideAnimationFrames(60, 255, amFade, {1, 1}).size());
    EXPECT_FALSE(::IsWindowVisible(f.form.Handle()));
    f.ExpectHideEndedFreeingTheBorder();
}

// Windows hides a window's owned windows as it goes to the taskbar
// (WM_SHOWWINDOW with SW_PARENTCLOSING), before the window itself; Wine sends
// nothing then, so the message is sent here as Windows sends it. The main
// form's border window keeps the form's look and fades it away; any other
// form's border hides as any window does.
TEST(SkinFormAnimation, TheMainFormsBorderHiddenWithItFadesTheFormAway) {
    for (const bool main : {true, false}) {
        SCOPED_TRACE(main ? "main form" : "other form");
        TAnimatedForms f(true);
        TSkinProvider* p = f.ShowSettled();
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(p->BorderForm() && p->BorderForm()->Handle());
        HWND border = p->BorderForm()->Handle();
        TForm* const savedMain = Application->MainForm;
        if (main) Application->MainForm = &f.form;
        ::SendMessageW(border, WM_SHOWWINDOW, FALSE, SW_PARENTCLOSING);
        Application->MainForm = savedMain;
        if (!main) {
            EXPECT_FALSE(p->Animations().Run());
            EXPECT_FALSE(p->FormState() & kFsHideImage);
            continue;
        }
        ASSERT_TRUE(p->Animations().Run());
        EXPECT_TRUE(p->Animations().Run()->Hiding);
        EXPECT_TRUE(p->Animations().Run()->OnBorder);
        EXPECT_TRUE(p->FormState() & kFsHideImage);
        EXPECT_TRUE(::IsWindowVisible(border));  // kept for the fade
        f.ExpectHideEndedFreeingTheBorder();
    }
}

TEST(SkinFormAnimation, WithoutBordersAGlowFormCarriesTheFrames) {
    TAnimatedForms f(false);
    f.skin.Manager->AnimEffects.FormShow.Time = 5;  // under 10 ms: one frame, no steps
    f.form.Show();
    TSkinProvider* p = f.Provider();
    ASSERT_NE(p, nullptr);
    ad::test::PumpPending();
    EXPECT_FALSE(p->Animations().Run());  // done at once and freed
    EXPECT_FALSE(::GetWindowLongPtrW(f.form.Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);
    f.skin.Manager->AnimEffects.FormShow.Time = 60;
    f.form.Hide();
    ad::test::PumpUntil([&] { return f.Finished(); });
    ad::test::PumpPending();
    f.form.Show();
    ASSERT_TRUE(p->Animations().Run());
    EXPECT_FALSE(p->Animations().Run()->OnBorder);
    ASSERT_TRUE(p->Animations().Run()->Window);
    EXPECT_TRUE(::IsWindowVisible(p->Animations().Run()->Window->Handle()));
    ASSERT_TRUE(ad::test::PumpUntil([&] { return f.Finished(); }));
}

// A form whose section the skin lacks is not skinned: hidden while it shows,
// it still fades away, as it looked, in a glow form over where it was.
TEST(SkinFormAnimation, AFormTheSkinDoesNotCoverFadesAwayAsItLooked) {
    TAnimatedForms f(false);
    TSkinProvider* p = f.ShowSettled();
    ASSERT_NE(p, nullptr);
    p->SkinData->SetSkinSection("NOSUCHFORM");
    ASSERT_FALSE(p->SkinData->IsSkinActive());
    f.form.SetColor(0x2050C0);
    ::RedrawWindow(f.form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    RECT shown{};
    ::GetWindowRect(f.form.Handle(), &shown);
    f.form.Hide();
    ASSERT_TRUE(p->Animations().Run());
    EXPECT_TRUE(p->Animations().Run()->Hiding);
    EXPECT_EQ(p->Animations().Run()->Planned, HideAnimationFrames(60, 255, amFade, {1, 1}).size());
    ASSERT_TRUE(p->Animations().Run()->Window);
    HWND window = p->Animations().Run()->Window->Handle();
    EXPECT_TRUE(::IsWindowVisible(window));
    EXPECT_TRUE(::GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_LAYERED);
    RECT over{};
    ::GetWindowRect(window, &over);
    EXPECT_TRUE(::EqualRect(&over, &shown));
    ASSERT_TRUE(ad::test::PumpUntil([&] { return f.Finished(); }));
    ad::test::PumpPending();
    EXPECT_FALSE(p->Animations().Run());
    EXPECT_FALSE(p->FormState() & kFsHideImage);
    EXPECT_FALSE(::GetWindowLongPtrW(f.form.Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);

    // Without the hide animation it is simply gone.
    f.skin.Manager->AnimEffects.FormHide.Active = false;
    f.skin.Manager->AnimEffects.FormShow.Active = false;
    f.form.Show();
    ad::test::PumpPending();
    f.form.Hide();
    EXPECT_FALSE(p->Animations().Run());
    EXPECT_FALSE(p->FormState() & kFsHideImage);
}

// A hide the form itself cancels (its window procedure takes SWP_HIDEWINDOW
// out of the change) leaves nothing of the hide behind: the look taken for
// it is forgotten, the next hide fades, and a restore is a plain restore.
// Skinned, and without the skin (a section the skin lacks).
TEST(SkinFormAnimation, AHideTheFormCancelsLeavesTheNextHideToFade) {
    for (const bool skinned : {true, false}) {
        SCOPED_TRACE(skinned ? "skinned" : "without the skin");
        TAnimatedForms f(false);
        bool cancel = false;
        int cancelled = 0;
        // Below the provider (made at the first activation): the form's own procedure.
        TWindowSubclass form(f.form.Handle(), [&](TMessage& m) {
            if (m.Msg == WM_WINDOWPOSCHANGING && cancel)
                if (auto* pos = reinterpret_cast<WINDOWPOS*>(m.LParam); pos && (pos->flags & SWP_HIDEWINDOW)) {
                    pos->flags &= ~UINT(SWP_HIDEWINDOW);
                    ++cancelled;
                }
            return false;
        });
        TSkinProvider* p = f.ShowSettled();
        ASSERT_NE(p, nullptr);
        if (!skinned) {
            p->SkinData->SetSkinSection("NOSUCHFORM");
            ASSERT_FALSE(p->SkinData->IsSkinActive());
        }
        HWND wnd = f.form.Handle();
        cancel = true;
        ::ShowWindow(wnd, SW_HIDE);
        ad::test::PumpPending();
        ASSERT_EQ(cancelled, 1);
        ASSERT_TRUE(::IsWindowVisible(wnd)) << "the form kept itself shown";
        EXPECT_FALSE(p->Animations().Run());
        EXPECT_FALSE(p->FormState() & kFsHideImage) << "nothing kept for a hide that did not come";
        cancel = false;
        f.form.Hide();
        ASSERT_TRUE(p->Animations().Run()) << "the next hide fades";
        EXPECT_TRUE(p->Animations().Run()->Hiding);
        ASSERT_TRUE(ad::test::PumpUntil([&] { return f.Finished(); }));
        ad::test::PumpPending();
        EXPECT_FALSE(p->FormState() & kFsHideImage);
    }
}

TEST(SkinFormAnimation, ShowAndHideCyclesLeaveNothingBehind) {
    TAnimatedForms f(true);
    f.form.Show();
    ad::test::PumpUntil([&] { return f.Finished(); });
    f.form.Hide();
    ad::test::PumpUntil([&] { return f.Finished(); });
    ad::test::PumpPending();
    const long gdi = LiveGdiObjects();
    const int borders = TSkBorderForm::LiveWindows();
    for (int i = 0; i < 50; ++i) {
        f.form.Show();  // a hide running is ended by the next show, and the other way round
        f.form.Hide();
    }
    ad::test::PumpUntil([&] { return f.Finished(); });
    ad::test::PumpPending();
    EXPECT_EQ(LiveGdiObjects(), gdi);
    EXPECT_EQ(TSkBorderForm::LiveWindows(), borders);
}

}  // namespace
}  // namespace ad::skin::forms
