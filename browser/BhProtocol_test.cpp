// The browser host's pluggable protocol, called as the internet session calls
// it, with a sink of the test's own: no page is loaded or rendered.
#include "browser/BhProtocol.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "browser/BhSite.h"
#include "browser/BrowserHost.h"

namespace ad::browser {
namespace {

constexpr HRESULT InetEDefaultAction = static_cast<HRESULT>(0x800C0011);

// A reference count of the test's own on the interfaces I...: the test makes
// the object on its stack and checks that every reference came back.
template <class... I>
class Counted : public I... {
public:
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
    std::atomic<ULONG> refs{1};
};

class FakeNegotiate final : public Counted<IHttpNegotiate> {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        *ppv = IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IHttpNegotiate) ? this : nullptr;
        if (!*ppv) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE BeginningTransaction(LPCWSTR szURL, LPCWSTR szHeaders, DWORD,
                                                   LPWSTR* pszAdditionalHeaders) override {
        ++calls;
        url = szURL ? szURL : L"";
        headersGiven = szHeaders != nullptr;
        // The caller frees what it is given.
        static const wchar_t extra[] = L"X-Test: 1\r\n";
        *pszAdditionalHeaders = static_cast<LPWSTR>(::CoTaskMemAlloc(sizeof extra));
        std::memcpy(*pszAdditionalHeaders, extra, sizeof extra);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnResponse(DWORD, LPCWSTR, LPCWSTR, LPWSTR* out) override {
        *out = nullptr;
        return S_OK;
    }
    int calls = 0;
    std::wstring url;
    bool headersGiven = false;
};

// The protocol's sink; with a negotiation it also offers it as a service.
class FakeSink final : public Counted<IInternetProtocolSink, IServiceProvider> {
public:
    explicit FakeSink(FakeNegotiate* negotiate) : negotiate_(negotiate) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        *ppv = nullptr;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IInternetProtocolSink))
            *ppv = static_cast<IInternetProtocolSink*>(this);
        else if (negotiate_ && IsEqualIID(riid, IID_IServiceProvider))
            *ppv = static_cast<IServiceProvider*>(this);
        if (!*ppv) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE QueryService(REFGUID service, REFIID riid, void** ppv) override {
        *ppv = nullptr;
        if (!IsEqualGUID(service, IID_IHttpNegotiate)) return E_NOINTERFACE;
        return negotiate_->QueryInterface(riid, ppv);
    }
    HRESULT STDMETHODCALLTYPE Switch(PROTOCOLDATA*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ReportProgress(ULONG, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ReportData(DWORD, ULONG, ULONG) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ReportResult(HRESULT, DWORD, LPCWSTR) override { return S_OK; }

private:
    FakeNegotiate* negotiate_;
};

class FakeBindInfo final : public Counted<IInternetBindInfo> {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        *ppv = IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IInternetBindInfo) ? this : nullptr;
        if (!*ppv) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetBindInfo(DWORD*, BINDINFO*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetBindString(ULONG, LPOLESTR*, ULONG, ULONG* fetched) override {
        *fetched = 0;
        return S_OK;
    }
};

template <class I>
ComPtr<I> Query(IUnknown* from, REFIID iid) {
    ComPtr<I> p;
    EXPECT_EQ(from->QueryInterface(iid, p.PutVoid()), S_OK);
    return p;
}

// How many references an object holds now.
ULONG References(IUnknown* p) {
    p->AddRef();
    return p->Release();
}

TEST(BhProtocol, TheBrowserHostsSiteIsTheProtocolAndTheCustomHostsIsNot) {
    TCustomBrowserHost custom(nullptr);
    void* none = nullptr;
    EXPECT_EQ(custom.Site()->QueryInterface(IID_BhInternetProtocol, &none), E_NOINTERFACE);
    EXPECT_EQ(custom.Site()->QueryInterface(IID_BhInternetProtocolRoot, &none), E_NOINTERFACE);

    TBrowserHost host(nullptr);
    IUnknown* site = static_cast<IOleClientSite*>(host.Site());
    ComPtr<IUnknown> identity = Query<IUnknown>(site, IID_IUnknown);
    for (const IID* iid : {&IID_BhInternetProtocolRoot, &IID_BhInternetProtocol, &IID_IInternetProtocol}) {
        ComPtr<IUnknown> p = Query<IUnknown>(site, *iid);
        ASSERT_TRUE(p);
        EXPECT_EQ(Query<IUnknown>(p.Get(), IID_IUnknown).Get(), identity.Get());
    }
}

TEST(BhProtocol, StartLetsTheRequestNegotiateThenLeavesItToTheSystemsProtocol) {
    FakeNegotiate negotiate;
    FakeSink sink(&negotiate);
    FakeBindInfo bindInfo;
    auto host = std::make_unique<TBrowserHost>(nullptr);
    ComPtr<IInternetProtocolRoot> root =
        Query<IInternetProtocolRoot>(static_cast<IOleClientSite*>(host->Site()), IID_BhInternetProtocolRoot);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Start(L"http://127.0.0.1/page", &sink, &bindInfo, 0, 0), InetEDefaultAction);
    EXPECT_EQ(negotiate.calls, 1);
    EXPECT_EQ(negotiate.url, L"http://127.0.0.1/page");
    EXPECT_FALSE(negotiate.headersGiven);
    EXPECT_EQ(negotiate.refs.load(), 1u);
    // The sink and the bind information are kept until Terminate.
    EXPECT_EQ(sink.refs.load(), 2u);
    EXPECT_EQ(bindInfo.refs.load(), 2u);
    EXPECT_EQ(root->Terminate(0), S_OK);
    EXPECT_EQ(sink.refs.load(), 1u);
    EXPECT_EQ(bindInfo.refs.load(), 1u);

    // A sink without services, or none at all: nothing to ask, the same answer.
    FakeSink plain(nullptr);
    EXPECT_EQ(root->Start(L"http://127.0.0.1/", &plain, nullptr, 0, 0), InetEDefaultAction);
    EXPECT_EQ(root->Start(L"http://127.0.0.1/", nullptr, nullptr, 0, 0), InetEDefaultAction);
    EXPECT_EQ(plain.refs.load(), 1u);
    EXPECT_EQ(negotiate.calls, 1);

    // A host that goes lets go of what its protocol was given, also while
    // the session still holds the protocol.
    EXPECT_EQ(root->Start(L"https://127.0.0.1/", &sink, &bindInfo, 0, 0), InetEDefaultAction);
    EXPECT_EQ(negotiate.calls, 2);
    host.reset();
    EXPECT_EQ(sink.refs.load(), 1u);
    EXPECT_EQ(bindInfo.refs.load(), 1u);
    EXPECT_EQ(root->Start(L"http://127.0.0.1/", &sink, &bindInfo, 0, 0), InetEDefaultAction);
    EXPECT_EQ(root->Terminate(0), S_OK);
    EXPECT_EQ(sink.refs.load(), 1u);
}

TEST(BhProtocol, TheOtherMethodsAnswerInTheirSlots) {
    TBrowserHost host(nullptr);
    ComPtr<IInternetProtocol> p =
        Query<IInternetProtocol>(static_cast<IOleClientSite*>(host.Site()), IID_BhInternetProtocol);
    ASSERT_TRUE(p);
    char buffer[4];
    ULONG read = 99;
    ULARGE_INTEGER at{};
    PROTOCOLDATA data{};
    const struct {
        const char* Method;
        HRESULT Answer;
    } answers[] = {
        {"Continue", p->Continue(&data)},
        {"Abort", p->Abort(E_ABORT, 0)},
        {"Terminate", p->Terminate(0)},
        {"Suspend", p->Suspend()},
        {"Resume", p->Resume()},
        {"Read", p->Read(buffer, sizeof buffer, &read)},
        {"Seek", p->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, &at)},
        {"LockRequest", p->LockRequest(0)},
        {"UnlockRequest", p->UnlockRequest()},
    };
    const HRESULT expected[] = {S_OK, E_NOTIMPL, S_OK, E_NOTIMPL, E_NOTIMPL, S_OK, E_NOTIMPL, S_OK, S_OK};
    for (size_t i = 0; i < std::size(answers); ++i) EXPECT_EQ(answers[i].Answer, expected[i]) << answers[i].Method;
    EXPECT_EQ(read, 0u);  // nothing to read: the system's protocol delivers the data
}

