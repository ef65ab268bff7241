// TSkSBWnd: the scroll-bar control adapter. It takes the bar over entirely:
// it keeps the range, page, position and tracking position the bar is told
// (SBM_SETSCROLLINFO), paints arrows, page areas and thumb from the skin,
// and runs the mouse itself (no system tracking loop): a press on an arrow
// or a page area scrolls once and repeats while held, the thumb follows the
// mouse through the hit test, and the parent hears the scroll codes a
// system bar sends. The redraw lock a control sets is counted.
#pragma once

#include "skin/adapters/SkMainWnd.h"
#include "skin/controls/skScrollParts.h"

namespace ad::skin::adapters {

class TSkSBWnd : public TSkMainWnd {
public:
    bool Vertical() const;
    // Range and page as last set; the position shown (the tracking position
    // while the thumb is dragged).
    controls::TScrollRange Range() const;
    // Where the bar's parts lie now.
    controls::TScrollGeometry Geometry() const;
    // Renders the bar into the cache.
    void PrepareCache();
    // A part's state (controls::TScrollPart): 0 normal, 1 hot, 2 pressed.
    int PartState(int part) const { return states_[Slot(part)]; }
    // The scroll code of the press under way (SB_ENDSCROLL when none).
    int ScrollCode() const { return code_; }
    int TrackPosition() const { return trackPos_; }
    // WM_SETREDRAW FALSE not yet undone by TRUE.
    int RedrawLocks() const { return locks_; }
    // The timer that repeats a held arrow or page press.
    static constexpr UINT_PTR kRepeatTimer = 0x5B01;
    static constexpr UINT kFirstDelay = 500, kRepeatDelay = 50;

protected:
    using TSkMainWnd::TSkMainWnd;
    void InitAdapter() override;
    void SkinnedWndProc(TMessage& m) override;
    bool RendersWholeWindow() const override { return true; }
    void RenderWindowImage() override { PrepareCache(); }

private:
    static int Slot(int part) { return part == controls::spThumb ? 4 : part; }
    bool Dragging() const { return code_ == SB_THUMBTRACK; }
    int Highlight() const;
    void SetPartState(int part, int state);
    void TakeScrollInfo(const SCROLLINFO& info);
    void Press(TPoint p);
    void Move(TPoint p);
    void Release(TPoint p);
    // The control's OnMouseDown for a left press the adapter takes (the
    // control's handler would start the system bar's tracking), before the
    // press scrolls. Its OnMouseUp fires with the SB_ENDSCROLL of the
    // release: the order of the system's bar.
    void FireMouseDown(const TMessage& m);
    void RepeatTick();
    void MouseEnter();
    void MouseLeave();
    // The scroll message to the parent, as a system bar sends it.
    void Notify(int code, int position);
    void Repaint();

    int min_ = 0, max_ = 100, page_ = 0, pos_ = 0, trackPos_ = 0;
    int states_[5] = {};
    int pressed_ = controls::spNone;
    int code_ = SB_ENDSCROLL;
    int offset_ = 0;
    int locks_ = 0;
    bool repainting_ = false;
    bool releasing_ = false;
    bool repeating_ = false;
    bool mouseOver_ = false;
    TPoint last_{};
};

}  // namespace ad::skin::adapters
