// Test kit: what a window paints into a DC it is given (WM_PRINT,
// WM_PRINTCLIENT, WM_PAINT with a DC), caught in a 32-bit DIB section that is
// filled with a marker colour first, and read back pixel by pixel.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "framework/Controls.h"
#include "framework/Handles.h"

namespace ad::test {

constexpr COLORREF kUnpainted = RGB(1, 2, 3);

struct TPrintedImage {
    int Width = 0, Height = 0;
    std::vector<std::uint32_t> Pixels;  // top-down, 0x00RRGGBB
    // CLR_INVALID outside the image.
    COLORREF At(int x, int y) const {
        if (x < 0 || y < 0 || x >= Width || y >= Height) return CLR_INVALID;
        const std::uint32_t p = Pixels[static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
};

// What paint(dc) draws into a width x height DIB section selected into a
// memory DC, filled with the marker colour first.
template <class F>
TPrintedImage PaintedImage(int width, int height, F paint) {
    TPrintedImage image{width, height, {}};
    WindowDC screen(nullptr);
    OwnedMemoryDC dc(::CreateCompatibleDC(screen.Get()));
    DibSection32 bitmap(width, height);
    if (!dc || !bitmap) return image;
    {
        SelectObjectScope select(dc.Get(), bitmap.Get());
        OwnedBrush marker(::CreateSolidBrush(kUnpainted));
        RECT all{0, 0, width, height};
        ::FillRect(dc.Get(), &all, marker.Get());
        paint(dc.Get());
        ::GdiFlush();
    }
    image.Pixels.assign(bitmap.Bits(), bitmap.Bits() + bitmap.PixelCount());
    return image;
}

// Sends msg (wParam: the DC, lParam: flags) to wnd with a width x height
// DIB section selected into a memory DC.
inline TPrintedImage PrintInto(HWND wnd, UINT msg, LPARAM flags, int width, int height) {
    return PaintedImage(width, height, [&](HDC dc) { ::SendMessageW(wnd, msg, reinterpret_cast<WPARAM>(dc), flags); });
}

// A width x height copy of what a DC of a window holds.
inline TPrintedImage CopyOfDC(HDC own, int width, int height) {
    TPrintedImage image{width, height, {}};
    OwnedMemoryDC dc(::CreateCompatibleDC(own));
    DibSection32 bitmap(width, height);
    if (!own || !dc || !bitmap) return image;
    {
        SelectObjectScope select(dc.Get(), bitmap.Get());
        ::BitBlt(dc.Get(), 0, 0, width, height, own, 0, 0, SRCCOPY);
        ::GdiFlush();
    }
    image.Pixels.assign(bitmap.Bits(), bitmap.Bits() + bitmap.PixelCount());
    return image;
}

// What the window's own DC holds of its client area now, copied out of it:
// what its paints left there, whatever lies above it on the screen.
inline TPrintedImage ClientPixels(HWND wnd) {
    RECT client{};
    ::GetClientRect(wnd, &client);
    WindowDC own(wnd);
    return CopyOfDC(own.Get(), client.right, client.bottom);
}

// The same for the whole window (window coordinates, the frame included):
// what its own painting of the frame and the client left there.
inline TPrintedImage WindowPixels(HWND wnd) {
    RECT bounds{};
    ::GetWindowRect(wnd, &bounds);
    WindowDC own(wnd, WindowDC::WholeWindow{});
    return CopyOfDC(own.Get(), bounds.right - bounds.left, bounds.bottom - bounds.top);
}

// Where what a window shows (its whole window, from its own DC) differs from
// what it paints afresh when asked to print itself: the number of differing
// pixels and the first of them. Pixels the print leaves alone, and a band of
// inset pixels along the edges, are not compared.
struct TShownDifference {
    int Count = 0;
    int X = -1, Y = -1;
    COLORREF Shown = 0, Fresh = 0;
};

inline TShownDifference ShownAgainstFresh(const TPrintedImage& shown, const TPrintedImage& fresh, int inset) {
    TShownDifference d;
    for (int y = inset; y < fresh.Height - inset; ++y)
        for (int x = inset; x < fresh.Width - inset; ++x) {
            const COLORREF f = fresh.At(x, y), s = shown.At(x, y);
            if (f == kUnpainted || f == s) continue;
            if (d.Count++ == 0) d = {1, x, y, s, f};
        }
    return d;
}

inline TShownDifference ShownAgainstFreshPaint(HWND wnd, int inset = 0) {
    RECT bounds{};
    ::GetWindowRect(wnd, &bounds);
    return ShownAgainstFresh(WindowPixels(wnd),
                             PrintInto(wnd, WM_PRINT, PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND,
                                       bounds.right - bounds.left, bounds.bottom - bounds.top),
                             inset);
}

// The part of an image inside r (clipped to it).
inline TPrintedImage Crop(const TPrintedImage& image, const RECT& r) {
    const RECT part{std::max(0L, r.left), std::max(0L, r.top), std::min(LONG(image.Width), r.right),
                    std::min(LONG(image.Height), r.bottom)};
    TPrintedImage out{std::max(0, int(part.right - part.left)), std::max(0, int(part.bottom - part.top)), {}};
    for (int y = 0; y < out.Height; ++y)
        for (int x = 0; x < out.Width; ++x)
            out.Pixels.push_back(image.Pixels[size_t(part.top + y) * size_t(image.Width) + size_t(part.left + x)]);
    return out;
}

// What a control paints afresh: a windowed control's client printed with
// msg and flags; a graphic control, which has no window, cut out at its
// bounds of its parent's client printed (WM_PRINTCLIENT with the client
// flags), so that it shows over what its parent paints beneath it.
inline TPrintedImage PrintControl(TWinControl* control, UINT msg = WM_PRINTCLIENT,
                                  LPARAM flags = PRF_CLIENT | PRF_ERASEBKGND) {
    if (!control->IsGraphicControl()) {
        const RECT r = msg == WM_PRINT ? control->BoundsRect() : control->ClientRect();
        return PrintInto(control->Handle(), msg, flags, r.right - r.left, r.bottom - r.top);
    }
    TWinControl* parent = control->Parent();
    const RECT client = parent->ClientRect();
    return Crop(PrintInto(parent->Handle(), WM_PRINTCLIENT, (flags & ~LPARAM(PRF_NONCLIENT)) | PRF_CLIENT, client.right,
                          client.bottom),
                control->BoundsRect());
}

// What the window's own DC holds of a control now: a graphic control's
// rectangle in its parent's window.
inline TPrintedImage ShownControlPixels(TWinControl* control) {
    if (!control->IsGraphicControl()) return ClientPixels(control->Handle());
    return Crop(ClientPixels(control->Parent()->Handle()), control->BoundsRect());
}

// How many pixels of the colour the rectangle of the image holds (the part
// of it inside the image).
inline int CountPixels(const TPrintedImage& image, const RECT& r, COLORREF colour) {
    int n = 0;
    for (int y = r.top < 0 ? 0 : r.top; y < r.bottom && y < image.Height; ++y)
        for (int x = r.left < 0 ? 0 : r.left; x < r.right && x < image.Width; ++x) n += image.At(x, y) == colour;
    return n;
}

// What a window's own DC holds at a point of its client area: what it and
// the windows under it painted there, read from the form's image, not from
// the screen, where other programs' windows may lie over it.
inline COLORREF ShownPixel(HWND wnd, int x, int y) { return ClientPixels(wnd).At(x, y); }

// The same at a point of the whole window (window coordinates, the frame
// included): what its own painting of the frame left there.
inline COLORREF ShownWindowPixel(HWND wnd, int x, int y) {
    WindowDC own(wnd, WindowDC::WholeWindow{});
    return own.Get() ? ::GetPixel(own.Get(), x, y) : CLR_INVALID;
}

// Where an underlined text of one colour lies in a printed image: the
// underline is the row with the most pixels of that colour, the letters are
// those pixels in every other row. Left/right are inclusive columns, -1 when
// there is none.
struct TUnderlinedText {
    int TextLeft = -1, TextRight = -1;
    int UnderlineLeft = -1, UnderlineRight = -1;
};

inline TUnderlinedText FindUnderlinedText(const TPrintedImage& image, COLORREF color) {
    TUnderlinedText found;
    int underlineRow = -1, most = 0;
    for (int y = 0; y < image.Height; ++y) {
        int count = 0;
        for (int x = 0; x < image.Width; ++x) count += image.At(x, y) == color;
        if (count > most) {
            most = count;
            underlineRow = y;
        }
    }
    auto widen = [](int& left, int& right, int x) {
        if (left < 0 || x < left) left = x;
        if (x > right) right = x;
    };
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x)
            if (image.At(x, y) == color) {
                if (y == underlineRow) widen(found.UnderlineLeft, found.UnderlineRight, x);
                else widen(found.TextLeft, found.TextRight, x);
            }
    return found;
}

// The same for a control: a graphic control's rectangle in its parent's
// window against its parent's client printed afresh.
inline TShownDifference ShownAgainstFreshPaint(TWinControl* control, int inset = 0) {
    if (!control->IsGraphicControl()) return ShownAgainstFreshPaint(control->Handle(), inset);
    return ShownAgainstFresh(ShownControlPixels(control), PrintControl(control), inset);
}

}  // namespace ad::test
