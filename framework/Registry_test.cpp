// TRegistry against the real registry, inside a key of its own under HKCU that
// is removed again after every test.
#include "framework/Registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "framework/SysUtils.h"

namespace ad {
namespace {

// Each test gets a key of its own under HKCU, which SetUp clears and TearDown removes, so no test
// sees what another one left behind.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test runs in separate processes apart, and deleting the
        // key first clears whatever an earlier run left there.
        base_ = Format("Software\\AppdeckTest-%lu", static_cast<unsigned long>(::GetCurrentProcessId()));
        ::RegDeleteTreeW(HKEY_CURRENT_USER, Widen(base_).c_str());
    }
    void TearDown() override {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, Widen(base_).c_str());
        // Confirms that the cleanup removed the whole tree, values and subkeys included.
        EXPECT_FALSE(RawKeyExists(base_));
    }
    static bool RawKeyExists(const std::string& path) {
        OwnedKey k;
        // Opens the key with the wide API directly, so the tests can check what TRegistry did
        // without going through TRegistry.
        return ::RegOpenKeyExW(HKEY_CURRENT_USER, Widen(path).c_str(), 0, KEY_READ, k.Put()) == ERROR_SUCCESS;
    }
    // Stores raw bytes under the test key, bypassing TRegistry.
    void SetRaw(const std::string& name, DWORD type, const void* data, DWORD size) {
        OwnedKey k;
        // Creates the test key when it is missing; a failed ASSERT inside this void helper returns
        // only from the helper, so the calling test goes on.
        ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, Widen(base_).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                    k.Put(), nullptr),
                  ERROR_SUCCESS);
        // Stores exactly size bytes under the given type, so tests can store data TRegistry never
        // writes itself, such as strings without a NUL or with an odd byte count.
        ASSERT_EQ(::RegSetValueExW(k.Get(), Widen(name).c_str(), 0, type, static_cast<const BYTE*>(data), size),
                  ERROR_SUCCESS);
    }
    // Enumeration gives names in no guaranteed order, so comparisons are made on sorted copies.
    static std::vector<std::string> Sorted(std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    }

    std::string base_;
};

TEST_F(RegistryTest, DefaultsAndOpeningCreatesOnlyWhenAsked) {
    TRegistry reg;
    EXPECT_EQ(reg.RootKey(), HKEY_CURRENT_USER);
    EXPECT_EQ(reg.Access, static_cast<REGSAM>(KEY_ALL_ACCESS));
    EXPECT_EQ(reg.CurrentKey(), nullptr);

    // When canCreate is false, a missing key fails with ERROR_FILE_NOT_FOUND and leaves no key
    // current.
    EXPECT_FALSE(reg.OpenKey(base_, false));
    EXPECT_EQ(reg.LastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(reg.CurrentKey(), nullptr);
    // The failed open must not have created anything.
    EXPECT_FALSE(reg.KeyExists(base_));

    // When canCreate is true, the missing key is created and becomes current, and its path is
    // stored as given.
    ASSERT_TRUE(reg.OpenKey(base_, true));
    EXPECT_EQ(reg.LastError(), ERROR_SUCCESS);
    EXPECT_NE(reg.CurrentKey(), nullptr);
    EXPECT_EQ(reg.CurrentPath(), base_);
    EXPECT_TRUE(RawKeyExists(base_));
    // Closing clears both the handle and the path, and the key itself stays in the registry.
    reg.CloseKey();
    EXPECT_EQ(reg.CurrentKey(), nullptr);
    EXPECT_EQ(reg.CurrentPath(), "");
    EXPECT_TRUE(reg.KeyExists(base_));
}

TEST_F(RegistryTest, RelativeAndAbsolutePaths) {
    TRegistry reg;
    // The leading backslash makes the path absolute, taken from the root key.
    ASSERT_TRUE(reg.OpenKey("\\" + base_, true));
    EXPECT_EQ(reg.CurrentPath(), base_);  // stored without the leading "\"

    // Relative to the open key.
    ASSERT_TRUE(reg.OpenKey("Child\\Grand", true));
    EXPECT_EQ(reg.CurrentPath(), base_ + "\\Child\\Grand");
    EXPECT_TRUE(RawKeyExists(base_ + "\\Child\\Grand"));
    reg.WriteString("where", "grand");

    // CreateKey and KeyExists follow the same rule and leave the current key alone.
    EXPECT_TRUE(reg.CreateKey("Deeper"));
    EXPECT_TRUE(reg.KeyExists("Deeper"));
    EXPECT_TRUE(reg.KeyExists("\\" + base_ + "\\Child\\Grand\\Deeper"));
    // Paths are resolved under Grand, not under base_, so this "Child" is not the one created
    // above.
    EXPECT_FALSE(reg.KeyExists("Child"));  // relative: ...\Grand\Child does not exist
    EXPECT_EQ(reg.CurrentPath(), base_ + "\\Child\\Grand");

    // Absolute again: from the root, not from the open key.
    ASSERT_TRUE(reg.OpenKey("\\" + base_ + "\\Child", false));
    EXPECT_EQ(reg.CurrentPath(), base_ + "\\Child");
    // This is relative to the newly opened ...\Child, so it reaches the Grand where "where" was
    // written.
    ASSERT_TRUE(reg.OpenKey("Grand", false));
    EXPECT_EQ(reg.ReadString("where"), "grand");
}

TEST_F(RegistryTest, ChangingTheRootClosesTheKey) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(base_, true));
    // Switching to HKLM drops the open HKCU key.
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_EQ(reg.RootKey(), HKEY_LOCAL_MACHINE);
    EXPECT_EQ(reg.CurrentKey(), nullptr);
    EXPECT_EQ(reg.CurrentPath(), "");
    // base_ is now resolved under HKLM.
    EXPECT_FALSE(reg.KeyExists(base_));  // the test key lives under HKCU only
    // Opened with KEY_READ, so no write access to HKLM is needed.
    EXPECT_TRUE(reg.OpenKeyReadOnly("Software"));
}

