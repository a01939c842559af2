#include "numerics/exactks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "numerics/distributions.h"
#include "numerics/stringroutines.h"
#include "platform/checked.h"
#include "platform/coop.h"

namespace Numerics {

namespace {

constexpr Double kNaN = std::numeric_limits<Double>::quiet_NaN();

// Up to this many ranks the distribution of S is counted exactly (9! is
// 362,880 permutations); the Edgeworth series is off in the second or third
// figure there.
constexpr Integer kExactRanks = 9;

// The largest possible S, n (n^2 - 1) / 3, in Doubles (exact while it fits in
// 53 bits, and no Integer overflow for huge n).
Double LargestS(Integer n) {
  const Double d = static_cast<Double>(n);
  return d * (d * d - 1.0) / 3.0;
}

// P(S >= s) by counting permutations: counts[mask][S] over the sets of values
// given to the first positions, one position at a time.
Double ExactUpperTail(Integer n, Integer s) {
  const int ranks = static_cast<int>(n);
  const int largest = Platform::RoundToInt(LargestS(n));
  const int masks = 1 << ranks;
  std::vector<std::vector<Double>> counts(static_cast<std::size_t>(masks),
                                          std::vector<Double>(static_cast<std::size_t>(largest + 1), 0.0));
  counts[0][0] = 1.0;
  for (int mask = 0; mask < masks; ++mask) {
    Platform::YieldNow();
    const int position = __builtin_popcount(static_cast<unsigned>(mask)) + 1;
    if (position > ranks) continue;
    for (int value = 1; value <= ranks; ++value) {
      const int bit = 1 << (value - 1);
      if (mask & bit) continue;
      const int step = (position - value) * (position - value);
      const auto& from = counts[mask];
      auto& to = counts[mask | bit];
      for (int sum = 0; sum + step <= largest; ++sum) to[sum + step] += from[sum];
    }
  }
  const auto& all = counts[masks - 1];
  Double above = 0.0;
  Double total = 0.0;
  for (int sum = 0; sum <= largest; ++sum) {
    total += all[sum];
    if (sum >= s) above += all[sum];
  }
  return above / total;
}

// Algorithm AS 89's Edgeworth series for more ranks.
Double EdgeworthUpperTail(Integer n, Integer s) {
  const Double b = 1.0 / static_cast<Double>(n);
  const Double x = (6.0 * (static_cast<Double>(s) - 1.0) * b / (1.0 / (b * b) - 1.0) - 1.0) *
                   std::sqrt(1.0 / b - 1.0);
  const Double y = x * x;
  const Double u =
      x * b *
      (0.2274 + b * (0.2531 + 0.1745 * b) +
       y * (-0.0758 + b * (0.1033 + 0.3932 * b) -
            y * b * (0.0879 + 0.0151 * b - y * (0.0072 - 0.0831 * b + y * b * (0.0131 - 0.00046 * y)))));
  const Double result = u / std::exp(y / 2.0) + ALNORM(x, true);
  return std::clamp(result, 0.0, 1.0);
}

}  // namespace

Double KSTwoEqual(Integer m, Integer n, Integer s) {
  if (m < 1 || n < 1) return kNaN;
  if (static_cast<Double>(m) * static_cast<Double>(n) > kKSTwoLimit) return kNaN;
  const Integer a = std::min(m, n);
  const Integer b = std::max(m, n);
  const Double e = static_cast<Double>(s) + 0.5;
  std::vector<Double> u(static_cast<std::size_t>(b + 1));
  u[0] = 1.0;
  for (Integer i = 1; i <= b; ++i) u[i] = static_cast<Double>(a * i) > e ? 0.0 : 1.0;
  for (Integer j = 1; j <= a; ++j) {
    Platform::YieldNow();
    const Double w = static_cast<Double>(j) / static_cast<Double>(b + j);
    u[0] = static_cast<Double>(b * j) > e ? 0.0 : w * u[0];
    for (Integer k = 1; k <= b; ++k) {
      const Double distance = std::fabs(static_cast<Double>(b * j - a * k));
      u[k] = distance > e ? 0.0 : w * u[k] + u[k - 1];
    }
  }
  return u[b];
}

Double InverseKSTwo(Integer m, Integer n, Double p) {
  if (m < 1 || n < 1 || std::isnan(p)) return kNaN;
  if (static_cast<Double>(m) * static_cast<Double>(n) > kKSTwoLimit) return kNaN;
  Integer top = m * n;
  Integer bottom = 1;
  while (top - bottom > 1) {
    const Integer mid = (top + bottom) / 2;
    if (KSTwoEqual(m, n, mid) > p) {
      top = mid;
    } else {
      bottom = mid;
    }
  }
  const Double cells = static_cast<Double>(m * n);
  if (KSTwoEqual(m, n, bottom) > p) return static_cast<Double>(bottom) / cells;
  return static_cast<Double>(top) / cells;
}

Double PRHO(Integer n, Integer s) {
  if (s < 1) return 1.0;
  if (static_cast<Double>(s) > LargestS(n)) return 0.0;
  if (s % 2 != 0) ++s;  // S is always even
  if (n <= kExactRanks) return ExactUpperTail(n, s);
  return EdgeworthUpperTail(n, s);
}

String SpearmanRhoCritical(Integer n, Double alpha) {
  if (std::isnan(alpha)) return "";
  const Double largest = LargestS(n);
  Integer s = 2 * Platform::RoundToInteger(largest / 4.0);
  const auto tooProbable = [&](Integer at) { return PRHO(n, at) >= alpha; };
  if (largest / 4.0 <= 1e6) {
    while (static_cast<Double>(s) <= largest && tooProbable(s)) {
      Platform::YieldNow();
      s += 2;
    }
  } else {
    // Too many steps to walk for large n: bisection over the even S from the
    // middle to the largest, the tail falling as S grows.
    Integer low = s / 2;  // halves: S = 2 * half
    Integer high = Platform::FloorToInteger(largest / 2.0) + 1;
    if (tooProbable(2 * low)) {
      while (high - low > 1) {
        const Integer mid = low + (high - low) / 2;
        if (tooProbable(2 * mid)) {
          low = mid;
        } else {
          high = mid;
        }
      }
      s = 2 * high;
    }
  }
  if (static_cast<Double>(s) > largest) return "";
  const Double d = static_cast<Double>(n);
  return StringRoutines::EasySigFigs(1.0 - 6.0 * static_cast<Double>(s) / (d * d * d - d));
}

}  // namespace Numerics
