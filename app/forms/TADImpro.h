// Import Programs: gathers program files from the desktop shortcuts, the shell's
// MUI cache and the App Paths key into the category "( IMPORTED )" through the
// main window's add routine, leaving out the files the exclusion list names.
#pragma once

#include "app/LauncherHost.h"
#include "app/forms/StorableInput.h"
#include "app/forms/SkinnedControls.h"
#include "framework/ComCtrls.h"
#include "framework/Forms.h"
#include "framework/StdCtrls.h"

namespace ad {

class TADImpro : public TForm {
public:
    TADImpro(TComponent* AOwner, ILauncherHost& host);

    TGroupBox* grpFrom;
    TCheckBox *chkDesktop, *chkMUI, *chkAP;
    TGroupBox* grpExc;
    TMemo* lstExc;
    TSkinBitBtn *skBitBtn1, *Button1;
    TProgressBar* pbImport;

    void FormActivate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void skBitBtn1Click(TObject* Sender);  // Import

    // The programs the last import left out because the category file cannot
    // hold their locations, or (desktop shortcuts) their own names; the
    // import names them when there are any.
    std::vector<TRefusedProgram> Unstorable;

private:
    std::string ExclusionFileName() const;
    std::vector<std::string> Exclusions();
    // Whether the exclusion list's file can hold every line; when it cannot
    // hold one, says so by name, selects that line and answers false.
    bool ExclusionsStorable();
    ILauncherHost& host_;
    bool loaded_ = false;
};

}  // namespace ad
