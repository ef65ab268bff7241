// The compact form of a cell in the store: a 12-byte record that holds a
// short text itself or points to the text in the store's arena; a cell of the
// other kinds keeps its first value (zero, false) there until it is written.
// A record stands for a TCell object once one has been asked for (and for a
// GUID cell always).
#pragma once

#include <cstddef>
#include <cstdint>

#include "grid/SegmentedList.h"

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

// Packed to 12 bytes (x86-64 reads the 8-byte members at any alignment).
#pragma pack(push, 4)
struct TCellRecord {
    static constexpr std::size_t InlineChars = 8;
    // Longer texts, font styles beyond the four flags and more colour pairs
    // than the store keeps for records are held by cell objects.
    static constexpr std::size_t MaxLength = 0xFFFF;
    static constexpr unsigned MaxFontStyle = 15;
    static constexpr unsigned MaxColours = 256;

    union {
        TCell* Object;
        char Inline[InlineChars];
        const char* Narrow;
        const char16_t* Wide;
        std::int32_t Integer;
        double Real;
        bool Boolean;
    };
    std::uint32_t Length : 16;  // characters of a text
    std::uint32_t FormBits : 4;
    std::uint32_t FontStyle : 4;
    std::uint32_t Colours : 8;  // the store's colour pair (Color, FontColor)

    TCellForm Form() const { return static_cast<TCellForm>(FormBits); }
    void SetForm(TCellForm form) { FormBits = static_cast<std::uint32_t>(form) & 15u; }
    bool IsText() const {
        return Form() == TCellForm::ShortText || Form() == TCellForm::NarrowText || Form() == TCellForm::WideText;
    }
    // Bytes of the record's text in the arena (0 for none).
    std::size_t ArenaBytes() const {
        return Form() == TCellForm::NarrowText ? Length : Form() == TCellForm::WideText ? std::size_t{Length} * 2 : 0;
    }
};
#pragma pack(pop)

static_assert(sizeof(TCellRecord) == 12);

// One column of records, by row. It only places records: what they own is
// the store's to release before it removes them.
using TCellRecords = TSegmentedList<TCellRecord>;

}  // namespace ad::grid
