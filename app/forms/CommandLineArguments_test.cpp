// The main window's command line: which arguments start tray mode and which name files.
#include "app/forms/CommandLineArguments.h"

#include <gtest/gtest.h>

namespace ad {
namespace {

TEST(CommandLineArguments, TrayModeIsTheFirstArgumentAndSwitchesAreNoFiles) {
    const struct {
        std::vector<std::string> arguments;
        bool tray;
        std::vector<std::string> files;
    } cases[] = {
        {{}, false, {}},
        {{"-TrayMode"}, true, {}},
        {{"a.exe", "-traymode"}, false, {"a.exe"}},
        {{"/SKVER", "-traymode", "b.lnk"}, false, {"b.lnk"}},
        {{"/acpreview", "", "c:\\skver.exe", "/skver2"}, false, {"c:\\skver.exe", "/skver2"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StartsInTray(c.arguments), c.tray) << testing::PrintToString(c.arguments);
        EXPECT_EQ(FileArguments(c.arguments), c.files) << testing::PrintToString(c.arguments);
    }
}

}  // namespace
}  // namespace ad
