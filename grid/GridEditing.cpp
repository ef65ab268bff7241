// The grid's in-place editing: opening the borrowed editor on a cell or an
// input cell, accepting and ending the edit with its events in order, the
// editor's keys, and the input row.
#include <algorithm>

#include "grid/GridControl.h"

namespace ad::grid {

// Returns the column's application editor when it has one; otherwise one editor per column, made
// by the window on first use and kept in editors_, so later calls for that column return the same
// pointer. It returns nullptr for a null column, a column with no editor class, or a failed
// creation.
IGridEditor* TRgCustomGridControl::EditorOf(TRgCustomColumn* Column) {
    if (!Column) return nullptr;
    if (Column->InplaceEdit()) return Column->InplaceEdit();
    if (!Column->HasEditorClass()) return nullptr;
    for (auto& entry : editors_)
        if (entry.first == Column) return entry.second.get();
    std::unique_ptr<IGridEditor> made = Window.CreateEditor(*Column);
    if (!made) return nullptr;
    editors_.emplace_back(Column, std::move(made));
    return editors_.back().second.get();
}

// Callers check EditorOf first, so editor is never null here. The application's editor is adopted
// by the window and watched for being freed; the column's own editor gets the grid's event
// handlers, the column's setup and the given colour and font colour.
IGridEditor* TRgCustomGridControl::AttachEditor(TRgCustomColumn* Column, TColor Color, TColor FontColor) {
    IGridEditor* editor = EditorOf(Column);
    if (Column->InplaceEdit()) Window.AdoptEditor(*editor);
    editor->AttachToGrid(WantTabs, Column->BiDiMode());
    if (Column->InplaceEdit()) {
        // The application's editor may go while it is open: the edit ends with it.
        editor->FreeNotification(this, [this] { EditorFreed(); });
        // With goInplaceEditEvents the application's editor keeps its own handlers and the grid's
        // are not assigned.
        if (!(options_ & goInplaceEditEvents)) AssignEditorEvents(*editor);
    } else {
        AssignEditorEvents(*editor);
        editor->PrepareFor(*Column);
        FontSpec font = Column->Font();
        font.Color = FontColor;
        editor->SetLooks(Color, font);
    }
    editor_ = editor;
    return editor;
}

// Returns nullptr, changing nothing, when this cell is already being edited, the indices are out
// of range, bit 1 of the column's edit ability is clear, the grid is read-only or refuses, there
// is no editor, or OnBeforeEdit refuses. OnBeforeEdit fires before the open edit is closed, so its
// refusal leaves that edit as it was.
IGridEditor* TRgCustomGridControl::BeginCellEdit(int ACol, int ARow) {
    if (editingCell_ && ACol == editedCol_ && ARow == editedRow_) return nullptr;
    if (!columns_->IsValidIndex(ACol) || ARow < 0 || ARow >= RowCount()) return nullptr;
    TRgCustomColumn* column = columns_->Item(ACol);
    if (!(column->GetEditAbility() & 1) || ReadOnly || !CanEdit() || !EditorOf(column)) return nullptr;
    bool accept = true;
    Fire(OnBeforeEdit, ACol, ARow, accept);
    if (!accept) return nullptr;
    // The open edit is stored and ended while editedCol_ and editedRow_ still name its cell; if it
    // refuses to end, no new edit starts.
    if (!CloseOpenEdit()) return nullptr;
    editingCell_ = true;
    editedCol_ = ACol;
    editedRow_ = ARow;
    // The editor takes the cell's colour, so a selected or sorted cell's look carries into it.
    return AttachEditor(column, GetCellColor(ACol, ARow), column->Font().Color);
}

// Nothing open counts as closed, so callers may go on.
bool TRgCustomGridControl::CloseOpenEdit() {
    if (!IsEditing()) return true;
    AcceptEdit();
    EndEditing();
    return !IsEditing();  // false: the open edit refused to end
}

void TRgCustomGridControl::FinishEditorPlacement(TRgCustomColumn* Column) {
    if (!editor_) return;
    if (Column->Options() & coEditorAutoSelect) editor_->SelectAll();
    else editor_->CaretToEnd();
}

void TRgCustomGridControl::EditCell(int ACol, int ARow, const std::u16string& Text) {
    IGridEditor* editor = BeginCellEdit(ACol, ARow);
    if (!editor) return;
    TRgCustomColumn* column = columns_->Item(ACol);
    std::u16string value = Text.empty() ? GetCellText(ACol, ARow) : Text;
    // filling_ keeps EditorChange from firing OnEdit while the cell's own text is loaded; a Text
    // passed in is not covered, so loading it can fire OnEdit.
    if (Text.empty()) filling_ = true;
    Fire(OnApplyEditText, ACol, ARow, value);
    editor->SetAsString(value);
    BeforeShowEditor();
    PlaceEditor();
    // filling_ stays set through AfterShow, since the column's setup may also change the editor's
    // text.
    editor->AfterShow(*column);
    filling_ = false;
    FinishEditorPlacement(column);
    Fire(OnEditEnter);
}

// The editor is placed before the key is typed, and filling_ stays clear, so the typed character
// fires OnEdit (typing "P" then "ad" gives "P", "Pa", "Pad").
void TRgCustomGridControl::EditCellByKey(int ACol, int ARow, char16_t Key) {
    IGridEditor* editor = BeginCellEdit(ACol, ARow);
    if (!editor) return;
    PlaceEditor();
    editor->TypeChar(Key);
    BeforeShowEditor();
    if (editor_) editor_->CaretToEnd();
    Fire(OnEditEnter);
}

bool TRgCustomGridControl::AcceptEdit() {
    if (editingCell_ && editor_) {
        bool accept = true;
        editor_->RefreshText();
        std::u16string value = editor_->GetAsString();
        int col = editedCol_, row = editedRow_;
        // OnEditAccept may rewrite value or refuse by clearing accept.
        Fire(OnEditAccept, col, row, value, accept);
        // A handler may have removed rows or columns, so the cell is checked again before anything
        // is stored.
        if (RowCount() == 0 || !columns_->IsValidIndex(col) || row < 0 || row >= RowCount()) return false;
        if (!accept) return false;
        Fire(OnEditText, col, row, value);
        SetEditedCellText(value);
        Fire(OnAfterEdit, col, row, value);
        return true;
    }
    // An input edit stores into the column's InputValue without firing any events.
    if (editingInput_ && editor_ && columns_->IsValidIndex(inputCol_)) {
        editor_->RefreshText();
        columns_->Item(inputCol_)->SetInputValue(editor_->GetAsString());
        return true;
    }
    return false;
}

void TRgCustomGridControl::EndEditing() {
    // With nothing open, only the edit state is reset.
    if (!IsEditing() || !editor_) {
        editingCell_ = editingInput_ = false;
        editedCol_ = editedRow_ = -1;
        return;
    }
    if (editingCell_) {
        std::u16string value = editor_->GetAsString(), before = value;
        bool accept = true;
        // OnEndEditing may rewrite the text, which is written back to the editor, or refuse; a
        // refusal leaves the edit open, which CloseOpenEdit then reports as false.
        Fire(OnEndEditing, editedCol_, editedRow_, value, accept);
        if (value != before) editor_->SetAsString(value);
        if (!accept) return;
    }
    CloseEditor();
}

void TRgCustomGridControl::CancelEditing() {
    // Closes without AcceptEdit and without OnEndEditing, so the typed text is dropped.
    if (IsEditing() && editor_) CloseEditor();
    else EndEditing();
}

void TRgCustomGridControl::CloseEditor() {
    // The editor and the kind of edit are kept in locals because the state fields are reset before
    // the editor is detached.
    IGridEditor* editor = editor_;
    bool cell = editingCell_;
    // Hiding the focused editor may move the focus; that is no leaving of
    // the grid that should accept the edit.
    closing_ = true;
    editor->HideEditor();
    closing_ = false;
    // The refresh uses editedCol_ and editedRow_, so it has to come before they are reset.
    if (cell) RefreshCell(editedCol_, editedRow_);
    else if (columns_->IsValidIndex(inputCol_)) RefreshColumn(columns_->Item(inputCol_), cbInput);
    if (cell) Fire(OnEditExit);
    editingCell_ = editingInput_ = false;
    editedCol_ = editedRow_ = -1;
    inputCol_ = -1;
    editor_ = nullptr;
    // Detaching comes last, after the grid no longer points at the editor.
    editor->RemoveFreeNotification(this);
    editor->DetachFromGrid();
}

void TRgCustomGridControl::EditorFreed() {
    // The editor no longer exists, so it is neither hidden nor detached, no cell is refreshed and
    // no event fires; only the grid's edit state is cleared.
    editor_ = nullptr;
    editingCell_ = editingInput_ = false;
    editedCol_ = editedRow_ = -1;
    inputCol_ = -1;
}

bool TRgCustomGridControl::GetEditorRect(TRect& Rect) const {
    // Fails for a hidden row or a cell that cannot be placed.
    if (!GetCellRect(editedCol_, editedRow_, Rect)) return false;
    // A tree column's editor leaves the tree lines of the row's level free.
    if (columns_->Item(editedCol_)->TreeColumn) Rect.Left = TreeContentLeft(Rect, GetRowLevel(editedRow_));
    Rect.Left += lines_.LeftHighlight;
    // Without goGrid one more pixel is taken off the right.
    Rect.Right -= lines_.RightLine + ((options_ & goGrid) ? 0 : 1);
    TRect rows = GetRowsRect();
    // A cell whose top lies above the rows area, under the header or input row, gets no editor.
    if (Rect.Top < rows.Top) return false;
    // The left edge is clamped to the rows area, so the editor never covers the indicator.
    Rect.Left = std::max(Rect.Left, rows.Left);
    return true;
}

void TRgCustomGridControl::PlaceEditor() {
    if (!editor_) return;
    TRect r;
    if (editingCell_) {
        if (!GetEditorRect(r)) {
            // A cell scrolled out of the rows area hides the editor while the edit stays open.
            editor_->HideEditor();
            return;
        }
    } else if (editingInput_ && columns_->IsValidIndex(inputCol_)) {
        r = GetInputCellRect(*columns_->Item(inputCol_));
    } else {
        return;
    }
    editor_->PlaceAt(r);
}

void TRgCustomGridControl::FocusLeftGrid() {
    // Hiding the editor in CloseEditor can move the focus; closing_ keeps that from counting as
    // leaving the grid.
    if (!closing_) CloseOpenEdit();
}

// --- the editor's events

void TRgCustomGridControl::AssignEditorEvents(IGridEditor& editor) {
    editor.GridEvents.Change = [this] { EditorChange(); };
    editor.GridEvents.Enter = [this] { EditorFocusChange(true, true); };
    editor.GridEvents.Exit = [this](bool staysInGrid) { EditorFocusChange(false, staysInGrid); };
    editor.GridEvents.KeyDown = [this](int& key, unsigned shift, bool unusedArrow) {
        EditorKeyDown(key, shift, unusedArrow);
    };
    editor.GridEvents.KeyPress = [this](char16_t& key) { GridKeyPress(key); };
    // KeyUp is given a handler that does nothing.
    editor.GridEvents.KeyUp = [](int&, unsigned) {};
}

void TRgCustomGridControl::EditorChange() {
    // Only cell edits fire OnEdit; input-row edits never do.
    if (filling_ || !editingCell_ || !editor_) return;
    Fire(OnEdit, editedCol_, editedRow_, editor_->GetAsString());
}

void TRgCustomGridControl::EditorFocusChange(bool Entered, bool StaysInGrid) {
    // Painting depends on whether the grid window has the focus, so the grid repaints when the
    // editor takes or loses it.
    if (!Window.Focused()) Invalidate();
    if (!Entered && !StaysInGrid) FocusLeftGrid();
}

// Tab, Enter, unused arrows under goArrowKeyExitEditing and Esc end the edit before the key
// reaches GridKeyDown; Key becomes 0 once the edit has closed, so the editor ignores it.
void TRgCustomGridControl::EditorKeyDown(int& Key, unsigned Shift, bool UnusedArrow) {
    bool closed = false;
    switch (Key) {
        case 0x09:  // Tab
            closed = CloseOpenEdit();
            break;
        case 0x0D:  // Enter
            // Ctrl+Enter neither accepts nor closes the edit.
            if (Shift & gsCtrl) break;
            if (editingCell_ && editor_ && !columns_->Item(editedCol_)->IsMultiLine()) {
                closed = CloseOpenEdit();
                if (closed) Window.FocusGrid();
            } else if (editingInput_ && editor_) {
                int col = inputCol_;
                AcceptEdit();
                // On the input row, Enter stores the value, adds the row and reloads the editor
                // from the column's InputValue; the edit stays open and the grid never sees the
                // key.
                AddInputRow();
                if (editor_ && columns_->IsValidIndex(col)) {
                    filling_ = true;
                    editor_->SetAsString(columns_->Item(col)->InputValue);
                    filling_ = false;
                }
                Key = 0;
                return;
            }
            break;
        case 0x1B:  // Esc
            if (options_ & goEscClearEdit) {
                // With goEscClearEdit, Esc only empties the editor and the edit stays open.
                if (editor_) editor_->Clear();
                Key = 0;
                return;
            }
            EndEditing();
            closed = !IsEditing();
            if (closed) Window.FocusGrid();
            break;
        case 0x25: case 0x26: case 0x27: case 0x28:  // the arrows
            if (!UnusedArrow || !(options_ & goArrowKeyExitEditing)) return;
            closed = CloseOpenEdit();
            if (closed) Window.FocusGrid();
            break;
        default: break;
    }
    // While an edit is still open, the arrows, End and Home stay with the editor for caret
    // movement.
    if (IsEditing() && (Key == 0x25 || Key == 0x26 || Key == 0x27 || Key == 0x28 || Key == 0x23 || Key == 0x24))
        return;  // left to the editor
    GridKeyDown(Key, Shift);
    if (closed) Key = 0;
}

// --- the input row

void TRgCustomGridControl::SetInputRowActive(bool Active) {
    if (Active == inputRowActive_) return;
    if (Active) {
        // The input row and a selected current row do not both stay active: turning the input row
        // on deselects the current row, and turning it off ends any edit.
        if (currentRow_ >= 0 && currentRow_ < RowCount()) SetRowSelected(currentRow_, false);
    } else if (IsEditing()) {
        EndEditing();
    }
    inputRowActive_ = Active;
    RepaintArea(gaInput);
    RepaintArea(gaIndicator);
    if (currentRow_ >= 0 && currentRow_ < RowCount()) RefreshRow(currentRow_);
}

namespace {
// Bit 2 of the edit ability allows input; bit 1 allows cell editing.
bool CanInput(TRgCustomColumn* column) { return (column->GetEditAbility() & 2) != 0; }
}  // namespace

IGridEditor* TRgCustomGridControl::BeginInputEdit(int Column) {
    SetInputRowActive(true);
    // The open edit is taken before the column changes (selecting another
    // cell would end it without storing it).
    if (!CloseOpenEdit()) return nullptr;
    SelectColumn(Column);
    // The column is checked after SelectColumn, so an invalid index still reaches SelectColumn.
    if (!columns_->IsValidIndex(Column)) return nullptr;
    TRgCustomColumn* column = columns_->Item(Column);
    if (!EditorOf(column) || !CanInput(column) || ReadOnly) return nullptr;
    editingInput_ = true;
    // The input editor takes the column's colour, not any cell's.
    IGridEditor* editor = AttachEditor(column, column->Color(), column->Font().Color);
    inputCol_ = Column;
    return editor;
}

void TRgCustomGridControl::EditInputCell(int Column, const std::u16string& Text) {
    IGridEditor* editor = BeginInputEdit(Column);
    if (!editor) return;
    TRgCustomColumn* column = columns_->Item(Column);
    filling_ = true;
    // An empty Text opens with the column's stored input value.
    editor->SetAsString(Text.empty() ? column->InputValue : Text);
    editor->AfterShow(*column);
    filling_ = false;
    editedCol_ = Column;
    // The input edit has no cell row, so editedRow_ is -1.
    editedRow_ = -1;
    PlaceEditor();
    FinishEditorPlacement(column);
    Fire(OnInputSelectCell, Column);
}

void TRgCustomGridControl::EditInputCellByKey(int Column, char16_t Key) {
    IGridEditor* editor = BeginInputEdit(Column);
    if (!editor) return;
    editedCol_ = Column;
    editedRow_ = -1;
    PlaceEditor();
    filling_ = true;
    editor->TypeChar(Key);
    filling_ = false;
    editor->CaretToEnd();
    Fire(OnInputSelectCell, Column);
}

}  // namespace ad::grid