TEST_F(RegistryTest, StringRoundTrips) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(base_, true));
    // Covers empty text, quotes, backslashes, non-ASCII bytes of the ANSI code page, and lengths
    // around 256 and beyond 65535 characters.
    const std::string cases[] = {
        "",
        "plain",
        "with spaces and \"quotes\"",
        "C:\\Program Files\\App\\app.exe",
        "\xC4\xE9\xFC",  // accented letters of the ANSI code page
        std::string(255, 'a'),
        std::string(256, 'b'),
        std::string(1024, 'c'),
        std::string(70000, 'd'),
    };
    int i = 0;
    for (const auto& value : cases) {
        std::string name = Format("v%d", i++);
        // Labels any failure with the value's name, v0 through v8.
        SCOPED_TRACE(name);
        reg.WriteString(name, value);
        EXPECT_TRUE(reg.ValueExists(name));
        EXPECT_EQ(reg.ReadString(name), value);
    }
    // Overwrite with a shorter value, and the key's default value.
    reg.WriteString("v1", "x");
    EXPECT_EQ(reg.ReadString("v1"), "x");
    reg.WriteString("", "default");
    EXPECT_EQ(reg.ReadString(""), "default");

    // Visible to another reader as wide REG_SZ.
    wchar_t buf[16] = {};
    // The buffer holds 32 bytes for 16 wchar_t, while "x" as wide REG_SZ takes 4 bytes with its
    // NUL; the zeroed buffer still ends the text if no NUL was stored.
    DWORD size = sizeof buf, type = 0;
    ASSERT_EQ(::RegQueryValueExW(reg.CurrentKey(), L"v1", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_STREQ(buf, L"x");
}

TEST_F(RegistryTest, ExpandStringsAreStoredAndReadUnexpanded) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(base_, true));
    reg.WriteExpandString("path", "%SystemRoot%\\system32");
    // ReadString returns the %...% reference as stored, not expanded.
    EXPECT_EQ(reg.ReadString("path"), "%SystemRoot%\\system32");
    DWORD type = 0;
    // With null data and size pointers, only the type is asked for.
    ASSERT_EQ(::RegQueryValueExW(reg.CurrentKey(), L"path", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_EXPAND_SZ));
}

