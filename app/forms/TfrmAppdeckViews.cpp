// The main window's views: the choice of view, view 1's page (a TViewOnePage)
// as the pager and the scan move it, and the program list of views 2 and 3
// with its preview, counters and keys.
#include "app/forms/TfrmAppdeck.h"

#include <algorithm>

#include "app/Catalogue.h"
#include "app/forms/TfrmAppdeckText.h"
#include "framework/ShellIcon.h"
#include "framework/SysUtils.h"

namespace ad {

// A running scan goes on: it still brings the entries of view 1's pages.
void TfrmAppdeck::vs1Click(TObject*) {
    vs1->SetDown(true);
    vs1Sht->SetTabVisible(true);
    vs2Sht->SetTabVisible(false);
    PageControl1->SetActivePage(vs1Sht);
    UDClick(ViewOne->UD);
}

// The list is filled anew for the view: the program it had selected is
// selected again once the scan has listed it, and until then none is, with
// the preview and the row actions cleared as the list is emptied. A program
// whose row the running scan had yet to select (a kept one, or one a switch
// before carried) is carried on the same way.
void TfrmAppdeck::VSClick(TObject* Sender) {
    auto* button = dynamic_cast<TSpeedButton*>(Sender);
    if (!button) return;
    std::string selected = SelectedProgram();
    if (selected.empty() && Worker->IsWorking() && ScanOfShownCategory()) selected = scan_.selectName;
    CancelScan();  // the list is filled for this view; an older scan must not undo it
    button->SetDown(true);
    vs1Sht->SetTabVisible(false);
    vs2Sht->SetCaption(button->Tag == 2 ? "View Style 2" : "View Style 3");
    vs2Sht->SetTabVisible(true);
    PageControl1->SetActivePage(vs2Sht);
    AttachShellImageLists();
    // The rows come from the worker as for a category choice; the counters follow at its end.
    StartScan(-1, false, selected);
}

void TfrmAppdeck::ViewButtonClick(TObject* Sender) {
    if (Sender == vs1) vs1Click(Sender);
    else VSClick(Sender);
    FocusShownView();
}

// A control the choice hid keeps the focus otherwise (keys then act on a
// list nobody sees), and one it disabled (a row action) loses it to nothing.
void TfrmAppdeck::FocusShownView() {
    if (!HandleAllocated() || !::IsWindowVisible(Handle()) || ::GetActiveWindow() != Handle()) return;
    (ListViewActive() ? static_cast<TWinControl*>(lv2) : static_cast<TWinControl*>(lstCat))->SetFocus();
}

// The list shows the shell's system image lists. The first request for them
// loads the shell's icon cache (50-100 ms under Wine), which a start in view 1
// need not wait for: they are asked for when view 2 or 3 is first chosen.
void TfrmAppdeck::AttachShellImageLists() {
    if (imgVS2) return;
    imgVS2 = new TImageList(this, ShellImageList(TShellIconSize::Large));
    imgVS2->Name = "imgVS2";
    imgsml = new TImageList(this, ShellImageList(TShellIconSize::Small));
    imgsml->Name = "imgsml";
    lv2->SetLargeImages(imgVS2);
    lv2->SetSmallImages(imgsml);
}

// The rows' pictures are indexes into the shell's system image lists, which
// the list shows directly: nothing is copied on this thread.
void TfrmAppdeck::ApplyScan(bool largeIcons, std::vector<ViewEntry>&& rows) {
    ViewEntries = std::move(rows);
    EntryCount = static_cast<int>(ViewEntries.size());
    lv2->SetViewStyle(largeIcons ? TViewStyle::vsIcon : TViewStyle::vsReport);
    lv2->SetItemCount(EntryCount);
}

// The worker asks for a take (a posted message) only while no take is going
// on or waiting. The rows that fill the list's sight are placed at once; the
// rows after them wait for tmrScanRows's tick, the ask held meanwhile (the
// worker asks nothing more). Wine reads the X server's input only when the
// thread finds no message waiting (or every few hundred messages), and the
// system hands out posted messages before input: takes asked for at once,
// each followed by its paint while the worker's next ask is already posted,
// would keep clicks and keys waiting until the scan ends. A timer ticks only
// when no input and no paint waits. Its interval spaces the takes: each new
// count costs the list its scroll bars (and Wine's report view its header)
// laid out again, during which input waits. View 1 takes each batch at once:
// its page shows only the entries that belong to it.
void TfrmAppdeck::ScanRowsAsked() {
    if (scan_.listView && lv2->RowsFillSight()) tmrScanRows->SetEnabled(true);
    else TakeScannedRows();
}

void TfrmAppdeck::TakeScannedRows() {
    PlaceScannedRows(scanRows_.TakeHolding());
    tmrScanRows->SetEnabled(scanRows_.Release());
}

// A click or a key the X server holds is read first, and handled before the
// take: the tick comes again once it has been.
void TfrmAppdeck::ScanRowsTimer() {
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
    if (HIWORD(::GetQueueStatus(QS_KEY | QS_MOUSEBUTTON)) != 0) return;
    TakeScannedRows();
}

void TfrmAppdeck::PlaceScannedRows(std::vector<TScannedEntry>&& found) {
    if (found.empty()) return;
    const size_t first = ViewEntries.size();
    if (scan_.listView)
        for (const TScannedEntry& s : found)
            if (s.Listed) ViewEntries.push_back(s.Row);
    const bool pageGained = ViewOne->Append(found);
    if (scan_.listView) {
        EntryCount = static_cast<int>(ViewEntries.size());
        lv2->GrowItemCount(EntryCount);  // the rows in sight stay as they are drawn
        // The counters follow the rows as they arrive: the list and its figures agree.
        scan_.unlisted += static_cast<int>(
            std::count_if(found.begin(), found.end(), [](const TScannedEntry& s) { return !s.Listed; }));
        ShowCounters(EntryCount, EntryCount + scan_.unlisted);
        SelectArrivedRow(first);
    }
    // View 1's page shows the entries that belong to it as they arrive.
    if (vs1->Down() && pageGained) UDClick(ViewOne->UD);
}

void TfrmAppdeck::CountAvailability() {
    int available = lv2->ItemCount();
    int all = 0;
    if (std::string category = SelectedCategory(); !category.empty()) {
        TIniFile ini(CategoryFileName(BaseDir, category));
        all = static_cast<int>(ini.ReadSections().size());
    }
    ShowCounters(available, all);
}

void TfrmAppdeck::ShowCounters(int available, int all) {
    totava->SetCaption(IntToStr(available));
    totnava->SetCaption(IntToStr(all > available ? all - available : 0));
}

const ViewEntry* TfrmAppdeck::ChosenProgram() {
    if (!ListViewActive() || SelectedCategory().empty()) return nullptr;
    const int row = lv2->SelectedIndex();
    if (row >= 0) return row < EntryCount ? &ViewEntries[static_cast<size_t>(row)] : nullptr;
    return scan_.kept && ScanOfShownCategory() ? &*scan_.kept : nullptr;
}

// A program the scan holds (kept, or to select once its row arrives) is one
// of its category's: another category chosen meanwhile (an import's) has none.
bool TfrmAppdeck::ScanOfShownCategory() {
    const std::string category = SelectedCategory();
    return !category.empty() && AnsiSameText(scan_.request.CategoryFile, CategoryFileName(BaseDir, category));
}

// The user's choice stands: the program the scan was to select once its row
// arrived is given up, so that its arrival neither moves the selection nor
// scrolls the list away from the row chosen.
void TfrmAppdeck::lv2SelectItem(bool selected) {
    if (selected) {
        scan_.selectName.clear();
        scan_.kept.reset();
    }
    lv2Click(lv2);
}

void TfrmAppdeck::lv2Click(TObject*) {
    const ViewEntry* chosen = ChosenProgram();
    EnableRowActions(chosen != nullptr);
    if (chosen) {
        const ViewEntry& e = *chosen;
        ShowPreviewIcon(ExpandEnvPath(e.Loc));
        Label1->SetCaption(mainwindow::DoubleAmpersands(e.Name));
        Label2->SetCaption(mainwindow::DoubleAmpersands(e.Desc));
        button5->HelpKeyword = e.Loc;
        SelectedParam = e.Param;
    } else {
        previewIconWanted_.clear();
        prev->Picture().Clear();
        prev->Invalidate();
        Label1->SetCaption("");
        Label2->SetCaption("");
        button5->HelpKeyword.clear();
        SelectedParam.clear();
    }
}

// The preview's icon follows the choice: a click tells it twice (the row
// selected, then the click), and the shell's look-up takes tens of
// milliseconds, more while a scan's workers ask the shell too. So the look-up
// is asked for once, as a message of its own: the chosen row shows first.
void TfrmAppdeck::ShowPreviewIcon(const std::string& location) {
    previewIconWanted_ = location;
    if (!previewIconAsked_ && HandleAllocated())
        previewIconAsked_ = ::PostMessageW(Handle(), kPreviewIconMessage, 0, 0) != FALSE;
    if (!previewIconAsked_) TakePreviewIcon();
}

void TfrmAppdeck::TakePreviewIcon() {
    previewIconAsked_ = false;
    if (previewIconWanted_.empty()) return;
    if (prev->Picture().Icon() && AnsiSameText(previewIconWanted_, previewIconOf_)) return;
    // The list's selection paints before the look-up.
    lv2->Update();
    if (OwnedIcon icon = GetLargeIcon(previewIconWanted_)) prev->Picture().SetIcon(std::move(icon));
    else prev->Picture().Clear();
    previewIconOf_ = previewIconWanted_;
}

// Keys act on the list only while it shows.
void TfrmAppdeck::lv2KeyDown(TObject*, WORD& Key, TShiftState Shift) {
    if (!RowSelected()) return;
    TShiftState mods = Shift & (ssShift | ssAlt | ssCtrl);
    if (Key == VK_DELETE) {
        btnremoveClick(btnremove);
    } else if (mods == ssCtrl && Key == 'C') {
        btnCLocClick(btnCLoc);
    } else if (mods == ssCtrl && Key == 'T') {
        btnFTClick(btnft);
    } else if (mods == ssAlt && Key == VK_RETURN) {
        btnPropClick(btnProp);
    } else if (mods == ssCtrl && Key == VK_RETURN) {
        btneditClick(btnedit);
    } else {
        return;
    }
    Key = 0;
}

void TfrmAppdeck::lv2KeyPress(TObject*, wchar_t& Key) {
    if (Key == L'\r' && RowSelected()) {
        RunAppz(button5);
        Key = 0;
    }
}


void TfrmAppdeck::ClearAll() { ViewOne->ClearSlots(); }

// The page at the pager's position, from the entries the scan found.
void TfrmAppdeck::UDClick(TObject*) { ViewOne->ShowPage(!SelectedCategory().empty(), ReadOnlyView); }

void TfrmAppdeck::Button2Click(TObject* Sender) {
    auto* b = dynamic_cast<TComponent*>(Sender);
    int step = b && b->Tag == 2 ? -1 : 1;
    ViewOne->UD->SetPosition(ViewOne->UD->Position() + step);
    UDClick(ViewOne->UD);
}

OwnedIcon TfrmAppdeck::GetLargeIcon(const std::string& file) { return ShellIcon(file, TShellIconSize::Large); }

std::string TfrmAppdeck::GetPar(const std::string& buttonName) const {
    for (int k = 0; k < 5; ++k)
        if (buttonName == "run" + std::to_string(k + 1)) return ViewOne->SlotParam[k];
    if (buttonName == "button5") return SelectedParam;
    return std::string();
}

}  // namespace ad
