// Adapting a form's listed controls with window adapters.
#include "skin/forms/SkCtrlAdapter.h"

#include <dwmapi.h>

#include <algorithm>

#include "framework/Forms.h"
#include "skin/adapters/SkAdapterTable.h"
#include "skin/engine/win/SkinCommonData.h"
#include "skin/engine/win/SkinDwm.h"
#include "skin/forms/provider/SkinProvider.h"

namespace ad::skin::forms {

using adapters::TSkMainWnd;
using adapters::TSkSkinParams;

// The provider is not owned, and everything but the destructor, RemoveDeadItems and ClearAll reads
// the provider's lists, events, manager, flags or form through it.
TSkCtrlAdapter::TSkCtrlAdapter(TSkinProvider* provider) : provider_(provider) {}

// Dead items are dropped before the rest are freed, last first; neither step reads the provider.
TSkCtrlAdapter::~TSkCtrlAdapter() {
    RemoveDeadItems();
    ClearAll();
}

// The provider's own lists replace the manager's entirely rather than adding to them. With
// neither, callers get null and adapt nothing.
const TSkThirdPartyList* TSkCtrlAdapter::Lists() const {
    if (provider_->HasOwnThirdParty()) return &provider_->ThirdParty;
    TSkinManager* manager = provider_->Manager();
    return manager ? &manager->ThirdParty : nullptr;
}

// OnSkinItem runs first and can change the section; OnSkinItemEx then sees that change in params
// and runs only while the control is still allowed. With no handlers the control is allowed.
bool TSkCtrlAdapter::AskEvents(TWinControl* control, TSkSkinParams& params) {
    bool canBeAdded = true;
    if (provider_->OnSkinItem) provider_->OnSkinItem(control, canBeAdded, params.SkinSection);
    if (canBeAdded && provider_->OnSkinItemEx) provider_->OnSkinItemEx(control, canBeAdded, params);
    return canBeAdded;
}

// Only the class name counts, so a subclass not named in any list is not listed.
bool TSkCtrlAdapter::Listed(TWinControl* control) const {
    const TSkThirdPartyList* lists = Lists();
    return lists && lists->KindOf(control->ClassName()).has_value();
}

bool TSkCtrlAdapter::CanAdapt(TWinControl* control) {
    if (!control || (control->Tag & kNoSkinTag)) return false;
    // A speed button has no window: it is asked through its handler.
    const bool button = dynamic_cast<TSpeedButton*>(control) != nullptr;
    if (!button && !control->HandleAllocated()) return false;
    // The lists first: they cost nothing, while asking a window whether it is
    // skinned goes through the system several times.
    const bool form = !button && dynamic_cast<TForm*>(control) != nullptr;
    if (!form && !Listed(control)) return false;
    // A speed button answers 1 to SKC_ISSKINNED once it has a handler; a window is asked directly.
    // Either way an already skinned control is not taken again.
    if (button ? SendControlCommand(control, SKC_ISSKINNED) == 1 : IsSkinnedWindow(control->Handle())) return false;
    // A plain listed window is taken without asking the events here, because AddControlWithSection
    // asks them.
    if (!form && !button) return true;
    // A form placed inside the form, and a listed speed button, as the events say.
    TSkSkinParams params;
    params.Control = control;
    // A form, or a listed speed button, is taken only when the events allow it and also leave
    // UseSkinFontColor set.
    return AskEvents(control, params) && params.UseSkinFontColor;
}

// scanning_ makes any scan requested while another runs do nothing, so a scan never re-enters
// itself.
bool TSkCtrlAdapter::Allowed() const {
    TSkinManager* manager = provider_->Manager();
    return provider_->AllowSkin3rdParty && !scanning_ && manager && (manager->SkinningRules & srThirdParty);
}

// The parent goes into seen first, so only what lies below it is visited, never the parent itself.
void TSkCtrlAdapter::AdaptChildren(TWinControl* parent) {
    if (!Allowed()) return;
    if (!parent) parent = provider_->Form();
    if (!parent) return;
    scanning_ = true;
    RemoveDeadItems();
    std::unordered_set<TWinControl*> seen{parent};
    Scan(parent, seen);
    scanning_ = false;
}

// seen starts empty here, unlike AdaptChildren, so the control itself may be adapted as well as
// what lies below it.
void TSkCtrlAdapter::AdaptBranch(TWinControl* control) {
    if (!control || !Allowed()) return;
    scanning_ = true;
    RemoveDeadItems();
    std::unordered_set<TWinControl*> seen;
    Visit(control, seen);
    scanning_ = false;
}

// insert fails for a control already seen, so no control is visited twice in one scan. A component
// that is not a window control arrives as null and is skipped.
void TSkCtrlAdapter::Visit(TWinControl* control, std::unordered_set<TWinControl*>& seen) {
    if (!control || !seen.insert(control).second) return;
    if (CanAdapt(control)) {
        if (auto* button = dynamic_cast<TSpeedButton*>(control)) AddGraphicControl(button);
        else AddControlWithSection(control, std::string());
    }
    // Only a control with a window and a parent is descended into.
    if (control->HandleAllocated() && control->Parent()) Scan(control, seen);
}

// What the parent owns (wherever it is placed), then what it holds; each
// control is looked at once per scan however many ways lead to it.
void TSkCtrlAdapter::Scan(TWinControl* parent, std::unordered_set<TWinControl*>& seen) {
    // Owned components come first, so a control the form owns is reached even when it is parented
    // in another window.
    for (int i = 0; i < parent->ComponentCount(); ++i) Visit(dynamic_cast<TWinControl*>(parent->Components(i)), seen);
    for (int i = 0; i < parent->ControlCount(); ++i) Visit(parent->Controls(i), seen);
}

// The same checks as CanAdapt, except the lists, which Attach consults later.
void TSkCtrlAdapter::AddControlWithSection(TWinControl* control, const std::string& section) {
    if (!provider_->AllowSkin3rdParty || !control || (control->Tag & kNoSkinTag) || !control->Parent() ||
        !control->HandleAllocated())
        return;
    // An item whose window went is made again below, so its old adapter must
    // not count as skinning the new window.
    auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& item) { return item->Control == control; });
    const bool stale = it != items_.end() && (*it)->Adapter && (*it)->Adapter->Destroyed();
    // A window that is already skinned is left alone, unless its own stale item is about to be
    // re-attached.
    if (!stale && IsSkinnedWindow(control->Handle())) return;
    TSkSkinParams params;
    params.Control = control;
    params.SkinSection = section;
    if (!AskEvents(control, params)) return;
    // A form is never kept as an item: it gets a provider of its own.
    if (auto* form = dynamic_cast<TForm*>(control)) {
        AdaptEmbeddedForm(form, params.SkinSection);
        return;
    }
    // A new item is kept only when Attach made an adapter, so an unlisted control leaves no item
    // behind.
    if (it == items_.end()) {
        auto item = std::make_unique<TSkAdapterItem>();
        item->Control = control;
        Attach(*item, params);
        if (item->Adapter) items_.push_back(std::move(item));
        return;
    }
    // A stale item is re-attached in place, so the item count is unchanged after a window is
    // re-created. A live item needs nothing.
    if (stale) {
        (*it)->Adapter.reset();
        Attach(**it, params);
    }
}

