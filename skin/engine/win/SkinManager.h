// The skin manager: the one component that owns the active skin. It loads the
// skin by name (packed file, folder or stored skin), applies hue, saturation
// and brightness by reloading from the decoded images, tells every form of the
// thread through the private message when the skin appears, changes or goes,
// and installs the window-creation hook through which forms get skinned (its
// work is the engine links' creation hook). The first manager created is the
// default manager.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "framework/Component.h"
#include "framework/Controls.h"
#include "framework/Forms.h"
#include "framework/Handles.h"
#include "framework/ListView.h"
#include "skin/engine/skinfile/SkinLoader.h"
#include "skin/engine/skinfile/SkinManagerSettings.h"
#include "skin/engine/image/SkinScaling.h"
#include "skin/engine/skinfile/SkinStoredSkins.h"
#include "skin/engine/skinfile/SkinTables.h"
#include "skin/engine/skinfile/SkinThirdParty.h"
#include "skin/engine/win/SkinMenuSupport.h"

namespace ad::skin {

class TSkinManager;
class TSkAppWindowHook;
class TSkSkinListController;
using TSkinManagerEvent = std::function<void(TSkinManager* sender)>;
// Asked before a standard dialog is skinned; clearing AllowSkinning leaves it native.
using TSkSysDlgInitEvent = std::function<void(HWND window, bool& AllowSkinning)>;

// The scroll bars' thickness and arrow-button length of the skinned windows;
// -1 takes the system's size. A change reaches the skinned windows at once.
class TSkScrollBarsSupport {
public:
    explicit TSkScrollBarsSupport(TSkinManager& manager) : manager_(manager) {}
    int ScrollSize() const { return scrollSize_; }
    void SetScrollSize(int value);    // the forms recalculate their frames (SKC_FRAMECHANGED)
    int ButtonsSize() const { return buttonsSize_; }
    void SetButtonsSize(int value);   // the skinned windows repaint (RefreshAll)

private:
    TSkinManager& manager_;
    int scrollSize_ = -1;
    int buttonsSize_ = -1;
};

// The effects that skinned controls read. Glowing, animations and aero blurring
// are read where they are used; the outer effects (without animation) and the
// discoloured glyphs (with animation) refresh the skinned windows when they
// change, unless a skin loads or a batch runs (the batch's end applies them).
class TSkSkinEffects {
public:
    explicit TSkSkinEffects(TSkinManager& manager) : manager_(manager) {}
    bool AllowGlowing() const { return allowGlowing_; }
    void SetAllowGlowing(bool value) { allowGlowing_ = value; }
    bool AllowAnimation() const { return allowAnimation_; }
    void SetAllowAnimation(bool value) { allowAnimation_ = value; }
    bool AllowAeroBluring() const { return allowAeroBluring_; }
    void SetAllowAeroBluring(bool value) { allowAeroBluring_ = value; }
    bool AllowOuterEffects() const { return allowOuterEffects_; }
    void SetAllowOuterEffects(bool value);  // RefreshAll(false)
    bool DiscoloredGlyphs() const { return discoloredGlyphs_; }
    void SetDiscoloredGlyphs(bool value);   // RefreshAll(true)

private:
    TSkinManager& manager_;
    bool allowGlowing_ = true;
    bool allowAnimation_ = true;
    bool allowAeroBluring_ = true;
    bool allowOuterEffects_ = false;
    bool discoloredGlyphs_ = false;
};

// The manager's options that skinned controls read where they are used. On
// the default manager the system colours follow the skin (ChangeSysColors on)
// or stop doing so (off) at once.
class TSkOptions {
public:
    explicit TSkOptions(TSkinManager& manager) : manager_(manager) {}
    bool CheckEmptyAlpha() const { return checkEmptyAlpha_; }
    void SetCheckEmptyAlpha(bool value) { checkEmptyAlpha_ = value; }
    bool NoMouseHover() const { return noMouseHover_; }
    void SetNoMouseHover(bool value) { noMouseHover_ = value; }
    bool NativeBordersMaximized() const { return nativeBordersMaximized_; }
    void SetNativeBordersMaximized(bool value) { nativeBordersMaximized_ = value; }
    bool StdGlyphsOrder() const { return stdGlyphsOrder_; }
    void SetStdGlyphsOrder(bool value) { stdGlyphsOrder_ = value; }
    bool ChangeSysColors() const { return changeSysColors_; }
    void SetChangeSysColors(bool value);
    TSkOptimizingPriority OptimizingPriority() const { return optimizingPriority_; }
    void SetOptimizingPriority(TSkOptimizingPriority value) { optimizingPriority_ = value; }

private:
    TSkinManager& manager_;
    bool checkEmptyAlpha_ = false;
    bool noMouseHover_ = false;
    bool nativeBordersMaximized_ = false;
    bool stdGlyphsOrder_ = false;
    bool changeSysColors_ = false;
    TSkOptimizingPriority optimizingPriority_ = opSpeed;
};

// The built-in shadows of extended borders and the blur image of generated
// outer effects, read once from the program's resources "skSHDA", "skSHDI"
// (PNG) and "BLUR5" (bitmap); null when the program has none.
const TBitmap32* BuiltInActiveShadow();
const TBitmap32* BuiltInInactiveShadow();
const TBitmap32* BuiltInBlurImage();

// Whether desktop composition is on, which decides how images are prepared for
// layered windows (the rule for the pixels near white differs): the system's
// answer (IsCompositionEnabled) unless a test puts another in.
extern bool (*SkinCompositionEnabled)();
// Whether composition is on now: the answer put in, else the system's.
bool SkinCompositionNow();

// The manager every skinned control uses unless it names its own; null when none.
TSkinManager* DefaultManager();
// Set while a skin loads (painting code skips work meanwhile).
bool SkinLoading();

inline const char* const kSkinEngineVersion = "11.11";
inline const char* const kBuiltInSkinName = "Appdeck";

class TSkinManager;

// A batch of the manager for a scope: EndBatch when the run ends it, else
// (an error on the way) AbandonBatch, so that no later change stays held.
class TSkinBatch {
public:
    explicit TSkinBatch(TSkinManager& manager);
    ~TSkinBatch();
    TSkinBatch(const TSkinBatch&) = delete;
    TSkinBatch& operator=(const TSkinBatch&) = delete;
    void End(bool animate);

private:
    TSkinManager& manager_;
    bool ended_ = false;
};

// Adds the skin stored in the program (resource "ADSKIN") to the manager's
// stored skins as "Appdeck"; nothing when the program holds none.
void RegisterBuiltInSkin(TSkinManager& manager);

class TSkinManager : public TComponent {
public:
    explicit TSkinManager(TComponent* AOwner);
    ~TSkinManager() override;

