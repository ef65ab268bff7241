// Test kit: waits on what a window test means, never on a fixed time. A
// condition is waited for with a generous bound, after which the test fails
// saying what it waited for; xdotool's input is waited for until xdotool has
// ended; and where a test shows that something does NOT happen, it waits for
// a marker that proves everything before it has been handled: a message it
// posted itself coming back, the pointer's last move reaching the thread, the
// window manager's answer read back from the X server.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "testsupport/GuiTest.h"
#include "testsupport/HostCommand.h"
#include "testsupport/WaitMarkers.h"
#include "testsupport/WindowManagerRun.h"

namespace ad::skin::forms::test {

// The bound of every wait: far longer than any step takes on a loaded machine.
constexpr unsigned kWaitMs = 10000;

// Pumps messages until pred holds; when it still does not after ms, a failure
// naming what was waited for, and false.
inline bool WaitFor(const std::function<bool()>& pred, const std::string& what, unsigned ms = kWaitMs) {
    if (ad::test::PumpUntil(pred, ms)) return true;
    ADD_FAILURE() << "waited " << ms << " ms in vain for " << what;
    return false;
}

// Runs xdotool with the arguments and waits until it has ended, messages
// handled meanwhile: then all its input (its pauses included) is with the X
// server. The bound counts from xdotool's start, which a loaded machine delays.
// `meanwhile` runs at each look (a test samples what the input does).
inline bool RunXToolToEnd(const std::string& arguments, const std::function<void()>& meanwhile = nullptr,
                          unsigned ms = kWaitMs) {
    if (::GetFileAttributesW(L"Z:\\usr\\bin\\xdotool") == INVALID_FILE_ATTRIBUTES) {
        ADD_FAILURE() << "xdotool is missing: scripts/test.sh installs it";
        return false;
    }
    static unsigned runs = 0;
    const std::wstring file = ad::test::HostTempName(L"xtool-" + std::to_wstring(++runs));
    std::wstring windowsFile = L"Z:" + file;
    std::replace(windowsFile.begin(), windowsFile.end(), L'/', L'\\');
    ::DeleteFileW(windowsFile.c_str());
    if (!ad::test::RunHostShell(L"/usr/bin/xdotool " + std::wstring(arguments.begin(), arguments.end()) +
                                L"; touch " + file))
        return false;
    const bool ended = WaitFor(
        [&] {
            if (meanwhile) meanwhile();
            return ::GetFileAttributesW(windowsFile.c_str()) != INVALID_FILE_ATTRIBUTES;
        },
        "xdotool " + arguments + " to end", ms);
    ::DeleteFileW(windowsFile.c_str());
    return ended;
}

// Pumps until everything posted to this thread before the call has been
// handled (the test support's posted marker), a failure when not.
inline bool PostedSoFarHandled() {
    if (ad::test::PumpUntilPostedHandled(kWaitMs)) return true;
    ADD_FAILURE() << "waited " << kWaitMs << " ms in vain for a posted marker message to come back";
    return false;
}

// Until the window and its shown children have nothing left to paint and
// what their paints posted has run, a failure when not.
inline bool PaintsDone(HWND wnd) {
    if (ad::test::PumpUntilPainted(wnd, kWaitMs)) return true;
    ADD_FAILURE() << "waited in vain for the window's paints";
    return false;
}

// While it lives, the mouse messages this thread takes from its queue, with
// their screen points (a thread mouse hook sees each). The X server hands the
// pointer's moves and buttons to Wine in order, so once the last of some
// input has reached the thread, all that came before it has.
class TPointerMarks {
public:
    TPointerMarks() {
        current_ = this;
        hook_ = ::SetWindowsHookExW(WH_MOUSE, &Hook, nullptr, ::GetCurrentThreadId());
    }
    ~TPointerMarks() {
        if (hook_) ::UnhookWindowsHookEx(hook_);
        current_ = nullptr;
    }
    TPointerMarks(const TPointerMarks&) = delete;
    TPointerMarks& operator=(const TPointerMarks&) = delete;

