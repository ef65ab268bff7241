// The pictures of the tray menu's programs: each program's small shell icon
// drawn for a menu item, fetched on a pool of threads.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "framework/ComThreadPool.h"
#include "framework/Handles.h"
#include "framework/ShellIcon.h"

namespace ad {

// For one menu: each location is asked once, and each picture drawn once;
// the items that share a picture get copies of it.
class TMenuIconPictures {
public:
    static constexpr int kSize = 16;

    TMenuIconPictures();

    // The pictures of files, in their order: the shell's small icon of each,
    // or the fallback program icon where the shell has none.
    std::vector<OwnedBitmap> Draw(const std::vector<std::string>& files, TComThreadPool& pool);

private:
    TShellIconIndexes indexes_;
    bool byIndex_;  // a file's picture follows its index alone
    std::unordered_map<int, OwnedBitmap> drawn_;  // by index, when byIndex_
};

}  // namespace ad
