// The provider's title settings changed through it: the title icon, the
// title buttons, the added title and the header band repaint the frame when
// a value changes (not while the skin data loads).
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
    if (TitleIcon.Visible == value) return;
    TitleIcon.Visible = value;
    RepaintTitleSetting();
}

void TSkinProvider::SetTitleIconGlyph(std::shared_ptr<TBitmap32> glyph) {
    if (TitleIcon.Glyph == glyph) return;
    TitleIcon.Glyph = std::move(glyph);
    RepaintTitleSetting();
}

void TSkinProvider::SetTitleButtonVisible(size_t index, bool value) {
    if (index >= TitleButtons.size() || TitleButtons[index].Visible == value) return;
    TitleButtons[index].Visible = value;
    RepaintTitleSetting();
}

void TSkinProvider::SetTitleButtonName(size_t index, const std::string& value) {
    if (index >= TitleButtons.size()) return;
    const std::string name = value.empty() ? kTitleButtonClassName : value;
    if (TitleButtons[index].Name == name) return;
    TitleButtons[index].Name = name;
    RepaintTitleSetting();
}

void TSkinProvider::SetAddedTitleText(const std::string& value) {
    if (AddedTitle.Text == value) return;
    AddedTitle.Text = value;
    RepaintTitleSetting();
}

void TSkinProvider::SetAddedTitleShowMainCaption(bool value) {
    if (AddedTitle.ShowMainCaption == value) return;
    AddedTitle.ShowMainCaption = value;
    RepaintTitleSetting();
}

void TSkinProvider::SetFormHeaderHeight(int value) {
    if (FormHeader.AdditionalHeight == value) return;
    FormHeader.AdditionalHeight = value;
    RepaintTitleSetting();
}

}  // namespace ad::skin::forms
