// How a skinned form is moved and sized its own ways.
//
// Moving and sizing by outline (ResizeMode rmBorder): while the mouse is
// captured an inverted rectangle on the desktop shows where the form will
// go; the release moves or sizes the form once. Drawing it twice erases it.
// Under desktop composition the outline cannot be drawn and the form moves
// and sizes the standard way. While it runs it has the keys and the mouse to
// itself, as the system's own move loop has: Esc takes it away and leaves
// the form where it was, Enter puts the form where it shows, the arrows move
// the cursor and the outline with it, and no key, press or release of
// another button reaches the form or its focused control meanwhile.
//
// The blended move: while a form is dragged by its caption it fades to the
// manager's blend value (TSkMoveTimer, one step per tick) and is itself
// again where it was dropped. With a border window the border window carries
// the whole image and is what the system's move loop drags; without one the
// form itself fades. Nothing here waits on the GUI thread.
#include "skin/forms/provider/SkMovesPart.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "framework/Handles.h"
#include "framework/RedrawFlags.h"
#include "skin/engine/skinfile/SkinMessages.h"
#include "skin/engine/win/SkinDwm.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/engine/win/SkinWindowAnimation.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/SkGlowForm.h"
#include "skin/forms/SkMinTimer.h"
#include "skin/forms/provider/SkTakenKeys.h"
#include "skin/forms/SkinFormMetrics.h"
#include "skin/forms/SkinGluedForms.h"
#include "skin/forms/provider/SkinProvider.h"

namespace ad::skin::forms {

namespace {

// The one outline of the process (the mouse is captured while it is drawn).
struct TOutlineSizing {
    TSkMovesPart* Owner = nullptr;
    std::unique_ptr<WindowDC> Desktop;
    std::unique_ptr<TSkTakenKeys> Keys;  // the thread's keys, while it runs
    int SavedDC = 0;
    int Code = 0;
    TPoint Press;
    TPoint Last;  // where the cursor drew it last
    TRect Start, Current;
    int MinWidth = 0, MinHeight = 0;
    bool Drawn = false;
};

TOutlineSizing& Outline() {
    static TOutlineSizing outline;
    return outline;
}

void Invert(const TOutlineSizing& o) {
    if (!o.Desktop || !o.Desktop->Get()) return;
    const TRect& r = o.Current;
    const POINT points[5] = {{r.Left, r.Top}, {r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left, r.Bottom - 1},
                             {r.Left, r.Top}};
    ::Polyline(o.Desktop->Get(), points, 5);
}

// Where the outline lies for the cursor at point: moved whole, or the edges
// of the code followed, never smaller than the form's minimum. A sizing
// whose edges are not chosen yet leaves the form as it is.
TRect OutlineFor(const TOutlineSizing& o, TPoint point) {
    const int dx = point.X - o.Press.X, dy = point.Y - o.Press.Y;
    TRect r = o.Start;
    if (o.Code == HTCAPTION) return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
    if (o.Code == 0) return r;
    const bool left = o.Code == HTLEFT || o.Code == HTTOPLEFT || o.Code == HTBOTTOMLEFT;
    const bool right = o.Code == HTRIGHT || o.Code == HTTOPRIGHT || o.Code == HTBOTTOMRIGHT;
    const bool top = o.Code == HTTOP || o.Code == HTTOPLEFT || o.Code == HTTOPRIGHT;
    const bool bottom = o.Code == HTBOTTOM || o.Code == HTBOTTOMLEFT || o.Code == HTBOTTOMRIGHT;
    if (left) r.Left = std::min(r.Left + dx, r.Right - o.MinWidth);
    if (right) r.Right = std::max(r.Right + dx, r.Left + o.MinWidth);
    if (top) r.Top = std::min(r.Top + dy, r.Bottom - o.MinHeight);
    if (bottom) r.Bottom = std::max(r.Bottom + dy, r.Top + o.MinHeight);
    return r;
}

// A sizing started by the system command names no edge: the cursor's first
// move away from where it was chooses the edge or corner it heads for.
void ChooseEdges(TOutlineSizing& o, TPoint point) {
    if (o.Code != 0) return;
    const int h = point.X < o.Press.X ? 0 : point.X > o.Press.X ? 2 : 1;
    const int v = point.Y < o.Press.Y ? 0 : point.Y > o.Press.Y ? 2 : 1;
    static constexpr int kCodes[3][3] = {{HTTOPLEFT, HTTOP, HTTOPRIGHT}, {HTLEFT, 0, HTRIGHT},
                                         {HTBOTTOMLEFT, HTBOTTOM, HTBOTTOMRIGHT}};
    o.Code = kCodes[v][h];
}

// The outline erased, the keys let go and the desktop's device context given back.
void TakeDown(TOutlineSizing& o) {
    o.Keys.reset();
    if (o.Drawn) Invert(o);
    o.Drawn = false;
    if (o.Desktop && o.Desktop->Get()) ::RestoreDC(o.Desktop->Get(), o.SavedDC);
    o.Desktop.reset();
}

constexpr UINT kBehindFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOOWNERZORDER | 0x400;
constexpr UINT kMoveOnlyFlags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOOWNERZORDER | 0x400;

// The system's move loop on window (modal until the drag ends), or the seam.
void RunMoveLoop(HWND window) {
    if (TSkBorderForm::MoveLoopSeam) TSkBorderForm::MoveLoopSeam(window);
    else ::SendMessageW(window, WM_SYSCOMMAND, 0xF012, 0);  // SC_DRAGMOVE
}

void DropLayered(HWND wnd) {
    ::SetWindowLongPtrW(wnd, GWL_EXSTYLE, ::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & ~LONG_PTR(WS_EX_LAYERED));
}

}  // namespace

TSkMovesPart::TSkMovesPart(TSkinProvider& owner) : TSkProviderPart(owner) {
    // Dragged by the held caption, the form fades as the system's move would
    // fade it (there is no border window under a window manager).
    captionDrag_.OnDragStart = [this] {
        BOOL fullDrag = FALSE;
        ::SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &fullDrag, 0);
        if (!fullDrag || !BlendOnMovingWanted() || owner_.BorderForm()) return;
        heldBlend_ = true;
        StartBlendOnMoving(false);
    };
    captionDrag_.OnDragEnd = [this] {
        if (!std::exchange(heldBlend_, false)) return;
        EndBlendOnMoving(nullptr);
    };
}

