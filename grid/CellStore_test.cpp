// The cell store: row and column operations, shown rows, sorting orders,
// reversal, aborted sorts, allocation by the block.
#include "grid/CellStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <typeinfo>

#include "base/TextFileEncoding.h"
#include "grid/testkit/GridTestSupport.h"
#include "testsupport/AllocationMeter.h"

AD_DEFINE_ALLOCATION_METER()

namespace ad::grid {
namespace {

using namespace gridtest;

std::u16string U(const std::string& s) { return Latin1ToUtf16(s); }
std::string A(const std::u16string& s) { return TPortableTextServices().ToAnsi(s); }

// A store of text columns (kind 8) unless kinds are given.
struct TStoreFixture {
    TKindColumns columns;
    TCells store{nullptr, &columns};

    explicit TStoreFixture(std::vector<std::uint8_t> kinds = {8, 8}) {
        for (auto k : kinds) {
            columns.Add(k);
            store.AppendColumn();
        }
    }
    // Fills column 0 with the texts and column 1 with each row's start index.
    void Fill(const std::vector<std::string>& texts) {
        store.AddRows(static_cast<int>(texts.size()));
        for (size_t r = 0; r < texts.size(); ++r) {
            store.GetCell(0, static_cast<int>(r))->SetAsString(U(texts[r]));
            if (store.ColumnCount > 1) store.GetCell(1, static_cast<int>(r))->SetAsString(U(std::to_string(r)));
        }
    }
    std::vector<std::string> Column(int c) {
        std::vector<std::string> out;
        for (int r = 0; r < store.RowCount; ++r) out.push_back(A(store.GetCell(c, r)->AsString()));
        return out;
    }
};

using V = std::vector<std::string>;

TEST(CellStoreTest, SortOrdersByType) {
    struct Case { TSortType type; bool descending; V input; V expected; };
    const Case cases[] = {
        {stNumeric, false, {"10", "9", ""}, {"", "9", "10"}},
        {stNumeric, true, {"10", "9", ""}, {"10", "9", ""}},
        {stNumeric, false, {"2.5", "-1", "1e2", "10", "abc"}, {"-1", "2.5", "10", "1e2", "abc"}},
        {stIP, false, {"192.168.0.1", "10.0.0.2", "9.1.1.1", "10.1.1.1"}, {"9.1.1.1", "10.0.0.2", "10.1.1.1", "192.168.0.1"}},
        {stIP, false, {"1.2.3.4.9", "1.2.3.4.1", "1.2.3.3"}, {"1.2.3.3", "1.2.3.4.9", "1.2.3.4.1"}},
        {stAlphabetic, false, {"a", "B", "", "ab"}, {"", "B", "a", "ab"}},
        {stCaseInsensitive, false, {"b", "Apple", "C"}, {"Apple", "b", "C"}},
        {stUnicodeAlphabetic, true, {"a", "c", "b"}, {"c", "b", "a"}},
        {stBoolean, false, {"true", "0", "1", "false"}, {"0", "false", "true", "1"}},
        {stDate, false, {"3/15/2023", "", "1/2/2001"}, {"", "1/2/2001", "3/15/2023"}},
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        TStoreFixture f;
        f.Fill(c.input);
        f.store.SortRows(0, c.type, c.descending, false);
        V got = f.Column(0);
        if (c.type == stBoolean) {
            // Equal keys come in any order: compare the key sequence.
            for (auto& s : got) s = TextToBool(U(s), TFormatSettings()) ? "T" : "F";
            EXPECT_EQ(got, (V{"F", "F", "T", "T"})) << "case " << k;
        } else if (c.input.size() == 3 && c.type == stIP) {
            EXPECT_EQ(got[0], "1.2.3.3") << "case " << k;  // the two addresses equal in four parts tie
        } else {
            EXPECT_EQ(got, c.expected) << "case " << k;
        }
        // Rows move whole: column 1 still holds each row's start index.
        for (int r = 0; r < f.store.RowCount; ++r)
            EXPECT_EQ(c.input[static_cast<size_t>(std::stoi(f.Column(1)[static_cast<size_t>(r)]))], f.Column(0)[static_cast<size_t>(r)]);
        EXPECT_TRUE(f.store.Sorted);
    }
}

TEST(CellStoreTest, CaseInsensitiveTreatsCaseAsEqual) {
    TStoreFixture f;
    f.Fill({"apple", "Apple", "APPLE"});
    std::int32_t seen = 0;
    f.store.SortRows(0, stCaseInsensitive, false, false);
    for (auto& s : f.Column(0)) seen += s == "apple" || s == "Apple" || s == "APPLE";
    EXPECT_EQ(seen, 3);
}

// Case-insensitive keys are the 8-bit code page's (Latin-1 here), A to Z
// folded, for text inside it; text with characters outside it is compared
// whole, so names that differ only there do not tie. Each rule has cases that
// fail without it: the order of the 8-bit keys (a character outside the code
// page is its '?' there, before the letters), the folding of both keys, and
// the whole text where the 8-bit keys tie (enough tied rows that no sort puts
// them in order by chance).
TEST(CellStoreTest, CaseInsensitiveComparesTextOutsideTheCodePageWhole) {
    struct Case { const char* rule; bool descending; std::vector<std::u16string> input, expected; };
    const Case cases[] = {
        {"whole text on a tie", false, {u"x\u0416", u"x\u0414"}, {u"x\u0414", u"x\u0416"}},
        {"whole text on a tie", true, {u"x\u0414", u"x\u0416"}, {u"x\u0416", u"x\u0414"}},
        {"whole text on a tie, folding of the 8-bit key", false,
         {u"x\u0416", u"x?", u"C", u"b", u"Apple", u"\u00E9t\u00E9"},
         {u"Apple", u"b", u"C", u"x?", u"x\u0416", u"\u00E9t\u00E9"}},
        {"folding of the 8-bit key", false, {u"\u4E2D\u6587B", u"\u4E2D\u6587a"}, {u"\u4E2D\u6587a", u"\u4E2D\u6587B"}},
        {"code-page order", false, {u"xa", u"x\u0416", u"xB"}, {u"x\u0416", u"xa", u"xB"}},
        {"code-page order", true, {u"x\u0416", u"xB", u"xa"}, {u"xB", u"xa", u"x\u0416"}},
        {"folding of the whole text", false, {u"A\u0416", u"a\u0414"}, {u"a\u0414", u"A\u0416"}},
        {"folding of the whole text", true, {u"a\u0414", u"A\u0416"}, {u"A\u0416", u"a\u0414"}},
        {"whole text on a tie", false,
         {u"x\u0416", u"x\u0411", u"x\u0418", u"x\u0414", u"x\u0417", u"x\u0413", u"x\u0415"},
         {u"x\u0411", u"x\u0413", u"x\u0414", u"x\u0415", u"x\u0416", u"x\u0417", u"x\u0418"}},
        {"whole text on a tie", true,
         {u"x\u0416", u"x\u0411", u"x\u0418", u"x\u0414", u"x\u0417", u"x\u0413", u"x\u0415"},
         {u"x\u0418", u"x\u0417", u"x\u0416", u"x\u0415", u"x\u0414", u"x\u0413", u"x\u0411"}},
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        TStoreFixture f({8});
        f.store.AddRows(static_cast<int>(c.input.size()));
        for (size_t r = 0; r < c.input.size(); ++r) f.store.GetCell(0, static_cast<int>(r))->SetAsString(c.input[r]);
        f.store.SortRows(0, stCaseInsensitive, c.descending, false);
        std::vector<std::u16string> got;
        for (int r = 0; r < f.store.RowCount; ++r) got.push_back(f.store.GetCell(0, r)->AsString());
        EXPECT_TRUE(got == c.expected) << "case " << k << ": " << c.rule;
    }
}

// The reversal shortcut and when a full sort happens instead.
TEST(CellStoreTest, ReversalOnlyAfterUnchangedOtherDirection) {
    struct Step { bool descending; bool fullResort; bool changeBetween; bool expectReversal; };
    const Step steps[] = {
        {false, false, false, false},  // same direction again: full sort
        {true, false, false, true},    // other direction, no change: exact reversal
        {true, false, true, false},    // value change between: full sort
        {true, true, false, false},    // full re-sort option
    };
    for (size_t k = 0; k < std::size(steps); ++k) {
        TStoreFixture f;
        // Equal keys in column 0; column 1 tells rows apart. A full sort with
        // random pivots scrambles equal keys; a reversal mirrors them exactly.
        f.Fill({"k", "k", "k", "k", "k", "k", "k", "k"});
        f.store.SortRows(0, stAlphabetic, false, false);
        V before = f.Column(1);
        if (steps[k].changeBetween) f.store.GetCell(0, 0)->SetAsString(u"k");
        f.store.SortRows(0, stAlphabetic, steps[k].descending, steps[k].fullResort);
        V after = f.Column(1);
        V reversed(before.rbegin(), before.rend());
        if (steps[k].expectReversal) {
            EXPECT_EQ(after, reversed) << "step " << k;
        }
        EXPECT_EQ(f.store.SortedDescending, steps[k].descending);
        EXPECT_TRUE(f.store.Sorted);
    }
    // Reversal proper: a full sort runs the comparison, a reversal does not.
    TStoreFixture f;
    f.Fill({"b", "a", "c"});
    int compares = 0;
    f.store.OnCompareCells = [&](TCells*, TCell* a, TCell* b, std::int32_t& c) {
        ++compares;
        c = a->AsString().compare(b->AsString());
    };
    f.store.SortRows(0, stCustom, false, false);
    int afterFirst = compares;
    EXPECT_GT(afterFirst, 0);
    f.store.SortRows(0, stCustom, true, false);
    EXPECT_EQ(compares, afterFirst);
    EXPECT_EQ(f.Column(0), (V{"c", "b", "a"}));
    f.store.SortRows(0, stCustom, true, false);
    EXPECT_GT(compares, afterFirst);
}

TEST(CellStoreTest, ConversionErrorAbortsSortAndKeepsRows) {
    for (TSortType type : {stBoolean, stDate, stIP}) {
        TStoreFixture f;
        f.Fill({"1", "x.y", "0", "zz"});
        f.store.SortRows(1, stAlphabetic, false, false);
        V col0 = f.Column(0), col1 = f.Column(1);
        EXPECT_THROW(f.store.SortRows(0, type, true, false), EConvertError);
        EXPECT_EQ(f.Column(0), col0);
        EXPECT_EQ(f.Column(1), col1);
        EXPECT_TRUE(f.store.Sorted);
        EXPECT_EQ(f.store.SortedColumn, 1);
        EXPECT_TRUE(f.store.SortedDescending);
    }
}

// A number sort needs a row's text only against a row without a number.
TEST(CellStoreTest, NumericSortOfNumbersWithoutTextSucceeds) {
    TStoreFixture f({3, 8});  // date-time cells
    f.store.AddRows(3);
    const double values[] = {3e6, 1, 2};  // 3e6 days lies past the year 9999: no text for it
    for (int r = 0; r < 3; ++r) {
        f.store.GetCell(0, r)->SetAsFloat(values[r]);
        f.store.GetCell(1, r)->SetAsString(U(std::to_string(r)));
    }
    ASSERT_THROW(f.store.GetCell(0, 0)->AsString(), EConvertError);
    f.store.SortRows(0, stNumeric, false, false);
    EXPECT_EQ(f.Column(1), (V{"1", "2", "0"}));
    EXPECT_TRUE(f.store.Sorted);
}

TEST(CellStoreTest, UnorderedKeysStillEndInAPermutation) {
    // NaN floats, mixed numeric and text keys, and a custom comparison that
    // answers at random: the sort ends and keeps every row exactly once.
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        TStoreFixture f({4, 8});
        f.store.AddRows(300);
        for (int r = 0; r < 300; ++r) {
            f.store.GetCell(0, r)->SetAsFloat(r % 3 == 0 ? std::nan("") : static_cast<double>(rng() % 10));
            f.store.GetCell(1, r)->SetAsString(U(r % 2 ? std::to_string(rng() % 100) : std::string(1, char('a' + rng() % 5)) + "1"));
        }
        f.store.SortRows(0, stNumeric, round % 2, true);
        f.store.SortRows(1, stNumeric, round % 2, true);
        f.store.OnCompareCells = [&](TCells*, TCell*, TCell*, std::int32_t& c) { c = static_cast<int>(rng() % 3) - 1; };
        f.store.SortRows(1, stCustom, false, true);
        EXPECT_EQ(f.store.RowCount, 300);
        std::set<TRow*> rows;
        for (int r = 0; r < 300; ++r) rows.insert(f.store.GetRow(r));
        EXPECT_EQ(rows.size(), 300u);
    }
}

TEST(CellStoreTest, SortHandlerCannotChangeRows) {
    TStoreFixture f;
    f.Fill({"b", "a"});
    f.store.OnCompareCells = [&](TCells* s, TCell*, TCell*, std::int32_t&) { s->AddRows(1); };
    EXPECT_THROW(f.store.SortRows(0, stCustom, false, false), EInvalidOperation);
    EXPECT_EQ(f.store.RowCount, 2);
    f.store.OnCompareCells = nullptr;
    f.store.AddRows(1);  // allowed again afterwards
    EXPECT_EQ(f.store.RowCount, 3);
}

TEST(CellStoreTest, EmptyAndSingleRowSorts) {
    TStoreFixture f;
    f.store.SortRows(0, stAlphabetic, false, false);
    f.store.SortRows(0, stAlphabetic, true, false);
    EXPECT_EQ(f.store.RowCount, 0);
    f.Fill({"only"});
    TRow* row = f.store.GetRow(0);
    f.store.SortRows(0, stAlphabetic, false, false);
    f.store.SortRows(0, stAlphabetic, true, false);
    EXPECT_EQ(f.store.GetRow(0), row);
}

TEST(CellStoreTest, RowOperationsAndSortedState) {
    TStoreFixture f;
    f.Fill({"a", "b", "c", "d"});
    auto sorted = [&] { f.store.SortRows(0, stAlphabetic, false, false); };
    struct Op { const char* name; std::function<void()> run; bool clearsSorted; V col0; };
    // Each op runs on a fresh sorted copy of a b c d.
    const Op ops[] = {
        {"AddRows", [&] { f.store.AddRows(1); }, true, {"a", "b", "c", "d", ""}},
        {"InsertRows", [&] { f.store.InsertRows(1, 2); }, true, {"a", "", "", "b", "c", "d"}},
        {"MoveRow", [&] { f.store.MoveRow(0, 2); }, true, {"b", "c", "a", "d"}},
        {"SwapRows", [&] { f.store.SwapRows(0, 3); }, false, {"d", "b", "c", "a"}},
        {"DeleteRow", [&] { f.store.DeleteRow(1); }, false, {"a", "c", "d"}},
        {"InsertChildRow", [&] { f.store.InsertChildRow(0, 1); }, false, {"a", "", "b", "c", "d"}},
        {"ClearRows", [&] { f.store.ClearRows(); }, true, {}},
        {"MoveColumn", [&] { f.store.MoveColumn(1, 0); f.store.MoveColumn(0, 1); }, false, {"a", "b", "c", "d"}},
    };
    for (const Op& op : ops) {
        f.store.ClearRows();
        f.Fill({"a", "b", "c", "d"});
        sorted();
        op.run();
        EXPECT_EQ(f.store.Sorted, !op.clearsSorted) << op.name;
        EXPECT_EQ(f.Column(0), op.col0) << op.name;
        EXPECT_EQ(f.store.ShownRowCount, f.store.RowCount) << op.name;
    }
}

// Cells and row records come from blocks: rows added one at a time (as an
// import adds them) make no memory allocation per cell or row.
TEST(CellStoreTest, RowsAddedOneAtATimeAllocateByTheBlock) {
    TStoreFixture f({8, 8, 8});
    test::AllocationMeter meter;
    for (int k = 0; k < 10000; ++k) f.store.AddRows(1);
    EXPECT_LT(meter.Count(), 200u);  // for 30,000 cells and 10,000 rows
    EXPECT_EQ(f.store.GetCell(2, 9999)->AsString(), u"");
}

// Texts of every length and character range the store keeps in a record of
// its own (up to 8 characters below U+0100), in its arena one byte per
// character, or in UTF-16: each is read back whole after the rows move, and
// once the cell object is made; a cell written again takes the new form in
// place and gives back the old text's room.
TEST(CellStoreTest, TextsKeepEveryCharacterInEachForm) {
    const std::u16string texts[] = {
        u"",
        u"a",
        u"abcdefgh",                    // 8: the most kept in the record
        u"abcdefghi",                   // 9: in the arena
        u"\u00e9t\u00e9\u00ff\u00ff\u00ff\u00ff\u00ff",  // 8 below U+0100, with bytes above 0x7F
        u"\u00ff\u00ff\u00ff\u00ff\u00ff\u00ff\u00ff\u00ff\u00ff",
        u"\u0100",                      // one character above U+00FF: UTF-16
        u"caf\u00e9 \u20ac 10",
        std::u16string(u"a\0b", 3),     // an embedded NUL
        std::u16string(5000, u'x'),     // larger than an arena chunk
        std::u16string(3000, u'\u4e2d'),
        std::u16string(70000, u'z'),    // beyond what a record keeps: a cell object
    };
    const int n = static_cast<int>(std::size(texts));
    TStoreFixture f({8});
    f.store.AddRows(n);
    for (int r = 0; r < n; ++r) f.store.SetCellText(0, r, texts[r]);
    auto expectRows = [&](const std::vector<int>& order, const char* when) {
        for (int r = 0; r < n; ++r)
            EXPECT_EQ(f.store.CellText(0, r), texts[order[static_cast<size_t>(r)]]) << when << ", row " << r;
    };
    std::vector<int> order(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) order[static_cast<size_t>(r)] = r;
    expectRows(order, "as written");

    f.store.MoveRow(0, n - 1);
    std::rotate(order.begin(), order.begin() + 1, order.end());
    f.store.SwapRows(1, 4);
    std::swap(order[1], order[4]);
    f.store.InsertRows(2, 3);
    for (int r = 2; r < 5; ++r) f.store.SetCellText(0, r, texts[r - 2]);
    order.insert(order.begin() + 2, {0, 1, 2});
    f.store.DeleteRow(5);
    order.erase(order.begin() + 5);
    const int rows = f.store.RowCount;
    ASSERT_EQ(rows, static_cast<int>(order.size()));
    for (int r = 0; r < rows; ++r) EXPECT_EQ(f.store.CellText(0, r), texts[order[static_cast<size_t>(r)]]) << "moved, row " << r;
    f.store.SortRows(0, stAlphabetic, false, true);
    for (int r = 1; r < rows; ++r) EXPECT_LE(f.store.CellText(0, r - 1), f.store.CellText(0, r));

    // Every text in every form, over every other, in place.
    TStoreFixture pairs({8});
    for (const auto& from : texts)
        for (const auto& to : texts) {
            pairs.store.AddRows(1);
            int r = pairs.store.RowCount - 1;
            pairs.store.SetCellText(0, r, from);
            pairs.store.SetCellText(0, r, to);
            EXPECT_EQ(pairs.store.CellText(0, r), to);
        }
    // The cell objects hold the same texts, and the store's text room goes
    // with the last text kept in it.
    std::vector<std::u16string> before;
    for (int r = 0; r < rows; ++r) before.push_back(f.store.CellText(0, r));
    for (int r = 0; r < rows; ++r) EXPECT_EQ(f.store.GetCell(0, r)->AsString(), before[static_cast<size_t>(r)]);
    EXPECT_EQ(f.store.TextBytes(), 0u);
    f.store.ClearRows();
    f.store.AddRows(2);
    f.store.SetCellText(0, 1, texts[9]);
    EXPECT_GT(f.store.TextBytes(), 0u);
    f.store.ClearRows();
    EXPECT_EQ(f.store.TextBytes(), 0u);
}

// Long texts written over and over: the room of the texts written over is
// taken back (the live texts are copied together), and every cell keeps its
// own text through that.
TEST(CellStoreTest, TextsWrittenOverAndOverKeepTheirRoomBounded) {
    TStoreFixture f({8, 8});
    const int rows = 100;
    f.store.AddRows(rows);
    auto text = [](int round, int r, int c) {
        return Latin1ToUtf16(std::to_string(round) + ":" + std::to_string(r) + ":" + std::to_string(c)) +
               std::u16string(200, c ? u'\u0416' : u'y');
    };
    const int rounds = 150;  // 150 x 200 rows x about 300 bytes: over 8 MB written
    for (int round = 0; round < rounds; ++round)
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 2; ++c) f.store.SetCellText(c, r, text(round, r, c));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 2; ++c) ASSERT_EQ(f.store.CellText(c, r), text(rounds - 1, r, c)) << r << ", " << c;
    EXPECT_LT(f.store.TextBytes(), 3u << 20);
}

