// Create Shortcut on a real Wine desktop: the toggles (by click and by Alt+D
// and Alt+S), the .lnk files read back through the shell-link object, the
// Explore buttons, and the main window's button with a name holding "&".
#include "app/forms/TfrmCShortcut.h"

#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/forms/ImportSources.h"
#include "app/forms/ShellLinks.h"
#include "app/testkit/MainWindowTestSupport.h"
#include "base/StrUtils.h"
#include "base/WinText.h"
#include "framework/Handles.h"
#include "framework/testkit/PrintTestKit.h"
#include "framework/SysUtils.h"
#include "testsupport/GuiTest.h"
#include "testsupport/TestUtils.h"

namespace ad {
namespace {

// loaded stays false when any step of ReadLink fails, and the strings then stay empty.
struct LinkRead {
    bool loaded = false;
    std::string path, args, workDir;
};

// A .lnk file loaded back through the shell-link object.
LinkRead ReadLink(const std::string& file) {
    LinkRead r;
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> pf;
    // The chain stops at the first failed call, so r comes back with loaded false.
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.PutVoid())) ||
        FAILED(link->QueryInterface(IID_IPersistFile, pf.PutVoid())) ||
        FAILED(pf->Load(Widen(file).c_str(), STGM_READ)))
        return r;
    // Each string is read into the same buffer. buf[0] is cleared before each read so that a call
    // which writes nothing yields an empty string, not the previous field.
    wchar_t buf[MAX_PATH * 2] = {};
    // SLGP_RAWPATH returns the path as stored in the link, with no environment strings expanded.
    link->GetPath(buf, MAX_PATH, nullptr, SLGP_RAWPATH);
    r.path = Narrow(buf);
    buf[0] = 0;
    link->GetArguments(buf, MAX_PATH);
    r.args = Narrow(buf);
    buf[0] = 0;
    link->GetWorkingDirectory(buf, MAX_PATH);
    r.workDir = Narrow(buf);
    r.loaded = true;
    return r;
}

void PressAlt(TWinControl& form, char letter) {
    ::PostMessageW(form.Handle(), WM_SYSCHAR, static_cast<WPARAM>(letter), 1u << 29);
    test::PumpPending();
}

class ShortcutTest : public ::testing::Test {
protected:
    // The form is destroyed first. Every path handed out by Desktop or SendTo is then removed,
    // whether or not the test made it.
    void TearDown() override {
        form.reset();
        for (const std::string& f : made) RemoveFile(f);
    }
    TfrmCShortcut& Open(const std::string& name) {
        // The parameters hold quotes and a space, so the link's argument string is checked exactly
        // as given.
        form.reset(CreateForm<TfrmCShortcut>(nullptr, TShortcutSource{target, "-x \"a b\"", name}));
        form->Show();
        test::PumpPending();
        return *form;
    }
    std::string Desktop(const std::string& name) {
        // The name is appended straight after the folder, so GetSpecialFolder has to return the
        // folder with its trailing backslash.
        made.push_back(GetSpecialFolder(CSIDL_DESKTOPDIRECTORY) + name + ".lnk");
        return made.back();
    }
    std::string SendTo(const std::string& name) {
        made.push_back(GetSpecialFolder(CSIDL_SENDTO) + name + ".lnk");
        return made.back();
    }

    std::string target = test::FixturePath("echoargs.exe");
    std::unique_ptr<TfrmCShortcut> form;
    std::vector<std::string> made;
};

TEST(ShortcutFileNameTest, CharactersNoFileNameHoldsBecomeUnderscores) {
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        {"Notepad", "Notepad"},           {"A&B", "A&B"},         {"..\\..\\evil", ".._.._evil"},
        {"C:/x", "C__x"},                 {"a*b?c\"d<e>f|g", "a_b_c_d_e_f_g"},
    };
    // Each character a file name cannot hold becomes "_" and "&" is kept. For example,
    // "..\\..\\evil" gives ".._.._evil", and "C:/x" turns both ":" and "/" into "_".
    for (const auto& c : cases) EXPECT_EQ(ShortcutFileName(c.name), c.file) << c.name;
}

