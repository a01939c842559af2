#include "numerics/discrete.h"

#include <cmath>
#include <limits>

#include "numerics/distributions.h"
#include "platform/coop.h"

namespace Numerics {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The binomial tail summed outwards from k, the terms falling away from the
// mode; P(X <= k) when upward is false, P(X >= k) when it is true. The terms
// shrink at least geometrically once past the mode, so the loop ends after a
// few multiples of the standard deviation (bounded in any case).
double BinomialTailFrom(Integer k, Integer n, double p, bool upward) {
  const double nd = static_cast<double>(n);
  const double q = 1.0 - p;
  double term = detail::BinomialPoint(static_cast<double>(k), nd, p, q);
  if (term == 0.0) return 0.0;
  double sum = term;
  constexpr Integer kMaxSteps = 200000000;
  if (upward) {
    for (Integer i = k, steps = 0; i < n && steps < kMaxSteps; ++i, ++steps) {
      Platform::YieldNow();
      term *= (nd - static_cast<double>(i)) * p / ((static_cast<double>(i) + 1.0) * q);
      sum += term;
      if (term <= 1e-17 * sum) break;
    }
  } else {
    for (Integer i = k, steps = 0; i > 0 && steps < kMaxSteps; --i, ++steps) {
      Platform::YieldNow();
      term *= static_cast<double>(i) * q / ((nd - static_cast<double>(i) + 1.0) * p);
      sum += term;
      if (term <= 1e-17 * sum) break;
    }
  }
  return sum > 1.0 ? 1.0 : sum;
}

bool IsWholeCount(double k) { return std::isfinite(k) && k >= 0.0 && k == std::floor(k); }

// The root in (0, 1) of a condition that holds below it and fails above it,
// to a relative width of 1e-12 (bisection, bounded).
template <typename Below>
double RootInUnit(Below below) {
  double lo = 0.0;
  double hi = 1.0;
  for (int i = 0; i < 2200; ++i) {
    Platform::YieldNow();
    const double mid = 0.5 * (lo + hi);
    if (mid <= lo || mid >= hi) break;
    if (below(mid)) {
      lo = mid;
    } else {
      hi = mid;
    }
    if (hi - lo <= 1e-12 * hi) break;
  }
  return 0.5 * (lo + hi);
}

}  // namespace

double Binomial(Integer k, Integer n, double p) {
  if (k > n || k < 0) return 0.0;
  if (std::isnan(p) || p < 0.0 || p > 1.0) return kNaN;
  if (k == n) return std::pow(p, static_cast<double>(n));
  if (p == 1.0) return 0.0;
  return detail::BinomialPoint(static_cast<double>(k), static_cast<double>(n), p, 1.0 - p);
}

double BinomialCumulative(Integer k, Integer n, double p) {
  if (k > n) return 1.0;
  if (k < 0) return 0.0;
  if (std::isnan(p) || p < 0.0 || p > 1.0) return kNaN;
  if (p == 1.0) return k < n ? 0.0 : 1.0;
  if (p == 0.0 || k == n) return 1.0;
  // Sum the tail that lies away from the mean, so that the sum is the small
  // one and keeps its relative precision.
  if (static_cast<double>(k) < static_cast<double>(n) * p) return BinomialTailFrom(k, n, p, false);
  return 1.0 - BinomialTailFrom(k + 1, n, p, true);
}

void ExactConfidenceInterval(Integer k, Integer n, double& lower, double& upper) {
  if (n < 0 || k < 0 || k > n) {
    lower = kNaN;
    upper = kNaN;
    return;
  }
  constexpr double kTail = 0.05;
  // Upper bound: the p at which P(X <= k) falls to 0.05; P(X <= n) is 1.
  upper = k == n ? 1.0 : RootInUnit([k, n](double p) { return BinomialCumulative(k, n, p) >= kTail; });
  // Lower bound: the p at which P(X >= k) rises to 0.05; P(X >= 0) is 1.
  lower = k == 0 ? 0.0
                 : RootInUnit([k, n](double p) { return 1.0 - BinomialCumulative(k - 1, n, p) < kTail; });
}

double PoissonExact(double mean, double k) {
  if (std::isnan(mean) || std::isnan(k)) return kNaN;
  if (k < 0.0 || k != std::floor(k)) return 0.0;
  if (mean < 0.0) return kNaN;
  return detail::PoissonPoint(k, mean);
}

double PoissonCumulative(double mean, double k) {
  if (std::isnan(mean) || std::isnan(k)) return kNaN;
  if (!IsWholeCount(k)) return 0.0;
  if (k == 0.0) return 1.0;
  if (mean < 0.0) return kNaN;
  if (mean == 0.0) return 0.0;
  // P(X >= k) = P(k, mean), the regularised lower incomplete gamma function,
  // taken from whichever of its two forms keeps the small side precise.
  if (mean < k + 1.0) return GammaSeries(k, mean);
  return 1.0 - GammaContinuedFraction(k, mean);
}

}  // namespace Numerics
