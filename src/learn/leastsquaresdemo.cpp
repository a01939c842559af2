/*
 * Works out what the demo plots from one set of settings and points, keeping no state between
 * calls. Compute places the line, makes one pass over the points that collects both the grey
 * segments and the residual sum of squares, then turns that sum into the gauge value. The
 * least-squares line is fitted only when the settings ask for it.
 */
#include "learn/leastsquaresdemo.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "numerics/descriptive.h"
#include "numerics/linefit.h"
#include "numerics/optiontext.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"

LeastSquaresObjective LeastSquaresDemo::ObjectiveFromText(const String& text) {
  static constexpr std::pair<const char*, LeastSquaresObjective> options[] = {
      {"Residual Error", LeastSquaresObjective::ResidualError}, {"R-Squared", LeastSquaresObjective::RSquared}};
  return Numerics::OptionFromText(text, options, "objective of the fit");
}

LeastSquaresResult LeastSquaresDemo::Compute(const LeastSquaresSettings& settings, const std::vector<double>& x,
                                             const std::vector<double>& y) {
  Platform::NotInPaint("LeastSquaresDemo::Compute");
  LeastSquaresResult r;
  const double xMean = Numerics::Mean(x), yMean = Numerics::Mean(y), ssq = Numerics::SquaredDeviations(y);
  const double m = settings.Slope;
  const double c = settings.Height * yMean;
  // The line turns about (xMean, c): a new slope leaves its height at the mean of x unchanged.
  auto line = [&](double at) { return m * (at - xMean) + c; };
  const Integer n = Platform::UpperBound(x);
  double ssr = 0;
  double bar = 0;
  r.YMean = yMean;
  const bool residualError = settings.Objective == LeastSquaresObjective::ResidualError;
  r.MeanLine = !residualError;
  for (Integer i = 1; i <= n; ++i) {
    const double xi = Platform::At(x, i), yi = Platform::At(y, i), f = line(xi);
    r.Segments.push_back({xi, residualError ? yi : yMean, f});
    ssr += (yi - f) * (yi - f);
  }
  // For R-squared, equal y values make ssq 0, and the bar then shows 0 instead of dividing by it.
  if (residualError)
    bar = 100 * ssr / 4;
  else
    // A line that fits worse than the mean line explains nothing: 0, not below.
    bar = ssq > 0 ? 100 * (ssq - ssr) / ssq : 0;
  // Rounded down, then held to 0 to 100: a residual sum of 0.5 gives 12.5 and shows 12, and a sum
  // of 4 or more shows 100.
  r.Bar = static_cast<Integer>(std::clamp(std::floor(bar), 0.0, 100.0));
  r.LineAt0 = line(0);
  r.LineAt1 = line(1);
  if (settings.LeastSquaresLine) {
    std::vector<double> coef;
    Numerics::LeastSquaresLine(x, y, coef);
    r.HasLeastSquares = true;
    r.LSIntercept = coef[0];
    r.LSSlope = coef[1];
  }
  return r;
}
