#pragma once
// The Bivariate Plots window: one continuous variable against another, each
// optionally transformed. The "Scatter" tab draws the pairs as observation
// dots with one fitted curve (per level of a categorical colour variable)
// and, for the least-squares curves, a band; "Density" a two-dimensional
// kernel density of the pair as shading and contours; "Joint CI" the joint
// 95% confidence region of the intercept and slope of the straight line.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/controls.h"
#include "platform/grid.h"
#include "plot/plotwindow.h"
#include "numerics/regression.h"
#include "plots/scattercurves.h"
#include "plots/scatterfits.h"

// What the window's menus ask the drawing for, read once per change.
struct ScatterSettings {
  String XVariable, YVariable;    // "X Variable:", "Y Variable:"
  String XTransform, YTransform;  // their transforms ("None" for none)
  ScatterCurveKind Curve = ScatterCurveKind::None;  // "Fit Curve:"
  String Intervals = "None";      // the band of a least-squares curve
  String DensityShow = "Density"; // the Density tab's "Show:"
  // The drag settings, 0..1: the horizontal one sets the Loess span and the
  // number of bins, the vertical one the bandwidth of the bins' densities.
  double XSlider = 0.5, YSlider = 0.5;
  bool operator==(const ScatterSettings&) const = default;
};

// One set of pairs (all of them, or one colour level's) and the curve chosen
// fitted through them. Arrays are 1-based.
struct ScatterCurve {
  Platform::Rgb Colour{0, 0, 0};
  // The pairs; sorted by x for "Loess".
  std::vector<double> X = std::vector<double>(1, 0.0), Y = std::vector<double>(1, 0.0);
  bool Drawn = false;  // there is a curve to draw
  // Least squares: the fit on its scale, and for "LS Power" and
  // "LS Exponential" the pairs on that scale.
  enum class Scale { Linear, LogLog, LogY } FitScale = Scale::Linear;
  std::shared_ptr<RegressionSolution> Fit;
  std::vector<double> FX = std::vector<double>(1, 0.0), FY = std::vector<double>(1, 0.0);
  // "Power" (a·x^b) and "Exponential" (a·e^(b·x)).
  double A = 0, B = 0;
  // "Mean", "Median": each bin's centre and summary, bins without pairs left out.
  std::vector<double> BinX = std::vector<double>(1, 0.0), BinY = std::vector<double>(1, 0.0);
  // "Density": per bin its density curve, alternating x and y from element 1.
  std::vector<std::vector<double>> Densities;
  String Text;  // what this curve puts beside the plot (its equation, span or bins)
};

// What the Scatter tab shows, from the data set and the settings alone.
struct ScatterResult {
  std::vector<double> X = std::vector<double>(1, 0.0), Y = std::vector<double>(1, 0.0);  // every pair read
  std::vector<Integer> Map = std::vector<Integer>(1, 0);  // the observation of each pair
  String XLabel, YLabel;
  double Xmin = 0, Xmax = 0, Ymin = 0, Ymax = 0;  // of the pairs read
  bool ZeroXVariability = false;  // all x equal: no curve
  std::vector<ScatterCurve> Curves;  // one, or one per level of a categorical colour variable
  String Equation;   // the text beside the plot
  String Bandwidth;  // "Bandwidth = ..." of the last bin density, or empty
  double Alpha = 0.05;  // the data set's confidence level's, for the bands
};

// What the Density tab shows: the pairs' range, the smoothed grid of their
// density (and of the colour values under a numeric colouring), and its
// largest value over the inner cells.
struct ScatterDensity {
  bool Drawable = false;  // there are pairs
  double Xmin = 0, Xmax = 0, Ymin = 0, Ymax = 0;
  Grid<double> Density;
  bool ColourShading = false;
  Grid<double> Colour;
  double Most = 0;
  std::optional<String> Msg;  // what the tab says of the colouring (nothing: no pairs)
};
namespace Scatter {

// The pairs and the curves fitted through them, from the data set and the
// settings alone.
ScatterResult Compute(const DataWindow& data, const ScatterSettings& settings);

}  // namespace Scatter

namespace ScatterPlots {

// The Density tab's numbers. The binned and transformed pairs (and colour
// values, under a numeric colouring) are made again when `fresh` or not yet
// made, and kept in `pairs` and `colours` for the next change of bandwidth.
ScatterDensity ComputeDensity(const DataWindow& data, const ScatterSettings& settings, bool fresh, Grid<double>& pairs,
                              Grid<double>& colours);
// The Joint CI tab's region, from the untransformed pairs.
ScatterFits::JointRegion ComputeJoint(const DataWindow& data, const ScatterSettings& settings);

}  // namespace ScatterPlots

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

  // --- Drawing (the canvases' paint handlers)
  void DrawScatterPlot(Platform::Surface& g);
  void DrawDensityPlot(Platform::Surface& g);
  // One curve of the result in its colour; grid holds its values at the
  // grid points when they were found beforehand (FitAlongGrid), or nothing.
  void DrawFit(const ScatterCurve& curve, const std::vector<double>& grid = {});
  // Pair i is observation observations(i).
  void DrawPoints(const std::vector<double>& x, const std::vector<double>& y,
                  const std::vector<Integer>& observations);
  void DrawJointCI();
  // The result of the controls for the tab shown (the Scatter tab's only
  // when its settings or the data changed), and the texts that go with it.
  void Recompute();
  // The band of "LS Linear" or (power) "LS Power" from resampled lines.
  void DrawBootstrapIntervals(const std::vector<double>& x, const std::vector<double>& y, bool power, double alpha);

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
  ScatterSettings Shown;  // the settings of the last result
  String ShownTab;        // the tab it was computed for
  // The scatter tab's last result and the settings it is of: a repaint
  // with the same settings and data draws it again without computing.
  ScatterResult Computed;
  ScatterSettings ComputedFor;
  bool ComputedStale = true;
  // The Density and Joint CI tabs' last results.
  ScatterDensity DensityShown;
  ScatterFits::JointRegion JointShown;
  ScatterFits Fits;  // the bootstrap lines of the last band drawn
  bool UpdateDensity = false;
  bool ZeroXVariability = false;  // of the last result
  Grid<double> kTransformDensity;
  Grid<double> kTransformColourDensity;

  static const std::vector<String>& TransformItems();

 private:
  void CurveChanged();
  void FillVariableMenu(Platform::ChoiceMenu& menu, bool keep);
  void DrawBinEdges();
  void ComputeDensityTab();
  // The plot's ranges and its two axes, the vertical first.
  void Axes(double xmin, double xmax, const String& xTitle, double ymin, double ymax, const String& yTitle);
  void DrawLeastSquares(const ScatterCurve& curve, const std::vector<double>& grid);
  // The x of the grid points a curve is drawn through (every 5 pixels), and
  // the curve through the values at them.
  std::vector<double> GridXs() const;
  void DrawGridCurve(const std::function<double(double)>& f);
  void DrawGridValues(const std::vector<double>& xs, const std::vector<double>& ys);
  // Whether a level's least-squares curve is a straight line on the plot.
  bool StraightLine(const ScatterCurve& curve) const;
  // With many levels, their curves' values at the grid points of the plot as
  // drawn now, found on threads before any curve is drawn: one list a curve,
  // empty for a curve drawn without them (and all empty with few levels).
  std::vector<std::vector<double>> FitAlongGrid(const std::vector<ScatterCurve>& curves) const;
};
