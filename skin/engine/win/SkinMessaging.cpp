// Sending and broadcasting the private skin message.
#include "skin/engine/win/SkinMessaging.h"

#include <utility>
#include <vector>

#include "framework/WindowEnum.h"
#include "skin/engine/win/SkinEngineLinks.h"

namespace ad::skin {

// Both links live in window properties; our own controls' windows also keep
// them with the control, where reading them asks nothing of the system (a
// property costs a round trip to the server under Wine, and these are read
// for nearly every message the skin sends). Every link is set here, and our
// control is known from a window's first message on, so for our windows the
// control's copy is the whole answer, also when it is empty.
namespace {
void SetLink(HWND wnd, const wchar_t* prop, TWinControl::TLayerSlot slot, void* link) {
    if (!wnd) return;
    TWinControl* control = TWinControl::FromHandle(wnd);
    if (control && control->LayerData(slot) == link) return;  // the property holds it already
    if (link) SetPropW(wnd, prop, link);
    else RemovePropW(wnd, prop);
    if (control) control->SetLayerData(slot, link);
}

void* Link(HWND wnd, const wchar_t* prop, TWinControl::TLayerSlot slot) {
    if (!wnd) return nullptr;
    if (TWinControl* control = TWinControl::FromHandle(wnd)) return control->LayerData(slot);
    return GetPropW(wnd, prop);
}
}  // namespace

void SetSkinWindowData(HWND wnd, TSkinWindowData* data) { SetLink(wnd, kSkinDataProp, TWinControl::lsData, data); }

TSkinWindowData* GetSkinWindowData(HWND wnd) {
    return static_cast<TSkinWindowData*>(Link(wnd, kSkinDataProp, TWinControl::lsData));
}

void SetWindowAdapterLink(HWND wnd, void* adapter) { SetLink(wnd, kSkinAdapterProp, TWinControl::lsAdapter, adapter); }

void* WindowAdapterLink(HWND wnd) { return Link(wnd, kSkinAdapterProp, TWinControl::lsAdapter); }

LRESULT SendAdapterMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (TSkinWindowData* data = GetSkinWindowData(wnd)) {
        TMessage m{msg, wParam, lParam, 0};
        if (data->CallSavedWindowProc(m)) return m.Result;
    }
    return SendMessageW(wnd, msg, wParam, lParam);
}

LRESULT SendSkinCommand(HWND wnd, int command, LPARAM lParam) {
    return SendAdapterMessage(wnd, SKM_SKINCMD, SkinCommandWParam(command), lParam);
}

LRESULT SendControlCommand(TWinControl* control, int command, LPARAM lParam) {
    if (!control || control->Destroying()) return 0;
    // A graphic control has no window: its handler takes the command.
    if (control->IsGraphicControl()) return control->Perform(SKM_SKINCMD, SkinCommandWParam(command), lParam);
    if (!control->HandleAllocated()) return 0;
    return SendSkinCommand(control->Handle(), command, lParam);
}

bool WindowAnswersCommand(HWND wnd, int command) { return SendSkinCommand(wnd, command, 0) == 1; }

bool IsSkinnedWindow(HWND wnd) {
    if (!wnd) return false;
    if (GetSkinWindowData(wnd) || WindowAdapterLink(wnd)) return true;
    // Without skin data the command goes straight to the window.
    return SendMessageW(wnd, SKM_SKINCMD, SkinCommandWParam(SKC_ISSKINNED), 0) == 1;
}

bool IsControlSkinned(TWinControl* control) {
    if (!control) return false;
    if (!control->HandleAllocated()) return control->Perform(SKM_SKINCMD, SkinCommandWParam(SKC_ISSKINNED), 0) == 1;
    return IsSkinnedWindow(control->Handle());
}

TColor GetControlColor(TWinControl* control) {
    if (!control) return 0xFF00FF;
    if (IsControlSkinned(control))
        return TColor(SkinColorToRGB(TColor(SendControlCommand(control, SKC_GETBGCOLOR, 0xFF00FF))));
    return TColor(SkinColorToRGB(control->Color()));
}

TColor GetWindowColor(HWND wnd) {
    if (!wnd) return 0xFF00FF;
    return TColor(SkinColorToRGB(TColor(SendSkinCommand(wnd, SKC_GETBGCOLOR, 0xFF00FF))));
}

LRESULT SetWindowRedraw(HWND wnd, bool redraw) { return SendAdapterMessage(wnd, WM_SETREDRAW, redraw ? 1 : 0, 0); }

