// The launcher's main window: the header, the category column with the
// catalogue operations (add, delete, rename and edit categories, drop programs,
// remove entries), the three views (view 1's page of five slots is its
// TViewOnePage; views 2 and 3 share the program list lv2, both filled by a scan
// of the selected category on the worker), the actions on one program, tray
// mode, and the host (ILauncherHost) of the windows it opens. Settings are read
// from "Appdeck.ini" beside the program when they are needed; the view options
// (Read Only mode, the remove confirmation, elevated runs) are read again only
// when the file may have changed since. Its definitions are split by concern:
// TfrmAppdeck.cpp (construction and life cycle), TfrmAppdeckLayout.cpp (the
// controls), TfrmAppdeckCatalogue.cpp (categories and the scan),
// TfrmAppdeckViews.cpp (the views), TfrmAppdeckActions.cpp (program actions),
// TfrmAppdeckDialogs.cpp (the secondary windows) and TfrmAppdeckTray.cpp (tray
// mode).
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Catalogue.h"
#include "app/LaunchKeyboard.h"
#include "app/LauncherHost.h"
#include "app/ResizeKit.h"
#include "app/forms/SettingsFile.h"
#include "app/forms/SkinnedControls.h"
#include "app/forms/StorableInput.h"
#include "app/forms/TrayMenuContent.h"
#include "framework/HandOver.h"
#include "app/forms/ViewEntries.h"
#include "app/forms/ViewOnePage.h"
#include "framework/BackgroundWorker.h"
#include "framework/TrayIcon.h"
#include "skin/engine/win/SkinManager.h"
#include "framework/ComCtrls.h"
#include "framework/ExtCtrls.h"
#include "framework/Forms.h"
#include "framework/IniFiles.h"
#include "framework/ListView.h"
#include "framework/Menus.h"
#include "framework/StdCtrls.h"

namespace ad {

class TfrmAppdeck : public TForm, public ILauncherHost {
public:
    // baseDir: the program's folder with "\"; empty means the executable's
    // folder and the program's own command line. A window given a folder (by a
    // test or a benchmark) takes no arguments from the command line of the
    // process that hosts it.
    explicit TfrmAppdeck(TComponent* AOwner, const std::string& baseDir = std::string());
    ~TfrmAppdeck() override;

    // --- the window's state ---
    std::string BaseDir;
    bool CatalogueChanged = true;
    bool RunElevated = false;
    bool ReadOnlyView = false;
    bool ConfirmRemove = true;
    bool StartInTray = false;
    bool Activated = false;
    std::string SelectedParam;
    int EntryCount = 0;
    std::vector<ViewEntry> ViewEntries;  // the rows of views 2/3
    bool KeepShortcutFiles = false;
    // The command line's arguments after the program's name, read at creation
    // (see the constructor).
    std::vector<std::wstring> Arguments;

    // --- what the secondary windows ask of the main window ---
    std::string BaseFolder() const override { return BaseDir; }
    // The selected category's name, or "" when none is selected.
    std::string SelectedCategory() override;
    std::vector<std::string> CategoryNames() override;
    // Reads the selected category again without waiting for the scan: the
    // program kept by the window that asks (see ProgramMoved) is selected
    // again as soon as its row arrives, unless the user chose a row before.
    // Until then the preview shows it and the row actions stay enabled and act
    // on it, so that the focus returns to the control that opened that window
    // (the Edit button, the list), and Enter there starts it.
    void ReloadCategory() override;
    // Asks for a reload of the category once the asking window has closed.
    void RequestReload() override { reloadRequested_ = true; }
    // After an import: reloads the selected category, taking stored locations as written.
    void SelectCategory() override;
    void CountAvailability() override;
    void PerformDD(const std::string& file) override;
    void AddPrograms(const std::vector<std::string>& files) override;
    void ListAndSelectCategory(const std::string& name) override;
    void MarkCatalogueChanged() override { CatalogueChanged = true; }
    void ProgramMoved(const std::string& category, const std::string& name, const std::string& newCategory,
                      const std::string& newName) override;
    skin::TSkinManager& SkinManager() override { return *skSkinManager1; }
    void SetReadOnlyView(bool readOnly) override;

    // --- handlers and operations ---
    void lstCatClick(TObject* Sender);
    void lv2Click(TObject* Sender);
    void btnremoveClick(TObject* Sender);
    std::string GetPar(const std::string& buttonName) const;
    static OwnedIcon GetLargeIcon(const std::string& file);  // the shell's 32x32 icon; null when none
    // Reads the view options now; a paint reads them only when the settings
    // file may have changed since (by its time stamp and size).
    void LoadViewOptions();
    std::string SettingsFileName() const { return BaseDir + "Appdeck.ini"; }
    void ReadCategory();
    // Tray mode: the window hides and lives as a notification-area icon.
    void SendToTray();
    void WMHotKey(int id);
    void trayADClick(TObject* Sender);
    // Rebuilds TMPop from all category files: trdMenuRead reads them, and the
    // menu is built from what it read once it has ended (a rebuild asked for
    // meanwhile reads them again). CompleteMenu waits for that: the menu is
    // whole when it opens.
    void CreateMenu();
    void CompleteMenu();
    void RAMOTimer(TObject* Sender);
    // Previous or next page of view 1, by the sender's Tag (2 previous, else next).
    void Button2Click(TObject* Sender);

