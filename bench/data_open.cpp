// Opening a large comma-separated file into a classified data window, and the
// two changes users make most on such a table: reclassifying (after a Types
// change) and changing the slice. A full rebuild of the typed arrays, as
// after a cell of the table changed, is measured too. Each runs at 10^5, 10^6
// and 10^7 rows, so that growth shows: opening should grow linearly with the
// rows (10^7 rows at most 11 times 10^6), with peak memory at most twice the
// file. On the reference machine 10^6 rows should open in about 0.15 s,
// reclassifying in at most 0.3 s, a slice change in at most 0.1 s. Saving
// such a file over itself after one cell changed is measured last.
//
// The files (rows of an integer id, three categorical columns, six numeric
// columns with one decimal; and two files of mixed columns as users' files
// are, opened at 10^6 and 10^7 rows) are written on first use to the
// temporary folder. The goals hold for every one of them: on one thread
// at most 1.5 times, on every core at most as long as, a fast reader of
// such files takes on as many threads; peak memory at most twice the file.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "app/parvex.h"
#include "data/besidework.h"
#include "data/datafile.h"
#include "data/datatablewindow.h"
#include "platform/menus.h"
#include "platform/window.h"
#include "data/datawindow.h"
#include "data/workers.h"
#include "platform/text.h"

namespace {

// The file of that name in the temporary folder, written by write once a
// run: under a name of this process's own and then renamed, so that two
// benchmark runs at once never read a half-written file.
std::string WrittenOnce(const std::string& name, const std::function<void(std::ofstream&)>& write) {
  const std::string path = (std::filesystem::temp_directory_path() / name).string();
  static std::map<std::string, bool> written;
  if (written[path]) return path;
  const std::string part = path + "." + std::to_string(::getpid());
  std::ofstream out(part, std::ios::binary | std::ios::trunc);
  write(out);
  out.close();
  std::filesystem::rename(part, path);
  written[path] = true;
  return path;
}

// The next of a fixed run of pseudo-random numbers.
struct Draws {
  std::uint64_t state;
  unsigned operator()() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<unsigned>(state >> 33);
  }
};

std::string BenchFile(int rows) {
  return WrittenOnce("parvex_bench_" + std::to_string(rows) + "_rows.csv", [rows](std::ofstream& out) {
    out << "id,group,smoker,region,a,b,c,d,e,f\n";
    static const char* groups[] = {"A", "B", "C"};
    static const char* smoker[] = {"Yes", "No"};
    static const char* regions[] = {"north", "south", "east", "west"};
    Draws next{12345};
    std::string line;
    for (int i = 1; i <= rows; ++i) {
      line = std::to_string(i);
      line += ',';
      line += groups[next() % 3];
      line += ',';
      line += smoker[next() % 2];
      line += ',';
      line += regions[next() % 4];
      for (int k = 0; k < 6; ++k) {
        const unsigned v = next() % 1000;
        line += ',';
        line += std::to_string(v / 10);
        line += '.';
        line += static_cast<char>('0' + v % 10);
      }
      line += '\n';
      out << line;
    }
  });
}

// v / 10^places, written with its places decimals.
std::string Decimals(unsigned v, int places) {
  std::string d = std::to_string(v);
  if (d.size() <= static_cast<std::size_t>(places)) d.insert(0, static_cast<std::size_t>(places) + 1 - d.size(), '0');
  d.insert(d.size() - static_cast<std::size_t>(places), 1, '.');
  return d;
}
void AppendDecimals(std::string& line, unsigned v, int places) { line += Decimals(v, places); }

// A file of mixed columns as users' files are: an id, texts of two and of
// five levels, whole numbers, numbers with one to four decimals, a dose of
// 0.5, 1, 2 or 4, and Yes/No. Its numbers are the same at every size.
std::string MixedFile(int rows) {
  return WrittenOnce("parvex_bench_mixed_" + std::to_string(rows) + "_rows.csv", [rows](std::ofstream& out) {
    out << "id,sex,site,count,weight,score,rate,ratio,dose,smoker\n";
    static const char* sexes[] = {"Female", "Male"};
    static const char* sites[] = {"Leeds", "York", "Hull", "Bradford", "Sheffield"};
    static const char* doses[] = {"0.5", "1", "2", "4"};
    Draws next{2024};
    std::string line;
    for (int i = 1; i <= rows; ++i) {
      line = std::to_string(i);
      line += ',';
      line += sexes[next() % 2];
      line += ',';
      line += sites[next() % 5];
      line += ',';
      line += std::to_string(next() % 500);
      line += ',';
      AppendDecimals(line, 400 + next() % 800, 1);
      line += ',';
      AppendDecimals(line, next() % 10000, 2);
      line += ',';
      AppendDecimals(line, next() % 100000, 3);
      line += ',';
      AppendDecimals(line, next() % 10000, 4);
      line += ',';
      line += doses[next() % 4];
      line += ',';
      line += next() % 3 == 0 ? "Yes" : "No";
      line += '\n';
      out << line;
    }
  });
}

