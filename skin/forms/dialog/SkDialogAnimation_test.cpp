// The skinned dialog's image and its show and hide animations, stepped
// directly (never waited for): the image holds the frame and the printed
// children, opaque but where the region cuts; showing draws its first frame
// at once with the dialog see-through under it, and the dialog is itself
// again after the last; a dialog hidden by its cancel fades from the image
// it grabbed, and its adapter stays until the fade has ended.
#include "skin/forms/dialog/SkDialogAnimation.h"

#include <gtest/gtest.h>

#include "framework/Handles.h"
#include "skin/engine/image/SkinBitmaps.h"
#include "skin/engine/skinfile/SkinAnimation.h"
#include "skin/forms/dialog/SkDialogWnd.h"
#include "skin/forms/SkGlowForm.h"
#include "skin/forms/testkit/SkinFormsTestKit.h"
#include "testsupport/GuiTest.h"

namespace ad::skin::forms {
namespace {

using adapters::TSkMainWnd;

// A child window of a class of its own that prints itself in one colour.
constexpr uint32_t kPrintedColour = 0x123456;
LRESULT CALLBACK PrintedChildProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PRINT && (lParam & PRF_CLIENT)) {
        RECT r{};
        ::GetClientRect(wnd, &r);
        OwnedBrush brush(::CreateSolidBrush(RGB(0x12, 0x34, 0x56)));
        ::FillRect(reinterpret_cast<HDC>(wParam), &r, brush.Get());
        return 0;
    }
    return ::DefWindowProcW(wnd, msg, wParam, lParam);
}

const wchar_t* PrintedChildClass() {
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &PrintedChildProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"TPrintedChild";
        return ::RegisterClassW(&wc) != 0;
    }();
    return registered ? L"TPrintedChild" : L"Static";
}

// A modeless dialog with one child that prints itself, skinned through the
// creation hook; a cancel hides it.
struct TPrintingDialog {
    struct alignas(4) Template {
        DLGTEMPLATE Header;
        WORD Menu = 0, Class = 0, Title = 0;
    };
    static INT_PTR CALLBACK Proc(HWND wnd, UINT msg, WPARAM wParam, LPARAM) {
        if (msg == WM_INITDIALOG) {
            ::CreateWindowExW(0, PrintedChildClass(), L"", WS_CHILD | WS_VISIBLE, 20, 20, 80, 26, wnd, nullptr,
                              ::GetModuleHandleW(nullptr), nullptr);
            return TRUE;
        }
        if (msg == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
            ::ShowWindow(wnd, SW_HIDE);
            return TRUE;
        }
        return FALSE;
    }
    TPrintingDialog() {
        Template t{};
        t.Header.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
        t.Header.x = 30;
        t.Header.y = 30;
        t.Header.cx = 150;
        t.Header.cy = 80;
        wnd = ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr), &t.Header, nullptr, &Proc, 0);
        ad::test::PumpPending();
        adapter = dynamic_cast<TSkDialogWnd*>(TSkMainWnd::GetAdapter(wnd));
    }
    ~TPrintingDialog() {
        if (::IsWindow(wnd)) ::DestroyWindow(wnd);
        PurgeProviderList();
    }
    TPrintingDialog(const TPrintingDialog&) = delete;
    TPrintingDialog& operator=(const TPrintingDialog&) = delete;

    // The child's centre in window coordinates.
    TPoint ChildCentre() const {
        HWND child = ::GetWindow(wnd, GW_CHILD);
        RECT wr{}, br{};
        ::GetWindowRect(wnd, &wr);
        ::GetWindowRect(child, &br);
        return {(br.left + br.right) / 2 - wr.left, (br.top + br.bottom) / 2 - wr.top};
    }

    HWND wnd = nullptr;
    TSkDialogWnd* adapter = nullptr;
};

