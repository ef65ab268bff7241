// TSkMovesPart: a skinned form moved and sized its own ways. Outline moving
// and sizing (ResizeMode rmBorder): an inverted rectangle on the desktop,
// one at a time in the process, shows where the form goes until the release
// (or Enter) puts it there; Esc takes it away. The blended move: the form fades while its caption drags it
// and is itself again where it was dropped. And the place a border
// double-click stretched the form from, given back by the next one or a
// drag. The provider owns one.
#pragma once

#include <memory>

#include "base/Geometry.h"
#include "framework/Controls.h"
#include "skin/forms/SkBorderOwner.h"
#include "skin/forms/provider/SkHeldCaptionDrag.h"
#include "skin/forms/provider/SkProviderPart.h"

namespace ad::skin::forms {

class TSkinProvider;
class TSkGlowForm;

class TSkMovesPart : public TSkProviderPart {
public:
    explicit TSkMovesPart(TSkinProvider& owner);
    ~TSkMovesPart();

    // ---- The blended move ----
    // The caption was pressed; the form fades while it is dragged (the drag
    // through the system's move loop when runLoop is set,
    // TSkBorderForm::MoveLoopSeam in tests) and is itself again where it was
    // dropped.
    void BeginMove();
    void StartBlendOnMoving(bool runLoop);
    void EndBlendOnMoving(std::unique_ptr<TSkGlowForm> snapshot);
    // A press on the caption starts a blended move now.
    bool BlendOnMovingWanted();

    // ---- Moving or sizing by outline (ignored under desktop composition) ----
    // A press with hit code 2 (move) or 10..17 (size) begins it, mouse moves
    // draw it, the release puts the form there. Code 0 sizes with the edges
    // the first mouse move heads for (the system's size command).
    bool BeginOutlineSizing(TPoint screenPoint, int code);
    void DrawOutline(TPoint screenPoint);
    void EndOutlineSizing(TPoint screenPoint, bool cancelled = false);
    bool OutlineSizingActive() const;
    // The outline as it stands (screen coordinates).
    TRect OutlineRect() const;
    // A mouse move or release while the outline runs draws it or puts the
    // form there (Result 0); false when no outline runs.
    bool OutlineMouseMove(const TMessage& m);
    bool OutlineButtonUp(TMessage& m);
    // A press or a release of another button while the outline runs or a
    // caption press is held stays here; otherwise it is passed on.
    void WMMouseButton(TMessage& m);
    // A key while the outline runs: Esc ends it leaving the form where it
    // is, Enter puts the form where the outline shows, an arrow moves the
    // cursor and the outline 8 pixels; any other key is ignored.
    void OutlineKey(WORD key);
    // The capture taken away (Escape, another window): the outline goes,
    // nothing moves; the message is passed on.
    void WMCaptureChanged(TMessage& m);

    // ---- A caption drag held back from the window manager ----
    // Where Wine hands the form's window to a window manager a caption press
    // is held until the pointer moves with the button down, and the drag
    // runs here (TSkHeldCaptionDrag); with fade-while-moving on, the form
    // fades while it runs.
    bool CaptionDragHeldBack() const;
    void HoldCaptionDrag(TPoint screenPoint);
    // A mouse move or release while a caption press is held (Result 0);
    // false when none is.
    bool HeldCaptionMouseMove(const TMessage& m);
    bool HeldCaptionButtonUp(TMessage& m);
    // The outline runs or a caption press is held: the mouse is this part's,
    // and no other button's press or release, nor a context menu, reaches
    // the form.
    bool HoldsMouse() const { return OutlineSizingActive() || captionDrag_.Held(); }
    // The form's window is about to be made anew, or the skin leaves the
    // form: a running outline goes and a held caption press ends where it
    // is. Neither would end them later: the outline's keyboard hook would
    // keep every key of the thread, and a held press would take the next
    // left-button move for its drag.
    void CancelMoves();
    // ---- Stretched by a border double-click ----
    // Set by a border double-click, given back by the next one or a drag.
    TSkStretchSaved& SavedStretch() { return savedStretch_; }

private:
    TSkStretchSaved savedStretch_;
    TSkHeldCaptionDrag captionDrag_;
    bool heldBlend_ = false;  // the held drag fades the form
};

}  // namespace ad::skin::forms
