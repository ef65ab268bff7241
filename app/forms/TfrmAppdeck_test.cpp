// The main window on a real Wine desktop: start-up, view options, category
// operations, drops, view 1 pages and launching.
#include "app/forms/TfrmAppdeck.h"

#include <shellapi.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Catalogue.h"
#include "app/Launch.h"
#include "app/forms/TfrmADAbout.h"
#include "app/forms/TfrmADEdit.h"
#include "app/forms/TfrmADSet.h"
#include "app/forms/TfrmGHash.h"
#include "app/forms/ViewEntries.h"
#include "framework/Graphics.h"
#include "framework/MessageForm.h"
#include "framework/testkit/PrintTestKit.h"
#include "framework/testkit/ListViewTestKit.h"
#include "framework/Registry.h"
#include "framework/ShellIcon.h"
#include "framework/SysUtils.h"
#include "skin/adapters/testkit/AdapterTestKit.h"
#include "skin/forms/SkBorderForm.h"
#include "skin/forms/provider/SkinProvider.h"
#include "skin/engine/win/SkinMessaging.h"
#include "framework/WindowSubclass.h"
#include "app/testkit/ShellDrop_test.h"
#include "app/testkit/MainWindowTestSupport.h"
#include "app/testkit/ScanHold.h"
#include "testsupport/ForeignForeground.h"
#include "testsupport/GuiTest.h"
#include "testsupport/KeyboardTrace.h"
#include "testsupport/ImportedFunctionSwap.h"
#include "testsupport/PaintHooks.h"
#include "testsupport/TestUtils.h"
#include "testsupport/WaitMarkers.h"
#include "testsupport/WindowManagerRun.h"

namespace ad {
namespace {

using test::MakeDrop;

struct TMainFormInTrayMode;

class MainWindowTest : public ::testing::Test {
    friend struct TMainFormInTrayMode;

protected:
    void SetUp() override {
        savedInput_ = Application->OnInputQuery;
        savedBox_ = Application->OnMessageBox;
        Application->OnInputQuery = [this](const std::string&, const std::string&, std::string& value) {
            if (answers.empty()) return false;
            value = answers.front();
            answers.erase(answers.begin());
            return true;
        };
        Application->OnMessageBox = [this](const std::string& text, const std::string&, UINT) {
            boxes.push_back(text);
            return boxAnswer;
        };
    }
    void TearDown() override {
        form.reset();
        Application->OnInputQuery = savedInput_;
        Application->OnMessageBox = savedBox_;
    }
    void Settings(const std::string& text) { test::WriteFileBytes(base.File("Appdeck.ini"), "[Settings]\r\n" + text); }
    // Dates the settings file an hour back, as a file the user wrote long ago:
    // a paint then reads it only when it has changed since.
    void AgeSettings() {
        OwnedFile h(::CreateFileW(Widen(base.File("Appdeck.ini")).c_str(), FILE_WRITE_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(h);
        FILETIME now{};
        ::GetSystemTimeAsFileTime(&now);
        ULARGE_INTEGER t{{now.dwLowDateTime, now.dwHighDateTime}};
        t.QuadPart -= 3600ull * 10000000ull;
        const FILETIME hourAgo{t.LowPart, t.HighPart};
        ASSERT_TRUE(::SetFileTime(h.Get(), nullptr, nullptr, &hourAgo));
    }
    void Category(const std::string& name, const std::string& text) {
        ForceDirectories(base.File("ADCat"));
        test::WriteFileBytes(base.File("ADCat\\" + name + ".dat"), text);
    }
    // A category of n programs, each its own file (links to one program): its scan takes seconds.
    void BigCategoryOfOwnFiles(const std::string& name, int n) {
        ForceDirectories(base.File("progs"));
        const std::wstring source = Widen(test::FixturePath("echoargs.exe"));
        std::string text;
        for (int i = 0; i < n; ++i) {
            const std::string file = base.File(Format("progs\\p%05d.exe", i));
            if (!::CreateHardLinkW(Widen(file).c_str(), source.c_str(), nullptr)) {
                ASSERT_TRUE(::CopyFileW(source.c_str(), Widen(file).c_str(), FALSE)) << file;
            }
            text += Format("[P%05d]\r\nLoc=%s\r\n", i, file.c_str());
        }
        Category(name, text);
    }
    TfrmAppdeck& Open() {
        form.reset(CreateForm<TfrmAppdeck>(nullptr, base.Path()));
        form->Show();
        test::PumpPending();
        return *form;
    }
    // Chooses the category; its scan runs on the worker.
    void SelectNoWait(const std::string& category) {
        form->lstCat->SetItemIndex(form->lstCat->Items().IndexOf(category));
        form->lstCatClick(form->lstCat);
    }
    // Until the worker's scan has ended and its results are shown.
    void WaitForScan() {
        EXPECT_TRUE(test::PumpUntil([&] { return !form->Worker->IsWorking(); }, 20000));
        test::PumpPending();
    }
    void Select(const std::string& category) {
        SelectNoWait(category);
        WaitForScan();
    }
    // The category "Tools" holding one program, shown in the report view with its row selected.
    TfrmAppdeck& OpenOneProgramInReportView(const std::string& exe) {
        Category("Tools", "[Tool]\r\nLoc=" + exe + "\r\n");
        Settings("ViewStyle=3\r\n");
        TfrmAppdeck& f = Open();
        Select("Tools");
        EXPECT_TRUE(test::PumpUntil([&] { return f.lv2->ItemCount() == 1 && !f.Worker->IsWorking(); }));
        return f;
    }
    std::string ReadSetting(const std::string& key) {
        TIniFile ini(base.File("Appdeck.ini"));
        return ini.ReadString("Settings", key, "<none>");
    }

    test::TempDir base;
    std::unique_ptr<TfrmAppdeck> form;
    std::vector<std::string> answers;
    std::vector<std::string> boxes;
    int boxAnswer = IDYES;

private:
    decltype(TApplication::OnInputQuery) savedInput_;
    decltype(TApplication::OnMessageBox) savedBox_;
};

TEST_F(MainWindowTest, FreshStartWithNothingBesideTheProgram) {
    TfrmAppdeck& f = Open();
    EXPECT_EQ(f.lstCat->Count(), 0);
    EXPECT_TRUE(f.vs1->Down());
    EXPECT_EQ(f.PageControl1->ActivePage(), f.vs1Sht);
    EXPECT_EQ(f.Caption(), "Appdeck");
    EXPECT_EQ(f.ClientWidth(), 850);
    EXPECT_EQ(f.ClientHeight(), 574);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly("Software\\Vorlan"));
    EXPECT_EQ(reg.ReadString("39"), ModuleFileName());
    EXPECT_TRUE(FileExists("C:\\Windows\\Temp\\PinToTaskbar.vbs"));
    EXPECT_TRUE(FileExists("C:\\Windows\\Temp\\UnpinFromTaskbar.vbs"));
    EXPECT_TRUE(StartsText("https://", f.SB->PanelText(3)));
    f.Close();
    EXPECT_EQ(ReadSetting("ViewStyle"), "1");
}

// Only the controls that show get windows at start: the pages of views 2 and 3
// and the buttons, pictures and texts of empty slots wait until they are shown.
TEST_F(MainWindowTest, AtStartOnlyTheControlsThatShowHaveWindows) {
    TfrmAppdeck& f = Open();
    for (int k = 0; k < TViewOnePage::kSlots; ++k) {
        EXPECT_TRUE(f.ViewOne->slot[k]->HandleAllocated()) << k;
        for (TWinControl* c : std::initializer_list<TWinControl*>{f.ViewOne->pic[k], f.ViewOne->app[k],
                                                                  f.ViewOne->des[k], f.ViewOne->run[k]})
            EXPECT_FALSE(c->HandleAllocated()) << c->Name;
    }
    int controls = 0, shown = 0;
    std::function<void(TWinControl&)> walk = [&](TWinControl& parent) {
        for (int i = 0; i < parent.ControlCount(); ++i) {
            TWinControl& c = *parent.Controls(i);
            ++controls;
            bool showing = c.Visible();
            for (TWinControl* p = c.Parent(); p && p != &f; p = p->Parent()) showing = showing && p->Visible();
            // A graphic control never has a window of its own.
            if (c.IsGraphicControl()) showing = false;
            if (showing) ++shown;
            EXPECT_EQ(c.HandleAllocated(), showing) << c.Name;
            walk(c);
        }
    };
    walk(f);
    int windows = 0;
    ::EnumChildWindows(
        f.Handle(),
        [](HWND w, LPARAM count) -> BOOL {
            if (TWinControl::FromHandle(w)) ++*reinterpret_cast<int*>(count);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    std::printf("%d controls, %d windows at start\n", controls, windows);
    EXPECT_EQ(windows, shown);
    EXPECT_LT(windows, controls);
    EXPECT_FALSE(f.vs2Sht->HandleAllocated());
    EXPECT_FALSE(f.lv2->HandleAllocated());
}

// The page control's skin adapter paints it from the window's first paint
// on: neither a paint nor an erase reaches the tab control's own procedure
// (its themed drawing would erase and paint the whole form inside it).
TEST_F(MainWindowTest, ThePageControlsFirstPaintIsTheSkins) {
    form.reset(CreateForm<TfrmAppdeck>(nullptr, base.Path()));
    int ownPaints = 0;
    // Below the adapter, which comes as the window shows.
    TWindowSubclass below(form->PageControl1->Handle(), [&](TMessage& m) {
        if (m.Msg == WM_PAINT || m.Msg == WM_ERASEBKGND) ++ownPaints;
        return false;
    });
    form->Show();
    test::PumpPending();
    EXPECT_TRUE(skin::IsSkinnedWindow(form->PageControl1->Handle()));
    EXPECT_EQ(ownPaints, 0);
}

TEST_F(MainWindowTest, TheSkinManagerLoadsTheBuiltInSkinWithTheStoredColours) {
    Settings("Skin_Hue=30\r\nSkin_Sat=-20\r\n");
    TfrmAppdeck& f = Open();
    skin::TSkinManager& m = f.SkinManager();
    EXPECT_TRUE(m.Active());
    EXPECT_EQ(m.SkinName(), skin::kBuiltInSkinName);
    ASSERT_NE(m.Skin(), nullptr);
    EXPECT_GE(m.Skin()->SectionIndexOf("BUTTON"), 0);
    EXPECT_EQ(m.HueOffset(), 30);
    EXPECT_EQ(m.Saturation(), -20);
    EXPECT_EQ(m.Brightness(), -1);
    EXPECT_TRUE(m.ExtendedBorders());
    // No animation, glow or blur effects; every animated transition inactive.
    EXPECT_FALSE(m.Effects.AllowAnimation());
    EXPECT_FALSE(m.Effects.AllowGlowing());
    EXPECT_FALSE(m.Effects.AllowAeroBluring());
    const skin::TSkAnimEffects& anim = m.AnimEffects;
    for (const skin::TSkFormAnimation* a : {&anim.FormShow, &anim.FormHide, &anim.DialogShow, &anim.DialogHide,
                                            &anim.PageChange, &anim.Minimizing, &anim.SkinChanging})
        EXPECT_FALSE(a->Active);
    EXPECT_FALSE(anim.BlendOnMoving.Active);
    EXPECT_EQ(anim.Buttons.Events, 0);
    // The main window wears the skin through its provider.
    skin::forms::TSkinProvider* provider = skin::forms::TSkinProvider::OfWindow(f.Handle());
    ASSERT_NE(provider, nullptr);
    EXPECT_TRUE(provider->Skinned());
    EXPECT_FALSE(::GetWindowLongPtrW(f.Handle(), GWL_STYLE) & WS_SYSMENU);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MainWindowTest, ViewStyleSettingChoosesTheViewAndIsWrittenBackOnClose) {
    struct Case {
        const char* stored;
        int view;
    } cases[] = {{nullptr, 1}, {"1", 1}, {"2", 2}, {"3", 3}, {"7", 1}, {"0", 1}, {"x", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        Settings(c.stored ? std::string("ViewStyle=") + c.stored + "\r\n" : "");
        TfrmAppdeck& f = Open();
        TSpeedButton* expected = c.view == 1 ? f.vs1 : c.view == 2 ? f.vs2 : f.vs3;
        EXPECT_TRUE(expected->Down());
        EXPECT_EQ(f.PageControl1->ActivePage(), c.view == 1 ? f.vs1Sht : f.vs2Sht);
        f.Close();
        EXPECT_EQ(ReadSetting("ViewStyle"), std::to_string(c.view));
        form.reset();
    }
}

TEST_F(MainWindowTest, ReadOnlyModeFollowsTheSettingAtTheNextPaint) {
    TfrmAppdeck& f = Open();
    EXPECT_TRUE(f.btnAdd->Visible());
    EXPECT_EQ(f.lstCat->Top(), 92);
    Settings("ReadOnlyMode=1\r\n");
    ::RedrawWindow(f.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const std::initializer_list<TWinControl*> editing{f.BitBtn1, f.btnAdd,    f.btnDel,  f.btnRen,  f.ewn,
                                                       f.Button4, f.button7,   f.button9, f.Bevel2,  f.Bevel4,
                                                       f.Bevel7,  f.btnHash,   f.btnedit, f.btnremove, f.btnAppPath,
                                                       f.btnCS};
    for (TWinControl* c : editing) EXPECT_FALSE(c->Visible()) << c->Name;
    EXPECT_TRUE(f.button5->Visible());
    EXPECT_EQ(f.lstCat->Top(), 40);
    EXPECT_EQ(f.lstCat->Height(), f.Button20->Top() - 40 - 5);
    EXPECT_TRUE(f.ReadOnlyView);
    Settings("ReadOnlyMode=0\r\n");
    ::RedrawWindow(f.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    for (TWinControl* c : editing) EXPECT_TRUE(c->Visible()) << c->Name;
    EXPECT_EQ(f.lstCat->Top(), 92);
}

// The header's image links to the product's web page, as the Home button
// does, and shows the hand; the donation button and its mark are drawn and do
// nothing, clicked or double-clicked.
// The header's labels and images have no window: they are painted by the
// skinned header panel, and a double click on the version reaches it through
// the panel's window.
TEST_F(MainWindowTest, TheHeadersGraphicControlsLiveInTheHeadersWindow) {
    TfrmAppdeck& f = Open();
    for (TWinControl* c : std::initializer_list<TWinControl*>{f.img1, f.Icon, f.Label8, f.Label4}) {
        EXPECT_FALSE(c->HandleAllocated()) << c->Name;
        EXPECT_TRUE(c->Showing()) << c->Name;
        EXPECT_EQ(c->Parent(), f.back) << c->Name;
    }
    // The version's text shows in the header's window, in its colour.
    const RECT all{0, 0, f.Label4->Width(), f.Label4->Height()};
    EXPECT_GT(test::CountPixels(test::ShownControlPixels(f.Label4), all, ColorToRGB(f.Label4->GetLabelColor())), 5);
    int doubles = 0;
    const auto saved = f.Label4->OnDblClick;
    f.Label4->OnDblClick = [&](TObject*) { ++doubles; };
    test::SendClick(f.Label4, 2, 2);
    test::SendMouse(f.Label4, WM_LBUTTONDBLCLK, MK_LBUTTON, 2, 2);
    test::SendMouse(f.Label4, WM_LBUTTONUP, 0, 2, 2);
    f.Label4->OnDblClick = saved;
    EXPECT_EQ(doubles, 1);
}

TEST_F(MainWindowTest, TheHeaderImageLinksToTheWebPageAndTheDonationControlsDoNothing) {
    TfrmAppdeck& f = Open();
    std::vector<std::string> opened;
    auto saved = Application->OnOpenURL;
    Application->OnOpenURL = [&](const std::string& url) { opened.push_back(url); };
    for (TImage* image : {f.img1, f.Icon}) {
        EXPECT_TRUE(image->Showing()) << image->Name;
        EXPECT_FALSE(image->Picture().Empty()) << image->Name;
    }
    test::SendClick(f.img1, 8, 8);
    f.btnHome->Click();
    // The image has no window: the one it lies in asks with the mouse over it.
    HWND imageWindow = f.img1->Parent()->Handle();
    POINT over{f.img1->Left() + 8, f.img1->Top() + 8};
    ::ClientToScreen(imageWindow, &over);
    ::SetCursorPos(over.x, over.y);
    ::SendMessageW(imageWindow, WM_SETCURSOR, reinterpret_cast<WPARAM>(imageWindow),
                   MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_HAND));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], f.img1->HelpKeyword);
    EXPECT_EQ(opened[0], opened[1]);

    opened.clear();
    EXPECT_TRUE(f.btnDonate->Showing());
    EXPECT_TRUE(f.btnDonate->Enabled());
    test::SendClick(f.btnDonate->Handle(), 5, 5);
    for (TWinControl* c : std::initializer_list<TWinControl*>{f.btnDonate, f.Icon})
        test::SendMouse(c, WM_LBUTTONDBLCLK, MK_LBUTTON, 5, 5);
    test::PumpPending();
    Application->OnOpenURL = saved;
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(boxes.empty());
}

// The program's icon beside Donate is its 16-pixel image, whole: with the
// application's (large) icon the program's, the image shows the icon's shape
// at 16 pixels, opaque where the small image is and the header's colour
// where it is clear (its middle cut from the large one lost the logo's left
// side and covered the clear corners).
TEST_F(MainWindowTest, TheProgramIconBesideDonateIsItsSmallImageWhole) {
    const std::string program = ExtractFilePath(ModuleFileName()) + "Appdeck.exe";
    ASSERT_TRUE(FileExists(program)) << program;
    HMODULE module = ::LoadLibraryExW(Widen(program).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    const IconRef saved = Application->Icon;
    Application->Icon = IconRef(::LoadIconW(module, L"MAINICON"));
    ASSERT_TRUE(Application->Icon);
    TfrmAppdeck& f = Open();
    const int w = f.Icon->Width(), h = f.Icon->Height();
    ASSERT_EQ(w, 16);
    OwnedIcon small(static_cast<HICON>(::LoadImageW(module, L"MAINICON", IMAGE_ICON, w, h, 0)));
    ASSERT_TRUE(small);
    // The small image drawn on black and on white: opaque where both agree,
    // clear where each shows its ground.
    auto drawn = [&](COLORREF ground) {
        DibSection32 dib(w, h);
        OwnedMemoryDC dc(::CreateCompatibleDC(nullptr));
        SelectObjectScope select(dc.Get(), dib.Get());
        OwnedBrush brush(::CreateSolidBrush(ground));
        RECT all{0, 0, w, h};
        ::FillRect(dc.Get(), &all, brush.Get());
        ::DrawIconEx(dc.Get(), 0, 0, small.Get(), w, h, 0, nullptr, DI_NORMAL);
        ::GdiFlush();
        return std::vector<std::uint32_t>(dib.Bits(), dib.Bits() + w * h);
    };
    const std::vector<std::uint32_t> onBlack = drawn(RGB(0, 0, 0)), onWhite = drawn(RGB(255, 255, 255));
    const auto shown = test::PrintControl(f.Icon);
    const auto ground = test::PrintControl(f.back).At(f.Icon->Left() - 2, f.Icon->Top());
    int opaque = 0, clear = 0, wrong = 0, leftmost = w;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t b = onBlack[size_t(y * w + x)] & 0xFFFFFFu, c = onWhite[size_t(y * w + x)] & 0xFFFFFFu;
            if (b == c) {
                ++opaque;
                leftmost = std::min(leftmost, x);
                if (shown.At(x, y) == ground) ++wrong;
            } else if (b == 0 && c == 0xFFFFFFu) {
                ++clear;
                if (shown.At(x, y) != ground) ++wrong;
            }
        }
    EXPECT_GT(opaque, w * h / 4);
    EXPECT_GT(clear, 0);
    EXPECT_LT(leftmost, 3);  // the logo reaches the image's left side
    EXPECT_EQ(f.Icon->Picture().Width(), w);
    EXPECT_EQ(wrong, 0);
    form.reset();
    Application->Icon = saved;
    ::FreeLibrary(module);
}

TEST_F(MainWindowTest, CategoriesAreAddedRenamedAndDeletedSafely) {
    Category("Games", "[Chess]\r\nLoc=C:\\chess.exe\r\n");
    TfrmAppdeck& f = Open();
    ASSERT_EQ(f.lstCat->Count(), 1);

    answers = {"Office"};
    f.btnAdd->Click();
    EXPECT_TRUE(FileExists(base.File("ADCat\\Office.dat")));
    EXPECT_EQ(FileSize(base.File("ADCat\\Office.dat")), 0);
    EXPECT_EQ(f.SelectedCategory(), "Office");

    answers = {"games"};  // exists already (names ignore case): selected, never emptied
    f.btnAdd->Click();
    EXPECT_NE(test::ReadFileBytes(base.File("ADCat\\Games.dat")).find("Chess"), std::string::npos);
    EXPECT_EQ(AsciiLowerCase(f.SelectedCategory()), "games");

    for (const char* bad : {"..\\x", "a\\b", "x:y", "CON", "dots."}) {
        answers = {bad};
        boxes.clear();
        f.btnAdd->Click();
        EXPECT_EQ(boxes.size(), 1u) << bad;
    }
    EXPECT_EQ(FindFiles(base.File("ADCat\\*")).size(), 2u);
    EXPECT_FALSE(FileExists(base.File("x.dat")));

    SCOPED_TRACE("rename");
    Select("Office");
    answers = {"Work"};
    f.btnRen->Click();
    EXPECT_TRUE(FileExists(base.File("ADCat\\Work.dat")));
    EXPECT_FALSE(FileExists(base.File("ADCat\\Office.dat")));
    EXPECT_EQ(f.SelectedCategory(), "Work");
    // A change of case alone renames the file too, accented letters included.
    std::vector<std::string> names{"WORK"};
    for (const wchar_t* name : {L"Jeux \u00e9t\u00e9", L"Jeux \u00c9t\u00e9"})
        if (std::optional<std::string> stored = StorableText(name)) names.push_back(*stored);
    names.push_back("Work");
    boxes.clear();
    for (const std::string& name : names) {
        answers = {name};
        f.btnRen->Click();
        const std::vector<std::string> files = FindFiles(base.File("ADCat\\*.dat"));
        EXPECT_EQ(std::count(files.begin(), files.end(), name + ".dat"), 1) << name;
        EXPECT_EQ(files.size(), 2u) << name;
        EXPECT_EQ(f.SelectedCategory(), name);
    }
    EXPECT_TRUE(boxes.empty());

    SCOPED_TRACE("delete");
    boxAnswer = IDNO;
    f.btnDel->Click();
    EXPECT_TRUE(FileExists(base.File("ADCat\\Work.dat")));
    boxAnswer = IDYES;
    f.btnDel->Click();
    EXPECT_FALSE(FileExists(base.File("ADCat\\Work.dat")));
    EXPECT_EQ(f.lstCat->Count(), 1);
    EXPECT_EQ(f.SelectedCategory(), "Games");
}

// A change of a category's name in case alone moves its file twice, through
// a name of its own; a start after a run that ended between the two moves
// lists the category under the name it was being given, its programs in it;
// a leftover whose name another file has taken since is left alone.
TEST_F(MainWindowTest, ACategoryWhoseRenameWasCutIsListedAtTheNextStart) {
    const std::string exe = test::FixturePath("echoargs.exe");
    Category("Kept", "[Other]\r\nLoc=" + exe + "\r\n");
    test::WriteFileBytes(base.File("ADCat\\TOOLS.dat.4000000000.renaming"), "[Tool]\r\nLoc=" + exe + "\r\n");
    test::WriteFileBytes(base.File("ADCat\\Kept.dat.4000000004.renaming"), "[Old]\r\n");
    ASSERT_TRUE(RenameFile(base.File("ADCat\\Kept.dat"), base.File("ADCat\\KEPT.dat")));
    Settings("ViewStyle=3\r\n");
    TfrmAppdeck& f = Open();
    std::vector<std::string> names = f.CategoryNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"KEPT", "TOOLS"}));
    Select("TOOLS");
    ASSERT_EQ(f.lv2->ItemCount(), 1);
    EXPECT_EQ(f.ViewEntries[0].Name, "Tool");
    EXPECT_TRUE(FileExists(base.File("ADCat\\Kept.dat.4000000004.renaming"))) << "taken over another file";
}

TEST_F(MainWindowTest, DroppedFilesGoToTheSelectedCategoryInOneSave) {
    Category("Tools", "");
    TfrmAppdeck& f = Open();
    std::string program = base.File("Report [2016].exe");
    ASSERT_TRUE(::CopyFileW(Widen(test::FixturePath("verinfo.exe")).c_str(), Widen(program).c_str(), FALSE));
    std::string longName = "C:\\" + std::string(290, 'd') + "\\far.exe";  // longer than the old 260-character buffer
    std::vector<std::wstring> files = {Widen(program), Widen(base.File("notes.txt")), Widen(longName)};
    for (int i = 0; i < 300; ++i) files.push_back(Widen("C:\\bulk\\p" + std::to_string(i) + ".exe"));

    ::SendMessageW(f.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(files)), 0);  // no category yet
    EXPECT_EQ(FileSize(base.File("ADCat\\Tools.dat")), 0);

