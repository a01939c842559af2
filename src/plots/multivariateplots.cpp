#include "plots/multivariateplots.h"

#include <algorithm>
#include <array>
#include <cstring>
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

std::vector<Integer> TickedVariables(const DataWindow& data, const std::vector<String>& ticked) {
  std::vector<Integer> order(1, 0);
  for (const String& n : ticked) {
    const Integer v = data.ContinuousID(n);
    if (v > 0 && v <= UpperBound(data.TreatAsContinuous) && At(data.TreatAsContinuous, v)) order.push_back(v);
  }
  return order;
}

void KeepFaces(const MultivariateSettings::FaceFeatures& faces, Multivariate::Ranges& r) {
  if (faces.Map.size() == r.ChernoffMap.size() && faces.Variables == r.VariableID) r.ChernoffMap = faces.Map;
}

MultivariateResult Compute(const DataWindow& data, const MultivariateSettings& settings,
                           const std::atomic<bool>* cancelled) {
  Platform::NotInPaint("MultivariatePlots::Compute");
  const auto stop = [cancelled] { return cancelled && cancelled->load(); };
  MultivariateResult r;
  r.Settings = settings;
  Multivariate::GetRanges(data, TickedVariables(data, settings.Ticked), r.R);
  KeepFaces(settings.Faces, r.R);
  if (stop()) return r;
  r.Columns = Multivariate::MatrixColumns(data, r.R);
  if (stop()) return r;
  if (settings.Tab == PlotTab::Matrix)
    r.Correlations = Multivariate::MatrixCorrelations(r.Columns, r.R, settings.Correlation);
  if (stop()) return r;
  GatherValues(data, r);
  if (stop()) return r;
  if (settings.Tab == PlotTab::Chi) ComputeChiSquare(r);
  if (settings.Tab == PlotTab::Curve && settings.Curve == CurveKind::Andrews) ComputeAndrews(r);
  if (settings.Tab == PlotTab::Curve && settings.Curve == CurveKind::Repeated) ComputeRepeated(r);
  return r;
}

ComputeInput::ComputeInput(const DataWindow& data, const MultivariateSettings& settings)
    : settings_(settings), copySettings_(settings), copy_(std::make_unique<DataWindow>()) {
  // Each ticked variable is copied once, and the copy's ticks name the
  // copy's variables as the data set's ticks name the data set's.
  copySettings_.Ticked.clear();
  const std::vector<Integer> order = TickedVariables(data, settings.Ticked);
  for (Integer m = 1; m <= UpperBound(order); ++m) {
    const Integer v = At(order, m);
    if (std::find(variables_.begin() + 1, variables_.end(), v) == variables_.end()) variables_.push_back(v);
    copySettings_.Ticked.push_back(At(data.ContinuousVariable, v));
  }
  DataWindow& copy = *copy_;
  const Integer count = UpperBound(variables_), n = data.Observations;
  copy.Observations = n;
  copy.TreatAsContinuous.assign(static_cast<std::size_t>(count) + 1, true);
  copy.Continuous.Resize(count, n);
  copy.Present.Resize(count, n);
  for (Integer k = 1; k <= count; ++k) copy.ContinuousVariable.push_back(At(data.ContinuousVariable, At(variables_, k)));
  colours_.resize(static_cast<std::size_t>(n) + 1);
}

ComputeInput::~ComputeInput() = default;

ComputeInput::Step ComputeInput::CopyStep(const DataWindow& data, Integer observations) {
  DataWindow& copy = *copy_;
  const Integer n = copy.Observations, count = UpperBound(variables_);
  if (data.Observations != n) return Step::Stale;
  for (Integer k = 1; k <= count; ++k) {
    const Integer v = At(variables_, k);
    if (v > UpperBound(data.ContinuousVariable) || v > UpperBound(data.TreatAsContinuous) ||
        !At(data.TreatAsContinuous, v) || At(data.ContinuousVariable, v) != At(copy.ContinuousVariable, k))
      return Step::Stale;
  }
  const Integer from = copied_ + 1, to = std::min(n, copied_ + std::max<Integer>(observations, 1));
  // Each variable's values are one block of the data set's grid, copied
  // whole, and its flags are read a row at a time rather than through the
  // guarded door per cell.
  const bool blocks = data.Continuous.Columns() >= n && data.Present.Columns() >= n;
  for (Integer k = 1; k <= count && from <= to; ++k) {
    const Integer v = At(variables_, k);
    if (!blocks || v > data.Continuous.Rows() || v > data.Present.Rows()) {
      for (Integer i = from; i <= to; ++i) {
        if (!data.IsPresent(v, i)) continue;
        copy.Present.Set(k, i, true);
        copy.Continuous(k, i) = data.Value(v, i);
      }
      continue;
    }
    data.IsPresent(v, from);  // the walk's one report of a read
    std::memcpy(&copy.Continuous(k, from), &data.Continuous(v, from),
                static_cast<std::size_t>(to - from + 1) * sizeof(Double));
    const FlagGrid::RowView present = data.Present.Row(v);
    for (Integer i = from; i <= to; ++i)
      if (present(i)) copy.Present.Set(k, i, true);
  }
  for (Integer i = from; i <= to; ++i) At(colours_, i) = data.ObservationColour(i);
  copied_ = std::max(copied_, to);
  if (copied_ < n) return Step::More;
  // The slice is taken whole with the last part: a change of the slice is
  // an update notice, which starts a new copy.
  copy.Sliced = data.Sliced;
  return Step::Done;
}

ComputeInput::Step ComputeInput::CopyAll(const DataWindow& data) {
  Step step = Step::More;
  while (step == Step::More) step = CopyStep(data);
  return step;
}

MultivariateResult ComputeInput::Compute(const std::atomic<bool>* cancelled) const {
  MultivariateResult r = MultivariatePlots::Compute(*copy_, copySettings_, cancelled);
  r.Settings = settings_;
  for (std::vector<Integer>* variables : {&r.R.VariableID, &r.R.Include})
    for (Integer& v : *variables) v = At(variables_, v);
  KeepFaces(settings_.Faces, r.R);
  // The colours are read for every observation, or for none.
  if (r.Colours.size() > 1) r.Colours = colours_;
  return r;
}

}  // namespace MultivariatePlots
