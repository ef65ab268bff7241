// The skinned dialog's blended move: a drag by the caption fades the
// ownerless dialog to the manager's blend value during the move loop (one
// loop however often the caption is pressed meanwhile), and leaves it opaque
// and unlayered where it was dropped.
#include <gtest/gtest.h>

#include "skin/forms/SkBorderForm.h"
#include "skin/forms/SkMinTimer.h"
#include "skin/forms/testkit/SkDialogTestKit.h"
#include "skin/forms/testkit/SkinFormsTestKit.h"

namespace ad::skin::forms {
namespace {

using namespace test;

bool Layered(HWND wnd) { return (::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0; }

TEST(SkinnedDialogBlendMove, ACaptionDragFadesTheDialogAndLeavesItOpaqueWhereDropped) {
    TFormSkinFixture skin;
    TSkBlendOnMoving& effect = skin.Manager->AnimEffects.BlendOnMoving;
    effect.Active = true;
    effect.BlendValue = 150;
    TShownDialog dialog;
    ASSERT_NE(dialog.adapter, nullptr);
    TSkDialogWnd& adapter = *dialog.adapter;
    const LPARAM onCaption = ScreenPoint(dialog.wnd, 40, adapter.TopOffset() / 2);
    ASSERT_EQ(::SendMessageW(dialog.wnd, WM_NCHITTEST, 0, onCaption), HTCAPTION);

    struct {
        int loops = 0;
        HWND dragged = nullptr;
        bool layered = false, moving = false, keptAlive = false;
        BYTE faded = 255;
    } seen;
    struct TSeam {
        ~TSeam() { TSkBorderForm::MoveLoopSeam = nullptr; }
    } seam;
    TSkBorderForm::MoveLoopSeam = [&](HWND window) {
        ++seen.loops;
        seen.dragged = window;
        seen.layered = Layered(window);
        seen.moving = adapter.BlendMoving();
        seen.keptAlive = adapter.MenuRunning();
        // Pressed again meanwhile: no second loop.
        ::SendMessageW(window, WM_NCLBUTTONDOWN, HTCAPTION, onCaption);
        // The fade's steps, down to the blend value.
        if (TSkMoveTimer* timer = adapter.BlendTimer())
            while (timer->Step()) {
            }
        ::GetLayeredWindowAttributes(window, nullptr, &seen.faded, nullptr);
        ::SetWindowPos(window, nullptr, 90, 110, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    ::SendMessageW(dialog.wnd, WM_NCLBUTTONDOWN, HTCAPTION, onCaption);
    EXPECT_EQ(seen.loops, 1);
    EXPECT_EQ(seen.dragged, dialog.wnd);
    EXPECT_TRUE(seen.layered);
    EXPECT_TRUE(seen.moving);
    EXPECT_TRUE(seen.keptAlive) << "a dialog closed during the drag keeps its adapter until the loop returns";
    EXPECT_EQ(seen.faded, effect.BlendValue);
    // Dropped: opaque, unlayered, where the drag left it.
    EXPECT_FALSE(Layered(dialog.wnd));
    EXPECT_FALSE(adapter.BlendMoving());
    RECT wr{};
    ::GetWindowRect(dialog.wnd, &wr);
    EXPECT_EQ(wr.left, 90);
    EXPECT_EQ(wr.top, 110);
}

}  // namespace
}  // namespace ad::skin::forms
