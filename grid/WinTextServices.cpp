// Locale, code-page and GUID services over the system's calls.
#include "grid/WinTextServices.h"

#include <windows.h>
#include <objbase.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/WinText.h"
#include "framework/SysUtils.h"

namespace ad::grid {

namespace {
std::u16string LocaleText(LCTYPE type, const char16_t* fallback) {
    wchar_t buf[128];
    int n = ::GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buf, 128);
    if (n <= 1) return fallback;
    return std::u16string(reinterpret_cast<const char16_t*>(buf), static_cast<size_t>(n - 1));
}
const wchar_t* W(std::u16string_view s) { return reinterpret_cast<const wchar_t*>(s.data()); }
}  // namespace

std::string LocalePatternToFormat(std::u16string_view pattern, std::u16string_view separator, char Marker) {
    std::string out;
    bool quoted = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char16_t c = pattern[i];
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && !separator.empty() && pattern.substr(i, separator.size()) == separator) {
            out.push_back(Marker);
            i += separator.size() - 1;
            continue;
        }
        if (c < 256) out.push_back(static_cast<char>(c));
    }
    return out;
}

namespace {
constexpr char16_t kFirstPrintable = 0x20, kLastPrintable = 0x7E;

bool Printable(char16_t c) { return c >= kFirstPrintable && c <= kLastPrintable; }

// Whether a comparison without case takes c for nothing: between two
// letters, after one and before one.
bool WeighsNothing(char16_t c, const std::function<int(std::u16string_view, std::u16string_view)>& compare) {
    const std::u16string between{u'b', c, u'b'}, after{u'a', c}, before{c, u'a'};
    return compare(between, u"bb") == CSTR_EQUAL || compare(after, u"a") == CSTR_EQUAL ||
           compare(before, u"a") == CSTR_EQUAL;
}

// The names of the locales the system knows, its alternate sorts among them,
// read once.
const std::vector<std::wstring>& SystemLocaleNames() {
    static const std::vector<std::wstring> names = [] {
        std::vector<std::wstring> out;
        auto add = [](LPWSTR name, DWORD, LPARAM to) -> BOOL {
            reinterpret_cast<std::vector<std::wstring>*>(to)->emplace_back(name);
            return TRUE;
        };
        ::EnumSystemLocalesEx(add, LOCALE_ALL, reinterpret_cast<LPARAM>(&out), nullptr);
        ::EnumSystemLocalesEx(add, LOCALE_ALTERNATE_SORTS, reinterpret_cast<LPARAM>(&out), nullptr);
        return out;
    }();
    return names;
}
}  // namespace

TWinTextServices::TWinTextServices()
    : TWinTextServices([](DWORD flags, std::u16string_view a, std::u16string_view b) {
          return ::CompareStringW(LOCALE_USER_DEFAULT, flags, W(a), static_cast<int>(a.size()), W(b),
                                  static_cast<int>(b.size()));
      }) {}

TWinTextServices::TWinTextServices(TSystemCompare compare) : compare_(std::move(compare)) {
    // The services' own comparison is asked now, the system's sorts for each
    // character when a text first holds it.
    for (char16_t c = kFirstPrintable; c <= kLastPrintable; ++c)
        if (WeighsNothing(c, [this](std::u16string_view a, std::u16string_view b) {
                return compare_(NORM_IGNORECASE, a, b);
            }))
            weightless_[c >> 6].fetch_or(std::uint64_t{1} << (c & 63), std::memory_order_relaxed);
    std::u16string dec = LocaleText(LOCALE_SDECIMAL, u".");
    std::u16string date = LocaleText(LOCALE_SDATE, u"/");
    std::u16string time = LocaleText(LOCALE_STIME, u":");
    FormatSettings.DecimalSeparator = dec[0];
    std::u16string thousands = LocaleText(LOCALE_STHOUSAND, u",");
    FormatSettings.ThousandSeparator = thousands.empty() ? u',' : thousands[0];
    FormatSettings.DateSeparator = date[0];
    FormatSettings.TimeSeparator = time[0];
    FormatSettings.ShortDateFormat = LocalePatternToFormat(LocaleText(LOCALE_SSHORTDATE, u"M/d/yyyy"), date, '/');
    FormatSettings.LongTimeFormat = LocalePatternToFormat(LocaleText(LOCALE_STIMEFORMAT, u"H:mm:ss"), time, ':');
}

std::string TWinTextServices::ToAnsi(std::u16string_view text) const { return Utf16ToAnsi(text); }

