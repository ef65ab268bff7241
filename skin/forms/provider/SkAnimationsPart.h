// TSkAnimationsPart: what a skinned form keeps while it is animated. The
// timer of a running minimise, restore or blended move, and the start of a
// minimise or restore animation (the form's alignment held while it runs);
// the running show, hide or skin-change animation, whether the show
// animation runs and whether the show and hide animations apply to the form;
// the look taken as the form hides, for its hide animation; and the old look
// kept through a skin change, which it shows frozen on the border window and
// then changes into the new one. The provider owns one.
#pragma once

#include <memory>

#include <windows.h>

#include "skin/engine/win/SkThreadedTimer.h"
#include "skin/engine/win/SkinCacheImage.h"
#include "skin/forms/provider/SkProviderPart.h"

namespace ad::skin::forms {

class TSkinProvider;
struct TSkFormAnimationRun;

class TSkAnimationsPart : public TSkProviderPart {
public:
    explicit TSkAnimationsPart(TSkinProvider& owner);
    ~TSkAnimationsPart();

    // ---- The running minimise, restore or move animation ----
    // Its timer (null when none).
    TSkThreadedTimer* Timer() const { return timer_.get(); }
    void SetTimer(std::unique_ptr<TSkThreadedTimer> timer) { timer_ = std::move(timer); }
    void StopTimer() { timer_.reset(); }
    // The form becomes transparent and a TSkMinTimer shows its image
    // shrinking towards the taskbar (or growing back from it).
    bool StartMinimize();
    bool StartRestore();
    // The system's settings changed (WM_SETTINGCHANGE's wParam): when the
    // taskbar moved, a running minimise or restore heads for its new place.
    void SettingChanged(WPARAM what);
    // The form's alignment held while a minimise or restore animation runs.
    void HoldFormAlign(bool hold);

    // ---- The running show, hide or skin-change animation ----
    // Held until its last frame (null when none).
    TSkFormAnimationRun* Run() const { return run_.get(); }
    void SetRun(std::unique_ptr<TSkFormAnimationRun> run);
    void FreeRun();

    // ---- Show and hide ----
    bool ShowRunning() const { return showRunning_; }
    void SetShowRunning(bool on) { showRunning_ = on; }
    // The show and hide animations apply to this form now.
    bool ShowWanted();
    bool HideWanted();
    // The look the form has now, kept for its hide animation.
    void KeepHideImage();
    // The same for a form the skin does not cover: its window as it shows.
    void KeepWindowImageForHide();
    // The form hid: the kept look animates away (or the form forgets it).
    void PlayHide();
    // The hide did not come (the form's own procedure kept it shown): the
    // kept look and its state flag go.
    void ForgetHideImage();
    // The system hides the main form's border window with it: its look
    // fades away on the border window, which stays meanwhile (true), or the
    // border hides with it (false). A running minimise keeps the border too.
    bool HideOnBorder();

    // ---- Skin change ----
    void SnapshotForSkinChange();
    void FreezeForSkinChange();
    void FinishSkinChange(bool animate);
    // The old look kept for a skin change (null when none).
    const TSkinCacheImage* SkinChangeImage() const { return skinChangeImage_.get(); }
    bool SkinChangePending() const { return skinChangePending_; }

private:
    std::unique_ptr<TSkThreadedTimer> timer_;
    std::unique_ptr<TSkFormAnimationRun> run_;
    bool showRunning_ = false;
    std::unique_ptr<TSkinCacheImage> hideImage_;  // taken as the form hides, for its animation
    std::unique_ptr<TSkinCacheImage> skinChangeImage_;  // the old look during a skin change
    bool skinChangePending_ = false;
    // The old skin's title height of a maximised form, kept with the old look
    // (-1 when none): a new skin's other height maximises the form again.
    int oldTitleHeight_ = -1;
};

}  // namespace ad::skin::forms
