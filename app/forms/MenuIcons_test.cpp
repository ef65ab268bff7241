// The tray menu's program pictures: the shell's small icon of each program,
// the fallback program icon where there is none, and a bitmap of its own for
// every item however many share a picture.
#include "app/forms/MenuIcons.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "app/forms/ViewEntries.h"
#include "framework/Graphics.h"
#include "framework/SysUtils.h"
#include "testsupport/TestUtils.h"

namespace ad {
namespace {

std::vector<std::uint32_t> Pixels(HBITMAP bitmap) {
    DIBSECTION ds{};
    if (!bitmap || ::GetObjectW(bitmap, sizeof ds, &ds) != sizeof ds || ds.dsBm.bmBitsPixel != 32) return {};
    const auto* bits = static_cast<const std::uint32_t*>(ds.dsBm.bmBits);
    return std::vector<std::uint32_t>(bits, bits + static_cast<size_t>(ds.dsBm.bmWidth) * ds.dsBm.bmHeight);
}

// What the menu showed when each item asked the shell on its own.
OwnedBitmap AskedAlone(const std::string& file) {
    OwnedIcon icon = ShellIcon(file, TShellIconSize::Small);
    return IconToBitmap(icon ? IconRef(icon) : FallbackIcon(), TMenuIconPictures::kSize);
}

TEST(MenuIconPictures, EachItemGetsTheShellsPictureOrTheFallbackInABitmapOfItsOwn) {
    test::TempDir dir;
    const std::string exe = test::FixturePath("echoargs.exe");
    const std::string withIcon = test::BinDir() + "Appdeck.exe";  // an icon of its own, with alpha
    ASSERT_TRUE(FileExists(withIcon));
    const std::string text = dir.Write("notes.txt", "x");
    const std::vector<std::string> files = {exe, text, dir.File("missing.exe"), withIcon, "",
                                            exe, AnsiUpperCase(text), dir.Folder(), dir.File("gone\\x.exe"), withIcon};
    TComThreadPool pool(2);
    TMenuIconPictures pictures;
    // Two batches of one menu: the second meets programs the first has drawn.
    std::vector<OwnedBitmap> drawn = pictures.Draw({files.begin(), files.begin() + 5}, pool);
    std::vector<OwnedBitmap> rest = pictures.Draw({files.begin() + 5, files.end()}, pool);
    for (OwnedBitmap& b : rest) drawn.push_back(std::move(b));
    ASSERT_EQ(drawn.size(), files.size());
    std::set<HBITMAP> handles;
    for (size_t i = 0; i < files.size(); ++i) {
        BITMAP bm{};
        ASSERT_TRUE(::GetObjectW(drawn[i].Get(), sizeof bm, &bm)) << i;
        EXPECT_EQ(bm.bmWidth, TMenuIconPictures::kSize);
        EXPECT_EQ(Pixels(drawn[i].Get()), Pixels(AskedAlone(files[i]).Get())) << files[i];
        handles.insert(drawn[i].Get());
    }
    EXPECT_EQ(handles.size(), files.size());  // each menu item owns and frees its own
    const OwnedBitmap fallback = IconToBitmap(FallbackIcon(), TMenuIconPictures::kSize);
    EXPECT_EQ(Pixels(drawn[2].Get()), Pixels(fallback.Get()));
    EXPECT_EQ(Pixels(drawn[4].Get()), Pixels(fallback.Get()));
}

}  // namespace
}  // namespace ad
