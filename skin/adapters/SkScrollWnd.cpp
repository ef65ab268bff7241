// The scrolling adapter: bar space, hit tests, mouse, timers and the scroll
// messages it sends (its painting: SkScrollWndPaint.cpp).
#include "skin/adapters/SkScrollWnd.h"

#include <algorithm>

#include "framework/Messages.h"
#include "skin/adapters/SkAdapterUnit.h"
#include "skin/engine/skinfile/SkinTables.h"
#include "skin/engine/win/SkinDataMessages.h"
#include "skin/engine/win/SkinEngineLinks.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/engine/win/SkinScrollMetric.h"
#include "skin/engine/win/skConst.h"

namespace ad::skin::adapters {

using namespace controls;

namespace {

TSkScrollMouse g_mouse;

constexpr UINT kHoverInterval = 20, kFirstRepeatInterval = 300, kRepeatInterval = 55;
constexpr WPARAM kBarClickCommand = 0xF077;  // the system's command for a click on a bar

TPoint ClientToScreenPoint(HWND wnd, LPARAM lParam) {
    POINT p{short(LOWORD(lParam)), short(HIWORD(lParam))};
    ::ClientToScreen(wnd, &p);
    return {p.x, p.y};
}

RECT WindowRectOf(HWND wnd) {
    RECT r{};
    ::GetWindowRect(wnd, &r);
    return r;
}

// The client area on the screen.
RECT ClientScreenRectOf(HWND wnd) {
    RECT r{};
    ::GetClientRect(wnd, &r);
    ::MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Where a bar rectangle lies along its direction.
int StartOf(const TRect& r, bool vertical) { return vertical ? r.Top : r.Left; }
int AlongOf(TPoint p, bool vertical) { return vertical ? p.Y : p.X; }

TSkinScrollWndData* ScrollDataOf(TSkinCommonData* data) { return dynamic_cast<TSkinScrollWndData*>(data); }

// Posted to a window whose skinned bars are to be looked at.
UINT BarsCheckMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"AppdeckSkinnedBarsCheck");
    return message;
}

}  // namespace

const TSkScrollMouse& ScrollMouse() { return g_mouse; }

TRect TSkScrollWnd::WindowRect() const {
    RECT r{};
    ::GetWindowRect(WindowHandle(), &r);
    return {r.left, r.top, r.right, r.bottom};
}

TScrollRange TSkScrollBar::Range() const {
    return {ScrollInfo.nMin, ScrollInfo.nMax, int(ScrollInfo.nPage), ScrollInfo.nPos};
}

TSkScrollWnd::TSkScrollWnd(TCreateKey key, HWND wnd, TSkinCommonData* skinData, TSkinManager* manager,
                           const TSkSkinParams& params)
    : TSkMainWnd(key, wnd, skinData, manager, params) {
    horz_.Kind = SB_HORZ;
    vert_.Kind = SB_VERT;
    horz_.Adapter = vert_.Adapter = this;
    SetReframeOnDetach();
}

TSkScrollWnd::~TSkScrollWnd() { ForgetMouse(); }

void TSkScrollWnd::ForgetMouse() {
    HWND wnd = WindowHandle();
    if (g_mouse.Window != wnd) return;
    ::KillTimer(wnd, kScrollHoverTimer);
    ::KillTimer(wnd, kScrollFirstRepeatTimer);
    ::KillTimer(wnd, kScrollRepeatTimer);
    if (::GetCapture() == wnd) ::ReleaseCapture();
    g_mouse = {};
}

bool TSkScrollWnd::PreviewMessage(TMessage& m) {
    if (m.Msg == BarsCheckMessage()) {
        barsCheckAsked_ = false;
        CheckShownBars();
        m.Result = 0;
        return true;
    }
    // Once for all the messages that come before the look.
    if (!barsCheckAsked_ && !checkingBars_ && (horz_.Visible || vert_.Visible) && !Destroyed() && SkinActive())
        barsCheckAsked_ = ::PostMessageW(WindowHandle(), BarsCheckMessage(), 0, 0) != FALSE;
    return false;
}

std::unique_ptr<TSkinCommonData> TSkScrollWnd::CreateSkinData() {
    leftEdge_ = -1;
    edgesKnown_ = false;
    auto data = std::make_unique<TSkinScrollWndData>(WindowHandle(), true);
    data->Updating = true;  // until the adapter is set up
    return data;
}

bool TSkScrollWnd::FormWindow() const { return SkinData() && SkinData()->ControlKind == ckForm; }

