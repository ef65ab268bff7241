// The grid's data model: rows as TRow records and values as cells, stored
// column by column, with row operations and sorting by one column. A cell is
// kept as a compact record (grid/CellRecords.h) until a TCell object is
// asked for; reads and text writes through the store need none.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "grid/Cell.h"
#include "grid/CellRecords.h"
#include "grid/GridTypes.h"
#include "grid/SlotPool.h"
#include "grid/TextArena.h"

namespace ad::grid {

enum TSortType : std::uint8_t {
    stAlphabetic, stBoolean, stCaseInsensitive, stCustom, stNumeric, stDate, stIP, stUnicodeAlphabetic
};

// What the store reads of a column when it makes a cell.
struct TColumnAttrs {
    std::uint8_t Kind = 8;
    TColor Color = clWindow;
    std::uint8_t FontStyle = 0;
    TColor FontColor = clWindowText;
};

// The grid's column list as the store sees it (items in creation order).
class IColumnSource {
public:
    virtual ~IColumnSource() = default;
    virtual int ColumnCount() const = 0;
    virtual TColumnAttrs ColumnAttrs(int index) const = 0;
    // Text of a virtual column's cell; no column class of the grid has one.
    virtual std::u16string GetVirtualText(int /*col*/, int /*row*/) { return {}; }
    virtual void SetVirtualText(int /*col*/, int /*row*/, const std::u16string& /*text*/) {}
};

// The owning grid as the store sees it: the colours a cell is painted with.
class ICellGrid {
public:
    virtual ~ICellGrid() = default;
    virtual TColor GetCellPaintColor(int col, int row, TCell& cell) = 0;
    virtual TColor GetCellTextColor(int col, int row, TCell& cell) = 0;
};

class TRow {
public:
    int ChildCount = 0;
    bool Expanded = true;
    int DisplayTag = -1;
    int Level = 0;
    TRow* ParentRow = nullptr;
    int Height = 0;
    bool Selected = false;
    bool ParentExpanded = true;
    bool Visible = true;

    bool Shown() const { return Visible && ParentExpanded; }
};

using TCellChangedEvent = std::function<void(TCells* sender, int ACol, int ARow)>;
using TCompareEvent = std::function<void(TCells* sender, TCell* cell1, TCell* cell2, std::int32_t& compare)>;

class TCells {
public:
    TCells(ICellGrid* grid, IColumnSource* columns, ITextServices* text = nullptr, IGuidSource* guids = nullptr,
           IClock* clock = nullptr);
    ~TCells();
    TCells(const TCells&) = delete;
    TCells& operator=(const TCells&) = delete;

    // Records LastCol and LastRow and hands the cell its position. Either
    // index out of range raises EListError. The cell object stays the same
    // until its row or column goes.
    TCell* GetCell(int ACol, int ARow);
    // As GetCell(ACol, ARow)->AsString() and ->SetAsString(Value), without
    // making a cell object for a cell that has none.
    std::u16string CellText(int ACol, int ARow);
    void SetCellText(int ACol, int ARow, const std::u16string& Value);
    // Read(const TCell&) on the cell as GetCell would hand it out, without
    // making a cell object for a cell that has none (the cell it is given
    // lives for the call only).
    template <class F>
    decltype(auto) ReadCell(int ACol, int ARow, F Read);
    // The row's record, made when the row has none yet (a row added or
    // inserted has none until it is asked for or differs from a plain row).
    TRow* GetRow(int ARow);
    // The row as GetRow would hand it out, without making its record.
    const TRow& RowAt(int ARow) const;
    // Whether Row (a record handed out by GetRow) is the one at ARow.
    bool IsRow(int ARow, const TRow* row) const;
    int IndexOfRow(const TRow* row) const;
    int GetDescendantCount(int ARow) const;
    int GetChildCount(int ARow) const;

    // Kind (low 7 bits): 0 append, 1 delete, 2 clear, 3 insert, 4 move.
    void ColumnListChanged(int Kind, int Index, int Index2);
    void AppendColumn();
    void InsertColumn(int Index);
    void DeleteColumn(int Index);
    void ClearColumns();
    void MoveColumn(int From, int To);

    void AddRows(int Count);
    void InsertRows(int Pos, int Count);
    void InsertChildRow(int ParentIndex, int Pos);
    void DeleteRow(int ARow);
    void ClearRows();
    void MoveRow(int From, int To);
    void SwapRows(int Row1, int Row2);
    void SetRowParentExpanded(int ARow, bool Value);
    void SetRowVisible(int ARow, bool Value);
    // Every row's height, and that of the rows without a record, by MulDiv
    // (M/D of the one it has).
    void ScaleRowHeights(int M, int D);

    void SortRows(int ACol, TSortType SortType, bool Descending, bool FullResort);

    // Fires OnCellChanged for (LastCol, LastRow), or for the given position,
    // and clears Sorted. Cells send their own position.
    void Changed();
    void Changed(int ACol, int ARow);
    // The compare notice of custom sorting; 0 without a handler.
    std::int32_t CompareCells(TCell* cell1, TCell* cell2);

    ITextServices& TextServices() const { return *Text; }
    IGuidSource& GuidSource() const { return *Guids; }
    IClock& Clock() const { return *ClockSource; }

