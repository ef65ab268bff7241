// The GIF codec's Windows side: registration, system bitmaps, frame drawing,
// the clipboard, icons and metafiles, and the painter's GDI host and thread.
#include "gif/GIFGraphics.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>

#include "framework/Controls.h"
#include "framework/ExceptionBarrier.h"
#include "framework/WinGeometry.h"
#include "gif/GIFColorReduction.h"
#include "gif/GIFImport.h"
#include "gif/GIFRender.h"

namespace ad::gif {

// ---- Registration -----------------------------------------------------------

namespace {

struct TRegistration {
    UINT ClipboardFormat = 0;
    bool PaletteDisplay = false;
};

TGIFPalette PaletteEntries(HPALETTE palette) {
    TGIFPalette out;
    if (!palette) return out;
    PALETTEENTRY entries[256];
    UINT n = ::GetPaletteEntries(palette, 0, 256, entries);
    for (UINT i = 0; i < n; ++i) out.push_back({entries[i].peRed, entries[i].peGreen, entries[i].peBlue});
    return out;
}

OwnedPalette MakePalette(const TGIFPalette& colors) {
    if (colors.empty()) return {};
    std::vector<uint8_t> block(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * 256, 0);
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = WORD(std::min<size_t>(colors.size(), 256));
    for (size_t i = 0; i < lp->palNumEntries; ++i)
        lp->palPalEntry[i] = {colors[i].Red, colors[i].Green, colors[i].Blue, PC_NOCOLLAPSE};
    return OwnedPalette(::CreatePalette(lp));
}

int SystemNearest(const TGIFPalette& palette, uint8_t r, uint8_t g, uint8_t b) {
    auto pal = MakePalette(palette);
    if (!pal) return 0;
    UINT index = ::GetNearestPaletteIndex(pal.Get(), RGB(r, g, b));
    return index == CLR_INVALID ? 0 : int(index);
}

const TRegistration& Registration() {
    static const TRegistration reg = [] {
        TRegistration r;
        TPicture::RegisterFileFormat("GIF", "GIF Image", [] { return std::make_unique<TGIFGraphic>(); });
        r.ClipboardFormat = ::RegisterClipboardFormatA("GIF Image");
        WindowDC screenDC(nullptr);
        if (HDC screen = screenDC.Get()) {
            int depth = ::GetDeviceCaps(screen, BITSPIXEL) * ::GetDeviceCaps(screen, PLANES);
            r.PaletteDisplay = depth < 9;
            TGIFSystemPalettes& sys = GIFSystemPalettes();
            TGIFPalette stock = PaletteEntries(static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE)));
            if (stock.size() >= 20) sys.Default20 = stock;
            OwnedPalette halftone(::CreateHalftonePalette(screen));
            TGIFPalette ht = PaletteEntries(halftone.Get());
            if (!ht.empty()) sys.Halftone = ht;
            sys.NearestIndex = &SystemNearest;
        }
        return r;
    }();
    return reg;
}

}  // namespace

void GIFRegister() { Registration(); }
UINT GIFClipboardFormat() { return Registration().ClipboardFormat; }
bool GIFPaletteDisplay() { return Registration().PaletteDisplay; }

void TGIFGraphic::Draw(HDC dc, const TRect& dest) { GIFDrawPicture(Picture, dc, ToRECT(dest)); }

bool GIFDithers(const TGifPicture& picture) {
    return (picture.DrawFlags & gdDither) && (!(picture.DrawFlags & gdAutoDither) || GIFPaletteDisplay());
}

// ---- System bitmaps ---------------------------------------------------------

OwnedBitmap GIFWriterToBitmap(const TDIBWriter& writer) {
    const auto& info = writer.Info();
    if (info.empty()) throw GIFException(gifmsg::NoDIB);
    auto* bmi = reinterpret_cast<const BITMAPINFO*>(info.data());
    HBITMAP bmp = ::CreateDIBitmap(WindowDC(nullptr).Get(), &bmi->bmiHeader, CBM_INIT, writer.Bits().data(), bmi,
                                   DIB_RGB_COLORS);
    if (!bmp) throw EOutOfMemory(gifmsg::DIBAllocFailed);
    return OwnedBitmap(bmp);
}

