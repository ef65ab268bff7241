// The provider's window and style, the frame layout the border window reads,
// and the non-client hit test computed from the frame metrics and the title
// layout (icon, caption buttons from the right, user title buttons).
// The hit test runs for every mouse move over the form: it reads the window
// rectangle and cached values only (no cursor or capture queries, no
// allocation).
#include "skin/adapters/SkScrollWnd.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/SkinFormMetrics.h"
#include "skin/forms/SkinProvider.h"
#include "skin/forms/SkinTitleBar.h"

namespace ad::skin::forms {

// Returns null when there is no form or its handle is not yet allocated, so asking for the window
// never makes one; every method below that needs the window returns early on null.
HWND TSkinProvider::Wnd() const { return form_ && form_->HandleAllocated() ? form_->Handle() : nullptr; }

// Returns 0, no style bits at all, while there is no window.
LONG_PTR TSkinProvider::Style() const {
    HWND wnd = Wnd();
    return wnd ? ::GetWindowLongPtrW(wnd, GWL_STYLE) : 0;
}

TPoint TSkinProvider::ClientOffset() const {
    auto* self = const_cast<TSkinProvider*>(this);  // the offsets only read the window and the skin
    return {self->Metrics().ClientOffsetX(), self->Metrics().ClientOffsetY()};
}

// ---- What the border window reads ------------------------------------------------------

TSkFrameLayout TSkinProvider::FrameLayout() {
    // Takes one snapshot of the frame metrics, menu line and icon place; the border and top values
    // are taken with the argument true, and the system border width with false.
    TSkFrameLayout layout;
    layout.Shadow = metrics_.ShadowMargins();
    layout.BorderWidth = metrics_.BorderWidthTotal(true);
    layout.SystemBorderWidth = metrics_.BorderWidthTotal(false);
    layout.TopBorder = metrics_.TopBorderTotal(true);
    layout.CaptionHeight = metrics_.CaptionHeight();
    layout.ExtraTitle = metrics_.ExtraTitleHeight();
    layout.ExtraBorder = metrics_.ExtraBorderWidth();
    layout.ClientOffsetX = metrics_.ClientOffsetX();
    layout.ClientOffsetY = metrics_.ClientOffsetY();
    layout.MenuLines = menuLine_.Count();
    layout.MenuLineHeight = menuLine_.Height();
    layout.ExtendedTitle = metrics_.ExtendedTitle();
    layout.IconRect = titleLayout_.IconRect();
    return layout;
}

// Turns false once the form starts destroying, even if non-client drawing is on.
bool TSkinProvider::PaintsBorder() { return form_ && drawNonClientArea_ && !form_->Destroying(); }

// The code stays 0 (HTNOWHERE) unless the OnExtHitTest handler writes one.
int TSkinProvider::ExtHitTest(TPoint screenPoint) {
    int code = 0;
    if (OnExtHitTest) OnExtHitTest(this, screenPoint, code);
    return code;
}

// Tests the caption elements in a fixed order (close, maximise, minimise, help, then title
// buttons), so the first rectangle containing p wins; they need a window with a system menu, while
// the title bar items are tested in every case.
int TSkinProvider::ElementHitTest(TPoint p) {
    HWND wnd = Wnd();
    const TSkinSystemMenu* menu = systemMenu_.Menu();
    if (wnd && menu && menu->HasSystemMenu()) {
        auto inside = [&](const TRect& rect) { return Contains(rect, p); };
        const bool iconic = metrics_.IsIconic();
        // A disabled close button answers HTCAPTION rather than HTNOWHERE, so the form can still
        // be dragged there.
        if (inside(captions_.Element(ceClose).Rect)) return menu->CloseEnabled() ? HTCLOSE : HTCAPTION;
        if (menu->MaxVisible() && inside(captions_.Element(ceMax).Rect))
            return menu->MaxEnabled() || (menu->RestoreEnabled() && !iconic) ? HTMAXBUTTON : HTCAPTION;
        if ((menu->MinVisible() || iconic) && inside(captions_.Element(ceMin).Rect))
            return menu->MinEnabled() || iconic ? HTMINBUTTON : HTCAPTION;
        if ((::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_CONTEXTHELP) && inside(captions_.Element(ceHelp).Rect))
            return HTHELP;
        for (size_t i = 0; i < TitleButtons.size(); ++i) {
            const TSkinTitleButton& button = TitleButtons[i];
            // User title buttons get kHitTitleButton plus their index, so the third one gives
            // kHitTitleButton + 2; a disabled one gives -1.
            if (button.Visible && inside(button.Rect)) return button.Enabled ? kHitTitleButton + int(i) : -1;
        }
    }
    // The title bar component's items, where the image shows them.
    if (const int item = titleBarItems_.HitTest(p); item >= kHitTitleBarItem) return item;
    return HTNOWHERE;
}

// Only the right-bottom grip mode on a sizeable form with a valid grip mask counts, and only
// points strictly right of and below the grip position.
bool TSkinProvider::InSizeGrip(TPoint p) {
    if (GripMode != gmRightBottom || !metrics_.IsSizeable()) return false;
    const TSkinTables* skin = Skin();
    if (!skin || !skin->IsValidMaskIndex(skin->CommonMasks.GripImage)) return false;
    const TPoint grip = metrics_.GripPosition();
    return p.X > grip.X && p.Y > grip.Y;
}

// ---- Hit test --------------------------------------------------------------------------

int TSkinProvider::HitTest(TPoint screenPoint) {
    HWND wnd = Wnd();
    if (!wnd) return HTNOWHERE;
    const TPoint origin = metrics_.WindowOrigin();
    // From here on x and y are relative to the window origin the metrics report; only the scroll
    // bar corner below uses the screen point.
    const int x = screenPoint.X - origin.X, y = screenPoint.Y - origin.Y;
    const TRect window = WindowRectOfForm(form_);
    const int width = window.Width(), height = window.Height();
    const bool iconic = metrics_.IsIconic(), zoomed = metrics_.IsZoomed();

    // The caption elements are tested here only without a border window; HTCLIENT means no element
    // matched, and a disabled title button also leaves HTCLIENT so the title bar items get their
    // turn.
    if (!BorderForm() && systemMenu_.Menu()) {
        const TSkinSystemMenu& menu = *systemMenu_.Menu();
        auto inside = [&](const TRect& r) { return Contains(r, TPoint{x, y}); };
        int code = HTCLIENT;
        if (inside(captions_.Element(ceClose).Rect)) {
            code = menu.CloseEnabled() ? HTCLOSE : HTCAPTION;
        } else if (menu.MaxVisible() && inside(captions_.Element(ceMax).Rect)) {
            code = menu.MaxEnabled() || (menu.RestoreEnabled() && !iconic) ? HTMAXBUTTON : HTCAPTION;
        } else if ((menu.MinVisible() || iconic) && inside(captions_.Element(ceMin).Rect)) {
            code = menu.MinEnabled() || iconic ? HTMINBUTTON : HTCAPTION;
        } else if (metrics_.HelpShown() && inside(captions_.Element(ceHelp).Rect)) {
            code = HTHELP;
        } else {
            for (size_t i = 0; i < TitleButtons.size(); ++i) {
                const TSkinTitleButton& button = TitleButtons[i];
                if (button.Visible && inside(button.Rect)) {
                    code = button.Enabled ? kHitTitleButton + int(i) : HTCLIENT;
                    break;
                }
            }
            if (code == HTCLIENT) code = titleBarItems_.HitTest(TPoint{x, y});
        }
        if (code != HTCLIENT) return code;
    }

    // Sizing edges: the vertical side is chosen first and the horizontal one merges into it, e.g.
    // width 800 and b 8 with x 795 and y below t gives HTTOPRIGHT; the bottom test comes first, so
    // on a form shorter than b + t the bottom wins.
    if (!zoomed && metrics_.IsSizeable() && !BorderForm()) {
        const int b = metrics_.BorderWidthTotal(true), t = metrics_.TopBorderTotal(false);
        int code = HTCLIENT;
        if (y > height - b) code = HTBOTTOM;
        else if (y < t) code = HTTOP;
        if (x < b) code = code == HTTOP ? HTTOPLEFT : code == HTBOTTOM ? HTBOTTOMLEFT : HTLEFT;
        else if (x > width - b) code = code == HTTOP ? HTTOPRIGHT : code == HTBOTTOM ? HTBOTTOMRIGHT : HTRIGHT;
        if (code != HTCLIENT) return code;
    }

    const int top = metrics_.TopBorderTotal(true);
    const int sysCaption = SysCaptionHeight(form_);
    const int caption = metrics_.CaptionHeight();
    const int menuHeight = menuLine_.Height();
    // The caption band ends where the client (or the menu line) begins: its
    // last row is the menu's only with a menu line, else already the client's.
    if (caption > 0 && y >= 0 && y <= sysCaption + top) {
        // The menu line here starts below the system caption height, not the skin's.
        const int bandStart = metrics_.TopBorderTotal(false) + sysCaption;
        if (menuHeight > 0 && y >= bandStart &&
            y <= metrics_.TopBorderTotal(false) + metrics_.CaptionHeight(false) + menuHeight)
            return mdiParent_.MenuLineHit(TPoint{x, y});
        // Rows of the caption band on the icon rectangle open the system menu; other rows drag the
        // form.
        if (y < top + caption) {
            return Contains(titleLayout_.IconRect(), TPoint{x, y}) ? HTSYSMENU : HTCAPTION;
        }
    }
    // Menu lines follow the caption, each menuHeight tall, with both ends inclusive.
    if (menuHeight > 0 && y >= top + caption && y <= top + caption + menuLine_.Count() * menuHeight)
        return mdiParent_.MenuLineHit(TPoint{x, y});

    // The grip of the form, or failing that the square between its own two scroll bars.
    const bool barCorner = adapters_.ScrollAdapter() && adapters_.ScrollAdapter()->HorzBar().Visible &&
                           adapters_.ScrollAdapter()->VertBar().Visible &&
                           Contains(adapters_.ScrollAdapter()->CornerRect(), screenPoint);
    // The grip counts only unzoomed on a sizeable form in right-bottom mode, or over the corner
    // square between both visible scroll bars.
    if ((GripMode == gmRightBottom && !zoomed && metrics_.IsSizeable()) || barCorner) {
        const TSkinTables* skin = Skin();
        if (skin && skin->IsValidMaskIndex(skin->CommonMasks.GripImage)) {
            const TPoint grip = metrics_.GripPosition();
            const TMargins shadow = metrics_.ShadowMargins();
            // With a border window the grip position is shifted back by the extra border and
            // shadow, e.g. grip.X 780, extra 4, shadow 10 gives 766.
            const int gx = BorderForm() ? grip.X - metrics_.ExtraBorderWidth() - shadow.Left : grip.X;
            const int gy = BorderForm() ? grip.Y - metrics_.ExtraTitleHeight() - shadow.Top : grip.Y;
            if (x > gx && y > gy) return HTBOTTOMRIGHT;
        }
    }
    // Anything not matched above is client area.
    return HTCLIENT;
}

// ---- Limits of a maximised form --------------------------------------------------------

}  // namespace ad::skin::forms
