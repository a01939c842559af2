// The Summary Statistics window's tables over 10^6 observations: one
// continuous variable by a grouping variable of 1,000 levels (one column of
// seventeen statistics per level), and the grouping variable by the quartile
// groups of the continuous one. Both must cost a pass over the observations
// and a sort per column, never levels times observations.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "analysis/statswindow.h"
#include "data/datafile.h"
#include "data/datawindow.h"
#include "platform/controls.h"
#include "platform/window.h"

namespace {

constexpr int kObservations = 1000000;
constexpr int kLevels = 1000;

DataWindow& MillionObservations() {
  static std::unique_ptr<DataWindow> data = [] {
    String text = "y,g\n";
    text.reserve(static_cast<std::size_t>(kObservations) * 16);
    unsigned state = 12345;
    for (int i = 0; i < kObservations; ++i) {
      state = state * 1103515245u + 12345u;
      text += std::to_string((state >> 8) % 100000 / 100.0) + ",L" + std::to_string(i % kLevels) + "\n";
    }
    DataFiles::ReadResult read = DataFiles::ReadDataText(std::move(text));
    const Integer columns = read.Table.ColumnCount();
    return DataWindow::Create(std::move(read.Table), columns);
  }();
  return *data;
}

void Tables(benchmark::State& state, const char* variable, const char* by) {
  DataWindow& data = MillionObservations();
  auto window = Platform::Open<StatsWindow>(data);
  window->VariableMenu->PickRowByText(variable);
  window->GroupMenu->PickRowByText(by);
  for (auto _ : state) {
    window->ShowStatistics();
    benchmark::DoNotOptimize(window->StatsBox->RowCount());
  }
  state.counters["columns"] = static_cast<double>(window->StatsBox->ColumnCount());
  window->Close();
}

void BM_StatsGroupedByAThousandLevels(benchmark::State& state) { Tables(state, "y", "g"); }
BENCHMARK(BM_StatsGroupedByAThousandLevels)->Unit(benchmark::kMillisecond);

void BM_StatsAThousandLevelsByQuartiles(benchmark::State& state) { Tables(state, "g", "y"); }
BENCHMARK(BM_StatsAThousandLevelsByQuartiles)->Unit(benchmark::kMillisecond);

void BM_StatsOneVariableAlone(benchmark::State& state) { Tables(state, "y", "None"); }
BENCHMARK(BM_StatsOneVariableAlone)->Unit(benchmark::kMillisecond);

}  // namespace
