// Program entry of Appdeck.exe: the application object, the units' start-up
// (picture formats, the Unicode application object), its title, the program's
// start-up (the skin engine's links, the window adapters' system functions),
// the main window, the message loop until the main window closes, and the
// program's shutdown; its exit code says whether it ran.
#include <windows.h>

#include "app/StartUp.h"
#include "app/forms/TfrmAppdeck.h"
#include "base/Exception.h"
#include "framework/ExceptionBarrier.h"
#include "framework/Forms.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    ad::TApplication application;
    application.Initialize();
    ad::StartUpUnits(application);
    application.Title = "Appdeck";
    ad::StartUpProgram();
    // A start that fails (no window can be made, say) has said why, in the
    // error box or, when none can show, on the error output: it ends with a
    // failure code.
    const bool ran = ad::Guarded([&] {
        try {
            application.CreateForm<ad::TfrmAppdeck>();
        } catch (const ad::Exception& e) {
            throw ad::Exception(ad::MainWindowFailureText(e.Message));
        }
        application.Run();
    });
    ad::ShutDownProgram();
    return ran ? 0 : 1;
}
