// The Two-Way Tables window as a user drives it: opened from Analyze >
// "Two-Way Tables", its tabs and menus chosen through the driver, every shown
// number compared with the R values of twowaytables_test.cpp (chisq.test and
// prop.test with correct = FALSE, the log-scale OR and RR intervals).

#include "analysis/twowaytableswindow.h"

#include <gtest/gtest.h>

#include "analysis_support.h"
#include "platform/reach.h"
#include "platform/text.h"
#include "support/driver.h"
#include "support/fixture.h"
#include "support/textfit.h"

namespace twowaytables_window_test {

using AnalysisTest::OpenData;
using TestDriver::OpenWindow;
using Table = std::vector<std::vector<String>>;

struct Cell {
  const char* response;
  const char* group;
  int count;
};

std::unique_ptr<DataWindow> Counts(const std::vector<Cell>& cells) {
  String text = "r,g\n";
  for (const Cell& c : cells)
    for (int k = 0; k < c.count; ++k) text += String(c.response) + "," + c.group + "\n";
  return OpenData(text);
}

// A label's text with every line end shown as "|".
String Shown(TwoWayTablesWindow& w, const String& label) {
  String text = TestDriver::LabelText(w, label);
  const String end = Platform::LineEnd();
  for (std::size_t at = text.find(end); at != String::npos; at = text.find(end, at + 1)) text.replace(at, end.size(), "|");
  return text;
}

class TwoWayTablesWindowTest : public GuiTest {};

TEST_F(TwoWayTablesWindowTest, OpensOnTheChiSquareTabWithRsExpectedCounts) {
  auto data = Counts({{"a", "x", 40}, {"a", "y", 20}, {"b", "x", 15}, {"b", "y", 25}});
  auto& w = OpenWindow<TwoWayTablesWindow>("AnalyseChiSquare", data.get());
  EXPECT_EQ(w.Title(), "Two-Way Tables");
  EXPECT_EQ(w.RowMenu->Text(), "r");
  EXPECT_EQ(w.ColumnMenu->Text(), "g");
  EXPECT_FALSE(w.ShowText->Visible());
  EXPECT_FALSE(w.ShowMenu->Visible());
  // chisq.test(matrix(c(40, 15, 20, 25), 2), correct = FALSE): X^2 = 8.2492, p = 0.004077
  const Table rows = {{"Expected", "x", "y"}, {"a", "33.00", "27.00"}, {"b", "22.00", "18.00"}, {"", "", ""},
                      {"Chi-Square", "8.249", ""}, {"df", "1", ""}, {"P", "0.0041", ""}};
  EXPECT_EQ(TestDriver::ListCells(*w.StatsBox), rows);
  EXPECT_EQ(w.StatsBox->ColumnCount(), 3);
  EXPECT_EQ(w.StatsBox->ColumnWidths(), "120,80,80");
  EXPECT_TRUE(w.StatsBox->CellBold(0, 1));
  EXPECT_TRUE(w.StatsBox->CellBold(2, 0));
  EXPECT_FALSE(w.StatsBox->CellBold(0, 0));
  EXPECT_FALSE(w.StatsBox->CellBold(1, 1));
  EXPECT_FALSE(w.StatsBox->CellBold(4, 0));

  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  EXPECT_EQ(TestDriver::ClipboardText().rfind("Expected\tx\ty" + Platform::LineEnd(), 0), 0u);

  // A response crossed with itself is allowed; a single-level variable shows nothing.
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ColumnMenu", "r"));
  EXPECT_EQ(TestDriver::ListCells(*w.StatsBox)[0], (std::vector<String>{"Expected", "a", "b"}));
}

TEST_F(TwoWayTablesWindowTest, TheProportionTabShowsPropTest) {
  // A: 30 Yes of 50, B: 20 Yes of 50. prop.test(c(30, 20), c(50, 50), correct = FALSE).
  auto data = Counts({{"Yes", "A", 30}, {"No", "A", 20}, {"Yes", "B", 20}, {"No", "B", 30}});
  auto& w = OpenWindow<TwoWayTablesWindow>("AnalyseChiSquare", data.get());
  ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", "Proportion"));
  EXPECT_TRUE(w.ShowText->Visible());
  EXPECT_TRUE(w.ShowMenu->Visible());
  ASSERT_EQ(w.ShowMenu->RowCount(), 2);
  ASSERT_EQ(w.NumeratorMenu->RowCount(), 2);
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ShowMenu", "Yes"));
  const bool aFirst = w.NumeratorMenu->RowText(0) == "A";
  const String sign = aFirst ? "" : "-";
  const String pair = aFirst ? "(A - B)" : "(B - A)";
  const String interval = aFirst ? "(0.0080, 0.3920)" : "(-0.3920, -0.0080)";
  EXPECT_EQ(Shown(w, "ZText"), "Proportion Yes " + pair + " = " + sign + "0.2000|SE = 0.0980|95% CI = " + interval +
                                   "||Z = " + sign + "2.04|P = 0.0412|");
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "SEMenu", "Pooled"));
  EXPECT_NE(Shown(w, "ZText").find("SE = 0.1000|"), String::npos);
  EXPECT_NE(Shown(w, "ZText").find("P = 0.0455|"), String::npos);
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  EXPECT_EQ(TestDriver::ClipboardText(), TestDriver::LabelText(w, "ZText"));

  // The ratio tab computes with its own options when it is selected.
  EXPECT_EQ(TestDriver::LabelText(w, "ORText"), "");
  ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", "Ratio"));
  EXPECT_NE(TestDriver::LabelText(w, "ORText"), "");
  ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", "Chi-Square"));
  EXPECT_FALSE(w.ShowMenu->Visible());
}

