#include "plots/scattercurves.h"

#include <array>
#include <utility>

#include "platform/text.h"

namespace ScatterCurves {

namespace {

using K = ScatterCurveKind;

// One row per kind, in the menu's order.
const std::array<std::pair<K, const char*>, 16> kRows{{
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
}};

}  // namespace

const std::vector<String>& MenuItems() {
  static const std::vector<String> items = [] {
    std::vector<String> texts;
    for (const auto& row : kRows) texts.emplace_back(row.second);
    return texts;
  }();
  return items;
}

std::optional<ScatterCurveKind> Parse(const String& text) {
  for (const auto& [kind, name] : kRows) {
    if (Platform::SameText(text, name)) return kind;
  }
  return std::nullopt;
}

const String& Text(ScatterCurveKind kind) {
  const std::vector<String>& items = MenuItems();
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    if (kRows[i].first == kind) return items[i];
  }
  return items.front();
}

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
    default:
      return false;
  }
}

bool IsBinned(ScatterCurveKind kind) { return kind == K::Mean || kind == K::Median || kind == K::Density; }

}  // namespace ScatterCurves
