// The browser host control's embedding, options and answer steps (see BhCore.h).
#include "browser/BhCore.h"

#include <oleauto.h>

#include "base/WinText.h"
#include "browser/BhSite.h"
#include "browser/BhTools.h"
#include "framework/Forms.h"

namespace ad::browser {

namespace {

// A property of an automation object read by name (the caller clears the
// result); raises when the object does not know the name.
VARIANT DispatchProperty(IDispatch* object, const wchar_t* name) {
    // The name is resolved to a dispatch id first, so an unknown name raises DISP_E_UNKNOWNNAME
    // before anything is invoked on the object.
    DISPID id = 0;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    if (FAILED(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id)))
        throw EOleException(DISP_E_UNKNOWNNAME, Format("'%s' is not supported.", Narrow(name).c_str()));
    // A property get passes no arguments, so the parameter block stays empty. Invoke fills v, and
    // a failing call raises through OleCheck with the property's name.
    DISPPARAMS none{};
    VARIANT v;
    ::VariantInit(&v);
    OleCheck(object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &v, nullptr, nullptr),
             Narrow(name).c_str());
    return v;
}

// Reads a property as text. An object-valued property, a value that will not convert to a string,
// or a null string all give "". Only the property lookup itself can raise.
std::string DispatchText(IDispatch* object, const wchar_t* name) {
    VARIANT v = DispatchProperty(object, name);
    VARIANT text;
    ::VariantInit(&text);
    std::string out;
    // The conversion goes into a separate variant, so v keeps its own value. Both are cleared
    // before returning, whichever branch ran.
    if (v.vt != VT_DISPATCH && SUCCEEDED(::VariantChangeType(&text, &v, 0, VT_BSTR)) && text.bstrVal)
        out = Narrow(text.bstrVal);
    ::VariantClear(&text);
    ::VariantClear(&v);
    return out;
}

// Reads a property that must hold an object. The variant's reference is released after the query,
// and out keeps the one QueryInterface added.
ComPtr<IDispatch> DispatchObject(IDispatch* object, const wchar_t* name) {
    VARIANT v = DispatchProperty(object, name);
    ComPtr<IDispatch> out;
    if ((v.vt == VT_DISPATCH || v.vt == VT_UNKNOWN) && v.punkVal)
        v.punkVal->QueryInterface(IID_IDispatch, out.PutVoid());
    ::VariantClear(&v);
    // Raises instead of returning null, so callers can chain reads (document, then window, then
    // event) without checking each step.
    if (!out) throw EOleException(E_NOINTERFACE, Format("'%s' is not an object.", Narrow(name).c_str()));
    return out;
}

}  // namespace

// No browser object exists yet, so the two option setters only store their flags.
// AmbientPropertyChanged returns early while oleObject_ is null.
TCustomBrowserHost::TCustomBrowserHost(TComponent* AOwner) : TWinControl(AOwner), site_(new TBhSite(this)) {
    SetUserInterfaceOptions(DefaultUserInterfaceOptions());
    SetDownloadOptions(DefaultDownloadOptions());
    TickSource = [] { return ::GetTickCount(); };
    SetTabStop(true);
}

TCustomBrowserHost::~TCustomBrowserHost() {
    BeginDestroy();
    // CloseBrowser runs before DestroyHandle. By the time BeforeDestroyWnd runs, oleObject_ is
    // null and BrowserWindow returns null, so nothing is parked on the way out.
    CloseBrowser();
    // A window still parked from a re-creation that never got a new handle has no host window
    // left, so it is destroyed here.
    if (parked_ && ::IsWindow(parked_)) ::DestroyWindow(parked_);
    parked_ = nullptr;
    DestroyHandle();
    site_->Detach();
}

void TCustomBrowserHost::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    // Keeps the control's own painting from drawing over the browser's child windows.
    params.Style |= WS_CLIPCHILDREN;
}

void TCustomBrowserHost::AfterCreateWnd() {
    TWinControl::AfterCreateWnd();
    // The parked window is moved back under the new handle and sized to its client area. No new
    // browser is made, so the loaded page is kept.
    if (parked_ && ::IsWindow(parked_)) {
        // Take the parked browser back: the page it holds stays.
        ::SetParent(parked_, handle_);
        RECT r;
        ::GetClientRect(handle_, &r);
        ::MoveWindow(parked_, 0, 0, r.right, r.bottom, TRUE);
        parked_ = nullptr;
        return;
    }
    // The handle is cleared even when the parked window no longer exists, so a stale handle is
    // never reused.
    parked_ = nullptr;
    if (!oleObject_) CreateBrowser();
}