// Cells of every kind read through the store, without an object, answer as
// the cell objects of an equal store do, and an object made later holds what
// the record held (value, colours, style, a child row's font colour 0).
TEST(CellStoreTest, RecordsReadAsTheirCellObjects) {
    auto make = [](TStoreFixture& f) {
        f.store.AddRows(3);
        f.store.InsertRows(1, 1);
        f.store.InsertChildRow(0, 1);
        f.store.SetCellText(5, 2, u"12.5");
    };
    const std::vector<std::uint8_t> kinds = {0, 1, 3, 4, 7, 8, 11};
    TStoreFixture viewed(kinds), made(kinds);
    make(viewed);
    make(made);
    for (int c = 0; c < made.store.ColumnCount; ++c)
        for (int r = 0; r < made.store.RowCount; ++r) {
            TCell* cell = made.store.GetCell(c, r);
            SCOPED_TRACE(testing::Message() << "kind " << int(kinds[static_cast<size_t>(c)]) << ", row " << r);
            EXPECT_EQ(viewed.store.CellText(c, r), cell->AsString());
            // A value, or the conversion error raised for it.
            auto outcome = [](auto read) {
                try {
                    return std::to_string(read());
                } catch (const EConvertError&) {
                    return std::string("conversion error");
                }
            };
            viewed.store.ReadCell(c, r, [&](const TCell& v) {
                EXPECT_EQ(outcome([&] { return v.AsBoolean(); }), outcome([&] { return cell->AsBoolean(); }));
                EXPECT_EQ(outcome([&] { return v.AsDateTime(); }), outcome([&] { return cell->AsDateTime(); }));
                EXPECT_EQ(outcome([&] { return v.AsFloat(); }), outcome([&] { return cell->AsFloat(); }));
                EXPECT_EQ(outcome([&] { return v.AsInteger(); }), outcome([&] { return cell->AsInteger(); }));
                EXPECT_EQ(v.Row(), r);
            });
            EXPECT_EQ(viewed.store.LastCol, c);
            EXPECT_EQ(viewed.store.LastRow, r);
            TCell* later = viewed.store.GetCell(c, r);
            EXPECT_EQ(typeid(*later), typeid(*cell));
            EXPECT_EQ(later->AsString(), cell->AsString());
            EXPECT_EQ(later->Color, cell->Color);
            EXPECT_EQ(later->FontColor, cell->FontColor);
            EXPECT_EQ(later->FontStyle, cell->FontStyle);
            EXPECT_EQ(later->State, cell->State);
            EXPECT_EQ(viewed.store.GetCell(c, r), later);  // one object from then on
        }
}