// A form without scroll bars keeps the frame it was measured with: its
// bars' space is reserved when the style gets them (and the frame changes).
bool TSkScrollWnd::BarlessForm() const {
    return FormWindow() && !(::GetWindowLongPtrW(WindowHandle(), GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL));
}

void TSkScrollWnd::InitAdapter() {
    HWND wnd = WindowHandle();
    // A form's data stays as its provider keeps it.
    if (!FormWindow()) TSkMainWnd::InitAdapter();
    leftScrollBar_ = (::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) != 0;
    for (TSkScrollBar* bar : {&horz_, &vert_}) {
        bar->DefaultWidth = bar->DefaultButtonSize = -1;
        bar->MinThumbSize = kMinThumbSize;
        ::GetScrollInfo(wnd, bar->Kind, &bar->ScrollInfo);
    }
    if (SkinData() && !FormWindow()) SkinData()->Updating = false;
    // The frame is measured again with the skinned bars.
    if (RepaintAtStart() && RemeasuresFrameAtStart() && !BarlessForm())
        ::SetWindowPos(wnd, nullptr, 0, 0, 0, 0, kFrameChangeFlags);
}

int TSkScrollWnd::ScrollMetric(const TSkScrollBar& bar, bool thickness) const {
    if (thickness) return ScrollBarThickness(SkinData(), bar.Vertical());
    const TSkinManager* manager = SkinManager();
    const TSkinScrollWndData* data = ScrollDataOf(SkinData());
    const TSkScrollData* own = data ? (bar.Vertical() ? &data->VertScrollData : &data->HorzScrollData) : nullptr;
    if (own && own->ButtonsSize() >= 0) return own->ButtonsSize();
    if (manager && manager->ScrollsOptions.ButtonsSize() >= 0) return manager->ScrollsOptions.ButtonsSize();
    if (bar.DefaultButtonSize >= 0) return bar.DefaultButtonSize;
    return manager ? manager->ScrollArrowLength() : SkinMetrics().ScrollArrowWidth;
}

TRect TSkScrollWnd::BarRect(const TSkScrollBar& bar) const {
    if (!bar.Visible) return {};
    const TRect w = WindowRect();
    const TRect inner{w.Left + std::max(leftEdge_, 0), w.Top + topEdge_, w.Right - rightEdge_, w.Bottom - bottomEdge_};
    const int horzThick = horz_.Visible ? ScrollMetric(horz_, true) : 0;
    const int vertThick = vert_.Visible ? ScrollMetric(vert_, true) : 0;
    TRect r;
    if (!bar.Vertical()) {
        r = {inner.Left, inner.Bottom - horzThick, inner.Right, inner.Bottom};
        if (leftScrollBar_) r.Left += vertThick;
        else r.Right -= vertThick;
    } else {
        r = leftScrollBar_ ? TRect{inner.Left, inner.Top, inner.Left + vertThick, inner.Bottom}
                           : TRect{inner.Right - vertThick, inner.Top, inner.Right, inner.Bottom};
        r.Bottom -= horzThick;
    }
    if (bar.HasStartInset) (bar.Vertical() ? r.Top : r.Left) += bar.StartInset;
    if (bar.HasEndInset) (bar.Vertical() ? r.Bottom : r.Right) -= bar.EndInset;
    return r;
}

TRect TSkScrollWnd::CornerRect() const {
    if (horz_.Visible && vert_.Visible) {
        const TRect h = BarRect(horz_), v = BarRect(vert_);
        return {v.Left, h.Top, v.Right, h.Bottom};
    }
    if (horz_.Visible == vert_.Visible) return {};
    // One bar the skin's, the other the system's: the system fills the
    // corner only beside two bars of its own, so the square between them is
    // this adapter's to paint.
    const int system = horz_.Visible ? 1 : 0;
    const TSystemBars bars = SystemBars();
    if (!bars.Shown[system]) return {};
    const RECT& s = bars.Info[system].rcScrollBar;
    const TRect skinned = BarRect(horz_.Visible ? horz_ : vert_);
    return horz_.Visible ? TRect{s.left, skinned.Top, s.right, skinned.Bottom}
                         : TRect{skinned.Left, s.top, skinned.Right, s.bottom};
}

