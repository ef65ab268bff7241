// The tray menu's program pictures (see MenuIcons.h).
#include "app/forms/MenuIcons.h"

#include <cstring>
#include <unordered_set>

#include "app/forms/ViewEntries.h"
#include "framework/Graphics.h"

namespace ad {

namespace {

// A copy of a picture drawn by IconToBitmap: a 32-bit top-down DIB section
// like it (the height GetObject reports has no sign to tell).
OwnedBitmap CopyPicture(HBITMAP source) {
    DIBSECTION ds{};
    if (!source || ::GetObjectW(source, sizeof ds, &ds) != sizeof ds || ds.dsBm.bmBitsPixel != 32 || !ds.dsBm.bmBits)
        return OwnedBitmap();
    DibSection32 copy(ds.dsBm.bmWidth, ds.dsBm.bmHeight);
    if (!copy) return OwnedBitmap();
    ::GdiFlush();
    std::memcpy(copy.Bits(), ds.dsBm.bmBits, copy.PixelCount() * sizeof(std::uint32_t));
    return copy.Release();
}

}  // namespace

TMenuIconPictures::TMenuIconPictures()
    : indexes_(TShellIconSize::Small), byIndex_(ShellIconsFollowIndex(TShellIconSize::Small)) {}

std::vector<OwnedBitmap> TMenuIconPictures::Draw(const std::vector<std::string>& files, TComThreadPool& pool) {
    std::vector<int> indexes = indexes_.Lookup(files, pool);
    // The files whose pictures are drawn now: the first of each index not
    // drawn before, or every one when the picture follows more than the index.
    std::vector<size_t> drawing;
    std::unordered_set<int> seen;
    for (size_t i = 0; i < files.size(); ++i)
        if (!byIndex_ || (!drawn_.count(indexes[i]) && seen.insert(indexes[i]).second)) drawing.push_back(i);
    std::vector<OwnedBitmap> made(drawing.size());
    pool.ForEach(drawing.size(), [&](size_t k) {
        size_t i = drawing[k];
        OwnedIcon icon = ShellIconAt(files[i], indexes[i], TShellIconSize::Small);
        made[k] = IconToBitmap(icon ? IconRef(icon) : FallbackIcon(), kSize);
    });
    std::vector<OwnedBitmap> pictures(files.size());
    if (!byIndex_) {
        for (size_t k = 0; k < drawing.size(); ++k) pictures[drawing[k]] = std::move(made[k]);
        return pictures;
    }
    for (size_t k = 0; k < drawing.size(); ++k) drawn_.emplace(indexes[drawing[k]], std::move(made[k]));
    for (size_t i = 0; i < files.size(); ++i) pictures[i] = CopyPicture(drawn_[indexes[i]].Get());
    return pictures;
}

}  // namespace ad
