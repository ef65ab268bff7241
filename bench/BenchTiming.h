// Timing helpers the benchmarks share: milliseconds since a start, the best
// of several runs and the median of a set of figures.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace ad::bench {

inline double Millis(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The smallest of the figures run() returns over the given number of runs.
template <class F>
double Best(int runs, F run) {
    double best = 1e300;
    for (int k = 0; k < runs; ++k) best = std::min(best, run());
    return best;
}

// The middle of the figures (the upper one of an even count); -1 for none.
inline double Median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace ad::bench
