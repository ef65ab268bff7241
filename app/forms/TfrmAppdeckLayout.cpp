// The main window's controls: where each one sits, its caption and hint, and
// which handler it calls.
#include "app/forms/TfrmAppdeck.h"

#include "app/Launch.h"
#include "app/forms/TfrmAppdeckText.h"
#include "framework/ShellIcon.h"
#include "framework/SysUtils.h"

namespace ad {

namespace {

// Short captions for the quick-link buttons; their hints carry the full names.
const char* const kQuickLinkCaptions[] = {"Control Panel", "Computer Mgmt", "Mobility Center",
                                          "Folder Options", "Network", "System"};

// The program's own icon: the application's, else the shell's for the program file.
// The application's icon is the large one: the image gets it at its own size,
// whole, not its middle cut to the image: the program's icon resource's image
// made for that size (in full colour), else the application icon's own image
// for it, else that icon scaled.
void ShowProgramIcon(TImage* image, TShellIconSize size) {
    // Centring keeps an icon smaller than the image in its middle rather than in its top-left
    // corner.
    image->SetCenter(true);
    // The image's own size is the size the icon is asked for: 32 by 32 for img1 and 16 by 16 for
    // Icon, as BuildHeader makes them.
    const int w = image->Width(), h = image->Height();
    // The executable's MAINICON resource is loaded at exactly w by h. When it loads, the picture
    // takes ownership of the handle, and no other source is tried.
    if (OwnedIcon own{static_cast<HICON>(
            ::LoadImageW(::GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, w, h, LR_DEFAULTCOLOR))}) {
        image->Picture().SetIcon(std::move(own));
    } else if (Application && Application->Icon) {
        // CopyImage makes new icons from the application's icon, and fitted owns each of them;
        // source itself stays with Application.
        HICON source = Application->Icon.Get();
        // LR_COPYFROMRESOURCE asks for the resource image nearest to w by h. When that copy fails,
        // the next line copies again with plain scaling.
        OwnedIcon fitted(static_cast<HICON>(::CopyImage(source, IMAGE_ICON, w, h, LR_COPYFROMRESOURCE)));
        if (!fitted) fitted.Reset(static_cast<HICON>(::CopyImage(source, IMAGE_ICON, w, h, 0)));
        // When both copies fail, the picture takes the application icon as it is, at whatever size
        // it has.
        if (fitted) image->Picture().SetIcon(std::move(fitted));
        else image->Picture().SetIcon(Application->Icon);
    } else if (OwnedIcon icon = ShellIcon(ModuleFileName(), size)) image->Picture().SetIcon(std::move(icon));
}

}  // namespace

// A sunken line that separates groups of controls.
TSkinPanel* TfrmAppdeck::Separator(TWinControl* parent, const char* name, int x, int y, int w, int h) {
    // Make places the panel. The lowered outer bevel with no caption draws it as a thin line,
    // because every caller passes 2 for its width or its height.
    TSkinPanel* p = Make<TSkinPanel>(parent, name, x, y, w, h);
    p->SetBevelOuter(TBevelCut::bvLowered);
    p->ShowCaption = false;
    return p;
}

// The window passes itself along with the parent, so each builder gives only the parent, name,
// bounds and caption.
template <class T>
T* TfrmAppdeck::Make(TWinControl* parent, const char* name, int x, int y, int w, int h, const std::string& caption) {
    return MakeControl<T>(this, parent, name, x, y, w, h, caption);
}

void TfrmAppdeck::BuildHeader() {
    // The header: its own colour without a skin, the skin's panel with one
    // (FormCreate turns the custom colour off), and its labels in the text
    // colour of what they lie on.
    back = Make<TSkinPanel>(this, "back", 0, 0, 850, 36);
    back->SetBevelOuter(TBevelCut::bvNone);
    // The lines built below copy this colour through back->Color(), so back must be coloured
    // before the loop over lines.
    back->SetColor(0x7A4A1E);
    back->SkinData.SetCustomColor(true);
    back->ShowCaption = false;
    // The program's icon leads the header and links to the product's web page.
    img1 = Make<TImage>(back, "img1", 6, 2, 32, 32);
    ShowProgramIcon(img1, TShellIconSize::Large);
    // OpenHelpKeyword opens whatever HelpKeyword holds, so both the click target and the hint
    // carry the first web address.
    img1->HelpKeyword = mainwindow::kWebAddresses[0];
    img1->Hint = mainwindow::kWebAddresses[0];
    img1->OnClick = [this](TObject* s) { OpenHelpKeyword(s); };
    Label8 = Make<TSkinLabel>(back, "Label8", 44, 6, 0, 0, "Appdeck");
    Label8->Font().SetSize(14);
    Label8->Font().SetStyle(fsBold);
    Label8->Font().SetColor(clWhite);
    // btnUpdateClick trims this caption and shows it as the current version. A double click opens
    // BaseDir in the shell.
    Label4 = Make<TSkinLabel>(back, "Label4", 152, 16, 0, 0, "2016.8");
    Label4->Font().SetColor(clWhite);
    Label4->OnDblClick = [this](TObject* s) { Label4DblClick(s); };
    // Lines in the header's colour: under the header, between the category
    // column and the views, above the category commands and above the quick links.
    struct Line {
        TSkinPanel** field;
        const char* name;
        int x, y, w, h;
    } lines[] = {{&Shape2, "Shape2", 0, 37, 850, 2},
                 {&Shape3, "Shape3", 211, 40, 2, 512},
                 {&Shape4, "Shape4", 8, 448, 200, 2},
                 {&Shape5, "Shape5", 216, 525, 626, 2}};
    // Each panel goes straight into the form field its row points to, so this loop alone sets
    // Shape2 to Shape5.
    for (const Line& l : lines) {
        TSkinPanel* p = Make<TSkinPanel>(this, l.name, l.x, l.y, l.w, l.h);
        p->SetBevelOuter(TBevelCut::bvNone);
        p->ShowCaption = false;
        p->SetColor(back->Color());
        p->SkinData.SetCustomColor(true);
        *l.field = p;
    }

    // The donation mark and button are shown and do nothing, clicked or double-clicked.
    Icon = Make<TImage>(back, "Icon", 300, 10, 16, 16);
    ShowProgramIcon(Icon, TShellIconSize::Small);
    // headerButton places each button at x and then moves x on by its width plus 4. Donate sits at
    // 320, Home at 388, SpeedButton1 at 456, More at 544 and About at 754, ending at 810 within
    // the 850-wide header.
    int x = 320;
    auto headerButton = [&](const char* name, const char* caption, int width) {
        TSkinBitBtn* b = Make<TSkinBitBtn>(back, name, x, 6, width, 24, caption);
        x += width + 4;
        return b;
    };
    btnDonate = headerButton("btnDonate", "Donate", 64);
    btnDonate->OnClick = [](TObject*) {};  // enabled, as a button with an action
    btnHome = headerButton("btnHome", "Home", 64);
    btnHome->HelpKeyword = mainwindow::kWebAddresses[0];
    btnHome->OnClick = [this](TObject* s) { OpenHelpKeyword(s); };
    // SpeedButton1 is not made by headerButton, so x moves on by hand: 88 is its width of 84 plus
    // the same gap of 4.
    SpeedButton1 = Make<TSpeedButton>(back, "SpeedButton1", x, 6, 84, 24, "Support  Us! ");
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    x += 88;
    btnMore = headerButton("btnMore", "More ....", 64);
    btnMore->OnClick = [this](TObject* s) { btnMoreClick(s); };
    btnUpdate = headerButton("btnUpdate", "Update", 64);
    btnUpdate->OnClick = [this](TObject* s) { btnUpdateClick(s); };
    btnSettings = headerButton("btnSettings", "&Settings", 70);
    btnSettings->OnClick = [this](TObject* s) { btnSettingsClick(s); };
    btnAbout = headerButton("btnAbout", "About", 56);
    btnAbout->OnClick = [this](TObject* s) { btnAboutClick(s); };
}

void TfrmAppdeck::BuildCategoryColumn() {
    BitBtn1 = Make<TSkinBitBtn>(this, "BitBtn1", 8, 44, 200, 24, "Import Programs");
    BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
    btnAdd = Make<TSkinBitBtn>(this, "btnAdd", 8, 70, 48, 20, "Add");
    btnAdd->Hint = "Add Category";
    btnAdd->OnClick = [this](TObject* s) { btnAddClick(s); };
    btnDel = Make<TSkinBitBtn>(this, "btnDel", 58, 70, 48, 20, "Delete");
    btnDel->Hint = "Delete Category";
    btnDel->OnClick = [this](TObject* s) { btnDelClick(s); };
    btnRen = Make<TSkinBitBtn>(this, "btnRen", 108, 70, 48, 20, "Rename");
    btnRen->Hint = "Rename Category";
    btnRen->OnClick = [this](TObject* s) { btnRenClick(s); };
    ewn = Make<TSkinBitBtn>(this, "ewn", 158, 70, 50, 20, "Edit");
    ewn->Hint = "Edit Category with Notepad";
    ewn->OnClick = [this](TObject* s) { ewnClick(s); };
    Bevel4 = Separator(this, "Bevel4", 8, 90, 200, 2);  // under the category commands

    lstCat = Make<TListBox>(this, "lstCat", 8, 92, 200, 355);
    // Sorting keeps both the names ReadCategory lists and those ListAndSelectCategory adds in
    // order. Every lookup goes by IndexOf on the name, never by a position.
    lstCat->SetSorted(true);
    lstCat->OnClick = [this](TObject* s) { lstCatClick(s); };
    // Alt+Left and Alt+Right page view 1 through lstCatKeyDown; any other key, or Alt combined
    // with Ctrl or Shift, passes through unchanged.
    lstCat->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { lstCatKeyDown(s, k, sh); };

    Button20 = Make<TSkinBitBtn>(this, "Button20", 8, 452, 200, 24, "Search");
    Button20->OnClick = [this](TObject* s) { Button20Click(s); };
    Button4 = Make<TSkinBitBtn>(this, "Button4", 8, 478, 200, 24, "  Application Manager");
    Button4->OnClick = [this](TObject* s) { Button4Click(s); };
    BitBtn8 = Make<TSkinBitBtn>(this, "BitBtn8", 8, 504, 200, 24, "Software Center");
    BitBtn8->OnClick = [this](TObject* s) { BitBtn8Click(s); };
    Button6 = Make<TSkinBitBtn>(this, "Button6", 8, 530, 200, 22, "&Tray Mode");
    // ApplyAfterLaunchActions clicks this button for its tray-mode setting, so that setting and a
    // user's click take the same path into SendToTray.
    Button6->OnClick = [this](TObject*) { SendToTray(); };
}

void TfrmAppdeck::BuildViewOne() {
    const char* vsNames[] = {"vs1", "vs2", "vs3"};
    const char* vsCaptions[] = {"&1", "&2", "&3"};
    std::array<TSpeedButton*, 3> vs{};
    for (int i = 0; i < 3; ++i) {
        vs[i] = Make<TSpeedButton>(this, vsNames[i], 216 + i * 30, 42, 28, 22, vsCaptions[i]);
        // A shared GroupIndex lets at most one of the three buttons be down at a time.
        // SelectCategory and StartScan read vs2 and vs3 to choose the view and the icon size.
        vs[i]->GroupIndex = 1;
        vs[i]->Tag = i + 1;
    }
    vs1 = vs[0];
    vs2 = vs[1];
    vs3 = vs[2];
    for (TSpeedButton* b : vs) b->OnClick = [this](TObject* s) { ViewButtonClick(s); };

    PageControl1 = Make<TPageControl>(this, "PageControl1", 216, 68, 626, 456);
    // The two tab sheets are created with the window as their owner and are attached to
    // PageControl1 by SetPageControl.
    vs1Sht = new TTabSheet(this);
    vs1Sht->Name = "vs1Sht";
    vs1Sht->SetCaption("View Style 1");
    vs1Sht->SetPageControl(PageControl1);
    vs2Sht = new TTabSheet(this);
    vs2Sht->Name = "vs2Sht";
    vs2Sht->SetCaption("View Style 2");
    vs2Sht->SetPageControl(PageControl1);

    ViewOne = std::make_unique<TViewOnePage>(this, vs1Sht);
    for (int k = 0; k < TViewOnePage::kSlots; ++k) {
        ViewOne->run[k]->OnClick = [this](TObject* s) { RunAppz(s); };
        // Each slot k has two pin buttons, at 2k and 2k+1. PinClick finds k again by searching
        // pinButtons and passes the button's Tag to the pin script.
        for (int j = 0; j < 2; ++j) ViewOne->pinButtons[2 * k + j]->OnClick = [this](TObject* s) { PinClick(s); };
    }
    ViewOne->pic[0]->OnClick = [this](TObject*) { ClearAll(); };
    ViewOne->Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    ViewOne->UD->OnClick = [this](TObject* s, TUDBtnType) { UDClick(s); };
    // Button2 and Button3 share one handler, which receives the clicked button as Sender.
    // lstCatKeyDown passes the same two buttons for Alt+Left and Alt+Right.
    ViewOne->Button3->OnClick = [this](TObject* s) { Button2Click(s); };

    // Buttons sit 105 pixels apart from 216: the sixth spans 741 to 842, the right edge of the
    // page control (216 + 626). kQuickLinkCaptions is indexed by the same i, so QuickLinks may
    // hold at most its six entries.
    for (size_t i = 0; i < QuickLinks.size(); ++i) {
        TSkinBitBtn* b = Make<TSkinBitBtn>(this, QuickLinks[i].Name, 216 + static_cast<int>(i) * 105, 528, 101, 24,
                                   kQuickLinkCaptions[i]);
        b->Hint = QuickLinks[i].Hint;
        // QLClick hands this command line to RunQuickLink unchanged.
        b->HelpKeyword = QuickLinks[i].CommandLine;
        b->OnClick = [this](TObject* s) { QLClick(s); };
        quickLinks[i] = b;
    }
}

void TfrmAppdeck::BuildRowToolbar() {
    struct Spec {
        TSkinBitBtn** field;
        const char* name;
        const char* caption;
        const char* hint;
        int width;
    } specs[] = {
        {&button5, "button5", "Launch", "Launch this Program (Enter)", 56},
        {&btnft, "btnft", "Find", "Find Target (Ctrl + T)", 44},
        {&button7, "button7", "+", "Pin To Taskbar", 24},
        {&button9, "button9", "-", "Unpin From Taskbar", 24},
        {&btnProp, "btnProp", "Properties", "Show Properties (Alt + Enter)", 62},
        {&btnedit, "btnedit", "Edit", "Edit Program Details (Ctrl + Enter)", 40},
        {&btnremove, "btnremove", "Remove", "Remove selected Application (Del)", 56},
        {&btnAppPath, "btnAppPath", "App Path", "Set or manage the Application Path", 58},
        {&btnCS, "btnCS", "Shortcut", "Create a Shortcut on the Desktop or in Send To", 58},
        {&btnCLoc, "btnCLoc", "Copy", "Copy Program Location (Ctrl + C)", 44},
        {&btnVirTot, "btnVirTot", "Scan", "Scan Online with VirusTotal", 44},
        {&btnHash, "btnHash", "Hash", "Generate File Hash", 44},
    };
    // Each button moves x on by its width plus 3, and each separator by 5 more. Launch spans 4 to
    // 60, Find starts at 63, Bevel2 at 110 and "+" at 115.
    int x = 4;
    for (const Spec& sp : specs) {
        // Separators before the taskbar pair and before the editing group.
        if (sp.field == &button7) Bevel2 = Separator(vs2Sht, "Bevel2", x, 6, 2, 20), x += 5;
        if (sp.field == &btnedit) Bevel7 = Separator(vs2Sht, "Bevel7", x, 6, 2, 20), x += 5;
        *sp.field = Make<TSkinBitBtn>(vs2Sht, sp.name, x, 4, sp.width, 24, sp.caption);
        (*sp.field)->Hint = sp.hint;
        x += sp.width + 3;
    }
    // Button7Click serves both buttons and passes this Tag to RunPinScript: 1 for "+" and 0 for
    // "-".
    button7->Tag = 1;
    button9->Tag = 0;
    button5->OnClick = [this](TObject* s) { RunAppz(s); };
    btnProp->OnClick = [this](TObject* s) { btnPropClick(s); };
    btnft->OnClick = [this](TObject* s) { btnFTClick(s); };
    btnCLoc->OnClick = [this](TObject* s) { btnCLocClick(s); };
    button7->OnClick = [this](TObject* s) { Button7Click(s); };
    button9->OnClick = [this](TObject* s) { Button7Click(s); };
    btnVirTot->OnClick = [this](TObject* s) { btnVirTotClick(s); };
    trdOnlineScan = new TBackgroundWorker(this);
    trdOnlineScan->Name = "trdOnlineScan";
    // A file that cannot be read raises here and reaches the error box as a
    // click's error would; the run then ends as cancelled and opens nothing.
    trdOnlineScan->OnWork = [this](TBackgroundWorker* w) {
        // onlineScanAddress_ is written off the GUI thread. btnVirTotClick clears it before Start,
        // and trdOnlineScanWorkComplete reads it only after the run has ended.
        onlineScanAddress_ = FileScanAddress(onlineScanFile_, [w] { return w->CancellationPending(); });
        // A stop asked for during the hash is acknowledged here. trdOnlineScanWorkComplete opens
        // nothing when the run reports itself cancelled.
        if (w->CancellationPending()) w->AcceptCancellation();
    };
    trdOnlineScan->OnWorkComplete = [this](TBackgroundWorker*, bool c) { trdOnlineScanWorkComplete(c); };
    btnHash->OnClick = [this](TObject* s) { btnHashClick(s); };
    btnAppPath->OnClick = [this](TObject* s) { btnAppPathClick(s); };
    btnCS->OnClick = [this](TObject* s) { btnCSClick(s); };
    btnedit->OnClick = [this](TObject* s) { btneditClick(s); };
    // No row is selected yet, so every row action starts disabled.
    EnableRowActions(false);
}

void TfrmAppdeck::BuildProgramList() {
    prev = Make<TImage>(vs2Sht, "prev", 4, 34, 32, 32);
    Label1 = Make<TSkinLabel>(vs2Sht, "Label1", 44, 34, 340, 16);
    Label1->SetAutoSize(false);
    Label1->Font().SetStyle(fsBold);
    Label2 = Make<TSkinLabel>(vs2Sht, "Label2", 44, 52, 340, 16);
    Label2->SetAutoSize(false);
    lblava = Make<TSkinLabel>(vs2Sht, "lblava", 400, 36, 0, 0, "Available");
    // The counters size to their numbers.
    totava = Make<TSkinLabel>(vs2Sht, "totava", 480, 36, 0, 0, "0");
    lblnava = Make<TSkinLabel>(vs2Sht, "lblnava", 400, 54, 0, 0, "Not Available");
    lblava->OnClick = [this](TObject* s) { lblavaClick(s); };
    lblnava->OnClick = [this](TObject* s) { lblavaClick(s); };
    totnava = Make<TSkinLabel>(vs2Sht, "totnava", 480, 54, 0, 0, "0");
    // The list is filled by OnData: SetItemCount sets only how many rows there are, and each row's
    // text and image come from ViewEntries on demand.
    lv2 = Make<TListView>(vs2Sht, "lv2", 4, 76, 598, 340);
    lv2->AddColumn("Name", 150);
    lv2->AddColumn("Description", 200);
    lv2->AddColumn("Location", 300);
    lv2->AddColumn("Parameter", 150);
    lv2->OnData = [this](TObject*, int index, TListItemData& item) {
        // An index outside ViewEntries leaves the row empty instead of reading past the end of the
        // vector.
        if (index < 0 || static_cast<size_t>(index) >= ViewEntries.size()) return;
        const ViewEntry& e = ViewEntries[static_cast<size_t>(index)];
        item.Caption = e.Name;
        item.SubItems = {e.Desc, e.Loc, e.Param};
        item.ImageIndex = e.ImageIndex;
    };
    lv2->OnSelectItem = [this](TObject*, int, bool selected) { lv2SelectItem(selected); };
    lv2->OnClick = [this](TObject* s) { lv2Click(s); };
    lv2->OnDblClick = [this](TObject*) {
        // With a row selected, a double click launches exactly as the Launch button does, with
        // button5 as the sender.
        if (lv2->SelectedIndex() >= 0) RunAppz(button5);
    };
    lv2->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { lv2KeyDown(s, k, sh); };
    lv2->OnKeyPress = [this](TObject* s, wchar_t& k) { lv2KeyPress(s, k); };
    // btnremove exists only once BuildRowToolbar has run, so that builder must come first. The
    // EnableRowActions call there saw btnremove without a handler and disabled it either way.
    btnremove->OnClick = [this](TObject* s) { btnremoveClick(s); };

    Worker = new TBackgroundWorker(this);
    Worker->Name = "Worker";
    // OnWork reads scan_.request, which StartScan filled on the GUI thread before Start. With no
    // category selected the file name is empty, and the run ends with no rows.
    Worker->OnWork = [this](TBackgroundWorker* w) {
        if (scan_.request.CategoryFile.empty()) return;
        // ScanInBatches puts rows into scanRows_ and reports each batch through the feedback
        // callback. Its result becomes scanSections_, which WorkerWorkComplete shows as the total,
        // never less than the rows available.
        scanSections_ = ScanInBatches(scan_.request, [w] { return w->StopRequested(); }, scanRows_,
                                      [w] { w->ReportFeedback(0, 0); });
    };
    Worker->OnWorkFeedback = [this](TBackgroundWorker* w, int, int) {
        // Batches that arrive after a stop are taken and dropped, so they never reach the list of
        // a newer scan.
        if (w->CancellationPending() || w->Cancelled()) scanRows_.Take();  // a newer choice replaces these rows
        else ScanRowsAsked();
    };
    Worker->OnWorkComplete = [this](TBackgroundWorker* w, bool c) { WorkerWorkComplete(w, c); };
    tmrScanRows = new TTimer(this);
    tmrScanRows->Name = "tmrScanRows";
    tmrScanRows->SetEnabled(false);
    // CancelScan and WorkerWorkComplete turn this 250 ms timer off again. Here it only gets its
    // interval and handler, starting disabled.
    tmrScanRows->SetInterval(250);
    tmrScanRows->OnTimer = [this](TObject*) { ScanRowsTimer(); };
}

// A row action is enabled with a selected row, and only when it has a handler.
void TfrmAppdeck::EnableRowActions(bool enabled) {
    // These are the twelve buttons BuildRowToolbar made. A call made before a button got its
    // handler leaves that button disabled until the next call.
    for (TSkinBitBtn* b : {button5, button7, button9, btnft, btnProp, btnCLoc, btnVirTot, btnedit, btnremove, btnHash,
                       btnAppPath, btnCS})
        b->SetEnabled(enabled && static_cast<bool>(b->OnClick));
}

// A button without a handler opens a window that is not there: it shows
// disabled instead of ignoring the click.
void TfrmAppdeck::DisableButtonsWithoutAction() {
    // Every component the window owns is visited. One that is not a TWinControl gives a null c,
    // both casts then fail, and so c is used only for buttons.
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* c = dynamic_cast<TWinControl*>(Components(i));
        bool button = dynamic_cast<TButton*>(c) || dynamic_cast<TSpeedButton*>(c);
        if (button && !c->OnClick) c->SetEnabled(false);
    }
}

}  // namespace ad
