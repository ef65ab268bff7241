// Operating-system helpers of the class-library layer.
#include "framework/SysUtils.h"

#include <shellapi.h>

#include <cstdint>
#include <iterator>
#include <optional>

#include "framework/Handles.h"

namespace ad {

EOSError::EOSError(DWORD code)
    : Exception(Format("System Error.  Code: %lu.\r\n%s", static_cast<unsigned long>(code),
                       SysErrorMessage(code).c_str())),
      ErrorCode(code) {}

void RaiseOSError(DWORD code) { throw EOSError(code); }
void RaiseLastOSError() { RaiseOSError(::GetLastError()); }

std::string AnsiLowerCase(std::string_view s) {
    std::string r(s);
    if (!r.empty()) ::CharLowerBuffA(r.data(), static_cast<DWORD>(r.size()));
    return r;
}

std::string AnsiUpperCase(std::string_view s) {
    std::string r(s);
    if (!r.empty()) ::CharUpperBuffA(r.data(), static_cast<DWORD>(r.size()));
    return r;
}

static int Compare(DWORD flags, std::string_view a, std::string_view b) {
    int r = ::CompareStringA(LOCALE_USER_DEFAULT, flags, a.data(), static_cast<int>(a.size()), b.data(),
                             static_cast<int>(b.size()));
    return r - CSTR_EQUAL;
}

int AnsiCompareText(std::string_view a, std::string_view b) { return Compare(NORM_IGNORECASE, a, b); }
int AnsiCompareStr(std::string_view a, std::string_view b) { return Compare(0, a, b); }
bool AnsiSameText(std::string_view a, std::string_view b) { return AnsiCompareText(a, b) == 0; }

bool FileExists(const std::string& fileName) {
    DWORD a = ::GetFileAttributesW(Widen(fileName).c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::string& dirName) {
    DWORD a = ::GetFileAttributesW(Widen(dirName).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool ForceDirectories(const std::string& dirName) {
    std::string dir = ExcludeTrailingPathDelimiter(dirName);
    if (dir.empty()) return false;
    if (DirectoryExists(dir)) return true;
    std::string parent = ExtractFileDir(dir);
    // Stop at a drive ("C:") or a root that cannot be created.
    if (!parent.empty() && parent != dir && !DirectoryExists(parent) && !ForceDirectories(parent)) return false;
    return CreateDir(dir) || DirectoryExists(dir);
}

bool RemoveFile(const std::string& fileName) { return ::DeleteFileW(Widen(fileName).c_str()) != 0; }

namespace {

// The free name a change of case goes through: the new name, the renaming
// process's id and start time ("<id>-<start>"; older ones hold the id alone)
// and this ending.
constexpr wchar_t kRenamingEnd[] = L".renaming";

// A process's start time, in the system's 100-nanosecond units (0 unknown).
uint64_t ProcessStartTime(HANDLE process) {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!::GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
    return (uint64_t(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

std::wstring ImageFileName(HANDLE process) {
    std::wstring path(MAX_PATH * 4, L'\0');
    DWORD size = static_cast<DWORD>(path.size());
    if (!::QueryFullProcessImageNameW(process, 0, path.data(), &size)) return std::wstring();
    path.resize(size);
    return path.substr(path.find_last_of(L"\\/") + 1);
}

bool AllDigits(const std::wstring& s, size_t most) {
    return !s.empty() && s.size() <= most && s.find_first_not_of(L"0123456789") == std::wstring::npos;
}

// Whether the process that recorded a rename (its id, and its start time when
// recorded) still runs. An id alone is taken again by later processes: a live
// process of that id is the renamer only when it started at the time
// recorded, or, where no time was recorded, when it runs a program of our
// own name.
bool RenamerRuns(DWORD id, std::optional<uint64_t> started) {
    if (id == ::GetCurrentProcessId()) return false;
    OwnedKernelHandle process(::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
    if (!process || ::WaitForSingleObject(process.Get(), 0) != WAIT_TIMEOUT) return false;
    if (started) return ProcessStartTime(process.Get()) == *started;
    const std::wstring image = ImageFileName(process.Get());
    const std::wstring own = ImageFileName(::GetCurrentProcess());
    return !image.empty() && ::CompareStringOrdinal(image.c_str(), static_cast<int>(image.size()), own.c_str(),
                                                    static_cast<int>(own.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

// A change of case alone goes through a free name in the same folder: Wine
// finds the new name as the old file, ignoring case, and leaves the name as
// it was while answering success.
bool RenameFile(const std::string& oldName, const std::string& newName) {
    const std::wstring from = Widen(oldName), to = Widen(newName);
    const bool caseOnly = from != to && ::CompareStringOrdinal(from.c_str(), static_cast<int>(from.size()), to.c_str(),
                                                               static_cast<int>(to.size()), TRUE) == CSTR_EQUAL;
    if (!caseOnly) return ::MoveFileW(from.c_str(), to.c_str()) != 0;
    const std::wstring step = to + L"." + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                              std::to_wstring(ProcessStartTime(::GetCurrentProcess())) + kRenamingEnd;
    if (!::MoveFileW(from.c_str(), step.c_str())) return false;
    if (::MoveFileW(step.c_str(), to.c_str())) return true;
    const DWORD error = ::GetLastError();
    ::MoveFileW(step.c_str(), from.c_str());
    ::SetLastError(error);
    return false;
}

int FinishInterruptedRenames(const std::string& folder) {
    const std::wstring dir = Widen(IncludeTrailingPathDelimiter(folder));
    int finished = 0;
    for (const std::wstring& step : FindFiles(dir + L"*" + kRenamingEnd)) {
        // "<new name>.<process id>-<start time>.renaming", or "<new name>.<process id>.renaming"
        const size_t end = step.size() - (std::size(kRenamingEnd) - 1);
        const size_t dot = step.rfind(L'.', end - 1);
        if (dot == std::wstring::npos || dot == 0 || dot + 1 == end) continue;
        const std::wstring mark = step.substr(dot + 1, end - dot - 1);
        const size_t dash = mark.find(L'-');
        const std::wstring id = mark.substr(0, dash);
        if (!AllDigits(id, 10)) continue;
        std::optional<uint64_t> started;
        if (dash != std::wstring::npos) {
            const std::wstring time = mark.substr(dash + 1);
            if (!AllDigits(time, 19)) continue;
            started = std::stoull(time);
        }
        // A rename another running process is in the middle of is left to it.
        if (RenamerRuns(static_cast<DWORD>(std::stoull(id)), started)) continue;
        const std::wstring name = dir + step.substr(0, dot);
        if (::GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES) continue;  // never over another file
        if (::MoveFileW((dir + step).c_str(), name.c_str())) ++finished;
    }
    return finished;
}

bool CreateDir(const std::string& dirName) { return ::CreateDirectoryW(Widen(dirName).c_str(), nullptr) != 0; }
bool RemoveDir(const std::string& dirName) { return ::RemoveDirectoryW(Widen(dirName).c_str()) != 0; }

int64_t FileSize(const std::string& fileName) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(Widen(fileName).c_str(), GetFileExInfoStandard, &data)) return -1;
    return (int64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::string GetCurrentDir() {
    DWORD n = ::GetCurrentDirectoryW(0, nullptr);
    std::wstring w(n, L'\0');
    n = ::GetCurrentDirectoryW(n, w.data());
    w.resize(n);
    return Narrow(w);
}

std::string ExpandFileName(const std::string& fileName) {
    std::wstring in = Widen(fileName);
    DWORD n = ::GetFullPathNameW(in.c_str(), 0, nullptr, nullptr);
    if (n == 0) return fileName;
    std::wstring w(n, L'\0');
    n = ::GetFullPathNameW(in.c_str(), n, w.data(), nullptr);
    w.resize(n);
    return Narrow(w);
}

std::string GetEnvVar(const std::string& name) {
    std::wstring wname = Widen(name);
    DWORD n = ::GetEnvironmentVariableW(wname.c_str(), nullptr, 0);
    if (n == 0) return std::string();
    std::wstring w(n, L'\0');
    n = ::GetEnvironmentVariableW(wname.c_str(), w.data(), n);
    w.resize(n);
    return Narrow(w);
}

std::vector<std::wstring> FindFiles(const std::wstring& mask) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW fd;
    OwnedFind find(::FindFirstFileW(mask.c_str(), &fd));
    if (!find) return names;
    do {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(fd.cFileName);
    } while (::FindNextFileW(find.Get(), &fd));
    return names;
}

std::vector<std::string> FindFiles(const std::string& mask) {
    std::vector<std::string> names;
    for (const std::wstring& name : FindFiles(Widen(mask))) names.push_back(Narrow(name));
    return names;
}

static std::vector<std::wstring> WideCommandLineArgs() {
    std::vector<std::wstring> args;
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    if (!argv) return args;
    for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
    ::LocalFree(argv);
    return args;
}

// The module's path as the system gives it, whole.
static std::wstring WideModuleFileName(HMODULE module) {
    std::wstring w(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = ::GetModuleFileNameW(module, w.data(), static_cast<DWORD>(w.size()));
        if (n < w.size()) {
            w.resize(n);
            return w;
        }
        w.resize(w.size() * 2);
    }
}

int ParamCount() {
    int n = static_cast<int>(WideCommandLineArgs().size()) - 1;
    return n < 0 ? 0 : n;
}

std::string ParamStr(int index) { return Narrow(WideParamStr(index)); }

std::wstring WideParamStr(int index) {
    if (index == 0) return WideModuleFileName(nullptr);
    auto args = WideCommandLineArgs();
    return index > 0 && static_cast<size_t>(index) < args.size() ? args[index] : std::wstring();
}

std::string ModuleFileName(HMODULE module) { return Narrow(WideModuleFileName(module)); }

}  // namespace ad
