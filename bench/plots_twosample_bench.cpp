// The Two-Sample Plots window: a repaint of the Rank tab for 5,000 values
// against 5,000 (the band's half-width found at the first paint), a Quennet
// search and layout of 2,000 values (and the search that finds no room), and the Density tab layered by a
// colour variable of 1,000 levels on 100,000 values; and the longest turn
// of the main thread that a user's action on a million or ten million
// observations takes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <sstream>
#include <thread>

#include "bench_support.h"
#include "data/besidework.h"
#include "platform/app.h"
#include "platform/background.h"
#include "platform/input.h"
#include "platform/random.h"
#include "plots/twosamplewindow.h"

namespace {

// V uniform in 0..100, G alternating a, b, C of `colours` levels.
std::unique_ptr<DataWindow> Groups(Integer n, Integer colours) {
  std::ostringstream s;
  s << "V\tG\tC\n";
  Platform::SeedUniformDraw(9);
  for (Integer i = 0; i < n; ++i) {
    const auto c = static_cast<Integer>(static_cast<double>(colours) * Platform::UniformDraw());
    s << 100 * Platform::UniformDraw() << "\t" << (i % 2 ? "a" : "b") << "\tc" << c << "\n";
  }
  return BenchSupport::DataSet(s.str());
}

void Paint(benchmark::State& state, Integer n, Integer colours, const char* tab, bool coloured,
           Integer size = 500) {
  // The paints measured are the drawing itself, on the main thread.
  const Integer from = BesideWork::From;
  BesideWork::From = Integer{1} << 60;
  auto data = Groups(n, colours);
  auto window = Platform::Open<QQWindow>(*data);
  window->SetSize(size, size + 100);
  if (coloured) data->SetColourVariable(data->VariableID("C"));
  window->PlotPanel->ClickTab(tab);
  PlotCanvas* canvas = *tab == 'R' ? window->RankCanvas : *tab == 'Q' ? window->QuennetCanvas : window->DensityCanvas;
  Platform::RasterImage first = canvas->Picture();
  benchmark::DoNotOptimize(first.Width());
  for (auto _ : state) {
    Platform::RasterImage picture = canvas->Picture();
    benchmark::DoNotOptimize(picture.Width());
  }
  state.counters["shapes"] = static_cast<double>(window->Plot->Vectors->ShapeCount());
  window->Close();
  state.SetItemsProcessed(state.iterations() * n);
  BesideWork::From = from;
}

// A vertical drag on the canvas by dy pixels, as the pointer makes it.
void DragBy(PlotCanvas& canvas, double dy) {
  Platform::PointerEvent press;
  press.X = 100;
  press.Y = 200;
  canvas.MouseDown(press);
  canvas.MouseDrag(100, 200 + dy);
  canvas.MouseUp(100, 200 + dy);
}

// A user's action on the window open on a million observations (W a second
// variable), coloured by C of three levels. Counter longest_ms.
// EveryTab: each tab clicked in turn, from the Histogram tab (longest_ms
// the longest turn of any one).
enum class Action { QuennetTab, HistogramDrag, DensityDrag, NewVariable, EveryTab };
void ActionTurn(benchmark::State& state, Action action) {
  std::ostringstream s;
  s << "V\tW\tG\tC\n";
  Platform::SeedUniformDraw(9);
  for (Integer i = 0; i < state.range(0); ++i)
    s << 100 * Platform::UniformDraw() << "\t" << Platform::UniformDraw() << "\t" << (i % 2 ? "a" : "b") << "\tc"
      << i % 3 << "\n";
  std::unique_ptr<DataWindow> data = BenchSupport::DataSet(s.str());
  data->SetColourVariable(data->VariableID("C"));
  auto window = Platform::Open<QQWindow>(*data);
  BenchSupport::LongestTurn(*window, [] {});
  const char* tab = action == Action::DensityDrag ? "Density" : "Histogram";
  window->PlotPanel->ClickTab(tab);
  BenchSupport::LongestTurn(*window, [] {});
  double longest = 0;
  int step = 0;
  for (auto _ : state) {
    ++step;
    switch (action) {
      case Action::QuennetTab:
        longest += BenchSupport::LongestTurn(*window, [&] { window->PlotPanel->ClickTab("Quennet"); });
        state.PauseTiming();
        window->PlotPanel->ClickTab("Histogram");
        BenchSupport::LongestTurn(*window, [] {});
        state.ResumeTiming();
        break;
      case Action::HistogramDrag:
        longest += BenchSupport::LongestTurn(*window, [&] { DragBy(*window->HistogramCanvas, step % 2 ? -30 : 30); });
        break;
      case Action::DensityDrag:
        longest += BenchSupport::LongestTurn(*window, [&] { DragBy(*window->DensityCanvas, step % 2 ? -30 : 30); });
        break;
      case Action::NewVariable:
        longest += BenchSupport::LongestTurn(*window, [&] { window->VariableMenu->SetSelectedIndex(step % 2); });
        break;
      case Action::EveryTab: {
        double most = 0;
        for (const char* shown : {"Q-Q", "Density", "Rank", "Histogram"})
          most = std::max(most, BenchSupport::LongestTurn(*window, [&] { window->PlotPanel->ClickTab(shown); }));
        longest += most;
        break;
      }
    }
  }
  state.counters["longest_ms"] = longest / static_cast<double>(state.iterations());
  window->Close();
  Platform::AppShell::ProcessPendingEvents();
}
void BM_TwoSampleTurnQuennetTab(benchmark::State& s) { ActionTurn(s, Action::QuennetTab); }
void BM_TwoSampleTurnHistogramDrag(benchmark::State& s) { ActionTurn(s, Action::HistogramDrag); }
void BM_TwoSampleTurnDensityDrag(benchmark::State& s) { ActionTurn(s, Action::DensityDrag); }
void BM_TwoSampleTurnNewVariable(benchmark::State& s) { ActionTurn(s, Action::NewVariable); }
void BM_TwoSampleTurnEveryTab(benchmark::State& s) { ActionTurn(s, Action::EveryTab); }

void BM_TwoSampleRankRepaint(benchmark::State& state) { Paint(state, 10000, 2, "Rank", false); }
// On a canvas of 1140 by 1140 pixels: a thousand bubbles fill a half of the
// opening canvas beyond what a random packing can place.
void BM_TwoSampleQuennet(benchmark::State& state) { Paint(state, 2000, 2, "Quennet", false, 1200); }
void BM_TwoSampleQuennetTooMany(benchmark::State& state) { Paint(state, 2000, 2, "Quennet", false); }
void BM_TwoSampleDensityManyColours(benchmark::State& state) { Paint(state, 100000, 1000, "Density", true); }

BENCHMARK(BM_TwoSampleRankRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoSampleQuennet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoSampleQuennetTooMany)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoSampleDensityManyColours)->Unit(benchmark::kMillisecond);
#define TWO_SAMPLE_TURN(name) \
  BENCHMARK(name)->Arg(1000000)->Arg(10000000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime()
TWO_SAMPLE_TURN(BM_TwoSampleTurnQuennetTab);
TWO_SAMPLE_TURN(BM_TwoSampleTurnHistogramDrag);
TWO_SAMPLE_TURN(BM_TwoSampleTurnDensityDrag);
TWO_SAMPLE_TURN(BM_TwoSampleTurnNewVariable);
TWO_SAMPLE_TURN(BM_TwoSampleTurnEveryTab);

}  // namespace
