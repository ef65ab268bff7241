// The skin manager: loading by name, applying to the thread's forms, the
// colour transforms by reload, the window-creation hook and scaling.
#include "skin/engine/win/SkinManager.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <utility>

#include "base/WinText.h"
#include "base/StrUtils.h"
#include "framework/ExtCtrls.h"
#include "framework/FileStreams.h"
#include "framework/ExceptionBarrier.h"
#include "framework/Forms.h"
#include "framework/SysUtils.h"
#include "skin/engine/image/SkinBmp.h"
#include "skin/engine/paint/SkinSmallPaint.h"
#include "skin/engine/win/SkinAppWindowHook.h"
#include "skin/engine/win/SkinCommonData.h"
#include "skin/engine/win/SkinDwm.h"
#include "skin/engine/win/SkinEngineLinks.h"
#include "skin/engine/win/SkinFormsList.h"
#include "skin/engine/win/SkinListController.h"
#include "skin/engine/skinfile/SkinEditorData.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/engine/skinfile/SkinSectionReader.h"
#include "skin/engine/win/SkinSysColorService.h"
#include "skin/engine/win/SkinUtilsWin.h"
#include "skin/engine/win/skConst.h"
#include "skin/engine/image/skPNG.h"

namespace ad::skin {

bool (*SkinCompositionEnabled)() = &IsCompositionEnabled;

bool SkinCompositionNow() { return SkinCompositionEnabled ? SkinCompositionEnabled() : IsCompositionEnabled(); }

namespace {

// The width of the arrow glyphs in scroll-bar buttons at 100 %.
constexpr int kArrowWidthAt100 = 7;

// The percentage of a scale level (0: 100 %, 1: 125 %, 2: 150 %).
int ScalePercent(int level) {
    static constexpr int kPercents[] = {100, 125, 150};
    return kPercents[std::clamp(level, 0, 2)];
}

TSkinManager* gDefaultManager = nullptr;
bool gSkinLoading = false;

// The window-creation hook: the next hook answers first; the engine links'
// hook then sees the call through the exception barrier.
LRESULT CALLBACK CreationHookProc(int code, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CallNextHookEx(nullptr, code, wParam, lParam);
    if (code < 0) return result;
    if (const TWindowCreationHook hook = SkinEngineLinks().CreationHook) Guarded([&] { hook(code, wParam, lParam); });
    return result;
}

// Sets the loading flag for a scope.
class TLoadingScope {
public:
    TLoadingScope() : old_(gSkinLoading) { gSkinLoading = true; }
    ~TLoadingScope() { gSkinLoading = old_; }
    TLoadingScope(const TLoadingScope&) = delete;
    TLoadingScope& operator=(const TLoadingScope&) = delete;

private:
    bool old_;
};

// An RCDATA or bitmap resource of the program, read in place; empty when it has none.
std::span<const uint8_t> ResourceBytes(const wchar_t* name, LPCWSTR type) {
    try {
        TResourceStream resource(GetModuleHandleW(nullptr), name, type);
        return {static_cast<const uint8_t*>(resource.Memory()), size_t(resource.Size())};
    } catch (const EResNotFound&) {
        return {};
    }
}

std::unique_ptr<TBitmap32> ResourcePng(const wchar_t* name) {
    const std::span<const uint8_t> bytes = ResourceBytes(name, MAKEINTRESOURCEW(10));  // RT_RCDATA
    auto b = std::make_unique<TBitmap32>();
    if (bytes.empty() || !LoadPngToBitmap(*b, bytes.data(), bytes.size())) return nullptr;
    PremultiplyBitmap(b->View(), SkinCompositionEnabled());
    return b;
}

// A bitmap resource holds the file without its 14-byte file header.
std::unique_ptr<TBitmap32> ResourceBitmap(const wchar_t* name) {
    const std::span<const uint8_t> bytes = ResourceBytes(name, MAKEINTRESOURCEW(2));  // RT_BITMAP
    if (bytes.size() < 4) return nullptr;
    std::vector<uint8_t> file = {'B', 'M'};
    file.resize(14, 0);
    file.insert(file.end(), bytes.begin(), bytes.end());
    const uint32_t header = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16;
    const uint32_t bits = bytes.size() > 15 ? uint32_t(bytes[14]) : 0;
    const uint32_t colors = bits && bits <= 8 ? (1u << bits) * 4 : 0;
    const uint32_t offset = 14 + header + colors;
    for (int i = 0; i < 4; ++i) file[size_t(10 + i)] = uint8_t(offset >> (8 * i));
    auto b = std::make_unique<TBitmap32>();
    return DecodeBmpToBitmap(*b, file.data(), file.size()) ? std::move(b) : nullptr;
}

struct TBuiltInImages {
    std::unique_ptr<TBitmap32> Active = ResourcePng(L"skSHDA");
    std::unique_ptr<TBitmap32> Inactive = ResourcePng(L"skSHDI");
    std::unique_ptr<TBitmap32> Blur = ResourceBitmap(L"BLUR5");
};
const TBuiltInImages& BuiltIns() {
    static const TBuiltInImages images;
    return images;
}

// Start-up of the engine, once per process: "/skver" shows the version.
void StartUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    std::vector<std::string> args;
    for (int i = 1; i <= ParamCount(); ++i) args.push_back(ParamStr(i));
    if (AsksSkinVersion(args)) {
        if (Application) Application->MessageBox(std::string("Skin engine v") + kSkinEngineVersion, Application->Title, MB_OK);
        else MessageBoxW(nullptr, Widen(std::string("Skin engine v") + kSkinEngineVersion).c_str(), L"", MB_OK);
    }
}

}  // namespace