    // A mouse message at p (screen), or a left-button release there.
    bool Seen(POINT p) const { return Any(p, false); }
    bool Released(POINT p) const { return Any(p, true); }
    void Clear() { marks_.clear(); }
    // Until one has reached the thread; p must lie over a window of this thread.
    bool WaitSeen(POINT p, const std::string& what) {
        if (ad::test::PumpUntil([&] { return Seen(p); }, kWaitMs)) return true;
        ADD_FAILURE() << "waited " << kWaitMs << " ms in vain for the pointer's move " << what
                      << " to reach the program" << Near(p);
        return false;
    }
    bool WaitReleased(POINT p, const std::string& what) {
        if (ad::test::PumpUntil([&] { return Released(p); }, kWaitMs)) return true;
        ADD_FAILURE() << "waited " << kWaitMs << " ms in vain for the button's release " << what
                      << " to reach the program" << Near(p);
        return false;
    }

private:
    // For the failure text: where it was awaited, and the last messages seen.
    std::string Near(POINT p) const {
        std::string text = " at " + ad::test::XAt(p) + " (" + std::to_string(marks_.size()) + " mouse messages seen";
        for (size_t i = marks_.size() > 4 ? marks_.size() - 4 : 0; i < marks_.size(); ++i)
            text += ", " + std::to_string(marks_[i].Msg) + " at " + ad::test::XAt(marks_[i].Pt);
        return text + ")";
    }
    struct TMark {
        UINT Msg;
        POINT Pt;
    };
    bool Any(POINT p, bool release) const {
        return std::any_of(marks_.begin(), marks_.end(), [&](const TMark& m) {
            return m.Pt.x == p.x && m.Pt.y == p.y && (!release || m.Msg == WM_LBUTTONUP || m.Msg == WM_NCLBUTTONUP);
        });
    }
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        if (code >= 0 && current_)
            current_->marks_.push_back({UINT(wParam), reinterpret_cast<MOUSEHOOKSTRUCT*>(lParam)->pt});
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline TPointerMarks* current_ = nullptr;
    HHOOK hook_ = nullptr;
    std::vector<TMark> marks_;
};

// Whether a window still waits for the pointer's leave it asked for
// (TrackMouseEvent): the system lets it go as it posts WM_MOUSELEAVE.
inline bool TracksThePointer(HWND wnd) {
    TRACKMOUSEEVENT query{sizeof query, TME_QUERY, nullptr, 0};
    return ::TrackMouseEvent(&query) && query.hwndTrack == wnd && (query.dwFlags & TME_LEAVE);
}

// Under the window manager: the X window of that name as the X server has it
// ("x y width height", root coordinates; "" when not shown).
inline std::string XGeometryOf(const std::wstring& name) {
    return ad::test::HostShellOutput(
        L"xwininfo -name '" + name +
        L"' | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} "
        L"/Height:/ {h=$NF} /Map State: IsViewable/ {v=1} END {if (v) print x, y, w, h}'");
}

// Under the window manager: until the window's place and size as this
// program has them are the X server's, which the window manager's last
// answer (its ConfigureNotify) makes them. The X window is the whole
// window, or only its client where the window manager draws the frame.
inline bool WaitWhereTheXServerHasIt(HWND wnd, const std::wstring& name) {
    const auto text = [](const RECT& r) {
        return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + " " +
               std::to_string(r.bottom - r.top);
    };
    std::string shown, whole;
    const bool same = ad::test::PumpUntil(
        [&] {
            whole = text(ad::test::WindowRectOf(wnd));
            RECT client{};
            ::GetClientRect(wnd, &client);
            ::MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
            shown = XGeometryOf(name);
            return shown == whole || shown == text(client);
        },
        kWaitMs);
    if (!same) ADD_FAILURE() << "the window at " << whole << ", the X server has it at " << shown;
    return same;
}

// The pointer moved to p, a point over a window of this thread (from beside
// it, so that it moves even when it stood there), and waited for until that
// move has reached the program, and what it brought has run: every input
// xdotool gave before, and every event the X server had for this program's
// windows, has then been handled too.
inline bool PointerMarkAt(POINT p) {
    TPointerMarks marks;
    return RunXToolToEnd("mousemove --sync " + ad::test::XAt(p.x + 1, p.y) + " mousemove --sync " + ad::test::XAt(p)) &&
           marks.WaitSeen(p, "that marks the input's end") && PostedSoFarHandled();
}

// Under the window manager: until a top-level window shows and this program
// has its place and size as the X server has them (the window manager has
// answered its map or move, and the answer has been handled). Nothing for a
// child window, which Wine places itself.
inline bool WaitWindowManagersAnswer(HWND wnd) {
    if (::GetAncestor(wnd, GA_PARENT) != ::GetDesktopWindow()) return true;
    wchar_t caption[256] = {};
    ::GetWindowTextW(wnd, caption, 256);
    return WaitWhereTheXServerHasIt(wnd, caption);
}

// Under the window manager: until a form shows where the X server has it and
// is the active window in this program's eyes and the window manager's.
inline bool WaitShownAndActive(HWND wnd, const std::string& caption) {
    return WaitWindowManagersAnswer(wnd) &&
           WaitFor([&] { return ::GetForegroundWindow() == wnd && ad::test::XActiveWindowName() == caption; },
                   "'" + caption + "' to be the active window");
}

// Under the window manager: until a window of another program of that name
// shows and the window manager has taken it in (its frame extents are set
// once it manages the window). A click before that reaches the bare window,
// which the window manager then never activates.
inline bool WaitOtherProgramShown(const std::wstring& name) {
    return WaitFor(
        [&] {
            return !XGeometryOf(name).empty() &&
                   ad::test::HostShellOutput(L"xprop -name '" + name + L"' _NET_FRAME_EXTENTS")
                           .find(" = ") != std::string::npos;
        },
        "another program's window to show, managed");
}

}  // namespace ad::skin::forms::test
