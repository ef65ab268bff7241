// Conversions between cell values and text.
#include "grid/CellConvert.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "base/TextFileEncoding.h"

namespace ad::grid {

namespace {

// Turns the text into at most 200 printable ASCII characters for an error message; every other
// character shows as '?'.
std::string Shown(std::u16string_view text) {
    std::string out;
    for (char16_t c : text.substr(0, 200)) out.push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
    return out;
}

// Every parse failure of the public conversions ends here. Being [[noreturn]] lets TextToBool and
// TextToDateTime end without a return statement.
[[noreturn]] void Fail(const char* what, std::u16string_view text) {
    throw EConvertError(Format("'%s' is not a valid %s", Shown(text).c_str(), what));
}

// Only space and tab count as blanks, so Trim leaves line breaks in place and the parsers then
// reject them.
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

std::u16string_view Trim(std::u16string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

// Only a is lowered, so b must already be lowercase ASCII, and the lengths must match: "PM"
// matches "pm", but "p" and "pmx" do not.
bool EqualsNoCase(std::u16string_view a, const char* b) {
    size_t i = 0;
    for (; b[i]; ++i)
        if (i >= a.size() || Lower(a[i]) != static_cast<char16_t>(b[i])) return false;
    return i == a.size();
}

// Float syntax check; on success fills an ASCII copy with '.' as separator.
bool TryFloat(std::u16string_view text, const TFormatSettings& fs, double& value) {
    // Accepted shape: an optional sign, digits with an optional decimal separator, at least one
    // mantissa digit in all, an optional exponent with at least one digit, and nothing after. ".5"
    // and "5." pass; "." and "1e" fail.
    text = Trim(text);
    std::string ascii;
    size_t i = 0, n = text.size();
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        // A '+' is dropped rather than copied, because std::from_chars accepts no leading plus
        // sign.
        if (text[i] == u'-') ascii.push_back('-');
        ++i;
    }
    size_t digits = 0;
    while (i < n && IsDigit(text[i])) { ascii.push_back(static_cast<char>(text[i++])); ++digits; }
    // The locale's separator becomes '.', the only one from_chars reads. With ',' as separator,
    // "1,5" reads as 1.5, while "1.5" stops at the '.' and fails the end check.
    if (i < n && text[i] == fs.DecimalSeparator) {
        ascii.push_back('.');
        ++i;
        while (i < n && IsDigit(text[i])) { ascii.push_back(static_cast<char>(text[i++])); ++digits; }
    }
    if (digits == 0) return false;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ascii.push_back('e');
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) ascii.push_back(static_cast<char>(text[i++]));
        size_t expDigits = 0;
        while (i < n && IsDigit(text[i])) { ascii.push_back(static_cast<char>(text[i++])); ++expDigits; }
        if (expDigits == 0) return false;
    }
    if (i != n) return false;
    auto res = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // Underflow is zero; overflow is no value.
        bool hugeExp = false;
        // Only a '-' after the 'e' marks a negative exponent: "1e400" gives false, and "1e-400"
        // gives 0.0.
        size_t e = ascii.find('e');
        if (e != std::string::npos) hugeExp = ascii.find('-', e) == std::string::npos;
        if (hugeExp) return false;
        value = 0.0;
        return true;
    }
    // A conversion error, or a conversion that stops before the end of the copy, rejects the text.
    if (res.ec != std::errc() || res.ptr != ascii.data() + ascii.size()) return false;
    return std::isfinite(value);
}

// Parses an unsigned decimal number of at most 'maxDigits' digits at text[i].
bool ReadNumber(std::u16string_view text, size_t& i, int& value, size_t maxDigits = 4) {
    // Takes at most maxDigits digits. A further digit rejects the number instead of starting the
    // next one, so "12345" fails with the default of four. No digit at text[i] also fails.
    size_t start = i;
    value = 0;
    while (i < text.size() && IsDigit(text[i]) && i - start < maxDigits) value = value * 10 + (text[i++] - u'0');
    if (i < text.size() && IsDigit(text[i])) return false;
    return i > start;
}

