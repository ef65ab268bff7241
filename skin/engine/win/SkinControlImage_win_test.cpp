// Windows tests of controls painted into images: child windows printed at
// their places with their own children, a label's text inside a container, a
// skinned child printed with its print DC announced; the empty-clip notice
// of child painting.
#include "skin/engine/win/SkinControlImage.h"

#include <gtest/gtest.h>

#include "framework/ExtCtrls.h"
#include "framework/StdCtrls.h"
#include "skin/engine/testkit/SkinDataTestKit.h"
#include "testsupport/GuiTest.h"

namespace ad::skin {
namespace {

using namespace datatest;

uint32_t RGBAt(TDibSection32& b, int x, int y) {
    GdiFlush();
    return GetPixel32(b.View(), x, y) & 0xFFFFFF;
}

TPanel* FlatPanel(TForm& form, TWinControl* parent, int x, int y, int w, int h, TColor color) {
    auto* p = MakeControl<TPanel>(&form, parent, "", x, y, w, h);
    p->SetBevelOuter(TBevelCut::bvNone);
    p->ShowCaption = false;
    p->SetColor(color);
    return p;
}

// The form's child windows printed into a bitmap that stands for its client area.
void PrintChildrenOf(TForm& form, TDibSection32& bitmap) {
    OwnedMemoryDC dc(CreateCompatibleDC(nullptr));
    SelectObjectScope selected(dc.Get(), bitmap.Handle());
    PrintChildWindows(form.Handle(), dc.Get());
}

TEST(SkinControlImage, ChildWindowsArePrintedAtTheirPlacesWithTheirChildren) {
    TForm form(nullptr);
    form.SetBounds(30, 30, 300, 200);
    FlatPanel(form, &form, 10, 10, 100, 60, 0x0000FF);  // red
    auto* outer = FlatPanel(form, &form, 130, 20, 100, 60, 0xFF0000);  // blue
    FlatPanel(form, outer, 20, 15, 30, 20, 0x00FF00);   // green inside it
    auto* hidden = FlatPanel(form, &form, 10, 100, 40, 30, 0x00FFFF);
    form.Show();
    hidden->Hide();
    test::PumpPending();
    TDibSection32 bitmap(260, 150);
    FillRect32(bitmap.View(), {0, 0, 260, 150}, 0x808080, 255);
    PrintChildrenOf(form, bitmap);
    struct Case {
        int x, y;
        uint32_t rgb;
    } cases[] = {{15, 15, 0xFF0000u}, {109, 69, 0xFF0000u},   // the first panel, both corners
                 {135, 25, 0x0000FFu},                        // the second
                 {130 + 25, 20 + 20, 0x00FF00u},              // its child, at its place inside it
                 {110, 15, 0x808080u}, {9, 9, 0x808080u},     // beside them: untouched
                 {20, 110, 0x808080u}};                       // a hidden child is not printed
    for (const Case& c : cases) EXPECT_EQ(RGBAt(bitmap, c.x, c.y), c.rgb) << c.x << ", " << c.y;
}

// Overlapping siblings: the image shows what the screen shows, the one on
// top of the z-order over the one beneath, whichever was made first.
TEST(SkinControlImage, OverlappingChildWindowsArePrintedBottomToTop) {
    for (const bool redOnTop : {true, false}) {
        TForm form(nullptr);
        form.SetBounds(30, 30, 300, 200);
        auto* red = FlatPanel(form, &form, 10, 10, 100, 60, 0x0000FF);
        auto* blue = FlatPanel(form, &form, 60, 30, 100, 60, 0xFF0000);
        form.Show();
        SetWindowPos((redOnTop ? red : blue)->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        test::PumpPending();
        TDibSection32 bitmap(260, 150);
        FillRect32(bitmap.View(), {0, 0, 260, 150}, 0x808080, 255);
        PrintChildrenOf(form, bitmap);
        EXPECT_EQ(RGBAt(bitmap, 80, 50), redOnTop ? 0xFF0000u : 0x0000FFu) << "red on top: " << redOnTop;
        EXPECT_EQ(RGBAt(bitmap, 20, 20), 0xFF0000u);   // red alone
        EXPECT_EQ(RGBAt(bitmap, 150, 80), 0x0000FFu);  // blue alone
    }
}

// Graphic children (images without a window) of the printed window and of
// its child windows: under the windows, each once; PaintChildrenToDC paints
// a container's at an offset.
TEST(SkinControlImage, GraphicChildrenArePrintedUnderTheChildWindowsOnce) {
    TForm form(nullptr);
    form.SetBounds(30, 30, 300, 200);
    auto* image = MakeControl<TImage>(&form, &form, "", 10, 10, 100, 60);
    image->SetColor(0x0000FF);  // red, its own colour
    FlatPanel(form, &form, 60, 30, 100, 60, 0xFF0000);  // blue, over the image's right half
    auto* outer = FlatPanel(form, &form, 130, 100, 100, 40, 0x00FF00);
    auto* inner = MakeControl<TImage>(&form, outer, "", 10, 10, 20, 20);
    inner->SetColor(0x00FFFF);
    int innerPaints = 0;
    inner->SetWindowProc([&, own = inner->WindowProc()](TMessage& m) {
        if (m.Msg == WM_PAINT) ++innerPaints;
        own(m);
    });
    form.Show();
    test::PumpPending();
    TDibSection32 bitmap(260, 150);
    FillRect32(bitmap.View(), {0, 0, 260, 150}, 0x808080, 255);
    innerPaints = 0;
    PrintChildrenOf(form, bitmap);
    EXPECT_EQ(RGBAt(bitmap, 15, 15), 0xFF0000u);  // the image
    EXPECT_EQ(RGBAt(bitmap, 70, 40), 0x0000FFu);  // the panel over it
    EXPECT_EQ(RGBAt(bitmap, 145, 115), 0xFFFF00u);  // the image in the other panel
    EXPECT_EQ(innerPaints, 1);

    FillRect32(bitmap.View(), {0, 0, 260, 150}, 0x808080, 255);
    OwnedMemoryDC dc(CreateCompatibleDC(nullptr));
    SelectObjectScope selected(dc.Get(), bitmap.Handle());
    PaintChildrenToDC(dc.Get(), outer, true, nullptr, {100, 50});
    EXPECT_EQ(RGBAt(bitmap, 115, 65), 0xFFFF00u);
    EXPECT_EQ(RGBAt(bitmap, 105, 55), 0x808080u);
}

TEST(SkinControlImage, AStaticLabelInsideAContainerPrintsItsText) {
    TForm form(nullptr);
    form.SetBounds(30, 30, 300, 200);
    auto* panel = FlatPanel(form, &form, 20, 30, 160, 60, 0xC04020);
    auto* label = MakeControl<TLabel>(&form, panel, "", 10, 10, 120, 20);
    label->SetCaption("Printed text");
    label->Font().SetColor(0x000000);
    form.Show();
    test::PumpPending();
    TDibSection32 bitmap(220, 120);
    FillRect32(bitmap.View(), {0, 0, 220, 120}, 0x00FFFF, 255);  // nothing printed stays this colour
    PrintChildrenOf(form, bitmap);
    // The label lies at (30, 40) of the form's client area.
    int ink = 0;
    for (int y = 40; y < 60; ++y)
        for (int x = 30; x < 150; ++x) ink += RGBAt(bitmap, x, y) == 0u;
    EXPECT_GT(ink, 20);
    EXPECT_EQ(RGBAt(bitmap, 25, 35), 0x2040C0u) << "the panel around it";
}

TEST(SkinControlImage, ASkinnedChildIsPrintedWithItsPrintDCAnnounced) {
    TFormFixture f;
    auto* panel = f.Add(&f.Form, 10, 10, 60, 40, "PANEL");
    ASSERT_TRUE(IsSkinnedWindow(panel->Handle()));
    panel->Commands.clear();
    TDibSection32 bitmap(80, 60);
    OwnedMemoryDC dc(CreateCompatibleDC(nullptr));
    SelectObjectScope selected(dc.Get(), bitmap.Handle());
    PrintChildWindows(f.Form.Handle(), dc.Get());
    EXPECT_EQ(Count(panel->Commands, SKC_SETPRINTDC).size(), 2u);
}

TEST(SkinControlImage, ChildPaintingTellsAContainerThatNothingIsVisible) {
    TFormFixture f;
    auto* panel = f.Add(&f.Form, 10, 10, 60, 40, "PANEL");
    f.Add(panel, 5, 5, 20, 20, "PANEL");
    TDibSection32 bitmap(10, 10);
    OwnedMemoryDC dc(CreateCompatibleDC(nullptr));
    SelectObjectScope selected(dc.Get(), bitmap.Handle());
    IntersectClipRect(dc.Get(), 0, 0, 0, 0);
    panel->Commands.clear();
    PaintChildrenToDC(dc.Get(), panel, true, nullptr, {0, 0});
    EXPECT_EQ(Count(panel->Commands, SKC_SETCHILDPAINTING).size(), 1u);
}

}  // namespace
}  // namespace ad::skin
