// The program's start-up before its main form.
#include "app/StartUp.h"

#include "framework/Forms.h"
#include "framework/ParentBackground.h"
#include "framework/SysUtils.h"
#include "gif/GIFGraphics.h"
#include "skin/adapters/SkAdapterUnit.h"
#include "skin/controls/skAlphaImageList.h"
#include "skin/engine/win/SkinEngineLinks.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/engine/win/skPNGGraphic.h"
#include "skin/forms/SkinFormServices.h"
#include "skin/forms/SkinHook.h"
#include "unicode/UniForms.h"

namespace ad {

void StartUpUnits(TApplication& application) {
    skin::PNGRegister();
    new uni::TUniApplication(&application);
    gif::GIFRegister();
}

namespace {
// The adapters' unit was started by the program and awaits its shutdown.
bool gAdaptersStarted = false;
}  // namespace

void StartUpProgram() {
    skin::TSkinEngineLinks links;
    links.Pixels = skin::SystemPixelServices();
    // Every form gets its skin provider through the window-creation hook.
    skin::forms::AddFormSkinningLinks(links);
    // A new scale reaches every alpha image list.
    skin::controls::AddImageListLinks(links);
    skin::InstallSkinEngineLinks(std::move(links));
    // Labels and other stand-ins show a skinned form's background beneath them.
    SetParentBackgroundPainter(skin::forms::PaintSkinnedParentBackground);
    // GetScrollBarInfo and the flat scroll-bar pair, bound for every adapter
    // and for the hook that switches a new window's flat scroll bars.
    if (!gAdaptersStarted) {
        skin::adapters::AdapterUnitStartup();
        gAdaptersStarted = true;
    }
}

void ShutDownProgram() {
    if (!gAdaptersStarted) return;
    gAdaptersStarted = false;
    skin::adapters::AdapterUnitShutdown();
}

void ConfigureLauncherSkinManager(skin::TSkinManager& manager) {
    manager.SetActive(false);
    manager.SetSkinDirectory("c:\\Skins");
    manager.SetExtendedBorders(true);
    manager.SetBrightness(-1);
    SetLauncherSkinEffects(manager);
    SetLauncherClassLists(manager);
    skin::RegisterBuiltInSkin(manager);
    manager.SetSkinName(skin::kBuiltInSkinName);
    manager.SetActive(true);
}

void SetLauncherSkinEffects(skin::TSkinManager& manager) {
    manager.Effects.SetAllowAnimation(false);
    manager.Effects.SetAllowGlowing(false);
    manager.Effects.SetAllowAeroBluring(false);
    skin::TSkAnimEffects& anim = manager.AnimEffects;
    for (skin::TSkFormAnimation* a : {&anim.FormShow, &anim.FormHide, &anim.DialogShow, &anim.DialogHide,
                                      &anim.PageChange, &anim.Minimizing, &anim.SkinChanging})
        a->Active = false;
    anim.BlendOnMoving.Active = false;
    anim.Buttons.Events = 0;
}

void SetLauncherClassLists(skin::TSkinManager& manager) {
    skin::TSkThirdPartyList& lists = manager.ThirdParty;
    // The Unicode memo is a memo: adapted as one, scroll bars and all.
    lists.SetText(skin::akEdit, "TEdit\nTMemo\nTUniMemo\nTListBox\nTCheckListBox\nTIntEdit");
    lists.SetText(skin::akCheckBox, "TCheckBox\nTRadioButton");
    lists.SetText(skin::akComboBox, "TComboBox");
    lists.SetText(skin::akGroupBox, "TGroupBox");
    lists.SetText(skin::akListView, "TListView");
    lists.SetText(skin::akPageControl, "TPageControl");
    lists.SetText(skin::akStatusBar, "TStatusBar");
    lists.SetText(skin::akUpDown, "TUpDown");
    lists.SetText(skin::akSpeedButton, "TSpeedButton");
    lists.SetText(skin::akPanel, "TPanel\nTOutlinePanel");
    lists.SetText(skin::akGrid, "TReportGridWindow");
}

namespace {

// Whether a plain window of ours can be made: under Wine none can when the X
// display did not open.
bool CanMakeAWindow() {
    const HWND probe = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    if (!probe) return false;
    ::DestroyWindow(probe);
    return true;
}

}  // namespace

std::string MainWindowFailureText(const std::string& message) {
    const std::string display = GetEnvVar("DISPLAY");
    if (display.empty() || CanMakeAWindow()) return message;
    return "Appdeck could not open its window on the X display \"" + display + "\" (DISPLAY): " + message;
}

}  // namespace ad
