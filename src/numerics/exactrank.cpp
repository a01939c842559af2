#include "numerics/exactrank.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numerics/descriptive.h"
#include "platform/checked.h"
#include "platform/coop.h"

namespace Numerics {

namespace {

constexpr Double kNaN = std::numeric_limits<Double>::quiet_NaN();

// Enumeration visits (m + n choose m) rank sets; past this many the counting
// of WilcoxonClass gives the same counts far sooner.
constexpr Double kEnumerationLimit = 2e7;

Double LogChoose(Double n, Double k) {
  return std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0);
}

// The probabilities of the Mann-Whitney count u = 0 .. m n for samples of
// sizes m and n, in double precision: the Gaussian binomial coefficient
// prod over i of (1 - x^(n+i)) / (1 - x^i), each division a running sum of
// non-negative terms, each factor scaled by i / (n + i) so the values stay
// probabilities. Only the lower half is formed (the upper one is its mirror
// image), so the subtraction of the multiplication step never cancels more
// than the running sums it works on.
std::vector<Double> MannWhitneyProbabilities(Integer m, Integer n) {
  if (m > n) std::swap(m, n);
  const Integer top = m * n;
  const Integer half = top / 2;
  std::vector<Double> c(static_cast<std::size_t>(half + 1), 0.0);
  c[0] = 1.0;
  for (Integer i = 1; i <= m; ++i) {
    Platform::YieldNow();
    const Double scale = static_cast<Double>(i) / static_cast<Double>(n + i);
    for (Integer u = i; u <= half; ++u) c[u] += c[u - i];
    for (Integer u = half; u >= n + i; --u) c[u] -= c[u - n - i];
    for (Integer u = 0; u <= half; ++u) c[u] = std::max(0.0, c[u] * scale);
  }
  std::vector<Double> full(static_cast<std::size_t>(top + 1), 0.0);
  for (Integer u = 0; u <= half; ++u) {
    full[u] = c[u];
    full[top - u] = c[u];
  }
  return full;
}

}  // namespace

void WilcoxonSum(Integer N, Integer r, Integer k, Integer s, std::vector<Double>& dist) {
  if (k < 1) return;
  Platform::YieldNow();
  if (k == 1) {
    const Integer index = s + r;
    if (index >= 0 && index < static_cast<Integer>(dist.size())) dist[index] += 1.0;
    return;
  }
  if (r < N) {
    for (Integer next = r + 1; next <= N; ++next) WilcoxonSum(N, next, k - 1, s + r, dist);
  }
}

void Wilcoxon(Integer m, Integer n, std::vector<Double>& dist) {
  if (m < 0 || n < 0) {
    dist.assign(1, kNaN);
    return;
  }
  if (m == 0) {
    dist.assign(1, 1.0);  // no ranks: W = 0
    return;
  }
  const Double mm = static_cast<Double>(m);
  if (mm * static_cast<Double>(n) + mm * (mm + 1.0) / 2.0 > WilcoxonClass::kDistributionLimit) {
    dist.assign(1, kNaN);
    return;
  }
  if (LogChoose(static_cast<Double>(m + n), static_cast<Double>(m)) > std::log(kEnumerationLimit)) {
    WilcoxonClass counter;
    counter.Constructor(m, n);
    counter.Distribution(dist);
    return;
  }
  const Integer top = m * n + m * (m + 1) / 2;
  dist.assign(static_cast<std::size_t>(top + 1), 0.0);
  for (Integer j = 1; j <= n + 1; ++j) WilcoxonSum(m + n, j, m, 0, dist);
  const Double total = Sum(dist);
  for (Integer i = 1; i <= top; ++i) dist[i] /= total;
}

void SignedRankDistribution(Integer n, std::vector<Double>& dist) {
  if (n < 0 || n > kSignedRankLimit) {
    dist.assign(1, kNaN);
    return;
  }
  if (n == 0) {
    dist.assign(1, 1.0);
    return;
  }
  const Integer top = n * (n + 1) / 2;
  dist.assign(static_cast<std::size_t>(top + 1), 0.0);
  // Probabilities rather than counts (halved at every rank, which is exact),
  // so that nothing overflows: the counts pass the Double range at about n = 1030.
  dist[0] = 0.5;
  dist[1] = 0.5;
  Integer c = 1;
  for (Integer i = 2; i <= n; ++i) {
    Platform::YieldNow();
    // Entries above c are still 0, so every l from c + i down to i takes
    // the mean of "rank i negative" and "rank i positive".
    for (Integer l = c + i; l >= i; --l) dist[l] = 0.5 * (dist[l] + dist[l - i]);
    for (Integer l = i - 1; l >= 0; --l) dist[l] *= 0.5;
    c += i;
  }
}

