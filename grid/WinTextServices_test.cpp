// Tests of the Windows text and GUID services: code-page round trips, locale
// comparison, settings read from the locale, pattern conversion, GUIDs, and
// the services as the defaults of a store made without any.
#include "grid/WinTextServices.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/Handles.h"
#include "grid/CellConvert.h"
#include "grid/CellStore.h"
#include "grid/Columns.h"
#include "grid/DrawRoutines.h"
#include "grid/testkit/GridTestFixture.h"
#include "grid/testkit/GridTestSupport.h"

namespace ad::grid {
namespace {

TEST(WinTextServicesTest, CodePageRoundTripAndComparison) {
    TWinTextServices ts;
    EXPECT_EQ(ts.ToAnsi(u"Program Files"), "Program Files");
    EXPECT_EQ(ts.FromAnsi("abc"), u"abc");
    EXPECT_EQ(ts.ToAnsi(u""), "");
    // A character of the ANSI code page survives both ways.
    std::u16string accented = u"caf\u00E9";
    if (::GetACP() == 1252) {
        EXPECT_EQ(ts.ToAnsi(accented), "caf\xE9");
        EXPECT_EQ(ts.FromAnsi("caf\xE9"), accented);
    }
    EXPECT_EQ(ts.FromAnsi(ts.ToAnsi(accented)).size(), 4u);

    struct Case {
        std::u16string a, b;
        int sign;
    } cases[] = {{u"apple", u"banana", -1}, {u"B", u"a", 1},  // linguistic, not ordinal
                 {u"same", u"same", 0},    {u"", u"x", -1},   {u"a\u0000b", u"a\u0000b", 0}};
    for (const Case& c : cases) {
        int r = ts.CompareUnicode(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
    }
}

TEST(WinTextServicesTest, SettingsComeFromTheLocale) {
    TWinTextServices ts;
    wchar_t dec[8] = {};
    ASSERT_GT(::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, dec, 8), 1);
    EXPECT_EQ(ts.Settings().DecimalSeparator, static_cast<char16_t>(dec[0]));
    EXPECT_FALSE(ts.Settings().ShortDateFormat.empty());
    // The locale's own rules read back what they write.
    const TFormatSettings& fs = ts.Settings();
    TDateTime when = 45000.5;  // 15 March 2023, noon
    EXPECT_DOUBLE_EQ(TextToDateTime(DateTimeToText(when, fs), fs), when);
    EXPECT_DOUBLE_EQ(TextToFloat(FloatToText(2.25, fs), fs), 2.25);

    struct Case {
        std::u16string pattern, separator;
        char marker;
        std::string expected;
    } cases[] = {
        {u"dd.MM.yyyy", u".", '/', "dd/MM/yyyy"},
        {u"M/d/yyyy", u"/", '/', "M/d/yyyy"},
        {u"yyyy'\u5E74'M'\u6708'd'\u65E5'", u"-", '/', "yyyyMd"},
        {u"h:mm:ss tt", u":", ':', "h:mm:ss tt"},
        {u"HH.mm.ss", u".", ':', "HH:mm:ss"},
        {u"d' de 'MMMM", u"/", '/', "d de MMMM"},
    };
    for (const Case& c : cases) EXPECT_EQ(LocalePatternToFormat(c.pattern, c.separator, c.marker), c.expected);
}

TEST(WinTextServicesTest, GuidsAreRandomVersionFour) {
    TWinGuidSource source;
    TGuid a = source.NewGuid(), b = source.NewGuid();
    EXPECT_NE(a, b);
    EXPECT_EQ(a.Data3 >> 12, 4);
    EXPECT_EQ(a.Data4[0] & 0xC0, 0x80);
}

// Texts of every kind for the comparisons without case: plain ASCII (with the
// hyphens and apostrophes that the locale's word order weighs apart, and
// control characters it may pass over), accented Latin-1 of the code page,
// and text outside it (Greek, Cyrillic, CJK, a combining accent, letters whose
// case pairs differ by language).
const std::u16string kMixedTexts[] = {
    u"", u" ", u"Notepad", u"NOTEPAD", u"notepaD", u"Note", u"note pad", u"Notepad2", u"co-op", u"coop", u"CO-OP",
    u"co'op", u"a-b", u"ab-", u"-ab", u"a_b", u"a[b", u"a{b", u"@", u"`", u"a\u0001b", u"ab", u"a\tb",
    u"\u00e9lan", u"\u00c9LAN", u"\u00c9lan", u"elan", u"ELAN", u"stra\u00dfe", u"STRASSE", u"strasse",
    u"\u00d7", u"\u00f7", u"\u00ff", u"\u0178", u"e\u0301lan", u"\u03a9mega", u"\u03c9MEGA", u"\u0416\u0423\u041a",
    u"\u0436\u0443\u043a", u"\u6771\u4eac", u"\u0130stanbul", u"istanbul", u"\u0131stanbul", u"Istanbul",
};

bool PrintableAscii(std::u16string_view text) {
    for (char16_t c : text)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

bool SystemSaysSame(std::u16string_view a, std::u16string_view b) {
    return ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, reinterpret_cast<const wchar_t*>(a.data()),
                            static_cast<int>(a.size()), reinterpret_cast<const wchar_t*>(b.data()),
                            static_cast<int>(b.size())) == CSTR_EQUAL;
}

// Whether some sort of the system's locales takes the character for nothing
// between two letters ("a-b" is "ab" under the Maori sort).
bool SomeSortIgnores(char16_t c) {
    std::vector<std::wstring> locales;
    ::EnumSystemLocalesEx(
        [](LPWSTR name, DWORD, LPARAM to) -> BOOL {
            reinterpret_cast<std::vector<std::wstring>*>(to)->emplace_back(name);
            return TRUE;
        },
        LOCALE_ALL, reinterpret_cast<LPARAM>(&locales), nullptr);
    const wchar_t text[] = {L'b', static_cast<wchar_t>(c), L'b'};
    for (const std::wstring& locale : locales)
        if (::CompareStringEx(locale.c_str(), NORM_IGNORECASE, text, 3, L"bb", 2, nullptr, nullptr, 0) == CSTR_EQUAL)
            return true;
    return false;
}

bool FoldedAsciiDiffer(std::u16string_view a, std::u16string_view b) {
    auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    if (a.size() != b.size()) return true;
    for (size_t k = 0; k < a.size(); ++k)
        if (fold(a[k]) != fold(b[k])) return true;
    return false;
}

// Equality without case answers as the system's comparison does for text of
// every kind, whole and cut to the other's length (as a search compares), and
// for every pair of printable ASCII characters; the same text, and printable
// ASCII texts that differ with A-Z taken as a-z and hold no character that
// some sort takes for nothing, are settled without asking the system.
TEST(WinTextServicesTest, SameTextWithoutCaseAnswersAsTheSystemAndAsksItOnlyWhereTheLocaleDecides) {
    std::u16string ignored;  // by some sort
    for (char16_t c = 0x20; c <= 0x7E; ++c)
        if (SomeSortIgnores(c)) ignored += c;
    auto settled = [&](std::u16string_view a, std::u16string_view b) {
        if (a == b) return true;
        if (!PrintableAscii(a) || !PrintableAscii(b) || !FoldedAsciiDiffer(a, b)) return false;
        return a.find_first_of(ignored) == a.npos && b.find_first_of(ignored) == b.npos;
    };
    int calls = 0;
    TWinTextServices ts([&](DWORD flags, std::u16string_view a, std::u16string_view b) {
        ++calls;
        return ::CompareStringW(LOCALE_USER_DEFAULT, flags, reinterpret_cast<const wchar_t*>(a.data()),
                                static_cast<int>(a.size()), reinterpret_cast<const wchar_t*>(b.data()),
                                static_cast<int>(b.size()));
    });
    int settledCalls = 0, pairs = 0;
    auto check = [&](std::u16string_view a, std::u16string_view b) {
        const int before = calls;
        EXPECT_EQ(ts.SameTextNoCase(a, b), SystemSaysSame(a, b))
            << Utf16ToUtf8(std::u16string(a)) << " | " << Utf16ToUtf8(std::u16string(b));
        if (settled(a, b)) settledCalls += calls - before;
        ++pairs;
    };
    for (const std::u16string& a : kMixedTexts)
        for (const std::u16string& b : kMixedTexts) {
            check(a, b);
            if (a.size() >= b.size()) check(std::u16string_view(a).substr(0, b.size()), b);
        }
    for (char16_t x = 0x20; x <= 0x7E; ++x)
        for (char16_t y = 0x20; y <= 0x7E; ++y) check(std::u16string(1, x), std::u16string(1, y));
    EXPECT_EQ(settledCalls, 0) << "of " << pairs << " pairs";
    EXPECT_GT(calls, 0);  // the rest went to the system
    EXPECT_EQ(ts.CompareUnicodeNoCase(u"Notepad", u"NOTEPAD"), 0);  // orders still come from the system
}

// The services of a user whose locale is the named one.
TWinTextServices ServicesOfLocale(const wchar_t* locale) {
    return TWinTextServices([locale](DWORD flags, std::u16string_view a, std::u16string_view b) {
        return ::CompareStringEx(locale, flags, reinterpret_cast<const wchar_t*>(a.data()), static_cast<int>(a.size()),
                                 reinterpret_cast<const wchar_t*>(b.data()), static_cast<int>(b.size()), nullptr,
                                 nullptr, 0);
    });
}

// Under the locales whose sort takes some letter pairs as one letter, a pair
// of mixed case is two letters: "cH" is not "ch" under Czech, nor "aA" "aa"
// under Danish. Equality without case answers as each locale's comparison
// does for the pair, for every two ASCII letters against each of their
// case forms, and against every text one lower-case letter away.
TEST(WinTextServicesTest, SameTextWithoutCaseKeepsTheLetterPairsOfTheUsersLocale) {
    struct Case {
        const wchar_t* locale;
        std::u16string pair, mixed;
    } cases[] = {
        {L"cs-CZ", u"chata", u"cHata"}, {L"sk-SK", u"ch", u"cH"},       {L"hu-HU", u"cs", u"cS"},
        {L"hu-HU", u"dzs", u"dZs"},     {L"hr-HR", u"lj", u"lJ"},       {L"da-DK", u"aa", u"aA"},
        {L"nb-NO", u"aa", u"aA"},       {L"cy-GB", u"ll", u"lL"},       {L"es-ES_tradnl", u"ch", u"cH"},
        {L"sq-AL", u"sh", u"sH"},       {L"vi-VN", u"ng", u"nG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(reinterpret_cast<const char16_t*>(c.locale)));
        const TWinTextServices ts = ServicesOfLocale(c.locale);
        ASSERT_NE(ts.CompareUnicodeNoCase(c.pair, c.mixed), 0) << "the locale keeps no such pair here";
        EXPECT_FALSE(ts.SameTextNoCase(c.pair, c.mixed));
        EXPECT_FALSE(ts.SameTextNoCase(c.mixed, c.pair));
        std::u16string upper = c.pair;
        for (char16_t& ch : upper) ch = static_cast<char16_t>(ch - 32);
        EXPECT_EQ(ts.SameTextNoCase(c.pair, upper), ts.CompareUnicodeNoCase(c.pair, upper) == 0);
    }
    for (const wchar_t* locale : {L"cs-CZ", L"hu-HU", L"da-DK", L"cy-GB", L"sq-AL", L"vi-VN"}) {
        SCOPED_TRACE(Utf16ToUtf8(reinterpret_cast<const char16_t*>(locale)));
        const TWinTextServices ts = ServicesOfLocale(locale);
        int wrong = 0;
        auto check = [&](const std::u16string& a, const std::u16string& b) {
            if (ts.SameTextNoCase(a, b) != (ts.CompareUnicodeNoCase(a, b) == 0) && ++wrong <= 5)
                ADD_FAILURE() << Utf16ToUtf8(a) << " | " << Utf16ToUtf8(b);
        };
        for (char16_t x = u'a'; x <= u'z'; ++x)
            for (char16_t y = u'a'; y <= u'z'; ++y) {
                const std::u16string lower{x, y};
                for (int form = 0; form < 4; ++form) {
                    const std::u16string cased{form & 1 ? char16_t(x - 32) : x, form & 2 ? char16_t(y - 32) : y};
                    check(lower, cased);
                    for (char16_t z = u'a'; z <= u'z'; ++z)
                        if (z != y) check(cased, std::u16string{x, z});
                }
            }
        EXPECT_EQ(wrong, 0);
    }
}

// Some sorts weigh a printable character as nothing: the Maori sort the
// hyphen, the Mohawk sort the colon outside its vowel pairs ("a-b" is "ab",
// "b:" is "b"). Equality without case answers as each sort's comparison does
// for texts with them, beside the machine's own sort, and a search under
// each finds the rows that the sort's comparison finds.
TEST(WinTextServicesTest, SameTextWithoutCaseLeavesCharactersSomeSortWeighsAsNothingToTheSystem) {
    const std::u16string texts[] = {u"ab", u"a-b", u"AB-", u"-ab", u"a--b", u"b", u"b:", u"B:b", u":bb", u"bb",
                                    u"a:", u"a", u"ka:ti", u"kati", u"k:ati", u"a-:b", u"ab:", u"ac", u"a_b"};
    const wchar_t* const locales[] = {L"mi-NZ", L"mi", L"moh-CA", L"moh", LOCALE_NAME_USER_DEFAULT};
    for (const wchar_t* locale : locales) {
        SCOPED_TRACE(locale ? Utf16ToUtf8(reinterpret_cast<const char16_t*>(locale)) : "the machine's own");
        const TWinTextServices ts = ServicesOfLocale(locale);
        auto systemSame = [locale](std::u16string_view a, std::u16string_view b) {
            return ::CompareStringEx(locale, NORM_IGNORECASE, reinterpret_cast<const wchar_t*>(a.data()),
                                     static_cast<int>(a.size()), reinterpret_cast<const wchar_t*>(b.data()),
                                     static_cast<int>(b.size()), nullptr, nullptr, 0) == CSTR_EQUAL;
        };
        int alike = 0;
        for (const std::u16string& a : texts)
            for (const std::u16string& b : texts) {
                alike += a != b && systemSame(a, b);
                EXPECT_EQ(ts.SameTextNoCase(a, b), systemSame(a, b)) << Utf16ToUtf8(a) << " | " << Utf16ToUtf8(b);
            }
        if (locale) {
            EXPECT_GT(alike, 0) << "this sort takes no character for nothing here";
        }
        // The machine's own services, whatever the user's locale.
        for (const std::u16string& a : texts)
            for (const std::u16string& b : texts)
                EXPECT_EQ(DefaultTextServices().SameTextNoCase(a, b), SystemSaysSame(a, b))
                    << Utf16ToUtf8(a) << " | " << Utf16ToUtf8(b);
        gridtest::TGridFixture quick(1), system(1);
        quick.grid.SameTextCI = [&ts](std::u16string_view a, std::u16string_view b) { return ts.SameTextNoCase(a, b); };
        system.grid.SameTextCI = systemSame;
        for (auto* f : {&quick, &system})
            for (const char16_t* text : {u"zz", u"a-bc", u"b:cd", u"kati", u"ab"}) f->grid.SetCellText(0, f->grid.AddRow(1), text);
        for (const char16_t* needle : {u"ab-", u"bc:", u"ka:", u"k-a", u"AB"}) {
            quick.grid.SetSelectedRow(-1);
            system.grid.SetSelectedRow(-1);
            EXPECT_EQ(quick.grid.SearchColumn(0, needle, true), system.grid.SearchColumn(0, needle, true));
            EXPECT_EQ(quick.grid.CurrentRow(), system.grid.CurrentRow()) << Utf16ToUtf8(needle);
        }
    }
}

// A search of mixed rows finds the same rows through the grid's own
// comparison as through the system's comparison called for every row.
TEST(WinTextServicesTest, SearchFindsTheSameRowsAsTheSystemsComparison) {
    gridtest::TGridFixture quick(1), system(1);
    system.grid.SameTextCI = SystemSaysSame;
    for (auto* f : {&quick, &system})
        for (const std::u16string& text : kMixedTexts) f->grid.SetCellText(0, f->grid.AddRow(1), text);
    const int rows = quick.grid.RowCount();
    for (const std::u16string& needle : kMixedTexts) {
        for (int selected = -1; selected < rows; selected += 7) {
            for (bool fromStart : {false, true}) {
                quick.grid.SetSelectedRow(selected);
                system.grid.SetSelectedRow(selected);
                EXPECT_EQ(quick.grid.SearchColumn(0, needle, fromStart), system.grid.SearchColumn(0, needle, fromStart));
                EXPECT_EQ(quick.grid.CurrentRow(), system.grid.CurrentRow()) << Utf16ToUtf8(needle) << " " << selected;
            }
        }
    }
}

// The locale is read once per process, so the store is checked in a child
// run of this program (AD_GRID_LOCALE_CHILD set) after the user's locale has
// been given a comma decimal and a day.month.year date.
TEST(WinDefaultServicesChild, StoreFormatsThroughTheUserLocale) {
    if (!std::getenv("AD_GRID_LOCALE_CHILD")) GTEST_SKIP() << "run by WinTextServicesTest.StoreDefaultsFollowTheUserLocale";
    gridtest::TKindColumns columns;
    columns.Add(4);  // float
    columns.Add(3);  // date-time
    columns.Add(6);  // GUID
    TCells store(nullptr, &columns);
    EXPECT_NE(dynamic_cast<TWinTextServices*>(&store.TextServices()), nullptr);
    EXPECT_NE(dynamic_cast<TWinGuidSource*>(&store.GuidSource()), nullptr);
    for (int k = 0; k < 3; ++k) store.AppendColumn();
    store.AddRows(1);
    store.GetCell(0, 0)->SetAsFloat(2.5);
    EXPECT_EQ(store.GetCell(0, 0)->AsString(), u"2,5");
    store.GetCell(0, 0)->SetAsString(u"1234,25");
    EXPECT_EQ(store.GetCell(0, 0)->AsFloat(), 1234.25);
    store.GetCell(1, 0)->SetAsDateTime(45000.25);  // 15 March 2023, 6:00
    EXPECT_EQ(store.GetCell(1, 0)->AsString().substr(0, 10), u"15.03.2023");
    EXPECT_EQ(LocalSettings().DecimalSeparator(), u',');  // what the number editors accept
    TRgNumberColumn number;
    EXPECT_TRUE(number.IsEditKey(u','));
    EXPECT_FALSE(number.IsEditKey(u'.'));
    EXPECT_EQ(store.GetCell(2, 0)->AsString().size(), 38u);
}

// Sets a locale value for the lifetime of the scope.
class TLocaleValueScope {
public:
    TLocaleValueScope(LCTYPE type, const wchar_t* value) : type_(type) {
        wchar_t buf[128] = {};
        if (::GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buf, 128) > 0) old_ = buf;
        ok_ = ::SetLocaleInfoW(LOCALE_USER_DEFAULT, type, value) != 0;
    }
    ~TLocaleValueScope() {
        if (ok_) ::SetLocaleInfoW(LOCALE_USER_DEFAULT, type_, old_.c_str());
    }
    TLocaleValueScope(const TLocaleValueScope&) = delete;
    TLocaleValueScope& operator=(const TLocaleValueScope&) = delete;
    bool Ok() const { return ok_; }

private:
    LCTYPE type_;
    std::wstring old_;
    bool ok_ = false;
};

TEST(WinTextServicesTest, StoreDefaultsFollowTheUserLocale) {
    TLocaleValueScope decimal(LOCALE_SDECIMAL, L",");
    TLocaleValueScope dateSeparator(LOCALE_SDATE, L".");
    TLocaleValueScope shortDate(LOCALE_SSHORTDATE, L"dd.MM.yyyy");
    ASSERT_TRUE(decimal.Ok() && dateSeparator.Ok() && shortDate.Ok());

    wchar_t exe[MAX_PATH] = {};
    ASSERT_GT(::GetModuleFileNameW(nullptr, exe, MAX_PATH), 0u);
    std::wstring command = L"\"" + std::wstring(exe) +
                           L"\" --gtest_filter=WinDefaultServicesChild.* --gtest_brief=1";
    ASSERT_TRUE(::SetEnvironmentVariableW(L"AD_GRID_LOCALE_CHILD", L"1"));
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    BOOL started = ::CreateProcessW(exe, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    ::SetEnvironmentVariableW(L"AD_GRID_LOCALE_CHILD", nullptr);
    ASSERT_TRUE(started);
    OwnedKernelHandle process(pi.hProcess), thread(pi.hThread);
    ASSERT_EQ(::WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
    DWORD code = 1;
    ::GetExitCodeProcess(pi.hProcess, &code);
    EXPECT_EQ(code, 0u) << "the child run's store did not follow the user's locale";
}

// Under a user locale whose sort takes some letter pairs as one letter: run
// with the user's locale Czech by its own test entry (AD_GRID_CZECH_USER
// set), where ch is one letter and cH two. The machine's own locale is
// checked above.
TEST(WinCzechUser, SearchKeepsTheLetterPairs) {
    if (!std::getenv("AD_GRID_CZECH_USER")) GTEST_SKIP() << "run by the grid_win_czech test entry";
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    ASSERT_GT(::GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH), 0);
    ASSERT_EQ(std::wstring(name), L"cs-CZ");
    EXPECT_FALSE(DefaultTextServices().SameTextNoCase(u"cH", u"ch"));
    EXPECT_TRUE(DefaultTextServices().SameTextNoCase(u"CH", u"ch"));
    gridtest::TGridFixture f(1);
    for (const char16_t* text : {u"hrad", u"chata", u"Chata", u"cHata", u"CHATA", u"cesta"})
        f.grid.SetCellText(0, f.grid.AddRow(1), text);
    struct Case {
        std::u16string needle;
        int found;
    } cases[] = {{u"cH", 3}, {u"ch", 1}, {u"CH", 1}, {u"Cha", 1}, {u"cHA", 3}, {u"ce", 5}, {u"cHx", -1}};
    for (const Case& c : cases) {
        f.grid.SetSelectedRow(-1);
        EXPECT_EQ(f.grid.SearchColumn(0, c.needle, true), c.found >= 0) << Utf16ToUtf8(c.needle);
        EXPECT_EQ(f.grid.CurrentRow(), c.found) << Utf16ToUtf8(c.needle);
    }
}

}  // namespace
}  // namespace ad::grid
