// The Circular Plot window: a paint of a million values with the density
// coloured by a variable of a thousand levels, and with the rose histogram
// at 30 bins; the longest turn of the main thread after a user's action
// on a million values; and the pictures a continuous drag shows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <sstream>
#include <thread>

#include "bench_support.h"
#include "platform/app.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/pictures.h"
#include "platform/surface.h"
#include "plot/besidepicture.h"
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

// The phases of one picture of the values coloured by ID of ten levels (or
// uncoloured, the second argument 0), the modulus 24 typed, made as the
// window makes it beside: the observations' colours taken, the points drawn
// (their shapes and marks), and the shapes rasterised. Counters colours_ms,
// draw_ms and raster_ms, each a mean.
void BM_CircularPicturePhases(benchmark::State& state) {
  std::unique_ptr<DataWindow> data = Values(state.range(0), 10);
  if (state.range(1) != 0) data->SetColourVariable(data->VariableID("ID"));
  auto window = Platform::Open<CircularWindow>(*data);
  BenchSupport::LongestTurn(*window, [&] { window->ModulusField->SetText("24"); });
  const auto result = std::make_shared<const CircularResult>(window->LastResult());
  FixedPlotTarget target(window->Canvas->Width(), window->Canvas->Height());
  double colours = 0, drawn = 0, rasterised = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    auto source = std::make_shared<PartColours>(*data);
    source->Take(*data, data->Observations);
    colours += BenchSupport::Since(start);
    std::unique_ptr<PlotClass> plot = window->Plot->DrawingCopy(target, source.get());
    CircularPoints points(result, 0);
    start = std::chrono::steady_clock::now();
    CircularWindow::Draw(*plot, points);
    drawn += BenchSupport::Since(start);
    start = std::chrono::steady_clock::now();
    {
      Platform::Surface b = plot->Buffer.OpenSurface();
      b.DrawVector(*plot->Vectors, 0, 0);
    }
    rasterised += BenchSupport::Since(start);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["colours_ms"] = colours / n;
  state.counters["draw_ms"] = drawn / n;
  state.counters["raster_ms"] = rasterised / n;
  window->Close();
  Platform::AppShell::ProcessPendingEvents();
}
BENCHMARK(BM_CircularPicturePhases)
    ->ArgsProduct({{1000000, 10000000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// A drag on the canvas from (100, 100) by dx and dy pixels.
void DragBy(PlotCanvas& canvas, double dx, double dy) {
  Platform::PointerEvent press;
  press.X = 100;
  press.Y = 100;
  canvas.MouseDown(press);
  canvas.MouseDrag(100 + dx, 100 + dy);
  canvas.MouseUp(100 + dx, 100 + dy);
}

// The longest single turn of the main thread from the action until no
// work of the window runs and its picture shows, as BenchSupport::LongestTurn
// gives it; computed gains the milliseconds until its result was in.
template <typename Action>
double TurnsUntilShown(CircularWindow& window, Action act, double& computed) {
  const auto start = std::chrono::steady_clock::now();
  act();
  double longest = BenchSupport::Since(start), in = window.Computing() ? -1 : longest;
  auto atWork = [&] { return Platform::Background::Running() > 0 || window.ShowsWorking(); };
  do {
    const auto turn = std::chrono::steady_clock::now();
    Platform::AppShell::ProcessPendingEvents();
    longest = std::max(longest, BenchSupport::Since(turn));
    if (in < 0 && !window.Computing()) in = BenchSupport::Since(start);
    if (atWork()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  } while (atWork());
  computed += in;
  return longest;
}

// A user's action on the window open on the values coloured by ID of ten
// levels, the modulus 24 typed: a new modulus typed, a new display, a
// jitter dragged in, the rose's bins dragged (the rose shown), or the other
// variable chosen; or a point size keyed (the picture alone drawn again), on
// the points on the circle or after a jitter dragged in. Counters longest_ms, the longest single turn of the main
// thread until the picture shows, shown_ms, the time until it shows, and
// computed_ms, the time until its result was in (the rest is the picture's).
enum class Action { Modulus, Show, Jitter, Bins, Variable, PointSize, JitteredPointSize };
void ActionTurn(benchmark::State& state, Action action) {
  std::unique_ptr<DataWindow> data = Values(state.range(0), 10, action == Action::Variable);
  data->SetColourVariable(data->VariableID("ID"));
  auto window = Platform::Open<CircularWindow>(*data);
  BenchSupport::LongestTurn(*window, [] {});
  BenchSupport::LongestTurn(*window, [&] { window->ModulusField->SetText("24"); });
  if (action == Action::Bins) BenchSupport::LongestTurn(*window, [&] { window->ShowMenu->PickRowByText("Histogram"); });
  if (action == Action::JitteredPointSize) BenchSupport::LongestTurn(*window, [&] { DragBy(*window->Canvas, 0, 30); });
  double longest = 0, shown = 0, computed = 0;
  int step = 0;
  for (auto _ : state) {
    ++step;
    const auto start = std::chrono::steady_clock::now();
    switch (action) {
      case Action::Modulus:
        longest += TurnsUntilShown(*window, [&] { window->ModulusField->SetText(step % 2 ? "12" : "24"); }, computed);
        break;
      case Action::Show:
        longest += TurnsUntilShown(
            *window, [&] { window->ShowMenu->PickRowByText(step % 2 ? "Histogram" : "Direction"); }, computed);
        break;
      case Action::Jitter:
        longest += TurnsUntilShown(*window, [&] { DragBy(*window->Canvas, 0, step % 2 ? 30 : 40); }, computed);
        break;
      case Action::Bins:
        longest += TurnsUntilShown(*window, [&] { DragBy(*window->Canvas, step % 2 ? 10 : -10, 0); }, computed);
        break;
      case Action::Variable:
        longest += TurnsUntilShown(*window, [&] { window->VariableMenu->PickRowByText(step % 2 ? "Y" : "X"); }, computed);
        break;
      case Action::PointSize:
      case Action::JitteredPointSize:
        longest += TurnsUntilShown(
            *window, [&] { window->DeliverKey(Platform::KeyPress{step % 2 ? "2" : "3", {}}); }, computed);
        break;
    }
    shown += BenchSupport::Since(start);
  }
  state.counters["longest_ms"] = longest / static_cast<double>(state.iterations());
  state.counters["shown_ms"] = shown / static_cast<double>(state.iterations());
  state.counters["computed_ms"] = computed / static_cast<double>(state.iterations());
  window->Close();
  Platform::AppShell::ProcessPendingEvents();
}
void BM_CircularTurnModulus(benchmark::State& s) { ActionTurn(s, Action::Modulus); }
void BM_CircularTurnShow(benchmark::State& s) { ActionTurn(s, Action::Show); }
void BM_CircularTurnJitter(benchmark::State& s) { ActionTurn(s, Action::Jitter); }
void BM_CircularTurnBins(benchmark::State& s) { ActionTurn(s, Action::Bins); }
void BM_CircularTurnVariable(benchmark::State& s) { ActionTurn(s, Action::Variable); }
void BM_CircularTurnPointSize(benchmark::State& s) { ActionTurn(s, Action::PointSize); }
void BM_CircularTurnJitteredPointSize(benchmark::State& s) { ActionTurn(s, Action::JitteredPointSize); }
BENCHMARK(BM_CircularTurnPointSize)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_CircularTurnJitteredPointSize)
    ->Arg(1000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_CircularTurnModulus)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_CircularTurnShow)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_CircularTurnJitter)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_CircularTurnBins)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_CircularTurnVariable)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(10);