// The shape of a study's file: a row id, three texts of two, three and
// five levels, ages 18 to 90, measurements to one, two, three and four
// decimals, and a dose of four levels. Its numbers are the same at every size.
std::string StudyFile(int rows) {
  return WrittenOnce("parvex_bench_study_" + std::to_string(rows) + "_rows.csv", [rows](std::ofstream& out) {
    out << "id,sex,arm,centre,age,height,weight,score,ratio,dose\n";
    static const char* sexes[] = {"Female", "Male"};
    static const char* arms[] = {"placebo", "low", "high"};
    static const char* centres[] = {"Leeds", "York", "Hull", "Bradford", "Sheffield"};
    static const char* doses[] = {"5", "10", "20", "40"};
    Draws next{1969};
    for (int i = 1; i <= rows; ++i) {
      const std::string fields[] = {std::to_string(i),
                                    sexes[next() % 2],
                                    arms[next() % 3],
                                    centres[next() % 5],
                                    std::to_string(18 + next() % 73),
                                    Decimals(1500 + next() % 500, 1),
                                    Decimals(4000 + next() % 8000, 2),
                                    Decimals(next() % 100000, 3),
                                    Decimals(next() % 10000, 4),
                                    doses[next() % 4]};
      for (const std::string& f : fields) out << (&f == fields ? "" : ",") << f;
      out << '\n';
    }
  });
}

long StatusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string k;
  long value = 0;
  std::string rest;
  while (status >> k) {
    if (k == key) {
      status >> value;
      return value;
    }
    std::getline(status, rest);
  }
  return 0;
}

void ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

std::unique_ptr<DataWindow> OpenWindow(const std::string& path) {
  DataFiles::ReadResult r = DataFiles::ReadDataFile(path);
  if (!r.Opened) return nullptr;
  const Integer columns = r.Table.ColumnCount();
  return DataWindow::Create(std::move(r.Table), columns);
}

