// The alpha image list: scaling keeps count and alpha, images without alpha
// are keyed, the cache of scaled bitmaps, and bytes that are no PNG.
#include "skin/controls/skAlphaImageList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/Forms.h"
#include "framework/Handles.h"
#include "skin/engine/testkit/BmpTestWriter.h"
#include "skin/engine/testkit/PngTestWriter.h"
#include "skin/engine/win/SkinFormsList.h"
#include "skin/engine/win/SkinManager.h"

namespace ad::skin::controls {
namespace {

// A 16 x 16 RGBA picture: red with the given alpha, its bottom-left pixel blue.
std::vector<uint8_t> RedPng(uint32_t alpha) {
    pngtest::Image img;
    img.Width = img.Height = 16;
    img.ColorType = 6;
    img.Sample = [alpha](int x, int y, int c) -> uint32_t {
        const bool key = x == 0 && y == 15;
        if (c == 3) return alpha;
        if (key) return c == 2 ? 255 : 0;
        return c == 0 ? 255 : 0;
    };
    return pngtest::Write(img);
}

uint8_t AlphaAt(const TBitmap32& b, int x, int y) { return b.Data()[4 * (size_t(y) * size_t(b.Width()) + size_t(x)) + 3]; }

// Pixel (x, y) of a bitmap as 0xAARRGGBB.
uint32_t PixelAt(const TBitmap32& b, int x, int y) {
    uint32_t v = 0;
    std::memcpy(&v, b.Data() + 4 * (size_t(y) * size_t(b.Width()) + size_t(x)), 4);
    return v;
}

void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// An icon file of one 16 x 16 image of 32 bits per pixel in one colour (0xAARRGGBB).
std::vector<uint8_t> SolidIco(uint32_t argb) {
    std::vector<uint8_t> image;
    PutLe(image, 40, 4), PutLe(image, 16, 4), PutLe(image, 32, 4), PutLe(image, 1, 2), PutLe(image, 32, 2);
    for (int i = 0; i < 6; ++i) PutLe(image, 0, 4);
    for (int i = 0; i < 16 * 16; ++i) PutLe(image, argb, 4);
    for (int i = 0; i < 16; ++i) PutLe(image, 0, 4);  // the mask: all opaque
    std::vector<uint8_t> file;
    PutLe(file, 0, 2), PutLe(file, 1, 2), PutLe(file, 1, 2);
    file.push_back(16), file.push_back(16), file.push_back(0), file.push_back(0);
    PutLe(file, 1, 2), PutLe(file, 32, 2), PutLe(file, uint32_t(image.size()), 4), PutLe(file, 22, 4);
    file.insert(file.end(), image.begin(), image.end());
    return file;
}

TEST(SkinAlphaImageList, IconAndBitmapFilesAreItemsToo) {
    TSkinAlphaImageList list(nullptr);
    ASSERT_TRUE(list.AddItem(TSkinImageFormat::ifICO, SolidIco(0xFF00FF00u), "green"));
    ASSERT_TRUE(list.AddItem(TSkinImageFormat::ifBMP32, bmptest::SolidBmp(16, 16, 0x800000FFu, 32), "blue"));
    EXPECT_EQ(list.ItemCount(), 2);
    EXPECT_EQ(list.Count(), 2);
    const auto green = list.GetScaledBitmap(0, 16, 16);
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(PixelAt(*green, 8, 8), 0xFF00FF00u);
    const auto blue = list.GetScaledBitmap(1, 16, 16);
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(PixelAt(*blue, 8, 8), 0x800000FFu);  // its own alpha kept
    // Bytes that are not a file of the format add nothing.
    std::vector<uint8_t> cut = SolidIco(0xFF00FF00u);
    cut.resize(30);
    EXPECT_FALSE(list.AddItem(TSkinImageFormat::ifICO, cut));
    EXPECT_FALSE(list.AddItem(TSkinImageFormat::ifBMP32, {'B', 'M', 1, 2}));
    EXPECT_EQ(list.ItemCount(), 2);
    list.ClearAll();
    EXPECT_EQ(list.ItemCount(), 0);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_NE(list.Handle(), nullptr);
}

TEST(SkinAlphaImageList, ItemsSavedToAStreamLoadBackAndCopy) {
    TSkinAlphaImageList list(nullptr);
    ASSERT_TRUE(list.AddImageFromStream(RedPng(255)));
    ASSERT_TRUE(list.AddItem(TSkinImageFormat::ifICO, SolidIco(0xFF00FF00u), "green"));
    TMemoryStream stream;
    list.SaveItems(stream);

    TSkinAlphaImageList loaded(nullptr);
    stream.SetPosition(0);
    ASSERT_TRUE(loaded.LoadItems(stream));
    ASSERT_EQ(loaded.ItemCount(), 2);
    EXPECT_EQ(loaded.Count(), 2);
    EXPECT_EQ(loaded.ItemFormat(1), TSkinImageFormat::ifICO);
    EXPECT_EQ(loaded.ItemName(1), "green");
    EXPECT_EQ(PixelAt(*loaded.GetScaledBitmap(0, 16, 16), 8, 8), 0xFFFF0000u);

    // Cut short, or a format it does not know: nothing changes.
    for (size_t keep : {size_t(3), stream.Bytes().size() - 1}) {
        SCOPED_TRACE(keep);
        TMemoryStream cut(stream.Bytes().data(), keep);
        EXPECT_FALSE(loaded.LoadItems(cut));
        EXPECT_EQ(loaded.ItemCount(), 2);
    }
    std::vector<uint8_t> unknown = stream.Bytes();
    unknown[4] = 9;
    TMemoryStream odd(std::move(unknown));
    EXPECT_FALSE(loaded.LoadItems(odd));
    EXPECT_EQ(loaded.ItemCount(), 2);

    TSkinAlphaImageList copy(nullptr, 32, 32);
    int changes = 0;
    copy.OnChange = [&] { ++changes; };
    copy.Assign(list);
    EXPECT_EQ(copy.ItemCount(), 2);
    EXPECT_EQ(copy.Width(), 16);
    EXPECT_EQ(copy.ItemName(1), "green");
    EXPECT_EQ(PixelAt(*copy.GetScaledBitmap(1, 16, 16), 8, 8), 0xFF00FF00u);
    EXPECT_EQ(changes, 1);
}

TEST(SkinAlphaImageList, ScaleLevelTwoMakesSixteenIntoTwentyFourKeepingCountAndAlpha) {
    TSkinManager manager(nullptr);
    TSkinAlphaImageList list(nullptr);
    ASSERT_TRUE(list.AddImageFromStream(RedPng(128)));
    ASSERT_TRUE(list.AddImageFromStream(RedPng(255)));
    list.SetScale(2);
    EXPECT_EQ(list.Width(), 24);
    EXPECT_EQ(list.Height(), 24);
    EXPECT_EQ(list.Count(), 2);
    int w = 0, h = 0;
    ImageList_GetIconSize(list.Handle(), &w, &h);
    EXPECT_EQ(w, 24);
    const auto scaled = list.GetScaledBitmap(0, list.Width(), list.Height());
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->Width(), 24);
    EXPECT_NEAR(AlphaAt(*scaled, 12, 12), 128, 2);
    EXPECT_EQ(list.DesignWidth(), 16);
}

// A DIB section in a memory DC, filled with one colour (pixels 0x00RRGGBB).
class Surface {
public:
    Surface(int w, int h, uint32_t fill) : dib_(w, h), dc_(::CreateCompatibleDC(nullptr)) {
        old_ = ::SelectObject(dc_.Get(), dib_.Get());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) dib_.Row(y)[x] = fill;
    }
    ~Surface() { ::SelectObject(dc_.Get(), old_); }
    HDC DC() const { return dc_.Get(); }
    uint32_t At(int x, int y) const {
        ::GdiFlush();
        return dib_.Row(y)[x] & 0xFFFFFF;
    }
    TImageView32 View() const {
        ::GdiFlush();
        return {reinterpret_cast<uint8_t*>(dib_.Bits()), ptrdiff_t(dib_.Width()) * 4, dib_.Width(), dib_.Height()};
    }

private:
    DibSection32 dib_;
    OwnedMemoryDC dc_;
    HGDIOBJ old_ = nullptr;
};

