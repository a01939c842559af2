#pragma once
// What the Multivariate Plots window draws from: the ticked variables that
// vary, in ticking order, their ranges, the observations to draw, an order of
// the variables that chains the most correlated ones together, and the
// default assignment of variables to the twenty face features.
//
// All arrays are 1-based (element 0 unused). Positions 1 to Cts of
// VariableID, VariableName, Mins, Maxs and Include describe the same usable
// variable; Perm and ChernoffMap hold such positions.

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "data/datawindow.h"
#include "platform/grid.h"
#include "platform/types.h"

namespace Multivariate {

constexpr Integer kFeatures = 20;

// What shades the scatterplot matrix's cells.
enum class CorrelationKind { None, Pearson, Spearman };

struct Ranges {
  std::vector<Integer> VariableID = std::vector<Integer>(1);
  std::vector<String> VariableName = std::vector<String>(1);
  std::vector<Double> Mins = std::vector<Double>(1);
  std::vector<Double> Maxs = std::vector<Double>(1);
  std::vector<Integer> Include = std::vector<Integer>(1);
  Integer Cts = 0;
  std::vector<Integer> P = std::vector<Integer>(1);
  std::vector<Integer> Perm = std::vector<Integer>(1);
  std::vector<Integer> ChernoffMap = std::vector<Integer>(kFeatures + 1, 0);
};

// Recomputes r from the ticked variables (continuous-variable numbers in
// ticking order). With nothing ticked only VariableID, VariableName and Cts
// change; with nothing usable P, Mins and Maxs change too; otherwise every
// field. The ranges are gathered in the pass that decides which observations
// are complete, so an observation in the slice that lacks a later-ticked
// variable still widens the ranges of those ticked before it.
void GetRanges(const DataWindow& data, const std::vector<Integer>& order, Ranges& r);

// The correlation chain over a table of absolute correlations a(j, k),
// j, k = 1 .. n (n >= 2): it starts at the most correlated pair and grows at
// either end by the unplaced position most correlated with that end.
std::vector<Integer> CorrelationChain(const Grid<double>& a, Integer n);

// A usable variable's values over the observations of the slice that have
// it (both arrays count from 1), and their range: the scatterplot matrix
// pairs two of them over the observations they share.
struct Column {
  std::vector<double> Values = std::vector<double>(1, 0.0);
  // The observations behind Values. Columns of the same observations share
  // one array, so two columns have the same observations exactly when their
  // Map pointers are equal.
  std::shared_ptr<const std::vector<Integer>> Map;
  double Min = 0, Max = 0;
};

// The columns of the usable variables 1 .. r.Cts (element 0 unused).
std::vector<Column> MatrixColumns(const DataWindow& data, const Ranges& r);

// The matrix's coefficients c(i, k), i != k = 1 .. r.Cts, over the pairs of
// usable variables i and k of the columns; an empty grid for None.
// Undefined coefficients are NaN.
Grid<double> MatrixCorrelations(const std::vector<Column>& columns, const Ranges& r, CorrelationKind method);

}  // namespace Multivariate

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

MultivariateResult Compute(const DataWindow& data, const MultivariateSettings& settings);

}  // namespace MultivariatePlots
