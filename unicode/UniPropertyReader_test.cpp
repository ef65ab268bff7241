// Reading wide properties from form descriptions.
#include "unicode/UniPropertyReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unicode/testkit/UniTestCodec.h"

namespace ad::uni {
namespace {

// Builds a value stream by hand.
struct Values {
    std::string bytes;
    // Every builder method appends bytes and returns *this, so a stream is written as one chain of
    // calls.
    Values& Type(TValueType t) { return Byte(t); }
    Values& Byte(int b) {
        bytes.push_back(static_cast<char>(b));
        return *this;
    }
    // Little-endian: 0x01020304 is written as the bytes 04 03 02 01.
    Values& U32(uint32_t n) {
        for (int i = 0; i < 4; ++i) Byte(static_cast<int>((n >> (8 * i)) & 0xFF));
        return *this;
    }
    // A short string has a one-byte count. LStr uses a four-byte count for the same kind of bytes.
    Values& Str(const std::string& s) {
        Type(vaString).Byte(static_cast<int>(s.size()));
        bytes += s;
        return *this;
    }
    Values& LStr(const std::string& s) {
        Type(vaLString).U32(static_cast<uint32_t>(s.size()));
        bytes += s;
        return *this;
    }
    Values& WStr(const std::u16string& s) {
        Type(vaWString).U32(static_cast<uint32_t>(s.size()));
        // Each UTF-16 unit is written low byte first, and the count is in units. For example,
        // u"\U0001F600" is a surrogate pair, so its count is 2 and it takes 4 bytes.
        for (char16_t c : s) Byte(c & 0xFF).Byte(c >> 8);
        return *this;
    }
};

// Copies the list into a vector so that gtest can compare and print it.
std::vector<std::u16string> Lines(const TWideStrings& list) {
    std::vector<std::u16string> v;
    for (int i = 0; i < list.Count(); ++i) v.push_back(list[i]);
    return v;
}

using L = std::vector<std::u16string>;

TEST(UniPropertyReader, MixedStringsListReadsInOrder) {
    Values v;
    // ANSI values are decoded with the code page 1252 codec, so "\xE9" becomes é and "\x80"
    // becomes €. The list ends at vaNull, and the string after it checks where the reader stops.
    v.Type(vaList).Str("plain \xE9").WStr(u"\u674E\u96F7").LStr("long \x80").WStr(u"").WStr(u"\U0001F600").Type(vaNull);
    v.Str("after");
    TReadOnlyMemoryStream stream(v.bytes.data(), v.bytes.size());
    test::TCp1252Codec cp1252;
    TUniValueReader reader(stream, cp1252);
    TWideStringList list;
    list.Add(u"replaced");
    // The list's earlier content, "replaced", must not survive the read.
    ASSERT_TRUE(ReadUniStringsProperty("Strings", reader, list));
    EXPECT_EQ(Lines(list), (L{u"plain \u00E9", u"\u674E\u96F7", u"long \u20AC", u"", u"\U0001F600"}));
    EXPECT_EQ(reader.ReadString(), "after");  // the reader stands right after the list
}

TEST(UniPropertyReader, SingleStringBecomesTheWholeText) {
    Values v;
    // A single wide string instead of a list is taken as the whole text, split at the line break.
    v.WStr(u"one\r\ntwo");
    TReadOnlyMemoryStream stream(v.bytes.data(), v.bytes.size());
    TUniValueReader reader(stream);
    TWideStringList list;
    ReadStringsProperty(reader, list);
    EXPECT_EQ(Lines(list), (L{u"one", u"two"}));
}

TEST(UniPropertyReader, WritesWhatItReads) {
    TWideStringList list;
    list.Add(u"\u674E");
    list.Add(u"");
    list.Add(u"b");
    TMemoryStream out;
    // A round trip: writing then reading must give an equal list, and the read must consume every
    // byte written.
    WriteStringsProperty(out, list);
    out.SetPosition(0);
    TUniValueReader reader(out);
    TWideStringList back;
    ReadStringsProperty(reader, back);
    EXPECT_TRUE(back.Equals(list));
    EXPECT_EQ(out.Position(), out.Size());
}

TEST(UniPropertyReader, ExtraListsOfUniStrings) {
    // UTF-8 lines are taken by an empty list and dropped by a filled one;
    // UTF-7 lines are dropped while reading them is off.
    Values v;
    // Two lists of short strings: UTF-8 bytes for the first property, and for the second property
    // a value that must not be applied while UTF-7 reading is off.
    v.Type(vaList).Str("\xE4\xB8\xAD").Str("x").Type(vaNull);
    v.Type(vaList).Str("+Ti0-").Type(vaNull);
    for (bool filled : {false, true}) {
        TReadOnlyMemoryStream stream(v.bytes.data(), v.bytes.size());
        TUniValueReader reader(stream);
        TWideStringList list;
        if (filled) list.Add(u"kept");
        ASSERT_TRUE(ReadUniStringsProperty("WideStringsW", reader, list));
        ASSERT_TRUE(ReadUniStringsProperty("WideStrings_UTF7", reader, list));
        // An empty list takes the UTF-8 lines and a filled list keeps its content. Either way,
        // both lists are consumed to the end.
        EXPECT_EQ(Lines(list), (filled ? L{u"kept"} : L{u"\u4E2D", u"x"}));
        EXPECT_EQ(stream.Remaining(), 0);
    }
    TReadOnlyMemoryStream stream(v.bytes.data(), v.bytes.size());
    TUniValueReader reader(stream);
    TWideStringList list;
    ReadUniStringsProperty("WideStringsW", reader, list);
    // With the flag set, the UTF-7 list is read and replaces what the UTF-8 read put in.
    ASSERT_TRUE(ReadUniStringsProperty("WideStrings_UTF7", reader, list, true));
    EXPECT_EQ(Lines(list), (L{u"\u4E2D"}));
    // "Text" is no extra form of a list, so the call returns false.
    EXPECT_FALSE(ReadUniStringsProperty("Text", reader, list));
}

TEST(UniPropertyReader, ExtraFormsOfWideProperties) {
    std::u16string hint = u"unchanged";
    char16_t mark = u'x';
    // Each property has either a string setter or a character setter. The bool marks the
    // character-valued property.
    const std::vector<TWideProperty> props = {
        {"Hint", false, [&](const std::u16string& s) { hint = s; }, nullptr},
        {"PasswordChar", true, nullptr, [&](char16_t c) { mark = c; }},
    };
    Values v;
    // One value for each of the five reads below, in order.
    v.Str("\xE4\xB8\xAD").Str("+Ti0-").WStr(u"\u2022").Str("").Str("+ICI-");
    TReadOnlyMemoryStream stream(v.bytes.data(), v.bytes.size());
    TUniValueReader reader(stream);
    EXPECT_TRUE(ReadWidePropertyExtra("HintW", reader, props));
    EXPECT_TRUE(ReadWidePropertyExtra("Hint_UTF7", reader, props));
    // HintW and Hint_UTF7 are read from the stream but never passed to the setter.
    EXPECT_EQ(hint, u"unchanged");  // consumed, not applied
    EXPECT_TRUE(ReadWidePropertyExtra("PasswordCharW", reader, props));
    EXPECT_EQ(mark, u'\u2022');
    EXPECT_TRUE(ReadWidePropertyExtra("PasswordCharW", reader, props));
    // An empty string sets the character to 0.
    EXPECT_EQ(mark, u'\0');
    EXPECT_TRUE(ReadWidePropertyExtra("PasswordChar_UTF7", reader, props));
    EXPECT_EQ(mark, u'\u2022');
    EXPECT_EQ(stream.Remaining(), 0);
    // Only a recognised suffix on a listed name counts. The bare name and an unknown suffix return
    // false.
    EXPECT_FALSE(ReadWidePropertyExtra("Hint", reader, props));
    EXPECT_FALSE(ReadWidePropertyExtra("HintX", reader, props));

    Values two;
    two.WStr(u"ab");
    TReadOnlyMemoryStream twoStream(two.bytes.data(), two.bytes.size());
    TUniValueReader twoReader(twoStream);
    try {
        // A wide string of two characters cannot be one character, so reading it throws
        // EReadError.
        ReadWidePropertyExtra("PasswordCharW", twoReader, props);
        ADD_FAILURE() << "two characters accepted";
    } catch (const EReadError& e) {
        EXPECT_STREQ(e.what(), "Invalid property value");
    }
}

TEST(UniPropertyReader, CountsBeyondTheDataFailWithoutReading) {
    // Each stream promises more than it holds: counts past the end, a cut count, a list with no
    // end, or nothing at all. Each must raise EReadError.
    const std::vector<Values> cases = {
        Values().Type(vaWString).U32(0x7FFFFFFF).Byte('a').Byte(0),
        Values().Type(vaWString).U32(2).Byte('a').Byte(0).Byte('b'),
        Values().Type(vaLString).U32(0xFFFFFFFF),
        Values().Type(vaString).Byte(5).Byte('a'),
        Values().Type(vaWString).Byte(1),
        Values().Type(vaList).WStr(u"a"),  // no end of list
        Values(),
    };
    for (const Values& v : cases) {
        // Kept in a buffer of its own size, so that ASan sees any read past it.
        std::vector<char> exact(v.bytes.begin(), v.bytes.end());
        TReadOnlyMemoryStream stream(exact.data(), exact.size());
        TUniValueReader reader(stream);
        TWideStringList list;
        EXPECT_THROW(ReadStringsProperty(reader, list), EReadError);
    }
}

}  // namespace
}  // namespace ad::uni
