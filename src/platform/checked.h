#pragma once
// Every conversion of a Double to an Integer goes through these helpers, so a
// NaN or an infinity never reaches a cast (which would be undefined
// behaviour). A value that is not a number gives the fallback; values beyond
// the Integer range are clamped to it.

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/types.h"

namespace Platform {

inline Integer TruncToInteger(double x, Integer ifNotANumber = 0) {
  if (std::isnan(x)) return ifNotANumber;
  // 2^63 is exactly representable; anything at or beyond it is clamped.
  constexpr double limit = 9223372036854775808.0;
  if (x >= limit) return std::numeric_limits<Integer>::max();
  if (x <= -limit) return std::numeric_limits<Integer>::min();
  return static_cast<Integer>(x);
}

inline Integer FloorToInteger(double x, Integer ifNotANumber = 0) {
  return TruncToInteger(std::floor(x), ifNotANumber);
}

inline Integer CeilToInteger(double x, Integer ifNotANumber = 0) {
  return TruncToInteger(std::ceil(x), ifNotANumber);
}

// Rounds to the nearest whole number, halves away from zero.
inline Integer RoundToInteger(double x, Integer ifNotANumber = 0) {
  return TruncToInteger(std::round(x), ifNotANumber);
}

// The same conversions to int, for sizes and pixel positions.
inline int TruncToInt(double x, int ifNotANumber = 0) {
  if (std::isnan(x)) return ifNotANumber;
  if (x >= 2147483647.0) return std::numeric_limits<int>::max();
  if (x <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(x);
}

inline int RoundToInt(double x, int ifNotANumber = 0) {
  return TruncToInt(std::round(x), ifNotANumber);
}

}  // namespace Platform
