// Tests of the skin engine's word, INI-text, rectangle, number and path helpers.
#include "skin/engine/image/SkinUtils.h"

#include <gtest/gtest.h>

namespace ad::skin {
namespace {

// The five cases cover every branch of AddPathSeparator: a drive letter, a trailing '/', empty
// input, an existing '\' kept as it is, and a plain path that gets '\' appended.
TEST(SkinUtils, AddPathSeparator) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"C", "C:\\"}, {"c:\\Skins/", "c:\\Skins\\"}, {"", ""}, {"c:\\Skins\\", "c:\\Skins\\"},
                 {"c:\\Skins", "c:\\Skins\\"}};
    for (const auto& c : cases) EXPECT_EQ(AddPathSeparator(c.in), c.out) << c.in;
}

// pos is 1-based and 0 means there is no such word. "^0057^0001" holds only two words, so n 4
// gives "" and 0, and word 1 starts at 2 after the leading '^'. In the first case, "4" is the
// fourth word and starts at 16. The last case mixes two separators.
TEST(SkinUtils, Words) {
    const struct {
        int n;
        const char* text;
        const char* seps;
        const char* word;
        int pos;
    } cases[] = {{4, "!CLOSE.PNG!1!0!4!0000", "!", "4", 16},
                 {4, "^0057^0001", "^", "", 0},
                 {1, "^0057^0001", "^", "0057", 2},
                 {2, ";;a;;b;", ";", "b", 6},
                 {1, "", ";", "", 0},
                 {3, "a b,c", " ,", "c", 5}};
    for (const auto& c : cases) {
        EXPECT_EQ(NthWord(c.n, c.text, c.seps), c.word) << c.text;
        EXPECT_EQ(NthWordPos(c.n, c.text, c.seps), c.pos) << c.text;
    }
    EXPECT_EQ(CountWords(";;a;;b;", ";"), 2);
    EXPECT_EQ(CountWords("", ";"), 0);
    EXPECT_EQ(CountWords("abc", ";"), 1);
}

// The result keeps its earlier "x:" because ReplaceAllText appends. An empty replacement removes
// every match.
TEST(SkinUtils, StripAndReplace) {
    EXPECT_EQ(StripChar("a-b--c-", '-'), "abc");
    std::string result = "x:";
    ReplaceAllText("aXbXXc", "X", "yy", result);
    EXPECT_EQ(result, "x:ayybyyyyc");
    result.clear();
    ReplaceAllText("abab", "ab", "", result);
    EXPECT_EQ(result, "");
}

// The stale entry checks that SplitIniText clears its output first. "dropped=1" comes before any
// header, so it is lost and reading it gives the default. GLOBALINFO keeps five lines: VERSION,
// HEX, BARE, BAD and EMPTY.
TEST(SkinUtils, IniText) {
    TIniTextSections sections;
    sections.push_back({"stale", {}});
    SplitIniText("dropped=1\r\n; comment\n\n[GLOBALINFO]\nVERSION=11.0\nHEX=0x10\nBARE=0x\n"
                 "BAD=12a\nEMPTY=\n[BUTTON]\nSTATES=3\nCOLOR=$FF",
                 sections);
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].first, "GLOBALINFO");
    EXPECT_EQ(sections[0].second.size(), 5u);
    EXPECT_EQ(IniTextReadString(sections, "GLOBALINFO", "d", "VERSION"), "11.0");
    EXPECT_EQ(IniTextReadString(sections, "GLOBALINFO", "d", "EMPTY"), "");
    EXPECT_EQ(IniTextReadString(sections, "GLOBALINFO", "d", "MISSING"), "d");
    EXPECT_EQ(IniTextReadString(sections, "NOSECTION", "d", "VERSION"), "d");
    EXPECT_EQ(IniTextReadString(sections, "GLOBALINFO", "d", "dropped"), "d");
    const struct {
        const char* section;
        const char* key;
        int value;
    } ints[] = {{"GLOBALINFO", "HEX", 16}, {"GLOBALINFO", "BARE", -7}, {"GLOBALINFO", "BAD", -7},
                {"GLOBALINFO", "EMPTY", -7}, {"BUTTON", "STATES", 3}, {"BUTTON", "COLOR", 255},
                {"BUTTON", "MISSING", -7}};
    // BARE has no digits after its prefix, BAD is not a number and EMPTY has no value, so all
    // three give the default -7. COLOR's "$FF" is read as hex directly, without the prefix
    // rewrite.
    for (const auto& c : ints) EXPECT_EQ(IniTextReadInteger(sections, c.section, -7, c.key), c.value) << c.key;
}

}  // namespace
}  // namespace ad::skin
