// Current cell, row selection and navigation.
#include <gtest/gtest.h>

#include "grid/testkit/GridTestFixture.h"

namespace ad::grid {
namespace {

using gridtest::TGridFixture;

struct TMultiFixture : TGridFixture {
    TMultiFixture() : TGridFixture(2, 8) { grid.SetOptions(goHeader | goSelectFullRow | goMultiSelect); }
    // Clicks on rows with modifiers: "5", "c3" (Ctrl), "s6" (Shift), "cs2" (both).
    void Click(const std::string& spec) {
        // Each leading letter adds a modifier and the digits that follow give the row: 'c' adds
        // gsCtrl and any other letter adds gsShift. For "cs2" the loop stops at k = 2 with shift =
        // gsCtrl | gsShift, and row 2 is clicked.
        unsigned shift = 0;
        size_t k = 0;
        for (; k < spec.size() && !isdigit(static_cast<unsigned char>(spec[k])); ++k)
            shift |= spec[k] == 'c' ? gsCtrl : gsShift;
        // Every click lands in column 0. With goSelectFullRow set, the column does not change
        // which row is selected.
        grid.SelectCell(0, std::stoi(spec.substr(k)), false, true, shift);
    }
};

TEST(GridSelectionTest, ClickSequences) {
    // anchor is the expected AnchorRow, which is -1 when no plain or Ctrl click has set one.
    // current is the expected CurrentRow.
    struct Case { std::vector<std::string> clicks; std::vector<int> selected; int anchor, current; };
    const Case cases[] = {
        {{"2"}, {2}, 2, 2},
        {{"2", "5"}, {5}, 5, 5},
        {{"2", "c5"}, {2, 5}, 5, 5},                  // Ctrl keeps the others
        {{"2", "c5", "c2"}, {5}, 2, 2},               // and toggles
        {{"2", "c5", "7"}, {7}, 7, 7},                // a later plain click clears all
        {{"2", "s5"}, {2, 3, 4, 5}, 2, 5},            // Shift from the anchor
        {{"6", "s3"}, {3, 4, 5, 6}, 6, 3},
        {{"0", "c6", "s4"}, {4, 5, 6}, 6, 4},          // Shift drops rows outside the range
        {{"0", "c6", "cs4"}, {0, 4, 5, 6}, 6, 4},      // Shift+Ctrl keeps them
        {{"s4"}, {}, -1, 4},                          // no anchor yet: nothing selected
    };
    for (const Case& c : cases) {
        // Each case gets a new fixture, so selection and anchor never carry over from one sequence
        // to the next.
        TMultiFixture f;
        for (const auto& click : c.clicks) f.Click(click);
        // seq is the click sequence, for example "2 c5 c2 ". It is streamed with each failure to
        // show which case broke.
        std::string seq;
        for (const auto& click : c.clicks) seq += click + " ";
        EXPECT_EQ(f.SelectedRows(), c.selected) << seq;
        EXPECT_EQ(f.grid.AnchorRow(), c.anchor) << seq;
        EXPECT_EQ(f.grid.CurrentRow(), c.current) << seq;
    }
}

TEST(GridSelectionTest, ShiftWithoutAnchorDeselectsRowsAfterIt) {
    TMultiFixture f;
    // Rows are flagged directly, so no anchor is set. A Shift click then clears only the flagged
    // rows after the clicked row: 6 goes, 1 stays.
    f.grid.SetRowSelected(6, true);
    f.grid.SetRowSelected(1, true);
    f.Click("s4");
    EXPECT_EQ(f.SelectedRows(), std::vector<int>{1});
}

TEST(GridSelectionTest, ModifiersNeedFullRowMultiSelect) {
    TGridFixture f(2, 6);
    // goSelectFullRow is left out. Ctrl then only moves the current cell and starts no
    // multi-selection.
    f.grid.SetOptions(goHeader | goMultiSelect);
    f.grid.SelectCell(0, 1, false, true, 0);
    f.grid.SelectCell(0, 3, false, true, gsCtrl);
    EXPECT_EQ(f.grid.CurrentRow(), 3);
    EXPECT_FALSE(f.grid.MultiSelecting());
    EXPECT_TRUE(f.SelectedRows().empty());  // cell selection sets no row flags
}

TEST(GridSelectionTest, VetoAndDisabledColumn) {
    TGridFixture f(2, 5);
    f.grid.SetOptions(goHeader | goSelectFullRow);
    f.grid.SetSelectedRow(1);
    int selects = 0;
    f.grid.OnSelectCell = [&](TRgCustomGridControl*, int, int) { ++selects; };
    f.grid.OnDeselectCell = [&](TRgCustomGridControl*, int, int) { ++selects; };
    // Rejects row 3 only. A vetoed move leaves row 1 current and selected, and fires neither the
    // select nor the deselect handler.
    f.grid.OnBeforeSelect = [](TRgCustomGridControl*, int, int row, bool& accept) { accept = row != 3; };
    f.grid.SelectCell(0, 3, false, true, 0);
    EXPECT_EQ(f.grid.CurrentRow(), 1);
    EXPECT_EQ(f.SelectedRows(), std::vector<int>{1});
    EXPECT_EQ(selects, 0);
    f.grid.Columns().Item(1)->Enabled = false;
    // The target column is disabled, so the whole move is refused: neither the column nor the row
    // changes.
    f.grid.SelectCell(1, 2, false, true, 0);
    EXPECT_EQ(f.grid.CurrentCol(), 0);
    EXPECT_EQ(f.grid.CurrentRow(), 1);
    // -1 clears the current row but keeps the current column.
    f.grid.SetSelectedRow(-1);
    EXPECT_EQ(f.grid.CurrentRow(), -1);
    EXPECT_EQ(f.grid.CurrentCol(), 0);
    f.grid.SetSelectedRow(5);  // past the last row: ignored
    EXPECT_EQ(f.grid.CurrentRow(), -1);
}

TEST(GridSelectionTest, NextAndPreviousRows) {
    TGridFixture f(2, 5);
    f.grid.SetOptions(goHeader | goSelectFullRow);
    // The grid has five rows, rows 0 to 4, and row 2 is hidden.
    f.grid.SetRowShown(2, false);
    f.grid.SetSelectedRow(1);
    f.grid.SelectNextRow();
    EXPECT_EQ(f.grid.CurrentRow(), 3);  // the hidden row is skipped
    // Row 3 moves to row 4, the last row.
    f.grid.SelectNextRow();
    // With these arguments the move wraps to row 0 and records exactly one forward focus move.
    f.grid.SelectNextRow(0, true, true);  // on the last row: leave and wrap
    EXPECT_EQ(f.grid.CurrentRow(), 0);
    EXPECT_EQ(f.window.FocusMoves, std::vector<bool>{true});
    f.grid.SelectPreviousRow();
    EXPECT_EQ(f.grid.CurrentRow(), 0);
    // goInput puts an input row above row 0. Moving up from row 0 then enters it, and moving down
    // leaves it again.
    f.grid.SetOptions(goHeader | goSelectFullRow | goInput);
    f.grid.SelectPreviousRow();
    EXPECT_TRUE(f.grid.InputRowActive());
    f.grid.SelectNextRow();
    EXPECT_FALSE(f.grid.InputRowActive());
    EXPECT_EQ(f.grid.CurrentRow(), 0);
}

TEST(GridSelectionTest, ColumnsTabAndSelectAll) {
    TGridFixture f(3, 3);
    f.grid.SetOptions(goHeader | goSelectFullRow | goMultiSelect);
    f.grid.SetSelectedRow(0);
    f.grid.TabForward(true);
    f.grid.TabForward(true);
    EXPECT_EQ(f.grid.CurrentCol(), 2);
    f.grid.TabForward(true);  // past the last column: next row, first column
    EXPECT_EQ(f.grid.CurrentCol(), 0);
    EXPECT_EQ(f.grid.CurrentRow(), 1);
    f.grid.TabBackward(true);
    EXPECT_EQ(f.grid.CurrentCol(), 2);
    EXPECT_EQ(f.grid.CurrentRow(), 0);
    // The handler may rewrite the target column. From column 2 the move would go to 1, but the
    // handler sends it to 0.
    f.grid.OnSelectionMove = [](TRgCustomGridControl*, int& col, int, TMoveSelectionKey) { col = 0; };
    f.grid.SelectPreviousColumn(mkArrows);
    EXPECT_EQ(f.grid.CurrentCol(), 0);
    // All three rows become flagged, which also switches the grid into multi-selection.
    f.grid.SelectAll();
    EXPECT_EQ(f.grid.SelectedCount(), 3);
    EXPECT_TRUE(f.grid.MultiSelecting());
}

}  // namespace
}  // namespace ad::grid
