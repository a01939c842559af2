// A data set of a million rows and of ten million, coloured by a grouping
// variable (Edit > Colour) with a Slice window open on it and one level
// ticked, as a user has it: the longest single turn of the main thread
// (longest_ms) when the user ticks a second level, closes the Slice window,
// or opens an Edit sheet (Edit > Sample...), which closes the Slice window
// and switches the colouring off; until the data set's slice, levels and
// colours are those of the change. Then a data set with a text variable of
// about a million distinct levels (its first) and a numeric one of as many
// as may group: the longest turn when the user ticks a second level of site
// (the slice then holds about every id) or of id, chooses id in the Slice
// window's menu, or opens a Slice window on it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/parvex.h"
#include "bench_support.h"
#include "data/datatablewindow.h"
#include "edit/slicewindow.h"
#include "platform/app.h"
#include "platform/background.h"
#include "platform/menus.h"
#include "platform/window.h"

namespace {

// The rows of few levels (site, group, grade, x) or of many (id, site,
// code, x): id a text of about a million distinct values, code a number of
// as many distinct values as a numeric column may have and still group.
enum class Rows { Few, Many };

void WriteManyLevelRows(std::ofstream& out, int rows) {
  out << "id\tsite\tcode\tx\n";
  std::mt19937 draw(13);
  const unsigned codes = static_cast<unsigned>(std::min(1000000, rows / 6));
  char line[80];
  for (int i = 1; i <= rows; ++i) {
    const auto id = static_cast<unsigned>(draw() % 1000000);
    const auto site = static_cast<char>('p' + draw() % 6);
    std::snprintf(line, sizeof line, "c%u\t%c\t%u\t%.1f\n", id, site, static_cast<unsigned>(draw() % codes),
                  static_cast<double>(draw() % 1000) / 10);
    out << line;
  }
}

void WriteSliceRows(const std::filesystem::path& path, int rows, Rows kind) {
  std::ofstream out(path, std::ios::binary);
  if (kind == Rows::Many) return WriteManyLevelRows(out, rows);
  out << "site\tgroup\tgrade\tx\n";
  std::mt19937 draw(11);
  const char* sites[] = {"p", "q", "r", "s", "t", "u"};
  const char* grades[] = {"low", "mid", "high"};
  char line[64];
  for (int i = 1; i <= rows; ++i) {
    std::snprintf(line, sizeof line, "%s\t%s\t%s\t%.1f\n", sites[draw() % 6], draw() % 2 ? "a" : "b",
                  grades[draw() % 3], static_cast<double>(draw() % 1000) / 10);
    out << line;
  }
}

void Settle() {
  Platform::AppShell::ProcessPendingEvents();
  Platform::Background::WaitForAll();
  Platform::AppShell::ProcessPendingEvents();
}

// Closes every window but the data window.
void CloseOthers(const Platform::TopWindow* data) {
  for (Integer k = Platform::Windows::Count() - 1; k >= 0; --k)
    if (Platform::Windows::At(k) != data) Platform::Windows::At(k)->Close();
  Settle();
}

// The data window of that many rows of that kind, the one of another size
// or kind closed first.
Platform::TopWindow* OpenSliceRows(int rows, Rows kind = Rows::Few) {
  static Platform::TopWindow* data = nullptr;
  static int open = 0;
  static Rows openKind = Rows::Few;
  if (data && open == rows && openKind == kind) return data;
  App();
  if (data) {
    CloseOthers(data);
    data->Close();
    Settle();
    data = nullptr;
  }
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("parvex_slice_rows_" + std::to_string(std::random_device()()) + ".txt");
  WriteSliceRows(path, rows, kind);
  Platform::Shell().OnDocumentArrived(Platform::FilePath{path.string()});
  Settle();
  std::filesystem::remove(path);
  if (Platform::Windows::Count() == 1) {
    data = Platform::Windows::At(0);
    open = rows;
    openKind = kind;
  }
  return data;
}

CutWindow* SliceWindow() {
  for (Integer k = 0; k < Platform::Windows::Count(); ++k)
    if (auto* w = dynamic_cast<CutWindow*>(Platform::Windows::At(k)); w && !w->IsClosed()) return w;
  return nullptr;
}

// The Slice window once its list is filled.
CutWindow* Filled(CutWindow* w) {
  while (w && w->FillingLevels()) Platform::AppShell::ProcessPendingEvents();
  return w;
}

void TickRow(CutWindow& w, Integer row) {
  w.ValuesBox->SetCellChecked(row, 0, !w.ValuesBox->CellChecked(row, 0));
  w.ValuesBox->OnCellAction(row, 0);
}

// The data set coloured by site, a Slice window on site with its first level ticked.
CutWindow* SetUp(const Platform::TopWindow* data) {
  CloseOthers(data);
  if (!Platform::ChooseMenuItem("EditColour1")) return nullptr;
  Settle();
  if (!Platform::ChooseMenuItem("EditSlice")) return nullptr;
  Settle();
  CutWindow* w = Filled(SliceWindow());
  if (!w || w->ValuesBox->RowCount() < 2) return nullptr;
  TickRow(*w, 0);
  Settle();
  while (w->DataSet->SlicePending()) Platform::AppShell::ProcessPendingEvents();
  return w;
}

enum class Step { Tick, Close, Sheet };

// The data window at work, its data set still working out a slice change,
// or a Slice window still filling its list.
struct SliceAtWork {
  const Platform::TopWindow& window;
  const DataWindow& data;
  bool ShowsWorking() const {
    const CutWindow* slice = SliceWindow();
    return window.ShowsWorking() || data.SlicePending() || (slice && slice->ShowsWorking());
  }
};

// The longest turn of act, the windows set up by setUp (untimed) before
// each; setUp gives the Slice window acted on, or null when there is none.
template <typename SetUpStep, typename Act>
void MeasureLongestTurn(benchmark::State& state, Platform::TopWindow* data, SetUpStep setUp, Act act) {
  auto* table = dynamic_cast<DataTableWindow*>(data);
  if (!table) {
    state.SkipWithError("the data set did not open");
    return;
  }
  double longest = 0, done = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CutWindow* w = nullptr;
    const bool ready = setUp(w);
    state.ResumeTiming();
    if (!ready) {
      state.SkipWithError("the slice window did not open");
      break;
    }
    SliceAtWork atWork{*data, table->Data()};
    const auto start = std::chrono::steady_clock::now();
    longest += BenchSupport::LongestTurn(atWork, [&] { act(w); });
    done += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    CloseOthers(data);
    state.ResumeTiming();
  }
  state.counters["longest_ms"] = longest / static_cast<double>(state.iterations());
  // Until nothing is at work: the Slice window's list full, the slice worked out.
  state.counters["done_ms"] = done / static_cast<double>(state.iterations());
}

