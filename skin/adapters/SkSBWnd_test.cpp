// The scroll-bar control adapter runs the bar itself: presses on arrows and
// page areas scroll at once and repeat on its timer, the thumb follows the
// hit test while held, the parent hears a system bar's codes, the system
// bar's tracking loop never runs; its own scroll bookkeeping, hot page
// areas and the redraw lock. Pixels come from the bar's own DC.
#include "skin/adapters/SkSBWnd.h"

#include <gtest/gtest.h>

#include <windowsx.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/Forms.h"
#include "framework/RedrawFlags.h"
#include "framework/StdCtrls.h"
#include "framework/testkit/PrintTestKit.h"
#include "skin/adapters/testkit/AdapterTestKit.h"
#include "testsupport/GuiTest.h"
#include "testsupport/KeyboardTrace.h"
#include "testsupport/WaitMarkers.h"

namespace ad::skin::adapters {
namespace {

using namespace test;
using namespace controls;
using ad::test::ShownPixel;

constexpr TColor kTrackBeforeHot = 0x00A0C0E0, kTrackAfterHot = 0x00E0C0A0;

COLORREF Rgb(TColor c) { return COLORREF(c & 0xFFFFFF); }
TPoint Middle(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }
LPARAM At(TPoint p) { return MAKELPARAM(p.X, p.Y); }
// A point of an arrow button beside its glyph.
TPoint Beside(const TRect& arrow) { return {arrow.Left + 2, arrow.Top + 2}; }

// A form with a horizontal bar (0..100, page 10, at 40), adapted (unless
// asked not to), and what the form hears of it.
struct TBarForm {
    explicit TBarForm(bool adapt = true) {
        Form.SetBounds(40, 40, 360, 120);
        Bar = new TScrollBar(&Form);
        Bar->SetParent(&Form);
        Bar->SetBounds(10, 10, 300, 17);
        Bar->SetPageSize(10);
        Bar->SetPosition(40);
        Bar->LargeChange = 10;
        Form.Show();
        Heard = std::make_unique<TWindowSubclass>(Form.Handle(), [this](TMessage& m) {
            if (m.Msg == WM_HSCROLL) Codes.emplace_back(LOWORD(m.WParam), HIWORD(m.WParam));
            return false;
        });
        Below = std::make_unique<TSpy>(Bar->Handle());  // what the system bar sees
        if (adapt) Adapter = AttachAdapter<TSkSBWnd>(Bar->Handle(), Skin.Manager, Bar);
        ::RedrawWindow(Bar->Handle(), nullptr, nullptr, kRedrawErasedNow);
    }
    ~TBarForm() { Form.Hide(); }
    HWND Wnd() const { return Bar->Handle(); }
    COLORREF Shown(TPoint p) const { return ShownPixel(Wnd(), p.X, p.Y); }
    LPARAM Screen(TPoint p) const {
        POINT s{p.X, p.Y};
        ::ClientToScreen(Wnd(), &s);
        return MAKELPARAM(s.x, s.y);
    }
    bool HeardCode(int code) const {
        for (const auto& c : Codes)
            if (c.first == code) return true;
        return false;
    }
    TAdapterSkinFixture Skin{AdapterSkin(kTrackBeforeHot, kTrackAfterHot)};
    TForm Form{nullptr};
    TScrollBar* Bar;
    std::vector<std::pair<int, int>> Codes;
    std::unique_ptr<TWindowSubclass> Heard;
    std::unique_ptr<TSpy> Below;
    TSkAdapterPtr<TSkSBWnd> Adapter;
};

TEST(SkSBWnd, APressScrollsAtOnceRepeatsOnItsTimerAndEndsOnRelease) {
    struct Case {
        const char* name;
        int code, step;
        TColor pressed, released;
    } cases[] = {
        {"first arrow", SB_LINEUP, -1, kArrowPressed, kArrowHot},
        {"second arrow", SB_LINEDOWN, 1, kArrowPressed, kArrowHot},
        {"page before the thumb", SB_PAGEUP, -10, kTrackPressed, kTrackBeforeHot},
        {"page after the thumb", SB_PAGEDOWN, 10, kTrackPressed, kTrackAfterHot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBarForm f;
        const TScrollGeometry g = f.Adapter->Geometry();
        // Near the bar's ends, where the thumb does not come in two steps.
        const TPoint at = c.code == SB_LINEUP     ? Beside(g.FirstArrow)
                          : c.code == SB_LINEDOWN ? Beside(g.SecondArrow)
                          : c.code == SB_PAGEUP   ? TPoint{g.TrackBefore.Left + g.Arrow + 2, 8}
                                                  : TPoint{g.TrackAfter.Right - g.Arrow - 3, 8};
        ::SendMessageW(f.Wnd(), WM_NCHITTEST, 0, f.Screen(at));
        ::SendMessageW(f.Wnd(), SKM_SKINCMD, SkinCommandWParam(SKC_MOUSEENTER), 0);
        ::SendMessageW(f.Wnd(), WM_LBUTTONDOWN, MK_LBUTTON, At(at));
        // Back at once: no tracking loop of the system's bar ran.
        EXPECT_FALSE(f.Below->Saw(WM_LBUTTONDOWN));
        EXPECT_EQ(f.Adapter->ScrollCode(), c.code);
        EXPECT_TRUE(f.HeardCode(c.code));
        EXPECT_EQ(f.Bar->Position(), 40 + c.step);
        EXPECT_EQ(f.Shown(at), Rgb(c.pressed));
        ::SendMessageW(f.Wnd(), WM_TIMER, TSkSBWnd::kRepeatTimer, 0);
        EXPECT_EQ(f.Bar->Position(), 40 + 2 * c.step) << "repeated while held";
        ::SendMessageW(f.Wnd(), WM_LBUTTONUP, 0, At(at));
        EXPECT_EQ(f.Codes.back().first, SB_ENDSCROLL);
        EXPECT_EQ(f.Adapter->ScrollCode(), SB_ENDSCROLL);
        ::SendMessageW(f.Wnd(), WM_TIMER, TSkSBWnd::kRepeatTimer, 0);
        EXPECT_EQ(f.Bar->Position(), 40 + 2 * c.step) << "no repeat once let go";
        EXPECT_EQ(f.Shown(at), Rgb(c.released));
        EXPECT_NE(::GetCapture(), f.Wnd());
    }
}

// The control's own mouse events fire for the presses the adapter takes
// (the system bar still never sees them): down before the press scrolls,
// with its point and keys, a double click as a down with ssDouble; up once
// the bar is let go (where the cursor is, as for the system's bar).
TEST(SkSBWnd, TheControlsMouseDownAndUpFireForThePressesTheAdapterTakes) {
    TBarForm f;
    struct TEvent {
        bool down;
        TMouseButton button;
        TShiftState shift;
        int x, y, position;
        bool operator==(const TEvent&) const = default;
    };
    std::vector<TEvent> events;
    constexpr TShiftState kKeys = ssShift | ssCtrl | ssDouble;
    f.Bar->OnMouseDown = [&](TObject* sender, TMouseButton b, TShiftState shift, int x, int y) {
        EXPECT_EQ(sender, f.Bar);
        events.push_back({true, b, shift & kKeys, x, y, f.Bar->Position()});
    };
    f.Bar->OnMouseUp = [&](TObject* sender, TMouseButton b, TShiftState shift, int x, int y) {
        EXPECT_EQ(sender, f.Bar);
        (void)shift, (void)x, (void)y;
        events.push_back({false, b, 0, 0, 0, f.Bar->Position()});
    };
    const TScrollGeometry g = f.Adapter->Geometry();
    const TPoint at{g.TrackAfter.Right - g.Arrow - 3, 8};
    ::SendMessageW(f.Wnd(), WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, At(at));
    ::SendMessageW(f.Wnd(), WM_LBUTTONUP, MK_SHIFT, At(at));
    ::SendMessageW(f.Wnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, At(at));
    ::SendMessageW(f.Wnd(), WM_LBUTTONUP, MK_CONTROL, At(at));
    constexpr TMouseButton left = TMouseButton::mbLeft;
    const std::vector<TEvent> expected{{true, left, ssShift, at.X, at.Y, 40},
                                       {false, left, 0, 0, 0, 50},
                                       {true, left, ssDouble, at.X, at.Y, 50},
                                       {false, left, 0, 0, 0, 60}};
    ASSERT_EQ(events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(events[i] == expected[i]) << "event " << i;
    EXPECT_FALSE(f.Below->Saw(WM_LBUTTONDOWN));
    EXPECT_FALSE(f.Below->Saw(WM_LBUTTONDBLCLK));
    EXPECT_FALSE(f.Below->Saw(WM_LBUTTONUP));
    EXPECT_NE(::GetCapture(), f.Wnd());
}

// Lets the left button go from a timer: a press on the system's own bar runs
// its tracking loop until then.
void CALLBACK LetGoOfTheButton(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    ad::test::InputLeftButton(false);
}

// A real press on a page area and its release before any repeat: the
// control's OnMouseDown comes before the press's first scroll step and its
// OnMouseUp with the release's SB_ENDSCROLL, on the system's own bar and on
// the adapted one alike.
TEST(SkSBWnd, APressFiresTheControlsEventsInTheSystemBarsOrder) {
    ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
    ad::test::PumpPending();
    std::vector<std::string> heard[2];
    for (bool adapted : {false, true}) {
        SCOPED_TRACE(adapted ? "adapted" : "the system's bar");
        TBarForm f(adapted);
        std::vector<std::string>& order = heard[adapted];
        f.Bar->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
            order.push_back("down at " + std::to_string(f.Bar->Position()));
        };
        f.Bar->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { order.push_back("up"); };
        TWindowSubclass scrolls(f.Form.Handle(), [&](TMessage& m) {
            if (m.Msg == WM_HSCROLL) order.push_back("scroll " + std::to_string(LOWORD(m.WParam)));
            return false;
        });
        POINT at{250, 8};  // the page area after the thumb, either way
        ::ClientToScreen(f.Wnd(), &at);
        ad::test::MoveMouseTo(at);
        ad::test::PumpUntil([&] {
            POINT p{};
            return ::GetCursorPos(&p) && p.x == at.x && p.y == at.y;
        }, 1000);
        ad::test::PumpPending();
        ::SetTimer(nullptr, 0, 100, &LetGoOfTheButton);
        ad::test::InputLeftButton(true);
        EXPECT_TRUE(ad::test::PumpUntil([&] { return !order.empty() && order.back() == "up"; }, 3000));
        ad::test::PumpPending();
        EXPECT_EQ(f.Bar->Position(), 50);
    }
    const std::vector<std::string> expected{"down at 40", "scroll " + std::to_string(SB_PAGEDOWN),
                                            "scroll " + std::to_string(SB_ENDSCROLL), "up"};
    EXPECT_EQ(heard[false], expected) << "the system's bar";
    EXPECT_EQ(heard[true], expected) << "adapted";
}

TEST(SkSBWnd, TheHeldThumbFollowsTheHitTestAndIsPlacedOnRelease) {
    TBarForm f;
    const TScrollGeometry start = f.Adapter->Geometry();
    const TPoint grip = Middle(start.Thumb);
    ::SendMessageW(f.Wnd(), WM_LBUTTONDOWN, MK_LBUTTON, At(grip));
    EXPECT_EQ(f.Adapter->PartState(spThumb), 2);
    EXPECT_EQ(f.Adapter->ScrollCode(), SB_THUMBTRACK);
    const int free = start.Length - 2 * start.Arrow - start.ThumbSize;
    const int highest = 100 - 9;
    struct Move {
        int dx, value;
    } moves[] = {
        {free / 4, 40 + highest / 4},   // a quarter of the free length on
        {-free, 0},                     // past the start: held at the least
        {free, highest},                // past the end: held at the highest
    };
    for (const Move& move : moves) {
        const TPoint to{grip.X + move.dx, grip.Y};
        ::SendMessageW(f.Wnd(), WM_NCHITTEST, 0, f.Screen(to));
        EXPECT_NEAR(f.Adapter->TrackPosition(), move.value, 1) << move.dx;
        EXPECT_EQ(f.Bar->Position(), f.Adapter->TrackPosition()) << "the control follows the track";
        ASSERT_FALSE(f.Codes.empty());
        EXPECT_EQ(f.Codes.back(), std::make_pair(int(SB_THUMBTRACK), f.Adapter->TrackPosition()));
        const TScrollGeometry now = f.Adapter->Geometry();
        EXPECT_EQ(f.Shown(Middle(now.Thumb)), Rgb(kThumbPressed)) << move.dx;
    }
    // The owner setting a position meanwhile does not pull the thumb from the mouse.
    SCROLLINFO info{sizeof(info), SIF_POS, 0, 0, 0, 5, 0};
    ::SendMessageW(f.Wnd(), SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(f.Adapter->TrackPosition(), highest);
    const TPoint end = Middle(f.Adapter->Geometry().Thumb);
    f.Codes.clear();
    ::SendMessageW(f.Wnd(), WM_LBUTTONUP, 0, At(end));
    ASSERT_EQ(f.Codes.size(), 2u);
    EXPECT_EQ(f.Codes[0], std::make_pair(int(SB_THUMBPOSITION), highest));
    EXPECT_EQ(f.Codes[1].first, SB_ENDSCROLL);
    EXPECT_EQ(f.Bar->Position(), highest);
    EXPECT_EQ(f.Adapter->PartState(spThumb), 1) << "still under the mouse";
    EXPECT_FALSE(f.Below->Saw(WM_LBUTTONDOWN));
}

TEST(SkSBWnd, KeepsTheScrollInfoItIsGiven) {
    TBarForm f;
    struct Case {
        const char* name;
        UINT mask;
        int min, max, page, pos;
        int wantMin, wantMax, wantPage, wantPos;
    } cases[] = {
        {"a range upside down is none", SIF_RANGE, 5, 2, 0, 0, 0, 0, 1, 0},
        {"a page beyond the range is the range", SIF_ALL, 0, 99, 500, 0, 0, 99, 100, 0},
        {"a position past the last page", SIF_ALL, 0, 99, 10, 200, 0, 99, 10, 90},
        {"a position before the start", SIF_POS, 0, 0, 0, -5, 0, 99, 10, 0},
    };
    for (const Case& c : cases) {
        SCROLLINFO in{sizeof(in), c.mask, c.min, c.max, UINT(c.page), c.pos, 0};
        ::SendMessageW(f.Wnd(), SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&in));
        SCROLLINFO out{sizeof(out), SIF_ALL, 0, 0, 0, 0, 0};
        ::GetScrollInfo(f.Wnd(), SB_CTL, &out);
        EXPECT_EQ(out.nMin, c.wantMin) << c.name;
        EXPECT_EQ(out.nMax, c.wantMax) << c.name;
        EXPECT_EQ(int(out.nPage), c.wantPage) << c.name;
        EXPECT_EQ(out.nPos, c.wantPos) << c.name;
        EXPECT_EQ(out.nTrackPos, c.wantPos) << c.name;
    }
}

TEST(SkSBWnd, TheMouseOverTheBarMakesBothPageAreasHot) {
    TBarForm f;
    const TScrollGeometry g = f.Adapter->Geometry();
    const TPoint before{g.FirstArrow.Right + 2, 8}, after{g.SecondArrow.Left - 3, 8};
    ASSERT_EQ(f.Shown(before), Rgb(kTrackBefore));
    ::SendMessageW(f.Wnd(), SKM_SKINCMD, SkinCommandWParam(SKC_MOUSEENTER), 0);
    EXPECT_EQ(f.Shown(before), Rgb(kTrackBeforeHot));
    EXPECT_EQ(f.Shown(after), Rgb(kTrackAfterHot));
    // Over an arrow: the arrow hot, the page areas stay hot.
    ::SendMessageW(f.Wnd(), WM_NCHITTEST, 0, f.Screen(Beside(g.FirstArrow)));
    EXPECT_EQ(f.Shown(Beside(g.FirstArrow)), Rgb(kArrowHot));
    EXPECT_EQ(f.Shown(after), Rgb(kTrackAfterHot));
    ::SendMessageW(f.Wnd(), SKM_SKINCMD, SkinCommandWParam(SKC_MOUSELEAVE), 0);
    EXPECT_EQ(f.Shown(before), Rgb(kTrackBefore));
    EXPECT_EQ(f.Shown(Beside(g.FirstArrow)), Rgb(kArrowNormal));
}

// The real mouse: the system's own hit tests, moves and leave. The bar hears
// the pointer come and go (so do the manager's hover and the control's
// OnMouseMove), a part loses its heat when the pointer moves on to another,
// and every part is normal again once the pointer has left, after a drag too.
// Each change is waited for with the test kit's bound: under load the
// pointer's leave took longer than 2 s to show.
TEST(SkSBWnd, TheRealMouseLightsThePartUnderItAndLeavesNothingLit) {
    ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
    ad::test::PumpPending();
    TBarForm f;
    int moves = 0;
    f.Bar->OnMouseMove = [&](TObject*, TShiftState, int, int) { ++moves; };
    const TScrollGeometry g = f.Adapter->Geometry();
    const TPoint arrow = Beside(g.FirstArrow), before{g.FirstArrow.Right + 2, 8}, after{g.SecondArrow.Left - 3, 8};
    auto screen = [&](TPoint p) {
        POINT s{p.X, p.Y};
        ::ClientToScreen(f.Wnd(), &s);
        return s;
    };
    POINT away{5, 80};
    ::ClientToScreen(f.Form.Handle(), &away);
    auto nothingLit = [&] {
        return f.Shown(arrow) == Rgb(kArrowNormal) && f.Shown(before) == Rgb(kTrackBefore) &&
               f.Shown(after) == Rgb(kTrackAfter) && f.Shown(Middle(f.Adapter->Geometry().Thumb)) == Rgb(kThumbNormal);
    };
    // The parts that show lit, and who holds the pointer, for a failure's message.
    auto whatIsLit = [&] {
        std::string lit;
        const struct {
            const char* name;
            TPoint at;
            COLORREF normal;
        } parts[] = {{"arrow", arrow, Rgb(kArrowNormal)},
                     {"page before", before, Rgb(kTrackBefore)},
                     {"page after", after, Rgb(kTrackAfter)},
                     {"thumb", Middle(f.Adapter->Geometry().Thumb), Rgb(kThumbNormal)}};
        for (const auto& part : parts)
            if (const COLORREF shown = f.Shown(part.at); shown != part.normal)
                lit += Format("%s (%06lx, not %06lx), ", part.name, static_cast<unsigned long>(shown),
                              static_cast<unsigned long>(part.normal));
        POINT barMiddle{150, 8};
        ::ClientToScreen(f.Wnd(), &barMiddle);
        lit += "the window at the bar's middle: " + ad::test::WindowWho(::WindowFromPoint(barMiddle)) + ", ";
        POINT pointer{};
        ::GetCursorPos(&pointer);
        return lit + "the manager's hover " + (f.Skin.Manager.HoverWindow() == f.Wnd() ? "the bar" : "elsewhere") +
               ", the capture " + (::GetCapture() == f.Wnd() ? "the bar" : ::GetCapture() ? "another" : "none") +
               ", the pointer at " + std::to_string(pointer.x) + "," + std::to_string(pointer.y) + " (away " +
               std::to_string(away.x) + "," + std::to_string(away.y) + ")";
    };

    ad::test::MoveMouseTo(screen(arrow));
    EXPECT_TRUE(ad::test::PumpUntil([&] { return f.Shown(arrow) == Rgb(kArrowHot); }, ad::test::kMarkerWaitMs));
    EXPECT_TRUE(ad::test::PumpUntil([&] { return moves > 0; }, ad::test::kMarkerWaitMs))
        << "the control hears the move";
    EXPECT_EQ(f.Skin.Manager.HoverWindow(), f.Wnd()) << "the manager's hover follows the bar";
    EXPECT_EQ(f.Shown(after), Rgb(kTrackAfterHot));

    // On to the page area: the arrow is no longer under the pointer.
    ad::test::MoveMouseTo(screen(before));
    EXPECT_TRUE(ad::test::PumpUntil([&] { return f.Shown(arrow) == Rgb(kArrowNormal); }, ad::test::kMarkerWaitMs));
    EXPECT_EQ(f.Shown(before), Rgb(kTrackBeforeHot));

    ad::test::MoveMouseTo(away);
    EXPECT_TRUE(ad::test::PumpUntil(nothingLit, ad::test::kMarkerWaitMs))
        << "the pointer left the bar: " << whatIsLit();

    // A drag that ends off the bar, then the pointer goes.
    const TPoint thumb = Middle(g.Thumb);
    ad::test::MoveMouseTo(screen(thumb));
    ad::test::PumpUntil([&] { return f.Shown(thumb) == Rgb(kThumbHot); }, ad::test::kMarkerWaitMs);
    ad::test::InputLeftButton(true);
    EXPECT_TRUE(ad::test::PumpUntil([&] { return f.Adapter->PartState(spThumb) == 2; }, ad::test::kMarkerWaitMs));
    ad::test::MoveMouseTo(screen({thumb.X + 40, thumb.Y}));
    EXPECT_TRUE(ad::test::PumpUntil([&] { return f.Adapter->TrackPosition() > 40; }, ad::test::kMarkerWaitMs));
    ad::test::MoveMouseTo(screen({thumb.X + 40, thumb.Y + 40}));
    ad::test::PumpPending();
    ad::test::InputLeftButton(false);
    EXPECT_TRUE(ad::test::PumpUntil([&] { return f.Adapter->ScrollCode() == SB_ENDSCROLL; }, ad::test::kMarkerWaitMs));
    ad::test::MoveMouseTo(away);
    EXPECT_TRUE(ad::test::PumpUntil(nothingLit, ad::test::kMarkerWaitMs)) << "after the drag: " << whatIsLit();
}

TEST(SkSBWnd, CountsTheRedrawLockAndAPressLiftsIt) {
    TBarForm f;
    ::SendMessageW(f.Wnd(), WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(f.Wnd(), WM_SETREDRAW, FALSE, 0);
    EXPECT_EQ(f.Adapter->RedrawLocks(), 2);
    EXPECT_FALSE(::IsWindowVisible(f.Wnd()));
    f.Bar->SetPosition(60);  // the bar's own redraw switch around its update does not count
    EXPECT_EQ(f.Adapter->RedrawLocks(), 2);
    const TScrollGeometry g = f.Adapter->Geometry();
    ::SendMessageW(f.Wnd(), WM_LBUTTONDOWN, MK_LBUTTON, At(Beside(g.SecondArrow)));
    EXPECT_EQ(f.Adapter->RedrawLocks(), 0);
    EXPECT_TRUE(::IsWindowVisible(f.Wnd()));
    EXPECT_EQ(f.Shown(Beside(g.SecondArrow)), Rgb(kArrowPressed));
    ::SendMessageW(f.Wnd(), WM_LBUTTONUP, 0, At(Beside(g.SecondArrow)));
    ::SendMessageW(f.Wnd(), WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(f.Wnd(), WM_SETREDRAW, TRUE, 0);
    EXPECT_EQ(f.Adapter->RedrawLocks(), 0);
}

}  // namespace
}  // namespace ad::skin::adapters
