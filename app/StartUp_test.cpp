// The units' start-up registers the picture formats and gives the application
// its Unicode application object before any window is made; the program's own
// start-up gives the skin engine the system's colours, gradients and metrics
// before any skin is loaded, the form skinning its hook, so that forms made
// later wear the skin, and the window adapters their system functions until
// the program shuts down.
#include "app/StartUp.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/WinText.h"
#include "framework/SysUtils.h"
#include "framework/Forms.h"
#include "framework/Graphics.h"
#include "framework/ParentBackground.h"
#include "skin/adapters/SkAdapterUnit.h"
#include "skin/engine/image/SkinGradients.h"
#include "skin/engine/image/SkinTypes.h"
#include "skin/engine/skinfile/SkinSectionReader.h"
#include "skin/engine/win/SkinDib.h"
#include "skin/engine/win/SkinEngineLinks.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/forms/provider/SkinProvider.h"
#include "testsupport/GuiTest.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestUtils.h"
#include "unicode/UniForms.h"

namespace ad {
namespace {

TEST(StartUp, TheUnitsRegisterThePictureFormatsAndTheUnicodeApplicationObject) {
    auto uniApplication = [] {
        uni::TUniApplication* found = nullptr;
        for (int i = 0; i < Application->ComponentCount(); ++i)
            if (auto* u = dynamic_cast<uni::TUniApplication*>(Application->Components(i))) found = u;
        return found;
    };
    ASSERT_EQ(uniApplication(), nullptr);
    ASSERT_FALSE(Application->HintWindowClass);
    StartUpUnits(*Application);
    uni::TUniApplication* made = uniApplication();
    ASSERT_NE(made, nullptr);  // owned by the application
    EXPECT_TRUE(Application->HintWindowClass);  // hints show from the first window on
    EXPECT_TRUE(TPicture::FindFileFormat("png").has_value());
    EXPECT_TRUE(TPicture::FindFileFormat("gif").has_value());
    delete made;  // the tests after this one run without it, as before
    EXPECT_EQ(uniApplication(), nullptr);
    EXPECT_FALSE(Application->HintWindowClass);
}

TEST(StartUp, WithoutASkinTheEngineUsesTheSystemsColoursGradientsAndFrameWidth) {
    StartUpProgram();
    ASSERT_EQ(skin::DefaultManager(), nullptr);
    EXPECT_EQ(skin::SkinColorToRGB(clWindowText), ::GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(skin::SkinColorToRGB(clBtnFace), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(skin::SkinFrameWidth(), ::GetSystemMetrics(SM_CXFRAME));
    // A four-corner gradient is painted (without the service it would leave the pixels alone).
    skin::TDibSection32 dib(20, 20);
    ASSERT_FALSE(dib.View().Empty());
    skin::PaintGradient(dib.View(), {0, 0, 20, 20}, {{0x0000FF, 0, 0, 2}, {0x00FF00, 0, 0, 2}, {0xFF0000, 0, 0, 2}}, 0);
    EXPECT_GT((skin::GetPixel32(dib.View(), 0, 0) >> 16) & 0xFF, 200u);  // top-left red
    EXPECT_GT(skin::GetPixel32(dib.View(), 19, 19) & 0xFF, 200u);        // bottom-right blue
}

TEST(StartUp, FormsMadeAfterItWearTheProgramsSkinWhileAManagerLives) {
    StartUpProgram();
    EXPECT_TRUE(skin::SkinEngineLinks().CreationHook);
    // The stand-ins' background painter is in place (put back as it was).
    TParentBackgroundPainter painter = SetParentBackgroundPainter(nullptr);
    EXPECT_TRUE(painter);
    SetParentBackgroundPainter(painter);
    {
        skin::TSkinManager manager(nullptr);
        SetLauncherSkinEffects(manager);
        skin::RegisterBuiltInSkin(manager);
        manager.SetSkinName(skin::kBuiltInSkinName);
        TForm form(nullptr);
        form.SetBounds(60, 60, 300, 200);
        form.Show();
        test::PumpPending();
        skin::forms::TSkinProvider* provider = skin::forms::TSkinProvider::OfWindow(form.Handle());
        ASSERT_NE(provider, nullptr);
        EXPECT_TRUE(provider->Skinned());
        form.Hide();
    }
    TForm form(nullptr);
    form.SetBounds(60, 60, 300, 200);
    form.Show();
    test::PumpPending();
    EXPECT_EQ(skin::forms::TSkinProvider::OfWindow(form.Handle()), nullptr) << "no manager, no skin";
    form.Hide();
}

// The program's start-up binds the adapters' optional system functions (the
// scroll-bar state tests, the hook's flat scroll-bar switch), once however
// often it runs; its shutdown lets them go.
TEST(StartUp, BindsTheWindowAdaptersSystemFunctionsUntilShutDown) {
    using skin::adapters::AdapterFunctions;
    StartUpProgram();
    StartUpProgram();
    EXPECT_NE(AdapterFunctions().GetScrollBarInfo, nullptr);
    EXPECT_NE(AdapterFunctions().InitializeFlatSB, nullptr);
    EXPECT_NE(AdapterFunctions().UninitializeFlatSB, nullptr);
    ShutDownProgram();
    EXPECT_EQ(AdapterFunctions().GetScrollBarInfo, nullptr) << "a second start-up counted twice";
    EXPECT_EQ(AdapterFunctions().InitializeFlatSB, nullptr);
    ShutDownProgram();  // one too many changes nothing
    StartUpProgram();   // the suites go on started, as the program runs
    EXPECT_NE(AdapterFunctions().GetScrollBarInfo, nullptr);
}

// Where windows can be made (the display opened), an error while the main
// window is made is told as it stands, whatever DISPLAY names: it used to be
// told as the X display not opening whenever DISPLAY was set.
TEST(StartUp, AMainWindowErrorWhereWindowsCanBeMadeIsToldAsItStands) {
    const std::string saved = GetEnvVar("DISPLAY");
    for (const char* display : {":0", ""}) {
        ::SetEnvironmentVariableW(L"DISPLAY", *display ? Widen(display).c_str() : nullptr);
        EXPECT_EQ(MainWindowFailureText("Failed to create key Software\\x"), "Failed to create key Software\\x")
            << display;
    }
    ::SetEnvironmentVariableW(L"DISPLAY", saved.empty() ? nullptr : Widen(saved).c_str());
}

// Started where it can make no window (under Wine: an X display that does not
// answer, as when the desktop process failed to start its display), the
// program cannot show its error box either. It says why on its error output
// (naming the display it could not open),
// which the scripts keep as its log, and ends with a failure code: it used to
// end with 0 and no word. Started through the host's shell, as the scripts
// start it, with the test's Wine server.
TEST(StartUp, AStartThatCanMakeNoWindowSaysWhyOnItsErrorOutputAndFails) {
    wchar_t wine[MAX_PATH] = {};
    if (!::GetEnvironmentVariableW(L"AD_WINE", wine, MAX_PATH)) GTEST_SKIP() << "not run by the test scripts";
    test::TempDir base;
    const std::string exe = base.File("Appdeck.exe");
    ASSERT_TRUE(::CopyFileW(Widen(test::BinDir() + "Appdeck.exe").c_str(), Widen(exe).c_str(), FALSE));
    const std::wstring stem = test::HostTempName(L"nodisplay");
    const auto hostFile = [&](const wchar_t* ext) {
        std::wstring file = L"Z:" + stem + ext;
        std::replace(file.begin(), file.end(), L'/', L'\\');
        return file;
    };
    ::DeleteFileW(hostFile(L".rc").c_str());
    ASSERT_TRUE(test::StartHostCommand(L"/bin/sh -c \"DISPLAY=:9999 '" + std::wstring(wine) + L"' '" + Widen(exe) +
                                       L"' </dev/null >" + stem + L".out 2>&1; echo $? >" + stem + L".part; mv " +
                                       stem + L".part " + stem + L".rc\""));
    ASSERT_TRUE(test::PumpUntil([&] { return ::GetFileAttributesW(hostFile(L".rc").c_str()) != INVALID_FILE_ATTRIBUTES; },
                                30000))
        << "it ran on";
    const std::string code = test::ReadFileBytes(Narrow(hostFile(L".rc")));
    const std::string output = test::ReadFileBytes(Narrow(hostFile(L".out")));
    ::DeleteFileW(hostFile(L".rc").c_str());
    ::DeleteFileW(hostFile(L".out").c_str());
    EXPECT_NE(code, "0\n");
    EXPECT_NE(output.find("Error creating window TfrmAppdeck"), std::string::npos) << output;
    EXPECT_NE(output.find("X display \":9999\""), std::string::npos) << output;
}

}  // namespace
}  // namespace ad
