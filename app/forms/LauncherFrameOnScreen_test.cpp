// The launcher's windows in the program's skin as the screen shows them under
// a window manager, where each wears the skin's frame in its own window: the
// main window from its start, a dialog and a message box show the frame the
// bare display's border windows show, pixel for pixel, with nothing repainted
// by the test; back from Tray Mode the main window shows the frame it had at
// its start.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "app/StartUp.h"
#include "app/forms/TfrmADAbout.h"
#include "app/forms/TfrmAppdeck.h"
#include "app/testkit/MainWindowTestSupport.h"
#include "base/WinText.h"
#include "framework/testkit/MessageFormTestKit.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/forms/testkit/ShownFrameTestKit.h"
#include "testsupport/GuiTest.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestUtils.h"
#include "testsupport/WindowManagerRun.h"

namespace ad {
namespace {

using skin::forms::test::TFrameReader;
using skin::forms::test::TShownFrame;

// Where the bare display's run leaves its frames for the run under the window manager.
constexpr const wchar_t* kFramesVariable = L"AD_LAUNCHER_FRAMES";

const char* const kMoments[] = {"the main window at its start", "the About dialog", "a question box"};

void LookAtLauncherFrames(TFrameReader& reader) {
    skin::TSkinManager manager(nullptr);
    ConfigureLauncherSkinManager(manager);
    test::OneProgramMainWindow window;
    TfrmAppdeck& f = window.Open("Tool", "Loc=" + test::FixturePath("echoargs.exe") + "\r\n");
    HWND wnd = f.Handle();
    ASSERT_TRUE(test::PumpUntil([&] { return ::GetForegroundWindow() == wnd; }, skin::forms::test::kFrameSettleMs));
    reader.Look(f, 0, kMoments[0]);

    bool aboutSeen = false;
    {
        test::WhileModal modal([&] {
            auto* about = test::WhileModal::ActiveForm<TfrmADAbout>();
            if (!about || !::IsWindowVisible(about->Handle())) return false;
            aboutSeen = true;
            reader.Look(*about, 1, kMoments[1]);
            about->ModalResult = mrCancel;
            return true;
        });
        f.btnAbout->Click();
    }
    EXPECT_TRUE(aboutSeen);

    bool boxSeen = false;
    {
        test::TMessageFormAnswerer answerer([&](TMessageForm& box) {
            boxSeen = true;
            reader.Look(box, 2, kMoments[2]);
            box.ModalResult = mrNo;
        });
        Application->MessageBox("Delete the program's entry?", "Appdeck", MB_YESNO | MB_ICONQUESTION);
    }
    EXPECT_TRUE(boxSeen);

    f.SendToTray();
    ASSERT_TRUE(test::PumpUntil([&] { return !::IsWindowVisible(wnd); }, skin::forms::test::kFrameSettleMs));
    reader.WaitGoneFromDisplay(Widen(f.Caption()));
    f.trayADClick(nullptr);
    ASSERT_TRUE(test::PumpUntil([&] { return ::IsWindowVisible(wnd) && ::GetForegroundWindow() == wnd; },
                                skin::forms::test::kFrameSettleMs));
    // Back from the tray it is the window it was at its start, active again.
    if (reader.UnderWindowManager()) reader.Look(f, 0, "the main window back from Tray Mode");
}

// The bare display's run keeps the frames in files and runs the test again
// under the window manager, which reads the screen at the same moments.
TEST(LauncherFrameOnScreen, UnderAWindowManagerEachWindowShowsTheSkinsFrameAsOnTheBareDisplay) {
    const std::wstring folder = test::EnvironmentValue(kFramesVariable);
    if (folder.empty()) {
        test::TempDir files;
        std::vector<TShownFrame> frames;
        TFrameReader reader(false, frames);
        LookAtLauncherFrames(reader);
        ASSERT_EQ(frames.size(), std::size(kMoments));
        skin::forms::test::WriteFrames(frames, files.File("launcher"));
        ::SetEnvironmentVariableW(kFramesVariable, Widen(files.Path()).c_str());
        test::RunsInWindowManagerCopy();
        ::SetEnvironmentVariableW(kFramesVariable, nullptr);
        return;
    }
    ASSERT_TRUE(test::RunsInWindowManagerCopy());
    std::vector<TShownFrame> frames = skin::forms::test::ReadFrames(Narrow(folder) + "launcher", std::size(kMoments));
    TFrameReader reader(true, frames);
    LookAtLauncherFrames(reader);
}

}  // namespace
}  // namespace ad
