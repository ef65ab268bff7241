// The show and hide animations of skinned forms over the layered animation
// of the skin engine.
#include "skin/forms/SkinFormAnimation.h"

#include <algorithm>

#include "framework/Forms.h"
#include "framework/RedrawFlags.h"
#include "skin/engine/image/SkinAlphaDraw.h"
#include "skin/engine/skinfile/SkinAnimation.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/SkGlowForm.h"
#include "skin/forms/SkGlowEffect.h"
#include "skin/forms/provider/SkinProvider.h"

namespace ad::skin::forms {

namespace {

constexpr UINT kUnderFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER;

// Adds WS_EX_LAYERED so frames can be drawn as layered images, and WS_EX_NOACTIVATE so the
// animation window never takes focus. It then places the window at bounds above all others, or
// topmost for a topmost form, without activating it.
void MakeAnimationWindow(HWND window, bool topmost, const RECT& bounds) {
    ::SetWindowLongPtrW(window, GWL_EXSTYLE,
                        ::GetWindowLongPtrW(window, GWL_EXSTYLE) | WS_EX_NOACTIVATE | WS_EX_LAYERED);
    ::SetWindowPos(window, topmost ? HWND_TOPMOST : HWND_TOP, bounds.left, bounds.top, bounds.right - bounds.left,
                   bounds.bottom - bounds.top, SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

// The run is freed after the frame that ended it (it may not go inside its own timer).
void ReleaseRun(TSkinProvider& provider) {
    // Without a window handle nothing is posted, and the run stays with the provider until the
    // next FreeRun.
    if (HWND wnd = provider.Wnd()) ::PostMessageW(wnd, FormAnimationDoneMessage(), 0, 0);
}

// The OnFinished step of a show. The form returns to its own alpha or drops its layered style, and
// goes under the animation window so it is already visible when that window goes. The border
// window gets its region back, the glow form is destroyed, and the run is released.
void EndShow(TSkinProvider& provider) {
    TSkFormAnimationRun* run = provider.Animations().Run();
    HWND wnd = provider.Wnd();
    // Cleared before the early return, so a show that ends without a run or window never leaves
    // the flag set.
    provider.Animations().SetShowRunning(false);
    if (!run || !wnd) return;
    TForm* form = provider.OwnerForm();
    // The form shows itself again, under the animation window.
    if (form && form->AlphaBlend()) SetWindowAlpha(wnd, true, form->AlphaBlendValue());
    else ::SetWindowLongPtrW(wnd, GWL_EXSTYLE, ::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & ~LONG_PTR(WS_EX_LAYERED));
    // run->Window exists only when a glow form carried the frames; on the border window there is
    // nothing to go under.
    if (run->Window && run->Window->HandleAllocated())
        ::SetWindowPos(wnd, run->Window->Handle(), 0, 0, 0, 0, kUnderFlags);
    if (TSkBorderForm* border = provider.BorderForm()) {
        border->Animating = false;
        border->ApplyRegion();
        // BgChanged makes the border window repaint its background in the next update, not keep
        // the animation image.
        provider.SkinData->BgChanged = true;
        border->UpdateBorderWindow(true);
    }
    ::RedrawWindow(wnd, nullptr, nullptr, kRedrawWholeNow);
    run->Window.reset();
    ReleaseRun(provider);
    // The kind passed is 0 for a show, 1 for a hide (see EndHide).
    if (provider.OnAfterAnimation) provider.OnAfterAnimation(0);
}

// The OnFinished step of a hide. The hidden form gets its normal style back, so a later show
// starts from it. The border window is freed rather than updated, since the form is no longer
// shown.
void EndHide(TSkinProvider& provider) {
    TSkFormAnimationRun* run = provider.Animations().Run();
    if (!run) return;
    if (HWND wnd = provider.Wnd()) {
        TForm* form = provider.OwnerForm();
        if (form && form->AlphaBlend()) SetWindowAlpha(wnd, true, form->AlphaBlendValue());
        else ::SetWindowLongPtrW(wnd, GWL_EXSTYLE, ::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & ~LONG_PTR(WS_EX_LAYERED));
    }
    if (TSkBorderForm* border = provider.BorderForm()) {
        border->Animating = false;
        border->FreeBorderWindow();
    }
    run->Window.reset();
    // Clears the hide-image state, so no image taken for this hide outlives it.
    provider.SetFormState(provider.FormState() & ~kFsHideImage);
    ReleaseRun(provider);
    if (provider.OnAfterAnimation) provider.OnAfterAnimation(1);
}

// Ends a skin change. Unlike EndShow, it removes no layered style, because AnimateSkinChange added
// none to the form. The old look goes before ShowNewLook, and the new-look window only after it.
void EndSkinChange(TSkinProvider& provider) {
    TSkFormAnimationRun* run = provider.Animations().Run();
    if (!run) return;
    if (HWND wnd = provider.Wnd()) {
        TForm* form = provider.OwnerForm();
        if (form && form->AlphaBlend()) SetWindowAlpha(wnd, true, form->AlphaBlendValue());
    }
    if (TSkBorderForm* border = provider.BorderForm()) border->Animating = false;
    run->OldLookWindow.reset();
    run->OldLook.reset();
    provider.ShowNewLook();
    run->Window.reset();
    ReleaseRun(provider);
}

// The window the frames go to, placed over the form (bounds): the border
// window (its region off meanwhile) or, without one, a new glow form whose
// image has the corners the form's region cuts made transparent.
HWND TakeAnimationWindow(TSkinProvider& provider, TSkFormAnimationRun& run, TSkinCacheImage& image, RECT& bounds) {
    ::GetWindowRect(provider.Wnd(), &bounds);
    HWND window = nullptr;
    if (TSkBorderForm* border = provider.BorderForm(); border && border->Handle()) {
        window = border->Handle();
        // The border window reaches beyond the form. With LeftOffset 8 and the form's left at 150,
        // the animation window starts at 142.
        bounds.left -= border->LeftOffset();
        bounds.top -= border->TopOffset();
        ::SetWindowRgn(window, nullptr, FALSE);
        border->Animating = true;
        run.OnBorder = true;
    } else {
        const TImageView32 view = image.View();
        // Zeroes colour and alpha in each rectangle the form's region masks, so those corners come
        // out transparent.
        for (const TRect& r : provider.Region().MaskRects()) FillRect32(view, r, 0, 0);
        // Owned by the run; the End functions reset it to destroy the window.
        run.Window = std::make_unique<TSkGlowForm>(nullptr);
        window = run.Window->Handle();
    }
    // The size comes from the image, not the form, so frame and shadow parts beyond the form are
    // covered too.
    bounds.right = bounds.left + image.Width();
    bounds.bottom = bounds.top + image.Height();
    return window;
}

// The form's image made afresh (with its children) for an animation of it;
// a running animation ends first. Null when there is none.
std::unique_ptr<TSkinCacheImage> FreshAnimationImage(TSkinProvider& provider) {
    // Draws out and drops any running animation at once, instead of waiting for the posted done
    // message.
    FinishFormAnimation(provider);
    provider.Animations().FreeRun();
    provider.SkinData->BgChanged = true;
    // BgChanged and PrepareCache make the copied image show the form as it is now.
    provider.PrepareCache();
    std::unique_ptr<TSkinCacheImage> image = provider.Painter().CopyFormImage();
    if (!image || image->Empty()) return nullptr;
    return image;
}

// The animation window taken and placed over the form (bounds), on top
// (topmost for a topmost form); null when there is none.
HWND PlaceAnimationWindow(TSkinProvider& provider, TSkFormAnimationRun& run, TSkinCacheImage& image, RECT& bounds) {
    HWND window = TakeAnimationWindow(provider, run, image, bounds);
    if (!window) return nullptr;
    const bool topmost = (::GetWindowLongPtrW(provider.Wnd(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    MakeAnimationWindow(window, topmost, bounds);
    return window;
}

// The run goes to the provider and draws its first frame now, the others on
// the timer (all at once when the program ends).
void Launch(TSkinProvider& provider, std::unique_ptr<TSkFormAnimationRun> run, HWND window,
            const TSkinCacheImage& image, std::vector<TAnimationFrame> frames, std::function<void()> onFinished,
            std::function<void(size_t, int)> onFrame = nullptr) {
    run->Planned = frames.size();
    // Planned was read above, because frames is moved into the animation here.
    run->Animation = std::make_unique<TSkLayeredAnimation>(window, image.View(), std::move(frames));
    run->Animation->OnFinished = std::move(onFinished);
    run->Animation->OnFrame = std::move(onFrame);
    // The run must be set before Start: a single-frame animation finishes inside Start, and the
    // End functions find the run only through the provider.
    provider.Animations().SetRun(std::move(run));
    ::ShowWindow(window, SW_SHOWNOACTIVATE);
    provider.Animations().Run()->Animation->Start();
    // When the application is terminating, every frame is drawn now instead of on the timer.
    if (Application && Application->Terminated()) FinishFormAnimation(provider);
}

}  // namespace

UINT FormAnimationDoneMessage() {
    // Registered on the first call only; later calls return the same id.
    static const UINT message = ::RegisterWindowMessageW(L"AdSkinFormAnimationDone");
    return message;
}

void FinishFormAnimation(TSkinProvider& provider) {
    // Does nothing when no run or no animation exists.
    if (provider.Animations().Run() && provider.Animations().Run()->Animation)
        provider.Animations().Run()->Animation->RunToEnd();
}

bool AnimateFormShow(TSkinProvider& provider, int time, int alpha, int mode) {
    TForm* form = provider.OwnerForm();
    HWND wnd = provider.Wnd();
    if (!form || !wnd || !provider.SkinData || ::IsIconic(wnd)) return false;
    // A form without a border always grows, whatever mode was asked.
    if (form->BorderStyle == TFormBorderStyle::bsNone) mode = amGrow;
    std::unique_ptr<TSkinCacheImage> image = FreshAnimationImage(provider);
    if (!image) return false;

    auto run = std::make_unique<TSkFormAnimationRun>();
    // Made first so that, with extended borders, TakeAnimationWindow finds a border window with a
    // handle to draw on.
    if (TSkBorderForm* border = provider.BorderForm()) border->CreateBorderWindow();
    RECT bounds{};
    HWND window = PlaceAnimationWindow(provider, *run, *image, bounds);
    if (!window) return false;
    std::vector<TAnimationFrame> frames = ShowAnimationFrames(time, alpha, mode, {image->Width(), image->Height()}, false);
    // Set before Launch; EndShow clears it, even on its early return.
    provider.Animations().SetShowRunning(true);
    // The provider is captured by pointer because the callback runs after this call has returned.
    TSkinProvider* p = &provider;
    Launch(provider, std::move(run), window, *image, std::move(frames), [p] { EndShow(*p); });
    return true;
}

bool AnimateSkinChange(TSkinProvider& provider, std::unique_ptr<TSkinCacheImage> oldLook, int time, int alpha,
                       int mode) {
    TForm* form = provider.OwnerForm();
    HWND wnd = provider.Wnd();
    if (!form || !wnd || !provider.SkinData || ::IsIconic(wnd)) return false;
    std::unique_ptr<TSkinCacheImage> image = FreshAnimationImage(provider);
    if (!image) return false;

    auto run = std::make_unique<TSkFormAnimationRun>();
    run->SkinChange = true;
    RECT bounds{};
    HWND window = PlaceAnimationWindow(provider, *run, *image, bounds);
    if (!window) return false;
    // On the border the old look stays beneath the new one while it fades.
    if (run->OnBorder && oldLook && !oldLook->Empty()) {
        run->OldLook = std::move(oldLook);
        run->OldLookWindow = std::make_unique<TSkGlowForm>(nullptr);
        HWND old = run->OldLookWindow->Handle();
        ::SetWindowPos(old, window, bounds.left, bounds.top, run->OldLook->Width(), run->OldLook->Height(),
                       SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        // Clamped before the cast to a byte, so an alpha of 300 gives 255, not a wrapped value.
        SetLayeredImage(old, run->OldLook->Dib(), uint8_t(std::clamp(alpha, 0, 255)));
        ::ShowWindow(old, SW_SHOWNOACTIVATE);
    }
    std::vector<TAnimationFrame> frames = ShowAnimationFrames(time, alpha, mode, {image->Width(), image->Height()}, false);
    TSkinProvider* p = &provider;
    // A raw pointer, valid while the provider holds the run. Each frame it sets the old look's
    // alpha from OldLookAlpha for the frames shown so far.
    TSkFormAnimationRun* r = run.get();
    Launch(provider, std::move(run), window, *image, std::move(frames), [p] { EndSkinChange(*p); },
           [r, alpha](size_t, int shown) {
               if (r->OldLookWindow && r->OldLookWindow->HandleAllocated())
                   SetLayeredImage(r->OldLookWindow->Handle(), r->OldLook->Dib(), uint8_t(OldLookAlpha(alpha, shown)));
           });
    return true;
}

bool AnimateFormHide(TSkinProvider& provider, std::unique_ptr<TSkinCacheImage> image) {
    ClearAllGlows(false);
    TForm* form = provider.OwnerForm();
    HWND wnd = provider.Wnd();
    // MDI children and missing or empty images are not animated.
    if (!form || !wnd || form->FormStyle() == TFormStyle::fsMDIChild || !image || image->Empty()) return false;
    TSkinManager* manager = provider.Manager();
    if (!manager) return false;
    const int alpha = form->AlphaBlend() ? form->AlphaBlendValue() : 255;
    std::vector<TAnimationFrame> frames =
        HideAnimationFrames(manager->AnimEffects.FormHide.Time, alpha, int(manager->AnimEffects.FormHide.Mode),
                            {image->Width(), image->Height()});
    // Checked before FinishFormAnimation, so a hide with no frames does not cut short a show that
    // is running.
    if (frames.empty()) return false;
    FinishFormAnimation(provider);
    provider.Animations().FreeRun();

    auto run = std::make_unique<TSkFormAnimationRun>();
    run->Hiding = true;
    RECT bounds{};
    // The saved image is used as given, and no border window is created here. The border serves
    // only if it still has a handle, and otherwise a glow form does.
    HWND window = TakeAnimationWindow(provider, *run, *image, bounds);
    if (!window) return false;
    MakeAnimationWindow(window, (::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, bounds);
    TSkinProvider* p = &provider;
    Launch(provider, std::move(run), window, *image, std::move(frames), [p] { EndHide(*p); });
    return true;
}

}  // namespace ad::skin::forms
