#pragma once
// The Univariate Plots window: one continuous variable of a data set,
// optionally transformed and split by a categorical variable, drawn on five
// tabs, with a fitted lifetime model over the plots that can carry one.
//
// What each tab shows, for each kind of input:
//
// | tab       | no values        | one value / all equal          | split (GID > 0)                  |
// |-----------|------------------|--------------------------------|----------------------------------|
// | Dot       | nothing drawn    | range widened around the value | one strip per level, labelled    |
// | Histogram | nothing drawn    | one bar over the widened range | bars of all values (not divided) |
// | Density   | nothing drawn    | one bump over the widened range| as unsplit; levels by colouring  |
// | Box       | empty plot       | a box collapsed onto the value | one box per level, labelled      |
// | Quantile  | empty plot       | points at one position         | every level with its own scores  |
//
// Every change of a control or of the data extracts afresh (Recompute): the
// values X in the transform chosen, inside the slice, finite only, with the
// observation of each in XObs, the level of each in Group, and, in one pass,
// the values of each level (LevelValues) and their observations (LevelObs).
// The chosen model is fitted to the values each tab plots (FitModel): it is
// refitted whenever these change (variable, transform, split, model, slice,
// level order, an edit) and never on a paint that changed none. A sample that cannot be
// fitted draws no model; the whole sample's failure is written in the plot.

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/controls.h"
#include "plot/plotwindow.h"
#include "plots/univariatelayout.h"

// One fitted model: the parameters in the order of the model's list
// (element 0 the fit's "Error"), and whether there is a fit at all.
struct UnivariateFit {
  String Level;  // the level's text ("" for the whole sample)
  std::vector<double> Params = std::vector<double>(1, 0.0);
  bool Fitted = false;
  String Message;
};

// The samples a model is fitted to, and what came of it: the fit is kept
// while the model and the samples stay the same.
struct UnivariateFits {
  String Model;
  std::vector<std::vector<double>> Samples;  // 0: whole sample, then by level
  std::vector<UnivariateFit> Fits;           // parallel to Samples
  Integer Runs = 0;                          // fits made so far (one per sample)
};

// What the controls ask of one paint.
struct UnivariateSettings {
  String Variable;                 // "Variable:"
  String Transform = "None";       // "Transform:"
  String Split = "None";           // "Split:"
  String Model = "None";           // "Model:"
  String Tab = "Dot";              // the tab shown
  String Kernel = "Gaussian";      // the Density tab's "Kernel:"
  String Display = "Proportion";   // the Histogram tab's "Display:"
  String Error = "None";           // the Dot tab's "Display:"
  String Cluster = "None";         // the Dot tab's "Cluster:"
  String Quantile = "Empirical";   // the Quantile tab's "Show:"
  bool OrderByMean = true;         // "Order by mean"
  bool Stack = false;              // the Density tab's "Stack"
  bool IntegerBins = false;        // "Integer Bins"
  bool VariableWidth = false;      // the Box tab's "Variable width"
  bool Notched = false;            // "Notched"
  double Bandwidth = 10;           // the Density tab's bandwidth divisor, set by dragging
};

// The values of one computation: X in the transform chosen, inside the
// slice, finite only (1-based; element 0 unused, one 0 when there are none),
// the observation of each in XObs, the level of each in Group (split only),
// and the values, observations and count of each level.
struct UnivariateValues {
  Integer VID = 0;  // the variable's continuous number
  Integer GID = 0;  // the split's categorical number, 0 unsplit
  std::vector<double> X = std::vector<double>(1, 0.0);
  std::vector<Integer> XObs = std::vector<Integer>(1, 0);
  std::vector<Integer> Group = std::vector<Integer>(1, 0);
  std::vector<double> GCounts = std::vector<double>(1, 0.0);
  Integer Groups = 0;  // the levels (1 unsplit)
  std::vector<std::vector<double>> LevelValues;
  std::vector<std::vector<Integer>> LevelObs;
  std::vector<String> LevelNames = std::vector<String>(1);
  String Label;  // the variable's name, with its transform
};

// The Density tab's estimates on a grid of 256 steps from GridLo, three
// bandwidths beyond the values' range: the whole sample's, or one curve per
// level of a categorical colouring (stacked: each the sum of those below,
// weighted by the levels' shares), and under a numeric colouring the
// smoothed colour level at each grid point.
struct UnivariateDensity {
  enum class Colouring { Plain, ByLevel, Shaded };
  bool Values = false;  // there are values to estimate from
  Colouring Mode = Colouring::Plain;
  String ColourName;        // the colouring variable's name ("" uncoloured)
  double Lo = 0, Hi = 0;    // the values' range, widened when it is one point
  double H = 0;             // the bandwidth in data units
  double GridLo = 0, Step = 0;
  std::vector<std::vector<double>> Curves;  // Curves[j][i]: curve j at grid element i (1-based)
  std::vector<double> Density;              // the whole sample's estimate (not ByLevel)
  std::vector<double> Shade;                // the colour level at each grid element (Shaded)
  double Top = 0;                           // the highest curve's height
};