const TBitmap32* BuiltInActiveShadow() { return BuiltIns().Active.get(); }
const TBitmap32* BuiltInInactiveShadow() { return BuiltIns().Inactive.get(); }
const TBitmap32* BuiltInBlurImage() { return BuiltIns().Blur.get(); }

void RegisterBuiltInSkin(TSkinManager& manager) {
    const std::span<const uint8_t> bytes = ResourceBytes(L"ADSKIN", MAKEINTRESOURCEW(10));  // RT_RCDATA
    if (bytes.empty() || manager.InternalSkins.IndexOfName(kBuiltInSkinName) >= 0) return;
    manager.InternalSkins.AddFromData(kBuiltInSkinName, bytes.data(), bytes.size());
}

TSkinManager* DefaultManager() { return gDefaultManager; }
bool SkinLoading() { return gSkinLoading; }

TColor DefaultFormColor() {
    return gDefaultManager ? gDefaultManager->FormColor() : skBtnFaceColor;
}

TSkinManager::TSkinManager(TComponent* AOwner) : TComponent(AOwner) {
    StartUpOnce();
    autoScaleLevel_ = ScaleLevelOfDpi(
        ReadRegistryInteger(HKEY_CURRENT_USER, "Control Panel\\Desktop\\WindowMetrics", "AppliedDPI"));
    if (!gDefaultManager) gDefaultManager = this;
    SkinableMenus();
    // A stored skin added, changed or taken away changes the list of skins:
    // it is made again before anyone hears of the change.
    InternalSkins.OnChange = [this](TSkinStoredSkin*) {
        if (skinList_) skinList_->Rebuild();
        if (OnSkinListChanged) OnSkinListChanged(this);
    };
    skinList_ = std::make_unique<TSkSkinListController>(*this);
    // The list of the skin folder as the manager starts with it.
    skinList_->Rebuild();
}

TSkinMenusLink* TSkinManager::SkinableMenus() {
    if (!menus_)
        if (const auto& make = SkinEngineLinks().MakeSkinableMenus) menus_ = make(*this);
    return menus_.get();
}

