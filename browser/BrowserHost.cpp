// The browser host control (see BrowserHost.h).
#include "browser/BrowserHost.h"

#include <commctrl.h>
#include <ocidl.h>
#include <oleauto.h>
#include <windowsx.h>

#include <cwctype>

#include "base/StrUtils.h"
#include "base/WinText.h"
#include "browser/BhSite.h"
#include "browser/BhTools.h"
#include "framework/Forms.h"
#include "framework/SysUtils.h"

namespace ad::browser {

namespace {

// Upper-cases copies of both strings with towupper, then searches. An empty part is found in any
// text.
bool ContainsNoCase(const std::wstring& text, const std::wstring& part) {
    std::wstring a = text, b = part;
    for (auto& c : a) c = static_cast<wchar_t>(std::towupper(c));
    for (auto& c : b) c = static_cast<wchar_t>(std::towupper(c));
    return a.find(b) != std::wstring::npos;
}

// Maps a bool to VARIANT_BOOL, which COM encodes as -1 for true, not 1.
VARIANT_BOOL AsVariantBool(bool v) { return v ? VARIANT_TRUE : VARIANT_FALSE; }

}  // namespace

// --- dialog-box rules -------------------------------------------------------------

std::wstring ReplaceBrowserCaption(std::wstring caption, const std::wstring& newCaption) {
    // Removes the first 10-character vendor prefix and replaces the first 17-character product
    // name with newCaption. Example: the prefix, then the product name, then " - Error" becomes
    // newCaption + " - Error".
    if (const size_t at = caption.find(L"Microsoft "); at != std::wstring::npos) caption.erase(at, 10);
    if (const size_t at = caption.find(L"Internet Explorer"); at != std::wstring::npos)
        caption.replace(at, 17, newCaption);
    return caption;
}

TDialogRuleResult DecideDialogRules(const std::wstring& className, const std::wstring& caption, DWORD exStyle,
                                    bool ownedByHost, const TDialogBoxes& dialogs, const TDisableErrors& errors) {
    TDialogRuleResult r;
    // Only dialogs owned by the host, of one of the two dialog window classes, are touched. Every
    // other window gets a result that changes nothing.
    r.Qualifies = ownedByHost && (className == L"Internet Explorer_TridentDlgFrame" || className == L"#32770");
    if (!r.Qualifies) return r;
    // DisableAll closes the dialog at once, skipping the icon and caption work.
    if (dialogs.DisableAll) {
        r.Close = true;
        return r;
    }
    r.SetIcon = dialogs.ReplaceIcon;
    if (dialogs.ReplaceCaption) {
        r.Caption = ReplaceBrowserCaption(caption, dialogs.NewCaption);
        // CaptionChanged is set only when the text really differs, so the caller rewrites the
        // caption only then.
        r.CaptionChanged = r.Caption != caption;
    }
    // With script errors suppressed, the dialog is closed if its caption contains "script" in any
    // case or "ERROR" in capitals only, or if its extended style equals this exact value.
    if (errors.ScriptErrorsSuppressed &&
        (ContainsNoCase(caption, L"SCRIPT") || caption.find(L"ERROR") != std::wstring::npos || exStyle == 0x410101))
        r.Close = true;
    return r;
}

// --- TBrowserHost ------------------------------------------------------------------

TBrowserHost::TBrowserHost(TComponent* AOwner) : TCustomBrowserHost(AOwner) {
    about_ = "Web browser host control";
    // Edits to the HTML code reload it only after Loaded has run.
    htmlCode_.OnChange = [this] {
        if (loaded_) LoadHTMLCode();
    };
    // Hands the browser the stored agent only in uaInternal mode. Every other mode gives an empty
    // string.
    UserAgentCallback = [this] {
        return userAgentMode_ == TUserAgentMode::uaInternal ? userAgent_ : std::string();
    };
    // A refresh re-checks the child hooks. InstallChildHooks keeps the current ones while none of
    // their windows has been destroyed.
    RefreshCallback = [this] { InstallChildHooks(); };
    Site()->OfferProtocol();
    // Registration with the shared focus control, if one exists. The destructor undoes it.
    if (TBHFocusControl* focus = TBHFocusControl::Instance()) focus->Register(this);
}

TBrowserHost::~TBrowserHost() {
    // Both flags are set first, so that a BusyWait still running lower on the stack stops without
    // touching this object again.
    stopRequested_ = true;
    *alive_ = false;
    protocol_.reset();
    // A text size other than 2 is put back to 2. A browser that is already gone makes SetTextSize
    // throw, and that is ignored.
    if (VisualEffects.TextSize != 2) {
        try {
            SetTextSize(2);
        } catch (const std::exception&) {
            // the browser may already be gone: nothing to restore then
        }
    }
    // Removes the token that uaRegistry mode wrote, if any.
    if (!registryAgent_.empty()) RemoveUserAgentToken(registryAgent_);
    formHook_.reset();
    childHooks_.clear();
    if (TBHFocusControl* focus = TBHFocusControl::Instance()) focus->Unregister(this);
}

// Runs once the control's properties are in place. It sets up the managers, proxy and sound
// settings, registers the protocol once, then loads the HTML code.
void TBrowserHost::Loaded() {
    measurement_ = ::ad::browser::MeasurementSystem();
    EnableMessageHandler = true;
    ::CoInternetCreateSecurityManager(static_cast<IServiceProvider*>(Site()), securityManager_.Put(), 0);
    ::CoInternetCreateZoneManager(static_cast<IServiceProvider*>(Site()), zoneManager_.Put(), 0);
    // Suppressing script errors forces the continue action, whatever ScriptErrorAction was set to.
    if (DisableErrors.ScriptErrorsSuppressed) ScriptErrorAction = TScriptErrorAction::eaContinue;
    DisableErrors.SetfpExceptions(DisableErrors.fpExceptions());
    HookParentForm();
    if (ProxySettings.AutoLoadProxy) ApplyProxy(ProxySettings);
    if (VisualEffects.DisableSounds) DisableNavigationSound();
    // The registration is created only once, even if Loaded runs again.
    if (!protocol_) protocol_ = std::make_unique<TBhProtocolRegistration>(Site());
    // Set before the load, so that later edits to htmlCode_ reload through OnChange.
    loaded_ = true;
    LoadHTMLCode();
}

// The setters store their values even while no browser exists. This pushes the stored values into
// the browser once it is created.
void TBrowserHost::AfterCreateWnd() {
    TCustomBrowserHost::AfterCreateWnd();
    if (IWebBrowser2* b = Browser()) {
        b->put_Silent(AsVariantBool(silent_));
        b->put_RegisterAsDropTarget(AsVariantBool(registerAsDropTarget_));
        b->put_RegisterAsBrowser(AsVariantBool(registerAsBrowser_));
    }
}

// --- HTMLCode and navigation ----------------------------------------------------------

void TBrowserHost::SetHTMLCode(const TStrings* lines) {
    // A null list or the control's own list is ignored.
    if (!lines || lines == &htmlCode_) return;
    htmlCode_.SetText(lines->Text());
}

// Returns 0 when the code was shown or there was nothing to do, and 1 on failure. An address is
// navigated to. Otherwise, unless OnHTMLCodeChange handles it, the text is streamed into the
// current document or into a blank one made for it.
int TBrowserHost::LoadHTMLCode() {
    std::vector<std::string> lines;
    for (int i = 0; i < htmlCode_.Count(); ++i) lines.push_back(htmlCode_[i]);
    try {
        // When the lines are classified as an address, only the first line is used.
        if (ClassifyHTMLCode(lines) == THTMLCodeKind::Address) {
            Navigate(lines.front());
            return 0;
        }
        bool handled = false;
        if (OnHTMLCodeChange) OnHTMLCodeChange(this, htmlCode_, handled);
        // An empty list counts as done, after the event has had its chance.
        if (handled || lines.empty()) return 0;
        if (!Browser()) return 1;
        ComPtr<IDispatch> document = Document();
        if (!document) {
            // A blank page is loaded first so that a document exists to load the stream into.
            Navigate("about:blank");
            document = Document();
        }
        if (!document) return 1;
        const std::string text = htmlCode_.Text();
        ComPtr<IStream> stream;
        OleCheck(::CreateStreamOnHGlobal(nullptr, TRUE, stream.Put()), "CreateStreamOnHGlobal");
        ULONG written = 0;
        OleCheck(stream->Write(text.data(), static_cast<ULONG>(text.size()), &written), "IStream.Write");
        LARGE_INTEGER zero{};
        // Write leaves the stream position at the end. Load reads from the current position, so
        // the stream must be rewound first.
        OleCheck(stream->Seek(zero, STREAM_SEEK_SET, nullptr), "IStream.Seek");
        ComPtr<IPersistStreamInit> persist;
        OleCheck(document->QueryInterface(IID_IPersistStreamInit, persist.PutVoid()), "IPersistStreamInit");
        OleCheck(persist->Load(stream.Get()), "IPersistStreamInit.Load");
        return 0;
    } catch (const std::exception&) {
        return 1;
    }
}

void TBrowserHost::Navigate(const std::string& address, int waitMs) {
    // Whether the trimmed address names an existing directory affects the target that
    // NavigationAddress builds. An empty target means nothing is navigated.
    const std::string target = NavigationAddress(address, DirectoryExists(Trim(address)));
    if (target.empty()) return;
    if (!Browser()) throw EOleException(E_NOINTERFACE, "The web browser is not available");
    // Navigate2's optional arguments are passed as empty VARIANTs.
    VARIANT url, empty;
    ::VariantInit(&empty);
    url.vt = VT_BSTR;
    url.bstrVal = ::SysAllocString(Widen(target).c_str());
    const HRESULT hr = Browser()->Navigate2(&url, &empty, &empty, &empty, &empty);
    ::VariantClear(&url);
    OleCheck(hr, "Navigate2");
    // A negative wait becomes 0, which BusyWait treats as no time limit. For example, -1 waits
    // until complete or cancelled, while 500 waits at most 500 ms.
    if (waitMs) BusyWait(waitMs < 0 ? 0 : static_cast<DWORD>(waitMs));
}

// Pumps messages until the ready state is complete. Returns true only then. Stop, cancel,
// destruction, timeout, application end or the control being freed all return false.
bool TBrowserHost::BusyWait(DWORD timeoutMs) {
    if (!HandleAllocated() || !Browser()) return false;
    // The control may be freed by a message processed here: only the shared
    // flag is looked at once that may have happened.
    const std::shared_ptr<bool> alive = alive_;
    const DWORD start = ::GetTickCount();
    bool complete = false;
    while (*alive) {
        READYSTATE state = READYSTATE_UNINITIALIZED;
        if (SUCCEEDED(Browser()->get_ReadyState(&state)) && state == READYSTATE_COMPLETE) {
            complete = true;
            break;
        }
        bool cancel = false;
        if (OnBusyWait) OnBusyWait(this, start, timeoutMs, cancel);
        // The unsigned subtraction stays correct across the wrap of GetTickCount. A zero timeout
        // never expires.
        if (stopRequested_ || cancel || Destroying() || (timeoutMs && ::GetTickCount() - start >= timeoutMs) ||
            (Application && Application->Terminated()))
            break;
        if (Application) Application->ProcessMessages();
        // A message handled above may have freed this control. Only the shared flag is checked
        // before any member is touched.
        if (!*alive) return false;
        ::Sleep(1);
    }
    if (!*alive) return false;
    // Cleared so that a stop request ends only the wait it interrupted.
    stopRequested_ = false;
    return complete;
}

// --- browser properties ------------------------------------------------------------------

bool TBrowserHost::Silent() {
    // The live browser value wins. The stored field is the answer before the browser exists or
    // when the read fails.
    VARIANT_BOOL v;
    if (Browser() && SUCCEEDED(Browser()->get_Silent(&v))) return v != VARIANT_FALSE;
    return silent_;
}

void TBrowserHost::SetSilent(bool value) {
    // The field is updated before the push, so AfterCreateWnd reapplies it even if OleCheck throws
    // here.
    silent_ = value;
    if (Browser()) OleCheck(Browser()->put_Silent(AsVariantBool(value)), "Silent");
}

bool TBrowserHost::RegisterAsDropTarget() {
    VARIANT_BOOL v;
    if (Browser() && SUCCEEDED(Browser()->get_RegisterAsDropTarget(&v))) return v != VARIANT_FALSE;
    return registerAsDropTarget_;
}

void TBrowserHost::SetRegisterAsDropTarget(bool value) {
    registerAsDropTarget_ = value;
    if (Browser()) OleCheck(Browser()->put_RegisterAsDropTarget(AsVariantBool(value)), "RegisterAsDropTarget");
}

bool TBrowserHost::RegisterAsBrowser() {
    VARIANT_BOOL v;
    if (Browser() && SUCCEEDED(Browser()->get_RegisterAsBrowser(&v))) return v != VARIANT_FALSE;
    return registerAsBrowser_;
}

void TBrowserHost::SetRegisterAsBrowser(bool value) {
    registerAsBrowser_ = value;
    if (Browser()) OleCheck(Browser()->put_RegisterAsBrowser(AsVariantBool(value)), "RegisterAsBrowser");
}

void TBrowserHost::SetHostVisible(bool value) {
    hostVisible_ = value;
    // OnVisible runs after the visibility change has been applied.
    SetVisible(value);
    if (OnVisible) OnVisible(this);
}

// --- user agent ---------------------------------------------------------------------------

void TBrowserHost::SetUserAgent(const std::string& value) {
    // An unchanged value returns early, so the registry and the browser are touched only on a real
    // change.
    if (value == userAgent_) return;
    userAgent_ = value;
    ApplyUserAgentMode();
}

void TBrowserHost::SetUserAgentMode(TUserAgentMode value) {
    if (value == userAgentMode_) return;
    userAgentMode_ = value;
    ApplyUserAgentMode();
}

// Reconciles the agent with the mode. registryAgent_ tracks what is written to the registry, and
// appliedAgent_ tracks what the browser was last given. For example, switching from uaRegistry
// with agent A to uaInternal with the same A removes the token and notifies the browser, because a
// registry token remained.
void TBrowserHost::ApplyUserAgentMode() {
    auto removeToken = [this] {
        if (!registryAgent_.empty()) RemoveUserAgentToken(registryAgent_);
        registryAgent_.clear();
    };
    switch (userAgentMode_) {
        case TUserAgentMode::uaDefault:
            removeToken();
            appliedAgent_.clear();
            break;
        case TUserAgentMode::uaInternal:
            if (userAgent_ != appliedAgent_ || !registryAgent_.empty()) {
                removeToken();
                appliedAgent_ = userAgent_;
                // Tells the browser to re-read the ambient property that UserAgentCallback
                // answers.
                AmbientPropertyChanged(-5513);
            }
            break;
        case TUserAgentMode::uaRegistry:
            if (userAgent_ != registryAgent_) {
                removeToken();
                // registryAgent_ is set only after a successful write, so a failed or empty write
                // leaves no token to remove later.
                if (!userAgent_.empty() && WriteUserAgentToken(userAgent_)) registryAgent_ = userAgent_;
            }
            appliedAgent_ = userAgent_;
            break;
    }
}

// --- answers the browser host adds ----------------------------------------------------------

bool TBrowserHost::MenuFilterWanted() {
    // Disabled items alone are enough to request filtering, so that FilterMenu runs for them.
    return TCustomBrowserHost::MenuFilterWanted() || !DisabledPopupMenuItems.Empty();
}

void TBrowserHost::FilterMenu(DWORD id, HMENU menu, IUnknown* context) {
    TCustomBrowserHost::FilterMenu(id, menu, context);
    // The base filter runs first. Then each disabled command is deleted by its command id.
    for (int cmd : PopupMenuItemCommands(DisabledPopupMenuItems)) ::DeleteMenu(menu, static_cast<UINT>(cmd), MF_BYCOMMAND);
}

void TBrowserHost::CompleteHostInfo(DOCHOSTUIINFO& info) {
    // Only fields still null are filled, so values already set by the base class or an event are
    // kept.
    if (!info.pchHostCss && !HostCSS.empty()) info.pchHostCss = TaskMemCopy(HostCSS);
    if (!info.pchHostNS && !HostNS.empty()) info.pchHostNS = TaskMemCopy(HostNS);
}

// --- focus -------------------------------------------------------------------------------------

bool TBrowserHost::IsActiveControlOf(TWinControl* form) {
    // True only while the document holds the focus flag and the given form is this control's own
    // parent form.
    return activeControl_ && form && GetParentForm(this) == form;
}

void TBrowserHost::DocumentActivated() { activeControl_ = true; }

void TBrowserHost::TakeFocusBack() {
    // A nested call, such as one from a focus message caused by ActivateDocument, returns at once
    // instead of activating again.
    if (activating_) return;
    activating_ = true;
    activeControl_ = true;
    ActivateDocument();
    activating_ = false;
}

// Where the focus went tells whether this control is still its form's active control.
void TBrowserHost::FocusLeft(HWND newFocus) {
    // Focus moving to nothing or within this control changes nothing. Focus leaving for a window
    // outside the form also leaves the flag set, so the focus can be taken back later.
    if (!newFocus || !HandleAllocated() || newFocus == handle_ || ::IsChild(handle_, newFocus)) return;
    TForm* form = GetParentForm(this);
    if (form && form->HandleAllocated() && ::IsChild(form->Handle(), newFocus)) activeControl_ = false;
}

// --- folder views --------------------------------------------------------------------------------

bool TBrowserHost::FolderViewKey(WORD key, TShiftState shift) {
    // Moves a folder view's selection with the arrow keys. Returns true when the key is used up,
    // even at an edge, and false for other keys or when there is no list view.
    HWND list = FindChildByClass(L"SysListView32");
    if (!list) return false;
    UINT direction = 0;
    switch (key) {
        case VK_LEFT: direction = LVNI_TOLEFT; break;
        case VK_UP: direction = LVNI_ABOVE; break;
        case VK_RIGHT: direction = LVNI_TORIGHT; break;
        case VK_DOWN: direction = LVNI_BELOW; break;
        default: return false;
    }
    // -1 when no item has the focus. The search then starts from the beginning of the list.
    const int current = ListView_GetNextItem(list, -1, LVNI_FOCUSED);
    const int next = ListView_GetNextItem(list, current, direction);
    if (next < 0 || next == current) return true;  // at the edge: the key is used up
    // The new item takes the focus (the list view moves it); without Shift the
    // old item also loses its selection, with Shift the selection grows.
    ListView_SetItemState(list, next, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    if (current >= 0 && !(shift & ssShift)) ListView_SetItemState(list, current, 0, LVIS_SELECTED);
    ListView_EnsureVisible(list, next, FALSE);
    ::SendMessageW(list, WM_SETFOCUS, 0, 0);
    return true;
}

// --- hooks ---------------------------------------------------------------------------------------

void TBrowserHost::InstallChildHooks() {
    // Nothing is done once the application is ending or before the window exists.
    if ((Application && Application->Terminated()) || !HandleAllocated()) return;
    // Existing hooks are kept unless a hooked window has been destroyed.
    if (!childHooks_.empty() && !childHooksDead_) return;
    childHooks_.clear();
    childHooksDead_ = false;
    std::vector<HWND> windows;
    // The candidates are the list view, the first child window and that window's first child. At
    // most three are hooked, and a window found twice is hooked once.
    if (HWND list = FindChildByClass(L"SysListView32")) windows.push_back(list);
    if (HWND first = ::GetWindow(handle_, GW_CHILD)) {
        windows.push_back(first);
        if (HWND second = ::GetWindow(first, GW_CHILD)) windows.push_back(second);
    }
    for (size_t i = 0; i < windows.size() && childHooks_.size() < 3; ++i) {
        bool seen = false;
        for (size_t j = 0; j < i; ++j) seen = seen || windows[j] == windows[i];
        if (!seen)
            childHooks_.push_back(
                std::make_unique<TWindowSubclass>(windows[i], [this](TMessage& m) { return ChildMessage(m); }));
    }
}

bool TBrowserHost::ChildMessage(TMessage& m) {
    switch (m.Msg) {
        // Marks the hook set as stale, so the next InstallChildHooks call rebuilds it.
        case WM_DESTROY: childHooksDead_ = true; break;
        case WM_SETFOCUS: TakeFocusBack(); break;
        case WM_KILLFOCUS: FocusLeft(reinterpret_cast<HWND>(m.WParam)); break;
        case WM_KEYDOWN:
            if (FolderViewKey(static_cast<WORD>(m.WParam), KeyboardShiftState())) {
                // An arrow key used by the folder view is swallowed: it returns true with result
                // 0.
                m.Result = 0;
                return true;
            }
            break;
        default: break;
    }
    return false;
}

void TBrowserHost::HookParentForm() {
    TForm* form = GetParentForm(this);
    // Nothing is hooked when there is no form or the control is its own form.
    if (!form || form == static_cast<TWinControl*>(this)) return;
    formHook_ = std::make_unique<TWindowSubclass>(form->Handle(), [this](TMessage& m) {
        // When the form is deactivated, lParam is the window being activated. That window is
        // checked as a possible browser dialog.
        if (m.Msg == WM_ACTIVATE && LOWORD(m.WParam) == WA_INACTIVE && m.LParam)
            ApplyDialogRules(reinterpret_cast<HWND>(m.LParam));
        return false;
    });
}

void TBrowserHost::ApplyDialogRules(HWND dialog) {
    // Returns early for a null or destroyed window handle.
    if (!dialog || !::IsWindow(dialog)) return;
    // Only the browser's own dialogs: owned by this control's form or by a window of this browser.
    HWND owner = ::GetWindow(dialog, GW_OWNER);
    TForm* form = GetParentForm(this);
    const bool ownedByHost =
        owner && ((form && form->HandleAllocated() && owner == form->Handle()) ||
                  (HandleAllocated() && (owner == handle_ || ::IsChild(handle_, owner))));
    const std::wstring className = WindowClassName(dialog);
    const std::wstring caption = WindowText(dialog);
    const DWORD exStyle = static_cast<DWORD>(::GetWindowLongPtrW(dialog, GWL_EXSTYLE));
    // The first pass only tests whether the dialog qualifies, before OnShowDialog is told about
    // it.
    if (!DecideDialogRules(className, caption, exStyle, ownedByHost, DialogBoxes, DisableErrors).Qualifies) return;
    if (OnShowDialog) OnShowDialog(this, exStyle, caption, DialogBoxes.NewCaption, DialogBoxes.DisableAll);
    // The rules are decided again after OnShowDialog has run, with ownership already established.
    const TDialogRuleResult r = DecideDialogRules(className, caption, exStyle, true, DialogBoxes, DisableErrors);
    if (r.SetIcon && Application && Application->Icon)
        ::SendMessageW(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(Application->Icon.Get()));
    if (r.CaptionChanged) ::SetWindowTextW(dialog, r.Caption.c_str());
    // Posting the close lets the dialog finish the message it is handling first.
    if (r.Close) ::PostMessageW(dialog, WM_CLOSE, 0, 0);
}

// --- messages ------------------------------------------------------------------------------------

void TBrowserHost::WndProc(TMessage& m) {
    switch (m.Msg) {
        case WM_CLOSE:
            // OnCloseQuery can refuse the close. The message then stops here with result 0.
            if (OnCloseQuery) {
                bool canClose = true;
                OnCloseQuery(this, canClose);
                if (!canClose) {
                    m.Result = 0;
                    return;
                }
            }
            break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            WORD key = static_cast<WORD>(m.WParam);
            const TShiftState shift = KeyboardShiftState();
            // Folder-view arrow keys are answered before OnKeyDown sees them.
            if (FolderViewKey(key, shift)) {
                m.Result = 1;
                return;
            }
            bool handled = false;
            // Bits 16 to 23 of lParam hold the key's scan code.
            if (OnKeyDown) OnKeyDown(this, key, static_cast<WORD>((m.LParam >> 16) & 0xFF), shift, handled);
            if (handled) {
                m.Result = 0;
                return;
            }
            break;
        }
        case WM_KEYUP:
        case WM_SYSKEYUP:
            if (OnKeyUp) {
                WORD key = static_cast<WORD>(m.WParam);
                OnKeyUp(this, key, static_cast<WORD>((m.LParam >> 16) & 0xFF), KeyboardShiftState());
            }
            break;
        case WM_BH_REFOCUS:
            // Anyone can post this message: only a wParam naming this very control counts,
            // and it is compared, never followed.
            if (m.WParam == reinterpret_cast<WPARAM>(static_cast<TWinControl*>(this)) && !HostFocused())
                TakeFocusBack();
            m.Result = 0;
            return;
        // Asks for every key, so that dialog navigation does not take Tab or the arrow keys away
        // from the browser.
        case WM_GETDLGCODE: m.Result = DLGC_WANTALLKEYS; return;
        case WM_PARENTNOTIFY:
            // Only left and right button presses in a child window are reported as clicks, at the
            // position given in lParam.
            if (OnClick && (LOWORD(m.WParam) == WM_LBUTTONDOWN || LOWORD(m.WParam) == WM_RBUTTONDOWN))
                OnClick(this, LOWORD(m.WParam) == WM_LBUTTONDOWN ? TMouseButton::mbLeft : TMouseButton::mbRight,
                        KeyboardShiftState(), GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam));
            break;
        default: break;
    }
    TCustomBrowserHost::WndProc(m);
    // After the base handling, focus given to the control is passed on to the document while it
    // holds the active flag.
    if (m.Msg == WM_SETFOCUS && activeControl_) TakeFocusBack();
    // With EnableMessageHandler set, an Enter key-down always leaves with result 0.
    if (EnableMessageHandler && m.Msg == WM_KEYDOWN && m.WParam == VK_RETURN) m.Result = 0;
    if (OnMessage) {
        bool handled = false;
        // OnMessage sees every message last, after the result has been set. Its handled flag is
        // not read.
        OnMessage(this, m, handled);
    }
}

}  // namespace ad::browser
