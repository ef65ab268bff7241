// App Paths keys made by tests: all named "adtest-...", made, looked up and
// removed again in the test prefix's HKEY_LOCAL_MACHINE. Names and locations
// are wide text, as the registry holds them.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/forms/AppPaths.h"
#include "app/forms/ImportSources.h"
#include "framework/Registry.h"

namespace ad::test {

class AppPathsKeysTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (const std::wstring& name : Listed())
            if (name.rfind(L"adtest-", 0) == 0) DeleteRegistryKey(HKEY_LOCAL_MACHINE, Key(name));
    }
    static std::wstring Key(const std::wstring& name) { return std::wstring(AppPathsKey) + L"\\" + name; }
    static void Make(const std::wstring& name, const std::wstring& location) {
        ASSERT_TRUE(WriteRegistryString(HKEY_LOCAL_MACHINE, Key(name), L"", location));
    }
    static std::vector<std::wstring> Listed() {
        std::vector<std::wstring> names;
        for (const TAppPathEntry& e : ListAppPaths()) names.push_back(e.Name);
        return names;
    }
    static bool IsListed(const std::wstring& name) {
        std::vector<std::wstring> names = Listed();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    static std::wstring LocationOf(const std::wstring& name) {
        for (const TAppPathEntry& e : ListAppPaths())
            if (e.Name == name) return e.Location;
        return L"<not listed>";
    }
};

}  // namespace ad::test
