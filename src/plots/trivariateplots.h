#pragma once
// The numbers the Trivariate Plots window draws: the points of its settings
// and their ranges, and the least-squares surface asked for, from the data
// set and the settings alone.

#include <vector>

#include "platform/grid.h"
#include "platform/types.h"
#include "plots/trivariate.h"

class DataWindow;

// A least-squares surface of z on x and y sampled over the observed x-y
// range: Cells(i, j) (from 0) is the fitted z at x = Xmin + j·(Xmax − Xmin)/xSteps
// and y = Ymin + i·(Ymax − Ymin)/ySteps, so the first index is the y step.
// Response holds the coefficients (from 1): constant, x, y, then for the
// quadratic x², y², x·y. A design that cannot separate the terms is not
// Solved: then there are no cells and no coefficients.
struct SurfaceGrid {
  bool Solved = false;
  std::vector<double> Response = std::vector<double>(1, 0.0);
  Grid<double> Cells;
  double Xmin = 0, Xmax = 0, Ymin = 0, Ymax = 0;
};

// What the drawings show: the points and surface of the settings they were
// computed for.
struct TrivariateResult {
  TrivariateSettings Shown;  // the settings of the result
  TrivariatePoints Points;
  double Xmin = 0, Xmax = 0, Ymin = 0, Ymax = 0, Zmin = 0, Zmax = 0;  // of the points
  bool Fitted = false;  // a fit was asked for ("Fit:" not "None")
  SurfaceGrid Surface;  // the fit's surface, when Fitted
};
namespace TrivariatePlots {

// The surface of the fit through the points, sampled at xSteps by ySteps
// steps over their x-y range; SurfaceFit::None gives an unsolved grid.
SurfaceGrid DensityMatrix(const TrivariatePoints& points, SurfaceFit fit, Integer xSteps, Integer ySteps);

// The points of the settings' variables and, when a fit is asked for, its surface.
TrivariateResult Compute(const DataWindow& data, const TrivariateSettings& settings);
// The same from the points of `kept` (read for the same variables), for the
// settings' fit.
TrivariateResult Refit(TrivariateResult kept, const TrivariateSettings& settings);

}  // namespace TrivariatePlots

