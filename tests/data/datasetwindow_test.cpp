// What every window of a data set shares: the variable menu fillers, the
// front-data-window hook and the update flag at activation, and the menu
// commands it serves.

#include "data/datasetwindow.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "app/parvex.h"
#include "data/variablemenus.h"
#include "support/datasets.h"
#include "support/driver.h"
#include "support/fixture.h"

namespace datasetwindow_test {

std::unique_ptr<DataWindow> OpenData(const String& text) { return TestDriver::DataSetFromText(text); }

class MenuWindow : public DataSetWindow {
 public:
  explicit MenuWindow(DataWindow& data, unsigned serves = 0) : DataSetWindow(data, serves) {}
  void MakeControls() override {
    menu = &Add<Platform::ChoiceMenu>("Menu", {10, 10, 120, 20});
    menu->OnChange = [this] { ++changes; };
  }
  void RefillMenus() override { ++refills; }
  void UpdateWindow() override { ++updates; }
  void EditCopy() override { ++copies; }
  Platform::ChoiceMenu* menu = nullptr;
  int changes = 0;
  int refills = 0;
  int updates = 0;
  int copies = 0;
};

std::vector<String> Rows(const Platform::ChoiceMenu& m) {
  std::vector<String> rows;
  for (Integer k = 0; k < m.RowCount(); ++k) rows.push_back(m.RowText(k));
  return rows;
}

class DataSetWindowTest : public GuiTest {};

TEST_F(DataSetWindowTest, MenuFillersOfferTheVariablesAndSkipAnObservationColumn) {
  auto data = OpenData("Observation,x,name,y\n1,2.5,a,3\n2,3.5,b,4\n");
  auto w = Platform::Open<MenuWindow>(*data);
  VariableMenus::AddVariableMenu(*data, *w->menu);
  EXPECT_EQ(Rows(*w->menu), (std::vector<String>{"Observation", "x", "name", "y"}));
  EXPECT_EQ(w->menu->Text(), "x");
  EXPECT_EQ(w->changes, 1);

  w->menu->RemoveAllRows();
  w->menu->AddRow("None");
  VariableMenus::AddContinuousMenu(*data, *w->menu);
  EXPECT_EQ(Rows(*w->menu), (std::vector<String>{"None", "Observation", "x", "y"}));
  EXPECT_EQ(w->menu->Text(), "None");
}

TEST_F(DataSetWindowTest, UpdatingAContinuousMenuKeepsItsChoiceWhileItIsOffered) {
  auto data = OpenData("x,y,z\n1.5,3,5\n2.5,4,6\n");
  auto w = Platform::Open<MenuWindow>(*data);
  w->menu->AddRow("None");
  VariableMenus::AddContinuousMenu(*data, *w->menu);
  ASSERT_TRUE(TestDriver::PickPopUpRow(*w, "Menu", "y"));
  data->TreatAsContinuous[static_cast<std::size_t>(data->ContinuousID("x"))] = false;
  VariableMenus::UpdateContinuousMenu(*data, *w->menu);
  EXPECT_EQ(Rows(*w->menu), (std::vector<String>{"None", "y", "z"}));
  EXPECT_EQ(w->menu->Text(), "y");
  data->TreatAsContinuous[static_cast<std::size_t>(data->ContinuousID("y"))] = false;
  VariableMenus::UpdateContinuousMenu(*data, *w->menu);
  EXPECT_EQ(Rows(*w->menu), (std::vector<String>{"None", "z"}));
  EXPECT_EQ(w->menu->Text(), "None");
}

TEST_F(DataSetWindowTest, ActivationMakesTheDataSetFrontAndTakesItsFlag) {
  auto data = OpenData("x\n1\n2\n");
  std::vector<DataWindow*> fronts;
  ChildWindow::SetFrontDataWindowHook([&](DataWindow& d) { fronts.push_back(&d); });
  auto a = Platform::Open<MenuWindow>(*data);
  data->RegisterChild(a.get());
  auto b = Platform::Open<MenuWindow>(*data);
  // Registration flags a window; its next activation takes the flag once,
  // refilling its menus and recomputing.
  a->BringToFront();
  EXPECT_EQ(a->refills, 1);
  EXPECT_EQ(a->updates, 1);
  b->BringToFront();
  a->BringToFront();
  EXPECT_EQ(a->refills, 1);
  EXPECT_EQ(a->updates, 1);
  data->FlagChildren();
  b->BringToFront();
  a->BringToFront();
  EXPECT_EQ(a->refills, 2);
  EXPECT_EQ(a->updates, 2);
  EXPECT_FALSE(fronts.empty());
  for (DataWindow* d : fronts) EXPECT_EQ(d, data.get());
  ChildWindow::SetFrontDataWindowHook(nullptr);
}

// A window that takes in at activation the changes its data set only flags
// recomputes there once after each of them, and not for its registration's
// flag, a change it was told of at once, or nothing at all.
class RecomputingWindow : public MenuWindow {
 public:
  explicit RecomputingWindow(DataWindow& data) : MenuWindow(data) { RecomputeAtActivation = true; }
};

TEST_F(DataSetWindowTest, AWindowRecomputingAtActivationDoesSoOnlyAfterAFlaggedChange) {
  auto data = OpenData("x\n1\n2\n");
  auto other = Platform::Open<MenuWindow>(*data);
  auto w = Platform::Open<RecomputingWindow>(*data);
  // The activation that shows the window runs its first computation.
  ASSERT_EQ(w->updates, 1);
  data->RegisterChild(w.get());
  auto clickAwayAndBack = [&] {
    other->BringToFront();
    w->BringToFront();
  };
  struct Step {
    const char* name;
    std::function<void()> change;
    int updates, refills;  // the counts after the change and an activation
  };
  const std::vector<Step> steps = {
      // The registration's flag refills the menus, but the data are those
      // the window computed from.
      {"registered", [] {}, 1, 1},
      {"nothing changed", [] {}, 1, 1},
      {"a change announced at once", [&] { data->UpdateChildren(); }, 2, 1},
      {"a flagged change", [&] { data->FlagChildren(); }, 3, 2},
      {"nothing changed again", [] {}, 3, 2},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.change();
    clickAwayAndBack();
    EXPECT_EQ(w->updates, s.updates);
    EXPECT_EQ(w->refills, s.refills);
  }
}

// A change flagged while the window is in front (a cell the data window's
// editor commits after the click that brought the window forward) is taken
// in a turn later, as at an activation; one flagged while another window is
// in front waits for the window's activation.
TEST_F(DataSetWindowTest, AChangeFlaggedWhileTheWindowIsInFrontIsTakenInAtOnce) {
  auto data = OpenData("x\n1\n2\n");
  auto other = Platform::Open<MenuWindow>(*data);
  for (const bool recomputes : {false, true}) {
    SCOPED_TRACE(recomputes ? "recomputing at activation" : "plain");
    auto w = recomputes ? std::shared_ptr<MenuWindow>(Platform::Open<RecomputingWindow>(*data))
                        : Platform::Open<MenuWindow>(*data);
    data->RegisterChild(w.get());
    other->BringToFront();
    w->BringToFront();
    TestDriver::Settle();
    const int updates = w->updates;
    data->FlagChildren();
    EXPECT_EQ(w->updates, updates);
    TestDriver::Settle();
    EXPECT_EQ(w->updates, updates + 1);
    other->BringToFront();
    data->FlagChildren();
    TestDriver::Settle();
    EXPECT_EQ(w->updates, updates + 1);
    w->BringToFront();
    TestDriver::Settle();
    EXPECT_EQ(w->updates, updates + 2);
    w->Close();
  }
}

// Colouring taken off (as the Edit sheets do when they open) tells the
// windows once, and not at all where nothing was coloured.
TEST_F(DataSetWindowTest, ColouringTakenOffTellsTheWindowsOnlyWhenThereWasSome) {
  auto data = OpenData("x,g\n1,a\n2,b\n");
  auto w = Platform::Open<MenuWindow>(*data);
  data->RegisterChild(w.get());
  const int before = w->updates;
  data->ColoursOff();
  EXPECT_EQ(w->updates, before);
  data->SetColourVariable(2);
  EXPECT_EQ(w->updates, before + 1);
  data->ColoursOff();
  EXPECT_EQ(w->updates, before + 2);
  EXPECT_EQ(data->ColourVariable, 0);
  data->ColoursOff();
  EXPECT_EQ(w->updates, before + 2);
}

// File > Close always; the other commands only where the window serves them,
// each handled there (not passed on to the application).
TEST_F(DataSetWindowTest, TheWindowServesOnlyTheCommandsItNames) {
  App();  // the menu bar
  auto data = OpenData("x\n1\n2\n");
  auto plain = Platform::Open<MenuWindow>(*data);
  EXPECT_TRUE(TestDriver::MenuItemEnabled("FileClose"));
  EXPECT_FALSE(TestDriver::MenuItemEnabled("EditCopy"));
  EXPECT_FALSE(plain->RunMenuHandler("EditCopy").has_value());
  auto copying = Platform::Open<MenuWindow>(*data, DataSetWindow::Copy);
  EXPECT_TRUE(TestDriver::MenuItemEnabled("EditCopy"));
  EXPECT_FALSE(TestDriver::MenuItemEnabled("FileSave"));
  EXPECT_EQ(copying->RunMenuHandler("EditCopy"), std::optional<bool>(true));
  EXPECT_EQ(copying->copies, 1);
  data->RegisterChild(copying.get());
  const Integer id = copying->ChildID;
  EXPECT_EQ(copying->RunMenuHandler("FileClose"), std::optional<bool>(true));
  EXPECT_TRUE(copying->IsClosed());
  EXPECT_EQ(data->Children[static_cast<std::size_t>(id)], nullptr);
}

}  // namespace