std::u16string TWinTextServices::FromAnsi(std::string_view text) const { return AnsiToUtf16(text); }

int TWinTextServices::Compare(DWORD flags, std::u16string_view a, std::u16string_view b) const {
    int r = compare_(flags, a, b);
    if (r == 0) return a < b ? -1 : (a == b ? 0 : 1);  // the call failed: ordinal order
    return r - CSTR_EQUAL;
}

int TWinTextServices::CompareUnicode(std::u16string_view a, std::u16string_view b) const { return Compare(0, a, b); }

int TWinTextServices::CompareUnicodeNoCase(std::u16string_view a, std::u16string_view b) const {
    return Compare(NORM_IGNORECASE, a, b);
}

bool TWinTextServices::Weightless(char16_t c) const {
    const std::uint64_t bit = std::uint64_t{1} << (c & 63);
    if (weightless_[c >> 6].load(std::memory_order_relaxed) & bit) return true;
    if (weighs_[c >> 6].load(std::memory_order_relaxed) & bit) return false;
    // Two threads asking at once find the same answer.
    bool nothing = false;
    for (const std::wstring& locale : SystemLocaleNames()) {
        if (nothing) break;
        nothing = WeighsNothing(c, [&locale](std::u16string_view a, std::u16string_view b) {
            return ::CompareStringEx(locale.c_str(), NORM_IGNORECASE, W(a), static_cast<int>(a.size()), W(b),
                                     static_cast<int>(b.size()), nullptr, nullptr, 0);
        });
    }
    (nothing ? weightless_ : weighs_)[c >> 6].fetch_or(bit, std::memory_order_relaxed);
    return nothing;
}

bool TWinTextServices::SurelyDiffer(std::u16string_view a, std::u16string_view b) const {
    // A character counts when it is printable and weighs in every sort: the
    // characters known so are bits of two words, the others asked of the
    // system the first time.
    std::uint64_t weighs[2] = {weighs_[0].load(std::memory_order_relaxed), weighs_[1].load(std::memory_order_relaxed)};
    auto counts = [&](char16_t c) {
        if (c < 0x80 && ((weighs[c >> 6] >> (c & 63)) & 1)) return true;
        return Printable(c) && !Weightless(c);
    };
    auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    bool differ = a.size() != b.size();
    const size_t n = std::min(a.size(), b.size());
    for (size_t k = 0; k < n; ++k) {
        if (!counts(a[k]) || !counts(b[k])) return false;
        if (fold(a[k]) != fold(b[k])) differ = true;
    }
    for (size_t k = n; k < a.size(); ++k)
        if (!counts(a[k])) return false;
    for (size_t k = n; k < b.size(); ++k)
        if (!counts(b[k])) return false;
    return differ;
}

bool TWinTextServices::SameTextNoCase(std::u16string_view a, std::u16string_view b) const {
    // Settled here, without a call into the system, where the answer does not
    // hang on the locale: the same text is the same, and printable ASCII
    // texts that differ with A-Z taken as a-z differ under every sort that
    // weighs each of their characters (such a comparison without case takes
    // no two folded ASCII strings for one). Some sorts weigh a printable
    // character as nothing (the Maori sort the hyphen, the Mohawk sort the
    // colon outside its vowel pairs: "a-b" is "ab" there), so texts holding a
    // character that the system's sorts weigh so go to the system, as does
    // the rest: where A-Z as a-z makes them alike, a locale may still tell
    // them apart, as those whose letter pairs count as one letter (Czech ch,
    // Hungarian cs, Danish aa) do when the pair's case is mixed (cH, cS, aA).
    if (a == b) return true;
    if (SurelyDiffer(a, b)) return false;
    return CompareUnicodeNoCase(a, b) == 0;
}

TGuid TWinGuidSource::NewGuid() {
    GUID g{};
    HRESULT hr = ::CoCreateGuid(&g);
    if (FAILED(hr)) throw EOSError(static_cast<DWORD>(hr), "Could not create a GUID: " + SysErrorMessage(static_cast<DWORD>(hr)));
    TGuid out;
    out.Data1 = g.Data1;
    out.Data2 = g.Data2;
    out.Data3 = g.Data3;
    std::memcpy(out.Data4.data(), g.Data4, 8);
    return out;
}

ITextServices& DefaultTextServices() {
    static TWinTextServices services;
    return services;
}

IGuidSource& DefaultGuidSource() {
    static TWinGuidSource source;
    return source;
}

}  // namespace ad::grid