// One box of the Box tab: the summary of its sorted values, their count,
// its width as a share of the widest, and the fitted model's quartiles.
struct UnivariateBox {
  bool Drawn = false;  // the sample has values
  UnivariateLayout::BoxSummary Box;
  Integer Count = 0;
  double Factor = 0.8;
  bool Model = false;  // the model's quartiles are finite
  double ModelQ1 = 0, ModelMedian = 0, ModelQ3 = 0;
};

// What the Box and Dot tabs share: whether there are values, their range
// and the order the levels are drawn in.
struct UnivariateLevelLayout {
  bool Values = false;  // there are values to draw
  double Lo = 0, Hi = 0;  // the values' range, widened when it is one point
  std::vector<Integer> Order;
};

// The Box tab: the whole sample's box (element 0) or one per level (1..k,
// drawn in Order).
struct UnivariateBoxes : UnivariateLevelLayout {
  std::vector<UnivariateBox> Boxes;
};

// One strip of the Dot tab: the cluster means of its values (1-based, one
// per cluster; none without clustering), their mean, and the error bar's
// half length or the box its "Display:" asks for.
struct UnivariateStrip {
  Integer Clusters = 0;  // the clusters asked for (0 none)
  std::vector<double> ClusterMeans;
  double Mean = 0;
  double ErrorHalf = 0;  // in data units (a "Mean ± ..." display)
  UnivariateLayout::BoxSummary Box;  // (the "Box Plot" display)
};

// The Dot tab: the whole sample's strip (element 0) or one per level
// (1..k, drawn in Order).
struct UnivariateDots : UnivariateLevelLayout {
  std::vector<UnivariateStrip> Strips;
};

namespace UnivariatePlots {

UnivariateValues Extract(const DataWindow& data, const UnivariateSettings& settings);

// The Density tab's estimates of the values x (1-based) with their
// observations, coloured as the data set is.
UnivariateDensity ComputeDensity(const DataWindow& data, const std::vector<double>& x,
                                 const std::vector<Integer>& observations, const UnivariateSettings& settings);

}  // namespace UnivariatePlots

class PolygonWindow : public PlotWindow {
 public:
  explicit PolygonWindow(DataWindow& data);

  // --- Window events
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  void RefillMenus() override;
  void EditSwapAxes() override;
  void EditCopy() override;
  void FileSave() override;
  bool OnKey(const Platform::KeyPress& key) override;
  void OnUpdateMenus(Platform::MenuModel& menus) override;

  // Computes the values and the fit again and marks the five canvases for
  // repainting.
  void UpdateWindow() override;

  // --- Drawing: the paint entry of the five canvases
  void DrawPlot(Platform::Surface& g);
  // The child window's own redraw hook stays callable beside the paint.
  using PlotWindow::DrawPlot;
  void FitModel(bool untransformed);
  // The parameters of the whole sample (group 0) or of level `group`; false
  // (and NaN parameters) when that sample has no fit.
  bool GetEstimates(Integer group, std::vector<double>& params) const;
  void DrawDotPlot(Platform::Surface& g);
  void DrawDots(const std::vector<double>& values, const std::vector<Integer>& observations,
                const UnivariateStrip& strip, Integer centre, Integer jitter, Integer group);
  void DrawBoxPlot(Platform::Surface& g);
  void DrawBox(const UnivariateBox& box, Integer centre, Integer width, Integer group);
  void DrawPolygonPlot(Platform::Surface& g);
  void ShowDensity(const std::vector<double>& values, Integer group, double scale);
  void DrawKernelPlot(Platform::Surface& g);
  void DrawNormalPlot();
  void DrawNormal(const std::vector<double>& values, const std::vector<Integer>& observations, Integer group);
  void DrawQuantilePlot();
  void DrawTukeysLambda();
  static double TukeysLambda(double lambda, double p);
  void DrawWeibullPP();

