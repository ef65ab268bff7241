// The main window's command line: tray mode and the files it names.
#include "app/forms/CommandLineArguments.h"

#include "base/StrUtils.h"
#include "skin/engine/image/SkinScaling.h"

namespace ad {

namespace {
constexpr const char* kTrayModeSwitch = "-traymode";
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

}  // namespace ad