int Channel(uint32_t pixel, int shift) { return int((pixel >> shift) & 0xFF); }

// A PNG item is blended by its alpha over what the DC shows, through the
// plain image list's Draw too; the list's background colour stays out of it.
TEST(SkinAlphaImageList, DrawingAnItemBlendsItByItsAlphaOverTheDC) {
    TSkinAlphaImageList list(nullptr);
    ASSERT_TRUE(list.AddImageFromStream(RedPng(96)));
    list.SetBkColor(clLime);
    Surface s(40, 40, 0x0000FF);  // blue
    const TImageList& plain = list;
    plain.Draw(s.DC(), 0, 4, 4);
    const uint32_t mixed = s.At(12, 12);
    EXPECT_NEAR(Channel(mixed, 16), 255 * 96 / 255, 2);         // red by its alpha
    EXPECT_NEAR(Channel(mixed, 0), 255 * (255 - 96) / 255, 2);  // the blue under it
    EXPECT_EQ(s.At(2, 2), 0x0000FFu);                           // outside the image
    EXPECT_EQ(s.At(21, 12), 0x0000FFu);
}

// A 16 x 16 icon without alpha: its top half fuchsia, its bottom half green.
OwnedIcon FuchsiaOverGreenIcon() {
    DibSection32 colour(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) colour.Row(y)[x] = y < 8 ? 0x00FF00FFu : 0x0000FF00u;
    std::vector<uint8_t> maskBits(2 * 16, 0);  // all opaque
    OwnedBitmap mask(::CreateBitmap(16, 16, 1, 1, maskBits.data()));
    ICONINFO ii{TRUE, 0, 0, mask.Get(), colour.Get()};
    return OwnedIcon(::CreateIconIndirect(&ii));
}

