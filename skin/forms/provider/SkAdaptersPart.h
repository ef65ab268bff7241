// TSkAdaptersPart: the parts of a skinned form adapted to the skin. The
// keeper of its controls' window adapters, the labels recoloured in the
// skin's text colour (with what to give back), the skinned scroll bars of
// the form's own window, and the menus the form owns switched to the
// skin's drawing. The provider owns one.
#pragma once

#include <memory>
#include <vector>

#include "base/Color.h"
#include "framework/Component.h"
#include "framework/StdCtrls.h"
#include "skin/adapters/SkMainWnd.h"
#include "skin/forms/provider/SkProviderPart.h"

namespace ad::skin::adapters {
class TSkScrollWnd;
}

namespace ad::skin::forms {

class TSkinProvider;
class TSkCtrlAdapter;

// A label recoloured by the skin, with what to give back (null once the label is freed).
struct TSkAdaptedLabel {
    TColor FontColor = 0;
    TComponentLink<TLabel> Label;
    bool ParentFont = false;
};

class TSkAdaptersPart : public TSkProviderPart {
public:
    explicit TSkAdaptersPart(TSkinProvider& owner);
    ~TSkAdaptersPart();

    // ---- Labels ----
    void AdaptLabel(TLabel* label, bool skinned);
    // Every label of the form (or at and below root) adapted (skinned) or given back.
    void AdaptLabels(bool skinned, TWinControl* root = nullptr);

    // ---- The controls' window adapters ----
    void CreateAdapter();
    // The children of one control of the form adapted (the whole form for none).
    void AdaptChildrenOf(TWinControl* control);
    void RemoveAdapter();
    // One control put on the form adapted as it comes (the keeper made on first use).
    void AddControl(TWinControl* control);
    // The keeper of the form's window adapters (null until the first adapting).
    TSkCtrlAdapter* CtrlAdapter() const { return ctrlAdapter_.get(); }

    // ---- The form's own scroll bars ----
    // The skinned scroll bars of the form's own window: an adapter while the
    // form is skinned (the system's flat bars off), none without the skin.
    void UpdateScrollAdapter();
    adapters::TSkScrollWnd* ScrollAdapter() const { return scrollWnd_.get(); }
    // The form's scroll adapter goes; the skin data's messages come here again.
    void FreeScrollAdapter();

    // ---- Menus ----
    void SkinMenus(bool skinned);
    // The form's popup menu skinned as the manager's SkinnedPopups says, then passed on.
    void WMContextMenu(TMessage& m);

    // The scroll adapter and the controls' adapters gone (the provider is
    // freed): windows that outlive it get their procedures back.
    void Free();

private:
    std::unique_ptr<TSkCtrlAdapter> ctrlAdapter_;
    adapters::TSkAdapterPtr<adapters::TSkScrollWnd> scrollWnd_;
    std::vector<TSkAdaptedLabel> adaptedLabels_;
};

}  // namespace ad::skin::forms
