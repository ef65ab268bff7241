// Panel, image and timer.
#pragma once

#include <memory>

#include "base/TextStyle.h"
#include "framework/Controls.h"
#include "framework/GraphicControl.h"

namespace ad {

enum class TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

// A container that paints its colour, an optional bevel and a centred caption.
class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* AOwner);
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut v);
    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut v);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int v);  // at least 1
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int v);  // at least 0
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v);
    bool ShowCaption = true;
    // The client rectangle inside the bevels and the border.
    RECT InnerRect();

protected:
    void CreateParams(TCreateParams& p) override;
    bool PaintsItself() const override { return true; }
    void Paint(HDC dc, const RECT& clip) override;

private:
    TBevelCut bevelOuter_ = TBevelCut::bvRaised;
    TBevelCut bevelInner_ = TBevelCut::bvNone;
    int bevelWidth_ = 1;
    int borderWidth_ = 0;
    TAlignment alignment_ = taCenter;
};

// Shows a picture (icon or bitmap), stretched, centred or at the top left: a
// graphic control over its parent's background (its own colour beneath the
// picture only when it does not take its parent's).
class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* AOwner);
    TPicture& Picture() { return picture_; }
    bool Stretch() const { return stretch_; }
    void SetStretch(bool v);
    bool Center() const { return center_; }
    void SetCenter(bool v);

protected:
    void Paint(HDC dc, const RECT& clip) override;

private:
    TPicture picture_;
    bool stretch_ = false;
    bool center_ = false;
};

// Fires OnTimer every Interval milliseconds while Enabled, on the thread
// that made it. A thread timer: it makes no window (a window costs a dozen
// round trips to the system under Wine, and a program has several timers).
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned ms);
    TNotifyEvent OnTimer;

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD);
    void UpdateTimer();
    void Stop();
    UINT_PTR id_ = 0;  // the running thread timer's, 0 while stopped
    bool enabled_ = true;
    unsigned interval_ = 1000;
};

}  // namespace ad
