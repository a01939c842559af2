#include "plots/multivariateranges.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "data/workers.h"
#include "numerics/groups.h"
#include "platform/onebased.h"

namespace Multivariate {

using Platform::At;
using Platform::UpperBound;

std::vector<Integer> CorrelationChain(const Grid<double>& a, Integer n) {
  std::vector<Integer> perm(1);
  if (n < 2) {
    for (Integer k = 1; k <= n; ++k) perm.push_back(k);
    return perm;
  }
  // The first pair visited sets the best; only a strictly larger value
  // replaces it, so ties keep the earlier pair.
  Integer bj = 1, bk = 2;
  double best = a(1, 2);
  for (Integer j = 1; j <= n; ++j)
    for (Integer k = j + 1; k <= n; ++k)
      if (a(j, k) > best) {
        best = a(j, k);
        bj = j;
        bk = k;
      }
  std::vector<char> placed(static_cast<std::size_t>(n) + 1, 0);
  perm.push_back(bj);
  perm.push_back(bk);
  At(placed, bj) = At(placed, bk) = 1;
  for (Integer step = 1; step <= n - 2; ++step) {
    const Integer front = At(perm, 1), back = At(perm, UpperBound(perm));
    Integer candidate = 0;
    double value = 0;
    for (Integer c = 1; c <= n; ++c) {
      if (At(placed, c)) continue;
      for (double v : {a(c, front), a(c, back)})
        if (candidate == 0 || v > value) {
          value = v;
          candidate = c;
        }
    }
    At(placed, candidate) = 1;
    if (a(candidate, front) == value)
      perm.insert(perm.begin() + 1, candidate);
    else
      perm.push_back(candidate);
  }
  return perm;
}

void GetRanges(const DataWindow& data, const std::vector<Integer>& order, Ranges& r) {
  r.VariableID.assign(1, 0);
  r.VariableName.assign(1, "");
  for (Integer m = 1; m <= UpperBound(order); ++m) {
    const Integer v = At(order, m);
    // A number past the data set's list (the list changed) is no variable.
    if (v < 1 || v > UpperBound(data.ContinuousVariable)) continue;
    r.VariableID.push_back(v);
    r.VariableName.push_back(At(data.ContinuousVariable, v));
  }
  const Integer ticked = UpperBound(r.VariableID);
  r.Cts = ticked;
  if (ticked == 0) return;

  std::vector<Double> mins(static_cast<std::size_t>(ticked) + 1, 0), maxs(mins);
  std::vector<char> seen(static_cast<std::size_t>(ticked) + 1, 0);
  r.P.assign(1, 0);
  for (Integer o = 1; o <= data.Observations; ++o) {
    bool complete = data.InSlice(o);
    for (Integer k = 1; k <= ticked && complete; ++k) {
      const Integer v = At(r.VariableID, k);
      if (!data.IsPresent(v, o)) {
        complete = false;
        break;
      }
      const Double x = data.Value(v, o);
      if (!At(seen, k)) {
        At(mins, k) = At(maxs, k) = x;
        At(seen, k) = 1;
      } else if (x > At(maxs, k)) {
        At(maxs, k) = x;
      } else if (x < At(mins, k)) {
        At(mins, k) = x;
      }
    }
    if (complete) r.P.push_back(o);
  }

  // Only the variables that vary are usable; the five arrays keep them alone.
  std::vector<Integer> id(1);
  std::vector<String> name(1);
  r.Mins.assign(1, 0);
  r.Maxs.assign(1, 0);
  for (Integer k = 1; k <= ticked; ++k) {
    if (!At(seen, k) || !(At(maxs, k) - At(mins, k) > 0)) continue;
    id.push_back(At(r.VariableID, k));
    name.push_back(At(r.VariableName, k));
    r.Mins.push_back(At(mins, k));
    r.Maxs.push_back(At(maxs, k));
  }
  r.VariableID = id;
  r.VariableName = name;
  r.Cts = UpperBound(id);
  if (r.Cts == 0) return;
  r.Include = id;

  const Integer n = r.Cts;
  // Each pair's coefficient is a pass of its own over the observations:
  // the pairs are shared out over the threads.
  std::vector<std::pair<Integer, Integer>> pairs;
  for (Integer j = 1; j <= n; ++j)
    for (Integer k = j + 1; k <= n; ++k) pairs.emplace_back(j, k);
  std::vector<double> coefficients(pairs.size());
  Workers::RunOver(data.Observations, static_cast<Integer>(pairs.size()), [&](Integer p) {
    const auto [j, k] = pairs[static_cast<std::size_t>(p)];
    coefficients[static_cast<std::size_t>(p)] = std::fabs(Numerics::CorrelationJK(data, At(id, j), At(id, k)));
  });
  Grid<double> a(n, n, 0.0);
  for (std::size_t p = 0; p < pairs.size(); ++p) {
    // An undefined coefficient (too few pairs, no spread over them) ranks
    // below every defined one.
    const double c = coefficients[p];
    a(pairs[p].first, pairs[p].second) = a(pairs[p].second, pairs[p].first) = std::isfinite(c) ? c : -1.0;
  }
  r.Perm = CorrelationChain(a, n);
  r.ChernoffMap.assign(kFeatures + 1, 0);
  for (Integer i = 1; i <= kFeatures; ++i) At(r.ChernoffMap, i) = ((i - 1) % n) + 1;
}

}  // namespace Multivariate
