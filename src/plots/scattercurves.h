#pragma once
// The curves the Bivariate Plots window fits through its pairs ("Fit
// Curve:"). The menu's texts are read into a kind in one place, Parse, which
// refuses a text that names no curve; everything else compares kinds.

#include <optional>
#include <vector>

#include "platform/types.h"

enum class ScatterCurveKind {
  None,
  JoinPoints,
  LSLinear,
  LSQuadratic,
  LSCubic,
  LSQuartic,
  LSLinearOrigin,  // "LS Linear (0,0)": the line through the origin
  Loess,
  Mean,
  Median,
  Density,
  Identity,
  Power,
  LSPower,
  Exponential,
  LSExponential,
};

namespace ScatterCurves {

// The menu's rows, in the menu's order.
const std::vector<String>& MenuItems();
// The kind a menu text names (in any letter case); nothing for a text that
// names no curve.
std::optional<ScatterCurveKind> Parse(const String& text);
// The menu text of a kind.
const String& Text(ScatterCurveKind kind);
// The least-squares fits (the "LS" rows), which can carry a band.
bool IsLeastSquares(ScatterCurveKind kind);
// The curves drawn over bins of x ("Mean", "Median", "Density").
bool IsBinned(ScatterCurveKind kind);

}  // namespace ScatterCurves
