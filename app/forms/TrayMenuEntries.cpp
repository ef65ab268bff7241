// The tray menu's categories and programs, read on a thread pool.
#include "app/forms/TrayMenuEntries.h"

#include "app/Catalogue.h"
#include "app/forms/ViewEntries.h"
#include "framework/IniFiles.h"
#include "framework/SysUtils.h"

namespace ad {

std::vector<TTrayCategory> ReadTrayCategories(const std::string& baseDir, const std::vector<std::string>& names,
                                              TComThreadPool& pool) {
    std::vector<TTrayCategory> categories(names.size());
    pool.ForEach(names.size(), [&](size_t c) {
        TTrayCategory& category = categories[c];
        category.Name = names[c];
        // Name, "Loc" and "Param" of every entry from one read of the file.
        std::vector<std::vector<std::string>> entries =
            TIniFile(CategoryFileName(baseDir, category.Name)).ReadKeysOfAllSections({"Loc", "Param"});
        SortByName(entries);
        category.All = static_cast<int>(entries.size());
        for (std::vector<std::string>& e : entries) {
            if (e[0].empty()) continue;
            std::string loc = ResolveLocation(e[1], baseDir);
            if (!FileExists(loc)) continue;
            category.Programs.push_back(TTrayProgram{std::move(e[0]), std::move(loc), ExpandEnvPath(e[2])});
        }
    });
    return categories;
}

}  // namespace ad
