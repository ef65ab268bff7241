// The title settings' setters: each changes its value and calls the repaint
// callback once, and only when the value changes; a title button's empty
// name falls back to its class name.
#include "skin/forms/SkinTitleSettings.h"

#include <utility>

namespace ad::skin::forms {

namespace {

// Title settings hold an added-title text, a header band, a title icon and a TSkinTitleButtons
// list that keeps each button behind a shared pointer. The per-button setters take an index, and
// an index at or past the end is silently ignored rather than thrown on. Scale and
// SetTitleButtonHint change values without calling the repaint callback.
constexpr const char* kTitleButtonClassName = "TSkinTitleButton";

}  // namespace

// With no repaint callback set, setters still store their values; nothing is redrawn.
void TSkinTitleSettings::Changed() {
    if (repaint_) repaint_();
}

void TSkinTitleSettings::SetTitleIconVisible(bool value) {
    if (titleIcon_.Visible == value) return;
    titleIcon_.Visible = value;
    Changed();
}

void TSkinTitleSettings::SetTitleIconGlyph(std::shared_ptr<TBitmap32> glyph) {
    if (titleIcon_.Glyph == glyph) return;
    titleIcon_.Glyph = std::move(glyph);
    Changed();
}

void TSkinTitleSettings::SetTitleIconSize(int width, int height) {
    // Width and height are compared and set together, so a resize repaints once rather than twice.
    if (titleIcon_.Width == width && titleIcon_.Height == height) return;
    titleIcon_.Width = width;
    titleIcon_.Height = height;
    Changed();
}

// Adding never compares, so equal buttons can be added twice and each add repaints; the new button
// takes index size()-1.
void TSkinTitleSettings::AddTitleButton(TSkinTitleButton button) {
    titleButtons_.push_back(std::move(button));
    Changed();
}

void TSkinTitleSettings::ClearTitleButtons() {
    // Clearing an already empty list skips the repaint.
    if (titleButtons_.empty()) return;
    titleButtons_.clear();
    Changed();
}

void TSkinTitleSettings::SetTitleButtonVisible(size_t index, bool value) {
    if (index >= titleButtons_.size() || titleButtons_[index].Visible == value) return;
    titleButtons_[index].Visible = value;
    Changed();
}

void TSkinTitleSettings::SetTitleButtonEnabled(size_t index, bool value) {
    if (index >= titleButtons_.size() || titleButtons_[index].Enabled == value) return;
    titleButtons_[index].Enabled = value;
    Changed();
}

void TSkinTitleSettings::SetTitleButtonGlyph(size_t index, std::shared_ptr<TBitmap32> glyph) {
    if (index >= titleButtons_.size() || titleButtons_[index].Glyph == glyph) return;
    titleButtons_[index].Glyph = std::move(glyph);
    Changed();
}

void TSkinTitleSettings::SetTitleButtonUseSkinData(size_t index, bool value) {
    if (index >= titleButtons_.size() || titleButtons_[index].UseSkinData == value) return;
    titleButtons_[index].UseSkinData = value;
    Changed();
}

void TSkinTitleSettings::SetTitleButtonName(size_t index, const std::string& value) {
    if (index >= titleButtons_.size()) return;
    // An empty name is stored as "TSkinTitleButton", so after an empty name, setting
    // "TSkinTitleButton" or empty again returns without a repaint.
    const std::string name = value.empty() ? kTitleButtonClassName : value;
    if (titleButtons_[index].Name == name) return;
    titleButtons_[index].Name = name;
    Changed();
}

void TSkinTitleSettings::SetTitleButtonHint(size_t index, const std::string& value) {
    if (index < titleButtons_.size()) titleButtons_[index].Hint = value;
}

void TSkinTitleSettings::SetAddedTitleText(const std::string& value) {
    if (addedTitle_.Text == value) return;
    addedTitle_.Text = value;
    Changed();
}

void TSkinTitleSettings::SetAddedTitleShowMainCaption(bool value) {
    if (addedTitle_.ShowMainCaption == value) return;
    addedTitle_.ShowMainCaption = value;
    Changed();
}

void TSkinTitleSettings::SetAddedTitleFont(const TFont& font) {
    // Only identity is checked: a different font object with equal settings is still assigned and
    // repaints.
    if (&font == &addedTitle_.Font) return;
    addedTitle_.Font.Assign(font);
    Changed();
}

void TSkinTitleSettings::SetFormHeaderHeight(int value) {
    if (formHeader_.AdditionalHeight == value) return;
    formHeader_.AdditionalHeight = value;
    Changed();
}

void TSkinTitleSettings::Scale(int wanted, int old) {
    // Non-positive factors are ignored, which keeps old from being a zero divisor. Example: wanted
    // 144, old 96, header 20 becomes MulDiv(20, 144, 96) = 30.
    if (wanted <= 0 || old <= 0) return;
    addedTitle_.Font.SetHeight(::MulDiv(addedTitle_.Font.Height(), wanted, old));
    formHeader_.AdditionalHeight = ::MulDiv(formHeader_.AdditionalHeight, wanted, old);
}

}  // namespace ad::skin::forms
