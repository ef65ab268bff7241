// What the category files cannot hold, on the main window's ways in: a drop, the
// command line and a category's name typed in the input box. Each is refused
// with a message that says why, and nothing of it is stored.
#include "app/forms/StorableInput.h"

#include <shellapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/forms/ImportSources.h"
#include "app/forms/TfrmAppdeck.h"
#include "app/testkit/ShellDrop_test.h"
#include "app/testkit/MainWindowTestSupport.h"
#include "base/StrUtils.h"
#include "base/WinText.h"
#include "framework/Dialogs.h"
#include "framework/Handles.h"
#include "framework/IniFiles.h"
#include "framework/MessageForm.h"
#include "framework/SysUtils.h"
#include "testsupport/GuiTest.h"
#include "testsupport/TestUtils.h"

namespace ad {
namespace {

using test::MakeDrop;

// Text that no 8-bit code page holds.
const std::wstring kWide = L"\u65e5\u672c";

void MakeShortcut(const std::wstring& link, const std::wstring& target) {
    ComPtr<IShellLinkW> sl;
    ASSERT_TRUE(SUCCEEDED(
        ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, sl.PutVoid())));
    sl->SetPath(target.c_str());
    ComPtr<IPersistFile> pf;
    ASSERT_TRUE(SUCCEEDED(sl->QueryInterface(IID_IPersistFile, pf.PutVoid())));
    ASSERT_TRUE(SUCCEEDED(pf->Save(link.c_str(), TRUE)));
}

class UnstorableInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedBox_ = Application->OnMessageBox;
        savedInput_ = Application->OnInputQuery;
        if (StorableText(kWide)) GTEST_SKIP() << "the code page " << ::GetACP() << " holds every character";
        Application->OnMessageBox = [this](const std::string& text, const std::string&, UINT) {
            boxes.push_back(text);
            return IDOK;
        };
        Application->OnInputQuery = nullptr;  // the real input box
        dir = Widen(programs.Path());
        program = dir + L"plain.exe";
        wideProgram = dir + kWide + L".exe";
        toWide = dir + L"to wide.lnk";
        wideLink = dir + kWide + L" - Shortcut.lnk";
        for (const std::wstring& file : {program, wideProgram})
            ASSERT_TRUE(::CopyFileW(Widen(test::FixturePath("echoargs.exe")).c_str(), file.c_str(), FALSE));
        MakeShortcut(toWide, wideProgram);  // its target cannot be stored
        MakeShortcut(wideLink, program);    // its own name cannot
        ForceDirectories(base.File("ADCat"));
        test::WriteFileBytes(base.File("ADCat\\Tools.dat"), "");
        test::WriteFileBytes(base.File("Appdeck.ini"), "[Settings]\r\nRAMOptimizer=0\r\n");
    }
    void TearDown() override {
        form.reset();
        test::PumpPending();
        Application->OnMessageBox = savedBox_;
        Application->OnInputQuery = savedInput_;
    }
    TfrmAppdeck& Create() {
        form.reset(CreateForm<TfrmAppdeck>(nullptr, base.Path()));
        return *form;
    }
    void WaitForScan() {
        EXPECT_TRUE(test::PumpUntil([&] { return !form->Worker->IsWorking(); }, 20000));
        test::PumpPending();
    }
    // Every section of the category file with its location: none may hold a "?".
    void ExpectNothingLost(const std::string& category) {
        TIniFile ini(base.File("ADCat\\" + category + ".dat"));
        for (const std::string& section : ini.ReadSections()) {
            EXPECT_EQ(section.find('?'), std::string::npos) << section;
            EXPECT_EQ(ini.ReadString(section, "Loc", "").find('?'), std::string::npos) << section;
        }
    }

    test::TempDir base, programs;
    std::wstring dir, program, wideProgram, toWide, wideLink;
    std::unique_ptr<TfrmAppdeck> form;
    std::vector<std::string> boxes;

private:
    decltype(TApplication::OnMessageBox) savedBox_;
    decltype(TApplication::OnInputQuery) savedInput_;
};

