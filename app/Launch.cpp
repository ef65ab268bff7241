// Launching a program and the per-program actions (see Launch.h).
#include "app/Launch.h"

#include <shellapi.h>

#include <algorithm>
#include <vector>

#include "app/SWSystem.h"
#include "base/Exception.h"
#include "base/Files.h"
#include "base/StrUtils.h"
#include "framework/FileStreams.h"
#include "framework/Forms.h"
#include "framework/Handles.h"
#include "framework/IniFiles.h"
#include "framework/SysUtils.h"
#include "hash/FileDigestPass.h"

namespace ad {

namespace {

// The text for an optional wide string argument: null when empty.
const wchar_t* OrNull(const std::wstring& s) { return s.empty() ? nullptr : s.c_str(); }

// Whether the token's group list holds the Administrators group (S-1-5-32-544).
bool TokenListsAdministrators(HANDLE token) {
    // Ask for the size first, so that a long group list is read whole.
    DWORD needed = 0;
    ::GetTokenInformation(token, TokenGroups, nullptr, 0, &needed);
    // The sizing call fails by design and sets needed. A needed of 0 means it failed for another
    // reason.
    if (needed == 0) return false;
    std::vector<unsigned char> buffer;
    for (;;) {
        // TOKEN_GROUPS holds pointers: keep the buffer pointer-aligned.
        buffer.assign(needed + sizeof(void*), 0);
        auto* base = buffer.data();
        auto misalign = reinterpret_cast<uintptr_t>(base) % alignof(TOKEN_GROUPS);
        if (misalign) base += alignof(TOKEN_GROUPS) - misalign;
        DWORD size = needed;
        if (::GetTokenInformation(token, TokenGroups, base, size, &needed)) {
            SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
            PSID admins = nullptr;
            // If the SID cannot be made the answer is false. Once made, it is freed before
            // returning.
            if (!::AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0,
                                            0, 0, 0, 0, &admins))
                return false;
            const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(base);
            bool found = false;
            // Only membership is tested: the group attributes are not read, so a group the token
            // lists only for deny checks counts as well.
            for (DWORD i = 0; i < groups->GroupCount && !found; ++i)
                found = ::EqualSid(groups->Groups[i].Sid, admins) != FALSE;
            ::FreeSid(admins);
            return found;
        }
        // The list may have grown between the two calls: try again with the new size.
        if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed <= size) return false;
    }
}

// Whether the file exists and holds exactly these bytes.
bool FileHolds(const std::string& fileName, const std::string& bytes) {
    try {
        // The file is read whole. Sizes are compared first, so std::equal never walks past the end
        // of bytes.
        const std::vector<uint8_t> content = ReadFileBytes(fileName);
        return content.size() == bytes.size() && std::equal(content.begin(), content.end(), bytes.begin(),
                                                            [](uint8_t a, char b) { return a == uint8_t(b); });
    } catch (const EStreamError&) {
        return false;  // missing or unreadable: written anew
    }
}

// Writes a script unless the file already holds exactly its text. The scripts'
// folder is shared and wscript runs what it finds there, so a file with other
// contents is replaced (atomically) rather than trusted. Raises EFCreateError
// naming the file on failure.
void WriteScript(const std::string& fileName, const std::string& bytes) {
    // Scripts that are unchanged are not rewritten, so each InitializePTT call costs one read per
    // script.
    if (FileHolds(fileName, bytes)) return;
    SaveFileAtomically(fileName, bytes.data(), bytes.size());
}

// IncludeBackslash accepts the folder with or without its final backslash.
std::string ScriptPath(const std::string& folder, const char* name) { return IncludeBackslash(folder) + name; }

}  // namespace

// --- Launching -----------------------------------------------------------------