TGIFDib GIFBitmapToDib(HBITMAP bitmap) {
    BITMAP bm{};
    if (!bitmap || !::GetObjectA(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return {};
    int bits = bm.bmBitsPixel * bm.bmPlanes;
    TGIFPixelFormat format = bits == 1 ? pf1bit : bits == 4 ? pf4bit : bits == 8 ? pf8bit : pf24bit;
    TGIFDib dib(bm.bmWidth, bm.bmHeight, format);
    std::vector<uint8_t> block(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
    auto* bmi = reinterpret_cast<BITMAPINFO*>(block.data());
    bmi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi->bmiHeader.biWidth = bm.bmWidth;
    bmi->bmiHeader.biHeight = -bm.bmHeight;  // top-down
    bmi->bmiHeader.biPlanes = 1;
    bmi->bmiHeader.biBitCount = WORD(GIFPixelFormatBits(format));
    bmi->bmiHeader.biCompression = BI_RGB;
    int rows = ::GetDIBits(WindowDC(nullptr).Get(), bitmap, 0, UINT(bm.bmHeight), dib.Bits.data(), bmi, DIB_RGB_COLORS);
    if (rows == 0) return {};
    if (format != pf24bit) {
        int colors = 1 << GIFPixelFormatBits(format);
        for (int i = 0; i < colors; ++i)
            dib.Palette.push_back({bmi->bmiColors[i].rgbRed, bmi->bmiColors[i].rgbGreen, bmi->bmiColors[i].rgbBlue});
    }
    return dib;
}

// ---- Frame bitmaps and drawing ----------------------------------------------

namespace {

struct TGIFFrameBitmaps : TGIFFrameCache {
    OwnedBitmap Bitmap;
    OwnedBitmap Mask;
};

TGIFFrameBitmaps* FrameCache(TGIFSubImage& frame) {
    std::lock_guard<std::recursive_mutex> lock(frame.Image->CacheLock);
    auto* cache = static_cast<TGIFFrameBitmaps*>(frame.RenderCache.get());
    if (cache && !(frame.IsTransparent && frame.MaskStale)) return cache;
    if (frame.Empty()) return nullptr;
    TGIFRenderedFrame r = GIFRenderFrame(frame, GIFDithers(*frame.Image), true);
    auto made = std::make_unique<TGIFFrameBitmaps>();
    made->Bitmap = GIFWriterToBitmap(*r.Dib);
    if (!r.Mask.empty()) made->Mask.Reset(::CreateBitmap(r.Width, r.Height, 1, 1, r.Mask.data()));
    frame.RenderCache = std::move(made);
    return static_cast<TGIFFrameBitmaps*>(frame.RenderCache.get());
}

struct SelectedDC {
    explicit SelectedDC(HGDIOBJ object) : DC(::CreateCompatibleDC(nullptr)) {
        if (!DC) throw EOutOfResources("Out of system resources");
        Old = ::SelectObject(DC.Get(), object);
    }
    ~SelectedDC() { ::SelectObject(DC.Get(), Old); }
    OwnedMemoryDC DC;
    HGDIOBJ Old;
};

}  // namespace

HBITMAP GIFFrameBitmap(TGIFSubImage& frame) {
    TGIFFrameBitmaps* cache = frame.Image ? FrameCache(frame) : nullptr;
    return cache ? cache->Bitmap.Get() : nullptr;
}

HBITMAP GIFFrameMask(TGIFSubImage& frame) {
    TGIFFrameBitmaps* cache = frame.Image ? FrameCache(frame) : nullptr;
    return cache ? cache->Mask.Get() : nullptr;
}

void GIFTransparentBlt(HDC dst, const RECT& d, HDC src, const RECT& s, HDC mask) {
    int dw = d.right - d.left, dh = d.bottom - d.top, sw = s.right - s.left, sh = s.bottom - s.top;
    if (dw == sw && dh == sh) {
        // The mask bitmap is lifted out of its DC for the call.
        OwnedBitmap stand(::CreateBitmap(1, 1, 1, 1, nullptr));
        HBITMAP maskBitmap = static_cast<HBITMAP>(::SelectObject(mask, stand.Get()));
        ::MaskBlt(dst, d.left, d.top, dw, dh, src, s.left, s.top, maskBitmap, s.left, s.top,
                  MAKEROP4(0x00AA0029, SRCCOPY));
        ::SelectObject(mask, maskBitmap);
        return;
    }
    OwnedBitmap inverted(::CreateBitmap(sw, sh, 1, 1, nullptr));
    SelectedDC inv(inverted.Get());
    ::BitBlt(inv.DC.Get(), 0, 0, sw, sh, mask, s.left, s.top, NOTSRCCOPY);
    OwnedBitmap memBitmap(::CreateCompatibleBitmap(dst, sw, sh));
    SelectedDC mem(memBitmap.Get());
    ::BitBlt(mem.DC.Get(), 0, 0, sw, sh, inv.DC.Get(), 0, 0, SRCCOPY);
    ::BitBlt(mem.DC.Get(), 0, 0, sw, sh, src, s.left, s.top, SRCAND);
    COLORREF text = ::SetTextColor(dst, RGB(0, 0, 0)), back = ::SetBkColor(dst, RGB(255, 255, 255));
    int mode = ::SetStretchBltMode(dst, COLORONCOLOR);
    ::StretchBlt(dst, d.left, d.top, dw, dh, mask, s.left, s.top, sw, sh, SRCAND);
    ::StretchBlt(dst, d.left, d.top, dw, dh, mem.DC.Get(), 0, 0, sw, sh, SRCPAINT);
    ::SetStretchBltMode(dst, mode);
    ::SetTextColor(dst, text);
    ::SetBkColor(dst, back);
}

void GIFDrawFrame(TGIFSubImage& frame, HDC dc, const RECT& target, bool tile, bool transparent) {
    TGifPicture* pic = frame.Image;
    if (!pic || frame.Empty()) return;
    std::lock_guard<std::recursive_mutex> lock(pic->CacheLock);
    TGIFFrameBitmaps* cache = FrameCache(frame);
    if (!cache) return;
    TRect t = FromRECT(target);
    std::vector<TRect> rects = tile ? GIFFrameTiles(frame, t, pic->Width(), pic->Height())
                                    : std::vector<TRect>{GIFFrameTargetRect(frame, t, pic->Width(), pic->Height())};
    SelectedDC src(cache->Bitmap.Get());
    RECT s{0, 0, frame.Width(), frame.Height()};
    if (transparent && frame.IsTransparent && cache->Mask) {
        SelectedDC mask(cache->Mask.Get());
        for (const TRect& r : rects) GIFTransparentBlt(dc, ToRECT(r), src.DC.Get(), s, mask.DC.Get());
        return;
    }
    int mode = ::SetStretchBltMode(dc, COLORONCOLOR);
    for (const TRect& r : rects)
        ::StretchBlt(dc, r.Left, r.Top, r.Width(), r.Height(), src.DC.Get(), 0, 0, s.right, s.bottom, SRCCOPY);
    ::SetStretchBltMode(dc, mode);
}

namespace {

// The window a Draw into dc shows in: the DC's own, else (a memory DC, as
// when a control is printed) the window whose paint draws into it.
HWND ShownWindow(HDC dc) {
    const HWND own = ::WindowFromDC(dc);
    return own ? own : PaintingWindow();
}

// The rectangle of a Draw into dc in the client coordinates of the window it
// shows in (a control without a window of its own draws with the DC's origin
// moved to its place).
RECT PlaceInWindow(HWND window, HDC dc, const RECT& target) {
    RECT r = target;
    ::LPtoDP(dc, reinterpret_cast<POINT*>(&r), 2);
    if (window != ::WindowFromDC(dc)) {
        // A print into a memory DC, which need not start at the window's
        // client corner: a framed window's print and the skin's images of a
        // form start at the window's corner.
        const POINT origin = PaintingClientOrigin(dc);
        ::OffsetRect(&r, -origin.x, -origin.y);
        return r;
    }
    POINT origin{};
    ::GetDCOrgEx(dc, &origin);
    ::OffsetRect(&r, origin.x, origin.y);
    ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Where a Draw shows: its window (the same across the DCs of successive paints
// and prints), else the DC itself; the rectangle also in the window's client
// coordinates.
void ShownWhere(TGIFImageBitmap& shown, HDC dc, const RECT& target) {
    shown.Target = target;
    shown.Window = ShownWindow(dc);
    shown.KeyDC = shown.Window ? nullptr : dc;
    shown.WindowRect = shown.Window ? PlaceInWindow(shown.Window, dc, target) : target;
}

bool SameTarget(const TGIFImageBitmap& shown, HDC dc, const RECT& target) {
    const HWND wnd = ShownWindow(dc);
    return !shown.TargetGone && ::EqualRect(&shown.Target, &target) &&
           (wnd ? wnd == shown.Window : dc == shown.KeyDC);
}

// The parts of target (in dc's logical coordinates) that drawing on dc
// reaches: the DC's system region (in a paint, what the window shows of the
// region being painted) cut by the clipping set on it. None when it reaches
// nothing there.
std::vector<RECT> ReachedRects(HDC dc, const RECT& target) {
    RECT device = target;
    ::LPtoDP(dc, reinterpret_cast<POINT*>(&device), 2);
    OwnedRegion reached(::CreateRectRgn(std::min(device.left, device.right), std::min(device.top, device.bottom),
                                        std::max(device.left, device.right), std::max(device.top, device.bottom)));
    OwnedRegion part(::CreateRectRgn(0, 0, 0, 0));
    if (!reached || !part) return {};
    if (::GetRandomRgn(dc, part.Get(), SYSRGN) == 1) {
        // In screen coordinates.
        POINT origin{};
        ::GetDCOrgEx(dc, &origin);
        ::OffsetRgn(part.Get(), -origin.x, -origin.y);
        ::CombineRgn(reached.Get(), reached.Get(), part.Get(), RGN_AND);
    }
    constexpr INT kClipAndMetaRegion = 3;
    if (::GetRandomRgn(dc, part.Get(), kClipAndMetaRegion) == 1)
        ::CombineRgn(reached.Get(), reached.Get(), part.Get(), RGN_AND);
    const DWORD size = ::GetRegionData(reached.Get(), 0, nullptr);
    if (size < sizeof(RGNDATAHEADER)) return {};
    std::vector<uint8_t> block(size);
    auto* data = reinterpret_cast<RGNDATA*>(block.data());
    if (!::GetRegionData(reached.Get(), size, data)) return {};
    std::vector<RECT> rects;
    for (DWORD i = 0; i < data->rdh.nCount; ++i) {
        RECT r;
        std::memcpy(&r, data->Buffer + i * sizeof(RECT), sizeof r);
        ::DPtoLP(dc, reinterpret_cast<POINT*>(&r), 2);
        const RECT logical{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                           std::max(r.top, r.bottom)};
        RECT in;
        if (::IntersectRect(&in, &logical, &target)) rects.push_back(in);
    }
    return rects;
}

// A part of target in the pixels of a w x h bitmap of the whole target.
RECT InPixelsOf(const RECT& area, const RECT& target, int w, int h) {
    const int tw = target.right - target.left, th = target.bottom - target.top;
    return RECT{::MulDiv(area.left - target.left, w, tw), ::MulDiv(area.top - target.top, h, th),
                ::MulDiv(area.right - target.left, w, tw), ::MulDiv(area.bottom - target.top, h, th)};
}

// Keeps what dc shows of target as the painter's next background, added to
// what is kept already, or instead of it at a new place (moved). Only what a
// paint of the window drew there, under the picture, is such a background,
// and only where the paint reached: elsewhere, and in any drawing outside a
// paint, the window may still show the picture. At the image bitmap's size
// when there is one, else at the place's (w x h).
void KeepNewBackground(TGIFImageBitmap& shown, HDC dc, const RECT& target, int w, int h, bool moved) {
    if (moved) shown.NewBackgroundAreas.clear();
    if (!shown.Window || PaintingWindow() != shown.Window) return;
    const std::vector<RECT> reached = ReachedRects(dc, target);
    if (reached.empty()) return;
    const int bw = shown.Bitmap ? shown.Width : w, bh = shown.Bitmap ? shown.Height : h;
    if (!shown.NewBackground) {
        shown.NewBackgroundAreas.clear();
        shown.NewBackground.Reset(::CreateCompatibleBitmap(WindowDC(nullptr).Get(), bw, bh));
        if (!shown.NewBackground) return;
    }
    SelectedDC to(shown.NewBackground.Get());
    const int mode = ::SetStretchBltMode(to.DC.Get(), COLORONCOLOR);
    for (const RECT& area : reached) {
        const RECT into = InPixelsOf(area, target, bw, bh);
        if (into.right <= into.left || into.bottom <= into.top) continue;
        ::StretchBlt(to.DC.Get(), into.left, into.top, into.right - into.left, into.bottom - into.top, dc, area.left,
                     area.top, area.right - area.left, area.bottom - area.top, SRCCOPY);
        shown.NewBackgroundAreas.push_back(into);
    }
    ::SetStretchBltMode(to.DC.Get(), mode);
}

// Puts the kept background into the image bitmap where it shows none of the
// picture's own pixels: its copy at a new place shows that place's
// background at once, also when the painter paints no more (the animation
// ended, or it waits without limit). The painter takes it for its own
// buffers at its next frame.
void ShowNewBackground(TGIFImageBitmap& shown) {
    if (!shown.Bitmap || !shown.Cover || !shown.NewBackground) return;
    SelectedDC background(shown.NewBackground.Get());
    SelectedDC cover(shown.Cover.Get());
    for (const RECT& a : shown.NewBackgroundAreas)
        GIFTransparentBlt(shown.DC.Get(), a, background.DC.Get(), a, cover.DC.Get());
}

// A Draw of the same rectangle in the same window may still lie elsewhere in
// that window: a control without a window of its own moved at the same size
// (its bounds, its alignment, its parent scrolled) draws the same rectangle
// with the DC's origin at its new place. The running painter paints and
// invalidates there from now on, and takes what the parent painted at the
// new place before this Draw as its background there. Drawing directly, it
// also takes what a paint of the same place drew under it: the area under
// the picture may have changed. False when the place has another size (the
// DC is scaled otherwise): the painter's work bitmaps do not fit it.
bool FollowPlace(TGifPicture& picture, TGIFImageBitmap& shown, HDC dc, const RECT& target) {
    if (!shown.Window) return true;
    const RECT place = PlaceInWindow(shown.Window, dc, target);
    std::lock_guard<std::recursive_mutex> lock(picture.CacheLock);  // the painter's step reads it
    const RECT& was = shown.WindowRect;
    const int w = place.right - place.left, h = place.bottom - place.top;
    if (w != was.right - was.left || h != was.bottom - was.top) return false;
    const bool moved = !::EqualRect(&place, &was);
    if (moved || !shown.Bitmap) KeepNewBackground(shown, dc, target, w, h, moved);
    if (moved) ShowNewBackground(shown);
    shown.WindowRect = place;
    return true;
}

std::shared_ptr<TGIFImageBitmap> ImageBitmapOf(TGifPicture& picture) {
    std::lock_guard<std::recursive_mutex> lock(picture.CacheLock);
    return std::dynamic_pointer_cast<TGIFImageBitmap>(picture.ImageBitmap);
}

// The image bitmap copied into the target: stretched, or tiled.
void CopyImageBitmap(TGifPicture& picture, TGIFImageBitmap& shown, HDC dc, const RECT& target, bool tile) {
    std::lock_guard<std::recursive_mutex> lock(picture.CacheLock);  // not while the painter draws into it
    const int w = shown.Width, h = shown.Height;
    if (!tile) {
        int mode = ::SetStretchBltMode(dc, COLORONCOLOR);
        ::StretchBlt(dc, target.left, target.top, target.right - target.left, target.bottom - target.top,
                     shown.DC.Get(), 0, 0, w, h, SRCCOPY);
        ::SetStretchBltMode(dc, mode);
        return;
    }
    for (int y = target.top; y < target.bottom; y += h)
        for (int x = target.left; x < target.right; x += w)
            ::BitBlt(dc, x, y, std::min(w, int(target.right - x)), std::min(h, int(target.bottom - y)), shown.DC.Get(),
                     0, 0, SRCCOPY);
}

// Starts the picture's MainPainter painting into a new image bitmap whose
// background is what the target shows now, and waits for its first frame.
std::shared_ptr<TGIFImageBitmap> StartImageBitmapPainter(TGifPicture& picture, TGIFDrawFlags flags, HDC dc,
                                                         const RECT& target) {
    auto shown = std::make_shared<TGIFImageBitmap>();
    shown->Width = picture.Width();
    shown->Height = picture.Height();
    shown->DC.Reset(::CreateCompatibleDC(nullptr));
    shown->Bitmap.Reset(::CreateCompatibleBitmap(WindowDC(nullptr).Get(), shown->Width, shown->Height));
    if (!shown->DC || !shown->Bitmap) throw EOutOfResources("Out of system resources");
    shown->Old = ::SelectObject(shown->DC.Get(), shown->Bitmap.Get());
    int mode = ::SetStretchBltMode(shown->DC.Get(), COLORONCOLOR);
    ::StretchBlt(shown->DC.Get(), 0, 0, shown->Width, shown->Height, dc, target.left, target.top,
                 target.right - target.left, target.bottom - target.top, SRCCOPY);
    ::SetStretchBltMode(shown->DC.Get(), mode);
    ShownWhere(*shown, dc, target);
    {
        std::lock_guard<std::recursive_mutex> lock(picture.CacheLock);
        picture.ImageBitmap = shown;
        GIFStartBackgroundPainter(picture, flags, shown->DC.Get(), {0, 0, shown->Width, shown->Height}, true, shown);
    }
    for (;;) {
        {
            std::lock_guard<std::recursive_mutex> lock(picture.CacheLock);
            TGIFPainter* painter = picture.MainPainter;
            if (!painter || painter->HasPainted || painter->Terminated()) break;
        }
        GIFProcessSynchronize();
    }
    return shown;
}

}  // namespace

void GIFDrawPicture(TGifPicture& picture, HDC dc, const RECT& target) {
    static thread_local const TGifPicture* drawing = nullptr;
    if (picture.Empty() || drawing == &picture || target.right <= target.left || target.bottom <= target.top) return;
    drawing = &picture;
    struct Reset {
        ~Reset() { drawing = nullptr; }
    } reset;
    TGIFDrawFlags flags = picture.DrawFlags;
    if (picture.Frames.Count() > 1 && (flags & gdAnimate)) {
        if (!(flags & gdAsync)) {
            TGIFGdiPainterHost host(picture, flags, dc, target);
            TGIFPainter painter(&picture, flags, host);
            painter.Execute();
            return;
        }
        std::shared_ptr<TGIFImageBitmap> shown = ImageBitmapOf(picture);
        if (flags & gdDirectDraw) {
            // One painter on the caller's DC and rectangle: a repaint of the
            // same place leaves it running.
            if (shown && !shown->Bitmap && SameTarget(*shown, dc, target)) {
                std::lock_guard<std::recursive_mutex> lock(picture.CacheLock);
                if (picture.MainPainter && FollowPlace(picture, *shown, dc, target)) {
                    // A paint covered the picture: it shows again at once,
                    // under what the paint draws next.
                    if (auto* host = dynamic_cast<TGIFGdiPainterHost*>(&picture.MainPainter->Host()))
                        host->ShowAgain(dc, target);
                    return;
                }
            }
            picture.StopDrawing();
            shown = std::make_shared<TGIFImageBitmap>();
            ShownWhere(*shown, dc, target);
            std::lock_guard<std::recursive_mutex> lock(picture.CacheLock);
            picture.ImageBitmap = shown;
            GIFStartBackgroundPainter(picture, flags, dc, target, true, shown);
            return;
        }
        // Drawn elsewhere (another window or DC, another rectangle): the
        // painter moves there.
        if (!shown || !shown->Bitmap || !SameTarget(*shown, dc, target) || !FollowPlace(picture, *shown, dc, target)) {
            picture.StopDrawing();
            shown = StartImageBitmapPainter(picture, flags, dc, target);
        }
        CopyImageBitmap(picture, *shown, dc, target, flags & gdTile);
        return;
    }
    int index = picture.StillFrame >= 0 && picture.StillFrame < picture.Frames.Count() ? picture.StillFrame : 0;
    GIFDrawFrame(*picture.Frames.Frames(index), dc, target, flags & gdTile, flags & gdTransparent);
}

namespace {

// A 24-bit picture of width x height drawn by draw on a background colour.
TGIFDib DrawOn(int width, int height, COLORREF background, const std::function<void(HDC)>& draw) {
    DibSection32 section(width, height);
    if (!section) throw EOutOfMemory(gifmsg::DIBAllocFailed);
    {
        SelectedDC dc(section.Get());
        RECT all{0, 0, width, height};
        OwnedBrush brush(::CreateSolidBrush(background));
        ::FillRect(dc.DC.Get(), &all, brush.Get());
        draw(dc.DC.Get());
        ::GdiFlush();
    }
    TGIFDib dib(width, height, pf24bit);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* from = section.Row(y);
        uint8_t* to = dib.Row(y);
        for (int x = 0; x < width; ++x, to += 3) {  // blue, green, red
            to[0] = uint8_t(from[x]);
            to[1] = uint8_t(from[x] >> 8);
            to[2] = uint8_t(from[x] >> 16);
        }
    }
    return dib;
}

}  // namespace

// ---- Palettes and bitmaps ---------------------------------------------------

namespace {

TGIFPalette MapEntries(const TGIFColorMap& map) {
    TGIFPalette colors;
    for (int i = 0; i < map.Count; ++i) colors.push_back({map.Entry(i).Red, map.Entry(i).Green, map.Entry(i).Blue});
    return colors;
}

void LoadEntries(TGIFColorMap& map, const TGIFPalette& colors) {
    std::vector<uint8_t> quads;
    for (size_t i = 0; i < colors.size() && i < 256; ++i)
        quads.insert(quads.end(), {colors[i].Blue, colors[i].Green, colors[i].Red, 0});
    map.LoadFromQuads(quads.data(), int(quads.size() / 4));
}

struct TGIFPaletteCache : TGIFFrameCache {
    OwnedPalette Palette;
};

// A bitmap of the logical screen in the background colour with frame 0 drawn
// at its place (not tiled, not transparent).
OwnedBitmap FirstFrameBitmap(TGifPicture& picture) {
    OwnedBitmap bmp(::CreateCompatibleBitmap(WindowDC(nullptr).Get(), picture.Width(), picture.Height()));
    if (!bmp) throw EOutOfResources("Out of system resources");
    SelectedDC dc(bmp.Get());
    RECT all{0, 0, picture.Width(), picture.Height()};
    TColor bg = picture.Header.ColorMap.Count > 0 ? picture.BackgroundColor() : clWhite;
    OwnedBrush brush(::CreateSolidBrush(COLORREF(bg)));
    ::FillRect(dc.DC.Get(), &all, brush.Get());
    GIFDrawFrame(*picture.Frames.Frames(0), dc.DC.Get(), all, false, false);
    return bmp;
}

}  // namespace

OwnedPalette GIFMakePalette(const TGIFColorMap& map) { return MakePalette(MapEntries(map)); }

void GIFLoadFromPalette(TGIFColorMap& map, HPALETTE palette) { LoadEntries(map, PaletteEntries(palette)); }

void GIFLoadFromDeviceColors(TGIFColorMap& map, HDC dc) {
    RGBQUAD table[256];
    UINT n = dc ? ::GetDIBColorTable(dc, 0, 256, table) : 0;
    TGIFPalette colors;
    for (UINT i = 0; i < n; ++i) colors.push_back({table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue});
    LoadEntries(map, colors);
}

OwnedPalette GIFFramePalette(TGIFSubImage& frame) {
    if (frame.Image && GIFDithers(*frame.Image)) return MakePalette(GIFNetscapePalette());
    if (frame.ColorMap.Count > 0) return GIFMakePalette(frame.ColorMap);
    if (!frame.Image) return {};
    HPALETTE shared = GIFGetPalette(*frame.Image);
    return shared ? MakePalette(PaletteEntries(shared)) : OwnedPalette();
}

HPALETTE GIFGetPalette(TGifPicture& picture) {
    static thread_local const TGifPicture* fetching = nullptr;
    if (fetching == &picture) throw GIFException(gifmsg::NoColorTable);
    if (auto* cache = dynamic_cast<TGIFPaletteCache*>(picture.PaletteCache.get())) return cache->Palette.Get();
    fetching = &picture;
    struct Reset {
        ~Reset() { fetching = nullptr; }
    } reset;
    OwnedPalette made;
    if (GIFDithers(picture)) made = MakePalette(GIFNetscapePalette());
    else if (picture.Header.ColorMap.Count > 0) made = GIFMakePalette(picture.Header.ColorMap);
    else if (picture.Frames.Count() > 0)
        made = GIFFramePalette(*picture.Frames.Frames(0));  // without a local map: asks again, and raises
    if (!made) return nullptr;
    auto cache = std::make_shared<TGIFPaletteCache>();
    cache->Palette = std::move(made);
    picture.PaletteCache = cache;
    return cache->Palette.Get();
}

void GIFSetPalette(TGifPicture& picture, OwnedPalette palette) {
    picture.PaletteCache.reset();
    if (palette) {
        auto cache = std::make_shared<TGIFPaletteCache>();
        cache->Palette = std::move(palette);
        picture.PaletteCache = cache;
    }
    if (ImageBitmapOf(picture)) {
        picture.StopDrawing();
        picture.Changed();
    }
}

OwnedBitmap GIFPictureBitmap(TGifPicture& picture) {
    if (picture.Empty()) return {};
    if (std::shared_ptr<TGIFImageBitmap> shown = ImageBitmapOf(picture); shown && shown->Bitmap) {
        std::lock_guard<std::recursive_mutex> lock(picture.CacheLock);
        OwnedBitmap copy(::CreateCompatibleBitmap(WindowDC(nullptr).Get(), shown->Width, shown->Height));
        if (!copy) throw EOutOfResources("Out of system resources");
        SelectedDC dc(copy.Get());
        ::BitBlt(dc.DC.Get(), 0, 0, shown->Width, shown->Height, shown->DC.Get(), 0, 0, SRCCOPY);
        return copy;
    }
    TGIFSubImage& first = *picture.Frames.Frames(0);
    if (first.Width() == picture.Width() && first.Height() == picture.Height() && !first.IsTransparent) {
        if (HBITMAP rendered = GIFFrameBitmap(first))
            return OwnedBitmap(static_cast<HBITMAP>(::CopyImage(rendered, IMAGE_BITMAP, 0, 0, 0)));
    }
    return FirstFrameBitmap(picture);
}

OwnedBitmap GIFFrameToBitmap(TGIFSubImage& frame) {
    HBITMAP rendered = GIFFrameBitmap(frame);
    return rendered ? OwnedBitmap(static_cast<HBITMAP>(::CopyImage(rendered, IMAGE_BITMAP, 0, 0, 0))) : OwnedBitmap();
}

void GIFAssignPicture(TGifPicture& picture, const TPicture& source) {
    if (auto* gif = dynamic_cast<TGIFGraphic*>(source.Graphic())) {
        picture.Assign(&gif->Picture);
        return;
    }
    if (source.Bitmap()) {
        TGIFDib dib = GIFBitmapToDib(source.Bitmap());
        picture.Clear();
        if (!dib.Empty()) GIFAddBitmap(picture, dib);
        return;
    }
    if (source.Icon()) {
        picture.Clear();
        auto frame = std::make_unique<TGIFSubImage>(&picture);
        GIFImportIcon(*frame, source.Icon());
        if (!frame->Empty()) picture.Add(frame.release());
        return;
    }
    if (source.Graphic() && !source.Graphic()->Empty()) {
        // Any other graphic: drawn on 24 bits, then imported.
        const int w = source.Graphic()->Width(), h = source.Graphic()->Height();
        TGIFDib dib = DrawOn(w, h, RGB(255, 255, 255), [&](HDC dc) { source.Graphic()->Draw(dc, TRect{0, 0, w, h}); });
        picture.Clear();
        GIFAddBitmap(picture, dib);
        return;
    }
    picture.Clear();
}

// ---- Clipboard --------------------------------------------------------------

void GIFLoadFromClipboardFormat(TGifPicture& picture, UINT format, HANDLE data, HPALETTE /*palette*/) {
    if (!data) data = ::GetClipboardData(format);
    if (data && format == GIFClipboardFormat()) {
        // Foreign bytes: read through the same checked reader as files.
        SIZE_T size = ::GlobalSize(data);
        const void* p = ::GlobalLock(data);
        if (!p) throw GIFException(gifmsg::UnsupportedClipboardFormat);
        std::vector<uint8_t> bytes;
        try {
            bytes.assign(static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + size);
        } catch (...) {
            ::GlobalUnlock(data);
            throw;
        }
        ::GlobalUnlock(data);
        TMemoryStream stream(std::move(bytes));
        picture.LoadFromStream(stream);
        return;
    }
    if (data && format == CF_BITMAP) {
        TGIFDib dib = GIFBitmapToDib(static_cast<HBITMAP>(data));
        picture.Clear();
        if (!dib.Empty()) GIFAddBitmap(picture, dib);
        return;
    }
    throw GIFException(gifmsg::UnsupportedClipboardFormat);
}

void GIFSaveToClipboardFormat(TGifPicture& picture, UINT& format, HANDLE& data, HPALETTE& palette) {
    if (picture.Empty()) return;
    // The bitmap: the picture's logical screen as rendered.
    OwnedBitmap bmp = GIFPictureBitmap(picture);
    TMemoryStream stream;
    picture.SaveToStream(stream);
    const auto& bytes = stream.Bytes();
    HGLOBAL block = ::GlobalAlloc(GHND, bytes.size());
    if (!block) throw GIFException(gifmsg::ClipboardStoreFailed);
    void* p = ::GlobalLock(block);
    if (!p) {
        ::GlobalFree(block);
        throw GIFException(gifmsg::ClipboardStoreFailed);
    }
    std::memcpy(p, bytes.data(), bytes.size());
    ::GlobalUnlock(block);
    if (!::SetClipboardData(GIFClipboardFormat(), block)) {
        ::GlobalFree(block);
        throw GIFException(gifmsg::ClipboardStoreFailed);
    }
    // The bitmap is handed out only now that nothing can fail any more.
    format = CF_BITMAP;
    data = bmp.Release();
    palette = nullptr;
}

namespace {
struct ClipboardScope {
    explicit ClipboardScope(HWND owner) {
        for (int i = 0; i < 10 && !open; ++i) {
            open = ::OpenClipboard(owner) != 0;
            if (!open) ::Sleep(10);
        }
        if (!open) throw GIFException(gifmsg::ClipboardStoreFailed);
    }
    ~ClipboardScope() { ::CloseClipboard(); }
    bool open = false;
};
}  // namespace

void GIFCopyToClipboard(TGifPicture& picture, HWND owner) {
    ClipboardScope clip(owner);
    ::EmptyClipboard();
    UINT format = 0;
    HANDLE data = nullptr;
    HPALETTE palette = nullptr;
    GIFSaveToClipboardFormat(picture, format, data, palette);
    if (data && !::SetClipboardData(format, data)) ::DeleteObject(data);
}

void GIFPasteFromClipboard(TGifPicture& picture, HWND owner) {
    ClipboardScope clip(owner);
    UINT format = ::IsClipboardFormatAvailable(GIFClipboardFormat()) ? GIFClipboardFormat() : CF_BITMAP;
    GIFLoadFromClipboardFormat(picture, format, nullptr, nullptr);
}

// ---- Icons and metafiles ----------------------------------------------------


void GIFImportIcon(TGIFSubImage& frame, HICON icon) {
    ICONINFO info{};
    if (!icon || !::GetIconInfo(icon, &info)) return;
    OwnedBitmap maskBitmap(info.hbmMask), colorBitmap(info.hbmColor);
    BITMAP bm{};
    ::GetObjectA(info.hbmMask, sizeof bm, &bm);
    int w = bm.bmWidth, h = info.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
    TGIFDib dib = DrawOn(w, h, RGB(0, 0, 0), [&](HDC dc) { ::DrawIconEx(dc, 0, 0, icon, w, h, 0, nullptr, DI_NORMAL); });
    TGIFDib mask = GIFBitmapToDib(info.hbmMask);
    dib.Mask.assign(size_t(w) * size_t(h), 0);
    for (int y = 0; y < h && y < mask.Height; ++y)
        for (int x = 0; x < w; ++x) dib.Mask[size_t(y) * size_t(w) + size_t(x)] = mask.ColorAt(x, y).Red != 0;
    GIFImportBitmap(frame, dib);
}

void GIFImportMetafile(TGIFSubImage& frame, HENHMETAFILE metafile) {
    ENHMETAHEADER header{};
    if (!metafile || !::GetEnhMetaFileHeader(metafile, sizeof header, &header)) return;
    int w = header.rclBounds.right - header.rclBounds.left + 1, h = header.rclBounds.bottom - header.rclBounds.top + 1;
    if (w <= 0 || h <= 0) return;
    RECT r{0, 0, w, h};
    auto play = [&](HDC dc) { ::PlayEnhMetaFile(dc, metafile, &r); };
    TGIFDib white = DrawOn(w, h, RGB(255, 255, 255), play), black = DrawOn(w, h, RGB(0, 0, 0), play);
    white.Mask.assign(size_t(w) * size_t(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (std::memcmp(white.Row(y) + x * 3, black.Row(y) + x * 3, 3) != 0)
                white.Mask[size_t(y) * size_t(w) + size_t(x)] = 1;
    GIFImportBitmap(frame, white);
}

// ---- Painter host -----------------------------------------------------------

namespace {

// Synchronisation requests from painter threads to the GUI thread.
constexpr UINT WM_GIF_SYNCHRONIZE = WM_APP + 0x47;

LRESULT CALLBACK SyncWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_GIF_SYNCHRONIZE) {
        auto* step = reinterpret_cast<const std::function<void()>*>(lParam);
        Guarded([&] { (*step)(); });
        return 0;
    }
    return ::DefWindowProcA(wnd, msg, wParam, lParam);
}

// One message-only window per GUI thread, made on first use.
HWND SyncWindow() {
    static thread_local HWND wnd = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &SyncWindowProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "ADGifPainterSync";
        ::RegisterClassA(&wc);
        return ::CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    }();
    return wnd;
}

void ProcessSynchronize() {
    MSG msg;
    // Peeking handles the messages other threads sent to this thread.
    ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    ::Sleep(1);
}

int64_t MonotonicMs() {
    static const int64_t frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return int64_t(f.QuadPart);
    }();
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return int64_t(now.QuadPart) * 1000 / frequency;
}

}  // namespace

TGIFGdiPainterHost::TGIFGdiPainterHost(TGifPicture& picture, TGIFDrawFlags options, HDC target, const RECT& rect,
                                       const TWorkBitmapMaker& makeBitmap)
    : picture_(picture), options_(options), target_(target), rect_(rect) {
    GIFProcessSynchronize = &ProcessSynchronize;
    syncWindow_ = SyncWindow();
    TColor bg = picture.BackgroundOverride != clNone ? picture.BackgroundOverride
                : picture.Header.ColorMap.Count == 0 ? clWindow
                                                     : picture.BackgroundColor();
    Background = IsSystemColor(bg) ? TColor(ColorToRGB(bg)) : bg;
    if ((options & gdAsync) && (options & gdAnimate) && picture.Frames.Count() > 1 && picture.SpeedPercent >= 0)
        wake_.Reset(::CreateEventA(nullptr, FALSE, FALSE, nullptr));
    bool clear = (options & gdClearOnLoop) != 0, restore = false;
    for (int i = 0; i < picture.Frames.Count(); ++i) {
        int d = picture.Frames.Frames(i)->Disposal();
        clear = clear || d == dmBackground;
        restore = restore || d == dmPrevious;
    }
    if (clear && (options & gdTransparent)) MakeBuffer(saved_, true, makeBitmap);
    if (clear || restore) {
        MakeBuffer(compose_, true, makeBitmap);
        MakeBuffer(scratch_, false, makeBitmap);
    }
}

TGIFGdiPainterHost::~TGIFGdiPainterHost() = default;

void TGIFGdiPainterHost::MakeBuffer(Buffer& b, bool copyTarget, const TWorkBitmapMaker& makeBitmap) {
    int w = rect_.right - rect_.left, h = rect_.bottom - rect_.top;
    b.DC.Reset(::CreateCompatibleDC(target_));
    b.Bitmap.Reset(makeBitmap ? makeBitmap(target_, w, h) : ::CreateCompatibleBitmap(target_, w, h));
    if (!b.DC || !b.Bitmap) throw EOutOfResources("Out of system resources");
    b.Old = ::SelectObject(b.DC.Get(), b.Bitmap.Get());
    RECT all{0, 0, w, h};
    OwnedBrush brush(::CreateSolidBrush(COLORREF(Background)));
    ::FillRect(b.DC.Get(), &all, brush.Get());
    if (copyTarget) ::BitBlt(b.DC.Get(), 0, 0, w, h, target_, rect_.left, rect_.top, SRCCOPY);
}

int64_t TGIFGdiPainterHost::Now() { return MonotonicMs(); }

bool TGIFGdiPainterHost::WaitForWake(int64_t ms) {
    if (!wake_) {
        ::Sleep(ms < 0 ? INFINITE : DWORD(ms));
        return false;
    }
    return ::WaitForSingleObject(wake_.Get(), ms < 0 ? INFINITE : DWORD(ms)) == WAIT_OBJECT_0;
}

void TGIFGdiPainterHost::YieldSlice() { ::Sleep(0); }

bool TGIFGdiPainterHost::SleepAndPump(int ms) {
    ::Sleep(DWORD(std::max(ms, 0)));
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(int(msg.wParam));
            return false;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return true;
}

void TGIFGdiPainterHost::Synchronize(const std::function<void()>& step) {
    if (options_ & gdAsync)
        ::SendMessageA(syncWindow_, WM_GIF_SYNCHRONIZE, 0, reinterpret_cast<LPARAM>(&step));
    else
        step();
}

void TGIFGdiPainterHost::Wake() {
    if (wake_) ::SetEvent(wake_.Get());
}

namespace {
constexpr int kWinThreadPriorities[] = {THREAD_PRIORITY_IDLE,   THREAD_PRIORITY_LOWEST,       THREAD_PRIORITY_BELOW_NORMAL,
                                        THREAD_PRIORITY_NORMAL, THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST,
                                        THREAD_PRIORITY_TIME_CRITICAL};
}  // namespace

TThreadPriority TGIFGdiPainterHost::Priority() {
    std::lock_guard<std::mutex> lock(threadLock_);
    if (!thread_) return priority_;
    const int value = ::GetThreadPriority(thread_.Get());
    for (int p = tpIdle; p <= tpTimeCritical; ++p)
        if (kWinThreadPriorities[p] == value) return TThreadPriority(p);
    return tpNormal;
}

void TGIFGdiPainterHost::SetPriority(TThreadPriority value) {
    std::lock_guard<std::mutex> lock(threadLock_);
    priority_ = TThreadPriority(std::clamp(int(value), int(tpIdle), int(tpTimeCritical)));
    if (thread_) ::SetThreadPriority(thread_.Get(), kWinThreadPriorities[priority_]);
}

void TGIFGdiPainterHost::EnterPainterThread() {
    std::lock_guard<std::mutex> lock(threadLock_);
    HANDLE self = nullptr;
    if (!::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentThread(), ::GetCurrentProcess(), &self,
                           THREAD_QUERY_INFORMATION | THREAD_SET_INFORMATION, FALSE, 0))
        return;
    thread_.Reset(self);
    ::SetThreadPriority(self, kWinThreadPriorities[priority_]);
}

void TGIFGdiPainterHost::PrepareFrame(TGIFSubImage& frame) { GIFFrameBitmap(frame); }

namespace {
// The frame's areas in a buffer of the target rectangle's size.
std::vector<TRect> FrameAreas(TGIFSubImage& frame, const RECT& rect, bool tile) {
    const TGifPicture& picture = *frame.Image;
    const TRect all{0, 0, rect.right - rect.left, rect.bottom - rect.top};
    return tile ? GIFFrameTiles(frame, all, picture.Width(), picture.Height())
                : std::vector<TRect>{GIFFrameTargetRect(frame, all, picture.Width(), picture.Height())};
}
}  // namespace

void TGIFGdiPainterHost::RestoreBackground(const std::vector<TRect>& areas, HDC dc) {
    const bool saved = (options_ & gdTransparent) && saved_.DC;
    OwnedBrush brush(::CreateSolidBrush(COLORREF(Background)));
    for (const TRect& a : areas) {
        if (saved) {
            ::BitBlt(dc, a.Left, a.Top, a.Width(), a.Height(), saved_.DC.Get(), a.Left, a.Top, SRCCOPY);
        } else {
            RECT r = ToRECT(a);
            ::FillRect(dc, &r, brush.Get());
        }
    }
    if (dc == compose_.DC.Get()) CoverAreas(areas, !saved);
}

void TGIFGdiPainterHost::CoverAreas(const std::vector<TRect>& areas, bool covered) {
    if (!covered_.DC) return;
    for (const TRect& a : areas)
        ::PatBlt(covered_.DC.Get(), a.Left, a.Top, a.Width(), a.Height(), covered ? WHITENESS : BLACKNESS);
}

void TGIFGdiPainterHost::CoverFrame(TGIFSubImage& frame, HDC cover) {
    if (!cover) return;
    const std::vector<TRect> areas = FrameAreas(frame, rect_, options_ & gdTile);
    const HBITMAP mask = (options_ & gdTransparent) && frame.IsTransparent ? GIFFrameMask(frame) : nullptr;
    if (!mask) {
        for (const TRect& a : areas) ::PatBlt(cover, a.Left, a.Top, a.Width(), a.Height(), WHITENESS);
        return;
    }
    // The mask is set where the frame is transparent: its other pixels cover.
    SelectedDC source(mask);
    const int mode = ::SetStretchBltMode(cover, COLORONCOLOR);
    for (const TRect& a : areas)
        ::StretchBlt(cover, a.Left, a.Top, a.Width(), a.Height(), source.DC.Get(), 0, 0, frame.Width(), frame.Height(),
                     MERGEPAINT);
    ::SetStretchBltMode(cover, mode);
}

std::vector<TRect> TGIFGdiPainterHost::TakeNewBackground() {
    if (!Shown || !Shown->NewBackground) return {};
    const OwnedBitmap background = std::move(Shown->NewBackground);
    const std::vector<RECT> areas = std::move(Shown->NewBackgroundAreas);
    Shown->NewBackgroundAreas.clear();
    SelectedDC source(background.Get());
    std::vector<TRect> taken;
    for (const RECT& a : areas) {
        const int w = a.right - a.left, h = a.bottom - a.top;
        if (saved_.DC) ::BitBlt(saved_.DC.Get(), a.left, a.top, w, h, source.DC.Get(), a.left, a.top, SRCCOPY);
        if (compose_.DC && covered_.DC) GIFTransparentBlt(compose_.DC.Get(), a, source.DC.Get(), a, covered_.DC.Get());
        taken.push_back(FromRECT(a));
    }
    return taken;
}

void TGIFGdiPainterHost::KeepCover() {
    // Made while the target is still the DC of the Draw that starts the
    // painter (or the image bitmap with what it showed): nothing covers the
    // background copied from it yet.
    if (!compose_.DC) MakeBuffer(compose_, true, {});
    const int w = rect_.right - rect_.left, h = rect_.bottom - rect_.top;
    covered_.DC.Reset(::CreateCompatibleDC(nullptr));
    covered_.Bitmap.Reset(::CreateBitmap(w, h, 1, 1, nullptr));
    if (!covered_.DC || !covered_.Bitmap) throw EOutOfResources("Out of system resources");
    covered_.Old = ::SelectObject(covered_.DC.Get(), covered_.Bitmap.Get());
    ::PatBlt(covered_.DC.Get(), 0, 0, w, h, BLACKNESS);
}

void TGIFGdiPainterHost::KeepShownCover(TGIFSubImage& frame, bool drawnElsewhere) {
    if (window_ || !Shown || !Shown->Cover || !covered_.DC) return;
    SelectedDC cover(Shown->Cover.Get());
    ::BitBlt(cover.DC.Get(), 0, 0, rect_.right - rect_.left, rect_.bottom - rect_.top, covered_.DC.Get(), 0, 0,
             SRCCOPY);
    if (drawnElsewhere) CoverFrame(frame, cover.DC.Get());
}

namespace {
// The rectangles of target that drawing on dc reaches, in the pixels of the
// painter's rectangle (w x h) that shows target.
std::vector<TRect> ReachedAreas(HDC dc, const RECT& target, int w, int h) {
    std::vector<TRect> areas;
    for (const RECT& r : ReachedRects(dc, target)) areas.push_back(FromRECT(InPixelsOf(r, target, w, h)));
    return areas;
}
}  // namespace

void TGIFGdiPainterHost::DrawOnWindow(HWND wnd, const RECT& rect) {
    KeepCover();
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    // The paint that starts the painter drew what lies under the picture
    // there (copied into the compose buffer): what differs at the first
    // frame was drawn over it after this Draw.
    if (::WindowFromDC(target_) == wnd) lookOver_ = ReachedAreas(target_, rect_, w, h);
    window_ = wnd;
    rect_ = rect;
    target_ = nullptr;
    stale_ = {TRect{0, 0, w, h}};  // the first frame shows whole
}

void TGIFGdiPainterHost::DrawIntoImageBitmap() {
    KeepCover();
    if (!Shown) return;
    const int w = rect_.right - rect_.left, h = rect_.bottom - rect_.top;
    Shown->Cover.Reset(::CreateBitmap(w, h, 1, 1, nullptr));
    if (!Shown->Cover) throw EOutOfResources("Out of system resources");
    SelectedDC cover(Shown->Cover.Get());
    ::PatBlt(cover.DC.Get(), 0, 0, w, h, BLACKNESS);
}

void TGIFGdiPainterHost::FollowShown() {
    if (!Shown || ::EqualRect(&rect_, &Shown->WindowRect)) return;
    rect_ = Shown->WindowRect;
    stale_ = {TRect{0, 0, rect_.right - rect_.left, rect_.bottom - rect_.top}};
    lookOver_.clear();
    overBits_.clear();
    overlaid_ = false;
}

void TGIFGdiPainterHost::ShowAgain(HDC dc, const RECT& target) {
    if (!window_ || !Shown || !compose_.DC) return;
    FollowShown();
    const int w = rect_.right - rect_.left, h = rect_.bottom - rect_.top;
    const std::vector<TRect> taken = TakeNewBackground();
    const int mode = ::SetStretchBltMode(dc, COLORONCOLOR);
    ::StretchBlt(dc, target.left, target.top, target.right - target.left, target.bottom - target.top,
                 compose_.DC.Get(), 0, 0, w, h, SRCCOPY);
    ::SetStretchBltMode(dc, mode);
    const std::vector<TRect> drawn = ReachedAreas(dc, target, w, h);
    // A print into a memory DC shows on the window only through whoever
    // printed it: the window gets those areas at the next frame.
    std::vector<TRect>& into = ::WindowFromDC(dc) == window_ ? lookOver_ : stale_;
    into.insert(into.end(), drawn.begin(), drawn.end());
    if (&into == &stale_) stale_.insert(stale_.end(), taken.begin(), taken.end());
}

void TGIFGdiPainterHost::LookOver() {
    if (lookOver_.empty()) return;
    const std::vector<TRect> areas = std::move(lookOver_);
    lookOver_.clear();
    const int w = rect_.right - rect_.left, h = rect_.bottom - rect_.top;
    DibSection32 shown(w, h), composed(w, h);
    if (!shown || !composed) return;
    const TRect all{0, 0, w, h};
    {
        SelectedDC window(shown.Get()), picture(composed.Get());
        for (const TRect& a : areas) {
            ::BitBlt(window.DC.Get(), a.Left, a.Top, a.Width(), a.Height(), target_, rect_.left + a.Left,
                     rect_.top + a.Top, SRCCOPY);
            ::BitBlt(picture.DC.Get(), a.Left, a.Top, a.Width(), a.Height(), compose_.DC.Get(), a.Left, a.Top, SRCCOPY);
        }
        ::GdiFlush();
    }
    const size_t stride = size_t((w + 15) / 16) * 2;
    if (overBits_.size() != stride * size_t(h)) overBits_.assign(stride * size_t(h), 0);
    for (const TRect& area : areas) {
        const TRect a = Intersect(area, all);
        for (int y = a.Top; y < a.Bottom; ++y) {
            const uint32_t* seen = shown.Row(y);
            const uint32_t* drawn = composed.Row(y);
            uint8_t* bits = overBits_.data() + size_t(y) * stride;
            for (int x = a.Left; x < a.Right; ++x) {
                const uint8_t bit = uint8_t(0x80 >> (x & 7));
                if ((seen[x] ^ drawn[x]) & 0xFFFFFF) bits[x >> 3] |= bit;
                else bits[x >> 3] &= uint8_t(~bit);
            }
        }
    }
    overlaid_ = std::any_of(overBits_.begin(), overBits_.end(), [](uint8_t b) { return b != 0; });
    if (over_.DC && over_.Old) ::SelectObject(over_.DC.Get(), over_.Old);
    over_.Old = nullptr;
    over_.Bitmap.Reset();
    if (!overlaid_) return;
    if (!over_.DC) over_.DC.Reset(::CreateCompatibleDC(nullptr));
    over_.Bitmap.Reset(::CreateBitmap(w, h, 1, 1, overBits_.data()));
    if (!over_.DC || !over_.Bitmap) {
        overlaid_ = false;
        return;
    }
    over_.Old = ::SelectObject(over_.DC.Get(), over_.Bitmap.Get());
}

void TGIFGdiPainterHost::PaintFrame(TGIFPainter& painter, TGIFSubImage& frame, bool clearFirst) {
    if ((Shown && Shown->Window && !::IsWindow(Shown->Window)) ||
        (!window_ && (options_ & gdCheckCanvas) && ::GetObjectType(target_) == 0)) {
        // Nothing shows what it would paint any more.
        if (Shown) Shown->TargetGone = true;
        painter.Stop();
        return;
    }
    if (window_) {
        // The window's own DC for this frame only: the DC of the paint that
        // started the painter was given back when that paint ended. The place
        // is where the last Draw put it.
        FollowShown();
        const WindowDC own(window_);
        if (!own.Get()) return;
        target_ = own.Get();
        LookOver();
        const std::vector<TRect> taken = TakeNewBackground();
        stale_.insert(stale_.end(), taken.begin(), taken.end());
        PaintFrameOnTarget(painter, frame, clearFirst);
        target_ = nullptr;
        return;
    }
    TakeNewBackground();
    PaintFrameOnTarget(painter, frame, clearFirst);
    if (Shown && Shown->Window && Shown->Bitmap) ::InvalidateRect(Shown->Window, &Shown->WindowRect, FALSE);
}

void TGIFGdiPainterHost::ShowOnTarget(HDC from, const std::vector<TRect>& frameAreas) {
    if (!window_) {
        ::BitBlt(target_, rect_.left, rect_.top, rect_.right - rect_.left, rect_.bottom - rect_.top, from, 0, 0,
                 SRCCOPY);
        return;
    }
    const TRect all{0, 0, rect_.right - rect_.left, rect_.bottom - rect_.top};
    for (const std::vector<TRect>* list : {static_cast<const std::vector<TRect>*>(&stale_), &frameAreas})
        for (const TRect& area : *list) {
            const TRect a = Intersect(area, all);
            if (IsEmpty(a)) continue;
            if (!overlaid_) {
                ::BitBlt(target_, rect_.left + a.Left, rect_.top + a.Top, a.Width(), a.Height(), from, a.Left, a.Top,
                         SRCCOPY);
                continue;
            }
            const RECT to{rect_.left + a.Left, rect_.top + a.Top, rect_.left + a.Right, rect_.top + a.Bottom};
            GIFTransparentBlt(target_, to, from, ToRECT(a), over_.DC.Get());
        }
}

void TGIFGdiPainterHost::PaintFrameOnTarget(TGIFPainter& painter, TGIFSubImage& frame, bool clearFirst) {
    const bool tile = options_ & gdTile, transparent = options_ & gdTransparent;
    if (!compose_.DC) {
        GIFDrawFrame(frame, target_, rect_, tile, transparent);
        return;
    }
    int w = rect_.right - rect_.left, h = rect_.bottom - rect_.top;
    RECT all{0, 0, w, h};
    if (!restoreNext_.empty()) {
        RestoreBackground(restoreNext_, compose_.DC.Get());
        restoreNext_.clear();
    }
    HDC canvas = compose_.DC.Get();
    bool copy = true;
    if (painter.CurDisposal == dmPrevious) {
        // Over a copy of the compose buffer after a frame that went back to
        // the background or to what it covered, and on a window, whose copies
        // leave what lies over the picture; else straight onto the target.
        if (scratch_.DC && (painter.PrevDisposal == dmBackground || painter.PrevDisposal == dmPrevious || window_)) {
            ::BitBlt(scratch_.DC.Get(), 0, 0, w, h, compose_.DC.Get(), 0, 0, SRCCOPY);
            canvas = scratch_.DC.Get();
        } else {
            canvas = target_;
            copy = false;
        }
    }
    const std::vector<TRect> areas = FrameAreas(frame, rect_, tile);
    if (clearFirst) RestoreBackground(areas, canvas == target_ ? compose_.DC.Get() : canvas);
    // On a window, what changes: the frame's areas, and where the window may
    // show otherwise (the last frame's areas among them, which its disposal
    // or a drawing on the scratch buffer left unlike the compose buffer).
    if (canvas == target_) {
        // Drawn straight onto the target over what the compose buffer holds.
        ShowOnTarget(compose_.DC.Get(), areas);
        GIFDrawFrame(frame, target_, rect_, tile, transparent);
    } else {
        GIFDrawFrame(frame, canvas, all, tile, transparent);
        if (canvas == compose_.DC.Get()) CoverFrame(frame, covered_.DC.Get());
    }
    if (copy) ShowOnTarget(canvas, areas);
    if (window_) stale_ = areas;
    KeepShownCover(frame, canvas != compose_.DC.Get());
    // Given back to the background at the next frame (the compose buffer
    // holds what shows until then).
    if (painter.CurDisposal == dmBackground) restoreNext_ = areas;
}

// ---- Background painters ----------------------------------------------------

TGIFPainter* GIFStartBackgroundPainter(TGifPicture& picture, TGIFDrawFlags options, HDC target, const RECT& rect,
                                       bool main, std::shared_ptr<TGIFImageBitmap> shown) {
    auto host = std::make_unique<TGIFGdiPainterHost>(picture, options | gdAsync, target, rect);
    host->Shown = std::move(shown);
    // Drawing straight into a window (not into an image bitmap): on that
    // window's own DC, whatever DC the Draw was given.
    const TGIFImageBitmap* where = host->Shown.get();
    if (where && where->Window && !where->Bitmap) host->DrawOnWindow(where->Window, where->WindowRect);
    else if (where && where->Window) host->DrawIntoImageBitmap();
    std::lock_guard<std::recursive_mutex> lock(picture.CacheLock);
    auto painter = std::make_unique<TGIFPainter>(&picture, options | gdAsync, *host);
    painter->SetPriority(picture.PainterPriority);
    TGIFPainter* result = painter.get();
    std::thread([p = painter.get(), h = host.get()] {
        h->EnterPainterThread();
        Guarded([&] { p->Execute(); });
        delete p;  // takes itself off its picture
        delete h;
    }).detach();
    painter.release();
    host.release();
    if (main) picture.MainPainter = result;
    return result;
}

}  // namespace ad::gif
