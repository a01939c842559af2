// The Compare Groups window as a user drives it: opened from
// Analyze > "Compare Groups", options picked in its pop-ups, every shown
// number compared with R (the same references as comparegroups_test.cpp),
// Edit > Copy per tab and Edit > Residuals... into the data table.

#include "analysis/comparegroupswindow.h"

#include <gtest/gtest.h>

#include "analysis/residualswindow.h"
#include "analysis/statswindow.h"
#include "analysis_support.h"
#include "app/parvex.h"
#include "platform/reach.h"
#include "platform/text.h"
#include "support/driver.h"
#include "support/fixture.h"
#include "support/textfit.h"

namespace comparegroups_window_test {

using AnalysisTest::OpenData;
using Rows = std::vector<std::vector<String>>;
using TestDriver::OpenWindow;

//   A <- c(12.1, 14.3, 14.3, 9.8, 11.0, 15.2, 13.7, 12.1)
//   B <- c(10.4, 9.8, 11.9, 8.7, 12.1, 10.0, 9.1)
const char* const kTwoGroups =
    "y,g\n12.1,A\n10.4,B\n14.3,A\n9.8,B\n14.3,A\n11.9,B\n9.8,A\n8.7,B\n11.0,A\n12.1,B\n15.2,A\n10.0,B\n"
    "13.7,A\n9.1,B\n12.1,A\n";
const char* const kOneWay = "y,g\n1,Red\n4,Green\n7,Blue\n2,Red\n5,Green\n8,Blue\n3,Red\n6,Green\n9,Blue\n";

// "a|b|" as the lines of a label: each ended by the platform's line end.
String Lines(const String& bars) {
  String out;
  for (char c : bars) out += c == '|' ? Platform::LineEnd() : String(1, c);
  return out;
}

class CompareGroupsWindowTest : public GuiTest {
 protected:
  void SetUp() override {
    App();
    GuiTest::SetUp();
  }
};

TEST_F(CompareGroupsWindowTest, TwoGroupsFillTheTAndWilcoxonTabs) {
  auto data = OpenData(kTwoGroups);
  auto& w = OpenWindow<CompareGroupsWindow>("AnalyseCompareGroups", data.get());
  EXPECT_EQ(w.Title(), "Compare Groups");
  EXPECT_EQ(w.Width(), 600);
  EXPECT_EQ(w.Height(), 400);
  EXPECT_EQ(w.MethodPanel->ShownCaption(), "t");
  EXPECT_EQ(w.DFMenu->Text(), "Welch");
  EXPECT_TRUE(w.DFMenu->Enabled());
  // Welch: t.test(A, B) with df cut to 12
  EXPECT_EQ(TestDriver::LabelText(w, "ResultsText"),
            Lines("Mean (A - B) = 2.527|St Error = 0.8218|df = 12|95% CI  = (0.7362, 4.317)||T = 3.07|P = 0.0096|"));
  // t.test(A, B, var.equal = TRUE)
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "DFMenu", "Pooled"));
  EXPECT_EQ(TestDriver::LabelText(w, "ResultsText"),
            Lines("Mean (A - B) = 2.527|Pooled St Dev = 1.628|St Error = 0.8424|df = 13|95% CI  = (0.7070, 4.347)||"
                  "T = 3.00|P = 0.0102|"));
  // wilcox.test(A, B, correct = TRUE, exact = FALSE): W of A 84.5, P 0.0200
  ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", "Wilcoxon"));
  EXPECT_EQ(w.SumMenu->RowCount(), 2);
  EXPECT_EQ(TestDriver::LabelText(w, "WilcoxonText"), Lines("A W = 84.5|E(W) = 64.00|sd(W) = 8.595||P = 0.0200|"));
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "SumMenu", "B"));
  EXPECT_EQ(TestDriver::LabelText(w, "WilcoxonText"), Lines("B W = 35.5|E(W) = 56.00|sd(W) = 8.595||P = 0.0200|"));
  // Copy of the shown tab.
  EXPECT_FALSE(TestDriver::MenuItemEnabled("EditResiduals"));
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  EXPECT_EQ(TestDriver::ClipboardText(), TestDriver::LabelText(w, "WilcoxonText"));
}

