// Captions of skinned controls drawn through their skin data.
#include "skin/engine/win/SkinDataText.h"

#include "skin/engine/win/SkinText.h"

#include <algorithm>

#include "framework/WinGeometry.h"
#include "skin/engine/win/SkinDataMessages.h"
#include "skin/engine/win/SkinManager.h"

namespace ad::skin {
namespace {

// Text is cut to this many characters before DrawTextA, so any longer caption is drawn truncated.
constexpr int kMaxDrawnChars = 5460;

// Sets the colour, shifts the rectangle by dx,dy and draws. Callers give the shift only for emboss
// and outline passes.
void DrawIn(HDC dc, const std::string& text, TRect r, UINT format, TColor color, int dx = 0, int dy = 0) {
    SetTextColor(dc, ColorToRGB(color));
    RECT rc = ToRECT(Offset(r, dx, dy));
    DrawTextA(dc, text.data(), int(std::min<size_t>(text.size(), kMaxDrawnChars)), &rc, format);
}

// The section whose colours the text takes: a control on one of the first
// common sections (menu item to web button) takes what lies under it.
int TextSection(TSkinCommonData& data, const TSkinTables& skin, int state) {
    const int index = data.SkinIndex;
    // A control with no owner control or no parent keeps its own section.
    if (!data.OwnerControl || !data.OwnerControl->Parent()) return index;
    // Looks for the control's section among the common sections csMenuItem..csWebButton. An index
    // that appears in none of them falls through and keeps its own section.
    for (int i = csMenuItem; i <= csWebButton; ++i)
        if (skin.CommonIndexes[size_t(i)] == index)
            return ParentSectionForState(data.OwnerControl, index, data.SkinManager(), state);
    return index;
}

}  // namespace

void DrawDataText(HDC dc, const std::string& text, bool enabled, bool underline, TSkinCommonData& data,
                  UINT format, const TRect& rect, int state) {
    if (!dc) return;
    // Saves the DC state and restores it on every return, so the background mode, text colour and
    // font set below do not leak to the caller.
    SavedDCState saved(dc);
    SetBkMode(dc, TRANSPARENT);
    const TSkinTables* skin = data.IsSkinActive() ? data.Skin() : nullptr;
    // Web buttons underline their caption when asked.
    OwnedFont underlined;
    if (underline && skin && skin->CommonIndexes[csWebButton] == data.SkinIndex) {
        LOGFONTA lf{};
        // If the current font cannot be read, no underlined font is made and the caption keeps the
        // DC's font.
        if (GetObjectA(GetCurrentObject(dc, OBJ_FONT), sizeof lf, &lf)) {
            lf.lfUnderline = TRUE;
            underlined = OwnedFont(CreateFontIndirectA(&lf));
        }
    }
    SelectObjectScope select(dc, underlined.Get());
    // The unskinned and custom-font paths use this colour: the owner's font colour, or
    // clWindowText when there is no owner control.
    const TColor ownColor = data.OwnerControl ? data.OwnerControl->Font().Color() : clWindowText;
    if (!skin) {
        if (enabled) {
            DrawIn(dc, text, rect, format, ownColor);
        } else {
            // Without a skin, disabled text is embossed: a highlight copy shifted one pixel
            // down-right, then the shadow copy in place.
            DrawIn(dc, text, rect, format, clBtnHighlight, 1, 1);
            DrawIn(dc, text, rect, format, clBtnShadow);
        }
        return;
    }
    if (data.CustomFont()) {
        // A custom font keeps the control's own colour even when disabled; only DT_NOCLIP is
        // added.
        DrawIn(dc, text, rect, enabled ? format : format | DT_NOCLIP, ownColor);
        return;
    }
    const int section = TextSection(data, *skin, state);
    if (!skin->IsValidSectionIndex(section)) return;
    // The state is capped at 2, then clamped to the chosen section's own range.
    const TSkinGenState& props =
        skin->Section(section).Props[size_t(ClampSectionState(*skin, section, std::min(state, 2)))];
    // Skin colours follow the data's tone, hue offset and saturation.
    auto adjust = [&](TColor c) { return AdjustControlColor(c, data.ColorTone, data.HUEOffset, data.Saturation); };
    if (props.GlowSize != 0 && !data.CacheEmpty()) {
        // The glow goes behind the text into the cache, clipped to the rectangle.
        const TImageView32 cache = data.CacheImage->View();
        const TRect r = Intersect(rect, {0, 0, cache.Width, cache.Height});
        if (!IsEmpty(r)) {
            // A sub-view of the cache that starts at r's top-left and keeps the cache's row
            // distance.
            const TImageView32 inside{cache.Pixel(r.Left, r.Top), cache.Distance, r.Width(), r.Height()};
            TGlowMask mask;
            // The text rectangle is moved into the sub-view's coordinates: rect {-5,10,95,30} on
            // an 80-wide cache gives r {0,10,80,30} and a text rectangle of {-5,0,95,20}.
            PaintTextGlow(inside, text, {rect.Left - r.Left, rect.Top - r.Top, rect.Right - r.Left, rect.Bottom - r.Top},
                          mask, adjust(props.GlowColor), props.GlowSize, kGlowLeft | kGlowUp | kGlowRight | kGlowDown,
                          format, static_cast<HFONT>(GetCurrentObject(dc, OBJ_FONT)));
        }
    }
    if (enabled) {
        DrawIn(dc, text, rect, format, adjust(props.FontColor));
        return;
    }
    const struct {
        TColor color;
        int dx, dy;
    } outlines[] = {{props.OutlineLeft, -1, 0}, {props.OutlineTop, 0, -1}, {props.OutlineRight, 1, 0},
                    {props.OutlineBottom, 0, 1}};
    // A disabled caption draws each outline colour other than -1 one pixel out on its side, then
    // the text on top.
    for (const auto& o : outlines)
        if (o.color != -1) DrawIn(dc, text, rect, format | DT_NOCLIP, adjust(o.color), o.dx, o.dy);
    DrawIn(dc, text, rect, format | DT_NOCLIP, props.FontColor);
}

}  // namespace ad::skin