// One drop of four files: the one the category file holds comes in, the
// three it cannot hold (a location, a shortcut's target, a shortcut's own
// name) are refused in one message that counts and names them.
TEST_F(UnstorableInputTest, ADropStoresWhatTheCategoryFileHoldsAndNamesTheRestInOneMessage) {
    TfrmAppdeck& f = Create();
    f.Show();
    test::PumpPending();
    f.lstCat->SetItemIndex(f.lstCat->Items().IndexOf("Tools"));
    f.lstCatClick(f.lstCat);
    WaitForScan();
    ::SendMessageW(f.Handle(), WM_DROPFILES,
                   reinterpret_cast<WPARAM>(MakeDrop({wideProgram, program, toWide, wideLink})), 0);
    WaitForScan();
    TIniFile ini(base.File("ADCat\\Tools.dat"));
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"plain"}));
    EXPECT_EQ(ini.ReadString("plain", "Loc", ""), Narrow(program));
    ExpectNothingLost("Tools");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(StartsText("3 programs were not added: their locations or shortcut names hold characters that the "
                           "category file cannot store.",
                           boxes[0]))
        << boxes[0];
    for (const std::wstring& file : {wideProgram, toWide, wideLink})
        EXPECT_NE(boxes[0].find(Narrow(file)), std::string::npos) << Narrow(file);
    EXPECT_EQ(boxes[0].find(Narrow(program)), std::string::npos);

    // One such file alone: its message names it and says what it lacks.
    boxes.clear();
    ::SendMessageW(f.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({wideLink})), 0);
    WaitForScan();
    EXPECT_EQ(boxes, (std::vector<std::string>{"\"" + Narrow(wideLink) +
                                               "\" was not added: the name of the shortcut holds characters that the "
                                               "category file cannot store."}));
    EXPECT_EQ(TIniFile(base.File("ADCat\\Tools.dat")).ReadSections().size(), 1u);
}

// Files named on the command line: the program's own box names the refused
// file whole, over the shown window, and the import's category gets nothing
// of it; with a file it can hold beside, that one comes in.
TEST_F(UnstorableInputTest, CommandLineFilesTheCategoryFileCannotHoldAreRefusedByName) {
    for (bool withPlain : {false, true}) {
        SCOPED_TRACE(withPlain ? "beside a program it holds" : "alone");
        RemoveFile(base.File("ADCat\\( IMPORTED ).dat"));
        TfrmAppdeck& f = Create();
        f.Arguments = {toWide};
        if (withPlain) f.Arguments.push_back(program);
        Application->OnMessageBox = nullptr;
        std::optional<std::wstring> shown;
        test::WhileModal closer([&] {
            auto* box = test::WhileModal::ActiveForm<TMessageForm>();
            if (!box) return false;
            shown = box->Message->WideText();
            box->ModalResult = IDOK;
            return true;
        });
        f.Show();
        ASSERT_TRUE(test::PumpUntil([&] { return shown.has_value(); }, 20000));
        WaitForScan();
        EXPECT_EQ(*shown, L"\"" + toWide +
                              L"\" was not added: its location holds characters that the category file cannot store.");
        EXPECT_EQ(f.SelectedCategory(), ImportCategory);
        EXPECT_EQ(TIniFile(base.File("ADCat\\( IMPORTED ).dat")).ReadSections(),
                  withPlain ? std::vector<std::string>{"plain"} : std::vector<std::string>{});
        ExpectNothingLost(ImportCategory);
        form.reset();
        test::PumpPending();
    }
}

// Types the name into the input box whole (as a keyboard of that script
// would) and presses OK; an input box that opens again is cancelled.
class TypeIntoInputBox {
public:
    explicit TypeIntoInputBox(std::wstring text)
        : driver_([this, text] {
              TForm* box = test::WhileModal::ActiveForm<TForm>();
              if (!box || box == Application->MainForm) return false;
              for (int i = 0; i < box->ControlCount(); ++i)
                  if (auto* edit = dynamic_cast<TEdit*>(box->Controls(i))) {
                      if (Opened++ == 0) edit->SetWideText(text);
                      box->ModalResult = Opened == 1 ? mrOk : mrCancel;
                      break;
                  }
              return false;
          }) {}
    int Opened = 0;

private:
    test::WhileModal driver_;
};

