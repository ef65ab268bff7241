// Scroll-box and native-paint adapters.
#include "skin/adapters/SkScrollBoxWnd.h"

#include <algorithm>
#include <utility>

#include "framework/Controls.h"
#include "framework/Handles.h"
#include "framework/Messages.h"
#include "framework/RedrawFlags.h"
#include "skin/adapters/SkAdapterPaint.h"
#include "skin/engine/win/SkinEngineLinks.h"
#include "skin/engine/win/SkinMessaging.h"

namespace ad::skin::adapters {

namespace {
constexpr int kBoxFrame = 2;
}  // namespace

// ---- Scroll boxes ----

bool TSkScrollBoxWnd::HoldsControls() const {
    const TWinControl* control = Control();
    return control && (control->ControlStyle & csAcceptsControls);
}

bool TSkScrollBoxWnd::PrepareCache() {
    SkinData()->BgChanged = true;
    return PrepareAdapterCache(false);
}

// PaintClientFromCache gets the window, the DC given, the partlyClipped_ flag and kBoxFrame, plus
// two lambdas. The first tells it whether the cache is outdated; the second rebuilds the cache
// through PrepareCache.
void TSkScrollBoxWnd::PaintClient(HDC given) {
    // As a panel: a paint clipped to a part of a see-through box has the image made afresh next time.
    TSkinCommonData& data = *SkinData();
    PaintClientFromCache(data, WindowHandle(), given, partlyClipped_, kBoxFrame, [&] { return data.CacheOutdated(); },
                         [this] { return PrepareCache(); });
}

void TSkScrollBoxWnd::PaintFrame(HDC given) {
    TSkinCommonData& data = *SkinData();
    HWND wnd = WindowHandle();
    // Nothing is drawn while the skin data is updating or a skin animation runs, so such a frame
    // keeps what was last on screen.
    if (data.Updating || SkinAnimationRunning()) return;
    // own supplies the DC given, or else a DC for the whole window; the DC stays valid only while
    // own is in scope.
    const GivenOrWindowDC own(given, wnd, WindowDC::WholeWindow{});
    given = own.Get();
    RECT box{};
    // An empty clip box means nothing would show, so painting is skipped. The print DC is exempt,
    // because printing has to draw whatever the clip box reports.
    if (given != data.PrintDC && ::GetClipBox(given, &box) == NULLREGION) return;
    // Skin colours are applied before the cache is rebuilt. If the cache cannot be prepared,
    // neither the bars nor the frame are painted.
    if (data.CacheOutdated()) {
        if (!ColorsApplied()) ApplySkinColors();
        if (!PrepareCache()) return;
    }
    PaintScrollBars(given);
    // The frame the window has, at most the box's own 2 pixels.
    const int b = std::min(std::max(LeftEdge(), 0), kBoxFrame);
    if (b <= 0 || !data.CacheImage) return;
    const TSkinCacheImage& image = *data.CacheImage;
    const int w = image.Width(), h = image.Height();
    // These are four strips from the same image: top and bottom span the full width, and left and
    // right fill the height between them. With w=204, h=124 and b=2 they are {0,0,204,2},
    // {0,122,204,124}, {0,2,2,122} and {202,2,204,122}.
    image.Draw(given, 0, 0, {0, 0, w, b});
    image.Draw(given, 0, h - b, {0, h - b, w, h});
    image.Draw(given, 0, b, {0, b, b, h - b});
    image.Draw(given, w - b, b, {w - b, b, w, h - b});
}

bool TSkScrollBoxWnd::SkinCommand(TMessage& m) {
    // Any other message returns false, so the calling window procedure carries on handling it.
    if (m.Msg != SKM_SKINCMD) return false;
    HWND wnd = WindowHandle();
    switch (SkinCommandOf(m.WParam)) {
        case SKC_SKINLOADED:
        case SKC_SKINREFRESH: {
            // Both load and refresh go to the scroll window and then to each child window. Only a
            // refresh forces the frame to be recalculated afterwards.
            const bool refresh = SkinCommandOf(m.WParam) == SKC_SKINREFRESH;
            ScrollWndProc(m);
            BroadcastToChildWindows(wnd, m);
            if (refresh) ::SetWindowPos(wnd, nullptr, 0, 0, 0, 0, kFrameChangeFlags);
            return true;
        }
        case SKC_SKINREMOVED:
            // On removal the skin index is cleared and csOpaque is dropped. The frame is
            // recalculated only if the window still exists after the base handling.
            SkinData()->SkinIndex = -1;
            if (TWinControl* control = Control()) control->ControlStyle &= ~TControlStyle(csOpaque);
            ScrollWndProc(m);
            if (::IsWindow(wnd)) ::SetWindowPos(wnd, nullptr, 0, 0, 0, 0, kFrameChangeFlags);
            return true;
        case SKC_ISSKINNED: m.Result = 1; return true;
        // The cache is always reported as not valid.
        case SKC_CACHEVALID: m.Result = 0; return true;
        default: return false;
    }
}

void TSkScrollBoxWnd::UnskinnedWndProc(TMessage& m) {
    // Skin commands are still answered while unskinned, as long as the window is not destroyed and
    // its skin data exists; this is how a later SKC_SKINLOADED reaches it.
    if (!Destroyed() && SkinData() && SkinCommand(m)) return;
    TSkScrollWnd::UnskinnedWndProc(m);
}

void TSkScrollBoxWnd::SkinnedWndProc(TMessage& m) {
    if (SkinCommand(m)) return;
    HWND wnd = WindowHandle();
    switch (m.Msg) {
        case WM_NCPAINT:
            // When the window is hidden or tracking, the message falls through to the base
            // handling and is not painted here.
            if (!::IsWindowVisible(wnd) || Tracking()) break;
            RefreshScrollInfo(false);
            // Bars the skin has no track for are the system's: it paints them first.
            PaintSystemBars(m);
            PaintFrame(nullptr);
            // A result of 0 with an early return keeps the system's own non-client painting from
            // running over the skinned frame.
            m.Result = 0;
            return;
        case WM_PRINT: {
            const HDC dc = reinterpret_cast<HDC>(m.WParam);
            // A null DC falls through to the default handling.
            if (!dc) break;
            PaintClient(dc);
            // The frame and the system bars are printed only when the non-client area is
            // requested.
            if (m.LParam & PRF_NONCLIENT) {
                PaintFrame(dc);
                PrintSystemBars(dc);
            }
            m.Result = 0;
            return;
        }
        default: break;
    }
    // This branch runs only for boxes whose control accepts controls; a foreign window skips it
    // entirely.
    if (HoldsControls()) {
        switch (m.Msg) {
            case WM_SIZE:
            case CM_TEXTCHANGED: SkinData()->BgChanged = true; break;
            case WM_SETTEXT:
                if (!::IsWindowVisible(wnd)) break;
                // Redraw is switched off while the base handles the new text, so no half-updated
                // paint appears. After that, the background is marked changed and the window is
                // redrawn with erasing.
                SetRedraw(false);
                TSkScrollWnd::SkinnedWndProc(m);
                SetRedraw(true);
                SkinData()->BgChanged = true;
                ::RedrawWindow(wnd, nullptr, nullptr, kRedrawErasedNow);
                return;
            case WM_PAINT:
                // The whole box is painted on erasing; the message only validates.
                ::InvalidateRect(wnd, nullptr, TRUE);
                PaintForMessage(wnd, m, [](HDC) {});
                return;
            case WM_ERASEBKGND:
                PaintClient(reinterpret_cast<HDC>(m.WParam));
                // A result of 1 tells the system the background has already been erased.
                m.Result = 1;
                return;
            case WM_UPDATEUISTATE: m.Result = 1; return;
            case WM_WINDOWPOSCHANGING:
            case WM_WINDOWPOSCHANGED:
                // Moving a box that uses its parent's background changes what shows behind it.
                if (TSkinCommonData::UsesParentBg(SkinData())) SkinData()->BgChanged = true;
                break;
            case WM_PARENTNOTIFY:
                TSkScrollWnd::SkinnedWndProc(m);
                // When a child window is created, the form is asked to adapt the new control.
                if (LOWORD(m.WParam) == WM_CREATE && Control()) TSkinCommonData::AskFormToAdaptControls(Control());
                return;
            case CM_SHOWINGCHANGED:
                if (::IsWindowVisible(wnd)) {
                    if (Control()) TSkinCommonData::AskFormToAdaptControls(Control());
                    // The SKC_SKINLOADED command carries the skin manager in LParam. It is sent to
                    // the children each time the box becomes visible.
                    TMessage loaded{SKM_SKINCMD, SkinCommandWParam(SKC_SKINLOADED), reinterpret_cast<LPARAM>(SkinManager()), 0};
                    BroadcastToChildWindows(wnd, loaded);
                }
                break;
            default: break;
        }
    }
    TSkScrollWnd::SkinnedWndProc(m);
    // Once the base has handled WM_WINDOWPOSCHANGING, the frame is repainted at once. A wParam of
    // 1 stands for the whole window region.
    if (m.Msg == WM_WINDOWPOSCHANGING && ::IsWindowVisible(wnd)) ::SendMessageW(wnd, WM_NCPAINT, 1, 0);
}

// ---- Controls that paint their own client area ----

void TSkNativePaint::SkinnedWndProc(TMessage& m) {
    switch (m.Msg) {
        case WM_PAINT:
        // Paint and erase go straight to the control's own procedure, so it keeps its own client
        // painting.
        case WM_ERASEBKGND: CallOldProc(m); return;
        case SKM_SKINCMD:
            if (SkinCommandOf(m.WParam) == SKC_CACHEVALID) {
                CallOldProc(m);
                // After the control's own handling, the transparent corners are filled only when
                // the background changed and the cache could be rebuilt.
                if (SkinData()->BgChanged && PrepareCache()) FillTransparentCorners(0);
                return;
            }
            break;
        default: break;
    }
    // All other messages, including the remaining skin commands, take the scroll box path.
    TSkScrollBoxWnd::SkinnedWndProc(m);
}

}  // namespace ad::skin::adapters
