/*
 * Ties each curve kind to its menu text through one table, which the list of items, the parser and
 * the text lookup all read, so the three cannot drift apart. Two predicates then group the kinds
 * for callers, and a kind in neither group gets false from both.
 */
#include "plots/scattercurves.h"

#include "plots/menurows.h"

namespace ScatterCurves {

namespace {

using K = ScatterCurveKind;

// One row per kind, in the menu's order.
const MenuRows<K, 16>& Rows() {
  static const MenuRows<K, 16> rows({{
      {K::None, "None"},
      {K::JoinPoints, "Join Points"},
      {K::LSLinear, "LS Linear"},
      {K::LSQuadratic, "LS Quadratic"},
      {K::LSCubic, "LS Cubic"},
      {K::LSQuartic, "LS Quartic"},
      {K::LSLinearOrigin, "LS Linear (0,0)"},
      {K::Loess, "Loess"},
      {K::Mean, "Mean"},
      {K::Median, "Median"},
      {K::Density, "Density"},
      {K::Identity, "Identity"},
      {K::Power, "Power"},
      {K::LSPower, "LS Power"},
      {K::Exponential, "Exponential"},
      {K::LSExponential, "LS Exponential"},
  }});
  return rows;
}

}  // namespace

const std::vector<String>& MenuItems() { return Rows().Texts(); }

std::optional<ScatterCurveKind> Parse(const String& text) { return Rows().Parse(text); }

const String& Text(ScatterCurveKind kind) { return Rows().Text(kind); }

bool IsLeastSquares(ScatterCurveKind kind) {
  switch (kind) {
    case K::LSLinear:
    case K::LSQuadratic:
    case K::LSCubic:
    case K::LSQuartic:
    case K::LSLinearOrigin:
    case K::LSPower:
    case K::LSExponential:
      return true;
    // A new least-squares kind has to be listed above. Left to this default it would get no band,
    // and ScatterDrawing::DrawFit would not pass it to DrawLeastSquares.
    default:
      return false;
  }
}

bool IsBinned(ScatterCurveKind kind) { return kind == K::Mean || kind == K::Median || kind == K::Density; }

}  // namespace ScatterCurves
