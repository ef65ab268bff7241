// A control's section body, state corners and border corners.
#include "skin/engine/win/SkinDataPaint.h"

#include "skin/engine/paint/SkinMaskPaint.h"
#include "skin/engine/paint/SkinSectionPaint.h"
#include "skin/engine/win/SkinCacheImage.h"
#include "skin/engine/win/SkinMessaging.h"

namespace ad::skin {

namespace {

TColor CustomColorOf(const TSkinCommonData& data) {
    return data.CustomColor() ? TColor(SkinColorToRGB(data.OwnerColor())) : kNoCustomColor;
}

// True only when the bitmap has pixels and the rectangle overlaps its bounds; for example
// {-10,-10,0,0} on a 100x100 bitmap intersects to nothing, so callers paint nothing.
bool Meets(const TImageView32& bitmap, const TRect& rect) {
    return !bitmap.Empty() && !IsEmpty(Intersect(rect, {0, 0, bitmap.Width, bitmap.Height}));
}

}  // namespace

// Paints the section body with the data's own hot and normal pattern indexes and its custom
// colour, if any. Returns without painting when there is no skin or the rectangle misses the
// bitmap.
void PaintDataSectionBody(TSkinCommonData& data, const TSkBgCacheRef& background, int state,
                          const TImageView32& bitmap, TPoint offset, const TRect& rect) {
    const TSkinTables* skin = data.Skin();
    if (!skin || !Meets(bitmap, rect)) return;
    PaintSectionBackground(bitmap, rect, offset, background, data.SkinIndex, state, CustomColorOf(data),
                           data.HotPatternIndex, data.PatternIndex, *skin);
}

void PaintStateCorners(TSkinCommonData& data, const TSkBgCacheRef& background, bool fillBorder, int hotTextureIndex,
                       int textureIndex, const TImageView32& bitmap, TPoint offset, const TRect& rect, int state) {
    const TSkinTables* skin = data.Skin();
    if (!skin || !skin->IsValidSectionIndex(data.SkinIndex) || !Meets(bitmap, rect)) return;
    PaintSectionBorders(bitmap, rect, offset, background, data.SkinIndex, state, hotTextureIndex, textureIndex, *skin,
                        CustomColorOf(data), fillBorder);
    const TSkinGeneralData& section = skin->Section(data.SkinIndex);
    // Keeps state within 0..States-1; a section with no states gives max(0,-1)=0, so state 0 is
    // used.
    const int clamped = std::clamp(state, 0, std::max(0, section.States - 1));
    // A border counts only when the section has a valid border mask, and in state 0 only when that
    // mask does not carry kMaskNoNormalImage.
    const bool border = skin->IsValidMaskIndex(section.BorderIndex) &&
                        !(clamped == 0 && (skin->Mask(section.BorderIndex).DrawFlags & kMaskNoNormalImage));
    // Props has room for three states, so states above 2 read the third entry. Without a border, a
    // transparent state leaves the colours unadjusted; otherwise the whole bitmap is adjusted.
    if (!border && section.Props[size_t(std::min(clamped, 2))].Transparency != 0) return;
    data.ApplyColorAdjust(bitmap, -1);
}

// Returns false only when the parent's background is not ready yet. Every other early exit, and
// every full paint, returns true.
bool PaintStateCornersWnd(TSkinCommonData& data, TWinControl* control, int hotTextureIndex, int textureIndex,
                          bool fillBorder, const TImageView32& bitmap, TPoint offset, const TRect& rect, int state) {
    TSkParentBgRequest r;
    GetParentBg(r, control ? control->Parent() : nullptr, false);
    if (r.Kind == pbNotReady) return false;
    TSkBgCacheRef background = MakeBgCacheRef(r);
    // Moves the parent's background by the control's position so that it lines up with the
    // control's own origin. This is skipped when the background is empty or there is no control.
    if (!background.Bmp.Empty() && control) {
        background.X += control->Left();
        background.Y += control->Top();
    }
    const TSkinTables* skin = data.Skin();
    if (!skin || !skin->IsValidSectionIndex(data.SkinIndex) || !Meets(bitmap, rect)) return true;
    const TSkinGeneralData& section = skin->Section(data.SkinIndex);
    // Clamped once here, so the background, the nine-grid and the corners all get the same
    // in-range state.
    state = std::clamp(state, 0, std::max(0, section.States - 1));
    PaintSectionBackground(bitmap, rect, offset, background, data.SkinIndex, state, CustomColorOf(data),
                           hotTextureIndex, textureIndex, *skin);
    if (skin->IsValidMaskIndex(section.BorderIndex))
        DrawMaskNineGrid(bitmap, rect, background, fillBorder, state, skin->Mask(section.BorderIndex), *skin);
    DrawSectionCorners(bitmap, rect, data.SkinIndex, state, *skin);
    return true;
}

// Draws into the data's cache image, not into a caller's bitmap. It needs a parent, either a
// control parent or a window parent, because the corners blend over the parent background from
// GetParentBgRef.
void PaintBorderCorners(TSkinCommonData& data, int state, int corners) {
    const TSkinTables* skin = data.Skin();
    if (!skin || data.CacheEmpty() || !skin->IsValidMaskIndex(data.BorderIndex)) return;
    if (!data.OwnerParent() && !(data.OwnerWindow && GetParent(data.OwnerWindow))) return;
    const TImageView32 cache = data.CacheImage->View();
    DrawMaskCorners(cache, {0, 0, cache.Width, cache.Height}, data.GetParentBgRef(), state, corners,
                    skin->Mask(data.BorderIndex), *skin);
}

}  // namespace ad::skin
