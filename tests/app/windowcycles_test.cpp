// A day of use: a data set opened with ten analysis windows, all closed,
// again and again. What the closed windows leave behind is counted on the
// heap the sanitizers keep (the test build's), so a window, a data set or a
// per-opening cache that is kept shows here as its size times the cycles.

#include <cstddef>

#include "app_support.h"

// Given by the address sanitizer's run-time; absent in a build without it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

using namespace TestDriver;
using AppTest::ShellTest;

namespace {

TEST_F(ShellTest, ClosedWindowsLeaveNothingBehindCycleAfterCycle) {
  if (!__sanitizer_get_current_allocated_bytes) GTEST_SKIP() << "no count of the heap in this build";
  const String file = WriteFile("c.csv", "x,y,g,h\n1,2,a,u\n2,3,b,v\n3,5,a,u\n4,4,b,v\n5,7,a,v\n6,6,b,u\n");
  const char* items[] = {"VisualisePolygonPlot", "VisualiseScatterplot", "SummariseStatistics", "SummarisePCA",
                         "AnalyseCategorical",   "AnalyseChiSquare",     "AnalyseContinuous",   "AnalyseCompareGroups",
                         "AnalyseRegression",    "AnalyseLogisticRegression"};
  auto cycle = [&] {
    DeliverFiles({file});
    for (const char* item : items) ASSERT_NE(OpenWindowFront(item, App().FrontDataWindow), nullptr) << item;
    CloseAllWindows();
  };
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

}  // namespace