TEST_F(RegistryTest, OddlyStoredStringsReadSafely) {
    // Without the terminating NUL.
    const wchar_t text[] = L"abcdef";
    // 6 * 2 = 12 bytes: six characters and no terminating NUL.
    SetRaw("noNul", REG_SZ, text, 6 * sizeof(wchar_t));
    // An odd byte count: three characters and half of a fourth.
    SetRaw("odd", REG_SZ, text, 7);
    // Embedded NUL: the text ends there.
    const wchar_t two[] = L"ab\0cd";
    // sizeof two is 12 bytes (six wchar_t with the implicit NUL); reading stops at the first NUL
    // and gives "ab".
    SetRaw("embedded", REG_SZ, two, sizeof two);
    SetRaw("empty", REG_SZ, text, 0);
    // A single byte is less than one character, so the value reads as empty, for REG_EXPAND_SZ as
    // well.
    SetRaw("oneByte", REG_EXPAND_SZ, text, 1);

    TRegistry reg;
    // Reading works through a key opened with read access only.
    ASSERT_TRUE(reg.OpenKeyReadOnly(base_));
    EXPECT_EQ(reg.ReadString("noNul"), "abcdef");
    EXPECT_EQ(reg.ReadString("odd"), "abc");
    EXPECT_EQ(reg.ReadString("embedded"), "ab");
    EXPECT_EQ(reg.ReadString("empty"), "");
    EXPECT_EQ(reg.ReadString("oneByte"), "");
}

TEST_F(RegistryTest, IntegersRoundTrip) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(base_, true));
    // -1 is stored as the DWORD 0xFFFFFFFF; INT_MIN and INT_MAX check that the sign survives the
    // 32-bit round trip.
    for (int v : {0, 1, -1, 123456789, INT_MIN, INT_MAX}) {
        reg.WriteInteger("n", v);
        EXPECT_EQ(reg.ReadInteger("n"), v);
    }
    DWORD type = 0;
    ASSERT_EQ(::RegQueryValueExW(reg.CurrentKey(), L"n", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
}

TEST_F(RegistryTest, MissingValuesAndWrongTypes) {
    const BYTE bin[] = {1, 2, 3, 4};
    SetRaw("binary", REG_BINARY, bin, sizeof bin);
    // Eight bytes, the first 1 and the rest zero.
    const BYTE qword[8] = {1};
    SetRaw("qword", REG_QWORD, qword, sizeof qword);
    // sizeof multi is 10 bytes: "a", NUL, "b", NUL and the implicit final NUL.
    const wchar_t multi[] = L"a\0b\0";
    SetRaw("multi", REG_MULTI_SZ, multi, sizeof multi);

    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(base_, false));
    reg.WriteInteger("number", 5);
    reg.WriteString("text", "5");

    EXPECT_FALSE(reg.ValueExists("missing"));
    EXPECT_EQ(reg.ReadString("missing"), "");
    // A missing value reads as "" for strings but raises for integers.
    EXPECT_THROW(reg.ReadInteger("missing"), ERegistryException);

    for (const char* name : {"number", "binary", "multi", "qword"}) {
        SCOPED_TRACE(name);
        try {
            reg.ReadString(name);
            ADD_FAILURE() << "no exception";
        } catch (const ERegistryException& e) {
            // The exception's message must name the value that was read.
            EXPECT_NE(e.Message.find(name), std::string::npos) << e.Message;
        }
    }
    for (const char* name : {"text", "binary", "qword"}) {
        SCOPED_TRACE(name);
        // Integers accept REG_DWORD only, so even the string "5" raises.
        EXPECT_THROW(reg.ReadInteger(name), ERegistryException);
    }
}

TEST_F(RegistryTest, DeletingValuesAndKeys) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(base_, true));
    reg.WriteString("a", "1");
    EXPECT_TRUE(reg.DeleteValue("a"));
    EXPECT_FALSE(reg.ValueExists("a"));
    // A second delete of the same value returns false without raising and sets
    // ERROR_FILE_NOT_FOUND.
    EXPECT_FALSE(reg.DeleteValue("a"));
    EXPECT_EQ(reg.LastError(), ERROR_FILE_NOT_FOUND);

    // A key with values and two levels of subkeys goes as a whole.
    ASSERT_TRUE(reg.OpenKey("Tree\\Sub1\\Leaf", true));
    reg.WriteString("x", "y");
    ASSERT_TRUE(reg.OpenKey("\\" + base_ + "\\Tree\\Sub2", true));
    reg.WriteInteger("n", 1);
    ASSERT_TRUE(reg.OpenKey("\\" + base_, false));
    // Opened relative to base_, which the previous line made current.
    ASSERT_TRUE(reg.OpenKey("Tree", false));
    reg.WriteString("top", "v");
    reg.CloseKey();

    // With no key current, base_ resolves from the root, and Tree goes with its values and both
    // branches.
    EXPECT_TRUE(reg.DeleteKey(base_ + "\\Tree"));
    EXPECT_FALSE(RawKeyExists(base_ + "\\Tree"));
    EXPECT_TRUE(RawKeyExists(base_));
    // Only a failure is required here, not a particular error code.
    EXPECT_FALSE(reg.DeleteKey(base_ + "\\Tree"));
    EXPECT_NE(reg.LastError(), ERROR_SUCCESS);

    // Relative to the open key.
    ASSERT_TRUE(reg.OpenKey(base_, false));
    ASSERT_TRUE(reg.CreateKey("Rel\\Inner"));
    EXPECT_TRUE(reg.DeleteKey("Rel"));
    EXPECT_FALSE(RawKeyExists(base_ + "\\Rel"));

    // An empty path does not wipe the starting key.
    reg.WriteString("keep", "me");
    // Neither "" nor "\" may delete the current key or the root.
    EXPECT_FALSE(reg.DeleteKey(""));
    EXPECT_FALSE(reg.DeleteKey("\\"));
    EXPECT_EQ(reg.ReadString("keep"), "me");
}

