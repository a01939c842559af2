// The logistic, principal components and correspondence analyses recompute
// on every change (the logistic plot at every paint). Sizes: a logistic fit
// of a constant and 9 continuous terms (10 terms) on 10^5 observations, from
// the model list through the tests; principal components of 50 variables
// on 10^5 observations (1225 pairwise correlations and the decomposition);
// correspondence analysis of a 200 x 50 table.

#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "analysis/correspondence.h"
#include "analysis/logisticanalysis.h"
#include "analysis/principalcomponents.h"
#include "data/datawindow.h"

namespace {

using BenchSupport::DataSet;

unsigned Draw(unsigned& state) {
  state = state * 1103515245u + 12345u;
  return (state >> 8) % 1000;
}

// A Yes/No response y that depends on x1 .. x9 (values in hundredths).
DataWindow& LogisticData() {
  static std::unique_ptr<DataWindow> data = [] {
    String text = "y";
    for (int k = 1; k <= 9; ++k) text += ",x" + std::to_string(k);
    text += "\n";
    unsigned seed = 5;
    char cell[32];
    for (int i = 0; i < 100000; ++i) {
      String row;
      double eta = -2;
      for (int k = 1; k <= 9; ++k) {
        unsigned v = Draw(seed);
        eta += (k % 2 ? 0.05 : -0.03) * v / 100.0;
        std::snprintf(cell, sizeof cell, ",%u.%02u", v / 100, v % 100);
        row += cell;
      }
      const double p = 1 / (1 + std::exp(-eta));
      text += String(Draw(seed) < 1000 * p ? "Yes" : "No") + row + "\n";
    }
    return DataSet(text);
  }();
  return *data;
}

void BM_LogisticFitTenTerms(benchmark::State& state) {
  DataWindow& data = LogisticData();
  LogisticAnalysis::Settings s;
  s.Response = "y";
  s.Rows = LogisticAnalysis::MakeVariableList(data, "y");
  for (auto& row : s.Rows) row.Ticked = true;
  for (auto _ : state) {
    LogisticAnalysis::Result r = LogisticAnalysis::Compute(data, s);
    if (!r.Fitted) state.SkipWithError("no fit");
    benchmark::DoNotOptimize(r.LogLikelihood);
  }
}
BENCHMARK(BM_LogisticFitTenTerms)->Unit(benchmark::kMillisecond);

// 50 variables, each a mix of a few common factors and its own noise.
DataWindow& Wide() {
  static std::unique_ptr<DataWindow> data = [] {
    String text;
    for (int k = 1; k <= 50; ++k) text += (k > 1 ? ",v" : "v") + std::to_string(k);
    text += "\n";
    unsigned seed = 9;
    char cell[32];
    for (int i = 0; i < 100000; ++i) {
      const unsigned f1 = Draw(seed), f2 = Draw(seed);
      for (int k = 1; k <= 50; ++k) {
        const unsigned v = (k % 3) * f1 + (k % 5) * f2 + Draw(seed);
        std::snprintf(cell, sizeof cell, k > 1 ? ",%u" : "%u", v);
        text += cell;
      }
      text += "\n";
    }
    return DataSet(text);
  }();
  return *data;
}

void BM_PrincipalComponentsFiftyVariables(benchmark::State& state) {
  DataWindow& data = Wide();
  std::vector<String> names;
  for (int k = 1; k <= 50; ++k) names.push_back("v" + std::to_string(k));
  for (auto _ : state) {
    PrincipalComponents::Analysis a = PrincipalComponents::Compute(data, PCASettings{names, {}});
    if (!a.Completed) state.SkipWithError("no analysis");
    benchmark::DoNotOptimize(a.Eigenvalues.data());
  }
}
BENCHMARK(BM_PrincipalComponentsFiftyVariables)->Unit(benchmark::kMillisecond);

// Rows r1 .. r200 by columns c1 .. c50, 20 observations per row.
DataWindow& Table() {
  static std::unique_ptr<DataWindow> data = [] {
    String text = "r,c\n";
    unsigned seed = 13;
    for (int i = 1; i <= 200; ++i)
      for (int m = 0; m < 20; ++m) {
        const unsigned j = m < 3 ? static_cast<unsigned>((i + m) % 50) : (Draw(seed) + static_cast<unsigned>(i)) % 50;
        text += "r" + std::to_string(i) + ",c" + std::to_string(j + 1) + "\n";
      }
    return DataSet(text);
  }();
  return *data;
}

void BM_CorrespondenceTwoHundredByFifty(benchmark::State& state) {
  DataWindow& data = Table();
  for (auto _ : state) {
    Correspondence::Analysis a = Correspondence::Compute(data, {"r", "c"});
    if (!a.Ok) state.SkipWithError("no analysis");
    benchmark::DoNotOptimize(a.Eigen.data());
  }
}
BENCHMARK(BM_CorrespondenceTwoHundredByFifty)->Unit(benchmark::kMillisecond);

}  // namespace
