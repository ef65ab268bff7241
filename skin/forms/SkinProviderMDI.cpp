// The provider's side of an MDI parent: its MDI support made on demand, the
// menu line's hit test handed to it (the buttons of a maximised child, hit
// codes 101 to 103) and the popup-menu notice, which lists the children in
// the Window menu. The system menu's size command stays greyed
// while skinned popups are on: the skinned frame sizes the form itself.
#include <algorithm>

#include "skin/engine/paint/SkinMaskPaint.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/forms/SkinFormMetrics.h"
#include "skin/forms/SkinMDIForm.h"
#include "skin/forms/SkinProvider.h"

namespace ad::skin::forms {

TSkinMDIForm* TSkinProvider::MDISupport() {
    if (!IsMDIForm() || !form_->HandleAllocated()) return nullptr;
    if (mdiForm_ && mdiForm_->ClientHandle() && mdiForm_->Adapter() &&
        mdiForm_->Adapter()->Handle() != mdiForm_->ClientHandle())
        mdiForm_.reset();  // the client window was made again
    if (!mdiForm_) {
        auto support = std::make_unique<TSkinMDIForm>(this);
        if (!support->ClientHandle()) return nullptr;
        mdiForm_ = std::move(support);
    }
    mdiForm_->Start();
    return mdiForm_.get();
}

int TSkinProvider::MenuLineHit(TPoint point) {
    if (!form_ || !form_->Menu()) return HTMENU;
    TSkinMDIForm* support = MDISupport();
    return support ? support->MenuLineHit(point) : HTMENU;
}

bool TSkinProvider::InitWindowMenu(TMessage& m) {
    TSkinManager* manager = Manager();
    if (!manager || !manager->SkinnedPopups()) return false;
    HMENU popup = reinterpret_cast<HMENU>(m.WParam);
    if (HIWORD(m.LParam)) {
        // The system menu: the skinned frame does the sizing.
        ::EnableMenuItem(popup, SC_SIZE, MF_BYCOMMAND | MF_GRAYED);
        return false;
    }
    TSkinMDIForm* support = MDISupport();
    if (!support || !support->InitWindowMenu(popup)) return false;
    m.Result = 0;
    return true;
}

}  // namespace ad::skin::forms