TEST_F(CompareGroupsWindowTest, ThreeGroupsMoveToAnovaAndDisableTheTwoGroupOptions) {
  auto data = OpenData(kOneWay);
  auto& w = OpenWindow<CompareGroupsWindow>("AnalyseCompareGroups", data.get());
  EXPECT_EQ(w.MethodPanel->ShownCaption(), "ANOVA");
  for (const char* menu : {"SumMenu", "DFMenu", "AlternativeMenu", "TiesMenu", "WAlternativeMenu"})
    EXPECT_FALSE(TestDriver::Control<Platform::ChoiceMenu>(w, menu).Enabled()) << menu;
  EXPECT_TRUE(w.MultipleMenu->Enabled());
  EXPECT_EQ(TestDriver::LabelText(w, "ResultsText"), Lines("The t test compares two groups; g has 3.|"));
  // anova(lm(y ~ g))
  const std::vector<std::vector<String>> anova = {{"Source", "df", "SS", "MS", "F", "P"},
                                                  {"g", "2", "54.00", "27.00", "27.00", "0.0010"},
                                                  {"Error", "6", "6.000", "1.000", "", ""},
                                                  {"Total", "8", "60.00", "", "", ""}};
  EXPECT_EQ(TestDriver::ListCells(*w.ANOVABox), anova);
  EXPECT_EQ(TestDriver::LabelText(w, "RSText"), "R-Squared = 0.9000");
  // kruskal.test(y ~ g): H = 7.2, p = 0.02732
  EXPECT_EQ(TestDriver::LabelText(w, "KWText"), Lines("H = 7.200||P = 0.0273|"));
  EXPECT_EQ(w.CIBox->ColumnWidths(), "2*,1*,2*,31");
  EXPECT_EQ(TestDriver::ListCells(*w.CIBox).size(), 4u);

  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  EXPECT_EQ(TestDriver::ClipboardText(), Lines("Source\tdf\tSS\tMS\tF\tP|g\t2\t54.00\t27.00\t27.00\t0.0010|"
                                               "Error\t6\t6.000\t1.000\t\t|Total\t8\t60.00\t\t\t|R-Squared = 0.9000|"));
  ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", "CI"));
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "MultipleMenu", "Bonferroni"));
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  // Differences of means against sqrt(2/3) * qt(1 - .05/6, 6).
  EXPECT_EQ(TestDriver::ClipboardText(),
            Lines("Confidence Level: 95% Bonferroni|Comparison\tEstimate\tCI\tSig.|Red - Green\t-3.00\t(-5.68, -0.32)\t*|"
                  "Red - Blue\t-6.00\t(-8.68, -3.32)\t*|Green - Blue\t-3.00\t(-5.68, -0.32)\t*|"));
  EXPECT_TRUE(TestDriver::MenuItemEnabled("EditResiduals"));
}

// The CI tab says at which level and by which method its intervals are
// made, in the words its copy begins with, and heads its column of "*".
TEST_F(CompareGroupsWindowTest, TheIntervalsSayTheirLevelAndMethodAndHeadEveryColumn) {
  auto data = OpenData(kOneWay);
  auto& w = OpenWindow<CompareGroupsWindow>("AnalyseCompareGroups", data.get());
  ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", "CI"));
  auto& level = TestDriver::Control<Platform::TextLabel>(w, "LevelText");
  EXPECT_EQ(level.Text(), "Confidence Level: 95% Individual");
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "MultipleMenu", "Tukey"));
  ASSERT_TRUE(data->SetConfidenceLevel("99%"));
  EXPECT_EQ(level.Text(), "Confidence Level: 99% Tukey");
  TestDriver::CheckReachable(level, "read");
  EXPECT_TRUE(level.TextFits());
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  // TukeyHSD(aov(y ~ g), conf.level = .99), each difference first minus second.
  EXPECT_EQ(TestDriver::ClipboardText(),
            Lines("Confidence Level: 99% Tukey|Comparison\tEstimate\tCI\tSig.|Red - Green\t-3.00\t(-6.65, 0.65)\t|"
                  "Red - Blue\t-6.00\t(-9.65, -2.35)\t*|Green - Blue\t-3.00\t(-6.65, 0.65)\t|"));
  const Rows cells = TestDriver::ListCells(*w.CIBox);
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_EQ(cells[0], (std::vector<String>{"Comparison", "Estimate", "CI", "Sig."}));
  EXPECT_EQ(cells[2][3], "*");  // Red - Blue
  EXPECT_EQ(TextFit::CutTexts(*w.CIBox), std::vector<String>{});
}

