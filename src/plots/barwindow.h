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
// (CategoricalPlots::Compute, in plots/categoricalplots.h) and marks the
// shown canvas; the canvas's paint draws the whole plot from that result,
// from an empty picture. Segments of no length and sub-bars thinner than a
// pixel are not drawn.

#include <vector>

#include "platform/controls.h"
#include "plot/plotwindow.h"
#include "plots/categoricalplots.h"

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
  // The tab in front.
  CategoricalTab ShownTab() const;
  CategoricalResult result_;
};
