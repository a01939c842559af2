// The Trivariate Plots window, at 10^5 and 10^6 observations: a repaint of
// the turning scatter with the quadratic mesh, as during a drag (the points
// and the fit are kept while only the view changes), and a bubble paint.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

#include "data/datafile.h"
#include "data/datawindow.h"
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

void BM_TrivariateDragRepaintWithMesh(benchmark::State& state) {
  auto data = Triples(state.range(0));
  auto window = Platform::Open<Plot3DWindow>(*data);
  window->ScatterFitMenu->PickRowByText("LS Quadratic");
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

void BM_TrivariateBubblePaint(benchmark::State& state) {
  auto data = Triples(state.range(0));
  auto window = Platform::Open<Plot3DWindow>(*data);
  window->PlotPanel->ClickTab("Bubble");
  for (auto _ : state) {
    Platform::RasterImage picture = window->BubbleCanvas->Picture();
    benchmark::DoNotOptimize(picture.Width());
  }
  window->Close();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TrivariateBubblePaint)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