void TSkinManager::SetSkinnedPopups(bool value) {
    if (value == skinnedPopups_) return;
    skinnedPopups_ = value;
    if (!IsDefault() || !menus_) return;
    if (value) menus_->SyncActive();
    else menus_->SetActive(false);
}

TSkinManager::~TSkinManager() {
    InternalSkins.OnChange = nullptr;  // the list is not made again on the way out
    try {
        SetActive(false);
        UninstallHooks();
    } catch (...) {
        // Taking the skin off must not stop the destruction.
    }
    menus_.reset();
    skinList_.reset();
    ForgetMissedSkinCommands(this);
    if (gDefaultManager == this) gDefaultManager = nullptr;
}

TImageList& TSkinManager::SkinThumbnails(int width, int height) {
    if (!thumbnails_) {
        if (const auto& make = SkinEngineLinks().NewAlphaImageList) thumbnails_ = make(width, height);
        if (!thumbnails_) thumbnails_ = std::make_unique<TImageList>(nullptr, width, height);
    }
    return *thumbnails_;
}

TColor TSkinManager::FormColor() const { return skin_ ? skin_->FormColor() : skBtnFaceColor; }

std::string TSkinManager::SkinDirectoryPath() const {
    return skin::SkinDirectoryPath(skinDirectory_, ApplicationFolder());
}

std::string TSkinManager::SkinInfo() const {
    if (!skin_) return "N/A";
    char text[32];
    std::snprintf(text, sizeof text, "%g", skin_->GlobalInfo.Version);  // the C locale: "." always
    return text;
}

void TSkinManager::SetSkinDirectory(const std::string& value) {
    const std::string folder = value.empty() ? "c:\\Skins" : value;
    if (folder == skinDirectory_) return;
    skinDirectory_ = folder;
    skinList_->Rebuild();
    if (OnSkinListChanged) OnSkinListChanged(this);
}

void TSkinManager::SetCommonSections(const std::string& text) {
    commonSections_ = text;
    SetSkinName(skinName_);
}

// The warning box about a skin newer than the engine is not skinned (by the
// skin it warns of): the standard dialogs' rule is off while it shows and
// back afterwards when it was on.
void TSkinManager::WarnOfSkinVersion() {
    struct TRulesBack {
        TSkinManager& manager;
        const bool had = (manager.SkinningRules & srStdDialogs) != 0;
        ~TRulesBack() {
            if (had) manager.SkinningRules |= srStdDialogs;
        }
    } back{*this};
    SkinningRules &= ~TSkSkinningRules(srStdDialogs);
    ShowWarning(kSkinVersionWarning);
}

// Loads the skin aside and swaps it in; the previous skin stays when the load
// raises, also when OnSkinLoading (which sees the new skin) raises: its
// tables, name, path and decoded images are put back, as if nothing was tried.
bool TSkinManager::LoadInto(bool keepCache) {
    TSkinImageCache oldCache = cache_;
    if (!keepCache) cache_.Clear();
    TSkinLoadOptions o;
    o.SkinName = skinName_;
    o.SkinDirectory = skinDirectory_;
    o.AppFolder = ApplicationFolder();
    o.InternalSkins = &InternalSkins;
    o.CommonSections = commonSections_;
    o.ScaleLevel = ScaleLevel();
    o.HueOffset = hueOffset_;
    o.Saturation = saturation_;
    o.Brightness = brightness_;
    o.CompositionEnabled = SkinCompositionEnabled();
    o.Blur5 = BuiltInBlurImage();
    o.Cache = &cache_;
    // A load that raises or finds nothing leaves the decoded images as they
    // were too: they belong to the skin that stays.
    TLoadedSkin loaded;
    try {
        loaded = LoadSkinByName(o, SkinFilesForLoading());
    } catch (...) {
        cache_ = std::move(oldCache);
        throw;
    }
    if (loaded.Source == TSkinSource::None) {
        cache_ = std::move(oldCache);
        return false;
    }
    if (loaded.VersionWarning) WarnOfSkinVersion();
    loaded.Tables->PrepareExtendedBorders(active_ && extendedBorders_, BuiltInActiveShadow(), BuiltInInactiveShadow());
    std::unique_ptr<TSkinTables> oldSkin = std::exchange(skin_, std::move(loaded.Tables));
    std::string oldName = std::exchange(skinName_, loaded.SkinName);
    std::string oldPath = std::exchange(skinPath_, loaded.SkinPath);
    try {
        if (OnSkinLoading) OnSkinLoading(this);
    } catch (...) {
        skin_ = std::move(oldSkin);
        skinName_ = std::move(oldName);
        skinPath_ = std::move(oldPath);
        cache_ = std::move(oldCache);
        throw;
    }
    return true;
}

