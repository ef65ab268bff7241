// TSkinBitBtn: state, cache, region, caption and the window procedure.
#include "skin/controls/SkinControlPaint.h"
#include "skin/controls/skBitBtn.h"

#include <algorithm>
#include <utility>

#include "base/Color.h"
#include "framework/ExceptionBarrier.h"
#include "framework/Forms.h"
#include "framework/ParentBackground.h"
#include "framework/RedrawFlags.h"
#include "framework/Themes.h"
#include "framework/WinGeometry.h"
#include "skin/controls/skAlphaImageList.h"
#include "skin/controls/skGlyphPaint.h"
#include "skin/engine/paint/SkinBorderPieces.h"
#include "skin/engine/paint/SkinMaskPaint.h"
#include "skin/engine/paint/SkinSmallPaint.h"
#include "skin/engine/paint/SkinTextRules.h"
#include "skin/engine/win/SkThreadedTimer.h"
#include "skin/engine/win/SkinDataMessages.h"
#include "skin/engine/win/SkinDataPaint.h"
#include "skin/engine/win/SkinDataText.h"
#include "skin/engine/win/SkinGdiPaint.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/engine/win/SkinUtilsWin.h"

namespace ad::skin::controls {

namespace {

// Set for the one forced redraw after a fast click: the button paints pressed.
bool gShowPressed = false;
// Set while a button runs the focus change it started itself.
bool gInFocusHandling = false;
// The application's ShowHint from before a press held hints back: one for the
// process, so that a second press before a release keeps the first value.
bool gHintsHeld = false;
// Read only after HoldHints has stored the real setting, so this starting value is never written
// back to the application.
bool gHeldShowHint = true;

// The style bit owner-drawn buttons have (BS_OWNERDRAW is 0xB): a default
// button does not look default while such a window has the focus.
constexpr LONG kOwnerDrawStyleBit = 0x8;

}  // namespace

// The framework is told the control does not cover its whole area (csOpaque cleared), because
// shaped corners can show what lies behind. Word wrap is on by default, and FinishLoading runs
// last, after the kind and the other settings are in place.
TSkinBitBtn::TSkinBitBtn(TComponent* AOwner) : TBitBtn(AOwner) {
    SkinData.ControlKind = ckSkinBitBtn;
    ControlStyle &= ~unsigned(csOpaque);
    // An image list's change notice repaints only while a list is attached. The destructor and
    // SetImages unregister this link, so a list never calls into a button it has left.
    imagesLink_.OnChange = [this] {
        if (images_.Get()) LookChanged();
    };
    SetWordWrap(true);
    SkinData.FinishLoading(false);
}

// Hints come back only if this button still holds them. The link is then detached from whichever
// list is current.
TSkinBitBtn::~TSkinBitBtn() {
    GiveHintsBack();
    if (TImageList* list = images_.Get()) list->UnRegisterChanges(imagesLink_);
}

// Only the first holder in the process saves ShowHint. Every later holder just switches hints off
// again. Example: ShowHint is true and button A is pressed, so true is saved and hints go off;
// pressing B before A is released leaves the saved true in place.
void TSkinBitBtn::HoldHints() {
    if (!Application) return;
    if (!gHintsHeld) {
        gHeldShowHint = Application->ShowHint;
        gHintsHeld = true;
    }
    Application->ShowHint = false;
    holdsHints_ = true;
}

void TSkinBitBtn::GiveHintsBack() {
    // std::exchange clears this button's own flag in the same step. A button that never held hints
    // returns here and restores nothing.
    if (!std::exchange(holdsHints_, false) || !gHintsHeld) return;
    // Clearing the process flag makes the restore happen once. Example: if A and B both hold
    // hints, A's release restores the setting, and B's release finds gHintsHeld false and returns.
    gHintsHeld = false;
    if (Application) Application->ShowHint = gHeldShowHint;
}

void TSkinBitBtn::Changed(bool now) { SkinData.InvalidateOwner(now); }

// With a skin, the skin cache is invalidated through Changed. Without one, a plain Invalidate
// repaints the native look.
void TSkinBitBtn::LookChanged() {
    if (SkinData.IsSkinActive()) Changed();
    else Invalidate();
}

void TSkinBitBtn::SetDown(bool value) {
    if (value == down_) return;
    down_ = value;
    // Setting both flags makes the next paint rebuild the cache and check the window region again;
    // Repaint then paints at once.
    regionChanged_ = true;
    SkinData.BgChanged = true;
    Repaint();
}

void TSkinBitBtn::SetBlend(int value) {
    // Out-of-range values are clamped first. Example: 150 becomes 100, and if the blend is already
    // 100, nothing repaints.
    value = std::clamp(value, 0, 100);
    if (value == blend_) return;
    blend_ = value;
    LookChanged();
}

// True when the property is set, or when an active skin's manager asks for discoloured glyphs.
bool TSkinBitBtn::Grayed() const {
    if (grayed_) return true;
    const TSkinManager* manager = SkinData.SkinManager();
    return SkinData.IsSkinActive() && manager && manager->Effects.DiscoloredGlyphs();
}

// Each generated setter ignores a value equal to the current one and otherwise repaints through
// LookChanged.
#define AD_SKINBTN_SETTER(Name, Type, field)       \
    void TSkinBitBtn::Set##Name(Type value) {      \
        if (value == field) return;                \
        field = value;                             \
        LookChanged();                             \
    }
