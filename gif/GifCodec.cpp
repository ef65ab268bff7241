// The GIF object model: colour maps, lists, header, extensions, frames and the
// picture, with their checks, copies and the extension class registries.
#include "gif/GifCodec.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "base/Files.h"
#include "gif/GIFPainter.h"

namespace ad::gif {

// Models a GIF in memory: colour maps of up to 256 RGB entries, owning lists of items, the screen
// header, extension blocks, frames holding one index byte per pixel, and the picture that holds
// them all. Every change to a colour map or a frame calls Changed or DropBitmap, which throw away
// the cached renderings built from it. These changes are made under the picture's recursive
// CacheLock, which painter threads take while reading. Extensions are created through class
// records found by label in a registry, and application blocks are further refined by their
// identifier. The picture enforces per-frame and total pixel limits through a running count that
// its frames keep up to date, and it forwards warnings and progress to its callbacks.
TGIFDrawFlags GIFDefaultDrawFlags = 0x068F;
TGIFReductionMethod GIFDefaultReductionMethod = crNetscape;
int GIFDefaultPaletteBits = 8;
TGIFDitherKind GIFDefaultDitherKind = dtNearest;
TGIFCodecKind GIFDefaultCodecKind = gcLZW;
int GIFDefaultSpeedPercent = 100;
TThreadPriority GIFDefaultPainterPriority = tpNormal;
// New pictures copy these defaults in their constructor. The limits come to 67,108,864 pixels for
// one frame and 268,435,456 pixels for all frames of a picture together.
int64_t GIFDefaultMaxFramePixels = int64_t(1) << 26;
int64_t GIFDefaultMaxImagePixels = int64_t(1) << 28;

// Used where a short read cannot be tolerated: any shortfall throws PrematureEnd. Loaders that
// call stream.Read directly can warn or stop instead.
void GIFReadExact(TStream& stream, void* buffer, size_t count) {
    if (stream.Read(buffer, count) != count) throw GIFException(gifmsg::PrematureEnd);
}

// TColor keeps red in the low byte, green in the next and blue in the third. TColorToGIFColor
// undoes this and drops the top byte.
TColor GIFColorToTColor(const TGIFColor& c) {
    return TColor(uint32_t(c.Red) | uint32_t(c.Green) << 8 | uint32_t(c.Blue) << 16);
}

TGIFColor TColorToGIFColor(TColor c) {
    uint32_t v = uint32_t(c);
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16)};
}

// ---- Colour maps ------------------------------------------------------------

void TGIFColorMap::ReportWarning(const std::string& message) {
    // A map without a picture has nowhere to send warnings, so they are dropped.
    if (Image) Image->ReportWarning(this, 1, message);
}

namespace {
// The picture's lock, held while a colour map or a frame changes: a painter
// thread reads them (to render frames) under it. None without a picture.
std::unique_lock<std::recursive_mutex> LockOf(TGifPicture* image) {
    // The mutex is recursive because locked calls nest. For example, TGIFSubImage::Assign holds it
    // and then calls Clear and SetData, which take it again.
    return image ? std::unique_lock<std::recursive_mutex>(image->CacheLock) : std::unique_lock<std::recursive_mutex>();
}
}  // namespace

// Capacity grows to at least 16, then to multiples of 32, and never past 256: needing 17 gives 32,
// 200 gives 224, and 250 gives 256. Data is sized to Capacity, so the entries from Count onward
// are filler.
void TGIFColorMap::Grow(int needed) {
    if (needed <= Capacity) return;
    int cap = needed > 16 ? (needed + 31) / 32 * 32 : 16;
    Capacity = std::min(cap, 256);
    Data.resize(static_cast<size_t>(Capacity));
}

int TGIFColorMap::Add(TColor color) {
    auto lock = LockOf(Image);
    if (Count >= 256) throw GIFException(gifmsg::ColorTableOverflow);
    Grow(Count + 1);
    Data[static_cast<size_t>(Count)] = TColorToGIFColor(color);
    // An appended entry can break any order, so the map is no longer flagged as sorted.
    Sorted = false;
    int index = Count++;
    // What Changed does depends on the map's kind. The global map drops the palette cache and
    // every frame's bitmap, while a local map drops only its own frame's bitmap.
    Changed();
    return index;
}

// An exact match anywhere in the map is reused. Only a new colour is appended, so this can still
// throw on a full map.
int TGIFColorMap::AddDistinct(TColor color) {
    TGIFColor c = TColorToGIFColor(color);
    for (int i = 0; i < Count; ++i)
        if (Data[size_t(i)] == c) return i;
    return Add(color);
}

int TGIFColorMap::IndexOf(TColor color) const {
    TGIFColor c = TColorToGIFColor(color);
    // A sorted map returns the first match from the front, and an unsorted one returns the last
    // match from the back, so with duplicates the later entry wins. A result of -1 means the
    // colour is absent.
    if (Sorted) {
        for (int i = 0; i < Count; ++i)
            if (Data[size_t(i)] == c) return i;
    } else {
        for (int i = Count - 1; i >= 0; --i)
            if (Data[size_t(i)] == c) return i;
    }
    return -1;
}

void TGIFColorMap::Delete(int index) {
    auto lock = LockOf(Image);
    if (index < 0 || index >= Count) throw GIFException(gifmsg::InvalidColorIndex);
    // Later entries move down one index. The blank entry pushed afterwards keeps Data the size of
    // Capacity while Count drops.
    Data.erase(Data.begin() + index);
    Data.push_back({});
    --Count;
    Sorted = false;
    Changed();
}

TColor TGIFColorMap::Colors(int index) {
    if (Count == 0) throw GIFException(gifmsg::ColorTableEmpty);
    // An out-of-range index only warns and reads entry 0, so index 300 of a four-colour map
    // returns the first colour. Only an empty map throws.
    if (index < 0 || index >= Count) {
        ReportWarning(gifmsg::InvalidColorIndex);
        index = 0;
    }
    return GIFColorToTColor(Data[size_t(index)]);
}

void TGIFColorMap::SetColors(int index, TColor color) {
    auto lock = LockOf(Image);
    if (index < 0 || index >= Count) throw GIFException(gifmsg::InvalidColorIndex);
    Data[size_t(index)] = TColorToGIFColor(color);
    Changed();
}

