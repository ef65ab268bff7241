// The parts of a form adapted to the skin: the labels recoloured in the
// skin's text colour (and given back), the controls' window adapters (made
// for the whole form or for one branch of it), the form's own scroll bars
// drawn by an adapter on its window, and the form's menus switched to the
// skin's drawing.
#include "skin/forms/provider/SkAdaptersPart.h"

#include <algorithm>
#include <functional>

#include "framework/Menus.h"
#include "skin/adapters/SkAdapterUnit.h"
#include "skin/adapters/SkScrollWnd.h"
#include "skin/forms/SkCtrlAdapter.h"
#include "skin/forms/SkinMenus.h"
#include "skin/forms/provider/SkinProvider.h"

namespace ad::skin::forms {

TSkAdaptersPart::TSkAdaptersPart(TSkinProvider& owner) : TSkProviderPart(owner) {}

TSkAdaptersPart::~TSkAdaptersPart() = default;

// ---- Labels ----------------------------------------------------------------------------

void TSkAdaptersPart::AdaptLabel(TLabel* label, bool skinned) {
    if (!label) return;
    std::erase_if(adaptedLabels_, [](const TSkAdaptedLabel& e) { return !e.Label; });
    auto entry = std::find_if(adaptedLabels_.begin(), adaptedLabels_.end(),
                              [&](const TSkAdaptedLabel& e) { return e.Label.Get() == label; });
    if (skinned) {
        if (label->Tag & kNoSkinTag) return;
        const TSkinTables* skin = owner_.Skin();
        if (!skin) return;
        if (entry == adaptedLabels_.end())
            adaptedLabels_.push_back({label->Font().Color(), label, label->ParentFont()});
        // The skinned background shows through the label.
        label->ControlStyle &= ~TControlStyle(csOpaque);
        label->Font().SetColor(skin->LabelTextColor());
        return;
    }
    if (entry == adaptedLabels_.end()) return;
    label->ControlStyle |= csOpaque;
    if (entry->ParentFont) label->SetParentFont(true);
    else label->Font().SetColor(entry->FontColor);
    // The last entry takes the freed place.
    *entry = adaptedLabels_.back();
    adaptedLabels_.pop_back();
}

namespace {
// Every label below control; controls that opt out (Tag 0x100) keep theirs.
void ForEachLabel(TWinControl* control, const std::function<void(TLabel*)>& proc) {
    for (int i = 0; i < control->ControlCount(); ++i) {
        TWinControl* child = control->Controls(i);
        if (child->Tag & kNoSkinTag) continue;
        if (auto* label = dynamic_cast<TLabel*>(child)) proc(label);
        ForEachLabel(child, proc);
    }
}

// Whether control lies anywhere below parent. The pointer is only compared,
// never followed, so one that came in a message and is stale does no harm.
bool HoldsControl(TWinControl* parent, const TWinControl* control) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TWinControl* child = parent->Controls(i);
        if (child == control || HoldsControl(child, control)) return true;
    }
    return false;
}
}  // namespace

void TSkAdaptersPart::AdaptLabels(bool skinned, TWinControl* root) {
    TForm* form = owner_.OwnerForm();
    if (!form || form->Destroying()) return;
    if (skinned) {
        // Controls are adapted only while the provider and the manager's rules allow it.
        TSkinManager* manager = owner_.Manager();
        if (!owner_.AllowSkin3rdParty || !manager || !(manager->SkinningRules & srThirdParty)) return;
    }
    if (auto* label = dynamic_cast<TLabel*>(root); label && !(label->Tag & kNoSkinTag)) AdaptLabel(label, skinned);
    ForEachLabel(root ? root : form, [&](TLabel* label) { AdaptLabel(label, skinned); });
}

// ---- The controls' window adapters -----------------------------------------------------

void TSkAdaptersPart::CreateAdapter() {
    if (!owner_.Skinned()) return;
    AdaptLabels(true);
    if (!ctrlAdapter_) ctrlAdapter_ = std::make_unique<TSkCtrlAdapter>(&owner_);
    ctrlAdapter_->AdaptChildren();
}

// Every skinned control asks for this when it shows, an adapted one when its
// window is made again: scanning only that control and what lies below it
// keeps a form's first show linear in its controls. Without a control of this
// form (or before the first adapting) the whole form is scanned.
void TSkAdaptersPart::AdaptChildrenOf(TWinControl* control) {
    if (!owner_.Skinned()) return;
    TForm* form = owner_.OwnerForm();
    if (!ctrlAdapter_ || !control || !form || control == form || !HoldsControl(form, control)) {
        CreateAdapter();
        return;
    }
    AdaptLabels(true, control);
    ctrlAdapter_->AdaptBranch(control);
}

