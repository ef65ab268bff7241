// The main window's tray mode: the notification-area icon, the menu of every
// category, the memory trimming timer and the minimise-to-tray setting.
#include "app/forms/TfrmAppdeck.h"

#include <algorithm>
#include <utility>

#include "app/Catalogue.h"
#include "app/Launch.h"
#include "app/forms/MenuIcons.h"
#include "app/forms/RamOptimizer.h"
#include "framework/ComThreadPool.h"
#include "framework/SysUtils.h"

namespace ad {

namespace {

// The icons go to the GUI thread in batches of at most this many.
constexpr size_t kMenuIconBatch = 32;

}  // namespace

void TfrmAppdeck::BuildTray() {
    TMPop = new TPopupMenu(this);
    TMPop->Name = "TMPop";
    trayAD = new TTrayIcon(this);
    trayAD->Name = "trayAD";
    trayAD->PopupMenu = TMPop;
    trayAD->OnClick = [this](TObject* s) { trayADClick(s); };
    TMPop->OnPopup = [this](TObject*) { CompleteMenu(); };
    // Reading a hundred category files takes the file system some tens of
    // milliseconds: a worker reads them, and the GUI thread only builds the
    // menu from what it read.
    trdMenuRead = new TBackgroundWorker(this);
    trdMenuRead->Name = "trdMenuRead";
    trdMenuRead->InitializesCom = true;  // the folder icon comes from the shell
    trdMenuRead->OnWork = [this](TBackgroundWorker* w) {
        ReadTrayMenu(menuReadCategories_, menuReadBaseDir_, [w] { return w->StopRequested(); }, menuContent_);
    };
    trdMenuRead->OnWorkComplete = [this](TBackgroundWorker*, bool cancelled) { MenuReadComplete(cancelled); };
    // One shell lookup per program is slow: the menu is built without the
    // programs' icons, and this worker fetches them afterwards.
    trdMenuIcons = new TBackgroundWorker(this);
    trdMenuIcons->Name = "trdMenuIcons";
    trdMenuIcons->InitializesCom = true;
    trdMenuIcons->OnWork = [this](TBackgroundWorker* w) {
        menuIconRetired_.clear();
        TComThreadPool pool(TComThreadPool::DefaultThreads());
        TMenuIconPictures pictures;
        for (size_t first = 0; first < menuIconFiles_.size(); first += kMenuIconBatch) {
            if (w->StopRequested()) return;
            size_t end = std::min(first + kMenuIconBatch, menuIconFiles_.size());
            std::vector<OwnedBitmap> drawn =
                pictures.Draw({menuIconFiles_.begin() + first, menuIconFiles_.begin() + end}, pool);
            std::vector<std::pair<size_t, OwnedBitmap>> batch;
            for (size_t i = 0; i < drawn.size(); ++i) batch.emplace_back(first + i, std::move(drawn[i]));
            if (menuIcons_.Put(batch)) w->ReportFeedback(0, 0);
        }
    };
    trdMenuIcons->OnWorkFeedback = [this](TBackgroundWorker*, int, int) { TakeMenuIcons(); };
    trdMenuIcons->OnWorkComplete = [this](TBackgroundWorker*, bool) { MenuIconsComplete(); };
    RAMO = new TTimer(this);
    RAMO->Name = "RAMO";
    RAMO->SetEnabled(false);
    RAMO->SetInterval(10000);
    RAMO->OnTimer = [this](TObject* s) { RAMOTimer(s); };
    if (Application) Application->OnMinimize = [this](TObject* s) { ApplicationEvents1Minimize(s); };
}

void TfrmAppdeck::SendToTray() {
    // The icon first: a window hidden without it would have no way back (no
    // notification area, or one that refuses the icon). It then stays as it
    // is, minimised or not, and the user hears of it once.
    trayAD->SetIcon(Application ? Application->Icon : IconRef());
    if (!trayAD->IconShown() && !trayAD->AddIcon()) {
        if (!toldNoTrayIcon_) {
            toldNoTrayIcon_ = true;
            Application->MessageBox(
                "The notification area cannot show Appdeck's icon, so Appdeck stays in its window.",
                Application->Title, MB_OK | MB_ICONINFORMATION);
        }
        return;
    }
    {
        TIniFile ini(SettingsFileName());
        BaseDir = baseDirAtStart_;
        RAMO->SetEnabled(ini.ReadBool("Settings", "RAMOptimizer", true));
        int seconds = ini.ReadInteger("Settings", "RAMOptimizer_Interval", 10);
        RAMO->SetInterval(static_cast<unsigned>(seconds > 0 ? seconds : 10) * 1000u);
    }
    Hide();
    if (CatalogueChanged) CreateMenu();
    CatalogueChanged = false;
}

void TfrmAppdeck::trayADClick(TObject*) {
    trayAD->ShowOwner();
    RAMO->SetEnabled(false);
    trayAD->DeleteIcon();
}

void TfrmAppdeck::CancelMenuWorkers() {
    trdMenuRead->CancelAndWait();
    trdMenuIcons->CancelAndWait();
}

void TfrmAppdeck::CreateMenu() {
    if (trdMenuRead->IsWorking()) {
        // What it reads may be older than the change that asks for this
        // rebuild: it stops, and its end starts the reading again.
        menuReadAgain_ = true;
        trdMenuRead->Cancel();
        return;
    }
    StartMenuRead();
}

void TfrmAppdeck::StartMenuRead() {
    menuReadAgain_ = false;
    menuReadCategories_ = CategoryNames();
    menuReadBaseDir_ = BaseDir;
    trdMenuRead->Start();
}

void TfrmAppdeck::MenuReadComplete(bool cancelled) {
    if (Destroying()) return;
    if (menuReadAgain_) {
        StartMenuRead();
        return;
    }
    if (cancelled) {
        // The reading failed (its error has been shown): the next tray mode tries again.
        CatalogueChanged = true;
        return;
    }
    BuildMenuFromContent();
}

void TfrmAppdeck::CompleteMenu() {
    // A reading that ends may start the next one: wait until none runs.
    while (trdMenuRead->IsWorking()) trdMenuRead->WaitFor();
}

void TfrmAppdeck::BuildMenuFromContent() {
    // Freeing two thousand pictures takes the GUI thread some tens of
    // milliseconds: the items go without theirs, and the icon fetch frees them.
    TMenuItem& root = TMPop->Items();
    for (int c = 0; c < root.Count(); ++c) {
        TMenuItem* category = root.Items(c);
        retiredMenuPictures_.push_back(std::move(category->Bitmap));
        for (int i = 0; i < category->Count(); ++i) retiredMenuPictures_.push_back(std::move(category->Items(i)->Bitmap));
    }
    menuIconItems_.clear();
    root.Clear();
    std::vector<std::string> files;
    for (TTrayMenuCategory& category : menuContent_) {
        TMenuItem* categoryItem = root.Add(category.Caption);
        categoryItem->Bitmap = std::move(category.Picture);
        for (TTrayMenuProgram& program : category.Programs) {
            auto* item = categoryItem->AddItem<TLaunchMenuItem>(program.Caption);
            item->Loc = std::move(program.Launch);
            item->OnClick = [this](TObject* s) { ExecMenu(s); };
            if (program.BarBreak) item->Break = TMenuBreak::mbBarBreak;
            menuIconItems_.push_back(item);
            files.push_back(std::move(program.Location));
        }
    }
    menuContent_.clear();
    StartMenuIcons(std::move(files));
}

void TfrmAppdeck::StartMenuIcons(std::vector<std::string> files) {
    if (trdMenuIcons->IsWorking()) {
        // Its icons are for the items replaced: it is not waited for, and
        // what it still hands over is dropped.
        nextMenuIconFiles_ = std::move(files);
        menuIconsStale_ = true;
        trdMenuIcons->Cancel();
        return;
    }
    RetireMenuIcons();  // a stopped fetch's last ones
    menuIconsStale_ = false;
    menuIconFiles_ = std::move(files);
    if (menuIconFiles_.empty()) {
        retiredMenuPictures_.clear();
        return;
    }
    menuIconRetired_ = std::move(retiredMenuPictures_);
    retiredMenuPictures_.clear();
    trdMenuIcons->Start();
}

void TfrmAppdeck::MenuIconsComplete() {
    TakeMenuIcons();
    if (menuIconsStale_ && !Destroying()) StartMenuIcons(std::exchange(nextMenuIconFiles_, {}));
}

void TfrmAppdeck::TakeMenuIcons() {
    if (menuIconsStale_) {
        RetireMenuIcons();
        return;
    }
    for (auto& [index, bitmap] : menuIcons_.Take())
        if (index < menuIconItems_.size()) menuIconItems_[index]->Bitmap = std::move(bitmap);
}

void TfrmAppdeck::RetireMenuIcons() {
    for (auto& [index, bitmap] : menuIcons_.Take()) retiredMenuPictures_.push_back(std::move(bitmap));
}

void TfrmAppdeck::ExecMenu(TObject* Sender) {
    auto* item = dynamic_cast<TLaunchMenuItem*>(Sender);
    if (!item) return;
    size_t bar = item->Loc.find('|');
    std::string file = item->Loc.substr(0, bar);
    std::string params = bar == std::string::npos ? std::string() : item->Loc.substr(bar + 1);
    bool started = false;
    OwnedKernelHandle process;
    LaunchProgram(Handle(), file, params, "", false, &started, &process);
    if (started) launchKeyboard_.Watch(std::move(process));
}

void TfrmAppdeck::RAMOTimer(TObject*) { TrimWorkingSets(); }

void TfrmAppdeck::ApplicationEvents1Minimize(TObject*) {
    TIniFile ini(SettingsFileName());
    if (ini.ReadBool("Settings", "Min2TrayMode", false)) SendToTray();
}

}  // namespace ad