void TGIFColorMap::Clear() {
    auto lock = LockOf(Image);
    Data.clear();
    Count = Capacity = 0;
    Sorted = false;
    Changed();
}

void TGIFColorMap::Assign(const TGIFColorMap& source) {
    // Self-assignment returns before the lock is taken and before Changed runs, so it signals no
    // change.
    if (&source == this) return;
    auto lock = LockOf(Image);
    Data = source.Data;
    Count = source.Count;
    Capacity = source.Capacity;
    Sorted = source.Sorted;
    Changed();
}

// Each source entry takes four bytes in blue, green, red order, and the fourth byte is ignored.
// The count is clamped to 0..256.
void TGIFColorMap::LoadFromQuads(const uint8_t* bgrQuads, int count) {
    auto lock = LockOf(Image);
    count = std::clamp(count, 0, 256);
    Data.clear();
    // Data has just been cleared, so Capacity is reset too. Otherwise Grow would return early on
    // the old capacity, and the loop below would write into an empty vector.
    Count = Capacity = 0;
    Grow(count);
    for (int i = 0; i < count; ++i)
        Data[size_t(i)] = {bgrQuads[i * 4 + 2], bgrQuads[i * 4 + 1], bgrQuads[i * 4]};
    Count = count;
    Sorted = false;
    Changed();
}

// Returns the smallest bit count, at least one, whose power of two holds Count. One or two colours
// give 1, five give 3 and 256 give 8, while an empty map gives 0.
int TGIFColorMap::BitsPerPixel() const {
    if (Count == 0) return 0;
    int b = 1;
    while ((1 << b) < Count) ++b;
    return b;
}

void TGIFColorMap::SaveToStream(TStream& stream) const {
    if (Count == 0) return;
    // The table is written padded with zero bytes to a power of two entries, since the header's
    // size field can only express that. Five colours are written as 8 entries, or 24 bytes, of
    // which the last 9 are zero.
    size_t entries = size_t(1) << BitsPerPixel();
    std::vector<uint8_t> bytes(entries * 3, 0);
    // Copies raw bytes out of Data, which relies on TGIFColor being exactly three bytes, as the
    // static_assert below checks.
    std::memcpy(bytes.data(), Data.data(), size_t(Count) * 3);
    stream.Write(bytes.data(), bytes.size());
}

void TGIFColorMap::LoadFromStream(TStream& stream, int count) {
    count = std::clamp(count, 0, 256);
    std::vector<TGIFColor> table(static_cast<size_t>(count));
    static_assert(sizeof(TGIFColor) == 3);
    // The entries are read into a temporary before the lock is taken and the map is cleared. A
    // truncated table therefore throws with the map left as it was.
    GIFReadExact(stream, table.data(), size_t(count) * 3);
    auto lock = LockOf(Image);
    Data.clear();
    Count = Capacity = 0;
    Grow(count);
    std::copy(table.begin(), table.end(), Data.begin());
    Count = count;
    Changed();
}

void TGIFGlobalColorMap::Changed() {
    if (!Image) return;
    Image->PaletteCache.reset();
    Image->PaletteChanged();
    // Frames without a local map render from the global one, so every frame's cached bitmap is
    // dropped.
    for (int i = 0; i < Image->Frames.Count(); ++i) Image->Frames.Frames(i)->DropBitmap();
}

void TGIFLocalColorMap::Changed() {
    if (Frame) Frame->DropBitmap();
}

// ---- Items and lists --------------------------------------------------------

void TGIFItem::ReportWarning(const std::string& message) {
    if (Image) Image->ReportWarning(this, 1, message);
}

// Serialises into memory first, so the file is written from a complete buffer in one call.
void TGIFItem::SaveToFile(const std::string& fileName) {
    TMemoryStream stream;
    SaveToStream(stream);
    SaveFileAtomically(fileName, stream.Memory(), stream.Bytes().size());
}

void TGIFItem::LoadFromFile(const std::string& fileName) {
    TMemoryStream stream(ReadFileBytes(fileName));
    LoadFromStream(stream);
}

void TGIFList::ReportWarning(const std::string& message) {
    if (Image) Image->ReportWarning(this, 1, message);
}

void TGIFList::SaveToStream(TStream& stream) {
    for (TGIFItem* item : items_) item->SaveToStream(stream);
}

// Lists hold raw pointers: Delete and Clear destroy items, while Remove only unlinks one.
int TGIFList::Add(TGIFItem* item) {
    auto lock = LockOf(Image);  // the painter reads frames and extensions
    items_.push_back(item);
    return Count() - 1;
}

void TGIFList::Insert(int i, TGIFItem* item) {
    auto lock = LockOf(Image);  // the painter reads frames and extensions
    // The position is clamped, so a negative index inserts at the front and one past the end
    // appends.
    items_.insert(items_.begin() + std::clamp(i, 0, Count()), item);
}

int TGIFList::IndexOf(const TGIFItem* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : int(it - items_.begin());
}

void TGIFList::Delete(int i) {
    auto lock = LockOf(Image);  // the painter reads frames and extensions
    TGIFItem* item = Items(i);
    items_.erase(items_.begin() + i);
    delete item;  // its destructor finds itself no longer listed
}

// Unlinks without deleting, and does nothing for an item that is not listed. Item destructors call
// it to leave their list.
void TGIFList::Remove(TGIFItem* item) {
    auto lock = LockOf(Image);  // the painter reads frames and extensions
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it != items_.end()) items_.erase(it);
}

void TGIFList::Clear() {
    while (!items_.empty()) Delete(0);
}

// The cast is unchecked. An extension list is expected to hold only extensions, just as a frame
// list holds only frames.
TGIFExtension* TGIFExtensionList::Extensions(int i) const {
    return static_cast<TGIFExtension*>(Items(i));
}

TGIFSubImage* TGifPictureList::Frames(int i) const {
    return static_cast<TGIFSubImage*>(Items(i));
}

// ---- Header and trailer -----------------------------------------------------

int TGIFHeader::FormatVersion() const {
    // A sorted global table or a non-zero aspect ratio can only be stated in the later format
    // version, reported here as 2.
    return (ColorMap.Sorted || AspectRatio != 0) ? 2 : 1;
}