bool TSkScrollWnd::ScrollBarEnabled(const TSkScrollBar& bar) const {
    HWND wnd = WindowHandle();
    if (const GetScrollBarInfoFn info = AdapterFunctions().GetScrollBarInfo) {
        SCROLLBARINFO sbi{};
        sbi.cbSize = sizeof(sbi);
        if (!info(wnd, bar.Vertical() ? OBJID_VSCROLL : OBJID_HSCROLL, &sbi)) return false;
        if ((bar.Flags & kBarArrowsDisabled) == kBarArrowsDisabled) return false;
        // Both arrows disabled (EnableScrollBar) disable the bar.
        if ((sbi.rgstate[1] & STATE_SYSTEM_UNAVAILABLE) && (sbi.rgstate[5] & STATE_SYSTEM_UNAVAILABLE)) return false;
        if (bar.Flags & kBarEnabledWhenScrolls) {
            const SCROLLINFO& si = bar.ScrollInfo;
            if (si.nMax < int(si.nPage) || si.nMin >= si.nMax || si.nMax == 0) return false;
        }
        return (sbi.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) == 0;
    }
    const LONG_PTR style = ::GetWindowLongPtrW(wnd, GWL_STYLE);
    return (style & (bar.Vertical() ? WS_VSCROLL : WS_HSCROLL)) != 0;
}

TScrollGeometry TSkScrollWnd::Geometry(const TSkScrollBar& bar, const TRect& rect) const {
    const TThumbSizing sizing{bar.MinThumbSize, true, kMinThumbWithoutArrows};
    return ThumbGeometry(bar.Vertical(), rect.Width(), rect.Height(), ScrollMetric(bar, false), bar.Range(), true,
                         sizing);
}

int TSkScrollWnd::PartAt(const TSkScrollBar& bar, TPoint screen) const {
    const TRect rect = BarRect(bar);
    if (!Contains(rect, screen)) return spNone;
    const TScrollGeometry g = Geometry(bar, rect);
    const TPoint p{screen.X - rect.Left, screen.Y - rect.Top};
    if (Contains(g.FirstArrow, p)) return spFirstArrow;
    if (Contains(g.SecondArrow, p)) return spSecondArrow;
    if (g.ThumbSize >= g.Length - 2 * g.Arrow) return spNone;  // the thumb does not fit: no track parts
    return PartAtPoint(g, p);
}

void TSkScrollWnd::RefreshScrollInfo(bool repaint) {
    HWND wnd = WindowHandle();
    if (!::IsWindowVisible(wnd) || (SkinData() && SkinData()->Updating)) return;
    for (TSkScrollBar* bar : {&horz_, &vert_}) {
        bar->ScrollInfo.cbSize = sizeof(SCROLLINFO);
        bar->ScrollInfo.fMask = SIF_ALL;
        ::GetScrollInfo(wnd, bar->Kind, &bar->ScrollInfo);
    }
    if (repaint && !SkinAnimationRunning()) PaintScrollBars(nullptr);
}

// Sent through the whole chain: from inside another message's handler the
// procedures below the adapter are reached only by a message of its own.
void TSkScrollWnd::SendScrollMessage(UINT msg, int code, int pos) {
    HWND wnd = WindowHandle();
    const LPARAM lock = LPARAM(MAKELONG(WORD(code), WORD(msg)));
    const bool handled = ::SendMessageW(wnd, SKM_SKINCMD, SkinCommandWParam(SKC_LOCKREDRAW), lock) == 1;
    LPARAM lParam = pos;
    if (!handled) {
        if (code == SB_THUMBTRACK) {
            SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, pos, 0};
            ::SetScrollInfo(wnd, msg == WM_HSCROLL ? SB_HORZ : SB_VERT, &si, FALSE);
        }
        lParam = 0;
    }
    scrolling_ = true;
    ::SendMessageW(wnd, msg, MAKEWPARAM(WORD(code), WORD(std::min(pos, 0xFFFF))), lParam);
    scrolling_ = false;
    ::SendMessageW(wnd, SKM_SKINCMD, SkinCommandWParam(SKC_UNLOCKREDRAW), lock);
}

// The section's client margin: a section whose skin draws a thinner frame
// than the window's own (an edit section framed by one pixel: -1) or none at
// all (no border mask: -2) gives the client that many pixels on every side,
// never more than the frame the window has there.
void TSkScrollWnd::WidenClientByMargin(RECT& client, const RECT& window) const {
    const TSkinCommonData* data = SkinData();
    if (!data || FormWindow() || client.right - client.left <= 1 || !WidensClientIntoFrame()) return;
    const TSkinTables* skin = data->Skin();
    if (!skin || !skin->IsValidSectionIndex(data->SkinIndex)) return;
    const int margin = skin->Section(data->SkinIndex).ThinFrameKind;
    if (margin >= 0) return;
    client.left = std::max(LONG(window.left), client.left + margin);
    client.top = std::max(LONG(window.top), client.top + margin);
    client.right = std::min(LONG(window.right), client.right - margin);
    client.bottom = std::min(LONG(window.bottom), client.bottom - margin);
}

