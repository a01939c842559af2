#pragma once
// Quick straight-line fits y = intercept + slope x for callers that need a
// line rather than a full regression record. Data arrays are 1-based
// (elements 1 to the upper bound of x); the coefficient array is 0-based:
// element 0 the intercept, element 1 the slope.
//
// Too few points or x values that are all equal leave the slope's divisor at
// zero: the coefficients are then NaN or infinite, and the residual standard
// deviation of fewer than three points is NaN or infinite too.

#include <vector>

namespace Numerics {

// The ordinary least-squares line; resizes coefficients to two elements.
void LeastSquaresLine(const std::vector<double>& x, const std::vector<double>& y, std::vector<double>& coefficients);

// The weighted least-squares line: a weight of 2 counts a point twice, a
// weight of 0 leaves it out.
void WeightedLeastSquares(const std::vector<double>& x, const std::vector<double>& y,
                          const std::vector<double>& weights, std::vector<double>& coefficients);

// The square root of the residual sum of squares about the line over n - 2.
double ResidualStandardDeviation(const std::vector<double>& x, const std::vector<double>& y,
                                 const std::vector<double>& coefficients);

// Sums over elements 1 to the upper bound of the first array.
double WeightedSum(const std::vector<double>& values, const std::vector<double>& weights);
double WeightedSumSquares(const std::vector<double>& values, const std::vector<double>& weights);
double WeightedSumCross(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& weights);

}  // namespace Numerics
