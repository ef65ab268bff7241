// The per-program "App Paths" entries under HKEY_LOCAL_MACHINE, through which
// the shell finds a program by its executable name: listing, writing and
// deleting them. Names and locations are wide text throughout: a key name
// beyond the ANSI code page is listed, removed and replaced as it is. No
// window here.
#pragma once

#include <string>
#include <vector>

namespace ad {

inline constexpr const wchar_t* AppPathsKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths";

struct TAppPathEntry {
    std::wstring Name;      // the subkey's name, e.g. notepad.exe
    std::wstring Location;  // its default value; "" when missing
};

// Every subkey of the App Paths key in registry order.
std::vector<TAppPathEntry> ListAppPaths();

// The key name an entered name is stored under: its extension (if any)
// replaced by ".exe" ("tool.com" -> "tool.exe", "tool" -> "tool.exe").
std::wstring AppPathKeyName(const std::wstring& name);

// Whether two names name the same key: the registry ignores case, beyond ASCII too.
bool SameAppPathName(const std::wstring& a, const std::wstring& b);

// Whether a name can name an entry: not empty and without "\" (which would
// reach into or out of the App Paths key).
bool IsValidAppPathName(const std::wstring& name);

// Creates the entry AppPathKeyName(name) with the location as its default
// value. Raises ERegistryException "Failed to create key %s" when the key
// cannot be created; false (nothing written) for an invalid name.
bool WriteAppPath(const std::wstring& name, const std::wstring& location);

// Deletes exactly the listed subkey, with its contents. An invalid name
// deletes nothing. True when the key is gone.
bool DeleteAppPath(const std::wstring& listedName);

// Replaces the listed entry by newName/location: the new entry is written
// first and the old one deleted afterwards, unless it is the same key, so a
// failed write never loses the entry. False (nothing changed) when either
// name is invalid; raises as WriteAppPath does.
bool ReplaceAppPath(const std::wstring& listedName, const std::wstring& newName, const std::wstring& location);

}  // namespace ad
