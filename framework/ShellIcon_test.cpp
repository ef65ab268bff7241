// The shell's icons of files and folders: sizes, and nothing for what is not there.
#include "framework/ShellIcon.h"

#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstdint>

#include "framework/Graphics.h"
#include "framework/Registry.h"
#include "framework/SysUtils.h"
#include "testsupport/TestUtils.h"

namespace ad {
namespace {

int IconWidth(IconRef icon) {
    ICONINFO ii{};
    if (!::GetIconInfo(icon.Get(), &ii)) return 0;
    OwnedBitmap color(ii.hbmColor), mask(ii.hbmMask);
    BITMAP bm{};
    ::GetObjectW(color ? color.Get() : mask.Get(), sizeof bm, &bm);
    return bm.bmWidth;
}

TEST(ShellIcon, OfExistingAndMissingFiles) {
    const std::string exe = ModuleFileName();
    OwnedIcon small = ShellIcon(exe, TShellIconSize::Small);
    OwnedIcon large = ShellIcon(exe, TShellIconSize::Large);
    ASSERT_TRUE(small);
    ASSERT_TRUE(large);
    EXPECT_EQ(IconWidth(small), ::GetSystemMetrics(SM_CXSMICON));
    EXPECT_EQ(IconWidth(large), ::GetSystemMetrics(SM_CXICON));
    EXPECT_TRUE(ShellIcon(ExtractFilePath(exe), TShellIconSize::Small));  // a folder has an icon too
    EXPECT_TRUE(ShellIcon(ExcludeTrailingPathDelimiter(ExtractFilePath(exe)), TShellIconSize::Small));
    EXPECT_FALSE(ShellIcon(exe + ".missing", TShellIconSize::Small));
    EXPECT_FALSE(ShellIcon(exe + ".missing", TShellIconSize::Large));
    EXPECT_FALSE(ShellIcon("", TShellIconSize::Small));
}

TEST(ShellIcon, IndexesInTheSystemImageList) {
    const std::string exe = ModuleFileName();
    for (TShellIconSize size : {TShellIconSize::Small, TShellIconSize::Large}) {
        int count = ::ImageList_GetImageCount(ShellImageList(size));
        int index = ShellIconIndex(exe, size);
        EXPECT_GE(index, 0);
        EXPECT_LT(index, ::ImageList_GetImageCount(ShellImageList(size)));
        EXPECT_GT(count, 0);
        EXPECT_EQ(ShellIconIndex(exe + ".missing", size), -1);
        EXPECT_EQ(ShellIconIndex("", size), -1);
        int generic = ShellTypeIconIndex(".exe", size);  // no file needed
        EXPECT_GE(generic, 0);
        EXPECT_LT(generic, ::ImageList_GetImageCount(ShellImageList(size)));
    }
    EXPECT_NE(ShellImageList(TShellIconSize::Small), ShellImageList(TShellIconSize::Large));
}

// The Windows folder, with "\\".
std::string WindowsFolder() {
    wchar_t buf[MAX_PATH] = {};
    UINT n = ::GetWindowsDirectoryW(buf, MAX_PATH);
    return IncludeTrailingPathDelimiter(Narrow(std::wstring(buf, n)));
}

// The pixels of an icon drawn on white; empty for none.
std::vector<std::uint32_t> Pixels(IconRef icon, int size) {
    if (!icon) return {};
    OwnedBitmap bitmap = IconToBitmap(icon, size);
    DIBSECTION ds{};
    if (!bitmap || ::GetObjectW(bitmap.Get(), sizeof ds, &ds) != sizeof ds) return {};
    const auto* bits = static_cast<const std::uint32_t*>(ds.dsBm.bmBits);
    return std::vector<std::uint32_t>(bits, bits + static_cast<size_t>(size) * static_cast<size_t>(size));
}

// A shortcut file at link pointing at target.
bool SaveShortcut(const std::string& link, const std::string& target) {
    ComPtr<IShellLinkW> shellLink;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, shellLink.PutVoid())))
        return false;
    shellLink->SetPath(Widen(target).c_str());
    ComPtr<IPersistFile> file;
    if (FAILED(shellLink->QueryInterface(IID_IPersistFile, file.PutVoid()))) return false;
    return SUCCEEDED(file->Save(Widen(link).c_str(), TRUE));
}

// File types registered for one test, removed after it:
// one whose files carry their own icon ("%1"), one that is a shortcut kind.
class TestFileTypes {
public:
    TestFileTypes() {
        TRegistry reg;
        reg.SetRootKey(HKEY_CLASSES_ROOT);
        reg.OpenKey("\\.adtestown", true);
        reg.WriteString("", "adtest.own");
        reg.OpenKey("\\adtest.own\\DefaultIcon", true);
        reg.WriteString("", "%1");
        reg.OpenKey("\\.adtestlink", true);
        reg.WriteString("", "adtest.link");
        reg.OpenKey("\\adtest.link", true);
        reg.WriteString("IsShortcut", "");
        reg.CloseKey();
    }
    ~TestFileTypes() {
        TRegistry reg;
        reg.SetRootKey(HKEY_CLASSES_ROOT);
        for (const char* key : {".adtestown", "adtest.own", ".adtestlink", "adtest.link"}) reg.DeleteKey(key);
    }
};

