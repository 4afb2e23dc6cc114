#pragma once
// The figures the step benchmarks report: times on the steady clock and
// their percentiles.
#include <algorithm>
#include <chrono>
#include <vector>

namespace quill::bench {

using Clock = std::chrono::steady_clock;

inline double micros_since(Clock::time_point t) {
    return std::chrono::duration<double, std::micro>(Clock::now() - t).count();
}

// The nearest-rank value at share p (0 to 1) of the sorted times; 0 for none.
inline double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

}  // namespace quill::bench
