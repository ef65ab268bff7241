// The compact form of a cell in the store: a 16-byte record that holds a
// value of the common kinds itself (short text, a number, a date-time, a
// Boolean) or points to the text in the store's arena, and stands for a TCell
// object only once one has been asked for. TCellRecords is one column of
// them, by row, in segments of equal size: a column grows without copying
// what it holds and costs no memory allocation per row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace ad::grid {

class TCell;

// What a record holds.
enum class TCellForm : std::uint8_t {
    Object,      // a TCell object (every kind once asked for; GUID cells always)
    ShortText,   // text cell: up to 8 characters below U+0100 in Inline
    NarrowText,  // text cell: characters below U+0100, one byte each, in the arena
    WideText,    // text cell: UTF-16 in the arena
    Integer,
    Float,
    DateTime,
    Boolean,
    Increment,
    Virtual
};

struct TCellRecord {
    static constexpr std::size_t InlineChars = 8;

    union {
        TCell* Object;
        char Inline[InlineChars];
        const char* Narrow;
        const char16_t* Wide;
        std::int32_t Integer;
        double Real;
        bool Boolean;
    };
    std::uint32_t Length;  // characters of a text
    TCellForm Form;
    std::uint8_t FontStyle;
    std::uint16_t Colours;  // the store's colour pair (Color, FontColor)

    bool IsText() const { return Form == TCellForm::ShortText || Form == TCellForm::NarrowText || Form == TCellForm::WideText; }
    // Bytes of the record's text in the arena (0 for none).
    std::size_t ArenaBytes() const {
        return Form == TCellForm::NarrowText ? Length : Form == TCellForm::WideText ? std::size_t{Length} * 2 : 0;
    }
};

static_assert(sizeof(TCellRecord) == 16);

// A list of records by position. It only places records: what they own is
// the store's to release before it removes them.
class TCellRecords {
public:
    static constexpr std::size_t SegmentSize = 512;

    TCellRecords() = default;
    TCellRecords(TCellRecords&& other) noexcept { *this = std::move(other); }
    // The list moved from is left empty.
    TCellRecords& operator=(TCellRecords&& other) noexcept {
        segments_ = std::exchange(other.segments_, {});
        firstCapacity_ = std::exchange(other.firstCapacity_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }

    std::size_t Size() const { return size_; }
    TCellRecord& operator[](std::size_t index) { return segments_[index / SegmentSize][index % SegmentSize]; }
    const TCellRecord& operator[](std::size_t index) const { return segments_[index / SegmentSize][index % SegmentSize]; }

    void Append(const TCellRecord& record) {
        if (size_ == capacity_) Grow(size_ + 1);
        (*this)[size_++] = record;
    }
    // Count records from Items to stand from Pos on; the ones after move up.
    void Insert(std::size_t pos, const TCellRecord* items, std::size_t count);
    // Removes the record at Pos; the ones after move down.
    void Erase(std::size_t pos);
    // Keeps the first Count records.
    void Truncate(std::size_t count);
    void Swap(std::size_t a, std::size_t b);
    // The record at From moves to To; the ones between close up.
    void Move(std::size_t from, std::size_t to);
    // Record k becomes the one at Order[k]; Order is a permutation.
    void Permute(const std::vector<int>& order);

private:
    // Room for Size records; the records already there keep their places.
    void Grow(std::size_t size);

    std::vector<std::unique_ptr<TCellRecord[]>> segments_;
    std::size_t firstCapacity_ = 0;  // the first segment grows up to SegmentSize
    std::size_t capacity_ = 0;       // records the segments have room for
    std::size_t size_ = 0;
};

}  // namespace ad::grid
