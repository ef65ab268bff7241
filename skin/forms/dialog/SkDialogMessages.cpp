// The standard dialog's answers to the window messages that change its title
// state: double clicks on the caption and the icon, system commands that
// leave a caption button hot, focus, owner-drawn static items, and the
// private messages after which the title is rendered anew; and the caption's
// mouse: the hit test, the caption buttons pressed and released, the system
// menu on the icon and on a right click; where Wine hands windows to a
// window manager, a caption press held until the pointer drags.
#include "skin/forms/dialog/SkDialogWnd.h"

#include "framework/Messages.h"
#include "framework/RedrawFlags.h"
#include "skin/forms/SkBorderForm.h"

namespace ad::skin::forms {

namespace {

// Private messages after which the dialog's title and children repaint (the
// second pair with the frame).
constexpr UINT kRepaintMessage = WM_USER + 1;
constexpr UINT kFrameRepaintMessage = 1324;
constexpr UINT kOtherFrameRepaintMessage = 1326;
constexpr UINT kDragMove = SC_MOVE | HTCAPTION;

}  // namespace

bool TSkDialogWnd::AnswerWindowMessage(TMessage& m) {
    HWND wnd = WindowHandle();
    switch (m.Msg) {
        case WM_NCLBUTTONDBLCLK:
            if (m.WParam == HTCAPTION) {
                if (CanMaximize() || CanRestore()) {
                    const WPARAM command = ::IsZoomed(wnd) || ::IsIconic(wnd) ? SC_RESTORE : SC_MAXIMIZE;
                    ::SendMessageW(wnd, WM_SYSCOMMAND, command, m.LParam);
                    if (!Destroyed() && systemMenu_) systemMenu_->UpdateItems();
                }
                m.Result = 0;
                return true;
            }
            if (m.WParam == HTSYSMENU) {
                ::SendMessageW(wnd, WM_SYSCOMMAND, SC_CLOSE, m.LParam);
                m.Result = 0;
                return true;
            }
            return false;
        case WM_SETFOCUS:
            CallOldProc(m);
            if (HWND active = ::GetActiveWindow()) ::RedrawWindow(active, nullptr, nullptr, kRedrawWholeNow);
            return true;
        case WM_DRAWITEM:
            // A static item paints its text over the skinned background.
            if (const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(m.LParam);
                item && item->CtlType == ODT_STATIC)
                ::SetBkMode(item->hDC, TRANSPARENT);
            return false;
        case kRepaintMessage:
        case kFrameRepaintMessage:
        case kOtherFrameRepaintMessage:
            ScrollWndProc(m);
            if (Destroyed()) return true;
            ReleaseTitleCaches();
            ::RedrawWindow(wnd, nullptr, nullptr,
                           kRedrawChildrenNow | (m.Msg == kRepaintMessage ? 0 : RDW_FRAME));
            return true;
        case CM_VISIBLECHANGED:
            ScrollWndProc(m);
            if (!m.WParam) ReleaseTitleCaches();
            return true;
        case WM_SYSCOMMAND: {
            ScrollWndProc(m);
            if (Destroyed()) return true;
            const UINT command = UINT(m.WParam);
            if (command == kDragMove) {
                ::UpdateWindow(wnd);
            } else if ((command & 0xFFF0) == SC_MAXIMIZE || (command & 0xFFF0) == SC_RESTORE) {
                // The button pressed is left hot while the mouse did not move: it goes back to normal.
                if (HasMaxButton()) hotButton_ = HTMAXBUTTON;
                pressed_ = false;
                SetHotButton(0);
            }
            return true;
        }
        default: return false;
    }
}

// ---- The caption's mouse ----

void TSkDialogWnd::TakeBorderHit(TMessage& m) {
    // A click the border window hands on (wParam -1): the border knows what lies under it.
    if (m.WParam != WPARAM(-1) || !borderForm_ ||
        (m.Msg != WM_NCLBUTTONDOWN && m.Msg != WM_NCLBUTTONUP && m.Msg != WM_NCLBUTTONDBLCLK &&
         m.Msg != WM_NCRBUTTONDOWN && m.Msg != WM_NCRBUTTONUP))
        return;
    const int code = borderForm_->HitTest({short(LOWORD(m.LParam)), short(HIWORD(m.LParam))});
    m.WParam = code < 0 ? HTNOWHERE : WPARAM(code);
}

void TSkDialogWnd::WMNCHitTest(TMessage& m) {
    RECT wr{};
    ::GetWindowRect(WindowHandle(), &wr);
    const LRESULT hit = HitTest({short(LOWORD(m.LParam)) - wr.left, short(HIWORD(m.LParam)) - wr.top});
    if (hit == 0 || hit == HTCAPTION) {
        SetHotButton(0);
        CallOldProc(m);
        return;
    }
    m.Result = hit;
}

void TSkDialogWnd::WMNCLButtonDown(TMessage& m) {
    HWND wnd = WindowHandle();
    if (m.WParam == HTSYSMENU && HasSysMenu()) {
        // Under the icon.
        RECT wr{};
        ::GetWindowRect(wnd, &wr);
        ShowSystemMenu(wr.left + BorderWidth(), wr.top + TopOffset() + SmallIconSize().cy);
        m.Result = 0;
        return;
    }
    // Under a window manager the press is held first, also where the dialog
    // fades while it moves (the held drag fades it).
    if (m.WParam == HTCAPTION && !::IsZoomed(wnd) && TSkHeldCaptionDrag::Wanted(wnd)) {
        captionDrag_.OnDragStart = [this] {
            if (BlendOnMovingWanted()) StartBlend();
        };
        captionDrag_.OnDragEnd = [this] { EndBlend(); };
        captionDrag_.Hold(wnd, {short(LOWORD(m.LParam)), short(HIWORD(m.LParam))});
        m.Result = 0;
        return;
    }
    if (m.WParam == HTCAPTION && !::IsZoomed(wnd) && BlendOnMovingWanted()) {
        if (!BlendMoving()) BlendedMove();
        m.Result = 0;
        return;
    }
    if (m.WParam == HTCLOSE || m.WParam == HTMAXBUTTON || m.WParam == HTMINBUTTON || m.WParam == HTHELP) {
        pressed_ = true;
        hotButton_ = int(m.WParam);
        cacheValid_ = false;
        PaintFrame();
        m.Result = 0;
        return;
    }
    ScrollWndProc(m);
}

void TSkDialogWnd::WMNCLButtonUp(TMessage& m) {
    if (!pressed_) {
        ScrollWndProc(m);
        return;
    }
    HWND wnd = WindowHandle();
    pressed_ = false;
    const int code = int(m.WParam);
    cacheValid_ = false;
    PaintFrame();
    WPARAM command = 0;
    if (code == HTCLOSE && hotButton_ == HTCLOSE) command = SC_CLOSE;
    else if (code == HTMAXBUTTON && hotButton_ == HTMAXBUTTON) command = ::IsZoomed(wnd) ? SC_RESTORE : SC_MAXIMIZE;
    else if (code == HTMINBUTTON && hotButton_ == HTMINBUTTON) command = ::IsIconic(wnd) ? SC_RESTORE : SC_MINIMIZE;
    else if (code == HTHELP && hotButton_ == HTHELP) command = SC_CONTEXTHELP;
    if (command) ::PostMessageW(wnd, WM_SYSCOMMAND, command, 0);
    m.Result = 0;
}

void TSkDialogWnd::WMNCRButtonDown(TMessage& m) {
    if (m.WParam == HTCAPTION || m.WParam == HTSYSMENU) m.Result = 0;
    else ScrollWndProc(m);
}

void TSkDialogWnd::WMNCRButtonUp(TMessage& m) {
    if (m.WParam != HTCAPTION && m.WParam != HTSYSMENU) {
        ScrollWndProc(m);
        return;
    }
    SetHotButton(0);
    ShowSystemMenu(short(LOWORD(m.LParam)), short(HIWORD(m.LParam)));
    m.Result = 0;
}

bool TSkDialogWnd::HeldCaptionMouse(TMessage& m) {
    if (!captionDrag_.Held()) return false;
    HWND wnd = WindowHandle();
    const auto screenPoint = [&] {
        POINT p{short(LOWORD(m.LParam)), short(HIWORD(m.LParam))};
        ::ClientToScreen(wnd, &p);
        return TPoint{p.x, p.y};
    };
    switch (m.Msg) {
        case WM_MOUSEMOVE: captionDrag_.MouseMove(screenPoint(), m.WParam); break;
        case WM_LBUTTONUP: captionDrag_.ButtonUp(screenPoint()); break;
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(m.LParam) != wnd) captionDrag_.End();
            return false;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
        case WM_MBUTTONUP:
        case WM_CONTEXTMENU: break;
        default: return false;
    }
    m.Result = 0;
    return true;
}

void TSkDialogWnd::WMMouseLeave(TMessage& m) {
    pressed_ = false;
    SetHotButton(0);
    ScrollWndProc(m);
}

}  // namespace ad::skin::forms
