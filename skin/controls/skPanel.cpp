// TSkinPanel: section choice, cache and caption.
#include "skin/controls/skPanel.h"

#include "framework/Handles.h"
#include "skin/engine/win/SkinDataMessages.h"
#include "skin/engine/win/SkinDataPaint.h"
#include "skin/engine/win/SkinDataText.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/engine/win/SkinUtilsWin.h"

namespace ad::skin::controls {

namespace {

// Maps the outer bevel to a common section: no bevel gives the transparent section, so what lies
// beneath shows; lowered gives the low panel, space the group box. Raised breaks out of the switch
// to the plain panel section, as does any value the switch does not list.
TSkinCommonSection SectionOfBevel(TBevelCut cut) {
    switch (cut) {
        case TBevelCut::bvNone: return csTransparent;
        case TBevelCut::bvLowered: return csPanelLow;
        case TBevelCut::bvSpace: return csGroupBox;
        case TBevelCut::bvRaised: break;
    }
    return csPanel;
}
}  // namespace

// The kind is set before FinishLoading, so the sections are resolved for a skinned panel.
TSkinPanel::TSkinPanel(TComponent* AOwner) : TPanel(AOwner) {
    SkinData.ControlKind = ckSkinPanel;
    SkinData.FinishLoading(false);
}

// Indexes the skin's common-section table with the section the current outer bevel names. Returns
// -1 with no manager or no loaded skin.
int TSkinPanel::BevelSectionIndex() const {
    const TSkinManager* manager = SkinData.SkinManager();
    if (!manager || !manager->Skin()) return -1;
    return manager->Skin()->CommonIndexes[SectionOfBevel(BevelOuter())];
}

// Builds the whole panel into the cache image: the section and its corners, then child shadows,
// then the caption and OnPaint drawn over them. Returns false when the cache is empty or the
// corners fail to paint; only the second case sets Updating.
bool TSkinPanel::PrepareCache() {
    SkinData.PrepareCacheImage();
    const TImageView32 view = SkinData.CacheImage->View();
    if (view.Empty()) return false;
    if (!PaintStateCornersWnd(SkinData, this, SkinData.HotPatternIndex, SkinData.PatternIndex, true, view, {0, 0},
                              {0, 0, view.Width, view.Height}, 0)) {
        SkinData.Updating = true;
        return false;
    }
    // Child shadows go in before the caption, so the text lies over them.
    SkinData.PaintChildShadows(this, {0, 0});
    // With no caption and no paint handler, no DC is made; GdiFlush then pushes batched drawing
    // into the bitmap before the cache is used.
    if (!Caption().empty() || OnPaint) {
        BitmapDC dc(SkinData.CacheImage->Handle());
        DrawCaption(dc.Get(), InnerRect());
        if (OnPaint) OnPaint(this, dc.Get());
        ::GdiFlush();
    }
    // Clearing BgChanged marks the background as rebuilt for this size and colour.
    SkinData.BgChanged = false;
    return true;
}

// Centres the wrapped caption vertically in inner. Example: inner top 0, bottom 80, text 16 high
// gives top = 0 + (80 - 16) / 2 = 32, so the text is drawn in 32..48.
void TSkinPanel::DrawCaption(HDC dc, const RECT& inner) {
    const std::wstring text = WideText();
    if (!ShowCaption || text.empty()) return;
    SelectObjectScope font(dc, EffectiveFont().Handle());
    const UINT align = TextFlagsForAlignment(this, Alignment());
    // Only the width is fixed: with DT_CALCRECT, DrawTextW fills in bottom with the wrapped height
    // and draws nothing.
    RECT measure{0, 0, inner.right - inner.left, 0};
    ::DrawTextW(dc, text.c_str(), -1, &measure, DT_CALCRECT | DT_WORDBREAK | align);
    const int top = inner.top + (inner.bottom - inner.top - measure.bottom) / 2;
    DrawDataText(dc, Caption(), Enabled(), false, SkinData, DT_WORDBREAK | align,
                 TRect{inner.left, top, inner.right, top + measure.bottom});
}

// Without an active skin, the plain panel paints and OnPaint runs on the live DC. With a skin, the
// cache is copied, and it is rebuilt first when it is outdated or its size no longer matches the
// panel.
void TSkinPanel::Paint(HDC dc, const RECT& clip) {
    if (!SkinData.IsSkinActive()) {
        TPanel::Paint(dc, clip);
        if (OnPaint) OnPaint(this, dc);
        return;
    }
    if (SkinData.CacheOutdated() ||
        SkinData.CacheImage->Width() != Width() || SkinData.CacheImage->Height() != Height()) {
        // A failed rebuild paints nothing rather than copying a stale cache.
        if (!PrepareCache()) return;
    }
    SkinData.CacheImage->Draw(dc, 0, 0, {0, 0, Width(), Height()});
}

void TSkinPanel::WndProc(TMessage& m) {
    if (m.Msg == SKM_SKINCMD) {
        switch (SkinCommandOf(m.WParam)) {
            // A skin change reaches the children too: the engine's broadcast
            // stops at a skinned window. A new skin reaches them first.
            case SKC_SKINLOADED:
            case SKC_SKINREMOVED:
            case SKC_SKINREFRESH: {
                // On load the children are told first; on removal or refresh the panel handles the
                // command first, and the children are skipped if it is being destroyed.
                const bool childrenFirst = SkinCommandOf(m.WParam) == SKC_SKINLOADED;
                auto toChildren = [&] {
                    // The children get a copy, so their replies cannot overwrite m's Result.
                    TMessage copy = m;
                    BroadcastToChildren(this, copy);
                };
                if (childrenFirst) toChildren();
                if (!HandleCommonWindowMessage(m, &SkinData)) TPanel::WndProc(m);
                if (!childrenFirst && !Destroying()) toChildren();
                return;
            }
            case SKC_GETSKININDEX:
                // Reported as index plus one; without a manager, Result is left as it was.
                if (SkinData.SkinManager()) m.Result = BevelSectionIndex() + 1;
                return;
            case SKC_ISSKINNED: m.Result = 1; return;
            case SKC_CACHEVALID:
                // Rebuilds the cache unless an update is pending; a failed rebuild marks it
                // pending.
                if (!SkinData.Updating && !PrepareCache()) SkinData.Updating = true;
                return;
            default: break;
        }
    }
    switch (m.Msg) {
        case CM_INVALIDATE:
        case CM_CHANGED:
            // Sections are resolved again only when the outer bevel has really changed since it
            // was last seen.
            if (BevelOuter() != lastBevel_) {
                lastBevel_ = BevelOuter();
                SkinData.ResolveSectionIndexes(true);
            }
            break;
        // A new size means the cached background no longer fits.
        case WM_SIZE: SkinData.BgChanged = true; break;
        case CM_COLORCHANGED:
            // The control's colour reaches the body only with a custom colour, so only then is the
            // background rebuilt.
            if (SkinData.CustomColor()) SkinData.BgChanged = true;
            break;
        case CM_TEXTCHANGED:
            // With a parent, a caption change only invalidates the owner and stops; without one it
            // goes on to the normal handling.
            if (Parent()) {
                SkinData.InvalidateOwner(false);
                return;
            }
            break;
        case CM_MOUSEENTER:
            if (OnMouseEnter) OnMouseEnter(this);
            break;
        case CM_MOUSELEAVE:
            if (OnMouseLeave) OnMouseLeave(this);
            break;
        default: break;
    }
    // Whatever the common skin handler takes does not reach the plain panel.
    if (HandleCommonWindowMessage(m, &SkinData)) return;
    TPanel::WndProc(m);
}

}  // namespace ad::skin::controls
