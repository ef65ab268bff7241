// App Paths entries through the wide registry calls, below HKEY_LOCAL_MACHINE.
#include "app/forms/AppPaths.h"

#include <windows.h>

#include "base/Exception.h"
#include "base/StrUtils.h"
#include "base/WinText.h"
#include "framework/Registry.h"

namespace ad {

namespace {

// Joins the App Paths key and a subkey name without checking the name, so callers validate it
// first.
std::wstring EntryKey(const std::wstring& keyName) { return std::wstring(AppPathsKey) + L"\\" + keyName; }

}  // namespace

bool SameAppPathName(const std::wstring& a, const std::wstring& b) {
    // The TRUE argument makes the ordinal compare ignore case, so "NOTES.EXE" matches "notes.exe".
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

std::vector<TAppPathEntry> ListAppPaths() {
    std::vector<TAppPathEntry> entries;
    for (std::wstring& name : ListRegistryKeyNames(HKEY_LOCAL_MACHINE, std::wstring(AppPathsKey))) {
        std::wstring location = ReadRegistryString(HKEY_LOCAL_MACHINE, EntryKey(name), std::wstring());
        entries.push_back({std::move(name), std::move(location)});
    }
    return entries;
}

std::wstring AppPathKeyName(const std::wstring& name) {
    // The extension starts at the last "." of the file name part.
    const size_t dot = name.find_last_of(L".\\:");
    const size_t end = dot != std::wstring::npos && name[dot] == L'.' ? dot : name.size();
    return name.substr(0, end) + L".exe";
}

bool IsValidAppPathName(const std::wstring& name) { return !name.empty() && name.find(L'\\') == std::wstring::npos; }

bool WriteAppPath(const std::wstring& name, const std::wstring& location) {
    if (!IsValidAppPathName(name)) return false;
    const std::wstring key = EntryKey(AppPathKeyName(name));
    // The empty value name writes the key's default value.
    if (!WriteRegistryString(HKEY_LOCAL_MACHINE, key, std::wstring(), location))
        throw ERegistryException(Format("Failed to create key %s", Narrow(key).c_str()));
    return true;
}

bool DeleteAppPath(const std::wstring& listedName) {
    if (!IsValidAppPathName(listedName)) return false;
    const std::wstring key = EntryKey(listedName);
    // Also true when the delete failed but the key no longer exists.
    return DeleteRegistryKey(HKEY_LOCAL_MACHINE, key) || !RegistryKeyExists(HKEY_LOCAL_MACHINE, key);
}

bool ReplaceAppPath(const std::wstring& listedName, const std::wstring& newName, const std::wstring& location) {
    if (!IsValidAppPathName(listedName) || !IsValidAppPathName(newName)) return false;
    // The write comes first and throws on failure, so the delete below never runs then.
    WriteAppPath(newName, location);
    // This compares the stored key name, not newName. "Notes.com" is stored as "Notes.exe", which
    // equals the listed "notes.exe", so deleting here would remove the entry just written.
    if (!SameAppPathName(AppPathKeyName(newName), listedName)) DeleteAppPath(listedName);
    return true;
}

}  // namespace ad