bool TSkScrollWnd::SkinsBar(const TSkScrollBar& bar) const {
    // A form's bars lie in the frame its provider paints.
    return FormWindow() || SkinHasTrack(bar);
}

bool TSkScrollWnd::SkinHasTrack(const TSkScrollBar& bar) const {
    const TSkinCommonData* data = SkinData();
    const TSkinTables* skin = data && SkinManager() ? data->Skin() : nullptr;
    return skin && skin->IsValidSectionIndex(skin->CommonMasks.ScrollBars[bar.Vertical() ? 1 : 0].SectionIndex);
}

void TSkScrollWnd::NcCalcSize(TMessage& m) {
    HWND wnd = WindowHandle();
    RECT* rect = m.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(m.LParam)->rgrc[0] : reinterpret_cast<RECT*>(m.LParam);
    const RECT before = *rect;
    const LONG_PTR style = ::GetWindowLongPtrW(wnd, GWL_STYLE);
    // Bars the skin has no track for stay the system's: it reserves and paints
    // them. The previous procedure measures the frame without the skin's.
    const bool skinsHorz = SkinsBar(horz_), skinsVert = SkinsBar(vert_);
    CallOldProcWithoutSkinnedBars(m);
    WidenClientByMargin(*rect, before);
    leftEdge_ = rect->left - before.left;
    topEdge_ = rect->top - before.top;
    rightEdge_ = before.right - rect->right;
    bottomEdge_ = before.bottom - rect->bottom;
    horz_.Flags = uint16_t((horz_.Flags & ~kBarInStyle) | ((style & WS_HSCROLL) ? kBarInStyle : 0));
    vert_.Flags = uint16_t((vert_.Flags & ~kBarInStyle) | ((style & WS_VSCROLL) ? kBarInStyle : 0));
    // Thicknesses only of bars the style has (they may read a system metric, dear under Wine).
    const int horzThick = (style & WS_HSCROLL) && skinsHorz ? ScrollMetric(horz_, true) : 0;
    const int vertThick = (style & WS_VSCROLL) && skinsVert ? ScrollMetric(vert_, true) : 0;
    horz_.Visible = (style & WS_HSCROLL) && skinsHorz && rect->bottom - rect->top >= horzThick;
    if (horz_.Visible) rect->bottom -= horzThick;
    vert_.Visible = (style & WS_VSCROLL) && skinsVert && rect->right - rect->left >= vertThick;
    if (vert_.Visible) {
        if (leftScrollBar_) rect->left += vertThick;
        else rect->right -= vertThick;
    }
    edgesKnown_ = true;
}

void TSkScrollWnd::NcHitTest(TMessage& m) {
    HWND wnd = WindowHandle();
    if (TSkinManager* manager = SkinManager();
        manager && !FormWindow() && manager->HoverWindow() != wnd && !SkinData()->MouseAbove)
        manager->SetHoverWindow(wnd);
    const TPoint p{short(LOWORD(m.LParam)), short(HIWORD(m.LParam))};
    for (TSkScrollBar* bar : {&horz_, &vert_}) {
        if (bar->Visible && Contains(BarRect(*bar), p)) {
            m.Result = ScrollBarEnabled(*bar) ? (bar->Vertical() ? HTVSCROLL : HTHSCROLL) : HTNOWHERE;
            return;
        }
    }
    if (Contains(CornerRect(), p) && InGripCorner()) {
        m.Result = leftScrollBar_ ? HTBOTTOMLEFT : HTBOTTOMRIGHT;
        return;
    }
    CallOldProc(m);
}

TSkScrollBar* TSkScrollWnd::SkinnedBarHit(WPARAM hit) {
    TSkScrollBar* bar = hit == HTVSCROLL ? &vert_ : hit == HTHSCROLL ? &horz_ : nullptr;
    return bar && bar->Visible ? bar : nullptr;
}

