// Import Programs with the real main window as its host, against shortcuts on
// both desktops, MUI cache values and App Paths keys made for the test.
#include "app/forms/TADImpro.h"

#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "app/Catalogue.h"
#include "app/forms/ImportSources.h"
#include "app/forms/TfrmAppdeck.h"
#include "app/testkit/MainWindowTestSupport.h"
#include "framework/Forms.h"
#include "framework/Handles.h"
#include "framework/IniFiles.h"
#include "framework/MessageForm.h"
#include "framework/Registry.h"
#include "framework/SysUtils.h"
#include "testsupport/GuiTest.h"
#include "testsupport/TestUtils.h"

namespace ad {
namespace {

void MakeShortcut(const std::string& link, const std::string& target) {
    ComPtr<IShellLinkW> sl;
    ASSERT_TRUE(SUCCEEDED(
        ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, sl.PutVoid())));
    sl->SetPath(Widen(target).c_str());
    ComPtr<IPersistFile> pf;
    ASSERT_TRUE(SUCCEEDED(sl->QueryInterface(IID_IPersistFile, pf.PutVoid())));
    ASSERT_TRUE(SUCCEEDED(pf->Save(Widen(link).c_str(), TRUE)));
}

class ImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"user.exe", "common.exe", "mui.exe", "ap.exe", "Excluded.exe"}) {
            std::string file = programs.File(name);
            ASSERT_TRUE(::CopyFileW(Widen(test::FixturePath("echoargs.exe")).c_str(), Widen(file).c_str(), FALSE));
        }
        userLink = GetSpecialFolder(CSIDL_DESKTOPDIRECTORY) + "adtest user.lnk";
        commonLink = GetSpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY) + "adtest common.lnk";
        excludedLink = GetSpecialFolder(CSIDL_DESKTOPDIRECTORY) + "adtest excluded.lnk";
        MakeShortcut(userLink, programs.File("user.exe"));
        MakeShortcut(commonLink, programs.File("common.exe"));
        MakeShortcut(excludedLink, programs.File("Excluded.exe"));
        TRegistry hkcu;
        ASSERT_TRUE(hkcu.OpenKey(MuiCacheKeys[1], true));
        hkcu.WriteString(programs.File("mui.exe"), "Mui Program");
        hkcu.WriteString(programs.File("mui.exe") + ".FriendlyAppName", "Mui Program");  // not a program file
        TRegistry hklm;
        hklm.SetRootKey(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(hklm.OpenKey("\\" + Narrow(AppPathsKey) + "\\adtest plain.exe", true));
        hklm.WriteString("", programs.File("ap.exe"));
        ASSERT_TRUE(hklm.OpenKey("\\" + Narrow(AppPathsKey) + "\\adtest quoted.exe", true));
        hklm.WriteString("", "\"" + programs.File("user.exe") + "\"");
    }
    void TearDown() override {
        dialog.reset();
        main.reset();
        for (const std::string& f : {userLink, commonLink, excludedLink}) RemoveFile(f);
        TRegistry hkcu;
        if (hkcu.OpenKey(MuiCacheKeys[1], false)) {
            hkcu.DeleteValue(programs.File("mui.exe"));
            hkcu.DeleteValue(programs.File("mui.exe") + ".FriendlyAppName");
        }
        TRegistry hklm;
        hklm.SetRootKey(HKEY_LOCAL_MACHINE);
        hklm.DeleteKey("\\" + Narrow(AppPathsKey) + "\\adtest plain.exe");
        hklm.DeleteKey("\\" + Narrow(AppPathsKey) + "\\adtest quoted.exe");
    }
    TADImpro& OpenImport(bool desktop, bool mui, bool appPaths) {
        if (!main) {
            main.reset(CreateForm<TfrmAppdeck>(nullptr, base.Path()));
            main->Show();
            test::PumpPending();
        }
        dialog.reset(CreateForm<TADImpro>(nullptr, *main));
        dialog->Show();
        test::PumpPending();
        dialog->FormActivate(dialog.get());
        dialog->chkDesktop->SetChecked(desktop);
        dialog->chkMUI->SetChecked(mui);
        dialog->chkAP->SetChecked(appPaths);
        return *dialog;
    }
    std::vector<std::string> Imported() {
        return TIniFile(CategoryFileName(base.Path(), ImportCategory)).ReadSections();
    }
    bool Has(const std::vector<std::string>& sections, const std::string& name) {
        return std::find(sections.begin(), sections.end(), name) != sections.end();
    }

    test::TempDir base, programs;
    std::string userLink, commonLink, excludedLink;
    std::unique_ptr<TfrmAppdeck> main;
    std::unique_ptr<TADImpro> dialog;
};

