// The Two-Way ANOVA window as a user drives it: opened from Analyze >
// "Two-Way ANOVA", factors and their types chosen in its menus, every shown
// number compared with anova(lm(y ~ A * B)) as twowayanova_test.cpp has it.

#include "analysis/twowayanovawindow.h"

#include <gtest/gtest.h>

#include "analysis/residualswindow.h"
#include "analysis_support.h"
#include "platform/text.h"
#include "support/driver.h"
#include "support/fixture.h"
#include "support/textfit.h"
#include "support/useractions.h"

namespace twowayanova_window_test {

using AnalysisTest::OpenData;
using TestDriver::OpenWindow;
using Table = std::vector<std::vector<String>>;

// Three levels of A by two of B, three values per cell; C has one value
// more in one cell.
const char* const kLayout =
    "A,B,y,C\n"
    "a1,b1,10.2,c1\na1,b1,11.5,c1\na1,b1,9.8,c1\na1,b2,12.4,c2\na1,b2,13.1,c2\na1,b2,12.9,c2\n"
    "a2,b1,14.0,c1\na2,b1,13.2,c1\na2,b1,15.1,c2\na2,b2,13.8,c2\na2,b2,14.9,c2\na2,b2,15.5,c2\n"
    "a3,b1,9.1,c1\na3,b1,8.7,c1\na3,b1,10.0,c1\na3,b2,11.2,c2\na3,b2,12.0,c2\na3,b2,10.6,c2\n";

class TwoWayAnovaWindowTest : public GuiTest {};

TEST_F(TwoWayAnovaWindowTest, OpensOnTheFirstTwoFactorsWithRsTable) {
  auto data = OpenData(kLayout);
  auto& w = OpenWindow<TwoWayAnovaWindow>("AnalyseTwoWayANOVA", data.get());
  EXPECT_EQ(w.Title(), "Two-Way ANOVA");
  EXPECT_EQ(w.VariableMenu->Text(), "y");
  EXPECT_EQ(w.RowsMenu->Text(), "A");
  EXPECT_EQ(w.ColumnsMenu->Text(), "B");
  EXPECT_EQ(TestDriver::LabelText(w, "RowsText"), "A:");
  EXPECT_EQ(TestDriver::LabelText(w, "ColumnsText"), "B:");
  EXPECT_EQ(w.RowTypeMenu->Text(), "Fixed");
  EXPECT_EQ(w.ColumnTypeMenu->Text(), "Fixed");
  // anova(lm(y ~ A * B))
  const Table fixed = {{"Source", "df", "SS", "MS", "F", "P"},
                       {"A", "2", "53.58", "26.79", "45.80", "<0.0001"},
                       {"B", "1", "12.17", "12.17", "20.80", "0.0007"},
                       {"Interaction", "2", "2.368", "1.184", "2.024", "0.1748"},
                       {"Error", "12", "7.020", "0.5850", "", ""},
                       {"Total", "17", "75.14", "", "", ""}};
  EXPECT_EQ(TestDriver::ListCells(*w.ANOVABox), fixed);

  // A random: B over the interaction, pf(10.28, 1, 2, lower = FALSE).
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "RowTypeMenu", "Random"));
  Table t = TestDriver::ListCells(*w.ANOVABox);
  EXPECT_EQ(t[2], (std::vector<String>{"B", "1", "12.17", "12.17", "10.28", "0.0851"}));
  EXPECT_EQ(t[1], fixed[1]);
  // B random as well: A over the interaction, pf(22.63, 2, 2, lower = FALSE).
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ColumnTypeMenu", "Random"));
  t = TestDriver::ListCells(*w.ANOVABox);
  EXPECT_EQ(t[1], (std::vector<String>{"A", "2", "53.58", "26.79", "22.63", "0.0423"}));

  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  const String end = Platform::LineEnd();
  EXPECT_EQ(TestDriver::ClipboardText().rfind("Source\tdf\tSS\tMS\tF\tP" + end + "A\t2\t53.58\t26.79\t22.63\t0.0423" + end, 0),
            0u);
}

