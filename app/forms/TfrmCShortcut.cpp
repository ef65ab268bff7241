// The Create Shortcut dialog: two toggles (flipped by Alt+D and Alt+S), the
// Explore buttons, and OK making the shortcuts asked for; it opens on OK.
#include "app/forms/TfrmCShortcut.h"

#include <shlobj.h>

#include "app/Launch.h"
#include "app/forms/ImportSources.h"
#include "app/forms/ShellLinks.h"

namespace ad {

namespace {

// The order here is the index used twice: btnOKClick pairs entry 0 with the Desktop toggle and
// entry 1 with Send To, and ExploreClick uses each Explore button's Tag (0 or 1) as the index, so
// reordering it swaps both.
constexpr int kFolderIds[] = {CSIDL_DESKTOP, CSIDL_SENDTO};

}  // namespace

TfrmCShortcut::TfrmCShortcut(TComponent* AOwner, TShortcutSource source) : TForm(AOwner), source_(std::move(source)) {
    Name = "frmCShortcut";
    SetCaption("Create Shortcut to ...");
    BorderStyle = TFormBorderStyle::bsDialog;
    BorderIcons = biSystemMenu;
    Position = TPosition::poMainFormCenter;
    KeyPreview = true;
    SetClientSize(300, 132);

    GroupBox1 = Make<TGroupBox>(this, "GroupBox1", 8, 6, 284, 84, " Create Shortcut to ");
    // The toggles take Alt+D and Alt+S themselves, their letters underlined.
    spdDesktop = Make<TSpeedButton>(GroupBox1, "spdDesktop", 12, 20, 110, 26, "&Desktop");
    spdSendto = Make<TSpeedButton>(GroupBox1, "spdSendto", 12, 50, 110, 26, "&SendTo");
    // Each toggle gets its own group index so the two do not exclude each other. AllowAllUp lets a
    // toggle that is down be raised again, so each click or Alt key flips it.
    spdDesktop->GroupIndex = 1;
    spdSendto->GroupIndex = 2;
    for (TSpeedButton* b : {spdDesktop, spdSendto}) b->AllowAllUp = true;
    spdDesktop->Hint = "Press \"D\" to set this Button \"Up\" or \"Down\"";
    spdSendto->Hint = "Press \"S\" to set this Button \"Up\" or \"Down\"";
    expDesktop = Make<TSkinBitBtn>(GroupBox1, "expDesktop", 130, 20, 70, 26, "Explore");
    expSendTo = Make<TSkinBitBtn>(GroupBox1, "expSendTo", 130, 50, 70, 26, "Explore");
    // ExploreClick turns these Tags into a folder through kFolderIds.
    expDesktop->Tag = 0;
    expSendTo->Tag = 1;
    btnOK = Make<TSkinBitBtn>(this, "btnOK", 136, 98, 76, 26, "OK");
    btnOK->Default = true;
    SetActiveControl(btnOK);  // Enter means OK from the start
    btnCancel = Make<TSkinBitBtn>(this, "btnCancel", 216, 98, 76, 26, "Cancel");
    btnCancel->Cancel = true;
    btnCancel->ModalResult = mrCancel;

    // ExploreFolder is a public member, so a caller can replace this Explorer launch before any
    // Explore click; ExploreClick skips the call when it is empty.
    ExploreFolder = [this](const std::string& folder) {
        ShellOpen(Handle(), "explorer.exe", folder, "", SW_SHOWNORMAL);
    };
    expDesktop->OnClick = [this](TObject* s) { ExploreClick(s); };
    expSendTo->OnClick = [this](TObject* s) { ExploreClick(s); };
    btnOK->OnClick = [this](TObject* s) { btnOKClick(s); };
    btnCancel->OnClick = [this](TObject*) { Close(); };
    OnKeyPress = [this](TObject* s, wchar_t& k) { FormKeyPress(s, k); };
}

void TfrmCShortcut::btnOKClick(TObject*) {
    // Both states are read before any link is made. Each toggle that is down makes one link in its
    // folder. With neither down nothing is made, but the dialog still closes.
    const bool wanted[] = {spdDesktop->Down(), spdSendto->Down()};
    for (int i = 0; i < 2; ++i)
        if (wanted[i]) CreateShellLink(source_.Target, source_.Params, source_.Name, kFolderIds[i]);
    Close();
}

void TfrmCShortcut::ExploreClick(TObject* Sender) {
    auto* button = dynamic_cast<TComponent*>(Sender);
    // Only Tags 0 and 1 index kFolderIds; any other Tag, or a sender that is no TComponent, does
    // nothing.
    if (!button || button->Tag < 0 || button->Tag > 1) return;
    std::string folder = GetSpecialFolder(kFolderIds[button->Tag]);
    // A folder that is only a backslash is not opened.
    if (folder != "\\" && ExploreFolder) ExploreFolder(folder);
}

void TfrmCShortcut::FormKeyPress(TObject*, wchar_t& Key) {
    // Only Escape (character 27) closes the dialog. Key is cleared so the press goes no further.
    if (Key != 27) return;
    Key = 0;
    Close();
}

}  // namespace ad