// A text written through the store reaches a cell object handed out before,
// with the change notice of its position.
TEST(CellStoreTest, TextWritesReachCellObjectsAndNotify) {
    TStoreFixture f({8});
    f.store.AddRows(3);
    std::vector<int> notices;
    f.store.OnCellChanged = [&](TCells*, int c, int r) { notices.push_back(c * 10 + r); };
    f.store.SortRows(0, stAlphabetic, false, true);
    TCell* held = f.store.GetCell(0, 1);
    f.store.SetCellText(0, 2, u"a long text in the arena");
    EXPECT_FALSE(f.store.Sorted);
    f.store.SetCellText(0, 1, u"held");
    EXPECT_EQ(held->AsString(), u"held");
    EXPECT_EQ(f.store.GetCell(0, 1), held);
    EXPECT_EQ(notices, (std::vector<int>{2, 1}));
}

// An import writes its texts without a memory allocation per cell.
TEST(CellStoreTest, TextsWrittenRowByRowAllocateByTheChunk) {
    TStoreFixture f({8, 8, 8});
    std::vector<std::u16string> fields;
    for (int k = 0; k < 10000; ++k) {
        fields.push_back(U("Program " + std::to_string(k)));
        fields.push_back(U("C:\\Apps\\app" + std::to_string(k) + ".exe"));
        fields.push_back(U(std::to_string(k % 977)));
    }
    test::AllocationMeter meter;
    for (int k = 0; k < 10000; ++k) {
        f.store.AddRows(1);
        for (int c = 0; c < 3; ++c) f.store.SetCellText(c, k, fields[static_cast<size_t>(k * 3 + c)]);
    }
    EXPECT_LT(meter.Count(), 300u);  // for 30,000 cells and 10,000 rows
    EXPECT_EQ(f.store.CellText(1, 9999), u"C:\\Apps\\app9999.exe");
}

