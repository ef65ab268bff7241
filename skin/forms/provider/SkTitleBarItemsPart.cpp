// The provider's side of a form's title bar component: the items' hit codes
// (2000 + index), their painting into the window image (section by style,
// content, drop-down arrow, a disabled item at half strength), their hover
// fades and the mouse routed to them.
#include "skin/forms/provider/SkTitleBarItemsPart.h"

#include <algorithm>
#include <cstring>

#include "skin/engine/image/SkinAlphaDraw.h"
#include "skin/engine/image/SkinBitmaps.h"
#include "skin/engine/paint/SkinDataRules.h"
#include "skin/engine/paint/SkinSectionPaint.h"
#include "skin/engine/paint/SkinSmallPaint.h"
#include "skin/engine/win/SkinText.h"
#include "skin/engine/win/SkinWindowAnimation.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/provider/SkinProvider.h"
#include "skin/forms/SkinTitleBar.h"

namespace ad::skin::forms {

namespace {

// Captions stay on one vertically centred line, cut with an ellipsis, and an ampersand is drawn as
// it stands.
constexpr UINT kItemTextFlags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;

// The section an item paints with: its own when the skin has it, else by style.
int ItemSection(const TSkinTables& skin, const TSkTitleBarItem& item) {
    // An own section the skin lacks falls back to the style's section; the result may be negative
    // when the skin has none, which PaintItem checks with IsValidSectionIndex.
    if (!item.SkinSection().empty())
        if (const int own = skin.SectionIndexOf(item.SkinSection()); own >= 0) return own;
    switch (item.Style()) {
        case bsButton: {
            const int index = skin.SectionIndexOf("TB_BTN");
            return index >= 0 ? index : skin.SectionIndexOf("TOOLBUTTON");
        }
        case bsMenu: return skin.SectionIndexOf("TB_MENUBTN");
        case bsTab: {
            const int index = skin.SectionIndexOf("TB_TAB");
            return index >= 0 ? index : skin.SectionIndexOf("TABTOP");
        }
        default: return skin.SectionIndexOf("TB_BTN");
    }
}

// The premultiplied menu-button arrow over the image at (x, y), clipped.
void DrawMenuArrowImage(const TImageView32& image, int x, int y, const TImageView32& arrow) {
    // Starting at max(0, -x) and stopping at the image's size clips all four sides; each pixel is
    // source over target for premultiplied data, so s alpha 255 replaces the target, and s alpha
    // 128 keeps target 200 as 200 * 127 / 255 = 99 plus the source.
    for (int ry = std::max(0, -y); ry < arrow.Height && y + ry < image.Height; ++ry)
        for (int rx = std::max(0, -x); rx < arrow.Width && x + rx < image.Width; ++rx) {
            const uint8_t* s = arrow.Pixel(rx, ry);
            uint8_t* t = image.Pixel(x + rx, y + ry);
            const int keep = 255 - s[3];
            for (int c = 0; c < 3; ++c) t[c] = uint8_t(std::min(255, s[c] + t[c] * keep / 255));
            t[3] = uint8_t(std::min(255, s[3] + t[3] * keep / 255));
        }
}

}  // namespace

TSkTitleBarItemsPart::TSkTitleBarItemsPart(TSkinProvider& owner) : TSkProviderPart(owner) {}

TSkTitleBarItemsPart::~TSkTitleBarItemsPart() = default;

TSkTitleBarItem* TSkTitleBarItemsPart::ItemOf(int code) const {
    TSkinTitleBar* bar = owner_.TitleBar();
    // Codes below kHitTitleBarItem or past the last item give null, so a stale code after an item
    // was removed finds nothing or the item now at that index.
    const int index = code - kHitTitleBarItem;
    if (!bar || code < kHitTitleBarItem || index >= bar->ItemCount()) return nullptr;
    return bar->Items(index);
}

bool TSkTitleBarItemsPart::ShowsCaption() const {
    TSkinTitleBar* bar = owner_.TitleBar();
    // With no title bar the caption is shown.
    return !bar || bar->ShowCaption();
}

int TSkTitleBarItemsPart::HitTest(TPoint point) const {
    TSkinTitleBar* bar = owner_.TitleBar();
    if (!bar) return HTCLIENT;
    // Items are tried in order; spacing and info items let the search go on, but a disabled item
    // or a tab already down ends it with HTCLIENT.
    for (int i = 0; i < bar->ItemCount(); ++i) {
        const TSkTitleBarItem& item = *bar->Items(i);
        if (!item.Visible() || !Contains(item.Rect, point)) continue;
        if (item.Style() == bsSpacing || item.Style() == bsInfo) continue;
        if (!item.Enabled() || (item.Style() == bsTab && item.Down())) return HTCLIENT;
        return kHitTitleBarItem + i;
    }
    return HTCLIENT;
}

void TSkTitleBarItemsPart::Paint(const TImageView32& image) {
    TSkinTitleBar* bar = owner_.TitleBar();
    if (!bar) return;
    const TRect whole{0, 0, image.Width, image.Height};
    auto inside = [&](const TRect& r) { return !IsEmpty(r) && Intersect(r, whole) == r; };
    // Pass 0 paints everything except pressed tabs (state 2), pass 1 paints those, so a pressed
    // tab lies over its neighbours; items not wholly inside the image are skipped.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < bar->ItemCount(); ++i) {
            TSkTitleBarItem& item = *bar->Items(i);
            const bool pressedTab = item.Style() == bsTab && item.State() == 2;
            if (item.Visible() && pressedTab == (pass == 1) && inside(item.Rect)) PaintItem(item, image);
        }
}

