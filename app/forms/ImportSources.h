// Where Import Programs finds programs on the running system: the desktop
// shortcuts (the user's and the common desktop), the shell's MUI cache and the
// App Paths key; and the exclusion list that keeps files out. No window here.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Catalogue.h"
#include "app/forms/AppPaths.h"
#include "app/forms/StorableInput.h"

namespace ad {

inline constexpr const char* ImportCategory = "( IMPORTED )";
inline constexpr const char* ExclusionListFile = "ExcList.dat";

inline constexpr const char* MuiCacheKeys[] = {
    "Software\\Microsoft\\Windows\\ShellNoRoam\\MUICache",
    "Software\\Classes\\Local Settings\\Software\\Microsoft\\Windows\\Shell\\MuiCache",
};

// The shell's special folder for the id (created when missing), with a trailing
// "\"; only "\" when the shell has no such folder.
std::string GetSpecialFolder(int folderId);
// The full paths of the files of folder matching mask.
std::vector<std::string> ListFilesWithPath(const std::string& folder, const std::string& mask);

// Whether the file's name (without folder) is one of the exclusions, ignoring case.
bool IsExcluded(const std::string& file, const std::vector<std::string>& exclusions);

// What a source offers the add routine, with excluded files left out; and
// the programs it left out because the category file, text in the system's
// code page, cannot hold their locations (see StorablePath): stored with "?"
// in place of the characters it lacks, they would name no file and never
// start. Each is named whole: a desktop shortcut by its own path (its name
// is the entry's), marked Name when only that cannot be stored. A file the
// exclusion list names is left out and not named.
struct TImportFinds {
    std::vector<std::string> Files;
    std::vector<TRefusedProgram> Refused;
};

// Desktop: the shortcuts themselves, judged by their targets' names (a
// shortcut is left out when its own path or its target's cannot be stored).
TImportFinds DesktopImports(const std::vector<std::string>& exclusions);
TImportFinds MuiCacheImports(const std::vector<std::string>& exclusions);
TImportFinds AppPathImports(const std::vector<std::string>& exclusions);

}  // namespace ad
