#pragma once
// The Bivariate Plots window: one continuous variable against another, each
// optionally transformed. The "Scatter" tab draws the pairs as observation
// dots with one fitted curve (per level of a categorical colour variable)
// and, for the least-squares curves, a band; "Density" a two-dimensional
// kernel density of the pair as shading and contours; "Joint CI" the joint
// 95% confidence region of the intercept and slope of the straight line.
//
// On a large data set the tab's numbers are worked out beside the window
// from a copy of the variables they read: the plot is empty and the pointer
// shows the work until they come; a new choice or closing the window stops
// it.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/besidework.h"
#include "platform/controls.h"
#include "platform/grid.h"
#include "plot/plotwindow.h"
#include "plots/scatter.h"
#include "plots/scatterfits.h"
#include "plots/scatterplots.h"

class ScatterWindow : public PlotWindow {
 public:
  explicit ScatterWindow(DataWindow& data);

  // --- Window events
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  // After a data change: the variable menus, keeping their choices.
  void RefillMenus() override;
  void EditSwapAxes() override;
  bool OnKey(const Platform::KeyPress& key) override;

  // Marks the density grids stale and every canvas for repainting.
  void UpdateWindow() override;

  // --- Drawing: the picture of the tab shown, made whenever its result or
  // the canvas's size changes; the canvases' paints show it.
  void Redraw();
  void DrawScatterPlot();
  void DrawDensityPlot();
  // One curve of the result in its colour, through its values along the
  // plot's columns.
  void DrawFit(const ScatterCurve& curve);
  // Pair i is observation observations(i).
  void DrawPoints(const std::vector<double>& x, const std::vector<double>& y,
                  const std::vector<Integer>& observations);
  void DrawJointCI();
  // The result of the controls for the tab shown (the Scatter tab's only
  // when its settings or the data changed), the texts that go with it, and
  // the picture.
  void Recompute();
  // Whether the numbers of the tab shown are being worked out beside.
  bool Computing() const { return work_.Running(); }

  // --- Controls
  Platform::TextLabel* StaticText1 = nullptr;
  Platform::ChoiceMenu* YVariableMenu = nullptr;
  Platform::TextLabel* StaticText2 = nullptr;
  Platform::ChoiceMenu* XVariableMenu = nullptr;
  Platform::TextLabel* StaticText3 = nullptr;
  Platform::ChoiceMenu* YTransformMenu = nullptr;
  Platform::TextLabel* StaticText4 = nullptr;
  Platform::ChoiceMenu* XTransformMenu = nullptr;
  Platform::TabStrip* PlotPanel = nullptr;
  PlotCanvas* ScatterCanvas = nullptr;
  Platform::TextLabel* AlphaText = nullptr;
  Platform::TextLabel* StaticText5 = nullptr;
  Platform::ChoiceMenu* Curve = nullptr;
  Platform::TextLabel* BandwidthText = nullptr;
  Platform::TextLabel* IntervalsText = nullptr;
  Platform::ChoiceMenu* IntervalsMenu = nullptr;
  PlotCanvas* DensityCanvas = nullptr;
  Platform::TextLabel* MsgText = nullptr;
  Platform::TextLabel* DensityText = nullptr;
  Platform::ChoiceMenu* DensityMenu = nullptr;
  PlotCanvas* JointCanvas = nullptr;

  // --- State read by the drawing
  ScatterSettings Settings() const;
  // The tab on show, from its caption.
  ScatterTab TabShown() const;
  ScatterSettings Shown;  // the settings of the last result
  ScatterTab ShownTab = ScatterTab::Scatter;  // the tab it was computed for
  // The scatter tab's last result and the settings it is of: a repaint
  // with the same settings and data draws it again without computing.
  ScatterResult Computed;
  ScatterSettings ComputedFor;
  bool ComputedStale = true;
  // The width of the scatter plot as last laid out, between the ends of its
  // horizontal axis: the columns its curves are worked out along.
  Integer PlotColumns = 0;
  // The Density and Joint CI tabs' last results.
  ScatterDensity DensityShown;
  ScatterFits::JointRegion JointShown;
  bool UpdateDensity = false;
  bool ZeroXVariability = false;  // of the last result
  Grid<double> kTransformDensity;
  Grid<double> kTransformColourDensity;

  static const std::vector<String>& TransformItems();

 protected:
  // What is copied or saved is the plot of the choices shown.
  void EditCopy() override;
  void FileSave() override;
  void OnLeaving() override { work_.Stop(); }

 private:
  // The numbers of one tab, as the work beside gives them.
  struct TabNumbers {
    ScatterResult Scatter;
    ScatterDensity Density;
    Grid<double> Pairs, Colours;  // the Density tab's binned pairs, kept for the next bandwidth
    ScatterFits::JointRegion Joint;
  };
  // Whether the tab shown's numbers are worked out beside on a large data
  // set: when they are needed afresh (not only along the plot's columns),
  // and not the bootstrap band's.
  bool NumbersBeside() const;
  // Works the tab's numbers out beside from a copy of the variables they read.
  void StartWork();
  // Takes the numbers of the tab shown and draws them, with its texts.
  void TakeScatter(ScatterResult result);
  void TakeDensity(ScatterDensity result);
  void ShowComputed();
  // The Scatter tab's plot cleared with its axes for the result, which sets
  // PlotColumns; false when there are no pairs to plot.
  bool LayOutScatter();
  void CurveChanged();
  void FillVariableMenu(Platform::ChoiceMenu& menu, bool keep);
  void DrawBinEdges();
  void ComputeDensityTab();
  // The plot's ranges and its two axes, the vertical first.
  void Axes(double xmin, double xmax, const String& xTitle, double ymin, double ymax, const String& yTitle);
  // The Scatter tab's result for Shown: computed when the settings or the
  // data changed, only worked out along the columns again when the plot's
  // width alone did.
  void ComputeScatterTab();
  void OnResizeStep() override;
  void OnResizeDone() override;
  void DrawLeastSquares(const ScatterCurve& curve);
  // The polyline through the values at the columns' x.
  void DrawGridValues(const std::vector<double>& xs, const std::vector<double>& ys);
  // A band's two limits, segment by segment, the first one first.
  void DrawBand(const std::vector<double>& xs, const std::vector<double>& first, const std::vector<double>& second);
  // Whether a level's least-squares curve is a straight line on the plot.
  bool StraightLine(const ScatterCurve& curve) const;

  BesideWork::Job work_{*this};
};
