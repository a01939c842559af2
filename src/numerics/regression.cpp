#include "numerics/regression.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/onebased.h"
#include "platform/paintguard.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using Platform::UpperIndex;

// Marks a fit that cannot be made: every number of the record is NaN.
void MarkSingular(RegressionSolution& s, std::size_t p) {
  s.Singular = true;
  s.Estimate = DoubleVector();
  s.Estimate->Element.assign(p + 1, kNaN);
  s.Estimate->Element[0] = 0;
  s.StandardError = s.Estimate;
  s.ResidualError = kNaN;
  for (Integer i = 1; i <= s.Covariance.Rows; ++i)
    for (Integer j = 1; j <= s.Covariance.Columns; ++j) s.Covariance.Cell(i, j) = kNaN;
  s.ScaledEstimate.clear();
  s.ScaledCovariance = Grid<Double>();
}

// The centre (the mean, corrected by a second pass) and scale of x(1..n); a
// fit through the origin may only be scaled, since a shift would bring in a
// constant. False when every x is at the centre and more than a constant
// alone is asked for.
bool CentreAndScale(const std::vector<double>& x, std::size_t n, bool origin, std::size_t p, long double& centre,
                    long double& scale) {
  centre = 0;
  if (!origin) {
    long double sum = 0;
    for (std::size_t j = 1; j <= n; ++j) sum += x[j];
    centre = sum / static_cast<long double>(n);
    long double correction = 0;
    for (std::size_t j = 1; j <= n; ++j) correction += x[j] - centre;
    centre += correction / static_cast<long double>(n);
  }
  scale = 0;
  for (std::size_t j = 1; j <= n; ++j) scale = std::max(scale, std::fabs(x[j] - centre));
  if (scale == 0) {
    // Every x at the centre: only a constant alone can be fitted.
    if (origin || p > 1) return false;
    scale = 1;
  }
  return true;
}

// Term k (power k + first of u) in powers of x: u^m = scale^-m sum over i
// of C(m, i) x^i (-centre)^(m - i). t[k][i] is the coefficient of term i
// of x in term k of u.
std::vector<long double> PowerMap(std::size_t p, int first, long double centre, long double scale) {
  std::vector<long double> t(p * p, 0.0L);
  for (std::size_t k = 0; k < p; ++k) {
    int m = static_cast<int>(k) + first;
    long double binomial = 1;  // C(m, i)
    long double inverseScale = std::pow(scale, -static_cast<long double>(m));
    for (int i = 0; i <= m; ++i) {
      if (i > 0) binomial = binomial * static_cast<long double>(m - i + 1) / static_cast<long double>(i);
      int column = i - first;
      if (column < 0) continue;
      long double shift = (m - i == 0) ? 1.0L : std::pow(-centre, static_cast<long double>(m - i));
      t[k * p + static_cast<std::size_t>(column)] = binomial * shift * inverseScale;
    }
  }
  return t;
}

// The estimates in powers of x from those in powers of u, through the map t.
std::vector<long double> EstimatesInX(const std::vector<long double>& t, const std::vector<long double>& gamma,
                                      std::size_t p) {
  std::vector<long double> beta(p, 0.0L);
  std::vector<long double> betaTerms(p, 0.0L);  // sum of |terms|: the scale of beta's rounding
  for (std::size_t i = 0; i < p; ++i)
    for (std::size_t k = i; k < p; ++k) {
      beta[i] += t[k * p + i] * gamma[k];
      betaTerms[i] += std::fabs(t[k * p + i] * gamma[k]);
    }
  // A coefficient no larger than the rounding of the terms it came from is
  // noise beside the data's scale (the intercept of y = x): it is 0.
  const long double termEpsilon = 8.0L * static_cast<long double>(p) * std::numeric_limits<long double>::epsilon();
  for (std::size_t i = 0; i < p; ++i)
    if (std::fabs(beta[i]) <= termEpsilon * betaTerms[i]) beta[i] = 0;
  return beta;
}

