// Selected items in the skin: the body of a selected item from the skin's
// SELECTION section (its focused state while the list has the focus, or the
// palette's selection colour without the section), and the selected items of
// a system-drawn list box painted over what the list box drew, whose own
// selection comes in the system's highlight colour.
#pragma once

#include <windows.h>

#include <vector>

#include "skin/engine/image/SkinBitmaps.h"
#include "skin/engine/skinfile/SkinTables.h"

namespace ad::skin::adapters {

// The selection's body over all of image: the SELECTION section in state 1
// (focused) or 0, with its mask; the palette's selection colour without it.
void PaintSelectionBody(const TImageView32& image, const TSkinTables& skin, bool focused);

// The selected items' text colour, as a colour reference.
COLORREF SelectionInk(const TSkinTables& skin, bool focused);

// A list box or a combo's list, of the system's class or one built on it.
bool IsListBoxWindow(HWND wnd);

// A list box whose items the system draws (no owner-drawn items), so that
// its selection shows in the system's highlight colour.
bool SystemDrawnListBox(HWND wnd);

// A message after which a list box shows its items as before, or has only
// marked them for its next paint: a question, or a change of its items.
bool LeavesListShown(UINT msg);

// What of a list box's selection shows: the visible items selected, the
// caret, the focus and the first item shown. A change of it means the list
// box painted items in the system's colours.
struct TListSelectionView {
    std::vector<int> Selected;
    int Caret = -1;
    int Top = 0;
    bool Focused = false;
    bool operator==(const TListSelectionView&) const = default;
};

// focused: how the selection is drawn (a combo's list shows its combo's focus).
TListSelectionView ReadListSelection(HWND list, bool focused);

// The selected items of view painted into dc (client coordinates): the
// selection's body, the item's text in the selection's ink (with the list
// box's tab stops in pixels, as ListBoxTabStopPixels gives them; none: the
// default ones), and the focus rectangle where the list box draws one.
void PaintListSelection(HWND list, HDC dc, const TListSelectionView& view, const TSkinTables& skin,
                        const std::vector<int>& tabStops = {});

}  // namespace ad::skin::adapters
