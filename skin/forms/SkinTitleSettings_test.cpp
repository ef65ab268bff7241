// Title settings changed through the provider repaint the frame once per
// change, and a title button's empty name falls back to its class name.
#include <gtest/gtest.h>

#include <functional>

#include "skin/forms/testkit/SkinFormsTestKit.h"

namespace ad::skin::forms {
namespace {

using namespace test;

TEST(SkinTitleSettings, EachChangedSettingRepaintsTheFrameAndTheSameValueDoesNot) {
    TSkinnedForm f;
    TSkinProvider* p = f.provider;
    ASSERT_NE(p, nullptr);
    p->TitleButtons.emplace_back();
    p->TitleButtons.back().Name = "Pin";
    f.PaintFrame();
    struct Case {
        const char* setting;
        std::function<void()> change;
    } cases[] = {
        {"title icon hidden", [&] { p->SetTitleIconVisible(false); }},
        {"title icon glyph", [&] { p->SetTitleIconGlyph(std::make_shared<TBitmap32>()); }},
        {"title button hidden", [&] { p->SetTitleButtonVisible(0, false); }},
        {"title button renamed", [&] { p->SetTitleButtonName(0, "Pinned"); }},
        {"added title text", [&] { p->SetAddedTitleText(" - draft"); }},
        {"main caption hidden", [&] { p->SetAddedTitleShowMainCaption(false); }},
        {"header height", [&] { p->SetFormHeaderHeight(12); }},
    };
    for (const Case& c : cases) {
        const uint32_t before = p->Painter().ImageVersion();
        c.change();
        EXPECT_GT(p->Painter().ImageVersion(), before) << c.setting;
        const uint32_t after = p->Painter().ImageVersion();
        c.change();  // the same value again
        if (std::string(c.setting) != "title icon glyph") {  // a new glyph is a change each time
            EXPECT_EQ(p->Painter().ImageVersion(), after) << c.setting << " again";
        }
    }
    EXPECT_EQ(p->TitleButtons[0].Name, "Pinned");
    p->SetTitleButtonName(0, "");
    EXPECT_EQ(p->TitleButtons[0].Name, "TSkinTitleButton");
    p->SetTitleButtonVisible(5, true);  // no such button: nothing
}

}  // namespace
}  // namespace ad::skin::forms
