// The Edit Program Details dialog on a real Wine desktop: the entry it opens
// on, Save in its cases (placeholder description, another category, a merge,
// an incomplete entry, a failed write), Cancel, and opening it from the main
// window's list.
#include "app/forms/TfrmADEdit.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/Catalogue.h"
#include "app/testkit/FakeLauncherHost_test.h"
#include "app/testkit/MainWindowTestSupport.h"
#include "framework/IniFiles.h"
#include "framework/SysUtils.h"
#include "testsupport/GuiTest.h"
#include "testsupport/TestUtils.h"

namespace ad {
namespace {

// Each test gets a fresh temporary base folder with an ADCat folder holding two category files,
// and a fake host that offers Games and Tools with Tools selected. Exceptions that reach the
// application are collected as messages in errors instead of being shown.
class EditDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The previous handler is kept so TearDown can put it back; the lambda captures this, so
        // it must not outlive the fixture.
        savedException_ = Application->OnException;
        Application->OnException = [this](TObject*, const std::exception_ptr& e) {
            errors.push_back(TApplication::ExceptionMessage(e));
        };
        // The category files live in base\ADCat, the same folder CategoryFile builds its paths in.
        ForceDirectories(base.File("ADCat"));
        host.categories = {"Games", "Tools"};
        host.selected = "Tools";
        Category("Games", "[Game]\r\nLoc=game.exe\r\n");
        // Tools holds the entry the dialog opens on by default. It has a key the dialog never
        // shows (Extra), and a second section, [Other] with Keep=yes, which the merge case renames
        // onto.
        Category("Tools", "[Tool]\r\nDesc=Stored\r\nLoc=%AD_X%\\tool.exe\r\nParam=-p\r\nHBcmd=t\r\nExtra=1\r\n"
                          "[Other]\r\nLoc=other.exe\r\nKeep=yes\r\n");
    }
    void TearDown() override {
        // The dialog goes before the handler is restored, so anything raised while it is torn down
        // still lands in errors.
        dialog.reset();
        Application->OnException = savedException_;
    }
    std::string CategoryFile(const std::string& name) { return base.File("ADCat\\" + name + ".dat"); }
    void Category(const std::string& name, const std::string& text) { test::WriteFileBytes(CategoryFile(name), text); }
    std::string Bytes(const std::string& name) { return test::ReadFileBytes(CategoryFile(name)); }
    // Each call destroys the dialog from the previous call, so a reference returned earlier must
    // not be used after another Open. The description is passed in as the list would show it; it
    // is not read from the file.
    TfrmADEdit& Open(const std::string& name = "Tool", const std::string& desc = "Stored") {
        dialog.reset(CreateForm<TfrmADEdit>(nullptr, host, name, desc));
        dialog->Show();
        test::PumpPending();
        return *dialog;
    }

    // base is declared before host, so the folder exists when host is built from its path.
    test::TempDir base;
    test::FakeLauncherHost host{base.Path()};
    std::unique_ptr<TfrmADEdit> dialog;
    std::vector<std::string> errors;

private:
    decltype(TApplication::OnException) savedException_;
};

TEST_F(EditDialogTest, OpensOnTheSelectedEntryWithItsStoredKeys) {
    TfrmADEdit& d = Open("Tool", "As the list shows it");
    EXPECT_EQ(d.Caption(), "Edit Program Details");
    EXPECT_EQ(d.SDName->Text(), "Tool");
    EXPECT_EQ(d.SDDesc->Text(), "As the list shows it");
    // The location as stored: the %AD_X% part is not expanded in the field.
    EXPECT_EQ(d.SDLoc->Text(), "%AD_X%\\tool.exe");  // as stored, not resolved
    EXPECT_EQ(d.txtPar->Text(), "-p");
    EXPECT_EQ(d.txtHB->Text(), "t");
    EXPECT_EQ(d.cmbCat->Text(), "Tools");
    EXPECT_EQ(d.cmbCat->Items().Count(), 2);
    test::SaveScreenshot(d.Handle(), "TfrmADEdit.bmp");

    // With no categories the combo box stays empty, and the constructor returns before it reads
    // any entry.
    host.categories.clear();  // no categories: nothing to edit
    TfrmADEdit& empty = Open();
    EXPECT_EQ(empty.SDName->Text(), "");
    EXPECT_EQ(empty.SDLoc->Text(), "");
}

