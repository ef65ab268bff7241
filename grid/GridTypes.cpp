// Portable text, GUID and clock services of the grid.
#include "grid/GridTypes.h"

#include <algorithm>
#include <ctime>
#include <random>

#include "base/TextFileEncoding.h"

namespace ad::grid {

std::string TPortableTextServices::ToAnsi(std::u16string_view text) const { return Utf16ToLatin1(text); }

std::u16string TPortableTextServices::FromAnsi(std::string_view text) const { return Latin1ToUtf16(text); }

// Ordinal order of UTF-16 code units, not locale order. The result of compare is clamped to -1, 0
// or 1.
int TPortableTextServices::CompareUnicode(std::u16string_view a, std::u16string_view b) const {
    int r = a.compare(b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

namespace {
// Folds A–Z and 0xC0–0xDE, except 0xD7, down by 32. For example, u'A' (0x41) becomes u'a' (0x61).
// No other character changes.
char16_t FoldLatin1(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<char16_t>(c + 32);
    return c;
}
}  // namespace

int TPortableTextServices::CompareUnicodeNoCase(std::u16string_view a, std::u16string_view b) const {
    const size_t n = std::min(a.size(), b.size());
    for (size_t k = 0; k < n; ++k) {
        const char16_t x = FoldLatin1(a[k]), y = FoldLatin1(b[k]);
        if (x != y) return x < y ? -1 : 1;
    }
    // If one string is a prefix of the other, the shorter one sorts first; for example, "note"
    // comes before "notepad".
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

TGuid TRandomGuidSource::NewGuid() {
    // One engine per thread, seeded once from random_device, so threads never share generator
    // state.
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    std::uint64_t hi = engine(), lo = engine();
    TGuid g;
    g.Data1 = static_cast<std::uint32_t>(hi >> 32);
    g.Data2 = static_cast<std::uint16_t>(hi >> 16);
    g.Data3 = static_cast<std::uint16_t>((hi & 0x0FFF) | 0x4000);
    for (int i = 0; i < 8; ++i) g.Data4[i] = static_cast<std::uint8_t>(lo >> (56 - 8 * i));
    g.Data4[0] = static_cast<std::uint8_t>((g.Data4[0] & 0x3F) | 0x80);
    return g;
}

double TSystemClock::Today() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // Days from 1899-12-30 to the civil date (proleptic Gregorian).
    int y = local.tm_year + 1900, m = local.tm_mon + 1, d = local.tm_mday;
    // January and February count as months 13 and 14 of the previous year, so the leap day falls
    // at the end of the counted year.
    y -= m <= 2;
    long era = (y >= 0 ? y : y - 399) / 400;
    long yoe = y - era * 400;
    long doy = (153L * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Days since 1970-01-01. For 1970-01-01 itself: y = 1969, era 4, yoe 369, doy 306, doe 135080,
    // and 584388 + 135080 − 719468 = 0.
    long unixDays = era * 146097 + doe - 719468;
    // 25569 is the number of days from 1899-12-30 to 1970-01-01, so 1970-01-01 returns 25569.0.
    return static_cast<double>(unixDays + 25569);
}

#ifndef _WIN32
// On Windows the locale and GUID services of the system are the defaults
// (WinTextServices.cpp).
ITextServices& DefaultTextServices() {
    static TPortableTextServices services;
    return services;
}

IGuidSource& DefaultGuidSource() {
    static TRandomGuidSource source;
    return source;
}
#endif

IClock& DefaultClock() {
    static TSystemClock clock;
    return clock;
}

}  // namespace ad::grid