  // --- Controls
  Platform::TabStrip* PlotPanel = nullptr;
  Platform::TextLabel* KernelText = nullptr;
  Platform::ChoiceMenu* KernelMenu = nullptr;
  PlotCanvas* DotCanvas = nullptr;
  Platform::ChoiceMenu* DisplayMenu = nullptr;
  PlotCanvas* HistogramCanvas = nullptr;
  Platform::TextLabel* DisplayText = nullptr;
  Platform::TextLabel* BinsText = nullptr;
  Platform::TextLabel* StaticText14 = nullptr;
  Platform::ChoiceMenu* ErrorMenu = nullptr;
  Platform::ChoiceMenu* ClusterMenu = nullptr;
  Platform::TextLabel* StaticText9 = nullptr;
  PlotCanvas* NormalCanvas = nullptr;
  PlotCanvas* BoxCanvas = nullptr;
  PlotCanvas* DensityCanvas = nullptr;
  Platform::TextLabel* BandwidthText = nullptr;
  Platform::ChoiceMenu* QuantileMenu = nullptr;
  Platform::TextLabel* StaticText13 = nullptr;
  Platform::TextLabel* LambdaText = nullptr;
  Platform::TextLabel* TukeyRText = nullptr;
  Platform::TickBox* OrderBox = nullptr;
  Platform::TickBox* StackBox = nullptr;
  Platform::TickBox* IntegerBox = nullptr;
  Platform::TickBox* WidthBox = nullptr;
  Platform::TickBox* CumulativeBox = nullptr;
  Platform::TickBox* NotchBox = nullptr;
  Platform::ChoiceMenu* VariableMenu = nullptr;
  Platform::TextLabel* StaticText1 = nullptr;
  Platform::TextLabel* StaticText2 = nullptr;
  Platform::ChoiceMenu* TransformMenu = nullptr;
  Platform::ChoiceMenu* GroupMenu = nullptr;
  Platform::TextLabel* SplitText = nullptr;
  Platform::TextLabel* StaticText3 = nullptr;
  Platform::ChoiceMenu* ModelMenu = nullptr;

  UnivariateSettings Settings() const;
  // The settings of the last computation (Recompute).
  UnivariateSettings Shown;

  // --- Fields filled by Recompute
  Integer VID = 0;
  Integer GID = 0;
  std::vector<double> X = std::vector<double>(1, 0.0);
  std::vector<Integer> XObs = std::vector<Integer>(1, 0);
  std::vector<Integer> Group = std::vector<Integer>(1, 0);
  std::vector<double> GCounts = std::vector<double>(1, 0.0);
  Integer Groups = 0;
  std::vector<std::vector<double>> LevelValues;
  std::vector<std::vector<Integer>> LevelObs;
  std::vector<String> LevelNames = std::vector<String>(1);
  String Label;

  // --- Settings
  double Bins = 0;
  double CentralRange = 0;
  bool PlotHorizontal = true;
  bool Framed = false;
  bool Gridded = false;
  bool ReverseOrder = false;
  Integer JitterSlider = 25;
  Integer OldJitterSlider = 0;
  Integer SX = 0;
  Integer SY = 0;
  double BinSlider = -1;
  double OldBinSlider = 0;
  double Bandwidth = 10;
  double OldBandwidth = 0;
  double LambdaSlider = 43;
  double OldLambdaSlider = 0;
  bool UpdateModel = false;
  UnivariateFits Estimates;
  // The Density tab's last estimates (RecomputeDensity).
  UnivariateDensity DensityShown;
  // The Box tab's last boxes (RecomputeBoxes).
  UnivariateBoxes BoxesShown;
  // The Dot tab's last strips (RecomputeDots).
  UnivariateDots DotsShown;
  // Why the whole sample has no fit ("" when it has one or no model is chosen).
  String FitMessage;

  static const std::vector<String>& ModelItems();

 private:
  bool Split() const { return GID > 0; }
  bool NoModel() const;
  String ModelName() const;
  // The model's failure, written at the top of the plot.
  void ShowFitMessage(PlotClass& plot);
  // The levels in the order the dot and box plots draw them.
  std::vector<Integer> LevelOrder(bool byMean);
  // A level's marks take its group colour only when the rows are coloured by
  // the split variable itself.
  bool ColouredBySplit() const;
  // The settings, the values and the fit of the controls and the data.
  void Recompute();
  // The Density tab's estimates of the values (only while that tab shows),
  // and the bandwidth and the "Stack" box they show.
  void RecomputeDensity();
  // The Box tab's boxes (only while that tab shows).
  void RecomputeBoxes();
  // The Dot tab's strips (only while that tab shows).
  void RecomputeDots();
  // A control changed: computes, and marks the canvases that show it.
  void Changed(std::initializer_list<PlotCanvas*> canvases);
  void Press(const Platform::PointerEvent& e, double& old, double value);
  // Whether the pointer left the press point.
  bool Moved(double x, double y) const;
  // The handlers of MakeControls' controls and canvases.
  void BindControls();
  void BindDrags();
  // A left-right drag on the canvas: `follow` sets the value from the
  // pointer; a click (no movement) puts it back when `clickRestores`.
  void DragAlongX(PlotCanvas& canvas, double& value, double& old, bool clickRestores,
                  std::function<void(double)> follow);
  PlotClass& DotPlot() { return *DotCanvas->Plot; }
};