// Rows added or inserted have no record of their own until one is asked for:
// read before that, they are plain rows of the height they were made with,
// also after the default height changes; a record once made stays the row's.
TEST(CellStoreTest, RowsWithoutRecordsReadAsThePlainRowsTheyWereMadeAs) {
    TStoreFixture f({8});
    f.store.DefaultRowHeight = 18;
    f.store.AddRows(2);
    f.store.DefaultRowHeight = 30;
    f.store.InsertRows(1, 1);  // between the two rows of height 18
    f.store.AddRows(1);
    const int heights[] = {18, 30, 18, 30};
    for (int r = 0; r < 4; ++r) {
        const TRow& plain = f.store.RowAt(r);
        EXPECT_EQ(plain.Height, heights[r]) << r;
        EXPECT_TRUE(plain.Shown());
        EXPECT_EQ(plain.Level, 0);
        EXPECT_EQ(plain.ParentRow, nullptr);
        EXPECT_EQ(plain.DisplayTag, -1);
        EXPECT_FALSE(plain.Selected);
        EXPECT_EQ(f.store.GetRow(r)->Height, heights[r]) << r;
    }
    // A record follows its row and is found again; a row without one is no
    // record's row.
    f.store.AddRows(1);
    TRow* second = f.store.GetRow(1);
    second->Selected = true;
    f.store.MoveRow(1, 3);
    EXPECT_EQ(f.store.GetRow(3), second);
    EXPECT_TRUE(f.store.RowAt(3).Selected);
    EXPECT_EQ(f.store.IndexOfRow(second), 3);
    EXPECT_TRUE(f.store.IsRow(3, second));
    EXPECT_FALSE(f.store.IsRow(4, second));
    EXPECT_FALSE(f.store.IsRow(4, nullptr));
    // Flags on a row without a record.
    f.store.SetRowVisible(4, true);
    EXPECT_EQ(f.store.ShownRowCount, 5);
    f.store.SetRowVisible(4, false);
    EXPECT_EQ(f.store.ShownRowCount, 4);
    EXPECT_FALSE(f.store.RowAt(4).Shown());
    f.store.InsertChildRow(4, 5);
    EXPECT_EQ(f.store.GetRow(5)->ParentRow, f.store.GetRow(4));
    EXPECT_EQ(f.store.GetChildCount(4), 1);
    f.store.DeleteRow(4);
    EXPECT_EQ(f.store.RowAt(4).ParentRow, nullptr);
}

