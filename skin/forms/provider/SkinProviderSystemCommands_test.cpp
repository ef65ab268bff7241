// A form's system commands and its own minimise and restore animation: the
// iconic image only when the form animates, the restore of a form made ready
// to hide, a maximise during a restore, and the form image that frees the
// cache it came from.
#include <gtest/gtest.h>

#include "skin/engine/win/SkinDwm.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/SkMinTimer.h"
#include "skin/forms/testkit/SkinFormsTestKit.h"
#include "testsupport/GuiTest.h"

namespace ad::skin::forms {
namespace {

using namespace test;

// A skinned form whose animations may run (composition reported on, the
// taskbar on the left) and whose desktop-manager attribute calls are counted.
struct TCommandedForm {
    TCommandedForm() : savedDwm(MutableDwmTable()) {
        skinned.skin.Manager->Effects.SetAllowAnimation(true);
        skinned.skin.Manager->AnimEffects.Minimizing.Time = 0;  // one step
        SkinCompositionEnabled = [] { return true; };
        TSkMinTimer::TaskbarSeam = [](HWND) {
            TSkTaskbarInfo info;
            info.Present = true;
            info.Rect = {0, 0, 40, 800};
            return info;
        };
        iconicOn = 0;
        MutableDwmTable().SetWindowAttribute = Attribute;
    }
    ~TCommandedForm() {
        MutableDwmTable() = savedDwm;
        TSkMinTimer::TaskbarSeam = nullptr;
        SkinCompositionEnabled = savedComposition;
    }
    static HRESULT WINAPI Attribute(HWND, DWORD attribute, LPCVOID value, DWORD) {
        // Iconic bitmap (10) or forced iconic representation (7), switched on.
        if ((attribute == 10 || attribute == 7) && *static_cast<const BOOL*>(value)) ++iconicOn;
        return S_OK;
    }
    TSkMinTimer* Timer() const { return dynamic_cast<TSkMinTimer*>(skinned.provider->Animations().Timer()); }
    static inline int iconicOn = 0;
    TDwmTable savedDwm;
    bool (*savedComposition)() = SkinCompositionEnabled;
    TSkinnedForm skinned;
};

TEST(SkinSystemCommands, OnlyAFormThatAnimatesItsMinimiseHandsTheTaskbarItsImage) {
    TCommandedForm f;
    ASSERT_NE(f.skinned.provider, nullptr);
    HWND wnd = f.skinned.wnd;
    TSkinManager* manager = f.skinned.skin.Manager.get();
    struct Case {
        bool minimizing;
        bool iconicImage;
    } cases[] = {{false, false}, {true, true}, {false, false}};
    for (const Case& c : cases) {
        manager->AnimEffects.Minimizing.Active = c.minimizing;
        TCommandedForm::iconicOn = 0;
        ::SendMessageW(wnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        EXPECT_TRUE(::IsIconic(wnd)) << c.minimizing;
        EXPECT_EQ(TCommandedForm::iconicOn > 0, c.iconicImage) << c.minimizing;
        EXPECT_EQ(f.Timer() != nullptr, c.minimizing) << c.minimizing;
        ::SendMessageW(wnd, WM_SYSCOMMAND, SC_RESTORE, 0);
        if (TSkMinTimer* timer = f.Timer())
            for (int i = 0; i < 10 && timer->Step(); ++i) {
            }
        EXPECT_FALSE(::IsIconic(wnd));
        f.skinned.provider->Animations().StopTimer();
    }
}

TEST(SkinSystemCommands, ARestoreTakesBackAFormMadeReadyToHide) {
    TCommandedForm f;
    TSkinProvider* provider = f.skinned.provider;
    ASSERT_NE(provider, nullptr);
    f.skinned.skin.Manager->AnimEffects.SkinChanging.Active = false;
    f.skinned.skin.Manager->SetExtendedBorders(true);
    ad::test::PumpPending();
    TSkBorderForm* border = provider->BorderForm();
    ASSERT_TRUE(border && border->Handle());
    provider->SetFormState(provider->FormState() | kFsHideImage);
    border->Hidden = true;
    ::SendMessageW(f.skinned.wnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(provider->FormState() & kFsHideImage);
    EXPECT_FALSE(border->Hidden);
    EXPECT_TRUE(::IsWindowVisible(f.skinned.wnd));
}

TEST(SkinSystemCommands, AMaximiseDuringARestoreLetsTheRestoreRunOn) {
    TCommandedForm f;
    TSkinProvider* provider = f.skinned.provider;
    ASSERT_NE(provider, nullptr);
    HWND wnd = f.skinned.wnd;
    f.skinned.skin.Manager->AnimEffects.Minimizing.Active = true;
    f.skinned.skin.Manager->AnimEffects.Minimizing.Time = 50;
    ::SendMessageW(wnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    TSkMinTimer* timer = f.Timer();
    ASSERT_NE(timer, nullptr);
    for (int i = 0; i < 10 && timer->Step(); ++i) {
    }
    ::SendMessageW(wnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    ASSERT_TRUE(timer->InRestore());
    ::SendMessageW(wnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(::IsZoomed(wnd));
    EXPECT_EQ(f.Timer(), timer);
    EXPECT_TRUE(provider->FormState() & kFsRestoring);
    EXPECT_FALSE(provider->FormState() & kFsMaximizing);
    for (int i = 0; i < 10 && timer->Step(); ++i) {
    }
    EXPECT_FALSE(provider->FormState() & kFsRestoring);
    EXPECT_FALSE(::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED);
}

TEST(SkinSystemCommands, TheFormImageCanFreeTheCacheItCameFrom) {
    TSkinnedForm f;
    ASSERT_NE(f.provider, nullptr);
    f.PaintFrame();
    ASSERT_FALSE(f.provider->SkinData->CacheEmpty());
    std::unique_ptr<TSkinCacheImage> kept = f.provider->Painter().CopyFormImage();
    ASSERT_TRUE(kept && !kept->Empty());
    EXPECT_FALSE(f.provider->SkinData->CacheEmpty());
    std::unique_ptr<TSkinCacheImage> freed = f.provider->Painter().CopyFormImage(true);
    ASSERT_TRUE(freed && !freed->Empty());
    EXPECT_EQ(freed->Width(), kept->Width());
    EXPECT_EQ(freed->Height(), kept->Height());
    EXPECT_TRUE(f.provider->SkinData->CacheEmpty());
    // The next paint makes the cache again.
    f.PaintFrame();
    EXPECT_FALSE(f.provider->SkinData->CacheEmpty());
}

}  // namespace
}  // namespace ad::skin::forms