void TSkScrollWnd::CallOldProcWithoutSkinnedBars(TMessage& m) {
    HWND wnd = WindowHandle();
    const LONG_PTR style = ::GetWindowLongPtrW(wnd, GWL_STYLE);
    const LONG_PTR skinned = (SkinsBar(horz_) ? WS_HSCROLL : 0) | (SkinsBar(vert_) ? WS_VSCROLL : 0);
    if (!(style & skinned)) {
        CallOldProc(m);
        return;
    }
    // The procedures below may run handlers meanwhile (a form's title items
    // hear the pointer leave): one may turn the skin off and free this
    // adapter, resize the window (measured without the bars then) or change
    // its style. The bars come back into the style as it stands then, and
    // the frame is measured again with them when it changed meanwhile.
    const std::weak_ptr<int> alive = LifeToken();
    const RECT windowBefore = WindowRectOf(wnd), clientBefore = ClientScreenRectOf(wnd);
    styleChanging_ = true;
    ::SetWindowLongPtrW(wnd, GWL_STYLE, style & ~skinned);
    CallOldProc(m);
    if (!alive.expired()) styleChanging_ = true;  // a nested round ended it
    if (::IsWindow(wnd)) {
        const LONG_PTR now = ::GetWindowLongPtrW(wnd, GWL_STYLE);
        ::SetWindowLongPtrW(wnd, GWL_STYLE, now | (style & skinned));
        const RECT windowAfter = WindowRectOf(wnd), clientAfter = ClientScreenRectOf(wnd);
        const bool reframe = alive.expired() || (now & ~skinned) != (style & ~skinned) ||
                             !::EqualRect(&windowBefore, &windowAfter) || !::EqualRect(&clientBefore, &clientAfter);
        if (!alive.expired()) styleChanging_ = false;
        if (reframe) ::SetWindowPos(wnd, nullptr, 0, 0, 0, 0, kFrameChangeFlags);
        return;
    }
    if (!alive.expired()) styleChanging_ = false;
}

// The system draws the hover of its own bars as the pointer moves over them
// and leaves them, over whatever shows where it places them: a move over a
// bar the skin draws is this adapter's alone (its hover timer sees the
// pointer leave), and the leave reaches the system with the skin's bars out
// of the style, so that it redraws only the bars it draws.
void TSkScrollWnd::NcMouseMove(TMessage& m) {
    if (SkinnedBarHit(m.WParam)) {
        HWND wnd = WindowHandle();
        const int kind = m.WParam == HTVSCROLL ? SB_VERT : SB_HORZ;
        if (g_mouse.Window != wnd || g_mouse.HotBar != kind) {
            if (g_mouse.Window && g_mouse.Window != wnd && g_mouse.HoverTimer)
                ::KillTimer(g_mouse.Window, kScrollHoverTimer);
            g_mouse.Window = wnd;
            g_mouse.HotPart = g_mouse.PressedPart = spNone;
            g_mouse.HotRect = BarRect(Bar(kind));
            g_mouse.HotBar = kind;
            g_mouse.HoverTimer = ::SetTimer(wnd, kScrollHoverTimer, kHoverInterval, nullptr);
            PaintScrollBars(nullptr);
        }
        m.Result = 0;
        // A form's provider still hears of the move (the pointer left its
        // title's buttons), as one over nothing the system draws. Its
        // handlers may free this adapter: the last thing done.
        if (FormWindow()) {
            TMessage elsewhere{m.Msg, HTNOWHERE, m.LParam, 0};
            CallOldProc(elsewhere);
        }
        return;
    }
    CallOldProc(m);
}

