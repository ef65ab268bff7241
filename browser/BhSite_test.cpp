// The document-host interfaces, called directly as the browser would call
// them: no HTML engine is needed for any of these.
#include "browser/BhSite.h"

#include <oleauto.h>

#include <cstring>
#include <map>
#include <memory>

#include <gtest/gtest.h>

#include "browser/BhCore.h"
#include "framework/ExceptionBarrier.h"

namespace ad::browser {
namespace {

// A host without a window (no browser is made) and its site.
class BhSiteTest : public ::testing::Test {
protected:
    // Each test gets a fresh host with a null owner, so no window or browser exists and every
    // answer below comes from the site's own defaults and the host's events.
    void SetUp() override { host_ = std::make_unique<TCustomBrowserHost>(nullptr); }
    TBhSite* Site() { return host_->Site(); }
    // Owning the host here means it is destroyed at the end of each test, before the next SetUp
    // builds a new one.
    std::unique_ptr<TCustomBrowserHost> host_;
};

TEST_F(BhSiteTest, EveryInterfaceIsTheSameObjectWithBalancedCounts) {
    const IID* iids[] = {&IID_IUnknown, &IID_IOleClientSite, &IID_IOleWindow, &IID_IOleInPlaceSite,
                         &IID_IOleInPlaceUIWindow, &IID_IOleInPlaceFrame, &IID_BhAuthenticate, &IID_BhZoomEvents,
                         &IID_BhHostBehaviorInit, &IID_BhOMWindowServices, &IID_BhDownloadManager,
                         &IID_BhProtectFocus, &IID_BhNewWindowManager, &IID_BhServiceProvider,
                         &IID_BhOleCommandTarget, &IID_BhDropTarget, &IID_BhDocHostUIHandler2,
                         &IID_BhDocHostUIHandler, &IID_BhDocHostShowUI, &IID_BhDispatch};
    // The count is taken before any QueryInterface call. Once every pointer handed out below is
    // released, the count must return to exactly this value.
    const ULONG start = Site()->RefCount();
    IUnknown* identity = nullptr;
    // This IUnknown pointer is the reference identity. Every other interface must lead back to
    // this same address.
    ASSERT_EQ(Site()->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    for (const IID* iid : iids) {
        IUnknown* p = nullptr;
        ASSERT_EQ(Site()->QueryInterface(*iid, reinterpret_cast<void**>(&p)), S_OK);
        ASSERT_TRUE(p);
        IUnknown* back = nullptr;
        // Asking each interface for IUnknown again must give the same pointer. Otherwise the site
        // would have several COM identities.
        ASSERT_EQ(p->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&back)), S_OK);
        EXPECT_EQ(back, identity);  // one COM identity
        back->Release();
        p->Release();
    }
    identity->Release();
    EXPECT_EQ(Site()->RefCount(), start);
    // The out pointer starts non-null so that the test can see a failed QueryInterface clear it.
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(Site()->QueryInterface(IID_IStream, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
}

// GetOptionKeyPath and GetOverrideKeyPath answer in turn, depending on OverrideOptionKeyPath.
// Whichever is served returns S_OK and a task-memory copy that the caller frees with
// CoTaskMemFree. The other returns S_FALSE.
TEST_F(BhSiteTest, DocHostUIHandlerVtableHasTheUpdatedSlot) {
    // Calls through the published interface pointers land on the right methods.
    IDocHostUIHandler2* h = nullptr;
    ASSERT_EQ(Site()->QueryInterface(IID_BhDocHostUIHandler2, reinterpret_cast<void**>(&h)), S_OK);
    host_->OptionKeyPath = L"Software\\Appdeck\\Browser";
    host_->OverrideOptionKeyPath = true;
    LPOLESTR key = nullptr;
    // With the override flag set, the plain option path is refused and the out pointer is left
    // null.
    EXPECT_EQ(h->GetOptionKeyPath(&key, 0), S_FALSE);
    EXPECT_EQ(key, nullptr);
    ASSERT_EQ(h->GetOverrideKeyPath(&key, 0), S_OK);
    EXPECT_STREQ(key, L"Software\\Appdeck\\Browser");
    ::CoTaskMemFree(key);
    host_->OverrideOptionKeyPath = false;
    // Once the flag is cleared, the two answers swap: the option path is served and the override
    // path is refused.
    ASSERT_EQ(h->GetOptionKeyPath(&key, 0), S_OK);
    ::CoTaskMemFree(key);
    EXPECT_EQ(h->GetOverrideKeyPath(&key, 0), S_FALSE);
    h->Release();
}

TEST_F(BhSiteTest, HostInfoFromTheOptionsThenTheEvent) {
    DOCHOSTUIINFO info;
    // Filling the struct with 0xCC bytes makes every field non-zero. Each field checked below must
    // therefore have been written by GetHostInfo.
    std::memset(&info, 0xCC, sizeof info);
    ASSERT_EQ(Site()->GetHostInfo(&info), S_OK);
    EXPECT_EQ(info.cbSize, 20u);
    // These are the flags the site reports while no user-interface options are set.
    EXPECT_EQ(info.dwFlags, 0x44000u);
    EXPECT_EQ(info.dwDoubleClick, 0u);
    EXPECT_EQ(info.pchHostCss, nullptr);
    EXPECT_EQ(info.pchHostNS, nullptr);

    // Setting an option replaces the default flags rather than adding to them: dwFlags becomes 0x1
    // alone. OnGetHostInfo then gets the last word on the filled struct.
    host_->SetUserInterfaceOptions({TUserInterfaceOption::DisableTextSelect});
    host_->OnGetHostInfo = [](TObject*, DOCHOSTUIINFO& i) { i.dwDoubleClick = DOCHOSTUIDBLCLK_SHOWPROPERTIES; };
    ASSERT_EQ(Site()->GetHostInfo(&info), S_OK);
    EXPECT_EQ(info.dwFlags, 0x1u);
    EXPECT_EQ(info.dwDoubleClick, static_cast<DWORD>(DOCHOSTUIDBLCLK_SHOWPROPERTIES));
}

// Holds keys down in this thread's key state for the life of the object.
class HeldKeys {
public:
    // Takes a snapshot of the thread's key state. It clears Ctrl, Shift and Alt in a copy, then
    // marks only the listed keys as down. Setting bit 0x80 marks a key as down, which is how
    // GetKeyboardState encodes it. The result does not depend on what the real keyboard holds.
    explicit HeldKeys(std::initializer_list<int> keys) {
        ::GetKeyboardState(saved_);
        BYTE state[256];
        std::memcpy(state, saved_, sizeof state);
        for (int vk : {VK_CONTROL, VK_SHIFT, VK_MENU}) state[vk] = 0;
        for (int vk : keys) state[vk] = 0x80;
        ::SetKeyboardState(state);
    }
    // Puts back the snapshot, so held keys never leak into later tests on the same thread.
    ~HeldKeys() { ::SetKeyboardState(saved_); }

private:
    // The full 256-entry table that GetKeyboardState and SetKeyboardState exchange.
    BYTE saved_[256];
};

// Ctrl+N alone is consumed (S_OK) and reported to OnMaskedCtrlChar. Adding Shift lets it through
// to the browser (S_FALSE) without the event. Ctrl+P passes until OnTranslateAccelerator sets
// done.
TEST_F(BhSiteTest, CtrlNIsMaskedCtrlShiftNPasses) {
    char masked = 0;
    host_->OnMaskedCtrlChar = [&](TObject*, char c) { masked = c; };
    MSG msg{};
    msg.message = WM_KEYDOWN;
    msg.wParam = 'N';
    {
        HeldKeys keys{VK_CONTROL};
        EXPECT_EQ(Site()->TranslateAccelerator(&msg, nullptr, 0), S_OK);
        EXPECT_EQ(masked, 'N');
    }
    // Reset so the next block can show that the masked-character event did not run for
    // Ctrl+Shift+N.
    masked = 0;
    {
        HeldKeys keys{VK_CONTROL, VK_SHIFT};
        EXPECT_EQ(Site()->TranslateAccelerator(&msg, nullptr, 0), S_FALSE);
        EXPECT_EQ(masked, 0);
    }
    {
        HeldKeys keys{VK_CONTROL};
        msg.wParam = 'P';
        EXPECT_EQ(Site()->TranslateAccelerator(&msg, nullptr, 0), S_FALSE);
        // Once the handler reports done, the same Ctrl+P that passed a line earlier is consumed
        // instead.
        host_->OnTranslateAccelerator = [](TObject*, const MSG*, const GUID*, DWORD, bool& done) { done = true; };
        EXPECT_EQ(Site()->TranslateAccelerator(&msg, nullptr, 0), S_OK);
    }
}

TEST_F(BhSiteTest, ContextMenuAnswers) {
    struct Case {
        TIEPopupMenus disabled;
        DWORD kind;
        bool filter;
        HRESULT expected;
    };
    // rcmAll suppresses the menu for every kind (0 and 12 both answer S_OK). rcmImage suppresses
    // only kind 1. With nothing disabled the answer is S_FALSE, even when a filter handler is
    // present.
    const Case cases[] = {
        {{TIEPopupMenu::rcmAll}, 0, false, S_OK},
        {{TIEPopupMenu::rcmAll}, 12, false, S_OK},
        {{TIEPopupMenu::rcmImage}, 1, false, S_OK},
        {{TIEPopupMenu::rcmImage}, 0, false, S_FALSE},
        {{}, 0, false, S_FALSE},
        {{}, 0, true, S_FALSE},  // no menu resource here: the browser shows its own
    };
    POINT pt{10, 10};
    for (const Case& c : cases) {
        host_->DisabledPopupMenus = c.disabled;
        // The filter is cleared on every pass, so a handler set for one case cannot change the
        // answer of the next.
        host_->OnFilterPopupMenu = nullptr;
        if (c.filter) host_->OnFilterPopupMenu = [](TObject*, DWORD, HMENU, IUnknown*) {};
        EXPECT_EQ(Site()->ShowContextMenu(c.kind, &pt, nullptr, nullptr), c.expected) << c.kind;
    }
    // With nothing disabled, the answer would be S_FALSE. The event's own HRESULT replaces it.
    host_->OnShowContextMenu = [](TObject*, DWORD, POINT*, IUnknown*, IDispatch*, HRESULT& r) { r = S_OK; };
    host_->DisabledPopupMenus = {};
    EXPECT_EQ(Site()->ShowContextMenu(0, &pt, nullptr, nullptr), S_OK);  // the event decided
}

TEST_F(BhSiteTest, QueryServiceTable) {
    struct Case {
        const char* name;
        const GUID* service;
        const IID* iid;
        std::function<void(TCustomBrowserHost&)> arrange;
        HRESULT expected;
    };
    // Most services are offered only when the matching event handler is set. Focus protection is
    // always offered. Window services are offered for floating hosting or when a move handler
    // exists. Authentication is found by the interface asked for, even under the IUnknown service.
    const Case cases[] = {
        {"focus always", &IID_BhProtectFocus, &IID_BhProtectFocus, nullptr, S_OK},
        {"download without handler", &IID_BhDownloadManager, &IID_BhDownloadManager, nullptr, E_NOINTERFACE},
        {"download with handler", &IID_BhDownloadManager, &IID_BhDownloadManager,
         [](TCustomBrowserHost& h) {
             h.OnFileDownload = [](TObject*, IMoniker*, IBindCtx*, DWORD, LONG, BINDINFO*, LPCOLESTR, LPCOLESTR, UINT,
                                   HRESULT&) {};
         },
         S_OK},
        {"new window without handler", &IID_BhNewWindowManager, &IID_BhNewWindowManager, nullptr, E_NOINTERFACE},
        {"new window with handler", &IID_BhNewWindowManager, &IID_BhNewWindowManager,
         [](TCustomBrowserHost& h) {
             h.OnEvaluateNewWindow = [](TObject*, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, BOOL, DWORD, DWORD, HRESULT&) {};
         },
         S_OK},
        {"behaviours with handler", &IID_BhHostBehaviorInit, &IID_BhHostBehaviorInit,
         [](TCustomBrowserHost& h) { h.OnPopulateNSTable = [](TObject*) {}; }, S_OK},
        {"window services floating", &IID_BhOMWindowServices, &IID_BhOMWindowServices,
         [](TCustomBrowserHost& h) { h.FloatingHosting = true; }, S_OK},
        {"window services with a move handler", &IID_BhOMWindowServices, &IID_BhOMWindowServices,
         [](TCustomBrowserHost& h) { h.OnMoveBy = [](TObject*, int, int) {}; }, S_OK},
        {"window services otherwise", &IID_BhOMWindowServices, &IID_BhOMWindowServices, nullptr, E_NOINTERFACE},
        {"authenticate by interface", &IID_IUnknown, &IID_BhAuthenticate,
         [](TCustomBrowserHost& h) {
             h.OnAuthenticate = [](TObject*, HWND&, std::wstring&, std::wstring&, HRESULT&) {};
         },
         S_OK},
        {"unknown service", &IID_IStream, &IID_IStream, nullptr, E_NOINTERFACE},
    };
    for (const Case& c : cases) {
        // A separate host per case keeps each arrange step's handlers from reaching the other
        // cases.
        TCustomBrowserHost host(nullptr);
        if (c.arrange) c.arrange(host);
        // Preset to non-null so that a failing QueryService can be seen to clear the pointer.
        void* p = reinterpret_cast<void*>(1);
        EXPECT_EQ(host.Site()->QueryService(*c.service, *c.iid, &p), c.expected) << c.name;
        if (c.expected == S_OK) {
            ASSERT_TRUE(p) << c.name;
            // A successful answer carries a reference, which the test gives back.
            static_cast<IUnknown*>(p)->Release();
        } else {
            EXPECT_EQ(p, nullptr) << c.name;
        }
    }
    // The event may supply any object for a service the host does not serve.
    host_->OnQueryService = [&](TObject*, REFGUID, REFIID, ComPtr<IUnknown>& obj) {
        // The handler adds a reference before handing the site to obj. The caller then releases
        // the pointer that QueryService returns.
        Site()->AddRef();
        obj.Reset(static_cast<IDispatch*>(Site()));
    };
    void* p = nullptr;
    ASSERT_EQ(Site()->QueryService(IID_IStream, IID_IStream, &p), S_OK);
    static_cast<IUnknown*>(p)->Release();
}

// Runs a command with no options and no input, passing only the optional output VARIANT.
HRESULT Exec(TBhSite* site, const GUID* group, DWORD id, VARIANT* out = nullptr) {
    return site->Exec(group, id, 0, nullptr, out);
}

TEST_F(BhSiteTest, ExecRoutesStopScriptErrorsAndRefreshes) {
    // The tests call this result notSupported. It is what the site answers when it does not claim
    // a command.
    const HRESULT notSupported = static_cast<HRESULT>(0x80040100);
    int stops = 0;
    host_->OnStop = [&](TObject*) { ++stops; };
    // OnStop runs once, yet the stop command still gets the notSupported answer.
    EXPECT_EQ(Exec(Site(), nullptr, OLECMDID_STOP), notSupported);
    EXPECT_EQ(stops, 1);

    struct ScriptCase {
        TScriptErrorAction action;
        HRESULT expected;
        VARTYPE vt;
        VARIANT_BOOL value;
    };
    // eaContinue and eaCancel both answer S_OK, with VARIANT_TRUE and VARIANT_FALSE respectively.
    // eaAskUser answers S_FALSE and leaves the output VT_EMPTY.
    for (const ScriptCase& c : {ScriptCase{TScriptErrorAction::eaContinue, S_OK, VT_BOOL, VARIANT_TRUE},
                                ScriptCase{TScriptErrorAction::eaCancel, S_OK, VT_BOOL, VARIANT_FALSE},
                                ScriptCase{TScriptErrorAction::eaAskUser, S_FALSE, VT_EMPTY, 0}}) {
        host_->ScriptErrorAction = c.action;
        VARIANT out;
        ::VariantInit(&out);
        EXPECT_EQ(Exec(Site(), &CGID_BhDocHostCommandHandler, OLECMDID_SHOWSCRIPTERROR, &out), c.expected);
        EXPECT_EQ(out.vt, c.vt);
        if (c.vt == VT_BOOL) {
            EXPECT_EQ(out.boolVal, c.value);
        }
    }

    bool cancel = false;
    std::vector<DWORD> refreshes;
    // The handler records every id it sees and answers with the current cancel value.
    host_->OnRefresh = [&](TObject*, DWORD id, bool& c) {
        refreshes.push_back(id);
        c = cancel;
    };
    // These three ids in the doc-host command group are refresh commands. Uncancelled, they still
    // answer notSupported. Cancelled, they answer S_OK. All six calls reach OnRefresh, in order.
    for (DWORD id : {2300u, 6041u, 6042u}) EXPECT_EQ(Exec(Site(), &CGID_BhDocHostCommandHandler, id), notSupported);
    cancel = true;
    for (DWORD id : {2300u, 6041u, 6042u}) EXPECT_EQ(Exec(Site(), &CGID_BhDocHostCommandHandler, id), S_OK);
    EXPECT_EQ(refreshes, (std::vector<DWORD>{2300, 6041, 6042, 2300, 6041, 6042}));
    EXPECT_EQ(Exec(Site(), &CGID_BhShellDocView, 2300), notSupported);  // other group: not a refresh

    // Id 37 in the shell group answers S_OK only once OnUnload is set.
    EXPECT_EQ(Exec(Site(), &CGID_BhShellDocView, 37), notSupported);  // unload without handler
    host_->OnUnload = [](TObject*) {};
    EXPECT_EQ(Exec(Site(), &CGID_BhShellDocView, 37), S_OK);

    // OnCommandExec sees commands the site does not claim. It leaves r alone for every id except
    // 999, so those keep their default answer.
    host_->OnCommandExec = [](TObject*, const GUID*, DWORD id, DWORD, VARIANT*, VARIANT*, HRESULT& r) {
        if (id == 999) r = S_OK;
    };
    EXPECT_EQ(Exec(Site(), nullptr, 999), S_OK);

    // Only the first command's flags are checked. Command ids 5 and 6 come back marked enabled by
    // QueryStatus.
    OLECMD cmds[2] = {{5, 0}, {6, 0}};
    EXPECT_EQ(Site()->QueryStatus(nullptr, 2, cmds, nullptr), S_OK);
    EXPECT_EQ(cmds[0].cmdf, static_cast<DWORD>(OLECMDF_ENABLED));
}

TEST_F(BhSiteTest, PreRefreshFiresAtMostOncePer150Ms) {
    DWORD now = 5000000;
    // Replacing the tick source makes the time fully controlled by the test.
    host_->TickSource = [&] { return now; };
    int fired = 0;
    host_->OnPreRefresh = [&](TObject*) { ++fired; };
    // The first call at 5000000 fires. At 5000100 the event is held back, since only 100 ms have
    // passed. At 5000150 it fires again. The window is therefore counted from the last firing, not
    // the last call, and exactly 150 ms is enough.
    Exec(Site(), &CGID_BhShellDocView, 39);
    now += 100;
    Exec(Site(), &CGID_BhShellDocView, 39);
    EXPECT_EQ(fired, 1);
    now += 50;
    Exec(Site(), &CGID_BhShellDocView, 39);
    EXPECT_EQ(fired, 2);
}

// A tiny automation object: named text properties and named child objects.
class FakeDispatch : public IDispatch {
public:
    // Property name to text value. Invoke returns these as newly allocated BSTRs.
    std::map<std::wstring, std::wstring> Texts;
    // Property name to child object. Invoke returns these as VT_DISPATCH without an added
    // reference.
    std::map<std::wstring, FakeDispatch*> Objects;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) {
            *ppv = static_cast<IDispatch*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are fixed and nothing is ever deleted, because the fakes live on the test's
    // stack.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }  // owned by the test
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // Every name asked for is recorded, known or not. A known name gets its 1-based position in
    // names_ as its DISPID. For example, the first lookup gets id 1, and Invoke reads names_[0]
    // for it. Only the first name of a request is handled.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override {
        names_.push_back(names[0]);
        if (!Texts.count(names[0]) && !Objects.count(names[0])) return DISP_E_UNKNOWNNAME;
        ids[0] = static_cast<DISPID>(names_.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                                     UINT*) override {
        // Turns the DISPID back into the recorded name. at() throws if the id is outside the range
        // handed out.
        const std::wstring& name = names_.at(static_cast<size_t>(id) - 1);
        if (auto o = Objects.find(name); o != Objects.end()) {
            result->vt = VT_DISPATCH;
            result->pdispVal = o->second;
        } else {
            result->vt = VT_BSTR;
            // A new BSTR is made on every call, for the caller to free.
            result->bstrVal = ::SysAllocString(Texts.at(name).c_str());
        }
        return S_OK;
    }

private:
    std::vector<std::wstring> names_;
};

// The site walks document.parentWindow.event, reads the error properties, and passes them to
// OnScriptError. The action chosen by the event is stored for the next error. The current error is
// answered with the action in force before the event ran.
TEST_F(BhSiteTest, ScriptErrorEventReadsTheErrorAndGovernsTheNextOne) {
    FakeDispatch event, window, document;
    event.Texts = {{L"errorline", L"12"}, {L"errorCharacter", L"4"}, {L"errorCode", L"0"},
                   {L"errorMessage", L"'x' is undefined"}, {L"errorUrl", L"about:blank"}};
    window.Objects = {{L"event", &event}};
    document.Objects = {{L"parentWindow", &window}};
    std::string seen;
    host_->OnScriptError = [&](TObject*, const std::string& line, const std::string& ch, const std::string&,
                               const std::string& message, const std::string& url, TScriptErrorAction& action) {
        seen = line + ":" + ch + " " + message + " @" + url;
        action = TScriptErrorAction::eaCancel;
    };
    // Only the fields the site reads are set. out is initialised so a VARIANT_BOOL answer can be
    // checked.
    VARIANT in, out;
    ::VariantInit(&out);
    in.vt = VT_DISPATCH;
    in.pdispVal = &document;
    EXPECT_EQ(Site()->Exec(&CGID_BhDocHostCommandHandler, OLECMDID_SHOWSCRIPTERROR, 0, &in, &out), S_OK);
    EXPECT_EQ(seen, "12:4 'x' is undefined @about:blank");
    // VARIANT_TRUE is the answer that eaContinue gives in the Exec test above.
    EXPECT_EQ(out.boolVal, VARIANT_TRUE);  // this error: the action in force before the event
    EXPECT_EQ(host_->ScriptErrorAction, TScriptErrorAction::eaCancel);

    // A document whose event lacks a property: the error names it and is not answered as success.
    event.Texts.erase(L"errorUrl");
    // The sink is cleared for this one call and restored afterwards, so the expected failure is
    // not reported to whatever sink was installed.
    auto previous = SetCallbackExceptionSink(nullptr);
    // Without errorUrl, FakeDispatch answers DISP_E_UNKNOWNNAME, and the whole call must not
    // report success.
    EXPECT_NE(Site()->Exec(&CGID_BhDocHostCommandHandler, OLECMDID_SHOWSCRIPTERROR, 0, &in, &out), S_OK);
    SetCallbackExceptionSink(previous);
}

TEST_F(BhSiteTest, AmbientPropertiesAndTheExceptionMapping) {
    // Reads an ambient property by DISPID with no arguments, starting from an empty VARIANT.
    auto get = [&](DISPID id, VARIANT& v) {
        DISPPARAMS none{};
        ::VariantInit(&v);
        return Site()->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &v, nullptr, nullptr);
    };
    VARIANT v;
    ASSERT_EQ(get(-5512, v), S_OK);
    EXPECT_EQ(v.vt, VT_I4);
    EXPECT_EQ(v.lVal, 0x70);

    // DISPID -5513 is answered from UserAgentCallback. While no callback is set, the member is
    // reported as not found.
    EXPECT_EQ(get(-5513, v), DISP_E_MEMBERNOTFOUND);  // no user agent
    host_->UserAgentCallback = [] { return std::string("Appdeck/1.0"); };
    ASSERT_EQ(get(-5513, v), S_OK);
    ASSERT_EQ(v.vt, VT_BSTR);
    // The site appends CR LF to the callback's text.
    EXPECT_STREQ(v.bstrVal, L"Appdeck/1.0\r\n");
    ::VariantClear(&v);

    ASSERT_EQ(get(-709, v), S_OK);
    // DISPID -709 reads as the inverse of DesignMode. It is TRUE before the put and FALSE after
    // design mode is switched on.
    EXPECT_EQ(v.boolVal, VARIANT_TRUE);
    VARIANT arg;
    arg.vt = VT_BOOL;
    arg.boolVal = VARIANT_TRUE;
    DISPID named = DISPID_PROPERTYPUT;
    // Arguments: one value, one named argument. A property put passes its value under the named
    // DISPID_PROPERTYPUT, as IDispatch::Invoke expects.
    DISPPARAMS put{&arg, &named, 1, 1};
    ASSERT_EQ(Site()->Invoke(-709, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr), S_OK);
    EXPECT_TRUE(host_->DesignMode());
    ASSERT_EQ(get(-709, v), S_OK);
    EXPECT_EQ(v.boolVal, VARIANT_FALSE);

    // Anything else is offered to OnInvoke.
    EXPECT_EQ(get(-5501, v), DISP_E_MEMBERNOTFOUND);
    host_->OnInvoke = [](TObject*, DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* r, EXCEPINFO*, UINT*,
                         HRESULT& hr) {
        // Other ids are left untouched, so they keep the site's own not-found answer.
        if (id != -5501) return;
        r->vt = VT_I4;
        r->lVal = 7;
        hr = S_OK;
    };
    ASSERT_EQ(get(-5501, v), S_OK);
    EXPECT_EQ(v.lVal, 7);

    // An exception thrown by the callback becomes DISP_E_EXCEPTION. EXCEPINFO carries wCode 9999,
    // the exception's class name as source and its message as description. The caller frees both
    // BSTRs.
    host_->UserAgentCallback = []() -> std::string { throw EOleException(E_FAIL, "no agent today"); };
    EXCEPINFO info{};
    DISPPARAMS none{};
    ASSERT_EQ(Site()->Invoke(-5513, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &v, &info, nullptr), DISP_E_EXCEPTION);
    EXPECT_EQ(info.wCode, 9999);
    EXPECT_STREQ(info.bstrSource, L"EOleException");
    EXPECT_STREQ(info.bstrDescription, L"no agent today");
    ::SysFreeString(info.bstrSource);
    ::SysFreeString(info.bstrDescription);
}

TEST_F(BhSiteTest, SmallerServicesAnswerTheirDefaultsAndEvents) {
    BOOL allow = FALSE;
    // Without a handler, focus changes are allowed. OnAllowFocusChange can refuse them.
    EXPECT_EQ(Site()->AllowFocusChange(&allow), S_OK);
    EXPECT_TRUE(allow);
    host_->OnAllowFocusChange = [](TObject*, BOOL& a) { a = FALSE; };
    EXPECT_EQ(Site()->AllowFocusChange(&allow), S_OK);
    EXPECT_FALSE(allow);

    // These answers apply when no handler is set. S_FALSE leaves the browser's own behaviour in
    // place.
    EXPECT_EQ(Site()->EvaluateNewWindow(L"about:blank", nullptr, nullptr, nullptr, FALSE, 0, 0), E_FAIL);
    EXPECT_EQ(Site()->Download(nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, 0), E_NOTIMPL);
    EXPECT_EQ(Site()->OnZoomPercentChanged(150), S_FALSE);
    EXPECT_EQ(Site()->ShowMessage(nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr), S_FALSE);
    EXPECT_EQ(Site()->ShowHelp(nullptr, nullptr, 0, 0, POINT{}, nullptr), S_FALSE);
    EXPECT_EQ(Site()->ShowUI(0, nullptr, nullptr, nullptr, nullptr), S_FALSE);
    EXPECT_EQ(Site()->HideUI(), S_FALSE);

    LPWSTR out = nullptr;
    // Without OnTranslateUrl the URL is not translated. With the handler set, a task-memory copy
    // of its result is returned.
    EXPECT_EQ(Site()->TranslateUrl(0, const_cast<LPWSTR>(L"http://a/"), &out), S_FALSE);
    host_->OnTranslateUrl = [](TObject*, DWORD, const wchar_t*, std::wstring& o) { o = L"http://b/"; };
    ASSERT_EQ(Site()->TranslateUrl(0, const_cast<LPWSTR>(L"http://a/"), &out), S_OK);
    EXPECT_STREQ(out, L"http://b/");
    ::CoTaskMemFree(out);

    HWND wnd = reinterpret_cast<HWND>(1);
    LPWSTR user = nullptr, password = nullptr;
    // With no window and no handler, Authenticate still succeeds but hands back a null window and
    // a null user name.
    EXPECT_EQ(Site()->Authenticate(&wnd, &user, &password), S_OK);
    EXPECT_EQ(wnd, nullptr);  // no window yet
    EXPECT_EQ(user, nullptr);
    host_->OnAuthenticate = [](TObject*, HWND&, std::wstring& u, std::wstring&, HRESULT&) { u = L"ann"; };
    EXPECT_EQ(Site()->Authenticate(&wnd, &user, &password), S_OK);
    EXPECT_STREQ(user, L"ann");
    // An empty password from the handler is passed on as a null pointer rather than as an empty
    // string.
    EXPECT_EQ(password, nullptr);  // empty means none
    ::CoTaskMemFree(user);

    DWORD effect = 99;
    // Without OnDropEvent the effect is reset to none, overwriting the preset value 99.
    EXPECT_EQ(Site()->DragEnter(nullptr, 0, POINTL{}, &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    host_->OnDropEvent = [](TObject*, IDataObject*, DWORD, POINTL, DWORD& e, HRESULT&) { e = DROPEFFECT_COPY; };
    EXPECT_EQ(Site()->Drop(nullptr, 0, POINTL{}, &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));

    IDropTarget* target = nullptr;
    // By default no drop target is offered. Under ddtMy the site itself is returned as the target,
    // with a reference the test releases.
    EXPECT_EQ(Site()->GetDropTarget(nullptr, &target), E_NOTIMPL);  // the browser's own handling
    host_->SetDropHandlingType(TDragDropHandlingType::ddtMy);
    ASSERT_EQ(Site()->GetDropTarget(nullptr, &target), S_OK);
    EXPECT_EQ(target, static_cast<IDropTarget*>(Site()));
    target->Release();
}

// Switches through every drop-handling type, including back to ddtMy, and checks after each switch
// that the site's reference count has not moved.
TEST_F(BhSiteTest, ChoosingTheDropHandlingKeepsTheSitesReferences) {
    // An extra reference keeps the site alive even if a choice gave one back
    // too many, so that the count shows it.
    Site()->AddRef();
    // The count is taken after the extra AddRef, so any change in the loop below shows up against
    // it.
    const ULONG held = Site()->RefCount();
    for (TDragDropHandlingType type : {TDragDropHandlingType::ddtMy, TDragDropHandlingType::ddtCustom,
                                       TDragDropHandlingType::ddtNo, TDragDropHandlingType::ddtMS,
                                       TDragDropHandlingType::ddtMy}) {
        host_->SetDropHandlingType(type);
        EXPECT_EQ(Site()->RefCount(), held) << static_cast<int>(type);
    }
    Site()->Release();
}

// A site kept alive past its host must detach from it and give neutral answers. Even focus
// protection, which a live host always serves, is refused.
TEST(BhSiteLifetime, ASiteThatOutlivesItsHostAnswersNeutrally) {
    auto host = std::make_unique<TCustomBrowserHost>(nullptr);
    TBhSite* site = host->Site();
    site->AddRef();
    // Destroying the host while the test still holds a reference must leave Host() null.
    host.reset();
    EXPECT_EQ(site->Host(), nullptr);
    DOCHOSTUIINFO info{};
    EXPECT_EQ(site->GetHostInfo(&info), S_OK);
    EXPECT_EQ(site->Exec(nullptr, OLECMDID_STOP, 0, nullptr, nullptr), static_cast<HRESULT>(0x80040100));
    void* p = nullptr;
    EXPECT_EQ(site->QueryService(IID_BhProtectFocus, IID_BhProtectFocus, &p), E_NOINTERFACE);
    HWND wnd = nullptr;
    EXPECT_EQ(site->GetWindow(&wnd), E_FAIL);
    site->Release();  // the last reference frees it
}

}  // namespace
}  // namespace ad::browser
