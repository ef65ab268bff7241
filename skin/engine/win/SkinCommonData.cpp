// The skin data object: owner, manager and section, indexes, cache image,
// state flags, colours, paint locks and invalidation.
#include "skin/engine/win/SkinCommonData.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "base/StrUtils.h"
#include "framework/ComCtrls.h"
#include "framework/ExtCtrls.h"
#include "framework/FocusWindow.h"
#include "framework/Handles.h"
#include "framework/Forms.h"
#include "framework/RedrawFlags.h"
#include "framework/WindowEnum.h"
#include "skin/engine/paint/SkinMaskPaint.h"
#include "skin/engine/win/SkThreadedTimer.h"
#include "skin/engine/win/SkinDataPaint.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/engine/win/SkinScrollMetric.h"

namespace ad::skin {
namespace {

// The form that holds a control (its top-level ancestor).
TWinControl* ParentFormOf(TWinControl* control) {
    // The walk starts at the parent, so a control without one gives null, not itself.
    TWinControl* c = control ? control->Parent() : nullptr;
    while (c && c->Parent()) c = c->Parent();
    return c;
}

bool IsSeeThroughClass(const TWinControl* control) {
    // These classes are the ones whose see-through state UpdateSeeThrough computes from the skin.
    return IsSkinContainer(control) || dynamic_cast<const TPanel*>(control) ||
           dynamic_cast<const TPageControl*>(control) || dynamic_cast<const TTabSheet*>(control);
}

bool FullyTransparent(const TSkinTables& skin, int index, int state) {
    // Transparency 100 means the state shows only the parent. RefreshColors leaves the colours
    // alone when state 0 and state 1 are both like this.
    return skin.Section(index).Props[size_t(state)].Transparency == 100;
}

}  // namespace

void TSkinCommonData::AskFormToAdaptControls(TWinControl* control) {
    TWinControl* form = ParentFormOf(control);
    // The message is sent only to a form whose handle exists and that is not being destroyed.
    if (!form || !form->HandleAllocated() || form->Destroying()) return;
    SendAdapterMessage(form->Handle(), SKM_SKINCMD, SkinCommandWParam(SKC_ADAPTCHILDREN),
                       reinterpret_cast<LPARAM>(control));
}

// ---- TSkOuterEffects ----------------------------------------------------------

void TSkOuterEffects::SetVisibility(TSkOuterVisibility value) {
    // Setting an equal value does nothing. While loading, only the value is stored: neither the
    // parent nor the owner is asked to repaint.
    if (value == visibility_) return;
    visibility_ = value;
    if (!data_ || data_->Loading) return;
    if (TWinControl* parent = data_->OwnerParent())
        if (parent->HandleAllocated() && !parent->Destroying()) SendSkinCommand(parent->Handle(), SKC_REPAINT);
    data_->InvalidateOwner(false);
}

// ---- Construction -------------------------------------------------------------

TSkinCommonData::TSkinCommonData(TWinControl* control, bool makeCache) {
    OwnerControl = control;
    if (control)
        SavedWndProc = [owner = OwnerControl](TMessage& m) {
            // The saved procedure calls WndProc only while owner.Get() still gives a control.
            if (TWinControl* c = owner.Get()) c->WndProc(m);
        };
    InitCommon(makeCache);
}

TSkinCommonData::TSkinCommonData(TSkinProviderLink* provider, bool makeCache) {
    Provider = provider;
    InitCommon(makeCache);
}

TSkinCommonData::TSkinCommonData(HWND window, bool makeCache) {
    OwnerWindow = window;
    InitCommon(makeCache);
}

void TSkinCommonData::InitCommon(bool makeCache) {
    // Without makeCache no image exists until PrepareCacheImage makes one.
    if (makeCache) CacheImage = std::make_unique<TSkinCacheImage>();
    AttachToWindow();
}

TSkinCommonData::~TSkinCommonData() {
    // The data is detached first, while the owner fields still give a handle. ForgetOwner at the
    // end clears them, and DetachFromWindow looks up OwnerWindowHandle.
    DetachFromWindow();
    SkinIndex = BorderIndex = PatternIndex = HotPatternIndex = -1;
    ManagerRef = nullptr;
    FadeTimer.reset();
    CacheImage.reset();
    HideGlow(GlowIndex, false);
    ForgetOwner();
}

// ---- Owner --------------------------------------------------------------------

HWND TSkinCommonData::OwnerWindowHandle() const {
    if (OwnerControl || Provider) {
        TWinControl* owner = OwnerOrForm();
        // For a control or a provider a handle is only read, never created: none is returned while
        // no handle is allocated.
        return owner && owner->HandleAllocated() ? owner->Handle() : nullptr;
    }
    return OwnerWindow && IsWindow(OwnerWindow) ? OwnerWindow : nullptr;
}

HWND TSkinCommonData::OwnerHandle() const {
    // For a destroying control the raw OwnerWindow field is returned, with no check that the
    // window still exists.
    if (OwnerControl && !OwnerControl->Destroying()) return OwnerWindowHandle();
    return OwnerWindow;
}

TWinControl* TSkinCommonData::OwnerParent() const {
    TWinControl* owner = OwnerOrForm();
    return owner ? owner->Parent() : nullptr;
}

bool TSkinCommonData::OwnerDestroying() const {
    if (OwnerControl) return OwnerControl->Destroying();
    // A provider without a form counts as being destroyed.
    if (Provider) return !Provider->Form() || Provider->Form()->Destroying();
    return false;
}

TColor TSkinCommonData::OwnerColor() const {
    TWinControl* owner = OwnerOrForm();
    return owner ? owner->Color() : skBtnFaceColor;
}

void TSkinCommonData::SetOwnerColor(TColor color) {
    if (TWinControl* owner = OwnerOrForm()) owner->SetColor(color);
}

TColor TSkinCommonData::OwnerFontColor() const {
    TWinControl* owner = OwnerOrForm();
    return owner ? owner->Font().Color() : clWindowText;
}

void TSkinCommonData::SetOwnerFontColor(TColor color) {
    if (TWinControl* owner = OwnerOrForm()) owner->Font().SetColor(color);
}

void TSkinCommonData::ForgetOwner() {
    OwnerControl = nullptr;
    OwnerWindow = nullptr;
    Provider = nullptr;
}

bool TSkinCommonData::CallSavedWindowProc(TMessage& m) {
    // False means nothing was called. ResolveSectionIndexes then keeps its default answer of 0.
    if (!SavedWndProc || (OwnerControl && OwnerControl->Destroying())) return false;
    SavedWndProc(m);
    return true;
}

void TSkinCommonData::AttachToWindow() {
    HWND wnd = OwnerWindowHandle();
    if (!wnd) return;
    // A control's data attached after construction gets a plain call to the control's WndProc.
    if (!SavedWndProc && OwnerControl) {
        TWinControl* control = OwnerControl;
        SavedWndProc = [control](TMessage& m) { control->WndProc(m); };
    }
    // When the owner has a new handle, as after its window was recreated, the property is taken
    // off the old one first.
    if (attachedWindow_ && attachedWindow_ != wnd) DetachFromWindow();
    SetSkinWindowData(wnd, this);
    attachedWindow_ = wnd;
}

void TSkinCommonData::DetachFromWindow() {
    // Always taken off, also while the application ends: a property left
    // behind would point at freed memory for SendAdapterMessage.
    for (HWND wnd : {attachedWindow_, OwnerWindowHandle()}) {
        // Only a property pointing at this data is cleared; newer data set on the same window is
        // left alone.
        if (wnd && GetSkinWindowData(wnd) == this) SetSkinWindowData(wnd, nullptr);
    }
    attachedWindow_ = nullptr;
}

// A window whose property holds another kind of object gives null.
TSkinCommonData* SkinDataOfWindow(HWND wnd) { return dynamic_cast<TSkinCommonData*>(GetSkinWindowData(wnd)); }

void TSkinCommonData::SendToOwner(int command, unsigned lowWord, LPARAM lParam) {
    TMessage m{SKM_SKINCMD, SkinCommandWParam(command, lowWord), lParam, 0};
    // A provider gets the command first. A living control gets it through its saved procedure,
    // which needs no handle. A raw window gets it by SendMessage.
    if (Provider) Provider->HandleMessage(m);
    else if (OwnerControl && !OwnerControl->Destroying()) CallSavedWindowProc(m);
    else if (HWND wnd = OwnerWindowHandle()) SendMessageW(wnd, m.Msg, m.WParam, m.LParam);
}

// ---- Manager and section ---------------------------------------------------------

TSkinManager* TSkinCommonData::SkinManager() const { return ManagerRef ? ManagerRef : DefaultManager(); }

const TSkinTables* TSkinCommonData::Skin() const {
    TSkinManager* manager = SkinManager();
    return manager && !manager->Destroying() ? manager->Skin() : nullptr;
}

bool TSkinCommonData::IsSkinActive(bool needLoaded) const {
    const TSkinTables* skin = Skin();
    (void)needLoaded;  // a skin that is there is loaded
    return skin && skin->IsValidSectionIndex(SkinIndex);
}

namespace {
bool HasSections(TSkinManager* manager) {
    return manager && !manager->Destroying() && manager->Skin() && manager->Skin()->SectionCount() > 0;
}
}  // namespace

void TSkinCommonData::SetSkinManager(TSkinManager* manager) {
    // The default manager is stored as null, so SkinManager follows whichever manager is the
    // default later.
    if (manager == DefaultManager()) manager = nullptr;
    ManagerRef = manager;
    if (HasSections(SkinManager())) ResolveSectionIndexes(true);
    else SkinIndex = -1;
    // Only a living control with a parent is told of the change; providers and unparented controls
    // only get their index.
    if (Provider || !OwnerControl || !OwnerControl->Parent() || OwnerControl->Destroying()) return;
    const bool valid = HasSections(SkinManager()) && SkinManager()->Skin()->IsValidSectionIndex(SkinIndex);
    SendToOwner(valid ? SKC_SKINREFRESH : SKC_SKINREMOVED, 0, reinterpret_cast<LPARAM>(SkinManager()));
}

void TSkinCommonData::SetSkinSection(const std::string& value) {
    // The stored name is upper case, so "edit" after "EDIT" counts as a change and runs everything
    // again.
    if (value == skinSection_) return;
    HideGlow(GlowIndex, false);
    skinSection_ = AsciiUpperCase(value);
    if (HasSections(SkinManager())) ResolveSectionIndexes(true);
    else SkinIndex = -1;
    if (!OwnerControl || !OwnerControl->Parent() || OwnerControl->Destroying()) {
        // A provider's next paint then rebuilds its background.
        if (Provider) BgChanged = true;
        return;
    }
    EmptyCacheImage();
    TMessage m{SKM_SKINCMD, SkinCommandWParam(SKC_BGCHANGED), 0, 0};
    BroadcastToChildren(OwnerControl, m);
    // During an update or load the owner is not told. While only updating, the section's colours
    // are applied with redraw held.
    if (Updating || Loading) {
        if (!Loading) ApplySectionColors(false);
        return;
    }
    SendToOwner(IsSkinActive() ? SKC_SKINREFRESH : SKC_SKINREMOVED, 1, reinterpret_cast<LPARAM>(SkinManager()));
}

void TSkinCommonData::ChooseSection() {
    // A section given explicitly wins over the one the control kind chooses.
    if (!skinSection_.empty()) {
        ResolveSectionIndexes(true);
        return;
    }
    const TKindSection choice = SectionForKind(ControlKind);
    switch (choice.Choice) {
        // The section stays empty, so ResolveSectionIndexes asks the owner with SKC_GETSKININDEX.
        case TSectionChoice::AskControl: break;
        case TSectionChoice::FixedName: skinSection_ = choice.Name; break;
        case TSectionChoice::ClassName:
            if (TWinControl* owner = OwnerOrForm()) skinSection_ = AsciiUpperCase(owner->ClassName());
            else if (OwnerWindow) {
                char name[256] = {};
                GetClassNameA(OwnerWindow, name, sizeof name);
                skinSection_ = AsciiUpperCase(name);
            }
            break;
    }
    ResolveSectionIndexes(true);
}

void TSkinCommonData::PickFirstSection(const std::vector<std::string>& names) {
    const TSkinTables* skin = Skin();
    if (!skin) {
        SkinIndex = -1;
        return;
    }
    for (const std::string& name : names) {
        // Names are tried in order and empty ones are skipped. When none is found, SkinIndex keeps
        // its old value.
        if (name.empty()) continue;
        const int i = skin->SectionIndexOf(name);
        if (i >= 0) {
            SkinIndex = i;
            // With false, the index just chosen is kept and only the indexes that depend on it are
            // computed again.
            ResolveSectionIndexes(false);
            return;
        }
    }
}

void TSkinCommonData::ResolveSectionIndexes(bool ask) {
    // Every call marks the background as changed, whether or not the index moved.
    BgChanged = true;
    if (ask) {
        TSkinManager* manager = SkinManager();
        if (!manager || manager->Destroying() || !manager->Active() || !manager->Skin()) {
            SkinIndex = -1;
        } else if (!skinSection_.empty()) {
            SkinIndex = manager->Skin()->SectionIndexOf(skinSection_);
        } else {
            LRESULT answer = 0;
            if (OwnerControl) {
                TMessage m{SKM_SKINCMD, SkinCommandWParam(SKC_GETSKININDEX), 0, 0};
                if (OwnerControl->HandleAllocated()) answer = SendControlCommand(OwnerControl, SKC_GETSKININDEX);
                else if (CallSavedWindowProc(m)) answer = m.Result;
            } else if (HWND wnd = OwnerWindowHandle()) {
                answer = SendSkinCommand(wnd, SKC_GETSKININDEX);
            }
            // The answer is the index plus 1, so no answer (0) gives -1. An answer of 5 picks
            // section 4.
            SkinIndex = int(answer) - 1;
        }
    }
    ComputeMaskFlags();
    // The flags start as unknown. For a valid section UpdateSeeThrough may settle them; otherwise
    // they stay unknown.
    StateFlags = kSeeThroughUnknown;
    const TSkinTables* skin = Skin();
    if (skin && skin->IsValidSectionIndex(SkinIndex)) {
        const TSkinGeneralData& section = skin->Section(SkinIndex);
        BorderIndex = section.BorderIndex;
        // The normal pattern comes from state 0 and the hot pattern from state 1.
        PatternIndex = section.Props[0].TextureIndex;
        HotPatternIndex = section.Props[1].TextureIndex;
        UpdateSeeThrough(false);
    } else {
        BorderIndex = PatternIndex = HotPatternIndex = -1;
    }
}

void TSkinCommonData::ComputeMaskFlags() { MaskFlags = skin::ComputeMaskFlags(Skin(), SkinIndex); }

// ---- See-through ---------------------------------------------------------------------

int TSkinCommonData::SeeThroughKind() const {
    TSeeThroughContext context;
    context.OuterEffectsOn = OuterEffectsOn();
    context.ProviderWithTitleBar = Provider && Provider->PaintsOwnTitleBar();
    HWND parentWnd = nullptr;
    if (TWinControl* parent = OwnerParent()) {
        context.HasParent = true;
        context.ParentHasHandle = parent->HandleAllocated();
        if (context.ParentHasHandle) parentWnd = parent->Handle();
    } else if (OwnerWindow && !OwnerControl && !Provider) {
        parentWnd = GetParent(OwnerWindow);
        context.HasParent = context.ParentHasHandle = parentWnd != nullptr;
    }
    if (parentWnd) {
        context.ParentSkinned = IsSkinnedWindow(parentWnd);
        // The parent is asked for its state only if SeeThroughKindOf calls this.
        context.ParentState = [parentWnd] { return int(SendSkinCommand(parentWnd, SKC_SKINSTATE, 0)); };
    }
    return SeeThroughKindOf(Skin(), SkinIndex, context);
}

void TSkinCommonData::UpdateSeeThrough(bool recurse) {
    StateFlags &= uint16_t(~kSeeThrough);
    if (OwnerControl && IsSeeThroughClass(OwnerControl)) {
        const int k = SeeThroughKind();
        // A kind of 2 leaves the flags undecided: the see-through bit is already cleared and the
        // unknown bit stays as it was.
        if (k == 2) return;
        StateFlags = uint16_t((StateFlags & ~(kSeeThrough | kSeeThroughUnknown)) | (k & 1));
        if (recurse) {
            for (int i = 0; i < OwnerControl->ControlCount(); ++i) {
                TWinControl* child = OwnerControl->Controls(i);
                // Children are asked to look at their state again, since what shows through them
                // depends on this control.
                if (!child->Destroying() && child->HandleAllocated()) SendControlCommand(child, SKC_SKINSTATE, 1);
            }
        }
    } else if (Provider) {
        const int k = SeeThroughKind();
        if (k == 2) return;
        if (k & 1) {
            // An MDI form is never marked see-through, though its unknown bit is cleared.
            if (!Provider->IsMDIForm()) StateFlags |= kSeeThrough;
            StateFlags &= uint16_t(~kSeeThroughUnknown);
        } else {
            StateFlags = 0;
        }
    }
}

bool TSkinCommonData::OuterEffectsOn() const {
    const bool windowed = Provider || OwnerControl || OwnerWindow;
    TSkinManager* manager = SkinManager();
    return windowed && manager && manager->Effects.AllowOuterEffects();
}

bool TSkinCommonData::IsHighlighted() const {
    if (!OwnerControl || OwnerControl->Destroying() || !OwnerControl->Enabled()) return false;
    if (Focused) return true;
    if (OwnerControl->HandleAllocated() && HasFocus(OwnerControl->Handle()))
        return !dynamic_cast<const TPanel*>(OwnerControl.Get());
    TSkinManager* manager = SkinManager();
    // Hover counts only with the mouse above, hover allowed by the manager's options and a kind
    // outside ksNoHover. Edits also need EditHoverEnabled.
    if (!MouseAbove || (manager && manager->Options.NoMouseHover())) return false;
    if (KindInSet(ksNoHover, ControlKind)) return false;
    if (KindInSet(ksEdit, ControlKind)) return EditHoverEnabled();
    return true;
}

bool TSkinCommonData::CacheReusable() const {
    // An image that is not see-through can always be reused. A see-through one can be reused only
    // with outer effects on, or when the control is highlighted and its kind is not in ksOwnBg.
    if (!(StateFlags & kSeeThrough)) return true;
    if (OuterEffectsOn()) return true;
    return !KindInSet(ksOwnBg, ControlKind) && IsHighlighted();
}

// ---- Updating and paint locks ----------------------------------------------------------

bool TSkinCommonData::QueryUpdating() {
    if (Updating) return true;
    if (OwnerDestroying()) return false;
    // For a control with a parent, the parent's answer to SKC_ISUPDATING decides.
    if (TWinControl* parent = OwnerParent()) return SendControlCommand(parent, SKC_ISUPDATING) != 0;
    if (OwnerWindow && !OwnerControl && !Provider)
        if (HWND parentWnd = GetParent(OwnerWindow)) return SendSkinCommand(parentWnd, SKC_ISUPDATING) != 0;
    return false;
}

bool TSkinCommonData::RefreshUpdating(bool reset) {
    // With reset, a stale local true is dropped, so QueryUpdating asks again instead of returning
    // at its first check.
    if (reset) Updating = false;
    Updating = QueryUpdating();
    return Updating;
}

void TSkinCommonData::BeginPaintLock() {
    // Locks nest by count. Two Begins and one End leave a count of 1 and return before
    // SKC_ENDUPDATE, although Updating and the flag are already cleared.
    ++PaintLockCount;
    Updating = true;
    StateFlags |= kPaintLocked;
    SendToOwner(SKC_BEGINUPDATE, 0, 0);
}

void TSkinCommonData::EndPaintLock(bool invalidate) {
    --PaintLockCount;
    Updating = false;
    StateFlags &= uint16_t(~kPaintLocked);
    if (PaintLockCount > 0) return;
    // More Ends than Begins bring the count back to 0.
    PaintLockCount = 0;
    SendToOwner(SKC_ENDUPDATE, 0, 0);
    if (invalidate) InvalidateOwner(true);
}

void TSkinCommonData::InvalidateOwner(bool now) {
    // BgChanged is set before the handle check, so a control without a handle still rebuilds its
    // background on its first paint.
    if (Loading || OwnerDestroying()) return;
    BgChanged = true;
    HWND wnd = OwnerWindowHandle();
    if (!wnd) return;
    UINT flags = kRedrawWhole;
    // With now, the window is painted before RedrawWindow returns.
    if (now) flags |= RDW_UPDATENOW;
    RedrawWindow(wnd, nullptr, nullptr, flags);
}

void TSkinCommonData::FinishLoading(bool invalidate) {
    Loading = false;
    ChooseSection();
    // Once loaded, a skinned control with a parent asks its form to adapt its children.
    if (IsSkinActive() && OwnerControl && OwnerControl->Parent()) AskFormToAdaptControls(OwnerControl);
    if (invalidate) RefreshColors(false);
}

// ---- Colours ----------------------------------------------------------------------------

void TSkinCommonData::RefreshColors(bool invalidate) {
    const TSkinTables* skin = Skin();
    if (!OwnerControl || !IsSkinActive() || !OwnerControl->HandleAllocated()) return;
    if (!KindInSet(ksFocusColor, ControlKind)) return;
    if (FullyTransparent(*skin, SkinIndex, 0) && FullyTransparent(*skin, SkinIndex, 1)) return;
    const TSkinGenState& normal = skin->Section(SkinIndex).Props[0];
    if (!customColor_) {
        const TColor c = AdjustControlColor(normal.Color, skNoColor, HUEOffset, Saturation);
        if (c != OwnerControl->Color()) OwnerControl->SetColor(c);
    }
    // A list view takes the skin's font colour only with edit hover enabled.
    if (!customFont_ && (ControlKind != ckListView || EditHoverEnabled())) {
        const TColor c = AdjustControlColor(normal.FontColor, skNoColor, HUEOffset, Saturation);
        if (c != OwnerControl->Font().Color()) OwnerControl->Font().SetColor(c);
    }
    if (invalidate) InvalidateOwner(true);
}

void TSkinCommonData::ApplySectionColors(bool keepVisible) {
    if (!OwnerControl) return;
    // Redraw is held while the colours change, unless keepVisible is set, and only for a visible
    // control that has a handle.
    const bool hold = !keepVisible && OwnerControl->Visible() && OwnerControl->HandleAllocated();
    if (hold) SendMessageW(OwnerControl->Handle(), WM_SETREDRAW, FALSE, 0);
    if (const TSkinTables* skin = Skin(); skin && skin->IsValidSectionIndex(SkinIndex)) {
        const int state = IsHighlighted() ? ClampSectionState(*skin, SkinIndex, 1) : 0;
        const TSkinGenState& props = skin->Section(SkinIndex).Props[size_t(state)];
        if (!customColor_) OwnerControl->SetColor(props.Color);
        if (!customFont_) {
            // The flag is set only while SetColor runs, which marks that font change as the skin's
            // own.
            StateFlags |= kChangingFontColor;
            OwnerControl->Font().SetColor(props.FontColor);
            StateFlags &= uint16_t(~kChangingFontColor);
        }
    }
    if (hold) SendMessageW(OwnerControl->Handle(), WM_SETREDRAW, TRUE, 0);
}

void TSkinCommonData::SetCustomColor(bool value) {
    if (value == customColor_) return;
    customColor_ = value;
    if (Loading || !(OwnerControl || Provider)) return;
    // Turning custom on restores the colour saved earlier, if there is one. Otherwise the current
    // colour is saved so a later switch can restore it.
    if (value && SavedColor != skNoColor) SetOwnerColor(SavedColor);
    else SavedColor = OwnerColor();
    RefreshColors(true);
}

void TSkinCommonData::SetCustomFont(bool value) {
    if (value == customFont_) return;
    customFont_ = value;
    if (Loading || !(OwnerControl || Provider)) return;
    if (value && SavedFontColor != skNoColor) SetOwnerFontColor(SavedFontColor);
    else SavedFontColor = OwnerFontColor();
    RefreshColors(true);
}

TColor TSkinCommonData::BackgroundColor(int state, HWND window) const {
    const TSkinTables* skin = Skin();
    // With no active skin or a custom colour, the owner's colour is used, or the button face for a
    // raw window.
    if (!skin || !IsSkinActive() || customColor_) {
        if (OwnerControl || Provider) return OwnerColor();
        return skBtnFaceColor;
    }
    const int s = ColorStateOf(*skin, SkinIndex, state);
    const TSkinGenState& props = skin->Section(SkinIndex).Props[size_t(s)];
    const TColor own = props.Color;
    // Transparency 0 gives the section's colour and 100 or more the parent's, or the section's
    // when the parent's is unknown. Values between blend the two, and an unknown parent counts as
    // button face.
    if (props.Transparency == 0) return own;
    TColor parentColor = skNoColor;
    if (TWinControl* parent = OwnerParent()) {
        parentColor = GetControlColor(parent);
    } else {
        // An explicit window is used when given. A control or provider with no parent has no
        // window to ask here.
        HWND wnd = window ? window : (OwnerControl || Provider ? nullptr : OwnerWindow);
        if (HWND parentWnd = wnd ? GetParent(wnd) : nullptr) parentColor = GetWindowColor(parentWnd);
    }
    if (props.Transparency >= 100) return parentColor != skNoColor ? parentColor : own;
    if (parentColor == skNoColor) parentColor = skBtnFaceColor;
    return BlendParentColor(own, parentColor, props.Transparency);
}

void TSkinCommonData::ApplyColorAdjust(const TImageView32& bitmap, int cornersState) {
    if (ColorTone != skNoColor) ForEachPixel(bitmap, ToneProc, int(ColorTone), clFuchsia);
    if (HUEOffset != 0) ForEachPixel(bitmap, HueProc, HUEOffset, clFuchsia);
    // The percentage is scaled to ±255. 40 gives 102, and 150 gives 382, which is clamped to 255.
    if (Saturation != 0) ForEachPixel(bitmap, SaturationProc, std::clamp(Saturation * 255 / 100, -255, 255), clFuchsia);
    // The adjustment also reached the corners' parent background: paint them again.
    if (cornersState >= 0) PaintBorderCorners(*this, cornersState, cbAllCorners);
}

// ---- Parent background ------------------------------------------------------------------

TSkParentBgRequest TSkinCommonData::AskParentBg(bool paintIntoDC, HDC dc, const TRect& dest) {
    TSkParentBgRequest r;
    r.DC = dc;
    r.DestRect = dest;
    r.PaintIntoDC = paintIntoDC ? 1 : 0;
    TWinControl* parent = OwnerParent();
    // A parent control without a live handle gives no window, even when the raw OwnerWindow has a
    // parent.
    HWND parentWnd = parent ? (parent->HandleAllocated() && !parent->Destroying() ? parent->Handle() : nullptr)
                            : (OwnerWindow ? GetParent(OwnerWindow) : nullptr);
    if (!parentWnd) return r;
    // The colour fallback runs only for a parent control and only when not painting into the DC.
    if (!GetParentBgByHandle(r, parentWnd, paintIntoDC) && parent && !paintIntoDC) {
        const LRESULT answer = SendControlCommand(parent, SKC_GETBGCOLOR, clFuchsia);
        // An answer of 0 counts as none, and the parent's own Color is used.
        r.Color = answer ? TColor(answer) : TColor(ColorToRGB(parent->Color()));
    }
    return r;
}

TSkBgCacheRef TSkinCommonData::GetParentBgRef() {
    TSkBgCacheRef ref;
    const bool hasParent = OwnerParent() || (OwnerWindow && GetParent(OwnerWindow));
    if (IsSkinActive() && hasParent) {
        const TSkParentBgRequest r = AskParentBg();
        if (r.Kind == pbNotReady) {
            // A parent that is not ready yet gives a clFuchsia fill and no bitmap.
            ref.FillColor = clFuchsia;
            return ref;
        }
        if (r.Kind != pbNone) {
            ref = MakeBgCacheRef(r);
            // An answer's bitmap (an image, or a colour's frame strips) starts
            // at the parent's origin: the control lies further in.
            if (!ref.Bmp.Empty() && OwnerControl) {
                ref.X += OwnerControl->Left();
                ref.Y += OwnerControl->Top();
            }
            return ref;
        }
    }
    // With no skin, no parent or no answer, the fill is this control's state-0 background colour.
    ref.FillColor = TColor(SkinColorToRGB(BackgroundColor(0)));
    return ref;
}

void TSkinCommonData::NotifyParentBgChanged() {
    if (QueryUpdating()) return;
    HWND parentWnd = nullptr;
    if (TWinControl* parent = OwnerParent()) parentWnd = parent->HandleAllocated() ? parent->Handle() : nullptr;
    else if (OwnerWindow) parentWnd = GetParent(OwnerWindow);
    if (!parentWnd) return;
    // SKC_BGCHANGED goes before SKC_CACHEVALID.
    SendSkinCommand(parentWnd, SKC_BGCHANGED);
    SendSkinCommand(parentWnd, SKC_CACHEVALID);
}

// ---- Cache image ------------------------------------------------------------------------

void TSkinCommonData::PrepareCacheImage() {
    // The image is made on demand for data built without makeCache.
    if (!CacheImage) CacheImage = std::make_unique<TSkinCacheImage>();
    // A form's provider sizes its whole-window image itself (with an extended
    // border it is larger than the form): a border painted into it keeps it.
    if (Provider && !CacheImage->Empty()) return;
    int w = 0, h = 0;
    if (TWinControl* owner = OwnerOrForm()) {
        w = owner->Width();
        h = owner->Height();
    } else if (HWND wnd = OwnerWindowHandle()) {
        RECT r{};
        GetWindowRect(wnd, &r);
        w = r.right - r.left;
        h = r.bottom - r.top;
    }
    // The image takes the owner's outer size; SetSize keeps the contents when that size is
    // unchanged.
    CacheImage->SetSize(w, h);
}

void TSkinCommonData::EmptyCacheImage() {
    if (CacheImage) CacheImage->Clear();
}

int TSkinCommonData::MaxBorderWidth() const {
    const TSkinTables* skin = Skin();
    if (!skin || !skin->IsValidMaskIndex(BorderIndex)) return 0;
    const TSkinMaskData& mask = skin->Mask(BorderIndex);
    // A mask without a normal image counts as 0 wide.
    if (mask.DrawFlags & kMaskNoNormalImage) return 0;
    // The widest side wins: WL 4, WT 20, WR 4 and WB 4 give 20.
    return std::max({int(mask.WL), int(mask.WT), int(mask.WR), int(mask.WB)});
}

void TSkinCommonData::ClearMaskCorners(int sectionIndex, const TImageView32& bitmap, const TSkinTables& skin) {
    if (!skin.IsValidSectionIndex(sectionIndex) || bitmap.Empty()) return;
    const int maskIndex = skin.Section(sectionIndex).BorderIndex;
    if (!skin.IsValidMaskIndex(maskIndex)) return;
    const TSkinMaskData& mask = skin.Mask(maskIndex);
    TBitmap32* image = skin.MaskImage(mask);
    if (!image) return;
    const TImageView32 source = image->View();
    const TPoint frame = MaskFrameSize(mask);
    // The key pixels of the four corners of the first frame, cleared at the bitmap's corners.
    auto clearCorner = [&](int sx, int sy, int w, int h, int tx, int ty) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int px = sx + x, py = sy + y, qx = tx + x, qy = ty + y;
                if (px < 0 || py < 0 || px >= source.Width || py >= source.Height) continue;
                // Both source and target are bounds-checked, so a bitmap smaller than the borders
                // is clipped rather than overrun.
                if (qx < 0 || qy < 0 || qx >= bitmap.Width || qy >= bitmap.Height) continue;
                // Only pixels whose RGB is the key colour are cleared, and the whole pixel, alpha
                // too, is set to 0.
                if ((GetPixel32(source, px, py) & 0xFFFFFF) == skKeyColor) SetPixel32(bitmap, qx, qy, 0);
            }
        }
    };
    const int l = mask.WL, r = mask.WR, t = mask.WT, b = mask.WB;
    const int left = mask.R.Left, top = mask.R.Top;
    clearCorner(left, top, l, t, 0, 0);
    // Top-right corner: with a frame 60 wide and WR 8 at left 0, the source starts at x 52 and the
    // target at bitmap.Width - 8.
    clearCorner(left + frame.X - r, top, r, t, bitmap.Width - r, 0);
    clearCorner(left, top + frame.Y - b, l, b, 0, bitmap.Height - b);
    clearCorner(left + frame.X - r, top + frame.Y - b, r, b, bitmap.Width - r, bitmap.Height - b);
}