    // ---- The skin ----
    bool Active() const { return active_; }
    void SetActive(bool value);
    const std::string& SkinName() const { return skinName_; }
    void SetSkinName(const std::string& value);
    const std::string& SkinDirectory() const { return skinDirectory_; }
    // A new folder rebuilds the skin list and fires OnSkinListChanged.
    void SetSkinDirectory(const std::string& value);
    // The resolved skin folder with a trailing backslash.
    std::string SkinDirectoryPath() const;
    // Skins stored in the program; a change of them rebuilds the skin list,
    // then fires OnSkinListChanged.
    TSkinStoredSkins InternalSkins;
    // Overlay sections laid over every skin (INI text); setting reloads.
    const std::string& CommonSections() const { return commonSections_; }
    void SetCommonSections(const std::string& text);

    int HueOffset() const { return hueOffset_; }
    void SetHueOffset(int value);
    int Saturation() const { return saturation_; }
    void SetSaturation(int value);
    int Brightness() const { return brightness_; }
    void SetBrightness(int value);  // clamped to -100..100
    bool ExtendedBorders() const { return extendedBorders_; }
    void SetExtendedBorders(bool value);
    // Whether popup and system menus wear the skin. For the default manager a
    // change makes the skinned menus follow the skin (on) or switches them off.
    bool SkinnedPopups() const { return skinnedPopups_; }
    void SetSkinnedPopups(bool value);
    TSkMenuSupport MenuSupport;
    // The skinned-menus object (made through the engine links when first
    // asked, if it was not made with the manager); null without the link.
    TSkinMenusLink* SkinableMenus();
    // A skin is loaded and the manager is active.
    bool SkinActive() const { return active_ && skin_; }
    TSkSkinningRules SkinningRules = kAllSkinningRules;
    // The class names whose controls get window adapters on skinned forms.
    TSkThirdPartyList ThirdParty;

