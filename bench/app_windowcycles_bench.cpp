// A day of use: a mixed data set (24 rows, and 3000) opened with ten
// analysis windows, all closed, 1,000 times over. The counters, in megabytes
// after cycles 20, 100, 200, 300, 500 and 1,000: the process's resident
// memory, the heap's blocks in use, and its freed blocks kept for reuse
// (counted whether or not their pages have gone back to the system); and
// the process's threads. Once the first cycles have made what is made once,
// resident memory stays flat.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include "app/parvex.h"
#include "platform/alerts.h"
#include "platform/app.h"
#include "platform/memory.h"
#include "platform/menus.h"
#include "platform/window.h"

namespace {

// A Name column, four numbers, three grouping texts and a number of three
// values, so that every one of the ten windows opens.
String MixedText(int rows) {
  String text = "Name,x,y,z,w,g,s,h,k\n";
  const char* groups[] = {"a", "b", "c"};
  for (int i = 1; i <= rows; ++i)
    text += "P" + std::to_string(i) + "," + std::to_string(i) + "," + std::to_string(2.5 + 0.9 * i + (i % 4) * 0.3) +
            "," + std::to_string(10 + (i * 7) % 11) + "," + std::to_string((i * 5) % 9) + "," + groups[i % 3] + "," +
            (i % 2 ? "Yes" : "No") + "," + (i % 4 < 2 ? "p" : "q") + "," + std::to_string(i % 3 + 1) + "\n";
  return text;
}

const char* const kItems[] = {"VisualisePolygonPlot", "VisualiseScatterplot", "SummariseStatistics",
                              "SummarisePCA",         "AnalyseCategorical",   "AnalyseChiSquare",
                              "AnalyseContinuous",    "AnalyseCompareGroups", "AnalyseRegression",
                              "AnalyseLogisticRegression"};

void CloseEveryWindow() {
  while (Platform::Windows::Count() > 0) Platform::Windows::At(0)->Close();
  Platform::AppShell::ProcessPendingEvents();
}

bool Cycle(const String& path) {
  Platform::Shell().OnDocumentArrived(Platform::FilePath{path});
  Platform::AppShell::ProcessPendingEvents();
  bool all = App().FrontDataWindow != nullptr;
  for (const char* item : kItems) {
    const Integer before = Platform::Windows::Count();
    all = Platform::ChooseMenuItem(item) && Platform::Windows::Count() > before && all;
    Platform::AppShell::ProcessPendingEvents();
  }
  CloseEveryWindow();
  Platform::TakeRecordedAlerts();
  return all;
}

// The process's threads (each with its own heap arena and caches), where
// the system lists them.
std::size_t Threads() {
  std::error_code failed;
  std::size_t n = 0;
  for (std::filesystem::directory_iterator i("/proc/self/task", failed), end; !failed && i != end; i.increment(failed)) ++n;
  return n;
}

void BM_WindowCyclesMemory(benchmark::State& state) {
  App();
  // A file of this run's own: another run beside it must not rewrite it.
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("parvex_bench_mixed_" + std::to_string(std::random_device()()) + ".csv");
  std::ofstream(path, std::ios::binary) << MixedText(static_cast<int>(state.range(0)));
  const int checkpoints[] = {20, 100, 200, 300, 500, 1000};
  for (auto _ : state) {
    int done = 0;
    for (const int at : checkpoints) {
      for (; done < at; ++done)
        if (!Cycle(path.string())) {
          state.SkipWithError("a window did not open");
          return;
        }
      const Platform::MemoryFigures m = Platform::CurrentMemory();
      const String n = std::to_string(at);
      state.counters["rss_mb_" + n] = static_cast<double>(m.Resident) / (1 << 20);
      state.counters["inuse_mb_" + n] = static_cast<double>(m.HeapInUse) / (1 << 20);
      state.counters["freekept_mb_" + n] = static_cast<double>(m.HeapFreeKept) / (1 << 20);
      state.counters["threads_" + n] = static_cast<double>(Threads());
    }
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_WindowCyclesMemory)->Arg(24)->Arg(3000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
