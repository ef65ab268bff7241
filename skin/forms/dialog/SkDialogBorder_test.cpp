// The extended border of a skinned standard dialog: an ownerless dialog
// gets its border window with the manager's extended borders, placed round
// the dialog by the skin's shadow margins (none where layered alpha does not
// blend), showing the dialog's frame with the client cut out; it follows the
// dialog's moves and activation, hands its clicks to the dialog, goes when
// the dialog hides or goes, and leaves no window or GDI object behind.
#include <gtest/gtest.h>

#include "framework/Handles.h"
#include "skin/engine/image/SkinBitmaps.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/SkinHook.h"
#include "skin/forms/testkit/SkDialogTestKit.h"
#include "skin/forms/testkit/SkinFormsTestKit.h"

namespace ad::skin::forms {
namespace {

using namespace test;

constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// The fixture skin with extended borders on; the display blends layered
// alpha or not as asked.
struct TBorderSkin {
    explicit TBorderSkin(bool alphaShows) {
        TSkBorderForm::AlphaShowsSeam = alphaShows ? +[] { return true; } : +[] { return false; };
        skin.Manager->SetExtendedBorders(true);
    }
    ~TBorderSkin() {
        skin.Manager->SetExtendedBorders(false);
        TSkBorderForm::AlphaShowsSeam = nullptr;
    }
    // The shadow margins the skin asks for where they can show.
    TMargins Expected(bool alphaShows) const {
        if (!alphaShows) return {};
        return skin.Manager->Skin()->ExtBorderInsets;
    }
    TFormSkinFixture skin;
};

RECT WindowRect(HWND wnd) {
    RECT r{};
    ::GetWindowRect(wnd, &r);
    return r;
}

uint32_t ImagePixel(const TSkinCacheImage* image, int x, int y) { return GetPixel32(image->View(), x, y); }

TEST(SkinnedDialogBorder, AppearsRoundTheDialogWhereTheLayoutSaysFollowsItAndGoesWithIt) {
    for (const bool alphaShows : {true, false}) {
        SCOPED_TRACE(alphaShows ? "layered alpha blends" : "layered alpha does not blend");
        TBorderSkin skin(alphaShows);
        const TMargins s = skin.Expected(alphaShows);
        if (alphaShows) { ASSERT_GT(s.Left + s.Top + s.Right + s.Bottom, 0) << "the fixture's shadow must have margins"; }
        const int windowsBefore = TSkBorderForm::LiveWindows();
        HWND bwnd = nullptr;
        {
            TShownDialog dialog(kStyle);
            ASSERT_NE(dialog.adapter, nullptr);
            TSkDialogWnd& adapter = *dialog.adapter;
            TSkBorderForm* border = adapter.BorderForm();
            ASSERT_NE(border, nullptr);
            bwnd = border->Handle();
            ASSERT_NE(bwnd, nullptr);
            EXPECT_TRUE(::IsWindowVisible(bwnd));
            EXPECT_EQ(::GetWindow(bwnd, GW_OWNER), dialog.wnd);
            EXPECT_EQ(::GetWindowLongPtrW(bwnd, GWL_EXSTYLE) & LONG_PTR(WS_EX_LAYERED), LONG_PTR(WS_EX_LAYERED));
            EXPECT_EQ(::GetWindow(bwnd, GW_HWNDNEXT), dialog.wnd) << "directly above the dialog";

            // The window's rectangle grown by the shadow margins; the skin's
            // title is the window's own, so nothing more is added.
            auto expectPlaced = [&](const char* when) {
                const RECT d = WindowRect(dialog.wnd), b = WindowRect(bwnd);
                EXPECT_EQ(b.left, d.left - s.Left) << when;
                EXPECT_EQ(b.top, d.top - s.Top) << when;
                EXPECT_EQ(b.right, d.right + s.Right) << when;
                EXPECT_EQ(b.bottom, d.bottom + s.Bottom) << when;
            };
            expectPlaced("shown");

            // The image handed over is the dialog's frame inside the margins, opaque.
            const int titleY = adapter.TopOffset() / 2;
            ::SendMessageW(dialog.wnd, WM_NCACTIVATE, TRUE, 0);
            ad::test::PumpPending();
            const uint32_t active = ImagePixel(adapter.BorderImage(), s.Left + 60, s.Top + titleY);
            EXPECT_EQ(active & 0xFFFFFFu, Rgb(kActiveTitleColor));
            EXPECT_EQ(active >> 24, 255u);
            EXPECT_EQ(active & 0xFFFFFFu, CachePixel(adapter, 60, titleY));
            EXPECT_TRUE(border->ShowsCurrentImage());

            // Its region leaves the dialog's client out and keeps the title.
            OwnedRegion region(::CreateRectRgn(0, 0, 0, 0));
            ASSERT_NE(::GetWindowRgn(bwnd, region.Get()), ERROR);
            const POINT client = dialog.ClientOrigin();
            const RECT cr = dialog.Client();
            EXPECT_FALSE(::PtInRegion(region.Get(), s.Left + client.x + cr.right / 2, s.Top + client.y + cr.bottom / 2));
            EXPECT_FALSE(::PtInRegion(region.Get(), s.Left + client.x, s.Top + client.y));
            EXPECT_TRUE(::PtInRegion(region.Get(), s.Left + client.x, s.Top + client.y - 1));
            EXPECT_TRUE(::PtInRegion(region.Get(), s.Left + 60, s.Top + titleY));

            // A move takes the border along without a new image; an
            // activation change hands the new look over.
            const size_t images = border->ImageUpdates();
            const RECT d = WindowRect(dialog.wnd);
            ::SetWindowPos(dialog.wnd, nullptr, d.left + 37, d.top + 21, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            ad::test::PumpPending();
            // Wine's display driver answers the move with exposes of the
            // dialog that it handles by raising the dialog over the windows
            // overlapping them, its border window included, with no message
            // to either window. On a busy machine they arrive after the next
            // update has restacked the border, and leave it under the dialog.
            // They are taken now (reading the cursor makes the display answer,
            // and its events of the move come before the answer): the update
            // below has to put the border back above the dialog.
            POINT cursor{};
            ::GetCursorPos(&cursor);
            ad::test::PumpUntil([&] { return ::GetWindow(dialog.wnd, GW_HWNDPREV) != bwnd; }, 2000);
            expectPlaced("moved");
            EXPECT_EQ(border->ImageUpdates(), images);
            ::SendMessageW(dialog.wnd, WM_NCACTIVATE, FALSE, 0);
            ad::test::PumpPending();
            EXPECT_GT(border->ImageUpdates(), images);
            EXPECT_EQ(ImagePixel(adapter.BorderImage(), s.Left + 60, s.Top + titleY) & 0xFFFFFFu, 0x808080u);
            EXPECT_TRUE(border->ShowsCurrentImage());

            // Hidden with the dialog, back when it shows again.
            ::ShowWindow(dialog.wnd, SW_HIDE);
            ad::test::PumpPending();
            EXPECT_FALSE(::IsWindow(bwnd));
            EXPECT_EQ(border->Handle(), nullptr);
            EXPECT_EQ(TSkBorderForm::LiveWindows(), windowsBefore);
            ::ShowWindow(dialog.wnd, SW_SHOWNA);
            ad::test::PumpPending();
            ASSERT_EQ(adapter.BorderForm(), border);
            bwnd = border->Handle();
            ASSERT_NE(bwnd, nullptr);
            EXPECT_TRUE(::IsWindowVisible(bwnd));
            expectPlaced("shown again");
        }
        // Gone with the dialog.
        PurgeProviderList();
        EXPECT_FALSE(::IsWindow(bwnd));
        EXPECT_EQ(TSkBorderForm::LiveWindows(), windowsBefore);
    }
}

TEST(SkinnedDialogBorder, OnlyWithExtendedBordersAndComesAndGoesWithTheSetting) {
    TFormSkinFixture skin;
    TShownDialog dialog(kStyle);
    ASSERT_NE(dialog.adapter, nullptr);
    EXPECT_EQ(dialog.adapter->BorderForm(), nullptr);
    skin.Manager->SetExtendedBorders(true);
    ad::test::PumpPending();
    ASSERT_NE(dialog.adapter->BorderForm(), nullptr);
    HWND bwnd = dialog.adapter->BorderForm()->Handle();
    ASSERT_NE(bwnd, nullptr);
    EXPECT_TRUE(::IsWindowVisible(bwnd));
    skin.Manager->SetExtendedBorders(false);
    ad::test::PumpPending();
    EXPECT_EQ(dialog.adapter->BorderForm(), nullptr);
    EXPECT_FALSE(::IsWindow(bwnd));
}

TEST(SkinnedDialogBorder, TheBordersCloseButtonTurnsHotAndClosesTheDialog) {
    TBorderSkin skin(true);
    const TMargins s = skin.Expected(true);
    TCommandRecorder recorder;
    TShownDialog dialog(kStyle, &TCommandRecorder::Proc);
    ASSERT_NE(dialog.adapter, nullptr);
    TSkBorderForm* border = dialog.adapter->BorderForm();
    ASSERT_TRUE(border && border->Handle());
    HWND bwnd = border->Handle();
    const TRect close = dialog.adapter->CloseRect();
    ASSERT_FALSE(IsEmpty(close));
    const RECT b = WindowRect(bwnd);
    const LPARAM at = MAKELPARAM(b.left + s.Left + (close.Left + close.Right) / 2, b.top + s.Top + (close.Top + close.Bottom) / 2);
    // The border window answers the hit test as its frame and knows the button under the point.
    EXPECT_EQ(::SendMessageW(bwnd, WM_NCHITTEST, 0, at), LRESULT(kHitBorder));
    EXPECT_EQ(border->HitTest({short(LOWORD(at)), short(HIWORD(at))}), HTCLOSE);
    // Pointed at, the button is hot in the border's image; off it, normal again.
    const int cx = s.Left + (close.Left + close.Right) / 2, cy = s.Top + (close.Top + close.Bottom) / 2;
    ::SendMessageW(bwnd, WM_NCMOUSEMOVE, kHitBorder, at);
    EXPECT_EQ(ImagePixel(dialog.adapter->BorderImage(), cx, cy) & 0xFFFFFFu, 0xC03030u);
    EXPECT_EQ(dialog.adapter->HotElement(), HTCLOSE);
    EXPECT_TRUE(border->ShowsCurrentImage()) << "the hot look is handed to the border window";
    ::SendMessageW(bwnd, WM_NCMOUSEMOVE, kHitBorder, MAKELPARAM(b.left + s.Left + 60, b.top + cy));
    EXPECT_EQ(ImagePixel(dialog.adapter->BorderImage(), cx, cy) & 0xFFFFFFu, 0xC03020u);
    EXPECT_EQ(dialog.adapter->HotElement(), 0);
    ::SendMessageW(bwnd, WM_NCLBUTTONDOWN, kHitBorder, at);
    ::SendMessageW(bwnd, WM_NCLBUTTONUP, kHitBorder, at);
    ad::test::PumpPending();
    ASSERT_EQ(recorder.Commands.size(), 1u);
    EXPECT_EQ(recorder.Commands[0], WPARAM(IDCANCEL));
}

TEST(SkinnedDialogBorder, DialogsOpenedAndClosedLeaveNoBorderWindowOrGdiObject) {
    TBorderSkin skin(true);
    const int windows = TSkBorderForm::LiveWindows();
    long objects = 0;
    for (int i = 0; i < 60; ++i) {
        {
            TShownDialog dialog(kStyle);
            ASSERT_NE(dialog.adapter, nullptr);
            ASSERT_TRUE(dialog.adapter->BorderForm() && dialog.adapter->BorderForm()->Handle()) << "round " << i;
            ASSERT_EQ(TSkBorderForm::LiveWindows(), windows + 1);
        }
        PurgeProviderList();
        ad::test::PumpPending();
        ASSERT_EQ(TSkBorderForm::LiveWindows(), windows) << "round " << i;
        if (i == 9) objects = LiveGdiObjects();
    }
    EXPECT_EQ(LiveGdiObjects(), objects);
}

}  // namespace
}  // namespace ad::skin::forms
