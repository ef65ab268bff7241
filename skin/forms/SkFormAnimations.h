// TSkFormAnimations: what a skinned form keeps while it is animated. The
// timer of a running minimise, restore or blended move; the running show,
// hide or skin-change animation and whether the show animation runs; the
// look taken as the form hides, for its hide animation; and the old look
// kept through a skin change, which it shows frozen on the border window and
// then changes into the new one. The provider owns one.
#pragma once

#include <memory>

#include "skin/engine/win/SkThreadedTimer.h"
#include "skin/engine/win/SkinCacheImage.h"
#include "skin/forms/SkProviderPart.h"

namespace ad::skin::forms {

class TSkinProvider;
struct TSkFormAnimationRun;

class TSkFormAnimations : public TSkProviderPart {
public:
    explicit TSkFormAnimations(TSkinProvider& owner);
    ~TSkFormAnimations();

    // ---- The running minimise, restore or move animation ----
    // Its timer (null when none).
    TSkThreadedTimer* Timer() const { return timer_.get(); }
    void SetTimer(std::unique_ptr<TSkThreadedTimer> timer) { timer_ = std::move(timer); }
    void StopTimer() { timer_.reset(); }

    // ---- The running show, hide or skin-change animation ----
    // Held until its last frame (null when none).
    TSkFormAnimationRun* Run() const { return run_.get(); }
    void SetRun(std::unique_ptr<TSkFormAnimationRun> run);
    void FreeRun();

    // ---- Show and hide ----
    bool ShowRunning() const { return showRunning_; }
    void SetShowRunning(bool on) { showRunning_ = on; }
    // The look the form has now, kept for its hide animation.
    void KeepHideImage();
    // The form hid: the kept look animates away (or the form forgets it).
    void PlayHide();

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
};

}  // namespace ad::skin::forms