// A category name beyond the code page is told so, not that it holds one of
// \ / : * ? " < > |, and no category file is made or renamed.
TEST_F(UnstorableInputTest, ACategoryNameBeyondTheCodePageIsToldSo) {
    TfrmAppdeck& f = Create();
    f.Show();
    test::PumpPending();
    const std::string expected =
        "A category name can hold only characters of the system's code page (" + std::to_string(::GetACP()) +
        "): this one holds characters that the code page lacks.";
    {
        TypeIntoInputBox typing(L"\u0418\u0433\u0440\u044b " + kWide);
        f.btnAdd->Click();
        EXPECT_GE(typing.Opened, 1);
    }
    EXPECT_EQ(boxes, std::vector<std::string>{expected});
    EXPECT_EQ(FindFiles(base.File("ADCat\\*.dat")), std::vector<std::string>{"Tools.dat"});

    boxes.clear();
    f.lstCat->SetItemIndex(f.lstCat->Items().IndexOf("Tools"));
    {
        TypeIntoInputBox typing(kWide);
        f.btnRen->Click();
        EXPECT_GE(typing.Opened, 1);
    }
    EXPECT_EQ(boxes, std::vector<std::string>{expected});
    EXPECT_EQ(FindFiles(base.File("ADCat\\*.dat")), std::vector<std::string>{"Tools.dat"});
    EXPECT_EQ(FindFiles(Widen(base.File("ADCat\\*.dat"))), std::vector<std::wstring>{L"Tools.dat"});

    // A name the code page holds, typed the same way, is made as before.
    if (!StorableText(L"Caf\u00e9s")) return;  // the code page has no e acute
    {
        TypeIntoInputBox typing(L"Caf\u00e9s");
        f.btnAdd->Click();
    }
    EXPECT_EQ(f.SelectedCategory(), Narrow(L"Caf\u00e9s"));
    EXPECT_TRUE(FileExists(base.File("ADCat\\" + Narrow(L"Caf\u00e9s") + ".dat")));
}