void TSkTitleBarItemsPart::PaintItem(TSkTitleBarItem& item, const TImageView32& image) {
    const TSkinTables* skin = owner_.Skin();
    TSkinTitleBar* bar = owner_.TitleBar();
    if (!skin || !bar) return;
    TRect rect = item.Rect;
    // A tab is cut to the title's height below its top offset, minus 2: title bottom 30 and offset
    // 4 allow 24 pixels, so a tab from 2 to 32 starts at 8.
    if (item.Style() == bsTab)
        rect.Top =
            std::max(rect.Top, rect.Bottom - (owner_.TitleLayout().Bottom() - owner_.Metrics().TitleTopOffset() - 2));
    const bool disabled = !item.Enabled() || !owner_.OwnerForm()->Enabled();
    std::unique_ptr<TBitmap32> before;
    // The region is saved before painting so the end of this method can lay it back over the item
    // at half strength.
    if (disabled) {
        before = NewBitmap32(rect.Width(), rect.Height());
        BlendBitmapConst(before->View(), image, 0, {0, 0}, {rect.Left, rect.Top, rect.Right - 1, rect.Bottom - 1});
    }
    const int section = ItemSection(*skin, item);
    int state = item.State();
    // A tab paints at most in state 1; its pressed look comes from the second pass in Paint.
    if (item.Style() == bsTab) state = std::min(state, 1);
    const int titleSection = owner_.Painter().TitleSectionToPaint();
    // By default the caption uses the title section, in the state chosen by whether the form is
    // active.
    int textSection = titleSection, textState = ClampSectionState(*skin, titleSection, owner_.FormActive());
    if (item.Style() != bsSpacing && skin->IsValidSectionIndex(section)) {
        const int shown = ClampSectionState(*skin, section, state);
        PaintSectionBackground(image, rect, {0, 0}, MakeBgCacheRefFromBitmap(image, 0, 0), section, shown,
                               kNoCustomColor, -1, -1, *skin);
        // A normal item without an image keeps the title's text look.
        if (state != ssNormal || item.ImageIndex() >= 0 || item.Glyph()) {
            textSection = section;
            textState = shown;
        }
    }

    // The content: glyph (or image-list image), caption, drop-down arrow.
    int x = rect.Left + bar->ItemsMargin + (item.Style() == bsMenu ? 4 : 0);
    TImageList* images = bar->Images();
    // Image index order: disabled, then pressed, then hot, then normal, each used only when set
    // (non-negative).
    const int imageIndex = disabled && item.DisabledImageIndex() >= 0 ? item.DisabledImageIndex()
                           : state == ssPressed && item.PressedImageIndex() >= 0 ? item.PressedImageIndex()
                           : state == ssHot && item.HotImageIndex() >= 0         ? item.HotImageIndex()
                                                                                 : item.ImageIndex();
    if (images && imageIndex >= 0 && imageIndex < images->Count()) {
        // Image lists draw through GDI, into the cache image's bitmap.
        if (owner_.SkinData->CacheImage && owner_.SkinData->CacheImage->Handle()) {
            BitmapDC dc(owner_.SkinData->CacheImage->Handle());
            images->Draw(dc.Get(), imageIndex, x, rect.Top + (rect.Height() - images->Height()) / 2);
            ::GdiFlush();
        }
        x += images->Width() + item.Spacing();
    } else if (const auto& glyph = item.Glyph(); glyph && glyph->Width() > 0) {
        // The glyph is a strip of NumGlyphs frames; a 64-pixel strip of 4 gives 16-pixel frames,
        // and state 1 or disabled takes frame 1, state 2 or 3 frame 2, clamped to the last frame.
        const int w = glyph->Width() / std::max(1, item.NumGlyphs()), h = glyph->Height();
        const int frame = std::min(item.NumGlyphs() - 1, disabled ? 1 : state >= 1 ? std::min(state + 1, 3) - 1 : 0);
        const int y = rect.Top + (rect.Height() - h) / 2;
        BlendRectOver({x, y, x + w, y + h}, {frame * w, 0, frame * w + w, h}, image, false, skNoBackground,
                      glyph->View());
        x += w + item.Spacing();
    }
    const bool arrow = (item.Style() == bsButton || item.Style() == bsMenu) && item.DropdownMenu;
    TBitmap32* arrowImage = bar->MenuArrow();
    // Without an arrow image the drawn triangle takes 8 pixels.
    const int arrowWidth = !arrow ? 0 : arrowImage ? arrowImage->Width() : 8;
    // Example: right edge 200, margin 3, arrow 8 on a menu item leaves text up to 200 - 3 - 8 - 4
    // = 185.
    const int right = rect.Right - bar->ItemsMargin - (arrow ? arrowWidth + (item.Style() == bsMenu ? 4 : 1) : 0);
    if (!item.Caption().empty() && right > x) {
        UINT flags = kItemTextFlags;
        if (item.Alignment() == taRightJustify) flags |= DT_RIGHT;
        else if (item.Alignment() == taCenter || item.Style() == bsTab) flags |= DT_CENTER;
        WriteSectionText(image, item.Caption(), true, skin, textState, textSection, flags, {x, rect.Top, right, rect.Bottom},
                         item.FontData.UsedFont(bar->ScalePercent()), skin->GlobalInfo.FontColor);
    }
    if (arrow && arrowImage) {
        const int ax = rect.Right - bar->ItemsMargin - arrowWidth;
        const int ay = (rect.Top + rect.Bottom - arrowImage->Height()) / 2;
        DrawMenuArrowImage(image, ax, ay, arrowImage->View());
    } else if (arrow) {
        // The triangle takes the text section's font colour, its state clamped to 0 or 1, else the
        // skin's global font colour.
        TColor color = skin->GlobalInfo.FontColor;
        if (skin->IsValidSectionIndex(textSection))
            color = skin->Section(textSection).Props[size_t(std::clamp(textState, 0, 1))].FontColor;
        const int cy = (rect.Top + rect.Bottom) / 2;
        DrawArrowTriangle(image, color, {rect.Right - bar->ItemsMargin - arrowWidth, cy - 2, rect.Right - bar->ItemsMargin, cy + 3},
                          0);
    }
    // A disabled item shows at half strength over what was there before.
    if (before)
        BlendBitmapConst(image, before->View(), 127, {rect.Left, rect.Top}, {0, 0, rect.Width() - 1, rect.Height() - 1});
}

