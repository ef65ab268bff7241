// Title drags with real input on the window manager's display: the pointer
// pressed on a title, moved and let go in steps of a given pause, and moved
// on after the release.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "skin/forms/testkit/WaitTestKit.h"
#include "testsupport/GuiTest.h"
#include "testsupport/KeyboardTrace.h"

namespace ad::skin::forms::test {

// The first point down from the top of wnd's window, in the middle of its
// width, that its hit test calls the caption (screen); {-1, -1} for none.
inline POINT TitlePointOf(HWND wnd) {
    const RECT r = ad::test::WindowRectOf(wnd);
    const int x = (r.left + r.right) / 2;
    for (int y = r.top + 2; y < r.bottom; ++y)
        if (::SendMessageW(wnd, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCAPTION) return {x, y + 2};
    return {-1, -1};
}

// The centre of wnd's window moved by (dx, dy), on the screen.
inline POINT CentreMovedBy(HWND wnd, int dx, int dy) {
    const RECT r = ad::test::WindowRectOf(wnd);
    return {(r.left + r.right) / 2 + dx, (r.top + r.bottom) / 2 + dy};
}

// A drag of wnd's title from `title` by (60, 40), in steps of `pause`
// seconds ("" for none), the pointer moved on after the release. Then
// until all of it has been handled: xdotool has ended, the pointer moved on
// into the window where the drag should have left it has reached the
// program, and under the window manager its last answer has been handled.
inline void DragTitle(HWND wnd, POINT title, const std::string& pause, int direction = 1) {
    const std::string wait = pause.empty() ? " " : " sleep " + pause + " ";
    const auto at = [&](int dx, int dy) { return ad::test::XAt(title.x + direction * dx, title.y + direction * dy); };
    const POINT mark = CentreMovedBy(wnd, direction * 60, direction * 40);
    RunXToolToEnd("mousemove " + at(0, 0) + " mousedown 1" + wait + "mousemove " + at(20, 10) + wait + "mousemove " +
                  at(60, 40) + wait + "mouseup 1 sleep 0.3 mousemove " + at(160, 140) + " sleep 0.3 mousemove " +
                  at(100, 200));
    PointerMarkAt(mark);
    WaitWindowManagersAnswer(wnd);
}

// Drags of wnd's title at once (the press, the moves and the release within
// a few milliseconds), in steps of 5 to 20 ms (the window manager may take
// the pointer before or after the release) and slowly: each ends where the
// button is let go, and the window stays there when the pointer moves on.
inline void ExpectTitleDragsEndAtTheRelease(HWND wnd) {
    int direction = 1;
    for (const char* pause : {"", "0.005", "0.008", "0.008", "0.008", "0.012", "0.02", "0.3"}) {
        SCOPED_TRACE(std::string("a title drag in steps of ") + (*pause ? pause : "0") + " s");
        const RECT before = ad::test::WindowRectOf(wnd);
        const POINT title = TitlePointOf(wnd);
        ASSERT_GE(title.x, 0) << "no caption found";
        std::string messages;
        {
            ad::test::FocusMessageTrace trace{ad::test::FocusMessageTrace::WithMouse{}};
            DragTitle(wnd, title, pause, direction);
            messages = trace.Text();
        }
        const RECT after = ad::test::WindowRectOf(wnd);
        EXPECT_EQ(after.left - before.left, direction * 60) << "pressed at " << title.x << "," << title.y << "\n"
                                                            << messages;
        EXPECT_EQ(after.top - before.top, direction * 40);
        if (after.left - before.left != direction * 60 || after.top - before.top != direction * 40) {
            // A window left following the pointer lets go at the next click.
            RunXToolToEnd("click 1");
            ::SetWindowPos(wnd, nullptr, before.left + direction * 60, before.top + direction * 40, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            WaitWindowManagersAnswer(wnd);
        }
        direction = -direction;
    }
}

}  // namespace ad::skin::forms::test
