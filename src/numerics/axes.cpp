#include "numerics/axes.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>

#include "numerics/stringroutines.h"
#include "platform/checked.h"
#include "platform/numtext.h"

namespace Numerics {
namespace {

// Written on the main thread; read there and by pictures drawn beside it,
// which a change of hue stops and draws again, so an atomic read is all the
// reading side needs.
std::atomic<Double> gHueOffset{0.77};

String DecimalsPattern(Integer d) {
  // Up to five decimals as everywhere else; a range narrower than that
  // (below about 1e-4) gets the decimals its ticks need to read differently.
  if (d <= 5) return FormatString(d);
  return "-0." + String(static_cast<std::size_t>(std::min<Integer>(d, 1100)), '0');
}

}  // namespace

void Axes(Double min, Double max, std::vector<Double>& ticks, std::vector<String>& labels,
          Integer limit) {
  const Integer m = std::max<Integer>(limit, 1);
  const double r = max - min;
  if (!(r > 0) || !std::isfinite(r)) {
    // No decade to work from: one tick at min.
    ticks.assign(1, min);
    labels.assign(1, Platform::NumberText(min));
    return;
  }
  // The quotient of logarithms is deliberately uncorrected: a range of
  // exactly 1000 works from a decade of 100.
  Integer e = Platform::FloorToInteger(std::log(r) / std::log(10.0));
  double step = std::pow(10.0, static_cast<double>(e));
  if (!std::isnormal(step / 10)) {
    // A range so narrow that a tenth of its decade is no normal number: the
    // divisions below would overflow the counts.
    ticks.assign(1, min);
    labels.assign(1, Platform::NumberText(min));
    return;
  }
  Integer n = Platform::FloorToInteger(max / step) - Platform::CeilToInteger(min / step);
  Integer k;
  if (n < 2 && 5 * n < m) {
    step /= 5;
    k = 5 * n;
  } else if (n < 4 && 2 * n <= m) {
    step /= 2;
    k = 2 * n;
  } else {
    k = n;
  }
  while (k > m) {
    step *= 2;
    k = (k + 1) / 2;
  }
  Integer lo = Platform::CeilToInteger(min / step);
  Integer hi = Platform::FloorToInteger(max / step);
  // c is -1 when no multiple of a thinned step falls inside the range (a
  // range of 1 to 6 with a limit of 1 gives a step of 8): then no tick.
  Integer c = std::max<Integer>(hi - lo, -1);
  Integer d = -Platform::FloorToInteger(std::log(step) / std::log(10.0));
  String pattern = DecimalsPattern(d);
  ticks.assign(static_cast<std::size_t>(c + 1), 0.0);
  labels.assign(static_cast<std::size_t>(c + 1), String());
  for (Integer i = 0; i <= c; ++i) {
    double t = static_cast<double>(i + lo) * step;
    ticks[static_cast<std::size_t>(i)] = t;
    labels[static_cast<std::size_t>(i)] = Platform::FormatNumber(t, pattern);
  }
}

Double HueOffset() { return gHueOffset.load(std::memory_order_relaxed); }

void SetHueOffset(Double offset) { gHueOffset.store(offset, std::memory_order_relaxed); }

Platform::Rgb GroupColour(Integer group) { return GroupColour(group, HueOffset()); }

Platform::Rgb GroupColour(Integer group, Double hueOffset) {
  if (group <= 0) return Platform::Rgb(0, 0, 0);
  if (group == 1) return Platform::Rgb::FromHsv(hueOffset, 1, 1);
  auto j = static_cast<std::uint64_t>(group - 1);
  // The place of j's highest bit (what floor(log2 j) means, without the
  // rounding of a quotient of logarithms for very large j).
  int b = std::bit_width(j) - 1;
  double step = std::pow(0.5, b + 1) +
                static_cast<double>(j - (std::uint64_t{1} << b)) * std::pow(0.5, b);
  double hue = step + hueOffset;
  if (hue > 1) hue -= 1;
  return Platform::Rgb::FromHsv(hue, 1, 1);
}

}  // namespace Numerics
