/*
 * Pairs each AxisTransform with its menu text in one table, which serves the menu rows, parsing
 * and axis titles alike, so they cannot disagree.
 */
#include "plots/axistransforms.h"

#include "plots/menurows.h"

namespace AxisTransforms {

namespace {

using T = AxisTransform;

const MenuRows<T, 10>& Rows() {
  // Built on the first call and kept until the program ends, so references to it stay valid.
  static const MenuRows<T, 10> rows({{
      {T::None, "None"},
      {T::Ln, "Ln"},
      {T::Log10, "Log10"},
      {T::Exp, "Exp"},
      {T::Exp10, "Exp10"},
      {T::Reciprocal, "Reciprocal"},
      {T::SquareRoot, "Square Root"},
      {T::Square, "Square"},
      {T::CubeRoot, "Cube Root"},
      {T::Cube, "Cube"},
  }});
  return rows;
}

}  // namespace

const std::vector<String>& MenuItems() { return Rows().Texts(); }

std::optional<AxisTransform> Parse(const String& text) { return Rows().Parse(text); }

const String& Text(AxisTransform transform) { return Rows().Text(transform); }

String Label(const String& variable, AxisTransform transform) {
  if (transform == AxisTransform::None) return variable;
  // SquareRoot of "Age" gives "Square Root(Age)".
  return Text(transform) + "(" + variable + ")";
}

}  // namespace AxisTransforms
