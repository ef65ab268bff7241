// The scroll-bar control adapter: its own scroll bookkeeping, mouse and painting.
#include "skin/adapters/SkSBWnd.h"

#include <windowsx.h>

#include <algorithm>

#include "framework/Messages.h"
#include "framework/StdCtrls.h"
#include "skin/adapters/SkAdapterPaint.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/engine/win/skConst.h"

namespace ad::skin::adapters {

using namespace controls;

namespace {
TPoint ClientPointOf(HWND wnd, LPARAM screenPoint) {
    POINT p{GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)};
    ::ScreenToClient(wnd, &p);
    return {p.x, p.y};
}
TPoint PointOf(LPARAM l) { return {GET_X_LPARAM(l), GET_Y_LPARAM(l)}; }
}  // namespace

void TSkSBWnd::InitAdapter() {
    if (SkinData()->SkinSection().empty()) SkinData()->SetSkinSection("TRANSPARENT");
    if (auto* bar = dynamic_cast<TScrollBar*>(Control())) {
        bar->SetTabStop(false);
        min_ = bar->Min(), max_ = bar->Max(), page_ = bar->PageSize(), pos_ = bar->Position();
    } else {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_ALL;
        TMessage get{SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info), 0};
        CallOldProc(get);
        if (get.Result) min_ = info.nMin, max_ = info.nMax, page_ = int(info.nPage), pos_ = info.nPos;
    }
    trackPos_ = pos_;
    std::fill(std::begin(states_), std::end(states_), 0);
    pressed_ = spNone;
    code_ = SB_ENDSCROLL;
    offset_ = locks_ = 0;
    repainting_ = releasing_ = repeating_ = false;
    TSkMainWnd::InitAdapter();
}

bool TSkSBWnd::Vertical() const {
    if (auto* bar = dynamic_cast<TScrollBar*>(Control())) return bar->Kind == TScrollBarKind::sbVertical;
    return (::GetWindowLongPtrW(WindowHandle(), GWL_STYLE) & SBS_VERT) != 0;
}

TScrollRange TSkSBWnd::Range() const { return {min_, max_, page_, Dragging() ? trackPos_ : pos_}; }

TScrollGeometry TSkSBWnd::Geometry() const {
    const TRect client = ClientBounds(WindowHandle());
    const int arrow = SkinManager() ? SkinManager()->ScrollArrowLength() : SkinMetrics().ScrollArrowWidth;
    return ThumbGeometry(Vertical(), client.Right, client.Bottom, arrow, Range(),
                         ::IsWindowEnabled(WindowHandle()) != 0);
}

int TSkSBWnd::Highlight() const { return mouseOver_ || SkinData()->IsHighlighted() ? 1 : 0; }

// A part made hot or pressed takes the others along: an arrow or the thumb
// clears the other arrow and the thumb (or both arrows) and makes both page
// areas hot; a page area clears the arrows and the thumb and makes the other
// page area hot. That holds for a page area that was hot already (the mouse
// over the bar makes both hot): the arrow the mouse came from is cleared.
// A part made normal changes alone.
void TSkSBWnd::SetPartState(int part, int state) {
    if (part == spNone || (state == ssNormal && states_[Slot(part)] == 0)) return;
    states_[Slot(part)] = state;
    if (state == ssNormal) return;
    auto set = [&](int other, int value) { states_[Slot(other)] = value; };
    if (part == spTrackBefore || part == spTrackAfter) {
        set(spFirstArrow, 0), set(spSecondArrow, 0), set(spThumb, 0);
        set(part == spTrackBefore ? spTrackAfter : spTrackBefore, 1);
        return;
    }
    for (int other : {spFirstArrow, spSecondArrow, spThumb})
        if (other != part) set(other, 0);
    set(spTrackBefore, 1), set(spTrackAfter, 1);
}

