// TSkinScrollBar: window kind, painting, mouse and timers.
#include "skin/controls/SkinControlPaint.h"
#include "skin/controls/skScrollBar.h"

#include <algorithm>

#include "framework/Forms.h"
#include "framework/Handles.h"
#include "skin/engine/paint/SkinMaskPaint.h"
#include "skin/engine/win/SkinDataMessages.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/engine/win/SkinUtilsWin.h"
#include "skin/engine/win/skConst.h"

namespace ad::skin::controls {

namespace {
// Both timers are set on the bar's own window; WM_TIMER tells them apart by WParam.
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT_PTR kDragTimer = 2;
// While the thumb is held, the drag timer polls every 50 ms. Arrows and tracks repeat first after
// 500 ms, then every 50 ms.
constexpr int kDragDelay = 50;
constexpr int kFirstDelay = 500, kRepeatDelay = 50;
// Posted to itself: the window is made again in its new kind outside any of its handlers.
constexpr UINT kRecreateMessage = WM_APP + 0x2F1;
}  // namespace

TSkinScrollBar::TSkinScrollBar(TComponent* AOwner) : TScrollBar(AOwner) {
    SkinData.ControlKind = ckSkinScrollBar;
    SkinData.FinishLoading(false);
}

void TSkinScrollBar::SetDisabledKind(uint8_t value) {
    if (value == disabledKind_) return;
    disabledKind_ = value;
    SkinData.InvalidateOwner(false);
}

// Forwards a scroll code to the bound control as WM_VSCROLL or WM_HSCROLL, matching the bar's
// kind, with the bar's window in lParam. Thumb codes carry the position in the high word, cut to
// 16 bits. Nothing is sent unless both windows exist.
void TSkinScrollBar::TellBound(int code) {
    TWinControl* bound = bound_.Get();
    if (!bound || !bound->HandleAllocated() || !HandleAllocated()) return;
    const UINT message = Kind == TScrollBarKind::sbVertical ? WM_VSCROLL : WM_HSCROLL;
    const WPARAM w = code == SB_THUMBPOSITION || code == SB_THUMBTRACK ? MAKEWPARAM(code, WORD(Position()))
                                                                       : WPARAM(code);
    ::SendMessageW(bound->Handle(), message, w, reinterpret_cast<LPARAM>(handle_));
}

void TSkinScrollBar::CreateParams(TCreateParams& p) {
    TScrollBar::CreateParams(p);
    // Remembered for the window's life: it decides whether messages take the skinned path or go to
    // the stock bar.
    skinnedWindow_ = SkinLoaded();
    if (!skinnedWindow_) return;
    // A plain window of its own class: the class library keeps one base procedure per class name.
    p.WinClassName += L".Skinned";
    // With the base class cleared, no system scroll bar class lies underneath, and the orientation
    // styles are dropped with it.
    p.BaseClassName.clear();
    p.Style &= ~DWORD(SBS_VERT | SBS_HORZ);
    p.ClassStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
}

// A skin counts as loaded only with a manager that is active and holds one.
bool TSkinScrollBar::SkinLoaded() const {
    const TSkinManager* manager = SkinData.SkinManager();
    return manager && manager->Active() && manager->Skin();
}

TScrollGeometry TSkinScrollBar::Geometry() {
    const TSkinManager* manager = SkinData.SkinManager();
    const bool vertical = Kind == TScrollBarKind::sbVertical;
    // Uses the skin's arrow length when there is a manager, else the system metric.
    const int arrow = manager ? manager->ScrollArrowLength() : SkinMetrics().ScrollArrowWidth;
    return ThumbGeometry(vertical, Width(), Height(), arrow, Range(), Enabled());
}

// Paints into the cache over the parent's background, then copies the cache to dc. Tracks go
// first, then arrows, then the thumb on top; disabled effects cover the whole image last.
void TSkinScrollBar::PaintBar(HDC dc) {
    const TSkinTables* skin = SkinData.Skin();
    if (!skin) return;
    SkinData.PrepareCacheImage();
    const TImageView32 view = SkinData.CacheImage->View();
    if (view.Empty()) return;
    const TSkBgCacheRef bg = SkinData.GetParentBgRef();
    const TScrollGeometry g = Geometry();
    const bool vertical = g.Vertical;
    // The tracks are hot while the mouse is over the bar; the arrows and the
    // thumb only while it is over them. The focus a press gives the bar
    // lights nothing, so nothing stays hot once the mouse has gone after a drag.
    auto stateOf = [&](int part) {
        if (!Enabled()) return 0;
        // A disabled bar paints every part in state 0, and pressed outranks hot.
        if (part == pressed_) return 2;
        const bool track = part == spTrackBefore || part == spTrackAfter;
        return part == hot_ || (track && mouseOver_) ? 1 : 0;
    };
    PaintTrack(view, g.TrackBefore, {0, 0}, bg, vertical, true, stateOf(spTrackBefore), *skin);
    PaintTrack(view, g.TrackAfter, {0, 0}, bg, vertical, false, stateOf(spTrackAfter), *skin);
    if (g.Arrow > 0) {
        PaintArrowButton(view, g.FirstArrow, {0, 0}, bg, vertical ? 1 : 0, stateOf(spFirstArrow), *skin);
        PaintArrowButton(view, g.SecondArrow, {0, 0}, bg, vertical ? 3 : 2, stateOf(spSecondArrow), *skin);
    }
    // The thumb is drawn only when the bar is enabled and the thumb fits between the arrows.
    // Example: length 100 with 17-pixel arrows leaves 66, so a thumb up to 66 long is drawn.
    if (Enabled() && g.ThumbSize <= g.Length - 2 * g.Arrow) PaintThumb(view, g.Thumb, {0, 0}, bg, vertical,
                                                                        stateOf(spThumb), *skin);
    if (!Enabled()) ApplyDisabledEffects(view, DisabledEffectsOf(disabledKind_), {0, 0}, bg, Color());
    SkinData.CacheImage->Draw(dc, 0, 0, {0, 0, Width(), Height()});
    SkinData.BgChanged = false;
}

// Clamps to Min..Highest, with the top never below Min. Example: Min 0, Highest 90, value 120
// gives 90. The bar is repainted even when the position stays.
void TSkinScrollBar::ScrollTo(int value) {
    const TScrollRange r = Range();
    value = std::clamp(value, r.Min, std::max(r.Min, r.Highest()));
    if (value != Position()) SetPosition(value);
    SkinData.InvalidateOwner(false);
}

// Moves first, then tells the bound control which kind of step was taken, by the pressed part;
// with nothing pressed, nothing is sent.
void TSkinScrollBar::StepBy(int delta) {
    ScrollTo(Position() + delta);
    switch (pressed_) {
        case spFirstArrow: TellBound(SB_LINEUP); break;
        case spSecondArrow: TellBound(SB_LINEDOWN); break;
        case spTrackBefore: TellBound(SB_PAGEUP); break;
        case spTrackAfter: TellBound(SB_PAGEDOWN); break;
        default: break;
    }
}

void TSkinScrollBar::DragTick() {
    // The thumb follows the pointer while the bar holds the mouse and the pointer stays over it.
    if (pressed_ != spThumb || ::GetCapture() != handle_ || !SkinData.MouseAbove || !IsControlPaintable(this)) return;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::ScreenToClient(handle_, &cursor);
    // Subtracting the offset taken at the press keeps the grabbed point under the pointer, so the
    // thumb does not jump.
    const int value = ValueAtPoint(Geometry(), Range(), {int(cursor.x), int(cursor.y)}, Enabled()) - dragOffset_;
    if (value == Position()) return;
    ScrollTo(value);
    TellBound(SB_THUMBTRACK);
}

// Starts at the first delay; RepeatTick switches to the fast interval on its first tick.
void TSkinScrollBar::StartRepeat() {
    repeatInterval_ = kFirstDelay;
    ::SetTimer(handle_, kRepeatTimer, UINT(repeatInterval_), nullptr);
}

// Arrows step by one on each tick. Tracks page toward the last pointer point only while the value
// under it is still beyond the position. Example: position 30, page 20, pointer at value 50 after
// the thumb: one tick reaches 50, and the next stops the timer.
void TSkinScrollBar::RepeatTick() {
    const TScrollGeometry g = Geometry();
    const int page = std::max(PageSize(), 1);
    const int under = ValueAtPoint(g, Range(), lastPoint_, Enabled());
    bool more = true;
    switch (pressed_) {
        case spFirstArrow: StepBy(-1); break;
        case spSecondArrow: StepBy(1); break;
        case spTrackBefore:
            if (under < Position()) StepBy(-page);
            else more = false;
            break;
        case spTrackAfter:
            if (under > Position()) StepBy(page);
            else more = false;
            break;
        default: more = false; break;
    }
    if (!more) {
        ::KillTimer(handle_, kRepeatTimer);
        repeatInterval_ = 0;
    } else if (repeatInterval_ != kRepeatDelay) {
        repeatInterval_ = kRepeatDelay;
        ::SetTimer(handle_, kRepeatTimer, UINT(repeatInterval_), nullptr);
    }
}

// Hints are switched off during the press and restored in EndPress. Capture keeps moves and the
// release coming when the pointer leaves the bar. Arrows and tracks step at once; the thumb only
// records its offset.
void TSkinScrollBar::Press(TPoint p) {
    if (!Enabled()) return;
    if (Application) {
        savedShowHint_ = Application->ShowHint;
        Application->ShowHint = false;
    }
    lastPoint_ = p;
    if (CanFocus()) SetFocus();
    ::SetCapture(handle_);
    const TScrollGeometry g = Geometry();
    pressed_ = PartAtPoint(g, p);
    switch (pressed_) {
        case spFirstArrow: StepBy(-1); StartRepeat(); break;
        case spSecondArrow: StepBy(1); StartRepeat(); break;
        case spThumb:
            // Example: a press at value 42 on a thumb at position 40 gives 2; later pointer values
            // minus 2 keep the thumb where it was grabbed.
            dragOffset_ = ValueAtPoint(g, Range(), p, true) - Position();
            // Records whether the timer really started, so EndPress kills only a timer that
            // exists.
            dragTimer_ = ::SetTimer(handle_, kDragTimer, kDragDelay, nullptr) != 0;
            break;
        case spTrackBefore: StepBy(-std::max(PageSize(), 1)); StartRepeat(); break;
        case spTrackAfter: StepBy(std::max(PageSize(), 1)); StartRepeat(); break;
        default: break;
    }
    SkinData.InvalidateOwner(false);
}

// pressed_ is cleared before ReleaseCapture, so the WM_CAPTURECHANGED that follows finds nothing
// pressed and returns at once.
void TSkinScrollBar::EndPress(TPoint p) {
    if (pressed_ == spNone) return;
    const bool thumb = pressed_ == spThumb;
    pressed_ = spNone;
    ::KillTimer(handle_, kRepeatTimer);
    repeatInterval_ = 0;
    if (dragTimer_) ::KillTimer(handle_, kDragTimer);
    dragTimer_ = false;
    // A thumb release reports its final position before SB_ENDSCROLL.
    if (thumb) TellBound(SB_THUMBPOSITION);
    TellBound(SB_ENDSCROLL);
    if (::GetCapture() == handle_) ::ReleaseCapture();
    // A drag may end away from the bar, after the leave it held the tracks through.
    POINT cursor{};
    if (::GetCursorPos(&cursor) && ::WindowFromPoint(cursor) != handle_) {
        mouseOver_ = false;
        hot_ = spNone;
    }
    // The hint setting is restored and OnMouseUp runs only after the press state is cleared.
    if (Application) Application->ShowHint = savedShowHint_;
    SkinData.InvalidateOwner(false);
    if (OnMouseUp) OnMouseUp(this, TMouseButton::mbLeft, KeyboardShiftState(), p.X, p.Y);
}

// The window's kind is chosen from the skin's state when it is made, so a
// re-creation always ends in the kind wanted: nothing can repeat, and every
// skin change is followed, however many there are.
void TSkinScrollBar::RecreateIfNeeded() {
    // Returns when the window already matches the skin state, or while destroying. The position is
    // read before RecreateWnd and set again after, so it survives the new window.
    if (skinnedWindow_ == SkinLoaded() || Destroying()) return;
    const int position = Position();
    RecreateWnd();
    SetPosition(position);
}

void TSkinScrollBar::WndProc(TMessage& m) {
    // Checked before anything else, so a window of either kind can re-create itself.
    if (m.Msg == kRecreateMessage) {
        RecreateIfNeeded();
        return;
    }
    if (m.Msg == SKM_SKINCMD && !Destroying()) {
        switch (SkinCommandOf(m.WParam)) {
            case SKC_ISSKINNED: m.Result = 1; return;
            case SKC_GETSKININDEX:
                // Its own parts paint from the scroll sections; as a whole it lets its parent show.
                if (const TSkinManager* manager = SkinData.SkinManager(); manager && manager->Skin())
                    m.Result = manager->Skin()->CommonIndexes[csTransparent] + 1;
                return;
            case SKC_SKINLOADED:
            case SKC_SKINREMOVED:
            case SKC_SKINREFRESH:
                // The common handler updates the skin data at once; only the re-creation waits for
                // the posted message.
                HandleCommonWindowMessage(m, &SkinData);
                // Never inside the window's own handlers: the change is carried out later.
                if (HandleAllocated()) ::PostMessageW(handle_, kRecreateMessage, 0, 0);
                return;
            default: break;
        }
    }
    // A bound bar's scroll messages come back through the control it scrolls: they are its own echo.
    if ((m.Msg == CN_HSCROLL || m.Msg == CN_VSCROLL) && bound_.Get()) {
        m.Result = 0;
        return;
    }
    // A plain window, or a bar with no window yet, gets the stock scroll bar.
    if (!skinnedWindow_ || !HandleAllocated()) {
        TScrollBar::WndProc(m);
        return;
    }
    // Signed 16-bit coordinates, so a point left of or above the client area gives negative values
    // while the mouse is captured.
    const TPoint point{int(short(LOWORD(m.LParam))), int(short(HIWORD(m.LParam)))};
    switch (m.Msg) {
        case WM_PAINT: PaintOnMessage(m, handle_, [this](HDC dc) { PaintBar(dc); }); return;
        case WM_PRINTCLIENT:
        // Prints into the DC given in WParam.
        case WM_PRINT: PaintBar(reinterpret_cast<HDC>(m.WParam)); m.Result = 0; return;
        // Erasing is skipped: PaintBar covers the whole client area from its cache.
        case WM_ERASEBKGND: m.Result = 1; return;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            Press(point);
            m.Result = 0;
            return;
        case WM_MOUSEMOVE:
            lastPoint_ = point;
            // While the thumb is held, it follows every move and notifies only on a real change.
            // With nothing pressed, the hot part is tracked and the bar repaints only when it
            // changes. While an arrow or track is pressed, moves only update lastPoint_.
            if (pressed_ == spThumb) {
                const int before = Position();
                ScrollTo(ValueAtPoint(Geometry(), Range(), point, Enabled()) - dragOffset_);
                if (Position() != before) TellBound(SB_THUMBTRACK);
            } else if (pressed_ == spNone) {
                const int part = PartAtPoint(Geometry(), point);
                if (part != hot_) {
                    hot_ = part;
                    SkinData.InvalidateOwner(false);
                }
            }
            break;
        case WM_LBUTTONUP:
            EndPress(point);
            m.Result = 0;
            return;
        case WM_CANCELMODE:
        case WM_CAPTURECHANGED:
            // Another window took the mouse mid-press: the press ends as a release would.
            if (m.Msg == WM_CAPTURECHANGED && reinterpret_cast<HWND>(m.LParam) == handle_) break;
            EndPress(lastPoint_);
            break;
        case WM_TIMER:
            if (m.WParam == kRepeatTimer) {
                RepeatTick();
                return;
            }
            if (m.WParam == kDragTimer) {
                DragTick();
                return;
            }
            break;
        case CM_MOUSEENTER:
            mouseOver_ = true;
            SkinData.InvalidateOwner(false);
            break;
        case CM_MOUSELEAVE:
            // A held thumb keeps the tracks lit until it is let go.
            if (pressed_ != spThumb) mouseOver_ = false;
            hot_ = spNone;
            SkinData.InvalidateOwner(false);
            break;
        case SBM_SETSCROLLINFO: {
            auto* si = reinterpret_cast<SCROLLINFO*>(m.LParam);
            if (si) {
                // The control holds the values; the window only shows them.
                if (si->fMask & SIF_RANGE) {
                    // An inverted range, with max below min, is stored as 0..0; min and max are
                    // set only when they change.
                    const bool valid = si->nMax >= si->nMin;
                    if (Min() != (valid ? si->nMin : 0) || Max() != (valid ? si->nMax : 0)) {
                        SetMin(valid ? si->nMin : 0);
                        SetMax(valid ? si->nMax : 0);
                    }
                }
                if ((si->fMask & SIF_PAGE) && PageSize() != int(si->nPage)) SetPageSize(int(si->nPage));
                // A position sent while the thumb is held is ignored, so the thumb stays under the
                // pointer.
                if ((si->fMask & SIF_POS) && si->nPos != Position() && pressed_ != spThumb) SetPosition(si->nPos);
                // WParam is the redraw flag.
                if (m.WParam) SkinData.InvalidateOwner(false);
            }
            m.Result = Position();
            return;
        }
        // What GetScrollPos and GetScrollRange ask a bar's window.
        case SBM_GETPOS: m.Result = Position(); return;
        case SBM_GETRANGE:
            // Each out pointer is filled only when given.
            if (m.WParam) *reinterpret_cast<INT*>(m.WParam) = Min();
            if (m.LParam) *reinterpret_cast<INT*>(m.LParam) = Max();
            m.Result = 0;
            return;
        case SBM_GETSCROLLINFO: {
            auto* si = reinterpret_cast<SCROLLINFO*>(m.LParam);
            if (si) {
                if (si->fMask & SIF_RANGE) si->nMin = Min(), si->nMax = Max();
                if (si->fMask & SIF_PAGE) si->nPage = UINT(PageSize());
                if (si->fMask & SIF_POS) si->nPos = Position();
                // nTrackPos is written only when cbSize covers it. It equals the position, because
                // a drag moves the position live.
                if ((si->fMask & SIF_TRACKPOS) && si->cbSize >= sizeof(SCROLLINFO)) si->nTrackPos = Position();
            }
            m.Result = 1;
            return;
        }
        // The stock handling runs first, then the bar repaints in its new enabled state.
        case CM_ENABLEDCHANGED:
            TScrollBar::WndProc(m);
            SkinData.InvalidateOwner(false);
            return;
        default: break;
    }
    // Whatever the common skin handler leaves goes to the stock scroll bar.
    if (HandleCommonWindowMessage(m, &SkinData)) return;
    TScrollBar::WndProc(m);
}

}  // namespace ad::skin::controls
