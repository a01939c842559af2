#pragma once
// Random draws the demonstrations share. A random position among M, as the
// resampling demonstrations draw it:
// each position from 1 to M equally likely, from one uniform number u of the
// program's shared generator, as floor(M·u) + 1. (The ceiling of M·u would
// give 0 for u = 0, a position that holds nothing.)

#include <algorithm>
#include <cmath>
#include <vector>

#include "numerics/random.h"
#include "platform/onebased.h"
#include "platform/random.h"
#include "platform/types.h"

namespace Learn {

// 1 to m for m >= 1. M·u may round up to M for u just below 1: it stays M.
inline Integer RandomPosition(Integer m) {
  const Integer k = static_cast<Integer>(std::floor(static_cast<double>(m) * Platform::UniformDraw())) + 1;
  return std::min(k, m);
}

// Points 1 to n scattered about y = 0.8x: x = left + width·u uniform, then
// y = 0.8x plus a normal deviate of sd 0.1, drawn in that order.
inline void PointsAboutLine(Integer n, double left, double width, std::vector<double>& x, std::vector<double>& y) {
  x.assign(Platform::Index(n) + 1, 0);
  y.assign(Platform::Index(n) + 1, 0);
  for (Integer i = 1; i <= n; ++i) {
    Platform::At(x, i) = left + width * Platform::UniformDraw();
    Platform::At(y, i) = 0.8 * Platform::At(x, i) + Numerics::RndNormal(0, 0.1);
  }
}

}  // namespace Learn
