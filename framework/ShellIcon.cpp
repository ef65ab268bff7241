// The shell's icon of a file (see ShellIcon.h).
#include "framework/ShellIcon.h"

#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>
#include <numeric>
#include <optional>

#include "framework/SysUtils.h"

namespace ad {

namespace {

UINT SizeFlag(TShellIconSize size) { return size == TShellIconSize::Small ? SHGFI_SMALLICON : SHGFI_LARGEICON; }

// The wide name of a file that exists; "" for none.
std::wstring ExistingFileName(const std::string& fileName) {
    if (fileName.empty()) return {};
    std::wstring name = Widen(fileName);
    return ::GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES ? std::wstring() : name;
}

int SystemIndex(const std::wstring& name, DWORD attributes, UINT flags) {
    SHFILEINFOW info{};
    if (!::SHGetFileInfoW(name.c_str(), attributes, &info, sizeof info, flags | SHGFI_SYSICONINDEX)) return -1;
    return info.iIcon;
}

// A folder of the shell's namespace opened once, for the icons of several of
// its files. Used on the thread that opened it only: a shell folder belongs
// to its thread's apartment.
class TShellFolder {
public:
    explicit TShellFolder(const std::wstring& path) {
        ComPtr<IShellFolder> desktop;
        if (FAILED(::SHGetDesktopFolder(desktop.Put()))) return;
        PIDLIST_ABSOLUTE pidl = nullptr;
        if (FAILED(::SHParseDisplayName(path.c_str(), nullptr, &pidl, 0, nullptr))) return;
        if (ILIsEmpty(pidl)) folder_ = std::move(desktop);
        else desktop->BindToObject(pidl, nullptr, IID_IShellFolder, folder_.PutVoid());
        ::CoTaskMemFree(pidl);
    }

