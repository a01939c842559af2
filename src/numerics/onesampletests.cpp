#include "numerics/onesampletests.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "numerics/descriptive.h"
#include "numerics/discrete.h"
#include "numerics/distributions.h"
#include "numerics/exactrank.h"
#include "numerics/ranks.h"
#include "platform/checked.h"
#include "platform/coop.h"
#include "platform/onebased.h"

namespace OneSample {

namespace {

constexpr Double kNaN = std::numeric_limits<Double>::quiet_NaN();

using Platform::Index;

using Platform::UpperBound;

// P(X >= k) for X binomial: the lower tail of the failures, so that a small
// upper tail keeps its figures.
Double BinomialUpper(Integer k, Integer n, Double p) {
  if (k <= 0) return 1.0;
  return Numerics::BinomialCumulative(n - k, n, 1.0 - p);
}

// The discrete tests' P from their two tails (each with the observed value).
Double TailsP(Double upper, Double lower, Alternative alternative) {
  switch (alternative) {
    case Alternative::NotEqual: return std::min(1.0, 2.0 * std::min(upper, lower));
    case Alternative::Greater: return upper;
    case Alternative::Less: return lower;
  }
  return lower;
}

// Euclid's algorithm on two non-negative values, a remainder within tol of 0
// or of the divisor counting as none. The iteration bound only guards the
// loop: remainders above tol shrink geometrically.
Double ApproximateGcd(Double u, Double v, Double tol) {
  if (u < v) std::swap(u, v);
  for (int step = 0; step < 4096 && v > tol; ++step) {
    Double r = std::fmod(u, v);
    if (r <= tol || v - r <= tol) r = 0.0;
    u = v;
    v = r;
  }
  return u;
}

}  // namespace

// ---- t --------------------------------------------------------------------------

TTest OneSampleT(const std::vector<Double>& x, Double x0, Alternative alternative, Double alpha) {
  TTest r;
  r.N = UpperBound(x);
  if (r.N == 0) {
    r.Mean = r.StandardDeviation = r.StandardError = r.Lower = r.Upper = r.T = r.P = kNaN;
    return r;
  }
  r.Mean = Numerics::Mean(x);
  r.StandardDeviation = r.N > 1 ? Numerics::StandardDeviation(x) : kNaN;
  r.StandardError = r.StandardDeviation / std::sqrt(static_cast<Double>(r.N));
  r.Df = r.N - 1;
  const Double q = r.Df >= 1 ? Numerics::StudentsInverse(alpha / 2.0, r.Df) : kNaN;
  r.Lower = r.Mean - q * r.StandardError;
  r.Upper = r.Mean + q * r.StandardError;
  r.T = (r.Mean - x0) / r.StandardError;
  if (r.Df < 1 || std::isnan(r.T)) {
    r.P = kNaN;
    return r;
  }
  switch (alternative) {
    case Alternative::NotEqual: r.P = 2.0 * Numerics::StudentsCumulative(std::fabs(r.T), r.Df); break;
    case Alternative::Greater: r.P = Numerics::StudentsCumulative(r.T, r.Df); break;
    case Alternative::Less: r.P = Numerics::StudentsCumulative(-r.T, r.Df); break;
  }
  return r;
}

// ---- Sign -----------------------------------------------------------------------

SignTest SignTestOf(const std::vector<Double>& x, Double x0, Alternative alternative) {
  SignTest r;
  const Integer count = UpperBound(x);
  r.N = count;
  for (Integer i = 1; i <= count; ++i) {
    Platform::YieldNow();
    const Double v = x[Index(i)];
    if (v > x0) ++r.X;
    else if (v == x0) --r.N;
  }
  r.P = r.N > 0 ? BinomialTestP(r.X, r.N, 0.5, alternative) : 1.0;
  return r;
}

Double BinomialTestP(Integer x, Integer n, Double p, Alternative alternative) {
  if (n < 1 || x < 0 || x > n || !(p >= 0.0 && p <= 1.0)) return kNaN;
  const Double lower = Numerics::BinomialCumulative(x, n, p);
  const Double upper = BinomialUpper(x, n, p);
  if (alternative == Alternative::Less) return lower;
  if (alternative == Alternative::Greater) return upper;
  // Two-sided. With p = 1/2 the distribution is symmetric and the outcomes no
  // more likely than x are exactly the smaller tail and its mirror.
  if (p == 0.5) return TailsP(upper, lower, alternative);
  if (p == 0.0) return x == 0 ? 1.0 : 0.0;
  if (p == 1.0) return x == n ? 1.0 : 0.0;
  const Double m = static_cast<Double>(n) * p;
  const Double limit = Numerics::Binomial(x, n, p) * (1.0 + 1e-7);
  if (static_cast<Double>(x) == m) return 1.0;
  auto d = [&](Integer i) { return Numerics::Binomial(i, n, p); };
  Double sum = 0;
  if (static_cast<Double>(x) < m) {
    // From the mode up the probabilities fall: the first i at or above
    // ceil(m) as unlikely as x starts the other tail.
    Integer lo = Platform::CeilToInteger(m), hi = n + 1;
    while (lo < hi) {
      const Integer mid = lo + (hi - lo) / 2;
      if (d(mid) <= limit) hi = mid;
      else lo = mid + 1;
    }
    sum = lower + (lo <= n ? BinomialUpper(lo, n, p) : 0.0);
  } else {
    // Below the mode the probabilities rise: the last i at or below floor(m)
    // as unlikely as x ends the other tail.
    Integer lo = -1, hi = Platform::FloorToInteger(m);
    while (lo < hi) {
      const Integer mid = hi - (hi - lo) / 2;
      if (d(mid) <= limit) lo = mid;
      else hi = mid - 1;
    }
    sum = upper + (lo >= 0 ? Numerics::BinomialCumulative(lo, n, p) : 0.0);
  }
  return std::min(1.0, sum);
}

// ---- Signed rank ----------------------------------------------------------------

std::vector<Double> DoubledRankDistribution(const std::vector<Integer>& h) {
  Integer total = 0;
  for (std::size_t i = 1; i < h.size(); ++i) total += std::max<Integer>(h[i], 0);
  std::vector<Double> dist(Index(total) + 1, 0.0);
  dist[0] = 1.0;
  // Each sign halves the mass between keeping and adding its rank; the
  // probabilities are multiples of 2^-n, exact while n stays below 53.
  Integer reach = 0;
  for (std::size_t i = 1; i < h.size(); ++i) {
    Platform::YieldNow();
    const Integer step = std::max<Integer>(h[i], 0);
    reach += step;
    for (Integer t = reach; t >= 0; --t) {
      const Double moved = t >= step ? dist[Index(t - step)] : 0.0;
      dist[Index(t)] = 0.5 * (dist[Index(t)] + moved);
    }
  }
  return dist;
}

SignedRankTest SignedRankTestOf(const std::vector<Double>& x, Double x0, Alternative alternative,
                                Integer exactLimit) {
  SignedRankTest r;
  std::vector<Double> sizes(1, 0.0);
  std::vector<bool> positive(1, false);
  for (Integer i = 1; i <= UpperBound(x); ++i) {
    Platform::YieldNow();
    const Double d = x[Index(i)] - x0;
    if (d == 0.0) continue;
    sizes.push_back(std::fabs(d));
    positive.push_back(d > 0.0);
  }
  r.N = UpperBound(sizes);
  const Integer n = r.N;
  // In doubles: n(n + 1)(2n + 1) leaves the 64-bit range near n = 1.7e6.
  const Double nd = static_cast<Double>(n);
  r.E = nd * (nd + 1.0) / 4.0;
  if (n == 0) {
    r.Sd = r.Z = r.P = kNaN;
    return r;
  }
  std::vector<Double> ranks;
  std::vector<Integer> index;
  const Double correction = Numerics::RanksAverage(sizes, ranks, index);
  r.Ties = correction > 0.0;
  std::vector<Integer> doubled(1, 0);
  Integer twiceS = 0;
  for (Integer i = 1; i <= n; ++i) {
    Platform::YieldNow();
    const Integer h = Platform::RoundToInteger(2.0 * ranks[Index(i)]);
    doubled.push_back(h);
    if (positive[Index(index[Index(i)])]) twiceS += h;
  }
  r.S = static_cast<Double>(twiceS) / 2.0;
  // Each group of t tied sizes lowers the variance by (t^3 - t) / 48; the
  // rank routine returns the sum of (t^3 - t) / 12.
  r.Sd = std::sqrt(nd * (nd + 1.0) * (2.0 * nd + 1.0) / 24.0 - correction / 4.0);
  r.Z = (r.S - r.E) / r.Sd;
  r.P = Numerics::NormalP(r.Z, alternative);
  if (n > exactLimit) return r;
  r.HasExact = true;
  const Integer top = n * (n + 1) / 2;  // the largest rank sum, also twice E
  Double upper = 0, lower = 0;
  if (!r.Ties) {
    const Integer s = twiceS / 2;
    upper = Numerics::SignedRank(n, s);
    lower = Numerics::SignedRank(n, top - s);
  } else {
    const std::vector<Double> dist = DoubledRankDistribution(doubled);
    for (Integer t = 0; t < static_cast<Integer>(dist.size()); ++t) {
      if (t >= twiceS) upper += dist[Index(t)];
      if (t <= twiceS) lower += dist[Index(t)];
    }
  }
  if (alternative == Alternative::NotEqual) {
    r.ExactP = twiceS == top ? 1.0 : std::min(1.0, 2.0 * (twiceS > top ? upper : lower));
  } else {
    r.ExactP = TailsP(upper, lower, alternative);
  }
  return r;
}

// ---- Exact randomisation test ---------------------------------------------------

Double CommonUnit(const std::vector<Double>& a, Double tol, Double minimum) {
  std::vector<Double> sizes;
  for (std::size_t i = 1; i < a.size(); ++i)
    if (a[i] > tol) sizes.push_back(a[i]);
  if (sizes.empty()) return 0.0;
  // From the smallest up: the unit only shrinks, so data too fine for any
  // usable unit are found as early as possible.
  std::sort(sizes.begin(), sizes.end());
  Double g = sizes[0];
  for (std::size_t i = 1; i < sizes.size(); ++i) {
    Platform::YieldNow();
    if (sizes[i] - sizes[i - 1] <= tol) continue;
    g = ApproximateGcd(sizes[i], g, tol);
    if (g < minimum) return -g;
  }
  return g < minimum ? -g : g;
}

RandomisationTest RandomisationTestOf(const std::vector<Double>& x, Double x0, Alternative alternative,
                                      Integer totalLimit) {
  RandomisationTest r;
  const Integer n = UpperBound(x);
  r.N = n;
  if (n == 0) return r;
  std::vector<Double> a(Index(n) + 1, 0.0);
  Double scale = std::fabs(x0), sum = 0, largest = 0;
  for (Integer i = 1; i <= n; ++i) {
    Platform::YieldNow();
    a[Index(i)] = std::fabs(x[Index(i)] - x0);
    scale = std::max(scale, std::fabs(x[Index(i)]) + std::fabs(x0));
    sum += a[Index(i)];
    largest = std::max(largest, a[Index(i)]);
  }
  // Deviations of values typed to the same unit differ from whole multiples
  // of it by a few rounding errors of the larger of the value and x0 (more
  // after Euclid's steps, whose quotients stay below the total): 2^-38 of
  // that scale is far above such noise and far below any typed digit.
  const Double tol = std::ldexp(scale, -38);
  if (!(largest > tol)) {
    r.Result = std::isfinite(largest) ? RandomisationTest::Outcome::AllAtHypothesis
                                      : RandomisationTest::Outcome::TooLarge;
    return r;
  }
  for (Integer i = 1; i <= n; ++i)
    if (x[Index(i)] > x0) r.S += x[Index(i)] - x0;
  auto sizeFor = [](Double total) {
    Double m = 1;
    for (int k = 0; k < 1100 && m <= 2.0 * total; ++k) m *= 2.0;
    return m;
  };
  // Every size above the noise scores at least 1: more of them than the
  // limit need no unit to be refused.
  Integer sized = 0;
  for (Integer i = 1; i <= n; ++i)
    if (a[Index(i)] > tol) ++sized;
  if (sized > totalLimit) {
    r.Result = RandomisationTest::Outcome::TooLarge;
    r.Size = sizeFor(static_cast<Double>(sized));
    return r;
  }
  const Double minimum = sum / static_cast<Double>(totalLimit + n);
  Double g = CommonUnit(a, tol, minimum);
  if (!(g > 0.0)) {
    r.Result = RandomisationTest::Outcome::TooLarge;
    r.Unit = -g;
    r.Size = sizeFor(g < 0.0 ? sum / -g : std::numeric_limits<Double>::infinity());
    return r;
  }
  // The unit as the mean measure of the scored deviations, free of the noise
  // of the one remainder Euclid ended on.
  std::vector<Integer> score(Index(n) + 1, 0);
  Integer total = 0;
  for (Integer i = 1; i <= n; ++i) total += score[Index(i)] = Platform::RoundToInteger(a[Index(i)] / g);
  g = sum / static_cast<Double>(total);
  total = 0;
  bool measured = true;
  for (Integer i = 1; i <= n; ++i) {
    score[Index(i)] = Platform::RoundToInteger(a[Index(i)] / g);
    total += score[Index(i)];
    if (std::fabs(a[Index(i)] - static_cast<Double>(score[Index(i)]) * g) > tol) measured = false;
  }
  r.Unit = g;
  r.Total = total;
  r.Size = sizeFor(static_cast<Double>(total));
  if (!measured || total > totalLimit) {
    r.Result = RandomisationTest::Outcome::TooLarge;
    return r;
  }
  for (Integer i = 1; i <= n; ++i)
    if (x[Index(i)] > x0) r.Observed += score[Index(i)];
  std::vector<Integer> positiveScores(1, 0);
  for (Integer i = 1; i <= n; ++i)
    if (score[Index(i)] > 0) positiveScores.push_back(score[Index(i)]);
  // The sum of positive scores has the distribution of the doubled-rank sum
  // with the scores in place of the doubled ranks; a zero score changes no
  // probability.
  const std::vector<Double> dist = DoubledRankDistribution(positiveScores);
  for (Integer t = 0; t <= total; ++t) {
    Platform::YieldNow();
    if (t >= r.Observed) r.Upper += dist[Index(t)];
    if (t <= r.Observed) r.Lower += dist[Index(t)];
  }
  r.Upper = std::min(r.Upper, 1.0);
  r.Lower = std::min(r.Lower, 1.0);
  r.P = TailsP(r.Upper, r.Lower, alternative);
  r.Result = RandomisationTest::Outcome::Computed;
  return r;
}

}  // namespace OneSample