namespace {
// Keeps the painting off what a child window shows: its rectangle b (in the
// DC's coordinates), or only the part of it its window region leaves, so that the
// parent still paints under a shaped child's cut corners (nothing else does:
// a surface made anew, as after a restore, would show black there).
void ExcludeChildShape(HDC dc, HWND child, const RECT& b) {
    OwnedRegion shape(::CreateRectRgn(0, 0, 0, 0));
    const int kind = shape ? ::GetWindowRgn(child, shape.Get()) : ERROR;
    // A child with no region, or one that cannot be read, is excluded as its whole rectangle.
    if (kind != SIMPLEREGION && kind != COMPLEXREGION) {
        ::ExcludeClipRect(dc, b.left, b.top, b.right, b.bottom);
        return;
    }
    // The first call asks for the size and the second fills the buffer; a mismatch falls back to
    // the whole rectangle.
    const DWORD size = ::GetRegionData(shape.Get(), 0, nullptr);
    std::vector<std::byte> bytes(size);
    auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
    if (size == 0 || ::GetRegionData(shape.Get(), size, data) != size) {
        ::ExcludeClipRect(dc, b.left, b.top, b.right, b.bottom);
        return;
    }
    // Each rectangle cut to the child's window: a child that shrank keeps
    // its larger region until its own next paint, and the strip it gave up
    // is the parent's to paint.
    const RECT* parts = reinterpret_cast<const RECT*>(data->Buffer);
    // The region is in the child's window coordinates, so its window rectangle starts at (0,0).
    const RECT window{0, 0, b.right - b.left, b.bottom - b.top};
    for (DWORD i = 0; i < data->rdh.nCount; ++i) {
        RECT part{};
        if (::IntersectRect(&part, &parts[i], &window))
            ::ExcludeClipRect(dc, b.left + part.left, b.top + part.top, b.left + part.right, b.top + part.bottom);
    }
}
}  // namespace