// Gregorian rule: February has 29 days in 2000 but not in 1900. Month must be 1 to 12;
// TryEncodeDate checks that before calling.
int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Order of year, month and day in a short date pattern: a string like "MDY".
std::string DateOrder(const std::string& pattern) {
    std::string order;
    for (char c : pattern) {
        // Each of y, M and d counts at its first appearance, so "dd/MM/yyyy" gives "DMY". A
        // pattern lacking one of the three falls back to "MDY".
        char k = c == 'y' ? 'Y' : (c == 'M' ? 'M' : (c == 'd' ? 'D' : 0));
        if (k && order.find(k) == std::string::npos) order.push_back(k);
    }
    return order.size() == 3 ? order : "MDY";
}

// Reads exactly three numbers of up to four digits, joined by the date separator, with nothing
// before or after. ShortDateFormat decides which one is the year, the month and the day.
bool TryDate(std::u16string_view text, const TFormatSettings& fs, double& days) {
    int parts[3];
    size_t digitsOf[3];
    size_t i = 0;
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            if (i >= text.size() || text[i] != fs.DateSeparator) return false;
            ++i;
        }
        size_t start = i;
        if (!ReadNumber(text, i, parts[k])) return false;
        digitsOf[k] = i - start;
    }
    if (i != text.size()) return false;
    std::string order = DateOrder(fs.ShortDateFormat);
    int y = 0, m = 0, d = 0;
    for (int k = 0; k < 3; ++k) {
        if (order[k] == 'Y') {
            y = parts[k];
            // A one- or two-digit year lands in 1950 to 2049: "49" is 2049 and "50" is 1950, while
            // "049" has three digits and stays year 49.
            if (digitsOf[k] <= 2) y += y < 50 ? 2000 : 1900;
        } else if (order[k] == 'M') {
            m = parts[k];
        } else {
            d = parts[k];
        }
    }
    // Range and day-of-month checks happen only here, so "2/30/2024" splits into numbers but still
    // fails.
    return TryEncodeDate(y, m, d, days);
}

// Hours and minutes are required and seconds are optional, each one or two digits. An AM or PM in
// any case may follow after blanks, and then the hour must be 1 to 12.
bool TryTime(std::u16string_view text, const TFormatSettings& fs, double& fraction) {
    int hms[3] = {0, 0, 0};
    size_t i = 0;
    int count = 0;
    for (; count < 3; ++count) {
        if (count > 0) {
            if (i >= text.size() || text[i] != fs.TimeSeparator) break;
            ++i;
        }
        if (!ReadNumber(text, i, hms[count], 2)) return false;
    }
    // A first number with no separator after it, such as "12", is no time.
    if (count < 2) return false;
    while (i < text.size() && IsBlank(text[i])) ++i;
    std::u16string_view rest = text.substr(i);
    if (!rest.empty()) {
        bool pm = EqualsNoCase(rest, "pm");
        if (!pm && !EqualsNoCase(rest, "am")) return false;
        if (hms[0] < 1 || hms[0] > 12) return false;
        // 12 AM becomes 0, 12 PM stays 12, and 1 PM becomes 13.
        hms[0] = hms[0] % 12 + (pm ? 12 : 0);
    }
    if (hms[0] > 23 || hms[1] > 59 || hms[2] > 59) return false;
    // The fraction of a day: 6:00 gives 0.25.
    fraction = (hms[0] * 3600.0 + hms[1] * 60.0 + hms[2]) / 86400.0;
    return true;
}

// Expects v from 0 to 99. pad forces a leading zero below ten: 7 gives "07" padded and "7"
// otherwise.
void Append2(std::u16string& out, int v, bool pad) {
    if (pad || v >= 10) out.push_back(static_cast<char16_t>(u'0' + v / 10 % 10));
    out.push_back(static_cast<char16_t>(u'0' + v % 10));
}

