#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

#include "bench_support.h"
#include "data/besidework.h"
#include "data/datatablewindow.h"
#include "dialogue/collect.h"
#include "dialogue/quorlanewindow.h"
#include "platform/background.h"
#include "platform/speech.h"
#include "platform/window.h"

namespace {

// Named rows with categorical variables of 2 to 9 levels and continuous
// ones spread over a range, from a fixed linear congruential sequence; the
// last categorical variable follows the first, so that conjectures arise.
String NamedRows(int rows, int categorical, int continuous) {
  std::uint64_t state = 0x9E3779B97F4A7C15ULL;
  const auto next = [&] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>(state >> 33);
  };
  String text = "Name";
  for (int c = 1; c <= categorical; ++c) text += ",c" + std::to_string(c);
  for (int c = 1; c <= continuous; ++c) text += ",x" + std::to_string(c);
  text += "\n";
  for (int r = 1; r <= rows; ++r) {
    text += "P" + std::to_string(r);
    int first = 0;
    for (int c = 1; c <= categorical; ++c) {
      const int level = next() % (c + 1);
      if (c == 1) first = level;
      text += c > 1 && c == categorical ? ",G" + std::to_string(first) : ",L" + std::to_string(level);
    }
    for (int c = 1; c <= continuous; ++c) text += "," + std::to_string(next() % 1000) + "." + std::to_string(next() % 10);
    text += "\n";
  }
  return text;
}

void Quiet(const String&) {}

void BM_CollectAndDrawEveryConjecture(benchmark::State& state) {
  auto data = BenchSupport::DataSet(NamedRows(static_cast<int>(state.range(0)), 8, 4));
  Integer lines = 0;
  for (auto _ : state) {
    DataRules rules;
    Dialogue::CollectAllData(rules, {{data.get(), "bench"}}, 1, Quiet);
    lines = rules.SConjectures->Number() + rules.FConjectures->Number();
    benchmark::DoNotOptimize(lines);
  }
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_CollectAndDrawEveryConjecture)->Arg(10000)->Unit(benchmark::kMillisecond);

// What a rebuild does on the main thread before its job: the copy of what
// collecting reads.
void BM_CopyForCollecting(benchmark::State& state) {
  auto data = BenchSupport::DataSet(NamedRows(static_cast<int>(state.range(0)), 8, 4));
  for (auto _ : state) {
    Dialogue::DataSnapshot copy = Dialogue::TakeSnapshot(*data, "bench");
    benchmark::DoNotOptimize(copy.Persons.data());
  }
}
BENCHMARK(BM_CopyForCollecting)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SupportMenuRedraw(benchmark::State& state) {
  auto data = BenchSupport::DataSet(NamedRows(static_cast<int>(state.range(0)), 8, 4));
  DataRules rules;
  Dialogue::CollectAllData(rules, {{data.get(), "bench"}}, 1, Quiet);
  Integer support = 1;
  for (auto _ : state) {
    rules.Support = support;
    rules.SubsetConjectures();
    benchmark::DoNotOptimize(Dialogue::ConjectureText(rules, false));
    support = support % 5 + 1;
  }
}
BENCHMARK(BM_SupportMenuRedraw)->Arg(10000)->Unit(benchmark::kMillisecond);

// Closes what a benchmark opened.
struct OpenWindows {
  ~OpenWindows() {
    while (Platform::Windows::Count() > 0) Platform::Windows::At(0)->Close();
  }
};

