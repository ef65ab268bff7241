// Scrolling containers: a box that holds controls shows its section behind
// its children, its frame from the same image and the skin's bars; a box
// that holds none is a scrolling window only; a control that paints its own
// client area keeps it and gets the skinned frame and bars. The kinds'
// table makes both.
#include "skin/adapters/SkScrollBoxWnd.h"

#include <gtest/gtest.h>

#include "framework/ExtCtrls.h"
#include "framework/Forms.h"
#include "framework/RedrawFlags.h"
#include "framework/testkit/PrintTestKit.h"
#include "skin/adapters/SkAdapterTable.h"
#include "skin/adapters/testkit/BarAdapterTestKit.h"

namespace ad::skin::adapters {
namespace {

using namespace test;
using ad::test::ShownPixel;
using ad::test::ShownWindowPixel;

constexpr COLORREF kOwnPaint = RGB(0x12, 0x9A, 0x34);  // what the native control paints itself

// Erasing is reported as done without painting, and painting fills the whole client area with
// kOwnPaint. Any kOwnPaint pixel a test reads was therefore drawn by the control itself.
LRESULT CALLBACK PaintsItself(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_ERASEBKGND) return 1;
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(wnd, &ps);
        RECT r{};
        ::GetClientRect(wnd, &r);
        OwnedBrush brush(::CreateSolidBrush(kOwnPaint));
        ::FillRect(dc, &r, brush.Get());
        ::EndPaint(wnd, &ps);
        return 0;
    }
    return ::DefWindowProcW(wnd, msg, w, l);
}

const wchar_t* NativeClass() {
    // The static initialiser registers the class once per process. The name is returned even if
    // RegisterClassW failed.
    static const wchar_t* name = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = PaintsItself;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"AdTestNativePaint";
        ::RegisterClassW(&wc);
        return L"AdTestNativePaint";
    }();
    return name;
}

void Redraw(HWND wnd) {
    ::RedrawWindow(wnd, nullptr, nullptr, kRedrawWholeNow);
}

// Both kinds are built on one window. The first adapter is released before the second is made, so
// only one adapter is attached at a time.
TEST(SkScrollBoxWnd, TheKindsTableMakesBoth) {
    TAdapterSkinFixture skin{BarAdapterSkin()};
    THostWindow host;
    HWND box = host.AddChild(NativeClass(), 0, 0, 10, 10, 120, 80);
    auto made = CreateAdapter(akScrollControl, box, &skin.Manager, {});
    EXPECT_NE(dynamic_cast<TSkScrollBoxWnd*>(made.get()), nullptr);
    EXPECT_EQ(made->SkinData()->SkinSection(), "PANEL_LOW");
    made.reset();
    made = CreateAdapter(akNativePaint, box, &skin.Manager, {});
    EXPECT_NE(dynamic_cast<TSkNativePaint*>(made.get()), nullptr);
    EXPECT_EQ(made->SkinData()->SkinSection(), "TRANSPARENT");
}

