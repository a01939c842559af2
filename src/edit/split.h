#pragma once
// The computation of the Split dialog: the grid of split points of a
// numeric variable's values, and how many of them lie at or above a point
// of it and below it.
//
// The grid's points are whole multiples of a step of 1, 2 or 5 times a
// power of ten chosen so that at least 50 points cover the values; a
// constant variable has the one point at its value.

#include <vector>

#include "platform/types.h"

// The grid of split points of a set of values.
struct SplitGrid {
  Integer Left = 0;    // the lowest point is Left * Step
  Integer Right = 0;
  Integer Count = 0;   // Right - Left: the slider's maximum
  Double Step = 0;
  Integer Decimals = 0;  // that the step needs (0.25: 2)
  bool Constant = false;
  Double Value = 0;      // the one point of a constant variable
  bool Empty = true;     // no values: no grid

  static SplitGrid Of(const std::vector<Double>& x);
  // The point at slider position p, as shown, and its text.
  Double Point(Integer p) const;
  String PointText(Integer p) const;
};

// What the sheet splits.
struct SplitSettings {
  String Variable;    // VariableMenu
  Integer Point = 0;  // SplitSlider: the grid point values at or above which are "Yes"
};

// The values split at the chosen point.
struct SplitResult {
  bool Made = false;           // there are values and a grid to split them on
  String PointText;            // SplitText: the point as shown
  Integer High = 0, Low = 0;   // how many values lie at or above it, below it
  String HighShare, LowShare;  // their shares, "62.0%"
};

namespace Split {
// The split of the values x(1..n) on their grid at the settings' point.
SplitResult Compute(const std::vector<Double>& x, const SplitGrid& grid, const SplitSettings& settings);
}  // namespace Split
