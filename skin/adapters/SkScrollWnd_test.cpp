// The skinned scroll bars of adapted windows: where the thumb lies, the
// bars painted over the system's ones, a thumb drag's messages, a press
// that loses the capture or its window, hit tests and swallowed clicks, and
// what the base adapter keeps current.
#include "skin/adapters/SkScrollWnd.h"

#include <commctrl.h>
#include <richedit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/Forms.h"
#include "framework/Messages.h"
#include "framework/RedrawFlags.h"
#include "framework/StdCtrls.h"
#include "skin/adapters/SkAdapterUnit.h"
#include "skin/adapters/SkBaseWnd.h"
#include "skin/adapters/SkComboWnds.h"
#include "skin/adapters/SkEditWnd.h"
#include "skin/adapters/SkListViewWnd.h"
#include "skin/adapters/testkit/ItemViewTestKit.h"
#include "testsupport/GuiTest.h"

namespace ad::skin::adapters {
namespace {

using namespace test;
using controls::TScrollGeometry;
using controls::TScrollRange;

// Thickness given to both skinned bars by the helpers below; a later test takes a 34-pixel list
// box as shorter than two of these, and the bar width it reads back must equal this value.
constexpr int kBarWidth = 24;

// Builds an edit adapter over any window, list boxes included, with both bar widths set to
// kBarWidth and nothing passed for the second argument; the returned pointer keeps the adapter
// attached for as long as the test holds it.
TSkAdapterPtr<TSkEditWnd> AttachEdit(HWND wnd, TSkinManager& manager) {
    TSkSkinParams params;
    params.VertScrollWidth = kBarWidth;
    params.HorzScrollWidth = kBarWidth;
    return TSkMainWnd::Create<TSkEditWnd>(wnd, nullptr, &manager, params);
}

// A memo of 100 lines in the host.
HWND AddMemo(const THostWindow& host, int lines = 100) {
    // Multi-line, auto-scrolling and with a vertical bar, 200 by 150 pixels at (10, 10); with the
    // default 100 lines the text is taller than the window, so the bar has something to scroll,
    // while 0 lines leaves it empty.
    HWND memo = host.AddChild(L"EDIT", ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, WS_EX_CLIENTEDGE, 10, 10, 200, 150);
    std::wstring text;
    for (int i = 0; i < lines; ++i) text += L"line " + std::to_wstring(i) + L"\r\n";
    ::SetWindowTextW(memo, text.c_str());
    return memo;
}

// What the window shows at a screen point (read from its own surface, which
// reaches the screen a little later).
COLORREF WindowPixel(HWND wnd, TPoint p) {
    // Screen coordinates are made window-relative by subtracting the window's top-left, because
    // the whole-window DC's origin is that corner; a point at screen x 130 in a window whose left
    // is 100 reads column 30. The whole window is used so the non-client bars can be read.
    RECT w{};
    ::GetWindowRect(wnd, &w);
    WindowDC dc(wnd, WindowDC::WholeWindow{});
    return ::GetPixel(dc.Get(), p.X - w.left, p.Y - w.top);
}

// Integer midpoint, rounding down: a part from 0 to 24 has its centre at 12.
TPoint CentreOf(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }
// Geometry parts are measured from the bar's own corner; adding the corner of the bar rectangle,
// which the tests use in screen coordinates, places a part on the screen.
TRect OnScreen(const TRect& part, const TRect& bar) { return Offset(part, bar.Left, bar.Top); }

// Each coordinate goes through short then WORD, so a negative one keeps its 16-bit two's
// complement form (-5 becomes 0xFFFB) and reads back signed, as non-client mouse messages carry
// screen points.
LPARAM ScreenLParam(TPoint p) { return MAKELPARAM(WORD(short(p.X)), WORD(short(p.Y))); }
// Client mouse messages such as WM_MOUSEMOVE carry client coordinates; during a drag the point can
// lie outside the client, giving a y beyond its height or a negative x, which the short casts
// keep.
LPARAM ClientLParam(HWND wnd, TPoint screen) {
    POINT p{screen.X, screen.Y};
    ::ScreenToClient(wnd, &p);
    return MAKELPARAM(WORD(short(p.x)), WORD(short(p.y)));
}

// The WM_VSCROLL codes and positions that reached the spy.
struct TScrollCall {
    int Code, Pos;
};
// Keeps the spy's order, so a test can check that track messages come before the final position
// and the end.
std::vector<TScrollCall> ScrollCalls(const TSpy& spy) {
    std::vector<TScrollCall> calls;
    for (const TMessage& m : spy.Seen)
        if (m.Msg == WM_VSCROLL) calls.push_back({LOWORD(m.WParam), int(HIWORD(m.WParam))});
    return calls;
}
// How many of the recorded scrolls carry the given code, e.g. how many SB_LINEDOWN an arrow press
// produced.
int CountCode(const std::vector<TScrollCall>& calls, int code) {
    return int(std::count_if(calls.begin(), calls.end(), [&](const TScrollCall& c) { return c.Code == code; }));
}

// The thumb's place and size for a range is computed without any window; every case must also keep
// the thumb's bottom at or above the start of the second arrow.
TEST(SkScrollWnd, TheThumbOfAnAdaptedWindowsBarKeepsInsideItsTrack) {
    // Thumb minimums as the adapters use them, one for bars with arrows and one for bars without.
    const controls::TThumbSizing adapted{controls::kMinThumbSize, true, controls::kMinThumbWithoutArrows};
    struct Case {
        const char* name;
        int length, arrow;
        TScrollRange range;
        int thumbStart, thumbSize;
    };
    // Each row gives the bar's length, the arrow's length, a range and the expected thumb start
    // and size. In the half-page row, the track between the 17-pixel arrows is 217 - 34 = 183
    // pixels; a page of 50 out of 100 values gives a thumb of 92, and at the last position it
    // starts at 17 + 91 = 108 and ends at 200, where the second arrow begins.
    const Case cases[] = {
        // No page: the thumb is as long as an arrow and ends at the track's end at nMax.
        {"no page, at nMax", 200, 17, {0, 100, 0, 100}, 200 - 17 - 17, 17},
        {"no page, at nMin", 200, 17, {0, 100, 0, 0}, 17, 17},
        {"no arrows: 19 pixels at least", 200, 0, {0, 1000, 1, 0}, 0, 19},
        {"a range of none puts the thumb at the track start", 200, 17, {10, 5, 0, 7}, 17, 17},
        {"a position past the end stays in the track", 200, 17, {0, 99, 10, 500}, 200 - 17 - 17, 17},
        {"a page of half the range, at its end", 217, 17, {0, 99, 50, 50}, 17 + 91, 92},
    };
    for (const Case& c : cases) {
        // The same orientation and the same 17 are passed for every case; only length, arrow,
        // range and sizing vary between rows.
        const TScrollGeometry g = controls::ThumbGeometry(true, 17, c.length, c.arrow, c.range, true, adapted);
        EXPECT_EQ(g.Thumb.Top, c.thumbStart) << c.name;
        EXPECT_EQ(g.ThumbSize, c.thumbSize) << c.name;
        // The rule all rows share: whatever the range, page or position, even past nMax or with
        // nMin above nMax, the thumb stays inside the track.
        EXPECT_LE(g.Thumb.Bottom, c.length - g.Arrow) << c.name;
    }
}

// A 34-pixel list box with 50 items has a visible bar too short for two full arrows; the bar is
// split between them at its middle, and nothing of the track or thumb is left to hit.
TEST(SkScrollWnd, ABarShorterThanTwoArrowsSplitsIntoThemAndHasNoTrackParts) {
    TAdapterSkinFixture skin;
    THostWindow host;
    HWND list = host.AddChild(L"LISTBOX", WS_VSCROLL | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE, 10, 10, 120, 34);
    for (int i = 0; i < 50; ++i) ::SendMessageW(list, LB_ADDSTRING, 0, LPARAM(L"item"));
    auto adapter = AttachEdit(list, skin.Manager);
    TSkScrollBar& bar = adapter->VertBar();
    ASSERT_TRUE(bar.Visible);
    const TRect rect = adapter->BarRect(bar);
    // Guards the premise: should the bar come out at least two arrows long, the checks below would
    // test something else.
    ASSERT_LT(rect.Height(), 2 * kBarWidth);
    // The split point: a 30-pixel bar gives 15, so the row at top + 14 belongs to the first arrow
    // and the row at top + 16 to the second.
    const int half = rect.Height() / 2;
    EXPECT_EQ(adapter->PartAt(bar, {rect.Left + 5, rect.Top + half - 1}), controls::spFirstArrow);
    EXPECT_EQ(adapter->PartAt(bar, {rect.Left + 5, rect.Top + half + 1}), controls::spSecondArrow);
    // Bottom is one past the bar's last row, so that point lies outside the bar and hits no part.
    EXPECT_EQ(adapter->PartAt(bar, {rect.Left + 5, rect.Bottom}), controls::spNone);
}

// The control's own change to its scroll info must bring back the skinned bar within that same
// message, because the pixels are read right after the change with no pumping in between.
TEST(SkScrollWnd, TheBarsAreTheSkinsRightAfterTheControlChangesItsScrollInfo) {
    TAdapterSkinFixture skin;
    struct Case {
        const char* name;
        bool memo;
    };
    // The control's own scroll-info update draws the system's bar; the
    // skinned one goes over it at once.
    const Case cases[] = {{"memo: a replaced selection at the end scrolls there", true},
                          {"list box: an added item shortens the thumb", false}};
    for (const Case& c : cases) {
        THostWindow host;
        HWND wnd = c.memo ? AddMemo(host)
                          : host.AddChild(L"LISTBOX", WS_VSCROLL | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE, 10, 10, 200, 150);
        // The list box gets 30 items before the adapter is attached, so its bar is already visible
        // and its thumb sits at the top.
        for (int i = 0; !c.memo && i < 30; ++i) ::SendMessageW(wnd, LB_ADDSTRING, 0, LPARAM(L"item"));
        auto adapter = AttachEdit(wnd, skin.Manager);
        // Lets the first painting after attaching finish, so the later reads show only what the
        // change caused.
        ad::test::PumpPending();
        TSkScrollBar& bar = adapter->VertBar();
        ASSERT_TRUE(bar.Visible) << c.name;
        // A copy of the info taken before the change, to prove the adapter read it again
        // afterwards.
        const SCROLLINFO before = bar.ScrollInfo;
        if (c.memo) {
            const int length = ::GetWindowTextLengthW(wnd);
            ::SendMessageW(wnd, EM_SETSEL, length, length);
            ::SendMessageW(wnd, EM_REPLACESEL, FALSE, LPARAM(L"one more\r\n"));
        } else {
            ::SendMessageW(wnd, LB_ADDSTRING, 0, LPARAM(L"one more"));
        }
        const TRect rect = adapter->BarRect(bar);
        const TScrollGeometry g = adapter->Geometry(bar, rect);
        // Compared as a pair because the memo's change moves the position (it scrolls to the new
        // last line) while the list box's added item raises nMax; either difference shows the info
        // was read again.
        EXPECT_NE(std::make_pair(bar.ScrollInfo.nPos, bar.ScrollInfo.nMax), std::make_pair(before.nPos, before.nMax))
            << c.name << ": the bar's info is read again";
        if (c.memo) {
            EXPECT_EQ(g.Thumb.Bottom, g.Length - g.Arrow) << "the thumb is at the end";
        }
        // Thumb, first arrow (2 pixels into the bar) and second arrow (3 pixels above its bottom)
        // must all show the skin's colours and not the system's.
        EXPECT_EQ(WindowPixel(wnd, CentreOf(OnScreen(g.Thumb, rect))), kThumbNormal) << c.name;
        EXPECT_EQ(WindowPixel(wnd, {rect.Left + 2, rect.Top + 2}), kArrowNormal) << c.name;
        EXPECT_EQ(WindowPixel(wnd, {rect.Left + 2, rect.Bottom - 3}), kArrowNormal) << c.name;
        // The track part that has room depends on the thumb: the memo's thumb is at the end, so
        // the track before it is sampled 20 pixels below its top; the list box's thumb is at the
        // top, so the track after it is sampled 20 pixels above its bottom.
        const TRect track = OnScreen(c.memo ? g.TrackBefore : g.TrackAfter, rect);
        EXPECT_EQ(WindowPixel(wnd, {track.Left + 2, c.memo ? track.Top + 20 : track.Bottom - 20}),
                  c.memo ? kTrackBefore : kTrackAfter)
            << c.name;
    }
}

// A memo with nothing to scroll (empty, or a few lines) has a disabled bar:
// its arrows blended, no thumb, one track from end to end; a long one has a
// thumb between the two track parts.
TEST(SkScrollWnd, AMemoWithNothingToScrollShowsADisabledBarWithoutThumb) {
    TAdapterSkinFixture skin;
    struct Case {
        const char* name;
        int lines;
        bool scrolls;
    };
    // Only the hundred-line memo overflows the 150-pixel window; the empty and three-line ones
    // have nothing to scroll.
    const Case cases[] = {{"empty", 0, false}, {"three lines", 3, false}, {"a hundred lines", 100, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        THostWindow host;
        HWND memo = AddMemo(host, c.lines);
        auto adapter = AttachEdit(memo, skin.Manager);
        ::RedrawWindow(memo, nullptr, nullptr, kRedrawFrameNow);
        ad::test::PumpPending();
        TSkScrollBar& bar = adapter->VertBar();
        ASSERT_TRUE(bar.Visible);
        EXPECT_EQ(adapter->ScrollBarEnabled(bar), c.scrolls);
        const TRect rect = adapter->BarRect(bar);
        const TScrollGeometry g = adapter->Geometry(bar, rect);
        // The first arrow's corner shows the plain arrow colour only on an enabled bar; a disabled
        // bar's arrow is blended and so differs.
        const COLORREF arrow = WindowPixel(memo, {rect.Left + 1, rect.Top + 1});
        EXPECT_EQ(arrow == kArrowNormal, c.scrolls) << std::hex << arrow;
        // Collapses the centre column of the track, from the end of the first arrow to the start
        // of the second, into runs of equal colour: a single run means an unbroken track, and two
        // means thumb and then track.
        std::vector<COLORREF> track;
        for (int y = rect.Top + g.Arrow; y < rect.Bottom - g.Arrow; ++y) {
            const COLORREF pixel = WindowPixel(memo, {rect.Left + rect.Width() / 2, y});
            if (track.empty() || track.back() != pixel) track.push_back(pixel);
        }
        const bool thumb = std::find(track.begin(), track.end(), COLORREF(kThumbNormal)) != track.end();
        EXPECT_EQ(thumb, c.scrolls);
        // At position 0 the thumb touches the first arrow, so the column starts with the thumb and
        // continues with the track after it, leaving no track-before run.
        if (c.scrolls) {
            EXPECT_EQ(track.size(), 2u) << "the thumb at the top, then the track after it";
        } else {
            EXPECT_EQ(track.size(), 1u) << "one track, no line across it";
        }
    }
}

TEST(SkScrollWnd, ALeftScrollBarLiesLeftOfTheClientAndTheUsualOneRightOfIt) {
    TAdapterSkinFixture skin;
    for (bool left : {false, true}) {
        SCOPED_TRACE(left ? "WS_EX_LEFTSCROLLBAR" : "bar at the right");
        THostWindow host;
        HWND memo = AddMemo(host);
        // The left-side style is set before the adapter is attached, so the adapter sees it from
        // the start.
        if (left) ::SetWindowLongPtrW(memo, GWL_EXSTYLE, ::GetWindowLongPtrW(memo, GWL_EXSTYLE) | WS_EX_LEFTSCROLLBAR);
        auto adapter = AttachEdit(memo, skin.Manager);
        ad::test::PumpPending();
        const TRect bar = adapter->BarRect(adapter->VertBar());
        RECT window{}, client{};
        ::GetWindowRect(memo, &window);
        ::GetClientRect(memo, &client);
        POINT origin{0, 0};
        ::ClientToScreen(memo, &origin);
        EXPECT_EQ(bar.Width(), kBarWidth);
        if (left) {
            // With the left style the bar is nearer the window's left edge than its right, and the
            // client starts at or after the bar's right edge; without it, the reverse holds and
            // the client ends at or before the bar's left edge.
            EXPECT_LT(bar.Left - window.left, window.right - bar.Right);
            EXPECT_GE(origin.x, bar.Right);
        } else {
            EXPECT_GT(bar.Left - window.left, window.right - bar.Right);
            EXPECT_LE(origin.x + client.right, bar.Left);
        }
        EXPECT_EQ(WindowPixel(memo, {bar.Left + 2, bar.Top + 2}), kArrowNormal);
    }
}

TEST(SkScrollWnd, AThumbDragTracksOnlyForwardWithinTheRangeThenEndsAtItsLastPosition) {
    TAdapterSkinFixture skin;
    struct Case {
        const char* name;
        // The plain window is a static with a vertical bar and no text of its own, so its scroll
        // range comes only from the SetScrollInfo call below.
        bool memo;  // else a plain window whose range has no page
    };
    const Case cases[] = {{"memo, a page of lines", true}, {"no page: the end is nMax", false}};
    for (const Case& c : cases) {
        THostWindow host;
        HWND wnd = c.memo ? AddMemo(host) : host.AddChild(L"STATIC", WS_VSCROLL, WS_EX_CLIENTEDGE, 10, 10, 200, 150);
        if (!c.memo) {
            // Fields in SCROLLINFO order: range 0 to 50, a page of 0 and position 0, so the
            // highest reachable position is nMax itself.
            SCROLLINFO range{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 50, 0, 0, 0};
            ::SetScrollInfo(wnd, SB_VERT, &range, TRUE);
        }
        // The spy is attached before the adapter, so it records what the adapter passes on to the
        // control, including the WM_VSCROLL messages the drag generates.
        TSpy spy(wnd);
        auto adapter = AttachEdit(wnd, skin.Manager);
        ad::test::PumpPending();
        TSkScrollBar& bar = adapter->VertBar();
        const TRect rect = adapter->BarRect(bar);
        const TScrollGeometry g = adapter->Geometry(bar, rect);
        const SCROLLINFO info = bar.ScrollInfo;
        ASSERT_EQ(info.nPos, 0) << c.name;

        TPoint at = CentreOf(OnScreen(g.Thumb, rect));
        ::SendMessageW(wnd, WM_NCLBUTTONDOWN, HTVSCROLL, ScreenLParam(at));
        EXPECT_TRUE(adapter->Tracking()) << c.name;
        EXPECT_EQ(::GetCapture(), wnd) << c.name;
        // Moves down in 7-pixel steps until 40 pixels below the bar, with the button flagged as
        // held; the drag overshoots so the thumb is pushed to the end.
        for (; at.Y < rect.Bottom + 40; at.Y += 7) ::SendMessageW(wnd, WM_MOUSEMOVE, MK_LBUTTON, ClientLParam(wnd, at));
        ::SendMessageW(wnd, WM_LBUTTONUP, 0, ClientLParam(wnd, at));

        const std::vector<TScrollCall> calls = ScrollCalls(spy);
        // The last position a thumb can reach: nMax minus one less than the page. The cast keeps a
        // page of 0 at -1 instead of wrapping, and the max makes it 0, so the static's range gives
        // 50; a page of 10 over 0 to 99 would give 90.
        const int highest = info.nMax - std::max(int(info.nPage) - 1, 0);
        int previous = info.nPos;
        size_t i = 0;
        // The leading SB_THUMBTRACK messages must each move strictly forward and stay within nMin
        // and the highest position; the loop stops at the first other code.
        for (; i < calls.size() && calls[i].Code == SB_THUMBTRACK; ++i) {
            EXPECT_GT(calls[i].Pos, previous) << c.name << ", track " << i;
            EXPECT_GE(calls[i].Pos, info.nMin) << c.name;
            EXPECT_LE(calls[i].Pos, highest) << c.name;
            previous = calls[i].Pos;
        }
        EXPECT_GT(i, 3u) << c.name << ": a track message at each step";
        EXPECT_EQ(previous, highest) << c.name << ": dragged past the end";
        // After the tracks exactly two messages follow: SB_THUMBPOSITION at the last tracked
        // position, then SB_ENDSCROLL.
        ASSERT_EQ(calls.size(), i + 2) << c.name;
        EXPECT_EQ(calls[i].Code, SB_THUMBPOSITION) << c.name;
        EXPECT_EQ(calls[i].Pos, highest) << c.name;
        EXPECT_EQ(calls[i + 1].Code, SB_ENDSCROLL) << c.name;
        // Releasing the button ends tracking and gives the capture back.
        EXPECT_FALSE(adapter->Tracking()) << c.name;
        EXPECT_NE(::GetCapture(), wnd) << c.name;
        if (c.memo) {
            // The memo really moved: with 100 lines and the thumb at the end, its first visible
            // line is past 50.
            EXPECT_GT(::SendMessageW(wnd, EM_GETFIRSTVISIBLELINE, 0, 0), 50);
        }
    }
}

TEST(SkScrollWnd, AnArrowPressRepeatsUntilItLosesItsCaptureOrItsWindow) {
    TAdapterSkinFixture skin;
    struct Case {
        const char* name;
        // Captureless lambdas in the table convert to this plain function pointer.
        void (*lose)(HWND memo);
        bool windowGoes;
    };
    const Case cases[] = {
        {"capture taken", [](HWND) { ::ReleaseCapture(); }, false},
        {"cancel mode", [](HWND memo) { ::SendMessageW(memo, WM_CANCELMODE, 0, 0); }, false},
        {"window destroyed", [](HWND memo) { ::DestroyWindow(memo); }, true},
    };
    for (const Case& c : cases) {
        THostWindow host;
        HWND memo = AddMemo(host);
        TSpy spy(memo);
        auto adapter = AttachEdit(memo, skin.Manager);
        ad::test::PumpPending();
        const TRect rect = adapter->BarRect(adapter->VertBar());
        // Three pixels above the bar's bottom lies inside the second arrow, which scrolls one line
        // down per step.
        const TPoint arrow{rect.Left + 5, rect.Bottom - 3};
        ::SetCursorPos(arrow.X, arrow.Y);  // the repeat scrolls while the cursor stays on the part
        ::SendMessageW(memo, WM_NCLBUTTONDOWN, HTVSCROLL, ScreenLParam(arrow));
        // ScrollMouse() is a record shared across adapters of the part being pressed, its repeat
        // timer and its window; the press fills all three.
        EXPECT_EQ(ScrollMouse().PressedPart, controls::spSecondArrow) << c.name;
        EXPECT_NE(ScrollMouse().RepeatTimer, 0u) << c.name;
        // The press itself sends one line scroll before any timer fires.
        EXPECT_EQ(CountCode(ScrollCalls(spy), SB_LINEDOWN), 1) << c.name << ": once at the press";
        ::SendMessageW(memo, WM_TIMER, kScrollFirstRepeatTimer, 0);
        ::SendMessageW(memo, WM_TIMER, kScrollRepeatTimer, 0);
        EXPECT_EQ(CountCode(ScrollCalls(spy), SB_LINEDOWN), 2) << c.name << ": again at the repeat";

        // Each case loses the press a different way: the capture released, a cancel-mode message,
        // or the window destroyed.
        c.lose(memo);
        // Every way of losing the press clears the pressed part and the timer in the shared
        // record.
        EXPECT_EQ(ScrollMouse().PressedPart, controls::spNone) << c.name;
        EXPECT_EQ(ScrollMouse().RepeatTimer, 0u) << c.name;
        // After destruction the record must drop the window handle; the memo is gone, so no more
        // messages are sent to it.
        if (c.windowGoes) {
            EXPECT_EQ(ScrollMouse().Window, nullptr) << c.name << ": the record forgets the window";
            continue;
        }
        // A lost capture or cancel mode finishes like a button release, with one SB_ENDSCROLL.
        EXPECT_EQ(CountCode(ScrollCalls(spy), SB_ENDSCROLL), 1) << c.name << ": ended as a release";
        ::SendMessageW(memo, WM_TIMER, kScrollRepeatTimer, 0);
        EXPECT_EQ(CountCode(ScrollCalls(spy), SB_LINEDOWN), 2) << c.name << ": no repeat";
    }
}

TEST(SkScrollWnd, HitTestsAnswerForTheBarsAndOtherButtonsOnThemNeverReachTheControl) {
    TAdapterSkinFixture skin;
    TSkAdapterUnitScope unit;
    THostWindow host;
    HWND memo = AddMemo(host);
    TSpy spy(memo);
    auto adapter = AttachEdit(memo, skin.Manager);
    const TRect rect = adapter->BarRect(adapter->VertBar());
    // The bar's centre as a screen point, the form that non-client messages carry.
    const LPARAM onBar = ScreenLParam(CentreOf(rect));
    EXPECT_EQ(::SendMessageW(memo, WM_NCHITTEST, 0, onBar), HTVSCROLL);
    // Right and middle button presses and releases over the bar are not passed on to the control;
    // the spy is cleared before each so one message cannot hide another.
    const UINT swallowed[] = {WM_NCRBUTTONDOWN, WM_NCRBUTTONUP, WM_NCMBUTTONDOWN, WM_NCMBUTTONUP};
    for (UINT msg : swallowed) {
        spy.Seen.clear();
        ::SendMessageW(memo, msg, HTVSCROLL, onBar);
        EXPECT_FALSE(spy.Saw(msg)) << std::hex << msg;
    }
    ::EnableScrollBar(memo, SB_VERT, ESB_DISABLE_BOTH);
    EXPECT_EQ(::SendMessageW(memo, WM_NCHITTEST, 0, onBar), HTNOWHERE) << "a disabled bar";
}

// The class library's focus-change and wheel notices read the bars' scroll
// info again and show it, as the wheel message itself does.
TEST(SkScrollWnd, TheFocusAndWheelNoticesShowTheBarsCurrentScrollInfo) {
    TAdapterSkinFixture skin;
    struct Case {
        const char* name;
        UINT notice;
    };
    const Case cases[] = {{"focus changed", CM_FOCUSCHANGED}, {"mouse wheel", CM_MOUSEWHEEL}};
    for (const Case& c : cases) {
        THostWindow host;
        HWND memo = AddMemo(host);
        auto adapter = AttachEdit(memo, skin.Manager);
        ad::test::PumpPending();
        TSkScrollBar& bar = adapter->VertBar();
        ASSERT_TRUE(bar.Visible) << c.name;
        ASSERT_EQ(bar.ScrollInfo.nPos, 0) << c.name;
        // A position set without a repaint, as a control does while it scrolls.
        SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 60, 0};
        ::SetScrollInfo(memo, SB_VERT, &si, FALSE);
        ::SendMessageW(memo, c.notice, 0, 0);
        // The notice alone makes the adapter read the scroll info again.
        EXPECT_EQ(bar.ScrollInfo.nPos, 60) << c.name;
        const TRect rect = adapter->BarRect(bar);
        const TScrollGeometry g = adapter->Geometry(bar, rect);
        // At position 60 the thumb has left the top, so it starts past the first arrow, and the
        // track before it shows just under that arrow.
        EXPECT_GT(g.Thumb.Top, g.Arrow) << c.name;
        EXPECT_EQ(WindowPixel(memo, CentreOf(OnScreen(g.Thumb, rect))), kThumbNormal) << c.name;
        EXPECT_EQ(WindowPixel(memo, {rect.Left + 2, rect.Top + g.Arrow + 2}), kTrackBefore) << c.name;
    }
}

// The bars the adapter shows belong to the window's hover area: the mouse
// leaving the client for a bar keeps the hover, leaving the window ends it.
TEST(SkScrollWnd, HoveringABarKeepsTheWindowsHover) {
    TAdapterSkinFixture skin;
    THostWindow host;
    // 100 lines of 80 characters each are taller and wider than the 200 by 150 window, so both
    // bars show.
    HWND memo = host.AddChild(L"EDIT", ES_MULTILINE | WS_VSCROLL | WS_HSCROLL, WS_EX_CLIENTEDGE, 10, 10, 200, 150);
    std::wstring text;
    for (int i = 0; i < 100; ++i) text += std::wstring(80, L'x') + L"\r\n";
    ::SetWindowTextW(memo, text.c_str());
    auto adapter = AttachEdit(memo, skin.Manager);
    ad::test::PumpPending();
    ASSERT_TRUE(adapter->VertBar().Visible);
    ASSERT_TRUE(adapter->HorzBar().Visible);
    RECT window{}, client{};
    ::GetWindowRect(memo, &window);
    ::GetClientRect(memo, &client);
    ::MapWindowPoints(memo, nullptr, reinterpret_cast<POINT*>(&client), 2);
    struct Case {
        const char* name;
        TPoint at;
        bool hovered;
    };
    const Case cases[] = {
        {"the client", {(client.left + client.right) / 2, (client.top + client.bottom) / 2}, true},
        {"the vertical bar", CentreOf(adapter->BarRect(adapter->VertBar())), true},
        {"the horizontal bar", CentreOf(adapter->BarRect(adapter->HorzBar())), true},
        {"beside the window", {window.right + 20, (window.top + window.bottom) / 2}, false},
    };
    TSkinCommonData* data = adapter->SkinData();
    // The manager's address is sent as the lParam of the skin command, in the form the manager's
    // own leave command takes.
    const LPARAM manager = reinterpret_cast<LPARAM>(&skin.Manager);
    for (const Case& c : cases) {
        // The cursor is placed first because the leave handling decides from where the pointer
        // actually is.
        ASSERT_TRUE(::SetCursorPos(c.at.X, c.at.Y)) << c.name;
        // The control's own leave notice (as the mouse leaves its client
        // area), and the manager's when it lets the window go.
        for (const bool notice : {true, false}) {
            ::SendMessageW(memo, CM_MOUSEENTER, 0, 0);
            ASSERT_TRUE(data->MouseAbove) << c.name;
            if (notice) ::SendMessageW(memo, CM_MOUSELEAVE, 0, 0);
            else ::SendMessageW(memo, SKM_SKINCMD, SkinCommandWParam(SKC_MOUSELEAVE), manager);
            // The hover survives a leave while the cursor is on the client or either bar, and ends
            // only when the cursor is beside the window.
            EXPECT_EQ(data->MouseAbove, c.hovered) << c.name << (notice ? ", the notice" : ", the manager");
            // Reset by hand so one case cannot carry its hover into the next.
            data->MouseAbove = false;
        }
    }
}

// The class library tells every control of a form where the focus went: a
// scrolling adapter of another control shows its bars' current scroll info.
TEST(SkScrollWnd, AFocusChangeInTheFormShowsTheBarsCurrentScrollInfo) {
    TAdapterSkinFixture skin;
    TForm form(nullptr);
    form.SetBounds(40, 40, 320, 240);
    auto* box = PlaceControl<TListBox>(form, &form, 10, 10, 200, 150);
    auto* edit = PlaceControl<TEdit>(form, &form, 220, 10, 80, 24);
    auto* other = PlaceControl<TEdit>(form, &form, 220, 50, 80, 24);
    // 100 items overflow the 150-pixel list box, so it has a vertical bar.
    for (int i = 0; i < 100; ++i) box->Items().Add("item");
    form.Show();
    // The focus starts on one edit so that moving it to the other is a change in the form that
    // involves neither the list box nor its adapter.
    edit->SetFocus();
    HWND list = box->Handle();
    TSkSkinParams params;
    // The adapter is tied to the list box's control object; the focus notice then comes to it
    // through the form, not through the list box's own window.
    params.Control = box;
    params.VertScrollWidth = kBarWidth;
    auto adapter = TSkMainWnd::Create<TSkEditWnd>(list, nullptr, &skin.Manager, params);
    ad::test::PumpPending();
    TSkScrollBar& bar = adapter->VertBar();
    ASSERT_TRUE(bar.Visible);
    // The position is set to 60 without a repaint, as in the notice test, so only the focus change
    // can bring the bar up to date.
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 60, 0};
    ::SetScrollInfo(list, SB_VERT, &si, FALSE);
    // The list box keeps no focus either before or after; its bar still reads the new position and
    // draws the thumb there.
    other->SetFocus();
    EXPECT_EQ(bar.ScrollInfo.nPos, 60);
    const TRect rect = adapter->BarRect(bar);
    const TScrollGeometry g = adapter->Geometry(bar, rect);
    EXPECT_GT(g.Thumb.Top, g.Arrow);
    EXPECT_EQ(WindowPixel(list, CentreOf(OnScreen(g.Thumb, rect))), kThumbNormal);
}

// The adapter skin with an edit section framed by one pixel.
std::vector<uint8_t> ThinEditSkin() {
    // An options file naming a master bitmap and an EDIT section whose colour is kEditNormal and
    // whose border mask refers to EF.BMP; the archive packs it with the two solid bitmaps it
    // names.
    const std::string ini = "[GLOBALINFO]\r\nVERSION=10\r\nCOLOR=12632256\r\nMASTERBITMAP=M.BMP\r\n"
                            "[EDIT]\r\nSTATES=1\r\nCOLOR=" + std::to_string(kEditNormal) +
                            "\r\nBORDERSMASK=!EF.BMP!1!0!0!1!1!1!1\r\n";
    return asztest::Pack({{"OPTIONS.DAT", asztest::Text(ini)},
                          {"M.BMP", bmptest::SolidBmp(4, 4, 0x336699)},
                          {"EF.BMP", bmptest::SolidBmp(3, 3, 0x808080)}});
}

// An edit section framed by one pixel leaves the window's sunken edge one
// pixel of frame: the client takes the other; a section without a border
// mask draws no frame, and the client takes the whole edge; a window
// without an edge keeps the client the system gives.
TEST(SkScrollWnd, AThinOrUnframedEditSectionWidensTheClientIntoTheEdgeButNeverPastTheWindow) {
    // Each case gives the skin, the window's styles and how many pixels the client must grow on
    // each side once the adapter is attached.
    struct Case {
        const char* name;
        bool thinSkin;
        DWORD style, exStyle;
        int widening;  // pixels on each side
    };
    const Case cases[] = {
        {"thin frame, sunken edge", true, 0, WS_EX_CLIENTEDGE, 1},
        {"thin frame, no edge", true, 0, 0, 0},
        {"no border mask, sunken edge", false, 0, WS_EX_CLIENTEDGE, 2},
        {"no border mask, no edge", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh fixture per case, built from the thin skin or the standard adapter skin.
        TAdapterSkinFixture skin{c.thinSkin ? ThinEditSkin() : AdapterSkin()};
        THostWindow host;
        HWND edit = host.AddChild(L"EDIT", ES_MULTILINE | c.style, c.exStyle, 10, 10, 200, 100);
        RECT before{};
        ::GetClientRect(edit, &before);
        auto adapter = AttachEdit(edit, skin.Manager);
        ad::test::PumpPending();
        RECT after{};
        ::GetClientRect(edit, &after);
        // The client grows by twice the widening in each direction: a widening of 1 adds 2 pixels
        // to both width and height, and 0 leaves them unchanged.
        EXPECT_EQ(after.right - before.right, 2 * c.widening) << c.name;
        EXPECT_EQ(after.bottom - before.bottom, 2 * c.widening) << c.name;
        RECT window{}, client{};
        ::GetWindowRect(edit, &window);
        ::GetClientRect(edit, &client);
        POINT origin{0, 0};
        ::ClientToScreen(edit, &origin);
        // The frame the system itself gives: the sunken edge's width when WS_EX_CLIENTEDGE is set,
        // a border's width for a nonzero style (none of the cases here has one), otherwise 0.
        const int edge = c.exStyle ? ::GetSystemMetrics(SM_CXEDGE) : c.style ? ::GetSystemMetrics(SM_CXBORDER) : 0;
        // The client's left offset inside the window drops by the widening; if the sunken edge is
        // 2 pixels, the thin skin leaves 1 and the skin without a border mask leaves 0.
        EXPECT_EQ(origin.x - window.left, edge - c.widening) << c.name;
        // However far the client grows, it never becomes wider than the window.
        EXPECT_LE(client.right, window.right - window.left) << c.name;
    }
}

TEST(SkScrollWnd, TheBaseAdapterKeepsFrameAndBarsCurrentAndLeavesTheCursorAlone) {
    TAdapterSkinFixture skin;
    THostWindow host;
    HWND list = host.AddChild(L"LISTBOX", WS_VSCROLL | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE, 10, 10, 150, 150);
    for (int i = 0; i < 100; ++i) ::SendMessageW(list, LB_ADDSTRING, 0, LPARAM(L"item"));
    TSpy spy(list);
    TSkSkinParams params;
    params.VertScrollWidth = kBarWidth;
    // The base adapter is given the EDIT section by name, since it is not one of the edit
    // adapters.
    params.SkinSection = "EDIT";
    auto adapter = TSkMainWnd::Create<TSkBaseWnd>(list, nullptr, &skin.Manager, params);
    ad::test::PumpPending();

    // The system paints its frame and bars first, the skinned bars go over them.
    ::SendMessageW(list, WM_NCPAINT, 1, 0);
    const TRect rect = adapter->BarRect(adapter->VertBar());
    EXPECT_EQ(WindowPixel(list, {rect.Left + 2, rect.Top + 2}), kArrowNormal);

    struct Case {
        const char* name;
        UINT msg;
        WPARAM wParam;
        UINT reaching;  // what reaches the control's procedure
    };
    // Each case gives the message that must still reach the control: enabling makes the control
    // repaint its frame, and the cursor is set by the control itself.
    const Case cases[] = {
        {"enabling repaints the frame", WM_ENABLE, TRUE, WM_NCPAINT},
        {"the cursor is the control's", WM_SETCURSOR, WPARAM(list), WM_SETCURSOR},
    };
    for (const Case& c : cases) {
        spy.Seen.clear();
        ::SendMessageW(list, c.msg, c.wParam, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_TRUE(spy.Saw(c.reaching)) << c.name;
    }
    spy.Seen.clear();
    ::SendMessageW(list, 0x2100, 0, 0);
    EXPECT_TRUE(spy.Seen.empty()) << "a foreign library's reflected notice is swallowed";
    // The flag is cleared first, so setting it again can only come from the resize below.
    adapter->SkinData()->BgChanged = false;
    ::SetWindowPos(list, nullptr, 0, 0, 160, 140, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Either the adapter marks its background as changed, or its cached image already has the new
    // width of 160.
    EXPECT_TRUE(adapter->SkinData()->BgChanged || adapter->SkinData()->CacheImage->Width() == 160)
        << "a new size marks the background";
}

// ---- Bars after the program's own scrolls ----

// What the screen shows at a point now (nothing is painted for the look).
COLORREF ScreenPixel(TPoint p) {
    // Reads the screen itself, unlike WindowPixel, so it shows only what has already been painted
    // there.
    HDC screen = ::GetDC(nullptr);
    const COLORREF pixel = ::GetPixel(screen, p.X, p.Y);
    ::ReleaseDC(nullptr, screen);
    return pixel;
}

// Where a skinned bar, at the window's scroll info now, differs on the
// screen from the fixture skin's look of it (arrows, thumb and the track on
// both sides of it); empty when it shows the skin's. Every point lies on the
// bar's client side, where the system draws its own bar.
std::string BarOffTheSkin(TSkScrollWnd& adapter, const TSkScrollBar& bar) {
    // A copy of the bar given the window's scroll info as it is now, so the geometry reflects the
    // latest scroll and not the info the adapter last stored.
    TSkScrollBar now = bar;
    // Zeroed with SIF_ALL so GetScrollInfo fills range, page and position.
    now.ScrollInfo = {sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ::GetScrollInfo(adapter.WindowHandle(), bar.Kind, &now.ScrollInfo);
    const TRect rect = adapter.BarRect(bar);
    const TScrollGeometry g = adapter.Geometry(now, rect);
    const bool vertical = bar.Vertical();
    // A point along the bar, 2 pixels in from its client side.
    auto at = [&](int along) {
        // Two pixels in from the bar's client side: for a left bar that is Right - 3, since Right
        // is one past its last column; otherwise Left + 2, and Top + 2 for a horizontal bar, whose
        // client side is its top.
        const int across = vertical ? (adapter.LeftScrollBar() ? rect.Right - 3 : rect.Left + 2) : rect.Top + 2;
        return vertical ? TPoint{across, rect.Top + along} : TPoint{rect.Left + along, across};
    };
    const int length = vertical ? rect.Height() : rect.Width();
    const int thumbStart = vertical ? g.Thumb.Top : g.Thumb.Left;
    const int thumbEnd = vertical ? g.Thumb.Bottom : g.Thumb.Right;
    struct Look {
        const char* part;
        int along;
        COLORREF colour;
    };
    // The arrows are sampled 2 pixels in from each end and the thumb at its middle; these three
    // are always checked.
    std::vector<Look> looks = {{"first arrow", 2, kArrowNormal},
                               {"second arrow", length - 3, kArrowNormal},
                               {"thumb", (thumbStart + thumbEnd) / 2, kThumbNormal}};
    // A track part is sampled only if it is more than 6 pixels long; with 24-pixel arrows and a
    // thumb starting at 40, the track before it is 16 long and is read at 27.
    if (thumbStart - g.Arrow > 6) looks.push_back({"track before the thumb", g.Arrow + 3, kTrackBefore});
    // The track after the thumb is read 4 pixels before the second arrow starts.
    if (length - g.Arrow - thumbEnd > 6) looks.push_back({"track after the thumb", length - g.Arrow - 4, kTrackAfter});
    std::string off;
    for (const Look& look : looks) {
        const COLORREF shown = ScreenPixel(at(look.along));
        if (shown != look.colour) {
            // Sized for one entry; a longer one is cut short by snprintf rather than overrunning
            // the buffer.
            char text[96];
            std::snprintf(text, sizeof text, "%s %s shows %06lx; ", vertical ? "vertical" : "horizontal", look.part,
                          static_cast<unsigned long>(shown));
            off += text;
        }
    }
    // Empty only when every sampled point shows the skin's colour.
    return off;
}

// The skinned bars of the window that can scroll, as the screen shows them.
std::string BarsOffTheSkin(HWND wnd) {
    // Windows whose adapter has no bars to check are reported as a mismatch, so the tests cannot
    // pass without a scrolling adapter.
    auto* adapter = dynamic_cast<TSkScrollWnd*>(TSkMainWnd::GetAdapter(wnd));
    if (!adapter) return "no scrolling adapter";
    std::string off;
    // Horizontal bar first, then vertical; hidden and disabled bars are skipped because they have
    // no thumb to find.
    for (TSkScrollBar* bar : {&adapter->HorzBar(), &adapter->VertBar()})
        if (bar->Visible && adapter->ScrollBarEnabled(*bar)) off += BarOffTheSkin(*adapter, *bar);
    return off;
}

int ScrolledTo(HWND wnd, int kind) {
    // Reads the position straight from the window, not from the adapter's stored info.
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ::GetScrollInfo(wnd, kind, &si);
    return si.nPos;
}

HWND AddListView(const THostWindow& host, DWORD view, int rows) {
    // 220 by 160 at (10, 10); the images are shared, so the control does not own image lists.
    HWND list = host.AddChild(WC_LISTVIEWW, view | LVS_SHAREIMAGELISTS, WS_EX_CLIENTEDGE, 10, 10, 220, 160);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    // Sent with a width mask only, so the column has no text.
    column.cx = 300;  // wider than the list: the report view scrolls both ways
    ::SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    AddItems(list, rows);
    return list;
}

HTREEITEM AddTreeItem(HWND tree, HTREEITEM parent, const std::wstring& text) {
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    // TVM_INSERTITEMW takes a non-const pointer, but the text is only read while the message runs,
    // so the string need only live until the call returns.
    insert.item.pszText = const_cast<wchar_t*>(text.c_str());
    return reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

// Forty items, the first with thirty children folded in.
HWND AddTree(const THostWindow& host) {
    // The folder's children are inserted under it and stay collapsed, so at first only the 40 root
    // items take rows.
    HWND tree = host.AddChild(WC_TREEVIEWW, TVS_HASBUTTONS | TVS_HASLINES, WS_EX_CLIENTEDGE, 10, 10, 220, 160);
    HTREEITEM folder = AddTreeItem(tree, TVI_ROOT, L"Folder");
    for (int i = 0; i < 30; ++i) AddTreeItem(tree, folder, L"Child " + std::to_wstring(i));
    for (int i = 1; i < 40; ++i) AddTreeItem(tree, TVI_ROOT, L"Item " + std::to_wstring(i));
    return tree;
}

HTREEITEM LastTreeItem(HWND tree) {
    // Walks only the root level, so it returns the last root item, "Item 39", and never one of the
    // folder's children.
    HTREEITEM item = TreeView_GetRoot(tree), next = item;
    while ((next = TreeView_GetNextSibling(tree, item)) != nullptr) item = next;
    return item;
}

HWND AddListBox(const THostWindow& host) {
    // Drawing is turned off while the 60 items are added, so the control sets its scroll info once
    // at the end.
    HWND list = host.AddChild(L"LISTBOX", WS_VSCROLL | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE, 10, 10, 220, 160);
    ::SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    for (int i = 0; i < 60; ++i) ::SendMessageW(list, LB_ADDSTRING, 0, LPARAM(L"item"));
    ::SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    return list;
}

// A multi-line edit of the class given, 100 lines, 200 characters wide.
HWND AddLongText(const THostWindow& host, const wchar_t* className) {
    // 100 lines of more than 200 characters overflow a 220 by 160 window in both directions, so
    // both bars show.
    HWND edit = host.AddChild(className, ES_MULTILINE | WS_VSCROLL | WS_HSCROLL | ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                              WS_EX_CLIENTEDGE, 10, 10, 220, 160);
    std::wstring text;
    for (int i = 0; i < 100; ++i) text += L"line " + std::to_wstring(i) + L" " + std::wstring(200, L'x') + L"\r\n";
    ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    return edit;
}

// A simple combo (its list always shows) of forty items.
HWND AddSimpleCombo(const THostWindow& host) {
    // The list is part of the combo's window here and always shows; its bar belongs to that list
    // window, which the big test finds with ComboListOf.
    HWND combo = host.AddChild(WC_COMBOBOXW, CBS_SIMPLE | WS_VSCROLL | CBS_NOINTEGRALHEIGHT, 0, 10, 10, 220, 160);
    for (int i = 0; i < 40; ++i) ::SendMessageW(combo, CB_ADDSTRING, 0, LPARAM(L"choice"));
    return combo;
}

// Each scroll the program asks of a control whose scroll bars the skin
// draws makes the control set its scroll info, which the system answers by
// drawing its own bar over the skin's, whether anything moved or not: the
// skin's bars show again at once, with the pointer away from the control
// (no hover, no key, no paint the test asks for). The screen is read as it
// stands.
TEST(SkScrollWnd, TheBarsAreTheSkinsAfterEveryScrollTheProgramAsksFor) {
    // The rich edit library is loaded so that RICHEDIT_CLASSW is registered before those cases
    // create their windows.
    TAdapterSkinFixture skin;
    ::LoadLibraryW(L"riched20.dll");
    ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
    // Which adapter class is attached; list boxes, memos and rich edits all take the edit adapter.
    enum Kind { kListView, kTree, kEditFamily, kCombo };
    struct Case {
        const char* name;
        Kind kind;
        std::function<HWND(const THostWindow&)> make;
        std::function<void(HWND)> scroll;  // on the window with the bars
        std::function<bool(HWND)> moved;   // the scroll happened (null: nothing need move)
    };
    // Builds a check that the vertical position has reached at least the given value; horizontal
    // does the same for the other bar.
    auto vertical = [](int at) { return [at](HWND w) { return ScrolledTo(w, SB_VERT) >= at; }; };
    auto horizontal = [](int at) { return [at](HWND w) { return ScrolledTo(w, SB_HORZ) >= at; }; };
    // Builds a maker for a list view of the given style and row count, so each case gets a fresh
    // control.
    auto listView = [](DWORD view, int rows) { return [=](const THostWindow& h) { return AddListView(h, view, rows); }; };
    // Scrolls a row into view without allowing partial visibility.
    auto ensureVisible = [](int row) { return [row](HWND w) { ::SendMessageW(w, LVM_ENSUREVISIBLE, WPARAM(row), FALSE); }; };
    // The cases cover scrolls that move the view, changes that alter only the range or page, and
    // changes made with drawing off; where nothing need move, the check for movement is null.
    const Case cases[] = {
        // List view, report.
        {"report: ensure a row visible", kListView, listView(LVS_REPORT, 60), ensureVisible(45), vertical(30)},
        {"report: scroll down", kListView, listView(LVS_REPORT, 60),
         [](HWND w) { ::SendMessageW(w, LVM_SCROLL, 0, 200); }, vertical(5)},
        {"report: scroll right", kListView, listView(LVS_REPORT, 60),
         [](HWND w) { ::SendMessageW(w, LVM_SCROLL, 60, 0); }, horizontal(30)},
        {"report: a column's width, nothing moves", kListView, listView(LVS_REPORT, 60),
         [](HWND w) { ::SendMessageW(w, LVM_SETCOLUMNWIDTH, 0, 320); }, nullptr},
        {"report: a row deleted", kListView, listView(LVS_REPORT, 60),
         [](HWND w) { ::SendMessageW(w, LVM_DELETEITEM, 0, 0); }, nullptr},
        {"report: rows added with drawing off", kListView, listView(LVS_REPORT, 20),
         [](HWND w) {
             ::SendMessageW(w, WM_SETREDRAW, FALSE, 0);
             // Rows 20 to 59 are added while drawing is off, so the scroll info changes only when
             // drawing is turned back on.
             InsertItems(w, 20, 40);
             ::SendMessageW(w, WM_SETREDRAW, TRUE, 0);
         },
         nullptr},
        {"report, owner data: a count that scrolls", kListView, listView(LVS_REPORT | LVS_OWNERDATA, 0),
         [](HWND w) {
             ::SendMessageW(w, LVM_SETITEMCOUNT, 30, 0);
             ::SendMessageW(w, LVM_ENSUREVISIBLE, 29, FALSE);
             ::SendMessageW(w, LVM_SETITEMCOUNT, 80, 0);
         },
         vertical(5)},
        {"report: a smaller window, a smaller page", kListView, listView(LVS_REPORT, 60),
         [](HWND w) { ::SetWindowPos(w, nullptr, 0, 0, 200, 120, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE); },
         nullptr},
        // List view, the other three views.
        {"list: ensure the last row visible", kListView, listView(LVS_LIST, 80), ensureVisible(79), horizontal(1)},
        {"list: scroll right", kListView, listView(LVS_LIST, 80),
         [](HWND w) { ::SendMessageW(w, LVM_SCROLL, 100, 0); }, horizontal(1)},
        {"icons: ensure the last row visible", kListView, listView(LVS_ICON | LVS_AUTOARRANGE, 40), ensureVisible(39),
         vertical(40)},
        {"icons: rows arriving", kListView, listView(LVS_ICON | LVS_AUTOARRANGE, 10),
         [](HWND w) { InsertItems(w, 10, 10); }, nullptr},
        {"icons: rows arranged", kListView, listView(LVS_ICON, 40),
         [](HWND w) { ::SendMessageW(w, LVM_ARRANGE, LVA_DEFAULT, 0); }, nullptr},
        {"icons, owner data: a count with drawing off", kListView, listView(LVS_ICON | LVS_AUTOARRANGE | LVS_OWNERDATA, 0),
         [](HWND w) {
             ::SendMessageW(w, WM_SETREDRAW, FALSE, 0);
             ::SendMessageW(w, LVM_SETITEMCOUNT, 40, 0);
             ::SendMessageW(w, WM_SETREDRAW, TRUE, 0);
         },
         nullptr},
        {"small icons: ensure the last row visible", kListView, listView(LVS_SMALLICON | LVS_AUTOARRANGE, 120),
         ensureVisible(119), vertical(1)},
        {"small icons: scroll down", kListView, listView(LVS_SMALLICON | LVS_AUTOARRANGE, 120),
         [](HWND w) { ::SendMessageW(w, LVM_SCROLL, 0, 60); }, vertical(1)},
        // Tree view.
        {"tree: ensure the last item visible", kTree, AddTree,
         [](HWND w) { ::SendMessageW(w, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(LastTreeItem(w))); },
         vertical(20)},
        {"tree: a folder opened", kTree, AddTree,
         [](HWND w) { ::SendMessageW(w, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(TreeView_GetRoot(w))); },
         nullptr},
        {"tree: the last item selected", kTree, AddTree,
         [](HWND w) { ::SendMessageW(w, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(LastTreeItem(w))); },
         vertical(20)},
        // List box.
        {"list box: the top index", kEditFamily, AddListBox, [](HWND w) { ::SendMessageW(w, LB_SETTOPINDEX, 40, 0); },
         vertical(40)},
        {"list box: the last item selected", kEditFamily, AddListBox,
         [](HWND w) { ::SendMessageW(w, LB_SETCURSEL, 59, 0); }, vertical(40)},
        {"list box: an item deleted", kEditFamily, AddListBox, [](HWND w) { ::SendMessageW(w, LB_DELETESTRING, 0, 0); },
         nullptr},
        // Multi-line edit.
        {"memo: lines scrolled", kEditFamily, [](const THostWindow& h) { return AddLongText(h, L"EDIT"); },
         [](HWND w) { ::SendMessageW(w, EM_LINESCROLL, 10, 50); }, vertical(50)},
        {"memo: the caret scrolled into sight", kEditFamily, [](const THostWindow& h) { return AddLongText(h, L"EDIT"); },
         [](HWND w) {
             // Selecting at the text's length puts the caret after the last line, so scrolling to
             // the caret reaches the bottom.
             const int end = ::GetWindowTextLengthW(w);
             ::SendMessageW(w, EM_SETSEL, end, end);
             ::SendMessageW(w, EM_SCROLLCARET, 0, 0);
         },
         vertical(50)},
        {"memo: a new text", kEditFamily, [](const THostWindow& h) { return AddLongText(h, L"EDIT"); },
         [](HWND w) {
             ::SendMessageW(w, EM_LINESCROLL, 0, 50);
             std::wstring text;
             for (int i = 0; i < 300; ++i) text += L"new line\r\n";
             ::SendMessageW(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
         },
         nullptr},
        // Rich edit.
        {"rich edit: lines scrolled", kEditFamily, [](const THostWindow& h) { return AddLongText(h, RICHEDIT_CLASSW); },
         [](HWND w) { ::SendMessageW(w, EM_LINESCROLL, 0, 50); }, vertical(1)},
        {"rich edit: the caret scrolled into sight", kEditFamily,
         [](const THostWindow& h) { return AddLongText(h, RICHEDIT_CLASSW); },
         [](HWND w) {
             ::SendMessageW(w, EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
             ::SendMessageW(w, EM_SCROLLCARET, 0, 0);
         },
         vertical(1)},
        // The list of a combo box.
        {"combo list: the last item chosen", kCombo, AddSimpleCombo,
         [](HWND w) { ::SendMessageW(::GetParent(w), CB_SETCURSEL, 39, 0); }, vertical(20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A 300 by 240 host leaves room around each 220 by 160 control.
        THostWindow host{300, 240};
        HWND made = c.make(host);
        ASSERT_NE(made, nullptr);
        // Held as the base type so each case can attach its own adapter class.
        TSkAdapterPtr<TSkMainWnd> adapter;
        switch (c.kind) {
            case kListView: adapter = AttachAdapter<TSkListViewWnd>(made, skin.Manager); break;
            case kTree: adapter = AttachAdapter<TSkTreeViewWnd>(made, skin.Manager); break;
            case kEditFamily: adapter = AttachAdapter<TSkEditWnd>(made, skin.Manager); break;
            case kCombo: adapter = AttachAdapter<TSkComboBoxWnd>(made, skin.Manager); break;
        }
        ad::test::PumpPending();
        // For the combo the bars sit on its list window, so that window is both checked and
        // scrolled.
        HWND wnd = c.kind == kCombo ? ComboListOf(made) : made;
        // The bars, as the control first shows them (the combo's list is
        // taken as it first asks for its colours).
        EXPECT_TRUE(ad::test::PumpUntil([&] { return BarsOffTheSkin(wnd).empty(); }, 2000)) << BarsOffTheSkin(wnd);
        // The combo case sends its request to the combo itself, through the list window's parent.
        c.scroll(wnd);
        // Where a movement is expected, it is checked first, so a passing look cannot come from a
        // scroll that never happened.
        if (c.moved) {
            EXPECT_TRUE(c.moved(wnd)) << "the control scrolled";
        }
        // After the scroll, pumping until the bars match the skin again, with the pointer away and
        // nothing else prompting a repaint.
        EXPECT_TRUE(ad::test::PumpUntil([&] { return BarsOffTheSkin(wnd).empty(); }, 2000)) << BarsOffTheSkin(wnd);
    }
}

}  // namespace
}  // namespace ad::skin::adapters
