// The Univariate Plots window: a Dot-tab paint of many values in a thousand
// levels, the per-level fits of a Weibull mixture, Histogram and Density
// paints of a million values (of the picture kept, and the first after a
// change of variable, whose values are also written to
// parvex_bench_univariate_values.tsv in the temporary folder), one drag
// step of each on 10^5 values, and the longest turn of the main thread that
// opening, dragging or colouring a tab takes on
// a million and on ten million values.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "bench_support.h"
#include "platform/random.h"
#include "plots/univariateplots.h"
#include "plots/univariatewindow.h"

namespace {

// V from a two-component Weibull-like mixture (positive), G of `levels` levels.
std::unique_ptr<DataWindow> Values(Integer n, Integer levels) {
  std::ostringstream s;
  s << "V\tG\n";
  Platform::SeedUniformDraw(11);
  for (Integer i = 0; i < n; ++i) {
    const double u = Platform::UniformDraw();
    const double v = Platform::UniformDraw() < 0.3 ? 5 * std::sqrt(-std::log(1 - u)) : 20 * -std::log(1 - u);
    s << v + 0.01 << "\tg" << (i % levels) + 1 << "\n";
  }
  return BenchSupport::DataSet(s.str());
}

void BM_UnivariateDotPaintThousandLevels(benchmark::State& state) {
  auto data = Values(state.range(0), 1000);
  auto window = Platform::Open<PolygonWindow>(*data);
  window->GroupMenu->PickRowByText("G");
  window->ErrorMenu->PickRowByText("Mean ± CI");
  for (auto _ : state) {
    Platform::RasterImage picture = window->DotCanvas->Picture();
    benchmark::DoNotOptimize(picture.Width());
  }
  window->Close();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UnivariateDotPaintThousandLevels)->Arg(100000)->Unit(benchmark::kMillisecond);

// The whole sample and 100 levels of 10^3 values fitted afresh each time.
void BM_UnivariateWeibullMixtureFits(benchmark::State& state) {
  auto data = Values(100 * state.range(0), 100);
  auto window = Platform::Open<PolygonWindow>(*data);
  window->GroupMenu->PickRowByText("G");
  window->PlotPanel->ClickTab("Box");
  window->BoxCanvas->Picture();  // extracts the levels
  window->ModelMenu->PickRowByText("Weibull Mixture");
  const UnivariateSettings settings = window->Settings();
  for (auto _ : state) {
    window->Estimates = UnivariateFits{};
    UnivariatePlots::Fit(*data, window->Computed.Values, settings, window->Estimates);
    benchmark::DoNotOptimize(window->Estimates.Runs);
  }
  window->Close();
}
BENCHMARK(BM_UnivariateWeibullMixtureFits)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(2);

void PaintTab(benchmark::State& state, const char* tab) {
  auto data = Values(state.range(0), 10);
  auto window = Platform::Open<PolygonWindow>(*data);
  window->PlotPanel->ClickTab(tab);
  PlotCanvas* canvas = String(tab) == "Histogram" ? window->HistogramCanvas : window->DensityCanvas;
  for (auto _ : state) {
    Platform::RasterImage picture = canvas->Picture();
    benchmark::DoNotOptimize(picture.Width());
  }
  window->Close();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_UnivariateHistogramPaint(benchmark::State& state) { PaintTab(state, "Histogram"); }
void BM_UnivariateDensityPaint(benchmark::State& state) { PaintTab(state, "Density"); }
BENCHMARK(BM_UnivariateHistogramPaint)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnivariateDensityPaint)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The first paint after the user picks another variable: the values are
// extracted, the tab computed and the picture drawn, nothing cached. Two
// columns of the same million values in another order take turns.
void FirstPaintAfterAChange(benchmark::State& state, const char* tab) {
  const Integer n = state.range(0);
  std::ostringstream s;
  s << "V\tW\n";
  Platform::SeedUniformDraw(11);
  for (Integer i = 0; i < n; ++i) {
    const double u = Platform::UniformDraw();
    const double v = Platform::UniformDraw() < 0.3 ? 5 * std::sqrt(-std::log(1 - u)) : 20 * -std::log(1 - u);
    s << v + 0.01 << "\t" << 40 - v << "\n";
  }
  // The same values in a file, for timing another program's histogram of them.
  std::ofstream(std::filesystem::temp_directory_path() / "parvex_bench_univariate_values.tsv", std::ios::binary)
      << s.str();
  auto data = BenchSupport::DataSet(s.str());
  auto window = Platform::Open<PolygonWindow>(*data);
  window->PlotPanel->ClickTab(tab);
  PlotCanvas* canvas = String(tab) == "Histogram" ? window->HistogramCanvas : window->DensityCanvas;
  canvas->Picture();
  int turn = 0;
  for (auto _ : state) {
    window->VariableMenu->PickRowByText(turn++ % 2 == 0 ? "W" : "V");
    Platform::RasterImage picture = canvas->Picture();
    benchmark::DoNotOptimize(picture.Width());
  }
  window->Close();
  state.SetItemsProcessed(state.iterations() * n);
}
void BM_UnivariateHistogramFirstPaint(benchmark::State& state) { FirstPaintAfterAChange(state, "Histogram"); }
void BM_UnivariateDensityFirstPaint(benchmark::State& state) { FirstPaintAfterAChange(state, "Density"); }
BENCHMARK(BM_UnivariateHistogramFirstPaint)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnivariateDensityFirstPaint)->Arg(1000000)->Unit(benchmark::kMillisecond);

