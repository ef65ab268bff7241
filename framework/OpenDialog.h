// TOpenDialog: the system's "open file" dialog as a form component. Filter is
// given as "description|patterns|description|patterns...".
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "framework/Component.h"

namespace ad {

class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}

    std::string Title;
    std::string Filter;
    std::string DefaultExt;  // with or without the leading "."
    std::string InitialDir;
    std::string FileName;  // the chosen file's full path after Execute
    // The same two whole, for paths the system's code page cannot hold: a
    // wide initial folder, when given, is used instead of InitialDir; the
    // chosen file is set by Execute beside FileName.
    std::wstring WideInitialDir;
    std::wstring WideFileName;
    // The chosen file whole: WideFileName while FileName is its form in the
    // code page, else FileName (set since, by a caller or a stand-in).
    std::wstring ChosenFile() const;

    // Shows the dialog owned by owner, its name box holding ChosenFile();
    // true with FileName set when a file was chosen, false (both names
    // unchanged) on Cancel.
    bool Execute(HWND owner = nullptr);
    // A stand-in for the system dialog (tests answer through it): when set,
    // Execute returns what it returns, and it may set FileName.
    std::function<bool(TOpenDialog& Dialog)> OnExecute;
};

}  // namespace ad
