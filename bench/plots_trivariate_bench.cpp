// The Trivariate Plots window, at 10^5 and 10^6 observations: a repaint of
// the scatter at a new angle with the quadratic mesh (the points and the fit
// are kept while only the view changes), a frame of a turning drag (to
// 10^7), and a bubble paint.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

#include "data/datafile.h"
#include "data/datawindow.h"
#include "platform/app.h"
#include "platform/background.h"
#include "platform/random.h"
#include "plots/trivariatewindow.h"

namespace {

std::unique_ptr<DataWindow> Triples(Integer n) {
  std::ostringstream s;
  s << "Age\tHeight\tWeight\n";
  Platform::SeedUniformDraw(7);
  for (Integer i = 0; i < n; ++i) {
    double x = 10 * Platform::UniformDraw(), y = 5 * Platform::UniformDraw();
    s << 1 + 0.5 * x - 0.2 * y + 0.03 * x * y + Platform::UniformDraw() << "\t" << x << "\t" << y << "\n";
  }
  DataFiles::ReadResult r = DataFiles::ReadDataText(s.str());
  const Integer columns = r.Table.ColumnCount();
  return DataWindow::Create(std::move(r.Table), columns);
}

// On a large data set the window works its points out beside: each
// measurement starts once they are in.
void WaitForThePoints(Plot3DWindow& window) {
  while (window.Computing()) {
    Platform::AppShell::ProcessPendingEvents();
    Platform::Background::WaitForAll();
  }
  Platform::AppShell::ProcessPendingEvents();
}

void BM_TrivariateDragRepaintWithMesh(benchmark::State& state) {
  auto data = Triples(state.range(0));
  auto window = Platform::Open<Plot3DWindow>(*data);
  window->ScatterFitMenu->PickRowByText("LS Quadratic");
  WaitForThePoints(*window);
  double angle = 0;
  for (auto _ : state) {
    angle += 0.01;
    window->View.ShowAngles(window->View.Theta + angle, window->View.Phi);
    Platform::RasterImage picture = window->Plot3DCanvas->Picture();
    benchmark::DoNotOptimize(picture.Width());
  }
  window->Close();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TrivariateDragRepaintWithMesh)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// One frame of a turning drag, as the user sees it while the hand moves
// (the window draws a sample of many points), at 10^5 to 10^7 points.
void BM_TrivariateTurningFrame(benchmark::State& state) {
  auto data = Triples(state.range(0));
  auto window = Platform::Open<Plot3DWindow>(*data);
  WaitForThePoints(*window);
  window->Plot3DCanvas->Picture();
  Platform::PointerEvent press;
  press.X = 100;
  press.Y = 100;
  window->Plot3DCanvas->DeliverPress(press);
  int step = 0;
  for (auto _ : state) {
    window->Plot3DCanvas->DeliverDrag(101 + step++ % 50, 100);
    Platform::RasterImage picture = window->Plot3DCanvas->Picture();
    benchmark::DoNotOptimize(picture.Width());
  }
  window->Plot3DCanvas->DeliverRelease(100, 100);
  window->Close();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TrivariateTurningFrame)->Arg(100000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

void BM_TrivariateBubblePaint(benchmark::State& state) {
  auto data = Triples(state.range(0));
  auto window = Platform::Open<Plot3DWindow>(*data);
  window->PlotPanel->ClickTab("Bubble");
  WaitForThePoints(*window);
  for (auto _ : state) {
    Platform::RasterImage picture = window->BubbleCanvas->Picture();
    benchmark::DoNotOptimize(picture.Width());
  }
  window->Close();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TrivariateBubblePaint)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
