// The provider's window procedure as a message map: each row hands its
// message to the part whose state the message changes (SkinProvider.h lists
// the parts), or to a provider handler that sequences several parts (the
// frame's in SkinProviderFrameMessages.cpp; the settings, icon, previews and
// the session's end here). A new message is one row here, its code beside
// the state it changes. Also here: the skin commands answered in every
// state and the unskinned path. Whatever is left goes to the form's previous
// window procedure.
#include <algorithm>

#include "framework/Menus.h"
#include "framework/RedrawFlags.h"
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
#include "skin/forms/provider/SkinProvider.h"
#include "skin/forms/SkinMDIForm.h"
#include "skin/forms/SkinMenus.h"
#include "skin/forms/SkMinTimer.h"

namespace ad::skin::forms {

namespace {

HWND gEditorLink = nullptr;  // the form the skin editor talks to
bool gSessionEnding = false; // the system asked whether the session may end

// How long the end of a session waits for running form animations.
constexpr ULONGLONG kEndSessionWaitMs = 2000;

}  // namespace

bool SkinSessionEnding() { return gSessionEnding; }
HWND SkinEditorLinkWindow() { return gEditorLink; }
void SetSkinEditorLinkWindow(HWND wnd) { gEditorLink = wnd; }

void TSkinProvider::CallPrevious(TMessage& m) {
    m.Result = subclass_ ? subclass_->CallNext(m)
                         : ::DefWindowProcW(form_ ? form_->Handle() : nullptr, m.Msg, m.WParam, m.LParam);
}

// ---- The window procedure ----

// Each message goes to the part whose state it changes, or to a provider
// handler that sequences several parts; what no row names goes on to the
// form's previous window procedure.
void TSkinProvider::WndProc(TMessage& m) {
    if (HandleInEveryState(m)) return;
    if (!form_ || form_->Destroying() || !SkinData || !SkinData->IsSkinActive() || deferredStart_) {
        WndProcUnskinned(m);
        return;
    }
    if (HandleStubMessage(m)) return;
    switch (m.Msg) {
        case SKM_SKINCMD: skinCommands_.HandleSkinCommandSkinned(m); return;
        case WM_NCHITTEST: ncMouse_.WMNCHitTest(m); return;
        case WM_INITMENUPOPUP: mdiParent_.WMInitMenuPopup(m); return;
        case WM_COMMAND: mdiParent_.WMCommand(m); return;
        case WM_NCPAINT: painter_.WMNCPaint(m); return;
        case WM_NCCALCSIZE: border_.WMNCCalcSize(m); return;
        case WM_NCACTIVATE: WMNCActivate(m); return;
        case WM_NCMOUSEMOVE: ncMouse_.WMNCMouseMove(m); return;
        case WM_NCLBUTTONDOWN: ncMouse_.WMNCLButtonDown(m); return;
        case WM_NCLBUTTONUP:
        case WM_LBUTTONUP: ncMouse_.WMLButtonUp(m); return;
        case WM_CAPTURECHANGED: moves_.WMCaptureChanged(m); return;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
        case WM_MBUTTONUP: moves_.WMMouseButton(m); return;
        case WM_NCLBUTTONDBLCLK: ncMouse_.WMNCLButtonDblClk(m); return;
        case WM_NCRBUTTONDOWN: ncMouse_.WMNCRButtonDown(m); return;
        case WM_NCRBUTTONUP: ncMouse_.WMNCRButtonUp(m); return;
        case WM_MOUSELEAVE:
        case WM_NCMOUSELEAVE:
        case CM_MOUSELEAVE: ncMouse_.WMMouseLeave(m); return;
        case WM_MOUSEMOVE: ncMouse_.WMMouseMove(m); return;
        case WM_MOVE: WMMove(m); return;
        case WM_EXITSIZEMOVE: border_.WMExitSizeMove(m); return;
        case WM_SIZING: border_.WMSizing(m); return;
        case WM_SIZE: WMSize(m); return;
        case WM_ACTIVATE: WMActivate(m); return;
        case WM_SETREDRAW: CallPrevious(m); return;
        case WM_SETTEXT: WMSetText(m); return;
        case WM_PAINT: painter_.WMPaint(m); return;
        case WM_ERASEBKGND: painter_.WMEraseBkgnd(m); return;
        case WM_SHOWWINDOW: WMShowWindow(m); return;
        case WM_SETTINGCHANGE: WMSettingChange(m); return;
        case WM_GETMINMAXINFO: metrics_.WMGetMinMaxInfo(m); return;
        case WM_WINDOWPOSCHANGING: WMWindowPosChanging(m); return;
        case WM_WINDOWPOSCHANGED: WMWindowPosChanged(m); return;
        case WM_COPYDATA: skinCommands_.HandleCopyData(m); return;
        case WM_STYLECHANGED: WMStyleChanged(m); return;
        case WM_SETICON: WMSetIcon(m); return;
        case WM_ENTERIDLE: m.Result = 0; return;
        case WM_PARENTNOTIFY: WMParentNotify(m); return;
        case WM_SYSCOMMAND: WMSysCommand(m); return;
        case WM_DWMSENDICONICTHUMBNAIL: WMDwmSendIconicThumbnail(m); return;
        case WM_DWMSENDICONICLIVEPREVIEWBITMAP: WMDwmSendIconicLivePreviewBitmap(m); return;
        case SKM_TASKBARSYSMENU: systemMenu_.WMTaskbarSysMenu(m); return;
        case WM_PRINT: painter_.WMPrint(m); return;
        case WM_PRINTCLIENT:
        case CM_COLORCHANGED: return;
        case CM_SHOWINGCHANGED: CMShowingChanged(m); return;
        case CM_CONTROLLISTCHANGE: CMControlListChange(m); return;
        case CM_VISIBLECHANGED: CMVisibleChanged(m); return;
        case CM_ENABLEDCHANGED: CMEnabledChanged(m); return;
        case CM_MOUSEENTER: ncMouse_.CMMouseEnter(m); return;
        case SKM_EDITORCMD: skinCommands_.HandleEditorCommand(m); return;
        case WM_ACTIVATEAPP: WMActivateApp(m); return;
        case WM_QUERYENDSESSION: WMQueryEndSession(m); return;
        case WM_SYSCOLORCHANGE: menuLine_.WMSysColorChange(m); return;
        case WM_CONTEXTMENU:
            if (!moves_.HoldsMouse()) adapters_.WMContextMenu(m);
            return;
        case WM_ENTERMENULOOP: mdiParent_.WMEnterMenuLoop(m); return;
        case WM_EXITMENULOOP: mdiParent_.WMExitMenuLoop(m); return;
        case CM_RECREATEWND: CMRecreateWnd(m); return;
        case CM_MENUCHANGED: menuLine_.CMMenuChanged(m); return;
        case SKM_FORMQUERY:
        case SKM_REGIONQUERY: m.Result = 0; return;
        default: CallPrevious(m); return;
    }
}

// What the provider answers whatever the form's state: the skin commands of
// the first stage, owner-drawn menu items, a finished animation; the first
// paint or show starts a deferred skinning. True when the message is done.
bool TSkinProvider::HandleInEveryState(TMessage& m) {
    if (m.Msg == SKM_SKINCMD && skinCommands_.HandleSkinCommandFirst(m)) return true;
    // Owner-drawn menu items are answered here as the form answers them: a
    // popup's many measure and draw messages then cross one link less of the
    // window's subclass chain (each link costs property look-ups).
    if ((m.Msg == WM_MEASUREITEM || m.Msg == WM_DRAWITEM) && TMenuItem::HandleOwnerDrawMessage(m.Msg, m.LParam)) {
        if (m.Msg == WM_DRAWITEM) menuLine_.NoteDrawnItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(m.LParam));
        m.Result = TRUE;
        return true;
    }
    // Items added since the form's menus were switched on get the skin's handlers too.
    if (m.Msg == WM_INITMENUPOPUP)
        if (TSkinManager* manager = Manager())
            if (TSkinMenusLink* menus = manager->SkinableMenus()) menus->InitMenuPopup(reinterpret_cast<HMENU>(m.WParam));
    if (m.Msg == FormAnimationDoneMessage()) {
        // A finished animation goes now, outside its own timer.
        if (animations_.Run() && (!animations_.Run()->Animation || !animations_.Run()->Animation->Running()))
            animations_.FreeRun();
        return true;
    }
    // The first paint starts skinning too: painted unskinned, the window would
    // be painted again as soon as its frame is skinned. So does the show that
    // comes just before it, which then finds the form's shape known.
    if (deferredStart_ && (m.Msg == WM_NCHITTEST || m.Msg == WM_NCPAINT || m.Msg == WM_PAINT ||
                           (m.Msg == WM_SHOWWINDOW && m.WParam) ||
                           (m.Msg == CM_SHOWINGCHANGED && form_ && form_->Showing())))
        RunDeferredStart();
    return false;
}

