// The provider's metrics: caption and border sizes, where the client area
// lies in the window image, the title layout (icon, caption buttons from the
// right, user title buttons) and the non-client hit test computed from it.
// The hit test runs for every mouse move over the form: it reads the window
// rectangle and cached values only (no cursor or capture queries, no
// allocation).
#include <algorithm>

#include "skin/adapters/SkScrollWnd.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/SkinFormMetrics.h"
#include "skin/forms/SkinProvider.h"
#include "skin/forms/SkinTitleBar.h"

namespace ad::skin::forms {

namespace {
TRect WindowRectOf(HWND wnd) {
    RECT r{};
    ::GetWindowRect(wnd, &r);
    return TRect{r.left, r.top, r.right, r.bottom};
}
}  // namespace

HWND TSkinProvider::Wnd() const { return form_ && form_->HandleAllocated() ? form_->Handle() : nullptr; }

LONG_PTR TSkinProvider::Style() const {
    HWND wnd = Wnd();
    return wnd ? ::GetWindowLongPtrW(wnd, GWL_STYLE) : 0;
}

bool TSkinProvider::IsZoomed() {
    HWND wnd = Wnd();
    return wnd && ::IsZoomed(wnd);
}

bool TSkinProvider::IsIconic() {
    HWND wnd = Wnd();
    return wnd && ::IsIconic(wnd);
}

bool TSkinProvider::IsMainForm() { return Application && Application->MainForm == form_; }

bool TSkinProvider::IsSizeable() { return (Style() & WS_THICKFRAME) != 0; }

bool TSkinProvider::HasBorder() {
    return form_ && (form_->BorderStyle != TFormBorderStyle::bsNone || (Style() & WS_CHILD));
}

bool TSkinProvider::HelpShown() const { return form_ && (form_->BorderIcons & biHelp); }

int TSkinProvider::CaptionHeight(bool useSkin) {
    if (!form_) return 0;
    if ((!HasBorder() || (Style() & WS_CAPTION) != WS_CAPTION) && !IsIconic()) return 0;
    const int system = SysCaptionHeight(form_);
    if (!useSkin) return system;
    int h = SkinTitleHeight(borderForm_.get(), IsZoomed());
    if (extendedTitle_) h = std::max(h, system + 4);
    else if (h == 0) h = system;
    return h;
}

int TSkinProvider::TitleHeightOfSkin(bool maximised) {
    const TSkinTables* skin = Skin();
    if (!skin) return SysCaptionHeight(form_);
    const TSkinGlobalInfo& info = skin->GlobalInfo;
    const int maxHeight = info.MaxHeight > 0 ? info.MaxHeight : info.TitleHeight;
    if (maximised || (info.MaxHeight != 0 && IsZoomed())) return maxHeight;
    return info.TitleHeight;
}

int TSkinProvider::ExtraCaptionHeight(bool maximised) {
    return std::max(0, TitleHeightOfSkin(maximised) - SysCaptionHeight(form_) - 4);
}

int TSkinProvider::TitleTopOffset() {
    const TMargins shadow = ShadowMargins();
    if (!borderForm_) return IsZoomed() ? 6 : 0;
    const TSkinTables* skin = Skin();
    return shadow.Top + (IsZoomed() ? 4 : (skin ? skin->GlobalInfo.BITop : 0));
}

int TSkinProvider::BorderWidthTotal(bool useSkin) { return FormBorderWidth(Wnd(), borderForm_.get(), useSkin); }

int TSkinProvider::TopBorderTotal(bool useSkin) { return FormTopBorder(Wnd(), borderForm_.get(), useSkin); }

bool TSkinProvider::ExtBordersAllowed() {
    TSkinManager* manager = Manager();
    return manager && manager->ExtendedBorders() && allowExtBorders_ && !IsZoomed();
}

TMargins TSkinProvider::ShadowMargins() {
    // Where layered alpha does not blend (Wine without a compositor) the
    // border window is the frame alone.
    return borderForm_ ? TSkBorderForm::ShadowMarginsOf(Skin()) : TMargins{};
}

int TSkinProvider::ExtraTitleHeight() {
    return borderForm_ ? CaptionHeight(true) - CaptionHeight(false) - BorderWidthTotal(false) : 0;
}

int TSkinProvider::ExtraBorderWidth() { return borderForm_ ? BorderWidthTotal(true) - BorderWidthTotal(false) : 0; }

int TSkinProvider::ImageWidth() {
    HWND wnd = Wnd();
    if (!wnd) return 0;
    const TMargins shadow = ShadowMargins();
    const int own = IsIconic() && !IsMainForm() ? 160 : WindowRectOf(wnd).Width() + 2 * ExtraBorderWidth();
    return own + shadow.Left + shadow.Right;
}

int TSkinProvider::ImageHeight() {
    HWND wnd = Wnd();
    if (!wnd) return 0;
    int h = IsIconic() && !IsMainForm() ? TopBorderTotal(false) + CaptionHeight() + 2 : WindowRectOf(wnd).Height();
    if (borderForm_) {
        const TMargins shadow = ShadowMargins();
        h += ExtraTitleHeight() + ExtraBorderWidth() + shadow.Top + shadow.Bottom;
    }
    return h;
}

int TSkinProvider::ClientOffsetX() {
    HWND wnd = Wnd();
    if (!wnd) return 0;
    if (borderForm_) return BorderWidthTotal() + ShadowMargins().Left;
    RECT client{};
    ::GetClientRect(wnd, &client);
    return (WindowRectOf(wnd).Width() - client.right) / 2;
}

TPoint TSkinProvider::ClientOffset() const {
    auto* self = const_cast<TSkinProvider*>(this);  // the offsets only read the window and the skin
    return {self->ClientOffsetX(), self->ClientOffsetY()};
}

int TSkinProvider::ClientOffsetY() {
    HWND wnd = Wnd();
    if (!wnd) return 0;
    if (borderForm_)
        return CaptionHeight() + menuLine_.Count() * menuLine_.Height() + ShadowMargins().Top +
               (menuLine_.Height() != 0 ? 1 : 0);
    RECT client{};
    ::GetClientRect(wnd, &client);
    int y = WindowRectOf(wnd).Height() - client.bottom;
    if (Style() & WS_BORDER) y -= BorderWidthTotal();
    return y;
}

int TSkinProvider::TitleAreaHeight() {
    HWND wnd = Wnd();
    if (!wnd) return 0;
    if (borderForm_) return CaptionHeight();
    RECT client{};
    ::GetClientRect(wnd, &client);
    int h = WindowRectOf(wnd).Height() - client.bottom;
    if (CaptionHeight() > 0 || (Style() & WS_BORDER)) h -= TopBorderTotal();
    h = std::max(h, 0);
    if (IsIconic()) h += TopBorderTotal();
    return h;
}

bool TSkinProvider::ShowsTitleIcon() {
    if (!form_ || !TitleIcon.Visible || !showAppIcon_) return false;
    const bool large = form_->BorderStyle == TFormBorderStyle::bsSingle ||
                       form_->BorderStyle == TFormBorderStyle::bsSizeable;
    return large && systemMenu_ && systemMenu_->HasSystemMenu();
}

int TSkinProvider::TitleIconWidth() {
    if (!ShowsTitleIcon()) return 0;
    if (TitleIcon.Width != 0) return TitleIcon.Width;
    const TSkinTables* skin = Skin();
    const int caption = CaptionHeight();
    const int size = IconSizeFor(caption - (skin ? skin->GlobalInfo.BITop : 0));
    if (TitleIcon.Glyph && TitleIcon.Glyph->Height() > 0 && caption > 0)
        return (size * TitleIcon.Glyph->Width() + caption / 2) / caption;
    return size;
}

int TSkinProvider::TitleIconHeight() {
    if (!ShowsTitleIcon()) return 0;
    if (TitleIcon.Height != 0) return TitleIcon.Height;
    const TSkinTables* skin = Skin();
    return IconSizeFor(CaptionHeight() - (skin ? skin->GlobalInfo.BITop : 0));
}

int TSkinProvider::SysButtonCount() {
    if (!systemMenu_ || !systemMenu_->HasSystemMenu()) return 0;
    return 3 + (HelpShown() ? 1 : 0) - (systemMenu_->MaxVisible() ? 0 : 1) - (systemMenu_->MinVisible() ? 0 : 1);
}

TPoint TSkinProvider::GripPosition() {
    const TSkinTables* skin = Skin();
    if (!SkinData || SkinData->CacheEmpty() || !skin) return TPoint{0, 0};
    const TPoint grip = skin->IsValidMaskIndex(skin->CommonMasks.GripImage)
                            ? MaskFrameSize(skin->Mask(skin->CommonMasks.GripImage))
                            : TPoint{0, 0};
    const TMargins shadow = ShadowMargins();
    const int border = BorderWidthTotal();
    return TPoint{SkinData->CacheImage->Width() - grip.X - border - shadow.Right - 1,
                  SkinData->CacheImage->Height() - grip.Y - border - shadow.Bottom - 1};
}

TPoint TSkinProvider::WindowOrigin() {
    HWND wnd = Wnd();
    if (!wnd) return TPoint{0, 0};
    const TRect r = WindowRectOf(wnd);
    return TPoint{r.Left, r.Top};
}

// ---- What the border window reads ------------------------------------------------------

TSkFrameLayout TSkinProvider::FrameLayout() {
    TSkFrameLayout layout;
    layout.Shadow = ShadowMargins();
    layout.BorderWidth = BorderWidthTotal(true);
    layout.SystemBorderWidth = BorderWidthTotal(false);
    layout.TopBorder = TopBorderTotal(true);
    layout.CaptionHeight = CaptionHeight();
    layout.ExtraTitle = ExtraTitleHeight();
    layout.ExtraBorder = ExtraBorderWidth();
    layout.ClientOffsetX = ClientOffsetX();
    layout.ClientOffsetY = ClientOffsetY();
    layout.MenuLines = menuLine_.Count();
    layout.MenuLineHeight = menuLine_.Height();
    layout.ExtendedTitle = extendedTitle_;
    layout.IconRect = titleLayout_.IconRect();
    return layout;
}

bool TSkinProvider::PaintsBorder() { return form_ && drawNonClientArea_ && !form_->Destroying(); }

int TSkinProvider::ExtHitTest(TPoint screenPoint) {
    int code = 0;
    if (OnExtHitTest) OnExtHitTest(this, screenPoint, code);
    return code;
}

int TSkinProvider::ElementHitTest(TPoint p) {
    HWND wnd = Wnd();
    const TSkinSystemMenu* menu = systemMenu_.get();
    if (wnd && menu && menu->HasSystemMenu()) {
        auto inside = [&](const TRect& rect) { return Contains(rect, p); };
        const bool iconic = IsIconic();
        if (inside(captions_.Element(ceClose).Rect)) return menu->CloseEnabled() ? HTCLOSE : HTCAPTION;
        if (menu->MaxVisible() && inside(captions_.Element(ceMax).Rect))
            return menu->MaxEnabled() || (menu->RestoreEnabled() && !iconic) ? HTMAXBUTTON : HTCAPTION;
        if ((menu->MinVisible() || iconic) && inside(captions_.Element(ceMin).Rect))
            return menu->MinEnabled() || iconic ? HTMINBUTTON : HTCAPTION;
        if ((::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_CONTEXTHELP) && inside(captions_.Element(ceHelp).Rect))
            return HTHELP;
        for (size_t i = 0; i < TitleButtons.size(); ++i) {
            const TSkinTitleButton& button = TitleButtons[i];
            if (button.Visible && inside(button.Rect)) return button.Enabled ? kHitTitleButton + int(i) : -1;
        }
    }
    // The title bar component's items, where the image shows them.
    if (const int item = titleBarItems_.HitTest(p); item >= kHitTitleBarItem) return item;
    return HTNOWHERE;
}

bool TSkinProvider::InSizeGrip(TPoint p) {
    if (GripMode != gmRightBottom || !IsSizeable()) return false;
    const TSkinTables* skin = Skin();
    if (!skin || !skin->IsValidMaskIndex(skin->CommonMasks.GripImage)) return false;
    const TPoint grip = GripPosition();
    return p.X > grip.X && p.Y > grip.Y;
}

// ---- Hit test --------------------------------------------------------------------------

int TSkinProvider::HitTest(TPoint screenPoint) {
    HWND wnd = Wnd();
    if (!wnd) return HTNOWHERE;
    const TPoint origin = WindowOrigin();
    const int x = screenPoint.X - origin.X, y = screenPoint.Y - origin.Y;
    const TRect window = WindowRectOf(wnd);
    const int width = window.Width(), height = window.Height();
    const bool iconic = IsIconic(), zoomed = IsZoomed();

    if (!borderForm_ && systemMenu_) {
        const TSkinSystemMenu& menu = *systemMenu_;
        auto inside = [&](const TRect& r) { return Contains(r, TPoint{x, y}); };
        int code = HTCLIENT;
        if (inside(captions_.Element(ceClose).Rect)) {
            code = menu.CloseEnabled() ? HTCLOSE : HTCAPTION;
        } else if (menu.MaxVisible() && inside(captions_.Element(ceMax).Rect)) {
            code = menu.MaxEnabled() || (menu.RestoreEnabled() && !iconic) ? HTMAXBUTTON : HTCAPTION;
        } else if ((menu.MinVisible() || iconic) && inside(captions_.Element(ceMin).Rect)) {
            code = menu.MinEnabled() || iconic ? HTMINBUTTON : HTCAPTION;
        } else if (HelpShown() && inside(captions_.Element(ceHelp).Rect)) {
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

    if (!zoomed && IsSizeable() && !borderForm_) {
        const int b = BorderWidthTotal(true), t = TopBorderTotal(false);
        int code = HTCLIENT;
        if (y > height - b) code = HTBOTTOM;
        else if (y < t) code = HTTOP;
        if (x < b) code = code == HTTOP ? HTTOPLEFT : code == HTBOTTOM ? HTBOTTOMLEFT : HTLEFT;
        else if (x > width - b) code = code == HTTOP ? HTTOPRIGHT : code == HTBOTTOM ? HTBOTTOMRIGHT : HTRIGHT;
        if (code != HTCLIENT) return code;
    }

    const int top = TopBorderTotal(true);
    const int sysCaption = SysCaptionHeight(form_);
    const int caption = CaptionHeight();
    const int menuHeight = menuLine_.Height();
    // The caption band ends where the client (or the menu line) begins: its
    // last row is the menu's only with a menu line, else already the client's.
    if (caption > 0 && y >= 0 && y <= sysCaption + top) {
        const int bandStart = TopBorderTotal(false) + sysCaption;
        if (menuHeight > 0 && y >= bandStart && y <= TopBorderTotal(false) + CaptionHeight(false) + menuHeight)
            return mdiParent_.MenuLineHit(TPoint{x, y});
        if (y < top + caption) {
            return Contains(titleLayout_.IconRect(), TPoint{x, y}) ? HTSYSMENU : HTCAPTION;
        }
    }
    if (menuHeight > 0 && y >= top + caption && y <= top + caption + menuLine_.Count() * menuHeight)
        return mdiParent_.MenuLineHit(TPoint{x, y});

    // The grip of the form, or failing that the square between its own two scroll bars.
    const bool barCorner = scrollWnd_ && scrollWnd_->HorzBar().Visible && scrollWnd_->VertBar().Visible &&
                           Contains(scrollWnd_->CornerRect(), screenPoint);
    if ((GripMode == gmRightBottom && !zoomed && IsSizeable()) || barCorner) {
        const TSkinTables* skin = Skin();
        if (skin && skin->IsValidMaskIndex(skin->CommonMasks.GripImage)) {
            const TPoint grip = GripPosition();
            const TMargins shadow = ShadowMargins();
            const int gx = borderForm_ ? grip.X - ExtraBorderWidth() - shadow.Left : grip.X;
            const int gy = borderForm_ ? grip.Y - ExtraTitleHeight() - shadow.Top : grip.Y;
            if (x > gx && y > gy) return HTBOTTOMRIGHT;
        }
    }
    return HTCLIENT;
}

// ---- Limits of a maximised form --------------------------------------------------------

void TSkinProvider::GetMinMaxInfo(MINMAXINFO& info) {
    HWND wnd = Wnd();
    if (!wnd || !drawNonClientArea_ || form_->BorderStyle == TFormBorderStyle::bsNone || form_->Parent()) return;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (!::GetMonitorInfoW(::MonitorFromWindow(wnd, MONITOR_DEFAULTTONEAREST), &monitor)) return;
    const int a = FormBorderWidth(wnd, nullptr, false);
    int h = 0;
    if (borderForm_ && !(IsZoomed() && !ExtBordersAllowed()) && (Style() & WS_CAPTION) == WS_CAPTION) {
        extendedTitle_ = (formState_ & kFsMaximizing) && TitleHeightOfSkin(true) > SysCaptionHeight(form_) + 4;
        h = ExtraCaptionHeight(true);
    }
    const RECT& work = monitor.rcWork;
    info.ptMaxPosition = POINT{-a, h - a};
    info.ptMaxSize = POINT{work.right - work.left + 2 * a, work.bottom - work.top + 2 * a - h};
}

}  // namespace ad::skin::forms
