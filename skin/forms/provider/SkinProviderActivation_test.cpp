// A form activated while another program's window is the foreground one
// comes with the active title: at its first show (it focuses a control while
// still hidden), after a hide and show, and back from the minimised state
// while hidden (the tray's way); its client is painted, its controls' frames
// too, and clicks reach them. Read from the windows' own painting and from the
// image the border window holds.
#include <gtest/gtest.h>

#include <functional>

#include "framework/RedrawFlags.h"
#include "framework/StdCtrls.h"
#include "framework/testkit/PrintTestKit.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/testkit/SkinFormsTestKit.h"
#include "testsupport/ForeignForeground.h"
#include "testsupport/GuiTest.h"

namespace ad::skin::forms::test {
namespace {

using ad::test::TForeignForeground;

uint32_t Rgb(TColor c) { return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu); }

// A point of plain title background (image coordinates): left of the
// minimise button, clear of the caption text.
TPoint TitlePoint(TSkinProvider& p) {
    const TRect& min = p.Captions().Element(ceMin).Rect;
    return {min.Left - 3, min.Top + 2};
}

// The window under a screen point, as a click there finds it.
HWND WindowAt(HWND wnd, int x, int y) {
    POINT p{x, y};
    ::ClientToScreen(wnd, &p);
    return ::WindowFromPoint(p);
}

TEST(SkinProviderActivation, TheFormComesBackActivePaintedAndTakingClicks) {
    struct TCase {
        const char* name;
        // From the form made (not shown) to the form shown again and active.
        std::function<void(TForm&, const TForeignForeground&)> bring;
    };
    auto show = [](TForm& form, const TForeignForeground&) {
        form.Show();
        ad::test::PumpPending();
    };
    const TCase cases[] = {
        {"first show", show},
        {"hidden and shown again",
         [&](TForm& form, const TForeignForeground& other) {
             show(form, other);
             form.Hide();
             other.TakeForeground();
             show(form, other);
         }},
        // The tray's way: hidden while minimised, shown, restored, brought to the front.
        {"minimised, hidden and restored",
         [&](TForm& form, const TForeignForeground& other) {
             show(form, other);
             ::ShowWindow(form.Handle(), SW_MINIMIZE);
             form.Hide();
             other.TakeForeground();
             form.Show();
             ::ShowWindow(form.Handle(), SW_RESTORE);
             ::SetForegroundWindow(form.Handle());
             ad::test::PumpPending();
         }},
    };
    for (const bool borders : {false, true}) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (borders ? ", extended borders" : ""));
            TSkBorderForm::AlphaShowsSeam = +[] { return false; };
            TFormSkinFixture skin;
            skin.Manager->SetExtendedBorders(borders);
            TForeignForeground other;
            ASSERT_TRUE(other.HasForeground());
            TForm form(nullptr);
            form.SetBounds(60, 60, 320, 220);
            form.SetCaption("Skinned form");
            // Focusing a control while the form is still hidden activates it
            // before it shows, as the launcher's main window does.
            auto* edit = new TEdit(&form);
            edit->SetParent(&form);
            edit->SetBounds(10, 10, 100, 22);
            form.OnShow = [edit](TObject*) {
                if (edit->CanFocus()) edit->SetFocus();
            };
            c.bring(form, other);
            HWND wnd = form.Handle();
            ASSERT_EQ(::GetActiveWindow(), wnd);
            ASSERT_FALSE(::IsIconic(wnd));
            TSkinProvider* p = ProviderOf(form);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->FormActive(), 1);

            // The client is painted in the form's colour and takes the clicks.
            const int cx = form.ClientWidth() / 2, cy = form.ClientHeight() / 2;
            EXPECT_EQ(Rgb(TColor(ad::test::ShownPixel(wnd, cx, cy))), Rgb(p->Painter().FormColor()));
            EXPECT_EQ(WindowAt(wnd, cx, cy), wnd);
            EXPECT_EQ(WindowAt(wnd, 20, 20), edit->Handle());
            // The control's frame too: what shows is what it paints when asked.
            const COLORREF edge = ad::test::ShownWindowPixel(edit->Handle(), 0, edit->Height() / 2);
            ::RedrawWindow(edit->Handle(), nullptr, nullptr, kRedrawFrameErasedNow);
            EXPECT_EQ(edge, ad::test::ShownWindowPixel(edit->Handle(), 0, edit->Height() / 2));

            const uint32_t active = Rgb(kActiveTitleColor);
            const TPoint t = TitlePoint(*p);
            if (TSkBorderForm* border = p->BorderForm()) {
                ASSERT_TRUE(borders);
                // The title is the border window's: clicks there reach it.
                RECT image{};
                ::GetWindowRect(border->Handle(), &image);
                EXPECT_EQ(::WindowFromPoint(POINT{image.left + t.X, image.top + t.Y}), border->Handle());
                // Wine raises a form restored from the minimised state over its
                // owned windows while it reads the display's events, telling it
                // nothing: the image is checked with the border in its place.
                border->KeepAboveOwner();
                // The border window shows the form's image as it is, and that
                // image has the active title.
                EXPECT_TRUE(border->ShowsCurrentImage());
                ASSERT_TRUE(p->SkinData->CacheImage && !p->SkinData->CacheImage->Empty());
                EXPECT_EQ(GetPixel32(p->SkinData->CacheImage->View(), t.X, t.Y) & 0xFFFFFFu, active);
            } else {
                ASSERT_FALSE(borders);
                EXPECT_EQ(Rgb(TColor(ad::test::ShownWindowPixel(wnd, t.X, t.Y))), active);
            }
            form.Hide();
            TSkBorderForm::AlphaShowsSeam = nullptr;
        }
    }
}

}  // namespace
}  // namespace ad::skin::forms::test
