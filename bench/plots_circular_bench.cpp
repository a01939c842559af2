// The Circular Plot window: a paint of a million values with the density
// coloured by a variable of a thousand levels, and with the rose histogram
// at 30 bins.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>

#include "bench_support.h"
#include "platform/random.h"
#include "plots/circularwindow.h"

namespace {

// X uniform on 0 to 24, ID of `levels` levels.
std::unique_ptr<DataWindow> Values(Integer n, Integer levels) {
  std::ostringstream s;
  s << "X\tID\n";
  Platform::SeedUniformDraw(5);
  for (Integer i = 0; i < n; ++i) {
    const auto c = static_cast<Integer>(static_cast<double>(levels) * Platform::UniformDraw());
    s << 24 * Platform::UniformDraw() << "\tc" << c << "\n";
  }
  return BenchSupport::DataSet(s.str());
}

void Paint(benchmark::State& state, const char* show, double xSlider) {
  std::unique_ptr<DataWindow> data = Values(state.range(0), 1000);
  auto window = Platform::Open<CircularWindow>(*data);
  data->SetColourVariable(data->VariableID("ID"));
  window->ModulusField->SetText("24");
  window->ShowMenu->PickRowByText(show);
  window->Drag.XSlider = xSlider;
  for (auto _ : state) {
    Platform::RasterImage picture = window->Canvas->Picture();
    benchmark::DoNotOptimize(picture.Width());
  }
  state.counters["shapes"] = static_cast<double>(window->Plot->Vectors->ShapeCount());
  window->Close();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_CircularDensityByManyColours(benchmark::State& state) { Paint(state, "Density", 0.2); }
void BM_CircularRoseThirtyBinsByManyColours(benchmark::State& state) { Paint(state, "Histogram", 1); }

BENCHMARK(BM_CircularDensityByManyColours)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CircularRoseThirtyBinsByManyColours)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
