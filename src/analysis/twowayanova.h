#pragma once
// The computations of the Two-Way ANOVA window (Analyze > "Two-Way ANOVA"):
// a continuous response by a row factor and a column factor with their
// interaction, each factor fixed or random.
//
//   input                                        ANOVABox shows
//   a variable not found                         nothing
//   no observation in the slice with all three   which variable has none (or
//                                                that none has all three)
//   a factor with fewer than 2 levels holding    that it has one level
//   counted observations
//   cells of unequal counts (an empty cell, or   the single row "Unbalanced"
//   the same variable for rows and columns)
//   n >= 2 in every cell                         titles, row factor, column
//                                                factor, "Interaction",
//                                                "Error", "Total"
//   n = 1 in every cell                          the same without "Error"; both
//                                                factors over the interaction,
//                                                no F for the interaction
//
// A factor's F is over the error mean square when the other factor is fixed
// and there are error degrees of freedom, else over the interaction's; the
// interaction's F is over the error's. An F whose denominator sum of squares
// is 0 is left empty.
//
// In a balanced layout every type of sums of squares gives the same table;
// the sums of squares here are sums of squared deviations of cell, row and
// column means about each other and of the values about their cell means,
// every one taken from a value of the data first, so data far from zero
// keep their digits and no sum of squares is negative.
//
// The fits of the residuals are the cell means, for unbalanced layouts too;
// the residual standard deviation is that of the cell-means model of this
// computation (NaN when every cell holds one value).

#include <vector>

#include "analysis/residualvalues.h"
#include "analysis/resultrows.h"
#include "data/datawindow.h"
#include "platform/types.h"

struct TwoWayAnovaSettings {
  String Variable;             // the text shown by VariableMenu
  String Rows;                 // RowsMenu
  String Columns;              // ColumnsMenu
  bool RowsRandom = false;     // RowTypeMenu shows "Random"
  bool ColumnsRandom = false;  // ColumnTypeMenu shows "Random"
};

// RowTypeMenu / ColumnTypeMenu: "Random" or "Fixed" (letter case ignored);
// a text that is neither is refused with std::invalid_argument.
bool FactorIsRandom(const String& typeMenuText);

// One line of the table: df and SS always, MS, F and P when computed.
struct AnovaLine {
  Integer Df = 0;
  Double SS = 0, MS = 0;
  bool HasF = false;
  Double F = 0, P = 0;
};

struct TwoWayAnovaResult {
  bool Found = false;  // all three variables found
  Integer VariableID = 0, RowID = 0, ColumnID = 0;
  // The labels beside the type menus: the factor's name and ":".
  String RowsCaption, ColumnsCaption;

  Integer R = 0, C = 0;  // levels of each factor holding counted observations
  Integer N = 0;         // counted observations
  Integer PerCell = 0;   // n of a balanced layout
  bool Balanced = false;
  bool Analysed = false;  // the table of a balanced layout with r, c >= 2
  AnovaLine RowLine, ColumnLine, Interaction, Error, Total;
  bool HasError = false;  // error df above 0

  // ANOVABox: 6 columns, row 0 the titles; or the single row "Unbalanced";
  // or no rows, and then Message says why when the variables were found.
  ResultTable Table;
  String Message;

  // For the residuals: each counted value's cell mean and residual, and the
  // residual standard deviation of this computation.
  ObservationFits Fitted;
};

namespace TwoWayAnova {
TwoWayAnovaResult Compute(const DataWindow& data, const TwoWayAnovaSettings& settings);
}  // namespace TwoWayAnova

inline constexpr const char* kUnbalanced = "Unbalanced";
