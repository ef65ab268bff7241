// PNG reading: chunk walk with CRC checks, image data inflated row by row,
// the five row filters, Adam7 passes and the sample conversions into the
// graphic's pixel formats.
#include "skin/engine/image/skPNG.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/Files.h"

namespace ad::skin {

namespace {

const char* const kInvalidFormat = "Cannot load image. Invalid or unexpected PNG image format.";
const char* const kCrcError = "Cannot load image. CRC error found in PNG file.";
const char* const kBadPalette = "Cannot load image. Palette in PNG file is invalid.";
const char* const kCriticalChunk = "Cannot load PNG image. Unexpected but critical chunk detected.";
const char* const kBadColorFormat = "Invalid color format in PNG file.";
const char* const kCompressionError = "Cannot load image. Compression error found in PNG file.";
const char* const kExtraData = "Cannot load image. Extra compressed data found in PNG file.";
const char* const kNoCompressionScheme = "Cannot load image. The compression scheme is not supported for PNG files.";
// Deflate turns at most about 1032 output bytes out of one input byte (a
// 258-byte match in two bits, with its distance code).
constexpr uint64_t kMaxInflateRatio = 1032;
// This is compared with the first eight bytes before any chunk is read.
const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Every format error leaves through here as an EInvalidGraphic. LoadFromStream catches it only to
// clear the graphic and rethrow.
[[noreturn]] void Fail(const char* message) { throw EInvalidGraphic(message); }

// PNG stores integers most significant byte first; these read them the same way on any host.
uint32_t BE32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t BE16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }

// Type is the case-folded name used for comparisons. Type4 points at the raw letters because the
// CRC covers the type as written. The data is Length bytes at Data, and the 4-byte CRC follows at
// Data + Length.
struct ChunkInfo {
    uint32_t Length = 0;
    char Type[5] = {};  // upper case
    bool Critical = false;
    const uint8_t* Type4 = nullptr;  // as written, followed by the data
    const uint8_t* Data = nullptr;

