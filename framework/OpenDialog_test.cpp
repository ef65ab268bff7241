// The system's open dialog behind TOpenDialog (its library is bound when the
// dialog first shows): it shows, a file named in it comes back as FileName,
// and Cancel leaves FileName as it was.
#include "framework/OpenDialog.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <dlgs.h>

#include <string>

#include "base/WinText.h"
#include "testsupport/TempFolder.h"

namespace ad {
namespace {

// How the dialog is answered: with a file name typed in and OK, or with
// Cancel when the name is empty. The dialog's own loop dispatches the thread
// timer that answers it.
struct TAnswer {
    std::wstring FileName;
    bool Shown = false;
    std::wstring NameShown;  // what the name box showed when the dialog opened
};
TAnswer* answer = nullptr;

BOOL CALLBACK FindDialog(HWND wnd, LPARAM lp) {
    wchar_t cls[16] = {};
    ::GetClassNameW(wnd, cls, 16);
    if (std::wstring(cls) != L"#32770" || !::IsWindowVisible(wnd)) return TRUE;
    *reinterpret_cast<HWND*>(lp) = wnd;
    return FALSE;
}

void CALLBACK AnswerDialog(HWND, UINT, UINT_PTR id, DWORD) {
    HWND dialog = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindDialog, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog) return;
    ::KillTimer(nullptr, id);
    answer->Shown = true;
    wchar_t shown[MAX_PATH] = {};
    if (!::GetDlgItemTextW(dialog, cmb13, shown, MAX_PATH)) ::GetDlgItemTextW(dialog, edt1, shown, MAX_PATH);
    answer->NameShown = shown;
    if (answer->FileName.empty()) {
        ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    // The name box is a combo box with an edit, or a plain edit.
    if (!::SetDlgItemTextW(dialog, cmb13, answer->FileName.c_str()))
        ::SetDlgItemTextW(dialog, edt1, answer->FileName.c_str());
    ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

bool ExecuteAnswered(TOpenDialog& dialog, TAnswer& a) {
    answer = &a;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &AnswerDialog);
    const bool chosen = dialog.Execute();
    ::KillTimer(nullptr, timer);
    answer = nullptr;
    return chosen;
}

TEST(OpenDialogTest, ShowsTheSystemDialogAndReturnsTheChosenFileOrNothingOnCancel) {
    test::TempDir dir;
    const std::string file = dir.Write("chosen.txt", "x");
    TOpenDialog dialog(nullptr);
    dialog.Title = "Choose";
    dialog.Filter = "Text files|*.txt|All files|*.*";
    dialog.InitialDir = dir.Folder();
    dialog.FileName = "before";

    TAnswer cancel;
    EXPECT_FALSE(ExecuteAnswered(dialog, cancel));
    EXPECT_TRUE(cancel.Shown);
    EXPECT_EQ(dialog.FileName, "before");

    TAnswer choose{Widen(file), false, {}};
    EXPECT_TRUE(ExecuteAnswered(dialog, choose));
    EXPECT_TRUE(choose.Shown);
    EXPECT_EQ(dialog.FileName, file);
}

// A chosen file the system's code page cannot hold comes back whole, and the
// next time the dialog opens its name box shows that name whole too, never
// the code page's narrowed form with "?" in place of the letters it lacks.
TEST(OpenDialogTest, AFileNameBeyondTheCodePageComesBackAndShowsAgainWhole) {
    const std::wstring name = L"\u0438\u0433\u0440\u0430" L"2.exe";
    if (Widen(Narrow(name)) == name) GTEST_SKIP() << "the code page " << ::GetACP() << " holds " << Narrow(name);
    test::TempDir dir;
    const std::wstring file = Widen(dir.Path()) + name;
    ASSERT_TRUE(::CloseHandle(::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr)));
    struct Remove {
        const std::wstring& file;
        ~Remove() { ::DeleteFileW(file.c_str()); }
    } remove{file};
    TOpenDialog dialog(nullptr);
    dialog.Filter = "Programs|*.exe";

    TAnswer choose{file, false, {}};
    ASSERT_TRUE(ExecuteAnswered(dialog, choose));
    EXPECT_EQ(dialog.ChosenFile(), file);
    TAnswer again;
    EXPECT_FALSE(ExecuteAnswered(dialog, again));
    ASSERT_TRUE(again.Shown);
    EXPECT_NE(again.NameShown.find(name), std::wstring::npos) << Narrow(again.NameShown);
    EXPECT_EQ(again.NameShown.find(L'?'), std::wstring::npos) << Narrow(again.NameShown);
    EXPECT_EQ(dialog.ChosenFile(), file);  // a cancel keeps the last choice

    // A name set anew in the code page is the one shown.
    dialog.FileName = dir.File("plain.exe");
    TAnswer plain;
    EXPECT_FALSE(ExecuteAnswered(dialog, plain));
    EXPECT_NE(plain.NameShown.find(L"plain.exe"), std::wstring::npos) << Narrow(plain.NameShown);
}

}  // namespace
}  // namespace ad