bool IsUserAdmin() {
    OwnedKernelHandle token;
    // The thread token is tried first, so an impersonating thread is judged by the identity it
    // uses; TRUE opens it with the process's own rights. ERROR_NO_TOKEN only means there is no
    // impersonation, and only then is the process token used. Any other failure answers false.
    if (!::OpenThreadToken(::GetCurrentThread(), TOKEN_QUERY, TRUE, token.Put())) {
        if (::GetLastError() != ERROR_NO_TOKEN) return false;
        if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.Put())) return false;
    }
    return TokenListsAdministrators(token.Get());
}

namespace {

// The shell's start of a file with a verb (null: the default), shown
// normally and without error UI; process, when given, takes the process
// the shell names.
bool ShellStart(HWND window, const wchar_t* verb, const std::string& file, const std::string& params,
                const std::string& workDir, ULONG mask, OwnedKernelHandle* process) {
    std::wstring wfile = Widen(file), wparams = Widen(params), wdir = Widen(workDir);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // SEE_MASK_NOCLOSEPROCESS is requested only when a handle is wanted, because the caller's
    // OwnedKernelHandle then owns and closes it. The shell may still name no process, so *process
    // can receive a null handle.
    info.fMask = mask | SEE_MASK_FLAG_NO_UI | (process ? SEE_MASK_NOCLOSEPROCESS : 0);
    info.hwnd = window;
    info.lpVerb = verb;
    info.lpFile = wfile.c_str();
    info.lpParameters = OrNull(wparams);
    info.lpDirectory = OrNull(wdir);
    info.nShow = SW_SHOWNORMAL;
    const bool started = ::ShellExecuteExW(&info) != FALSE;
    if (started && process) *process = OwnedKernelHandle(info.hProcess);
    return started;
}

}  // namespace

bool ShellRunAs(HWND window, const std::string& file, const std::string& params, OwnedKernelHandle* process) {
    // The runas verb starts the file with no working folder. SEE_MASK_NOASYNC makes
    // ShellExecuteExW finish the start before it returns.
    return ShellStart(window, L"runas", file, params, "", SEE_MASK_NOASYNC, process);
}

bool ShellOpen(HWND owner, const std::string& file, const std::string& params, const std::string& workDir,
               int showCmd) {
    std::wstring wfile = Widen(file), wparams = Widen(params), wdir = Widen(workDir);
    auto result = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(owner, nullptr, wfile.c_str(), OrNull(wparams), OrNull(wdir), showCmd));
    // ShellExecuteW returns a value above 32 on success and an error code of 32 or less otherwise.
    return result > 32;
}

std::string CompleteLocation(const std::string& file, const std::string& baseDir) {
    // "tools\a.exe" with baseDir "C:\L\" gives "C:\L\tools\a.exe", while "D:\x.exe" stays as it
    // is.
    return ExtractFileDrive(file).empty() ? baseDir + file : file;
}

bool LaunchUsesRunAs(const std::string& file, bool isAdmin, bool runElevated) {
    // An administrator with runElevated starts "C:\a.exe" through runas but "C:\a.lnk" through the
    // plain shell open. The extension comparison is exact.
    return isAdmin && runElevated && ExtractFileExt(file) != ".lnk";
}

namespace {

std::string Launch(HWND owner, const std::string& file, const std::string& params, const std::string& baseDir,
                   bool runElevated, bool elevateShortcuts, bool* started, OwnedKernelHandle* process = nullptr) {
    std::string full = CompleteLocation(file, baseDir);
    std::string folder = ExtractFilePath(full);
    bool ok;
    // Ask about the token only when elevation is wanted at all.
    if (runElevated && (elevateShortcuts ? IsUserAdmin() : LaunchUsesRunAs(full, IsUserAdmin(), runElevated))) {
        // ShellRunAs passes no working folder, so the target's folder first becomes this process's
        // current directory, and it stays so afterwards.
        if (!folder.empty()) ::SetCurrentDirectoryW(Widen(folder).c_str());
        ok = ShellRunAs(owner, full, params, process);
    } else if (process) {
        ok = ShellStart(owner, nullptr, full, params, folder, 0, process);
    } else {
        ok = ShellOpen(owner, full, params, folder, SW_SHOWNORMAL);
    }
    if (started) *started = ok;
    // The completed location is returned whether or not the start succeeded; only started reports
    // the outcome.
    return full;
}

}  // namespace

