// The Types and Order dialogs: which variables group and how their levels
// are numbered, as the windows of the data set then see them.

#include "edit/orderwindow.h"
#include "edit/typewindow.h"

#include <gtest/gtest.h>

#include <string>

#include "edit/transformwindow.h"
#include "edit_support.h"
#include "platform/textroom.h"
#include "support/textfit.h"

namespace types_order_window_test {

using EditTest::OpenData;

class TypesOrderTest : public EditTest::EditTestBase {};

// k: 1 to 5 over 100 rows (a possible grouping variable); u: 100 distinct
// values (never listed).
String FewValues() {
  String text = "k,u\n";
  for (Integer i = 1; i <= 100; ++i) text += std::to_string(i % 5 + 1) + "," + std::to_string(i) + "\n";
  return text;
}

TypeWindow& OpenTypes(DataWindow& data) { return TestDriver::OpenWindow<TypeWindow>("EditTypes", &data); }
OrderWindow& OpenOrder(DataWindow& data) { return TestDriver::OpenWindow<OrderWindow>("EditOrder", &data); }

// A screen of that width (800 high) while it lives, as a user's screen.
struct ScreenOf {
  explicit ScreenOf(double width) { Platform::PretendScreen(Platform::PixelRect{0, 0, width, 800}); }
  ~ScreenOf() { Platform::PretendScreen(std::nullopt); }
};

TEST_F(TypesOrderTest, TickingAPossibleGroupingVariableMakesItGroup) {
  auto data = OpenData(FewValues());
  const Integer k = data->CategoricalID("k");
  const Integer c = data->ContinuousID("k");
  ASSERT_GT(k, 0);
  const Integer groupingBefore = data->NonIndexVariables;
  EditTest::CountingChild child;
  data->RegisterChild(&child);
  data->UpdateChild[static_cast<std::size_t>(child.ChildID)] = false;

  TypeWindow& w = OpenTypes(*data);
  EXPECT_EQ(w.Title(), "Change Type");
  const auto rows = TestDriver::ListCells(*w.VariablesBox);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "k");
  EXPECT_FALSE(w.VariablesBox->CellChecked(0, 0));
  TestDriver::ClickListCell(*w.VariablesBox, 0, 0, true);
  const Integer notices = child.Updates;
  TestDriver::PressButton(w, "ApplyButton");
  EXPECT_TRUE(w.IsClosed());
  EXPECT_TRUE(data->TreatAsCategorical[static_cast<std::size_t>(k)]);
  EXPECT_FALSE(data->TreatAsContinuous[static_cast<std::size_t>(c)]);
  EXPECT_EQ(data->NonIndexVariables, groupingBefore + 1);
  // The windows are flagged, not told at once.
  EXPECT_TRUE(data->UpdateChild[static_cast<std::size_t>(child.ChildID)]);
  EXPECT_EQ(child.Updates, notices);

  // Unticked again, it is a number once more.
  TypeWindow& again = OpenTypes(*data);
  EXPECT_TRUE(again.VariablesBox->CellChecked(0, 0));
  TestDriver::ClickListCell(*again.VariablesBox, 0, 0, true);
  TestDriver::PressButton(again, "ApplyButton");
  EXPECT_FALSE(data->TreatAsCategorical[static_cast<std::size_t>(k)]);
  EXPECT_TRUE(data->TreatAsContinuous[static_cast<std::size_t>(c)]);
  EXPECT_EQ(data->NonIndexVariables, groupingBefore);
  child.LeaveDataSet();
}

