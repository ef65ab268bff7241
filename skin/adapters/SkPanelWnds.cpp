// Panel, transparent-panel, container and search-field adapters.
#include "skin/adapters/SkPanelWnds.h"

#include <algorithm>
#include <utility>

#include "framework/ExtCtrls.h"
#include "framework/Handles.h"
#include "framework/RedrawFlags.h"
#include "skin/adapters/SkAdapterPaint.h"
#include "skin/adapters/SkStaticWnds.h"
#include "skin/engine/paint/SkinSectionPaint.h"
#include "skin/engine/win/SkinDataMessages.h"
#include "skin/engine/win/SkinGdiPaint.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/engine/win/SkinText.h"

namespace ad::skin::adapters {

namespace {

// A panel whose caption must stay hidden carries this tag.
constexpr intptr_t kHiddenCaptionTag = 999;

// The cache's border strips of the width copied to the window's frame.
void CopyBorder(TSkinCommonData& data, HWND wnd, HDC given, int width) {
    // Nothing is copied when the width is zero or negative or when the cache has no image.
    if (width <= 0 || data.CacheEmpty()) return;
    // Uses the DC given, or else a DC for the whole window, frame included, held by own.
    const GivenOrWindowDC own(given, wnd, WindowDC::WholeWindow{});
    given = own.Get();
    // The cache bitmap is selected into its own DC as the source. Frame strips of the given width
    // are taken from the full image rectangle.
    BitmapDC source(data.CacheImage->Handle());
    CopyFrameStrips(source.Get(), given, TRect(0, 0, data.CacheImage->Width(), data.CacheImage->Height()), width);
}

// Half of what the frame takes off the window across.
int FrameWidth(HWND wnd) {
    // Window width minus client width, halved and clamped at 0. An 84-wide window with an 80-wide
    // client gives 2.
    const TSkWindowGeometry geometry = GetWindowGeometry(wnd);
    return std::max(0, (geometry.Size.X - ClientBounds(wnd).Right) / 2);
}

}  // namespace

// Panels use the static-text section rule, with the first argument fixed at 1 and both bevels
// passed through.
std::string PanelSection(int bevelOuter, int bevelInner) { return StaticTextSection(1, bevelOuter, bevelInner); }

// ---- Panels ----

void TSkPanelWnd::InitAdapter() {
    TSkinCommonData& data = *SkinData();
    // A section already set is kept. Otherwise a TPanel gets the section its bevels choose, and
    // any other window gets "TRANSPARENT".
    if (data.SkinSection().empty()) {
        auto* panel = dynamic_cast<TPanel*>(Control());
        data.SetSkinSection(panel ? PanelSection(int(panel->BevelOuter()), int(panel->BevelInner())) : "TRANSPARENT");
    }
    TSkMainWnd::InitAdapter();
    // After the base initialisation, SKC_SKINLOADED with the manager in lParam is broadcast to the
    // child windows.
    if (SkinManager()) {
        TMessage loaded{SKM_SKINCMD, SkinCommandWParam(SKC_SKINLOADED), reinterpret_cast<LPARAM>(SkinManager()), 0};
        BroadcastToChildWindows(WindowHandle(), loaded);
    }
}

bool TSkPanelWnd::PrepareCache() {
    TSkinCommonData& data = *SkinData();
    HWND wnd = WindowHandle();
    const TSkBgCacheRef background = GetWindowParentBgRef(wnd);
    // An empty parent bitmap with a fuchsia fill, on a window that has a parent, means the parent
    // is not ready. The panel sets Updating and builds nothing.
    if (background.Bmp.Empty() && background.FillColor == clFuchsia && ::GetParent(wnd)) {
        data.Updating = true;
        return false;
    }
    // Set so that PrepareAdapterCache renders the image afresh.
    data.BgChanged = true;
    if (!PrepareAdapterCache(false) || data.CacheEmpty()) return false;
    auto* panel = dynamic_cast<TPanel*>(Control());
    const std::string caption = panel ? panel->Text() : Caption();
    // No caption is drawn when it is empty, when the panel hides it, or when Tag is
    // kHiddenCaptionTag. The image is still usable, so the method returns true.
    if (caption.empty() || (panel && (!panel->ShowCaption || panel->Tag == kHiddenCaptionTag))) return true;
    // The caption inside the bevels and the border, one line of text high, centred.
    TRect inner = ClientBounds(wnd);
    UINT format = DT_CENTER | DT_VCENTER;
    if (panel) {
        // Each bevel that is not bvNone takes BevelWidth, plus BorderWidth, off every side. Two
        // bevels of 1 with border 0 shrink an 80x24 client to 76x20.
        const int bevels = (panel->BevelOuter() != TBevelCut::bvNone ? 1 : 0) + (panel->BevelInner() != TBevelCut::bvNone ? 1 : 0);
        inner = Inflate(inner, -(bevels * panel->BevelWidth() + panel->BorderWidth()),
                        -(bevels * panel->BevelWidth() + panel->BorderWidth()));
        format = DT_VCENTER | DT_WORDBREAK |
                 (panel->Alignment() == taLeftJustify ? DT_LEFT : panel->Alignment() == taRightJustify ? DT_RIGHT : DT_CENTER);
    }
    TCacheCanvas canvas(data, *this);
    // One text line's height is measured with "Wg" and centred in inner. A 20-high inner with a
    // 14-high line gives top = inner.Top + 3.
    SIZE line{};
    ::GetTextExtentPoint32A(canvas.Get(), "Wg", 2, &line);
    const int top = inner.Top + (inner.Height() - line.cy) / 2;
    RECT r{inner.Left, top, inner.Right, top + line.cy};
    // Drawn in the enabled or disabled look, following the window's state.
    DrawSectionText(canvas.Get(), caption, ::IsWindowEnabled(wnd) != 0, data.Skin(), 0, data.SkinIndex,
                    format | DT_SINGLELINE, r);
    ::GdiFlush();
    return true;
}

bool TSkPanelWnd::CacheOutdated() {
    const TSkinCommonData& data = *SkinData();
    // Beyond the common test, an image whose size differs from the whole window size, frame
    // included, is out of date.
    if (data.CacheOutdated()) return true;
    const TSkWindowGeometry geometry = GetWindowGeometry(WindowHandle());
    return data.CacheImage->Width() != geometry.Size.X || data.CacheImage->Height() != geometry.Size.Y;
}

void TSkPanelWnd::PaintClient(HDC given) {
    // A paint clipped to a part of a see-through panel may have been given a
    // part of its parent's image: the next paint builds the image afresh.
    HWND wnd = WindowHandle();
    // The helper is given the clip flag, the frame width and two callbacks, so it can check the
    // image and rebuild it while painting.
    PaintClientFromCache(*SkinData(), wnd, given, partlyClipped_, FrameWidth(wnd), [this] { return CacheOutdated(); },
                         [this] { return PrepareCache(); });
}

void TSkPanelWnd::PaintBorder(HDC given) {
    // Skipped while updating or when there is no frame. An out-of-date image is rebuilt first, and
    // nothing is drawn if that fails.
    if (SkinData()->Updating) return;
    const int b = FrameWidth(WindowHandle());
    if (b <= 0) return;
    if (SkinData()->CacheOutdated() && !PrepareCache()) return;
    CopyBorder(*SkinData(), WindowHandle(), given, b);
}

void TSkPanelWnd::SkinnedWndProc(TMessage& m) {
    HWND wnd = WindowHandle();
    switch (m.Msg) {
        case WM_PAINT:
            PaintForMessage(wnd, m, [&](HDC dc) { PaintClient(dc); });
            return;
        case WM_ERASEBKGND:
            // Erasing paints the client from the cache and returns 1, so the background counts as
            // erased.
            PaintClient(reinterpret_cast<HDC>(m.WParam));
            m.Result = 1;
            return;
        case WM_NCPAINT:
            // The skin draws the frame, and the message is not passed down.
            PaintBorder(nullptr);
            m.Result = 0;
            return;
        // WM_PRINT draws the client and the frame into the given DC and stops here.
        case WM_PRINT:
            PaintClient(reinterpret_cast<HDC>(m.WParam));
            PaintBorder(reinterpret_cast<HDC>(m.WParam));
            return;
        case WM_SETFONT:
            SkinData()->BgChanged = true;
            break;
        case WM_WINDOWPOSCHANGING:
        case WM_WINDOWPOSCHANGED:
            // A move marks the image only when the panel uses its parent's background.
            if (TSkinCommonData::UsesParentBg(SkinData())) SkinData()->BgChanged = true;
            break;
        case WM_SETTEXT:
            SkinData()->BgChanged = true;
            // For a visible panel, redraw is off during the default handling, so the text change
            // itself draws nothing. A single redraw with erase follows.
            if (!::IsWindowVisible(wnd)) break;
            SetRedraw(false);
            TSkMainWnd::SkinnedWndProc(m);
            SetRedraw(true);
            ::RedrawWindow(wnd, nullptr, nullptr, kRedrawErasedNow);
            return;
        case WM_PARENTNOTIFY:
            TSkMainWnd::SkinnedWndProc(m);
            // When a child window is created, the form is asked to adapt its controls, if a
            // control is attached.
            if (LOWORD(m.WParam) == WM_CREATE && Control()) TSkinCommonData::AskFormToAdaptControls(Control());
            return;
        case SKM_SKINCMD:
            switch (SkinCommandOf(m.WParam)) {
                // SKC_SKINREMOVED clears SkinIndex to -1 and then goes on to the base.
                case SKC_SKINREMOVED: SkinData()->SkinIndex = -1; break;
                case SKC_ENDUPDATEREDRAW:
                    // A panel that was waiting gets one whole redraw. The command is answered with
                    // 0 and not passed on.
                    if (SkinData()->Updating) {
                        SkinData()->Updating = false;
                        ::RedrawWindow(wnd, nullptr, nullptr, kRedrawWholeNow);
                    }
                    m.Result = 0;
                    return;
                case SKC_CACHEVALID:
                    // SKC_CACHEVALID builds the cache here and is not passed to the base.
                    PrepareCache();
                    return;
                default: break;
            }
            break;
        default: break;
    }
    TSkMainWnd::SkinnedWndProc(m);
}

// ---- Transparent panels ----

void TSkTransPanelWnd::PaintTo(HDC given) {
    TSkinCommonData& data = *SkinData();
    HWND wnd = WindowHandle();
    // The image is marked for rebuilding on every paint. It is then blitted over the client
    // bounds, leaving child windows out, with the DC state saved around it.
    data.BgChanged = true;
    if (!PrepareAdapterCache(false)) return;
    const GivenOrWindowDC own(given, wnd);
    given = own.Get();
    SavedDCState saved(given);
    data.BlitCacheExcludingWindows(wnd, ClientBounds(wnd), 0, 0, false, given);
}

void TSkTransPanelWnd::SkinnedWndProc(TMessage& m) {
    switch (m.Msg) {
        case WM_PAINT: PaintForMessage(WindowHandle(), m, [&](HDC dc) { PaintTo(dc); }); return;
        case WM_ERASEBKGND:
            PaintTo(reinterpret_cast<HDC>(m.WParam));
            m.Result = 1;
            return;
        // No frame is drawn, and the message is not passed down.
        case WM_NCPAINT: m.Result = 0; return;
        default: break;
    }
    TSkMainWnd::SkinnedWndProc(m);
}

// ---- Containers ----

bool TSkContainerWnd::RefreshCache() {
    TSkinCommonData& data = *SkinData();
    // Rebuilds only an out-of-date image.
    if (!data.CacheOutdated()) return true;
    data.BgChanged = true;
    if (!PrepareAdapterCache(false)) return false;
    FillTransparentCorners(0);
    const TSkWindowGeometry geometry = GetWindowGeometry(WindowHandle());
    // frame_ is the height difference halved. A 30-high window with a 26-high client gives 2.
    frame_ = std::max(0, (geometry.Size.Y - ClientBounds(WindowHandle()).Bottom) / 2);
    return true;
}

void TSkContainerWnd::CopyInner(const TSkinCacheImage& image, HDC given) {
    // The source is the image less frame_ on each side. With frame 2, an 84x30 image gives
    // (2,2)-(82,28).
    CopyImage(image, TRect(frame_, frame_, image.Width() - frame_, image.Height() - frame_), WindowHandle(), given);
}

void TSkContainerWnd::Render(HDC given) {
    // With no DC given, an invisible container paints nothing. A given DC, as in WM_PRINT, is
    // painted regardless.
    if (!given && !::IsWindowVisible(WindowHandle())) return;
    SkinData()->BgChanged = true;
    if (RefreshCache()) CopyInner(*SkinData()->CacheImage, given);
}

void TSkContainerWnd::SkinnedWndProc(TMessage& m) {
    HWND wnd = WindowHandle();
    switch (m.Msg) {
        case WM_PAINT:
            PaintForMessage(wnd, m, [&](HDC dc) {
                // Renders for a paint that carries a DC, or when the window is visible and not
                // updating.
                if (m.WParam || (::IsWindowVisible(wnd) && !SkinData()->QueryUpdating())) Render(dc);
            });
            return;
        case WM_PRINT: Render(reinterpret_cast<HDC>(m.WParam)); return;
        case WM_ERASEBKGND: m.Result = 1; return;
        case WM_NCPAINT:
            // The frame is copied only for a visible window with a client edge that is not
            // updating and has a usable cache. frame_ is the strip width.
            if (::IsWindowVisible(wnd) && (::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) &&
                !SkinData()->Updating && RefreshCache())
                CopyBorder(*SkinData(), wnd, nullptr, frame_);
            m.Result = 0;
            return;
        case WM_SIZE:
        case WM_WINDOWPOSCHANGED:
            // BgChanged is set on both sides of the default handling, so it is still set
            // afterwards. A position change then repaints the whole frame with WM_NCPAINT (wParam
            // 1).
            SkinData()->BgChanged = true;
            TSkMainWnd::SkinnedWndProc(m);
            SkinData()->BgChanged = true;
            if (m.Msg == WM_WINDOWPOSCHANGED) ::SendMessageW(wnd, WM_NCPAINT, 1, 0);
            return;
        default: break;
    }
    TSkMainWnd::SkinnedWndProc(m);
}

// ---- Search fields ----

void TSkSearchWnd::PaintFrame() {
    TSkinCommonData& data = *SkinData();
    // Skipped while updating. An out-of-date image is rebuilt first, and the frame is always 3
    // pixels wide.
    if (data.Updating) return;
    if (data.CacheOutdated()) {
        if (!PrepareAdapterCache(false)) return;
        FillTransparentCorners(0);
    }
    CopyBorder(data, WindowHandle(), nullptr, 3);
}

void TSkSearchWnd::SkinnedWndProc(TMessage& m) {
    switch (m.Msg) {
        case WM_PAINT:
            // The field paints itself first, then the skinned frame is copied over its window
            // frame.
            TSkMainWnd::SkinnedWndProc(m);
            PaintFrame();
            return;
        case WM_ERASEBKGND: m.Result = 1; return;
        case WM_NCPAINT:
            PaintFrame();
            m.Result = 0;
            return;
        case WM_SIZE:
            // After resizing, the image is marked and the window is redrawn at once.
            TSkMainWnd::SkinnedWndProc(m);
            SkinData()->BgChanged = true;
            ::RedrawWindow(WindowHandle(), nullptr, nullptr, kRedrawNow);
            return;
        default: break;
    }
    TSkMainWnd::SkinnedWndProc(m);
}

}  // namespace ad::skin::adapters
