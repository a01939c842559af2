// The analysis windows that take in at activation the changes their data set
// only flags, clicked away from and back to on a large data set: with no
// change between, what they show stays and no work starts; after an edited
// cell, one run starts, also for a cell committed while the window is in
// front.

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/categoricalwindow.h"
#include "analysis/comparegroupswindow.h"
#include "analysis/continuouswindow.h"
#include "analysis/regressionwindow.h"
#include "analysis/twowaytableswindow.h"
#include "analysis_support.h"
#include "app/parvex.h"
#include "platform/window.h"
#include "support/driver.h"
#include "support/fixture.h"

namespace reactivation_test {

class ReactivationTest : public GuiTest {
 protected:
  void SetUp() override {
    App();
    GuiTest::SetUp();
  }
};

template <typename Window>
bool ComputingOf(Platform::TopWindow& w) {
  return dynamic_cast<Window&>(w).Computing();
}

TEST_F(ReactivationTest, AWindowClickedAwayFromAndBackToRunsAgainOnlyAfterAChange) {
  struct Case {
    const char* item;
    std::function<bool(Platform::TopWindow&)> computing;
    bool grouped;        // on LargeGroupedData, else on LargeData
    const char* edited;  // the variable whose first cell is edited
    const char* text;    // and its new text
  };
  const std::vector<Case> cases = {
      {"AnalyseRegression", ComputingOf<RegressionWindow>, false, "x", "500"},
      {"AnalyseContinuous", ComputingOf<ContinuousWindow>, false, "x", "500"},
      {"AnalyseCategorical", ComputingOf<CategoricalWindow>, false, "g", "r"},
      {"AnalyseChiSquare", ComputingOf<TwoWayTablesWindow>, true, "b", "p"},
      {"AnalyseCompareGroups", ComputingOf<CompareGroupsWindow>, false, "x", "500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    auto data = c.grouped ? AnalysisTest::LargeGroupedData() : AnalysisTest::LargeData();
    Platform::TopWindow* w = TestDriver::OpenWindowFront(c.item, data.get());
    ASSERT_NE(w, nullptr);
    // From here on the window works beside, and each run is counted.
    AnalysisTest::HeldWork held;
    held.released = true;
    auto settle = [&] {
      TestDriver::Settle();
      for (int turn = 0; turn < 100000 && c.computing(*w); ++turn) {
        TestDriver::Settle();
        Platform::Background::WaitForAll();
      }
      EXPECT_FALSE(c.computing(*w));
    };
    auto clickAwayAndBack = [&] {
      AnalysisTest::ClickAwayAndBack(*w);
      settle();
    };
    clickAwayAndBack();
    EXPECT_EQ(held.started.load(), 0);
    ASSERT_TRUE(data->EditCell(0, data->VariableID(c.edited) - 1, c.text));
    clickAwayAndBack();
    EXPECT_EQ(held.started.load(), 1);
    clickAwayAndBack();
    EXPECT_EQ(held.started.load(), 1);
    // A cell the data window's editor commits after the click that brought
    // the window forward: its activation has passed, and the edit is taken
    // in all the same.
    ASSERT_TRUE(data->EditCell(1, data->VariableID(c.edited) - 1, c.text));
    settle();
    EXPECT_EQ(held.started.load(), 2);
    TestDriver::CloseAllWindows();
  }
}

}  // namespace reactivation_test
