// Panel, image and timer.
#include "framework/ExtCtrls.h"

#include <unordered_map>

#include "framework/ExceptionBarrier.h"
#include "framework/SysUtils.h"
#include "framework/WinGeometry.h"

namespace ad {

// --- TPanel ------------------------------------------------------------------

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner) {
    // Children may be placed on the panel, and it covers its whole area itself when painted.
    ControlStyle = csAcceptsControls | csOpaque;
    SetBounds(0, 0, 185, 41);
}

void TPanel::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    // WS_EX_CONTROLPARENT lets dialog keyboard navigation such as Tab step into the panel's child
    // controls.
    p.ExStyle |= WS_EX_CONTROLPARENT;
}

void TPanel::SetBevelOuter(TBevelCut v) {
    bevelOuter_ = v;
    Invalidate();
}

void TPanel::SetBevelInner(TBevelCut v) {
    bevelInner_ = v;
    Invalidate();
}

void TPanel::SetBevelWidth(int v) {
    bevelWidth_ = v < 1 ? 1 : v;
    Invalidate();
}

void TPanel::SetBorderWidth(int v) {
    borderWidth_ = v < 0 ? 0 : v;
    Invalidate();
}

void TPanel::SetAlignment(TAlignment v) {
    alignment_ = v;
    Invalidate();
}

RECT TPanel::InnerRect() {
    RECT r = ClientRect();
    const int bevels = (bevelOuter_ != TBevelCut::bvNone ? 1 : 0) + (bevelInner_ != TBevelCut::bvNone ? 1 : 0);
    // Each bevel that is not bvNone takes bevelWidth_ pixels per side, plus the border: raised
    // outer, lowered inner, width 2 and border 3 give 2*2+3 = 7 pixels inset on each side.
    const int inset = bevelWidth_ * bevels + borderWidth_;
    ::InflateRect(&r, -inset, -inset);
    return r;
}

namespace {
// One bevel of the given width; a space bevel only takes room.
void DrawBevel(HDC dc, RECT& r, TBevelCut cut, int width) {
    if (cut == TBevelCut::bvNone) return;
    // With BF_ADJUST each DrawEdge shrinks r by the edge it drew, so each pass draws one ring
    // inside the last; bvLowered takes the sunken edge.
    for (int i = 0; i < width; ++i) {
        if (cut == TBevelCut::bvSpace) ::InflateRect(&r, -1, -1);
        else ::DrawEdge(dc, &r, cut == TBevelCut::bvRaised ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    }
}
}  // namespace

void TPanel::Paint(HDC dc, const RECT& clip) {
    (void)clip;
    RECT r = ClientRect();
    // Order matters and matches InnerRect: outer bevel, then the border's gap, then the inner
    // bevel, leaving r as the caption's box.
    DrawBevel(dc, r, bevelOuter_, bevelWidth_);
    ::InflateRect(&r, -borderWidth_, -borderWidth_);
    DrawBevel(dc, r, bevelInner_, bevelWidth_);
    std::wstring text = WideText();
    if (ShowCaption && !text.empty()) {
        SelectObjectScope sel(dc, EffectiveFont().Handle());
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, ColorToRGB(EffectiveFont().Color()));
        // Any alignment other than left or right justified is drawn centred.
        const UINT align = alignment_ == taLeftJustify ? DT_LEFT : alignment_ == taRightJustify ? DT_RIGHT : DT_CENTER;
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, align | DT_VCENTER | DT_SINGLELINE);
    }
}

// --- TImage ------------------------------------------------------------------

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetParentColor(true);
    SetBounds(0, 0, 105, 105);
    // Any change to the picture repaints the image.
    picture_.OnChange = [this] { Invalidate(); };
}

void TImage::SetStretch(bool v) {
    stretch_ = v;
    Invalidate();
}

void TImage::SetCenter(bool v) {
    center_ = v;
    Invalidate();
}

void TImage::Paint(HDC dc, const RECT& clip) {
    (void)clip;
    RECT client = ClientRect();
    // With ParentColor the parent's background shows through, so nothing is filled.
    if (!ParentColor()) ::FillRect(dc, &client, BackgroundBrush());
    if (picture_.Empty()) return;
    RECT dest = client;
    if (!stretch_) {
        int w = picture_.Width(), h = picture_.Height();
        // Centring offsets from the client's right and bottom edges: client right 105 and picture
        // width 45 give x = 30; a picture wider than the client gets a negative x and is cut
        // equally on both sides.
        int x = center_ ? (client.right - w) / 2 : 0;
        int y = center_ ? (client.bottom - h) / 2 : 0;
        dest = RECT{x, y, x + w, y + h};
    }
    picture_.Draw(dc, FromRECT(dest));
}

// --- TTimer ------------------------------------------------------------------

namespace {
// The running timers of this thread by their timer's id: a tick looks its
// timer up, so one that arrives for a timer already gone finds nothing.
std::unordered_map<UINT_PTR, TTimer*>& RunningTimers() {
    // Per thread, since a thread timer's ticks come only to the thread that set it.
    thread_local std::unordered_map<UINT_PTR, TTimer*> timers;
    return timers;
}
}  // namespace

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) { UpdateTimer(); }

TTimer::~TTimer() {
    // Marks the timer destroying before its id is killed, so Tick calls no OnTimer for it
    // meanwhile.
    BeginDestroy();
    Stop();
}

void TTimer::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    UpdateTimer();
}

void TTimer::SetInterval(unsigned ms) {
    if (ms == interval_) return;
    interval_ = ms;
    UpdateTimer();
}

void CALLBACK TTimer::Tick(HWND, UINT, UINT_PTR id, DWORD) {
    Guarded([id] {
        auto& timers = RunningTimers();
        auto it = timers.find(id);
        if (it == timers.end()) return;
        TTimer* timer = it->second;
        // The timer is not touched after OnTimer returns, so a handler may delete its own timer.
        if (timer->enabled_ && !timer->Destroying() && timer->OnTimer) timer->OnTimer(timer);
    });
}

void TTimer::Stop() {
    if (!id_) return;
    ::KillTimer(nullptr, id_);
    RunningTimers().erase(id_);
    id_ = 0;
}

void TTimer::UpdateTimer() {
    // Every change restarts from stopped, so a disabled timer or an interval of 0 holds no id and
    // no map entry.
    Stop();
    if (!enabled_ || interval_ == 0) return;
    id_ = ::SetTimer(nullptr, 0, interval_, &TTimer::Tick);
    // Called from the constructor too, so a failure there throws out of construction; the map gets
    // an entry only for a timer that started.
    if (!id_) throw EOSError(::GetLastError(), "Not enough timers available");
    RunningTimers()[id_] = this;
}

}  // namespace ad