    bool IsDefault() const { return DefaultManager() == this; }
    void SetIsDefault(bool value);
    // The loaded skin's version ("." as separator), "N/A" without a skin.
    std::string SkinInfo() const;
    std::string Version() const { return kSkinEngineVersion; }

    // The loaded skin; null when none is loaded.
    const TSkinTables* Skin() const { return skin_.get(); }
    // The folder the loaded skin's relative image names resolve against, and
    // the decoded images a reload copies instead of reading the files again.
    const std::string& SkinPath() const { return skinPath_; }
    const TSkinImageCache& ImageCache() const { return cache_; }
    TSkinTables* Skin() { return skin_.get(); }
    TColor FormColor() const;
    // The skins' thumbnails, the manager's own list (an alpha image list where
    // the controls are linked in), made on first use at the size given then.
    TImageList& SkinThumbnails(int width, int height);
    // The manager's skin list: rebuilt when the skin folder or the stored skins change; its
    // listeners hear SKC_SKINLISTCHANGED after every SkinName or Active change.
    TSkSkinListController& SkinListController() { return *skinList_; }

    // ---- Operations ----
    void ApplySkinToAll(bool animate);
    void UnskinAll();
    void RefreshAll(bool animate);
    // Loads the current skin again and applies it; false when no new skin
    // came (the load failed, and an error box told why, or no skin could be
    // found at all) and the old skin stays. True, with nothing done, while the
    // manager is off or has no skin.
    bool ReloadSkin();
    void InstallHooks();
    void UninstallHooks();
    bool HooksInstalled() const { return bool(hook_); }
    // A batch holds the skin's application and OnAfterChange back until its
    // end. Runs that may raise use TSkinBatch, which ends the batch however
    // they end.
    void BeginBatch() { batch_ = true; }
    bool InBatch() const { return batch_; }
    void EndBatch(bool animate);
    // Ends a batch that an error broke off: the flag goes and the forms take
    // the skin the manager has, without animation and without OnAfterChange.
    // Raises nothing.
    void AbandonBatch() noexcept;

    // ---- Scaling ----
    TSkScaleMode ScaleMode() const { return scaleMode_; }
    void SetScaleMode(TSkScaleMode mode);
    int ScaleLevel() const { return ScaleLevelOf(scaleMode_, autoScaleLevel_); }
    // The system's own level, from its applied DPI (0 below 120, 1 to 143, 2 from 144).
    int SystemDpiLevel() const { return autoScaleLevel_; }
    int ScaleInt(int value, int index = 0) const { return ScaleIntFor(scaleMode_, ScaleLevel(), value, index); }

    // ---- Effects, animations and options that skinned controls read ----
    TSkSkinEffects Effects{*this};
    TSkAnimEffects AnimEffects;
    TSkOptions Options{*this};
    TSkScrollBarsSupport ScrollsOptions{*this};
    TSkButtonsSupport ButtonsOptions;
    TSkLabelsSupport LabelsOptions;

    // ScrollsOptions.ScrollSize when 0 or more, else the system's vertical
    // scroll-bar width; EffectiveScrollWidth the larger of that and the system's.
    int ScrollBarWidth() const;
    int EffectiveScrollWidth() const;
    // The length of a skinned scroll bar's arrow buttons when nothing sets
    // one: ScrollsOptions.ScrollSize when 0 or more, else the system's arrow
    // width as the default manager's scale has rescaled it.
    int ScrollArrowLength() const;

