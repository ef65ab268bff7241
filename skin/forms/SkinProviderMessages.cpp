// The provider's window procedure: the skin commands it answers in every
// state, the unskinned path, and the message table of a skinned form (the
// skin commands and the skin editor's data go to SkFormSkinCommands.h, the
// non-client mouse to SkNonClientMouse.h).
// Whatever it leaves goes to the form's previous window procedure.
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
#include "skin/forms/SkinProvider.h"
#include "skin/forms/SkinMDIForm.h"
#include "skin/forms/SkinMenus.h"
#include "skin/forms/SkMinTimer.h"

#include <windowsx.h>  // after the engine headers: it defines SetWindowRedraw as a macro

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

void TSkinProvider::WndProc(TMessage& m) {
    if (m.Msg == SKM_SKINCMD && skinCommands_.HandleSkinCommandFirst(m)) return;
    // Owner-drawn menu items are answered here as the form answers them: a
    // popup's many measure and draw messages then cross one link less of the
    // window's subclass chain (each link costs property look-ups).
    if ((m.Msg == WM_MEASUREITEM || m.Msg == WM_DRAWITEM) && TMenuItem::HandleOwnerDrawMessage(m.Msg, m.LParam)) {
        if (m.Msg == WM_DRAWITEM) menuLine_.NoteDrawnItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(m.LParam));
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
        CallPrevious(m);
        return;
    }
    switch (m.Msg) {
        case SKM_SKINCMD: skinCommands_.HandleSkinCommandSkinned(m); return;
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
            // A move or size of a form with a border window ended: the shown glow windows are told to repaint.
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
        case WM_COPYDATA: skinCommands_.HandleCopyData(m); return;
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
        case WM_QUERYENDSESSION: {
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
            return;
        }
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
        case WM_ENTERMENULOOP:
            mdiParent_.ShowIcons();
            CallPrevious(m);
            return;
        case WM_EXITMENULOOP:
            mdiParent_.FreeIcons();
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
