#pragma once
// The computation of the Combine dialog: a column computed row by row from
// two numeric variables X and Y.
//
//   "X-Y"  x - y      "X+Y"  x + y      "X*Y"  x * y
//   "X/Y"  x / y, missing where y is 0
//
// The column is named X, the operator and Y with no blanks ("Height/Weight").
// A row where either value is missing, or whose result is not a finite
// number, gets an empty cell; the others hold the value as every stored
// number is written (StoredNumberText).

#include <vector>

#include "data/datawindow.h"
#include "platform/types.h"

namespace Combine {

// The operations of the CombineMenu, in its order.
enum class Operation { Difference, Quotient, Sum, Product };

// The operation a CombineMenu text names ("X-Y", "X/Y", "X+Y", "X*Y"); a text
// that names none is refused with std::invalid_argument.
Operation OperationFromText(const String& text);

}  // namespace Combine

// The two variables and the operation the menus name.
struct CombineSettings {
  String X;                                                       // XMenu
  Combine::Operation Operation = Combine::Operation::Difference;  // CombineMenu
  String Y;                                                       // YMenu
};

// The new column.
struct CombineResult {
  String Heading;              // X, the operator and Y ("Height/Weight")
  std::vector<String> Cells;   // by observation, from 1
};

namespace Combine {
CombineResult Compute(const DataWindow& data, const CombineSettings& settings);
}  // namespace Combine
