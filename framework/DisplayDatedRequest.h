// A request for the keyboard made with the X display's own time.
//
// Under Wine a window's request for the display's focus carries the time of
// the last message its thread took, turned into the display's clock by an
// offset Wine learns from the display's events. Wine only ever raises that
// offset: an event it handles while the system's tick is stale (on a loaded
// machine, some hundreds of milliseconds) leaves the process's clock ahead
// of the display's for good, and the display ignores every request dated
// after its own time, so a request dated by a message taken now is never
// taken. A mouse message the display reported carries the display's own
// time: a request made while it is the thread's last message is taken.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>

#include "framework/UtilityWindow.h"

namespace ad {

class TDisplayDatedRequest {
public:
    // Makes the request once the thread takes (in any message loop, the
    // system's menus' too) the mouse message that the display reports as the
    // pointer enters a window of one pixel shown under it now; while a window
    // holds the pointer, the next one for that window. The window goes as
    // the request is made (when the first message may have been Wine's own,
    // after a second making or half a second later, see Take); nothing
    // happens once the object has gone. Outside Wine nothing is made.
    explicit TDisplayDatedRequest(std::function<void()> request);
    ~TDisplayDatedRequest();
    TDisplayDatedRequest(const TDisplayDatedRequest&) = delete;
    TDisplayDatedRequest& operator=(const TDisplayDatedRequest&) = delete;

private:
    static LRESULT CALLBACK TakenMessage(int code, WPARAM wParam, LPARAM lParam) noexcept;
    void Take(const MSG& msg);
    // No more messages looked at; the probe goes.
    void End();
    void Make();

    std::function<void()> request_;
    std::unique_ptr<TUtilityWindow> probe_;
    DWORD created_ = 0;
    // When a message that may have been Wine's own was taken.
    std::optional<DWORD> firstTaken_;
};

// A window's request for the keyboard made again with the display's time, as
// long as the window still shows then (nothing outside Wine).
std::unique_ptr<TDisplayDatedRequest> KeyboardDatedByTheDisplay(HWND window);

// The same for the thread's active window (one the system activated as
// another hid, or one a timer activated), kept by the thread until it is
// made: a later one takes its place. Made only while that window is still
// the active one, and only where Wine asks the display for the focus itself
// (no window manager: there the manager gives the focus).
void ActiveKeyboardDatedByTheDisplay();

}  // namespace ad