void TCustomBrowserHost::BeforeDestroyWnd() {
    if (!Destroying()) {
        // Re-creating the window (new parent, docking): park the browser's
        // window instead of letting it go with ours.
        if (HWND browser = BrowserWindow()) {
            // Without an application window, the browser waits under the message-only parent.
            HWND parking = Application && Application->Handle() ? Application->Handle() : HWND_MESSAGE;
            ::SetParent(browser, parking);
            parked_ = browser;
        }
    }
    // The drop registration is revoked whether or not the browser was parked. Only a later
    // ApplyDropTarget registers it again.
    if (dropWindow_) {
        ::RevokeDragDrop(dropWindow_);
        dropWindow_ = nullptr;
    }
    TWinControl::BeforeDestroyWnd();
}

void TCustomBrowserHost::CreateBrowser() {
    // On failure the error is kept for CreateError(), oleObject_ is emptied and browser_ stays
    // null. Every later step treats that as "no browser".
    createError_ = ::CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                      oleObject_.PutVoid());
    if (FAILED(createError_)) {
        oleObject_.Reset();
        return;
    }
    // The site is attached before in-place activation, which goes through that same site.
    oleObject_->SetClientSite(static_cast<IOleClientSite*>(site_.Get()));
    oleObject_->QueryInterface(IID_IWebBrowser2, browser_.PutVoid());
    RECT r;
    ::GetClientRect(handle_, &r);
    // createError_ now holds the activation's result. A failed DoVerb shows in CreateError() even
    // though oleObject_ stays set.
    createError_ = oleObject_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, static_cast<IOleClientSite*>(site_.Get()), 0,
                                      handle_, &r);
}

void TCustomBrowserHost::CloseBrowser() {
    if (!oleObject_) return;
    ComPtr<IOleInPlaceObject> inPlace;
    if (SUCCEEDED(oleObject_->QueryInterface(IID_IOleInPlaceObject, inPlace.PutVoid()))) inPlace->InPlaceDeactivate();
    // Deactivation, closing without saving, and detaching the site come before the references are
    // dropped. This ends the object's hold on the site while the object still exists.
    oleObject_->Close(OLECLOSE_NOSAVE);
    oleObject_->SetClientSite(nullptr);
    browser_.Reset();
    oleObject_.Reset();
}

HWND TCustomBrowserHost::BrowserWindow() const {
    if (!oleObject_) return nullptr;
    ComPtr<IOleInPlaceObject> inPlace;
    HWND wnd = nullptr;
    // The window comes from IOleInPlaceObject::GetWindow. It stays null when that interface or the
    // window is missing.
    if (SUCCEEDED(oleObject_->QueryInterface(IID_IOleInPlaceObject, inPlace.PutVoid()))) inPlace->GetWindow(&wnd);
    return wnd;
}

ComPtr<IDispatch> TCustomBrowserHost::Document() const {
    ComPtr<IDispatch> doc;
    if (browser_) browser_->get_Document(doc.Put());
    return doc;
}

void TCustomBrowserHost::ActivateDocument() {
    if (!oleObject_ || !HandleAllocated()) return;
    RECT r;
    ::GetClientRect(handle_, &r);
    // FocusAllowed() reports true only for the duration of the UI-activation call, then returns to
    // its previous value.
    const bool keep = focusAllowed_;
    focusAllowed_ = true;
    const HRESULT hr = oleObject_->DoVerb(OLEIVERB_UIACTIVATE, nullptr, static_cast<IOleClientSite*>(site_.Get()), 0,
                                          handle_, &r);
    focusAllowed_ = keep;
    // DocumentActivated runs only after a successful activation and only when the control can take
    // focus.
    if (SUCCEEDED(hr) && CanFocus()) DocumentActivated();
}

HWND TCustomBrowserHost::FindChildByClass(const wchar_t* className) {
    return HandleAllocated() ? FindDescendantByClass(handle_, className) : nullptr;
}

bool TCustomBrowserHost::HostFocused() {
    if (!HandleAllocated()) return false;
    HWND focus = ::GetFocus();
    // IsChild accepts any descendant, so focus deep inside the browser counts too.
    return focus && (focus == handle_ || ::IsChild(handle_, focus));
}

void TCustomBrowserHost::WMSize(TMessage& m) {
    TWinControl::WMSize(m);
    if (!oleObject_) return;
    RECT r;
    ::GetClientRect(handle_, &r);
    ComPtr<IOleInPlaceObject> inPlace;
    // The client rectangle serves as both position and clip rectangle, so the browser always fills
    // the whole control.
    if (SUCCEEDED(oleObject_->QueryInterface(IID_IOleInPlaceObject, inPlace.PutVoid()))) inPlace->SetObjectRects(&r, &r);
}

// --- options ---------------------------------------------------------------------

void TCustomBrowserHost::ExecWB(OLECMDID cmd, OLECMDEXECOPT opt, VARIANT* in, VARIANT* out) {
    if (!browser_) throw EOleException(E_NOINTERFACE, "The web browser is not available");
    OleCheck(browser_->ExecWB(cmd, opt, in, out), "ExecWB");
}

