// Painting steps the adapters share.
#include "skin/adapters/SkAdapterPaint.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "skin/adapters/SkMainWnd.h"
#include "skin/engine/paint/SkinDataRules.h"
#include "skin/engine/win/SkinMessaging.h"

namespace ad::skin::adapters {

TCacheCanvas::TCacheCanvas(TSkinCommonData& data, const TSkMainWnd& adapter)
    : font_(adapter),
      dc_(::CreateCompatibleDC(nullptr)),
      bitmap_(dc_.Get(), data.CacheImage ? data.CacheImage->Handle() : nullptr),
      selected_(dc_.Get(), font_.Get()) {
    ::SetBkMode(dc_.Get(), TRANSPARENT);
}

TRect ClientBounds(HWND wnd) {
    RECT r{};
    ::GetClientRect(wnd, &r);
    return TRect(0, 0, r.right, r.bottom);
}

void FillFromBackground(const TImageView32& image, const TRect& rect, const TSkBgCacheRef& background) {
    const uint32_t fill = 0xFF000000u | ((background.FillColor & 0xFF) << 16) | (background.FillColor & 0xFF00) |
                          ((background.FillColor >> 16) & 0xFF);
    const int left = std::max(0, rect.Left), right = std::min(image.Width, rect.Right);
    const int top = std::max(0, rect.Top), bottom = std::min(image.Height, rect.Bottom);
    if (left >= right) return;
    // The columns whose background pixel lies inside the background bitmap
    // are copied a row at a time; the others, and rows outside it, take the fill.
    const TImageView32& b = background.Bmp;
    const int64_t x0 = b.Empty() ? right : std::clamp(-int64_t(background.X), int64_t(left), int64_t(right));
    const int64_t x1 = b.Empty() ? right : std::clamp(int64_t(b.Width) - background.X, x0, int64_t(right));
    for (int y = top; y < bottom; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.Pixel(left, y));  // column left
        const int64_t by = int64_t(y) + background.Y;
        if (b.Empty() || by < 0 || by >= b.Height || x0 >= x1) {
            std::fill(row, row + (right - left), fill);
            continue;
        }
        std::fill(row, row + (x0 - left), fill);
        std::memmove(row + (x0 - left), b.Pixel(int(x0 + background.X), int(by)), size_t(x1 - x0) * 4);
        std::fill(row + (x1 - left), row + (right - left), fill);
    }
}

TColor SectionFontColor(const TSkinCommonData& data, int state) {
    const TSkinTables* skin = data.Skin();
    if (!skin || !skin->IsValidSectionIndex(data.SkinIndex)) return 0;
    return skin->Section(data.SkinIndex).Props[size_t(ClampSectionState(*skin, data.SkinIndex, state))].FontColor;
}

TUnmirroredDC::TUnmirroredDC(HDC dc) : dc_(dc) {
    const DWORD layout = dc ? ::GetLayout(dc) : GDI_ERROR;
    if (layout == GDI_ERROR || !(layout & LAYOUT_RTL)) {
        dc_ = nullptr;
        return;
    }
    layout_ = layout;
    ::SetLayout(dc_, 0);
}

TUnmirroredDC::~TUnmirroredDC() {
    if (dc_) ::SetLayout(dc_, layout_);
}

TImageView32 SubView(const TImageView32& image, const TRect& rect) {
    const int left = std::max(0, rect.Left), top = std::max(0, rect.Top);
    const int right = std::min(image.Width, rect.Right), bottom = std::min(image.Height, rect.Bottom);
    if (image.Empty() || right <= left || bottom <= top) return {};
    TImageView32 view = image;
    view.Row0 = image.Pixel(left, top);
    view.Width = right - left;
    view.Height = bottom - top;
    return view;
}

void CopyPixels(const TImageView32& target, const TImageView32& source, TPoint at) {
    if (target.Empty() || source.Empty()) return;
    const int left = std::max(0, at.X), top = std::max(0, at.Y);
    const int right = std::min(target.Width, at.X + source.Width), bottom = std::min(target.Height, at.Y + source.Height);
    for (int y = top; y < bottom; ++y)
        if (right > left)
            std::memcpy(target.Pixel(left, y), source.Pixel(left - at.X, y - at.Y), size_t(right - left) * 4);
}

bool PrepareCacheOverParent(TSkinCommonData& data, HWND wnd) {
    data.PrepareCacheImage();
    if (!data.CacheImage || data.CacheImage->Empty()) return false;
    const TImageView32 image = data.CacheImage->View();
    FillFromBackground(image, TRect(0, 0, image.Width, image.Height), GetWindowParentBgRef(wnd));
    return true;
}

std::string LowerClassName(HWND wnd) {
    wchar_t name[128] = {};
    const int length = wnd ? ::GetClassNameW(wnd, name, 128) : 0;
    std::string out;
    for (int i = 0; i < length; ++i) out += char(name[i] < 128 ? std::tolower(int(name[i])) : '?');
    return out;
}

void CopyImage(const TSkinCacheImage& image, const TRect& source, HWND wnd, HDC given) {
    if (given) {
        const TUnmirroredDC unmirrored(given);
        image.Draw(given, 0, 0, source);
        return;
    }
    WindowDC dc(wnd);
    const TUnmirroredDC unmirrored(dc.Get());
    image.Draw(dc.Get(), 0, 0, source);
}

void CopyCache(TSkinCommonData& data, HWND wnd, HDC given) {
    if (data.CacheImage) CopyImage(*data.CacheImage, TRect(0, 0, data.CacheImage->Width(), data.CacheImage->Height()), wnd, given);
}

}  // namespace ad::skin::adapters
