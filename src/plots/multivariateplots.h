#pragma once
// The Multivariate Plots window's computation: what its controls ask for
// (the settings, each option read from its control's text once), what its
// tabs draw (the result), and the computation of the one from the other and
// the data set. The drawings read only the result.

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "data/datawindow.h"
#include "platform/grid.h"
#include "platform/types.h"
#include "plots/multivariateranges.h"

namespace MultivariatePlots {

using Multivariate::CorrelationKind;
// The window's tabs ("Grid" names a tab the strip does not have: it draws
// nothing).
enum class PlotTab { Matrix, Scatter, Star, Chi, Curve, Grid };
// The Star tab's glyphs.
enum class GlyphShape { Star, Profile, Face };
// The Curve tab's drawing.
enum class CurveKind { Parallel, Andrews, Repeated };

// The option a control's text names (any letter case); nothing for a text
// that names none.
std::optional<PlotTab> ParseTab(const String& caption);
std::optional<CorrelationKind> ParseCorrelation(const String& text);
std::optional<GlyphShape> ParseShape(const String& text);
std::optional<CurveKind> ParseCurve(const String& text);

// What the Multivariate Plots window's controls ask for.
struct MultivariateSettings {
  // The ticked variables' names, in ticking order.
  std::vector<String> Ticked;
  // What shades the matrix's cells.
  CorrelationKind Correlation = CorrelationKind::None;
  // The matrix painted straight into a picture, without point blending.
  bool Faster = false;
  // The matrix shows the coefficients instead of the points.
  bool Coefficients = false;
  GlyphShape Shape = GlyphShape::Star;
  CurveKind Curve = CurveKind::Parallel;
  // The continuous variable selected in the list (0 for none), emphasised
  // in stars and profiles.
  Integer Emphasised = 0;
  // The tab shown: what only one tab draws (the matrix's coefficients, the
  // chi-square plot, the Andrews and repeated ranges) is computed while it
  // shows, since at a million observations each takes seconds.
  PlotTab Tab = PlotTab::Matrix;
  // The face features' variables as the features window set them, and the
  // usable variables (VariableID) they were set for; the faces keep them
  // while the usable variables stay those, and take the default map otherwise
  // or while Map is empty.
  struct FaceFeatures {
    std::vector<Integer> Variables;
    std::vector<Integer> Map;
  } Faces;
};

// What the tabs draw.
struct MultivariateResult {
  MultivariateSettings Settings;
  Multivariate::Ranges R;
  // The values drawn: Values(i, k) is usable variable k's value (k = 1 ..
  // R.Cts) for the i-th observation of R.P, read once here so that no paint
  // reads the data set.
  Grid<Double> Values;
  // Values(i, k) placed in its variable's range, 0 at the least, 1 at the
  // greatest.
  Double Scaled(Integer i, Integer k) const {
    const auto j = static_cast<std::size_t>(k);
    return (Values(i, k) - R.Mins[j]) / (R.Maxs[j] - R.Mins[j]);
  }
  // The scatterplot matrix's columns (Multivariate::MatrixColumns) and
  // coefficients (Multivariate::MatrixCorrelations).
  std::vector<Multivariate::Column> Columns;
  Grid<double> Correlations;
  // Each observation's colour (1 .. the data set's observations), read once
  // here so that no paint asks the data set.
  std::vector<Platform::Rgb> Colours = std::vector<Platform::Rgb>(1);
  Platform::Rgb Colour(Integer observation) const { return Colours[static_cast<std::size_t>(observation)]; }
  // The chi-square plot: the squared distances of the observations R.P
  // ascending (ChiOrder(i) is the place in R.P of the i-th), the chi-square
  // quantiles they are plotted against; no distances when the covariance
  // has no inverse.
  bool ChiSolved = false;
  std::vector<double> ChiDistances = std::vector<double>(1, 0.0);
  std::vector<Integer> ChiOrder = std::vector<Integer>(1, 0);
  std::vector<double> ChiQuantiles = std::vector<double>(1, 0.0);
  // The Andrews curves' values at the sample points lie in this range
  // (started from the widest ranges of the variables).
  double AndrewsLower = 0, AndrewsUpper = 0;
  // The repeated profiles: the range of the values, and each usable
  // variable's time (1-based).
  double RepeatedMin = 0, RepeatedMax = 0;
  std::vector<double> RepeatedTimes = std::vector<double>(1, 0.0);
};

// The result of the settings over the data set. While cancelled is set it
// returns early with what it has, which nothing is to show.
MultivariateResult Compute(const DataWindow& data, const MultivariateSettings& settings,
                           const std::atomic<bool>* cancelled = nullptr);

// The ticked variables as continuous-variable numbers of the data set, in
// ticking order: the ticks are resolved by name every time, so a column
// that moved or changed kind never makes a number point at another
// variable; a name that is no variable treated as continuous is left out.
std::vector<Integer> TickedVariables(const DataWindow& data, const std::vector<String>& ticked);
// The features window's map replaces the default one while the usable
// variables are those it was set for.
void KeepFaces(const MultivariateSettings::FaceFeatures& faces, Multivariate::Ranges& r);

// From this many observations the window computes beside itself, on a
// thread of its own: at a million the computation takes a good part of a
// second, which the window is not to be held for.
constexpr Integer kComputedBesideFrom = 100000;

// What Compute reads of a data set for some settings, copied on the thread
// the data set belongs to, so that the computation can run on another while
// the data set changes: the ticked variables' values (as the copy's
// variables 1, 2, ... in ticking order), the slice and every observation's
// colour. The copy is made a part at a time, so that the window answers
// between the parts.
class ComputeInput {
 public:
  // Copies nothing yet.
  ComputeInput(const DataWindow& data, const MultivariateSettings& settings);
  ~ComputeInput();
  // The observations one step copies: a few hundredths of a second's work
  // at seven variables.
  static constexpr Integer kCopyStep = Integer{1} << 18;
  enum class Step { More, Done, Stale };
  // Copies the next observations of the data set it was made from; Stale
  // when the data set's observations or copied variables are no longer
  // those the copy began with, which then needs a new input.
  Step CopyStep(const DataWindow& data, Integer observations = kCopyStep);
  // Every step at once.
  Step CopyAll(const DataWindow& data);
  // What Compute gives for the data set and the settings (once the copy is
  // done).
  MultivariateResult Compute(const std::atomic<bool>* cancelled = nullptr) const;

 private:
  MultivariateSettings settings_, copySettings_;
  std::unique_ptr<DataWindow> copy_;
  // The data set's variable of each of the copy's (element 0 unused).
  std::vector<Integer> variables_ = std::vector<Integer>(1, 0);
  std::vector<Platform::Rgb> colours_ = std::vector<Platform::Rgb>(1);
  Integer copied_ = 0;  // observations copied so far
};

}  // namespace MultivariatePlots