// The analysis-of-variance table and the intervals carry their column
// titles as their first row: the lists show no heading band above it, and
// their numbers stand right-aligned under their titles.
TEST_F(CompareGroupsWindowTest, TheTablesShowTheirTitlesAsTheirOnlyHeadingRow) {
  auto data = OpenData(kOneWay);
  auto& w = OpenWindow<CompareGroupsWindow>("AnalyseCompareGroups", data.get());
  struct Case {
    const char* tab;
    Platform::GridList* list;
    std::vector<String> titles;
    Integer aligned;  // columns 1 to this are right-aligned
  };
  const Case cases[] = {
      {"ANOVA", w.ANOVABox, {"Source", "df", "SS", "MS", "F", "P"}, 5},
      {"CI", w.CIBox, {"Comparison", "Estimate", "CI", "Sig."}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", c.tab));
    EXPECT_FALSE(c.list->HasHeading());
    ASSERT_FALSE(TestDriver::ListCells(*c.list).empty());
    EXPECT_EQ(TestDriver::ListCells(*c.list)[0], c.titles);
    EXPECT_EQ(c.list->Alignment(0), 0);
    for (Integer k = 1; k <= c.aligned; ++k) EXPECT_EQ(c.list->Alignment(k), 3) << k;
  }
}

// Fewer than two groups with values: the tabs that would compare them say
// why, and none shows a number.
TEST_F(CompareGroupsWindowTest, OneGroupSaysSoOnEveryTab) {
  struct Case {
    const char* what;
    const char* data;
    String message;
  };
  const Case cases[] = {
      {"a group variable of one level", "y,g\n1,a\n2,a\n4,a\n", "Only 1 group in g"},
      {"two of three groups without a value", "y,g\n1,a\n2,a\n,b\n,c\n", "Only 1 group of g has values"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto data = OpenData(c.data);
    auto& w = OpenWindow<CompareGroupsWindow>("AnalyseCompareGroups", data.get());
    EXPECT_EQ(w.MethodPanel->ShownCaption(), "ANOVA");
    EXPECT_TRUE(TestDriver::ListCells(*w.ANOVABox).empty());
    EXPECT_EQ(TestDriver::LabelText(w, "RSText"), c.message);
    EXPECT_EQ(TestDriver::ListCells(*w.CIBox), (std::vector<std::vector<String>>{{c.message, "", "", ""}}));
    EXPECT_EQ(TestDriver::LabelText(w, "KWText"), c.message + Platform::LineEnd());
    w.Close();
  }
}

// One value in every group: no error variance for the table and the
// intervals, which say so, while the ranks still compare the groups; the
// two-group tests say why they are not made. A column of names taken as the
// group is such a variable.
TEST_F(CompareGroupsWindowTest, GroupsOfOneValueGetTheRankTestAndAReasonForTheRest) {
  struct Case {
    const char* what;
    const char* data;
    const char* group;
    const char* kruskalWallis;  // R: kruskal.test(y ~ g)
    const char* levels;
  };
  const Case cases[] = {
      {"three groups of one value", "y,g\n1,a\n2,b\n3,c\n", "g", "H = 2.000||P = 0.3679|", "3"},
      {"a name column", "Name,y\nAda,1\nBea,2\nCy,4\nDot,3\n", "Name", "H = 3.000||P = 0.3916|", "4"},
  };
  const String noVariance = "Each group has one value: no error variance.";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto data = OpenData(c.data);
    auto& w = OpenWindow<CompareGroupsWindow>("AnalyseCompareGroups", data.get());
    ASSERT_EQ(w.GroupMenu->Text(), c.group);
    EXPECT_EQ(w.MethodPanel->ShownCaption(), "ANOVA");
    EXPECT_TRUE(TestDriver::ListCells(*w.ANOVABox).empty());
    EXPECT_EQ(TestDriver::LabelText(w, "RSText"), noVariance);
    EXPECT_TRUE(w.RSText->TextFits());
    ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", "CI"));
    EXPECT_EQ(TestDriver::ListCells(*w.CIBox), (std::vector<std::vector<String>>{{noVariance, "", "", ""}}));
    EXPECT_TRUE(w.CIBox->RowSpansColumns(0));
    EXPECT_EQ(TestDriver::LabelText(w, "KWText"), Lines(c.kruskalWallis));
    const String levels = String(c.group) + " has " + c.levels + ".";
    EXPECT_EQ(TestDriver::LabelText(w, "ResultsText"), "The t test compares two groups; " + levels + Platform::LineEnd());
    EXPECT_EQ(TestDriver::LabelText(w, "WilcoxonText"),
              "The Wilcoxon test compares two groups; " + levels + Platform::LineEnd());
    w.Close();
  }
}

// Once the groups have a second value the intervals are a table again,
// their title row no longer reading across as the message did.
TEST_F(CompareGroupsWindowTest, TheIntervalsFollowTheirMessageAsATable) {
  // y has one value in each group, z two.
  auto data = OpenData("y,z,g\n1,5,a\n2,6,b\n3,7,c\n,8,a\n,9,b\n,4,c\n");
  auto& w = OpenWindow<CompareGroupsWindow>("AnalyseCompareGroups", data.get());
  ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", "CI"));
  ASSERT_EQ(TestDriver::ListCells(*w.CIBox).size(), 1u);
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "VariableMenu", "z"));
  ASSERT_EQ(TestDriver::ListCells(*w.CIBox).size(), 4u);
  EXPECT_FALSE(w.CIBox->RowSpansColumns(0));
}