void TSkCtrlAdapter::AdaptEmbeddedForm(TForm* form, const std::string& section) {
    // A form that already has a provider keeps it, so adapting twice makes no second provider.
    if (TSkinProvider::OfWindow(form->Handle())) return;
    auto* provider = new TSkinProvider(form);  // owned and freed by the form
    provider->SkinData->SetSkinSection(section.empty() ? "FORM" : section);
    // Made now: the form is already shown, no skin load prepares it.
    provider->SystemMenu().Make();
    const BOOL disabled = TRUE;
    // Desktop composition transitions are turned off for the embedded form's window.
    SetDwmWindowAttribute(form->Handle(), DWMWA_TRANSITIONS_FORCEDISABLED, &disabled, sizeof(disabled));
}

void TSkCtrlAdapter::AddGraphicControl(TSpeedButton* button) {
    if (!provider_->AllowSkin3rdParty || !button || (button->Tag & kNoSkinTag) || !button->Parent() ||
        SendControlCommand(button, SKC_ISSKINNED) == 1)
        return;
    TSkSkinParams params;
    params.Control = button;
    params.SkinSection = "SPEEDBUTTON";
    if (!AskEvents(button, params)) return;
    TSkinManager* manager = provider_->Manager();
    if (!manager) return;
    auto it = std::find_if(graphItems_.begin(), graphItems_.end(),
                           [&](const auto& item) { return item->Control == button; });
    // One item per button: a button reached again reuses its item and skin data.
    const bool fresh = it == graphItems_.end();
    if (fresh) {
        auto item = std::make_unique<TSkGraphItem>();
        item->Control = button;
        item->Data = std::make_unique<TSkinCommonData>(button, true);
        item->Data->ControlKind = ckGraphicItem;
        item->Data->Loading = false;
        item->Data->SetSkinManager(manager);
        graphItems_.push_back(std::move(item));
        it = std::prev(graphItems_.end());
    }
    TSkGraphItem& item = **it;
    // The section follows Flat on every call, so a change of style takes effect the next time the
    // button is reached.
    item.Data->SetSkinSection(button->Flat ? "SPEEDBUTTON_SMALL" : "SPEEDBUTTON");
    // The handler is made again only for a new item or one whose handler let go; a live handler is
    // kept.
    if (fresh || !item.Handler || item.Handler->Detached()) {
        item.Handler.reset();
        item.Handler = std::make_unique<adapters::TSkSpeedButtonHandler>(button, item.Data->SkinSection(), manager,
                                                                          item.Data.get());
    }
    // A handler that detaches at once leaves no item. it is not used after the erase.
    if (item.Handler->Detached()) graphItems_.erase(it);
}

