// A data set of a million rows and of ten million, coloured by a grouping
// variable (Edit > Colour) with a Slice window open on it and one level
// ticked, as a user has it: the longest single turn of the main thread
// (longest_ms) when the user ticks a second level, closes the Slice window,
// or opens an Edit sheet (Edit > Sample...), which closes the Slice window
// and switches the colouring off; until the data set's slice, levels and
// colours are those of the change.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/parvex.h"
#include "bench_support.h"
#include "edit/slicewindow.h"
#include "platform/app.h"
#include "platform/background.h"
#include "platform/menus.h"
#include "platform/window.h"

namespace {

void WriteSliceRows(const std::filesystem::path& path, int rows) {
  std::ofstream out(path, std::ios::binary);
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

// The data window of that many rows, the one of another size closed first.
Platform::TopWindow* OpenSliceRows(int rows) {
  static Platform::TopWindow* data = nullptr;
  static int open = 0;
  if (data && open == rows) return data;
  App();
  if (data) {
    CloseOthers(data);
    data->Close();
    Settle();
    data = nullptr;
  }
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("parvex_slice_rows_" + std::to_string(std::random_device()()) + ".txt");
  WriteSliceRows(path, rows);
  Platform::Shell().OnDocumentArrived(Platform::FilePath{path.string()});
  Settle();
  std::filesystem::remove(path);
  if (Platform::Windows::Count() == 1) {
    data = Platform::Windows::At(0);
    open = rows;
  }
  return data;
}

CutWindow* SliceWindow() {
  for (Integer k = 0; k < Platform::Windows::Count(); ++k)
    if (auto* w = dynamic_cast<CutWindow*>(Platform::Windows::At(k)); w && !w->IsClosed()) return w;
  return nullptr;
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
  CutWindow* w = SliceWindow();
  if (!w || w->ValuesBox->RowCount() < 2) return nullptr;
  TickRow(*w, 0);
  Settle();
  while (w->DataSet->SlicePending()) Platform::AppShell::ProcessPendingEvents();
  return w;
}

enum class Step { Tick, Close, Sheet };

// The data window at work, or its data set still working out a slice change.
struct SliceAtWork {
  const Platform::TopWindow& window;
  const DataWindow& data;
  bool ShowsWorking() const { return window.ShowsWorking() || data.SlicePending(); }
};

void SliceStep(benchmark::State& state, Step step, int rows) {
  Platform::TopWindow* data = OpenSliceRows(rows);
  if (!data) {
    state.SkipWithError("the data set did not open");
    return;
  }
  double longest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CutWindow* w = SetUp(data);
    state.ResumeTiming();
    if (!w) {
      state.SkipWithError("the slice window did not open");
      break;
    }
    SliceAtWork atWork{*data, *w->DataSet};
    longest += BenchSupport::LongestTurn(atWork, [&] {
      if (step == Step::Tick) TickRow(*w, 1);
      else if (step == Step::Close) w->Close();
      else Platform::ChooseMenuItem("EditSample");
    });
    state.PauseTiming();
    CloseOthers(data);
    state.ResumeTiming();
  }
  state.counters["longest_ms"] = longest / static_cast<double>(state.iterations());
}

BENCHMARK_CAPTURE(SliceStep, TickOnAMillionColouredRows, Step::Tick, 1000000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SliceStep, CloseOnAMillionColouredRows, Step::Close, 1000000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SliceStep, SheetOnAMillionColouredRows, Step::Sheet, 1000000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SliceStep, TickOnTenMillionColouredRows, Step::Tick, 10000000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SliceStep, CloseOnTenMillionColouredRows, Step::Close, 10000000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SliceStep, SheetOnTenMillionColouredRows, Step::Sheet, 10000000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
