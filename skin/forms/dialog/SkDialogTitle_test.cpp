// The skinned dialog's title band is the skin's title height: the frame
// grows by what it adds to the system's caption, so that a dialog made from
// a template and a message box keep their client and layout, and the
// window's frame is the system's again once the skin lets go.
#include <gtest/gtest.h>

#include <string>

#include "skin/engine/win/SkinMessaging.h"
#include "skin/engine/win/SkinWindowAnimation.h"
#include "skin/forms/SkinHook.h"
#include "skin/forms/testkit/SkDialogTestKit.h"
#include "skin/forms/testkit/SkinFormsTestKit.h"

namespace ad::skin::forms {
namespace {

using namespace test;

constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// The frame above the client a system caption of a window of this style has, less the caption.
int SystemTopBorder(DWORD style, DWORD exStyle) {
    RECT r{0, 0, 100, 100};
    ::AdjustWindowRectEx(&r, style, FALSE, exStyle);
    return -r.top - ::GetSystemMetrics(SM_CYCAPTION);
}

TEST(SkinnedDialogTitle, TheTitleBandIsTheSkinsHeightAndTheClientKeepsItsSize) {
    TFormSkinFixture skin;
    const int skinTitle = skin.Manager->Skin()->GlobalInfo.TitleHeight;
    ASSERT_NE(skinTitle, ::GetSystemMetrics(SM_CYCAPTION)) << "the fixture's title must differ from the system's";
    TShownDialog dialog(kStyle);
    ASSERT_NE(dialog.adapter, nullptr);
    TSkDialogWnd& adapter = *dialog.adapter;
    const int top = SystemTopBorder(kStyle, DWORD(::GetWindowLongPtrW(dialog.wnd, GWL_EXSTYLE)));
    EXPECT_EQ(adapter.CaptionHeight(true), skinTitle);
    EXPECT_EQ(adapter.CaptionHeight(false), ::GetSystemMetrics(SM_CYCAPTION));
    EXPECT_EQ(adapter.TopOffset(), skinTitle + top);
    EXPECT_EQ(dialog.ClientOrigin().y, adapter.TopOffset());
    // The client is the template's.
    RECT asked{0, 0, 160, 90};
    ::MapDialogRect(dialog.wnd, &asked);
    EXPECT_EQ(dialog.Client().bottom, asked.bottom);
    // The band shows the title's colour down to its skinned bottom, below the system's caption.
    ::SendMessageW(dialog.wnd, WM_NCACTIVATE, TRUE, 0);
    dialog.RepaintFrame();
    const int below = ::GetSystemMetrics(SM_CYCAPTION) + top + 2;
    ASSERT_LT(below, adapter.TopOffset());
    EXPECT_EQ(Rgb(ad::test::ShownWindowPixel(dialog.wnd, 60, below)), Rgb(kActiveTitleColor));
    // Once the skin lets go the frame is the system's, the client unchanged.
    PurgeProviderList();
    FreeProviderList();
    EXPECT_EQ(dialog.ClientOrigin().y, ::GetSystemMetrics(SM_CYCAPTION) + top);
    EXPECT_EQ(dialog.Client().bottom, asked.bottom);
}

// What a message box's layout looked like (the OK button's place in its client).
struct TBoxLayout {
    int ClientHeight = -1, ButtonBottom = -1;
    bool Adapted = false;
};
TBoxLayout g_box;
BOOL CALLBACK MeasureBox(HWND wnd, LPARAM) {
    if (GetWndClassName(wnd) != "#32770") return TRUE;
    RECT client{}, button{};
    ::GetClientRect(wnd, &client);
    ::GetWindowRect(::GetDlgItem(wnd, IDOK), &button);
    ::MapWindowPoints(nullptr, wnd, reinterpret_cast<POINT*>(&button), 2);
    g_box = {int(client.bottom), int(button.bottom), ::GetPropW(wnd, kSkinAdapterProp) != nullptr};
    ::PostMessageW(wnd, WM_COMMAND, IDOK, 0);
    return FALSE;
}
void CALLBACK MeasureBoxes(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    ::EnumThreadWindows(::GetCurrentThreadId(), &MeasureBox, 0);
}
TBoxLayout ShowMeasuredBox() {
    g_box = {};
    ::SetTimer(nullptr, 0, 200, &MeasureBoxes);
    ::MessageBoxW(nullptr, L"The text of the box", L"Measured box", MB_OK);
    return g_box;
}

TEST(SkinnedDialogTitle, AMessageBoxKeepsItsLayoutUnderTheSkinsTitle) {
    const TBoxLayout native = ShowMeasuredBox();
    ASSERT_FALSE(native.Adapted);
    ASSERT_GT(native.ClientHeight, 0);
    TFormSkinFixture skin;
    const TBoxLayout skinned = ShowMeasuredBox();
    EXPECT_TRUE(skinned.Adapted);
    EXPECT_EQ(skinned.ClientHeight, native.ClientHeight);
    EXPECT_EQ(skinned.ButtonBottom, native.ButtonBottom);
    PurgeProviderList();
}

}  // namespace
}  // namespace ad::skin::forms
