// The cell store: column-major cell lists, row records and sorting.
#include "grid/CellStore.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>
#include <utility>

#include "base/Exception.h"
#include "base/MulDiv.h"

namespace ad::grid {

namespace {

// Marks the store as sorting for the lifetime of the scope.
class TSortingScope {
public:
    // The destructor clears the flag even when a sort throws, so CheckNotSorting lets changes
    // through again afterwards.
    explicit TSortingScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~TSortingScope() { flag_ = false; }
    TSortingScope(const TSortingScope&) = delete;
    TSortingScope& operator=(const TSortingScope&) = delete;

private:
    bool& flag_;
};

// Needs only operator<. Two NaNs, or NaN against any number, compare as 0.
template <class T>
int Compare3(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Compares UTF-16 code units, so 'Z' sorts before 'a'.
int CompareText(const std::u16string& a, const std::u16string& b) {
    int r = a.compare(b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// The static_assert makes sure every cell kind fits a pool slot. The caller owns the object and
// must run its destructor.
template <class T>
TCell* NewCellAt(void* where, TCells* store) {
    static_assert(sizeof(T) <= TCells::CellSlotSize && alignof(T) <= TCells::CellSlotAlign);
    return new (where) T(store);
}

// The OR of all code units is below 0x100 only when every unit is. Empty text counts as narrow.
bool IsNarrow(std::u16string_view text) {
    char16_t all = 0;
    for (char16_t c : text) all |= c;
    return all < 0x100;
}

}  // namespace

void ReadIPAddress(std::string_view text, std::uint32_t (&parts)[4]) {
    for (auto& p : parts) p = 0;
    std::u16string part;
    int next = 0;
    for (size_t k = 0; k < text.size(); ++k) {
        char c = text[k];
        if (c >= '0' && c <= '9') part.push_back(static_cast<char16_t>(c));
        if (c == '.' || k + 1 == text.size()) {
            std::int32_t v = TextToInt(part);  // no digits, or too many: conversion error
            if (v < 0) throw EConvertError("Invalid address part");
            if (next < 4) parts[next] = static_cast<std::uint32_t>(v);
            ++next;
            part.clear();
        }
    }
}

// Null services are replaced by the defaults. Cells and row records are carved from two separate
// slot pools.
TCells::TCells(ICellGrid* grid, IColumnSource* columns, ITextServices* text, IGuidSource* guids, IClock* clock)
    : Columns(columns),
      Grid(grid),
      CellSlots(CellSlotSize, CellSlotAlign),
      RowSlots(sizeof(TRow), alignof(TRow)),
      Rows(RowSlots),
      Text(text ? text : &DefaultTextServices()),
      Guids(guids ? guids : &DefaultGuidSource()),
      ClockSource(clock ? clock : &DefaultClock()) {}

// Each record is released, so pooled cell objects are destroyed and arena bytes are given back.
TCells::~TCells() {
    for (TColumnList& list : ColumnLists) ReleaseFrom(list, 0);
}

void TCells::CheckRow(int ARow) const {
    if (ARow < 0 || ARow >= RowCount) throw EListError(Format("List index out of bounds (%d)", ARow));
}

void TCells::CheckColumn(int ACol) const {
    if (ACol < 0 || ACol >= ColumnCount) throw EListError(Format("List index out of bounds (%d)", ACol));
}

void TCells::CheckNotSorting() const {
    if (Sorting) throw EInvalidOperation("The rows cannot change while they are being sorted");
}

// Remembers the cell for the no-argument Changed(). The lists are column-major, so the column
// picks the list and the row the record.
TCellRecord& TCells::Locate(int ACol, int ARow) {
    CheckRow(ARow);
    CheckColumn(ACol);
    LastCol = ACol;
    LastRow = ARow;
    return ColumnLists[static_cast<size_t>(ACol)][static_cast<size_t>(ARow)];
}

// Turns the record into a cell object for good. Place runs on every call, so the object knows
// where it is now, even after rows have moved.
TCell* TCells::GetCell(int ACol, int ARow) {
    TCell* cell = Materialize(Locate(ACol, ARow), ACol, ARow);
    Place(*cell, ACol, ARow);
    return cell;
}

// Text records are answered straight from the record or the arena, with no cell object.
std::u16string TCells::CellText(int ACol, int ARow) {
    TCellRecord& record = Locate(ACol, ARow);
    if (record.IsText()) return TextOf(record);
    return ReadCell(ACol, ARow, [](const TCell& cell) { return cell.AsString(); });
}

// Text that fits a text record is stored in place, and Changed is fired here. Otherwise the record
// becomes an object, and the object's SetAsString takes the value.
void TCells::SetCellText(int ACol, int ARow, const std::u16string& Value) {
    TCellRecord& record = Locate(ACol, ARow);
    if (record.IsText() && Value.size() <= TCellRecord::MaxLength) {
        StoreText(record, Value);
        Changed(ACol, ARow);
        return;
    }
    TCell* cell = Materialize(record, ACol, ARow);
    Place(*cell, ACol, ARow);
    cell->SetAsString(Value);
}

// The cell lives in the view's own room_. If FillCell throws, the half-made cell must be destroyed
// here, because no view destructor runs after a throwing constructor.
TCells::TCellView::TCellView(TCells& store, const TCellRecord& record, int col, int row)
    : cell_(store.ConstructCell(record.Form(), room_)) {
    try {
        store.FillCell(*cell_, record);
    } catch (...) {
        cell_->~TCell();
        throw;
    }
    Place(*cell_, col, row);
}

// Only the destructor runs; the storage is room_ and is not freed.
TCells::TCellView::~TCellView() { cell_->~TCell(); }

// Text forms, and anything else not listed, become a TStringCell.
TCell* TCells::ConstructCell(TCellForm form, void* where) {
    switch (form) {
        case TCellForm::Integer: return NewCellAt<TIntegerCell>(where, this);
        case TCellForm::Float: return NewCellAt<TFloatCell>(where, this);
        case TCellForm::DateTime: return NewCellAt<TDateTimeCell>(where, this);
        case TCellForm::Boolean: return NewCellAt<TBooleanCell>(where, this);
        case TCellForm::Increment: return NewCellAt<TIncrementCell>(where, this);
        case TCellForm::Virtual: return NewCellAt<TVirtualCell>(where, this);
        default: return NewCellAt<TStringCell>(where, this);
    }
}

// The colours come from the store's pair table by the record's index, and State starts cleared.
void TCells::FillCell(TCell& cell, const TCellRecord& record) const {
    cell.FontStyle = record.FontStyle;
    cell.Color = Colours[record.Colours].first;
    cell.FontColor = Colours[record.Colours].second;
    cell.State = 0;
    switch (record.Form()) {
        case TCellForm::ShortText:
        case TCellForm::NarrowText:
        case TCellForm::WideText: static_cast<TStringCell&>(cell).Value = TextOf(record); break;
        case TCellForm::Integer: static_cast<TIntegerCell&>(cell).Value = record.Integer; break;
        case TCellForm::Float:
        case TCellForm::DateTime: static_cast<TRealCell&>(cell).Value = record.Real; break;
        case TCellForm::Boolean: static_cast<TBooleanCell&>(cell).Value = record.Boolean; break;
        default: break;
    }
}

// If construction throws, the slot goes back to the pool and the record is untouched. FillCell
// copies the text before Release frees it in the arena, so this order must stay.
TCell* TCells::Materialize(TCellRecord& record, int col, int row) {
    if (record.Form() == TCellForm::Object) return record.Object;
    void* slot = CellSlots.Take();
    TPooled<TCell> cell;
    try {
        cell = TPooled<TCell>(ConstructCell(record.Form(), slot), CellSlots);
    } catch (...) {
        CellSlots.Give(slot);
        throw;
    }
    FillCell(*cell, record);
    Place(*cell, col, row);
    Release(record);
    record.SetForm(TCellForm::Object);
    record.Object = cell.Release();
    return record.Object;
}

std::u16string TCells::TextOf(const TCellRecord& record) const {
    switch (record.Form()) {
        case TCellForm::ShortText:
        case TCellForm::NarrowText: {
            // One byte per character, U+0000 to U+00FF.
            std::u16string text(record.Length, u'\0');
            // Read as unsigned char, so bytes 0x80 to 0xFF widen without sign extension.
            const auto* bytes =
                reinterpret_cast<const unsigned char*>(record.Form() == TCellForm::ShortText ? record.Inline : record.Narrow);
            for (std::size_t k = 0; k < record.Length; ++k) text[k] = bytes[k];
            return text;
        }
        case TCellForm::WideText: return std::u16string(record.Wide, record.Length);
        default: return {};
    }
}

// Narrow text of up to 8 characters goes inline: "Zürich" fits, while "€" goes wide into the arena
// as 2 bytes. The old contents are released only after the new text is in place, so a failing Take
// leaves the record as it was.
void TCells::StoreText(TCellRecord& record, std::u16string_view text) {
    bool narrow = IsNarrow(text);
    auto length = static_cast<std::uint32_t>(text.size());
    if (narrow && text.size() <= TCellRecord::InlineChars) {
        char chars[TCellRecord::InlineChars] = {};
        for (std::size_t k = 0; k < text.size(); ++k) chars[k] = static_cast<char>(text[k]);
        Release(record);
        record.SetForm(TCellForm::ShortText);
        std::memcpy(record.Inline, chars, sizeof chars);
        record.Length = length;
        return;
    }
    // Compaction runs before the new room is taken. The new room is not yet in any record, so
    // compaction would not carry it over, and it would be lost with the old chunk.
    if (Texts.WantsCompaction()) CompactTexts();
    std::size_t bytes = narrow ? text.size() : text.size() * 2;
    void* room = Texts.Take(bytes);
    if (narrow) {
        auto* out = static_cast<char*>(room);
        for (std::size_t k = 0; k < text.size(); ++k) out[k] = static_cast<char>(text[k]);
    } else {
        std::memcpy(room, text.data(), bytes);
    }
    Release(record);
    if (narrow) {
        record.SetForm(TCellForm::NarrowText);
        record.Narrow = static_cast<const char*>(room);
    } else {
        record.SetForm(TCellForm::WideText);
        record.Wide = static_cast<const char16_t*>(room);
    }
    record.Length = length;
}

// The live texts move to one chunk of their exact size: taken first, so that
// a failing allocation leaves every record as it was.
void TCells::CompactTexts() {
    TTextArena fresh;
    fresh.Reserve(Texts.LiveBytes());
    for (TColumnList& list : ColumnLists)
        for (std::size_t k = 0; k < list.Size(); ++k) {
            TCellRecord& record = list[k];
            std::size_t bytes = record.ArenaBytes();
            if (bytes == 0) continue;
            void* room = fresh.Take(bytes);
            // Short texts and objects report 0 ArenaBytes and are skipped; narrow and wide texts
            // are both copied by byte count.
            std::memcpy(room, record.Form() == TCellForm::WideText ? static_cast<const void*>(record.Wide) : record.Narrow,
                        bytes);
            if (record.Form() == TCellForm::WideText) record.Wide = static_cast<const char16_t*>(room);
            else record.Narrow = static_cast<const char*>(room);
        }
    Texts = std::move(fresh);
}

// Returns the index of the (Color, FontColor) pair, adding it if new. The last index found is
// tried first, because runs of cells tend to share one pair.
int TCells::ColourIndex(TColor color, TColor fontColor) {
    auto pair = std::make_pair(color, fontColor);
    if (LastColours < Colours.size() && Colours[LastColours] == pair) return static_cast<int>(LastColours);
    auto found = std::find(Colours.begin(), Colours.end(), pair);
    if (found == Colours.end()) {
        // The record's colour field has 8 bits, so once 256 pairs exist a new pair gets -1, and
        // MakeCell then makes a cell object.
        if (Colours.size() >= TCellRecord::MaxColours) return -1;
        Colours.push_back(pair);
        found = Colours.end() - 1;
    }
    LastColours = static_cast<std::size_t>(found - Colours.begin());
    return static_cast<int>(LastColours);
}

void TCells::Release(TCellRecord& record) noexcept {
    if (record.Form() == TCellForm::Object) {
        DestroyInPool(record.Object, CellSlots);
    } else if (std::size_t bytes = record.ArenaBytes()) {
        Texts.Give(bytes);
    }
    // A released record reads as empty short text, so releasing it again frees nothing.
    record.SetForm(TCellForm::ShortText);
    record.Length = 0;
}

void TCells::ReleaseFrom(TColumnList& list, std::size_t from) noexcept {
    for (std::size_t k = from; k < list.Size(); ++k) Release(list[k]);
    list.Truncate(from);
}

// Takes ownership of the record: if the append throws, the record's object or arena text is
// released.
void TCells::AppendCell(TColumnList& list, TCellRecord record) {
    try {
        list.Append(record);
    } catch (...) {
        Release(record);
        throw;
    }
}

// On success fresh is emptied for reuse by the caller; on failure every record in it is released.
void TCells::InsertCells(TColumnList& list, std::size_t pos, std::vector<TCellRecord>& fresh) {
    try {
        list.Insert(pos, fresh.data(), fresh.size());
    } catch (...) {
        for (TCellRecord& record : fresh) Release(record);
        throw;
    }
    fresh.clear();
}

// Each erase pulls the next record down to pos, so the same position is released count times.
void TCells::EraseCells(TColumnList& list, std::size_t pos, std::size_t count) noexcept {
    for (std::size_t k = 0; k < count; ++k) {
        Release(list[pos]);
        list.Erase(pos);
    }
}

// A row without a record reads as PlainRow. Asking here gives it its own record, made from
// PlainRow.
TRow* TCells::GetRow(int ARow) {
    CheckRow(ARow);
    auto index = static_cast<size_t>(ARow);
    if (!Rows[index]) {
        auto row = MakePooled<TRow>(RowSlots, PlainRow);
        Rows.Fill(index, std::move(row));
    }
    return Rows[index];
}

const TRow& TCells::RowAt(int ARow) const {
    CheckRow(ARow);
    const TRow* row = Rows[static_cast<size_t>(ARow)];
    return row ? *row : PlainRow;
}

// Null never matches, not even for a row without a record.
bool TCells::IsRow(int ARow, const TRow* row) const {
    CheckRow(ARow);
    return row && Rows[static_cast<size_t>(ARow)] == row;
}

void TCells::MatchPlainRow() {
    // A row without a record reads its height from PlainRow. Giving each such row a record first
    // keeps its old height before PlainRow takes the new default.
    if (PlainRow.Height == DefaultRowHeight) return;
    // The rows without a record keep the height they were made with.
    for (int r = 0; r < RowCount; ++r) GetRow(r);
    PlainRow.Height = DefaultRowHeight;
}

// Scales every row record and PlainRow by M/D, rounded: height 20 with M 3 and D 2 becomes 30.
void TCells::ScaleRowHeights(int M, int D) {
    PlainRow.Height = MulDivRound(PlainRow.Height, M, D);
    for (size_t i = 0; i < Rows.Size(); ++i)
        if (TRow* row = Rows[i]) row->Height = MulDivRound(row->Height, M, D);
}

int TCells::IndexOfRow(const TRow* row) const {
    for (size_t i = 0; i < Rows.Size(); ++i)
        if (Rows[i] == row) return static_cast<int>(i);
    return -1;
}

// Counts the rows that follow with a deeper Level, up to the first row at the same or a shallower
// level. For levels 0,1,2,1,0, row 0 has 3 descendants.
int TCells::GetDescendantCount(int ARow) const {
    CheckRow(ARow);
    int level = RowAt(ARow).Level, n = 0;
    for (int i = ARow + 1; i < RowCount && RowAt(i).Level > level; ++i) ++n;
    return n;
}

// Counts only the descendants exactly one level deeper: 2 in the same example.
int TCells::GetChildCount(int ARow) const {
    CheckRow(ARow);
    int level = RowAt(ARow).Level, n = 0;
    for (int i = ARow + 1; i < RowCount && RowAt(i).Level > level; ++i)
        if (RowAt(i).Level == level + 1) ++n;
    return n;
}

// Attributes come from the column source when the column is in range, otherwise from the defaults.
// The colour index is worked out once per column.
TCells::TCellMaker TCells::CellMaker(int column, TCellContext context) {
    TCellMaker maker;
    if (Columns && column >= 0 && column < Columns->ColumnCount()) maker.Attrs = Columns->ColumnAttrs(column);
    // A child row's cells take font colour 0.
    if (context == TCellContext::InsertChild) maker.Attrs.FontColor = 0;
    maker.Colours = ColourIndex(maker.Attrs.Color, maker.Attrs.FontColor);
    return maker;
}

TCellRecord TCells::MakeCell(const TCellMaker& maker, TCellContext context, int col, int row) {
    const TColumnAttrs& attrs = maker.Attrs;
    TCellForm form;
    bool guid = false;
    switch (attrs.Kind) {
        case 0:
            // Kind 0 gives a plain Integer for inserted columns and rows, and an Increment for
            // appended rows, appended columns and inserted children.
            form = context == TCellContext::InsertColumn || context == TCellContext::InsertRows ? TCellForm::Integer
                                                                                                : TCellForm::Increment;
            break;
        case 1: form = TCellForm::Boolean; break;
        case 3: form = TCellForm::DateTime; break;
        case 4: form = TCellForm::Float; break;
        case 6:
            // GUID objects are made only on append and column insert; in other contexts kind 6
            // gives an empty text record.
            guid = context == TCellContext::Append || context == TCellContext::InsertColumn;
            form = TCellForm::ShortText;
            break;
        case 7: form = TCellForm::Integer; break;
        case 11: form = TCellForm::Virtual; break;
        default: form = TCellForm::ShortText; break;
    }
    TCellRecord record{};
    // A new cell stays a compact record unless it is a GUID, the colour table is full (-1), or its
    // font style needs more than four bits. Those cases become cell objects at once.
    if (!guid && maker.Colours >= 0 && attrs.FontStyle <= TCellRecord::MaxFontStyle) {
        record.FontStyle = attrs.FontStyle;
        // Zero, false or empty text: the value of every new cell but a GUID.
        record.SetForm(form);
        record.Colours = static_cast<std::uint32_t>(maker.Colours);
        return record;
    }
    // A GUID is made when its cell is (in the order the cells are made).
    void* slot = CellSlots.Take();
    TPooled<TCell> cell;
    try {
        cell = TPooled<TCell>(guid ? NewCellAt<TGuidCell>(slot, this) : ConstructCell(form, slot), CellSlots);
    } catch (...) {
        CellSlots.Give(slot);
        throw;
    }
    cell->FontStyle = attrs.FontStyle;
    cell->Color = attrs.Color;
    cell->FontColor = attrs.FontColor;
    cell->State &= static_cast<std::uint8_t>(~2u);
    Place(*cell, col, row);
    record.SetForm(TCellForm::Object);
    record.Object = cell.Release();
    return record;
}

TPooled<TRow> TCells::MakeRow() {
    auto row = MakePooled<TRow>(RowSlots);
    row->Height = DefaultRowHeight;
    return row;
}

// Only the low 7 bits of Kind choose the action; unknown values do nothing.
void TCells::ColumnListChanged(int Kind, int Index, int Index2) {
    switch (Kind & 0x7F) {
        case 0: AppendColumn(); break;
        case 1: DeleteColumn(Index); break;
        case 2: ClearColumns(); break;
        case 3: InsertColumn(Index); break;
        case 4: MoveColumn(Index, Index2); break;
        default: break;
    }
}

void TCells::AppendColumn() {
    CheckNotSorting();
    // Attributes come from the source's last column, or from the defaults when there is no column
    // source.
    int source = Columns ? Columns->ColumnCount() - 1 : -1;
    TColumnList list;
    // The list is built apart and moved in only when complete. A failure releases just the new
    // records, and ColumnCount grows only after success.
    try {
        TCellMaker maker = CellMaker(source, TCellContext::Append);
        for (int r = 0; r < RowCount; ++r) AppendCell(list, MakeCell(maker, TCellContext::Append, ColumnCount, r));
        ColumnLists.push_back(std::move(list));
    } catch (...) {
        ReleaseFrom(list, 0);
        throw;
    }
    ++ColumnCount;
}

void TCells::InsertColumn(int Index) {
    CheckNotSorting();
    // Index may equal ColumnCount, which appends.
    if (Index < 0 || Index > ColumnCount) throw EListError(Format("List index out of bounds (%d)", Index));
    TColumnList list;
    try {
        TCellMaker maker = CellMaker(Index, TCellContext::InsertColumn);
        for (int r = 0; r < RowCount; ++r) AppendCell(list, MakeCell(maker, TCellContext::InsertColumn, Index, r));
        ColumnLists.insert(ColumnLists.begin() + Index, std::move(list));
    } catch (...) {
        ReleaseFrom(list, 0);
        throw;
    }
    ++ColumnCount;
    Sorted = false;
}

void TCells::DeleteColumn(int Index) {
    CheckNotSorting();
    CheckColumn(Index);
    ReleaseFrom(ColumnLists[static_cast<size_t>(Index)], 0);
    ColumnLists.erase(ColumnLists.begin() + Index);
    --ColumnCount;
    // Without columns no row can hold a cell, so the row records and both row counts go too.
    if (ColumnCount == 0) {
        Rows.Clear();
        RowCount = 0;
        ShownRowCount = 0;
    }
}

void TCells::ClearColumns() {
    CheckNotSorting();
    for (TColumnList& list : ColumnLists) ReleaseFrom(list, 0);
    ColumnLists.clear();
    Rows.Clear();
    ColumnCount = RowCount = ShownRowCount = 0;
}

void TCells::MoveColumn(int From, int To) {
    CheckNotSorting();
    CheckColumn(From);
    CheckColumn(To);
    TColumnList list = std::move(ColumnLists[static_cast<size_t>(From)]);
    ColumnLists.erase(ColumnLists.begin() + From);
    ColumnLists.insert(ColumnLists.begin() + To, std::move(list));
}

void TCells::AddRows(int Count) {
    CheckNotSorting();
    if (Count <= 0) return;
    // Cells go in column by column before any row record. On failure every list is cut back to
    // RowCount and extra row records are dropped, leaving the store as before.
    try {
        for (int c = 0; c < ColumnCount; ++c) {
            TColumnList& list = ColumnLists[static_cast<size_t>(c)];
            TCellMaker maker = CellMaker(c, TCellContext::Append);
            for (int k = 0; k < Count; ++k) AppendCell(list, MakeCell(maker, TCellContext::Append, c, RowCount + k));
        }
        // Growth stays geometric: a reserve of exactly the new size would
        // copy the whole list for every row added one at a time.
        MatchPlainRow();
        for (int k = 0; k < Count; ++k) Rows.AppendEmpty();
    } catch (...) {
        // Every list back to the rows there were.
        for (TColumnList& list : ColumnLists) ReleaseFrom(list, static_cast<size_t>(RowCount));
        while (Rows.Size() > static_cast<size_t>(RowCount)) Rows.Erase(Rows.Size() - 1);
        throw;
    }
    RowCount += Count;
    ShownRowCount += Count;
    Sorted = false;
}

void TCells::InsertRows(int Pos, int Count) {
    CheckNotSorting();
    if (Pos < 0 || Pos > RowCount) throw EListError(Format("List index out of bounds (%d)", Pos));
    if (Count <= 0) return;
    MatchPlainRow();
    TPooledList<TRow> rows(RowSlots);
    rows.ReserveMore(static_cast<size_t>(Count));
    for (int k = 0; k < Count; ++k) rows.AppendEmpty();
    // The rows first: a failing allocation then leaves the store as it was.
    Rows.InsertAll(static_cast<size_t>(Pos), rows);
    // done counts the columns that already hold the new records. The rollback erases them from
    // just those columns, then removes the placeholder rows.
    int done = 0;
    try {
        std::vector<TCellRecord> fresh;
        fresh.reserve(static_cast<size_t>(Count));
        for (; done < ColumnCount; ++done) {
            try {
                TCellMaker maker = CellMaker(done, TCellContext::InsertRows);
                for (int k = 0; k < Count; ++k) fresh.push_back(MakeCell(maker, TCellContext::InsertRows, done, Pos + k));
            } catch (...) {
                for (TCellRecord& record : fresh) Release(record);
                throw;
            }
            InsertCells(ColumnLists[static_cast<size_t>(done)], static_cast<size_t>(Pos), fresh);
        }
    } catch (...) {
        for (int c = 0; c < done; ++c)
            EraseCells(ColumnLists[static_cast<size_t>(c)], static_cast<size_t>(Pos), static_cast<size_t>(Count));
        for (int k = 0; k < Count; ++k) Rows.Erase(static_cast<size_t>(Pos));
        throw;
    }
    RowCount += Count;
    ShownRowCount += Count;
    Sorted = false;
}

void TCells::InsertChildRow(int ParentIndex, int Pos) {
    CheckNotSorting();
    CheckRow(ParentIndex);
    if (Pos < 0 || Pos > RowCount) throw EListError(Format("List index out of bounds (%d)", Pos));
    TRow* parent = GetRow(ParentIndex);
    auto row = MakeRow();
    row->ParentRow = parent;
    row->Level = parent->Level + 1;
    row->ParentExpanded = parent->Expanded && parent->ParentExpanded;
    bool shown = row->Shown();
    // The row is inserted before its cells, with the same rollback as InsertRows. The parent's
    // ChildCount and the row counts change only once every column has its cell.
    Rows.Insert(static_cast<size_t>(Pos), std::move(row));
    int done = 0;
    try {
        std::vector<TCellRecord> fresh;
        fresh.reserve(1);
        for (; done < ColumnCount; ++done) {
            // InsertCells empties fresh, so it holds one record per column.
            fresh.push_back(MakeCell(CellMaker(done, TCellContext::InsertChild), TCellContext::InsertChild, done, Pos));
            InsertCells(ColumnLists[static_cast<size_t>(done)], static_cast<size_t>(Pos), fresh);
        }
    } catch (...) {
        for (int c = 0; c < done; ++c) EraseCells(ColumnLists[static_cast<size_t>(c)], static_cast<size_t>(Pos), 1);
        Rows.Erase(static_cast<size_t>(Pos));
        throw;
    }
    ++parent->ChildCount;
    ++RowCount;
    if (shown) ++ShownRowCount;
}

void TCells::DeleteRow(int ARow) {
    CheckNotSorting();
    CheckRow(ARow);
    for (TColumnList& list : ColumnLists) EraseCells(list, static_cast<size_t>(ARow), 1);
    // The shown count is read before the row record goes.
    if (RowAt(ARow).Shown()) --ShownRowCount;
    // Children of the row keep no dangling pointer to it (a row without a
    // record is nobody's parent).
    if (TRow* gone = Rows[static_cast<size_t>(ARow)])
        for (TRow* r : Rows)
            if (r && r->ParentRow == gone) r->ParentRow = nullptr;
    // Row records and every column list drop the same index, so rows and cells stay aligned.
    Rows.Erase(static_cast<size_t>(ARow));
    --RowCount;
}

void TCells::ClearRows() {
    CheckNotSorting();
    for (TColumnList& list : ColumnLists) ReleaseFrom(list, 0);
    Rows.Clear();
    RowCount = ShownRowCount = 0;
    Sorted = false;
}

// Cell lists and row records move together, keeping each row's cells at its index.
void TCells::MoveRow(int From, int To) {
    CheckNotSorting();
    CheckRow(From);
    CheckRow(To);
    for (TColumnList& list : ColumnLists) list.Move(static_cast<size_t>(From), static_cast<size_t>(To));
    Rows.Move(static_cast<size_t>(From), static_cast<size_t>(To));
    Sorted = false;
}

void TCells::SwapRows(int Row1, int Row2) {
    CheckNotSorting();
    CheckRow(Row1);
    CheckRow(Row2);
    for (TColumnList& list : ColumnLists) list.Swap(static_cast<size_t>(Row1), static_cast<size_t>(Row2));
    Rows.Swap(static_cast<size_t>(Row1), static_cast<size_t>(Row2));
}

// Reads through RowAt first, so a row gets a record only when the value really changes.
// ShownRowCount moves by the change in Shown(): +1 when a hidden row becomes shown.
void TCells::SetRowParentExpanded(int ARow, bool Value) {
    if (RowAt(ARow).ParentExpanded == Value) return;
    TRow* row = GetRow(ARow);
    bool was = row->Shown();
    row->ParentExpanded = Value;
    ShownRowCount += static_cast<int>(row->Shown()) - static_cast<int>(was);
}

void TCells::SetRowVisible(int ARow, bool Value) {
    if (RowAt(ARow).Visible == Value) return;
    TRow* row = GetRow(ARow);
    bool was = row->Shown();
    row->Visible = Value;
    ShownRowCount += static_cast<int>(row->Shown()) - static_cast<int>(was);
}

// Uses the cell most recently found by Locate.
void TCells::Changed() { Changed(LastCol, LastRow); }

void TCells::Changed(int ACol, int ARow) {
    if (OnCellChanged) OnCellChanged(this, ACol, ARow);
    Sorted = false;
}

// Without a handler every pair compares equal.
std::int32_t TCells::CompareCells(TCell* cell1, TCell* cell2) {
    std::int32_t compare = 0;
    if (OnCompareCells) OnCompareCells(this, cell1, cell2, compare);
    return compare;
}

// The same order is applied to every column and to the row records.
void TCells::ApplyOrder(const std::vector<int>& order) {
    for (TColumnList& list : ColumnLists) list.Permute(order);
    Rows.Permute(order);
}

void TCells::ReverseRows() {
    // The first half swaps with the second; in an odd count the middle row stays.
    if (RowCount < 2) return;
    for (int i = 0; i < RowCount / 2; ++i) SwapRows(i, RowCount - 1 - i);
}

// Hoare's partition around a random pivot, testing only "pivot >= x" and
// "pivot <= x" (so equal keys stop both scans and all-equal input stays
// n log n). The scans are bounded by the range, and the split point is kept
// inside it, so a comparison that is no strict weak ordering (mixed numeric
// and text keys, NaN, a custom handler) still ends in a permutation. The
// smaller part recurses; the larger loops, so the depth stays logarithmic.
template <class Compare>
void TCells::QuickSort(std::vector<int>& order, Compare compare, bool descending) {
    auto sortRange = [&](auto& self, int L, int R) -> void {
        while (L < R) {
            std::uniform_int_distribution<int> pick(0, R - L - 1);
            // The pivot is a row index drawn from L+1 to R, and it is compared by its key through
            // compare.
            int pivot = order[static_cast<size_t>(L + 1 + pick(Random))];
            auto ge = [&](int x) { int c = compare(pivot, x); return descending ? c <= 0 : c >= 0; };
            auto le = [&](int x) { int c = compare(pivot, x); return descending ? c >= 0 : c <= 0; };
            int i = L - 1, j = R + 1;
            do {
                // The scans stop at R and at L, so a comparison that never stops them still stays
                // in range.
                do ++i; while (i < R && !le(order[static_cast<size_t>(i)]));
                do --j; while (j > L && !ge(order[static_cast<size_t>(j)]));
                if (i != j) std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
            } while (i < j);
            if (i != j) std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
            // Clamping to L+1..R keeps both parts non-empty, so each pass shrinks the range. For L
            // 0 and R 1, a split at 0 becomes 1, giving [0,0] and [1,1].
            i = std::clamp(i, L + 1, R);
            if (i - 1 - L < R - i) {
                self(self, L, i - 1);
                L = i;
            } else {
                self(self, i, R);
                R = i - 1;
            }
        }
    };
    sortRange(sortRange, 0, static_cast<int>(order.size()) - 1);
}

void TCells::SortRows(int ACol, TSortType SortType, bool Descending, bool FullResort) {
    CheckNotSorting();
    // Only a change of direction on the column already sorted, with nothing changed since (Changed
    // and row operations clear Sorted), just reverses the rows.
    bool reverse = SortedColumn == ACol && Sorted && SortedDescending != Descending && !FullResort;
    SortedDescending = Descending;
    if (reverse) {
        ReverseRows();
        SortedColumn = ACol;
        Sorted = true;
        return;
    }
    if (RowCount >= 2) {
        CheckColumn(ACol);
        TSortingScope scope(Sorting);
        // Keys are indexed by original row, and rows move only in ApplyOrder, after every
        // comparison. A throwing comparison therefore leaves the rows as they were, while the
        // scope still clears Sorting.
        std::vector<int> order(static_cast<size_t>(RowCount));
        for (int k = 0; k < RowCount; ++k) order[static_cast<size_t>(k)] = k;
        // Keys are read once per row, at the row's current position, without
        // making cell objects.
        auto keysOf = [&](auto read) {
            using Key = decltype(read(0));
            std::vector<Key> keys;
            keys.reserve(static_cast<size_t>(RowCount));
            for (int r = 0; r < RowCount; ++r) keys.push_back(read(r));
            return keys;
        };
        auto text = [&](int r) { return CellText(ACol, r); };
        switch (SortType) {
            case stAlphabetic: {
                auto keys = keysOf(text);
                QuickSort(order, [&](int a, int b) { return CompareText(keys[a], keys[b]); }, Descending);
                break;
            }
            case stUnicodeAlphabetic: {
                auto keys = keysOf(text);
                QuickSort(order, [&](int a, int b) { return Text->CompareUnicode(keys[a], keys[b]); }, Descending);
                break;
            }
            case stCaseInsensitive: {
                // The 8-bit text in the system code page, A to Z lowercased.
                // Text with characters outside the code page is compared whole
                // (A to Z lowercased too) where those 8-bit keys tie: names
                // that differ only there are not equal. Text inside the code
                // page converts back unchanged and so never needs it.
                struct Key { std::string Ansi; std::u16string Whole; };
                auto keys = keysOf([&](int r) {
                    std::u16string whole = CellText(ACol, r);
                    Key k{Text->ToAnsi(whole), {}};
                    const bool inCodePage = Text->FromAnsi(k.Ansi) == whole;
                    for (char& c : k.Ansi)
                        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
                    if (!inCodePage) {
                        for (char16_t& c : whole)
                            if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
                        k.Whole = std::move(whole);
                    }
                    return k;
                });
                QuickSort(order, [&](int a, int b) {
                    int c = keys[a].Ansi.compare(keys[b].Ansi);
                    if (c == 0) c = keys[a].Whole.compare(keys[b].Whole);
                    // The sign is cut to -1, 0 or 1.
                    return c < 0 ? -1 : (c > 0);
                }, Descending);
                break;
            }
            case stBoolean: {
                auto keys = keysOf([&](int r) { return ReadCell(ACol, r, [](const TCell& c) { return c.AsBoolean(); }); });
                QuickSort(order, [&](int a, int b) { return Compare3(keys[a], keys[b]); }, Descending);
                break;
            }
            case stDate: {
                auto keys = keysOf([&](int r) { return ReadCell(ACol, r, [](const TCell& c) { return c.AsDateTime(); }); });
                QuickSort(order, [&](int a, int b) { return Compare3(keys[a], keys[b]); }, Descending);
                break;
            }
            case stNumeric: {
                // The text is only compared against a row without a number:
                // a row with a number whose text cannot be made (a date-time
                // past the last year) fails only when that comparison comes.
                struct Key { bool Valid; double Number; std::u16string Text; std::exception_ptr TextError; };
                auto keys = keysOf([&](int r) {
                    return ReadCell(ACol, r, [](const TCell& cell) {
                        Key k{false, 0, {}, nullptr};
                        try {
                            k.Number = cell.AsFloat();
                            k.Valid = true;
                        } catch (const EConvertError&) {
                        }
                        try {
                            k.Text = cell.AsString();
                        } catch (...) {
                            // A row with neither a number nor text ends the sort now. A row with a
                            // number keeps its text error for later.
                            if (!k.Valid) throw;
                            k.TextError = std::current_exception();
                        }
                        return k;
                    });
                });
                QuickSort(order, [&](int a, int b) {
                    const Key& x = keys[static_cast<size_t>(a)];
                    const Key& y = keys[static_cast<size_t>(b)];
                    if (x.Valid && y.Valid) return Compare3(x.Number, y.Number);
                    for (const Key* k : {&x, &y})
                        if (k->TextError) std::rethrow_exception(k->TextError);
                    return CompareText(x.Text, y.Text);
                }, Descending);
                break;
            }
            case stIP: {
                struct Key { std::uint32_t Parts[4]; };
                auto keys = keysOf([&](int r) {
                    Key k;
                    // A malformed address throws from ReadIPAddress and ends the sort with the
                    // rows unchanged.
                    ReadIPAddress(Text->ToAnsi(CellText(ACol, r)), k.Parts);
                    return k;
                });
                QuickSort(order, [&](int a, int b) {
                    const Key& x = keys[static_cast<size_t>(a)];
                    const Key& y = keys[static_cast<size_t>(b)];
                    for (int k = 0; k < 4; ++k)
                        if (x.Parts[k] != y.Parts[k]) return x.Parts[k] < y.Parts[k] ? -1 : 1;
                    return 0;
                }, Descending);
                break;
            }
            case stCustom: {
                // The handler is handed the cells themselves.
                TColumnList& list = ColumnLists[static_cast<size_t>(ACol)];
                std::vector<TCell*> cells(static_cast<size_t>(RowCount));
                // Every cell of the column becomes an object for good, so the handler gets lasting
                // pointers.
                for (int r = 0; r < RowCount; ++r)
                    cells[static_cast<size_t>(r)] = Materialize(list[static_cast<size_t>(r)], ACol, r);
                QuickSort(order, [&](int a, int b) {
                    TCell* first = cells[static_cast<size_t>(a)];
                    TCell* second = cells[static_cast<size_t>(b)];
                    // Before each call both cells are placed at their original rows, and LastRow
                    // names the second one, so a Changed() from the handler reports that row.
                    LastCol = ACol;
                    LastRow = b;
                    Place(*first, ACol, a);
                    Place(*second, ACol, b);
                    std::int32_t c = CompareCells(first, second);
                    // Any handler value is cut to -1, 0 or 1.
                    return c < 0 ? -1 : (c > 0 ? 1 : 0);
                }, Descending);
                break;
            }
        }
        ApplyOrder(order);
    }
    // Also reached with fewer than two rows, where the column is not checked.
    SortedColumn = ACol;
    Sorted = true;
}

}  // namespace ad::grid
