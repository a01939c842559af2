// The Summary Statistics window's tables over 10^6 observations: one
// continuous variable by a grouping variable of 1,000 levels (one column of
// seventeen statistics per level), and the grouping variable by the quartile
// groups of the continuous one. Both must cost a pass over the observations
// and a sort per column, never levels times observations. A table of
// continuous variables alone is worked out beside the main thread: the
// window's whole time to its table is measured, and apart the time the main
// thread spends before it answers again (its copy of the data), which should
// stay under 0.1 s at 10^7 observations, for a categorical variable's
// counts as for a continuous variable's statistics.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "analysis/statswindow.h"
#include "data/datafile.h"
#include "data/datawindow.h"
#include "platform/background.h"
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
    Platform::Background::WaitForAll();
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

// The main thread's part of a table worked out beside it, at 10^6 and 10^7
// observations of one variable: numbers, or the levels of a categorical
// variable (50 texts), whose counts are worked out beside too.
void UntilTheWindowAnswers(benchmark::State& state, bool levels) {
  const Integer n = state.range(0);
  String text = levels ? "g\n" : "y\n";
  text.reserve(static_cast<std::size_t>(n) * 8);
  unsigned draw = 12345;
  for (Integer i = 0; i < n; ++i) {
    draw = draw * 1103515245u + 12345u;
    text += (levels ? "L" + std::to_string((draw >> 8) % 50) : std::to_string((draw >> 8) % 100000)) + "\n";
  }
  DataFiles::ReadResult read = DataFiles::ReadDataText(std::move(text));
  std::unique_ptr<DataWindow> data = DataWindow::Create(std::move(read.Table), 1);
  auto window = Platform::Open<StatsWindow>(*data);
  Platform::Background::WaitForAll();
  for (auto _ : state) {
    window->ShowStatistics();
    state.PauseTiming();
    Platform::Background::WaitForAll();
    state.ResumeTiming();
  }
  window->Close();
}
void BM_StatsOneVariableAloneUntilTheWindowAnswers(benchmark::State& state) { UntilTheWindowAnswers(state, false); }
BENCHMARK(BM_StatsOneVariableAloneUntilTheWindowAnswers)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Arg(1000000)
    ->Arg(10000000);
void BM_StatsLevelsAloneUntilTheWindowAnswers(benchmark::State& state) { UntilTheWindowAnswers(state, true); }
BENCHMARK(BM_StatsLevelsAloneUntilTheWindowAnswers)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Arg(1000000)
    ->Arg(10000000);

}  // namespace