// Nothing to analyse: the table says why across the whole list.
TEST_F(TwoWayAnovaWindowTest, NoObservationsOrOneLevelSayWhy) {
  struct Case {
    const char* what;
    const char* data;
    String message;
  };
  const Case cases[] = {
      {"a factor without a value", "y,e,B\n1,,p\n2,,q\n3,,p\n4,,q\n", "e has no observations in the current slice."},
      {"values in different rows", "y,A,B\n1,,p\n2,,q\n,a,p\n,b,q\n",
       "No observation in the current slice has y, A and B."},
      {"a factor of one level", "y,A,B\n1,a,p\n2,a,q\n3,a,p\n4,a,q\n",
       "A has only one level in the current slice: no test."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto data = OpenData(c.data);
    auto& w = OpenWindow<TwoWayAnovaWindow>("AnalyseTwoWayANOVA", data.get());
    EXPECT_EQ(TestDriver::ListCells(*w.ANOVABox), (Table{{c.message, "", "", "", "", ""}}));
    EXPECT_TRUE(w.ANOVABox->RowSpansColumns(0));
    w.Close();
  }
}

// A factor named as users name their columns, long and with spaces, shows
// whole in the table's first column, and every number still shows, whole
// and in view.
TEST_F(TwoWayAnovaWindowTest, ALongFactorNameShowsWholeInTheTable) {
  const String arm = "Treatment arm assigned at the first visit of the clinical study";
  String text = kLayout;
  text.replace(0, 1, arm);
  auto data = OpenData(text);
  auto& w = OpenWindow<TwoWayAnovaWindow>("AnalyseTwoWayANOVA", data.get());
  ASSERT_EQ(w.RowsMenu->Text(), arm);
  const Table t = TestDriver::ListCells(*w.ANOVABox);
  ASSERT_EQ(t.size(), 6u);
  EXPECT_EQ(t[1], (std::vector<String>{arm, "2", "53.58", "26.79", "45.80", "<0.0001"}));
  EXPECT_EQ(TextFit::CutTexts(*w.ANOVABox), std::vector<String>{});
}

TEST_F(TwoWayAnovaWindowTest, UnbalancedLayoutsShowOneRow) {
  auto data = OpenData(kLayout);
  auto& w = OpenWindow<TwoWayAnovaWindow>("AnalyseTwoWayANOVA", data.get());
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ColumnsMenu", "C"));
  EXPECT_EQ(TestDriver::LabelText(w, "ColumnsText"), "C:");
  EXPECT_EQ(TestDriver::ListCells(*w.ANOVABox), (Table{{kUnbalanced, "", "", "", "", ""}}));
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  EXPECT_EQ(TestDriver::ClipboardText().rfind(kUnbalanced, 0), 0u);
  // The same factor twice.
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ColumnsMenu", "A"));
  EXPECT_EQ(TestDriver::ListCells(*w.ANOVABox).size(), 1u);
}

TEST_F(TwoWayAnovaWindowTest, AnActivationRecomputesOnlyWhenTheDataChanged) {
  auto data = OpenData(kLayout);
  auto& w = OpenWindow<TwoWayAnovaWindow>("AnalyseTwoWayANOVA", data.get());
  // The first activation after registering finds the flag set; after it, a
  // table the window did not make stays through an activation without a change.
  w.OnActivated();
  w.ANOVABox->RemoveAllRows();
  w.OnActivated();
  EXPECT_EQ(w.ANOVABox->RowCount(), 0);
  // Once the data set flags its windows, the next activation recomputes.
  data->FlagChildren();
  w.OnActivated();
  EXPECT_EQ(w.ANOVABox->RowCount(), 6);
}

// Two observations a cell, cell means 2, 6, 3, 9; the error mean square is
// 8 / 4 = 2, so a standardized residual is -1 / sqrt(2) or +1 / sqrt(2).
// The last row has no response and gets an empty cell.
const char* const kCells = "A,B,y\na,p,1\na,p,3\na,q,5\na,q,7\nb,p,2\nb,p,4\nb,q,8\nb,q,10\nb,q,*\n";

std::vector<String> StoreResiduals(DataWindow& data, const String& name, const String& type) {
  EXPECT_TRUE(TestDriver::ChooseMenuItem("EditResiduals"));
  auto* dialog = dynamic_cast<ResidualsWindow*>(Platform::Windows::Front());
  EXPECT_NE(dialog, nullptr);
  if (dialog == nullptr) return {};
  EXPECT_TRUE(TestDriver::PickPopUpRow(*dialog, "TypeMenu", type));
  TestDriver::TypeOver(*dialog, "NameField", name);  // "Fits" proposes its own name: the user types over it
  TestDriver::PressButton(*dialog, "CreateButton");
  const Integer c = data.VariableID(name) - 1;
  std::vector<String> cells;
  for (Integer row = 0; c >= 0 && row < data.Observations; ++row) cells.push_back(data.DataBox().Cell(row, c));
  return cells;
}

TEST_F(TwoWayAnovaWindowTest, ResidualsAreThoseOfTheCellMeans) {
  auto data = OpenData(kCells);
  auto& w = OpenWindow<TwoWayAnovaWindow>("AnalyseTwoWayANOVA", data.get());
  EXPECT_TRUE(TestDriver::MenuItemEnabled("EditResiduals"));
  EXPECT_EQ(StoreResiduals(*data, "F", "Fits"),
            (std::vector<String>{"2", "2", "6", "6", "3", "3", "9", "9", ""}));
  w.BringToFront();
  EXPECT_EQ(StoreResiduals(*data, "U", "Unstandardized"),
            (std::vector<String>{"-1", "+1", "-1", "+1", "-1", "+1", "-1", "+1", ""}));
  w.BringToFront();
  const std::vector<String> s = StoreResiduals(*data, "S", "Standardized");
  ASSERT_EQ(s.size(), 9u);
  // -1 / sqrt(2) = -0.70710678118654752 to ten figures.
  EXPECT_EQ(s[0], "-0.7071067812");
  EXPECT_EQ(s[7], "+0.7071067812");
  EXPECT_EQ(s[8], "");
}

TEST_F(TwoWayAnovaWindowTest, AnUnbalancedLayoutStillHasCellMeans) {
  auto data = OpenData("A,B,y\na,p,1\na,p,3\na,q,5\nb,p,2\nb,q,8\nb,q,10\n");
  auto& w = OpenWindow<TwoWayAnovaWindow>("AnalyseTwoWayANOVA", data.get());
  EXPECT_EQ(TestDriver::ListCells(*w.ANOVABox), (Table{{kUnbalanced, "", "", "", "", ""}}));
  EXPECT_EQ(StoreResiduals(*data, "F", "Fits"), (std::vector<String>{"2", "2", "5", "2", "9", "9"}));
}

}  // namespace

