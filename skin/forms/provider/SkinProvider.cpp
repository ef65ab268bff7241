// The provider's life: made by the creation hook (or on a form), it hooks the
// form's window and waits for the first non-client message before it skins;
// a second provider on a started form stays inert. Also its setters.
#include "skin/forms/provider/SkinProvider.h"
#include "skin/forms/SkBorderForm.h"

#include <algorithm>
#include <utility>

#include "framework/ExceptionBarrier.h"
#include "framework/RedrawFlags.h"
#include "framework/Themes.h"
#include "skin/engine/skinfile/SkinMessages.h"
#include "skin/engine/win/SkinFormsList.h"
#include "skin/engine/win/SkinGdiPaint.h"
#include "skin/engine/win/SkinDwm.h"
#include "skin/engine/win/skConst.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/engine/win/SkinUtilsWin.h"
#include "skin/forms/SkGlowEffect.h"
#include "skin/forms/SkGlowForm.h"
#include "skin/forms/SkinGluedForms.h"
#include "skin/forms/SkinMDIForm.h"
#include "skin/forms/SkinTitleBar.h"
#include "skin/forms/SkinFormAnimation.h"

namespace ad::skin::forms {

namespace {

// Every provider alive, in creation order.
std::vector<TSkinProvider*>& LiveProviders() {
    static std::vector<TSkinProvider*> list;
    return list;
}

constexpr const char kFormsOnly[] = "TSkinProvider component may be used with forms only!";
constexpr DWORD kDwmTransitionsOff = 3;  // DWMWA_TRANSITIONS_FORCEDISABLED

}  // namespace

TSkinProvider::TSkinProvider(TComponent* owner) : TComponent(owner) {
    form_ = dynamic_cast<TForm*>(owner);
    if (!form_) {
        if (Application) Application->MessageBox(kFormsOnly, "Warning", MB_OK | MB_ICONWARNING);
        LiveProviders().push_back(this);
        return;
    }
    // A provider already on the form: one still waiting to start is replaced,
    // one that works makes this one inert.
    for (TSkinProvider* other : std::vector<TSkinProvider*>(LiveProviders())) {
        if (other->form_ != form_ || other->inert_) continue;
        if (other->deferredStart_) delete other;
        else inert_ = true;
        break;
    }
    LiveProviders().push_back(this);
    SkinData = std::make_unique<TSkinScrollWndData>(static_cast<TSkinProviderLink*>(this), true);
    SkinData->SetSkinSection("FORM");
    SkinData->ControlKind = ckForm;
    painter_.SetFramePending();
    region_.SetPending();
    if (inert_) return;
    menuLine_.MakeImage();
    Hook();
    AddSkinnedForm(form_);
    formActive_ = 1;
}

TSkinProvider* TSkinProvider::CreateRuntime(TForm* form) {
    auto* provider = new TSkinProvider(form);
    provider->deferredStart_ = !provider->inert_;
    // The last title bar among the form's components is the form's.
    for (int i = form->ComponentCount() - 1; i >= 0 && !provider->inert_; --i)
        if (auto* bar = dynamic_cast<TSkinTitleBar*>(form->Components(i))) {
            provider->titleBar_ = bar;
            break;
        }
    provider->AfterCreate();
    return provider;
}

TSkinProvider::~TSkinProvider() {
    // The form may be half destroyed (its window gone, its own parts freed):
    // only the component layer and the window handle are touched here.
    std::erase(LiveProviders(), this);
    animations_.FreeRun();
    if (!form_) return;
    border_.Free();
    StopButtonAnimations();
    // A caption glow would outlive the skin data it reads.
    captions_.HideGlows();
    covers_.Free();
    mdiParent_.Release();
    if (TSkinTitleBar* bar = titleBar_.Get()) bar->StopItemHint();
    // No pair keeps a form that is going away, as glued form or as master.
    ForgetGluedForm(form_);
    if (!inert_) {
        RemoveSkinnedForm(form_);
        Unhook();
    }
    // Windows that outlive the form's provider get their procedures back.
    adapters_.Free();
    systemMenu_.Free();
    captions_.ForgetButtonArea();
    animations_.StopTimer();
    SkinData.reset();
}

TSkinProvider::TPaintHold::TPaintHold(TSkinProvider& provider) : provider_(&provider), alive_(provider.aliveToken_) {
    provider.noPaint_ = true;
}

TSkinProvider::TPaintHold::~TPaintHold() { Release(); }

TSkinProvider::TPaintHold::TPaintHold(TPaintHold&& other) noexcept
    : provider_(std::exchange(other.provider_, nullptr)), alive_(std::move(other.alive_)) {}

TSkinProvider::TPaintHold& TSkinProvider::TPaintHold::operator=(TPaintHold&& other) noexcept {
    if (this == &other) return *this;
    // Taken over by another hold of the same form: the painting stays held.
    if (provider_ != other.provider_) Release();
    provider_ = std::exchange(other.provider_, nullptr);
    alive_ = std::move(other.alive_);
    return *this;
}

void TSkinProvider::TPaintHold::Release() {
    if (provider_ && !alive_.expired()) provider_->noPaint_ = false;
    provider_ = nullptr;
    alive_.reset();
}

TSkinProvider* TSkinProvider::OfWindow(HWND wnd) {
    if (!wnd || !::IsWindow(wnd)) return nullptr;
    const LRESULT answer = SendSkinCommand(wnd, SKC_GETPROVIDER);
    if (!answer) return nullptr;
    // Only our own providers answer with themselves; check the pointer is one.
    auto* candidate = reinterpret_cast<TSkinProvider*>(answer);
    const auto& live = LiveProviders();
    return std::find(live.begin(), live.end(), candidate) != live.end() ? candidate : nullptr;
}

TSkinProvider* TSkinProvider::OfControl(TComponent* component) {
    for (TComponent* c = component; c; c = c->Owner())
        if (auto* form = dynamic_cast<TForm*>(c)) return form->HandleAllocated() ? OfWindow(form->Handle()) : nullptr;
    return nullptr;
}

TWinControl* TSkinProvider::FindControlById(int id, TComponent* component) {
    if (!component) return nullptr;
    for (int i = 0; i < component->ComponentCount(); ++i) {
        TComponent* c = component->Components(i);
        // Only a control that has its window has an id: none is made here.
        if (auto* control = dynamic_cast<TWinControl*>(c);
            control && control->HandleAllocated() && ::GetDlgCtrlID(control->Handle()) == id)
            return control;
        if (TWinControl* found = FindControlById(id, c)) return found;
    }
    return nullptr;
}

int TSkinProvider::LiveCount() { return int(LiveProviders().size()); }

void TSkinProvider::Hook() {
    if (!form_) return;
    HWND wnd = form_->Handle();
    subclass_ = std::make_unique<TWindowSubclass>(wnd, [this](TMessage& m) {
        WndProc(m);
        return true;
    });
    // Skin commands addressed to the data reach the provider directly.
    SkinData->SavedWndProc = [this](TMessage& m) { WndProc(m); };
    SkinData->AttachToWindow();
}

void TSkinProvider::Unhook() {
    // Only our own subclass comes off: layers hooked after us stay in place.
    if (SkinData) SkinData->DetachFromWindow();
    subclass_.reset();
}

TSkinProvider* TSkinProvider::OfForm(const TForm* form) {
    if (!form) return nullptr;
    for (TSkinProvider* provider : LiveProviders())
        if (provider->form_ == form && !provider->inert_) return provider;
    return nullptr;
}

void TSkinProvider::FollowNewWindow() {
    if (!form_ || inert_ || form_->Destroying() || !form_->HandleAllocated()) return;
    if (subclass_ && subclass_->Handle() == form_->Handle()) return;
    // The old window took with it what lived on it: this provider's hook and
    // the scroll adapter. (The border window's object makes its window anew.)
    const bool hadScrollAdapter = adapters_.ScrollAdapter() != nullptr;
    adapters_.FreeScrollAdapter();
    Unhook();
    Hook();
    painter_.SetFramePending();
    region_.SetPending();
    menuLine_.ForgetCount();
    SkinData->BgChanged = true;
    if (deferredStart_) return;  // the new window's first hit test, paint or show starts the skin
    StartSkinning();
    if (hadScrollAdapter && Skinned()) adapters_.UpdateScrollAdapter();
}

void TSkinProvider::CMRecreateWnd(TMessage& m) {
    // The old window goes with this provider's hook on it: the provider
    // follows the form to its new one. The skin editor talks to the new
    // window as it did to the old one.
    const bool linked = SkinEditorLinkWindow() && SkinEditorLinkWindow() == Wnd();
    TForm* form = form_;
    const std::weak_ptr<int> alive = aliveToken_;
    moves_.CancelMoves();
    // The form keeps the old window's size for the new one, which comes with
    // the system's frame: the skin's comes off first and goes on again after.
    border_.UpdateWornFrame(false);
    CallPrevious(m);
    if (alive.expired() || !form->HandleAllocated()) return;
    FollowNewWindow();
    if (linked) SetSkinEditorLinkWindow(form->Handle());
}

// ---- Start of skinning ----------------------------------------------------------------

void TSkinProvider::AfterCreate() {
    if (!form_ || inert_ || deferredStart_) return;
    TSkinManager* manager = SkinData->SkinManager();
    if (manager && manager->Active()) PrepareForm();
}

void TSkinProvider::AfterLoad() {
    if (!form_ || inert_ || deferredStart_) return;
    if (SkinData->SkinManager() && SkinData->IsSkinActive()) StartSkinning();
}

void TSkinProvider::RunDeferredStart() {
    if (!deferredStart_) return;
    deferredStart_ = false;
    StartSkinning();
}

void TSkinProvider::StartSkinning() {
    if (!form_ || inert_) return;
    if (form_->HandleAllocated()) {
        // The system's own show and hide transitions stay off while the skin draws the frame.
        const BOOL off = IsCompositionEnabled() && drawNonClientArea_;
        SetDwmWindowAttribute(form_->Handle(), kDwmTransitionsOff, &off, sizeof(off));
    }
    PrepareForm();
    if (!SkinData->IsSkinActive()) return;
    adapters_.CreateAdapter();
    // The skin came before this form (or the menus it made): they are the skin's now.
    if (!SkinLoading()) adapters_.SkinMenus(true);
    if (form_->BorderStyle == TFormBorderStyle::bsSizeToolWin) {
        AllowBlendOnMoving = false;
        useGlobalColor_ = true;
    }
    // A hidden form that will wear a border window gets it now, its window
    // made when the form shows: the first frame image is then made in the
    // border's geometry, and the form's first shape is the one under the border.
    if (!::IsWindowVisible(form_->Handle()) && border_.BorderFormComing()) border_.MakeBorderForm();
    // A form skinned while it shows gets its frame image and region before it
    // paints: a region set inside the first paint makes the system paint the
    // whole window a second time.
    if (::IsWindowVisible(form_->Handle()) && drawNonClientArea_ && !BorderForm() && !metrics_.IsIconic())
        region_.RebuildFrame();
}

void TSkinProvider::PrepareForm() {
    if (deferredStart_ || inert_ || !form_ || !form_->HandleAllocated()) return;
    TSkinManager* manager = SkinData->SkinManager();
    if (!manager || !manager->Active() || !manager->Skin()) return;
    SkinData->FinishLoading(false);
    painter_.ResolveOwnSections();
    // Made at start-up, so that the hot hit-test path never makes it.
    systemMenu_.Make();
    systemMenu_.UpdateSysMenuStyle(true);
    SkinData->ResolveSectionIndexes(true);
    captions_.InitCaptionElements();
    if (!form_->Destroying() && useGlobalColor_ && !SkinData->CustomColor()) form_->SetColor(manager->FormColor());
    SkinData->BgChanged = true;
    painter_.SetFramePending();
    region_.SetPending();
    if (!form_->Destroying() && form_->Showing()) border_.UpdateBorderForm(manager->ExtendedBorders());
}

TSkinManager* TSkinProvider::Manager() const { return SkinData ? SkinData->SkinManager() : nullptr; }

const TSkinTables* TSkinProvider::Skin() const {
    TSkinManager* manager = Manager();
    return manager && manager->Active() ? manager->Skin() : nullptr;
}

bool TSkinProvider::Skinned() const {
    return form_ && !inert_ && !deferredStart_ && SkinData && SkinData->IsSkinActive();
}

void TSkinProvider::HandleMessage(TMessage& m) {
    if (!form_ || inert_) return;
    Guarded([&] { WndProc(m); });
}

LRESULT TSkinProvider::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    TMessage m{msg, wParam, lParam, 0};
    HandleMessage(m);
    return m.Result;
}