void TGIFHeader::Clear() {
    ColorMap.Clear();
    Width = Height = 0;
    // Packed is zeroed here and only recomputed by UpdateFlags, which TGifPicture::Clear calls
    // right after.
    Packed = BackgroundColorIndex = AspectRatio = 0;
}

void TGIFHeader::Assign(const TGIFHeader& source) {
    if (&source == this) return;
    ColorMap.Assign(source.ColorMap);
    Width = source.Width;
    Height = source.Height;
    Packed = source.Packed;
    BackgroundColorIndex = source.BackgroundColorIndex;
    AspectRatio = source.AspectRatio;
}

void TGIFHeader::Assign(const TGIFColorMap& source) {
    ColorMap.Clear();
    ColorMap.Assign(source);
}

// Rebuilds the packed byte: 0x80 when a global table exists, 0x08 when it is sorted, the colour
// resolution in bits 4 to 6, and the table's bits minus one in bits 0 to 2. Five colours without a
// picture give 3 bits and resolution 2, so the result is 0xA2.
void TGIFHeader::UpdateFlags() {
    uint8_t packed = 0;
    if (ColorMap.Count > 0) {
        packed |= 0x80;
        if (ColorMap.Sorted) packed |= 0x08;
    }
    int resolution = Image ? Image->ColorResolution() : ColorMap.BitsPerPixel() - 1;
    packed |= uint8_t((resolution * 16) & 0x70);
    // Without a global table, the size bits still follow the picture's overall bit depth, or 1
    // when there is no picture.
    int bits = ColorMap.Count > 0 ? ColorMap.BitsPerPixel() : (Image ? Image->BitsPerPixel() : 1);
    packed |= uint8_t((bits - 1) & 7);
    Packed = packed;
}

// Goes through Colors, so an empty global table throws and an index past its end warns and yields
// entry 0.
TColor TGIFHeader::BackgroundColor() {
    return ColorMap.Colors(BackgroundColorIndex);
}

void TGIFTrailer::SaveToStream(TStream& stream) {
    stream.WriteByte(0x3B);
}

void TGIFTrailer::LoadFromStream(TStream& stream) {
    uint8_t b;
    // A stream that ends before the trailer is accepted silently; only a wrong byte warns.
    if (stream.ReadByte(b) && b != 0x3B) ReportWarning(gifmsg::InvalidTrailer);
}

// ---- Extension registries ---------------------------------------------------

namespace {

// Registry entries. Later registrations shadow earlier ones because the lookups scan from the
// back.
struct TExtensionEntry {
    uint8_t Label;
    const TGIFExtensionClass* Class;
};
struct TAppExtensionEntry {
    uint8_t Identifier[11];
    const TGIFExtensionClass* Class;
};

// A function-local static is built on first use, so a registration made during another file's
// static initialisation still finds the built-in entries.
std::vector<TExtensionEntry>& ExtensionRegistry() {
    static std::vector<TExtensionEntry> list = {
        {0x01, &TGIFTextExtension::ClassInfo},
        {0xF9, &TGIFGraphicControlExtension::ClassInfo},
        {0xFE, &TGIFCommentExtension::ClassInfo},
        {0xFF, &TGIFApplicationExtension::ClassInfo},
    };
    return list;
}

// Copies exactly 11 bytes with no terminator, so the identifier must have at least 11 characters.
TAppExtensionEntry MakeAppEntry(const char* id, const TGIFExtensionClass* cls) {
    TAppExtensionEntry e{};
    std::memcpy(e.Identifier, id, 11);
    e.Class = cls;
    return e;
}

std::vector<TAppExtensionEntry>& AppExtensionRegistry() {
    static std::vector<TAppExtensionEntry> list = {
        MakeAppEntry("NETSCAPE2.0", &TGIFAppExtNSLoop::ClassInfo),
        MakeAppEntry("ANIMEXTS1.0", &TGIFAppExtNSLoop::ClassInfo),
    };
    return list;
}

// The application extension looks at its block size and identifier.
const TGIFExtensionClass* ResolveApplication(TStream& stream) {
    // Blocks of size 10 are taken as unknown without a lookup. Size 11 is looked up and falls back
    // to unknown. Any other size, or a short read, returns null, which leaves FindExtension on the
    // general application class.
    uint8_t size;
    if (!stream.ReadByte(size)) return nullptr;
    uint8_t id[11];
    if (size == 10) {
        if (stream.Read(id, 10) != 10) return nullptr;
        return &TGIFUnknownAppExtension::ClassInfo;
    }
    if (size == 11 && stream.Read(id, 11) == 11) {
        const TGIFExtensionClass* cls = FindAppExtensionClass(id);
        return cls ? cls : &TGIFUnknownAppExtension::ClassInfo;
    }
    return nullptr;
}

template <class T>
TGIFExtension* CreateExtension(TGIFSubImage* frame) {
    return new T(frame);
}

}  // namespace

const TGIFExtensionClass TGIFGraphicControlExtension::ClassInfo = {
    "TGIFGraphicControlExtension", &CreateExtension<TGIFGraphicControlExtension>, nullptr};
const TGIFExtensionClass TGIFTextExtension::ClassInfo = {"TGIFTextExtension", &CreateExtension<TGIFTextExtension>,
                                                         nullptr};
const TGIFExtensionClass TGIFCommentExtension::ClassInfo = {"TGIFCommentExtension",
                                                            &CreateExtension<TGIFCommentExtension>, nullptr};
// Only the application class has a resolver, so it is the only class that FindExtension refines.
const TGIFExtensionClass TGIFApplicationExtension::ClassInfo = {
    "TGIFApplicationExtension", &CreateExtension<TGIFApplicationExtension>, &ResolveApplication};
const TGIFExtensionClass TGIFUnknownAppExtension::ClassInfo = {"TGIFUnknownAppExtension",
                                                               &CreateExtension<TGIFUnknownAppExtension>, nullptr};
const TGIFExtensionClass TGIFAppExtNSLoop::ClassInfo = {"TGIFAppExtNSLoop", &CreateExtension<TGIFAppExtNSLoop>,
                                                        nullptr};

// Appending lets a new class for an existing label take over from the built-in one, since
// FindExtensionClass scans from the back.
void RegisterExtension(uint8_t label, const TGIFExtensionClass* cls) {
    ExtensionRegistry().push_back({label, cls});
}

