// The provider's window procedure: the skin commands it answers in every
// state, the unskinned path, and the message table of a skinned form (the
// non-client mouse goes to SkNonClientMouse.h); the skin editor's data.
// Whatever it leaves goes to the form's previous window procedure.
#include <algorithm>

#include "framework/Menus.h"
#include "framework/RedrawFlags.h"
#include "skin/adapters/SkScrollWnd.h"
#include "skin/engine/skinfile/SkinEditorData.h"
#include "skin/engine/skinfile/SkinMessages.h"
#include "skin/engine/win/SkinDataMessages.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/engine/win/SkinDwm.h"
#include "skin/forms/SkinComposition.h"
#include "skin/forms/SkGlowEffect.h"
#include "skin/forms/SkGlowForm.h"
#include "skin/forms/SkinFormAnimation.h"
#include "skin/forms/SkinFormMetrics.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/SkinProvider.h"
#include "skin/forms/SkinMDIForm.h"
#include "skin/forms/SkinMenus.h"
#include "skin/forms/SkMinTimer.h"
#include "skin/forms/SkinTitleBar.h"

#include <windowsx.h>  // after the engine headers: it defines SetWindowRedraw as a macro

namespace ad::skin::forms {

namespace {

HWND gEditorLink = nullptr;  // the form the skin editor talks to
bool gEditorGuard = false;   // an editor record is being taken over
bool gSessionEnding = false; // the system asked whether the session may end

// How long the end of a session waits for running form animations.
constexpr ULONGLONG kEndSessionWaitMs = 2000;

// Tries of SetWindowLong on the extended style before giving up.
constexpr int kStyleTries = 3;

bool SetExStyleBounded(HWND wnd, LONG_PTR style) {
    for (int i = 0; i < kStyleTries; ++i) {
        ::SetLastError(0);
        const LONG_PTR before = ::SetWindowLongPtrW(wnd, GWL_EXSTYLE, style);
        if (before != 0 || ::GetLastError() == 0) return true;
    }
    return false;
}

}  // namespace

bool SkinSessionEnding() { return gSessionEnding; }
HWND SkinEditorLinkWindow() { return gEditorLink; }
void SetSkinEditorLinkWindow(HWND wnd) { gEditorLink = wnd; }

void TSkinProvider::CallPrevious(TMessage& m) {
    m.Result = subclass_ ? subclass_->CallNext(m)
                         : ::DefWindowProcW(form_ ? form_->Handle() : nullptr, m.Msg, m.WParam, m.LParam);
}

bool TSkinProvider::OwnManager(LPARAM lParam) {
    TSkinManager* manager = Manager();
    return manager && reinterpret_cast<TSkinManager*>(lParam) == manager;
}

// ---- Skin commands ----

bool TSkinProvider::HandleSkinCommandFirst(TMessage& m) {
    switch (SkinCommandOf(m.WParam)) {
        case SKC_SKINLOADED:
            if (OwnManager(m.LParam) && !systemMenu_.Menu() && !deferredStart_) PrepareForm();
            return false;
        case SKC_SKINREMOVED:
            if (OwnManager(m.LParam)) {
                RemoveSkinFromForm();
            } else {
                HandleSkinCommand(m, SkinData.get());
                if (form_) BroadcastToChildren(form_, m);
            }
            return true;
        case SKC_ISSKINNED:
            m.Result = 1;
            return true;
        case SKC_ENDUPDATE:
            if (SkinData && (SkinData->StateFlags & kMenuChangePending)) {
                SkinData->StateFlags &= uint16_t(~kMenuChangePending);
                if (form_ && form_->HandleAllocated()) form_->Perform(CM_MENUCHANGED);
            }
            return false;
        case SKC_GETPARENTBG:
            if (!Skinned() || !m.LParam) return false;
            AnswerParentBg(*reinterpret_cast<TSkParentBgRequest*>(m.LParam));
            m.Result = 1;
            return true;
        case SKC_SKINSTATE:
            if (!SkinData) return false;
            if (SkinData->StateFlags & kSeeThroughUnknown) SkinData->UpdateSeeThrough(false);
            m.Result = SkinData->StateFlags;
            return true;
        case SKC_GETAPPLICATION:
            m.Result = reinterpret_cast<LRESULT>(Application);
            return true;
        case SKC_GETCLIENTOFFSET:
            m.Result = MAKELONG(metrics_.ClientOffsetX(), metrics_.ClientOffsetY());
            return true;
        case SKC_SETSCALE: {
            if (!SkinData) return false;
            captions_.ClearHotElement();
            const int old = std::max(1, SkinData->ScalePercent);
            const int wanted = int(m.LParam);
            if (wanted > 0) {
                AddedTitle.Font.SetHeight(::MulDiv(AddedTitle.Font.Height(), wanted, old));
                FormHeader.AdditionalHeight = ::MulDiv(FormHeader.AdditionalHeight, wanted, old);
                if (TSkinTitleBar* bar = TitleBar()) bar->ScaleItems(wanted);
            }
            HandleSkinCommand(m, SkinData.get());
            if (form_) BroadcastToChildren(form_, m);
            return true;
        }
        case SKC_GETSCALE:
            m.Result = SkinData ? SkinData->ScalePercent : 100;
            return true;
        default: return false;
    }
}

bool TSkinProvider::HandleSkinCommandUnskinned(TMessage& m) {
    switch (SkinCommandOf(m.WParam)) {
        case SKC_SKINLOADED:
            if (!OwnManager(m.LParam)) return false;
            ReinitAfterSkinLoaded();
            m.Result = 1;
            return true;
        case SKC_GETPROVIDER:
            m.Result = reinterpret_cast<LRESULT>(this);
            return true;
        default: return false;
    }
}

void TSkinProvider::HandleSkinCommandSkinned(TMessage& m) {
    HWND wnd = Wnd();
    switch (SkinCommandOf(m.WParam)) {
        case SKC_SKINLOADED:
            if (!OwnManager(m.LParam)) return;
            ReinitAfterSkinLoaded();
            captions_.ForgetTextGlowMasks();
            if (wnd && ::IsWindowVisible(wnd)) RefreshNonClient();
            m.Result = 0;
            return;
        case SKC_SKINREFRESH:
            if (OwnManager(m.LParam)) RefreshSkin();
            m.Result = 0;
            return;
        case SKC_GETPROVIDER: m.Result = reinterpret_cast<LRESULT>(this); return;
        case SKC_GETSKINDATA: m.Result = reinterpret_cast<LRESULT>(static_cast<TSkinCommonData*>(SkinData.get())); return;
        case SKC_ENDUPDATEREDRAW:
            if (SkinData->Updating) {
                SkinData->Updating = false;
                if (wnd) ::RedrawWindow(wnd, nullptr, nullptr, kRedrawFrame);
            }
            return;
        case SKC_SETUPDATING:
            SkinData->Updating = SkinCommandArgument(m.WParam) == 1;
            if (SkinData->QueryUpdating()) SkinData->BgChanged = true;
            m.Result = 0;
            return;
        case SKC_ISUPDATING:
            m.Result = SkinData->Updating && !SkinAnimationRunning() ? 1 : 0;
            return;
        case SKC_BGCHANGED:
            SkinData->BgChanged = true;
            m.Result = 0;
            return;
        case SKC_HASOWNBG: {
            const TSkinTables* skin = Skin();
            int answer = 0;
            if (skin && skin->IsValidSectionIndex(SkinData->SkinIndex)) {
                const TSkinGenState& normal = skin->Section(SkinData->SkinIndex).Props[0];
                if (normal.ImagePercent + normal.GradientPercent >= 1) answer = 1;
            }
            if (!answer && skin && skin->IsValidMaskIndex(SkinData->BorderIndex) &&
                (skin->Mask(SkinData->BorderIndex).DrawFlags & kMaskPaintCentre))
                answer = 1;
            if (m.LParam) *reinterpret_cast<int*>(m.LParam) = answer;
            m.Result = answer;
            return;
        }
        case SKC_GETBGCOLOR: m.Result = LRESULT(SkinData->BackgroundColor(0)); return;
        case SKC_CACHEVALID:
            if (!SkinAnimationRunning() && SkinData->BgChanged) PrepareCache();
            m.Result = 0;
            return;
        case SKC_ADAPTCHILDREN:
            if (!SkinData->Loading) adapters_.AdaptChildrenOf(reinterpret_cast<TWinControl*>(m.LParam));
            return;
        case SKC_MOUSELEAVE: captions_.ClearHotElement(); return;
        case SKC_LOCKREDRAW:
            if (TSkinCommonData::UsesParentBg(SkinData.get())) HandleMessage(WM_SETREDRAW, 0);
            return;
        case SKC_UNLOCKREDRAW:
            if (TSkinCommonData::UsesParentBg(SkinData.get())) {
                HandleMessage(WM_SETREDRAW, 1);
                if (wnd) ::RedrawWindow(wnd, nullptr, nullptr, kRedrawWhole);
            }
            return;
        case SKC_TITLEBARCHANGED:
            if (m.LParam == 1) SkinData->BgChanged = true;
            painter_.RepaintFrame();
            return;
        case SKC_GLUEDMOVE:
            SetFormState(m.LParam == 1 ? (formState_ | kFsGluedMove) : (formState_ & ~kFsGluedMove));
            return;
        case SKC_GETFORMFLAG: m.Result = (formState_ & kFsGluedMove) ? 1 : 0; return;
        case SKC_SETFORMALPHA: SetFormAlpha(int(m.LParam)); return;
        case SKC_FINDBGSECTION: {
            auto* query = reinterpret_cast<TSkSectionQuery*>(m.LParam);
            const TSkinTables* skin = Skin();
            m.Result = 0;
            if (!query || !skin) return;
            if (FormHeader.AdditionalHeight >= 1 && skin->IsValidSectionIndex(painter_.HeaderSectionIndex()) &&
                query->Bounds.Top < FormHeader.AdditionalHeight) {
                query->SectionIndex = painter_.HeaderSectionIndex();
                m.Result = 1;
            } else if (skin->GlobalInfo.Version >= 10.25 ||
                       (skin->IsValidSectionIndex(SkinData->SkinIndex) &&
                        skin->Section(SkinData->SkinIndex).GiveOwnFont)) {
                query->SectionIndex = SkinData->SkinIndex;
                m.Result = 1;
            }
            return;
        }
        case SKC_GETBORDERWIDTH: {
            // The form's own adapter measured the frame without the scroll bars.
            if (adapters_.ScrollAdapter() && adapters_.ScrollAdapter()->EdgesKnown()) {
                m.Result = adapters_.ScrollAdapter()->LeftEdge();
                return;
            }
            const int half = (form_->Width() - form_->ClientWidth()) / 2;
            m.Result = half != 0 ? half : m.LParam;
            return;
        }
        default: CallPrevious(m); return;
    }
}

void TSkinProvider::ReinitAfterSkinLoaded() {
    StopButtonAnimations();
    painter_.ResolveOwnSections();
    if (SkinData) SkinData->ResolveSectionIndexes(true);
    systemMenu_.UpdateSysMenuStyle(true);
    captions_.InitCaptionElements();
    HWND wnd = Wnd();
    formActive_ = wnd && ::GetActiveWindow() == wnd ? 1 : 0;
    TSkinManager* manager = Manager();
    if (manager && !SkinLoading()) {
        adapters_.SkinMenus(true);
        adapters_.AdaptLabels(true);
    }
    if (SkinData) SkinData->BgChanged = true;
    menuLine_.ForgetCount();
    region_.SetPending();
    adapters_.CreateAdapter();
}

void TSkinProvider::RemoveSkinFromForm() {
    StopButtonAnimations();
    adapters_.FreeScrollAdapter();
    TMessage removed{SKM_SKINCMD, SkinCommandWParam(SKC_SKINREMOVED), LPARAM(Manager()), 0};
    if (SkinData) HandleSkinCommand(removed, SkinData.get());
    menuLine_.ForgetCount();
    painter_.ForgetTitleSections();
    if (form_) BroadcastToChildren(form_, removed);
    adapters_.RemoveAdapter();
    border_.Free();
    if (!form_ || form_->Destroying()) return;
    adapters_.SkinMenus(false);
    menuLine_.Restore();
    systemMenu_.UpdateSysMenuStyle(false);
    HWND wnd = Wnd();
    if (wnd && metrics_.HasBorder() && !mdiParent_.Busy()) {
        TSkFormRegion::SetWindowRegion(wnd, nullptr, TRUE);
        region_.SetPending();
    }
    if (useGlobalColor_ && SkinData && !SkinData->CustomColor()) form_->SetColor(clBtnFace);
    adapters_.AdaptLabels(false);
    if (SkinData && SkinData->CacheImage) SkinData->CacheImage.reset();
    captions_.ForgetButtonArea();
    captions_.Forget();
    if (wnd) ::RedrawWindow(wnd, nullptr, nullptr, kRedrawWhole);
}

void TSkinProvider::RefreshSkin() {
    adapters_.CreateAdapter();
    if (drawNonClientArea_ && DrawClientArea) adapters_.UpdateScrollAdapter();
    if (!SkinLoading()) {
        menuLine_.Init();
        adapters_.SkinMenus(true);
    }
    menuLine_.ForgetCount();
    if (metrics_.HasBorder()) region_.SetPending();
    HWND wnd = Wnd();
    // A form frozen for a skin change takes its new state now and draws once
    // when it is let go (ShowNewLook).
    const bool frozen = (formState_ & kFsFrozen) != 0;
    if (!wnd || (!frozen && !::IsWindowVisible(wnd))) return;
    SkinData->BgChanged = true;
    if (!frozen) {
        if (TSkinManager* manager = Manager()) border_.UpdateBorderForm(manager->ExtendedBorders());
        if (!SkinAnimationRunning())
            ::RedrawWindow(wnd, nullptr, nullptr, kRedrawWhole);
    }
    if (TSkinManager* manager = Manager(); manager && useGlobalColor_ && !SkinData->CustomColor())
        form_->SetColor(manager->FormColor());
    SkinData->Updating = false;
    if (!frozen && BorderForm()) BorderForm()->UpdateBorderWindow(true);
}

void TSkinProvider::AnswerParentBg(TSkParentBgRequest& request) {
    request.OffsetX = request.OffsetY = 0;
    if ((SkinData->BgChanged || !painter_.CacheUsable()) && (!SkinData->Updating || animations_.ShowRunning()))
        PrepareCache();
    const int cx = metrics_.ClientOffsetX(), cy = metrics_.ClientOffsetY();
    if (request.PaintIntoDC) {
        request.OffsetX += cx;
        request.OffsetY += cy;
    }
    if (form_->OnPaint && painter_.CacheUsable()) {
        request.Bmp = SkinData->CacheImage->View();
        request.OffsetX = cx;
        request.OffsetY = cy;
        request.Kind = pbImage;
        return;
    }
    const TSkinTables* skin = Skin();
    const int sections = skin && skin->IsValidSectionIndex(SkinData->SkinIndex) ? skin->Section(SkinData->SkinIndex).States : 1;
    SkinData->AnswerBgRequest(request, std::clamp(formActive_, 0, std::max(0, sections - 1)), Wnd());
    if (request.Kind == pbImage && !request.PaintIntoDC && request.Bmp.Empty() && painter_.CacheUsable())
        request.Bmp = SkinData->CacheImage->View();
    request.OffsetX += cx;
    request.OffsetY += cy;
    if (cx || cy) {
        request.Borders.Left = std::max(0, request.Borders.Left - cx);
        request.Borders.Top = std::max(0, request.Borders.Top - cy);
    }
}

void TSkinProvider::SetFormAlpha(int alpha) {
    HWND wnd = Wnd();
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

void TSkinProvider::HandleCopyData(TMessage& m) {
    CallPrevious(m);
    if (m.Result != 0 || !form_ || !form_->HandleAllocated() || form_->Handle() != gEditorLink || gEditorGuard)
        return;
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(m.LParam);
    // The record comes from another process: only a whole one with the marker counts.
    if (!data || data->dwData != kEditorCopyDataId || !data->lpData || data->cbData < kEditorRecordSize) return;
    TSkinEditorData record;
    if (!ReadEditorData(data->lpData, data->cbData, record)) return;
    gEditorGuard = true;
    // The application window's hook keeps the record and applies it later.
    if (Application && Application->Handle())
        m.Result = ::SendMessageW(Application->Handle(), WM_COPYDATA, m.WParam, m.LParam);
    gEditorGuard = false;
}

// ---- The window procedure ----

void TSkinProvider::WndProc(TMessage& m) {
    if (m.Msg == SKM_SKINCMD && HandleSkinCommandFirst(m)) return;
    // Owner-drawn menu items are answered here as the form answers them: a
    // popup's many measure and draw messages then cross one link less of the
    // window's subclass chain (each link costs property look-ups).
    if ((m.Msg == WM_MEASUREITEM || m.Msg == WM_DRAWITEM) && TMenuItem::HandleOwnerDrawMessage(m.Msg, m.LParam)) {
        m.Result = TRUE;
        return;
    }
    // Items added since the form's menus were switched on get the skin's handlers too.
    if (m.Msg == WM_INITMENUPOPUP)
        if (TSkinManager* manager = Manager())
            if (TSkinMenusLink* menus = manager->SkinableMenus()) menus->InitMenuPopup(reinterpret_cast<HMENU>(m.WParam));
    if (m.Msg == FormAnimationDoneMessage()) {
        // A finished animation goes now, outside its own timer.
        if (animations_.Run() && (!animations_.Run()->Animation || !animations_.Run()->Animation->Running()))
            animations_.FreeRun();
        return;
    }
    // The first paint starts skinning too: painted unskinned, the window would
    // be painted again as soon as its frame is skinned. So does the show that
    // comes just before it, which then finds the form's shape known.
    if (deferredStart_ && (m.Msg == WM_NCHITTEST || m.Msg == WM_NCPAINT || m.Msg == WM_PAINT ||
                           (m.Msg == WM_SHOWWINDOW && m.WParam) ||
                           (m.Msg == CM_SHOWINGCHANGED && form_ && form_->Showing())))
        RunDeferredStart();
    if (!form_ || form_->Destroying() || !SkinData || !SkinData->IsSkinActive() || deferredStart_) {
        if (m.Msg == SKM_SKINCMD && HandleSkinCommandUnskinned(m)) return;
        if (m.Msg == WM_PRINT && m.WParam && form_) {
            HDC dc = reinterpret_cast<HDC>(m.WParam);
            TCanvas(dc).FillRect(TRect{0, 0, form_->Width(), form_->Height()}, form_->Color());
            form_->Perform(WM_PAINT, m.WParam, m.LParam);
            return;
        }
        // A form shown without the skin still takes the manager's scale.
        if (m.Msg == CM_VISIBLECHANGED && m.WParam && form_ && !form_->Destroying())
            if (TSkinManager* manager = Manager()) manager->ScaleControl(form_, 100);
        CallPrevious(m);
        return;
    }
    switch (m.Msg) {
        case SKM_SKINCMD: HandleSkinCommandSkinned(m); return;
        case WM_NCHITTEST: ncMouse_.WMNCHitTest(m); return;
        case WM_INITMENUPOPUP:
            if (!mdiParent_.InitWindowMenu(m)) CallPrevious(m);
            return;
        case WM_COMMAND:
            if (mdiParent_.Made() && mdiParent_.Made()->HandleCommand(m.WParam)) {
                m.Result = 0;
                return;
            }
            CallPrevious(m);
            return;
        case WM_NCPAINT: painter_.WMNCPaint(m); return;
        case WM_NCACTIVATE: WMNCActivate(m); return;
        case WM_NCMOUSEMOVE: ncMouse_.WMNCMouseMove(m); return;
        case WM_NCLBUTTONDOWN: ncMouse_.WMNCLButtonDown(m); return;
        case WM_NCLBUTTONUP:
        case WM_LBUTTONUP:
            if (moves_.OutlineSizingActive()) {
                moves_.EndOutlineSizing(ncMouse_.ScreenPointOf(m));
                m.Result = 0;
                return;
            }
            ncMouse_.WMNCLButtonUp(m);
            return;
        case WM_CAPTURECHANGED:
            // Capture taken away (Escape, another window): the outline goes, nothing moves.
            if (moves_.OutlineSizingActive() && reinterpret_cast<HWND>(m.LParam) != Wnd())
                moves_.EndOutlineSizing({}, true);
            CallPrevious(m);
            return;
        case WM_NCLBUTTONDBLCLK: ncMouse_.WMNCLButtonDblClk(m); return;
        case WM_NCRBUTTONDOWN: ncMouse_.WMNCRButtonDown(m); return;
        case WM_NCRBUTTONUP: ncMouse_.WMNCRButtonUp(m); return;
        case WM_MOUSELEAVE:
        case WM_NCMOUSELEAVE:
        case CM_MOUSELEAVE: ncMouse_.WMMouseLeave(m); return;
        case WM_MOUSEMOVE:
            if (moves_.OutlineSizingActive()) {
                moves_.DrawOutline(ncMouse_.ScreenPointOf(m));
                m.Result = 0;
                return;
            }
            CallPrevious(m);
            if (HotElement() > 0) SetHotElement(0, true);
            if (TSkinManager* manager = Manager(); manager && manager->HoverWindow() == Wnd())
                manager->SetHoverWindow(nullptr);
            return;
        case WM_MOVE:
            StopButtonAnimations();
            ClearAllGlows(false);
            if (!BorderForm() && !(formState_ & (kFsMinimizing | kFsRestoring)) && ::IsWindowVisible(Wnd()))
                if (TSkinManager* manager = Manager(); manager && manager->ExtendedBorders() && border_.BorderFormWanted())
                    border_.UpdateBorderForm(true);
            CallPrevious(m);
            snap_.MoveGluedForms(false);
            return;
        case WM_EXITSIZEMOVE:
            CallPrevious(m);
            // A move or size of a form with a border window ended: the glow windows are told to repaint.
            if (BorderForm())
                for (HWND glowWnd : glow::GlowWindows()) SendSkinCommand(glowWnd, SKC_REPAINT);
            return;
        case WM_SIZING:
            CallPrevious(m);
            if (BorderForm()) BorderForm()->UpdateBorderWindow(false);
            return;
        case WM_SIZE: WMSize(m); return;
        case WM_ACTIVATE:
            CallPrevious(m);
            if (LOWORD(m.WParam) != WA_INACTIVE) TakeActivation();
            snap_.UpdateGluedForms();
            if (form_->Showing()) {
                if (!adapters_.ScrollAdapter()) adapters_.UpdateScrollAdapter();
                menuLine_.ForgetCount();
                if (LOWORD(m.WParam) == WA_ACTIVE) {
                    // Menus the form made since the skin came are the skin's from now on.
                    if (Skinned()) adapters_.SkinMenus(true);
                    if (systemMenu_.Menu()) systemMenu_.Menu()->UpdateItems(false);
                    if (!drawNonClientArea_) SkinData->Updating = false;
                }
                if (LOWORD(m.WParam) != WA_INACTIVE && form_->BorderStyle == TFormBorderStyle::bsNone)
                    RepaintChildControls(form_);
                // A header band with a look of its own for the active form.
                if (const TSkinTables* skin = Skin(); skin && FormHeader.AdditionalHeight > 0 &&
                    skin->IsValidSectionIndex(painter_.HeaderSectionIndex()) &&
                    skin->Section(painter_.HeaderSectionIndex()).States > 1)
                    RepaintChildControls(form_);
            }
            return;
        case WM_SETREDRAW:
            CallPrevious(m);
            return;
        case WM_SETTEXT: WMSetText(m); return;
        case WM_PAINT: painter_.WMPaint(m); return;
        case WM_ERASEBKGND: painter_.WMEraseBkgnd(m); return;
        case WM_SHOWWINDOW: WMShowWindow(m); return;
        case WM_SETTINGCHANGE:
            SkinData->BgChanged = true;
            if (m.WParam == SPI_SETNONCLIENTMETRICS) {  // the caption and menu fonts changed
                titleLayout_.ForgetCaptionFont();
                menuLine_.ForgetFont();
            }
            // The taskbar moved: a running minimise or restore heads for its new place.
            if (m.WParam == SPI_SETWORKAREA)
                if (auto* timer = dynamic_cast<TSkMinTimer*>(animations_.Timer())) timer->Retarget();
            CallPrevious(m);
            return;
        case WM_GETMINMAXINFO:
            if (m.LParam) metrics_.GetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(m.LParam));
            CallPrevious(m);
            return;
        case WM_WINDOWPOSCHANGING:
            if (auto* pos = reinterpret_cast<WINDOWPOS*>(m.LParam);
                pos && ScreenSnap && !(pos->flags & SWP_NOMOVE) && form_->Showing() && !metrics_.IsZoomed() &&
                !metrics_.IsIconic()) {
                int x = pos->x, y = pos->y;
                snap_.SnapToEdges(x, y);
                pos->x = x;
                pos->y = y;
            }
            WMWindowPosChanging(m);
            return;
        case WM_WINDOWPOSCHANGED: WMWindowPosChanged(m); return;
        case WM_COPYDATA: HandleCopyData(m); return;
        case WM_STYLECHANGED: WMStyleChanged(m); return;
        case WM_SETICON:
            CallPrevious(m);
            if (m.LParam && form_->Showing() && !SkinAnimationRunning()) RefreshNonClient();
            return;
        case WM_ENTERIDLE: m.Result = 0; return;
        case WM_PARENTNOTIFY: WMParentNotify(m); return;
        case WM_SYSCOMMAND: WMSysCommand(m); return;
        case WM_DWMSENDICONICTHUMBNAIL:
            if (!DwmTable().SetIconicThumbnail) {
                CallPrevious(m);
                return;
            }
            m.Result = SetIconicThumbnail(Wnd(), *this, HIWORD(m.LParam), LOWORD(m.LParam)) ? 0 : 1;
            return;
        case WM_DWMSENDICONICLIVEPREVIEWBITMAP:
            if (!DwmTable().SetIconicLivePreviewBitmap) {
                CallPrevious(m);
                return;
            }
            m.Result = SetLivePreviewBitmap(Wnd(), *this) ? 0 : 1;
            return;
        case 0x313:  // the taskbar asks for the system menu
            systemMenu_.ShowSystemMenuAt(GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam));
            return;
        case WM_PRINT: painter_.WMPrint(m); return;
        case WM_PRINTCLIENT:
        case CM_COLORCHANGED: return;
        case CM_SHOWINGCHANGED: CMShowingChanged(m); return;
        case CM_CONTROLLISTCHANGE: CMControlListChange(m); return;
        case CM_VISIBLECHANGED: CMVisibleChanged(m); return;
        case CM_ENABLEDCHANGED:
            CallPrevious(m);
            if (drawNonClientArea_) RefreshNonClient();
            if (DisabledBlendValue != 255 || covers_.DisabledCover()) covers_.UpdateDisabledBlend();
            return;
        case CM_MOUSEENTER:
            if (BorderForm()) SetHotElement(-1, true);
            captions_.SetPressed(false);
            CallPrevious(m);
            if (TSkinManager* manager = Manager(); manager && manager->HoverWindow() != Wnd())
                manager->SetHoverWindow(Wnd());
            return;
        case SKM_EDITORCMD:
            switch (m.WParam) {
                case 1: form_->Close(); return;  // the last thing done: the form may be gone afterwards
                case 3: m.WParam = 0; CallPrevious(m); return;
                case 4: m.Result = 1; return;
                default: CallPrevious(m); return;
            }
        case WM_ACTIVATEAPP: WMActivateApp(m); return;
        case WM_QUERYENDSESSION:
            gSessionEnding = true;
            // Running form animations end before the session does.
            if (Application && !Application->Terminated()) {
                const ULONGLONG until = ::GetTickCount64() + kEndSessionWaitMs;
                while (SkinAnimationRunning() && ::GetTickCount64() < until) Application->ProcessMessages();
            }
            CallPrevious(m);
            return;
        case WM_SYSCOLORCHANGE:
            CallPrevious(m);
            // The bar is made again: the system forgets owner-drawn bar items' sizes with its colours.
            if (menuLine_.Skinned()) menuLine_.Rebuild();
            return;
        case WM_CONTEXTMENU:
            if (TPopupMenu* popup = form_->PopupMenu())
                if (TSkinManager* manager = Manager())
                    if (auto* menus = dynamic_cast<TSkinableMenus*>(manager->SkinableMenus()))
                        menus->SetMenuSkinned(popup, manager->SkinnedPopups());
            CallPrevious(m);
            return;
        case WM_ENTERMENULOOP: CallPrevious(m); return;
        case WM_EXITMENULOOP:
            mdiParent_.SetBusy(false);
            CallPrevious(m);
            return;
        case CM_RECREATEWND: {
            // The old window goes with this provider's hook on it: the provider
            // follows the form to its new one. The skin editor talks to the new
            // window as it did to the old one.
            const bool linked = gEditorLink && gEditorLink == Wnd();
            TForm* form = form_;
            const std::weak_ptr<int> alive = aliveToken_;
            CallPrevious(m);
            if (alive.expired() || !form->HandleAllocated()) return;
            FollowNewWindow();
            if (linked) gEditorLink = form->Handle();
            return;
        }
        case CM_MENUCHANGED:
            // A new or changed menu bar: measured, skinned and painted again.
            if (!(form_->ControlState() & csCreating) && form_->Showing() && !animations_.ShowRunning() &&
                SkinData->PaintLockCount == 0 && !(SkinData->StateFlags & kPaintLocked)) {
                menuLine_.Forget();
                SkinData->BgChanged = true;
            }
            CallPrevious(m);
            return;
        case 0xB04C:
        case 0xBC4D: m.Result = 0; return;
        default: CallPrevious(m); return;
    }
}