// An image added to the system list directly has no item: it is drawn from
// the system list, and once the users are told of it, an image without alpha
// is opaque except its fuchsia pixels.
TEST(SkinAlphaImageList, AnImageAddedDirectlyIsDrawnAndItsFuchsiaLeftOut) {
    TSkinAlphaImageList list(nullptr);
    OwnedIcon icon = FuchsiaOverGreenIcon();
    ASSERT_EQ(list.AddIcon(IconRef(icon.Get())), 0);
    ASSERT_EQ(list.ItemCount(), 0);
    int changes = 0;
    list.OnChange = [&] { ++changes; };
    list.Change();
    EXPECT_EQ(changes, 1);
    const auto image = list.GetScaledBitmap(0, 16, 16);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(AlphaAt(*image, 4, 2), 0);
    EXPECT_EQ(AlphaAt(*image, 4, 12), 255);

    Surface s(20, 20, 0xFFFFFF);
    DrawListImage(list, s.View(), 2, 2, false, 1, 0, uint32_t(skNoColor), 0, 0);
    EXPECT_EQ(s.At(6, 4), 0xFFFFFFu);   // fuchsia: the white under it
    EXPECT_EQ(s.At(6, 14), 0x00FF00u);  // green
    EXPECT_EQ(s.At(1, 14), 0xFFFFFFu);
}

// The device-context twin of DrawListImage: the cell, and its fading
// reflection in half its height below it.
TEST(SkinAlphaImageList, DrawingACellOntoADCAddsTheReflectionBelow) {
    TSkinAlphaImageList list(nullptr, 32, 16);
    std::vector<uint8_t> strip = RedPng(255);
    ASSERT_TRUE(list.AddImageFromStream(strip));
    Surface s(40, 40, 0xFFFFFF);
    DrawListImage(list, s.DC(), 4, 2, true, 2, 1, uint32_t(skNoColor), 0, 0);
    EXPECT_EQ(Channel(s.At(10, 8), 16), 255);  // the second cell, red
    EXPECT_EQ(Channel(s.At(10, 8), 0), 0);
    const uint32_t mirrored = s.At(10, 2 + 16 + 1);
    EXPECT_EQ(Channel(mirrored, 16), 255);  // the reflection's first row: red faded into the white
    EXPECT_LT(Channel(mirrored, 8), 255);
    EXPECT_EQ(s.At(10, 2 + 16 + 8 + 1), 0xFFFFFFu);  // below it nothing
    EXPECT_EQ(s.At(4 + 16 + 1, 8), 0xFFFFFFu);       // one cell wide
    EXPECT_EQ(s.At(3, 8), 0xFFFFFFu);
}

TEST(SkinAlphaImageList, AnImageWithoutAlphaTurnsOpaqueExceptItsKey) {
    TSkinAlphaImageList list(nullptr);
    ASSERT_TRUE(list.AddImageFromStream(RedPng(0)));
    const auto image = list.GetScaledBitmap(0, 16, 16);
    ASSERT_TRUE(image);
    EXPECT_EQ(AlphaAt(*image, 8, 8), 255);
    EXPECT_EQ(AlphaAt(*image, 0, 15), 0);
}

