// The lifetime-model fits: each objective over 10^5 observations, a
// three-component mixture fitted by the simplex on 10^4 points, every model
// of the univariate plots' model menu fitted to 10^4 times, and the
// quartile markers of a mixture model computed 10^5 times.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "lifetime/optimize.h"
#include "lifetime/reliability.h"
#include "numerics/censoredcut.h"

namespace {

// n lifetimes from a two-component Weibull mixture, sorted, every tenth
// censored.
struct Sample {
  // Element 0 of both vectors is a placeholder: observation i sits at index i, from 1 to n, so
  // each vector holds n + 1 elements.
  std::vector<double> times;
  std::vector<bool> censored;
};

// The fixed seed gives the same draws on every run, so timings compare like with like. Each
// observation takes two draws: one picks the component, with probability 0.3 for the first, and
// one is turned into a time.
Sample MixtureSample(int n) {
  std::mt19937 generator(16);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  Sample s{std::vector<double>(1, 0.0), std::vector<bool>(1, false)};
  for (int i = 0; i < n; ++i) {
    const bool first = u(generator) < 0.3;
    const double shape = first ? 0.9 : 2.5, scale = first ? 20 : 70;
    // The inverse of the Weibull distribution function: a uniform u becomes scale * (-ln(1 -
    // u))^(1 / shape). With u = 0.5, shape 2.5 and scale 70, that is 70 * 0.6931^0.4, about 60.5.
    s.times.push_back(scale * std::pow(-std::log1p(-u(generator)), 1 / shape));
  }
  // The sort starts after the placeholder, so element 0 stays 0.
  std::sort(s.times.begin() + 1, s.times.end());
  // The flags are set by rank after the sort, so they need no reordering along with the times: the
  // 10th, 20th, 30th and so on in ascending order are the censored ones.
  for (int i = 1; i <= n; ++i) s.censored.push_back(i % 10 == 0);
  return s;
}

// Turns a sample into the two-column matrix the least-squares objectives read: times in column 1,
// transformed reliability estimates in column 2. WPPEstimates works on r in place, so it has to
// follow ReliabilityEstimates and precede the cut of r.
Matrix PlotData(const Sample& s) {
  std::vector<double> r, t, y;
  Reliability::ReliabilityEstimates(s.times, s.censored, r);
  Reliability::WPPEstimates(r);
  Numerics::CensoredCut(s.times, s.censored, t);
  Numerics::CensoredCut(r, s.censored, y);
  // One row fewer than t has elements, because t[0] is the placeholder. The loop reads y at the
  // indexes of t, so the two cuts must keep the same observations, which is why both get the same
  // flags.
  Matrix data(static_cast<Integer>(t.size()) - 1, 2);
  for (std::size_t i = 1; i < t.size(); ++i) {
    data.Cell(static_cast<Integer>(i), 1) = t[i];
    data.Cell(static_cast<Integer>(i), 2) = y[i];
  }
  return data;
}

// Shifts a plain list to numbering from 1: {1.6, 55} becomes {0, 1.6, 55}, with 1.6 at Element[1].
// The argument is taken by value, so the insertion leaves the caller's list alone.
DoubleVector Vector(std::vector<double> values) {
  DoubleVector v;
  values.insert(values.begin(), 0.0);
  v.Element = values;
  return v;
}

// The name both selects the model in the call and labels the result. The parameters are written
// without the leading placeholder; Vector adds it.
struct ModelParameters {
  const char* name;
  std::vector<double> params;
};

// The benchmark argument is the index into this table, so a row added or removed needs the same
// change in the DenseRange below, whose two ends are both included: 0 to 8 for nine rows.
const ModelParameters kSquaredError[] = {
    {"Weibull", {1.6, 55}},
    {"Normal", {50, 25}},
    {"Weibull Mixture", {-0.8, 0.9, 2.5, 20, 70}},
    {"Weibull Competing Risk", {0.9, 2.5, 200, 70}},
    {"Weibull Sectional", {0.9, 2.5, 20, 70}},
    {"Exponentiated Weibull", {60, 1.5, 1.3}},
    {"Weibull Mixture 2 2 2", {0.2, 0.9, 2.5, 20, 70, 0.5, 2, 50}},
    {"Phase 2", {0.01, 0.03, 0.05}},
    {"Phase 3", {0.01, 0.03, 0.02, 0.05, 0.04}},
};

void BM_SquaredError(benchmark::State& state) {
  // Static, so the sample is drawn, sorted and transformed once and then shared by all the models;
  // this happens before the timed loop.
  static const Matrix data = PlotData(MixtureSample(100000));
  const ModelParameters& m = kSquaredError[state.range(0)];
  const DoubleVector p = Vector(m.params);
  state.SetLabel(m.name);
  for (auto _ : state) benchmark::DoNotOptimize(Reliability::EvaluateSquaredError(m.name, p, data, true));
}
BENCHMARK(BM_SquaredError)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

// Seven rows, matched by DenseRange(0, 6) below.
const ModelParameters kLogLikelihood[] = {
    {"Weibull", {1.6, 55}},
    {"Delayed Weibull", {1.6, 55, 0.1}},
    {"Weibull Mixture", {-0.8, 0.9, 2.5, 20, 70}},
    {"Weibull Multiplicative", {0.9, 2.5, 20, 70}},
    {"Inverse Weibull", {25, 1.3}},
    {"Phase 2", {0.01, 0.03, 0.05}},
    {"Phase 3", {0.01, 0.03, 0.02, 0.05, 0.04}},
};

// Unlike the squared error, this objective takes the times and their censoring flags directly, so
// the sample does not go through PlotData. The parameters stay fixed: one evaluation is timed, not
// a fit.
void BM_LogLikelihood(benchmark::State& state) {
  static const Sample sample = MixtureSample(100000);
  const ModelParameters& m = kLogLikelihood[state.range(0)];
  const DoubleVector p = Vector(m.params);
  state.SetLabel(m.name);
  for (auto _ : state)
    benchmark::DoNotOptimize(Reliability::EvaluateLogLikelihood(m.name, p, sample.times, sample.censored, true));
}
BENCHMARK(BM_LogLikelihood)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// NelderMead(3, 200) of the three-component mixture on 10^4 points, from the
// fitting's start.
void BM_NelderMeadMixture222(benchmark::State& state) {
  const Matrix data = PlotData(MixtureSample(10000));
  for (auto _ : state) {
    // A new object in each iteration makes every search begin at the same start instead of at the
    // previous result. Its set-up and the copy of the data are therefore part of the time.
    Optimize o("Weibull Mixture 2 2 2");
    o.SetMethod("NelderMead");
    o.Data = data;
    const std::vector<double> start = {0.3, 1, 1.5, 20, 60, 0.3, 2, 50};
    // The eight starting values go to Element[1] to Element[8]. Slot 9 is one more than the number
    // of parameters, as a simplex in eight dimensions has nine vertices.
    for (std::size_t j = 0; j < start.size(); ++j) o.Solution[9].Element[j + 1] = start[j];
    o.NelderMead(3, 200);
    benchmark::DoNotOptimize(o.Value[static_cast<std::size_t>(o.Lowest)]);
  }
}
BENCHMARK(BM_NelderMeadMixture222)->Unit(benchmark::kMillisecond);

// One fit, as the univariate plots ask for it (least squares), of each model
// of their menu on 10^4 censored times.
const char* const kMenuModels[] = {
    "Normal",
    "Exponential",
    "Weibull",
    "Delayed Weibull",
    "Weibull Mixture",
    "Weibull Mixture Common",
    "Weibull Multiplicative",
    "Weibull Competing Risk",
    "Weibull Competing Risk 3",
    "Weibull Sectional",
    "Inverse Weibull",
    "Modified Weibull",
    "Exponentiated Weibull",
    "Weibull Mixture 2 3",
    "Weibull Mixture 2 2 2",
};

// The outcome of the last fit is kept for the label, so that the time of a model that could not be
// fitted is not read as that of a successful fit.
void BM_FitMenuModel(benchmark::State& state) {
  static const Sample sample = MixtureSample(10000);
  const char* model = kMenuModels[state.range(0)];
  std::vector<double> params;
  bool fitted = false;
  for (auto _ : state) {
    fitted = Reliability::FitWeibull(model, false, sample.times, sample.censored, params).Fitted;
    benchmark::DoNotOptimize(fitted);
  }
  state.SetLabel(std::string(model) + (fitted ? "" : " (no fit)"));
}
// Both ends are included: 0 to 14 covers the fifteen names of the menu.
BENCHMARK(BM_FitMenuModel)->DenseRange(0, 14)->Unit(benchmark::kMillisecond);

// 10^5 quantiles of a two-component mixture (no closed form: bracket and
// bisection).
void BM_MixtureQuantiles(benchmark::State& state) {
  // Passed as a plain vector and not through Vector, so the leading 0 placeholder is written out
  // here.
  const std::vector<double> params = {0, 0.3, 0.9, 2.5, 20, 70};
  for (auto _ : state) {
    double total = 0;
    // The midpoints of 100000 equal steps run from 0.000005 to 0.999995, so the probability never
    // reaches 0 or 1, where a quantile would be zero or infinite. Summing them makes every call
    // count towards the result.
    for (int i = 1; i <= 100000; ++i)
      total += Reliability::FailureQuantile("Weibull Mixture", (i - 0.5) / 100000, params);
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_MixtureQuantiles)->Unit(benchmark::kMillisecond);

}  // namespace
