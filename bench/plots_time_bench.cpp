// The Time Plot window: the correlogram (painted after a change of the
// data, and painted again) and the spectrum of a million values, their
// autocorrelations alone, and the time plot of a million observations,
// plain and in a thousand colour levels, painted afresh and again; and the
// longest turn of the main thread that a user's action on a million
// observations takes, with the work beside the window and without.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "bench_support.h"
#include "data/besidework.h"
#include "platform/app.h"
#include "platform/background.h"
#include "platform/fakeplayback.h"
#include "platform/qt/dotblend.h"
#include "platform/app.h"
#include "platform/background.h"
#include "platform/random.h"
#include "plots/timeseries.h"
#include "plots/timewindow.h"

namespace {

// Y a random walk against T = 1..n (or, noise, independent uniform draws),
// ID of `levels` levels.
std::unique_ptr<DataWindow> Walk(Integer n, Integer levels, bool noise = false) {
  std::ostringstream s;
  s << "Y\tT\tID\n";
  Platform::SeedUniformDraw(7);
  double y = 0;
  for (Integer i = 1; i <= n; ++i) {
    y = noise ? Platform::UniformDraw() : y + Platform::UniformDraw() - 0.5;
    const auto c = static_cast<Integer>(static_cast<double>(levels) * Platform::UniformDraw());
    s << y << "\t" << i << "\tc" << c << "\n";
  }
  return BenchSupport::DataSet(s.str());
}

// Until the window's series is in: on a large data set it is worked out
// beside the window, and a paint before then shows none of it.
void Settled(TimeWindow& window) {
  do {
    Platform::AppShell::ProcessPendingEvents();
    Platform::Background::WaitForAll();
  } while (window.Computing());
  Platform::AppShell::ProcessPendingEvents();
}

// Paints of the tab; afresh: every paint follows a change of the data, so
// the series is worked out again, where a repaint only draws.
// With `ways`, the canvas's paints take only those of the drawing's own
// shortcuts.
// Every work of the window on the main thread while it lives: the paints
// measured are the drawing itself.
struct AllOnTheMainThread {
  Integer from = BesideWork::From, drawn = TimeWindow::DrawnBesideFrom;
  AllOnTheMainThread() { BesideWork::From = TimeWindow::DrawnBesideFrom = Integer{1} << 60; }
  ~AllOnTheMainThread() {
    BesideWork::From = from;
    TimeWindow::DrawnBesideFrom = drawn;
  }
};

void Paint(benchmark::State& state, const char* tab, bool coloured, bool afresh = true, bool noise = false,
           Platform::Shortcuts ways = {}) {
  const AllOnTheMainThread direct;
  std::unique_ptr<DataWindow> data = Walk(state.range(0), 1000, noise);
  // Coloured before the window opens: the series it works out beside is
  // of the variables as they were when it started.
  if (coloured) data->SetColourVariable(data->VariableID("ID"));
  auto window = Platform::Open<TimeWindow>(*data);
  window->ShowPanel->ClickTab(tab);
  PlotCanvas* canvas = *tab == 'C' ? window->Correlogram : *tab == 'S' ? window->SpectrumCanvas : window->TimePlot;
  Platform::SetCanvasShortcuts(*canvas, ways);
  Settled(*window);
  if (!afresh) canvas->Picture();
  for (auto _ : state) {
    if (afresh) {
      window->UpdateWindow();
      Settled(*window);
    }
    Platform::RasterImage picture = canvas->Picture();
    benchmark::DoNotOptimize(picture.Width());
  }
  state.counters["shapes"] = static_cast<double>(window->Plot->Vectors->ShapeCount());
  window->Close();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_TimeCorrelogram(benchmark::State& state) { Paint(state, "Correlogram", false); }
void BM_TimeCorrelogramRepaint(benchmark::State& state) { Paint(state, "Correlogram", false, false); }

// The autocorrelations alone, to half the series' length. The values are
// written to parvex_bench_walk.txt in the temporary folder, one a line, to
// time another program's autocorrelations on the very same series.
void BM_TimeAutocorrelations(benchmark::State& state) {
  std::vector<double> v(1, 0.0);
  Platform::SeedUniformDraw(7);
  double y = 0;
  for (Integer i = 1; i <= state.range(0); ++i) v.push_back(y += Platform::UniformDraw() - 0.5);
  {
    std::ofstream out(std::filesystem::temp_directory_path() / "parvex_bench_walk.txt", std::ios::binary);
    out.precision(17);
    for (std::size_t i = 1; i < v.size(); ++i) out << v[i] << '\n';
  }
  for (auto _ : state) {
    const std::vector<double> r = TimeSeries::Autocorrelations(v, state.range(0) / 2);
    benchmark::DoNotOptimize(r.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_TimeSpectrum(benchmark::State& state) { Paint(state, "Spectrum", false); }
void BM_TimePlotByManyColours(benchmark::State& state) { Paint(state, "Time Plot", true); }
// A repaint that computes nothing, as a resize or an uncovering makes.
void BM_TimePlotRepaint(benchmark::State& state) { Paint(state, "Time Plot", false, false); }
void BM_TimePlotRepaintByManyColours(benchmark::State& state) { Paint(state, "Time Plot", true, false); }
// Noise: every piece of the curve reaches across much of the plot.
void BM_TimePlotRepaintOfNoise(benchmark::State& state) { Paint(state, "Time Plot", false, false, true); }

// The repaints with one of the drawing's own shortcuts turned off (the
// painter doing that work instead): what each shortcut saves.
void RepaintWithout(benchmark::State& state, Platform::Shortcuts ways, bool coloured = false) {
  Paint(state, "Time Plot", coloured, false, false, ways);
}
void BM_TimePlotRepaintWithoutDirectDots(benchmark::State& s) { RepaintWithout(s, {.DirectDots = false}); }
void BM_TimePlotRepaintByManyColoursWithoutDirectDots(benchmark::State& s) {
  RepaintWithout(s, {.DirectDots = false}, true);
}
void BM_TimePlotRepaintWithoutHiddenCull(benchmark::State& s) { RepaintWithout(s, {.LeaveOutHidden = false}); }
void BM_TimePlotRepaintByManyColoursWithoutHiddenCull(benchmark::State& s) {
  RepaintWithout(s, {.LeaveOutHidden = false}, true);
}

// A user's action on the window open on range(0) observations, with the
// views' numbers, the pictures and the notes worked out beside (range(1)
// 1) or on the main thread, as before they were (0). Counter longest_ms.
enum class Action { Correlogram, Spectrum, VariancePlot, LagStep, Play };
void ActionTurn(benchmark::State& state, Action action) {
  const Integer drawn = TimeWindow::DrawnBesideFrom;
  if (state.range(1) == 0) TimeWindow::DrawnBesideFrom = Integer{1} << 60;
  Platform::FakeClock clock;
  Platform::SetPlaybackClock(&clock);
  Platform::SetNotePlayerMaker([] { return std::make_shared<Platform::FakeNotePlayer>(); });
  std::unique_ptr<DataWindow> data = Walk(state.range(0), 1000);
  auto window = Platform::Open<TimeWindow>(*data);
  BenchSupport::LongestTurn(*window, [] {});
  const char* tabs[] = {"Correlogram", "Spectrum", "Variance Plot", "Lag", "Time Plot"};
  double longest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    window->ShowPanel->ClickTab(action == Action::LagStep ? "Lag" : "Time Plot");
    // A new series each time: the correlogram is worked out once for one.
    window->UpdateWindow();
    BenchSupport::LongestTurn(*window, [] {});
    state.ResumeTiming();
    switch (action) {
      case Action::LagStep:
        longest += BenchSupport::LongestTurn(*window, [&] { window->LagSlider->DragTo(window->LagSlider->Value() % 30 + 1); });
        break;
      case Action::Play:
        longest += BenchSupport::LongestTurn(*window, [&] { window->PlayPressed(); });
        state.PauseTiming();
        window->StopMusic();
        state.ResumeTiming();
        break;
      default:
        longest += BenchSupport::LongestTurn(*window, [&] { window->ShowPanel->ClickTab(tabs[static_cast<int>(action)]); });
    }
  }
  state.counters["longest_ms"] = longest / static_cast<double>(state.iterations());
  window->StopMusic();
  window->Close();
  Platform::AppShell::ProcessPendingEvents();
  Platform::SetNotePlayerMaker(nullptr);
  Platform::SetPlaybackClock(nullptr);
  TimeWindow::DrawnBesideFrom = drawn;
}
void BM_TimeTurnCorrelogramTab(benchmark::State& s) { ActionTurn(s, Action::Correlogram); }
void BM_TimeTurnSpectrumTab(benchmark::State& s) { ActionTurn(s, Action::Spectrum); }
void BM_TimeTurnVarianceTab(benchmark::State& s) { ActionTurn(s, Action::VariancePlot); }
void BM_TimeTurnLagStep(benchmark::State& s) { ActionTurn(s, Action::LagStep); }
void BM_TimeTurnPlay(benchmark::State& s) { ActionTurn(s, Action::Play); }

BENCHMARK(BM_TimeCorrelogram)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimeCorrelogramRepaint)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimeAutocorrelations)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimeSpectrum)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimePlotByManyColours)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TimePlotRepaint)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TimePlotRepaintByManyColours)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TimePlotRepaintOfNoise)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(BM_TimePlotRepaintWithoutDirectDots)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TimePlotRepaintByManyColoursWithoutDirectDots)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TimePlotRepaintWithoutHiddenCull)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TimePlotRepaintByManyColoursWithoutHiddenCull)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

#define TIME_TURN(name) \
  BENCHMARK(name)->Args({1000000, 0})->Args({1000000, 1})->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime()
TIME_TURN(BM_TimeTurnCorrelogramTab);
TIME_TURN(BM_TimeTurnSpectrumTab);
TIME_TURN(BM_TimeTurnVarianceTab);
TIME_TURN(BM_TimeTurnLagStep);
TIME_TURN(BM_TimeTurnPlay);
