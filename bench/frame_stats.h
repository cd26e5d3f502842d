// Median, 99th percentile (nearest rank) and maximum of frame times.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace bench {

// Turns a list of frame times into four summary numbers and provides the timer that collects such
// a list. TimeEach returns one entry per call, in call order; Summarise takes its vector by value
// because it sorts it, and an empty one yields all zeros.
struct FrameStats {
    double median = 0, p99 = 0, max = 0, mean = 0;
};

inline FrameStats Summarise(std::vector<double> ms) {
    FrameStats s;
    if (ms.empty()) return s;
    double sum = 0;
    for (double t : ms) sum += t;
    std::sort(ms.begin(), ms.end());
    // Of 10 sorted samples, 0.5 gives k = 5 and index 4; 0.99 gives ceil(9.9) = 10 and index 9,
    // the maximum.
    auto rank = [&](double q) {
        const size_t k = static_cast<size_t>(std::ceil(q * static_cast<double>(ms.size())));
        return ms[std::min(ms.size() - 1, k == 0 ? 0 : k - 1)];
    };
    s.median = rank(0.5);
    s.p99 = rank(0.99);
    s.max = ms.back();
    s.mean = sum / static_cast<double>(ms.size());
    return s;
}

// Times each of `count` calls of step, in milliseconds.
template <class Step>
std::vector<double> TimeEach(int count, Step&& step) {
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        step();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    return ms;
}

}  // namespace bench
