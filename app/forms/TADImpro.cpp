// The Import Programs dialog: its controls, the exclusion list kept in
// "ExcList.dat", and the import with its progress.
#include "app/forms/TADImpro.h"

#include "framework/Controls.h"
#include "app/forms/ImportSources.h"
#include "base/StrUtils.h"
#include "framework/SysUtils.h"

namespace ad {

TADImpro::TADImpro(TComponent* AOwner, ILauncherHost& host) : TForm(AOwner), host_(host) {
    Name = "ADImpro";
    SetCaption("Import Programs");
    BorderStyle = TFormBorderStyle::bsDialog;
    BorderIcons = biSystemMenu;
    Position = TPosition::poMainFormCenter;
    KeyPreview = true;
    SetClientSize(360, 300);

    grpFrom = MakeControl<TGroupBox>(this, this, "grpFrom", 8, 6, 344, 48, " Import From ... ");
    chkDesktop = MakeControl<TCheckBox>(this, grpFrom, "chkDesktop", 12, 21, 90, 17, "Desktop");
    chkMUI = MakeControl<TCheckBox>(this, grpFrom, "chkMUI", 110, 21, 90, 17, "MUI Cache");
    chkAP = MakeControl<TCheckBox>(this, grpFrom, "chkAP", 210, 21, 120, 17, "Application Path");
    grpExc = MakeControl<TGroupBox>(this, this, "grpExc", 8, 60, 344, 170, " Exclusion List ");
    lstExc = MakeControl<TMemo>(this, grpExc, "lstExc", 10, 20, 324, 140);
    lstExc->WordWrap = false;
    pbImport = MakeControl<TProgressBar>(this, this, "pbImport", 8, 238, 344, 17);
    pbImport->SetMax(12);
    skBitBtn1 = MakeControl<TSkinBitBtn>(this, this, "skBitBtn1", 196, 266, 76, 25, "Import");
    skBitBtn1->OnClick = [this](TObject* s) { skBitBtn1Click(s); };
    Button1 = MakeControl<TSkinBitBtn>(this, this, "Button1", 276, 266, 76, 25, "Cancel");
    Button1->Cancel = true;
    Button1->ModalResult = mrCancel;
    Button1->OnClick = [this](TObject*) { Close(); };

    OnActivate = [this](TObject* s) { FormActivate(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

std::string TADImpro::ExclusionFileName() const { return host_.BaseFolder() + ExclusionListFile; }

std::vector<std::string> TADImpro::Exclusions() {
    std::vector<std::string> lines;
    for (int i = 0; i < lstExc->Lines().Count(); ++i) lines.push_back(lstExc->Lines()[i]);
    return lines;
}

// Loads once: a later activation keeps the user's edits.
void TADImpro::FormActivate(TObject*) {
    if (loaded_) return;
    loaded_ = true;
    if (FileExists(ExclusionFileName())) lstExc->Lines().LoadFromFile(ExclusionFileName());
}

void TADImpro::FormClose(TObject*, TCloseAction&) { lstExc->Lines().SaveToFile(ExclusionFileName()); }

void TADImpro::skBitBtn1Click(TObject*) {
    pbImport->SetPosition(0);
    std::vector<std::string> exclusions = Exclusions();
    std::vector<std::string> files;
    bool any = false;
    Unstorable = 0;
    UnstorableShortcuts = 0;
    struct Source {
        TCheckBox* box;
        TImportFinds (*find)(const std::vector<std::string>&);
        int steps;  // the progress it stands for
    } sources[] = {{chkDesktop, &DesktopImports, 5}, {chkMUI, &MuiCacheImports, 4}, {chkAP, &AppPathImports, 3}};
    for (const Source& s : sources) {
        if (s.box->Checked()) {
            any = true;
            host_.ListAndSelectCategory(ImportCategory);
            TImportFinds found = s.find(exclusions);
            for (std::string& f : found.Files) files.push_back(std::move(f));
            Unstorable += found.Unstorable;
            UnstorableShortcuts += found.UnstorableShortcuts;
        }
        pbImport->StepBy(s.steps);
    }
    if (any) {
        host_.AddPrograms(files);  // the category file is written once
        host_.MarkCatalogueChanged();
        host_.SelectCategory();
    }
    pbImport->SetPosition(pbImport->Max());
    if (Unstorable > 0 || UnstorableShortcuts > 0) ReportUnstorable();
    ModalResult = mrOk;
    Close();
}

// Programs whose locations hold characters the system's code page lacks
// are left out, and said so: they would be stored as other paths. So are
// desktop shortcuts whose own names hold such characters: the entry is named
// after the shortcut.
void TADImpro::ReportUnstorable() {
    std::string text;
    if (Unstorable == 1)
        text = "1 program was not imported: its location holds characters that the category file cannot store.";
    else if (Unstorable > 1)
        text = std::to_string(Unstorable) +
               " programs were not imported: their locations hold characters that the category file cannot store.";
    if (!text.empty() && UnstorableShortcuts > 0) text += "\r\n\r\n";
    if (UnstorableShortcuts == 1)
        text += "1 desktop shortcut was not imported: its own name holds characters that the category file cannot "
                "store (the location of its program could be stored).";
    else if (UnstorableShortcuts > 1)
        text += std::to_string(UnstorableShortcuts) +
                " desktop shortcuts were not imported: their own names hold characters that the category file "
                "cannot store (the locations of their programs could be stored).";
    Application->MessageBox(text, Application->Title, MB_OK | MB_ICONWARNING);
}

}  // namespace ad