    // Brings a control (a form when it is shown) from oldPercent (or the
    // scale it reports) to the manager's scale: hidden meanwhile, with its
    // alignment held back, its controls and font scaled (ChangeScale), its
    // new size, then SKC_SETSCALE.
    void ScaleControl(TWinControl* control, int oldPercent);
    // Every skinned form to the manager's scale.
    void RescaleAll();

    // ---- Hover tracking ----
    // The window under the mouse (null: none): the old one hears
    // SKC_MOUSELEAVE and the new one SKC_MOUSEENTER. While one is set, a
    // 100 ms check lets it go once the cursor has left its rectangle.
    // A hover graphic control set with it is let go first; when it stays
    // (its data still has the mouse over it), nothing changes.
    void SetHoverWindow(HWND window);
    HWND HoverWindow() const { return hoverWindow_; }
    // The graphic control under the mouse (null: none), which has no window
    // for the above: the old one hears SKC_MOUSELEAVE (through its handler).
    // Letting go (null) keeps a control whose skin data still has the mouse
    // over it (MouseAbove).
    void SetHoverControl(TWinControl* control);
    TWinControl* HoverControl() const { return hoverControl_.Get(); }
    // The check the timer runs, with the cursor position it read: a hover
    // window the cursor has left is let go, and the hover control hears
    // SKC_MOUSELEAVE.
    void CheckHover(POINT cursor);

    // ---- Events ----
    TSkinManagerEvent OnActivate, OnDeactivate, OnAfterChange, OnBeforeChange, OnSkinLoading, OnSkinListChanged;
    TSkSysDlgInitEvent OnSysDlgInit;
    TSkGetExtraLineData OnGetMenuExtraLineData;
    TSkGetPopupItemData OnGetPopupItemData;

private:
    friend class TSkScrollBarsSupport;
    void LoadByName(const std::string& oldName);  // the SkinName sequence
    // Runs the change, then tells the skin list; an error the change raises
    // (the engine's or any other) passes on after the list has heard.
    template <typename F>
    void ThenNotifyList(F&& change);
    bool LoadInto(bool keepCache);  // builds the skin aside and swaps it in; false when none exists
    void WarnOfSkinVersion();  // the warning box for a skin newer than the engine
    void FreeSkin();
    // ReloadSkin; swapped tells whether the new skin came in, also when a
    // later step (applying it, OnAfterChange) raises.
    bool Reload(bool& swapped);
    void ReloadWith(int& setting, int value);  // hue, saturation, brightness
    void SendToForms(int command);

    bool active_ = true;
    std::string skinName_;
    std::string skinDirectory_ = "c:\\Skins";
    std::string commonSections_;
    int hueOffset_ = 0, saturation_ = 0, brightness_ = 0;
    bool extendedBorders_ = false;
    bool skinnedPopups_ = true;
    bool batch_ = false;
    bool removing_ = false;
    TSkScaleMode scaleMode_ = smOldMode;
    int autoScaleLevel_ = 0;
    std::unique_ptr<TSkinTables> skin_;
    std::string skinPath_;
    TSkinImageCache cache_;
    OwnedHook hook_;
    TFormShowingHook previousShowingHook_;  // the framework's, while hook_ is on
    std::unique_ptr<TSkAppWindowHook> appHook_;  // the default manager's, on the application window
    HWND hoverWindow_ = nullptr;
    TComponentLink<TWinControl> hoverControl_;
    TComponent* hoverTimer_ = nullptr;  // owned (a framework timer), made with the first hover window
    std::unique_ptr<TImageList> thumbnails_;
    std::unique_ptr<TSkinMenusLink> menus_;
    std::unique_ptr<TSkSkinListController> skinList_;
};

}  // namespace ad::skin
