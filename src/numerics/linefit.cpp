#include "numerics/linefit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numerics/descriptive.h"
#include "platform/onebased.h"

namespace Numerics {

namespace {

using Platform::UpperIndex;

// Elements 0 to n of v: the mean of a longer companion array is taken over
// the points that are fitted, never beyond them.
std::vector<double> Head(const std::vector<double>& v, std::size_t n) {
  return std::vector<double>(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(std::min(v.size(), n + 1)));
}

}  // namespace

// The slope is formed from sums of products of deviations from the means
// (two passes). The one-pass form, raw sums less the product of the plain
// sums over n, cancels catastrophically when x or y sit far from zero (a
// calendar year, a serial number) and can lose every digit of the slope.
void LeastSquaresLine(const std::vector<double>& x, const std::vector<double>& y, std::vector<double>& coefficients) {
  // A shorter y is a caller's error; the fit then uses the pairs there are.
  std::size_t n = std::min(UpperIndex(x), UpperIndex(y));
  // Not Mean(cond ? x : Head(x, n)): that conditional is a new vector, a copy
  // of x even where x is the right length.
  double meanX = x.size() == n + 1 ? Mean(x) : Mean(Head(x, n));
  double meanY = y.size() == n + 1 ? Mean(y) : Mean(Head(y, n));
  double sxy = 0;
  double sxx = 0;
  for (std::size_t i = 1; i <= n; ++i) {
    double dx = x[i] - meanX;
    sxy += dx * (y[i] - meanY);
    sxx += dx * dx;
  }
  coefficients.assign(2, 0.0);
  coefficients[1] = sxy / sxx;
  coefficients[0] = meanY - coefficients[1] * meanX;
}

void WeightedLeastSquares(const std::vector<double>& x, const std::vector<double>& y,
                          const std::vector<double>& weights, std::vector<double>& coefficients) {
  std::size_t n = std::min({UpperIndex(x), UpperIndex(y), UpperIndex(weights)});
  double total = Sum(weights.size() == n + 1 ? weights : Head(weights, n));
  double meanX = WeightedSum(x.size() == n + 1 ? x : Head(x, n), weights) / total;
  double meanY = 0;
  for (std::size_t i = 1; i <= n; ++i) meanY += y[i] * weights[i];
  meanY /= total;
  double sxy = 0;
  double sxx = 0;
  for (std::size_t i = 1; i <= n; ++i) {
    double dx = x[i] - meanX;
    sxy += weights[i] * dx * (y[i] - meanY);
    sxx += weights[i] * dx * dx;
  }
  coefficients.assign(2, 0.0);
  coefficients[1] = sxy / sxx;
  coefficients[0] = meanY - coefficients[1] * meanX;
}

double ResidualStandardDeviation(const std::vector<double>& x, const std::vector<double>& y,
                                 const std::vector<double>& coefficients) {
  std::size_t n = std::min(UpperIndex(x), UpperIndex(y));
  if (coefficients.size() < 2) return std::numeric_limits<double>::quiet_NaN();
  double s = 0;
  for (std::size_t i = 1; i <= n; ++i) {
    double r = y[i] - (coefficients[1] * x[i] + coefficients[0]);
    s += r * r;
  }
  return std::sqrt(s / (static_cast<double>(n) - 2));
}

double WeightedSum(const std::vector<double>& values, const std::vector<double>& weights) {
  double s = 0;
  for (std::size_t i = 1; i <= std::min(UpperIndex(values), UpperIndex(weights)); ++i) s += values[i] * weights[i];
  return s;
}

double WeightedSumSquares(const std::vector<double>& values, const std::vector<double>& weights) {
  double s = 0;
  for (std::size_t i = 1; i <= std::min(UpperIndex(values), UpperIndex(weights)); ++i) s += values[i] * values[i] * weights[i];
  return s;
}

double WeightedSumCross(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& weights) {
  double s = 0;
  for (std::size_t i = 1; i <= std::min({UpperIndex(x), UpperIndex(y), UpperIndex(weights)}); ++i) s += x[i] * y[i] * weights[i];
  return s;
}

}  // namespace Numerics
