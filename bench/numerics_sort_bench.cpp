/*
 * Times the quicksort that also fills an index, on values that are nearly all distinct and on
 * values with only five levels, where ties are everywhere. Each input is generated once per run
 * and copied afresh for each pass.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "numerics/sorting.h"

namespace {

// With levels above 0 the values are whole numbers from 0 to levels - 1; with 0 they are fractions
// in [0, 1), made from the top 53 bits divided by 2^53. Element 0 is a placeholder.
std::vector<double> Values(std::int64_t n, int levels) {
  std::vector<double> v(static_cast<std::size_t>(n) + 1, 0.0);
  std::uint64_t state = 88172645463325252ULL;
  for (std::size_t i = 1; i < v.size(); ++i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    v[i] = levels > 0 ? static_cast<double>(state % static_cast<std::uint64_t>(levels))
                      : static_cast<double>(state >> 11) / 9007199254740992.0;
  }
  return v;
}

void SortBench(benchmark::State& state, int levels) {
  const std::vector<double> input = Values(state.range(0), levels);
  std::vector<double> values;
  std::vector<Integer> index;
  for (auto _ : state) {
    state.PauseTiming();
    // The sort reorders values in place; without this untimed copy, later passes would sort data
    // already in order.
    values = input;
    state.ResumeTiming();
    SortingRoutines::DoQuickSort(values, index);
    benchmark::DoNotOptimize(values.data());
    benchmark::DoNotOptimize(index.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DoQuickSortRandom(benchmark::State& state) { SortBench(state, 0); }
void BM_DoQuickSortFiveLevels(benchmark::State& state) { SortBench(state, 5); }

}  // namespace

BENCHMARK(BM_DoQuickSortRandom)->Arg(1000000)->Arg(16384)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DoQuickSortFiveLevels)->Arg(1000000)->Arg(16384)->Unit(benchmark::kMillisecond);