TEST(CellStoreTest, ShownRowCountFollowsFlagsAndDeletes) {
    TStoreFixture f;
    f.Fill({"a", "b", "c"});
    f.store.SetRowVisible(1, false);
    f.store.SetRowVisible(1, false);
    EXPECT_EQ(f.store.ShownRowCount, 2);
    f.store.SetRowParentExpanded(1, false);
    f.store.SetRowVisible(1, true);  // still not shown: parent collapsed
    EXPECT_EQ(f.store.ShownRowCount, 2);
    f.store.SetRowParentExpanded(1, true);
    EXPECT_EQ(f.store.ShownRowCount, 3);
    f.store.SetRowVisible(2, false);
    f.store.DeleteRow(2);  // hidden row
    EXPECT_EQ(f.store.ShownRowCount, 2);
    f.store.DeleteRow(0);  // shown row
    EXPECT_EQ(f.store.ShownRowCount, 1);

    // A child of a collapsed parent is not shown.
    f.store.GetRow(0)->Expanded = false;
    f.store.InsertChildRow(0, 1);
    EXPECT_EQ(f.store.RowCount, 2);
    EXPECT_EQ(f.store.ShownRowCount, 1);
    EXPECT_EQ(f.store.GetRow(1)->Level, 1);
    EXPECT_EQ(f.store.GetRow(1)->ParentRow, f.store.GetRow(0));
    EXPECT_EQ(f.store.GetRow(0)->ChildCount, 1);
    EXPECT_EQ(f.store.GetDescendantCount(0), 1);
    EXPECT_EQ(f.store.GetChildCount(0), 1);
}

