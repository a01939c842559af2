// The Multiple Regression window refits on every tick. Size: a model of a
// constant and 20 continuous terms on 10^6 observations (the design, the
// sums of products in two doubles a value, fits, residuals and leverages). The
// model builder with a factor of 500 levels: the list, the terms and the
// design over 10^5 observations, and the fit of the 500-level model on 10^4.

#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <cstdio>
#include <memory>
#include <string>

#include "analysis/modelbuilder.h"
#include "analysis/multipleregression.h"
#include "data/datawindow.h"

namespace {

using BenchSupport::DataSet;

unsigned Draw(unsigned& state) {
  state = state * 1103515245u + 12345u;
  return (state >> 8) % 1000;
}

// y and x1 .. x20, values in hundredths; y depends on every x.
const DataWindow& Wide() {
  static std::unique_ptr<DataWindow> data = [] {
    String text = "y";
    for (int k = 1; k <= 20; ++k) text += ",x" + std::to_string(k);
    text += "\n";
    unsigned seed = 7;
    char cell[32];
    for (int i = 0; i < 1000000; ++i) {
      String row;
      long sum = 0;
      for (int k = 1; k <= 20; ++k) {
        unsigned v = Draw(seed);
        sum += static_cast<long>(v) * k;
        std::snprintf(cell, sizeof cell, ",%u.%02u", v / 100, v % 100);
        row += cell;
      }
      std::snprintf(cell, sizeof cell, "%ld.%u", sum / 100, Draw(seed) % 10);
      text += cell + row + "\n";
    }
    return DataSet(text);
  }();
  return *data;
}

// y, x and a factor g of 500 levels over n observations.
std::unique_ptr<DataWindow> Factor(int n) {
  String text = "y,x,g\n";
  unsigned seed = 11;
  char line[64];
  for (int i = 0; i < n; ++i) {
    unsigned level = i < 500 ? static_cast<unsigned>(i) : Draw(seed) % 500;
    std::snprintf(line, sizeof line, "%u.%u,%u,L%u\n", Draw(seed), Draw(seed) % 10, Draw(seed), level);
    text += line;
  }
  return DataSet(text);
}

void BM_MultipleRegression20TermsMillion(benchmark::State& state) {
  const DataWindow& data = Wide();
  MultipleRegression::Settings s;
  s.Response = "y";
  s.Rows = ModelBuilder::MakeVariableList(data, "y").Rows;
  for (auto& row : s.Rows) row.Ticked = true;
  for (auto _ : state) {
    auto r = MultipleRegression::Compute(data, s);
    if (!r.Fitted) state.SkipWithError(r.Message.c_str());
    benchmark::DoNotOptimize(r.Estimate);
  }
}
BENCHMARK(BM_MultipleRegression20TermsMillion)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ModelBuilder500Levels(benchmark::State& state) {
  static std::unique_ptr<DataWindow> data = Factor(100000);
  for (auto _ : state) {
    auto list = ModelBuilder::MakeVariableList(*data, "y");
    for (auto& row : list.Rows) row.Ticked = true;
    ModelBuilder::AddTerm(list.Rows, {1, 2}, "Add Interaction");
    auto terms = ModelBuilder::GetVariables(*data, list.Rows);
    auto design = MultipleRegression::GetData(*data, terms.Model, data->ContinuousID("y"), true);
    benchmark::DoNotOptimize(design.Value.data());
  }
}
BENCHMARK(BM_ModelBuilder500Levels)->Unit(benchmark::kMillisecond);

void BM_MultipleRegression500LevelFit(benchmark::State& state) {
  static std::unique_ptr<DataWindow> data = Factor(10000);
  MultipleRegression::Settings s;
  s.Response = "y";
  s.Rows = ModelBuilder::MakeVariableList(*data, "y").Rows;
  for (auto& row : s.Rows) row.Ticked = true;
  for (auto _ : state) {
    auto r = MultipleRegression::Compute(*data, s);
    if (!r.Fitted) state.SkipWithError(r.Message.c_str());
    benchmark::DoNotOptimize(r.Estimate);
  }
}
BENCHMARK(BM_MultipleRegression500LevelFit)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
