// Scrolling containers: TSkScrollBoxWnd paints a window that holds others
// and scrolls them (its section behind its children, a 2-pixel frame from
// the same image, the skin's scroll bars); TSkNativePaint gives a control
// that paints its own client area only the skinned frame and scroll bars.
#pragma once

#include "skin/adapters/SkScrollWnd.h"

namespace ad::skin::adapters {

class TSkScrollBoxWnd : public TSkScrollWnd {
public:
    // The section over the parent's background into the cache; false while
    // the parent is not ready.
    bool PrepareCache();
    // The client area from the cache (children left out), into the DC given
    // or the window's.
    void PaintClient(HDC given);
    // The bars and the frame strips into the window DC (or the DC given).
    void PaintFrame(HDC given);

protected:
    using TSkScrollWnd::TSkScrollWnd;
    std::string DefaultSection() const override { return "PANEL_LOW"; }
    void SkinnedWndProc(TMessage& m) override;
    void UnskinnedWndProc(TMessage& m) override;
    // The box holds child controls (a foreign window: it is painted as a
    // scrolling window alone).
    bool HoldsControls() const;
    // Its skin commands; true when the message was one and is done.
    bool SkinCommand(TMessage& m);

private:
    bool partlyClipped_ = false;
};

class TSkNativePaint : public TSkScrollBoxWnd {
protected:
    using TSkScrollBoxWnd::TSkScrollBoxWnd;
    std::string DefaultSection() const override { return "TRANSPARENT"; }
    void SkinnedWndProc(TMessage& m) override;
};

}  // namespace ad::skin::adapters
