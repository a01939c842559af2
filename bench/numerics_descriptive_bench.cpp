/*
 * Times the mean and the standard deviation over the same ten million pseudo-random values between
 * 1000 and 1001. The array is built once, on first use and outside the timed loops, and its
 * element 0 is a placeholder.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "numerics/descriptive.h"

namespace {

const std::vector<double>& TenMillion() {
  static const std::vector<double> v = [] {
    std::vector<double> a(10000001, 0.0);
    // The seed must not be zero: the shifts and exclusive-ors below would then yield zero forever.
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    for (std::size_t i = 1; i < a.size(); ++i) {
      state ^= state << 13;
      state ^= state >> 7;
      state ^= state << 17;
      a[i] = 1000.0 + static_cast<double>(state >> 11) / 9007199254740992.0;
    }
    return a;
  }();
  return v;
}

void BM_Mean(benchmark::State& state) {
  const auto& v = TenMillion();
  for (auto _ : state) benchmark::DoNotOptimize(Numerics::Mean(v));
  state.SetItemsProcessed(state.iterations() * 10000000);
}

void BM_StandardDeviation(benchmark::State& state) {
  const auto& v = TenMillion();
  for (auto _ : state) benchmark::DoNotOptimize(Numerics::StandardDeviation(v));
  state.SetItemsProcessed(state.iterations() * 10000000);
}

}  // namespace

BENCHMARK(BM_Mean)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StandardDeviation)->Unit(benchmark::kMillisecond);