void TSkinProvider::WMStyleChanged(TMessage& m) {
    CallPrevious(m);
    const auto* change = reinterpret_cast<const STYLESTRUCT*>(m.LParam);
    if (!change) return;
    if (systemMenu_.Menu()) {
        // The system menu's Close item follows biSystemMenu: built again when they part.
        TMenuItem* close = nullptr;
        for (int i = 0; i < systemMenu_.Menu()->Items().Count(); ++i)
            if (systemMenu_.Menu()->Items().Items(i)->Name == "skIC") close = systemMenu_.Menu()->Items().Items(i);
        const bool shown = close && close->Visible;
        if (close && shown != systemMenu_.Menu()->HasSystemMenu()) {
            systemMenu_.Menu()->UpdateItems(true);
            RefreshNonClient();
            return;
        }
    }
    if (m.WParam == WPARAM(GWL_STYLE)) {
        // The system menu bit is the provider's own business, and whether the
        // window clips its children or siblings changes nothing the frame
        // shows: other changes repaint.
        constexpr DWORD kFrameNeutral = WS_SYSMENU | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
        if (systemMenu_.Menu() && drawNonClientArea_ && ((change->styleOld ^ change->styleNew) & ~kFrameNeutral))
            RefreshNonClient();
        return;
    }
    if (m.WParam == WPARAM(GWL_EXSTYLE) && !(formState_ & (kFsBlendMoving | kFsMinimizing | kFsRestoring)) &&
        ((change->styleOld ^ change->styleNew) & WS_EX_LAYERED) && BorderForm() && !(formState_ & kFsDisabledBlend))
        BorderForm()->UpdateBorderWindow(true);
}