TEST(SkinAlphaImageList, TheCacheSparesDecodingUntilItIsSwitched) {
    TSkinAlphaImageList list(nullptr);
    ASSERT_TRUE(list.AddImageFromStream(RedPng(255)));
    list.GetScaledBitmap(0, 20, 20);
    const int decodes = list.Decodes();
    list.GetScaledBitmap(0, 20, 20);
    EXPECT_EQ(list.Decodes(), decodes);
    list.SetUseCache(false);
    list.GetScaledBitmap(0, 20, 20);
    EXPECT_EQ(list.Decodes(), decodes + 1);
}

TEST(SkinAlphaImageList, BytesThatAreNoPngAddNothing) {
    TSkinAlphaImageList list(nullptr);
    EXPECT_FALSE(list.AddImageFromStream({}));
    EXPECT_FALSE(list.AddImageFromStream({0x89, 'P', 'N', 'G', 1, 2, 3}));
    std::vector<uint8_t> cut = RedPng(255);
    cut.resize(cut.size() / 2);
    EXPECT_FALSE(list.AddImageFromStream(cut));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.ItemCount(), 0);
}

TEST(SkinAlphaImageList, EveryListIsReached) {
    TSkinManager manager(nullptr);
    TSkinAlphaImageList a(nullptr), b(nullptr);
    ASSERT_TRUE(a.AddImageFromStream(RedPng(255)));
    int seen = 0;
    ForEachAlphaImageList([&](TSkinAlphaImageList& list, int value) {
        if (&list == &a || &list == &b) ++seen;
        list.SetScale(value);
    }, 1);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(a.Width(), 20);
    EXPECT_EQ(b.Width(), 16);  // no items: nothing to scale
}

// Scaling by level: a quarter or a half more of the design size, only for a
// list with items while a skin manager exists; the users hear of it once,
// or not while changes are locked.
TEST(SkinAlphaImageList, AScaleLevelRemakesTheImagesAndTellsTheUsersUnlessLocked) {
    const struct {
        int Design, Level, Expected;
    } sizes[] = {{16, 0, 16}, {16, 1, 20}, {16, 2, 24}, {18, 1, 22}, {18, 2, 27}, {16, 5, 24}, {16, -1, 16}};
    TSkinManager manager(nullptr);
    for (const auto& c : sizes) {
        TSkinAlphaImageList list(nullptr, c.Design, c.Design);
        ASSERT_TRUE(list.AddImageFromStream(RedPng(255)));
        int changes = 0;
        list.OnChange = [&] { ++changes; };
        list.SetScale(c.Level);
        EXPECT_EQ(list.Width(), c.Expected) << c.Design << " at " << c.Level;
        EXPECT_EQ(list.Height(), c.Expected) << c.Design << " at " << c.Level;
        EXPECT_EQ(list.Count(), 1);
        EXPECT_EQ(changes, c.Expected == c.Design ? 0 : 1) << c.Design << " at " << c.Level;
    }

    TSkinAlphaImageList list(nullptr);
    ASSERT_TRUE(list.AddImageFromStream(RedPng(255)));
    int changes = 0;
    list.OnChange = [&] { ++changes; };
    list.LockChanges();
    list.SetScale(2);
    ASSERT_TRUE(list.AddImageFromStream(RedPng(128)));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Width(), 24);
    list.UnlockChanges(false);
    EXPECT_EQ(changes, 0);
    list.LockChanges();
    list.SetScale(1);
    list.UnlockChanges(true);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(list.Width(), 20);

    TSkinAlphaImageList empty(nullptr);
    empty.SetScale(2);
    EXPECT_EQ(empty.Width(), 16);
}

TEST(SkinAlphaImageList, WithoutAManagerTheDesignSizeStays) {
    TSkinAlphaImageList list(nullptr);
    ASSERT_TRUE(list.AddImageFromStream(RedPng(255)));
    list.SetScale(2);
    EXPECT_EQ(list.Width(), 16);
    EXPECT_EQ(list.ScaleLevel(), 0);
}

TEST(SkinAlphaImageList, ANewListTakesTheManagersLevelWithItsFirstImage) {
    TSkinManager manager(nullptr);
    manager.SetScaleMode(sm125);
    TSkinAlphaImageList list(nullptr);
    ASSERT_TRUE(list.AddImageFromStream(RedPng(255)));
    EXPECT_EQ(list.Width(), 20);
    EXPECT_EQ(list.ScaleLevel(), 1);
    ASSERT_TRUE(list.AddImageFromStream(RedPng(255)));
    EXPECT_EQ(list.Count(), 2);
}

