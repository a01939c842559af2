// The Multivariate Plots window: the scatterplot matrix of ten variables
// painted through the plot object and into the raster picture ("Faster"),
// the ranges and correlation chain of thirty variables, Andrews curves of
// ten variables, parallel coordinates of three and the chi-square plot of
// twenty; and every tab's drawing of a million observations of three or
// four variables, as a user waits for each paint, and the computation a
// tick of four variables makes before it; and how long a tick, a tab's
// click, a part of the copy of the data and the coming of a matrix of seven
// variables hold the window (each at most a tenth of a second).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "platform/app.h"
#include "platform/background.h"
#include "platform/random.h"
#include "plots/multivariateplots.h"
#include "plots/multivariateranges.h"
#include "plots/multivariatewindow.h"

namespace {

// Variables X1, X2, ... (or "X 1", "X 2", ... with times, for repeated
// profiles).
std::unique_ptr<DataWindow> Columns(Integer variables, Integer n, bool timed = false) {
  std::ostringstream s;
  for (Integer v = 1; v <= variables; ++v) s << (v > 1 ? "\t" : "") << (timed ? "X " : "X") << v;
  s << "\n";
  Platform::SeedUniformDraw(11);
  for (Integer i = 0; i < n; ++i) {
    const double common = Platform::UniformDraw();
    for (Integer v = 1; v <= variables; ++v)
      s << (v > 1 ? "\t" : "") << common * static_cast<double>(v) + Platform::UniformDraw();
    s << "\n";
  }
  return BenchSupport::DataSet(s.str());
}

// Until the window's result is in: its copy of the data is made a part at
// each turn of the event loop, and then computed beside it.
void Settled(StarWindow& window) {
  do {
    Platform::AppShell::ProcessPendingEvents();
    Platform::Background::WaitForAll();
  } while (window.Computing());
}

// Every variable ticked, in the order of the list or in the given order of
// its rows (from 0).
std::shared_ptr<StarWindow> EveryVariableTicked(DataWindow& data, std::vector<Integer> order = {}) {
  auto window = Platform::Open<StarWindow>(data);
  if (order.empty())
    for (Integer r = 0; r < window->SelectBox->RowCount(); ++r) order.push_back(r);
  for (const Integer r : order) {
    window->SelectBox->SetCellChecked(r, 0, true);
    window->SelectBox->OnCellAction(r, 0);
  }
  // A large data set is computed beside the window.
  Settled(*window);
  return window;
}

void MatrixPaint(benchmark::State& state, bool faster) {
  auto data = Columns(10, state.range(0));
  auto window = EveryVariableTicked(*data);
  window->FastBox->SetValue(faster);
  window->CorrelationMenu->PickRowByText("Pearson");
  Settled(*window);
  for (auto _ : state) {
    Platform::RasterImage picture = window->MatrixCanvas->Picture();
    benchmark::DoNotOptimize(picture.Width());
  }
  window->Close();
  state.SetItemsProcessed(state.iterations() * state.range(0) * 90);
}
void BM_MultivariateMatrixVector(benchmark::State& state) { MatrixPaint(state, false); }
void BM_MultivariateMatrixRaster(benchmark::State& state) { MatrixPaint(state, true); }
BENCHMARK(BM_MultivariateMatrixVector)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultivariateMatrixRaster)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_MultivariateGetRanges(benchmark::State& state) {
  auto data = Columns(30, state.range(0));
  std::vector<Integer> order{0};
  for (Integer v = 1; v <= 30; ++v) order.push_back(v);
  Multivariate::Ranges r;
  for (auto _ : state) {
    Multivariate::GetRanges(*data, order, r);
    benchmark::DoNotOptimize(r.Perm.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * 30);
}
BENCHMARK(BM_MultivariateGetRanges)->Arg(100000)->Unit(benchmark::kMillisecond);

// The curve tab's drawing of the given curve over the given variables.
void PaintCurves(benchmark::State& state, Integer variables, const char* curve) {
  auto data = Columns(variables, state.range(0));
  auto window = EveryVariableTicked(*data);
  window->PlotPanel->SetValue(4);
  window->CurveMenu->PickRowByText(curve);
  Settled(*window);
  for (auto _ : state) {
    Platform::RasterImage picture = window->CurveCanvas->Picture();
    benchmark::DoNotOptimize(picture.Width());
  }
  window->Close();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_MultivariateAndrewsCurves(benchmark::State& state) { PaintCurves(state, 10, "Andrews"); }
BENCHMARK(BM_MultivariateAndrewsCurves)->Arg(10000)->Unit(benchmark::kMillisecond);

// Parallel coordinates of three variables: two translucent lines an
// observation across the whole plot.
void BM_MultivariateParallelCoordinates(benchmark::State& state) { PaintCurves(state, 3, "Parallel"); }
BENCHMARK(BM_MultivariateParallelCoordinates)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_MultivariateChiSquare(benchmark::State& state) {
  auto data = Columns(20, state.range(0));
  auto window = EveryVariableTicked(*data);
  window->PlotPanel->SetValue(3);
  Settled(*window);
  for (auto _ : state) {
    Platform::RasterImage picture = window->ChiSquareCanvas->Picture();
    benchmark::DoNotOptimize(picture.Width());
  }
  window->Close();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MultivariateChiSquare)->Arg(100000)->Unit(benchmark::kMillisecond);

// One paint of a tab's canvas over every variable ticked (with symbols: the
// plot's points drawn as outlined symbols).
void PaintTab(benchmark::State& state, Integer variables, Integer tab, PlotCanvas* StarWindow::*canvas,
              const char* curve = nullptr, bool faster = false, const char* colourBy = nullptr, bool symbols = false,
              std::vector<Integer> order = {}) {
  auto data = Columns(variables, state.range(0), curve && String(curve) == "Repeated");
  if (colourBy) data->SetColourVariable(data->VariableID(colourBy));
  auto window = EveryVariableTicked(*data, std::move(order));
  window->FastBox->SetValue(faster);
  window->Plot->Symbols = symbols;
  window->PlotPanel->SetValue(tab);
  if (curve) window->CurveMenu->PickRowByText(curve);
  Settled(*window);
  for (auto _ : state) {
    Platform::RasterImage picture = ((*window).*canvas)->Picture();
    benchmark::DoNotOptimize(picture.Width());
  }
  window->Close();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_MultivariateMillionMatrix(benchmark::State& state) {
  PaintTab(state, 4, 0, &StarWindow::MatrixCanvas);
}
void BM_MultivariateMillionMatrixFaster(benchmark::State& state) {
  PaintTab(state, 4, 0, &StarWindow::MatrixCanvas, nullptr, true);
}
void BM_MultivariateMillionMatrixSymbols(benchmark::State& state) {
  PaintTab(state, 4, 0, &StarWindow::MatrixCanvas, nullptr, false, nullptr, true);
}
// Coloured by a variable of its own: as many colours as observations.
void BM_MultivariateMillionMatrixColoured(benchmark::State& state) {
  PaintTab(state, 4, 0, &StarWindow::MatrixCanvas, nullptr, true, "X1");
}
// The longest the window is held by one turn of the event loop or one
// delivery of work done beside it, from a pick of the Correlation menu with
// seven variables ticked at a million observations until the matrix it asks
// for is shown: the copy's parts, the result's coming and the matrix's
// drawing (each at most a tenth of a second).
void BM_MultivariateMillionMatrixPaintHolds(benchmark::State& state) {
  auto data = Columns(7, state.range(0));
  auto window = EveryVariableTicked(*data);
  bool shaded = false;
  for (auto _ : state) {
    shaded = !shaded;
    double longest = 0;
    const auto hold = [&longest](const auto& step) {
      const auto start = std::chrono::steady_clock::now();
      step();
      longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    };
    hold([&] { window->CorrelationMenu->PickRowByText(shaded ? "Pearson" : "None"); });
    do {
      hold([] { Platform::AppShell::ProcessPendingEvents(); });
      while (Platform::Background::Running() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      hold([] { Platform::Background::DeliverEnds(); });
    } while (window->Computing());
    state.SetIterationTime(longest);
  }
  window->Close();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// The longest the window is held by a step of a resize, the matrix of seven
// variables at a million observations shown: each step gives up the
// drawing under way for one at the new size (at most a tenth of a second).
void BM_MultivariateMillionMatrixResizeHolds(benchmark::State& state) {
  auto data = Columns(7, state.range(0));
  auto window = EveryVariableTicked(*data);
  for (auto _ : state) {
    double longest = 0;
    for (Integer step = 1; step <= 8; ++step) {
      const auto start = std::chrono::steady_clock::now();
      window->SetSize(700 + 20 * step, 600 + 10 * step);
      Platform::AppShell::ProcessPendingEvents();
      longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    state.SetIterationTime(longest);
    state.PauseTiming();
    Settled(*window);
    state.ResumeTiming();
  }
  window->Close();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_MultivariateMillionScatter(benchmark::State& state) { PaintTab(state, 3, 1, &StarWindow::VectorCanvas); }
void BM_MultivariateMillionStarGrid(benchmark::State& state) { PaintTab(state, 3, 2, &StarWindow::StarCanvas); }
void BM_MultivariateMillionChiSquare(benchmark::State& state) {
  PaintTab(state, 3, 3, &StarWindow::ChiSquareCanvas);
}
void BM_MultivariateMillionParallel(benchmark::State& state) {
  PaintTab(state, 3, 4, &StarWindow::CurveCanvas, "Parallel");
}
void BM_MultivariateMillionAndrews(benchmark::State& state) {
  PaintTab(state, 3, 4, &StarWindow::CurveCanvas, "Andrews");
}
void BM_MultivariateMillionRepeated(benchmark::State& state) {
  PaintTab(state, 3, 4, &StarWindow::CurveCanvas, "Repeated");
}
// Over times out of order: "X 1", "X 3", "X 2" ticked in that order, so that
// each profile goes forth in time and back.
void BM_MultivariateMillionRepeatedOutOfOrder(benchmark::State& state) {
  PaintTab(state, 3, 4, &StarWindow::CurveCanvas, "Repeated", false, nullptr, false, {0, 2, 1});
}
// What a tick or a control of the matrix costs before its paint: the
// computation of the result of four variables, with and without the
// coefficients.
void MillionCompute(benchmark::State& state, MultivariatePlots::CorrelationKind correlation,
                    MultivariatePlots::PlotTab tab = MultivariatePlots::PlotTab::Matrix) {
  auto data = Columns(4, state.range(0));
  MultivariatePlots::MultivariateSettings settings;
  settings.Ticked = {"X1", "X2", "X3", "X4"};
  settings.Correlation = correlation;
  settings.Tab = tab;
  for (auto _ : state) {
    MultivariatePlots::MultivariateResult r = MultivariatePlots::Compute(*data, settings);
    benchmark::DoNotOptimize(r.Values.Rows());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_MultivariateMillionCompute(benchmark::State& state) { MillionCompute(state, MultivariatePlots::CorrelationKind::None); }
void BM_MultivariateMillionComputePearson(benchmark::State& state) { MillionCompute(state, MultivariatePlots::CorrelationKind::Pearson); }
// The same on the Chi tab, which computes the distances and the chi-square
// quantiles of every observation.
void BM_MultivariateMillionComputeChi(benchmark::State& state) { MillionCompute(state, MultivariatePlots::CorrelationKind::None, MultivariatePlots::PlotTab::Chi);
}
BENCHMARK(BM_MultivariateMillionCompute)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_MultivariateMillionComputePearson)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_MultivariateMillionComputeChi)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_MultivariateMillionMatrix)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_MultivariateMillionMatrixSymbols)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_MultivariateMillionMatrixFaster)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_MultivariateMillionMatrixColoured)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_MultivariateMillionMatrixPaintHolds)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(4)->UseManualTime();
BENCHMARK(BM_MultivariateMillionMatrixResizeHolds)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_MultivariateMillionScatter)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_MultivariateMillionStarGrid)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_MultivariateMillionChiSquare)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_MultivariateMillionParallel)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_MultivariateMillionAndrews)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_MultivariateMillionRepeated)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MultivariateMillionRepeatedOutOfOrder)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A click on the check box of a fourth variable of six, as the list takes
// it (the row selected, then ticked), at a million observations: how long
// the click holds the window, and how long until the matrix of the four is
// painted (the computation, wherever it runs, and the first paint).
void TickFourth(benchmark::State& state, bool toMatrix) {
  auto data = Columns(6, state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto window = EveryVariableTicked(*data, {0, 1, 2});
    state.ResumeTiming();
    window->SelectBox->ClickCell(3, 0, true);
    if (toMatrix) {
      Settled(*window);
      Platform::RasterImage picture = window->MatrixCanvas->Picture();
      benchmark::DoNotOptimize(picture.Width());
    }
    state.PauseTiming();
    Settled(*window);
    window->Close();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_MultivariateMillionTickHolds(benchmark::State& state) { TickFourth(state, false); }
void BM_MultivariateMillionTickToMatrix(benchmark::State& state) { TickFourth(state, true); }
BENCHMARK(BM_MultivariateMillionTickHolds)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MultivariateMillionTickToMatrix)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A click on the Star tab with seven variables ticked and their matrix
// shown, at a million observations: how long the click holds the window
// (at most a tenth of a second; the computation of the tab runs beside it).
void BM_MultivariateMillionTabClickHolds(benchmark::State& state) {
  auto data = Columns(7, state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto window = EveryVariableTicked(*data);
    window->MatrixCanvas->Picture();
    state.ResumeTiming();
    window->PlotPanel->ClickTab("Star");
    state.PauseTiming();
    Settled(*window);
    window->Close();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MultivariateMillionTabClickHolds)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The longest hold of the window by the copy of what the computation reads:
// one part of the copy, of seven variables and of the colours of a million
// observations coloured by a variable of their own (the copy's first part,
// which faults its pages in; at most a tenth of a second).
void BM_MultivariateMillionCopyStepHolds(benchmark::State& state) {
  auto data = Columns(7, state.range(0));
  data->SetColourVariable(data->VariableID("X1"));
  MultivariatePlots::MultivariateSettings settings;
  settings.Ticked = {"X1", "X2", "X3", "X4", "X5", "X6", "X7"};
  for (auto _ : state) {
    state.PauseTiming();
    MultivariatePlots::ComputeInput input(*data, settings);
    state.ResumeTiming();
    benchmark::DoNotOptimize(input.CopyStep(*data));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MultivariateMillionCopyStepHolds)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