// Each variable's name shows whole beside its check box: across the list
// when it fits there, the sheet widening for it as far as the screen allows
// (and staying on the screen), in a column reaching past the list (which
// then scrolls sideways) beyond that.
TEST_F(TypesOrderTest, TheTypesListShowsEachNameWhole) {
  struct Case {
    const char* name;
    double screen;
    bool inView;
  };
  const Case cases[] = {{"Dose", 1280, true},
                        {"Treatment Group", 1280, true},
                        {"Treatment Group Of The First Trial", 1280, true},
                        {"Systolic blood pressure (mmHg)", 1280, true},
                        {"Treatment Group Of The First Trial", 260, false}};
  for (const Case& c : cases) {
    const ScreenOf pretended(c.screen);
    String text = "\"" + String(c.name) + "\",u\n";
    for (Integer i = 1; i <= 30; ++i) text += std::to_string(i % 3 + 1) + "," + std::to_string(i) + "\n";
    auto data = OpenData(text);
    TypeWindow& w = OpenTypes(*data);
    ASSERT_EQ(w.VariablesBox->RowCount(), 1) << c.name;
    ASSERT_EQ(w.VariablesBox->CellText(0, 0), c.name);
    EXPECT_TRUE(Platform::CellTextFits(*w.VariablesBox, 0, 0)) << c.name;
    EXPECT_EQ(Platform::ColumnInView(*w.VariablesBox, 0), c.inView) << c.name << " on " << c.screen;
    if (c.inView) {
      EXPECT_EQ(TextFit::CutTexts(*w.VariablesBox), std::vector<String>{}) << c.name;
    }
    // On the screen (the window manager's frame, which it learns only once
    // the sheet is shown, aside).
    EXPECT_LE(w.Left() + w.Width(), c.screen) << c.name;
    w.Close();
  }
}

// Each level shows whole in the Order list: across the list when it fits
// there, the sheet widening for it as far as the screen allows, and in a
// column reaching past the list (which then scrolls sideways) beyond that;
// a variable chosen after a long one fills the list again.
TEST_F(TypesOrderTest, TheOrderListShowsEachLevelWhole) {
  const String placebo = "Placebo arm with a very long level name for testing cuts xyz";
  const String data = "Arm,Site\nDrug B at a low dose,North\n" + placebo + ",South\nDrug B at a low dose,North\n";
  const struct {
    const char* screen;
    double width;
    bool armInView;
  } screens[] = {{"wide", 1280, true}, {"narrower than the level", 360, false}};
  for (const auto& screen : screens) {
    const ScreenOf pretended(screen.width);
    auto table = OpenData(data);
    OrderWindow& w = OpenOrder(*table);
    const struct {
      const char* variable;
      bool inView;
    } cases[] = {{"Arm", screen.armInView}, {"Site", true}};
    for (const auto& c : cases) {
      ASSERT_TRUE(TestDriver::PickPopUpRow(w, "VariableMenu", c.variable));
      ASSERT_EQ(w.ValuesBox->RowCount(), 2) << c.variable;
      for (Integer r = 0; r < 2; ++r)
        EXPECT_TRUE(Platform::CellTextFits(*w.ValuesBox, r, 0)) << screen.screen << ": " << w.ValuesBox->CellText(r, 0);
      EXPECT_EQ(Platform::ColumnInView(*w.ValuesBox, 0), c.inView) << screen.screen << ": " << c.variable;
    }
    EXPECT_EQ(TextFit::CutTexts(*w.ValuesBox), std::vector<String>{});
    EXPECT_LE(w.Left() + w.Width(), screen.width) << screen.screen;
    w.Close();
  }
}

TEST_F(TypesOrderTest, CancelKeepsTheTypesAndAddingAColumnRestoresThem) {
  auto data = OpenData(FewValues());
  const auto k = static_cast<std::size_t>(data->CategoricalID("k"));
  TypeWindow& w = OpenTypes(*data);
  TestDriver::ClickListCell(*w.VariablesBox, 0, 0, true);
  TestDriver::PressKey(w, "\x1b");
  EXPECT_TRUE(w.IsClosed());
  EXPECT_FALSE(data->TreatAsCategorical[k]);
  TypeWindow& apply = OpenTypes(*data);
  TestDriver::ClickListCell(*apply.VariablesBox, 0, 0, true);
  TestDriver::PressButton(apply, "ApplyButton");
  ASSERT_TRUE(data->TreatAsCategorical[k]);
  TestDriver::PressButton(TestDriver::OpenWindow<TransformWindow>("EditTransform", data.get()), "CreateButton");
  EXPECT_FALSE(data->TreatAsCategorical[static_cast<std::size_t>(data->CategoricalID("k"))]);
}

// f has a three times, b twice, c once: the default order a, b, c.
const char* const kLevels = "f,x\nb,1\na,2\nc,3\na,4\n,5\nb,6\na,7\n";

