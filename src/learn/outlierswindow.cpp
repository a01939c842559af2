/*
 * Wires the window's behaviour into the callbacks of Shows: building the canvas, making the
 * points, fitting the line and painting. Points reach the screen through SetPoints, which fixes
 * the y range and calls Recompute. A drag takes a shorter path: it overwrites the last point,
 * refits and repaints at once. Painting also feeds the drag, because the plot rectangle that Draw
 * sets is the one the drag uses to turn pointer positions back into data values.
 */
#include "learn/outlierswindow.h"

#include "learn/draws.h"
#include "numerics/descriptive.h"
#include "numerics/linefit.h"
#include "platform/onebased.h"

OutlierWindow::OutlierWindow() : PlotDemoWindow({"Least-Squares Outliers", 640, 480, 400, 300}) {
  Shows.MakeControls = [this] {
    Platform::AddControls(*this, {{"ScatterPlot", Platform::ControlKind::Canvas, "", {7, 7, 626, 466},
                                   Platform::kAllEdges, {}, false, {}, false, "", MakePlotCanvas}});
    ScatterPlot = &PaintedCanvas("ScatterPlot");
    ScatterPlot->MouseDown = [](const Platform::PointerEvent&) { return true; };
    ScatterPlot->MouseDrag = [this](double x, double y) { ScatterPlot_MouseDrag(x, y); };
  };
  Shows.Open = [this] {
    std::vector<double> x, y;
    Learn::PointsAboutLine(kPoints, 0.2, 0.6, x, y);
    SetPoints(std::move(x), std::move(y));
  };
  // At a change of the points: their least-squares line.
  Shows.Recompute = [this] {
    Numerics::LeastSquaresLine(PX, PY, fit_);
    ScatterPlot->Invalidate();
  };
  Shows.Draw = [this](Platform::Surface& g) {
    PlotClass& plot = *ScatterPlot->Plot;
    plot.Clear();
    plot.Top = 10;
    plot.Left = 10;
    plot.Bottom = static_cast<Integer>(ScatterPlot->Height()) - 10;
    plot.Right = static_cast<Integer>(ScatterPlot->Width()) - 10;
    // From here the plot rectangle is set, so ScatterPlot_MouseDrag may divide by its width and
    // height.
    painted_ = true;
    // The x axis is fixed at 0 to 1 across the plot, so x is scaled by the width alone: with Left
    // 10 and a width of 600, x = 0.5 is drawn at 310.
    const double xs = static_cast<double>(plot.Width());
    // Points that all lie at one height span no range: they are drawn on the bottom edge.
    const double ys = Ymax > YMin ? static_cast<double>(plot.Height()) / (Ymax - YMin) : 0;
    plot.SetColour(Platform::Rgb(0, 0, 0));
    for (Integer i = 1; i <= kPoints; ++i) {
      // The movable point comes last in the loop, so it is painted over the others.
      if (i == kPoints) plot.SetColour(Platform::Rgb(255, 0, 0));
      const double px = static_cast<double>(plot.Left) + Platform::At(PX, i) * xs;
      const double py = static_cast<double>(plot.Bottom) - (Platform::At(PY, i) - YMin) * ys;
      plot.FillOval(px - 2, py - 2, 3, 3);
    }
    // The line needs both coefficients; without them the points are still shown.
    if (fit_.size() < 2) return plot.Display(g);
    const std::vector<double>& coef = fit_;
    plot.SetColour(Platform::Rgb(0, 0, 255));
    const double bottom = static_cast<double>(plot.Bottom);
    // The plot's left edge is x = 0 and its right edge x = 1, so the line's end heights are the
    // intercept and intercept plus slope.
    plot.DrawLine(static_cast<double>(plot.Left), bottom - (coef[0] - YMin) * ys, static_cast<double>(plot.Right),
                  bottom - (coef[0] + coef[1] - YMin) * ys);
    plot.Display(g);
  };
}

void OutlierWindow::ScatterPlot_MouseDrag(double x, double y) {
  const PlotClass& plot = *ScatterPlot->Plot;
  if (!painted_ || plot.Width() <= 0 || plot.Height() <= 0) return;
  // Inverts the mapping in Draw: with Left 10 and a width of 600, a pointer at 310 gives x = 0.5.
  // The result is not clamped.
  Platform::At(PX, kPoints) = (x - static_cast<double>(plot.Left)) / static_cast<double>(plot.Width());
  Platform::At(PY, kPoints) =
      (static_cast<double>(plot.Bottom) - y) * (Ymax - YMin) / static_cast<double>(plot.Height()) + YMin;
  // Ymax and YMin stay untouched here, otherwise the picture would rescale under the pointer
  // during the drag.
  Numerics::LeastSquaresLine(PX, PY, fit_);
  ScatterPlot->RepaintNow();
}

// Both vectors are one-based with element 0 unused, and must reach element kPoints, since Draw and
// the drag index that far.
void OutlierWindow::SetPoints(std::vector<double> x, std::vector<double> y) {
  PX = std::move(x);
  PY = std::move(y);
  Ymax = Numerics::Maximum(PY);
  YMin = Numerics::Minimum(PY);
  Recompute();
}
