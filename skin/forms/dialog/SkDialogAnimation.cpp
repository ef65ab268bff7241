// The show and hide animations of skinned standard dialogs over the layered
// animation of the skin engine.
#include "skin/forms/dialog/SkDialogAnimation.h"

#include "framework/RedrawFlags.h"
#include "skin/engine/image/SkinBitmaps.h"
#include "skin/engine/skinfile/SkinAnimation.h"
#include "skin/engine/win/SkinGdiPaint.h"
#include "skin/engine/win/SkinWindowAnimation.h"
#include "skin/forms/dialog/SkDialogWnd.h"
#include "skin/forms/SkGlowForm.h"
#include "skin/forms/SkinFormAnimation.h"
#include "skin/forms/SkinFormServices.h"

namespace ad::skin::forms {

namespace {

// A glow form over the dialog's window rectangle that the frames go to.
std::unique_ptr<TSkGlowForm> AnimationWindowOver(HWND dialog) {
    // Stays all zero if the dialog's rectangle can't be read, which leaves the overlay at the
    // origin with no size.
    RECT bounds{};
    ::GetWindowRect(dialog, &bounds);
    auto window = std::make_unique<TSkGlowForm>(nullptr);
    HWND wnd = window->Handle();
    ::SetWindowLongPtrW(wnd, GWL_EXSTYLE, ::GetWindowLongPtrW(wnd, GWL_EXSTYLE) | WS_EX_NOACTIVATE | WS_EX_LAYERED);
    // The overlay takes the dialog's topmost state so that it stays above the dialog in the
    // z-order.
    const bool topmost = (::GetWindowLongPtrW(dialog, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    ::SetWindowPos(wnd, topmost ? HWND_TOPMOST : HWND_TOP, bounds.left, bounds.top, bounds.right - bounds.left,
                   bounds.bottom - bounds.top, SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    return window;
}

// After the last frame: the window's work is done; the adapter frees the run
// once the animation's timer has returned.
void ReleaseRun(HWND dialog) {
    // This runs from inside the animation's finish callback, so the run is not freed here but by a
    // posted message once the timer has returned; a dialog already destroyed gets no message.
    if (::IsWindow(dialog)) ::PostMessageW(dialog, FormAnimationDoneMessage(), 0, 0);
}

// The run goes to the dialog and draws its first frame now, the others on
// the timer (all at once when the program ends).
void Launch(TSkDialogWnd& dialog, std::unique_ptr<TSkFormAnimationRun> run, const TSkinCacheImage& image,
            std::vector<TAnimationFrame> frames, std::function<void()> onFinished) {
    HWND window = run->Window->Handle();
    // Recorded before the frames are moved into the animation.
    run->Planned = frames.size();
    run->Animation = std::make_unique<TSkLayeredAnimation>(window, image.View(), std::move(frames));
    run->Animation->OnFinished = std::move(onFinished);
    // The dialog owns the run before Start, because Start draws the first frame at once.
    dialog.Animation = std::move(run);
    ::ShowWindow(window, SW_SHOWNOACTIVATE);
    dialog.Animation->Animation->Start();
    // Once the application has terminated, the remaining frames are drawn here in one go; this
    // happens only while the dialog still holds the run.
    if (Application && Application->Terminated() && dialog.Animation) dialog.Animation->Animation->RunToEnd();
}

}  // namespace

std::unique_ptr<TSkinCacheImage> GrabDialogImage(TSkDialogWnd& dialog) {
    HWND wnd = dialog.WindowHandle();
    // The adapter's cache must hold the current skinned frame before it is copied.
    if (!::IsWindow(wnd) || !dialog.PrepareCache()) return nullptr;
    auto image = std::make_unique<TSkinCacheImage>();
    // A copy, so that later repaints of the cache leave the animation's image unchanged.
    image->Assign(*dialog.SkinData()->CacheImage);
    if (image->Empty()) return nullptr;
    {
        OwnedMemoryDC dc(::CreateCompatibleDC(nullptr));
        SelectObjectScope bitmap(dc.Get(), image->Handle());
        ::SetWindowOrgEx(dc.Get(), -dialog.BorderWidth(), -dialog.TopOffset(), nullptr);
        PrintChildWindows(wnd, dc.Get());
        ::GdiFlush();
    }
    const TImageView32 view = image->View();
    // Every pixel is made opaque first; then the pixels the region cuts from the corners are
    // zeroed in all four channels, so they are fully transparent.
    SetRectAlpha(view, view.Bounds(), 255);
    TSkDialogWnd::ForEachCutCornerPixel(view, [&](int x, int y) {
        uint8_t* pixel = view.Pixel(x, y);
        pixel[0] = pixel[1] = pixel[2] = pixel[3] = 0;
    });
    return image;
}

bool AnimateDialogShow(TSkDialogWnd& dialog, int time, int alpha, int mode) {
    HWND wnd = dialog.WindowHandle();
    if (!::IsWindow(wnd) || ::IsIconic(wnd) || !LayeredWindowsAvailable()) return false;
    // Any earlier run is dropped before a new image is grabbed.
    dialog.Animation.reset();
    std::unique_ptr<TSkinCacheImage> image = GrabDialogImage(dialog);
    if (!image) return false;
    auto run = std::make_unique<TSkFormAnimationRun>();
    run->Window = AnimationWindowOver(wnd);
    std::vector<TAnimationFrame> frames =
        ShowAnimationFrames(time, alpha, mode, {image->Width(), image->Height()}, true);
    // The dialog shows under the frames, see-through until the last one.
    const bool wasLayered = (::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
    // Alpha 1 keeps the dialog shown and layered but nearly invisible while the overlay plays.
    SetWindowAlpha(wnd, true, 1);
    HWND window = run->Window->Handle();
    // The callback captures handles rather than the dialog, so it can run after the dialog has
    // gone, which the IsWindow check covers.
    Launch(dialog, std::move(run), *image, std::move(frames), [wnd, window, wasLayered] {
        if (!::IsWindow(wnd)) return;
        if (wasLayered) SetWindowAlpha(wnd, true, 255);
        else ::SetWindowLongPtrW(wnd, GWL_EXSTYLE, ::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & ~LONG_PTR(WS_EX_LAYERED));
        ::SetWindowPos(wnd, window, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        ::RedrawWindow(wnd, nullptr, nullptr, kRedrawWholeNow);
        ::ShowWindow(window, SW_HIDE);
        ReleaseRun(wnd);
    });
    return true;
}

bool AnimateDialogHide(TSkDialogWnd& dialog) {
    HWND wnd = dialog.WindowHandle();
    TSkinManager* manager = dialog.SkinManager();
    // The grabbed image leaves the dialog even when no animation starts.
    std::unique_ptr<TSkinCacheImage> image = std::move(dialog.HideImage);
    if (!manager || !image || image->Empty() || !LayeredWindowsAvailable()) return false;
    std::vector<TAnimationFrame> frames =
        HideAnimationFrames(manager->AnimEffects.DialogHide.Time, 255, int(manager->AnimEffects.DialogHide.Mode),
                            {image->Width(), image->Height()});
    // An empty frame list starts nothing and leaves any earlier run in place.
    if (frames.empty()) return false;
    dialog.Animation.reset();
    auto run = std::make_unique<TSkFormAnimationRun>();
    run->Hiding = true;
    run->Window = AnimationWindowOver(wnd);
    HWND window = run->Window->Handle();
    Launch(dialog, std::move(run), *image, std::move(frames), [wnd, window] {
        ::ShowWindow(window, SW_HIDE);
        ReleaseRun(wnd);
    });
    return true;
}

}  // namespace ad::skin::forms
