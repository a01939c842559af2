// A day of use: a data set opened with ten analysis windows, all closed,
// again and again. What the closed windows leave behind is counted on the
// heap the sanitizers keep (the test build's), so a window, a data set or a
// per-opening cache that is kept shows here as its size times the cycles.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>

#include "../analysis/analysis_support.h"
#include "app_support.h"
#include "data/besidework.h"
#include "platform/memory.h"
#include "plots/scatterwindow.h"

// Given by the address sanitizer's run-time; absent in a build without it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

using namespace TestDriver;
using AppTest::ShellTest;

namespace windowcycles_test {

const char* const kTenWindows[] = {"VisualisePolygonPlot", "VisualiseScatterplot", "SummariseStatistics",
                                  "SummarisePCA",         "AnalyseCategorical",   "AnalyseChiSquare",
                                  "AnalyseContinuous",    "AnalyseCompareGroups", "AnalyseRegression",
                                  "AnalyseLogisticRegression"};

// The data set of the file opened with the ten windows, all then closed.
void OpenAndCloseTenWindows(const String& file) {
  DeliverFiles({file});
  for (const char* item : kTenWindows) ASSERT_NE(OpenWindowFront(item, App().FrontDataWindow), nullptr) << item;
  CloseAllWindows();
}

TEST_F(ShellTest, ClosedWindowsLeaveNothingBehindCycleAfterCycle) {
  if (!__sanitizer_get_current_allocated_bytes) GTEST_SKIP() << "no count of the heap in this build";
  const String file = WriteFile("c.csv", "x,y,g,h\n1,2,a,u\n2,3,b,v\n3,5,a,u\n4,4,b,v\n5,7,a,v\n6,6,b,u\n");
  auto cycle = [&] { OpenAndCloseTenWindows(file); };
  // The first cycles fill what is made once (fonts, menus, tables of texts).
  for (int k = 0; k < 20; ++k) cycle();
  const std::size_t before = __sanitizer_get_current_allocated_bytes();
  constexpr int kCycles = 20;
  for (int k = 0; k < kCycles; ++k) cycle();
  const std::size_t after = __sanitizer_get_current_allocated_bytes();
  // A data window or an analysis window kept would be tens of kilobytes a
  // cycle; a cycle leaves less than a kilobyte.
  const double perCycle = (static_cast<double>(after) - static_cast<double>(before)) / kCycles;
  EXPECT_LT(perCycle, 1024) << before << " bytes before, " << after << " after";
  RecordProperty("bytes_per_cycle", std::to_string(perCycle));
}

// What the closed windows freed goes back to the system once they are gone:
// handing back the heap's freed pages then finds next to nothing left to
// give. (The sanitizers' heap is their own, which the system's heap calls
// do not reach: the test is for a build without them.)
TEST_F(ShellTest, ClosedWindowsHandTheirFreedMemoryBack) {
  if (__sanitizer_get_current_allocated_bytes) GTEST_SKIP() << "the sanitizers keep the heap in this build";
  String text = "x,y,g,h\n";
  for (int i = 1; i <= 300; ++i)
    text += std::to_string(i) + "," + std::to_string((i * 7) % 31) + "," + (i % 3 ? "a" : "b") + "," +
            (i % 2 ? "u" : "v") + "\n";
  const String file = WriteFile("c.csv", text);
  for (int k = 0; k < 3; ++k) OpenAndCloseTenWindows(file);
  const Integer closed = Platform::CurrentMemory().Resident;
  Platform::ReturnFreedMemory();
  const Integer returned = Platform::CurrentMemory().Resident;
  // Ten windows free several megabytes; what is left to hand back is a
  // sliver of that.
  EXPECT_LT(closed - returned, 1 << 20) << closed << " bytes resident with the windows closed, " << returned
                                         << " once the freed pages are handed back";
}

// A closed data window's cells and typed arrays are handed over to be freed
// beside the main thread as the window goes, and freed once the hold ends.
TEST_F(ShellTest, AClosedDataWindowsCellsAreFreedBeside) {
  DeliverFiles({WriteFile("c.csv", "x,g\n1,a\n2,b\n3,a\n")});
  const std::weak_ptr<Platform::TopWindow> open = Front().weak_from_this();
  AnalysisTest::HeldLetGo held;
  ASSERT_TRUE(ChooseMenuItem("FileClose"));
  Settle();
  EXPECT_TRUE(open.expired());
  EXPECT_TRUE(held.Handed(1));
  held.released = true;
  Platform::Background::WaitForAll();
  EXPECT_EQ(BesideWork::LettingGo(), 0);
}

// Freed beside: whether the windows just closed still waited to be released
// then (1), or not (2).
struct FreedAfterTheRelease {
  std::shared_ptr<std::atomic<int>> seen;
  ~FreedAfterTheRelease() {
    if (seen) *seen = Platform::Windows::Releasing() ? 1 : 2;
  }
};

// What is given up while a closed window waits to be released is freed
// once it is: handing its pages back meanwhile would hold that release.
TEST_F(ShellTest, WhatIsGivenUpAsAWindowClosesIsFreedOnceItIsReleased) {
  DeliverFiles({WriteFile("c.csv", "x,g\n1,a\n2,b\n3,a\n")});
  const std::weak_ptr<Platform::TopWindow> open = Front().weak_from_this();
  AnalysisTest::HeldLetGo held;
  held.released = true;
  ASSERT_TRUE(ChooseMenuItem("FileClose"));
  EXPECT_TRUE(Platform::Windows::Releasing());
  auto seen = std::make_shared<std::atomic<int>>(0);
  BesideWork::LetGo(FreedAfterTheRelease{seen}, 1);
  Settle();
  EXPECT_TRUE(open.expired());
  EXPECT_FALSE(Platform::Windows::Releasing());
  Platform::Background::WaitForAll();
  EXPECT_EQ(seen->load(), 2);
}

// The process's threads, as the system lists them.
std::size_t Threads() {
  std::error_code failed;
  std::size_t n = 0;
  for (std::filesystem::directory_iterator i("/proc/self/task", failed), end; !failed && i != end; i.increment(failed)) ++n;
  return n;
}

// The threads once those that were told to end are gone: a thread told to
// end is listed until it has wound up, a moment later.
std::size_t ThreadsOnceEnded(std::size_t expected) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  std::size_t n = Threads();
  while (n > expected && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    n = Threads();
  }
  return n;
}

// A plot of thousands of points is drawn on threads beside the main one.
// Each of those threads keeps blocks it frees for its own reuse, out of
// reach of handing freed memory back, a little more over every cycle of a
// day's windows; once the windows are closed the threads are gone, and what
// they kept with them.
TEST_F(ShellTest, ClosedWindowsLeaveNoDrawingThreadsBehind) {
  String text = "x,y\n";
  for (int i = 1; i <= 3000; ++i) text += std::to_string(i) + "," + std::to_string((i * 37) % 101) + "\n";
  const String file = WriteFile("c.csv", text);
  CloseAllWindows();
  const std::size_t before = ThreadsOnceEnded(1);
  DeliverFiles({file});
  ScatterWindow& plot = OpenWindow<ScatterWindow>("VisualiseScatterplot", App().FrontDataWindow);
  CanvasPicture(*plot.ScatterCanvas);
  const std::size_t drawing = Threads();
  CloseAllWindows();
  const std::size_t after = ThreadsOnceEnded(before);
  EXPECT_LT(after, drawing) << drawing << " threads while the plot showed, " << after << " once it was closed";
  EXPECT_EQ(after, before) << before << " threads before the plot, " << after << " once it was closed";
}

}  // namespace