void TSkinProvider::WMActivateApp(TMessage& m) {
    CallPrevious(m);
    TSkinManager* manager = Manager();
    if (!m.WParam || !manager || !manager->AnimEffects.Minimizing.Active || (formState_ & kFsMinimizing)) return;
    // A shown border window is brought up to date with the application (a
    // form's state is read from its window here, so a form is never left
    // marked minimised). One still to come with a show is placed by the show.
    if (BorderForm() && !(formState_ & (kFsDisabledBlend | kFsShowing)) && !BorderForm()->Hidden &&
        BorderForm()->Handle() && ::IsWindowVisible(BorderForm()->Handle()))
        BorderForm()->UpdateBorderWindow(false);
}

void TSkinProvider::WMSetText(TMessage& m) {
    HWND wnd = Wnd();
    if (!wnd || !::IsWindowVisible(wnd) || !drawNonClientArea_ || inSetText_) {
        CallPrevious(m);
        return;
    }
    inSetText_ = true;
    captions_.ForgetTextGlowMasks();
    SkinData->BgChanged = true;
    // The system repaints its own caption when the text changes: the cover hides it.
    covers_.ShowTitleCover();
    CallPrevious(m);
    covers_.HideTitleCover();
    inSetText_ = false;
    RefreshNonClient();
}

}  // namespace ad::skin::forms
