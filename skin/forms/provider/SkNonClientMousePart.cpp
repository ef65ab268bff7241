// The non-client hit test of a skinned form and its non-client mouse: the
// hover, press and release handed on to the caption buttons, the title
// buttons and the title-bar items. The hit and hover paths read the window
// rectangle and cached values only (no cursor or capture queries, no
// allocation): the hit test runs for every mouse move over the form.
#include "skin/forms/provider/SkNonClientMousePart.h"

#include <memory>
#include <utility>

#include "skin/adapters/SkScrollWnd.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/SkinFormMetrics.h"
#include "skin/forms/provider/SkinProvider.h"
#include "skin/forms/SkinTitleBar.h"

#include <windowsx.h>  // after the engine headers: it defines SetWindowRedraw as a macro

namespace ad::skin::forms {

namespace {

// True for the system's caption buttons, the MDI child buttons and the two code ranges from
// kHitTitleButton and kHitTitleBarItem, each inclusive up to +100 (101 codes apiece). The mouse
// move handler makes such a code the hot element, and the release handler passes it to the caption
// release.
bool IsCaptionButtonCode(int code) {
    return code == HTMINBUTTON || code == HTMAXBUTTON || code == HTCLOSE || code == HTHELP ||
           (code >= kHitMdiClose && code <= kHitMdiMinimize) || (code >= kHitTitleButton && code <= kHitTitleButton + 100) ||
           (code >= kHitTitleBarItem && code <= kHitTitleBarItem + 100);
}

}  // namespace

TSkNonClientMousePart::TSkNonClientMousePart(TSkinProvider& owner) : TSkProviderPart(owner) {}

// lParam holds signed coordinates. Client mouse messages (WM_MOUSEFIRST..WM_MOUSELAST) carry
// client coordinates and are converted to screen ones. For example, (10,5) on a form whose client
// origin lies at screen (200,300) becomes (210,305). Non-client messages already carry screen
// coordinates and are returned unchanged, as is any point while the form has no handle.
TPoint TSkNonClientMousePart::ScreenPointOf(const TMessage& m) {
    TPoint p{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
    if (m.Msg >= WM_MOUSEFIRST && m.Msg <= WM_MOUSELAST && owner_.OwnerForm()->HandleAllocated()) {
        POINT client{p.X, p.Y};
        ::ClientToScreen(owner_.OwnerForm()->Handle(), &client);
        p = {client.x, client.y};
    }
    return p;
}

// A press forwarded by the border window is marked by WParam == -1 and is hit-tested by the border
// form itself. A left release is never routed there, even with that mark.
int TSkNonClientMousePart::NonClientCode(const TMessage& m) {
    const TPoint point = ScreenPointOf(m);
    if (owner_.BorderForm() && m.WParam == WPARAM(-1) && m.Msg != WM_LBUTTONUP) return owner_.BorderForm()->HitTest(point);
    return HitTest(point);
}

// The point is made relative to the window origin. It is then tested in a fixed order: caption
// elements, sizing edges, caption band and menu line, then grip. The first match wins and
// everything else is HTCLIENT.
int TSkNonClientMousePart::HitTest(TPoint screenPoint) {
    HWND wnd = owner_.Wnd();
    if (!wnd) return HTNOWHERE;
    const TPoint origin = owner_.Metrics().WindowOrigin();
    const int x = screenPoint.X - origin.X, y = screenPoint.Y - origin.Y;
    const TRect window = WindowRectOfForm(owner_.OwnerForm());
    const int width = window.Width(), height = window.Height();
    const bool iconic = owner_.Metrics().IsIconic(), zoomed = owner_.Metrics().IsZoomed();

    // Caption elements are tested here only without a border window and with a skinned system
    // menu. Disabled close, maximise and minimise buttons report HTCAPTION, so a press on them
    // still drags the form.
    if (!owner_.BorderForm() && owner_.SystemMenu().Menu()) {
        const TSkinSystemMenu& menu = *owner_.SystemMenu().Menu();
        auto inside = [&](const TRect& r) { return Contains(r, TPoint{x, y}); };
        int code = HTCLIENT;
        if (inside(owner_.Captions().Element(ceClose).Rect)) {
            code = menu.CloseEnabled() ? HTCLOSE : HTCAPTION;
        } else if (menu.MaxVisible() && inside(owner_.Captions().Element(ceMax).Rect)) {
            // A maximise button counts as live when maximising is enabled, or when restoring is
            // enabled and the form is not minimised.
            code = menu.MaxEnabled() || (menu.RestoreEnabled() && !iconic) ? HTMAXBUTTON : HTCAPTION;
        } else if ((menu.MinVisible() || iconic) && inside(owner_.Captions().Element(ceMin).Rect)) {
            // While the form is minimised, the minimise rectangle counts even when the button is
            // hidden, and it always reports HTMINBUTTON.
            code = menu.MinEnabled() || iconic ? HTMINBUTTON : HTCAPTION;
        } else if (owner_.Metrics().HelpShown() && inside(owner_.Captions().Element(ceHelp).Rect)) {
            code = HTHELP;
        } else {
            const TSkinTitleButtons& buttons = owner_.TitleSettings().TitleButtons();
            for (size_t i = 0; i < buttons.size(); ++i) {
                const TSkinTitleButton& button = buttons[i];
                if (button.Visible && inside(button.Run.Rect)) {
                    // A disabled title button yields HTCLIENT and stops the loop, so the title bar
                    // items below are still tested at that point.
                    code = button.Enabled ? kHitTitleButton + int(i) : HTCLIENT;
                    break;
                }
            }
            if (code == HTCLIENT) code = owner_.TitleBarItems().HitTest(TPoint{x, y});
        }
        if (code != HTCLIENT) return code;
    }

    // Bottom is tested before top, then the side edges combine with either one into a corner. For
    // example, with b=8 and width=400, the point x=395, y=3 (with t≥4) gives HTTOPRIGHT. The top
    // edge is only as thick as the border when the frame is worn.
    if (!zoomed && owner_.Metrics().IsSizeable() && !owner_.BorderForm()) {
        const int b = owner_.Metrics().BorderWidthTotal(true);
        const int t = owner_.Border().WornFrame() ? b : owner_.Metrics().TopBorderTotal(false);
        int code = HTCLIENT;
        if (y > height - b) code = HTBOTTOM;
        else if (y < t) code = HTTOP;
        if (x < b) code = code == HTTOP ? HTTOPLEFT : code == HTBOTTOM ? HTBOTTOMLEFT : HTLEFT;
        else if (x > width - b) code = code == HTTOP ? HTTOPRIGHT : code == HTBOTTOM ? HTBOTTOMRIGHT : HTRIGHT;
        if (code != HTCLIENT) return code;
    }

    const int top = owner_.Metrics().TopBorderTotal(true);
    const int sysCaption = owner_.Metrics().OwnCaptionHeight();
    const TPoint inImage = owner_.Metrics().WindowOffsetInImage();  // the buttons' place is the image's
    const int caption = owner_.Metrics().CaptionHeight();
    const int menuHeight = owner_.MenuLine().Height();
    // The caption band ends where the client (or the menu line) begins: its
    // last row is the menu's only with a menu line, else already the client's.
    if (caption > 0 && y >= 0 && y <= sysCaption + top) {
        const int bandStart = owner_.Metrics().TopBorderTotal(false) + sysCaption;
        // Menu line rows are hit-tested by the MDI parent in image coordinates, offset by the
        // window's place in the image.
        if (menuHeight > 0 && y >= bandStart &&
            y <= owner_.Metrics().TopBorderTotal(false) + owner_.Metrics().CaptionHeight(false) + menuHeight)
            return owner_.MDIParent().MenuLineHit(TPoint{x + inImage.X, y + inImage.Y});
        if (y < top + caption) {
            return Contains(owner_.TitleLayout().IconRect(), TPoint{x, y}) ? HTSYSMENU : HTCAPTION;
        }
    }
    // The menu line's own rectangle in the image catches the rows the caption band test above did
    // not cover.
    if (const TRect line = owner_.Metrics().MenuLineInImage();
        menuHeight > 0 && y + inImage.Y >= line.Top && y + inImage.Y <= line.Bottom)
        return owner_.MDIParent().MenuLineHit(TPoint{x + inImage.X, y + inImage.Y});

    // The grip of the form, or failing that the square between its own two scroll bars.
    const bool barCorner = owner_.Adapters().ScrollAdapter() && owner_.Adapters().ScrollAdapter()->HorzBar().Visible &&
                           owner_.Adapters().ScrollAdapter()->VertBar().Visible &&
                           Contains(owner_.Adapters().ScrollAdapter()->CornerRect(), screenPoint);
    // The grip counts on an unzoomed sizeable form in right-bottom grip mode, or on the square
    // between two visible scroll bars. Either case needs a valid grip mask. The scroll corner is
    // compared with the screen point, not with x and y.
    if ((owner_.GripMode == gmRightBottom && !zoomed && owner_.Metrics().IsSizeable()) || barCorner) {
        const TSkinTables* skin = owner_.Skin();
        if (skin && skin->IsValidMaskIndex(skin->CommonMasks.GripImage)) {
            const TPoint grip = owner_.Metrics().GripPosition();
            const TMargins shadow = owner_.Metrics().ShadowMargins();
            // With a border window, the grip position is shifted back by the extra border width
            // and left shadow, and by the extra title height and top shadow.
            const int gx = owner_.BorderForm() ? grip.X - owner_.Metrics().ExtraBorderWidth() - shadow.Left : grip.X;
            const int gy = owner_.BorderForm() ? grip.Y - owner_.Metrics().ExtraTitleHeight() - shadow.Top : grip.Y;
            if (x > gx && y > gy) return HTBOTTOMRIGHT;
        }
    }
    return HTCLIENT;
}

// The code starts at 0, so 0 is the result when no OnExtHitTest handler is set or the handler
// leaves it alone.
int TSkNonClientMousePart::ExtHitTest(TPoint screenPoint) {
    int code = 0;
    if (owner_.OnExtHitTest) owner_.OnExtHitTest(&owner_, screenPoint, code);
    return code;
}

// Unlike HitTest, the help button follows the window's WS_EX_CONTEXTHELP style, and a disabled
// title button yields -1. A press reported as -1 by the border window is dropped in
// WMNCLButtonDown.
int TSkNonClientMousePart::ElementHitTest(TPoint p) {
    HWND wnd = owner_.Wnd();
    const TSkinSystemMenu* menu = owner_.SystemMenu().Menu();
    if (wnd && menu && menu->HasSystemMenu()) {
        auto inside = [&](const TRect& rect) { return Contains(rect, p); };
        const bool iconic = owner_.Metrics().IsIconic();
        if (inside(owner_.Captions().Element(ceClose).Rect)) return menu->CloseEnabled() ? HTCLOSE : HTCAPTION;
        if (menu->MaxVisible() && inside(owner_.Captions().Element(ceMax).Rect))
            return menu->MaxEnabled() || (menu->RestoreEnabled() && !iconic) ? HTMAXBUTTON : HTCAPTION;
        if ((menu->MinVisible() || iconic) && inside(owner_.Captions().Element(ceMin).Rect))
            return menu->MinEnabled() || iconic ? HTMINBUTTON : HTCAPTION;
        if ((::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_CONTEXTHELP) && inside(owner_.Captions().Element(ceHelp).Rect))
            return HTHELP;
        const TSkinTitleButtons& buttons = owner_.TitleSettings().TitleButtons();
        for (size_t i = 0; i < buttons.size(); ++i) {
            const TSkinTitleButton& button = buttons[i];
            if (button.Visible && inside(button.Run.Rect)) return button.Enabled ? kHitTitleButton + int(i) : -1;
        }
    }
    // The title bar component's items, where the image shows them.
    if (const int item = owner_.TitleBarItems().HitTest(p); item >= kHitTitleBarItem) return item;
    return HTNOWHERE;
}

// Unlike HitTest's grip test, this checks neither zoom nor the border-window offset.
bool TSkNonClientMousePart::InSizeGrip(TPoint p) {
    if (owner_.GripMode != gmRightBottom || !owner_.Metrics().IsSizeable()) return false;
    const TSkinTables* skin = owner_.Skin();
    if (!skin || !skin->IsValidMaskIndex(skin->CommonMasks.GripImage)) return false;
    const TPoint grip = owner_.Metrics().GripPosition();
    return p.X > grip.X && p.Y > grip.Y;
}

void TSkNonClientMousePart::WMNCHitTest(TMessage& m) {
    // The deferred start runs first, so the metrics the test reads exist at the first hit test.
    if (owner_.DeferredStart()) owner_.RunDeferredStart();
    if (!owner_.DrawNonClientArea() || owner_.Metrics().CaptionHeight() == 0) {
        owner_.CallPrevious(m);
        return;
    }
    // OnExtHitTest below sees this code and may replace it.
    m.Result = HitTest(TPoint{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)});
    if (owner_.OnExtHitTest) {
        int code = int(m.Result);
        owner_.OnExtHitTest(&owner_, TPoint{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)}, code);
        m.Result = code;
    }
}

