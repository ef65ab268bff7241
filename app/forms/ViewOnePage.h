// View 1 of the main window: a page of five program slots and its pager. It
// keeps the available entries of the selected category as a scan hands them
// over, the large icons the scan looked up for the first page, and what each
// slot shows; the window binds the controls' events.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/forms/SkinnedControls.h"
#include "app/forms/ViewEntries.h"
#include "framework/ComCtrls.h"
#include "framework/ExtCtrls.h"
#include "framework/StdCtrls.h"

namespace ad {

class TViewOnePage {
public:
    static constexpr int kSlots = 5;

    // Builds the slots and the pager on page; owner (the window) owns the controls.
    TViewOnePage(TComponent* owner, TWinControl* page);

    std::array<TSkinPanel*, kSlots> slot;  // the frame of each slot
    std::array<TSkinLabel*, kSlots> app, des;
    std::array<TImage*, kSlots> pic;
    std::array<TSkinBitBtn*, kSlots> run;
    std::array<TSkinBitBtn*, 2 * kSlots> pinButtons;  // Button10..Button19: pin, unpin for each slot
    TSkinBitBtn *Button2, *Button3;
    TEdit* txtPage;
    TUpDown* UD;
    TSkinLabel* oud;
    // The expanded parameters of each slot's program.
    std::array<std::string, kSlots> SlotParam;

    // Forgets the entries and empties the slots: page 1 of 0.
    void Clear();
    // Adds entries in the scan's order, taking the large icons it looked up;
    // the pager follows. True when the page at the pager's position gained
    // entries it does not show yet.
    bool Append(std::vector<TScannedEntry>& found);
    // Shows the page at the pager's position (empty slots when !entries), the
    // pin buttons hidden when readOnly. A slot showing its entry already is
    // left alone, so that a page shown again as entries arrive does not flicker.
    void ShowPage(bool entries, bool readOnly);
    // Empties the five slots; the entries stay.
    void ClearSlots();
    // Shows or hides the pin buttons of the filled slots.
    void ShowPinButtons(bool readOnly);

    // The available entries of the selected category, in the order of their names.
    const std::vector<ViewEntry>& Entries() const { return entries_; }

private:
    // Each does nothing when the slot shows that already.
    void ClearSlot(int k);
    void FillSlot(int k, size_t entry, bool readOnly);
    // Shows or hides a slot's picture and texts (an empty slot hides them).
    void ShowSlotContent(int k, bool show);
    void SetPageCount(size_t entries);

    std::vector<ViewEntry> entries_;
    // The large icons the scan looked up for the first page, by the index of
    // their entry; each is taken by the slot that shows it.
    std::vector<std::optional<OwnedIcon>> pageIcons_;
    // What each slot shows (nothing when empty): every caption, visibility and
    // picture change repaints.
    std::array<std::optional<ViewEntry>, kSlots> slotShown_;
    std::array<bool, kSlots> slotCleared_{};  // false until the first clear
};

}  // namespace ad
