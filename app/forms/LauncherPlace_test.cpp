// The user's place in the main window, with keys and clicks given as the
// keyboard and the mouse give them: a view switch keeps the list's selected
// program (header, selection and toolbar agree, and Launch starts that
// program) and puts the keyboard on the view that shows; the keyboard comes
// back to the launching control when the launched program closes; Edit
// Program Details and the Application Manager's Replace leave the edited
// program selected where it was, with the focus back where it was, without
// waiting for the scan; view 2's scroll range reaches every program; the
// category name inputs say why they refuse a name and open again with what
// was typed, and a refused rename leaves the list on the category the views
// show.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/Catalogue.h"
#include "app/LauncherHost.h"
#include "app/forms/ImportSources.h"
#include "app/forms/TfrmADEdit.h"
#include "app/forms/TfrmADS.h"
#include "app/forms/TfrmAppdeck.h"
#include "app/forms/TfrmSD.h"
#include "app/testkit/MainWindowTestSupport.h"
#include "app/testkit/ScanHold.h"
#include "base/StrUtils.h"
#include "base/WinText.h"
#include "framework/Handles.h"
#include "framework/MessageForm.h"
#include "framework/SysUtils.h"
#include "framework/WineHost.h"
#include "framework/testkit/ListViewTestKit.h"
#include "testsupport/GuiTest.h"
#include "testsupport/KeyboardTrace.h"
#include "testsupport/TestUtils.h"
#include "testsupport/WaitMarkers.h"
#include "testsupport/WindowManagerRun.h"

