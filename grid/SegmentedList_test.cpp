// The segmented list against a vector: every operation across segment
// boundaries, with zero values in segments never made and values written
// into them; a list of zero values takes no segment beyond the first.
#include "grid/SegmentedList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

#include "testsupport/AllocationMeter.h"

namespace ad::grid {
namespace {

using TList = TSegmentedList<int>;
// For int, SegmentSize is the bit floor of 8192 / 4, so S is 2048 and each segment holds 8 KiB.
constexpr int S = static_cast<int>(TList::SegmentSize);

// Reads through the const iterator, which uses the const operator[], so a segment never made reads
// as zeros and reading never makes one.
std::vector<int> Values(const TList& list) {
    std::vector<int> out;
    for (int v : list) out.push_back(v);
    return out;
}

// The cases run in order on one list, each starting from what the one before left, so the vector
// model is checked after every step.
TEST(SegmentedListTest, OperationsMatchAVector) {
    struct Case {
        const char* name;
        std::function<void(TList&, std::vector<int>&)> change;
    };
    auto at = [](std::vector<int>& v, int k) { return v.begin() + k; };
    const Case cases[] = {
        {"insert zeros at the front", [&](TList& l, std::vector<int>& v) {
             // Inserting at 0 makes every segment up to the new end before shifting, so no zero
             // run stays unmade after this case.
             std::vector<int> zeros(static_cast<size_t>(S + 3), 0);
             l.Insert(0, zeros.data(), zeros.size());
             v.insert(v.begin(), zeros.begin(), zeros.end());
         }},
        {"insert values in a zero segment", [&](TList& l, std::vector<int>& v) {
             int values[] = {7, 8, 9};
             // After the first case, positions S + 3 to 2S + 2 hold 1 to S and zeros follow, so 2S
             // + 5 lies inside that zero run.
             l.Insert(static_cast<size_t>(S * 2 + 5), values, 3);
             v.insert(at(v, S * 2 + 5), values, values + 3);
         }},
        {"erase the first", [&](TList& l, std::vector<int>& v) {
             l.Erase(0);
             v.erase(v.begin());
         }},
        {"erase the last", [&](TList& l, std::vector<int>& v) {
             l.Erase(l.Size() - 1);
             v.pop_back();
         }},
        {"swap across segments", [&](TList& l, std::vector<int>& v) {
             l.Swap(1, static_cast<size_t>(S * 3 + 1));
             std::swap(v[1], v[static_cast<size_t>(S * 3 + 1)]);
         }},
        {"move down across segments", [&](TList& l, std::vector<int>& v) {
             l.Move(static_cast<size_t>(S * 3 + 2), 2);
             // Rotating [2, 3S + 3) with 3S + 2 as the middle puts that value at 2 and shifts 2 to
             // 3S + 1 up by one, as Move down does.
             std::rotate(at(v, 2), at(v, S * 3 + 2), at(v, S * 3 + 3));
         }},
        {"move up across segments", [&](TList& l, std::vector<int>& v) {
             l.Move(3, static_cast<size_t>(S * 2));
             // Rotating [3, 2S + 1) with 4 as the middle sends the value at 3 to 2S and shifts the
             // ones between down.
             std::rotate(at(v, 3), at(v, 4), at(v, S * 2 + 1));
         }},
        {"reverse", [&](TList& l, std::vector<int>& v) {
             std::vector<int> order(v.size());
             // Filling from the back gives order[k] = size - 1 - k, which reverses the list.
             std::iota(order.rbegin(), order.rend(), 0);
             l.Permute(order);
             std::reverse(v.begin(), v.end());
         }},
        {"zeros to the front", [&](TList& l, std::vector<int>& v) {
             std::vector<int> order(v.size());
             std::iota(order.begin(), order.end(), 0);
             // Indices of the zero values come first, each group in its old order; Permute writes
             // no segment for a run of zeros.
             std::stable_partition(order.begin(), order.end(), [&](int k) { return v[static_cast<size_t>(k)] == 0; });
             l.Permute(order);
             std::vector<int> next;
             for (int k : order) next.push_back(v[static_cast<size_t>(k)]);
             v = next;
         }},
        {"truncate into a segment and grow again", [&](TList& l, std::vector<int>& v) {
             l.Truncate(static_cast<size_t>(S + 1));
             v.resize(static_cast<size_t>(S + 1));
             for (int k = 0; k < S; ++k) {
                 l.Append(k % 3 ? 0 : k);
                 v.push_back(k % 3 ? 0 : k);
             }
         }},
    };
    TList list;
    std::vector<int> model;
    // Values in the first segment, zeros in the next three, values in the last.
    for (int k = 0; k < S * 5; ++k) {
        // Values are k + 1, so none is zero, in segments 0 and 4; segments 1 to 3 hold only zeros
        // and stay unmade.
        int value = k < S || k >= S * 4 ? k + 1 : 0;
        list.Append(value);
        model.push_back(value);
    }
    for (const Case& c : cases) {
        c.change(list, model);
        ASSERT_EQ(list.Size(), model.size()) << c.name;
        ASSERT_EQ(Values(list), model) << c.name;
        // Every 97th index also goes through the const operator[], which returns Zero for a
        // segment never made.
        for (size_t k = 0; k < model.size(); k += 97) ASSERT_EQ(std::as_const(list)[k], model[k]) << c.name;
    }
    TList moved = std::move(list);
    EXPECT_EQ(Values(moved), model);
    EXPECT_EQ(list.Size(), 0u);
}

TEST(SegmentedListTest, ZerosTakeNoSegmentBeyondTheFirst) {
    TList list;
    test::AllocationMeter meter;
    for (int k = 0; k < S * 50; ++k) list.Append(0);
    // The first segment as it doubled, and the segment table: not the 50
    // segments of the values.
    const uint64_t segment = static_cast<uint64_t>(S) * sizeof(int);
    // Only the first segment grows by doubling, from 16 up to S values, which is under two
    // segments in all, plus the table of segment pointers.
    EXPECT_LT(meter.Bytes(), segment * 5);
    uint64_t before = meter.Bytes();
    list[static_cast<size_t>(S * 20)] = 5;  // makes that segment
    // The table already has room for the 50 entries, so the write costs exactly one segment.
    EXPECT_EQ(meter.Bytes() - before, segment);
    EXPECT_EQ(std::as_const(list)[static_cast<size_t>(S * 20)], 5);
    // A new segment starts all zero, so the neighbouring value still reads 0.
    EXPECT_EQ(std::as_const(list)[static_cast<size_t>(S * 20 + 1)], 0);
}

}  // namespace
}  // namespace ad::grid