void AppendInt(std::u16string& out, long long v) {
    char buf[32];
    int n = std::snprintf(buf, sizeof buf, "%lld", v);
    for (int k = 0; k < n; ++k) out.push_back(static_cast<char16_t>(buf[k]));
}

// Counts how many times the character at pattern[i] repeats.
size_t Run(const std::string& pattern, size_t i) {
    size_t n = 1;
    while (i + n < pattern.size() && pattern[i + n] == pattern[i]) ++n;
    return n;
}

}  // namespace

// Trims blanks, takes an optional sign, then only decimal digits. Checking the value after each
// digit keeps the 64-bit accumulator from overflowing. 2147483648 gets through so that
// "-2147483648" works, and the check after the sign rejects it when positive.
std::int32_t TextToInt(std::u16string_view text) {
    std::u16string_view t = Trim(text);
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) negative = t[i++] == u'-';
    // A lone sign or blank text fails; the message quotes the untrimmed text.
    if (i >= t.size()) Fail("integer value", text);
    long long v = 0;
    for (; i < t.size(); ++i) {
        if (!IsDigit(t[i])) Fail("integer value", text);
        v = v * 10 + (t[i] - u'0');
        if (v > 2147483648LL) Fail("integer value", text);
    }
    if (negative) v = -v;
    if (v > std::numeric_limits<std::int32_t>::max()) Fail("integer value", text);
    return static_cast<std::int32_t>(v);
}

std::u16string IntToText(std::int32_t value) {
    std::u16string out;
    AppendInt(out, value);
    return out;
}

double TextToFloat(std::u16string_view text, const TFormatSettings& fs) {
    double v = 0;
    if (!TryFloat(text, fs, v)) Fail("floating point value", text);
    return v;
}

// Special values and zero come first, so negative zero also gives "0". Otherwise %.15g gives 15
// significant digits, '.' becomes the locale's separator, and the exponent is rewritten: 1e+20
// gives "1E20" and 1.5e-07 gives "1.5E-7".
std::u16string FloatToText(double value, const TFormatSettings& fs) {
    if (std::isnan(value)) return u"NAN";
    if (std::isinf(value)) return value > 0 ? u"INF" : u"-INF";
    if (value == 0) return u"0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    std::u16string out;
    for (const char* p = buf; *p; ++p) {
        if (*p == '.') {
            out.push_back(fs.DecimalSeparator);
        } else if (*p == 'e') {
            out.push_back(u'E');
            ++p;
            if (*p == '-') out.push_back(u'-');
            // Skips the sign, which %g always writes, then the leading zeros of the exponent,
            // keeping its last digit.
            ++p;
            while (*p == '0' && p[1]) ++p;
            for (; *p; ++p) out.push_back(static_cast<char16_t>(*p));
            break;
        } else {
            out.push_back(static_cast<char16_t>(*p));
        }
    }
    return out;
}

// After trimming, "true" or "false" in any case; otherwise any number the locale's float syntax
// accepts, where non-zero means true: "0.0" is false and "2" is true.
bool TextToBool(std::u16string_view text, const TFormatSettings& fs) {
    std::u16string_view t = Trim(text);
    if (EqualsNoCase(t, "true")) return true;
    if (EqualsNoCase(t, "false")) return false;
    double v = 0;
    if (TryFloat(t, fs, v)) return v != 0;
    Fail("boolean value", text);
}

std::u16string BoolToText(bool value) { return value ? u"True" : u"False"; }

// Rejects years outside 1 to 9999 and days past the month's end. Years are counted from March so
// that a leap day falls at a year's end. 719468 makes 1 January 1970 day 0, and +25569 moves day 0
// to 30 December 1899. Traced for 1 January 1970: y 1969, era 4, yoe 369, doy 306, doe 135080,
// unixDays 0, result 25569.
bool TryEncodeDate(int year, int month, int day, double& days) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    int y = year - (month <= 2);
    long long era = y / 400;
    long long yoe = y - era * 400;
    long long doy = (153LL * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    long long unixDays = era * 146097 + doe - 719468;
    days = static_cast<double>(unixDays + 25569);
    return true;
}

