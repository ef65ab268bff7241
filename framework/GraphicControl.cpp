// Graphic controls: the control itself, and its parent's side (painting its
// graphic children, handing them the mouse, the cursor and the context menu).
#include "framework/GraphicControl.h"

#include <windowsx.h>

#include <algorithm>
#include <vector>

#include "framework/ExceptionBarrier.h"

namespace ad {

namespace {
// The windows whose paint message runs on this thread with a graphic
// children's paint waiting for it (the outermost procedure's); done once a
// layer painted them itself meanwhile (under its child windows, as it
// printed those).
struct TPendingChildren {
    // The window whose paint message this entry stands for; PendingFor matches entries by it.
    HWND Wnd;
    // Set by PaintControls when something painted this window's graphic children during the
    // message; Leave then reports nothing left to do, so Finish does not paint them a second time.
    bool Done;
};
// A stack per thread: nested paint scopes push to the back, and lookups search from the back so
// the innermost entry for a window is found first.
thread_local std::vector<TPendingChildren> t_paintingWindows;

TPendingChildren* PendingFor(HWND wnd) {
    for (auto it = t_paintingWindows.rbegin(); it != t_paintingWindows.rend(); ++it)
        if (it->Wnd == wnd) return &*it;
    return nullptr;
}

// Double clicks count as presses, so a double click also makes the parent capture the mouse for
// the child.
bool IsButtonDown(UINT msg) {
    return msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN || msg == WM_LBUTTONDBLCLK ||
           msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK;
}
bool IsButtonUp(UINT msg) { return msg == WM_LBUTTONUP || msg == WM_RBUTTONUP || msg == WM_MBUTTONUP; }
}  // namespace

TGraphicControl::TGraphicControl(TComponent* AOwner) : TWinControl(AOwner) { graphic_ = true; }

// Asking for the parent's handle makes sure the parent's window exists; no window is made for this
// control.
void TGraphicControl::CreateWnd() {
    if (TWinControl* parent = Parent()) parent->Handle();
}

// ---- The parent's side ------------------------------------------------------------------

bool TWinControl::HasVisibleGraphicControls() const {
    return std::any_of(controls_.begin(), controls_.end(),
                       [](const TWinControl* c) { return c->graphic_ && c->visible_; });
}

TWinControl* TWinControl::ControlAtPos(POINT pt) const {
    // Searched from the end because later children lie on top. In the test fixture, top
    // (60,40)-(120,80) comes after block (20,20)-(80,60), so (70,50) returns top. Disabled
    // children are skipped, which lets the mouse reach the parent.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TWinControl* c = *it;
        if (!c->graphic_ || !c->visible_ || !c->enabled_) continue;
        const RECT b = c->BoundsRect();
        if (::PtInRect(&b, pt)) return c;
    }
    return nullptr;
}

bool TWinControl::GraphicControlAtScreenPoint(LPARAM screenPoint) const {
    if (!handle_ || !HasVisibleGraphicControls()) return false;
    POINT pt{GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)};
    return ::ScreenToClient(handle_, &pt) && ControlAtPos(pt);
}

void TWinControl::PaintControls(HDC dc) {
    if (!dc) return;
    // Marks an outer paint scope for this window as served, so its Finish skips a second pass.
    if (TPendingChildren* pending = handle_ ? PendingFor(handle_) : nullptr) pending->Done = true;
    // Copied because a child's paint may add or remove controls while the loop runs.
    const std::vector<TWinControl*> children = controls_;  // a paint may change the list
    const auto alive = LifeToken();
    for (TWinControl* c : children) {
        // Stops once the token reports this control is gone, before controls_ is touched again.
        if (!*alive) return;
        // Skips children that an earlier paint in this loop removed.
        if (std::find(controls_.begin(), controls_.end(), c) == controls_.end()) continue;
        if (!c->graphic_ || !c->visible_ || c->width_ <= 0 || c->height_ <= 0 || c->Destroying()) continue;
        const RECT bounds = c->BoundsRect();
        if (!::RectVisible(dc, &bounds)) continue;
        // Restores the origin and clip after each child; without it the offsets would add up. A
        // child at (20,20) of size 60x40 draws from its own (0,0), clipped to 60x40.
        SavedDCState saved(dc);
        ::OffsetViewportOrgEx(dc, bounds.left, bounds.top, nullptr);
        ::IntersectClipRect(dc, 0, 0, c->width_, c->height_);
        c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    }
}

