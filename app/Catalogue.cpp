// The catalogue's shared rules.
#include "app/Catalogue.h"

#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <vector>

#include "app/SWSystem.h"
#include "base/StrUtils.h"
#include "base/WinText.h"
#include "framework/Handles.h"
#include "framework/Registry.h"
#include "framework/SysUtils.h"
#include "framework/UpdateScope.h"

namespace ad {

namespace {

// Splits at every occurrence of sep and keeps empty pieces, so "A>>B>>" gives {"A","B",""}. Text
// without sep gives a single piece, so the result is never empty.
std::vector<std::string> SplitAt(const std::string& text, const std::string& sep) {
    std::vector<std::string> parts;
    size_t pos = 0;
    for (;;) {
        size_t hit = text.find(sep, pos);
        if (hit == std::string::npos) break;
        parts.push_back(text.substr(pos, hit - pos));
        pos = hit + sep.size();
    }
    parts.push_back(text.substr(pos));
    return parts;
}

// The match is exact-case. Any other name, "hkcu" included, falls back to HKEY_CURRENT_USER, which
// is how the catalogue rules read an unknown root.
HKEY RootFromName(const std::string& name) {
    if (name == "HKLM") return HKEY_LOCAL_MACHINE;
    if (name == "HKCR") return HKEY_CLASSES_ROOT;
    return HKEY_CURRENT_USER;
}

// The registry form: longer than 6 characters with ">>" as characters 5 and 6;
// by the Application Manager's rules only behind "HKCU" or "HKLM" in exact case.
bool IsRegistryForm(const std::string& text, TLocationRules rules) {
    // Exactly six characters, such as "HKCU>>", name no key and stay plain text. The length test
    // also keeps the compare at offset 4 within the text.
    if (text.size() <= 6) return false;
    if (rules == TLocationRules::AppManager)
        return text.compare(0, 6, "HKCU>>") == 0 || text.compare(0, 6, "HKLM>>") == 0;
    return text.compare(4, 2, ">>") == 0;
}

}  // namespace

std::string ResolveRegistryLocation(const std::string& text, TLocationRules rules) {
    // As a trace, "HKCU>>Software\X>>V" splits into {"HKCU","Software\X","V"}: root, key, value.
    // IsRegistryForm guarantees ">>" at index 4, so parts[1] always exists.
    if (!IsRegistryForm(text, rules)) return text;
    std::vector<std::string> parts = SplitAt(text, ">>");
    TRegistry reg;
    reg.SetRootKey(RootFromName(parts[0]));
    // Reading needs no write access; only a missing key is created.
    if (!reg.OpenKeyReadOnly(parts[1]) && !reg.OpenKey(parts[1], true)) return std::string();
    // Without a third piece the empty name reads the key's default value. Pieces past the third
    // are ignored.
    std::string value = parts.size() >= 3 ? parts[2] : std::string();
    try {
        return reg.ReadString(value);
    } catch (const Exception&) {
        return std::string();  // a value of another type reads as nothing
    }
}

std::string ExpandEnvPath(const std::string& text) {
    // A "%" right after a drive root would start a variable name. Swapping ":\%" for ":\<" hides
    // it from ExpandEnvironmentStringsW, and the swap is undone afterwards, so "C:\%X%\a.exe"
    // keeps "%X%" while "D:%X%" is expanded.
    std::wstring in = Widen(StringReplaceAll(text, ":\\%", ":\\<"));
    // With no buffer the call returns the size needed, terminating null included. A result of 0
    // means failure and gives "".
    DWORD n = ::ExpandEnvironmentStringsW(in.c_str(), nullptr, 0);
    std::wstring out;
    if (n > 0) {
        out.resize(n);
        n = ::ExpandEnvironmentStringsW(in.c_str(), out.data(), n);
        // The second call's count also includes the null, which is cut off here. Unknown variables
        // such as "%UNSET%" stay as written.
        out.resize(n > 0 ? n - 1 : 0);
    }
    return StringReplaceAll(Narrow(out), ":\\<", ":\\%");
}

std::string ResolveLocation(const std::string& loc, const std::string& baseDir, TLocationRules rules) {
    std::string result = ExpandEnvPath(ResolveRegistryLocation(loc, rules));
    // By the catalogue rules, any text without a drive is relative. By the Application Manager's
    // rules, a ':' anywhere keeps the text as it is, so "rel:a.exe" stays while
    // "\\srv\share\a.exe" gets the base in front.
    bool relative = rules == TLocationRules::AppManager ? result.find(':') == std::string::npos
                                                        : ExtractFileDrive(result).empty();
    // baseDir is joined without a separator, so it must end with a backslash: "C:\L\" +
    // "rel\a.exe" gives "C:\L\rel\a.exe". An empty result becomes baseDir itself.
    if (relative) result = baseDir + result;
    return result;
}

bool LocationAvailable(const std::string& loc, const std::string& baseDir) {
    // This uses the catalogue rules and adds no prefix itself; FileAvailable then tries the text
    // and baseDir + text in turn.
    return FileAvailable(ExpandEnvPath(ResolveRegistryLocation(loc)), baseDir);
}

bool FileAvailable(const std::string& file, const std::string& baseDir) {
    return !file.empty() && (FileExists(file) || FileExists(baseDir + file));
}

void ListFileNames(const std::string& folder, const std::string& mask, TStrings& list) {
    if (Trim(folder).empty()) return;
    // IncludeTrailingPathDelimiter accepts the folder with or without its final backslash.
    // ChangeFileExt with "" drops only the last extension, so "a.b.dat" adds "a.b". Entries
    // already in list stay.
    for (const std::string& name : FindFiles(IncludeTrailingPathDelimiter(folder) + mask))
        list.Add(ChangeFileExt(name, ""));
}

std::string BracketsToParens(const std::string& text) {
    std::string r = text;
    for (char& c : r) {
        if (c == '[') c = '(';
        else if (c == ']') c = ')';
    }
    return r;
}

std::string RelativeToBase(const std::string& file, const std::string& baseDir) {
    // Every occurrence is removed, not only a leading one, and case must match. With base "C:\L\",
    // "C:\L\tools\a.exe" becomes "tools\a.exe" while "c:\l\a.exe" stays whole.
    return baseDir.empty() ? file : StringReplaceAll(file, baseDir, "");
}

std::wstring RelativeToBase(const std::wstring& file, const std::wstring& baseDir) {
    return baseDir.empty() ? file : StringReplaceAll(file, baseDir, L"");
}

struct TShortcutResolver::Link {
    // The shell-link object and its IPersistFile view are made together once and then reused for
    // every shortcut.
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> file;
    bool failed = false;  // the shell-link object could not be made
};

TShortcutResolver::TShortcutResolver() : link_(std::make_unique<Link>()) {}
TShortcutResolver::~TShortcutResolver() = default;

std::string TShortcutResolver::Target(const std::string& file) { return Narrow(Target(Widen(file))); }

std::wstring TShortcutResolver::Target(const std::wstring& file) {
    // The last of '.', '\' and ':' must be a dot, so the extension belongs to the final name and
    // "C:\x.lnk\y" is refused. lstrcmpiW lets ".LNK" count, while ".lnk2" does not.
    const size_t dot = file.find_last_of(L".\\:");
    if (dot == std::wstring::npos || file[dot] != L'.' || ::lstrcmpiW(file.c_str() + dot, L".lnk") != 0 ||
        link_->failed)
        return std::wstring();
    if (!link_->file) {
        // failed is raised before trying and cleared only after both interfaces are obtained. A
        // failure therefore sticks, and every later call returns "" at once without calling COM
        // again.
        link_->failed = true;
        if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                      link_->link.PutVoid())) ||
            FAILED(link_->link->QueryInterface(IID_IPersistFile, link_->file.PutVoid())))
            return std::wstring();
        link_->failed = false;
    }
    // A file that cannot be loaded returns "" but leaves the object usable. The next Load replaces
    // its contents, so one resolver serves a mixed list.
    if (FAILED(link_->file->Load(file.c_str(), STGM_READ))) return std::wstring();
    // 32768 wide characters hold the longest path Windows allows plus its terminating null.
    std::wstring path(32768, L'\0');
    // Anything other than S_OK, including S_FALSE for a shortcut with no file-system path, counts
    // as no target.
    if (link_->link->GetPath(path.data(), static_cast<int>(path.size()), nullptr, SLGP_UNCPRIORITY) != S_OK)
        return std::wstring();
    // The buffer is cut at the first null, so the result has the path's own length.
    path.resize(wcslen(path.c_str()));
    return path;
}

