// The class library's message box: a modal form of the window class
// "TMessageForm" that shows a text with the system's icon of its type and the
// buttons a MessageBox type asks for, and answers as MessageBox does (IDOK,
// IDYES, ...). Being a form, it is skinned like one where forms are skinned.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "framework/Forms.h"

namespace ad {

class TImage;
class TLabel;

class TMessageForm : public TForm {
public:
    // flags: a MessageBox type (MB_OK, MB_OKCANCEL, MB_ABORTRETRYIGNORE,
    // MB_YESNOCANCEL, MB_YESNO, MB_RETRYCANCEL; another counts as MB_OK), an
    // icon (MB_ICONERROR, MB_ICONQUESTION, MB_ICONWARNING, MB_ICONINFORMATION)
    // and the default button (MB_DEFBUTTON1..4; one past the last is the first).
    TMessageForm(TComponent* AOwner, const std::string& text, const std::string& caption, UINT flags);
    // The same with a text the system's code page may not hold, shown whole.
    TMessageForm(TComponent* AOwner, const std::wstring& text, const std::string& caption, UINT flags);

    // The answers of a type's buttons, left to right.
    static std::vector<int> ButtonAnswers(UINT flags);
    // The answer Esc and the close command give: Cancel, or OK when it is the
    // only button; 0 when there is none (the box has no close button then).
    static int CancelAnswer(UINT flags);
    // The system icon (an IDI_ name, null for none) and the MessageBeep sound of the flags' icon.
    static LPCWSTR IconName(UINT flags);
    static UINT BeepSound(UINT flags);

    // Sounds the type's beep and shows the form modally, owned by the active
    // window (or the main form when none is active) and centred over it;
    // returns the answer of the button pressed.
    int Execute();

    TImage* Image = nullptr;  // null without an icon
    TLabel* Message = nullptr;
    std::vector<TButton*> Buttons;  // left to right

protected:
    void WndProc(TMessage& m) override;

private:
    void Arrange(const std::wstring& text);
    UINT flags_;
    bool focused_ = false;
};

// Shows text in a message form (see TMessageForm::Execute) and returns the answer.
int ShowMessageForm(const std::wstring& text, const std::string& caption, UINT flags);

}  // namespace ad
