// The reply's download through the URL moniker API, and reading its file.
#include "app/forms/UpdateCheck.h"

#include <windows.h>
#include <urlmon.h>
#include <wininet.h>

#include <cstdint>
#include <vector>

#include "base/Files.h"
#include "base/StrUtils.h"
#include "base/WinText.h"
#include "framework/ComScope.h"
#include "framework/SysUtils.h"
#include "framework/SystemFunction.h"

namespace ad {

const TUpdateServers& DefaultUpdateServers() {
    static const TUpdateServers servers = {"http://update1.appdeck.example.org", "http://update.appdeck.example.org",
                                           "http://update3.appdeck.example.org"};
    return servers;
}

std::string UpdateTempFolder() {
    wchar_t path[MAX_PATH + 1] = {};
    // GetTempPathW returns the path length when the path fits, the size it would need when it does
    // not, and 0 on failure, so only 1..MAX_PATH means the buffer holds a whole path.
    DWORD n = ::GetTempPathW(MAX_PATH + 1, path);
    if (n > 0 && n <= MAX_PATH) return IncludeTrailingPathDelimiter(Narrow(path));
    ::CreateDirectoryW(L"C:\\Windows\\Temp", nullptr);
    return "C:\\Windows\\Temp\\";
}

namespace {

// Tells the download to stop once stop() answers true: the moniker asks at
// every step of the transfer.
class StopCallback final : public IBindStatusCallback {
public:
    // Keeps a reference to stop, so the function object must outlive the callback; it does,
    // because the download finishes before DownloadUpdateReply returns.
    explicit StopCallback(const std::function<bool()>& stop) : stop_(stop) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (!object) return E_POINTER;
        if (riid == __uuidof(IUnknown) || riid == __uuidof(IBindStatusCallback)) {
            *object = static_cast<IBindStatusCallback*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Lives on the caller's stack for the whole (synchronous) download.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // E_ABORT from the binding's start, progress or data callbacks cancels the transfer, so stop
    // is seen at each of these steps; the other callbacks give neutral answers.
    HRESULT STDMETHODCALLTYPE OnStartBinding(DWORD, IBinding*) override { return Answer(); }
    HRESULT STDMETHODCALLTYPE GetPriority(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnLowResource(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnProgress(ULONG, ULONG, ULONG, LPCWSTR) override { return Answer(); }
    HRESULT STDMETHODCALLTYPE OnStopBinding(HRESULT, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetBindInfo(DWORD*, BINDINFO*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnDataAvailable(DWORD, DWORD, FORMATETC*, STGMEDIUM*) override { return Answer(); }
    HRESULT STDMETHODCALLTYPE OnObjectAvailable(REFIID, IUnknown*) override { return S_OK; }

private:
    // A null stop never aborts.
    HRESULT Answer() const { return stop_ && stop_() ? E_ABORT : S_OK; }
    const std::function<bool()>& stop_;
};

}  // namespace

bool DownloadUpdateReply(const std::string& url, const std::string& fileName, const std::function<bool()>& stop) {
    const std::wstring file = Widen(fileName);
    // Any earlier file is removed first. The call fails only when the delete failed and the file
    // is still there (for example while it is locked), so a stale reply is never read as the new
    // one. A file that was not there at all lets the download go on.
    if (!::DeleteFileW(file.c_str()) && ::GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    using DeleteCacheEntry = BOOL(WINAPI*)(LPCWSTR);
    using Download = HRESULT(WINAPI*)(LPUNKNOWN, LPCWSTR, LPCWSTR, DWORD, LPBINDSTATUSCALLBACK);
    // Each function is resolved once, on the first call. A missing entry point leaves it empty,
    // and the code then skips the cache step or gives up.
    static const auto deleteCacheEntry = SystemFunction<DeleteCacheEntry>(L"wininet.dll", "DeleteUrlCacheEntryW");
    static const auto download = SystemFunction<Download>(L"urlmon.dll", "URLDownloadToFileW");
    if (!download) return false;
    const std::wstring address = Widen(url);
    if (deleteCacheEntry) deleteCacheEntry(address.c_str());  // a cached reply would hide a newer one
    TComScope com;  // COM for the calling thread while the download runs on it
    StopCallback callback(stop);
    // Only S_OK counts as done; a download cancelled by the callback does not return S_OK.
    const bool done = download(nullptr, address.c_str(), file.c_str(), 0, &callback) == S_OK;
    // stop is asked once more after a complete download. A stop during the last step then reports
    // false even though the file may be on disk.
    if (done && stop && stop()) return false;
    return done;
}

bool InternetConnected() {
    using ConnectedState = BOOL(WINAPI*)(LPDWORD, DWORD);
    static const auto connected = SystemFunction<ConnectedState>(L"wininet.dll", "InternetGetConnectedState");
    DWORD flags = 0;
    // The connection flags are not used; only the call's result counts.
    return connected && connected(&flags, 0) != FALSE;
}

TUpdateReply ReadUpdateReply(const std::string& fileName, const std::string& section) {
    std::vector<uint8_t> bytes;
    // A missing or unreadable file throws, and the result is then an empty reply.
    try {
        bytes = ReadFileBytes(fileName);
    } catch (const Exception&) {
        return TUpdateReply{};  // no reply: no version
    }
    TUpdateReply reply =
        ParseUpdateReply(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), section);
    // Values of a reply not read as Ansi are taken as UTF-8 and brought to the narrow form through
    // wide text.
    if (reply.Encoding != TTextFileEncoding::Ansi) {
        reply.Version = Narrow(Utf8ToWide(reply.Version));
        reply.DLink = Narrow(Utf8ToWide(reply.DLink));
    }
    return reply;
}

}  // namespace ad
