// TSkHeldCaptionDrag: a caption press and the drag after it, run here instead
// of by the system's move where Wine hands the window to a window manager.
// There the system's move hands the drag to the manager, which takes the
// pointer only a moment later: a press let go before that (a click, or a
// quick drag whose release comes before the manager's grab) leaves the
// window following the pointer until the next click. So the press activates
// the window and holds the mouse; once the pointer goes past the drag
// distance with the button down, the window follows the pointer here, and
// the release puts it where the pointer is, however quick. Let go before
// that, the press was a click. Meanwhile the mouse and the keys are held as
// the system's move loop holds them: another button's press or release does
// not reach the window, and no key reaches its focused control (Esc puts the
// window back and ends the drag). Child windows never go to the window
// manager: their caption presses go to the system's move as ever. Skinned
// forms and skinned standard dialogs hold their caption presses alike.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "base/Geometry.h"
#include "skin/forms/provider/SkTakenKeys.h"

namespace ad::skin::forms {

class TSkHeldCaptionDrag {
public:
    // A caption press of wnd is held here: Wine hands its windows to a window
    // manager and wnd is a top-level window (the one kind it hands over).
    static bool Wanted(HWND wnd);

    // The drag starts (past the drag distance), and it ends (released, the
    // capture lost, Esc, or ended from outside).
    std::function<void()> OnDragStart, OnDragEnd;

    // A press on wnd's caption at a screen point: the window is activated as
    // the system's own caption press does it, and the mouse and the keys
    // are held.
    void Hold(HWND wnd, TPoint screenPoint);
    // A press is held (a drag may run).
    bool Held() const { return wnd_ != nullptr; }
    bool Dragging() const { return dragging_; }
    // A mouse move to a screen point (keys as the message's wParam) while a
    // press is held: past the drag distance the window follows the pointer.
    // False when no press is held.
    bool MouseMove(TPoint screenPoint, WPARAM keys);
    // The left button's release at a screen point while a press is held: a
    // drag ends with the window where the pointer is; else it was a click.
    // False when none is held.
    bool ButtonUp(TPoint screenPoint);
    // Ends a held press: the window stays where it is, or goes back to where
    // the drag started. The capture goes back when this window has it.
    void End(bool putBack = false);

private:
    // The window's place for the pointer at a screen point.
    void Follow(TPoint screenPoint);
    void StartDrag();

    HWND wnd_ = nullptr;
    TPoint press_;
    TPoint start_;  // the window's place at the press, as SetWindowPos takes it
    bool dragging_ = false;
    std::unique_ptr<TSkTakenKeys> keys_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace ad::skin::forms