TEST_F(ImportTest, EachSourceAddsItsProgramsAndTheExclusionsStayOut) {
    test::WriteFileBytes(base.File("ExcList.dat"), "EXCLUDED.EXE\r\n");
    const struct {
        bool desktop, mui, appPaths;
        std::vector<const char*> present, absent;
    } cases[] = {
        {true, false, false, {"adtest user", "adtest common"}, {"adtest excluded", "mui", "ap"}},
        {false, true, false, {"mui"}, {"adtest user", "ap"}},
        {false, false, true, {"ap"}, {"adtest user", "mui", "user"}},  // the quoted value is no program file
        {true, true, true, {"adtest user", "adtest common", "mui", "ap"}, {"adtest excluded", "user"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.desktop) + std::to_string(c.mui) + std::to_string(c.appPaths));
        RemoveFile(CategoryFileName(base.Path(), ImportCategory));
        TADImpro& d = OpenImport(c.desktop, c.mui, c.appPaths);
        EXPECT_EQ(d.lstExc->Lines().Count(), 1);
        d.skBitBtn1->Click();
        EXPECT_EQ(d.pbImport->Position(), 12);
        EXPECT_FALSE(d.Visible());
        std::vector<std::string> sections = Imported();
        for (const char* name : c.present) EXPECT_TRUE(Has(sections, name)) << name;
        for (const char* name : c.absent) EXPECT_FALSE(Has(sections, name)) << name;
        EXPECT_EQ(main->SelectedCategory(), ImportCategory);
    }
    // A second import updates the same entries.
    size_t count = Imported().size();
    OpenImport(true, true, true).skBitBtn1->Click();
    EXPECT_EQ(Imported().size(), count);
}

// The texts of the message boxes the application shows meanwhile, whole
// (each answered OK).
struct TShownBoxes {
    TShownBoxes()
        : saved(std::exchange(Application->OnMessageBox, nullptr)), answer([this] {
              if (auto* box = test::WhileModal::ActiveForm<TMessageForm>()) {
                  Texts.push_back(box->Message->WideText());
                  Titles.push_back(box->Caption());
                  box->ModalResult = IDOK;
              }
              return false;
          }) {}
    ~TShownBoxes() { Application->OnMessageBox = saved; }
    TShownBoxes(const TShownBoxes&) = delete;
    TShownBoxes& operator=(const TShownBoxes&) = delete;
    std::vector<std::wstring> Texts;
    std::vector<std::string> Titles;
    std::function<int(const std::string&, const std::string&, UINT)> saved;
    test::WhileModal answer;
};

