#pragma once
// The uncensored entries of a 1-based array, in order: the step that turns
// the sorted times of a lifetime sample and their plotting positions into the
// points of the Weibull probability plot.

#include <vector>

#include "platform/types.h"

namespace Numerics {

// out becomes values(j) for every j = 1..n with censored(j) False, as
// out(1..m), element 0 0. A flag missing from censored counts as False.
void CensoredCut(const std::vector<Double>& values, const std::vector<bool>& censored, std::vector<Double>& out);

}  // namespace Numerics