TEST_F(ShortcutTest, BothTogglesMakeTwoLinksThatLoadBackAndReplaceAnOldFile) {
    const std::string desktop = Desktop("adtest both"), sendTo = SendTo("adtest both");
    // A file that is not a link already sits at the desktop path. ReadLink loading it afterwards
    // shows that OK replaced it.
    ASSERT_TRUE(test::WriteFileBytes(desktop, "not a shortcut"));  // overwritten
    TfrmCShortcut& f = Open("adtest both");
    EXPECT_EQ(f.Caption(), "Create Shortcut to ...");
    EXPECT_FALSE(f.spdDesktop->Down());
    EXPECT_FALSE(f.spdSendto->Down());
    f.spdDesktop->Click();  // a click on the toggle itself
    PressAlt(f, 's');       // Alt+S flips the other one
    EXPECT_TRUE(f.spdDesktop->Down());
    EXPECT_TRUE(f.spdSendto->Down());
    f.btnOK->Click();
    EXPECT_FALSE(f.Visible());
    for (const std::string& file : {desktop, sendTo}) {
        LinkRead link = ReadLink(file);
        ASSERT_TRUE(link.loaded) << file;
        EXPECT_TRUE(AsciiSameText(link.path, target)) << link.path;
        EXPECT_EQ(link.args, "-x \"a b\"");
        // ExtractFilePath keeps the trailing backslash, so one is added to the working directory
        // before the two are compared. The link's working directory is then the target's folder.
        EXPECT_TRUE(AsciiSameText(IncludeTrailingPathDelimiter(link.workDir), ExtractFilePath(target))) << link.workDir;
    }
}

