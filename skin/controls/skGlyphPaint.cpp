// Button glyph painting: state choice, grey, blend and tone, keyed 24-bit
// strips and 32-bit strips with alpha.
#include "skin/controls/skGlyphPaint.h"

#include <algorithm>

#include "framework/Buttons.h"
#include "framework/Handles.h"
#include "skin/controls/skAlphaImageList.h"
#include "skin/controls/skBitBtn.h"
#include "skin/engine/image/SkinBitmaps.h"
#include "skin/engine/image/SkinAlphaDraw.h"
#include "skin/engine/win/SkinDataMessages.h"
#include "skin/engine/win/SkinDib.h"
#include "skin/engine/win/SkinManager.h"

namespace ad::skin::controls {

// Maps a button state to a cell of a glyph strip. In the standard order, hot shows the up cell,
// and a strip of fewer than three cells shows only the up cell. A disabled control in the up state
// then takes cell 1. Example: ssHot, 4 cells, disabled, standard order: hot becomes ssNormal, then
// 1, and the clamp keeps 1.
int GlyphCellIndex(int state, int numGlyphs, bool enabled, bool stdOrder) {
    // A count of zero or less counts as one cell, so the clamp below never gets an upper bound
    // under zero.
    numGlyphs = std::max(1, numGlyphs);
    if (stdOrder) {
        // The standard order is up, disabled, pressed: hot shows the up image.
        if (state == ssHot) state = ssNormal;
        if (state != ssNormal && numGlyphs < 3) state = ssNormal;
        if (state == ssNormal && !enabled) state = 1;  // the disabled image
    }
    // Without the standard order the state is the cell itself, cut to the strip: state 3 with 2
    // cells gives cell 1.
    return std::clamp(state, 0, numGlyphs - 1);
}

// Fills the params from the control's skin data: the manager, the cache bitmap (an empty view
// without a cache), the section and the tone colour. params.State must be set beforehand, because
// the up state decides whether the section falls back to the parent's.
void FillGlyphBackground(TSkinCommonData& data, TSkGlyphDrawParams& params) {
    params.SkinManager = data.SkinManager();
    params.DstBmp = data.CacheImage ? data.CacheImage->View() : TImageView32{};
    params.SkinIndex = data.SkinIndex;
    const TSkinTables* skin = data.Skin();
    TWinControl* control = data.OwnerControl;
    // In the up state, a section with Transparency 100 shows what lies under it, so the parent's
    // section is used instead. This needs a parent and a valid index.
    if (params.State == ssNormal && skin && control && control->Parent() && skin->IsValidSectionIndex(data.SkinIndex) &&
        skin->Section(data.SkinIndex).Props[0].Transparency == 100)
        params.SkinIndex = ParentSectionForState(control, data.SkinIndex, params.SkinManager, 0);
    // The tone colour is taken in this order: the control's own colour when the skin data has a
    // custom colour, else the section's colour, else white.
    if (data.CustomColor() && control) params.ToneColor = TColor(ColorToRGB(control->Color()));
    else if (skin && skin->IsValidSectionIndex(params.SkinIndex))
        params.ToneColor = skin->Section(params.SkinIndex).Props[0].Color;
    else params.ToneColor = 0xFFFFFF;
    // The hue offset shifts whichever tone was chosen above.
    if (data.HUEOffset != 0) params.ToneColor = ShiftColorHue(data.HUEOffset, params.ToneColor);
}

// These return 0 for a null list, so callers can use them without checking the pointer first.
int ImageCountOf(const TImageList* list) { return list ? list->Count() : 0; }
int ListImageWidth(const TImageList* list) { return list ? list->Width() : 0; }
int ListImageHeight(const TImageList* list) { return list ? list->Height() : 0; }

namespace {

constexpr uint32_t kFuchsiaPixel = 0xFF00FF;  // the same in colour and pixel order

// A cell of a strip without alpha: keyed by the cell's bottom-left pixel.
void DrawKeyedCell(const TSkGlyphDrawParams& p, TBitmap32& strip, int cell, int width) {
    // The cell is copied into its own bitmap, so the key, grey and blend touch that cell alone.
    // Cell n starts at column n * width.
    TBitmap32 image(width, strip.Height());
    const TImageView32 view = image.View();
    const TImageView32 source = strip.View();
    for (int y = 0; y < view.Height; ++y)
        std::copy_n(source.Pixel(cell * width, y), 4 * size_t(width), view.Pixel(0, y));
    const uint32_t key = GetPixel32(view, 0, view.Height - 1);
    const bool blendDisabled = !p.Enabled && (p.DisabledGlyphKind & dgBlended);
    if (p.Grayed || (!p.Enabled && (p.DisabledGlyphKind & dgGrayed))) GrayscaleBitmapKeyed(view, key);
    // A disabled glyph of the blended kind gets a blend of at least 50. Otherwise only the up
    // state uses the button's blend, and other states draw opaque. Examples: disabled, blended,
    // Blend 20 gives 50; pressed, Blend 30 gives 0.
    const int blend = blendDisabled ? std::max(50, p.Blend) : p.State == ssNormal ? p.Blend : 0;
    if (blend > 0) {
        // The blend of 0..100 becomes an alpha of 0..255: a blend of 50 gives 127.
        BlendRectKeyed(p.DstBmp, p.ImgRect.Left, p.ImgRect.Top, key, uint8_t(std::min(100, blend) * 255 / 100),
                       {0, 0, view.Width, view.Height}, view);
        return;
    }
    // The key is a pixel; the copy takes a colour.
    CopyBitmapKeyed(p.DstBmp, view, p.ImgRect.Left, TColor(SwapRedBlue(key) & 0xFFFFFF), p.ImgRect.Top);
}

// An image of a plain image list: drawn over the list's background colour
// (fuchsia without one) into a temporary bitmap, then copied or blended
// leaving that colour out.
void DrawPlainListImage(const TSkGlyphDrawParams& p, int blend) {
    TImageList& list = *p.Images;
    const int w = list.Width(), h = list.Height();
    if (w <= 0 || h <= 0 || !list.Handle()) return;
    TDibSection32 image(w, h);
    const TImageView32 view = image.View();
    if (view.Empty()) return;
    const COLORREF listBack = ::ImageList_GetBkColor(list.Handle());
    // The list's COLORREF is swapped into pixel order so it compares with the DIB's pixels.
    const uint32_t key = listBack == CLR_NONE ? kFuchsiaPixel : SwapRedBlue(listBack & 0xFFFFFF);
    // The bitmap is filled with the key first, so pixels the list leaves untouched read as the
    // key.
    FillRect32(view, {0, 0, w, h}, TColor(SwapRedBlue(key)), 0);
    {
        // The DC and its selection are released at the end of this scope, after GdiFlush, before
        // the pixels are read below.
        OwnedMemoryDC dc(::CreateCompatibleDC(nullptr));
        SelectObjectScope selected(dc.Get(), image.Handle());
        ::ImageList_Draw(list.Handle(), p.ImageIndex, dc.Get(), 0, 0, ILD_NORMAL);
        ::GdiFlush();
    }
    // Compared as pixels: the drawing leaves the alpha bytes as they come.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) view.Pixel(x, y)[3] = 0;
    const TRect all{0, 0, w, h};
    if (p.Enabled) {
        // An enabled image is greyed only in the up state, keyed by its top-left pixel.
        if (p.State == ssNormal && p.Grayed) GrayscaleBitmapKeyed(view, GetPixel32(view, 0, 0));
        // Any state other than 0, or a blend under 1, copies the image; otherwise it is blended at
        // the given strength.
        if (p.State != 0 || blend < 1) CopyBitmapKeyed(p.DstBmp, view, p.ImgRect.Left, TColor(kFuchsiaPixel), p.ImgRect.Top);
        else BlendRectKeyed(p.DstBmp, p.ImgRect.Left, p.ImgRect.Top, kFuchsiaPixel,
                            uint8_t(std::min(100, blend) * 255 / 100), all, view);
        return;
    }
    if (p.Grayed) GrayscaleBitmapKeyed(view, kFuchsiaPixel);
    // A disabled image of the blended kind goes on at alpha 127; otherwise it is copied.
    if (p.DisabledGlyphKind & dgBlended) BlendRectKeyed(p.DstBmp, p.ImgRect.Left, p.ImgRect.Top, kFuchsiaPixel, 127, all, view);
    else CopyBitmapKeyed(p.DstBmp, view, p.ImgRect.Left, TColor(kFuchsiaPixel), p.ImgRect.Top);
}

}  // namespace

// Draws a glyph from the image list when the index lies in the list's range, else from the glyph
// strip. p is a copy and is changed freely. The three paths are: no cache, drawn onto p.Canvas; a
// list into the cache; a strip into the cache.
void DrawImageListGlyph(TSkGlyphDrawParams p) {
    // Only a greyed glyph keeps its tone colour.
    if (!p.Grayed) p.ToneColor = skNoColor;
    const TSkinManager* manager = DefaultManager();
    const bool stdOrder = manager && manager->Options.StdGlyphsOrder();
    const bool fromList = p.Images && p.ImageIndex >= 0 && p.ImageIndex < ImageCountOf(p.Images);
    // The list wins: the strip is used only when the list gives no image and the strip has a size.
    const bool fromGlyph = !fromList && p.Glyph && p.Glyph->Width() > 0 && p.Glyph->Height() > 0;
    if (!fromList && !fromGlyph) return;
    auto* alphaList = fromList ? dynamic_cast<TSkinAlphaImageList*>(p.Images) : nullptr;
    // An empty DstBmp means there is no cache bitmap, so the glyph is painted on p.Canvas, and
    // nothing is drawn without one.
    if (p.DstBmp.Empty()) {
        // Without a cache: a plain list draws itself; anything else is drawn
        // as into a cache, on a copy of the canvas under the glyph.
        if (!p.Canvas) return;
        if (fromList && !alphaList) {
            p.Images->Draw(p.Canvas, p.ImageIndex, p.ImgRect.Left, p.ImgRect.Top);
            return;
        }
        if (alphaList) {
            int blend = p.State == ssNormal ? p.Blend : 0;
            if (!p.Enabled && (p.DisabledGlyphKind & dgBlended)) blend = std::max(50, blend);
            DrawListImage(*alphaList, p.Canvas, p.ImgRect.Left, p.ImgRect.Top, p.Reflected, p.NumGlyphs,
                          GlyphCellIndex(p.State, p.NumGlyphs, p.Enabled, stdOrder), uint32_t(p.ToneColor), blend,
                          p.ImageIndex);
            return;
        }
        // A cell's width is the strip's width over the glyph count: 64 pixels with 4 glyphs gives
        // 16.
        const int width = fromList ? ListImageWidth(p.Images) / std::max(1, p.NumGlyphs)
                                   : p.Glyph->Width() / std::max(1, p.NumGlyphs);
        const int height = fromList ? ListImageHeight(p.Images) : p.Glyph->Height();
        // A reflection goes below the glyph: half its height more.
        const TRect area{p.ImgRect.Left, p.ImgRect.Top, p.ImgRect.Left + width,
                         p.ImgRect.Top + height + (p.Reflected ? height / 2 : 0)};
        // The call on the copy has a DstBmp and no Canvas, so it takes the cache path. If the view
        // were empty, it would return at the missing canvas instead of calling again.
        DrawOnCopyOfDC(p.Canvas, area, [&](const TImageView32& view) {
            TSkGlyphDrawParams onCopy = p;
            onCopy.DstBmp = view;
            onCopy.Canvas = nullptr;
            // On the copy the glyph sits at its origin, not at ImgRect.
            onCopy.ImgRect = {0, 0, width, height};
            DrawImageListGlyph(onCopy);
        });
        return;
    }
    if (fromList) {
        // This is the same blend rule as for keyed strips: up-state blend, raised to 50 for a
        // blended disabled glyph.
        int blend = p.State == ssNormal ? p.Blend : 0;
        if (!p.Enabled && (p.DisabledGlyphKind & dgBlended)) blend = std::max(50, blend);
        if (!alphaList) {
            DrawPlainListImage(p, p.Blend);
            return;
        }
        // The list's image: its cell by state, blended by its alpha.
        const int cell = GlyphCellIndex(p.State, p.NumGlyphs, p.Enabled, stdOrder);
        DrawListImage(*alphaList, p.DstBmp, p.ImgRect.Left, p.ImgRect.Top, p.Reflected, p.NumGlyphs, cell,
                      uint32_t(p.ToneColor), blend, p.ImageIndex);
        return;
    }
    const int cell = GlyphCellIndex(p.State, p.NumGlyphs, p.Enabled, stdOrder);
    TBitmap32 strip = *p.Glyph;
    const int width = strip.Width() / std::max(1, p.NumGlyphs);
    if (width <= 0) return;
    // A strip without alpha is drawn by its key colour.
    if (GlyphIsKeyed(strip)) {
        DrawKeyedCell(p, strip, cell, width);
        return;
    }
    int blend = p.State == ssNormal ? p.Blend : 0;
    if (!p.Enabled && (p.DisabledGlyphKind & dgBlended)) blend = std::max(50, blend);
    TColor tone = p.ToneColor;
    // A disabled, greyed glyph with no tone is toned mid grey.
    if (!p.Enabled && (p.DisabledGlyphKind & dgGrayed) && tone == skNoColor) tone = 0x808080;
    const TRect target{p.ImgRect.Left, p.ImgRect.Top, p.ImgRect.Left + width, p.ImgRect.Top + strip.Height()};
    // The source is cell n's columns over the strip's full height, drawn at ImgRect's top left.
    BlendImageRect(target, {cell * width, 0, cell * width + width, strip.Height()}, p.DstBmp, p.Reflected,
                   std::clamp(blend, 0, 100), tone, false, skNoBackground, strip.View());
}

// Gathers the button's state into params and draws its glyph. It draws on canvas when one is given
// or when the section index is negative, and otherwise into the button's cache.
void DrawBtnGlyph(TSkinBitBtn& button, HDC canvas) {
    const bool listGlyph = button.ImageListGlyph();
    if (!listGlyph && button.Glyph().Width() <= 0) return;
    TSkGlyphDrawParams p;
    p.Glyph = &button.Glyph();
    if (listGlyph) {
        p.Images = button.Images();
        p.ImageIndex = button.ImageIndex();
    }
    p.ImgRect = button.GlyphRect();
    p.NumGlyphs = button.NumGlyphs();
    p.Enabled = button.Enabled();
    p.Blend = button.Blend();
    p.Down = button.Down();
    p.State = button.CurrentState();
    p.Reflected = button.Reflected();
    p.DisabledGlyphKind = button.DisabledGlyphKind();
    const bool disabledGrey = !p.Enabled && (button.DisabledKind() & dkGrayed);
    const TSkinManager* manager = button.SkinData.SkinManager();
    // Only the up state is greyed: by the button, by the manager's discoloured-glyphs effect, or
    // by a grey disabled kind.
    if (p.State != ssNormal) p.Grayed = false;
    else if (manager) p.Grayed = button.Grayed() || manager->Effects.DiscoloredGlyphs() || disabledGrey;
    else p.Grayed = button.Grayed() || disabledGrey;
    // This overrides the choice above in any state: a disabled button whose glyph kind includes
    // grey is always greyed.
    if (!p.Enabled && (p.DisabledGlyphKind & dgGrayed)) p.Grayed = true;
    // This call reads p.State, so it comes after the state is set.
    FillGlyphBackground(button.SkinData, p);
    // A tone set on the button forces grey and replaces the tone taken from the background.
    if (button.GlyphColorTone() != kNoGlyphTone) {
        p.Grayed = true;
        p.ToneColor = button.GlyphColorTone();
    }
    if (canvas || p.SkinIndex < 0) {
        p.DstBmp = {};
        p.Canvas = canvas;
    }
    DrawImageListGlyph(p);
}

}  // namespace ad::skin::controls
