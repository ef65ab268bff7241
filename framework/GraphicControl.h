// TGraphicControl: a control without a window of its own (an image, a
// label). It lives in its parent's window: the parent paints it, after
// painting itself, into its own DC on every paint path (WM_PAINT, printing,
// and the layers that paint the parent in its stead), and hands it the mouse
// messages that fall on it, in its coordinates; the child that got a button
// down keeps the mouse until the buttons are up (the parent captures).
// Handle() makes the parent's window and answers null: whatever needs a
// window uses the parent's. Its messages (Perform, notices) go straight to
// its handler, WindowProc, which a layer may replace.
#pragma once

#include <windows.h>

#include "framework/Component.h"
#include "framework/Controls.h"
#include "framework/Handles.h"

namespace ad {

class TGraphicControl : public TWinControl {
public:
    explicit TGraphicControl(TComponent* AOwner);

protected:
    // No window: the parent's is made instead.
    void CreateWnd() override;
    bool PaintsItself() const override { return true; }
};

// Whether the cursor lies on control, a graphic control in window wnd (its
// parent's, as the window a WM_SETCURSOR names), with no other graphic
// child of that parent above it there.
bool CursorOverGraphicControl(TWinControl* control, HWND wnd);

// Whether msg paints a window's client: WM_PAINT, WM_PRINTCLIENT, WM_PRINT.
inline bool IsPaintMessage(UINT msg) { return msg == WM_PAINT || msg == WM_PRINTCLIENT || msg == WM_PRINT; }

// The graphic children of a window painted after whoever paints the window:
// made around a paint message by the window's outermost procedure of ours
// (the subclass chain's, or the control's own when nothing hooks it); nested
// paint messages of the same window (a WM_PRINT that sends WM_PRINTCLIENT)
// leave it to the outermost. An on-screen WM_PAINT takes the update region
// before the message runs and paints the children into it afterwards; a DC
// that comes with the message gets them at the client's origin. A layer that
// paints them itself meanwhile (PaintControls for that window: under child
// windows it prints) leaves nothing to do. Does nothing for a control
// without visible graphic children (null: not ours).
class TGraphicChildrenPaint {
public:
    TGraphicChildrenPaint(TWinControl* control, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
    ~TGraphicChildrenPaint() { (void)Leave(); }
    TGraphicChildrenPaint(const TGraphicChildrenPaint&) = delete;
    TGraphicChildrenPaint& operator=(const TGraphicChildrenPaint&) = delete;
    // After the message ran: paints the children.
    void Finish();

private:
    // Ends the scope; true when the children are still to be painted.
    bool Leave();
    TComponentLink<TWinControl> control_;
    HWND wnd_ = nullptr;
    UINT msg_ = 0;
    HDC dc_ = nullptr;
    OwnedRegion region_;
    bool entered_ = false;
};

}  // namespace ad
