// The first colouring of a data set of a million and of ten million rows,
// by a grouping variable and by a numeric one, with a Histogram window open
// on it as a user has it: the longest single turn of the main thread from
// the choice until the window has its new picture (longest_ms). Each time on
// a data set just made, which has no observation records yet; and the data
// set's own part of a first colouring, with no window open, and of a
// colouring again.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <sstream>

#include "bench_support.h"
#include "plots/univariatewindow.h"

namespace {

const String& FirstColourText(Integer n) {
  static std::map<Integer, String> made;
  String& text = made[n];
  if (text.empty()) {
    std::ostringstream s;
    s << "V\tG\n";
    for (Integer i = 0; i < n; ++i) s << (i * 7919) % 1000 << "." << i % 10 << "\tg" << i % 3 + 1 << "\n";
    text = s.str();
  }
  return text;
}

void FirstColouring(benchmark::State& state, const char* by) {
  const Integer n = state.range(0);
  double longest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<DataWindow> data = BenchSupport::DataSet(FirstColourText(n));
    auto window = Platform::Open<PolygonWindow>(*data);
    data->RegisterChild(window.get());
    window->PlotPanel->ClickTab("Histogram");
    BenchSupport::LongestTurn(*window, [] {});
    state.ResumeTiming();
    longest += BenchSupport::LongestTurn(*window, [&] { data->SetColourVariable(data->VariableID(by)); });
    state.PauseTiming();
    window->Close();
    Platform::AppShell::ProcessPendingEvents();
    window.reset();
    data.reset();
    state.ResumeTiming();
  }
  state.counters["longest_ms"] = longest / static_cast<double>(state.iterations());
}
void BM_FirstColouringByLevel(benchmark::State& s) { FirstColouring(s, "G"); }
void BM_FirstColouringByNumber(benchmark::State& s) { FirstColouring(s, "V"); }
BENCHMARK(BM_FirstColouringByLevel)->Arg(1000000)->Arg(10000000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirstColouringByNumber)->Arg(1000000)->Arg(10000000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The data set's own part of it, no window open: the time of the choice.
void FirstColouringDataSetOnly(benchmark::State& state, const char* by) {
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<DataWindow> data = BenchSupport::DataSet(FirstColourText(state.range(0)));
    state.ResumeTiming();
    data->SetColourVariable(data->VariableID(by));
    state.PauseTiming();
    data.reset();
    state.ResumeTiming();
  }
}
void BM_FirstColouringDataSetOnlyByLevel(benchmark::State& s) { FirstColouringDataSetOnly(s, "G"); }
void BM_FirstColouringDataSetOnlyByNumber(benchmark::State& s) { FirstColouringDataSetOnly(s, "V"); }
BENCHMARK(BM_FirstColouringDataSetOnlyByLevel)->Arg(1000000)->Arg(10000000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirstColouringDataSetOnlyByNumber)->Arg(1000000)->Arg(10000000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// A colouring again: the data set's part of each later choice. The data set made once, left uncoloured between the choices.
void RecolouringDataSetOnly(benchmark::State& state, const char* by) {
  static std::map<Integer, std::unique_ptr<DataWindow>> made;
  std::unique_ptr<DataWindow>& data = made[state.range(0)];
  if (!data) data = BenchSupport::DataSet(FirstColourText(state.range(0)));
  data->SetColourVariable(data->VariableID(by));
  for (auto _ : state) {
    state.PauseTiming();
    data->SetColourVariable(0);
    state.ResumeTiming();
    data->SetColourVariable(data->VariableID(by));
  }
  data->SetColourVariable(0);
}
void BM_RecolouringDataSetOnlyByLevel(benchmark::State& s) { RecolouringDataSetOnly(s, "G"); }
void BM_RecolouringDataSetOnlyByNumber(benchmark::State& s) { RecolouringDataSetOnly(s, "V"); }
BENCHMARK(BM_RecolouringDataSetOnlyByLevel)->Arg(1000000)->Arg(10000000)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RecolouringDataSetOnlyByNumber)->Arg(1000000)->Arg(10000000)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