// A form without the skin (not started, switched off, being destroyed):
// the skin commands of that state, a print, the manager's scale.
void TSkinProvider::WndProcUnskinned(TMessage& m) {
    if (m.Msg == SKM_SKINCMD && skinCommands_.HandleSkinCommandUnskinned(m)) return;
    if (m.Msg == WM_PRINT && m.WParam && form_) {
        HDC dc = reinterpret_cast<HDC>(m.WParam);
        TCanvas(dc).FillRect(TRect{0, 0, form_->Width(), form_->Height()}, form_->Color());
        form_->Perform(WM_PAINT, m.WParam, m.LParam);
        return;
    }
    // A form shown without the skin still takes the manager's scale.
    if (m.Msg == CM_VISIBLECHANGED && m.WParam && form_ && !form_->Destroying())
        if (TSkinManager* manager = Manager()) manager->ScaleControl(form_, 100);
    // Hidden while it shows, it fades away as it looked; kept shown by its
    // own procedure, it forgets that look again.
    const auto* changing = m.Msg == WM_WINDOWPOSCHANGING ? reinterpret_cast<const WINDOWPOS*>(m.LParam) : nullptr;
    const bool keptForHide = changing && UnskinnedHideAnimationWanted(changing);
    if (keptForHide) animations_.KeepWindowImageForHide();
    CallPrevious(m);
    if (keptForHide && !(changing->flags & SWP_HIDEWINDOW)) animations_.ForgetHideImage();
    if (m.Msg == WM_WINDOWPOSCHANGED) {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(m.LParam);
        if (pos && (pos->flags & SWP_HIDEWINDOW)) animations_.PlayHide();
        // The skin went while the form was minimised: the frame it wore comes off at the restore.
        if (pos && (pos->flags & kWindowStateChanged) && border_.WornFrame() && !::IsIconic(Wnd()))
            border_.UpdateWornFrame(false);
    }
}