// Off-diagonal cells that differ (A: 30 Yes, 20 No; B: 15 Yes, 25 No), with
// each level as the success in turn: each group's count is read at the
// success level, never across the diagonal. Separate standard errors:
// (x1/n1 - x2/n2) / sqrt(p1 q1 / n1 + p2 q2 / n2), P = 2 * pnorm(-|z|).
TEST_F(TwoWayTablesWindowTest, EachGroupsSuccessesAreReadAtTheSuccessLevel) {
  auto data = Counts({{"Yes", "A", 30}, {"No", "A", 20}, {"Yes", "B", 15}, {"No", "B", 25}});
  auto& w = OpenWindow<TwoWayTablesWindow>("AnalyseChiSquare", data.get());
  ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", "Proportion"));
  const bool aFirst = w.NumeratorMenu->RowText(0) == "A";
  struct Case {
    const char* success;
    const char* difference;  // A - B
    const char* interval;
    const char* z;
  };
  const Case cases[] = {{"No", "-0.2250", "(-0.4274, -0.0226)", "-2.18"}, {"Yes", "0.2250", "(0.0226, 0.4274)", "2.18"}};
  // B - A when B is the first group.
  auto turned = [&](String text) {
    if (aFirst) return text;
    String out;
    for (std::size_t at = 0; at < text.size(); ++at) {
      const bool starts = at == 0 || text[at - 1] == '(' || text[at - 1] == ',';
      if (text[at] == '-' && starts) continue;
      if (starts && text[at] >= '0' && text[at] <= '9') out += '-';
      out += text[at];
    }
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.success);
    ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ShowMenu", c.success));
    EXPECT_EQ(Shown(w, "ZText"), "Proportion " + String(c.success) + (aFirst ? " (A - B)" : " (B - A)") + " = " +
                                     turned(c.difference) + "|SE = 0.1032|95% CI = " + turned(c.interval) +
                                     "||Z = " + turned(c.z) + "|P = 0.0293|");
  }
}

