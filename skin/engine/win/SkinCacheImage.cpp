// The cache image of a skinned control.
#include "skin/engine/win/SkinCacheImage.h"

#include <algorithm>
#include <cstring>

namespace ad::skin {

bool TSkinCacheImage::SetSize(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    // An image of the same size is left as it is: one that holds a bitmap, or one with a zero side
    // that has none.
    if (width == width_ && height == height_ && (dib_ || width == 0 || height == 0)) return true;
    dib_.reset();
    width_ = height_ = 0;
    // The spare is taken out on every path below. It is either reused or freed, so no spare
    // outlives a SetSize that changes the size.
    std::unique_ptr<TDibSection32> spare = std::move(spare_);
    if (width == 0 || height == 0) return true;
    if (spare && spare->View().Width == width && spare->View().Height == height) {
        // Pending GDI drawing into the DIB is flushed before the pixels are written directly, so
        // that drawing cannot land after the clear.
        GdiFlush();
        const TImageView32 v = spare->View();
        for (int y = 0; y < height; ++y) std::memset(v.Pixel(0, y), 0, size_t(width) * 4);
        dib_ = std::move(spare);
        width_ = width;
        height_ = height;
        return true;
    }
    spare.reset();
    auto dib = std::make_unique<TDibSection32>(width, height);
    // On failure dib_ stays null and the sizes stay 0, so the image reads as Empty.
    if (dib->View().Empty()) return false;
    dib_ = std::move(dib);
    width_ = width;
    height_ = height;
    return true;
}

void TSkinCacheImage::ClearKeepingBitmap() {
    if (dib_) spare_ = std::move(dib_);
    width_ = height_ = 0;
}

void TSkinCacheImage::Assign(const TSkinCacheImage& source) {
    if (&source == this) return;
    // An empty source makes SetSize(0, 0) empty this image too, and then nothing is copied.
    if (!SetSize(source.Width(), source.Height()) || Empty()) return;
    GdiFlush();
    const TImageView32 to = View(), from = source.View();
    for (int y = 0; y < Height(); ++y) std::memcpy(to.Pixel(0, y), from.Pixel(0, y), size_t(Width()) * 4);
}

void TSkinCacheImage::Draw(HDC dc, int x, int y, const TRect& source) const {
    if (Empty() || !dc) return;
    // Example: source {-5,0,50,20} on a 40 x 30 image gives left 0 and right 40. The destination x
    // is moved by +5, so image column 0 lands where it would have without the clip.
    const int left = std::max(0, source.Left), top = std::max(0, source.Top);
    const int right = std::min(Width(), source.Right), bottom = std::min(Height(), source.Bottom);
    if (right <= left || bottom <= top) return;
    OwnedMemoryDC mem(CreateCompatibleDC(dc));
    if (!mem) return;
    SelectObjectScope select(mem.Get(), Handle());
    BitBlt(dc, x + left - source.Left, y + top - source.Top, right - left, bottom - top, mem.Get(), left, top,
           SRCCOPY);
}

void TSkinCacheImage::CopyFromDC(HDC dc, int x, int y) {
    if (Empty() || !dc) return;
    OwnedMemoryDC mem(CreateCompatibleDC(dc));
    if (!mem) return;
    SelectObjectScope select(mem.Get(), Handle());
    // The full Width x Height is read from the DC at (x, y); it is not clipped to the DC.
    BitBlt(mem.Get(), 0, 0, Width(), Height(), dc, x, y, SRCCOPY);
}

}  // namespace ad::skin