// ---- A large data set: the table is worked out beside the main thread -----------------

namespace twowayanova_window_test {

using AnalysisTest::HeldWork;

// AnalysisTest::kLargeData observations in blocks of six, one in each cell
// of r ("a", "b") by c ("x", "y", "z"); in every tenth block each cell loses
// its observation to a missing cell (y "*" or empty, r or c empty), so that
// the layout stays balanced; s "out" for every fourth block, for a slice.
std::unique_ptr<DataWindow> LargeBalancedData() {
  String text = "y,r,c,s\n";
  for (Integer i = 0; i < AnalysisTest::kLargeData; ++i) {
    const Integer cell = i % 6, block = i / 6;
    String y = std::to_string((i * 7) % 23 + cell * 2 + block % 3), r = cell < 3 ? "a" : "b";
    String c(1, static_cast<char>('x' + cell % 3));
    if (block % 10 == 0) (cell % 3 == 0 ? y = "*" : cell == 1 ? y = "" : cell == 2 ? r = "" : c = "");
    text += y + "," + r + "," + c + "," + (block % 4 == 0 ? "out" : "in") + "\n";
  }
  return OpenData(text);
}

class TwoWayAnovaLargeTest : public TwoWayAnovaWindowTest {
 protected:
  TwoWayAnovaWindow& OpenLarge() {
    data = LargeBalancedData();
    return OpenWindow<TwoWayAnovaWindow>("AnalyseTwoWayANOVA", data.get());
  }
  std::unique_ptr<DataWindow> data;
};

// The table the work beside fills (its hold released) is the one worked out
// on the main thread, and so are the variables and the fits it keeps.
void ExpectTheDirectTable(TwoWayAnovaWindow& w, const DataWindow& data) {
  TwoWayAnovaResult kept;
  const Table beside = AnalysisTest::ExpectBesideAsDirect(
      w, [&] { w.TwoWayAnova(); },
      [&] {
        if (!kept.Found) kept = w.Last;
        return TestDriver::ListCells(*w.ANOVABox);
      });
  EXPECT_GT(beside.size(), 4u);
  const TwoWayAnovaResult expected = TwoWayAnova::Compute(data, w.Settings());
  EXPECT_EQ(kept.VariableID, expected.VariableID);
  EXPECT_EQ(kept.RowID, expected.RowID);
  EXPECT_EQ(kept.ColumnID, expected.ColumnID);
  EXPECT_EQ(kept.Fitted.Map, expected.Fitted.Map);
  EXPECT_EQ(kept.Fitted.Fits, expected.Fitted.Fits);
}

TEST_F(TwoWayAnovaLargeTest, ALargeTableIsWorkedOutBesideWhileTheWindowAnswersAndANewChoiceReplacesIt) {
  HeldWork held;
  TwoWayAnovaWindow& w = OpenLarge();
  // At work: no table of other choices, the pointer says so, and the window
  // takes the next choice at once.
  EXPECT_TRUE(w.Computing());
  EXPECT_TRUE(w.ShowsWorking());
  EXPECT_EQ(w.ANOVABox->RowCount(), 0);
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "RowsMenu", "c"));
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ColumnsMenu", "r"));
  EXPECT_EQ(TestDriver::LabelText(w, "RowsText"), "c:");
  AnalysisTest::ReleaseAndExpectTheWorkReplaced(w, held);
  TestDriver::Settle();
  ExpectTheDirectTable(w, *data);
}