void TSkNonClientMousePart::WMNCMouseMove(TMessage& m) {
    // A disabled form swallows the move: it is neither handled nor passed on.
    if (!owner_.OwnerForm()->Enabled()) return;
    if (TSkinManager* manager = owner_.Manager(); manager && manager->HoverWindow() != owner_.Wnd()) manager->SetHoverWindow(owner_.Wnd());
    const int code = HitTest(TPoint{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)});
    // Over a caption button the element turns hot and the code is returned. The message is not
    // passed on.
    if (IsCaptionButtonCode(code)) {
        owner_.SetHotElement(code, true);
        m.Result = code;
        return;
    }
    // The hover handlers may free the form, and this provider with it.
    const std::weak_ptr<int> alive = owner_.AliveToken();
    if (owner_.HotElement() > 0) owner_.SetHotElement(0, true);
    if (!alive.expired()) owner_.CallPrevious(m);
}

// For codes other than caption elements, title buttons and title bar items, an outline move or
// size is tried first, then a held caption drag, then a blended move. Anything left goes to the
// previous handler.
void TSkNonClientMousePart::WMNCLButtonDown(TMessage& m) {
    if (!owner_.DrawNonClientArea() || (Application && Application->Terminated())) {
        owner_.CallPrevious(m);
        return;
    }
    const TPoint point{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
    const bool fromBorder = owner_.BorderForm() && m.WParam == WPARAM(-1);
    const int code = NonClientCode(m);
    if (fromBorder) {
        // What the border window found is what the system hears of.
        if (code < 0) return;
        m.WParam = WPARAM(code);
    }
    switch (code) {
        case HTSYSMENU: {
            m.Result = 0;
            owner_.CallPrevious(m);
            // A non-zero result from the previous handler means it dealt with the press. Otherwise
            // the skinned system menu opens at the title layout's point, converted to screen by
            // the window origin.
            if (m.Result != 0) return;
            owner_.Captions().ClearHotElement();
            const TPoint origin = owner_.Metrics().WindowOrigin();
            const TPoint at = owner_.TitleLayout().SystemMenuPoint(owner_.Metrics().IsIconic());
            owner_.SystemMenu().ShowSystemMenuAt(origin.X + at.X, origin.Y + at.Y);
            return;
        }
        case HTMINBUTTON:
        case HTMAXBUTTON:
        case HTCLOSE:
        case HTHELP:
        case kHitMdiClose:
        case kHitMdiRestore:
        case kHitMdiMinimize:
            // Only the pressed state is set here. The button acts at the release, through
            // ReleaseCaptionElement.
            owner_.Captions().SetPressedElement(code);
            m.Result = 0;
            return;
        default:
            // The shared pointer keeps the button alive while its OnMouseDown handler runs.
            if (std::shared_ptr<TSkinTitleButton> button = owner_.Captions().HoldTitleButton(code)) {
                owner_.Captions().SetPressedElement(code);
                owner_.Captions().FireTitleButton(std::move(button), &TSkinTitleButton::OnMouseDown, point);
                m.Result = 0;
                return;
            }
            if (owner_.TitleBarItems().ItemOf(code)) {
                owner_.TitleBarItems().ItemDown(code, point, TMouseButton::mbLeft);
                m.Result = 0;
                return;
            }
            if (owner_.Metrics().IsIconic()) {
                ::SendMessageW(owner_.Wnd(), WM_SYSCOMMAND, 0xF012, m.LParam);  // SC_DRAGMOVE
                return;
            }
            if (owner_.HotElement() > 0) {
                // Clearing the hot element may run hover handlers that free the form, so the token
                // is checked before going on.
                const std::weak_ptr<int> alive = owner_.AliveToken();
                owner_.SetHotElement(0, true);
                if (alive.expired()) return;
            }
            if (owner_.ResizeMode == rmBorder && !owner_.Metrics().IsZoomed() && code != HTMENU &&
                owner_.Moves().BeginOutlineSizing(point, code)) {
                m.Result = 0;
                return;
            }
            // Under a window manager the press is held first, also where the
            // form fades while it moves (the held drag fades it).
            if (code == HTCAPTION && !owner_.Metrics().IsZoomed() && owner_.Moves().CaptionDragHeldBack()) {
                owner_.Moves().HoldCaptionDrag(point);
                m.Result = 0;
                return;
            }
            if (code == HTCAPTION && !owner_.Metrics().IsZoomed() && owner_.Moves().BlendOnMovingWanted()) {
                // Dragged by the caption, the form fades while it moves.
                BOOL fullDrag = FALSE;
                ::SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &fullDrag, 0);
                // Without full-window dragging the press goes to the previous handler, and the
                // system moves the form unblended.
                if (fullDrag) {
                    m.Result = 0;
                    owner_.Moves().BeginMove();
                    return;
                }
            }
            owner_.CallPrevious(m);
            return;
    }
}

