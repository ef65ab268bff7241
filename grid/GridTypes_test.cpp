// The portable text services' comparison without case: ASCII and Latin-1
// letters fold to lower case, everything else compares as it stands.
#include "grid/GridTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace ad::grid {
namespace {

TEST(PortableTextServicesTest, CaseFoldsAcrossAsciiAndLatin1Letters) {
    const TPortableTextServices ts;
    const struct {
        std::u16string a, b;
        int sign;
    } cases[] = {
        {u"Notepad", u"NOTEPAD", 0},
        {u"AZ", u"az", 0},                      // the ends of the ASCII letters
        {u"@[", u"`{", -1},                     // their neighbours stay apart
        {u"\u00c0\u00de", u"\u00e0\u00fe", 0},  // the ends of the Latin-1 capitals
        {u"\u00c9lan", u"\u00e9LAN", 0},
        {u"\u00d7", u"\u00f7", -1},             // the signs among them are no letters
        {u"\u00df", u"SS", 1},                  // sharp s has no capital here
        {u"\u00ff", u"\u0178", -1},             // y with diaeresis: its capital lies beyond Latin-1
        {u"\u03c9", u"\u03a9", 1},              // beyond Latin-1 nothing folds
        {u"\u0416", u"\u0436", -1},
        {u"a", u"B", -1},                       // ordered as folded
        {u"b", u"A", 1},
        {u"\u00e9", u"F", 1},
        {u"note", u"NOTEPAD", -1},              // a prefix orders first
        {u"", u"", 0},
    };
    for (const auto& c : cases) {
        const int r = ts.CompareUnicodeNoCase(c.a, c.b), back = ts.CompareUnicodeNoCase(c.b, c.a);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << static_cast<int>(c.a[0]);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << static_cast<int>(c.a[0]);
        EXPECT_EQ(ts.SameTextNoCase(c.a, c.b), c.sign == 0) << static_cast<int>(c.a[0]);
    }
    // No other pair of characters 32 apart counts as the same.
    for (char32_t c = 0; c + 32 < 0x10000; ++c) {
        const bool capital = (c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
        const std::u16string a(1, static_cast<char16_t>(c)), b(1, static_cast<char16_t>(c + 32));
        ASSERT_EQ(ts.SameTextNoCase(a, b), capital) << std::hex << static_cast<unsigned>(c);
    }
}

}  // namespace
}  // namespace ad::grid
