// How the benchmark programs time what they measure: the median of several
// runs (the upper of the middle two for an even count), so that one run
// disturbed by the machine does not move the figure.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The median milliseconds of rounds calls of run(round).
template <typename F>
double MedianMs(int rounds, F&& run) {
  std::vector<double> times;
  for (int round = 0; round < rounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    run(round);
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  return Median(std::move(times));
}

}  // namespace bench