void TSkinCommonData::BlitCacheExcludingControls(TWinControl* control, const TRect& destRect, int offsetX,
                                                 int offsetY, bool corners, HDC dc) {
    // The corners are painted first, even when there is no image to copy.
    if (corners) PaintBorderCorners(*this, 0, cbAllCorners);
    if (CacheEmpty() || !dc) return;
    // The clip changes below are undone when saved goes out of scope.
    SavedDCState saved(dc);
    IntersectClipRect(dc, destRect.Left, destRect.Top, destRect.Right, destRect.Bottom);
    if (control) {
        for (int i = 0; i < control->ControlCount(); ++i) {
            TWinControl* child = control->Controls(i);
            // A graphic child is painted over the image afterwards (its parent's paint).
            if (!child->Visible() || child->IsGraphicControl()) continue;
            const RECT b = child->BoundsRect();
            if (child->HandleAllocated()) ExcludeChildShape(dc, child->Handle(), b);
            else ExcludeClipRect(dc, b.left, b.top, b.right, b.bottom);
        }
    }
    // The offsets choose where in the image to read. offsetX 10 with a destination 100 wide reads
    // image columns 10 to 110.
    CacheImage->Draw(dc, destRect.Left, destRect.Top,
                     {offsetX, offsetY, offsetX + destRect.Width(), offsetY + destRect.Height()});
}

