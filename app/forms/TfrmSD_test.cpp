// The Application Manager on a real Wine desktop: the deferred fill of its
// three modes, Add, Remove and Replace on the category files, browsing for a
// program, and the Hopbar registration; last, opened from the main window.
#include "app/forms/TfrmSD.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/Catalogue.h"
#include "app/testkit/FakeLauncherHost_test.h"
#include "app/testkit/MainWindowTestSupport.h"
#include "app/testkit/ProgramSkinTestKit.h"
#include "framework/IniFiles.h"
#include "framework/Registry.h"
#include "framework/SysUtils.h"
#include "skin/adapters/SkGridWnds.h"
#include "testsupport/GuiTest.h"
#include "testsupport/TestUtils.h"
#include "testsupport/WaitMarkers.h"

namespace ad {
namespace {

using Row = std::vector<std::string>;  // Name, Description, Category, Location, Parameter, HB Command

const std::string kTestKey = "Software\\AppdeckTest-SD-" + std::to_string(::GetCurrentProcessId());

class AppManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedBox_ = Application->OnMessageBox;
        Application->OnMessageBox = [this](const std::string& text, const std::string&, UINT flags) {
            boxes.push_back(text);
            boxFlags.push_back(flags);
            return IDOK;
        };
        ForceDirectories(base.File("ADCat"));
        TRegistry reg;
        if (reg.OpenKeyReadOnly(HopbarRegistryKey) && reg.ValueExists(HopbarFolderValue)) {
            savedHopbar_ = reg.ReadString(HopbarFolderValue);
            hadHopbar_ = true;
        }
    }
    void TearDown() override {
        form.reset();
        Application->OnMessageBox = savedBox_;
        TRegistry reg;
        if (reg.OpenKey(HopbarRegistryKey, true)) {
            if (hadHopbar_) reg.WriteString(HopbarFolderValue, savedHopbar_);
            else reg.DeleteValue(HopbarFolderValue);
        }
        reg.DeleteKey("\\" + kTestKey);
    }
    std::string CategoryFile(const std::string& name) { return base.File("ADCat\\" + name + ".dat"); }
    void Category(const std::string& name, const std::string& text) {
        test::WriteFileBytes(CategoryFile(name), text);
        if (std::find(host.categories.begin(), host.categories.end(), name) == host.categories.end())
            host.categories.push_back(name);
    }
    // Opens the window in a mode and lets it fill.
    TfrmSD& Open(int mode = TfrmSD::mdAll) {
        form.reset(CreateForm<TfrmSD>(nullptr, host));
        EXPECT_EQ(form->SDGrid->Grid.RowCount(), 0);  // the fill waits for the message loop
        form->Tag = mode;
        form->Show();
        test::PumpPending();
        return *form;
    }
    std::vector<Row> Rows() {
        std::vector<Row> rows;
        for (int r = 0; r < form->SDGrid->Grid.RowCount(); ++r) {
            Row row;
            for (int c = 0; c < 6; ++c) row.push_back(form->RowText(c, r));
            rows.push_back(row);
        }
        return rows;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const Row& r : Rows()) names.push_back(r[0]);
        return names;
    }
    void SelectRow(const std::string& name) {
        std::vector<std::string> names = Names();
        auto it = std::find(names.begin(), names.end(), name);
        ASSERT_NE(it, names.end()) << name;
        form->SDGrid->Grid.SetSelectedRow(static_cast<int>(it - names.begin()));
    }
    void Fields(const std::string& name, const std::string& loc, const std::string& category,
                const std::string& desc = "", const std::string& param = "", const std::string& hb = "") {
        form->SDName->SetText(name);
        form->SDDesc->SetText(desc);
        form->SDLoc->SetText(loc);
        form->txtPar->SetText(param);
        form->txtHB->SetText(hb);
        form->cmbCat->SetItemIndex(form->cmbCat->Items().IndexOf(category));
    }
    void SetHopbarFolder(const std::string& value) {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(HopbarRegistryKey, true));
        reg.WriteString(HopbarFolderValue, value);
    }

    test::TempDir base;
    test::FakeLauncherHost host{base.Path()};
    std::unique_ptr<TfrmSD> form;
    std::vector<std::string> boxes;
    std::vector<UINT> boxFlags;

