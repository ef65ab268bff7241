// The title layout of a skinned form: the title's rows and centre line, the
// icon's rectangle, the caption buttons' place and the title bar's area, and
// the caption font at the skin's scale.
#include "skin/forms/provider/SkTitleLayoutPart.h"

#include <algorithm>

#include "skin/engine/win/SkinText.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/SkinFormMetrics.h"
#include "skin/forms/provider/SkinProvider.h"
#include "skin/forms/SkinTitleBar.h"

namespace ad::skin::forms {

TSkTitleLayoutPart::TSkTitleLayoutPart(TSkinProvider& owner) : TSkProviderPart(owner) {}

TSkTitleLayoutPart::~TSkTitleLayoutPart() = default;

// x is the icon's left edge and y the lower of the icon's bottom and the title's bottom row; a
// minimised form lifts it 16 pixels, so with an icon bottom of 24 and bottom_ 30 an iconic form
// gets y = 14.
TPoint TSkTitleLayoutPart::SystemMenuPoint(bool iconic) const {
    return {iconRect_.Left, std::max(iconRect_.Bottom, bottom_) - (iconic ? 16 : 0)};
}

// Fills the rows in one of three cases (a worn skin frame, a border window, or the system's
// frame), then the icon, then the caption buttons from the right edge, and finally the title bar
// in the space left over.
void TSkTitleLayoutPart::Layout() {
    if (!owner_.OwnerForm() || !owner_.Wnd()) return;
    const TSkinTables* skin = owner_.Skin();
    const TSkinGlobalInfo info = skin ? skin->GlobalInfo : TSkinGlobalInfo{};
    const TMargins shadow = owner_.Metrics().ShadowMargins();
    const bool zoomed = owner_.Metrics().IsZoomed();
    const int border = owner_.Metrics().BorderWidthTotal();
    // A frame of the skin's (a border window's, or the one the window wears)
    // has the skin's title band.
    const TMargins* worn = owner_.Border().WornFrame();
    if (worn) {
        // The band the window wears keeps its height maximised too.
        top_ = owner_.Metrics().TitleTopOffset();
        bottom_ = owner_.Metrics().CaptionHeight() + shadow.Top;
        // The centre line sits half the worn band above the bottom row. For example, bottom_ 30, a
        // band of 24 and a centre offset of 1 give 30 - 12 + 1 = 19.
        centreY_ = bottom_ - worn->Top / 2 + info.CenterOffset;
    } else if (owner_.BorderForm()) {
        top_ = owner_.Metrics().TitleTopOffset();
        bottom_ = owner_.Metrics().CaptionHeight() + shadow.Top;
        centreY_ = bottom_ - owner_.Metrics().TitleHeightOfSkin(false) / 2;
        // Maximised, a border form takes the skin's centre offset only when its title and
        // maximised heights agree.
        if (!zoomed || info.TitleHeight == info.MaxHeight) centreY_ += info.CenterOffset;
    } else {
        centreY_ = owner_.Metrics().CaptionHeight() / 2;
        top_ = zoomed ? SystemFrame().CxFrame - 1 : 0;
        bottom_ = owner_.Metrics().TopBorderTotal() + owner_.Metrics().CaptionHeight();
        centreY_ += border / 2;
    }
    // Maximised without a worn frame, the centre line drops two more pixels.
    if (zoomed && !worn) centreY_ += 2;

    iconRect_.Left = border + info.BILeft + shadow.Left;
    if (owner_.Metrics().ShowsTitleIcon()) {
        iconRect_.Right = iconRect_.Left + owner_.Metrics().TitleIconWidth();
        iconRect_.Top = centreY_ - owner_.Metrics().TitleIconHeight() / 2;
        iconRect_.Bottom = iconRect_.Top + owner_.Metrics().TitleIconHeight();
        // For a maximised border form whose heights differ, the icon moves by half the difference
        // less 2. A title height of 30 and a max height of 22 move it 2 down.
        if (owner_.BorderForm() && zoomed && info.TitleHeight != info.MaxHeight)
            iconRect_ = Offset(iconRect_, 0, (info.TitleHeight - info.MaxHeight) / 2 - 2);
    } else {
        // With no icon the rectangle is empty at Left, so the bar's area still starts at Left.
        iconRect_ = TRect{iconRect_.Left, 0, iconRect_.Left, 0};
    }

    // The right edge is the image width less the skin's right inset, the shadow and at least 4.
    // For example, 800 - 2 - 0 - 8 = 790.
    int x = owner_.Metrics().ImageWidth() - info.BIRight - shadow.Right - std::max(4, border);
    // Small buttons move the edge left by up to 2 pixels, less when the border extends beyond the
    // system's.
    if (!owner_.Captions().LargeCaptionButtons()) x += std::min(0, owner_.Metrics().BorderBeyondSystem() - 2);
    const int fullRight = x;
    // Whatever x holds after the buttons are placed becomes the text's right edge and the bar's
    // right bound.
    owner_.Captions().PlaceButtons(x);
    textRight_ = x;
    ArrangeTitleBar(x, fullRight);
}

void TSkTitleLayoutPart::ArrangeTitleBar(int right, int fullRight) {
    TSkinTitleBar* bar = owner_.TitleBar();
    if (!bar) return;
    bool leftItems = false;
    for (int i = 0; i < bar->ItemCount(); ++i)
        leftItems = leftItems || (bar->Items(i)->Visible() && bar->Items(i)->Align() == tbaLeft);
    TSkTitleBarArea area;
    // The 6-pixel gap after the icon applies only when an icon shows and a visible item is aligned
    // left.
    area.Left = iconRect_.Right + (owner_.Metrics().ShowsTitleIcon() && leftItems ? 6 : 0);
    area.Right = right - 6;
    area.Top = owner_.Metrics().TitleTopOffset();
    area.Bottom = bottom_;
    area.CentreY = centreY_;
    area.TitleWidth = fullRight;
    bar->ArrangeItems(area);
    // The caption text runs between the left items and the right ones.
    int leftEnd = area.Left, rightStart = area.Right;
    for (int i = 0; i < bar->ItemCount(); ++i) {
        const TSkTitleBarItem& item = *bar->Items(i);
        if (!item.Visible()) continue;
        if (item.Align() == tbaLeft) leftEnd = std::max(leftEnd, item.Rect.Right);
        if (item.Align() == tbaRight) rightStart = std::min(rightStart, item.Rect.Left);
    }
    barTextLeft_ = leftEnd + bar->ItemsSpacing + 8;
    barTextRight_ = rightStart - bar->ItemsSpacing - 8;
}

HFONT TSkTitleLayoutPart::CaptionFont() {
    const TSkinTables* skin = owner_.SkinData ? owner_.SkinData->Skin() : nullptr;
    const int level = skin ? skin->ScaleLevel : 0;
    // The font is kept until the scale level changes; with no skin the level is 0.
    if (captionFont_ && captionFontLevel_ == level) return captionFont_.Get();
    LOGFONTW font = SystemCaptionFont();
    font.lfHeight = ScaleIntAtLevel(font.lfHeight, level);
    captionFont_.Reset(::CreateFontIndirectW(&font));
    captionFontLevel_ = level;
    return captionFont_.Get();
}

void TSkTitleLayoutPart::SettingChanged(WPARAM what) {
    // Other settings leave the font as it is.
    if (what == SPI_SETNONCLIENTMETRICS) ForgetCaptionFont();  // the caption and menu fonts changed
}

}  // namespace ad::skin::forms
