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
    // A shortcut refused for its target's location: that target, named with
    // it ("" otherwise, and when the system read it only through the code page).
    std::wstring Target = std::wstring();
};

// The message for the files of one drop, one command line or one import that
// were not taken (verb: "added", "imported"), each named (the first few when
// there are many), with their count.
std::wstring RefusedProgramsText(const std::vector<TRefusedProgram>& refused, const std::wstring& verb = L"added");

// The message for a field (its label in lower case, e.g. "location") whose
// text the file that keeps it (store) cannot hold: nothing is saved.
std::wstring UnstorableFieldText(const std::string& field, const std::wstring& text,
                                 const std::string& store = "category file");

// The warning at start for a program folder (with its "\") that holds
// characters the code page lacks: the catalogue and the settings beside the
// program are reached through the code page, so none of them can be read or
// written there. "" for a folder the code page holds.
std::wstring ProgramFolderText(const std::wstring& folder);

// A category name as typed, whole: "" for a good name (name is then set to it
// in the code page), else the reason to show the user. A name the code page
// cannot hold is said to be so; the rest as CategoryNameProblem says.
std::string CategoryNameProblem(std::wstring_view typed, std::string& name);

}  // namespace ad