void TSkScrollWnd::NcButtonDown(TMessage& m) {
    // A bar the system draws is the system's to run.
    if (!SkinnedBarHit(m.WParam)) {
        CallOldProc(m);
        return;
    }
    HWND wnd = WindowHandle();
    const int kind = m.WParam == HTVSCROLL ? SB_VERT : SB_HORZ;
    TSkScrollBar& bar = Bar(kind);
    const TPoint p{short(LOWORD(m.LParam)), short(HIWORD(m.LParam))};
    g_mouse.Window = wnd;
    g_mouse.TrackedBar = kind;
    g_mouse.ScrollMsg = kind == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    const int part = PartAt(bar, p);
    g_mouse.PressedPart = part;
    m.Result = 0;
    if (part == spNone) return;  // the system's own bar tracking would draw over the skin
    ::SetCapture(wnd);
    if ((part == spFirstArrow && (bar.Flags & kBarFirstArrowOff)) ||
        (part == spSecondArrow && (bar.Flags & kBarSecondArrowOff)) || !ScrollBarEnabled(bar))
        return;
    if (part == spThumb) {
        const TRect rect = BarRect(bar);
        const TScrollGeometry g = Geometry(bar, rect);
        g_mouse.DragBar = rect;
        g_mouse.DragThumb = g.ThumbSize;
        g_mouse.DragThumbStart = StartOf(g.Thumb, bar.Vertical());
        g_mouse.DragOffset = AlongOf(p, bar.Vertical()) - StartOf(rect, bar.Vertical()) - g_mouse.DragThumbStart;
        tracking_ = true;
        bar.ScrollInfo.nTrackPos = bar.ScrollInfo.nPos;
        g_mouse.LastPos = bar.ScrollInfo.nPos;
        PaintScrollBars(nullptr);
        return;
    }
    g_mouse.HotPart = part;
    PaintScrollBars(nullptr);
    SendScrollMessage(g_mouse.ScrollMsg, part, 0);
    g_mouse.RepeatTimer = ::SetTimer(wnd, kScrollFirstRepeatTimer, kFirstRepeatInterval, nullptr);
}

void TSkScrollWnd::MouseMove(TMessage& m) {
    HWND wnd = WindowHandle();
    if (g_mouse.Window != wnd || g_mouse.PressedPart == spNone) {
        CallOldProc(m);
        return;
    }
    const TPoint screen = ClientToScreenPoint(wnd, m.LParam);
    if (!tracking_) {
        TrackPressed(screen);
        m.Result = 0;
        return;
    }
    TSkScrollBar& bar = Bar(g_mouse.TrackedBar);
    const bool vertical = bar.Vertical();
    const int arrow = Geometry(bar, g_mouse.DragBar).Arrow;
    const int length = vertical ? g_mouse.DragBar.Height() : g_mouse.DragBar.Width();
    const int track = length - 2 * arrow;
    const int free = std::max(0, track - g_mouse.DragThumb);
    const int start = std::clamp(AlongOf(screen, vertical) - StartOf(g_mouse.DragBar, vertical) - g_mouse.DragOffset,
                                 arrow, arrow + free);
    g_mouse.DragThumbStart = start;
    const SCROLLINFO& si = bar.ScrollInfo;
    const int offset = start - arrow;
    const int highest = std::max(0, si.nMax - si.nMin - std::max(int(si.nPage) - 1, 0));
    int pos;
    if (si.nMax - si.nMin < 1) pos = offset;
    else if (free == 0) pos = 0;  // nothing to drag along
    else pos = ::MulDiv(offset, si.nMax - si.nMin + 1 - int(si.nPage), free);
    pos = std::clamp(pos, 0, highest) + si.nMin;
    if (pos != g_mouse.LastPos) {
        bar.ScrollInfo.nTrackPos = pos;
        SendScrollMessage(g_mouse.ScrollMsg, SB_THUMBTRACK, pos);
        g_mouse.LastPos = pos;
    }
    PaintScrollBars(nullptr);
    m.Result = 0;
}

void TSkScrollWnd::TrackPressed(TPoint screen) {
    const int under = PartAt(Bar(g_mouse.TrackedBar), screen);
    const int hot = under == g_mouse.PressedPart ? under : spNone;
    if (hot != g_mouse.HotPart) {
        g_mouse.HotPart = hot;
        PaintScrollBars(nullptr);
    }
}

void TSkScrollWnd::EndPress(bool releaseCapture) {
    HWND wnd = WindowHandle();
    const int pressed = g_mouse.PressedPart;
    const UINT msg = g_mouse.ScrollMsg;
    const bool dragged = tracking_;
    const int last = g_mouse.LastPos;
    // Cleared first: the capture's release reports back here.
    if (g_mouse.RepeatTimer) {
        ::KillTimer(wnd, kScrollFirstRepeatTimer);
        ::KillTimer(wnd, kScrollRepeatTimer);
    }
    g_mouse.PressedPart = g_mouse.HotPart = spNone;
    g_mouse.RepeatTimer = 0;
    g_mouse.TrackedBar = -1;
    g_mouse.ScrollMsg = 0;
    tracking_ = false;
    if (releaseCapture && ::GetCapture() == wnd && !KeepsCaptureOnRelease()) ::ReleaseCapture();
    if (msg) {
        if (dragged) SendScrollMessage(msg, SB_THUMBPOSITION, last);
        if (pressed != spNone) SendScrollMessage(msg, SB_ENDSCROLL, pressed == spThumb ? last : 0);
    }
    PaintScrollBars(nullptr);
}

