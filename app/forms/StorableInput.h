// What a user hands the catalogue that its files cannot hold: category files
// keep their names and text in the system's code page. The rule for a
// category name given whole, and the messages that name what was refused.
// No window here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/Catalogue.h"

namespace ad {

// A file a drop or the command line offered, refused because the category
// file cannot hold its location or the name of its entry.
struct TRefusedProgram {
    std::wstring File;  // as offered, whole
    TUnstorable What = TUnstorable::Location;
};

// The message for the files of one drop or one command line that were not
// added, each named (the first few when there are many), with their count.
std::wstring RefusedProgramsText(const std::vector<TRefusedProgram>& refused);

// The message for an entry's field (its label in lower case, e.g.
// "location") whose text the category file cannot hold: nothing is saved.
std::wstring UnstorableFieldText(const std::string& field, const std::wstring& text);

// A category name as typed, whole: "" for a good name (name is then set to it
// in the code page), else the reason to show the user. A name the code page
// cannot hold is said to be so; the rest as CategoryNameProblem says.
std::string CategoryNameProblem(std::wstring_view typed, std::string& name);

}  // namespace ad