std::string LaunchProgram(HWND owner, const std::string& file, const std::string& params,
                          const std::string& baseDir, bool runElevated, bool* started, OwnedKernelHandle* process) {
    // Here elevation covers programs only, so a shortcut always starts without runas.
    return Launch(owner, file, params, baseDir, runElevated, false, started, process);
}

std::string LaunchFoundProgram(HWND owner, const std::string& file, const std::string& params,
                               const std::string& baseDir, bool runElevated, bool* started,
                               OwnedKernelHandle* process) {
    // Found programs elevate shortcuts too; only runElevated and the administrator test decide.
    return Launch(owner, file, params, baseDir, runElevated, true, started, process);
}

TAfterLaunchActions ReadAfterLaunchActions(const std::string& iniFileName) {
    // A missing file, section or key reads as false.
    TIniFile ini(iniFileName);
    TAfterLaunchActions actions;
    actions.Close = ini.ReadBool("Settings", "CloseAfterLaunch", false);
    actions.Minimize = ini.ReadBool("Settings", "MinimizeAfterLaunch", false);
    actions.TrayMode = ini.ReadBool("Settings", "TrayModeAfterLaunch", false);
    return actions;
}

// --- Per-program actions -------------------------------------------------------

bool ShowFileProperties(const std::string& file) {
    std::wstring wfile = Widen(file);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // SEE_MASK_INVOKEIDLIST lets the "properties" verb reach the shell's property sheet rather
    // than a verb registered for the file type.
    info.fMask = SEE_MASK_INVOKEIDLIST;
    info.hwnd = nullptr;
    info.lpVerb = L"properties";
    info.lpFile = wfile.c_str();
    info.nShow = SW_SHOW;
    return ::ShellExecuteExW(&info) != FALSE;
}

// The quotes keep a location with blanks whole: "C:\a b\x.exe" gives /select,"C:\a b\x.exe", which
// opens Explorer with the file selected.
std::string FindTargetParams(const std::string& location) { return "/select,\"" + location + "\""; }

bool FindTarget(HWND owner, const std::string& location) {
    return ShellOpen(owner, "explorer.exe", FindTargetParams(location), "", SW_SHOW);
}

std::string CopyLocationText(const std::string& location, const std::string& params) {
    // Trim drops the joining blank when params is empty: "C:\x.exe" with "" gives "C:\x.exe".
    return Trim(location + " " + params);
}

