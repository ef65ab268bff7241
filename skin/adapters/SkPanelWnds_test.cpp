// Panel and container adapters: the section a panel's bevels choose, its
// background and caption (none when its tag hides it), a nested dialog page
// showing its parent, a container's plain section.
#include "skin/adapters/SkPanelWnds.h"

#include <gtest/gtest.h>

#include "framework/ExtCtrls.h"
#include "framework/Forms.h"
#include "framework/PrintTestKit.h"
#include "skin/adapters/BarAdapterTestKit.h"

namespace ad::skin::adapters {
namespace {

using namespace test;
using ad::test::PrintInto;
using ad::test::TPrintedImage;

bool Holds(const TPrintedImage& image, COLORREF colour) {
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x)
            if (image.At(x, y) == colour) return true;
    return false;
}

TEST(SkPanelWnd, BevelsChooseTheSection) {
    using B = TBevelCut;
    struct Case {
        B outer, inner;
        const char* section;
    } cases[] = {
        {B::bvRaised, B::bvNone, "PANEL"},      {B::bvRaised, B::bvLowered, "GROUPBOX"},
        {B::bvLowered, B::bvNone, "PANEL_LOW"}, {B::bvLowered, B::bvRaised, "GROUPBOX"},
        {B::bvNone, B::bvNone, "TRANSPARENT"},  {B::bvSpace, B::bvRaised, "TRANSPARENT"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PanelSection(int(c.outer), int(c.inner)), c.section) << int(c.outer) << "/" << int(c.inner);
}

TEST(SkPanelWnd, APanelShowsItsSectionAndCaptionUnlessItsTagHidesIt) {
    TAdapterSkinFixture skin{BarAdapterSkin()};
    struct Case {
        const char* name;
        TBevelCut outer;
        intptr_t tag;
        TColor body;
        bool caption;
    } cases[] = {
        {"raised", TBevelCut::bvRaised, 0, kPanelColor, true},
        {"lowered", TBevelCut::bvLowered, 0, kPanelLowColor, true},
        {"caption hidden by its tag", TBevelCut::bvRaised, 999, kPanelColor, false},
    };
    for (const Case& c : cases) {
        TForm form(nullptr);
        form.SetBounds(40, 40, 320, 200);
        auto* panel = new TPanel(&form);
        panel->SetParent(&form);
        panel->SetBounds(10, 10, 200, 80);
        panel->SetBevelOuter(c.outer);
        panel->SetText("Caption");
        panel->Tag = c.tag;
        form.Show();
        auto adapter = AttachAdapter<TSkPanelWnd>(panel->Handle(), skin.Manager, panel);
        const TPrintedImage image = PrintClient(panel->Handle());
        EXPECT_EQ(image.At(4, image.Height / 2), c.body) << c.name;
        EXPECT_EQ(Holds(image, kPanelText), c.caption) << c.name;
    }
}

TEST(SkTransPanelWnd, ANestedDialogPageShowsWhatLiesUnderIt) {
    TAdapterSkinFixture skin{BarAdapterSkin()};
    THostWindow host;
    HWND page = host.AddChild(L"#32770", 0, 0, 10, 10, 120, 80);
    HWND child = ::CreateWindowExW(0, L"STATIC", L"x", WS_CHILD | WS_VISIBLE, 10, 10, 40, 20, page, nullptr,
                                   ::GetModuleHandleW(nullptr), nullptr);
    auto adapter = AttachAdapter<TSkTransPanelWnd>(page, skin.Manager);
    EXPECT_EQ(adapter->SkinData()->SkinSection(), "TRANSPARENT");
    const TPrintedImage image = PrintClient(page);
    const COLORREF under = ColorToRGB(GetWindowParentBgRef(page).FillColor);
    EXPECT_EQ(image.At(2, 2), under);
    EXPECT_EQ(image.At(image.Width - 2, image.Height - 2), under);
    // Its child paints itself: the page leaves it out.
    EXPECT_EQ(image.At(20, 20), ad::test::kUnpainted);
    ::DestroyWindow(child);
}

TEST(SkContainerWnd, AContainerShowsItsSection) {
    TAdapterSkinFixture skin{BarAdapterSkin()};
    THostWindow host;
    HWND band = host.AddChild(L"STATIC", 0, 0, 10, 10, 120, 30);
    auto adapter = AttachAdapter<TSkContainerWnd>(band, skin.Manager, nullptr, "PANEL");
    const TPrintedImage image = PrintClient(band);
    EXPECT_EQ(image.At(image.Width / 2, image.Height / 2), kPanelColor);
}

}  // namespace
}  // namespace ad::skin::adapters
