// Tests of the GIF object model: colour maps, frame bounds and the logical
// screen, budgets, copies and the extension registries.
#include "gif/GifCodec.h"

#include <gtest/gtest.h>

#include "gif/testkit/GIFTestSupport.h"

namespace ad::gif {
namespace {

using namespace giftest;

// The global map takes 256 colours, each Add answering the index it filled, and a 257th raises;
// the smaller maps then check capacity, lookups past Count, IndexOf with duplicates and Delete.
TEST(GIFColorMap, AddOverflowIndexOfAndColors) {
    TGifPicture pic;
    Warnings w;
    w.Attach(pic);
    TGIFColorMap& map = pic.Header.ColorMap;
    EXPECT_THROW(map.Colors(0), GIFException);  // empty table raises
    for (int i = 0; i < 256; ++i) EXPECT_EQ(map.Add(TColor(i)), i);
    EXPECT_EQ(map.Capacity, 256);
    try {
        map.Add(0);
        FAIL() << "257th Add must raise";
    } catch (const GIFException& e) {
        EXPECT_EQ(e.Message, "Color table overflow");
    }

    // Built with the picture's address, this map reports its warnings through pic, so the Warnings
    // attached above collect them.
    TGIFColorMap small(&pic);
    small.Add(0x0000FF);
    small.Add(0x00FF00);
    small.Add(0xFF0000);
    // Three entries still report a capacity of 16.
    EXPECT_EQ(small.Capacity, 16);
    // Index 5 is past Count 3 but within capacity 16, so the lookup warns instead of raising and
    // answers entry 0.
    EXPECT_EQ(small.Colors(5), 0x0000FF);  // warns, answers entry 0
    EXPECT_TRUE(w.Has("Invalid color index"));
    EXPECT_EQ(small.Colors(2), 0xFF0000);
    // 0x0000FF has 0xFF in its low byte, which Entry reports as Red.
    EXPECT_EQ(small.Entry(0).Red, 0xFF);  // red is the low byte of a TColor

    TGIFColorMap twice(&pic);
    // The value 0x123456 sits at indices 2 and 7; the other slots hold their own index.
    for (int i = 0; i < 8; ++i) twice.Add(i == 2 || i == 7 ? 0x123456 : i);
    // Unsorted, the later duplicate (7) is answered; with Sorted set, the earlier one (2) is.
    EXPECT_EQ(twice.IndexOf(0x123456), 7);
    twice.Sorted = true;
    EXPECT_EQ(twice.IndexOf(0x123456), 2);
    EXPECT_EQ(twice.IndexOf(0x654321), -1);
    EXPECT_THROW(twice.Delete(8), GIFException);
    // Removing entry 2 shifts later entries down, so the remaining duplicate moves from 7 to 6,
    // and Sorted is cleared.
    twice.Delete(2);
    EXPECT_EQ(twice.Count, 7);
    EXPECT_FALSE(twice.Sorted);
    EXPECT_EQ(twice.IndexOf(0x123456), 6);
}

// Bits are the fewest that index Count entries, 0 for none and at least 1 otherwise: 17 colours
// need 5 bits (16 < 17 <= 32), 129 need 8.
TEST(GIFColorMap, BitsPerPixelAndPaddedTable) {
    TGifPicture pic;
    TGIFColorMap map(&pic);
    const std::pair<int, int> table[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {17, 5}, {129, 8}, {256, 8}};
    for (auto [count, bits] : table) {
        map.Clear();
        for (int i = 0; i < count; ++i) map.Add(i);
        EXPECT_EQ(map.BitsPerPixel(), bits) << count << " colours";
        if (count > 16) {
            // Above 16 entries the capacity rounds up to a multiple of 32, capped at 256: 17 gives
            // 32, 129 gives 160, 256 stays 256.
            EXPECT_EQ(map.Capacity, std::min(256, (count + 31) / 32 * 32)) << count;
        }
    }
    map.Clear();
    map.Add(0x030201);
    map.Add(0x060504);
    map.Add(0x090807);
    TMemoryStream s;
    map.SaveToStream(s);
    // Each colour is written low byte first, so 0x030201 becomes 1, 2, 3, and the table is padded
    // to 1 << BitsPerPixel entries: 3 colours need 2 bits, hence 4 entries and 12 bytes.
    EXPECT_EQ(s.Bytes(), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0}));
    TGIFColorMap back(&pic);
    s.SetPosition(0);
    // Reading 4 entries turns the zero padding into a fourth colour.
    back.LoadFromStream(s, 4);
    EXPECT_EQ(back.Count, 4);
    EXPECT_EQ(back.Colors(2), 0x090807);
    // From offset 6 only two entries remain, fewer than the 4 requested.
    s.SetPosition(6);
    EXPECT_THROW(back.LoadFromStream(s, 4), GIFException);  // short table
}

