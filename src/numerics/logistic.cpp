#include "numerics/logistic.h"

#include <cmath>

namespace Numerics {

namespace {

constexpr int kMostPasses = 50;
constexpr double kConverged = 1e-6;
constexpr double kDivergingRatio = 20;
// At convergence the weighted design must leave every term a part of its own
// larger than this fraction of its length. When cases are separated, or all
// but separated, the steps die out only because the weights of the separated
// cases vanish: the estimates stop far out along a ridge of the likelihood
// with variances beyond anything double precision can carry (a variance
// inflation beyond 1e16). There is no maximum to report.
constexpr long double kRidgeTolerance = 1e-8L;

void Fill(Matrix& m, const std::vector<long double>& cells, std::size_t k) {
  for (std::size_t a = 0; a < k; ++a)
    for (std::size_t b = 0; b < k; ++b)
      m.Cell(static_cast<Integer>(a + 1), static_cast<Integer>(b + 1)) = static_cast<double>(cells[a * k + b]);
}

}  // namespace

std::shared_ptr<RegressionSolution> LogisticRegression(const Matrix& x, const std::vector<double>& y) {
  const Integer terms = x.Rows;
  const Integer cases = x.Columns;
  auto result = std::make_shared<RegressionSolution>(terms);
  std::size_t k = terms < 0 ? 0 : static_cast<std::size_t>(terms);
  result->Estimate = DoubleVector();
  result->Estimate->Element.assign(k + 1, 0.0);
  std::vector<double>& b = result->Estimate->Element;

  bool usable = k > 0 && cases > 0 && y.size() > static_cast<std::size_t>(cases);
  for (Integer i = 1; usable && i <= cases; ++i) {
    usable = std::isfinite(y[static_cast<std::size_t>(i)]);
    for (Integer j = 1; usable && j <= terms; ++j) usable = std::isfinite(x.Cell(j, i));
  }
  if (!usable) {
    result->Diverged = true;
    result->Singular = true;
    return result;
  }

  // The first pass starts every case at the log odds of the mean response,
  // not at zero: a rare event (a few cases in many thousands) otherwise takes
  // a dozen passes just to walk the estimates out to its odds. With a
  // constant term that pass lands next to the estimates; without one it is
  // still a fit to the responses. The estimates it leads to are the same.
  long double mean = 0;
  for (Integer i = 1; i <= cases; ++i) mean += y[static_cast<std::size_t>(i)];
  mean /= cases;
  const bool startAtMean = mean > 0 && mean < 1;
  const long double startEta = startAtMean ? std::log(mean / (1 - mean)) : 0;

  // Each pass is a Newton step: the rotations give the factor R of the
  // weighted design, and the step solves R'R step = gradient, the gradient
  // X'(y - pi) (in the first pass X'(y - pi + w startEta), as the estimates
  // then stand at 0) summed on its own in extended precision. The
  // least-squares fit to the working response gives the same estimates up
  // to the rounding of its rotations, and that grows when the rows are
  // sorted by the response (a balanced response would come out near -1e-18,
  // not at its log odds 0). The passes stop where the gradient is 0, and a
  // sum of terms y - pi such as +-1/2 is exact.
  std::vector<long double> row(k);
  double change = 0;
  for (int pass = 1;; ++pass) {
    double previous = change;
    detail::LeastSquaresAccumulator accumulator(k);
    std::vector<long double> gradient(k, 0.0L);
    bool fittedExactly = false;
    for (Integer i = 1; i <= cases && !fittedExactly; ++i) {
      long double eta = 0;
      long double offset = 0;
      if (pass == 1 && startAtMean)
        eta = offset = startEta;
      else
        for (std::size_t j = 1; j <= k; ++j) eta += b[j] * static_cast<long double>(x.Cell(static_cast<Integer>(j), i));
      // pi and 1 - pi are each a quotient of e = exp(-eta), so neither is the
      // difference of two numbers near 1. Where e overflows, pi is 0.
      const long double e = std::exp(-eta);
      long double pi = 1 / (1 + e);
      long double rest = std::isinf(e) ? 1 : e / (1 + e);
      long double w = pi * rest;
      if (!(w > 0) || !std::isfinite(w)) {
        fittedExactly = true;
        break;
      }
      const long double response = y[static_cast<std::size_t>(i)];
      const long double score = response * rest - (1 - response) * pi + w * offset;
      const long double root = std::sqrt(w);
      for (std::size_t j = 0; j < k; ++j) {
        const long double value = x.Cell(static_cast<Integer>(j + 1), i);
        row[j] = root * value;
        gradient[j] += value * score;
      }
      accumulator.Add(row.data(), 0);
    }
    if (fittedExactly) {
      result->Diverged = true;
      return result;
    }
    if (!accumulator.FullRank()) {
      Fill(result->Covariance, accumulator.Normal(), k);
      result->Diverged = true;
      result->Singular = true;
      return result;
    }
    const std::vector<long double> step = accumulator.SolveNormal(gradient);
    change = 0;
    bool finite = true;
    for (std::size_t j = 0; j < k; ++j) {
      double estimate = static_cast<double>(b[j + 1] + step[j]);
      finite = finite && std::isfinite(estimate);
      change = std::max(change, std::fabs(estimate - b[j + 1]));
      b[j + 1] = estimate;
    }
    if (!finite) {
      Fill(result->Covariance, accumulator.Normal(), k);
      result->Diverged = true;
      return result;
    }
    if (change < kConverged) {
      if (!accumulator.FullRank(kRidgeTolerance)) {
        Fill(result->Covariance, accumulator.Normal(), k);
        result->Diverged = true;
        return result;
      }
      Fill(result->Covariance, accumulator.InverseNormal(), k);
      return result;
    }
    if ((previous > 0 && change / previous > kDivergingRatio) || pass >= kMostPasses) {
      Fill(result->Covariance, accumulator.Normal(), k);
      result->Diverged = true;
      return result;
    }
  }
}

}  // namespace Numerics