void TSkScrollWnd::ButtonUp(TMessage& m) {
    if (g_mouse.Window != WindowHandle() || g_mouse.PressedPart == spNone) {
        CallOldProc(m);
        return;
    }
    EndPress(true);
    if (!KeepsCaptureOnRelease()) CallOldProc(m);
}

bool TSkScrollWnd::EndBarPress() {
    if (g_mouse.Window != WindowHandle() || g_mouse.PressedPart == spNone) return false;
    EndPress(true);
    return true;
}

void TSkScrollWnd::Timer(TMessage& m) {
    HWND wnd = WindowHandle();
    const bool ours = g_mouse.Window == wnd && (g_mouse.HoverTimer || g_mouse.RepeatTimer);
    if (!ours) {
        CallOldProc(m);
        return;
    }
    POINT cursor{};
    ::GetCursorPos(&cursor);
    switch (m.WParam) {
        case kScrollHoverTimer: {
            if (tracking_) break;
            const TPoint p{cursor.x, cursor.y};
            if (Contains(g_mouse.HotRect, p)) {
                const int part = g_mouse.HotBar >= 0 ? PartAt(Bar(g_mouse.HotBar), p) : spNone;
                if (part != g_mouse.HotPart && g_mouse.PressedPart == spNone) {
                    g_mouse.HotPart = part;
                    PaintScrollBars(nullptr);
                }
            } else {
                ::KillTimer(wnd, kScrollHoverTimer);
                g_mouse.HoverTimer = 0;
                g_mouse.HotBar = -1;
                g_mouse.HotPart = spNone;
                PaintScrollBars(nullptr);
            }
            break;
        }
        case kScrollFirstRepeatTimer:
            ::KillTimer(wnd, kScrollFirstRepeatTimer);
            g_mouse.RepeatTimer = ::SetTimer(wnd, kScrollRepeatTimer, kRepeatInterval, nullptr);
            break;
        case kScrollRepeatTimer:
            if (g_mouse.PressedPart == spNone || g_mouse.TrackedBar < 0) {
                ::KillTimer(wnd, kScrollRepeatTimer);
                g_mouse.RepeatTimer = 0;
                break;
            }
            TrackPressed({cursor.x, cursor.y});
            if (g_mouse.HotPart != spNone) SendScrollMessage(g_mouse.ScrollMsg, g_mouse.HotPart, 0);
            break;
        default: CallOldProc(m); return;
    }
    if (!scrolling_ && !tracking_) RefreshScrollInfo(true);
}

void TSkScrollWnd::SkinCommand(TMessage& m) {
    const bool ownManager = reinterpret_cast<TSkinManager*>(m.LParam) == SkinData()->SkinManager();
    switch (SkinCommandOf(m.WParam)) {
        case SKC_SKINREMOVED:
            if (!ownManager) break;
            // From here on the window is left to itself: its frame is measured
            // again with the system's bars.
            SkinData()->SkinIndex = -1;
            RestoreWindow();
            CallOldProc(m);
            ::SetWindowPos(WindowHandle(), nullptr, 0, 0, 0, 0, kFrameChangeFlags);
            return;
        case SKC_SETUPDATING:
            SkinData()->Updating = SkinCommandArgument(m.WParam) == 1;
            break;
        case SKC_HASOWNBG: m.Result = 1; return;
        case SKC_GETSCALE: m.Result = SkinData()->ScalePercent; return;
        case SKC_MOUSEENTER:
        case SKC_MOUSELEAVE: {
            // The manager's hover tracking reaches the data as the class library's notice.
            TMessage notice{SkinCommandOf(m.WParam) == SKC_MOUSEENTER ? CM_MOUSEENTER : CM_MOUSELEAVE, 0, 0, 0};
            HandleCommonWindowMessage(notice, SkinData());
            break;
        }
        default: break;
    }
    TSkMainWnd::SkinnedWndProc(m);
}

bool TSkScrollWnd::WindowGoes(TMessage& m) {
    if (m.Msg != WM_NCDESTROY && m.Msg != WM_DESTROY) return false;
    ForgetMouse();  // the shared record keeps no window that goes
    tracking_ = false;
    TSkMainWnd::SkinnedWndProc(m);
    return true;
}

