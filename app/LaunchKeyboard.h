// The keyboard's return to a window of the launcher that launched a program:
// every window that launches (the main window's views and tray menu, Search)
// holds one, and hands it each program it starts.
#pragma once

#include "app/LaunchWatch.h"
#include "framework/Component.h"
#include "framework/Handles.h"

namespace ad {

class TForm;
class TTimer;
class TWinControl;

class TLaunchKeyboard {
public:
    // The watch's timer belongs to the form.
    explicit TLaunchKeyboard(TForm& form);
    // Watches a program started from the form (a null handle: none to
    // watch). from: the control the keyboard goes back to when the program
    // ends with the keyboard nowhere else; null: the form's control that has
    // the keyboard now, if any.
    void Watch(OwnedKernelHandle process, TWinControl* from = nullptr);

private:
    void Look();
    // As the launched program's window closes, the system gives the
    // activation back to the form with the keyboard on the form itself (no
    // control has it), or to the window next in its order (the skin's border
    // window, which takes no keys); after a console program often to no
    // window at all. Where the user went on meanwhile (another program, a
    // window of ours that holds the keyboard, a modal one) the keyboard
    // stays there; a form hidden (in the tray) or minimised waits to be called.
    void GiveBack(TWinControl* from);

    TForm& form_;
    TTimer* timer_;
    TLaunchWatch watch_;
    TComponentLink<TWinControl> from_;
};

}  // namespace ad