bool Layered(HWND wnd) { return (::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0; }

TEST(SkinnedDialogAnimation, TheImageHoldsFrameAndPrintedChildrenOpaqueButWhereTheRegionCuts) {
    test::TFormSkinFixture skin;
    TPrintingDialog dialog;
    ASSERT_NE(dialog.adapter, nullptr);
    std::unique_ptr<TSkinCacheImage> image = GrabDialogImage(*dialog.adapter);
    ASSERT_TRUE(image);
    RECT wr{};
    ::GetWindowRect(dialog.wnd, &wr);
    ASSERT_EQ(image->Width(), wr.right - wr.left);
    ASSERT_EQ(image->Height(), wr.bottom - wr.top);
    const TImageView32 view = image->View();
    const TImageView32 cache = dialog.adapter->SkinData()->CacheImage->View();
    // The title band is the frame's; the child is printed over the client's background.
    const int titleY = dialog.adapter->TopOffset() / 2;
    EXPECT_EQ(GetPixel32(view, view.Width / 2, titleY) & 0xFFFFFF, GetPixel32(cache, view.Width / 2, titleY) & 0xFFFFFF);
    const TPoint child = dialog.ChildCentre();
    EXPECT_EQ(GetPixel32(view, child.X, child.Y) & 0xFFFFFF, kPrintedColour);
    EXPECT_NE(GetPixel32(cache, child.X, child.Y) & 0xFFFFFF, kPrintedColour);
    // Opaque where the window shows, see-through where its region cuts the corners.
    OwnedRegion region(::CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(::GetWindowRgn(dialog.wnd, region.Get()), ERROR);
    for (const TPoint p : {TPoint{0, 0}, TPoint{1, 0}, TPoint{view.Width - 1, view.Height - 1},
                           TPoint{view.Width / 2, titleY}, child}) {
        const bool shown = ::PtInRegion(region.Get(), p.X, p.Y) != FALSE;
        EXPECT_EQ(view.Pixel(p.X, p.Y)[3], shown ? 255 : 0) << p.X << "," << p.Y;
    }
}

TEST(SkinnedDialogAnimation, ShowingDrawsTheFirstFrameAtOnceAndTheDialogIsItselfAfterTheLast) {
    test::TFormSkinFixture skin;
    skin.Manager->Effects.SetAllowAnimation(true);
    // The frames' clock stands still, so the timer draws one frame a tick and
    // a loaded machine's late ticks skip none: the animation cannot reach its
    // end before the checks, whatever the time the dialog takes to show. The
    // test runs it to its end itself.
    struct TStillClock {
        TStillClock() { TSkLayeredAnimation::Clock = [] { return uint64_t(0); }; }
        ~TStillClock() { TSkLayeredAnimation::Clock = nullptr; }
    } stillClock;
    skin.Manager->AnimEffects.DialogShow = {true, 1000, atAero};
    TPrintingDialog dialog;
    ASSERT_NE(dialog.adapter, nullptr);
    ASSERT_TRUE(dialog.adapter->Animation);
    TSkFormAnimationRun& run = *dialog.adapter->Animation;
    EXPECT_FALSE(run.Hiding);
    EXPECT_EQ(run.Planned, ShowAnimationFrames(1000, 255, amZoom, {1, 1}, true).size());
    EXPECT_GE(run.Animation->FramesShown(), 1u);
    ASSERT_TRUE(run.Window);
    EXPECT_TRUE(::IsWindowVisible(run.Window->Handle()));
    EXPECT_TRUE(Layered(dialog.wnd)) << "see-through under the frames";
    run.Animation->RunToEnd();
    EXPECT_FALSE(dialog.adapter->AnimationRunning());
    EXPECT_FALSE(Layered(dialog.wnd));
    EXPECT_FALSE(::IsWindowVisible(run.Window->Handle()));
    ad::test::PumpPending();
    EXPECT_FALSE(dialog.adapter->Animation) << "freed once its timer has returned";
    skin.Manager->Effects.SetAllowAnimation(false);
}

TEST(SkinnedDialogAnimation, ACancelledDialogFadesFromItsImageAndKeepsItsAdapterUntilTheFadeEnds) {
    test::TFormSkinFixture skin;
    skin.Manager->Effects.SetAllowAnimation(true);
    skin.Manager->AnimEffects.DialogHide = {true, 1000, atFading};
    const long gdi = LiveGdiObjects();
    {
        TPrintingDialog dialog;
        ASSERT_NE(dialog.adapter, nullptr);
        EXPECT_FALSE(dialog.adapter->Animation) << "no show animation asked for";
        ::SendMessageW(dialog.wnd, WM_COMMAND, IDCANCEL, 0);
        EXPECT_FALSE(::IsWindowVisible(dialog.wnd));
        ASSERT_TRUE(dialog.adapter->Animation);
        TSkFormAnimationRun& run = *dialog.adapter->Animation;
        EXPECT_TRUE(run.Hiding);
        EXPECT_EQ(run.Planned, HideAnimationFrames(1000, 255, amFade, {1, 1}).size());
        EXPECT_TRUE(dialog.adapter->AnimationRunning());
        EXPECT_FALSE(dialog.adapter->HideImage) << "the image went to the animation";
        // The dialog goes while it fades: its adapter stays until the last frame.
        ::DestroyWindow(dialog.wnd);
        PurgeProviderList();
        EXPECT_EQ(ProviderListCount(), 1);
        run.Animation->RunToEnd();
        PurgeProviderList();
        EXPECT_EQ(ProviderListCount(), 0);
    }
    ad::test::PumpPending();
    EXPECT_EQ(LiveGdiObjects(), gdi);
    skin.Manager->Effects.SetAllowAnimation(false);
}

}  // namespace
}  // namespace ad::skin::forms
