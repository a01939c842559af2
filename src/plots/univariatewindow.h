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
// Every change of a control or of the data computes afresh (Recompute:
// Computed = UnivariatePlots::Compute(data, Settings(), &Estimates)): the
// values X in the transform chosen, inside the slice, finite only, with the
// observation of each in XObs, the level of each in Group, and, in one pass,
// the values of each level (LevelValues) and their observations (LevelObs);
// then the fit, and the shown tab's bins, estimates, boxes, strips or
// quantile view. The paints only draw Computed. The chosen model is fitted
// to the values each tab plots (UnivariatePlots::Fit): it is refitted
// whenever these change (variable, transform, split, model, slice, level
// order, an edit) and never on a paint that changed none. A sample that
// cannot be fitted draws no model; the whole sample's failure is written in
// the plot.

#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <vector>

#include "platform/controls.h"
#include "plot/plotwindow.h"
#include "plots/jitter.h"
#include "plots/univariatelayout.h"
#include "plots/univariateoptions.h"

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
  Reliability::Model Model = Reliability::Model::None;
  std::vector<std::vector<double>> Samples;  // 0: whole sample, then by level
  std::vector<UnivariateFit> Fits;           // parallel to Samples
  Integer Runs = 0;                          // fits made so far (one per sample)
};

// What the controls ask of one paint, every menu's text and the tab read
// into its option.
struct UnivariateSettings {
  String Variable;  // "Variable:"
  UnivariateOptions::Transform Transform = UnivariateOptions::Transform::None;  // "Transform:"
  String Split;     // "Split:": the variable's name, "" at "None"
  Reliability::Model Model = Reliability::Model::None;  // "Model:"
  UnivariateOptions::Tab Tab = UnivariateOptions::Tab::Dot;  // the tab shown
  UnivariateOptions::Kernel Kernel = UnivariateOptions::Kernel::Gaussian;  // the Density tab's "Kernel:"
  UnivariateOptions::Display Display = UnivariateOptions::Display::Proportion;  // the Histogram tab's "Display:"
  UnivariateOptions::ErrorBar Error = UnivariateOptions::ErrorBar::None;  // the Dot tab's "Display:"
  Integer Cluster = 0;  // the Dot tab's "Cluster:": the means asked for, 0 none
  UnivariateOptions::QuantileView Quantile = UnivariateOptions::QuantileView::Empirical;  // the Quantile tab's "Show:"
  bool OrderByMean = true;         // "Order by mean"
  bool Stack = false;              // the Density tab's "Stack"
  bool IntegerBins = false;        // "Integer Bins"
  bool VariableWidth = false;      // the Box tab's "Variable width"
  bool Notched = false;            // "Notched"
  double Bandwidth = 10;           // the Density tab's bandwidth divisor, set by dragging
  double Bins = -1;                // the Histogram tab's bins, set by dragging (below 0: by the sample's size)
  double Lambda = 43;              // the Quantile tab's λ slider, set by dragging
  Integer Jitter = 25;             // the Dot tab's jitter (0..50), set by dragging
  Integer PlotWidth = 0;           // the plot's width in pixels, the most integer bins are a third of
  bool Horizontal = true;          // the data along the horizontal axis (Edit > Swap Axes)
  bool ReverseOrder = false;       // the levels in reverse order (the "o" key)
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

// The Histogram tab's bins of width (Hi − Lo) / Bins from Lo: the count of
// each (1-based), and by the colouring of the data set either each level's
// count in it or how many of it have a colouring value and their colour
// levels' sum.
struct UnivariateHistogram {
  enum class Colouring { Plain, ByLevel, Shaded };
  bool Values = false;  // there are values to count
  Colouring Mode = Colouring::Plain;
  double Lo = 0, Hi = 0;  // the bins' span
  double Bins = 0;        // the bins as a real number (the model curve's scale)
  Integer Count = 0;      // the bins drawn
  double Slider = -1;     // the bin slider as this computation leaves it
  double Divisor = 1;     // a bar's height is its count over this ("Display:")
  Integer Levels = 0;     // the colouring variable's levels (ByLevel)
  std::vector<Integer> Counts, Present;
  std::vector<double> Shade;
  std::vector<std::vector<Integer>> ByLevel;  // ByLevel[bin][level], level 0 without one
  Integer MaxCount = 0;
};

// One sample of a probability plot: its points in drawing order (1-based),
// along the data axis and up the probability axis, with the observation of
// each; Group is the level (0 the whole sample).
struct UnivariateSeries {
  Integer Group = 0;
  std::vector<double> Along = std::vector<double>(1, 0.0);
  std::vector<double> Up = std::vector<double>(1, 0.0);
  std::vector<Integer> Obs = std::vector<Integer>(1, 0);
};

// The Quantile tab's view ("Show:"): the ranges of its axes, as the data
// lie along the horizontal one, and its samples. Tukey's λ also keeps the
// λ of the slider and the correlation of the whole sample's points.
struct UnivariateQuantile {
  using View = UnivariateOptions::QuantileView;
  View Shows = View::Empirical;
  bool Values = false;  // there are values to plot
  double DataLo = 0, DataHi = 0;    // along the data axis
  double ProbLo = 0, ProbHi = 0;    // along the probability axis
  std::vector<UnivariateSeries> Series;
  double Lambda = 0;
  double R = std::numeric_limits<double>::quiet_NaN();
};

// Everything the five tabs draw: the settings it was computed from, the
// values, the model's fits, and the shown tab's own result (the others
// stay empty until their tab is shown).
struct UnivariateResult {
  UnivariateSettings Shown;
  UnivariateValues Values;
  UnivariateFits Fits;       // the fits without their samples
  String FitMessage;         // why the whole sample has no fit ("" when it has one or no model is chosen)
  bool ColouredBySplit = false;  // the rows are coloured by the split variable itself
  UnivariateHistogram Histogram;
  UnivariateDensity Density;
  UnivariateBoxes Boxes;
  UnivariateDots Dots;
  UnivariateQuantile Quantile;
};

namespace UnivariatePlots {

// The values, the fit and the shown tab's result of the settings. `fits`
// keeps the fits between computations: a model is fitted again only when it
// or its samples changed (nullptr fits afresh).
UnivariateResult Compute(const DataWindow& data, const UnivariateSettings& settings,
                         UnivariateFits* fits = nullptr);

UnivariateValues Extract(const DataWindow& data, const UnivariateSettings& settings);

// Fits the model to the samples the tab plots (the Weibull view plots the
// untransformed values) unless `fits` holds that fit already; the message
// of a whole sample that has none.
String Fit(const DataWindow& data, const UnivariateValues& values, const UnivariateSettings& settings,
           UnivariateFits& fits);

// The parameters of the whole sample (group 0) or of level `group`; false
// (and NaN parameters) when that sample has no fit of `model`.
bool FitParameters(const UnivariateFits& fits, Reliability::Model model, const std::vector<String>& levelNames,
                   Integer group, std::vector<double>& params);

// Raises the density's top to the highest fitted model curve the tab draws
// over the values' range, so that no curve runs off the top of the plot.
void HoldTheModelCurves(UnivariateDensity& density, const UnivariateFits& fits, const UnivariateSettings& settings,
                        const std::vector<String>& levelNames, bool split);

// The Density tab's estimates of the values x (1-based) with their
// observations, coloured as the data set is.
UnivariateDensity ComputeDensity(const DataWindow& data, const std::vector<double>& x,
                                 const std::vector<Integer>& observations, const UnivariateSettings& settings);

UnivariateHistogram ComputeHistogram(const DataWindow& data, const UnivariateValues& values,
                                     const UnivariateSettings& settings);
UnivariateBoxes ComputeBoxes(const DataWindow& data, const UnivariateValues& values,
                             const UnivariateSettings& settings, const UnivariateFits& fits);
UnivariateDots ComputeDots(const DataWindow& data, const UnivariateValues& values,
                           const UnivariateSettings& settings);
UnivariateQuantile ComputeQuantile(const DataWindow& data, const UnivariateValues& values,
                                   const UnivariateSettings& settings);

// The levels in the order the dot and box plots draw them: by their means
// or by the numbers their texts stand for.
std::vector<Integer> LevelOrder(const DataWindow& data, const UnivariateValues& values, bool byMean,
                                bool reverse);

// Tukey's λ quantile function at p.
double TukeysLambda(double lambda, double p);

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
  // The integer bins are capped by the plot's width: a resize counts them again.
  void OnResizeStep() override;
  void OnResizeDone() override;