void TSkTitleBarItemsPart::FadeItem(TSkTitleBarItem& item, bool hot) {
    // Leaving an item only fades out an animation it already has.
    if (!hot) {
        if (item.Animation) item.Animation->FadeOut();
        return;
    }
    if (!owner_.Painter().CacheUsable() || IsEmpty(item.Rect)) return;
    // The hot look: the item painted hot over a copy of the image as it stands.
    TSkinCacheImage look;
    // The hot item is painted into a copy, so the form's image keeps its current look.
    look.Assign(*owner_.SkinData->CacheImage);
    PaintItem(item, look.View());
    const TRect rect = Intersect(item.Rect, {0, 0, look.Width(), look.Height()});
    if (IsEmpty(rect)) return;
    auto image = std::make_unique<TDibSection32>(rect.Width(), rect.Height());
    const TImageView32 to = image->View(), from = look.View();
    if (to.Empty()) return;
    for (int y = 0; y < rect.Height(); ++y)
        std::memcpy(to.Pixel(0, y), from.Pixel(rect.Left, rect.Top + y), size_t(rect.Width()) * 4);
    // The copied pixels are made fully opaque for the fade.
    SetRectAlpha(to, {0, 0, to.Width, to.Height}, 255);
    // Image coordinates start at the border window when there is one.
    const TPoint origin = owner_.Metrics().ImageOrigin();
    // The animation is made once per item and reused for later fades.
    if (!item.Animation) item.Animation = std::make_unique<TSkItemAnimation>(item, owner_.Wnd());
    item.Animation->FadeIn(std::move(image), Offset(rect, origin.X, origin.Y));
}