// A continuous drag of 20 steps, one every 16 ms as a pointer reports it
// (or as many as the second argument says: a slower drag), on the rose of the values coloured by ID of ten levels: left-right over
// the bins, 4 pixels a step, or up-down over the jitter, 3 pixels a step.
// Counters shown, the steps of the 20 after which a new picture came
// before the next, longest_ms, the longest single turn of the main thread
// during the drag, and settled_ms, from the release until the last picture
// shows, of which computed_ms until its result was in.
void Drag(benchmark::State& state, bool across) {
  std::unique_ptr<DataWindow> data = Values(state.range(0), 10);
  data->SetColourVariable(data->VariableID("ID"));
  auto window = Platform::Open<CircularWindow>(*data);
  BenchSupport::LongestTurn(*window, [] {});
  BenchSupport::LongestTurn(*window, [&] { window->ModulusField->SetText("24"); });
  BenchSupport::LongestTurn(*window, [&] { window->ShowMenu->PickRowByText("Histogram"); });
  constexpr int kSteps = 20;
  double shown = 0, longest = 0, settled = 0, computed = 0;
  int drag = 0;
  for (auto _ : state) {
    // Each drag goes the other way from where the last one ended.
    const double sign = drag++ % 2 ? -1 : 1;
    Platform::PointerEvent press;
    press.X = 100;
    press.Y = 100;
    window->Canvas->MouseDown(press);
    double x = 100, y = 100;
    for (int step = 1; step <= kSteps; ++step) {
      const auto start = std::chrono::steady_clock::now();
      (across ? x : y) += sign * (across ? 4 : 3);
      window->Canvas->MouseDrag(x, y);
      longest = std::max(longest, BenchSupport::Since(start));
      const Integer before = window->PicturesShown();
      while (BenchSupport::Since(start) < static_cast<double>(state.range(1))) {
        const auto turn = std::chrono::steady_clock::now();
        Platform::AppShell::ProcessPendingEvents();
        longest = std::max(longest, BenchSupport::Since(turn));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      if (window->PicturesShown() > before) ++shown;
    }
    const auto release = std::chrono::steady_clock::now();
    TurnsUntilShown(*window, [&] { window->Canvas->MouseUp(x, y); }, computed);
    settled += BenchSupport::Since(release);
  }
  const auto drags = static_cast<double>(state.iterations());
  state.counters["shown"] = shown / drags;
  state.counters["longest_ms"] = longest;
  state.counters["settled_ms"] = settled / drags;
  state.counters["computed_ms"] = computed / drags;
  window->Close();
  Platform::AppShell::ProcessPendingEvents();
}
void BM_CircularDragBins(benchmark::State& s) { Drag(s, true); }
void BM_CircularDragJitter(benchmark::State& s) { Drag(s, false); }
BENCHMARK(BM_CircularDragBins)
    ->ArgsProduct({{1000000}, {16, 50, 100}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_CircularDragJitter)
    ->ArgsProduct({{1000000}, {16, 50, 100}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