// The visible top-level window of the window class that the process shows, or null.
HWND ProcessWindow(DWORD process, const wchar_t* windowClass) {
    struct Search {
        DWORD process;
        const wchar_t* windowClass;
        HWND found;
    } search{process, windowClass, nullptr};
    ::EnumWindows(
        [](HWND w, LPARAM lp) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(lp);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(w, &owner);
            wchar_t name[64] = {};
            ::GetClassNameW(w, name, 64);
            if (owner != s.process || !::IsWindowVisible(w) || std::wstring(name) != s.windowClass) return TRUE;
            s.found = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The program reaches its catalogue and settings through the code page:
// started from a folder whose name the code page cannot hold, it could read
// and write none of them. It says so at start, in a box over its window, and
// once: closing it then shows no second box about a file it cannot write.
TEST(UnstorableInput, AProgramFolderTheCodePageCannotHoldIsToldAtStart) {
    if (StorableText(kWide)) GTEST_SKIP() << "the code page " << ::GetACP() << " holds every character";
    test::TempDir base;
    const std::wstring folder = Widen(base.Path()) + kWide + L"\\", exe = folder + L"Appdeck.exe";
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    struct Cleanup {
        const std::wstring &folder, &exe;
        ~Cleanup() {
            for (const wchar_t* file : {L"Appdeck.exe", L"Appdeck.ini", L"ExcList.dat"})
                ::DeleteFileW((folder + file).c_str());
            ::RemoveDirectoryW(folder.c_str());
        }
    } cleanup{folder, exe};
    ASSERT_TRUE(::CopyFileW(Widen(test::BinDir() + "Appdeck.exe").c_str(), exe.c_str(), FALSE));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    std::wstring command = L"\"" + exe + L"\"";
    ASSERT_TRUE(::CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                                 &startup, &started));
    OwnedKernelHandle process(started.hProcess), thread(started.hThread);
    HWND main = nullptr, box = nullptr;
    const DWORD shown = ::GetTickCount();
    test::PumpUntil(
        [&] {
            main = ProcessWindow(started.dwProcessId, L"TfrmAppdeck");
            box = ProcessWindow(started.dwProcessId, L"TMessageForm");
            // Without a box, a few seconds after the window shows are enough.
            return box || (main && ::GetTickCount() - shown > 15000);
        },
        30000);
    const HWND owner = box ? ::GetWindow(box, GW_OWNER) : nullptr;
    EXPECT_TRUE(main);
    EXPECT_TRUE(box);
    EXPECT_EQ(owner, main);
    // Closed after the warning, it ends with no second box (it writes nothing there).
    HWND second = nullptr;
    if (box && main) {
        ::PostMessageW(box, WM_CLOSE, 0, 0);
        test::PumpUntil([&] { return !::IsWindow(box); }, 10000);
        ::PostMessageW(main, WM_CLOSE, 0, 0);
        test::PumpUntil(
            [&] {
                second = ProcessWindow(started.dwProcessId, L"TMessageForm");
                return second || ::WaitForSingleObject(process.Get(), 0) == WAIT_OBJECT_0;
            },
            15000);
    }
    wchar_t secondText[512] = {};
    if (second) ::EnumChildWindows(second, [](HWND child, LPARAM text) {
        wchar_t* out = reinterpret_cast<wchar_t*>(text);
        if (!*out) ::GetWindowTextW(child, out, 512);
        return TRUE;
    }, reinterpret_cast<LPARAM>(secondText));
    ::TerminateProcess(process.Get(), 0);
    ::WaitForSingleObject(process.Get(), 10000);
    EXPECT_FALSE(second) << Narrow(secondText);

    // The box's text names the folder whole; a folder the code page holds gives none.
    const std::wstring text = ProgramFolderText(folder);
    EXPECT_TRUE(text.starts_with(L"Appdeck's folder \"" + folder + L"\" holds characters")) << Narrow(text);
    EXPECT_EQ(ProgramFolderText(Widen(base.Path())), L"");
}

// Many refused files: the count, the first ten named, the rest counted.
TEST(UnstorableInput, ARefusalOfManyFilesNamesTheFirstTen) {
    std::vector<TRefusedProgram> refused;
    for (int i = 0; i < 12; ++i) refused.push_back({L"C:\\x\\" + std::to_wstring(i) + L".exe", TUnstorable::Location});
    const std::wstring text = RefusedProgramsText(refused);
    EXPECT_TRUE(text.starts_with(L"12 programs were not added: their locations hold characters")) << Narrow(text);
    EXPECT_NE(text.find(L"\r\nC:\\x\\9.exe"), std::wstring::npos);
    EXPECT_EQ(text.find(L"C:\\x\\10.exe"), std::wstring::npos);
    EXPECT_TRUE(text.ends_with(L"\r\n... and 2 more.")) << Narrow(text);
    EXPECT_EQ(RefusedProgramsText({}), L"");
}

// A shortcut refused for its target's location is named with that target.
TEST(UnstorableInput, AShortcutRefusedForItsTargetIsNamedWithIt) {
    const TRefusedProgram shortcut{L"C:\\Desktop\\Game.lnk", TUnstorable::Location, L"C:\\G\u00e9\\game.exe"};
    EXPECT_EQ(RefusedProgramsText({shortcut}, L"imported"),
              L"\"C:\\Desktop\\Game.lnk\" was not imported: the location of its target \"C:\\G\u00e9\\game.exe\" holds "
              L"characters that the category file cannot store.");
    const std::wstring text = RefusedProgramsText({shortcut, {L"C:\\x.exe", TUnstorable::Location}}, L"imported");
    EXPECT_NE(text.find(L"\r\nC:\\Desktop\\Game.lnk (its target C:\\G\u00e9\\game.exe)\r\nC:\\x.exe"), std::wstring::npos)
        << Narrow(text);
}

}  // namespace
}  // namespace ad