private:
    decltype(TApplication::OnMessageBox) savedBox_;
    std::string savedHopbar_;
    bool hadHopbar_ = false;
};

TEST_F(AppManagerTest, AllEntriesOfAllCategoriesShowTheirStoredTextsSortedByName) {
    Category("Tools", "[gamma]\r\nLoc=%SystemRoot%\\notepad.exe\r\nParam=-x\r\nDesc=Third\r\nHBcmd=g\r\n"
                      "[Alpha]\r\nLoc=rel\\a.exe\r\n");
    Category("Games", "[beta]\r\nDesc=Second\r\nLoc=HKCU>>Software\\X>>Path\r\n");
    Category("Empty", "");
    host.categories.push_back("Missing");  // listed, but its file is gone
    TfrmSD& f = Open();
    EXPECT_EQ(f.Caption(), "Application Manager");
    EXPECT_EQ(f.cmbCat->Text(), "Tools");  // the first category
    EXPECT_EQ(f.cmbCat->Items().Count(), 4);
    std::vector<Row> expected = {
        {"Alpha", "", "Tools", "rel\\a.exe", "", ""},
        {"beta", "Second", "Games", "HKCU>>Software\\X>>Path", "", ""},
        {"gamma", "Third", "Tools", "%SystemRoot%\\notepad.exe", "-x", "g"},
    };
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(f.Panel6->Color(), clWhite);
    EXPECT_EQ(f.lblName->Font().Color(), clWindowText);
    EXPECT_TRUE(f.btnRegHB->Enabled());

    // A selected row fills the fields and chooses its category.
    SelectRow("beta");
    EXPECT_EQ(f.SDName->Text(), "beta");
    EXPECT_EQ(f.SDDesc->Text(), "Second");
    EXPECT_EQ(f.SDLoc->Text(), "HKCU>>Software\\X>>Path");
    EXPECT_EQ(f.cmbCat->Text(), "Games");
    test::SaveScreenshot(f.Handle(), "TfrmSD.bmp");
}

