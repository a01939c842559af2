// Recording and rendering a million observation dots into a 1000 x 800 plot.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench_support.h"
#include "platform/export.h"
#include "platform/qt/dotblend.h"
#include "plot/plotclass.h"

namespace {

void DrawPoints(PlotClass& plot, TwoColourData& data, Integer n) {
  plot.Clear();
  plot.DataSet = &data;
  plot.Xmin = 0;
  plot.Xmax = 1;
  plot.Ymin = 0;
  plot.Ymax = 1;
  plot.VerticalAxis("y");
  plot.HorizontalAxis("x");
  for (Integer i = 1; i <= n; ++i) {
    // Consecutive observations of one colour, as a sorted data set gives.
    plot.CurrentObservation = 1 + (i * 2) / n;
    double t = static_cast<double>(i) / static_cast<double>(n);
    plot.DrawColourPoint(t, 0.5 + 0.45 * std::sin(40 * t));
  }
}

void BM_RecordPoints(benchmark::State& state) {
  FixedPlotTarget canvas(1000, 800);
  PlotClass plot(canvas);
  TwoColourData data;
  for (auto _ : state) {
    DrawPoints(plot, data, state.range(0));
    benchmark::DoNotOptimize(plot.Vectors->ShapeCount());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RecordPoints)->Arg(1000000)->Unit(benchmark::kMillisecond);

// With `ways`, the render takes only those of the drawing's own shortcuts.
void RenderPoints(benchmark::State& state, Platform::Shortcuts ways) {
  FixedPlotTarget canvas(1000, 800);
  PlotClass plot(canvas);
  TwoColourData data;
  DrawPoints(plot, data, state.range(0));
  for (auto _ : state) {
    Platform::PixelRaster r = Platform::RenderPixels(*plot.Vectors, ways);
    benchmark::DoNotOptimize(r.Pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_RenderPoints(benchmark::State& state) { RenderPoints(state, {}); }
BENCHMARK(BM_RenderPoints)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same render with one of the drawing's own shortcuts turned off (the
// painter doing that work instead): what each shortcut saves.
void BM_RenderPointsWithoutDirectDots(benchmark::State& s) { RenderPoints(s, {.DirectDots = false}); }
void BM_RenderPointsWithoutHiddenCull(benchmark::State& s) { RenderPoints(s, {.LeaveOutHidden = false}); }
BENCHMARK(BM_RenderPointsWithoutDirectDots)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderPointsWithoutHiddenCull)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a canvas repaint costs: the whole drawing recorded afresh and shown.
void BM_RedrawPlot(benchmark::State& state) {
  FixedPlotTarget canvas(1000, 800);
  PlotClass plot(canvas);
  TwoColourData data;
  for (auto _ : state) {
    DrawPoints(plot, data, state.range(0));
    Platform::PixelRaster r = Platform::RenderPixels(*plot.Vectors);
    benchmark::DoNotOptimize(r.Pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RedrawPlot)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
