// The Import Programs dialog: its controls, the exclusion list kept in
// "ExcList.dat", and the import with its progress.
#include "app/forms/TADImpro.h"

#include <algorithm>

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

// The file keeps the code page's text: a line with characters the code page
// lacks would be saved with "?" in their place, and then match other names of
// as many letters. It is refused as the category files' fields are.
bool TADImpro::ExclusionsStorable() {
    const std::wstring text = lstExc->WideText();
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find_first_of(L"\r\n", start), text.size());
        const std::wstring line = text.substr(start, end - start);
        if (!StorableText(line)) {
            Application->MessageBox(UnstorableFieldText("exclusion", line, "exclusion list file"), Caption(),
                                    MB_OK | MB_ICONWARNING);
            if (lstExc->CanFocus()) lstExc->SetFocus();
            ::SendMessageW(lstExc->Handle(), EM_SETSEL, start, end);
            ::SendMessageW(lstExc->Handle(), EM_SCROLLCARET, 0, 0);
            return false;
        }
        start = end + 1;
    }
    return true;
}

// Loads once: a later activation keeps the user's edits.
void TADImpro::FormActivate(TObject*) {
    if (loaded_) return;
    loaded_ = true;
    if (FileExists(ExclusionFileName())) lstExc->Lines().LoadFromFile(ExclusionFileName());
}

// The exclusion list is kept by an import (which refuses text the file
// cannot hold); Cancel, Esc and the close box leave it as it was.
void TADImpro::FormClose(TObject*, TCloseAction&) {
    if (ModalResult == mrOk) lstExc->Lines().SaveToFile(ExclusionFileName());
}

void TADImpro::skBitBtn1Click(TObject*) {
    if (!ExclusionsStorable()) return;
    pbImport->SetPosition(0);
    std::vector<std::string> exclusions = Exclusions();
    std::vector<std::string> files;
    bool any = false;
    Unstorable.clear();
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
            Unstorable.insert(Unstorable.end(), found.Refused.begin(), found.Refused.end());
        }
        pbImport->StepBy(s.steps);
    }
    if (any) {
        host_.AddPrograms(files);  // the category file is written once
        host_.MarkCatalogueChanged();
        host_.SelectCategory();
    }
    pbImport->SetPosition(pbImport->Max());
    // Programs the category file cannot hold are left out and named.
    if (!Unstorable.empty())
        Application->MessageBox(RefusedProgramsText(Unstorable, L"imported"), Caption(), MB_OK | MB_ICONWARNING);
    ModalResult = mrOk;
    Close();
}

}  // namespace ad