void TWinControl::InvalidateOnParent(const RECT& bounds) {
    // The background is erased unless the control declares itself opaque.
    if (!parent_ || !parent_->handle_ || ::IsRectEmpty(&bounds)) return;
    ::InvalidateRect(parent_->handle_, &bounds, (ControlStyle & csOpaque) ? FALSE : TRUE);
}

void TWinControl::SetMouseControl(TWinControl* control) {
    TWinControl* old = mouseControl_.Get();
    if (old == control) return;
    mouseControl_ = control;
    // The old control hears the leave before the new one hears the enter.
    if (old) {
        old->graphicHover_ = false;
        old->SendNotice(CM_MOUSELEAVE);
    }
    // The control may have gone meanwhile (a leave handler freed it).
    if (control && mouseControl_.Get() == control) {
        control->graphicHover_ = true;
        control->SendNotice(CM_MOUSEENTER);
    }
}

bool TWinControl::RouteMouseToGraphicControl(TMessage& m) {
    // Wheel messages carry screen coordinates, so they are not routed by point.
    if (m.Msg == WM_MOUSEWHEEL || m.Msg == WM_MOUSEHWHEEL || !handle_) return false;
    if (controls_.empty() && !mouseControl_ && !captureControl_) return false;
    const POINT pt{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
    const auto alive = LifeToken();
    TWinControl* under = ControlAtPos(pt);
    if (m.Msg == WM_MOUSEMOVE) {
        // Hover follows the point even while another child holds the capture.
        SetMouseControl(under);
        // An enter or leave handler may have destroyed this control; returning true tells the
        // caller the message was handled.
        if (!*alive) return true;
    }
    TWinControl* target = captureControl_.Get();
    // A captured control that has moved to another parent loses the capture.
    if (target && target->parent_ != this) {
        captureControl_ = nullptr;
        target = nullptr;
    }
    if (!target) target = under;
    if (!target) return false;
    // Only the first press captures, so a second button pressed meanwhile keeps the original
    // target.
    if (IsButtonDown(m.Msg) && !captureControl_) {
        captureControl_ = target;
        ::SetCapture(handle_);
    }
    // The last button up lets the mouse go before the control hears it: what
    // its click opens (a modal window) gets the mouse from its first click.
    if (IsButtonUp(m.Msg) && !(m.WParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) && captureControl_) {
        // ReleaseCapture sends WM_CAPTURECHANGED, whose handlers may free the target; the link
        // shows whether it survived.
        const TComponentLink<TWinControl> held(target);
        captureControl_ = nullptr;
        if (::GetCapture() == handle_) ::ReleaseCapture();
        if (!*alive || !held) return true;
    }
    // Converts to the child's coordinates. A press at (70,50) on top at (60,40) arrives as
    // (10,10); a release at (5,5) while block at (20,20) holds the capture arrives as (-15,-15).
    m.Result = target->Perform(m.Msg, m.WParam, MAKELPARAM(pt.x - target->left_, pt.y - target->top_));
    return true;
}

bool TWinControl::RouteSetCursor(TMessage& m) {
    // Only the cursor query for this window's client area is routed; other hit-test codes keep the
    // default handling.
    if (!handle_ || reinterpret_cast<HWND>(m.WParam) != handle_ || LOWORD(m.LParam) != HTCLIENT) return false;
    if (!HasVisibleGraphicControls()) return false;
    POINT pt{};
    if (!::GetCursorPos(&pt) || !::ScreenToClient(handle_, &pt)) return false;
    TWinControl* child = ControlAtPos(pt);
    if (!child) return false;
    m.Result = child->Perform(m.Msg, m.WParam, m.LParam);
    // A zero result leaves the cursor to the parent's own handling.
    return m.Result != 0;
}

bool TWinControl::RouteContextMenu(TMessage& m) {
    // An LParam of -1 means the menu was opened from the keyboard with no point, so no child is
    // chosen.
    if (!handle_ || m.LParam == -1 || !HasVisibleGraphicControls()) return false;
    POINT pt{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
    if (!::ScreenToClient(handle_, &pt)) return false;
    TWinControl* child = ControlAtPos(pt);
    return child && child->DoContextPopup(m);
}

bool CursorOverGraphicControl(TWinControl* control, HWND wnd) {
    TWinControl* parent = control ? control->Parent() : nullptr;
    // Handle() is called only after HandleAllocated, so this check never creates a window.
    if (!wnd || !parent || !parent->HandleAllocated() || parent->Handle() != wnd) return false;
    POINT pt{};
    if (!::GetCursorPos(&pt) || !::ScreenToClient(wnd, &pt)) return false;
    // Equality also means no later graphic sibling covers the control at that point.
    return parent->ControlAtPos(pt) == control;
}

// ---- Painting after the window ----------------------------------------------------------

TGraphicChildrenPaint::TGraphicChildrenPaint(TWinControl* control, HWND wnd, UINT msg, WPARAM wParam,
                                             LPARAM lParam) {
    if (!control || !wnd || !IsPaintMessage(msg) || !control->HasVisibleGraphicControls()) return;
    // A nested paint of the same window leaves the children to the outermost scope.
    if (PendingFor(wnd)) return;
    if (msg != WM_PAINT) {
        // A print paints the children only when it asks for the client and supplies a DC.
        if (!(lParam & PRF_CLIENT) || !wParam) return;
        if ((lParam & PRF_CHECKVISIBLE) && !::IsWindowVisible(wnd)) return;
    }
    dc_ = reinterpret_cast<HDC>(wParam);
    // The update region must be taken now: BeginPaint inside the message validates it, and
    // GetUpdateRgn would then return an empty region.
    if (msg == WM_PAINT && !dc_) {
        // What the paint is for: it is validated before the children come.
        region_.Reset(::CreateRectRgn(0, 0, 0, 0));
        if (!region_ || ::GetUpdateRgn(wnd, region_.Get(), FALSE) <= NULLREGION) return;
    }
    control_ = control;
    wnd_ = wnd;
    msg_ = msg;
    // The entry is pushed only after every check has passed; entered_ tells Leave to pop it.
    t_paintingWindows.push_back({wnd, false});
    entered_ = true;
}

bool TGraphicChildrenPaint::Leave() {
    if (!entered_) return false;
    entered_ = false;
    for (auto it = t_paintingWindows.rbegin(); it != t_paintingWindows.rend(); ++it)
        if (it->Wnd == wnd_) {
            const bool done = it->Done;
            // Converts the reverse iterator to erase this scope's own entry, even when other
            // entries are stacked above it.
            t_paintingWindows.erase(std::next(it).base());
            return !done;
        }
    return false;
}

void TGraphicChildrenPaint::Finish() {
    if (!Leave()) return;
    TWinControl* control = control_.Get();
    // The control may have been destroyed, or its window recreated, while the message ran; a
    // different handle means a different window.
    if (!control || control->Destroying() || !control->HandleAllocated() || control->Handle() != wnd_ ||
        !::IsWindow(wnd_))
        return;
    Guarded([&] {
        if (!dc_) {
            WindowDC dc(wnd_, WindowDC::OwnPixels{});
            if (!dc.Get()) return;
            ::SelectClipRgn(dc.Get(), region_.Get());
            control->PaintControls(dc.Get());
            return;
        }
        SavedDCState saved(dc_);
        // For example, if the window's left edge is at x=100 and the client origin is at screen
        // x=104, the viewport is moved 4 pixels right.
        if (msg_ == WM_PRINT) {
            // The DC's origin is the window's: the client lies inside the frame.
            RECT window{}, client{};
            POINT origin{0, 0};
            ::GetWindowRect(wnd_, &window);
            ::GetClientRect(wnd_, &client);
            ::ClientToScreen(wnd_, &origin);
            ::OffsetViewportOrgEx(dc_, origin.x - window.left, origin.y - window.top, nullptr);
            ::IntersectClipRect(dc_, 0, 0, client.right, client.bottom);
        }
        control->PaintControls(dc_);
    });
}

}  // namespace ad
