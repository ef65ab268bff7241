// TSkEditWnd: skins edit-like windows (single- and multi-line edits, memos,
// list boxes) of the class library and of other programs. The frame and the
// scroll bars come from the skin's "EDIT" section (or the section given),
// the control's background and text colours follow the section's state
// (hot while focused), and the whole control paints into print DCs. The
// list-view, grid, tree-view and combo adapters build on it.
#pragma once

#include <memory>
#include <vector>

#include "skin/adapters/SkBaseWnd.h"
#include "skin/adapters/SkListSelection.h"

namespace ad::skin::adapters {

class TSkEditWnd : public TSkBaseWnd {
public:
    // The background colour in use (the section's, or the window colour).
    TColor BackColor() const { return backColor_; }
    // The manager's outline colour for a window without a class-library control.
    TColor OutlineColor() const { return outlineColor_; }
    // A class-library edit whose window is single-line.
    bool SingleLine() const { return singleLine_; }
    // New child windows appeared: the form adapts them when redrawing is on again.
    bool AdaptChildren() const { return adaptChildren_; }

    TSkEditWnd(TCreateKey key, HWND wnd, TSkinCommonData* skinData, TSkinManager* manager,
               const TSkSkinParams& params);

protected:

    void InitAdapter() override;
    std::unique_ptr<TSkinCommonData> CreateSkinData() override;
    // Keeps the control's Color, Font.Color and a published "FocusColor" for RestoreWindow.
    void SaveColors() override;
    // Puts back the colours saved when the adapter came.
    void RestoreWindow() override;
    // The section's colours for the state (hot while focused) into the control.
    void ApplySkinColors() override;
    void SkinnedWndProc(TMessage& m) override;
    void UnskinnedWndProc(TMessage& m) override;
    // The section's frame replaces the window's: the client takes what the
    // section leaves of it.
    bool WidensClientIntoFrame() const override { return true; }
    // The edit family's own rule: the style the control draws with stays on
    // a system that has visual styles, unless the section is a combo box's
    // (see the definition).
    bool TurnsVisualStyleOff(const TSkSkinParams& params, const TSkinCommonData* given) const override;

    // The whole window into a print DC: frame, bars, background, content.
    void PrintWindow(TMessage& m);
    // The section state the colours follow: 1 when highlighted and the section has it.
    int ColorState() const;
    void SetAdaptChildren(bool on) { adaptChildren_ = on; }
    void SetBackColor(TColor value) { backColor_ = value; }
    // A list box's selection is drawn as focused (its own focus).
    virtual bool SelectionFocused() const;

private:
    // A list box's messages show the skinned selection again after them.
    void ListBoxProc(TMessage& m, bool skinned);
    // The edit adapter's handling of a message, while skinning or not.
    void EditProc(TMessage& m, bool skinned);
    // A list box's selected items drawn from the skin over the system's
    // highlight: after the list box painted, or when what of its selection
    // shows changed (the list box paints those items at once, not in a
    // paint message).
    void ShowSkinSelection();
    // The same into a DC the list box printed its items into.
    void PrintSkinSelection(HDC dc);
    void RestoreColors();
    void PaintFrame(HDC dc);
    void SkinCommand(TMessage& m);

    TSkSkinParams params_;
    TColor savedColor_ = skNoColor, savedFontColor_ = skNoColor;
    bool hasFocusColor_ = false;  // the control publishes "FocusColor"
    TColor savedFocusColor_ = skNoColor;
    TColor backColor_ = skNoColor;
    TColor outlineColor_ = 0;
    bool singleLine_ = false;
    bool adaptChildren_ = false;
    bool applying_ = false;
    bool listBox_ = false;           // the window is a list box (or a combo's list)
    bool readingSelection_ = false;  // the list box answers what it shows
    int listDepth_ = 0;              // list box messages being handled, one inside another
    bool listPainted_ = false;       // the list box painted since its selection was last drawn
    TListSelectionView shownSelection_;
    std::vector<int> tabStops_;      // a list box's tab stops in pixels, as it was last given them
};

// The edit adapter of a scrolling control of the engine: with the data's
// skin active, a missing or destroyed adapter is made anew; without it the
// adapter is freed.
void UpdateEditAdapter(TSkinScrollWndData& data, TSkAdapterPtr<TSkEditWnd>& adapter);

}  // namespace ad::skin::adapters