// The SkinName sequence: load aside, swap on success, tell the forms. A load
// that raises shows its message and keeps the old name and the old skin.
void TSkinManager::LoadByName(const std::string& oldName) {
    if (OnBeforeChange) OnBeforeChange(this);
    SkinChangeAnimation(*this);  // the forms keep their old look
    bool found = true;
    {
        TLoadingScope loading;
        try {
            found = LoadInto(false);
        } catch (const Exception& e) {
            skinName_ = oldName;
            ShowError(e.what());
        } catch (...) {
            skinName_ = oldName;
            FinishSkinChangeAnimation(*this, false);  // no form stays frozen
            throw;
        }
    }
    if (!found) {
        active_ = false;
        FinishSkinChangeAnimation(*this, false);  // no new look: the kept images go
        UnskinAll();
    } else if (!batch_) {
        ApplySkinToAll(true);
    }
    if (OnActivate) OnActivate(this);
    if (!batch_ && OnAfterChange) OnAfterChange(this);
}

template <typename F>
void TSkinManager::ThenNotifyList(F&& change) {
    try {
        change();
    } catch (...) {
        skinList_->NotifyListChanged();
        throw;
    }
    skinList_->NotifyListChanged();
}

void TSkinManager::SetSkinName(const std::string& value) {
    std::string name = value;
    if (name.size() > 4 && AsciiSameText(std::string_view(name).substr(name.size() - 4), ".asz"))
        name.resize(name.size() - 4);
    const std::string old = skinName_;
    skinName_ = name;
    ThenNotifyList([&] {
        if (active_) LoadByName(old);
    });
}

// The skin list's listeners hear of every setting, a repeated one too, and
// one whose load raises.
void TSkinManager::SetActive(bool value) {
    if (value == active_) {
        skinList_->NotifyListChanged();
        return;
    }
    active_ = value;
    ThenNotifyList([&] {
        if (value) {
            LoadByName(skinName_);
        } else if (!skinName_.empty() || skin_) {
            UnskinAll();
            if (OnDeactivate) OnDeactivate(this);
        }
    });
}

void TSkinManager::SetIsDefault(bool value) {
    if (!value && gDefaultManager) return;
    gDefaultManager = this;
    if (active_) ApplySkinToAll(true);
    else UnskinAll();
}

// Hue, saturation and brightness take effect by a reload from the decoded
// images. The forms are frozen meanwhile: the broadcasts only renew each
// window's state, and every form then draws once with its children.
bool TSkinManager::ReloadSkin() {
    bool swapped = false;
    return Reload(swapped);
}

bool TSkinManager::Reload(bool& swapped) {
    swapped = false;
    if (!active_ || gSkinLoading || !skin_) return true;
    FreezeFormsForColorChange(*this);
    {
        TLoadingScope loading;
        try {
            swapped = LoadInto(true);
        } catch (const Exception& e) {
            FinishSkinChangeAnimation(*this, false);  // the old skin stays; the forms draw again
            ShowError(e.what());
            return false;
        } catch (...) {
            FinishSkinChangeAnimation(*this, false);  // no form stays frozen
            throw;
        }
    }
    if (!swapped) {
        // No skin could be found at all: the one on screen stays.
        FinishSkinChangeAnimation(*this, false);
        return false;
    }
    // The skin is applied (SKINLOADED), then refreshed (STOPANIMATION,
    // SKINREFRESH) and the forms drawn: one pass of each.
    ApplySkinToAll(true);
    if (!batch_ && OnAfterChange) OnAfterChange(this);
    return true;
}

