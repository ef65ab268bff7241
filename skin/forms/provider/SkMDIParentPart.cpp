// The provider's side of an MDI parent: its MDI support made on demand, the
// menu line's hit test handed to it (the buttons of a maximised child, hit
// codes 101 to 103) and the popup-menu notice, which lists the children in
// the Window menu. The system menu's size command stays greyed
// while skinned popups are on: the skinned frame sizes the form itself.
#include "skin/forms/provider/SkMDIParentPart.h"

#include <algorithm>

#include "framework/Forms.h"
#include "skin/engine/paint/SkinMaskPaint.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/SkinFormMetrics.h"
#include "skin/forms/SkinMDIForm.h"
#include "skin/forms/provider/SkinProvider.h"

namespace ad::skin::forms {

TSkMDIParentPart::TSkMDIParentPart(TSkinProvider& owner) : TSkProviderPart(owner) {}

TSkMDIParentPart::~TSkMDIParentPart() = default;

namespace {

// The right end of the menu line's last row in the form's image, where a
// maximised child's buttons lie: from the first of them to the row's end,
// as wide and high as the skin's buttons make it, and at least as high as
// the menu line.
TRect ButtonsAreaInImage(TSkinProvider& owner, TSkinMDIForm& support) {
    support.LayoutButtons();
    const TRect row = owner.Metrics().LastMenuRowInImage();
    const TRect& first = owner.Captions().Element(ceMdiMin).Rect;
    return {std::min(first.Left, row.Right), std::min(first.Top, row.Top), row.Right,
            std::max(first.Bottom, row.Top + ::GetSystemMetrics(SM_CYMENU) + 3)};
}

}  // namespace

void TSkMDIParentPart::ShowIcons() {
    if (busy_) return;
    TSkinMDIForm* support = owner_.IsMDIForm() ? Support() : nullptr;
    bool maximised = false;
    if (!support || !support->ActiveChild(&maximised) || !maximised) return;
    SetBusy(true);
    if (!icons_) {
        icons_ = std::make_unique<TForm>(nullptr);
        icons_->BorderStyle = TFormBorderStyle::bsNone;
        icons_->SetCaption("skMDIIcons");
        icons_->OnPaint = [this](TObject*) { CopyButtonsArea(icons_->Canvas.Handle()); };
    }
    const TRect area = ButtonsAreaInImage(owner_, *support);
    const TPoint origin = owner_.Metrics().ImageOrigin();
    ::SetWindowPos(icons_->Handle(), HWND_TOP, origin.X + area.Left, origin.Y + area.Top, area.Width(),
                   area.Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOREDRAW);
}

void TSkMDIParentPart::FreeIcons() {
    SetBusy(false);
    icons_.reset();
}

void TSkMDIParentPart::SetBusy(bool busy) {
    busy_ = busy;
    owner_.Region().SetFrozen(busy);
}

void TSkMDIParentPart::CopyButtonsArea(HDC dc) {
    TSkinCommonData* data = owner_.SkinData.get();
    if (!dc || !data || data->CacheEmpty() || !support_) return;
    data->CacheImage->Draw(dc, 0, 0, ButtonsAreaInImage(owner_, *support_));
}

void TSkMDIParentPart::RepaintMDIParent(bool frameToo) {
    TForm* form = owner_.OwnerForm();
    if (!form || !form->HandleAllocated() || !owner_.SkinData) return;
    HWND wnd = form->Handle();
    if (!owner_.DrawNonClientArea()) {
        ::RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_INVALIDATE);
        return;
    }
    TSkinCommonData& data = *owner_.SkinData;
    data.BeginPaintLock();
    if (support_) support_->UpdateProvider();
    data.BgChanged = true;
    owner_.Captions().ForgetTextGlowMasks();
    owner_.Painter().SetFramePending();
    owner_.MenuLine().ForgetCount();
    data.EndPaintLock(false);
    if (HWND client = support_ ? support_->ClientHandle() : nullptr)
        ::RedrawWindow(client, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | (frameToo ? RDW_UPDATENOW : 0));
    ::RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    if (frameToo)
        if (TSkBorderForm* border = owner_.BorderForm()) border->UpdateBorderWindow(true, 255);
}

void TSkMDIParentPart::Release() { support_.reset(); }

TSkinMDIForm* TSkMDIParentPart::Support() {
    if (!owner_.IsMDIForm() || !owner_.OwnerForm()->HandleAllocated()) return nullptr;
    if (support_ && support_->ClientHandle() && support_->Adapter() &&
        support_->Adapter()->Handle() != support_->ClientHandle())
        support_.reset();  // the client window was made again
    if (!support_) {
        auto support = std::make_unique<TSkinMDIForm>(&owner_);
        if (!support->ClientHandle()) return nullptr;
        support_ = std::move(support);
    }
    support_->Start();
    return support_.get();
}

int TSkMDIParentPart::MenuLineHit(TPoint point) {
    TForm* form = owner_.OwnerForm();
    if (!form || !form->Menu()) return HTMENU;
    TSkinMDIForm* support = Support();
    return support ? support->MenuLineHit(point) : HTMENU;
}

bool TSkMDIParentPart::InitWindowMenu(TMessage& m) {
    TSkinManager* manager = owner_.Manager();
    if (!manager || !manager->SkinnedPopups()) return false;
    HMENU popup = reinterpret_cast<HMENU>(m.WParam);
    if (HIWORD(m.LParam)) {
        // The system menu: the skinned frame does the sizing.
        ::EnableMenuItem(popup, SC_SIZE, MF_BYCOMMAND | MF_GRAYED);
        return false;
    }
    TSkinMDIForm* support = Support();
    if (!support || !support->InitWindowMenu(popup)) return false;
    m.Result = 0;
    return true;
}

void TSkMDIParentPart::WMInitMenuPopup(TMessage& m) {
    if (!InitWindowMenu(m)) owner_.CallPrevious(m);
}

void TSkMDIParentPart::WMCommand(TMessage& m) {
    if (Made() && Made()->HandleCommand(m.WParam)) {
        m.Result = 0;
        return;
    }
    owner_.CallPrevious(m);
}

void TSkMDIParentPart::WMEnterMenuLoop(TMessage& m) {
    ShowIcons();
    owner_.CallPrevious(m);
}

void TSkMDIParentPart::WMExitMenuLoop(TMessage& m) {
    FreeIcons();
    owner_.CallPrevious(m);
}

}  // namespace ad::skin::forms
