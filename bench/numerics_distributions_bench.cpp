/*
 * Times single calls of quantile, cumulative and exact-distribution routines with fixed arguments.
 * Where a cost depends on degrees of freedom or sample size, the benchmark argument carries that
 * size, from small cases to very large ones, so the growth can be read off the results.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "numerics/discrete.h"
#include "numerics/distributions.h"
#include "numerics/exactks.h"
#include "numerics/exactrank.h"
#include "numerics/studentized.h"

namespace {

// The quantile the group comparisons ask for once per table.
void BM_StudentizedRangeInverse(benchmark::State& state) {
  const auto df = static_cast<Integer>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(Numerics::StudentizedRangeInverse(0.05, df, 5));
}
BENCHMARK(BM_StudentizedRangeInverse)->Arg(1)->Arg(10)->Arg(150)->Arg(1000000);

void BM_StudentizedRangeCumulative(benchmark::State& state) {
  const auto df = static_cast<Integer>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(Numerics::StudentizedRangeCumulative(3.9, df, 5));
}
BENCHMARK(BM_StudentizedRangeCumulative)->Arg(1)->Arg(10)->Arg(1000000);

// The t and chi-square quantiles at a million df, where the continued
// fractions need thousands of steps.
void BM_StudentsInverseMillionDf(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Numerics::StudentsInverse(0.025, 1000000));
}
BENCHMARK(BM_StudentsInverseMillionDf);

void BM_ChiSquareInverseMillionDf(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Numerics::ChiSquareInverse(0.05, 1000000));
}
BENCHMARK(BM_ChiSquareInverseMillionDf);

// The sign test of ten million observations.
void BM_BinomialCumulativeTenMillion(benchmark::State& state) {
  // With p = 0.5 the mean is 5000000 and the standard deviation about 1581, so 4998000 lies some
  // 1.26 deviations below the mean: an ordinary tail probability, not one that vanishes.
  for (auto _ : state) benchmark::DoNotOptimize(Numerics::BinomialCumulative(4998000, 10000000, 0.5));
}
BENCHMARK(BM_BinomialCumulativeTenMillion);

void BM_ExactConfidenceInterval(benchmark::State& state) {
  for (auto _ : state) {
    // Both limits come back through reference arguments; their sum is used so that neither result
    // can be discarded.
    double lower = 0;
    double upper = 0;
    Numerics::ExactConfidenceInterval(300, 1000, lower, upper);
    benchmark::DoNotOptimize(lower + upper);
  }
}
BENCHMARK(BM_ExactConfidenceInterval);

void BM_SignedRank(benchmark::State& state) {
  const auto n = static_cast<Integer>(state.range(0));
  // The ranks 1 to n add up to n(n + 1)/2, so this statistic is two thirds of the maximum and
  // above the mean n(n + 1)/4. For n = 50 it is 850, against a maximum of 1275 and a mean of
  // 637.5.
  for (auto _ : state) benchmark::DoNotOptimize(Numerics::SignedRank(n, n * (n + 1) / 3));
}
BENCHMARK(BM_SignedRank)->Arg(50)->Arg(500)->Arg(2000);

void BM_WilcoxonDistribution(benchmark::State& state) {
  const auto m = static_cast<Integer>(state.range(0));
  std::vector<Double> dist;
  for (auto _ : state) {
    // A new counter in each iteration, so no counts carry over from the last one; dist lives
    // outside the loop and is passed in again. Constructor is an ordinary method and sets the two
    // sizes, m and m + 3, before Distribution is called.
    WilcoxonClass counter;
    counter.Constructor(m, m + 3);
    counter.Distribution(dist);
    benchmark::DoNotOptimize(dist.data());
  }
}
BENCHMARK(BM_WilcoxonDistribution)->Arg(10)->Arg(30)->Arg(200);

void BM_InverseKSTwo(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Numerics::InverseKSTwo(300, 400, 0.95));
}
BENCHMARK(BM_InverseKSTwo);

}  // namespace
