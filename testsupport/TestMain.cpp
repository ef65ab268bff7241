// Entry point of every test executable: the application object (COM, common
// controls, the error box) on the test thread, then GoogleTest. An exception
// that reaches the error box fails the running test instead of showing a modal
// message box that nobody would close. A test program that dies says why
// (testsupport/crash). A test entry that runs a share of the tests (GoogleTest's
// sharding variables) keeps them from the programs its tests start: a copy of
// the test program run for one test must run that test. After each test, the
// programs it launched have ended, or are ended, before the next test begins.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/Forms.h"
#include "testsupport/WaitMarkers.h"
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

// Waits after each test until the programs it launched have ended and their
// console windows gone: one that shows late would take the foreground from
// the next test's window (seen as a form inactive after its first show, and
// as a click that activated a form and so reloaded its list). What is still
// running after the bound (a test that failed) is ended.
class TLaunchedProgramsEnd : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { before_ = ad::test::RunningProcessIds(); }
    void OnTestEnd(const ::testing::TestInfo& test) override {
        std::string left;
        if (ad::test::PumpUntilLaunchedProgramsEnd(before_, ad::test::kMarkerWaitMs, &left)) return;
        const bool ended = ad::test::EndLaunchedPrograms(before_);
        std::fprintf(stderr, "%s.%s left running after %u ms: %s (%s)\n", test.test_suite_name(), test.name(),
                     ad::test::kMarkerWaitMs, left.c_str(), ended ? "ended now" : "still running");
    }
    std::vector<DWORD> before_;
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
    ::testing::UnitTest::GetInstance()->listeners().Append(new TLaunchedProgramsEnd);
    return RUN_ALL_TESTS();
}