// ---- Setters ---------------------------------------------------------------------------

void TSkinProvider::SetDrawNonClientArea(bool value) {
    if (drawNonClientArea_ == value) return;
    drawNonClientArea_ = value;
    if (!form_ || inert_ || !Manager()) return;
    if (value) {
        systemMenu_.UpdateSysMenuStyle(true);
        if (form_->Showing() && Skinned()) {
            SkinData->BgChanged = true;
            region_.SetPending();
            menuLine_.Init();
            // The border window comes back now, not at the form's next move or show.
            border_.UpdateBorderForm(Manager()->ExtendedBorders());
            ::RedrawWindow(form_->Handle(), nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_NOERASE | RDW_INVALIDATE);
            adapters_.UpdateScrollAdapter();
        }
        return;
    }
    border_.UpdateBorderForm(false);
    menuLine_.Restore();
    adapters_.FreeScrollAdapter();
    if (form_->HandleAllocated() && ThemesActive()) ThemeLibrary().SetWindowTheme(form_->Handle(), nullptr, nullptr);
    if (form_->HandleAllocated() && (form_->BorderIcons & biSystemMenu))
        ::SetWindowLongPtrW(form_->Handle(), GWL_STYLE, ::GetWindowLongPtrW(form_->Handle(), GWL_STYLE) | WS_SYSMENU);
    if (form_->HandleAllocated()) ::SetWindowRgn(form_->Handle(), nullptr, form_->Showing());
    region_.SetPending();
}