std::vector<String> Levels(const DataWindow& data, const String& name) {
  const auto v = static_cast<std::size_t>(data.CategoricalID(name));
  return {data.Group[v].Name.begin() + 1, data.Group[v].Name.end()};
}

std::vector<Integer> Codes(const DataWindow& data, const String& name) {
  const Integer v = data.CategoricalID(name);
  std::vector<Integer> codes;
  for (Integer i = 1; i <= data.Observations; ++i) codes.push_back(data.Code(v, i));
  return codes;
}

TEST_F(TypesOrderTest, DraggedLevelsRenumberTheObservations) {
  auto data = OpenData(kLevels);
  EditTest::CountingChild child;
  data->RegisterChild(&child);
  OrderWindow& w = OpenOrder(*data);
  EXPECT_EQ(w.Title(), "Change Order");
  EXPECT_EQ(w.VariableMenu->Text(), "f");
  EXPECT_EQ(TestDriver::ListCells(*w.ValuesBox), (std::vector<std::vector<String>>{{"a"}, {"b"}, {"c"}}));
  w.ValuesBox->MoveRow(2, 0);
  ASSERT_EQ(w.ValuesBox->CellText(0, 0), "c");
  const Integer notices = child.Updates;
  TestDriver::PressButton(w, "ChangeButton");
  EXPECT_TRUE(w.IsClosed());
  EXPECT_EQ(child.Updates, notices + 1);
  // R: as.integer(factor(f, levels = c("c", "a", "b"))), NA as code 0.
  EXPECT_EQ(Levels(*data, "f"), (std::vector<String>{"c", "a", "b"}));
  EXPECT_EQ(Codes(*data, "f"), (std::vector<Integer>{3, 2, 1, 2, 0, 3, 2}));
  // Opening Order again restores the default order.
  OrderWindow& again = OpenOrder(*data);
  EXPECT_EQ(Levels(*data, "f"), (std::vector<String>{"a", "b", "c"}));
  again.Close();
  child.LeaveDataSet();
}

TEST_F(TypesOrderTest, NoBeforeYesCanBeTurnedRound) {
  auto data = OpenData("s,x\nYes,1\nYes,2\nNo,3\n");
  OrderWindow& w = OpenOrder(*data);
  EXPECT_EQ(TestDriver::ListCells(*w.ValuesBox), (std::vector<std::vector<String>>{{"No"}, {"Yes"}}));
  w.ValuesBox->MoveRow(1, 0);
  TestDriver::PressButton(w, "ChangeButton");
  EXPECT_EQ(Levels(*data, "s"), (std::vector<String>{"Yes", "No"}));
  EXPECT_EQ(Codes(*data, "s"), (std::vector<Integer>{1, 1, 2}));
}

TEST_F(TypesOrderTest, LevelsAreFoundByTheirTextWhenChangeIsPressed) {
  auto data = OpenData(kLevels);
  const Integer v = data->CategoricalID("f");
  // "zz" is no level (it left since the list was shown): passed over; "b"
  // was not listed: it follows the listed ones. Letter case is ignored.
  OrderWindow::ApplyOrder(*data, v, {"C", "zz", "a"});
  EXPECT_EQ(Levels(*data, "f"), (std::vector<String>{"c", "a", "b"}));
  EXPECT_EQ(Codes(*data, "f"), (std::vector<Integer>{3, 2, 1, 2, 0, 3, 2}));
}

TEST_F(TypesOrderTest, SwitchingTheVariableShowsItsLevelsAfresh) {
  auto data = OpenData("f,g,x\nb,p,1\na,q,2\nb,q,3\n");
  OrderWindow& w = OpenOrder(*data);
  w.ValuesBox->MoveRow(1, 0);
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "VariableMenu", "g"));
  EXPECT_EQ(TestDriver::ListCells(*w.ValuesBox), (std::vector<std::vector<String>>{{"q"}, {"p"}}));
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "VariableMenu", "f"));
  EXPECT_EQ(TestDriver::ListCells(*w.ValuesBox), (std::vector<std::vector<String>>{{"b"}, {"a"}}));
  TestDriver::PressButton(w, "CancelButton");
  EXPECT_EQ(Levels(*data, "f"), (std::vector<String>{"b", "a"}));
}

}  // namespace