// The array holds 12 chars so that a string literal of exactly 11 characters plus its terminator
// fits.
void RegisterAppExtension(const char (&identifier)[12], const TGIFExtensionClass* cls) {
    AppExtensionRegistry().push_back(MakeAppEntry(identifier, cls));
}

const TGIFExtensionClass* FindExtensionClass(uint8_t label) {
    auto& list = ExtensionRegistry();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->Label == label) return it->Class;
    return nullptr;
}

const TGIFExtensionClass* FindAppExtensionClass(const uint8_t* identifier11) {
    auto& list = AppExtensionRegistry();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (std::memcmp(it->Identifier, identifier11, 11) == 0) return it->Class;
    return nullptr;
}

const TGIFExtensionClass* FindExtension(TStream& stream) {
    // The byte at the current position is taken as the label. The position is restored at the end
    // whatever was read, so the caller can read the block again with the class that was found.
    int64_t pos = stream.Position();
    const TGIFExtensionClass* cls = nullptr;
    uint8_t label;
    if (stream.ReadByte(label)) {
        cls = FindExtensionClass(label);
        // Each class may refine to another; a class that answers itself ends it.
        for (int guard = 0; cls && cls->ResolveClass && guard < 16; ++guard) {
            // Every resolver starts just past the label, and the guard stops a chain of
            // refinements after 16 steps.
            int64_t here = stream.Position();
            const TGIFExtensionClass* next = cls->ResolveClass(stream);
            stream.SetPosition(here);
            if (!next || next == cls) break;
            cls = next;
        }
    }
    stream.SetPosition(pos);
    return cls;
}

// ---- Extensions -------------------------------------------------------------

TGIFExtension::TGIFExtension(TGIFSubImage* frame) : TGIFItem(frame ? frame->Image : nullptr), Frame(frame) {}

// Leaves the owning frame's list. When TGIFList::Delete deletes the extension, the entry is
// already gone and Remove finds nothing.
TGIFExtension::~TGIFExtension() {
    if (Frame) Frame->Extensions.Remove(this);
}

// Writes the 0x21 introducer and the class's label before the subclass body. LoadFromStream checks
// both and throws on either mismatch.
void TGIFExtension::SaveToStream(TStream& stream) {
    uint8_t head[2] = {0x21, ExtensionLabel()};
    stream.Write(head, 2);
    SaveData(stream);
}

void TGIFExtension::LoadFromStream(TStream& stream) {
    uint8_t head[2];
    GIFReadExact(stream, head, 2);
    if (head[0] != 0x21) throw GIFException(gifmsg::InvalidExtensionIntroducer);
    if (head[1] != ExtensionLabel()) throw GIFException(gifmsg::ExtensionMismatch);
    LoadData(stream);
}

TGIFExtension* TGIFExtension::Clone(TGIFSubImage* frame) const {
    // The copy is held in a unique_ptr so it is freed if AssignData throws. Creating it with the
    // frame lets a control extension claim that frame when the frame has none.
    std::unique_ptr<TGIFExtension> copy(ClassType()->Create(frame));
    copy->AssignData(*this);
    return copy.release();
}

// Text travels as one line per sub-block run; a line longer than 255 bytes
// takes several sub-blocks.
static void SaveTextBlocks(TStream& stream, const std::vector<std::string>& lines) {
    // An empty line writes no sub-block, and a single zero byte ends the list.
    for (const std::string& line : lines) {
        for (size_t at = 0; at < line.size(); at += 255) {
            size_t n = std::min<size_t>(255, line.size() - at);
            stream.WriteByte(uint8_t(n));
            stream.Write(line.data() + at, n);
        }
    }
    stream.WriteByte(0);
}

static void LoadTextBlocks(TStream& stream, std::vector<std::string>& lines) {
    lines.clear();
    uint8_t size;
    char buf[255];
    // Each sub-block becomes one string, cut at its first NUL byte. Reading stops at a zero size
    // or at the end of the stream.
    while (stream.ReadByte(size) && size != 0) {
        size_t n = stream.Read(buf, size);
        lines.emplace_back(buf, std::find(buf, buf + n, '\0'));
        if (n < size) break;  // end of stream
    }
}

TGIFGraphicControlExtension::TGIFGraphicControlExtension(TGIFSubImage* frame) : TGIFExtension(frame) {
    // Only the first control extension made for a frame governs it. Later ones stay in the list
    // without affecting transparency.
    if (Frame && !Frame->GraphicControlExtension) Frame->GraphicControlExtension = this;
}

TGIFGraphicControlExtension::~TGIFGraphicControlExtension() {
    // Only the governing extension clears the frame's transparency flag and link when it is
    // destroyed.
    if (Frame && Frame->GraphicControlExtension == this) {
        if (Transparent()) Frame->IsTransparent = false;
        Frame->GraphicControlExtension = nullptr;
    }
}

void TGIFGraphicControlExtension::SetTransparent(bool value) {
    // Transparency is bit 0 of Packed. The frame's flag and cached bitmap follow only when this
    // extension governs the frame.
    Packed = value ? (Packed | 0x01) : (Packed & ~0x01);
    if (Frame && Frame->GraphicControlExtension == this) {
        Frame->IsTransparent = value;
        Frame->DropBitmap();
    }
}

void TGIFGraphicControlExtension::SetTransparentColorIndex(int index) {
    if (Frame) {
        TGIFColorMap& map = Frame->EffectiveColorMap();
        // The index is checked against the effective map: an out-of-range index warns and stores
        // 0. An empty map accepts any index, kept modulo 256, so 300 is stored as 44.
        if (map.Count > 0 && (index < 0 || index >= map.Count)) {
            ReportWarning(gifmsg::InvalidColorIndex);
            index = 0;
        }
    }
    TransparentIndex = uint8_t(index);
    if (Frame && Frame->GraphicControlExtension == this) Frame->DropBitmap();
}

void TGIFGraphicControlExtension::SetUserInput(bool value) {
    Packed = value ? (Packed | 0x02) : (Packed & ~0x02);
}

void TGIFGraphicControlExtension::SetDisposal(int method) {
    // Disposal sits in bits 2 to 4. The method is masked to three bits, so 9 is stored as 1.
    Packed = uint8_t((Packed & ~0x1C) | ((method & 7) << 2));
}

