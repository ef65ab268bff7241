// The scrolling adapter's painting: the bars, the corner between them and
// the size grip, over the parent's background.
#include "skin/adapters/SkScrollWnd.h"

#include <algorithm>

#include "framework/Handles.h"
#include "framework/Themes.h"
#include "skin/engine/image/SkinBitmaps.h"
#include "skin/engine/paint/SkinMaskPaint.h"
#include "skin/engine/win/SkinEngineLinks.h"
#include "skin/engine/win/SkinMessaging.h"

namespace ad::skin::adapters {

using namespace controls;

namespace {

// Parts and states of the visual style's scroll bar.
constexpr int kArrowPart = 1, kThumbHorz = 2, kThumbVert = 3, kLowerTrackHorz = 4, kUpperTrackHorz = 5,
              kLowerTrackVert = 6, kUpperTrackVert = 7;
constexpr int kArrowUp = 1, kArrowDown = 5, kArrowLeft = 9, kArrowRight = 13, kArrowPressed = 2, kArrowDisabled = 3;
constexpr int kPartNormal = 1, kPartPressed = 3, kPartDisabled = 4;

// Where the parts of a bar lie (r: the bar in the DC's coordinates), from
// what the system reports of it.
struct TSystemBarParts {
    RECT First{}, Second{}, TrackBefore{}, Thumb{}, TrackAfter{};
    bool HasThumb = false;
};

// The parts of bar r along its length, from where they meet: the first
// arrow ends at firstEnd, the second starts at secondStart, and the thumb,
// when one shows, lies from thumbStart to thumbEnd (all in r's coordinates).
TSystemBarParts PartsAlong(const RECT& r, bool vertical, int firstEnd, int secondStart, bool hasThumb, int thumbStart,
                           int thumbEnd) {
    const int start = vertical ? r.top : r.left, end = vertical ? r.bottom : r.right;
    auto along = [&](int from, int to) {
        return vertical ? RECT{r.left, from, r.right, to} : RECT{from, r.top, to, r.bottom};
    };
    TSystemBarParts parts;
    parts.First = along(start, firstEnd);
    parts.Second = along(secondStart, end);
    parts.HasThumb = hasThumb;
    if (hasThumb) {
        parts.TrackBefore = along(firstEnd, thumbStart);
        parts.Thumb = along(thumbStart, thumbEnd);
        parts.TrackAfter = along(thumbEnd, secondStart);
    } else {
        parts.TrackAfter = along(firstEnd, secondStart);
    }
    return parts;
}

TSystemBarParts SystemBarParts(const RECT& r, const SCROLLBARINFO& info, bool vertical) {
    // An arrow is as long as the bar is thick, half a bar too short for two
    // (the length the system reports for it is not to be trusted everywhere:
    // Wine gives the thumb's).
    const int length = vertical ? r.bottom - r.top : r.right - r.left;
    const int arrow = std::min(int(vertical ? r.right - r.left : r.bottom - r.top), length / 2);
    const int start = vertical ? r.top : r.left, end = vertical ? r.bottom : r.right;
    const bool hasThumb = !(info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) &&
                          !(info.rgstate[3] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)) &&
                          info.xyThumbTop > 0 && info.xyThumbBottom > info.xyThumbTop;
    return PartsAlong(r, vertical, start + arrow, end - arrow, hasThumb, start + info.xyThumbTop,
                      start + info.xyThumbBottom);
}

// One bar in the visual style, as the system draws a window's bars with it.
void DrawThemedSystemBar(const TThemeData& theme, HWND wnd, HDC dc, const TSystemBarParts& parts,
                         const SCROLLBARINFO& info, bool vertical) {
    const bool off = !::IsWindowEnabled(wnd);
    auto arrowState = [&](int normal, int part) {
        if (off || (info.rgstate[part] & STATE_SYSTEM_UNAVAILABLE)) return normal + kArrowDisabled;
        return info.rgstate[part] & STATE_SYSTEM_PRESSED ? normal + kArrowPressed : normal;
    };
    const int state = off ? kPartDisabled : kPartNormal;
    theme.Draw(dc, kArrowPart, arrowState(vertical ? kArrowUp : kArrowLeft, 1), parts.First);
    theme.Draw(dc, kArrowPart, arrowState(vertical ? kArrowDown : kArrowRight, 5), parts.Second);
    if (parts.HasThumb) {
        if (!::IsRectEmpty(&parts.TrackBefore))
            theme.Draw(dc, vertical ? kUpperTrackVert : kUpperTrackHorz, state, parts.TrackBefore);
        const int thumbState = !off && (info.rgstate[3] & STATE_SYSTEM_PRESSED) ? kPartPressed : state;
        theme.Draw(dc, vertical ? kThumbVert : kThumbHorz, thumbState, parts.Thumb);
    }
    if (!::IsRectEmpty(&parts.TrackAfter))
        theme.Draw(dc, vertical ? kLowerTrackVert : kLowerTrackHorz, state, parts.TrackAfter);
}

// One bar as the system draws it without a visual style: its two arrows,
// the track in the system's brush for a window's bars, the raised thumb.
void DrawClassicSystemBar(HWND wnd, HDC dc, const TSystemBarParts& parts, const SCROLLBARINFO& info, bool vertical) {
    const bool barOff = (info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) != 0;
    auto state = [&](int part) {
        if (barOff || (info.rgstate[part] & STATE_SYSTEM_UNAVAILABLE)) return UINT(DFCS_INACTIVE);
        return info.rgstate[part] & STATE_SYSTEM_PRESSED ? UINT(DFCS_PUSHED | DFCS_FLAT) : 0u;
    };
    RECT first = parts.First, second = parts.Second;
    ::DrawFrameControl(dc, &first, DFC_SCROLL, (vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | state(1));
    ::DrawFrameControl(dc, &second, DFC_SCROLL, (vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | state(5));
    {
        // The brush sets the DC's colours for its pattern.
        const int saved = ::SaveDC(dc);
        const auto brush = reinterpret_cast<HBRUSH>(
            ::DefWindowProcW(wnd, WM_CTLCOLORSCROLLBAR, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(wnd)));
        for (const RECT& track : {parts.TrackBefore, parts.TrackAfter})
            if (!::IsRectEmpty(&track)) ::FillRect(dc, &track, brush);
        ::RestoreDC(dc, saved);
    }
    if (!parts.HasThumb) return;
    RECT thumb = parts.Thumb;
    ::DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

// One bar as the system draws it, its parts placed (info gives the states
// of the bar, its arrows and thumb). A window's bars take the application's
// visual style, not the window's own (which an adapter may have turned off).
void DrawSystemBarParts(HWND wnd, HDC dc, const TSystemBarParts& parts, const SCROLLBARINFO& info, bool vertical) {
    TThemeData theme;
    if (theme.Open(nullptr, L"SCROLLBAR")) DrawThemedSystemBar(theme, wnd, dc, parts, info, vertical);
    else DrawClassicSystemBar(wnd, dc, parts, info, vertical);
}

// One bar as the system draws it (r: the bar in dc's coordinates), where
// the system reports its parts.
void DrawSystemBar(HWND wnd, HDC dc, const RECT& r, const SCROLLBARINFO& info, bool vertical) {
    DrawSystemBarParts(wnd, dc, SystemBarParts(r, info, vertical), info, vertical);
}

// One of the adapter's bars in the system's look, its parts where the
// adapter places and runs them (g, in the coordinates of bar, the part of
// the image the bar shows in), into the bar image.
struct TBarLook {
    bool Enabled = true, ThumbShows = false;
    bool FirstArrowOff = false, SecondArrowOff = false;
    int PressedPart = spNone;
};

void DrawBarInSystemLook(HWND wnd, const TSkinCacheImage& image, const RECT& bar, const TScrollGeometry& g,
                         const TBarLook& look) {
    const OwnedMemoryDC mem(::CreateCompatibleDC(nullptr));
    if (!mem || image.Empty()) return;
    const SelectObjectScope select(mem.Get(), image.Handle());
    const RECT all{0, 0, image.Width(), image.Height()};
    ::FillRect(mem.Get(), &all, ::GetSysColorBrush(COLOR_BTNFACE));
    const bool vertical = g.Vertical;
    auto startOf = [&](const TRect& r) { return vertical ? r.Top : r.Left; };
    auto endOf = [&](const TRect& r) { return vertical ? r.Bottom : r.Right; };
    const TSystemBarParts parts = PartsAlong(bar, vertical, endOf(g.FirstArrow), startOf(g.SecondArrow),
                                             look.ThumbShows, startOf(g.Thumb), endOf(g.Thumb));
    SCROLLBARINFO info{};
    info.cbSize = sizeof(info);
    auto state = [&](bool off, int part) {
        return DWORD(off ? STATE_SYSTEM_UNAVAILABLE : 0) | DWORD(look.PressedPart == part ? STATE_SYSTEM_PRESSED : 0);
    };
    info.rgstate[0] = look.Enabled ? 0 : STATE_SYSTEM_UNAVAILABLE;
    info.rgstate[1] = state(look.FirstArrowOff, spFirstArrow);
    info.rgstate[3] = state(false, spThumb);
    info.rgstate[5] = state(look.SecondArrowOff, spSecondArrow);
    DrawSystemBarParts(wnd, mem.Get(), parts, info, vertical);
    ::GdiFlush();
}

}  // namespace

TSkScrollWnd::TSystemBars TSkScrollWnd::SystemBars() const {
    TSystemBars bars;
    HWND wnd = WindowHandle();
    const LONG_PTR style = ::GetWindowLongPtrW(wnd, GWL_STYLE);
    for (const TSkScrollBar* bar : {&horz_, &vert_}) {
        const int i = bar->Vertical() ? 1 : 0;
        if (!(style & (bar->Vertical() ? WS_VSCROLL : WS_HSCROLL)) || SkinsBar(*bar)) continue;
        SCROLLBARINFO& info = bars.Info[i];
        info.cbSize = sizeof(info);
        bars.Shown[i] = ::GetScrollBarInfo(wnd, bar->Vertical() ? OBJID_VSCROLL : OBJID_HSCROLL, &info) &&
                        !(info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)) &&
                        !::IsRectEmpty(&info.rcScrollBar);
    }
    if (bars.Shown[0] && bars.Shown[1])
        bars.Corner = {bars.Info[1].rcScrollBar.left, bars.Info[0].rcScrollBar.top, bars.Info[1].rcScrollBar.right,
                       bars.Info[0].rcScrollBar.bottom};
    return bars;
}

void TSkScrollWnd::PaintSystemBars(const TMessage& m) {
    const TSystemBars bars = SystemBars();
    OwnedRegion clip(::CreateRectRgn(0, 0, 0, 0));
    if (!clip) return;
    bool any = false;
    auto add = [&](const RECT& r) {
        const OwnedRegion part(::CreateRectRgnIndirect(&r));
        ::CombineRgn(clip.Get(), clip.Get(), part.Get(), RGN_OR);
        any = true;
    };
    for (int i = 0; i < 2; ++i)
        if (bars.Shown[i]) add(bars.Info[i].rcScrollBar);
    if (!::IsRectEmpty(&bars.Corner)) add(bars.Corner);
    if (!any) return;
    if (m.WParam > 1) ::CombineRgn(clip.Get(), clip.Get(), reinterpret_cast<HRGN>(m.WParam), RGN_AND);
    TMessage paint{WM_NCPAINT, reinterpret_cast<WPARAM>(clip.Get()), 0, 0};
    CallOldProc(paint);
    // A window's own painting may make the region its DC's clip, which goes with the DC.
    if (::GetObjectType(clip.Get()) != OBJ_REGION) clip.Release();
}

void TSkScrollWnd::PrintSystemBars(HDC dc) {
    if (!dc) return;
    HWND wnd = WindowHandle();
    const TSystemBars bars = SystemBars();
    RECT window{};
    ::GetWindowRect(wnd, &window);
    auto local = [&](RECT r) {
        ::OffsetRect(&r, -window.left, -window.top);
        return r;
    };
    for (int i = 0; i < 2; ++i)
        if (bars.Shown[i]) DrawSystemBar(wnd, dc, local(bars.Info[i].rcScrollBar), bars.Info[i], i == 1);
    if (!::IsRectEmpty(&bars.Corner)) {
        const RECT corner = local(bars.Corner);
        ::FillRect(dc, &corner, ::GetSysColorBrush(COLOR_BTNFACE));
    }
}

void TSkScrollWnd::PaintScrollBars(HDC dc) {
    const TSkScrollMouse& mouse = ScrollMouse();
    TSkinCommonData* data = SkinData();
    HWND wnd = WindowHandle();
    if (!data || data->Updating || !edgesKnown_) return;
    if (TWinControl* control = Control(); control && !::IsWindowVisible(wnd) && !control->Showing()) return;
    if (!horz_.Visible && !vert_.Visible) return;
    if (data->BgChanged) SendMsg(SKM_SKINCMD, SkinCommandWParam(SKC_CACHEVALID), 0);
    const GivenOrWindowDC own(dc, wnd, WindowDC::WholeWindow{});  // no allocation: this runs at every drag step
    dc = own.Get();
    if (!dc) return;
    const bool tracked = mouse.Window == wnd;
    for (TSkScrollBar* bar : {&horz_, &vert_}) {
        if (!bar->Visible) continue;
        const bool thisBar = tracked && mouse.TrackedBar == bar->Kind;
        const int forced = thisBar && tracking_ ? mouse.DragThumbStart : -1;
        PaintBar(*bar, dc, forced, thisBar ? mouse.PressedPart : spNone);
    }
    PaintCorner(dc);
}

void TSkScrollWnd::PaintBar(TSkScrollBar& bar, HDC dc, int forcedThumbStart, int pressedPart) {
    const TSkScrollMouse& mouse = ScrollMouse();
    const TSkinTables* skin = SkinData()->Skin();
    HWND wnd = WindowHandle();
    const TRect screen = BarRect(bar);
    // Without the skin's track the bar is the system's.
    if (!skin || !bar.Visible || !SkinsBar(bar) || screen.Width() <= 1 || screen.Height() <= 1) return;
    if (forcedThumbStart < 0) {
        bar.ScrollInfo.cbSize = sizeof(SCROLLINFO);
        bar.ScrollInfo.fMask = SIF_ALL;
        ::GetScrollInfo(wnd, bar.Kind, &bar.ScrollInfo);
    }
    TScrollGeometry g = Geometry(bar, screen);
    const bool vertical = bar.Vertical();
    const int cross = vertical ? screen.Width() : screen.Height();
    if (forcedThumbStart >= 0) {
        g.Thumb = vertical ? TRect{0, forcedThumbStart, cross, forcedThumbStart + g.ThumbSize}
                           : TRect{forcedThumbStart, 0, forcedThumbStart + g.ThumbSize, cross};
        const int centre = forcedThumbStart + g.ThumbSize / 2;
        g.TrackBefore = vertical ? TRect{0, 0, cross, centre} : TRect{0, 0, centre, cross};
        g.TrackAfter = vertical ? TRect{0, centre, cross, g.Length} : TRect{centre, 0, g.Length, cross};
    }
    const TControl* control = Control();
    const bool enabled = ScrollBarEnabled(bar) && (!control || control->Enabled());
    const bool mouseHere = mouse.Window == wnd;
    const bool hotBar = mouseHere && mouse.HotBar == bar.Kind && enabled;
    auto arrowState = [&](int part) {
        if (!mouseHere) return 0;
        if (part == pressedPart) return 2;
        return hotBar && mouse.HotPart == part ? 1 : 0;
    };
    TPoint at;
    TSkBgCacheRef bg;
    if (!PrepareBarImage(screen, at, bg)) return;
    const TImageView32 view = barImage_.View();
    const bool fits = 2 * g.Arrow < g.Length;
    const bool thumbShows = enabled && fits && g.ThumbSize < g.Length - 2 * g.Arrow;
    if (!SkinHasTrack(bar)) {
        // A form's bar the skin has no track for: the system's look, run by
        // this adapter all the same.
        const TBarLook look{enabled, thumbShows || forcedThumbStart >= 0, (bar.Flags & kBarFirstArrowOff) != 0,
                            (bar.Flags & kBarSecondArrowOff) != 0, pressedPart};
        DrawBarInSystemLook(wnd, barImage_, {0, 0, screen.Width(), screen.Height()}, g, look);
        barImage_.Draw(dc, at.X, at.Y, {0, 0, screen.Width(), screen.Height()});
        KeepShownBar(bar, dc, at, enabled);
        return;
    }
    if (thumbShows || forcedThumbStart >= 0) {
        PaintTrack(view, g.TrackBefore, {0, 0}, bg, vertical, true, pressedPart == spTrackBefore ? 2 : 0, *skin);
        PaintTrack(view, g.TrackAfter, {0, 0}, bg, vertical, false, pressedPart == spTrackAfter ? 2 : 0, *skin);
    } else {
        // Nothing to scroll: one track from end to end, not two halves meeting
        // where a thumb would be.
        const TRect whole = vertical ? TRect{0, 0, cross, g.Length} : TRect{0, 0, g.Length, cross};
        PaintTrack(view, whole, {0, 0}, bg, vertical, true, 0, *skin);
    }
    PaintArrowButton(view, g.FirstArrow, {0, 0}, bg, vertical ? 1 : 0, arrowState(spFirstArrow), *skin);
    PaintArrowButton(view, g.SecondArrow, {0, 0}, bg, vertical ? 3 : 2, arrowState(spSecondArrow), *skin);
    if (thumbShows) {
        const int thumbState = pressedPart == spThumb ? 2 : (hotBar && mouse.HotPart == spThumb ? 1 : 0);
        PaintThumb(view, g.Thumb, {0, 0}, bg, vertical, thumbState, *skin);
    }
    if (!enabled) ApplyDisabledEffects(view, kDisabledFade, {0, 0}, bg, SkinData()->BackgroundColor(0, wnd));
    barImage_.Draw(dc, at.X, at.Y, {0, 0, screen.Width(), screen.Height()});
    KeepShownBar(bar, dc, at, enabled);
}

void TSkScrollWnd::KeepShownBar(const TSkScrollBar& bar, HDC dc, TPoint at, bool enabled) {
    HWND wnd = WindowHandle();
    // A print goes elsewhere: the window shows what it showed before.
    if (::WindowFromDC(dc) != wnd) return;
    TShownBar& shown = shown_[bar.Vertical() ? 1 : 0];
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ::GetScrollInfo(wnd, bar.Kind, &si);
    const TImageView32 view = barImage_.View();
    shown.Valid = !view.Empty();
    shown.Place = {at.X, at.Y, at.X + view.Width, at.Y + view.Height};
    shown.Min = si.nMin;
    shown.Max = si.nMax;
    shown.Page = int(si.nPage);
    shown.Pos = si.nPos;
    shown.Enabled = enabled;
    if (!shown.Valid) return;
    // The system lays its bar along the client, as thick as its own metric:
    // a line of the bar one pixel in from the client's side lies under it
    // whatever the two thicknesses; its arrows at both ends, three points
    // between them.
    const bool vertical = bar.Vertical();
    const int length = vertical ? view.Height : view.Width, thickness = vertical ? view.Width : view.Height;
    const int across = std::clamp(vertical && leftScrollBar_ ? thickness - 2 : 1, 0, thickness - 1);
    const int along[TShownBar::kMarks] = {2, length / 4, length / 2, length * 3 / 4, length - 3};
    for (int i = 0; i < TShownBar::kMarks; ++i) {
        const int a = std::clamp(along[i], 0, length - 1);
        const int x = vertical ? across : a, y = vertical ? a : across;
        const uint32_t pixel = GetPixel32(view, x, y);
        shown.At[i] = {at.X + x, at.Y + y};
        shown.Colour[i] = RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }
}

bool TSkScrollWnd::StillShown(const TSkScrollBar& bar, HDC dc) const {
    const TShownBar& shown = shown_[bar.Vertical() ? 1 : 0];
    if (!shown.Valid) return false;
    HWND wnd = WindowHandle();
    const TRect screen = BarRect(bar), window = WindowRect();
    const RECT place{screen.Left - window.Left, screen.Top - window.Top, screen.Right - window.Left,
                     screen.Bottom - window.Top};
    if (!::EqualRect(&place, &shown.Place)) return false;
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ::GetScrollInfo(wnd, bar.Kind, &si);
    if (si.nMin != shown.Min || si.nMax != shown.Max || int(si.nPage) != shown.Page || si.nPos != shown.Pos)
        return false;
    const TControl* control = Control();
    if ((ScrollBarEnabled(bar) && (!control || control->Enabled())) != shown.Enabled) return false;
    for (int i = 0; i < TShownBar::kMarks; ++i) {
        // A point another window covers reads as that window's, or as none.
        const COLORREF now = ::GetPixel(dc, shown.At[i].x, shown.At[i].y);
        if (now != CLR_INVALID && now != shown.Colour[i]) return false;
    }
    return true;
}

void TSkScrollWnd::CheckShownBars() {
    HWND wnd = WindowHandle();
    const TSkinCommonData* data = SkinData();
    if (Destroyed() || !SkinActive() || !edgesKnown_ || !data || data->Updating || SkinAnimationRunning() ||
        !::IsWindowVisible(wnd))
        return;
    const WindowDC dc(wnd, WindowDC::WholeWindow{});
    if (!dc.Get()) return;
    bool shown = true;
    for (const TSkScrollBar* bar : {&horz_, &vert_}) {
        if (!bar->Visible || !SkinsBar(*bar)) continue;
        const TRect rect = BarRect(*bar);
        if (rect.Width() > 1 && rect.Height() > 1 && !StillShown(*bar, dc.Get())) shown = false;
    }
    if (shown) return;
    checkingBars_ = true;
    PaintScrollBars(dc.Get());
    checkingBars_ = false;
}

bool TSkScrollWnd::PrepareBarImage(const TRect& screen, TPoint& at, TSkBgCacheRef& bg) {
    if (!barImage_.SetSize(screen.Width(), screen.Height())) return false;
    const TRect window = WindowRect();
    at = {screen.Left - window.Left, screen.Top - window.Top};
    bg = BarBackground();
    bg.X += at.X;
    bg.Y += at.Y;
    return true;
}

TSkBgCacheRef TSkScrollWnd::BarBackground() const {
    HWND wnd = WindowHandle();
    if (!FormWindow()) return GetWindowParentBgRef(wnd);
    // A form's bars lie over its own image, which its provider gives from
    // the client's origin.
    TSkParentBgRequest request;
    GetParentBgByHandle(request, wnd, false);
    TSkBgCacheRef ref = MakeBgCacheRef(request);
    if (request.Kind == pbImage) {
        RECT bounds{};
        ::GetWindowRect(wnd, &bounds);
        ::MapWindowPoints(nullptr, wnd, reinterpret_cast<POINT*>(&bounds), 2);
        ref.X += bounds.left;
        ref.Y += bounds.top;
    }
    return ref;
}

bool TSkScrollWnd::InGripCorner() const {
    HWND wnd = WindowHandle();
    HWND top = ::GetAncestor(wnd, GA_ROOT);
    if (!top || top == wnd) return false;
    const TRect corner = CornerRect();
    RECT client{};
    ::GetClientRect(top, &client);
    POINT clientCorner{leftScrollBar_ ? client.left : client.right, client.bottom};
    ::ClientToScreen(top, &clientCorner);
    return corner.Bottom == clientCorner.y && (leftScrollBar_ ? corner.Left == clientCorner.x : corner.Right == clientCorner.x);
}

void TSkScrollWnd::PaintCorner(HDC dc) {
    const TRect screen = CornerRect();
    TPoint at;
    TSkBgCacheRef bg;
    if (IsEmpty(screen) || !PrepareBarImage(screen, at, bg)) return;
    const TImageView32 view = barImage_.View();
    const TRect all{0, 0, view.Width, view.Height};
    if (bg.Ready && !bg.Bmp.Empty()) {
        for (int y = 0; y < view.Height; ++y)
            for (int x = 0; x < view.Width; ++x) {
                const int sx = bg.X + x, sy = bg.Y + y;
                const bool inside = sx >= 0 && sy >= 0 && sx < bg.Bmp.Width && sy < bg.Bmp.Height;
                SetPixel32(view, x, y, inside ? GetPixel32(bg.Bmp, sx, sy) : uint32_t(bg.FillColor));
            }
    } else {
        const TSkinManager* manager = SkinManager();
        FillRect32(view, all, manager ? manager->FormColor() : TColor(SysColorToRGB(COLOR_BTNFACE)), 255);
    }
    const TSkinTables* skin = SkinData()->Skin();
    if (skin && InGripCorner() && skin->IsValidMaskIndex(skin->CommonMasks.GripImage)) {
        const TSkinMaskData& grip = skin->Mask(skin->CommonMasks.GripImage);
        const TPoint size = MaskFrameSize(grip);
        DrawMaskState(view, {view.Width - size.X, view.Height - size.Y}, 0, bg, grip, 1, *skin);
    }
    barImage_.Draw(dc, at.X, at.Y, all);
}

}  // namespace ad::skin::adapters
