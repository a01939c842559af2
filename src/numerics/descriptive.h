#pragma once
// Descriptive statistics over 1-based arrays (values in elements 1 to n, n the
// upper bound; element 0 is never read). Divisions are unguarded: too few
// values give a result that is not a number, as IEEE arithmetic has it.

#include <limits>
#include <vector>

#include "platform/types.h"

namespace Numerics {

// x1 + ... + xn; 0 for no values. Compensated, so the total is right to the
// last digit or two however many values there are.
Double Sum(const std::vector<Double>& values);
// Sum / n: not a number for no values.
Double Mean(const std::vector<Double>& values);
// Sum of squares, not centred.
Double SumSquares(const std::vector<Double>& values);
// Sum of squared deviations from the mean.
Double SquaredDeviations(const std::vector<Double>& values);
// Square root of SquaredDeviations / (n - 1).
Double StandardDeviation(const std::vector<Double>& values);
// Sum of xi yi, not centred; n from x, y must hold at least n values.
Double SumCross(const std::vector<Double>& x, const std::vector<Double>& y);
// Pearson correlation and sample covariance (divisor n - 1).
Double Correlation(const std::vector<Double>& x, const std::vector<Double>& y);
Double Covariance(const std::vector<Double>& x, const std::vector<Double>& y);
// Smallest / largest of elements 1 to n; not a number for no values.
Double Minimum(const std::vector<Double>& values);
Double Maximum(const std::vector<Double>& values);
// Smallest / largest value whose flag is false; 0 when there is none.
Double CensoredMinimum(const std::vector<Double>& values, const std::vector<bool>& censored);
Double CensoredMaximum(const std::vector<Double>& values, const std::vector<bool>& censored);
// The p-th percentile (p in percent) of values sorted ascending: position
// (n + 1) p / 100, interpolated between neighbours; below the first position
// the smallest value, from position n on the largest.
Double Percentile(const std::vector<Double>& sorted, Double p);
Double Median(const std::vector<Double>& sorted);
// Moment coefficients with divisor n; the kurtosis is the excess over 3.
Double Skewness(const std::vector<Double>& values);
Double Kurtosis(const std::vector<Double>& values);
// exp(mean of logs); 0 when a zero comes first, -1 (undefined) when a
// negative value comes first.
Double GeometricMean(const std::vector<Double>& values);
// 1.96 sqrt(2) times the within-item standard deviation of paired
// measurements a and b.
Double Repeatability(const std::vector<Double>& a, const std::vector<Double>& b);
// A value of the data to take deviations from: the first finite value of
// elements 1 to n (0 when there is none). The difference of two doubles
// within a factor of two of each other is exact, and any other difference
// from a value of the data is rounded only at the size of the data's own
// spread; so means and sums of squares of deviations from it keep every
// digit that spread needs, however far the values lie from zero (1e12 +
// 0.4 and 1e12 + 0.3 keep their 0.1 apart, where a mean near 1e12 is
// rounded to 1e-4).
Double ShiftOf(const std::vector<Double>& values);

// The one rule for rounding noise: a value worked out from numbers of size
// `scale` that lies within `tolerance` times that size of zero is 0 at the
// data's scale (the noise of a few roundings has no sign and no figures
// worth showing). A value or scale that is not finite is kept as it is.
// kRoundingNoise allows some dozens of roundings of a double.
inline constexpr Double kRoundingNoise = 64 * std::numeric_limits<Double>::epsilon();
Double ZeroAtScale(Double value, Double scale, Double tolerance = kRoundingNoise);
// A least-squares fit whose residual error is no more than this beside the
// spread of its response is exact: that residual error is the noise of the
// fit's arithmetic, however well conditioned its terms.
inline constexpr Double kFitNoise = 1e-10;

Boolean NotANumber(Double x);
Double OddsToProb(Double odds);
// ln x / ln 10, uncorrected: Log10(1000) is 2.9999999999999996.
Double Log10(Double x);

}  // namespace Numerics