// (X X')^-1 = T' (Z Z')^-1 T.
std::vector<long double> CovarianceInX(const std::vector<long double>& t, const std::vector<long double>& scaledCov,
                                       std::size_t p) {
  std::vector<long double> half(p * p, 0.0L);  // (Z Z')^-1 T
  for (std::size_t a = 0; a < p; ++a)
    for (std::size_t b = 0; b < p; ++b)
      for (std::size_t k = b; k < p; ++k) half[a * p + b] += scaledCov[a * p + k] * t[k * p + b];
  std::vector<long double> covariance(p * p, 0.0L);
  for (std::size_t a = 0; a < p; ++a)
    for (std::size_t b = 0; b < p; ++b)
      for (std::size_t k = a; k < p; ++k) covariance[a * p + b] += t[k * p + a] * half[k * p + b];
  return covariance;
}

// What a polynomial fit in powers of u = (x - centre) / scale holds.
struct ScaledFit {
  std::size_t p = 0;
  int first = 0;  // 1 through the origin: term k is u^(k + 1)
  long double centre = 0, scale = 1;
  std::vector<long double> gamma, scaledCov;
  long double sse = 0;
};

// The estimates in powers of x must reproduce the fit: where cancellation
// between huge powers makes them unable to, they would be wrong numbers.
// Written as doubles, the estimates carry a rounding of their own that
// evaluating them at far-off x magnifies (a line through y near 1e12 at x
// near 1e8 has an intercept near 1e20); only a discrepancy beyond that
// rounding says the powers of x lost the fit.
bool PowersReproduceFit(const ScaledFit& f, const std::vector<long double>& beta,
                        const std::vector<long double>& covariance, const std::vector<double>& x, std::size_t n,
                        Integer degreesOfFreedom) {
  const std::size_t p = f.p;
  long double largest = 0;
  long double discrepancy = 0;
  long double evaluationNoise = 0;
  bool finiteBack = true;
  for (std::size_t i = 0; i < p * p; ++i) finiteBack = finiteBack && std::isfinite(static_cast<double>(covariance[i]));
  for (std::size_t i = 0; i < p; ++i) finiteBack = finiteBack && std::isfinite(static_cast<double>(beta[i]));
  for (std::size_t j = 1; j <= n && finiteBack; ++j) {
    long double u = (x[j] - f.centre) / f.scale;
    long double fitScaled = 0;
    long double fitRaw = 0;
    long double magnitude = 0;  // sum of |beta_k x^k|
    for (std::size_t k = p; k-- > 0;) {
      const long double b = static_cast<long double>(static_cast<double>(beta[k]));
      fitScaled = fitScaled * u + f.gamma[k];
      fitRaw = fitRaw * static_cast<long double>(x[j]) + b;
      magnitude = magnitude * std::fabs(static_cast<long double>(x[j])) + std::fabs(b);
    }
    if (f.first == 1) {
      fitScaled *= u;
      fitRaw *= x[j];
      magnitude *= std::fabs(static_cast<long double>(x[j]));
    }
    largest = std::max(largest, std::fabs(fitScaled));
    const long double gap = std::fabs(fitScaled - fitRaw);
    const long double noise = 4.0L * static_cast<long double>(p) * std::numeric_limits<double>::epsilon() * magnitude;
    if (gap - noise > discrepancy) discrepancy = gap - noise;
    evaluationNoise = std::max(evaluationNoise, noise);
  }
  long double spread = std::sqrt(f.sse / static_cast<long double>(std::max<Integer>(degreesOfFreedom, 1)));
  long double allowed = 1e-3L * std::max(spread, 1e-9L * largest);
  return finiteBack && discrepancy <= allowed;
}

