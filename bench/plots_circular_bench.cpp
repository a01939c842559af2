// The Circular Plot window: a paint of a million values with the density
// coloured by a variable of a thousand levels, and with the rose histogram
// at 30 bins; and the longest turn of the main thread after a user's action
// on a million values.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <sstream>

#include "bench_support.h"
#include "platform/app.h"
#include "platform/input.h"
#include "platform/random.h"
#include "plots/circularwindow.h"

namespace {

// X uniform on 0 to 24, ID of `levels` levels; with `second`, Y uniform on
// 0 to 360 after them.
std::unique_ptr<DataWindow> Values(Integer n, Integer levels, bool second = false) {
  std::ostringstream s;
  s << (second ? "X\tID\tY\n" : "X\tID\n");
  Platform::SeedUniformDraw(5);
  for (Integer i = 0; i < n; ++i) {
    const auto c = static_cast<Integer>(static_cast<double>(levels) * Platform::UniformDraw());
    s << 24 * Platform::UniformDraw() << "\tc" << c;
    if (second) s << "\t" << static_cast<Integer>(360 * Platform::UniformDraw());
    s << "\n";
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

// A vertical drag on the canvas from (100, 100) by dy pixels.
void DragBy(PlotCanvas& canvas, double dy) {
  Platform::PointerEvent press;
  press.X = 100;
  press.Y = 100;
  canvas.MouseDown(press);
  canvas.MouseDrag(100, 100 + dy);
  canvas.MouseUp(100, 100 + dy);
}

// A user's action on the window open on the values coloured by ID of ten
// levels, the modulus 24 typed: a new modulus typed, a new display, a
// jitter dragged in, or the other variable chosen. Counters longest_ms, the
// longest single turn of the main thread until the picture shows, and
// shown_ms, the time until it shows.
enum class Action { Modulus, Show, Jitter, Variable };
void ActionTurn(benchmark::State& state, Action action) {
  std::unique_ptr<DataWindow> data = Values(state.range(0), 10, action == Action::Variable);
  data->SetColourVariable(data->VariableID("ID"));
  auto window = Platform::Open<CircularWindow>(*data);
  BenchSupport::LongestTurn(*window, [] {});
  BenchSupport::LongestTurn(*window, [&] { window->ModulusField->SetText("24"); });
  double longest = 0, shown = 0;
  int step = 0;
  for (auto _ : state) {
    ++step;
    const auto start = std::chrono::steady_clock::now();
    switch (action) {
      case Action::Modulus:
        longest += BenchSupport::LongestTurn(*window, [&] { window->ModulusField->SetText(step % 2 ? "12" : "24"); });
        break;
      case Action::Show:
        longest += BenchSupport::LongestTurn(
            *window, [&] { window->ShowMenu->PickRowByText(step % 2 ? "Histogram" : "Direction"); });
        break;
      case Action::Jitter:
        longest += BenchSupport::LongestTurn(*window, [&] { DragBy(*window->Canvas, step % 2 ? 30 : 40); });
        break;
      case Action::Variable:
        longest += BenchSupport::LongestTurn(*window, [&] { window->VariableMenu->PickRowByText(step % 2 ? "Y" : "X"); });
        break;
    }
    shown += BenchSupport::Since(start);
  }
  state.counters["longest_ms"] = longest / static_cast<double>(state.iterations());
  state.counters["shown_ms"] = shown / static_cast<double>(state.iterations());
  window->Close();
  Platform::AppShell::ProcessPendingEvents();
}
void BM_CircularTurnModulus(benchmark::State& s) { ActionTurn(s, Action::Modulus); }
void BM_CircularTurnShow(benchmark::State& s) { ActionTurn(s, Action::Show); }
void BM_CircularTurnJitter(benchmark::State& s) { ActionTurn(s, Action::Jitter); }
void BM_CircularTurnVariable(benchmark::State& s) { ActionTurn(s, Action::Variable); }
BENCHMARK(BM_CircularTurnModulus)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_CircularTurnShow)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_CircularTurnJitter)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_CircularTurnVariable)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