// Every kind of file the list and the menu meet, each as the shell answers for
// it alone: programs, documents of types with and without a registered icon,
// types whose files carry their own icons, shortcuts, folders, files of no
// type, the same file under other spellings, and files that are not there.
TEST(ShellIconIndexes, AnswerAsTheShellDoesForEachFile) {
    test::TempDir dir;
    TestFileTypes types;
    const std::string windows = WindowsFolder();
    const std::string notepad = windows + "system32\\notepad.exe", regedit = windows + "regedit.exe";
    ASSERT_TRUE(FileExists(notepad));
    ASSERT_TRUE(FileExists(regedit));
    ForceDirectories(dir.File("sub"));
    ASSERT_TRUE(::CopyFileW(Widen(notepad).c_str(), Widen(dir.File("a.adtestown")).c_str(), FALSE));
    ASSERT_TRUE(::CopyFileW(Widen(regedit).c_str(), Widen(dir.File("b.adtestown")).c_str(), FALSE));
    ASSERT_TRUE(::CopyFileW(Widen(notepad).c_str(), Widen(dir.File("sub\\c.adtestown")).c_str(), FALSE));
    ASSERT_TRUE(SaveShortcut(dir.File("editor.lnk"), notepad));
    for (const char* name : {"notes.txt", "setup.ini", "help.chm", "package.msi", "README", "data.xyz", "odd.adtestlink"})
        ASSERT_TRUE(test::WriteFileBytes(dir.File(name), "x"));
    const std::vector<std::string> files = {
        notepad, regedit, test::FixturePath("echoargs.exe"), ModuleFileName(),
        dir.File("a.adtestown"), dir.File("b.adtestown"), dir.File("sub\\c.adtestown"),
        dir.File("editor.lnk"), dir.File("odd.adtestlink"),
        dir.File("notes.txt"), dir.File("setup.ini"), dir.File("help.chm"), dir.File("package.msi"),
        dir.File("README"), dir.File("data.xyz"),
        dir.Folder(), dir.File("sub\\"), windows.substr(0, 3),
        AnsiUpperCase(dir.File("a.adtestown")), dir.File("sub\\..\\b.adtestown"), dir.File("notes.txt"),
        dir.File("missing.exe"), dir.File("nowhere\\missing.txt"), "",
    };
    // The two programs copied under a type of their own keep their own pictures.
    ASSERT_NE(ShellIconIndex(dir.File("a.adtestown"), TShellIconSize::Small),
              ShellIconIndex(dir.File("b.adtestown"), TShellIconSize::Small));
    TComThreadPool pool(3);
    for (TShellIconSize size : {TShellIconSize::Small, TShellIconSize::Large}) {
        const int pixels = size == TShellIconSize::Small ? 16 : 32;
        TShellIconIndexes lookup(size);
        // Asked in two parts: the second meets locations the first has asked.
        std::vector<int> indexes = lookup.Lookup({files.begin(), files.begin() + 12}, pool);
        std::vector<int> rest = lookup.Lookup({files.begin() + 6, files.end()}, pool);
        indexes.insert(indexes.end(), rest.begin() + 6, rest.end());
        ASSERT_EQ(indexes.size(), files.size());
        for (size_t i = 0; i < files.size(); ++i) {
            EXPECT_EQ(indexes[i], ShellIconIndex(files[i], size)) << files[i];
            OwnedIcon own = ShellIcon(files[i], size), at = ShellIconAt(files[i], indexes[i], size);
            EXPECT_EQ(Pixels(at, pixels), Pixels(own, pixels)) << files[i];
        }
        for (size_t i = files.size() - 3; i < files.size(); ++i) EXPECT_EQ(indexes[i], -1) << files[i];
    }
}

// What one lookup object has asked, it answers alike for its life; the next
// one (the next scan) sees the files as they are then.
TEST(ShellIconIndexes, ANewLookupSeesChangedFiles) {
    test::TempDir dir;
    TestFileTypes types;
    const std::string file = dir.File("program.adtestown");
    const std::string notepad = WindowsFolder() + "system32\\notepad.exe";
    TComThreadPool pool(1);
    TShellIconIndexes first(TShellIconSize::Small);
    EXPECT_EQ(first.Lookup({file}, pool), std::vector<int>{-1});
    ASSERT_TRUE(::CopyFileW(Widen(notepad).c_str(), Widen(file).c_str(), FALSE));
    EXPECT_EQ(first.Lookup({file}, pool), std::vector<int>{-1});
    const int own = ShellIconIndex(file, TShellIconSize::Small);
    ASSERT_GE(own, 0);
    TShellIconIndexes second(TShellIconSize::Small);
    EXPECT_EQ(second.Lookup({file}, pool), std::vector<int>{own});
    // Gone again: the second keeps its answer, the third sees no file.
    ASSERT_TRUE(::DeleteFileW(Widen(file).c_str()));
    EXPECT_EQ(second.Lookup({file}, pool), std::vector<int>{own});
    TShellIconIndexes third(TShellIconSize::Small);
    EXPECT_EQ(third.Lookup({file}, pool), std::vector<int>{-1});
}

}  // namespace
}  // namespace ad
