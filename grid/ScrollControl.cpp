// The grid's windowed scroll base, its roll marker and the flyout base.
#include "grid/ScrollControl.h"

#include <windowsx.h>

#include "framework/Forms.h"
#include "framework/Handles.h"
#include "grid/GdiCanvas.h"

namespace ad::grid {

namespace {
// A systemBar value of 0 selects the horizontal system bar, and any other value selects the
// vertical one, so callers pass 0 or 1.
int SystemBarId(int systemBar) { return systemBar == 0 ? SB_HORZ : SB_VERT; }
}  // namespace

// Any value other than crRollUp or crRollDown gets the plain roll cursor, both from the resources
// and from the system fallbacks.
HCURSOR RollCursor(int Cursor) {
    const wchar_t* resource = Cursor == crRollUp ? L"ROLLUP" : Cursor == crRollDown ? L"ROLLDOWN" : L"ROLL";
    // The resources are looked up in the executable's module, not in a DLL that might contain this
    // code.
    if (HCURSOR own = ::LoadCursorW(::GetModuleHandleW(nullptr), resource)) return own;
    // This branch is reached only when the executable has no cursor resource of that name.
    const wchar_t* fallback = Cursor == crRollUp ? IDC_UPARROW : Cursor == crRollDown ? IDC_SIZENS : IDC_SIZEALL;
    return ::LoadCursorW(nullptr, fallback);
}

// --- TRgCustomScrollControl ---

TRgCustomScrollControl::TRgCustomScrollControl(TComponent* AOwner) : TWinControl(AOwner) {}

// A zero delta makes ScrollContent scroll by nothing, so this base class moves no pixels until a
// descendant overrides these.
int TRgCustomScrollControl::GetHorzScrollDelta(int, int) { return 0; }
int TRgCustomScrollControl::GetVertScrollDelta(int, int) { return 0; }

// BeforeScroll and AfterScroll bracket the move in every case, even when there is no window handle
// and nothing is scrolled.
void TRgCustomScrollControl::ScrollContent(TRgCustomScrollBar* Bar, int DX, int DY) {
    BeforeScroll(Bar->Kind());
    if (HandleAllocated()) {
        // A nonzero DX picks the horizontal rectangle; otherwise the vertical one is used. With
        // VertScrollRect {0,20,100,120} and DY -20, the content moves up inside it and
        // SW_INVALIDATE marks rows 100 to 120 for painting.
        RECT clip = ToRECT(DX != 0 ? HorzScrollRect : VertScrollRect);
        ::ScrollWindowEx(handle_, DX != 0 ? DX : 0, DY, &clip, &clip, nullptr, nullptr, SW_INVALIDATE);
    }
    AfterScroll(Bar->Kind());
}

void TRgCustomScrollControl::FocusIfOnForm() {
    if (GetParentForm(this) && CanFocus()) SetFocus();
}

// PostMessageW queues the key for the parent rather than handling it now, so it takes effect only
// once the message loop runs.
void TRgCustomScrollControl::TabToNext() {
    if (Parent() && Parent()->HandleAllocated()) ::PostMessageW(Parent()->Handle(), WM_KEYDOWN, VK_TAB, 0);
}

void TRgCustomScrollControl::TabToPrevious() {
    // Shift and Tab are posted as two separate key-down messages in that order, and both go to the
    // parent.
    if (!Parent() || !Parent()->HandleAllocated()) return;
    ::PostMessageW(Parent()->Handle(), WM_KEYDOWN, VK_SHIFT, 0);
    ::PostMessageW(Parent()->Handle(), WM_KEYDOWN, VK_TAB, 0);
}

// This is the single place where a bar model's range, page and position reach the window's system
// bar. The call does nothing before the window exists.
void TRgCustomScrollControl::HostSetScrollInfo(int systemBar, int min, int max, int page, int position,
                                               bool disableNoScroll) {
    if (!HandleAllocated()) return;
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    // With SIF_DISABLENOSCROLL the system keeps a bar that the page fits, showing it disabled
    // instead of hiding it.
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | (disableNoScroll ? SIF_DISABLENOSCROLL : 0);
    si.nMin = min;
    si.nMax = max;
    // nPage is unsigned, so a negative page is clamped to 0 instead of wrapping to a huge value.
    si.nPage = page < 0 ? 0u : static_cast<UINT>(page);
    si.nPos = position;
    si.nTrackPos = position;
    ::SetScrollInfo(handle_, SystemBarId(systemBar), &si, TRUE);
}

// The live thumb position during a drag is read here. It returns 0 when there is no window or when
// the query fails.
int TRgCustomScrollControl::HostGetTrackPos(int systemBar) {
    if (!HandleAllocated()) return 0;
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_TRACKPOS;
    if (!::GetScrollInfo(handle_, SystemBarId(systemBar), &si)) return 0;
    return si.nTrackPos;
}

void TRgCustomScrollControl::HostShowScrollBar(int systemBar, bool show) {
    if (HandleAllocated()) ::ShowScrollBar(handle_, SystemBarId(systemBar), show);
}

void TRgCustomScrollControl::HostEnableArrows(int systemBar, bool enable) {
    if (HandleAllocated()) ::EnableScrollBar(handle_, SystemBarId(systemBar), enable ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
}

void TRgCustomScrollControl::HostSendScroll(TScrollBarKind kind, int code) {
    if (HandleAllocated())
        ::SendMessageW(handle_, kind == sbVertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, 0), 0);
}

// --- TRgFlyoutControl and TRollShadow ---

TRgFlyoutControl::TRgFlyoutControl(TComponent* AOwner) : TWinControl(AOwner) {}

// The flyout is made a top-level popup, so its bounds are in screen coordinates. This is why
// TRollShadow::Place takes a screen point.
void TRgFlyoutControl::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    params.Style &= ~static_cast<DWORD>(WS_CHILD | WS_GROUP | WS_TABSTOP);
    params.Style |= WS_POPUP;
    params.ExStyle |= WS_EX_TOOLWINDOW;
    // CS_SAVEBITS lets the system restore the pixels under the flyout when it hides, instead of
    // asking the windows below to repaint.
    params.ClassStyle |= CS_SAVEBITS;
}

