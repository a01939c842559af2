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

Integer LevelCount(const DataWindow& data, Integer v) {
  if (v < 1 || v >= static_cast<Integer>(data.Groups.size()) || v > data.Code.Rows()) return 0;
  const Integer n = data.Groups[Index(v)];
  return n > 0 ? n : 0;
}

Integer CodeOf(const DataWindow& data, Integer v, Integer i) {
  if (v < 1 || v > data.Code.Rows() || i < 1 || i > data.Code.Columns()) return 0;
  if (i >= static_cast<Integer>(data.Sliced.size()) || !data.Sliced[Index(i)]) return 0;
  const Integer code = data.Code(v, i);
  return code >= 1 && code <= LevelCount(data, v) ? code : 0;
}

bool ValueOf(const DataWindow& data, Integer v, Integer i, Double& x) {
  if (v < 1 || v > data.Present.Rows() || v > data.Continuous.Rows() || i < 1 || i > data.Present.Columns() ||
      i > data.Continuous.Columns() || !data.Present(v, i))
    return false;
  x = data.Continuous(v, i);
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

}  // namespace GroupSums
