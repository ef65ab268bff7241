// Differential tests against Debian's giflib (native build only): random
// pictures written by either side, with interlace, local colour tables,
// transparency and 1-byte sub-blocks, must decode to identical frames.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <memory>

#include "gif/giflib/GiflibMemory.h"
#include "gif/testkit/GIFTestSupport.h"

namespace ad::gif {
namespace {

using namespace giftest;

// Frames as giflib decodes them: bounds and de-interlaced pixels.
struct Frame {
    // Bounds in screen coordinates and one byte per pixel, row by row.
    int Left, Top, Width, Height;
    Bytes Pixels;
    // Defaulted equality lets whole frame vectors be compared with EXPECT_EQ.
    bool operator==(const Frame&) const = default;
};

std::vector<Frame> GiflibDecode(const Bytes& file) {
    giflibmemory::TMemoryInput r{&file};
    int error = 0;
    GifFileType* gif = DGifOpen(&r, giflibmemory::ReadMemory, &error);
    EXPECT_NE(gif, nullptr) << GifErrorString(error);
    // Returning no frames after a failed open makes the comparison fail rather than dereference
    // null.
    if (!gif) return {};
    EXPECT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error);
    std::vector<Frame> frames;
    for (int i = 0; i < gif->ImageCount; ++i) {
        SavedImage& s = gif->SavedImages[i];
        GifImageDesc& d = s.ImageDesc;
        // Width and height are widened before multiplying so the product cannot overflow int.
        frames.push_back({d.Left, d.Top, d.Width, d.Height,
                          Bytes(s.RasterBits, s.RasterBits + size_t(d.Width) * size_t(d.Height))});
    }
    DGifCloseFile(gif, &error);
    return frames;
}

std::vector<Frame> OurFrames(TGifPicture& pic) {
    std::vector<Frame> frames;
    for (int i = 0; i < pic.Frames.Count(); ++i) {
        TGIFSubImage* f = pic.Frames.Frames(i);
        // giflib's ImageCount counts images only, so empty frames, such as one made from a
        // trailing comment, are skipped to keep both lists aligned.
        if (f->Empty()) continue;
        frames.push_back({f->Left(), f->Top(), f->Width(), f->Height(), Bytes(f->Data(), f->Data() + f->DataSize())});
    }
    return frames;
}

struct MapDeleter {
    // The map is freed by giflib's own function, matching GifMakeMapObject.
    void operator()(ColorMapObject* m) const { GifFreeMapObject(m); }
};
using MapPtr = std::unique_ptr<ColorMapObject, MapDeleter>;

MapPtr MakeMap(const TGIFColorMap& map) {
    if (map.Count == 0) return nullptr;
    // giflib needs a power-of-two size: 3 colours give 2 bits, so 4 entries, the last black; an
    // empty map yields null, meaning no table.
    int n = 1 << map.BitsPerPixel();
    std::vector<GifColorType> colors(size_t(n), GifColorType{0, 0, 0});
    for (int i = 0; i < map.Count; ++i) colors[size_t(i)] = {map.Entry(i).Red, map.Entry(i).Green, map.Entry(i).Blue};
    return MapPtr(GifMakeMapObject(n, colors.data()));
}

// Writes the picture with giflib's encoder, interlaced frames with their rows
// in stream order; some frames get a transparent graphic control block.
Bytes GiflibEncode(TGifPicture& pic, std::mt19937& rng) {
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, giflibmemory::WriteMemory, &error);
    // true selects the GIF89 version, which allows the extension blocks written below.
    EGifSetGifVersion(gif, true);
    MapPtr global = MakeMap(pic.Header.ColorMap);
    EXPECT_EQ(EGifPutScreenDesc(gif, pic.Width(), pic.Height(), 8, 0, global.get()), GIF_OK);
    for (int i = 0; i < pic.Frames.Count(); ++i) {
        TGIFSubImage* f = pic.Frames.Frames(i);
        if (rng() % 2) {
            // Packed byte 1 sets the transparent flag, delay is 0 and the transparent index is
            // randomly 0 or 1.
            GifByteType gce[4] = {1, 0, 0, uint8_t(rng() % 2)};
            EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gce);
        }
        MapPtr local = MakeMap(f->ColorMap);
        EXPECT_EQ(EGifPutImageDesc(gif, f->Left(), f->Top(), f->Width(), f->Height(), f->Interlaced(), local.get()),
                  GIF_OK);
        std::vector<int> order;
        if (f->Interlaced()) {
            // The four interlace passes take rows 0, 8, 16, then 4, 12, then 2, 6, 10, then the
            // odd rows; a height of 5 gives 0, 4, 2, 1, 3.
            const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
            for (int p = 0; p < 4; ++p)
                for (int r = start[p]; r < f->Height(); r += step[p]) order.push_back(r);
        } else {
            for (int r = 0; r < f->Height(); ++r) order.push_back(r);
        }
        for (int r : order) EXPECT_EQ(EGifPutLine(gif, f->Row(r), f->Width()), GIF_OK);
        // This giflib keeps a copy of each local map that nothing frees.
        GifFreeMapObject(gif->Image.ColorMap);
        // Nulling the pointer leaves no freed map for later calls to see.
        gif->Image.ColorMap = nullptr;
    }
    EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
    return out;
}