TColor TGIFGraphicControlExtension::TransparentColor() {
    // Returns 0 without a frame. With a frame, an empty map throws and an out-of-range index reads
    // entry 0.
    return Frame ? Frame->EffectiveColorMap().Colors(TransparentIndex) : 0;
}

void TGIFGraphicControlExtension::SaveData(TStream& stream) {
    // The delay is written low byte first. BlockSize and Terminator are written as stored, not
    // recomputed.
    uint8_t b[6] = {BlockSize, Packed, uint8_t(Delay), uint8_t(Delay >> 8), TransparentIndex, Terminator};
    stream.Write(b, 6);
}

void TGIFGraphicControlExtension::LoadData(TStream& stream) {
    uint8_t b[6] = {};
    // A short read only warns; any bytes not read stay zero.
    if (stream.Read(b, 6) < 6) ReportWarning(gifmsg::PrematureEnd);
    BlockSize = b[0];
    Packed = b[1];
    Delay = uint16_t(b[2] | b[3] << 8);
    TransparentIndex = b[4];
    Terminator = b[5];
    // Loading can only switch the frame's transparency on. A cleared bit leaves IsTransparent as
    // it was.
    if (Transparent() && Frame && Frame->GraphicControlExtension == this) Frame->IsTransparent = true;
}

void TGIFGraphicControlExtension::AssignData(const TGIFExtension& source) {
    auto& s = static_cast<const TGIFGraphicControlExtension&>(source);
    BlockSize = s.BlockSize;
    Delay = s.Delay;
    TransparentIndex = s.TransparentIndex;
    Terminator = s.Terminator;
    Packed = s.Packed;
    // The flag is set through SetTransparent last, so the governing frame's IsTransparent and
    // bitmap follow the copied value.
    SetTransparent(s.Transparent());
}

void TGIFTextExtension::SaveData(TStream& stream) {
    // Thirteen header bytes, with the 16-bit grid fields low byte first, followed by the text
    // sub-blocks.
    uint8_t b[13] = {BlockSize,
                     uint8_t(GridLeft), uint8_t(GridLeft >> 8), uint8_t(GridTop), uint8_t(GridTop >> 8),
                     uint8_t(GridWidth), uint8_t(GridWidth >> 8), uint8_t(GridHeight), uint8_t(GridHeight >> 8),
                     CellWidth, CellHeight, TextFGColorIndex, TextBGColorIndex};
    stream.Write(b, 13);
    SaveTextBlocks(stream, Text);
}

void TGIFTextExtension::LoadData(TStream& stream) {
    uint8_t b[13];
    // Unlike the control extension, a short header throws here.
    GIFReadExact(stream, b, 13);
    BlockSize = b[0];
    GridLeft = uint16_t(b[1] | b[2] << 8);
    GridTop = uint16_t(b[3] | b[4] << 8);
    GridWidth = uint16_t(b[5] | b[6] << 8);
    GridHeight = uint16_t(b[7] | b[8] << 8);
    CellWidth = b[9];
    CellHeight = b[10];
    TextFGColorIndex = b[11];
    TextBGColorIndex = b[12];
    LoadTextBlocks(stream, Text);
}

void TGIFTextExtension::AssignData(const TGIFExtension& source) {
    auto& s = static_cast<const TGIFTextExtension&>(source);
    BlockSize = s.BlockSize;
    GridLeft = s.GridLeft;
    GridTop = s.GridTop;
    GridWidth = s.GridWidth;
    GridHeight = s.GridHeight;
    CellWidth = s.CellWidth;
    CellHeight = s.CellHeight;
    TextFGColorIndex = s.TextFGColorIndex;
    TextBGColorIndex = s.TextBGColorIndex;
    Text = s.Text;
}

void TGIFCommentExtension::SaveData(TStream& stream) { SaveTextBlocks(stream, Text); }
void TGIFCommentExtension::LoadData(TStream& stream) { LoadTextBlocks(stream, Text); }
void TGIFCommentExtension::AssignData(const TGIFExtension& source) {
    Text = static_cast<const TGIFCommentExtension&>(source).Text;
}

void TGIFApplicationExtension::SetIdentifierText(const std::string& text) {
    // The identifier is zero-padded or cut to 11 bytes, and the size goes back to 11.
    std::memset(Identifier, 0, sizeof Identifier);
    std::memcpy(Identifier, text.data(), std::min<size_t>(11, text.size()));
    IdentifierSize = 11;
}

// An application block of a size other than 10 or 11 keeps only its
// identifier: its data sub-blocks are skipped on reading, and an empty body
// (the terminator alone) is written, so that the file stays readable.
void TGIFApplicationExtension::SaveBody(TStream& stream) { stream.WriteByte(0); }

void TGIFApplicationExtension::LoadBody(TStream& stream) {
    uint8_t size;
    uint8_t skip[255];
    // Skips sub-blocks up to the zero terminator, and stops quietly if the stream ends.
    while (stream.ReadByte(size) && size != 0)
        if (stream.Read(skip, size) < size) break;
}

// A block read with size 10 is written with size 10 again: written with 11
// bytes, the copied byte would stand in the identifier as well as in front
// of the first sub-block, and "NETSCAPE2." followed by a sub-block of 48
// bytes would come back as a looping extension that fails to load.
void TGIFApplicationExtension::SaveData(TStream& stream) {
    const uint8_t size = IdentifierSize == 10 ? 10 : 11;
    stream.WriteByte(size);
    stream.Write(Identifier, size);
    SaveBody(stream);
}

void TGIFApplicationExtension::LoadData(TStream& stream) {
    uint8_t n;
    GIFReadExact(stream, &n, 1);
    // Sizes below 10 throw. Sizes above 11 keep 11 bytes and discard the rest, at most 244 bytes,
    // which fits the skip buffer.
    if (n < 10) throw GIFException(gifmsg::UnsupportedAppBlockSize);
    std::memset(Identifier, 0, sizeof Identifier);
    IdentifierSize = n == 10 ? 10 : 11;
    if (n == 10) {
        // Ten bytes and a copy of the byte after them, which stays unread.
        GIFReadExact(stream, Identifier, 11);
        stream.Seek(-1, soCurrent);
    } else {
        GIFReadExact(stream, Identifier, 11);
        if (n > 11) {
            uint8_t skip[255];
            GIFReadExact(stream, skip, size_t(n - 11));
        }
    }
    LoadBody(stream);
}

