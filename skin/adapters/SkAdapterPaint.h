// Painting steps the adapters share: a memory DC on a skin data's cache with
// the adapter's font, a cache rectangle filled with what the parent shows,
// a section state's font colour, and the cache copied out to a window.
#pragma once

#include <windows.h>

#include <string>
#include <utility>

#include "framework/Handles.h"
#include "skin/adapters/SkAdapterUtils.h"
#include "skin/engine/win/SkinCommonData.h"

namespace ad::skin::adapters {

class TSkMainWnd;

// A memory DC on the data's cache with the adapter's font selected and a
// transparent background mode.
class TCacheCanvas {
public:
    TCacheCanvas(TSkinCommonData& data, const TSkMainWnd& adapter);
    HDC Get() const { return dc_.Get(); }

private:
    TSkAdapterFont font_;
    OwnedMemoryDC dc_;
    SelectObjectScope bitmap_;
    SelectObjectScope selected_;
};

// The window's client rectangle at (0, 0).
TRect ClientBounds(HWND wnd);

// Pixels of rect take what the parent shows under them.
void FillFromBackground(const TImageView32& image, const TRect& rect, const TSkBgCacheRef& background);

// The font colour of a section's state (the state limited to the section's).
TColor SectionFontColor(const TSkinCommonData& data, int state);

// A mirrored DC (right-to-left layout) draws unmirrored while the scope
// lives: the cache already holds the control as it looks. The layout is put
// back afterwards, so that whoever gave the DC keeps painting mirrored.
class TUnmirroredDC {
public:
    explicit TUnmirroredDC(HDC dc);
    ~TUnmirroredDC();
    TUnmirroredDC(const TUnmirroredDC&) = delete;
    TUnmirroredDC& operator=(const TUnmirroredDC&) = delete;

private:
    HDC dc_;
    DWORD layout_ = 0;
};

// The part of an image inside rect (clipped to the image); empty when none.
TImageView32 SubView(const TImageView32& image, const TRect& rect);
// source copied into target with its top-left at `at`, clipped to both.
void CopyPixels(const TImageView32& target, const TImageView32& source, TPoint at);
// Copies a rectangle of the view (clipped to it) to the DC at (x, y) straight
// from the view's pixels: no memory DC, no copy of the image. Nothing for a
// view whose rows lie bottom-up.
void DrawViewPart(HDC dc, int x, int y, const TImageView32& view, TRect part);
// The data's cache sized to the window with what the parent shows under it;
// false when there is no cache to paint.
bool PrepareCacheOverParent(TSkinCommonData& data, HWND wnd);
// The window's class name in lower case.
std::string LowerClassName(HWND wnd);
// Where the client's origin lies in the window (the frame's left and top).
TPoint ClientOffset(HWND wnd);
// A paint of a see-through window's client area clipped to a part of it:
// its image may then have been given only a part of what lies under it.
// False for a window that does not show its parent.
bool PaintsPartOfSeeThrough(TSkinCommonData& data, HWND wnd, HDC dc);
// The client of a window that may show its parent, painted from its cache
// inside a frame of the given width, to the DC given or the window's own:
// nothing while its data is being updated unless a DC is given; the image is
// made again (prepare) when outdated or after the last paint was clipped to a
// part of a see-through window (partlyClipped keeps that between paints).
template <class Outdated, class Prepare>
void PaintClientFromCache(TSkinCommonData& data, HWND wnd, HDC given, bool& partlyClipped, int frame,
                          Outdated outdated, Prepare prepare) {
    if (data.QueryUpdating() && !given) return;
    const GivenOrWindowDC own(given, wnd);
    const bool clippedBefore = std::exchange(partlyClipped, PaintsPartOfSeeThrough(data, wnd, own.Get()));
    if ((clippedBefore || outdated()) && !prepare()) return;
    SavedDCState saved(own.Get());
    data.BlitCacheExcludingWindows(wnd, ClientBounds(wnd), frame, frame, false, own.Get());
}

// The source rectangle of an image copied to (0, 0) of the DC given, or of
// the window's client DC.
void CopyImage(const TSkinCacheImage& image, const TRect& source, HWND wnd, HDC given);
// The cache copied to the DC given, or to the window's client DC.
void CopyCache(TSkinCommonData& data, HWND wnd, HDC given);

// A WM_PAINT answered by paint(dc): into the DC the message carries (a
// print), else between BeginPaint and EndPaint. The answer is 0.
template <class F>
void PaintForMessage(HWND wnd, TMessage& m, F paint) {
    if (m.WParam) {
        paint(reinterpret_cast<HDC>(m.WParam));
    } else {
        PaintDC dc(wnd);
        paint(dc.Get());
    }
    m.Result = 0;
}

// The paint messages of an adapter that renders its whole window into the
// data's cache (prepare) and copies it: WM_PAINT and WM_PRINT render, into
// the printing DC always, on screen only while the window shows and is not
// held by its parent's update; erasing and the frame paint nothing. True
// when the message was one of these.
template <class F>
bool HandleRenderedPaint(TSkinCommonData& data, HWND wnd, TMessage& m, F prepare) {
    auto render = [&](HDC dc, bool printing) {
        if (!printing && (!::IsWindowVisible(wnd) || data.QueryUpdating())) return;
        prepare();
        CopyCache(data, wnd, dc);
    };
    switch (m.Msg) {
        case WM_PAINT:
            PaintForMessage(wnd, m, [&](HDC dc) { render(dc, m.WParam != 0); });
            return true;
        case WM_PRINT:
            render(reinterpret_cast<HDC>(m.WParam), true);
            m.Result = 0;
            return true;
        case WM_ERASEBKGND: m.Result = 1; return true;
        case WM_NCPAINT: m.Result = 0; return true;
        default: return false;
    }
}

}  // namespace ad::skin::adapters