// A program whose location the system's code page cannot hold would be
// stored with "?" for the characters it lacks: a location that names no file.
// Such programs are left out, whichever source offers them, and the import
// names them whole; the others come in as always. A desktop shortcut whose own
// name cannot be stored is told apart (its program's location could be), and
// a program the exclusion list names is skipped, not named.
TEST_F(ImportTest, ProgramsWhoseLocationsTheCategoryFileCannotHoldAreLeftOutAndNamed) {
    const std::wstring wideName = L"\u65e5\u672c.exe";  // no character of it in an 8-bit code page
    if (Widen(Narrow(wideName)) == wideName) GTEST_SKIP() << "the code page " << ::GetACP() << " holds every character";
    const std::wstring program = Widen(programs.Path()) + wideName;
    ASSERT_TRUE(::CopyFileW(Widen(test::FixturePath("echoargs.exe")).c_str(), program.c_str(), FALSE));
    const std::wstring desktop = Widen(GetSpecialFolder(CSIDL_DESKTOPDIRECTORY));
    const std::wstring toWide = desktop + L"adtest to wide.lnk", wideLink = desktop + L"adtest \u65e5.lnk";
    const std::wstring appPath = AppPathsKey + std::wstring(L"\\adtest wide.exe");
    // Excluded by its name, in a folder the code page cannot hold.
    const std::wstring skipped = Widen(programs.Path()) + L"\u65e5\\Skipped.exe";
    test::WriteFileBytes(base.File("ExcList.dat"), "SKIPPED.EXE\r\n");
    struct Cleanup {
        std::vector<std::wstring> files;
        std::wstring muiValue, appPath, skippedValue;
        ~Cleanup() {
            for (const std::wstring& f : files) ::DeleteFileW(f.c_str());
            HKEY key = nullptr;
            if (::RegOpenKeyExW(HKEY_CURRENT_USER, Widen(MuiCacheKeys[1]).c_str(), 0, KEY_SET_VALUE, &key) == 0) {
                ::RegDeleteValueW(key, muiValue.c_str());
                ::RegDeleteValueW(key, skippedValue.c_str());
                ::RegCloseKey(key);
            }
            DeleteRegistryKey(HKEY_LOCAL_MACHINE, appPath);
        }
    } cleanup{{toWide, wideLink}, program, appPath, skipped};
    {
        ComPtr<IShellLinkW> sl;
        ASSERT_TRUE(SUCCEEDED(
            ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, sl.PutVoid())));
        ComPtr<IPersistFile> pf;
        ASSERT_TRUE(SUCCEEDED(sl->QueryInterface(IID_IPersistFile, pf.PutVoid())));
        sl->SetPath(program.c_str());
        // Its target cannot be stored (Wine's shortcut itself keeps it through the code page, with "?").
        ASSERT_TRUE(SUCCEEDED(pf->Save(toWide.c_str(), TRUE)));
        sl->SetPath(Widen(programs.File("user.exe")).c_str());
        ASSERT_TRUE(SUCCEEDED(pf->Save(wideLink.c_str(), TRUE)));  // its own name cannot
    }
    ASSERT_TRUE(WriteRegistryString(HKEY_CURRENT_USER, Widen(MuiCacheKeys[1]), program, L"Wide"));
    ASSERT_TRUE(WriteRegistryString(HKEY_CURRENT_USER, Widen(MuiCacheKeys[1]), skipped, L"Skipped"));
    ASSERT_TRUE(WriteRegistryString(HKEY_LOCAL_MACHINE, appPath, L"", program));

    {
        TShownBoxes shown;
        OpenImport(true, true, true).skBitBtn1->Click();
        // A shortcut's target, the MUI cache value, the App Paths key, and a shortcut's own name.
        ASSERT_EQ(shown.Texts.size(), 1u);
        EXPECT_EQ(shown.Titles, (std::vector<std::string>{"Import Programs"}));  // as the dialog's other messages
        const std::wstring& text = shown.Texts[0];
        EXPECT_TRUE(text.starts_with(L"4 programs were not imported: their locations or shortcut names hold characters "
                                     L"that the category file cannot store."))
            << Narrow(text);
        // The shortcuts by their own paths (Wine reads a target through the code page).
        for (const std::wstring& named : {toWide, wideLink, program})
            EXPECT_NE(text.find(L"\r\n" + named), std::wstring::npos) << Narrow(named);
        EXPECT_EQ(text.find(L"Skipped"), std::wstring::npos);
        EXPECT_EQ(text.find(L'?'), std::wstring::npos) << Narrow(text);
    }
    TIniFile category(CategoryFileName(base.Path(), ImportCategory));
    std::vector<std::string> sections = category.ReadSections();
    for (const char* name : {"adtest user", "adtest common", "mui", "ap"}) EXPECT_TRUE(Has(sections, name)) << name;
    for (const std::string& section : sections) {
        EXPECT_EQ(section.find('?'), std::string::npos) << section;
        EXPECT_EQ(category.ReadString(section, "Loc", "").find('?'), std::string::npos) << section;
    }
    {
        TShownBoxes shown;
        OpenImport(false, false, true).skBitBtn1->Click();
        EXPECT_EQ(shown.Texts, (std::vector<std::wstring>{L"\"" + program +
                                                          L"\" was not imported: its location holds characters that "
                                                          L"the category file cannot store."}));
    }
    // Without such programs the import says nothing.
    DeleteRegistryKey(HKEY_LOCAL_MACHINE, appPath);
    TShownBoxes shown;
    OpenImport(false, false, true).skBitBtn1->Click();
    EXPECT_TRUE(shown.Texts.empty());
}

