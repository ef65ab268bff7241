// The main window's command line: tray mode and the files it names.
#include "app/forms/CommandLineArguments.h"

#include "base/StrUtils.h"
#include "skin/engine/image/SkinScaling.h"

namespace ad {

namespace {
constexpr const char* kTrayModeSwitch = "-traymode";

// The argument in 8-bit text when it is plain ASCII, as every switch is; else "".
std::string AsciiArgument(const std::wstring& argument) {
    std::string ascii;
    for (wchar_t c : argument) {
        if (c == 0 || c >= 0x80) return std::string();
        ascii += static_cast<char>(c);
    }
    return ascii;
}
}  // namespace

bool StartsInTray(const std::vector<std::string>& arguments) {
    return !arguments.empty() && AsciiSameText(arguments.front(), kTrayModeSwitch);
}

bool IsProgramSwitch(const std::string& argument) {
    return AsciiSameText(argument, kTrayModeSwitch) || skin::IsSkinEngineSwitch(argument);
}

std::vector<std::string> FileArguments(const std::vector<std::string>& arguments) {
    std::vector<std::string> files;
    for (const std::string& a : arguments)
        if (!a.empty() && !IsProgramSwitch(a)) files.push_back(a);
    return files;
}

bool StartsInTray(const std::vector<std::wstring>& arguments) {
    return !arguments.empty() && StartsInTray(std::vector<std::string>{AsciiArgument(arguments.front())});
}

std::vector<std::wstring> FileArguments(const std::vector<std::wstring>& arguments) {
    std::vector<std::wstring> files;
    for (const std::wstring& a : arguments) {
        const std::string ascii = AsciiArgument(a);
        if (!a.empty() && (ascii.empty() || !IsProgramSwitch(ascii))) files.push_back(a);
    }
    return files;
}

}  // namespace ad