void TSkScrollWnd::UnskinnedWndProc(TMessage& m) {
    if (WindowGoes(m) || Destroyed()) return;
    // A form's window is its provider's beyond the bars.
    if (FormWindow()) {
        CallOldProc(m);
        return;
    }
    TSkMainWnd::UnskinnedWndProc(m);
    if (m.Msg == SKM_SKINCMD && SkinCommandOf(m.WParam) == SKC_SKINLOADED && SkinActive())
        ::SetWindowPos(WindowHandle(), nullptr, 0, 0, 0, 0, kFrameChangeFlags);
}

void TSkScrollWnd::ScrollWndProc(TMessage& m) {
    if (!SkinActive() || Destroyed()) TSkScrollWnd::UnskinnedWndProc(m);
    else TSkScrollWnd::SkinnedWndProc(m);
}

void TSkScrollWnd::SkinnedWndProc(TMessage& m) {
    if (WindowGoes(m)) return;
    HWND wnd = WindowHandle();
    // A form's provider answers the skin commands of its window, and may free
    // this adapter while it does: nothing of it is touched afterwards.
    if (m.Msg == SKM_SKINCMD && FormWindow()) {
        CallOldProc(m);
        return;
    }
    switch (m.Msg) {
        case WM_STYLECHANGED:
            if (styleChanging_) {
                m.Result = 0;
                return;
            }
            leftScrollBar_ = (::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) != 0;
            break;
        case WM_STYLECHANGING:
            if (styleChanging_) {
                m.Result = 0;
                return;
            }
            break;
        case WM_NCCALCSIZE: NcCalcSize(m); return;
        case WM_NCHITTEST: NcHitTest(m); return;
        case WM_NCPAINT: {
            if (!edgesKnown_ && !BarlessForm()) ::SetWindowPos(wnd, nullptr, 0, 0, 0, 0, kFrameChangeFlags);
            // The default painting draws the system's bars: the skinned ones go over them.
            CallOldProc(m);
            if (::IsWindowVisible(wnd) && !SkinData()->Updating && !scrolling_ && edgesKnown_) PaintScrollBars(nullptr);
            return;
        }
        case WM_NCMOUSEMOVE: NcMouseMove(m); return;
        case WM_NCMOUSELEAVE: CallOldProcWithoutSkinnedBars(m); return;
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK: NcButtonDown(m); return;
        case WM_NCRBUTTONDOWN:
        case WM_NCRBUTTONUP:
        case WM_NCMBUTTONDOWN:
        case WM_NCMBUTTONUP:
            if (SkinnedBarHit(m.WParam)) {
                m.Result = 0;
                return;
            }
            break;
        case WM_SYSCOMMAND:
            // The system's command for a press on its own bar runs that bar.
            if (LOWORD(m.WParam) == kBarClickCommand && vert_.Visible) {
                m.Result = 0;
                return;
            }
            break;
        case WM_MOUSEMOVE: MouseMove(m); return;
        case WM_LBUTTONUP: ButtonUp(m); return;
        case WM_CAPTURECHANGED:
        case WM_CANCELMODE:
            // A press that loses the capture ends as a release would.
            if (g_mouse.Window == wnd && g_mouse.PressedPart != spNone) EndPress(m.Msg == WM_CANCELMODE);
            break;
        case WM_TIMER: Timer(m); return;
        case SKM_SKINCMD: SkinCommand(m); return;
        default: break;
    }
    if (FormWindow()) CallOldProc(m);  // the provider paints, prints and tracks the form
    else TSkMainWnd::SkinnedWndProc(m);
    if ((m.Msg == WM_MOUSEWHEEL || m.Msg == CM_MOUSEWHEEL) && !scrolling_) RefreshScrollInfo(true);
    else if (m.Msg == CM_FOCUSCHANGED) RefreshScrollInfo(true);
}

TSkScrollBar* GetScrollBarObject(HWND wnd, int which) {
    auto* adapter = dynamic_cast<TSkScrollWnd*>(TSkMainWnd::GetAdapter(wnd));
    if (!adapter || (which != 0 && which != 1)) return nullptr;
    return which == 0 ? &adapter->HorzBar() : &adapter->VertBar();
}

bool SetMinThumbSize(HWND wnd, int which, int size) {
    auto* adapter = dynamic_cast<TSkScrollWnd*>(TSkMainWnd::GetAdapter(wnd));
    if (!adapter) return false;
    if (which == 0 || which == 3) adapter->HorzBar().MinThumbSize = size;
    if (which == 1 || which == 3) adapter->VertBar().MinThumbSize = size;
    return true;
}

}  // namespace ad::skin::adapters
