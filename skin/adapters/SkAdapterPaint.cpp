// Painting steps the adapters share.
#include "skin/adapters/SkAdapterPaint.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "skin/adapters/SkMainWnd.h"
#include "skin/engine/paint/SkinDataRules.h"
#include "skin/engine/win/SkinMessaging.h"

namespace ad::skin::adapters {

// Sets up a memory DC with the cache image's bitmap selected into it (a null bitmap when there is
// no cache image), plus the adapter's font. Transparent mode keeps text drawing from filling the
// background behind the glyphs.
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
    // Swaps the low and high bytes of FillColor and makes the result opaque. For example,
    // 0x00332211 becomes the pixel 0xFF112233.
    const uint32_t fill = 0xFF000000u | ((background.FillColor & 0xFF) << 16) | (background.FillColor & 0xFF00) |
                          ((background.FillColor >> 16) & 0xFF);
    const int left = std::max(0, rect.Left), right = std::min(image.Width, rect.Right);
    if (right <= left) return;
    // Row by row: the part the background covers is copied, the rest filled.
    const TImageView32& b = background.Bmp;
    const int64_t fromX = int64_t(left) + background.X;
    // from counts the columns of the row that lie left of the background. For example, left 0 with
    // background.X -5 gives fromX -5 and from 5, so background column 0 lands on row column 5.
    const int from = int(std::clamp<int64_t>(-fromX, 0, right - left));  // first column over the background
    // to ends the copy where the background's width runs out, clamped to the row. An empty
    // background gives to equal to from, so nothing is copied.
    const int to = b.Empty() ? from : int(std::clamp<int64_t>(b.Width - fromX, from, right - left));
    for (int y = std::max(0, rect.Top); y < std::min(image.Height, rect.Bottom); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.Pixel(left, y));
        const int64_t by = int64_t(y) + background.Y;
        // Rows above or below the background are filled whole.
        const bool covered = !b.Empty() && by >= 0 && by < b.Height && to > from;
        if (!covered) {
            std::fill(row, row + (right - left), fill);
            continue;
        }
        std::fill(row, row + from, fill);
        // Copies four bytes per pixel, starting at background column fromX + from of row by.
        std::memmove(row + from, b.Pixel(int(fromX + from), int(by)), size_t(to - from) * 4);
        std::fill(row + to, row + (right - left), fill);
    }
}

// Returns 0 when there is no skin or the section index is invalid. The state is clamped before it
// indexes Props.
TColor SectionFontColor(const TSkinCommonData& data, int state) {
    const TSkinTables* skin = data.Skin();
    if (!skin || !skin->IsValidSectionIndex(data.SkinIndex)) return 0;
    return skin->Section(data.SkinIndex).Props[size_t(ClampSectionState(*skin, data.SkinIndex, state))].FontColor;
}

// Acts only on a DC whose layout is right-to-left. It clears the layout for the object's lifetime
// and restores it in the destructor. A null DC, GDI_ERROR or a left-to-right layout leaves dc_
// null, so the destructor does nothing.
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

// The rectangle is clipped to the image, and an empty view is returned if nothing is left. The
// result points into the image's own pixels and keeps its row distance.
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

// Places source at 'at' and clips against the target. With at.X -3, target column 0 takes source
// column 3.
void CopyPixels(const TImageView32& target, const TImageView32& source, TPoint at) {
    if (target.Empty() || source.Empty()) return;
    const int left = std::max(0, at.X), top = std::max(0, at.Y);
    const int right = std::min(target.Width, at.X + source.Width), bottom = std::min(target.Height, at.Y + source.Height);
    for (int y = top; y < bottom; ++y)
        if (right > left)
            std::memcpy(target.Pixel(left, y), source.Pixel(left - at.X, y - at.Y), size_t(right - left) * 4);
}

// Returns false when the cache stays empty. Otherwise the whole cache is filled from the parent's
// background.
bool PrepareCacheOverParent(TSkinCommonData& data, HWND wnd) {
    data.PrepareCacheImage();
    if (data.CacheEmpty()) return false;
    const TImageView32 image = data.CacheImage->View();
    FillFromBackground(image, TRect(0, 0, image.Width, image.Height), GetWindowParentBgRef(wnd));
    return true;
}

// The part is clipped to the view, and the destination moves by what the clip cut off. For
// example, part.Left -2 draws at x + 2. biWidth is the row distance in pixels so that rows line
// up. Because the bits start at row r.Top, both the source y and the start scan are 0.
void DrawViewPart(HDC dc, int x, int y, const TImageView32& view, TRect part) {
    const TRect r{std::max(part.Left, 0), std::max(part.Top, 0), std::min(part.Right, view.Width),
                  std::min(part.Bottom, view.Height)};
    if (!dc || view.Empty() || IsEmpty(r) || view.Distance <= 0) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = LONG(view.Distance / 4);
    info.bmiHeader.biHeight = -r.Height();  // top-down, from the part's first row
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    ::SetDIBitsToDevice(dc, x + r.Left - part.Left, y + r.Top - part.Top, DWORD(r.Width()), DWORD(r.Height()), r.Left,
                        0, 0, UINT(r.Height()), view.Pixel(0, r.Top), &info, DIB_RGB_COLORS);
}

// Keeps at most 128 units. ASCII units are lowercased and any other unit becomes '?'.
std::string LowerClassName(HWND wnd) {
    wchar_t name[128] = {};
    const int length = wnd ? ::GetClassNameW(wnd, name, 128) : 0;
    std::string out;
    for (int i = 0; i < length; ++i) out += char(name[i] < 128 ? std::tolower(int(name[i])) : '?');
    return out;
}

// Gives the client origin's offset inside the window rectangle, which is the left border and the
// top border with the caption.
TPoint ClientOffset(HWND wnd) {
    RECT window{};
    POINT origin{0, 0};
    ::GetWindowRect(wnd, &window);
    ::ClientToScreen(wnd, &origin);
    return {origin.x - window.left, origin.y - window.top};
}

// True only for windows drawn over the parent's background whose clip box is not the whole client
// area. A failed GetClipBox gives false.
bool PaintsPartOfSeeThrough(TSkinCommonData& data, HWND wnd, HDC dc) {
    if (!TSkinCommonData::UsesParentBg(&data)) return false;
    RECT box{};
    const TRect client = ClientBounds(wnd);
    return ::GetClipBox(dc, &box) != ERROR &&
           (box.left != client.Left || box.top != client.Top || box.right != client.Right || box.bottom != client.Bottom);
}

// Draws into the given DC, or into a window DC when none is given. Mirroring is off while drawing,
// so the image is not flipped.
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

// Does nothing when there is no cache image.
void CopyCache(TSkinCommonData& data, HWND wnd, HDC given) {
    if (data.CacheImage) CopyImage(*data.CacheImage, TRect(0, 0, data.CacheImage->Width(), data.CacheImage->Height()), wnd, given);
}

}  // namespace ad::skin::adapters