TEST(BhProtocol, RegisteredWithTheSessionWhileTheHostIsLoaded) {
    auto* host = new TBrowserHost(nullptr);
    EXPECT_EQ(host->ProtocolRegistration(), nullptr);
    host->Loaded();
    const TBhProtocolRegistration* registration = host->ProtocolRegistration();
    ASSERT_NE(registration, nullptr);
    EXPECT_EQ(registration->Registered(), BhProtocolSchemes());
    IClassFactory* raw = registration->Factory();
    raw->AddRef();
    ComPtr<IClassFactory> factory(raw);
    // The registration's reference, ours, and the session's for each scheme.
    EXPECT_GE(References(factory.Get()), 2u + BhProtocolSchemes().size());

    // What the session makes is the host's own protocol.
    ComPtr<IUnknown> made;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IInternetProtocol, made.PutVoid()), S_OK);
    EXPECT_EQ(Query<IUnknown>(made.Get(), IID_IUnknown).Get(),
              Query<IUnknown>(static_cast<IOleClientSite*>(host->Site()), IID_IUnknown).Get());
    made.Reset();
    ComPtr<IUnknown> aggregated;
    EXPECT_EQ(factory->CreateInstance(factory.Get(), IID_IInternetProtocol, aggregated.PutVoid()),
              CLASS_E_NOAGGREGATION);
    EXPECT_FALSE(aggregated);

    host->Loaded();  // once only
    EXPECT_EQ(host->ProtocolRegistration(), registration);

    // The host goes: the session lets go of the factory, only ours is left.
    delete host;
    EXPECT_EQ(References(factory.Get()), 1u);
}

}  // namespace
}  // namespace ad::browser
