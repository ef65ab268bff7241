// Colours, fonts, pictures and the canvas.
#include "framework/Graphics.h"

#include <mutex>
#include <utility>
#include <vector>

#include "base/StrUtils.h"
#include "framework/FileStreams.h"
#include "framework/SysUtils.h"
#include "framework/WinGeometry.h"

namespace ad {

// The screen's logical resolution is the system's, fixed when the session
// starts (monitors with their own resolution report it per window instead):
// read once, as every font made asks for it.
int ScreenPixelsPerInch() {
    // The lambda runs only on the first call, and C++ makes that first initialisation thread-safe;
    // every later call returns the cached value.
    static const int dpi = [] {
        WindowDC dc(nullptr);
        return ::GetDeviceCaps(dc.Get(), LOGPIXELSY);
    }();
    return dpi;
}

// Returns an empty bitmap if the DIB can't be made; a null icon gives a square of plain background
// colour.
OwnedBitmap IconToBitmap(IconRef icon, int size, TColor background) {
    DibSection32 dib(size, size);
    if (!dib) return OwnedBitmap();
    OwnedMemoryDC dc(::CreateCompatibleDC(nullptr));
    {
        // The inner block deselects the DIB before its pixels are touched, and GdiFlush makes any
        // batched GDI drawing land in the bits before the loop below reads them.
        SelectObjectScope sel(dc.Get(), dib.Get());
        RECT r{0, 0, size, size};
        OwnedBrush brush(::CreateSolidBrush(ColorToRGB(background)));
        ::FillRect(dc.Get(), &r, brush.Get());
        if (icon) ::DrawIconEx(dc.Get(), 0, 0, icon.Get(), size, size, 0, nullptr, DI_NORMAL);
        ::GdiFlush();
    }
    std::uint32_t* px = dib.Bits();
    // The top byte of each 32-bit pixel is alpha, which GDI fills and icon drawing may leave at
    // zero; forcing it to 0xFF keeps alpha-aware consumers from treating the picture as
    // transparent.
    for (size_t i = 0; i < dib.PixelCount(); ++i) px[i] |= 0xFF000000u;  // opaque
    return dib.Release();
}

// MulDiv rounds to the nearest integer: at 120 dpi, 8 * 120 / 72 = 13.33 gives -13.
TFont::TFont() : height_(-::MulDiv(8, ScreenPixelsPerInch(), 72)) {}

void TFont::Assign(const TFont& other) {
    // Computed before the copy, since afterwards the shapes would always match; when only the
    // colour (or nothing) differs, OnChange still fires, but the GDI font and generation stay.
    const bool sameShape = SameShape(other);
    name_ = other.name_;
    height_ = other.height_;
    style_ = other.style_;
    color_ = other.color_;
    pitch_ = other.pitch_;
    if (!sameShape) Changed();
    else if (OnChange) OnChange();
}

void TFont::SetName(const std::string& name) {
    if (name == name_) return;
    name_ = name;
    Changed();
}

// The inverse of SetSize: a height of -11 at 96 dpi gives -792 / 96 = -8.25, rounded to -8,
// negated to 8 points.
int TFont::Size() const { return -::MulDiv(height_, 72, ScreenPixelsPerInch()); }
void TFont::SetSize(int points) { SetHeight(-::MulDiv(points, ScreenPixelsPerInch(), 72)); }

// Equal values return early, so neither the handle nor the generation changes and OnChange is not
// called.
void TFont::SetHeight(int height) {
    if (height == height_) return;
    height_ = height;
    Changed();
}

void TFont::SetStyle(TFontStyles style) {
    if (style == style_) return;
    style_ = style;
    Changed();
}

void TFont::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    // Colour is applied at draw time, not in the GDI font, so the handle and generation are kept.
    if (OnChange) OnChange();
}

void TFont::SetPitch(TFontPitch pitch) {
    if (pitch == pitch_) return;
    pitch_ = pitch;
    Changed();
}

void TFont::Changed() {
    // Dropping the handle makes the next Handle() call build a font from the new fields.
    handle_.Reset();
    ++generation_;
    if (OnChange) OnChange();
}