void TSkinCommonData::BlitCacheExcludingWindows(HWND window, const TRect& destRect, int offsetX, int offsetY,
                                                bool corners, HDC dc) {
    if (corners) PaintBorderCorners(*this, 0, cbAllCorners);
    if (CacheEmpty() || !dc) return;
    SavedDCState saved(dc);
    IntersectClipRect(dc, destRect.Left, destRect.Top, destRect.Right, destRect.Bottom);
    ExcludeChildWindows(window, dc);
    CacheImage->Draw(dc, destRect.Left, destRect.Top,
                     {offsetX, offsetY, offsetX + destRect.Width(), offsetY + destRect.Height()});
}

void TSkinCommonData::ExcludeChildWindows(HWND window, HDC dc) {
    for (HWND child : KnownChildWindows(window)) {
        if (!IsWindowVisible(child)) continue;
        RECT b{};
        GetWindowRect(child, &b);
        // The screen rectangle is mapped into the client coordinates of window, which the DC uses.
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&b), 2);
        const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
        const LONG_PTR exStyle = GetWindowLongPtrW(child, GWL_EXSTYLE);
        const TSkinTables* skin = DefaultManager() ? DefaultManager()->Skin() : nullptr;
        if ((style & 7) == 7 && !(exStyle & WS_EX_CLIENTEDGE) && skin) {
            // A skinned MDI child: only its caption band and frame strips are its own.
            const int header = int(SendSkinCommand(child, SKC_GETHEADERHEIGHT));
            int l = 0, r = 0, bt = 0;
            // The widths of the FORM section's border give the strips. Without it the strips are 0
            // wide and only the header band is excluded.
            const int form = skin->SectionIndexOf("FORM");
            if (form >= 0 && skin->IsValidMaskIndex(skin->Section(form).BorderIndex)) {
                const TSkinMaskData& m = skin->Mask(skin->Section(form).BorderIndex);
                l = m.WL;
                r = m.WR;
                bt = m.WB;
            }
            // Only the caption band and the frame strips are excluded; the rest of the child's
            // area stays paintable.
            ExcludeClipRect(dc, b.left, b.top, b.right, b.top + header);
            ExcludeClipRect(dc, b.left, b.top, b.left + l, b.bottom);
            ExcludeClipRect(dc, b.right - r, b.top, b.right, b.bottom);
            ExcludeClipRect(dc, b.left, b.bottom - bt, b.right, b.bottom);
        } else {
            ExcludeChildShape(dc, child, b);
        }
    }
}

