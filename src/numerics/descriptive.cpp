#include "numerics/descriptive.h"

#include "platform/coop.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/checked.h"
#include "platform/onebased.h"

namespace Numerics {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using Platform::At;
using Platform::UpperBound;

// Neumaier's compensated sum: the rounding error of every addition is kept
// and added back at the end, so the result is as if summed in twice the
// precision. A plain running sum of a million values loses about six digits
// of a mean whose values share their leading digits.
class CompensatedSum {
 public:
  void Add(double x) {
    double t = sum_ + x;
    if (std::fabs(sum_) >= std::fabs(x))
      carry_ += (sum_ - t) + x;
    else
      carry_ += (x - t) + sum_;
    sum_ = t;
  }
  double Value() const {
    // Once the running sum is infinite or not a number the carry holds no
    // meaning (inf - inf); the plain sum says what happened.
    return std::isfinite(sum_) ? sum_ + carry_ : sum_;
  }

 private:
  double sum_ = 0;
  double carry_ = 0;
};

// Sum of (x - mean)(y - mean) over elements 1 to n, with the small correction
// for the rounding of the means (the corrected two-pass form), so that values
// far from zero relative to their spread keep their digits. A variable whose
// values are all equal has no spread at all, whatever the rounding of its
// mean: its deviations are then taken as exactly 0.
double CentredCross(const std::vector<Double>& x, double meanX, const std::vector<Double>& y,
                    double meanY, Integer n) {
  if (n < 1) return 0;
  CompensatedSum s, dx, dy;
  const double x1 = At(x, 1), y1 = At(y, 1);
  bool constantX = true, constantY = true;
  for (Integer i = 1; i <= n; ++i) {
    double xi = At(x, i), yi = At(y, i);
    constantX = constantX && xi == x1;
    constantY = constantY && yi == y1;
    double a = xi - meanX;
    double b = yi - meanY;
    s.Add(a * b);
    dx.Add(a);
    dy.Add(b);
  }
  if ((constantX && std::isfinite(x1)) || (constantY && std::isfinite(y1))) return 0;
  return s.Value() - dx.Value() * dy.Value() / static_cast<double>(n);
}

// Sum of d^power for the deviations d from the mean (0 for equal values).
// The deviations are taken from a value of the data first, so that the mean
// they are centred on keeps the digits of the spread (a third or fourth
// power magnifies the rounding of a mean near 1e13).
double CentredPower(const std::vector<Double>& values, double power) {
  Integer n = UpperBound(values);
  if (n < 1) return 0;
  const double shift = ShiftOf(values);
  CompensatedSum sum;
  for (Integer i = 1; i <= n; ++i) sum.Add(At(values, i) - shift);
  const double mean = sum.Value() / static_cast<double>(n);
  CompensatedSum s;
  const double first = At(values, 1);
  bool constant = std::isfinite(first);
  for (Integer i = 1; i <= n; ++i) {
    constant = constant && At(values, i) == first;
    s.Add(std::pow((At(values, i) - shift) - mean, power));
  }
  return constant ? 0 : s.Value();
}

}  // namespace

Double Sum(const std::vector<Double>& values) {
  Integer n = UpperBound(values);
  CompensatedSum s;
  for (Integer i = 1; i <= n; ++i) s.Add(At(values, i));
  return s.Value();
}

namespace {

// A power of two that brings the largest magnitude among finite values near
// 1 (as near as a double reaches from below the normal range), so that a
// sum of them, or of their squares, can neither overflow nor underflow; 0
// when a value is not finite (its sum says what happened) or all are 0.
double OverflowScale(const std::vector<Double>& values) {
  double largest = 0;
  for (Integer i = 1; i <= UpperBound(values); ++i) {
    const double a = std::fabs(At(values, i));
    if (!std::isfinite(a)) return 0;
    largest = std::max(largest, a);
  }
  if (largest == 0) return 0;
  return std::ldexp(1.0, std::min(-std::ilogb(largest), std::numeric_limits<double>::max_exponent - 2));
}

std::vector<Double> Scaled(const std::vector<Double>& values, double scale) {
  std::vector<Double> out(values.size());
  for (std::size_t i = 1; i < values.size(); ++i) out[i] = values[i] * scale;
  return out;
}

}  // namespace