void TGIFApplicationExtension::AssignData(const TGIFExtension& source) {
    const auto& s = static_cast<const TGIFApplicationExtension&>(source);
    std::memcpy(Identifier, s.Identifier, 11);
    IdentifierSize = s.IdentifierSize;
}

void TGIFUnknownAppExtension::SaveBody(TStream& stream) {
    for (const TGIFBlock& block : Blocks) {
        // Each block's size is written as one byte. Blocks read by LoadBody are never longer than
        // 255 bytes.
        stream.WriteByte(uint8_t(block.Data.size()));
        stream.Write(block.Data.data(), block.Data.size());
    }
    stream.WriteByte(0);
}

void TGIFUnknownAppExtension::LoadBody(TStream& stream) {
    // Blocks from an earlier load are dropped first, and a truncated sub-block throws.
    Blocks.clear();
    uint8_t size;
    while (stream.ReadByte(size) && size != 0) {
        TGIFBlock block;
        block.Data.resize(size);
        GIFReadExact(stream, block.Data.data(), size);
        Blocks.push_back(std::move(block));
    }
}

void TGIFUnknownAppExtension::AssignData(const TGIFExtension& source) {
    TGIFApplicationExtension::AssignData(source);
    Blocks = static_cast<const TGIFUnknownAppExtension&>(source).Blocks;
}

TGIFAppExtNSLoop::TGIFAppExtNSLoop(TGIFSubImage* frame) : TGIFApplicationExtension(frame) {
    // Loading replaces the identifier with the one in the file, so an ANIMEXTS1.0 block keeps its
    // own identifier when saved.
    SetIdentifierText("NETSCAPE2.0");
}

void TGIFAppExtNSLoop::SaveBody(TStream& stream) {
    // The loop sub-block is size 3, kind 1, then the 16-bit count. The buffer sub-block, of size 5
    // and kind 2, follows only when BufferBytes is non-zero.
    stream.WriteByte(3);
    stream.WriteByte(1);
    stream.WriteWord(LoopCount);
    if (BufferBytes != 0) {
        uint8_t b[6] = {5, 2, uint8_t(BufferBytes), uint8_t(BufferBytes >> 8), uint8_t(BufferBytes >> 16),
                        uint8_t(BufferBytes >> 24)};
        stream.Write(b, 6);
    }
    stream.WriteByte(0);
}

void TGIFAppExtNSLoop::LoadBody(TStream& stream) {
    uint8_t n;
    // A truncated file ends the body like any other ("Premature end of data")
    // rather than looping on a size byte that never comes.
    for (;;) {
        GIFReadExact(stream, &n, 1);
        if (n == 0) break;
        uint8_t block[255];
        GIFReadExact(stream, block, n);
        // The kind is the low three bits of the first byte, and other kinds are skipped. Each
        // kind's size is checked before its fields are read.
        uint8_t kind = block[0] & 7;
        if (kind == 1) {
            if (n < 3) throw GIFException(gifmsg::InvalidData);
            LoopCount = uint16_t(block[1] | block[2] << 8);
        } else if (kind == 2) {
            if (n < 5) throw GIFException(gifmsg::InvalidData);
            BufferBytes = uint32_t(block[1]) | uint32_t(block[2]) << 8 | uint32_t(block[3]) << 16 |
                          uint32_t(block[4]) << 24;
        }
    }
}

void TGIFAppExtNSLoop::AssignData(const TGIFExtension& source) {
    TGIFApplicationExtension::AssignData(source);
    auto& s = static_cast<const TGIFAppExtNSLoop&>(source);
    LoopCount = s.LoopCount;
    BufferBytes = s.BufferBytes;
}

// ---- Frames -----------------------------------------------------------------

TGIFSubImage::TGIFSubImage(TGifPicture* image)
    : TGIFItem(image), ColorMap(image, this), Extensions(image, this) {}

TGIFSubImage::~TGIFSubImage() {
    // The frame leaves the picture's frame list before Clear gives back its pixel count and
    // extensions.
    if (Image) Image->Frames.Remove(this);
    Clear();
}

int TGIFSubImage::FormatVersion() const {
    // Any extension at all, or a sorted local table, needs the later version.
    return (ColorMap.Sorted || Extensions.Count() > 0) ? 2 : 1;
}

// The cache is reset under the picture's lock so that it is not reset while a painter thread holds
// the lock to read it. MaskStale tells the next render to rebuild the mask.
void TGIFSubImage::DropBitmap() {
    if (Image) {
        std::lock_guard<std::recursive_mutex> lock(Image->CacheLock);
        RenderCache.reset();
    } else {
        RenderCache.reset();
    }
    MaskStale = true;
}

int TGIFSubImage::Delay() const { return GraphicControlExtension ? GraphicControlExtension->Delay : 0; }

int TGIFSubImage::Disposal() const { return GraphicControlExtension ? GraphicControlExtension->Disposal() : 0; }

int TGIFSubImage::TransparentIndex() const {
    // Returns -1 unless the frame is flagged transparent and has a governing control extension.
    // Renderers compare pixel bytes against this value, and -1 matches none.
    return IsTransparent && GraphicControlExtension ? GraphicControlExtension->TransparentIndex : -1;
}

void TGIFSubImage::Clear() {
    auto lock = LockOf(Image);
    DropBitmap();
    // Deleting the extensions also runs the control extension's destructor, which unlinks it from
    // the frame.
    Extensions.Clear();
    ColorMap.Clear();
    // The picture's running pixel count drops by this frame's share before the data goes.
    if (Image) Image->allocatedPixels_ -= int64_t(data_.size());
    data_.clear();
    data_.shrink_to_fit();
    width_ = height_ = 0;
    IsTransparent = false;
    GraphicControlExtension = nullptr;
}

bool TGIFSubImage::Empty() const {
    return data_.empty() || width_ == 0 || height_ == 0;
}