void BM_DialogueActivation(benchmark::State& state) {
  OpenWindows closing;
  DataFiles::ReadResult read = DataFiles::ReadDataText(NamedRows(static_cast<int>(state.range(0)), 5, 3));
  const Integer columns = read.Table.ColumnCount();
  OpenDataWindow(std::move(read.Table), columns, "bench");
  auto window = Platform::Open<QuorlaneWindow>();
  Platform::Background::WaitForAll();
  for (auto _ : state) {
    window->SetBeliefs();
    Platform::Background::WaitForAll();
  }
  state.counters["functions"] = static_cast<double>(window->BasicBeliefs->Data.NumberOfFunctions());
}
// The rebuild runs on a worker: the time is the wall time until it ends, the
// CPU time the main thread's.
BENCHMARK(BM_DialogueActivation)->Arg(2000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

// An activation on a million named rows: the main thread copies the data
// window a part at each turn, and the job collects and draws beside it.
// longest_ms is the longest single turn of the main thread over the
// activations: the copy's parts and the job's end (end_ms the longest of
// the ends, first_ms of the activations' first turns, parts_ms of the turns
// between); the time is the wall time until the job ends.
// With the argument 0 the data window is read at once, as a small one is.
void BM_DialogueActivationOnAMillionRows(benchmark::State& state) {
  OpenWindows closing;
  BesideWork::From = state.range(0) == 0 ? Integer{1} << 40 : BesideWork::kFrom;
  DataFiles::ReadResult read = DataFiles::ReadDataText(NamedRows(1000000, 5, 3));
  const Integer columns = read.Table.ColumnCount();
  OpenDataWindow(std::move(read.Table), columns, "bench");
  auto window = Platform::Open<QuorlaneWindow>();
  double longest = 0, busy = 0, last = 0, ending = 0, first = 0, parts = 0;
  const auto turn = [&longest, &busy, &last](const auto& what) {
    const auto start = std::chrono::steady_clock::now();
    what();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    longest = std::max(longest, took.count());
    busy += took.count();
    last = took.count();
  };
  while (window->Working()) {
    Platform::AppShell::ProcessPendingEvents();
    Platform::Background::WaitForAll();
  }
  for (auto _ : state) {
    turn([&] { window->SetBeliefs(); });
    first = std::max(first, last);
    // The copy's parts, then the job's end: the new base shown, the old one let go.
    while (window->Working()) {
      turn([] { Platform::AppShell::ProcessPendingEvents(); });
      if (window->Working()) parts = std::max(parts, last);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ending = std::max(ending, last);
    while (BesideWork::LettingGo() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  BesideWork::From = BesideWork::kFrom;
  state.counters["longest_ms"] = longest;
  // The longest of the turns in which the job ended: its result shown.
  state.counters["end_ms"] = ending;
  // The longest of the activations' first turns.
  state.counters["first_ms"] = first;
  // The longest of the turns between them: the copy's parts.
  state.counters["parts_ms"] = parts;
  // The main thread's turns in all, per activation.
  state.counters["turns_ms"] = busy / static_cast<double>(state.iterations());
  state.counters["functions"] = static_cast<double>(window->BasicBeliefs->Data.NumberOfFunctions());
}
BENCHMARK(BM_DialogueActivationOnAMillionRows)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Escape typed the argument's milliseconds into an activation on a million
// named rows (the copy's parts answered meanwhile, as the event loop does):
// hold_ms is the time from the key until the main thread is free again,
// longest_ms the longest single turn from the key until no work runs and
// nothing waits to be let go, and working the activations still at work
// when the key came (those that ended first time nothing).
void BM_DialogueEscapeOnAMillionRows(benchmark::State& state) {
  OpenWindows closing;
  DataFiles::ReadResult read = DataFiles::ReadDataText(NamedRows(1000000, 5, 3));
  const Integer columns = read.Table.ColumnCount();
  OpenDataWindow(std::move(read.Table), columns, "bench");
  auto window = Platform::Open<QuorlaneWindow>();
  const auto settle = [&window] {
    while (window->Working() || Platform::Background::Running() > 0 || BesideWork::LettingGo() > 0) {
      Platform::AppShell::ProcessPendingEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Platform::AppShell::ProcessPendingEvents();
  };
  settle();
  const auto after = std::chrono::milliseconds(state.range(0));
  double hold = 0, longest = 0, working = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    window->SetBeliefs();
    while (window->Working() && std::chrono::steady_clock::now() - start < after) {
      Platform::AppShell::ProcessPendingEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!window->Working()) {
      settle();
      continue;
    }
    ++working;
    const auto key = std::chrono::steady_clock::now();
    window->InputKeyDown(Platform::KeyPress{"\x1b", {}});
    hold = std::max(hold, BenchSupport::Since(key));
    longest = std::max(longest, hold);
    while (Platform::Background::Running() > 0 || BesideWork::LettingGo() > 0 || window->Working()) {
      const auto turn = std::chrono::steady_clock::now();
      Platform::AppShell::ProcessPendingEvents();
      longest = std::max(longest, BenchSupport::Since(turn));
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto turn = std::chrono::steady_clock::now();
    Platform::AppShell::ProcessPendingEvents();
    longest = std::max(longest, BenchSupport::Since(turn));
  }
  state.counters["hold_ms"] = hold;
  state.counters["longest_ms"] = longest;
  state.counters["working"] = working;
}
BENCHMARK(BM_DialogueEscapeOnAMillionRows)
    ->Arg(200)
    ->Arg(3000)
    ->Arg(8000)
    ->Iterations(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Speaks nothing: the benchmark times the answer, not a speech service.
class Silence : public Platform::SpeechEngine {
 public:
  void Say(const String&) override {}
  void Stop() override {}
};

void BM_DialogueProofQuestion(benchmark::State& state) {
  OpenWindows closing;
  Platform::Speech::SetEngine(std::make_shared<Silence>());
  auto window = Platform::Open<QuorlaneWindow>();
  // Forty beliefs: a chain of functions over a few persons' relations.
  String page;
  for (int i = 1; i <= 40; ++i)
    page += "f" + std::to_string(i % 8) + " g" + std::to_string(i % 5) + " = h" + std::to_string(i % 11) + "\r";
  window->BasicBeliefsField->SetText(page);
  window->SetBeliefs();
  Platform::Background::WaitForAll();
  for (auto _ : state) {
    window->InputField->SetText("f2 g3 h4 = f3 g2 h4?");
    window->InputKeyDown(Platform::KeyPress{"\r", {}});
    Platform::Background::WaitForAll();
  }
  state.SetLabel(window->OutputField->Text().substr(0, 60));
  Platform::Speech::SetEngine(nullptr);
}
BENCHMARK(BM_DialogueProofQuestion)->Unit(benchmark::kMillisecond);

}  // namespace
