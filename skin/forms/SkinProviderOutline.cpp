// Moving and sizing by outline (ResizeMode rmBorder): while the mouse is
// captured an inverted rectangle on the desktop shows where the form will
// go; the release moves or sizes the form once. Drawing it twice erases it.
// Under desktop composition the outline cannot be drawn and the form moves
// and sizes the standard way.
#include <algorithm>
#include <memory>

#include "framework/Handles.h"
#include "skin/engine/win/SkinDwm.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/forms/SkinProvider.h"

namespace ad::skin::forms {

namespace {

// The one outline of the process (the mouse is captured while it is drawn).
struct TOutlineSizing {
    TSkinProvider* Owner = nullptr;
    std::unique_ptr<WindowDC> Desktop;
    int SavedDC = 0;
    int Code = 0;
    TPoint Press;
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
// of the code followed, never smaller than the form's minimum.
TRect OutlineFor(const TOutlineSizing& o, TPoint point) {
    const int dx = point.X - o.Press.X, dy = point.Y - o.Press.Y;
    TRect r = o.Start;
    if (o.Code == HTCAPTION) return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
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

}  // namespace

bool TSkinProvider::OutlineSizingActive() const { return Outline().Owner == this; }

TRect TSkinProvider::OutlineRect() const { return OutlineSizingActive() ? Outline().Current : TRect{}; }

bool TSkinProvider::BeginOutlineSizing(TPoint screenPoint, int code) {
    HWND wnd = Wnd();
    const bool composition = SkinCompositionEnabled ? SkinCompositionEnabled() : IsCompositionEnabled();
    if (ResizeMode != rmBorder || composition || !wnd || !::IsWindowEnabled(wnd) || Outline().Owner) return false;
    if (code != HTCAPTION && (code < HTLEFT || code > HTBOTTOMRIGHT)) return false;
    if (code != HTCAPTION && !metrics_.IsSizeable()) return false;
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
    o.Press = screenPoint;
    RECT r{};
    ::GetWindowRect(wnd, &r);
    o.Start = o.Current = {r.left, r.top, r.right, r.bottom};
    const MINMAXINFO limits = metrics_.SizeLimits();
    o.MinWidth = std::max<int>(1, limits.ptMinTrackSize.x);
    o.MinHeight = std::max<int>(1, limits.ptMinTrackSize.y);
    ::SetCapture(wnd);
    Invert(o);
    o.Drawn = true;
    return true;
}

void TSkinProvider::DrawOutline(TPoint screenPoint) {
    if (!OutlineSizingActive()) return;
    TOutlineSizing& o = Outline();
    const TRect next = OutlineFor(o, screenPoint);
    if (o.Drawn && next == o.Current) return;
    if (o.Drawn) Invert(o);  // the old one goes
    o.Current = next;
    Invert(o);
    o.Drawn = true;
}

void TSkinProvider::EndOutlineSizing(TPoint screenPoint, bool cancelled) {
    if (!OutlineSizingActive()) return;
    TOutlineSizing& o = Outline();
    // Off first: the capture's release tells this provider again.
    o.Owner = nullptr;
    HWND wnd = Wnd();
    if (wnd && ::GetCapture() == wnd) ::ReleaseCapture();
    if (o.Drawn) Invert(o);
    o.Drawn = false;
    if (o.Desktop && o.Desktop->Get()) ::RestoreDC(o.Desktop->Get(), o.SavedDC);
    o.Desktop.reset();
    if (cancelled || !wnd) return;
    const TRect r = OutlineFor(o, screenPoint);
    ::MoveWindow(wnd, r.Left, r.Top, r.Width(), r.Height(), TRUE);
}

}  // namespace ad::skin::forms
