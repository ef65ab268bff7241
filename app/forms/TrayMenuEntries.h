// What the tray menu lists, read without a window: for each category the
// available programs in name order, read from the category files side by side
// on a thread pool so that the GUI thread only builds the menu.
#pragma once

#include <string>
#include <vector>

#include "framework/ComThreadPool.h"

namespace ad {

struct TTrayProgram {
    std::string Name;    // as stored (ampersands kept)
    std::string Loc;     // resolved location; the file exists
    std::string Params;  // expanded parameters
};

struct TTrayCategory {
    std::string Name;
    std::vector<TTrayProgram> Programs;  // the available ones, by name
    int All = 0;                         // entries in the file, available or not
};

// The categories of the given names under baseDir's catalogue, in that order.
std::vector<TTrayCategory> ReadTrayCategories(const std::string& baseDir, const std::vector<std::string>& names,
                                              TComThreadPool& pool);

}  // namespace ad