TEST(SkScrollBoxWnd, ABoxOfControlsShowsItsSectionFrameAndSkinnedBars) {
    TAdapterSkinFixture skin{BarAdapterSkin()};
    TForm form(nullptr);
    form.SetBounds(40, 40, 320, 220);
    // A TPanel accepts controls, so HoldsControls is true and the container branch runs.
    auto* box = new TPanel(&form);  // a container: it accepts controls
    box->SetParent(&form);
    box->SetBevelOuter(TBevelCut::bvNone);
    box->SetBounds(10, 10, 200, 120);
    form.Show();
    HWND wnd = box->Handle();
    ::SetWindowLongPtrW(wnd, GWL_STYLE, ::GetWindowLongPtrW(wnd, GWL_STYLE) | WS_VSCROLL);
    ::SetWindowLongPtrW(wnd, GWL_EXSTYLE, ::GetWindowLongPtrW(wnd, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    // A range of 0..300 with a page of 100 makes the content scrollable, so the vertical bar is
    // needed.
    SCROLLINFO info{sizeof(info), SIF_ALL, 0, 300, 100, 0, 0};
    ::SetScrollInfo(wnd, SB_VERT, &info, FALSE);
    // The child sits at client point 20,20 with size 30x20, which covers the point 25,25 tested
    // below.
    HWND child = ::CreateWindowExW(0, NativeClass(), L"", WS_CHILD | WS_VISIBLE, 20, 20, 30, 20, wnd, nullptr,
                                   ::GetModuleHandleW(nullptr), nullptr);
    auto adapter = AttachAdapter<TSkScrollBoxWnd>(wnd, skin.Manager, box);
    ::SetWindowPos(wnd, nullptr, 0, 0, 0, 0, kFrameChangeFlags);
    Redraw(wnd);
    EXPECT_TRUE(adapter->VertBar().Visible);
    // Client point 3,3 lies outside the child, so it shows the box's own section.
    EXPECT_EQ(ShownPixel(wnd, 3, 3), kPanelLowColor);
    EXPECT_EQ(ShownPixel(wnd, 25, 25), kOwnPaint) << "its child paints itself";
    RECT window{};
    ::GetWindowRect(wnd, &window);
    const int h = window.bottom - window.top;
    // These points are the top-left corner, the middle of the left edge and the bottom row near
    // the left. All three lie inside the frame strips drawn from the cache.
    for (const TPoint at : {TPoint{0, 0}, TPoint{1, h / 2}, TPoint{5, h - 1}})
        EXPECT_EQ(ShownWindowPixel(wnd, at.X, at.Y), kPanelLowColor) << at.X << "," << at.Y;
    // Its section has no border mask, yet the box keeps its 2-pixel frame.
    POINT origin{0, 0};
    ::ClientToScreen(wnd, &origin);
    // The client area starts exactly 2 pixels in from the window corner on each axis.
    EXPECT_EQ(origin.x - window.left, 2);
    EXPECT_EQ(origin.y - window.top, 2);
    // The bar is the skin's: its first arrow at the top right inside the frame.
    const TRect bar = adapter->BarRect(adapter->VertBar());
    ASSERT_GT(bar.Width(), 0);
    // One pixel inside the bar's top-left corner, converted to window coordinates, falls on its
    // first arrow.
    const COLORREF arrow = ShownWindowPixel(wnd, bar.Left - window.left + 1, bar.Top - window.top + 1);
    // Neither system button colour appears there, so the skin drew the arrow and not the system.
    EXPECT_NE(arrow, ::GetSysColor(COLOR_BTNFACE));
    EXPECT_NE(arrow, ::GetSysColor(COLOR_3DHILIGHT));
    ::DestroyWindow(child);
}

TEST(SkScrollBoxWnd, AForeignBoxIsAScrollingWindowOnly) {
    TAdapterSkinFixture skin{BarAdapterSkin()};
    THostWindow host;
    HWND box = host.AddChild(NativeClass(), WS_VSCROLL, WS_EX_CLIENTEDGE, 10, 10, 120, 80);
    // No control is passed, so HoldsControls is false and the box paints nothing in its client
    // area.
    auto adapter = AttachAdapter<TSkScrollBoxWnd>(box, skin.Manager);
    Redraw(box);
    EXPECT_EQ(ShownPixel(box, 3, 3), kOwnPaint) << "it holds no controls: the box paints nothing in it";
}

TEST(SkNativePaint, KeepsItsOwnClientPaintingInASkinnedFrame) {
    TAdapterSkinFixture skin{BarAdapterSkin()};
    THostWindow host;
    HWND native = host.AddChild(NativeClass(), WS_VSCROLL, WS_EX_CLIENTEDGE, 10, 10, 160, 90);
    SCROLLINFO info{sizeof(info), SIF_ALL, 0, 300, 100, 0, 0};
    ::SetScrollInfo(native, SB_VERT, &info, FALSE);
    // The section is passed as PANEL, so the frame colour can be checked against kPanelColor.
    auto adapter = AttachAdapter<TSkNativePaint>(native, skin.Manager, nullptr, "PANEL");
    ::SetWindowPos(native, nullptr, 0, 0, 0, 0, kFrameChangeFlags);
    Redraw(native);
    // The client keeps the control's own paint, while the window corner shows the skin's frame.
    EXPECT_EQ(ShownPixel(native, 3, 3), kOwnPaint);
    EXPECT_EQ(ShownWindowPixel(native, 0, 0), kPanelColor) << "the frame is the skin's";
    EXPECT_TRUE(adapter->VertBar().Visible);
}

}  // namespace
}  // namespace ad::skin::adapters
