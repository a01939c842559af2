// The Factor Plots window: the Effects plot of a million observations in a
// thousand levels with HSD/2 bars, and the Factors plot with a factor of ten
// thousand levels; and the longest turn of the main thread after a user's
// action on the Effects plot of a million observations.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

#include "bench_support.h"
#include "data/datafile.h"
#include "data/datawindow.h"
#include "platform/random.h"
#include "plots/factorwindow.h"

namespace {

std::unique_ptr<DataWindow> Levels(Integer n, Integer levels) {
  std::ostringstream s;
  s << "y\tg\n";
  Platform::SeedUniformDraw(11);
  for (Integer i = 0; i < n; ++i) s << static_cast<double>(i % levels) * 0.01 + Platform::UniformDraw() << "\tL" << i % levels << "\n";
  DataFiles::ReadResult r = DataFiles::ReadDataText(s.str());
  const Integer columns = r.Table.ColumnCount();
  return DataWindow::Create(std::move(r.Table), columns);
}

void BM_EffectsPlotHsdBars(benchmark::State& state) {
  auto data = Levels(state.range(0), 1000);
  auto window = Platform::Open<EffectsWindow>(*data);
  window->PlotPanel->ClickTab("Effects");
  window->BarMenu->PickRowByText("HSD/2");
  for (auto _ : state) {
    Platform::RasterImage picture = window->EffectsPlot->Picture();
    benchmark::DoNotOptimize(picture.Width());
  }
  window->Close();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EffectsPlotHsdBars)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_FactorsPlotManyLevels(benchmark::State& state) {
  // Twice as many observations as levels, so that the factor is no index.
  auto data = Levels(2 * state.range(0), state.range(0));
  auto window = Platform::Open<EffectsWindow>(*data);
  for (auto _ : state) {
    Platform::RasterImage picture = window->FactorsCanvas->Picture();
    benchmark::DoNotOptimize(picture.Width());
  }
  window->Close();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FactorsPlotManyLevels)->Arg(10000)->Unit(benchmark::kMillisecond);

// A user's action on the Effects tab of the observations in a hundred
// levels: the wheel turning the jitter, or new error bars. Counter
// longest_ms, the longest single turn of the main thread until the picture
// shows.
enum class Action { Wheel, Bars };
void ActionTurn(benchmark::State& state, Action action) {
  auto data = Levels(state.range(0), 100);
  auto window = Platform::Open<EffectsWindow>(*data);
  BenchSupport::LongestTurn(*window, [] {});
  BenchSupport::LongestTurn(*window, [&] { window->PlotPanel->ClickTab("Effects"); });
  double longest = 0;
  int step = 0;
  for (auto _ : state) {
    ++step;
    switch (action) {
      case Action::Wheel:
        longest += BenchSupport::LongestTurn(*window, [&] { window->EffectsPlot->MouseWheel(0, 0, 0, step % 2 ? 1 : -1); });
        break;
      case Action::Bars:
        longest += BenchSupport::LongestTurn(
            *window, [&] { window->BarMenu->PickRowByText(step % 2 ? "HSD/2" : "Pooled"); });
        break;
    }
  }
  state.counters["longest_ms"] = longest / static_cast<double>(state.iterations());
  window->Close();
  Platform::AppShell::ProcessPendingEvents();
}
void BM_EffectsTurnWheel(benchmark::State& s) { ActionTurn(s, Action::Wheel); }
void BM_EffectsTurnBars(benchmark::State& s) { ActionTurn(s, Action::Bars); }
BENCHMARK(BM_EffectsTurnWheel)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_EffectsTurnBars)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