// Frame bounds grow the logical screen to cover the frame; warnings come only once the screen
// already had a nonzero width.
TEST(GIFSubImage, BoundsGrowTheScreenAndWarnOnlyWhenItHadAWidth) {
    TGifPicture pic;
    Warnings w;
    w.Attach(pic);
    auto* f = new TGIFSubImage(&pic);
    pic.Add(f);
    f->SetBounds(0, 0, 10, 5);
    EXPECT_EQ(pic.Width(), 10);
    EXPECT_EQ(pic.Height(), 5);
    EXPECT_TRUE(w.List.empty()) << "the screen was 0 wide";
    EXPECT_EQ(f->DataSize(), 50u);
    f->SetPixels(9, 4, 7);
    // Left 5 keeps the 10 x 5 size, so the pixels stay, but the right edge 15 widens the screen
    // from 10 to 15 and raises both warnings.
    f->SetLeft(5);  // same size: pixels kept
    EXPECT_EQ(f->Pixels(9, 4), 7);
    EXPECT_EQ(pic.Width(), 15);
    EXPECT_EQ(w.List, (std::vector<std::string>{"Image width too small for contained frames",
                                                "Image exceeds Logical Screen size"}));
    // 11 x 5 is a new size, so the data is reallocated at 55 zeroed bytes.
    f->SetWidth(11);  // new size: zeroed pixels
    EXPECT_EQ(f->DataSize(), 55u);
    EXPECT_EQ(f->Pixels(9, 4), 0);
    // x 11 equals the width and is out of range; row -1 raises too.
    EXPECT_THROW(f->Pixels(11, 0), GIFException);
    EXPECT_THROW(f->Row(-1), GIFException);

    int width = pic.Width();
    // The frame starts at 5 and is 11 wide, so a screen narrower than 16 cannot hold it; the
    // failed call leaves the width as it was.
    EXPECT_THROW(pic.SetWidth(15), GIFException);  // frame ends at 16
    EXPECT_EQ(pic.Width(), width);
    pic.SetWidth(20);
    EXPECT_EQ(pic.Width(), 20);
    EXPECT_THROW(pic.SetHeight(4), GIFException);
}

// Each edge must stay within 65535, each frame within MaxFramePixels, and all frames together
// within MaxImagePixels.
TEST(GIFSubImage, EdgesAndBudgetsAreBounded) {
    TGifPicture pic;
    pic.MaxFramePixels = 1000;
    pic.MaxImagePixels = 1500;
    auto* f = new TGIFSubImage(&pic);
    pic.Add(f);
    // 65535 + 1 = 65536 is past the largest coordinate.
    EXPECT_THROW(f->SetBounds(65535, 0, 1, 1), GIFException);  // right edge 65536
    EXPECT_THROW(f->SetBounds(0, 40000, 1, 30000), GIFException);
    // A failed SetBounds leaves the frame at width 0.
    EXPECT_THROW(f->SetBounds(0, 0, 65535, 65535), GIFException);  // 4.3 G pixels
    EXPECT_EQ(f->Width(), 0);
    f->SetBounds(0, 0, 40, 25);
    auto* g = new TGIFSubImage(&pic);
    pic.Add(g);
    // f's 40 x 25 = 1000 pixels plus 900 would reach 1900; the rejected call leaves g without
    // data.
    EXPECT_THROW(g->SetBounds(0, 0, 30, 30), GIFException);  // 1000 + 900 > 1500
    EXPECT_EQ(g->DataSize(), 0u);
    // 500 more brings the total to exactly 1500, the limit.
    g->SetBounds(0, 0, 20, 25);
    pic.Frames.Delete(0);  // frees its pixels from the budget
    // With f gone only g counts, so 40 x 25 = 1000 fits.
    g->SetBounds(0, 0, 40, 25);
    EXPECT_EQ(pic.Frames.Count(), 1);
}

TEST(GifPicture, FramelessSaveFails) {
    TGifPicture pic;
    TMemoryStream s;
    try {
        pic.SaveToStream(s);
        FAIL();
    } catch (const GIFException& e) {
        EXPECT_EQ(e.Message, "Unsupported GIF version");
    }
}

