/*
 * Reads a data set's columns behind guards, so that an observation that does not count comes back
 * as 0 or false. ReadGrouped sends each observation through both guards and keeps those with a
 * level code and a present value.
 */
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

Integer LevelCount(const DataWindow& data, Integer v) { return data.LevelCount(v); }

Integer CodeInSlice(const DataWindow& data, Integer v, Integer i) {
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
  // One more than the observations, for the unused entry 0 of each vector; a negative count
  // reserves as 0.
  const std::size_t most = Index(data.Observations < 0 ? 0 : data.Observations) + 1;
  out.Values.reserve(most);
  out.Codes.reserve(most);
  out.Map.reserve(most);
  for (Integer i = 1; i <= data.Observations; ++i) {
    Double x = 0;
    const Integer code = CodeInSlice(data, g, i);
    if (code < 1 || !ValueOf(data, v, i, x)) continue;
    out.Values.push_back(x);
    out.Codes.push_back(code);
    out.Map.push_back(i);
  }
  return out;
}

}  // namespace GroupSums
