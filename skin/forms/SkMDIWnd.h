// TSkMDIWnd: the adapter of a skinned MDI form's client window. It paints
// the MDI area from the form provider's image (or the form's colour when the
// form has no background of its own and the skin no MDI area), its frame from
// the same image, and skinned scroll bars in place of the system's; it holds
// a thumb drag's scrolling until the thumb is released, passes the library's
// requests on to the form and keeps the form's frame current when children
// come, are arranged or change the menu.
#pragma once

#include <windows.h>

#include "skin/adapters/SkBaseWnd.h"

namespace ad {
class TForm;
}

namespace ad::skin::forms {

class TSkinProvider;

class TSkMDIWnd : public adapters::TSkBaseWnd {
public:
    HWND Handle() const { return WindowHandle(); }
    // The MDI form, its provider and the data whose cache holds the MDI
    // area's image (the provider's): set by the MDI support that made it.
    TForm* Form = nullptr;
    TSkinProvider* Provider = nullptr;
    TSkinCommonData* MDIData = nullptr;

    // The active child is maximised: the client paints neither area nor frame.
    bool ChildMaximised() const;
    // The area comes from the form's image (not a plain form colour).
    bool AreaFromImage() const;
    // The MDI area into dc: the provider's image of it, or the form's colour.
    void PaintMDIArea(HDC dc, bool noEdge);
    // The client's 2-pixel frame (none without WS_EX_CLIENTEDGE) into its window DC.
    void PaintMDIFrame(HDC dc);

protected:
    using adapters::TSkBaseWnd::TSkBaseWnd;
    // The adapter handles messages whether the skin is on or not.
    void SkinnedWndProc(TMessage& m) override;
    void UnskinnedWndProc(TMessage& m) override;
    void RestoreWindow() override;

private:
    void MDIProc(TMessage& m);
    // WM_MDITILE, WM_MDICASCADE: passed on, then the form kept current.
    void ArrangeChildren(TMessage& m);
    // WM_MDIDESTROY, WM_MDIACTIVATE, WM_MDIMAXIMIZE, WM_MDIRESTORE: passed on, then the form repainted.
    void ChildChanged(TMessage& m);
    // The layers below, as the skin's state asks.
    void BaseWndProc(TMessage& m);
    // Both bars' visibility read again from the style, their state refreshed.
    void SyncBars();
};

}  // namespace ad::skin::forms