// The manager reports the hue, saturation and brightness the skin on screen
// is made with: a reload that brings no new skin, or raises before the new
// one came in, gives the old value back; once the new skin is in, the new
// value stays, also when a later step raises.
void TSkinManager::ReloadWith(int& setting, int value) {
    if (value == setting) return;
    const int old = std::exchange(setting, value);
    bool swapped = false;
    try {
        if (!Reload(swapped)) setting = old;
    } catch (...) {
        if (!swapped) setting = old;
        throw;
    }
}

void TSkinManager::SetHueOffset(int value) { ReloadWith(hueOffset_, value); }

void TSkinManager::SetSaturation(int value) { ReloadWith(saturation_, value); }

void TSkinManager::SetBrightness(int value) { ReloadWith(brightness_, std::clamp(value, -100, 100)); }

void TSkinManager::SetExtendedBorders(bool value) {
    if (value == extendedBorders_) return;
    extendedBorders_ = value;
    if (skin_) skin_->PrepareExtendedBorders(active_ && value, BuiltInActiveShadow(), BuiltInInactiveShadow());
    RefreshAll(true);
}

void TSkSkinEffects::SetAllowOuterEffects(bool value) {
    if (value == allowOuterEffects_) return;
    allowOuterEffects_ = value;
    if (!SkinLoading() && !manager_.InBatch()) manager_.RefreshAll(false);
}

void TSkSkinEffects::SetDiscoloredGlyphs(bool value) {
    if (value == discoloredGlyphs_) return;
    discoloredGlyphs_ = value;
    if (!SkinLoading() && !manager_.InBatch()) manager_.RefreshAll(true);
}

void TSkOptions::SetChangeSysColors(bool value) {
    changeSysColors_ = value;
    if (!manager_.IsDefault()) return;
    if (value) InstallColorSubstitution();
    else RemoveColorSubstitution();
}

void TSkinManager::SetScaleMode(TSkScaleMode mode) {
    if (mode == scaleMode_) return;
    const int from = ScalePercent(ScaleLevel());
    scaleMode_ = mode;
    const int to = ScalePercent(ScaleLevel());
    // The scroll-bar arrows painted by the skin follow the scale, taken from
    // the system's width each time so that changes back and forth never drift.
    // So do the arrow glyphs painted in them, from their width at 100 %.
    if (IsDefault() && from != to) {
        SetScrollArrowWidth(::MulDiv(::GetSystemMetrics(SM_CXHSCROLL), to, 100));
        SetArrowWidth(::MulDiv(kArrowWidthAt100, to, 100));
    }
    TSkinBatch batch(*this);
    RescaleAll();
    ReloadSkin();
    batch.End(false);
}

TSkinBatch::TSkinBatch(TSkinManager& manager) : manager_(manager) { manager_.BeginBatch(); }

TSkinBatch::~TSkinBatch() {
    if (!ended_) manager_.AbandonBatch();
}

void TSkinBatch::End(bool animate) {
    ended_ = true;
    manager_.EndBatch(animate);
}

void TSkinManager::AbandonBatch() noexcept {
    batch_ = false;
    // The error that broke the batch off is the one that goes on: a second
    // one from the forms is not let out of here.
    try {
        if (active_ && skin_) {
            const bool changing = std::exchange(AnimEffects.SkinChanging.Active, false);
            try {
                ApplySkinToAll(false);
            } catch (...) {
                AnimEffects.SkinChanging.Active = changing;
                throw;
            }
            AnimEffects.SkinChanging.Active = changing;
        }
    } catch (...) {
    }
}

