// The caption buttons of a skinned form: their place in the title (from the
// right: close, maximise, minimise, help, then the user's title buttons),
// their painting into the provider's window image over the saved button row,
// the fade and glow of a state change, and the hover, press and release that
// drive them.
#include "skin/forms/provider/SkCaptionButtonsPart.h"

#include <algorithm>
#include <utility>

#include "skin/engine/image/SkinAlphaDraw.h"
#include "skin/engine/paint/SkinMaskPaint.h"
#include "skin/engine/win/SkinWindowAnimation.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/SkGlowEffect.h"
#include "skin/forms/SkinFormMetrics.h"
#include "skin/forms/SkinMDIForm.h"
#include "skin/forms/provider/SkinProvider.h"
#include "skin/forms/SkinTitleBar.h"

namespace ad::skin::forms {

namespace {

// Width and height of a large caption button when no skin is loaded or the skin has no usable mask
// for its glyph.
constexpr int kFallbackButtonSize = 21;
// Width and height of the MDI line's buttons when no skin is loaded or the small close glyph's
// mask is missing.
constexpr int kFallbackMdiButtonSize = 16;
// Steps of a caption button's fade and their interval.
constexpr int kButtonFadeSteps = 10;
// Interval handed to each fade timer's SetInterval; a fade of kButtonFadeSteps steps therefore
// takes that many ticks.
constexpr unsigned kButtonFadeInterval = 10;

// Width of one frame of the mask (MaskFrameSize's X), or the fallback when there is no skin or the
// index is not a valid mask.
int MaskFrameWidth(const TSkinTables* skin, int maskIndex, int fallback) {
    if (!skin || !skin->IsValidMaskIndex(maskIndex)) return fallback;
    return MaskFrameSize(skin->Mask(maskIndex)).X;
}

// Height of one frame of the mask (MaskFrameSize's Y), with the same fallback rule as
// MaskFrameWidth.
int MaskFrameHeight(const TSkinTables* skin, int maskIndex, int fallback) {
    if (!skin || !skin->IsValidMaskIndex(maskIndex)) return fallback;
    return MaskFrameSize(skin->Mask(maskIndex)).Y;
}

// sourceRect of source copied as it is (alpha too) to target at point; clipped to both.
void CopyPixels(const TImageView32& target, TPoint point, const TImageView32& source, const TRect& sourceRect) {
    // The whole source rectangle is walked and each pixel outside either image is skipped, so a
    // rectangle lying partly off the cache or off the saved strip is copied only where both images
    // have the pixel.
    for (int y = sourceRect.Top; y < sourceRect.Bottom; ++y) {
        const int ty = point.Y + y - sourceRect.Top;
        if (y < 0 || y >= source.Height || ty < 0 || ty >= target.Height) continue;
        for (int x = sourceRect.Left; x < sourceRect.Right; ++x) {
            const int tx = point.X + x - sourceRect.Left;
            if (x < 0 || x >= source.Width || tx < 0 || tx >= target.Width) continue;
            // Set rather than blended: the saved alpha replaces what is there, so a translucent
            // button state is wiped out completely instead of adding to the pixels under it.
            SetPixel32(target, tx, ty, GetPixel32(source, x, y));
        }
    }
}

}  // namespace

TSkCaptionButtonsPart::TSkCaptionButtonsPart(TSkinProvider& owner) : TSkProviderPart(owner) {}

TSkCaptionButtonsPart::~TSkCaptionButtonsPart() = default;

// ---- Sizes and places ----

int TSkCaptionButtonsPart::ButtonWidth(const TSkCaptionElement& element) {
    const TSkinTables* skin = owner_.Skin();
    // A glyph kind out of range (such as an element never given one) gets the fallback instead of
    // indexing the TitleButtons table.
    if (!skin || element.GlyphKind < 0 || element.GlyphKind >= kSkinTitleButtonCount) return kFallbackButtonSize;
    return MaskFrameWidth(skin, skin->CommonMasks.TitleButtons[size_t(element.GlyphKind)], kFallbackButtonSize);
}

int TSkCaptionButtonsPart::ButtonHeight() {
    const TSkinTables* skin = owner_.Skin();
    // Every large button takes the close glyph's mask height, so the whole row shares one height
    // even where other masks differ.
    return skin ? MaskFrameHeight(skin, skin->CommonMasks.TitleButtons[tbClose], kFallbackButtonSize)
                : kFallbackButtonSize;
}

int TSkCaptionButtonsPart::MDIButtonWidth() {
    const TSkinTables* skin = owner_.Skin();
    // The MDI line's buttons all take their size from the small close glyph's mask.
    return skin ? MaskFrameWidth(skin, skin->CommonMasks.TitleButtons[tbSmallClose], kFallbackMdiButtonSize)
                : kFallbackMdiButtonSize;
}

int TSkCaptionButtonsPart::MDIButtonHeight() {
    const TSkinTables* skin = owner_.Skin();
    return skin ? MaskFrameHeight(skin, skin->CommonMasks.TitleButtons[tbSmallClose], kFallbackMdiButtonSize)
                : kFallbackMdiButtonSize;
}

int TSkCaptionButtonsPart::TitleButtonWidth(const TSkinTitleButton& button) {
    // A user button's own glyph needs its width plus 2 pixels; with no glyph, or an empty one, it
    // asks for nothing.
    const int glyph = button.Glyph && button.Glyph->Width() > 0 ? button.Glyph->Width() + 2 : 0;
    const TSkinTables* skin = owner_.Skin();
    int mask = kFallbackButtonSize;
    if (skin && skin->IsValidMaskIndex(titleButtonMask_)) {
        const TSkinMaskData& m = skin->Mask(titleButtonMask_);
        // The mask's images lie side by side, so one frame is the total width over ImageCount,
        // with the count floored at 1 to avoid a division by zero; for example, 84 pixels over 4
        // images gives 21.
        mask = m.R.Width() / std::max<int>(1, m.ImageCount);
    }
    // The wider need wins: a 16-pixel glyph (18 with padding) against a 21-pixel mask frame gives
    // 21.
    return std::max(glyph, mask);
}

int TSkCaptionButtonsPart::ButtonsWidth() {
    const TSkinTables* skin = owner_.Skin();
    // The gap between buttons applies only to large buttons (bsSingle and bsSizeable forms), the
    // same rule PlaceElement uses when it steps x.
    const int space = skin && largeCaptionButtons_ ? skin->GlobalInfo.BISpace : 0;
    // The right margin and the close button are always counted, even when PlaceButtons hides close
    // for want of a system menu. For example, a margin of 2, buttons of 21 and a gap of 2 for
    // close, max and min give 2+21+2+21+2+21 = 69.
    int w = (skin ? skin->GlobalInfo.BIRight : 0) + ButtonWidth(Element(ceClose));
    if (owner_.SystemMenu().Menu() && owner_.SystemMenu().Menu()->MaxVisible())
        w += space + ButtonWidth(Element(ceMax));
    if (owner_.SystemMenu().Menu() && owner_.SystemMenu().Menu()->MinVisible())
        w += space + ButtonWidth(Element(ceMin));
    if (owner_.Metrics().HelpShown()) w += space + ButtonWidth(Element(ceHelp));
    const TSkinTitleButtons& buttons = owner_.TitleSettings().TitleButtons();
    // The 6 pixels separating the user's buttons from the system ones, matching the x -= 6 in
    // PlaceButtons.
    if (!buttons.empty()) w += 6;
    // Hidden user buttons count too: the caption text keeps their room free.
    for (const TSkinTitleButton& button : buttons) w += space + TitleButtonWidth(button);
    return w;
}

// Linear search over the fixed elements; null means the code is no system or MDI element, and
// callers then try it as a user title button.
TSkCaptionElement* TSkCaptionButtonsPart::ElementByCode(int code) {
    for (TSkCaptionElement& e : elements_)
        if (e.HitCode == code) return &e;
    return nullptr;
}

const TSkinTitleButton* TSkCaptionButtonsPart::TitleButtonByCode(int code) {
    // A title button's code is kHitTitleButton plus its index; a code below the base, or past the
    // last button, gives null. For example, kHitTitleButton + 2 with two buttons gives null.
    const int index = code - kHitTitleButton;
    const TSkinTitleButtons& buttons = owner_.TitleSettings().TitleButtons();
    if (code < kHitTitleButton || index >= int(buttons.size())) return nullptr;
    return &buttons[size_t(index)];
}

// The code is checked first. The button is then returned as a shared hold rather than a reference;
// ReleaseCaptionElement passes this hold on to the mouse-up event.
std::shared_ptr<TSkinTitleButton> TSkCaptionButtonsPart::HoldTitleButton(int code) {
    if (!TitleButtonByCode(code)) return nullptr;
    return owner_.TitleSettings().TitleButtons().Hold(size_t(code - kHitTitleButton));
}

TSkTitleButtonRun* TSkCaptionButtonsPart::TitleButtonRunByCode(int code) {
    if (!TitleButtonByCode(code)) return nullptr;
    return &owner_.TitleSettings().ButtonRun(size_t(code - kHitTitleButton));
}

// Gives each element the hit code it answers to and the glyph it draws, and finds the user
// buttons' mask. With no skin or no form it returns at once, leaving the elements as they were.
void TSkCaptionButtonsPart::InitCaptionElements() {
    const TSkinTables* skin = owner_.Skin();
    if (!skin || !owner_.OwnerForm()) return;
    // Only sizeable and single-border forms get large buttons; every other style gets the small
    // glyphs and no BISpace gaps.
    largeCaptionButtons_ = owner_.OwnerForm()->BorderStyle == TFormBorderStyle::bsSingle ||
                           owner_.OwnerForm()->BorderStyle == TFormBorderStyle::bsSizeable;
    Element(ceMin).HitCode = HTMINBUTTON;
    Element(ceMax).HitCode = HTMAXBUTTON;
    Element(ceClose).HitCode = HTCLOSE;
    Element(ceHelp).HitCode = HTHELP;
    if (largeCaptionButtons_) {
        const TSkinSystemMenu* menu = owner_.SystemMenu().Menu();
        const bool withOthers = menu && (menu->MaxVisible() || menu->MinVisible());
        Element(ceMin).GlyphKind = tbMin;
        Element(ceMax).GlyphKind = tbMax;
        // Close with neither max nor min visible draws the tbCloseAlone glyph instead of tbClose.
        Element(ceClose).GlyphKind = withOthers ? tbClose : tbCloseAlone;
        Element(ceHelp).GlyphKind = tbHelp;
    } else {
        Element(ceClose).GlyphKind = tbSmallClose;
        Element(ceMin).GlyphKind = tbSmallMin;
        Element(ceMax).GlyphKind = tbSmallMax;
        Element(ceHelp).GlyphKind = tbSmallHelp;
    }
    for (TSkCaptionElementId id : {ceClose, ceMax, ceMin, ceHelp}) Element(id).Large = largeCaptionButtons_;
    // The MDI line's buttons are always small glyphs, whatever the form's own border style.
    Element(ceMdiClose).HitCode = kHitMdiClose;
    Element(ceMdiRestore).HitCode = kHitMdiRestore;
    Element(ceMdiMin).HitCode = kHitMdiMinimize;
    Element(ceMdiClose).GlyphKind = tbSmallClose;
    Element(ceMdiRestore).GlyphKind = tbSmallMax;
    Element(ceMdiMin).GlyphKind = tbSmallMin;
    // A title section's own TITLEBUTTON mask overrides the common one. The index found may be
    // invalid, which TitleButtonWidth and GlyphMaskOf both check before use.
    titleButtonMask_ = skin->IsValidSectionIndex(std::as_const(owner_).Painter().TitleSectionIndex())
                           ? skin->FindMaskInSection(std::as_const(owner_).Painter().TitleSectionIndex(), "TITLEBUTTON")
                           : skin->CommonMasks.TitleButtons[tbTitleButton];
}

// Buttons are laid right to left: each one ends at x, then x moves past it and the gap, ready for
// the next call.
void TSkCaptionButtonsPart::PlaceElement(TRect& rect, int width, bool large, int& x) {
    const TSkinTables* skin = owner_.Skin();
    const int height = ButtonHeight();
    rect.Right = x;
    rect.Left = x - width;
    const TSkTitleLayoutPart& title = owner_.TitleLayout();
    // Large buttons sit at the title's top when the skin's BIVAlign is 1; otherwise they are
    // centred on the title's centre line. For example, CentreY 15 and height 21 give a top of 5.
    rect.Top = large && skin && skin->GlobalInfo.BIVAlign == 1 ? title.Top() : title.CentreY() - height / 2;
    rect.Bottom = rect.Top + height;
    x = rect.Left - (skin && largeCaptionButtons_ ? skin->GlobalInfo.BISpace : 0);
}
// x comes in as the right edge of the button row and goes out left of the last button placed, less
// its gap.
void TSkCaptionButtonsPart::PlaceButtons(int& x) {
    const bool zoomed = owner_.Metrics().IsZoomed();
    // A hidden element gets an empty rectangle at the current x without moving x, so painting,
    // which returns on IsEmpty, skips it.
    auto hide = [&](TSkCaptionElementId id) { Element(id).Rect = TRect{x, 0, x, 0}; };
    if (owner_.SystemMenu().Menu() && owner_.SystemMenu().Menu()->HasSystemMenu()) {
        PlaceElement(Element(ceClose).Rect, ButtonWidth(Element(ceClose)), Element(ceClose).Large, x);
        if (owner_.SystemMenu().Menu()->MaxVisible()) {
            // The max glyph is chosen again on each layout, so a maximised form shows the restore
            // glyph (tbNorm or tbSmallNorm) in its place.
            Element(ceMax).GlyphKind =
                largeCaptionButtons_ ? (zoomed ? tbNorm : tbMax) : (zoomed ? tbSmallNorm : tbSmallMax);
            PlaceElement(Element(ceMax).Rect, ButtonWidth(Element(ceMax)), Element(ceMax).Large, x);
        } else {
            hide(ceMax);
        }
        if (owner_.SystemMenu().Menu()->MinVisible()) {
            // A minimised form other than the main form shows the restore glyph on its min button.
            const bool iconicSmall = owner_.Metrics().IsIconic() && !owner_.Metrics().IsMainForm();
            Element(ceMin).GlyphKind = largeCaptionButtons_ ? (iconicSmall ? tbNorm : tbMin)
                                                            : (iconicSmall ? tbSmallNorm : tbSmallMin);
            PlaceElement(Element(ceMin).Rect, ButtonWidth(Element(ceMin)), Element(ceMin).Large, x);
        } else {
            hide(ceMin);
        }
        if (owner_.Metrics().HelpShown()) {
            // Help stands 6 pixels apart from the other system buttons.
            x -= 6;
            PlaceElement(Element(ceHelp).Rect, ButtonWidth(Element(ceHelp)), Element(ceHelp).Large, x);
        } else {
            hide(ceHelp);
        }
    } else {
        // Without a system menu none of the four system buttons shows.
        for (TSkCaptionElementId id : {ceClose, ceMax, ceMin, ceHelp}) hide(id);
    }
    TSkinTitleSettings& title = owner_.TitleSettings();
    if (!title.TitleButtons().empty()) {
        x -= 6;
        for (size_t i = 0; i < title.TitleButtons().size(); ++i) {
            const TSkinTitleButton& button = title.TitleButtons()[i];
            TSkTitleButtonRun& run = title.ButtonRun(i);
            // A hidden user button takes no room here, although ButtonsWidth still counts its
            // width.
            if (!button.Visible) {
                run.Rect = TRect{x, 0, x, 0};
                continue;
            }
            PlaceElement(run.Rect, TitleButtonWidth(button), largeCaptionButtons_, x);
        }
    }
}

// ---- Painting ----

TRect TSkCaptionButtonsPart::ButtonAreaRect() {
    // The saved strip runs left from the image's right edge. It spans the whole border, every
    // button, the right shadow and 10 further pixels.
    const int width = owner_.Metrics().BorderWidthTotal(true) + ButtonsWidth() +
                      owner_.Metrics().ShadowMargins().Right + 10;
    // The cache image's width is used whenever a cache exists, so the strip matches the image it
    // is copied from.
    const int imageWidth =
        owner_.SkinData->CacheImage ? owner_.SkinData->CacheImage->Width() : owner_.Metrics().ImageWidth();
    // The height covers the top border, the caption, every menu line row and the top shadow. A
    // negative menu line count is clamped so it adds nothing.
    const int height = owner_.Metrics().TopBorderTotal(false) + owner_.Metrics().CaptionHeight(true) +
                       owner_.MenuLine().Height() * std::max(0, owner_.MenuLine().Count()) +
                       owner_.Metrics().ShadowMargins().Top;
    // The left edge is clamped at 0: on an image narrower than the strip, the strip is the image's
    // whole width.
    return {std::max(0, imageWidth - width), 0, imageWidth, height};
}

// With no system menu every button is enabled. Max and min are judged by what a click would do:
// restore when the form is maximised or minimised.
bool TSkCaptionButtonsPart::ElementEnabled(const TSkCaptionElement& element) {
    const TSkinSystemMenu* menu = owner_.SystemMenu().Menu();
    if (!menu) return true;
    if (&element == &elements_[ceClose]) return menu->CloseEnabled();
    if (&element == &elements_[ceMax]) return owner_.Metrics().IsZoomed() ? menu->RestoreEnabled() : menu->MaxEnabled();
    if (&element == &elements_[ceMin]) return owner_.Metrics().IsIconic() ? menu->RestoreEnabled() : menu->MinEnabled();
    return true;
}

// -1 means there is nothing to draw, which DrawCaptionElement takes as a reason to return. This
// happens with no skin, a glyph kind out of range, or a mask index that is not valid.
int TSkCaptionButtonsPart::GlyphMaskOf(int glyphKind) {
    const TSkinTables* skin = owner_.SkinData ? owner_.SkinData->Skin() : nullptr;
    if (!skin || glyphKind < 0 || glyphKind >= kSkinTitleButtonCount) return -1;
    // The user buttons' glyph uses the mask found by InitCaptionElements when it is valid, and the
    // common table's entry otherwise.
    if (glyphKind == tbTitleButton && skin->IsValidMaskIndex(titleButtonMask_)) return titleButtonMask_;
    const int mask = skin->CommonMasks.TitleButtons[size_t(glyphKind)];
    return skin->IsValidMaskIndex(mask) ? mask : -1;
}

void TSkCaptionButtonsPart::DrawCaptionElement(const TImageView32& image, const TRect& rect, int glyphKind, int state,
                                       bool running, bool enabled) {
    const int maskIndex = GlyphMaskOf(glyphKind);
    if (maskIndex < 0 || IsEmpty(rect)) return;
    const TSkinTables& skin = *owner_.SkinData->Skin();
    // While its fade runs, a full repaint draws the normal state; the fade's next step paints its
    // blend over that.
    const int drawn = running ? 0 : state;
    // The inactive layer is used only for the normal state, or during a fade, on an inactive form
    // or a disabled button; hot and pressed states keep the active layer.
    const bool inactiveLook = (drawn == 0 || running) && (!owner_.FormActive() || !enabled);
    DrawMaskState(image, {rect.Left, rect.Top}, drawn, MakeBgCacheRefFromBitmap(image, 0, 0), skin.Mask(maskIndex),
                  inactiveLook ? 0 : 1, skin);
}

void TSkCaptionButtonsPart::DrawTitleButtonGlyph(const TImageView32& image, const TSkinTitleButton& button) {
    const TRect& rect = button.Run.Rect;
    if (!button.Glyph || (button.Glyph->Width() == 0) || IsEmpty(rect)) return;
    const TImageView32 glyph = button.Glyph->View();
    // A pressed glyph moves one pixel right and down for a sunken look.
    const int shift = button.Run.State == ssPressed ? 1 : 0;
    // Centred in the button, with odd differences rounding toward the left and top: a 21-pixel
    // button and a 16-pixel glyph give an offset of 2.
    const int x = rect.Left + (rect.Right - rect.Left - glyph.Width) / 2 + shift;
    const int y = rect.Top + (rect.Bottom - rect.Top - glyph.Height) / 2 + shift;
    BlendRectOver({x, y, x + glyph.Width, y + glyph.Height}, {0, 0, glyph.Width, glyph.Height}, image, false,
                  skNoBackground, glyph);
}

// Draws each system button and each visible, placed user button into the cache image in its
// current state. Title bar items and the MDI buttons are painted after them.
void TSkCaptionButtonsPart::PaintCaptionButtons(int imageWidth) {
    (void)imageWidth;
    if (!owner_.Painter().CacheUsable() || !owner_.SkinData->Skin()) return;
    const TImageView32 image = owner_.SkinData->CacheImage->View();
    for (TSkCaptionElementId id : {ceClose, ceMax, ceMin, ceHelp}) {
        TSkCaptionElement& e = elements_[size_t(id)];
        const bool running = e.Animation && e.Animation->Enabled();
        DrawCaptionElement(image, e.Rect, e.GlyphKind, e.State, running, ElementEnabled(e));
    }
    for (const TSkinTitleButton& b : owner_.TitleSettings().TitleButtons()) {
        if (!b.Visible || IsEmpty(b.Run.Rect)) continue;
        const bool running = b.Run.Animation && b.Run.Animation->Enabled();
        // Without UseSkinData a user button gets no skinned face; its glyph is drawn either way.
        if (b.UseSkinData) DrawCaptionElement(image, b.Run.Rect, tbTitleButton, b.Run.State, running, b.Enabled);
        DrawTitleButtonGlyph(image, b);
    }
    owner_.TitleBarItems().Paint(image);
    // The MDI child's buttons are painted only when the form has a menu and MDI support exists.
    if (TForm* form = owner_.OwnerForm(); form && form->Menu())
        if (TSkinMDIForm* support = owner_.MDIParent().Support()) support->PaintButtons(image);
}

// Keeps a copy of the cache image's button strip. RestoreButtonBackground copies from it to clear
// a button before its new state is drawn, so a translucent state never lands on top of the
// previous one.
void TSkCaptionButtonsPart::SaveButtonArea(int imageWidth, bool flag) {
    (void)imageWidth;
    (void)flag;
    if (!owner_.Painter().CacheUsable()) return;
    // The rectangle is kept with the copy, because restores map image coordinates into the copy
    // through it.
    buttonAreaRect_ = ButtonAreaRect();
    CopyImageRect(buttonArea_, *owner_.SkinData->CacheImage, buttonAreaRect_);
}

void TSkCaptionButtonsPart::RestoreButtonArea(int imageWidth) {
    (void)imageWidth;
    // Nothing is restored until a strip has been saved, or after ForgetButtonArea has dropped it.
    if (!owner_.Painter().CacheUsable() || !buttonArea_ || buttonArea_->Empty()) return;
    RestoreButtonBackground(buttonAreaRect_);
}

void TSkCaptionButtonsPart::RestoreButtonBackground(const TRect& rect) {
    if (!owner_.Painter().CacheUsable() || !buttonArea_ || buttonArea_->Empty()) return;
    // Only the part of the rectangle inside the saved strip is restored; the rest is left as it
    // is.
    const TRect r = Intersect(rect, buttonAreaRect_);
    if (IsEmpty(r)) return;
    // The offset turns image coordinates into strip coordinates: with the strip's left at 300, a
    // button at 320 reads from column 20.
    CopyPixels(owner_.SkinData->CacheImage->View(), {r.Left, r.Top}, buttonArea_->View(),
               Offset(r, -buttonAreaRect_.Left, -buttonAreaRect_.Top));
}

// Gathers what painting needs for a code, from a system element or from a user title button. It
// returns false for the MDI line's buttons, hidden user buttons and unknown codes, and
// PaintCaptionButton then draws nothing.
bool TSkCaptionButtonsPart::CaptionElementOf(int id, TRect& rect, int& glyphKind, int& state, bool& enabled,
                                     std::unique_ptr<TSkThreadedTimer>*& animation) {
    if (TSkCaptionElement* e = ElementByCode(id)) {
        if (id >= kHitMdiClose && id <= kHitMdiMinimize) return false;  // the MDI line's buttons
        rect = e->Rect;
        glyphKind = e->GlyphKind;
        // Uses the same zoom rule as PlaceButtons, so a repaint between layouts still shows the
        // restore glyph.
        if (e == &elements_[ceMax] && owner_.Metrics().IsZoomed())
            glyphKind = LargeCaptionButtons() ? tbNorm : tbSmallNorm;
        state = e->State;
        enabled = ElementEnabled(*e);
        animation = &e->Animation;
        return true;
    }
    if (const TSkinTitleButton* b = TitleButtonByCode(id)) {
        if (!b->Visible) return false;
        rect = b->Run.Rect;
        glyphKind = b->UseSkinData ? tbTitleButton : tbUnused;
        state = b->Run.State;
        enabled = b->Enabled;
        animation = &TitleButtonRunByCode(id)->Animation;
        return true;
    }
    return false;
}

// A fade needs several things: animation allowed by the manager and by the provider, glowing
// allowed or a border window present, a form state of 0, and a form without a parent. The MDI
// line's buttons never fade.
bool TSkCaptionButtonsPart::CaptionFadeAllowed(int id) {
    if (id >= kHitMdiClose && id <= kHitMdiMinimize) return false;
    TSkinManager* manager = owner_.SkinData ? owner_.SkinData->SkinManager() : nullptr;
    if (!manager || !manager->Effects.AllowAnimation() || ProviderNoAnimation()) return false;
    return (manager->Effects.AllowGlowing() || owner_.BorderForm()) && owner_.FormState() == 0 &&
           !owner_.OwnerForm()->Parent();
}

void TSkCaptionButtonsPart::PaintCaptionButton(int id) {
    // Nothing happens without a usable cache, a loaded skin and a window handle.
    if (!owner_.Painter().CacheUsable() || !owner_.SkinData->Skin() || !owner_.OwnerForm()->HandleAllocated()) return;
    TRect rect;
    int glyphKind = tbUnused, state = ssNormal;
    bool enabled = true;
    std::unique_ptr<TSkThreadedTimer>* animation = nullptr;
    if (!CaptionElementOf(id, rect, glyphKind, state, enabled, animation) || IsEmpty(rect)) return;
    // A button that reaches left into the icon's area (on a narrow form) is not painted, so it
    // never covers the icon.
    if (rect.Left < owner_.TitleLayout().IconRect().Right) return;

    // The fade path draws the new look itself. Otherwise any running fade is stopped first, so its
    // next tick cannot paint over this direct draw.
    if (CaptionFadeAllowed(id) && animation) {
        StartCaptionFade(id, rect, glyphKind, state, enabled, *animation);
    } else {
        if (animation && *animation) (*animation)->SetEnabled(false);
        const TImageView32 image = owner_.SkinData->CacheImage->View();
        // The order matters: background back first, then the state, the glyph, and finally the
        // window. Without the restore, the new state would be blended over the old one.
        RestoreButtonBackground(rect);
        DrawCaptionElement(image, rect, glyphKind, state, false, enabled);
        if (const TSkinTitleButton* b = TitleButtonByCode(id)) DrawTitleButtonGlyph(image, *b);
        CopyElementToWindow(rect);
    }
    // The glow follows the new state on both paths.
    UpdateCaptionGlow(id, rect, glyphKind, state);
}

// Puts the changed rectangle of the cache on the screen. Nothing happens while the window is
// hidden or has no handle.
void TSkCaptionButtonsPart::CopyElementToWindow(const TRect& rect) {
    if (!owner_.OwnerForm()->HandleAllocated() || !::IsWindowVisible(owner_.OwnerForm()->Handle())) return;
    if (owner_.BorderForm()) {
        // The caption lies on the border window: it shows the image again.
        owner_.BorderForm()->ShowImage(255);
        return;
    }
    // A whole-window DC, so the rectangle is drawn in window coordinates, non-client area
    // included.
    WindowDC dc(owner_.OwnerForm()->Handle(), WindowDC::WholeWindow{});
    if (!dc.Get()) return;
    const TMargins shadow = owner_.Metrics().ShadowMargins();
    const int dx = owner_.BorderForm() ? owner_.Metrics().ExtraBorderWidth() + shadow.Left : 0;
    const int dy = owner_.BorderForm() ? owner_.Metrics().ExtraTitleHeight() + shadow.Top : 0;
    owner_.SkinData->CacheImage->Draw(dc.Get(), rect.Left - dx, rect.Top - dy, rect);
}

// Takes the current look as the start image, draws the new state into the cache and takes that as
// the target image. It then runs the first step at once and enables the timer only if steps
// remain.
void TSkCaptionButtonsPart::StartCaptionFade(int id, const TRect& rect, int glyphKind, int state, bool enabled,
                                     std::unique_ptr<TSkThreadedTimer>& animation) {
    TSkinCacheImage& cache = *owner_.SkinData->CacheImage;
    if (!animation) {
        // A timer is made on the button's first fade and reused after that; it belongs to the
        // element or the title button run that holds the pointer.
        animation = std::make_unique<TSkThreadedTimer>(nullptr);
        animation->SetInterval(kButtonFadeInterval);
    }
    TSkThreadedTimer& timer = *animation;
    // The timer is stopped before the cache is read, so no tick of the earlier fade changes the
    // cache while the start and target images are taken.
    timer.SetEnabled(false);
    // The look now (a running fade's last step included) is where the fade starts.
    CopyImageRect(timer.StartImage, cache, rect);
    RestoreButtonBackground(rect);
    DrawCaptionElement(cache.View(), rect, glyphKind, state, false, enabled);
    if (const TSkinTitleButton* b = TitleButtonByCode(id)) DrawTitleButtonGlyph(cache.View(), *b);
    CopyImageRect(timer.TargetImage, cache, rect);
    timer.Fade.Counter = 0;
    // A press shows in a single step: the immediate first step is already the last, so the timer
    // is never enabled.
    timer.Fade.StepCount = state == ssPressed ? 1 : kButtonFadeSteps;
    TSkThreadedTimer* self = &timer;
    timer.SetOnTimer([this, self, rect](TObject*) { CaptionFadeStep(*self, rect); });
    CaptionFadeStep(timer, rect);
    // The timer runs only when the first step did not finish the fade.
    if (timer.Fade.Counter < timer.Fade.StepCount) timer.SetEnabled(true);
}

void TSkCaptionButtonsPart::CaptionFadeStep(TSkThreadedTimer& timer, const TRect& rect) {
    // The fade stops itself if the cache is no longer usable or either image is missing.
    if (!owner_.Painter().CacheUsable() || !timer.StartImage || !timer.TargetImage) {
        timer.SetEnabled(false);
        return;
    }
    ++timer.Fade.Counter;
    const TImageView32 image = owner_.SkinData->CacheImage->View();
    // The stored images are the size of the button and start at their own origin.
    const TRect all{0, 0, rect.Right - rect.Left, rect.Bottom - rect.Top};
    const bool last = timer.Fade.Counter >= timer.Fade.StepCount;
    if (last) {
        // The fade ends exactly on the new look.
        CopyPixels(image, {rect.Left, rect.Top}, timer.TargetImage->View(), all);
    } else {
        // The start image is laid down opaque (transparency 0). The target is then blended over it
        // with falling transparency.
        BlendImageRect(rect, all, image, false, 0, skNoColor, false, skNoBackground, timer.StartImage->View());
        // With 10 steps and the counter at 3, the target is drawn at 100 - 30 = 70 transparency.
        // Integer division applies, and the step count is floored at 1.
        const int transparency = 100 - 100 * timer.Fade.Counter / std::max(1, timer.Fade.StepCount);
        BlendImageRect(rect, all, image, false, transparency, skNoColor, false, skNoBackground,
                       timer.TargetImage->View());
    }
    CopyElementToWindow(rect);
    // The window is updated on every step, including the last; after the last the timer turns
    // itself off.
    if (last) timer.SetEnabled(false);
}

void TSkCaptionButtonsPart::UpdateCaptionGlow(int id, const TRect& rect, int glyphKind, int state) {
    TSkCaptionElement* e = ElementByCode(id);
    // Only close, max and min glow; any other code returns without touching any glow.
    if (!e || (id != HTCLOSE && id != HTMAXBUTTON && id != HTMINBUTTON)) return;
    const TSkinTables* skin = owner_.SkinData->Skin();
    TSkinManager* manager = owner_.SkinData->SkinManager();
    // A glow needs the hot state, glowing allowed, a form without a parent, and a glyph kind from
    // 0 to 4 (the range TitleGlows is indexed with here) that has glow frames.
    const bool glows = state == ssHot && skin && manager && manager->Effects.AllowGlowing() &&
                       !owner_.OwnerForm()->Parent() && glyphKind >= 0 && glyphKind < 5 &&
                       !skin->CommonMasks.TitleGlows[size_t(glyphKind)].Masks.empty();
    if (!glows) {
        // On any other state the element's glow is hidden.
        HideGlow(e->GlowIndex, false);
        return;
    }
    // The button's rectangle is in image coordinates.
    const TPoint origin = owner_.Metrics().ImageOrigin();
    const TRect screen = Offset(rect, origin.X, origin.Y);
    // The previous glow is hidden before a new one is made, so each element holds at most one.
    HideGlow(e->GlowIndex, false);
    const TSkinTitleGlowMasks& frames = skin->CommonMasks.TitleGlows[size_t(glyphKind)];
    e->GlowIndex = glow::CreateGlowFromFrames(screen, frames.Masks, owner_.SkinData.get(), owner_.OwnerForm()->Handle(),
                                              255, frames.Margin);
    // The element, not the provider's data, holds the index.
    if (TSkGlowEffect* made = glow::GlowAt(e->GlowIndex)) made->IndexHolder = &e->GlowIndex;
}

// A title bar item causes the whole frame to be composed again. Other codes of 1 or more repaint
// just that button. Codes below 1, such as the -1 from ClearHotElement, do nothing.
void TSkCaptionButtonsPart::RepaintElement(int id) {
    if (owner_.TitleBarItems().ItemOf(id)) {
        // An item sits on the title's own background: the title is composed again.
        if (owner_.SkinData) owner_.SkinData->BgChanged = true;
        owner_.Painter().RepaintFrame();
    } else if (id >= 1) {
        PaintCaptionButton(id);
    }
}


// ---- Hover, press and release ----

TSkTitleBarItem* TSkCaptionButtonsPart::HotItem(int code) {
    // An item counts as hot only while its life token still matches the one taken when it became
    // hot. A new item that reuses the code has another token, so it gives null.
    TSkTitleBarItem* item = owner_.TitleBarItems().ItemOf(code);
    return item && hotItemLife_ && item->LifeToken() == hotItemLife_ ? item : nullptr;
}

// Records the hot code and its item's token without touching any state or painting anything.
void TSkCaptionButtonsPart::SetHot(int id) {
    if (id == hotElement_) return;
    hotElement_ = id;
    TSkTitleBarItem* item = owner_.TitleBarItems().ItemOf(id);
    hotItemLife_ = item ? item->LifeToken() : nullptr;
}

// The old hot element is left: its normal state returns, its hint goes and its leave event fires.
// The new one is entered: it gets the hot state, its hint and its enter event. Each is repainted
// when repaint is set.
void TSkCaptionButtonsPart::SetHotElement(int id, bool repaint) {
    // A hot item that a handler deleted is forgotten: the item now at its
    // code never became hot, and gets neither a fade-out nor a leave.
    if (hotElement_ >= kHitTitleBarItem && !HotItem(hotElement_)) {
        hotElement_ = 0;
        hotItemLife_.reset();
    }
    // Nothing happens when the hot element is unchanged or the provider does not draw the
    // non-client area.
    if (id == hotElement_ || !owner_.DrawNonClientArea()) return;
    owner_.MenuLine().RestoreHotItem();
    const int previous = hotElement_;
    if (previous > 0) {
        if (TSkCaptionElement* e = ElementByCode(previous)) {
            // While a press lasts, the pressed button keeps its pressed look as the mouse leaves
            // it; a pressed state left over with no press goes back to normal.
            if (e->State != ssPressed || !pressed_) e->State = ssNormal;
        } else if (previous >= kHitTitleButton && previous < kHitTitleBarItem) {
            // The hint goes with the button's hot look, and also when a
            // handler took the button away meanwhile.
            if (TSkTitleButtonRun* run = TitleButtonRunByCode(previous)) run->State = ssNormal;
            titleButtonHint_.reset();
        } else if (TSkTitleBarItem* item = HotItem(previous)) {
            item->MouseState = ssNormal;
            owner_.TitleBar()->StopItemHint();
            owner_.TitleBarItems().FadeItem(*item, false);
            // A copy runs: the handler may delete its item, or close the form.
            if (const TNotifyEvent onMouseLeave = item->OnMouseLeave) {
                const std::weak_ptr<int> alive = owner_.AliveToken();
                onMouseLeave(item);
                // If the handler freed the provider, nothing more of it is touched.
                if (alive.expired()) return;
            }
        }
        if (repaint) RepaintElement(previous);
    }
    hotElement_ = id;
    // The token is cleared here, and set again below only when a title bar item becomes hot.
    hotItemLife_.reset();
    // During a press no other element turns hot. An id below 1 means none.
    if (pressed_ || id < 1) return;
    if (TSkCaptionElement* e = ElementByCode(id)) {
        e->State = ssHot;
    } else if (const TSkinTitleButton* button = TitleButtonByCode(id)) {
        TitleButtonRunByCode(id)->State = ssHot;
        // Its hint below and right of the mouse while it is hot.
        POINT cursor{};
        if (!button->Hint.empty() && ::GetCursorPos(&cursor))
            titleButtonHint_ = PopupHintText(button->Hint, {cursor.x, cursor.y});
    } else if (TSkTitleBarItem* item = owner_.TitleBarItems().ItemOf(id)) {
        item->MouseState = ssHot;
        hotItemLife_ = item->LifeToken();
        // A copy runs: the handler may delete its item, or close the form.
        if (const TNotifyEvent onMouseEnter = item->OnMouseEnter) {
            const std::weak_ptr<int> alive = owner_.AliveToken();
            onMouseEnter(item);
            if (alive.expired()) return;
        }
        // The item is looked up again through its token, since the enter handler may have deleted
        // it.
        if (TSkTitleBarItem* still = HotItem(id)) {
            owner_.TitleBar()->StartItemHint(*still, owner_.Metrics().ImageOrigin());
            // With fades the image keeps the normal look under the fading hot one.
            if (repaint && CaptionFadeAllowed(id)) {
                owner_.TitleBarItems().FadeItem(*still, true);
                return;
            }
        }
    } else {
        // An unknown code is recorded as hot, but nothing is painted for it.
        return;
    }
    if (repaint) RepaintElement(id);
}

// A hot element other than the one pressed goes back to normal and is repainted. A press that the
// system menu, the MDI child or the button's own Enabled refuses clears both the hot element and
// the press.
void TSkCaptionButtonsPart::SetPressedElement(int id) {
    const int previous = hotElement_;
    if (previous != id && previous > 0) {
        if (TSkCaptionElement* e = ElementByCode(previous)) e->State = ssNormal;
        else if (TSkTitleButtonRun* run = TitleButtonRunByCode(previous))
            run->State = ssNormal;
        RepaintElement(previous);
    }
    bool allowed = true;
    if (owner_.SystemMenu().Menu()) {
        // Max may be pressed when maximise is enabled, or when the form is maximised and restore
        // is enabled.
        if (id == HTMAXBUTTON)
            allowed = owner_.SystemMenu().Menu()->MaxEnabled() ||
                      (owner_.Metrics().IsZoomed() && owner_.SystemMenu().Menu()->RestoreEnabled());
        else if (id == HTCLOSE)
            allowed = owner_.SystemMenu().Menu()->CloseEnabled();
    }
    // A maximised child's buttons act on the child: its own style decides.
    if (id == kHitMdiRestore || id == kHitMdiMinimize)
        allowed = owner_.MDIParent().Made() && owner_.MDIParent().Made()->ButtonAllowed(id);
    // A user button's own Enabled decides, whatever was found above.
    if (const TSkinTitleButton* b = TitleButtonByCode(id)) allowed = b->Enabled;
    // A code below 1 is refused like a disabled button.
    if (!allowed || id < 1) {
        hotElement_ = 0;
        pressed_ = false;
        return;
    }
    hotElement_ = id;
    if (TSkCaptionElement* e = ElementByCode(id)) e->State = ssPressed;
    else if (TSkTitleButtonRun* run = TitleButtonRunByCode(id))
        run->State = ssPressed;
    pressed_ = true;
    RepaintElement(id);
}

// Resetting each pointer destroys its fade timer, so no step runs after this; the title bar items'
// fades are stopped too.
void TSkCaptionButtonsPart::StopButtonAnimations() {
    for (TSkCaptionElement& e : elements_) e.Animation.reset();
    for (size_t i = 0; i < owner_.TitleSettings().TitleButtons().size(); ++i)
        owner_.TitleSettings().ButtonRun(i).Animation.reset();
    if (TSkinTitleBar* bar = owner_.TitleBar()) bar->StopItemFades();
}
// The press is cleared first, so SetHotElement does not keep a pressed look. -1 matches no
// element, so nothing becomes hot.
void TSkCaptionButtonsPart::ClearHotElement() {
    pressed_ = false;
    SetHotElement(-1, true);
}

void TSkCaptionButtonsPart::ReleaseCaptionElement(int code, TPoint screenPoint) {
    HWND wnd = owner_.Wnd();
    TSkCaptionElement* element = ElementByCode(code);
    const TSkinTitleButton* titleButton = TitleButtonByCode(code);
    // A command runs only when the mouse goes up over the same element and it is still pressed;
    // any other release just ends the press.
    const bool pressedHere = pressed_ && ((element && element->State == ssPressed) ||
                                          (titleButton && titleButton->Run.State == ssPressed));
    pressed_ = false;
    if (!pressedHere) return;
    // A command may close and free the form: nothing of this provider is
    // touched once it is gone.
    const std::weak_ptr<int> alive = owner_.AliveToken();
    // Checked after each SendMessage, because the command may have destroyed the window or freed
    // the provider.
    auto gone = [&] { return alive.expired() || !::IsWindow(wnd); };
    switch (code) {
        case HTMINBUTTON:
            // The hot state is cleared before the command, while the provider is sure to be alive.
            ClearHotElement();
            if (owner_.Metrics().IsMainForm()) {
                // The main form's minimise is sent while a TPaintHold on the provider lives.
                TSkinProvider::TPaintHold hold(owner_);
                ::SendMessageW(wnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
            } else {
                ::SendMessageW(wnd, WM_SYSCOMMAND, owner_.Metrics().IsIconic() ? SC_RESTORE : SC_MINIMIZE, 0);
            }
            // The background is marked changed only if the provider outlived the command.
            if (!gone() && owner_.SkinData) owner_.SkinData->BgChanged = true;
            return;
        case HTMAXBUTTON:
            // The menu's state is checked again at the release, since it may have changed since
            // the press.
            if (const TSkinSystemMenu* menu = owner_.SystemMenu().Menu();
                menu && !(menu->MaxEnabled() || (owner_.Metrics().IsZoomed() && menu->RestoreEnabled())))
                return;
            ClearHotElement();
            // The region is marked pending before the size change is asked for.
            owner_.Region().SetPending();
            ::SendMessageW(wnd, WM_SYSCOMMAND, owner_.Metrics().IsZoomed() ? SC_RESTORE : SC_MAXIMIZE, 0);
            return;
        case HTCLOSE:
            if (owner_.SystemMenu().Menu() && !owner_.SystemMenu().Menu()->CloseEnabled()) return;
            // Close resets the button directly instead of calling ClearHotElement, before the
            // command that may free everything.
            if (element) element->State = ssNormal;
            hotElement_ = 0;
            ::SendMessageW(wnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            // A form that was closed but not destroyed has its fades stopped. Its background is
            // recomposed if it is still visible.
            if (!gone() && owner_.OwnerForm() && !owner_.OwnerForm()->Destroying()) {
                StopButtonAnimations();
                if (::IsWindowVisible(wnd) && owner_.SkinData) owner_.SkinData->BgChanged = true;
            }
            return;
        case HTHELP:
            ::SendMessageW(wnd, WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
            if (!gone()) ClearHotElement();
            return;
        case kHitMdiClose:
        case kHitMdiRestore:
        case kHitMdiMinimize:
            if (TSkinMDIForm* support = owner_.MDIParent().Made()) support->ReleaseButton(code);
            if (!gone()) ClearHotElement();
            return;
        default:
            // Any other code is a user title button. It is held for the duration of its mouse-up
            // event, which gets image coordinates.
            if (std::shared_ptr<TSkinTitleButton> button = HoldTitleButton(code)) {
                FireTitleButton(std::move(button), &TSkinTitleButton::OnMouseUp, screenPoint);
                if (!gone()) ClearHotElement();
            }
            return;
    }
}

void TSkCaptionButtonsPart::FireTitleButton(std::shared_ptr<TSkinTitleButton> button,
                                            TMouseEvent TSkinTitleButton::*event, TPoint screenPoint) {
    // A screen point becomes image coordinates by subtracting ImageOrigin: with the origin at
    // (100, 50), the point (130, 60) becomes (30, 10).
    const TPoint origin = owner_.Metrics().ImageOrigin();
    FireTitleButtonEvent(std::move(button), event, screenPoint.X - origin.X, screenPoint.Y - origin.Y);
}

// Drops the hot element, the press and the hint, without repainting and without firing leave
// events.
void TSkCaptionButtonsPart::Forget() {
    hotElement_ = 0;
    hotItemLife_.reset();
    pressed_ = false;
    titleButtonHint_.reset();
}

// Ends any press, putting pressed system and user buttons back to normal without repainting them.
void TSkCaptionButtonsPart::ReleaseAll() {
    pressed_ = false;
    for (TSkCaptionElement& e : elements_)
        if (e.State == ssPressed) e.State = ssNormal;
    for (size_t i = 0; i < owner_.TitleSettings().TitleButtons().size(); ++i)
        if (TSkTitleButtonRun& run = owner_.TitleSettings().ButtonRun(i); run.State == ssPressed) run.State = ssNormal;
}

// Hides the glows held by the fixed elements only.
void TSkCaptionButtonsPart::HideGlows() {
    for (TSkCaptionElement& e : elements_) glow::HideGlow(e.GlowIndex, false);
}

// Drops the saved strip; the restores then do nothing until SaveButtonArea runs again.
void TSkCaptionButtonsPart::ForgetButtonArea() { buttonArea_.reset(); }

}  // namespace ad::skin::forms