void SetClipboardText(HWND owner, const std::string& text) {
    std::wstring wide = Widen(text);
    auto place = [](UINT format, const void* data, size_t bytes) {
        // Each format gets its own movable block whose byte count includes the terminating null,
        // because a successful SetClipboardData takes that block for itself.
        HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
        if (!memory) RaiseLastOSError();
        void* target = ::GlobalLock(memory);
        if (!target) {
            DWORD error = ::GetLastError();
            ::GlobalFree(memory);
            RaiseOSError(error);
        }
        memcpy(target, data, bytes);
        ::GlobalUnlock(memory);
        if (!::SetClipboardData(format, memory)) {  // on success the clipboard owns the memory
            DWORD error = ::GetLastError();
            ::GlobalFree(memory);
            RaiseOSError(error);
        }
    };
    if (!::OpenClipboard(owner)) RaiseLastOSError();
    // Closer closes the clipboard on every exit, including an exception raised by place.
    struct Closer {
        ~Closer() { ::CloseClipboard(); }
    } closer;
    // Emptying makes this window the clipboard owner and drops any earlier data before the two new
    // formats are placed.
    if (!::EmptyClipboard()) RaiseLastOSError();
    // The Unicode form goes first and the code-page form second, so readers of either format get
    // the same text. "abcde" takes 12 bytes here and 6 below.
    place(CF_UNICODETEXT, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    place(CF_TEXT, text.c_str(), text.size() + 1);
}

// --- Taskbar scripts -----------------------------------------------------------

std::string PinScriptText(bool pin) {
    const char* verb = pin ? "Pin to Taskbar" : "Unpin from Taskbar";
    // The script takes the file path as its first argument and finds the item in its folder. It
    // runs each verb whose displayed name, with "&" marks removed, equals the verb text.
    return std::string("Set objShell = CreateObject(\"Shell.Application\")\r\n"
                       "set filesystem = CreateObject(\"scripting.Filesystemobject\")\r\n"
                       "Set objFolder = objShell.Namespace(filesystem.GetParentFolderName(Wscript.Arguments(0)))\r\n"
                       "Set objFolderItem = objFolder.ParseName(filesystem.GetFileName(WScript.Arguments(0)))\r\n"
                       "Set colVerbs = objFolderItem.Verbs\r\n"
                       "For Each objVerb in colVerbs\r\n"
                       "\tIf Replace(objVerb.name, \"&\", \"\") = \"") +
           verb + "\" Then objVerb.DoIt\r\nNext\r\n";
}

void InitializePTT(const std::string& folder) {
    // ForceDirectories also creates any missing parent folders.
    if (!DirectoryExists(folder)) ForceDirectories(folder);  // a failure shows when the first script is written
    WriteScript(ScriptPath(folder, PinScriptName), PinScriptText(true));
    WriteScript(ScriptPath(folder, UnpinScriptName), PinScriptText(false));
}

std::string PinCommand(int tag, const std::string& file, const std::string& folder) {
    // Tag 0 selects the unpin script and any other tag the pin script. The file is quoted, and the
    // result is the parameter line for wscript.
    return ScriptPath(folder, tag == 0 ? UnpinScriptName : PinScriptName) + " \"" + file + "\"";
}

bool RunPinScript(HWND owner, int tag, const std::string& file, const std::string& folder) {
    // The scripts are checked first, so a changed or deleted script is rewritten before wscript
    // runs it.
    InitializePTT(folder);
    return ShellOpen(owner, "wscript.exe", PinCommand(tag, file, folder), folder, SW_SHOWNORMAL);
}

// --- Online scan ---------------------------------------------------------------

std::string ScanAddress(const std::string& sha256Hex) {
    // The hex digest is lower-cased, so either case of input gives the same address.
    return std::string(ScanServiceAddress) + "/en/file/" + AsciiLowerCase(sha256Hex) + "/analysis/";
}

std::string FileScanAddress(const std::string& fileName, const std::function<bool()>& stop) {
    digest::FileDigestResult result;
    // An empty result means the digest failed or a stop was requested, even one requested after
    // the digest finished. Texts[0] is the SHA-256 text, the only kind requested.
    if (!digest::DigestFileOnce(fileName, {false, {DigestKind::SHA256}}, result, stop, 1) || (stop && stop()))
        return std::string();
    return ScanAddress(result.Texts[0]);
}

// --- Quick links ---------------------------------------------------------------

const std::array<TQuickLink, 6> QuickLinks = {{
    {"BitBtn2", "Control Panel", "Rundll32 Shell32.dll,Control_RunDLL"},
    {"BitBtn3", "Computer Management", "mmc.exe compmgmt.msc"},
    {"BitBtn4", "Windows Mobility Center", "mblctr.exe"},
    {"BitBtn5", "Folder Options", "Rundll32 Shell32.dll,Options_RunDLL"},
    {"BitBtn6", "Network Connections", "RunDll32.exe shell32.dll,Control_RunDLL ncpa.cpl"},
    {"BitBtn7", "System Properties", "Rundll32 Shell32.dll,Control_RunDLL Sysdm.cpl,,3"},
}};

void RunQuickLink(const std::string& commandLine) { RunProcess("", commandLine, false); }

}  // namespace ad
