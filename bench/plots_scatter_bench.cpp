// The Bivariate Plots window: a scatter paint with a fitted cubic and its
// band, paints coloured by a thousand levels or shaded by a continuous
// variable against the same paint uncoloured, the local line, a density
// redraw while its smoothing is dragged, and the bootstrap band of a
// straight line.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "bench_support.h"
#include "data/datafile.h"
#include "data/datawindow.h"
#include "platform/app.h"
#include "platform/background.h"
#include "platform/qt/dotblend.h"
#include "platform/random.h"
#include "plot/besidepicture.h"
#include "plots/scatterfits.h"
#include "plots/scatterwindow.h"

namespace {

// From 100,000 observations the window works its numbers out beside
// itself: a paint before they are shown draws an empty plot.
void AwaitNumbers(ScatterWindow& window) {
  do {
    Platform::AppShell::ProcessPendingEvents();
    while (Platform::Background::Running() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Platform::Background::DeliverEnds();
  } while (window.Computing());
  Platform::AppShell::ProcessPendingEvents();
}

// The window's picture made anew and shown: on a large data set it is
// drawn beside the window, and the canvas shows the picture it keeps until
// the new one comes, so a paint alone would time only the showing.
Platform::RasterImage DrawnPicture(ScatterWindow& window) {
  window.Redraw();
  do {
    Platform::AppShell::ProcessPendingEvents();
    while (Platform::Background::Running() > 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    Platform::Background::DeliverEnds();
  } while (window.Drawing());
  return window.ScatterCanvas->Picture();
}

std::unique_ptr<DataWindow> DataSetFromText(const std::string& text) {
  DataFiles::ReadResult r = DataFiles::ReadDataText(text);
  const Integer columns = r.Table.ColumnCount();
  return DataWindow::Create(std::move(r.Table), columns);
}

std::unique_ptr<DataWindow> Pairs(Integer n) {
  std::ostringstream s;
  s << "Weight\tHeight\n";
  Platform::SeedUniformDraw(5);
  for (Integer i = 0; i < n; ++i) {
    double x = 10 * Platform::UniformDraw();
    s << 2 + 0.3 * x * x - 0.02 * x * x * x + Platform::UniformDraw() << "\t" << x << "\n";
  }
  return DataSetFromText(s.str());
}

void BM_ScatterPaintCubicWithBand(benchmark::State& state) {
  auto data = Pairs(state.range(0));
  auto window = Platform::Open<ScatterWindow>(*data);
  window->Curve->PickRowByText("LS Cubic");
  window->IntervalsMenu->PickRowByText("Confidence");
  AwaitNumbers(*window);
  for (auto _ : state) {
    Platform::RasterImage picture = DrawnPicture(*window);
    benchmark::DoNotOptimize(picture.Width());
  }
  window->Close();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScatterPaintCubicWithBand)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Weight, Height, a categorical colour variable of `levels` levels and a
// continuous one in 0..1.
std::unique_ptr<DataWindow> ColouredPairs(Integer n, Integer levels) {
  std::ostringstream s;
  s << "Weight\tHeight\tGroup\tShade\n";
  Platform::SeedUniformDraw(5);
  for (Integer i = 0; i < n; ++i) {
    double x = 10 * Platform::UniformDraw();
    s << 2 + 0.3 * x * x - 0.02 * x * x * x + Platform::UniformDraw() << "\t" << x << "\tg" << (i % levels) + 1
      << "\t" << Platform::UniformDraw() << "\n";
  }
  return DataSetFromText(s.str());
}

// A scatter paint with LS Linear, the dots coloured by `colour` (0 none, 3
// the groups, `levels` of them, 4 the continuous shade): recorded and
// rendered. The paints by 10, 1,000 and 100,000 levels are read as ratios
// to the uncoloured paint of as many points; timed by the clock, as the
// rendering runs on a thread of its own.
// The dots alone (curve "None") show what the colours cost apart from
// each level's own fitted line.
// With `ways`, the canvas's paints take only those of the drawing's own
// shortcuts.
void ScatterPaintColouredBy(benchmark::State& state, Integer colour, Integer levels = 1000,
                            const char* curve = "LS Linear", Platform::Shortcuts ways = {}) {
  auto data = ColouredPairs(state.range(0), levels);
  data->SetColourVariable(colour);
  auto window = Platform::Open<ScatterWindow>(*data);
  Platform::SetCanvasShortcuts(*window->ScatterCanvas, ways);
  window->Curve->PickRowByText(curve);
  AwaitNumbers(*window);
  for (auto _ : state) {
    Platform::RasterImage picture = DrawnPicture(*window);
    benchmark::DoNotOptimize(picture.Width());
  }
  window->Close();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_ScatterPaintUncoloured(benchmark::State& state) { ScatterPaintColouredBy(state, 0); }
void BM_ScatterPaintTenLevels(benchmark::State& state) { ScatterPaintColouredBy(state, 3, 10); }
void BM_ScatterPaintThousandLevels(benchmark::State& state) { ScatterPaintColouredBy(state, 3); }
void BM_ScatterPaintHundredThousandLevels(benchmark::State& state) { ScatterPaintColouredBy(state, 3, 100000); }
void BM_ScatterPaintShaded(benchmark::State& state) { ScatterPaintColouredBy(state, 4); }
// Ten thousand levels of a hundred points each: their fitted lines lie close
// together, and those the later ones cover are left out.
void BM_ScatterPaintTenThousandLevels(benchmark::State& state) { ScatterPaintColouredBy(state, 3, 10000); }
void BM_ScatterPaintTenThousandLevelsAllDrawn(benchmark::State& state) {
  ScatterPaintColouredBy(state, 3, 10000, "LS Linear", {.LeaveOutHidden = false});
}
BENCHMARK(BM_ScatterPaintUncoloured)->Arg(100000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScatterPaintTenLevels)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScatterPaintThousandLevels)->Arg(100000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScatterPaintHundredThousandLevels)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScatterPaintTenThousandLevels)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScatterPaintTenThousandLevelsAllDrawn)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_ScatterDotsUncoloured(benchmark::State& state) { ScatterPaintColouredBy(state, 0, 1000, "None"); }
void BM_ScatterDotsTenLevels(benchmark::State& state) { ScatterPaintColouredBy(state, 3, 10, "None"); }
void BM_ScatterDotsThousandLevels(benchmark::State& state) { ScatterPaintColouredBy(state, 3, 1000, "None"); }
void BM_ScatterDotsHundredThousandLevels(benchmark::State& state) { ScatterPaintColouredBy(state, 3, 100000, "None"); }
// The dots of ten levels without the look back for dots that leave no
// trace: what that look costs or saves when the colour changes at every
// dot.
void BM_ScatterDotsTenLevelsWithoutHiddenCull(benchmark::State& state) {
  ScatterPaintColouredBy(state, 3, 10, "None", {.LeaveOutHidden = false});
}
BENCHMARK(BM_ScatterDotsTenLevelsWithoutHiddenCull)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScatterDotsUncoloured)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScatterDotsTenLevels)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScatterDotsThousandLevels)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScatterDotsHundredThousandLevels)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScatterPaintShaded)->Arg(100000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The local line at the default span (0.55) across a 520-pixel plot, one
// grid point every 5 pixels as the window draws it, on sorted x.
void BM_LoessCurve(benchmark::State& state) {
  const Integer n = state.range(0);
  std::vector<double> x(1, 0.0), y(1, 0.0);
  Platform::SeedUniformDraw(7);
  for (Integer i = 1; i <= n; ++i) x.push_back(10 * Platform::UniformDraw());
  std::sort(x.begin() + 1, x.end());
  for (Integer i = 1; i <= n; ++i) y.push_back(std::sin(x[static_cast<std::size_t>(i)]) + Platform::UniformDraw());
  const double span = ScatterFits::LoessSpan(0.5);
  for (auto _ : state) {
    double sum = 0;
    for (int c = 0; c <= 104; ++c) sum += ScatterFits::LoessFit(x, y, 10.0 * c / 104, span);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LoessCurve)->Arg(100000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

void BM_DensityRedrawWhileDragging(benchmark::State& state) {
  auto data = Pairs(state.range(0));
  auto window = Platform::Open<ScatterWindow>(*data);
  window->PlotPanel->ClickTab("Density");
  window->DensityMenu->PickRowByText("Both");
  AwaitNumbers(*window);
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
BENCHMARK(BM_BootstrapBand)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The bootstrap band chosen for the straight line on a large pair, after
// "None": counter longest_ms, the longest single turn of the main thread
// until the band shows; shown_ms, until then.
void BM_ScatterTurnBootstrap(benchmark::State& state) {
  auto data = Pairs(state.range(0));
  auto window = Platform::Open<ScatterWindow>(*data);
  BenchSupport::LongestTurn(*window, [] {});
  BenchSupport::LongestTurn(*window, [&] { window->Curve->PickRowByText("LS Linear"); });
  double longest = 0, shown = 0;
  for (auto _ : state) {
    BenchSupport::LongestTurn(*window, [&] { window->IntervalsMenu->PickRowByText("None"); });
    const auto start = std::chrono::steady_clock::now();
    longest += BenchSupport::LongestTurn(*window, [&] { window->IntervalsMenu->PickRowByText("Bootstrap"); });
    shown += BenchSupport::Since(start);
  }
  state.counters["longest_ms"] = longest / static_cast<double>(state.iterations());
  state.counters["shown_ms"] = shown / static_cast<double>(state.iterations());
  window->Close();
  Platform::AppShell::ProcessPendingEvents();
}
// The Density or Joint CI tab clicked on a large pair after the Scatter
// tab: counter longest_ms, the longest single turn of the main thread until
// its picture shows.
void ScatterTurnTab(benchmark::State& state, const char* tab) {
  auto data = Pairs(state.range(0));
  auto window = Platform::Open<ScatterWindow>(*data);
  BenchSupport::LongestTurn(*window, [] {});
  double longest = 0;
  for (auto _ : state) {
    BenchSupport::LongestTurn(*window, [&] { window->PlotPanel->ClickTab("Scatter"); });
    longest += BenchSupport::LongestTurn(*window, [&] { window->PlotPanel->ClickTab(tab); });
  }
  state.counters["longest_ms"] = longest / static_cast<double>(state.iterations());
  window->Close();
  Platform::AppShell::ProcessPendingEvents();
}
void BM_ScatterTurnDensity(benchmark::State& s) { ScatterTurnTab(s, "Density"); }
void BM_ScatterTurnJointCI(benchmark::State& s) { ScatterTurnTab(s, "Joint CI"); }
BENCHMARK(BM_ScatterTurnDensity)->Arg(1000000)->Arg(10000000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScatterTurnJointCI)->Arg(1000000)->Arg(10000000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The observations' colours a picture drawn beside takes, on the main
// thread, coloured by a level of ten (3) or shaded by a number (4).
void BesideColours(benchmark::State& state, Integer colour) {
  auto data = ColouredPairs(state.range(0), 10);
  data->SetColourVariable(colour);
  for (auto _ : state) benchmark::DoNotOptimize(BesidePicture::Colours(*data));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_BesideColoursByLevel(benchmark::State& s) { BesideColours(s, 3); }
void BM_BesideColoursShaded(benchmark::State& s) { BesideColours(s, 4); }
BENCHMARK(BM_BesideColoursByLevel)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BesideColoursShaded)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

// The scatter of a large pair coloured by a level of ten drawn again (as a
// point size does): counter longest_ms, the longest single turn of the main
// thread until its picture shows. With `whole`, the colours are taken in
// one turn, as they once were.
void ScatterTurnColouredPicture(benchmark::State& state, bool whole) {
  auto data = ColouredPairs(state.range(0), 10);
  data->SetColourVariable(3);
  auto window = Platform::Open<ScatterWindow>(*data);
  BenchSupport::LongestTurn(*window, [] {});
  if (whole) BesidePicture::ColoursAtOnce = std::numeric_limits<Integer>::max();
  double longest = 0;
  for (auto _ : state) longest += BenchSupport::LongestTurn(*window, [&] { window->Redraw(); });
  BesidePicture::ColoursAtOnce = BesidePicture::kColoursAtOnce;
  state.counters["longest_ms"] = longest / static_cast<double>(state.iterations());
  window->Close();
  Platform::AppShell::ProcessPendingEvents();
}
void BM_ScatterTurnColouredPicture(benchmark::State& s) { ScatterTurnColouredPicture(s, false); }
void BM_ScatterTurnColouredPictureWhole(benchmark::State& s) { ScatterTurnColouredPicture(s, true); }
BENCHMARK(BM_ScatterTurnColouredPicture)->Arg(1000000)->Arg(10000000)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScatterTurnColouredPictureWhole)->Arg(1000000)->Arg(10000000)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(BM_ScatterTurnBootstrap)->Arg(1000000)->Arg(10000000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