    // --- components ---
    skin::TSkinManager* skSkinManager1;
    TResizeKit* ResizeKit1;
    TSkinPanel* back;
    // Header and group panels in back's colour.
    TSkinPanel *Shape2, *Shape3, *Shape4, *Shape5;
    TSkinLabel* Label8;
    TSkinLabel* Label4;
    TImage* img1;  // the header's link to the product's web page
    TImage* Icon;  // the donation mark beside btnDonate
    TSkinBitBtn *btnSettings, *btnAbout, *btnUpdate, *btnHome, *btnMore, *btnDonate;
    TSpeedButton* SpeedButton1;
    TSkinBitBtn *BitBtn1, *btnAdd, *btnDel, *btnRen, *ewn;
    // Separators that show with the editing controls.
    TSkinPanel *Bevel2, *Bevel4, *Bevel7;
    TListBox* lstCat;
    TSkinBitBtn *Button20, *Button4, *BitBtn8, *Button6;
    TSpeedButton *vs1, *vs2, *vs3;
    TPageControl* PageControl1;
    TTabSheet *vs1Sht, *vs2Sht;
    // View 1: the five slots and the pager on vs1Sht.
    std::unique_ptr<TViewOnePage> ViewOne;
    std::array<TSkinBitBtn*, 6> quickLinks;  // BitBtn2..BitBtn7
    // Toolbar of views 2/3: actions on the selected row (button5 holds its location).
    TSkinBitBtn *button5, *btnft, *button7, *button9, *btnProp, *btnedit, *btnremove, *btnAppPath, *btnCS, *btnCLoc,
        *btnVirTot, *btnHash;
    // Views 2/3: the program list, its preview and counters.
    TListView* lv2;
    // The shell's system image lists, large and small, from the first choice of view 2 or 3.
    TImageList *imgVS2 = nullptr, *imgsml = nullptr;
    TImage* prev;
    TSkinLabel *Label1, *Label2, *lblava, *totava, *lblnava, *totnava;
    TBackgroundWorker* Worker;
    // Takes the scan's rows once the list's sight is filled: its tick comes
    // after the input and the paints waiting (see ScanRowsAsked).
    TTimer* tmrScanRows;
    // Hashes the selected program for its online scan page beside the window.
    TBackgroundWorker* trdOnlineScan;
    TStatusBar* SB;
    TTimer* Timer1;
    TTimer* Timer2;  // status bar figures, every second
    // While a program started by a launch runs: looks whether it has ended.
    // Tray mode.
    TTrayIcon* trayAD;
    TPopupMenu* TMPop;
    TBackgroundWorker* trdMenuRead;   // the tray menu's content, from the category files
    TBackgroundWorker* trdMenuIcons;  // the tray menu's program icons, after the menu is built
    TTimer* RAMO;

protected:
    void WndProc(TMessage& m) override;

private:
    // Start-up and life cycle.
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormPaint(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormDblClick(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void Timer2Timer(TObject* Sender);
    void WMDropFiles(HDROP drop);

    // Catalogue.
    void btnAddClick(TObject* Sender);
    void btnDelClick(TObject* Sender);
    void btnRenClick(TObject* Sender);
    void ewnClick(TObject* Sender);
    void lstCatKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void SelectCategoryByName(const std::string& name);
    // Asks for a category name until it is one the category file can hold and
    // problemOf finds nothing in it ("" then), or the user cancels or answers
    // blank (false). Each problem is shown, and the input opens again with
    // what was typed.
    bool AskCategoryName(const std::string& caption, const std::string& prompt, std::string& answer,
                         const std::function<std::string(const std::string&)>& problemOf);
    // Adds the files to the selected category in one save: the number added,
    // and the files refused because the category file cannot hold them.
    struct TAddedPrograms {
        size_t Added = 0;
        std::vector<TRefusedProgram> Refused;
    };
    TAddedPrograms AddProgramFiles(const std::vector<std::wstring>& files);
    void ReportRefusedPrograms(const TAddedPrograms& added);
    void AddCommandLineFiles();
    void PlaceCategoryList();

    // View 1.
    void vs1Click(TObject* Sender);
    void VSClick(TObject* Sender);
    // A view chosen by its button (a click, or Alt with its digit): that
    // view shows, and the keyboard goes to it (see FocusShownView).
    void ViewButtonClick(TObject* Sender);
    // While the window is active: the focus to the list of the view that
    // shows, so that no key acts on a view the choice hid: the program list
    // in views 2 and 3, the category list in view 1 (its Alt+Left and
    // Alt+Right turn view 1's pages).
    void FocusShownView();
    void AttachShellImageLists();
    void UDClick(TObject* Sender);
    void ClearAll();

    // Launching and program actions.
    void RunAppz(TObject* Sender);
    void btnPropClick(TObject* Sender);
    void btnFTClick(TObject* Sender);
    void btnCLocClick(TObject* Sender);
    void Button7Click(TObject* Sender);
    void btnVirTotClick(TObject* Sender);
    void btnHashClick(TObject* Sender);
    void trdOnlineScanWorkComplete(bool Cancelled);
    void CancelOnlineScan();
    void EnableRowActions(bool enabled);
    void DisableButtonsWithoutAction();
    void PinClick(TObject* Sender);
    void QLClick(TObject* Sender);
    void OpenHelpKeyword(TObject* Sender);
    void btnSettingsClick(TObject* Sender);
    void btnAboutClick(TObject* Sender);
    void BitBtn1Click(TObject* Sender);
    void BitBtn8Click(TObject* Sender);
    void SpeedButton1Click(TObject* Sender);
    void btnMoreClick(TObject* Sender);
    void btnUpdateClick(TObject* Sender);
    void btnAppPathClick(TObject* Sender);
    void btnCSClick(TObject* Sender);
    void Button4Click(TObject* Sender);     // Application Manager, all programs
    void lblavaClick(TObject* Sender);      // Application Manager, available or missing programs
    void btneditClick(TObject* Sender);
    void Label4DblClick(TObject* Sender);
    void Button20Click(TObject* Sender);  // Search
    void ApplyAfterLaunchActions();

    template <class T>
    T* Make(TWinControl* parent, const char* name, int x, int y, int w, int h, const std::string& caption = "");
    TSkinPanel* Separator(TWinControl* parent, const char* name, int x, int y, int w, int h);
    void BuildHeader();
    void BuildCategoryColumn();
    void BuildViewOne();
    void BuildRowToolbar();
    void BuildProgramList();
    // Views 2/3.
    void ApplyScan(bool largeIcons, std::vector<ViewEntry>&& rows);
    // Adds what the worker's scan has handed over so far to view 1's entries
    // (and its page when it is not full) and to the list.
    void ScanRowsAsked();
    void TakeScannedRows();
    void ScanRowsTimer();
    void PlaceScannedRows(std::vector<TScannedEntry>&& found);
    bool ListViewActive() const { return vs2->Down() || vs3->Down(); }
    // The program the row actions act on: the selected row's of the list
    // shown, or while the kept program's row has not arrived and none is
    // selected, the kept program (see ScanJob::kept); null for none.
    const ViewEntry* ChosenProgram();
    // Whether the running (or last) scan is of the category the list shows.
    bool ScanOfShownCategory();
    // Whether the row actions have a program to act on (ChosenProgram).
    bool RowSelected() { return ChosenProgram() != nullptr; }
    // A row became selected: by the user before the row of the program to
    // select arrived, that program is not selected when it arrives.
    void lv2SelectItem(bool selected);
    // The preview shows the large icon of the program at location, looked up
    // by a message of its own once the list has painted its selection.
    void ShowPreviewIcon(const std::string& location);
    void TakePreviewIcon();
    static constexpr UINT kPreviewIconMessage = WM_APP + 0x214;
    void lv2KeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void lv2KeyPress(TObject* Sender, wchar_t& Key);
    void WorkerWorkComplete(TBackgroundWorker* Sender, bool Cancelled);
    // Scans the selected category on the worker for the view shown, after
    // stopping the scan that runs. selectRow: the end of the scan selects a
    // row of the list: the first, or after the removal of the row removedRow
    // (-1: none removed) the one at its place.
    // selectName: the row of that program is selected as soon as it arrives,
    // unless a row was chosen before (when it is not listed, the end of the
    // scan does as selectRow says).
    // keepPlace: as for LoadCategory.
    void StartScan(int removedRow, bool selectRow = true, const std::string& selectName = std::string(),
                   bool keepPlace = false);
    // Loads the selected category as lstCatClick does; selectName as for
    // StartScan. keepPlace: the preview and the row actions show the program
    // selectName (as the file now holds it) and act on it until its row
    // arrives, a row is chosen, or the scan ends without it.
    void LoadCategory(int removedRow, const std::string& selectName, bool keepPlace = false);
    // Selects the row of the program the scan is to select, when it is among
    // the rows from index first on.
    void SelectArrivedRow(size_t first);
    // The name of the program the row actions act on (ChosenProgram), or "" for none.
    std::string SelectedProgram();
    void ShowCounters(int available, int all);
    // Stops the worker's scan and waits for it: a newer choice replaces it.
    void CancelScan();
    void BuildTray();
    // Stops the tray menu's workers and waits for them (the window is going).
    void CancelMenuWorkers();
    void StartMenuRead();
    void MenuReadComplete(bool cancelled);
    // Replaces the menu's items with the content read; the icons follow.
    void BuildMenuFromContent();
    // Fetches the icons of menuIconItems_: at once when trdMenuIcons is idle,
    // else once the run for the items replaced has ended (it is asked to
    // stop, not waited for).
    void StartMenuIcons(std::vector<std::string> files);
    void MenuIconsComplete();
    void TakeMenuIcons();
    // Drops what a fetch for replaced items handed over: its pictures are freed with the retired ones.
    void RetireMenuIcons();
    void LoadResizeKit();
    void ExecMenu(TObject* Sender);
    void ApplicationEvents1Minimize(TObject* Sender);
    bool CanEdit() const { return !ReadOnlyView; }

    bool argumentsTaken_ = false;  // the first show has handled the command line
    // Said over the window once it first shows: the program's folder holds
    // characters the code page lacks ("": it does not, or a test gave the folder).
    std::wstring programFolderText_;
    std::string baseDirAtStart_;  // the program's folder ("BaseDir" is set to it again for tray mode)
    // What the worker's scan reads (set on the GUI thread before it starts) and finds.
    struct ScanJob {
        TScanRequest request;
        bool listView = false;
        int removedRow = -1;
        bool selectRow = true;
        std::string selectName;  // cleared once its row is selected, or a row was chosen before it arrived
        bool keepPlace = false;
        int unlisted = 0;  // the entries scanned so far that the list does not show
        // With keepPlace, until its row arrives (or another row is chosen, or
        // the scan ends): the kept program as the category file holds it. The
        // preview shows it, and the row actions act on it.
        std::optional<ViewEntry> kept;
    } scan_;
    THandOver<TScannedEntry> scanRows_;  // found by the worker, not yet in the views
    // The preview's icon: the location whose icon prev shows (while it shows
    // one), the one it is to show, and whether its look-up is asked for.
    std::string previewIconOf_, previewIconWanted_;
    bool previewIconAsked_ = false;
    std::atomic<int> scanSections_{0};  // the entries of the scanned file, set by the scan
    // After an import the scan takes stored locations as written.
    bool plainLocations_ = false;
    // Whether the settings file changed since the view options were last read.
    TFileChangeWatch viewOptionsWatch_{std::string()};  // set once BaseDir is known
    std::string onlineScanFile_;     // set before trdOnlineScan starts
    std::string onlineScanAddress_;  // its result
    // What trdMenuRead reads (set before it starts) and what it read.
    std::vector<std::string> menuReadCategories_;
    std::string menuReadBaseDir_;
    std::vector<TTrayMenuCategory> menuContent_;
    bool menuReadAgain_ = false;  // a rebuild was asked for while it read
    // The tray menu's program items; trdMenuIcons hands back each item's
    // bitmap by its index in them. menuIconFiles_ is the running fetch's own
    // (set before it starts), nextMenuIconFiles_ waits for the next one.
    std::vector<TMenuItem*> menuIconItems_;
    std::vector<std::string> menuIconFiles_;
    std::vector<std::string> nextMenuIconFiles_;
    // The running fetch is for items replaced since: what it hands over is
    // dropped, and a fetch for the items now starts when it ends.
    bool menuIconsStale_ = false;
    // Pictures of replaced items: the next fetch frees them on its thread
    // (menuIconRetired_ is the running fetch's own).
    std::vector<OwnedBitmap> retiredMenuPictures_;
    std::vector<OwnedBitmap> menuIconRetired_;
    THandOver<std::pair<size_t, OwnedBitmap>> menuIcons_;
    bool firstActivation_ = true;
    bool toldNoTrayIcon_ = false;  // the user heard once that the icon cannot show
    // The running program of the last launch, for the keyboard's return to
    // the control that launched it.
    TLaunchKeyboard launchKeyboard_{*this};
    // A window shown from this one asked for the category to be read again.
    bool reloadRequested_ = false;
    // While a window that changes entries is open over the list: the program
    // the list had selected, under its name after that window moved it ("":
    // none, or moved out of the category shown). A reload selects it again.
    std::string keptProgram_;
};

// An item of the tray menu: Loc is the program's location, "|" and its parameters.
class TLaunchMenuItem : public TMenuItem {
public:
    using TMenuItem::TMenuItem;
    std::string Loc;
};

}  // namespace ad
