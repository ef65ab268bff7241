// The provider's title settings, changed only through it: the title icon,
// the title buttons, the added title with its font and the header band
// repaint the frame when a value changes (not while the skin data loads).
#include "skin/forms/provider/SkinProvider.h"

namespace ad::skin::forms {

namespace {

constexpr const char* kTitleButtonClassName = "TSkinTitleButton";

}  // namespace

void TSkinProvider::RepaintTitleSetting() {
    if (!SkinData || SkinData->Loading) return;
    SkinData->BgChanged = true;
    if (form_ && form_->Visible() && Skinned()) painter_.RepaintFrame();
}

void TSkinProvider::SetTitleIconVisible(bool value) {
    if (titleIcon_.Visible == value) return;
    titleIcon_.Visible = value;
    RepaintTitleSetting();
}

void TSkinProvider::SetTitleIconGlyph(std::shared_ptr<TBitmap32> glyph) {
    if (titleIcon_.Glyph == glyph) return;
    titleIcon_.Glyph = std::move(glyph);
    RepaintTitleSetting();
}

void TSkinProvider::SetTitleIconSize(int width, int height) {
    if (titleIcon_.Width == width && titleIcon_.Height == height) return;
    titleIcon_.Width = width;
    titleIcon_.Height = height;
    RepaintTitleSetting();
}

void TSkinProvider::AddTitleButton(TSkinTitleButton button) {
    titleButtons_.push_back(std::move(button));
    RepaintTitleSetting();
}

void TSkinProvider::ClearTitleButtons() {
    if (titleButtons_.empty()) return;
    titleButtons_.clear();
    RepaintTitleSetting();
}

void TSkinProvider::SetTitleButtonVisible(size_t index, bool value) {
    if (index >= titleButtons_.size() || titleButtons_[index].Visible == value) return;
    titleButtons_[index].Visible = value;
    RepaintTitleSetting();
}

void TSkinProvider::SetTitleButtonEnabled(size_t index, bool value) {
    if (index >= titleButtons_.size() || titleButtons_[index].Enabled == value) return;
    titleButtons_[index].Enabled = value;
    RepaintTitleSetting();
}

void TSkinProvider::SetTitleButtonGlyph(size_t index, std::shared_ptr<TBitmap32> glyph) {
    if (index >= titleButtons_.size() || titleButtons_[index].Glyph == glyph) return;
    titleButtons_[index].Glyph = std::move(glyph);
    RepaintTitleSetting();
}

void TSkinProvider::SetTitleButtonUseSkinData(size_t index, bool value) {
    if (index >= titleButtons_.size() || titleButtons_[index].UseSkinData == value) return;
    titleButtons_[index].UseSkinData = value;
    titleButtons_[index].GlyphKind = value ? tbTitleButton : tbUnused;
    RepaintTitleSetting();
}

void TSkinProvider::SetTitleButtonName(size_t index, const std::string& value) {
    if (index >= titleButtons_.size()) return;
    const std::string name = value.empty() ? kTitleButtonClassName : value;
    if (titleButtons_[index].Name == name) return;
    titleButtons_[index].Name = name;
    RepaintTitleSetting();
}

void TSkinProvider::SetTitleButtonHint(size_t index, const std::string& value) {
    if (index < titleButtons_.size()) titleButtons_[index].Hint = value;
}

void TSkinProvider::SetAddedTitleText(const std::string& value) {
    if (addedTitle_.Text == value) return;
    addedTitle_.Text = value;
    RepaintTitleSetting();
}

void TSkinProvider::SetAddedTitleShowMainCaption(bool value) {
    if (addedTitle_.ShowMainCaption == value) return;
    addedTitle_.ShowMainCaption = value;
    RepaintTitleSetting();
}

void TSkinProvider::SetAddedTitleFont(const TFont& font) {
    if (&font == &addedTitle_.Font) return;
    addedTitle_.Font.Assign(font);
    RepaintTitleSetting();
}

void TSkinProvider::SetFormHeaderHeight(int value) {
    if (formHeader_.AdditionalHeight == value) return;
    formHeader_.AdditionalHeight = value;
    RepaintTitleSetting();
}

}  // namespace ad::skin::forms
