#include "plots/multivariateranges.h"

#include <algorithm>
#include <array>
#include <utility>
#include <cmath>

#include "data/workers.h"

#include "numerics/descriptive.h"
#include "numerics/distributions.h"
#include "numerics/groups.h"
#include "numerics/sorting.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"
#include "platform/text.h"
#include "plots/projections.h"

namespace Multivariate {

using Platform::At;
using Platform::UpperBound;

std::vector<Integer> CorrelationChain(const Grid<double>& a, Integer n) {
  std::vector<Integer> perm(1);
  if (n < 2) {
    for (Integer k = 1; k <= n; ++k) perm.push_back(k);
    return perm;
  }
  // The first pair visited sets the best; only a strictly larger value
  // replaces it, so ties keep the earlier pair.
  Integer bj = 1, bk = 2;
  double best = a(1, 2);
  for (Integer j = 1; j <= n; ++j)
    for (Integer k = j + 1; k <= n; ++k)
      if (a(j, k) > best) {
        best = a(j, k);
        bj = j;
        bk = k;
      }
  std::vector<char> placed(static_cast<std::size_t>(n) + 1, 0);
  perm.push_back(bj);
  perm.push_back(bk);
  At(placed, bj) = At(placed, bk) = 1;
  for (Integer step = 1; step <= n - 2; ++step) {
    const Integer front = At(perm, 1), back = At(perm, UpperBound(perm));
    Integer candidate = 0;
    double value = 0;
    for (Integer c = 1; c <= n; ++c) {
      if (At(placed, c)) continue;
      for (double v : {a(c, front), a(c, back)})
        if (candidate == 0 || v > value) {
          value = v;
          candidate = c;
        }
    }
    At(placed, candidate) = 1;
    if (a(candidate, front) == value)
      perm.insert(perm.begin() + 1, candidate);
    else
      perm.push_back(candidate);
  }
  return perm;
}

void GetRanges(const DataWindow& data, const std::vector<Integer>& order, Ranges& r) {
  r.VariableID.assign(1, 0);
  r.VariableName.assign(1, "");
  for (Integer m = 1; m <= UpperBound(order); ++m) {
    const Integer v = At(order, m);
    // A number past the data set's list (the list changed) is no variable.
    if (v < 1 || v > UpperBound(data.ContinuousVariable)) continue;
    r.VariableID.push_back(v);
    r.VariableName.push_back(At(data.ContinuousVariable, v));
  }
  const Integer ticked = UpperBound(r.VariableID);
  r.Cts = ticked;
  if (ticked == 0) return;

  std::vector<Double> mins(static_cast<std::size_t>(ticked) + 1, 0), maxs(mins);
  std::vector<char> seen(static_cast<std::size_t>(ticked) + 1, 0);
  r.P.assign(1, 0);
  for (Integer o = 1; o <= data.Observations; ++o) {
    bool complete = data.InSlice(o);
    for (Integer k = 1; k <= ticked && complete; ++k) {
      const Integer v = At(r.VariableID, k);
      if (!data.IsPresent(v, o)) {
        complete = false;
        break;
      }
      const Double x = data.Value(v, o);
      if (!At(seen, k)) {
        At(mins, k) = At(maxs, k) = x;
        At(seen, k) = 1;
      } else if (x > At(maxs, k)) {
        At(maxs, k) = x;
      } else if (x < At(mins, k)) {
        At(mins, k) = x;
      }
    }
    if (complete) r.P.push_back(o);
  }

  // Only the variables that vary are usable; the five arrays keep them alone.
  std::vector<Integer> id(1);
  std::vector<String> name(1);
  r.Mins.assign(1, 0);
  r.Maxs.assign(1, 0);
  for (Integer k = 1; k <= ticked; ++k) {
    if (!At(seen, k) || !(At(maxs, k) - At(mins, k) > 0)) continue;
    id.push_back(At(r.VariableID, k));
    name.push_back(At(r.VariableName, k));
    r.Mins.push_back(At(mins, k));
    r.Maxs.push_back(At(maxs, k));
  }
  r.VariableID = id;
  r.VariableName = name;
  r.Cts = UpperBound(id);
  if (r.Cts == 0) return;
  r.Include = id;

  const Integer n = r.Cts;
  Grid<double> a(n, n, 0.0);
  for (Integer j = 1; j <= n; ++j)
    for (Integer k = j + 1; k <= n; ++k) {
      // An undefined coefficient (too few pairs, no spread over them) ranks
      // below every defined one.
      const double c = std::fabs(Numerics::CorrelationJK(data, At(id, j), At(id, k)));
      a(j, k) = a(k, j) = std::isfinite(c) ? c : -1.0;
    }
  r.Perm = CorrelationChain(a, n);
  r.ChernoffMap.assign(kFeatures + 1, 0);
  for (Integer i = 1; i <= kFeatures; ++i) At(r.ChernoffMap, i) = ((i - 1) % n) + 1;
}

}  // namespace Multivariate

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