void TSkNonClientMousePart::WMNCLButtonUp(TMessage& m) {
    if (!owner_.DrawNonClientArea() || !owner_.OwnerForm()->Enabled()) {
        owner_.CallPrevious(m);
        return;
    }
    // Also reached from WMLButtonUp with a client message, whose point ScreenPointOf converts to
    // screen coordinates.
    const TPoint point = ScreenPointOf(m);
    const int code = NonClientCode(m);
    const bool wasPressed = owner_.Captions().ElementPressed();
    const std::weak_ptr<int> alive = owner_.AliveToken();
    HWND wnd = owner_.Wnd();
    if (owner_.TitleBarItems().ItemOf(code)) {
        // A title bar item hears the release only if a press was recorded.
        if (wasPressed) owner_.TitleBarItems().ItemUp(code, point, TMouseButton::mbLeft);
    } else if (IsCaptionButtonCode(code)) {
        owner_.Captions().ReleaseCaptionElement(code, point);
    } else {
        // Released off the pressed element: nothing fires.
        if (m.Msg == WM_LBUTTONUP || !wasPressed) owner_.CallPrevious(m);
    }
    // The release handlers above may close or free the form, so nothing of it is touched after
    // that.
    if (alive.expired() || !wnd || !::IsWindow(wnd) || !owner_.OwnerForm() || owner_.OwnerForm()->Destroying()) return;
    owner_.Captions().ReleaseAll();
    if (owner_.HotElement() != 0) owner_.SetHotElement(0, true);
    else if (wasPressed) owner_.Painter().RepaintFrame();
}

