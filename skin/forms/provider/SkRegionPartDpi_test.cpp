// The region a form wears under its border window follows the system's
// applied DPI: above the normal level the caption's last row stays with the
// border window.
#include <gtest/gtest.h>

#include "framework/Handles.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/testkit/SkinFormsTestKit.h"
#include "testsupport/GuiTest.h"

namespace ad::skin::forms {
namespace {

using namespace test;

// HKCU's applied DPI set for one test and put back after.
struct TAppliedDpi {
    explicit TAppliedDpi(DWORD dpi) {
        ::RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr);
        DWORD size = sizeof saved;
        had = ::RegQueryValueExW(key, L"AppliedDPI", nullptr, nullptr, reinterpret_cast<BYTE*>(&saved), &size) ==
              ERROR_SUCCESS;
        ::RegSetValueExW(key, L"AppliedDPI", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
    }
    ~TAppliedDpi() {
        if (had) ::RegSetValueExW(key, L"AppliedDPI", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&saved), sizeof saved);
        else ::RegDeleteValueW(key, L"AppliedDPI");
        ::RegCloseKey(key);
    }
    static constexpr const wchar_t* kKey = L"Control Panel\\Desktop\\WindowMetrics";
    HKEY key = nullptr;
    DWORD saved = 0;
    bool had = false;
};

// The top of the region a bordered form wears under its border window.
int RegionTopUnderBorder(DWORD dpi, int& level) {
    TAppliedDpi applied(dpi);
    TSkinnedForm f;
    level = f.skin.Manager->SystemDpiLevel();
    f.skin.Manager->AnimEffects.SkinChanging.Active = false;
    f.skin.Manager->SetExtendedBorders(true);
    ad::test::PumpPending();
    if (!f.provider || !f.provider->BorderForm() || !f.provider->BorderForm()->Handle()) return -1;
    f.provider->Region().UpdateFormRegion(false, true);
    OwnedRegion region(::CreateRectRgn(0, 0, 0, 0));
    if (::GetWindowRgn(f.wnd, region.Get()) == ERROR) return -1;
    RECT box{};
    ::GetRgnBox(region.Get(), &box);
    return box.top;
}

TEST(SkFormRegionDpi, AboveTheNormalDpiTheCaptionsLastRowStaysWithTheBorderWindow) {
    int normalLevel = -1, highLevel = -1;
    const int normalTop = RegionTopUnderBorder(96, normalLevel);
    const int highTop = RegionTopUnderBorder(144, highLevel);
    ASSERT_EQ(normalLevel, 0);
    ASSERT_EQ(highLevel, 2);
    ASSERT_GT(normalTop, 0);
    EXPECT_EQ(highTop, normalTop - 1);
}

}  // namespace
}  // namespace ad::skin::forms