// Builds the GDI font lazily from the current fields and caches it until Changed drops it.
HFONT TFont::Handle() {
    if (!handle_) {
        LOGFONTW lf{};
        lf.lfHeight = height_;
        lf.lfWeight = (style_ & fsBold) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = (style_ & fsItalic) ? TRUE : FALSE;
        lf.lfUnderline = (style_ & fsUnderline) ? TRUE : FALSE;
        lf.lfStrikeOut = (style_ & fsStrikeOut) ? TRUE : FALSE;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfQuality = DEFAULT_QUALITY;
        switch (pitch_) {
            case TFontPitch::fpDefault: lf.lfPitchAndFamily = DEFAULT_PITCH; break;
            case TFontPitch::fpVariable: lf.lfPitchAndFamily = VARIABLE_PITCH; break;
            case TFontPitch::fpFixed: lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN; break;
        }
        std::wstring face = Widen(name_);
        // lstrcpynW copies at most LF_FACESIZE - 1 characters and always terminates, so a longer
        // face name is cut short.
        lstrcpynW(lf.lfFaceName, face.c_str(), LF_FACESIZE);
        handle_.Reset(::CreateFontIndirectW(&lf));
    }
    return handle_.Get();
}

void TCanvas::FillRect(const TRect& r, TColor color) {
    // Each call makes and frees its own brush; dc_ must be a valid device context.
    OwnedBrush brush(::CreateSolidBrush(ColorToRGB(color)));
    const RECT rc = ToRECT(r);
    ::FillRect(dc_, &rc, brush.Get());
}

void TCanvas::FrameRect(const TRect& r, TColor color) {
    OwnedBrush brush(::CreateSolidBrush(ColorToRGB(color)));
    const RECT rc = ToRECT(r);
    ::FrameRect(dc_, &rc, brush.Get());
}

void TCanvas::TextOut(int x, int y, const std::string& text, TFont& font) {
    // Text colour and background mode are set on the DC and stay there after the call returns.
    SelectObjectScope sel(dc_, font.Handle());
    ::SetTextColor(dc_, ColorToRGB(font.Color()));
    ::SetBkMode(dc_, TRANSPARENT);
    std::wstring w = Widen(text);
    ::TextOutW(dc_, x, y, w.c_str(), static_cast<int>(w.size()));
}

void TCanvas::TextRect(const TRect& r, const std::string& text, TFont& font, UINT dtFormat) {
    SelectObjectScope sel(dc_, font.Handle());
    ::SetTextColor(dc_, ColorToRGB(font.Color()));
    ::SetBkMode(dc_, TRANSPARENT);
    std::wstring w = Widen(text);
    // A local copy, so a DT_CALCRECT format that rewrites the rectangle leaves the caller's one
    // unchanged.
    RECT rc = ToRECT(r);
    ::DrawTextW(dc_, w.c_str(), static_cast<int>(w.size()), &rc, dtFormat);
}

SIZE TCanvas::TextExtent(const std::string& text, TFont& font) {
    SelectObjectScope sel(dc_, font.Handle());
    std::wstring w = Widen(text);
    // Stays 0 by 0 if the measurement fails; lengths count UTF-16 units after widening.
    SIZE s{0, 0};
    ::GetTextExtentPoint32W(dc_, w.c_str(), static_cast<int>(w.size()), &s);
    return s;
}

void TCanvas::DrawIcon(int x, int y, IconRef icon, int size) {
    // A size of 0 makes DrawIconEx use the icon's own dimensions.
    if (icon) ::DrawIconEx(dc_, x, y, icon.Get(), size, size, 0, nullptr, DI_NORMAL);
}

void TGraphic::LoadFromFile(const std::string& fileName) {
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    // Reading is left to the derived class's LoadFromStream.
    LoadFromStream(stream);
}

namespace {

struct TFileFormats {
    std::mutex Lock;
    std::vector<TFileFormat> List;
};

TFileFormats& FileFormats() {
    // Built on first use, so registrations made during static initialisation of other files find
    // it ready.
    static TFileFormats formats;
    return formats;
}

}  // namespace

void TPicture::RegisterFileFormat(const std::string& extension, const std::string& description,
                                  TGraphicFactory create) {
    TFileFormats& formats = FileFormats();
    std::lock_guard<std::mutex> lock(formats.Lock);
    std::string key = AsciiLowerCase(extension);
    // Removing then appending moves a replaced format to the end; matching ignores case, but the
    // stored extension keeps the caller's spelling.
    std::erase_if(formats.List, [&](const TFileFormat& f) { return AsciiLowerCase(f.Extension) == key; });
    formats.List.push_back({extension, description, std::move(create)});
}

