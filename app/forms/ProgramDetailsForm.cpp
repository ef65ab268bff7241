// The program entry fields shared by the Application Manager and the edit
// dialog (see ProgramDetailsForm.h).
#include "app/forms/ProgramDetailsForm.h"

#include <utility>

#include "app/Catalogue.h"
#include "app/forms/StorableInput.h"
#include "base/WinText.h"
#include "base/StrUtils.h"
#include "framework/SysUtils.h"

namespace ad {

// baseDir_ is copied from the host once here, so btnBrowseClick makes paths relative to the folder
// the host gave when the form was made.
TProgramDetailsForm::TProgramDetailsForm(TComponent* AOwner, ILauncherHost& host)
    : TForm(AOwner), host_(host), baseDir_(host.BaseFolder()) {
    BorderStyle = TFormBorderStyle::bsDialog;
    BorderIcons = biSystemMenu;
    Position = TPosition::poMainFormCenter;
    KeyPreview = true;
    OD = new TOpenDialog(this);
    OD->Name = "OD";
    OD->Title = "Browse Application...";
    OD->Filter = "Application (*.exe)|*.exe;*.ex";
    OD->DefaultExt = ".exe";
}

void TProgramDetailsForm::BuildFields(TWinControl* parent, int x, int y) {
    auto label = [&](const char* name, int dx, int dy, const char* caption) {
        // Each label sits 3 pixels below its field's top so its text lines up with the edit's:
        // lblLoc at dy 56 goes to y + 59 beside SDLoc at y + 56.
        return MakeControl<TLabel>(this, parent, name, x + dx, y + dy + 3, 0, 0, caption);
    };
    auto edit = [&](const char* name, int dx, int dy, int w) {
        return MakeControl<TEdit>(this, parent, name, x + dx, y + dy, w, 21);
    };
    lblName = label("lblName", 0, 0, "&Name");
    SDName = edit("SDName", 90, 0, 230);
    lblCat = label("lblCat", 340, 0, "&Category");
    // The combo is placed directly rather than through edit, since it is no TEdit; as a drop-down
    // list it offers only the names ListCategories adds.
    cmbCat = MakeControl<TComboBox>(this, parent, "cmbCat", x + 420, y, 200, 21);
    cmbCat->Style = TComboBoxStyle::csDropDownList;
    cmbCat->DropDownCount = 16;
    lblDesc = label("lblDesc", 0, 28, "&Description ");
    SDDesc = edit("SDDesc", 90, 28, 530);
    lblLoc = label("lblLoc", 0, 56, "&Location");
    SDLoc = edit("SDLoc", 90, 56, 502);
    // SDLoc runs from x + 90 to x + 592, so the 24-pixel button at x + 596 ends at x + 620, the
    // right edge SDDesc and cmbCat share.
    btnBrowse = MakeControl<TSkinBitBtn>(this, parent, "btnBrowse", x + 596, y + 56, 24, 21, "...");
    btnBrowse->Hint = "Browse Application...";
    btnBrowse->OnClick = [this](TObject* s) { btnBrowseClick(s); };
    lblRel = MakeControl<TLabel>(this, parent, "lblRel", x + 90, y + 79, 0, 0, "( Relative Path Allowed )");
    lblPar = label("lblPar", 0, 98, "&Parameter");
    txtPar = edit("txtPar", 90, 98, 230);
    lblHB = label("lblHB", 340, 98, "&HB Command");
    txtHB = edit("txtHB", 420, 98, 200);
    txtHB->Hint = "A command that integrates this program with Hopbar, the quick-launch companion";
    // Each label's accelerator gives the focus to its field.
    const std::pair<TLabel*, TWinControl*> focusControls[] = {{lblName, SDName}, {lblCat, cmbCat}, {lblDesc, SDDesc},
                                                              {lblLoc, SDLoc},   {lblPar, txtPar}, {lblHB, txtHB}};
    for (const auto& [caption, field] : focusControls) caption->SetFocusControl(field);
    // cmbCat is not among these, so Enter in the category list does not run OnEnterInField.
    for (TEdit* e : {SDName, SDDesc, SDLoc, txtPar, txtHB}) {
        e->OnKeyPress = [this](TObject*, wchar_t& key) {
            if (key != L'\r') return;
            // The carriage return is cleared so the edit does not take it as typed input; the
            // window's action runs instead, and with none set Enter is simply swallowed.
            key = 0;
            if (OnEnterInField) OnEnterInField();
        };
    }
}

TProgramEntry TProgramDetailsForm::TakeFields() {
    std::string name = BracketsToParens(SDName->Text());
    // Writing the cleaned name back shows it as it will be stored, e.g. "Tool [x64]" becomes "Tool
    // (x64)".
    SDName->SetText(name);
    // The category is not part of the entry; callers read cmbCat themselves.
    return TProgramEntry{name, SDDesc->Text(), SDLoc->Text(), txtPar->Text(), txtHB->Text()};
}

void TProgramDetailsForm::ShowFields(const TProgramEntry& entry) {
    // The name is shown as given, without the bracket cleaning TakeFields does, and cmbCat is left
    // as it is.
    SDName->SetText(entry.Name);
    SDDesc->SetText(entry.Desc);
    SDLoc->SetText(entry.Loc);
    txtPar->SetText(entry.Param);
    txtHB->SetText(entry.HBcmd);
}

void TProgramDetailsForm::ListCategories() {
    cmbCat->Items().Clear();
    for (const std::string& name : host_.CategoryNames()) cmbCat->Items().Add(name);
}

bool TProgramDetailsForm::FieldsStorable() {
    const std::pair<TEdit*, const char*> fields[] = {{SDName, "name"},       {SDDesc, "description"},
                                                     {SDLoc, "location"},    {txtPar, "parameter"},
                                                     {txtHB, "HB command"}};
    // Fields are checked in this order and the first unstorable one ends the check, so at most one
    // warning shows.
    for (const auto& [field, what] : fields) {
        const std::wstring text = field->WideText();
        if (StorableText(text)) continue;
        Application->MessageBox(UnstorableFieldText(what, text), Caption(), MB_OK | MB_ICONWARNING);
        // The focus moves only where the field can take it; the answer is false either way.
        if (field->CanFocus()) field->SetFocus();
        return false;
    }
    return true;
}

// The chosen file goes into the box whole: a location the category file
// cannot hold is refused when it is saved, not stored as another path.
void TProgramDetailsForm::btnBrowseClick(TObject*) {
    const std::wstring location = SDLoc->WideText();
    const std::wstring folder = ExtractFilePath(location);
    // A location with no folder part, such as "tool.exe", skips the file-system query and counts
    // as no folder.
    const DWORD attributes = folder.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(folder.c_str());
    const bool folderExists = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    // A folder the code page holds is given as it stands, else whole.
    const std::optional<std::string> ansiFolder = StorableText(folder);
    // At most one start folder is set: an existing folder the code page holds goes to InitialDir,
    // one it cannot hold goes to WideInitialDir, a missing one leaves both empty.
    OD->InitialDir = folderExists && ansiFolder ? *ansiFolder : std::string();
    OD->WideInitialDir = folderExists && !ansiFolder ? folder : std::wstring();
    // A cancelled dialog leaves SDLoc as it was.
    if (!OD->Execute(Handle())) return;
    // A file under the program's folder is made relative to it (every
    // occurrence of the folder's text taken out, as for a stored location).
    SDLoc->SetWideText(RelativeToBase(OD->ChosenFile(), Widen(baseDir_)));
}

}  // namespace ad
