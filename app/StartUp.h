// What the program sets up before its main form is created: the skin engine's
// links (its Windows pixel services and the form skinning's window-creation
// hook; the control skinning adds its own here) and the window adapters'
// system functions; and what it lets go of when its message loop has ended.
#pragma once

#include <string>

namespace ad {

class TApplication;

namespace skin {
class TSkinManager;
}

// What the program's units set up before the application starts, in their
// order: the skin engine's ".png" pictures, the Unicode layer's application
// object (owned by the application: wide title and hints), and last the GIF
// codec's picture format.
void StartUpUnits(TApplication& application);

// Once until ShutDownProgram: later calls change nothing.
void StartUpProgram();
void ShutDownProgram();

// The message for a main window that could not be made (message: the
// error's own text): under Wine, which opens the X display named by DISPLAY
// for the first window, it names that display when no window at all can be
// made (the display did not open).
std::string MainWindowFailureText(const std::string& message);

// The launcher's skin manager as the program sets it up: the skin directory,
// extended borders, brightness, the effects and class lists below and the
// skin stored in the program, then made active (the skin loads then).
void ConfigureLauncherSkinManager(skin::TSkinManager& manager);

// The launcher's skin manager switches: no animation, glow or blur effects
// and every animated transition inactive.
void SetLauncherSkinEffects(skin::TSkinManager& manager);

// The launcher's skin manager's class lists: the framework's standard controls
// the launcher places (and its own kinds of them) get the window adapters that
// paint them from the skin.
void SetLauncherClassLists(skin::TSkinManager& manager);

}  // namespace ad