// No observation with both a value and a group: every tab says which
// variable has none in the slice, or that none has both.
TEST_F(CompareGroupsWindowTest, NoObservationsSayWhichVariableOnEveryTab) {
  struct Case {
    const char* what;
    const char* data;
    const char* group;
    bool emptySlice;
    String message;
  };
  const Case cases[] = {
      {"a group without a value", "e,y,g\n,1,a\n,2,b\n,3,a\n", "e", false,
       "e has no observations in the current slice."},
      {"values and groups in different rows", "y,g\n1,\n2,\n,a\n,b\n", "g", false,
       "No observation in the current slice has both y and g."},
      {"a slice that keeps nothing", kOneWay, "g", true, "y has no observations in the current slice."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto data = OpenData(c.data);
    AnalysisTest::TickSlice slice("g", {});
    if (c.emptySlice) {
      data->AddSlice(&slice);
      data->UpdateSliced();
    }
    auto& w = OpenWindow<CompareGroupsWindow>("AnalyseCompareGroups", data.get());
    ASSERT_EQ(w.GroupMenu->Text(), c.group);
    const String line = c.message + Platform::LineEnd();
    EXPECT_EQ(TestDriver::LabelText(w, "RSText"), c.message);
    for (const char* label : {"ResultsText", "WilcoxonText", "KWText"})
      EXPECT_EQ(TestDriver::LabelText(w, label), line) << label;
    EXPECT_EQ(TestDriver::ListCells(*w.CIBox), (std::vector<std::vector<String>>{{c.message, "", "", ""}}));
    w.Close();
    if (c.emptySlice) data->RemoveSlice(slice.ChildID);
  }
}

TEST_F(CompareGroupsWindowTest, ResidualsGoIntoTheTableAndAreReadAgain) {
  auto data = OpenData(kOneWay);
  auto& w = OpenWindow<CompareGroupsWindow>("AnalyseCompareGroups", data.get());
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditResiduals"));
  auto* dialog = dynamic_cast<ResidualsWindow*>(Platform::Windows::Front());
  ASSERT_NE(dialog, nullptr);
  TestDriver::TypeInto(*dialog, "NameField", "Res");
  TestDriver::PressButton(*dialog, "CreateButton");
  EXPECT_TRUE(dialog->IsClosed());
  // Group means 2, 5, 8: residuals -1, 0, +1 in each group.
  const Integer c = data->VariableID("Res") - 1;
  ASSERT_GE(c, 0);
  std::vector<String> cells;
  for (Integer row = 0; row < 9; ++row) cells.push_back(data->DataBox().Cell(row, c));
  EXPECT_EQ(cells, (std::vector<String>{"-1", "-1", "-1", "0", "0", "0", "+1", "+1", "+1"}));
  StatsWindow& stats = OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  ASSERT_TRUE(TestDriver::PickPopUpRow(stats, "VariableMenu", "Res"));
  const auto t = TestDriver::ListCells(*stats.StatsBox);
  ASSERT_GE(t.size(), 3u);
  EXPECT_EQ(t[1][1], "9");
  EXPECT_EQ(t[2][1], "0.000");
  // Back in the window the new variable is offered.
  w.BringToFront();
  EXPECT_TRUE(TestDriver::PickPopUpRow(w, "VariableMenu", "Res"));
}

}  // namespace

