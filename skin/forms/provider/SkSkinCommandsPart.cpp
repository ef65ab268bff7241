// The skin commands a skinned form answers, what it does when a skin is
// loaded, refreshed or removed, the parent background it gives its children,
// its alpha, and the skin editor's records it takes over.
#include "skin/forms/provider/SkSkinCommandsPart.h"

#include <algorithm>

#include "framework/RedrawFlags.h"
#include "skin/adapters/SkScrollWnd.h"
#include "skin/engine/skinfile/SkinEditorData.h"
#include "skin/engine/win/SkinDataMessages.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/provider/SkinProvider.h"
#include "skin/forms/SkinTitleBar.h"

namespace ad::skin::forms {

namespace {

// HandleCopyData returns early while this is set, so a copy-data message that arrives during the
// forwarding SendMessage is not forwarded a second time.
bool gEditorGuard = false;  // an editor record is being taken over

// Tries of SetWindowLong on the extended style before giving up.
constexpr int kStyleTries = 3;

// SetWindowLongPtrW returns the previous style, and 0 can mean either failure or a previous style
// of zero. Clearing the last error first tells the two apart: 0 with error 0 counts as success.
// After three failures it returns false, and the callers shown ignore that result.
bool SetExStyleBounded(HWND wnd, LONG_PTR style) {
    for (int i = 0; i < kStyleTries; ++i) {
        ::SetLastError(0);
        const LONG_PTR before = ::SetWindowLongPtrW(wnd, GWL_EXSTYLE, style);
        if (before != 0 || ::GetLastError() == 0) return true;
    }
    return false;
}

}  // namespace

TSkSkinCommandsPart::TSkSkinCommandsPart(TSkinProvider& owner) : TSkProviderPart(owner) {}

TSkSkinCommandsPart::~TSkSkinCommandsPart() = default;

// True only when lParam carries this provider's own manager. A provider without a manager never
// matches, so commands from other managers fall to the other branches.
bool TSkSkinCommandsPart::OwnManager(LPARAM lParam) {
    TSkinManager* manager = owner_.Manager();
    return manager && reinterpret_cast<TSkinManager*>(lParam) == manager;
}

// ---- Skin commands ----

bool TSkSkinCommandsPart::HandleSkinCommandFirst(TMessage& m) {
    // Returning true means the command is answered here. Returning false leaves the message to the
    // caller's further handling, even after acting on it, as for SKC_SKINLOADED and SKC_ENDUPDATE.
    switch (SkinCommandOf(m.WParam)) {
        case SKC_SKINLOADED:
            // The form is prepared only for its own manager's load, and only while no system menu
            // is skinned and the start is not deferred.
            if (OwnManager(m.LParam) && !owner_.SystemMenu().Menu() && !owner_.DeferredStart()) owner_.PrepareForm();
            return false;
        case SKC_SKINREMOVED:
            if (OwnManager(m.LParam)) {
                RemoveSkinFromForm();
            } else {
                HandleSkinCommand(m, owner_.SkinData.get());
                if (owner_.OwnerForm()) BroadcastToChildren(owner_.OwnerForm(), m);
            }
            return true;
        case SKC_ISSKINNED:
            m.Result = 1;
            return true;
        case SKC_ENDUPDATE:
            if (owner_.SkinData && (owner_.SkinData->StateFlags & kMenuChangePending)) {
                // The flag is cleared before CM_MENUCHANGED is sent, so one pending change is
                // reported once. The form must have a handle for the report to go out.
                owner_.SkinData->StateFlags &= uint16_t(~kMenuChangePending);
                if (owner_.OwnerForm() && owner_.OwnerForm()->HandleAllocated()) owner_.OwnerForm()->Perform(CM_MENUCHANGED);
            }
            return false;
        case SKC_GETPARENTBG:
            if (!owner_.Skinned() || !m.LParam) return false;
            AnswerParentBg(*reinterpret_cast<TSkParentBgRequest*>(m.LParam));
            m.Result = 1;
            return true;
        case SKC_SKINSTATE:
            if (!owner_.SkinData) return false;
            if (owner_.SkinData->StateFlags & kSeeThroughUnknown) owner_.SkinData->UpdateSeeThrough(false);
            m.Result = owner_.SkinData->StateFlags;
            return true;
        case SKC_GETAPPLICATION:
            m.Result = reinterpret_cast<LRESULT>(Application);
            return true;
        case SKC_GETCLIENTOFFSET:
            // MAKELONG puts X in the low word and Y in the high word. For example, offsets 4 and
            // 30 give 30 * 65536 + 4 = 1966084.
            m.Result = MAKELONG(owner_.Metrics().ClientOffsetX(), owner_.Metrics().ClientOffsetY());
            return true;
        case SKC_SETSCALE: {
            if (!owner_.SkinData) return false;
            owner_.Captions().ClearHotElement();
            // The old scale is at least 1, so a stored scale of 0 reaches Scale as 1. A wanted
            // value of 0 or less skips rescaling the title, but the skin data and the children
            // still receive the command.
            const int old = std::max(1, owner_.SkinData->ScalePercent);
            const int wanted = int(m.LParam);
            if (wanted > 0) {
                owner_.TitleSettings().Scale(wanted, old);
                if (TSkinTitleBar* bar = owner_.TitleBar()) bar->ScaleItems(wanted);
            }
            HandleSkinCommand(m, owner_.SkinData.get());
            if (owner_.OwnerForm()) BroadcastToChildren(owner_.OwnerForm(), m);
            return true;
        }
        case SKC_GETSCALE:
            // Without skin data the form reports 100.
            m.Result = owner_.SkinData ? owner_.SkinData->ScalePercent : 100;
            return true;
        default: return false;
    }
}

bool TSkSkinCommandsPart::HandleSkinCommandUnskinned(TMessage& m) {
    // Answers the commands a form takes before it is skinned. Any other command returns false for
    // the caller to handle.
    switch (SkinCommandOf(m.WParam)) {
        case SKC_SKINLOADED:
            if (!OwnManager(m.LParam)) return false;
            ReinitAfterSkinLoaded();
            m.Result = 1;
            return true;
        case SKC_GETPROVIDER:
            m.Result = reinterpret_cast<LRESULT>(&owner_);
            return true;
        default: return false;
    }
}

void TSkSkinCommandsPart::HandleSkinCommandSkinned(TMessage& m) {
    // The cases below read SkinData directly, so this handler expects it to be present. Commands
    // not listed here go to the previous window procedure.
    HWND wnd = owner_.Wnd();
    switch (SkinCommandOf(m.WParam)) {
        case SKC_SKINLOADED:
            if (!OwnManager(m.LParam)) return;
            ReinitAfterSkinLoaded();
            owner_.Captions().ForgetTextGlowMasks();
            // Only a visible window has its non-client area refreshed right away.
            if (wnd && ::IsWindowVisible(wnd)) owner_.RefreshNonClient();
            m.Result = 0;
            return;
        case SKC_SKINREFRESH:
            if (OwnManager(m.LParam)) RefreshSkin();
            m.Result = 0;
            return;
        case SKC_GETPROVIDER: m.Result = reinterpret_cast<LRESULT>(&owner_); return;
        case SKC_GETSKINDATA: m.Result = reinterpret_cast<LRESULT>(static_cast<TSkinCommonData*>(owner_.SkinData.get())); return;
        case SKC_ENDUPDATEREDRAW:
            if (owner_.SkinData->Updating) {
                owner_.SkinData->Updating = false;
                if (wnd) ::RedrawWindow(wnd, nullptr, nullptr, kRedrawFrame);
            }
            return;
        case SKC_SETUPDATING:
            // An argument of 1 starts updating, and any other value ends it. The background is
            // marked changed whenever QueryUpdating then reports an update.
            owner_.SkinData->Updating = SkinCommandArgument(m.WParam) == 1;
            if (owner_.SkinData->QueryUpdating()) owner_.SkinData->BgChanged = true;
            m.Result = 0;
            return;
        case SKC_ISUPDATING:
            // Reports 1 only while updating and while no skin animation runs.
            m.Result = owner_.SkinData->Updating && !SkinAnimationRunning() ? 1 : 0;
            return;
        case SKC_BGCHANGED:
            owner_.SkinData->BgChanged = true;
            m.Result = 0;
            return;
        case SKC_HASOWNBG: {
            const TSkinTables* skin = owner_.Skin();
            int answer = 0;
            // The form has its own background when the normal state's image and gradient percents
            // add up to at least 1, or when its border mask paints its centre. For example, 0 + 0
            // with no centre flag gives 0. A non-null LParam receives the same answer.
            if (skin && skin->IsValidSectionIndex(owner_.SkinData->SkinIndex)) {
                const TSkinGenState& normal = skin->Section(owner_.SkinData->SkinIndex).Props[0];
                if (normal.ImagePercent + normal.GradientPercent >= 1) answer = 1;
            }
            if (!answer && skin && skin->IsValidMaskIndex(owner_.SkinData->BorderIndex) &&
                (skin->Mask(owner_.SkinData->BorderIndex).DrawFlags & kMaskPaintCentre))
                answer = 1;
            if (m.LParam) *reinterpret_cast<int*>(m.LParam) = answer;
            m.Result = answer;
            return;
        }
        case SKC_GETBGCOLOR: m.Result = LRESULT(owner_.SkinData->BackgroundColor(0)); return;
        case SKC_CACHEVALID:
            // The cache is rebuilt only for a changed background, and never during a skin
            // animation.
            if (!SkinAnimationRunning() && owner_.SkinData->BgChanged) owner_.PrepareCache();
            m.Result = 0;
            return;
        case SKC_ADAPTCHILDREN:
            // Children are not adapted while the skin data is loading.
            if (!owner_.SkinData->Loading) owner_.Adapters().AdaptChildrenOf(reinterpret_cast<TWinControl*>(m.LParam));
            return;
        case SKC_MOUSELEAVE: owner_.Captions().ClearHotElement(); return;
        case SKC_LOCKREDRAW:
            // Only forms that take their parent's background lock and unlock redraw. Unlocking
            // also repaints the whole window.
            if (TSkinCommonData::UsesParentBg(owner_.SkinData.get())) owner_.HandleMessage(WM_SETREDRAW, 0);
            return;
        case SKC_UNLOCKREDRAW:
            if (TSkinCommonData::UsesParentBg(owner_.SkinData.get())) {
                owner_.HandleMessage(WM_SETREDRAW, 1);
                if (wnd) ::RedrawWindow(wnd, nullptr, nullptr, kRedrawWhole);
            }
            return;
        case SKC_TITLEBARCHANGED:
            // LParam 1 also marks the background changed before the frame repaints.
            if (m.LParam == 1) owner_.SkinData->BgChanged = true;
            owner_.Painter().RepaintFrame();
            return;
        case SKC_GLUEDMOVE:
            // LParam 1 sets the glued-move bit, and any other value clears it.
            owner_.SetFormState(m.LParam == 1 ? (owner_.FormState() | kFsGluedMove) : (owner_.FormState() & ~kFsGluedMove));
            return;
        case SKC_GETFORMFLAG: m.Result = (owner_.FormState() & kFsGluedMove) ? 1 : 0; return;
        case SKC_SETFORMALPHA: SetFormAlpha(int(m.LParam)); return;
        case SKC_FINDBGSECTION: {
            auto* query = reinterpret_cast<TSkSectionQuery*>(m.LParam);
            const TSkinTables* skin = owner_.Skin();
            m.Result = 0;
            if (!query || !skin) return;
            // A query whose top lies inside the header band gets the header section. For example,
            // with a band of 20, Top 10 gets the header. Top 25 gets the form's section when the
            // skin version is at least 10.25 or the section gives its own font; otherwise the
            // result is 0.
            const int band = owner_.TitleSettings().FormHeader().AdditionalHeight;
            if (band >= 1 && skin->IsValidSectionIndex(owner_.Painter().HeaderSectionIndex()) &&
                query->Bounds.Top < band) {
                query->SectionIndex = owner_.Painter().HeaderSectionIndex();
                m.Result = 1;
            } else if (skin->GlobalInfo.Version >= 10.25 ||
                       (skin->IsValidSectionIndex(owner_.SkinData->SkinIndex) &&
                        skin->Section(owner_.SkinData->SkinIndex).GiveOwnFont)) {
                query->SectionIndex = owner_.SkinData->SkinIndex;
                m.Result = 1;
            }
            return;
        }
        case SKC_GETBORDERWIDTH: {
            // The form's own adapter measured the frame without the scroll bars.
            if (owner_.Adapters().ScrollAdapter() && owner_.Adapters().ScrollAdapter()->EdgesKnown()) {
                m.Result = owner_.Adapters().ScrollAdapter()->LeftEdge();
                return;
            }
            // Half the gap between the outer and client widths, for example (816 - 800) / 2 = 8. A
            // gap of 0 falls back to the value passed in LParam.
            const int half = (owner_.OwnerForm()->Width() - owner_.OwnerForm()->ClientWidth()) / 2;
            m.Result = half != 0 ? half : m.LParam;
            return;
        }
        default: owner_.CallPrevious(m); return;
    }
}

// Resolves sections, the system menu, the captions and the active state again for the new skin. It
// ends by marking the region pending, so the next frame paint shapes the form with the new masks.
void TSkSkinCommandsPart::ReinitAfterSkinLoaded() {
    owner_.StopButtonAnimations();
    owner_.Painter().ResolveOwnSections();
    if (owner_.SkinData) owner_.SkinData->ResolveSectionIndexes(true);
    owner_.SystemMenu().UpdateSysMenuStyle(true);
    owner_.Captions().InitCaptionElements();
    HWND wnd = owner_.Wnd();
    // The form counts as active (1) only when its window is the active window.
    owner_.SetFormActive(wnd && ::GetActiveWindow() == wnd ? 1 : 0);
    TSkinManager* manager = owner_.Manager();
    // Menus and labels are skinned only with a manager present and no skin load in progress.
    if (manager && !SkinLoading()) {
        owner_.Adapters().SkinMenus(true);
        owner_.Adapters().AdaptLabels(true);
    }
    if (owner_.SkinData) owner_.SkinData->BgChanged = true;
    owner_.MenuLine().ForgetCount();
    owner_.Region().SetPending();
    owner_.Adapters().CreateAdapter();
}

// Steps up to freeing the border window run even for a form being destroyed. The rest runs only
// for a live form. The skin data and children receive a synthesized SKC_SKINREMOVED carrying this
// provider's manager.
void TSkSkinCommandsPart::RemoveSkinFromForm() {
    owner_.Moves().CancelMoves();
    owner_.StopButtonAnimations();
    owner_.Adapters().FreeScrollAdapter();
    TMessage removed{SKM_SKINCMD, SkinCommandWParam(SKC_SKINREMOVED), LPARAM(owner_.Manager()), 0};
    if (owner_.SkinData) HandleSkinCommand(removed, owner_.SkinData.get());
    owner_.MenuLine().ForgetCount();
    owner_.Painter().ForgetTitleSections();
    if (owner_.OwnerForm()) BroadcastToChildren(owner_.OwnerForm(), removed);
    owner_.Adapters().RemoveAdapter();
    owner_.Border().Free();
    if (!owner_.OwnerForm() || owner_.OwnerForm()->Destroying()) return;
    owner_.Border().UpdateWornFrame(false);
    owner_.Adapters().SkinMenus(false);
    owner_.MenuLine().Restore();
    owner_.SystemMenu().UpdateSysMenuStyle(false);
    HWND wnd = owner_.Wnd();
    // While the MDI parent is busy, the region stays on the window and is not marked pending.
    if (wnd && owner_.Metrics().HasBorder() && !owner_.MDIParent().Busy()) {
        TSkRegionPart::SetWindowRegion(wnd, nullptr, TRUE);
        owner_.Region().SetPending();
    }
    // The colour reverts to clBtnFace only for forms on the global colour without a custom one.
    if (owner_.UseGlobalColor() && owner_.SkinData && !owner_.SkinData->CustomColor()) owner_.OwnerForm()->SetColor(clBtnFace);
    owner_.Adapters().AdaptLabels(false);
    if (owner_.SkinData && owner_.SkinData->CacheImage) owner_.SkinData->CacheImage.reset();
    owner_.Captions().ForgetButtonArea();
    owner_.Captions().Forget();
    if (wnd) ::RedrawWindow(wnd, nullptr, nullptr, kRedrawWhole);
}

// A hidden form that is not frozen stops after the adapter, menu and region work. A frozen one
// takes the new background flag and colour but skips the border update and the redraws.
void TSkSkinCommandsPart::RefreshSkin() {
    owner_.Adapters().CreateAdapter();
    if (owner_.DrawNonClientArea() && owner_.DrawClientArea) owner_.Adapters().UpdateScrollAdapter();
    if (!SkinLoading()) {
        owner_.MenuLine().Init();
        owner_.Adapters().SkinMenus(true);
    }
    owner_.MenuLine().ForgetCount();
    if (owner_.Metrics().HasBorder()) owner_.Region().SetPending();
    HWND wnd = owner_.Wnd();
    // A form frozen for a skin change takes its new state now and draws once
    // when it is let go (ShowNewLook).
    const bool frozen = (owner_.FormState() & kFsFrozen) != 0;
    if (!wnd || (!frozen && !::IsWindowVisible(wnd))) return;
    owner_.SkinData->BgChanged = true;
    if (!frozen) {
        if (TSkinManager* manager = owner_.Manager()) owner_.Border().UpdateBorderForm(manager->ExtendedBorders());
        if (!SkinAnimationRunning())
            ::RedrawWindow(wnd, nullptr, nullptr, kRedrawWhole);
    }
    if (TSkinManager* manager = owner_.Manager(); manager && owner_.UseGlobalColor() && !owner_.SkinData->CustomColor())
        owner_.OwnerForm()->SetColor(manager->FormColor());
    owner_.SkinData->Updating = false;
    if (!frozen && owner_.BorderForm()) owner_.BorderForm()->UpdateBorderWindow(true);
}

void TSkSkinCommandsPart::AnswerParentBg(TSkParentBgRequest& request) {
    // Offsets start at 0. The cache is prepared when the background changed or the cache is
    // unusable, unless the form is updating without a running show animation.
    request.OffsetX = request.OffsetY = 0;
    if ((owner_.SkinData->BgChanged || !owner_.Painter().CacheUsable()) && (!owner_.SkinData->Updating || owner_.Animations().ShowRunning()))
        owner_.PrepareCache();
    const int cx = owner_.Metrics().ClientOffsetX(), cy = owner_.Metrics().ClientOffsetY();
    if (request.PaintIntoDC) {
        request.OffsetX += cx;
        request.OffsetY += cy;
    }
    // A form with its own OnPaint and a usable cache gets the cache image, offset by the client
    // origin, and nothing else.
    if (owner_.OwnerForm()->OnPaint && owner_.Painter().CacheUsable()) {
        request.Bmp = owner_.SkinData->CacheImage->View();
        request.OffsetX = cx;
        request.OffsetY = cy;
        request.Kind = pbImage;
        return;
    }
    const TSkinTables* skin = owner_.Skin();
    // The state index is clamped to the section's states. For example, with 2 states and
    // FormActive 1 the index is 1; with 0 states the upper bound max(0, -1) gives 0.
    const int sections = skin && skin->IsValidSectionIndex(owner_.SkinData->SkinIndex) ? skin->Section(owner_.SkinData->SkinIndex).States : 1;
    owner_.SkinData->AnswerBgRequest(request, std::clamp(owner_.FormActive(), 0, std::max(0, sections - 1)), owner_.Wnd());
    // An image answer without a bitmap falls back to the cache when it is not painted into a DC.
    if (request.Kind == pbImage && !request.PaintIntoDC && request.Bmp.Empty() && owner_.Painter().CacheUsable())
        request.Bmp = owner_.SkinData->CacheImage->View();
    request.OffsetX += cx;
    request.OffsetY += cy;
    // The borders shrink by the client offset and never go below 0. For example, Left 3 with cx 4
    // becomes 0.
    if (cx || cy) {
        request.Borders.Left = std::max(0, request.Borders.Left - cx);
        request.Borders.Top = std::max(0, request.Borders.Top - cy);
    }
}

// Only a visible window changes. 255 removes the layered style. Any other value makes the window
// layered and is clamped to 0..255, so 300 gives 255 while staying layered and -5 gives 0.
void TSkSkinCommandsPart::SetFormAlpha(int alpha) {
    HWND wnd = owner_.Wnd();
    if (!wnd || !::IsWindowVisible(wnd)) return;
    const LONG_PTR ex = ::GetWindowLongPtrW(wnd, GWL_EXSTYLE);
    if (alpha != 255) {
        if (!(ex & WS_EX_LAYERED)) SetExStyleBounded(wnd, ex | WS_EX_LAYERED);
        ::SetLayeredWindowAttributes(wnd, 0, BYTE(std::clamp(alpha, 0, 255)), LWA_ALPHA);
    } else if (ex & WS_EX_LAYERED) {
        SetExStyleBounded(wnd, ex & ~LONG_PTR(WS_EX_LAYERED));
    }
}

// ---- The skin editor's data ----

void TSkSkinCommandsPart::HandleCopyData(TMessage& m) {
    // The previous handler goes first. The record is taken over only if that handler returned 0
    // and this form's handle is the editor's link window.
    owner_.CallPrevious(m);
    if (m.Result != 0 || !owner_.OwnerForm() || !owner_.OwnerForm()->HandleAllocated() || owner_.OwnerForm()->Handle() != SkinEditorLinkWindow() || gEditorGuard)
        return;
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(m.LParam);
    // The record comes from another process: only a whole one with the marker counts.
    if (!data || data->dwData != kEditorCopyDataId || !data->lpData || data->cbData < kEditorRecordSize) return;
    TSkinEditorData record;
    // A record that fails to read is dropped and the result stays 0.
    if (!ReadEditorData(data->lpData, data->cbData, record)) return;
    gEditorGuard = true;
    // The application window's hook keeps the record and applies it later.
    if (Application && Application->Handle())
        m.Result = ::SendMessageW(Application->Handle(), WM_COPYDATA, m.WParam, m.LParam);
    gEditorGuard = false;
}

void TSkSkinCommandsPart::HandleEditorCommand(TMessage& m) {
    // Command 3 reaches the previous handler with WParam set to 0. Command 4 is answered 1 here.
    // Other commands pass on unchanged.
    switch (m.WParam) {
        case 1: owner_.OwnerForm()->Close(); return;  // the last thing done: the form may be gone afterwards
        case 3: m.WParam = 0; owner_.CallPrevious(m); return;
        case 4: m.Result = 1; return;
        default: owner_.CallPrevious(m); return;
    }
}

}  // namespace ad::skin::forms