// Assign builds new frames owned by dst, with their own pixels, maps and extensions, so later
// edits to the source do not reach the copy.
TEST(GifPicture, AssignMakesADeepCopy) {
    TGifPicture src;
    src.Header.ColorMap.Add(0x0000FF);
    src.Header.ColorMap.Add(0x00FF00);
    src.DrawFlags = gdAnimate;
    src.StillFrame = 1;
    auto* f = new TGIFSubImage(&src);
    src.Add(f);
    f->SetBounds(2, 3, 4, 5);
    f->SetPixels(1, 1, 1);
    auto* gce = new TGIFGraphicControlExtension(f);
    f->Extensions.Add(gce);
    gce->SetTransparent(true);
    gce->Delay = 7;
    auto* loop = new TGIFAppExtNSLoop(f);
    loop->LoopCount = 3;
    f->Extensions.Add(loop);
    auto* c = new TGIFCommentExtension(f);
    c->Text = {"hello"};
    f->Extensions.Add(c);

    TGifPicture dst;
    dst.Assign(&src);
    ASSERT_EQ(dst.Frames.Count(), 1);
    TGIFSubImage* g = dst.Frames.Frames(0);
    EXPECT_NE(g, f);
    EXPECT_EQ(g->Image, &dst);
    EXPECT_EQ(g->Pixels(1, 1), 1);
    EXPECT_EQ(dst.DrawFlags, gdAnimate);
    EXPECT_EQ(dst.StillFrame, 1);
    EXPECT_EQ(dst.Header.ColorMap.Count, 2);
    ASSERT_EQ(g->Extensions.Count(), 3);
    ASSERT_NE(g->GraphicControlExtension, nullptr);
    EXPECT_NE(g->GraphicControlExtension, gce);
    EXPECT_TRUE(g->IsTransparent);
    EXPECT_EQ(g->GraphicControlExtension->Delay, 7);
    EXPECT_EQ(static_cast<TGIFAppExtNSLoop*>(g->Extensions.Extensions(1))->LoopCount, 3);
    EXPECT_EQ(static_cast<TGIFCommentExtension*>(g->Extensions.Extensions(2))->Text[0], "hello");

    // Changing the source leaves the copy alone.
    f->SetPixels(1, 1, 0);
    src.Header.ColorMap.Clear();
    // f's list drops from 3 extensions to 2 and its transparency is cleared.
    delete gce;  // also detaches it from its frame
    EXPECT_FALSE(f->IsTransparent);
    EXPECT_EQ(f->Extensions.Count(), 2);
    EXPECT_EQ(g->Pixels(1, 1), 1);
    EXPECT_EQ(dst.Header.ColorMap.Count, 2);
    EXPECT_TRUE(g->IsTransparent);
}

TEST(GIFGraphicControlExtension, TransparentIndexIsCheckedAgainstTheActiveMap) {
    TGifPicture pic;
    Warnings w;
    w.Attach(pic);
    for (int i = 0; i < 4; ++i) pic.Header.ColorMap.Add(i);
    auto* f = new TGIFSubImage(&pic);
    pic.Add(f);
    auto* gce = new TGIFGraphicControlExtension(f);
    f->Extensions.Add(gce);
    auto* second = new TGIFGraphicControlExtension(f);
    f->Extensions.Add(second);
    // A second graphic control block does not displace the first.
    EXPECT_EQ(f->GraphicControlExtension, gce);  // the first one stays the frame's
    gce->SetTransparentColorIndex(3);
    EXPECT_EQ(gce->TransparentColorIndex(), 3);
    gce->SetTransparentColorIndex(4);
    // The frame has no local map, so the 4-entry global map is active; index 4 is past it, so a
    // warning is raised and 0 is stored.
    EXPECT_EQ(gce->TransparentColorIndex(), 0);
    EXPECT_TRUE(w.Has("Invalid color index"));
    gce->SetDisposal(dmPrevious);
    EXPECT_EQ(gce->Disposal(), dmPrevious);
    gce->SetTransparent(true);
    // The GIF packed field holds disposal in bits 2 to 4 and transparency in bit 0: disposal 3
    // gives 0x0C and the flag adds 1.
    EXPECT_EQ(gce->Packed, 0x0D);
}

// Lookups go by 11-byte application identifier or by extension label; a second registration for
// one label replaces the first.
TEST(GIFRegistry, LaterRegistrationsWinAndBothLoopIdentifiersMap) {
    const uint8_t ns[] = "NETSCAPE2.0";
    const uint8_t ae[] = "ANIMEXTS1.0";
    const uint8_t other[] = "XMP DataXMP";
    EXPECT_EQ(FindAppExtensionClass(ns), &TGIFAppExtNSLoop::ClassInfo);
    EXPECT_EQ(FindAppExtensionClass(ae), &TGIFAppExtNSLoop::ClassInfo);
    EXPECT_EQ(FindAppExtensionClass(other), nullptr);
    // 0xF9 is the GIF graphic control label.
    EXPECT_EQ(FindExtensionClass(0xF9), &TGIFGraphicControlExtension::ClassInfo);
    EXPECT_EQ(FindExtensionClass(0x02), nullptr);
    RegisterExtension(0x02, &TGIFCommentExtension::ClassInfo);
    RegisterExtension(0x02, &TGIFTextExtension::ClassInfo);
    EXPECT_EQ(FindExtensionClass(0x02), &TGIFTextExtension::ClassInfo);
}

}  // namespace
}  // namespace ad::gif
