// GIF codec benchmark against giflib: decode and encode speed (Mpix/s) and
// encoded size on generated pictures; the octree quantizer against
// ImageMagick's and the optimiser against gifsicle, both run as commands in
// the same run. Native, optimised, never part of the tests.
#include <gif_lib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <random>
#include <vector>

#include "bench/BenchCommands.h"
#include "gif/GIFColorReduction.h"
#include "gif/GIFQuantizer.h"
#include "gif/GifCodec.h"
#include "gif/giflib/GiflibMemory.h"

namespace {

using Bytes = std::vector<uint8_t>;
using namespace ad;
using namespace ad::gif;

// A generated animation: its name, frame count, size, and a function that writes each frame's
// 8-bit colour indices, given the frame's number and the generator shared across frames.
struct Fixture {
    const char* Name;
    int Frames, Width, Height;
    std::function<void(TGIFSubImage&, int frame, std::mt19937&)> Fill;
};

void MakePicture(TGifPicture& pic, const Fixture& fx) {
    // Every fixture uses the same 256-entry global map: i*0x010101 puts i in all three bytes and
    // the xor with i<<5 shifts one of them, e.g. i = 1 gives 0x010101 ^ 0x20 = 0x010121.
    for (int i = 0; i < 256; ++i) pic.Header.ColorMap.Add(TColor((i * 0x010101) ^ (i << 5)));
    // Seeded with 1, so each run makes the same pixels; the generator carries on from frame to
    // frame rather than restarting.
    std::mt19937 rng(1);
    for (int f = 0; f < fx.Frames; ++f) {
        auto* frame = new TGIFSubImage(&pic);
        pic.Add(frame);
        // Each frame covers the whole picture from 0,0, the same layout GiflibEncode writes.
        frame->SetBounds(0, 0, fx.Width, fx.Height);
        fx.Fill(*frame, f, rng);
    }
}

// One untimed run, then the best of three timed ones in seconds; the minimum discards runs slowed
// by other work on the machine.
double Seconds(const std::function<void()>& fn) {
    // One untimed run first: otherwise whichever side runs first pays for
    // growing the heap (page faults) and the other finds it ready.
    fn();
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        auto t0 = std::chrono::steady_clock::now();
        fn();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

// Reads from the byte vector through the memory adapter, and DGifSlurp decodes every frame; a
// failure is only printed and the decoded result is dropped, since only the time counts.
void GiflibDecode(const Bytes& file) {
    giflibmemory::TMemoryInput r{&file};
    int error;
    GifFileType* gif = DGifOpen(&r, giflibmemory::ReadMemory, &error);
    if (!gif || DGifSlurp(gif) != GIF_OK) std::fprintf(stderr, "giflib decode failed\n");
    DGifCloseFile(gif, &error);
}

// Writes the same picture through giflib: a screen of the picture's size with an 8-bit colour
// resolution and the same 256 colours as the global map, then each frame at 0,0, not interlaced,
// without a local map, row by row.
Bytes GiflibEncode(TGifPicture& pic) {
    Bytes out;
    int error;
    GifFileType* gif = EGifOpen(&out, giflibmemory::WriteMemory, &error);
    std::vector<GifColorType> colors(256);
    for (int i = 0; i < 256; ++i)
        colors[size_t(i)] = {pic.Header.ColorMap.Entry(i).Red, pic.Header.ColorMap.Entry(i).Green,
                             pic.Header.ColorMap.Entry(i).Blue};
    ColorMapObject* map = GifMakeMapObject(256, colors.data());
    EGifPutScreenDesc(gif, pic.Width(), pic.Height(), 8, 0, map);
    // No graphics control extensions are written, so frame delays and transparency are absent from
    // giflib's file.
    for (int i = 0; i < pic.Frames.Count(); ++i) {
        TGIFSubImage* f = pic.Frames.Frames(i);
        EGifPutImageDesc(gif, 0, 0, f->Width(), f->Height(), false, nullptr);
        for (int y = 0; y < f->Height(); ++y) EGifPutLine(gif, f->Row(y), f->Width());
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    // gif_bench [ImageMagick convert] [gifsicle] [work folder]
    const char* convert = argc > 1 && *argv[1] ? argv[1] : nullptr;
    const char* gifsicle = argc > 2 && *argv[2] ? argv[2] : nullptr;
    const std::string workDir = argc > 3 ? argv[3] : "/tmp";
    std::vector<Fixture> fixtures = {
        {"100 x 640x480 flat", 100, 640, 480,
         [](TGIFSubImage& f, int i, std::mt19937&) { std::memset(f.Data(), i % 256, f.DataSize()); }},
        {"30 photo-like 640x480", 30, 640, 480,
         [](TGIFSubImage& f, int i, std::mt19937& rng) {
             std::uniform_int_distribution<int> noise(-6, 6);
             for (int y = 0; y < f.Height(); ++y)
                 for (int x = 0; x < f.Width(); ++x) {
                     // Smooth waves moving with the frame plus noise of -6 to 6; e.g. x = 0, y =
                     // 0, frame 0 gives 128 + 0 + 50 = 178 before noise, clamped to 0..255.
                     double v = 128 + 60 * std::sin((x + i * 7) / 37.0) + 50 * std::cos((y - i * 3) / 23.0) +
                                noise(rng);
                     f.Row(y)[x] = uint8_t(std::clamp(int(v), 0, 255));
                 }
         }},
        {"10 x 640x480 noise", 10, 640, 480,
         [](TGIFSubImage& f, int, std::mt19937& rng) {
             for (size_t k = 0; k < f.DataSize(); ++k) f.Data()[k] = uint8_t(rng());
         }},
        {"10 x 1920x1080 mixed", 10, 1920, 1080,
         [](TGIFSubImage& f, int i, std::mt19937& rng) {
             for (int y = 0; y < f.Height(); ++y)
                 for (int x = 0; x < f.Width(); ++x)
                     f.Row(y)[x] = (y / 40 + i) % 3 == 0 ? uint8_t(rng() & 15) : uint8_t((x / 64 + y / 64) & 255);
         }},
    };
    std::printf("%-24s %10s %10s %10s %10s %11s %11s %11s\n", "fixture", "dec ours", "dec giflib", "enc ours",
                "enc giflib", "size ours", "size giflib", "size RLE");
    for (const Fixture& fx : fixtures) {
        TGifPicture pic;
        MakePicture(pic, fx);
        // Megapixels across all frames, e.g. 100 * 640 * 480 / 1e6 = 30.72 for the flat fixture;
        // the table's rates divide this by the best seconds.
        double mpix = double(fx.Frames) * fx.Width * fx.Height / 1e6;
        Bytes ours, theirs, rle;
        double encOurs = Seconds([&] {
            TMemoryStream s;
            pic.SaveToStream(s);
            ours = s.Bytes();
        });
        double encTheirs = Seconds([&] { theirs = GiflibEncode(pic); });
        // Switched to RLE only after both timed encodes, for an untimed size figure; pic is remade
        // each fixture, so the kind needs no reset.
        pic.CodecKind = gcRLE;
        {
            TMemoryStream s;
            pic.SaveToStream(s);
            rle = s.Bytes();
        }
        // Our decoder reads giflib's output rather than its own, so both decoders work on the same
        // bytes.
        double decOurs = Seconds([&] {
            TGifPicture back;
            TMemoryStream s(theirs);
            back.LoadFromStream(s);
        });
        double decTheirs = Seconds([&] { GiflibDecode(theirs); });
        std::printf("%-24s %10.1f %10.1f %10.1f %10.1f %11zu %11zu %11zu\n", fx.Name, mpix / decOurs,
                    mpix / decTheirs, mpix / encOurs, mpix / encTheirs, ours.size(), theirs.size(), rle.size());
    }
    std::printf("(Mpix/s; decode reads giflib's file; best of 3)\n");

    // Colour reduction of a photo-like 1920x1080 true-colour picture.
    TGIFDib photo(1920, 1080, pf24bit);
    for (int y = 0; y < photo.Height; ++y)
        for (int x = 0; x < photo.Width; ++x) {
            // p[0], p[1], p[2] are written out as B, G, R in the raw file passed to ImageMagick
            // below.
            uint8_t* p = photo.Row(y) + x * 3;
            p[0] = uint8_t(128 + 100 * std::sin(x / 91.0 + y / 57.0));
            p[1] = uint8_t(128 + 100 * std::cos(x / 37.0 - y / 113.0));
            p[2] = uint8_t((x * 7 + y * 3) & 255);
        }
    const double photoMpix = 1920.0 * 1080 / 1e6;
    TDIBReader reader(photo, pf24bit);
    // The palette alone, whereas quantize adds mapping every pixel to it; cube maps to the fixed
    // 216-colour cube instead of a built palette.
    double octree = Seconds([&] { CreateOptimizedPaletteFromSingleBitmap(reader, 256, 8, false); });
    double quantize = Seconds([&] { ReduceColors(photo, crQuantize, dtNearest, nullptr, 8); });
    double quantizeFs = Seconds([&] { ReduceColors(photo, crQuantize, dtFloydSteinberg, nullptr, 8); });
    double cube = Seconds([&] { ReduceColors(photo, crNetscape, dtFloydSteinberg, nullptr, 8); });
    std::printf("\n%-40s %10s\n", "colour reduction, 1920x1080", "Mpix/s");
    // ImageMagick's quantizer on the same pixels (raw BGR in and out), one
    // thread, without dithering: the CPU time of the command with -colors
    // less that of the command without it.
    const std::string photoFile = workDir + "/gif_bench_photo.bgr", photoOut = workDir + "/gif_bench_photo_out.bgr";
    std::string magick = "not run (no convert)";
    if (convert) {
        if (FILE* f = std::fopen(photoFile.c_str(), "wb")) {
            for (int y = 0; y < photo.Height; ++y) std::fwrite(photo.Row(y), 1, size_t(photo.Width) * 3, f);
            std::fclose(f);
        }
        // Both commands read the same raw 1920x1080 8-bit BGR on one thread; the plain one only
        // converts, so the difference is the quantizer's time, e.g. 0.05 s and 0.15 s give 2.0736
        // / 0.1 = 20.7 Mpix/s.
        const std::string base = std::string(convert) + " -limit thread 1 -size 1920x1080 -depth 8 bgr:" + photoFile;
        double plain = ad::bench::BestCommandSeconds(base + " bgr:" + photoOut);
        double colors = ad::bench::BestCommandSeconds(base + " +dither -colors 256 bgr:" + photoOut);
        // A negative time from BestCommandSeconds means the command failed; substr(0, 5) keeps
        // five characters, e.g. "20.73".
        magick = plain < 0 || colors < 0 ? "convert failed"
                                         : "ImageMagick -colors 256: " + std::to_string(photoMpix / (colors - plain)).substr(0, 5) +
                                               " Mpix/s";
        std::remove(photoFile.c_str());
        std::remove(photoOut.c_str());
    }
    std::printf("%-40s %10.1f\n", "octree palette, 256 colours", photoMpix / octree);
    // -colors builds the palette and maps every pixel to it, as this does.
    std::printf("%-40s %10.1f   (%s, same run)\n", "octree palette + mapping, nearest", photoMpix / quantize,
                magick.c_str());
    std::printf("%-40s %10.1f\n", "octree palette + mapping, Floyd-Steinberg", photoMpix / quantizeFs);
    std::printf("%-40s %10.1f\n", "216-colour cube, Floyd-Steinberg", photoMpix / cube);

    // Optimisation of the flat animation (every option).
    TGifPicture flat;
    MakePicture(flat, fixtures[0]);
    TMemoryStream plain;
    flat.SaveToStream(plain);
    // Each run optimises a fresh copy, so every timed Optimize starts from the unoptimised
    // animation; flat itself is optimised once afterwards, untimed, for its size.
    double optimize = Seconds([&] {
        TGifPicture copy;
        copy.Assign(&flat);
        copy.Optimize(goCrop | goMerge | goCleanup | goColorMaps);
    });
    flat.Optimize(goCrop | goMerge | goCleanup | goColorMaps);
    TMemoryStream optimized;
    flat.SaveToStream(optimized);
    // gifsicle -O3 on the same file, timed as a command (CPU time).
    std::string sicle = "not run (no gifsicle)";
    if (gifsicle) {
        const std::string in = workDir + "/gif_bench_flat.gif", out = workDir + "/gif_bench_flat_O3.gif";
        if (FILE* f = std::fopen(in.c_str(), "wb")) {
            std::fwrite(plain.Bytes().data(), 1, plain.Bytes().size(), f);
            std::fclose(f);
        }
        // gifsicle gets the unoptimised file this benchmark saved, so both optimisers start from
        // the same bytes.
        double t = ad::bench::BestCommandSeconds(std::string(gifsicle) + " -O3 " + in + " -o " + out);
        // Stays -1 when gifsicle left no output file to open.
        long size = -1;
        if (FILE* f = std::fopen(out.c_str(), "rb")) {
            std::fseek(f, 0, SEEK_END);
            size = std::ftell(f);
            std::fclose(f);
        }
        // int(t * 1000 + 0.5) rounds to the nearest millisecond, e.g. 0.0127 s becomes 13 ms.
        sicle = t < 0 || size < 0 ? "gifsicle failed"
                                  : "gifsicle -O3: " + std::to_string(size) + " bytes in " +
                                        std::to_string(int(t * 1000 + 0.5)) + " ms";
        std::remove(in.c_str());
        std::remove(out.c_str());
    }
    std::printf("\n%-40s %10zu bytes\n", "100 x 640x480 flat, as made", plain.Bytes().size());
    std::printf("%-40s %10zu bytes in %.0f ms (%s, same run)\n", "100 x 640x480 flat, optimised",
                optimized.Bytes().size(), optimize * 1000, sicle.c_str());
    return 0;
}
