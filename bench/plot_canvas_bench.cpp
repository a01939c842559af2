// Repainting a plot canvas of 100,000 observation dots: each paint clears the
// plot, draws the axes and every dot afresh, renders the recorded picture
// into the plot's buffer and shows it on the canvas.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench_support.h"
#include "platform/app.h"
#include "platform/window.h"
#include "plot/plotcanvas.h"

namespace {

// Times forced repaints of a plot canvas in an open window. The window's Paint handler draws the
// points and counts its own runs; the benchmark opens the window, processes pending events, zeroes
// the count and calls RepaintNow once an iteration. The count then tells whether the timed calls
// reached the handler.
class CanvasWindow : public Platform::TopWindow {
 public:
  explicit CanvasWindow(Integer points) : points_(points) {}
  void BuildForm() override { SetSize(1000, 800); }
  void MakeControls() override {
    canvas = &Add<PlotCanvas>("Canvas", {0, 0, 1000, 800});
    canvas->OnReadyHandler = [this] { canvas->Plot->DataSet = &data_; };
    canvas->Paint = [this](Platform::Surface& g) {
      ++paints;
      PlotClass& p = *canvas->Plot;
      p.Clear();
      p.Xmin = 0;
      p.Xmax = 1;
      p.Ymin = 0;
      p.Ymax = 1;
      p.VerticalAxis("y");
      p.HorizontalAxis("x");
      const double n = static_cast<double>(points_);
      for (Integer i = 1; i <= points_; ++i) {
        p.CurrentObservation = i;
        double t = static_cast<double>(i) / n;
        // t runs from 1/n to 1 and the height stays within 0.05 to 0.95, inside the axis limits:
        // observation 50,000 of 100,000 lands at (0.5, about 0.91).
        p.DrawColourPoint(t, 0.5 + 0.45 * std::sin(40 * t));
      }
      p.Display(g);
    };
  }
  PlotCanvas* canvas = nullptr;
  Integer paints = 0;

 private:
  Integer points_;
  TwoColourData data_;
};

void BM_RepaintPlotCanvas(benchmark::State& state) {
  auto window = Platform::Open<CanvasWindow>(state.range(0));
  Platform::AppShell::ProcessPendingEvents();
  // Drops paints made while opening, which could otherwise hide missed repaints from the check
  // below.
  window->paints = 0;
  for (auto _ : state) {
    window->canvas->RepaintNow();
  }
  // Extra paints pass; only a shortfall is an error.
  if (window->paints < static_cast<Integer>(state.iterations())) {
    state.SkipWithError("the canvas did not paint at every repaint");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  window->Close();
  Platform::AppShell::ProcessPendingEvents();
}
BENCHMARK(BM_RepaintPlotCanvas)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
