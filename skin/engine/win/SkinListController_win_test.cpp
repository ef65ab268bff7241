// Tests of the skin list over a real skin folder: stored and packed skins
// with and without previews, thumbnails brought to 140 x 100, the notices to
// listeners, and a window showing the thumbnails (saved with screenshots on).
#include "skin/engine/win/SkinListController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <stdexcept>

#include "base/Exception.h"
#include "framework/Forms.h"
#include "skin/engine/testkit/AszTestWriter.h"
#include "skin/engine/testkit/PaintWindowTestWriter.h"
#include "skin/engine/testkit/PngTestWriter.h"
#include "skin/engine/win/SkinDib.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/engine/skinfile/SkinMessages.h"
#include "testsupport/GuiTest.h"
#include "testsupport/TempFolder.h"

namespace ad::skin {
namespace {

using Bytes = std::vector<uint8_t>;

// An RGBA preview: a vertical gradient of the given hue with a light band.
Bytes PreviewPng(int w, int h, int r, int g, int b) {
    pngtest::Image img;
    img.Width = w, img.Height = h, img.ColorType = 6, img.Filter = 0;
    img.Sample = [=](int x, int y, int c) -> uint32_t {
        const bool band = y > h / 3 && y < h / 3 + 12 && x > 10 && x < w - 10;
        const int shade = 255 - y * 120 / h;
        const int v[4] = {band ? 240 : r * shade / 255, band ? 240 : g * shade / 255, band ? 240 : b * shade / 255, 255};
        return uint32_t(v[c]);
    };
    return pngtest::Write(img);
}

Bytes PackedSkin(const Bytes& preview) {
    return asztest::Pack({{"Options.dat", asztest::Text("[GLOBALINFO]\nVERSION=11\n")}}, "ASzf", preview);
}

std::string AsString(const Bytes& b) { return std::string(b.begin(), b.end()); }

// A form that records the skin commands it hears.
class TListener : public TForm {
public:
    using TForm::TForm;
    std::vector<int> Heard;

protected:
    void WndProc(TMessage& m) override {
        if (m.Msg == SKM_SKINCMD) Heard.push_back(SkinCommandOf(m.WParam));
        TForm::WndProc(m);
    }
};

class SkinListTest : public testing::Test {
protected:
    test::TempDir dir;
    TSkinManager manager{nullptr};
    void SetUp() override {
        manager.SetSkinDirectory(dir.Folder());
        dir.Write("Blue.asz", AsString(PackedSkin(PreviewPng(140, 100, 60, 110, 230))));
        dir.Write("Plain.asz", AsString(PackedSkin({})));
        dir.Write("Upper.ASZ", AsString(PackedSkin(PreviewPng(140, 100, 0, 0, 0))));
        std::filesystem::create_directory(test::PathOfName(dir.File("Folder")));
        dir.Write("Folder\\Options.dat", "[GLOBALINFO]\n");
        const Bytes stored = PackedSkin(PreviewPng(70, 50, 220, 120, 40));
        manager.InternalSkins.AddFromData("Stored", stored.data(), stored.size());
    }
};

TEST_F(SkinListTest, ListsTheManagersSkinsOfEachKind) {
    std::string first;
    EXPECT_EQ(ListSkins(manager, slFoldersAndPacked, first),
              (std::vector<std::string>{"Blue", "Folder", "Plain", "Stored"}));
    EXPECT_EQ(first, "Stored");
    EXPECT_EQ(ListSkins(manager, slPacked, first), (std::vector<std::string>{"Blue", "Plain", "Stored"}));
    manager.SetSkinDirectory(dir.File("missing"));
    EXPECT_EQ(ListSkins(manager, slFoldersAndPacked, first), (std::vector<std::string>{"Stored"}));
}

TEST_F(SkinListTest, EntriesCarryThumbnailsOfTheirPreviews) {
    TSkSkinListController& list = manager.SkinListController();
    TListener listener(nullptr);
    list.AddListener(&listener);
    list.Rebuild();
    std::map<std::string, int> index;
    for (const auto& e : list.Entries()) index[e.Name] = e.ImageIndex;
    ASSERT_EQ(index.size(), 3u);  // Stored, Blue, Plain; Upper.ASZ is not a packed skin name
    EXPECT_EQ(index["Plain"], -1);
    ASSERT_GE(index["Blue"], 0);
    ASSERT_GE(index["Stored"], 0);
    // The manager keeps them, at the thumbnail size.
    TImageList& images = list.Images();
    EXPECT_EQ(&images, &manager.SkinThumbnails(1, 1));
    EXPECT_EQ(images.Count(), 2);
    EXPECT_EQ(images.Width(), TSkSkinListController::ThumbnailWidth);
    EXPECT_EQ(images.Height(), TSkSkinListController::ThumbnailHeight);
    // The blue preview's top-left pixel: blue strongest.
    DibSection32 drawn(TSkSkinListController::ThumbnailWidth, TSkSkinListController::ThumbnailHeight);
    {
        OwnedMemoryDC dc(::CreateCompatibleDC(nullptr));
        SelectObjectScope selected(dc.Get(), drawn.Get());
        images.Draw(dc.Get(), index["Blue"], 0, 0);
        ::GdiFlush();
    }
    const uint32_t p = drawn.Row(2)[2];
    EXPECT_GT(p & 0xFF, (p >> 16) & 0xFF);
    EXPECT_EQ(listener.Heard, (std::vector<int>{SKC_SKINLISTUPDATE}));  // sent, not posted
    list.Rebuild();  // made again, not added twice
    EXPECT_EQ(images.Count(), 2);

    std::vector<uint8_t> preview;
    EXPECT_FALSE(ReadPreviewFromFile(preview, dir.File("gone.asz")));
    EXPECT_FALSE(ReadPreviewFromFile(preview, dir.File("Plain.asz")));
    EXPECT_TRUE(ReadPreviewFromFile(preview, dir.File("Blue.asz")));
}

TEST_F(SkinListTest, ListChangesArePostedToListenersWithAWindow) {
    TSkSkinListController& list = manager.SkinListController();
    TListener windowed(nullptr), plain(nullptr);
    windowed.Handle();
    list.AddListener(&windowed);
    list.AddListener(&plain);
    list.NotifyListChanged();
    EXPECT_TRUE(windowed.Heard.empty());  // posted: heard once messages are processed
    EXPECT_EQ(plain.Heard, (std::vector<int>{SKC_SKINLISTCHANGED}));  // no window yet: performed at once
    EXPECT_TRUE(test::PumpUntil([&] { return !windowed.Heard.empty(); }));
    EXPECT_EQ(windowed.Heard, (std::vector<int>{SKC_SKINLISTCHANGED}));
}

// The manager's own list is made again for a new folder (and the manager
// says so); its listeners hear of every change of the skin's name or state.
TEST_F(SkinListTest, TheManagersListFollowsItsFolderAndItsSkin) {
    TSkSkinListController& list = manager.SkinListController();
    TListener listener(nullptr);  // no window: it hears at once
    list.AddListener(&listener);
    int changed = 0;
    manager.OnSkinListChanged = [&](TSkinManager* sender) {
        EXPECT_EQ(sender, &manager);
        ++changed;
    };
    auto names = [&] {
        std::vector<std::string> n;
        for (const auto& e : list.Entries()) n.push_back(e.Name);
        std::sort(n.begin(), n.end());
        return n;
    };
    struct Case {
        std::function<void()> act;
        std::vector<std::string> entries;
        int changedEvents;
        std::vector<int> heard;
    } cases[] = {
        {[&] { manager.SetSkinDirectory(dir.File("missing")); }, {"Stored"}, 1, {SKC_SKINLISTUPDATE}},
        {[&] { manager.SetSkinDirectory(dir.Folder()); }, {"Blue", "Plain", "Stored"}, 2, {SKC_SKINLISTUPDATE}},
        {[&] { manager.SetSkinDirectory(dir.Folder()); }, {"Blue", "Plain", "Stored"}, 2, {}},  // the same folder
        {[&] { manager.SetActive(false); }, {"Blue", "Plain", "Stored"}, 2, {SKC_SKINLISTCHANGED}},
        {[&] { manager.SetActive(false); }, {"Blue", "Plain", "Stored"}, 2, {SKC_SKINLISTCHANGED}},  // told again
        {[&] { manager.SetSkinName("Plain"); }, {"Blue", "Plain", "Stored"}, 2, {SKC_SKINLISTCHANGED}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        listener.Heard.clear();
        cases[i].act();
        EXPECT_EQ(names(), cases[i].entries);
        EXPECT_EQ(changed, cases[i].changedEvents);
        EXPECT_EQ(listener.Heard, cases[i].heard);
    }
    list.RemoveListener(&listener);
    listener.Heard.clear();
    manager.SetActive(true);
    EXPECT_TRUE(listener.Heard.empty()) << "taken off, it hears nothing more";
}

// A listener freed while listed is off the list: the next change of the
// skin's name or state and the next rebuild reach only the listeners alive
// (the freed one's memory is wiped, so a call into it would crash).
TEST_F(SkinListTest, AFreedListenerIsOffTheList) {
    TSkSkinListController& list = manager.SkinListController();
    TListener staying(nullptr);
    alignas(TListener) unsigned char storage[sizeof(TListener)];
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto* freed = new (storage) TListener(nullptr);
        if (round == 0) freed->Handle();  // with a window: posted to; without: performed on
        list.AddListener(freed);
        list.AddListener(&staying);
        freed->~TListener();
        std::memset(storage, 0, sizeof storage);
        staying.Heard.clear();
        manager.SetSkinName(round == 0 ? "Plain" : "Blue");
        manager.SetActive(round != 0);
        list.Rebuild();
        ad::test::PumpPending();
        EXPECT_EQ(staying.Heard, (std::vector<int>{SKC_SKINLISTCHANGED, SKC_SKINLISTCHANGED, SKC_SKINLISTUPDATE}));
        list.RemoveListener(&staying);
    }
}

TEST_F(SkinListTest, AWindowShowsTheThumbnails) {
    TSkSkinListController& list = manager.SkinListController();
    list.Rebuild();
    const int w = TSkSkinListController::ThumbnailWidth, h = TSkSkinListController::ThumbnailHeight;
    painttest::PaintWindow window(L"Skins", 3 * (w + 12) + 12, h + 44, [&](HDC dc, const RECT&) {
        int x = 12;
        for (const auto& e : list.Entries()) {
            RECT frame{x - 1, 11, x + w + 1, 12 + h + 1};
            ::FrameRect(dc, &frame, static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
            if (e.ImageIndex >= 0) list.Images().Draw(dc, e.ImageIndex, x, 12);
            RECT text{x, 16 + h, x + w, 40 + h};
            ::DrawTextA(dc, e.Name.c_str(), -1, &text, DT_CENTER | DT_SINGLELINE);
            x += w + 12;
        }
    });
    painttest::SaveWindowShot(window.Handle(), "SkinList.bmp");
    ASSERT_EQ(list.Entries().size(), 3u);

    // What the window shows, read from its own DC: each slot at 140 x 100.
    HDC dc = ::GetDC(window.Handle());
    std::map<std::string, int> slot;  // left edge of each entry's thumbnail
    for (size_t i = 0; i < list.Entries().size(); ++i) slot[list.Entries()[i].Name] = 12 + int(i) * (w + 12);
    auto at = [&](const std::string& name, int x, int y) { return ::GetPixel(dc, slot[name] + x, 12 + y); };
    auto within = [](COLORREF c, int r, int g, int b, int tolerance) {
        return std::abs(GetRValue(c) - r) <= tolerance && std::abs(GetGValue(c) - g) <= tolerance &&
               std::abs(GetBValue(c) - b) <= tolerance;
    };
    // The gradient's shade at row y of a preview h rows high, on a colour channel.
    auto shaded = [](int channel, int y, int h) { return channel * (255 - y * 120 / h) / 255; };
    struct Probe {
        const char* entry;
        int x, y;
        int r, g, b;
        int tolerance;
    } probes[] = {
        // Blue's 140 x 100 preview as it is: its gradient, darker down, and the light band.
        {"Blue", 2, 2, shaded(60, 2, 100), shaded(110, 2, 100), shaded(230, 2, 100), 4},
        {"Blue", 137, 97, shaded(60, 97, 100), shaded(110, 97, 100), shaded(230, 97, 100), 4},
        {"Blue", 70, 39, 240, 240, 240, 4},
        // The stored skin's 70 x 50 preview brought to the whole slot: its
        // orange reaches the bottom-right corner, its band lies twice as low.
        {"Stored", 2, 2, shaded(220, 1, 50), shaded(120, 1, 50), shaded(40, 1, 50), 12},
        {"Stored", 137, 97, shaded(220, 48, 50), shaded(120, 48, 50), shaded(40, 48, 50), 12},
        {"Stored", 70, 45, 240, 240, 240, 12},
        // No preview: the window's white inside the frame.
        {"Plain", 70, 50, 255, 255, 255, 0},
        {"Plain", 2, 97, 255, 255, 255, 0},
    };
    for (const Probe& p : probes) {
        const COLORREF c = at(p.entry, p.x, p.y);
        EXPECT_TRUE(within(c, p.r, p.g, p.b, p.tolerance))
            << p.entry << " at " << p.x << "," << p.y << ": " << std::hex << c << " for " << std::dec << p.r << ","
            << p.g << "," << p.b;
    }
    for (const auto& [name, left] : slot) EXPECT_EQ(::GetPixel(dc, left - 1, 40), RGB(128, 128, 128)) << name;  // the frame
    ::ReleaseDC(window.Handle(), dc);
}

// Every change of the stored skins (added, changed, taken away) makes the
// manager's list again and then tells the manager's owner that the list of
// skins changed: the owner reads the new list.
TEST_F(SkinListTest, StoredSkinChangesRebuildTheListAndSayItChanged) {
    int changed = 0;
    std::vector<std::string> listed;
    manager.OnSkinListChanged = [&](TSkinManager* sender) {
        EXPECT_EQ(sender, &manager);
        ++changed;
        listed.clear();
        for (const auto& e : manager.SkinListController().Entries()) listed.push_back(e.Name);
        std::sort(listed.begin(), listed.end());
    };
    const std::vector<std::string> lists[] = {
        {"Blue", "Plain", "Second", "Stored"},
        {"Blue", "Plain", "Renamed", "Stored"},
        {"Blue", "Plain", "Renamed"},
        {"Blue", "Plain"},
    };
    const Bytes packed = PackedSkin({});
    const std::function<void()> steps[] = {
        [&] { manager.InternalSkins.AddFromData("Second", packed.data(), packed.size()); },
        [&] {
            manager.InternalSkins[1].Name = "Renamed";
            manager.InternalSkins[1].Changed();
        },
        [&] { manager.InternalSkins.Delete(0); },
        [&] { manager.InternalSkins.Clear(); },
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        steps[i]();
        EXPECT_EQ(changed, int(i) + 1);
        EXPECT_EQ(listed, lists[i]);
    }
}

// A load that raises still ends with the listeners told, whatever was raised:
// the engine's own error (shown in a box, the name kept) and any other (passed
// on to the caller), from a new name and from turning the manager on.
TEST_F(SkinListTest, ALoadThatRaisesStillTellsTheListeners) {
    TSkSkinListController& list = manager.SkinListController();
    TListener listener(nullptr);  // no window: it hears at once
    list.AddListener(&listener);
    int boxes = 0;
    Application->OnMessageBox = [&](const std::string&, const std::string&, UINT) {
        ++boxes;
        return IDOK;
    };
    manager.SetSkinName("Blue");
    for (bool engineError : {true, false}) {
        for (bool byName : {true, false}) {
            SCOPED_TRACE(std::string(engineError ? "the engine's error" : "another error") +
                         (byName ? ", a new name" : ", turned on"));
            if (!byName) manager.SetActive(false);
            listener.Heard.clear();
            manager.OnSkinLoading = [&](TSkinManager*) {
                if (engineError) throw Exception("refused");
                throw std::runtime_error("refused");
            };
            const auto act = [&] {
                if (byName) manager.SetSkinName("Plain");
                else manager.SetActive(true);
            };
            const int boxesBefore = boxes;
            if (engineError) act();
            else EXPECT_THROW(act(), std::runtime_error);
            manager.OnSkinLoading = nullptr;
            EXPECT_EQ(boxes, boxesBefore + (engineError ? 1 : 0));
            EXPECT_EQ(manager.SkinName(), "Blue");
            EXPECT_EQ(listener.Heard, (std::vector<int>{SKC_SKINLISTCHANGED}));
        }
    }
    Application->OnMessageBox = nullptr;
    list.RemoveListener(&listener);
}

// A new manager has the list of the skin folder it starts with ("c:\Skins")
// at once, before anyone sets a folder.
TEST(SkinListStart, ANewManagerListsItsStartingFolder) {
    const std::string folder = "c:\\Skins";
    const bool made = ::CreateDirectoryA(folder.c_str(), nullptr) != 0;
    const std::string name = "ListedAtStart" + std::to_string(::GetCurrentProcessId());
    const std::string file = folder + "\\" + name + ".asz";
    {
        const Bytes packed = PackedSkin(PreviewPng(140, 100, 60, 110, 230));
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(packed.data()), std::streamsize(packed.size()));
    }
    int imageIndex = -2;
    {
        TSkinManager fresh(nullptr);
        for (const auto& e : fresh.SkinListController().Entries())
            if (e.Name == name) imageIndex = e.ImageIndex;
    }
    ::DeleteFileA(file.c_str());
    if (made) ::RemoveDirectoryA(folder.c_str());
    EXPECT_GE(imageIndex, 0) << "not listed, or listed without its thumbnail";
}

}  // namespace
}  // namespace ad::skin
