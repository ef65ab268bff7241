// The portable MulDiv: rounding half away from zero, -1 for a zero divisor
// and for a result an int cannot hold, as the system's MulDiv answers (on
// Windows each case is also put to the system's own).
#include "base/MulDiv.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include <climits>

namespace ad {
namespace {

TEST(MulDivRound, AnswersAsTheSystemsMulDiv) {
    const struct {
        int a, b, c, expected;
    } cases[] = {
        {0, 0, 1, 0},
        {7, 125, 100, 9},      // 8.75
        {10, 125, 100, 13},    // 12.5: half away from zero
        {-10, 125, 100, -13},  // -12.5
        {10, -125, 100, -13},
        {10, 125, -100, -13},
        {-10, -125, -100, -13},
        {-10, -125, 100, 13},
        {5, 1, 3, 2},    // 1.67
        {4, 1, 3, 1},    // 1.33
        {-5, 1, 3, -2},
        {3, 1, 2, 2},    // 1.5
        {-3, 1, 2, -2},  // -1.5
        {1, 1, 3, 0},
        {2, 1, 4, 1},    // 0.5
        {5, 7, 0, -1},   // no divisor
        {0, 0, 0, -1},
        {INT_MAX, 1, 1, INT_MAX},
        {-INT_MAX, 1, 1, -INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {INT_MIN, INT_MAX, INT_MAX, -1},  // INT_MIN itself is not given
        {INT_MIN, 1, 1, -1},
        {INT_MIN, 1, 2, INT_MIN / 2},
        {INT_MAX, 2, 1, -1},      // past the top
        {INT_MAX, -2, 1, -1},     // past the bottom
        {65536, 65536, 1, -1},    // 2^32: its low bits are 0
        {65536, 65536, 2, -1},    // 2^31
        {65536, 32768, 1, -1},    // 2^31
        {65536, -32768, 1, -1},   // -2^31
        {65536, 65536, 3, 1431655765},
        {1 << 30, 4, 3, 1431655765},  // 1431655765.3
        {INT_MAX, 3, 2, -1},
        {INT_MAX, 150, 125, -1},
        {1 << 30, 5, 4, 1342177280},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "MulDiv(" << c.a << ", " << c.b << ", " << c.c << ")");
        EXPECT_EQ(MulDivRound(c.a, c.b, c.c), c.expected);
#ifdef _WIN32
        EXPECT_EQ(::MulDiv(c.a, c.b, c.c), c.expected) << "the system's";
#endif
    }
}

}  // namespace
}  // namespace ad
