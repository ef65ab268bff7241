// The platform's MulDiv for portable code: scales an integer by a ratio,
// rounding as the system does.
#pragma once

#include <cstdint>

namespace ad {

// a * b / c rounded half away from zero; -1 when c is 0 and, as the system
// answers, when the result lies beyond -2147483647 .. 2147483647. A size
// scaled up and back down by it is the size again.
inline int MulDivRound(int a, int b, int c) {
    if (c == 0) return -1;
    std::int64_t p = std::int64_t(a) * b, q = c;
    const bool negative = (p < 0) != (q < 0);
    p = p < 0 ? -p : p;
    q = q < 0 ? -q : q;
    const std::int64_t r = (p + q / 2) / q;
    if (r > INT32_MAX) return -1;
    return int(negative ? -r : r);
}

}  // namespace ad
