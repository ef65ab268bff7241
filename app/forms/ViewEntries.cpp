// Scanning a category for the views.
#include "app/forms/ViewEntries.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "app/Catalogue.h"
#include "base/WinText.h"
#include "framework/IniFiles.h"
#include "framework/SysUtils.h"

namespace ad {

namespace {

// Names checked between two looks at stop(), and handed on together.
constexpr size_t kScanGroup = 32;

// ScanInBatches hands its rows to the GUI thread in batches of at most this
// many, or of what it found in this time.
constexpr size_t kScanBatch = 64;
// A batch goes out when either limit is reached, such as 64 rows or 30 ms since the last
// hand-over. The time is checked only when a group arrives, so a hand-over can come later than 30
// ms.
constexpr ULONGLONG kScanBatchMs = 30;

}  // namespace

// Each name is widened once and paired with its row's index. stable_sort keeps file order for
// names that compare equal without case in the user's locale, and the rows are then moved into
// place by index. Every row needs at least its name field.
void SortByName(std::vector<std::vector<std::string>>& entries) {
    std::vector<std::pair<std::wstring, size_t>> keys;
    keys.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) keys.emplace_back(Widen(entries[i][0]), i);
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
        return ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.first.data(), static_cast<int>(a.first.size()),
                                b.first.data(), static_cast<int>(b.first.size())) == CSTR_LESS_THAN;
    });
    std::vector<std::vector<std::string>> sorted;
    sorted.reserve(entries.size());
    for (const auto& k : keys) sorted.push_back(std::move(entries[k.second]));
    entries = std::move(sorted);
}

// An icon loaded with a null instance is a shared system icon.
IconRef FallbackIcon() { return IconRef(::LoadIconW(nullptr, IDI_APPLICATION)); }

int FallbackImageIndex(bool largeIcons) {
    return ShellTypeIconIndex(".exe", largeIcons ? TShellIconSize::Large : TShellIconSize::Small);
}

namespace {

// Field positions in the rows that ReadKeysOfAllSections gives: the section name first, then the
// keys in the order asked.
enum { kName, kLoc, kParam, kDesc };

// An entry of the file (name, location, parameters, description; moved from)
// as the views take it, or none when it is not available.
std::optional<TScannedEntry> ScanEntry(const TScanRequest& request, std::vector<std::string>& e) {
    // The location after the registry and environment steps; without a
    // drive it is taken relative to the program's folder.
    std::string expanded = ExpandEnvPath(ResolveRegistryLocation(e[kLoc]));
    // A location without a drive is joined to BaseDir as it is, such as "Tools\x.exe" with
    // "D:\Deck\" giving "D:\Deck\Tools\x.exe".
    bool relative = ExtractFileDrive(expanded).empty();
    std::string resolved = relative ? request.BaseDir + expanded : expanded;
    bool listed = !expanded.empty() && FileExists(resolved);
    bool available;
    // Availability is wider than being listed. A relative location also counts if it exists as
    // written, and an absolute one if BaseDir plus it exists. Such entries reach the views, but
    // the list does not show them and they get no icon.
    if (request.PlainLocations) available = FileAvailable(e[kLoc], request.BaseDir);
    else if (expanded.empty()) available = false;
    else if (relative) available = listed || FileExists(expanded);
    else available = listed || FileExists(request.BaseDir + expanded);
    if (!available) return std::nullopt;
    std::string desc = std::move(e[kDesc]);
    TScannedEntry entry;
    // An empty description becomes NoDescription. ImageIndex stays -1 until the scan's icon step
    // sets it.
    entry.Row = ViewEntry{std::move(e[kName]), desc.empty() ? NoDescription : std::move(desc), std::move(resolved),
                          ExpandEnvPath(e[kParam]), -1};
    entry.Listed = listed;
    return entry;
}

}  // namespace

// Only this one section is read; an empty name or category file gives none without opening
// anything.
std::optional<ViewEntry> ListedEntry(const TScanRequest& request, const std::string& name) {
    if (name.empty() || request.CategoryFile.empty()) return std::nullopt;
    TIniFile ini(request.CategoryFile);
    if (!ini.SectionExists(name)) return std::nullopt;
    std::vector<std::string> e{name, ini.ReadString(name, "Loc", ""), ini.ReadString(name, "Param", ""),
                               ini.ReadString(name, "Desc", "")};
    std::optional<TScannedEntry> entry = ScanEntry(request, e);
    // An entry that is available but not listed also gives none.
    if (!entry || !entry->Listed) return std::nullopt;
    return std::move(entry->Row);
}

