// The animation-running flag, window helpers, layered images and the
// timer-driven animations of layered windows.
#include "skin/engine/win/SkinWindowAnimation.h"

#include <cstring>

#include "framework/WinGeometry.h"
#include "skin/engine/win/SkinDwm.h"
#include "skin/engine/win/SkinGdiPaint.h"
#include "skin/engine/win/SkinMessaging.h"

namespace ad::skin {

// The old value is captured before the flag is set and restored by the destructor. Nested scopes
// therefore leave the flag as they found it, as long as they end in reverse order.
TAnimationRunningScope::TAnimationRunningScope() : previous_(SkinAnimationRunning()) { SetSkinAnimationRunning(true); }
TAnimationRunningScope::~TAnimationRunningScope() { SetSkinAnimationRunning(previous_); }

// If GetCursorPos fails, the point stays (0, 0).
TPoint GetCursorPoint() {
    POINT p{};
    ::GetCursorPos(&p);
    return {p.x, p.y};
}

// The loop climbs GetParent until it returns null and returns the last window reached. A window
// with no parent is returned unchanged.
HWND RootWindow(HWND wnd) {
    while (HWND parent = ::GetParent(wnd)) wnd = parent;
    return wnd;
}

std::string GetWndClassName(HWND wnd) {
    // The buffer holds 128 characters plus the terminator. A failed call (n of 0) gives an empty
    // string.
    char name[129] = {};
    const int n = ::GetClassNameA(wnd, name, 129);
    return std::string(name, size_t(n > 0 ? n : 0));
}

TRect GetClientRectInWindow(HWND wnd) {
    RECT window{}, client{};
    ::GetWindowRect(wnd, &window);
    ::GetClientRect(wnd, &client);
    POINT origin{0, 0};
    ::ClientToScreen(wnd, &origin);
    // The client origin in screen coordinates minus the window's top-left gives the client area's
    // offset in the window. For example, a window at (100, 100) whose client origin is at (108,
    // 131) gives x 8 and y 31; with a 200 by 150 client area the result is {8, 31, 208, 181}.
    const int x = origin.x - window.left, y = origin.y - window.top;
    return {x, y, x + client.right, y + client.bottom};
}

TRect GetWorkAreaAt(TPoint point) {
    struct Search {
        POINT Point;
        TRect Found;
        bool Done = false;
    } search{{point.X, point.Y}, {}, false};
    ::EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR monitor, HDC, LPRECT, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            MONITORINFO info{};
    info.cbSize = sizeof info;
            // Returning FALSE ends EnumDisplayMonitors at the first monitor whose work area holds
            // the point. Done tells a found area apart from none, and none gives an empty
            // rectangle.
            if (::GetMonitorInfoW(monitor, &info) && ::PtInRect(&info.rcWork, s->Point)) {
                s->Found = FromRECT(info.rcWork);
                s->Done = true;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Done ? search.Found : TRect{};
}

TRect GetWindowWorkArea(HWND wnd) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // MONITOR_DEFAULTTONEAREST picks a monitor even for a window that lies off every screen.
    if (!::GetMonitorInfoW(::MonitorFromWindow(wnd, MONITOR_DEFAULTTONEAREST), &info)) return {};
    return FromRECT(info.rcWork);
}

bool SetWindowAlpha(HWND wnd, bool on, uint8_t alpha) {
    const LONG_PTR exStyle = ::GetWindowLongPtrW(wnd, GWL_EXSTYLE);
    auto setAttributes = SkinBoundFunctions().SetLayeredWindowAttributes;
    if (on && LayeredWindowsAvailable() && setAttributes) {
        // The result is true only when this call added WS_EX_LAYERED. A window that was already
        // layered just gets the new alpha.
        const bool added = !(exStyle & WS_EX_LAYERED);
        if (added) ::SetWindowLongPtrW(wnd, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
        setAttributes(wnd, 0, alpha, LWA_ALPHA);
        return added;
    }
    ::SetWindowLongPtrW(wnd, GWL_STYLE, ::GetWindowLongPtrW(wnd, GWL_STYLE) & ~LONG_PTR(WS_VISIBLE));
    ::SetWindowLongPtrW(wnd, GWL_EXSTYLE, exStyle & ~LONG_PTR(WS_EX_LAYERED));
    return false;
}

bool SetLayeredImage(HWND wnd, const TDibSection32* image, uint8_t alpha, TPoint sourceOrigin) {
    auto update = SkinBoundFunctions().UpdateLayeredWindow;
    // It fails without UpdateLayeredWindow or without a window.
    if (!update || !wnd) return false;
    RECT r{};
    ::GetWindowRect(wnd, &r);
    std::unique_ptr<TDibSection32> blank;
    if (!image) {
        // A null image is replaced by a blank DIB the size of the window's rectangle. It lives
        // until the function returns.
        blank = std::make_unique<TDibSection32>(r.right - r.left, r.bottom - r.top);
        image = blank.get();
    }
    if (!image->Handle()) return false;
    const LONG_PTR exStyle = ::GetWindowLongPtrW(wnd, GWL_EXSTYLE);
    // Without desktop composition a window that turns layered shows what was
    // on the screen until its image comes: it leaves the screen meanwhile and
    // what lies under it is drawn again.
    const LONG_PTR style = ::GetWindowLongPtrW(wnd, GWL_STYLE);
    // The window leaves the screen only when it is becoming layered now, is visible and desktop
    // composition is off.
    const bool hidden = !(exStyle & WS_EX_LAYERED) && (style & WS_VISIBLE) && !IsCompositionEnabled();
    if (hidden) ::SetWindowLongPtrW(wnd, GWL_STYLE, style & ~LONG_PTR(WS_VISIBLE));
    if (!(exStyle & WS_EX_LAYERED)) ::SetWindowLongPtrW(wnd, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
    // RedrawWindow with no window and the window's screen rectangle repaints whatever lies under
    // that area, as the test counts in the window below.
    if (hidden) ::RedrawWindow(nullptr, &r, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    OwnedMemoryDC dc(::CreateCompatibleDC(nullptr));
    SelectObjectScope select(dc.Get(), image->Handle());
    POINT position{r.left, r.top}, source{sourceOrigin.X, sourceOrigin.Y};
    // The size is what remains of the image past the source origin. A 160 by 100 image with origin
    // (10, 0) shows 150 by 100.
    SIZE size{image->View().Width - sourceOrigin.X, image->View().Height - sourceOrigin.Y};
    // AC_SRC_ALPHA blends with each pixel's alpha, scaled by the constant alpha, over
    // premultiplied pixels.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
    const bool updated = update(wnd, nullptr, &position, &size, dc.Get(), &source, 0, &blend, ULW_ALPHA) != FALSE;
    // WS_VISIBLE comes back whether or not the update worked.
    if (hidden) ::SetWindowLongPtrW(wnd, GWL_STYLE, ::GetWindowLongPtrW(wnd, GWL_STYLE) | WS_VISIBLE);
    return updated;
}

// ---- Frame-by-frame animations ----

TSkLayeredAnimation::TSkLayeredAnimation(HWND window, const TImageView32& image, std::vector<TAnimationFrame> frames)
    : window_(window), image_(image.Width, image.Height), work_(image.Width, image.Height), frames_(std::move(frames)) {
    // The pixels are copied row by row, 4 bytes per pixel, so the animation keeps its own image
    // and no longer needs the caller's view.
    if (!image_.View().Empty())
        for (int y = 0; y < image.Height; ++y) std::memcpy(image_.View().Pixel(0, y), image.Pixel(0, y), size_t(image.Width) * 4);
}

TSkLayeredAnimation::~TSkLayeredAnimation() {
    // The timer is stopped before the members go. Destroying flag_ then restores the
    // animation-running flag, so an animation dropped mid-way frees it.
    if (timer_) timer_->SetEnabled(false);
}

void TSkLayeredAnimation::Start() {
    // With no frames or an empty image, Finish runs at once: OnFinished is called and the flag is
    // never taken.
    if (frames_.empty() || image_.View().Empty()) {
        Finish();
        return;
    }
    running_ = true;
    start_ = Now();
    flag_ = std::make_unique<TAnimationRunningScope>();
    timer_ = std::make_unique<TTimer>(nullptr);
    timer_->SetInterval(kFrameMs);
    timer_->OnTimer = [this](TObject*) { Step(); };
    // The first frame is drawn before Start returns, and the timer draws the rest.
    Step();
}

void TSkLayeredAnimation::RunToEnd() {
    if (!running_) return;
    while (running_) Step();
}

// A test clock, when set, replaces GetTickCount64.
uint64_t TSkLayeredAnimation::Now() { return Clock ? Clock() : ::GetTickCount64(); }

void TSkLayeredAnimation::Step() {
    if (!running_) return;
    if (next_ < frames_.size()) {
        // Frame i is due i ticks after the start: late ticks skip the frames
        // whose time has passed (never the last), so the animation keeps to its time.
        const uint64_t due = (Now() - start_) / kFrameMs;
        // With kFrameMs 10, a tick 35 ms after the start makes due 3. If next_ is 1, frames 1 and
        // 2 are skipped. The clamp to the last index means even a very late tick still draws the
        // final frame.
        if (due > next_) next_ = size_t(std::min<uint64_t>(due, frames_.size() - 1));
        const size_t index = next_++;
        const TAnimationFrame& f = frames_[index];
        ++shown_;
        const TDibSection32* shown = &image_;
        if (f.Stretch) {
            const TImageView32 w = work_.View();
            // The work bitmap is cleared to colour 0 with alpha 0, so a frame with an empty
            // rectangle shows nothing and the area outside the rectangle is transparent.
            FillRect32(w, {0, 0, w.Width, w.Height}, 0, 0);
            if (f.Rect.Width() > 0 && f.Rect.Height() > 0) {
                OwnedMemoryDC from(::CreateCompatibleDC(nullptr)), to(::CreateCompatibleDC(nullptr));
                SelectObjectScope a(from.Get(), image_.Handle()), b(to.Get(), work_.Handle());
                ::SetStretchBltMode(to.Get(), COLORONCOLOR);
                ::StretchBlt(to.Get(), f.Rect.Left, f.Rect.Top, f.Rect.Width(), f.Rect.Height(), from.Get(), 0, 0,
                             w.Width, w.Height, SRCCOPY);
                ::GdiFlush();
            }
            shown = &work_;
        }
        // The frame's alpha is clamped into a byte: 300 becomes 255 and -4 becomes 0.
        SetLayeredImage(window_, shown, uint8_t(std::clamp(f.Alpha, 0, 255)));
        if (OnFrame) OnFrame(index, f.Alpha);
    }
    // Finish runs in the same Step that showed the last frame, so no extra tick is needed.
    if (next_ >= frames_.size()) Finish();
}

void TSkLayeredAnimation::Finish() {
    running_ = false;
    // The timer is only disabled here. The object stays until the animation is destroyed.
    if (timer_) timer_->SetEnabled(false);  // the timer itself goes with the animation
    flag_.reset();
    if (OnFinished) {  // once: it is taken out before it runs
        // OnFinished is moved out and cleared before it is called, so a second Finish finds
        // nothing to run.
        auto done = std::move(OnFinished);
        OnFinished = nullptr;
        done();
    }
}

namespace {

std::unique_ptr<TSkLayeredAnimation> StartAnimation(HWND window, const TImageView32& image,
                                                    std::vector<TAnimationFrame> frames,
                                                    std::function<void()> onFinished) {
    auto animation = std::make_unique<TSkLayeredAnimation>(window, image, std::move(frames));
    // OnFinished is set before Start because an animation with no frames finishes inside Start.
    animation->OnFinished = std::move(onFinished);
    animation->Start();
    // When the application is terminating, every remaining frame is drawn at once instead of
    // waiting for timer ticks.
    if (Application && Application->Terminated()) animation->RunToEnd();
    return animation;
}

}  // namespace

std::unique_ptr<TSkLayeredAnimation> RunHideAnimation(HWND window, const TImageView32& image, int time, int mode,
                                                      int alpha, std::function<void()> onFinished) {
    std::vector<TAnimationFrame> frames = HideAnimationFrames(time, alpha, mode, {image.Width, image.Height});
    // With no frames the callback runs straight away, nothing is shown and null is returned.
    // Otherwise the window is shown without activating it before the first frame.
    if (frames.empty()) {
        if (onFinished) onFinished();
        return nullptr;
    }
    ::ShowWindow(window, SW_SHOWNOACTIVATE);
    return StartAnimation(window, image, std::move(frames), std::move(onFinished));
}

std::unique_ptr<TSkLayeredAnimation> RunShowAnimation(HWND window, const TImageView32& image, int time, int mode,
                                                      int alpha, bool dialog, std::function<void()> onFinished) {
    // There is no check for an empty frame list here. Such an animation finishes inside Start,
    // which still calls onFinished.
    std::vector<TAnimationFrame> frames = ShowAnimationFrames(time, alpha, mode, {image.Width, image.Height}, dialog);
    ::ShowWindow(window, SW_SHOWNOACTIVATE);
    return StartAnimation(window, image, std::move(frames), std::move(onFinished));
}

std::unique_ptr<TAppHintWindow> PopupHintText(const std::string& text, TPoint point) {
    if (text.empty() || !Application || !Application->HintWindowClass) return nullptr;
    std::unique_ptr<TAppHintWindow> hint = Application->HintWindowClass();
    if (!hint) return nullptr;
    // The width is capped at 800 pixels. A hint window that does not answer SKC_ISSKINNED,
    // including one with a null handle, is made 4 pixels taller: 18 becomes 22 in the test.
    TRect r = hint->CalcHintRect(800, text, nullptr);
    TSize size{r.Width(), r.Height()};
    if (!WindowAnswersCommand(hint->WindowHandle(), SKC_ISSKINNED)) size.cy += 4;
    TRect work = GetWorkAreaAt(point);
    // A point off every monitor gives an empty work area, so the work area of the monitor nearest
    // a null window is used instead.
    if (work.Width() <= 0) work = GetWindowWorkArea(nullptr);
    hint->ActivateHintData(PlaceHintRect(size, point, work), text, nullptr);
    return hint;
}

}  // namespace ad::skin
