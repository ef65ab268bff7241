// Constants of the skin engine read once from the system: the OS version code,
// the metrics cache and the captions of skinned system menus and dialogs, each
// library of those read on the first use of one of its captions.
#include "skin/engine/win/skConst.h"

#include <cwchar>

#include "framework/Handles.h"
#include "framework/SysUtils.h"

namespace ad::skin {

// Only the pair 6.2 is remapped. So 6.2 gives 8, while 6.0, 6.1 and 6.3 stay 6 and 10.0 gives 10,
// and the minor version is otherwise ignored.
int OSVersionCodeOf(DWORD major, DWORD minor) {
    if (major == 6 && minor == 2) return 8;
    return static_cast<int>(major);
}

namespace {

// The real version: RtlGetVersion does not depend on the program's manifest.
OSVERSIONINFOW RunningVersion() {
    OSVERSIONINFOW info{};
    // The size field must be set before either call reads the structure, and the rest starts
    // zeroed.
    info.dwOSVersionInfoSize = sizeof(info);
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    // ntdll is looked up among already loaded modules, not loaded. If it or its export is missing,
    // the pointer stays null and GetVersionExW answers instead.
    HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    auto rtlGetVersion = ntdll ? reinterpret_cast<RtlGetVersionFn>(
                                     reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlGetVersion")))
                               : nullptr;
    // A nonzero status from RtlGetVersion counts as failure. The structure is then cleared again,
    // so nothing that call left in it mixes with GetVersionExW's answer.
    if (!rtlGetVersion || rtlGetVersion(&info) != 0) {
        info = {};
        info.dwOSVersionInfoSize = sizeof(info);
        ::GetVersionExW(&info);
    }
    return info;
}

}  // namespace

int OSVersionCode() {
    // The version is read on the first call only, and later calls return the stored code. C++ runs
    // this initialiser once even when several threads make the first call together.
    static const int code = [] {
        OSVERSIONINFOW v = RunningVersion();
        return OSVersionCodeOf(v.dwMajorVersion, v.dwMinorVersion);
    }();
    return code;
}

TSkinMetrics& SkinMetrics() {
    // The metrics are filled on the first call. Every caller gets a reference to this one object,
    // so the writes of SetScrollArrowWidth are seen by all later callers.
    static TSkinMetrics metrics = [] {
        TSkinMetrics m;
        m.ScrollArrowWidth = ::GetSystemMetrics(SM_CXHSCROLL);
        // Integer halving rounds down, so a width of 25 gives 12.
        m.HalfScrollArrowWidth = m.ScrollArrowWidth / 2;
        m.FrameWidth = ::GetSystemMetrics(SM_CXFRAME);
        m.DlgFrameWidth = ::GetSystemMetrics(SM_CXDLGFRAME);
        m.CaptionHeight = ::GetSystemMetrics(SM_CYCAPTION);
        m.SmallCaptionHeight = ::GetSystemMetrics(SM_CYSMCAPTION);
        return m;
    }();
    return metrics;
}

// Keeps the two arrow fields in step. Writing ScrollArrowWidth directly would leave
// HalfScrollArrowWidth with the old half.
void SetScrollArrowWidth(int width) {
    SkinMetrics().ScrollArrowWidth = width;
    SkinMetrics().HalfScrollArrowWidth = width / 2;
}

namespace {

using C = TSkinCaptions;
// Rows of one library need not be adjacent, because the readers group them by library name. Suffix
// is appended only to a string found in the library, so Fallback already carries its own
// punctuation, as in "Red :".
constexpr TCaptionSource kSystemCaptions[] = {
    {L"user32.dll", 800, "", "OK", &C::OK},
    {L"user32.dll", 801, "", "Cancel", &C::Cancel},
    {L"user32.dll", 808, "", "&Help", &C::Help},
    {L"user32.dll", 905, "", "Close", &C::Close},
    {L"colorui.dll", 1810, "", "Add to custom colors set", &C::AddToCustomColors},
    {L"shell32.dll", 4151, "", "Define colors", &C::DefineColors},
    {L"shell32.dll", 31153, ":", "Additional colors :", &C::AdditionalColors},
    {L"shell32.dll", 16514, " - ", "Decimal - ", &C::Decimal},
    {L"shell32.dll", 33015, ":", "Root:", &C::Root},
    {L"shell32.dll", 4151, "", "Create", &C::Create},
    {L"comctl32.dll", 33056, "", "Restore", &C::Restore},
    {L"comctl32.dll", 32768, "", "Size", &C::Size},
    {L"comctl32.dll", 32784, "", "Move", &C::Move},
    {L"comctl32.dll", 32816, "", "Maximize", &C::Maximize},
    {L"comctl32.dll", 32800, "", "Minimize", &C::Minimize},
    {L"comdlg32.dll", 436, "", "File open", &C::FileOpen},
    {L"comdlg32.dll", 439, "", "Select directory", &C::SelectDirectory},
    {L"comdlg32.dll", 1049, ":", "Red :", &C::Red},
    {L"comdlg32.dll", 1042, ":", "Green :", &C::Green},
    {L"comdlg32.dll", 1052, ":", "Blue :", &C::Blue},
    {L"compstui.dll", 64744, "", "Color", &C::Color},
    {L"inetres.dll", 1175, "", "Font", &C::Font},
    {L"inetres.dll", 5273, ":", "Font color:", &C::FontColor},
};

}  // namespace

std::span<const TCaptionSource> SystemCaptionSources() { return kSystemCaptions; }

namespace {

// The names are compared as exact wide strings, so two spellings differing only in case count as
// two libraries.
bool SameLibrary(const TCaptionSource& a, const TCaptionSource& b) { return std::wcscmp(a.Library, b.Library) == 0; }

// Loads the library of sources[first] as a data file and reads every row of it
// from first on; read, when given, marks those rows.
void ReadLibrary(std::span<const TCaptionSource> sources, size_t first, TSkinCaptions& captions,
                 std::vector<bool>* read = nullptr) {
    // If loading fails, library is empty and every row of this library takes its fallback.
    OwnedModule library(::LoadLibraryExW(sources[first].Library, nullptr, LOAD_LIBRARY_AS_DATAFILE));
    for (size_t j = first; j < sources.size(); ++j) {
        const TCaptionSource& s = sources[j];
        // Callers pass the library's earliest row as first, so no row before it belongs here.
        // Later rows of other libraries are skipped.
        if (!SameLibrary(s, sources[first])) continue;
        wchar_t buffer[512];
        // LoadStringW returns 0 for an id the library lacks, which sends the row to its fallback.
        int length = library ? ::LoadStringW(library.Get(), s.Id, buffer, static_cast<int>(std::size(buffer))) : 0;
        // A found string gets the suffix, but a fallback does not. Row "Root:" with suffix ":"
        // therefore never becomes "Root::".
        captions.*s.Field = length > 0 ? Narrow(std::wstring_view(buffer, static_cast<size_t>(length))) + s.Suffix
                                       : std::string(s.Fallback);
        // Rows that fell back are marked too, so their library is not loaded again for them.
        if (read) (*read)[j] = true;
    }
}

}  // namespace

// Example: with rows user32, colorui, user32, row 0 reads user32 and fills rows 0 and 2. Row 1
// reads colorui, and row 2 is skipped because row 0 names the same library.
void ReadCaptions(std::span<const TCaptionSource> sources, TSkinCaptions& captions) {
    for (size_t i = 0; i < sources.size(); ++i) {
        // Each library once: its first row loads it and reads every row of it.
        bool seen = false;
        for (size_t j = 0; j < i && !seen; ++j) seen = SameLibrary(sources[j], sources[i]);
        if (!seen) ReadLibrary(sources, i, captions);
    }
}

// There is one flag per row, all false, and nothing is loaded here. Only the span is kept, so the
// table must outlive the store.
TCaptionStore::TCaptionStore(std::span<const TCaptionSource> sources)
    : sources_(sources), read_(sources.size(), false) {}

void TCaptionStore::ReadLibraryOf(size_t row) {
    // A library is read whole: from its first row on.
    size_t first = 0;
    while (!SameLibrary(sources_[first], sources_[row])) ++first;
    ReadLibrary(sources_, first, captions_, &read_);
    // This counts libraries, not rows: one call marks all rows of a library.
    ++librariesRead_;
}

// For a field no row names, such as the program's own texts, the default is returned without
// loading anything. Otherwise the first row naming the field decides whether its library still
// needs reading.
const std::string& TCaptionStore::Get(std::string TSkinCaptions::*field) {
    std::lock_guard<std::mutex> hold(lock_);
    for (size_t i = 0; i < sources_.size(); ++i)
        if (sources_[i].Field == field) {
            if (!read_[i]) ReadLibraryOf(i);
            break;
        }
    return captions_.*field;
}

const TSkinCaptions& TCaptionStore::All() {
    std::lock_guard<std::mutex> hold(lock_);
    for (size_t i = 0; i < sources_.size(); ++i)
        if (!read_[i]) ReadLibraryOf(i);
    return captions_;
}

int TCaptionStore::LibrariesRead() {
    std::lock_guard<std::mutex> hold(lock_);
    return librariesRead_;
}

namespace {

TCaptionStore& SystemCaptions() {
    // One store over the system table is built on first use. Its span points at the static array,
    // which outlives it.
    static TCaptionStore store(SystemCaptionSources());
    return store;
}

}  // namespace

const std::string& SkinCaption(std::string TSkinCaptions::*field) { return SystemCaptions().Get(field); }

const TSkinCaptions& SkinCaptions() { return SystemCaptions().All(); }

}  // namespace ad::skin
