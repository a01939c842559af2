// The Categorical Plots window: a paint of each tab (bars, area, area split
// by a second variable) on a million observations, uncoloured and coloured
// by a variable of ten thousand levels (stacked, side by side, and in the
// split area plot's cells).
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>

#include "bench_support.h"
#include "platform/random.h"
#include "plots/barwindow.h"

namespace {

// X of 100 levels, G of 20, ID of `colours` levels.
std::unique_ptr<DataWindow> Levels(Integer n, Integer colours) {
  std::ostringstream s;
  s << "X\tG\tID\n";
  Platform::SeedUniformDraw(3);
  for (Integer i = 0; i < n; ++i) {
    const auto x = static_cast<Integer>(100 * Platform::UniformDraw());
    const auto g = static_cast<Integer>(20 * Platform::UniformDraw());
    const auto c = static_cast<Integer>(static_cast<double>(colours) * Platform::UniformDraw());
    s << "x" << x << "\tg" << g << "\tc" << c << "\n";
  }
  return BenchSupport::DataSet(s.str());
}

struct Setup {
  std::unique_ptr<DataWindow> data;
  std::shared_ptr<BarWindow> window;
};

// The window on the data, on the tab, coloured by ID or not.
Setup Open(Integer n, bool coloured, const char* tab, const char* split) {
  Setup s;
  s.data = Levels(n, 10000);
  s.window = Platform::Open<BarWindow>(*s.data);
  if (coloured) s.data->SetColourVariable(s.data->VariableID("ID"));
  s.window->PlotPanel->ClickTab(tab);
  s.window->GroupMenu->PickRowByText(split);
  return s;
}

void Paint(benchmark::State& state, const char* tab, const char* split, bool coloured, bool stack) {
  Setup s = Open(state.range(0), coloured, tab, split);
  if (stack) s.window->StackBox->SetValue(true);
  PlotCanvas* canvas = *tab == 'B' ? s.window->BarChart : s.window->AreaCanvas;
  for (auto _ : state) {
    Platform::RasterImage picture = canvas->Picture();
    benchmark::DoNotOptimize(picture.Width());
  }
  state.counters["shapes"] = static_cast<double>(s.window->Plot->Vectors->ShapeCount());
  s.window->Close();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The window opened on 200,000 observations of a variable of state.range(0)
// levels, to its first picture of the Bar tab: what a user waits for.
void BM_CategoricalOpenManyLevels(benchmark::State& state) {
  const Integer levels = state.range(0);
  std::ostringstream text;
  text << "X\n";
  for (Integer i = 0; i < 200000; ++i) text << "v" << (i % levels) << "\n";
  std::unique_ptr<DataWindow> data = BenchSupport::DataSet(text.str());
  double shapes = 0;
  for (auto _ : state) {
    std::shared_ptr<BarWindow> window = Platform::Open<BarWindow>(*data);
    Platform::RasterImage picture = window->BarChart->Picture();
    benchmark::DoNotOptimize(picture.Width());
    shapes = static_cast<double>(window->Plot->Vectors->ShapeCount());
    window->Close();
  }
  state.counters["shapes"] = shapes;
}

void BM_CategoricalBars(benchmark::State& state) { Paint(state, "Bar", "None", false, false); }
void BM_CategoricalArea(benchmark::State& state) { Paint(state, "Area", "None", false, false); }
void BM_CategoricalAreaSplit(benchmark::State& state) { Paint(state, "Area", "G", false, false); }
void BM_CategoricalBarsStackedByManyColours(benchmark::State& state) { Paint(state, "Bar", "None", true, true); }
void BM_CategoricalBarsSideBySideManyColours(benchmark::State& state) { Paint(state, "Bar", "None", true, false); }
void BM_CategoricalAreaManyColours(benchmark::State& state) { Paint(state, "Area", "None", true, false); }
void BM_CategoricalAreaSplitManyColours(benchmark::State& state) { Paint(state, "Area", "G", true, false); }

BENCHMARK(BM_CategoricalOpenManyLevels)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CategoricalBars)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CategoricalArea)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CategoricalAreaSplit)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CategoricalBarsStackedByManyColours)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CategoricalBarsSideBySideManyColours)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CategoricalAreaManyColours)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CategoricalAreaSplitManyColours)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
