// Up-down, track-bar and scroll-bar control adapters: the halves of an
// up-down (odd heights share a row), their states under the mouse and as
// painted; the track bar's thumb where the control puts it, with its ticks;
// the scroll bar's thumb by its range, page and position.
#include "skin/adapters/SkSpinWnds.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include "framework/testkit/PrintTestKit.h"
#include "skin/adapters/testkit/BarAdapterTestKit.h"

namespace ad::skin::adapters {
namespace {

using namespace test;
using ad::test::PrintInto;
using ad::test::TPrintedImage;

TEST(SkSpinWnd, HalvesShareTheMiddleRowOfAnOddHeightAndSkipTheOffset) {
    struct Case {
        const char* name;
        int width, height;
        bool horizontal;
        int offset;
        TRect first, second;
    } cases[] = {
        {"even vertical", 17, 22, false, 0, {0, 0, 17, 11}, {0, 11, 17, 22}},
        {"odd vertical", 17, 23, false, 0, {0, 0, 17, 12}, {0, 11, 17, 23}},
        {"dialog offset", 17, 22, false, 2, {2, 0, 17, 11}, {2, 11, 17, 22}},
        {"odd horizontal", 31, 16, true, 0, {0, 0, 16, 16}, {15, 0, 31, 16}},
    };
    for (const Case& c : cases) {
        const TSpinHalves halves = SpinHalves(c.width, c.height, c.horizontal, c.offset);
        EXPECT_EQ(halves.First, c.first) << c.name;
        EXPECT_EQ(halves.Second, c.second) << c.name;
    }
}

TEST(SkSpinWnd, TheHalfUnderTheMouseIsHotAndPressedWhileHeld) {
    TAdapterSkinFixture skin{BarAdapterSkin()};
    THostWindow host;
    HWND spin = host.AddChild(UPDOWN_CLASSW, 0, 0, 20, 20, 17, 30);
    auto adapter = AttachAdapter<TSkSpinWnd>(spin, skin.Manager);
    struct Case {
        const char* name;
        TPoint cursor;
        bool inside;
        int first, second;
    } cases[] = {
        {"outside", {5, 5}, false, 0, 0},
        {"over the up arrow", {8, 4}, true, 1, 0},
        {"over the down arrow", {8, 25}, true, 0, 1},
    };
    for (const Case& c : cases) {
        int first = -1, second = -1;
        adapter->StatesFor(c.cursor, c.inside, first, second);
        EXPECT_EQ(first, c.first) << c.name;
        EXPECT_EQ(second, c.second) << c.name;
    }
    // Painted: each half in its state's colour (beside its arrow).
    adapter->PrepareCache(2, 1);
    const TImageView32 cache = adapter->SkinData()->CacheImage->View();
    auto at = [&](int x, int y) {
        const uint32_t p = *reinterpret_cast<const uint32_t*>(cache.Pixel(x, y));
        return TColor(((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF));
    };
    EXPECT_EQ(at(2, 3), kSpinPressed);
    EXPECT_EQ(at(2, 26), kSpinHot);
    adapter->PrepareCache(0, 0);
    EXPECT_EQ(at(2, 3), kSpinNormal);
    EXPECT_EQ(at(2, 26), kSpinNormal);
    // An arrow in the section's font colour in each half.
    int arrowPixels = 0;
    for (int y = 0; y < cache.Height; ++y)
        for (int x = 0; x < cache.Width; ++x) arrowPixels += at(x, y) == kSpinArrow;
    EXPECT_GE(arrowPixels, 6);
}

TEST(SkTrackWnd, TheThumbFollowsThePositionAndTicksKeepTheirSide) {
    TAdapterSkinFixture skin{BarAdapterSkin()};
    THostWindow host(360, 200);
    struct Case {
        const char* name;
        DWORD style;
        bool ticksAbove, ticksBelow;
    } cases[] = {
        {"ticks below", TBS_AUTOTICKS, false, true},
        {"ticks on both sides", TBS_AUTOTICKS | TBS_BOTH, true, true},
        {"no ticks", TBS_NOTICKS, false, false},
    };
    for (const Case& c : cases) {
        HWND track = host.AddChild(TRACKBAR_CLASSW, c.style, 0, 10, 20, 300, 44);
        ::SendMessageW(track, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
        auto adapter = AttachAdapter<TSkTrackWnd>(track, skin.Manager);
        for (int position : {0, 4, 10}) {
            ::SendMessageW(track, TBM_SETPOS, TRUE, position);
            RECT thumb{};
            ::SendMessageW(track, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
            const TPrintedImage image = PrintInto(track, WM_PRINT, PRF_CLIENT, 300, 44);
            const int row = (thumb.top + thumb.bottom) / 2;
            int left = -1, right = -1;
            for (int x = 0; x < image.Width; ++x)
                if (image.At(x, row) == kThumbColor) {
                    if (left < 0) left = x;
                    right = x;
                }
            EXPECT_EQ(left, thumb.left) << c.name << " at " << position;
            EXPECT_EQ(right, thumb.right - 1) << c.name << " at " << position;
        }
        // Ticks (the bevel's white side) above or below the thumb's rows.
        RECT thumb{};
        ::SendMessageW(track, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
        bool above = false, below = false;
        const TPrintedImage image = PrintInto(track, WM_PRINT, PRF_CLIENT, 300, 44);
        for (int y = 0; y < image.Height; ++y)
            for (int x = 0; x < image.Width; ++x)
                if (image.At(x, y) == RGB(255, 255, 255)) {
                    if (y < thumb.top) above = true;
                    else if (y >= thumb.bottom) below = true;
                }
        EXPECT_EQ(above, c.ticksAbove) << c.name;
        EXPECT_EQ(below, c.ticksBelow) << c.name;
        adapter.reset();
        ::DestroyWindow(track);
    }
}

// The columns of a horizontal bar's middle row painted in the colour.
std::pair<int, int> ColourRun(const TPrintedImage& image, COLORREF colour) {
    int left = -1, right = -1;
    for (int x = 0; x < image.Width; ++x)
        if (image.At(x, image.Height / 2) == colour) {
            if (left < 0) left = x;
            right = x;
        }
    return {left, right};
}

TEST(SkSBWnd, TheThumbStandsWhereRangePageAndPositionPutIt) {
    TAdapterSkinFixture skin;
    THostWindow host(320, 120);
    const int width = 200, height = 17;
    HWND bar = host.AddChild(L"SCROLLBAR", SBS_HORZ, 0, 10, 10, width, height);
    auto adapter = AttachAdapter<TSkSBWnd>(bar, skin.Manager);
    const int arrow = std::min(skin.Manager.ScrollBarWidth(), width / 2);
    auto set = [&](int min, int max, int page, int position) {
        SCROLLINFO info{sizeof(info), SIF_ALL | SIF_DISABLENOSCROLL, min, max, UINT(page), position, 0};
        ::SendMessageW(bar, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));
        return ColourRun(PrintInto(bar, WM_PRINT, PRF_CLIENT, width, height), kThumbNormal);
    };
    // The page is the whole range: the thumb fills the track, whatever the position.
    for (int position : {0, 5, 9}) {
        const auto [left, right] = set(0, 9, 10, position);
        EXPECT_EQ((left + right + 1) / 2, width / 2) << position;
    }
    // No page: a thumb of the least length, from the first arrow to the second.
    const auto first = set(0, 100, 0, 0);
    const auto last = set(0, 100, 0, 100);
    EXPECT_EQ(first.second - first.first + 1, controls::kMinThumbSize);
    EXPECT_EQ(first.first, arrow);
    EXPECT_EQ(last.second, width - arrow - 1);
    // With a page the thumb moves along as the position grows and ends at the second arrow.
    int previous = -1;
    for (int position : {0, 30, 60, 90}) {
        const auto [left, right] = set(0, 99, 10, position);
        EXPECT_GT(left, previous) << position;
        previous = left;
        if (position == 90) {
            EXPECT_EQ(right, width - arrow - 1);
        }
    }
}

}  // namespace
}  // namespace ad::skin::adapters