    Select("Tools");
    ::SendMessageW(f.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(files)), 0);
    WaitForScan();
    TIniFile ini(base.File("ADCat\\Tools.dat"));
    auto sections = ini.ReadSections();
    EXPECT_EQ(sections.size(), 302u);
    EXPECT_EQ(ini.ReadString("Report (2016)", "Loc", ""), "Report [2016].exe");  // relative to the program's folder
    EXPECT_EQ(ini.ReadString("Report (2016)", "Desc", ""), "Version fixture program");
    EXPECT_EQ(ini.ReadString("far", "Loc", ""), longName);
    EXPECT_FALSE(ini.SectionExists("notes"));
    // The one available entry shows once the category is scanned again.
    EXPECT_EQ(f.ViewOne->Entries().size(), 1u);
    EXPECT_EQ(f.ViewOne->app[0]->Caption(), "Report (2016)");
}

TEST_F(MainWindowTest, ViewOneShowsPagesOfFiveSlots) {
    std::string exe = test::FixturePath("echoargs.exe");
    std::string text;
    for (int i = 1; i <= 12; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "P%02d", i);
        text += std::string("[") + name + "]\r\nLoc=" + exe + "\r\nDesc=" + (i == 1 ? "Tom & Jerry" : "") + "\r\n";
    }
    text += "[Gone]\r\nLoc=C:\\missing\\gone.exe\r\n";
    Category("Many", text);
    TfrmAppdeck& f = Open();
    Select("Many");
    EXPECT_EQ(f.ViewOne->Entries().size(), 12u);
    EXPECT_EQ(f.ViewOne->oud->Caption(), "of 3");
    EXPECT_EQ(f.ViewOne->app[0]->Caption(), "P01");
    EXPECT_EQ(f.ViewOne->des[0]->Caption(), "Tom && Jerry");  // shows a plain ampersand
    EXPECT_EQ(f.ViewOne->des[1]->Caption(), "( No Description )");
    EXPECT_EQ(f.ViewOne->run[0]->HelpKeyword, exe);
    EXPECT_FALSE(f.ViewOne->pic[0]->Picture().Empty());

    f.ViewOne->Button3->Click();
    f.ViewOne->Button3->Click();
    EXPECT_EQ(f.ViewOne->UD->Position(), 3);
    EXPECT_EQ(f.ViewOne->app[0]->Caption(), "P11");
    EXPECT_EQ(f.ViewOne->app[1]->Caption(), "P12");
    // A filled slot shows its picture and texts; an empty one its frame alone.
    for (int k = 0; k < 5; ++k) {
        const bool filled = k < 2;
        EXPECT_EQ(f.ViewOne->app[k]->Caption().empty(), !filled) << k;
        for (TWinControl* c : std::initializer_list<TWinControl*>{f.ViewOne->pic[k], f.ViewOne->app[k],
                                                                  f.ViewOne->des[k], f.ViewOne->run[k],
                                                                  f.ViewOne->pinButtons[2 * k]})
            EXPECT_EQ(c->Visible(), filled) << c->Name;
    }
    f.ViewOne->Button3->Click();  // stays on the last page
    EXPECT_EQ(f.ViewOne->UD->Position(), 3);
    WORD key = VK_LEFT;
    ::SendMessageW(f.lstCat->Handle(), WM_SYSKEYDOWN, key, 1 << 29);  // Alt+Left: previous page
    EXPECT_EQ(f.ViewOne->UD->Position(), 2);

    Category("Empty", "");
    f.ReadCategory();
    Select("Empty");
    EXPECT_EQ(f.ViewOne->oud->Caption(), "of 0");
    for (TWinControl* c : std::initializer_list<TWinControl*>{f.ViewOne->pic[0], f.ViewOne->app[0],
                                                              f.ViewOne->des[0], f.ViewOne->run[0]})
        EXPECT_FALSE(c->Visible()) << c->Name;
}

TEST_F(MainWindowTest, QuickClicksOnThePagerTurnAPageEach) {
    std::string exe = test::FixturePath("echoargs.exe");
    std::string text;
    for (int i = 1; i <= 60; ++i) text += "[P" + std::to_string(100 + i) + "]\r\nLoc=" + exe + "\r\n";
    Category("Many", text);
    TfrmAppdeck& f = Open();
    Select("Many");
    ASSERT_EQ(f.ViewOne->oud->Caption(), "of 12");
    TWinControl* next = f.ViewOne->Button3;
    TWinControl* previous = f.ViewOne->Button2;
    // Two clicks within the double-click time: the second comes as a double click.
    test::SendDoubleClick(next, 5, 5);
    EXPECT_EQ(f.ViewOne->UD->Position(), 3);
    EXPECT_EQ(f.ViewOne->app[0]->Caption(), "P111");
    for (int i = 0; i < 4; ++i) test::SendDoubleClick(next, 5, 5);
    EXPECT_EQ(f.ViewOne->UD->Position(), 11);
    test::SendDoubleClick(previous, 5, 5);
    EXPECT_EQ(f.ViewOne->UD->Position(), 9);
}

// A page turn that fills every slot again leaves the slots' buttons as they
// were: none is hidden and shown again, so none repaints (each cost its
// window a hide, a show and a paint); the slots show the new entries.
TEST_F(MainWindowTest, ViewOneTurnsAFullPageWithoutRepaintingItsButtons) {
    std::string exe = test::FixturePath("echoargs.exe");
    std::string text;
    for (int i = 1; i <= 12; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "P%02d", i);
        text += std::string("[") + name + "]\r\nLoc=" + exe + "\r\nParam=-n " + std::to_string(i) + "\r\n";
    }
    Category("Many", text);
    TfrmAppdeck& f = Open();
    Select("Many");
    test::PumpPending();
    test::TPaintHooks paints;
    f.ViewOne->Button3->Click();
    test::PumpPending();
    for (int k = 0; k < TViewOnePage::kSlots; ++k) {
        for (TWinControl* c : std::initializer_list<TWinControl*>{f.ViewOne->run[k], f.ViewOne->pinButtons[2 * k],
                                                                  f.ViewOne->pinButtons[2 * k + 1]}) {
            EXPECT_TRUE(c->Visible()) << c->Name;
            EXPECT_EQ(paints.Of(c->Handle()), 0) << c->Name;
        }
        EXPECT_EQ(f.ViewOne->app[k]->Caption(), "P" + std::string(k + 6 < 10 ? "0" : "") + std::to_string(k + 6)) << k;
        EXPECT_EQ(f.ViewOne->SlotParam[k], "-n " + std::to_string(k + 6)) << k;
        EXPECT_EQ(f.ViewOne->run[k]->HelpKeyword, exe) << k;
        EXPECT_FALSE(f.ViewOne->pic[k]->Picture().Empty()) << k;
    }
    EXPECT_GT(paints.Of(f.ViewOne->slot[0]->Handle()), 0);  // the slot shows its new texts
}

TEST_F(MainWindowTest, ALaunchStartsTheProgramInItsFolderThenAppliesTheAfterLaunchSetting) {
    ForceDirectories(base.File("tools"));
    std::string exe = base.File("tools\\echo.exe");
    ASSERT_TRUE(::CopyFileW(Widen(test::FixturePath("echoargs.exe")).c_str(), Widen(exe).c_str(), FALSE));
    std::string out = base.File("launched.txt");
    Category("Tools", "[Echo]\r\nLoc=tools\\echo.exe\r\nParam=--out=\"" + out + "\" hello\r\n");
    Settings("CloseAfterLaunch=1\r\n");
    TfrmAppdeck& f = Open();
    Select("Tools");
    ASSERT_TRUE(f.ViewOne->run[0]->Visible());
    EXPECT_EQ(f.ViewOne->run[0]->HelpKeyword, exe);  // relative location completed with the program's folder
    ::SendMessageW(f.ViewOne->run[0]->Handle(), BM_CLICK, 0, 0);
    ASSERT_TRUE(test::PumpUntil([&] { return !test::ReadFileBytes(out).empty(); }, test::kProgramWaitMs));
    std::string text = test::ReadFileBytes(out);
    EXPECT_NE(text.find("cwd=" + ExcludeTrailingPathDelimiter(base.File("tools"))), std::string::npos) << text;
    EXPECT_NE(text.find("arg=hello"), std::string::npos);
    EXPECT_FALSE(f.Showing());  // closed after the launch
}

TEST_F(MainWindowTest, AfterAnImportStoredLocationsCountAsWritten) {
    std::string exe = test::FixturePath("echoargs.exe");
    ::SetEnvironmentVariableW(L"AD_BIN", Widen(ExcludeTrailingPathDelimiter(test::BinDir())).c_str());
    Category("Imported", "[Plain]\r\nLoc=" + exe + "\r\n[Expanded]\r\nLoc=%AD_BIN%\\echoargs.exe\r\n");
    TfrmAppdeck& f = Open();
    Select("Imported");
    EXPECT_EQ(f.ViewOne->Entries().size(), 2u);  // a click resolves the environment form
    f.SelectCategory();
    WaitForScan();
    ASSERT_EQ(f.ViewOne->Entries().size(), 1u);  // the import's reload takes locations as written
    EXPECT_EQ(f.ViewOne->Entries()[0].Name, "Plain");
    EXPECT_EQ(f.ViewOne->app[0]->Caption(), "Plain");
}

TEST_F(MainWindowTest, PageTurnsReleaseTheIconsTheyReplace) {
    std::string exe = test::FixturePath("echoargs.exe");
    std::string text;
    for (int i = 0; i < 10; ++i) text += "[E" + std::to_string(i) + "]\r\nLoc=" + exe + "\r\n";
    Category("Ten", text);
    TfrmAppdeck& f = Open();
    Select("Ten");
    std::vector<HICON> shown;
    for (int turn = 0; turn < 60; ++turn) {
        HICON icon = f.ViewOne->pic[0]->Picture().Icon();
        ASSERT_NE(icon, nullptr);
        shown.push_back(icon);
        f.Button2Click(turn % 2 ? f.ViewOne->Button2 : f.ViewOne->Button3);
    }
    // Every icon that left the slot was destroyed: only the one shown now lives.
    ICONINFO info;
    int alive = 0;
    for (HICON icon : shown) {
        if (icon != f.ViewOne->pic[0]->Picture().Icon() && ::GetIconInfo(icon, &info)) {
            ::DeleteObject(info.hbmColor);
            ::DeleteObject(info.hbmMask);
            ++alive;
        }
    }
    EXPECT_EQ(alive, 0);
}

TEST_F(MainWindowTest, EditingACategoryStartsNotepadOnItsQuotedPathAndWaits) {
    // A stand-in Notepad beside the program: the system finds it first.
    std::string notepad = test::BinDir() + "Notepad.exe";
    ASSERT_TRUE(::CopyFileW(Widen(test::FixturePath("echoargs.exe")).c_str(), Widen(notepad).c_str(), FALSE));
    struct Remove {
        std::string file;
        ~Remove() { RemoveFile(file); }
    } remove{notepad};
    Category("My Tools", "");
    TfrmAppdeck& f = Open();
    Select("My Tools");
    std::string out = test::BinDir() + "echoargs.out";  // the stand-in writes into the current folder
    RemoveFile(out);
    std::string cwd = GetCurrentDir();
    ::SetCurrentDirectoryW(Widen(test::BinDir()).c_str());
    f.ewn->Click();
    ::SetCurrentDirectoryW(Widen(cwd).c_str());
    ASSERT_TRUE(FileExists(out));  // it has ended: the call waited
    std::string text = test::ReadFileBytes(out);
    RemoveFile(out);
    EXPECT_NE(text.find("arg=" + base.File("ADCat\\My Tools.dat") + "\n"), std::string::npos) << text;
}

TEST_F(MainWindowTest, AFailedLaunchLeavesTheWindowAsItWas) {
    Settings("CloseAfterLaunch=1\r\n");
    TfrmAppdeck& f = Open();
    f.button5->HelpKeyword = base.File("gone\\missing.exe");
    f.button5->SetEnabled(true);
    f.button5->Click();
    EXPECT_TRUE(f.Showing());
}

