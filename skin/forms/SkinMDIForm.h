// MDI parent forms in the skin: TSkinMDIForm ties the form's provider to the
// form's MDI client window, whose adapter TSkMDIWnd (its own unit) paints it. The form's Window menu lists the children itself: the system's
// own list would be drawn unskinned. The buttons of a maximised child, in
// the menu line, are placed, hit, painted and released here.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "base/Bitmap32.h"
#include "base/Geometry.h"
#include "framework/Menus.h"
#include "framework/WindowSubclass.h"
#include "skin/forms/SkMDIWnd.h"

namespace ad::skin::forms {

class TSkinProvider;

// Window-menu entries made for the children carry this bit in their item
// data, the child's index in the low bits, and a command id from kWindowItemFirst.
constexpr ULONG_PTR kWindowItemTag = 0x200;
constexpr UINT kWindowItemFirst = 0xFE00;
constexpr int kMaxWindowItems = 0x100;

class TSkinMDIForm {
public:
    explicit TSkinMDIForm(TSkinProvider* provider);
    ~TSkinMDIForm();
    TSkinMDIForm(const TSkinMDIForm&) = delete;
    TSkinMDIForm& operator=(const TSkinMDIForm&) = delete;

    // Connects unless an adapter exists already.
    void Start();
    // A new adapter on the form's MDI client (none without an active skin).
    void Connect();
    void Disconnect();
    // The provider's frame refreshed (children or their menus changed).
    void UpdateProvider();

    TSkMDIWnd* Adapter() const { return adapter_.get(); }
    // The form's MDI client window (null when it has none).
    HWND ClientHandle() const;
    // The MDI children, topmost first.
    std::vector<HWND> Children() const;
    // The active child (null for none) and whether it is maximised.
    HWND ActiveChild(bool* maximised = nullptr) const;

    // The index, among the form's menu-bar items, of its Window menu (-1: none).
    int WindowMenuIndex = -1;
    // WM_INITMENUPOPUP of the Window menu: the system's child entries replaced
    // by the form's own, the active child checked. True when handled.
    bool InitWindowMenu(HMENU popup);
    // A child's entry was chosen: that child comes to the front (nothing for a stale index).
    void WindowItemClick(int index);
    // WM_COMMAND of a child's entry; true when it was one.
    bool HandleCommand(WPARAM wParam);

    // ---- The buttons of a maximised child in the menu line ----
    // They are shown (the form has a menu bar, the active child is maximised
    // and has a system menu).
    bool ChildButtonsVisible() const;
    // The three buttons placed right-aligned in the menu line: minimise, restore, close.
    void LayoutButtons();
    // 101, 102 or 103 on a button, else HTMENU (window-image point).
    int MenuLineHit(TPoint point);
    // The buttons drawn with the small caption glyphs.
    void PaintButtons(const TImageView32& image);
    // The active child allows what its restore (102) or minimise (103) button does.
    bool ButtonAllowed(int code) const;
    // The released button's command sent to the active child.
    void ReleaseButton(int code);

private:
    TSkinProvider* provider_;
    adapters::TSkAdapterPtr<TSkMDIWnd> adapter_;
};

}  // namespace ad::skin::forms
