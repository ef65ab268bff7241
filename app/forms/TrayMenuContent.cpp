// Reading the tray menu's content (see TrayMenuContent.h).
#include "app/forms/TrayMenuContent.h"

#include "app/Catalogue.h"
#include "app/forms/TfrmAppdeckText.h"
#include "app/forms/ViewEntries.h"
#include "framework/Graphics.h"
#include "framework/IniFiles.h"
#include "framework/ShellIcon.h"
#include "framework/SysUtils.h"

namespace ad {

namespace {

// A category's programs start a new column after this many...
constexpr int kColumnLength = 25;
// ...unless the category has more entries than this in all.
constexpr int kMostEntriesInColumns = 175;
constexpr int kPictureSize = 16;

}  // namespace

bool ReadTrayMenu(const std::vector<std::string>& categories, const std::string& baseDir,
                  const std::function<bool()>& stop, std::vector<TTrayMenuCategory>& content) {
    enum { kName, kLoc, kParam };
    content.clear();
    content.reserve(categories.size());
    OwnedIcon folder = ShellIcon(ExcludeTrailingPathDelimiter(baseDir), TShellIconSize::Small);
    for (const std::string& category : categories) {
        if (stop()) return false;
        // Name, "Loc" and "Param" of every entry from one read of the file.
        std::vector<std::vector<std::string>> entries =
            TIniFile(CategoryFileName(baseDir, category)).ReadKeysOfAllSections({"Loc", "Param"});
        SortByName(entries);
        TTrayMenuCategory& menu = content.emplace_back();
        menu.Caption = mainwindow::DoubleAmpersands(category);
        menu.Picture = IconToBitmap(folder, kPictureSize);
        const int all = static_cast<int>(entries.size());
        int available = 0;
        for (std::vector<std::string>& e : entries) {
            if (e[kName].empty()) continue;
            std::string loc = ResolveLocation(e[kLoc], baseDir);
            if (!FileExists(loc)) continue;
            ++available;
            TTrayMenuProgram& program = menu.Programs.emplace_back();
            program.Caption = std::move(e[kName]);
            program.Launch = loc + "|" + ExpandEnvPath(e[kParam]);
            program.Location = std::move(loc);
            program.BarBreak = available % kColumnLength == 0 && all <= kMostEntriesInColumns;
        }
    }
    return true;
}

}  // namespace ad
