// The Two-Sample Plots window: a repaint of the Rank tab for 5,000 values
// against 5,000 (the band's half-width found at the first paint), a Quennet
// search and layout of 2,000 values (and the search that finds no room), and the Density tab layered by a
// colour variable of 1,000 levels on 100,000 values.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>

#include "bench_support.h"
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
}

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

}  // namespace
