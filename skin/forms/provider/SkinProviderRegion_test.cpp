// The form's window region: the skin's key-coloured corners cut out, the
// inner rectangle when maximised, the full rectangle without masks, a failing
// system call tried a bounded number of times without leaking, and the shape
// kept through a colour change.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "framework/Handles.h"
#include "framework/WindowSubclass.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/testkit/SkinFormsTestKit.h"
#include "testsupport/ForeignForeground.h"

namespace ad::skin::forms {
namespace {

using namespace test;

// The window's region (window coordinates); empty owner when it has none.
OwnedRegion RegionOf(HWND wnd) {
    OwnedRegion region(::CreateRectRgn(0, 0, 0, 0));
    if (::GetWindowRgn(wnd, region.Get()) == ERROR) return OwnedRegion();
    return region;
}

TEST(SkinProviderRegion, KeyColouredCornersLieOutsideTheRegion) {
    TSkinnedForm f;
    ASSERT_NE(f.provider, nullptr);
    f.PaintFrame();
    HWND wnd = f.wnd;
    OwnedRegion region = RegionOf(wnd);
    ASSERT_TRUE(region);
    RECT wr{};
    ::GetWindowRect(wnd, &wr);
    const int w = wr.right - wr.left, h = wr.bottom - wr.top;
    struct Case {
        const char* point;
        int x, y;
        bool inside;
    } cases[] = {
        {"top left corner", 0, 0, false},      {"its edge neighbour", 2, 0, false}, {"below it", 0, 2, false},
        {"diagonal", 1, 1, true},              {"top right corner", w - 1, 0, false},
        {"bottom left corner", 0, h - 1, false}, {"bottom right corner", w - 1, h - 1, false},
        {"past the cut", 3, 0, true},          {"centre", w / 2, h / 2, true},
    };
    for (const Case& c : cases) EXPECT_EQ(::PtInRegion(region.Get(), c.x, c.y) != 0, c.inside) << c.point;
}

TEST(SkinProviderRegion, AMaximisedFormGetsTheRectangleInsideItsFrame) {
    TSkinnedForm f;
    ASSERT_NE(f.provider, nullptr);
    f.PaintFrame();
    HWND wnd = f.wnd;
    TSkinProvider* provider = f.provider;
    ::ShowWindow(wnd, SW_MAXIMIZE);
    ad::test::PumpPending();
    provider->Region().UpdateFormRegion(false, true);
    OwnedRegion region = RegionOf(wnd);
    ASSERT_TRUE(region);
    RECT box{}, wr{};
    ::GetRgnBox(region.Get(), &box);
    ::GetWindowRect(wnd, &wr);
    const int a = ::GetSystemMetrics(SM_CXFRAME);
    EXPECT_EQ(box.left, a);
    EXPECT_EQ(box.top, a);
    EXPECT_EQ(box.right, wr.right - wr.left - a);
    EXPECT_EQ(box.bottom, wr.bottom - wr.top - a);
    EXPECT_TRUE(::PtInRegion(region.Get(), a, a)) << "no corner is cut";
    ::ShowWindow(wnd, SW_RESTORE);
}

TEST(SkinProviderRegion, ASkinWithoutMasksGivesTheFullRectangle) {
    TSkinnedForm f(TFormBorderStyle::bsSizeable, 320, 220, false);
    ASSERT_NE(f.provider, nullptr);
    f.PaintFrame();
    HWND wnd = f.wnd;
    TSkinProvider* provider = f.provider;
    provider->Region().CollectMaskRects();
    EXPECT_TRUE(provider->Region().MaskRects().empty());
    OwnedRegion region = RegionOf(wnd);
    ASSERT_TRUE(region);
    RECT box{}, wr{};
    ::GetRgnBox(region.Get(), &box);
    ::GetWindowRect(wnd, &wr);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, wr.right - wr.left);
    EXPECT_EQ(box.bottom, wr.bottom - wr.top);
    EXPECT_TRUE(::PtInRegion(region.Get(), 0, 0));
}

TEST(SkinProviderRegion, AFailingSetWindowRgnIsTriedThreeTimesThenWaitsForTheNextPaint) {
    TSkinnedForm f;
    ASSERT_NE(f.provider, nullptr);
    f.PaintFrame();
    TSkinProvider* provider = f.provider;
    ::SetWindowRgn(f.wnd, nullptr, FALSE);  // a window keeping its shape is not reshaped
    static int calls = 0;
    calls = 0;
    const TSkRegionPart::TSetWindowRgn real = TSkRegionPart::SetWindowRegion;
    TSkRegionPart::SetWindowRegion = [](HWND, HRGN, BOOL) -> int {
        ++calls;
        return 0;
    };
    const long gdi = LiveGdiObjects();
    EXPECT_FALSE(provider->Region().UpdateFormRegion(false, true));
    TSkRegionPart::SetWindowRegion = real;
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(provider->Region().Pending());
    EXPECT_EQ(LiveGdiObjects(), gdi) << "the refused region is deleted";

    EXPECT_TRUE(provider->Region().UpdateFormRegion(false, true));
    EXPECT_FALSE(provider->Region().Pending());
    EXPECT_EQ(LiveGdiObjects(), gdi) << "the system owns the applied region";
}

// Reshaping a shown window repaints all of it: the region it has already is
// not set again, a different one is.
TEST(SkinProviderRegion, TheRegionTheWindowHasIsNotSetAgain) {
    TSkinnedForm f;
    ASSERT_NE(f.provider, nullptr);
    f.PaintFrame();
    static int calls = 0;
    calls = 0;
    const TSkRegionPart::TSetWindowRgn real = TSkRegionPart::SetWindowRegion;
    TSkRegionPart::SetWindowRegion = [](HWND wnd, HRGN region, BOOL redraw) -> int {
        ++calls;
        return ::SetWindowRgn(wnd, region, redraw);
    };
    const long gdi = LiveGdiObjects();
    EXPECT_TRUE(f.provider->Region().UpdateFormRegion(false, true));
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(f.provider->Region().Pending());
    ::SetWindowRgn(f.wnd, nullptr, FALSE);
    EXPECT_TRUE(f.provider->Region().UpdateFormRegion(true, true));
    EXPECT_EQ(calls, 1);
    TSkRegionPart::SetWindowRegion = real;
    EXPECT_TRUE(RegionOf(f.wnd)) << "shaped again";
    EXPECT_EQ(LiveGdiObjects(), gdi);
}

// A colour change keeps the shape: the window is not reshaped. Another skin
// reshapes it: without masks the corners come back, with them they go again.
TEST(SkinProviderRegion, OnlyAChangeOfSkinReshapesTheForm) {
    TSkinnedForm f;
    ASSERT_NE(f.provider, nullptr);
    f.PaintFrame();
    static int reshapes = 0;
    const TSkRegionPart::TSetWindowRgn real = TSkRegionPart::SetWindowRegion;
    TSkRegionPart::SetWindowRegion = [](HWND wnd, HRGN region, BOOL redraw) -> int {
        ++reshapes;
        return ::SetWindowRgn(wnd, region, redraw);
    };
    TSkinManager& manager = *f.skin.Manager;
    struct Case {
        const char* change;
        std::function<void()> apply;
        bool reshaped, cornerInside;
    } cases[] = {
        {"hue", [&] { manager.SetHueOffset(90); }, false, false},
        {"brightness", [&] { manager.SetBrightness(-20); }, false, false},
        {"a skin without masks", [&] { manager.SetSkinName("Plain"); }, true, true},
        {"a skin with masks again", [&] { manager.SetSkinName("Forms"); }, true, false},
    };
    for (const Case& c : cases) {
        reshapes = 0;
        c.apply();
        f.PaintFrame();
        ad::test::PumpPending();
        EXPECT_EQ(reshapes > 0, c.reshaped) << c.change;
        OwnedRegion region = RegionOf(f.wnd);
        ASSERT_TRUE(region) << c.change;
        EXPECT_EQ(::PtInRegion(region.Get(), 0, 0) != 0, c.cornerInside) << c.change;
    }
    TSkRegionPart::SetWindowRegion = real;
}

TEST(SkinProviderRegion, AWindowAskingNotToBeShapedKeepsItsShapeUntilItsImageIsReady) {
    TFormSkinFixture skin;
    auto form = std::make_unique<TForm>(nullptr);
    form->Tag = 0x100;  // made by hand below
    form->SetBounds(60, 60, 300, 200);
    // Hidden: a form skinned while it shows has its image and region at once.
    HWND wnd = form->Handle();
    TSkinProvider* provider = TSkinProvider::CreateRuntime(form.get());
    provider->RunDeferredStart();
    // A layer above the provider answers the query.
    TWindowSubclass optOut(wnd, [](TMessage& m) {
        if (m.Msg != SKM_REGIONQUERY) return false;
        m.Result = LRESULT(m.WParam);
        return true;
    });
    EXPECT_TRUE(provider->Region().UpdateFormRegion(false, true));
    EXPECT_FALSE(RegionOf(wnd)) << "no image yet: no region";
    form->Hide();
}

// What the screen shows of a window, row by row (window coordinates).
std::vector<COLORREF> PixelsOf(HWND wnd) {
    RECT r{};
    ::GetWindowRect(wnd, &r);
    std::vector<COLORREF> pixels;
    HDC dc = ::GetWindowDC(wnd);
    for (int y = 0; y < r.bottom - r.top; ++y)
        for (int x = 0; x < r.right - r.left; ++x) pixels.push_back(::GetPixel(dc, x, y));
    ::ReleaseDC(wnd, dc);
    return pixels;
}

LRESULT CALLBACK PlainWindowProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) { return ::DefWindowProcW(wnd, msg, wp, lp); }

