// Small figures every benchmark takes the same way.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace quorvel::bench {

// The middle value; 0 when there is none.
inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    if (v.empty()) return 0.0;
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

inline double ms_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace quorvel::bench
