#pragma once
// The computation behind the Categorical Plots window, apart from the
// window: the variables of the settings looked up by their menu texts and
// their levels tallied, for the bar chart and the area plot.
//
// Combinations of levels are tallied as they occur (LevelTally), so an
// identifier-like colour or split variable costs memory in proportion to the
// observations, never levels × levels.

#include <optional>
#include <vector>

#include "data/datawindow.h"
#include "platform/types.h"
#include "plots/categoricalcolours.h"
#include "plots/categoricaltally.h"

// The two tabs of the window.
enum class CategoricalTab { Bar, Area };
// What each cell of the area plot holds ("Shape:").
enum class AreaShape { Bar, Square };

// What the controls ask of one drawing.
struct CategoricalSettings {
  String Variable;                   // "Variable:"
  std::optional<String> Split;       // "Split:" (the Area tab); nothing for its "None" row
  AreaShape Shape = AreaShape::Bar;  // "Shape:" (the Area tab)
  bool Proportions = false;
  bool Stack = false;
  bool Horizontal = false;  // bar chart orientation
};
// Counts by level of one variable, with the colour variable's share.
struct LevelCounts {
  std::vector<double> Count;     // observations at each level
  std::vector<Integer> Coloured;  // of those, with a colour value (all without a numeric colouring)
  std::vector<double> Shade;     // sum of the colour values (numeric colouring)
  double Total = 0;
  double Maximum = 0;
};

// The cells of the charted variable (rows) against the colour levels
// (columns) that occur, by row, in colour level order; with the row totals.
struct ColourTable {
  std::vector<std::vector<LevelTally::Cell>> Rows;
  std::vector<double> RowTotal;
  double Total = 0;
};

// What the data give for the settings; arrays from element 1.
struct CategoricalResult {
  CategoricalSettings Shown;  // the settings of the result
  // The variable's column has not been read yet: nothing is drawn and the
  // "Stack" box stays as it is.
  bool Unread = false;
  Integer Variable = 0, Split = 0;  // the grouping variables (0: none)
  Integer Levels = 0, SplitLevels = 0;
  std::vector<String> Names = std::vector<String>(1), SplitNames = std::vector<String>(1);
  CategoricalColours::Colouring Colour;
  LevelCounts Counts;  // by level of the variable
  ColourTable Table;   // under a categorical colouring
  // Whether the "Stack" box is to show (nothing: leave it as it is).
  std::optional<bool> StackShown;
  // The split area plot: the cells by (split level, level), the coloured
  // cells in the same order, the totals of the rows and the columns, and
  // the fullest cell.
  std::vector<LevelTally::Cell> Cells, ColouredCells;
  std::vector<double> RowTotal, ColumnTotal;
  double MostInCell = 0;
};

namespace CategoricalPlots {

// The tab a tab's caption names, and the shape a "Shape:" row names (in any
// letter case); std::invalid_argument for a text that names none.
CategoricalTab TabFromText(const String& caption);
AreaShape ShapeFromText(const String& text);

// The result of the settings: the levels of the variable and of the split
// variable, tallied by the data set's colouring.
CategoricalResult Compute(const DataWindow& data, const CategoricalSettings& settings);

// The fewest observations a core counts (a test seam: fewer share a small
// data set out in parts).
inline constexpr Integer kObservationsPerPart = Integer{1} << 15;
inline Integer ObservationsPerPart = kObservationsPerPart;

}  // namespace CategoricalPlots

