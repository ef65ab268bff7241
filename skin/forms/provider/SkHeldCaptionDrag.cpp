// A caption press held until the pointer moves past the drag distance, and
// the drag that follows it.
#include "skin/forms/provider/SkHeldCaptionDrag.h"

#include <cstdlib>

#include "framework/WineHost.h"

namespace ad::skin::forms {

bool TSkHeldCaptionDrag::Wanted(HWND wnd) {
    return wnd && ::GetAncestor(wnd, GA_PARENT) == ::GetDesktopWindow() && WineHandsWindowsToWindowManager();
}

void TSkHeldCaptionDrag::Hold(HWND wnd, TPoint screenPoint) {
    // Ending a held press and activating the window run the form's handlers,
    // which may free it and this with it: nothing is held then.
    const std::weak_ptr<int> alive = alive_;
    End();
    if (alive.expired() || !::IsWindow(wnd)) return;
    ::SetForegroundWindow(wnd);
    if (alive.expired() || !::IsWindow(wnd)) return;
    RECT r{};
    ::GetWindowRect(wnd, &r);
    if (HWND parent = ::GetAncestor(wnd, GA_PARENT); parent && parent != ::GetDesktopWindow())
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 1);
    wnd_ = wnd;
    press_ = screenPoint;
    start_ = {r.left, r.top};
    dragging_ = false;
    ::SetCapture(wnd);
    keys_ = std::make_unique<TSkTakenKeys>([this](WORD key) {
        if (key == VK_ESCAPE) End(true);
    });
}

void TSkHeldCaptionDrag::StartDrag() {
    dragging_ = true;
    const std::weak_ptr<int> alive = alive_;
    ::SendMessageW(wnd_, WM_ENTERSIZEMOVE, 0, 0);
    if (!alive.expired() && Held() && OnDragStart) OnDragStart();
}

void TSkHeldCaptionDrag::Follow(TPoint p) {
    ::SetWindowPos(wnd_, nullptr, start_.X + p.X - press_.X, start_.Y + p.Y - press_.Y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool TSkHeldCaptionDrag::MouseMove(TPoint p, WPARAM keys) {
    if (!Held()) return false;
    if (!(keys & MK_LBUTTON)) {
        // The release went elsewhere.
        End();
        return true;
    }
    if (!dragging_) {
        if (std::abs(p.X - press_.X) <= ::GetSystemMetrics(SM_CXDRAG) &&
            std::abs(p.Y - press_.Y) <= ::GetSystemMetrics(SM_CYDRAG))
            return true;
        const std::weak_ptr<int> alive = alive_;
        StartDrag();
        if (alive.expired() || !Held()) return true;
    }
    Follow(p);
    return true;
}

bool TSkHeldCaptionDrag::ButtonUp(TPoint p) {
    if (!Held()) return false;
    // Moves the release overtook still make a drag of it.
    const std::weak_ptr<int> alive = alive_;
    MouseMove(p, MK_LBUTTON);
    if (!alive.expired()) End();
    return true;
}

void TSkHeldCaptionDrag::End(bool putBack) {
    if (!Held()) return;
    HWND wnd = wnd_;
    const bool dragged = dragging_;
    wnd_ = nullptr;
    dragging_ = false;
    keys_.reset();
    const std::weak_ptr<int> alive = alive_;
    if (::GetCapture() == wnd) ::ReleaseCapture();
    if (!dragged || alive.expired() || !::IsWindow(wnd)) return;
    if (putBack)
        ::SetWindowPos(wnd, nullptr, start_.X, start_.Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::SendMessageW(wnd, WM_EXITSIZEMOVE, 0, 0);
    if (!alive.expired() && OnDragEnd) OnDragEnd();
}

}  // namespace ad::skin::forms