AD_SKINBTN_SETTER(Grayed, bool, grayed_)
AD_SKINBTN_SETTER(GlyphColorTone, TColor, glyphColorTone_)
AD_SKINBTN_SETTER(ShowCaption, bool, showCaption_)
AD_SKINBTN_SETTER(ShowFocus, bool, showFocus_)
AD_SKINBTN_SETTER(Reflected, bool, reflected_)
AD_SKINBTN_SETTER(DrawOverBorder, bool, drawOverBorder_)
AD_SKINBTN_SETTER(TextOffset, int, textOffset_)
AD_SKINBTN_SETTER(TextAlignment, TAlignment, textAlignment_)
AD_SKINBTN_SETTER(DisabledKind, uint8_t, disabledKind_)
AD_SKINBTN_SETTER(DisabledGlyphKind, uint8_t, disabledGlyphKind_)
AD_SKINBTN_SETTER(Alignment, TAlignment, alignment_)
AD_SKINBTN_SETTER(VerticalAlignment, TVerticalAlignment, verticalAlignment_)
#undef AD_SKINBTN_SETTER

// ---- State and layout ---------------------------------------------------------------------

int TSkinBitBtn::CurrentState() {
    // Returns 2 when pressed, 1 when highlighted, 3 for the default-button look and 0 otherwise.
    // PaintState maps this onto the states the skin section really has.
    const TSkinManager* manager = SkinData.SkinManager();
    // The native pushed bit is read only when a handle exists, so asking for the state never
    // creates the window.
    const bool pushed = HandleAllocated() && (SendMessageW(Handle(), BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
    // A native press shows as pressed when the pointer is above the button, when the press did not
    // come from the mouse (for example the space key), when hover tracking is off, or during the
    // forced redraw after a fast click.
    if (pushed || gShowPressed) {
        // A press the mouse left (held on the button, pointer outside) is not shown pressed.
        if (SkinData.MouseAbove || !mouseClicked_ || (manager && manager->Options.NoMouseHover()) || gShowPressed)
            return 2;
    }
    // A latched button shows pressed even when nothing is pushing it.
    if (down_) return 2;
    if (SkinData.IsHighlighted()) return 1;
    // Only the default button goes on to the default-look test.
    if (!Default) return 0;
    if (HWND focus = ::GetFocus()) {
        // The button keeps its own default look while it has the focus. With no focused window at
        // all, it also keeps the default look.
        if (focus != handle_ && (::GetWindowLongW(focus, GWL_STYLE) & kOwnerDrawStyleBit)) return 0;
    }
    return 3;
}

// Maps CurrentState onto the images the section holds. Example: with 3 states, the default state
// gives min(1, 2) = 1, the highlighted image; a pressed state on a 2-state section gives min(2, 1)
// = 1.
int TSkinBitBtn::PaintState() {
    const int state = CurrentState();
    const TSkinTables* skin = SkinData.Skin();
    // Without a valid section, the default state 3 is capped to 2.
    if (!skin || !skin->IsValidSectionIndex(SkinData.SkinIndex)) return std::min(state, 2);
    // At least 1, so a section that reports 0 states never yields a negative index.
    const int states = std::max(1, skin->Section(SkinData.SkinIndex).States);
    if (state == ssDefault && states < 4) return std::min(1, states - 1);
    return std::min(state, states - 1);
}

void TSkinBitBtn::SetImageIndex(int value) {
    if (value == imageIndex_) return;
    imageIndex_ = value;
    LookChanged();
}

// The old list is unregistered before it is replaced, so it stops notifying this button. A repaint
// follows even when the new list is null.
void TSkinBitBtn::SetImages(TImageList* list) {
    if (list == images_.Get()) return;
    if (TImageList* old = images_.Get()) old->UnRegisterChanges(imagesLink_);
    images_ = list;
    if (list) list->RegisterChanges(imagesLink_);
    LookChanged();
}

bool TSkinBitBtn::ImageListGlyph() const {
    TImageList* list = images_.Get();
    // Only an index from 0 to count-1 uses the list. Any other index falls back to the Glyph
    // bitmap.
    return list && imageIndex_ >= 0 && imageIndex_ < ImageCountOf(list);
}

// Both sources are strips of NumGlyphs images, so the width is divided by NumGlyphs. Example: a
// 64-pixel glyph strip with 4 glyphs gives 16; an empty glyph gives 0 without dividing.
int TSkinBitBtn::GlyphWidth() const {
    if (ImageListGlyph()) return ListImageWidth(images_.Get()) / NumGlyphs();
    const int width = Glyph().Width();
    return width > 0 ? width / NumGlyphs() : 0;
}

int TSkinBitBtn::GlyphHeight() const {
    if (ImageListGlyph()) return ListImageHeight(images_.Get());
    // A negative bitmap height counts as 0.
    return std::max(0, Glyph().Height());
}

int TSkinBitBtn::MaxCaptionWidth() {
    if (!showCaption_ || Caption().empty()) return 0;
    // A negative margin counts as 0 on both sides.
    int width = Width() - 2 * std::max(0, Margin());
    const bool sideways = Layout() == TButtonLayout::blGlyphLeft || Layout() == TButtonLayout::blGlyphRight;
    // The glyph and its spacing take width only when the glyph sits beside the text. Example: 100
    // wide, margin 4, a 16-pixel glyph on the left and spacing 4 give 100 - 8 - 20 = 72. The
    // result can be negative, and CaptionSize clamps it.
    if (sideways && GlyphWidth() != 0) width -= GlyphWidth() + Spacing();
    return width;
}

// Measures the caption with DrawText's DT_CALCRECT in a memory DC at the available width. The
// result is cached in captionMeasure_, keyed on every input that changes the size, so repeated
// layouts skip the GDI work.
SIZE TSkinBitBtn::CaptionSize() {
    const std::wstring text = WideText();
    if (!showCaption_ || text.empty()) return {0, 0};
    TFont& effective = EffectiveFont();
    // Clamped so a negative width from MaxCaptionWidth never reaches the measuring rectangle.
    const int maxWidth = std::max(0, MaxCaptionWidth());
    UINT flags = DT_CALCRECT | DT_EXPANDTABS | TextFlagsForAlignment(this, textAlignment_);
    if (WordWrap()) flags |= DT_WORDBREAK;
    TCaptionMeasure& m = captionMeasure_;
    // Font colour is not part of the key, because it does not change the size.
    if (m.Valid && m.Text == text && m.FontName == effective.Name() && m.FontHeight == effective.Height() &&
        m.FontStyle == effective.Style() && m.FontPitch == effective.Pitch() && m.MaxWidth == maxWidth &&
        m.Flags == flags)
        return m.Size;
    // The effective font is selected into a DC compatible with the screen, so the measure matches
    // what painting uses. The scopes free and deselect at return.
    OwnedMemoryDC dc(::CreateCompatibleDC(nullptr));
    SelectObjectScope font(dc.Get(), effective.Handle());
    // The right edge is the wrap width for DT_WORDBREAK. DT_CALCRECT fills in the bottom.
    RECT r{0, 0, maxWidth, 0};
    ::DrawTextW(dc.Get(), text.c_str(), -1, &r, flags);
    m = {text, effective.Name(), effective.Height(), maxWidth, effective.Style(), effective.Pitch(), flags,
         {r.right - r.left, r.bottom - r.top}, true};
    return m.Size;
}

// Starts from glyphPos_, which the last DoLayout set.
TRect TSkinBitBtn::GlyphRect() {
    TRect r{glyphPos_.X, glyphPos_.Y, glyphPos_.X + GlyphWidth(), glyphPos_.Y + GlyphHeight()};
    const TSkinManager* manager = SkinData.SkinManager();
    // Pressed content moves one pixel right and down, unless an active skin's manager turns
    // shifting off.
    if (CurrentState() == 2 && (!SkinData.IsSkinActive() || !manager || manager->ButtonsOptions.ShiftContentOnClick)) {
        r.Left += 1, r.Right += 1, r.Top += 1, r.Bottom += 1;
    }
    // A reflected glyph is lifted by a sixth of its width. Example: a 24-pixel glyph moves up 4.
    if (reflected_) {
        const int lift = r.Width() / 6;
        r.Top -= lift, r.Bottom -= lift;
    }
    return r;
}

// Sets glyphPos_ and captionRect_ for the whole button. PrepareCache and DrawUnskinned call it
// before they draw anything that reads those two fields.
void TSkinBitBtn::DoLayout() {
    const SIZE caption = CaptionSize();
    int flags = UseRightToLeftAlignment() ? kLayoutRightToLeft : 0;
    const TGlyphTextPlacement place =
        CalcGlyphTextLayout({0, 0, Width(), Height()}, TSize{GlyphWidth(), GlyphHeight()},
                            TSize{caption.cx, caption.cy}, int(Layout()), Margin(), Spacing(), flags, alignment_,
                            verticalAlignment_);
    glyphPos_ = place.Glyph;
    captionRect_ = place.Caption;
    // The offset moves the caption along the layout axis. Example: with the glyph above the text,
    // an offset of 3 puts the caption 3 pixels lower.
    if (textOffset_ != 0) {
        const bool sideways = Layout() == TButtonLayout::blGlyphLeft || Layout() == TButtonLayout::blGlyphRight;
        if (sideways) captionRect_.Left += textOffset_, captionRect_.Right += textOffset_;
        else captionRect_.Top += textOffset_, captionRect_.Bottom += textOffset_;
    }
}

// ---- Painting -------------------------------------------------------------------------------

void TSkinBitBtn::DrawCaptionInto(HDC dc, int state) {
    const std::string text = Caption();
    TRect r = captionRect_;
    const TSkinManager* manager = SkinData.SkinManager();
    // This shift depends only on the manager's option; it does not also check whether the skin is
    // active.
    if (CurrentState() == 2 && (!manager || manager->ButtonsOptions.ShiftContentOnClick)) {
        r.Left += 1, r.Right += 1, r.Top += 1, r.Bottom += 1;
    }
    UINT flags = TextFlagsForAlignment(this, textAlignment_) | DT_END_ELLIPSIS | DT_EXPANDTABS;
    if (WordWrap()) flags |= DT_WORDBREAK;
    if (UseRightToLeftReading()) flags |= DT_RTLREADING;
    SelectObjectScope font(dc, EffectiveFont().Handle());
    // The state is capped at 2 for the text colours. The focus frame that follows is drawn only
    // when every one of the next conditions holds.
    DrawDataText(dc, text, Enabled(), false, SkinData, flags, r, std::min(state, 2));
    if (!Enabled() || !manager || !manager->ButtonsOptions.ShowFocusRect || !Focused() || text.empty() ||
        !showFocus_ || !showCaption_)
        return;
    // The focus frame in the font colour of the section's last state up to pressed.
    const TSkinTables* skin = SkinData.Skin();
    const TSkinGeneralData& section = skin->Section(SkinData.SkinIndex);
    // Example: a section with 4 states uses entry 2; a section with 1 state uses entry 0.
    const int frameState = std::clamp(section.States - 1, 0, 2);
    // The frame is the caption rectangle grown by FocusMargin, with one more pixel on the left and
    // right.
    TRect frame{r.Left - (FocusMargin + 1), r.Top - FocusMargin, r.Right + FocusMargin + 1, r.Bottom + FocusMargin};
    DrawDottedFrame(dc, frame, clNone, section.Props[size_t(frameState)].FontColor);
}

// Rebuilds the cache image in this order: the section body over the parent background, the border
// mask (either before or after the content), colour adjustment, caption, glyph, OnPaint, then
// disabled effects. A false return means no active skin, a parent background that is not ready, or
// an empty cache; callers then skip the paint.
bool TSkinBitBtn::PrepareCache() {
    const TSkinTables* skin = SkinData.Skin();
    if (!skin || !SkinData.IsSkinActive()) return false;
    // Marking Updating defers painting until the parent's background is ready.
    if (SkinData.AskParentBg().Kind == pbNotReady) {
        SkinData.Updating = true;
        return false;
    }
    const TSkBgCacheRef bg = SkinData.GetParentBgRef();
    SkinData.PrepareCacheImage();
    const TImageView32 view = SkinData.CacheImage->View();
    if (view.Empty()) return false;
    const int state = PaintState();
    const TRect all{0, 0, view.Width, view.Height};
    PaintDataSectionBody(SkinData, bg, state, view, {0, 0}, all);

    const TSkinMaskData* mask = skin->IsValidMaskIndex(SkinData.BorderIndex) ? &skin->Mask(SkinData.BorderIndex)
                                                                               : nullptr;
    // A mask flagged kMaskNoNormalImage shows no border in the normal state.
    const bool maskShows = mask && (state != ssNormal || !(mask->DrawFlags & kMaskNoNormalImage));
    // A mask with key-coloured corners shapes the window.
    const bool regionMode = mask && regionChanged_ && mask->CornerType == ctFuchsiaCorner;
    if (regionMode) {
        // In region mode, the shaping region is rebuilt only when regionChanged_ asked for it. It
        // waits in region_ until PaintWindow hands it to the window.
        if (drawOverBorder_ && maskShows) DrawMaskToBitmap(view, bg, state, *mask, *skin);
        region_ = MakeRegion(*mask, view.Width, view.Height, state);
    } else if (drawOverBorder_ && maskShows) {
        // With DrawOverBorder, the border goes in before the content, so the caption and glyph
        // cover it. Otherwise it is drawn after them further down.
        DrawMaskNineGrid(view, all, bg, true, state, *mask, *skin);
    }
    SkinData.ApplyColorAdjust(view, state);

    // The caption and glyph drawn next need the current positions.
    DoLayout();
    if (showCaption_) {
        // GdiFlush completes the batched text drawing in the bitmap before the glyph code and
        // OnPaint work on its pixels through the view.
        BitmapDC dc(SkinData.CacheImage->Handle());
        DrawCaptionInto(dc.Get(), state);
        ::GdiFlush();
    }
    DrawBtnGlyph(*this, nullptr);
    // OnPaint sees the cache after the glyph, but before a late border and the disabled effects.
    if (OnPaint) OnPaint(this, view);
    if (!drawOverBorder_ && maskShows) DrawMaskNineGrid(view, all, bg, true, state, *mask, *skin);
    if (!Enabled()) {
        ApplyDisabledEffects(view, DisabledEffectsOf(disabledKind_), {0, 0}, bg, Color());
    }
    // The cache now matches the background it was built on.
    SkinData.BgChanged = false;
    // What the button holds moves with its face while it is pressed.
    if (state == ssPressed && !childrenShifted_) ShiftChildren(1);
    else if (state != ssPressed && childrenShifted_) ShiftChildren(-1);
    return true;
}

// Returns the border mask only when it has key-coloured corners, that is, only when the skin
// shapes the window.
const TSkinMaskData* TSkinBitBtn::ShapingMask() const {
    const TSkinTables* skin = SkinData.Skin();
    if (!skin || !SkinData.IsSkinActive() || !skin->IsValidMaskIndex(SkinData.BorderIndex)) return nullptr;
    const TSkinMaskData& mask = skin->Mask(SkinData.BorderIndex);
    return mask.CornerType == ctFuchsiaCorner ? &mask : nullptr;
}

// Starts from the full rectangle and cuts out the corner runs of the top rows (y 0) and the bottom
// rows (height - WB). The full rectangle is returned uncut when the mask is not drawn over the
// border or does not show in this state. A failed CreateRectRgn returns an empty handle, which
// callers check.
OwnedRegion TSkinBitBtn::MakeRegion(const TSkinMaskData& mask, int width, int height, int state) const {
    OwnedRegion region(::CreateRectRgn(0, 0, width, height));
    const bool maskShows = state != ssNormal || !(mask.DrawFlags & kMaskNoNormalImage);
    if (!region || !drawOverBorder_ || !maskShows) return region;
    const TSkinTables& skin = *SkinData.Skin();
    std::vector<TRect> runs;
    CollectMaskRegionRuns(runs, width, mask, false, 0, skin);
    CollectMaskRegionRuns(runs, width, mask, true, height - mask.WB, skin);
    for (const TRect& run : runs) {
        OwnedRegion cut(::CreateRectRgn(run.Left, run.Top, run.Right, run.Bottom));
        ::CombineRgn(region.Get(), region.Get(), cut.Get(), RGN_DIFF);
    }
    return region;
}

void TSkinBitBtn::ShapeWhileHidden() {
    const TSkinMaskData* mask = ShapingMask();
    const int width = Width(), height = Height();
    // Only a hidden window is shaped here. A visible one gets its region when it paints, and a
    // window without handle or size, or one being destroyed, is left alone.
    if (!mask || width <= 0 || height <= 0 || !HandleAllocated() || Destroying() || ::IsWindowVisible(Handle()))
        return;
    OwnedRegion region = MakeRegion(*mask, width, height, PaintState());
    // A window that already holds an equal region gets no new one.
    if (!region || HoldsRegion(region.Get())) return;
    // Set first: the region's own frame change comes back here and finds it done.
    const bool wasShaped = shaped_;
    lastRegionBounds_ = BoundsRect();
    shaped_ = true;
    // On failure, shaped_ returns to its earlier value. On success, nothing is left pending.
    if (GiveRegion(region, true)) regionPending_ = false;
    else shaped_ = wasShaped;
}

// Compares shapes against the copy kept in heldRegion_, because the region handed to the window is
// no longer this button's.
bool TSkinBitBtn::HoldsRegion(HRGN region) const {
    return heldRegion_ && region && ::EqualRgn(heldRegion_.Get(), region);
}

bool TSkinBitBtn::GiveRegion(OwnedRegion& region, bool redraw) {
    // The copy is taken first, because once SetWindowRgn succeeds the original handle belongs to
    // the system.
    OwnedRegion copy(::CreateRectRgn(0, 0, 0, 0));
    if (copy && region) ::CombineRgn(copy.Get(), region.Get(), nullptr, RGN_COPY);
    // On failure, the caller keeps its region and heldRegion_ keeps its old copy.
    if (!::SetWindowRgn(Handle(), region.Get(), redraw)) return false;
    // The window owns the region once it took it.
    region.Release();
    heldRegion_ = std::move(copy);
    return true;
}

// With no manager, children always move; a manager can turn this off. +1 marks them shifted and -1
// clears the mark.
void TSkinBitBtn::ShiftChildren(int by) {
    const TSkinManager* manager = SkinData.SkinManager();
    if (manager && !manager->ButtonsOptions.ShiftContentOnClick) return;
    childrenShifted_ = by > 0;
    for (int i = 0; i < ControlCount(); ++i) {
        TWinControl* child = Controls(i);
        child->SetBounds(child->Left() + by, child->Top() + by, child->Width(), child->Height());
    }
}

void TSkinBitBtn::PaintWindow(HDC dc) {
    if (!SkinData.CacheImage) return;
    // While a refresh is pending or a fade is running, this paint leaves the window unchanged.
    if (SkinData.RefreshUpdating(false) || SkinData.FadeRunning()) return;
    if (TWinControl* parent = Parent()) {
        const RECT bounds = BoundsRect();
        const RECT client = parent->ClientRect();
        // Any edge past the parent's client area counts as partly outside.
        const bool outside = bounds.left < 0 || bounds.top < 0 || bounds.right > client.right ||
                             bounds.bottom > client.bottom;
        // The background is read again when the button was partly outside at the last paint, or
        // when the parent reports that it is painting its children. Example: a button dragged back
        // fully inside still rebuilds once.
        if (partlyOutside_ || SendControlCommand(parent, SKC_GETCHILDPAINTING) == 1) SkinData.BgChanged = true;
        partlyOutside_ = outside;
    }
    // Spacing has no setter here, so a change is detected at paint time and forces a rebuild.
    if (lastSpacing_ != Spacing()) {
        lastSpacing_ = Spacing();
        SkinData.BgChanged = true;
    }
    // The window redraws itself while taking the region only when a region was pending or a skin
    // is loading.
    const bool redrawWithRegion = regionPending_ || SkinLoading();
    regionPending_ = false;
    const TSkinMaskData* shaping = ShapingMask();
    const bool maskRegion = shaping != nullptr;
    // When printing, the window's own region is left untouched.
    if (regionChanged_ && !maskRegion && shaped_ && dc != SkinData.PrintDC) {
        // The skin no longer shapes the button.
        ::SetWindowRgn(Handle(), nullptr, FALSE);
        heldRegion_.Reset();
        shaped_ = false;
    }
    if (regionChanged_ && maskRegion) {
        // On failure, regionChanged_ stays set, so the next paint tries again.
        if (!PrepareCache()) return;
        regionChanged_ = false;
        // Outside the region the cache shows what lies under the corners
        // (drawn with the rest of the cache below).
        PaintBorderCorners(SkinData, PaintState(), 15);
        // A region equal to the one the window already holds is not given again.
        if (dc != SkinData.PrintDC && region_ && !HoldsRegion(region_.Get())) {
            if (GiveRegion(region_, redrawWithRegion)) shaped_ = true;
            // A button that shrank leaves its old corners on a plain parent: the parent shows them again.
            const RECT now = BoundsRect();
            const TSkinMaskData& mask = *shaping;
            TWinControl* parent = Parent();
            const RECT old = lastRegionBounds_;
            // Only a move or resize away from known bounds that were larger than the mask, over a
            // parent with a plain colour background, invalidates the old top-right, bottom-right
            // and bottom-left corners.
            if (parent && parent->HandleAllocated() && !::IsRectEmpty(&old) && !::EqualRect(&old, &now) &&
                (old.right - old.left > mask.Width || old.bottom - old.top > mask.Height) &&
                SkinData.AskParentBg().Kind == pbColor) {
                // Each border width is at least 1, so a zero width still invalidates one pixel.
                const int wr = std::max(1, int(mask.WR)), wt = std::max(1, int(mask.WT)),
                          wb = std::max(1, int(mask.WB)), wl = std::max(1, int(mask.WL));
                const RECT corners[3] = {{old.right - wr, old.top, old.right, old.top + wt},
                                         {old.right - wr, old.bottom - wb, old.right, old.bottom},
                                         {old.left, old.bottom - wb, old.left + wl, old.bottom}};
                for (const RECT& c : corners) ::InvalidateRect(parent->Handle(), &c, FALSE);
            }
            // Kept for the next comparison here and for the size test in AfterBaseMessage.
            lastRegionBounds_ = now;
        }
        // A region made for a print DC is never handed over.
        region_.Reset();
    } else if (SkinData.CacheOutdated()) {
        if (!PrepareCache()) return;
    }
    // SaveDC and RestoreDC return the caller's DC state unchanged after the cache is drawn.
    const int saved = ::SaveDC(dc);
    SkinData.CacheImage->Draw(dc, 0, 0, {0, 0, Width(), Height()});
    ::RestoreDC(dc, saved);
}

// Draws a native-like face without themes: a pushed frame control when released, and a flat
// rectangle in the shadow colour on the button face when pressed.
void DrawClassicButtonFace(HDC dc, const RECT& rect, bool selected, bool disabled, bool isDefault, bool focused,
                           bool showFocusRect) {
    RECT r = rect;
    // A default or focused button gets a window-frame border, and the face shrinks by one pixel
    // inside it.
    if (isDefault || focused) {
        ::FrameRect(dc, &r, ::GetSysColorBrush(COLOR_WINDOWFRAME));
        ::InflateRect(&r, -1, -1);
    }
    if (!selected) {
        UINT flags = DFCS_BUTTONPUSH | DFCS_ADJUSTRECT;
        if (disabled) flags |= DFCS_INACTIVE;
        ::DrawFrameControl(dc, &r, DFC_BUTTON, flags);
    } else {
        // The stock DC pen takes its colour from SetDCPenColor, so no pen is created.
        SelectObjectScope pen(dc, ::GetStockObject(DC_PEN));
        SelectObjectScope brush(dc, ::GetSysColorBrush(COLOR_BTNFACE));
        ::SetDCPenColor(dc, SysColorToRGB(COLOR_BTNSHADOW));
        ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
    }
    // The focus rectangle is inset 4 pixels from the original rectangle.
    if (isDefault && focused && showFocusRect) {
        RECT f = rect;
        ::InflateRect(&f, -4, -4);
        ::DrawFocusRect(dc, &f);
    }
}

// Runs only without an active skin.
void TSkinBitBtn::DrawItem(const DRAWITEMSTRUCT& dis) {
    if (SkinData.IsSkinActive()) return;  // the skin paints on WM_PAINT
    // Latched down, the native look is the pressed one as well.
    DRAWITEMSTRUCT item = dis;
    if (down_) item.itemState |= ODS_SELECTED;
    DrawUnskinned(item);
}

void TSkinBitBtn::DrawUnskinned(const DRAWITEMSTRUCT& dis) {
    HDC dc = dis.hDC;
    const int saved = ::SaveDC(dc);
    const bool selected = (dis.itemState & ODS_SELECTED) != 0;
    const bool disabled = !Enabled() || (dis.itemState & ODS_DISABLED) != 0;
    // Focus counts if either the item state or the control says so.
    const bool focused = (dis.itemState & ODS_FOCUS) != 0 || Focused();
    const TSkinManager* manager = SkinData.SkinManager();
    const bool showFocusRect = !manager || manager->ButtonsOptions.ShowFocusRect;
    // captionRect_ must be current before the caption is placed.
    DoLayout();
    RECT client{0, 0, Width(), Height()};
    bool themed = false;
    if (ControlsThemed()) {
        TThemeData theme;
        if (theme.Open(handle_, L"BUTTON")) {
            // The push button part and its states: normal, hot, pressed, disabled, defaulted.
            constexpr int kPushButton = 1, kNormal = 1, kHot = 2, kPressed = 3, kDisabled = 4, kDefaulted = 5;
            // Priority runs from disabled to pressed, hot, defaulted and normal. Example: a
            // default button under the mouse paints hot.
            const int state = disabled ? kDisabled
                              : selected ? kPressed
                              : SkinData.MouseAbove ? kHot
                              : (Default || focused) ? kDefaulted
                                                     : kNormal;
            // The parent's background goes in first, so the theme's rounded corners show what lies
            // behind.
            PaintParentBackground(*this, dc, client);
            themed = theme.Draw(dc, kPushButton, state, client);
            if (themed && Default && focused && showFocusRect) {
                RECT r = client;
                ::InflateRect(&r, -3, -3);
                ::DrawFocusRect(dc, &r);
            }
        }
    }
    // The classic face is used when theming is off, the theme does not open, or the theme fails to
    // draw.
    if (!themed) DrawClassicButtonFace(dc, client, selected, disabled, Default, focused, showFocusRect);
    if (showCaption_) {
        // Without a skin a pressed face moves its content by one pixel.
        RECT cr = ToRECT(captionRect_);
        if (selected) ::OffsetRect(&cr, 1, 1);
        UINT flags = TextFlagsForAlignment(this, textAlignment_) | DT_END_ELLIPSIS | DT_EXPANDTABS;
        if (WordWrap()) flags |= DT_WORDBREAK;
        if (UseRightToLeftReading()) flags |= DT_RTLREADING;
        SelectObjectScope font(dc, EffectiveFont().Handle());
        // The caption's colour comes from the effective font, and the disabled flag goes to
        // DrawButtonCaption.
        DrawButtonCaption(dc, WideText(), cr, flags, disabled, ColorToRGB(EffectiveFont().Color()));
    }
    // The glyph is drawn last, into this DC, over the face and caption.
    DrawBtnGlyph(*this, dc);
    ::RestoreDC(dc, saved);
}

void TSkinBitBtn::CreateParams(TCreateParams& p) { TBitBtn::CreateParams(p); }

void TSkinBitBtn::AfterCreateWnd() {
    TBitBtn::AfterCreateWnd();
    // Clearing the held copy makes the next comparison treat the new window as unshaped.
    heldRegion_.Reset();  // a new window has no region yet
    // Made on a form that is not shown yet: shaped before anything paints.
    ShapeWhileHidden();
}

// ---- Mouse and keyboard ---------------------------------------------------------------------

void TSkinBitBtn::MouseDown(TMessage& m) {
    // Without a skin, or when disabled, the press gets no skin handling.
    if (!SkinData.IsSkinActive() || !Enabled()) return;
    SkinData.Updating = false;
    // Only left presses hold hints and start the press animation. A right press only sets
    // mouseClicked_.
    if (m.Msg == WM_LBUTTONDOWN || m.Msg == WM_LBUTTONDBLCLK) HoldHints();
    mouseClicked_ = true;
    // A latched button already looks pressed, so no animation starts.
    if ((m.Msg == WM_LBUTTONDOWN || m.Msg == WM_LBUTTONDBLCLK) && !down_) {
        regionChanged_ = true;
        SkinData.QueryUpdating();
        SkinData.BgChanged = false;
        AnimateTo(aeMouseDown);
    }
}

void TSkinBitBtn::MouseUp(TMessage& m) {
    if (Destroying() || !SkinData.IsSkinActive() || !Enabled()) return;
    // A release without a recorded press only drops the fade timer.
    if (!mouseClicked_) {
        SkinData.FadeTimer.reset();
        return;
    }
    mouseClicked_ = false;
    // A right release ends here once the press is cleared.
    if (m.Msg != WM_LBUTTONUP) return;
    SkinData.StopFade();
    // A fast click still shows the pressed look once.
    SkinData.BgChanged = true;
    // The flag forces CurrentState to 2 for this one redraw and is cleared right after, so later
    // paints use the real state.
    gShowPressed = true;
    ::RedrawWindow(Handle(), nullptr, nullptr, kRedrawNow);
    gShowPressed = false;
    ::Sleep(30);
    // Sleep blocks this thread for 30 ms, keeping the pressed frame on screen before the release
    // look is drawn.
    SkinData.Updating = false;
    regionChanged_ = true;
    SkinData.BgChanged = false;
    // With the pointer still above, the release animates back to hover. Otherwise a plain repaint
    // follows.
    if (SkinData.MouseAbove) {
        AnimateTo(aeMouseUp);
    } else {
        Changed();
    }
}

void TSkinBitBtn::Click() { TBitBtn::Click(); }

void TSkinBitBtn::AnimateTo(int event) {
    const TSkinManager* manager = SkinData.SkinManager();
    // ButtonEffectEnabled decides the last argument from the control's AnimatEvents and the
    // manager's button events. Without a manager, false is passed.
    AnimateStateChange(&SkinData, kFadeToState, FadeStep, false, false,
                       manager && ButtonEffectEnabled(event, AnimatEvents, manager->AnimEffects.Buttons.Events));
}

// ---- Window procedure ------------------------------------------------------------------------

bool TSkinBitBtn::HandleOwnSkinCommand(TMessage& m) {
    // A true return means the command is fully handled and WndProc stops. False lets the common
    // and base handling see it too.
    const int command = SkinCommandOf(m.WParam);
    // Load, remove and refresh commands from another manager are passed on without changes here.
    const bool own = reinterpret_cast<TSkinManager*>(m.LParam) == SkinData.SkinManager();
    switch (command) {
        case SKC_SKINLOADED:
            if (!own) return false;
            regionChanged_ = true;
            // The common handling runs first, then a hidden window is shaped before it is shown.
            HandleSkinCommand(m, &SkinData);
            ShapeWhileHidden();
            return true;
        case SKC_SKINREMOVED:
            if (!own || Destroying()) return false;
            HandleSkinCommand(m, &SkinData);
            // Both the pending and the held region are dropped and the window's region is removed,
            // so the native look paints a full rectangle.
            region_.Reset();
            if (HandleAllocated()) ::SetWindowRgn(Handle(), nullptr, FALSE);
            heldRegion_.Reset();
            shaped_ = false;
            regionChanged_ = true;
            Repaint();
            return true;
        case SKC_SKINREFRESH:
            // The window keeps its shape until it paints: the skin may shape it
            // as before (a colour change), otherwise, or not at all.
            if (!own) return false;
            // A visible window is reshaped by the paint that Repaint runs. A hidden one is shaped
            // at once, and nothing is reshaped while printing.
            HandleSkinCommand(m, &SkinData);
            regionChanged_ = true;
            if (!SkinData.PrintDC && HandleAllocated() && ::IsWindowVisible(Handle())) Repaint();
            else if (!SkinData.PrintDC) ShapeWhileHidden();
            return true;
        case SKC_ISSKINNED: m.Result = 1; return true;
        case SKC_GETSKININDEX: {
            const TSkinManager* manager = SkinData.SkinManager();
            // The result is the skin's common button index plus one. It stays unchanged without a
            // manager or skin.
            if (manager && manager->Skin()) m.Result = manager->Skin()->CommonIndexes[csButton] + 1;
            return true;
        }
        // The result is inverted: 0 when the cache was built, 1 when it was not.
        case SKC_CACHEVALID: m.Result = PrepareCache() ? 0 : 1; return true;
        // Only the pending region is dropped; returning false lets the common handling see the
        // command too.
        case SKC_FREEREGION: region_.Reset(); return false;
        default: return false;
    }
}

// Order: hints, own skin commands, the unskinned path, skin-specific messages, common skin
// handling, the base procedure, then AfterBaseMessage.
void TSkinBitBtn::WndProc(TMessage& m) {
    // The press ends here whether or not the skin is still on.
    if (m.Msg == WM_LBUTTONUP || (m.Msg == WM_CAPTURECHANGED && reinterpret_cast<HWND>(m.LParam) != handle_))
        GiveHintsBack();
    if (m.Msg == SKM_SKINCMD && HandleOwnSkinCommand(m)) return;
    // Without an active skin or a handle, only the unskinned path runs.
    if (!SkinData.IsSkinActive() || !HandleAllocated()) {
        WndProcUnskinned(m);
        return;
    }
    switch (m.Msg) {
        case WM_SIZE:
        case WM_WINDOWPOSCHANGING: regionChanged_ = true; break;
        case WM_WINDOWPOSCHANGED:
            regionChanged_ = true;
            SkinData.BgChanged = true;
            break;
        case WM_ENABLE:
            // The system's button would paint its own disabled look: it does not
            // see the message, but the class library's notice still goes out.
            m.Result = 0;
            SendNotice(CM_ENABLEDCHANGED);
            return;
        case WM_UPDATEUISTATE: m.Result = 0; return;
        // Forces a full rebuild into the given DC. PrintDC keeps PaintWindow from changing the
        // window's region, and the previous PrintDC is restored for nested prints.
        case WM_PRINT: {
            regionChanged_ = true;
            SkinData.Updating = false;
            SkinData.BgChanged = true;
            HDC dc = reinterpret_cast<HDC>(m.WParam);
            const HDC before = SkinData.PrintDC;
            SkinData.PrintDC = dc;
            PaintWindow(dc);
            SkinData.PrintDC = before;
            m.Result = 0;
            return;
        }
        case WM_PAINT: PaintOnMessage(m, handle_, [this](HDC dc) { PaintWindow(dc); }); return;
        // Erasing is reported as done, because the cache image covers the whole window.
        case WM_ERASEBKGND: m.Result = 1; return;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // A focus loss during destruction is dropped. Nested focus messages, and those of a
            // disabled button, go on to the common handling.
            if (m.Msg == WM_KILLFOCUS && Destroying()) return;
            if (gInFocusHandling || !Enabled()) break;
            WMFocusChange(m);
            return;
        case WM_SETTEXT:
            SkinData.StopFade();
            // Redraw is off while the base procedure stores the text, so the native button does
            // not draw it; the skin repaints afterwards.
            SetWindowRedraw(handle_, false);
            TBitBtn::WndProc(m);
            SetWindowRedraw(handle_, true);
            Changed();
            return;
        case CM_TEXTCHANGED:
            if (!Destroying()) {
                SkinData.StopFade();
                Changed();
            }
            return;
        case CM_MOUSEENTER: CMMouseEnter(m); return;
        case CM_MOUSELEAVE: CMMouseLeave(m); return;
        // Reported as drawn, so no owner drawing happens while the skin paints.
        case CN_DRAWITEM: m.Result = 1; return;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        // These break rather than return, so the common handling and the base procedure still see
        // the mouse message.
        case WM_LBUTTONDBLCLK: MouseDown(m); break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP: MouseUp(m); break;
        case WM_KEYUP:
            TBitBtn::WndProc(m);
            // A press and release with the space key never passes through MouseUp, so the face is
            // rebuilt here.
            if (m.WParam == VK_SPACE) {
                regionChanged_ = true;
                SkinData.BgChanged = true;
                Repaint();
            }
            return;
        case BM_SETSTATE:
            // A pushed state set by message is picked up by CurrentState at this repaint.
            TBitBtn::WndProc(m);
            Changed();
            return;
        default: break;
    }
    if (HandleCommonWindowMessage(m, &SkinData)) return;
    TBitBtn::WndProc(m);
    AfterBaseMessage(m);
}

void TSkinBitBtn::WndProcUnskinned(TMessage& m) {
    switch (m.Msg) {
        // The base procedure paints the native look into the print DC as a paint message.
        case WM_PRINT: m.Msg = WM_PAINT; break;
        // MouseAbove is kept up to date here, because DrawUnskinned's hot state reads it. The
        // events fire only when the button is enabled.
        case CM_MOUSEENTER:
            SkinData.MouseAbove = true;
            if (Enabled() && OnMouseEnter) OnMouseEnter(this);
            break;
        case CM_MOUSELEAVE:
            SkinData.MouseAbove = false;
            if (Enabled() && OnMouseLeave) OnMouseLeave(this);
            break;
    }
    TBitBtn::WndProc(m);
}

void TSkinBitBtn::WMFocusChange(TMessage& m) {
    if (m.Msg == WM_KILLFOCUS) SkinData.StopFade();
    // The flag is global, so a nested focus message on any button skips this path while the base
    // procedure runs.
    gInFocusHandling = true;
    SetWindowRedraw(handle_, false);
    TBitBtn::WndProc(m);
    SetWindowRedraw(handle_, true);
    gInFocusHandling = false;
    // The focus flag is cleared after the base procedure, before the repaint.
    if (m.Msg == WM_KILLFOCUS) SkinData.Focused = false;
    Changed();
}

// Ignored when disabled, when the pointer is already marked above, or when hover tracking is off.
void TSkinBitBtn::CMMouseEnter(TMessage&) {
    if (!Enabled() || SkinData.MouseAbove || (SkinData.SkinManager() && SkinData.SkinManager()->Options.NoMouseHover()))
        return;
    if (OnMouseEnter) OnMouseEnter(this);
    SkinData.MouseAbove = true;
    SkinData.BgChanged = false;
    AnimateTo(aeMouseEnter);
}

// Unlike entering, leaving does not check MouseAbove first.
void TSkinBitBtn::CMMouseLeave(TMessage&) {
    if (!Enabled()) return;
    if (OnMouseLeave) OnMouseLeave(this);
    SkinData.MouseAbove = false;
    SkinData.BgChanged = false;
    AnimateTo(aeMouseLeave);
}

void TSkinBitBtn::AfterBaseMessage(TMessage& m) {
    switch (m.Msg) {
        case WM_WINDOWPOSCHANGED: {
            // A new size reshapes a button that is not on screen; a move does not.
            const RECT now = BoundsRect(), last = lastRegionBounds_;
            // Example: a shaped button that only moved keeps its region; a resize, or a button not
            // yet shaped, calls ShapeWhileHidden, which itself skips visible windows.
            if (!shaped_ || now.right - now.left != last.right - last.left ||
                now.bottom - now.top != last.bottom - last.top)
                ShapeWhileHidden();
            break;
        }
        case WM_SETFONT:
            // A new font changes the caption's measure and layout, so the cache is rebuilt.
            SkinData.Updating = false;
            SkinData.StopFade();
            Changed();
            break;
        case CM_VISIBLECHANGED:
            // A button shown again draws its face anew at the paint its showing
            // asks for, with the window's other paints; painting it here at once
            // cost each shown button a paint of its own (view 1 shows fifteen at
            // every category choice).
            if (!Destroying() && Visible()) {
                SkinData.BgChanged = true;
                SkinData.Updating = false;
                // Invalidate defers the rebuild to the window's next paint.
                Invalidate();
            }
            break;
        case CM_ENABLEDCHANGED:
            // As for a show: the new look is drawn at the window's next paint
            // (a category choice in view 3 disables fourteen row actions).
            if (!Destroying()) {
                // The running fade is stopped, so the new enabled look is not drawn over by it.
                SkinData.Updating = false;
                SkinData.StopFade();
                SkinData.BgChanged = true;
                ::InvalidateRect(handle_, nullptr, FALSE);
            }
            break;
        default: break;
    }
}

}  // namespace ad::skin::controls