TEST(CellStoreTest, CellClassesByKindAndContext) {
    // kind, append/add rows, insert column, insert rows, insert child
    struct Case { std::uint8_t kind; const char* add; const char* insertColumn; const char* insertRows; const char* child; };
    const Case cases[] = {
        {0, "Increment", "Integer", "Integer", "Increment"},
        {1, "Boolean", "Boolean", "Boolean", "Boolean"},
        {3, "DateTime", "DateTime", "DateTime", "DateTime"},
        {4, "Float", "Float", "Float", "Float"},
        {6, "Guid", "Guid", "String", "String"},
        {7, "Integer", "Integer", "Integer", "Integer"},
        {11, "Virtual", "Virtual", "Virtual", "Virtual"},
        {8, "String", "String", "String", "String"},
        {99, "String", "String", "String", "String"},
    };
    auto name = [](TCell* c) -> std::string {
        if (dynamic_cast<TIncrementCell*>(c)) return "Increment";
        if (dynamic_cast<TIntegerCell*>(c)) return "Integer";
        if (dynamic_cast<TBooleanCell*>(c)) return "Boolean";
        if (dynamic_cast<TDateTimeCell*>(c)) return "DateTime";
        if (dynamic_cast<TFloatCell*>(c)) return "Float";
        if (dynamic_cast<TGuidCell*>(c)) return "Guid";
        if (dynamic_cast<TVirtualCell*>(c)) return "Virtual";
        if (dynamic_cast<TStringCell*>(c)) return "String";
        return "?";
    };
    for (const Case& c : cases) {
        TKindColumns columns;
        columns.Add(c.kind, 0x111111, fsItalic, 0x222222);
        TCells store(nullptr, &columns);
        store.AddRows(1);       // no columns yet
        store.AppendColumn();   // cells for the existing row: append rule
        store.AddRows(1);
        store.InsertRows(0, 1);
        store.InsertChildRow(0, 1);
        EXPECT_EQ(name(store.GetCell(0, 2)), c.add) << int(c.kind);
        EXPECT_EQ(name(store.GetCell(0, 3)), c.add) << int(c.kind);
        EXPECT_EQ(name(store.GetCell(0, 0)), c.insertRows) << int(c.kind);
        EXPECT_EQ(name(store.GetCell(0, 1)), c.child) << int(c.kind);
        store.InsertColumn(0);
        EXPECT_EQ(name(store.GetCell(0, 0)), c.insertColumn) << int(c.kind);
        // Attributes come from the column; a child row's text colour stays 0.
        TCell* cell = store.GetCell(1, 2);
        EXPECT_EQ(cell->Color, 0x111111);
        EXPECT_EQ(cell->FontStyle, fsItalic);
        EXPECT_EQ(cell->FontColor, 0x222222);
        EXPECT_EQ(cell->State, 0);
        EXPECT_EQ(store.GetCell(1, 1)->FontColor, 0);
        EXPECT_EQ(store.GetCell(1, 1)->Color, 0x111111);
    }
}

