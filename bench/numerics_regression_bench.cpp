#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "data/datafile.h"
#include "data/datawindow.h"
#include "numerics/extraction.h"
#include "numerics/logistic.h"
#include "numerics/regression.h"

namespace {

// A reproducible uniform stream in [0, 1).
class Stream {
 public:
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<double>(state_ >> 11) / 9007199254740992.0;
  }

 private:
  std::uint64_t state_ = 0x9E3779B97F4A7C15ULL;
};

void BM_QuarticFit(benchmark::State& state) {
  const std::size_t n = 1000000;
  std::vector<double> x(n + 1), y(n + 1);
  Stream r;
  for (std::size_t i = 1; i <= n; ++i) {
    x[i] = 1990 + 30 * r.Next();
    double u = x[i] - 2005;
    y[i] = 3 + 0.5 * u - 0.02 * u * u + 0.001 * u * u * u - 2e-5 * u * u * u * u + r.Next();
  }
  for (auto _ : state) benchmark::DoNotOptimize(Numerics::PolynomialRegression(4, x, y));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n));
}
BENCHMARK(BM_QuarticFit)->Unit(benchmark::kMillisecond);

void BM_LogisticFit(benchmark::State& state) {
  const Integer terms = 10;
  const Integer cases = 100000;
  Matrix x(terms, cases);
  std::vector<double> y(static_cast<std::size_t>(cases) + 1);
  Stream r;
  for (Integer i = 1; i <= cases; ++i) {
    x.Cell(1, i) = 1;
    double eta = -0.3;
    for (Integer j = 2; j <= terms; ++j) {
      x.Cell(j, i) = 2 * r.Next() - 1;
      eta += (j % 2 == 0 ? 0.4 : -0.25) * x.Cell(j, i);
    }
    y[static_cast<std::size_t>(i)] = r.Next() < 1 / (1 + std::exp(-eta)) ? 1 : 0;
  }
  for (auto _ : state) benchmark::DoNotOptimize(Numerics::LogisticRegression(x, y));
  state.SetItemsProcessed(state.iterations() * cases);
}
BENCHMARK(BM_LogisticFit)->Unit(benchmark::kMillisecond);

// A rare event: 3 cases in 300,000 with the event, as when the curve of one
// level of a factor of 100,000 levels is fitted. The fit starts far from the
// estimates, so this counts the passes it needs as much as their cost.
void BM_LogisticFitRareEvent(benchmark::State& state) {
  const Integer cases = 300000;
  Matrix x(2, cases);
  std::vector<double> y(static_cast<std::size_t>(cases) + 1, 0.0);
  Stream r;
  for (Integer i = 1; i <= cases; ++i) {
    x.Cell(1, i) = 1;
    x.Cell(2, i) = 4 * r.Next() - 2;
  }
  for (Integer i : {17, 100017, 200017}) y[static_cast<std::size_t>(i)] = 1;
  for (auto _ : state) benchmark::DoNotOptimize(Numerics::LogisticRegression(x, y));
  state.SetItemsProcessed(state.iterations() * cases);
}
BENCHMARK(BM_LogisticFitRareEvent)->Unit(benchmark::kMillisecond);

// A data window of a million observations: a number column with every
// tenth cell missing and a grouping column.
DataWindow& MillionObservations() {
  static DataWindow* w = [] {
    String text = "v,g\n";
    text.reserve(16000000);
    Stream r;
    for (int i = 1; i <= 1000000; ++i) {
      text += i % 10 == 0 ? String("*") : std::to_string(100 * r.Next());
      text += i % 3 == 0 ? ",a\n" : ",b\n";
    }
    CellTable table = DataFiles::ReadDataText(text).Table;
    const Integer columns = table.ColumnCount();
    return DataWindow::Create(std::move(table), columns).release();
  }();
  return *w;
}

void BM_ExtractOneVariable(benchmark::State& state) {
  DataWindow& w = MillionObservations();
  Integer v = w.ContinuousID("v");
  std::vector<double> values;
  for (auto _ : state) {
    Numerics::NumericalData(w, v, values, "Ln");
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * w.Observations);
}
BENCHMARK(BM_ExtractOneVariable)->Unit(benchmark::kMillisecond);

}  // namespace
