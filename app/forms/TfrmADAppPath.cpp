// The Application Path tool: the grid's fill from the registry, and Add,
// Remove, Replace and Browse on the two fields. Names and locations stay wide
// text from the registry to the grid and the fields and back.
#include "app/forms/TfrmADAppPath.h"

#include "app/forms/AppPaths.h"
#include "base/StrUtils.h"
#include "base/WinText.h"
#include "framework/SysUtils.h"

namespace ad {

using namespace grid;

TfrmADAppPath::TfrmADAppPath(TComponent* AOwner) : TForm(AOwner) {
    Name = "frmADAppPath";
    SetCaption("Application Path");
    BorderStyle = TFormBorderStyle::bsDialog;
    BorderIcons = biSystemMenu;
    Position = TPosition::poMainFormCenter;
    KeyPreview = true;
    SetClientSize(620, 400);

    lblName = Make<TLabel>(this, "lblName", 8, 12, 0, 0, "EXE Name");
    exeName = Make<TEdit>(this, "exeName", 72, 8, 160, 22);
    lblLoc = Make<TLabel>(this, "lblLoc", 8, 40, 0, 0, "Location");
    exeLoc = Make<TEdit>(this, "exeLoc", 72, 36, 508, 22);
    btnBrowse = Make<TSkinBitBtn>(this, "btnBrowse", 584, 36, 28, 22, "...");
    SDAdd = Make<TSkinBitBtn>(this, "SDAdd", 372, 66, 76, 25, "Add");
    SDRem = Make<TSkinBitBtn>(this, "SDRem", 454, 66, 76, 25, "Remove");
    SDRep = Make<TSkinBitBtn>(this, "SDRep", 536, 66, 76, 25, "Replace");

    grdAppPath = new TReportGridWindow(this);
    grdAppPath->Name = "grdAppPath";
    grdAppPath->SetParent(this);
    grdAppPath->SetBounds(8, 98, 604, 294);
    TReportGrid& g = grdAppPath->Grid;
    auto* name = g.Columns().AddNew<TRgTextColumn>();
    name->Header.SetCaption(u"EXE Name");
    name->SetWidth(160);
    // Sorting on the name column ignores case.
    name->SortType = stCaseInsensitive;
    auto* loc = g.Columns().AddNew<TRgTextColumn>();
    loc->Header.SetCaption(u"Location");
    loc->SetWidth(420);
    g.SetOptions(goHeader | goGrid | goSelectFullRow);
    g.ReadOnly = true;
    // The row that Add selected or the fields came from stays marked while an edit field has the focus.
    g.SetAppearanceOptions(g.AppearanceOptions() & ~aoHideSelection);

    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->Name = "OpenDialog1";
    OpenDialog1->Title = "Browse Application...";
    // The dialog lists files ending in .exe or .ex.
    OpenDialog1->Filter = "Application (*.exe)|*.exe;*.ex";
    OpenDialog1->DefaultExt = ".exe";

    SDAdd->OnClick = [this](TObject* s) { SDAddClick(s); };
    SDRem->OnClick = [this](TObject* s) { SDRemClick(s); };
    SDRep->OnClick = [this](TObject* s) { SDRepClick(s); };
    btnBrowse->OnClick = [this](TObject* s) { btnBrowseClick(s); };
    // Selecting a cell copies that row's name and location into the two edit fields.
    g.OnSelectCell = [this](TRgCustomGridControl*, int, int row) { grdAppPathSelectCell(row); };
    // Enter in either field acts as Add. The key is cleared so the edit does no further handling
    // of it.
    auto addOnEnter = [this](TObject*, wchar_t& key) {
        if (key != 13) return;
        key = 0;
        SDAddClick(SDAdd);
    };
    exeName->OnKeyPress = addOnEnter;
    exeLoc->OnKeyPress = addOnEnter;
    // KeyPreview lets the form see Esc before the focused control, so Esc closes the form from any
    // field.
    OnKeyPress = [this](TObject*, wchar_t& key) {
        if (key != 27) return;
        key = 0;
        Close();
    };
    // The grid is filled once during construction. Every Add, Remove and Replace fills it again.
    GetAppPath();
}

// The grid stores 16-bit text. It is widened here so comparisons and the fields work on wide
// strings.
std::wstring TfrmADAppPath::CellText(int col, int row) { return ToWString(grdAppPath->Grid.GetCellText(col, row)); }

void TfrmADAppPath::GetAppPath() {
    std::vector<TAppPathEntry> entries = ListAppPaths();
    TReportGrid& g = grdAppPath->Grid;
    g.BeginUpdate();
    // Rows are cleared before refilling, so repeated calls never duplicate entries. Between
    // BeginUpdate and EndUpdate the refill is drawn once.
    g.ClearRows();
    for (const TAppPathEntry& e : entries) {
        int row = g.AddRow(1);
        g.SetCellText(0, row, ToU16String(e.Name));
        g.SetCellText(1, row, ToU16String(e.Location));
    }
    g.EndUpdate(true);
}

std::wstring TfrmADAppPath::SelectedName() {
    TReportGrid& g = grdAppPath->Grid;
    int row = g.CurrentRow();
    // Both conditions are needed. The current row must be in range and also selected; otherwise
    // the result is empty, so Remove deletes nothing and Replace is passed an empty listed name.
    if (row < 0 || row >= g.RowCount() || !g.IsRowSelected(row)) return {};
    return CellText(0, row);
}

bool TfrmADAppPath::SelectName(const std::wstring& keyName) {
    TReportGrid& g = grdAppPath->Grid;
    for (int row = 0; row < g.RowCount(); ++row) {
        // Names are matched with SameAppPathName, and only the first matching row is selected and
        // scrolled into view.
        if (!SameAppPathName(CellText(0, row), keyName)) continue;
        g.SetSelectedRow(row);
        g.ScrollToRow(row);
        return true;
    }
    return false;
}

void TfrmADAppPath::grdAppPathSelectCell(int ARow) {
    TReportGrid& g = grdAppPath->Grid;
    // Out-of-range rows, such as a header or an empty grid, leave the fields untouched.
    if (ARow < 0 || ARow >= g.RowCount()) return;
    exeName->SetWideText(CellText(0, ARow));
    exeLoc->SetWideText(CellText(1, ARow));
}

void TfrmADAppPath::SDAddClick(TObject*) {
    const std::wstring name = exeName->WideText();
    // A name that fails IsValidAppPathName stops Add before anything is written.
    if (!IsValidAppPathName(name)) return;
    WriteAppPath(name, exeLoc->WideText());
    GetAppPath();
    // The refill must come first, because the new row exists only after GetAppPath. The row is
    // then looked up by the key form of the typed name.
    SelectName(AppPathKeyName(name));
}

void TfrmADAppPath::SDRemClick(TObject*) {
    const std::wstring listed = SelectedName();
    if (!listed.empty()) DeleteAppPath(listed);
    // The grid is reloaded even when nothing was deleted.
    GetAppPath();
}

void TfrmADAppPath::SDRepClick(TObject*) {
    const std::wstring listed = SelectedName();
    const std::wstring name = exeName->WideText();
    // When ReplaceAppPath reports failure, the grid and its selection are left as they were.
    if (!ReplaceAppPath(listed, name, exeLoc->WideText())) return;
    GetAppPath();
    SelectName(AppPathKeyName(name));
}

// The location's folder and the chosen file go whole: a path the system's
// code page cannot hold is no other path.
void TfrmADAppPath::btnBrowseClick(TObject*) {
    // The delimiters are ASCII, never part of a UTF-8 sequence.
    const std::wstring folder = Utf8ToWide(ExtractFileDir(WideToUtf8(exeLoc->WideText())));
    // An empty folder skips the file-system call. Only an existing directory becomes the dialog's
    // starting folder.
    const DWORD attributes = folder.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(folder.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    // The narrow InitialDir is cleared so that only the wide folder can apply.
    OpenDialog1->InitialDir.clear();
    OpenDialog1->WideInitialDir = exists ? folder : std::wstring();
    // A cancelled dialog leaves the location field unchanged.
    if (OpenDialog1->Execute(Handle())) exeLoc->SetWideText(OpenDialog1->ChosenFile());
}

}  // namespace ad