// The toggles sit in a group box, whose system window lets hit tests through:
// clicks where the system delivers them (to the window its hit test finds at
// the point) still reach them, and light them up on the way.
TEST_F(ShortcutTest, TheTogglesTakeTheMouseWhereTheSystemDeliversIt) {
    TfrmCShortcut& f = Open("adtest mouse");
    for (TSpeedButton* b : {f.spdDesktop, f.spdSendto}) {
        SCOPED_TRACE(b->Name);
        POINT pt{b->Left() + b->Width() / 2, b->Top() + b->Height() / 2};
        ::ClientToScreen(b->Parent()->Handle(), &pt);
        HWND wnd = ::WindowFromPoint(pt);
        // The point lands on the group box's window, so the group box must pass these mouse
        // messages on to the toggle at that point.
        EXPECT_EQ(wnd, f.GroupBox1->Handle());
        ::ScreenToClient(wnd, &pt);
        const LPARAM at = MAKELPARAM(pt.x, pt.y);
        ::SendMessageW(wnd, WM_MOUSEMOVE, 0, at);
        EXPECT_TRUE(b->MouseInControl());
        ::SendMessageW(wnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessageW(wnd, WM_LBUTTONUP, 0, at);
        // Two full clicks at the same point set the toggle down and then up again, because
        // AllowAllUp lets a down button rise.
        EXPECT_TRUE(b->Down());
        ::SendMessageW(wnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessageW(wnd, WM_LBUTTONUP, 0, at);
        EXPECT_FALSE(b->Down());
    }
}

TEST_F(ShortcutTest, AltKeysToggleBackAndOkWithNeitherDownMakesNothing) {
    const std::string desktop = Desktop("adtest none"), sendTo = SendTo("adtest none");
    TfrmCShortcut& f = Open("adtest none");
    PressAlt(f, 'd');
    PressAlt(f, 's');
    EXPECT_TRUE(f.spdDesktop->Down());
    EXPECT_TRUE(f.spdSendto->Down());
    PressAlt(f, 'd');
    PressAlt(f, 's');
    EXPECT_FALSE(f.spdDesktop->Down());
    EXPECT_FALSE(f.spdSendto->Down());
    f.btnOK->Click();
    EXPECT_FALSE(f.Visible());
    // OK with both toggles up closes the dialog and leaves both paths without a file.
    EXPECT_FALSE(FileExists(desktop));
    EXPECT_FALSE(FileExists(sendTo));
}

// Opened, the dialog has OK focused: Alt+D and Alt+S from the keyboard set
// the toggles down and Enter makes both links; Explore is never pressed.
TEST_F(ShortcutTest, ItOpensOnOkAndTheKeyboardMakesTheLinks) {
    const std::string desktop = Desktop("adtest keys"), sendTo = SendTo("adtest keys");
    std::vector<std::string> explored;
    TfrmCShortcut& f = Open("adtest keys");
    f.ExploreFolder = [&](const std::string& folder) { explored.push_back(folder); };
    // Real keyboard input goes to the active window, and OK holding focus is what lets Enter press
    // it.
    ASSERT_EQ(::GetActiveWindow(), f.Handle());
    EXPECT_EQ(::GetFocus(), f.btnOK->Handle());
    for (WORD letter : {'D', 'S'}) {
        // InputKey with VK_MENU sends real Alt+D and Alt+S through the input queue, unlike
        // PressAlt's posted message.
        test::InputKey(letter, VK_MENU);
        test::PumpPending();
    }
    EXPECT_TRUE(f.spdDesktop->Down());
    EXPECT_TRUE(f.spdSendto->Down());
    test::InputKey(VK_RETURN);
    test::PumpPending();
    // ExploreFolder was replaced with a recorder, so any Explore press would show up here.
    EXPECT_TRUE(explored.empty());
    EXPECT_FALSE(f.Visible());
    EXPECT_TRUE(ReadLink(desktop).loaded);
    EXPECT_TRUE(ReadLink(sendTo).loaded);
}

// Each toggle shows the letter of its Alt key underlined, as the main
// window's buttons do: painted with its caption and with the same caption
// without the mark, it differs by one short line under the text.
TEST_F(ShortcutTest, TheTogglesShowTheirAcceleratorsUnderlined) {
    TfrmCShortcut& f = Open("x");
    for (TSpeedButton* b : {f.spdDesktop, f.spdSendto}) {
        SCOPED_TRACE(b->Name);
        auto shown = [&] {
            // The group box is invalidated and then updated at once, so the toggle is repainted
            // before its pixels are copied out, cropped to its own bounds.
            f.GroupBox1->Invalidate();
            ::UpdateWindow(f.GroupBox1->Handle());
            return test::Crop(test::ClientPixels(f.GroupBox1->Handle()), b->BoundsRect());
        };
        const std::string caption = b->Caption();
        const test::TPrintedImage marked = shown();
        std::string plain = caption;
        // Removing every "&" gives the same text without the underline mark, so only the underline
        // can differ between the two images.
        plain.erase(std::remove(plain.begin(), plain.end(), '&'), plain.end());
        b->SetCaption(plain);
        const test::TPrintedImage unmarked = shown();
        b->SetCaption(caption);
        ASSERT_EQ(marked.Pixels.size(), unmarked.Pixels.size());
        // The bounding box of the differing pixels starts inverted, so the first difference sets
        // all four edges.
        int count = 0, top = marked.Height, bottom = -1, left = marked.Width, right = -1;
        for (int y = 0; y < marked.Height; ++y)
            for (int x = 0; x < marked.Width; ++x)
                if (marked.At(x, y) != unmarked.At(x, y)) {
                    ++count;
                    top = std::min(top, y), bottom = std::max(bottom, y);
                    left = std::min(left, x), right = std::max(right, x);
                }
        // At least three pixels must differ, spread over at most two rows and a width of 3 to 13
        // pixels. For example, a difference from x=5 to x=11 on rows 20 and 21 gives right-left=6
        // and bottom-top=1, which passes.
        EXPECT_GE(count, 3) << "no underline";
        EXPECT_LE(bottom - top, 1) << "more than a line differs";
        EXPECT_GE(right - left, 2);
        EXPECT_LE(right - left, 12) << "longer than a letter";
    }
    test::SaveScreenshot(f.Handle(), "CShortcut.bmp");
}

TEST_F(ShortcutTest, OnlyTheDesktopToggleAndEscClosesWithoutMaking) {
    const std::string desktop = Desktop("adtest desk"), sendTo = SendTo("adtest desk");
    TfrmCShortcut& f = Open("adtest desk");
    // Escape is posted to the focused OK button while no toggle is down, so closing must not make
    // the desktop link.
    test::PostKey(f.btnOK->Handle(), VK_ESCAPE);
    test::PumpPending();
    EXPECT_FALSE(f.Visible());
    EXPECT_FALSE(FileExists(desktop));

    // Open replaces the closed form with a fresh one that uses the same name, so the same two
    // paths are checked.
    TfrmCShortcut& g = Open("adtest desk");
    g.spdDesktop->Click();
    g.btnOK->Click();
    EXPECT_TRUE(ReadLink(desktop).loaded);
    EXPECT_FALSE(FileExists(sendTo));
}

TEST_F(ShortcutTest, ExploreOpensTheFolderOfItsTag) {
    TfrmCShortcut& f = Open("x");
    std::vector<std::string> opened;
    f.ExploreFolder = [&](const std::string& folder) { opened.push_back(folder); };
    f.expDesktop->Click();
    f.expSendTo->Click();
    ASSERT_EQ(opened.size(), 2u);
    // Explore passes each folder in Tag order: desktop first, then Send To, which ends with a
    // backslash.
    EXPECT_EQ(opened[0], GetSpecialFolder(CSIDL_DESKTOP));
    EXPECT_EQ(opened[1], GetSpecialFolder(CSIDL_SENDTO));
    EXPECT_EQ(opened[1].back(), '\\');
}

TEST(ShortcutButtonTest, TheMainWindowsButtonNamesTheLinkAfterTheEntryNotItsDoubledCaption) {
    test::OneProgramMainWindow main;
    const std::string exe = test::FixturePath("echoargs.exe");
    TfrmAppdeck& f = main.Open("adtest A&B", "Loc=" + exe + "\r\nParam=/p\r\n");
    // The label shows the name with "&" doubled, so the "&" displays instead of underlining. The
    // link must take its name from the stored entry.
    ASSERT_EQ(f.Label1->Caption(), "adtest A&&B");
    ASSERT_TRUE(f.btnCS->Enabled());
    const std::string folder = GetSpecialFolder(CSIDL_DESKTOPDIRECTORY);
    bool seen = false;
    {
        // The callback runs while the button's modal loop waits. It returns false until the dialog
        // is up, then sets Desktop down and presses OK, which ends the loop.
        test::WhileModal act([&] {
            auto* dialog = test::WhileModal::ActiveForm<TfrmCShortcut>();
            if (!dialog) return false;
            seen = dialog->Modal();
            dialog->spdDesktop->Click();
            dialog->btnOK->Click();
            return true;
        });
        f.btnCS->Click();  // returns when the dialog closed
    }
    EXPECT_TRUE(seen);
    LinkRead link = ReadLink(folder + "adtest A&B.lnk");
    EXPECT_TRUE(link.loaded);
    EXPECT_TRUE(AsciiSameText(link.path, exe)) << link.path;
    EXPECT_EQ(link.args, "/p");
    EXPECT_FALSE(FileExists(folder + "adtest A&&B.lnk"));
    // This link is removed by hand because this test has no fixture keeping track of made paths.
    RemoveFile(folder + "adtest A&B.lnk");
}

}  // namespace
}  // namespace ad
