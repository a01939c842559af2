// Every window that the menus open on the front data set (the Visualise,
// Summarise and Analyse windows, the Edit sheets and the Learn windows that
// take a data set), opened from its menu item as a user opens it, on a data
// set of a million rows and on one of ten million (an id, three grouping
// texts of 2, 3 and 6 levels, six numbers of one decimal and a 0/1
// response). The counters, in milliseconds: answer_ms, until the main thread
// is free again (the program answers the next click); longest_ms, the
// longest single turn of the main thread from the menu choice until the
// window is shown (a window that answers at once but then holds the main
// thread in a later turn is not live); shown_ms, until any work beside it
// has ended and its result is shown. The close census (BM_CloseOn...)
// closes each of them again, shown and settled, as a user closes it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "analysis/principalcomponents.h"
#include "analysis/principalwindow.h"
#include "analysis/residualswindow.h"
#include "app/menutable.h"
#include "app/parvex.h"
#include "data/datatablewindow.h"
#include "edit/combinewindow.h"
#include "edit/orderwindow.h"
#include "edit/samplewindow.h"
#include "edit/slicewindow.h"
#include "edit/splitwindow.h"
#include "edit/transformwindow.h"
#include "edit/typewindow.h"
#include "data/datatablewindow.h"
#include "learn/largenumberswindow.h"
#include "platform/alerts.h"
#include "platform/app.h"
#include "platform/background.h"
#include "platform/menus.h"
#include "platform/window.h"
#include "plots/barwindow.h"
#include "plots/twosampleplots.h"
#include "bench_support.h"

