// The grid's text and GUID services on Windows: the system's ANSI code page,
// the user's locale (number and date rules, CompareStringW, with
// NORM_IGNORECASE without case; printable ASCII texts that differ told apart
// without the call where no sort can take them for one) and CoCreateGuid.
// They are the defaults of every cell store made without services of its own.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "grid/GridTypes.h"

namespace ad::grid {

class TWinTextServices : public ITextServices {
public:
    // The system's comparison of two wide strings under the user's locale with
    // the given CompareStringW flags: its CSTR_ result, 0 when the call fails.
    using TSystemCompare = std::function<int(DWORD Flags, std::u16string_view a, std::u16string_view b)>;

    // Reads the user's locale once; compares through CompareStringW, or
    // through the given call.
    TWinTextServices();
    explicit TWinTextServices(TSystemCompare compare);
    std::string ToAnsi(std::u16string_view text) const override;
    std::u16string FromAnsi(std::string_view text) const override;
    int CompareUnicode(std::u16string_view a, std::u16string_view b) const override;
    int CompareUnicodeNoCase(std::u16string_view a, std::u16string_view b) const override;
    bool SameTextNoCase(std::u16string_view a, std::u16string_view b) const override;
    const TFormatSettings& Settings() const override { return FormatSettings; }

    TFormatSettings FormatSettings;

private:
    int Compare(DWORD flags, std::u16string_view a, std::u16string_view b) const;
    // Whether a and b are both printable ASCII, differ with A-Z taken as a-z
    // and hold no character that some sort weighs as nothing.
    bool SurelyDiffer(std::u16string_view a, std::u16string_view b) const;
    // Whether the printable ASCII character c weighs nothing in this
    // services' comparison or in some sort of the system's locales; asked of
    // the system once per character.
    bool Weightless(char16_t c) const;
    TSystemCompare compare_;
    // The printable ASCII characters known to weigh in every sort and those
    // known to weigh nothing in some, as bits of two words each (character
    // c: bit c % 64 of word c / 64).
    mutable std::atomic<std::uint64_t> weighs_[2] = {0, 0}, weightless_[2] = {0, 0};
};

class TWinGuidSource : public IGuidSource {
public:
    TGuid NewGuid() override;
};

// A locale date or time pattern in the form TFormatSettings keeps: quotes
// dropped, the locale's separator replaced by Marker ('/' or ':'), characters
// past Latin-1 dropped.
std::string LocalePatternToFormat(std::u16string_view pattern, std::u16string_view separator, char Marker);

}  // namespace ad::grid