// Writes the fit into the record: in powers of x, and in its scaled form.
void StoreFit(const ScaledFit& f, const std::vector<long double>& beta, const std::vector<long double>& covariance,
              RegressionSolution& result) {
  const std::size_t p = f.p;
  result.Estimate = DoubleVector();
  result.Estimate->Element.assign(p + 1, 0.0);
  for (std::size_t i = 0; i < p; ++i) result.Estimate->Element[i + 1] = static_cast<double>(beta[i]);
  for (std::size_t a = 0; a < p; ++a)
    for (std::size_t b = 0; b < p; ++b)
      result.Covariance.Cell(static_cast<Integer>(a + 1), static_cast<Integer>(b + 1)) =
          static_cast<double>(covariance[a * p + b]);
  // Over zero degrees of freedom (an exact fit) this is 0/0 or x/0 as
  // floating point gives it: there is no residual variance to estimate.
  result.ResidualError = std::sqrt(static_cast<double>(f.sse) / static_cast<double>(result.DegreesOfFreedom));
  result.StandardError = DoubleVector();
  result.StandardError->Element.assign(p + 1, 0.0);
  for (std::size_t k = 0; k < p; ++k)
    result.StandardError->Element[k + 1] = result.ResidualError * std::sqrt(static_cast<double>(covariance[k * p + k]));

  result.Centre = static_cast<double>(f.centre);
  result.Scale = static_cast<double>(f.scale);
  result.ScaledEstimate.assign(p + 1, 0.0);
  result.ScaledCovariance.Resize(static_cast<Integer>(p), static_cast<Integer>(p));
  for (std::size_t a = 0; a < p; ++a) {
    result.ScaledEstimate[a + 1] = static_cast<double>(f.gamma[a]);
    for (std::size_t b = 0; b < p; ++b)
      result.ScaledCovariance(static_cast<Integer>(a + 1), static_cast<Integer>(b + 1)) =
          static_cast<double>(f.scaledCov[a * p + b]);
  }
}

// The polynomial fits: terms u^(k + first) for k = 0 .. p - 1 with
// u = (x - centre) / scale, solved by Givens rotations; estimates and
// covariance are then carried back to powers of x.
std::shared_ptr<RegressionSolution> FitPolynomial(Integer degree, const std::vector<double>& x,
                                                  const std::vector<double>& y, bool origin) {
  Integer terms = origin ? degree : degree + 1;
  std::size_t p = terms < 0 ? 0 : static_cast<std::size_t>(terms);
  auto result = std::make_shared<RegressionSolution>(static_cast<Integer>(p));
  result->Origin = origin;
  std::size_t n = std::min(UpperIndex(x), UpperIndex(y));
  result->DegreesOfFreedom = static_cast<Integer>(n) - static_cast<Integer>(p);
  ScaledFit f;
  f.p = p;
  f.first = origin ? 1 : 0;

  bool finite = true;
  for (std::size_t j = 1; j <= n; ++j) finite = finite && std::isfinite(x[j]) && std::isfinite(y[j]);
  if (p == 0 || !finite || n < p || !CentreAndScale(x, n, origin, p, f.centre, f.scale)) {
    MarkSingular(*result, p);
    return result;
  }

  // With a constant in the model the response is fitted less a value of its
  // own, which the constant takes back: the rotations then work at the size
  // of the response's spread, not of its distance from zero, and the
  // residual sum of a response near 1e12 keeps the digits its spread needs.
  const long double yShift = origin ? 0.0L : static_cast<long double>(y[1]);
  Numerics::detail::LeastSquaresAccumulator accumulator(p);
  std::vector<long double> row(p);
  for (std::size_t j = 1; j <= n; ++j) {
    long double u = (x[j] - f.centre) / f.scale;
    long double power = f.first == 1 ? u : 1.0L;
    for (std::size_t k = 0; k < p; ++k) {
      row[k] = power;
      power *= u;
    }
    accumulator.Add(row.data(), static_cast<long double>(y[j]) - yShift);
  }
  if (!accumulator.FullRank()) {
    MarkSingular(*result, p);
    return result;
  }
  f.gamma = accumulator.Coefficients();
  f.gamma[0] += yShift;
  f.scaledCov = accumulator.InverseNormal();
  f.sse = accumulator.ResidualSumOfSquares();

  const std::vector<long double> t = PowerMap(p, f.first, f.centre, f.scale);
  const std::vector<long double> beta = EstimatesInX(t, f.gamma, p);
  const std::vector<long double> covariance = CovarianceInX(t, f.scaledCov, p);
  if (!PowersReproduceFit(f, beta, covariance, x, n, result->DegreesOfFreedom)) {
    MarkSingular(*result, p);
    return result;
  }
  StoreFit(f, beta, covariance, *result);
  return result;
}

