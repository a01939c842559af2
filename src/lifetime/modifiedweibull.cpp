// The Modified Weibull model fitted by linear least squares on the Weibull
// probability plot, where ln(-ln R) = ln Lambda + Shape ln t + Nu t.

#include <cmath>
#include <limits>
#include <optional>

#include "lifetime/reliability.h"
#include "numerics/linefit.h"
#include "numerics/matrix.h"

namespace Reliability {

void FitModifiedWeibull(const std::vector<Double>& x, const std::vector<Double>& y,
                        std::vector<Double>& coefficients) {
  const Integer n = x.empty() ? 0 : static_cast<Integer>(x.size()) - 1;
  auto yAt = [&](Integer i) {
    const auto k = static_cast<std::size_t>(i);
    return k < y.size() ? y[k] : std::numeric_limits<Double>::quiet_NaN();
  };

  // Terms by observations: 1, x and e^x.
  Matrix design(3, n);
  for (Integer i = 1; i <= n; ++i) {
    const Double xi = x[static_cast<std::size_t>(i)];
    design.Cell(1, i) = 1;
    design.Cell(2, i) = xi;
    design.Cell(3, i) = std::exp(xi);
  }
  std::vector<Double> observed(static_cast<std::size_t>(n + 1), 0.0);
  for (Integer i = 1; i <= n; ++i) observed[static_cast<std::size_t>(i)] = yAt(i);

  Matrix normal = design.MultiplyByTranspose();
  const std::optional<DoubleVector> b = normal.Solve(design.RightMultiplyVector(observed));

  coefficients.assign(4, 0.0);
  // The three-term fit stands unless the terms cannot be separated or Nu
  // comes out negative (a plot that bends down); a Nu that is not a number
  // keeps it too, as it shows the data could not be fitted.
  if (b && !(b->Element[3] < 0)) {
    for (Integer i = 1; i <= n; ++i) {
      Double fit = 0;
      for (Integer k = 1; k <= 3; ++k) fit += design.Cell(k, i) * b->Element[static_cast<std::size_t>(k)];
      const Double r = observed[static_cast<std::size_t>(i)] - fit;
      coefficients[0] += r * r;
    }
    coefficients[1] = std::exp(b->Element[1]);
    coefficients[2] = b->Element[2];
    coefficients[3] = b->Element[3];
    return;
  }

  // The straight Weibull line y = a + s x, with Nu = 0.
  std::vector<Double> xs(x.begin(), x.end());
  std::vector<Double> line;
  Numerics::LeastSquaresLine(xs, observed, line);
  const Double a = line[0], s = line[1];
  Double rss = 0;
  for (Integer i = 1; i <= n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const Double r = observed[k] - a - s * x[k];
    rss += r * r;
  }
  // An underdetermined line leaves NaN or infinite coefficients: its sum of
  // squares means nothing then.
  if (!std::isfinite(a) || !std::isfinite(s)) {
    coefficients.assign(4, std::numeric_limits<Double>::quiet_NaN());
    return;
  }
  coefficients[0] = rss;
  coefficients[2] = s;
  coefficients[1] = 1 / std::pow(std::exp(-a / s), s);
  coefficients[3] = 0;
}

}  // namespace Reliability