// Each time its window is created, the flyout is raised above its siblings.
void TRgFlyoutControl::AfterCreateWnd() { BringToFront(); }

// The marker starts hidden at a 32 x 32 size. Place moves it and gives it its shape when rolling
// begins.
TRollShadow::TRollShadow(TComponent* AOwner) : TRgFlyoutControl(AOwner) {
    SetVisible(false);
    SetBounds(0, 0, 32, 32);
}

void TRollShadow::Place(const TPoint& ScreenPoint) {
    SetBounds(ScreenPoint.X - 7, ScreenPoint.Y - 11, 32, 32);
    static const POINT upper[] = {{-1, 7}, {7, -1}, {8, 0}, {14, 7}, {0, 6}};
    static const POINT lower[] = {{-1, 15}, {14, 15}, {6, 22}, {6, 22}, {-1, 14}};
    // The shape is the union of two polygons and a small ellipse, all in window coordinates of the
    // 32 x 32 box.
    OwnedRegion shape(::CreatePolygonRgn(upper, 5, WINDING));
    OwnedRegion arrowDown(::CreatePolygonRgn(lower, 5, WINDING));
    OwnedRegion dot(::CreateEllipticRgn(5, 9, 10, 14));
    // If any region cannot be created, the window has already been moved but keeps its previous
    // shape.
    if (!shape || !arrowDown || !dot) return;
    ::CombineRgn(shape.Get(), shape.Get(), arrowDown.Get(), RGN_OR);
    ::CombineRgn(shape.Get(), shape.Get(), dot.Get(), RGN_OR);
    // The window owns the region once it is set.
    if (::SetWindowRgn(Handle(), shape.Get(), TRUE)) shape.Release();
}