TEST(CellStoreTest, ColumnOperations) {
    TKindColumns columns;
    columns.Add(8);
    columns.Add(8);
    TCells store(nullptr, &columns);
    store.ColumnListChanged(0, 0, 0);
    store.ColumnListChanged(0x80, 0, 0);  // kind in the low 7 bits
    store.AddRows(2);
    store.GetCell(0, 0)->SetAsString(u"c0");
    store.GetCell(1, 0)->SetAsString(u"c1");
    columns.Attrs.insert(columns.Attrs.begin(), TColumnAttrs{4});
    store.ColumnListChanged(3, 0, 0);
    EXPECT_EQ(store.ColumnCount, 3);
    EXPECT_NE(dynamic_cast<TFloatCell*>(store.GetCell(0, 0)), nullptr);
    EXPECT_EQ(store.GetCell(1, 0)->AsString(), u"c0");
    EXPECT_EQ(store.GetCell(2, 0)->AsString(), u"c1");
    store.ColumnListChanged(4, 2, 0);
    EXPECT_EQ(store.GetCell(0, 0)->AsString(), u"c1");
    store.ColumnListChanged(1, 0, 0);
    EXPECT_EQ(store.ColumnCount, 2);
    EXPECT_EQ(store.GetCell(1, 0)->AsString(), u"c0");
    store.DeleteColumn(0);
    store.DeleteColumn(0);
    EXPECT_EQ(store.RowCount, 0);
    EXPECT_EQ(store.ShownRowCount, 0);
    // Many more columns than the classic limit of 1025.
    for (int k = 0; k < 1100; ++k) store.AppendColumn();
    store.AddRows(1);
    EXPECT_EQ(store.GetCell(1099, 0)->AsString(), u"");
}

TEST(CellStoreTest, IndexErrors) {
    TStoreFixture f;
    f.Fill({"a"});
    try {
        f.store.GetCell(0, 5);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message, "List index out of bounds (5)");
    }
    EXPECT_THROW(f.store.GetCell(2, 0), EListError);
    EXPECT_THROW(f.store.DeleteRow(-1), EListError);
    EXPECT_THROW(f.store.SwapRows(0, 1), EListError);
    EXPECT_THROW(f.store.MoveRow(0, 1), EListError);
    EXPECT_EQ(f.store.RowCount, 1);
}

