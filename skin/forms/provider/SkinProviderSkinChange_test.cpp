// The skin change as a bordered form plays it: the old look is kept before
// the new skin loads and shown frozen on the border window while the skin is
// applied; afterwards the new look comes up frame by frame on the border
// window while the old look fades beneath it three times as fast. Checked on
// the images handed to UpdateLayeredWindow, frames stepped directly.
#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/Handles.h"
#include "framework/StdCtrls.h"
#include "skin/engine/skinfile/SkinAnimation.h"
#include "skin/engine/testkit/PaintWindowTestWriter.h"
#include "skin/engine/win/SkinFormsList.h"
#include "skin/engine/win/SkinGdiPaint.h"
#include "skin/engine/win/SkinWindowAnimation.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/SkGlowEffect.h"
#include "skin/forms/SkGlowForm.h"
#include "skin/forms/SkinFormAnimation.h"
#include "skin/forms/testkit/SkinFormsTestKit.h"
#include "testsupport/GuiTest.h"

namespace ad::skin::forms {
namespace {

using namespace test;

// What the stand-in for UpdateLayeredWindow was given: the window, the
// constant alpha and the colour (0x00BBGGRR) at the source bitmap's centre.
struct TLayeredCall {
    HWND Window;
    int Alpha;
    TColor Centre;
};
std::vector<TLayeredCall> g_calls;

BOOL WINAPI RecordingUpdateLayeredWindow(HWND wnd, HDC, POINT*, SIZE*, HDC source, POINT*, COLORREF,
                                         BLENDFUNCTION* blend, DWORD) {
    const TImageView32 v = painttest::SelectedDibPixels(source);
    const uint32_t p = v.Empty() ? 0 : GetPixel32(v, v.Width / 2, v.Height / 2);
    g_calls.push_back({wnd, blend->SourceConstantAlpha, TColor(((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF))});
    return TRUE;
}

// A bordered form of the fixture skin with the skin-change animation on
// (50 ms: five steps), frames paced by a clock that stands still.
struct TChangingForm {
    TChangingForm() {
        TSkBorderForm::AlphaShowsSeam = +[] { return true; };
        TSkLayeredAnimation::Clock = +[] { return uint64_t(0); };
        saved = std::exchange(MutableSkinBoundFunctions().UpdateLayeredWindow, &RecordingUpdateLayeredWindow);
        skin.Manager->SetExtendedBorders(true);
        form.SetBounds(140, 120, 320, 220);
        form.SetCaption("Changing");
        form.Show();
        ad::test::PumpPending();
        wnd = form.Handle();
        provider = ProviderOf(form);
        skin.Manager->Effects.SetAllowAnimation(true);
        skin.Manager->AnimEffects.SkinChanging = {true, 50, atFading};
        g_calls.clear();
    }
    ~TChangingForm() {
        if (provider && provider->Animations().Run() && provider->Animations().Run()->Animation)
            provider->Animations().Run()->Animation->RunToEnd();
        skin.Manager->Effects.SetAllowAnimation(false);
        form.Hide();
        ad::test::PumpPending();
        MutableSkinBoundFunctions().UpdateLayeredWindow = saved;
        TSkLayeredAnimation::Clock = nullptr;
        TSkBorderForm::AlphaShowsSeam = nullptr;
    }
    HWND BorderWnd() const { return provider && provider->BorderForm() ? provider->BorderForm()->Handle() : nullptr; }
    std::vector<TLayeredCall> CallsTo(HWND window) const {
        std::vector<TLayeredCall> calls;
        for (const TLayeredCall& c : g_calls)
            if (c.Window == window) calls.push_back(c);
        return calls;
    }

    TFormSkinFixture skin;
    TUpdateLayeredWindowFn saved = nullptr;
    TForm form{nullptr};
    HWND wnd = nullptr;
    TSkinProvider* provider = nullptr;
};

TEST(SkinProviderSkinChange, TheOldLookStaysFrozenOnTheBorderThenFadesUnderTheNewOne) {
    TChangingForm f;
    ASSERT_NE(f.provider, nullptr);
    const HWND bwnd = f.BorderWnd();
    ASSERT_NE(bwnd, nullptr);
    uint32_t stateDuringChange = 0;
    bool runningDuringChange = false;
    f.skin.Manager->OnSkinLoading = [&](TSkinManager*) {
        stateDuringChange = f.provider->FormState();
        runningDuringChange = SkinAnimationRunning();
    };
    f.skin.Manager->SetSkinName("Other");

    // Before the load the form kept its old look, and child repaints waited.
    EXPECT_TRUE(stateDuringChange & kFsSnapshot);
    EXPECT_TRUE(runningDuringChange);
    // Frozen, the border showed that old look (the client's colour at its centre).
    const std::vector<TLayeredCall> frozen = f.CallsTo(bwnd);
    ASSERT_FALSE(frozen.empty());
    EXPECT_EQ(frozen.front().Centre, kFormColor);
    EXPECT_EQ(frozen.front().Alpha, 255);

    ASSERT_TRUE(f.provider->Animations().Run());
    TSkFormAnimationRun& run = *f.provider->Animations().Run();
    ASSERT_TRUE(run.SkinChange);
    ASSERT_TRUE(run.OnBorder);
    ASSERT_TRUE(run.OldLookWindow);
    const HWND oldWnd = run.OldLookWindow->Handle();
    // The old look lies directly beneath the new one.
    EXPECT_EQ(::GetWindow(bwnd, GW_HWNDNEXT), oldWnd);
    EXPECT_FALSE(f.provider->FormState() & (kFsSnapshot | kFsFrozen));
    EXPECT_EQ(run.Animation->FramesShown(), 1u);  // control is back after the first frame

    while (run.Animation->Running()) run.Animation->Step();
    // Every frame: the new look at the planned alpha, the old one beneath at
    // three times the distance still to go.
    const std::vector<TAnimationFrame> planned = ShowAnimationFrames(50, 255, amFade, {1, 1}, false);
    // The border: the frozen old look first, then one call per frame.
    const std::vector<TLayeredCall> news = f.CallsTo(bwnd), olds = f.CallsTo(oldWnd);
    ASSERT_GE(news.size(), 1 + planned.size());
    ASSERT_EQ(olds.size(), planned.size() + 1);  // shown once, then once per frame
    for (size_t i = 0; i < planned.size(); ++i) {
        const TLayeredCall& shown = news[1 + i];
        EXPECT_EQ(shown.Alpha, planned[i].Alpha) << i;
        EXPECT_EQ(shown.Centre, kOtherFormColor) << i;
        EXPECT_EQ(olds[i + 1].Alpha, OldLookAlpha(255, planned[i].Alpha)) << i;
        EXPECT_EQ(olds[i + 1].Centre, kFormColor) << i;
    }
    // The last frame leaves the border at full alpha with the client cut out
    // of its region again: the image it is handed is see-through there, where
    // the form itself shows.
    EXPECT_EQ(f.CallsTo(bwnd).back().Alpha, 255);
    EXPECT_EQ(f.CallsTo(bwnd).back().Centre, TColor(0));
    EXPECT_FALSE(run.OldLookWindow);
    EXPECT_FALSE(f.provider->BorderForm()->Animating);
    OwnedRegion region(::CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(::GetWindowRgn(bwnd, region.Get()), ERROR);
    RECT form{}, border{};
    ::GetWindowRect(f.wnd, &form);
    ::GetWindowRect(bwnd, &border);
    EXPECT_FALSE(::PtInRegion(region.Get(), (form.left + form.right) / 2 - border.left,
                              (form.top + form.bottom) / 2 - border.top));
    EXPECT_FALSE(SkinAnimationRunning());
    ad::test::PumpPending();
    EXPECT_FALSE(f.provider->Animations().Run());  // freed after its last frame
}

// A maximised form is maximised again (asked for its maximised bounds) when
// the new skin's title is of another height, and only then.
int g_minMaxAsked = 0;
HWND g_minMaxWindow = nullptr;
LRESULT CALLBACK CountMinMax(int code, WPARAM wParam, LPARAM lParam) {
    const auto* msg = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && msg->hwnd == g_minMaxWindow && msg->message == WM_GETMINMAXINFO) ++g_minMaxAsked;
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(SkinProviderSkinChange, AMaximisedFormIsMaximisedAgainWhenTheTitleHeightChanges) {
    TChangingForm f;
    ASSERT_NE(f.BorderWnd(), nullptr);
    f.skin.Write("Tall", FormSkin(true, kOtherFormColor, false, "", false, 44));
    ::ShowWindow(f.wnd, SW_MAXIMIZE);
    ad::test::PumpPending();
    ASSERT_TRUE(::IsZoomed(f.wnd));
    g_minMaxWindow = f.wnd;
    OwnedHook hook(::SetWindowsHookExW(WH_CALLWNDPROC, &CountMinMax, nullptr, ::GetCurrentThreadId()));
    struct TCase {
        const char* Skin;
        bool Again;
    } cases[] = {{"Other", false}, {"Tall", true}, {"Forms", true}, {"Other", false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Skin);
        g_minMaxAsked = 0;
        f.skin.Manager->SetSkinName(c.Skin);
        if (f.provider->Animations().Run() && f.provider->Animations().Run()->Animation)
            f.provider->Animations().Run()->Animation->RunToEnd();
        ad::test::PumpPending();
        EXPECT_EQ(g_minMaxAsked > 0, c.Again) << g_minMaxAsked;
        EXPECT_TRUE(::IsZoomed(f.wnd));
        EXPECT_TRUE(::IsWindowVisible(f.wnd));
    }
    g_minMaxWindow = nullptr;
}

TEST(SkinProviderSkinChange, WithoutAnyOfItsConditionsTheSkinChangesAtOnce) {
    struct TCase {
        const char* name;
        std::function<void(TSkinManager&)> setUp;
        bool batch;
        bool minimised = false;  // the application's main form
    };
    const TCase cases[] = {
        {"extended borders off", [](TSkinManager& m) { m.SetExtendedBorders(false); }, false},
        {"skin-change animation off", [](TSkinManager& m) { m.AnimEffects.SkinChanging.Active = false; }, false},
        {"animations not allowed", [](TSkinManager& m) { m.Effects.SetAllowAnimation(false); }, false},
        {"inside a batch", [](TSkinManager&) {}, true},
        {"the application minimised", [](TSkinManager&) {}, false, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TChangingForm f;
        ASSERT_NE(f.provider, nullptr);
        c.setUp(*f.skin.Manager);
        TForm mainForm(nullptr);
        TForm* const savedMain = Application->MainForm;
        if (c.minimised) {
            mainForm.SetBounds(300, 300, 200, 120);
            ::ShowWindow(mainForm.Handle(), SW_SHOWMINNOACTIVE);  // the bordered form stays active
            Application->MainForm = &mainForm;
        }
        uint32_t stateDuringChange = 0;
        f.skin.Manager->OnSkinLoading = [&](TSkinManager*) { stateDuringChange = f.provider->FormState(); };
        if (c.batch) f.skin.Manager->BeginBatch();
        f.skin.Manager->SetSkinName("Other");
        if (c.batch) f.skin.Manager->EndBatch(false);
        EXPECT_FALSE(stateDuringChange & kFsSnapshot);
        EXPECT_FALSE(f.provider->Animations().Run() && f.provider->Animations().Run()->SkinChange);
        EXPECT_FALSE(f.provider->FormState() & (kFsSnapshot | kFsFrozen));
        EXPECT_EQ(f.provider->Animations().SkinChangeImage(), nullptr);
        EXPECT_FALSE(SkinAnimationRunning());
        EXPECT_EQ(f.provider->Painter().FormColor(), kOtherFormColor);
        Application->MainForm = savedMain;
        if (c.minimised) ::ShowWindow(mainForm.Handle(), SW_HIDE);
    }
}

TEST(SkinProviderSkinChange, ASkinThatNeverComesLeavesNothingFrozenOrHeldBack) {
    TChangingForm f;
    ASSERT_NE(f.provider, nullptr);
    bool kept = false;
    f.skin.Manager->OnSkinLoading = [&](TSkinManager*) { kept = true; };
    f.skin.Manager->SetSkinName("Missing");
    ad::test::PumpPending();
    EXPECT_FALSE(kept);  // nothing was loaded
    EXPECT_FALSE(f.skin.Manager->Active());
    // The old look taken before the load is dropped and child repaints go on.
    EXPECT_EQ(f.provider->Animations().SkinChangeImage(), nullptr);
    EXPECT_FALSE(f.provider->FormState() & (kFsSnapshot | kFsFrozen));
    EXPECT_FALSE(SkinAnimationRunning());
}

// An error of any other kind during the load goes on to the caller, and
// still no form stays frozen with its old look.
TEST(SkinProviderSkinChange, ALoadFailingWithAnyErrorLeavesNothingFrozenOrHeldBack) {
    TChangingForm f;
    ASSERT_NE(f.provider, nullptr);
    f.skin.Manager->OnSkinLoading = [](TSkinManager*) { throw std::runtime_error("out of resources"); };
    EXPECT_THROW(f.skin.Manager->SetSkinName("Other"), std::runtime_error);
    f.skin.Manager->OnSkinLoading = nullptr;
    ad::test::PumpPending();
    EXPECT_EQ(f.provider->Animations().SkinChangeImage(), nullptr);
    EXPECT_FALSE(f.provider->FormState() & (kFsSnapshot | kFsFrozen));
    EXPECT_FALSE(SkinAnimationRunning());
    EXPECT_EQ(f.skin.Manager->SkinName(), "Forms");
}

TEST(SkinProviderSkinChange, ARefreshLeavesAnotherAnimationsHoldOnRepaints) {
    TChangingForm f;
    ASSERT_NE(f.provider, nullptr);
    TAnimationRunningScope other;  // e.g. a form's show animation
    f.skin.Manager->RefreshAll(false);
    EXPECT_TRUE(SkinAnimationRunning());
    f.skin.Manager->SetSkinName("Other");  // a change of its own lets go only of its own hold
    if (f.provider->Animations().Run() && f.provider->Animations().Run()->Animation)
        f.provider->Animations().Run()->Animation->RunToEnd();
    EXPECT_TRUE(SkinAnimationRunning());
}

TEST(SkinProviderSkinChange, ManyAnimatedChangesLeaveNothingBehind) {
    TChangingForm f;
    ASSERT_NE(f.provider, nullptr);
    auto change = [&](const char* name) {
        f.skin.Manager->SetSkinName(name);
        if (f.provider->Animations().Run() && f.provider->Animations().Run()->Animation)
            while (f.provider->Animations().Run()->Animation->Running())
                f.provider->Animations().Run()->Animation->Step();
        ad::test::PumpPending();
    };
    change("Other");
    change("Forms");
    const long gdi = LiveGdiObjects();
    const int borders = TSkBorderForm::LiveWindows(), glows = glow::LiveGlowCount();
    for (int i = 0; i < 30; ++i) {
        change("Other");
        change("Forms");
    }
    EXPECT_EQ(LiveGdiObjects(), gdi);
    EXPECT_EQ(TSkBorderForm::LiveWindows(), borders);
    EXPECT_EQ(glow::LiveGlowCount(), glows);
    EXPECT_FALSE(f.provider->Animations().Run());
    EXPECT_EQ(f.provider->Painter().FormColor(), kFormColor);
}

// Access violations of the thread counted while it lives, also those the
// system swallows in a window procedure it called (a paint it sent).
struct TFaultCount {
    TFaultCount() : handler(::AddVectoredExceptionHandler(1, &Count)) { faults = 0; }
    ~TFaultCount() { ::RemoveVectoredExceptionHandler(handler); }
    TFaultCount(const TFaultCount&) = delete;
    TFaultCount& operator=(const TFaultCount&) = delete;
    static LONG CALLBACK Count(EXCEPTION_POINTERS* info) {
        if (info->ExceptionRecord->ExceptionCode == EXCEPTION_ACCESS_VIOLATION) ++faults;
        return EXCEPTION_CONTINUE_SEARCH;
    }
    static inline int faults = 0;
    void* handler;
};

// The skin switched off under a shown form with a focused edit: the edit's
// adapter goes and the edit, painted again, asks the form for its colour
// while the manager has no skin any more.
TEST(SkinProviderSkinChange, TheSkinSwitchedOffUnderAFormWithAnEditPaintsWithoutFault) {
    TSkinnedForm f;
    ASSERT_NE(f.provider, nullptr);
    auto* edit = new TEdit(f.form.get());
    edit->SetParent(f.form.get());
    edit->SetBounds(10, 10, 120, 21);
    edit->SetFocus();
    ad::test::PumpPending();
    const TFaultCount count;
    f.skin.Manager->SetActive(false);
    ad::test::PumpPending();
    EXPECT_EQ(TFaultCount::faults, 0);
    EXPECT_EQ(f.provider->Painter().FormColor(), ColorToRGB(f.form->Color()));
    f.skin.Manager->SetActive(true);
    ad::test::PumpPending();
}

}  // namespace
}  // namespace ad::skin::forms
