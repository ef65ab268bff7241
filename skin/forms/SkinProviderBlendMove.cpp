// The blended move: while a form is dragged by its caption it fades to the
// manager's blend value (TSkMoveTimer, one step per tick) and is itself
// again where it was dropped. With a border window the border window carries
// the whole image and is what the system's move loop drags; without one the
// form itself fades. Nothing here waits on the GUI thread.
#include <algorithm>
#include <cmath>

#include "framework/RedrawFlags.h"
#include "skin/engine/skinfile/SkinMessages.h"
#include "skin/engine/win/SkinDwm.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/engine/win/SkinWindowAnimation.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/SkGlowForm.h"
#include "skin/forms/SkMinTimer.h"
#include "skin/forms/SkinFormMetrics.h"
#include "skin/forms/SkinGluedForms.h"
#include "skin/forms/SkinProvider.h"

namespace ad::skin::forms {

namespace {

constexpr UINT kBehindFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOOWNERZORDER | 0x400;
constexpr UINT kMoveOnlyFlags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOOWNERZORDER | 0x400;

// The system's move loop on window (modal until the drag ends), or the seam.
void RunMoveLoop(HWND window) {
    if (TSkBorderForm::MoveLoopSeam) TSkBorderForm::MoveLoopSeam(window);
    else ::SendMessageW(window, WM_SYSCOMMAND, 0xF012, 0);  // SC_DRAGMOVE
}

void DropLayered(HWND wnd) {
    ::SetWindowLongPtrW(wnd, GWL_EXSTYLE, ::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & ~LONG_PTR(WS_EX_LAYERED));
}

}  // namespace

bool TSkinProvider::BlendOnMovingWanted() {
    TSkinManager* manager = Manager();
    if (!manager || !form_ || metrics_.IsIconic() || form_->FormStyle() == TFormStyle::fsMDIChild || form_->Parent())
        return false;
    const TSkBlendOnMoving& effect = manager->AnimEffects.BlendOnMoving;
    return effect.Active && effect.BlendValue != 255 && AllowBlendOnMoving;
}

void TSkinProvider::BeginMove() {
    if (formActive_ != 1) {
        formActive_ = 1;
        if (SkinData) SkinData->BgChanged = true;
    }
    if (HWND wnd = Wnd(); wnd && ::IsWindowEnabled(wnd) && ::IsWindowVisible(wnd)) ::SetFocus(wnd);
    StartBlendOnMoving(true);
}

void TSkinProvider::StartBlendOnMoving(bool runLoop) {
    HWND wnd = Wnd();
    TSkinManager* manager = Manager();
    if (!wnd || !manager || (formState_ & kFsBlendMoving)) return;
    UpdateGluedForms();
    const TSkBlendOnMoving& effect = manager->AnimEffects.BlendOnMoving;
    if (!effect.Active) return;
    SetFormState(formState_ | kFsBlendMoving);
    animations_.StopTimer();
    const double current = form_->AlphaBlend() ? form_->AlphaBlendValue() : 255;
    const uint8_t target = AllowBlendOnMoving ? uint8_t(std::clamp(effect.BlendValue, 0, 255)) : 255;
    const double step = effect.Time < 11 ? 255.0 - target : (255.0 - target) / std::max(1, effect.Time / 10);
    auto made = std::make_unique<TSkMoveTimer>(this, wnd, current, target, step);
    TSkMoveTimer* timer = made.get();
    animations_.SetTimer(std::move(made));
    const std::weak_ptr<int> alive = aliveToken_;

    TSkBorderForm* border = borderForm_ && borderForm_->Handle() ? borderForm_.get() : nullptr;
    std::unique_ptr<TSkGlowForm> snapshot;
    HWND dragged = wnd;
    if (border) {
        // The border window carries the whole image (children included) and
        // is what is dragged; the form waits invisible behind it.
        border->UpdateBorderWindow(false);
        if (std::unique_ptr<TSkinCacheImage> whole = painter_.CopyFormImage(); whole && !whole->Empty())
            SkinData->CacheImage->Assign(*whole);
        border->ApplyRegion();
        border->ShowImage(uint8_t(std::lround(current)));
        ::SetWindowPos(wnd, border->Handle(), 0, 0, 0, 0, kBehindFlags);
        SetLayeredImage(wnd, nullptr, 0);
        timer->OnBorder = true;
        dragged = border->Handle();
    } else if (!form_->AlphaBlend()) {
        // A snapshot covers the form while it becomes layered.
        snapshot = CreateSnapshotForm(wnd);
        if (snapshot && !metrics_.IsZoomed() && snapshot->HandleAllocated())
            if (OwnedRegion shape = region_.CreateFormRegion(0, 0);
                shape && ::SetWindowRgn(snapshot->Handle(), shape.Get(), FALSE))
                shape.Release();
        SetWindowAlpha(wnd, true, 255);
        ::RedrawWindow(wnd, nullptr, nullptr, kRedrawWholeNow);
        if (snapshot) snapshot->Hide();
    }
    timer->SetEnabled(true);
    if (!runLoop) return;
    RunMoveLoop(dragged);
    if (alive.expired() || !::IsWindow(wnd)) return;
    EndBlendOnMoving(std::move(snapshot));
}

void TSkinProvider::EndBlendOnMoving(std::unique_ptr<TSkGlowForm> snapshot) {
    HWND wnd = Wnd();
    if (!wnd) return;
    auto* timer = dynamic_cast<TSkMoveTimer*>(animations_.Timer());
    if (timer) timer->SetEnabled(false);
    const uint8_t own = form_->AlphaBlend() ? form_->AlphaBlendValue() : 255;
    if (TSkBorderForm* border = borderForm_ && borderForm_->Handle() ? borderForm_.get() : nullptr) {
        // The form goes where its border was dropped.
        border->ShowImage(own);
        RECT dropped{};
        ::GetWindowRect(border->Handle(), &dropped);
        ::SetWindowPos(wnd, nullptr, dropped.left + border->LeftOffset(), dropped.top + border->TopOffset(), 0, 0,
                       kMoveOnlyFlags);
        SetFormState(formState_ & ~kFsBlendMoving);
        if (form_->AlphaBlend()) {
            SetWindowAlpha(wnd, true, own);
        } else {
            ::SetWindowPos(wnd, border->Handle(), 0, 0, 0, 0, kBehindFlags);
            DropLayered(wnd);
            SkinData->BgChanged = true;
            ::RedrawWindow(wnd, nullptr, nullptr, kRedrawWholeNow);
            ::SetWindowPos(wnd, nullptr, 0, 0, 0, 0, kBehindFlags | SWP_NOZORDER | SWP_FRAMECHANGED);
        }
        SkinData->BgChanged = true;
        border->ApplyRegion();
        border->UpdateBorderWindow(true, 255);
        // Dropped with the cursor on the work area's top edge: a sizeable form maximises.
        const TPoint cursor = GetCursorPoint();
        const TRect work = GetWorkAreaAt(cursor);
        if (!IsEmpty(work) && cursor.Y == work.Top && form_->BorderStyle == TFormBorderStyle::bsSizeable &&
            systemMenu_ && systemMenu_->MaxEnabled())
            ::ShowWindow(wnd, SW_MAXIMIZE);
    } else {
        if (form_->AlphaBlend()) {
            SetWindowAlpha(wnd, true, own);
        } else {
            DropLayered(wnd);
            ::RedrawWindow(wnd, nullptr, nullptr, kRedrawWholeNow);
        }
        snapshot.reset();
        SetFormState(formState_ & ~kFsBlendMoving);
    }
    // The glued forms are opaque again.
    for (const TSkGluedPair& pair : GluedPairs())
        if (pair.Master.Get() == form_ && pair.Glued.Get() && pair.Glued->HandleAllocated() &&
            ::IsWindowVisible(pair.Glued->Handle()))
            SendSkinCommand(pair.Glued->Handle(), SKC_SETFORMALPHA, 255);
    if (timer) {
        timer->SetAlpha(255);
        animations_.StopTimer();
    }
}

}  // namespace ad::skin::forms