TEST(SkinAlphaImageList, TheBackgroundColourIsKeptAndGivenToTheSystemList) {
    TSkinManager manager(nullptr);
    TSkinAlphaImageList list(nullptr);
    EXPECT_EQ(list.BkColor(), clNone);
    ::ImageList_SetBkColor(list.Handle(), 0x00FF00);
    EXPECT_EQ(list.BkColor(), 0x00FF00);  // none of its own: the system list's
    list.SetBkColor(clRed);
    EXPECT_EQ(list.BkColor(), clRed);
    EXPECT_EQ(::ImageList_GetBkColor(list.Handle()), COLORREF(clRed));
    ASSERT_TRUE(list.AddImageFromStream(RedPng(255)));
    list.SetScale(2);  // a new system list
    EXPECT_EQ(::ImageList_GetBkColor(list.Handle()), COLORREF(clRed));
    list.SetBkColor(clNone);
    EXPECT_EQ(::ImageList_GetBkColor(list.Handle()), CLR_NONE);
    EXPECT_EQ(list.BkColor(), clNone);
}

// The skin engine's links to the alpha image lists, installed for one test's
// scope and taken down again however the test ends.
struct TImageListLinksInstalled {
    TImageListLinksInstalled() {
        TSkinEngineLinks links;
        AddImageListLinks(links);
        InstallSkinEngineLinks(links);
    }
    ~TImageListLinksInstalled() { InstallSkinEngineLinks({}); }
    TImageListLinksInstalled(const TImageListLinksInstalled&) = delete;
    TImageListLinksInstalled& operator=(const TImageListLinksInstalled&) = delete;
};

TEST(SkinAlphaImageList, TheManagersNewScaleReachesEveryList) {
    const TImageListLinksInstalled links;
    {
        TSkinManager manager(nullptr);
        TSkinAlphaImageList list(nullptr);
        ASSERT_TRUE(list.AddImageFromStream(RedPng(255)));
        manager.SetScaleMode(sm150);
        EXPECT_EQ(list.Width(), 24);
        EXPECT_EQ(list.Count(), 1);
        manager.SetScaleMode(sm100);
        EXPECT_EQ(list.Width(), 16);
    }
}

// A new scale reaches the image lists before the forms: a form scaled (and
// painted again) by it already draws its images in their new size.
class TImageWatchingForm : public TForm {
public:
    explicit TImageWatchingForm(TImageList& images) : TForm(nullptr), images_(images) {}
    void ChangeScale(int M, int D) override {
        ImageWidths.push_back(images_.Width());
        TForm::ChangeScale(M, D);
    }
    std::vector<int> ImageWidths;  // the list's width at each scale change

private:
    TImageList& images_;
};

TEST(SkinAlphaImageList, TheManagersNewScaleReachesTheListsBeforeTheForms) {
    const TImageListLinksInstalled links;
    {
        TSkinManager manager(nullptr);
        TSkinAlphaImageList list(nullptr);
        ASSERT_TRUE(list.AddImageFromStream(RedPng(255)));
        TImageWatchingForm form(list);
        form.SetBounds(10, 10, 200, 100);
        AddSkinnedForm(&form);
        manager.SetScaleMode(sm150);
        ASSERT_FALSE(form.ImageWidths.empty());
        for (int width : form.ImageWidths) EXPECT_EQ(width, 24);
        RemoveSkinnedForm(&form);
        manager.SetScaleMode(sm100);
    }
}

// Through the links the manager's skin thumbnails are an alpha image list that takes PNG previews.
TEST(SkinAlphaImageList, TheManagersThumbnailsAreAnAlphaImageList) {
    const TImageListLinksInstalled links;
    {
        TSkinManager manager(nullptr);
        TImageList& thumbnails = manager.SkinThumbnails(140, 100);
        auto* alpha = dynamic_cast<TSkinAlphaImageList*>(&thumbnails);
        ASSERT_NE(alpha, nullptr);
        EXPECT_EQ(&manager.SkinThumbnails(1, 1), &thumbnails);  // one list, made once
        ASSERT_TRUE(SkinEngineLinks().AddPngImage(thumbnails, RedPng(255)));
        EXPECT_EQ(thumbnails.Count(), 1);
        const auto image = alpha->GetScaledBitmap(0, 140, 100);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(AlphaAt(*image, 70, 50), 255);
        thumbnails.Clear();  // the items go with the images
        EXPECT_EQ(alpha->ItemCount(), 0);
    }
}

}  // namespace
}  // namespace ad::skin::controls