// The whole client area is filled; the window region cuts the fill down to the marker's outline.
// The brush is freed when OwnedBrush goes out of scope.
void TRollShadow::Paint(HDC dc, const RECT&) {
    RECT r = ClientRect();
    OwnedBrush brush(::CreateSolidBrush(::GetSysColor(COLOR_GRAYTEXT)));
    ::FillRect(dc, &r, brush.Get());
}

void TRollShadow::WndProc(TMessage& m) {
    // Returning TRUE keeps default processing from replacing the cursor with the class cursor.
    if (m.Msg == WM_SETCURSOR) {
        ::SetCursor(RollCursor(Cursor));
        m.Result = TRUE;
        return;
    }
    TRgFlyoutControl::WndProc(m);
}

// --- TRgScrollControl ---

TRgScrollControl::TRgScrollControl(TComponent* AOwner)
    : TRgCustomScrollControl(AOwner), HorzScrollBar(this), VertScrollBar(this) {
    HorzScrollBar.SetKind(sbHorizontal);
    VertScrollBar.SetKind(sbVertical);
    // The shadow is both owned by this control and parented to it.
    RollShadow = new TRollShadow(this);
    RollShadow->SetParent(this);
    // The timer stays off until a middle-button press. Its interval is recalculated on every tick
    // from the cursor's distance to RollOrigin.
    RollTimer = new TTimer(this);
    RollTimer->SetEnabled(false);
    RollTimer->SetInterval(1);
    RollTimer->OnTimer = [this](TObject* Sender) { RollTimerTick(Sender); };
}

// Capture is released only if this window still holds it, so another window's capture is left
// alone.
TRgScrollControl::~TRgScrollControl() {
    if (Rolling && HandleAllocated() && ::GetCapture() == handle_) ::ReleaseCapture();
}

// WS_HSCROLL and WS_VSCROLL give the window the system bars that the Host methods drive.
void TRgScrollControl::CreateParams(TCreateParams& params) {
    TRgCustomScrollControl::CreateParams(params);
    params.Style |= WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN;
}

// A newly created window has system bars that know nothing of the models. Forgetting what was
// applied and then applying makes both bars push their full state again.
void TRgScrollControl::AfterCreateWnd() {
    TRgCustomScrollControl::AfterCreateWnd();
    HorzScrollBar.ForgetApplied();
    VertScrollBar.ForgetApplied();
    HorzScrollBar.Apply();
    VertScrollBar.Apply();
}

// The bars are applied again so that their arrows follow the control's enabled state.
void TRgScrollControl::SetEnabled(bool enabled) {
    TRgCustomScrollControl::SetEnabled(enabled);
    Invalidate();
    HorzScrollBar.Apply();
    VertScrollBar.Apply();
}

// Each bar's position goes to its own event; a bar that is neither of the two is ignored.
void TRgScrollControl::BarScrolled(TRgCustomScrollBar* Bar) {
    if (Bar == &VertScrollBar) {
        if (OnVerticalScroll) OnVerticalScroll(this, Bar->Position());
    } else if (Bar == &HorzScrollBar) {
        if (OnHorizontalScroll) OnHorizontalScroll(this, Bar->Position());
    }
}

void TRgScrollControl::WndProc(TMessage& m) {
    // The wheel is not passed to the base, so default processing never forwards it to the parent.
    if (m.Msg == WM_MOUSEWHEEL && MouseWheelEnabled) {
        m.Result = 0;  // handled: the grid scrolls by itself
        return;
    }
    // lParam names the window that gains the capture. A change in favour of this same window
    // leaves rolling running, and the message still goes on to the base afterwards.
    if (m.Msg == WM_CAPTURECHANGED && Rolling && reinterpret_cast<HWND>(m.LParam) != handle_) {
        // Another window took the mouse: no release will come to end rolling.
        StopRolling();
    }
    // While rolling, the roll cursor chosen by the last mouse move is kept instead of the class
    // cursor.
    if (m.Msg == WM_SETCURSOR && Rolling) {
        ::SetCursor(RollCursor(ScreenCursor));
        m.Result = TRUE;
        return;
    }
    TRgCustomScrollControl::WndProc(m);
}

