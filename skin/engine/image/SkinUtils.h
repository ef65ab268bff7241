// Small helpers of the skin engine: words in strings, INI text held in memory,
// rectangles, numbers and paths. Portable (no Windows headers).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "skin/engine/image/SkinTypes.h"

namespace ad::skin {

// INI text split into sections: each section's name and its lines.
using TIniTextSections = std::vector<std::pair<std::string, std::vector<std::string>>>;

void SplitIniText(std::string_view source, TIniTextSections& sections);
std::string IniTextReadString(const TIniTextSections& sections, std::string_view section,
                              const std::string& def, std::string_view ident);
int IniTextReadInteger(const TIniTextSections& sections, std::string_view section, int def,
                       std::string_view ident);

// Words are maximal runs of characters not in separators; positions are 1-based.
int NthWordPos(int n, std::string_view text, std::string_view separators);
std::string NthWord(int n, std::string_view text, std::string_view separators);
int CountWords(std::string_view text, std::string_view separators);

std::string StripChar(std::string_view text, char c);
void ReplaceAllText(std::string_view text, std::string_view pattern, std::string_view replacement,
                    std::string& result);

// Numbers.
int ClampToInt(int64_t value);  // a 64-bit result brought into the int range

// Paths: "C" gives "C:\", a trailing "/" becomes "\", empty stays empty.
std::string AddPathSeparator(std::string_view path);

}  // namespace ad::skin
