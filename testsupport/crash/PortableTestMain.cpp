// Entry point of the portable libraries' tests in the Windows build: the crash
// report, then GoogleTest (no application object: these libraries need none).
#include <gtest/gtest.h>

#include "testsupport/crash/CrashReport.h"

int main(int argc, char** argv) {
    ad::test::InstallCrashReport();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