TEST_F(RegistryTest, ListsKeyAndValueNames) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(base_, true));
    EXPECT_TRUE(reg.GetKeyNames().empty());
    EXPECT_TRUE(reg.GetValueNames().empty());

    // Key names stop at 255 characters, while value names may be longer, so 300 is fine for a
    // value.
    const std::string longName(300, 'v');  // value names may be longer than key names
    for (const char* k : {"Beta", "Alpha", "With Space"}) ASSERT_TRUE(reg.CreateKey(k));
    // 255 characters is the longest name a key may have.
    ASSERT_TRUE(reg.CreateKey(std::string(255, 'k')));
    reg.WriteString("one", "1");
    reg.WriteInteger("two", 2);
    reg.WriteString(longName, "long");
    reg.WriteString("", "default");

    EXPECT_EQ(Sorted(reg.GetKeyNames()),
              (std::vector<std::string>{"Alpha", "Beta", "With Space", std::string(255, 'k')}));
    // The key's default value is listed under the empty name.
    EXPECT_EQ(Sorted(reg.GetValueNames()), (std::vector<std::string>{"", "one", "two", longName}));

    // With no key open, both lists come back empty and nothing is raised.
    TRegistry closed;
    EXPECT_TRUE(closed.GetKeyNames().empty());
    EXPECT_TRUE(closed.GetValueNames().empty());
}

TEST_F(RegistryTest, ListingAndReadingByPathAddNothingForMissingKeys) {
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(base_, true));
        ASSERT_TRUE(reg.CreateKey("Sub"));
        reg.WriteString("", "default");
        reg.WriteString("text", "words");
        reg.WriteInteger("number", 7);
    }
    // The list starts non-empty to show that the functions append to it rather than replace it.
    std::vector<std::string> list{"kept"};
    ListRegistryKeyNames(HKEY_CURRENT_USER, base_, list);
    EXPECT_EQ(list, (std::vector<std::string>{"kept", "Sub"}));
    list = {"kept"};
    ListRegistryValueNames(HKEY_CURRENT_USER, base_, list);
    EXPECT_EQ(Sorted(list), (std::vector<std::string>{"", "kept", "number", "text"}));
    list.clear();
    // Neither call adds anything when the key is missing.
    ListRegistryKeyNames(HKEY_CURRENT_USER, base_ + "\\Missing", list);
    ListRegistryValueNames(HKEY_CURRENT_USER, base_ + "\\Missing", list);
    EXPECT_TRUE(list.empty());

    EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, base_, ""), "default");
    EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, base_, "text"), "words");
    // Unlike TRegistry::ReadString, a value of another type reads as "" without raising.
    EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, base_, "number"), "");  // no string: no raise
    EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, base_, "absent"), "");
    EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, base_ + "\\Missing", "text"), "");
}

