#pragma once
// What the Univariate Plots window computes: one continuous variable of a
// data set, optionally transformed and split by a categorical variable, with
// a fitted lifetime model, read from the data and the settings alone.
//
// What each tab's result holds, for each kind of input:
//
// | tab       | no values        | one value / all equal          | split (GID > 0)                  |
// |-----------|------------------|--------------------------------|----------------------------------|
// | Dot       | nothing drawn    | range widened around the value | one strip per level, labelled    |
// | Histogram | nothing drawn    | one bar over the widened range | bars of all values (not divided) |
// | Density   | nothing drawn    | one bump over the widened range| as unsplit; levels by colouring  |
// | Box       | empty plot       | a box collapsed onto the value | one box per level, labelled      |
// | Quantile  | empty plot       | points at one position         | every level with its own scores  |
//
// Compute extracts the values X in the transform chosen, inside the slice,
// finite only, with the observation of each in XObs, the level of each in
// Group, and, in one pass, the values of each level (LevelValues) and their
// observations (LevelObs); then fits the model and computes the shown tab's
// bins, estimates, boxes, strips or quantile view. The chosen model is
// fitted to the values each tab plots (Fit): it is refitted whenever these
// change (variable, transform, split, model, slice, level order, an edit)
// and never when none did. A sample that cannot be fitted has no fit; the
// whole sample's failure is kept as a message.

#include <limits>
#include <memory>
#include <vector>

#include "data/datawindow.h"
#include "lifetime/reliability.h"
#include "platform/types.h"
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
  double Spread = 0;        // the kernel's standard deviation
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

// How the data set colours the values of a computation, read once by
// value so that the Histogram and Density tabs can be worked out again
// apart from the data set (beside the window, after a drag): the colour
// variable's name, and by value (1-based) its level code (a categorical
// colouring, with its levels) or whether it has a colour value and that
// value (a numeric one).
struct UnivariateValueColours {
  enum class Kind { None, Categorical, Numeric };
  Kind Colouring = Kind::None;
  String Name;
  Integer Levels = 0;
  std::vector<Integer> Code;
  std::vector<char> Present;
  std::vector<double> Level;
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
  // The values' colours, for the Histogram and the Density tab (none for
  // the others); never changed once made.
  std::shared_ptr<const UnivariateValueColours> Colours;
  UnivariateHistogram Histogram;
  UnivariateDensity Density;
  UnivariateBoxes Boxes;
  UnivariateDots Dots;
  UnivariateQuantile Quantile;
};

namespace UnivariatePlots {

// The Density tab's grid steps.
inline constexpr Integer kDensityGrid = 256;

// The values, the fit and the shown tab's result of the settings. `fits`
// keeps the fits between computations: a model is fitted again only when it
// or its samples changed (nullptr fits afresh). `recycled`, the values of an
// earlier computation, lends its storage alone: nothing of it is kept.
UnivariateResult Compute(const DataWindow& data, const UnivariateSettings& settings,
                         UnivariateFits* fits = nullptr, UnivariateValues recycled = {});

// The names of the variables Compute reads of data for the settings, each
// once: the variable, the split and the colour variable as continuous
// variables, the split and the colour variable as categorical ones. A copy
// of them (BesideWork::PartCopy, carrying the colour variable with its
// colour levels) holds what Compute reads; its observations are data's,
// numbered as there.
struct CopiedNames {
  std::vector<String> Continuous, Categorical;
};
CopiedNames NamesToCopy(const DataWindow& data, const UnivariateSettings& settings);

UnivariateValues Extract(const DataWindow& data, const UnivariateSettings& settings,
                         UnivariateValues recycled = {});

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
// The colours of the values whose observations are given (1-based), as the
// data set colours them now.
UnivariateValueColours ValueColours(const DataWindow& data, const std::vector<Integer>& observations);
// The same two tabs of the values x coloured as `colours` says, reading no
// data set.
UnivariateDensity ComputeDensity(const UnivariateValueColours& colours, const std::vector<double>& x,
                                 const UnivariateSettings& settings);
UnivariateHistogram ComputeHistogram(const UnivariateValueColours& colours, const std::vector<double>& x,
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
