// The main window's catalogue operations: the category list, dropped programs,
// adding, deleting, renaming and editing categories, removing an entry, and the
// background scan of the selected category.
#include "app/forms/TfrmAppdeck.h"

#include <shellapi.h>

#include <algorithm>
#include <functional>

#include "app/Catalogue.h"
#include "app/SWSystem.h"
#include "app/forms/StorableInput.h"
#include "app/forms/ViewEntries.h"
#include "base/WinText.h"
#include "framework/ComThreadPool.h"
#include "framework/Dialogs.h"
#include "framework/FileStreams.h"
#include "framework/SysUtils.h"
#include "framework/UpdateScope.h"

namespace ad {

void TfrmAppdeck::WMDropFiles(HDROP drop) {
    struct DropRelease {
        HDROP h;
        ~DropRelease() { ::DragFinish(h); }
    } release{drop};
    UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    std::vector<std::wstring> files;
    for (UINT i = 0; i < count; ++i) {
        UINT length = ::DragQueryFileW(drop, i, nullptr, 0);  // no fixed buffer: long paths stay whole
        std::wstring name(length + 1, L'\0');
        if (::DragQueryFileW(drop, i, name.data(), length + 1) == 0) continue;
        name.resize(length);
        files.push_back(std::move(name));
    }
    const TAddedPrograms added = AddProgramFiles(files);  // one save for the whole drop
    lstCatClick(this);
    ReportRefusedPrograms(added);
}


std::string TfrmAppdeck::SelectedCategory() {
    int i = lstCat->ItemIndex();
    return i >= 0 && i < lstCat->Count() ? lstCat->Items()[i] : std::string();
}

std::vector<std::string> TfrmAppdeck::CategoryNames() {
    std::vector<std::string> names;
    for (int i = 0; i < lstCat->Count(); ++i) names.push_back(lstCat->Items()[i]);
    return names;
}

void TfrmAppdeck::ReadCategory() {
    UpdateScope update(lstCat->Items());
    lstCat->Clear();
    ListFileNames(CategoryFolder(BaseDir), "*.dat", lstCat->Items());
}

void TfrmAppdeck::SelectCategoryByName(const std::string& name) {
    lstCat->SetItemIndex(lstCat->Items().IndexOf(name));
}

void TfrmAppdeck::PerformDD(const std::string& file) { AddPrograms({file}); }

// The import offers only what the category file can hold, and says itself what it left out.
void TfrmAppdeck::AddPrograms(const std::vector<std::string>& files) {
    std::vector<std::wstring> wide;
    wide.reserve(files.size());
    for (const std::string& file : files) wide.push_back(Widen(file));
    AddProgramFiles(wide);
}

// One message for all the files of a drop or a command line that the category
// file could not hold; nothing of them was stored.
void TfrmAppdeck::ReportRefusedPrograms(const TAddedPrograms& added) {
    if (added.Refused.empty()) return;
    Application->MessageBox(RefusedProgramsText(added.Refused), Application->Title, MB_OK | MB_ICONWARNING);
}

// Looking at a file (its version text, a shortcut's target) costs Wine about
// half a millisecond, most of it in the calling thread: the files are looked
// at side by side in groups, each group with a shortcut resolver of its own,
// then stored in their order in one save.
TfrmAppdeck::TAddedPrograms TfrmAppdeck::AddProgramFiles(const std::vector<std::wstring>& files) {
    TAddedPrograms result;
    std::string category = SelectedCategory();
    if (!CanEdit() || category.empty() || files.empty()) return result;
    constexpr size_t kGroup = 64;
    std::vector<TDroppedProgram> programs(files.size());
    {
        // A single group (a drop, a few arguments) runs on this thread alone: the
        // pool starts its threads only for a job of more than one step.
        TComThreadPool pool(TComThreadPool::DefaultThreads());
        pool.ForEach((files.size() + kGroup - 1) / kGroup, [&](size_t group) {
            TShortcutResolver resolver;
            for (size_t i = group * kGroup; i < std::min(files.size(), (group + 1) * kGroup); ++i)
                if (!files[i].empty())
                    programs[i] = PrepareDroppedProgram(files[i], BaseDir, KeepShortcutFiles, &resolver);
        });
    }
    TIniFile ini(CategoryFileName(BaseDir, category));
    UpdateScope update(ini);  // one save for all of them
    for (size_t i = 0; i < programs.size(); ++i) {
        const TDroppedProgram& program = programs[i];
        if (program.Unstorable != TUnstorable::None) result.Refused.push_back({files[i], program.Unstorable});
        if (!program.Accepted) continue;
        StoreDroppedProgram(ini, program);
        ++result.Added;
    }
    if (result.Added > 0) CatalogueChanged = true;
    return result;
}

void TfrmAppdeck::ListAndSelectCategory(const std::string& name) {
    ForceDirectories(CategoryFolder(BaseDir));
    if (lstCat->Items().IndexOf(name) < 0) lstCat->Items().Add(name);
    SelectCategoryByName(name);
}

// The list is filled anew with no row selected: every row action waits for a
// row of it, and the preview no longer shows a program of the old list.
void TfrmAppdeck::SelectCategory() {
    lv2->SetSelectedIndex(-1);
    lv2Click(lv2);
    EnableRowActions(false);
    plainLocations_ = true;  // the import stores plain locations: no registry or environment forms
    if (vs2->Down()) VSClick(vs2);
    else if (vs3->Down()) VSClick(vs3);
    else {
        StartScan(-1, false);
        vs1Click(vs1);
    }
}

// The availability of the entries is checked by the scan on the worker; view
// 1's page, the pager, the list and the counters fill as its results arrive.
void TfrmAppdeck::lstCatClick(TObject* Sender) {
    // Emptying the list drops its selection: the removed row's place is taken first.
    LoadCategory(Sender == btnremove ? lv2->SelectedIndex() : -1, std::string());
}

void TfrmAppdeck::LoadCategory(int removedRow, const std::string& selectName, bool keepPlace) {
    keepPlace = keepPlace && !selectName.empty() && RowSelected();
    if (!keepPlace) {
        EnableRowActions(false);
        previewIconWanted_.clear();  // nor does an icon asked for before come
        prev->Picture().Clear();
        Label1->SetCaption("");
        Label2->SetCaption("");
    }
    plainLocations_ = false;
    EntryCount = 0;
    lv2->SetItemCount(0);
    StartScan(removedRow, true, selectName, keepPlace);
    if (vs1->Down()) vs1Click(vs1);
}

// The asking window closes while the scan runs: its opener (the Edit button)
// is still enabled then and gets the focus back, never the first control of
// the window; the program shows selected once its row has arrived.
void TfrmAppdeck::ReloadCategory() { LoadCategory(-1, keptProgram_, true); }

void TfrmAppdeck::SelectArrivedRow(size_t first) {
    if (scan_.selectName.empty()) return;
    for (size_t i = first; i < ViewEntries.size(); ++i)
        if (AnsiSameText(ViewEntries[i].Name, scan_.selectName)) {
            scan_.selectName.clear();
            scan_.selectRow = false;
            scan_.kept.reset();
            // The row goes from unselected to selected, and the list's notice
            // of it shows it in the preview with its actions. The list
            // scrolls to it unless the user has scrolled it meanwhile.
            lv2->SetSelectedIndex(static_cast<int>(i), lv2->ShowsItsStart());
            return;
        }
}

void TfrmAppdeck::ProgramMoved(const std::string& category, const std::string& name, const std::string& newCategory,
                               const std::string& newName) {
    const std::string shown = SelectedCategory();
    if (keptProgram_.empty() || shown.empty() || !AnsiSameText(category, shown) || !AnsiSameText(name, keptProgram_)) return;
    keptProgram_ = AnsiSameText(newCategory, shown) ? newName : std::string();
}

std::string TfrmAppdeck::SelectedProgram() {
    const ViewEntry* chosen = ChosenProgram();
    return chosen ? chosen->Name : std::string();
}

void TfrmAppdeck::CancelScan() {
    Worker->CancelAndWait();
    tmrScanRows->SetEnabled(false);
}

void TfrmAppdeck::StartScan(int removedRow, bool selectRow, const std::string& selectName, bool keepPlace) {
    CancelScan();
    // Everything the scan reads from controls and fields is read here, on the GUI thread.
    scan_ = ScanJob{};
    scan_.removedRow = removedRow;
    scan_.selectRow = selectRow;
    scan_.selectName = selectName;
    scan_.keepPlace = keepPlace;
    scan_.listView = ListViewActive();
    scan_.request.BaseDir = BaseDir;  // its own copy: tray mode assigns BaseDir meanwhile
    scan_.request.PlainLocations = plainLocations_;
    if (scan_.listView) scan_.request.Icons = vs3->Down() ? TShellIconSize::Small : TShellIconSize::Large;
    else scan_.request.PageIcons = 5;  // view 1 starts at its first page
    // The shell's icon lookups need it.
    Worker->InitializesCom = scan_.request.Icons.has_value() || scan_.request.PageIcons > 0;
    if (std::string category = SelectedCategory(); !category.empty())
        scan_.request.CategoryFile = CategoryFileName(BaseDir, category);
    // The row actions act on the kept program until its row arrives: on it
    // as the window that asked for the reload left it.
    if (keepPlace && scan_.listView) scan_.kept = ListedEntry(scan_.request, selectName);
    scan_.keepPlace = keepPlace = scan_.kept.has_value();
    scanSections_ = 0;
    // The entries arrive in batches while the scan goes on.
    scanRows_.Take();
    ViewOne->Clear();
    if (scan_.listView) {
        ApplyScan(vs2->Down(), {});
        ShowCounters(0, 0);  // the new list's figures, from none, as its rows arrive
        // The emptied list has no selection, and tells nobody: the preview
        // and the row actions follow it now, until the scan selects a row
        // (or show the kept program until its row arrives).
        lv2Click(lv2);
    }
    Worker->Start();
}

void TfrmAppdeck::WorkerWorkComplete(TBackgroundWorker*, bool Cancelled) {
    if (Cancelled) return;  // a newer choice replaced this scan
    TakeScannedRows();  // the last batch, when its request has not been handled yet
    tmrScanRows->SetEnabled(false);
    scan_.kept.reset();  // its row has arrived, or will not
    int available = lv2->ItemCount();
    ShowCounters(available, std::max(scanSections_.load(), available));
    // The program named was selected when its row arrived; a row the user
    // chose meanwhile stays chosen.
    if (!scan_.listView || lv2->SelectedIndex() >= 0) return;
    if (scan_.selectRow && lv2->ItemCount() > 0) {
        // After a removal the row that took the removed one's place, or the
        // new last row. The row goes from unselected to selected, and the
        // list's notice of it shows it in the preview: its icon is looked up
        // once. The list paints the row with its next paint, apart from this
        // message. A list the user has scrolled meanwhile stays where it is.
        lv2->SetSelectedIndex(scan_.removedRow >= 0 ? std::min(scan_.removedRow, lv2->ItemCount() - 1) : 0,
                              lv2->ShowsItsStart());
    } else if (scan_.keepPlace) {
        lv2Click(lv2);  // the kept program is gone: the preview and the row actions follow the list
    }
}

bool TfrmAppdeck::AskCategoryName(const std::string& caption, const std::string& prompt, std::string& answer,
                                  const std::function<std::string(const std::string&)>& problemOf) {
    std::wstring typed = Widen(answer);
    for (;;) {
        if (!InputQuery(caption, prompt, typed) || Trim(Narrow(typed)).empty()) return false;
        std::string problem = CategoryNameProblem(typed, answer);
        if (problem.empty()) problem = problemOf(answer);
        if (problem.empty()) return true;
        Application->MessageBox(problem, caption, MB_OK | MB_ICONWARNING);
    }
}

void TfrmAppdeck::btnAddClick(TObject*) {
    std::string answer;
    if (!AskCategoryName("Add Category", "Type Category Name !", answer, [](const std::string&) { return std::string(); }))
        return;
    std::string file = CategoryFileName(BaseDir, answer);
    // An existing category is selected, never emptied.
    if (!FileExists(file)) {
        ForceDirectories(CategoryFolder(BaseDir));
        CatalogueChanged = true;
        TFileStream created(file, fmCreate);  // an empty category file
    }
    ReadCategory();
    SelectCategoryByName(answer);
    lstCatClick(this);
}

void TfrmAppdeck::btnDelClick(TObject*) {
    std::string category = SelectedCategory();
    if (category.empty()) return;
    if (Application->MessageBox("Are you sure you want to remove this Category ?", Application->Title,
                                MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    RemoveFile(CategoryFileName(BaseDir, category));
    CatalogueChanged = true;
    ReadCategory();
    if (lstCat->Count() > 0) lstCat->SetItemIndex(0);
    lstCatClick(this);
}

// A name another category has is refused (a change of case alone renames);
// the list stays on the category the views show until a rename succeeds.
void TfrmAppdeck::btnRenClick(TObject*) {
    std::string category = SelectedCategory();
    if (category.empty()) return;
    std::string answer = category;
    const std::string from = CategoryFileName(BaseDir, category);
    const auto problemOf = [&](const std::string& name) {
        if (name == category) return std::string();
        if (!AnsiSameText(name, category) && FileExists(CategoryFileName(BaseDir, name)))
            return "There is a category named \"" + name + "\" already: choose another name.";
        if (!RenameFile(from, CategoryFileName(BaseDir, name)))
            return "The category \"" + category + "\" cannot be renamed: " + SysErrorMessage(::GetLastError());
        return std::string();
    };
    if (!AskCategoryName("Rename Category", "Type new Category name !", answer, problemOf) || answer == category)
        return;
    CatalogueChanged = true;
    ReadCategory();
    SelectCategoryByName(answer);
}

void TfrmAppdeck::ewnClick(TObject*) {
    std::string category = SelectedCategory();
    if (category.empty()) return;
    RunProcess("", "Notepad.exe \"" + CategoryFileName(BaseDir, category) + "\"", true);
    CatalogueChanged = true;
    lstCatClick(this);
}

void TfrmAppdeck::lstCatKeyDown(TObject*, WORD& Key, TShiftState Shift) {
    if ((Shift & (ssAlt | ssCtrl | ssShift)) != ssAlt) return;
    if (Key == VK_LEFT) {
        Button2Click(ViewOne->Button2);
        Key = 0;
    } else if (Key == VK_RIGHT) {
        Button2Click(ViewOne->Button3);
        Key = 0;
    }
}


// In Read Only mode the button is hidden and its key (Del) does nothing either.
void TfrmAppdeck::btnremoveClick(TObject*) {
    std::string category = SelectedCategory();
    const ViewEntry* chosen = ChosenProgram();
    if (!CanEdit() || !chosen) return;
    std::string name = chosen->Name;
    if (ConfirmRemove &&
        Application->MessageBox("Are you sure you want to remove \"" + name + "\" ?", Application->Title,
                                MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    {
        TIniFile ini(CategoryFileName(BaseDir, category));
        ini.EraseSection(name);
    }
    CatalogueChanged = true;
    lstCatClick(btnremove);
}

}  // namespace ad
