// Grouped statistics (counts, means and standard deviations by level) of one
// numeric variable in a grouping variable of 1,000 levels: one pass to count
// the values of each level, one to fill them; no per-level array grows.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "data/datawindow.h"
#include "numerics/groups.h"

namespace {

constexpr int kLevels = 1000;

// One data set at a time: 10^7 observations hold about a gigabyte.
DataWindow& GroupedData(int observations) {
  static int built = 0;
  static std::unique_ptr<DataWindow> data;
  if (built == observations) return *data;
  data.reset();
  auto w = std::make_unique<DataWindow>();
  CellTable& table = w->DataBox();
  table.BeginBuild({"y", "g"}, static_cast<Integer>(observations) * 12);
  unsigned state = 12345;
  for (int i = 0; i < observations; ++i) {
    state = state * 1103515245u + 12345u;
    table.BeginRow();
    table.AddField(std::to_string((state >> 8) % 100000) + "." + std::to_string(i % 10));
    table.AddField("L" + std::to_string(i % kLevels));
    table.EndRow();
  }
  table.EndBuild();
  w->OriginalVariables = 2;
  w->SetObservations();
  w->ClassifyVariables();
  data = std::move(w);
  built = observations;
  return *data;
}

void BM_GroupStats(benchmark::State& state) {
  DataWindow& data = GroupedData(static_cast<int>(state.range(0)));
  const Integer y = data.ContinuousID("y");
  const Integer g = data.CategoricalID("g");
  std::vector<Integer> counts;
  std::vector<double> means, deviations;
  for (auto _ : state) {
    Numerics::GroupStats(data, y, g, counts, means, deviations);
    benchmark::DoNotOptimize(deviations.data());
  }
  if (static_cast<int>(counts.size()) != kLevels + 1) state.SkipWithError("wrong number of levels");
}
BENCHMARK(BM_GroupStats)->Unit(benchmark::kMillisecond)->Arg(1000000)->Arg(10000000);

void BM_GroupMeans(benchmark::State& state) {
  DataWindow& data = GroupedData(static_cast<int>(state.range(0)));
  const Integer y = data.ContinuousID("y");
  const Integer g = data.CategoricalID("g");
  std::vector<double> means;
  for (auto _ : state) {
    Numerics::GroupMeans(data, y, g, means);
    benchmark::DoNotOptimize(means.data());
  }
}
BENCHMARK(BM_GroupMeans)->Unit(benchmark::kMillisecond)->Arg(1000000)->Arg(10000000);

}  // namespace