void TSkinProvider::SetAllowExtBorders(bool value) {
    allowExtBorders_ = value;
    if (!form_ || inert_) return;
    border_.UpdateBorderForm(true);
    if (SkinData) SkinData->BgChanged = true;
    if (form_->HandleAllocated())
        ::RedrawWindow(form_->Handle(), nullptr, nullptr, kRedrawFrameUnerased);
}

void TSkinProvider::SetShowAppIcon(bool value) {
    if (showAppIcon_ == value) return;
    showAppIcon_ = value;
    if (SkinData) SkinData->BgChanged = true;
    if (form_ && form_->Visible()) painter_.RepaintFrame();
}

void TSkinProvider::SetUseGlobalColor(bool value) {
    useGlobalColor_ = value;
    if (value && Skinned() && !SkinData->CustomColor()) form_->SetColor(Manager()->FormColor());
}

void TSkinProvider::SetCaptionAlignment(TAlignment value) {
    if (captionAlignment_ == value) return;
    captionAlignment_ = value;
    if (SkinData) SkinData->BgChanged = true;
    if (form_ && form_->Visible() && Skinned()) painter_.RepaintFrame();
}

void TSkinProvider::SetTitleBar(TSkinTitleBar* value) {
    titleBar_ = value;
    if (SkinData) SkinData->BgChanged = true;
    if (form_ && form_->Visible() && Skinned()) painter_.RepaintFrame();
}

void TSkinProvider::SetTitleSkin(const std::string& value) {
    if (titleSkin_ == value) return;
    titleSkin_ = value;
    painter_.ResolveOwnSections();
    if (SkinData) SkinData->BgChanged = true;
    if (form_ && form_->Visible() && Skinned()) HandleMessage(WM_NCPAINT);
}

void TSkinProvider::RefreshNonClient() {
    painter_.SetFramePending();
    if (SkinData) SkinData->BgChanged = true;
    if (form_ && form_->HandleAllocated() && ::IsWindowVisible(form_->Handle())) HandleMessage(WM_NCPAINT);
}

// ---- Form state ------------------------------------------------------------------------

void TSkinProvider::SetFormState(uint32_t flags) {
    const uint32_t held = kFsMinimizing | kFsRestoring;
    const bool wasHeld = (formState_ & held) != 0;
    formState_ = flags;
    const bool isHeld = (formState_ & held) != 0;
    if (!form_ || wasHeld == isHeld) return;
    animations_.HoldFormAlign(isHeld);
}

}  // namespace ad::skin::forms
