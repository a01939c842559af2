#pragma once
// The result record of every regression fit, and the least-squares
// polynomial fits in one predictor (with and without a constant term).

#include <memory>
#include <optional>
#include <vector>

#include "numerics/matrix.h"
#include "numerics/vectors.h"
#include "platform/grid.h"
#include "platform/types.h"

class RegressionSolution {
 public:
  // Covariance becomes a count × count matrix of zeros; every other field
  // keeps the value of a new record.
  explicit RegressionSolution(Integer count);
  virtual ~RegressionSolution() = default;

  // The estimates, element k for term k.
  std::optional<DoubleVector> Estimate;
  // After a least-squares fit the inverse of the normal matrix X X' (not yet
  // multiplied by the residual variance); after a logistic fit the inverse
  // information matrix.
  Matrix Covariance;
  // True when an iterative fit did not converge.
  Boolean Diverged = false;
  // Standard errors of the estimates (least-squares fits only).
  std::optional<DoubleVector> StandardError;
  // The residual standard deviation and its degrees of freedom (the two
  // polynomial fits only).
  Double ResidualError = 0;
  // True when the model has no constant term: term k is x^k, not x^(k-1).
  Boolean Origin = false;
  Integer DegreesOfFreedom = 0;

  // True when the fit could not be made: fewer observations or distinct x
  // values than terms, values that are not numbers, a design that is
  // singular, or one so ill-conditioned that its estimates in powers of x
  // would not reproduce the fit. Estimate, StandardError, ResidualError and
  // Covariance then hold NaN, never a number that looks like an answer, and
  // the windows show a message instead.
  Boolean Singular = false;

  // The polynomial fits solve in powers of u = (x - Centre) / Scale, which
  // are well conditioned where powers of x are not (a cubic in calendar
  // years), and keep that form beside the record so that prediction does
  // not have to evaluate a large x against a badly conditioned matrix. Empty
  // for records made otherwise.
  Double Centre = 0;
  Double Scale = 1;
  std::vector<Double> ScaledEstimate;  // 1-based, as Estimate
  Grid<Double> ScaledCovariance;       // 1-based, as Covariance
};

namespace Numerics {

// 1 when power is 0, whatever x is; otherwise x raised to power.
double Pow0(double x, double power);

// The least-squares polynomial b1 + b2 x + ... + b(d+1) x^d through the
// pairs (x(j), y(j)), j = 1 to the upper bound of x.
std::shared_ptr<RegressionSolution> PolynomialRegression(Integer degree, const std::vector<double>& x,
                                                         const std::vector<double>& y);

// The same without a constant term: b1 x + ... + bd x^d; Origin is True.
std::shared_ptr<RegressionSolution> OriginRegression(Integer degree, const std::vector<double>& x,
                                                     const std::vector<double>& y);

// The fitted value of a polynomial fit at x.
double Predicted(double x, const RegressionSolution& solution);

// h = v' M v for the term vector v of x and M = Covariance: the variance of
// the fitted value divided by ResidualError squared. Callers take
// ResidualError times sqrt(h) for the standard error of the fitted mean and
// ResidualError times sqrt(1 + h) for that of a new observation.
double PredictedError(double x, const RegressionSolution& solution);

namespace detail {

// Least squares by Givens rotations, one observation at a time, in extended
// precision: the upper triangular factor R of the design and Q'y, without
// ever forming the normal matrix (whose condition is the square of the
// design's). Shared by the polynomial and the logistic fits.
class LeastSquaresAccumulator {
 public:
  explicit LeastSquaresAccumulator(std::size_t terms);

  // Adds one observation: row holds its term values (terms() of them).
  void Add(const long double* row, long double y);
  // Takes in the observations another accumulator of the same terms has
  // taken: as if they had been added here, up to rounding.
  void Merge(const LeastSquaresAccumulator& other);

  std::size_t terms() const { return p_; }
  // False when some term is (numerically) a combination of the ones before:
  // its part independent of them is at most tolerance times its length.
  bool FullRank(long double tolerance = 1e-12L) const;
  // The coefficients, the inverse of R'R (= (X X')^-1) and the residual sum
  // of squares; only meaningful when FullRank().
  std::vector<long double> Coefficients() const;
  std::vector<long double> InverseNormal() const;  // p × p, row major
  // (R'R)^-1 g by two triangular solves: the step of a Newton pass whose
  // gradient g was summed apart from the rotations.
  std::vector<long double> SolveNormal(const std::vector<long double>& g) const;
  std::vector<long double> Normal() const;         // R'R, p × p, row major
  long double ResidualSumOfSquares() const { return sse_; }

 private:
  std::size_t p_;
  std::vector<long double> r_;  // p × p, row major, upper triangle used
  std::vector<long double> qty_;
  std::vector<long double> columnSquares_;
  std::vector<long double> work_;
  long double sse_ = 0;
  // Rotates the row in work_, with response y, into the triangle.
  void RotateWork(long double y);
};

}  // namespace detail

}  // namespace Numerics