void TGIFSubImage::AllocateData() {
    // Limits are checked before allocating, and the total counts this frame's new size in place of
    // its old one. With the default frame limit, 8192 by 8192 (67,108,864 pixels) fits exactly,
    // while 8193 by 8192 throws.
    int64_t pixels = int64_t(width_) * int64_t(height_);
    int64_t old = int64_t(data_.size());
    if (Image) {
        if (pixels > Image->MaxFramePixels) throw GIFException(gifmsg::FrameTooLarge);
        if (Image->allocatedPixels_ - old + pixels > Image->MaxImagePixels)
            throw GIFException(gifmsg::ImageTooLarge);
    }
    std::vector<uint8_t> fresh(static_cast<size_t>(pixels), 0);
    // The new buffer is all zeros, so a resize discards the old pixels.
    data_.swap(fresh);
    DropBitmap();
    if (Image) Image->allocatedPixels_ += pixels - old;
}

void TGIFSubImage::SetData(std::vector<uint8_t> data) {
    auto lock = LockOf(Image);
    // The buffer must hold exactly width times height bytes.
    if (data.size() != size_t(width_) * size_t(height_)) throw GIFException(gifmsg::InvalidPixelCoords);
    if (Image) Image->allocatedPixels_ += int64_t(data.size()) - int64_t(data_.size());
    data_ = std::move(data);
    DropBitmap();
}

void TGIFSubImage::SetBounds(int left, int top, int width, int height) {
    // The pixels may be replaced while a painter thread renders the frame.
    auto lock = LockOf(Image);
    // The right and bottom edges may not pass 65535, the largest size the 16-bit header fields can
    // hold.
    if (left < 0 || top < 0 || width < 0 || height < 0 || int64_t(left) + width > 65535 ||
        int64_t(top) + height > 65535)
        throw GIFException(gifmsg::FrameOutsideScreen);
    bool resized = width != width_ || height != height_;
    // The frame limit is checked before any field changes. Only a size change reallocates, so
    // moving a frame keeps its pixels.
    if (resized && Image && int64_t(width) * height > Image->MaxFramePixels)
        throw GIFException(gifmsg::FrameTooLarge);
    int oldWidth = width_, oldHeight = height_;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (resized) {
        try {
            AllocateData();
        } catch (...) {
            // On a failed allocation, the old size is restored so that it keeps matching the old
            // data.
            width_ = oldWidth;
            height_ = oldHeight;
            throw;
        }
    }
    if (!Image) return;
    const int screenWidth = Image->Header.Width, screenHeight = Image->Header.Height;
    bool warned = false;
    // The screen grows to fit the frame, and a warning is raised only when the screen already had
    // a size. A 100 by 100 screen with a frame at x 90, 20 wide, becomes 110 wide with two
    // warnings.
    if (left + width > Image->Header.Width) {
        if (Image->Header.Width > 0) {
            ReportWarning(gifmsg::ImageWidthTooSmall);
            warned = true;
        }
        Image->Header.Width = uint16_t(left + width);
    }
    if (top + height > Image->Header.Height) {
        if (Image->Header.Height > 0) {
            ReportWarning(gifmsg::ImageHeightTooSmall);
            warned = true;
        }
        Image->Header.Height = uint16_t(top + height);
    }
    if (warned) ReportWarning(gifmsg::ExceedsScreen);
    // The cached screen bitmap is dropped only when the screen size actually changed.
    if (Image->Header.Width != screenWidth || Image->Header.Height != screenHeight) Image->DropImageBitmap();
}

TGIFColorMap& TGIFSubImage::EffectiveColorMap() {
    // The local map wins when it has entries; otherwise a non-empty global map is used, and
    // failing that the empty local map.
    if (ColorMap.Count == 0 && Image && Image->Header.ColorMap.Count > 0) return Image->Header.ColorMap;
    return ColorMap;
}

uint8_t* TGIFSubImage::Row(int y) {
    if (y < 0 || y >= height_) throw GIFException(gifmsg::InvalidPixelCoords);
    // Pixels are allocated on first access to a sized frame. A frame with zero area throws
    // instead.
    if (data_.empty()) {
        if (int64_t(width_) * height_ == 0) throw GIFException(gifmsg::ImageEmpty);
        AllocateData();
    }
    return data_.data() + size_t(y) * size_t(width_);
}

uint8_t TGIFSubImage::Pixels(int x, int y) {
    if (x < 0 || x >= width_) throw GIFException(gifmsg::InvalidPixelCoords);
    return Row(y)[x];
}

void TGIFSubImage::SetPixels(int x, int y, uint8_t value) {
    if (x < 0 || x >= width_) throw GIFException(gifmsg::InvalidPixelCoords);
    Row(y)[x] = value;
}

void TGIFSubImage::Assign(const TGIFSubImage& source) {
    if (&source == this) return;
    auto lock = LockOf(Image);
    // Clear first releases this frame's pixels and extensions. The sizes are then set directly so
    // that SetData's size check passes.
    Clear();
    left_ = source.left_;
    top_ = source.top_;
    width_ = source.width_;
    height_ = source.height_;
    Packed = source.Packed;
    ColorMap.Assign(source.ColorMap);
    SetData(source.data_);
    for (int i = 0; i < source.Extensions.Count(); ++i) {
        // Each extension is cloned with this frame as owner, so the first cloned control extension
        // governs the frame.
        TGIFExtension* copy = source.Extensions.Extensions(i)->Clone(this);
        Extensions.Add(copy);
    }
    if (GraphicControlExtension) IsTransparent = GraphicControlExtension->Transparent();
}

// ---- The picture ------------------------------------------------------------

TGifPicture::TGifPicture()
    : Frames(this),
      Header(this),
      DrawFlags(GIFDefaultDrawFlags),
      ReductionMethod(GIFDefaultReductionMethod),
      PaletteBits(GIFDefaultPaletteBits),
      DitherKind(GIFDefaultDitherKind),
      CodecKind(GIFDefaultCodecKind),
      SpeedPercent(GIFDefaultSpeedPercent),
      PainterPriority(GIFDefaultPainterPriority),
      MaxFramePixels(GIFDefaultMaxFramePixels),
      MaxImagePixels(GIFDefaultMaxImagePixels) {
    // Clear sets the empty header's packed flags and resets the pixel count.
    Clear();
}