TEST_F(TwoWayTablesWindowTest, TheRatioTabShowsTheOddsRatioAndRelativeRisk) {
  auto data = Counts({{"Yes", "Treated", 30}, {"No", "Treated", 20}, {"Yes", "Control", 15}, {"No", "Control", 45}});
  auto& w = OpenWindow<TwoWayTablesWindow>("AnalyseChiSquare", data.get());
  ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", "Ratio"));
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ShowMenu", "Yes"));
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "NumeratorMenu", "Treated"));
  // OR = 30 * 45 / (20 * 15), SE of log sqrt(1/30 + 1/20 + 1/15 + 1/45),
  // exp(log(OR) +- qnorm(0.975) SE), P = 2 * pnorm(-|log(OR)| / SE).
  EXPECT_EQ(Shown(w, "ORText"),
            "Success = Yes (Treated / Control)|OR = 4.500|Ln(OR) = 1.504|SE of Ln(OR) = 0.4150|"
            "95% CI for Ln(OR) = (0.6907, 2.317)|95% CI for OR = (1.995, 10.15)||Wald = 3.62|P = 0.0003|");
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "RatioMenu", "Relative Risk"));
  EXPECT_EQ(Shown(w, "ORText"),
            "Success = Yes (Treated / Control)|RR = 2.400|Ln(RR) = 0.8755|SE of Ln(RR) = 0.2517|"
            "95% CI for Ln(RR) = (0.3822, 1.369)|95% CI for RR = (1.466, 3.930)||");
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  EXPECT_EQ(TestDriver::ClipboardText(), TestDriver::LabelText(w, "ORText"));
}

TEST_F(TwoWayTablesWindowTest, ZeroCellsAndTablesLargerThanTwoByTwo) {
  auto data = OpenData("r,g,h\nYes,A,p\nYes,A,q\nNo,B,s\nYes,A,p\nYes,A,q\nNo,B,s\n");
  auto& w = OpenWindow<TwoWayTablesWindow>("AnalyseChiSquare", data.get());
  ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", "Ratio"));
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ShowMenu", "Yes"));
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "NumeratorMenu", "A"));
  EXPECT_EQ(Shown(w, "ORText"), String("Success = Yes (A / B)|OR = Inf|") + kZeroCount + "|");
  // Three groups: no numerator levels, and each tab says why it shows no numbers.
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ColumnMenu", "h"));
  EXPECT_EQ(w.NumeratorMenu->RowCount(), 0);
  EXPECT_EQ(Shown(w, "ORText"), "The odds ratio compares two groups; h has 3.|");
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "RatioMenu", "Relative Risk"));
  EXPECT_EQ(Shown(w, "ORText"), "The relative risk compares two groups; h has 3.|");
  ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", "Proportion"));
  EXPECT_EQ(Shown(w, "ZText"), "The proportion test compares two groups; h has 3.|");
  EXPECT_TRUE(w.ZText->TextFits());
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  EXPECT_EQ(TestDriver::ClipboardText(), TestDriver::LabelText(w, "ZText"));
  // A response of three levels against two groups.
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "RowMenu", "h"));
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ColumnMenu", "g"));
  EXPECT_EQ(Shown(w, "ZText"), "The proportion test needs a response of two levels; h has 3.|");
}