    int ColumnCount = 0;
    int LastCol = 0;
    IColumnSource* Columns;
    ICellGrid* Grid;
    TCellChangedEvent OnCellChanged;
    TCompareEvent OnCompareCells;
    int RowCount = 0;
    int DefaultRowHeight = 0;
    int LastRow = 0;
    bool Sorted = false;
    int SortedColumn = -1;
    bool SortedDescending = false;
    int ShownRowCount = 0;
    // Seed of the pivot choice; any uniform source serves.
    std::minstd_rand Random{0x5EED};

    // Bytes of text the store keeps for cells without an object, live and
    // given up.
    std::size_t TextBytes() const { return Texts.LiveBytes() + Texts.GarbageBytes(); }

    // Every kind of cell fits one slot of the cell pool.
    static constexpr std::size_t CellSlotSize =
        std::max({sizeof(TIntegerCell), sizeof(TIncrementCell), sizeof(TBooleanCell), sizeof(TDateTimeCell),
                  sizeof(TFloatCell), sizeof(TGuidCell), sizeof(TStringCell), sizeof(TVirtualCell)});
    static constexpr std::size_t CellSlotAlign =
        std::max({alignof(TIntegerCell), alignof(TIncrementCell), alignof(TBooleanCell), alignof(TDateTimeCell),
                  alignof(TFloatCell), alignof(TGuidCell), alignof(TStringCell), alignof(TVirtualCell)});

private:
    enum class TCellContext { Append, InsertColumn, InsertRows, InsertChild };
    using TColumnList = TCellRecords;

    // A cell object on the stack standing for a record, for one read.
    class TCellView {
    public:
        TCellView(TCells& store, const TCellRecord& record, int col, int row);
        ~TCellView();
        TCellView(const TCellView&) = delete;
        TCellView& operator=(const TCellView&) = delete;
        const TCell& Cell() const { return *cell_; }

    private:
        alignas(CellSlotAlign) std::byte room_[CellSlotSize];
        TCell* cell_;
    };

    // What the cells of a column are made with: the column's attributes and
    // their colour pair (-1 when the table is full).
    struct TCellMaker {
        TColumnAttrs Attrs;
        int Colours = -1;
    };
    TCellMaker CellMaker(int column, TCellContext context);
    // A cell for the column's kind, placed at (col, row).
    TCellRecord MakeCell(const TCellMaker& maker, TCellContext context, int col, int row);
    static void Place(TCell& cell, int col, int row) {
        cell.col_ = col;
        cell.row_ = row;
    }
    // The record at (ACol, ARow), checked, with LastCol and LastRow recorded.
    TCellRecord& Locate(int ACol, int ARow);
    // The record's cell object, made from the record when it has none.
    TCell* Materialize(TCellRecord& record, int col, int row);
    TCell* ConstructCell(TCellForm form, void* where);
    void FillCell(TCell& cell, const TCellRecord& record) const;
    std::u16string TextOf(const TCellRecord& record) const;
    // Stores the text in a record of a text cell.
    void StoreText(TCellRecord& record, std::u16string_view text);
    void CompactTexts();
    // The index of the colour pair in Colours, or -1 when the table is full.
    int ColourIndex(TColor color, TColor fontColor);
    // What the record owns goes; the record itself stays where it is.
    void Release(TCellRecord& record) noexcept;
    void ReleaseFrom(TColumnList& list, std::size_t from) noexcept;
    void AppendCell(TColumnList& list, TCellRecord record);
    void InsertCells(TColumnList& list, std::size_t pos, std::vector<TCellRecord>& fresh);
    void EraseCells(TColumnList& list, std::size_t pos, std::size_t count) noexcept;
    TPooled<TRow> MakeRow();
    // Rows without a record stand for PlainRow; before more are added its
    // height follows DefaultRowHeight, and the rows made with the old height
    // get their records.
    void MatchPlainRow();
    void CheckRow(int ARow) const;
    void CheckColumn(int ACol) const;
    void CheckNotSorting() const;
    void ApplyOrder(const std::vector<int>& order);
    void ReverseRows();
    template <class Compare>
    void QuickSort(std::vector<int>& order, Compare compare, bool descending);

    // Cells and rows take slots of these pools and texts room in the arena,
    // which go after them.
    TSlotPool CellSlots;
    TSlotPool RowSlots;
    TTextArena Texts;
    // Colour pairs (Color, FontColor) of records; the last one found first.
    std::vector<std::pair<TColor, TColor>> Colours;
    std::size_t LastColours = 0;
    std::vector<TColumnList> ColumnLists;
    TPooledList<TRow> Rows;
    TRow PlainRow;
    ITextServices* Text;
    IGuidSource* Guids;
    IClock* ClockSource;
    bool Sorting = false;
};

template <class F>
decltype(auto) TCells::ReadCell(int ACol, int ARow, F Read) {
    TCellRecord& record = Locate(ACol, ARow);
    if (record.Form() == TCellForm::Object) {
        Place(*record.Object, ACol, ARow);
        return Read(static_cast<const TCell&>(*record.Object));
    }
    TCellView view(*this, record, ACol, ARow);
    return Read(view.Cell());
}

// Reads up to four dot-separated numbers of an address for stIP; parts after
// the fourth are ignored; a part without digits or over 32 bits raises
// EConvertError; empty text is 0.0.0.0.
void ReadIPAddress(std::string_view text, std::uint32_t (&parts)[4]);

}  // namespace ad::grid