// Returns a copy, so the caller can use the factory after the lock is released.
std::optional<TFileFormat> TPicture::FindFileFormat(const std::string& extension) {
    TFileFormats& formats = FileFormats();
    std::lock_guard<std::mutex> lock(formats.Lock);
    std::string key = AsciiLowerCase(extension);
    for (const TFileFormat& f : formats.List)
        if (AsciiLowerCase(f.Extension) == key) return f;
    return std::nullopt;
}

void TPicture::LoadFromFile(const std::string& fileName) {
    std::string ext = ExtractFileExt(fileName);
    std::optional<TFileFormat> format;
    // The extension's first character (the dot) is dropped: "logo.GIF" looks up "GIF"; a name with
    // no extension skips the lookup.
    if (ext.size() > 1) format = FindFileFormat(ext.substr(1));
    // A format registered with an empty factory counts as unknown too.
    if (!format || !format->Create) throw EInvalidGraphic(Format("Unknown picture file extension (%s)", ext.c_str()));
    // The graphic is loaded before SetGraphic, so an exception leaves the picture's current
    // content in place.
    std::unique_ptr<TGraphic> graphic = format->Create();
    graphic->LoadFromFile(fileName);
    SetGraphic(std::move(graphic));
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> graphic) {
    // Clearing first keeps at most one of icon, bitmap and graphic held at a time.
    Clear();
    graphic_ = std::move(graphic);
    if (OnChange) OnChange();
}

void TPicture::SetIcon(OwnedIcon&& icon) {
    Clear();
    icon_ = std::move(icon);
    if (OnChange) OnChange();
}

void TPicture::SetIcon(IconRef icon) {
    Clear();
    icon_ = icon;
    if (OnChange) OnChange();
}

void TPicture::SetBitmap(OwnedBitmap&& bitmap) {
    Clear();
    bitmap_ = std::move(bitmap);
    if (OnChange) OnChange();
}

void TPicture::Clear() {
    icon_ = HeldIcon();
    bitmap_.Reset();
    graphic_.reset();
}

// A bitmap is measured in preference to an icon.
static SIZE PictureSize(HICON icon, HBITMAP bitmap) {
    SIZE s{0, 0};
    if (bitmap) {
        BITMAP bm{};
        if (::GetObjectW(bitmap, sizeof bm, &bm)) s = {bm.bmWidth, bm.bmHeight};
    } else if (icon) {
        ICONINFO ii{};
        if (::GetIconInfo(icon, &ii)) {
            BITMAP bm{};
            // GetIconInfo hands back bitmaps the caller must delete; a monochrome icon has only a
            // mask holding its AND and XOR halves stacked, so a 32x64 mask means a 32x32 icon.
            HBITMAP b = ii.hbmColor ? ii.hbmColor : ii.hbmMask;
            if (::GetObjectW(b, sizeof bm, &bm)) s = {bm.bmWidth, ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2};
            if (ii.hbmColor) ::DeleteObject(ii.hbmColor);
            if (ii.hbmMask) ::DeleteObject(ii.hbmMask);
        }
    }
    return s;
}

int TPicture::Width() const { return graphic_ ? graphic_->Width() : PictureSize(icon_.Get(), bitmap_.Get()).cx; }
int TPicture::Height() const { return graphic_ ? graphic_->Height() : PictureSize(icon_.Get(), bitmap_.Get()).cy; }

void TPicture::Draw(HDC dc, const TRect& dest) const {
    const int w = dest.Width(), h = dest.Height();
    // An empty or inverted destination draws nothing.
    if (w <= 0 || h <= 0) return;
    if (graphic_) {
        graphic_->Draw(dc, dest);
    } else if (icon_) {
        ::DrawIconEx(dc, dest.Left, dest.Top, icon_.Get(), w, h, 0, nullptr, DI_NORMAL);
    } else if (bitmap_) {
        // The bitmap is stretched from its full size to the destination, with halftone scaling for
        // quality.
        OwnedMemoryDC mem(::CreateCompatibleDC(dc));
        SelectObjectScope sel(mem.Get(), bitmap_.Get());
        SIZE s = PictureSize(nullptr, bitmap_.Get());
        ::SetStretchBltMode(dc, HALFTONE);
        ::StretchBlt(dc, dest.Left, dest.Top, w, h, mem.Get(), 0, 0, s.cx, s.cy, SRCCOPY);
    }
}

}  // namespace ad