int ScrollBarThickness(const TSkinCommonData* data, bool vertical) {
    const auto* scroll = dynamic_cast<const TSkinScrollWndData*>(data);
    const TSkScrollData* own = scroll ? (vertical ? &scroll->VertScrollData : &scroll->HorzScrollData) : nullptr;
    // A negative ScrollWidth means none is set. The manager's width, clamped to 0, is used, or the
    // system's without a manager.
    if (own && own->ScrollWidth() >= 0) return own->ScrollWidth();
    const TSkinManager* manager = data ? data->SkinManager() : nullptr;
    return manager ? std::max(0, manager->ScrollBarWidth()) : ::GetSystemMetrics(SM_CXVSCROLL);
}

namespace {

// The client rectangle (screen) with the bars a scrolling adapter shows
// beside it: the adapter reserves them next to the client, inside the frame.
RECT HoverArea(HWND wnd, const TSkinCommonData* data) {
    RECT area{};
    GetClientRect(wnd, &area);
    MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(&area), 2);
    const LONG_PTR style = GetWindowLongPtrW(wnd, GWL_STYLE);
    // Without a scroll style or a scrolling adapter, only the client rectangle counts.
    if (!(style & (WS_HSCROLL | WS_VSCROLL)) || !SendSkinCommand(wnd, SKC_GETADAPTER)) return area;
    RECT window{};
    GetWindowRect(wnd, &window);
    // A bar is shown only where the window has room for it beside the client.
    auto widen = [&](LONG RECT::*side, int by) {
        RECT wider = area;
        wider.*side += by;
        RECT inside{};
        // The area is widened only when the wider rectangle still lies inside the window's. A bar
        // 17 wide with 10 pixels of frame below the client is not added.
        if (IntersectRect(&inside, &wider, &window) && EqualRect(&inside, &wider)) area = wider;
    };
    if (style & WS_HSCROLL) widen(&RECT::bottom, ScrollBarThickness(data, false));
    if (style & WS_VSCROLL) {
        const int thick = ScrollBarThickness(data, true);
        // A left scroll bar widens the left edge instead of the right.
        if (GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) widen(&RECT::left, -thick);
        else widen(&RECT::right, thick);
    }
    return area;
}

}  // namespace