TSkMovesPart::~TSkMovesPart() {
    // Freed while its outline shows (the form closed during the drag): the
    // outline goes with it instead of staying on the desktop and keeping
    // every other form from one. The form's window, which may be half
    // destroyed, is left alone.
    if (!OutlineSizingActive()) return;
    Outline().Owner = nullptr;
    TakeDown(Outline());
}

bool TSkMovesPart::OutlineSizingActive() const { return Outline().Owner == this; }

TRect TSkMovesPart::OutlineRect() const { return OutlineSizingActive() ? Outline().Current : TRect{}; }

bool TSkMovesPart::BeginOutlineSizing(TPoint screenPoint, int code) {
    HWND wnd = owner_.Wnd();
    const bool composition = SkinCompositionNow();
    if (owner_.ResizeMode != rmBorder || composition || !wnd || !::IsWindowEnabled(wnd) || Outline().Owner)
        return false;
    if (code != HTCAPTION && code != 0 && (code < HTLEFT || code > HTBOTTOMRIGHT)) return false;
    if (code != HTCAPTION && !owner_.Metrics().IsSizeable()) return false;
    TOutlineSizing& o = Outline();
    o.Desktop = std::make_unique<WindowDC>(::GetDesktopWindow(), WindowDC::WholeWindow{});
    if (!o.Desktop->Get()) {
        o.Desktop.reset();
        return false;
    }
    o.Owner = this;
    o.SavedDC = ::SaveDC(o.Desktop->Get());
    ::SetROP2(o.Desktop->Get(), R2_NOT);
    o.Code = code;
    o.Press = o.Last = screenPoint;
    RECT r{};
    ::GetWindowRect(wnd, &r);
    o.Start = o.Current = {r.left, r.top, r.right, r.bottom};
    const MINMAXINFO limits = owner_.Metrics().SizeLimits();
    o.MinWidth = std::max<int>(1, limits.ptMinTrackSize.x);
    o.MinHeight = std::max<int>(1, limits.ptMinTrackSize.y);
    ::SetCapture(wnd);
    o.Keys = std::make_unique<TSkTakenKeys>([](WORD key) {
        if (TSkMovesPart* owner = Outline().Owner) owner->OutlineKey(key);
    });
    Invert(o);
    o.Drawn = true;
    return true;
}