void TSkNonClientMousePart::WMNCLButtonDblClk(TMessage& m) {
    const int code = NonClientCode(m);
    HWND wnd = owner_.Wnd();
    switch (code) {
        case HTCAPTION:
            // A caption double-click toggles between maximised (or minimised) and restored when
            // the system menu allows it, and also on a minimised borderless form. Any other
            // minimised form is restored. The message is not passed on.
            if ((owner_.SystemMenu().Menu() && owner_.SystemMenu().Menu()->HasSystemMenu() &&
                 (owner_.SystemMenu().Menu()->MaxEnabled() || (owner_.Metrics().IsZoomed() && owner_.SystemMenu().Menu()->RestoreEnabled()))) ||
                (owner_.OwnerForm()->BorderStyle == TFormBorderStyle::bsNone && owner_.Metrics().IsIconic())) {
                ::SendMessageW(wnd, WM_SYSCOMMAND,
                               owner_.Metrics().IsZoomed() || owner_.Metrics().IsIconic() ? SC_RESTORE : SC_MAXIMIZE, 0);
            } else if (owner_.Metrics().IsIconic()) {
                ::SendMessageW(wnd, WM_SYSCOMMAND, SC_RESTORE, 0);
            }
            m.WParam = 0;
            m.Result = 0;
            return;
        case HTSYSMENU:
            m.Result = 0;
            // A double-click on the icon closes the form.
            owner_.OwnerForm()->Close();  // the last thing done: the form may be gone afterwards
            return;
        default:
            if (owner_.TitleBarItems().ItemOf(code)) {
                // The second press of a double-click: the release after it clicks again.
                owner_.TitleBarItems().ItemDblClk(code, TPoint{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)});
                m.Result = 0;
                return;
            }
            owner_.CallPrevious(m);
            return;
    }
}

