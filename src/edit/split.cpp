/*
 * Lays a grid of round split points over a variable's values and counts the values on each side of
 * one point. SplitGrid::Of picks the step, PointText writes a slider position as text, Point reads
 * that text back as a number, and Compute compares the values with it. Values sit in x from index
 * 1.
 */
#include "edit/split.h"

#include <cmath>

#include "data/columnwriter.h"
#include "platform/numtext.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"

namespace {

// The count of grid points of a step over [low, high].
Integer PointCount(Double low, Double high, Double step) {
  // Both ends round outwards to whole steps, so this counts the intervals: 0.3 to 9.7 at step 1
  // gives 10, for positions 0 to 10.
  return static_cast<Integer>(std::ceil(high / step) - std::floor(low / step));
}

// The fewest decimals that write the step exactly (0.25: 2, 0.2: 1, 5: 0).
Integer DecimalsOf(Double step) {
  for (Integer d = 0; d < 15; ++d) {
    const Double scaled = step * std::pow(10.0, static_cast<Double>(d));
    if (std::fabs(scaled - std::round(scaled)) <= 1e-9 * scaled) return d;
  }
  return 15;
}

}  // namespace

SplitGrid SplitGrid::Of(const std::vector<Double>& x) {
  SplitGrid g;
  if (x.size() < 2) return g;
  g.Empty = false;
  Double low = x[1], high = x[1];
  for (std::size_t i = 2; i < x.size(); ++i) {
    if (x[i] < low) low = x[i];
    else if (x[i] > high) high = x[i];
  }
  // Equal ends must stop here, as the logarithm of a zero range below would give no usable step.
  if (!(high > low)) {
    // One value: one point, at it; no step to search for.
    g.Constant = true;
    g.Value = low;
    return g;
  }
  // Starts at the largest power of ten within the range, then divides while the count times the
  // divisor stays under 100. For 3 to 40 the step goes 10, 1, 0.5 and the count 4, 37, 74; the
  // last loop cannot end below 50.
  Double step = std::pow(10.0, std::floor(std::log10(high - low)));
  Integer count = PointCount(low, high, step);
  for (const Double divisor : {10.0, 5.0, 2.0})
    while (count * static_cast<Integer>(divisor) < 100) {
      step /= divisor;
      count = PointCount(low, high, step);
    }
  g.Left = static_cast<Integer>(std::floor(low / step));
  g.Right = static_cast<Integer>(std::ceil(high / step));
  g.Count = g.Right - g.Left;
  g.Step = step;
  g.Decimals = DecimalsOf(step);
  return g;
}

String SplitGrid::PointText(Integer p) const {
  if (Empty) return String();
  if (Constant) return StoredNumberText(Value);
  const Double raw = static_cast<Double>(p + Left) * Step;
  return Platform::FormatNumber(raw, Decimals == 0 ? String("-0") : "-0." + String(Platform::Index(Decimals), '0'));
}

Double SplitGrid::Point(Integer p) const {
  if (Empty) return 0;
  if (Constant) return Value;
  // The point compared is the point shown: 3 * 0.2 is compared as 0.6.
  return Platform::TextToNumber(PointText(p));
}
SplitResult Split::Compute(const std::vector<Double>& x, const SplitGrid& grid, const SplitSettings& settings) {
  Platform::NotInPaint("Split::Compute");
  SplitResult r;
  const Integer n = Platform::UpperBound(x);
  if (grid.Empty || n == 0) return r;
  r.Made = true;
  const Integer p = settings.Point;
  const Double s = grid.Point(p);
  r.PointText = grid.PointText(p);
  for (Integer i = 1; i <= n; ++i)
    if (x[Platform::Index(i)] >= s) ++r.High;
  // A value equal to the point is already in High, so the two counts add up to n.
  r.Low = n - r.High;
  const Double t = 100.0 * static_cast<Double>(r.High) / static_cast<Double>(n);
  // Rounded to a whole percent before formatting: 2 of 3 reads 67.0% and 33.0%.
  r.HighShare = Platform::FormatNumber(std::round(t), "0.0") + "%";
  r.LowShare = Platform::FormatNumber(std::round(100 - t), "0.0") + "%";
  return r;
}