TEST(CellStoreTest, ChangeNoticeUsesLastLookup) {
    TStoreFixture f;
    f.Fill({"a", "b"});
    std::vector<std::pair<int, int>> seen;
    f.store.OnCellChanged = [&](TCells*, int c, int r) { seen.push_back({c, r}); };
    f.store.GetCell(1, 1)->SetAsString(u"x");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::make_pair(1, 1));
}

// A grid whose colouring looks at another cell of the row, and a virtual
// column whose text handlers do the same: the cell being painted or set must
// still act on its own position, not on the last one looked up.
struct TPeekingGrid : ICellGrid, TKindColumns {
    TCells* store = nullptr;
    std::vector<std::pair<int, int>> paint, text, setText;
    TColor GetCellPaintColor(int col, int row, TCell&) override {
        paint.push_back({col, row});
        store->GetCell(1, 0)->AsString();
        return 0;
    }
    TColor GetCellTextColor(int col, int row, TCell&) override {
        text.push_back({col, row});
        store->GetCell(1, 0)->AsString();
        return 0;
    }
    std::u16string GetVirtualText(int col, int row) override {
        store->GetCell(1, 0)->AsString();
        return IntToText(col * 100 + row);
    }
    void SetVirtualText(int col, int row, const std::u16string&) override {
        setText.push_back({col, row});
        store->GetCell(1, 0)->AsString();
    }
};

TEST(CellStoreTest, HandlersReadingOtherCellsLeaveACellItsPosition) {
    using P = std::pair<int, int>;
    TPeekingGrid grid;
    for (std::uint8_t kind : {0, 8, 11}) grid.Add(kind);  // increment, text, virtual
    TCells store(&grid, &grid);
    grid.store = &store;
    for (int k = 0; k < 3; ++k) store.AppendColumn();
    store.AddRows(6);
    std::vector<P> changed;
    store.OnCellChanged = [&](TCells* s, int c, int r) {
        changed.push_back({c, r});
        s->GetCell(0, 1)->AsString();  // the grid reads a neighbour while repainting
    };

    TCell* increment = store.GetCell(0, 4);
    increment->GetPaintColor();
    increment->GetTextColor();
    EXPECT_EQ(increment->AsInteger(), 5);
    EXPECT_EQ(grid.paint, (std::vector<P>{{0, 4}}));
    EXPECT_EQ(grid.text, (std::vector<P>{{0, 4}}));

    TCell* text = store.GetCell(1, 3);
    text->SetAsString(u"a");
    text->SetColor(0x123456);
    text->SetAsInteger(7);
    EXPECT_EQ(changed, (std::vector<P>{{1, 3}, {1, 3}, {1, 3}}));
    EXPECT_EQ(store.LastCol, 0);  // callers still see the last lookup
    EXPECT_EQ(store.LastRow, 1);

    changed.clear();
    TCell* virt = store.GetCell(2, 5);
    EXPECT_EQ(virt->AsString(), u"205");
    EXPECT_EQ(virt->AsString(), u"205");
    virt->SetAsFloat(1.5);
    EXPECT_EQ(grid.setText, (std::vector<P>{{2, 5}}));
    EXPECT_EQ(changed, (std::vector<P>{{2, 5}}));

    // Cells made by row operations know where they were made; sorting hands
    // each key cell its row while it is read.
    store.InsertRows(2, 1);
    changed.clear();
    store.GetCell(1, 6)->SetAsString(u"b");
    EXPECT_EQ(changed, (std::vector<P>{{1, 6}}));
    store.SortRows(2, stAlphabetic, true, true);  // keys 206 down to 200: the rows reverse
    EXPECT_EQ(store.GetCell(1, 0)->AsString(), u"b");
    EXPECT_EQ(store.GetCell(1, 2)->AsString(), u"7");  // row 3, moved to 4 by the insert
    int increments = 0;  // the inserted row holds an integer cell
    for (int r = 0; r < store.RowCount; ++r) {
        TCell* cell = store.GetCell(0, r);
        if (!dynamic_cast<TIncrementCell*>(cell)) continue;
        ++increments;
        EXPECT_EQ(cell->AsInteger(), r + 1);
    }
    EXPECT_EQ(increments, 6);
}

TEST(CellStoreTest, IPAddressReading) {
    struct Case { const char* text; std::uint32_t parts[4]; bool error; };
    const Case cases[] = {
        {"", {0, 0, 0, 0}, false},
        {"10.0.0.2", {10, 0, 0, 2}, false},
        {"1.2", {1, 2, 0, 0}, false},
        {"1.2.3.4.5.6", {1, 2, 3, 4}, false},
        {" 1a.2b.3c.4d ", {1, 2, 3, 4}, false},
        {"1..2", {}, true},
        {"x", {}, true},
        {"99999999999.1", {}, true},
    };
    for (const Case& c : cases) {
        std::uint32_t parts[4];
        if (c.error) {
            EXPECT_THROW(ReadIPAddress(c.text, parts), EConvertError) << c.text;
        } else {
            ReadIPAddress(c.text, parts);
            EXPECT_TRUE(std::equal(parts, parts + 4, c.parts)) << c.text;
        }
    }
}

}  // namespace
}  // namespace ad::grid
