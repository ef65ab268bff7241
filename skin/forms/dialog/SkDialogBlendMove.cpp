// The standard dialog's blended move: while it is dragged by its caption it
// fades to the manager's blend value (a TSkMoveTimer, one step per tick) and
// is opaque again where it was dropped. A snapshot covers the dialog while it
// becomes layered. Nothing here waits on the GUI thread.
#include <algorithm>
#include <memory>

#include "framework/RedrawFlags.h"
#include "skin/engine/win/SkinWindowAnimation.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/dialog/SkDialogWnd.h"
#include "skin/forms/SkGlowForm.h"
#include "skin/forms/SkMinTimer.h"

namespace ad::skin::forms {

namespace {

constexpr unsigned kBlendInterval = 10;  // ms
constexpr int kBlendSteps = 30;

// The system's move loop on the window (modal until the drag ends), or the tests' seam.
void RunMoveLoop(HWND window) {
    if (TSkBorderForm::MoveLoopSeam) TSkBorderForm::MoveLoopSeam(window);
    else ::SendMessageW(window, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
}

}  // namespace

bool TSkDialogWnd::BlendOnMovingWanted() const {
    TSkinManager* manager = SkinManager();
    if (!manager || ::IsIconic(WindowHandle())) return false;
    const TSkBlendOnMoving& effect = manager->AnimEffects.BlendOnMoving;
    return effect.Active && effect.BlendValue < 255;
}

void TSkDialogWnd::StartBlend() {
    HWND wnd = WindowHandle();
    if (BlendMoving()) return;
    const TSkBlendOnMoving& effect = SkinManager()->AnimEffects.BlendOnMoving;
    const auto target = uint8_t(std::clamp(effect.BlendValue, 0, 255));
    blendTimer_ = std::make_unique<TSkMoveTimer>(nullptr, wnd, 255.0, target, (255.0 - target) / kBlendSteps);
    blendTimer_->SetInterval(kBlendInterval);
    // A snapshot covers the dialog while it becomes layered.
    std::unique_ptr<TSkGlowForm> snapshot = CreateSnapshotForm(wnd);
    SetWindowAlpha(wnd, true, 255);
    ::RedrawWindow(wnd, nullptr, nullptr, kRedrawWholeNow);
    if (snapshot) snapshot->Hide();
    snapshot.reset();
    blendTimer_->SetEnabled(true);
}

void TSkDialogWnd::EndBlend() {
    if (!BlendMoving()) return;
    HWND wnd = WindowHandle();
    blendTimer_->SetEnabled(false);
    if (::IsWindow(wnd) && !Destroyed()) {
        // Opaque again where it was dropped.
        ::SetWindowLongPtrW(wnd, GWL_EXSTYLE, ::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & ~LONG_PTR(WS_EX_LAYERED));
        ::RedrawWindow(wnd, nullptr, nullptr, kRedrawWholeNow);
    }
    blendTimer_.reset();
}

void TSkDialogWnd::BlendedMove() {
    HWND wnd = WindowHandle();
    if (BlendMoving()) return;
    StartBlend();
    HWND focused = ::GetFocus();
    RunMoveLoop(wnd);
    EndBlend();
    if (::IsWindow(wnd) && !Destroyed() && focused && ::IsWindow(focused)) ::SetFocus(focused);
}

}  // namespace ad::skin::forms