// One drag step: the setting follows the pointer and the canvas repaints.
void DragStep(benchmark::State& state, const char* tab) {
  auto data = Values(state.range(0), 10);
  auto window = Platform::Open<PolygonWindow>(*data);
  window->PlotPanel->ClickTab(tab);
  PlotCanvas* canvas = String(tab) == "Histogram" ? window->HistogramCanvas : window->DensityCanvas;
  canvas->Picture();
  Platform::PointerEvent press;
  press.X = 100;
  press.Y = 100;
  canvas->DeliverPress(press);
  int step = 0;
  for (auto _ : state) {
    canvas->DeliverDrag(110 + 10 * (step++ % 5), 100);
    Platform::RasterImage picture = canvas->Picture();
    benchmark::DoNotOptimize(picture.Width());
  }
  canvas->DeliverRelease(100, 100);
  window->Close();
}
void BM_UnivariateHistogramDragStep(benchmark::State& state) { DragStep(state, "Histogram"); }
void BM_UnivariateDensityDragStep(benchmark::State& state) { DragStep(state, "Density"); }
BENCHMARK(BM_UnivariateHistogramDragStep)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnivariateDensityDragStep)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The longest single turn of the main thread that a user's action on a tab
// takes, on a million or ten million values
// (G of three levels the colour). Counter longest_ms.
DataWindow& TurnData(Integer n) {
  static std::map<Integer, std::unique_ptr<DataWindow>> made;
  std::unique_ptr<DataWindow>& data = made[n];
  if (!data) data = Values(n, 3);
  return *data;
}

