// The fade timer and the state-change animations.
#include "skin/engine/win/SkThreadedTimer.h"

#include <algorithm>
#include <cmath>

#include "framework/Forms.h"
#include "framework/Handles.h"
#include "framework/StdCtrls.h"
#include "skin/engine/win/SkinCommonData.h"
#include "skin/engine/win/SkinControlImage.h"
#include "skin/engine/win/SkinDataMessages.h"
#include "skin/engine/win/SkinManager.h"

namespace ad::skin {

// Returns before creating the inner timer when the application is already terminating, so every
// later member must cope with a null `inner_`. Otherwise the timer starts enabled with a 1000 ms
// interval, but the inner timer stays off until `UpdateTimer` arms it.
TSkThreadedTimer::TSkThreadedTimer(TComponent* AOwner) : TComponent(AOwner) {
    if (Application && Application->Terminated()) return;
    enabled_ = true;
    interval_ = 1000;
    inner_ = std::make_unique<TTimer>(nullptr);
    inner_->SetEnabled(false);
    inner_->SetInterval(interval_);
    // Handler for the inner timer's tick. `inTick_` keeps a tick from starting while another is
    // still running, and no tick runs during teardown.
    inner_->OnTimer = [this](TObject*) {
        if (!inner_ || !inner_->Enabled() || inTick_ || destroying_) return;
        inTick_ = true;
        // The guard object clears `inTick_` on every exit from this handler, including an
        // exception thrown out of `TimerTick`.
        struct TReset {
            bool& flag;
            ~TReset() { flag = false; }
        } reset{inTick_};
        TimerTick();
    };
}

// Leaves the timer disabled, so nothing fires until `SetEnabled(true)`. Installing the step
// handler gives `UpdateTimer` a handler to arm for even before a `StepCallback` is set.
TSkThreadedTimer::TSkThreadedTimer(TComponent* AOwner, bool installStep) : TSkThreadedTimer(AOwner) {
    SetEnabled(false);
    OwnerComponent = AOwner;
    if (installStep) SetOnTimer([this](TObject*) { DoStep(); });
}

// Stops the inner timer before anything is released, so no tick arrives mid-teardown.
// `destroying_` makes the release run once and tells tick paths and `FadeStep` to bail out.
TSkThreadedTimer::~TSkThreadedTimer() {
    enabled_ = false;
    if (inner_) inner_->SetEnabled(false);
    if (!destroying_) {
        destroying_ = true;
        inner_.reset();
        TargetImage.reset();
        WorkImage.reset();
        StartImage.reset();
    }
}

void TSkThreadedTimer::SetEnabled(bool value) {
    // Setting the current value again does nothing, so the inner timer is not restarted
    // needlessly.
    if (value == enabled_) return;
    enabled_ = value;
    UpdateTimer();
}

void TSkThreadedTimer::SetInterval(unsigned value) {
    if (value == interval_) return;
    interval_ = value;
    if (inner_) inner_->SetInterval(value);
    UpdateTimer();
}

void TSkThreadedTimer::SetOnTimer(TNotifyEvent value) {
    onTimer_ = std::move(value);
    UpdateTimer();
}

void TSkThreadedTimer::SetThreadPriority(TThreadPriority value) {
    if (value == priority_) return;
    priority_ = value;
    UpdateTimer();
}

// Rebuilds the inner timer's state from `enabled_`, `interval_` and the handlers.
void TSkThreadedTimer::UpdateTimer() {
    if (!inner_) return;
    // Always disarms first, so any change restarts the countdown. The timer is re-armed only when
    // the interval is nonzero, the timer is enabled and a handler exists. For example, `StartFade`
    // sets a 10 ms interval while disabled, and nothing fires until its final `SetEnabled(true)`.
    inner_->SetEnabled(false);
    if (interval_ != 0 && enabled_ && (onTimer_ || StepCallback)) {
        inner_->SetInterval(interval_);
        inner_->SetEnabled(true);
    }
}

bool TSkThreadedTimer::InnerTimerActive() const { return inner_ && inner_->Enabled() && inner_->Interval() != 0; }

// Runs one tick synchronously, but only while the inner timer is armed and no tick is already
// running.
void TSkThreadedTimer::Tick() {
    if (!InnerTimerActive() || inTick_ || destroying_) return;
    inTick_ = true;
    TimerTick();
    inTick_ = false;
}

void TSkThreadedTimer::TimerTick() {
    if (destroying_ || !enabled_) return;
    // A step callback takes precedence over `onTimer_`. The counter advances before the call, so
    // with `StepCount` 3 the callback sees 1, 2 and 3, and the fourth tick disables the timer. The
    // callback's return value is ignored here.
    if (StepCallback) {
        ++Fade.Counter;
        if (Fade.Counter > Fade.StepCount) SetEnabled(false);
        else StepCallback(Data, Fade.Counter);
    } else if (onTimer_) {
        onTimer_(this);
    }
}

// Runs the step callback at the current counter without advancing it. A false result stops the
// timer and marks the fade as finished.
void TSkThreadedTimer::DoStep() {
    if (!enabled_ || !StepCallback || destroying_) return;
    if (!StepCallback(Data, Fade.Counter)) {
        SetEnabled(false);
        Fade.Kind = kFadeNone;
    }
}

// ---- Fades ---------------------------------------------------------------------------

int EnsureFadeTimer(TSkinCommonData* data, int kind) {
    // A timer already exists: report the steps left in its fade so a new fade can take over from
    // the running one. A new timer reports 0.
    if (data->FadeTimer) return FadeStepsLeft(data->FadeTimer->Fade);
    // The data is its only owner: no owner component frees it behind the data's back.
    auto timer = std::make_unique<TSkThreadedTimer>(nullptr, true);
    timer->Data = data;
    // A fade-out starts from full level.
    if (kind == kFadeOut) timer->Fade.Level = 255;
    data->FadeTimer = std::move(timer);
    return 0;
}

// Copies `rect` of `source` into `target`, sized to the rect. Target pixels whose source position
// lies outside `source` keep whatever value they had. For example, with `rect.Left` -2 the first
// two columns are skipped.
void CopyImageRect(std::unique_ptr<TSkinCacheImage>& target, const TSkinCacheImage& source, const TRect& rect) {
    if (!target) target = std::make_unique<TSkinCacheImage>();
    if (!target->SetSize(rect.Width(), rect.Height()) || target->Empty() || source.Empty()) return;
    // Completes pending GDI drawing before the bitmaps' memory is read and written directly.
    GdiFlush();
    const TImageView32 t = target->View(), s = source.View();
    for (int y = 0; y < t.Height; ++y) {
        const int sy = rect.Top + y;
        if (sy < 0 || sy >= s.Height) continue;
        for (int x = 0; x < t.Width; ++x) {
            const int sx = rect.Left + x;
            if (sx >= 0 && sx < s.Width) SetPixel32(t, x, y, GetPixel32(s, sx, sy));
        }
    }
}

void StartFade(TSkinCommonData* data, int stepsLeft, bool fast, int kind, TSkFadeStepCallback callback) {
    TSkThreadedTimer* timer = data ? data->FadeTimer.get() : nullptr;
    if (!timer) return;
    // Stops ticks while the fade state is rewritten. The old kind is read before `StartFadeMath`
    // overwrites it.
    timer->SetEnabled(false);
    timer->Data = data;
    const int oldKind = timer->Fade.Kind;
    StartFadeMath(timer->Fade, stepsLeft, fast, kind, timer->WorkImage != nullptr);
    // When fading to a state, or fading in right after a state fade, the start image becomes the
    // last blended frame. The new fade then begins from what is on screen, not from the old cache.
    if ((kind == kFadeToState || (kind == kFadeIn && oldKind == kFadeToState)) && timer->WorkImage)
        CopyImageRect(timer->StartImage, *timer->WorkImage,
                      {0, 0, timer->WorkImage->Width(), timer->WorkImage->Height()});
    timer->SetInterval(10);
    // The callback is set before enabling, so `UpdateTimer` sees a handler and arms the inner
    // timer.
    timer->StepCallback = std::move(callback);
    timer->SetEnabled(true);
}

namespace {

// A button's graphic children lie over its face: the rebuilt image the fade
// blends towards has them painted in, or the fade would cover them.
void PaintButtonChildrenIntoCache(TSkinCommonData& data) {
    TWinControl* control = data.OwnerControl;
    if (!control || control->ControlCount() == 0 || !data.CacheImage || !data.CacheImage->Handle()) return;
    if (!dynamic_cast<TButton*>(control) && !dynamic_cast<TButtonControl*>(control)) return;
    BitmapDC dc(data.CacheImage->Handle());
    if (!dc.Get()) return;
    PaintChildrenToDC(dc.Get(), control, false, nullptr, {0, 0});
    ::GdiFlush();
}

}  // namespace

void StartStateFade(TSkinCommonData* data, int kind, TSkFadeStepCallback callback, bool fast) {
    if (!data) return;
    const int stepsLeft = EnsureFadeTimer(data, kind);
    TSkThreadedTimer* timer = data->FadeTimer.get();
    if (!timer) return;
    // A request for the fade kind already running is ignored.
    if (timer->Fade.Kind != kFadeNone && timer->Fade.Kind == kind) return;
    if (!data->CacheImage) return;
    // A work image of a stale size is dropped. `StartFadeMath` then treats the fade as having no
    // frame to continue from, and `StartFade` does not copy it.
    if (timer->WorkImage &&
        (timer->WorkImage->Width() != data->CacheImage->Width() || timer->WorkImage->Height() != data->CacheImage->Height()))
        timer->WorkImage.reset();
    const TRect whole{0, 0, data->CacheImage->Width(), data->CacheImage->Height()};
    // Snapshots the cache before the owner rebuilds it, to serve as the fade's start.
    CopyImageRect(timer->StartImage, *data->CacheImage, whole);
    if (data->BgChanged) {
        LRESULT failed = 0;
        // Asks the owner to rebuild the cache for the new state. A nonzero result stops the timer.
        if (data->OwnerControl) failed = SendControlCommand(data->OwnerControl, SKC_CACHEVALID);
        else if (HWND wnd = data->OwnerHandle()) failed = SendSkinCommand(wnd, SKC_CACHEVALID);
        if (failed) timer->SetEnabled(false);
        else PaintButtonChildrenIntoCache(*data);
    }
    // The cache is checked again after the command, before it is used as the target.
    if (!data->CacheImage) return;
    CopyImageRect(timer->TargetImage, *data->CacheImage, {0, 0, data->CacheImage->Width(), data->CacheImage->Height()});
    StartFade(data, stepsLeft, fast, kind, std::move(callback));
    // Draws the first frame immediately instead of waiting one interval.
    timer->DoStep();
}

bool FadeStep(TSkinCommonData* data, int counter) {
    (void)counter;
    TSkThreadedTimer* timer = data ? data->FadeTimer.get() : nullptr;
    if (!timer || timer->IsDestroying()) return false;
    HWND wnd = data->OwnerHandle();
    if (!wnd || timer->Fade.StepCount <= 0 || !data->CacheImage || !timer->StartImage || !timer->TargetImage)
        return false;
    const TSkinCacheImage& cache = *data->CacheImage;
    // Each step restarts from the start image and blends in the target at this step's weight, so
    // blends do not accumulate from frame to frame.
    CopyImageRect(timer->WorkImage, *timer->StartImage, {0, 0, cache.Width(), cache.Height()});
    const TFadeStepResult step = AdvanceFadeLevel(timer->Fade);
    const TImageView32 work = timer->WorkImage->View(), target = timer->TargetImage->View();
    if (!work.Empty() && !target.Empty())
        BlendBitmapConst(work, target, step.TargetWeight, {0, 0}, {0, 0, target.Width, target.Height});
    {
        WindowDC dc(wnd);
        if (dc.Get()) {
            // Clears right-to-left layout so the cached image is not drawn mirrored.
            if (GetLayout(dc.Get()) & LAYOUT_RTL) SetLayout(dc.Get(), 0);
            timer->WorkImage->Draw(dc.Get(), 0, 0, {0, 0, cache.Width(), cache.Height()});
        }
    }
    TFadeState& f = timer->Fade;
    // Mid-fade steps only update the glow. During a fade-out, an alpha below 10 zeroes the level
    // and hides the glow early.
    if (f.Counter < f.StepCount) {
        if (data->GlowIndex >= 0) SetGlowAlpha(data->GlowIndex, step.Alpha);
        if (f.Kind == kFadeOut && step.Alpha < 10) {
            f.Level = 0;
            HideGlow(data->GlowIndex, false);
        }
        return true;
    }
    if (f.Kind == kFadeOut && step.Alpha > 0) {
        // Not faded out yet: the last step runs again until it is.
        if (data->GlowIndex >= 0) SetGlowAlpha(data->GlowIndex, step.Alpha);
        // With `StepCount` 3 the counter drops back to 2, so the next `TimerTick` runs step 3
        // again instead of passing `StepCount` and disabling.
        --f.Counter;
        return true;
    }
    // Finishing: a fade-out also stops the fade, and any kind but fade-in hides the glow.
    // Returning false stops the timer when called from `DoStep`.
    const int kind = f.Kind;
    if (kind == kFadeOut) data->StopFade();
    if (kind != kFadeIn) HideGlow(data->GlowIndex, false);
    return false;
}

bool GlowFadeStep(TSkinCommonData* data, int counter) {
    TSkThreadedTimer* timer = data ? data->FadeTimer.get() : nullptr;
    if (!timer || !data->OwnerControl || data->OwnerControl->Destroying() || timer->Fade.StepCount <= 0) return false;
    TFadeState& f = timer->Fade;
    // Unlike `FadeStep`, this uses the passed counter. The last step it sees ends the glow fade.
    if (counter >= f.StepCount) {
        const int kind = f.Kind;
        if (kind != kFadeIn) HideGlow(data->GlowIndex, false);
        if (kind == kFadeOut) data->StopFade();
        return false;
    }
    // Without a glow, steps keep running but change nothing.
    if (data->GlowIndex < 0) return true;
    // Level moves by `Step` up for fade-in and down otherwise, and is clamped for the alpha. For
    // example, 250 plus 20 gives 270, which is set as 255.
    f.Level += f.Kind == kFadeIn ? f.Step : -f.Step;
    SetGlowAlpha(data->GlowIndex, int(std::clamp(std::round(f.Level), 0.0, 255.0)));
    return true;
}

void AnimateStateChange(TSkinCommonData* data, int kind, TSkFadeStepCallback callback, bool withGlow, bool fast,
                        bool allow) {
    if (!data || !data->IsSkinActive()) return;
    TSkinManager* manager = data->SkinManager();
    // Animates only when allowed, not loading, with a cache present, no pending rebuild and the
    // manager's effects permitting it. Otherwise the owner is just invalidated.
    const bool fade = allow && !SkinLoading() && !ProviderNoAnimation() && data->CacheImage && !data->BgChanged &&
                      manager && manager->Effects.AllowAnimation();
    if (fade) {
        if (withGlow && kind < 100 && data->GlowIndex < 0) ShowHoverGlow(data, false, nullptr, -1, false, 0);
        // Marks the cache stale so `StartStateFade` has the owner rebuild the target image.
        data->BgChanged = true;
        StartStateFade(data, kind, std::move(callback), fast);
        return;
    }
    data->InvalidateOwner(false);
    if (!withGlow) return;
    // Without a fade, the glow jumps straight to its end state: full alpha while the mouse is over
    // the control, hidden otherwise.
    if (data->MouseAbove) {
        if (kind < 100 && data->GlowIndex < 0) ShowHoverGlow(data, false, nullptr, -1, false, 255);
    } else {
        HideGlow(data->GlowIndex, false);
    }
}

}  // namespace ad::skin
