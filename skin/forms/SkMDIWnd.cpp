// The MDI client adapter: area, frame, bars and the form's requests.
#include "skin/forms/SkMDIWnd.h"

#include <algorithm>

#include "framework/Forms.h"
#include "framework/Handles.h"
#include "framework/RedrawFlags.h"
#include "skin/engine/skinfile/SkinMessages.h"
#include "skin/engine/win/SkinEngineLinks.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/engine/win/SkinUtilsWin.h"
#include "skin/forms/SkinHook.h"
#include "skin/forms/SkinMDIForm.h"
#include "skin/forms/provider/SkinProvider.h"

namespace ad::skin::forms {

namespace {

constexpr int kClientEdge = 2;
constexpr UINT kCalcChildScroll = 0x3F;  // the MDI client works out its bars

// The client's window in the form's window image.
TRect ClientInFormImage(HWND client, TSkinProvider& provider) {
    RECT r{};
    ::GetWindowRect(client, &r);
    const TPoint origin = provider.Metrics().WindowOrigin();
    return {r.left - origin.X, r.top - origin.Y, r.right - origin.X, r.bottom - origin.Y};
}

bool HasClientEdge(HWND wnd) { return (::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0; }

}  // namespace

bool TSkMDIWnd::ChildMaximised() const {
    BOOL maximised = FALSE;
    return ::SendMessageW(WindowHandle(), WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised)) && maximised;
}

// A form whose section shows through to a plain colour has no background of
// its own; one that paints its section (a gradient, an image) has.
bool TSkMDIWnd::AreaFromImage() const {
    if (!MDIData || !MDIData->Skin()) return false;
    const bool ownBackground = !(MDIData->StateFlags & kSeeThrough) || (MDIData->StateFlags & kSeeThroughUnknown);
    return ownBackground || MDIData->Skin()->SectionIndexOf("MDIAREA") >= 0;
}

void TSkMDIWnd::PaintMDIArea(HDC dc, bool noEdge) {
    if (!Provider) return;
    HWND wnd = WindowHandle();
    RECT client{};
    ::GetClientRect(wnd, &client);
    if (AreaFromImage()) {
        if (MDIData->CacheOutdated()) Provider->PrepareCache();
        if (!MDIData->CacheEmpty()) {
            // The client's part of the form's image, inside its edge.
            const TRect place = ClientInFormImage(wnd, *Provider);
            const int skip = !noEdge && HasClientEdge(wnd) ? kClientEdge : 0;
            MDIData->CacheImage->Draw(dc, 0, 0,
                                      {place.Left + skip, place.Top + skip, place.Left + skip + client.right,
                                       place.Top + skip + client.bottom});
            return;
        }
    }
    OwnedBrush brush(::CreateSolidBrush(ColorToRGB(Provider->Painter().FormColor())));
    ::FillRect(dc, &client, brush.Get());
}

void TSkMDIWnd::PaintMDIFrame(HDC dc) {
    if (!Provider) return;
    HWND wnd = WindowHandle();
    const int edge = HasClientEdge(wnd) ? kClientEdge : 0;
    if (edge == 0) return;
    RECT r{};
    ::GetWindowRect(wnd, &r);
    const TRect own(0, 0, r.right - r.left, r.bottom - r.top);
    if (AreaFromImage() && !MDIData->CacheEmpty()) {
        // The frame's strips from the form's image at the client's place.
        const TRect at = ClientInFormImage(wnd, *Provider);
        const TSkinCacheImage& image = *MDIData->CacheImage;
        const int w = own.Width(), h = own.Height();
        image.Draw(dc, 0, 0, {at.Left, at.Top, at.Left + w, at.Top + edge});
        image.Draw(dc, 0, h - edge, {at.Left, at.Top + h - edge, at.Left + w, at.Top + h});
        image.Draw(dc, 0, edge, {at.Left, at.Top + edge, at.Left + edge, at.Top + h - edge});
        image.Draw(dc, w - edge, edge, {at.Left + w - edge, at.Top + edge, at.Left + w, at.Top + h - edge});
        return;
    }
    OwnedBrush brush(::CreateSolidBrush(ColorToRGB(Provider->Painter().FormColor())));
    RECT frame{0, 0, own.Right, own.Bottom};
    for (int i = 0; i < edge; ++i) {
        ::FrameRect(dc, &frame, brush.Get());
        ::InflateRect(&frame, -1, -1);
    }
}

void TSkMDIWnd::SyncBars() {
    // A bar the skin has no track for is the system's, which keeps its room.
    const LONG_PTR style = ::GetWindowLongPtrW(WindowHandle(), GWL_STYLE);
    VertBar().Visible = (style & WS_VSCROLL) && SkinsBar(VertBar());
    HorzBar().Visible = (style & WS_HSCROLL) && SkinsBar(HorzBar());
    RefreshScrollInfo(true);
}

void TSkMDIWnd::RestoreWindow() {
    MDIData = nullptr;
    Provider = nullptr;
    TSkBaseWnd::RestoreWindow();
}

void TSkMDIWnd::BaseWndProc(TMessage& m) {
    if (!SkinActive() || Destroyed()) TSkBaseWnd::UnskinnedWndProc(m);
    else TSkBaseWnd::SkinnedWndProc(m);
}

void TSkMDIWnd::SkinnedWndProc(TMessage& m) { MDIProc(m); }

void TSkMDIWnd::UnskinnedWndProc(TMessage& m) { MDIProc(m); }

// Tiled or cascaded children: the active child of an MDI form loses its
// system menu (its buttons would stand over the arrangement), and the form's
// frame, client and system menu are drawn again.
void TSkMDIWnd::ArrangeChildren(TMessage& m) {
    BaseWndProc(m);
    MDIData->BgChanged = true;
    HWND wnd = WindowHandle();
    if (Form && Form->FormStyle() == TFormStyle::fsMDIForm) {
        if (HWND child = reinterpret_cast<HWND>(::SendMessageW(wnd, WM_MDIGETACTIVE, 0, 0))) {
            const LONG_PTR style = ::GetWindowLongPtrW(child, GWL_STYLE);
            if (style & WS_SYSMENU) ::SetWindowLongPtrW(child, GWL_STYLE, style & ~LONG_PTR(WS_SYSMENU));
        }
    }
    if (Provider) {
        if (TSkinMDIForm* support = Provider->MDIParent().Made()) support->UpdateProvider();
        else Provider->RefreshNonClient();
    }
    ::InvalidateRect(wnd, nullptr, TRUE);
    if (Form && Form->HandleAllocated())
        ::RedrawWindow(Form->Handle(), nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_INVALIDATE);
    if (Provider) Provider->SystemMenu().Make();
    m.Result = 0;
}

// A child was destroyed, activated, maximised or restored: the children have
// no provider of their own, so the form's frame (whose menu line shows the
// active maximised child's buttons) is made again here, at once when the
// frame changed with a maximised child coming or going.
void TSkMDIWnd::ChildChanged(TMessage& m) {
    BOOL maximised = FALSE;
    HWND wnd = WindowHandle();
    ::SendMessageW(wnd, WM_MDIGETACTIVE, 0, LPARAM(&maximised));
    const bool wasMaximised = maximised != FALSE;
    BaseWndProc(m);
    MDIData->BgChanged = true;
    HWND active = reinterpret_cast<HWND>(::SendMessageW(wnd, WM_MDIGETACTIVE, 0, LPARAM(&maximised)));
    if (Provider) {
        const bool frameToo = m.Msg == WM_MDIMAXIMIZE || m.Msg == WM_MDIRESTORE || wasMaximised != (maximised != FALSE);
        Provider->MDIParent().RepaintMDIParent(frameToo);
    }
    if (!active) ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void TSkMDIWnd::MDIProc(TMessage& m) {
    HWND wnd = WindowHandle();
    if (m.Msg == SKM_SKINCMD && !Destroyed()) {
        switch (SkinCommandOf(m.WParam)) {
            case SKC_BEFORECHILDPAINT:
                m.Result = Form ? SendControlCommand(Form, SKC_BEFORECHILDPAINT, 0) : 0;
                return;
            case SKC_GETPARENTBG:
                // The form fills the request: the client shows the form's image.
                m.Result = Form && Form->HandleAllocated() ? ::SendMessageW(Form->Handle(), m.Msg, m.WParam, m.LParam) : 0;
                return;
            case SKC_LOCKREDRAW: {
                // Nothing is redrawn while the thumb is dragged or released.
                const int code = LOWORD(m.LParam);
                m.Result = code == SB_THUMBPOSITION || code == SB_THUMBTRACK ? 1 : 0;
                return;
            }
            case SKC_UNLOCKREDRAW:
                RefreshScrollInfo(true);
                m.Result = 0;
                return;
            default: break;
        }
    }
    if (!MDIData || Destroyed()) {
        BaseWndProc(m);
        return;
    }
    const bool active = SkinActive();
    switch (m.Msg) {
        case WM_PAINT:
            // A window animation shows the form's image meanwhile. The paint
            // is taken all the same: a window left invalid gets WM_PAINT again
            // at once, for ever, and the timer that ends the animation would
            // never tick. The animation's end repaints the form and its client.
            if (SkinAnimationRunning()) {
                if (!m.WParam) ::ValidateRect(wnd, nullptr);
                m.Result = 0;
                return;
            }
            break;
        case WM_ERASEBKGND:
            if (!active || !m.WParam) break;
            if (!SkinAnimationRunning() && !ChildMaximised()) PaintMDIArea(reinterpret_cast<HDC>(m.WParam), false);
            m.Result = 1;
            return;
        case WM_WINDOWPOSCHANGING:
            MDIData->BgChanged = true;
            break;
        case WM_WINDOWPOSCHANGED:
            BaseWndProc(m);
            if (Form && Form->HandleAllocated())
                ::RedrawWindow(Form->Handle(), nullptr, nullptr, kRedrawFrame);
            return;
        case WM_STYLECHANGED: CallOldProc(m); return;
        case WM_NCPAINT:
            if (!active) break;
            if (!ChildMaximised() && !SkinAnimationRunning()) {
                // Bars the skin has no track for are the system's: it paints them.
                PaintSystemBars(m);
                WindowDC dc(wnd, WindowDC::WholeWindow{});
                if (dc.Get()) {
                    PaintMDIFrame(dc.Get());
                    PaintScrollBars(dc.Get());
                }
            }
            m.Result = 1;
            return;
        case WM_HSCROLL:
        case WM_VSCROLL:
            // A thumb drag scrolls nothing until the thumb is released; the
            // release scrolls the children by what the thumb moved, in the
            // client's own units (its default handling).
            if (LOWORD(m.WParam) == SB_THUMBTRACK) {
                m.Result = 0;
                return;
            }
            break;
        case WM_MDICREATE:
            BaseWndProc(m);
            if (HWND child = reinterpret_cast<HWND>(m.Result)) AttachProviderToWindow(child);
            if (Provider) Provider->RefreshNonClient();
            return;
        case WM_MDITILE:
        case WM_MDICASCADE:
            ArrangeChildren(m);
            return;
        case WM_MDISETMENU:
            BaseWndProc(m);
            MDIData->BgChanged = true;
            if (Provider) Provider->RefreshNonClient();
            ::InvalidateRect(wnd, nullptr, TRUE);
            return;
        case WM_MDIDESTROY:
        case WM_MDIACTIVATE:
        case WM_MDIMAXIMIZE:
        case WM_MDIRESTORE:
            ChildChanged(m);
            return;
        case WM_PRINT:
            if (!active || !m.WParam) break;
            // The area as the form's image has it (the client's own painting would be unskinned).
            // With a border window of its own the form's image is elsewhere.
            m.Result = 0;
            if (!ChildMaximised() && !(Provider && Provider->BorderForm())) {
                const HDC dc = reinterpret_cast<HDC>(m.WParam);
                const int saved = ::SaveDC(dc);
                PaintMDIArea(dc, true);
                PaintScrollBars(dc);
                PrintSystemBars(dc);
                ::RestoreDC(dc, saved);
            }
            return;
        default: break;
    }
    BaseWndProc(m);
    switch (m.Msg) {
        case kCalcChildScroll:
        case WM_PARENTNOTIFY: SyncBars(); break;
        case WM_MDIREFRESHMENU:
            if (Provider) Provider->RefreshNonClient();
            break;
        default: break;
    }
}

}  // namespace ad::skin::forms