void TSkinManager::EndBatch(bool animate) {
    batch_ = false;
    if (active_ && skin_) {
        // The skin change animates only when asked.
        const bool changing = std::exchange(AnimEffects.SkinChanging.Active, AnimEffects.SkinChanging.Active && animate);
        ApplySkinToAll(animate);
        AnimEffects.SkinChanging.Active = changing;
    }
    if (OnAfterChange) OnAfterChange(this);
}

// Only forms hear the manager: the application's forms and the skinned-forms
// list, never a foreign top-level window of the thread (a common dialog, a
// tooltip, the browser's windows), which would get a pointer it cannot read.
void TSkinManager::SendToForms(int command) {
    TMessage m{SKM_SKINCMD, SkinCommandWParam(command), reinterpret_cast<LPARAM>(this), 0};
    BroadcastToForms(m);
}

void TSkinManager::ApplySkinToAll(bool animate) {
    if (!skin_) return;
    if (IsDefault()) ClearAllGlows(false);
    if (animate) FreezeFormsForSkinChange(*this);
    SendToForms(SKC_SKINLOADED);
    if (menus_) {
        menus_->SkinChanged();
        menus_->SyncActive();
    }
    if (IsDefault()) InstallHooks();
    if (animate) RefreshAll(false);
}

void TSkinManager::RefreshAll(bool animate) {
    if (!skin_) return;
    SendToForms(SKC_STOPANIMATION);
    if (SkinLoading()) {
        SendToForms(SKC_SKINREFRESH);
        return;
    }
    if (animate) FreezeFormsForSkinChange(*this);
    SendToForms(SKC_SKINREFRESH);
    FinishSkinChangeAnimation(*this, !batch_);
}

void TSkinManager::FreeSkin() {
    skin_.reset();
    cache_.Clear();
}

void TSkinManager::UnskinAll() {
    removing_ = true;
    ClearAllGlows(false);
    UninstallHooks();
    SendToForms(SKC_SKINREMOVED);
    if (menus_) {
        menus_->SetActive(false);
        menus_->SkinChanged();
    }
    FreeSkin();
    removing_ = false;
}

// ---- Scroll bars ----

void TSkScrollBarsSupport::SetScrollSize(int value) {
    if (value == scrollSize_) return;
    scrollSize_ = value;
    if (!SkinLoading()) manager_.SendToForms(SKC_FRAMECHANGED);
}

void TSkScrollBarsSupport::SetButtonsSize(int value) {
    if (value == buttonsSize_) return;
    buttonsSize_ = value;
    if (!SkinLoading()) manager_.RefreshAll(false);
}

int TSkinManager::ScrollBarWidth() const {
    return ScrollsOptions.ScrollSize() >= 0 ? ScrollsOptions.ScrollSize() : ::GetSystemMetrics(SM_CXVSCROLL);
}

int TSkinManager::ScrollArrowLength() const {
    return ScrollsOptions.ScrollSize() >= 0 ? ScrollsOptions.ScrollSize() : SkinMetrics().ScrollArrowWidth;
}

int TSkinManager::EffectiveScrollWidth() const { return std::max(::GetSystemMetrics(SM_CXVSCROLL), ScrollBarWidth()); }

// ---- Scaling ----

