#include "plots/multivariateplots.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>

#include "data/workers.h"
#include "numerics/descriptive.h"
#include "numerics/distributions.h"
#include "numerics/sorting.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"
#include "platform/text.h"
#include "plots/projections.h"

namespace MultivariatePlots {

using Platform::At;
using Platform::UpperBound;

namespace {

template <class Kind, std::size_t N>
std::optional<Kind> Named(const std::array<std::pair<Kind, const char*>, N>& rows, const String& text) {
  for (const auto& [kind, name] : rows)
    if (Platform::SameText(text, name)) return kind;
  return std::nullopt;
}

// The usable variables' values of the observations drawn and every
// observation's colour, through the data door: the paints and the
// statistics below read only these.
void GatherValues(const DataWindow& data, MultivariateResult& r) {
  const Multivariate::Ranges& R = r.R;
  const Integer cts = R.Cts, n = UpperBound(R.P);
  if (cts < 1 || n < 1) return;
  r.Colours.resize(static_cast<std::size_t>(data.Observations) + 1);
  for (Integer o = 1; o <= data.Observations; ++o) At(r.Colours, o) = data.ObservationColour(o);
  r.Values.Resize(n, cts);
  for (Integer i = 1; i <= n; ++i) {
    const Integer obs = At(R.P, i);
    for (Integer k = 1; k <= cts; ++k) r.Values(i, k) = data.Value(At(R.VariableID, k), obs);
  }
}

// Squared Mahalanobis distances of the observations drawn, against the
// chi-square quantiles of their ranks.
void ComputeChiSquare(MultivariateResult& r) {
  const Multivariate::Ranges& R = r.R;
  const Integer p = R.Cts, n = UpperBound(R.P);
  if (p < 1 || n < 1) return;
  // The distances, the quantiles and the order are each shared out on every
  // core, in parts of observations.
  const Integer parts = Workers::PartsFor(n, 4096);
  std::vector<std::vector<double>> columns(static_cast<std::size_t>(p) + 1);
  for (Integer k = 1; k <= p; ++k) At(columns, k).assign(static_cast<std::size_t>(n) + 1, 0.0);
  Workers::Run(parts, [&](Integer part) {
    for (Integer j = n * part / parts + 1; j <= n * (part + 1) / parts; ++j)
      for (Integer k = 1; k <= p; ++k) At(At(columns, k), j) = r.Values(j, k);
  });
  Projections::Distances d = Projections::MahalanobisDistances(columns, n);
  // A singular covariance (n <= p, a constant or collinear variable, one
  // observation) has no inverse; no distances are made up from a partial one.
  if (!d.Solved) return;
  r.ChiSolved = true;
  // Each quantile is a search of its own.
  r.ChiQuantiles.assign(static_cast<std::size_t>(n) + 1, 0.0);
  Workers::Run(parts, [&](Integer part) {
    for (Integer j = n * part / parts + 1; j <= n * (part + 1) / parts; ++j)
      At(r.ChiQuantiles, j) =
          Numerics::ChiSquareInverse(1 - (static_cast<double>(j) - 0.5) / static_cast<double>(n), p);
  });
  Numerics::PermutationInParts(d.Values, r.ChiOrder, parts,
                               [](Integer tasks, const std::function<void(Integer)>& task) { Workers::Run(tasks, task); });
  r.ChiDistances = std::move(d.Values);
}

void ComputeAndrews(MultivariateResult& r) {
  const Multivariate::Ranges& R = r.R;
  const Integer cts = R.Cts, n = UpperBound(R.P);
  if (cts < 1 || n < 1) return;
  const Projections::AndrewsWeights weights(cts);
  std::vector<double> x(static_cast<std::size_t>(cts) + 1, 0.0);
  double upper = Numerics::Minimum(R.Mins), lower = Numerics::Maximum(R.Maxs);
  for (Integer i = 1; i <= n; ++i) {
    for (Integer a = 1; a <= cts; ++a) At(x, a) = r.Values(i, a);
    for (Integer m = 0; m <= Projections::kAndrewsSteps; ++m) {
      const double s = weights.Value(x, m);
      if (s > upper) upper = s;
      if (s < lower) lower = s;
    }
  }
  r.AndrewsLower = lower;
  r.AndrewsUpper = upper;
}

void ComputeRepeated(MultivariateResult& r) {
  const Multivariate::Ranges& R = r.R;
  const Integer cts = R.Cts, n = UpperBound(R.P);
  // Without an observation there is no value to start the range from.
  if (cts < 2 || n < 1) return;
  r.RepeatedMin = r.RepeatedMax = r.Values(1, 1);
  for (Integer i = 1; i <= n; ++i)
    for (Integer k = 1; k <= cts; ++k) {
      const double v = r.Values(i, k);
      if (v < r.RepeatedMin) r.RepeatedMin = v;
      else if (v > r.RepeatedMax) r.RepeatedMax = v;
    }
  for (Integer k = 1; k <= cts; ++k) r.RepeatedTimes.push_back(Projections::RepeatedTime(At(R.VariableName, k)));
}

}  // namespace

std::optional<PlotTab> ParseTab(const String& caption) {
  using T = PlotTab;
  static constexpr std::array<std::pair<T, const char*>, 6> kRows{
      {{T::Matrix, "Matrix"}, {T::Scatter, "Scatter"}, {T::Star, "Star"}, {T::Chi, "Chi"}, {T::Curve, "Curve"},
       {T::Grid, "Grid"}}};
  return Named(kRows, caption);
}

std::optional<CorrelationKind> ParseCorrelation(const String& text) {
  using C = CorrelationKind;
  static constexpr std::array<std::pair<C, const char*>, 3> kRows{
      {{C::None, "None"}, {C::Pearson, "Pearson"}, {C::Spearman, "Spearman"}}};
  return Named(kRows, text);
}

std::optional<GlyphShape> ParseShape(const String& text) {
  using G = GlyphShape;
  static constexpr std::array<std::pair<G, const char*>, 3> kRows{
      {{G::Star, "Star"}, {G::Profile, "Profile"}, {G::Face, "Face"}}};
  return Named(kRows, text);
}

std::optional<CurveKind> ParseCurve(const String& text) {
  using C = CurveKind;
  static constexpr std::array<std::pair<C, const char*>, 3> kRows{
      {{C::Parallel, "Parallel"}, {C::Andrews, "Andrews"}, {C::Repeated, "Repeated"}}};
  return Named(kRows, text);
}

MultivariateResult Compute(const DataWindow& data, const MultivariateSettings& settings) {
  Platform::NotInPaint("MultivariatePlots::Compute");
  MultivariateResult r;
  r.Settings = settings;
  // The ticks are resolved by name every time, so a column that moved or
  // changed kind never makes a number point at another variable.
  std::vector<Integer> order(1, 0);
  for (const String& n : settings.Ticked) {
    const Integer v = data.ContinuousID(n);
    if (v > 0 && v <= UpperBound(data.TreatAsContinuous) && At(data.TreatAsContinuous, v)) order.push_back(v);
  }
  Multivariate::GetRanges(data, order, r.R);
  if (settings.Faces.Map.size() == r.R.ChernoffMap.size() && settings.Faces.Variables == r.R.VariableID)
    r.R.ChernoffMap = settings.Faces.Map;
  r.Columns = Multivariate::MatrixColumns(data, r.R);
  if (settings.Tab == PlotTab::Matrix)
    r.Correlations = Multivariate::MatrixCorrelations(r.Columns, r.R, settings.Correlation);
  GatherValues(data, r);
  if (settings.Tab == PlotTab::Chi) ComputeChiSquare(r);
  if (settings.Tab == PlotTab::Curve && settings.Curve == CurveKind::Andrews) ComputeAndrews(r);
  if (settings.Tab == PlotTab::Curve && settings.Curve == CurveKind::Repeated) ComputeRepeated(r);
  return r;
}

}  // namespace MultivariatePlots
