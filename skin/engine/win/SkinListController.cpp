// The skin list over the real skin folder and its thumbnails.
#include "skin/engine/win/SkinListController.h"

#include "base/Exception.h"
#include "base/Files.h"
#include "framework/SysUtils.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/engine/skinfile/SkinMessages.h"
#include "skin/engine/win/SkinUtilsWin.h"
#include "skin/engine/image/skPNG.h"
#include "skin/engine/win/SkinEngineLinks.h"

#include <cstring>

namespace ad::skin {

namespace {

// The skin folder as the system shows it.
class WindowsSkinFolder : public TSkinFolderSource {
public:
    bool FolderExists(const std::string& folder) override { return DirExists(folder); }
    // Lists every entry that the "*.*" search finds in folder, with directories flagged by their
    // attribute. The folder is joined to the pattern as it is, so it must already end with a
    // separator. The "." and ".." entries come through too; Rebuild drops them.
    std::vector<TSkinDirEntry> Entries(const std::string& folder) override {
        std::vector<TSkinDirEntry> entries;
        TDirSearch search;
        for (bool found = DirSearchFirst(folder + "*.*", search); found; found = DirSearchNext(search))
            entries.push_back({search.Name, (search.Attr & FILE_ATTRIBUTE_DIRECTORY) != 0});
        return entries;
    }
    bool FileExists(const std::string& fileName) override { return ad::FileExists(fileName); }
    // Only this engine's Exception is turned into false, and bytes stays untouched in that case;
    // any other exception from ReadFileBytes passes on to the caller.
    bool ReadFile(const std::string& fileName, std::vector<uint8_t>& bytes) override {
        try {
            bytes = ReadFileBytes(fileName);
            return true;
        } catch (const Exception&) {
            return false;
        }
    }
};

// The stored skins' names, in the order the manager's list keeps them.
std::vector<std::string> StoredNames(TSkinManager& manager) {
    std::vector<std::string> names;
    for (int i = 0; i < manager.InternalSkins.Count(); ++i) names.push_back(manager.InternalSkins[i].Name);
    return names;
}

}  // namespace

// Hands the stored names, the resolved skin folder and the system folder source to the ListSkins
// overload that takes a folder source; firstName is filled there.
std::vector<std::string> ListSkins(TSkinManager& manager, int kind, std::string& firstName) {
    WindowsSkinFolder folder;
    return ListSkins(StoredNames(manager), manager.SkinDirectoryPath(), kind, folder, firstName);
}

// A file that cannot be read fails here, before any parsing; otherwise ReadPreview decides whether
// the packed data carries a preview.
bool ReadPreviewFromFile(std::vector<uint8_t>& target, const std::string& fileName) {
    WindowsSkinFolder folder;
    std::vector<uint8_t> bytes;
    if (!folder.ReadFile(fileName, bytes)) return false;  // a missing file fails to open
    return ReadPreview(target, bytes.data(), bytes.size());
}

void TSkSkinListController::AddEntry(const std::string& name, const std::vector<uint8_t>& preview, bool hasPreview) {
    TEntry entry{name, -1};
    TImageList& images = Images();
    // The entry's index comes from the image count before and after the add, whichever way the
    // picture was added. For example, with 2 images before and a successful add, the count is 3
    // and the index is 2. A failed decode or add leaves -1.
    const int before = images.Count();
    if (hasPreview) {
        if (const auto& add = SkinEngineLinks().AddPngImage) {
            add(images, preview);
        } else {
            // A plain list: the picture fitted to the thumbnail size, with its alpha.
            TBitmap32 picture;
            if (LoadPngToBitmap(picture, preview.data(), preview.size())) {
                if (picture.Width() != ThumbnailWidth || picture.Height() != ThumbnailHeight) {
                    TBitmap32 scaled;
                    // Any other size is brought to 140 x 100, as with the stored skin's 70 x 50
                    // preview.
                    ResampleBitmap(picture.View(), scaled, ThumbnailWidth, 6, ThumbnailHeight);
                    picture = std::move(scaled);
                }
                DibSection32 dib(ThumbnailWidth, ThumbnailHeight);
                if (dib) {
                    // Copies width * height * 4 bytes, so the picture must now be exactly the
                    // thumbnail size. No mask is passed: the alpha travels in the pixels.
                    std::memcpy(dib.Bits(), picture.Data(), dib.PixelCount() * 4);
                    ::ImageList_Add(images.Handle(), dib.Get(), nullptr);
                }
            }
        }
    }
    if (images.Count() > before) entry.ImageIndex = images.Count() - 1;
    entries_.push_back(std::move(entry));
}

void TSkSkinListController::Rebuild() {
    // Nothing is rebuilt while a skin is loading. Entries and thumbnails are cleared first, so a
    // second Rebuild replaces the list rather than adding to it.
    if (SkinLoading()) return;
    entries_.clear();
    Images().Clear();
    std::vector<uint8_t> preview;
    for (int i = 0; i < manager_.InternalSkins.Count(); ++i) {
        const TSkinStoredSkin& skin = manager_.InternalSkins[i];
        // The preview buffer is shared by all entries; the hasPreview result keeps AddEntry from
        // using bytes left over from an earlier skin.
        AddEntry(skin.Name, preview, ReadPreview(preview, skin.Data().data(), skin.Data().size()));
    }
    WindowsSkinFolder folder;
    const std::string dir = manager_.SkinDirectoryPath();
    if (folder.FolderExists(dir)) {
        for (const TSkinDirEntry& e : folder.Entries(dir)) {
            std::string name;
            // Skips directories, empty names, dot names and any name PackedSkinName rejects (the
            // tests show "Upper.ASZ" rejected); name receives the name the list shows.
            if (e.Folder || e.Name.empty() || e.Name[0] == '.' || !PackedSkinName(e.Name, name)) continue;
            AddEntry(name, preview, ReadPreviewFromFile(preview, dir + e.Name));
        }
    }
    NotifyListUpdate();
}

void TSkSkinListController::AddListener(TWinControl* control) {
    // Null or destroying controls are ignored, and a control already listed is not added twice;
    // the check against the live list also prunes freed links.
    if (!control || control->Destroying()) return;
    for (TWinControl* listener : LiveListeners())
        if (listener == control) return;
    listeners_.emplace_back(control);
}

void TSkSkinListController::RemoveListener(TWinControl* control) {
    // Freed links are dropped along with the control taken off.
    std::erase_if(listeners_, [&](const TComponentLink<TWinControl>& link) { return !link || link.Get() == control; });
}

std::vector<TWinControl*> TSkSkinListController::LiveListeners() {
    // Links whose control is gone are removed for good. Controls that are still being destroyed
    // stay linked but are left out of the result.
    std::erase_if(listeners_, [](const TComponentLink<TWinControl>& link) { return !link; });
    std::vector<TWinControl*> live;
    for (const auto& link : listeners_)
        if (TWinControl* control = link.Get(); control && !control->Destroying()) live.push_back(control);
    return live;
}

// A listener may free another (or itself) on hearing: each is looked at
// again just before its turn.
void TSkSkinListController::NotifyListChanged() {
    // Iterates over a copy, because a listener's handler may add or remove listeners and so change
    // listeners_ during the loop.
    const std::vector<TComponentLink<TWinControl>> listeners = listeners_;
    for (const auto& link : listeners) {
        TWinControl* listener = link.Get();
        if (!listener || listener->Destroying()) continue;
        if (listener->HandleAllocated())
            ::PostMessageW(listener->Handle(), SKM_SKINCMD, SkinCommandWParam(SKC_SKINLISTCHANGED), 0);
        else
            listener->Perform(SKM_SKINCMD, SkinCommandWParam(SKC_SKINLISTCHANGED), 0);
    }
    // Drops the links of listeners freed during the notices.
    LiveListeners();
}

// Unlike NotifyListChanged, this is performed at once on every listener, including those with a
// window.
void TSkSkinListController::NotifyListUpdate() {
    const std::vector<TComponentLink<TWinControl>> listeners = listeners_;
    for (const auto& link : listeners)
        if (TWinControl* listener = link.Get(); listener && !listener->Destroying())
            listener->Perform(SKM_SKINCMD, SkinCommandWParam(SKC_SKINLISTUPDATE), 0);
    LiveListeners();
}

}  // namespace ad::skin