// The second argument is the threads the reading and classifying may use
// (0: every core).
void OpenClassified(benchmark::State& state, const std::string& path) {
  const int rows = static_cast<int>(state.range(0));
  Workers::SetThreadCount(static_cast<int>(state.range(1)));
  const double fileMb = static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
  double peakMb = 0, heldMb = 0;
  for (auto _ : state) {
    const long before = StatusKb("VmRSS:");
    ResetPeak();
    auto w = OpenWindow(path);
    const long peak = StatusKb("VmHWM:");
    const long held = StatusKb("VmRSS:");
    if (!w || w->Observations != rows) state.SkipWithError("the file did not open");
    peakMb = std::max(peakMb, static_cast<double>(peak - before) / 1024.0);
    heldMb = std::max(heldMb, static_cast<double>(held - before) / 1024.0);
    benchmark::DoNotOptimize(w);
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
  }
  Workers::SetThreadCount(0);
  state.counters["file_MB"] = fileMb;
  state.counters["peak_MB"] = peakMb;
  state.counters["peak_per_file_size"] = peakMb / fileMb;
  // What the open window keeps (its table and arrays): the peak can come no
  // lower than this.
  state.counters["held_per_file_size"] = heldMb / fileMb;
}
void BM_OpenLargeCsvClassified(benchmark::State& state) {
  OpenClassified(state, BenchFile(static_cast<int>(state.range(0))));
}
void BM_OpenMixedCsvClassified(benchmark::State& state) {
  OpenClassified(state, MixedFile(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_OpenLargeCsvClassified)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Args({10000000, 0})
    ->Args({1000000, 1});
BENCHMARK(BM_OpenMixedCsvClassified)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Args({1000000, 0})
    ->Args({10000000, 0})
    ->Args({1000000, 1});
// The mixed file's reading alone, on one thread: its table of cells, before
// any column is classified.
void BM_ReadMixedCsvOnOneThread(benchmark::State& state) {
  const std::string path = MixedFile(static_cast<int>(state.range(0)));
  Workers::SetThreadCount(1);
  for (auto _ : state) {
    DataFiles::ReadResult r = DataFiles::ReadDataFile(path);
    if (!r.Opened || r.Table.RowCount() != state.range(0)) state.SkipWithError("the file did not open");
    benchmark::DoNotOptimize(r);
  }
  Workers::SetThreadCount(0);
}
BENCHMARK(BM_ReadMixedCsvOnOneThread)->Unit(benchmark::kMillisecond)->Iterations(5)->Arg(1000000);
void BM_OpenStudyCsvClassified(benchmark::State& state) {
  OpenClassified(state, StudyFile(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_OpenStudyCsvClassified)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Args({1000000, 0})
    ->Args({10000000, 0})
    ->Args({1000000, 1});

// The same file as the user opens it: read, classified and shown in a data
// window whose list scrolls to its last row.
void OpenIntoADataWindow(benchmark::State& state, const std::string& path) {
  const int rows = static_cast<int>(state.range(0));
  App();
  for (auto _ : state) {
    App().OpenDataFile(path);
    DataTableWindow* w = DataTableWindow::Of(App().FrontDataWindow);
    if (!w || w->Data().Observations != rows) {
      state.SkipWithError("the file did not open");
      break;
    }
    w->DataList->SetScrollPosition(rows - 1);
    Platform::AppShell::ProcessPendingEvents();
    state.PauseTiming();
    w->Close();
    Platform::AppShell::ProcessPendingEvents();
    state.ResumeTiming();
  }
}
void BM_OpenLargeCsvIntoADataWindow(benchmark::State& state) {
  OpenIntoADataWindow(state, BenchFile(static_cast<int>(state.range(0))));
}
void BM_OpenMixedCsvIntoADataWindow(benchmark::State& state) {
  OpenIntoADataWindow(state, MixedFile(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_OpenMixedCsvIntoADataWindow)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(1000000)->Arg(10000000);
BENCHMARK(BM_OpenLargeCsvIntoADataWindow)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(100000)->Arg(1000000)->Arg(10000000);

// One window of the given rows at a time: a window of 10^7 rows holds
// gigabytes.
DataWindow& SharedWindow(int rows) {
  static int shared = 0;
  static std::unique_ptr<DataWindow> w;
  if (shared != rows) {
    w.reset();
    w = OpenWindow(BenchFile(rows));
    shared = rows;
  }
  return *w;
}

void BM_ReclassifyLargeTableAfterTypes(benchmark::State& state) {
  DataWindow& w = SharedWindow(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Edit > Types makes a numeric grouping candidate a grouping variable.
    state.PauseTiming();
    const Integer v = w.CategoricalID("a");
    w.TreatAsCategorical[static_cast<std::size_t>(v)] = true;
    w.TreatAsContinuous[static_cast<std::size_t>(w.ContinuousID("a"))] = false;
    w.UpdateVariableTally();
    state.ResumeTiming();
    w.ClassifyVariables();
    benchmark::DoNotOptimize(w.Groups.data());
  }
}
BENCHMARK(BM_ReclassifyLargeTableAfterTypes)->Unit(benchmark::kMillisecond)->Iterations(5)->Arg(100000)->Arg(1000000)->Arg(10000000);

void BM_RebuildLargeTableAfterACellChange(benchmark::State& state) {
  DataWindow& w = SharedWindow(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    w.DataBox().SetCell(0, 4, "1.5");  // as a dialog writing into the table does
    w.ClassifyVariables();
    benchmark::DoNotOptimize(w.Groups.data());
  }
}
BENCHMARK(BM_RebuildLargeTableAfterACellChange)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(100000)->Arg(1000000)->Arg(10000000);

// The user types a number into a cell of a numeric column (one of few
// distinct values, so a grouping one too): what the window holds the main
// thread for before the next key.
void BM_EditACellOfALargeTable(benchmark::State& state) {
  DataWindow& w = SharedWindow(static_cast<int>(state.range(0)));
  bool flip = false;
  for (auto _ : state) {
    w.EditCell(0, 4, (flip = !flip) ? "1.5" : "2.5");
    benchmark::DoNotOptimize(w.Groups.data());
  }
}
BENCHMARK(BM_EditACellOfALargeTable)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(100000)->Arg(1000000)->Arg(10000000);

class RegionSlice : public SliceCondition {
 public:
  String SliceVariableName() const override { return "region"; }
  bool IncludeCase(const String& value) const override {
    return Platform::SameText(value, ticked) || (both && Platform::SameText(value, "west"));
  }
  String ticked = "north";
  bool both = false;
};

void BM_SliceChangeLargeTable(benchmark::State& state) {
  DataWindow& w = SharedWindow(static_cast<int>(state.range(0)));
  RegionSlice slice;
  w.AddSlice(&slice);
  w.UpdateSliced();
  bool flip = false;
  for (auto _ : state) {
    slice.both = flip = !flip;  // a tick changes in the slice window
    w.UpdateSliced();
    benchmark::DoNotOptimize(w.Sliced);
  }
  w.RemoveSlice(slice.ChildID);
}
BENCHMARK(BM_SliceChangeLargeTable)->Unit(benchmark::kMillisecond)->Iterations(10)->Arg(100000)->Arg(1000000)->Arg(10000000);


// A wide file: 3 rows of numbers with two decimals under 10^4, 10^5 and
// 10^6 columns, beside files of the same cells in 10 columns. Opening it
// must grow linearly with the cells, as a long file does, with memory in
// proportion to them: the goal is at most 3 times the time and 3 times the
// peak memory of the same cells in 10 columns (time_vs_10_columns and
// peak_vs_10_columns). Each column still costs a table column of its own,
// its name in the variable lists and its entries in the data window's
// arrays, and shown in a window its heading and its menu row measured: on
// the reference machine (one core) 10^6 columns open in about 0.8 s with a
// peak of about 480 MB, and shown in a data window with Summary Statistics
// in about 9 s with a peak of about 860 MB.
std::string WideFile(int columns, int rows) {
  return WrittenOnce("parvex_bench_wide_" + std::to_string(columns) + "x" + std::to_string(rows) + ".csv",
                     [columns, rows](std::ofstream& out) {
                       Draws next{77};
                       std::string line;
                       for (int c = 1; c <= columns; ++c) {
                         if (c > 1) line += ',';
                         line += 'v';
                         line += std::to_string(c);
                       }
                       line += '\n';
                       out << line;
                       for (int r = 0; r < rows; ++r) {
                         line.clear();
                         for (int c = 0; c < columns; ++c) {
                           const unsigned v = next() % 10000;
                           if (c > 0) line += ',';
                           line += std::to_string(v / 100);
                           line += '.';
                           line += static_cast<char>('0' + v / 10 % 10);
                           line += static_cast<char>('0' + v % 10);
                         }
                         line += '\n';
                         out << line;
                       }
                     });
}

// What a file of 10 columns took, by its cells and what was timed: a wide
// file of as many cells, measured after it, reports its time and peak as
// ratios to these (the goal: at most 3 of each).
struct ShapeCost {
  double seconds = 0, peakMb = 0;
};
std::map<std::pair<std::string, double>, ShapeCost>& TenColumnCosts() {
  static std::map<std::pair<std::string, double>, ShapeCost> costs;
  return costs;
}
// Keeps a 10-column file's cost, or sets a wide file's ratios to the
// 10-column file of as many cells measured before it.
void CompareShapes(benchmark::State& state, const std::string& what, int columns, int rows, ShapeCost cost) {
  const auto key = std::make_pair(what, static_cast<double>(columns) * rows);
  if (columns == 10) {
    TenColumnCosts()[key] = cost;
    return;
  }
  const auto found = TenColumnCosts().find(key);
  if (found == TenColumnCosts().end()) return;
  state.counters["time_vs_10_columns"] = cost.seconds / found->second.seconds;
  state.counters["peak_vs_10_columns"] = cost.peakMb / std::max(found->second.peakMb, 1.0);
}
double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The same cells in 10 columns, then in 10^4, 10^5 and 10^6 columns of 3 rows.
void ShapesOfTheSameCells(benchmark::internal::Benchmark* b) {
  for (const int rows : {3000, 30000, 300000}) b->Args({10, rows});
  for (const int columns : {10000, 100000, 1000000}) b->Args({columns, 3});
}

// range(0) columns of range(1) rows.
void OpenShaped(benchmark::State& state) {
  const int columns = static_cast<int>(state.range(0)), rows = static_cast<int>(state.range(1));
  const std::string path = WideFile(columns, rows);
  const double fileMb = static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
  double peakMb = 0, seconds = 0;
  for (auto _ : state) {
    const long before = StatusKb("VmRSS:");
    ResetPeak();
    const auto start = std::chrono::steady_clock::now();
    auto w = OpenWindow(path);
    seconds += Seconds(start);
    peakMb = std::max(peakMb, static_cast<double>(StatusKb("VmHWM:") - before) / 1024.0);
    if (!w || w->Observations != rows || w->DataBox().ColumnCount() != columns) state.SkipWithError("the file did not open");
    benchmark::DoNotOptimize(w);
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
  }
  state.counters["cells"] = static_cast<double>(columns) * rows;
  state.counters["file_MB"] = fileMb;
  state.counters["peak_MB"] = peakMb;
  state.counters["peak_per_file_size"] = peakMb / fileMb;
  CompareShapes(state, "open", columns, rows, {seconds / static_cast<double>(state.iterations()), peakMb});
}
// The same cells in 10 columns, then the wide files, which report their
// time and peak memory as ratios to those.
void BM_OpenCsvOfColumnsByRowsClassified(benchmark::State& state) { OpenShaped(state); }
BENCHMARK(BM_OpenCsvOfColumnsByRowsClassified)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Apply(ShapesOfTheSameCells);

// The wide file as the user opens it: read, shown in a data window, and
// Summary Statistics opened on it (its variable menus hold every column);
// range(0) columns of range(1) rows. The same cells in 10 columns come
// first, and the wide files report ratios to them.
void BM_OpenWideCsvIntoADataWindowAndSummaryStatistics(benchmark::State& state) {
  const int columns = static_cast<int>(state.range(0)), rows = static_cast<int>(state.range(1));
  const std::string path = WideFile(columns, rows);
  App();
  double peakMb = 0, seconds = 0;
  for (auto _ : state) {
    const long before = StatusKb("VmRSS:");
    ResetPeak();
    const auto start = std::chrono::steady_clock::now();
    App().OpenDataFile(path);
    DataTableWindow* w = DataTableWindow::Of(App().FrontDataWindow);
    if (!w || w->Data().DataBox().ColumnCount() != columns || !Platform::ChooseMenuItem("SummariseStatistics")) {
      state.SkipWithError("the file did not open");
      break;
    }
    Platform::AppShell::ProcessPendingEvents();
    seconds += Seconds(start);
    peakMb = std::max(peakMb, static_cast<double>(StatusKb("VmHWM:") - before) / 1024.0);
    state.PauseTiming();
    if (Platform::TopWindow* stats = Platform::Windows::Front(); stats && stats != w) stats->Close();
    w->Close();
    Platform::AppShell::ProcessPendingEvents();
    state.ResumeTiming();
  }
  state.counters["peak_MB"] = peakMb;
  if (state.iterations() > 0)
    CompareShapes(state, "windows", columns, rows, {seconds / static_cast<double>(state.iterations()), peakMb});
}
BENCHMARK(BM_OpenWideCsvIntoADataWindowAndSummaryStatistics)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Apply(ShapesOfTheSameCells);

// Saving a large file over itself after one cell was edited: every other
// field is written with the bytes the file holds, found by reading the file
// again. The second argument 1 reverses the rows first, so that every row is
// found where the file holds it, and 2 shuffles them, as a sort by a column
// of numbers does. The save's peak memory (above what the
// open table holds) should stay at most twice the file.
void BM_SaveLargeCsvKeepingItsFields(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const bool reordered = state.range(1) != 0;
  const std::string path =
      (std::filesystem::temp_directory_path() / ("parvex_bench_save_" + std::to_string(::getpid()) + ".csv")).string();
  std::filesystem::copy_file(BenchFile(rows), path, std::filesystem::copy_options::overwrite_existing);
  const double fileMb = static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
  DataFiles::ReadResult r = DataFiles::ReadDataFile(path);
  if (!r.Opened) state.SkipWithError("the file did not open");
  CellTable& table = r.Table;
  table.SetCell(rows / 2, 4, "1.5");
  std::vector<Integer> reverse(static_cast<std::size_t>(rows));
  for (int i = 0; i < rows; ++i) reverse[static_cast<std::size_t>(i)] = rows - 1 - i;
  if (state.range(1) == 2) {
    Draws next{99};
    for (int i = rows - 1; i > 0; --i) std::swap(reverse[static_cast<std::size_t>(i)], reverse[next() % (i + 1)]);
  }
  double peakMb = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (reordered) table.ReorderRows(reverse);
    const long before = StatusKb("VmRSS:");
    ResetPeak();
    state.ResumeTiming();
    String message;
    if (!DataFiles::WriteDataFile(table, path, message, true)) state.SkipWithError(message.c_str());
    state.PauseTiming();
    peakMb = std::max(peakMb, static_cast<double>(StatusKb("VmHWM:") - before) / 1024.0);
    table.TakeShownRowsAsFileRows();
    state.ResumeTiming();
  }
  std::filesystem::remove(path);
  state.counters["file_MB"] = fileMb;
  state.counters["peak_MB"] = peakMb;
  state.counters["peak_per_file_size"] = peakMb / fileMb;
}
BENCHMARK(BM_SaveLargeCsvKeepingItsFields)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Args({1000000, 2})
    ->Args({10000000, 0})
    ->Args({10000000, 1})
    ->Args({10000000, 2});

// File > Save of a data window after one cell was edited, as the user does
// it: the save's longest single turn of the main thread (a task posted
// again at each turn measures them), which should stay about 0.1 s, and
// its total time. The mixed file as users have it, at 10^6 and 10^7 rows.
// The second argument 1 writes it on the main thread, as a small table is
// written, for comparison. peak_MB: the save's peak memory above what the
// process held before it, which should stay a bounded buffer beyond the
// table's own.
void BM_SaveFromADataWindow(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const std::string path =
      (std::filesystem::temp_directory_path() / ("parvex_bench_windowsave_" + std::to_string(::getpid()) + ".csv")).string();
  std::filesystem::copy_file(MixedFile(rows), path, std::filesystem::copy_options::overwrite_existing);
  App().OpenDataFile(path);
  DataTableWindow* w = DataTableWindow::Of(App().FrontDataWindow);
  if (!w || w->Data().Observations != rows) {
    state.SkipWithError("the file did not open");
    return;
  }
  w->BringToFront();
  Platform::AppShell::ProcessPendingEvents();
  const Integer besideFrom = BesideWork::From;
  if (state.range(1) != 0) BesideWork::From = Integer{1} << 40;
  const auto now = [] { return std::chrono::steady_clock::now(); };
  double longest = 0, peakMb = 0;
  int edit = 0;
  for (auto _ : state) {
    state.PauseTiming();
    w->DataList->EditCell(rows / 2, 4, std::to_string(++edit) + ".5");
    Platform::AppShell::ProcessPendingEvents();
    auto last = now();
    bool ticking = true;
    std::function<void()> tick = [&] {
      longest = std::max(longest, std::chrono::duration<double, std::milli>(now() - last).count());
      last = now();
      if (ticking) Platform::AppShell::PostTask(tick);
    };
    Platform::AppShell::PostTask(tick);
    Platform::AppShell::ProcessPendingEvents();
    const long before = StatusKb("VmRSS:");
    ResetPeak();
    state.ResumeTiming();
    last = now();
    if (!Platform::ChooseMenuItem("FileSave") || w->Unsaved()) state.SkipWithError("the save failed");
    longest = std::max(longest, std::chrono::duration<double, std::milli>(now() - last).count());
    state.PauseTiming();
    peakMb = std::max(peakMb, static_cast<double>(StatusKb("VmHWM:") - before) / 1024.0);
    ticking = false;
    Platform::AppShell::ProcessPendingEvents();
    state.ResumeTiming();
  }
  w->Close();
  Platform::AppShell::ProcessPendingEvents();
  std::filesystem::remove(path);
  BesideWork::From = besideFrom;
  state.counters["longest_ms"] = longest;
  state.counters["peak_MB"] = peakMb;
}
BENCHMARK(BM_SaveFromADataWindow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Args({10000000, 0})
    ->Args({10000000, 1});

}  // namespace