namespace ad {
namespace {

using test::FocusName;
using test::WhileModal;

// A left click of the mouse at a point of a window's client area; apart from
// the click before, so that two never make a double click: the system pairs
// two clicks whose time stamps lie less than the double-click time apart,
// and the last one's stamp is no later than when its input was given.
void ClickAt(HWND wnd, POINT client) {
    static DWORD last = 0;
    test::PumpPastDoubleClickTime(last);
    ::ClientToScreen(wnd, &client);
    test::MoveMouseTo(client);
    test::PumpPending();
    test::InputLeftButton(true);
    test::InputLeftButton(false);
    last = ::GetTickCount();
    test::PumpPending();
}

void ClickMiddle(TWinControl* control) {
    if (control->IsGraphicControl())  // drawn on its parent's window
        ClickAt(control->Parent()->Handle(),
                POINT{control->Left() + control->Width() / 2, control->Top() + control->Height() / 2});
    else
        ClickAt(control->Handle(), POINT{control->Width() / 2, control->Height() / 2});
}

// Where a list view shows: its top row (a report) and its origin (icons),
// and its bar's position.
std::string ListPlace(HWND list) {
    POINT origin{};
    ::SendMessageW(list, LVM_GETORIGIN, 0, reinterpret_cast<LPARAM>(&origin));
    return Format("top %d, origin %d,%d, bar %d", static_cast<int>(::SendMessageW(list, LVM_GETTOPINDEX, 0, 0)),
                  static_cast<int>(origin.x), static_cast<int>(origin.y), ::GetScrollPos(list, SB_VERT));
}

// Notches of the mouse wheel turned towards the user over the middle of a
// list view, each through the X server and until the list has scrolled by it
// (or 5 s have gone by: it cannot scroll).
void WheelDown(HWND list, int notches) {
    RECT r{};
    ::GetClientRect(list, &r);
    POINT middle{r.right / 2, r.bottom / 2};
    ::ClientToScreen(list, &middle);
    test::MoveMouseTo(middle);
    test::PumpPending();
    for (int i = 0; i < notches; ++i) {
        const std::string before = ListPlace(list);
        INPUT in{};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = MOUSEEVENTF_WHEEL;
        in.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
        ::SendInput(1, &in, sizeof in);
        test::PumpUntil([&] { return ListPlace(list) != before; }, 5000);
    }
}

// Keys, then the messages they bring.
void Key(WORD vk, WORD modifier = 0) {
    test::InputKey(vk, modifier);
    test::PumpPending();
}

class LauncherPlace : public ::testing::Test {
protected:
    // Programs named P01..Pnn in "Tools", each a copy of the echo program
    // that writes its name into launched.txt when started.
    void Programs(int count) {
        std::string text;
        for (int i = 1; i <= count; ++i) text += Entry(Format("P%02d", i));
        Category("Tools", text);
    }
    std::string Entry(const std::string& name) {
        return "[" + name + "]\r\nLoc=" + test::FixturePath("echoargs.exe") + "\r\nParam=--out=\"" + Launched() + "\" " +
               name + "\r\n";
    }
    std::string Launched() { return base.File("launched.txt"); }
    void Category(const std::string& name, const std::string& text) {
        ForceDirectories(base.File("ADCat"));
        test::WriteFileBytes(base.File("ADCat\\" + name + ".dat"), text);
    }
    TfrmAppdeck& Open(int viewStyle) {
        test::WriteFileBytes(base.File("Appdeck.ini"), Format("[Settings]\r\nViewStyle=%d\r\n", viewStyle));
        form.reset(CreateForm<TfrmAppdeck>(nullptr, base.Path()));
        form->Show();
        test::PumpPending();
        // A program an earlier test started may hold the foreground: a click brings the window to the front.
        if (::GetActiveWindow() != form->Handle()) ClickAt(form->SB->Handle(), POINT{20, form->SB->Height() / 2});
        EXPECT_TRUE(test::PumpUntil([&] { return ::GetActiveWindow() == form->Handle(); }, 3000));
        return *form;
    }
    void WaitForScan() {
        EXPECT_TRUE(test::PumpUntil([&] { return !form->Worker->IsWorking(); }, 20000));
        test::PumpPending();
    }
    // A click on the category's line of the list.
    void ClickCategory(const std::string& name) {
        const int index = form->lstCat->Items().IndexOf(name);
        ASSERT_GE(index, 0) << name;
        RECT r{};
        ::SendMessageW(form->lstCat->Handle(), LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
        ClickAt(form->lstCat->Handle(), POINT{r.left + 10, (r.top + r.bottom) / 2});
        WaitForScan();
        EXPECT_EQ(form->SelectedCategory(), name);
    }
    // A click on the row's name in the program list.
    void ClickRow(int row) {
        HWND list = form->lv2->Handle();
        ::SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
        RECT r{};
        r.left = LVIR_LABEL;
        ::SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
        ClickAt(list, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }
    std::string RowName(int row) {
        return row >= 0 && row < form->EntryCount ? form->ViewEntries[static_cast<size_t>(row)].Name : "(none)";
    }
    // The header, the list's selection and the toolbar, as one line.
    std::string Place() {
        TfrmAppdeck& f = *form;
        return "header " + f.Label1->Caption() + ", selected " + RowName(f.lv2->SelectedIndex()) + ", Launch " +
               (f.button5->Enabled() ? "on" : "off") + ", Edit " + (f.btnedit->Enabled() ? "on" : "off");
    }
    // What a click on Launch started: the name the program wrote, "" for none
    // (where Launch was on, with where the click and the keyboard went).
    std::string LaunchByClick() {
        RemoveFile(Launched());
        const bool enabled = form->button5->Enabled();
        ClickMiddle(form->button5);
        test::PumpUntil([&] { return !test::ReadFileBytes(Launched()).empty(); },
                        enabled ? test::kProgramWaitMs : 1000u);
        const std::string text = test::ReadFileBytes(Launched());
        const size_t at = text.rfind("arg=");
        if (at != std::string::npos) return Trim(text.substr(at + 4));
        if (!enabled) return "";
        POINT middle{form->button5->Width() / 2, form->button5->Height() / 2};
        ::ClientToScreen(form->button5->Handle(), &middle);
        return "nothing started; the window at the click: " + test::WindowWho(::WindowFromPoint(middle)) + "; " +
               test::KeyboardWho();
    }
    // The program a click on the toolbar's Edit opens Edit Program Details
    // on (closed again with Esc), "" when none opens.
    std::string EditByClick() {
        std::string name;
        bool shown = false;
        WhileModal driver([&] {
            auto* edit = WhileModal::ActiveForm<TfrmADEdit>();
            if (!edit) return shown;
            if (!shown) {
                name = edit->SDName->Text();
                test::InputKey(VK_ESCAPE);
            }
            shown = true;
            return false;
        });
        ClickMiddle(form->btnedit);
        test::PumpUntil([&] { return shown && !WhileModal::ActiveForm<TfrmADEdit>(); }, form->btnedit->Enabled() ? 5000 : 500);
        return name;
    }

    void KeyboardComesBackWhenTheLaunchedProgramCloses();

    test::TempDir base;
    std::unique_ptr<TfrmAppdeck> form;
};

// Alt+2, a click on the category (its first program shows selected), a
// program clicked, then views switched with Alt and the view's digit: the
// program stays selected in each view, named by the header, with its actions
// enabled, and Edit and Launch act on it. With no program selected before a switch
// (categories chosen in view 1) none is after it, and the header and the
// toolbar say so.
TEST_F(LauncherPlace, AViewSwitchKeepsTheSelectedProgramWithItsHeaderAndActions) {
    Programs(3);
    Category("Other", Entry("O01"));
    TfrmAppdeck& f = Open(1);
    Key('2', VK_MENU);
    ASSERT_TRUE(f.vs2->Down());
    ClickCategory("Tools");
    EXPECT_EQ(Place(), "header P01, selected P01, Launch on, Edit on");
    ClickRow(2);
    test::PumpPending();
    ASSERT_EQ(Place(), "header P03, selected P03, Launch on, Edit on");

    const std::vector<std::vector<char>> switches = {{'1', '2'}, {'3'}, {'1', '3'}, {'2'}, {'2', '1', '1', '2'}};
    for (const auto& keys : switches) {
        std::string trace = "Alt+";
        for (char k : keys) trace += std::string(1, k) + " ";
        SCOPED_TRACE(trace);
        for (char k : keys) {
            Key(static_cast<WORD>(k), VK_MENU);
            WaitForScan();
        }
        EXPECT_EQ(Place(), "header P03, selected P03, Launch on, Edit on");
        EXPECT_EQ(EditByClick(), "P03");
    }

    Key('1', VK_MENU);
    ClickCategory("Other");
    ClickCategory("Tools");  // chosen in view 1: the list has no selection
    Key('3', VK_MENU);
    WaitForScan();
    EXPECT_EQ(Place(), "header , selected (none), Launch off, Edit off");
    EXPECT_EQ(EditByClick(), "");

    ClickRow(2);
    test::PumpPending();
    ASSERT_EQ(Place(), "header P03, selected P03, Launch on, Edit on");
    // Launch last: the program started takes the foreground.
    EXPECT_EQ(LaunchByClick(), "P03");
}

// Views switched by Alt and the view's digit and by a click on the view's
// button, from the list with its program selected, from the toolbar's Edit
// and from view 1's Launch: the keyboard lands on the list of the view that
// shows (the program list, or in view 1 the category list, whose Alt+Left
// and Alt+Right turn its pages), and Del then acts on nothing the switch
// hid: no question about a program nobody sees.
TEST_F(LauncherPlace, AViewSwitchPutsTheKeyboardOnTheViewThatShows) {
    Programs(3);
    TfrmAppdeck& f = Open(2);
    ClickCategory("Tools");
    std::vector<std::string> questions;
    WhileModal answerNo([&] {
        if (auto* box = WhileModal::ActiveForm<TMessageForm>()) {
            questions.push_back(box->Message->Caption());
            box->ModalResult = mrNo;
        }
        return false;
    });
    const struct {
        const char* how;
        WORD from;           // the view shown first
        const char* leftOn;  // the control focused there
        WORD to;             // the view chosen
        bool byClick;        // on the view's button, else Alt and its digit
        const char* focused;
    } cases[] = {
        {"Alt+1 from view 2's list", '2', "lv2", '1', false, "lstCat"},
        {"Alt+1 from view 3's list", '3', "lv2", '1', false, "lstCat"},
        {"a click on 1 from view 3's list", '3', "lv2", '1', true, "lstCat"},
        {"Alt+3 from view 2's Edit", '2', "btnedit", '3', false, "lv2"},
        {"a click on 2 from view 3's Edit", '3', "btnedit", '2', true, "lv2"},
        {"Alt+2 from view 1's Launch", '1', "run1", '2', false, "lv2"},
        {"Alt+3 from view 2's list", '2', "lv2", '3', false, "lv2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Key(c.from, VK_MENU);
        WaitForScan();
        if (c.from != '1') {
            ClickRow(1);
            test::PumpPending();
            ASSERT_EQ(RowName(f.lv2->SelectedIndex()), "P02");
        }
        dynamic_cast<TWinControl*>(f.FindComponent(c.leftOn))->SetFocus();
        test::PumpPending();
        ASSERT_EQ(FocusName(), c.leftOn);
        const int selected = f.lv2->SelectedIndex();
        if (c.byClick) ClickMiddle(c.to == '1' ? f.vs1 : c.to == '2' ? f.vs2 : f.vs3);
        else Key(c.to, VK_MENU);
        WaitForScan();
        EXPECT_EQ(FocusName(), c.focused);
        if (c.to != '1') continue;
        Key(VK_DELETE);
        ASSERT_TRUE(test::PumpUntilInputTaken()) << "the key did not reach the window";
        EXPECT_TRUE(questions.empty()) << questions.front();
        questions.clear();
        EXPECT_EQ(f.lv2->SelectedIndex(), selected);
        EXPECT_NE(test::ReadFileBytes(base.File("ADCat\\Tools.dat")).find("[P02]"), std::string::npos);
    }
}

// A program launched by Enter in the list, by the toolbar's Launch and by
// view 1's Launch, whose window is then closed: the keyboard comes back to
// the control that launched it, the display's too, and the next key acts
// there (Down moves in the list; Enter on a Launch button starts the program
// again).
void LauncherPlace::KeyboardComesBackWhenTheLaunchedProgramCloses() {
    Category("Tools", "[Editor]\r\nLoc=C:\\windows\\notepad.exe\r\n[Other]\r\nLoc=C:\\windows\\notepad.exe\r\n");
    TfrmAppdeck& f = Open(3);
    ClickCategory("Tools");
    const struct {
        const char* how;
        WORD view;
        const char* from;
    } cases[] = {
        {"Enter in the list", '3', "lv2"},
        {"the toolbar's Launch", '2', "button5"},
        {"view 1's Launch", '1', "run1"},
    };
    // The program's window, once it has the foreground; null when none shows.
    const auto launched = [] {
        HWND editor = nullptr;
        test::PumpUntil([&] {
            editor = ::FindWindowW(L"Notepad", nullptr);
            return editor && ::GetForegroundWindow() == editor;
        }, test::kProgramWaitMs);
        return editor;
    };
    test::ForegroundTrace trace;
    // Each way the launcher starts a program marks the trace as it is taken.
    const auto marked = [&trace](auto& event, const std::string& what) {
        event = [&trace, what, taken = event](auto&&... arguments) {
            trace.Mark(what);
            taken(arguments...);
        };
    };
    marked(f.button5->OnClick, "the toolbar's Launch clicked");
    marked(dynamic_cast<TButton*>(f.FindComponent("run1"))->OnClick, "view 1's Launch clicked");
    marked(f.lv2->OnKeyPress, "a character in the list");
    marked(f.lv2->OnDblClick, "a double click in the list");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        trace.Mark(c.how);
        Key(c.view, VK_MENU);
        WaitForScan();
        if (c.view != '1') ClickRow(0);
        auto* from = dynamic_cast<TWinControl*>(f.FindComponent(c.from));
        from->SetFocus();
        test::PumpPending();
        if (c.view == '3') Key(VK_RETURN);
        else ClickMiddle(from);
        HWND editor = launched();
        ASSERT_TRUE(editor) << "the program did not show";
        DWORD id = 0;
        ::GetWindowThreadProcessId(editor, &id);
        OwnedKernelHandle process(::OpenProcess(SYNCHRONIZE, FALSE, id));
        ::PostMessageW(editor, WM_CLOSE, 0, 0);
        ASSERT_TRUE(test::PumpUntil([&] { return ::WaitForSingleObject(process.Get(), 0) == WAIT_OBJECT_0; },
                                    test::kProgramWaitMs));
        const auto keyboardBack = [&] {
            return ::GetForegroundWindow() == f.Handle() && ::GetFocus() == from->Handle();
        };
        trace.Mark("the program ended");
        test::PumpUntil(keyboardBack, test::kMarkerWaitMs);
        EXPECT_EQ(::GetForegroundWindow(), f.Handle());
        EXPECT_EQ(FocusName(), c.from) << test::KeyboardWho() << trace.Text();
        if (RunsUnderWine()) {
            test::PumpUntil([&] { return test::XFocusName() == f.Caption(); }, test::kMarkerWaitMs);
            EXPECT_EQ(test::XFocusName(), f.Caption()) << "the display's focus";
        }
        if (c.view == '3') {
            Key(VK_DOWN);
            EXPECT_EQ(RowName(f.lv2->SelectedIndex()), "Other");
        } else {
            Key(VK_RETURN);  // launches again
            editor = launched();
            ASSERT_TRUE(editor) << "Enter on the Launch button started nothing; " << test::KeyboardWho() << trace.Text();
            ::PostMessageW(editor, WM_CLOSE, 0, 0);
            test::PumpUntil([] { return !::FindWindowW(L"Notepad", nullptr); }, test::kProgramWaitMs);
            // Back again before the next case's keys: sent while the
            // program's window still had them, they would reach no view.
            EXPECT_TRUE(test::PumpUntil(keyboardBack, test::kMarkerWaitMs)) << "after the second launch";
        }
    }
}

TEST_F(LauncherPlace, TheKeyboardComesBackToTheLauncherWhenTheLaunchedProgramCloses) {
    KeyboardComesBackWhenTheLaunchedProgramCloses();
}

// The same in a process whose clock Wine has put ahead of the display's (as
// an event handled while the system's tick lagged does on a loaded machine):
// the display ignores a request for the keyboard dated by the watch's tick.
TEST_F(LauncherPlace, TheKeyboardComesBackWhenTheLaunchedProgramClosesAndTheClockRunsAhead) {
    if (test::RunsInCopyAheadOfTheDisplay(300)) KeyboardComesBackWhenTheLaunchedProgramCloses();
}

// The main window's Search (modal over it): a result double-clicked with
// the mouse, the program's window then closed by a click on its close box,
// through the X server as a hand gives them: the keyboard comes back to the
// results, and Down moves there. (Before, Search was active with the
// keyboard on no control, and Down did nothing.)
TEST_F(LauncherPlace, TheKeyboardComesBackToSearchWhenTheLaunchedProgramCloses) {
    Category("Tools", "[Editor]\r\nLoc=C:\\windows\\notepad.exe\r\n[Editor two]\r\nLoc=C:\\windows\\notepad.exe\r\n");
    TfrmAppdeck& f = Open(3);
    ClickCategory("Tools");
    const auto x = [](const std::string& arguments) {
        ASSERT_TRUE(test::RunXTool(arguments)) << "xdotool is missing: scripts/test.sh installs it";
    };
    enum { kType, kResults, kLaunched, kClosed, kDown, kDone } step = kType;
    int ticks = 0, before = -1, after = -1;
    std::string typed;
    HWND editor = nullptr, foregroundAfter = nullptr;
    std::string focusAfter;
    OwnedKernelHandle process;
    TfrmADS* shown = nullptr;  // Search, once it showed: closed at the end whatever is active then
    WhileModal driver([&] {
        auto* search = WhileModal::ActiveForm<TfrmADS>();
        if (search) shown = search;
        if (++ticks > 1500) step = kDone;  // 30 s
        if (step == kDone) {
            if (!shown) return ticks > 3000;
            shown->ModalResult = mrCancel;
            return true;
        }
        switch (step) {
            case kType:
                // Typed once the name box shows the caret.
                if (!search || ticks < 10 || ::GetFocus() != search->txtName->Handle()) return false;
                x("type --delay 40 editor");
                x("sleep 0.6 key Return");
                step = kResults;
                return false;
            case kResults: {
                if (search) typed = search->txtName->Text();
                if (!search || search->trdSearch->IsWorking() || search->SDGrid->Grid.RowCount() < 2) return false;
                TRect cell;
                if (!search->SDGrid->Grid.GetCellRect(0, 0, cell)) return false;
                POINT at{cell.Left + 4, cell.Top + 4};
                ::ClientToScreen(search->SDGrid->Handle(), &at);
                x("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click --repeat 2 1");
                step = kLaunched;
                return false;
            }
            case kLaunched: {
                editor = ::FindWindowW(L"Notepad", nullptr);
                if (!editor || ::GetForegroundWindow() != editor) return false;
                DWORD id = 0;
                ::GetWindowThreadProcessId(editor, &id);
                process.Reset(::OpenProcess(SYNCHRONIZE, FALSE, id));
                // The close box: the point of the caption's row, from the
                // right, that the window itself names so.
                RECT r{};
                ::GetWindowRect(editor, &r);
                POINT box{};
                for (int y = r.top + 2; y < r.top + 40 && !box.x; y += 2)
                    for (int xx = r.right - 2; xx > r.right - 60; xx -= 2)
                        if (::SendMessageW(editor, WM_NCHITTEST, 0, MAKELPARAM(xx, y)) == HTCLOSE) {
                            box = {xx - 3, y + 3};
                            break;
                        }
                if (!box.x) {
                    step = kDone;
                    return false;
                }
                x("sleep 0.6 mousemove " + std::to_string(box.x) + " " + std::to_string(box.y) + " click 1");
                step = kClosed;
                ticks = 0;
                return false;
            }
            case kClosed:
                if (!process || ::WaitForSingleObject(process.Get(), 0) != WAIT_OBJECT_0) return false;
                // The keyboard's way back, given a moment.
                if (!search || (::GetFocus() != search->SDGrid->Handle() && ticks < 150)) return false;
                foregroundAfter = ::GetForegroundWindow();
                focusAfter = test::FocusName();
                before = search->SDGrid->Grid.GetSelectedRow();
                x("key Down");
                step = kDown;
                ticks = 0;
                return false;
            case kDown:
                after = search ? search->SDGrid->Grid.GetSelectedRow() : -1;
                if (after == before && ticks < 100) return false;
                step = kDone;
                return false;
            case kDone:
                break;
        }
        return false;
    });
    f.Button20->Click();
    ASSERT_TRUE(editor) << "the program did not show (step " << step << ", the name box held \"" << typed << "\")";
    EXPECT_TRUE(process && ::WaitForSingleObject(process.Get(), 0) == WAIT_OBJECT_0) << "the close box did not close it";
    EXPECT_NE(foregroundAfter, nullptr);
    EXPECT_NE(foregroundAfter, f.Handle());
    EXPECT_EQ(focusAfter, "SDGrid");
    EXPECT_EQ(before, 0);
    EXPECT_EQ(after, 1) << "Down in the results";
}

// A console program launched from the list, whose console window (a window
// of the console host, a process the program started) holds the keyboard
// while it runs and closes about as the program ends: each time, once that
// window has gone, the keyboard is back in the list and the next key acts.
TEST_F(LauncherPlace, TheKeyboardComesBackAfterAConsoleProgramEveryTime) {
    Category("Tools", "[Console]\r\nLoc=" + test::FixturePath("echoargs.exe") + "\r\nParam=--sleep=1500 --out=\"" +
                      Launched() + "\"\r\n[Other]\r\nLoc=C:\\windows\\notepad.exe\r\n");
    TfrmAppdeck& f = Open(3);
    ClickCategory("Tools");
    const auto keyboardBack = [&] {
        test::PumpUntil([&] { return ::GetForegroundWindow() == f.Handle() && FocusName() == "lv2"; }, 5000);
        EXPECT_EQ(::GetForegroundWindow(), f.Handle());
        EXPECT_EQ(FocusName(), "lv2");
    };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("a console program, round " + std::to_string(round + 1));
        ClickRow(0);
        RemoveFile(Launched());
        Key(VK_RETURN);
        ASSERT_TRUE(test::PumpUntil([&] { return !test::ReadFileBytes(Launched()).empty(); }, test::kProgramWaitMs));
        ASSERT_TRUE(test::WaitForProcessesToEnd(test::ChildProcessesNamed(L"echoargs.exe")))
            << "the program did not end";
        keyboardBack();
        Key(VK_DOWN);
        EXPECT_EQ(RowName(f.lv2->SelectedIndex()), "Other") << "a key after the program's end acts in the list";
    }
}

// Under a window manager: a console program launched, then the user works in
// a program outside Wine until the launched program has ended: the keyboard
// stays with that program.
TEST_F(LauncherPlace, TheKeyboardStaysWhereTheUserTookItWhileTheProgramRan) {
    if (!test::RunsInWindowManagerCopy()) return;
    Category("Tools", "[Console]\r\nLoc=" + test::FixturePath("echoargs.exe") + "\r\nParam=--sleep=5000 --out=\"" +
                      Launched() + "\"\r\n");
    TfrmAppdeck& f = Open(3);
    ClickCategory("Tools");
    ClickRow(0);
    // The key goes where the display's focus is: the window manager puts it
    // on the form as it handles the click.
    test::PumpUntil([&] { return test::XFocusName() == f.Caption(); }, test::kMarkerWaitMs);
    ASSERT_EQ(test::XFocusName(), f.Caption()) << "the display's focus before Enter";
    test::ForegroundTrace trace;
    Key(VK_RETURN);
    ASSERT_TRUE(test::PumpUntil([&] { return !test::ReadFileBytes(Launched()).empty(); }, test::kProgramWaitMs))
        << Place() << "; the focus: " << FocusName() << "; " << test::KeyboardWho() << "; programs running: "
        << test::ChildProcessesNamed(L"echoargs.exe").size() << trace.Text();
    trace.Mark("the program started");
    std::vector<OwnedKernelHandle> program = test::ChildProcessesNamed(L"echoargs.exe");
    ASSERT_EQ(program.size(), 1u);
    // The program's console window shows and takes the keyboard a moment later.
    test::PumpUntil([] {
        const HWND console = ::FindWindowW(L"WineConsoleClass", nullptr);
        return console && ::GetForegroundWindow() == console;
    }, test::kMarkerWaitMs);
    const test::THostProgram elsewhere(L"/usr/bin/xmessage -timeout 30 -geometry 240x100+900+700 elsewhere");
    ASSERT_TRUE(elsewhere);
    // The window manager activates it once it shows, as after a click on it.
    test::HostShellOutput(L"w=$(timeout 10 xdotool search --sync --onlyvisible --class Xmessage | head -n1); "
                          L"xdotool windowactivate --sync $w; echo $w");
    trace.Mark("xmessage activated");
    test::PumpUntil([] { return test::XActiveWindowName() == "xmessage"; }, test::kMarkerWaitMs);
    ASSERT_EQ(test::XActiveWindowName(), "xmessage");
    ASSERT_TRUE(test::PumpUntil([&] { return ::WaitForSingleObject(program[0].Get(), 0) == WAIT_OBJECT_0; },
                                test::kMarkerWaitMs))
        << "the program did not end";
    trace.Mark("the program's end seen");
    // The launcher's look at the keyboard after the program's end (one look
    // every 100 ms) has been taken once a 100 ms timer set now ticked twice;
    // whatever it asked of the display has then reached the window manager
    // and been handled.
    ASSERT_TRUE(test::PumpUntilTimerTicked(100, 2));
    ASSERT_TRUE(test::WindowManagerCaughtUp()) << "the window manager did not answer";
    EXPECT_EQ(test::XActiveWindowName(), "xmessage");
    EXPECT_EQ(test::XFocusName(), "xmessage");
    EXPECT_NE(::GetForegroundWindow(), f.Handle()) << trace.Text();
}

// Edit Program Details opened on the last of 40 programs (the list scrolled
// to it), by Ctrl+Enter in the list and by the toolbar's Edit, closed by
// Enter (Save, also after the name was changed) or Esc: the edited program
// is selected afterwards, still in sight, and the focus is where it was.
TEST_F(LauncherPlace, EditProgramDetailsKeepsTheProgramSelectedAndTheFocusWhereItWas) {
    Programs(40);
    test::ForegroundTrace trace;
    TfrmAppdeck& f = Open(3);
    ClickCategory("Tools");
    const struct {
        const char* how;
        bool byToolbar;
        const char* typed;  // the new name, "" for none
        WORD closeKey;
        const char* selected;
        const char* focused;
    } cases[] = {
        {"Ctrl+Enter, Enter", false, "", VK_RETURN, "P40", "lv2"},
        {"Edit button, Enter", true, "", VK_RETURN, "P40", "btnedit"},
        {"Edit button, Esc", true, "", VK_ESCAPE, "P40", "btnedit"},
        {"Ctrl+Enter, a new name, Enter", false, "zed", VK_RETURN, "zed", "lv2"},
        {"Edit button, a new name, Enter", true, "zulu", VK_RETURN, "zulu", "btnedit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        trace.Mark(c.how);
        ClickRow(f.lv2->ItemCount() - 1);
        Key(VK_END);
        const std::string last = RowName(f.lv2->ItemCount() - 1);
        ASSERT_EQ(RowName(f.lv2->SelectedIndex()), last);
        ASSERT_EQ(FocusName(), "lv2") << test::KeyboardWho() << trace.Text();
        bool shown = false;
        int step = 0;
        WhileModal driver([&] {
            auto* edit = WhileModal::ActiveForm<TfrmADEdit>();
            if (!edit) return shown;
            shown = true;
            if (step++ == 0) {
                if (*c.typed) edit->SDName->SetText(c.typed);
                test::InputKey(c.closeKey);
            }
            return false;
        });
        if (c.byToolbar) ClickMiddle(f.btnedit);
        else Key(VK_RETURN, VK_CONTROL);
        ASSERT_TRUE(test::PumpUntil([&] { return shown && !WhileModal::ActiveForm<TfrmADEdit>(); }, 10000));
        trace.Mark("Edit Program Details closed");
        WaitForScan();
        EXPECT_EQ(RowName(f.lv2->SelectedIndex()), c.selected);
        EXPECT_EQ(f.Label1->Caption(), c.selected);
        EXPECT_GT(::SendMessageW(f.lv2->Handle(), LVM_GETTOPINDEX, 0, 0), 0) << "the list went back to its top";
        // The activation comes back to the window through the display.
        test::PumpUntil([&] { return FocusName() == c.focused; }, test::kMarkerWaitMs);
        EXPECT_EQ(FocusName(), c.focused) << test::KeyboardWho() << trace.Text();
        EXPECT_TRUE(f.btnedit->Enabled());
    }
}

// Edit Program Details saved over a category of thousands of programs: Save
// does not wait for the scan that reads the category again (the window
// handles its messages all along), the edited program shows selected as soon
// as its row is back, while the scan still runs, and the focus is back on
// Edit.
TEST_F(LauncherPlace, ASaveReloadsTheCategoryWithoutWaitingForTheScan) {
    Programs(3000);
    TfrmAppdeck& f = Open(3);
    ClickCategory("Tools");
    ClickRow(2);
    test::PumpPending();
    const std::string edited = RowName(2);
    ASSERT_EQ(f.Label1->Caption(), edited);
    // Save, then the thread's messages one at a time while the scan runs:
    // the window handles them (it answers), and the program shows selected
    // before the scan has ended.
    bool saved = false, scanningAfterSave = false, selectedWhileScanning = false;
    int handledWhileScanning = 0;
    WhileModal driver([&] {
        auto* edit = WhileModal::ActiveForm<TfrmADEdit>();
        if (!edit) return false;
        edit->SDAdd->Click();
        saved = true;
        scanningAfterSave = f.Worker->IsWorking();
        test::DispatchOneByOneWhileWorking(f.Worker, [&] {
            ++handledWhileScanning;
            selectedWhileScanning =
                selectedWhileScanning || (f.Worker->IsWorking() && RowName(f.lv2->SelectedIndex()) == edited);
        });
        return true;
    });
    ClickMiddle(f.btnedit);
    ASSERT_TRUE(test::PumpUntil([&] { return saved && !f.Worker->IsWorking(); }, 20000));
    test::PumpPending();
    EXPECT_TRUE(scanningAfterSave) << "Save waited for the whole scan";
    EXPECT_GT(handledWhileScanning, 0);
    EXPECT_TRUE(selectedWhileScanning);
    EXPECT_EQ(f.lv2->ItemCount(), 3000);
    EXPECT_EQ(RowName(f.lv2->SelectedIndex()), edited);
    EXPECT_EQ(f.Label1->Caption(), edited);
    EXPECT_EQ(FocusName(), "btnedit");
    EXPECT_TRUE(f.btnedit->Enabled());
}

// Edit Program Details saved on the last of thousands of programs, each its
// own file (a scan of seconds): until its row is back the header names it
// and the toolbar's actions are on and act on it (Enter in the list starts
// it); a row clicked before it is back stays chosen, the list does not jump
// to the kept program, and Enter starts the clicked one; a view switch before
// it is back carries it over, selected once its row arrives; a list the
// user has scrolled with the wheel meanwhile (in view 3 or, after a view
// switch, in view 2) stays where it was when the row arrives; an import
// meanwhile (after a view switch too) lists its own category with no row
// selected, whatever names it holds.
TEST_F(LauncherPlace, TheKeptProgramNeverOverridesTheUsersChoiceDuringTheScan) {
    constexpr int kPrograms = 3000;
    ForceDirectories(base.File("progs"));
    const std::wstring source = Widen(test::FixturePath("echoargs.exe"));
    std::string text;
    for (int i = 1; i <= kPrograms; ++i) {
        const std::string name = Format("P%04d", i), file = base.File("progs\\" + name + ".exe");
        if (!::CreateHardLinkW(Widen(file).c_str(), source.c_str(), nullptr)) {
            ASSERT_TRUE(::CopyFileW(source.c_str(), Widen(file).c_str(), FALSE)) << file;
        }
        text += "[" + name + "]\r\nLoc=" + file + "\r\nParam=--out=\"" + Launched() + "\" " + name + "\r\n";
    }
    Category("Tools", text);
    TfrmAppdeck& f = Open(3);
    ClickCategory("Tools");
    const std::string kept = RowName(kPrograms - 1);
    // What Enter in the list starts: the name the program wrote (for none,
    // where the keyboard was).
    const auto launchByEnter = [&] {
        RemoveFile(Launched());
        f.lv2->SetFocus();
        Key(VK_RETURN);
        test::PumpUntil([&] { return !test::ReadFileBytes(Launched()).empty(); }, test::kProgramWaitMs);
        const std::string written = test::ReadFileBytes(Launched());
        const size_t at = written.rfind("arg=");
        return at == std::string::npos ? "nothing started; " + test::KeyboardWho() : Trim(written.substr(at + 4));
    };
    // An import while the scan runs: its own category, holding a program of
    // the kept one's name, is listed with no row selected.
    const auto import = [&] {
        Category(ImportCategory, "[" + kept + "]\r\nLoc=" + test::FixturePath("echoargs.exe") + "\r\n");
        ILauncherHost& host = f;
        host.ListAndSelectCategory(ImportCategory);
        host.SelectCategory();
    };
    // The reload's scan is held after this many entries until the test has
    // acted (and read the list's place): however busy the machine, it cannot
    // end before the test acts, nor before the wheel has scrolled the list.
    constexpr int kHeldAfter = 300;
    test::ScanHold hold;
    ASSERT_TRUE(hold.Swapped());
    const struct {
        const char* how;
        std::function<void()> meanwhile;  // before the kept program's row is back
        std::string selected;             // once the scan has ended
        bool launchSelected;              // Enter then starts the selected program
        bool placeKept = false;           // the list stays where the user scrolled it
    } cases[] = {
        {"Enter at once", [&] { EXPECT_EQ(launchByEnter(), kept); }, kept, false},
        {"a row clicked", [&] { ClickRow(1); }, RowName(1), true},
        // A view switch or an import stops the held scan and waits for it: let go first.
        {"Alt+2", [&] {
             hold.Release();
             Key('2', VK_MENU);
         }, kept, false},
        {"an Import", [&] {
             hold.Release();
             import();
         }, "(none)", false},
        {"Alt+2, then an Import", [&] {
             hold.Release();
             Key('2', VK_MENU);
             import();
         }, "(none)", false},
        // Rows enough to scroll first.
        {"three wheel notches down", [&] {
             test::PumpUntil([&] { return f.lv2->RowsFillSight() || !f.Worker->IsWorking(); }, 10000);
             WheelDown(f.lv2->Handle(), 3);
         }, kept, false, true},
        {"Alt+2, then three wheel notches down", [&] {
             // The view's own scan is held in turn.
             hold.Release();
             Key('2', VK_MENU);
             hold.Hold(kHeldAfter);
             test::PumpUntil([&] { return f.lv2->RowsFillSight() || !f.Worker->IsWorking(); }, 10000);
             WheelDown(f.lv2->Handle(), 3);
         }, kept, false, true},
    };
    const auto place = [&] { return ListPlace(f.lv2->Handle()); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        if (f.SelectedCategory() != "Tools") ClickCategory("Tools");
        Key('3', VK_MENU);
        WaitForScan();
        ClickRow(kPrograms - 1);
        test::PumpPending();
        ASSERT_EQ(RowName(f.lv2->SelectedIndex()), kept);
        bool saved = false;
        WhileModal driver([&] {
            auto* edit = WhileModal::ActiveForm<TfrmADEdit>();
            if (!edit || saved) return saved;
            saved = true;
            edit->SDAdd->Click();
            return true;
        });
        hold.Hold(kHeldAfter);
        Key(VK_RETURN, VK_CONTROL);  // Edit Program Details from the list
        ASSERT_TRUE(test::PumpUntil([&] { return saved && !WhileModal::ActiveForm<TfrmADEdit>(); }, 10000));
        ASSERT_TRUE(test::PumpUntil([&] { return f.lv2->ItemCount() > 2 || !f.Worker->IsWorking(); }, 10000));
        ASSERT_TRUE(f.Worker->IsWorking()) << "the scan ended before the test could act";
        ASSERT_LT(f.lv2->ItemCount(), kPrograms);
        EXPECT_EQ(Place(), "header " + kept + ", selected (none), Launch on, Edit on");
        c.meanwhile();
        const std::string scrolled = place();
        if (c.placeKept) {
            ASSERT_TRUE(f.Worker->IsWorking()) << "the scan ended before the list was scrolled";
            ASSERT_NE(scrolled, "top 0, origin 0,0, bar 0") << "the wheel did not scroll the list";
        }
        hold.Release();
        WaitForScan();
        if (c.placeKept) {
            EXPECT_EQ(place(), scrolled) << "the list moved from the user's place";
        }
        EXPECT_EQ(RowName(f.lv2->SelectedIndex()), c.selected);
        EXPECT_EQ(f.Label1->Caption(), c.selected == "(none)" ? "" : c.selected);
        if (c.launchSelected) {
            EXPECT_EQ(launchByEnter(), c.selected);
        }
    }
}

// View 2's rows arrive in groups as the scan finds them, and the list paints
// between them as the program's message loop idles: whichever way the view
// is reached, once they are all there its scroll range reaches the last of
// them, and End brings it in sight. (Rows that all arrive before the list's
// first paint are placed anew by it: enough programs that the groups arrive
// over several paints.)
TEST_F(LauncherPlace, ViewTwosScrollRangeReachesEveryProgramHoweverTheViewIsReached) {
    constexpr int kPrograms = 2000;
    Programs(kPrograms);
    Category("Other", Entry("O01"));
    TfrmAppdeck& f = Open(2);
    // A click on the category's line, the scan left running.
    const auto choose = [&](const char* name) {
        RECT r{};
        ::SendMessageW(f.lstCat->Handle(), LB_GETITEMRECT, static_cast<WPARAM>(f.lstCat->Items().IndexOf(name)),
                       reinterpret_cast<LPARAM>(&r));
        ClickAt(f.lstCat->Handle(), POINT{r.left + 10, (r.top + r.bottom) / 2});
    };
    const auto removeFirst = [&] {
        ClickRow(0);
        WhileModal yes([&] {
            auto* box = WhileModal::ActiveForm<TMessageForm>();
            if (box) box->ModalResult = mrYes;
            return box != nullptr;
        });
        Key(VK_DELETE);
    };
    const struct {
        const char* how;
        std::function<void()> arrive;
        int rows;
    } ways[] = {
        {"the category chosen in view 2", [&] { choose("Tools"); }, kPrograms},
        {"another category, then back", [&] { ClickCategory("Other"); choose("Tools"); }, kPrograms},
        {"Alt+2 after a choice in view 1",
         [&] {
             Key('1', VK_MENU);
             ClickCategory("Other");
             ClickCategory("Tools");
             Key('2', VK_MENU);
         },
         kPrograms},
        {"Alt+2 from view 3", [&] { Key('3', VK_MENU); WaitForScan(); Key('2', VK_MENU); }, kPrograms},
        {"a click on 2 from view 1", [&] { Key('1', VK_MENU); WaitForScan(); ClickMiddle(f.vs2); }, kPrograms},
        {"an import's reload", [&] { f.SelectCategory(); }, kPrograms},
        {"a reload after an edit", [&] { f.ReloadCategory(); }, kPrograms},
        {"a removal", removeFirst, kPrograms - 1},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.how);
        w.arrive();
        test::DispatchOneByOneWhileWorking(f.Worker, [] {});
        ASSERT_TRUE(f.vs2->Down());
        ASSERT_EQ(f.lv2->ItemCount(), w.rows);
        // As the scan's end leaves it: no later message is needed to set it right.
        EXPECT_TRUE(test::VerticalRangeReachesLastRow(f.lv2->Handle()));
        test::PumpPending();
        // End in the list brings its last program in sight.
        f.lv2->SetFocus();
        Key(VK_END);
        RECT client{}, last{LVIR_BOUNDS, 0, 0, 0};
        ::GetClientRect(f.lv2->Handle(), &client);
        ::SendMessageW(f.lv2->Handle(), LVM_GETITEMRECT, static_cast<WPARAM>(w.rows - 1), reinterpret_cast<LPARAM>(&last));
        EXPECT_EQ(f.lv2->SelectedIndex(), w.rows - 1);
        EXPECT_LE(last.bottom, client.bottom) << "the last program lies out of reach";
    }
}

// The Application Manager opened over the list with its last program
// selected: a Replace of that program's description, a Replace that renames
// it, and a Replace of another program of the category each leave the
// list's program selected (under its new name) and in sight.
TEST_F(LauncherPlace, AReplaceInTheApplicationManagerKeepsTheListsProgramSelected) {
    Programs(40);
    TfrmAppdeck& f = Open(3);
    ClickCategory("Tools");
    const struct {
        const char* how;
        const char* row;   // the Application Manager's row replaced
        const char* name;  // the name it is given
        const char* selected;
    } cases[] = {
        {"its description", "P40", "P40", "P40"},
        {"its name", "P40", "zed", "zed"},
        {"another program", "P01", "P01", "zed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ClickRow(f.lv2->ItemCount() - 1);
        const std::string last = RowName(f.lv2->SelectedIndex());
        int step = 0;
        bool shown = false;
        WhileModal driver([&] {
            auto* sd = WhileModal::ActiveForm<TfrmSD>();
            if (!sd) return shown;
            shown = true;
            grid::TReportGrid& g = sd->SDGrid->Grid;
            if (g.RowCount() == 0) return false;
            switch (step++) {
                case 0:
                    for (int r = 0; r < g.RowCount(); ++r)
                        if (Utf16ToAnsi(g.GetCellText(TfrmSD::colName, r)) == c.row) g.SetSelectedRow(r);
                    return false;
                case 1:
                    sd->SDName->SetText(c.name);
                    test::InputKey('D', VK_MENU);  // the description field
                    test::InputText("changed");
                    return false;
                case 2: ClickMiddle(sd->SDRep); return false;
                default: test::InputKey(VK_ESCAPE); return false;
            }
        });
        ClickMiddle(f.Button4);
        ASSERT_TRUE(test::PumpUntil([&] { return shown && !WhileModal::ActiveForm<TfrmSD>(); }, 10000));
        WaitForScan();
        EXPECT_EQ(RowName(f.lv2->SelectedIndex()), c.selected) << "was " << last;
        EXPECT_EQ(f.Label1->Caption(), c.selected);
        EXPECT_GT(::SendMessageW(f.lv2->Handle(), LVM_GETTOPINDEX, 0, 0), 0) << "the list went back to its top";
        EXPECT_EQ(FocusName(), "Button4");
    }
    EXPECT_NE(test::ReadFileBytes(base.File("ADCat\\Tools.dat")).find("[zed]\r\nDesc=changed"), std::string::npos);
}

// The category name inputs, typed into: a name refused is told with its
// reason and the input opens again holding what was typed; Esc then leaves
// everything as it was. Renaming to another category's name renames
// nothing and leaves the list on the category the views show.
class CategoryNameInput : public LauncherPlace {
protected:
    struct Seen {
        std::vector<std::string> inputs;  // the input's text each time it opened
        std::vector<std::string> boxes;   // the messages shown
    };
    // Clicks the button; types text into the input the first time it opens
    // and Enter, Enter on each message, and Esc on the input's next opening.
    Seen Answer(TWinControl* button, const std::string& text) {
        Seen seen;
        HWND handled = nullptr;
        WhileModal driver([&] {
            const HWND active = ::GetActiveWindow();
            TForm* modal = WhileModal::ActiveForm<TForm>();
            if (!modal || modal == form.get() || active == handled) return false;
            handled = active;  // each window once
            if (auto* box = dynamic_cast<TMessageForm*>(modal)) {
                seen.boxes.push_back(box->Message->Caption());
                test::InputKey(VK_RETURN);
                return false;
            }
            // The input: its edit has the focus.
            wchar_t buffer[256] = {};
            ::GetWindowTextW(::GetFocus(), buffer, 256);
            seen.inputs.push_back(Narrow(buffer));
            if (seen.inputs.size() == 1) {
                test::InputText(text);
                test::InputKey(VK_RETURN);
            } else {
                test::InputKey(VK_ESCAPE);
                return true;
            }
            return false;
        });
        ClickMiddle(button);
        test::PumpUntil([&] { return ::GetActiveWindow() == form->Handle() && seen.inputs.size() >= 2; }, 10000);
        test::PumpPending();
        return seen;
    }
};

TEST_F(CategoryNameInput, AddCategoryAsksAgainWithWhatWasTyped) {
    Category("tools", Entry("P01"));
    TfrmAppdeck& f = Open(3);
    Seen seen = Answer(f.btnAdd, "con");  // a name Windows keeps for a device
    ASSERT_EQ(seen.boxes.size(), 1u);
    EXPECT_NE(seen.boxes[0].find("device"), std::string::npos) << seen.boxes[0];
    ASSERT_EQ(seen.inputs.size(), 2u);
    EXPECT_EQ(seen.inputs[0], "");
    EXPECT_EQ(seen.inputs[1], "con");
    EXPECT_EQ(f.lstCat->Count(), 1);
}

TEST_F(CategoryNameInput, ARenameToAnotherCategorysNameSaysSoAndLeavesTheListOnTheCategoryShown) {
    Category("alpha", Entry("A01"));
    Category("beta", Entry("B01") + Entry("B02"));
    TfrmAppdeck& f = Open(3);
    ClickCategory("beta");
    Seen seen = Answer(f.btnRen, "alpha");
    EXPECT_EQ(seen.boxes.size(), 1u);
    if (!seen.boxes.empty()) {
        EXPECT_NE(seen.boxes[0].find("\"alpha\""), std::string::npos) << seen.boxes[0];
    }
    ASSERT_EQ(seen.inputs.size(), 2u);
    EXPECT_EQ(seen.inputs[0], "beta");
    EXPECT_EQ(seen.inputs[1], "alpha");
    EXPECT_EQ(f.SelectedCategory(), "beta");
    EXPECT_EQ(f.lv2->ItemCount(), 2);
    EXPECT_TRUE(FileExists(base.File("ADCat\\beta.dat")));
    EXPECT_NE(test::ReadFileBytes(base.File("ADCat\\alpha.dat")).find("A01"), std::string::npos);
}

}  // namespace
}  // namespace ad
