// What the tray menu shows: every category with its available programs, read
// from the category files independent of any window, so that a worker reads
// them while the GUI thread goes on and the menu is then built from memory.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/Handles.h"

namespace ad {

struct TTrayMenuProgram {
    std::string Caption;   // the section name as stored ("&" marks a letter)
    std::string Location;  // resolved; an existing file
    std::string Launch;    // the location, "|" and the expanded parameters
    bool BarBreak = false;  // starts a new menu column with a bar
};

struct TTrayMenuCategory {
    std::string Caption;  // the category name with every "&" doubled
    OwnedBitmap Picture;  // the program folder's small icon
    std::vector<TTrayMenuProgram> Programs;  // in name order
};

// Reads the categories' files in the order given (names as the category list
// holds them; files below baseDir), each once. The programs of a category are
// its entries, sorted by name, whose location names an existing file; every
// 25th available one starts a column unless the category has more than 175
// entries in all. stop() is asked between files: true ends the reading and
// the result is false (content then holds what was read so far).
bool ReadTrayMenu(const std::vector<std::string>& categories, const std::string& baseDir,
                  const std::function<bool()>& stop, std::vector<TTrayMenuCategory>& content);

}  // namespace ad
