// The minimise, restore and move animations.
#include "skin/forms/SkMinTimer.h"

#include <algorithm>
#include <cmath>

#include "framework/RedrawFlags.h"
#include "skin/engine/image/SkinBitmaps.h"
#include "skin/engine/skinfile/SkinMessages.h"
#include "skin/engine/win/SkinDwm.h"
#include "skin/engine/win/SkinGdiPaint.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/engine/win/SkinWindowAnimation.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/SkGlowForm.h"
#include "skin/forms/SkinGluedForms.h"
#include "skin/forms/provider/SkinProvider.h"

namespace ad::skin::forms {

namespace {

// Serves as both the timer's interval and the pacing divisor, in milliseconds; PacedTick counts
// one step per 10 ms elapsed.
constexpr unsigned kStepInterval = 10;
// Placed without moving, sizing, activating or redrawing.
constexpr UINT kPlaceFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOOWNERZORDER | 0x200;
// Tries of taking WS_EX_LAYERED off before giving up.
constexpr int kStyleTries = 3;

// Reads the replaceable clock when one is set, so pacing can run on a clock other than the system
// tick count.
uint64_t Now() { return TSkPacedTimer::Clock ? TSkPacedTimer::Clock() : ::GetTickCount64(); }

// Stops as soon as the style no longer carries WS_EX_LAYERED; after kStyleTries failed writes it
// returns without further action.
void RemoveLayered(HWND wnd) {
    for (int i = 0; i < kStyleTries; ++i) {
        const LONG_PTR style = ::GetWindowLongPtrW(wnd, GWL_EXSTYLE);
        if (!(style & WS_EX_LAYERED)) return;
        ::SetWindowLongPtrW(wnd, GWL_EXSTYLE, style & ~LONG_PTR(WS_EX_LAYERED));
    }
}

TRect WindowRectOf(HWND wnd) {
    RECT r{};
    ::GetWindowRect(wnd, &r);
    return {r.left, r.top, r.right, r.bottom};
}

// Integer halves of the sides, e.g. {0, 0, 101, 51} gives (50, 25).
TPoint Centre(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

}  // namespace

// ---- The taskbar target ----

int TaskbarEdge(const TRect& t) {
    // Returns 8 or 4 when the rectangle's Top is non-zero (8 only for a Left between -4 and 0), 4
    // for a non-zero Left at Top 0, else 2 when wider than tall and 1 otherwise; e.g. {0, 0, 1920,
    // 40} gives 2.
    if (t.Top != 0) return t.Left >= -4 && t.Left <= 0 ? 8 : 4;
    if (t.Left != 0) return 4;
    return t.Height() < t.Width() ? 2 : 1;
}

// An empty rectangle without a taskbar, the button's rectangle when known, else a zero-sized
// rectangle at a point on one side of the taskbar, lined up with the form's centre; e.g. code 2
// puts it at (form centre X, taskbar Bottom).
TRect TaskbarTarget(const TRect& form, const TSkTaskbarInfo& taskbar) {
    if (!taskbar.Present) return {};
    if (taskbar.Button) return *taskbar.Button;
    const TRect& t = taskbar.Rect;
    const TPoint c = Centre(form);
    TPoint p;
    switch (TaskbarEdge(t)) {
        case 1: p = {t.Right, c.Y}; break;
        case 2: p = {c.X, t.Bottom}; break;
        case 4: p = {t.Left, c.Y}; break;
        default: p = {c.X, t.Top}; break;
    }
    return {p.X, p.Y, p.X, p.Y};
}

// The button is looked up only without composition, so with composition the target always comes
// from the taskbar's rectangle.
TSkTaskbarInfo CurrentTaskbar(HWND appWnd, bool composition) {
    TSkTaskbarInfo info;
    HWND tray = ::FindWindowW(L"Shell_TrayWnd", nullptr);
    if (!tray) return info;
    info.Present = true;
    info.Rect = WindowRectOf(tray);
    if (!composition) info.Button = FindTaskbarButtonRect(appWnd);
    return info;
}

// With composition and a time above 10 the start is a quarter of the form's opacity: 200 becomes
// 50.
uint8_t MinimizeEdgeAlpha(uint8_t formAlpha, bool composition, int time) {
    if (!composition) return formAlpha;
    return time > 10 ? uint8_t(formAlpha >> 2) : formAlpha;
}

// ---- Pacing ----

TSkPacedTimer::TSkPacedTimer(TComponent* owner) : TSkThreadedTimer(owner, false) {
    // The tick handler goes through PacedTick, and pacing is counted from construction until a
    // later RestartPacing.
    SetInterval(kStepInterval);
    SetOnTimer([this](TObject*) { PacedTick(); });
    RestartPacing();
}

// Both must be reset together: PacedTick compares elapsed time since start_ against done_.
void TSkPacedTimer::RestartPacing() {
    start_ = Now();
    done_ = 0;
}

void TSkPacedTimer::PacedTick() {
    // The steps due by now, at least one: a late tick catches up instead of
    // stretching the animation, and no step ever waits.
    const uint64_t elapsed = Now() - start_;
    // E.g. 47 ms elapsed with 2 steps done gives 4 - 2 = 2 steps due; a tick ahead of schedule
    // still takes one.
    const int due = std::max(1, int(elapsed / kStepInterval) - done_);
    // The token lets the loop notice that a step destroyed the timer; it also stops once a step
    // disables it.
    const std::shared_ptr<const bool> alive = LifeToken();
    for (int i = 0; i < due && *alive && Enabled(); ++i) {
        ++done_;
        // Every step but the last due only advances (Skip); only the last paints, and either one
        // returning false ends the catch-up.
        if (!(i + 1 < due ? Skip() : Step())) break;
    }
}

// ---- TSkMinTimer ----

TSkMinTimer::TSkMinTimer(TSkinProvider* provider) : TSkPacedTimer(provider), provider_(provider) {
    // Without a provider, form or handle wnd_ stays null and Prepare, Retarget and the steps do
    // nothing useful.
    TForm* form = provider ? provider->OwnerForm() : nullptr;
    wnd_ = form && form->HandleAllocated() ? form->Handle() : nullptr;
    Prepare();
}

TSkMinTimer::~TSkMinTimer() = default;

void TSkMinTimer::Prepare() {
    if (!provider_ || !wnd_) return;
    TForm* form = provider_->OwnerForm();
    TSkinManager* manager = provider_->Manager();
    const int time = manager ? manager->AnimEffects.Minimizing.Time : 0;
    const bool composition = SkinCompositionNow();
    growing_ = (provider_->FormState() & kFsRestoring) != 0;
    // One step per 10 ms of the configured time, at least one: 250 ms gives 25 steps.
    steps_ = std::max(1, time / 10);
    startAlpha_ = MinimizeEdgeAlpha(form->AlphaBlend() ? form->AlphaBlendValue() : 255, composition, time);
    endAlpha_ = 0;
    // With a border window the frames go to it and the form's rectangle is
    // the border's; a restore makes the border window again.
    TSkBorderForm* border = provider_->BorderForm();
    // A restore after the minimise freed the border window makes it here, so onBorder_ reflects a
    // window that exists.
    if (border && !border->Handle()) border->CreateBorderWindow();
    onBorder_ = border && border->Handle();
    // A minimised form is restored to where it was (its own rectangle is the icon's).
    if (!::IsIconic(wnd_)) {
        formRect_ = WindowRectOf(onBorder_ ? border->Handle() : wnd_);
    } else if (IsEmpty(formRect_)) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        ::GetWindowPlacement(wnd_, &placement);
        const RECT& n = placement.rcNormalPosition;
        formRect_ = {n.left, n.top, n.right, n.bottom};
        if (onBorder_) {
            // The border's image around the form's place: the one the
            // minimise took, else the frame grown by the same offsets.
            const int left = border->LeftOffset(), top = border->TopOffset();
            const bool image = FormImage && !FormImage->Empty();
            // The fallback uses left for the bottom offset too: a 400 x 300 place with offsets 8
            // and 30 gives 416 x 338.
            const int w = image ? FormImage->Width() : n.right - n.left + 2 * left;
            const int h = image ? FormImage->Height() : n.bottom - n.top + top + left;
            formRect_ = {n.left - left, n.top - top, n.left - left + w, n.top - top + h};
        }
    }
    FindTarget(composition);
    // Divides by steps - 1 so the opacity reaches its end one step early; 255 over 25 steps is
    // 10.625 per step.
    alphaStep_ = double(startAlpha_ - endAlpha_) / std::max(1, steps_ - 1);
    // A minimise starts at the form and its opacity; a restore grows from the
    // target and from transparent, so that its steps lead back to the form.
    const TRect& from = growing_ ? target_ : formRect_;
    left_ = from.Left;
    top_ = from.Top;
    right_ = from.Right;
    bottom_ = from.Bottom;
    alpha_ = growing_ ? endAlpha_ : startAlpha_;
    framesShown_ = 0;
    // Every frame is drawn into one image of the form's full size, the shrunken picture centred in
    // it.
    frame_ = std::make_unique<TDibSection32>(formRect_.Width(), formRect_.Height());
    if (onBorder_) {
        // The border window carries the frames: whole (no region), on top,
        // and left alone by the form's own updates meanwhile.
        snapshot_.reset();
        EnableBlurBehind(border->Handle(), false, nullptr);
        border->Animating = true;
        border->Hidden = true;
        ::SetWindowRgn(border->Handle(), nullptr, FALSE);
        ::SetWindowPos(border->Handle(), HWND_TOPMOST, 0, 0, 0, 0, kPlaceFlags);
    } else if (!snapshot_) {
        snapshot_ = std::make_unique<TSkGlowForm>(nullptr);
        snapshot_->SetBounds(formRect_.Left, formRect_.Top, formRect_.Width(), formRect_.Height());
        snapshot_->Handle();  // the window the frames go to
    }
    // Pacing restarts here so the time spent preparing does not count as steps already due.
    RestartPacing();
}

// dx_ and dy_ move the centre to the target in steps_ steps, while dw_ and dh_ are half the size
// change, applied to each side: a 400-wide form to a zero-wide target over 25 steps gives dw_ 8,
// so the width shrinks 16 per step.
void TSkMinTimer::MeasureSteps() {
    const TPoint fc = Centre(formRect_), tc = Centre(target_);
    dx_ = double(tc.X - fc.X) / steps_;
    dy_ = double(tc.Y - fc.Y) / steps_;
    dw_ = double(formRect_.Width() - target_.Width()) / (2.0 * steps_);
    dh_ = double(formRect_.Height() - target_.Height()) / (2.0 * steps_);
}

void TSkMinTimer::FindTarget(bool composition) {
    TForm* form = provider_->OwnerForm();
    // The main form's animation aims at the application window's button; any other form aims at
    // its own.
    HWND app = Application && Application->MainForm == form ? Application->Handle() : wnd_;
    // TaskbarSeam, when set, replaces the system lookup of the taskbar.
    const TSkTaskbarInfo taskbar = TaskbarSeam ? TaskbarSeam(app) : CurrentTaskbar(app, composition);
    edge_ = taskbar.Present ? TaskbarEdge(taskbar.Rect) : 0;
    target_ = TaskbarTarget(formRect_, taskbar);
    MeasureSteps();
}

// Used when the target moves: the current rectangle jumps to the new target, as a restore starts
// from there.
void TSkMinTimer::Retarget() {
    if (!provider_ || !wnd_) return;
    FindTarget(SkinCompositionNow());
    left_ = target_.Left;
    top_ = target_.Top;
    right_ = target_.Right;
    bottom_ = target_.Bottom;
}

TRect TSkMinTimer::CurrentRect() const {
    return {int(std::lround(left_)), int(std::lround(top_)), int(std::lround(right_)), int(std::lround(bottom_))};
}

// Null when the border window or the snapshot has no handle; Advance then disables the timer.
HWND TSkMinTimer::AnimationWindow() const {
    if (onBorder_) {
        TSkBorderForm* border = provider_ ? provider_->BorderForm() : nullptr;
        return border ? border->Handle() : nullptr;
    }
    return snapshot_ && snapshot_->HandleAllocated() ? snapshot_->Handle() : nullptr;
}

bool TSkMinTimer::Step() {
    if (!Advance()) return false;
    ShowFrame();
    return true;
}

bool TSkMinTimer::Skip() { return Advance(); }

bool TSkMinTimer::Advance() {
    // The busy flag blocks re-entry while a step's window calls pump messages; the guard clears it
    // on every return.
    if (busy_ || !provider_) return false;
    busy_ = true;
    struct TBusy {
        bool& flag;
        ~TBusy() { flag = false; }
    } busy{busy_};
    const uint32_t state = provider_->FormState();
    // The form's state can turn a running animation around, e.g. a restore requested while still
    // minimising.
    if (state & kFsMinimizing) growing_ = false;
    else if (state & kFsRestoring) growing_ = true;
    if (!AnimationWindow() || !::IsWindow(wnd_)) {
        SetEnabled(false);
        return false;
    }
    if (growing_) {
        // Growing runs the minimise formulas backwards: the centre moves away from the target and
        // each side moves out by dw_.
        left_ -= dx_ + dw_;
        right_ -= dx_ - dw_;
        top_ -= dy_ + dh_;
        bottom_ -= dy_ - dh_;
        alpha_ = std::min(alpha_ + alphaStep_, 255.0);
        // A restore ends once opacity is back at the start value, not when the rectangle regains
        // its size.
        if (alpha_ >= startAlpha_) {
            EndRestore();
            return false;
        }
    } else {
        // Left gains dx+dw and Right dx-dw, so the centre moves by dx and the width shrinks by
        // 2*dw per step.
        left_ += dx_ + dw_;
        right_ += dx_ - dw_;
        top_ += dy_ + dh_;
        bottom_ += dy_ - dh_;
        alpha_ = std::max(alpha_ - alphaStep_, 0.0);
        if (alpha_ <= 0) {
            EndMinimize();
            return false;
        }
    }
    return true;
}

void TSkMinTimer::ShowFrame() {
    if (!frame_ || frame_->View().Empty()) return;
    ++framesShown_;
    const TImageView32 view = frame_->View();
    // The frame is cleared to fully transparent, so the area around the shrunken picture shows
    // nothing.
    FillRect32(view, {0, 0, view.Width, view.Height}, 0, 0);
    const TRect r = CurrentRect();
    const int w = std::max(r.Width(), 0), h = std::max(r.Height(), 0);
    // The picture is centred in the frame image, e.g. 200 wide in 400 sits at x 100.
    const int x = (view.Width - w) / 2, y = (view.Height - h) / 2;
    if (FormImage && !FormImage->Empty() && w > 0 && h > 0) {
        OwnedMemoryDC target(::CreateCompatibleDC(nullptr)), source(::CreateCompatibleDC(nullptr));
        SelectObjectScope t(target.Get(), frame_->Handle()), s(source.Get(), FormImage->Handle());
        ::SetStretchBltMode(target.Get(), COLORONCOLOR);
        ::StretchBlt(target.Get(), x, y, w, h, source.Get(), 0, 0, FormImage->Width(), FormImage->Height(), SRCCOPY);
        ::GdiFlush();
        // A border image keeps its soft shadow; a snapshot is opaque.
        if (!onBorder_) SetRectAlpha(view, {x, y, x + w, y + h}, 255);
    }
    HWND anim = AnimationWindow();
    const TPoint c = Centre(r);
    ::SetWindowPos(anim, nullptr, c.X - view.Width / 2, c.Y - view.Height / 2, view.Width, view.Height,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    SetLayeredImage(anim, frame_.get(), uint8_t(std::lround(alpha_)));
    // Just below the taskbar.
    if (HWND tray = ::FindWindowW(L"Shell_TrayWnd", nullptr)) ::SetWindowPos(anim, tray, 0, 0, 0, 0, kPlaceFlags);
    // Shown without activation only on the first frame; later frames only reposition and repaint.
    if (!::IsWindowVisible(anim)) ::ShowWindow(anim, SW_SHOWNOACTIVATE);
}

// The form is shown first and its opacity restored before the border and snapshot give way, so the
// form is on screen when the overlay goes.
void TSkMinTimer::EndRestore() {
    SetEnabled(false);
    TForm* form = provider_->OwnerForm();
    ::ShowWindow(wnd_, ::IsZoomed(wnd_) ? SW_SHOWMAXIMIZED : SW_SHOWNOACTIVATE);
    if (form->AlphaBlend()) ::SetLayeredWindowAttributes(wnd_, 0, form->AlphaBlendValue(), LWA_ALPHA);
    else RemoveLayered(wnd_);
    // Clearing paintHold_ lets the form paint again before the full redraw below.
    paintHold_ = {};
    provider_->SetFormState(provider_->FormState() & ~kFsRestoring);
    if (provider_->SkinData) provider_->SkinData->BgChanged = true;
    ::RedrawWindow(wnd_, nullptr, nullptr, kRedrawWholeNow);
    growing_ = false;
    // Only an animation that ran on the border gives the border back its region and image.
    if (TSkBorderForm* border = onBorder_ ? provider_->BorderForm() : nullptr) {
        // The border window is the form's frame again.
        border->Animating = false;
        border->Hidden = false;
        provider_->SkinData->BgChanged = true;
        border->UpdateBorderWindow(true, 255);
        border->ApplyRegion();
    }
    if (snapshot_) snapshot_->Hide();
    if (form->Enabled() && ::IsWindowVisible(wnd_)) ::SetActiveWindow(wnd_);
    if (provider_->FormState() & kFsDisabledBlend) provider_->Covers().UpdateDisabledBlend();
    if (Application && Application->OnRestore) Application->OnRestore(Application);
}

void TSkMinTimer::EndMinimize() {
    SetEnabled(false);
    paintHold_ = {};
    provider_->Captions().ClearHotElement();
    provider_->SetFormState(provider_->FormState() & ~kFsMinimizing);
    // A minimised form drops WS_EX_LAYERED; a restore sets the form's own alpha again in
    // EndRestore.
    RemoveLayered(wnd_);
    if (TSkBorderForm* border = onBorder_ ? provider_->BorderForm() : nullptr) {
        // A minimised form has no border window; the restore makes it again.
        border->Animating = false;
        border->FreeBorderWindow();
        border->Hidden = false;
    }
    if (snapshot_) {
        const TImageView32 view = frame_ ? frame_->View() : TImageView32{};
        // The frame is emptied so a later show of the snapshot carries no stale picture.
        if (!view.Empty()) FillRect32(view, {0, 0, view.Width, view.Height}, 0, 0);
        snapshot_->Hide();
    }
    // The next run of this timer counts as a restore unless the form state says otherwise.
    growing_ = true;
}

// ---- TSkMoveTimer ----

TSkMoveTimer::TSkMoveTimer(TComponent* owner, HWND form, double current, uint8_t target, double step)
    : TSkPacedTimer(owner), wnd_(form), alpha_(current), target_(target), step_(step) {}

// The value is shown before it is lowered, and the timer stops once it is no longer above the
// target: 255 towards 200 by 20 shows 255, 235, 215 and 195.
bool TSkMoveTimer::Step() {
    if (!::IsWindow(wnd_)) {
        SetEnabled(false);
        return false;
    }
    const auto shown = uint8_t(std::clamp(std::lround(alpha_), 0L, 255L));
    TSkinProvider* provider = TSkinProvider::OfWindow(wnd_);
    // With OnBorder and a border window the fade goes to the border's image, else to the form's
    // own layered alpha.
    if (TSkBorderForm* border = OnBorder && provider ? provider->BorderForm() : nullptr) border->ShowImage(shown);
    else SetWindowAlpha(wnd_, true, shown);
    // The forms glued to this one fade with it.
    if (provider)
        for (const TSkGluedPair& pair : GluedPairs())
            if (pair.Master.Get() == provider->OwnerForm() && pair.Glued.Get() && pair.Glued->HandleAllocated())
                SendSkinCommand(pair.Glued->Handle(), SKC_SETFORMALPHA, shown);
    if (alpha_ > target_) {
        alpha_ -= step_;
        return true;
    }
    SetEnabled(false);
    return false;
}

}  // namespace ad::skin::forms