TEST_F(MainWindowTest, RowActionsWorkOnTheLocationOfTheSelectedRow) {
    std::string program = base.File("prog.exe");
    test::WriteFileBytes(program, "abc");
    Category("Tools", "[Prog]\r\nLoc=" + program + "\r\nParam=-x -y\r\n");
    Settings("ViewStyle=3\r\n");
    TfrmAppdeck& f = Open();
    EXPECT_FALSE(f.btnCLoc->Enabled());  // no row selected
    Select("Tools");
    ASSERT_TRUE(test::PumpUntil([&] { return f.lv2->ItemCount() == 1 && !f.Worker->IsWorking(); }));
    ASSERT_TRUE(f.btnCLoc->Enabled());
    EXPECT_EQ(f.button5->HelpKeyword, program);
    EXPECT_EQ(f.SelectedParam, "-x -y");

    f.btnCLoc->Click();
    ASSERT_TRUE(::OpenClipboard(f.Handle()));
    auto text = static_cast<const wchar_t*>(::GlobalLock(::GetClipboardData(CF_UNICODETEXT)));
    std::wstring copied = text ? text : L"";
    ::GlobalUnlock(::GetClipboardData(CF_UNICODETEXT));
    ::CloseClipboard();
    EXPECT_EQ(copied, Widen(program + " -x -y"));

    // The online scan hashes the whole file beside the window: the click
    // returns at once and the page opens when the hash is done.
    std::vector<std::string> opened;
    std::vector<std::string> errors;
    auto saved = Application->OnOpenURL;
    auto savedErrorBox = Application->OnException;
    Application->OnOpenURL = [&](const std::string& url) { opened.push_back(url); };
    Application->OnException = [&](TObject*, const std::exception_ptr& e) {
        errors.push_back(TApplication::ExceptionMessage(e));
    };
    f.btnVirTot->Click();
    EXPECT_TRUE(opened.empty());
    ASSERT_TRUE(test::PumpUntil([&] { return opened.size() == 1u; }));
    EXPECT_EQ(opened[0],
              "https://www.virustotal.com/en/file/ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad/"
              "analysis/");  // SHA-256 of "abc"
    // A file that cannot be read: its error reaches the error box; nothing is opened.
    ASSERT_TRUE(::DeleteFileW(Widen(program).c_str()));
    f.btnVirTot->Click();
    EXPECT_TRUE(test::PumpUntil([&] { return errors.size() == 1u && !f.trdOnlineScan->IsWorking(); }));
    test::PumpPending();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("prog.exe"), std::string::npos) << errors[0];
    EXPECT_EQ(opened.size(), 1u);

    // Closed while a large file is hashed: the hash stops and nothing opens.
    std::string large = base.File("large.exe");
    test::WriteFileBytes(large, std::string(64 << 20, 'x'));
    f.button5->HelpKeyword = large;
    f.btnVirTot->Click();
    form.reset();
    test::PumpPending();
    EXPECT_EQ(opened.size(), 1u);
    Application->OnOpenURL = saved;
    Application->OnException = savedErrorBox;
}

TEST_F(MainWindowTest, TrayModeHidesTheWindowBehindAMenuOfEveryCategory) {
    std::string exe = test::FixturePath("echoargs.exe");
    std::string sixty, twoHundred;
    for (int i = 0; i < 60; ++i) sixty += "[P" + std::to_string(100 + i) + "]\r\nLoc=" + exe + "\r\n";
    for (int i = 0; i < 200; ++i) twoHundred += "[Q" + std::to_string(100 + i) + "]\r\nLoc=" + exe + "\r\n";
    std::string out = base.File("tray.txt");
    Category("A & B", "[Tom & Jerry]\r\nLoc=" + exe + "\r\nParam=--out=\"" + out + "\" x\r\n[Gone]\r\nLoc=C:\\no.exe\r\n");
    Category("Many", sixty);
    Category("Long", twoHundred);
    Category("Empty", "[Gone]\r\nLoc=C:\\no.exe\r\n");
    Settings("RAMOptimizer_Interval=15\r\n");
    TfrmAppdeck& f = Open();
    f.Button6->Click();
    EXPECT_FALSE(::IsWindowVisible(f.Handle()));
    EXPECT_TRUE(f.RAMO->Enabled());  // on by default in tray mode
    EXPECT_EQ(f.RAMO->Interval(), 15000u);
    EXPECT_FALSE(f.CatalogueChanged);

    f.CompleteMenu();  // as the menu does when it opens
    TMenuItem& root = f.TMPop->Items();
    ASSERT_EQ(root.Count(), 4);  // the categories in list order
    EXPECT_EQ(root.Items(0)->Caption, "A && B");
    ASSERT_EQ(root.Items(0)->Count(), 1);
    EXPECT_EQ(root.Items(0)->Items(0)->Caption, "Tom & Jerry");  // as stored: "&" marks a letter
    EXPECT_EQ(root.Items(1)->Caption, "Empty");
    EXPECT_EQ(root.Items(1)->Count(), 0);
    TMenuItem* longCat = root.Items(2);
    TMenuItem* many = root.Items(3);
    ASSERT_EQ(many->Count(), 60);
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(many->Items(i)->Break == TMenuBreak::mbBarBreak, i == 24 || i == 49) << i;
    for (int i = 0; i < longCat->Count(); ++i) EXPECT_EQ(longCat->Items(i)->Break, TMenuBreak::mbNone);

    // A menu item starts its program with its parameters.
    root.Items(0)->Items(0)->Click();
    ASSERT_TRUE(test::PumpUntil([&] { return !test::ReadFileBytes(out).empty(); }, test::kProgramWaitMs));
    EXPECT_NE(test::ReadFileBytes(out).find("arg=x"), std::string::npos);

    // A left press on the icon brings the window back.
    ::SendMessageW(f.Handle(), f.trayAD->CallbackMessage(), 0, WM_LBUTTONDOWN);
    EXPECT_TRUE(::IsWindowVisible(f.Handle()));
    EXPECT_FALSE(f.RAMO->Enabled());

    // Unchanged catalogue: the menu is kept; a change rebuilds it. The kept
    // item carries a mark; a rebuilt one does not (its address may be the
    // freed one's, so the address says nothing).
    root.Items(0)->Tag = 4711;
    f.SendToTray();
    EXPECT_EQ(root.Items(0)->Tag, 4711);
    f.trayADClick(f.trayAD);
    f.CatalogueChanged = true;
    f.SendToTray();
    f.CompleteMenu();
    ASSERT_GT(root.Count(), 0);
    EXPECT_NE(root.Items(0)->Tag, 4711);
    f.trayADClick(f.trayAD);
}

TEST_F(MainWindowTest, TheTrayMenuShowsAtOnceAndItsProgramIconsFollow) {
    std::string exe = test::FixturePath("echoargs.exe");
    std::string programs;
    for (int i = 0; i < 40; ++i) programs += "[P" + std::to_string(100 + i) + "]\r\nLoc=" + exe + "\r\n";
    Category("One", programs);
    Category("Two", "[Q]\r\nLoc=" + exe + "\r\n");
    TfrmAppdeck& f = Open();
    auto launchItems = [&] {
        std::vector<TMenuItem*> items;
        TMenuItem& root = f.TMPop->Items();
        for (int c = 0; c < root.Count(); ++c)
            for (int i = 0; i < root.Items(c)->Count(); ++i) items.push_back(root.Items(c)->Items(i));
        return items;
    };
    auto allHaveSmallBitmaps = [&] {
        std::vector<TMenuItem*> items = launchItems();
        return !items.empty() && std::all_of(items.begin(), items.end(), [](TMenuItem* item) {
            BITMAP bm{};
            return item->Bitmap && ::GetObjectW(item->Bitmap.Get(), sizeof bm, &bm) && bm.bmWidth == 16;
        });
    };
    f.Button6->Click();  // tray mode: the menu is built, the icons are fetched by the worker
    f.CompleteMenu();
    ASSERT_EQ(launchItems().size(), 41u);
    EXPECT_TRUE(f.TMPop->Items().Items(0)->Bitmap);  // the category's folder picture comes at once
    ASSERT_TRUE(test::WaitForTrayMenu(f));
    EXPECT_TRUE(allHaveSmallBitmaps());
    // The built menu carries them: an item the skin draws through the program
    // item it names, an item the system draws as its bitmap.
    std::vector<TMenuItem*> commands;
    OwnedMenu menu = f.TMPop->BuildMenu(commands);
    HMENU one = ::GetSubMenu(menu.Get(), 0);
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_BITMAP | MIIM_DATA | MIIM_FTYPE;
    ASSERT_TRUE(::GetMenuItemInfoW(one, 39, TRUE, &info));
    TMenuItem* program = f.TMPop->Items().Items(0)->Items(39);
    EXPECT_EQ(info.dwItemData, reinterpret_cast<ULONG_PTR>(program));
    EXPECT_EQ(info.hbmpItem, (info.fType & MFT_OWNERDRAW) ? nullptr : program->Bitmap.Get());
    if (std::getenv("AD_SCREENSHOT_DIR")) {
        // A picture of the open menu with its first submenu, for people to look at.
        f.trayADClick(f.trayAD);
        test::SaveOpenTrayMenu(f, [] { test::SaveScreenshot(::GetDesktopWindow(), "frmAppdeck-traymenu.bmp"); });
        f.SendToTray();
    }

    // A rebuild while the icons are being fetched replaces the run: the new items get theirs.
    f.trayADClick(f.trayAD);
    f.CatalogueChanged = true;
    f.SendToTray();
    f.trayADClick(f.trayAD);
    f.CatalogueChanged = true;
    f.SendToTray();
    ASSERT_TRUE(test::WaitForTrayMenu(f));
    EXPECT_EQ(launchItems().size(), 41u);
    EXPECT_TRUE(allHaveSmallBitmaps());
    f.trayADClick(f.trayAD);
}

