// The helpers every analysis window shares: the variable menu fillers and
// the front-data-window hook of activation.

#include "analysis/analysiswindow.h"

#include <gtest/gtest.h>

#include "analysis_support.h"
#include "support/driver.h"
#include "support/fixture.h"

namespace {

using AnalysisTest::OpenData;

// Exercises the menu fillers and activation through a minimal window: its one menu counts OnChange
// calls, and each activation records what ActivateDataSet returned. The tests open it on small
// data sets, call the fillers or bring windows to the front, then read back rows, choice and
// records.
class MenuWindow : public AnalysisWindow {
 public:
  using AnalysisWindow::AnalysisWindow;
  void MakeControls() override {
    menu = &Add<Platform::ChoiceMenu>("Menu", {10, 10, 120, 20});
    menu->OnChange = [this] { ++changes; };
  }
  void OnActivated() override { flagged.push_back(ActivateDataSet()); }
  Platform::ChoiceMenu* menu = nullptr;
  int changes = 0;
  std::vector<bool> flagged;
};

std::vector<String> Rows(const Platform::ChoiceMenu& m) {
  std::vector<String> rows;
  for (Integer k = 0; k < m.RowCount(); ++k) rows.push_back(m.RowText(k));
  return rows;
}

class AnalysisWindowTest : public GuiTest {};

TEST_F(AnalysisWindowTest, MenuFillersOfferTheVariablesAndSkipAnObservationColumn) {
  auto data = OpenData("Observation,x,name,y\n1,2.5,a,3\n2,3.5,b,4\n");
  auto w = Platform::Open<MenuWindow>(data.get());
  AnalysisMenus::AddVariableMenu(*data, *w->menu);
  EXPECT_EQ(Rows(*w->menu), (std::vector<String>{"Observation", "x", "name", "y"}));
  // The choice lands on row 1, not row 0, because row 0 is the Observation column; filling the
  // menu reports that choice through OnChange once.
  EXPECT_EQ(w->menu->Text(), "x");
  EXPECT_EQ(w->changes, 1);

  w->menu->RemoveAllRows();
  w->menu->AddRow("None");
  AnalysisMenus::AddContinuousMenu(*data, *w->menu);
  EXPECT_EQ(Rows(*w->menu), (std::vector<String>{"None", "Observation", "x", "y"}));
  // The filler appends to the rows already there and leaves the choice on "None"; the text column
  // "name" is not offered.
  EXPECT_EQ(w->menu->Text(), "None");
}

TEST_F(AnalysisWindowTest, UpdatingAContinuousMenuKeepsItsChoiceWhileItIsOffered) {
  auto data = OpenData("x,y,z\n1.5,3,5\n2.5,4,6\n");
  auto w = Platform::Open<MenuWindow>(data.get());
  w->menu->AddRow("None");
  AnalysisMenus::AddContinuousMenu(*data, *w->menu);
  ASSERT_TRUE(w->menu->PickRowByText("y"));
  // TreatAsContinuous is indexed by ContinuousID. With x withdrawn, y moves from row 2 to row 1,
  // so the choice has to be kept by text, not by row number.
  data->TreatAsContinuous[static_cast<std::size_t>(data->ContinuousID("x"))] = false;
  AnalysisMenus::UpdateContinuousMenu(*data, *w->menu);
  EXPECT_EQ(Rows(*w->menu), (std::vector<String>{"None", "y", "z"}));
  EXPECT_EQ(w->menu->Text(), "y");
  data->TreatAsContinuous[static_cast<std::size_t>(data->ContinuousID("y"))] = false;
  AnalysisMenus::UpdateContinuousMenu(*data, *w->menu);
  EXPECT_EQ(Rows(*w->menu), (std::vector<String>{"None", "z"}));
  EXPECT_EQ(w->menu->Text(), "None");
}

TEST_F(AnalysisWindowTest, ActivationMakesTheDataSetFrontAndTakesItsFlag) {
  auto data = OpenData("x\n1\n2\n");
  std::vector<DataWindow*> fronts;
  AnalysisWindow::SetFrontDataWindowHook([&](DataWindow& d) { fronts.push_back(&d); });
  auto a = Platform::Open<MenuWindow>(data.get());
  data->RegisterChild(a.get());
  auto b = Platform::Open<MenuWindow>(data.get());
  a->BringToFront();
  // Drops the records so far, among them the activation that took the flag set by RegisterChild.
  a->flagged.clear();
  // b comes forward first so that a is activated anew by the next call.
  b->BringToFront();
  a->BringToFront();
  // Registration flags a window; its next activation takes the flag once.
  EXPECT_EQ(a->flagged, (std::vector<bool>{false}));
  data->FlagChildren();
  b->BringToFront();
  a->BringToFront();
  EXPECT_EQ(a->flagged, (std::vector<bool>{false, true}));
  // Without this check the loop below would pass on an empty list.
  EXPECT_FALSE(fronts.empty());
  for (DataWindow* d : fronts) EXPECT_EQ(d, data.get());
  // The hook outlives the test but captures the local fronts by reference, so it must be cleared
  // before returning.
  AnalysisWindow::SetFrontDataWindowHook(nullptr);
}

}  // namespace