void TSkMovesPart::DrawOutline(TPoint screenPoint) {
    if (!OutlineSizingActive()) return;
    TOutlineSizing& o = Outline();
    o.Last = screenPoint;
    ChooseEdges(o, screenPoint);
    const TRect next = OutlineFor(o, screenPoint);
    if (o.Drawn && next == o.Current) return;
    if (o.Drawn) Invert(o);  // the old one goes
    o.Current = next;
    Invert(o);
    o.Drawn = true;
}

void TSkMovesPart::EndOutlineSizing(TPoint screenPoint, bool cancelled) {
    if (!OutlineSizingActive()) return;
    TOutlineSizing& o = Outline();
    // Off first: the capture's release tells this provider again.
    o.Owner = nullptr;
    HWND wnd = owner_.Wnd();
    if (wnd && ::GetCapture() == wnd) ::ReleaseCapture();
    TakeDown(o);
    if (cancelled || !wnd) return;
    ChooseEdges(o, screenPoint);
    const TRect r = OutlineFor(o, screenPoint);
    ::MoveWindow(wnd, r.Left, r.Top, r.Width(), r.Height(), TRUE);
}

void TSkMovesPart::OutlineKey(WORD key) {
    if (!OutlineSizingActive()) return;
    constexpr int kStep = 8;
    TPoint to = Outline().Last;
    switch (key) {
        case VK_ESCAPE: EndOutlineSizing({}, true); return;
        case VK_RETURN: EndOutlineSizing(to); return;
        case VK_LEFT: to.X -= kStep; break;
        case VK_RIGHT: to.X += kStep; break;
        case VK_UP: to.Y -= kStep; break;
        case VK_DOWN: to.Y += kStep; break;
        default: return;
    }
    DrawOutline(to);
    ::SetCursorPos(to.X, to.Y);
}

bool TSkMovesPart::BlendOnMovingWanted() {
    TForm* form = owner_.OwnerForm();
    TSkinManager* manager = owner_.Manager();
    if (!manager || !form || owner_.Metrics().IsIconic() || form->FormStyle() == TFormStyle::fsMDIChild ||
        form->Parent())
        return false;
    const TSkBlendOnMoving& effect = manager->AnimEffects.BlendOnMoving;
    return effect.Active && effect.BlendValue != 255 && owner_.AllowBlendOnMoving;
}

void TSkMovesPart::BeginMove() {
    if (owner_.FormActive() != 1) {
        owner_.SetFormActive(1);
        if (owner_.SkinData) owner_.SkinData->BgChanged = true;
    }
    // The form is activated with the keyboard where it keeps it (a form's
    // focus stays on its control through a move).
    if (HWND wnd = owner_.Wnd(); wnd && ::IsWindowEnabled(wnd) && ::IsWindowVisible(wnd)) {
        if (TForm* form = owner_.OwnerForm(); form && form->CanFocus()) form->TakeKeyboard();
        else ::SetFocus(wnd);
    }
    StartBlendOnMoving(true);
}