// The tray menu's files are read by a worker. A rebuild asked for while it
// reads (a category changed meanwhile) reads them again, and the menu opened
// by a right press before the reading has ended waits for it: it shows every
// category and program, the change included.
TEST_F(MainWindowTest, TheTrayMenuOpensWholeAndCurrentWhileItsFilesAreRead) {
    std::string exe = test::FixturePath("echoargs.exe");
    Category("One", "[P1]\r\nLoc=" + exe + "\r\n");
    Category("Two", "[Q1]\r\nLoc=" + exe + "\r\n[Q2]\r\nLoc=" + exe + "\r\n");
    TfrmAppdeck& f = Open();
    // The first reading, once it has read the files, waits until the menu is opened.
    OwnedKernelHandle opened(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    auto first = std::make_shared<std::atomic<bool>>(true);
    f.trdMenuRead->OnWork = [work = f.trdMenuRead->OnWork, first, event = opened.Get()](TBackgroundWorker* w) {
        work(w);
        if (first->exchange(false)) ::WaitForSingleObject(event, 10000);
    };
    f.TMPop->OnPopup = [popup = f.TMPop->OnPopup, event = opened.Get()](TObject* s) {
        ::SetEvent(event);
        popup(s);
    };
    f.Button6->Click();
    ASSERT_TRUE(f.trdMenuRead->IsWorking());
    // Back, a program is added to "One", and to the tray again.
    f.trayADClick(f.trayAD);
    Category("One", "[P1]\r\nLoc=" + exe + "\r\n[P2]\r\nLoc=" + exe + "\r\n");
    f.CatalogueChanged = true;
    f.SendToTray();

    // A right press on the icon: what the open menu shows.
    int shownCategories = -1;
    std::vector<int> shownPrograms;
    {
        test::WhileModal driver([&] {
            HWND menuWindow = ::FindWindowW(L"#32768", nullptr);
            if (!menuWindow || !::IsWindowVisible(menuWindow)) return false;
            HMENU menu = reinterpret_cast<HMENU>(::SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
            shownCategories = ::GetMenuItemCount(menu);
            for (int c = 0; c < shownCategories; ++c) shownPrograms.push_back(::GetMenuItemCount(::GetSubMenu(menu, c)));
            ::EndMenu();
            return true;
        });
        ::SendMessageW(f.Handle(), f.trayAD->CallbackMessage(), 0, WM_RBUTTONDOWN);
    }
    EXPECT_EQ(shownCategories, 2);
    EXPECT_EQ(shownPrograms, (std::vector<int>{2, 2}));
    TMenuItem& root = f.TMPop->Items();
    ASSERT_EQ(root.Count(), 2);
    ASSERT_EQ(root.Items(0)->Count(), 2);
    EXPECT_EQ(root.Items(0)->Items(1)->Caption, "P2");
    EXPECT_EQ(root.Items(1)->Items(1)->Caption, "Q2");
    ASSERT_TRUE(test::WaitForTrayMenu(f));
    f.trayADClick(f.trayAD);
}

// A rebuild while the previous menu's icons are still being fetched does not
// wait for that fetch: it is asked to stop, and the new items get their icons
// once it has ended.
TEST_F(MainWindowTest, ARebuildDoesNotWaitForTheReplacedMenusIcons) {
    std::string exe = test::FixturePath("echoargs.exe");
    Category("One", "[P1]\r\nLoc=" + exe + "\r\n[P2]\r\nLoc=" + exe + "\r\n");
    TfrmAppdeck& f = Open();
    // The first fetch is held before its first icon (for at most 10 s).
    OwnedKernelHandle release(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    auto first = std::make_shared<std::atomic<bool>>(true);
    auto held = std::make_shared<std::atomic<bool>>(false);
    f.trdMenuIcons->OnWork = [work = f.trdMenuIcons->OnWork, first, held, event = release.Get()](TBackgroundWorker* w) {
        if (first->exchange(false)) {
            *held = true;
            ::WaitForSingleObject(event, 10000);
            *held = false;
        }
        work(w);
    };
    f.Button6->Click();
    f.CompleteMenu();
    ASSERT_TRUE(test::PumpUntil([&] { return held->load(); }));
    f.trayADClick(f.trayAD);
    Category("One", "[P1]\r\nLoc=" + exe + "\r\n[P2]\r\nLoc=" + exe + "\r\n[P3]\r\nLoc=" + exe + "\r\n");
    f.CatalogueChanged = true;
    f.SendToTray();
    f.CompleteMenu();
    TMenuItem* one = f.TMPop->Items().Items(0);
    ASSERT_EQ(one->Count(), 3);
    EXPECT_TRUE(held->load());  // the rebuild did not wait for the fetch it replaced
    ::SetEvent(release.Get());
    ASSERT_TRUE(test::WaitForTrayMenu(f));
    for (int i = 0; i < one->Count(); ++i) {
        BITMAP bm{};
        EXPECT_TRUE(one->Items(i)->Bitmap && ::GetObjectW(one->Items(i)->Bitmap.Get(), sizeof bm, &bm) &&
                    bm.bmWidth == 16)
            << i;
    }
    f.trayADClick(f.trayAD);
}

TEST_F(MainWindowTest, TheHotKeySwitchesModesAndMinimisingCanGoToTheTray) {
    Settings("RAMOptimizer=0\r\nMin2TrayMode=1\r\n");
    TfrmAppdeck& f = Open();
    ::SendMessageW(f.Handle(), WM_HOTKEY, 212, 0);
    EXPECT_FALSE(::IsWindowVisible(f.Handle()));
    EXPECT_FALSE(f.RAMO->Enabled());
    ::SendMessageW(f.Handle(), WM_HOTKEY, 99, 0);  // another id: nothing
    EXPECT_FALSE(::IsWindowVisible(f.Handle()));
    ::SendMessageW(f.Handle(), WM_HOTKEY, 212, 0);
    EXPECT_TRUE(::IsWindowVisible(f.Handle()));

    ASSERT_TRUE(Application->OnMinimize);
    Application->OnMinimize(Application);
    EXPECT_FALSE(::IsWindowVisible(f.Handle()));
    f.trayADClick(f.trayAD);
    f.RAMOTimer(f.RAMO);  // one trimming pass runs without complaint
}

// After an import the list is filled anew with no row selected: the row
// actions are disabled and act on nothing (they used to act on the program
// the previous list had selected).
TEST_F(MainWindowTest, RowActionsNeedARowOfTheListShown) {
    std::string exe = test::FixturePath("echoargs.exe");
    TfrmAppdeck& f = OpenOneProgramInReportView(exe);
    ASSERT_TRUE(f.btnHash->Enabled());
    Category("( IMPORTED )", "[Other]\r\nLoc=" + exe + "\r\n");
    f.ReadCategory();
    f.lstCat->SetItemIndex(f.lstCat->Items().IndexOf("( IMPORTED )"));
    f.SelectCategory();
    ASSERT_TRUE(test::PumpUntil([&] { return f.lv2->ItemCount() == 1 && !f.Worker->IsWorking(); }));
    test::PumpPending();
    EXPECT_LT(f.lv2->SelectedIndex(), 0);
    for (TButton* b : {f.button5, f.btnft, f.button7, f.button9, f.btnProp, f.btnedit, f.btnremove, f.btnAppPath,
                       f.btnCS, f.btnCLoc, f.btnVirTot, f.btnHash})
        EXPECT_FALSE(b->Enabled()) << b->Name;
    EXPECT_EQ(f.button5->HelpKeyword, "");
    EXPECT_EQ(f.Label1->Caption(), "");
    int dialogs = 0;
    test::WhileModal closeDialog([&] {
        if (TForm* modal = test::WhileModal::ActiveForm<TForm>(); modal && modal != &f) {
            ++dialogs;
            modal->Close();
        }
        return false;
    });
    std::vector<std::string> opened;
    auto saved = Application->OnOpenURL;
    Application->OnOpenURL = [&](const std::string& url) { opened.push_back(url); };
    f.btnHash->Click();
    f.btnVirTot->Click();
    f.btnAppPath->Click();
    test::PumpPending();
    Application->OnOpenURL = saved;
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(opened.empty());
    // Choosing a row enables them again for that row.
    f.lv2->SetSelectedIndex(0);
    f.lv2Click(f.lv2);
    EXPECT_TRUE(f.btnHash->Enabled());
    EXPECT_EQ(f.Label1->Caption(), "Other");
}

// The counters of views 2/3 show their whole number: 300 programs read "300".
TEST_F(MainWindowTest, TheCountersShowTheirWholeNumbers) {
    std::string exe = test::FixturePath("echoargs.exe");
    std::string big;
    for (int i = 0; i < 300; ++i) big += "[P" + std::to_string(1000 + i) + "]\r\nLoc=" + exe + "\r\n";
    for (int i = 0; i < 1200; ++i) big += "[G" + std::to_string(1000 + i) + "]\r\nLoc=C:\\nowhere\\g.exe\r\n";
    Category("Big", big);
    Settings("ViewStyle=3\r\n");
    TfrmAppdeck& f = Open();
    Select("Big");
    ASSERT_TRUE(test::PumpUntil([&] { return f.lv2->ItemCount() == 300 && !f.Worker->IsWorking(); }, 20000));
    test::PumpPending();
    EXPECT_EQ(f.totava->Caption(), "300");
    EXPECT_EQ(f.totnava->Caption(), "1200");
    for (TLabel* label : {f.totava, f.totnava, f.lblava, f.lblnava}) {
        WindowDC dc(nullptr);
        SelectObjectScope font(dc.Get(), label->EffectiveFont().Handle());
        std::wstring text = label->WideText();
        SIZE extent{};
        ::GetTextExtentPoint32W(dc.Get(), text.c_str(), static_cast<int>(text.size()), &extent);
        EXPECT_GE(label->Width(), extent.cx) << label->Name;
        EXPECT_GE(label->ClientWidth(), extent.cx) << label->Name;
    }
    test::SaveScreenshot(f.Handle(), "frmAppdeck-counters.bmp");
}

// Started in view 3, the page of views 2/3 lies inside the tab control's
// frame (its right and bottom edges show), as after a visit to view 1.
TEST_F(MainWindowTest, StartedInViewThreeThePageLiesInsideTheTabFrame) {
    Settings("ViewStyle=3\r\n");
    TfrmAppdeck& f = Open();
    test::PumpPending();
    auto pageArea = [&] {
        RECT r{};
        ::GetClientRect(f.PageControl1->Handle(), &r);
        ::SendMessageW(f.PageControl1->Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
        return r;
    };
    auto sheet = [&] {
        RECT r{};
        ::GetWindowRect(f.vs2Sht->Handle(), &r);
        ::MapWindowPoints(nullptr, f.PageControl1->Handle(), reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    RECT expected = pageArea(), shown = sheet();
    EXPECT_EQ(shown.left, expected.left);
    EXPECT_EQ(shown.top, expected.top);
    EXPECT_EQ(shown.right, expected.right);
    EXPECT_EQ(shown.bottom, expected.bottom);
    test::SaveScreenshot(f.Handle(), "frmAppdeck-view3-start.bmp");
    f.vs1->Click();
    f.vs3->Click();
    test::PumpPending();
    RECT after = sheet();
    EXPECT_EQ(after.right, expected.right);
    EXPECT_EQ(after.bottom, expected.bottom);
}

// The main window as a person finds it, active: its title in the active
// state, its client painted as it paints when asked (no part left black), the
// form's own colour on its bare background, clicks on the client reaching
// the controls and clicks on the title reaching the border window.
void ExpectShownWholeAndActive(TfrmAppdeck& f) {
    // What the message loop still has to do (a timer's new status text and
    // its paint) is done first, as it is before a person looks: a busy machine
    // can leave such a paint queued between the two reads below.
    ASSERT_TRUE(test::PumpUntilPainted(f.Handle())) << "the window's paints did not end";
    HWND wnd = f.Handle();
    ASSERT_EQ(::GetActiveWindow(), wnd);
    ASSERT_FALSE(::IsIconic(wnd));
    skin::forms::TSkinProvider* p = skin::forms::TSkinProvider::OfWindow(wnd);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->FormActive(), 1);

    const test::TPrintedImage shown = test::ClientPixels(wnd);
    ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const test::TPrintedImage painted = test::ClientPixels(wnd);
    ASSERT_EQ(shown.Pixels.size(), painted.Pixels.size());
    size_t differing = 0;
    // Colours only: the copy's fourth byte is whatever the last drawing left
    // there (an icon drawn with its alpha sets it), and the screen shows none.
    for (size_t i = 0; i < shown.Pixels.size(); ++i)
        differing += (shown.Pixels[i] & 0xFFFFFFu) != (painted.Pixels[i] & 0xFFFFFFu);
    EXPECT_EQ(differing, 0u);
    // A bare point of the client: the form's own background.
    POINT bare{-1, -1};
    for (int y = 4; y < shown.Height && bare.x < 0; y += 9)
        for (int x = 4; x < shown.Width && bare.x < 0; x += 9)
            if (::ChildWindowFromPointEx(wnd, POINT{x, y}, CWP_SKIPINVISIBLE) == wnd) bare = {x, y};
    ASSERT_GE(bare.x, 0);
    EXPECT_EQ(painted.At(bare.x, bare.y), COLORREF(p->Painter().FormColor() & 0xFFFFFF));

    POINT list{f.lstCat->Width() / 2, f.lstCat->Height() / 2};
    ::ClientToScreen(f.lstCat->Handle(), &list);
    EXPECT_EQ(::WindowFromPoint(list), f.lstCat->Handle());
    skin::forms::TSkBorderForm* border = p->BorderForm();
    ASSERT_TRUE(border && border->Handle());
    RECT image{};
    ::GetWindowRect(border->Handle(), &image);
    const TRect& min = p->Captions().Element(skin::forms::ceMin).Rect;  // left of it lies plain title
    EXPECT_EQ(::WindowFromPoint(POINT{image.left + min.Left - 3, image.top + min.Top + 2}), border->Handle());
}

// The system activates the window while another program has the foreground
// (its OnShow focuses the category list while it is still hidden): the title
// is active from the first show on.
TEST_F(MainWindowTest, TheWindowShowsActiveFromItsFirstShow) {
    test::TForeignForeground other;
    TfrmAppdeck& f = Open();
    ExpectShownWholeAndActive(f);
}

// The window opened as the application's main form (the minimise event is
// the main form's) with "Min2TrayMode" on, until the scope ends.
struct TMainFormInTrayMode {
    explicit TMainFormInTrayMode(MainWindowTest& test) : Form(OpenWithMinimiseToTray(test)) {
        Application->MainForm = &Form;
    }
    ~TMainFormInTrayMode() { Application->MainForm = saved; }
    static TfrmAppdeck& OpenWithMinimiseToTray(MainWindowTest& test) {
        test.Settings("RAMOptimizer=0\r\nMin2TrayMode=1\r\n");
        return test.Open();
    }
    TForm* saved = Application->MainForm;
    TfrmAppdeck& Form;
};

// With "Min2TrayMode" on a real minimise hides a window that is still
// minimised; the tray icon and the hot key each bring it back restored, in
// front, active, painted and taking clicks, as they do after the Tray Mode
// button. Another program has the foreground meanwhile, as it has while the
// window is in the tray. The hot key then toggles between the tray and the
// restored window.
TEST_F(MainWindowTest, BackFromTheTrayTheWindowIsRestoredActivePaintedAndTakesClicks) {
    TMainFormInTrayMode mainForm(*this);
    TfrmAppdeck& f = mainForm.Form;
    test::TForeignForeground other;
    auto restoredInFront = [&] {
        return ::IsWindowVisible(f.Handle()) && !::IsIconic(f.Handle()) && ::GetForegroundWindow() == f.Handle();
    };
    auto minimise = [&] { ::ShowWindow(f.Handle(), SW_MINIMIZE); };
    auto trayMode = [&] { f.Button6->Click(); };
    auto trayIcon = [&] { ::SendMessageW(f.Handle(), f.trayAD->CallbackMessage(), 0, WM_LBUTTONDOWN); };
    auto hotKey = [&] { ::SendMessageW(f.Handle(), WM_HOTKEY, 212, 0); };
    const struct {
        const char* how;
        std::function<void()> toTray, back;
    } ways[] = {
        {"minimised, back by the tray icon", minimise, trayIcon},
        {"minimised, back by the hot key", minimise, hotKey},
        {"Tray Mode button, back by the tray icon", trayMode, trayIcon},
        {"Tray Mode button, back by the hot key", trayMode, hotKey},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        way.toTray();
        test::PumpPending();
        ASSERT_FALSE(::IsWindowVisible(f.Handle()));  // in the tray
        other.TakeForeground();
        way.back();
        test::PumpPending();
        EXPECT_TRUE(restoredInFront());
        EXPECT_EQ(f.WindowState(), TWindowState::wsNormal);
        ExpectShownWholeAndActive(f);
    }
    hotKey();
    EXPECT_FALSE(::IsWindowVisible(f.Handle()));
    hotKey();
    test::PumpPending();
    EXPECT_TRUE(::IsWindowVisible(f.Handle()));
    EXPECT_FALSE(::IsIconic(f.Handle()));
}

// Under a window manager (in the test's copy on its display): the launcher in
// Tray Mode, the user at work in another program (xmessage, clicked), then a
// real click on the tray icon. The launcher is back, the window manager's
// active window with the display's focus, and a key typed reaches it. Before,
// the window manager kept the keyboard on xmessage, and keys reached neither.
TEST_F(MainWindowTest, BackFromTheTrayByAClickUnderAWindowManagerTheLauncherHasTheKeyboard) {
    if (!test::RunsInWindowManagerCopy()) return;
    TMainFormInTrayMode mainForm(*this);
    TfrmAppdeck& f = mainForm.Form;
    const test::THostProgram elsewhere(L"/usr/bin/xmessage -timeout 60 -geometry 300x120+100+600 elsewhere");
    ASSERT_TRUE(elsewhere);
    ASSERT_TRUE(test::PumpUntil([] { return !test::HostShellOutput(L"xdotool search --onlyvisible --name xmessage").empty(); },
                                20000))
        << "xmessage did not show";
    const auto click = [](POINT at) {
        test::RunXTool("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1");
    };
    DWORD iconClickSeen = 0;  // when the last click on the icon had shown its effect
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        f.Button6->Click();  // Tray Mode
        test::PumpUntil([&] { return !::IsWindowVisible(f.Handle()); }, 10000);
        ASSERT_FALSE(::IsWindowVisible(f.Handle()));
        click({250, 660});
        test::PumpUntil([] { return test::XActiveWindowName() == "xmessage"; }, 15000);
        ASSERT_EQ(test::XActiveWindowName(), "xmessage");
        // The icon: the first of Wine's tray window.
        HWND shell = nullptr;
        ASSERT_TRUE(test::PumpUntil(
            [&] { return (shell = ::FindWindowW(nullptr, L"Wine System Tray")) && ::IsWindowVisible(shell); }));
        POINT icon{::GetSystemMetrics(SM_CXSMICON) / 2 + 2, ::GetSystemMetrics(SM_CYSMICON) / 2 + 2};
        ::ClientToScreen(shell, &icon);
        // Apart from the last click on the icon (whose time stamp is no later
        // than its effect), so that the two make no double click.
        if (iconClickSeen)
            test::PumpUntil([&] { return ::GetTickCount() - iconClickSeen > ::GetDoubleClickTime(); },
                            test::kMarkerWaitMs);
        click(icon);
        test::PumpUntil([&] { return ::IsWindowVisible(f.Handle()) != FALSE; }, 15000);
        iconClickSeen = ::GetTickCount();
        test::PumpUntil([&] { return test::XActiveWindowName() == f.Caption(); }, 15000);
        ASSERT_TRUE(::IsWindowVisible(f.Handle()));
        EXPECT_EQ(::GetForegroundWindow(), f.Handle());
        EXPECT_EQ(test::XActiveWindowName(), f.Caption()) << "the window manager's active window";
        EXPECT_EQ(test::XFocusName(), f.Caption()) << "the X focus";
        const HWND focus = ::GetFocus();
        ASSERT_TRUE(focus);
        int keys = 0;
        TWindowSubclass spy(focus, [&](TMessage& m) {
            if (m.Msg == WM_KEYDOWN && m.WParam == VK_SHIFT) ++keys;
            return false;
        });
        test::RunXTool("key shift");
        test::PumpUntil([&] { return keys > 0; }, 10000);
        EXPECT_EQ(keys, 1) << "the key typed";
        // The restore's own later steps (its timers, none longer than the
        // 500 ms the kept window lives) have run once a 500 ms timer set now
        // has ticked; what they asked of the display has then reached the
        // window manager and been handled.
        ASSERT_TRUE(test::PumpUntilTimerTicked(500));
        ASSERT_TRUE(test::WindowManagerCaughtUp()) << "the window manager did not answer";
        EXPECT_EQ(test::XFocusName(), f.Caption()) << "the X focus a moment later";
    }
}

// When the notification area will not take the icon (none exists, or it
// refuses: here it holds one of the same identity already), the window is
// not hidden with no way back: Tray Mode, the hot key and a minimise with
// "Min2TrayMode" leave it shown (the minimised one minimised), and the user is
// told once.
TEST_F(MainWindowTest, WithoutAnIconTheTrayModesLeaveTheWindowReachable) {
    TMainFormInTrayMode mainForm(*this);
    TfrmAppdeck& f = mainForm.Form;
    NOTIFYICONDATAW taken = f.trayAD->NotifyData();
    ASSERT_TRUE(::Shell_NotifyIconW(NIM_ADD, &taken));
    struct TGiveBack {
        NOTIFYICONDATAW& data;
        ~TGiveBack() { ::Shell_NotifyIconW(NIM_DELETE, &data); }
    } giveBack{taken};
    const struct {
        const char* how;
        std::function<void()> toTray;
        bool minimised;
    } ways[] = {
        {"the Tray Mode button", [&] { f.Button6->Click(); }, false},
        {"the hot key", [&] { ::SendMessageW(f.Handle(), WM_HOTKEY, 212, 0); }, false},
        {"a minimise", [&] { ::ShowWindow(f.Handle(), SW_MINIMIZE); }, true},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        way.toTray();
        test::PumpPending();
        EXPECT_TRUE(::IsWindowVisible(f.Handle()));
        EXPECT_EQ(::IsIconic(f.Handle()) != FALSE, way.minimised);
        EXPECT_FALSE(f.trayAD->IconShown());
        EXPECT_FALSE(f.RAMO->Enabled());
        ::ShowWindow(f.Handle(), SW_RESTORE);
    }
    EXPECT_EQ(boxes.size(), 1u) << "told once";
    // Once the icon can show, Tray Mode hides the window again.
    ::Shell_NotifyIconW(NIM_DELETE, &taken);
    f.Button6->Click();
    EXPECT_FALSE(::IsWindowVisible(f.Handle()));
    EXPECT_TRUE(f.trayAD->IconShown());
    f.trayADClick(f.trayAD);
}

// Files named on the command line go at the first show to the category
// selected then, or, with none selected (as after start-up), to the import's
// category, made and selected as the import makes it, with or without a
// catalogue. Only when none of them could be added is the user told so. The
// program's and the skin engine's switches are no files: alone they add no
// category and bring no warning. In Read Only mode nothing is added and
// nothing is said. A return from the tray shows the window again and adds
// nothing more.
TEST_F(MainWindowTest, CommandLineFilesGoToTheSelectedOrTheImportCategoryAtTheFirstShow) {
    const struct {
        const char* name;
        bool catalogue;
        bool readOnly;
        const char* selected;            // chosen before the first show
        std::vector<std::string> files;  // in the program's folder, or a switch ("/...", "-...")
        const char* category;            // where they go; "" when nothing may be added
        std::vector<std::string> sections;
        bool told;
    } cases[] = {
        {"with a catalogue", true, false, "", {"tool.exe", "notes.txt"}, "( IMPORTED )", {"tool"}, false},
        {"without a catalogue", false, false, "", {"tool.exe"}, "( IMPORTED )", {"tool"}, false},
        {"a category selected", true, false, "Tools", {"tool.exe"}, "Tools", {"tool"}, false},
        {"no program among them", true, false, "", {"notes.txt", "run.bat"}, "( IMPORTED )", {}, true},
        {"read only", true, true, "", {"tool.exe"}, "", {}, false},
        {"the skin engine's version switch alone", true, false, "", {"/skver"}, "", {}, false},
        {"switches alone, without a catalogue", false, false, "", {"/SKVER", "/acpreview"}, "", {}, false},
        {"switches beside a program",
         true,
         false,
         "",
         {"/SkVer", "tool.exe", "-TrayMode", "/acpreview"},
         "( IMPORTED )",
         {"tool"},
         false},
        {"a switch beside a file that is no program", true, false, "", {"/skver", "notes.txt"}, "( IMPORTED )", {}, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = base.File("case" + std::to_string(++n) + "\\");
        ForceDirectories(dir);
        for (const char* file : {"tool.exe", "notes.txt", "run.bat"})
            ASSERT_TRUE(::CopyFileW(Widen(test::FixturePath("echoargs.exe")).c_str(), Widen(dir + file).c_str(), FALSE));
        if (c.catalogue) {
            ForceDirectories(dir + "ADCat");
            test::WriteFileBytes(dir + "ADCat\\Tools.dat", "");
        }
        test::WriteFileBytes(dir + "Appdeck.ini",
                             std::string("[Settings]\r\nRAMOptimizer=0\r\n") + (c.readOnly ? "ReadOnlyMode=1\r\n" : ""));
        boxes.clear();
        form.reset(CreateForm<TfrmAppdeck>(nullptr, dir));
        TfrmAppdeck& f = *form;
        for (const std::string& file : c.files)
            f.Arguments.push_back(Widen(file[0] == '/' || file[0] == '-' ? file : dir + file));
        if (*c.selected) f.lstCat->SetItemIndex(f.lstCat->Items().IndexOf(c.selected));
        f.Show();
        test::PumpPending();
        WaitForScan();

        EXPECT_EQ(boxes.size(), c.told ? 1u : 0u);
        EXPECT_EQ(f.SelectedCategory(), c.category);
        const std::string tools = dir + "ADCat\\Tools.dat";
        const bool toTools = std::string(c.category) == "Tools";
        if (c.catalogue && !toTools) {
            EXPECT_EQ(FileSize(tools), 0);
        }
        if (!*c.category) {
            EXPECT_FALSE(FileExists(dir + "ADCat\\( IMPORTED ).dat"));
            EXPECT_LT(f.lstCat->Items().IndexOf("( IMPORTED )"), 0);
            continue;
        }
        const std::string file = dir + "ADCat\\" + c.category + ".dat";
        EXPECT_EQ(TIniFile(file).ReadSections(), c.sections);
        if (!c.sections.empty()) {
            EXPECT_EQ(TIniFile(file).ReadString("tool", "Loc", ""), "tool.exe");
        }

        // Back from the tray with another category chosen, nothing more is added.
        if (c.catalogue) {
            Select(toTools ? "( IMPORTED )" : "Tools");
            f.SendToTray();
            f.trayADClick(f.trayAD);
            test::PumpPending();
            EXPECT_TRUE(::IsWindowVisible(f.Handle()));
            EXPECT_EQ(TIniFile(tools).ReadSections().size(), toTools ? 1u : 0u);
            EXPECT_EQ(TIniFile(file).ReadSections(), c.sections);
        }
    }
}

// The visible window of this thread with the given class, or null.
HWND ShownThreadWindow(const wchar_t* className) {
    struct Search {
        const wchar_t* name;
        HWND found;
    } search{className, nullptr};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND w, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            wchar_t name[64] = {};
            ::GetClassNameW(w, name, 64);
            if (std::wstring(name) != s->name || !::IsWindowVisible(w)) return TRUE;
            s->found = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The warning that nothing was added waits for the main window: it shows over
// the shown window, owned by it and centred on it, never alone on the screen
// before the window is there.
TEST_F(MainWindowTest, TheNothingAddedWarningShowsOverTheShownMainWindow) {
    test::WriteFileBytes(base.File("notes.txt"), "not a program");
    Settings("RAMOptimizer=0\r\n");
    form.reset(CreateForm<TfrmAppdeck>(nullptr, base.Path()));
    TfrmAppdeck& f = *form;
    f.Arguments = {Widen(base.File("notes.txt"))};
    Application->OnMessageBox = nullptr;  // the program's own box
    struct Seen {
        std::string text;
        HWND owner;
        bool mainShown;
        POINT boxCentre;
        RECT main;
    };
    std::optional<Seen> seen;
    test::WhileModal closer([&] {
        HWND box = ShownThreadWindow(L"TMessageForm");
        if (!box) return false;
        auto* form = dynamic_cast<TMessageForm*>(TWinControl::FromHandle(box));
        RECT r{}, main{};
        ::GetWindowRect(box, &r);
        ::GetWindowRect(f.Handle(), &main);
        seen = Seen{form ? form->Message->Caption() : std::string(), ::GetWindow(box, GW_OWNER),
                    ::IsWindowVisible(f.Handle()) != FALSE, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2},
                    main};
        ::PostMessageW(box, WM_CLOSE, 0, 0);
        return true;
    });
    f.Show();
    ASSERT_TRUE(test::PumpUntil([&] { return seen.has_value() && !ShownThreadWindow(L"TMessageForm"); }));
    EXPECT_TRUE(StartsText("Nothing was added", seen->text)) << seen->text;
    EXPECT_TRUE(seen->mainShown);
    EXPECT_EQ(seen->owner, f.Handle());
    EXPECT_TRUE(::PtInRect(&seen->main, seen->boxCentre));
}

// In Read Only mode the category list moves up into the place of the hidden
// buttons whether or not a file is named on the command line, and it stays
// there when the window is laid out again (a restore after minimising). The
// settings file is an old one: no paint reads it again.
TEST_F(MainWindowTest, ReadOnlyModeLaysTheCategoryListOutTheSameWithOrWithoutACommandLineFile) {
    Settings("ReadOnlyMode=1\r\nRAMOptimizer=0\r\n");
    AgeSettings();
    ASSERT_TRUE(::CopyFileW(Widen(test::FixturePath("echoargs.exe")).c_str(), Widen(base.File("tool.exe")).c_str(),
                            FALSE));
    for (bool withFile : {false, true}) {
        SCOPED_TRACE(withFile ? "a file on the command line" : "no argument");
        form.reset(CreateForm<TfrmAppdeck>(nullptr, base.Path()));
        TfrmAppdeck& f = *form;
        if (withFile) f.Arguments = {Widen(base.File("tool.exe"))};
        f.Show();
        test::PumpPending();
        // The list's place as its window has it, in the form's client area.
        auto listPlace = [&] {
            RECT r{};
            ::GetWindowRect(f.lstCat->Handle(), &r);
            ::MapWindowPoints(nullptr, f.Handle(), reinterpret_cast<POINT*>(&r), 2);
            return r;
        };
        const int top = f.ResizeKit1->ScaleY(40);
        const int bottom = f.Button20->Top() - f.ResizeKit1->ScaleY(5);
        EXPECT_TRUE(f.ReadOnlyView);
        EXPECT_FALSE(f.btnAdd->Visible());
        EXPECT_EQ(listPlace().top, top);
        EXPECT_EQ(listPlace().bottom, bottom);
        ::ShowWindow(f.Handle(), SW_MINIMIZE);
        test::PumpPending();
        ::ShowWindow(f.Handle(), SW_RESTORE);
        test::PumpPending();
        EXPECT_EQ(listPlace().top, top);
        EXPECT_EQ(listPlace().bottom, bottom);
    }
}

// In Read Only mode the editing buttons are hidden and their keys do nothing:
// Del keeps the entry and Ctrl+Enter opens no editor.
TEST_F(MainWindowTest, ReadOnlyModeTurnsTheEditingKeysOff) {
    std::string exe = test::FixturePath("echoargs.exe");
    Category("Tools", "[Tool]\r\nLoc=" + exe + "\r\n");
    Settings("ViewStyle=3\r\nReadOnlyMode=1\r\nVS23DConfirm=0\r\n");
    TfrmAppdeck& f = Open();
    f.LoadViewOptions();
    ASSERT_TRUE(f.ReadOnlyView);
    Select("Tools");
    ASSERT_TRUE(test::PumpUntil([&] { return f.lv2->ItemCount() == 1 && !f.Worker->IsWorking(); }));
    f.lv2->SetSelectedIndex(0);
    int editors = 0;
    test::WhileModal closeEditor([&] {
        if (TForm* modal = test::WhileModal::ActiveForm<TForm>(); modal && modal != &f) {
            ++editors;
            modal->Close();
        }
        return false;
    });
    ::SendMessageW(f.lv2->Handle(), WM_KEYDOWN, VK_DELETE, 0);
    f.btnremove->Click();
    WORD key = VK_RETURN;
    f.lv2->OnKeyDown(f.lv2, key, ssCtrl);
    f.btnedit->Click();
    test::PumpPending();
    EXPECT_EQ(editors, 0);
    EXPECT_TRUE(TIniFile(base.File("ADCat\\Tools.dat")).SectionExists("Tool"));
    EXPECT_TRUE(boxes.empty());
}

// Closing writes the view style; where the settings file cannot be written the
// failure is reported once and the window closes all the same (also when a
// launch asks for it).
TEST_F(MainWindowTest, AnUnwritableSettingsFileDoesNotKeepTheWindowOpen) {
    for (bool afterLaunch : {false, true}) {
        SCOPED_TRACE(afterLaunch ? "after a launch" : "closed");
        std::string exe = test::FixturePath("echoargs.exe");
        ::SetFileAttributesW(Widen(base.File("Appdeck.ini")).c_str(), FILE_ATTRIBUTE_NORMAL);
        OpenOneProgramInReportView(exe);  // view 3: closing would store 3
        TfrmAppdeck& f = *form;
        if (afterLaunch) {
            Settings("ViewStyle=3\r\nCloseAfterLaunch=1\r\n");
            f.vs2->Click();  // a view other than the stored one
            ASSERT_TRUE(test::PumpUntil([&] { return f.lv2->ItemCount() == 1 && !f.Worker->IsWorking(); }));
            f.lv2->SetSelectedIndex(0);
            f.lv2Click(f.lv2);
        } else {
            Settings("ViewStyle=1\r\n");
        }
        ASSERT_TRUE(::SetFileAttributesW(Widen(base.File("Appdeck.ini")).c_str(), FILE_ATTRIBUTE_READONLY));
        int errorBoxes = 0;
        auto savedException = Application->OnException;
        Application->OnException = [&](TObject*, const std::exception_ptr&) { ++errorBoxes; };
        boxes.clear();
        // Through the window procedures, as a click and the close box arrive.
        if (afterLaunch) ::SendMessageW(f.button5->Handle(), BM_CLICK, 0, 0);
        else ::SendMessageW(f.Handle(), WM_CLOSE, 0, 0);
        test::PumpPending();
        Application->OnException = savedException;
        EXPECT_EQ(errorBoxes, 0);
        EXPECT_EQ(boxes.size(), 1u);
        EXPECT_FALSE(::IsWindowVisible(f.Handle()));
        ::SetFileAttributesW(Widen(base.File("Appdeck.ini")).c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(ReadSetting("ViewStyle"), afterLaunch ? "3" : "1");  // left as it was
        form.reset();
    }
}

// Text of one cell of the program list, as the list view shows it.
std::string CellText(TListView* lv, int row, int column) {
    wchar_t buf[512] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = buf;
    item.cchTextMax = 512;
    ::SendMessageW(lv->Handle(), LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return Narrow(buf);
}

TEST_F(MainWindowTest, ViewThreeListsTheAvailableProgramsWithTheirColumns) {
    std::string exe = test::FixturePath("echoargs.exe");
    Category("Mixed", "[B Tool]\r\nLoc=" + exe + "\r\nParam=-v\r\nDesc=Second & last\r\n" +
                          "[A Tool]\r\nLoc=" + exe + "\r\n" + "[Gone]\r\nLoc=C:\\nowhere\\gone.exe\r\n");
    Category("Nothing", "[Gone]\r\nLoc=C:\\nowhere\\gone.exe\r\n[Also]\r\nLoc=\r\n");
    TfrmAppdeck& f = Open();
    f.vs3->Click();
    EXPECT_EQ(f.PageControl1->ActivePage(), f.vs2Sht);
    EXPECT_EQ(f.vs2Sht->Caption(), "View Style 3");
    // Each icon the preview is given: the end of the scan gives it once.
    int previewIcons = 0;
    auto repaintPreview = f.prev->Picture().OnChange;
    f.prev->Picture().OnChange = [&] {
        if (f.prev->Picture().Icon()) ++previewIcons;
        if (repaintPreview) repaintPreview();
    };
    Select("Mixed");  // the scan runs on the worker
    ASSERT_TRUE(test::PumpUntil([&] { return f.lv2->ItemCount() == 2 && !f.Worker->IsWorking(); }));
    EXPECT_EQ(previewIcons, 1);
    EXPECT_EQ(CellText(f.lv2, 0, 0), "A Tool");
    EXPECT_EQ(CellText(f.lv2, 0, 1), "( No Description )");
    EXPECT_EQ(CellText(f.lv2, 1, 1), "Second & last");
    EXPECT_EQ(CellText(f.lv2, 1, 2), exe);
    EXPECT_EQ(CellText(f.lv2, 1, 3), "-v");
    EXPECT_EQ(f.totava->Caption(), "2");
    EXPECT_EQ(f.totnava->Caption(), "1");
    // The first row is selected: preview, launch location and the row actions follow it.
    EXPECT_EQ(f.lv2->SelectedIndex(), 0);
    EXPECT_EQ(f.Label1->Caption(), "A Tool");
    EXPECT_EQ(f.button5->HelpKeyword, exe);
    EXPECT_TRUE(f.btnCLoc->Enabled());
    f.lv2->SetSelectedIndex(1);
    EXPECT_EQ(f.Label2->Caption(), "Second && last");
    EXPECT_EQ(f.SelectedParam, "-v");

    Select("Nothing");
    ASSERT_TRUE(test::PumpUntil([&] { return !f.Worker->IsWorking(); }));
    EXPECT_EQ(f.lv2->ItemCount(), 0);
    EXPECT_EQ(f.totava->Caption(), "0");
    EXPECT_EQ(f.totnava->Caption(), "2");
    EXPECT_FALSE(f.button5->Enabled());
}

// The list's report view after its large icons: between the column header
// and the first row nothing of the icons that lay there is left. The pixels
// are read from the list's own DC, as its paints left them.
TEST_F(MainWindowTest, ViewThreeAfterViewTwoLeavesNoIconsUnderTheHeader) {
    const std::string exe = test::FixturePath("echoargs.exe");
    std::string entries;
    for (char c = 'A'; c <= 'H'; ++c) entries += std::string("[") + c + " Tool]\r\nLoc=" + exe + "\r\n";
    Category("Tools", entries);
    TfrmAppdeck& f = Open();
    Select("Tools");
    for (TSpeedButton* view : {f.vs2, f.vs3}) {
        view->Click();
        ASSERT_TRUE(test::PumpUntil([&] { return f.lv2->ItemCount() == 8 && !f.Worker->IsWorking(); }));
        test::PumpPending();
        ::UpdateWindow(f.Handle());
    }
    const std::optional<RECT> band = test::BandUnderHeader(f.lv2->Handle());
    ASSERT_TRUE(band);
    EXPECT_EQ(test::OffBackgroundPixels(f.lv2->Handle(), *band), 0) << "rows " << band->top << " to " << band->bottom - 1;
}

TEST_F(MainWindowTest, ANewChoiceStopsTheRunningScan) {
    std::string exe = test::FixturePath("echoargs.exe");
    std::string big;
    for (int i = 0; i < 400; ++i) big += "[P" + std::to_string(i) + "]\r\nLoc=" + exe + "\r\n";
    Category("Big", big);
    Category("Small", "[Only]\r\nLoc=" + exe + "\r\n");
    Settings("ViewStyle=2\r\n");
    TfrmAppdeck& f = Open();
    SelectNoWait("Big");
    Select("Small");  // cancels and waits for the first scan, then scans again
    ASSERT_TRUE(test::PumpUntil([&] { return !f.Worker->IsWorking(); }));
    ASSERT_EQ(f.lv2->ItemCount(), 1);
    EXPECT_EQ(f.ViewEntries[0].Name, "Only");
}

// The pixels an image list draws for an image on white.
std::vector<DWORD> DrawnPixels(HIMAGELIST list, int index, int w, int h) {
    DibSection32 bmp(w, h);
    OwnedMemoryDC dc(::CreateCompatibleDC(nullptr));
    std::vector<DWORD> pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 0xFFFFFFFF);
    if (!bmp || !dc) return {};
    std::copy(pixels.begin(), pixels.end(), bmp.Bits());
    {
        SelectObjectScope sel(dc.Get(), bmp.Get());
        ::ImageList_Draw(list, index, dc.Get(), 0, 0, ILD_NORMAL);
        ::GdiFlush();
    }
    std::copy(bmp.Bits(), bmp.Bits() + pixels.size(), pixels.begin());
    return pixels;
}

TEST_F(MainWindowTest, RowsShowInBatchesWhileTheScanRuns) {
    const std::string programs[] = {ExtractFilePath(test::FixturePath("echoargs.exe")) + "Appdeck.exe",
                                    "C:\\windows\\notepad.exe",
                                    "C:\\windows\\regedit.exe", "C:\\windows\\system32\\cmd.exe",
                                    "C:\\windows\\system32\\winecfg.exe"};
    constexpr int kRows = 2000;
    std::string big;
    for (int i = 0; i < kRows; ++i) big += "[P" + std::to_string(10000 + i) + "]\r\nLoc=" + programs[i % 5] + "\r\n";
    Category("Big", big);
    Settings("ViewStyle=3\r\n");
    TfrmAppdeck& f = Open();
    // The worker is held after its first few hundred entries until the list
    // shows rows: however fast it runs against a busy GUI thread, it cannot
    // end before its first batch is taken (all rows would then rightly
    // arrive as one).
    test::ScanHold hold;
    ASSERT_TRUE(hold.Swapped());
    hold.Hold(300);
    SelectNoWait("Big");
    EXPECT_EQ(f.lv2->ItemCount(), 0);  // nothing is looked up on this thread
    // One message at a time: the list grows while the worker still runs.
    std::vector<int> countsWhileWorking;
    const DWORD started = ::GetTickCount();
    test::DispatchOneByOneWhileWorking(f.Worker, [&] {
        if (f.Worker->IsWorking() && (countsWhileWorking.empty() || countsWhileWorking.back() != f.lv2->ItemCount()))
            countsWhileWorking.push_back(f.lv2->ItemCount());
        if (f.lv2->ItemCount() > 0 || ::GetTickCount() - started > 20000) hold.Release();
    });
    ASSERT_EQ(f.lv2->ItemCount(), kRows);
    EXPECT_TRUE(std::any_of(countsWhileWorking.begin(), countsWhileWorking.end(), [](int n) { return n > 0 && n < kRows; }));
    EXPECT_TRUE(std::is_sorted(countsWhileWorking.begin(), countsWhileWorking.end()));
    for (int i = 0; i < kRows; i += 257) EXPECT_EQ(CellText(f.lv2, i, 0), "P" + std::to_string(10000 + i)) << i;
    EXPECT_EQ(f.lv2->SelectedIndex(), 0);  // the end of the scan selects the first row
    EXPECT_EQ(f.totava->Caption(), std::to_string(kRows));
    test::SaveScreenshot(f.Handle(), "frmAppdeck-view3.bmp");
    f.vs2->Click();  // the view's scan runs on the worker too
    EXPECT_EQ(f.lv2->ItemCount(), 0);
    ASSERT_TRUE(test::PumpUntil([&] { return f.lv2->ItemCount() == kRows && !f.Worker->IsWorking(); }, 20000));
    test::SaveScreenshot(f.Handle(), "frmAppdeck-view2.bmp");
}

// A category of thousands of programs, each its own file: its scan takes
// seconds. A click on a row through the X server while the rows arrive is
// handled before the scan ends; the rows in sight are drawn meanwhile (the list's own DC shows the first row's
// name), not only at its end. The counters show the new category's figures
// as its rows arrive, never the category shown before.
TEST_F(MainWindowTest, AClickDuringALongScanIsHandledBeforeItEndsAndTheRowsInSightAreDrawn) {
    constexpr int kPrograms = 5000;
    ASSERT_NO_FATAL_FAILURE(BigCategoryOfOwnFiles("Big", kPrograms));
    const std::string exe = test::FixturePath("echoargs.exe");
    Category("Three", "[A]\r\nLoc=" + exe + "\r\n[B]\r\nLoc=" + exe + "\r\n[C]\r\nLoc=" + exe +
                          "\r\n[Gone]\r\nLoc=C:\\nowhere\\gone.exe\r\n");
    Settings("ViewStyle=3\r\n");
    TfrmAppdeck& f = Open();
    Select("Three");
    ASSERT_EQ(f.totava->Caption(), "3");
    constexpr int kClicked = 3;
    bool handled = false, handledWhileScanning = false;
    int rowsAtClick = 0;
    const auto noticed = f.lv2->OnSelectItem;
    f.lv2->OnSelectItem = [&](TObject* s, int index, bool selected) {
        if (selected && index == kClicked && !handled) {
            handled = true;
            handledWhileScanning = f.Worker->IsWorking();
            rowsAtClick = f.lv2->ItemCount();
        }
        noticed(s, index, selected);
    };
    SelectNoWait("Big");
    // The messages one at a time, as the program's loop takes them.
    bool clicked = false, drawnWhileScanning = false;
    std::vector<std::string> countsBehind;  // the counters beside the rows listed, where they disagree
    DWORD firstRows = 0, lookedAt = 0;
    test::DispatchOneByOneWhileWorking(f.Worker, [&] {
        if (f.totava->Caption() != std::to_string(f.lv2->ItemCount()) && countsBehind.size() < 5)
            countsBehind.push_back(f.totava->Caption() + " beside " + std::to_string(f.lv2->ItemCount()) + " rows");
        if (f.lv2->ItemCount() <= kClicked) return;
        if (!firstRows) firstRows = ::GetTickCount();
        if (!clicked) {
            RECT r{};
            r.left = LVIR_LABEL;
            ::SendMessageW(f.lv2->Handle(), LVM_GETITEMRECT, kClicked, reinterpret_cast<LPARAM>(&r));
            POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            ::ClientToScreen(f.lv2->Handle(), &p);
            ASSERT_TRUE(test::RunXTool("mousemove " + test::XAt(p) + " click 1"));
            clicked = true;
        }
        // From half a second after the first rows came, what the list shows
        // of its first row's name (looked at every tenth of a second).
        if (!drawnWhileScanning && ::GetTickCount() - firstRows > 500 && ::GetTickCount() - lookedAt >= 100) {
            lookedAt = ::GetTickCount();
            RECT r{};
            r.left = LVIR_LABEL;
            ::SendMessageW(f.lv2->Handle(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
            drawnWhileScanning = test::OffBackgroundPixels(f.lv2->Handle(), r) > 0;
        }
    });
    test::PumpUntil([&] { return handled; }, 3000);
    ASSERT_TRUE(clicked) << "the scan ended before its rows arrived";
    EXPECT_TRUE(handled);
    EXPECT_TRUE(handledWhileScanning) << "the click waited for the scan's end";
    EXPECT_TRUE(countsBehind.empty()) << countsBehind.front();
    EXPECT_EQ(f.totava->Caption(), std::to_string(kPrograms));
    EXPECT_LT(rowsAtClick, kPrograms);
    EXPECT_TRUE(drawnWhileScanning) << "the first row was blank while the scan ran";
    EXPECT_EQ(f.lv2->ItemCount(), kPrograms);
    EXPECT_EQ(f.lv2->SelectedIndex(), kClicked) << "the click's row stays chosen";
}

// The GUI thread's asks to the shell for a file's icon (SHGetFileInfoW with
// SHGFI_ICON through the import table), each told to a callback as it starts.
class GuiIconLookUps {
public:
    explicit GuiIconLookUps(std::function<void(const wchar_t* file)> asked)
        : swap_("shell32.dll", "SHGetFileInfoW", reinterpret_cast<void*>(&Replacement)) {
        Asked() = std::move(asked);
        GuiThread() = ::GetCurrentThreadId();
    }
    ~GuiIconLookUps() { Asked() = nullptr; }
    GuiIconLookUps(const GuiIconLookUps&) = delete;
    GuiIconLookUps& operator=(const GuiIconLookUps&) = delete;
    bool Swapped() const { return swap_.Swapped(); }

private:
    static std::function<void(const wchar_t*)>& Asked() {
        static std::function<void(const wchar_t*)> asked;
        return asked;
    }
    static DWORD& GuiThread() {
        static DWORD thread = 0;
        return thread;
    }
    static DWORD_PTR WINAPI Replacement(LPCWSTR path, DWORD attributes, SHFILEINFOW* info, UINT size, UINT flags) {
        using Function = DWORD_PTR(WINAPI*)(LPCWSTR, DWORD, SHFILEINFOW*, UINT, UINT);
        static const auto system = reinterpret_cast<Function>(
            reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"shell32.dll"), "SHGetFileInfoW")));
        if ((flags & SHGFI_ICON) && ::GetCurrentThreadId() == GuiThread() && Asked()) Asked()(path);
        return system(path, attributes, info, size, flags);
    }
    test::ImportedFunctionSwap swap_;
};

// A row clicked through the X server shows chosen on the screen before the
// preview asks the shell for the program's icon, and the click has it asked
// once (the list tells the choice twice: the row selected, then the click):
// whether a scan runs or not, in both list views. (Before, the icon was
// looked up at each of the two, and the row painted after both and after
// the repaints of the preview, the tab and the toolbar's twelve buttons.)
TEST_F(MainWindowTest, AClickedRowShowsChosenBeforeThePreviewAsksTheShellForItsIcon) {
    constexpr int kPrograms = 5000;
    ASSERT_NO_FATAL_FAILURE(BigCategoryOfOwnFiles("Big", kPrograms));
    Category("One", "[Tool]\r\nLoc=" + test::FixturePath("echoargs.exe") + "\r\n");
    const struct {
        const char* view;
        bool scanning;
    } cases[] = {{"3", false}, {"3", true}, {"2", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("view ") + c.view + (c.scanning ? ", during a scan" : ", no scan"));
        Settings(std::string("ViewStyle=") + c.view + "\r\n");
        TfrmAppdeck& f = Open();
        if (c.scanning) {
            Select("One");
            SelectNoWait("Big");
            ASSERT_TRUE(test::PumpUntil([&] { return f.lv2->RowsFillSight() || !f.Worker->IsWorking(); }, 20000));
        } else {
            Select("Big");
        }
        constexpr int kRow = 3;
        RECT label{};
        label.left = LVIR_LABEL;
        ::SendMessageW(f.lv2->Handle(), LVM_GETITEMRECT, kRow, reinterpret_cast<LPARAM>(&label));
        // Clicked in the middle of its name; looked at where its chosen look
        // shows and no text is (the report's name column after the name, the
        // icon's label at its left edge).
        POINT middle{(label.left + label.right) / 2, (label.top + label.bottom) / 2};
        POINT looked = c.view[0] == '3' ? POINT{label.right - 6, middle.y} : POINT{label.left + 2, label.top + 2};
        ::ClientToScreen(f.lv2->Handle(), &middle);
        ::ClientToScreen(f.lv2->Handle(), &looked);
        const auto onScreen = [&] {
            const HDC screen = ::GetDC(nullptr);
            const COLORREF pixel = ::GetPixel(screen, looked.x, looked.y);
            ::ReleaseDC(nullptr, screen);
            return pixel;
        };
        const COLORREF unchosen = onScreen();
        const std::wstring file = Widen(f.ViewEntries[kRow].Loc);
        int asked = 0;
        COLORREF atTheAsk = CLR_INVALID;
        const GuiIconLookUps lookUps([&](const wchar_t* path) {
            if (::lstrcmpiW(path, file.c_str()) != 0) return;
            if (++asked == 1) atTheAsk = onScreen();
        });
        ASSERT_TRUE(lookUps.Swapped());
        bool clicked = false;
        const auto click = f.lv2->OnClick;
        f.lv2->OnClick = [&](TObject* s) {
            clicked = true;
            click(s);
        };
        ASSERT_TRUE(test::RunXTool("mousemove " + test::XAt(middle) + " click 1"));
        ASSERT_TRUE(test::PumpUntil([&] { return clicked && asked > 0; }, 10000));
        test::PumpPending();
        ASSERT_TRUE(test::PumpUntil([&] { return onScreen() != unchosen; }, 5000)) << "the row never showed chosen";
        const COLORREF chosen = onScreen();
        EXPECT_EQ(atTheAsk, chosen) << "the row was not shown chosen yet when the preview asked for its icon";
        EXPECT_EQ(asked, 1) << "the icon was asked for more than once";
        EXPECT_EQ(f.lv2->SelectedIndex(), kRow);
        EXPECT_EQ(f.Label1->Caption(), f.ViewEntries[kRow].Name);
        EXPECT_NE(f.prev->Picture().Icon(), nullptr);
        f.lv2->OnClick = click;
        WaitForScan();
    }
}

// The list's vertical bar: its two arrow boxes in window coordinates (none
// without the bar), and their pixels as the window's DC shows them.
std::vector<RECT> BarArrowBoxes(HWND list) {
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    if (!(::GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL) || !::GetScrollBarInfo(list, OBJID_VSCROLL, &info)) return {};
    RECT window{};
    ::GetWindowRect(list, &window);
    RECT bar = info.rcScrollBar;
    ::OffsetRect(&bar, -window.left, -window.top);
    const int arrow = info.dxyLineButton;
    return {{bar.left, bar.top, bar.right, bar.top + arrow}, {bar.left, bar.bottom - arrow, bar.right, bar.bottom}};
}

std::vector<COLORREF> PixelsIn(HWND list, const std::vector<RECT>& boxes) {
    std::vector<COLORREF> pixels;
    const WindowDC dc(list, WindowDC::WholeWindow{});
    for (const RECT& r : boxes)
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) pixels.push_back(::GetPixel(dc.Get(), x, y));
    return pixels;
}

// The same long scan in the program's own skin: once the list can scroll,
// the bar's arrows look while the count grows as they do once the scan has
// ended (the boxes where they show then).
TEST_F(MainWindowTest, TheListsBarArrowsKeepTheirLookWhileALongScanGrowsTheList) {
    constexpr int kPrograms = 5000;
    ASSERT_NO_FATAL_FAILURE(BigCategoryOfOwnFiles("Big", kPrograms));
    Category("One", "[Tool]\r\nLoc=" + test::FixturePath("echoargs.exe") + "\r\n");
    for (const char* view : {"3", "2"}) {
        Settings(std::string("ViewStyle=") + view + "\r\n");
        TfrmAppdeck& f = Open();
        const HWND list = f.lv2->Handle();
        Select("Big");
        const std::vector<RECT> boxes = BarArrowBoxes(list);
        ASSERT_EQ(boxes.size(), 2u) << view;
        const std::vector<COLORREF> after = PixelsIn(list, boxes);
        Select("One");
        SelectNoWait("Big");
        int looks = 0, differing = 0;
        DWORD lookedAt = 0;
        test::DispatchOneByOneWhileWorking(f.Worker, [&] {
            if (::GetTickCount() - lookedAt < 50) return;
            lookedAt = ::GetTickCount();
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_ALL;
            if (!::GetScrollInfo(list, SB_VERT, &info) || info.nMax - info.nMin + 1 <= static_cast<int>(info.nPage)) return;
            ++looks;
            differing += PixelsIn(list, boxes) != after;
        });
        EXPECT_GT(looks, 3) << view;
        EXPECT_EQ(differing, 0) << "view " << view << ": " << differing << " of " << looks << " looks differ";
        test::SaveScreenshot(f.Handle(), std::string("frmAppdeck-bar-view") + view + ".bmp");
    }
}

// The window scrolls its program list itself: to the row an edit or a
// removal leaves selected below the first screen (view 3), and as a category
// longer than a page first shows its icons (view 2). Its bars show the skin
// each time, the pointer away from the window (no hover, no key, no paint
// asked for).
class ListBarsTest : public MainWindowTest {
protected:
    void ScrollTheListAndLookAtItsBars();
};

TEST_F(ListBarsTest, TheListsBarsStayTheSkinsWhenTheWindowScrollsTheList) { ScrollTheListAndLookAtItsBars(); }

TEST_F(ListBarsTest, TheListsBarsStayTheSkinsUnderAWindowManager) {
    if (test::RunsInWindowManagerCopy()) ScrollTheListAndLookAtItsBars();
}

void ListBarsTest::ScrollTheListAndLookAtItsBars() {
    const std::string exe = test::FixturePath("echoargs.exe");
    std::string sixty;
    for (int i = 1; i <= 60; ++i) sixty += Format("[Prog %02d]\r\nLoc=%s\r\n", i, exe.c_str());
    Category("Sixty", sixty);
    test::MoveMouseTo({::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1});
    auto barsShowTheSkin = [&] {
        const HWND list = form->lv2->Handle();
        return test::PumpUntil([&] { return skin::adapters::test::BarPixelsOffTheSkin(list) == 0; }, 3000);
    };
    auto firstRowInSight = [&] { return static_cast<int>(::SendMessageW(form->lv2->Handle(), LVM_GETTOPINDEX, 0, 0)); };

    // View 2: the icons of a category longer than a page, as they first show.
    Settings("ViewStyle=2\r\n");
    Open();
    Select("Sixty");
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ::GetScrollInfo(form->lv2->Handle(), SB_VERT, &si);
    ASSERT_GT(si.nMax - si.nMin + 1, static_cast<int>(si.nPage)) << "the icons are more than a page";
    EXPECT_TRUE(barsShowTheSkin()) << "view 2: " << skin::adapters::test::BarPixelsOffTheSkin(form->lv2->Handle());

    // View 3.
    form.reset();
    Settings("ViewStyle=3\r\n");
    TfrmAppdeck& f = Open();
    Select("Sixty");
    ASSERT_EQ(f.lv2->ItemCount(), 60);
    EXPECT_TRUE(barsShowTheSkin()) << "first shown: " << skin::adapters::test::BarPixelsOffTheSkin(f.lv2->Handle());
    // Prog 45, scrolled to, then saved unchanged in Edit Program Details:
    // the list is filled again and brought back to it.
    f.lv2->SetSelectedIndex(44);
    EXPECT_TRUE(barsShowTheSkin()) << "Prog 45 chosen: " << skin::adapters::test::BarPixelsOffTheSkin(f.lv2->Handle());
    bool saved = false;
    test::WhileModal driver([&] {
        auto* edit = test::WhileModal::ActiveForm<TfrmADEdit>();
        if (!edit) return false;
        saved = true;
        edit->SDAdd->Click();
        return true;
    });
    f.btnedit->Click();
    ASSERT_TRUE(saved);
    WaitForScan();
    ASSERT_EQ(f.lv2->SelectedIndex(), 44);
    EXPECT_GT(firstRowInSight(), 0);
    EXPECT_TRUE(barsShowTheSkin()) << "Prog 45 saved: " << skin::adapters::test::BarPixelsOffTheSkin(f.lv2->Handle());
    // Prog 50 removed: its neighbour takes its place, selected, in sight.
    f.lv2->SetSelectedIndex(49);
    boxAnswer = IDYES;
    f.btnremove->Click();
    WaitForScan();
    ASSERT_EQ(f.lv2->ItemCount(), 59);
    ASSERT_EQ(f.lv2->SelectedIndex(), 49);
    EXPECT_GT(firstRowInSight(), 0);
    EXPECT_TRUE(barsShowTheSkin()) << "Prog 50 removed: " << skin::adapters::test::BarPixelsOffTheSkin(f.lv2->Handle());
}

// A category chosen in view 2: the icons of each group the scan hands over
// take their places in the grid as they come, not one on top of the other at
// the first one's place (where every paint would draw them all).
TEST_F(MainWindowTest, TheIconsOfEachGroupTakeTheirPlacesInTheGrid) {
    const std::string exe = test::FixturePath("echoargs.exe");
    std::string big;
    for (int i = 0; i < 300; ++i) big += "[P" + std::to_string(1000 + i) + "]\r\nLoc=" + exe + "\r\n";
    Category("Big", big);
    Category("One", "[Tool]\r\nLoc=" + exe + "\r\n");
    Settings("ViewStyle=2\r\n");
    TfrmAppdeck& f = Open();
    Select("One");
    ASSERT_EQ(f.lv2->ItemCount(), 1);
    SelectNoWait("Big");
    int stacked = 0, seen = 0;
    test::DispatchOneByOneWhileWorking(f.Worker, [&] {
        const int n = f.lv2->ItemCount();
        POINT first{}, last{};
        if (n < 2 || !::SendMessageW(f.lv2->Handle(), LVM_GETITEMPOSITION, 0, reinterpret_cast<LPARAM>(&first)) ||
            !::SendMessageW(f.lv2->Handle(), LVM_GETITEMPOSITION, n - 1, reinterpret_cast<LPARAM>(&last)))
            return;
        ++seen;
        if (first.x == last.x && first.y == last.y) ++stacked;
    });
    EXPECT_GT(seen, 0);
    EXPECT_EQ(stacked, 0);
    EXPECT_EQ(f.lv2->ItemCount(), 300);
}

TEST_F(MainWindowTest, TheListShowsTheShellsSystemImagesAndNeverDestroysThem) {
    std::string exe = test::FixturePath("echoargs.exe");
    TfrmAppdeck& f = OpenOneProgramInReportView(exe);
    HIMAGELIST small = ShellImageList(TShellIconSize::Small), large = ShellImageList(TShellIconSize::Large);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(::SendMessageW(f.lv2->Handle(), LVM_GETIMAGELIST, LVSIL_SMALL, 0)), small);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(::SendMessageW(f.lv2->Handle(), LVM_GETIMAGELIST, LVSIL_NORMAL, 0)), large);
    // The row's picture is the program's own icon in the shared list.
    ASSERT_EQ(f.ViewEntries.size(), 1u);
    EXPECT_EQ(f.ViewEntries[0].ImageIndex, ShellIconIndex(exe, TShellIconSize::Small));
    EXPECT_GE(f.ViewEntries[0].ImageIndex, 0);
    // The generic program picture for rows the shell has no icon for is in both lists.
    for (bool largeIcons : {false, true}) {
        int fallback = FallbackImageIndex(largeIcons);
        EXPECT_GE(fallback, 0);
        EXPECT_LT(fallback, ::ImageList_GetImageCount(largeIcons ? large : small));
    }
    // A row looks as it did when the list held a copy of the file's own icon.
    std::string text = base.File("notes.txt");
    test::WriteFileBytes(text, "x");
    std::string withIcon = ExtractFilePath(exe) + "Appdeck.exe";  // an icon of its own, with alpha
    ASSERT_TRUE(FileExists(withIcon));
    for (const std::string& file : {exe, withIcon, text}) {
        for (TShellIconSize size : {TShellIconSize::Small, TShellIconSize::Large}) {
            HIMAGELIST shared = size == TShellIconSize::Small ? small : large;
            int w = 0, h = 0;
            ::ImageList_GetIconSize(shared, &w, &h);
            HIMAGELIST own = ::ImageList_Create(w, h, ILC_COLOR32 | ILC_MASK, 1, 1);
            OwnedIcon icon = ShellIcon(file, size);
            ASSERT_TRUE(icon) << file;
            int copy = ::ImageList_AddIcon(own, icon.Get());
            EXPECT_EQ(DrawnPixels(own, copy, w, h), DrawnPixels(shared, ShellIconIndex(file, size), w, h)) << file;
            ::ImageList_Destroy(own);
        }
    }
    // View 2 takes the large list's index of the same program.
    f.vs2->Click();
    ASSERT_TRUE(test::PumpUntil([&] { return f.lv2->ItemCount() == 1 && !f.Worker->IsWorking(); }));
    ASSERT_EQ(f.ViewEntries.size(), 1u);
    EXPECT_EQ(f.ViewEntries[0].ImageIndex, ShellIconIndex(exe, TShellIconSize::Large));

    int count = ::ImageList_GetImageCount(small);
    ASSERT_GT(count, 0);
    form.reset();  // destroys the list view and its window
    EXPECT_EQ(::ImageList_GetImageCount(small), count);
    EXPECT_EQ(ShellImageList(TShellIconSize::Small), small);
    OwnedIcon icon(::ImageList_GetIcon(small, ShellIconIndex(exe, TShellIconSize::Small), ILD_NORMAL));
    EXPECT_TRUE(icon);
}

TEST_F(MainWindowTest, RemovingAnEntryAsksFirstAndKeysActOnTheSelectedRow) {
    std::string exe = base.File("run.exe");
    ASSERT_TRUE(::CopyFileW(Widen(test::FixturePath("echoargs.exe")).c_str(), Widen(exe).c_str(), FALSE));
    std::string out = base.File("keys.txt");
    Category("Keys", "[First]\r\nLoc=" + exe + "\r\nParam=--out=\"" + out + "\"\r\n[Second]\r\nLoc=" + exe +
                         "\r\n[Third]\r\nLoc=" + exe + "\r\n");
    Settings("ViewStyle=3\r\n");
    TfrmAppdeck& f = Open();
    Select("Keys");
    ASSERT_TRUE(test::PumpUntil([&] { return f.lv2->ItemCount() == 3 && !f.Worker->IsWorking(); }));

    // Enter (as typed) launches the selected row.
    ::SendMessageW(f.lv2->Handle(), WM_CHAR, L'\r', 0);
    ASSERT_TRUE(test::PumpUntil([&] { return !test::ReadFileBytes(out).empty(); }, test::kProgramWaitMs));

    // Del asks, and No keeps the entry.
    f.lv2->SetSelectedIndex(1);
    boxAnswer = IDNO;
    ::SendMessageW(f.lv2->Handle(), WM_KEYDOWN, VK_DELETE, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Are you sure you want to remove \"Second\" ?");
    EXPECT_TRUE(TIniFile(base.File("ADCat\\Keys.dat")).SectionExists("Second"));
    // Yes removes it; the list is filled again with the removed row's
    // neighbour, now in its place, selected.
    boxAnswer = IDYES;
    f.btnremove->Click();
    EXPECT_FALSE(TIniFile(base.File("ADCat\\Keys.dat")).SectionExists("Second"));
    ASSERT_TRUE(test::PumpUntil([&] { return f.lv2->ItemCount() == 2 && !f.Worker->IsWorking(); }));
    test::PumpPending();
    EXPECT_EQ(f.ViewEntries[1].Name, "Third");
    EXPECT_EQ(f.lv2->SelectedIndex(), 1);
    EXPECT_EQ(f.Label1->Caption(), "Third");

    // Without confirmation (the setting off) Del removes at once.
    Settings("ViewStyle=3\r\nVS23DConfirm=0\r\n");
    f.LoadViewOptions();
    boxes.clear();
    f.lv2->SetSelectedIndex(0);
    ::SendMessageW(f.lv2->Handle(), WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(TIniFile(base.File("ADCat\\Keys.dat")).SectionExists("First"));
}

// Every button has its action: with a row selected all of them are enabled,
// none is left disabled for want of a handler.
TEST_F(MainWindowTest, EveryButtonHasItsActionAndIsEnabledWithARowSelected) {
    std::string exe = test::FixturePath("echoargs.exe");
    TfrmAppdeck& f = OpenOneProgramInReportView(exe);
    ASSERT_EQ(f.lv2->SelectedIndex(), 0);  // a selected row enables the row actions that exist

    const struct {
        const char* name;
        bool enabled;
    } cases[] = {
        {"btnSettings", true},  {"btnAbout", true},    {"btnUpdate", true},  {"btnMore", true},
        {"SpeedButton1", true}, {"BitBtn1", true},   {"Button20", true},   {"Button4", true},
        {"BitBtn8", true},     {"btnedit", true},    {"btnAppPath", true}, {"btnCS", true},
        {"btnHash", true},      {"btnHome", true},     {"btnAdd", true},     {"btnDel", true},
        {"btnRen", true},       {"ewn", true},         {"Button6", true},    {"button5", true},
        {"btnDonate", true},
        {"btnft", true},        {"button7", true},     {"button9", true},    {"btnProp", true},
        {"btnremove", true},    {"btnCLoc", true},     {"btnVirTot", true},  {"vs1", true},
    };
    for (const auto& c : cases) {
        auto* control = dynamic_cast<TWinControl*>(f.FindComponent(c.name));
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(control->Enabled(), c.enabled) << c.name;
        // A speed button has no window: its Enabled is all there is.
        if (!control->IsGraphicControl()) {
            EXPECT_EQ(::IsWindowEnabled(control->Handle()) != FALSE, c.enabled) << c.name;
        }
    }

    // Keys with an action are taken; Ctrl+Shift+C has none and passes through.
    WORD key = 'C';
    f.lv2->OnKeyDown(f.lv2, key, ssCtrl | ssShift);
    EXPECT_EQ(key, 'C');
    f.lv2->OnKeyDown(f.lv2, key, ssCtrl);
    EXPECT_EQ(key, 0);
}

TEST_F(MainWindowTest, AViewChoiceDuringAScanIsNotUndoneWhenTheScanEnds) {
    std::string exe = test::FixturePath("echoargs.exe");
    std::string big;
    for (int i = 0; i < 300; ++i) big += "[P" + std::to_string(1000 + i) + "]\r\nLoc=" + exe + "\r\n";
    Category("Big", big);
    Settings("ViewStyle=2\r\n");
    TfrmAppdeck& f = Open();

    SelectNoWait("Big");  // the list's scan runs on the worker, for large icons
    f.vs3->Click();
    ASSERT_TRUE(test::PumpUntil([&] { return !f.Worker->IsWorking(); }));
    test::PumpPending();
    EXPECT_EQ(f.lv2->ViewStyle(), TViewStyle::vsReport);
    EXPECT_EQ(f.lv2->ItemCount(), 300);

    SelectNoWait("Big");
    f.vs1->Click();
    ASSERT_TRUE(test::PumpUntil([&] { return !f.Worker->IsWorking(); }));
    test::PumpPending();
    EXPECT_EQ(f.PageControl1->ActivePage(), f.vs1Sht);
    EXPECT_EQ(f.ViewOne->app[0]->Caption(), "P1000");  // the slots stay filled
    EXPECT_TRUE(f.ViewOne->run[0]->Visible());
}

TEST_F(MainWindowTest, SelectCategoryAlwaysEndsWithTheCounters) {
    std::string exe = test::FixturePath("echoargs.exe");
    Category("Half", "[Here]\r\nLoc=" + exe + "\r\n[Gone]\r\nLoc=C:\\nowhere\\gone.exe\r\n");
    Category("None", "[Gone]\r\nLoc=C:\\nowhere\\gone.exe\r\n[Also]\r\nLoc=C:\\nowhere\\also.exe\r\n");
    TfrmAppdeck& f = Open();
    // View 1: the list holds no rows, so every entry counts as not shown.
    f.lstCat->SetItemIndex(f.lstCat->Items().IndexOf("Half"));
    f.SelectCategory();
    WaitForScan();
    EXPECT_EQ(f.totava->Caption(), "0");
    EXPECT_EQ(f.totnava->Caption(), "2");
    // View 2 with an empty list.
    f.vs2->SetDown(true);
    f.lstCat->SetItemIndex(f.lstCat->Items().IndexOf("None"));
    f.SelectCategory();
    WaitForScan();
    EXPECT_EQ(f.lv2->ItemCount(), 0);
    EXPECT_EQ(f.totava->Caption(), "0");
    EXPECT_EQ(f.totnava->Caption(), "2");
}

// The workers that ask the shell for icons (the scan and the tray menu's
// icons) have COM initialised on their threads before their work begins.
TEST_F(MainWindowTest, TheWorkersThatAskTheShellHaveComOnTheirThreads) {
    std::string exe = test::FixturePath("echoargs.exe");
    Category("Tools", "[Tool]\r\nLoc=" + exe + "\r\n");
    Settings("ViewStyle=3\r\n");
    TfrmAppdeck& f = Open();
    // What initialising COM once more answers on the worker's thread: S_FALSE
    // when it was initialised already.
    auto probe = [](TBackgroundWorker* worker, HRESULT& answer) {
        worker->OnWork = [work = worker->OnWork, &answer](TBackgroundWorker* w) {
            answer = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
            if (SUCCEEDED(answer)) ::CoUninitialize();
            work(w);
        };
    };
    HRESULT scan = E_FAIL, menu = E_FAIL;
    probe(f.Worker, scan);
    probe(f.trdMenuIcons, menu);
    Select("Tools");
    ASSERT_EQ(f.lv2->ItemCount(), 1);
    EXPECT_EQ(scan, S_FALSE);
    f.Button6->Click();
    ASSERT_TRUE(test::WaitForTrayMenu(f));
    EXPECT_EQ(menu, S_FALSE);
    EXPECT_TRUE(f.TMPop->Items().Items(0)->Items(0)->Bitmap);
    f.trayADClick(f.trayAD);
}

// A category click checks the entries on the worker: view 1's first page
// shows from its first results while it goes on, and the pager and counters
// follow its end.
TEST_F(MainWindowTest, ViewOnesFirstPageShowsWhileTheScanGoesOn) {
    std::string exe = test::FixturePath("echoargs.exe");
    std::string text;
    for (int i = 0; i < 4000; ++i)
        text += "[P" + std::to_string(10000 + i) + "]\r\nLoc=" + (i % 4 == 3 ? "C:\\nowhere\\x.exe" : exe) + "\r\n";
    Category("Big", text);
    TfrmAppdeck& f = Open();
    SelectNoWait("Big");
    EXPECT_TRUE(f.ViewOne->app[0]->Caption().empty());  // nothing is checked on this thread
    // One message at a time: the page fills before the end of the scan is handled.
    bool shownWhileScanning = false;
    test::DispatchOneByOneWhileWorking(f.Worker, [&] {
        if (!f.ViewOne->app[4]->Caption().empty() && f.Worker->IsWorking()) shownWhileScanning = true;
    });
    test::PumpPending();
    EXPECT_TRUE(shownWhileScanning);
    EXPECT_EQ(f.ViewOne->app[0]->Caption(), "P10000");
    EXPECT_EQ(f.ViewOne->app[3]->Caption(), "P10004");  // P10003 is missing
    EXPECT_EQ(f.ViewOne->Entries().size(), 3000u);
    EXPECT_EQ(f.ViewOne->oud->Caption(), "of 600");
    EXPECT_EQ(f.totnava->Caption(), "4000");  // view 1 lists no rows
    for (int k = 0; k < 5; ++k) EXPECT_NE(f.ViewOne->pic[k]->Picture().Icon(), nullptr) << k;
    test::SaveScreenshot(f.Handle(), "frmAppdeck-view1.bmp");
}

// Everything a scan of the request finds, in order.
std::vector<TScannedEntry> ScanAll(const TScanRequest& request, TComThreadPool& pool) {
    std::vector<TScannedEntry> found;
    int sections = 0;
    EXPECT_TRUE(ScanCategory(request, pool, {}, [&](std::vector<TScannedEntry>&& group) {
        for (TScannedEntry& s : group) found.push_back(std::move(s));
    }, sections));
    return found;
}

// The scan looks up the large icons of view 1's first page, so that the page
// shows without a shell lookup on the GUI thread: those of the first available
// entries, null for an entry the shell has no icon for.
TEST(ViewEntriesScan, TheFirstPageGetsItsLargeIconsFromTheScan) {
    test::TempDir dir;
    const std::string exe = test::FixturePath("echoargs.exe");
    std::string text = "[A missing]\r\nLoc=C:\\nowhere\\x.exe\r\n[B]\r\nLoc=" + exe + "\r\n[C]\r\nLoc=" + exe +
                       "\r\n[D]\r\nLoc=" + exe + "\r\n";
    test::WriteFileBytes(dir.File("cat.dat"), text);
    TScanRequest request;
    request.CategoryFile = dir.File("cat.dat");
    request.BaseDir = dir.Path();
    request.PageIcons = 2;
    TComThreadPool pool(0);
    std::vector<TScannedEntry> found = ScanAll(request, pool);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].Row.Name, "B");
    EXPECT_TRUE(found[0].HasPageIcon);
    EXPECT_TRUE(found[1].HasPageIcon);
    EXPECT_FALSE(found[2].HasPageIcon);
    EXPECT_TRUE(found[0].PageIcon);
    EXPECT_FALSE(found[2].PageIcon);
}

// The list's pictures: each listed row gets the index the shell answers for
// its file, in groups of the scan that meet the same files again.
TEST(ViewEntriesScan, RowsGetTheShellsIndexOfTheirFiles) {
    test::TempDir dir;
    const std::string exe = test::FixturePath("echoargs.exe");
    const std::string withIcon = test::BinDir() + "Appdeck.exe";
    const std::string kinds[] = {exe, withIcon, dir.Write("notes.txt", "x"), dir.Write("README", "x"),
                                 dir.Write("data.xyz", "x"), AnsiUpperCase(exe), "C:\\nowhere\\x.exe"};
    std::string text;
    for (int i = 0; i < 90; ++i) text += "[P" + std::to_string(100 + i) + "]\r\nLoc=" + kinds[i % 7] + "\r\n";
    test::WriteFileBytes(dir.File("cat.dat"), text);
    for (TShellIconSize size : {TShellIconSize::Small, TShellIconSize::Large}) {
        TScanRequest request;
        request.CategoryFile = dir.File("cat.dat");
        request.BaseDir = dir.Path();
        request.Icons = size;
        TComThreadPool pool(2);
        std::vector<TScannedEntry> found = ScanAll(request, pool);
        ASSERT_EQ(found.size(), 90u - 90u / 7);
        for (const TScannedEntry& s : found) {
            ASSERT_TRUE(s.Listed) << s.Row.Loc;
            int shell = ShellIconIndex(s.Row.Loc, size);
            EXPECT_EQ(s.Row.ImageIndex, shell >= 0 ? shell : FallbackImageIndex(size == TShellIconSize::Large))
                << s.Row.Loc;
        }
    }
}

// Tray mode assigns BaseDir on the GUI thread while a scan may run: the scan
// resolves every relative location against the folder it started with.
TEST_F(MainWindowTest, TheScanKeepsTheProgramFolderItStartedWith) {
    ForceDirectories(base.File("tools"));
    ASSERT_TRUE(::CopyFileW(Widen(test::FixturePath("echoargs.exe")).c_str(), Widen(base.File("tools\\echo.exe")).c_str(),
                            FALSE));
    std::string text;
    for (int i = 0; i < 600; ++i) text += "[P" + std::to_string(1000 + i) + "]\r\nLoc=tools\\echo.exe\r\n";
    Category("Relative", text);
    Settings("ViewStyle=3\r\n");
    TfrmAppdeck& f = Open();
    std::string started = f.BaseDir;
    SelectNoWait("Relative");
    f.BaseDir = "C:\\nowhere\\";
    WaitForScan();
    f.BaseDir = started;
    EXPECT_EQ(f.ViewOne->Entries().size(), 600u);
    ASSERT_EQ(f.lv2->ItemCount(), 600);
    EXPECT_EQ(f.ViewEntries.back().Loc, base.File("tools\\echo.exe"));
}

// The settings file is read by a paint only when it may have changed: its
// time stamp or size differ from the last read.
TEST_F(MainWindowTest, PaintsReadTheSettingsFileOnlyWhenItMayHaveChanged) {
    std::string file = base.File("Appdeck.ini");
    auto setWriteTime = [&](const FILETIME& t) {
        OwnedFile h(::CreateFileW(Widen(file).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(h);
        ASSERT_TRUE(::SetFileTime(h.Get(), nullptr, nullptr, &t));
    };
    FILETIME hourAgo;
    ::GetSystemTimeAsFileTime(&hourAgo);
    ULARGE_INTEGER t{{hourAgo.dwLowDateTime, hourAgo.dwHighDateTime}};
    t.QuadPart -= 3600ull * 10000000ull;
    hourAgo = {t.LowPart, t.HighPart};
    Settings("ReadOnlyMode=0\r\n");
    setWriteTime(hourAgo);
    TfrmAppdeck& f = Open();
    auto paint = [&] { ::RedrawWindow(f.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); };
    paint();
    EXPECT_FALSE(f.ReadOnlyView);
    // Other content of the same size under the same time stamp: not read by a hundred paints.
    Settings("ReadOnlyMode=1\r\n");
    setWriteTime(hourAgo);
    for (int i = 0; i < 100; ++i) paint();
    EXPECT_FALSE(f.ReadOnlyView);
    EXPECT_TRUE(f.btnAdd->Visible());
    // Written again (a new time stamp): the next paint reads it.
    Settings("ReadOnlyMode=1\r\n");
    paint();
    EXPECT_TRUE(f.ReadOnlyView);
    EXPECT_FALSE(f.btnAdd->Visible());
    // After the settings dialog the options are read whatever the stamp says.
    Settings("ReadOnlyMode=0\r\n");
    setWriteTime(hourAgo);
    f.LoadViewOptions();
    EXPECT_FALSE(f.ReadOnlyView);
}

TEST_F(MainWindowTest, ListKeysActOnTheSelectedRowAndOthersPassThrough) {
    std::string exe = base.File("run.exe");
    ASSERT_TRUE(::CopyFileW(Widen(test::FixturePath("echoargs.exe")).c_str(), Widen(exe).c_str(), FALSE));
    Category("Keys", "[First]\r\nLoc=" + exe + "\r\nParam=-p\r\n[Second]\r\nLoc=" + exe + "\r\n");
    Settings("ViewStyle=3\r\n");
    TfrmAppdeck& f = Open();
    Select("Keys");
    ASSERT_TRUE(test::PumpUntil([&] { return f.lv2->ItemCount() == 2 && !f.Worker->IsWorking(); }));
    f.lv2->SetSelectedIndex(0);
    auto clipboard = [&] {
        std::wstring text;
        if (!::OpenClipboard(f.Handle())) return text;
        if (HANDLE h = ::GetClipboardData(CF_UNICODETEXT)) {
            if (auto* p = static_cast<const wchar_t*>(::GlobalLock(h))) text = p;
            ::GlobalUnlock(h);
        }
        ::CloseClipboard();
        return text;
    };
    SetClipboardText(f.Handle(), "before");
    const struct {
        WORD key;
        TShiftState shift;
        bool taken;
        const wchar_t* clip;
    } cases[] = {
        {'C', ssCtrl | ssShift, false, L"before"},  // Ctrl+Shift+C does nothing
        {'C', ssAlt, false, L"before"},
        {'C', 0, false, L"before"},
        {'C', ssCtrl, true, nullptr},  // copies location and parameters
    };
    for (const auto& c : cases) {
        WORD key = c.key;
        f.lv2->OnKeyDown(f.lv2, key, c.shift);
        EXPECT_EQ(key == 0, c.taken) << c.shift;
        EXPECT_EQ(clipboard(), c.clip ? std::wstring(c.clip) : Widen(exe + " -p")) << c.shift;
    }
    // Del removes with any modifiers.
    boxAnswer = IDYES;
    WORD del = VK_DELETE;
    f.lv2->OnKeyDown(f.lv2, del, ssShift);
    EXPECT_EQ(del, 0);
    EXPECT_FALSE(TIniFile(base.File("ADCat\\Keys.dat")).SectionExists("First"));
}

TEST_F(MainWindowTest, SlotPinButtonsHideInReadOnlyMode) {
    Category("One", "[Tool]\r\nLoc=" + test::FixturePath("echoargs.exe") + "\r\n");
    TfrmAppdeck& f = Open();
    Select("One");
    ASSERT_TRUE(f.ViewOne->run[0]->Visible());
    EXPECT_TRUE(f.ViewOne->pinButtons[0]->Visible());
    EXPECT_TRUE(f.ViewOne->pinButtons[1]->Visible());
    EXPECT_FALSE(f.ViewOne->pinButtons[2]->Visible());  // an empty slot shows none
    Settings("ReadOnlyMode=1\r\n");
    f.LoadViewOptions();
    EXPECT_TRUE(f.ViewOne->run[0]->Visible());
    EXPECT_FALSE(f.ViewOne->pinButtons[0]->Visible());
    EXPECT_FALSE(f.ViewOne->pinButtons[1]->Visible());
    f.ViewOne->UD->SetPosition(1);
    f.Button2Click(f.ViewOne->Button3);  // a page turn keeps them hidden
    f.Button2Click(f.ViewOne->Button2);
    EXPECT_FALSE(f.ViewOne->pinButtons[0]->Visible());
}

// A copy of Appdeck.exe started in a folder of its own, with its main window
// found by title; ended when the fixture goes.
class StartedProgram {
public:
    explicit StartedProgram(const std::wstring& arguments = {}) {
        const std::string exe = folder_.File("Appdeck.exe");
        if (!::CopyFileW(Widen(test::BinDir() + "Appdeck.exe").c_str(), Widen(exe).c_str(), FALSE)) return;
        STARTUPINFOW si{};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi{};
        std::wstring cmd = L"\"" + Widen(exe) + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
        if (!::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, Widen(folder_.Path()).c_str(),
                              &si, &pi))
            return;
        process_.Reset(pi.hProcess);
        OwnedKernelHandle thread(pi.hThread);  // not needed: closed at once
        id_ = pi.dwProcessId;
    }
    ~StartedProgram() {
        if (!process_) return;
        ::TerminateProcess(process_.Get(), 0);
        ::WaitForSingleObject(process_.Get(), 5000);
    }
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    bool Started() const { return static_cast<bool>(process_); }
    // The main window (title "Appdeck" with a caption), or null.
    HWND MainWindow() const {
        struct Find {
            DWORD pid;
            HWND found = nullptr;
        } find{id_};
        ::EnumWindows(
            [](HWND w, LPARAM p) -> BOOL {
                auto* f = reinterpret_cast<Find*>(p);
                DWORD pid = 0;
                ::GetWindowThreadProcessId(w, &pid);
                wchar_t title[64] = {};
                ::GetWindowTextW(w, title, 64);
                if (pid == f->pid && std::wstring(title) == L"Appdeck" && ::GetClassLongPtrW(w, GCW_ATOM) != 0 &&
                    ::GetWindowLongPtrW(w, GWL_STYLE) & WS_CAPTION)
                    f->found = w;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&find));
        return find.found;
    }
    // Whether the main window exists and is (or is not) visible within 15 s.
    bool WaitUntilVisible(bool visible) const {
        return Started() && test::PumpUntil([&] {
                   HWND w = MainWindow();
                   return w && (::IsWindowVisible(w) != FALSE) == visible;
               }, 15000);
    }
    bool StillRunning() const {
        DWORD exitCode = 0;
        return ::GetExitCodeProcess(process_.Get(), &exitCode) && exitCode == STILL_ACTIVE;
    }
    // The file names of the libraries loaded in the program now, in lower case.
    std::vector<std::wstring> Modules() const {
        std::vector<std::wstring> names;
        OwnedKernelHandle snap(::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, id_));
        if (!snap || snap.Get() == INVALID_HANDLE_VALUE) return names;
        MODULEENTRY32W entry{};
        entry.dwSize = sizeof(entry);
        for (BOOL more = ::Module32FirstW(snap.Get(), &entry); more; more = ::Module32NextW(snap.Get(), &entry)) {
            std::wstring name = entry.szModule;
            std::transform(name.begin(), name.end(), name.begin(), [](wchar_t c) { return wchar_t(::towlower(c)); });
            names.push_back(name);
        }
        return names;
    }

private:
    test::TempDir folder_;
    OwnedKernelHandle process_;
    DWORD id_ = 0;
};

// A program started with "-traymode" shows its window once, then hides in the
// tray. Libraries that only a rarely used feature needs are bound when it is
// first used (SystemFunction), and msimg32's gradient is taken from gdi32: by
// then the start has loaded none of them. (One program for both: each
// program started here activates a window that other test processes see.)
TEST(MainWindowStartTest, TrayModeArgumentSendsTheWindowToTheTrayAtTheFirstActivation) {
    StartedProgram program(L"-TrayMode");
    ASSERT_TRUE(program.Started());
    bool shown = program.WaitUntilVisible(true);
    bool hidden = shown && program.WaitUntilVisible(false);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(program.StillRunning());  // hidden in the tray, still running
    const std::vector<std::wstring> modules = program.Modules();
    auto loaded = [&](const wchar_t* name) { return std::find(modules.begin(), modules.end(), name) != modules.end(); };
    ASSERT_TRUE(loaded(L"user32.dll"));  // the list is the program's own
    ASSERT_TRUE(loaded(L"comctl32.dll"));
    for (const wchar_t* rare : {L"comdlg32.dll", L"msimg32.dll", L"wininet.dll", L"urlmon.dll"})
        EXPECT_FALSE(loaded(rare)) << Narrow(rare);
}

// Closes the next window with the given title once a modal loop shows it.
struct ModalCloser {
    static inline std::wstring title;
    static inline int closed = 0;
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
        HWND w = ::FindWindowW(nullptr, title.c_str());
        if (!w || !::IsWindowVisible(w)) return;
        ::KillTimer(nullptr, id);
        ++closed;
        ::PostMessageW(w, WM_CLOSE, 0, 0);
    }
    explicit ModalCloser(const wchar_t* t) {
        title = t;
        closed = 0;
        ::SetTimer(nullptr, 0, 20, &Tick);
    }
};

