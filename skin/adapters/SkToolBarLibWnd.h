// TSkToolBarLibWnd: the adapter of a form-library toolbar (the system's
// toolbar class). It takes the toolbar's custom drawing, which the toolbar
// asks of its parent: the bar is its section's image, each button the
// skin's tool button in its state (hot under the mouse, pressed, checked),
// with its image, caption and, for a drop-down button, the arrow part,
// pressed while its menu is open. A window of another class is skinned as
// a plain window.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <memory>

#include "framework/WindowSubclass.h"
#include "skin/adapters/SkMainWnd.h"

namespace ad::skin::adapters {

class TSkToolBarLibWnd : public TSkMainWnd {
public:
    // The button under the mouse (-1 none) and the one whose drop-down menu
    // is open (-1 none).
    int HotIndex() const { return hot_; }
    int DropDownIndex() const { return dropDown_; }
    // The toolbar's drawing is taken (a toolbar of the system's class).
    bool DrawingTaken() const { return parentHook_ != nullptr; }
    // The button's look in the custom-draw state given (CDIS_*): 0 normal,
    // 1 hot, 2 pressed.
    int ButtonState(int index, UINT drawState) const;
    // The bar's image: its section over the parent's background.
    bool PrepareCache();
    // One button into the DC (client coordinates) in the custom-draw state.
    void DrawButton(HDC dc, int index, UINT drawState);
    // The button drawn again at once.
    void RepaintButton(int index);
    // Ends an open drop-down menu's look.
    static constexpr UINT kEndDropDown = 0x1400;

protected:
    using TSkMainWnd::TSkMainWnd;
    void InitAdapter() override;
    void RestoreWindow() override;
    void SkinnedWndProc(TMessage& m) override;
    // The skin's commands are answered whether the skin is on or not.
    void UnskinnedWndProc(TMessage& m) override;
    void SkinCommand(TMessage& m);

private:
    void TakeDrawing();
    void GiveDrawingBack();
    // The toolbar's notices at its parent; true when answered here.
    bool ParentNotice(TMessage& m);
    void SetHot(int index);
    // The button a custom-draw notice is about: the one with its command id
    // at its rectangle (buttons may share an id).
    int ButtonAt(int command, const RECT& rect) const;
    // The custom-draw state (CDIS_*) the button's image is drawn in: hot
    // under the mouse, pressed, checked, disabled.
    UINT FaceDrawState(int index, const TBBUTTON& button) const;

    // The hot button is known by its place, which follows the buttons that
    // go (TB_DELETEBUTTON), come and move.
    int hot_ = -1;
    int dropDown_ = -1;
    int deleting_ = -1;  // the place of the button TB_DELETEBUTTON takes away
    std::unique_ptr<TWindowSubclass> parentHook_;
};

}  // namespace ad::skin::adapters
