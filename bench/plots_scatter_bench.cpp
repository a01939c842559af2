// The Bivariate Plots window: a scatter paint with a fitted cubic and its
// band, a density redraw while its smoothing is dragged, and the bootstrap
// band of a straight line.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "data/datafile.h"
#include "data/datawindow.h"
#include "platform/random.h"
#include "plots/scatterfits.h"
#include "plots/scatterwindow.h"

namespace {

std::unique_ptr<DataWindow> Pairs(Integer n) {
  std::ostringstream s;
  s << "Weight\tHeight\n";
  Platform::SeedUniformDraw(5);
  for (Integer i = 0; i < n; ++i) {
    double x = 10 * Platform::UniformDraw();
    s << 2 + 0.3 * x * x - 0.02 * x * x * x + Platform::UniformDraw() << "\t" << x << "\n";
  }
  DataFiles::ReadResult r = DataFiles::ReadDataText(s.str());
  const Integer columns = r.Table.ColumnCount();
  return DataWindow::Create(std::move(r.Table), columns);
}

void BM_ScatterPaintCubicWithBand(benchmark::State& state) {
  auto data = Pairs(state.range(0));
  auto window = Platform::Open<ScatterWindow>(*data);
  window->Curve->PickRowByText("LS Cubic");
  window->IntervalsMenu->PickRowByText("Confidence");
  for (auto _ : state) {
    Platform::RasterImage picture = window->ScatterCanvas->Picture();
    benchmark::DoNotOptimize(picture.Width());
  }
  window->Close();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScatterPaintCubicWithBand)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DensityRedrawWhileDragging(benchmark::State& state) {
  auto data = Pairs(state.range(0));
  auto window = Platform::Open<ScatterWindow>(*data);
  window->PlotPanel->ClickTab("Density");
  window->DensityMenu->PickRowByText("Both");
  window->DensityCanvas->Picture();  // the grids are binned once
  int step = 0;
  for (auto _ : state) {
    window->Drag.XSlider = 0.1 + 0.8 * (step++ % 10) / 10.0;
    Platform::RasterImage picture = window->DensityCanvas->Picture();
    benchmark::DoNotOptimize(picture.Width());
  }
  window->Close();
}
BENCHMARK(BM_DensityRedrawWhileDragging)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_BootstrapBand(benchmark::State& state) {
  const Integer n = state.range(0);
  std::vector<double> x(1, 0.0), y(1, 0.0);
  Platform::SeedUniformDraw(9);
  for (Integer i = 1; i <= n; ++i) {
    x.push_back(10 * Platform::UniformDraw());
    y.push_back(1 + 2 * x.back() + Platform::UniformDraw());
  }
  ScatterFits fits;
  for (auto _ : state) {
    fits.BootstrapEstimates(x, y);
    // One band point every 10 pixels across a 520-pixel plot.
    double sum = 0;
    for (int c = 0; c <= 52; ++c) {
      double lo = 0, hi = 0;
      fits.BootstrapLimits(10.0 * c / 52, false, 0.05, lo, hi);
      sum += hi - lo;
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_BootstrapBand)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