void TRgScrollControl::WMScroll(TMessage& m) {
    TRgCustomScrollControl::WMScroll(m);
    if (m.LParam) return;  // a scroll-bar control's message, not our own bars'
    // Scroll codes from the window's own bars are turned into position changes by the matching
    // model.
    TRgScrollBar& bar = m.Msg == WM_HSCROLL ? HorzScrollBar : VertScrollBar;
    bar.HandleScrollCode(LOWORD(m.WParam));
    m.Result = 0;
}

// A cursor value of 0 restores the standard arrow.
void TRgScrollControl::SetScreenCursor(int cursor) {
    ScreenCursor = cursor;
    ::SetCursor(cursor ? RollCursor(cursor) : ::LoadCursorW(nullptr, IDC_ARROW));
}

void TRgScrollControl::WMMouseButton(TMessage& m) {
    TRgCustomScrollControl::WMMouseButton(m);
    switch (m.Msg) {
        case WM_MBUTTONDOWN: {
            // When rolling is switched off, a middle press does nothing beyond the base handling.
            if (!RollEnabled) return;
            Rolling |= 1;
            RollShadow->Cursor = crRoll;
            // The origin is kept in client coordinates, and later moves and ticks measure their
            // vertical distance from it. The marker, which is a popup, needs the point in screen
            // coordinates.
            RollOrigin = TPoint{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
            POINT screen = ToPOINT(RollOrigin);
            ::ClientToScreen(handle_, &screen);
            RollShadow->Place(FromPOINT(screen));
            RollShadow->Show();
            RollTimer->SetInterval(1);
            // Capturing the mouse makes the release and the moves arrive even when they happen
            // outside the control.
            RollTimer->SetEnabled(true);
            ::SetCapture(handle_);
            return;
        }
        // A release of any of the three buttons ends rolling, not only the middle one.
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            if (Rolling) StopRolling();
            return;
        default: return;
    }
}

void TRgScrollControl::WMMouseMove(TMessage& m) {
    TRgCustomScrollControl::WMMouseMove(m);
    // Only bit 0 of Rolling, which the middle press sets, makes moves steer.
    if (!(Rolling & 1)) return;
    int cursor = crRoll;
    // The direction and the cursor are both derived from the vertical offset alone. For an origin
    // at y 30, y 80 gives rdDown with crRollDown, y 20 gives rdUp with crRollUp, and y 33 gives
    // neither.
    RollDirection = RollDirectionFor(GET_Y_LPARAM(m.LParam) - RollOrigin.Y, cursor);
    SetScreenCursor(cursor);
    RollShadow->Cursor = cursor;
}

void TRgScrollControl::RollTimerTick(TObject*) {
    POINT p{};
    ::GetCursorPos(&p);
    // The tick reads the real cursor position rather than the last move message, so the speed
    // follows the mouse even without messages.
    if (HandleAllocated()) ::ScreenToClient(handle_, &p);
    int dy = p.y - RollOrigin.Y;
    // The next tick's delay comes from the current distance; 50 pixels below the origin gives 50
    // ms.
    RollTimer->SetInterval(RollInterval(dy));
    // If both direction bits were set, up would win. Each tick scrolls by one line at most.
    if (RollDirection & rdUp)
        VertScrollBar.LineUp();
    else if (RollDirection & rdDown)
        VertScrollBar.LineDown();
}

void TRgScrollControl::StopRolling() {
    // The timer stops first so that no tick scrolls while rolling is being torn down.
    RollTimer->SetEnabled(false);
    // Rolling is cleared before ReleaseCapture. The WM_CAPTURECHANGED that the release sends to
    // this window then finds rolling over and does not call StopRolling again.
    Rolling = 0;
    RollShadow->Hide();
    SetScreenCursor(0);
    // Capture is released only while this window holds it, so a window that took the capture keeps
    // it.
    if (HandleAllocated() && ::GetCapture() == handle_) ::ReleaseCapture();
}

}  // namespace ad::grid
