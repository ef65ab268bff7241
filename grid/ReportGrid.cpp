// The report grid's rows and cells, footers and delimited text.
#include "grid/ReportGrid.h"

#include <algorithm>
#include <set>

#include "base/Exception.h"
#include "base/Files.h"
#include "grid/CellConvert.h"
#include "grid/DelimitedText.h"

namespace ad::grid {

namespace {
// Rows of a text file go through the grid's own row and cell operations.
class TGridSink : public IDelimitedSink {
public:
    explicit TGridSink(TReportGrid& grid) : grid_(grid) {}
    // Each parsed row goes through the grid's own AddRow, so column default values are applied and
    // OnDataChange fires for every row, while the surrounding update scope holds back the repaint.
    void AddRow() override { grid_.AddRow(1); }
    void SetCellText(int col, int row, const std::u16string& text) override { grid_.SetCellText(col, row, text); }
    void LoadProgress(int col, int row) override {
        // Progress is reported only when a handler is set; the handler receives the grid, not the
        // sink.
        if (grid_.OnLoadProgress) grid_.OnLoadProgress(&grid_, col, row);
    }

private:
    TReportGrid& grid_;
};

// Keeps the update counter raised for the length of a bulk operation.
class TUpdateScope {
public:
    // The counter is raised on construction and lowered with EndUpdate(true) in the destructor, so
    // it is lowered even when the scope is left by an exception; copying is deleted so that one
    // BeginUpdate is matched by exactly one EndUpdate.
    explicit TUpdateScope(TRgCustomGridControl& grid) : grid_(grid) { grid_.BeginUpdate(); }
    ~TUpdateScope() { grid_.EndUpdate(true); }
    TUpdateScope(const TUpdateScope&) = delete;
    TUpdateScope& operator=(const TUpdateScope&) = delete;

private:
    TRgCustomGridControl& grid_;
};
}  // namespace

// The cell store reads the grid's column list and takes the given text services, which also supply
// the default format settings below.
TReportGrid::TReportGrid(IGridWindow& window, TRgCustomScrollBar& horzBar, TRgCustomScrollBar& vertBar,
                         ITextServices* text)
    : TRgCustomGrid(window, horzBar, vertBar),
      cells_(std::make_unique<TCells>(this, &Columns(), text)) {
    // New rows in the store take the grid's current row size as their height.
    cells_->DefaultRowHeight = RowSize();
    // While an update is open, cell changes neither repaint the cell nor fire OnChange.
    cells_->OnCellChanged = [this](TCells*, int col, int row) {
        if (Updating()) return;
        RefreshCell(col, row);
        Fire(OnChange, col, row);
    };
    // Without an OnCompare handler, the compare value is left as the store set it.
    cells_->OnCompareCells = [this](TCells*, TCell* a, TCell* b, std::int32_t& compare) {
        if (OnCompare) OnCompare(this, a, b, compare);
    };
    // Footer captions need format settings, so the text services' settings are used when none were
    // given.
    if (!FormatSettings) FormatSettings = &cells_->TextServices().Settings();
}

TReportGrid::~TReportGrid() {
    // The store goes before the columns it reads.
    cells_.reset();
}

// --- ICellGrid

TColor TReportGrid::GetCellPaintColor(int col, int row, TCell&) { return TRgCustomGridControl::GetCellPaintColor(col, row); }
TColor TReportGrid::GetCellTextColor(int col, int row, TCell&) { return TRgCustomGridControl::GetCellTextColor(col, row); }

// --- rows

bool TReportGrid::IsRowShown(int ARow) const {
    // An index out of range counts as not shown instead of raising.
    return ARow >= 0 && ARow < cells_->RowCount && cells_->RowAt(ARow).Shown();
}

bool TReportGrid::IsRowSelected(int ARow) const {
    return ARow >= 0 && ARow < cells_->RowCount && cells_->RowAt(ARow).Selected;
}

// Rows out of range, such as -1, measure at the grid's RowSize before the handler sees them; a
// handler answer of -5, for example, comes back as 0.
int TReportGrid::GetRowHeight(int ARow) const {
    int height = RowSize();
    if (ARow >= 0 && ARow < cells_->RowCount) height = cells_->RowAt(ARow).Height;
    if (OnMeasuringRowHeight) OnMeasuringRowHeight(const_cast<TReportGrid*>(this), ARow, height);
    // A handler may answer a negative height; rows never run backwards.
    return std::max(height, 0);
}

// Returns -1 for a row that is not there.
int TReportGrid::GetDisplayTag(int ARow) const {
    return ARow >= 0 && ARow < cells_->RowCount ? cells_->RowAt(ARow).DisplayTag : -1;
}

int TReportGrid::GetRowLevel(int ARow) const {
    return ARow >= 0 && ARow < cells_->RowCount ? cells_->RowAt(ARow).Level : 0;
}

void TReportGrid::SetRowSelected(int ARow, bool Selected) {
    // Leaving an unchanged row alone saves a repaint.
    if (ARow < 0 || ARow >= cells_->RowCount || cells_->RowAt(ARow).Selected == Selected) return;
    cells_->GetRow(ARow)->Selected = Selected;
    RefreshRow(ARow);
}

// Both ends must be valid rows, but they may come in either order; the repainted band runs from
// the higher row (never above TopRow) to the bottom of the lower row, clipped to the rows area.
// For example, From 8, To 3 and TopRow 5 repaint rows 5 through 8.
void TReportGrid::SetRowsSelected(int From, int To, bool Selected) {
    if (From < 0 || To < 0 || From >= cells_->RowCount || To >= cells_->RowCount) return;
    for (int r = std::min(From, To); r <= std::max(From, To); ++r)
        if (cells_->RowAt(r).Selected != Selected) cells_->GetRow(r)->Selected = Selected;
    if (Updating()) return;
    TRect band = GetRowRect(std::max(std::min(From, To), TopRow()));
    band.Bottom = GetRowRect(std::max(From, To)).Bottom;
    band.Left = 0;
    TRect rows = GetRowsRect();
    band.Top = std::max(band.Top, rows.Top);
    band.Bottom = std::min(band.Bottom, rows.Bottom);
    if (band.Bottom > band.Top) Window.InvalidateRect(band);
}

void TReportGrid::SetRowSize(int Value) {
    TRgCustomGridControl::SetRowSize(Value);
    // Keeps the store's height for new rows in step with the grid.
    cells_->DefaultRowHeight = RowSize();
}

void TReportGrid::ChangeScale(int M, int D) {
    // M equal to D changes nothing, and a D of zero or less would divide by zero or flip the
    // sizes.
    if (M == D || D <= 0) return;
    BeginUpdate();
    TRgCustomGridControl::ChangeScale(M, D);
    // Row heights are scaled together with the grid, inside one update, so there is a single
    // repaint.
    cells_->ScaleRowHeights(M, D);
    cells_->DefaultRowHeight = RowSize();
    EndUpdate();
}

// Moves the pixels from the row's top to the bottom of the rows area down (when the row appears)
// or up (when it goes) by its height plus the row spacing; for example, a height of 20 and a
// spacing of 1 scroll by 21. Rows above TopRow move nothing, but the scroll bar is still updated.
void TReportGrid::ScrollRowInOut(int ARow, int Height, bool Appears) {
    if (Updating()) return;
    int step = Height + LineWidths().RowSpacing;
    if (ARow >= TopRow()) {
        TRect rows = GetRowsRect();
        int top = GetRowTopUpTo(ARow, rows.Bottom) - LineWidths().TopHighlight;
        if (top < rows.Bottom) {
            TRect area{0, std::max(top, rows.Top), Window.ClientSize().cx, rows.Bottom};
            Window.ScrollArea(0, Appears ? step : -step, area);
        }
    }
    UpdateVertScrollBar();
}

int TReportGrid::AddRow(int Count) {
    // A count below one adds nothing and answers the previously added row.
    if (Count < 1) return lastAdded_;
    int oldCount = cells_->RowCount;
    cells_->AddRows(Count);
    ApplyDefaultValues(oldCount, cells_->RowCount);
    if (!Updating()) {
        // In a framed grid the old last row is repainted, so that its bottom frame line is redrawn
        // now that a row follows it.
        if (GridLinesStyle() == lsFramed && (Options() & goGrid) && cells_->RowCount > 1 && oldCount > 0)
            RefreshRow(oldCount - 1);
        TRect rows = GetRowsRect();
        // The repaint starts at the first new row, or at the top of the rows area when the new
        // rows lie above TopRow.
        int top = oldCount >= TopRow() ? GetRowTopUpTo(oldCount, rows.Bottom) - LineWidths().TopHighlight : rows.Top;
        if (top < rows.Bottom) Window.InvalidateRect(TRect{0, std::max(top, rows.Top), rows.Right, rows.Bottom});
    }
    // Answers the last row of the batch: adding 3 rows to 10 gives 12.
    lastAdded_ = cells_->RowCount - 1;
    lastShownRow_ = cells_->RowCount - 1;
    if (!Updating()) UpdateVertScrollBar();
    Fire(OnDataChange, dcAddRow, lastAdded_);
    return lastAdded_;
}

// Fills the half-open range [FromRow, ToRow) through SetCellText, so bounds are checked; columns
// with an empty default are skipped.
void TReportGrid::ApplyDefaultValues(int FromRow, int ToRow) {
    if (!(Options() & goUseDefaultValues)) return;
    for (int r = FromRow; r < ToRow; ++r)
        for (int c = 0; c < Columns().Count(); ++c)
            if (!Columns().Item(c)->DefaultValue.empty()) SetCellText(c, r, Columns().Item(c)->DefaultValue);
}

// The child goes straight after ARow, or after all its descendants when AsLast is set; for
// example, row 4 with 3 descendants and AsLast places it at row 8.
int TReportGrid::AddChildRow(int ARow, bool AsLast) {
    int descendants = cells_->GetDescendantCount(ARow);  // raises for a row that is not there
    // Editing ends before the indexes shift under the editor.
    CancelEditing();
    int pos = ARow + 1 + (AsLast ? descendants : 0);
    cells_->InsertChildRow(ARow, pos);
    ApplyDefaultValues(pos, pos + 1);
    bool shown = IsRowShown(pos);
    // The top row and, when the child is shown, the scroll position move by one without scrolling,
    // so the view stays put.
    if (topRow_ >= pos) {
        // The rows in view stay where they are.
        ++topRow_;
        if (shown) {
            VertBar.SuppressScroll = true;
            VertBar.SetPosition(VertBar.Position() + 1);
            VertBar.SuppressScroll = false;
        }
    } else if (shown) {
        ScrollRowInOut(pos, RowSize(), true);
    }
    RecomputeShownRange();
    // The current row and the anchor keep pointing at their own rows.
    if (currentRow_ >= pos) ++currentRow_;
    if (anchorRow_ >= pos) ++anchorRow_;
    if (!Updating()) {
        // A parent that has just got its first child is repainted, so that its expand button
        // appears.
        if (IsRowShown(ARow) && cells_->RowAt(ARow).ChildCount == 1) RefreshRow(ARow);
        UpdateVertScrollBar();
    }
    lastAdded_ = pos;
    Fire(OnDataChange, dcAddChildRow, pos);
    return pos;
}

bool TReportGrid::IsRowExpanded(int ARow) const {
    return ARow >= 0 && ARow < cells_->RowCount && cells_->RowAt(ARow).Expanded;
}

int TReportGrid::GetChildCount(int ARow) const {
    return ARow >= 0 && ARow < cells_->RowCount ? cells_->RowAt(ARow).ChildCount : 0;
}

void TReportGrid::SetRowExpanded(int ARow, bool Expanded) {
    // Nothing happens for an unchanged state, and OnExpand is not fired; a changed row without
    // descendants still fires OnExpand.
    if (ARow < 0 || ARow >= cells_->RowCount || cells_->RowAt(ARow).Expanded == Expanded) return;
    cells_->GetRow(ARow)->Expanded = Expanded;
    RefreshRow(ARow);
    int descendants = cells_->GetDescendantCount(ARow);
    if (descendants > 0) {
        CancelEditing();
        // Parents come before their children, so each row's parent already
        // has its final state: a collapsed descendant hides its block.
        for (int r = ARow + 1; r <= ARow + descendants; ++r) {
            TRow* parent = cells_->RowAt(r).ParentRow;
            // A descendant is reachable only if its parent is expanded and reachable itself.
            cells_->SetRowParentExpanded(r, parent && parent->Expanded && parent->ParentExpanded);
        }
        RowsShownChanged(ARow);
    }
    Fire(OnExpand, ARow);
}

// First is the first row whose state changed; it decides below between a full repaint and a
// repaint of the rows area.
void TReportGrid::RowsShownChanged(int First) {
    int count = cells_->RowCount;
    // For example, with top row 5 hidden, rows 6 and 7 hidden and row 8 shown, row 8 becomes the
    // top row.
    if (topRow_ < count && !IsRowShown(topRow_)) {
        // The top row went: the next shown row takes its place, or the one
        // before it at the end of the rows.
        int next = topRow_ + 1;
        while (next < count && !IsRowShown(next)) ++next;
        if (next >= count) {
            next = topRow_;
            while (next > 0 && !IsRowShown(next)) --next;
        }
        topRow_ = next;
    }
    if (cells_->ShownRowCount == 0) topRow_ = 0;
    RecomputeShownRange();
    if (!Updating()) UpdateVertScrollBar();  // the range first: the position is kept within it
    // The scroll position counts the shown rows above the top row and is set without scrolling the
    // window.
    int above = ShownRowsBetween(0, topRow_);
    if (VertBar.Position() != above) {
        VertBar.SuppressScroll = true;
        VertBar.SetPosition(above);
        VertBar.SuppressScroll = false;
    }
    if (Updating()) return;
    // A change above the top row repaints the whole control.
    if (First < topRow_) Invalidate();
    else RepaintArea(gaRows);
}

// ARow is both input and output: it comes back as the parent's index, or -1 for a top-level row or
// an invalid one. NextSibling is the next row at the same level before a shallower row, or -1. For
// example, with levels 0,1,1,0, row 1 has sibling 2, and row 2 has none because row 3 is
// shallower.
void TReportGrid::GetRowRelations(int& ARow, int& NextSibling) const {
    NextSibling = -1;
    if (ARow < 0 || ARow >= cells_->RowCount) {
        ARow = -1;
        return;
    }
    // While painting, answers are cached per row, so that drawing tree lines does not scan the
    // rows again for every cell.
    if (paintDepth_ > 0) {
        auto known = paintRelations_.find(ARow);
        if (known != paintRelations_.end()) {
            NextSibling = known->second.NextSibling;
            ARow = known->second.Parent;
            return;
        }
    }
    int level = cells_->RowAt(ARow).Level;
    for (int r = ARow + 1; r < cells_->RowCount; ++r) {
        int l = cells_->RowAt(r).Level;
        if (l < level) break;
        if (l == level) {
            NextSibling = r;
            break;
        }
    }
    // A parent stands above its children: look there first.
    const TRow* parent = cells_->RowAt(ARow).ParentRow;
    int parentIndex = -1;
    if (parent) {
        for (int r = ARow - 1; r >= 0 && parentIndex < 0; --r)
            if (cells_->IsRow(r, parent)) parentIndex = r;
        for (int r = ARow + 1; r < cells_->RowCount && parentIndex < 0; ++r)
            if (cells_->IsRow(r, parent)) parentIndex = r;
    }
    if (paintDepth_ > 0) paintRelations_.emplace(ARow, TRowRelations{parentIndex, NextSibling});
    ARow = parentIndex;
}

void TReportGrid::PaintStarted() {
    // The cache lives for one outermost paint pass; nested calls keep it, and each call must be
    // paired with PaintEnded.
    if (paintDepth_++ == 0) paintRelations_.clear();
}

void TReportGrid::PaintEnded() {
    if (--paintDepth_ == 0) paintRelations_.clear();
}

// Fills the tree drawing info for a row; an invalid row leaves Info untouched.
void TReportGrid::PrepareCellDisplay(int, int ARow, TTreeCellInfo& Info) {
    if (ARow < 0 || ARow >= cells_->RowCount) return;
    const TRow* row = &cells_->RowAt(ARow);
    Info.Active = true;
    Info.Row = ARow;
    Info.Level = row->Level;
    Info.ChildCount = row->ChildCount;
    Info.Expanded = row->Expanded;
    Info.FirstShown = ARow == GetFirstShownRow();
    int parent = ARow, next = -1;
    GetRowRelations(parent, next);
    Info.LastSibling = next < 0;
    // A relations callback already present in Info is kept.
    if (!Info.Relations) Info.Relations = [this](int& r, int& n) { GetRowRelations(r, n); };
}

// Copies the column's color, font style and font color onto every cell of the column, overwriting
// per-cell formatting; an invalid index is ignored.
void TReportGrid::ApplyColumnDefault(int ACol) {
    if (!Columns().IsValidIndex(ACol)) return;
    TRgCustomColumn* column = Columns().Item(ACol);
    const FontSpec& font = column->Font();
    for (int r = 0; r < cells_->RowCount; ++r) {
        TCell* cell = cells_->GetCell(ACol, r);
        cell->Color = column->Color();
        cell->FontStyle = font.Style;
        cell->FontColor = font.Color;
    }
    RefreshColumn(column, 1);
}

void TReportGrid::TogglePlayRow(int ARow) {
    if (ARow >= 0 && ARow < cells_->RowCount) SetRowExpanded(ARow, !IsRowExpanded(ARow));
}

// Unlike AddRow, applies no column defaults, fires no OnDataChange and repaints the whole control.
void TReportGrid::AppendRows(int Count) {
    if (Count < 1) return;
    cells_->AddRows(Count);
    lastAdded_ = lastShownRow_ = cells_->RowCount - 1;
    Invalidate();
    if (!Updating()) UpdateVertScrollBar();
}

void TReportGrid::InsertRows(int Pos, int Count) {
    if (Count < 1) return;
    CancelEditing();
    // A position of -3 becomes 0, and one past the end appends.
    Pos = std::clamp(Pos, 0, cells_->RowCount);
    // Rows inserted above the first shown row become the new first shown row, and also the new top
    // row when the view is scrolled to the top.
    if (Pos < firstShownRow_) {
        firstShownRow_ = Pos;
        if (VertBar.Position() == 0) topRow_ = Pos;
    }
    // Taken before the insert, while Pos is still compared with the old top row.
    bool aboveTop = Pos < topRow_;
    cells_->InsertRows(Pos, Count);
    if (aboveTop) {
        // The rows in view stay where they are.
        topRow_ += Count;
        VertBar.SuppressScroll = true;
        VertBar.SetPosition(VertBar.Position() + Count);
        VertBar.SuppressScroll = false;
    }
    // The rows are scrolled in one by one only when they land in or below the view.
    for (int k = 0; k < Count && !aboveTop; ++k)
        ScrollRowInOut(Pos + k, GridStyle() == gsSlides ? SlideSize() : RowSize(), true);
    // For example, with last shown row 9 and Count 2, inserting at 12 gives 13, and inserting at 4
    // gives 11.
    if (lastShownRow_ < Pos) lastShownRow_ = Pos + Count - 1;
    else lastShownRow_ += Count;
    lastAdded_ = Pos;
    // The current row keeps its row: it moves only when the rows went in at
    // or above it, and no row becomes current when none was.
    if (currentRow_ >= 0 && Pos <= currentRow_) currentRow_ += Count;
    if (anchorRow_ >= 0 && Pos <= anchorRow_) anchorRow_ += Count;
    // The scroll bar is updated even while an update is open.
    UpdateVertScrollBar();
    Fire(OnDataChange, dcInsertRow, Pos);
}

void TReportGrid::DeleteRow(int ARow) {
    if (ARow < 0 || ARow >= cells_->RowCount) return;
    CancelEditing();
    // A row's subtree goes first, deepest last to first.
    for (int d = cells_->GetDescendantCount(ARow); d > 0; --d) DeleteRow(ARow + d);
    TRow* gone = cells_->GetRow(ARow);
    gone->ChildCount = 0;
    // The parent loses a child (its expand button goes with the last one).
    if (TRow* parent = gone->ParentRow) --parent->ChildCount;
    // The height and the shown state are read before the row leaves the store.
    int height = GridStyle() == gsSlides ? SlideSize() : GetRowHeight(ARow);
    bool wasShown = IsRowShown(ARow);
    bool wasCurrent = ARow == currentRow_;
    int deselectedCol = currentCol_;
    cells_->DeleteRow(ARow);
    int count = cells_->RowCount;
    if (wasShown) {
        if (ARow < firstShownRow_) RecomputeShownRange();
        if (ARow < lastShownRow_) --lastShownRow_;
        else {
            lastShownRow_ = std::min(lastShownRow_, count - 1);
            while (lastShownRow_ > 0 && !IsRowShown(lastShownRow_)) --lastShownRow_;
        }
        if (ARow < topRow_ && topRow_ > 0) {
            --topRow_;
            VertBar.SuppressScroll = true;
            VertBar.SetPosition(std::max(VertBar.Position() - 1, 0));
            VertBar.SuppressScroll = false;
        }
    }
    // An empty grid resets the view indexes to 0.
    if (count == 0) firstShownRow_ = lastShownRow_ = topRow_ = 0;
    if (topRow_ >= count) topRow_ = std::max(count - 1, 0);
    // The current row and the anchor stay on their rows.
    if (currentRow_ > ARow) --currentRow_;
    if (anchorRow_ > ARow) --anchorRow_;
    else if (anchorRow_ == ARow) anchorRow_ = -1;
    if (wasShown) ScrollRowInOut(ARow, height, false);
    // When the current row falls past the last shown row, the grid becomes empty, or the deleted
    // current row was the last one, OnDeselectCell fires for the old column; then the last shown
    // row becomes current, or -1 when no rows remain.
    if (currentRow_ >= 0 && (currentRow_ > lastShownRow_ || count == 0 || (wasCurrent && currentRow_ >= count))) {
        Fire(OnDeselectCell, deselectedCol, currentRow_);
        currentRow_ = count == 0 ? -1 : lastShownRow_;
    }
    if (!Updating()) {
        if (Options() & goSelectFullRow) RepaintArea(gaRows);
        else RefreshCell(currentCol_, currentRow_);
        UpdateVertScrollBar();
    }
    Fire(OnDataChange, dcDeleteRow, ARow);
    // With no rows left, this gives -1.
    lastAdded_ = std::min(lastAdded_, count - 1);
}

void TReportGrid::ClearRows() {
    // The base grid clears its own row state before the store drops the rows.
    TRgCustomGrid::ClearRows();
    cells_->ClearRows();
    topRow_ = firstShownRow_ = lastShownRow_ = 0;
    // -1 marks that no row was added.
    lastAdded_ = -1;
    VertBar.SuppressScroll = true;
    // Position 0 is set without scrolling, since there are no rows to move.
    VertBar.SetPosition(0);
    VertBar.SuppressScroll = false;
    RepaintArea(gaRows);
    RepaintArea(gaFooter);
    RepaintArea(gaIndicator);
    if (!Updating()) {
        UpdateVertScrollBar();
        UpdateHorzScrollBar();
    }
    Fire(OnDataChange, dcClearRows, -1);
}

void TReportGrid::MoveRow(int FromPos, int ToPos) {
    // Repaints and ends editing even when the positions are equal.
    Invalidate();
    CancelEditing();
    if (FromPos == ToPos) return;
    // The current row and the selection anchor follow their rows.
    auto rowAt = [this](int index) { return index >= 0 && index < cells_->RowCount ? cells_->GetRow(index) : nullptr; };
    TRow* current = rowAt(currentRow_);
    TRow* anchor = rowAt(anchorRow_);
    cells_->MoveRow(FromPos, ToPos);
    if (current) currentRow_ = cells_->IndexOfRow(current);
    if (anchor) anchorRow_ = cells_->IndexOfRow(anchor);
    RecomputeShownRange();
}

void TReportGrid::SwapRows(int Row1, int Row2) {
    CancelEditing();
    // Only the anchor is remapped here; both rows are repainted afterwards.
    cells_->SwapRows(Row1, Row2);
    // The selection anchor follows its row.
    if (anchorRow_ == Row1) anchorRow_ = Row2;
    else if (anchorRow_ == Row2) anchorRow_ = Row1;
    RefreshRow(Row1);
    RefreshRow(Row2);
}

void TReportGrid::SetRowHeight(int ARow, int Height) {
    if (ARow < 0 || ARow >= cells_->RowCount) return;
    // A negative height becomes 0; an unchanged height returns without firing OnChangeRowHeight.
    Height = std::max(Height, 0);
    if (cells_->RowAt(ARow).Height == Height) return;
    TRow* row = cells_->GetRow(ARow);
    int old = row->Height;
    row->Height = Height;
    Fire(OnChangeRowHeight, ARow, Height);
    if (row->Shown() && !Updating() && ARow >= TopRow()) {
        RefreshRow(ARow);
        TRect rows = GetRowsRect();
        // The area below the shorter of the old and new heights is scrolled by the difference; for
        // example, going from 20 to 30 moves everything under the row's first 20 pixels down by
        // 10.
        int below = GetRowTopUpTo(ARow, rows.Bottom) + std::min(old, Height) + LineWidths().BottomLine;
        if (below < rows.Bottom)
            Window.ScrollArea(0, Height - old, TRect{0, below, Window.ClientSize().cx, rows.Bottom});
        UpdateVertScrollBar();
    }
}

void TReportGrid::SetRowShown(int ARow, bool Shown) {
    // Compares the row's own Visible flag, not Shown(), which presumably also depends on collapsed
    // parents.
    if (ARow < 0 || ARow >= cells_->RowCount || cells_->RowAt(ARow).Visible == Shown) return;
    int height = GridStyle() == gsSlides ? SlideSize() : GetRowHeight(ARow);
    // Hiding the top row makes the next shown row the top, or row 0 when none follows, and
    // repaints everything.
    if (!Shown && ARow == topRow_) {
        int next = ARow + 1;
        while (next < cells_->RowCount && !IsRowShown(next)) ++next;
        cells_->SetRowVisible(ARow, Shown);
        if (next < cells_->RowCount) topRow_ = next;
        else topRow_ = 0;
        Invalidate();
    } else {
        cells_->SetRowVisible(ARow, Shown);
        if (ARow < topRow_) {
            VertBar.SuppressScroll = true;
            // A row changing above the view only moves the scroll position by one, kept at 0 or
            // above.
            VertBar.SetPosition(std::max(VertBar.Position() + (Shown ? 1 : -1), 0));
            VertBar.SuppressScroll = false;
        } else {
            ScrollRowInOut(ARow, height, Shown);
        }
    }
    if (cells_->ShownRowCount == 0) topRow_ = 0;
    TRgCustomGridControl::SetRowShown(ARow, Shown);
    UpdateVertScrollBar();
}

// Growing adds rows at the end through AddRow; shrinking deletes from row 0. For example, going
// from 5 to 2 with 8 rows deletes 3 rows; going from 5 to 2 with 4 rows deletes 2.
void TReportGrid::SetStartRowCount(int Value) {
    if (Value == startRowCount_ || Value < 0) return;
    if (Value > startRowCount_) {
        AddRow(Value - startRowCount_);
    } else {
        int remove = startRowCount_ < cells_->RowCount ? startRowCount_ - Value
                                                       : std::max(cells_->RowCount - Value, 0);
        for (int k = 0; k < remove && cells_->RowCount > 0; ++k) DeleteRow(0);
    }
    startRowCount_ = Value;
    Invalidate();
}

// --- cells

void TReportGrid::CheckCell(int ACol, int ARow) const {
    // Raises for any row or column out of range; the accessors below depend on this.
    if (ARow < 0 || ARow > cells_->RowCount - 1 || ACol < 0 || ACol > Columns().Count() - 1)
        throw Exception(Format("Cell out of bounds (%d, %d)", ACol, ARow));
}

TCell* TReportGrid::Cell(int ACol, int ARow) {
    CheckCell(ACol, ARow);
    return cells_->GetCell(ACol, ARow);
}

void TReportGrid::SetCellText(int ACol, int ARow, const std::u16string& Value) {
    CheckCell(ACol, ARow);
    cells_->SetCellText(ACol, ARow, Value);
}

// Writes to the cell under the editor, so the same bounds check applies.
void TReportGrid::SetEditedCellText(const std::u16string& Text) { SetCellText(EditedCol(), EditedRow(), Text); }

// An OnInputAccept handler can refuse the row. Each column's input value is used, falling back to
// its default value, and is then cleared for the next entry.
void TReportGrid::AddInputRow() {
    bool accept = true;
    Fire(OnInputAccept, accept);
    if (!accept) return;
    int row = AddRow(1);
    for (int c = 0; c < Columns().Count(); ++c) {
        TRgCustomColumn* column = Columns().Item(c);
        const std::u16string& text = column->InputValue.empty() ? column->DefaultValue : column->InputValue;
        if (!text.empty()) SetCellText(c, row, text);
        column->SetInputValue(std::u16string());
    }
    Fire(OnInputAdded);
}

std::u16string TReportGrid::GetCellText(int ACol, int ARow) const {
    CheckCell(ACol, ARow);
    return cells_->CellText(ACol, ARow);
}

// Element is reset first, so an invalid cell comes back with its column and row, value 0 and empty
// text.
void TReportGrid::GetCellInfo(int ACol, int ARow, TVirtualColElement& Element) {
    Element.Col = ACol;
    Element.Row = ARow;
    Element.Value = 0;
    Element.Text.clear();
    if (ARow < 0 || ARow >= cells_->RowCount || !Columns().IsValidIndex(ACol)) return;
    TRgCustomColumn* column = Columns().Item(ACol);
    TCell* cell = cells_->GetCell(ACol, ARow);
    // The value depends on the column kind: kind 0 gives the row index, kind 1 gives the boolean
    // as 0 or 1, kinds 5 and 7 give the integer, and other kinds leave 0.
    switch (column->ColumnKind) {
        case 0: Element.Value = ARow; break;
        case 1: Element.Value = cell->AsBoolean() ? 1 : 0; break;
        case 5:
        case 7: Element.Value = cell->AsInteger(); break;
        default: break;
    }
    Element.Text = column->GetDrawText(*cell);
}

std::u16string TReportGrid::GetDrawText(int ACol, int ARow) {
    CheckCell(ACol, ARow);
    return Columns().Item(ACol)->GetDrawText(*cells_->GetCell(ACol, ARow));
}

TColor TReportGrid::GetCellColor(int ACol, int ARow) const {
    // An invalid column gives the grid's color. A column with ParentCellColor, or a row out of
    // range, gives the column's color.
    if (!Columns().IsValidIndex(ACol)) return Color();
    TRgCustomColumn* column = Columns().Item(ACol);
    if (column->ParentCellColor || ARow < 0 || ARow >= cells_->RowCount) return column->Color();
    return cells_->GetCell(ACol, ARow)->Color;
}

bool TReportGrid::IsCellHidden(int ACol, int ARow) const { return TRgCustomGridControl::IsCellHidden(ACol, ARow); }

bool TReportGrid::ApplyCellFont(ICanvas& Canvas, int ACol, int ARow, TCellState CellState) {
    TRgCustomGridControl::ApplyCellFont(Canvas, ACol, ARow, CellState);
    if (ARow < 0 || ARow >= cells_->RowCount) return true;
    TCell* cell = cells_->GetCell(ACol, ARow);
    std::uint8_t style = cell->FontStyle;
    // Selected cells keep the text color the base class put on the canvas; a disabled window turns
    // all text gray.
    TColor text = (CellState & csSelected) ? Canvas.TextColor() : cell->FontColor;
    if (!Window.Enabled()) text = clGrayText;
    if (CellState & csBoldTextSelection) style |= fsBold;
    // The handler can change the color and the style last; the font name and height always come
    // from the column.
    if (OnCellFormating) OnCellFormating(this, ACol, ARow, text, style, CellState);
    const FontSpec& font = Columns().Item(ACol)->Font();
    Canvas.SetFont(font.Name, font.Height, style);
    Canvas.SetTextColor(text);
    return true;
}

void TReportGrid::ColumnListChanged(int Kind, int Index, int Index2) {
    TRgCustomGrid::ColumnListChanged(Kind, Index, Index2);
    // The store may already be gone during destruction, when it is reset ahead of the columns.
    if (cells_) cells_->ColumnListChanged(Kind, Index, Index2);
}

void TReportGrid::SortColumn(TRgCustomColumn* Column, bool Ascending) {
    // The base sort runs even for a column that cannot sort.
    TRgCustomGridControl::SortColumn(Column, Ascending);
    if (!Column || !(Column->Options() & coCanSort)) return;
    // The current row is followed by identity and also becomes the selection anchor.
    TRow* current = currentRow_ >= 0 && currentRow_ < cells_->RowCount ? cells_->GetRow(currentRow_) : nullptr;
    // The flag passed here is the inverse of Ascending.
    cells_->SortRows(Columns().IndexOf(Column), Column->SortType, !Ascending, (Column->Options() & coFullResort) != 0);
    if (current) {
        currentRow_ = cells_->IndexOfRow(current);
        anchorRow_ = currentRow_;
        ScrollToRow(currentRow_);
    }
    // The top row is derived again from the scroll position, moved on to a shown row, and set to 0
    // when no shown row follows.
    topRow_ = StepShownRows(0, VertBar.Position(), nullptr);
    while (topRow_ < cells_->RowCount && !IsRowShown(topRow_)) ++topRow_;
    if (topRow_ >= cells_->RowCount) topRow_ = 0;
    RecomputeShownRange();
    RepaintArea(gaRows);
    RepaintArea(gaIndicator);
    Fire(OnAfterSort, Columns().IndexOf(Column));
}

// Each column's footer is computed from the rows that count. For example, an average over accepted
// values 2, 4 and 9 is 15 / 3 = 5. A count counts accepted rows, whatever their cells hold, and
// distinct compares cells by their string form.
void TReportGrid::CalculateFooter(bool VisibleOnly) {
    for (int c = 0; c < Columns().Count(); ++c) {
        TRgCustomColumn* column = Columns().Item(c);
        TFormulaKind kind = column->Footer.FormulaKind();
        if (kind == fkNone) continue;
        double value = 0;
        int total = 0;
        bool seeded = false;
        std::set<std::u16string> distinct;
        // Only rows that count (shown when asked, accepted by OnCalculateRow)
        // take part, also in the seed of the maximum and minimum.
        for (int r = 0; r < cells_->RowCount; ++r) {
            if (VisibleOnly && !IsRowShown(r)) continue;
            bool accept = true;
            Fire(OnCalculateRow, r, accept);
            if (!accept) continue;
            ++total;
            cells_->ReadCell(c, r, [&](const TCell& cell) {
                switch (kind) {
                    case fkAverage:
                    case fkSum: value += cell.AsFloat(); break;
                    case fkDistinct: distinct.insert(cell.AsString()); break;
                    case fkMaximum:
                        // The first counted row seeds the maximum or minimum, so all-negative
                        // columns work; with no counted rows the value stays 0.
                        value = seeded ? std::max(value, cell.AsFloat()) : cell.AsFloat();
                        seeded = true;
                        break;
                    case fkMinimum:
                        value = seeded ? std::min(value, cell.AsFloat()) : cell.AsFloat();
                        seeded = true;
                        break;
                    default: break;
                }
            });
        }
        if (kind == fkAverage) value = total > 0 ? value / total : 0;
        else if (kind == fkCount) value = total;
        else if (kind == fkDistinct) value = static_cast<double>(distinct.size());
        else if (kind == fkCustom) Fire(OnColumnFooterValue, c, value);
        // OnFooterCalculate sees every kind and can still replace the value.
        Fire(OnFooterCalculate, c, value);
        column->Footer.FormulaValue = value;
        TFormatSettings fallback;
        // Without format settings, default-constructed settings are used.
        column->Footer.SetCaption(FloatToText(value, FormatSettings ? *FormatSettings : fallback));
    }
    RepaintArea(gaFooter);
}

// An invalid column or row is ignored, and an OnEditAccept handler can refuse the value.
void TReportGrid::AcceptPlayValue(TColumnPlay* Play) {
    int col = Play->Col, row = Play->Row;
    if (!Columns().IsValidIndex(col) || row < 0 || row >= cells_->RowCount) return;
    bool accept = true;
    Fire(OnEditAccept, col, row, Play->Text, accept);
    if (!accept) return;
    TCell* cell = cells_->GetCell(col, row);
    // Kind 1 columns store any non-zero value as true; other kinds store the integer.
    if (Columns().Item(col)->ColumnKind == 1) cell->SetAsBoolean(Play->Value != 0);
    else cell->SetAsInteger(Play->Value);
    Fire(OnAfterEdit, col, row, cell->AsString());
}

// --- delimited text

void TReportGrid::LoadFromTextFile(const std::string& FileName, char16_t Separator, int SkipLines,
                                   char16_t LineBreakChar) {
    // The grid is emptied first, and the whole file is read into memory before parsing.
    ClearRows();
    TMemoryStream source(ReadFileBytes(FileName));
    LoadFromStream(source, Separator, SkipLines, LineBreakChar);
}

void TReportGrid::LoadFromStream(TStream& Source, char16_t Separator, int SkipLines, char16_t LineBreakChar) {
    // One repaint and one scroll-bar update for the whole load, also when it
    // ends early.
    TUpdateScope update(*this);
    TGridSink sink(*this);
    ParseDelimitedText(Source, Separator, SkipLines, LineBreakChar, sink);
}

// The output starts with one separator, so an empty grid gives just that character. Fields are
// converted with ToAnsi, and each CRLF inside a field is written as "%" followed by CRLF, while a
// lone CR or LF is copied as it is. Rows end with a separator and CRLF, except for the last row.
// For example, a 2 by 2 grid with ';' gives ";a;b;" CRLF "c;d".
std::string TReportGrid::GetDelimitedText(char Separator) const {
    std::string out(1, Separator);
    int rows = cells_->RowCount, cols = Columns().Count();
    if (rows == 0 || cols == 0) return out;
    const ITextServices& text = cells_->TextServices();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            std::string field = text.ToAnsi(cells_->CellText(c, r));
            for (size_t k = 0; k < field.size(); ++k) {
                if (field[k] == '\r' && k + 1 < field.size() && field[k + 1] == '\n') {
                    out += "%\r\n";
                    ++k;
                } else {
                    out.push_back(field[k]);
                }
            }
            if (c < cols - 1) out.push_back(Separator);
            else if (r < rows - 1) {
                out.push_back(Separator);
                out += "\r\n";
            }
        }
    }
    return out;
}

}  // namespace ad::grid
