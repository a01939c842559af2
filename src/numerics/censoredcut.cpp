/*
 * Filters a 1-based array down to its unflagged entries, keeping their order.
 */
#include "numerics/censoredcut.h"

#include <utility>

namespace Numerics {

void CensoredCut(const std::vector<Double>& values, const std::vector<bool>& censored, std::vector<Double>& out) {
  std::vector<Double> kept(1, 0.0);
  for (std::size_t j = 1; j < values.size(); ++j)
    if (!(j < censored.size() && censored[j])) kept.push_back(values[j]);
  // kept is built aside, so out may be values itself.
  out = std::move(kept);
}

}  // namespace Numerics
