#pragma once
// What the benchmarks share: a data set made from text through the one
// creator of data sets, and a data set as the plot benchmarks see it
// (observations in two colours).

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "data/datafile.h"
#include "data/datawindow.h"
#include "plot/plotclass.h"
#include "platform/app.h"
#include "platform/background.h"

namespace BenchSupport {

inline std::unique_ptr<DataWindow> DataSet(const String& text) {
  DataFiles::ReadResult read = DataFiles::ReadDataText(text);
  const Integer columns = read.Table.ColumnCount();
  return DataWindow::Create(std::move(read.Table), columns);
}

// A memory figure of the process from the system's status of it, in
// kilobytes: "VmRSS:" now, "VmHWM:" at its peak (Linux).
inline double StatusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word) {
    if (word == key) {
      double kb = 0;
      status >> kb;
      return kb;
    }
    status.ignore(1 << 12, '\n');
  }
  return 0;
}

inline double PeakMegabytes() { return StatusKb("VmHWM:") / 1024; }
// The peak from now on: the system sets it back to the memory held now.
inline void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }
// The processor time of every thread of the process so far, in seconds.
inline double ProcessSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

inline double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The longest single turn of the main thread from the action until no work
// of the window runs and its picture shows, in milliseconds.
template <typename Window, typename Action>
double LongestTurn(Window& window, Action act) {
  const auto start = std::chrono::steady_clock::now();
  act();
  double longest = Since(start);
  auto atWork = [&] { return Platform::Background::Running() > 0 || window.ShowsWorking(); };
  do {
    const auto turn = std::chrono::steady_clock::now();
    Platform::AppShell::ProcessPendingEvents();
    longest = std::max(longest, Since(turn));
    if (atWork()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  } while (atWork());
  return longest;
}

}  // namespace BenchSupport

class TwoColourData : public PlotDataSource {
 public:
  Platform::Rgb ObservationColour(Integer observation) override {
    return observation % 2 ? Platform::Rgb(200, 0, 0) : Platform::Rgb(0, 0, 200);
  }
  Integer Observations() const override { return 0; }
  void DeselectTableRow(Integer) override {}
  void SelectTableRow(Integer) override {}
  void ScrollTableTo(Integer) override {}
};