void TSkAdaptersPart::RemoveAdapter() {
    if (ctrlAdapter_) ctrlAdapter_->ClearAll();
    AdaptLabels(false);
}

void TSkAdaptersPart::AddControl(TWinControl* control) {
    if (!ctrlAdapter_) ctrlAdapter_ = std::make_unique<TSkCtrlAdapter>(&owner_);
    ctrlAdapter_->AddControl(control);
}

// ---- The form's own scroll bars --------------------------------------------------------

void TSkAdaptersPart::UpdateScrollAdapter() {
    TForm* form = owner_.OwnerForm();
    if (!form || owner_.Inert() || form->Destroying() || !form->HandleAllocated() ||
        (owner_.FormState() & kFsScrollAdapter))
        return;
    owner_.SetFormState(owner_.FormState() | kFsScrollAdapter);
    HWND wnd = form->Handle();
    // The flat scroll-bar pair is bound while this runs, when the system has it.
    const adapters::TSkAdapterUnitScope unit;
    const adapters::TSkAdapterFunctions& functions = adapters::AdapterFunctions();
    if (owner_.Skinned()) {
        if (functions.UninitializeFlatSB) functions.UninitializeFlatSB(wnd);
        if (scrollWnd_ && scrollWnd_->Destroyed()) FreeScrollAdapter();
        if (!scrollWnd_) {
            // No section of its own: the bars are the form's, drawn from its data.
            scrollWnd_ = adapters::TSkMainWnd::Create<adapters::TSkScrollWnd>(wnd, owner_.SkinData.get(),
                                                                              owner_.Manager(),
                                                                              adapters::TSkSkinParams{});
            owner_.SkinData->SavedWndProc = [this](TMessage& m) { owner_.WndProc(m); };
        }
    } else {
        FreeScrollAdapter();
        if (functions.InitializeFlatSB) functions.InitializeFlatSB(wnd);
    }
    owner_.SetFormState(owner_.FormState() & ~kFsScrollAdapter);
}

void TSkAdaptersPart::FreeScrollAdapter() {
    if (!scrollWnd_) return;
    scrollWnd_.reset();
    if (owner_.SkinData) owner_.SkinData->SavedWndProc = [this](TMessage& m) { owner_.WndProc(m); };
}

// ---- Menus -----------------------------------------------------------------------------

// The menus the form owns, at any depth, switched to the skin's drawing or
// back: menus made after the skin came (a tray menu built in the form's
// constructor) are found here, the manager having switched only the menus
// that existed then.
void TSkAdaptersPart::SkinMenus(bool skinned) {
    TSkinManager* manager = owner_.Manager();
    TForm* form = owner_.OwnerForm();
    if (!form || !manager || !manager->IsDefault()) return;
    auto* menus = dynamic_cast<TSkinableMenus*>(manager->SkinableMenus());
    if (!menus) return;
    const bool popups = skinned && manager->SkinnedPopups();
    std::function<void(TComponent*)> walk = [&](TComponent* owner) {
        for (int i = 0; i < owner->ComponentCount(); ++i) {
            TComponent* c = owner->Components(i);
            if (auto* bar = dynamic_cast<TMainMenu*>(c)) {
                menus->SetMainMenuSkinned(bar, skinned && owner_.DrawNonClientArea());
                for (int k = 0; k < bar->Items().Count(); ++k) menus->SetItemsSkinned(bar->Items().Items(k), popups);
            } else if (auto* popup = dynamic_cast<TPopupMenu*>(c)) {
                menus->SetMenuSkinned(popup, popups);
            } else if (auto* item = dynamic_cast<TMenuItem*>(c)) {
                if (!dynamic_cast<TMainMenu*>(item->GetParentMenu())) menus->SetItemsSkinned(item, popups);
            } else {
                walk(c);
            }
        }
    };
    walk(form);
}

void TSkAdaptersPart::Free() {
    scrollWnd_.reset();
    ctrlAdapter_.reset();
}

void TSkAdaptersPart::WMContextMenu(TMessage& m) {
    if (TPopupMenu* popup = owner_.OwnerForm()->PopupMenu())
        if (TSkinManager* manager = owner_.Manager())
            if (auto* menus = dynamic_cast<TSkinableMenus*>(manager->SkinableMenus()))
                menus->SetMenuSkinned(popup, manager->SkinnedPopups());
    owner_.CallPrevious(m);
}

}  // namespace ad::skin::forms
