// Entry point of every test executable: the application object (COM, common
// controls, the error box) on the test thread, then GoogleTest. An exception
// that reaches the error box fails the running test instead of showing a modal
// message box that nobody would close. A test program that dies says why
// (testsupport/crash). A test entry that runs a share of the tests (GoogleTest's
// sharding variables) keeps them from the programs its tests start: a copy of
// the test program run for one test must run that test.
#include <windows.h>

#include <gtest/gtest.h>

#include "framework/Forms.h"
#include "testsupport/crash/CrashReport.h"

namespace {

// Clears the sharding variables once GoogleTest has chosen this run's tests.
class TForgetShards : public ::testing::EmptyTestEventListener {
    void OnTestProgramStart(const ::testing::UnitTest&) override {
        for (const wchar_t* name : {L"GTEST_TOTAL_SHARDS", L"GTEST_SHARD_INDEX"}) {
            ::SetEnvironmentVariableW(name, nullptr);
            ::_wputenv_s(name, L"");
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    ad::test::InstallCrashReport();
    ad::TApplication application;
    application.Initialize();
    application.Title = "Appdeck tests";
    application.OnException = [](ad::TObject*, const std::exception_ptr& e) {
        ADD_FAILURE() << "exception reached the error box: " << ad::TApplication::ExceptionMessage(e);
    };
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TForgetShards);
    return RUN_ALL_TESTS();
}