// ---- A large data set: the comparison is worked out beside the main thread -----------

namespace comparegroups_window_test {

using AnalysisTest::HeldWork;

// Everything the tabs show.
std::vector<String> Tabs(CompareGroupsWindow& w) {
  std::vector<String> out = {w.MethodPanel->ShownCaption(), TestDriver::LabelText(w, "ResultsText"),
                             TestDriver::LabelText(w, "WilcoxonText"), TestDriver::LabelText(w, "KWText"),
                             TestDriver::LabelText(w, "RSText"), w.DFMenu->Enabled() ? "enabled" : "disabled"};
  for (const Platform::GridList* list : {w.ANOVABox, w.CIBox})
    for (const auto& row : TestDriver::ListCells(*list))
      for (const String& cell : row) out.push_back(cell);
  return out;
}

// The tabs the work beside fills (its hold released), and those of the same
// choices worked out on the main thread, are the same.
void ExpectTheDirectComparison(CompareGroupsWindow& w) {
  AnalysisTest::ExpectBesideAsDirect(w, [&] { w.CompareGroups(); }, [&] { return Tabs(w); });
}

// Two groups named as users name them, long and with spaces: the t and
// Wilcoxon lines that name them show whole at the window's first size,
// broken between words.
TEST_F(CompareGroupsWindowTest, LongGroupNamesShowWholeOnTheTAndWilcoxonTabs) {
  const String placebo = "Placebo arm with a very long level name for testing cuts xyz";
  const String drug = "Drug B at the high dose of the second week";
  String text = "Systolic blood pressure (mmHg),Treatment group\n";
  for (int i = 0; i < 10; ++i)
    text += std::to_string(118 + (i * 7) % 13) + "," + (i % 2 ? placebo : drug) + "\n";
  auto data = OpenData(text);
  auto& w = OpenWindow<CompareGroupsWindow>("AnalyseCompareGroups", data.get());
  ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", "Wilcoxon"));
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "SumMenu", placebo));
  for (const auto& [tab, label] : {std::pair{"t", "ResultsText"}, std::pair{"Wilcoxon", "WilcoxonText"}}) {
    ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", tab));
    EXPECT_NE(TestDriver::LabelText(w, label).find(placebo), String::npos) << TestDriver::LabelText(w, label);
    for (const String& cut : Platform::CutTexts(TestDriver::Control<Platform::TextLabel>(w, label)))
      ADD_FAILURE() << tab << ": " << cut;
  }
}

