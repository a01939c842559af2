// The group comparisons over 10^6 observations: one continuous variable in
// 1,000 groups (the one-way table, the pairwise intervals of every pair, the
// Kruskal-Wallis ranks) and in two groups (the t and rank-sum tests too),
// and the Two-Way Tables chi-square of a 200 x 200 table. Each must cost a
// pass over the observations and a sort, never levels times observations;
// the only cost in levels squared is the pairwise table itself.

#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "analysis/comparegroups.h"
#include "analysis/twowaytables.h"
#include "data/datawindow.h"

namespace {

using CompareGroups::Compute;
using TwoWayTables::Compute;

constexpr int kObservations = 1000000;

std::unique_ptr<DataWindow> Open(const String& text) { return BenchSupport::DataSet(text); }

// The same numbers on every run, so that the anchors can read the same file.
struct Generator {
  unsigned state;
  unsigned operator()() {
    state = state * 1103515245u + 12345u;
    return state >> 8;
  }
};

// Compare Groups of y by g with Tukey intervals, and the Two-Way Tables
// chi-square of r by c, computed again and again.
void TimeCompareGroups(benchmark::State& state, const DataWindow& data) {
  CompareGroupsSettings s;
  s.Variable = "y";
  s.Group = "g";
  s.Multiple = MultipleComparison::Tukey;
  for (auto _ : state) {
    const CompareGroupsResult r = Compute(data, s);
    benchmark::DoNotOptimize(IntervalRows(r.Intervals, r.LevelNames).size());
    state.counters["pairs"] = static_cast<double>(r.Intervals.size());
  }
}

void TimeTwoWayTable(benchmark::State& state, const DataWindow& data) {
  TwoWayTablesSettings s;
  s.Response = "r";
  s.Group = "c";
  for (auto _ : state) {
    const TwoWayTablesResult r = Compute(data, s);
    benchmark::DoNotOptimize(r.Chi.Statistic);
    state.counters["cells"] = static_cast<double>(r.Chi.ShownRows * r.Chi.ShownColumns);
  }
}

// y, g (1,000 levels), h (2 levels), r and c (200 levels each).
DataWindow& MillionObservations() {
  static std::unique_ptr<DataWindow> data = [] {
    String text = "y,g,h,r,c\n";
    text.reserve(static_cast<std::size_t>(kObservations) * 32);
    Generator next{12345};
    for (int i = 0; i < kObservations; ++i) {
      const unsigned u = next();
      text += std::to_string(u % 100000 / 100.0) + ",L" + std::to_string(i % 1000) + (u % 3 ? ",H1" : ",H2") +
              ",R" + std::to_string(next() % 200) + ",C" + std::to_string(next() % 200) + "\n";
    }
    return Open(std::move(text));
  }();
  return *data;
}

void BM_CompareGroupsAThousandGroups(benchmark::State& state) { TimeCompareGroups(state, MillionObservations()); }
BENCHMARK(BM_CompareGroupsAThousandGroups)->Unit(benchmark::kMillisecond);

void BM_CompareGroupsTwoGroups(benchmark::State& state) {
  DataWindow& data = MillionObservations();
  CompareGroupsSettings s;
  s.Variable = "y";
  s.Group = "h";
  s.SumLevel = "H2";
  for (auto _ : state) {
    const CompareGroupsResult r = Compute(data, s);
    benchmark::DoNotOptimize(r.W.P);
  }
}
BENCHMARK(BM_CompareGroupsTwoGroups)->Unit(benchmark::kMillisecond);

void BM_TwoWayTableTwoHundredByTwoHundred(benchmark::State& state) { TimeTwoWayTable(state, MillionObservations()); }
BENCHMARK(BM_TwoWayTableTwoHundredByTwoHundred)->Unit(benchmark::kMillisecond);

// The shapes users wait on: 10^5 observations of y in 1,000 groups g, and
// 10^6 observations of r (1,000 levels) by c (100 levels). The file written
// is the one the anchors (R's aov + TukeyHSD, table + chisq.test) read.
DataWindow& LargeTables() {
  static std::unique_ptr<DataWindow> data = [] {
    String text = "y,g,r,c\n";
    Generator next{2024};
    for (int i = 0; i < kObservations; ++i) {
      const unsigned u = next();
      text += (i < kObservations / 10 ? std::to_string(u % 100000 / 100.0) + ",L" + std::to_string(i % 1000) : String(",")) +
              ",R" + std::to_string(next() % 1000) + ",C" + std::to_string(next() % 100) + "\n";
    }
    std::ofstream(std::filesystem::temp_directory_path() / "parvex_bench_large_tables.csv", std::ios::binary) << text;
    return Open(std::move(text));
  }();
  return *data;
}

void BM_CompareGroupsAThousandGroupsOfAHundred(benchmark::State& state) { TimeCompareGroups(state, LargeTables()); }
BENCHMARK(BM_CompareGroupsAThousandGroupsOfAHundred)->Unit(benchmark::kMillisecond);

void BM_TwoWayTableAThousandByAHundred(benchmark::State& state) { TimeTwoWayTable(state, LargeTables()); }
BENCHMARK(BM_TwoWayTableAThousandByAHundred)->Unit(benchmark::kMillisecond);

}  // namespace

// A factor of 5,000 levels over 10^5 observations: 12,497,500 pairs, of
// which a list shows a screenful.
DataWindow& FiveThousandGroups() {
  static std::unique_ptr<DataWindow> data = [] {
    String text = "y,g\n";
    Generator next{4242};
    for (int i = 0; i < 100000; ++i)
      text += std::to_string(next() % 100000 / 100.0) + ",L" + std::to_string(i % 5000) + "\n";
    return Open(std::move(text));
  }();
  return *data;
}

void BM_CompareGroupsFiveThousandGroups(benchmark::State& state) { TimeCompareGroups(state, FiveThousandGroups()); }
BENCHMARK(BM_CompareGroupsFiveThousandGroups)->Unit(benchmark::kMillisecond);

// Two factors of 10,000 levels each over 200,000 observations: a table of a
// hundred million cells, almost all of them empty, with the peak memory of
// the process in megabytes.
DataWindow& TenThousandByTenThousand() {
  static std::unique_ptr<DataWindow> data = [] {
    String text = "r,c\n";
    Generator next{1010};
    for (int i = 0; i < 200000; ++i)
      text += "R" + std::to_string(next() % 10000) + ",C" + std::to_string(next() % 10000) + "\n";
    return Open(std::move(text));
  }();
  return *data;
}

void BM_TwoWayTableTenThousandByTenThousand(benchmark::State& state) {
  TimeTwoWayTable(state, TenThousandByTenThousand());
  state.counters["peak_mb"] = BenchSupport::PeakMegabytes();
}
BENCHMARK(BM_TwoWayTableTenThousandByTenThousand)->Unit(benchmark::kMillisecond)->Iterations(1);
