#pragma once
// Drawing a random position among M, as the resampling demonstrations do:
// each position from 1 to M equally likely, from one uniform number u of the
// program's shared generator, as floor(M·u) + 1. (The ceiling of M·u would
// give 0 for u = 0, a position that holds nothing.)

#include <algorithm>
#include <cmath>

#include "platform/random.h"
#include "platform/types.h"

namespace Learn {

// 1 to m for m >= 1. M·u may round up to M for u just below 1: it stays M.
inline Integer RandomPosition(Integer m) {
  const Integer k = static_cast<Integer>(std::floor(static_cast<double>(m) * Platform::UniformDraw())) + 1;
  return std::min(k, m);
}

}  // namespace Learn