    // The index of the named item of the folder, as SHGetFileInfo answers it
    // for an item that is no shortcut; -1 when this way finds none.
    int Index(const std::wstring& name) const {
        if (!folder_) return -1;
        PIDLIST_RELATIVE child = nullptr;
        std::wstring buffer = name;  // ParseDisplayName takes a writable string
        if (FAILED(folder_->ParseDisplayName(nullptr, nullptr, buffer.data(), nullptr, &child, nullptr))) return -1;
        int index = -1;
        // A name that leads further than one item (a folder's link) is left to the full lookup.
        if (child && !ILIsEmpty(child) && ILIsEmpty(ILNext(child)))
            index = ::SHMapPIDLToSystemImageListIndex(folder_.Get(), child, nullptr);
        ::CoTaskMemFree(child);
        return index;
    }

private:
    ComPtr<IShellFolder> folder_;
};

// A file of a lookup.
struct TIconQuery {
    std::wstring Path;  // as given
    size_t NameStart;   // where the name begins after its folder; 0: not asked by its folder
    bool Shortcut;      // the shell draws it with an overlay: asked in full
    int Index = -1;
};

// The folder of a query's file: its path up to the name, without the last
// separator unless it is a drive's root.
std::wstring FolderOf(const TIconQuery& q) {
    size_t end = q.NameStart;
    if (end > 1 && !(end == 3 && q.Path[1] == L':')) --end;
    return q.Path.substr(0, end);
}

std::wstring UpperCase(std::wstring s) {
    if (!s.empty()) ::CharUpperBuffW(s.data(), static_cast<DWORD>(s.size()));
    return s;
}

// The registry's class of a file type (HKCR\.ext's default value); "" for none.
std::wstring TypeClass(const std::wstring& extension) {
    OwnedKey key;
    if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, extension.c_str(), 0, KEY_QUERY_VALUE, key.Put()) != ERROR_SUCCESS)
        return {};
    wchar_t value[MAX_PATH]{};
    DWORD size = sizeof value - sizeof(wchar_t), type = 0;
    if (::RegQueryValueExW(key.Get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return {};
    return value;
}

bool HasValue(const std::wstring& keyName, const wchar_t* valueName) {
    OwnedKey key;
    if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, keyName.c_str(), 0, KEY_QUERY_VALUE, key.Put()) != ERROR_SUCCESS)
        return false;
    return ::RegQueryValueExW(key.Get(), valueName, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

// Files of one folder looked up in one step of the pool.
constexpr size_t kFolderStep = 8;

}  // namespace

OwnedIcon ShellIcon(const std::string& fileName, TShellIconSize size) {
    const std::wstring name = ExistingFileName(fileName);
    if (name.empty()) return OwnedIcon();
    SHFILEINFOW info{};
    UINT flags = SHGFI_ICON | SizeFlag(size);
    bool ok = ::SHGetFileInfoW(name.c_str(), 0, &info, sizeof info, flags) != 0;
    // The shell may fill hIcon even when it fails: only its answer counts, and
    // what it handed out is freed either way.
    OwnedIcon icon(info.hIcon);
    return ok ? std::move(icon) : OwnedIcon();
}

HIMAGELIST ShellImageList(TShellIconSize size) {
    SHFILEINFOW info{};
    DWORD_PTR list = ::SHGetFileInfoW(L".exe", FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                                      SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES | SizeFlag(size));
    return reinterpret_cast<HIMAGELIST>(list);
}

int ShellIconIndex(const std::string& fileName, TShellIconSize size) {
    const std::wstring name = ExistingFileName(fileName);
    if (name.empty()) return -1;
    return SystemIndex(name, 0, SizeFlag(size));
}

OwnedIcon ShellIconAt(const std::string& fileName, int index, TShellIconSize size) {
    if (index < 0) return OwnedIcon();
    if (!ShellIconsFollowIndex(size)) return ShellIcon(fileName, size);
    return OwnedIcon(::ImageList_GetIcon(ShellImageList(size), index, ILD_NORMAL));
}

bool ShellIconsFollowIndex(TShellIconSize size) {
    // The large icon of a shortcut carries an overlay no index shows, and the
    // shell loads a file's icon afresh when its list's icons are not of the
    // system's size.
    if (size == TShellIconSize::Large) return false;
    int w = 0, h = 0;
    HIMAGELIST list = ShellImageList(size);
    return list && ::ImageList_GetIconSize(list, &w, &h) && w == ::GetSystemMetrics(SM_CXSMICON) &&
           h == ::GetSystemMetrics(SM_CYSMICON);
}

bool TShellIconIndexes::IsShortcutType(const std::wstring& extension) {
    std::wstring key = UpperCase(extension);
    if (auto known = shortcutTypes_.find(key); known != shortcutTypes_.end()) return known->second;
    // What the shell takes for a shortcut: the kinds it names so, and every
    // type whose class says it is one.
    bool shortcut = key == L".LNK" || key == L".PIF" || key == L".URL";
    if (!shortcut && key.size() > 1) {
        std::wstring typeClass = TypeClass(extension);
        shortcut = !typeClass.empty() && HasValue(typeClass, L"IsShortcut");
    }
    shortcutTypes_.emplace(std::move(key), shortcut);
    return shortcut;
}

std::vector<int> TShellIconIndexes::Lookup(const std::vector<std::string>& files, TComThreadPool& pool) {
    std::vector<int> indexes(files.size(), -1);
    // The locations not known yet, each once, and the files waiting for them.
    std::vector<TIconQuery> queries;
    std::vector<std::wstring> keys;
    std::unordered_map<std::wstring, size_t> asked;
    std::vector<std::pair<size_t, size_t>> waiting;  // file, query
    for (size_t i = 0; i < files.size(); ++i) {
        if (files[i].empty()) continue;
        std::wstring name = Widen(files[i]);
        std::wstring key = UpperCase(name);
        if (auto known = known_.find(key); known != known_.end()) {
            indexes[i] = known->second;
            continue;
        }
        auto [query, added] = asked.emplace(key, queries.size());
        if (added) {
            // Only a full path in its plain form goes by its folder; the shell
            // answers for any other form of a name in its own way.
            size_t slash = name.find_last_of(L'\\');
            bool plain = slash != std::wstring::npos && ExpandFileName(files[i]) == files[i];
            size_t nameStart = plain ? slash + 1 : 0;
            const wchar_t* extension = ::PathFindExtensionW(name.c_str() + nameStart);
            queries.push_back(TIconQuery{std::move(name), nameStart, IsShortcutType(extension)});
            keys.push_back(std::move(key));
        }
        waiting.emplace_back(i, query->second);
    }
    // Steps of a few files of one folder each.
    std::vector<size_t> order(queries.size());
    std::iota(order.begin(), order.end(), size_t{0});
    auto folderKey = [&](size_t q) { return std::wstring_view(keys[q]).substr(0, queries[q].NameStart); };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return folderKey(a) < folderKey(b); });
    std::vector<std::pair<size_t, size_t>> steps;  // ranges of order
    for (size_t k = 0; k < order.size(); ++k) {
        if (steps.empty() || steps.back().second - steps.back().first == kFolderStep ||
            folderKey(order[k]) != folderKey(order[steps.back().first]))
            steps.emplace_back(k, k);
        steps.back().second = k + 1;
    }
    const UINT sizeFlag = SizeFlag(size_);
    pool.ForEach(steps.size(), [&](size_t s) {
        std::optional<TShellFolder> folder;
        for (size_t k = steps[s].first; k < steps[s].second; ++k) {
            TIconQuery& q = queries[order[k]];
            if (::GetFileAttributesW(q.Path.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
            if (!q.Shortcut && q.NameStart > 0 && q.NameStart < q.Path.size()) {
                if (!folder) folder.emplace(FolderOf(q));
                q.Index = folder->Index(q.Path.substr(q.NameStart));
            }
            // What this way cannot answer is asked in full, as ShellIconIndex asks.
            if (q.Index < 0) q.Index = SystemIndex(q.Path, 0, sizeFlag);
        }
    });
    for (size_t q = 0; q < queries.size(); ++q) known_.emplace(std::move(keys[q]), queries[q].Index);
    for (auto [file, query] : waiting) indexes[file] = queries[query].Index;
    return indexes;
}

int ShellTypeIconIndex(const std::string& extension, TShellIconSize size) {
    return SystemIndex(Widen(extension), FILE_ATTRIBUTE_NORMAL, SHGFI_USEFILEATTRIBUTES | SizeFlag(size));
}

}  // namespace ad