// No observation in the slice with both variables, or a variable of one
// level: the chi-square tab says which, across the whole list, and the
// other tabs say the same when nothing is counted.
TEST_F(TwoWayTablesWindowTest, AnEmptyOrOneLevelVariableSaysWhyOnEveryTab) {
  struct Case {
    const char* what;
    const char* data;
    const char* response;
    const char* group;
    String chiSquare;
    String proportion;
  };
  const Case cases[] = {
      {"a response without a value", "e,g,h\n,a,p\n,b,q\n,a,q\n", "e", "g",
       "e has no observations in the current slice.", "e has no observations in the current slice."},
      {"values in different rows", "r,g\nYes,\nNo,\n,a\n,b\n", "r", "g",
       "No observation in the current slice has both r and g.",
       "No observation in the current slice has both r and g."},
      {"a group of one level", "r,g\nYes,a\nNo,a\nYes,a\n", "r", "g",
       "g has only one level in the current slice: no test.", "The proportion test compares two groups; g has 1."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto data = OpenData(c.data);
    auto& w = OpenWindow<TwoWayTablesWindow>("AnalyseChiSquare", data.get());
    ASSERT_EQ(w.RowMenu->Text(), c.response);
    ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ColumnMenu", c.group));
    EXPECT_EQ(TestDriver::ListCells(*w.StatsBox), (Table{{c.chiSquare, ""}}));
    EXPECT_TRUE(w.StatsBox->RowSpansColumns(0));
    EXPECT_TRUE(TextFit::CutTexts(*w.StatsBox).empty());
    ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", "Proportion"));
    EXPECT_EQ(TestDriver::LabelText(w, "ZText"), c.proportion + Platform::LineEnd());
    w.Close();
  }
}

// Headings and levels as users write them, long and with spaces: the
// Proportion and Ratio tabs' texts, the message why there is no test and
// the lines of a two by two table alike, show whole at the window's first
// size, broken between words.
TEST_F(TwoWayTablesWindowTest, LongNamesAndLevelsShowWholeOnTheProportionAndRatioTabs) {
  const String placebo = "Placebo arm with a very long level name for testing cuts xyz";
  String text = "Treatment group,Sex,Outcome after the first six months of treatment (yes/no)\n";
  for (int i = 0; i < 12; ++i)
    text += String(i % 3 == 0 ? "Drug A low" : i % 3 == 1 ? "Drug B high" : placebo) + "," + (i % 2 ? "M" : "F") + "," +
            (i % 4 < 2 ? "Recovered within the period" : "Not recovered") + "\n";
  auto data = OpenData(text);
  auto& w = OpenWindow<TwoWayTablesWindow>("AnalyseChiSquare", data.get());
  const struct {
    const char* response;
    const char* group;
    const char* says;
  } cases[] = {
      {"Treatment group", "Sex", "needs a response of two levels; Treatment group has 3."},
      {"Outcome after the first six months of treatment (yes/no)", "Treatment group",
       "compares two groups; Treatment group has 3."},
      {"Outcome after the first six months of treatment (yes/no)", "Sex", "Recovered within the period"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.response + String(" by ") + c.group);
    ASSERT_TRUE(TestDriver::PickPopUpRow(w, "RowMenu", c.response));
    ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ColumnMenu", c.group));
    for (const auto& [tab, label] : {std::pair{"Proportion", "ZText"}, std::pair{"Ratio", "ORText"}}) {
      ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", tab));
      EXPECT_NE(TestDriver::LabelText(w, label).find(c.says), String::npos) << TestDriver::LabelText(w, label);
      for (const String& cut : Platform::CutTexts(TestDriver::Control<Platform::TextLabel>(w, label)))
        ADD_FAILURE() << tab << ": " << cut;
    }
  }
}

TEST_F(TwoWayTablesWindowTest, TheSuccessLevelKeepsItsTextWhenTheLevelOrderChanges) {
  // s is the more frequent response overall, f inside the slice on k.
  auto data = OpenData("r,g,k\ns,A,out\ns,B,out\ns,A,in\nf,A,in\nf,B,in\nf,B,in\ns,B,in\nf,A,in\n");
  auto& w = OpenWindow<TwoWayTablesWindow>("AnalyseChiSquare", data.get());
  ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", "Proportion"));
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ShowMenu", "s"));
  AnalysisTest::TickSlice slice("k", {"in"});
  data->AddSlice(&slice);
  data->UpdateSliced();
  data->UpdateChildren();
  ASSERT_EQ(data->Group[static_cast<std::size_t>(data->CategoricalID("r"))].Name[1], "f");
  EXPECT_EQ(w.ShowMenu->Text(), "s");
  EXPECT_EQ(Shown(w, "ZText").rfind("Proportion s (", 0), 0u);
  data->RemoveSlice(slice.ChildID);
}

}  // namespace

// ---- A large data set: the tab's results are worked out beside the main thread --------

