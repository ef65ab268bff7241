// TSkMDIParentPart: what a skinned MDI parent form keeps for its MDI support. It
// makes the support (TSkinMDIForm, SkinMDIForm.h) on first use and makes it
// again when the MDI client window was made anew, hands it the menu line's
// hit test (a maximised child's buttons) and the popup-menu notice of the
// Window menu, repaints the form when its children change, and keeps the MDI
// busy flag (while it is set, the form's window region is frozen and the
// skin's removal leaves it alone). The provider owns one.
#pragma once

#include <windows.h>

#include <memory>

#include "base/Geometry.h"
#include "framework/Controls.h"
#include "skin/forms/provider/SkProviderPart.h"

namespace ad {
class TForm;
}

namespace ad::skin::forms {

class TSkinProvider;
class TSkinMDIForm;

class TSkMDIParentPart : public TSkProviderPart {
public:
    explicit TSkMDIParentPart(TSkinProvider& owner);
    ~TSkMDIParentPart();

    // The MDI support of an MDI parent with a client window (made on first use), else null.
    TSkinMDIForm* Support();
    // The MDI support made so far (null: none; none is made here).
    TSkinMDIForm* Made() const { return support_.get(); }
    // The support goes (its adapter gives the MDI client its procedure back).
    void Release();
    // 101, 102 or 103 on a maximised child's button, else HTMENU (window-image point).
    int MenuLineHit(TPoint point);
    // WM_INITMENUPOPUP: true when the Window menu was filled here (not passed on).
    bool InitWindowMenu(TMessage& m);
    // WM_INITMENUPOPUP of a skinned form: the Window menu filled, else passed on.
    void WMInitMenuPopup(TMessage& m);
    // WM_COMMAND: the MDI support's commands (tile, cascade, a child's), else passed on.
    void WMCommand(TMessage& m);
    // The menu loop's start and end: the icons window shown and freed, the message passed on.
    void WMEnterMenuLoop(TMessage& m);
    void WMExitMenuLoop(TMessage& m);

    // WM_ENTERMENULOOP of a form whose active child is maximised: the busy
    // flag set and the "skMDIIcons" window shown over the child's buttons
    // (the menu loop would paint the system's buttons there).
    void ShowIcons();
    // WM_EXITMENULOOP: the busy flag cleared, the icons window gone.
    void FreeIcons();
    TForm* Icons() const { return icons_.get(); }
    // The right end of the menu line (the child's buttons, from the first
    // of them to the line's end), from the form's image into dc at (0, 0).
    void CopyButtonsArea(HDC dc);

    // The form's frame made again and shown with its client and children
    // (the children or their states changed): painting held while the
    // frame, its caption glows and its menu-line rows are forgotten, then the
    // client redrawn (at once with frameToo) and the frame invalidated; with
    // frameToo a border window is updated too. Without the skinned frame the
    // system's frame is redrawn.
    void RepaintMDIParent(bool frameToo);

    bool Busy() const { return busy_; }
    // The form's region is frozen while busy: the menu loop over a maximised
    // child keeps the shape the form has.
    void SetBusy(bool busy);

private:
    std::unique_ptr<TSkinMDIForm> support_;
    std::unique_ptr<TForm> icons_;
    bool busy_ = false;
};

}  // namespace ad::skin::forms