enum class Act { Tab, Drag, Colour };
void UnivariateTurn(benchmark::State& state, const char* tab, Act act) {
  DataWindow& data = TurnData(state.range(0));
  data.SetColourVariable(0);
  auto window = Platform::Open<PolygonWindow>(data);
  // As the menu opens it: the data set's changes reach the window.
  data.RegisterChild(window.get());
  BenchSupport::LongestTurn(*window, [] {});
  // The tab left for another and back, at each step; the Quantile tab
  // after the dots, whose values it lets go of.
  const char* other = String(tab) == "Box" ? "Histogram" : String(tab) == "Quantile" ? "Dot" : "Box";
  window->PlotPanel->ClickTab(act == Act::Tab ? other : tab);
  BenchSupport::LongestTurn(*window, [] {});
  PlotCanvas* canvas = String(tab) == "Histogram" ? window->HistogramCanvas
                       : String(tab) == "Density" ? window->DensityCanvas
                       : String(tab) == "Dot"     ? window->DotCanvas
                       : String(tab) == "Quantile" ? window->NormalCanvas
                                                  : window->BoxCanvas;
  double longest = 0;
  int step = 0;
  for (auto _ : state) {
    ++step;
    switch (act) {
      case Act::Tab:
        longest += BenchSupport::LongestTurn(*window, [&] { window->PlotPanel->ClickTab(tab); });
        state.PauseTiming();
        window->PlotPanel->ClickTab(other);
        BenchSupport::LongestTurn(*window, [] {});
        state.ResumeTiming();
        break;
      case Act::Drag:
        longest += BenchSupport::LongestTurn(*window, [&] {
          Platform::PointerEvent press;
          press.X = 200;
          press.Y = 200;
          canvas->DeliverPress(press);
          canvas->DeliverDrag(step % 2 ? 170 : 230, 200);
          canvas->DeliverRelease(step % 2 ? 170 : 230, 200);
        });
        break;
      case Act::Colour:
        longest += BenchSupport::LongestTurn(
            *window, [&] { data.SetColourVariable(step % 2 ? data.VariableID("G") : 0); });
        break;
    }
  }
  state.counters["longest_ms"] = longest / static_cast<double>(state.iterations());
  data.SetColourVariable(0);
  window->Close();
  Platform::AppShell::ProcessPendingEvents();
}
void BM_UnivariateTurnHistogramTab(benchmark::State& s) { UnivariateTurn(s, "Histogram", Act::Tab); }
void BM_UnivariateTurnDensityTab(benchmark::State& s) { UnivariateTurn(s, "Density", Act::Tab); }
void BM_UnivariateTurnBoxTab(benchmark::State& s) { UnivariateTurn(s, "Box", Act::Tab); }
void BM_UnivariateTurnDotTab(benchmark::State& s) { UnivariateTurn(s, "Dot", Act::Tab); }
void BM_UnivariateTurnQuantileTab(benchmark::State& s) { UnivariateTurn(s, "Quantile", Act::Tab); }
void BM_UnivariateTurnHistogramDrag(benchmark::State& s) { UnivariateTurn(s, "Histogram", Act::Drag); }
void BM_UnivariateTurnDensityDrag(benchmark::State& s) { UnivariateTurn(s, "Density", Act::Drag); }
void BM_UnivariateTurnHistogramColour(benchmark::State& s) { UnivariateTurn(s, "Histogram", Act::Colour); }
void BM_UnivariateTurnDensityColour(benchmark::State& s) { UnivariateTurn(s, "Density", Act::Colour); }
void BM_UnivariateTurnBoxColour(benchmark::State& s) { UnivariateTurn(s, "Box", Act::Colour); }
void BM_UnivariateTurnDotColour(benchmark::State& s) { UnivariateTurn(s, "Dot", Act::Colour); }
void BM_UnivariateTurnQuantileColour(benchmark::State& s) { UnivariateTurn(s, "Quantile", Act::Colour); }
#define UNIVARIATE_TURN(name) \
  BENCHMARK(name)->Arg(1000000)->Arg(10000000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime()
UNIVARIATE_TURN(BM_UnivariateTurnHistogramTab);
UNIVARIATE_TURN(BM_UnivariateTurnDensityTab);
UNIVARIATE_TURN(BM_UnivariateTurnBoxTab);
UNIVARIATE_TURN(BM_UnivariateTurnDotTab);
UNIVARIATE_TURN(BM_UnivariateTurnQuantileTab);
UNIVARIATE_TURN(BM_UnivariateTurnHistogramDrag);
UNIVARIATE_TURN(BM_UnivariateTurnDensityDrag);
UNIVARIATE_TURN(BM_UnivariateTurnHistogramColour);
UNIVARIATE_TURN(BM_UnivariateTurnDensityColour);
UNIVARIATE_TURN(BM_UnivariateTurnBoxColour);
UNIVARIATE_TURN(BM_UnivariateTurnDotColour);
UNIVARIATE_TURN(BM_UnivariateTurnQuantileColour);

}  // namespace