// The wide calls keep names and values beyond the code page whole, read no
// string from a value of another type, and never delete from an empty path.
TEST_F(RegistryTest, WideNamesAndValuesRoundTripWhole) {
    const std::wstring base = Widen(base_);
    // A subkey whose name the ANSI code page cannot hold.
    const std::wstring sub = base + L"\\\u7f16\u8f91";
    // The missing subkey is created by the write itself.
    EXPECT_TRUE(WriteRegistryString(HKEY_CURRENT_USER, sub, L"\u540d", L"\u503c"));
    EXPECT_TRUE(WriteRegistryString(HKEY_CURRENT_USER, sub, L"", L"C:\\\u5de5\u5177.exe"));
    EXPECT_EQ(ListRegistryKeyNames(HKEY_CURRENT_USER, base), (std::vector<std::wstring>{L"\u7f16\u8f91"}));
    EXPECT_TRUE(ListRegistryKeyNames(HKEY_CURRENT_USER, base + L"\\Missing").empty());
    EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, sub, L"\u540d"), L"\u503c");
    EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, sub, L""), L"C:\\\u5de5\u5177.exe");
    EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, sub, L"absent"), L"");
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(base_, false));
        reg.WriteInteger("number", 7);
    }
    EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, base, L"number"), L"");
    // A 300-character key name cannot be created, so the call returns false without raising.
    EXPECT_FALSE(WriteRegistryString(HKEY_CURRENT_USER, base + L"\\" + std::wstring(300, L'n'), L"", L"x"));

    // An empty path deletes nothing.
    EXPECT_FALSE(DeleteRegistryKey(HKEY_CURRENT_USER, L""));
    EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, sub));
    EXPECT_TRUE(DeleteRegistryKey(HKEY_CURRENT_USER, sub));
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, sub));
    EXPECT_FALSE(DeleteRegistryKey(HKEY_CURRENT_USER, sub));
    // Deleting the subkey leaves its parent in place.
    EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, base));
}

TEST_F(RegistryTest, ReadOnlyKeyRefusesWrites) {
    {
        TRegistry writer;
        ASSERT_TRUE(writer.OpenKey(base_, true));
        writer.WriteString("v", "old");
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(base_));
    // OpenKeyReadOnly uses KEY_READ for this one open and leaves Access unchanged.
    EXPECT_EQ(reg.Access, static_cast<REGSAM>(KEY_ALL_ACCESS));
    EXPECT_EQ(reg.ReadString("v"), "old");
    try {
        reg.WriteString("v", "new");
        ADD_FAILURE() << "no exception";
    } catch (const ERegistryException& e) {
        // The message names the value in quotes.
        EXPECT_EQ(e.Message, "Failed to set data for 'v'");
    }
    // The call raised, and LastError still keeps the API's code.
    EXPECT_EQ(reg.LastError(), ERROR_ACCESS_DENIED);
    EXPECT_THROW(reg.WriteInteger("n", 1), ERegistryException);
    EXPECT_THROW(reg.WriteExpandString("e", "%x%"), ERegistryException);
    // Deleting a value reports failure by returning false, not by raising.
    EXPECT_FALSE(reg.DeleteValue("v"));
    EXPECT_EQ(reg.ReadString("v"), "old");

    // A key opened with read access only, through Access.
    TRegistry readOnly(KEY_READ);
    // Access set to KEY_READ in the constructor makes OpenKey open read-only too.
    ASSERT_TRUE(readOnly.OpenKey(base_, false));
    EXPECT_THROW(readOnly.WriteString("v", "new"), ERegistryException);

    // And writing with no key open at all.
    TRegistry none;
    // With no key open, writes raise, while reads give "" and ValueExists gives false.
    EXPECT_THROW(none.WriteString("v", "x"), ERegistryException);
    EXPECT_EQ(none.ReadString("v"), "");
    EXPECT_FALSE(none.ValueExists("v"));
}

TEST_F(RegistryTest, OverlongKeyNameFailsWithoutRaising) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(base_, true));
    const std::string tooLong(300, 'x');
    // The name is over the 255-character limit: false is returned, nothing is raised.
    EXPECT_FALSE(reg.OpenKey(tooLong, true));
    EXPECT_NE(reg.LastError(), ERROR_SUCCESS);
    // The key that was open stays open.
    EXPECT_EQ(reg.CurrentPath(), base_);
    reg.WriteString("still", "works");
    EXPECT_EQ(reg.ReadString("still"), "works");

    EXPECT_FALSE(reg.CreateKey(tooLong));
    EXPECT_NE(reg.LastError(), ERROR_SUCCESS);
    // The failed CreateKey left nothing behind.
    EXPECT_FALSE(reg.KeyExists(tooLong));
    EXPECT_TRUE(reg.GetKeyNames().empty());
}

}  // namespace
}  // namespace ad