bool TSkinProvider::UnskinnedHideAnimationWanted(const WINDOWPOS* pos) {
    if (!pos || !(pos->flags & SWP_HIDEWINDOW) || !form_ || form_->Destroying() || !form_->HandleAllocated())
        return false;
    HWND wnd = form_->Handle();
    TSkinManager* manager = Manager();
    return manager && manager->Active() && ::IsWindowVisible(wnd) && !::IsIconic(wnd) &&
           !(formState_ & kFsMinimizing) && animations_.HideWanted();
}

void TSkinProvider::WMSettingChange(TMessage& m) {
    SkinData->BgChanged = true;
    titleLayout_.SettingChanged(m.WParam);
    menuLine_.SettingChanged(m.WParam);
    animations_.SettingChanged(m.WParam);
    CallPrevious(m);
}

void TSkinProvider::WMSetIcon(TMessage& m) {
    CallPrevious(m);
    if (m.LParam && form_->Showing() && !SkinAnimationRunning()) RefreshNonClient();
}

void TSkinProvider::WMDwmSendIconicThumbnail(TMessage& m) {
    if (!DwmTable().SetIconicThumbnail) {
        CallPrevious(m);
        return;
    }
    m.Result = SetIconicThumbnail(Wnd(), *this, HIWORD(m.LParam), LOWORD(m.LParam)) ? 0 : 1;
}

void TSkinProvider::WMDwmSendIconicLivePreviewBitmap(TMessage& m) {
    if (!DwmTable().SetIconicLivePreviewBitmap) {
        CallPrevious(m);
        return;
    }
    m.Result = SetLivePreviewBitmap(Wnd(), *this) ? 0 : 1;
}

void TSkinProvider::WMQueryEndSession(TMessage& m) {
    gSessionEnding = true;
    // Running form animations end before the session does. The wait
    // handles messages: a form freed meanwhile took this provider
    // with it, and its window, which holds the session no more.
    const std::weak_ptr<int> alive = aliveToken_;
    if (Application && !Application->Terminated()) {
        const ULONGLONG until = ::GetTickCount64() + kEndSessionWaitMs;
        while (SkinAnimationRunning() && ::GetTickCount64() < until && !alive.expired())
            Application->ProcessMessages();
    }
    if (alive.expired()) {
        m.Result = TRUE;
        return;
    }
    CallPrevious(m);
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