void SliceStep(benchmark::State& state, Step step, int rows) {
  Platform::TopWindow* data = OpenSliceRows(rows);
  MeasureLongestTurn(
      state, data, [&](CutWindow*& w) { return (w = SetUp(data)) != nullptr; },
      [&](CutWindow* w) {
        if (step == Step::Tick) TickRow(*w, 1);
        else if (step == Step::Close) w->Close();
        else Platform::ChooseMenuItem("EditSample");
      });
}

enum class Choice { TickFew, TickMany, Menu, Open };

// A Slice window on the data set of many levels, on site with its first
// level ticked (TickFew), on id with its first level ticked (TickMany), or
// on site with nothing ticked (Menu); for Open no Slice window is open.
CutWindow* SetUpManyLevels(const Platform::TopWindow* data, Choice choice) {
  CloseOthers(data);
  if (choice == Choice::Open) return nullptr;
  if (!Platform::ChooseMenuItem("EditSlice")) return nullptr;
  Settle();
  CutWindow* w = Filled(SliceWindow());
  if (!w || w->ValuesBox->RowCount() < 2) return nullptr;
  if (choice != Choice::TickMany) w->GroupMenu->SetSelectedIndex(1);
  Filled(w);
  if (choice != Choice::Menu) TickRow(*w, 0);
  Settle();
  while (w->DataSet->SlicePending()) Platform::AppShell::ProcessPendingEvents();
  return w;
}

void ManyLevels(benchmark::State& state, Choice choice, int rows) {
  Platform::TopWindow* data = OpenSliceRows(rows, Rows::Many);
  MeasureLongestTurn(
      state, data,
      [&](CutWindow*& w) { return (w = SetUpManyLevels(data, choice)) != nullptr || choice == Choice::Open; },
      [&](CutWindow* w) {
        if (choice == Choice::TickFew || choice == Choice::TickMany) TickRow(*w, 1);
        else if (choice == Choice::Menu) w->GroupMenu->SetSelectedIndex(0);
        else Platform::ChooseMenuItem("EditSlice");
      });
}

BENCHMARK_CAPTURE(SliceStep, TickOnAMillionColouredRows, Step::Tick, 1000000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SliceStep, CloseOnAMillionColouredRows, Step::Close, 1000000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SliceStep, SheetOnAMillionColouredRows, Step::Sheet, 1000000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SliceStep, TickOnTenMillionColouredRows, Step::Tick, 10000000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SliceStep, CloseOnTenMillionColouredRows, Step::Close, 10000000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SliceStep, SheetOnTenMillionColouredRows, Step::Sheet, 10000000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ManyLevels, TickOnAMillionRows, Choice::TickFew, 1000000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ManyLevels, TickOfManyOnAMillionRows, Choice::TickMany, 1000000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ManyLevels, MenuOnAMillionRows, Choice::Menu, 1000000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ManyLevels, OpenOnAMillionRows, Choice::Open, 1000000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ManyLevels, TickOnTenMillionRows, Choice::TickFew, 10000000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ManyLevels, TickOfManyOnTenMillionRows, Choice::TickMany, 10000000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ManyLevels, MenuOnTenMillionRows, Choice::Menu, 10000000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ManyLevels, OpenOnTenMillionRows, Choice::Open, 10000000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