void TSkTitleBarItemsPart::ItemDblClk(int code, TPoint screenPoint) {
    // A double click is handled as hover followed by a left press.
    if (!ItemOf(code)) return;
    // The hover handlers may free the form, or the item.
    const std::weak_ptr<int> alive = owner_.AliveToken();
    owner_.SetHotElement(code, false);
    if (!alive.expired()) ItemDown(code, screenPoint, TMouseButton::mbLeft);
}

void TSkTitleBarItemsPart::ItemDown(int code, TPoint screenPoint, TMouseButton button) {
    TSkTitleBarItem* item = ItemOf(code);
    TSkinTitleBar* bar = owner_.TitleBar();
    if (!item || !bar) return;
    // The item's rectangle is in image coordinates: its menu opens below it there.
    const TPoint origin = owner_.Metrics().ImageOrigin();
    const TPoint point{screenPoint.X - origin.X, screenPoint.Y - origin.Y};
    const std::weak_ptr<int> alive = owner_.AliveToken();
    bar->StopItemHint();
    // The pressed look is painted in the image: no hover glow over it.
    if (button == TMouseButton::mbLeft) item->Animation.reset();
    if (button == TMouseButton::mbLeft) owner_.Captions().SetHot(code);
    // The item's life token is taken before its handler runs, so a deleted item can be told from
    // the item that takes its index.
    const std::shared_ptr<const bool> itemAlive = item->LifeToken();
    bar->ItemMouseDown(*item, button, point, origin);
    // Right-button presses, or a form freed by the handler, end here without marking anything
    // pressed.
    if (alive.expired() || button != TMouseButton::mbLeft) return;
    // An item its handler deleted leaves nothing pressed (its code names the next item now).
    owner_.Captions().SetPressed(*itemAlive && item->Pressed);
    owner_.Captions().RepaintElement(code);
}

void TSkTitleBarItemsPart::ItemUp(int code, TPoint screenPoint, TMouseButton button) {
    TSkTitleBarItem* item = ItemOf(code);
    TSkinTitleBar* bar = owner_.TitleBar();
    if (!item || !bar) return;
    const TPoint origin = owner_.Metrics().ImageOrigin();
    // The item's mouse state goes back to normal before its handler runs.
    item->MouseState = ssNormal;
    bar->ItemMouseUp(*item, button, {screenPoint.X - origin.X, screenPoint.Y - origin.Y});
}

}  // namespace ad::skin::forms
