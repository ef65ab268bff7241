// TSkinAlphaImageList: items, generation at a scale, scaled bitmaps.
#include "skin/controls/skAlphaImageList.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "framework/Handles.h"
#include "skin/engine/image/SkinAlphaDraw.h"
#include "skin/engine/image/SkinBitmaps.h"
#include "skin/engine/image/SkinBmp.h"
#include "skin/engine/image/skPNG.h"
#include "skin/engine/skinfile/SkinTables.h"
#include "skin/engine/win/SkinDib.h"
#include "skin/engine/win/SkinManager.h"

namespace ad::skin::controls {

namespace {

// Every live list, kept in a function-local static so it exists before the first constructor adds
// to it; the constructor adds, the destructor erases, and ForEachAlphaImageList walks a copy.
std::vector<TSkinAlphaImageList*>& AllLists() {
    static std::vector<TSkinAlphaImageList*> lists;
    return lists;
}

constexpr int kResampleFilter = 6;  // Mitchell

// True at the first pixel whose fourth byte (alpha) is non-zero; an all-zero alpha channel marks
// an image stored without alpha, which callers then key or make opaque.
bool HasAnyAlpha(const TImageView32& v) {
    for (int y = 0; y < v.Height; ++y)
        for (int x = 0; x < v.Width; ++x)
            if (v.Pixel(x, y)[3] != 0) return true;
    return false;
}

// The pixels of an icon: its colour image as stored, alpha bytes included;
// with alphaFromMask an icon without any alpha is opaque where its mask says so.
bool IconPixels(HICON icon, TBitmap32& out, bool alphaFromMask) {
    ICONINFO info{};
    if (!icon || !::GetIconInfo(icon, &info)) return false;
    OwnedBitmap colour(info.hbmColor), mask(info.hbmMask);
    BITMAP bm{};
    // An icon without a colour bitmap, or with an empty one, yields false before any pixel is
    // read.
    if (!colour || !::GetObjectW(colour.Get(), sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return false;
    const int w = bm.bmWidth, h = bm.bmHeight;
    BITMAPINFO bi{};
    // The negative height asks GetDIBits for top-down rows, so row 0 of the view is the image's
    // top; 32 bits with BI_RGB give the B, G, R, A bytes the view holds.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    TBitmap32 image(w, h);
    const TImageView32 view = image.View();
    if (view.Empty()) return false;
    WindowDC screen(nullptr);
    // Anything but all h scan lines copied counts as failure.
    if (::GetDIBits(screen.Get(), colour.Get(), 0, UINT(h), view.Pixel(0, 0), &bi, DIB_RGB_COLORS) != h) return false;
    // Only an image with no alpha at all takes it from the mask, read with the same 32-bit header:
    // a set mask bit comes back as a non-zero first byte and gives alpha 0, a clear bit gives 255.
    if (alphaFromMask && mask && !HasAnyAlpha(view)) {
        std::vector<uint8_t> bits(size_t(w) * size_t(h) * 4);
        if (::GetDIBits(screen.Get(), mask.Get(), 0, UINT(h), bits.data(), &bi, DIB_RGB_COLORS) == h)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) view.Pixel(x, y)[3] = bits[4 * (size_t(y) * size_t(w) + size_t(x))] ? 0 : 255;
    }
    // Out is assigned only here, so every false return leaves it as it was.
    out = std::move(image);
    return true;
}

// An icon of 32-bit pixels with their alpha, its mask clear where the alpha is 0.
OwnedIcon IconOfPixels(const TImageView32& pixels) {
    const int w = pixels.Width, h = pixels.Height;
    DibSection32 colour(w, h);
    if (!colour) return {};
    for (int y = 0; y < h; ++y) std::memcpy(colour.Row(y), pixels.Pixel(0, y), 4 * size_t(w));
    // Each monochrome row holds w bits rounded up to whole 16-bit words: w = 20 gives 2 words, 4
    // bytes; pixel x = 9 sets bit 0x40 of byte 1 when it is transparent.
    const size_t stride = ((size_t(w) + 15) / 16) * 2;  // monochrome rows are word-aligned
    std::vector<uint8_t> maskBits(stride * size_t(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (pixels.Pixel(x, y)[3] == 0) maskBits[size_t(y) * stride + size_t(x) / 8] |= uint8_t(0x80 >> (x % 8));
    OwnedBitmap mask(::CreateBitmap(w, h, 1, 1, maskBits.data()));
    if (!mask) return {};
    ::GdiFlush();
    // The fields in order: an icon (not a cursor), hotspot 0, 0, then the mask, then the colour
    // bitmap.
    ICONINFO ii{TRUE, 0, 0, mask.Get(), colour.Get()};
    return OwnedIcon(::CreateIconIndirect(&ii));
}

// Little-endian value of 1 to 4 bytes, taken from the highest byte down: {0x16, 0x00} gives 22.
uint32_t ReadLe(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// The largest image of an icon file.
bool DecodeIcoFile(const std::vector<uint8_t>& file, TBitmap32& out) {
    const size_t size = file.size();
    const uint8_t* data = file.data();
    // The 6-byte header is a reserved 0, type 1 for an icon, then the entry count; each directory
    // entry that follows is 16 bytes.
    if (size < 6 || ReadLe(data, 2) != 0 || ReadLe(data + 2, 2) != 1) return false;
    const size_t count = ReadLe(data + 4, 2);
    if (count == 0 || 6 + 16 * count > size) return false;
    size_t best = count;
    int bestSide = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* e = data + 6 + 16 * i;
        // Bytes 8..11 of an entry give the image's size, 12..15 its offset; an image outside the
        // file or under 8 bytes long is skipped, so the 8-byte signature check below stays within
        // the file.
        const size_t bytes = ReadLe(e + 8, 4), offset = ReadLe(e + 12, 4);
        if (offset > size || bytes > size - offset || bytes < 8) continue;
        // A width or height byte of 0 means 256; the larger side wins and the first entry wins
        // ties. Entries 16x16, 0x0 and 32x32 pick the second, side 256.
        const int side = std::max(e[0] ? e[0] : 256, e[1] ? e[1] : 256);
        if (side > bestSide) bestSide = side, best = i;
    }
    // best still equals count only when no entry passed the checks.
    if (best == count) return false;
    const uint8_t* e = data + 6 + 16 * best;
    const uint8_t* image = data + ReadLe(e + 12, 4);
    const DWORD bytes = ReadLe(e + 8, 4);
    static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // An entry may hold a whole PNG file, which goes to the PNG loader; any other entry goes to
    // the system icon loader at its directory size.
    if (std::equal(kPngSignature, kPngSignature + 8, image)) return LoadPngToBitmap(out, image, bytes);
    const int w = e[0] ? e[0] : 256, h = e[1] ? e[1] : 256;
    OwnedIcon icon(::CreateIconFromResourceEx(const_cast<uint8_t*>(image), bytes, TRUE, 0x00030000, w, h,
                                              LR_DEFAULTCOLOR));
    // With alphaFromMask, an icon image without alpha takes its transparency from its mask.
    return IconPixels(icon.Get(), out, true);
}

// An image without any alpha is opaque, keyed by its bottom-left pixel.
void FixEmptyAlpha(TBitmap32& bitmap) {
    const TImageView32 v = bitmap.View();
    // Only an all-zero alpha channel is changed: pixels whose colour equals the bottom-left one
    // stay at 0, all others become 255. In a red image with a blue bottom-left pixel, the blue
    // stays transparent.
    if (v.Empty() || HasAnyAlpha(v)) return;
    const uint32_t key = GetPixel32(v, 0, v.Height - 1) & 0xFFFFFF;
    for (int y = 0; y < v.Height; ++y)
        for (int x = 0; x < v.Width; ++x)
            if ((GetPixel32(v, x, y) & 0xFFFFFF) != key) v.Pixel(x, y)[3] = 255;
}

}  // namespace

TSkinAlphaImageList::TSkinAlphaImageList(TComponent* AOwner, int width, int height)
    : TImageList(AOwner, width, height), designWidth_(width), designHeight_(height) {
    AllLists().push_back(this);
}

TSkinAlphaImageList::~TSkinAlphaImageList() { std::erase(AllLists(), this); }

bool TSkinAlphaImageList::Decode(const TItem& item, TBitmap32& out) {
    // Counted before decoding, failures included; a cache hit in GetScaledBitmap skips Decode and
    // so leaves this count unchanged.
    ++decodes_;
    bool decoded = false;
    switch (item.ImageFormat) {
        case TSkinImageFormat::ifPNG: decoded = LoadPngToBitmap(out, item.ImgData.data(), item.ImgData.size()); break;
        case TSkinImageFormat::ifICO: decoded = DecodeIcoFile(item.ImgData, out); break;
        case TSkinImageFormat::ifBMP32: decoded = DecodeBmpToBitmap(out, item.ImgData.data(), item.ImgData.size()); break;
    }
    // A decoder that reports success with an empty image still counts as a failure.
    if (!decoded || out.Width() <= 0 || out.Height() <= 0) return false;
    FixEmptyAlpha(out);
    return true;
}

void TSkinAlphaImageList::TakeManagersLevel() {
    const TSkinManager* manager = DefaultManager();
    // Only a list with neither items nor system images follows the manager, so images already
    // added are never left at another size. A manager level of 1 makes a 16-pixel list 20.
    if (!manager || !items_.empty() || Count() > 0) return;
    const int level = std::clamp(manager->ScaleLevel(), 0, 2);
    if (level == scaleLevel_) return;
    scaleLevel_ = level;
    SetSize(std::max(1, ScaleIntAtLevel(designWidth_, level)), std::max(1, ScaleIntAtLevel(designHeight_, level)));
    if (bkColor_ != clNone) ::ImageList_SetBkColor(Handle(), ColorToRGB(bkColor_));
}

bool TSkinAlphaImageList::AddDecoded(TItem item) {
    TBitmap32 image;
    TakeManagersLevel();
    // The level is taken before decoding, so the first image is appended at the new size.
    if (!Handle() || !Decode(item, image)) return false;
    item.OrigWidth = image.Width();
    item.OrigHeight = image.Height();
    // An item is kept only once its image is in the system list, so item i stays system image i.
    if (!AppendToSystemList(image)) return false;
    items_.push_back(std::move(item));
    return true;
}

bool TSkinAlphaImageList::AddItem(TSkinImageFormat format, const std::vector<uint8_t>& bytes,
                                  const std::string& name) noexcept {
    // Any exception while copying or decoding becomes false; users are told only after a
    // successful add.
    try {
        TItem item;
        item.ImageFormat = format;
        item.ImageName = name;
        item.ImgData = bytes;
        if (!AddDecoded(std::move(item))) return false;
        Change();
        return true;
    } catch (...) {
        return false;
    }
}

void TSkinAlphaImageList::Clear() {
    items_.clear();
    TImageList::Clear();
}

// Clear alone tells nobody; ClearAll adds the Change.
void TSkinAlphaImageList::ClearAll() {
    Clear();
    Change();
}

namespace {

void WriteLe32(TStream& stream, uint32_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    stream.WriteBuffer(b, 4);
}

bool ReadLe32(TStream& stream, uint32_t& v) {
    uint8_t b[4];
    if (stream.Read(b, 4) != 4) return false;
    v = ReadLe(b, 4);
    return true;
}

// A length and that many bytes, the length no more than the stream holds.
bool ReadBlock(TStream& stream, std::vector<uint8_t>& bytes) {
    uint32_t length = 0;
    // The length is checked against the bytes left before resizing, so a damaged length cannot ask
    // for more memory than the stream holds; the 64-bit comparison keeps 0xFFFFFFFF from wrapping.
    if (!ReadLe32(stream, length) || int64_t(length) > stream.Remaining()) return false;
    bytes.resize(length);
    // A zero-length block reads nothing.
    return length == 0 || stream.Read(bytes.data(), length) == length;
}

}  // namespace

void TSkinAlphaImageList::SaveItems(TStream& stream) const {
    // The original size and any cached bitmap are not written; decoding brings them back.
    WriteLe32(stream, uint32_t(items_.size()));
    for (const TItem& item : items_) {
        stream.WriteByte(uint8_t(item.ImageFormat));
        WriteLe32(stream, uint32_t(item.ImageName.size()));
        stream.WriteBuffer(item.ImageName.data(), item.ImageName.size());
        WriteLe32(stream, uint32_t(item.ImgData.size()));
        stream.WriteBuffer(item.ImgData.data(), item.ImgData.size());
    }
}

// Items are read into a local vector and each is test-decoded; items_ is replaced only after the
// whole stream passed, so any failure leaves the list unchanged.
bool TSkinAlphaImageList::LoadItems(TStream& stream) noexcept {
    try {
        uint32_t count = 0;
        if (!ReadLe32(stream, count)) return false;
        std::vector<TItem> loaded;
        for (uint32_t i = 0; i < count; ++i) {
            TItem item;
            uint8_t format = 0;
            std::vector<uint8_t> name;
            // A format byte above ifBMP32 is rejected, so the cast below always gives a known
            // format.
            if (!stream.ReadByte(format) || format > uint8_t(TSkinImageFormat::ifBMP32)) return false;
            if (!ReadBlock(stream, name) || !ReadBlock(stream, item.ImgData)) return false;
            item.ImageFormat = TSkinImageFormat(format);
            item.ImageName.assign(name.begin(), name.end());
            TBitmap32 probe;
            if (!Decode(item, probe)) return false;
            loaded.push_back(std::move(item));
        }
        items_ = std::move(loaded);
        Generate();
        Change();
        return true;
    } catch (...) {
        return false;
    }
}

void TSkinAlphaImageList::Assign(const TSkinAlphaImageList& source) {
    // Without this check, clearing items_ would lose the source's items.
    if (&source == this) return;
    designWidth_ = source.designWidth_;
    designHeight_ = source.designHeight_;
    scaleLevel_ = source.scaleLevel_;
    bkColor_ = source.bkColor_;
    useCache_ = source.useCache_;
    items_.clear();
    for (const TItem& item : source.items_)  // everything but the cached bitmap
        items_.push_back({item.ImageFormat, item.ImageName, item.ImgData, item.OrigWidth, item.OrigHeight, nullptr});
    Generate();
    Change();
}

// An image whose size differs from the list's is resampled to exactly Width x Height, so a 16x16
// PNG becomes 24x24 in a list at level 2; an image of the right size is used without a copy.
bool TSkinAlphaImageList::AppendToSystemList(const TBitmap32& image) {
    TBitmap32 sized;
    const TBitmap32* use = &image;
    if (image.Width() != Width() || image.Height() != Height()) {
        TBitmap32 copy = image;
        ResampleBitmap(copy.View(), sized, Width(), kResampleFilter, Height());
        use = &sized;
    }
    DibSection32 dib(use->Width(), use->Height());
    if (!dib) return false;
    std::memcpy(dib.Bits(), use->Data(), dib.PixelCount() * 4);
    // ImageList_Add gives the new index, or -1 on failure.
    return ::ImageList_Add(Handle(), dib.Get(), nullptr) >= 0;
}

bool TSkinAlphaImageList::AddImageFromStream(const std::vector<uint8_t>& bytes) noexcept {
    return AddItem(TSkinImageFormat::ifPNG, bytes);
}

void TSkinAlphaImageList::Generate() {
    struct Generating {
        bool& flag;
        ~Generating() { flag = false; }
    } generating{generating_ = true};
    SetSize(std::max(1, ScaleIntAtLevel(designWidth_, scaleLevel_)),
            std::max(1, ScaleIntAtLevel(designHeight_, scaleLevel_)));
    if (bkColor_ != clNone) ::ImageList_SetBkColor(Handle(), ColorToRGB(bkColor_));
    for (TItem& item : items_) {
        TBitmap32 image;
        // An item that fails to decode is left out, so the system list can hold fewer images than
        // items_.
        if (Decode(item, image)) AppendToSystemList(image);
        item.CacheBmp.reset();
    }
}

void TSkinAlphaImageList::SetScale(int level) {
    // The level is clamped to 0..2: 5 becomes 2 and -1 becomes 0. A design size of 18 at level 2
    // gives 27.
    level = std::clamp(level, 0, 2);
    if (level == scaleLevel_ || !DefaultManager() || items_.empty()) return;
    // Changes stay locked during the rebuild and the old lock comes back on both exits; users are
    // told once, afterwards, only if changes were not locked before.
    const bool wasLocked = std::exchange(changesLocked_, true);
    scaleLevel_ = level;
    try {
        Generate();
    } catch (...) {
        changesLocked_ = wasLocked;
        throw;
    }
    changesLocked_ = wasLocked;
    if (!wasLocked) Change();
}

// A single bool with no count: one unlock ends any number of LockChanges calls.
void TSkinAlphaImageList::UnlockChanges(bool notify) {
    changesLocked_ = false;
    if (notify) Change();
}

TColor TSkinAlphaImageList::BkColor() const {
    if (bkColor_ != clNone || !Handle()) return bkColor_;
    const COLORREF c = ::ImageList_GetBkColor(Handle());
    // With no colour of its own, the system list's colour is returned, with CLR_NONE mapped to
    // clNone.
    return c == CLR_NONE ? clNone : TColor(c);
}

void TSkinAlphaImageList::SetBkColor(TColor color) {
    bkColor_ = color;
    if (Handle()) ::ImageList_SetBkColor(Handle(), color == clNone ? CLR_NONE : ColorToRGB(color));
}

void TSkinAlphaImageList::Change() {
    if (changesLocked_ || generating_ || !Handle()) return;
    const int count = Count();
    // When every system image comes from an item, users are told after any rebuild the count
    // needs; when there are no items, or images beyond them, those images are fixed after telling.
    if (!items_.empty() && int(items_.size()) >= count) {
        if (count < int(items_.size())) Generate();
        TImageList::Change();
        return;
    }
    TImageList::Change();
    FixSystemImagesAlpha();
}

void TSkinAlphaImageList::FixSystemImagesAlpha() {
    // Indexes from the item count up hold images added to the system list directly.
    for (int i = int(items_.size()); i < Count(); ++i) {
        OwnedIcon icon(::ImageList_GetIcon(Handle(), i, ILD_NORMAL));
        TBitmap32 pixels;
        // Only images with no alpha at all change; pixels of skKeyColor keep alpha 0. A
        // fuchsia-over-green icon keeps its top half transparent and its green becomes 255.
        if (!IconPixels(icon.Get(), pixels, false) || HasAnyAlpha(pixels.View())) continue;
        const TImageView32 v = pixels.View();
        for (int y = 0; y < v.Height; ++y)
            for (int x = 0; x < v.Width; ++x)
                if ((GetPixel32(v, x, y) & 0xFFFFFF) != skKeyColor) v.Pixel(x, y)[3] = 255;
        // The rebuilt icon replaces image i in place, so no index moves.
        if (OwnedIcon fixed = IconOfPixels(v)) ::ImageList_ReplaceIcon(Handle(), i, fixed.Get());
    }
}

void TSkinAlphaImageList::Draw(HDC dc, int index, int x, int y) const {
    if (!dc || !Handle() || index < 0 || index >= Count()) return;
    // Icon items and images beyond the items go through DrawIconEx at the list's size; PNG and
    // 32-bit bitmap items are blended from GetScaledBitmap.
    const bool fromFile = index < ItemCount() && items_[size_t(index)].ImageFormat != TSkinImageFormat::ifICO;
    if (!fromFile) {
        OwnedIcon icon(::ImageList_GetIcon(Handle(), index, ILD_NORMAL));
        if (icon) ::DrawIconEx(dc, x, y, icon.Get(), Width(), Height(), 0, nullptr, DI_NORMAL);
        return;
    }
    // The bitmap's cache may be made here: drawing changes no image.
    std::unique_ptr<TBitmap32> image =
        const_cast<TSkinAlphaImageList*>(this)->GetScaledBitmap(index, Width(), Height());
    if (!image) return;
    const int w = image->Width(), h = image->Height();
    // The callback blends onto the copy of the area under the image; no tone and no fade are
    // passed, and the list's background colour takes no part.
    DrawOnCopyOfDC(dc, {x, y, x + w, y + h}, [&](const TImageView32& under) {
        BlendImageRect({0, 0, w, h}, {0, 0, w, h}, under, false, 0, skNoColor, false, skNoBackground, image->View());
    });
}

void TSkinAlphaImageList::SetUseCache(bool value) {
    useCache_ = value;
    // Switching either way drops every cached bitmap.
    for (TItem& item : items_) item.CacheBmp.reset();
}

std::unique_ptr<TBitmap32> TSkinAlphaImageList::GetScaledBitmap(int index, int width, int height) {
    if (index < 0 || width <= 0 || height <= 0) return nullptr;
    // An image beyond the items comes from the system list through its icon, keyed when it has no
    // alpha and resampled if needed; it is never cached.
    if (index >= ItemCount()) {
        // An image added to the system list directly: its icon, keyed when it has no alpha.
        if (!Handle() || index >= Count()) return nullptr;
        OwnedIcon icon(::ImageList_GetIcon(Handle(), index, ILD_NORMAL));
        TBitmap32 image;
        if (!IconPixels(icon.Get(), image, false)) return nullptr;
        FixEmptyAlpha(image);
        auto result = std::make_unique<TBitmap32>();
        if (image.Width() == width && image.Height() == height) *result = std::move(image);
        else ResampleBitmap(image.View(), *result, width, kResampleFilter, height);
        return result;
    }
    TItem& item = items_[size_t(index)];
    // A hit needs exactly the same width and height, and the caller gets a copy. Each item caches
    // one size: 20x20, then 24x24, then 20x20 decodes three times.
    if (useCache_ && item.CacheBmp && item.CacheBmp->Width() == width && item.CacheBmp->Height() == height)
        return std::make_unique<TBitmap32>(*item.CacheBmp);
    // The old cache is freed first, so a failed decode leaves no cache behind.
    item.CacheBmp.reset();
    auto result = std::make_unique<TBitmap32>();
    TBitmap32 image;
    if (!Decode(item, image)) return nullptr;
    if (image.Width() == width && image.Height() == height) *result = std::move(image);
    else ResampleBitmap(image.View(), *result, width, kResampleFilter, height);
    if (useCache_) item.CacheBmp = std::make_unique<TBitmap32>(*result);
    return result;
}

void ForEachAlphaImageList(const std::function<void(TSkinAlphaImageList&, int)>& proc, int value) {
    const std::vector<TSkinAlphaImageList*> lists = AllLists();  // a call may add or remove lists
    // Lists made during the walk are not in the copy, so they are not called.
    for (TSkinAlphaImageList* list : lists) proc(*list, value);
}

void AddImageListLinks(TSkinEngineLinks& links) {
    links.RescaleImageLists = [](int percent) {
        // The manager gives its scale of 100: 100, 125 or 150 for levels 0, 1 and 2.
        const int level = percent >= 150 ? 2 : percent >= 125 ? 1 : 0;
        ForEachAlphaImageList([](TSkinAlphaImageList& list, int value) { list.SetScale(value); }, level);
    };
    links.NewAlphaImageList = [](int width, int height) -> std::unique_ptr<TImageList> {
        return std::make_unique<TSkinAlphaImageList>(nullptr, width, height);
    };
    links.AddPngImage = [](TImageList& list, const std::vector<uint8_t>& png) {
        // Any list that is not an alpha image list gives false and takes nothing.
        auto* alpha = dynamic_cast<TSkinAlphaImageList*>(&list);
        return alpha && alpha->AddImageFromStream(png);
    };
}

void DrawListImage(TSkinAlphaImageList& list, HDC dc, int x, int y, bool reflected, int numGlyphs, int cell,
                   uint32_t toneColor, int blend, int index) {
    if (!dc || index < 0 || !list.Handle()) return;
    // One cell is the list's width over the glyph count: a 32-wide list of 2 glyphs gives 16. With
    // a reflection the area is half a height taller: 16 becomes 24.
    const int w = list.Width() / std::max(1, numGlyphs), h = list.Height();
    const int areaHeight = h + (reflected ? h / 2 : 0);
    if (w <= 0 || h <= 0) return;
    DrawOnCopyOfDC(dc, {x, y, x + w, y + areaHeight}, [&](const TImageView32& area) {
        // The cell is drawn at the copy's origin, which lies at (x, y) on the DC.
        DrawListImage(list, area, 0, 0, reflected, numGlyphs, cell, toneColor, blend, index);
    });
}

void DrawListImage(TSkinAlphaImageList& list, const TImageView32& target, int x, int y, bool reflected,
                   int numGlyphs, int cell, uint32_t toneColor, int blend, int index) {
    if (index < 0 || target.Width <= 0 || !list.Handle()) return;
    // A glyph count below 1 counts as 1; the cell is clamped into 0..numGlyphs-1 and blend into
    // 0..100.
    numGlyphs = std::max(1, numGlyphs);
    std::unique_ptr<TBitmap32> strip = list.GetScaledBitmap(index, list.Width(), list.Height());
    if (!strip) return;
    // Integer division: a 33-wide strip with 2 glyphs gives cells of 16, and its last column is
    // never drawn.
    const int w = strip->Width() / numGlyphs, h = strip->Height();
    const int c = std::clamp(cell, 0, numGlyphs - 1);
    // Cell c of width w starts at c * w in the strip: cell 1 of 16 covers x 16..32.
    BlendImageRect({x, y, x + w, y + h}, {c * w, 0, c * w + w, h}, target, reflected, std::clamp(blend, 0, 100),
                   TColor(toneColor), false, skNoBackground, strip->View());
}

}  // namespace ad::skin::controls
