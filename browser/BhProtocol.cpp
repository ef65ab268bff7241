// The pluggable protocol's answers on the site, its class factory and its
// registration with the internet session (see BhProtocol.h).
#include "browser/BhProtocol.h"

#include <objbase.h>

#include <atomic>

#include "browser/BhSite.h"

namespace ad::browser {

// {6951FD53-FD9E-474E-9C54-0B51EA52A75E}
const CLSID CLSID_BhProtocol = {0x6951FD53, 0xFD9E, 0x474E, {0x9C, 0x54, 0x0B, 0x51, 0xEA, 0x52, 0xA7, 0x5E}};

namespace {

// Start returns this on every path, so the request is always handed back to the session rather
// than served here.
constexpr HRESULT InetEDefaultAction = static_cast<HRESULT>(0x800C0011);
// The service and interface identifier Start asks the sink's service provider for, to reach the
// request's HTTP negotiation.
const IID IID_BhHttpNegotiate = {0x79EAC9D2, 0xBAF9, 0x11CE, {0x8C, 0x82, 0x00, 0xAA, 0x00, 0x4B, 0xA9, 0x0B}};

// A class factory that makes nothing new: every CreateInstance hands out an interface of the one
// site it was built with, so the session and the host share that object.
class TBhProtocolFactory final : public IClassFactory {
public:
    // The factory holds a reference on the site for its whole life and drops it in the destructor,
    // so the site stays alive while the session still holds the factory.
    explicit TBhProtocolFactory(TBhSite* site) : site_(site) { site_->AddRef(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        // Only IUnknown and IClassFactory are answered; for any other IID, *ppv stays null.
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IClassFactory)) return E_NOINTERFACE;
        *ppv = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is copied before any delete, because the member cannot be read after `delete
        // this`.
        const ULONG n = --refs_;
        if (n == 0) delete this;
        return n;
    }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        // Aggregation is refused because the site has its own identity and cannot take an outer
        // unknown.
        if (outer) return CLASS_E_NOAGGREGATION;
        // The site's QueryInterface decides: an IID it does not answer fails here with *ppv left
        // null.
        return site_->QueryInterface(riid, ppv);
    }
    // Locking has no effect, because the factory's life follows only its reference count.
    HRESULT STDMETHODCALLTYPE LockServer(WINBOOL) override { return S_OK; }

private:
    ~TBhProtocolFactory() { site_->Release(); }
    // It starts at 1: that first reference belongs to whoever called new, and
    // MakeBhProtocolFactory passes it into the ComPtr it returns.
    std::atomic<ULONG> refs_{1};
    TBhSite* site_;
};

}  // namespace

const std::vector<std::wstring>& BhProtocolSchemes() {
    // Built once, on first call, and shared by the registration and any caller that compares
    // against it.
    static const std::vector<std::wstring> schemes{L"http", L"https"};
    return schemes;
}

ComPtr<IClassFactory> MakeBhProtocolFactory(TBhSite* site) { return ComPtr<IClassFactory>(new TBhProtocolFactory(site)); }

TBhProtocolRegistration::TBhProtocolRegistration(TBhSite* site) : factory_(MakeBhProtocolFactory(site)) {
    // If no session can be had, registered_ stays empty, and the destructor then has nothing to
    // unregister.
    if (FAILED(::CoInternetGetSession(0, session_.Put(), 0)) || !session_) return;
    // Only the schemes the session accepted are recorded, so teardown never unregisters a scheme
    // that was refused.
    for (const std::wstring& scheme : BhProtocolSchemes())
        if (SUCCEEDED(session_->RegisterNameSpace(factory_.Get(), CLSID_BhProtocol, scheme.c_str(), 0, nullptr, 0)))
            registered_.push_back(scheme);
}

TBhProtocolRegistration::~TBhProtocolRegistration() {
    // Each scheme is unregistered with the same factory it was registered with; when the session
    // was never obtained, registered_ is empty and session_ is never touched.
    for (const std::wstring& scheme : registered_) session_->UnregisterNameSpace(factory_.Get(), scheme.c_str());
}

// --- the site's IInternetProtocol ------------------------------------------------------

HRESULT STDMETHODCALLTYPE TBhSite::Start(LPCWSTR szUrl, IInternetProtocolSink* pOIProtSink,
                                         IInternetBindInfo* pOIBindInfo, DWORD, HANDLE_PTR) {
    // Reset takes over the pointer without adding a reference, so the AddRef comes first; it also
    // keeps a sink alive when Start is called again with the one already held.
    if (pOIProtSink) pOIProtSink->AddRef();
    protocolSink_.Reset(pOIProtSink);
    if (pOIBindInfo) pOIBindInfo->AddRef();
    bindInfo_.Reset(pOIBindInfo);
    ComPtr<IServiceProvider> services;
    ComPtr<IHttpNegotiate> negotiate;
    // Negotiation is reached only when every step succeeds; a missing sink, a sink with no service
    // provider, or no negotiation service skips it.
    if (pOIProtSink && SUCCEEDED(pOIProtSink->QueryInterface(IID_IServiceProvider, services.PutVoid())) && services &&
        SUCCEEDED(services->QueryService(IID_BhHttpNegotiate, IID_BhHttpNegotiate, negotiate.PutVoid())) && negotiate) {
        LPWSTR headers = nullptr;
        // No headers are offered, and any extra headers the negotiation returns are freed unused.
        negotiate->BeginningTransaction(szUrl, nullptr, 0, &headers);
        ::CoTaskMemFree(headers);
    }
    // The system's own protocol does the work.
    return InetEDefaultAction;
}

// Continue reports success and does nothing, since the default-action path never switches work to
// this protocol.
HRESULT STDMETHODCALLTYPE TBhSite::Continue(PROTOCOLDATA*) { return S_OK; }
HRESULT STDMETHODCALLTYPE TBhSite::Abort(HRESULT, DWORD) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE TBhSite::Terminate(DWORD) {
    // Releases the sink and bind information taken in Start; a later Start takes them again.
    protocolSink_.Reset();
    bindInfo_.Reset();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TBhSite::Suspend() { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TBhSite::Resume() { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE TBhSite::Read(void*, ULONG, ULONG* pcbRead) {
    // Zero bytes are reported on every call, because the data comes from the system's protocol.
    if (pcbRead) *pcbRead = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TBhSite::Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TBhSite::LockRequest(DWORD) { return S_OK; }
HRESULT STDMETHODCALLTYPE TBhSite::UnlockRequest() { return S_OK; }

}  // namespace ad::browser
