// The main window's command line: "-traymode" first starts it in tray mode;
// the other arguments name files to add, but a switch the program or the skin
// engine takes is never a file. No window here.
#pragma once

#include <string>
#include <vector>

namespace ad {

// "-traymode" (in any case) is the first argument.
bool StartsInTray(const std::vector<std::string>& arguments);

// "-traymode" (in any case, wherever it stands) or a switch of the skin engine.
bool IsProgramSwitch(const std::string& argument);

// The arguments that name files, in their order: all but the switches and the
// empty ones.
std::vector<std::string> FileArguments(const std::vector<std::string>& arguments);

// The same for the arguments as the system gives them, names whole where the
// code page cannot hold them (every switch is plain ASCII).
bool StartsInTray(const std::vector<std::wstring>& arguments);
std::vector<std::wstring> FileArguments(const std::vector<std::wstring>& arguments);

}  // namespace ad