namespace {

// Sets a zoom through a range command and a set command; returns what the
// browser reports afterwards (the clamped value when it reports nothing).
int SetClampedZoom(TCustomBrowserHost& host, OLECMDID rangeCmd, OLECMDID setCmd, int value) {
    VARIANT range;
    ::VariantInit(&range);
    // Asks for the allowed range first. If the answer will not convert to an unsigned 32-bit
    // value, the value is passed on unclamped.
    host.ExecWB(rangeCmd, OLECMDEXECOPT_DONTPROMPTUSER, nullptr, &range);
    VARIANT packed;
    ::VariantInit(&packed);
    if (SUCCEEDED(::VariantChangeType(&packed, &range, 0, VT_UI4))) value = ClampZoom(value, packed.ulVal);
    ::VariantClear(&range);
    VARIANT in, out;
    ::VariantInit(&in);
    ::VariantInit(&out);
    in.vt = VT_I4;
    in.lVal = value;
    host.ExecWB(setCmd, OLECMDEXECOPT_DONTPROMPTUSER, &in, &out);
    VARIANT reported;
    ::VariantInit(&reported);
    // When the browser reports nothing convertible after the set, the function returns the clamped
    // value it sent.
    if (SUCCEEDED(::VariantChangeType(&reported, &out, 0, VT_I4))) value = reported.lVal;
    ::VariantClear(&out);
    return value;
}

}  // namespace

void TCustomBrowserHost::SetZoomPercent(int value) {
    // Setting the current value again sends no command and fires no event.
    if (value == zoomPercent_) return;
    if (!browser_) {
        // Without a browser the value is stored as given, with no clamping and no
        // OnZoomPercentChange.
        zoomPercent_ = value;
        return;
    }
    // Stores what the browser reports, so ZoomPercent() can differ from the requested value. The
    // event receives that stored value.
    zoomPercent_ = SetClampedZoom(*this, OLECMDID_OPTICAL_GETZOOMRANGE, OLECMDID_OPTICAL_ZOOM, value);
    HRESULT hr = S_OK;
    if (OnZoomPercentChange) OnZoomPercentChange(this, static_cast<ULONG>(zoomPercent_), hr);
}

void TCustomBrowserHost::SetTextSize(int value) {
    // Nothing is stored and the browser's answer is discarded. Without a browser the call does
    // nothing.
    if (browser_) SetClampedZoom(*this, OLECMDID_GETZOOMRANGE, OLECMDID_ZOOM, value);
}

void TCustomBrowserHost::AmbientPropertyChanged(DISPID dispid) {
    if (!oleObject_) return;
    ComPtr<IOleControl> control;
    // Browsers without IOleControl are simply not told.
    if (SUCCEEDED(oleObject_->QueryInterface(IID_IOleControl, control.PutVoid()))) control->OnAmbientPropertyChange(dispid);
}

void TCustomBrowserHost::SetDownloadOptions(TDownloadControlOptions value) {
    downloadOptions_ = value;
    // The flags are recomputed before the notice, so the browser reads the new value when it asks
    // for the property again.
    downloadFlags_ = DownloadControlFlags(value);
    AmbientPropertyChanged(-5512);
}

void TCustomBrowserHost::SetUserInterfaceOptions(TUserInterfaceOptions value) {
    uiOptions_ = value;
    hostInfoFlags_ = HostInfoFlags(value);
    AmbientPropertyChanged(-5512);
}

void TCustomBrowserHost::SetBrowserDropTarget(bool value) {
    if (browser_) browser_->put_RegisterAsDropTarget(value ? VARIANT_TRUE : VARIANT_FALSE);
}

void TCustomBrowserHost::SetDropHandlingType(TDragDropHandlingType value) {
    // An unchanged type returns early, so no registration is revoked or redone.
    if (value == dropHandling_) return;
    dropHandling_ = value;
    ApplyDropTarget();
}

void TCustomBrowserHost::ApplyDropTarget() {
    HWND server = FindChildByClass(L"Internet Explorer_Server");
    // Any registration on the page window is revoked first, including the browser's own.
    // dropWindow_ is forgotten only when it was that window.
    if (server) ::RevokeDragDrop(server);
    if (dropWindow_ == server) dropWindow_ = nullptr;
    ComPtr<IDropTarget> target;
    switch (dropHandling_) {
        case TDragDropHandlingType::ddtMS: SetBrowserDropTarget(true); break;
        case TDragDropHandlingType::ddtMy:
            // Reset adopts the pointer without adding a reference, so the site's reference is
            // added here by hand.
            site_->AddRef();  // the reference target gives back
            target.Reset(static_cast<IDropTarget*>(site_.Get()));
            break;
        case TDragDropHandlingType::ddtCustom:
            // Without a page window, the event is not raised and nothing is registered.
            if (!server) break;
            site_->AddRef();
            target.Reset(static_cast<IDropTarget*>(site_.Get()));
            // The event may replace the target or empty it. An empty target means nothing is
            // registered.
            if (OnGetDropTarget) OnGetDropTarget(this, target);
            break;
        case TDragDropHandlingType::ddtNo: SetBrowserDropTarget(false); break;
    }
    // dropWindow_ records only a registration that succeeded. It is what BeforeDestroyWnd revokes
    // later.
    if (target && server && SUCCEEDED(::RegisterDragDrop(server, target.Get()))) dropWindow_ = server;
}

