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

// The two variables and the operation the menus name.
struct CombineSettings {
  String X;                  // XMenu
  String Operation = "X-Y";  // CombineMenu: "X-Y", "X/Y", "X+Y" or "X*Y"
  String Y;                  // YMenu
};

// The new column.
struct CombineResult {
  String Heading;              // X, the operator and Y ("Height/Weight")
  std::vector<String> Cells;   // by observation, from 1
};

namespace Combine {
CombineResult Compute(const DataWindow& data, const CombineSettings& settings);
}  // namespace Combine