// The exclusion list's file keeps the code page's text: a line with
// characters it lacks would be saved with "?" in their place, and then match
// other names of as many letters. Such a line is refused by name on import
// (under the dialog's title): nothing is imported or saved and the dialog
// stays. Cancel and the close box leave the dialog without a word and save
// nothing, whatever the list holds.
TEST_F(ImportTest, AnExclusionTheListFileCannotHoldIsRefusedByName) {
    const std::wstring game = L"\u0438\u0433\u0440\u0430.exe";
    if (StorableText(game)) GTEST_SKIP() << "the code page " << ::GetACP() << " holds " << Narrow(game);
    test::WriteFileBytes(base.File("ExcList.dat"), "EXCLUDED.EXE\r\n");
    TADImpro& d = OpenImport(true, true, true);
    d.lstExc->SetWideText(L"EXCLUDED.EXE\r\n" + game + L"\r\n");
    {
        TShownBoxes shown;
        d.skBitBtn1->Click();
        EXPECT_EQ(shown.Texts, (std::vector<std::wstring>{L"Nothing was saved: the exclusion \"" + game +
                                                          L"\" holds characters that the exclusion list file cannot "
                                                          L"store."}));
        EXPECT_EQ(shown.Titles, (std::vector<std::string>{"Import Programs"}));
        EXPECT_TRUE(d.Visible());
        EXPECT_EQ(test::ReadFileBytes(base.File("ExcList.dat")), "EXCLUDED.EXE\r\n");
        EXPECT_FALSE(FileExists(CategoryFileName(base.Path(), ImportCategory)));
    }
    const struct {
        const char* how;
        std::function<void(TADImpro&)> leave;
    } ways[] = {
        {"Cancel", [](TADImpro& i) { i.Button1->Click(); }},
        {"the close box", [](TADImpro& i) { i.Close(); }},
    };
    for (const auto& w : ways) {
        for (const std::wstring& text : {L"EXCLUDED.EXE\r\n" + game, std::wstring(L"EXCLUDED.EXE\r\nother.exe")}) {
            SCOPED_TRACE(std::string(w.how) + " with " + Narrow(text));
            TADImpro& left = OpenImport(true, true, true);
            left.lstExc->SetWideText(text);
            TShownBoxes shown;
            w.leave(left);
            EXPECT_TRUE(shown.Texts.empty());
            EXPECT_FALSE(left.Visible());
            EXPECT_EQ(test::ReadFileBytes(base.File("ExcList.dat")), "EXCLUDED.EXE\r\n");
            EXPECT_FALSE(FileExists(CategoryFileName(base.Path(), ImportCategory)));
        }
    }
}

TEST_F(ImportTest, WithNoBoxOnlyTheExclusionListIsWritten) {
    TADImpro& d = OpenImport(false, false, false);
    d.lstExc->Lines().Add("a.exe");
    d.lstExc->Lines().Add("B.EXE");
    d.skBitBtn1->Click();
    EXPECT_FALSE(FileExists(CategoryFileName(base.Path(), ImportCategory)));
    EXPECT_EQ(main->lstCat->Items().IndexOf(ImportCategory), -1);
    ASSERT_TRUE(FileExists(base.File("ExcList.dat")));
    TADImpro& again = OpenImport(false, false, false);  // loaded when it opens
    ASSERT_EQ(again.lstExc->Lines().Count(), 2);
    EXPECT_EQ(again.lstExc->Lines()[1], "B.EXE");
    again.lstExc->Lines().Add("c.exe");
    again.Button1->Click();  // Cancel saves nothing
    EXPECT_EQ(test::ReadFileBytes(base.File("ExcList.dat")), "a.exe\r\nB.EXE\r\n");
}

TEST_F(ImportTest, InReadOnlyModeNothingIsAddedYetTheCategoryIsListedAndSelected) {
    test::WriteFileBytes(base.File("Appdeck.ini"), "[Settings]\r\nReadOnlyMode=1\r\n");
    TADImpro& d = OpenImport(true, true, true);
    main->LoadViewOptions();
    d.skBitBtn1->Click();
    EXPECT_FALSE(FileExists(CategoryFileName(base.Path(), ImportCategory)));
    EXPECT_EQ(main->SelectedCategory(), ImportCategory);
    EXPECT_TRUE(DirectoryExists(CategoryFolder(base.Path())));
}

}  // namespace
}  // namespace ad