void TSkSBWnd::TakeScrollInfo(const SCROLLINFO& info) {
    if (info.fMask & SIF_PAGE) page_ = int(info.nPage);
    if (info.fMask & SIF_POS) pos_ = info.nPos;
    if (info.fMask & SIF_RANGE) {
        const bool valid = info.nMax >= info.nMin;
        min_ = valid ? info.nMin : 0;
        max_ = valid ? info.nMax : 0;
    }
    page_ = std::clamp(page_, 0, max_ - min_ + 1);
    pos_ = std::clamp(pos_, min_, std::max(min_, max_ - std::max(page_ - 1, 0)));
    // A dragged thumb stays under the mouse whatever the owner sets meanwhile.
    if (!Dragging()) trackPos_ = pos_;
}

void TSkSBWnd::Notify(int code, int position) {
    HWND wnd = WindowHandle();
    HWND parent = ::GetParent(wnd);
    if (!parent) return;
    const WPARAM w = code == SB_THUMBTRACK || code == SB_THUMBPOSITION ? MAKEWPARAM(code, WORD(position)) : WPARAM(code);
    ::SendMessageW(parent, Vertical() ? WM_VSCROLL : WM_HSCROLL, w, reinterpret_cast<LPARAM>(wnd));
}

void TSkSBWnd::Press(TPoint p) {
    HWND wnd = WindowHandle();
    last_ = p;
    if (!::IsWindowEnabled(wnd)) return;
    if (locks_ > 0) {
        // The owner holds the bar's painting: a press shows it again.
        locks_ = 0;
        repainting_ = true;
        SetRedraw(true);
        repainting_ = false;
    }
    const TScrollGeometry g = Geometry();
    pressed_ = PartAtPoint(g, p);
    if (pressed_ == spNone) return;
    ::SetCapture(wnd);
    SetPartState(pressed_, 2);
    if (pressed_ == spThumb) {
        code_ = SB_THUMBTRACK;
        trackPos_ = pos_;
        offset_ = ValueAtPoint(g, Range(), p, true) - pos_;
        Repaint();
        return;
    }
    if (pressed_ == spTrackBefore || pressed_ == spTrackAfter)
        states_[Slot(pressed_ == spTrackBefore ? spTrackAfter : spTrackBefore)] = Highlight();
    // The parts are numbered as their scroll codes.
    code_ = pressed_;
    Repaint();
    Notify(code_, 0);
    repeating_ = true;
    ::SetTimer(wnd, kRepeatTimer, kFirstDelay, nullptr);
}

void TSkSBWnd::RepeatTick() {
    HWND wnd = WindowHandle();
    ::SetTimer(wnd, kRepeatTimer, kRepeatDelay, nullptr);
    if (pressed_ == spNone || pressed_ == spThumb) {
        ::KillTimer(wnd, kRepeatTimer);
        repeating_ = false;
        return;
    }
    // A page press repeats until the thumb reaches the mouse; an arrow while it is under the mouse.
    if (PartAtPoint(Geometry(), last_) != pressed_) return;
    Notify(code_, 0);
}

void TSkSBWnd::Move(TPoint p) {
    last_ = p;
    const TScrollGeometry g = Geometry();
    if (pressed_ == spThumb) {
        const TScrollRange range{min_, max_, page_, pos_};
        const int value = std::clamp(ValueAtPoint(g, range, p, ::IsWindowEnabled(WindowHandle()) != 0) - offset_,
                                     min_, std::max(min_, range.Highest()));
        if (value == trackPos_) return;
        trackPos_ = value;
        Repaint();
        Notify(SB_THUMBTRACK, trackPos_);
        return;
    }
    if (pressed_ != spNone) return;
    const int part = PartAtPoint(g, p);
    if (part == spNone) {
        for (int other : {spFirstArrow, spSecondArrow, spThumb}) states_[Slot(other)] = 0;
    } else {
        SetPartState(part, 1);
    }
    Repaint();
}