void TSkMovesPart::StartBlendOnMoving(bool runLoop) {
    TForm* form = owner_.OwnerForm();
    HWND wnd = owner_.Wnd();
    TSkinManager* manager = owner_.Manager();
    if (!wnd || !manager || (owner_.FormState() & kFsBlendMoving)) return;
    owner_.Snap().UpdateGluedForms();
    const TSkBlendOnMoving& effect = manager->AnimEffects.BlendOnMoving;
    if (!effect.Active) return;
    owner_.SetFormState(owner_.FormState() | kFsBlendMoving);
    owner_.Animations().StopTimer();
    const double current = form->AlphaBlend() ? form->AlphaBlendValue() : 255;
    const uint8_t target = owner_.AllowBlendOnMoving ? uint8_t(std::clamp(effect.BlendValue, 0, 255)) : 255;
    const double step = effect.Time < 11 ? 255.0 - target : (255.0 - target) / std::max(1, effect.Time / 10);
    auto made = std::make_unique<TSkMoveTimer>(&owner_, wnd, current, target, step);
    TSkMoveTimer* timer = made.get();
    owner_.Animations().SetTimer(std::move(made));
    const std::weak_ptr<int> alive = owner_.AliveToken();

    TSkBorderForm* border = owner_.BorderForm() && owner_.BorderForm()->Handle() ? owner_.BorderForm() : nullptr;
    std::unique_ptr<TSkGlowForm> snapshot;
    HWND dragged = wnd;
    if (border) {
        // The border window carries the whole image (children included) and
        // is what is dragged; the form waits invisible behind it.
        border->UpdateBorderWindow(false);
        if (std::unique_ptr<TSkinCacheImage> whole = owner_.Painter().CopyFormImage(); whole && !whole->Empty())
            owner_.SkinData->CacheImage->Assign(*whole);
        border->ApplyRegion();
        border->ShowImage(uint8_t(std::lround(current)));
        ::SetWindowPos(wnd, border->Handle(), 0, 0, 0, 0, kBehindFlags);
        SetLayeredImage(wnd, nullptr, 0);
        timer->OnBorder = true;
        dragged = border->Handle();
    } else if (!form->AlphaBlend()) {
        // A snapshot covers the form while it becomes layered; not for a
        // held caption drag (under a window manager), where the snapshot's
        // show and end made Wine activate it and the form again, and a move
        // of the form that followed at once could be undone: the drag ended
        // short of the release.
        if (runLoop) snapshot = CreateSnapshotForm(wnd);
        if (snapshot && !owner_.Metrics().IsZoomed() && snapshot->HandleAllocated())
            if (OwnedRegion shape = owner_.Region().CreateFormRegion(0, 0);
                shape && ::SetWindowRgn(snapshot->Handle(), shape.Get(), FALSE))
                shape.Release();
        SetWindowAlpha(wnd, true, 255);
        ::RedrawWindow(wnd, nullptr, nullptr, kRedrawWholeNow);
        if (snapshot) snapshot->Hide();
    }
    timer->SetEnabled(true);
    if (!runLoop) return;
    RunMoveLoop(dragged);
    if (alive.expired() || !::IsWindow(wnd)) return;
    EndBlendOnMoving(std::move(snapshot));
}