// --- answer steps ----------------------------------------------------------------------

bool TCustomBrowserHost::IsMaskedShortcut(const MSG& msg) {
    // A negative GetKeyState means the key is down (its high bit is set).
    return IsMaskedCtrlShortcut(msg.message, static_cast<unsigned>(msg.wParam), ::GetKeyState(VK_CONTROL) < 0,
                                ::GetKeyState(VK_SHIFT) < 0, ::GetKeyState(VK_MENU) < 0, DisableCtrlShortcuts);
}

HRESULT TCustomBrowserHost::ScriptErrorStep(VARIANT* vaIn, VARIANT* vaOut) {
    // The answer is fixed before OnScriptError runs. If the event changes ScriptErrorAction, that
    // affects later errors only, not this one.
    const TScriptErrorAnswer answer = ScriptErrorAnswer(ScriptErrorAction);
    if (OnScriptError && vaIn && (vaIn->vt == VT_UNKNOWN || vaIn->vt == VT_DISPATCH) && vaIn->punkVal) {
        ComPtr<IDispatch> document;
        if (SUCCEEDED(vaIn->punkVal->QueryInterface(IID_IDispatch, document.PutVoid()))) {
            // A document lacking parentWindow or event raises EOleException out of this step, and
            // OnScriptError is then not called.
            ComPtr<IDispatch> window = DispatchObject(document.Get(), L"parentWindow");
            ComPtr<IDispatch> event = DispatchObject(window.Get(), L"event");
            const std::string line = DispatchText(event.Get(), L"errorline");
            const std::string character = DispatchText(event.Get(), L"errorCharacter");
            const std::string code = DispatchText(event.Get(), L"errorCode");
            const std::string message = DispatchText(event.Get(), L"errorMessage");
            const std::string url = DispatchText(event.Get(), L"errorUrl");
            OnScriptError(this, line, character, code, message, url, ScriptErrorAction);
        }
    }
    // When the user is to be asked, vaOut is left untouched.
    if (answer.AskUser) return S_FALSE;
    if (vaOut) {
        ::VariantClear(vaOut);
        vaOut->vt = VT_BOOL;
        vaOut->boolVal = answer.ContinueScripts ? VARIANT_TRUE : VARIANT_FALSE;
    }
    return S_OK;
}

bool TCustomBrowserHost::ServesService(REFGUID service, REFIID riid) {
    // Most services are decided by the service id alone and ignore riid. The protect-focus service
    // is always served.
    if (IsEqualGUID(service, IID_BhNewWindowManager) && OnEvaluateNewWindow) return true;
    if (IsEqualGUID(service, IID_BhProtectFocus)) return true;
    if (IsEqualGUID(service, IID_BhDownloadManager) && OnFileDownload) return true;
    if (IsEqualGUID(service, IID_BhHostBehaviorInit) && OnPopulateNSTable) return true;
    if (IsEqualGUID(service, IID_BhOMWindowServices) && (FloatingHosting || OnMove || OnMoveBy || OnResize || OnResizeBy))
        return true;
    // Only the authenticate case is matched on the requested interface rather than the service.
    return IsEqualIID(riid, IID_BhAuthenticate) && static_cast<bool>(OnAuthenticate);
}

bool TCustomBrowserHost::MenuFilterWanted() { return static_cast<bool>(OnFilterPopupMenu); }

void TCustomBrowserHost::FilterMenu(DWORD id, HMENU menu, IUnknown* context) {
    if (OnFilterPopupMenu) OnFilterPopupMenu(this, id, menu, context);
}

void TCustomBrowserHost::PreRefresh() {
    // Being static, the throttle is shared by every host in the process: two hosts refreshing
    // within 150 ms of each other yield one event.
    static TTickThrottle throttle(150);  // one for every host of the process
    if (!throttle.Allow(TickSource ? TickSource() : ::GetTickCount())) return;
    if (OnPreRefresh) OnPreRefresh(this);
    // The callback runs only when a page window or a folder view exists inside the control.
    if (RefreshCallback && (FindChildByClass(L"Internet Explorer_Server") || FindChildByClass(L"SysListView32")))
        RefreshCallback();
}

}  // namespace ad::browser
