#pragma once
// The Least-Squares Demo window (Learn > "Least-Squares"): 20 random points
// about y = 0.8x and a line the user sets by two sliders, turning about the
// mean of x: "Slope:" from -1.25 to 1.25, "Intercept:" its height there
// from 0 to twice the mean of y. The bar shows the fit: in "Residual Error"
// 25 times the residual sum of squares (full at 4), with the residuals
// drawn; in "R-Squared" 100 R² (0 for a fit no better than the mean line),
// with the segments from the mean line. "LS Line" adds the least-squares
// line in red. Needs no data set.

#include <vector>

#include "learn/demowindow.h"
#include "learn/leastsquaresdemo.h"
#include "platform/controls.h"
#include "plot/plotcanvas.h"

class LeastSquaresDemoWindow : public PlotDemoWindow {
 public:
  LeastSquaresDemoWindow();

  static constexpr Integer kPoints = 20;

  Platform::ProgressGauge* ResidualBar = nullptr;
  PlotCanvas* ScatterPlot = nullptr;
  Platform::SliderBar* SlopeSlider = nullptr;
  Platform::SliderBar* InterceptSlider = nullptr;
  Platform::TextLabel* StaticText2 = nullptr;
  Platform::TextLabel* StaticText3 = nullptr;
  Platform::TickBox* LSCheck = nullptr;
  Platform::ChoiceMenu* ObjectiveMenu = nullptr;

  // The points, 1 to 20, and their statistics.
  std::vector<double> X, Y;
  double XMean = 0, YMean = 0, SSQ = 0;

  // Puts these points (1 to 20) in place of the random ones (tests).
  void SetPoints(std::vector<double> x, std::vector<double> y);
  LeastSquaresSettings Settings() const;

 private:
  LeastSquaresResult result_;
};
