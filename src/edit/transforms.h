#pragma once
// The column the Transform dialog writes: one transformation of one variable
// of a data set, as cell texts by observation.
//
//   numeric variable
//   "Ln" log x (x > 0)          "Log10" log10 x (x > 0)   "Log10+1" log10(1 + x) (x > -1)
//   "Exp" e^x                   "Exp10" 10^x              "Square Root" sqrt x (x >= 0)
//   "Square" x^2   "Cube" x^3   "Cube Root" the real cube root (-8 gives -2)
//   "Reciprocal" 1/x (x != 0)   "Rank" average ranks of the values in the slice
//   "Standard" (x - mean) / sd over the values in the slice
//   categorical variable
//   "Code"  the level's place in the level list, from 0 ("No" before "Yes")
//   "Days"  days from the earliest date of the column (a time of day adds
//           its fraction)
//
// Cells hold the value as a stored number is written (StoredNumberText: at
// most 10 significant figures, whole numbers in full). A missing
// value, a value outside the domain and a result that is not a finite
// number (an overflow, a standard deviation of 0) give an empty cell; the
// last are counted, so that the dialog can say so.

#include <vector>

#include "data/datawindow.h"
#include "platform/types.h"

namespace Transforms {

// The transformations of the menu, numeric then categorical, in its order.
enum class Transformation {
  Ln, Log10, Log10Plus1, Exp, Exp10, SquareRoot, Square, CubeRoot, Cube, Reciprocal, Rank, Standard, Reliability,
  Code, Days
};

// The transformation a menu text names ("Log10", "Square Root", "Code"); a
// text that names none is refused with std::invalid_argument.
Transformation TransformationFromText(const String& text);
// The menu text of a transformation ("Log10+1").
String TransformationText(Transformation transform);

// The transformations offered for a numeric and for a categorical variable,
// as the menu shows them, in its order, and the row each menu starts on.
const std::vector<String>& NumericNames();
const std::vector<String>& CategoricalNames();
inline constexpr Integer kNumericDefault = 1;      // "Log10"
inline constexpr Integer kCategoricalDefault = 0;  // "Code"

// The heading of the result column: "Log10(Height)".
String Heading(Transformation transform, const String& variable);

struct Column {
  std::vector<String> Cells = std::vector<String>(1);  // by observation, 1-based
  // Values whose result was not a finite number, their cells left empty.
  Integer NotFinite = 0;
  // False for a transformation that writes nothing ("Reliability", one for
  // the other kind of variable, an unknown variable).
  bool Written = false;
};

// What the Transform dialog asks for.
struct TransformSettings {
  String Variable;                                     // XMenu, a name of the data set
  Transformation Transform = Transformation::Log10;  // TMenu
};

// The column for the variable and transformation.
Column Compute(const DataWindow& data, const TransformSettings& settings);

}  // namespace Transforms