bool ScanCategory(const TScanRequest& request, TComThreadPool& pool, const std::function<bool()>& stop,
                  const std::function<void(std::vector<TScannedEntry>&&)>& found, int& sections) {
    std::vector<std::vector<std::string>> entries;
    {
        TIniFile ini(request.CategoryFile);
        entries = ini.ReadKeysOfAllSections({"Loc", "Param", "Desc"});
    }
    // sections counts every entry, including the nameless ones removed next.
    sections = static_cast<int>(entries.size());
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const auto& e) { return e[kName].empty(); }),
                  entries.end());
    SortByName(entries);
    // -2 marks "not looked up", apart from any index the lookups return.
    int fallback = -2;  // looked up once, when first needed
    // Each location is asked once in a scan.
    std::optional<TShellIconIndexes> icons;
    if (request.Icons) icons.emplace(*request.Icons);
    size_t available = 0;  // handed on so far
    std::vector<TScannedEntry> group;
    // stop is asked before each group of 32. For example, 70 entries are checked as 0–31, 32–63
    // and 64–69.
    for (size_t first = 0; first < entries.size(); first += kScanGroup) {
        if (stop && stop()) return false;
        size_t end = std::min(entries.size(), first + kScanGroup);
        for (size_t i = first; i < end; ++i)
            if (std::optional<TScannedEntry> entry = ScanEntry(request, entries[i])) group.push_back(std::move(*entry));
        if (icons) {
            std::vector<std::string> files;
            // Unlisted rows are passed as empty strings so that the indexes stay aligned with the
            // group; those rows keep ImageIndex -1.
            for (const TScannedEntry& s : group) files.push_back(s.Listed ? s.Row.Loc : std::string());
            std::vector<int> indexes = icons->Lookup(files, pool);
            for (size_t i = 0; i < group.size(); ++i) {
                TScannedEntry& s = group[i];
                if (!s.Listed) continue;
                if (indexes[i] < 0 && fallback == -2) fallback = FallbackImageIndex(*request.Icons == TShellIconSize::Large);
                s.Row.ImageIndex = indexes[i] >= 0 ? indexes[i] : fallback;
            }
        }
        // available counts the rows handed on before this group. For example, with PageIcons 5 and
        // 3 rows handed earlier, the first 2 rows here get large icons. HasPageIcon is set even
        // when ShellIcon finds none.
        for (size_t i = 0; i < group.size() && available + i < request.PageIcons; ++i) {
            group[i].HasPageIcon = true;
            group[i].PageIcon = ShellIcon(group[i].Row.Loc, TShellIconSize::Large);
        }
        available += group.size();
        // Empty groups are not passed on, and group is cleared after the move so it can be reused.
        if (!group.empty()) found(std::move(group));
        group.clear();
    }
    return true;
}

int ScanInBatches(const TScanRequest& request, const std::function<bool()>& stop, THandOver<TScannedEntry>& rows,
                  const std::function<void()>& ask) {
    std::vector<TScannedEntry> batch;
    bool handedAny = false;
    ULONGLONG handedOver = ::GetTickCount64();
    auto handOver = [&] {
        // ask() runs only when Put reports true. handedAny makes the first group go out at once.
        if (rows.Put(batch)) ask();
        handedAny = true;
        handedOver = ::GetTickCount64();
    };
    // The pool gets threads only when icons are to be looked up.
    TComThreadPool pool(request.Icons ? TComThreadPool::DefaultThreads() : 0);
    int sections = 0;
    ScanCategory(request, pool, stop, [&](std::vector<TScannedEntry>&& group) {
        std::move(group.begin(), group.end(), std::back_inserter(batch));
        if (!handedAny || batch.size() >= kScanBatch || ::GetTickCount64() - handedOver >= kScanBatchMs) handOver();
    }, sections);
    // What was gathered is put whether or not the scan was stopped, and sections is returned
    // either way.
    rows.Put(batch);  // the completion takes the last ones
    return sections;
}

}  // namespace ad
