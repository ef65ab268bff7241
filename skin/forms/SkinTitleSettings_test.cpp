// Title settings change only through the provider's setters, which repaint
// the frame once per change, and a title button's empty name falls back to
// its class name.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "skin/forms/testkit/SkinFormsTestKit.h"

namespace ad::skin::forms {
namespace {

using namespace test;

TEST(SkinTitleSettings, EachChangedSettingRepaintsTheFrameAndTheSameValueDoesNot) {
    TSkinnedForm f;
    TSkinProvider* p = f.provider;
    ASSERT_NE(p, nullptr);
    TSkinTitleButton pin;
    pin.Name = "Pin";
    p->AddTitleButton(std::move(pin));
    f.PaintFrame();
    TFont bigger;
    bigger.SetHeight(-20);
    struct Case {
        const char* setting;
        std::function<void()> change;
    } cases[] = {
        {"title icon hidden", [&] { p->SetTitleIconVisible(false); }},
        {"title icon glyph", [&] { p->SetTitleIconGlyph(std::make_shared<TBitmap32>()); }},
        {"title icon size", [&] { p->SetTitleIconSize(12, 10); }},
        {"title button hidden", [&] { p->SetTitleButtonVisible(0, false); }},
        {"title button disabled", [&] { p->SetTitleButtonEnabled(0, false); }},
        {"title button glyph", [&] { p->SetTitleButtonGlyph(0, std::make_shared<TBitmap32>()); }},
        {"title button without skin data", [&] { p->SetTitleButtonUseSkinData(0, false); }},
        {"title button renamed", [&] { p->SetTitleButtonName(0, "Pinned"); }},
        {"title button added", [&] { p->AddTitleButton({}); }},
        {"added title text", [&] { p->SetAddedTitleText(" - draft"); }},
        {"main caption hidden", [&] { p->SetAddedTitleShowMainCaption(false); }},
        {"added title font", [&] { p->SetAddedTitleFont(bigger); }},
        {"header height", [&] { p->SetFormHeaderHeight(12); }},
    };
    // A new glyph, a font given again and another button are a change each time.
    const std::set<std::string> eachTime{"title icon glyph", "title button glyph", "title button added",
                                         "added title font"};
    for (const Case& c : cases) {
        const uint32_t before = p->Painter().ImageVersion();
        c.change();
        EXPECT_GT(p->Painter().ImageVersion(), before) << c.setting;
        const uint32_t after = p->Painter().ImageVersion();
        c.change();  // the same value again
        if (!eachTime.contains(c.setting)) {
            EXPECT_EQ(p->Painter().ImageVersion(), after) << c.setting << " again";
        }
    }
    EXPECT_EQ(p->TitleIcon().Width, 12);
    EXPECT_EQ(p->TitleIcon().Height, 10);
    EXPECT_EQ(p->AddedTitle().Font.Height(), -20);
    EXPECT_EQ(p->FormHeader().AdditionalHeight, 12);
    ASSERT_EQ(p->TitleButtons().size(), 3u);
    EXPECT_FALSE(p->TitleButtons()[0].Enabled);
    EXPECT_EQ(p->TitleButtons()[0].Name, "Pinned");
    p->SetTitleButtonName(0, "");
    EXPECT_EQ(p->TitleButtons()[0].Name, "TSkinTitleButton");
    p->SetTitleButtonVisible(5, true);  // no such button: nothing
    const uint32_t before = p->Painter().ImageVersion();
    p->ClearTitleButtons();
    EXPECT_TRUE(p->TitleButtons().empty());
    EXPECT_GT(p->Painter().ImageVersion(), before);
}

// No write to a title setting can skip its repaint: the settings are read
// through getters and changed through the setters only.
TEST(SkinTitleSettings, TheTitleSettingsChangeOnlyThroughTheirSetters) {
    TSkinnedForm f;
    ASSERT_NE(f.provider, nullptr);
    TSkinProvider& p = *f.provider;
    const struct {
        const char* name;
        bool writable;
    } writes[] = {
        {"TitleIcon", [](auto& x) { return requires { x.TitleIcon.Visible = false; }; }(p)},
        {"TitleIcon()", [](auto& x) { return requires { x.TitleIcon().Width = 1; }; }(p)},
        {"TitleButtons", [](auto& x) { return requires { x.TitleButtons.emplace_back(); }; }(p)},
        {"TitleButtons()", [](auto& x) { return requires { x.TitleButtons().clear(); }; }(p)},
        {"TitleButtons()[0]", [](auto& x) { return requires { x.TitleButtons()[0].Visible = false; }; }(p)},
        {"AddedTitle", [](auto& x) { return requires { x.AddedTitle.Text = ""; }; }(p)},
        {"AddedTitle()", [](auto& x) { return requires { x.AddedTitle().Text = ""; }; }(p)},
        {"AddedTitle().Font", [](auto& x) { return requires { x.AddedTitle().Font.SetHeight(1); }; }(p)},
        {"FormHeader", [](auto& x) { return requires { x.FormHeader.AdditionalHeight = 1; }; }(p)},
        {"FormHeader()", [](auto& x) { return requires { x.FormHeader().AdditionalHeight = 1; }; }(p)},
    };
    for (const auto& w : writes) EXPECT_FALSE(w.writable) << w.name;
}

}  // namespace
}  // namespace ad::skin::forms
