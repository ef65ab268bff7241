// Stand-ins of windowless controls show their parent's background through the
// installed painter: a bevel or a check box on a panel with a gradient shows
// the gradient; without a painter they fill with the parent's colour. Labels
// and images have no window: they lie on what their parent paints.
#include "framework/ParentBackground.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/ComCtrls.h"
#include "framework/ExtCtrls.h"
#include "framework/Forms.h"
#include "framework/StdCtrls.h"
#include "framework/testkit/PrintTestKit.h"
#include "testsupport/GuiTest.h"

namespace ad {
namespace {

// The gradient a skinned panel would paint: blue rises from left to right
// across the panel; red marks the control that asked.
COLORREF GradientAt(int panelX) { return RGB(0x40, 0x80, std::min(255, panelX)); }

// Paints a gradient for controls whose parent is the given panel.
struct TGradientPainter {
    explicit TGradientPainter(TWinControl* panel) {
        previous = SetParentBackgroundPainter([panel, this](TWinControl& control, HDC dc, const RECT& rect) {
            if (control.Parent() != panel) return false;
            Asked.push_back(control.Name);
            for (int x = rect.left; x < rect.right; ++x) {
                OwnedBrush brush(::CreateSolidBrush(GradientAt(control.Left() + x)));
                RECT column{x, rect.top, x + 1, rect.bottom};
                ::FillRect(dc, &column, brush.Get());
            }
            return true;
        });
    }
    ~TGradientPainter() { SetParentBackgroundPainter(std::move(previous)); }
    TParentBackgroundPainter previous;
    std::vector<std::string> Asked;
};

struct PanelFixture {
    PanelFixture() {
        form.SetBounds(0, 0, 400, 200);
        panel = MakeControl<TPanel>(&form, &form, "Panel1", 0, 0, 300, 150);
        panel->SetBevelOuter(TBevelCut::bvNone);
        panel->SetColor(TColor(RGB(0xF0, 0xF0, 0xF0)));
        label = MakeControl<TLabel>(&form, panel, "Label1", 40, 20, 120, 20, "Gradient");
        label->SetAutoSize(false);
        label->SetBounds(40, 20, 120, 20);
        bevel = MakeControl<TBevel>(&form, panel, "Bevel1", 40, 60, 60, 30);
        bevel->Shape = TBevelShape::bsTopLine;
        image = MakeControl<TImage>(&form, panel, "Image1", 120, 60, 50, 30);
        check = MakeControl<TCheckBox>(&form, panel, "Check1", 180, 60, 110, 20, "On");
        form.Show();
    }
    TForm form{nullptr};
    TPanel* panel;
    TLabel* label;
    TBevel* bevel;
    TImage* image;
    TCheckBox* check;
};

test::TPrintedImage Print(TWinControl* c) {
    return test::PrintInto(c->Handle(), WM_PRINT, PRF_CLIENT | PRF_ERASEBKGND, c->Width(), c->Height());
}

// A label has no window: its text lies on what its parent paints (here the
// panel's flat colour), and the painter is not asked.
TEST(ParentBackground, ALabelLiesOnWhatItsParentPaintsBehindItsText) {
    PanelFixture f;
    TGradientPainter painter(f.panel);
    const test::TPrintedImage shot = test::PrintControl(f.label);
    // Away from the text (the right end), the panel's own paint.
    EXPECT_EQ(shot.At(110, 2), RGB(0xF0, 0xF0, 0xF0));
    EXPECT_EQ(shot.At(118, 17), RGB(0xF0, 0xF0, 0xF0));
    // The text is still drawn over it.
    int text = 0;
    for (int y = 0; y < shot.Height; ++y)
        for (int x = 0; x < 60; ++x)
            if (shot.At(x, y) == ColorToRGB(clWindowText)) ++text;
    EXPECT_GT(text, 10);
    EXPECT_EQ(std::count(painter.Asked.begin(), painter.Asked.end(), "Label1"), 0);
    test::SaveClientScreenshot(f.form.Handle(), "parent-background");
}

TEST(ParentBackground, BevelsAndCheckBoxesUseThePainterAnImageLiesOnItsParentsPaint) {
    PanelFixture f;
    TGradientPainter painter(f.panel);
    struct Case {
        TWinControl* control;
        POINT at;  // a point the control leaves to its background
    };
    const std::vector<Case> cases = {{f.bevel, {30, 20}}, {f.check, {105, 17}}};
    for (const Case& c : cases) {
        const test::TPrintedImage shot = Print(c.control);
        EXPECT_EQ(shot.At(c.at.x, c.at.y), GradientAt(c.control->Left() + c.at.x)) << c.control->Name;
    }
    // The image has no window: what its parent paints lies beneath it, and
    // the painter is not asked.
    EXPECT_EQ(test::PrintControl(f.image).At(25, 15), RGB(0xF0, 0xF0, 0xF0));
    EXPECT_EQ(std::count(painter.Asked.begin(), painter.Asked.end(), "Image1"), 0);
    // A colour of its own is the control's, not its parent's.
    f.image->SetColor(TColor(RGB(0x10, 0x20, 0x30)));
    EXPECT_EQ(test::PrintControl(f.image).At(25, 15), RGB(0x10, 0x20, 0x30));
}

TEST(ParentBackground, WithoutAPainterTheParentsColourFillsAsBefore) {
    PanelFixture f;
    EXPECT_EQ(test::PrintControl(f.label).At(118, 17), RGB(0xF0, 0xF0, 0xF0));
    EXPECT_EQ(Print(f.bevel).At(30, 20), RGB(0xF0, 0xF0, 0xF0));
    // A painter that declines leaves the flat colour too.
    TGradientPainter elsewhere(&f.form);
    EXPECT_EQ(test::PrintControl(f.label).At(118, 17), RGB(0xF0, 0xF0, 0xF0));
}

}  // namespace
}  // namespace ad