// The cursor over the window's client area, or over a bar its scrolling
// adapter shows beside it, where the window is not covered.
bool TSkinCommonData::IsMouseOverWindow() {
    HWND wnd = OwnerWindowHandle();
    if (!wnd) return false;
    POINT p{};
    if (!GetCursorPos(&p)) return false;
    const RECT area = HoverArea(wnd, this);
    if (!PtInRect(&area, p)) return false;
    // The window's visible part, its non-client area included.
    WindowDC dc(wnd, WindowDC::WholeWindow{});
    RECT clip{};
    // The clip box of the whole-window DC is the visible part of the window; none visible means no
    // hover.
    if (!dc.Get() || GetClipBox(dc.Get(), &clip) == NULLREGION) return false;
    RECT window{};
    GetWindowRect(wnd, &window);
    // The window DC's coordinates start at the window's top-left corner.
    const POINT local{p.x - window.left, p.y - window.top};
    return PtInRect(&clip, local) != FALSE;
}

// ---- Fades --------------------------------------------------------------------------------

void TSkinCommonData::StopFade() {
    // A timer that is being destroyed is left alone.
    if (!FadeTimer || FadeTimer->IsDestroying()) return;
    FadeTimer->SetEnabled(false);
    // The kind is reset and the three images are freed, so a stopped fade holds no bitmaps.
    FadeTimer->Fade.Kind = kFadeNone;
    FadeTimer->TargetImage.reset();
    FadeTimer->WorkImage.reset();
    FadeTimer->StartImage.reset();
}

