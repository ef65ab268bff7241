// The skin data's answers to window messages and skin commands, the parent
// background, the background section query, outer shadows and hover glows.
#include "skin/engine/win/SkinDataMessages.h"

#include <algorithm>

#include "framework/Forms.h"
#include "framework/Menus.h"
#include "framework/RedrawFlags.h"
#include "framework/StdCtrls.h"
#include "framework/Themes.h"
#include "framework/WinGeometry.h"
#include "skin/engine/win/SkThreadedTimer.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/engine/win/SkinMenuSupport.h"
#include "skin/engine/win/SkinUtilsWin.h"
#include "skin/engine/paint/SkinMaskPaint.h"

namespace ad::skin {
namespace {

// Runs a message through the owner's own window procedure (Perform).
LRESULT PerformOnOwner(TSkinCommonData* data, UINT msg, WPARAM wParam, LPARAM lParam) {
    // First offers the message to the saved window procedure; when that reports it handled the
    // message, its Result is the answer. Otherwise the message goes to the owner window by
    // SendMessageW, and with no window the answer is 0.
    TMessage m{msg, wParam, lParam, 0};
    if (data->CallSavedWindowProc(m)) return m.Result;
    if (HWND wnd = data->OwnerWindowHandle()) return SendMessageW(wnd, msg, wParam, lParam);
    return 0;
}

LRESULT PerformCommand(TWinControl* control, int command, unsigned lowWord, LPARAM lParam) {
    // A control that is being destroyed or has no handle gets nothing and the answer is 0.
    // Otherwise the command and its low-word argument are packed into the wParam of SKM_SKINCMD.
    if (!control || control->Destroying() || !control->HandleAllocated()) return 0;
    return SendAdapterMessage(control->Handle(), SKM_SKINCMD, SkinCommandWParam(command, lowWord), lParam);
}

bool BothStatesTransparent(const TSkinTables& skin, int index) {
    const TSkinGeneralData& s = skin.Section(index);
    // True only when the first two states of the section are both 100 percent transparent. Focus
    // and hover colouring leave such sections alone.
    return s.Props[0].Transparency == 100 && s.Props[1].Transparency == 100;
}

// The state's colour and font colour onto the control (each only when it
// differs and is not custom); true when either changed.
bool TakeStateColors(TSkinCommonData* data, const TSkinTables& skin, int state) {
    TWinControl* control = data->OwnerControl;
    if (!control) return false;
    // The state goes through ClampSectionState before it indexes Props.
    const TSkinGenState& props = skin.Section(data->SkinIndex).Props[size_t(ClampSectionState(skin, data->SkinIndex, state))];
    bool changed = false;
    if (!data->CustomColor() && control->Color() != props.Color) {
        control->SetColor(props.Color);
        changed = true;
    }
    if (!data->CustomFont() && control->Font().Color() != props.FontColor) {
        // kChangingFontColor is raised only while the font colour is being set. It is cleared
        // right after by masking with its complement, kept to 16 bits.
        data->StateFlags |= kChangingFontColor;
        control->Font().SetColor(props.FontColor);
        data->StateFlags &= uint16_t(~kChangingFontColor);
        changed = true;
    }
    return changed;
}

void AfterColorChange(TSkinCommonData* data, bool changed, bool redrawNow) {
    HWND wnd = data->OwnerWindowHandle();
    if (!wnd) return;
    // BgChanged is set and WM_NCPAINT (wParam 1) is sent even when no colour changed, so the frame
    // is repainted either way. Only a real change repaints the client area: at once when redrawNow
    // is true, otherwise through an invalidation that erases.
    data->BgChanged = true;
    if (changed) {
        if (redrawNow) RedrawWindow(wnd, nullptr, nullptr, kRedrawWholeNow);
        else InvalidateRect(wnd, nullptr, TRUE);
    }
    SendAdapterMessage(wnd, WM_NCPAINT, 1, 0);
}

// Asks the control's own procedure to rebuild its cache image; true when it is up to date.
bool BringCacheUpToDate(TSkinCommonData* data) {
    // Only a dirty cache is rebuilt. SKC_CACHEVALID, once it reaches HandleSkinCommand, clears
    // BgChanged, so the flag read after the send tells whether the rebuild took place.
    if (data->BgChanged) {
        if (data->OwnerControl) SendControlCommand(data->OwnerControl, SKC_CACHEVALID);
        else if (HWND wnd = data->OwnerWindowHandle()) SendSkinCommand(wnd, SKC_CACHEVALID);
    }
    return !data->BgChanged;
}

void ImageAnswer(TSkinCommonData* data, TSkParentBgRequest& r) {
    // The answer is always of image kind with zero offsets. Without a cache image, the view is
    // empty.
    r.Kind = pbImage;
    r.Bmp = data->CacheImage ? data->CacheImage->View() : TImageView32{};
    r.OffsetX = r.OffsetY = 0;
}

TColor GlobalFillColor(TSkinCommonData* data) {
    // The manager's form colour, or skBtnFaceColor when there is no manager.
    TSkinManager* manager = data->SkinManager();
    return manager ? manager->FormColor() : skBtnFaceColor;
}

// The request answered by the parent of the owner, offsets moved by the owner's position.
void AnswerFromParent(TSkinCommonData* data, TSkParentBgRequest& r) {
    TWinControl* control = data->OwnerControl;
    TWinControl* parent = data->OwnerParent();
    // The parent answers with its own image, so the offsets are moved by the owner's position and
    // the borders shifted back. Example: a control at (20, 15) with the answer's offset (0, 0) and
    // left border 4 gives offset (20, 15) and left border -16.
    if (parent) {
        SendControlCommand(parent, SKC_GETPARENTBG, reinterpret_cast<LPARAM>(&r));
        if (r.Kind == pbImage && !r.Bmp.Empty()) {
            const int left = control ? control->Left() : 0, top = control ? control->Top() : 0;
            r.OffsetX += left;
            r.OffsetY += top;
            r.Borders.Left -= left;
            r.Borders.Top -= top;
        }
        return;
    }
    HWND wnd = data->OwnerWindowHandle();
    HWND parentWnd = wnd ? GetParent(wnd) : nullptr;
    // Only a bare window asks its parent window: one with no class-library control and no
    // Provider. Only the window rectangle's top-left point is mapped into the parent's client
    // coordinates, and it becomes the offset.
    if (parentWnd && !control && !data->Provider) {
        SendSkinCommand(parentWnd, SKC_GETPARENTBG, reinterpret_cast<LPARAM>(&r));
        if (r.Kind == pbImage && !r.Bmp.Empty()) {
            RECT b{};
            GetWindowRect(wnd, &b);
            MapWindowPoints(nullptr, parentWnd, reinterpret_cast<POINT*>(&b), 1);
            r.OffsetX += b.left;
            r.OffsetY += b.top;
        }
        return;
    }
    // When there is neither a parent control nor such a parent window, the answer is the global
    // fill colour.
    r.Kind = pbColor;
    r.Color = GlobalFillColor(data);
}

void FillRectColor(HDC dc, const TRect& r, TColor color) {
    // The brush is owned by OwnedBrush and released when the function returns.
    OwnedBrush brush(CreateSolidBrush(ColorToRGB(color)));
    const RECT rc = ToRECT(r);
    FillRect(dc, &rc, brush.Get());
}

}  // namespace

// ---- Parent background ---------------------------------------------------------------

bool TSkinCommonData::UsesParentBg(TSkinCommonData* data) {
    // True when the see-through flag is set, or when the normal state has any transparency at all.
    // An inactive skin or null data gives false.
    if (!data || !data->IsSkinActive()) return false;
    if (data->StateFlags & kSeeThrough) return true;
    return data->Skin()->Section(data->SkinIndex).Props[0].Transparency > 0;
}

void TSkinCommonData::AnswerBgRequest(TSkParentBgRequest& r, int state, HWND window) {
    (void)window;
    // This path paints straight into the requester's DC. The source rectangle starts at the
    // request's offset and has DestRect's size. Example: DestRect (5, 5, 25, 15) with offset (10,
    // 20) copies source (10, 20, 30, 30). When the cache cannot be used, the DestRect is filled
    // with the state's colour, and only when a DC was given.
    if (r.PaintIntoDC) {
        HDC dc = static_cast<HDC>(r.DC);
        UpdateSeeThrough(false);
        if (CacheReusable() && CacheImage && BringCacheUpToDate(this) && !CacheImage->Empty()) {
            CacheImage->Draw(dc, r.DestRect.Left, r.DestRect.Top,
                             {r.OffsetX, r.OffsetY, r.OffsetX + r.DestRect.Width(), r.OffsetY + r.DestRect.Height()});
            r.Kind = pbImage;
        } else {
            if (dc) FillRectColor(dc, r.DestRect, BackgroundColor(state));
            r.Kind = pbColor;
        }
        return;
    }
    // With the skin off or a custom colour, only a control or a provider answers, with the owner's
    // colour as RGB. Otherwise the request is returned as it came.
    if (!IsSkinActive() || CustomColor()) {
        if (OwnerControl || Provider) {
            r.Kind = pbColor;
            r.Color = TColor(ColorToRGB(OwnerColor()));
        }
        return;
    }
    // The image view is cleared first, so every colour answer below carries no image except the
    // bordered one.
    r.Bmp = {};
    const TSkinTables& skin = *Skin();
    const int s = ClampSectionState(skin, SkinIndex, state);
    const TSkinGeneralData& section = skin.Section(SkinIndex);
    const TSkinGenState& props = section.Props[size_t(s)];
    const int t = props.Transparency;
    // A fully transparent state shows its parent: a see-through control, or one without a cache
    // image, hands the request to the parent. If the cache cannot be rebuilt, the answer is the
    // normal state's colour with zero offsets. Otherwise the answer is the cache image.
    if (t == 100) {
        if ((StateFlags & kSeeThrough) || !CacheImage) {
            AnswerFromParent(this, r);
            return;
        }
        if (!BringCacheUpToDate(this)) {
            r.Kind = pbColor;
            r.OffsetX = r.OffsetY = 0;
            r.Color = BackgroundColor(0);
            return;
        }
        ImageAnswer(this, r);
        return;
    }
    // A partly transparent state needs its own image blended over the parent. With no cache image
    // at all, the answer is the colour clFuchsia.
    if (t > 0) {
        if (!CacheImage) {
            r.Kind = pbColor;
            r.Color = clFuchsia;
            return;
        }
        // An empty cache forces a rebuild. If it is still empty, Updating is set and the caller
        // gets pbNotReady. Otherwise the request is answered again, and since the cache is now
        // non-empty, the repeat ends in ImageAnswer.
        if (CacheImage->Empty()) {
            BgChanged = true;
            BringCacheUpToDate(this);
            if (CacheImage->Empty()) {
                Updating = true;
                r.Kind = pbNotReady;
                return;
            }
            AnswerBgRequest(r, state, window);
            return;
        }
        ImageAnswer(this, r);
        return;
    }
    // True when any of the four corner images is set (index 0 or above).
    const bool corners = section.ImgTopLeft >= 0 || section.ImgTopRight >= 0 || section.ImgBottomLeft >= 0 ||
                         section.ImgBottomRight >= 0;
    // An opaque state with no gradient, no corner images and no outer effects is answered with a
    // flat colour. When a valid border mask draws its normal image, the mask widths and the cache
    // view go along as well, so the requester can take the frame from the image.
    if (props.GradientArray.empty() && props.GradientPercent <= 0 && !corners && !OuterEffectsOn()) {
        r.Kind = pbColor;
        r.Color = BackgroundColor(state);
        if (skin.IsValidMaskIndex(BorderIndex) && !(skin.Mask(BorderIndex).DrawFlags & kMaskNoNormalImage)) {
            const TSkinMaskData& mask = skin.Mask(BorderIndex);
            r.Borders = {mask.WL, mask.WT, mask.WR, mask.WB};
            r.Bmp = CacheImage ? CacheImage->View() : TImageView32{};
            r.OffsetX = r.OffsetY = 0;
        }
        return;
    }
    // From here on an image is needed; the colour is only a fill value that goes with it.
    r.Color = GlobalFillColor(this);
    // The cache counts as sized when it is non-empty and matches the owner control's size. A bare
    // window's non-empty cache is kept at whatever size it has. Example: a 100x40 control with an
    // 80x40 cache is emptied and rebuilt; if the rebuild leaves it empty, the answer is
    // pbNotReady.
    const bool sized = !CacheEmpty() && OwnerControl &&
                       CacheImage->Width() == OwnerControl->Width() && CacheImage->Height() == OwnerControl->Height();
    if (!sized && !(!CacheEmpty() && !OwnerControl)) {
        BgChanged = true;
        EmptyCacheImage();
        BringCacheUpToDate(this);
        if (CacheEmpty()) {
            r.Kind = pbNotReady;
            return;
        }
    }
    ImageAnswer(this, r);
}

// ---- Background section query -------------------------------------------------------------

bool SectionSeeThroughAt(TSkinManager* manager, int sectionIndex, int state, TWinControl* control) {
    // A control without a parent, or a negative section, is never see-through here. Because of
    // this, AnswerSectionQuery can use OwnerControl->Parent() without a null check.
    if ((control && !control->Parent()) || sectionIndex < 0) return false;
    TSkinManager* m = manager ? manager : DefaultManager();
    if (!m || !m->Skin()) return false;
    return SectionSeeThroughPixel(*m->Skin(), sectionIndex, state);
}

// The query's bounds are moved into the coordinates of the control's parent before the control is
// asked. Example: bounds (5, 5, 25, 15) on a control at (30, 40) become (35, 45, 55, 55).
LRESULT ForwardSectionQuery(TWinControl* control, TSkSectionQuery& query) {
    if (!control) return 0;
    if (control->Parent()) {
        query.Bounds.Left += control->Left();
        query.Bounds.Right += control->Left();
        query.Bounds.Top += control->Top();
        query.Bounds.Bottom += control->Top();
    }
    return SendControlCommand(control, SKC_FINDBGSECTION, reinterpret_cast<LPARAM>(&query));
}

LRESULT AskWindowSection(HWND window, TSkSectionQuery& query) {
    return window ? SendSkinCommand(window, SKC_FINDBGSECTION, reinterpret_cast<LPARAM>(&query)) : 0;
}

// Without a control, the given section is returned unchanged.
int ParentSectionForState(TWinControl* control, int sectionIndex, TSkinManager* manager, int state) {
    TSkinManager* m = manager ? manager : DefaultManager();
    const TSkinTables* skin = m ? m->Skin() : nullptr;
    if (!control) return sectionIndex;
    // For a state other than normal, the section keeps its own index when that state exists
    // (within the section's States and kSkinStateCount) and is less than 40 percent transparent.
    if (state != ssNormal && skin && skin->IsValidSectionIndex(sectionIndex) && state < skin->Section(sectionIndex).States &&
        state < kSkinStateCount && skin->Section(sectionIndex).Props[size_t(state)].Transparency < 40)
        return sectionIndex;
    // Otherwise the control is asked with its bounds rectangle. Its answer is used only when the
    // reply is nonzero and the index it reports is 0 or above; anything else falls back to
    // sectionIndex.
    TSkSectionQuery query;
    query.State = state;
    const RECT b = control->BoundsRect();
    query.Bounds = FromRECT(b);
    const LRESULT answer = SendControlCommand(control, SKC_FINDBGSECTION, reinterpret_cast<LPARAM>(&query));
    return answer != 0 && query.SectionIndex >= 0 ? query.SectionIndex : sectionIndex;
}

namespace {

// Returns false, leaving the message unhandled, only when there is no query or the skin is off.
bool AnswerSectionQuery(TMessage& m, TSkinCommonData* data) {
    auto* query = reinterpret_cast<TSkSectionQuery*>(m.LParam);
    if (!query || !data->IsSkinActive()) return false;
    // A section that is see-through at the queried state passes the query on: to the parent
    // control, or for a bare window to its parent window. The parent's reply becomes this reply.
    if (SectionSeeThroughAt(data->SkinManager(), data->SkinIndex, query->State, data->OwnerControl)) {
        if (data->OwnerControl) {
            m.Result = ForwardSectionQuery(data->OwnerControl->Parent(), *query);
        } else {
            HWND wnd = data->OwnerWindowHandle();
            m.Result = AskWindowSection(wnd ? GetParent(wnd) : nullptr, *query);
        }
        return true;
    }
    // An opaque section answers for itself: its own index when the queried state is one it
    // defines, otherwise -1. The result is 1 in both cases.
    const int states = data->Skin()->Section(data->SkinIndex).States;
    query->SectionIndex = query->State < states ? data->SkinIndex : -1;
    m.Result = 1;
    return true;
}

}  // namespace

// ---- Outer shadow ---------------------------------------------------------------------------

void TSkinCommonData::PaintChildShadows(TWinControl* container, TPoint offset) {
    TSkinManager* manager = SkinManager();
    // Runs only with outer effects allowed and a cache image to paint into.
    if (!container || !IsSkinActive() || !manager || !manager->Effects.AllowOuterEffects() || !CacheImage) return;
    for (int i = 0; i < container->ControlCount(); ++i) {
        TWinControl* child = container->Controls(i);
        // Each visible child that has a handle and is not being destroyed gets a request carrying
        // this control's cache view at the given offset. It paints its own outer effect into that
        // request through SKC_PAINTOUTERFX, which ends in PaintOuterEffect.
        if (!child->Visible() || !child->HandleAllocated() || child->Destroying()) continue;
        TSkParentBgRequest r;
        r.Kind = pbImage;
        r.Bmp = CacheImage->View();
        r.OffsetX = offset.X;
        r.OffsetY = offset.Y;
        SendControlCommand(child, SKC_PAINTOUTERFX, reinterpret_cast<LPARAM>(&r));
    }
}

void PaintOuterEffect(TSkinCommonData* data, TSkParentBgRequest& r, unsigned lowWord) {
    // Only effects whose visibility is ovAlways are drawn, and only for sections whose OuterMode
    // is 1 or more.
    if (!data || !data->IsSkinActive() || data->OuterEffects.Visibility() != ovAlways) return;
    const TSkinTables& skin = *data->Skin();
    const TSkinGeneralData& section = skin.Section(data->SkinIndex);
    if (section.OuterMode < 1) return;
    int maskIndex = section.OuterMask, opacity = section.OuterOpacity;
    TRect grow{section.OuterOffsetL, section.OuterOffsetT, section.OuterOffsetR, section.OuterOffsetB};
    // When the section has no mask of its own, mode 1 takes the global shadow and mode 2 the
    // global outer effect; any higher mode draws nothing. The shared offsets are stored as left,
    // right, top, bottom, so indexes 0 and 2 become left and top.
    if (maskIndex < 0) {
        const TSkinOuterEffect& shared = section.OuterMode == 1 ? skin.GlobalInfo.Shadow : skin.GlobalInfo.Outer;
        if (section.OuterMode > 2 || shared.MaskIndex < 0) return;
        maskIndex = shared.MaskIndex;
        opacity = shared.Opacity;
        grow = {shared.Offsets[0], shared.Offsets[2], shared.Offsets[1], shared.Offsets[3]};
    }
    if (!skin.IsValidMaskIndex(maskIndex) || r.Bmp.Empty() || !data->OwnerControl) return;
    TRect bounds;
    // The owner's bounds, in its parent's coordinates, are moved by the request offset and grown
    // by the margins. Example: bounds (10, 10, 60, 40), offset (0, 0) and a margin of 4 on each
    // side give (6, 6, 64, 44), a 58x38 area.
    SendControlCommand(data->OwnerControl, SKC_GETBOUNDS, reinterpret_cast<LPARAM>(&bounds));
    const TRect outer{bounds.Left + r.OffsetX - grow.Left, bounds.Top + r.OffsetY - grow.Top,
                      bounds.Right + r.OffsetX + grow.Right, bounds.Bottom + r.OffsetY + grow.Bottom};
    if (outer.Width() <= 0 || outer.Height() <= 0) return;
    // The shadow is drawn over a copy of what the parent image holds there
    // (kept as OuterImage) and blended back by the opacity.
    const bool reuse = (lowWord & 0x100) && data->OuterImage && data->OuterImage->Width() == outer.Width() &&
                       data->OuterImage->Height() == outer.Height();
    if (!data->OuterImage) data->OuterImage = std::make_unique<TSkinCacheImage>();
    // A failed resize returns before r.Bmp is touched.
    if (!reuse && !data->OuterImage->SetSize(outer.Width(), outer.Height())) return;
    TBitmap32 work(outer.Width(), outer.Height());
    const TImageView32 w = work.View(), kept = data->OuterImage->View();
    // Pixels of the area that fall outside r.Bmp start as 0. When the kept copy is not being
    // reused, it is refreshed with the same pixels.
    for (int y = 0; y < w.Height; ++y)
        for (int x = 0; x < w.Width; ++x) {
            const int px = outer.Left + x, py = outer.Top + y;
            const bool inside = px >= 0 && py >= 0 && px < r.Bmp.Width && py < r.Bmp.Height;
            const uint32_t under = reuse ? GetPixel32(kept, x, y) : (inside ? GetPixel32(r.Bmp, px, py) : 0);
            SetPixel32(w, x, y, under);
            if (!reuse && !kept.Empty()) SetPixel32(kept, x, y, under);
        }
    // The mask is drawn as a nine-grid with alpha over a copy of the pixels beneath. That copy is
    // blended back onto them at the opacity, clamped to 0..255. Only pixels inside r.Bmp are
    // written back.
    TBitmap32 shadow(outer.Width(), outer.Height());
    CopyBitmapFrom(shadow, w);
    DrawMaskNineGridAlpha(shadow.View(), {0, 0, outer.Width(), outer.Height()}, skNoBackground, 0,
                          skin.Mask(maskIndex), skin);
    BlendBitmapConst(w, shadow.View(), uint8_t(std::clamp(opacity, 0, 255)), {0, 0}, {0, 0, w.Width, w.Height});
    for (int y = 0; y < w.Height; ++y)
        for (int x = 0; x < w.Width; ++x) {
            const int px = outer.Left + x, py = outer.Top + y;
            if (px >= 0 && py >= 0 && px < r.Bmp.Width && py < r.Bmp.Height) SetPixel32(r.Bmp, px, py, GetPixel32(w, x, y));
        }
}

// ---- Hover glow -----------------------------------------------------------------------------

void ShowHoverGlow(TSkinCommonData* data, bool hideIfShown, HWND window, int sectionIndex, bool animate, int alpha) {
    if (!data) return;
    TSkinManager* manager = data->SkinManager();
    const TSkinTables* skin = data->Skin();
    // A negative sectionIndex means the data's own section.
    const int index = sectionIndex < 0 ? data->SkinIndex : sectionIndex;
    // No glow without a manager and skin, when glowing is disallowed, when the section is invalid,
    // when mouse hover is off, or when the section's Glow is below 1.
    if (!manager || !skin || !manager->Effects.AllowGlowing() || !skin->IsValidSectionIndex(index) ||
        manager->Options.NoMouseHover() || skin->Section(index).Glow < 1)
        return;
    const TSkinGeneralData& section = skin->Section(index);
    // With the mouse away, the glow is hidden, animated only when animation is allowed.
    if (!data->MouseAbove) {
        HideGlow(data->GlowIndex, animate && manager->Effects.AllowAnimation());
        return;
    }
    // With hideIfShown and a glow already there, a bare window hides it at once. A control keeps
    // it, and nothing new is made.
    if (hideIfShown && data->GlowIndex >= 0) {
        if (!data->OwnerControl) HideGlow(data->GlowIndex, false);
        return;
    }
    HWND wnd = window ? window : data->OwnerWindowHandle();
    if (!wnd) return;
    if (!manager->Effects.AllowAnimation()) animate = false;
    // An animated glow starts fully transparent and fades in. Without animation, the given alpha
    // is used.
    if (animate) alpha = 0;
    // The glow is made only once. Its rectangle is the window rectangle cut to the window DC's
    // clip box, moved to screen coordinates. Example: window (100, 100, 200, 150) with clip (0, 0,
    // 50, 50) gives (100, 100, 150, 150).
    if (data->GlowIndex < 0) {
        RECT r{};
        GetWindowRect(wnd, &r);
        WindowDC dc(wnd);
        RECT clip{};
        if (dc.Get() && GetClipBox(dc.Get(), &clip) != ERROR) {
            RECT visible{r.left + clip.left, r.top + clip.top, r.left + clip.right, r.top + clip.bottom};
            IntersectRect(&r, &r, &visible);
        }
        data->GlowIndex = CreateGlow(FromRECT(r), section.ClassName, "GLOW", data,
                                     GetAncestor(wnd, GA_ROOT), alpha, section.GlowMargin);
    }
    // Only a control's glow fades in. The fade runs through AnimateStateChange, and its timer is
    // marked as a glow fade.
    if (animate && data->GlowIndex >= 0 && data->OwnerControl) {
        data->BgChanged = false;
        AnimateStateChange(data, kFadeIn, GlowFadeStep, false, false, true);
        if (data->FadeTimer) data->FadeTimer->IsGlowFade = true;
    }
}

void RepaintChildControls(TWinControl* control) {
    // Nothing is repainted while a skin animation runs.
    if (!control || SkinAnimationRunning()) return;
    for (int i = 0; i < control->ControlCount(); ++i) {
        TWinControl* child = control->Controls(i);
        if (child->Destroying()) continue;
        // A windowed child that is showing is told through its handle, and a graphic child through
        // the control path. A windowed child that is hidden or has no handle gets nothing.
        if (child->HandleAllocated() && child->Showing()) SendSkinCommand(child->Handle(), SKC_ENDUPDATEREDRAW);
        else if (child->IsGraphicControl()) SendControlCommand(child, SKC_ENDUPDATEREDRAW);
    }
}

// ---- Skin commands --------------------------------------------------------------------------

namespace {

TColor BgColorAnswer(TSkinCommonData* data) {
    TWinControl* control = data->OwnerControl;
    // Without a control, the answer is the normal state's background colour. With the skin off, it
    // is the control's own colour as RGB.
    if (!control) return data->BackgroundColor(0);
    if (!data->IsSkinActive()) return TColor(ColorToRGB(control->Color()));
    const TSkinGenState& props = data->Skin()->Section(data->SkinIndex).Props[0];
    const int t = props.Transparency;
    // An opaque normal state gives its own colour. Otherwise the parent's colour is needed: a
    // skinned parent is asked the same question in turn, an unskinned parent gives its colour, and
    // a control without a parent gives its own.
    if (t == 0) return props.Color;
    TWinControl* parent = control->Parent();
    TColor p;
    if (!parent) p = TColor(ColorToRGB(control->Color()));
    else if (parent->HandleAllocated() && IsSkinnedWindow(parent->Handle()))
        p = TColor(SendControlCommand(parent, SKC_GETBGCOLOR, clFuchsia));
    else p = TColor(ColorToRGB(parent->Color()));
    if (t >= 100) return p;
    // Example: at transparency 40, the section colour is blended with the parent's at 40. At 100
    // or more, the parent's colour alone is the answer.
    return BlendParentColor(props.Color, p, t);
}

bool OwnManager(TSkinCommonData* data, LPARAM lParam) {
    // lParam names the manager a notice is about; only notices from this data's own manager act.
    return reinterpret_cast<TSkinManager*>(lParam) == data->SkinManager();
}

bool SkinRemoved(TSkinCommonData* data, LPARAM lParam) {
    // True, meaning handled with nothing done, when the notice is for another manager or no
    // section is in use. After a reset the answer is false, the same as for an unknown command.
    if (!OwnManager(data, lParam) || data->SkinIndex < 0) return true;
    data->StopFade();
    TSkinManager* manager = data->SkinManager();
    // The manager reference is dropped only when the manager itself is being destroyed.
    if (manager && manager->Destroying()) data->ManagerRef = nullptr;
    data->BorderIndex = data->SkinIndex = data->PatternIndex = data->HotPatternIndex = -1;
    data->Updating = true;
    data->EmptyCacheImage();
    TWinControl* control = data->OwnerControl;
    // An edit goes back to window colours, except those set by hand, and its frame is redrawn. Any
    // other control resets the font colour of its direct TLabel children.
    if (auto* edit = dynamic_cast<TCustomEdit*>(control)) {
        if (!data->CustomColor()) edit->SetColor(clWindow);
        if (!data->CustomFont()) edit->Font().SetColor(clWindowText);
        if (edit->HandleAllocated())
            RedrawWindow(edit->Handle(), nullptr, nullptr, kRedrawFrameUnerased);
    } else if (control) {
        for (int i = 0; i < control->ControlCount(); ++i)
            if (auto* label = dynamic_cast<TLabel*>(control->Controls(i))) label->Font().SetColor(clWindowText);
    }
    return false;
}

void BgChangedTree(TSkinCommonData* data, unsigned lowWord) {
    // With lowWord 1, the control and all its children are invalidated without erasing. Only a
    // control that uses its parent's background marks its cache dirty and passes the notice to its
    // children, again with argument 1.
    const bool uses = TSkinCommonData::UsesParentBg(data);
    if (uses) data->BgChanged = true;
    TWinControl* control = data->OwnerControl;
    if (!control || !control->HandleAllocated()) return;
    if (lowWord == 1)
        RedrawWindow(control->Handle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_NOINTERNALPAINT | RDW_NOERASE | RDW_ALLCHILDREN);
    if (!uses) return;
    for (int i = 0; i < control->ControlCount(); ++i) {
        TWinControl* child = control->Controls(i);
        if (!child->Destroying()) PerformCommand(child, SKC_BGCHANGEDTREE, 1, 0);
    }
}

LRESULT IsUpdatingAnswer(TSkinCommonData* data) {
    // 1 when RefreshUpdating reports an update in progress. Without a reusable cache, a custom
    // colour or a handled control, the answer is 0.
    if (data->RefreshUpdating(false)) return 1;
    TWinControl* control = data->OwnerControl;
    if (!data->CacheReusable() || data->CustomColor() || !control || !control->HandleAllocated()) return 0;
    // An empty cache is rebuilt first; the answer is 1 only if it stays empty. A non-empty cache
    // answers 1 when its size differs from the control's.
    if (data->CacheEmpty()) {
        SendControlCommand(control, SKC_CACHEVALID);
        return data->CacheEmpty() ? 1 : 0;
    }
    return data->CacheImage->Width() != control->Width() || data->CacheImage->Height() != control->Height() ? 1 : 0;
}

}  // namespace

bool HandleSkinCommand(TMessage& m, TSkinCommonData* data) {
    // Null data or any other message counts as handled. The function returns false only for
    // unknown commands and a completed skin removal.
    if (!data || m.Msg != SKM_SKINCMD) return true;
    // wParam carries both the command and a low-word argument that some commands read.
    const unsigned low = SkinCommandArgument(m.WParam);
    TWinControl* control = data->OwnerControl;
    switch (SkinCommandOf(m.WParam)) {
        case SKC_SKINLOADED:
            if (!OwnManager(data, m.LParam)) return true;
            data->StopFade();
            data->ChooseSection();
            data->PickFirstSection({data->SkinSection()});
            // The next paint sizes the image as before: its bitmap is kept for it.
            if (data->CacheImage) data->CacheImage->ClearKeepingBitmap();
            data->UpdateSeeThrough(false);
            return true;
        case SKC_SKINREMOVED: return SkinRemoved(data, m.LParam);
        case SKC_SKINREFRESH:
            if (!OwnManager(data, m.LParam)) return true;
            data->StopFade();
            data->BgChanged = true;
            data->Updating = false;
            data->RefreshColors(true);
            data->UpdateSeeThrough(false);
            if (KindInSet(ksFrame, data->ControlKind))
                if (HWND wnd = data->OwnerWindowHandle()) SetWindowPos(wnd, nullptr, 0, 0, 0, 0, kFrameChangeFlags);
            return true;
        case SKC_ENDUPDATEREDRAW:
            // Acts only while updating. When RefreshUpdating(true) returns false, the whole
            // control is redrawn at once; its children are told in both cases.
            if (data->Updating && control && control->HandleAllocated()) {
                if (!data->RefreshUpdating(true)) RedrawWindow(control->Handle(), nullptr, nullptr, kRedrawWholeNow);
                RepaintChildControls(control);
            }
            return true;
        case SKC_ISSKINNED: m.Result = 1; return true;
        // Argument 1 sets Updating; any other value clears it.
        case SKC_SETUPDATING: data->Updating = low == 1; return true;
        case SKC_ISUPDATING: m.Result = IsUpdatingAnswer(data); return true;
        case SKC_GETCHILDPAINTING: m.Result = data->ChildPainting ? 1 : 0; return true;
        case SKC_SECTIONCHANGED:
            if (m.LParam && data->SkinSection() == reinterpret_cast<const char*>(m.LParam)) data->InvalidateOwner(false);
            return true;
        case SKC_SETSECTION:
            if (m.LParam) data->SetSkinSection(reinterpret_cast<const char*>(m.LParam));
            m.Result = m.LParam ? 1 : 0;
            return true;
        case SKC_STOPANIMATION: data->StopFade(); return true;
        case SKC_BGCHANGED: data->BgChanged = true; return true;
        case SKC_REPAINT: data->InvalidateOwner(false); return true;
        case SKC_HASOWNBG: m.Result = 1; return true;
        case SKC_BGCHANGEDTREE: BgChangedTree(data, low); return true;
        case SKC_GETBGCOLOR: m.Result = LRESULT(uint32_t(BgColorAnswer(data))); return true;
        case SKC_SETCHILDPAINTING: data->ChildPainting = true; return true;
        case SKC_CACHEVALID: data->BgChanged = false; return true;
        case SKC_GETSKININDEXREC:
            // The index goes into the second int32 of the caller's record; the first is left as it
            // is.
            if (m.LParam) reinterpret_cast<int32_t*>(m.LParam)[1] = data->SkinIndex;
            return true;
        case SKC_RESETCACHETREE:
            // Acts only when a cache image exists. Windowed children are reset first, through
            // their own handlers; then this cache is emptied and marked dirty.
            if (data->CacheImage) {
                if (control)
                    for (int i = 0; i < control->ControlCount(); ++i)
                        if (control->Controls(i)->HandleAllocated())
                            SendSkinCommand(control->Controls(i)->Handle(), SKC_RESETCACHETREE);
                data->EmptyCacheImage();
                data->BgChanged = true;
            }
            return true;
        case SKC_GETPARENTBG:
            if (auto* r = reinterpret_cast<TSkParentBgRequest*>(m.LParam)) {
                // State 1 when focused, or when hovered, though hovering counts only for kinds
                // outside ksOwnBg; otherwise state 0.
                const int state =
                    data->Focused || (data->MouseAbove && !KindInSet(ksOwnBg, data->ControlKind)) ? 1 : 0;
                data->AnswerBgRequest(*r, state, nullptr);
            }
            return true;
        case SKC_SKINSTATE:
            // lParam 1 forces see-through recomputation. Otherwise it is recomputed only when the
            // flags equal exactly kSeeThroughUnknown. The flags are the result.
            if (m.LParam == 1) data->UpdateSeeThrough(true);
            else if (data->StateFlags == kSeeThroughUnknown) data->UpdateSeeThrough(false);
            m.Result = data->StateFlags;
            return true;
        case SKC_GETSKINDATA: m.Result = reinterpret_cast<LRESULT>(data); return true;
        case SKC_SETPRINTDC:
            // PrintChildWindows sends the DC before WM_PRINT and 0 after it, so kPrinting is set
            // exactly while printing.
            if (m.LParam) data->StateFlags |= kPrinting;
            else data->StateFlags &= uint16_t(~kPrinting);
            data->PrintDC = reinterpret_cast<HDC>(m.LParam);
            return true;
        case SKC_PAINTOUTERFX:
            if (auto* r = reinterpret_cast<TSkParentBgRequest*>(m.LParam)) PaintOuterEffect(data, *r, low);
            return true;
        case SKC_FRAMECHANGED:
            if (control) {
                if (control->HandleAllocated()) SetWindowPos(control->Handle(), nullptr, 0, 0, 0, 0, kFrameChangeFlags);
                BroadcastToChildren(control, m);
            }
            return true;
        case SKC_GETAPPLICATION: m.Result = reinterpret_cast<LRESULT>(Application); return true;
        case SKC_FINDBGSECTION: return AnswerSectionQuery(m, data);
        case SKC_SETSCALE:
            // The scale arrives as a percentage in lParam. The children are sent a copy, so
            // whatever they write into it stays out of m.
            data->ScalePercent = int32_t(m.LParam);
            if (control) {
                TMessage copy = m;
                BroadcastToChildren(control, copy);
            }
            return true;
        case SKC_GETSCALE: m.Result = data->ScalePercent; return true;
        case SKC_GETBOUNDS:
            if (auto* r = reinterpret_cast<TRect*>(m.LParam)) {
                *r = {};
                if (control) *r = {control->Left(), control->Top(), control->Left() + control->Width(),
                                   control->Top() + control->Height()};
            }
            return true;
        default: return false;
    }
}

// ---- Window messages ------------------------------------------------------------------------

namespace {

bool SkinnedFocusTarget(TSkinCommonData* data) {
    TWinControl* control = data->OwnerControl;
    // Needs an active skin and a handled tab-stop control whose section is not fully transparent
    // in both states.
    if (!data->IsSkinActive() || !control || !control->HandleAllocated() || !control->TabStop()) return false;
    return !BothStatesTransparent(*data->Skin(), data->SkinIndex);
}

void FocusChanged(TSkinCommonData* data, bool focused) {
    if (!SkinnedFocusTarget(data)) return;
    const TSkinTables& skin = *data->Skin();
    // The cache is dirtied and Focused updated for each such control, whether or not its kind
    // takes focus colours.
    data->BgChanged = true;
    data->Focused = focused;
    const bool colours = KindInSet(ksFocusColor, data->ControlKind);
    bool changed = false;
    // On focus, only a focus-colour kind whose section has a second state takes that state's
    // colours. The control is redrawn at once in all cases.
    if (focused) {
        if (colours && skin.Section(data->SkinIndex).States > 1) changed = TakeStateColors(data, skin, 1);
        AfterColorChange(data, changed, true);
        return;
    }
    // On losing focus, the normal colours come back unless the control is highlighted. The redraw
    // happens only for colour kinds that are visible.
    if (colours && !data->IsHighlighted()) changed = TakeStateColors(data, skin, 0);
    if (colours && data->OwnerControl->Visible()) AfterColorChange(data, changed, true);
}

void MouseEntered(TMessage& m, TSkinCommonData* data) {
    TSkinManager* manager = data->SkinManager();
    // Ignored while already hovered, and when hover is switched off.
    if (!data->IsSkinActive() || data->MouseAbove || !manager || manager->Options.NoMouseHover()) return;
    const TSkinTables& skin = *data->Skin();
    if (BothStatesTransparent(skin, data->SkinIndex)) return;
    TWinControl* control = data->OwnerControl;
    // A bare window is only marked as hovered, unless its kind is in ksNoHover.
    if (!control) {
        if (!KindInSet(ksNoHover, data->ControlKind)) data->MouseAbove = true;
        return;
    }
    // Skinned container children still marked as hovered, other than the one named in lParam, are
    // first sent CM_MOUSELEAVE, so the hover moves from them to this control.
    for (int i = 0; i < control->ControlCount(); ++i) {
        TWinControl* child = control->Controls(i);
        if (child == reinterpret_cast<TWinControl*>(m.LParam) || !IsSkinContainer(child) || !child->HandleAllocated())
            continue;
        if (TSkinCommonData* childData = SkinDataOfWindow(child->Handle()); childData && childData->MouseAbove)
            SendAdapterMessage(child->Handle(), CM_MOUSELEAVE, 0, 0);
    }
    if (!KindInSet(ksNoHover, data->ControlKind)) data->MouseAbove = true;
    // The manager lets the control go once the cursor has left it.
    if (!control->IsGraphicControl() && control->HandleAllocated()) manager->SetHoverWindow(control->Handle());
    if (!KindInSet(ksNoGlow, data->ControlKind))
        ShowHoverGlow(data, false, nullptr, -1, true, manager->Effects.AllowAnimation() ? 0 : 255);
    // Edits take hover colours only when EditHoverEnabled; the section needs at least two states.
    // The repaint is deferred by invalidation.
    const bool colours = KindInSet(ksFocusColor, data->ControlKind) &&
                         (!KindInSet(ksEdit, data->ControlKind) || EditHoverEnabled());
    if (colours && skin.Section(data->SkinIndex).States >= 2)
        AfterColorChange(data, TakeStateColors(data, skin, 1), false);
}

void MouseLeft(TSkinCommonData* data) {
    TSkinManager* manager = data->SkinManager();
    if (!data->IsSkinActive() || !manager || manager->Options.NoMouseHover()) return;
    // Nothing changes while the cursor is still over the window.
    if (data->IsMouseOverWindow()) return;
    if (!KindInSet(ksNoHover, data->ControlKind)) data->MouseAbove = false;
    if (!KindInSet(ksNoGlow, data->ControlKind)) HideGlow(data->GlowIndex, manager->Effects.AllowAnimation());
    if (!KindInSet(ksFocusColor, data->ControlKind)) return;
    const TSkinTables& skin = *data->Skin();
    bool changed = false;
    // The colours go back to the normal state unless the control is highlighted or both states are
    // fully transparent. The deferred repaint happens only for a visible control.
    if (!data->IsHighlighted() && !BothStatesTransparent(skin, data->SkinIndex))
        changed = TakeStateColors(data, skin, 0);
    if (data->OwnerControl && data->OwnerControl->Visible()) AfterColorChange(data, changed, false);
}

// A bare window (not a class-library control, which sends these notices
// itself) gets the hover and enabled notices made from its window messages.
void TranslateToLibraryNotices(const TMessage& m, TSkinCommonData* data) {
    HWND wnd = data->OwnerWindowHandle();
    // Only bare windows are handled; a window with a TWinControl is left out.
    if (!wnd || TWinControl::FromHandle(wnd)) return;
    if (m.Msg == WM_ENABLE) {
        PerformOnOwner(data, CM_ENABLEDCHANGED, 0, 0);
        return;
    }
    // MouseHover.Track follows the mouse messages and reports when the cursor enters or leaves.
    switch (data->MouseHover.Track(wnd, m.Msg)) {
        case TMouseHover::hcEntered: PerformOnOwner(data, CM_MOUSEENTER, 0, 0); break;
        case TMouseHover::hcLeft: PerformOnOwner(data, CM_MOUSELEAVE, 0, 0); break;
        default: break;
    }
}

}  // namespace

// Returns true, consuming the message, only for WM_UPDATEUISTATE with an active skin and for skin
// commands HandleSkinCommand accepts. Every other case lets the window's own processing go on.
bool HandleCommonWindowMessage(TMessage& m, TSkinCommonData* data) {
    if (!data) return false;
    TWinControl* control = data->OwnerControl;
    switch (m.Msg) {
        case WM_CREATE:
        // Both creation messages attach the data to the window.
        case WM_NCCREATE: data->AttachToWindow(); return false;
        case WM_NCDESTROY: data->DetachFromWindow(); return false;
        case WM_MOVE:
            if (!data->IsSkinActive()) return false;
            // An outer effect drawn all the time lies in the parent's image, so the parent is
            // told. A control that uses its parent's background dirties its cache and, through its
            // own procedure, its tree too, with argument 1 so each redraws.
            if (data->OuterEffects.Visibility() == ovAlways) data->NotifyParentBgChanged();
            if (TSkinCommonData::UsesParentBg(data)) {
                data->BgChanged = true;
                PerformOnOwner(data, SKM_SKINCMD, SkinCommandWParam(SKC_BGCHANGEDTREE, 1), 0);
            }
            // Any move hides the glow at once.
            HideGlow(data->GlowIndex, false);
            return false;
        case WM_SIZE:
            if (!data->IsSkinActive()) return false;
            data->BgChanged = true;
            if (data->OuterEffects.Visibility() == ovAlways) data->NotifyParentBgChanged();
            // Children are told only when the normal state has a gradient, since only then does
            // their part of the background change with the size.
            if (control && !data->Skin()->Section(data->SkinIndex).Props[0].GradientArray.empty())
                for (int i = 0; i < control->ControlCount(); ++i)  // the count is read again every step
                    if (!control->Controls(i)->Destroying())
                        PerformCommand(control->Controls(i), SKC_BGCHANGEDTREE, 1, 0);
            // The glow survives a resize only while a fade is running.
            if (!data->FadeRunning()) HideGlow(data->GlowIndex, false);
            return false;
        case WM_SETFOCUS: FocusChanged(data, true); return false;
        case WM_KILLFOCUS: FocusChanged(data, false); return false;
        case WM_SHOWWINDOW: data->StopFade(); return false;
        case WM_MOUSEMOVE:
        case WM_MOUSELEAVE:
        case WM_ENABLE: TranslateToLibraryNotices(m, data); return false;
        case WM_FONTCHANGE:
        case CM_ENABLEDCHANGED:
            // Hover and focus are reset, and a disabled control loses its glow.
            data->MouseAbove = false;
            data->Focused = false;
            data->BgChanged = true;
            if (control && !control->Enabled()) HideGlow(data->GlowIndex, false);
            return false;
        case WM_CONTEXTMENU:
            // The control's own menu is about to show: it wears the skin
            // exactly while the manager is active.
            if (control)
                if (TPopupMenu* popup = control->PopupMenu())
                    if (TSkinManager* manager = data->SkinManager())
                        if (TSkinMenusLink* menus = manager->SkinableMenus())
                            menus->SetMenuSkinned(popup, manager->Active());
            return false;
        case WM_UPDATEUISTATE:
            if (data->IsSkinActive()) {
                // With the skin active, the message is consumed with result 0.
                m.Result = 0;
                return true;
            }
            // Left unskinned, the control wears the visual style again.
            if (control && !control->IsGraphicControl() && control->HandleAllocated() && ThemesActive())
                ThemeLibrary().SetWindowTheme(control->Handle(), nullptr, nullptr);
            return false;
        case WM_PARENTNOTIFY:
            // A child window being created makes the form adapt its controls.
            if (control && LOWORD(m.WParam) == WM_CREATE) TSkinCommonData::AskFormToAdaptControls(control);
            return false;
        case SKM_SKINCMD: return HandleSkinCommand(m, data);
        case CM_VISIBLECHANGED: {
            // wParam 0 means the control was hidden; a glow it had goes away.
            if (data->GlowIndex >= 0 && m.WParam == 0) HideGlow(data->GlowIndex, false);
            TSkinManager* manager = data->SkinManager();
            // Under memory priority, a hidden control frees its cache and its children's, and a
            // shown one stops updating. Its cache is dirty in both cases.
            if (manager && manager->Options.OptimizingPriority() == opMemory && !data->OwnerDestroying() &&
                data->CacheImage) {
                if (m.WParam) {
                    data->Updating = false;
                } else {
                    data->EmptyCacheImage();
                    if (control)
                        for (int i = 0; i < control->ControlCount(); ++i)
                            PerformCommand(control->Controls(i), SKC_RESETCACHETREE, 0, 0);
                }
                data->BgChanged = true;
            }
            return false;
        }
        case CM_MOUSEENTER: MouseEntered(m, data); return false;
        case CM_MOUSELEAVE: MouseLeft(data); return false;
        case CM_SHOWINGCHANGED:
            // Loading is finished once the control shows while visible.
            if (control && control->Visible()) data->FinishLoading(true);
            return false;
        default: return false;
    }
}

}  // namespace ad::skin