TEST_F(AppManagerTest, AvailableAndMissingModesPartitionTheSelectedCategoryByTheirOwnRules) {
    test::WriteFileBytes(base.File("tool.exe"), "x");
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\" + kTestKey, true));
    reg.WriteString("Path", base.File("tool.exe"));
    Category("Other", "[Elsewhere]\r\nLoc=tool.exe\r\n");
    Category("Tools", "[Notepad]\r\nLoc=%SystemRoot%\\notepad.exe\r\n"
                      "[Relative]\r\nLoc=tool.exe\r\n"
                      "[Registry]\r\nLoc=HKCU>>" + kTestKey + ">>Path\r\n"
                      "[Lower]\r\nLoc=hkcu>>" + kTestKey + ">>Path\r\n"            // not the registry form here
                      "[Classes]\r\nLoc=HKCR>>" + kTestKey + "\r\n"                  // a plain (missing) path here
                      "[Share]\r\nLoc=\\\\srv\\x.exe\r\n"                            // no ":": under the base folder
                      "[Gone]\r\nLoc=C:\\nowhere\\gone.exe\r\n");
    host.selected = "Tools";
    const struct {
        int mode;
        std::vector<std::string> names;
        TColor colour;
        bool canRegister;
    } cases[] = {
        {TfrmSD::mdAvailable, {"Notepad", "Registry", "Relative"}, 0x3F7C29, true},
        {TfrmSD::mdNotAvailable, {"Classes", "Gone", "Lower", "Share"}, 0x5255DA, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        TfrmSD& f = Open(c.mode);
        EXPECT_EQ(Names(), c.names);
        EXPECT_EQ(f.Panel6->Color(), c.colour);
        EXPECT_EQ(f.Panel6->OutlineColor(), c.colour);
        EXPECT_EQ(f.Shape1->OutlineColor(), c.colour);
        for (TLabel* label : {f.lblName, f.lblDesc, f.lblLoc, f.lblRel, f.lblCat, f.lblPar, f.lblHB})
            EXPECT_EQ(label->Font().Color(), clWhite) << label->Name;
        EXPECT_EQ(f.btnRegHB->Enabled(), c.canRegister);
        EXPECT_EQ(f.spdOEC->Enabled(), c.canRegister);
        test::SaveScreenshot(f.Handle(), c.mode == 1 ? "TfrmSD-available.bmp" : "TfrmSD-missing.bmp");
    }
}

TEST_F(AppManagerTest, AddStoresTheCleanedNameWithItsKeysInOrderAndFillsAgain) {
    Category("Tools", "[Old]\r\nLoc=old.exe\r\n");
    Category("Games", "");
    host.selected = "Games";
    TfrmSD& f = Open();
    Fields("a[1]", "C:\\Apps\\a.exe", "Games", "First", "-p", "ac");
    f.SDAdd->Click();
    EXPECT_EQ(f.SDName->Text(), "a(1)");
    EXPECT_EQ(test::ReadFileBytes(CategoryFile("Games")),
              "[a(1)]\r\nDesc=First\r\nLoc=C:\\Apps\\a.exe\r\nParam=-p\r\nHBcmd=ac\r\n");
    EXPECT_EQ(host.reloadRequests, 1);  // the main window shows this category
    EXPECT_EQ(host.catalogueChanges, 1);
    f.SDAdd->Click();  // two adds before the loop runs: one fill
    EXPECT_EQ(host.reloadRequests, 2);
    test::PumpPending();
    EXPECT_EQ(Names(), (std::vector<std::string>{"a(1)", "Old"}));

    // An existing section is overwritten key by key; Enter in an edit field adds too.
    Fields("Old", "new.exe", "Tools");
    test::PostKey(f.txtPar->Handle(), VK_RETURN);
    test::PumpPending();
    EXPECT_EQ(test::ReadFileBytes(CategoryFile("Tools")), "[Old]\r\nLoc=new.exe\r\nDesc=\r\nParam=\r\nHBcmd=\r\n");
    EXPECT_EQ(host.reloadRequests, 2);  // Tools is not the shown category: no new request

    // Without a name, a location or a category nothing is written.
    std::string tools = test::ReadFileBytes(CategoryFile("Tools"));
    const struct {
        const char *name, *loc, *category;
    } incomplete[] = {{"", "x.exe", "Tools"}, {"   ", "x.exe", "Tools"}, {"X", "", "Tools"}, {"X", "x.exe", ""}};
    for (const auto& c : incomplete) {
        Fields(c.name, c.loc, c.category);
        f.SDAdd->Click();
        EXPECT_EQ(test::ReadFileBytes(CategoryFile("Tools")), tools) << c.name << "|" << c.loc << "|" << c.category;
    }
    EXPECT_EQ(host.catalogueChanges, 3);
}

TEST_F(AppManagerTest, RemoveAndReplaceNeedASelectedRowAndReplaceNeverLosesTheEntry) {
    Category("Tools", "[Keep]\r\nLoc=keep.exe\r\n[Move]\r\nLoc=move.exe\r\nDesc=Moving\r\nExtra=1\r\n");
    Category("Games", "[Game]\r\nLoc=game.exe\r\n");
    host.selected = "Games";
    TfrmSD& f = Open();
    std::string tools = test::ReadFileBytes(CategoryFile("Tools"));
    f.SDRem->Click();  // no row selected
    f.SDRep->Click();
    EXPECT_EQ(test::ReadFileBytes(CategoryFile("Tools")), tools);

    // Replace with an empty field keeps the entry (it used to be removed first).
    SelectRow("Move");
    f.SDName->SetText("");
    f.SDRep->Click();
    EXPECT_EQ(test::ReadFileBytes(CategoryFile("Tools")), tools);
    EXPECT_EQ(f.SDGrid->Grid.RowCount(), 3);

    // Replace moves the entry to the fields' category and contents.
    SelectRow("Move");
    Fields("Moved", "moved.exe", "Games", "Now here");
    f.SDRep->Click();
    EXPECT_FALSE(TIniFile(CategoryFile("Tools")).SectionExists("Move"));
    EXPECT_EQ(TIniFile(CategoryFile("Games")).ReadString("Moved", "Loc", ""), "moved.exe");
    EXPECT_EQ(host.reloadRequests, 1);
    test::PumpPending();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Game", "Keep", "Moved"}));

    // Replace within one file: the old section goes, the new one holds the fields.
    SelectRow("Keep");
    Fields("Kept", "kept.exe", "Tools");
    f.SDRep->Click();
    EXPECT_EQ(test::ReadFileBytes(CategoryFile("Tools")), "[Kept]\r\nDesc=\r\nLoc=kept.exe\r\nParam=\r\nHBcmd=\r\n");

    // Remove erases the row's section from the row's category and drops the row at once.
    test::PumpPending();
    SelectRow("Game");
    f.SDRem->Click();
    EXPECT_FALSE(TIniFile(CategoryFile("Games")).SectionExists("Game"));
    EXPECT_TRUE(TIniFile(CategoryFile("Games")).SectionExists("Moved"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Kept", "Moved"}));
    EXPECT_EQ(host.reloadRequests, 2);
}

TEST_F(AppManagerTest, BrowseStartsInTheLocationsFolderAndStoresFilesUnderTheProgramRelative) {
    Category("Tools", "");
    TfrmSD& f = Open();
    std::string seenFolder = "<none>";
    std::string chosen = base.File("sub\\tool.exe");
    f.OD->OnExecute = [&](TOpenDialog& d) {
        seenFolder = d.InitialDir;
        EXPECT_EQ(d.Title, "Browse Application...");
        EXPECT_EQ(d.Filter, "Application (*.exe)|*.exe;*.ex");
        d.FileName = chosen;
        return true;
    };
    f.SDLoc->SetText(base.File("tool.exe"));
    f.btnBrowseClick(f.btnBrowse);
    EXPECT_EQ(seenFolder, base.Path());
    EXPECT_EQ(f.SDLoc->Text(), "sub\\tool.exe");
    f.SDLoc->SetText("C:\\nowhere\\x.exe");
    chosen = "C:\\Other\\x.exe";
    f.btnBrowseClick(f.btnBrowse);
    EXPECT_EQ(seenFolder, "");
    EXPECT_EQ(f.SDLoc->Text(), "C:\\Other\\x.exe");
    f.OD->OnExecute = [](TOpenDialog&) { return false; };  // cancelled: the field stays
    f.btnBrowseClick(f.btnBrowse);
    EXPECT_EQ(f.SDLoc->Text(), "C:\\Other\\x.exe");
}

TEST_F(AppManagerTest, HopbarCommandsAreRegisteredOnceAndRewrittenOnlyWhenOverwriting) {
    test::TempDir hopbar;
    test::WriteFileBytes(base.File("local.exe"), "x");
    Category("Tools", "[Local]\r\nLoc=local.exe\r\nParam=-a\r\nHBcmd=loc\r\n"
                      "[Note]\r\nLoc=notepad.exe\r\nHBcmd=np\r\n"
                      "[Gone]\r\nLoc=C:\\nowhere\\gone.exe\r\nHBcmd=gone\r\n"
                      "[Plain]\r\nLoc=local.exe\r\n");
    SetHopbarFolder(hopbar.File("Hopbar.exe"));
    TfrmSD& f = Open();
    f.btnRegHB->Click();
    TIniFile commands(hopbar.File("HB.dat"));
    EXPECT_EQ(commands.ReadString("Command", "loc", ""), base.File("local.exe") + "|-a");
    EXPECT_EQ(commands.ReadString("Command", "np", ""), "C:\\Windows\\System32\\notepad.exe|");
    EXPECT_FALSE(commands.ValueExists("Command", "gone"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Total Program : 4\rTotal Command : 3\r\rRegistered : 2 Command(s)\r"
                        "Ignored : 0 Command(s)\rUnregistered : 1 Command(s)");
    EXPECT_EQ(boxFlags[0], static_cast<UINT>(MB_OK | MB_ICONINFORMATION));

    // A second run leaves what is there; with the overwrite toggle down it writes again.
    commands.WriteString("Command", "np", "C:\\kept.exe|");
    f.btnRegHB->Click();
    EXPECT_EQ(boxes.back(), "Total Program : 4\rTotal Command : 3\r\rRegistered : 0 Command(s)\r"
                            "Ignored : 2 Command(s)\rUnregistered : 1 Command(s)");
    EXPECT_EQ(commands.ReadString("Command", "np", ""), "C:\\kept.exe|");
    f.spdOEC->Click();
    EXPECT_TRUE(f.spdOEC->Down());
    EXPECT_TRUE(f.chkOEC->Checked());
    f.btnRegHB->Click();
    EXPECT_EQ(boxes.back(), "Total Program : 4\rTotal Command : 3\r\rRegistered : 2 Command(s)\r"
                            "Ignored : 0 Command(s)\rUnregistered : 1 Command(s)");
    EXPECT_EQ(commands.ReadString("Command", "np", ""), "C:\\Windows\\System32\\notepad.exe|");
    f.spdOEC->Click();
    EXPECT_FALSE(f.chkOEC->Checked());
}

TEST_F(AppManagerTest, WithoutHopbarItSaysSoAndWritesNothing) {
    Category("Tools", "[Note]\r\nLoc=notepad.exe\r\nHBcmd=np\r\n");
    test::TempDir current;
    std::wstring previous(MAX_PATH, L'\0');
    previous.resize(::GetCurrentDirectoryW(MAX_PATH, previous.data()));
    ASSERT_TRUE(::SetCurrentDirectoryW(Widen(current.Folder()).c_str()));
    TfrmSD& f = Open();
    // Empty, a bare file name (no folder) and a folder that does not exist.
    for (const std::string& value : {std::string(), std::string("Hopbar.exe"), std::string("C:\\nowhere\\Hopbar.exe")}) {
        SCOPED_TRACE(value);
        SetHopbarFolder(value);
        f.btnRegHB->Click();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back(), HopbarNotFound);
        EXPECT_EQ(boxFlags.back(), static_cast<UINT>(MB_OK | MB_ICONWARNING));
        EXPECT_FALSE(FileExists(current.File("HB.dat")));
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(HopbarRegistryKey, true));
    reg.DeleteValue(HopbarFolderValue);
    f.btnRegHB->Click();
    EXPECT_EQ(boxes.back(), HopbarNotFound);
    EXPECT_EQ(boxes.size(), 4u);
    ::SetCurrentDirectoryW(previous.c_str());
}

// Esc with the category list open closes the list only: the window stays with
// what was typed; the next Esc closes it.
// In the program's skin, with 60 programs, so that the grid shows its skinned
// vertical bar: each drag of the grid that the mouse takes onto the bar and
// releases there ends there, with its effect, and the grid holds the mouse no
// more. The press and drag go through the display as a hand's would.
TEST_F(AppManagerTest, EveryGridDragReleasedOnTheSkinnedBarEndsThere) {
    test::TProgramSkin skin;
    std::string programs;
    for (int i = 0; i < 60; ++i) programs += "[Program " + std::to_string(100 + i) + "]\r\nLoc=p.exe\r\nHBcmd=p\r\n";
    Category("Tools", programs);
    ::SetCursorPos(0, ::GetSystemMetrics(SM_CYSCREEN) - 1);
    TfrmSD& f = Open();
    grid::TReportGridWindow& window = *f.SDGrid;
    grid::TReportGrid& g = window.Grid;
    ASSERT_EQ(g.RowCount(), 60);
    auto* adapter = dynamic_cast<skin::adapters::TSkGridWnd*>(skin::adapters::TSkMainWnd::GetAdapter(window.Handle()));
    ASSERT_NE(adapter, nullptr);
    ASSERT_TRUE(adapter->VertBar().Visible);
    const TRect bar = adapter->BarRect(adapter->VertBar());
    const HWND wnd = window.Handle();
    auto screen = [&](int x, int y) {
        POINT p{x, y};
        ::ClientToScreen(wnd, &p);
        return p;
    };
    auto reach = [](POINT p) {
        test::MoveMouseTo(p);
        test::PumpUntil([&] {
            POINT at{};
            return ::GetCursorPos(&at) && at.x == p.x && at.y == p.y;
        }, 1000);
        test::PumpPending();
    };
    grid::TRgCustomColumn* param = g.Columns().Item(TfrmSD::colParam);
    grid::TRgCustomColumn* hb = g.Columns().Item(TfrmSD::colHB);
    const int paramWidth = param->Width();
    const int header = g.HeaderSize() / 2;
    const int barLeft = screen(0, 0).x + window.ClientSize().cx;  // where the client ends
    ASSERT_EQ(bar.Left, barLeft);
    ASSERT_LT(hb->ClientLeft(), window.ClientSize().cx - 4) << "the last column shows beside the bar";
    auto rowY = [&](int row) { return g.GetRowTop(row) + g.GetRowHeight(row) / 2; };
    struct Case {
        const char* name;
        grid::TGridOptions options;  // besides the window's own
        POINT down;     // client points
        POINT via;      // on the way, before the bar
        POINT release;  // screen point on the bar
        std::function<bool()> running;
    };
    const int right = window.ClientSize().cx;
    const Case cases[] = {
        {"header press", 0, {right - 2, header}, {right - 2, header}, {bar.Left + 1, screen(0, header).y},
         [&] { return g.PressedColumn() == TfrmSD::colHB; }},
        {"column move", 0, {right - 20, header}, {right - 10, header + 2},
         {(bar.Left + bar.Right) / 2, screen(0, header).y}, [&] { return g.MovingColumn(); }},
        {"column resize", 0, {param->ClientLeft() + param->Width() - 1, header}, {right - 20, header},
         {(bar.Left + bar.Right) / 2, (bar.Top + bar.Bottom) / 2}, [&] { return g.ResizingColumn() == TfrmSD::colParam; }},
        {"row move", grid::goRowMoving, {200, rowY(2)}, {200, rowY(4)},
         {(bar.Left + bar.Right) / 2, (bar.Top + bar.Bottom) / 2}, [&] { return g.MovingRow(); }},
        {"row resize", grid::goIndicator | grid::goRowResizing, {4, g.GetRowTop(1) + g.GetRowHeight(1) - 1},
         {4, rowY(3)}, {(bar.Left + bar.Right) / 2, (bar.Top + bar.Bottom) / 2},
         [&] { return g.ResizingRow() == 1; }},
    };
    const grid::TGridOptions own = g.Options();
    for (const Case& c : cases) {
        g.SetOptions(own | c.options);
        test::PumpPending();
        reach(screen(c.down.x, c.down.y));
        test::InputLeftButton(true);
        reach(screen(c.via.x, c.via.y));
        EXPECT_TRUE(test::PumpUntil(c.running, 2000)) << c.name << ": the drag starts";
        reach(c.release);
        EXPECT_TRUE(c.running()) << c.name << ": the drag is on the bar";
        test::InputLeftButton(false);
        EXPECT_TRUE(test::PumpUntil([&] { return !c.running(); }, 2000)) << c.name << ": the release ends it";
        EXPECT_NE(::GetCapture(), wnd) << c.name;
        if (window.DragBox()) {
            EXPECT_FALSE(::IsWindowVisible(window.DragBox()->Handle())) << c.name;
        }
        if (c.running()) ::SendMessageW(wnd, WM_LBUTTONUP, 0, MAKELPARAM(20, rowY(2)));  // for the next case
    }
    EXPECT_GT(param->Width(), paramWidth) << "the resize took its new width";
    g.SetOptions(own);
    reach(screen(0, 0));
    form.reset();
}

TEST_F(AppManagerTest, EscWithTheCategoryListOpenClosesOnlyTheList) {
    Category("Games", "");
    Category("Tools", "");
    form.reset(CreateForm<TfrmSD>(nullptr, host));
    struct {
        bool opened = false, closed = false, stayed = false;
        std::string name;
    } seen;
    int step = 0;
    test::WhileModal user([&] {
        if (test::WhileModal::ActiveForm<TfrmSD>() != form.get()) return false;
        const auto dropped = [&] { return ::SendMessageW(form->cmbCat->Handle(), CB_GETDROPPEDSTATE, 0, 0) != 0; };
        switch (step++) {
            case 0:
                form->SDName->SetFocus();
                for (WORD letter : {'N', 'O', 'T', 'E', 'S'}) test::PostKey(::GetFocus(), letter);
                return false;
            case 1:
                form->cmbCat->SetFocus();
                test::PostKey(::GetFocus(), VK_F4);
                return false;
            case 2:
                seen.opened = dropped();
                test::PostKey(::GetFocus(), VK_ESCAPE);
                return false;
            default:
                seen.closed = !dropped();
                seen.stayed = test::WhileModal::ActiveForm<TfrmSD>() == form.get() && form->ModalResult == mrNone;
                seen.name = form->SDName->Text();
                test::PostKey(::GetFocus(), VK_ESCAPE);
                return true;
        }
    });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_TRUE(seen.opened);
    EXPECT_TRUE(seen.closed);
    EXPECT_TRUE(seen.stayed) << "the window stayed open";
    EXPECT_EQ(seen.name, "notes") << "with what was typed";
}

TEST_F(AppManagerTest, TheMainWindowOpensItForAllOrForTheSelectedCategoryAndReloadsWhenAsked) {
    test::OneProgramMainWindow window;
    ForceDirectories(window.base.File("ADCat"));
    test::WriteFileBytes(window.base.File("ADCat\\Games.dat"), "[Game]\r\nLoc=tool.exe\r\n");
    test::WriteFileBytes(window.base.File("tool.exe"), "x");
    TfrmAppdeck& main = window.Open("Tool", "Loc=tool.exe\r\n[Gone]\r\nLoc=gone.exe\r\n");

    // What the window shows once its modal loop runs and it has filled; then
    // act, and Esc closes it.
    struct Seen {
        std::string caption;
        intptr_t mode = -1;
        bool categoryEnabled = true;
        std::string category;
        std::vector<std::string> names;
    };
    auto run = [&](TWinControl* opener, const std::function<void(TfrmSD&)>& act) {
        Seen seen;
        test::WhileModal closer([&] {
            auto* f = test::WhileModal::ActiveForm<TfrmSD>();
            if (!f || !f->Visible()) return false;
            test::PumpPending();  // the deferred fill
            seen = {f->Caption(), f->Tag, f->cmbCat->Enabled(), f->cmbCat->Text(), {}};
            for (int r = 0; r < f->SDGrid->Grid.RowCount(); ++r) seen.names.push_back(f->RowText(TfrmSD::colName, r));
            if (act) act(*f);
            test::PostKey(f->SDGrid->Handle(), VK_ESCAPE);
            return true;
        });
        opener->Click();  // returns once the window closed
        return seen;
    };
    Seen all = run(main.Button4, nullptr);
    EXPECT_EQ(all.caption, "Application Manager");
    EXPECT_EQ(all.mode, 0);
    EXPECT_EQ(all.names, (std::vector<std::string>{"Game", "Gone", "Tool"}));
    EXPECT_EQ(main.FindComponent("frmSD"), nullptr);  // freed when it closed

    Seen missing = run(main.lblnava, nullptr);
    EXPECT_EQ(missing.caption, "Application Manager : Tools (Not Available Programs)");
    EXPECT_EQ(missing.mode, 2);
    EXPECT_FALSE(missing.categoryEnabled);
    EXPECT_EQ(missing.category, "Tools");
    EXPECT_EQ(missing.names, std::vector<std::string>{"Gone"});

    // Adding to the shown category reloads the main window's list once the window closed.
    Seen available = run(main.lblava, [](TfrmSD& f) {
        f.SDName->SetText("Second");
        f.SDLoc->SetText("tool.exe");
        f.SDAdd->Click();
    });
    EXPECT_EQ(available.caption, "Application Manager : Tools (Available Programs)");
    EXPECT_EQ(available.names, std::vector<std::string>{"Tool"});
    EXPECT_TRUE(test::PumpUntil([&] { return main.lv2->ItemCount() == 2 && !main.Worker->IsWorking(); }));
    EXPECT_TRUE(main.CatalogueChanged);
    EXPECT_TRUE(boxes.empty());
}

// ---- What the category file cannot hold ----

// Text that no 8-bit code page holds.
const std::wstring kWide = L"\u65e5\u672c";

// Add and Replace refuse a name or a location that the category file, text
// in the system's code page, cannot hold: they would be stored with "?" in
// place of what it lacks. The message names the field and its text; nothing
// is written, and the fields keep what was typed.
TEST_F(AppManagerTest, AddAndReplaceRefuseTextTheCategoryFileCannotHold) {
    if (StorableText(kWide)) GTEST_SKIP() << "the code page " << ::GetACP() << " holds every character";
    Category("Tools", "[Game]\r\nDesc=\r\nLoc=game.exe\r\nParam=\r\nHBcmd=\r\n");
    const std::string stored = test::ReadFileBytes(CategoryFile("Tools"));
    TfrmSD& f = Open();
    const std::wstring location = L"C:\\" + kWide + L"\\tool.exe";
    const struct {
        const char* name;
        TEdit* field;
        std::wstring text;
        const char* label;
    } cases[] = {
        {"location", f.SDLoc, location, "location"},
        {"name", f.SDName, kWide + L" Tool", "name"},
        {"parameter", f.txtPar, L"-open " + location, "parameter"},
    };
    for (const auto& c : cases) {
        for (TSkinBitBtn* button : {f.SDAdd, f.SDRep}) {
            SCOPED_TRACE(std::string(c.name) + " " + button->Caption());
            SelectRow("Game");
            Fields("Tool", "tool.exe", "Tools");
            c.field->SetWideText(c.text);
            boxes.clear();
            button->Click();
            test::PumpPending();
            EXPECT_EQ(test::ReadFileBytes(CategoryFile("Tools")), stored);
            EXPECT_EQ(boxes, std::vector<std::string>{"Nothing was saved: the " + std::string(c.label) + " \"" +
                                                      Narrow(c.text) +
                                                      "\" holds characters that the category file cannot store."});
            EXPECT_EQ(c.field->WideText(), c.text);
            EXPECT_EQ(Names(), std::vector<std::string>{"Game"});
        }
    }
}

// A program picked with "..." in the system's open dialog, the user's mouse
// on "..." and on Open: the box shows its location whole (not as "C:\??\..."),
// and Add refuses it by name instead of storing question marks.
TEST_F(AppManagerTest, AProgramPickedWithBrowseShowsWholeAndIsRefused) {
    if (StorableText(kWide)) GTEST_SKIP() << "the code page " << ::GetACP() << " holds every character";
    test::TempDir programs;
    const std::wstring folder = Widen(programs.Path()) + kWide + L"\\", program = folder + L"tool.exe";
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    ASSERT_TRUE(::CopyFileW(Widen(test::FixturePath("echoargs.exe")).c_str(), program.c_str(), FALSE));
    Category("Tools", "");
    TfrmSD& f = Open();
    Fields("Tool", "", "Tools");
    f.SetBounds(40, 40, f.Width(), f.Height());
    ::SetForegroundWindow(f.Handle());
    // In front, and at its new place on the display: this thread's requests
    // have gone to the X server (before xdotool's click), and the display's
    // answers to them are taken.
    ASSERT_TRUE(test::PumpUntil([&] { return ::GetForegroundWindow() == f.Handle(); }, test::kMarkerWaitMs));
    ASSERT_TRUE(test::PumpDisplayEvents());
    int step = 0;
    test::WhileModal picker([&] {
        HWND dialog = ::GetActiveWindow();
        wchar_t name[16] = {};
        ::GetClassNameW(dialog, name, 16);
        if (std::wstring(name) != L"#32770") return false;
        HWND open = ::GetDlgItem(dialog, IDOK);
        if (!open || !::IsWindowVisible(open)) return false;
        if (step++ == 0) {
            // The file name as the user would type it, then a click on Open.
            if (!::SetDlgItemTextW(dialog, 0x47c, program.c_str())) ::SetDlgItemTextW(dialog, 0x480, program.c_str());
            return !test::ClickThroughDisplay(open);
        }
        return false;
    });
    if (!test::ClickThroughDisplay(f.btnBrowse->Handle())) GTEST_SKIP() << "xdotool is missing: scripts/test.sh installs it";
    ASSERT_TRUE(test::PumpUntil([&] { return !f.SDLoc->WideText().empty(); }, 15000))
        << "the dialog did not give the file (step " << step << ")";
    EXPECT_EQ(f.SDLoc->WideText(), program);
    boxes.clear();
    f.SDAdd->Click();
    EXPECT_EQ(test::ReadFileBytes(CategoryFile("Tools")), "");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Nothing was saved: the location \"" + Narrow(program) +
                            "\" holds characters that the category file cannot store.");
}

}  // namespace
}  // namespace ad