// Factors with empty cells and a response with empty and "*" cells, inside a
// slice and without.
TEST_F(TwoWayAnovaLargeTest, EveryPairOfFactorsBesideIsTheOneWorkedOutDirectly) {
  HeldWork held;
  held.released = true;
  TwoWayAnovaWindow& w = OpenLarge();
  AnalysisTest::TickSlice slice("s", {"in"});
  for (const bool sliced : {false, true}) {
    if (sliced) {
      data->AddSlice(&slice);
      data->UpdateSliced();
    }
    for (const auto& [rows, columns] : {std::pair{"r", "c"}, {"c", "r"}}) {
      SCOPED_TRACE(String(rows) + " by " + columns + (sliced ? " sliced" : ""));
      ASSERT_TRUE(TestDriver::PickPopUpRow(w, "RowsMenu", rows));
      ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ColumnsMenu", columns));
      ExpectTheDirectTable(w, *data);
    }
  }
  data->RemoveSlice(1);
}

TEST_F(TwoWayAnovaLargeTest, CopyDuringALargeTableTakesTheTableOfTheChoicesShown) {
  HeldWork held;
  TwoWayAnovaWindow& w = OpenLarge();
  ASSERT_TRUE(w.Computing());
  held.released = true;
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  EXPECT_FALSE(w.Computing());
  ASSERT_GT(w.ANOVABox->RowCount(), 1);
  EXPECT_NE(TestDriver::ClipboardText().find(w.ANOVABox->CellText(1, 2)), String::npos);
}

TEST_F(TwoWayAnovaLargeTest, ClosingTheWindowStopsTheWorkOfItsTable) {
  HeldWork held;
  OpenLarge();
  AnalysisTest::ExpectClosingStopsTheWork(held);
}

// The copy of a large data set is made a part at each turn of the event
// loop; a cell edited in between is in the table.
TEST_F(TwoWayAnovaLargeTest, ACellEditedWhileTheDataAreCopiedIsInTheTable) {
  AnalysisTest::SmallCopySteps steps(TwoWayAnovaWindow::CellsCopiedAtOnce, 50);
  HeldWork held;
  TwoWayAnovaWindow& w = OpenLarge();
  AnalysisTest::ExpectACellEditedDuringTheCopyInTheResult(
      w, held, [&] { ASSERT_TRUE(data->EditCell(0, data->VariableID("y") - 1, "5000")); },
      [&] { w.TwoWayAnova(); }, [&] { return TestDriver::ListCells(*w.ANOVABox); });
}

}  // namespace
