#include "analysis/groupsums.h"

#include <cmath>
#include <cstddef>
#include <limits>

#include "platform/coop.h"
#include "platform/onebased.h"

namespace GroupSums {

namespace {
using Platform::Index;
}  // namespace

void Accumulator::Add(Double x) {
  const Double t = sum_ + x;
  if (std::fabs(sum_) >= std::fabs(x))
    carry_ += (sum_ - t) + x;
  else
    carry_ += (x - t) + sum_;
  sum_ = t;
}

Integer LevelCount(const DataWindow& data, Integer v) { return data.LevelCount(v); }

Integer CodeOf(const DataWindow& data, Integer v, Integer i) {
  if (v < 1 || !data.InSlice(i)) return 0;
  const Integer code = data.CodeOf(v, i);
  return code >= 1 && code <= data.LevelCount(v) ? code : 0;
}

bool ValueOf(const DataWindow& data, Integer v, Integer i, Double& x) {
  if (!data.IsPresent(v, i)) return false;
  x = data.Value(v, i);
  return true;
}

GroupedValues ReadGrouped(const DataWindow& data, Integer v, Integer g) {
  GroupedValues out;
  const std::size_t most = Index(data.Observations < 0 ? 0 : data.Observations) + 1;
  out.Values.reserve(most);
  out.Codes.reserve(most);
  out.Map.reserve(most);
  for (Integer i = 1; i <= data.Observations; ++i) {
    Double x = 0;
    const Integer code = CodeOf(data, g, i);
    if (code < 1 || !ValueOf(data, v, i, x)) continue;
    out.Values.push_back(x);
    out.Codes.push_back(code);
    out.Map.push_back(i);
  }
  return out;
}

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
  std::vector<Accumulator> sums(Index(groups) + 1);
  for (std::size_t i = 1; i < n; ++i) {
    const Integer k = group(i);
    if (k == 0) continue;
    ++g.Count[Index(k)];
    sums[Index(k)].Add(values[i] - g.Shift);
  }
  g.Offset.assign(Index(groups) + 1, std::numeric_limits<Double>::quiet_NaN());
  for (Integer k = 1; k <= groups; ++k)
    if (g.Count[Index(k)] > 0) g.Offset[Index(k)] = sums[Index(k)].Value() / static_cast<Double>(g.Count[Index(k)]);
  // The mean residual about the first offsets corrects their rounding.
  std::vector<Accumulator> residual(Index(groups) + 1);
  for (std::size_t i = 1; i < n; ++i) {
    const Integer k = group(i);
    if (k > 0) residual[Index(k)].Add((values[i] - g.Shift) - g.Offset[Index(k)]);
  }
  g.Mean = g.Offset;
  for (Integer k = 1; k <= groups; ++k) {
    if (g.Count[Index(k)] == 0) continue;
    g.Offset[Index(k)] += residual[Index(k)].Value() / static_cast<Double>(g.Count[Index(k)]);
    g.Mean[Index(k)] = g.Shift + g.Offset[Index(k)];
  }
  Accumulator squares;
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

}  // namespace GroupSums
