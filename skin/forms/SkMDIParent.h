// TSkMDIParent: what a skinned MDI parent form keeps for its MDI support. It
// makes the support (TSkinMDIForm, SkinMDIForm.h) on first use and makes it
// again when the MDI client window was made anew, hands it the menu line's
// hit test (a maximised child's buttons) and the popup-menu notice of the
// Window menu, and keeps the MDI busy flag (while it is set, the skin's
// removal leaves the window region alone). The provider owns one.
#pragma once

#include <windows.h>

#include <memory>

#include "base/Geometry.h"
#include "framework/Controls.h"
#include "skin/forms/SkProviderPart.h"

namespace ad::skin::forms {

class TSkinProvider;
class TSkinMDIForm;

class TSkMDIParent : public TSkProviderPart {
public:
    explicit TSkMDIParent(TSkinProvider& owner);
    ~TSkMDIParent();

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

    bool Busy() const { return busy_; }
    void SetBusy(bool busy) { busy_ = busy; }

private:
    std::unique_ptr<TSkinMDIForm> support_;
    bool busy_ = false;
};

}  // namespace ad::skin::forms
