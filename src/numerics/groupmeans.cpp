/*
 * Computes group counts, means and the pooled sum of squared deviations in passes whose order
 * matters: the shift is chosen first, then come the rough offsets, their correction, and the
 * squares about the corrected offsets. A code outside 1..groups leaves its value out of each pass.
 * The codes must reach as far as the values, since both are read at the same index.
 */
#include "numerics/groupmeans.h"

#include <cmath>
#include <cstddef>
#include <limits>

#include "platform/coop.h"
#include "platform/onebased.h"

namespace Numerics {

namespace {
using Platform::Index;
}  // namespace

GroupMeansResult GroupMeans(const std::vector<Double>& values, const std::vector<Integer>& codes, Integer groups) {
  GroupMeansResult g;
  const std::size_t n = values.size();
  auto group = [&](std::size_t i) { return codes[i] >= 1 && codes[i] <= groups ? codes[i] : 0; };
  for (std::size_t i = 1; i < n; ++i)
    if (group(i) > 0 && std::isfinite(values[i])) {
      g.Shift = values[i];
      break;
    }
  g.Count.assign(Index(groups) + 1, 0);
  std::vector<CompensatedSum> sums(Index(groups) + 1);
  for (std::size_t i = 1; i < n; ++i) {
    const Integer k = group(i);
    if (k == 0) continue;
    ++g.Count[Index(k)];
    sums[Index(k)].Add(values[i] - g.Shift);
  }
  // A group without values keeps this NaN, and the copy into Mean carries it over.
  g.Offset.assign(Index(groups) + 1, std::numeric_limits<Double>::quiet_NaN());
  for (Integer k = 1; k <= groups; ++k)
    if (g.Count[Index(k)] > 0) g.Offset[Index(k)] = sums[Index(k)].Value() / static_cast<Double>(g.Count[Index(k)]);
  // The mean residual about the first offsets corrects their rounding.
  std::vector<CompensatedSum> residual(Index(groups) + 1);
  for (std::size_t i = 1; i < n; ++i) {
    const Integer k = group(i);
    if (k > 0) residual[Index(k)].Add((values[i] - g.Shift) - g.Offset[Index(k)]);
  }
  g.Mean = g.Offset;
  for (Integer k = 1; k <= groups; ++k) {
    if (g.Count[Index(k)] == 0) continue;
    g.Offset[Index(k)] += residual[Index(k)].Value() / static_cast<Double>(g.Count[Index(k)]);
    // Values 1000001 and 1000003 in one group give Shift 1000001, Offset 1, Mean 1000002 and
    // Within 2.
    g.Mean[Index(k)] = g.Shift + g.Offset[Index(k)];
  }
  CompensatedSum squares;
  for (std::size_t i = 1; i < n; ++i) {
    Platform::YieldNow();
    const Integer k = group(i);
    if (k == 0) continue;
    const Double d = (values[i] - g.Shift) - g.Offset[Index(k)];
    squares.Add(d * d);
  }
  g.Within = squares.Value();
  return g;
}

}  // namespace Numerics
