// The provider's frame handlers: activation, position and size changes,
// showing, child notices and system commands. They keep the cache image and
// the window region in step with the window (the painter, SkPainterPart.cpp,
// copies the image to it); everything else is the form's previous window
// procedure's.
#include <algorithm>
#include <optional>

#include "framework/RedrawFlags.h"
#include "skin/engine/skinfile/SkinMessages.h"
#include "skin/engine/win/SkinDataMessages.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/engine/win/SkinUtilsWin.h"
#include "skin/forms/SkinComposition.h"
#include "skin/forms/SkGlowForm.h"
#include "skin/forms/SkinFormAnimation.h"
#include "skin/forms/SkinFormMetrics.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/SkMinTimer.h"
#include "skin/forms/SkinFormServices.h"
#include "skin/forms/provider/SkinProvider.h"

#include <windowsx.h>  // after the engine headers: it defines SetWindowRedraw as a macro

namespace ad::skin::forms {

// ---- Activation ----

void TSkinProvider::WMNCActivate(TMessage& m) {
    // A restore animation owns the frame meanwhile.
    if (formState_ & kFsRestoring) {
        m.Result = 1;
        return;
    }
    captions_.HideGlows();
    HWND wnd = Wnd();
    if (!drawNonClientArea_ || !wnd || form_->Destroying()) {
        CallPrevious(m);
        return;
    }
    SetFormState(formState_ | kFsInNcActivate);
    const int wasActive = formActive_;
    if (!(formState_ & kFsBlendMoving)) formActive_ = m.WParam ? 1 : 0;
    if (!formActive_ && savedRestoreState_ == 3) {
        savedRestoreState_ = 0;
    } else {
        // The image is made again only when the activity changed and the skin
        // has a look per state (frame, title or border); a repeated
        // activation of the same kind costs nothing.
        const TSkinTables* skin = Skin();
        const bool looksDiffer = !skin || !skin->IsValidSectionIndex(SkinData->SkinIndex) ||
                                 skin->Section(SkinData->SkinIndex).States > 1 ||
                                 (skin->IsValidMaskIndex(SkinData->BorderIndex) &&
                                  skin->Mask(SkinData->BorderIndex).ImageCount > 1) ||
                                 (skin->IsValidSectionIndex(painter_.TitleSectionIndex()) &&
                                  skin->Section(painter_.TitleSectionIndex()).States > 1);
        if (looksDiffer && wasActive != formActive_) SkinData->BgChanged = true;
        SkinData->Updating = false;
    }
    const bool showing = form_->Showing() && ::IsWindowVisible(wnd);
    // The system would paint its own caption for the new state: not while the
    // window is drawn from the image. lParam -1 asks it not to repaint.
    m.LParam = -1;
    CallPrevious(m);
    if (showing && SkinData->BgChanged) {
        // The border window shows the title and frame in the new look.
        if (BorderForm()) BorderForm()->UpdateBorderWindow(true);
        WindowDC dc(wnd, WindowDC::WholeWindow{});
        if (dc.Get()) painter_.PaintFrameFromCache(dc.Get());
    }
    if (!(formState_ & kFsBlendMoving) && metrics_.HasBorder()) formActive_ = m.WParam ? 1 : 0;
    menuLine_.ForgetCount();
    SetFormState(formState_ & ~kFsInNcActivate);
    m.Result = 1;
    if (showing) border_.FollowZoom();  // the last thing done: a resize handler may free the form
}

bool TSkinProvider::ShowsSystemStub() {
    return form_ && !form_->Parent() && form_->FormStyle() != TFormStyle::fsMDIChild && metrics_.IsIconic();
}

bool TSkinProvider::HandleStubMessage(TMessage& m) {
    switch (m.Msg) {
        case WM_NCPAINT:
        case WM_NCACTIVATE:
        case WM_SETTEXT:
        case WM_NCHITTEST:
        case WM_NCMOUSEMOVE:
        case WM_NCMOUSELEAVE:
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONUP:
        case WM_NCLBUTTONDBLCLK:
        case WM_NCRBUTTONDOWN:
        case WM_NCRBUTTONUP: break;
        default: return false;
    }
    if (!ShowsSystemStub()) return false;
    // The normal frame's image follows the activity and the caption when the
    // form is restored.
    if (m.Msg == WM_NCACTIVATE && !(formState_ & kFsBlendMoving)) formActive_ = m.WParam ? 1 : 0;
    if (m.Msg == WM_NCACTIVATE || m.Msg == WM_SETTEXT) SkinData->BgChanged = true;
    CallPrevious(m);
    return true;
}

void TSkinProvider::WMActivate(TMessage& m) {
    CallPrevious(m);
    if (LOWORD(m.WParam) != WA_INACTIVE) TakeActivation();
    snap_.UpdateGluedForms();
    if (!form_->Showing()) return;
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
    if (const TSkinTables* skin = Skin(); skin && titleSettings_.FormHeader().AdditionalHeight > 0 &&
        skin->IsValidSectionIndex(painter_.HeaderSectionIndex()) &&
        skin->Section(painter_.HeaderSectionIndex()).States > 1)
        RepaintChildControls(form_);
}

// The system tells the title's state with WM_NCACTIVATE, as "inactive"
// when it activates the window while another program's window is the
// foreground one: a form activated while still hidden (its OnShow focuses a
// control) or brought back from the tray. When the window then becomes the
// foreground window nothing more comes (under Wine; it already is its
// thread's active window), and the title would stay inactive until the next
// activation. The activation itself gives the title its active look.
void TSkinProvider::TakeActivation() {
    HWND wnd = Wnd();
    if (formActive_ || !wnd || ::GetActiveWindow() != wnd || (formState_ & kFsBlendMoving)) return;
    HandleMessage(WM_NCACTIVATE, TRUE, 0);
}

// ---- Position and size ----

void TSkinProvider::WMWindowPosChanging(TMessage& m) {
    auto* pos = reinterpret_cast<WINDOWPOS*>(m.LParam);
    if (!pos) {
        CallPrevious(m);
        return;
    }
    snap_.SnapWindowPos(*pos);
    if (formState_ & kFsShowing) SetFormState(formState_ & ~kFsHideImage);
    HWND wnd = form_->HandleAllocated() ? form_->Handle() : nullptr;
    const bool keptForHide = (pos->flags & SWP_HIDEWINDOW) && wnd && ::IsWindowVisible(wnd) && !::IsIconic(wnd) &&
                             !(formState_ & kFsMinimizing) && animations_.HideWanted() && painter_.CacheUsable();
    // The look it has now goes into the hide animation.
    if (keptForHide) animations_.KeepHideImage();
    const bool moves = !(pos->flags & SWP_NOMOVE) && (pos->x != 0 || pos->y != 0);
    if (form_->HandleAllocated() && !metrics_.IsZoomed() && moves &&
        (formState_ & (kFsStretchedHeight | kFsStretchedWidth))) {
        // A form stretched by a border double-click gets its own size back when dragged.
        if (formState_ & kFsStretchedHeight) {
            if (pos->y == form_->Top() && moves_.SavedStretch().Height > 0) {
                pos->cy -= moves_.SavedStretch().Top - form_->Top();
                pos->y = moves_.SavedStretch().Top;
            } else if (moves_.SavedStretch().Height > 0) {
                pos->cy = moves_.SavedStretch().Height;
            }
        }
        if ((formState_ & kFsStretchedWidth) && moves_.SavedStretch().Width > 0) pos->cx = moves_.SavedStretch().Width;
        SetFormState(formState_ & ~(kFsStretchedHeight | kFsStretchedWidth));
        // Not passed on, so the form's limits are kept here.
        if (!(pos->flags & SWP_NOSIZE)) {
            const MINMAXINFO limits = metrics_.SizeLimits();
            pos->cx = std::clamp(int(pos->cx), int(limits.ptMinTrackSize.x),
                                 std::max(int(limits.ptMinTrackSize.x), int(limits.ptMaxTrackSize.x)));
            pos->cy = std::clamp(int(pos->cy), int(limits.ptMinTrackSize.y),
                                 std::max(int(limits.ptMinTrackSize.y), int(limits.ptMaxTrackSize.y)));
        }
        m.Result = 0;
        return;
    }
    CallPrevious(m);
    // The form's own procedure kept it shown: no hide comes for that look.
    if (keptForHide && !(pos->flags & SWP_HIDEWINDOW)) animations_.ForgetHideImage();
}

void TSkinProvider::WMWindowPosChanged(TMessage& m) {
    CallPrevious(m);
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(m.LParam);
    if (pos && (pos->flags & SWP_HIDEWINDOW)) {
        captions_.HideGlows();
        animations_.PlayHide();
    }
    // A change of the skin or of the frame option while minimised waited for the restore.
    if (pos && (pos->flags & kWindowStateChanged) && !metrics_.IsIconic() && !(formState_ & kFsRestoring))
        border_.UpdateWornFrame();
    if (pos && !(pos->flags & SWP_NOSIZE) && !BorderForm()) FollowWindowSize();
    if (!BorderForm() || !pos || (formState_ & kFsShowing) || !form_->HandleAllocated()) return;
    HWND wnd = form_->Handle();
    if ((pos->flags & SWP_HIDEWINDOW) || !::IsWindowVisible(wnd) || ::IsIconic(wnd)) {
        // A form placed before it shows keeps the border window made for it,
        // still hidden, for the show.
        const bool placedBeforeShow = !(pos->flags & SWP_HIDEWINDOW) && !::IsIconic(wnd) && BorderForm()->Handle() &&
                                      !::IsWindowVisible(BorderForm()->Handle());
        if (!placedBeforeShow && !(formState_ & (kFsBorderPlacing | kFsMinimizing | kFsRestoring | kFsHideImage)) &&
            !BorderForm()->Animating)
            BorderForm()->FreeBorderWindow();
        return;
    }
    // A move repositions the border window; a size or a show gives it a new
    // image, unless the activation that came with the show already did.
    const bool movedOrSized = (pos->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE);
    const bool shown = (pos->flags & SWP_SHOWWINDOW) != 0;
    if (shown && !movedOrSized && BorderForm()->ShowsCurrentImage()) return;
    if (movedOrSized || shown || !BorderForm()->Handle()) BorderForm()->UpdateBorderWindow(shown);
    // Raised alone (an activation): the border comes along.
    else if (!(pos->flags & SWP_NOZORDER) && BorderForm()->ZOrderAfter() == wnd) BorderForm()->KeepAboveOwner();
}

void TSkinProvider::FollowWindowSize() {
    HWND wnd = Wnd();
    if (!wnd || !drawNonClientArea_ || !Skinned() || SkinData->Updating || metrics_.IsIconic() ||
        (formState_ & (kFsMinimizing | kFsRestoring)))
        return;
    // A size that changed the client was seen to by WM_SIZE. One that kept it
    // (a frame put on or taken off round the same client) sends none.
    if (region_.RegionFitsWindow() && !CacheSizeChanged()) return;
    SkinData->BgChanged = true;
    region_.SetPending();
    menuLine_.ForgetCount();
    if (!::IsWindowVisible(wnd)) return;
    region_.RebuildFrame();
    ::RedrawWindow(wnd, nullptr, nullptr, kRedrawFrameUnerased);
}

void TSkinProvider::WMMove(TMessage& m) {
    StopButtonAnimations();
    ClearAllGlows(false);
    if (!BorderForm() && !(formState_ & (kFsMinimizing | kFsRestoring)) && ::IsWindowVisible(Wnd()))
        if (TSkinManager* manager = Manager(); manager && manager->ExtendedBorders() && border_.BorderFormWanted())
            border_.UpdateBorderForm(true);
    CallPrevious(m);
    snap_.MoveGluedForms(false);
}

void TSkinProvider::WMSize(TMessage& m) {
    StopButtonAnimations();
    HWND wnd = Wnd();
    if (m.WParam == SIZE_MINIMIZED && ShowsSystemStub()) region_.Drop();
    if (!wnd || SkinData->Updating || !::IsWindowVisible(wnd) || (formState_ & kFsRestoring)) {
        region_.SetPending();
        SkinData->BgChanged = true;
        menuLine_.ForgetCount();
        CallPrevious(m);
        lastClientRect_ = TRect{0, 0, LOWORD(m.LParam), HIWORD(m.LParam)};
        return;
    }
    const int newWidth = LOWORD(m.LParam), newHeight = HIWORD(m.LParam);
    const int oldWidth = lastClientRect_.Right - lastClientRect_.Left;
    const int oldHeight = lastClientRect_.Bottom - lastClientRect_.Top;
    // The first show sends a size that changes nothing: the frame image and
    // region made for this window size stay (rebuilding them cost a second
    // region and a second frame paint on every form's first show). A restore
    // from the minimised state looks alike (its client was empty), but the
    // region may have been made for the minimised window meanwhile.
    const bool frameCurrent = (IsEmpty(lastClientRect_) || (newWidth == oldWidth && newHeight == oldHeight)) &&
                              m.WParam == SIZE_RESTORED && painter_.CacheUsable() && !SkinData->BgChanged &&
                              !region_.Pending() && !CacheSizeChanged() && region_.RegionFitsWindow();
    if (!frameCurrent) {
        captions_.ForgetTextGlowMasks();
        menuLine_.ForgetCount();
    }
    const bool updating = !form_->Parent() && DrawClientArea;
    if (updating) SkinData->Updating = true;
    CallPrevious(m);
    if (updating) SkinData->Updating = false;
    if (!::IsWindow(wnd)) return;
    if (m.WParam != SIZE_MINIMIZED) {
        // The border going or coming resizes the window: its handlers may free the form.
        const std::weak_ptr<int> alive = aliveToken_;
        border_.FollowZoom();
        if (alive.expired() || !::IsWindow(wnd)) return;
    }
    if (frameCurrent) {
        lastClientRect_ = TRect{0, 0, newWidth, newHeight};
        return;
    }

    SkinData->BgChanged = true;
    region_.SetPending();
    if (m.WParam != SIZE_MINIMIZED && drawNonClientArea_ && !BorderForm() && !metrics_.IsIconic()) {
        region_.RebuildFrame();
    } else if (m.WParam != SIZE_MINIMIZED && drawNonClientArea_ && BorderForm() && !metrics_.IsIconic()) {
        // The border window takes the new image; the form keeps its client and menu line.
        SetFormState(formState_ | kFsBorderPlacing);
        BorderForm()->UpdateBorderWindow(true);
        SetFormState(formState_ & ~kFsBorderPlacing);
        BorderForm()->ApplyRegion();
        region_.UpdateFormRegion(false, true);
    }
    if (newWidth != oldWidth || newHeight != oldHeight) {
        const uint16_t flags = SkinData->StateFlags;
        if (((flags & 0x2) && newHeight != oldHeight) || ((flags & 0x1) && newWidth != oldWidth) || (flags & 0x54) ||
            (flags & 0xA4)) {
            TMessage changed{SKM_SKINCMD, SkinCommandWParam(SKC_BGCHANGEDTREE, 1), 0, 0};
            BroadcastToChildren(form_, changed);
        }
    }
    ::RedrawWindow(wnd, nullptr, nullptr, kRedrawFrameUnerased);
    lastClientRect_ = TRect{0, 0, newWidth, newHeight};
}

// ---- Showing ----

void TSkinProvider::WMShowWindow(TMessage& m) {
    HWND wnd = Wnd();
    if (m.WParam) SetFormState(formState_ & ~kFsRestoring);
    if (m.LParam == SW_PARENTCLOSING && savedRestoreState_ != 0)
        savedRestoreState_ = metrics_.IsIconic() ? 2 : metrics_.IsZoomed() ? 3 : 1;
    CallPrevious(m);
    // A form that will wear a border window takes the shape it has under it
    // now, while hidden, sized and not yet painted: reshaping it once shown
    // would repaint all of it.
    if (m.WParam && wnd && !::IsWindowVisible(wnd) && drawNonClientArea_ && !region_.Frozen() &&
        !metrics_.IsIconic()) {
        if (border_.BorderFormComing()) border_.MakeBorderForm();
        // The frame the window wears itself goes on now, and the window takes
        // its shape, so that the window manager is handed the window at its
        // size and never as one it decorates itself (whose size it would
        // answer late, and Wine take for the undecorated window's).
        border_.UpdateWornFrame();
        if (border_.WornFrame() && (region_.Pending() || !region_.RegionFitsWindow())) region_.RebuildFrame();
        if (BorderForm() && region_.Pending()) region_.UpdateFormRegion(false, true);
    }
    if (m.WParam && wnd && form_->Parent()) {
        SkinData->StateFlags &= uint16_t(~kSeeThrough);
        SkinData->BgChanged = true;
    }
}

void TSkinProvider::CMVisibleChanged(TMessage& m) {
    CallPrevious(m);
    if (m.WParam || form_->Destroying()) return;
    if (BorderForm() && !(formState_ & kFsHideImage)) BorderForm()->FreeBorderWindow();
    SkinData->EmptyCacheImage();
    SkinData->BgChanged = true;
    captions_.ForgetButtonArea();
}

void TSkinProvider::CMShowingChanged(TMessage& m) {
    if (deferredStart_ && form_->Showing()) RunDeferredStart();
    if (!drawNonClientArea_ || !DrawClientArea) {
        CallPrevious(m);
        return;
    }
    HWND wnd = Wnd();
    if (!form_->Showing()) {
        CallPrevious(m);
        return;
    }
    TSkinManager* manager = Manager();
    if (manager) manager->ScaleControl(form_, 100);
    SetFormState(formState_ & ~kFsHideImage);
    adapters_.CreateAdapter();
    if (SkinEditorPreviewWanted()) LinkToSkinEditor(wnd);
    if (BorderForm()) BorderForm()->Hidden = false;
    // Shown nearly transparent, the form appears through its animation.
    const bool animate = wnd && animations_.ShowWanted() && SetWindowAlpha(wnd, true, 1);
    // The show itself placed the border window and handed it the form's
    // image: while that is still the form's look it is not made again.
    const bool borders = manager && manager->ExtendedBorders();
    if (animate || !borders || !BorderForm() || !BorderForm()->ShowsCurrentImage()) border_.UpdateBorderForm(borders);
    SetFormState(formState_ | kFsShowing);
    CallPrevious(m);
    SetFormState(formState_ & ~kFsShowing);
    if (!wnd || !::IsWindow(wnd)) return;
    if (animate) {
        const TSkFormAnimation& show = manager->AnimEffects.FormShow;
        const int alpha = form_->AlphaBlend() ? form_->AlphaBlendValue() : 255;
        if (!AnimateFormShow(*this, show.Time, alpha, int(show.Mode))) {
            ::SetWindowLongPtrW(wnd, GWL_EXSTYLE, ::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & ~LONG_PTR(WS_EX_LAYERED));
            ::RedrawWindow(wnd, nullptr, nullptr, kRedrawWhole);
        }
    } else if (BorderForm() && ::IsWindowVisible(wnd) && !BorderForm()->ShowsCurrentImage()) {
        BorderForm()->UpdateBorderWindow(true);
    }
    if (!SkinData->IsSkinActive()) {
        ::RedrawWindow(wnd, nullptr, nullptr, kRedrawWhole);
        return;
    }
    // The window paints itself as it appears (its frame from the image).
    RECT client{};
    ::GetClientRect(wnd, &client);
    lastClientRect_ = TRect{0, 0, client.right, client.bottom};
}

void TSkinProvider::CMEnabledChanged(TMessage& m) {
    CallPrevious(m);
    if (drawNonClientArea_) RefreshNonClient();
    if (DisabledBlendValue != 255 || covers_.DisabledCover()) covers_.UpdateDisabledBlend();
}

// ---- Child notices ----

void TSkinProvider::WMParentNotify(TMessage& m) {
    const UINT event = LOWORD(m.WParam);
    TSkinManager* manager = Manager();
    if (SkinData->Loading || (event != WM_CREATE && event != WM_DESTROY) || !manager ||
        !(manager->SkinningRules & srThirdParty)) {
        CallPrevious(m);
        return;
    }
    CallPrevious(m);
    if (event == WM_CREATE) {
        HWND child = reinterpret_cast<HWND>(m.LParam);
        if (child && !::IsWindowVisible(child)) {
            m.Result = 0;
            return;
        }
        adapters_.CreateAdapter();
    }
    TMessage state{SKM_SKINCMD, SkinCommandWParam(SKC_SKINSTATE), 1, 0};
    BroadcastToChildren(form_, state);
}

// A control put on the form (its window made before it is listed and
// shown) gets its adapter as it comes.
void TSkinProvider::CMControlListChange(TMessage& m) {
    CallPrevious(m);
    auto* control = reinterpret_cast<TWinControl*>(m.WParam);
    if (!control || !m.LParam || SkinData->Loading || !Skinned() || !control->HandleAllocated()) return;
    adapters_.AddControl(control);
    TMessage state{SKM_SKINCMD, SkinCommandWParam(SKC_SKINSTATE), 1, 0};
    SendAdapterMessage(control->Handle(), state.Msg, state.WParam, state.LParam);
    BroadcastToChildren(control, state);
}

// ---- System commands ----

namespace {

// The system command of a WM_SYSCOMMAND's wParam, and the low four bits the system keeps for itself.
constexpr WPARAM kSysCommandMask = 0xFFF0, kSysCommandOwnBits = 0x000F;
// SC_MOVE with these own bits is the move a drag on the caption starts (SC_DRAGMOVE).
constexpr WPARAM kDragMoveBits = 2;

// The system's minimise and restore animation switched off while the form
// runs its own, and put back as it was.
class TSystemAnimationOff {
public:
    TSystemAnimationOff() : wasOn_(WindowAnimationOn()) {
        if (wasOn_) SetWindowAnimation(false);
    }
    ~TSystemAnimationOff() {
        if (wasOn_) SetWindowAnimation(true);
    }
    TSystemAnimationOff(const TSystemAnimationOff&) = delete;
    TSystemAnimationOff& operator=(const TSystemAnimationOff&) = delete;

private:
    bool wasOn_;
};

}  // namespace

void TSkinProvider::WMSysCommand(TMessage& m) {
    HWND wnd = Wnd();
    const UINT command = UINT(m.WParam & kSysCommandMask);
    if (!wnd) {
        CallPrevious(m);
        return;
    }
    if (command == SC_MOVE && (m.WParam & kSysCommandOwnBits) == kDragMoveBits) painter_.RepaintFrame();
    // Any command leaves the caption elements alone. A leave handler may free the form.
    const std::weak_ptr<int> alive = aliveToken_;
    if (HotElement() > 0) SetHotElement(0, true);
    if (alive.expired() || !::IsWindow(wnd)) return;
    captions_.SetPressed(false);
    if (command == SC_KEYMENU && m.LParam == ' ' && systemMenu_.Menu() && systemMenu_.Menu()->HasSystemMenu() &&
        metrics_.HasBorder()) {
        const TPoint origin = metrics_.WindowOrigin();
        const TPoint at = titleLayout_.SystemMenuPoint(metrics_.IsIconic());
        systemMenu_.ShowSystemMenuAt(origin.X + at.X, origin.Y + at.Y);
        m.Result = 0;
        return;
    }
    // Moved or sized by outline, the system's commands start the outline
    // from where the cursor is, instead of the system's own loop.
    if ((command == SC_MOVE || command == SC_SIZE) && ResizeMode == rmBorder && form_->Enabled() &&
        form_->FormStyle() != TFormStyle::fsMDIChild && !metrics_.IsZoomed() && !moves_.OutlineSizingActive()) {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        if (moves_.BeginOutlineSizing({cursor.x, cursor.y}, command == SC_MOVE ? HTCAPTION : 0)) {
            m.Result = 0;
            return;
        }
    }
    TSkinManager* manager = Manager();
    const bool minimizing = manager && manager->AnimEffects.Minimizing.Active;
    std::optional<TSystemAnimationOff> systemAnimationOff;
    if (command == SC_MAXIMIZE) {
        SetFormState(formState_ | kFsMaximizing);
        // Maximised with the system's border: the extended border goes first.
        if (manager && manager->Options.NativeBordersMaximized() && !form_->Parent() &&
            form_->FormStyle() != TFormStyle::fsMDIChild)
            border_.UpdateBorderForm(false);
    }
    if (command == SC_RESTORE && (formState_ & kFsHideImage)) {
        // The form was made ready to hide: the restore takes it back as it stands.
        SetFormState(formState_ & ~kFsHideImage);
        if (TSkBorderForm* border = BorderForm()) border->Hidden = false;
        systemAnimationOff.emplace();
    } else if (!form_->Parent()) {
        // A form other than the main one animates towards the taskbar and
        // back; the system's own animation stays out of the way meanwhile.
        auto* minTimer = dynamic_cast<TSkMinTimer*>(animations_.Timer());
        if (command == SC_MINIMIZE && !metrics_.IsMainForm() && minimizing) {
            systemAnimationOff.emplace();
            animations_.StartMinimize();
        } else if (command == SC_MAXIMIZE && minTimer && minTimer->InRestore()) {
            systemAnimationOff.emplace();
            animations_.StartRestore();
        } else if (command == SC_RESTORE && !metrics_.IsMainForm() && metrics_.IsIconic()) {
            systemAnimationOff.emplace();
            region_.SetPending();
            animations_.StartRestore();
        }
    }
    CallPrevious(m);
    systemAnimationOff.reset();
    if (alive.expired() || !::IsWindow(wnd) || form_->Destroying()) return;
    if (command == SC_MAXIMIZE) SetFormState(formState_ & ~kFsMaximizing);
    if (command == SC_MAXIMIZE || command == SC_RESTORE) border_.FollowZoom();
    if (alive.expired() || !::IsWindow(wnd)) return;
    if (command == SC_MAXIMIZE || command == SC_RESTORE || command == SC_MINIMIZE) {
        SkinData->BgChanged = true;
        region_.SetPending();
        if (command == SC_RESTORE && form_->BorderStyle == TFormBorderStyle::bsNone)
            TSkRegionPart::SetWindowRegion(wnd, nullptr, TRUE);
        else if (command != SC_MINIMIZE && ::IsWindowVisible(wnd))
            ::RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
}

}  // namespace ad::skin::forms