TEST_F(EditDialogTest, SaveWritesTheNewSectionAndTakesTheOldOneOut) {
    const struct {
        const char* what;
        std::string name, desc, category;
        // An empty games string means the Games file must be unchanged byte for byte.
        std::string tools, games;  // the files afterwards
    } cases[] = {
        {"placeholder description", "Tool", NoDescription, "Tools",
         "[Other]\r\nLoc=other.exe\r\nKeep=yes\r\n[Tool]\r\nLoc=new.exe\r\nParam=-p\r\nHBcmd=t\r\n", ""},
        {"another category", "Tool", "Stored", "Games", "[Other]\r\nLoc=other.exe\r\nKeep=yes\r\n",
         "[Game]\r\nLoc=game.exe\r\n[Tool]\r\nDesc=Stored\r\nLoc=new.exe\r\nParam=-p\r\nHBcmd=t\r\n"},
        {"renamed onto an existing entry: merged", "Other", "Stored", "Tools",
         "[Other]\r\nLoc=new.exe\r\nKeep=yes\r\nDesc=Stored\r\nParam=-p\r\nHBcmd=t\r\n", ""},
        {"renamed in case only", "tool", "Stored", "Tools",
         "[Other]\r\nLoc=other.exe\r\nKeep=yes\r\n[tool]\r\nDesc=Stored\r\nLoc=new.exe\r\nParam=-p\r\nHBcmd=t\r\n", ""},
        {"brackets", "Tool [x64]", "Stored", "Tools",
         "[Other]\r\nLoc=other.exe\r\nKeep=yes\r\n[Tool (x64)]\r\nDesc=Stored\r\nLoc=new.exe\r\nParam=-p\r\nHBcmd=t\r\n",
         ""},
    };
    // Each Save rewrites the files, so the original bytes are snapshotted here and written back
    // before every case.
    const std::string tools = Bytes("Tools"), games = Bytes("Games");
    int reloads = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Category("Tools", tools);
        Category("Games", games);
        TfrmADEdit& d = Open();
        d.SDName->SetText(c.name);
        d.SDDesc->SetText(c.desc);
        d.SDLoc->SetText("new.exe");
        d.cmbCat->SetItemIndex(d.cmbCat->Items().IndexOf(c.category));
        d.SDAdd->Click();
        EXPECT_EQ(Bytes("Tools"), c.tools);
        EXPECT_EQ(Bytes("Games"), c.games.empty() ? games : c.games);
        EXPECT_FALSE(d.Visible());
        // host lives for the whole test, so its counters add up over the cases; each Save reloads
        // once and marks the catalogue changed once.
        EXPECT_EQ(host.reloads, ++reloads);
        EXPECT_EQ(host.catalogueChanges, reloads);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(EditDialogTest, AnIncompleteEntryOrCancelWritesNothingAndEnterSaves) {
    const std::string tools = Bytes("Tools"), games = Bytes("Games");
    TfrmADEdit& d = Open();
    d.SDName->SetText("");
    // An empty name is not a complete entry: nothing is written and the catalogue is not marked
    // changed, but the dialog still reloads the list and closes.
    d.SDAdd->Click();  // still reloads and closes
    EXPECT_EQ(Bytes("Tools"), tools);
    EXPECT_EQ(Bytes("Games"), games);
    EXPECT_FALSE(d.Visible());
    EXPECT_EQ(host.reloads, 1);
    EXPECT_EQ(host.catalogueChanges, 0);

    TfrmADEdit& cancelled = Open();
    cancelled.SDName->SetText("Renamed");
    // Cancel neither writes nor reloads, so reloads stays at 1.
    cancelled.SDRem->Click();
    EXPECT_FALSE(cancelled.Visible());
    EXPECT_EQ(Bytes("Tools"), tools);
    EXPECT_EQ(host.reloads, 1);

    TfrmADEdit& byEnter = Open();
    byEnter.SDName->SetText("Renamed");
    // Enter in a field runs Save through OnEnterInField; this Save renames Tool to Renamed within
    // Tools.
    test::PostKey(byEnter.SDDesc->Handle(), VK_RETURN);
    test::PumpPending();
    EXPECT_TRUE(TIniFile(CategoryFile("Tools")).SectionExists("Renamed"));
    EXPECT_FALSE(TIniFile(CategoryFile("Tools")).SectionExists("Tool"));
    EXPECT_FALSE(byEnter.Visible());
}

TEST_F(EditDialogTest, AFailedWriteKeepsTheEntryWhereItWas) {
    host.categories.push_back("Locked");
    // Locked is offered as a category, but a folder sits where its file would go, so the move
    // fails.
    ForceDirectories(CategoryFile("Locked"));  // a folder where the file would go: it cannot be written
    const std::string tools = Bytes("Tools");
    TfrmADEdit& d = Open();
    d.cmbCat->SetItemIndex(d.cmbCat->Items().IndexOf("Locked"));
    // The failure is handed to Application->HandleException only after the dialog closed, so
    // exactly one message is recorded, Tools keeps its bytes, and the list is still reloaded.
    d.SDAdd->Click();
    EXPECT_EQ(Bytes("Tools"), tools);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FALSE(d.Visible());
    EXPECT_EQ(host.reloads, 1);
}

TEST_F(EditDialogTest, TheMainWindowOpensItOnTheSelectedRowByButtonOrCtrlEnter) {
    test::OneProgramMainWindow window;
    TfrmAppdeck& main = window.Open("Tool", "Loc=" + test::FixturePath("echoargs.exe") + "\r\n");
    ASSERT_TRUE(main.btnedit->Enabled());
    const std::string tools = window.base.File("ADCat\\Tools.dat");

    // Opens the dialog, notes what it shows, and saves it under a new name.
    struct Seen {
        std::string name, desc;
    };
    // Installs a WhileModal callback that waits for the modal edit dialog to be visible, records
    // the name and description it shows, renames the entry and saves. It then waits until the main
    // window's worker is idle and its list shows the single entry again, since the file checks
    // that follow need the reload finished.
    auto edit = [&](const std::function<void()>& open, const std::string& newName) {
        Seen seen;
        test::WhileModal saver([&] {
            auto* d = test::WhileModal::ActiveForm<TfrmADEdit>();
            if (!d || !d->Visible()) return false;
            seen = {d->SDName->Text(), d->SDDesc->Text()};
            d->SDName->SetText(newName);
            d->SDAdd->Click();
            return true;
        });
        open();  // returns once Save closed the dialog
        EXPECT_TRUE(test::PumpUntil([&] { return !main.Worker->IsWorking() && main.lv2->ItemCount() == 1; }));
        return seen;
    };
    Seen byButton = edit([&] { main.btnedit->Click(); }, "Renamed");
    EXPECT_EQ(byButton.name, "Tool");
    // The stored entry has no Desc key, so the list shows the placeholder and the dialog receives
    // it; Save then writes no Desc key, as checked two lines on.
    EXPECT_EQ(byButton.desc, NoDescription);
    EXPECT_EQ(TIniFile(tools).ReadSections(), std::vector<std::string>{"Renamed"});
    EXPECT_FALSE(TIniFile(tools).ValueExists("Renamed", "Desc"));

    main.lv2->SetSelectedIndex(0);
    Seen byKey = edit(
        [&] {
            WORD key = VK_RETURN;
            // Ctrl+Enter on the list opens the editor for the selected row, and the handler sets
            // the key to 0 to consume it.
            main.lv2->OnKeyDown(main.lv2, key, ssCtrl);
            EXPECT_EQ(key, 0);
        },
        "Again");
    EXPECT_EQ(byKey.name, "Renamed");
    EXPECT_EQ(TIniFile(tools).ReadSections(), std::vector<std::string>{"Again"});
    EXPECT_TRUE(main.CatalogueChanged);
    // After both edits the main window owns no frmADEdit component.
    EXPECT_EQ(main.FindComponent("frmADEdit"), nullptr);
}

// Save refuses a location (or any text of the entry) that the category file,
// text in the system's code page, cannot hold, picked with "..." or typed:
// the message names it, nothing is written, and the dialog stays open with
// what the user gave.
TEST_F(EditDialogTest, SaveRefusesALocationTheCategoryFileCannotHold) {
    const std::wstring wide = L"\u65e5\u672c";  // no character of it in an 8-bit code page
    // The test needs a code page that cannot hold these characters; where it can, there is nothing
    // to refuse.
    if (StorableText(wide)) GTEST_SKIP() << "the code page " << ::GetACP() << " holds every character";
    std::vector<std::string> boxes;
    const auto savedBox = Application->OnMessageBox;
    // Message boxes are recorded and answered with IDOK, so Save never blocks waiting for a click.
    Application->OnMessageBox = [&](const std::string& text, const std::string&, UINT) {
        boxes.push_back(text);
        return IDOK;
    };
    const std::string tools = Bytes("Tools"), games = Bytes("Games");
    const std::wstring picked = L"C:\\" + wide + L"\\tool.exe";
    TfrmADEdit& d = Open();
    // The fake file dialog gives both the wide file name and its narrowed form, as the real dialog
    // does.
    d.OD->OnExecute = [&](TOpenDialog& od) {
        od.WideFileName = picked;  // as the system's dialog gives it
        od.FileName = Narrow(picked);
        return true;
    };
    d.btnBrowseClick(d.btnBrowse);
    EXPECT_EQ(d.SDLoc->WideText(), picked);  // whole, not "C:\??\tool.exe"
    d.cmbCat->SetItemIndex(d.cmbCat->Items().IndexOf("Games"));
    d.SDAdd->Click();
    EXPECT_EQ(Bytes("Tools"), tools);
    EXPECT_EQ(Bytes("Games"), games);
    EXPECT_EQ(boxes, std::vector<std::string>{"Nothing was saved: the location \"" + Narrow(picked) +
                                              "\" holds characters that the category file cannot store."});
    EXPECT_TRUE(d.Visible());
    EXPECT_EQ(d.SDLoc->WideText(), picked);
    // The refusal comes before any reload: reloads stays 0, unlike the incomplete entry, which
    // still reloads and closes.
    EXPECT_EQ(host.reloads, 0);

    // Typed, in the name: the same; with the location set right, Save goes on.
    boxes.clear();
    d.SDLoc->SetText("new.exe");
    d.SDName->SetWideText(wide);
    d.SDAdd->Click();
    EXPECT_EQ(Bytes("Tools"), tools);
    EXPECT_EQ(boxes.size(), 1u);
    // With the name set back, every field is storable, so Save moves the entry to Games and no
    // further message appears.
    d.SDName->SetText("Tool");
    d.SDAdd->Click();
    EXPECT_FALSE(d.Visible());
    EXPECT_NE(Bytes("Games").find("[Tool]\r\nDesc=Stored\r\nLoc=new.exe"), std::string::npos) << Bytes("Games");
    EXPECT_EQ(boxes.size(), 1u);
    Application->OnMessageBox = savedBox;
}

}  // namespace
}  // namespace ad
