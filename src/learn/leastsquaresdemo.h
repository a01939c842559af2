#pragma once
// The computation of the Least-Squares Demo window: a line set by its slope
// and its height at the mean of x, fitted to the points as the objective
// asks: 25 times the residual sum of squares (full at 4), or 100 R² (0 for a
// fit no better than the mean line); with the least-squares line when asked.

#include <vector>

#include "platform/types.h"

// ObjectiveMenu: what the bar measures, "Residual Error" or "R-Squared".
enum class LeastSquaresObjective { ResidualError, RSquared };

// What the demonstration reads of its controls.
struct LeastSquaresSettings {
  double Slope = 0;   // SlopeSlider: (value - 50) / 40
  double Height = 1;  // InterceptSlider: the line's height at the mean of x, in means of y
  LeastSquaresObjective Objective = LeastSquaresObjective::ResidualError;  // ObjectiveMenu
  bool LeastSquaresLine = false;                                           // LSCheck
};

// What the plot and the bar show, in the plot's own units.
struct LeastSquaresResult {
  double LineAt0 = 0, LineAt1 = 0;  // the user's line at x = 0 and x = 1
  // The grey segments, from (x, y0) to (x, y1): the residuals, or the
  // segments from the mean line; with that line itself for "R-Squared".
  struct Segment {
    double X, Y0, Y1;
  };
  std::vector<Segment> Segments;
  bool MeanLine = false;
  double YMean = 0;
  Integer Bar = 0;               // the gauge, 0 to 100
  bool HasLeastSquares = false;  // the red line, intercept and slope
  double LSIntercept = 0, LSSlope = 0;
};

namespace LeastSquaresDemo {
// The objective ObjectiveMenu's text names; a text that names none is
// refused with std::invalid_argument.
LeastSquaresObjective ObjectiveFromText(const String& text);
// The fit of a line to the points x(1..n), y(1..n) as the settings place it.
LeastSquaresResult Compute(const LeastSquaresSettings& settings, const std::vector<double>& x,
                           const std::vector<double>& y);
}  // namespace LeastSquaresDemo
