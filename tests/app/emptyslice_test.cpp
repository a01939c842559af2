// Every window the menus open on a data set, with a slice that keeps no
// observation: opened while the slice is empty, and open when it empties.
// Each must show what it can (a message, empty plots) and paint without
// failing; nothing here checks numbers, only that every window survives.

#include <gtest/gtest.h>

#include <string>

#include "app/menutable.h"
#include "app_support.h"
#include "data/datawindow.h"
#include "edit/slicewindow.h"
#include "platform/drawarea.h"
#include "platform/window.h"
#include "support/datasets.h"
#include "support/driver.h"

namespace emptyslice_test {

using AppTest::EmptyTheSlice;
using AppTest::ShellTest;

// Four numbers, three grouping texts (two of two levels) and a number of
// three values that can be a grouping variable, so that every item's
// enabling rule holds.
String DataText() {
  String text = "x,y,z,w,g,s,h,k\n";
  const char* groups[] = {"a", "b", "c"};
  for (int i = 1; i <= 30; ++i)
    text += std::to_string(i) + "," + std::to_string(2.5 + 0.9 * i + (i % 4) * 0.3) + "," +
            std::to_string(10 + (i * 7) % 11) + "," + std::to_string((i * 5) % 9) + "," + groups[i % 3] + "," +
            (i % 2 ? "Yes" : "No") + "," + (i % 4 < 2 ? "p" : "q") + "," + std::to_string(i % 3 + 1) + "\n";
  return text;
}

// Paints every drawing area of every window open now; returns how many.
int PaintEverything() {
  int painted = 0;
  TestDriver::Settle();
  for (Integer i = 0; i < Platform::Windows::Count(); ++i) {
    Platform::TopWindow* w = Platform::Windows::At(i);
    if (!w || w->IsClosed()) continue;
    for (const auto& control : w->Controls())
      if (auto* canvas = dynamic_cast<Platform::DrawArea*>(control.get())) {
        TestDriver::CanvasPicture(*canvas);
        ++painted;
      }
  }
  TestDriver::Settle();
  return painted;
}


class EmptySliceTest : public ShellTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EmptySliceTest, EveryWindowOfADataSetSurvivesIt) {
  const bool sliceFirst = GetParam();
  int canvases = 0;
  for (const MenuTable::Item& item : MenuTable::Items()) {
    if (!item.Opens || item.Rule == MenuTable::EnableRule::Always || String(item.Name) == "EditSlice") continue;
    SCOPED_TRACE(item.Name);
    auto data = TestDriver::DataSetFromText(DataText());
    if (sliceFirst) EmptyTheSlice(*data);
    EXPECT_NE(TestDriver::OpenWindowFront(item.Name, data.get()), nullptr) << "nothing opened";
    canvases += PaintEverything();
    if (!sliceFirst) {
      EmptyTheSlice(*data);
      canvases += PaintEverything();
    }
    TestDriver::CloseAllWindows();
    TestDriver::AlertsShown();
  }
  // The plot windows among them painted.
  EXPECT_GT(canvases, 20);
}

INSTANTIATE_TEST_SUITE_P(SliceBeforeOrAfter, EmptySliceTest, ::testing::Bool());

}  // namespace