class CompareGroupsLargeTest : public CompareGroupsWindowTest {
 protected:
  CompareGroupsWindow& OpenLarge() {
    data = AnalysisTest::LargeGroupedData();
    return OpenWindow<CompareGroupsWindow>("AnalyseCompareGroups", data.get());
  }
  std::unique_ptr<DataWindow> data;
};

TEST_F(CompareGroupsLargeTest, ALargeComparisonIsWorkedOutBesideWhileTheWindowAnswersAndANewChoiceReplacesIt) {
  HeldWork held;
  CompareGroupsWindow& w = OpenLarge();
  // At work: no comparison of other choices, the pointer says so, and the
  // window takes the next choice at once.
  EXPECT_TRUE(w.Computing());
  EXPECT_TRUE(w.ShowsWorking());
  EXPECT_EQ(TestDriver::LabelText(w, "ResultsText"), "");
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "GroupMenu", "h"));
  AnalysisTest::ReleaseAndExpectTheWorkReplaced(w, held);
  EXPECT_EQ(w.MethodPanel->ShownCaption(), "ANOVA");
  ExpectTheDirectComparison(w);
}

// Every tab, for groupings with empty and "*" cells and a numeric one with
// cells that are no numbers, inside a slice and without.
TEST_F(CompareGroupsLargeTest, EveryTabBesideIsTheOneWorkedOutDirectly) {
  HeldWork held;
  held.released = true;
  CompareGroupsWindow& w = OpenLarge();
  AnalysisTest::TickSlice slice("s", {"in"});
  for (const bool sliced : {false, true}) {
    if (sliced) {
      data->AddSlice(&slice);
      data->UpdateSliced();
    }
    for (const char* group : {"b", "g", "h"}) {
      SCOPED_TRACE(String(group) + (sliced ? " sliced" : ""));
      ASSERT_TRUE(TestDriver::PickPopUpRow(w, "GroupMenu", group));
      for (const char* tab : {"t", "Wilcoxon", "ANOVA", "CI", "Kruskal-Wallis"}) {
        if (!TestDriver::ClickTab(w, "MethodPanel", tab)) continue;
        ExpectTheDirectComparison(w);
      }
    }
  }
  data->RemoveSlice(1);
}

TEST_F(CompareGroupsLargeTest, CopyDuringALargeComparisonTakesTheComparisonOfTheChoicesShown) {
  HeldWork held;
  CompareGroupsWindow& w = OpenLarge();
  ASSERT_TRUE(w.Computing());
  held.released = true;
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  EXPECT_FALSE(w.Computing());
  EXPECT_NE(TestDriver::LabelText(w, "ResultsText"), "");
  EXPECT_EQ(TestDriver::ClipboardText(), TestDriver::LabelText(w, "ResultsText"));
}

TEST_F(CompareGroupsLargeTest, ClosingTheWindowStopsTheWorkOfItsComparison) {
  HeldWork held;
  OpenLarge();
  AnalysisTest::ExpectClosingStopsTheWork(held);
}

// The copy of a large data set is made a part at each turn of the event
// loop; a cell edited in between is in the comparison.
TEST_F(CompareGroupsLargeTest, ACellEditedWhileTheDataAreCopiedIsInTheComparison) {
  AnalysisTest::SmallCopySteps steps(CompareGroupsWindow::CellsCopiedAtOnce, 50);
  HeldWork held;
  CompareGroupsWindow& w = OpenLarge();
  AnalysisTest::ExpectACellEditedDuringTheCopyInTheResult(
      w, held, [&] { ASSERT_TRUE(data->EditCell(0, data->VariableID("y") - 1, "5000")); },
      [&] { w.CompareGroups(); }, [&] { return Tabs(w); });
}

}  // namespace
