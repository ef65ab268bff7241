// Title settings change only through their setters, which repaint the
// provider's frame once per change, and a title button's empty name falls
// back to its class name.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <string>

#include "skin/forms/testkit/SkinFormsTestKit.h"

namespace ad::skin::forms {
namespace {

using namespace test;

TEST(SkinTitleSettings, EachChangedSettingRepaintsTheFrameAndTheSameValueDoesNot) {
    TSkinnedForm f;
    TSkinProvider* p = f.provider;
    ASSERT_NE(p, nullptr);
    TSkinTitleSettings& title = p->TitleSettings();
    TSkinTitleButton pin;
    pin.Name = "Pin";
    title.AddTitleButton(std::move(pin));
    f.PaintFrame();
    TFont bigger;
    bigger.SetHeight(-20);
    struct Case {
        const char* setting;
        std::function<void()> change;
    } cases[] = {
        {"title icon hidden", [&] { title.SetTitleIconVisible(false); }},
        {"title icon glyph", [&] { title.SetTitleIconGlyph(std::make_shared<TBitmap32>()); }},
        {"title icon size", [&] { title.SetTitleIconSize(12, 10); }},
        {"title button hidden", [&] { title.SetTitleButtonVisible(0, false); }},
        {"title button disabled", [&] { title.SetTitleButtonEnabled(0, false); }},
        {"title button glyph", [&] { title.SetTitleButtonGlyph(0, std::make_shared<TBitmap32>()); }},
        {"title button without skin data", [&] { title.SetTitleButtonUseSkinData(0, false); }},
        {"title button renamed", [&] { title.SetTitleButtonName(0, "Pinned"); }},
        {"title button added", [&] { title.AddTitleButton({}); }},
        {"added title text", [&] { title.SetAddedTitleText(" - draft"); }},
        {"main caption hidden", [&] { title.SetAddedTitleShowMainCaption(false); }},
        {"added title font", [&] { title.SetAddedTitleFont(bigger); }},
        {"header height", [&] { title.SetFormHeaderHeight(12); }},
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
    EXPECT_EQ(title.TitleIcon().Width, 12);
    EXPECT_EQ(title.TitleIcon().Height, 10);
    EXPECT_EQ(title.AddedTitle().Font.Height(), -20);
    EXPECT_EQ(title.FormHeader().AdditionalHeight, 12);
    ASSERT_EQ(title.TitleButtons().size(), 3u);
    EXPECT_FALSE(title.TitleButtons()[0].Enabled);
    EXPECT_EQ(title.TitleButtons()[0].Name, "Pinned");
    title.SetTitleButtonName(0, "");
    EXPECT_EQ(title.TitleButtons()[0].Name, "TSkinTitleButton");
    title.SetTitleButtonVisible(5, true);  // no such button: nothing
    const uint32_t before = p->Painter().ImageVersion();
    title.ClearTitleButtons();
    EXPECT_TRUE(title.TitleButtons().empty());
    EXPECT_GT(p->Painter().ImageVersion(), before);
}

// No write to a title setting can skip its repaint: the settings are read
// through getters and changed through the setters only.
TEST(SkinTitleSettings, TheTitleSettingsChangeOnlyThroughTheirSetters) {
    TSkinnedForm f;
    ASSERT_NE(f.provider, nullptr);
    TSkinTitleSettings& title = f.provider->TitleSettings();
    const struct {
        const char* name;
        bool writable;
    } writes[] = {
        {"TitleIcon", [](auto& x) { return requires { x.TitleIcon.Visible = false; }; }(title)},
        {"TitleIcon()", [](auto& x) { return requires { x.TitleIcon().Width = 1; }; }(title)},
        {"TitleButtons", [](auto& x) { return requires { x.TitleButtons.emplace_back(); }; }(title)},
        {"TitleButtons()", [](auto& x) { return requires { x.TitleButtons().clear(); }; }(title)},
        {"TitleButtons()[0]", [](auto& x) { return requires { x.TitleButtons()[0].Visible = false; }; }(title)},
        {"AddedTitle", [](auto& x) { return requires { x.AddedTitle.Text = ""; }; }(title)},
        {"AddedTitle()", [](auto& x) { return requires { x.AddedTitle().Text = ""; }; }(title)},
        {"AddedTitle().Font", [](auto& x) { return requires { x.AddedTitle().Font.SetHeight(1); }; }(title)},
        {"FormHeader", [](auto& x) { return requires { x.FormHeader.AdditionalHeight = 1; }; }(title)},
        {"FormHeader()", [](auto& x) { return requires { x.FormHeader().AdditionalHeight = 1; }; }(title)},
    };
    for (const auto& w : writes) EXPECT_FALSE(w.writable) << w.name;
}

// What the provider's parts keep in the settings (a title button's run-time
// state, the added title's font handle, the scaled font and band) calls no
// repaint; the setters call it once per change.
TEST(SkinTitleSettings, OnlyTheSettersCallTheRepaint) {
    int repaints = 0;
    TSkinTitleSettings title([&] { ++repaints; });
    title.AddTitleButton({});
    EXPECT_EQ(repaints, 1);
    title.ButtonRun(0).State = 1;
    title.ButtonRun(0).Rect = TRect{10, 2, 31, 23};
    // As every setter does, it checks its index.
    EXPECT_THROW(title.ButtonRun(1), std::out_of_range);
    EXPECT_THROW(title.ButtonRun(size_t(-1)), std::out_of_range);
    EXPECT_NE(title.AddedTitleFontHandle(), nullptr);
    title.SetFormHeaderHeight(10);
    EXPECT_EQ(repaints, 2);
    TFont font;
    font.SetHeight(-12);
    title.SetAddedTitleFont(font);
    EXPECT_EQ(repaints, 3);
    title.Scale(150, 100);
    EXPECT_EQ(title.AddedTitle().Font.Height(), -18);
    EXPECT_EQ(title.FormHeader().AdditionalHeight, 15);
    title.SetTitleButtonHint(0, "Pin");  // shown while hot: nothing to repaint
    EXPECT_EQ(title.TitleButtons()[0].Run.State, 1);
    EXPECT_EQ(title.TitleButtons()[0].Hint, "Pin");
    EXPECT_EQ(repaints, 3);
    // Without a callback the settings still change.
    TSkinTitleSettings alone(nullptr);
    alone.SetTitleIconVisible(false);
    EXPECT_FALSE(alone.TitleIcon().Visible);
}

}  // namespace
}  // namespace ad::skin::forms