void TSkMovesPart::EndBlendOnMoving(std::unique_ptr<TSkGlowForm> snapshot) {
    TForm* form = owner_.OwnerForm();
    HWND wnd = owner_.Wnd();
    if (!wnd) return;
    auto* timer = dynamic_cast<TSkMoveTimer*>(owner_.Animations().Timer());
    if (timer) timer->SetEnabled(false);
    const uint8_t own = form->AlphaBlend() ? form->AlphaBlendValue() : 255;
    if (TSkBorderForm* border = owner_.BorderForm() && owner_.BorderForm()->Handle() ? owner_.BorderForm() : nullptr) {
        // The form goes where its border was dropped.
        border->ShowImage(own);
        RECT dropped{};
        ::GetWindowRect(border->Handle(), &dropped);
        ::SetWindowPos(wnd, nullptr, dropped.left + border->LeftOffset(), dropped.top + border->TopOffset(), 0, 0,
                       kMoveOnlyFlags);
        owner_.SetFormState(owner_.FormState() & ~kFsBlendMoving);
        if (form->AlphaBlend()) {
            SetWindowAlpha(wnd, true, own);
        } else {
            ::SetWindowPos(wnd, border->Handle(), 0, 0, 0, 0, kBehindFlags);
            DropLayered(wnd);
            owner_.SkinData->BgChanged = true;
            ::RedrawWindow(wnd, nullptr, nullptr, kRedrawWholeNow);
            ::SetWindowPos(wnd, nullptr, 0, 0, 0, 0, kBehindFlags | SWP_NOZORDER | SWP_FRAMECHANGED);
        }
        owner_.SkinData->BgChanged = true;
        border->ApplyRegion();
        border->UpdateBorderWindow(true, 255);
        // Dropped with the cursor on the work area's top edge: a sizeable form maximises.
        const TPoint cursor = GetCursorPoint();
        const TRect work = GetWorkAreaAt(cursor);
        if (!IsEmpty(work) && cursor.Y == work.Top && form->BorderStyle == TFormBorderStyle::bsSizeable &&
            owner_.SystemMenu().Menu() && owner_.SystemMenu().Menu()->MaxEnabled())
            ::ShowWindow(wnd, SW_MAXIMIZE);
    } else {
        if (form->AlphaBlend()) {
            SetWindowAlpha(wnd, true, own);
        } else {
            DropLayered(wnd);
            ::RedrawWindow(wnd, nullptr, nullptr, kRedrawWholeNow);
        }
        snapshot.reset();
        owner_.SetFormState(owner_.FormState() & ~kFsBlendMoving);
    }
    // The glued forms are opaque again.
    for (const TSkGluedPair& pair : GluedPairs())
        if (pair.Master.Get() == form && pair.Glued.Get() && pair.Glued->HandleAllocated() &&
            ::IsWindowVisible(pair.Glued->Handle()))
            SendSkinCommand(pair.Glued->Handle(), SKC_SETFORMALPHA, 255);
    if (timer) {
        timer->SetAlpha(255);
        owner_.Animations().StopTimer();
    }
}

bool TSkMovesPart::OutlineMouseMove(const TMessage& m) {
    if (!OutlineSizingActive()) return false;
    DrawOutline(owner_.NCMouse().ScreenPointOf(m));
    return true;
}

void TSkMovesPart::WMMouseButton(TMessage& m) {
    if (!HoldsMouse()) {
        owner_.CallPrevious(m);
        return;
    }
    m.Result = 0;
}

bool TSkMovesPart::OutlineButtonUp(TMessage& m) {
    if (!OutlineSizingActive()) return false;
    EndOutlineSizing(owner_.NCMouse().ScreenPointOf(m));
    m.Result = 0;
    return true;
}

void TSkMovesPart::WMCaptureChanged(TMessage& m) {
    if (reinterpret_cast<HWND>(m.LParam) != owner_.Wnd()) {
        if (OutlineSizingActive()) EndOutlineSizing({}, true);
        captionDrag_.End();
    }
    owner_.CallPrevious(m);
}

void TSkMovesPart::CancelMoves() {
    EndOutlineSizing({}, true);
    captionDrag_.End();
}

bool TSkMovesPart::CaptionDragHeldBack() const { return TSkHeldCaptionDrag::Wanted(owner_.Wnd()); }

void TSkMovesPart::HoldCaptionDrag(TPoint screenPoint) { captionDrag_.Hold(owner_.Wnd(), screenPoint); }

bool TSkMovesPart::HeldCaptionMouseMove(const TMessage& m) {
    return captionDrag_.MouseMove(owner_.NCMouse().ScreenPointOf(m), m.WParam);
}

bool TSkMovesPart::HeldCaptionButtonUp(TMessage& m) {
    if (!captionDrag_.ButtonUp(owner_.NCMouse().ScreenPointOf(m))) return false;
    m.Result = 0;
    return true;
}

}  // namespace ad::skin::forms
