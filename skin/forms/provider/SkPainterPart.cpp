// The painting of a skinned form: the whole window image (frame, title,
// icon, caption text, grip and caption buttons) composed once into the cache
// of the provider's skin data, and the paint handlers' copying of that image
// to the window. The caption buttons paint themselves into it
// (SkCaptionButtonsPart.cpp).
#include "skin/forms/provider/SkPainterPart.h"

#include <algorithm>

#include "base/Geometry.h"
#include "framework/Menus.h"

#include "skin/engine/image/SkinAlphaDraw.h"
#include "skin/engine/image/SkinTypes.h"
#include "skin/engine/paint/SkinDataRules.h"
#include "skin/engine/paint/SkinMaskPaint.h"
#include "skin/engine/paint/SkinSectionPaint.h"
#include "skin/engine/skinfile/SkinMessages.h"
#include "skin/engine/win/SkinControlBorder.h"
#include "skin/engine/win/SkinDataPaint.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/engine/win/SkinText.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/SkGlowEffect.h"
#include "skin/forms/SkinFormMetrics.h"
#include "skin/forms/SkinFormServices.h"
#include "skin/forms/provider/SkinProvider.h"
#include "skin/forms/SkinTitleBar.h"

namespace ad::skin::forms {

namespace {

// The caption text's DrawText flags: one line, centred vertically, cut with
// an ellipsis, no prefix characters.
constexpr UINT kCaptionTextFlags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;


// The icon the title shows for a form window: its own, the application
// window's, else the system's application icon.
HICON TitleIconOf(HWND wnd, bool big) {
    // The size asked for first; if that answer fails or is zero, the other size is asked, so a
    // form with only a big icon still shows one in a small title.
    const WPARAM kind = big ? ICON_BIG : ICON_SMALL;
    auto ask = [&](HWND w) -> HICON {
        if (!w) return nullptr;
        DWORD_PTR answer = 0;
        if (!::SendMessageTimeoutW(w, WM_GETICON, kind, 0, SMTO_ABORTIFHUNG, 100, &answer) || !answer)
            if (!::SendMessageTimeoutW(w, WM_GETICON, big ? ICON_SMALL : ICON_BIG, 0, SMTO_ABORTIFHUNG, 100, &answer))
                return nullptr;
        // A second answer of zero also comes back as a null icon here, and the caller then moves
        // on to the next window.
        return reinterpret_cast<HICON>(answer);
    };
    // The order is the form's own window, then the application window, then the system's shared
    // application icon, which LoadIconW gives with a null instance.
    if (HICON icon = ask(wnd)) return icon;
    if (Application)
        if (HICON icon = ask(Application->Handle())) return icon;
    return ::LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
}

}  // namespace

TSkPainterPart::TSkPainterPart(TSkinProvider& owner) : TSkProviderPart(owner) {}

TSkPainterPart::~TSkPainterPart() = default;

// This can be null: PrepareCache and RepaintFrame test it before anything else.
TForm* TSkPainterPart::Form() const { return owner_.OwnerForm(); }

// ---- The form's own sections ----

void TSkPainterPart::ResolveOwnSections() {
    // All three are reset first, so with no skin every index stays invalid and the painting falls
    // back to the common title section.
    titleSkinIndex_ = -1;
    captionSkinIndex_ = -1;
    headerSkinIndex_ = -1;
    const TSkinTables* skin = owner_.Skin();
    if (!skin) return;
    // A named title section is used only when the lookup finds it; an empty name or a negative
    // index from the lookup falls back to the skin's common form title.
    if (!owner_.TitleSkin().empty()) titleSkinIndex_ = skin->SectionIndexOf(owner_.TitleSkin());
    if (titleSkinIndex_ < 0) titleSkinIndex_ = skin->CommonIndexes[csFormTitle];
    // The caption and header sections may be missing from a skin; each later use checks them with
    // IsValidSectionIndex.
    captionSkinIndex_ = skin->SectionIndexOf("CAPTION");
    headerSkinIndex_ = skin->SectionIndexOf("FORMHEADER");
}

// ---- Helpers of the painting ----

int TSkPainterPart::TitleSectionToPaint() {
    const TSkinTables* skin = owner_.Skin();
    if (!skin) return -1;
    // The resolved index is checked again here because the skin can change after
    // ResolveOwnSections ran; an invalid index falls back to the common form title.
    return skin->IsValidSectionIndex(titleSkinIndex_) ? titleSkinIndex_ : skin->CommonIndexes[csFormTitle];
}

// True only when the see-through flag is set and not marked unknown. PrepareCache marks it unknown
// when it makes a new image, so a fresh image is never treated as plain until UpdateSeeThrough has
// settled the flag.
bool TSkPainterPart::PlainSection() const {
    return owner_.SkinData && (owner_.SkinData->StateFlags & kSeeThrough) &&
           !(owner_.SkinData->StateFlags & kSeeThroughUnknown);
}

bool TSkPainterPart::CacheUsable() const {
    return owner_.SkinData && !owner_.SkinData->CacheEmpty();
}

// ---- The cache image ----

bool TSkPainterPart::CacheSizeChanged() {
    // With no data or no image, this reports a change so that every caller rebuilds.
    if (!owner_.SkinData || !owner_.SkinData->CacheImage) return true;
    return owner_.SkinData->CacheImage->Width() != owner_.Metrics().ImageWidth() ||
           owner_.SkinData->CacheImage->Height() != owner_.Metrics().ImageHeight();
}

// This returns false only when the parent's background is not ready yet. Every other exit,
// including those that give up early, returns true, so callers must still check CacheUsable before
// drawing.
bool TSkPainterPart::PrepareCache() {
    if (!Form() || !owner_.SkinData || Form()->Destroying() || !Form()->HandleAllocated()) return true;
    if (owner_.FormState() & (kFsBlendMoving | kFsHideImage)) return true;
    const TSkinTables* skin = owner_.SkinData->Skin();
    if (!skin || !skin->IsValidSectionIndex(owner_.SkinData->SkinIndex)) return true;

    // 1. Geometry.
    const int top = owner_.Metrics().TopBorderTotal(false);
    const int caption = owner_.Metrics().CaptionHeight(true);
    const TMargins shadow = owner_.Metrics().ShadowMargins();
    // The title's bottom edge in image coordinates, for example a top border of 4 plus a caption
    // of 26 plus a top shadow of 10 gives 40.
    const int titleBottom = top + caption + shadow.Top;
    const int w = owner_.Metrics().ImageWidth(), h = owner_.Metrics().ImageHeight();
    const int state = ClampSectionState(*skin, owner_.SkinData->SkinIndex, owner_.FormActive());
    // Soft borders come from the border window's image alone, where the
    // display blends it; elsewhere the form keeps its own frame.
    const bool softBorders =
        owner_.BorderForm() && skin->GlobalInfo.BorderMode == 1 && TSkBorderForm::LayeredAlphaShows();

    // 2. The image, made or resized.
    if (!owner_.SkinData->CacheImage) {
        // A new image has no known see-through status, so the flag is marked unknown and then
        // worked out. Children hear of the new skin state unless the skin is still loading.
        owner_.SkinData->CacheImage = std::make_unique<TSkinCacheImage>();
        owner_.SkinData->StateFlags |= kSeeThroughUnknown;
        owner_.SkinData->UpdateSeeThrough(false);
        if (!owner_.SkinData->Loading) {
            TMessage m{SKM_SKINCMD, SkinCommandWParam(SKC_SKINSTATE), 1, 0};
            BroadcastToChildren(Form(), m);
        }
    }
    // A resize marks the background as changed, so the composition below runs. An image of the
    // same size with BgChanged off skips straight to the form's own painting.
    if (owner_.SkinData->CacheImage->Width() != w || owner_.SkinData->CacheImage->Height() != h) {
        owner_.SkinData->CacheImage->SetSize(w, h);
        owner_.SkinData->BgChanged = true;
    }
    // An empty view (for example a zero width) gives up while still returning true.
    const TImageView32 image = owner_.SkinData->CacheImage->View();
    if (image.Empty()) return true;
    // The version goes up even when the composition is skipped, because the form's OnPaint still
    // draws on the image.
    ++imageVersion_;  // whatever follows may change the image

    // 4. The composition, when the background changed.
    if (owner_.SkinData->BgChanged) {
        // The layout runs first because the icon rectangle, the text bounds and the centre line
        // that the painting below reads all come from it.
        owner_.TitleLayout().Layout();
        TSkBgCacheRef background = skNoBackground;
        if (Form()->Parent()) {
            const TSkParentBgRequest request = owner_.SkinData->AskParentBg();
            // The parent cannot give its background yet: Updating is set, BgChanged stays on and
            // the image is left as it was, so the next paint tries again.
            if (request.Kind == pbNotReady) {
                owner_.SkinData->Updating = true;
                return false;
            }
            background = MakeBgCacheRef(request);
        }
        // The image minus its shadow margins; for example, width 300 with left and right shadows
        // of 10 gives columns 10 to 290.
        const TRect inner{shadow.Left, shadow.Top, w - shadow.Right, h - shadow.Bottom};
        const int formSection = owner_.SkinData->SkinIndex;
        // There are three kinds of body: a plain colour with a control border, the section's
        // corners and frame for bordered or parented forms, or only the section's body.
        if (PlainSection()) {
            // A form of a plain section: its colour (the client area is filled
            // with it too, so the image stays the window's) and its border.
            FillRect32(image, inner, FormColor(), 255);
            TRect unused;
            if (!softBorders)
                PaintControlBorder(nullptr, inner, owner_.Metrics().BorderWidthTotal(true), unused, state, *owner_.SkinData);
        } else if (owner_.Metrics().HasBorder() || Form()->Parent()) {
            PaintStateCorners(*owner_.SkinData, background, true, owner_.SkinData->HotPatternIndex,
                              owner_.SkinData->PatternIndex, image, {0, 0}, inner, state);
        } else {
            // A borderless form: its section's body, no frame.
            PaintDataSectionBody(*owner_.SkinData, background, state, image, {0, 0}, inner);
        }

        if (!softBorders && caption > 0) {
            const int titleSection = TitleSectionToPaint();
            // A minimised form that is not the main form is all title, so the title reaches the
            // inner bottom.
            const bool iconicSmall = owner_.Metrics().IsIconic() && !owner_.Metrics().IsMainForm();
            const TRect title{inner.Left, inner.Top, inner.Right, iconicSmall ? inner.Bottom : titleBottom};
            PaintSectionBorders(image, title, {0, 0}, background, titleSection,
                                ClampSectionState(*skin, titleSection, owner_.FormActive()), -1, -1, *skin);
            // The header band lies just under the title and is AdditionalHeight rows tall, cut off
            // at the inner bottom; for example, a titleBottom of 40 and a band of 12 paint rows up
            // to 52.
            const int band = owner_.TitleSettings().FormHeader().AdditionalHeight;
            if (band > 0 && skin->IsValidSectionIndex(headerSkinIndex_))
                PaintSectionBackground(image,
                                       {inner.Left, inner.Top, inner.Right, std::min(inner.Bottom, titleBottom + band)},
                                       {0, 0}, background, headerSkinIndex_,
                                       ClampSectionState(*skin, headerSkinIndex_, owner_.FormActive()), kNoCustomColor,
                                       -1, -1, *skin);
            // The icon goes after the title background so that the background does not cover it.
            PaintTitleIcon();
            if (owner_.Metrics().SysButtonCount() > 0)
                if (const int bar = skin->FindMaskInSection(formSection, "TITLEBAR"); skin->IsValidMaskIndex(bar)) {
                    // Behind the buttons, reaching two of the strip's frames further left.
                    const TSkinMaskData& mask = skin->Mask(bar);
                    // For example, a mask frame 20 wide and buttons 90 wide start the strip at w -
                    // 130 and run it to the right edge, from the top to the caption's bottom.
                    DrawMaskNineGrid(
                        image,
                        {w - (2 * MaskFrameSize(mask).X + owner_.Captions().ButtonsWidth()), 0, w, top + caption},
                        skNoBackground, false, state, mask, *skin);
                }
        }
        // The menu line is painted in every case, below the title at titleBottom.
        owner_.MenuLine().Paint(image, *skin, inner, titleBottom, background);
        if (caption > 0) PaintCaptionText(image, ClampSectionState(*skin, TitleSectionToPaint(), owner_.FormActive()));
        // A border window paints its own frame into the image. Without one, a worn frame still
        // gets the corners that a border window would show.
        if (owner_.BorderForm())
            owner_.BorderForm()->PaintBorderImage(image, owner_.FormActive());
        else if (owner_.Border().WornFrame())  // the frame's corners as a border window shows them
            TSkBorderForm::KeyFrameCorners(skin, owner_.SkinData.get(), image, inner, owner_.FormActive());
        if (softBorders && caption > 0) {
            // The title over the soft frame, and its text, again.
            const int titleSection = TitleSectionToPaint();
            PaintSectionBackground(image, {inner.Left, inner.Top, inner.Right, titleBottom}, {0, 0}, background,
                                   titleSection, ClampSectionState(*skin, titleSection, owner_.FormActive()),
                                   kNoCustomColor, -1, -1, *skin);
            PaintCaptionText(image, ClampSectionState(*skin, titleSection, owner_.FormActive()));
        }
        // The grip shows only in right-bottom mode, on a sizeable and not zoomed form, and not
        // while a parent background is awaited. It blends over the image itself as its background.
        if (owner_.GripMode == gmRightBottom && !owner_.Metrics().IsZoomed() && owner_.Metrics().IsSizeable() && !owner_.SkinData->Updating)
            if (const int grip = skin->CommonMasks.GripImage; skin->IsValidMaskIndex(grip))
                DrawMaskState(image, owner_.Metrics().GripPosition(), 0, MakeBgCacheRefFromBitmap(image, 0, 0), skin->Mask(grip),
                              1, *skin);
        // The caption buttons come last, over the finished title: their area of the image is saved
        // first, then they paint themselves.
        if (caption > 0 && owner_.DrawNonClientArea()) {
            owner_.Captions().SaveButtonArea(w, false);
            owner_.Captions().PaintCaptionButtons(w);
        }
    }

    // 5. The form's own painting, once, on the image.
    framePending_ = false;
    owner_.SkinData->BgChanged = false;
    // OnPaint draws on the image with the viewport moved to the client offset, so form coordinates
    // land in the client area. It is skipped while a parent background is awaited.
    if (Form()->OnPaint && !owner_.SkinData->Updating) {
        BitmapDC dc(owner_.SkinData->CacheImage->Handle());
        ::SetViewportOrgEx(dc.Get(), owner_.Metrics().ClientOffsetX(), owner_.Metrics().ClientOffsetY(), nullptr);
        Form()->Canvas.SetHandle(dc.Get());
        Form()->OnPaint(Form());
        Form()->Canvas.SetHandle(nullptr);
        ::GdiFlush();
    }
    // 6. The children's outer effects.
    if (TSkinManager* manager = owner_.SkinData->SkinManager(); manager && manager->Effects.AllowOuterEffects())
        owner_.SkinData->PaintChildShadows(Form(), {owner_.Metrics().ClientOffsetX(), owner_.Metrics().ClientOffsetY()});
    // The image is marked ready and Updating is cleared only after the whole sequence has run.
    imageReady_ = true;
    owner_.SkinData->Updating = false;
    return true;
}

// The text rectangle, alignment and colours are all worked out here from the title layout, the
// title settings and the title section's state properties.
void TSkPainterPart::PaintCaptionText(const TImageView32& image, int state) {
    const TSkinTables* skin = owner_.SkinData->Skin();
    if (!skin) return;
    const bool withBar = owner_.TitleBar() != nullptr;
    const TSkAddedTitle& added = owner_.TitleSettings().AddedTitle();
    // With a title bar, its items decide whether the form's caption shows; otherwise the added
    // title's ShowMainCaption setting decides.
    const bool showCaption = withBar ? owner_.TitleBarItems().ShowsCaption() : added.ShowMainCaption;
    const std::string text = showCaption ? Form()->Caption() : std::string();
    if (text.empty() && added.Text.empty()) return;
    const TMargins shadow = owner_.Metrics().ShadowMargins();
    const int titleSection = TitleSectionToPaint();
    const bool textSection = skin->IsValidSectionIndex(captionSkinIndex_);
    // The space runs from 4 pixels right of the icon (6 with a caption section) to 12 pixels left
    // of the buttons and shadow. For example, an icon right of 30, a width of 400, buttons 90 wide
    // and a shadow of 10 give 36 to 288.
    TRect rect{owner_.TitleLayout().IconRect().Right + 4 + (textSection ? 2 : 0), 0,
               image.Width - owner_.Captions().ButtonsWidth() - shadow.Right - 12, 0};
    if (withBar) rect = TRect{owner_.TitleLayout().BarTextLeft(), 0, owner_.TitleLayout().BarTextRight(), 0};
    // When the buttons or the bar leave no width, nothing is written.
    if (rect.Right <= rect.Left) return;

    HFONT font = owner_.TitleLayout().CaptionFont();
    // An empty caption is measured as "W" so that the added title still gets a line height.
    const TSize textSize = MeasureFontText(font, text.empty() ? std::string("W") : text, kCaptionTextFlags, 0, false);
    int textHeight = textSize.cy;
    TSize addedSize{};
    if (!added.Text.empty()) {
        addedSize =
            MeasureFontText(owner_.TitleSettings().AddedTitleFontHandle(), added.Text, kCaptionTextFlags, 0, false);
        textHeight = std::max(textHeight, addedSize.cy);
    }
    // The text is centred on the layout's centre line; for example, a centre of 20 and a height of
    // 16 give rows 12 to 28.
    rect.Top = owner_.TitleLayout().CentreY() - textHeight / 2;
    rect.Bottom = rect.Top + textHeight;

    // Alignment within the rectangle (the text keeps its start when it does not
    // fit), mirrored on a right-to-left form.
    TAlignment alignment = owner_.CaptionAlignment();
    // Right-to-left swaps left and right alignment; centred text stays centred.
    if (Form()->UseRightToLeftAlignment() && alignment != taCenter)
        alignment = alignment == taLeftJustify ? taRightJustify : taLeftJustify;
    const UINT flags = kCaptionTextFlags | (Form()->UseRightToLeftReading() ? DT_RTLREADING : 0);
    const int available = rect.Right - rect.Left;
    // Caption width plus the added text and its 4-pixel gap; for example, 120 + 60 + 4 = 184.
    const int wanted = (text.empty() ? 0 : textSize.cx) + (addedSize.cx > 0 ? addedSize.cx + 4 : 0);
    // Alignment moves the start only when everything fits; otherwise the text keeps the left start
    // and the ellipsis cuts its end.
    if (alignment == taRightJustify && wanted < available)
        rect.Left = rect.Right - wanted;
    else if (alignment == taCenter && wanted < available)
        rect.Left = std::max(rect.Left, (image.Width - wanted) / 2);

    if (!text.empty()) {
        TRect textRect = rect;
        // The caption section's background reaches 4 pixels beyond the text on each side and 2
        // above and below.
        if (textSection)
            PaintSectionBackground(
                image, {textRect.Left - 4, textRect.Top - 2, textRect.Right + 4, textRect.Bottom + 2}, {0, 0},
                MakeBgCacheRefFromBitmap(image, 0, 0), captionSkinIndex_,
                ClampSectionState(*skin, captionSkinIndex_, owner_.FormActive()), kNoCustomColor, -1, -1, *skin);
        if (skin->IsValidSectionIndex(titleSection)) {
            const TSkinGenState& look = skin->Section(titleSection).Props[size_t(state)];
            // The glow size is capped at 48, and the glow mask is taken for state 0 or 1 only.
            if (look.GlowSize > 0)
                PaintTextGlow(image, text, textRect, owner_.Captions().TextGlowMask(std::clamp(state, 0, 1)),
                              look.GlowColor, std::min(look.GlowSize, 48), 0, flags, font);
        }
        WriteSectionText(image, text, true, skin, state, titleSection, flags, textRect, font,
                         skin->GlobalInfo.FontColor);
    }
    if (!added.Text.empty()) {
        // The added title follows the caption after a 4-pixel gap, and starts no further right
        // than the rectangle's end.
        const int left = text.empty() ? rect.Left : std::min(rect.Right, rect.Left + textSize.cx + 4);
        TColor color = added.Font.Color();
        if (skin->IsValidSectionIndex(titleSection)) {
            const auto& props = skin->Section(titleSection).Props;
            // Either of these two colour values takes the title section's font colour for the
            // state; any other colour is blended, only in the normal state, with the section's
            // state-0 colour at weight 127.
            if (color == TColor(0x1FFFFFFF) || color == clWindowText)
                color = props[size_t(state)].FontColor;
            else if (state == ssNormal)
                color = TColor(BlendTwoColors(uint32_t(color), uint32_t(props[0].Color), 127));
        }
        WriteTextToBitmap(image, added.Text, true, false, color, flags,
                          {left, rect.Top, rect.Right, rect.Bottom}, owner_.TitleSettings().AddedTitleFontHandle());
    }
}

// ---- Title icon ----

void TSkPainterPart::PaintTitleIcon() {
    // There is nothing to draw without an image, with no title icon to show, or with an empty icon
    // rectangle.
    if (!CacheUsable() || !owner_.Metrics().ShowsTitleIcon() || IsEmpty(owner_.TitleLayout().IconRect())) return;
    const TImageView32 image = owner_.SkinData->CacheImage->View();
    const TRect r = owner_.TitleLayout().IconRect();
    const std::shared_ptr<TBitmap32>& iconGlyph = owner_.TitleSettings().TitleIcon().Glyph;
    // A user glyph is blended in, cut to the icon rectangle's size, and the system icon is then
    // not drawn.
    if (iconGlyph && !(iconGlyph->Width() == 0)) {
        const TImageView32 glyph = iconGlyph->View();
        BlendRectOver(r, {0, 0, std::min(glyph.Width, r.Right - r.Left), std::min(glyph.Height, r.Bottom - r.Top)},
                      image, false, skNoBackground, glyph);
        return;
    }
    // The icon drawn by the system; the pixels it changed become opaque.
    const int iw = r.Right - r.Left, ih = r.Bottom - r.Top;
    // The rectangle is snapshotted first. GDI drawing leaves alpha unset, so comparing after the
    // draw finds the icon's pixels. Points outside the image stay 0 in the snapshot.
    std::vector<uint32_t> before(size_t(iw) * size_t(ih));
    for (int y = 0; y < ih; ++y)
        for (int x = 0; x < iw; ++x)
            if (r.Left + x < image.Width && r.Top + y < image.Height && r.Top + y >= 0)
                before[size_t(y * iw + x)] = GetPixel32(image, r.Left + x, r.Top + y);
    {
        BitmapDC dc(owner_.SkinData->CacheImage->Handle());
        ::DrawIconEx(dc.Get(), r.Left, r.Top, TitleIconOf(Form()->Handle(), ih > 16), iw, ih, 0, nullptr, DI_NORMAL);
        ::GdiFlush();
    }
    for (int y = 0; y < ih; ++y)
        for (int x = 0; x < iw; ++x) {
            const int px = r.Left + x, py = r.Top + y;
            if (px < 0 || py < 0 || px >= image.Width || py >= image.Height) continue;
            if (GetPixel32(image, px, py) != before[size_t(y * iw + x)]) image.Pixel(px, py)[3] = 255;
        }
}

// ---- Copying the image to the window ----

void TSkPainterPart::PaintNonClient() {
    // Nothing is painted while an animation runs, without a handle, or when the non-client area is
    // not drawn.
    if (!owner_.DrawNonClientArea() || !owner_.SkinData || !Form()->HandleAllocated() || SkinAnimationRunning()) return;
    if (owner_.ShowsSystemStub()) return;  // the system paints it
    // Paint locks hold off the frame; the lock's end is expected to repaint it.
    if (owner_.SkinData->PaintLockCount > 0 || (owner_.SkinData->StateFlags & kPaintLocked)) return;
    // A menu line that exists but is not skinned yet is set up before the image is built, so the
    // composition can paint it.
    if (!owner_.MenuLine().Skinned() && owner_.MenuLine().HasLine()) owner_.MenuLine().Init();
    // A failed rebuild, while waiting on the parent, paints nothing rather than a stale frame.
    if (!CacheUsable() || owner_.SkinData->BgChanged || CacheSizeChanged()) {
        owner_.SkinData->BgChanged = true;
        if (!PrepareCache()) return;
    }
    HWND wnd = Form()->Handle();
    const LONG style = ::GetWindowLongW(wnd, GWL_STYLE);
    // A form whose border window is about to come is shaped when it comes: a
    // region cut from the frame's masks now would be replaced at once, and
    // reshaping a shown window is dear.
    if (owner_.Region().Pending() && !owner_.Region().Busy() &&
        (owner_.Metrics().HasBorder() || (style & WS_CHILD) || owner_.Metrics().IsIconic()) && !owner_.Border().BorderFormComing()) {
        // Mask rectangles are collected only without a border window, which shapes the form
        // itself.
        if (!owner_.BorderForm()) owner_.Region().CollectMaskRects();
        owner_.Region().UpdateFormRegion(false, true);
    }
    {
        // The DC covers the whole window, so image coordinates match window coordinates.
        WindowDC dc(wnd, WindowDC::WholeWindow{});
        if (dc.Get()) PaintFrameFromCache(dc.Get());
    }
    // The system bar is painted after the frame so it stays on top of it.
    owner_.MenuLine().PaintSystemBar();
}

void TSkPainterPart::PaintFrameFromCache(HDC dc) {
    if (!owner_.SkinData || !dc) return;
    // framePending_ forces a rebuild here even when the image looks current.
    if (framePending_ || !CacheUsable() || owner_.SkinData->BgChanged || CacheSizeChanged()) {
        owner_.SkinData->BgChanged = true;
        if (!PrepareCache()) return;
    }
    if (!CacheUsable()) return;
    const TSkinCacheImage& cache = *owner_.SkinData->CacheImage;
    const int w = cache.Width(), h = cache.Height();
    // A minimised form, or one without a handle, gets the whole image at the origin.
    if (owner_.Metrics().IsIconic() || !Form()->HandleAllocated()) {
        cache.Draw(dc, 0, 0, {0, 0, w, h});
        return;
    }
    // With a border window the image is larger than the window: image point
    // (LeftOffset, TopOffset) is the window's origin.
    SavedDCState saved(dc);
    if (owner_.BorderForm())
        ::OffsetViewportOrgEx(dc, -owner_.BorderForm()->LeftOffset(), -owner_.BorderForm()->TopOffset(), nullptr);
    // The four strips around the client area, from one memory DC.
    const int cx = owner_.Metrics().ClientOffsetX(), cy = owner_.Metrics().ClientOffsetY();
    const int cw = Form()->ClientWidth(), ch = Form()->ClientHeight();
    // The strips are top, left, right and bottom, leaving the client area untouched. For example,
    // w 300, h 238, cx 8, cy 30, cw 284, ch 200 give a left strip of 0 to 8, a right strip of 292
    // to 300 and a bottom strip of 230 to 238.
    const TRect strips[] = {{0, 0, w, cy}, {0, cy, cx, cy + ch}, {cx + cw, cy, w, cy + ch}, {0, cy + ch, w, h}};
    BitmapDC image(cache.Handle());
    for (const TRect& s : strips)
        if (!IsEmpty(s))
            ::BitBlt(dc, s.Left, s.Top, s.Right - s.Left, s.Bottom - s.Top, image.Get(), s.Left, s.Top, SRCCOPY);
}

// This copies the client part of the image to the DC's origin, or fills it with the form's colour
// for a plain section.
void TSkPainterPart::PaintClient(HDC dc, bool repaintChildren) {
    if (!owner_.SkinData || !dc) return;
    const int cw = Form()->ClientWidth(), ch = Form()->ClientHeight();
    if (PlainSection()) {
        // A plain section: its colour (cheaper than the copy), the grip over it.
        TCanvas(dc).FillRect(TRect{0, 0, cw, ch}, FormColor());
        if (owner_.GripMode == gmRightBottom && CacheUsable()) {
            SavedDCState saved(dc);
            ::OffsetViewportOrgEx(dc, -owner_.Metrics().ClientOffsetX(), -owner_.Metrics().ClientOffsetY(), nullptr);
            PaintGrip(dc);
        }
        return;
    }
    if (!CacheUsable() || owner_.SkinData->BgChanged || CacheSizeChanged()) {
        owner_.SkinData->BgChanged = true;
        if (!PrepareCache()) return;
    }
    if (!CacheUsable()) return;
    const int cx = owner_.Metrics().ClientOffsetX(), cy = owner_.Metrics().ClientOffsetY();
    // The source is the client part of the image, at the client offset, copied to the DC's origin.
    owner_.SkinData->CacheImage->Draw(dc, 0, 0, {cx, cy, cx + cw, cy + ch});
    // Children are told the redraw has ended only when asked for and when a control adapter is
    // present.
    if (repaintChildren && owner_.Adapters().CtrlAdapter()) SendSkinCommand(Form()->Handle(), SKC_ENDUPDATEREDRAW);
}

void TSkPainterPart::PaintClientMessage(TMessage& m) {
    if (!Form()->HandleAllocated()) return;
    if (owner_.PaintHeld()) {
        // Nothing shows while the form is animated away or back, but the paint
        // is taken: a window left invalid gets WM_PAINT again at once, for
        // ever, and the timer that ends the animation would never tick. The
        // animation's end repaints the form.
        if (!m.WParam) ::ValidateRect(Form()->Handle(), nullptr);
        return;
    }
    // A DC passed in WParam is painted directly, with no BeginPaint.
    if (m.WParam) {
        PaintClient(reinterpret_cast<HDC>(m.WParam), true);
        return;
    }
    // The paint DC is taken before the show-animation check, so an early return still validates
    // the window.
    PaintDC paint(Form()->Handle());
    // A form showing through its animation is drawn again when the last frame
    // is shown; a paint left unvalidated would come back at once, without end.
    if (owner_.Animations().ShowRunning()) return;
    // A parented form refreshes its Updating state, which tracks its parent's background, before
    // it draws.
    if (Form()->Parent()) owner_.SkinData->RefreshUpdating(false);
    if (!paint.Get()) return;
    PaintClient(paint.Get(), true);
    // The form's own painting sees every paint of its window, as it does
    // unskinned (the image holds it only as of its last rebuild).
    if (Form()->OnPaint) {
        Form()->Canvas.SetHandle(paint.Get());
        Form()->OnPaint(Form());
        Form()->Canvas.SetHandle(nullptr);
    }
}

void TSkPainterPart::PaintClientTo(HDC dc) {
    // This paints the client and then prints the child windows into the same DC.
    if (owner_.PaintHeld() || !dc || Form()->Destroying() || !Form()->HandleAllocated()) return;
    RECT clip{};
    // A clip box of NULLREGION means nothing of the DC is visible, so there is nothing to paint.
    if (::GetClipBox(dc, &clip) == NULLREGION) return;
    PaintClient(dc, true);  // the grip with it
    PrintChildWindows(Form()->Handle(), dc);
}

void TSkPainterPart::PaintGrip(HDC dc) {
    const TSkinTables* skin = owner_.SkinData ? owner_.SkinData->Skin() : nullptr;
    if (!dc || !CacheUsable() || !skin || owner_.GripMode != gmRightBottom) return;
    const int grip = skin->CommonMasks.GripImage;
    if (!skin->IsValidMaskIndex(grip)) return;
    const TPoint at = owner_.Metrics().GripPosition();
    const TPoint size = MaskFrameSize(skin->Mask(grip));
    // Only the grip's frame is copied, from the image to the same coordinates on the DC.
    owner_.SkinData->CacheImage->Draw(dc, at.X, at.Y, {at.X, at.Y, at.X + size.X, at.Y + size.Y});
}

void TSkPainterPart::RepaintFrame() {
    if (!Form() || !owner_.SkinData || !Form()->HandleAllocated() || !owner_.DrawNonClientArea()) return;
    // A hidden form, a hidden image or a form that is still showing is left alone.
    if (!::IsWindowVisible(Form()->Handle()) || (owner_.FormState() & (kFsHideImage | kFsShowing))) return;
    if (!owner_.SkinData->IsSkinActive() || owner_.SkinData->PaintLockCount > 0) return;
    // The text glow masks are dropped and BgChanged is set, so the copy below recomposes the whole
    // image, glow included.
    owner_.Captions().ForgetTextGlowMasks();
    owner_.SkinData->BgChanged = true;
    WindowDC dc(Form()->Handle(), WindowDC::WholeWindow{});
    if (dc.Get()) PaintFrameFromCache(dc.Get());
}

std::unique_ptr<TSkinCacheImage> TSkPainterPart::CopyFormImage(bool freeCache) {
    HWND wnd = owner_.Wnd();
    if (!wnd || !owner_.SkinData) return nullptr;
    // The rebuild's result is not checked here; an image still empty afterwards returns null.
    if (owner_.SkinData->CacheOutdated() || CacheSizeChanged())
        PrepareCache();
    if (owner_.SkinData->CacheEmpty()) return nullptr;
    auto image = std::make_unique<TSkinCacheImage>();
    // A copy of the image, with the children printed into it at the client offset by moving the
    // window origin.
    image->Assign(*owner_.SkinData->CacheImage);
    {
        BitmapDC dc(image->Handle());
        ::SetWindowOrgEx(dc.Get(), -owner_.Metrics().ClientOffsetX(), -owner_.Metrics().ClientOffsetY(), nullptr);
        PrintChildWindows(wnd, dc.Get());
    }
    // Without a border window every alpha is forced to 255; with one, the image keeps its alpha
    // for soft edges.
    if (!owner_.BorderForm()) {
        const TImageView32 view = image->View();
        for (int y = 0; y < view.Height; ++y)
            for (int x = 0; x < view.Width; ++x) view.Pixel(x, y)[3] = 255;
    }
    // Freeing the cache makes the next paint rebuild the image.
    if (freeCache) owner_.SkinData->CacheImage.reset();
    return image;
}

TColor TSkPainterPart::FormColor() {
    if (!Form()) return 0;
    // Without the manager's skin (a paint while the manager switches it off,
    // before this form has heard of it): the form's own colour.
    const TSkinTables* skin = owner_.Skin();
    // An unskinned form, a form with a custom colour or a missing skin uses the form's own Color.
    if (!skin || !owner_.Skinned() || owner_.SkinData->CustomColor()) return ColorToRGB(Form()->Color());
    const TSkinGeneralData& section = skin->Section(owner_.SkinData->SkinIndex);
    // The state is clamped to the section's range; for example, a section with one state always
    // uses state 0.
    const int state = std::clamp(owner_.FormActive(), 0, std::max(0, section.States - 1));
    return owner_.SkinData->BackgroundColor(state);
}

// ---- The paint messages ----

void TSkPainterPart::WMPaint(TMessage& m) {
    // Without client drawing, or during a restore, the previous handler paints.
    if (!owner_.DrawClientArea || (owner_.FormState() & kFsRestoring)) {
        owner_.CallPrevious(m);
        return;
    }
    PaintClientMessage(m);
    m.Result = 0;
}

void TSkPainterPart::WMEraseBkgnd(TMessage& m) {
    HWND wnd = owner_.Wnd();
    if (!wnd || !::IsWindowVisible(wnd) || !owner_.DrawClientArea) {
        owner_.CallPrevious(m);
        return;
    }
    // Under a paint lock or while Updating, the handler returns without setting a result.
    if (owner_.SkinData->PaintLockCount > 0 || owner_.SkinData->Updating) return;
    HDC dc = reinterpret_cast<HDC>(m.WParam);
    if (!dc) return;
    // An erase whose LParam repeats the DC is the private kind handled below. Any other, including
    // the one WMPrint builds with LParam 0, goes here.
    if (m.WParam != WPARAM(m.LParam)) {
        // Needing a rebuild that cannot finish yet leaves the erase undone and Result unset.
        if ((owner_.SkinData->BgChanged || !CacheUsable() || CacheSizeChanged()) && !PrepareCache()) return;
        if (PlainSection()) {
            PaintClient(dc, false);  // a plain colour: filled, not copied
        } else if (CacheUsable()) {
            const TRect client{0, 0, Form()->ClientWidth(), Form()->ClientHeight()};
            // The client part of the image is copied at the client offset onto the DC.
            owner_.SkinData->BlitCacheExcludingControls(Form(), client, owner_.Metrics().ClientOffsetX(), owner_.Metrics().ClientOffsetY(),
                                                        false, dc);
        }
        // A result of 1 reports the background as erased.
        m.Result = 1;
        return;
    }
    // A private erase: the whole window image at the client offset.
    if (CacheUsable() && !owner_.SkinData->BgChanged)
        owner_.SkinData->CacheImage->Draw(
            dc, -owner_.Metrics().ClientOffsetX(), -owner_.Metrics().ClientOffsetY(),
            {0, 0, owner_.SkinData->CacheImage->Width(), owner_.SkinData->CacheImage->Height()});
    else
        TCanvas(dc).FillRect(TRect{0, 0, Form()->ClientWidth(), Form()->ClientHeight()}, FormColor());
    m.Result = 1;
}

void TSkPainterPart::WMNCPaint(TMessage& m) {
    // A deferred start runs before any check, so the first non-client paint completes it.
    if (owner_.DeferredStart()) owner_.RunDeferredStart();
    if (owner_.SkinData->Updating) return;
    if (!owner_.DrawNonClientArea()) {
        owner_.CallPrevious(m);
        return;
    }
    HWND wnd = owner_.Wnd();
    // Nothing is painted during a show animation, while loading, before showing, or without a
    // system menu.
    if (owner_.Animations().ShowRunning() || !wnd || !Form()->Showing() || !owner_.SystemMenu().Menu() ||
        owner_.SkinData->Loading)
        return;
    if (owner_.Metrics().IsIconic()) {
        owner_.SkinData->BgChanged = true;
    } else {
        RECT r{};
        ::GetWindowRect(wnd, &r);
        // A window whose size differs from the form's size is between sizes; the image is built
        // for the form's size, so this paint is skipped.
        if (r.right - r.left != Form()->Width() || r.bottom - r.top != Form()->Height()) return;
    }
    PaintNonClient();
    m.Result = 0;
}

void TSkPainterPart::WMPrint(TMessage& m) {
    HDC dc = reinterpret_cast<HDC>(m.WParam);
    HWND wnd = owner_.Wnd();
    if (!dc || !wnd || Form()->Destroying()) return;
    const LPARAM flags = m.LParam;
    // A client-only print is handled as an erase, and its result is passed back.
    if ((flags & (PRF_CLIENT | PRF_NONCLIENT)) == PRF_CLIENT) {
        TMessage erase{WM_ERASEBKGND, m.WParam, 0, 0};
        WMEraseBkgnd(erase);
        m.Result = erase.Result;
        return;
    }
    owner_.SkinData->PrintDC = dc;
    owner_.SkinData->Updating = false;
    if (owner_.DrawNonClientArea() && (flags & PRF_NONCLIENT)) {
        // A bordered or fixed-size form gets the four strips. A sizeable borderless one gets bands
        // b wide, the border plus 3 but no wider than the client; for example, a border of 4 gives
        // 7.
        if (owner_.Metrics().HasBorder() || !owner_.Metrics().IsSizeable()) {
            PaintFrameFromCache(dc);
        } else if (CacheUsable()) {
            const int w = owner_.SkinData->CacheImage->Width(), h = owner_.SkinData->CacheImage->Height();
            const int b = std::min(Form()->ClientWidth(), owner_.Metrics().BorderWidthTotal(true) + 3);
            for (const TRect& s :
                 {TRect{0, 0, w, b}, TRect{0, b, b, h - b}, TRect{0, h - b, w, h}, TRect{w - b, b, w, h - b}})
                owner_.SkinData->CacheImage->Draw(dc, s.Left, s.Top, s);
        }
    }
    if (flags & PRF_CLIENT) {
        SavedDCState saved(dc);
        ::OffsetViewportOrgEx(dc, owner_.Metrics().ClientOffsetX(), owner_.Metrics().ClientOffsetY(), nullptr);
        ::IntersectClipRect(dc, 0, 0, Form()->ClientWidth(), Form()->ClientHeight());
        PaintClient(dc, false);
        if (flags & PRF_CHILDREN) PrintChildWindows(wnd, dc);
    }
    owner_.SkinData->PrintDC = nullptr;
    m.Result = 0;
}

}  // namespace ad::skin::forms
