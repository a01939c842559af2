#pragma once
// The re-expressions offered by the plots' transform menus ("None", "Ln",
// "Log10", "Exp", "Exp10", "Reciprocal", "Square Root", "Square", "Cube
// Root", "Cube"), read from the menu's text once into an AxisTransform.

#include <optional>
#include <vector>

#include "platform/types.h"

enum class AxisTransform { None, Ln, Log10, Exp, Exp10, Reciprocal, SquareRoot, Square, CubeRoot, Cube };

namespace AxisTransforms {

// The menu's rows, in the menu's order.
const std::vector<String>& MenuItems();
// The transform a menu text names (in any letter case); nothing for a text
// that names none.
std::optional<AxisTransform> Parse(const String& text);
// The menu text of a transform: also the name the data extraction applies.
const String& Text(AxisTransform transform);
// The axis title: the variable, or transform(variable).
String Label(const String& variable, AxisTransform transform);

}  // namespace AxisTransforms