// Inverse of TryEncodeDate for a whole day count. The era is floor-divided, so counts before the
// base day fall into an earlier era. Traced for 25569: z 719468, era 4, doe 135080, yoe 369, doy
// 306, mp 10, giving day 1, month 1, year 1970.
void DecodeDate(long long days, int& year, int& month, int& day) {
    long long z = days - 25569 + 719468;
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    long long doe = z - era * 146097;
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// Splits the trimmed text at its first space into a date part and an optional time part. Text that
// is no date is tried whole as a time and gives a bare fraction on day 0: "6:00" returns 0.25.
TDateTime TextToDateTime(std::u16string_view text, const TFormatSettings& fs) {
    std::u16string_view t = Trim(text);
    size_t blank = t.find(u' ');
    std::u16string_view datePart = blank == std::u16string_view::npos ? t : t.substr(0, blank);
    std::u16string_view timePart = blank == std::u16string_view::npos ? std::u16string_view() : Trim(t.substr(blank));
    double days = 0, fraction = 0;
    if (TryDate(datePart, fs, days)) {
        if (!timePart.empty() && !TryTime(timePart, fs, fraction)) Fail("date and time", text);
        // Before 30 December 1899 the day counts down but the time of day
        // still counts up: -1.25 is 29 December 1899 at 6:00.
        return days < 0 ? days - fraction : days + fraction;
    }
    if (!t.empty() && TryTime(t, fs, fraction)) return fraction;
    Fail("date and time", text);
}

std::u16string DateTimeToText(TDateTime value, const TFormatSettings& fs) {
    // Years 1 to 9999 only.
    if (!std::isfinite(value) || value < -693593.0 || value >= 2958466.0)
        throw EConvertError(Format("Invalid argument to date encode: %g", value));
    double whole = std::trunc(value);
    // Milliseconds of the time of day come from the fraction's magnitude, so -1.25 reads as 6:00.
    // A rounding up to a full day is held at 23:59:59.999 so the date does not move.
    long long ms = std::llround(std::fabs(value - whole) * 86400000.0);
    if (ms >= 86400000) ms = 86399999;
    int year, month, day;
    DecodeDate(static_cast<long long>(whole), year, month, day);
    std::u16string out;
    const std::string& dp = fs.ShortDateFormat;
    for (size_t i = 0; i < dp.size();) {
        // Walks the pattern run by run. d and M give one digit, or two when doubled. y or yy gives
        // the year modulo 100, padded; three or more y give four digits. Each '/' becomes the
        // locale's separator, and other characters are copied. With '.', "dd/MM/yyyy" gives
        // "05.03.2024" for 5 March 2024.
        size_t n = Run(dp, i);
        char c = dp[i];
        if (c == 'd') {
            Append2(out, day, n >= 2);
        } else if (c == 'M') {
            Append2(out, month, n >= 2);
        } else if (c == 'y') {
            if (n <= 2) Append2(out, year % 100, true);
            else {
                char buf[8];
                std::snprintf(buf, sizeof buf, "%04d", year);
                for (const char* q = buf; *q; ++q) out.push_back(static_cast<char16_t>(*q));
            }
        } else if (c == '/') {
            for (size_t k = 0; k < n; ++k) out.push_back(fs.DateSeparator);
        } else {
            for (size_t k = 0; k < n; ++k) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
        }
        i += n;
    }
    // Exact midnight prints the date alone, with no trailing space.
    if (ms == 0) return out;
    int hour = static_cast<int>(ms / 3600000), minute = static_cast<int>(ms / 60000 % 60),
        second = static_cast<int>(ms / 1000 % 60);
    const std::string& tp = fs.LongTimeFormat;
    // "tt" anywhere in the pattern makes 'h' 12-hour; 'H' stays 24-hour.
    bool twelve = tp.find("tt") != std::string::npos;
    out.push_back(u' ');
    for (size_t i = 0; i < tp.size();) {
        size_t n = Run(tp, i);
        char c = tp[i];
        if (c == 'H' || c == 'h') {
            int h = hour;
            // Hour 0 shows as 12, and 13 as 1.
            if (twelve && c == 'h') h = hour % 12 == 0 ? 12 : hour % 12;
            Append2(out, h, n >= 2);
        } else if (c == 'm') {
            Append2(out, minute, n >= 2);
        } else if (c == 's') {
            Append2(out, second, n >= 2);
        } else if (c == 't') {
            // A run of 't' of any length prints AM or PM once.
            out += hour < 12 ? u"AM" : u"PM";
        } else if (c == ':') {
            for (size_t k = 0; k < n; ++k) out.push_back(fs.TimeSeparator);
        } else {
            for (size_t k = 0; k < n; ++k) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
        }
        i += n;
    }
    return out;
}

// Needs exactly 38 characters: braces around 8-4-4-4-12 hex digits in either case. Bytes are
// gathered in text order, and the first three groups read big-endian: "{00112233-4455-...}" gives
// Data1 0x00112233 and Data2 0x4455, and Data4 keeps text order.
TGuid TextToGuid(std::u16string_view text) {
    static const int groups[] = {8, 4, 4, 4, 12};
    if (text.size() != 38 || text[0] != u'{' || text[37] != u'}') Fail("GUID value", text);
    std::uint8_t bytes[16];
    size_t pos = 1, b = 0;
    for (int g = 0; g < 5; ++g) {
        if (g > 0) {
            if (text[pos] != u'-') Fail("GUID value", text);
            ++pos;
        }
        for (int k = 0; k < groups[g]; k += 2) {
            int v = 0;
            for (int h = 0; h < 2; ++h) {
                char16_t c = text[pos++];
                int d = c >= u'0' && c <= u'9' ? c - u'0'
                        : (c >= u'a' && c <= u'f' ? c - u'a' + 10 : (c >= u'A' && c <= u'F' ? c - u'A' + 10 : -1));
                if (d < 0) Fail("GUID value", text);
                v = v * 16 + d;
            }
            bytes[b++] = static_cast<std::uint8_t>(v);
        }
    }
    TGuid g;
    g.Data1 = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) | bytes[3];
    g.Data2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
    g.Data3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
    for (int k = 0; k < 8; ++k) g.Data4[k] = bytes[8 + k];
    return g;
}

// Writes, in uppercase hex, the same braced layout that TextToGuid reads.
std::u16string GuidToText(const TGuid& g) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", static_cast<unsigned>(g.Data1),
                  unsigned{g.Data2}, unsigned{g.Data3}, unsigned{g.Data4[0]}, unsigned{g.Data4[1]}, unsigned{g.Data4[2]},
                  unsigned{g.Data4[3]}, unsigned{g.Data4[4]}, unsigned{g.Data4[5]}, unsigned{g.Data4[6]},
                  unsigned{g.Data4[7]});
    return Latin1ToUtf16(buf);
}

// Ties go to the even integer: 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2. The negated range test
// also rejects NaN.
std::int32_t RoundHalfEven(double value) {
    double r = std::nearbyint(value);  // the default rounding mode is to nearest, ties to even
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw EConvertError(Format("Value %g is out of the integer range", value));
    return static_cast<std::int32_t>(r);
}

// Cuts the fraction toward zero, so -2.7 gives -2. NaN and values beyond the 32-bit range throw.
std::int32_t TruncToInt(double value) {
    double r = std::trunc(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw EConvertError(Format("Value %g is out of the integer range", value));
    return static_cast<std::int32_t>(r);
}

}  // namespace ad::grid
