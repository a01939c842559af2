// The Time Plot window: the correlogram and the spectrum of a million
// values, and the time plot of a million observations in a thousand colour
// levels.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>

#include "bench_support.h"
#include "platform/random.h"
#include "plots/timewindow.h"

namespace {

// Y a random walk against T = 1..n, ID of `levels` levels.
std::unique_ptr<DataWindow> Walk(Integer n, Integer levels) {
  std::ostringstream s;
  s << "Y\tT\tID\n";
  Platform::SeedUniformDraw(7);
  double y = 0;
  for (Integer i = 1; i <= n; ++i) {
    y += Platform::UniformDraw() - 0.5;
    const auto c = static_cast<Integer>(static_cast<double>(levels) * Platform::UniformDraw());
    s << y << "\t" << i << "\tc" << c << "\n";
  }
  return BenchSupport::DataSet(s.str());
}

void Paint(benchmark::State& state, const char* tab, bool coloured) {
  std::unique_ptr<DataWindow> data = Walk(state.range(0), 1000);
  auto window = Platform::Open<TimeWindow>(*data);
  if (coloured) data->SetColourVariable(data->VariableID("ID"));
  window->ShowPanel->ClickTab(tab);
  PlotCanvas* canvas = *tab == 'C' ? window->Correlogram : *tab == 'S' ? window->SpectrumCanvas : window->TimePlot;
  for (auto _ : state) {
    Platform::RasterImage picture = canvas->Picture();
    benchmark::DoNotOptimize(picture.Width());
  }
  state.counters["shapes"] = static_cast<double>(window->Plot->Vectors->ShapeCount());
  window->Close();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_TimeCorrelogram(benchmark::State& state) { Paint(state, "Correlogram", false); }
void BM_TimeSpectrum(benchmark::State& state) { Paint(state, "Spectrum", false); }
void BM_TimePlotByManyColours(benchmark::State& state) { Paint(state, "Time Plot", true); }

BENCHMARK(BM_TimeCorrelogram)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimeSpectrum)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimePlotByManyColours)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