bool TSkinCommonData::FadeRunning() const { return FadeTimer && FadeTimer->Enabled(); }

// ---- Skinned-control variants --------------------------------------------------------------

void TSkinCtrlSkinData::SetColorTone(TColor value) {
    if (value == ColorTone) return;
    ColorTone = value;
    // FinishLoading(true) chooses the section again and refreshes the colours before the owner is
    // invalidated.
    FinishLoading(true);
    InvalidateOwner(false);
}

void TSkinCtrlSkinData::SetHUEOffset(int value) {
    if (value == HUEOffset) return;
    HUEOffset = value;
    FinishLoading(true);
    InvalidateOwner(false);
}

void TSkinCtrlSkinData::SetSaturation(int value) {
    if (value == Saturation) return;
    Saturation = value;
    FinishLoading(true);
    InvalidateOwner(false);
}

void TSkScrollData::SetScrollWidth(int value) {
    if (value == scrollWidth_) return;
    scrollWidth_ = value;
    // Only a control's data with a handle gets the frame-change SetWindowPos, so the new width is
    // applied to the non-client area.
    if (HWND wnd = data_ && data_->OwnerControl ? data_->OwnerWindowHandle() : nullptr)
        SetWindowPos(wnd, nullptr, 0, 0, 0, 0, kFrameChangeFlags);
}

void TSkScrollData::SetButtonsSize(int value) {
    if (value == buttonsSize_) return;
    buttonsSize_ = value;
    // The new button size is shown by a non-client repaint sent through the adapter.
    if (HWND wnd = data_ && data_->OwnerControl ? data_->OwnerWindowHandle() : nullptr)
        SendAdapterMessage(wnd, WM_NCPAINT, 1, 0);
}

}  // namespace ad::skin
