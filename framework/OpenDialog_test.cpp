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

    TAnswer choose{Widen(file)};
    EXPECT_TRUE(ExecuteAnswered(dialog, choose));
    EXPECT_TRUE(choose.Shown);
    EXPECT_EQ(dialog.FileName, file);
}

}  // namespace
}  // namespace ad