void BroadcastToChildren(TWinControl* control, TMessage& m) {
    if (!control) return;
    for (int i = 0; i < control->ControlCount(); ++i) {  // the count is read again every step
        TWinControl* child = control->Controls(i);
        if (child->Destroying()) return;
        if (!child->HandleAllocated()) {
            // Without a window the control takes it itself; one that is not
            // skinned hands it on to what it holds, as its window would.
            child->Perform(m.Msg, m.WParam, m.LParam);
            if (i >= control->ControlCount() || control->Controls(i) != child) continue;  // it went away
            if (!IsControlSkinned(child) && !IsBroadcastClaimed(child)) BroadcastToChildren(child, m);
            continue;
        }
        m.Result = SendAdapterMessage(child->Handle(), m.Msg, m.WParam, m.LParam);
        if (i >= control->ControlCount() || control->Controls(i) != child) continue;  // it went away
        if (!IsSkinnedWindow(child->Handle()) && !IsBroadcastClaimed(child)) BroadcastToChildren(child, m);
    }
}

void BroadcastToChildWindows(HWND wnd, const TMessage& m) {
    for (HWND child : KnownChildWindows(wnd)) SendAdapterMessage(child, m.Msg, m.WParam, m.LParam);
}

void RepaintChildWindows(HWND wnd) {
    for (HWND child : KnownChildWindows(wnd))
        if (GetWindowLongPtrW(child, GWL_STYLE) & WS_CHILD) SendSkinCommand(child, SKC_ENDUPDATEREDRAW, 0);
}

bool GetParentBgByHandle(TSkParentBgRequest& r, HWND wnd, bool paint) {
    const uint8_t askedPaint = r.PaintIntoDC;
    r.Kind = pbNone;
    r.PaintIntoDC = paint ? 1 : 0;
    r.Borders = {};
    SendSkinCommand(wnd, SKC_GETPARENTBG, reinterpret_cast<LPARAM>(&r));
    if (r.Kind != pbNone) return true;
    if (askedPaint && r.DC) {
        HDC dc = static_cast<HDC>(r.DC);
        const int saved = SaveDC(dc);
        POINT old{};
        OffsetViewportOrgEx(dc, -r.OffsetX, -r.OffsetY, &old);
        const TRect d{r.DestRect.Left + r.OffsetX, r.DestRect.Top + r.OffsetY, r.DestRect.Right + r.OffsetX,
                      r.DestRect.Bottom + r.OffsetY};
        IntersectClipRect(dc, d.Left, d.Top, d.Right, d.Bottom);
        SendMessageW(wnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        SendMessageW(wnd, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
        RestoreDC(dc, saved);
        return false;
    }
    r.Color = DefaultFormColor();
    r.Kind = pbColor;
    return false;
}

bool GetParentBg(TSkParentBgRequest& r, TWinControl* control, bool paint) {
    if (control && !control->Destroying() && control->HandleAllocated())
        return GetParentBgByHandle(r, control->Handle(), paint);
    r.Kind = pbColor;
    r.Color = DefaultFormColor();
    return false;
}

namespace {
// The background parent answers with, as a cache reference for a child at
// place() in its client area (asked only when the answer carries a bitmap,
// which starts at the parent's client origin: an image, or a colour with the
// parent's frame strips in its image).
template <class Place>
TSkBgCacheRef ParentBgRefAt(HWND parent, Place place) {
    TSkParentBgRequest r;
    GetParentBgByHandle(r, parent, false);
    TSkBgCacheRef ref = MakeBgCacheRef(r);
    if (!ref.Bmp.Empty()) {
        const POINT at = place();
        ref.X += at.x;
        ref.Y += at.y;
    }
    return ref;
}
}  // namespace

TSkBgCacheRef GetWindowParentBgRef(HWND window) {
    const HWND parent = window ? GetParent(window) : nullptr;
    if (!parent) return {};
    return ParentBgRefAt(parent, [&] {
        RECT bounds{};
        GetWindowRect(window, &bounds);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&bounds), 2);
        return POINT{bounds.left, bounds.top};
    });
}

TSkBgCacheRef GetControlParentBgRef(TWinControl& control) {
    if (!control.IsGraphicControl())
        return control.HandleAllocated() ? GetWindowParentBgRef(control.Handle()) : TSkBgCacheRef{};
    TWinControl* parent = control.Parent();
    if (!parent || !parent->HandleAllocated()) return {};
    return ParentBgRefAt(parent->Handle(), [&] { return POINT{control.Left(), control.Top()}; });
}

}  // namespace ad::skin
