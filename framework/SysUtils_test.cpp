// Operating-system helpers: OS errors, text conversion, files and folders.
#include "framework/SysUtils.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/WinText.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestUtils.h"

namespace ad {
namespace {

TEST(SysUtils, OSErrorCarriesTheCodeAndTheSystemText) {
    EOSError e(ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(e.ErrorCode, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    std::string text = SysErrorMessage(ERROR_FILE_NOT_FOUND);
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.back(), '\n');
    EXPECT_NE(e.Message.find(text), std::string::npos);
    EXPECT_NE(e.Message.find("Code: 2."), std::string::npos);
    ::SetLastError(ERROR_ACCESS_DENIED);
    try {
        RaiseLastOSError();
        FAIL();
    } catch (const EOSError& raised) {
        EXPECT_EQ(raised.ErrorCode, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }
}

TEST(SysUtils, AnsiAndWideConversionRoundTrips) {
    std::string ansi = Narrow(L"Caf\u00e9 \u00fcber");  // both letters exist in the ANSI code page here
    EXPECT_EQ(Widen(ansi), L"Caf\u00e9 \u00fcber");
    EXPECT_EQ(WideToUtf8(L"\u00e9"), "\xc3\xa9");
    EXPECT_EQ(Utf8ToWide("\xc3\xa9"), L"\u00e9");
    EXPECT_EQ(Widen(""), L"");
    EXPECT_TRUE(AnsiSameText(Narrow(L"\u00c9T\u00c9"), Narrow(L"\u00e9t\u00e9")));
    EXPECT_EQ(AnsiLowerCase("ABC"), "abc");
}

TEST(SysUtils, FilesAndFolders) {
    test::TempDir dir;
    std::string deep = dir.Path() + "a\\b\\c";
    EXPECT_FALSE(DirectoryExists(deep));
    EXPECT_TRUE(ForceDirectories(deep + "\\"));
    EXPECT_TRUE(DirectoryExists(deep));
    EXPECT_TRUE(ForceDirectories(deep));  // already there
    EXPECT_FALSE(FileExists(deep));       // a folder is not a file

    std::string file = dir.File("x.dat");
    test::WriteFileBytes(file, "12345");
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(DirectoryExists(file));
    EXPECT_EQ(FileSize(file), 5);
    EXPECT_FALSE(ForceDirectories(file + "\\sub"));  // a file stands in the way

    test::WriteFileBytes(dir.File("y.dat"), "");
    auto names = FindFiles(dir.Path() + "*.dat");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"x.dat", "y.dat"}));

    EXPECT_TRUE(RenameFile(file, dir.File("z.dat")));
    EXPECT_FALSE(FileExists(file));
    EXPECT_TRUE(RemoveFile(dir.File("z.dat")));
    EXPECT_EQ(FileSize(dir.File("z.dat")), -1);
}

// A live process started suspended (it runs nothing until it ends).
struct SuspendedProcess {
    explicit SuspendedProcess(const std::string& exe) {
        STARTUPINFOW si{};
        si.cb = sizeof si;
        std::wstring line = L"\"" + Widen(exe) + L"\"";
        if (::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr, &si, &pi))
            ::CloseHandle(pi.hThread);
    }
    ~SuspendedProcess() {
        if (!pi.hProcess) return;
        ::TerminateProcess(pi.hProcess, 0);
        ::WaitForSingleObject(pi.hProcess, 5000);
        ::CloseHandle(pi.hProcess);
    }
    std::string Id() const { return std::to_string(pi.dwProcessId); }
    std::string Started() const {
        FILETIME created{}, exited{}, kernel{}, user{};
        ::GetProcessTimes(pi.hProcess, &created, &exited, &kernel, &user);
        return std::to_string((uint64_t(created.dwHighDateTime) << 32) | created.dwLowDateTime);
    }
    PROCESS_INFORMATION pi{};
};

// A change of case cut between its two moves is finished at the next look,
// unless the process that made it still runs: the process of the id it
// recorded, started when it recorded (an id is taken again by later
// processes), or, for a name with the id alone, a process of this program's
// file name. A leftover whose name another file has taken is left alone.
TEST(SysUtils, ACaseChangeCutHalfwayIsFinishedUnlessItsOwnProcessStillRuns) {
    test::TempDir dir;
    SuspendedProcess other(test::FixturePath("echoargs.exe"));
    SuspendedProcess sameProgram(ParamStr(0));
    ASSERT_TRUE(other.pi.hProcess && sameProgram.pi.hProcess);
    const std::string earlier = std::to_string(std::stoull(other.Started()) - 10'000'000);
    struct Case {
        std::string step, name;
        bool finished;
    } cases[] = {
        {"A.dat.4000000000.renaming", "A.dat", true},  // no such process
        {"B.dat." + other.Id() + "-" + earlier + ".renaming", "B.dat", true},  // the id taken by a later process
        {"C.dat." + other.Id() + ".renaming", "C.dat", true},                  // the id taken by another program
        {"D.dat." + other.Id() + "-" + other.Started() + ".renaming", "D.dat", false},
        {"E.dat." + sameProgram.Id() + ".renaming", "E.dat", false},
        {"F.dat." + std::to_string(::GetCurrentProcessId()) + ".renaming", "F.dat", true},  // this process's own
        {"G.dat.4000000000.renaming", "G.dat", false},  // G.dat is there
    };
    test::WriteFileBytes(dir.File("G.dat"), "other");
    for (const Case& c : cases) test::WriteFileBytes(dir.File(c.step), "[" + c.name + "]\r\n");
    EXPECT_EQ(FinishInterruptedRenames(dir.Path()), 4);
    for (const Case& c : cases) {
        EXPECT_EQ(FileExists(dir.File(c.step)), !c.finished) << c.step;
        if (c.finished) {
            EXPECT_EQ(test::ReadFileBytes(dir.File(c.name)), "[" + c.name + "]\r\n") << c.step;
        }
    }
    EXPECT_EQ(test::ReadFileBytes(dir.File("G.dat")), "other");

    // A change of case of this process's own goes through the same step name.
    test::WriteFileBytes(dir.File("h.dat"), "h");
    EXPECT_TRUE(RenameFile(dir.File("h.dat"), dir.File("H.dat")));
    EXPECT_EQ(FindFiles(dir.Path() + "H.dat"), (std::vector<std::string>{"H.dat"}));
}

TEST(SysUtils, ProgramNameAndEnvironment) {
    EXPECT_EQ(AsciiLowerCase(ExtractFileName(ParamStr(0))), "framework_test.exe");
    EXPECT_EQ(ParamStr(1000), "");
    ::SetEnvironmentVariableW(L"AD_TEST_VAR", L"value 1");
    EXPECT_EQ(GetEnvVar("AD_TEST_VAR"), "value 1");
    EXPECT_EQ(GetEnvVar("AD_TEST_VAR_MISSING"), "");
}

}  // namespace
}  // namespace ad
