// The import's sources: special folders, shortcut files, registry names and values.
#include "app/forms/ImportSources.h"

#include <shlobj.h>

#include "app/Catalogue.h"
#include "app/forms/AppPaths.h"
#include "base/StrUtils.h"
#include "base/WinText.h"
#include "framework/Registry.h"
#include "framework/SysUtils.h"

namespace ad {

namespace {
// The special folder with its trailing backslash, in wide text.
std::wstring WideSpecialFolder(int folderId) {
    wchar_t path[MAX_PATH] = {};
    if (!::SHGetSpecialFolderPathW(nullptr, path, folderId, TRUE)) path[0] = L'\0';
    std::wstring folder = path;
    if (folder.empty() || folder.back() != L'\\') folder += L'\\';
    return folder;
}
}  // namespace

std::string GetSpecialFolder(int folderId) { return Narrow(WideSpecialFolder(folderId)); }

std::vector<std::string> ListFilesWithPath(const std::string& folder, const std::string& mask) {
    std::vector<std::string> paths;
    std::string dir = IncludeTrailingPathDelimiter(folder);
    for (const std::string& name : FindFiles(dir + mask)) paths.push_back(dir + name);
    return paths;
}

bool IsExcluded(const std::string& file, const std::vector<std::string>& exclusions) {
    std::string name = ExtractFileName(file);
    for (const std::string& e : exclusions)
        if (AnsiSameText(name, e)) return true;
    return false;
}

namespace {

std::vector<std::wstring> WideFilesWithPath(const std::wstring& folder, const wchar_t* mask) {
    std::vector<std::wstring> paths;
    for (const std::wstring& name : FindFiles(folder + mask)) paths.push_back(folder + name);
    return paths;
}

// Whether the file's name (without folder) is one of the exclusions, for a
// path the code page may not hold whole: a name it cannot hold is none of them.
bool IsExcludedName(std::wstring_view file, const std::vector<std::string>& exclusions) {
    std::optional<std::string> name = StorableText(ExtractFileName(file));
    return name && IsExcluded(*name, exclusions);
}

// A location one of the sources found: offered to the add routine unless
// excluded, or named when the category file cannot hold it (a name the add
// routine would not take anyway is not named).
void Offer(TImportFinds& found, std::wstring_view location, const std::vector<std::string>& exclusions) {
    if (IsExcludedName(location, exclusions)) return;
    if (std::optional<std::string> stored = StorablePath(location)) found.Files.push_back(std::move(*stored));
    else if (IsProgramFileName(location)) found.Refused.push_back({std::wstring(location), TUnstorable::Location});
}

}  // namespace

TImportFinds DesktopImports(const std::vector<std::string>& exclusions) {
    TImportFinds found;
    TShortcutResolver resolver;
    for (int id : {CSIDL_DESKTOPDIRECTORY, CSIDL_COMMON_DESKTOPDIRECTORY})
        for (const std::wstring& link : WideFilesWithPath(WideSpecialFolder(id), L"*.lnk")) {
            // The add routine stores the target, or the shortcut itself when it has none.
            const std::wstring target = resolver.Target(link);
            const std::wstring& stored = target.empty() ? link : target;
            if (IsExcludedName(target, exclusions)) continue;
            const bool targetStorable = StorablePath(stored).has_value();
            std::optional<std::string> storedLink = StorablePath(link);
            if (targetStorable && storedLink) found.Files.push_back(std::move(*storedLink));
            // The entry is named after the shortcut, which the add routine is
            // given: its program may be storable while the shortcut is not.
            // A target refused is named with its shortcut, unless the system
            // read it only through the code page ("?" for what it lacks).
            else if (IsProgramFileName(stored))
                found.Refused.push_back({link, targetStorable ? TUnstorable::Name : TUnstorable::Location,
                                         targetStorable || target.find(L'?') != std::wstring::npos ? std::wstring()
                                                                                                   : target});
        }
    return found;
}

TImportFinds MuiCacheImports(const std::vector<std::string>& exclusions) {
    TImportFinds found;
    for (const char* key : MuiCacheKeys)
        for (const std::wstring& name : ListRegistryValueNames(HKEY_CURRENT_USER, Widen(key)))
            Offer(found, name, exclusions);
    return found;
}

TImportFinds AppPathImports(const std::vector<std::string>& exclusions) {
    TImportFinds found;
    for (const TAppPathEntry& entry : ListAppPaths()) Offer(found, entry.Location, exclusions);
    return found;
}

}  // namespace ad
