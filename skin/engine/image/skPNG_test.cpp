// Tests of the PNG reader over generated files: every colour type and depth,
// Adam7 against plain rows, chunk rules, transparency, gamma and bad input.
#include "skin/engine/image/skPNG.h"

#include <gtest/gtest.h>

#include <cmath>

#include "skin/engine/testkit/PngTestWriter.h"
#include "testsupport/AllocationMeter.h"

// Px packs four 8-bit channels with blue in the low byte and alpha in the high byte, the layout
// GetPixel32 is compared against. For example, Px(30, 20, 10, 255) is 0xFF0A141E.
AD_DEFINE_ALLOCATION_METER()

namespace ad::skin {
namespace {

using pngtest::Bytes;

uint32_t Px(int b, int g, int r, int a) { return uint32_t(b) | uint32_t(g) << 8 | uint32_t(r) << 16 | uint32_t(a) << 24; }

// Palette used for indexed pictures: entry i is (i*3, 255-i, i*7) in RGB.
uint32_t PaletteRgb(int i) { return uint32_t(i * 3 % 256) << 16 | uint32_t(255 - i) << 8 | uint32_t(i * 7 % 256); }

// PaletteChunk builds a palette chunk of the given length from PaletteRgb, so that entry i is what
// Expected predicts for index i. Callers pass 1 << depth entries when every index the depth allows
// must be backed.
Bytes PaletteChunk(int entries) {
    std::vector<uint32_t> rgb;
    for (int i = 0; i < entries; ++i) rgb.push_back(PaletteRgb(i));
    return pngtest::Palette(rgb);
}

// Loads and converts to 32 bits; fails the test on an exception.
TBitmap32 Load(const Bytes& png, TPNGGraphic* keep = nullptr) {
    TPNGGraphic g;
    g.LoadFromStream(png.data(), png.size());
    TBitmap32 bmp;
    CopyPngAlphaToBitmap(bmp, g);
    // The graphic is copied out only after conversion, so callers can inspect PixelBits,
    // Transparent, TransparentColor or HasGamma of the decoded file.
    if (keep) *keep = g;
    return bmp;
}

// LoadError returns the message of the thrown Exception, or an empty string when loading succeeds.
// Callers therefore use "" to assert success. It also checks that a failed load leaves the graphic
// empty.
std::string LoadError(const Bytes& png) {
    TPNGGraphic g;
    try {
        g.LoadFromStream(png.data(), png.size());
    } catch (const Exception& e) {
        EXPECT_TRUE(g.Empty());
        return e.Message;
    }
    return "";
}

// The 32-bit pixel a picture's samples should give (no gamma).
uint32_t Expected(const pngtest::Image& img, int x, int y) {
    const int d = img.BitDepth;
    // The mask keeps only the low BitDepth bits of each generated sample, since the generator
    // returns wider values. For depth 4 the mask is 0xF.
    const uint32_t mask = d == 16 ? 0xFFFF : (1u << d) - 1;
    auto s = [&](int c) {
        uint32_t v = img.Sample(x, y, c) & mask;
        // 16-bit samples are scaled down by v * 255 / 65535 with integer division, so 32768 gives
        // 127. Lower depths pass through unscaled here; only grey levels are stretched below.
        return d == 16 ? int(v * 255 / 65535) : int(v);
    };
    switch (img.ColorType) {
        case 0: {
            // Grey below 8 bits is stretched to the full 0..255 range by multiplying by 255 / (2^d
            // - 1). For example, a depth-2 sample of 3 gives 255, and a depth-4 sample of 15 gives
            // 255.
            int level = d == 1 ? s(0) * 255 : d == 2 ? s(0) * 85 : d == 4 ? s(0) * 17 : s(0);
            return Px(level, level, level, 255);
        }
        case 3: {
            // The index was masked to the depth, so it is always below the 1 << depth palette
            // entries the format test writes. PaletteRgb stores red in bits 16..23, which is why
            // the bytes are unpacked in reverse.
            uint32_t rgb = PaletteRgb(s(0));
            return Px(int(rgb & 0xFF), int(rgb >> 8 & 0xFF), int(rgb >> 16), 255);
        }
        // Samples 0, 1 and 2 are red, green and blue, so they are passed to Px in the reverse
        // order.
        case 2: return Px(s(2), s(1), s(0), 255);
        case 4: return Px(s(0), s(0), s(0), 255);  // the alpha samples are dropped
        // Only colour type 6 (RGBA) remains here, and it keeps its fourth sample as alpha.
        default: return Px(s(2), s(1), s(0), s(3));
    }
}

TEST(skPNG, EveryFormatAndInterlace) {
    const struct {
        int type, depth;
    } formats[] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1}, {3, 2},
                   {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
    // The sizes include 1x1 and narrow or short pictures, where some Adam7 passes hold no pixels
    // at all.
    const std::pair<int, int> sizes[] = {{1, 1}, {3, 2}, {9, 9}, {13, 6}, {2, 17}};
    for (const auto& f : formats) {
        for (auto [w, h] : sizes) {
            for (int filter : {-1, 0, 4}) {
                pngtest::Image img;
                img.Width = w;
                img.Height = h;
                img.ColorType = f.type;
                img.BitDepth = f.depth;
                img.Filter = filter;
                img.Sample = [&](int x, int y, int c) {
                    // Multiplying x by 2654435761 spreads neighbouring pixels over the 32-bit
                    // range, and the shift keeps high bits that Expected then masks to the depth.
                    // For example, at depth 8 with x=1, y=0, c=0: 2654435761 >> 13 = 324028, and
                    // the low byte of that is 188.
                    return uint32_t(x * 2654435761u + y * 40503u + c * 977u) >> (f.depth == 16 ? 8 : 13);
                };
                pngtest::Extras extras;
                if (f.type == 3) extras.Before.push_back(PaletteChunk(1 << f.depth));
                // Both interlace settings encode the same img and are checked against the same
                // Expected, so Adam7 and plain row order must decode to identical pixels.
                for (int interlace : {0, 1}) {
                    img.Interlace = interlace;
                    SCOPED_TRACE(testing::Message() << "type " << f.type << " depth " << f.depth << " "
                                                    << w << "x" << h << " filter " << filter
                                                    << " interlace " << interlace);
                    TPNGGraphic g;
                    TBitmap32 bmp = Load(pngtest::Write(img, extras), &g);
                    ASSERT_EQ(bmp.Width(), w);
                    ASSERT_EQ(bmp.Height(), h);
                    // Expected storage: RGB keeps 24 bits, RGBA 32, and grey with alpha 8. The
                    // other types follow depth: 1 stays 1, 2 and 4 become 4, and 8 and 16 become
                    // 8.
                    EXPECT_EQ(g.PixelBits, f.type == 2 ? 24 : f.type == 6 ? 32 : f.type == 4 ? 8
                                               : f.depth == 1 ? 1 : f.depth <= 4 ? 4 : 8);
                    for (int y = 0; y < h; ++y)
                        for (int x = 0; x < w; ++x)
                            ASSERT_EQ(GetPixel32(bmp.View(), x, y), Expected(img, x, y)) << x << "," << y;
                }
            }
        }
    }
}

// Rgb builds a colour-type-2 picture of the given size, leaving depth, samples, filter and
// interlace at the Image defaults.
pngtest::Image Rgb(int w, int h) {
    pngtest::Image img;
    img.Width = w;
    img.Height = h;
    img.ColorType = 2;
    return img;
}

TEST(skPNG, ChunkRules) {
    pngtest::Image img = Rgb(4, 3);
    // The image data is compressed once and reused, so the cases below differ only in how the
    // chunks around it are framed.
    Bytes z = pngtest::Deflate(pngtest::ScanLines(img));
    // assemble writes the signature and header, then the given chunks verbatim; it adds no IEND of
    // its own.
    auto assemble = [&](std::vector<Bytes> chunks) {
        Bytes out = pngtest::Signature();
        Bytes h = pngtest::Header(img);
        out.insert(out.end(), h.begin(), h.end());
        for (const Bytes& c : chunks) out.insert(out.end(), c.begin(), c.end());
        return out;
    };
    // (3, 2) is the last pixel of the 4x3 picture, so matching it shows the whole stream was
    // decoded.
    const uint32_t corner = Expected(img, 3, 2);
    // Lower-case types, a text chunk, image data split into one-byte chunks.
    Bytes lower = assemble({pngtest::Chunk("tEXt", {'a', 0, 'b'}), pngtest::Chunk("idat", z),
                            pngtest::Chunk("iend", {})});
    EXPECT_EQ(GetPixel32(Load(lower).View(), 3, 2), corner);
    pngtest::Extras split;
    split.Split = 1;
    EXPECT_EQ(GetPixel32(Load(pngtest::Write(img, split)).View(), 3, 2), corner);

    const struct {
        std::vector<Bytes> chunks;
        const char* message;
    } bad[] = {
        {{pngtest::Chunk("cHNK", {}), pngtest::Chunk("IDAT", z), pngtest::Chunk("IEND", {})}, ""},
        {{pngtest::Chunk("CHNK", {}), pngtest::Chunk("IDAT", z), pngtest::Chunk("IEND", {})},
         "Cannot load PNG image. Unexpected but critical chunk detected."},
        {{pngtest::Chunk("IDAT", z, true), pngtest::Chunk("IEND", {})},
         "Cannot load image. CRC error found in PNG file."},
        {{pngtest::Chunk("PLTE", Bytes(10, 1)), pngtest::Chunk("IDAT", z), pngtest::Chunk("IEND", {})},
         "Cannot load image. Palette in PNG file is invalid."},
        {{pngtest::Chunk("PLTE", Bytes(3 * 257, 1)), pngtest::Chunk("IDAT", z), pngtest::Chunk("IEND", {})},
         "Cannot load image. Palette in PNG file is invalid."},
        {{pngtest::Chunk("IEND", {})}, "Cannot load image. Invalid or unexpected PNG image format."},
        {{pngtest::Chunk("IDAT", z)}, "Cannot load image. Invalid or unexpected PNG image format."},
        {{pngtest::Chunk("IDAT", Bytes{0x78, 0x9C, 0xFF, 0xFF, 0xFF}), pngtest::Chunk("IEND", {})},
         "Cannot load image. Compression error found in PNG file."},
    };
    for (const auto& c : bad) EXPECT_EQ(LoadError(assemble(c.chunks)), c.message);

    // Data after the end of the compressed stream.
    Bytes extra = z;
    // Two zero bytes follow the end of the deflate stream inside the same IDAT.
    extra.push_back(0);
    extra.push_back(0);
    EXPECT_EQ(LoadError(assemble({pngtest::Chunk("IDAT", extra), pngtest::Chunk("IEND", {})})),
              "Cannot load image. Extra compressed data found in PNG file.");

    // A chunk whose length runs past the end of the file.
    Bytes lying = assemble({pngtest::Chunk("IDAT", z), pngtest::Chunk("IEND", {})});
    // The signature (8 bytes) plus the whole IHDR chunk (4 + 4 + 13 + 4 = 25 bytes) end at offset
    // 33. So byte 33 is the top byte of the IDAT length, and 0x7F makes that length at least
    // 0x7F000000.
    lying[33] = 0x7F;
    EXPECT_EQ(LoadError(lying), "Cannot load image. Invalid or unexpected PNG image format.");
}

TEST(skPNG, HeaderErrors) {
    auto withHeader = [](int w, int h, int depth, int type, int compression, int interlace) {
        Bytes out = pngtest::Signature();
        Bytes d;
        pngtest::PutU32(d, uint32_t(w));
        pngtest::PutU32(d, uint32_t(h));
        // The header bytes are, in order, depth, colour type, compression, filter method (always 0
        // here) and interlace.
        for (int v : {depth, type, compression, 0, interlace}) d.push_back(uint8_t(v));
        for (const Bytes& c : {pngtest::Chunk("IHDR", d), pngtest::Chunk("IEND", {})}) out.insert(out.end(), c.begin(), c.end());
        return out;
    };
    const char* invalid = "Cannot load image. Invalid or unexpected PNG image format.";
    const struct {
        Bytes png;
        const char* message;
    } cases[] = {
        {{}, invalid},
        {pngtest::Signature(), invalid},
        {withHeader(0, 5, 8, 2, 0, 0), invalid},
        {withHeader(5, 0, 8, 2, 0, 0), invalid},
        {withHeader(40000, 1, 8, 2, 0, 0), invalid},
        {withHeader(30000, 30000, 8, 2, 0, 0), invalid},
        {withHeader(-1, -1, 8, 2, 0, 0), invalid},
        {withHeader(5, 5, 8, 2, 0, 2), invalid},
        {withHeader(5, 5, 16, 3, 0, 0), "Invalid color format in PNG file."},
        {withHeader(5, 5, 4, 2, 0, 0), "Invalid color format in PNG file."},
        {withHeader(5, 5, 8, 5, 0, 0), "Invalid color format in PNG file."},
        {withHeader(5, 5, 8, 2, 1, 0), "Cannot load image. The compression scheme is not supported for PNG files."},
    };
    for (const auto& c : cases) EXPECT_EQ(LoadError(c.png), c.message);
    Bytes notPng = pngtest::Write(Rgb(2, 2));
    // Byte 1 is the 'P' of the standard PNG signature; changing it alone must make the file
    // unrecognised.
    notPng[1] = 'Q';
    EXPECT_EQ(LoadError(notPng), invalid);
}

TEST(skPNG, TruncatedStreamKeepsBackground) {
    pngtest::Image img = Rgb(8, 8);
    img.Filter = 0;
    Bytes raw = pngtest::ScanLines(img);
    // At depth 8 a row is 1 filter byte + 8 * 3 = 25 bytes. Half of the 200 bytes is therefore
    // exactly rows 0 to 3.
    Bytes half(raw.begin(), raw.begin() + long(raw.size() / 2));  // four complete rows
    Bytes bkgd;
    // bKGD for RGB holds three 16-bit values, red 10, green 20, blue 30. These appear in Px's
    // blue-first order as Px(30, 20, 10, 255).
    for (int v : {0, 10, 0, 20, 0, 30}) bkgd.push_back(uint8_t(v));
    for (bool withBackground : {false, true}) {
        Bytes out = pngtest::Signature();
        std::vector<Bytes> chunks = {pngtest::Header(img)};
        if (withBackground) chunks.push_back(pngtest::Chunk("bKGD", bkgd));
        chunks.push_back(pngtest::Chunk("IDAT", pngtest::Deflate(half)));
        chunks.push_back(pngtest::Chunk("IEND", {}));
        for (const Bytes& c : chunks) out.insert(out.end(), c.begin(), c.end());
        TBitmap32 bmp = Load(out);
        EXPECT_EQ(GetPixel32(bmp.View(), 7, 3), Expected(img, 7, 3));
        // Row 4 was never decoded, so it shows the background colour, or opaque white without
        // bKGD.
        EXPECT_EQ(GetPixel32(bmp.View(), 0, 4), withBackground ? Px(30, 20, 10, 255) : Px(255, 255, 255, 255));
    }
}

TEST(skPNG, TinyFileClaimingAHugeImageIsRefusedBeforeAllocating) {
    // 16384 x 16384 RGB from one deflated zero byte: under 70 bytes.
    pngtest::Image huge;
    huge.Width = huge.Height = 16384;
    huge.ColorType = 2;
    for (int interlace : {0, 1}) {
        huge.Interlace = interlace;
        Bytes tiny = pngtest::Claiming(huge);
        ASSERT_LE(tiny.size(), 70u);
        std::string message;
        {
            test::AllocationMeter meter;
            message = LoadError(tiny);
            // The whole image would be 16384 * 16384 * 3 bytes, about 805 MB. Staying under 4 MiB
            // (4u << 20) shows refusal happens before the pixel buffer is allocated, for both
            // interlace settings.
            EXPECT_LT(meter.Bytes(), 4u << 20) << "interlace " << interlace;
        }
        EXPECT_NE(message.find("cannot fill a 16384 x 16384 image"), std::string::npos) << message;
        // The message must name 1032:1, deflate's well-known maximum compression ratio, which the
        // size check measures the data against.
        EXPECT_NE(message.find("1032:1"), std::string::npos) << message;
    }
    // The best that deflate does on real pictures still loads: a uniform
    // picture compressed at the highest level.
    pngtest::Image flat;
    flat.Width = flat.Height = 1024;
    flat.Sample = [](int, int, int) { return 0u; };
    flat.Filter = 0;
    Bytes tight = pngtest::Signature();
    for (const Bytes& c : {pngtest::Header(flat), pngtest::Chunk("IDAT", pngtest::Deflate(pngtest::ScanLines(flat), 9)),
                           pngtest::Chunk("IEND", {})})
        tight.insert(tight.end(), c.begin(), c.end());
    // Loading must succeed, so the ratio check still admits data compressed as tightly as deflate
    // allows.
    EXPECT_EQ(LoadError(tight), "") << tight.size() << " bytes";
}

TEST(skPNG, DamagedFileRefusedForItsSizeSaysHowMuchImageDataItHolds) {
    // A 4096 x 4096 RGB header over a few hundred bytes of image data: far too
    // little to fill it, so the size check refuses it and names the bytes of
    // image data the file really holds, also when its last chunk is damaged.
    pngtest::Image huge;
    huge.Width = huge.Height = 4096;
    huge.ColorType = 2;
    auto idat = [](size_t n, uint32_t length) {
        Bytes data(n);
        for (size_t i = 0; i < n; ++i) data[i] = uint8_t(i * 37 + 11);
        Bytes c = pngtest::Chunk("IDAT", data);
        // idat overwrites the chunk's first four bytes, its big-endian length field, with the
        // given length. The CRC is left computed over the real data.
        for (int i = 0; i < 4; ++i) c[size_t(i)] = uint8_t(length >> (24 - 8 * i));
        return c;
    };
    const struct {
        const char* What;
        std::vector<Bytes> Chunks;
        size_t Cut;  // bytes taken off the end of the file
        uint64_t Found;
    } cases[] = {
        {"the only chunk cut inside its data", {idat(200, 200)}, 80 + 4, 120},
        {"two whole chunks and a third cut", {idat(40, 40), idat(40, 40), idat(60, 60)}, 35 + 4, 105},
        {"the chunk's CRC cut", {idat(200, 200)}, 2, 200},
        {"a damaged length: the rest of the file", {idat(200, 0xFFFFFFF0u), pngtest::Chunk("IEND", {})}, 0, 216},
        {"cut in the chunk's header", {idat(40, 40), idat(60, 60)}, 64 + 4 + 1, 40},
    };
    for (const auto& c : cases) {
        Bytes file = pngtest::Signature();
        const Bytes header = pngtest::Header(huge);
        file.insert(file.end(), header.begin(), header.end());
        for (const Bytes& part : c.Chunks) file.insert(file.end(), part.begin(), part.end());
        file.resize(file.size() - c.Cut);
        const std::string message = LoadError(file);
        EXPECT_NE(message.find("The PNG image data of " + std::to_string(c.Found) + " bytes cannot fill a 4096 x 4096"),
                  std::string::npos)
            << c.What << ": " << message;
    }
}

TEST(skPNG, Transparency) {
    // Indexed with three alphas: the rest opaque, read at the image's depth.
    for (int depth : {8, 4, 2}) {
        pngtest::Image img;
        img.Width = 6;
        img.Height = 1;
        img.ColorType = 3;
        img.BitDepth = depth;
        // Pixels use indices 0, 1, 2, 3, 0, 1. tRNS gives alphas only for indices 0 to 2, so index
        // 3 stays opaque, and this must hold when indices are packed at depths 4 and 2 too.
        img.Sample = [](int x, int, int) { return uint32_t(x % 4); };
        pngtest::Extras extras;
        extras.Before = {PaletteChunk(4), pngtest::Chunk("tRNS", {0, 100, 200})};
        TBitmap32 bmp = Load(pngtest::Write(img, extras));
        const int alphas[] = {0, 100, 200, 255, 0, 100};
        for (int x = 0; x < 6; ++x) EXPECT_EQ(GetPixel32(bmp.View(), x, 0) >> 24, uint32_t(alphas[x])) << depth;
        // Alpha must not change the colour channels of an indexed pixel.
        EXPECT_EQ(GetPixel32(bmp.View(), 3, 0) & 0xFFFFFF, Expected(img, 3, 0) & 0xFFFFFF);
    }
    // Transparent colours of grey and RGB images are recorded.
    pngtest::Image grey;
    grey.ColorType = 0;
    pngtest::Extras t;
    // Grey tRNS is one 16-bit value, here 77 (0x4D). It is recorded as the grey repeated in all
    // three channels, 0x4D4D4D.
    t.Before = {pngtest::Chunk("tRNS", {0, 77})};
    TPNGGraphic g;
    Load(pngtest::Write(grey, t), &g);
    EXPECT_TRUE(g.Transparent);
    EXPECT_EQ(g.TransparentColor, 0x4D4D4D);
    // An index beyond the palette gives black, not a read past it.
    pngtest::Image idx;
    idx.ColorType = 3;
    // Index 200 is far past the two palette entries written, so the pixel must come out opaque
    // black.
    idx.Sample = [](int, int, int) { return 200u; };
    pngtest::Extras small;
    small.Before = {PaletteChunk(2)};
    EXPECT_EQ(GetPixel32(Load(pngtest::Write(idx, small)).View(), 0, 0), Px(0, 0, 0, 255));
}

TEST(skPNG, GammaAndShadowEncoding) {
    // Grey, and grey with alpha whose alpha samples are dropped (the image is
    // drawn from its grey alone): without gAMA opaque grey; with a neutral gAMA
    // black with alpha 255 - grey, whatever the alpha samples said.
    const struct {
        int type, depth;
    } greys[] = {{0, 8}, {4, 8}, {4, 16}};
    for (const auto& f : greys) {
        SCOPED_TRACE(testing::Message() << "type " << f.type << " depth " << f.depth);
        pngtest::Image grey;
        grey.Width = 4;
        grey.ColorType = f.type;
        grey.BitDepth = f.depth;
        grey.Sample = [&](int x, int, int c) {
            const uint32_t v = c == 1 ? uint32_t(40 + x * 50) : uint32_t(x * 80);  // alpha differs from grey
            // 16-bit samples are multiplied by 257, so Expected's v * 255 / 65535 scaling maps
            // them back to exactly the 8-bit value.
            return f.depth == 16 ? v * 257 : v;
        };
        TBitmap32 plain = Load(pngtest::Write(grey));
        pngtest::Extras gamma;
        // gAMA is stored in units of 1/100000, so 45455 is about 1/2.2. The test comment calls
        // this neutral.
        gamma.Before = {pngtest::Gamma(45455)};
        TPNGGraphic g;
        TBitmap32 shadow = Load(pngtest::Write(grey, gamma), &g);
        EXPECT_TRUE(g.HasGamma);
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(GetPixel32(plain.View(), x, 0), Px(x * 80, x * 80, x * 80, 255)) << x;
            // Shadow encoding: for x = 1 (grey 80) the pixel is black with alpha 175, regardless
            // of the alpha sample of 90.
            EXPECT_EQ(GetPixel32(shadow.View(), x, 0), Px(0, 0, 0, 255 - x * 80)) << x;
        }
    }
    // RGB goes through the gamma table; alpha never does.
    pngtest::Image rgba = Rgb(1, 1);
    rgba.ColorType = 6;
    rgba.Sample = [](int, int, int c) { return c == 3 ? 128u : 64u; };
    pngtest::Extras g1;
    // Gamma 1.0 goes through the table with exponent 1/2.2: 64 becomes round(0.5335 * 255) = 136
    // in each colour channel, while alpha stays 128.
    g1.Before = {pngtest::Gamma(100000)};
    const int expected = int(std::lround(std::pow(64 / 255.0, 1 / 2.2) * 255));
    EXPECT_EQ(GetPixel32(Load(pngtest::Write(rgba, g1)).View(), 0, 0), Px(expected, expected, expected, 128));
    pngtest::Extras zero;
    zero.Before = {pngtest::Gamma(0)};
    // A gAMA value of 0 leaves the colour samples as stored.
    EXPECT_EQ(GetPixel32(Load(pngtest::Write(rgba, zero)).View(), 0, 0), Px(64, 64, 64, 128));
}

TEST(skPNG, LoadPngToBitmap) {
    Bytes png = pngtest::Write(Rgb(3, 2));
    TBitmap32 bmp;
    EXPECT_TRUE(LoadPngToBitmap(bmp, png.data(), png.size()));
    EXPECT_EQ(bmp.Width(), 3);
    // Cutting 20 bytes removes IEND and the tail of IDAT. The function must then report false and
    // leave the bitmap empty rather than half filled.
    png.resize(png.size() - 20);
    EXPECT_FALSE(LoadPngToBitmap(bmp, png.data(), png.size()));
    EXPECT_EQ(bmp.Width(), 0);
}

}  // namespace
}  // namespace ad::skin