namespace {

// The scale a form's skin provider keeps for it (0: it has none), asked of
// the provider itself: the form may have no window, or one the provider is
// not on yet.
LRESULT ProviderScale(TWinControl* control) {
    for (int i = 0; i < control->ComponentCount(); ++i)
        if (auto* provider = dynamic_cast<TSkinProviderLink*>(control->Components(i))) {
            TMessage m{SKM_SKINCMD, SkinCommandWParam(SKC_GETSCALE), 0, 0};
            provider->HandleMessage(m);
            if (m.Result > 0) return m.Result;
        }
    return 0;
}

// The new scale told to a form's provider that its window did not reach.
void TellProviderScale(TWinControl* control, int percent) {
    for (int i = 0; i < control->ComponentCount(); ++i)
        if (auto* provider = dynamic_cast<TSkinProviderLink*>(control->Components(i))) {
            TMessage asked{SKM_SKINCMD, SkinCommandWParam(SKC_GETSCALE), 0, 0};
            provider->HandleMessage(asked);
            if (asked.Result <= 0 || asked.Result == percent) continue;
            TMessage m{SKM_SKINCMD, SkinCommandWParam(SKC_SETSCALE), percent, 0};
            provider->HandleMessage(m);
            return;  // its handler may have freed the control
        }
}

// The scale a control is at, as its window or its provider says (0: unknown).
LRESULT AskedScale(TWinControl* control) {
    const LRESULT asked = SendControlCommand(control, SKC_GETSCALE);
    return asked > 0 ? asked : ProviderScale(control);
}

}  // namespace

void TSkinManager::ScaleControl(TWinControl* control, int oldPercent) {
    if (!control || control->Destroying()) return;
    LRESULT asked = SendControlCommand(control, SKC_GETSCALE);
    // A control without a window cannot answer: inside another one it came
    // along with what holds it, and is at that one's scale. Else a form's
    // provider answers for it.
    for (TWinControl* p = control->Parent(); asked <= 0 && !control->HandleAllocated() && p; p = p->Parent())
        asked = AskedScale(p);
    if (asked <= 0) asked = ProviderScale(control);
    const int current = asked > 0 ? int(asked) : oldPercent;
    const int wanted = ScalePercent(ScaleLevel());
    if (current == wanted || current <= 0) return;
    // Between two scales above 100 % the way leads through 100 %: every value
    // is then what its value at 100 % gives at the new scale, and going round
    // the scales brings it back exactly (125 -> 150 -> 100 in one step each
    // leaves every fourth value one pixel off).
    const bool through100 = current != 100 && wanted != 100;
    auto scaled = [&](int value) {
        return through100 ? ::MulDiv(::MulDiv(value, 100, current), wanted, 100) : ::MulDiv(value, wanted, current);
    };
    const int width = scaled(control->Width());
    const int height = scaled(control->Height());
    const bool animation = Effects.AllowAnimation();
    Effects.SetAllowAnimation(false);
    const HWND wnd = control->HandleAllocated() ? control->Handle() : nullptr;
    const bool shown = wnd && ::IsWindowVisible(wnd);
    constexpr UINT kQuiet = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    if (shown) ::SetWindowPos(wnd, nullptr, 0, 0, 0, 0, kQuiet | SWP_HIDEWINDOW);
    // A handler run on the way (its own resize) may free the control.
    const TComponentLink<TWinControl> alive(control);
    control->DisableAlign();
    try {
        if (through100) {
            control->ChangeScale(100, current);
            if (alive.Get()) control->ChangeScale(wanted, 100);
        } else {
            control->ChangeScale(wanted, current);
        }
        if (alive.Get()) control->SetBounds(control->Left(), control->Top(), width, height);
        if (alive.Get()) SendControlCommand(control, SKC_SETSCALE, wanted);
        if (alive.Get()) TellProviderScale(control, wanted);
    } catch (...) {
        if (alive.Get()) control->EnableAlign();
        if (shown && alive.Get()) ::SetWindowPos(wnd, nullptr, 0, 0, 0, 0, kQuiet | SWP_SHOWWINDOW);
        Effects.SetAllowAnimation(animation);
        throw;
    }
    if (alive.Get()) control->EnableAlign();
    if (shown && alive.Get()) ::SetWindowPos(wnd, nullptr, 0, 0, 0, 0, kQuiet | SWP_SHOWWINDOW);
    Effects.SetAllowAnimation(animation);
}