namespace twowaytables_window_test {

using AnalysisTest::HeldWork;

class TwoWayTablesLargeTest : public TwoWayTablesWindowTest {
 protected:
  TwoWayTablesWindow& OpenLarge() {
    data = AnalysisTest::LargeGroupedData();
    return OpenWindow<TwoWayTablesWindow>("AnalyseChiSquare", data.get());
  }
  std::unique_ptr<DataWindow> data;
};

// Everything the tabs show.
std::vector<String> Tabs(TwoWayTablesWindow& w) {
  std::vector<String> out = {w.MethodPanel->ShownCaption(), TestDriver::LabelText(w, "ZText"),
                             TestDriver::LabelText(w, "ORText")};
  for (const auto& row : TestDriver::ListCells(*w.StatsBox))
    for (const String& cell : row) out.push_back(cell);
  return out;
}

// The tab the work beside fills (its hold released) is the one worked out on
// the main thread.
void ExpectTheDirectResults(TwoWayTablesWindow& w) {
  AnalysisTest::ExpectBesideAsDirect(w, [&] { w.ShowResults(); }, [&] { return Tabs(w); });
}

TEST_F(TwoWayTablesLargeTest, ALargeTableIsWorkedOutBesideWhileTheWindowAnswersAndANewChoiceReplacesIt) {
  HeldWork held;
  TwoWayTablesWindow& w = OpenLarge();
  // At work: no table of other choices, the pointer says so, and the window
  // takes the next choice at once.
  EXPECT_TRUE(w.Computing());
  EXPECT_TRUE(w.ShowsWorking());
  EXPECT_EQ(w.StatsBox->RowCount(), 0);
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ColumnMenu", "h"));
  AnalysisTest::ReleaseAndExpectTheWorkReplaced(w, held);
  TestDriver::Settle();
  EXPECT_GT(w.StatsBox->RowCount(), 4);
  ExpectTheDirectResults(w);
}

// Variables with empty and "*" cells and a numeric one with cells that are
// no numbers, on every tab, inside a slice and without.
TEST_F(TwoWayTablesLargeTest, EveryTabBesideIsTheOneWorkedOutDirectly) {
  HeldWork held;
  held.released = true;
  TwoWayTablesWindow& w = OpenLarge();
  AnalysisTest::TickSlice slice("s", {"in"});
  for (const bool sliced : {false, true}) {
    if (sliced) {
      data->AddSlice(&slice);
      data->UpdateSliced();
    }
    for (const auto& [response, group] : {std::pair{"b", "g"}, {"g", "h"}, {"h", "b"}}) {
      ASSERT_TRUE(TestDriver::PickPopUpRow(w, "RowMenu", response));
      ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ColumnMenu", group));
      for (const char* tab : {"Chi-Square", "Proportion", "Ratio"}) {
        SCOPED_TRACE(String(response) + " by " + group + " " + tab + (sliced ? " sliced" : ""));
        ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", tab));
        ExpectTheDirectResults(w);
      }
    }
  }
  data->RemoveSlice(1);
}

TEST_F(TwoWayTablesLargeTest, CopyDuringALargeTableTakesTheTableOfTheChoicesShown) {
  HeldWork held;
  TwoWayTablesWindow& w = OpenLarge();
  ASSERT_TRUE(w.Computing());
  held.released = true;
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  EXPECT_FALSE(w.Computing());
  EXPECT_EQ(TestDriver::ClipboardText().rfind("Expected", 0), 0u);
}

TEST_F(TwoWayTablesLargeTest, ClosingTheWindowStopsTheWorkOfItsTable) {
  HeldWork held;
  OpenLarge();
  AnalysisTest::ExpectClosingStopsTheWork(held);
}

// The copy of a large data set is made a part at each turn of the event
// loop; a grouping cell edited in between (its levels unchanged) is in the
// table.
TEST_F(TwoWayTablesLargeTest, ACellEditedWhileTheDataAreCopiedIsInTheTable) {
  AnalysisTest::SmallCopySteps steps(TwoWayTablesWindow::CellsCopiedAtOnce, 50);
  HeldWork held;
  TwoWayTablesWindow& w = OpenLarge();
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "RowMenu", "b"));
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ColumnMenu", "g"));
  AnalysisTest::ExpectACellEditedDuringTheCopyInTheResult(
      w, held, [&] { ASSERT_TRUE(data->EditCell(0, data->VariableID("b") - 1, "p")); },
      [&] { w.ShowResults(); }, [&] { return Tabs(w); });
}

}  // namespace