namespace {

// The menu items that open a window on the front data set, menu by menu.
const std::vector<const char*>& DataSetItems() {
  static const std::vector<const char*> items = [] {
    std::vector<const char*> names;
    for (const MenuTable::Item& item : MenuTable::Items())
      if (item.Opens.OnDataSet) names.push_back(item.Name);
    return names;
  }();
  return items;
}

void WriteRows(const std::filesystem::path& path, int rows) {
  std::ofstream out(path, std::ios::binary);
  out << "id\tgroup\tgrade\tsite\tx1\tx2\tx3\tx4\tx5\tangle\tyes\n";
  std::mt19937 draw(7);
  std::normal_distribution<double> normal;
  std::uniform_real_distribution<double> uniform;
  const char* groups[] = {"a", "b"};
  const char* grades[] = {"low", "mid", "high"};
  const char* sites[] = {"p", "q", "r", "s", "t", "u"};
  char line[160];
  for (int i = 1; i <= rows; ++i) {
    const int g = static_cast<int>(draw() % 2);
    const double x1 = 50 + 10 * normal(draw);
    const double p = 1 / (1 + std::exp(-(x1 - 50) / 10));
    std::snprintf(line, sizeof line, "%d\t%s\t%s\t%s\t%.1f\t%.1f\t%.1f\t%.1f\t%.1f\t%.1f\t%d\n", i, groups[g],
                  grades[draw() % 3], sites[draw() % 6], x1, x1 / 2 + 5 * normal(draw), 10 + 3 * normal(draw),
                  normal(draw) + 2 * g, 100 * uniform(draw), 360 * uniform(draw), uniform(draw) < p ? 1 : 0);
    out << line;
  }
}

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The data window of that many rows, opened once for every window's run;
// the one of another size open before is closed first.
Platform::TopWindow* openRows = nullptr;
int openRowCount = 0;
Platform::TopWindow* OpenRows(int rows) {
  Platform::TopWindow*& data = openRows;
  int& open = openRowCount;
  if (data && open == rows) return data;
  App();
  if (data) {
    data->Close();
    Platform::AppShell::ProcessPendingEvents();
    Platform::Background::WaitForAll();
    Platform::AppShell::ProcessPendingEvents();
    data = nullptr;
  }
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("parvex_bench_rows_" + std::to_string(std::random_device()()) + ".txt");
  WriteRows(path, rows);
  Platform::Shell().OnDocumentArrived(Platform::FilePath{path.string()});
  Platform::AppShell::ProcessPendingEvents();
  Platform::Background::WaitForAll();
  std::filesystem::remove(path);
  if (Platform::Windows::Count() == 1) {
    data = Platform::Windows::At(0);
    open = rows;
  }
  return data;
}

Platform::TopWindow* OpenMillion() { return OpenRows(1000000); }

// Closes every window but the data window.
void CloseOthers(const Platform::TopWindow* data) {
  for (Integer k = Platform::Windows::Count() - 1; k >= 0; --k)
    if (Platform::Windows::At(k) != data) Platform::Windows::At(k)->Close();
  Platform::AppShell::ProcessPendingEvents();
}

// Whether any work beside is running or any window shows that it is at work.
bool AtWork() {
  if (Platform::Background::Running() > 0) return true;
  for (Integer k = 0; k < Platform::Windows::Count(); ++k)
    if (Platform::Windows::At(k)->ShowsWorking()) return true;
  return false;
}

// Waits, turning the event loop, until no work runs; gives the longest turn.
double LongestTurnUntilDone(std::chrono::steady_clock::time_point start) {
  double turns = Since(start);
  do {
    const auto turn = std::chrono::steady_clock::now();
    Platform::AppShell::ProcessPendingEvents();
    turns = std::max(turns, Since(turn));
    if (AtWork()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  } while (AtWork() && Since(start) < 600000);
  return turns;
}

// The data set of range(0) rows, open in front; null (the run skipped)
// when it did not open.
const Platform::TopWindow* OpenedRows(benchmark::State& state) {
  const Platform::TopWindow* data = OpenRows(static_cast<int>(state.range(0)));
  if (data && App().FrontDataWindow) return data;
  state.SkipWithError("the data set did not open");
  return nullptr;
}

// The menu item of range(0), named in the label; null (the run skipped)
// when the data set did not open.
const char* ItemOn(benchmark::State& state, const Platform::TopWindow* data) {
  if (!data) {
    state.SkipWithError("the data set did not open");
    return nullptr;
  }
  const char* item = DataSetItems()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(item);
  return item;
}

// Closes every window but the data window, and waits till their work has
// ended.
void CloseSettled(const Platform::TopWindow* data) {
  CloseOthers(data);
  Platform::Background::WaitForAll();
  Platform::AppShell::ProcessPendingEvents();
}

// The same, untimed.
void CloseOthersUntimed(benchmark::State& state, const Platform::TopWindow* data) {
  state.PauseTiming();
  CloseSettled(data);
  state.ResumeTiming();
}

// The first open window of that kind, or null.
template <typename Window>
Window* FirstOpen() {
  for (Integer j = 0; j < Platform::Windows::Count(); ++j)
    if (auto* w = dynamic_cast<Window*>(Platform::Windows::At(j))) return w;
  return nullptr;
}

// Chooses the menu item with the timing paused, as the set-up of a run, and
// waits until the window it opens is settled; false (the run skipped) when
// no window opened.
bool OpenedUntimed(benchmark::State& state, const char* item) {
  state.PauseTiming();
  const Integer before = Platform::Windows::Count();
  if (!Platform::ChooseMenuItem(item) || Platform::Windows::Count() <= before) {
    state.SkipWithError("the window did not open");
    return false;
  }
  LongestTurnUntilDone(std::chrono::steady_clock::now());
  return true;
}

// The counters of the runs from the sums over them.
void TurnCounters(benchmark::State& state, double answer, double longest, double shown) {
  const double runs = static_cast<double>(state.iterations());
  state.counters["answer_ms"] = answer / runs;
  state.counters["longest_ms"] = longest / runs;
  state.counters["shown_ms"] = shown / runs;
  Platform::TakeRecordedAlerts();
}

// Opens the window of item range(0) on the data set of rows rows.
void OpenOnRows(benchmark::State& state, int rows) {
  const Platform::TopWindow* data = OpenRows(rows);
  const char* item = ItemOn(state, data);
  if (!item) return;
  double answer = 0, longest = 0, shown = 0;
  for (auto _ : state) {
    const Integer before = Platform::Windows::Count();
    const auto start = std::chrono::steady_clock::now();
    if (!Platform::ChooseMenuItem(item) || Platform::Windows::Count() <= before) {
      state.SkipWithError("the window did not open");
      break;
    }
    double turns = Since(start);
    // Each pass of the event loop is one turn of the main thread; the first
    // ends the answer to the menu choice.
    bool first = true;
    do {
      const auto turn = std::chrono::steady_clock::now();
      Platform::AppShell::ProcessPendingEvents();
      turns = std::max(turns, Since(turn));
      if (first) answer += Since(start);
      first = false;
      if (AtWork()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (AtWork() && Since(start) < 600000);
    const auto turn = std::chrono::steady_clock::now();
    Platform::AppShell::ProcessPendingEvents();
    longest += std::max(turns, Since(turn));
    shown += Since(start);
    CloseOthersUntimed(state, data);
  }
  TurnCounters(state, answer, longest, shown);
}

// Closes of windows as a user closes them (File > Close, its Cmd+W, or the
// close box of a window that has no File > Close), timed: the sums over the
// runs of answer_ms, until the main thread is free after the close, of
// longest_ms, the longest single turn of the main thread from the close
// until no work runs (a window freed in a later turn is counted), and of
// idle_ms, until then.
struct TimedCloses {
  double answer = 0, longest = 0, idle = 0;
  // The close, timed, of a run whose timing is paused, paused again after it.
  void Close(benchmark::State& state, Platform::TopWindow& window) {
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    if (!window.IsFront() || !Platform::ChooseMenuItem("FileClose")) window.RequestClose();
    answer += Since(start);
    longest += LongestTurnUntilDone(start);
    idle += Since(start);
    state.PauseTiming();
  }
  void Report(benchmark::State& state) const {
    const double runs = static_cast<double>(state.iterations());
    state.counters["answer_ms"] = answer / runs;
    state.counters["longest_ms"] = longest / runs;
    state.counters["idle_ms"] = idle / runs;
    Platform::TakeRecordedAlerts();
  }
};

// Opens the window of item range(0) on the data set of rows rows, waits
// until it is shown and no work runs, and closes it as a user does
// (TimedCloses).
void CloseOnRows(benchmark::State& state, int rows) {
  const Platform::TopWindow* data = OpenRows(rows);
  const char* item = ItemOn(state, data);
  if (!item) return;
  TimedCloses closes;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<const Platform::TopWindow*> before;
    for (Integer k = 0; k < Platform::Windows::Count(); ++k) before.push_back(Platform::Windows::At(k));
    if (!Platform::ChooseMenuItem(item)) {
      state.SkipWithError("the window did not open");
      break;
    }
    LongestTurnUntilDone(std::chrono::steady_clock::now());
    Platform::TopWindow* opened = nullptr;
    for (Integer k = 0; k < Platform::Windows::Count() && !opened; ++k)
      if (std::find(before.begin(), before.end(), Platform::Windows::At(k)) == before.end())
        opened = Platform::Windows::At(k);
    if (!opened) {
      state.SkipWithError("the window did not open");
      break;
    }
    std::weak_ptr<Platform::TopWindow> gone = opened->weak_from_this();
    closes.Close(state, *opened);
    if (!gone.expired()) state.SkipWithError("the window did not close");
    CloseSettled(data);
    state.ResumeTiming();
  }
  closes.Report(state);
}

void EveryDataSetItem(benchmark::internal::Benchmark* b) {
  for (std::size_t k = 0; k < DataSetItems().size(); ++k) b->Arg(static_cast<int64_t>(k));
}

void BM_OpenOnAMillionRows(benchmark::State& state) { OpenOnRows(state, 1000000); }
BENCHMARK(BM_OpenOnAMillionRows)->Apply(EveryDataSetItem)->Iterations(2)->Unit(benchmark::kMillisecond);
void BM_CloseOnAMillionRows(benchmark::State& state) { CloseOnRows(state, 1000000); }
BENCHMARK(BM_CloseOnAMillionRows)->Apply(EveryDataSetItem)->Iterations(2)->Unit(benchmark::kMillisecond);

// The Two-Sample Plots result of the first variable between the levels of
// the first grouping variable, as the window opens on them.
void BM_TwoSampleComputeOnAMillionRows(benchmark::State& state) {
  if (!OpenMillion() || !App().FrontDataWindow) {
    state.SkipWithError("the data set did not open");
    return;
  }
  const DataWindow& data = *App().FrontDataWindow;
  TwoSampleSettings s;
  s.Variable = "x1";
  s.Group = "group";
  s.XLevel = "a";
  s.YLevel = "b";
  for (auto _ : state) {
    TwoSamplePlots::SmirnovCache smirnov;
    benchmark::DoNotOptimize(TwoSamplePlots::Compute(data, s, smirnov));
  }
}
BENCHMARK(BM_TwoSampleComputeOnAMillionRows)->Iterations(3)->Unit(benchmark::kMillisecond);

// The principal components of the six numbers, as a tick of the last one
// asks of the Principal Components window.
void BM_PrincipalComponentsOfSixOnAMillionRows(benchmark::State& state) {
  if (!OpenMillion() || !App().FrontDataWindow) {
    state.SkipWithError("the data set did not open");
    return;
  }
  PCASettings s;
  s.Ticked = {"x1", "x2", "x3", "x4", "x5", "angle"};
  s.Rows = {4, 5, 6, 7, 8, 9};
  for (auto _ : state) benchmark::DoNotOptimize(PrincipalComponents::Compute(*App().FrontDataWindow, s));
}
BENCHMARK(BM_PrincipalComponentsOfSixOnAMillionRows)->Iterations(3)->Unit(benchmark::kMillisecond);

// The same six ticked in the Principal Components window: answer_ms, the
// main thread's part; shown_ms, until the loadings are shown.
void BM_PrincipalComponentsWindowTicksSixOnAMillionRows(benchmark::State& state) {
  if (!OpenMillion() || !App().FrontDataWindow) {
    state.SkipWithError("the data set did not open");
    return;
  }
  auto window = Platform::Open<PCAWindow>(*App().FrontDataWindow);
  for (Integer row = 4; row <= 9; ++row) window->PCABox->SetCellChecked(row, 0, true);
  double answer = 0, shown = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    window->ShowPCA();
    answer += Since(start);
    Platform::Background::WaitForAll();
    shown += Since(start);
  }
  state.counters["answer_ms"] = answer / static_cast<double>(state.iterations());
  state.counters["shown_ms"] = shown / static_cast<double>(state.iterations());
  window->Close();
  Platform::AppShell::ProcessPendingEvents();
}
BENCHMARK(BM_PrincipalComponentsWindowTicksSixOnAMillionRows)->Iterations(3)->Unit(benchmark::kMillisecond);

// The Large Numbers window, open on the first variable, switched to the
// grouping text "group" or "site" (range(1) 0 or 1) as a user picks it:
// answer_ms, longest_ms and shown_ms as above, from the pick.
void BM_LargeNumbersOnAGroupingText(benchmark::State& state) {
  const Platform::TopWindow* data = OpenedRows(state);
  if (!data) return;
  auto window = Platform::Open<LargeWindow>(*App().FrontDataWindow);
  LongestTurnUntilDone(std::chrono::steady_clock::now());
  const char* names[] = {"group", "site"};
  double answer = 0, longest = 0, shown = 0;
  for (auto _ : state) {
    state.PauseTiming();
    window->VariableMenu->SetSelectedIndex(0);
    LongestTurnUntilDone(std::chrono::steady_clock::now());
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    if (!window->VariableMenu->PickRowByText(names[state.range(1)])) {
      state.SkipWithError("no such variable");
      break;
    }
    answer += Since(start);
    longest += LongestTurnUntilDone(start);
    shown += Since(start);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["answer_ms"] = answer / runs;
  state.counters["longest_ms"] = longest / runs;
  state.counters["shown_ms"] = shown / runs;
  window->Close();
  Platform::AppShell::ProcessPendingEvents();
  Platform::Background::WaitForAll();
}
BENCHMARK(BM_LargeNumbersOnAGroupingText)
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Args({10000000, 0})
    ->Args({10000000, 1})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// An Edit sheet opened from its menu item on the data set of range(0) rows
// and its button pressed as a user presses it (range(1): 0 Transform, Log10
// of x1; 1 Combine, x1 / x2; 2 Split, x1 at the middle of its slider; 3
// Sample, every row; 4 Order, the grades reversed; 5 Sample, every row with
// replacement): answer_ms, until the
// main thread is free after the press, longest_ms, the longest single turn
// of the main thread until no work runs, shown_ms, until then, and peak_mb,
// the process's peak memory after it.
void BM_EditPressOnRows(benchmark::State& state) {
  const Platform::TopWindow* data = OpenedRows(state);
  if (!data) return;
  const char* items[] = {"EditTransform", "EditDifference", "EditSplit", "EditSample", "EditOrder", "EditSample"};
  const Integer k = state.range(1);
  state.SetLabel(k == 5 ? "EditSample with replacement" : items[k]);
  double answer = 0, longest = 0, shown = 0;
  for (auto _ : state) {
    if (!OpenedUntimed(state, items[k])) break;
    std::function<void()> press;
    for (Integer j = 0; j < Platform::Windows::Count() && !press; ++j) {
    Platform::TopWindow& sheet = *Platform::Windows::At(j);
    if (auto* w = dynamic_cast<TransformWindow*>(&sheet)) {
      w->XMenu->PickRowByText("x1");
      w->TMenu->PickRowByText("Log10");
      press = [w] { w->CreateButton->Press(); };
    } else if (auto* w = dynamic_cast<CalculateWindow*>(&sheet)) {
      w->XMenu->PickRowByText("x1");
      w->YMenu->PickRowByText("x2");
      w->CombineMenu->PickRowByText("X/Y");
      press = [w] { w->CreateButton->Press(); };
    } else if (auto* w = dynamic_cast<SplitWindow*>(&sheet)) {
      w->VariableMenu->PickRowByText("x1");
      LongestTurnUntilDone(std::chrono::steady_clock::now());
      w->SplitSlider->DragTo(w->SplitSlider->Maximum() / 2);
      press = [w] { w->CreateButton->Press(); };
    } else if (auto* w = dynamic_cast<SampleWindow*>(&sheet)) {
      w->SizeMenu->SetSelectedIndex(w->SizeMenu->RowCount() - 1);
      if (k == 5) w->ReplacementBox->Toggle();
      press = [w] { w->PushButton1->Press(); };
    } else if (auto* w = dynamic_cast<OrderWindow*>(&sheet)) {
      w->VariableMenu->PickRowByText("grade");
      press = [w] {
        w->ValuesBox->MoveRow(0, w->ValuesBox->RowCount() - 1);
        w->ChangeButton->Press();
      };
    }
    }
    if (!press) {
      state.SkipWithError("no sheet opened");
      break;
    }
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    press();
    answer += Since(start);
    longest += LongestTurnUntilDone(start);
    shown += Since(start);
    CloseOthersUntimed(state, data);
  }
  TurnCounters(state, answer, longest, shown);
  state.counters["peak_mb"] = BenchSupport::PeakMegabytes();
  Platform::TakeRecordedAlerts();
}
BENCHMARK(BM_EditPressOnRows)
    ->ArgsProduct({{1000000, 10000000}, {0, 1, 2, 3, 4, 5}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Edit > Sample on the data set of range(0) rows, every row with
// replacement, pressed, and pressed again as soon as the first sample's
// data set is being classified beside: stop_ms, from the second press
// until no work runs beside (the first sample's stopped); shown_ms, from
// the first press until the second sample is shown and no work runs;
// cpu_s, the processor time of the whole process meanwhile; peak_mb, the
// process's peak memory from the first press on above what it held then.
void BM_EditSamplePressedAgain(benchmark::State& state) {
  const Platform::TopWindow* data = OpenedRows(state);
  if (!data) return;
  std::atomic<bool> classifying{false};
  DataWindow::AfterFillTask = [&classifying] { classifying = true; };
  double stop = 0, shown = 0, cpu = 0, peak = 0;
  for (auto _ : state) {
    if (!OpenedUntimed(state, "EditSample")) break;
    SampleWindow* w = FirstOpen<SampleWindow>();
    if (!w) {
      state.SkipWithError("no sheet opened");
      break;
    }
    w->SizeMenu->SetSelectedIndex(w->SizeMenu->RowCount() - 1);
    w->ReplacementBox->Toggle();
    classifying = false;
    const double held = BenchSupport::StatusKb("VmRSS:") / 1024;
    BenchSupport::ResetPeak();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const double cpuAtStart = BenchSupport::ProcessSeconds();
    w->PushButton1->Press();
    while (!classifying.load() && w->Computing()) {
      Platform::AppShell::ProcessPendingEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto again = std::chrono::steady_clock::now();
    w->PushButton1->Press();
    // The second sample is drawn and gathered on this thread meanwhile.
    while (Platform::Background::Running() > 0 && Since(again) < 600000) Platform::AppShell::ProcessPendingEvents();
    stop += Since(again);
    LongestTurnUntilDone(start);
    shown += Since(start);
    cpu += BenchSupport::ProcessSeconds() - cpuAtStart;
    peak = std::max(peak, BenchSupport::PeakMegabytes() - held);
    CloseOthersUntimed(state, data);
  }
  DataWindow::AfterFillTask = nullptr;
  const double runs = static_cast<double>(state.iterations());
  state.counters["stop_ms"] = stop / runs;
  state.counters["shown_ms"] = shown / runs;
  state.counters["cpu_s"] = cpu / runs;
  state.counters["peak_mb"] = peak;
}
BENCHMARK(BM_EditSamplePressedAgain)->Arg(1000000)->Arg(10000000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Edit > Slice on the data set of range(0) rows, five of the six sites
// ticked, and its new data set of the rows kept made (the window's Create,
// which no control shows): answer_ms, longest_ms and shown_ms as for the
// sheets above, the new data set shown once no work runs.
void BM_EditSliceNewDataSet(benchmark::State& state) {
  const Platform::TopWindow* data = OpenedRows(state);
  if (!data) return;
  double answer = 0, longest = 0, shown = 0;
  for (auto _ : state) {
    if (!OpenedUntimed(state, "EditSlice")) break;
    CutWindow* w = FirstOpen<CutWindow>();
    if (!w || !w->GroupMenu->PickRowByText("site")) {
      state.SkipWithError("no slice of the sites");
      break;
    }
    LongestTurnUntilDone(std::chrono::steady_clock::now());
    for (Integer row = 0; row < 5; ++row) {
      w->ValuesBox->ClickCell(row, 0, true);
      LongestTurnUntilDone(std::chrono::steady_clock::now());
    }
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    w->PushButton1_Action();
    answer += Since(start);
    longest += LongestTurnUntilDone(start);
    shown += Since(start);
    CloseOthersUntimed(state, data);
  }
  TurnCounters(state, answer, longest, shown);
}
BENCHMARK(BM_EditSliceNewDataSet)->Arg(1000000)->Arg(10000000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Twelve columns added one after the other to the data set of range(0)
// rows, each a transformation of x1 or x2 made in a Transform sheet opened
// from its menu as a user does, past the room the data set keeps for added
// numeric columns: peak_above_mb, the process's peak memory above what it
// held before the first, longest_ms, the longest single main-thread turn of
// any of them, and shown_ms, the time of all twelve until no work runs.
void BM_EditTransformsPastTheRoom(benchmark::State& state) {
  const Platform::TopWindow* data = OpenedRows(state);
  if (!data) return;
  const char* transforms[] = {"Ln", "Log10", "Square Root", "Square", "Cube Root", "Reciprocal"};
  double longest = 0, shown = 0, above = 0;
  for (auto _ : state) {
    BenchSupport::ResetPeak();
    const double start = BenchSupport::StatusKb("VmRSS:") / 1024;
    for (int k = 0; k < 12; ++k) {
      if (!OpenedUntimed(state, "EditTransform")) break;
      TransformWindow* sheet = FirstOpen<TransformWindow>();
      if (!sheet) {
        state.SkipWithError("no Transform sheet opened");
        break;
      }
      sheet->XMenu->PickRowByText(k < 6 ? "x1" : "x2");
      sheet->TMenu->PickRowByText(transforms[k % 6]);
      state.ResumeTiming();
      const auto pressed = std::chrono::steady_clock::now();
      sheet->CreateButton->Press();
      longest = std::max(longest, LongestTurnUntilDone(pressed));
      shown += Since(pressed);
      CloseOthersUntimed(state, data);
    }
    above = BenchSupport::PeakMegabytes() - start;
  }
  state.counters["peak_above_mb"] = above;
  state.counters["longest_ms"] = longest;
  state.counters["shown_ms"] = shown;
  Platform::TakeRecordedAlerts();
}
BENCHMARK(BM_EditTransformsPastTheRoom)->Arg(10000000)->Iterations(1)->Unit(benchmark::kMillisecond);

// One cell of the data window typed as a user types it (range(1): 0 the
// number column "x1", which may group; 1 the text "group"; 2 the number
// column "id", one of its own on every row), each time a text that keeps
// the column's kind: answer_ms and longest_ms from the Return that commits
// it, shown_ms until no work runs.
void BM_EditCellOnRows(benchmark::State& state) {
  Platform::TopWindow* data = OpenRows(static_cast<int>(state.range(0)));
  auto* table = dynamic_cast<DataTableWindow*>(data);
  if (!table || !App().FrontDataWindow) {
    state.SkipWithError("the data set did not open");
    return;
  }
  const char* names[] = {"x1", "group", "id"};
  const char* typed[][2] = {{"61.5", "38.5"}, {"b", "a"}, {"12345678", "87654321"}};
  const Integer k = state.range(1);
  state.SetLabel(names[k]);
  DataWindow& w = *App().FrontDataWindow;
  const Integer column = w.VariableID(names[k]) - 1;
  w.DataBox().SetColumnEditable(column, true);
  double answer = 0, longest = 0, shown = 0;
  int turn = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!table->DataList->EditCell(2, column, typed[k][turn++ % 2])) {
      state.SkipWithError("the cell did not take the text");
      break;
    }
    answer += Since(start);
    longest += LongestTurnUntilDone(start);
    shown += Since(start);
  }
  TurnCounters(state, answer, longest, shown);
}
BENCHMARK(BM_EditCellOnRows)
    ->ArgsProduct({{1000000, 10000000}, {0, 1, 2}})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// Edit > Types: the first variable that may be either kind made the other
// and Apply pressed, as a user does: answer_ms and longest_ms from the
// press, shown_ms until no work runs.
void BM_TypeChangeOnRows(benchmark::State& state) {
  const Platform::TopWindow* data = OpenedRows(state);
  if (!data) return;
  double answer = 0, longest = 0, shown = 0;
  for (auto _ : state) {
    if (!OpenedUntimed(state, "EditTypes")) break;
    TypeWindow* sheet = FirstOpen<TypeWindow>();
    if (!sheet || sheet->VariablesBox->RowCount() == 0) {
      state.SkipWithError("no variable may be either kind");
      break;
    }
    sheet->VariablesBox->SetCellChecked(0, 0, !sheet->VariablesBox->CellChecked(0, 0));
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    sheet->ApplyButton->Press();
    answer += Since(start);
    longest += LongestTurnUntilDone(start);
    shown += Since(start);
    CloseOthersUntimed(state, data);
  }
  TurnCounters(state, answer, longest, shown);
}
BENCHMARK(BM_TypeChangeOnRows)->Arg(1000000)->Arg(10000000)->Iterations(2)->Unit(benchmark::kMillisecond);

// Edit > Residuals... chosen in a Regression window open on the data set of
// range(0) rows, its fit shown: answer_ms, until the main thread is free
// after the choice, longest_ms, the longest single turn of the main thread
// until no work runs, shown_ms, until then, with the Residuals dialog open.
void BM_ResidualsFromRegressionOnRows(benchmark::State& state) {
  const Platform::TopWindow* data = OpenedRows(state);
  if (!data) return;
  double answer = 0, longest = 0, shown = 0;
  for (auto _ : state) {
    if (!OpenedUntimed(state, "AnalyseRegression")) break;
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    if (!Platform::ChooseMenuItem("EditResiduals")) {
      state.SkipWithError("Residuals could not be chosen");
      break;
    }
    answer += Since(start);
    longest += LongestTurnUntilDone(start);
    shown += Since(start);
    if (!dynamic_cast<ResidualsWindow*>(Platform::Windows::Front())) {
      state.SkipWithError("the Residuals dialog did not open");
      break;
    }
    CloseOthersUntimed(state, data);
  }
  TurnCounters(state, answer, longest, shown);
}
BENCHMARK(BM_ResidualsFromRegressionOnRows)->Arg(1000000)->Arg(10000000)->Iterations(2)->Unit(benchmark::kMillisecond);

// A Regression window open on the data set of range(0) rows, its fit shown,
// then the data window brought to the front and the Regression window
// again, nothing changed between: answer_ms, until the main thread is free
// after the second activation, longest_ms, the longest single turn until no
// work runs, shown_ms, until then.
void BM_RegressionActivatedAgainOnRows(benchmark::State& state) {
  Platform::TopWindow* data = OpenRows(static_cast<int>(state.range(0)));
  if (!data || !App().FrontDataWindow) {
    state.SkipWithError("the data set did not open");
    return;
  }
  double answer = 0, longest = 0, shown = 0;
  for (auto _ : state) {
    if (!OpenedUntimed(state, "AnalyseRegression")) break;
    Platform::TopWindow* regression = Platform::Windows::Front();
    data->BringToFront();
    LongestTurnUntilDone(std::chrono::steady_clock::now());
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    regression->BringToFront();
    answer += Since(start);
    longest += LongestTurnUntilDone(start);
    shown += Since(start);
    CloseOthersUntimed(state, data);
  }
  TurnCounters(state, answer, longest, shown);
}
BENCHMARK(BM_RegressionActivatedAgainOnRows)->Arg(1000000)->Arg(10000000)->Iterations(2)->Unit(benchmark::kMillisecond);

// A heading of the data window clicked as a user clicks it, which sorts the
// rows by its column, on the data set of range(0) rows (range(1): 0 a
// number, x1; 1 a text, grade; 2 the id), twice in turn (ascending, then
// descending): answer_ms, until the main thread is free after a click,
// longest_ms, the longest single turn of the main thread until no work
// runs, shown_ms, until then; each the mean over the two clicks.
void BM_HeadingClickOnRows(benchmark::State& state) {
  Platform::TopWindow* data = OpenRows(static_cast<int>(state.range(0)));
  auto* table = dynamic_cast<DataTableWindow*>(data);
  if (!table || !table->DataList) {
    state.SkipWithError("the data set did not open");
    return;
  }
  const Integer columns[] = {4, 2, 0};
  const Integer column = columns[state.range(1)];
  state.SetLabel(table->DataList->Heading(column));
  double answer = 0, longest = 0, shown = 0;
  for (auto _ : state) {
    for (int click = 0; click < 2; ++click) {
      const auto start = std::chrono::steady_clock::now();
      table->DataList->ClickHeading(column);
      answer += Since(start);
      longest += LongestTurnUntilDone(start);
      shown += Since(start);
    }
  }
  TurnCounters(state, answer / 2, longest / 2, shown / 2);
}
// The smaller data set's runs first, so that each is opened once.
BENCHMARK(BM_HeadingClickOnRows)
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Args({1000000, 2})
    ->Args({10000000, 0})
    ->Args({10000000, 1})
    ->Args({10000000, 2})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The same on ten million rows, once each; last, so that the smaller data
// set is not opened again after it.
void BM_OpenOnTenMillionRows(benchmark::State& state) { OpenOnRows(state, 10000000); }
BENCHMARK(BM_OpenOnTenMillionRows)->Apply(EveryDataSetItem)->Iterations(1)->Unit(benchmark::kMillisecond);
void BM_CloseOnTenMillionRows(benchmark::State& state) { CloseOnRows(state, 10000000); }
BENCHMARK(BM_CloseOnTenMillionRows)->Apply(EveryDataSetItem)->Iterations(1)->Unit(benchmark::kMillisecond);

// A Visualise window of range(0) opened on ten million rows and, while it
// is still at work on them, the data set coloured by its grouping text of
// two levels from Edit > Colour, as an impatient user does: answer_ms and
// longest_ms from the colour choice, shown_ms until the window has drawn
// the coloured picture. The colouring is taken off again untimed.
void BM_ColourWhileAtWorkOnTenMillionRows(benchmark::State& state) {
  const Platform::TopWindow* data = OpenRows(10000000);
  const char* item = ItemOn(state, data);
  if (!item) return;
  // The grouping text "group", second of the file's variables.
  const char* colour = "EditColour2";
  double answer = 0, longest = 0, shown = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!Platform::ChooseMenuItem(item)) {
      state.SkipWithError("the window did not open");
      break;
    }
    Platform::AppShell::ProcessPendingEvents();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    if (!Platform::ChooseMenuItem(colour)) {
      state.SkipWithError("the colour item did not run");
      break;
    }
    answer += Since(start);
    longest += LongestTurnUntilDone(start);
    shown += Since(start);
    state.PauseTiming();
    Platform::ChooseMenuItem("EditColour0");
    LongestTurnUntilDone(std::chrono::steady_clock::now());
    CloseSettled(data);
    state.ResumeTiming();
  }
  TurnCounters(state, answer, longest, shown);
}
void EveryVisualiseItem(benchmark::internal::Benchmark* b) {
  for (std::size_t k = 0; k < DataSetItems().size(); ++k)
    if (std::string_view(DataSetItems()[k]).starts_with("Visualise")) b->Arg(static_cast<int64_t>(k));
}
BENCHMARK(BM_ColourWhileAtWorkOnTenMillionRows)
    ->Apply(EveryVisualiseItem)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The Area tab of Categorical Plots on ten million rows, uncoloured or
// coloured by "group" (range(0) 0 or 1), split by "grade" as a user picks
// it: answer_ms, longest_ms and shown_ms from the pick.
void BM_CategoricalAreaSplitOnTenMillionRows(benchmark::State& state) {
  if (!OpenRows(10000000) || !App().FrontDataWindow) {
    state.SkipWithError("the data set did not open");
    return;
  }
  DataWindow& data = *App().FrontDataWindow;
  if (state.range(0) == 1) data.SetColourVariable(data.VariableID("group"));
  auto window = Platform::Open<BarWindow>(data);
  window->PlotPanel->ClickTab("Area");
  LongestTurnUntilDone(std::chrono::steady_clock::now());
  double answer = 0, longest = 0, shown = 0;
  for (auto _ : state) {
    state.PauseTiming();
    window->GroupMenu->PickRowByText("None");
    LongestTurnUntilDone(std::chrono::steady_clock::now());
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    if (!window->GroupMenu->PickRowByText("grade")) {
      state.SkipWithError("no such variable");
      break;
    }
    answer += Since(start);
    longest += LongestTurnUntilDone(start);
    shown += Since(start);
  }
  TurnCounters(state, answer, longest, shown);
  window->Close();
  data.SetColourVariable(0);
  LongestTurnUntilDone(std::chrono::steady_clock::now());
}
BENCHMARK(BM_CategoricalAreaSplitOnTenMillionRows)->Arg(0)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond);

// The data window of range(0) rows with a window of every Visualise item
// open on it, each shown and settled, closed as a user closes it
// (TimedCloses). Last, since it closes the data set the others share.
void BM_CloseTheDataSetWithItsPlots(benchmark::State& state) {
  TimedCloses closes;
  for (auto _ : state) {
    state.PauseTiming();
    Platform::TopWindow* data = OpenRows(static_cast<int>(state.range(0)));
    if (!data) {
      state.SkipWithError("the data set did not open");
      break;
    }
    for (const char* item : DataSetItems())
      if (std::string_view(item).starts_with("Visualise") && Platform::ChooseMenuItem(item))
        LongestTurnUntilDone(std::chrono::steady_clock::now());
    state.counters["windows"] = static_cast<double>(Platform::Windows::Count() - 1);
    data->BringToFront();
    Platform::AppShell::ProcessPendingEvents();
    closes.Close(state, *data);
    if (Platform::Windows::Count() != 0) state.SkipWithError("a window did not close");
    openRows = nullptr;
    state.ResumeTiming();
  }
  closes.Report(state);
}
BENCHMARK(BM_CloseTheDataSetWithItsPlots)->Arg(1000000)->Arg(10000000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