// A fresh resolver per call makes a new shell-link object each time; TShortcutResolver reuses one
// object across many files.
std::string GetTarget(const std::string& file) { return TShortcutResolver().Target(file); }

// baseDir must end with a backslash: "C:\L\" gives "C:\L\ADCat".
std::string CategoryFolder(const std::string& baseDir) { return baseDir + "ADCat"; }

std::string CategoryFileName(const std::string& baseDir, const std::string& category) {
    return CategoryFolder(baseDir) + "\\" + category + ".dat";
}

std::string CategoryNameProblem(const std::string& name) {
    if (Trim(name).empty()) return "A category needs a name.";
    // Because c is unsigned, only bytes below 32 count as control characters; bytes of 128 and
    // above pass.
    for (unsigned char c : name) {
        if (c < 32 || std::string("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string::npos)
            return "A category name cannot contain any of these characters: \\ / : * ? \" < > |";
    }
    // After the blank check, "." and ".." are caught here.
    if (name.find_first_not_of('.') == std::string::npos) return "A category name cannot consist of dots only.";
    if (name.back() == '.' || name.back() == ' ') return "A category name cannot end with a dot or a blank.";
    // The device test looks at the part before the first dot, trimmed and upper-cased. "Nul.txt"
    // gives "NUL" and is refused, while "CONSOLE" and "COM0" pass.
    std::string stem = AsciiUpperCase(Trim(name.substr(0, name.find('.'))));
    static const char* const devices[] = {"CON", "PRN", "AUX", "NUL"};
    bool device = false;
    for (const char* d : devices) device = device || stem == d;
    if (stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) && stem[3] >= '1' &&
        stem[3] <= '9')
        device = true;
    if (device) return "\"" + name + "\" is a name Windows keeps for a device.";
    return std::string();
}

// The comparison is exact, so callers lower-case the extension first.
bool IsAddedProgramExt(std::string_view ext) { return ext == ".exe" || ext == ".ex" || ext == ".lnk"; }

bool IsProgramFileName(std::wstring_view file) {
    // As in Target, the dot must come after the last separator, so a dotted folder is not enough:
    // "C:\a.exe\run" is no program.
    const size_t dot = file.find_last_of(L".\\/:");
    if (dot == std::wstring_view::npos || file[dot] != L'.') return false;
    return IsAddedProgramExt(AsciiLowerCase(Narrow(file.substr(dot))));
}

std::optional<std::string> StorableText(std::wstring_view text) {
    std::string ansi = Narrow(text);
    // The text goes through Narrow and back through Widen; any character the code page lacks comes
    // back different, and the check fails.
    if (Widen(ansi) != text) return std::nullopt;  // characters lost or replaced by look-alikes
    return ansi;
}

std::optional<std::string> StorablePath(std::wstring_view path) {
    const std::wstring_view longPath = L"\\\\?\\";
    // The search starts after a leading "\\?\", so "\\?\C:\x.exe" passes while "C:\a?b.exe" is
    // refused.
    if (path.find(L'?', path.starts_with(longPath) ? longPath.size() : 0) != std::wstring_view::npos)
        return std::nullopt;
    return StorableText(path);
}

TDroppedProgram PrepareDroppedProgram(const std::string& file, const std::string& baseDir, bool keepShortcutFiles,
                                      TShortcutResolver* resolver) {
    return PrepareDroppedProgram(Widen(file), baseDir, keepShortcutFiles, resolver);
}

TDroppedProgram PrepareDroppedProgram(const std::wstring& file, const std::string& baseDir, bool keepShortcutFiles,
                                      TShortcutResolver* resolver) {
    TDroppedProgram p;
    // The file's name without folder and extension.
    std::wstring name = ExtractFileName(file);
    // Only the last extension is cut: "Report [2016].exe" gives "Report [2016]".
    const size_t dot = name.rfind(L'.');
    const std::wstring ext = dot == std::wstring::npos ? std::wstring() : name.substr(dot);
    if (dot != std::wstring::npos) name.resize(dot);
    std::wstring target = file;
    // For a shortcut, the name comes from the shortcut itself with " - Shortcut" removed wherever
    // it stands, and the resolved target becomes the location. A shortcut that does not resolve
    // stays its own target, which IsProgramFileName still accepts as ".lnk".
    if (AsciiLowerCase(Narrow(ext)) == ".lnk") {
        name = StringReplaceAll(name, L" - Shortcut", L"");
        const std::wstring linked = resolver ? resolver->Target(file) : TShortcutResolver().Target(file);
        if (!linked.empty()) target = linked;
    }
    // This puts the shortcut file back as the location after resolving. The name keeps the
    // shortcut's own name with " - Shortcut" removed.
    if (keepShortcutFiles) target = file;
    // Only programs and shortcuts are added; any other file is no refusal either.
    if (!IsProgramFileName(target)) return p;
    // The location is checked before the name, so a program failing both checks reports Location.
    std::optional<std::string> location = StorablePath(target);
    if (!location) {
        p.Unstorable = TUnstorable::Location;
        return p;
    }
    // The name goes through StorablePath too, so a "?" in the name also refuses the program.
    std::optional<std::string> section = StorablePath(name);
    if (!section) {
        p.Unstorable = TUnstorable::Name;
        return p;
    }
    // Square brackets enclose section names in an ini file, so they become parentheses: "Report
    // [2016]" is stored as "Report (2016)".
    p.Section = BracketsToParens(*section);
    p.Loc = RelativeToBase(*location, baseDir);
    // A file named only ".exe" leaves an empty name and is not accepted, with Unstorable still
    // None.
    p.Accepted = !p.Section.empty();
    // The description is read from the full target, not from the possibly relative Loc.
    if (p.Accepted) p.Desc = GetVersionInfoString(*location, 1);
    return p;
}

void StoreDroppedProgram(TIniFile& category, const TDroppedProgram& program) {
    UpdateScope update(category);
    category.WriteString(program.Section, "Desc", program.Desc);
    category.WriteString(program.Section, "Loc", program.Loc);
}

}  // namespace ad