void TSkSBWnd::Release(TPoint p) {
    if (pressed_ == spNone || releasing_) return;
    HWND wnd = WindowHandle();
    releasing_ = true;
    ::KillTimer(wnd, kRepeatTimer);
    repeating_ = false;
    if (::GetCapture() == wnd) ::ReleaseCapture();
    // The part under the mouse where the bar shows its parts now (a dragged thumb under it).
    const int under = PartAtPoint(Geometry(), p);
    const int part = pressed_;
    pressed_ = spNone;
    if (part == spThumb) {
        code_ = SB_THUMBPOSITION;
        states_[Slot(spTrackBefore)] = states_[Slot(spTrackAfter)] = Highlight();
        Notify(SB_THUMBPOSITION, trackPos_);
        states_[Slot(spThumb)] = under == spThumb ? 1 : 0;
    } else if (part == spFirstArrow || part == spSecondArrow) {
        states_[Slot(part)] = under == part ? 1 : 0;
    } else {
        states_[Slot(part)] = Highlight();
    }
    code_ = SB_ENDSCROLL;
    trackPos_ = pos_;
    Repaint();
    Notify(SB_ENDSCROLL, 0);
    releasing_ = false;
}

void TSkSBWnd::FireMouseDown(const TMessage& m) {
    TWinControl* control = Control();
    if (!control || control->Destroying() || !control->OnMouseDown) return;
    TShiftState shift = MouseShiftState(m.WParam);
    if (m.Msg == WM_LBUTTONDBLCLK) shift = shift | ssDouble;
    control->OnMouseDown(control, TMouseButton::mbLeft, shift, GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam));
}

// The mouse over the bar: both page areas hot; gone: every part normal,
// unless one is held.
void TSkSBWnd::MouseEnter() {
    mouseOver_ = true;
    states_[Slot(spTrackBefore)] = states_[Slot(spTrackAfter)] = 1;
    Repaint();
}

void TSkSBWnd::MouseLeave() {
    mouseOver_ = false;
    if (pressed_ == spNone) std::fill(std::begin(states_), std::end(states_), 0);
    Repaint();
}

void TSkSBWnd::PrepareCache() {
    TSkinCommonData& data = *SkinData();
    const TSkinTables* skin = data.Skin();
    HWND wnd = WindowHandle();
    if (!skin || !PrepareCacheOverParent(data, wnd)) return;
    const TImageView32 view = data.CacheImage->View();
    const TSkBgCacheRef background = GetWindowParentBgRef(wnd);
    const TScrollGeometry g = Geometry();
    const bool enabled = ::IsWindowEnabled(wnd) != 0;
    auto stateOf = [&](int part) { return enabled ? states_[Slot(part)] : 0; };
    PaintTrack(view, g.TrackBefore, {g.TrackBefore.Left, g.TrackBefore.Top}, background, g.Vertical, true,
               stateOf(spTrackBefore), *skin);
    PaintTrack(view, g.TrackAfter, {g.TrackAfter.Left, g.TrackAfter.Top}, background, g.Vertical, false,
               stateOf(spTrackAfter), *skin);
    if (g.Arrow > 0) {
        PaintArrowButton(view, g.FirstArrow, {g.FirstArrow.Left, g.FirstArrow.Top}, background, g.Vertical ? 1 : 0,
                         stateOf(spFirstArrow), *skin);
        PaintArrowButton(view, g.SecondArrow, {g.SecondArrow.Left, g.SecondArrow.Top}, background,
                         g.Vertical ? 3 : 2, stateOf(spSecondArrow), *skin);
    }
    if (enabled && g.ThumbSize <= g.Length - 2 * g.Arrow)
        PaintThumb(view, g.Thumb, {g.Thumb.Left, g.Thumb.Top}, background, g.Vertical, stateOf(spThumb), *skin);
    if (!enabled) BlendDisabledImage(view);
    data.BgChanged = false;
}

void TSkSBWnd::Repaint() {
    HWND wnd = WindowHandle();
    if (!::IsWindowVisible(wnd) || locks_ > 0 || SkinData()->QueryUpdating()) return;
    PrepareCache();
    CopyCache(*SkinData(), wnd, nullptr);
}