    // Exactly four bytes are compared, so t must have at least four characters.
    bool Is(const char* t) const { return std::memcmp(Type, t, 4) == 0; }
};

// A chunk's four type letters in upper case (types compare without case).
void UpperType(const uint8_t* letters, char* type) {
    for (int i = 0; i < 4; ++i) {
        const uint8_t ch = letters[i];
        // Only ASCII a-z are folded; every other byte passes through unchanged.
        type[i] = char(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
    }
}

// Walks the chunks of a buffer; every length is checked against what is left.
class ChunkReader {
public:
    // pos is a byte offset into data; both readers in Run start at 8, just past the signature.
    ChunkReader(const uint8_t* data, size_t size, size_t pos) : data_(data), size_(size), pos_(pos) {}

    // The next chunk without moving past it; false at the end of the data.
    bool Peek(ChunkInfo& c) const {
        // A chunk needs at least 12 bytes: 4 of length, 4 of type and 4 of CRC.
        if (size_ - pos_ < 12) return false;
        const uint8_t* p = data_ + pos_;
        c.Length = BE32(p);
        // PNG limits chunk lengths to 2^31 - 1. The second test subtracts from what remains so
        // that it cannot overflow size_t. A chunk failing either test is reported as the end of
        // the data, which Next turns into a format error.
        if (c.Length > 0x7FFFFFFFu || c.Length > size_ - pos_ - 12) return false;
        UpperType(p + 4, c.Type);
        // A critical chunk has bit 5 of its first type letter clear (an upper-case letter). The
        // raw byte is tested, not the folded one.
        c.Critical = (p[4] & 0x20) == 0;
        c.Type4 = p + 4;
        c.Data = p + 8;
        return true;
    }
    // The bytes of image data that a chunk Peek refuses still holds: an IDAT
    // chunk cut short by the end of the data, or with a damaged length, holds
    // what lies between its header and the end. 0 for any other chunk.
    size_t CutImageData() const {
        // Only the 8-byte header has to be present. The claimed length is capped to the bytes
        // actually left: an IDAT claiming 1000 bytes with 300 left after its header counts 300.
        if (size_ - pos_ < 8) return 0;
        const uint8_t* p = data_ + pos_;
        char type[5] = {};
        UpperType(p + 4, type);
        return std::memcmp(type, "IDAT", 4) == 0 ? std::min<size_t>(BE32(p), size_ - pos_ - 8) : 0;
    }
    // The next chunk, moved past; the format error when it is cut short.
    ChunkInfo Next() {
        ChunkInfo c;
        if (!Peek(c)) Fail(kInvalidFormat);
        // This steps over the length, type, data and CRC, which is 12 + Length bytes.
        pos_ += 12 + size_t(c.Length);
        return c;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_;
};

// The CRC covers the type letters and the data but not the length field. Peek has already ensured
// that the four CRC bytes after the data lie inside the buffer.
void CheckCrc(const ChunkInfo& c) {
    uint32_t crc = uint32_t(crc32(0, c.Type4, uInt(4)));
    crc = uint32_t(crc32(crc, c.Data, uInt(c.Length)));
    if (crc != BE32(c.Data + c.Length)) Fail(kCrcError);
}

// These are the bit depths PNG allows for each colour type: 0 grey, 2 RGB, 3 palette, 4 grey with
// alpha, 6 RGBA.
bool ValidFormat(int colorType, int depth) {
    switch (colorType) {
        case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6: return depth == 8 || depth == 16;
        default: return false;
    }
}

// Samples per pixel are 3 for RGB, 2 for grey with alpha, 4 for RGBA, and 1 for grey and palette.
int Samples(int colorType) { return colorType == 2 ? 3 : colorType == 4 ? 2 : colorType == 6 ? 4 : 1; }

// A 16-bit sample is scaled down to 8 bits with truncation: 65535 gives 255 and 32767 gives 127.
uint8_t Reduce16(uint32_t v) { return uint8_t(v * 255 / 65535); }

// Each row holds one Adam7 pass as {first column, first row, column step, row step}. Pass 0 takes
// every eighth pixel of every eighth row, starting at (0, 0).
const int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                           {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

}  // namespace

// ---------------------------------------------------------------------------

struct TLZ77Decoder::State {
    // The stream starts zeroed, so inflateInit finds null zalloc, zfree and opaque and uses zlib's
    // default allocator.
    z_stream Stream{};
};

TLZ77Decoder::TLZ77Decoder(int flushMode, bool autoReset)
    : state_(new State), flushMode_(flushMode), autoReset_(autoReset) {}

// inflateEnd is called only after a successful inflateInit; DecodeInit and DecodeEnd keep
// initialized_ in step with that.
TLZ77Decoder::~TLZ77Decoder() {
    if (initialized_) inflateEnd(&state_->Stream);
    delete state_;
}

// Any earlier stream is ended before a fresh one starts, so the same decoder can be initialised
// again.
void TLZ77Decoder::DecodeInit() {
    if (initialized_) inflateEnd(&state_->Stream);
    state_->Stream = z_stream{};
    initialized_ = inflateInit(&state_->Stream) == Z_OK;
    if (!initialized_) throw EGraphicCompression("LZ77 decompression error.");
}

// Both sizes are clamped to 2^30 so they fit zlib's uInt counters; larger buffers are consumed
// over several calls. The four reference arguments are moved forward by what inflate consumed and
// produced, so the caller's pointers always mark the unused parts. The zlib result is kept for
// ZLibResult.
void TLZ77Decoder::Decode(const uint8_t*& source, size_t& sourceSize, uint8_t*& dest, size_t& destSize) {
    z_stream& z = state_->Stream;
    z.next_in = const_cast<Bytef*>(source);
    z.avail_in = uInt(std::min<size_t>(sourceSize, 0x40000000));
    z.next_out = dest;
    z.avail_out = uInt(std::min<size_t>(destSize, 0x40000000));
    uInt inBefore = z.avail_in, outBefore = z.avail_out;
    result_ = inflate(&z, flushMode_);
    source += inBefore - z.avail_in;
    sourceSize -= inBefore - z.avail_in;
    dest += outBefore - z.avail_out;
    destSize -= outBefore - z.avail_out;
    // With autoReset, a finished stream is reset so the next Decode can begin a new stream on the
    // same decoder.
    if (autoReset_ && result_ == Z_STREAM_END) inflateReset(&z);
}

void TLZ77Decoder::DecodeEnd() {
    // initialized_ is cleared before the throw so the destructor does not call inflateEnd a second
    // time.
    if (initialized_ && inflateEnd(&state_->Stream) != Z_OK) {
        initialized_ = false;
        throw EGraphicCompression("LZ77 decompression error.");
    }
    initialized_ = false;
}

size_t TLZ77Decoder::AvailableInput() const { return state_->Stream.avail_in; }
size_t TLZ77Decoder::AvailableOutput() const { return state_->Stream.avail_out; }

// ---------------------------------------------------------------------------

namespace {

// One load: the header, chunk state and the row decoding.
class PngLoader {
public:
    // Every ChunkInfo points into data, so the buffer must stay alive until Run returns. Results
    // are written straight into g.
    PngLoader(TPNGGraphic& g, const uint8_t* data, size_t size) : g_(g), data_(data), size_(size) {}
    void Run();

private:
    void CheckDataCanFill(uint32_t w, uint32_t h, uint64_t imageData) const;
    void ReadHeader(const ChunkInfo& c);
    void ReadPalette(const ChunkInfo& c);
    void ReadGamma(const ChunkInfo& c);
    void ReadBackground(const ChunkInfo& c);
    void ReadTransparency(const ChunkInfo& c);
    void DecodeImage(ChunkReader& reader, const ChunkInfo& first);
    void PrepareBitmap();
    void FillBackground(uint32_t firstRow);
    void Unfilter(uint8_t* row, const uint8_t* prev, size_t bytes, int filter) const;
    void ConvertRow(const uint8_t* row, uint32_t y, uint32_t x0, uint32_t dx, uint32_t count);
    uint32_t Sample(const uint8_t* row, size_t index) const;
    uint8_t Gamma(uint8_t v) const { return gammaOn_ ? gamma_[v] : v; }

    TPNGGraphic& g_;
    const uint8_t* data_;
    size_t size_;
    std::vector<uint32_t> plte_;
    bool gammaOn_ = false;
    uint8_t gamma_[256] = {};
    // For grey and palette formats this is the palette index of the bKGD chunk. PrepareBitmap
    // falls back to a nearest-colour search when it is -1 or past the palette.
    int backgroundIndex_ = -1;  // palette formats; -1: nearest to the colour
    uint8_t fill_[4] = {};      // the background as one pixel of the bitmap
    // Set when the first run of IDAT chunks is decoded. Later IDAT chunks are only CRC-checked,
    // and reaching IEND without it set is a format error.
    bool decoded_ = false;
    // The header as the pre-check saw it.
    uint8_t headerDepth_ = 0, headerColorType_ = 0, headerInterlace_ = 0;
    // Records whether the pre-scan's header has a supported depth, colour type and interlace.
    // CheckDataCanFill makes no estimate otherwise and leaves the error to ReadHeader.
    bool scanHeaderValid_ = false;
};

// The chunks are walked twice. A first scan only sums IDAT lengths and notes a gAMA chunk, which
// lets the size check refuse a file before any pixel buffer is allocated. The second walk then
// does the real read.
void PngLoader::Run() {
    // Pre-check: signature, IHDR first, a size, and whether a gAMA chunk exists.
    if (size_ < 8 || std::memcmp(data_, kSignature, 8) != 0) Fail(kInvalidFormat);
    ChunkReader scan(data_, size_, 8);
    ChunkInfo c;
    // IHDR must be the first chunk and hold at least 13 bytes: width, height, depth, colour type,
    // compression, filter and interlace.
    if (!scan.Peek(c) || !c.Is("IHDR") || c.Length < 13) Fail(kInvalidFormat);
    uint32_t w = BE32(c.Data), h = BE32(c.Data + 4);
    // Zero sizes are rejected, and so are sides over MaxSide and areas over MaxPixels. The area is
    // multiplied in 64 bits, so it cannot wrap.
    if (w == 0 || h == 0 || w > uint32_t(g_.MaxSide) || h > uint32_t(g_.MaxSide) ||
        int64_t(w) * int64_t(h) > g_.MaxPixels)
        Fail(kInvalidFormat);
    headerDepth_ = c.Data[8];
    headerColorType_ = c.Data[9];
    headerInterlace_ = c.Data[12];
    scanHeaderValid_ = ValidFormat(headerColorType_, headerDepth_) && headerInterlace_ <= 1;
    uint64_t imageData = 0;  // bytes of all IDAT chunks
    for (;;) {
        if (!scan.Peek(c)) {
            // When the walk stops on a truncated or damaged chunk, an IDAT there still adds the
            // bytes it holds, so a cut file is judged by the data it actually has.
            imageData += scan.CutImageData();  // a damaged file: what its data still holds
            break;
        }
        scan.Next();
        // HasGamma is set during the scan, without a CRC check; CopyPngAlphaToBitmap reads it
        // later.
        if (c.Is("GAMA")) g_.HasGamma = true;
        if (c.Is("IDAT")) imageData += c.Length;
        if (c.Is("IEND")) break;
    }
    CheckDataCanFill(w, h, imageData);

    // The real read restarts just after the signature. ReadHeader checks IHDR's CRC and its
    // fields.
    ChunkReader reader(data_, size_, 8);
    ReadHeader(reader.Next());
    for (;;) {
        ChunkInfo chunk;
        // Running out of readable chunks before IEND is a format error.
        if (!reader.Peek(chunk)) Fail(kInvalidFormat);
        if (chunk.Is("IDAT")) {
            // DecodeImage consumes the whole run of consecutive IDAT chunks itself. An IDAT
            // reached here with decoded_ already set must therefore follow some other chunk, and
            // it is only CRC-checked and skipped.
            if (decoded_) {  // a second run of image data after other chunks
                CheckCrc(reader.Next());
                continue;
            }
            // There is no Next here, because DecodeImage moves the reader past every IDAT of the
            // run.
            DecodeImage(reader, chunk);
            continue;
        }
        // The reader is moved past the chunk before it is handled, so each branch below continues
        // from the next chunk. The CRC of IEND is not checked.
        reader.Next();
        if (chunk.Is("IEND")) break;
        // PLTE, gAMA and bKGD take effect when the first IDAT is decoded, so any that appear after
        // the image data no longer change the decoded pixels.
        if (chunk.Is("PLTE")) {
            CheckCrc(chunk);
            ReadPalette(chunk);
        } else if (chunk.Is("GAMA")) {
            CheckCrc(chunk);
            ReadGamma(chunk);
        } else if (chunk.Is("BKGD")) {
            CheckCrc(chunk);
            ReadBackground(chunk);
        } else if (chunk.Is("TRNS")) {
            CheckCrc(chunk);
            ReadTransparency(chunk);
        } else if (chunk.Critical) {
            // An unknown critical chunk stops the load. Unknown ancillary chunks are skipped
            // without a CRC check.
            Fail(kCriticalChunk);
        }
    }
    if (!decoded_) Fail(kInvalidFormat);
}

// The image data inflates to one filter byte and the packed samples of every
// row of every pass. Image data that could not hold even that much even at
// deflate's largest ratio cannot fill the picture: such a file (a few bytes
// that claim a huge picture) is refused before the bitmap is allocated, so
// what a read allocates stays bounded by what its data can produce.
void PngLoader::CheckDataCanFill(uint32_t w, uint32_t h, uint64_t imageData) const {
    if (!scanHeaderValid_) return;  // the header's own checks report it
    const uint64_t bits = uint64_t(headerDepth_) * uint64_t(Samples(headerColorType_));
    uint64_t needed = 0;
    if (headerInterlace_ == 1) {
        for (const auto& p : kPasses) {
            if (uint32_t(p[0]) >= w || uint32_t(p[1]) >= h) continue;
            // The pass's column and row counts come from ceiling division. For width 10 in pass 1
            // (start 4, step 8), (10 - 4 + 7) / 8 gives 1 column.
            const uint64_t cols = (w - uint32_t(p[0]) + uint32_t(p[2]) - 1) / uint32_t(p[2]);
            const uint64_t rows = (h - uint32_t(p[1]) + uint32_t(p[3]) - 1) / uint32_t(p[3]);
            // Each row is one filter byte plus its packed samples rounded up to whole bytes.
            needed += rows * (1 + (cols * bits + 7) / 8);
        }
    } else {
        // Worked example: a 100 x 10 RGBA image at depth 8 needs 10 * (1 + 400) = 4010 bytes.
        // Three bytes of image data pass, since 3 * 1032 + 1032 = 4128, while two bytes allow only
        // 3096 and are refused.
        needed = uint64_t(h) * (1 + (uint64_t(w) * bits + 7) / 8);
    }
    // Keeps the largest possible stream (what a file could still fill).
    const uint64_t most = imageData * kMaxInflateRatio + kMaxInflateRatio;
    // Even with no image data at all, up to 1032 needed bytes pass, so very small images are never
    // refused here.
    if (needed <= most) return;
    char message[256];
    std::snprintf(message, sizeof message,
                  "Cannot load image. The PNG image data of %llu bytes cannot fill a %u x %u image: "
                  "it needs %llu bytes and deflate expands at most %llu:1.",
                  static_cast<unsigned long long>(imageData), w, h, static_cast<unsigned long long>(needed),
                  static_cast<unsigned long long>(kMaxInflateRatio));
    throw EInvalidGraphic(message);
}

// Only here is IHDR's CRC checked. The compression method and the filter method (Data[11]) must
// both be 0, and interlace must be 0 or 1.
void PngLoader::ReadHeader(const ChunkInfo& c) {
    CheckCrc(c);
    g_.Width = BE32(c.Data);
    g_.Height = BE32(c.Data + 4);
    g_.BitDepth = c.Data[8];
    g_.ColorType = c.Data[9];
    g_.Compression = c.Data[10];
    g_.Interlace = c.Data[12];
    if (g_.Compression != 0) Fail(kNoCompressionScheme);
    if (!ValidFormat(g_.ColorType, g_.BitDepth)) Fail(kBadColorFormat);
    if (c.Data[11] != 0 || g_.Interlace > 1) Fail(kInvalidFormat);
    // PixelBits is the bitmap's storage per pixel, not the file's. Grey and palette depths 2 and 4
    // share 4 bits, and 8 or 16-bit grey use 8. RGB uses 24 bits and RGBA 32, with 16-bit colour
    // samples reduced to 8 bits.
    switch (g_.ColorType) {
        case 0:
        case 3: g_.PixelBits = g_.BitDepth == 1 ? 1 : g_.BitDepth <= 4 ? 4 : 8; break;
        case 4: g_.PixelBits = 8; break;  // grey with alpha: the grey only, its alpha samples are dropped
        case 2: g_.PixelBits = 24; break;
        default: g_.PixelBits = 32; break;
    }
}

// Any PLTE must hold 1 to 256 RGB triples, even in formats that ignore it. For palette images it
// may not hold more entries than the depth can index, so at most 4 at depth 2. Entries are stored
// as 0xRRGGBB.
void PngLoader::ReadPalette(const ChunkInfo& c) {
    size_t entries = c.Length / 3;
    if (c.Length % 3 != 0 || entries == 0 || entries > 256) Fail(kBadPalette);
    if (g_.ColorType != 3) return;
    if (entries > (size_t(1) << g_.BitDepth)) Fail(kBadPalette);
    // A later PLTE replaces the entries of an earlier one.
    plte_.clear();
    for (size_t i = 0; i < entries; ++i) {
        const uint8_t* p = c.Data + 3 * i;
        plte_.push_back(uint32_t(p[2]) | uint32_t(p[1]) << 8 | uint32_t(p[0]) << 16);
    }
}

void PngLoader::ReadGamma(const ChunkInfo& c) {
    if (c.Length < 4) return;
    uint32_t v = BE32(c.Data);
    if (v == 0 || v > 0x7FFFFFFF) return;  // no usable exponent
    // The file gamma is stored times 100000 and the display gamma is fixed at 2.2. A file gamma of
    // 1.0 gives the exponent 1 / 2.2, which maps 128 to 186.
    const double fileGamma = v / 100000.0, displayGamma = 2.2;
    const double exponent = 1.0 / (fileGamma * displayGamma);
    for (int i = 0; i < 256; ++i)
        gamma_[i] = uint8_t(std::clamp(std::lround(std::pow(i / 255.0, exponent) * 255), 0L, 255L));
    gammaOn_ = true;
}

// bKGD is converted to 8-bit terms. For grey, 2-bit levels 0..3 are scaled by 5 onto the 16 levels
// of the 4-bit palette (3 gives 15), and 16-bit levels are reduced. The level becomes both a
// palette index, clamped to the palette size, and a grey colour; PrepareBitmap then prefers the
// index.
void PngLoader::ReadBackground(const ChunkInfo& c) {
    switch (g_.ColorType) {
        case 0:
        case 4: {
            if (c.Length < 2) return;
            uint32_t v = BE16(c.Data);
            if (g_.BitDepth == 16) v = Reduce16(v);
            else if (g_.BitDepth == 2) v = v * 15 / 3;
            v = std::min<uint32_t>(v, 255);
            backgroundIndex_ = int(std::min<uint32_t>(v, (1u << g_.PixelBits) - 1));
            g_.BackgroundColor = TColor(v | v << 8 | v << 16);
            break;
        }
        // Each 16-bit channel is reduced and 8-bit channels are capped at 255. The colour is
        // assembled with red in the low byte.
        case 2:
        case 6: {
            if (c.Length < 6) return;
            uint32_t rgb[3];
            for (int i = 0; i < 3; ++i) {
                uint32_t v = BE16(c.Data + 2 * i);
                rgb[i] = g_.BitDepth == 16 ? Reduce16(v) : std::min<uint32_t>(v, 255);
            }
            g_.BackgroundColor = TColor(rgb[0] | rgb[1] << 8 | rgb[2] << 16);
            break;
        }
        case 3:
            if (c.Length < 1) return;
            // For palette images bKGD is an index. One beyond the palette is replaced by the
            // nearest-colour search in PrepareBitmap.
            backgroundIndex_ = c.Data[0];
            break;
    }
}

// Grey and RGB images get a single transparent colour, reduced to 8 bits as the background is.
// Palette images get an alpha per entry.
void PngLoader::ReadTransparency(const ChunkInfo& c) {
    switch (g_.ColorType) {
        case 0: {
            if (c.Length < 2) return;
            uint32_t v = BE16(c.Data);
            if (g_.BitDepth == 16) v = Reduce16(v);
            else if (g_.BitDepth == 2) v = v * 15 / 3;
            v = std::min<uint32_t>(v, 255);
            g_.TransparentColor = TColor(v | v << 8 | v << 16);
            g_.Transparent = true;
            break;
        }
        case 2: {
            if (c.Length < 6) return;
            uint32_t rgb[3];
            for (int i = 0; i < 3; ++i) {
                uint32_t v = BE16(c.Data + 2 * i);
                rgb[i] = g_.BitDepth == 16 ? Reduce16(v) : std::min<uint32_t>(v, 255);
            }
            g_.TransparentColor = TColor(rgb[0] | rgb[1] << 8 | rgb[2] << 16);
            g_.Transparent = true;
            break;
        }
        case 3: {
            // Entries that tRNS does not list stay opaque, and bytes beyond 256 are ignored.
            g_.AlphaTable.fill(255);
            size_t n = std::min<size_t>(c.Length, 256);
            std::memcpy(g_.AlphaTable.data(), c.Data, n);
            g_.HasAlphaTable = true;
            break;
        }
        default: break;  // ignored for grey with alpha and RGBA
    }
}

// The pixel buffer is allocated zeroed, with an allocation failure reported as a format error.
// Formats of up to 8 bits also get their palette. The result fill_ is the pixel written where no
// image data arrives.
void PngLoader::PrepareBitmap() {
    const size_t bpp = g_.BytesPerPixel();
    try {
        g_.Pixels.assign(size_t(g_.Width) * g_.Height * bpp, 0);
    } catch (const std::bad_alloc&) {
        Fail(kInvalidFormat);
    }
    uint8_t fill[4] = {0, 0, 0, 0};
    if (g_.PixelBits <= 8) {
        const size_t n = size_t(1) << g_.PixelBits;
        // The palette always has 2^PixelBits entries; a shorter PLTE, or none at all, leaves the
        // remaining entries black.
        g_.Palette.assign(n, 0);
        if (g_.ColorType == 3) {
            std::copy(plte_.begin(), plte_.end(), g_.Palette.begin());
        } else {
            for (size_t k = 0; k < n; ++k) {
                // Grey levels are spread evenly over 0..255 and then passed through the gamma
                // table. With 16 entries, entry 5 is 5 * 255 / 15 = 85 before gamma.
                uint8_t level = Gamma(uint8_t(k * 255 / (n - 1)));
                g_.Palette[k] = uint32_t(level) * 0x010101u;
            }
        }
        int index = backgroundIndex_;
        // Without a usable index, the nearest entry by squared RGB distance is taken, and ties
        // keep the lower index. BackgroundColor holds red in its low byte while palette entries
        // hold it in the high byte, so the comparison goes through SwapRedBlue.
        if (index < 0 || size_t(index) >= n) {
            // The entry nearest to the background colour.
            uint32_t bg = SwapRedBlue(uint32_t(g_.BackgroundColor));
            int64_t best = INT64_MAX;
            for (size_t k = 0; k < n; ++k) {
                int64_t d = 0;
                for (int s = 0; s < 24; s += 8) {
                    int64_t e = int64_t((g_.Palette[k] >> s) & 0xFF) - int64_t((bg >> s) & 0xFF);
                    d += e * e;
                }
                if (d < best) {
                    best = d;
                    index = int(k);
                }
            }
        }
        // For palette formats the fill is just the index. BackgroundColor is reset to that entry's
        // colour so it matches what the fill shows.
        fill[0] = uint8_t(index);
        uint32_t c = g_.Palette[size_t(index)];
        g_.BackgroundColor = TColor(SwapRedBlue(c));
    } else {
        uint32_t c = uint32_t(g_.BackgroundColor);
        // For 24 and 32-bit formats the fill bytes are B, G, R, taking red from BackgroundColor's
        // low byte; the fourth byte stays 0.
        fill[0] = uint8_t(c >> 16);
        fill[1] = uint8_t(c >> 8);
        fill[2] = uint8_t(c);
    }
    std::memcpy(fill_, fill, sizeof fill_);
}

// Rows from firstRow on take the background (pixels no image data reached).
void PngLoader::FillBackground(uint32_t firstRow) {
    if (firstRow >= g_.Height) return;
    const size_t bpp = g_.BytesPerPixel(), rowBytes = size_t(g_.Width) * bpp;
    uint8_t* start = g_.Pixels.data() + size_t(firstRow) * rowBytes;
    uint8_t* end = g_.Pixels.data() + g_.Pixels.size();
    // When every byte of the fill is the same (always true for one-byte pixels), one memset covers
    // all the remaining rows. Otherwise the first row is built pixel by pixel and then copied
    // down.
    if (std::all_of(fill_ + 1, fill_ + bpp, [&](uint8_t b) { return b == fill_[0]; })) {
        std::memset(start, fill_[0], size_t(end - start));
        return;
    }
    for (size_t i = 0; i < rowBytes; i += bpp) std::memcpy(start + i, fill_, bpp);
    for (uint8_t* row = start + rowBytes; row < end; row += rowBytes) std::memcpy(row, start, rowBytes);
}

// The filters with the pixel distance D (bytes per complete pixel, at least
// one) known to the compiler; the first D bytes, which have no left
// neighbour, are done apart, so the loops carry no bounds tests.
template <size_t D>
void UnfilterRow(uint8_t* row, const uint8_t* prev, size_t bytes, int filter) {
    // head counts the leading bytes that have no left neighbour. It is capped by the row length
    // for rows shorter than one pixel.
    const size_t head = std::min(D, bytes);
    switch (filter) {
        case 0: break;
        case 1:
            // Sub adds the byte one pixel to the left; the first D bytes stay as they are.
            for (size_t i = D; i < bytes; ++i) row[i] = uint8_t(row[i] + row[i - D]);
            break;
        case 2:
            // Up adds the byte above. prev is all zeros for the first row of each pass.
            for (size_t i = 0; i < bytes; ++i) row[i] = uint8_t(row[i] + prev[i]);
            break;
        case 3:
            for (size_t i = 0; i < head; ++i) row[i] = uint8_t(row[i] + (prev[i] >> 1));
            // Average adds in unsigned so that the sum of two bytes does not wrap before it is
            // halved.
            for (size_t i = D; i < bytes; ++i) row[i] = uint8_t(row[i] + ((unsigned(row[i - D]) + prev[i]) >> 1));
            break;
        case 4:
            for (size_t i = 0; i < head; ++i) row[i] = uint8_t(row[i] + prev[i]);  // a = c = 0: b wins
            for (size_t i = D; i < bytes; ++i) {
                const int a = row[i - D], b = prev[i], c = prev[i - D];
                // pa, pb and pc are the distances from a + b - c to a, b and c. Ties prefer a,
                // then b.
                const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
                const int pred = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                row[i] = uint8_t(row[i] + pred);
            }
            break;
        // A filter type above 4 is a format error.
        default: Fail(kInvalidFormat);
    }
}

void PngLoader::Unfilter(uint8_t* row, const uint8_t* prev, size_t bytes, int filter) const {
    // D is whole bytes per pixel, at least 1. Depths below 8 give 1; 16-bit grey gives 2, grey
    // with alpha 4, RGB 6 and RGBA 8, and the default case takes 8.
    switch (std::max<size_t>(1, size_t(g_.BitDepth) * Samples(g_.ColorType) / 8)) {
        case 1: UnfilterRow<1>(row, prev, bytes, filter); break;
        case 2: UnfilterRow<2>(row, prev, bytes, filter); break;
        case 3: UnfilterRow<3>(row, prev, bytes, filter); break;
        case 4: UnfilterRow<4>(row, prev, bytes, filter); break;
        case 6: UnfilterRow<6>(row, prev, bytes, filter); break;
        default: UnfilterRow<8>(row, prev, bytes, filter); break;
    }
}

// Sample `index` of a row (samples counted across pixels), at the file's depth.
uint32_t PngLoader::Sample(const uint8_t* row, size_t index) const {
    // Samples narrower than a byte are packed from the most significant bit. At depth 2, index 5
    // starts at bit 10, so it is byte 1 shifted right by 8 - 2 - 2 = 4.
    switch (g_.BitDepth) {
        case 16: return BE16(row + 2 * index);
        case 8: return row[index];
        default: {
            const size_t bit = index * g_.BitDepth;
            const unsigned shift = 8 - g_.BitDepth - unsigned(bit % 8);
            return (row[bit / 8] >> shift) & ((1u << g_.BitDepth) - 1);
        }
    }
}

// The row's count pixels are written from column x0 every dx columns, so an interlace pass fills
// its scattered pixels in place. Output is B, G, R(, A). Gamma touches only colour channels; grey
// gets it through its palette instead.
void PngLoader::ConvertRow(const uint8_t* row, uint32_t y, uint32_t x0, uint32_t dx, uint32_t count) {
    const size_t bpp = g_.BytesPerPixel();
    uint8_t* out = g_.Pixels.data() + (size_t(y) * g_.Width + x0) * bpp;
    const size_t step = size_t(dx) * bpp;
    const bool wide = g_.BitDepth == 16;
    auto eight = [&](size_t index) { return wide ? Reduce16(Sample(row, index)) : uint8_t(Sample(row, index)); };
    if (g_.BitDepth == 8) {  // the common depth, without the per-sample dispatch
        switch (g_.ColorType) {
            case 0:
            case 3:
                // At depth 8, grey and palette samples are already the bitmap's one-byte indices.
                if (dx == 1) std::memcpy(out, row, count);
                else
                    for (uint32_t i = 0; i < count; ++i, out += step) *out = row[i];
                return;
            case 2:
                if (gammaOn_) {
                    for (uint32_t i = 0; i < count; ++i, out += step, row += 3)
                        out[0] = gamma_[row[2]], out[1] = gamma_[row[1]], out[2] = gamma_[row[0]];
                } else {
                    for (uint32_t i = 0; i < count; ++i, out += step, row += 3)
                        out[0] = row[2], out[1] = row[1], out[2] = row[0];
                }
                return;
            case 4:
                // For grey with alpha only the grey byte is kept.
                for (uint32_t i = 0; i < count; ++i, out += step, row += 2) *out = row[0];
                return;
            case 6:
                if (gammaOn_) {
                    for (uint32_t i = 0; i < count; ++i, out += step, row += 4)
                        out[0] = gamma_[row[2]], out[1] = gamma_[row[1]], out[2] = gamma_[row[0]], out[3] = row[3];
                } else {
                    for (uint32_t i = 0; i < count; ++i, out += step, row += 4) {
                        uint32_t v;
                        std::memcpy(&v, row, 4);  // R G B A -> B G R A: swap bytes 0 and 2
                        v = (v & 0xFF00FF00u) | (v >> 16 & 0xFFu) | (v & 0xFFu) << 16;
                        std::memcpy(out, &v, 4);
                    }
                }
                return;
        }
    }
    switch (g_.ColorType) {
        case 0:
            // At depths 1 and 4, grey samples are used directly as palette indices.
            for (uint32_t i = 0; i < count; ++i, out += step) {
                uint32_t v = Sample(row, i);
                if (wide) v = Reduce16(v);
                else if (g_.BitDepth == 2) v *= 5;  // onto the 16 levels of the 4-bit palette
                *out = uint8_t(v);
            }
            break;
        case 3:
            for (uint32_t i = 0; i < count; ++i, out += step) *out = uint8_t(Sample(row, i));
            break;
        case 2:
            for (uint32_t i = 0; i < count; ++i, out += step) {
                // The file's R, G, B order becomes B, G, R in the bitmap, so sample 3i (red) goes
                // to out[2].
                out[2] = Gamma(eight(3 * size_t(i)));
                out[1] = Gamma(eight(3 * size_t(i) + 1));
                out[0] = Gamma(eight(3 * size_t(i) + 2));
            }
            break;
        case 4:
            for (uint32_t i = 0; i < count; ++i, out += step) *out = eight(2 * size_t(i));
            break;
        case 6:
            for (uint32_t i = 0; i < count; ++i, out += step) {
                out[2] = Gamma(eight(4 * size_t(i)));
                out[1] = Gamma(eight(4 * size_t(i) + 1));
                out[0] = Gamma(eight(4 * size_t(i) + 2));
                out[3] = eight(4 * size_t(i) + 3);
            }
            break;
    }
}

// Inflates the run of consecutive IDAT chunks one row at a time (filter byte plus packed bytes)
// into row, with prev holding the row above. Running short of data is not an error: decoding
// stops, and the pixels not reached keep the background.
void PngLoader::DecodeImage(ChunkReader& reader, const ChunkInfo&) {
    decoded_ = true;
    // The bitmap is prepared only at the first IDAT, so the palette, gamma and background read
    // before it are the ones used.
    PrepareBitmap();
    // Interlaced pictures are filled in pass by pass: the background goes in
    // first. Plain ones fill rows in order; only those after the last decoded
    // row need it.
    uint32_t rowsDone = 0;
    if (g_.Interlace) FillBackground(0);
    TLZ77Decoder decoder;
    decoder.DecodeInit();

    const uint8_t* in = nullptr;
    size_t avail = 0;
    // The next IDAT chunk's data, CRC-checked; false when the run of IDAT ends.
    auto refill = [&]() {
        ChunkInfo c;
        // Zero-length IDAT chunks are CRC-checked and skipped. The loop stops at the first chunk
        // that is not IDAT and leaves it for Run.
        while (reader.Peek(c) && c.Is("IDAT")) {
            reader.Next();
            CheckCrc(c);
            in = c.Data;
            avail = c.Length;
            if (avail > 0) return true;
        }
        return false;
    };

    const int bitsPerPixel = g_.BitDepth * Samples(g_.ColorType);
    std::vector<uint8_t> row, prev;
    bool streamEnded = false, dataOver = false;
    for (int pass = 0; pass < (g_.Interlace ? 7 : 1) && !dataOver; ++pass) {
        uint32_t x0 = 0, y0 = 0, dx = 1, dy = 1;
        if (g_.Interlace) {
            x0 = uint32_t(kPasses[pass][0]);
            y0 = uint32_t(kPasses[pass][1]);
            dx = uint32_t(kPasses[pass][2]);
            dy = uint32_t(kPasses[pass][3]);
        }
        if (x0 >= g_.Width || y0 >= g_.Height) continue;  // pass empty in columns or rows
        const uint32_t count = (g_.Width - x0 + dx - 1) / dx;
        // Row bytes come from the pass's pixel count: 10 pixels at 2 bits give (20 + 7) / 8 = 3
        // bytes. Both buffers hold one more byte for the filter type.
        const size_t bytes = (uint64_t(count) * uint64_t(bitsPerPixel) + 7) / 8;
        row.assign(bytes + 1, 0);
        // prev is zeroed at the start of every pass, since the first row of a pass has no row
        // above it.
        prev.assign(bytes + 1, 0);
        for (uint32_t y = y0; y < g_.Height; y += dy) {
            uint8_t* out = row.data();
            size_t left = row.size();
            // A row may span several chunks. Decode moves out, left, in and avail forward by
            // itself.
            while (left > 0) {
                if (avail == 0 && !refill()) {
                    dataOver = true;
                    break;
                }
                decoder.Decode(in, avail, out, left);
                int r = decoder.ZLibResult();
                if (r == Z_STREAM_END) {
                    streamEnded = true;
                    // Compressed bytes left in the chunk after the stream's end are an error. A
                    // stream that ends before the row is full means the data has run out.
                    if (avail > 0) Fail(kExtraData);
                    if (left > 0) dataOver = true;
                    break;
                }
                // Z_BUF_ERROR is tolerated as a call that could not progress; the loop refills the
                // input once avail is 0.
                if (r != Z_OK && r != Z_BUF_ERROR) Fail(kCompressionError);
            }
            if (dataOver) break;  // the rest keeps the background
            // row[0] holds the filter type. The data starts one byte later in both buffers, and
            // prev's extra byte keeps the two offsets equal.
            Unfilter(row.data() + 1, prev.data() + 1, bytes, row[0]);
            ConvertRow(row.data() + 1, y, x0, dx, count);
            // The unfiltered row becomes prev for the next row, which Up, Average and Paeth read.
            std::swap(row, prev);
            // For plain images, this marks where FillBackground starts if the data runs out.
            // Interlaced images were filled before decoding began.
            rowsDone = y + 1;
        }
    }
    if (!g_.Interlace) FillBackground(rowsDone);
    // Finish the stream over the remaining image data: data after its end is
    // an error; surplus pixels are ignored.
    uint8_t scratch[256];
    // Inflates into a scratch buffer to reach the stream's end and catch compressed data that
    // follows it. The loop stops as soon as a call yields any output, which can only be surplus
    // pixels.
    while (!streamEnded && (avail > 0 || refill())) {
        uint8_t* out = scratch;
        size_t left = sizeof scratch;
        decoder.Decode(in, avail, out, left);
        int r = decoder.ZLibResult();
        if (r == Z_STREAM_END) {
            streamEnded = true;
            if (avail > 0) Fail(kExtraData);
        } else if (r != Z_OK && r != Z_BUF_ERROR) {
            Fail(kCompressionError);
        }
        if (left < sizeof scratch) break;
    }
    // Any remaining IDAT chunks of the run are CRC-checked and skipped, so Run resumes at the
    // chunk after them.
    while (refill()) {
    }
    decoder.DecodeEnd();
}

}  // namespace

void TPNGGraphic::Clear() {
    Width = Height = 0;
    BitDepth = ColorType = Compression = Interlace = 0;
    HasGamma = false;
    PixelBits = 0;
    Palette.clear();
    Pixels.clear();
    // AlphaTable is reset to all opaque and the background to 0xFFFFFF.
    AlphaTable.fill(255);
    HasAlphaTable = false;
    BackgroundColor = 0xFFFFFF;
    TransparentColor = skNoColor;
    Transparent = false;
}

// The graphic is cleared before loading and again on any exception, so a failed load never leaves
// it half-filled; the exception is rethrown unchanged.
void TPNGGraphic::LoadFromStream(const uint8_t* data, size_t size) {
    Clear();
    try {
        PngLoader(*this, data, size).Run();
    } catch (...) {
        Clear();
        throw;
    }
}

void TPNGGraphic::LoadFromFile(const std::string& fileName) {
    // The whole file is read into memory, and bytes outlives the load whose chunk pointers point
    // into it.
    const std::vector<uint8_t> bytes = ReadFileBytes(fileName);
    LoadFromStream(bytes.data(), bytes.size());
}

void CopyPngAlphaToBitmap(TBitmap32& target, const TPNGGraphic& g) {
    // An empty graphic, or a size that target cannot take, leaves target at 0 x 0.
    if (g.Empty() || !target.SetSize(int(g.Width), int(g.Height))) {
        target.SetSize(0, 0);
        return;
    }
    TImageView32 v = target.View();
    const size_t bpp = g.BytesPerPixel();
    const bool alphaTable = g.ColorType == 3 && g.HasAlphaTable;
    // With a gAMA chunk and no palette alpha, each pixel becomes black, with alpha 255 minus the
    // byte at bit 16 of c. That byte is red for both the 3-byte path and palette entries.
    const bool shadow = !alphaTable && g.HasGamma;  // grey shadow images: black, alpha 255 - red
    auto put = [shadow](uint8_t* t, uint32_t c, uint8_t alpha) {
        if (shadow) {
            alpha = uint8_t(255 - ((c >> 16) & 0xFF));
            c = 0;
        }
        t[0] = uint8_t(c);
        t[1] = uint8_t(c >> 8);
        t[2] = uint8_t(c >> 16);
        t[3] = alpha;
    };
    if (bpp == 4) {
        // 32-bit pixels are copied as they are, with their own alpha; the shadow rule is not
        // applied to them.
        for (uint32_t y = 0; y < g.Height; ++y) std::memcpy(v.Pixel(0, int(y)), g.Row(y), size_t(g.Width) * 4);
    } else if (bpp == 3) {
        for (uint32_t y = 0; y < g.Height; ++y) {
            const uint8_t* s = g.Row(y);
            uint8_t* t = v.Pixel(0, int(y));
            if (shadow) {
                for (uint32_t x = 0; x < g.Width; ++x, s += 3, t += 4)
                    put(t, uint32_t(s[0]) | uint32_t(s[1]) << 8 | uint32_t(s[2]) << 16, 255);
            } else {
                for (uint32_t x = 0; x < g.Width; ++x, s += 3, t += 4) t[0] = s[0], t[1] = s[1], t[2] = s[2], t[3] = 255;
            }
        }
    } else {
        // One 32-bit pixel per possible index.
        uint8_t lut[256][4];
        // Palette formats go through a 256-entry table indexed by the stored byte. Entries past
        // the palette are black, and alpha comes from tRNS only for palette images.
        for (size_t i = 0; i < 256; ++i)
            put(lut[i], i < g.Palette.size() ? g.Palette[i] : 0, alphaTable ? g.AlphaTable[i] : 255);
        for (uint32_t y = 0; y < g.Height; ++y) {
            const uint8_t* s = g.Row(y);
            uint8_t* t = v.Pixel(0, int(y));
            for (uint32_t x = 0; x < g.Width; ++x, t += 4) std::memcpy(t, lut[s[x]], 4);
        }
    }
}

// Returns false, with target emptied, when parsing throws an Exception. Otherwise it returns
// whether the copy produced any pixels.
bool LoadPngToBitmap(TBitmap32& target, const uint8_t* data, size_t size) {
    TPNGGraphic g;
    try {
        g.LoadFromStream(data, size);
    } catch (const Exception&) {
        target.SetSize(0, 0);
        return false;
    }
    CopyPngAlphaToBitmap(target, g);
    return !target.View().Empty();
}

}  // namespace ad::skin
