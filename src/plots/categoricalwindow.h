#pragma once
// The Categorical Plots window: one categorical variable of the data set on
// two tabs, through one plot object.
//
//   "Bar"   one bar per level, its length the level's count (or, with
//           "Proportions", its share of the total), vertical or, after
//           Edit > Swap Axes, horizontal. No colouring: black bars. A
//           numeric colour variable: each bar in the shade of its
//           observations' mean colour value, those without a value as a
//           blue stretch at the base. A categorical colour variable: each
//           bar broken down by the colour levels, stacked ("Stack") or side
//           by side; proportions are then shares within each level.
//   "Area"  one cell per level with observations, packed from the left, in
//           each a bar whose length or a square whose area ("Shape:") grows
//           with the count; "Split:" makes it a grid with one row per level
//           of a second variable, all cells on the scale of the fullest.
//
// A change of a control or of the data computes the result once
// (CategoricalPlots::Compute: the variables looked up by their menu texts,
// the levels tallied) and marks the shown canvas; the canvas's paint draws
// the whole plot from that result, from an empty picture.
//
// Combinations of levels are tallied as they occur (LevelTally), so an
// identifier-like colour or split variable costs memory in proportion to the
// observations, never levels × levels; segments of no length and sub-bars
// thinner than a pixel are not drawn.

#include <optional>
#include <vector>

#include "platform/controls.h"
#include "plot/plotwindow.h"
#include "plots/categoricalcolours.h"
#include "plots/categoricaltally.h"

// What the controls ask of one drawing.
struct CategoricalSettings {
  String Variable;         // "Variable:"
  String Split = "None";   // "Split:" (the Area tab)
  String Shape = "Bar";    // "Shape:" (the Area tab), "Bar" or "Square"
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

CategoricalResult Compute(const DataWindow& data, const CategoricalSettings& settings);

}  // namespace CategoricalPlots

class BarWindow : public PlotWindow {
 public:
  explicit BarWindow(DataWindow& data);

  // --- Fields set by each computation
  bool PlotHorizontal = false;
  // The plotted variable among the categorical variables; 0 for none, also
  // for one that is no longer a grouping variable.
  Integer VID = 0;
  Integer KID = 0;  // always 0: the area plot counts observations
  // The split variable; 0 for "None", a name no longer listed, or one no
  // longer a grouping variable.
  Integer GID = 0;
  std::vector<String> Group = std::vector<String>(1);  // level texts of VID from element 1
  Integer Groups = 0;

  // --- Controls
  Platform::TabStrip* PlotPanel = nullptr;
  PlotCanvas* BarChart = nullptr;
  Platform::TickBox* ProportionBox = nullptr;
  PlotCanvas* AreaCanvas = nullptr;
  Platform::ChoiceMenu* AreaMenu = nullptr;
  Platform::TextLabel* StaticText2 = nullptr;
  Platform::TickBox* StackBox = nullptr;
  Platform::ChoiceMenu* GroupMenu = nullptr;
  Platform::TextLabel* StaticText5 = nullptr;
  Platform::ChoiceMenu* VariableMenu = nullptr;
  Platform::TextLabel* StaticText1 = nullptr;

  // Clears the plot and marks the shown tab's canvas.
  void DrawPlot() override;
  // A control or the data changed: computes the result and redraws.
  void Changed();
  void UpdateWindow() override;

  // The canvases' paint handlers.
  void DrawBarChart(Platform::Surface& g);
  void DrawAreaPlot(Platform::Surface& g);

  CategoricalSettings Settings() const;

  // The drawings of a result, on a plot whose target has the canvas's size.
  static void DrawBars(PlotClass& plot, const CategoricalResult& result);
  static void DrawArea(PlotClass& plot, const CategoricalResult& result);

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  void EditSwapAxes() override;
  void OnResizeStep() override { DrawPlot(); }
  void OnResizeDone() override { DrawPlot(); }

 private:
  void StackBoxShown();
  CategoricalResult result_;
};
