// Header, mouse and keyboard interaction, and the column searches.
#include "grid/CustomGrid.h"

#include <algorithm>
#include <cstdlib>

namespace ad::grid {

// Wires the grid to its window and scroll bars, and installs SameTextCI. SameTextCI is the
// case-insensitive comparer that SearchColumn uses for its prefix matches.
TRgCustomGrid::TRgCustomGrid(IGridWindow& window, TRgCustomScrollBar& horzBar, TRgCustomScrollBar& vertBar)
    : TRgCustomGridControl(window, horzBar, vertBar),
      SameTextCI([](std::u16string_view a, std::u16string_view b) { return DefaultTextServices().SameTextNoCase(a, b); }) {
    SetColor(clWindow);
    // The horizontal steps here are used by the Left/Right keys in full-row mode and by the wheel,
    // which uses SmallChange, or LargeChange with Ctrl. VertBar's SmallChange is left as the base
    // control sets it.
    HorzBar.LargeChange = 10;
    HorzBar.SmallChange = 5;
    VertBar.LargeChange = 10;
}

TRgCustomGrid::~TRgCustomGrid() = default;

// --- hit tests

TGridBand TRgCustomGrid::BandAt(int X, int Y) const {
    // The checks run in a fixed order, so where bands overlap the earlier one wins. Each optional
    // band counts only when its option bit is set.
    auto in = [X, Y](const TRect& r) { return Contains(r, {X, Y}); };
    // In slide style only the header is told apart; every other point counts as cells, even one
    // outside the rows.
    if (GridStyle() == gsSlides) return (Options() & goHeader) && in(GetHeaderRect()) ? gbHeader : gbCells;
    if ((Options() & goHeader) && in(GetHeaderRect())) return gbHeader;
    if ((Options() & goInput) && in(GetInputRect())) return gbInput;
    if (in(GetRowsRect())) return gbCells;
    if ((Options() & goFooter) && in(GetFooterRect())) return gbFooter;
    if ((Options() & goIndicator) && in(GetIndicatorRect())) return gbIndicator;
    return gbNone;
}

// Walks the columns in display order (Positions) but returns the collection index. Both edges
// count, so a point on a shared boundary goes to the left-hand column. Hidden columns are skipped,
// and the result is -1 when no visible column covers X.
int TRgCustomGrid::ColumnAt(int X) const {
    const TRgColumns& columns = Columns();
    for (int k = 0; k < columns.Count(); ++k) {
        TRgCustomColumn* c = columns.Positions(k);
        if (!c->Visible()) continue;
        int left = c->ClientLeft();
        if (X >= left && X <= left + c->Width()) return columns.IndexOf(c);
    }
    return -1;
}

bool TRgCustomGrid::CellAt(int X, int Y, int& ACol, int& ARow) const {
    // ACol is set before the bounds test, so the caller still gets the column when the point lies
    // outside the rows and the result is false.
    ACol = ColumnAt(X);
    ARow = -1;
    TRect rows = GetRowsRect();
    if (X < 0 || X >= rows.Right || Y < rows.Top || Y >= rows.Bottom) return false;
    int y = rows.Top, count = RowCount();
    // Rows are walked from TopRow down, each taking its step plus the row spacing, and hidden rows
    // take no space. For example, with rows.Top 40 and bands of 22, Y 70 falls in the second shown
    // row (62..83).
    for (int r = TopRow(); r < count && y <= Y; ++r) {
        if (!IsRowShown(r)) continue;
        int band = GetRowStep(r) + LineWidths().RowSpacing;
        if (Y >= y && Y < y + band) {
            ARow = r;
            break;
        }
        y += band;
    }
    // In slide style one row holds several columns laid out as a slide, so the column from
    // ColumnAt is dropped and found again from the slide cell rects.
    if (GridStyle() == gsSlides && ARow >= 0) {
        // The column whose slide bounds hold the point, relative to its slide.
        ACol = -1;
        int top = GetRowTop(ARow);
        for (int k = 0; k < Columns().Count() && ACol < 0; ++k) {
            TRgCustomColumn* c = Columns().Positions(k);
            TRect r = GetSlideCellRect(*c, top);
            if (c->Visible() && Contains(r, {X, Y})) ACol = Columns().IndexOf(c);
        }
    }
    return ACol >= 0 && ARow >= 0;
}

// The grab zone runs from 3 pixels left to 2 pixels right of a column's right edge; an edge at 180
// gives 177..182. Columns with coFixedSize never offer a handle.
int TRgCustomGrid::ResizeHandleAt(int X) const {
    const TRgColumns& columns = Columns();
    int fixedRight = IndicatorSize() + columns.FixedWidth();
    for (int k = 0; k < columns.Count(); ++k) {
        TRgCustomColumn* c = columns.Positions(k);
        if (!c->Visible() || (c->Options() & coFixedSize)) continue;
        int e = c->ClientLeft() + c->Width();
        // A scrolling column whose edge has slid under the indicator and fixed columns cannot be
        // seen there, so it offers no handle.
        if (!c->IsFixed() && e < fixedRight) continue;
        if (e - 3 <= X && X <= e + 2) return columns.IndexOf(c);
    }
    return -1;
}

// The drop band is the strip above the rows, as wide as the header but never past the client area.
// Releasing a dragged column outside it may hide the column in MouseUp.
bool TRgCustomGrid::InColumnDropBand(int X, int Y) const {
    return Y >= 0 && Y < GetRowsRect().Top && X >= 0 && X <= std::min(GetHeaderRect().Right, Window.ClientSize().cx);
}

// Returns the position the dragged column would take, or its own position when the drop changes
// nothing. Hidden columns are passed over, except the dragged one itself.
int TRgCustomGrid::DropTarget(TRgCustomColumn* Dragged, int X) const {
    const TRgColumns& columns = Columns();
    int own = Dragged->Position();
    TRgCustomColumn* before = nullptr;
    for (int k = 0; k < columns.Count(); ++k) {
        TRgCustomColumn* c = columns.Positions(k);
        if (!c->Visible() && c != Dragged) continue;
        int left = c->ClientLeft(), right = left + c->Width();
        if (X >= left && X <= right) {
            if (c == Dragged) return own;
            int target;
            // The right half of a column means after it and the left half means before it; the +1
            // and the before column account for the dragged column leaving its slot. With the
            // dragged column at 1, the right half of column 3 gives 3 and the left half gives the
            // visible column before it, 2. With the dragged column at 4, the right half of column
            // 2 gives 3 and the left half gives 2.
            if (X > right - c->Width() / 2) target = c->Position() + (own >= c->Position() ? 1 : 0);
            else target = c->Position() >= own && before ? before->Position() : c->Position();
            // A target past the fixed columns is refused while the column under the mouse starts
            // inside the indicator and fixed area; this also covers scrolling columns slid under
            // it.
            if (target >= columns.FixedCount() && left < IndicatorSize() + columns.FixedWidth()) return own;
            return std::min(target, columns.Count() - 1);
        }
        before = c;
    }
    return own;
}

// Only with goLockFixedCols are the fixed columns protected: a fixed column cannot be dragged out,
// and no column can be dropped among them.
bool TRgCustomGrid::DropAllowed(TRgCustomColumn* Dragged, int Target) const {
    if (!(Options() & goLockFixedCols)) return true;
    int fixed = Columns().FixedCount();
    return Target >= fixed && Dragged->Position() >= fixed;
}

int TRgCustomGrid::RowBorderAt(int X, int Y) const {
    // Works only in the indicator strip and with goRowResizing. A row's grab zone is its bottom
    // edge and the 2 pixels above it, and the scan stops at the first shown row that starts below
    // the rows area.
    if (!(Options() & goRowResizing) || X > IndicatorWidth) return -1;
    TRect rows = GetRowsRect();
    for (int r = TopRow(); r < RowCount(); ++r) {
        if (!IsRowShown(r)) continue;
        int top = GetRowTop(r);
        if (top >= rows.Bottom) break;
        int border = top + GetRowHeight(r);
        if (Y >= border - 2 && Y <= border) return r;
    }
    return -1;
}

// --- mouse

TColumnPlay* TRgCustomGrid::PlayOf(TRgCustomColumn* Column) {
    // Plays are made lazily, one per column, and kept in plays_ for later calls. A column for
    // which MakeColumnPlay gives nothing is not recorded, so it is asked again next time.
    for (auto& entry : plays_)
        if (entry.first == Column) return entry.second.get();
    auto play = MakeColumnPlay(Column);
    if (!play) return nullptr;
    plays_.emplace_back(Column, std::move(play));
    return plays_.back().second.get();
}

bool TRgCustomGrid::PrepareColumnPlay(int Column, int Row, bool AskBeforeEdit, const TRect& CellRect) {
    // With AskBeforeEdit, OnBeforeEdit can veto by clearing accept. On success the play knows its
    // cell, has the cell info filled in, and passes its changes back through AcceptPlayValue.
    if (AskBeforeEdit) {
        bool accept = true;
        Fire(OnBeforeEdit, Column, Row, accept);
        if (!accept) return false;
    }
    TRgCustomColumn* column = ColumnPtr(Column);
    TColumnPlay* play = column ? PlayOf(column) : nullptr;
    if (!play) return false;
    play->Col = Column;
    play->Row = Row;
    play->CellRect = CellRect;
    GetCellInfo(Column, Row, *play);
    play->OnChanged = [this](TColumnPlay* p) { AcceptPlayValue(p); };
    return true;
}

void TRgCustomGrid::FitColumnToCells(int Column) {
    TRgCustomColumn* column = ColumnPtr(Column);
    // Columns without that feature bit are left untouched. The width stays -1 unless the measuring
    // callback runs and BestFitWidth returns a non-negative width, and only then is it applied.
    if (!column || !(column->GetColumnFeatures() & 8)) return;
    int width = -1;
    Window.MeasureWith([&](ICanvas& canvas) { width = BestFitWidth(column, canvas, false); });
    if (width >= 0) column->SetWidth(width);
}

void TRgCustomGrid::MouseDown(TGridMouseButton Button, unsigned Shift, int X, int Y, bool DoubleClick) {
    if (Button == gmbRight) {
        if (LeftDragRunning()) {
            // The other button cancels a drag of the left one, as it does the
            // system's own drag loops: the drag ends without its effect, the
            // mouse goes free and the press does nothing more.
            EndDragWithoutEffect();
            Window.SetMouseCapture(false);
            return;
        }
        rowMoveFrom_ = -1;  // a row move armed but not started is forgotten
    }
    // Middle presses and empty grids are ignored. pressPoint_ is the origin from which MouseMove
    // measures the drag thresholds.
    if (Columns().Count() == 0 || Button == gmbMiddle) return;
    pressPoint_ = TPoint{X, Y};
    TGridBand band = BandAt(X, Y);
    if (band == gbHeader) {
        if (Button != gmbLeft) return;
        int handle = ResizeHandleAt(X);
        // A double click on a resize handle fits the column to its cells. Elsewhere in the header
        // it only fires OnHeaderDblClick, with -1 when no column is under the mouse.
        if (DoubleClick) {
            if (handle >= 0) {
                FitColumnToCells(handle);
                return;
            }
            Fire(OnHeaderDblClick, ColumnAt(X));
            return;
        }
        // Starts a column resize. resizeLine_ is drawn one pixel inside the right edge, and the
        // mouse is captured so moves keep arriving outside the window.
        if (handle >= 0) {
            resizeColumn_ = handle;
            resizeDelta_ = 0;
            TRgCustomColumn* c = Columns().Item(handle);
            resizeLine_ = c->ClientLeft() + c->Width() - 1;
            Window.InvertVertLine(resizeLine_);
            Window.SetMouseCapture(true);
            return;
        }
        // Only a clickable column (coCanClick) is pressed. Otherwise moveCandidate_ is cleared, so
        // dragging and sorting a column also need coCanClick.
        int col = ColumnAt(X);
        moveCandidate_ = col;
        if (col >= 0 && (Columns().Item(col)->Options() & coCanClick)) {
            pressedColumn_ = col;
            Display().PressedColumn = col;
            RefreshColumn(Columns().Item(col), 3);
            Window.SetMouseCapture(true);
        } else {
            moveCandidate_ = -1;
        }
        return;
    }
    if (band != gbCells && band != gbIndicator) return;
    // A double click on a row border in the indicator sizes that row to its content.
    if (band == gbIndicator && Button == gmbLeft && DoubleClick) {
        int border = RowBorderAt(X, Y);
        if (border >= 0) {
            AutoSizeRow(border);
            return;
        }
    }
    // A single press on a row border starts a row resize, with an inverted line at the row's
    // bottom that follows the mouse.
    if (band == gbIndicator && Button == gmbLeft && !DoubleClick) {
        int border = RowBorderAt(X, Y);
        if (border >= 0) {
            resizeRow_ = border;
            resizeRowLine_ = GetRowTop(border) + GetRowHeight(border);
            Window.InvertHorzLine(resizeRowLine_);
            Window.SetMouseCapture(true);
            return;
        }
    }
    if (IsEditing()) {
        // An open edit is taken first; a typed input row becomes a row.
        bool input = EditingInput();
        AcceptEdit();
        if (input) AddInputRow();
    }
    // EndEditing runs even after AcceptEdit, so any editor is closed before the new cell is
    // chosen.
    EndEditing();
    int col = -1, row = -1;
    if (band == gbIndicator) {
        TRect rows = GetRowsRect();
        // On the indicator the row is found by probing at the rows' left edge, and the click keeps
        // the current column.
        CellAt(std::max(rows.Left, 0), Y, col, row);
        col = CurrentCol();
    } else {
        CellAt(X, Y, col, row);
    }
    if (row < 0) return;
    if (DoubleClick) {
        if (col >= 0) Fire(OnCellDblClick, col, row);
        return;
    }
    if (col < 0) return;
    // Ctrl and Shift reach SelectCell only when multi-selection is possible.
    unsigned shift = MultiSelectPossible() ? (Shift & (gsCtrl | gsShift)) : 0;
    SelectCell(col, row, false, true, shift);
    // A newly current row that is only partly visible is scrolled into full view.
    if (CurrentRow() == row && row > LastFullyVisibleRow()) ScrollToRow(row);
    Fire(OnCellClick, col, row);
    // Arms a row move; MouseMove starts it only after 5 pixels of travel.
    if (Button == gmbLeft && band == gbCells && (Options() & goRowMoving)) rowMoveFrom_ = row;
    TRgCustomColumn* column = Columns().Item(col);
    TRect cell;
    GetCellRect(col, row, cell);
    // In a tree column, a left click in the level slot of a row with children toggles that row and
    // goes no further. The slot is measured from the cell's left edge past its highlight.
    if (Button == gmbLeft && column->TreeColumn) {
        TTreeCellInfo tree;
        PrepareCellDisplay(col, row, tree);
        if (tree.Active && tree.ChildCount > 0) {
            TRect slot = TreeLevelRect(TRect{cell.Left + LineWidths().LeftHighlight, cell.Top, cell.Right, cell.Bottom},
                                       tree.Level);
            if (Contains(slot, {X, Y})) {
                TogglePlayRow(row);
                return;
            }
        }
    }
    // An editable column hands the press to its play, in cell coordinates, once OnBeforeEdit
    // agrees. The second PlayOf call returns the cached play.
    if (Button == gmbLeft && !ReadOnly && ((column->Options() & coEditing) || (column->GetColumnFeatures() & 1)) &&
        PlayOf(column) && PrepareColumnPlay(col, row, true, cell))
        PlayOf(column)->MouseDown(X - cell.Left, Y - cell.Top);
}

void TRgCustomGrid::MouseMove(unsigned, int X, int Y) {
    // The running drag decides what a move does, checked as row resize, column resize, row move,
    // column move, then plain hovering. Each drag returns early.
    if (resizeRow_ >= 0) {
        // At least 8 pixels below the row's top.
        int line = std::max(Y, GetRowTop(resizeRow_) + 8);
        // Inverting the old line a second time erases it before the new one is drawn.
        if (line != resizeRowLine_) {
            Window.InvertHorzLine(resizeRowLine_);
            Window.InvertHorzLine(line);
            resizeRowLine_ = line;
        }
        return;
    }
    if (resizeColumn_ >= 0) {
        TRgCustomColumn* c = Columns().Item(resizeColumn_);
        // Left() is in content coordinates, so scrolling columns add the scroll position to X;
        // fixed columns do not scroll.
        int s = c->IsFixed() ? 0 : HorzScrollPos();
        int delta = X + s - c->Left() - c->Width();
        // With Left 100, Width 80, X 200 and no scroll, delta is 20 and the line sits at 199. The
        // clamp keeps the width at MinWidth or more; MinWidth 30 lets delta fall to -50 at least.
        delta = std::max(delta, c->MinWidth - c->Width());
        int line = c->Left() + c->Width() + delta - 1 - s;
        if (line != resizeLine_) {
            Window.InvertVertLine(resizeLine_);
            Window.InvertVertLine(line);
            resizeLine_ = line;
        }
        resizeDelta_ = delta;
        return;
    }
    if (rowMoveFrom_ >= 0) {
        // A row move needs more than 5 pixels of travel in either direction; a column move (below)
        // needs more than 3.
        if (!rowMoving_ && (std::abs(X - pressPoint_.X) > 5 || std::abs(Y - pressPoint_.Y) > 5)) {
            rowMoving_ = true;
            Window.SetMouseCapture(true);
            Window.SetCursorShape(crRowDrag);
        }
        if (rowMoving_) {
            int drop = RowDropAt(Y);
            // At the first or last row on screen the rows scroll by one.
            if (drop >= 0 && drop <= TopRow() && TopRow() > GetFirstShownRow()) ScrollVertBy(-1);
            else if (drop > LastFullyVisibleRow() && LastFullyVisibleRow() < GetLastShownRow()) ScrollVertBy(1);
            // RefreshMarker reads dropRow_, so calling it before and after the change repaints
            // both the old marker and the new one.
            if (drop != dropRow_) {
                RefreshMarker();
                dropRow_ = drop;
                RefreshMarker();
            }
            return;
        }
    }
    if (moveCandidate_ >= 0 && !moving_ && !(Options() & goDisableColumnMoving) &&
        !(Columns().Item(moveCandidate_)->Options() & coDisableMoving) &&
        (std::abs(X - pressPoint_.X) > 3 || std::abs(Y - pressPoint_.Y) > 3)) {
        moving_ = true;
        Window.SetMouseCapture(true);
    }
    if (moving_) {
        TRgCustomColumn* dragged = Columns().Item(moveCandidate_);
        bool inHeader = InColumnDropBand(X, Y);
        int target = DropTarget(dragged, X);
        bool allowed = inHeader && DropAllowed(dragged, target);
        Window.SetCursorShape(allowed ? crGridDefault : crColumnNoDrag);
        // The floating header follows the mouse, centred, its bottom 4 pixels
        // below it; the arrows mark the boundary the column would move to.
        int w = dragged->Width(), h = HeaderSize();
        // For X 300, Y 10, a column width of 80 and a header of 20, the box is {260, -6, 340, 14}.
        dragBox_ = TRect{X - w / 2, Y + 4 - h, X - w / 2 + w, Y + 4};
        dropArrowX_ = -1;
        // Moving right, the arrow marks the target column's right edge; moving left, its left
        // edge. No arrow shows when the drop is refused or changes nothing.
        if (allowed && target != dragged->Position()) {
            TRgCustomColumn* at = Columns().Positions(target);
            dropArrowX_ = target > dragged->Position() ? at->ClientLeft() + at->Width() : at->ClientLeft();
        }
        Window.ShowColumnDrag(*dragged, dragBox_, dropArrowX_);
        return;
    }
    UpdateHint(X, Y);
    TGridBand band = BandAt(X, Y);
    if (band == gbHeader) {
        Window.SetCursorShape(ResizeHandleAt(X) >= 0 ? crHorzSplit : crGridDefault);
        int col = ColumnAt(X);
        // Hot-column tracking runs only with that style flag. Both the column being left and the
        // one being entered are repainted.
        if ((Display().GetStyleFlags() & 1) && col != hotColumn_) {
            TRgCustomColumn* old = ColumnPtr(hotColumn_);
            hotColumn_ = col;
            Display().HotColumn = col;
            if (old) RefreshColumn(old, 3);
            if (ColumnPtr(col)) RefreshColumn(ColumnPtr(col), 3);
        }
    } else {
        Window.SetCursorShape(band != gbIndicator     ? crGridDefault
                              : RowBorderAt(X, Y) >= 0 ? crVertSplit
                                                      : crIndicatorSelect);
    }
}

void TRgCustomGrid::EndHeaderPress() {
    // The pressed state is cleared first, then the column that was pressed, if any, is repainted.
    TRgCustomColumn* pressed = ColumnPtr(pressedColumn_);
    pressedColumn_ = -1;
    Display().PressedColumn = -1;
    if (pressed) RefreshColumn(pressed, 3);
}

void TRgCustomGrid::MouseUp(TGridMouseButton Button, unsigned, int X, int Y) {
    if (Button == gmbRight) {
        // The right button, held since before a drag of the left one began,
        // let go: the drag goes on, and keeps the mouse.
        if (LeftDragRunning()) return;
        Window.SetMouseCapture(false);
        EndEditing();
        return;
    }
    Window.SetMouseCapture(false);
    // The release is checked against each drag in turn. Each branch clears its state before
    // acting, so events fired during the action see no drag running.
    if (rowMoving_) {
        RefreshMarker();
        int from = rowMoveFrom_, drop = dropRow_;
        rowMoving_ = false;
        rowMoveFrom_ = dropRow_ = -1;
        Window.SetCursorShape(crGridDefault);
        if (drop < 0) return;
        // The drop index names the row the marker sits above. Moving down, the row's own removal
        // shifts that by one: from 2 with drop 5 lands at 4, while from 5 with drop 2 lands at 2.
        int to = drop > from ? drop - 1 : drop;
        if (!RowMoveAllowed(from, to)) return;
        MoveRow(from, to);
        Fire(OnAfterRowMove, from, to);
        // The moved row becomes current, keeping the current column.
        SelectCell(CurrentCol(), to, false, true, 0);
        return;
    }
    rowMoveFrom_ = -1;
    if (resizeRow_ >= 0) {
        Window.InvertHorzLine(resizeRowLine_);
        int row = resizeRow_;
        resizeRow_ = -1;
        // The new height runs from the row's top to the released line, which MouseMove kept at
        // least 8 pixels down.
        SetRowHeight(row, resizeRowLine_ - GetRowTop(row));
        resizeRowLine_ = -1;
        return;
    }
    if (resizeColumn_ >= 0) {
        Window.InvertVertLine(resizeLine_);
        TRgCustomColumn* c = Columns().Item(resizeColumn_);
        resizeColumn_ = -1;
        resizeLine_ = -1;
        // The width grows by the last delta MouseMove saw, and the other columns may then be
        // auto-sized around c.
        c->SetWidth(c->Width() + resizeDelta_);
        Columns().AutoSizeColumns(c);
        return;
    }
    if (moving_) {
        TRgCustomColumn* dragged = Columns().Item(moveCandidate_);
        EndColumnDrag();
        moving_ = false;
        moveCandidate_ = -1;
        Window.SetCursorShape(crGridDefault);
        bool inHeader = InColumnDropBand(X, Y);
        int target = DropTarget(dragged, X);
        // Dropped in the header band on an allowed spot, the column moves. Dropped outside the
        // band with goCanHideColumn, it is hidden. Otherwise nothing changes.
        if (inHeader && DropAllowed(dragged, target)) {
            if (target != dragged->Position()) Columns().Move(dragged->Position(), target);
        } else if (!inHeader && (Options() & goCanHideColumn)) {
            dragged->SetVisible(false);
        }
        EndHeaderPress();
        Invalidate();
        return;
    }
    // For a plain click, OnHeaderClick fires for the pressed column even when the release lands
    // elsewhere. Sorting needs the release over the same column.
    int pressed = pressedColumn_, candidate = moveCandidate_;
    moveCandidate_ = -1;
    if (pressed >= 0) {
        Fire(OnHeaderClick, pressed);
        EndHeaderPress();
    }
    TGridBand band = BandAt(X, Y);
    if (band == gbHeader && candidate >= 0 && ColumnAt(X) == candidate) {
        TRgCustomColumn* c = Columns().Item(candidate);
        if (c->Options() & coCanSort) {
            // A sorted column flips between ascending and descending; an unsorted one becomes
            // sorted.
            if (c->Sorted()) c->SetSortKind(c->SortKind == skAscending ? skDescending : skAscending);
            else c->SetSorted(true);
        }
    } else if (band == gbFooter) {
        int col = ColumnAt(X);
        if (col >= 0) Fire(OnFooterClick, col);
    }
}

bool TRgCustomGrid::LeftDragRunning() const {
    // True while any drag begun with the left button holds the mouse. A row move that is only
    // armed (rowMoveFrom_ set) does not count.
    return pressedColumn_ >= 0 || moving_ || resizeColumn_ >= 0 || resizeRow_ >= 0 || rowMoving_;
}

// Losing capture mid-drag abandons the drag without applying it.
void TRgCustomGrid::MouseCaptureLost() { EndDragWithoutEffect(); }

// Erases every drag's on-screen traces and resets its state without applying any move, resize or
// drop. When nothing is running, it only clears the armed and candidate states.
void TRgCustomGrid::EndDragWithoutEffect() {
    if (rowMoving_) {
        RefreshMarker();
        rowMoving_ = false;
        dropRow_ = -1;
        Window.SetCursorShape(crGridDefault);
    }
    rowMoveFrom_ = -1;
    if (resizeRow_ >= 0) {
        Window.InvertHorzLine(resizeRowLine_);
        resizeRow_ = resizeRowLine_ = -1;
    }
    if (resizeColumn_ >= 0) {
        Window.InvertVertLine(resizeLine_);
        resizeColumn_ = resizeLine_ = -1;
        resizeDelta_ = 0;
    }
    if (moving_) {
        EndColumnDrag();
        moving_ = false;
        Window.SetCursorShape(crGridDefault);
        Invalidate();
    }
    moveCandidate_ = -1;
    if (pressedColumn_ >= 0) EndHeaderPress();
}

void TRgCustomGrid::EndColumnDrag() {
    dragBox_ = TRect{};
    dropArrowX_ = -1;
    Window.HideColumnDrag();
}

// --- moving rows

bool TRgCustomGrid::RowMoveAllowed(int From, int To) {
    int count = RowCount();
    if (From < 0 || To < 0 || From >= count || To >= count || From == To) return false;
    // A row has children when the next row sits at a deeper level.
    auto hasChildren = [&](int row) { return row + 1 < count && GetRowLevel(row + 1) > GetRowLevel(row); };
    if (GetRowLevel(From) > 0 || hasChildren(From)) return false;
    // Where the row lands: after the row at To when it moves down, before it
    // when it moves up; never inside another row's subtree.
    if (To > From ? (To + 1 < count && GetRowLevel(To + 1) > 0) : GetRowLevel(To) > 0) return false;
    bool accept = true;
    Fire(OnRowMove, From, To, accept);
    return accept;
}

// Returns the index of the row the drop boundary lies above: the upper half of a row gives that
// row and the lower half gives the next. For a row at y 100 with a band of 20, Y 105 gives r and Y
// 112 gives r+1. Below the last shown row the result is count.
int TRgCustomGrid::RowDropAt(int Y) const {
    TRect rows = GetRowsRect();
    if (Y < rows.Top || Y >= rows.Bottom) return -1;
    int y = rows.Top, count = RowCount();
    for (int r = TopRow(); r < count; ++r) {
        if (!IsRowShown(r)) continue;
        int band = GetRowStep(r) + LineWidths().RowSpacing;
        if (Y < y + band) return Y >= y + band / 2 ? r + 1 : r;
        y += band;
    }
    return count;
}

int TRgCustomGrid::RowMoveMarkerY() const {
    // The marker sits at the drop row's top, raised by the top highlight width. The result is -1
    // when no row move is showing one.
    if (!rowMoving_ || dropRow_ < 0) return -1;
    return GetRowTop(dropRow_) - LineWidths().TopHighlight;
}

void TRgCustomGrid::RefreshMarker() {
    int y = RowMoveMarkerY();
    // Invalidates a strip from 5 pixels above to 5 below the marker across the client width, which
    // covers the arrows PaintOverlay draws 4 pixels either side.
    if (y >= 0) Window.InvalidateRect(TRect{0, y - 5, Window.ClientSize().cx, y + 6});
}

// Draws a 2-pixel red line across the rows at the marker, with a triangle at each end pointing
// inward.
void TRgCustomGrid::PaintOverlay(ICanvas& Canvas) {
    int y = RowMoveMarkerY();
    if (y < 0) return;
    TRect rows = GetRowsRect();
    int l = rows.Left, r = rows.Right;
    Canvas.FillRect(TRect{l, y - 1, r, y + 1}, clRed);
    Canvas.Polygon({{l, y - 4}, {l + 4, y}, {l, y + 4}}, clRed, clRed);
    Canvas.Polygon({{r - 1, y - 4}, {r - 5, y}, {r - 1, y + 4}}, clRed, clRed);
}

void TRgCustomGrid::AutoSizeRow(int ARow) {
    int height = -1;
    Window.MeasureWith([&](ICanvas& canvas) { height = RowAutoHeight(ARow, canvas); });
    // Only a positive measured height is applied.
    if (height > 0) SetRowHeight(ARow, height);
}

// --- hints

THintChoice TRgCustomGrid::ChooseHint(int X, int Y) {
    // Header and footer hints come from the column part's Hint. A cell gets a text-fit hint when
    // its text is too wide for the column, and otherwise its own cell hint. A choice left at
    // hkNone means no hint.
    THintChoice choice;
    TSize client = Window.ClientSize();
    TGridBand band = BandAt(X, Y);
    if (band == gbHeader || band == gbFooter) {
        TRgCustomColumn* c = ColumnPtr(ColumnAt(X));
        if (!c) return choice;
        const TColumnPart& part = band == gbHeader ? static_cast<const TColumnPart&>(c->Header) : c->Footer;
        if (part.Hint.empty()) return choice;
        choice.Kind = band == gbHeader ? hkHeader : hkFooter;
        choice.Col = Columns().IndexOf(c);
        choice.Text = part.Hint;
        // Header hints appear just below the header and footer hints 2 pixels below the client's
        // bottom, both at the column's left edge.
        choice.At = TPoint{c->ClientLeft(), band == gbHeader ? HeaderSize() + 2 : client.cy + 2};
        choice.MaxWidth = client.cx;
        return choice;
    }
    int col = -1, row = -1;
    if (band != gbCells || !CellAt(X, Y, col, row)) return choice;
    TRgCustomColumn* column = Columns().Item(col);
    TRect cell;
    GetCellRect(col, row, cell);
    choice.Col = col;
    choice.Row = row;
    if (column->Options() & coShowTextFitHint) {
        std::u16string text = GetTipText(col, row);
        // OnApplyCell may change the text before it is measured with the cell's own font.
        Fire(OnApplyCell, col, row, text);
        int width = -1;
        Window.MeasureWith([&](ICanvas& canvas) {
            ApplyCellFont(canvas, col, row, CellStateOf(col, row));
            width = canvas.TextExtent(text).cx;
        });
        // The hint shows when the column is less than 5 pixels wider than the text; text 120 wide
        // in a 122-wide column qualifies.
        if (!text.empty() && width >= 0 && column->Width() < width + 5) {
            choice.Kind = hkTextFit;
            choice.Text = text;
            choice.At = TPoint{cell.Left, cell.Top};
            choice.MaxWidth = client.cx;
            return choice;
        }
    }
    std::u16string hint = GetCellHint(col, row);
    if (hint.empty()) return choice;
    choice.Kind = hkCell;
    choice.Text = hint;
    // Cell hints sit 20 pixels above the cell, at its right edge but never past the client width,
    // and wrap at 250.
    choice.At = TPoint{std::min(cell.Left + column->Width(), client.cx), cell.Top - 20};
    choice.MaxWidth = 250;
    return choice;
}

void TRgCustomGrid::UpdateHint(int X, int Y) {
    THintChoice choice = ChooseHint(X, Y);
    // HintAllowed may suppress a hint. An unchanged kind and cell keep the current hint, so moving
    // within one cell does not hide and reshow it.
    if (choice.Kind != hkNone && !Window.HintAllowed(choice.Kind == hkTextFit)) choice = THintChoice{};
    if (choice.Kind == hint_.Kind && choice.Col == hint_.Col && choice.Row == hint_.Row) return;
    if (hint_.Kind != hkNone) Window.HideHint();
    hint_ = choice;
    if (hint_.Kind != hkNone) Window.ShowHint(hint_.At, hint_.MaxWidth, hint_.Text);
}

void TRgCustomGrid::CancelHint() {
    if (hint_.Kind != hkNone) Window.HideHint();
    hint_ = THintChoice{};
}

void TRgCustomGrid::MouseLeave() {
    CancelHint();
    TRgCustomColumn* hot = ColumnPtr(hotColumn_);
    hotColumn_ = -1;
    Display().HotColumn = -1;
    if (hot) RefreshColumn(hot, 3);
    Fire(OnMouseLeave);
}

// Any change of focus abandons presses, hovers, column resizes and drags without applying them. It
// then repaints what shows focus: the indicator and either the selected rows or the current cell.
void TRgCustomGrid::FocusChanged(bool GotFocus) {
    if (!GotFocus) CancelHint();
    pressedColumn_ = moveCandidate_ = hotColumn_ = -1;
    Display().PressedColumn = Display().HotColumn = -1;
    if (resizeColumn_ >= 0) Window.InvertVertLine(resizeLine_);
    resizeColumn_ = -1;
    if (moving_) EndColumnDrag();
    moving_ = false;
    // RefreshMarker must run while rowMoving_ is still set, or RowMoveMarkerY would return -1 and
    // the old marker would stay painted.
    RefreshMarker();
    rowMoving_ = false;
    rowMoveFrom_ = dropRow_ = -1;
    RepaintArea(gaIndicator);
    if (Options() & goSelectFullRow) {
        // Only the rows on screen, plus one partly visible row below them, are checked.
        for (int r = TopRow(); r < RowCount() && r <= LastFullyVisibleRow() + 1; ++r)
            if (IsRowSelected(r)) RefreshRow(r);
    } else {
        RefreshCell(CurrentCol(), CurrentRow());
    }
}

// --- keyboard

bool TRgCustomGrid::KeyDown(int Key, unsigned Shift) {
    // Returns true when HandleNavigationKey consumed the key by zeroing its copy.
    CancelHint();
    int key = Key;
    HandleNavigationKey(key, Shift);
    return key == 0;
}

void TRgCustomGrid::HandleNavigationKey(int& Key, unsigned Shift) {
    // Handled keys are set to 0 on exit; keys left alone return early with Key unchanged.
    if (Options() & goDisableKeys) return;
    if (IsEditing() && (Key == gkEnd || Key == gkHome || (Key >= gkLeft && Key <= gkDown))) return;  // the editor's
    bool ctrl = (Shift & gsCtrl) != 0;
    switch (Key) {
        case gkTab:
            if (Shift & gsShift) TabBackward(true);
            else TabForward(true);
            break;
        case gkPrior: {
            // PageUp skips hidden rows at the top. At scroll position 0 it selects the first row,
            // from below the top row it jumps to the top row, and otherwise it moves up a page.
            int top = TopRow();
            while (top < RowCount() && !IsRowShown(top)) ++top;
            if (VertBar.Position() == 0) SelectFirstRow();
            else if (CurrentRow() > top) SetSelectedRow(top);
            else {
                MoveSelection(-std::max(FullyVisibleRowCount(), 1));
                ScrollToRow(CurrentRow());
            }
            break;
        }
        case gkNext: {
            // PageDown does nothing when the bar is already at its end (Max 99, Position 80,
            // PageSize 20), yet the key still counts as handled.
            if (VertBar.Max() < VertBar.Position() + VertBar.PageSize() && VertBar.Max() > 0) break;
            int lastFull = LastFullyVisibleRow();
            int page = std::max(FullyVisibleRowCount(), 1);
            // The selection first jumps to the last fully visible row and then pages. With fewer
            // than a page of shown rows below, it goes straight to the last shown row.
            if (CurrentRow() < lastFull) SetSelectedRow(lastFull);
            else if (ShownRowsBetween(CurrentRow() + 1, RowCount()) < page) SetSelectedRow(GetLastShownRow());
            else {
                MoveSelection(page);
                ScrollToRow(CurrentRow());
            }
            break;
        }
        case gkHome:
        case gkEnd: {
            bool home = Key == gkHome;
            // With multi-selection, Home selects every shown row from the first to the current one
            // and End from the current one to the last, before the move.
            if (MultiSelectPossible() && CurrentRow() >= 0 && RowCount() > 0) {
                int lo = home ? 0 : CurrentRow(), hi = home ? CurrentRow() : RowCount() - 1;
                for (int r = lo; r <= hi; ++r)
                    if (IsRowShown(r)) SetRowSelected(r, true);
            }
            if (HomeEndBehaviour == hebTopBottom) {
                if (Columns().IsValidIndex(CurrentCol())) {
                    if (home) SelectFirstRow(Shift);
                    else SelectLastRow(Shift);
                }
            } else if (home) {
                SelectFirstColumn();
            } else {
                SelectLastColumn();
            }
            break;
        }
        case gkLeft:
        case gkRight:
            // Columns are stepped unless whole rows are selected without a marked cell. In that
            // case the keys scroll sideways by SmallChange instead.
            if (InputRowActive() || !(Options() & goSelectFullRow) || (AppearanceOptions() & aoIndicateSelectedCell)) {
                if (Key == gkLeft) SelectPreviousColumn(mkArrows);
                else SelectNextColumn(mkArrows);
            } else {
                HorzBar.SetPosition(HorzBar.Position() + (Key == gkLeft ? -HorzBar.SmallChange : HorzBar.SmallChange));
            }
            break;
        case gkUp: SelectPreviousRow(Shift); break;
        case gkDown: SelectNextRow(Shift); break;
        case gkA:
            if (!ctrl) return;
            SelectAll();
            break;
        default: return;
    }
    Key = 0;
}

void TRgCustomGrid::KeyPress(char16_t Key) {
    // Characters go, in this order, to an editable column's play, to a cell or input editor, or to
    // incremental search. Nothing happens while a cell is being edited.
    if ((Options() & goDisableKeys) || Key == 27 || EditedCol() >= 0) return;
    // Return either commits the input row and restarts its editing, or, with WantReturns, moves
    // the selection in SelectionMoveDirection.
    if (Key == 13) {
        if (InputRowActive() && InputEnterMode == imAllways) {
            // The pending input becomes a row; the input cell starts again.
            AddInputRow();
            EditInputCell(CurrentCol(), std::u16string());
            if (Editor()) Editor()->SelectAll();
        } else if (WantReturns && !InputRowActive()) {
            switch (SelectionMoveDirection) {
                case mdUp: SelectPreviousRow(); break;
                case mdDown: SelectNextRow(); break;
                case mdLeft: SelectPreviousColumn(mkEnter); break;
                case mdRight: SelectNextColumn(mkEnter); break;
                default: break;
            }
        }
        return;
    }
    int col = CurrentCol();
    TRgCustomColumn* column = ColumnPtr(col);
    // A play takes the key only for an existing row outside the input row, and only after
    // OnBeforeEdit agrees.
    if (column && (InputRowActive() || (CurrentRow() >= 0 && CurrentRow() < RowCount()))) {
        if (!ReadOnly && !InputRowActive() && ((column->Options() & coEditing) || (column->GetColumnFeatures() & 1)) &&
            PlayOf(column)) {
            TRect cell;
            GetCellRect(col, CurrentRow(), cell);
            if (PrepareColumnPlay(col, CurrentRow(), true, cell)) PlayOf(column)->KeyPress(Key);
            return;
        }
    }
    if (Key == 9) return;
    // An edit key opens the input cell or, for a coEditing column, the current cell, with the key
    // as its first input.
    if (column && column->IsEditKey(Key)) {
        if (InputRowActive()) {
            EditInputCellByKey(col, Key);
            return;
        }
        if (column->Options() & coEditing) {
            EditCellByKey(col, CurrentRow(), Key);
            return;
        }
    }
    if (InputRowActive() || (column && (column->Options() & coEditing)) || RowCount() == 0) return;
    // Only the first column with coSearchColumn is searched.
    int searchColumn = -1;
    for (int k = 0; k < Columns().Count(); ++k)
        if (Columns().Item(k)->Options() & coSearchColumn) {
            searchColumn = k;
            break;
        }
    if (searchColumn < 0) return;
    std::uint32_t now = Window.TickCount();
    // Characters typed within 700 ticks of the last one extend searchBuffer_, and a longer pause
    // starts a new word. The unsigned subtraction stays correct when the tick count wraps.
    if (now - lastSearchKey_ >= 700) searchBuffer_.clear();
    lastSearchKey_ = now;
    searchBuffer_.push_back(Key);
    // The search starts below the current row and wraps round to it.
    SearchColumn(searchColumn, searchBuffer_, false);
}

void TRgCustomGrid::MouseWheel(int Delta, unsigned Shift) {
    // A negative Delta scrolls down by SmallChange, or LargeChange with Ctrl, clamped to the last
    // position. In report style with no vertical bar it scrolls sideways instead.
    if (EditedCol() >= 0 || Delta == 0) return;
    bool ctrl = (Shift & gsCtrl) != 0;
    bool report = GridStyle() == gsReport;
    if (Delta < 0) {
        if (VertBar.Max() > 0 && !VertBar.AtEnd()) {
            int step = ctrl ? VertBar.LargeChange : VertBar.SmallChange;
            // Max 99 with PageSize 20 gives a last position of 80.
            int last = std::max(VertBar.Max() - VertBar.PageSize() + 1, 0);
            VertBar.SetPosition(std::min(VertBar.Position() + step, last));
        } else if (report && !VertBar.Visible() && HorzBar.Max() > 0) {
            int last = std::max(HorzBar.Max() - HorzBar.PageSize() + 1, 0);
            HorzBar.SetPosition(std::min(HorzBar.Position() + (ctrl ? HorzBar.LargeChange : HorzBar.SmallChange), last));
        }
    } else {
        // Scrolling up clamps at position 0.
        if (VertBar.Max() > 0) VertBar.SetPosition(std::max(VertBar.Position() - (ctrl ? VertBar.LargeChange : VertBar.SmallChange), 0));
        else if (report && HorzBar.Max() > 0)
            HorzBar.SetPosition(std::max(HorzBar.Position() - (ctrl ? HorzBar.LargeChange : HorzBar.SmallChange), 0));
    }
}

// --- size

void TRgCustomGrid::ClientResized(const TSize& OldSize, bool Scaling) {
    // A width change not caused by scaling moves the slides and re-sizes auto-sized columns. A
    // negative old size means there is none to compare with.
    if (EditingCell()) EndEditing();
    const TSize size = Window.ClientSize();
    if (size.cx != OldSize.cx && !Scaling) {
        if (OldSize.cx >= 0) Columns().ShiftSlides(OldSize.cx, size.cx);
        Columns().AutoSizeColumns();
    }
    UpdateHorzScrollBar();
    // A scale change brings rows back once they have their new heights (RowsScaled).
    if (OldSize.cy >= 0 && size.cy > OldSize.cy && !Scaling) BringBackRowsAbove();
    UpdateVertScrollBar();
    Invalidate();
}

void TRgCustomGrid::RowsScaled() {
    BringBackRowsAbove();
    UpdateVertScrollBar();
    Invalidate();
}

// --- searches

bool TRgCustomGrid::SearchColumn(int Column, const std::u16string& Text, bool FromStart) {
    // Finds the first shown row whose text in Column starts with Text, ignoring case; "ab" matches
    // "Abc" but not "xab". An empty Text matches any shown row.
    int count = RowCount();
    if (count == 0 || !Columns().IsValidIndex(Column)) return false;
    auto matches = [&](int r) {
        if (!IsRowShown(r)) return false;
        if (Text.empty()) return true;
        std::u16string cell = GetCellText(Column, r);
        if (cell.size() < Text.size()) return false;
        return SameTextCI(std::u16string_view(cell).substr(0, Text.size()), Text);
    };
    int found = -1;
    int selected = CurrentRow();
    // Without FromStart, the scan starts after the current row and wraps round, so the current row
    // is tried last.
    if (FromStart || selected < 0 || selected >= count) {
        for (int r = 0; r < count && found < 0; ++r)
            if (matches(r)) found = r;
    } else {
        for (int r = selected + 1; r < count && found < 0; ++r)
            if (matches(r)) found = r;
        for (int r = 0; r <= selected && found < 0; ++r)
            if (matches(r)) found = r;
    }
    if (found < 0) return false;
    SetSelectedRow(found);
    // Scrolling is skipped while the grid is updating.
    if (!Updating()) ScrollToRow(found);
    return true;
}

bool TRgCustomGrid::SearchAllColumns(const std::u16string& Text) {
    // Each hit moves the selection, so the last column with a match decides where it ends.
    for (int k = 0; k < Columns().Count(); ++k) SearchColumn(k, Text, false);
    return false;
}

}  // namespace ad::grid
