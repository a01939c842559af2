#pragma once
// A stand-in for the application shell in the window tests: the menu items
// an analysis window uses, and Summarize > "Statistics", which opens a
// Summary Statistics window on the front data window and registers it with
// that data window, enabled while the front data set has an observation.

#include <gtest/gtest.h>

#include "analysis/statswindow.h"
#include "data/datawindow.h"
#include "platform/app.h"
#include "platform/menus.h"
#include "support/driver.h"

namespace AnalysisTest {

class ShellStandIn : public Platform::AppShell {
 public:
  ShellStandIn() : AppShell("test") {
    Platform::MenuModel& bar = MenuBar();
    if (!bar.Find("FileMenu")) bar.AddMenu("FileMenu", "File").AddItem("FileClose", "Close", "Cmd+W");
    if (!bar.Find("EditMenu")) bar.AddMenu("EditMenu", "Edit").AddItem("EditCopy", "Copy", "Cmd+C");
    if (!bar.Find("SummariseMenu"))
      bar.AddMenu("SummariseMenu", "Summarize").AddItem("SummariseStatistics", "Statistics", "Cmd+0");
    BindMenuHandler("SummariseStatistics", [this] {
      Last = OpenStatsWindow(Front);
      if (Last && Front) Front->RegisterChild(Last);
    });
  }
  void OnUpdateMenus(Platform::MenuModel& menus) override {
    if (Front && Front->Observations >= 1) menus.Enable("SummariseStatistics");
  }

  DataWindow* Front = nullptr;
  StatsWindow* Last = nullptr;
};

inline ShellStandIn& Shell() {
  static ShellStandIn* shell = new ShellStandIn();  // the process's application object
  return *shell;
}

// Summarize > "Statistics" on a data window, as the user chooses it.
inline StatsWindow& OpenStatistics(DataWindow& data) {
  Shell().Front = &data;
  Shell().Last = nullptr;
  EXPECT_TRUE(TestDriver::ChooseMenuItem("SummariseStatistics"));
  if (!Shell().Last) throw std::runtime_error("no Summary Statistics window opened");
  return *Shell().Last;
}

}  // namespace AnalysisTest
