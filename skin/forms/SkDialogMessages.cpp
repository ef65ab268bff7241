// The standard dialog's answers to the window messages that change its title
// state: double clicks on the caption and the icon, system commands that
// leave a caption button hot, focus, owner-drawn static items, and the
// private messages after which the title is rendered anew.
#include "skin/forms/SkDialogWnd.h"

#include "framework/Messages.h"
#include "framework/RedrawFlags.h"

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

}  // namespace ad::skin::forms
