// Pictures: what they own is freed when they let it go, what they borrow is
// not; graphics of registered file formats loaded by extension.
#include "framework/Graphics.h"

#include <gtest/gtest.h>

#include "framework/WinGeometry.h"
#include "testsupport/TestUtils.h"

namespace ad {
namespace {

// GetIconInfo fails once the icon is destroyed; on success it creates colour and mask bitmaps the
// caller must delete, so they are adopted here and freed on return.
bool IconAlive(HICON icon) {
    ICONINFO ii{};
    if (!::GetIconInfo(icon, &ii)) return false;
    OwnedBitmap color(ii.hbmColor), mask(ii.hbmMask);
    return true;
}

// GetObjectW reports zero bytes for a handle that no longer names a bitmap, which is how a deleted
// bitmap shows.
bool BitmapAlive(HBITMAP bitmap) {
    BITMAP bm{};
    return ::GetObjectW(bitmap, sizeof bm, &bm) != 0;
}

TEST(Picture, FreesWhatItOwnsWhenReplacedClearedOrGone) {
    // LoadIconW with no module yields a shared system icon that must not be destroyed, so every
    // icon handed to the picture is a CopyIcon of it.
    HICON shared = ::LoadIconW(nullptr, IDI_WARNING);
    OwnedIcon lent(::CopyIcon(shared));
    HICON owned = ::CopyIcon(shared);
    HBITMAP bitmap = ::CreateBitmap(8, 4, 1, 32, nullptr);
    HICON last = ::CopyIcon(shared);
    int changes = 0;
    {
        TPicture p;
        p.OnChange = [&] { ++changes; };
        p.SetIcon(OwnedIcon(owned));
        EXPECT_EQ(p.Icon(), owned);
        // An OwnedIcon passed by reference turns into a borrowed IconRef, so the picture only uses
        // it; replacing the owned icon destroys that one.
        p.SetIcon(lent);
        EXPECT_FALSE(IconAlive(owned));
        EXPECT_EQ(p.Icon(), lent.Get());
        p.SetBitmap(OwnedBitmap(bitmap));
        EXPECT_TRUE(IconAlive(lent.Get()));  // borrowed: left alone
        // Setting a bitmap drops the icon, so Icon() reads null while the size comes from the 8 x
        // 4 bitmap.
        EXPECT_EQ(p.Icon(), nullptr);
        EXPECT_EQ(p.Width(), 8);
        EXPECT_EQ(p.Height(), 4);
        p.Clear();
        EXPECT_FALSE(BitmapAlive(bitmap));
        EXPECT_TRUE(p.Empty());
        p.SetIcon(OwnedIcon(last));
    }
    // Destroying the picture frees the icon it owned, while the lent one stays alive.
    EXPECT_FALSE(IconAlive(last));
    EXPECT_TRUE(IconAlive(lent.Get()));
    EXPECT_EQ(changes, 4);
}

// A graphic of the file format ".tgr": its first two bytes are its width and
// height, it fills its rectangle with its third byte as grey; fewer than three
// bytes are damage.
class TTestGraphic : public TGraphic {
public:
    void Draw(HDC dc, const TRect& dest) override {
        OwnedBrush brush(::CreateSolidBrush(RGB(grey_, grey_, grey_)));
        const RECT r = ToRECT(dest);
        ::FillRect(dc, &r, brush.Get());
    }
    int Width() const override { return w_; }
    int Height() const override { return h_; }
    // A graphic whose first byte is 0 counts as empty whatever its height.
    bool Empty() const override { return w_ == 0; }
    void LoadFromStream(TStream& stream) override {
        uint8_t b[3];
        // The throw comes before any field is written, so a failed load leaves this graphic's size
        // and grey as they were.
        if (stream.Read(b, 3) != 3) throw EInvalidGraphic("Damaged test graphic");
        w_ = b[0], h_ = b[1], grey_ = b[2];
    }

private:
    int w_ = 0, h_ = 0;
    uint8_t grey_ = 0;
};

TEST(Picture, LoadsRegisteredFormatsByExtensionAndKeepsItsContentOnFailure) {
    // Registered as "TGR" and found as "tgr", and "a.b.Tgr" loads too, so extensions match without
    // regard to case.
    TPicture::RegisterFileFormat("TGR", "Test graphic", [] { return std::make_unique<TTestGraphic>(); });
    ASSERT_TRUE(TPicture::FindFileFormat("tgr"));
    EXPECT_EQ(TPicture::FindFileFormat("tgr")->Description, "Test graphic");

    test::TempDir dir;
    // Bytes 7, 5 and 0x80 make a graphic 7 wide, 5 high, drawn in grey 128.
    const std::string good = dir.Write("a.b.Tgr", std::string("\x07\x05\x80", 3));
    const std::string damaged = dir.Write("d.tgr", "\x07");
    const std::string unknown = dir.Write("p.xyz", std::string("\x07\x05\x80", 3));
    // A file named "tgr" has no extension, so the message shows empty parentheses.
    const std::string bare = dir.Write("tgr", std::string("\x07\x05\x80", 3));

    TPicture p;
    int changes = 0;
    p.OnChange = [&] { ++changes; };
    p.LoadFromFile(good);
    ASSERT_NE(dynamic_cast<TTestGraphic*>(p.Graphic()), nullptr);
    EXPECT_FALSE(p.Empty());
    EXPECT_EQ(p.Width(), 7);
    EXPECT_EQ(p.Height(), 5);
    EXPECT_EQ(changes, 1);

    struct Case {
        std::string file;
        const char* message;  // nullptr: the graphic's own error
    } cases[] = {
        {unknown, "Unknown picture file extension (.xyz)"},
        {bare, "Unknown picture file extension ()"},
        {damaged, nullptr},
    };
    for (const Case& c : cases) {
        // Each failure must keep the graphic already loaded and raise no change, so the count
        // stays at 1.
        TGraphic* before = p.Graphic();
        try {
            p.LoadFromFile(c.file);
            ADD_FAILURE() << c.file << " loaded";
        } catch (const EInvalidGraphic& e) {
            if (c.message) {
                EXPECT_EQ(e.Message, c.message);
            }
        }
        EXPECT_EQ(p.Graphic(), before) << c.file;
    }
    EXPECT_EQ(changes, 1);

    // Drawn through the graphic; a bitmap or icon set later replaces it.
    OwnedMemoryDC dc(::CreateCompatibleDC(nullptr));
    OwnedBitmap target(::CreateBitmap(10, 10, 1, 32, nullptr));
    SelectObjectScope sel(dc.Get(), target.Get());
    // Pixel (2, 2) lies in the filled rectangle and takes grey 0x80; pixel (1, 1) lies outside it
    // and stays unpainted.
    p.Draw(dc.Get(), TRect{2, 2, 9, 7});
    EXPECT_EQ(::GetPixel(dc.Get(), 2, 2), RGB(0x80, 0x80, 0x80));
    EXPECT_EQ(::GetPixel(dc.Get(), 1, 1), RGB(0, 0, 0));
    // A bitmap set after loading replaces the graphic, so Graphic() reads null and the width is
    // the bitmap's 3.
    p.SetBitmap(OwnedBitmap(::CreateBitmap(3, 2, 1, 32, nullptr)));
    EXPECT_EQ(p.Graphic(), nullptr);
    EXPECT_EQ(p.Width(), 3);
}

}  // namespace
}  // namespace ad
