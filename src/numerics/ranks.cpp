#include "numerics/ranks.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numerics/descriptive.h"
#include "numerics/sorting.h"
#include "platform/onebased.h"

namespace Numerics {
namespace {

using Platform::UpperBound;

// Ranks of observations 1 to n of v (element 0 unused) in their own order.
// Sets untied to whether no two values were equal.
std::vector<Double> ObservationRanks(const std::vector<Double>& v, Integer n, bool& untied) {
  std::vector<Double> copy(static_cast<std::size_t>(n) + 1, 0.0);
  for (Integer i = 1; i <= n; ++i) copy[static_cast<std::size_t>(i)] = v[static_cast<std::size_t>(i)];
  std::vector<Double> ranks;
  std::vector<Integer> index;
  untied = RanksAverage(copy, ranks, index) == 0;
  InvertPermutation(index);
  std::vector<Double> byObservation(static_cast<std::size_t>(n) + 1, 0.0);
  for (Integer i = 1; i <= n; ++i)
    byObservation[static_cast<std::size_t>(i)] = ranks[static_cast<std::size_t>(index[static_cast<std::size_t>(i)])];
  return byObservation;
}

}  // namespace

Double RanksAverage(std::vector<Double>& values, std::vector<Double>& ranks,
                    std::vector<Integer>& index) {
  Integer n = UpperBound(values);
  SortingRoutines::DoQuickSort(values, index);
  ranks.assign(static_cast<std::size_t>(n) + 1, 0.0);
  for (Integer i = 1; i <= n; ++i) ranks[static_cast<std::size_t>(i)] = static_cast<double>(i);
  auto v = [&](Integer i) { return values[static_cast<std::size_t>(i)]; };
  double correction = 0;
  Integer j = 1;
  while (j < n) {
    if (v(j + 1) != v(j)) {
      ++j;
      continue;
    }
    Integer k = j + 1;
    double sum = ranks[static_cast<std::size_t>(j)];
    while (k <= n && v(k) == v(j)) {
      sum += ranks[static_cast<std::size_t>(k)];
      ++k;
    }
    double t = static_cast<double>(k - j);
    correction += (std::pow(t, 3) - t) / 12;
    for (Integer i = j; i < k; ++i) ranks[static_cast<std::size_t>(i)] = sum / t;
    j = k;
  }
  return correction;
}

Double CorrelationSpearman(const std::vector<Double>& x, const std::vector<Double>& y) {
  Integer n = std::min(UpperBound(x), UpperBound(y));
  if (n < 2) return std::numeric_limits<double>::quiet_NaN();
  bool untiedX = false, untiedY = false;
  std::vector<Double> rx = ObservationRanks(x, n, untiedX);
  std::vector<Double> ry = ObservationRanks(y, n, untiedY);
  if (!untiedX || !untiedY) {
    // With ties the shortcut below is no longer the correlation of the ranks
    // (it ignores how the ties shrink the ranks' spread); the Pearson
    // correlation of the average ranks is, and a constant variable gives
    // 0/0 there, as a correlation should.
    return Correlation(rx, ry);
  }
  double d = 0;
  for (Integer i = 1; i <= n; ++i) {
    double diff = rx[static_cast<std::size_t>(i)] - ry[static_cast<std::size_t>(i)];
    d += diff * diff;
  }
  double dn = static_cast<double>(n);
  return 1 - 6 * d / (dn * (std::pow(dn, 2) - 1));
}

}  // namespace Numerics
