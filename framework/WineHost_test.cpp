// Wine's window-manager setting read as its X11 driver reads it (measured
// with Wine 8 under openbox, a program's window handed to openbox or not): a
// value in the program's own key decides, whatever its type, by its first
// UTF-16 unit ('y', 'Y', 't', 'T' or '1': on; anything else, an empty
// string and a single byte too: off); only without one the global key's
// value decides, read the same way; without either it is on. A value without
// data or longer than 2036 bytes counts as none.
#include "framework/WineHost.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/Handles.h"

namespace ad {
namespace {

struct TStored {
    DWORD Type;
    std::vector<BYTE> Data;
};

TStored Text(const std::wstring& text, DWORD type = REG_SZ) {
    const auto* bytes = reinterpret_cast<const BYTE*>(text.c_str());
    return {type, std::vector<BYTE>(bytes, bytes + (text.size() + 1) * sizeof(wchar_t))};
}

TStored Dword(DWORD value) {
    const auto* bytes = reinterpret_cast<const BYTE*>(&value);
    return {REG_DWORD, std::vector<BYTE>(bytes, bytes + sizeof value)};
}

TStored Bytes(std::vector<BYTE> data, DWORD type = REG_BINARY) { return {type, std::move(data)}; }

TEST(WineHost, TheManagedSettingIsReadAsWinesDriverReadsIt) {
    const std::wstring base = L"Software\\AppdeckTest-WineHost-" + std::to_wstring(::GetCurrentProcessId());
    const std::wstring program = L"Appdeck_test.exe";
    struct Case {
        const char* Name;
        std::optional<TStored> Own, Global;
        bool Managed;
    };
    const Case cases[] = {
        {"neither set", std::nullopt, std::nullopt, true},
        {"global off", std::nullopt, Text(L"N"), false},
        {"global on", std::nullopt, Text(L"Y"), true},
        {"global empty", std::nullopt, Text(L""), false},
        {"global number 0x54 ('T')", std::nullopt, Dword(0x54), true},
        {"own on over global off", Text(L"Y"), Text(L"N"), true},
        {"own off over global on", Text(L"N"), Text(L"Y"), false},
        {"own empty over global on", Text(L""), Text(L"Y"), false},
        {"own empty, no global", Text(L""), std::nullopt, false},
        {"own 'yes'", Text(L"yes"), Text(L"N"), true},
        {"own 'true'", Text(L"true"), Text(L"N"), true},
        {"own 'y'", Text(L"y"), Text(L"N"), true},
        {"own '1'", Text(L"1"), Text(L"N"), true},
        {"own '0'", Text(L"0"), Text(L"Y"), false},
        {"own 'false'", Text(L"false"), Text(L"Y"), false},
        {"own ' Y' (a space first)", Text(L" Y"), Text(L"Y"), false},
        {"own expandable 'Y'", Text(L"Y", REG_EXPAND_SZ), Text(L"N"), true},
        {"own list 'Y'", Text(std::wstring(L"Y\0", 2), REG_MULTI_SZ), Text(L"N"), true},
        {"own number 1", Dword(1), Text(L"Y"), false},
        {"own number 0", Dword(0), Text(L"Y"), false},
        {"own number 0x31 ('1')", Dword(0x31), Text(L"N"), true},
        {"own number 0x59 ('Y')", Dword(0x59), Text(L"N"), true},
        {"own bytes 59 00", Bytes({0x59, 0x00}), Text(L"N"), true},
        {"own single byte 59", Bytes({0x59}), Text(L"Y"), false},
        {"own without data, global off", Bytes({}, REG_NONE), Text(L"N"), false},
        {"own without data, no global", Bytes({}, REG_NONE), std::nullopt, true},
        {"own string without data", Bytes({}, REG_SZ), Text(L"N"), false},
        {"own 'N' of 2036 bytes", Text(L"N" + std::wstring(1016, L'x')), Text(L"Y"), false},
        {"own 'N' of 2038 bytes", Text(L"N" + std::wstring(1017, L'x')), Text(L"Y"), true},
        {"global 'N' of 2038 bytes", std::nullopt, Text(L"N" + std::wstring(1017, L'x')), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ::RegDeleteTreeW(HKEY_CURRENT_USER, base.c_str());
        OwnedKey root;
        ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, base.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                    root.Put(), nullptr),
                  ERROR_SUCCESS);
        const auto store = [&](const std::wstring& key, const TStored& value) {
            OwnedKey k;
            ASSERT_EQ(::RegCreateKeyExW(root.Get(), key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, k.Put(),
                                        nullptr),
                      ERROR_SUCCESS);
            const BYTE none = 0;
            ASSERT_EQ(::RegSetValueExW(k.Get(), L"Managed", 0, value.Type, value.Data.empty() ? &none : value.Data.data(),
                                       static_cast<DWORD>(value.Data.size())),
                      ERROR_SUCCESS);
        };
        if (c.Own) store(L"Software\\Wine\\AppDefaults\\" + program + L"\\X11 Driver", *c.Own);
        if (c.Global) store(L"Software\\Wine\\X11 Driver", *c.Global);
        EXPECT_EQ(WineManagedSetting(root.Get(), program), c.Managed);
    }
    ::RegDeleteTreeW(HKEY_CURRENT_USER, base.c_str());
}

}  // namespace
}  // namespace ad
