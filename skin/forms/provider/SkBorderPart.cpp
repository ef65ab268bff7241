// The form's border window: whether the form wears one, and its making,
// updating and freeing.
#include "skin/forms/provider/SkBorderPart.h"

#include <algorithm>

#include "framework/RedrawFlags.h"
#include "skin/engine/win/SkinGdiPaint.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/forms/SkGlowEffect.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/provider/SkinProvider.h"

namespace ad::skin::forms {

TSkBorderPart::TSkBorderPart(TSkinProvider& owner) : TSkProviderPart(owner) {}

TSkBorderPart::~TSkBorderPart() = default;

bool TSkBorderPart::BorderFormWanted() { return TSkBorderForm::StaysWithItsForm() && SkinFrameOfStyle(); }

bool TSkBorderPart::SkinFrameOfStyle() {
    TSkinManager* manager = owner_.Manager();
    TForm* form = owner_.OwnerForm();
    if (!form || owner_.Inert() || !form->HandleAllocated() || !manager || !owner_.Skinned() ||
        !owner_.DrawNonClientArea())
        return false;
    const bool framed = form->BorderStyle != TFormBorderStyle::bsNone || (owner_.Style() & WS_CHILD);
    return framed && !form->Parent() && form->FormStyle() != TFormStyle::fsMDIChild && owner_.AllowExtBorders() &&
           LayeredWindowsAvailable() && (!owner_.Metrics().IsZoomed() || !manager->Options.NativeBordersMaximized());
}

bool TSkBorderPart::BorderFormComing() {
    TSkinManager* manager = owner_.Manager();
    return !borderForm_ && manager && manager->ExtendedBorders() && BorderFormWanted() &&
           !owner_.Metrics().IsIconic() && !(owner_.Style() & WS_CHILD);
}

void TSkBorderPart::UpdateBorderForm(bool enable) {
    UpdateWornFrame(enable);
    if (!enable || !BorderFormWanted()) {
        if (!borderForm_) return;
        borderForm_.reset();
        // The form wears its own frame again.
        if (owner_.SkinData) owner_.SkinData->BgChanged = true;
        owner_.Region().SetPending();
        TForm* form = owner_.OwnerForm();
        if (form && form->HandleAllocated() && ::IsWindowVisible(form->Handle()) && !form->Destroying()) {
            owner_.Region().RebuildFrame();
            ::RedrawWindow(form->Handle(), nullptr, nullptr, kRedrawFrameUnerased);
        }
        return;
    }
    MakeBorderForm();
    owner_.SkinData->BgChanged = true;
    borderForm_->UpdateBorderWindow(true, 255);
}

void TSkBorderPart::MakeBorderForm() {
    if (borderForm_) return;
    borderForm_ = std::make_unique<TSkBorderForm>(owner_);
    owner_.Region().SetPending();  // the form is shaped under it
}

void TSkBorderPart::Free() { borderForm_.reset(); }

void TSkBorderPart::FollowZoom() {
    TSkinManager* manager = owner_.Manager();
    HWND wnd = owner_.Wnd();
    if (!manager || !manager->Options.NativeBordersMaximized() || !wnd || !owner_.DrawNonClientArea() ||
        owner_.Metrics().IsIconic())
        return;
    const bool worn = borderForm_ || WornFrame();
    if (owner_.Metrics().IsZoomed()) {
        if (worn) UpdateBorderForm(false);
    } else if (!worn && manager->ExtendedBorders() && ::IsWindowVisible(wnd) &&
               !(owner_.FormState() & kFsMaximizing)) {  // let go of for the maximise under way
        UpdateBorderForm(true);
    }
}

void TSkBorderPart::WMExitSizeMove(TMessage& m) {
    owner_.CallPrevious(m);
    // A move or size of a form with a border window ended: the shown glow windows are told to repaint.
    if (Form())
        for (HWND glowWnd : glow::GlowWindows()) SendSkinCommand(glowWnd, SKC_REPAINT);
}

void TSkBorderPart::WMSizing(TMessage& m) {
    owner_.CallPrevious(m);
    if (Form()) Form()->UpdateBorderWindow(false);
}

// ---- The skin's frame worn by the form's own window ----

bool TSkBorderPart::SkinFrameWanted() {
    TSkinManager* manager = owner_.Manager();
    return !TSkBorderForm::StaysWithItsForm() && manager && manager->ExtendedBorders() && owner_.Skin() &&
           (owner_.Style() & (WS_CAPTION | WS_CHILD)) == WS_CAPTION && SkinFrameOfStyle();
}

const TMargins* TSkBorderPart::WornFrame() const {
    return worn_ && wornWnd_ && wornWnd_ == owner_.Wnd() ? &*worn_ : nullptr;
}

TMargins TSkBorderPart::SystemFrameSides() {
    RECT r{};
    HWND wnd = owner_.Wnd();
    const DWORD style = DWORD(::GetWindowLongPtrW(wnd, GWL_STYLE)) & ~DWORD(WS_VSCROLL | WS_HSCROLL);
    ::AdjustWindowRectEx(&r, style, FALSE, DWORD(::GetWindowLongPtrW(wnd, GWL_EXSTYLE)));
    return {-r.left, -r.top, r.right, r.bottom};
}

void TSkBorderPart::UpdateWornFrame(bool on) {
    HWND wnd = owner_.Wnd();
    // A minimised window keeps its frame until it is restored.
    if (!wnd || ::IsIconic(wnd)) return;
    if (wornWnd_ != wnd) {
        wornWnd_ = wnd;  // a new window comes with the system's frame
        worn_.reset();
    }
    std::optional<TMargins> wanted;
    if (on && SkinFrameWanted()) {
        // The skin's title takes in the top border, as in a border window's image.
        const TSkinGlobalInfo& info = owner_.Skin()->GlobalInfo;
        const TMargins system = SystemFrameSides();
        const int side = info.BorderWidth > 0 ? info.BorderWidth : system.Left;
        wanted = TMargins{side, info.TitleHeight > 0 ? info.TitleHeight : system.Top, side, side};
    }
    if (wanted == worn_) return;
    const TMargins system = SystemFrameSides();
    const TMargins from = worn_.value_or(system), to = wanted.value_or(system);
    worn_ = wanted;
    RECT r{};
    ::GetWindowRect(wnd, &r);
    UINT flags = SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
    if (::IsZoomed(wnd)) {
        flags |= SWP_NOMOVE | SWP_NOSIZE;  // its place is the work area's
        // The place it is restored to keeps the client where it was too.
        WINDOWPLACEMENT place{};
        place.length = sizeof(place);
        if (::GetWindowPlacement(wnd, &place)) {
            RECT& normal = place.rcNormalPosition;
            normal.left -= to.Left - from.Left;
            normal.top -= to.Top - from.Top;
            normal.right += to.Right - from.Right;
            normal.bottom += to.Bottom - from.Bottom;
            place.flags = 0;
            place.showCmd = ::IsWindowVisible(wnd) ? SW_SHOWNA : SW_HIDE;
            ::SetWindowPlacement(wnd, &place);
        }
    } else {
        r.left -= to.Left - from.Left;
        r.top -= to.Top - from.Top;
        r.right += to.Right - from.Right;
        r.bottom += to.Bottom - from.Bottom;
    }
    ::SetWindowPos(wnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, flags);
}

void TSkBorderPart::WMNCCalcSize(TMessage& m) {
    RECT* proposed = !m.LParam ? nullptr
                     : m.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(m.LParam)->rgrc[0]
                                : reinterpret_cast<RECT*>(m.LParam);
    const RECT window = proposed ? *proposed : RECT{};
    owner_.CallPrevious(m);
    const TMargins* worn = WornFrame();
    HWND wnd = owner_.Wnd();
    if (!worn || !proposed || ::IsIconic(wnd)) return;
    RECT& client = *proposed;
    // The system left its own frame round the client (and its menu bar and
    // scroll bars inside that): the worn frame takes the frame's place.
    const TMargins system = SystemFrameSides();
    client.left += worn->Left - system.Left;
    client.top += worn->Top - system.Top;
    client.right = std::max(client.left, client.right - LONG(worn->Right - system.Right));
    client.bottom = std::max(client.top, client.bottom - LONG(worn->Bottom - system.Bottom));
    // The system laid its menu bar out below its own caption: it lies in the
    // band below the worn title instead, as wide as the client, and the
    // client starts below its rows there.
    if ((owner_.Style() & WS_CHILD) || !::GetMenu(wnd)) return;
    const LONG width = window.right - window.left;
    const RECT band{worn->Left, worn->Top, std::max<LONG>(worn->Left, width - worn->Right),
                    worn->Top + ::GetSystemMetrics(SM_CYMENU)};
    if (const int rows = owner_.MenuLine().LayOutBarAt(band); rows > 0)
        client.top = std::min(client.bottom, window.top + worn->Top + rows);
}

}  // namespace ad::skin::forms