  // Computes the values and the fit again and marks the five canvases for
  // repainting.
  void UpdateWindow() override;
  // An edit or a sort of the data window shows at once, as UpdateWindow.
  void DataEdited() override { UpdateWindow(); }

  // --- Drawing: the paint entry of the five canvases
  void DrawPlot(Platform::Surface& g);
  // The child window's own redraw hook stays callable beside the paint.
  using PlotWindow::DrawPlot;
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
  void DrawQuantilePlot();
  void DrawTukeysLambda();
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
  // The last computation, which every paint draws.
  UnivariateResult Computed;
  // The dots' drift, and the observations it covered at the last computation.
  JitterTrack Jitter;
  Integer jitterCovers_ = 0;

  // --- Settings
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
  // The fits kept between computations (with their samples).
  UnivariateFits Estimates;

 private:
  const UnivariateValues& Values() const { return Computed.Values; }
  bool Split() const { return Computed.Values.GID > 0; }
  bool NoModel() const;
  Reliability::Model ModelName() const { return Computed.Shown.Model; }
  // The tab the strip shows, as its option.
  UnivariateOptions::Tab ShownTab() const;
  // The model's failure, written at the top of the plot.
  void ShowFitMessage(PlotClass& plot);
  // The settings, the values, the fit and the shown tab's result of the
  // controls and the data, then shown.
  void Recompute();
  // Puts the texts and boxes of the last computation on the window.
  void Show(const UnivariateResult& r);
  // A drag (or, for the histogram, a resize) changed an input of the
  // canvas's tab alone: only that tab computes again, when it shows.
  void RecomputeTab(PlotCanvas& canvas);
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