void TSkNonClientMousePart::WMNCRButtonDown(TMessage& m) {
    // The border window sends its own code along.
    const int code = owner_.BorderForm() ? int(m.WParam) : HitTest(TPoint{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)});
    if (code == HTCAPTION || code == HTSYSMENU) {
        // Only the right press is recorded. The system menu opens at the release.
        owner_.Captions().SetRightPressed(true);
        m.Result = 0;
        return;
    }
    if (owner_.TitleBarItems().ItemOf(code)) {
        owner_.Captions().SetRightPressed(true);
        owner_.TitleBarItems().ItemDown(code, TPoint{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)}, TMouseButton::mbRight);
        m.Result = 0;
        return;
    }
    owner_.CallPrevious(m);
}

void TSkNonClientMousePart::WMNCRButtonUp(TMessage& m) {
    // On a form without a border, the right press state is cleared and the release is passed on
    // untouched.
    if (!owner_.Metrics().HasBorder()) {
        owner_.Captions().SetRightPressed(false);
        owner_.CallPrevious(m);
        return;
    }
    const TPoint point{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
    const int code = NonClientCode(m);
    const bool wasDown = owner_.Captions().RightPressed();
    owner_.Captions().SetRightPressed(false);
    // The system menu opens only when both the press and the release fell on the caption or icon.
    // Every other release here is swallowed with result 0.
    if ((code == HTCAPTION || code == HTSYSMENU) && wasDown) {
        owner_.Captions().Forget();
        owner_.SystemMenu().ShowSystemMenuAt(point.X, point.Y);
    } else if (owner_.TitleBarItems().ItemOf(code)) {
        owner_.TitleBarItems().ItemUp(code, point, TMouseButton::mbRight);
    }
    m.Result = 0;
}

void TSkNonClientMousePart::WMMouseLeave(TMessage& m) {
    const std::weak_ptr<int> alive = owner_.AliveToken();
    // With a border window, a hot title bar item stays hot. Otherwise the hot caption element is
    // cleared, and the clearing may free the form.
    if (!(owner_.HotElement() >= kHitTitleBarItem && owner_.BorderForm())) owner_.Captions().ClearHotElement();
    if (!alive.expired()) owner_.CallPrevious(m);
}

void TSkNonClientMousePart::WMLButtonUp(TMessage& m) {
    // A client left release goes first to a held caption drag, then to a running outline. Only if
    // neither takes it is it handled as a non-client release.
    if (!owner_.Moves().HeldCaptionButtonUp(m) && !owner_.Moves().OutlineButtonUp(m)) WMNCLButtonUp(m);
}

void TSkNonClientMousePart::WMMouseMove(TMessage& m) {
    // While a held caption drag or an outline runs, client moves belong to it.
    if (owner_.Moves().HeldCaptionMouseMove(m) || owner_.Moves().OutlineMouseMove(m)) {
        m.Result = 0;
        return;
    }
    const std::weak_ptr<int> alive = owner_.AliveToken();
    owner_.CallPrevious(m);
    if (alive.expired()) return;
    // Once the cursor is over the client area, no caption element stays hot and the manager no
    // longer names this form as the hover window. Each step may free the form, hence the checks in
    // between.
    if (owner_.HotElement() > 0) owner_.SetHotElement(0, true);
    if (alive.expired()) return;
    if (TSkinManager* manager = owner_.Manager(); manager && manager->HoverWindow() == owner_.Wnd())
        manager->SetHoverWindow(nullptr);
}

void TSkNonClientMousePart::CMMouseEnter(TMessage& m) {
    const std::weak_ptr<int> alive = owner_.AliveToken();
    // With a border window, the hot element is set to -1 on entering. The pressed state is
    // cleared, and the form becomes the manager's hover window.
    if (owner_.BorderForm()) owner_.SetHotElement(-1, true);
    if (alive.expired()) return;
    owner_.Captions().SetPressed(false);
    owner_.CallPrevious(m);
    if (alive.expired()) return;
    if (TSkinManager* manager = owner_.Manager(); manager && manager->HoverWindow() != owner_.Wnd())
        manager->SetHoverWindow(owner_.Wnd());
}

}  // namespace ad::skin::forms