// Minimised, a form is the stub the system shows for it (under Wine without
// a window manager, a caption at the screen's bottom left): painted as the
// system paints an unskinned window's, whole (no region cut from the normal
// frame), and a double click on it, as the mouse gives it, restores the
// form in its skinned shape. With and without a border window.
TEST(SkinProviderRegion, AMinimisedFormIsTheSystemsStubAndADoubleClickRestoresIt) {
    WNDCLASSW plainClass{};
    plainClass.lpfnWndProc = PlainWindowProc;
    plainClass.hInstance = ::GetModuleHandleW(nullptr);
    plainClass.lpszClassName = L"SkinProviderRegionPlainStub";
    ::RegisterClassW(&plainClass);
    for (const bool borderWindow : {false, true}) {
        SCOPED_TRACE(borderWindow ? "with a border window" : "without a border window");
        TSkinnedForm f;
        ASSERT_NE(f.provider, nullptr);
        f.skin.Manager->AnimEffects.Minimizing.Active = false;
        if (borderWindow) {
            TSkBorderForm::AlphaShowsSeam = +[] { return true; };
            f.skin.Manager->AnimEffects.SkinChanging.Active = false;
            f.skin.Manager->SetExtendedBorders(true);
            ad::test::PumpPending();
            ASSERT_TRUE(f.provider->BorderForm() && f.provider->BorderForm()->Handle());
        }
        f.PaintFrame();
        HWND wnd = f.wnd;
        ASSERT_TRUE(RegionOf(wnd));
        ::SendMessageW(wnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        ad::test::PumpPending();
        ASSERT_TRUE(::IsIconic(wnd));
        EXPECT_FALSE(RegionOf(wnd)) << "the stub shows whole";
        // An unskinned window of the same caption and style, minimised beside
        // it, and another program's window in front: both stubs inactive.
        const DWORD style = DWORD(::GetWindowLongPtrW(wnd, GWL_STYLE)) & ~(WS_MINIMIZE | WS_VISIBLE);
        HWND plain = ::CreateWindowExW(0, plainClass.lpszClassName, L"Skinned form", style, 400, 300, 320, 220,
                                       nullptr, nullptr, plainClass.hInstance, nullptr);
        ::ShowWindow(plain, SW_SHOWMINNOACTIVE);
        ad::test::TForeignForeground other;
        RECT stub{}, plainStub{};
        ::GetWindowRect(wnd, &stub);
        ::GetWindowRect(plain, &plainStub);
        ASSERT_EQ(stub.right - stub.left, plainStub.right - plainStub.left);
        ASSERT_EQ(stub.bottom - stub.top, plainStub.bottom - plainStub.top);
        ::RedrawWindow(wnd, nullptr, nullptr, kRedrawFrameNow);
        ::RedrawWindow(plain, nullptr, nullptr, kRedrawFrameNow);
        const std::vector<COLORREF> skinned = PixelsOf(wnd), system = PixelsOf(plain);
        size_t differing = 0;
        for (size_t i = 0; i < skinned.size(); ++i) differing += skinned[i] != system[i];
        EXPECT_EQ(differing, 0u) << "of " << skinned.size() << " pixels";
        const POINT centre{(stub.left + stub.right) / 2, (stub.top + stub.bottom) / 2};
        EXPECT_EQ(::WindowFromPoint(centre), wnd);

        ad::test::MoveMouseTo(centre);
        for (int click = 0; click < 2; ++click) {
            ad::test::InputLeftButton(true);
            ad::test::InputLeftButton(false);
        }
        EXPECT_TRUE(ad::test::PumpUntil([&] { return !::IsIconic(wnd); }, 3000)) << "restored by the double click";
        ad::test::PumpPending();
        RECT restored{};
        ::GetWindowRect(wnd, &restored);
        EXPECT_EQ(restored.right - restored.left, 320);
        EXPECT_EQ(restored.bottom - restored.top, 220);
        // Shaped by the skin again: the frame's cut corner, or under a
        // border window the window's own frame, lies outside.
        OwnedRegion region = RegionOf(wnd);
        ASSERT_TRUE(region);
        EXPECT_FALSE(::PtInRegion(region.Get(), 0, 0));
        EXPECT_TRUE(::PtInRegion(region.Get(), 160, 110));
        ::DestroyWindow(plain);
        TSkBorderForm::AlphaShowsSeam = nullptr;
    }
}

}  // namespace
}  // namespace ad::skin::forms
