// The provider's painting: the whole window image (frame, title, icon,
// caption text, grip and caption buttons) composed once into the cache of
// its skin data, and the handlers' copying of that image to the window. The
// caption buttons paint themselves into it (SkCaptionButtons.cpp).
#include "skin/forms/SkinProvider.h"
#include "skin/forms/SkBorderForm.h"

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
#include "skin/forms/SkGlowEffect.h"
#include "skin/forms/SkinFormMetrics.h"
#include "skin/forms/SkinFormServices.h"
#include "skin/forms/SkinTitleBar.h"

namespace ad::skin::forms {

namespace {

// The caption text's DrawText flags: one line, centred vertically, cut with
// an ellipsis, no prefix characters.
constexpr UINT kCaptionTextFlags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;


// The icon the title shows for a form window: its own, the application
// window's, else the system's application icon.
HICON TitleIconOf(HWND wnd, bool big) {
    const WPARAM kind = big ? ICON_BIG : ICON_SMALL;
    auto ask = [&](HWND w) -> HICON {
        if (!w) return nullptr;
        DWORD_PTR answer = 0;
        if (!::SendMessageTimeoutW(w, WM_GETICON, kind, 0, SMTO_ABORTIFHUNG, 100, &answer) || !answer)
            if (!::SendMessageTimeoutW(w, WM_GETICON, big ? ICON_SMALL : ICON_BIG, 0, SMTO_ABORTIFHUNG, 100, &answer))
                return nullptr;
        return reinterpret_cast<HICON>(answer);
    };
    if (HICON icon = ask(wnd)) return icon;
    if (Application)
        if (HICON icon = ask(Application->Handle())) return icon;
    return ::LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
}

}  // namespace

// ---- Helpers of the painting ----

int TSkinProvider::TitleSectionToPaint() {
    const TSkinTables* skin = Skin();
    if (!skin) return -1;
    return skin->IsValidSectionIndex(titleSkinIndex_) ? titleSkinIndex_ : skin->CommonIndexes[csFormTitle];
}

bool TSkinProvider::PlainSection() const {
    return SkinData && (SkinData->StateFlags & kSeeThrough) && !(SkinData->StateFlags & kSeeThroughUnknown);
}

bool TSkinProvider::CacheUsable() const {
    return SkinData && !SkinData->CacheEmpty();
}

// ---- The cache image ----

bool TSkinProvider::CacheSizeChanged() {
    if (!SkinData || !SkinData->CacheImage) return true;
    return SkinData->CacheImage->Width() != metrics_.ImageWidth() || SkinData->CacheImage->Height() != metrics_.ImageHeight();
}

bool TSkinProvider::PrepareCache() {
    if (!form_ || !SkinData || form_->Destroying() || !form_->HandleAllocated()) return true;
    if (formState_ & (kFsBlendMoving | kFsHideImage)) return true;
    const TSkinTables* skin = SkinData->Skin();
    if (!skin || !skin->IsValidSectionIndex(SkinData->SkinIndex)) return true;
    HWND wnd = form_->Handle();

    // 1. Geometry.
    const int top = FormTopBorder(wnd, borderForm_.get(), false);
    const int caption = metrics_.CaptionHeight(true);
    const TMargins shadow = metrics_.ShadowMargins();
    const int titleBottom = top + caption + shadow.Top;
    const int w = metrics_.ImageWidth(), h = metrics_.ImageHeight();
    const int state = ClampSectionState(*skin, SkinData->SkinIndex, formActive_);
    // Soft borders come from the border window's image alone, where the
    // display blends it; elsewhere the form keeps its own frame.
    const bool softBorders = borderForm_ && skin->GlobalInfo.BorderMode == 1 && TSkBorderForm::LayeredAlphaShows();

    // 2. The image, made or resized.
    if (!SkinData->CacheImage) {
        SkinData->CacheImage = std::make_unique<TSkinCacheImage>();
        SkinData->StateFlags |= kSeeThroughUnknown;
        SkinData->UpdateSeeThrough(false);
        if (!SkinData->Loading) {
            TMessage m{SKM_SKINCMD, SkinCommandWParam(SKC_SKINSTATE), 1, 0};
            BroadcastToChildren(form_, m);
        }
    }
    if (SkinData->CacheImage->Width() != w || SkinData->CacheImage->Height() != h) {
        SkinData->CacheImage->SetSize(w, h);
        SkinData->BgChanged = true;
    }
    const TImageView32 image = SkinData->CacheImage->View();
    if (image.Empty()) return true;
    ++imageVersion_;  // whatever follows may change the image

    // 4. The composition, when the background changed.
    if (SkinData->BgChanged) {
        titleLayout_.Layout();
        TSkBgCacheRef background = skNoBackground;
        if (form_->Parent()) {
            const TSkParentBgRequest request = SkinData->AskParentBg();
            if (request.Kind == pbNotReady) {
                SkinData->Updating = true;
                return false;
            }
            background = MakeBgCacheRef(request);
        }
        const TRect inner{shadow.Left, shadow.Top, w - shadow.Right, h - shadow.Bottom};
        const int formSection = SkinData->SkinIndex;
        if (PlainSection()) {
            // A form of a plain section: its colour (the client area is filled
            // with it too, so the image stays the window's) and its border.
            FillRect32(image, inner, FormColor(), 255);
            TRect unused;
            if (!softBorders) PaintControlBorder(nullptr, inner, metrics_.BorderWidthTotal(true), unused, state, *SkinData);
        } else if (metrics_.HasBorder() || form_->Parent()) {
            PaintStateCorners(*SkinData, background, true, SkinData->HotPatternIndex, SkinData->PatternIndex, image,
                              {0, 0}, inner, state);
        } else {
            // A borderless form: its section's body, no frame.
            PaintDataSectionBody(*SkinData, background, state, image, {0, 0}, inner);
        }

        if (!softBorders && caption > 0) {
            const int titleSection = TitleSectionToPaint();
            const bool iconicSmall = metrics_.IsIconic() && !metrics_.IsMainForm();
            const TRect title{inner.Left, inner.Top, inner.Right, iconicSmall ? inner.Bottom : titleBottom};
            PaintSectionBorders(image, title, {0, 0}, background, titleSection,
                                ClampSectionState(*skin, titleSection, formActive_), -1, -1, *skin);
            if (FormHeader.AdditionalHeight > 0 && skin->IsValidSectionIndex(headerSkinIndex_))
                PaintSectionBackground(image, {inner.Left, inner.Top, inner.Right,
                                               std::min(inner.Bottom, titleBottom + FormHeader.AdditionalHeight)},
                                       {0, 0}, background, headerSkinIndex_,
                                       ClampSectionState(*skin, headerSkinIndex_, formActive_), kNoCustomColor, -1, -1,
                                       *skin);
            PaintTitleIcon();
            if (metrics_.SysButtonCount() > 0)
                if (const int bar = skin->FindMaskInSection(formSection, "TITLEBAR"); skin->IsValidMaskIndex(bar)) {
                    // Behind the buttons, reaching two of the strip's frames further left.
                    const TSkinMaskData& mask = skin->Mask(bar);
                    DrawMaskNineGrid(image, {w - (2 * MaskFrameSize(mask).X + captions_.ButtonsWidth()), 0, w, top + caption},
                                     skNoBackground, false, state, mask, *skin);
                }
        }
        menuLine_.Paint(image, *skin, inner, titleBottom, background);
        if (caption > 0) PaintCaptionText(image, ClampSectionState(*skin, TitleSectionToPaint(), formActive_));
        if (borderForm_) borderForm_->PaintBorderImage(image, formActive_);
        if (softBorders && caption > 0) {
            // The title over the soft frame, and its text, again.
            const int titleSection = TitleSectionToPaint();
            PaintSectionBackground(image, {inner.Left, inner.Top, inner.Right, titleBottom}, {0, 0}, background,
                                   titleSection, ClampSectionState(*skin, titleSection, formActive_), kNoCustomColor,
                                   -1, -1, *skin);
            PaintCaptionText(image, ClampSectionState(*skin, titleSection, formActive_));
        }
        if (GripMode == gmRightBottom && !metrics_.IsZoomed() && metrics_.IsSizeable() && !SkinData->Updating)
            if (const int grip = skin->CommonMasks.GripImage; skin->IsValidMaskIndex(grip))
                DrawMaskState(image, metrics_.GripPosition(), 0, MakeBgCacheRefFromBitmap(image, 0, 0), skin->Mask(grip), 1,
                              *skin);
        if (caption > 0 && drawNonClientArea_) {
            captions_.SaveButtonArea(w, false);
            captions_.PaintCaptionButtons(w);
        }
    }

    // 5. The form's own painting, once, on the image.
    framePending_ = false;
    SkinData->BgChanged = false;
    if (form_->OnPaint && !SkinData->Updating) {
        BitmapDC dc(SkinData->CacheImage->Handle());
        ::SetViewportOrgEx(dc.Get(), metrics_.ClientOffsetX(), metrics_.ClientOffsetY(), nullptr);
        form_->Canvas.SetHandle(dc.Get());
        form_->OnPaint(form_);
        form_->Canvas.SetHandle(nullptr);
        ::GdiFlush();
    }
    // 6. The children's outer effects.
    if (TSkinManager* manager = SkinData->SkinManager(); manager && manager->Effects.AllowOuterEffects)
        SkinData->PaintChildShadows(form_, {metrics_.ClientOffsetX(), metrics_.ClientOffsetY()});
    imageReady_ = true;
    SkinData->Updating = false;
    return true;
}

void TSkinProvider::PaintCaptionText(const TImageView32& image, int state) {
    const TSkinTables* skin = SkinData->Skin();
    if (!skin) return;
    const bool withBar = TitleBar() != nullptr;
    const bool showCaption = withBar ? TitleBarShowsCaption() : AddedTitle.ShowMainCaption;
    const std::string text = showCaption ? form_->Caption() : std::string();
    if (text.empty() && AddedTitle.Text.empty()) return;
    const TMargins shadow = metrics_.ShadowMargins();
    const int titleSection = TitleSectionToPaint();
    const bool textSection = skin->IsValidSectionIndex(captionSkinIndex_);
    TRect rect{titleLayout_.IconRect().Right + 4 + (textSection ? 2 : 0), 0,
               image.Width - captions_.ButtonsWidth() - shadow.Right - 12, 0};
    if (withBar) rect = TRect{titleLayout_.BarTextLeft(), 0, titleLayout_.BarTextRight(), 0};
    if (rect.Right <= rect.Left) return;

    HFONT font = titleLayout_.CaptionFont();
    const TSize textSize = MeasureFontText(font, text.empty() ? std::string("W") : text, kCaptionTextFlags, 0, false);
    int textHeight = textSize.cy;
    TSize addedSize{};
    if (!AddedTitle.Text.empty()) {
        addedSize = MeasureFontText(AddedTitle.Font.Handle(), AddedTitle.Text, kCaptionTextFlags, 0, false);
        textHeight = std::max(textHeight, addedSize.cy);
    }
    rect.Top = titleLayout_.CentreY() - textHeight / 2;
    rect.Bottom = rect.Top + textHeight;

    // Alignment within the rectangle (the text keeps its start when it does not
    // fit), mirrored on a right-to-left form.
    TAlignment alignment = captionAlignment_;
    if (form_->UseRightToLeftAlignment() && alignment != taCenter)
        alignment = alignment == taLeftJustify ? taRightJustify : taLeftJustify;
    const UINT flags = kCaptionTextFlags | (form_->UseRightToLeftReading() ? DT_RTLREADING : 0);
    const int available = rect.Right - rect.Left;
    const int wanted = (text.empty() ? 0 : textSize.cx) + (addedSize.cx > 0 ? addedSize.cx + 4 : 0);
    if (alignment == taRightJustify && wanted < available)
        rect.Left = rect.Right - wanted;
    else if (alignment == taCenter && wanted < available)
        rect.Left = std::max(rect.Left, (image.Width - wanted) / 2);

    if (!text.empty()) {
        TRect textRect = rect;
        if (textSection)
            PaintSectionBackground(image, {textRect.Left - 4, textRect.Top - 2, textRect.Right + 4, textRect.Bottom + 2},
                                   {0, 0}, MakeBgCacheRefFromBitmap(image, 0, 0), captionSkinIndex_,
                                   ClampSectionState(*skin, captionSkinIndex_, formActive_), kNoCustomColor, -1, -1, *skin);
        if (skin->IsValidSectionIndex(titleSection)) {
            const TSkinGenState& look = skin->Section(titleSection).Props[size_t(state)];
            if (look.GlowSize > 0)
                PaintTextGlow(image, text, textRect, captions_.TextGlowMask(std::clamp(state, 0, 1)), look.GlowColor,
                              std::min(look.GlowSize, 48), 0, flags, font);
        }
        WriteSectionText(image, text, true, skin, state, titleSection, flags, textRect, font,
                         skin->GlobalInfo.FontColor);
    }
    if (!AddedTitle.Text.empty()) {
        const int left = text.empty() ? rect.Left : std::min(rect.Right, rect.Left + textSize.cx + 4);
        TColor color = AddedTitle.Font.Color();
        if (skin->IsValidSectionIndex(titleSection)) {
            const auto& props = skin->Section(titleSection).Props;
            if (color == TColor(0x1FFFFFFF) || color == clWindowText)
                color = props[size_t(state)].FontColor;
            else if (state == 0)
                color = TColor(BlendTwoColors(uint32_t(color), uint32_t(props[0].Color), 127));
        }
        WriteTextToBitmap(image, AddedTitle.Text, true, false, color, flags, {left, rect.Top, rect.Right, rect.Bottom},
                          AddedTitle.Font.Handle());
    }
}

// ---- Title icon ----

void TSkinProvider::PaintTitleIcon() {
    if (!CacheUsable() || !metrics_.ShowsTitleIcon() || IsEmpty(titleLayout_.IconRect())) return;
    const TImageView32 image = SkinData->CacheImage->View();
    const TRect r = titleLayout_.IconRect();
    if (TitleIcon.Glyph && !(TitleIcon.Glyph->Width() == 0)) {
        const TImageView32 glyph = TitleIcon.Glyph->View();
        BlendRectOver(r, {0, 0, std::min(glyph.Width, r.Right - r.Left), std::min(glyph.Height, r.Bottom - r.Top)},
                      image, false, skNoBackground, glyph);
        return;
    }
    // The icon drawn by the system; the pixels it changed become opaque.
    const int iw = r.Right - r.Left, ih = r.Bottom - r.Top;
    std::vector<uint32_t> before(size_t(iw) * size_t(ih));
    for (int y = 0; y < ih; ++y)
        for (int x = 0; x < iw; ++x)
            if (r.Left + x < image.Width && r.Top + y < image.Height && r.Top + y >= 0)
                before[size_t(y * iw + x)] = GetPixel32(image, r.Left + x, r.Top + y);
    {
        BitmapDC dc(SkinData->CacheImage->Handle());
        ::DrawIconEx(dc.Get(), r.Left, r.Top, TitleIconOf(form_->Handle(), ih > 16), iw, ih, 0, nullptr, DI_NORMAL);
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

void TSkinProvider::PaintNonClient() {
    if (!drawNonClientArea_ || !SkinData || !form_->HandleAllocated() || SkinAnimationRunning()) return;
    if (SkinData->PaintLockCount > 0 || (SkinData->StateFlags & kPaintLocked)) return;
    if (!menuLine_.Skinned() && menuLine_.HasLine()) menuLine_.Init();
    if (!CacheUsable() || SkinData->BgChanged || CacheSizeChanged()) {
        SkinData->BgChanged = true;
        if (!PrepareCache()) return;
    }
    HWND wnd = form_->Handle();
    const LONG style = ::GetWindowLongW(wnd, GWL_STYLE);
    // A form whose border window is about to come is shaped when it comes: a
    // region cut from the frame's masks now would be replaced at once, and
    // reshaping a shown window is dear.
    if (region_.Pending() && !region_.Busy() && (metrics_.HasBorder() || (style & WS_CHILD) || metrics_.IsIconic()) &&
        !BorderFormComing()) {
        if (!borderForm_) region_.CollectMaskRects();
        region_.UpdateFormRegion(false, true);
    }
    WindowDC dc(wnd, WindowDC::WholeWindow{});
    if (dc.Get()) PaintFrameFromCache(dc.Get());
}

void TSkinProvider::PaintFrameFromCache(HDC dc) {
    if (!SkinData || !dc) return;
    if (framePending_ || !CacheUsable() || SkinData->BgChanged || CacheSizeChanged()) {
        SkinData->BgChanged = true;
        if (!PrepareCache()) return;
    }
    if (!CacheUsable()) return;
    const TSkinCacheImage& cache = *SkinData->CacheImage;
    const int w = cache.Width(), h = cache.Height();
    if (metrics_.IsIconic() || !form_->HandleAllocated()) {
        cache.Draw(dc, 0, 0, {0, 0, w, h});
        return;
    }
    // With a border window the image is larger than the window: image point
    // (LeftOffset, TopOffset) is the window's origin.
    SavedDCState saved(dc);
    if (borderForm_) ::OffsetViewportOrgEx(dc, -borderForm_->LeftOffset(), -borderForm_->TopOffset(), nullptr);
    // The four strips around the client area, from one memory DC.
    const int cx = metrics_.ClientOffsetX(), cy = metrics_.ClientOffsetY();
    const int cw = form_->ClientWidth(), ch = form_->ClientHeight();
    const TRect strips[] = {{0, 0, w, cy}, {0, cy, cx, cy + ch}, {cx + cw, cy, w, cy + ch}, {0, cy + ch, w, h}};
    BitmapDC image(cache.Handle());
    for (const TRect& s : strips)
        if (!IsEmpty(s))
            ::BitBlt(dc, s.Left, s.Top, s.Right - s.Left, s.Bottom - s.Top, image.Get(), s.Left, s.Top, SRCCOPY);
}

void TSkinProvider::PaintClient(HDC dc, bool repaintChildren) {
    if (!SkinData || !dc) return;
    const int cw = form_->ClientWidth(), ch = form_->ClientHeight();
    if (PlainSection()) {
        // A plain section: its colour (cheaper than the copy), the grip over it.
        TCanvas(dc).FillRect(TRect{0, 0, cw, ch}, FormColor());
        if (GripMode == gmRightBottom && CacheUsable()) {
            SavedDCState saved(dc);
            ::OffsetViewportOrgEx(dc, -metrics_.ClientOffsetX(), -metrics_.ClientOffsetY(), nullptr);
            PaintGrip(dc);
        }
        return;
    }
    if (!CacheUsable() || SkinData->BgChanged || CacheSizeChanged()) {
        SkinData->BgChanged = true;
        if (!PrepareCache()) return;
    }
    if (!CacheUsable()) return;
    const int cx = metrics_.ClientOffsetX(), cy = metrics_.ClientOffsetY();
    SkinData->CacheImage->Draw(dc, 0, 0, {cx, cy, cx + cw, cy + ch});
    if (repaintChildren && ctrlAdapter_) SendSkinCommand(form_->Handle(), SKC_ENDUPDATEREDRAW);
}

void TSkinProvider::PaintClientMessage(TMessage& m) {
    if (!form_->HandleAllocated()) return;
    if (noPaint_) {
        // Nothing shows while the form is animated away or back, but the paint
        // is taken: a window left invalid gets WM_PAINT again at once, for
        // ever, and the timer that ends the animation would never tick. The
        // animation's end repaints the form.
        if (!m.WParam) ::ValidateRect(form_->Handle(), nullptr);
        return;
    }
    if (m.WParam) {
        PaintClient(reinterpret_cast<HDC>(m.WParam), true);
        return;
    }
    PaintDC paint(form_->Handle());
    // A form showing through its animation is drawn again when the last frame
    // is shown; a paint left unvalidated would come back at once, without end.
    if (animations_.ShowRunning()) return;
    if (form_->Parent()) SkinData->RefreshUpdating(false);
    if (!paint.Get()) return;
    PaintClient(paint.Get(), true);
    // The form's own painting sees every paint of its window, as it does
    // unskinned (the image holds it only as of its last rebuild).
    if (form_->OnPaint) {
        form_->Canvas.SetHandle(paint.Get());
        form_->OnPaint(form_);
        form_->Canvas.SetHandle(nullptr);
    }
}

void TSkinProvider::PaintClientTo(HDC dc) {
    if (noPaint_ || !dc || form_->Destroying() || !form_->HandleAllocated()) return;
    RECT clip{};
    if (::GetClipBox(dc, &clip) == NULLREGION) return;
    PaintClient(dc, true);  // the grip with it
    PrintChildWindows(form_->Handle(), dc);
}

void TSkinProvider::PaintGrip(HDC dc) {
    const TSkinTables* skin = SkinData ? SkinData->Skin() : nullptr;
    if (!dc || !CacheUsable() || !skin || GripMode != gmRightBottom) return;
    const int grip = skin->CommonMasks.GripImage;
    if (!skin->IsValidMaskIndex(grip)) return;
    const TPoint at = metrics_.GripPosition();
    const TPoint size = MaskFrameSize(skin->Mask(grip));
    SkinData->CacheImage->Draw(dc, at.X, at.Y, {at.X, at.Y, at.X + size.X, at.Y + size.Y});
}

void TSkinProvider::RepaintFrame() {
    if (!form_ || !SkinData || !form_->HandleAllocated() || !drawNonClientArea_) return;
    if (!::IsWindowVisible(form_->Handle()) || (formState_ & (kFsHideImage | kFsShowing))) return;
    if (!SkinData->IsSkinActive() || SkinData->PaintLockCount > 0) return;
    captions_.ForgetTextGlowMasks();
    SkinData->BgChanged = true;
    WindowDC dc(form_->Handle(), WindowDC::WholeWindow{});
    if (dc.Get()) PaintFrameFromCache(dc.Get());
}

}  // namespace ad::skin::forms