TGifPicture::~TGifPicture() {
    // Painters are stopped first and then detached under the lock. The loop relies on Detach
    // taking each painter out of Painters.
    StopPainters();
    {
        std::lock_guard<std::recursive_mutex> lock(CacheLock);
        while (!Painters.empty()) Painters.back()->Detach();
    }
    // The callbacks are cleared so that destroying the frames reports nothing outward.
    OnWarning = nullptr;
    OnProgress = nullptr;
    Frames.Clear();
}

void TGifPicture::Clear() {
    // Painters are stopped before the frames they read are deleted.
    StopPainters();
    Frames.Clear();
    Header.Clear();
    Header.UpdateFlags();
    allocatedPixels_ = 0;
    PaletteCache.reset();
    PaletteChanged();
}

void TGifPicture::SetWidth(int value) {
    for (int i = 0; i < Frames.Count(); ++i) {
        TGIFSubImage* f = Frames.Frames(i);
        // Each frame's right edge is a lower bound, so with a frame at x 90, 20 wide, any width
        // under 110 throws.
        if (value < f->Left() + f->Width()) throw GIFException(gifmsg::ImageWidthTooSmall);
    }
    if (value < 0 || value > 65535) throw GIFException(gifmsg::FrameOutsideScreen);
    // Only a real change drops the screen bitmap and signals Changed.
    if (value != Header.Width) {
        Header.Width = uint16_t(value);
        DropImageBitmap();
        Changed();
    }
}

void TGifPicture::SetHeight(int value) {
    for (int i = 0; i < Frames.Count(); ++i) {
        TGIFSubImage* f = Frames.Frames(i);
        if (value < f->Top() + f->Height()) throw GIFException(gifmsg::ImageHeightTooSmall);
    }
    if (value < 0 || value > 65535) throw GIFException(gifmsg::FrameOutsideScreen);
    if (value != Header.Height) {
        Header.Height = uint16_t(value);
        DropImageBitmap();
        Changed();
    }
}

int TGifPicture::Add(TGIFSubImage* frame) {
    // A null frame throws, and a frame already owned by this picture is added as it is.
    if (!frame) throw GIFException(gifmsg::ObjectNotSupported);
    if (frame->Image != this) {
        // A frame of another picture is copied in.
        std::unique_ptr<TGIFSubImage> copy(new TGIFSubImage(this));
        copy->Assign(*frame);
        frame = copy.release();
    }
    int index = Frames.Add(frame);
    DropImageBitmap();
    Changed();
    return index;
}

void TGifPicture::DropImageBitmap() {
    // A running painter keeps its own reference and paints on until the next
    // Draw, which finds no bitmap and starts one of the new screen size.
    std::lock_guard<std::recursive_mutex> lock(CacheLock);
    ImageBitmap.reset();
}

void TGifPicture::Assign(const TGifPicture* source) {
    if (source == this) return;
    // Clear runs first, so a null source simply empties this picture.
    Clear();
    if (!source) return;
    Header.Assign(source->Header);
    PainterPriority = source->PainterPriority;
    DrawFlags = source->DrawFlags;
    ReductionMethod = source->ReductionMethod;
    DitherKind = source->DitherKind;
    StillFrame = source->StillFrame;
    BackgroundOverride = source->BackgroundOverride;
    // The source's callbacks are borrowed so that the copy reports progress and warnings.
    // OnWarning and OnProgress are cleared again afterwards whether or not copying succeeds, while
    // the paint callbacks stay.
    OnWarning = source->OnWarning;
    OnProgress = source->OnProgress;
    OnBeginPaint = source->OnBeginPaint;
    OnBeforeFrame = source->OnBeforeFrame;
    OnAfterFrame = source->OnAfterFrame;
    OnLoopPass = source->OnLoopPass;
    OnFinishPaint = source->OnFinishPaint;
    try {
        int n = source->Frames.Count();
        for (int i = 0; i < n; ++i) {
            std::unique_ptr<TGIFSubImage> frame(new TGIFSubImage(this));
            frame->Assign(*source->Frames.Frames(i));
            Frames.Add(frame.release());
            // Progress is reported after each frame: three frames report 33, 66 and 100.
            Progress(psRunning, (i + 1) * 100 / n, false, gifmsg::Copying);
        }
        // Widens the copied header to fit the copied frames; the screen is only ever enlarged.
        GrowScreenToFrames();
    } catch (...) {
        OnWarning = nullptr;
        OnProgress = nullptr;
        throw;
    }
    OnWarning = nullptr;
    OnProgress = nullptr;
    Changed();
}

void TGifPicture::GrowScreenToFrames() {
    for (int i = 0; i < Frames.Count(); ++i) {
        TGIFSubImage* f = Frames.Frames(i);
        Header.Width = uint16_t(std::max<int>(Header.Width, f->Left() + f->Width()));
        Header.Height = uint16_t(std::max<int>(Header.Height, f->Top() + f->Height()));
    }
}

int TGifPicture::FormatVersion() const {
    // A picture without frames reports 0, and the scan stops as soon as a frame needs version 2.
    int version = 0;
    for (int i = 0; i < Frames.Count() && version < 2; ++i)
        version = std::max(version, Frames.Frames(i)->FormatVersion());
    return version;
}

int TGifPicture::BitsPerPixel() const {
    // The result is the largest of the global map's depth and each frame's depth.
    int bits = Header.ColorMap.BitsPerPixel();
    for (int i = 0; i < Frames.Count(); ++i) bits = std::max(bits, Frames.Frames(i)->BitsPerPixel());
    return bits;
}

void TGifPicture::ReportWarning(TGIFPersistent* sender, int severity, const std::string& message) {
    // Without a handler, warnings are dropped; Progress below behaves the same way.
    if (OnWarning) OnWarning(sender, severity, message);
}

void TGifPicture::Progress(TProgressStage stage, int percent, bool redraw, const std::string& message) {
    if (OnProgress) OnProgress(this, stage, percent, redraw, message);
}

void TGifPicture::LoadFromFile(const std::string& fileName) {
    // The whole file is read into memory before parsing.
    TMemoryStream stream(ReadFileBytes(fileName));
    LoadFromStream(stream);
}

void TGifPicture::SaveToFile(const std::string& fileName) {
    TMemoryStream stream;
    SaveToStream(stream);
    SaveFileAtomically(fileName, stream.Memory(), stream.Bytes().size());
}

}  // namespace ad::gif
