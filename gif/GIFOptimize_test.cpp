// Optimisation: the steps on small pictures, and on random animations the
// property that every composed frame and the total duration stay the same.
#include <gtest/gtest.h>

#include <random>

#include "gif/GIFRender.h"
#include "gif/GifCodec.h"
#include "gif/testkit/GIFTestSupport.h"

namespace ad::gif {
namespace {

// Creates a frame owned by pic with the given rectangle and palette indices. A graphic control
// extension is added only when a transparent index, a disposal or a positive delay is asked for,
// so a call with the defaults gives a frame without one. Disposal -1 becomes 0 when only
// transparency or a delay is set.
TGIFSubImage* AddFrame(TGifPicture& pic, int left, int top, int w, int h, std::vector<uint8_t> pixels,
                       int transparent = -1, int disposal = -1, int delay = 0) {
    auto* f = new TGIFSubImage(&pic);
    pic.Add(f);
    f->SetBounds(left, top, w, h);
    f->SetData(std::move(pixels));
    if (transparent >= 0 || disposal >= 0 || delay > 0) {
        auto* gce = new TGIFGraphicControlExtension(f);
        f->Extensions.Add(gce);
        gce->SetDisposal(disposal < 0 ? 0 : disposal);
        gce->Delay = uint16_t(delay);
        if (transparent >= 0) {
            gce->TransparentIndex = uint8_t(transparent);
            gce->SetTransparent(true);
        }
    }
    return f;
}

void Colours(TGifPicture& pic, int n) {
    // Colour i is 0x102030 times (i + 1) cut to 24 bits, so entries differ: i = 0 gives 0x102030,
    // i = 1 gives 0x204060.
    for (int i = 0; i < n; ++i) pic.Header.ColorMap.Add(TColor(0x102030 * (i + 1) & 0xFFFFFF));
}

// What the animation shows: the composed pictures, each with how long it
// stays (frames that change nothing run together), in delay units.
struct Shown {
    // The composed picture copied as four bytes per pixel over its full width and height.
    std::vector<uint8_t> Pixels;
    int Units;
    bool operator==(const Shown&) const = default;
};

// The background is the global map's background entry, or entry 0 when that index is past the
// map's end, and stays default-built for an empty map. Runs of equal composed pictures become one
// entry, so deleting or merging frames leaves the result equal as long as the pictures and total
// time on screen match.
std::vector<Shown> Timeline(TGifPicture& pic) {
    TGIFColor background{};
    if (pic.Header.ColorMap.Count > 0)
        background = pic.Header.ColorMap.Entry(pic.Header.BackgroundColorIndex < pic.Header.ColorMap.Count
                                                   ? pic.Header.BackgroundColorIndex
                                                   : 0);
    std::vector<Shown> out;
    for (auto& c : GIFComposeFrames(pic, background)) {
        const TGIFSubImage& f = *pic.Frames.Frames(c.Frame);
        // A delay of 0 counts as 10 units and any other delay as at least 3: delay 1 gives 3,
        // delay 20 gives 20.
        int units = f.Delay() == 0 ? 10 : std::max(f.Delay(), 3);
        size_t bytes = size_t(c.Picture.Width()) * size_t(c.Picture.Height()) * 4;
        std::vector<uint8_t> px(c.Picture.Data(), c.Picture.Data() + bytes);
        // Adding the time to the previous entry instead of pushing keeps frames that change
        // nothing from counting as separate steps.
        if (!out.empty() && out.back().Pixels == px)
            out.back().Units += units;
        else
            out.push_back({std::move(px), units});
    }
    return out;
}

TEST(GIFOptimize, FullyTransparentFrameIsDeletedAndItsTimeMoves) {
    TGifPicture pic;
    Colours(pic, 4);
    AddFrame(pic, 0, 0, 2, 2, {1, 2, 3, 1}, 0, 1, 20);
    // Every pixel is the transparent index 0, so this frame changes nothing and its 30 units go to
    // the first frame: 20 + 30 = 50.
    AddFrame(pic, 0, 0, 2, 2, {0, 0, 0, 0}, 0, 1, 30);
    auto before = Timeline(pic);
    pic.Optimize(goCrop);
    ASSERT_EQ(pic.Frames.Count(), 1);
    EXPECT_EQ(pic.Frames.Frames(0)->Delay(), 50);
    EXPECT_EQ(Timeline(pic), before);

    // After an opaque frame without a delay of its own the time is kept too
    // (the frame showed for 10 units; now 10 + 30).
    TGifPicture opaque;
    Colours(opaque, 4);
    // No control extension here, so Timeline gives this frame 10 units, which is where the
    // expected 40 comes from.
    AddFrame(opaque, 0, 0, 2, 1, {1, 2});
    AddFrame(opaque, 0, 0, 2, 1, {3, 3}, 3, 1, 30);
    opaque.Optimize(goCrop);
    ASSERT_EQ(opaque.Frames.Count(), 1);
    EXPECT_EQ(opaque.Frames.Frames(0)->Delay(), 40);

    // A transparent frame that clears (disposal 2) changes the picture: kept.
    TGifPicture clearing;
    Colours(clearing, 4);
    AddFrame(clearing, 0, 0, 2, 1, {1, 2});
    // Disposal 2 clears this frame's area after it is shown, so the third frame is drawn over a
    // changed picture and no frame can go.
    AddFrame(clearing, 0, 0, 2, 1, {3, 3}, 3, 2, 30);
    AddFrame(clearing, 0, 0, 1, 1, {1}, -1, 1, 30);
    before = Timeline(clearing);
    clearing.Optimize(goCrop);
    EXPECT_EQ(clearing.Frames.Count(), 3);
    EXPECT_EQ(Timeline(clearing), before);

    // Delays add up to at most 65535 units.
    TGifPicture big;
    Colours(big, 2);
    AddFrame(big, 0, 0, 1, 1, {1}, -1, 1, 60000);
    // 60000 + 60000 would overflow the 16-bit delay; the expected result is capped at 65535.
    AddFrame(big, 0, 0, 1, 1, {0}, 0, 1, 60000);
    big.Optimize(goCrop);
    EXPECT_EQ(big.Frames.Frames(0)->Delay(), 65535);
}

TEST(GIFOptimize, ColourMapsAreOrderedByUseAndUnusedEntriesDropped) {
    TGifPicture pic;
    for (TColor c : {0x0000FF, 0x00FF00, 0xFF0000, 0x777777}) pic.Header.ColorMap.Add(c);
    pic.Header.BackgroundColorIndex = 1;  // green: kept, and still green afterwards
    // Index 3 is used three times and index 0 is the transparent one, so index 3 should come first
    // after sorting and the transparent pixel must map to the frame's new transparent index.
    AddFrame(pic, 0, 0, 4, 1, {3, 3, 3, 0}, 0);
    auto before = Timeline(pic);
    pic.Optimize(goColorMaps);
    TGIFColorMap& map = pic.Header.ColorMap;
    ASSERT_EQ(map.Count, 3);  // blue (entry 2) was never used
    EXPECT_EQ(map.Colors(0), 0x777777);
    EXPECT_EQ(map.Colors(pic.Header.BackgroundColorIndex), 0x00FF00);
    TGIFSubImage* f = pic.Frames.Frames(0);
    EXPECT_EQ(f->Pixels(0, 0), 0);
    EXPECT_EQ(f->Pixels(3, 0), f->TransparentIndex());
    EXPECT_TRUE(map.Sorted);
    EXPECT_EQ(Timeline(pic), before);
}

TEST(GIFOptimize, MergeMakesARepeatedFrameTransparentAndCropDeletesIt) {
    TGifPicture pic;
    Colours(pic, 4);
    AddFrame(pic, 0, 0, 3, 2, {1, 2, 3, 3, 2, 1}, -1, 1, 10);
    AddFrame(pic, 0, 0, 3, 2, {1, 2, 3, 3, 2, 1}, -1, 1, 10);
    auto before = Timeline(pic);
    TGifPicture copy;
    // The copy is taken before the first Optimize so the second run starts from the original two
    // frames.
    copy.Assign(&pic);
    pic.Optimize(goMerge);
    TGIFSubImage* second = pic.Frames.Frames(1);
    ASSERT_GE(second->TransparentIndex(), 0);
    // The second frame repeats the composed picture exactly, so merge turns all six pixels
    // transparent.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(second->Data()[i], second->TransparentIndex());
    EXPECT_EQ(Timeline(pic), before);
    copy.Optimize(goMerge | goCrop);
    EXPECT_EQ(copy.Frames.Count(), 1);
    EXPECT_EQ(Timeline(copy), before);
}

TEST(GIFOptimize, MergeDoesNotReuseAnIndexTheFrameShowsOpaque) {
    // Frame 2 uses index 3 as a colour; frame 1's transparent index is 3.
    TGifPicture pic;
    Colours(pic, 4);
    AddFrame(pic, 0, 0, 2, 1, {1, 2}, -1, 1);
    // Disposal 1 leaves this frame in place; its pixel 0 is transparent, so the picture still
    // shows 1 there.
    AddFrame(pic, 0, 0, 2, 1, {3, 2}, 3, 1);
    AddFrame(pic, 0, 0, 2, 1, {3, 2}, -1, 1);
    auto before = Timeline(pic);
    pic.Optimize(goMerge);
    EXPECT_EQ(Timeline(pic), before);
    TGIFSubImage* last = pic.Frames.Frames(2);
    // The third frame shows index 3 as a real colour at pixel 0, so choosing 3 as its transparent
    // index would hide that pixel.
    EXPECT_NE(last->TransparentIndex(), 3);
}

TEST(GIFOptimize, CleanupRemovesWhatDoesNothingAndKeepsWhatDoes) {
    TGifPicture one;
    Colours(one, 2);
    // Disposal 1, no delay and no transparency: the extension has no effect in a one-frame
    // picture.
    TGIFSubImage* f = AddFrame(one, 0, 0, 1, 1, {1}, -1, 1, 0);
    f->Extensions.Insert(0, new TGIFAppExtNSLoop(f));
    f->Extensions.Add(new TGIFCommentExtension(f));
    one.Optimize(goCleanup);
    EXPECT_EQ(f->Extensions.Count(), 0);  // loop, comment and the idle control extension

    TGifPicture two;
    Colours(two, 2);
    AddFrame(two, 0, 0, 1, 1, {1}, -1, 1, 10);
    AddFrame(two, 0, 0, 1, 1, {0}, -1, 1, 0);
    two.Optimize(goCleanup);
    EXPECT_NE(two.Frames.Frames(0)->GraphicControlExtension, nullptr);  // delay 10 kept
    EXPECT_EQ(two.Frames.Frames(1)->GraphicControlExtension, nullptr);

    // A transparent frame that never uses its transparent index becomes opaque.
    TGifPicture t;
    Colours(t, 4);
    // Pixels use only 1 and 2, never the transparent index 3.
    AddFrame(t, 0, 0, 2, 1, {1, 2}, 3, 1, 10);
    t.Optimize(goCleanup);
    EXPECT_EQ(t.Frames.Frames(0)->TransparentIndex(), -1);
}

TEST(GIFOptimize, ClearIsDroppedOnlyWhenTheNextFrameCoversThisOne) {
    // A small frame that clears, followed by a big opaque frame: not needed.
    // A big frame that clears, followed by a small one: needed (the rest of
    // its area is cleared). The containment must be of this frame's rectangle.
    struct Case {
        // TRect holds Left, Top, Right, Bottom, so {1, 1, 2, 2} is the single pixel at (1, 1).
        // Disposal is the first frame's expected disposal after cleanup.
        TRect First, Second;
        int Disposal;
    };
    // In the first case the 3 by 3 second frame covers the first frame's pixel, so its clear (2)
    // becomes 0; in the second the small frame leaves most of the cleared area showing, so 2
    // stays.
    for (Case c : {Case{{1, 1, 2, 2}, {0, 0, 3, 3}, 0}, Case{{0, 0, 3, 3}, {1, 1, 2, 2}, 2}}) {
        TGifPicture pic;
        Colours(pic, 4);
        pic.SetWidth(3);
        pic.SetHeight(3);
        int w1 = c.First.Right - c.First.Left, h1 = c.First.Bottom - c.First.Top;
        int w2 = c.Second.Right - c.Second.Left, h2 = c.Second.Bottom - c.Second.Top;
        AddFrame(pic, c.First.Left, c.First.Top, w1, h1, std::vector<uint8_t>(size_t(w1 * h1), 1), -1, 2, 10);
        AddFrame(pic, c.Second.Left, c.Second.Top, w2, h2, std::vector<uint8_t>(size_t(w2 * h2), 2), -1, 1, 10);
        auto before = Timeline(pic);
        pic.Optimize(goCleanup);
        EXPECT_EQ(pic.Frames.Frames(0)->Disposal(), c.Disposal);
        EXPECT_EQ(Timeline(pic), before);
    }
}

TEST(GIFOptimize, InvalidReductionMethod) {
    TGifPicture pic;
    Colours(pic, 2);
    AddFrame(pic, 0, 0, 1, 1, {1});
    // goReduce with crCustom throws here, yet the next line expects no throw when goCleanup is set
    // as well.
    EXPECT_THROW(pic.Optimize(goReduce, crCustom), GIFException);
    EXPECT_NO_THROW(pic.Optimize(goReduce | goCleanup, crCustom));
}

// Random animations of few colours (so that pixels repeat), random frame
// rectangles, transparency, disposal 0-7, delays and loop extensions.
void RandomAnimation(TGifPicture& pic, std::mt19937& rng) {
    // Few colours (2 to 5) and short delays (0 to 12) make equal pixels and merged timeline steps
    // likely; disposal covers all eight values the 3-bit field can hold.
    std::uniform_int_distribution<int> coin(0, 1), colors(2, 5), disposal(0, 7), delay(0, 12), frames(2, 7);
    // The canvas is 3 to 10 pixels on each side.
    int w = 3 + int(rng() % 8), h = 3 + int(rng() % 8);
    int global = colors(rng);
    // Each entry is 0, 0x7F7F7F or 0xFEFEFE, so different indices often hold the same colour.
    for (int i = 0; i < global; ++i) pic.Header.ColorMap.Add(TColor(rng() % 3 * 0x7F7F7F));
    pic.Header.BackgroundColorIndex = uint8_t(rng() % unsigned(global));
    pic.SetWidth(w);
    pic.SetHeight(h);
    int n = frames(rng);
    for (int i = 0; i < n; ++i) {
        int fw = 1 + int(rng() % unsigned(w)), fh = 1 + int(rng() % unsigned(h));
        // The left and top are drawn so the frame always fits inside the canvas: fl ranges over 0
        // to w - fw.
        int fl = int(rng() % unsigned(w - fw + 1)), ft = int(rng() % unsigned(h - fh + 1));
        auto* f = new TGIFSubImage(&pic);
        pic.Add(f);
        f->SetBounds(fl, ft, fw, fh);
        int count = global;
        // A local colour map comes with probability one in four; count then bounds the indices
        // written below.
        if (coin(rng) && coin(rng)) {
            count = colors(rng);
            for (int c = 0; c < count; ++c) f->ColorMap.Add(TColor(rng() % 3 * 0x7F7F7F));
        }
        // In a flat frame each pixel is base with probability one half, giving regions that repeat
        // between frames.
        bool flat = coin(rng);
        uint8_t base = uint8_t(rng() % unsigned(count));
        for (size_t k = 0; k < f->DataSize(); ++k)
            f->Data()[k] = flat && coin(rng) ? base : uint8_t(rng() % unsigned(count));
        // Three frames in four get a control extension.
        if (coin(rng) || coin(rng)) {
            auto* gce = new TGIFGraphicControlExtension(f);
            f->Extensions.Add(gce);
            gce->SetDisposal(disposal(rng));
            gce->Delay = uint16_t(delay(rng));
            if (coin(rng)) {
                // The transparent index is drawn below count, so it always names an entry of the
                // map in use.
                gce->TransparentIndex = uint8_t(rng() % unsigned(count));
                gce->SetTransparent(true);
            }
        }
        if (rng() % 8 == 0) f->Extensions.Add(new TGIFCommentExtension(f));
        // Inserted at position 0, so the loop extension comes before the control extension.
        if (rng() % 10 == 0) f->Extensions.Insert(0, new TGIFAppExtNSLoop(f));
    }
}

TEST(GIFOptimize, NeverChangesWhatTheAnimationShows) {
    const TGIFOptimizeOptions sets[] = {goColorMaps, goCleanup, goMerge, goCrop, goMerge | goCrop,
                                        goCrop | goMerge | goCleanup | goColorMaps};
    for (int round = 0; round < 400; ++round) {
        for (TGIFOptimizeOptions options : sets) {
            // Re-seeding with the round number gives every option set the same random animation.
            std::mt19937 same{static_cast<unsigned>(round)};
            TGifPicture pic;
            RandomAnimation(pic, same);
            auto before = Timeline(pic);
            pic.Optimize(options);
            ASSERT_EQ(Timeline(pic), before) << "round " << round << " options " << int(options);
            // What comes out still saves and loads.
            TGifPicture back;
            // Saving and loading must keep the timeline as well, so what Optimize writes has to
            // survive the file format.
            giftest::Load(back, giftest::Save(pic));
            ASSERT_EQ(Timeline(back), before) << "round " << round << " options " << int(options);
        }
    }
}

}  // namespace
}  // namespace ad::gif