// Rewrites every frame's image data as sub-blocks of the given size.
Bytes Reblock(const Bytes& in, size_t blockSize) {
    // The first 13 bytes are the signature, version and logical screen descriptor; byte 10 holds
    // the global table flag 0x80 and its size in the low 3 bits.
    Bytes out(in.begin(), in.begin() + 13);
    size_t at = 13;
    if (in[10] & 0x80) {
        // A size field s means 2^(s+1) entries of 3 bytes: s = 2 gives 8 entries, 24 bytes.
        size_t n = 3u << ((in[10] & 7) + 1);
        out.insert(out.end(), in.begin() + long(at), in.begin() + long(at + n));
        at += n;
    }
    // Extension chains are copied unchanged; image data is gathered up to the zero terminator and
    // written again in blocks of blockSize.
    auto copySubBlocks = [&](bool rechunk) {
        Bytes data;
        // at() throws on a truncated chain rather than reading past the end.
        while (in.at(at) != 0) {
            size_t n = in[at];
            if (rechunk)
                data.insert(data.end(), in.begin() + long(at) + 1, in.begin() + long(at + 1 + n));
            else
                out.insert(out.end(), in.begin() + long(at), in.begin() + long(at + 1 + n));
            at += 1 + n;
        }
        ++at;
        if (rechunk)
            Append(out, SubBlocks(data, blockSize));
        else
            out.push_back(0);
    };
    // Blocks are walked until the trailer, which is written back at the end.
    while (at < in.size() && in[at] != 0x3B) {
        if (in[at] == 0x21) {
            out.insert(out.end(), in.begin() + long(at), in.begin() + long(at + 2));
            at += 2;
            copySubBlocks(false);
        } else {
            // An image descriptor is 10 bytes with its packed field last, then an optional local
            // table, then one byte of LZW minimum code size, hence the + 1.
            uint8_t packed = in.at(at + 9);
            size_t n = 10 + ((packed & 0x80) ? 3u << ((packed & 7) + 1) : 0) + 1;
            out.insert(out.end(), in.begin() + long(at), in.begin() + long(at + n));
            at += n;
            copySubBlocks(true);
        }
    }
    out.push_back(0x3B);
    return out;
}

TEST(GIFDifferential, RandomPicturesAgreeWithGiflib) {
    // A fixed seed makes any failure reproducible.
    std::mt19937 rng(2024);
    for (int round = 0; round < 60; ++round) {
        TGifPicture pic;
        RandomPicture(pic, rng, round < 40 ? 80 : 300);
        // Alternate rounds save with each codec kind, so both of our encoders meet giflib's
        // decoder.
        pic.CodecKind = round % 2 ? gcRLE : gcLZW;
        std::vector<Frame> expected = OurFrames(pic);

        // Ours written, giflib reads.
        Bytes ours = Save(pic);
        EXPECT_EQ(GiflibDecode(ours), expected) << "round " << round;

        // giflib written, we read; and both read it in 1-byte sub-blocks.
        Bytes theirs = GiflibEncode(pic, rng);
        // 255 checks giflib's own output; 1 and 2 split the image data into tiny sub-blocks.
        for (size_t block : {size_t(255), size_t(1), size_t(2)}) {
            Bytes file = block == 255 ? theirs : Reblock(theirs, block);
            TGifPicture back;
            Warnings w;
            w.Attach(back);
            Load(back, file);
            // The message is only built when the expectation fails, so the list then has a first
            // entry.
            EXPECT_TRUE(w.List.empty()) << w.List.at(0);
            EXPECT_EQ(OurFrames(back), expected) << "round " << round << " block " << block;
            if (block == 1) {
                // giflib also reads the 1-byte form, showing the rebuilt file is itself valid.
                EXPECT_EQ(GiflibDecode(file), expected) << "round " << round;
            }
        }
    }
}

}  // namespace
}  // namespace ad::gif