Double Mean(const std::vector<Double>& values) {
  const double n = static_cast<double>(UpperBound(values));
  const double sum = Sum(values);
  if (std::isfinite(sum)) return sum / n;
  // Finite values whose total overflows (1e308 + 1e308 - 1e308 - 1e308):
  // their mean lies within their range, so sum them scaled down.
  const double scale = OverflowScale(values);
  if (scale == 0) return sum / n;
  return (Sum(Scaled(values, scale)) / n) / scale;
}

Double SumSquares(const std::vector<Double>& values) {
  Integer n = UpperBound(values);
  CompensatedSum s;
  for (Integer i = 1; i <= n; ++i) s.Add(At(values, i) * At(values, i));
  return s.Value();
}

Double SquaredDeviations(const std::vector<Double>& values) {
  Integer n = UpperBound(values);
  if (n < 1) return 0;
  double mean = Mean(values);
  // The one-array case of CentredCross, in one pass.
  CompensatedSum squares, deviations;
  const double first = At(values, 1);
  bool constant = std::isfinite(first);
  for (Integer i = 1; i <= n; ++i) {
    double x = At(values, i);
    constant = constant && x == first;
    double d = x - mean;
    squares.Add(d * d);
    deviations.Add(d);
  }
  if (constant) return 0;
  double sum = deviations.Value();
  double ss = squares.Value() - sum * sum / static_cast<double>(n);
  // The correction can take a tiny sum a hair below zero.
  return ss < 0 ? 0.0 : ss;
}

Double StandardDeviation(const std::vector<Double>& values) {
  Integer n = UpperBound(values);
  const double ss = SquaredDeviations(values);
  if (!std::isfinite(ss) || ss < std::numeric_limits<double>::min()) {
    // Finite values whose squares (or deviations' total) pass the largest
    // double, or fall below the smallest normal one (a spread of values
    // such as 1e-320 .. 8e-320 is no spread of 0), of a spread that itself
    // may fit.
    const double scale = OverflowScale(values);
    if (scale != 0 && scale != 1) return std::sqrt(SquaredDeviations(Scaled(values, scale)) / static_cast<double>(n - 1)) / scale;
  }
  return std::sqrt(ss / static_cast<double>(n - 1));
}

Double SumCross(const std::vector<Double>& x, const std::vector<Double>& y) {
  Integer n = std::min(UpperBound(x), UpperBound(y));
  CompensatedSum s;
  for (Integer i = 1; i <= n; ++i) s.Add(At(x, i) * At(y, i));
  return s.Value();
}

Double Covariance(const std::vector<Double>& x, const std::vector<Double>& y) {
  Integer n = std::min(UpperBound(x), UpperBound(y));
  if (n < 1) return kNaN;
  return CentredCross(x, Mean(x), y, Mean(y), n) / static_cast<double>(n - 1);
}

Double Correlation(const std::vector<Double>& x, const std::vector<Double>& y) {
  Integer n = std::min(UpperBound(x), UpperBound(y));
  if (n < 1) return kNaN;
  double s = CentredCross(x, Mean(x), y, Mean(y), n);
  double r = s / ((static_cast<double>(n - 1) * StandardDeviation(x)) * StandardDeviation(y));
  // Rounding can carry a perfect correlation a hair past 1.
  if (r > 1) return 1;
  if (r < -1) return -1;
  return r;
}

Double Minimum(const std::vector<Double>& values) {
  Integer n = UpperBound(values);
  if (n < 1) return kNaN;
  double m = At(values, 1);
  for (Integer i = 2; i <= n; ++i) {
    Platform::YieldNow();
    if (At(values, i) < m) m = At(values, i);
  }
  return m;
}

Double Maximum(const std::vector<Double>& values) {
  Integer n = UpperBound(values);
  if (n < 1) return kNaN;
  double m = At(values, 1);
  for (Integer i = 2; i <= n; ++i) {
    Platform::YieldNow();
    if (At(values, i) > m) m = At(values, i);
  }
  return m;
}

namespace {

template <typename Better>
double CensoredExtreme(const std::vector<Double>& values, const std::vector<bool>& censored,
                       Better better) {
  Integer n = UpperBound(values);
  double result = 0;
  bool found = false;
  for (Integer i = 1; i <= n; ++i) {
    auto at = static_cast<std::size_t>(i);
    if (at < censored.size() && censored[at]) continue;
    if (!found || better(values[at], result)) {
      result = values[at];
      found = true;
    }
  }
  return result;
}

}  // namespace