TEST_F(MainWindowTest, SettingsAboutAndImportOpenModallyAndTheViewFollowsTheSettingsAtOnce) {
    TfrmAppdeck& f = Open();
    EXPECT_FALSE(f.ReadOnlyView);
    {
        ModalCloser closer(L"Settings");
        Settings("ReadOnlyMode=1\r\n");  // as another Save would leave it
        f.btnSettings->Click();            // returns when the dialog closed
        EXPECT_EQ(ModalCloser::closed, 1);
    }
    EXPECT_TRUE(f.ReadOnlyView);
    EXPECT_FALSE(f.btnAdd->Visible());
    EXPECT_EQ(f.FindComponent("frmADSet"), nullptr);  // freed when it closed
    {
        ModalCloser closer(L"About");
        f.btnAbout->Click();
        EXPECT_EQ(ModalCloser::closed, 1);
    }
    EXPECT_EQ(f.FindComponent("frmADAbout"), nullptr);
    {
        ModalCloser closer(L"Import Programs");
        f.BitBtn1->Click();
        EXPECT_EQ(ModalCloser::closed, 1);
    }
    EXPECT_FALSE(FileExists(base.File("ExcList.dat")));  // closed without an import: nothing saved
}

// Keys as a user presses them around the modal windows: the category list has
// the focus again when About or Settings closes (Down moves its selection),
// and Esc or Enter with the Settings' interval list open closes only the list.
TEST_F(MainWindowTest, TheKeysGoWhereTheUserLeftThemWhenAModalWindowCloses) {
    for (const char* name : {"Games", "Office", "Tools", "Utilities"}) Category(name, "");
    Settings("RAMOptimizer=1\r\n");
    TfrmAppdeck& f = Open();
    RECT item{};
    ::SendMessageW(f.lstCat->Handle(), LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    test::SendClick(f.lstCat->Handle(), item.left + 5, (item.top + item.bottom) / 2);  // chooses "Games"
    WaitForScan();
    ASSERT_EQ(f.lstCat->ItemIndex(), 0);
    ASSERT_EQ(::GetFocus(), f.lstCat->Handle());

    test::FocusMessageTrace focusTrace;
    {  // About closes with Esc.
        test::WhileModal escAbout([] {
            if (!test::WhileModal::ActiveForm<TfrmADAbout>()) return false;
            test::PostKey(::GetFocus(), VK_ESCAPE);
            return true;
        });
        f.btnAbout->Click();
    }
    focusTrace.Mark("About's modal loop ended");
    EXPECT_EQ(f.FindComponent("frmADAbout"), nullptr) << "About closed";
    EXPECT_EQ(::GetFocus(), f.lstCat->Handle()) << "the focus: " << test::WindowWho(::GetFocus()) << "; "
                                                << test::KeyboardWho() << "; the messages:" << focusTrace.Text();
    test::PostKey(::GetFocus(), VK_DOWN);
    EXPECT_TRUE(test::PumpUntil([&] { return f.lstCat->ItemIndex() == 1; }, 2000)) << "Down moves in the list";
    WaitForScan();

    // Settings: the interval list opened, then Enter and Esc close the list
    // only; a second Esc cancels the dialog.
    struct {
        bool opened = false, closedByEnter = false, closedByEsc = false, openAfterEnter = false, openAfterEsc = false;
        int itemAfterEnter = -1;
    } seen;
    int step = 0;
    test::WhileModal useSettings([&] {
        TfrmADSet* settings = test::WhileModal::ActiveForm<TfrmADSet>();
        if (!settings) return false;
        const auto dropped = [&] { return ::SendMessageW(settings->cmbRAM->Handle(), CB_GETDROPPEDSTATE, 0, 0) != 0; };
        switch (step++) {
            case 0:
                settings->cmbRAM->SetFocus();
                test::PostKey(::GetFocus(), VK_F4);
                return false;
            case 1:
                seen.opened = dropped();
                test::PostKey(::GetFocus(), VK_DOWN);
                test::PostKey(::GetFocus(), VK_RETURN);
                return false;
            case 2:
                seen.closedByEnter = !dropped();
                seen.openAfterEnter = test::WhileModal::ActiveForm<TfrmADSet>() == settings;
                seen.itemAfterEnter = settings->cmbRAM->ItemIndex();
                test::PostKey(::GetFocus(), VK_F4);
                return false;
            case 3:
                test::PostKey(::GetFocus(), VK_ESCAPE);
                return false;
            default:
                seen.closedByEsc = !dropped();
                seen.openAfterEsc = test::WhileModal::ActiveForm<TfrmADSet>() == settings;
                test::PostKey(::GetFocus(), VK_ESCAPE);  // now Cancel's
                return true;
        }
    });
    focusTrace.Mark("Settings opens");
    f.btnSettings->Click();
    focusTrace.Mark("Settings' modal loop ended");
    EXPECT_EQ(f.FindComponent("frmADSet"), nullptr) << "Settings closed";
    EXPECT_TRUE(seen.opened);
    EXPECT_TRUE(seen.closedByEnter);
    EXPECT_TRUE(seen.openAfterEnter) << "Enter picked the item and left the dialog open";
    EXPECT_EQ(seen.itemAfterEnter, 1);
    EXPECT_TRUE(seen.closedByEsc);
    EXPECT_TRUE(seen.openAfterEsc) << "Esc closed the list and left the dialog open";
    EXPECT_EQ(::GetFocus(), f.lstCat->Handle()) << "the focus: " << test::WindowWho(::GetFocus()) << "; "
                                                << test::KeyboardWho() << "; the messages:" << focusTrace.Text();
    test::PostKey(::GetFocus(), VK_DOWN);
    EXPECT_TRUE(test::PumpUntil([&] { return f.lstCat->ItemIndex() == 2; }, 2000));
    WaitForScan();
}

// What the File Hash dialog shows while the main window's button holds it open.
struct HashDialogSeen {
    bool shown = false;
    bool modal = false;
    std::string file;
};
HashDialogSeen* hashDialogSeen = nullptr;

void CALLBACK CloseHashDialog(HWND, UINT, UINT_PTR id, DWORD) {
    auto* dialog = dynamic_cast<TfrmGHash*>(TWinControl::FromHandle(::GetActiveWindow()));
    if (!dialog || !hashDialogSeen) return;
    ::KillTimer(nullptr, id);
    *hashDialogSeen = {true, dialog->Modal(), dialog->HelpKeyword};
    test::PostKey(dialog->chkHash->Handle(), VK_ESCAPE);
}

TEST_F(MainWindowTest, HashButtonOpensTheFileHashDialogForTheSelectedProgram) {
    std::string exe = test::FixturePath("echoargs.exe");
    TfrmAppdeck& f = OpenOneProgramInReportView(exe);
    ASSERT_TRUE(f.btnHash->Enabled());

    HashDialogSeen seen;
    hashDialogSeen = &seen;
    UINT_PTR timer = ::SetTimer(nullptr, 0, 20, CloseHashDialog);
    f.btnHash->Click();  // returns once Esc has closed the dialog
    ::KillTimer(nullptr, timer);
    hashDialogSeen = nullptr;
    EXPECT_TRUE(seen.shown);
    EXPECT_TRUE(seen.modal);
    EXPECT_EQ(seen.file, f.button5->HelpKeyword);
    EXPECT_EQ(seen.file, exe);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MainWindowTest, SecondaryWindowsReachTheMainWindowThroughItsHostInterface) {
    std::string exe = base.File("tool.exe");
    ASSERT_TRUE(::CopyFileW(Widen(test::FixturePath("echoargs.exe")).c_str(), Widen(exe).c_str(), FALSE));
    Category("Tools", "[Gone]\r\nLoc=C:\\nowhere\\gone.exe\r\n");
    TfrmAppdeck& f = Open();
    ILauncherHost& host = f;
    EXPECT_EQ(host.BaseFolder(), base.Path());
    EXPECT_EQ(host.SelectedCategory(), "");
    host.PerformDD(exe);  // no category selected: nothing is added
    EXPECT_EQ(TIniFile(base.File("ADCat\\Tools.dat")).ReadSections().size(), 1u);

    Select("Tools");
    EXPECT_EQ(host.SelectedCategory(), "Tools");
    f.CatalogueChanged = false;
    host.PerformDD(exe);
    EXPECT_TRUE(f.CatalogueChanged);
    EXPECT_EQ(TIniFile(base.File("ADCat\\Tools.dat")).ReadString("tool", "Loc", ""), "tool.exe");

    // Another window wrote the category: a reload shows the new entry.
    EXPECT_EQ(f.ViewOne->Entries().size(), 0u);
    host.ReloadCategory();
    WaitForScan();
    ASSERT_EQ(f.ViewOne->Entries().size(), 1u);
    EXPECT_EQ(f.ViewOne->app[0]->Caption(), "tool");

    f.vs2->Click();
    ASSERT_TRUE(test::PumpUntil([&] { return f.lv2->ItemCount() == 1 && !f.Worker->IsWorking(); }));
    host.CountAvailability();
    EXPECT_EQ(f.totava->Caption(), "1");
    EXPECT_EQ(f.totnava->Caption(), "1");

    f.CatalogueChanged = false;
    host.MarkCatalogueChanged();
    EXPECT_TRUE(f.CatalogueChanged);
}

// The window at the screen's resolution, whatever it is: the design client size
// and bounds scaled by it (at 96 DPI exactly the design), fonts in proportion,
// and every button caption inside its button. The resolution can be set for a
// run through the prefix's LogPixels (see MainWindowAtOtherResolutions).
TEST_F(MainWindowTest, TheLayoutIsTheDesignAtTheScreensResolution) {
    TfrmAppdeck& f = Open();
    const int dpi = ScreenPixelsPerInch();
    std::printf("screen resolution %d dpi, client %d x %d\n", dpi, f.ClientWidth(), f.ClientHeight());
    if (const char* expected = std::getenv("AD_EXPECTED_DPI")) {
        EXPECT_EQ(dpi, std::atoi(expected));
    }
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // The design client at this resolution, unless the screen is smaller.
    const int fullW = (850 * dpi + 95) / 96, fullH = (574 * dpi + 95) / 96;
    const bool fits = f.Width() - f.ClientWidth() + fullW <= work.right - work.left &&
                      f.Height() - f.ClientHeight() + fullH <= work.bottom - work.top;
    if (fits) {
        EXPECT_EQ(f.ClientWidth(), fullW);
        EXPECT_EQ(f.ClientHeight(), fullH);
    }
    if (dpi == 96) {
        EXPECT_EQ(f.ResizeKit1->Scales().X, 1.0);  // an identity layout
        EXPECT_EQ(f.ResizeKit1->Scales().Y, 1.0);
    }
    const double kx = f.ClientWidth() / 850.0, ky = f.ClientHeight() / 574.0;
    struct Designed {
        TWinControl* control;
        int left, top, width, height;
    };
    for (const Designed& d : {Designed{f.BitBtn1, 8, 44, 200, 24}, Designed{f.lstCat, 8, 92, 200, 355},
                              Designed{f.Button20, 8, 452, 200, 24}, Designed{f.btnSettings, 680, 6, 70, 24},
                              Designed{f.back, 0, 0, 850, 36}}) {
        SCOPED_TRACE(d.control->Name);
        const int tolerance = dpi == 96 ? 0 : 1;
        // The re-layout places a bound of 0 at 1.
        EXPECT_NEAR(d.control->Left(), std::max(1.0, d.left * kx), 0.5 + tolerance);
        EXPECT_NEAR(d.control->Top(), std::max(1.0, d.top * ky), 0.5 + tolerance);
        EXPECT_NEAR(d.control->Width(), d.width * kx, 0.5 + tolerance);
        EXPECT_NEAR(d.control->Height(), d.height * ky, 0.5 + tolerance);
    }
    // The 14-point title and an 8-point button in pixels: the points at this
    // resolution (one point less when the window had to shrink to the screen:
    // sizes are truncated).
    // The font a control draws with: its window's, or a graphic control's own.
    auto fontOf = [](TWinControl* c) {
        return c->IsGraphicControl() ? c->EffectiveFont().Handle()
                                     : reinterpret_cast<HFONT>(::SendMessageW(c->Handle(), WM_GETFONT, 0, 0));
    };
    for (auto [control, points] : {std::pair<TWinControl*, int>{f.Label8, 14}, {f.BitBtn1, 8}}) {
        LOGFONTW font{};
        ::GetObjectW(fontOf(control), sizeof font, &font);
        EXPECT_LE(-font.lfHeight, ::MulDiv(points, dpi, 72)) << control->Name;
        EXPECT_GE(-font.lfHeight, ::MulDiv(fits ? points : points - 1, dpi, 72)) << control->Name;
    }
    // No caption of a button or a self-sizing label is cut.
    int checked = 0;
    for (int i = 0; i < f.ComponentCount(); ++i) {
        auto* c = dynamic_cast<TWinControl*>(f.Components(i));
        auto* label = dynamic_cast<TLabel*>(c);
        const bool autoSized = label && label->AutoSize();
        if (!c || (!dynamic_cast<TButton*>(c) && !dynamic_cast<TSpeedButton*>(c) && !autoSized) || !c->Visible())
            continue;
        std::wstring text = Widen(c->Caption());
        std::erase(text, L'&');
        if (text.empty()) continue;
        // A graphic control is measured in its parent's window.
        HWND wnd = c->IsGraphicControl() ? c->Parent()->Handle() : c->Handle();
        HDC dc = ::GetDC(wnd);
        HGDIOBJ old = ::SelectObject(dc, fontOf(c));
        SIZE extent{};
        ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        ::SelectObject(dc, old);
        ::ReleaseDC(wnd, dc);
        const int margin = autoSized ? 0 : 4;  // a button's border and focus frame
        EXPECT_LE(extent.cx + margin, c->Width()) << c->Name << " \"" << c->Caption() << "\"";
        EXPECT_LE(extent.cy + margin, c->Height()) << c->Name;
        ++checked;
    }
    EXPECT_GT(checked, 20);
}

// A category chosen in view 2 or 3 selects its first program once its scan
// ends, and the list shows that row selected though the category list keeps
// the focus: its selection never hides, in the skin and without it.
TEST_F(MainWindowTest, TheChosenProgramShowsSelectedWhileTheListHasNoFocus) {
    const std::string exe = test::FixturePath("echoargs.exe");
    Category("Tools", "[Tool]\r\nLoc=" + exe + "\r\n[Other]\r\nLoc=" + exe + "\r\n");
    struct Case {
        const char* name;
        int view;
        bool skinned;
    };
    const Case cases[] = {{"view 2, skinned", 2, true},
                          {"view 3, skinned", 3, true},
                          {"view 2, without the skin", 2, false},
                          {"view 3, without the skin", 3, false}};
    for (const Case& c : cases) {
        Settings("ViewStyle=" + std::to_string(c.view) + "\r\n");
        TfrmAppdeck& f = Open();
        if (!c.skinned) f.SkinManager().SetActive(false);
        test::PumpPending();
        f.lstCat->SetFocus();
        Select("Tools");
        ASSERT_EQ(f.lv2->ItemCount(), 2) << c.name;
        ASSERT_EQ(f.lv2->SelectedIndex(), 0) << c.name;
        HWND list = f.lv2->Handle();
        ASSERT_NE(::GetFocus(), list) << c.name;
        ::UpdateWindow(list);
        RECT rows[2]{};
        for (int i = 0; i < 2; ++i) {
            rows[i].left = LVIR_LABEL;
            ASSERT_TRUE(::SendMessageW(list, LVM_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&rows[i]))) << c.name;
        }
        const test::TPrintedImage shown = test::ClientPixels(list);
        test::SaveClientScreenshot(list, std::string("lv2-unfocused-") + std::to_string(c.view) +
                                             (c.skinned ? "-skin" : "-plain") + ".bmp");
        // Beside the label's text, at its top left: the selection's body or the list's background.
        const COLORREF selected = shown.At(rows[0].left + 1, rows[0].top + 1);
        const COLORREF other = shown.At(rows[1].left + 1, rows[1].top + 1);
        EXPECT_NE(selected, other) << c.name << ": the selected row looks as the other";
        EXPECT_NE(selected, COLORREF(::SendMessageW(list, LVM_GETBKCOLOR, 0, 0))) << c.name;
        form.reset();
        test::PumpPending();
    }
}

}  // namespace
}  // namespace ad