// params is taken by copy, so setting Control here does not change the caller's copy. Any failed
// check leaves Adapter null, which the caller reads as failure.
void TSkCtrlAdapter::Attach(TSkAdapterItem& item, TSkSkinParams params) {
    TWinControl* control = item.Control;
    TSkinManager* manager = provider_->Manager();
    if (!control || (control->Tag & kNoSkinTag) || !control->HandleAllocated() || !manager) return;
    if (IsSkinnedWindow(control->Handle())) return;
    const TSkThirdPartyList* lists = Lists();
    if (!lists) return;
    const auto kind = lists->KindOf(control->ClassName());
    if (!kind) return;
    params.Control = control;
    // The kind comes from the first list naming the class, so a class in two lists gets the
    // adapter of the earlier one.
    item.Adapter = adapters::CreateAdapter(*kind, control->Handle(), manager, params);
}

void TSkCtrlAdapter::RemoveDeadItems() {
    std::erase_if(items_, [](const auto& item) {
        // A destroyed adapter whose control still has a window is kept, so that
        // AddControlWithSection treats it as stale and re-attaches it to the new window.
        return !item->Control.Get() || !item->Adapter || (item->Adapter->Destroyed() && !item->Control->HandleAllocated());
    });
    std::erase_if(graphItems_, [](const auto& item) {
        return !item->Control.Get() || !item->Handler || item->Handler->Detached();
    });
}

// Popping from the back frees the items last first, and each speed-button item drops its handler
// before its skin data.
void TSkCtrlAdapter::ClearAll() {
    while (!items_.empty()) items_.pop_back();
    while (!graphItems_.empty()) graphItems_.pop_back();
}

void TSkCtrlAdapter::SendToAdapted(const TMessage& m) {
    for (const auto& item : items_) {
        // Destroyed adapters and controls without a parent are skipped; each of the others is sent
        // the message through its adapter's window.
        if (!item->Adapter || item->Adapter->Destroyed() || !item->Control || !item->Control->Parent()) continue;
        SendAdapterMessage(item->Adapter->WindowHandle(), m.Msg, m.WParam, m.LParam);
    }
}

// This is a linear search; it gives null for a button that has no item.
adapters::TSkSpeedButtonHandler* TSkCtrlAdapter::HandlerOf(TSpeedButton* button) const {
    for (const auto& item : graphItems_)
        if (item->Control == button) return item->Handler.get();
    return nullptr;
}

// This is a linear search; it gives null for a control that has no item.
TSkMainWnd* TSkCtrlAdapter::AdapterOf(TWinControl* control) const {
    for (const auto& item : items_)
        if (item->Control == control) return item->Adapter.get();
    return nullptr;
}

}  // namespace ad::skin::forms