void TSkinManager::RescaleAll() {
    // A copy: a handler may change the list. A form inside another one is
    // scaled with its host and is then told the scale (without a window it
    // is taken to be at its host's): hosts go first, so that a form inside
    // finds itself at the scale already.
    std::vector<TForm*> forms = SkinnedForms();
    const auto depth = [](const TWinControl* control) {
        int parents = 0;
        for (const TWinControl* p = control->Parent(); p; p = p->Parent()) ++parents;
        return parents;
    };
    std::stable_sort(forms.begin(), forms.end(), [&](const TForm* a, const TForm* b) { return depth(a) < depth(b); });
    // The image lists first: the forms paint again in the new scale with
    // their images in the new size.
    if (const auto& rescale = SkinEngineLinks().RescaleImageLists) rescale(ScaleInt(100));
    for (TForm* form : forms)
        if (std::find(SkinnedForms().begin(), SkinnedForms().end(), form) != SkinnedForms().end() && !form->Destroying())
            ScaleControl(form, 100);
}

// ---- Hover tracking ----

void TSkinManager::SetHoverWindow(HWND window) {
    if (window == hoverWindow_) return;
    if (hoverWindow_ && hoverControl_) {
        SetHoverControl(nullptr);
        if (hoverControl_) return;
    }
    const HWND old = std::exchange(hoverWindow_, window);
    const LPARAM self = reinterpret_cast<LPARAM>(this);
    if (old && ::IsWindow(old)) SendSkinCommand(old, SKC_MOUSELEAVE, self);
    if (window && ::IsWindow(window)) SendSkinCommand(window, SKC_MOUSEENTER, self);
    if (hoverWindow_ && !hoverTimer_) {
        auto* timer = new TTimer(this);
        timer->SetInterval(100);
        timer->OnTimer = [this](TObject*) {
            POINT cursor{};
            if (::GetCursorPos(&cursor)) CheckHover(cursor);
        };
        hoverTimer_ = timer;
    }
    if (hoverTimer_) static_cast<TTimer*>(hoverTimer_)->SetEnabled(hoverWindow_ != nullptr);
}

void TSkinManager::SetHoverControl(TWinControl* control) {
    TWinControl* old = hoverControl_.Get();
    if (control == old) return;
    if (!control && old) {
        const auto* data = reinterpret_cast<const TSkinCommonData*>(SendControlCommand(old, SKC_GETSKINDATA));
        if (data && data->MouseAbove) return;
    }
    hoverControl_ = control;
    if (old) SendControlCommand(old, SKC_MOUSELEAVE, reinterpret_cast<LPARAM>(this));
}

void TSkinManager::CheckHover(POINT cursor) {
    if (!hoverWindow_) return;
    RECT r{};
    if (::IsWindow(hoverWindow_) && ::GetWindowRect(hoverWindow_, &r) && ::PtInRect(&r, cursor)) return;
    SetHoverWindow(nullptr);
    if (TWinControl* control = hoverControl_.Get())
        SendControlCommand(control, SKC_MOUSELEAVE, reinterpret_cast<LPARAM>(this));
}

void TSkinManager::InstallHooks() {
    if (!IsDefault()) return;
    if (!hook_) {
        hook_.Reset(SetWindowsHookExW(WH_CBT, CreationHookProc, nullptr, GetCurrentThreadId()));
        if (hook_)
            previousShowingHook_ = SetFormShowingHook([](TForm& form) {
                if (const auto& showing = SkinEngineLinks().FormShowing) showing(form.Handle());
            });
    }
    if (!appHook_ && Application && Application->Handle())
        appHook_ = std::make_unique<TSkAppWindowHook>(*this, Application->Handle());
    if (Options.ChangeSysColors()) InstallColorSubstitution();
}

void TSkinManager::UninstallHooks() {
    const bool hooked = bool(hook_);
    hook_.Reset();
    if (hooked) SetFormShowingHook(std::move(previousShowingHook_));
    appHook_.reset();
    if (IsDefault()) RemoveColorSubstitution();
    if (hooked)
        if (const std::function<void()> removed = SkinEngineLinks().OnHooksRemoved) removed();
}

}  // namespace ad::skin