void TSkSBWnd::SkinnedWndProc(TMessage& m) {
    HWND wnd = WindowHandle();
    switch (m.Msg) {
        case WM_NCHITTEST:
            // The move message: the dragged thumb follows it, else the part under it turns hot.
            TSkMainWnd::SkinnedWndProc(m);
            Move(ClientPointOf(wnd, m.LParam));
            return;
        case WM_MOUSEMOVE:
            // Passed on: the manager's hover and the control's mouse tracking
            // (enter, leave, OnMouseMove) hear it.
            if (::GetCapture() == wnd) Move(PointOf(m.LParam));
            break;
        // The system bar's own tracking loop never runs: the adapter scrolls.
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            m.Result = 0;
            // The control hears of the press before it scrolls, as with the system's bar.
            const TSkMainWnd* const self = this;
            FireMouseDown(m);
            // The handler may have freed the control, and this adapter with its window, or let the bar go.
            if (!::IsWindow(wnd) || GetAdapter(wnd) != self || Destroyed()) return;
            Press(PointOf(m.LParam));
            if (m.Msg == WM_LBUTTONDBLCLK && ::GetCapture() != wnd) Release(PointOf(m.LParam));
            return;
        }
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
            Press(ClientPointOf(wnd, m.LParam));
            m.Result = 0;
            return;
        case WM_LBUTTONUP:
            // The control's OnMouseUp fires with the release's SB_ENDSCROLL.
            Release(PointOf(m.LParam));
            m.Result = 0;
            return;
        case WM_NCLBUTTONUP:
            Release(ClientPointOf(wnd, m.LParam));
            m.Result = 0;
            return;
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(m.LParam) != wnd) Release(last_);
            break;
        case WM_TIMER:
            if (m.WParam == kRepeatTimer) {
                RepeatTick();
                m.Result = 0;
                return;
            }
            break;
        case WM_SETREDRAW:
            if (!repainting_) locks_ = std::max(0, locks_ + (m.WParam ? -1 : 1));
            break;
        case SBM_SETSCROLLINFO: {
            if (auto* info = reinterpret_cast<SCROLLINFO*>(m.LParam)) TakeScrollInfo(*info);
            // The system bar keeps the same values but paints nothing; the lock the owner holds stays.
            const int locks = locks_;
            CallOldProcSilently(m);
            locks_ = locks;
            Repaint();
            return;
        }
        case SBM_SETPOS:
        case SBM_SETRANGE:
        case SBM_SETRANGEREDRAW: {
            SCROLLINFO info{};
            info.cbSize = sizeof(info);
            if (m.Msg == SBM_SETPOS) {
                info.fMask = SIF_POS;
                info.nPos = int(m.WParam);
            } else {
                info.fMask = SIF_RANGE;
                info.nMin = int(m.WParam);
                info.nMax = int(m.LParam);
            }
            const int before = pos_;
            TakeScrollInfo(info);
            const int locks = locks_;
            CallOldProcSilently(m);
            locks_ = locks;
            if (m.Msg == SBM_SETPOS) m.Result = before;
            Repaint();
            return;
        }
        case SBM_GETSCROLLINFO: {
            auto* info = reinterpret_cast<SCROLLINFO*>(m.LParam);
            if (!info) break;
            if (info->fMask & SIF_RANGE) info->nMin = min_, info->nMax = max_;
            if (info->fMask & SIF_PAGE) info->nPage = UINT(page_);
            if (info->fMask & SIF_POS) info->nPos = pos_;
            if ((info->fMask & SIF_TRACKPOS) && info->cbSize >= sizeof(SCROLLINFO)) info->nTrackPos = trackPos_;
            m.Result = 1;
            return;
        }
        case SBM_GETPOS: m.Result = pos_; return;
        case SBM_GETRANGE:
            if (m.WParam) *reinterpret_cast<INT*>(m.WParam) = min_;
            if (m.LParam) *reinterpret_cast<INT*>(m.LParam) = max_;
            m.Result = 0;
            return;
        case WM_ENABLE:
            CallOldProcSilently(m);
            Repaint();
            return;
        case CM_MOUSEENTER: MouseEnter(); break;
        case CM_MOUSELEAVE: MouseLeave(); break;
        case SKM_SKINCMD:
            switch (SkinCommandOf(m.WParam)) {
                case SKC_MOUSEENTER: MouseEnter(); break;
                case SKC_MOUSELEAVE: MouseLeave(); break;
                case SKC_REPAINT:
                    Repaint();
                    m.Result = 0;
                    return;
                default: break;
            }
            break;
        default: break;
    }
    TSkMainWnd::SkinnedWndProc(m);
}

}  // namespace ad::skin::adapters