bool HasScaledForm(const RegressionSolution& s) {
  return s.Estimate && !s.ScaledEstimate.empty() &&
         static_cast<Integer>(s.ScaledEstimate.size()) == s.Estimate->Number() + 1 &&
         s.ScaledCovariance.Rows() == s.Covariance.Rows && s.ScaledCovariance.Columns() == s.Covariance.Columns &&
         s.Scale != 0;
}

}  // namespace

RegressionSolution::RegressionSolution(Integer count) : Covariance(count, count) {}

namespace Numerics {

double Pow0(double x, double power) {
  if (power == 0) return 1;
  return std::pow(x, power);
}

std::shared_ptr<RegressionSolution> PolynomialRegression(Integer degree, const std::vector<double>& x,
                                                         const std::vector<double>& y) {
  return FitPolynomial(degree, x, y, false);
}

std::shared_ptr<RegressionSolution> OriginRegression(Integer degree, const std::vector<double>& x,
                                                     const std::vector<double>& y) {
  return FitPolynomial(degree, x, y, true);
}

double Predicted(double x, const RegressionSolution& solution) {
  Platform::NotInPaint("Numerics::Predicted");
  if (!solution.Estimate || solution.Singular) return kNaN;
  const std::vector<double>& b = solution.Estimate->Element;
  int offset = solution.Origin ? 0 : 1;
  double sum = 0;
  if (HasScaledForm(solution)) {
    double u = (x - solution.Centre) / solution.Scale;
    for (std::size_t i = 1; i < solution.ScaledEstimate.size(); ++i)
      sum += solution.ScaledEstimate[i] * Pow0(u, static_cast<double>(i) - offset);
    return sum;
  }
  for (std::size_t i = 1; i < b.size(); ++i) sum += b[i] * Pow0(x, static_cast<double>(i) - offset);
  return sum;
}

double PredictedError(double x, const RegressionSolution& solution) {
  Platform::NotInPaint("Numerics::PredictedError");
  if (solution.Singular) return kNaN;
  int offset = solution.Origin ? 0 : 1;
  bool scaled = HasScaledForm(solution);
  Integer m = solution.Covariance.Columns;
  if (solution.Covariance.Rows < m) return kNaN;
  double at = scaled ? (x - solution.Centre) / solution.Scale : x;
  std::vector<double> v(static_cast<std::size_t>(m) + 1);
  for (Integer i = 1; i <= m; ++i) v[static_cast<std::size_t>(i)] = Pow0(at, static_cast<double>(i - offset));
  double h = 0;
  for (Integer j = 1; j <= m; ++j) {
    double w = 0;
    for (Integer k = 1; k <= m; ++k)
      w += (scaled ? solution.ScaledCovariance(j, k) : solution.Covariance.Cell(j, k)) * v[static_cast<std::size_t>(k)];
    h += v[static_cast<std::size_t>(j)] * w;
  }
  return h;
}

namespace detail {

LeastSquaresAccumulator::LeastSquaresAccumulator(std::size_t terms)
    : p_(terms), r_(terms * terms, 0.0L), qty_(terms, 0.0L), columnSquares_(terms, 0.0L), work_(terms, 0.0L) {}

void LeastSquaresAccumulator::Add(const long double* row, long double y) {
  for (std::size_t k = 0; k < p_; ++k) {
    work_[k] = row[k];
    columnSquares_[k] += row[k] * row[k];
  }
  RotateWork(y);
}

void LeastSquaresAccumulator::Merge(const LeastSquaresAccumulator& other) {
  // The other triangle's rows, with their parts of Q'y, are observations
  // whose rotations leave what the other's residuals leave: its sum of
  // squares goes on the residual sum as it stands.
  for (std::size_t i = 0; i < p_ && i < other.p_; ++i) {
    for (std::size_t k = 0; k < p_; ++k) work_[k] = k < i ? 0.0L : other.r_[i * p_ + k];
    RotateWork(other.qty_[i]);
  }
  for (std::size_t k = 0; k < p_; ++k) columnSquares_[k] += other.columnSquares_[k];
  sse_ += other.sse_;
}

void LeastSquaresAccumulator::RotateWork(long double y) {
  for (std::size_t k = 0; k < p_; ++k) {
    long double a = work_[k];
    if (a == 0) continue;
    long double& diagonal = r_[k * p_ + k];
    long double radius = std::sqrt(diagonal * diagonal + a * a);
    long double c = diagonal / radius;
    long double s = a / radius;
    diagonal = radius;
    for (std::size_t j = k + 1; j < p_; ++j) {
      long double rk = r_[k * p_ + j];
      r_[k * p_ + j] = c * rk + s * work_[j];
      work_[j] = c * work_[j] - s * rk;
    }
    long double qk = qty_[k];
    qty_[k] = c * qk + s * y;
    y = c * y - s * qk;
  }
  sse_ += y * y;
}

bool LeastSquaresAccumulator::FullRank(long double tolerance) const {
  for (std::size_t k = 0; k < p_; ++k) {
    long double diagonal = r_[k * p_ + k];
    if (!std::isfinite(diagonal) || !(diagonal > tolerance * std::sqrt(columnSquares_[k]))) return false;
  }
  return true;
}

std::vector<long double> LeastSquaresAccumulator::Coefficients() const {
  std::vector<long double> b(p_, 0.0L);
  for (std::size_t k = p_; k-- > 0;) {
    long double s = qty_[k];
    for (std::size_t j = k + 1; j < p_; ++j) s -= r_[k * p_ + j] * b[j];
    b[k] = s / r_[k * p_ + k];
  }
  return b;
}

std::vector<long double> LeastSquaresAccumulator::SolveNormal(const std::vector<long double>& g) const {
  std::vector<long double> u(p_, 0.0L);
  for (std::size_t k = 0; k < p_; ++k) {
    long double s = g[k];
    for (std::size_t j = 0; j < k; ++j) s -= r_[j * p_ + k] * u[j];
    u[k] = s / r_[k * p_ + k];
  }
  for (std::size_t k = p_; k-- > 0;) {
    long double s = u[k];
    for (std::size_t j = k + 1; j < p_; ++j) s -= r_[k * p_ + j] * u[j];
    u[k] = s / r_[k * p_ + k];
  }
  return u;
}

std::vector<long double> LeastSquaresAccumulator::InverseNormal() const {
  // R^-1 (upper triangular), then R^-1 R^-T.
  std::vector<long double> inverse(p_ * p_, 0.0L);
  for (std::size_t j = 0; j < p_; ++j) {
    inverse[j * p_ + j] = 1 / r_[j * p_ + j];
    for (std::size_t i = j; i-- > 0;) {
      long double s = 0;
      for (std::size_t k = i + 1; k <= j; ++k) s += r_[i * p_ + k] * inverse[k * p_ + j];
      inverse[i * p_ + j] = -s / r_[i * p_ + i];
    }
  }
  std::vector<long double> c(p_ * p_, 0.0L);
  for (std::size_t i = 0; i < p_; ++i)
    for (std::size_t j = i; j < p_; ++j) {
      long double s = 0;
      for (std::size_t k = j; k < p_; ++k) s += inverse[i * p_ + k] * inverse[j * p_ + k];
      c[i * p_ + j] = s;
      c[j * p_ + i] = s;
    }
  return c;
}

std::vector<long double> LeastSquaresAccumulator::Normal() const {
  std::vector<long double> n(p_ * p_, 0.0L);
  for (std::size_t i = 0; i < p_; ++i)
    for (std::size_t j = 0; j < p_; ++j) {
      long double s = 0;
      for (std::size_t k = 0; k <= std::min(i, j); ++k) s += r_[k * p_ + i] * r_[k * p_ + j];
      n[i * p_ + j] = s;
    }
  return n;
}

}  // namespace detail

}  // namespace Numerics
