// App Paths entries in the test prefix's HKEY_LOCAL_MACHINE: the stored key
// name, writing, exact deletion, refused names, a replace that never loses
// the entry, and names beyond the ANSI code page. Every key made here starts
// with "adtest-" and is removed again.
#include "app/forms/AppPaths.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "app/forms/ImportSources.h"
#include "app/testkit/AppPathsTestKeys.h"
#include "base/WinText.h"
#include "framework/Registry.h"

namespace ad {
namespace {

using AppPathsTest = test::AppPathsKeysTest;

// A program name no single-byte code page holds.
const std::wstring kCjkName = L"adtest-\u7f16\u8f91\u5668";

TEST(AppPathNameTest, TheExtensionBecomesExeAndBackslashesAreRefused) {
    const struct {
        const wchar_t* name;
        const wchar_t* key;
    } keys[] = {{L"tool.com", L"tool.exe"},       {L"tool", L"tool.exe"},
                {L"my.tool.bat", L"my.tool.exe"}, {L"Tool.EXE", L"Tool.exe"},
                {L"\u7f16\u8f91.com", L"\u7f16\u8f91.exe"}};
    for (const auto& c : keys) EXPECT_EQ(AppPathKeyName(c.name), c.key) << Narrow(c.name);
    for (const wchar_t* bad : {L"", L"\\", L"a\\b.exe", L"..\\x.exe", L"x.exe\\"})
        EXPECT_FALSE(IsValidAppPathName(bad)) << Narrow(bad);
    EXPECT_TRUE(IsValidAppPathName(L"notepad.exe"));
    EXPECT_TRUE(SameAppPathName(L"\u00c9DIT.EXE", L"\u00e9dit.exe"));
    EXPECT_FALSE(SameAppPathName(L"edit.exe", L"edit.com"));
}

TEST_F(AppPathsTest, WriteStoresTheExeKeyWithTheLocationAndAnEmptyLocationAsEmpty) {
    EXPECT_TRUE(WriteAppPath(L"adtest-tool.com", L"C:\\Tools\\tool.com"));
    EXPECT_FALSE(IsListed(L"adtest-tool.com"));
    EXPECT_EQ(LocationOf(L"adtest-tool.exe"), L"C:\\Tools\\tool.com");
    EXPECT_TRUE(WriteAppPath(L"adtest-empty", L""));
    EXPECT_EQ(LocationOf(L"adtest-empty.exe"), L"");
    TRegistry reg(KEY_READ);
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKeyReadOnly(Narrow(Key(L"adtest-empty.exe"))));
    EXPECT_TRUE(reg.ValueExists(""));  // written, not merely missing

    const size_t before = Listed().size();
    for (const wchar_t* bad : {L"", L"adtest-a\\b.exe", L"..\\adtest-x"})
        EXPECT_FALSE(WriteAppPath(bad, L"x")) << Narrow(bad);
    EXPECT_EQ(Listed().size(), before);
}

TEST_F(AppPathsTest, AKeyThatCannotBeCreatedRaisesFailedToCreateKey) {
    const std::wstring longName = L"adtest-" + std::wstring(300, L'n');
    try {
        WriteAppPath(longName, L"x");
        FAIL() << "no exception";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Failed to create key " + Narrow(AppPathsKey) + "\\adtest-", 0), 0u)
            << e.what();
    }
}

TEST_F(AppPathsTest, DeleteRemovesExactlyTheListedKeyAndRefusesNamesThatReachFurther) {
    Make(L"adtest-foo.com", L"C:\\foo.com");
    Make(L"adtest-foo.exe", L"C:\\foo.exe");
    Make(L"adtest-bystander.exe", L"C:\\bystander.exe");
    EXPECT_TRUE(DeleteAppPath(L"adtest-foo.com"));
    EXPECT_FALSE(IsListed(L"adtest-foo.com"));
    EXPECT_EQ(LocationOf(L"adtest-foo.exe"), L"C:\\foo.exe");  // a look-alike stays

    const size_t before = Listed().size();
    ASSERT_GT(before, 1u);
    for (const wchar_t* bad : {L"", L"\\", L"adtest-foo.exe\\", L"..\\App Paths"})
        EXPECT_FALSE(DeleteAppPath(bad)) << Narrow(bad);
    EXPECT_EQ(Listed().size(), before);  // the App Paths key and its entries are all there
    EXPECT_TRUE(IsListed(L"adtest-foo.exe"));
}

TEST_F(AppPathsTest, ReplaceWritesFirstAndDeletesTheOldKeyOnlyWhenItIsAnother) {
    Make(L"adtest-old.com", L"C:\\old.com");
    // A new name: the new key appears, the listed one goes.
    EXPECT_TRUE(ReplaceAppPath(L"adtest-old.com", L"adtest-new", L"C:\\new.exe"));
    EXPECT_FALSE(IsListed(L"adtest-old.com"));
    EXPECT_EQ(LocationOf(L"adtest-new.exe"), L"C:\\new.exe");
    // The same key in other case: rewritten, not deleted after the write.
    EXPECT_TRUE(ReplaceAppPath(L"adtest-new.exe", L"ADTEST-NEW.EXE", L"C:\\moved.exe"));
    EXPECT_EQ(LocationOf(L"adtest-new.exe"), L"C:\\moved.exe");
    // An empty or refused new name changes nothing.
    for (const wchar_t* bad : {L"", L"a\\b"}) {
        EXPECT_FALSE(ReplaceAppPath(L"adtest-new.exe", bad, L"C:\\x.exe")) << Narrow(bad);
        EXPECT_EQ(LocationOf(L"adtest-new.exe"), L"C:\\moved.exe");
    }
    // A write that fails leaves the listed entry as it was.
    EXPECT_THROW(ReplaceAppPath(L"adtest-new.exe", L"adtest-" + std::wstring(300, L'n'), L"C:\\x.exe"),
                 ERegistryException);
    EXPECT_EQ(LocationOf(L"adtest-new.exe"), L"C:\\moved.exe");
}

// A key name and a location beyond the code page are listed, written,
// replaced and deleted as they are, never through "?".
TEST_F(AppPathsTest, NamesBeyondTheCodePageAreListedWrittenReplacedAndDeletedWhole) {
    const std::wstring location = L"C:\\\u5de5\u5177\\\u7f16\u8f91\u5668.exe";
    EXPECT_TRUE(WriteAppPath(kCjkName + L".com", location));
    EXPECT_TRUE(IsListed(kCjkName + L".exe"));
    EXPECT_EQ(LocationOf(kCjkName + L".exe"), location);

    EXPECT_TRUE(ReplaceAppPath(kCjkName + L".exe", kCjkName + L"2.exe", L"C:\\new.exe"));
    EXPECT_FALSE(IsListed(kCjkName + L".exe"));
    EXPECT_EQ(LocationOf(kCjkName + L"2.exe"), L"C:\\new.exe");

    EXPECT_TRUE(DeleteAppPath(kCjkName + L"2.exe"));
    EXPECT_FALSE(IsListed(kCjkName + L"2.exe"));
    EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, Key(kCjkName + L"2.exe")));
}

}  // namespace
}  // namespace ad
