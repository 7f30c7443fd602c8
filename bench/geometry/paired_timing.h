#pragma once
// Two ways of doing the same work, timed in turn within one benchmark loop,
// so that their ratio comes from one run even on a busy machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace paired_timing {

// Runs first, then second, once an iteration; sets the counters
// <firstName>_ms, <secondName>_ms and ratio (first's time over second's).
template <class First, class Second>
void TimePair(benchmark::State& state, const std::string& firstName, First first, const std::string& secondName,
              Second second) {
  using Clock = std::chrono::steady_clock;
  double firstMs = 0, secondMs = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    first();
    const auto t1 = Clock::now();
    second();
    const auto t2 = Clock::now();
    firstMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    secondMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters[firstName + "_ms"] = firstMs / n;
  state.counters[secondName + "_ms"] = secondMs / n;
  state.counters["ratio"] = secondMs > 0 ? firstMs / secondMs : 0;
}

}  // namespace paired_timing