Double SignedRank(Integer n, Integer t) {
  if (n < 0 || n > kSignedRankLimit) return kNaN;
  if (t <= 0) return 1.0;
  const Integer top = n * (n + 1) / 2;
  if (t > top) return 0.0;
  std::vector<Double> dist;
  SignedRankDistribution(n, dist);
  Double sum = 0.0;
  for (Integer i = top; i >= t; --i) sum += dist[i];
  return std::min(sum, 1.0);
}

Integer SignedRankInverse(Double p, const std::vector<Double>& dist) {
  if (dist.empty() || std::isnan(p)) return -1;
  const Integer top = static_cast<Integer>(dist.size()) - 1;
  if (p < dist[0]) return -1;
  Double sum = dist[0];
  for (Integer i = 1; i <= top; ++i) {
    sum += dist[i];
    if (sum > p) return top - i + 1;
  }
  return 0;
}

Integer WilcoxonInverse(Double p, const std::vector<Double>& dist) {
  if (dist.empty() || std::isnan(p)) return -1;
  const Integer top = static_cast<Integer>(dist.size()) - 1;
  if (p < dist[top]) return -1;
  Double sum = dist[top];
  for (Integer i = top - 1; i >= 1; --i) {
    sum += dist[i];
    if (sum > p) return i + 1;
  }
  return 0;
}

}  // namespace Numerics

void WilcoxonClass::SizeTable(Integer u, Integer small, Integer large) {
  tableU_ = u + 1;
  tableSmall_ = small + 1;
  tableLarge_ = large + 1;
  T.assign(static_cast<std::size_t>(tableU_ * tableSmall_ * tableLarge_), 0);
}

void WilcoxonClass::Constructor(Integer m, Integer n) {
  n1 = m;
  n2 = n;
  T.clear();
  tableU_ = tableSmall_ = tableLarge_ = 0;
  if (m >= 0 && n >= 0 && m + n <= kExactLimit) SizeTable(m * n, std::min(m, n), std::max(m, n));
}

Integer WilcoxonClass::Tarnholt(Integer u, Integer m, Integer n) {
  if (n < m) return Tarnholt(u, n, m);
  if (m < 0 || u < 0 || u > m * n) return 0;
  if (2 * u > m * n) return Tarnholt(m * n - u, m, n);
  if (m == 0) return u == 0 ? 1 : 0;
  if (m == 1) return u <= n ? 1 : 0;
  if (u == 0) return 1;
  if (m + n > kExactLimit) {
    // Beyond the exact range: the count from the double-precision
    // probabilities, clamped to the Integer range; -1 for samples too large
    // to hold their distribution.
    if (static_cast<Double>(m) * static_cast<Double>(n) > kDistributionLimit) return -1;
    const std::vector<Double> p = Numerics::MannWhitneyProbabilities(m, n);
    const Double logCount =
        std::log(p[u]) + Numerics::LogChoose(static_cast<Double>(m + n), static_cast<Double>(m));
    return Platform::RoundToInteger(std::exp(logCount));
  }
  if (u >= tableU_ || m >= tableSmall_ || n >= tableLarge_) {
    // A call from outside for sizes beyond the table: the memo is only a
    // cache, so it is remade to cover them.
    SizeTable(std::max(u, tableU_ - 1), std::max(m, tableSmall_ - 1), std::max(n, tableLarge_ - 1));
  }
  // The recursion stays within these sizes, so the table is not remade
  // under it.
  const auto slot = static_cast<std::size_t>(u + tableU_ * (m + tableSmall_ * n));
  if (T[slot] > 0) return T[slot];
  Integer total = 0;
  Platform::YieldNow();
  for (Integer i = 0; i <= u / m; ++i) total += Tarnholt(u - m * i, m - 1, n - i);
  T[slot] = total;
  return total;
}

void WilcoxonClass::Distribution(std::vector<Double>& dist) {
  if (n1 < 0 || n2 < 0 || static_cast<Double>(n1) * static_cast<Double>(n2) > kDistributionLimit) {
    dist.assign(1, std::numeric_limits<Double>::quiet_NaN());
    return;
  }
  const Integer base = n1 * (n1 + 1) / 2;
  const Integer top = base + n1 * n2;
  dist.assign(static_cast<std::size_t>(top + 1), 0.0);
  if (n1 == 0) {
    dist[0] = 1.0;
    return;
  }
  if (n1 + n2 <= kExactLimit) {
    for (Integer u = 0; u <= n1 * n2; ++u) dist[base + u] = static_cast<Double>(Tarnholt(u, n1, n2));
    const Double total = Numerics::Sum(dist);
    for (Integer i = base; i <= top; ++i) dist[i] /= total;
    return;
  }
  const std::vector<Double> p = Numerics::MannWhitneyProbabilities(n1, n2);
  for (Integer u = 0; u <= n1 * n2; ++u) dist[base + u] = p[u];
}
