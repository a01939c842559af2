// The Continuous Variable window recomputes all four tests at every
// keystroke in "Hypothesis:". Typing response: the whole result for 30
// values as the hypothesis text grows one character at a time, and the
// exact randomisation test alone. Size: the sign test on 10^6 values, and
// the whole result on 10^6 values (the randomisation test then refuses at
// once; the signed-rank test sorts them). The Categorical window's
// goodness of fit for a variable of 100,000 levels, each with a typed
// probability, every level finding its own among them.

#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analysis/categoricalanalysis.h"
#include "analysis/continuousanalysis.h"
#include "numerics/onesampletests.h"
#include "data/datawindow.h"

namespace {

using BenchSupport::DataSet;

// Tenths between 2.0 and 8.0, the same draws as a data column and as values.
unsigned Draw(unsigned& state) {
  state = state * 1103515245u + 12345u;
  return 20 + (state >> 8) % 61;
}

String Column(int n, unsigned seed) {
  String text = "y\n";
  for (int i = 0; i < n; ++i) {
    const unsigned k = Draw(seed);
    text += std::to_string(k / 10) + "." + std::to_string(k % 10) + "\n";
  }
  return text;
}

std::vector<double> Values(int n) {
  std::vector<double> x(1, 0.0);
  unsigned seed = 777;
  for (int i = 0; i < n; ++i) x.push_back(static_cast<double>(Draw(seed)) / 10.0);
  return x;
}

void BM_ContinuousTypingThirtyValues(benchmark::State& state) {
  auto data = DataSet(Column(30, 4242));
  const char* const typed[] = {"5", "5.", "5.2", "5.25", "5.2", "5."};
  std::size_t k = 0;
  for (auto _ : state) {
    const auto settings = ContinuousAnalysis::SettingsFrom(*data, "y", typed[k++ % 6], "Not equal");
    const ContinuousAnalysis::Result r = ContinuousAnalysis::Compute(*data, settings);
    benchmark::DoNotOptimize(r.Fisher.ExactP);
    if (std::isnan(r.Fisher.ExactP)) state.SkipWithError("no exact test");
  }
}
BENCHMARK(BM_ContinuousTypingThirtyValues)->Unit(benchmark::kMicrosecond);

void BM_RandomisationTestThirtyValues(benchmark::State& state) {
  const std::vector<double> x = Values(30);
  double mu = 5.0;
  for (auto _ : state) {
    const auto t = OneSample::RandomisationTestOf(x, mu, OneVariable::Alternative::NotEqual);
    benchmark::DoNotOptimize(t.P);
    mu = mu == 5.0 ? 5.2 : 5.0;
  }
}
BENCHMARK(BM_RandomisationTestThirtyValues)->Unit(benchmark::kMicrosecond);

void BM_SignTestMillionValues(benchmark::State& state) {
  const std::vector<double> x = Values(1000000);
  for (auto _ : state) {
    const auto t = OneSample::SignTestOf(x, 5.0, OneVariable::Alternative::NotEqual);
    benchmark::DoNotOptimize(t.P);
  }
}
BENCHMARK(BM_SignTestMillionValues)->Unit(benchmark::kMillisecond);

void BM_ContinuousMillionValues(benchmark::State& state) {
  static auto data = DataSet(Column(1000000, 99));
  for (auto _ : state) {
    const auto settings = ContinuousAnalysis::SettingsFrom(*data, "y", "5", "Not equal");
    const ContinuousAnalysis::Result r = ContinuousAnalysis::Compute(*data, settings);
    benchmark::DoNotOptimize(r.Sign.P);
  }
}
BENCHMARK(BM_ContinuousMillionValues)->Unit(benchmark::kMillisecond);

void BM_CategoricalHundredThousandLevelsTyped(benchmark::State& state) {
  constexpr int kLevels = 100000;
  String text = "Name\n";
  for (int i = 0; i < 5 * kLevels; ++i) text += "L" + std::to_string(i % kLevels) + "\n";
  static auto data = DataSet(text);
  // Typed in another case and the other order, as a user might have them.
  std::vector<CategoricalAnalysis::LevelProbability> typed;
  for (int i = kLevels - 1; i >= 0; --i) typed.emplace_back("l" + std::to_string(i), 1.0 / kLevels);
  const String variable = data->CategoricalVariable[1];
  for (auto _ : state) {
    const auto settings = CategoricalAnalysis::SettingsFrom(*data, variable, "", "", "Sample", "Not equal", typed);
    const auto r = CategoricalAnalysis::ComputeChiSquare(*data, settings);
    benchmark::DoNotOptimize(r.Levels.data());
  }
}
BENCHMARK(BM_CategoricalHundredThousandLevelsTyped)->Unit(benchmark::kMillisecond);

}  // namespace