Double CensoredMinimum(const std::vector<Double>& values, const std::vector<bool>& censored) {
  return CensoredExtreme(values, censored, [](double a, double b) { return a < b; });
}

Double CensoredMaximum(const std::vector<Double>& values, const std::vector<bool>& censored) {
  return CensoredExtreme(values, censored, [](double a, double b) { return a > b; });
}

Double Percentile(const std::vector<Double>& sorted, Double p) {
  Integer n = UpperBound(sorted);
  if (sorted.empty() || std::isnan(p)) return kNaN;
  double x = (static_cast<double>(n + 1) * p) / 100;
  Integer k = Platform::FloorToInteger(x);
  double f = x - std::floor(x);
  // From position n on (p of 100 or more included) the largest value; an
  // array without values gives its element 0, as it always has.
  if (k >= n) return At(sorted, n);
  if (k <= 0) return At(sorted, 1);
  // At a position exactly on a value, that value: the neighbour's weight of
  // 0 must not turn an infinite neighbour into "not a number".
  if (f == 0) return At(sorted, k);
  return At(sorted, k + 1) * f + At(sorted, k) * (1 - f);
}

Double Median(const std::vector<Double>& sorted) { return Percentile(sorted, 50); }

Double Skewness(const std::vector<Double>& values) {
  double n = static_cast<double>(UpperBound(values));
  return (CentredPower(values, 3) / n) / std::pow(SquaredDeviations(values) / n, 1.5);
}

Double Kurtosis(const std::vector<Double>& values) {
  double n = static_cast<double>(UpperBound(values));
  double m2 = SquaredDeviations(values) / n;
  return (CentredPower(values, 4) / n) / (m2 * m2) - 3;
}

Double GeometricMean(const std::vector<Double>& values) {
  Integer n = UpperBound(values);
  // The logs are taken of the ratios to the first value: the log of a large
  // value (18.4 for 10^8) carries an absolute error that exp turns into a
  // relative one 18 times the rounding, while a ratio near 1 keeps its log's
  // digits. The first value multiplies back at the end.
  CompensatedSum logs;
  double reference = 0, logReference = 0;
  for (Integer i = 1; i <= n; ++i) {
    double v = At(values, i);
    if (v == 0) return 0;
    if (v < 0) return -1;
    if (reference == 0 && std::isfinite(v)) {
      reference = v;
      logReference = std::log(v);
    }
    const double ratio = reference > 0 ? v / reference : 0;
    logs.Add(std::isnormal(ratio) ? std::log(ratio) : std::log(v) - logReference);
  }
  const double meanLog = logs.Value() / static_cast<double>(n);
  if (reference == 0) return std::exp(meanLog);
  const double factor = std::exp(meanLog);
  // Values spread over more than the range of a double: the logs add.
  if (!std::isnormal(factor)) return std::exp(logReference + meanLog);
  return reference * factor;
}

Double Repeatability(const std::vector<Double>& a, const std::vector<Double>& b) {
  Integer n = std::min(UpperBound(a), UpperBound(b));
  CompensatedSum s;
  for (Integer i = 1; i <= n; ++i) {
    double m = (At(a, i) + At(b, i)) / 2;
    s.Add((At(a, i) - m) * (At(a, i) - m));
    s.Add((At(b, i) - m) * (At(b, i) - m));
  }
  return 1.96 * std::sqrt(2.0) * std::sqrt(s.Value() / static_cast<double>(UpperBound(a)));
}

Double ShiftOf(const std::vector<Double>& values) {
  for (Integer i = 1; i <= UpperBound(values); ++i)
    if (std::isfinite(At(values, i))) return At(values, i);
  return 0;
}

Double ZeroAtScale(Double value, Double scale, Double tolerance) {
  if (!std::isfinite(value) || !std::isfinite(scale)) return value;
  return std::fabs(value) <= tolerance * std::fabs(scale) ? 0.0 : value;
}

Boolean NotANumber(Double x) { return std::isnan(x); }

Double OddsToProb(Double odds) {
  if (std::isinf(odds) && odds > 0) return 1;
  return odds / (1 + odds);
}

Double Log10(Double x) { return std::log(x) / std::log(10.0); }

}  // namespace Numerics
