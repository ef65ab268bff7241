// TSkWWComboBoxWnd: the combo adapter of edit-like controls with a drop-down
// button of their own (the WWEdit kind). It paints as a combo, with a button
// as wide as a scroll bar (none for a simple combo box), and skins the list
// box such a control makes as its child for its drop-down list: the list gets
// skin data of its own in the EDIT section and an edit adapter.
#pragma once

#include <memory>

#include "skin/adapters/SkComboWnds.h"

namespace ad::skin::adapters {

class TSkWWComboBoxWnd : public TSkComboBoxWnd {
public:
    bool HasButton() const { return hasButton_; }
    TRect ButtonRect() const override;
    // The control's list box, null until it has made one.
    HWND List() const;
    TSkinScrollWndData* ListData() const { return listData_.get(); }
    TSkEditWnd* ListAdapter() const { return listAdapter_.get(); }

protected:
    ~TSkWWComboBoxWnd() override;
    using TSkComboBoxWnd::TSkComboBoxWnd;
    void InitAdapter() override;
    void RestoreWindow() override;
    void SkinnedWndProc(TMessage& m) override;
    void UnskinnedWndProc(TMessage& m) override;

private:
    // The list's colour request is the control's own; a new child may be a list.
    void ListOwnerProc(TMessage& m, bool skinned);
    // The list boxes among the control's children become its list.
    void AdoptLists();

    bool hasButton_ = true;
    TComponentLink<TWinControl> list_;
    std::unique_ptr<TSkinScrollWndData> listData_;
    TSkAdapterPtr<TSkEditWnd> listAdapter_;
};

}  // namespace ad::skin::adapters
