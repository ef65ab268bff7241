// Form states, snapping, glued forms, the disabled cover, the minimise and
// restore animation stepped by hand, the taskbar target and the toolbar
// button records of the taskbar search.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "framework/RedrawFlags.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/engine/win/SkinWindowAnimation.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/SkGlowForm.h"
#include "skin/forms/SkMinTimer.h"
#include "skin/forms/SkTaskbarButton.h"
#include "skin/forms/SkinGluedForms.h"
#include "skin/forms/SkinSnap.h"
#include "skin/forms/SkinTitleBar.h"
#include "skin/forms/testkit/SkinFormsTestKit.h"

namespace ad::skin::forms {
namespace {

using namespace test;

// ---- Form state ----

TEST(SkinFormStates, AlignmentIsHeldWhileAMinimiseOrRestoreRuns) {
    TSkinnedForm f;
    ASSERT_NE(f.provider, nullptr);
    EXPECT_FALSE(f.form->AlignDisabled());
    f.provider->SetFormState(kFsMinimizing);
    EXPECT_TRUE(f.form->AlignDisabled());
    f.provider->SetFormState(kFsMinimizing | kFsRestoring | kFsGluedMove);
    EXPECT_TRUE(f.form->AlignDisabled());
    f.provider->SetFormState(kFsRestoring);
    EXPECT_TRUE(f.form->AlignDisabled());
    f.provider->SetFormState(kFsGluedMove);
    EXPECT_FALSE(f.form->AlignDisabled());  // held once, given back once
    f.provider->SetFormState(0);
}

// ---- Snapping ----

TEST(SkinSnap, AWindowSnapsWithinTheBufferInclusive) {
    const TRect work{0, 0, 1000, 700};
    const TRect window{300, 300, 500, 400};  // 200 x 100
    struct Case {
        int x, y;
        TPoint expected;
    } cases[] = {
        {10, 300, {0, 300}},    // 10 px from the left edge: snaps
        {11, 300, {11, 300}},   // 11 px: stays
        {-10, 300, {0, 300}},   // past the edge by 10
        {-11, 300, {-11, 300}},
        {300, 9, {300, 0}},     // top
        {790, 300, {800, 300}}, // right edge 990: 10 px from the right
        {789, 300, {789, 300}},
        {300, 610, {300, 600}}, // bottom
        {5, 595, {0, 600}},     // a corner: both
    };
    for (const Case& c : cases)
        EXPECT_EQ(SnapPosition(c.x, c.y, window, work, {}, {}, 10), c.expected) << c.x << "," << c.y;
    EXPECT_EQ(SnapDistance(10, 0, 10), 10);
    EXPECT_EQ(SnapDistance(11, 0, 10), 0);
}

TEST(SkinSnap, AWindowSnapsBesideAnotherFormItOverlaps) {
    const TRect work{0, 0, 1000, 700};
    const TRect window{100, 300, 300, 400};
    const std::vector<TRect> others{{500, 320, 700, 420}};
    // Its right edge 8 px before the other's left: beside it; the tops 20 apart stay.
    EXPECT_EQ(SnapPosition(292, 300, window, work, others, {}, 10), (TPoint{300, 300}));
    // Its left edge 6 px after the other's right.
    EXPECT_EQ(SnapPosition(706, 300, window, work, others, {}, 10), (TPoint{700, 300}));
    // Tops 5 px apart while beside it: they line up too.
    EXPECT_EQ(SnapPosition(295, 315, window, work, others, {}, 10), (TPoint{300, 320}));
    // A form far below it vertically is no target for the sides.
    const TRect low{100, 600, 300, 690};
    EXPECT_EQ(SnapPosition(292, 40, low, work, {{500, 20, 700, 120}}, {}, 10), (TPoint{292, 40}));
    // With outer offsets the edges meet between the grown rectangles.
    const TMargins outer{5, 5, 5, 5};
    EXPECT_EQ(SnapPosition(283, 300, window, work, others, outer, 10), (TPoint{290, 300}));
}

// ---- Glued forms ----

TEST(SkinGluedForms, AGluedFormFollowsItsMasterAndNoPairOutlivesAForm) {
    TFormSkinFixture skin;
    auto masterForm = ShownForm();
    auto glued = ShownForm(TFormBorderStyle::bsSizeable, 200, 220);
    TSkinProvider* master = ProviderOf(*masterForm);
    ASSERT_NE(master, nullptr);
    glued->Name = "Palette";
    master->GluedForms = {"Palette"};
    // Right of the master, touching it.
    RECT m{};
    ::GetWindowRect(masterForm->Handle(), &m);
    glued->SetBounds(m.right, m.top + 10, 200, 220);
    master->Snap().UpdateGluedForms();
    ASSERT_EQ(GluedPairs().size(), 1u);
    EXPECT_TRUE(master->Snap().IsGluedChild(glued.get()));

    masterForm->SetBounds(m.left + 40, m.top + 25, masterForm->Width(), masterForm->Height());
    ad::test::PumpPending();
    RECT moved{}, g{};
    ::GetWindowRect(masterForm->Handle(), &moved);
    ::GetWindowRect(glued->Handle(), &g);
    EXPECT_EQ(g.left, moved.right);
    EXPECT_EQ(g.top, moved.top + 10);

    // The glued form moved by the user (snapping on) comes loose.
    TSkinProvider* gluedProvider = ProviderOf(*glued);
    ASSERT_NE(gluedProvider, nullptr);
    int x = g.left + 50, y = g.top;
    gluedProvider->Snap().SnapToEdges(x, y);
    EXPECT_TRUE(GluedPairs().empty());

    // Glued again, then the master goes: the pair goes with it.
    master->Snap().UpdateGluedForms();
    ASSERT_EQ(GluedPairs().size(), 1u);
    masterForm->Hide();
    masterForm.reset();
    EXPECT_TRUE(GluedPairs().empty());
    glued->Hide();
}

TEST(SkinGluedForms, UngluingTakesOnlyTheGluedFormsPairs) {
    TForm a(nullptr), b(nullptr), c(nullptr);
    GlueForm(&a, &b, 1, 2);
    GlueForm(&a, &b, 3, 4);  // updated, not added
    GlueForm(&c, &a, 0, 0);
    ASSERT_EQ(GluedPairs().size(), 2u);
    EXPECT_EQ(GluedPairs()[0].OffsetX, 3);
    UnglueForm(&a);  // a as glued form only
    ASSERT_EQ(GluedPairs().size(), 1u);
    EXPECT_EQ(GluedPairs()[0].Master.Get(), &a);
    ForgetGluedForm(&a);  // as master too
    EXPECT_TRUE(GluedPairs().empty());
}

// ---- Disabled cover ----

TEST(SkinFormStates, ADisabledFormIsCoveredAt255LessTheBlendValue) {
    TSkinnedForm f;
    ASSERT_NE(f.provider, nullptr);
    f.form->SetEnabled(false);
    EXPECT_EQ(f.provider->Covers().DisabledCover(), nullptr);  // 255: never a cover

    f.form->SetEnabled(true);
    f.provider->DisabledBlendValue = 100;
    f.provider->DisabledBlendColor = 0x203040;
    f.form->SetEnabled(false);
    TSkGlowForm* cover = f.provider->Covers().DisabledCover();
    ASSERT_NE(cover, nullptr);
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(::GetLayeredWindowAttributes(cover->Handle(), nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 155);
    EXPECT_TRUE(flags & LWA_ALPHA);
    EXPECT_EQ(HWND(::GetWindowLongPtrW(cover->Handle(), GWLP_HWNDPARENT)), f.wnd);
    RECT c{}, w{};
    ::GetWindowRect(cover->Handle(), &c);
    ::GetWindowRect(f.wnd, &w);
    EXPECT_TRUE(::EqualRect(&c, &w));
    EXPECT_TRUE(f.provider->FormState() & kFsDisabledBlend);

    f.form->SetEnabled(true);
    EXPECT_EQ(f.provider->Covers().DisabledCover(), nullptr);
    EXPECT_FALSE(f.provider->FormState() & kFsDisabledBlend);
}

// A form freed while a modal child holds it disabled: the cover goes once,
// with the provider, and its window with it.
TEST(SkinFormStates, AFormFreedWhileDisabledFreesItsCoverOnce) {
    TFormSkinFixture skin;
    for (int i = 0; i < 3; ++i) {
        auto form = ShownForm();
        TSkinProvider* provider = ProviderOf(*form);
        ASSERT_NE(provider, nullptr);
        provider->DisabledBlendValue = 100;
        form->SetEnabled(false);
        TSkGlowForm* cover = provider->Covers().DisabledCover();
        ASSERT_NE(cover, nullptr);
        const auto coverAlive = cover->LifeToken();
        const HWND coverWnd = cover->Handle();
        int owned = 0;  // the form's own components are freed with it, and only by it
        for (int c = 0; c < form->ComponentCount(); ++c) owned += form->Components(c) == cover;
        EXPECT_EQ(owned, 0);
        form.reset();
        ad::test::PumpPending();
        EXPECT_FALSE(*coverAlive);
        EXPECT_FALSE(::IsWindow(coverWnd));
    }
}

// ---- Minimise and restore ----

TEST(SkinMinTimer, TheTargetIsTheButtonElseThePointOnTheTaskbarsInnerEdge) {
    const TRect form{100, 100, 500, 400};  // centre (300, 250)
    struct Case {
        TRect taskbar;
        int edge;
        TRect target;
    } cases[] = {
        {{0, 0, 40, 800}, 1, {40, 250, 40, 250}},        // left: its right edge, the form's centre height
        {{0, 0, 1280, 30}, 2, {300, 30, 300, 30}},       // top
        {{1240, 0, 1280, 800}, 4, {1240, 250, 1240, 250}},  // right
        {{0, 770, 1280, 800}, 8, {300, 770, 300, 770}},  // bottom
        {{-2, 770, 1282, 802}, 8, {300, 770, 300, 770}},
    };
    for (const Case& c : cases) {
        TSkTaskbarInfo info;
        info.Present = true;
        info.Rect = c.taskbar;
        EXPECT_EQ(TaskbarEdge(c.taskbar), c.edge);
        EXPECT_EQ(TaskbarTarget(form, info), c.target) << c.edge;
    }
    TSkTaskbarInfo withButton;
    withButton.Present = true;
    withButton.Rect = {0, 770, 1280, 800};
    withButton.Button = TRect{200, 772, 360, 798};
    EXPECT_EQ(TaskbarTarget(form, withButton), (TRect{200, 772, 360, 798}));
    EXPECT_EQ(TaskbarTarget(form, TSkTaskbarInfo{}), TRect{});
}

struct TAnimatedForm {
    TAnimatedForm() {
        skinned.skin.Manager->Effects.SetAllowAnimation(true);
        SkinCompositionEnabled = [] { return true; };
        TSkMinTimer::TaskbarSeam = [](HWND) {
            TSkTaskbarInfo info;
            info.Present = true;
            info.Rect = {0, 0, 40, 800};  // on the left
            return info;
        };
    }
    ~TAnimatedForm() {
        TSkMinTimer::TaskbarSeam = nullptr;
        TSkPacedTimer::Clock = nullptr;
        SkinCompositionEnabled = savedComposition;
    }
    bool (*savedComposition)() = SkinCompositionEnabled;
    TSkMinTimer* Timer() const { return dynamic_cast<TSkMinTimer*>(skinned.provider->Animations().Timer()); }
    // A minimise of time milliseconds started: its timer, null when none started.
    TSkMinTimer* Minimise(int time) {
        skinned.skin.Manager->AnimEffects.Minimizing.Time = time;
        return skinned.provider && skinned.provider->Animations().StartMinimize() ? Timer() : nullptr;
    }
    TSkinnedForm skinned;
};

TEST(SkinMinTimer, AMinimiseShrinksTowardsTheTaskbarStepByStepAndARestoreGrowsBack) {
    TAnimatedForm f;
    TSkinProvider* provider = f.skinned.provider;
    ASSERT_NE(provider, nullptr);
    f.skinned.skin.Manager->AnimEffects.Minimizing.Time = 50;  // 5 steps
    ASSERT_TRUE(provider->Animations().StartMinimize());
    TSkMinTimer* timer = f.Timer();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(provider->FormState() & kFsMinimizing);
    EXPECT_TRUE(f.skinned.form->AlignDisabled());
    EXPECT_TRUE(::GetWindowLongPtrW(f.skinned.wnd, GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_EQ(timer->Steps(), 5);
    EXPECT_EQ(timer->StartAlpha(), 255 >> 2);  // a quarter under composition
    EXPECT_TRUE(timer->Enabled());
    // A second start changes nothing.
    EXPECT_TRUE(provider->Animations().StartMinimize());
    EXPECT_EQ(f.Timer(), timer);

    // The first step ran at the start: the rectangle moved a fifth of the way
    // to the taskbar's right edge, at the form's centre height.
    const TRect form = timer->FormRect();
    const TRect target = timer->TargetRect();
    EXPECT_EQ(target.Left, 40);
    EXPECT_EQ(target.Top, (form.Top + form.Bottom) / 2);
    HWND anim = timer->AnimationWindow();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(::IsWindowVisible(anim));
    ad::test::SaveScreenshot(anim, "minimise_frame");
    double lastAlpha = timer->Alpha();
    int lastWidth = timer->CurrentRect().Width();
    int steps = 1;
    while (++steps < 20 && timer->Step()) {
        EXPECT_LT(timer->Alpha(), lastAlpha);
        EXPECT_LT(timer->CurrentRect().Width(), lastWidth);
        lastAlpha = timer->Alpha();
        lastWidth = timer->CurrentRect().Width();
    }
    // The opacity falls in Steps - 1 equal parts: the step that reaches 0 ends it.
    EXPECT_EQ(steps, timer->Steps() - 1);
    EXPECT_FALSE(timer->Enabled());
    EXPECT_FALSE(provider->FormState() & kFsMinimizing);
    EXPECT_FALSE(f.skinned.form->AlignDisabled());
    EXPECT_FALSE(::GetWindowLongPtrW(f.skinned.wnd, GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_FALSE(::IsWindowVisible(anim));

    // The restore starts at the target, transparent, and ends on the form.
    ASSERT_TRUE(provider->Animations().StartRestore());
    EXPECT_TRUE(provider->FormState() & kFsRestoring);
    EXPECT_TRUE(timer->Growing());
    EXPECT_TRUE(timer->Enabled());
    const TRect first = timer->CurrentRect();
    EXPECT_LT(first.Width(), form.Width());
    EXPECT_LT(first.Left, form.Left);
    steps = 1;
    TRect last = first;
    while (++steps < 20 && timer->Step()) {
        EXPECT_GT(timer->CurrentRect().Width(), last.Width());
        last = timer->CurrentRect();
    }
    EXPECT_EQ(steps, timer->Steps() - 1);
    EXPECT_FALSE(provider->FormState() & kFsRestoring);
    EXPECT_FALSE(timer->Enabled());
    EXPECT_TRUE(::IsWindowVisible(f.skinned.wnd));
}

// The work area changes while a minimise runs (the taskbar moved to the
// bottom): the animation heads for the new place and stands at it at once.
TEST(SkinMinTimer, AWorkAreaChangeSendsTheAnimationToTheTaskbarsNewPlace) {
    TAnimatedForm f;
    TSkMinTimer* timer = f.Minimise(100);
    ASSERT_NE(timer, nullptr);
    const TRect form = timer->FormRect();
    const TRect bottom{0, 770, 1280, 800};
    TSkMinTimer::TaskbarSeam = [bottom](HWND) { return TSkTaskbarInfo{true, bottom, {}}; };
    struct Case {
        WPARAM setting;
        int edge;
    } cases[] = {
        {SPI_SETNONCLIENTMETRICS, 1},  // another setting: still on the left
        {SPI_SETWORKAREA, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        ::SendMessageW(f.skinned.wnd, WM_SETTINGCHANGE, c.setting, 0);
        EXPECT_EQ(timer->Edge(), c.edge);
    }
    const TRect target = TaskbarTarget(form, TSkTaskbarInfo{true, bottom, {}});
    EXPECT_EQ(timer->TargetRect(), target);
    EXPECT_EQ(timer->CurrentRect(), target);
    // The steps that follow lead on from there, still fading.
    const double alpha = timer->Alpha();
    EXPECT_TRUE(timer->Step());
    EXPECT_LT(timer->Alpha(), alpha);
}

TEST(SkinMinTimer, TheSystemCommandsOfAFormRunTheAnimations) {
    TAnimatedForm f;
    TSkinProvider* provider = f.skinned.provider;
    ASSERT_NE(provider, nullptr);
    HWND wnd = f.skinned.wnd;
    f.skinned.skin.Manager->AnimEffects.Minimizing.Time = 30;
    ::SendMessageW(wnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    TSkMinTimer* timer = f.Timer();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(::IsIconic(wnd));
    EXPECT_TRUE(provider->FormState() & kFsMinimizing);
    for (int i = 0; i < 10 && timer->Step(); ++i) {
    }
    EXPECT_FALSE(provider->FormState() & kFsMinimizing);

    ::SendMessageW(wnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(::IsIconic(wnd));
    EXPECT_TRUE(provider->FormState() & kFsRestoring);
    BYTE alpha = 255;
    ASSERT_TRUE(::GetLayeredWindowAttributes(wnd, nullptr, &alpha, nullptr));
    EXPECT_EQ(alpha, 0);  // hidden behind the growing image until it ends
    // The image grows from the taskbar back to where the form was.
    EXPECT_EQ(timer->FormRect(), (TRect{60, 60, 380, 280}));
    for (int i = 0; i < 10 && timer->Step(); ++i) {
    }
    EXPECT_FALSE(provider->FormState() & kFsRestoring);
    EXPECT_FALSE(::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_TRUE(::IsWindowVisible(wnd));
}

TEST(SkinMinTimer, OnABorderedFormTheBorderWindowCarriesTheFrames) {
    TAnimatedForm f;
    TSkinProvider* provider = f.skinned.provider;
    ASSERT_NE(provider, nullptr);
    TSkBorderForm::AlphaShowsSeam = +[] { return true; };
    f.skinned.skin.Manager->AnimEffects.SkinChanging.Active = false;  // the border comes at once
    f.skinned.skin.Manager->SetExtendedBorders(true);
    ad::test::PumpPending();
    TSkBorderForm* border = provider->BorderForm();
    ASSERT_TRUE(border && border->Handle());
    const int borderWindows = TSkBorderForm::LiveWindows();
    RECT framed{};
    ::GetWindowRect(border->Handle(), &framed);
    HWND wnd = f.skinned.wnd;
    f.skinned.skin.Manager->AnimEffects.Minimizing.Time = 50;

    ::SendMessageW(wnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    TSkMinTimer* timer = f.Timer();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(::IsIconic(wnd));
    // No snapshot: the border window, whole and kept while its owner is
    // minimised, shrinks from the border's own rectangle.
    EXPECT_TRUE(timer->OnBorder());
    EXPECT_EQ(timer->AnimationWindow(), border->Handle());
    EXPECT_EQ(TSkBorderForm::LiveWindows(), borderWindows);
    EXPECT_EQ(timer->FormRect(), (TRect{framed.left, framed.top, framed.right, framed.bottom}));
    EXPECT_TRUE(border->Animating);
    EXPECT_TRUE(::IsWindowVisible(border->Handle()));
    HRGN probe = ::CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(::GetWindowRgn(border->Handle(), probe), ERROR);
    for (int i = 0; i < 10 && timer->Step(); ++i) {
    }
    // At the end the minimised form has no border window.
    EXPECT_FALSE(provider->FormState() & kFsMinimizing);
    EXPECT_FALSE(border->Animating);
    EXPECT_EQ(border->Handle(), nullptr);
    EXPECT_EQ(TSkBorderForm::LiveWindows(), borderWindows - 1);

    ::SendMessageW(wnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(provider->FormState() & kFsRestoring);
    // The restore makes the border window again and grows in it back to the
    // border's rectangle.
    ASSERT_NE(border->Handle(), nullptr);
    EXPECT_EQ(timer->AnimationWindow(), border->Handle());
    EXPECT_EQ(timer->FormRect(), (TRect{framed.left, framed.top, framed.right, framed.bottom}));
    for (int i = 0; i < 10 && timer->Step(); ++i) {
    }
    EXPECT_FALSE(provider->FormState() & kFsRestoring);
    EXPECT_FALSE(border->Animating);
    EXPECT_FALSE(::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED);
    ASSERT_NE(border->Handle(), nullptr);
    EXPECT_TRUE(::IsWindowVisible(border->Handle()));
    EXPECT_EQ(TSkBorderForm::LiveWindows(), borderWindows);
    RECT after{};
    ::GetWindowRect(border->Handle(), &after);
    EXPECT_EQ(after.left, framed.left);
    EXPECT_EQ(after.top, framed.top);
    // The frame is cut round the client again.
    ASSERT_NE(::GetWindowRgn(border->Handle(), probe), ERROR);
    RECT form{};
    ::GetWindowRect(wnd, &form);
    EXPECT_FALSE(::PtInRegion(probe, (form.left + form.right) / 2 - after.left, (form.top + form.bottom) / 2 - after.top));
    ::DeleteObject(probe);
    TSkBorderForm::AlphaShowsSeam = nullptr;
}

TEST(SkinMinTimer, PaintsDuringTheAnimationAreTakenSoThatItsTimerTicks) {
    TAnimatedForm f;
    TSkinProvider* provider = f.skinned.provider;
    ASSERT_NE(provider, nullptr);
    f.skinned.skin.Manager->AnimEffects.Minimizing.Time = 50;
    ASSERT_TRUE(provider->Animations().StartMinimize());
    ASSERT_TRUE(f.Timer()->Enabled());
    // The form asks to be painted while the animation runs; pumped, the
    // animation still runs to its end on its own timer.
    ::InvalidateRect(f.skinned.wnd, nullptr, FALSE);
    EXPECT_TRUE(ad::test::PumpUntil([&] { return !(provider->FormState() & kFsMinimizing); }));
}

TEST(SkinMinTimer, NoTimeGivesOneStepAndLateTicksCatchUp) {
    TAnimatedForm f;
    TSkinProvider* provider = f.skinned.provider;
    TSkMinTimer* timer = f.Minimise(0);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->Steps(), 1);
    EXPECT_FALSE(timer->Enabled());  // over after its one step
    EXPECT_FALSE(provider->FormState() & kFsMinimizing);

    // Ten steps paced by a clock: a tick 35 ms late runs three steps at once.
    uint64_t now = 1000;
    TSkPacedTimer::Clock = [&] { return now; };
    f.skinned.skin.Manager->AnimEffects.Minimizing.Time = 100;
    ASSERT_TRUE(provider->Animations().StartMinimize());
    ASSERT_EQ(timer->Steps(), 10);
    const double afterFirst = timer->Alpha();
    now += 35;
    const int frames = timer->FramesShown();
    timer->Tick();
    EXPECT_NEAR(timer->Alpha(), afterFirst - 3 * (timer->StartAlpha() / 9.0), 0.01);
    EXPECT_EQ(timer->FramesShown(), frames + 1);  // only the last of them is shown
    now += 1000;  // far too late: only the steps left run
    timer->Tick();
    EXPECT_FALSE(timer->Enabled());
    EXPECT_FALSE(provider->FormState() & kFsMinimizing);
}

TEST(SkinMinTimer, WithoutTheEffectOrCompositionNothingStarts) {
    TAnimatedForm f;
    TSkinProvider* provider = f.skinned.provider;
    f.skinned.skin.Manager->AnimEffects.Minimizing.Active = false;
    EXPECT_FALSE(provider->Animations().StartMinimize());
    f.skinned.skin.Manager->AnimEffects.Minimizing.Active = true;
    SkinCompositionEnabled = [] { return false; };  // this prefix reports Windows 7
    EXPECT_FALSE(provider->Animations().StartMinimize());
    EXPECT_EQ(provider->Animations().Timer(), nullptr);
    EXPECT_FALSE(::GetWindowLongPtrW(f.skinned.wnd, GWL_EXSTYLE) & WS_EX_LAYERED);
    // A restore without a minimise before it starts nothing either.
    EXPECT_TRUE(provider->Animations().StartRestore());
    EXPECT_FALSE(provider->FormState() & kFsRestoring);
}

TEST(SkinMoveTimer, TheFormFadesToTheTargetAlpha) {
    TSkinnedForm f;
    TSkMoveTimer timer(nullptr, f.wnd, 255, 170, 40);
    std::vector<int> alphas;
    for (int i = 0; i < 10 && timer.Step(); ++i) {
        BYTE a = 0;
        ::GetLayeredWindowAttributes(f.wnd, nullptr, &a, nullptr);
        alphas.push_back(a);
    }
    EXPECT_EQ(alphas, (std::vector<int>{255, 215, 175}));
    EXPECT_LT(timer.Alpha(), 170);  // it may end below the target by less than a step
    EXPECT_GT(timer.Alpha(), 130);
    SetWindowAlpha(f.wnd, false, 255);
    ::ShowWindow(f.wnd, SW_SHOWNOACTIVATE);
}

// ---- The taskbar search ----

TEST(SkinBlendOnMoving, ACaptionDragFadesTheFormAndDropsItWhereTheDragEnded) {
    for (const bool borders : {false, true}) {
        SCOPED_TRACE(borders ? "border window" : "form alone");
        TSkinnedForm f;
        TSkinProvider* provider = f.provider;
        ASSERT_NE(provider, nullptr);
        TSkinManager& manager = *f.skin.Manager;
        TSkBorderForm::AlphaShowsSeam = +[] { return true; };
        if (borders) {
            manager.SetExtendedBorders(true);
            ad::test::PumpPending();
            ASSERT_TRUE(provider->BorderForm() && provider->BorderForm()->Handle());
        }
        manager.Effects.SetAllowAnimation(true);
        manager.AnimEffects.BlendOnMoving = {true, 115, 40};  // 4 steps of 35
        BOOL fullDrag = FALSE;
        ::SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &fullDrag, 0);
        ::SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, TRUE, nullptr, 0);
        HWND wnd = f.wnd;
        RECT before{};
        ::GetWindowRect(wnd, &before);
        HWND dragged = nullptr;
        uint32_t stateInLoop = 0;
        bool layeredInLoop = false;
        std::vector<int> alphas;
        TSkBorderForm::MoveLoopSeam = [&](HWND window) {
            dragged = window;
            stateInLoop = provider->FormState();
            layeredInLoop = (::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
            auto* timer = dynamic_cast<TSkMoveTimer*>(provider->Animations().Timer());
            ASSERT_NE(timer, nullptr);
            EXPECT_EQ(timer->OnBorder, borders);
            for (int i = 0; i < 10 && timer->Step(); ++i) alphas.push_back(int(std::lround(timer->Alpha())));
            // The user drags it 40 right and 30 down.
            RECT r{};
            ::GetWindowRect(window, &r);
            ::SetWindowPos(window, nullptr, r.left + 40, r.top + 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            POINT cursor{};
            ::GetCursorPos(&cursor);
            ::SetCursorPos(cursor.x + 40, cursor.y + 30);
        };
        // The press is on the caption, where the cursor is: a drop with the
        // cursor on the work area's top edge (where an earlier test on this
        // display may have left it) would maximise the form.
        const LPARAM press = ScreenPoint(wnd, f.form->Width() / 2, 8);
        ::SetCursorPos(short(LOWORD(press)), short(HIWORD(press)));
        ::SendMessageW(wnd, WM_NCLBUTTONDOWN, HTCAPTION, press);

        // The border window is dragged when there is one, else the form itself.
        EXPECT_EQ(dragged, borders ? provider->BorderForm()->Handle() : wnd);
        EXPECT_TRUE(stateInLoop & kFsBlendMoving);
        EXPECT_TRUE(layeredInLoop);
        // Down from opaque in steps of (255 - 115) / (40 / 10), ending at most a step below.
        EXPECT_EQ(alphas, (std::vector<int>{220, 185, 150, 115}));
        // Afterwards the form is where the drag ended, opaque and itself again.
        RECT after{};
        ::GetWindowRect(wnd, &after);
        EXPECT_EQ(after.left, before.left + 40);
        EXPECT_EQ(after.top, before.top + 30);
        EXPECT_FALSE(provider->FormState() & kFsBlendMoving);
        EXPECT_FALSE(::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED);
        EXPECT_EQ(provider->Animations().Timer(), nullptr);
        if (borders) {
            // The border frames the form again, the client cut out.
            HWND bwnd = provider->BorderForm()->Handle();
            RECT b{};
            ::GetWindowRect(bwnd, &b);
            EXPECT_EQ(b.left + provider->BorderForm()->LeftOffset(), after.left);
            HRGN probe = ::CreateRectRgn(0, 0, 0, 0);
            ASSERT_NE(::GetWindowRgn(bwnd, probe), ERROR);
            EXPECT_FALSE(::PtInRegion(probe, (after.left + after.right) / 2 - b.left, (after.top + after.bottom) / 2 - b.top));
            ::DeleteObject(probe);
        }
        TSkBorderForm::MoveLoopSeam = nullptr;
        TSkBorderForm::AlphaShowsSeam = nullptr;
        ::SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, fullDrag, nullptr, 0);
        manager.Effects.SetAllowAnimation(false);
    }
}

// A blended move drags the border window, not the form: the place the drag
// proposes snaps as the form's own moves do, and a glued form follows the
// border at once, not only when the form is dropped.
TEST(SkinBlendOnMoving, TheDraggedBorderSnapsAndTheGluedFormsFollowIt) {
    TSkinnedForm f;
    TSkinProvider* provider = f.provider;
    ASSERT_NE(provider, nullptr);
    TSkinManager& manager = *f.skin.Manager;
    TSkBorderForm::AlphaShowsSeam = +[] { return true; };
    manager.SetExtendedBorders(true);
    ad::test::PumpPending();
    TSkBorderForm* border = provider->BorderForm();
    ASSERT_TRUE(border && border->Handle());
    HWND bwnd = border->Handle();
    manager.Effects.SetAllowAnimation(true);
    manager.AnimEffects.BlendOnMoving = {true, 115, 40};
    provider->ScreenSnap = true;
    BOOL fullDrag = FALSE;
    ::SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &fullDrag, 0);
    ::SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, TRUE, nullptr, 0);
    f.form->SetBounds(300, 200, 320, 220);
    // A palette glued to the form's right edge (where the extended borders meet).
    const TMargins outer = provider->Metrics().OuterOffsets();
    auto palette = ShownForm(TFormBorderStyle::bsSizeable, 150, 180);
    palette->Name = "Palette";
    provider->GluedForms = {"Palette"};
    auto placePalette = [&](const RECT& master) {
        return TPoint{master.right + outer.Right + outer.Left, master.top + 10};
    };
    RECT m{};
    ::GetWindowRect(f.wnd, &m);
    palette->SetBounds(placePalette(m).X, placePalette(m).Y, 150, 180);
    ad::test::PumpPending();

    const TRect work = GetWindowWorkArea(f.wnd);
    struct {
        RECT shown{}, palette{};
        bool ran = false;
    } seen;
    TSkBorderForm::MoveLoopSeam = [&](HWND window) {
        ASSERT_EQ(window, bwnd);
        seen.ran = true;
        // Dragged to 6 pixels right of where the form meets the work area's left edge.
        const int formLeft = work.Left + outer.Left + 6;
        ::SetWindowPos(window, nullptr, formLeft - border->LeftOffset(), 250 - border->TopOffset(), 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT b{};
        ::GetWindowRect(window, &b);
        const int left = b.left + border->LeftOffset(), top = b.top + border->TopOffset();
        seen.shown = {left, top, left + f.form->Width(), top + f.form->Height()};
        ::GetWindowRect(palette->Handle(), &seen.palette);
    };
    const LPARAM press = ScreenPoint(f.wnd, f.form->Width() / 2, 8);
    ::SetCursorPos(short(LOWORD(press)), short(HIWORD(press)));
    ::SendMessageW(f.wnd, WM_NCLBUTTONDOWN, HTCAPTION, press);
    ASSERT_TRUE(seen.ran);
    // Snapped to the work area's edge while dragged, the palette beside it.
    EXPECT_EQ(seen.shown.left, work.Left + outer.Left);
    EXPECT_EQ(seen.shown.top, 250);
    EXPECT_EQ(seen.palette.left, placePalette(seen.shown).X);
    EXPECT_EQ(seen.palette.top, placePalette(seen.shown).Y);
    // Dropped there, the palette still beside it.
    RECT after{}, p{};
    ::GetWindowRect(f.wnd, &after);
    ::GetWindowRect(palette->Handle(), &p);
    EXPECT_EQ(after.left, work.Left + outer.Left);
    EXPECT_EQ(after.top, 250);
    EXPECT_EQ(p.left, placePalette(after).X);
    EXPECT_EQ(p.top, placePalette(after).Y);

    TSkBorderForm::MoveLoopSeam = nullptr;
    TSkBorderForm::AlphaShowsSeam = nullptr;
    ::SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, fullDrag, nullptr, 0);
    manager.Effects.SetAllowAnimation(false);
    palette->Hide();
}

// The first point of the window (row by row) that answers the hit code; x -1 when none.
POINT PointAnswering(HWND wnd, int code) {
    RECT w{};
    ::GetWindowRect(wnd, &w);
    for (int y = w.top; y < w.bottom; ++y)
        for (int x = w.left; x < w.right; ++x)
            if (::SendMessageW(wnd, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == code) return {x, y};
    return {-1, -1};
}

TEST(SkinOutlineSizing, AnOutlineFollowsTheMouseAndTheReleaseMovesOrSizesTheFormOnce) {
    bool (*savedComposition)() = SkinCompositionEnabled;
    SkinCompositionEnabled = [] { return false; };
    TSkinnedForm f;
    TSkinProvider* provider = f.provider;
    ASSERT_NE(provider, nullptr);
    provider->ResizeMode = rmBorder;
    HWND wnd = f.wnd;
    const MINMAXINFO limits = [&] {
        MINMAXINFO info{};
        info.ptMinTrackSize = {::GetSystemMetrics(SM_CXMINTRACK), ::GetSystemMetrics(SM_CYMINTRACK)};
        ::SendMessageW(wnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        return info;
    }();
    struct TCase {
        const char* name;
        int code;
        int dx, dy;
        // The expected change of left, top, right and bottom.
        std::function<TRect(const TRect&)> expected;
    };
    const TCase cases[] = {
        {"move", HTCAPTION, 50, 20, [](const TRect& r) { return TRect{r.Left + 50, r.Top + 20, r.Right + 50, r.Bottom + 20}; }},
        {"right", HTRIGHT, 30, 99, [](const TRect& r) { return TRect{r.Left, r.Top, r.Right + 30, r.Bottom}; }},
        {"bottom", HTBOTTOM, 99, 25, [](const TRect& r) { return TRect{r.Left, r.Top, r.Right, r.Bottom + 25}; }},
        {"top-left", HTTOPLEFT, 15, 10, [](const TRect& r) { return TRect{r.Left + 15, r.Top + 10, r.Right, r.Bottom}; }},
        {"left past the minimum", HTLEFT, 1000, 0,
         [&](const TRect& r) { return TRect{r.Right - int(limits.ptMinTrackSize.x), r.Top, r.Right, r.Bottom}; }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        ::MoveWindow(wnd, 60, 60, 320, 220, TRUE);
        RECT w{};
        ::GetWindowRect(wnd, &w);
        const TRect start{w.left, w.top, w.right, w.bottom};
        const POINT press = PointAnswering(wnd, c.code);
        ASSERT_GE(press.x, 0);
        ::SendMessageW(wnd, WM_NCLBUTTONDOWN, WPARAM(c.code), MAKELPARAM(press.x, press.y));
        ASSERT_TRUE(provider->Moves().OutlineSizingActive());
        EXPECT_EQ(::GetCapture(), wnd);
        POINT to{press.x + c.dx, press.y + c.dy};
        ::ScreenToClient(wnd, &to);
        ::SendMessageW(wnd, WM_MOUSEMOVE, 0, MAKELPARAM(to.x, to.y));
        // Only the outline moved so far.
        EXPECT_EQ(provider->Moves().OutlineRect(), c.expected(start));
        ::GetWindowRect(wnd, &w);
        EXPECT_EQ((TRect{w.left, w.top, w.right, w.bottom}), start);
        ::SendMessageW(wnd, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
        EXPECT_FALSE(provider->Moves().OutlineSizingActive());
        EXPECT_NE(::GetCapture(), wnd);
        ::GetWindowRect(wnd, &w);
        EXPECT_EQ((TRect{w.left, w.top, w.right, w.bottom}), c.expected(start));
    }

    // Capture taken away: the outline goes and the form stays.
    RECT w{};
    ::GetWindowRect(wnd, &w);
    const POINT title = PointAnswering(wnd, HTCAPTION);
    const LPARAM onTitle = MAKELPARAM(title.x, title.y);
    ::SendMessageW(wnd, WM_NCLBUTTONDOWN, HTCAPTION, onTitle);
    ASSERT_TRUE(provider->Moves().OutlineSizingActive());
    ::ReleaseCapture();
    EXPECT_FALSE(provider->Moves().OutlineSizingActive());
    RECT still{};
    ::GetWindowRect(wnd, &still);
    EXPECT_EQ(still.left, w.left);

    // Under composition, or in the standard mode, no outline starts.
    SkinCompositionEnabled = [] { return true; };
    EXPECT_FALSE(provider->Moves().BeginOutlineSizing({w.left + 5, w.top + 2}, HTCAPTION));
    SkinCompositionEnabled = [] { return false; };
    provider->ResizeMode = rmStandard;
    EXPECT_FALSE(provider->Moves().BeginOutlineSizing({w.left + 5, w.top + 2}, HTCAPTION));
    SkinCompositionEnabled = savedComposition;
}

TEST(SkinOutlineSizing, AFormFreedDuringItsOutlineLeavesOutliningToTheOtherForms) {
    // The outline is the process's one: a form (or its provider) freed while
    // its outline shows must not keep the others from theirs.
    bool (*savedComposition)() = SkinCompositionEnabled;
    SkinCompositionEnabled = [] { return false; };
    TSkinnedForm other;
    other.provider->ResizeMode = rmBorder;
    RECT w{};
    ::GetWindowRect(other.wnd, &w);
    for (const bool providerOnly : {false, true}) {
        SCOPED_TRACE(providerOnly ? "the provider freed" : "the form freed");
        {
            TSkinnedForm dragged;
            dragged.provider->ResizeMode = rmBorder;
            RECT d{};
            ::GetWindowRect(dragged.wnd, &d);
            ASSERT_TRUE(dragged.provider->Moves().BeginOutlineSizing({d.left + 5, d.top + 2}, HTCAPTION));
            dragged.provider->Moves().DrawOutline({d.left + 25, d.top + 12});
            if (providerOnly) delete dragged.provider;
        }
        EXPECT_TRUE(other.provider->Moves().BeginOutlineSizing({w.left + 5, w.top + 2}, HTCAPTION));
        EXPECT_TRUE(other.provider->Moves().OutlineSizingActive());
        other.provider->Moves().EndOutlineSizing({}, true);
    }
    SkinCompositionEnabled = savedComposition;
}

TEST(SkTaskbarButton, RecordsAreReadInTheLayoutOfTheToolbarsProcess) {
    // The same button in both layouts: state 0x04, style 0, data 0x1234'5678 (32-bit)
    // or 0x0000'7FF0'1234'5678 (64-bit, after 6 bytes of padding).
    uint8_t r32[20] = {};
    r32[8] = 0x04;
    const uint32_t d32 = 0x12345678;
    std::memcpy(r32 + 12, &d32, 4);
    uint8_t r64[32] = {};
    r64[8] = 0x04;
    const uint64_t d64 = 0x00007FF012345678ull;
    std::memcpy(r64 + 16, &d64, 8);
    std::memset(r64 + 10, 0xEE, 6);  // padding that must not be read as data

    TSkToolbarButton b;
    ASSERT_TRUE(ParseToolbarButton(r32, sizeof r32, true, b));
    EXPECT_EQ(b.Data, d32);
    EXPECT_EQ(b.State, 0x04);
    ASSERT_TRUE(ParseToolbarButton(r64, sizeof r64, false, b));
    EXPECT_EQ(b.Data, d64);
    EXPECT_FALSE(ParseToolbarButton(r64, 24, false, b));  // a 24-byte read is short of a 64-bit record
    EXPECT_EQ(ToolbarButtonSize(true), 20u);
    EXPECT_EQ(ToolbarButtonSize(false), 32u);

    struct Case {
        uint8_t state, style;
        uint64_t data;
        bool application;
    } cases[] = {{0x04, 0, 1, true}, {0x0C, 0, 1, false}, {0x04, 0x01, 1, false}, {0x04, 0x08, 1, false},
                 {0x04, 0x02, 1, true}, {0x04, 0, 0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsApplicationButton({c.state, c.style, c.data}), c.application) << int(c.state) << " " << int(c.style);
    // This desktop has no taskbar: nothing is found and nothing is touched.
    EXPECT_FALSE(FindTaskbarButtonRect(::GetDesktopWindow()).has_value());
}

}  // namespace
}  // namespace ad::skin::forms

namespace ad::skin::forms {
namespace {

using namespace test;

int ThreadWindowsOfClass(const wchar_t* name) {
    struct Count {
        const wchar_t* name;
        int n;
    } count{name, 0};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND w, LPARAM p) {
            auto* c = reinterpret_cast<Count*>(p);
            wchar_t cls[64] = {};
            ::GetClassNameW(w, cls, 64);
            if (std::wstring(cls) == c->name) ++c->n;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count.n;
}

TEST(SkinFormStatesLeaks, TitleBarsAnimationsAndCoversComeAndGoWithoutLeaks) {
    TFormSkinFixture skin;
    skin.Manager->Effects.SetAllowAnimation(true);
    skin.Manager->AnimEffects.Minimizing.Time = 20;
    bool (*saved)() = SkinCompositionEnabled;
    SkinCompositionEnabled = [] { return true; };
    TSkMinTimer::TaskbarSeam = [](HWND) { return TSkTaskbarInfo{true, {0, 770, 1280, 800}, {}}; };
    auto cycle = [] {
        auto form = ShownForm();
        auto* bar = new TSkinTitleBar(form.get());
        bar->AddItem()->SetCaption("Item");
        TSkinProvider* provider = ProviderOf(*form);
        ASSERT_NE(provider, nullptr);
        provider->SetTitleBar(bar);
        ::RedrawWindow(form->Handle(), nullptr, nullptr, kRedrawFrameNow);
        ASSERT_TRUE(provider->Animations().StartMinimize());
        auto* timer = dynamic_cast<TSkMinTimer*>(provider->Animations().Timer());
        ASSERT_NE(timer, nullptr);
        for (int i = 0; i < 10 && timer->Step(); ++i) {
        }
        provider->DisabledBlendValue = 100;
        form->SetEnabled(false);
        form->SetEnabled(true);
        form->Close();
        ad::test::PumpPending();
    };
    cycle();  // the first pass makes what lives for the whole run (fonts, classes)
    const long gdi = LiveGdiObjects();
    const int providers = TSkinProvider::LiveCount();
    const int glowForms = ThreadWindowsOfClass(L"TSkGlowForm");
    for (int i = 0; i < 100; ++i) cycle();
    EXPECT_EQ(LiveGdiObjects(), gdi);
    EXPECT_EQ(TSkinProvider::LiveCount(), providers);
    EXPECT_EQ(ThreadWindowsOfClass(L"TSkGlowForm"), glowForms);
    EXPECT_TRUE(GluedPairs().empty());
    TSkMinTimer::TaskbarSeam = nullptr;
    SkinCompositionEnabled = saved;
}

}  // namespace
}  // namespace ad::skin::forms
