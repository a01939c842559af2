#pragma once
// The Bivariate Plots window: one continuous variable against another, each
// optionally transformed. The "Scatter" tab draws the pairs as observation
// dots with one fitted curve (per level of a categorical colour variable)
// and, for the least-squares curves, a band; "Density" a two-dimensional
// kernel density of the pair as shading and contours; "Joint CI" the joint
// 95% confidence region of the intercept and slope of the straight line.

#include <functional>
#include <memory>
#include <vector>

#include "platform/controls.h"
#include "platform/grid.h"
#include "plot/plotwindow.h"
#include "plots/scatterfits.h"

// What the window's menus ask the drawing for, read once per paint.
struct ScatterSettings {
  String XVariable, YVariable;    // "X Variable:", "Y Variable:"
  String XTransform, YTransform;  // their transforms ("None" for none)
  String Curve = "None";          // "Fit Curve:"
  String Intervals = "None";      // the band of a least-squares curve
  String DensityShow = "Density"; // the Density tab's "Show:"
};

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
  // The curve chosen in Curve through one set of pairs (all of them, or one
  // level's) in the given colour; label is the x axis title.
  void DrawFit(std::vector<double>& x, std::vector<double>& y, const Platform::Rgb& colour,
               const String& label);
  void DrawPoints(const std::vector<double>& x, const std::vector<double>& y,
                  const std::vector<Integer>& observations);
  void DrawJointCI();
  // The band of "LS Linear" or (power) "LS Power" from resampled lines.
  void DrawBootstrapIntervals(const std::vector<double>& x, const std::vector<double>& y, bool power);
  // The local line at x0 for the current span, which AlphaText then shows.
  double LoessFit(const std::vector<double>& x, const std::vector<double>& y, double x0);
  // The bin summary for the curve chosen ("Mean", otherwise the median).
  bool BinMean(const std::vector<double>& x, const std::vector<double>& y, double lo, double hi,
               bool last, double& value);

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
  ScatterSettings Shown;  // the settings of the paint under way
  ScatterFits Fits;  // the bootstrap lines of the last band drawn
  bool UpdateDensity = false;
  bool ZeroXVariability = false;
  Grid<double> kTransformDensity;
  Grid<double> kTransformColourDensity;

  static const std::vector<String>& CurveItems();
  static const std::vector<String>& TransformItems();

 private:
  void CurveChanged();
  void FillVariableMenu(Platform::ChoiceMenu& menu, bool keep);
  // The axis title: the variable, or the transform of the variable.
  static String AxisLabel(const String& variable, const String& transform);
  void DrawBinEdges();
  void DrawLeastSquares(std::vector<double>& x, std::vector<double>& y, const Platform::Rgb& colour,
                        const String& label);
  // The upper edge of bin i of k over the plot's x range.
  double BinEdge(Integer i, Integer k) const;
  void DrawGridCurve(const std::function<double(double)>& f);
};
