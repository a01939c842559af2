// The Transform dialog driven as a user does: Edit > Transform..., a variable
// and a transformation picked, "Transform" pressed; the new column read back
// from the table, its numbers against R.

#include "edit/transformwindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>

#include "analysis/statswindow.h"
#include "data/datafile.h"
#include "data/numbercell.h"
#include "edit/transforms.h"
#include "edit_support.h"
#include "platform/gridlist.h"
#include "platform/numtext.h"
#include "platform/textroom.h"

namespace transform_window_test {

using EditTest::Column;
using EditTest::OpenData;

class TransformWindowTest : public EditTest::EditTestBase {};

// The significant digits of a number text (those of its mantissa).
int SignificantDigits(const String& text) {
  String digits;
  for (char c : text.substr(0, text.find_first_of("eE"))) {
    if (c >= '0' && c <= '9' && !(digits.empty() && c == '0')) digits += c;
  }
  while (!digits.empty() && digits.back() == '0' && text.find('.') != String::npos) digits.pop_back();
  return static_cast<int>(digits.size());
}

// x has a missing value (row 5), a zero and a negative value.
const char* const kValues = "x,g\n0.5,a\n2,b\n100,a\n-8,b\n,a\n0,b\n7.25,a\n3,a\n";

TransformWindow& OpenTransform(DataWindow& data) {
  return TestDriver::OpenWindow<TransformWindow>("EditTransform", &data);
}

// Runs one transformation of x and returns the cells written.
std::vector<String> Transformed(DataWindow& data, const String& transform, const String& variable = "x") {
  TransformWindow& w = OpenTransform(data);
  EXPECT_TRUE(TestDriver::PickPopUpRow(w, "XMenu", variable));
  EXPECT_TRUE(TestDriver::PickPopUpRow(w, "TMenu", transform));
  TestDriver::PressButton(w, "CreateButton");
  EXPECT_TRUE(w.IsClosed());
  return Column(data, transform + "(" + variable + ")");
}

TEST_F(TransformWindowTest, TheMenusFollowTheVariablesKind) {
  auto data = OpenData(kValues);
  TransformWindow& w = OpenTransform(*data);
  EXPECT_EQ(w.Title(), "Transform");
  EXPECT_EQ(w.Style().Kind, Platform::WindowKind::Sheet);
  EXPECT_EQ(w.XMenu->Text(), "x");
  ASSERT_EQ(w.TMenu->RowCount(), 13);
  EXPECT_EQ(w.TMenu->Text(), "Log10");
  EXPECT_EQ(w.TMenu->RowText(5), "Square Root");
  EXPECT_EQ(w.TMenu->RowText(12), "Reliability");
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "TMenu", "Cube"));
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "XMenu", "g"));
  ASSERT_EQ(w.TMenu->RowCount(), 2);
  EXPECT_EQ(w.TMenu->RowText(1), "Days");
  EXPECT_EQ(w.TMenu->Text(), "Code");
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "XMenu", "x"));
  EXPECT_EQ(w.TMenu->Text(), "Log10");
  // The censoring controls show for "Reliability" alone; g is the only
  // two-level variable.
  EXPECT_FALSE(w.CensoringMenu->Visible());
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "TMenu", "Reliability"));
  EXPECT_TRUE(w.CensoringMenu->Visible());
  EXPECT_TRUE(w.CensoringText->Visible());
  ASSERT_EQ(w.CensoringMenu->RowCount(), 2);
  EXPECT_EQ(w.CensoringMenu->RowText(0), "None");
  EXPECT_EQ(w.CensoringMenu->RowText(1), "g");
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "TMenu", "Rank"));
  EXPECT_FALSE(w.CensoringMenu->Visible());
}

// Each row of both menus is read as a transformation of its own, shown by
// the row's text; a text of no row (the names of the plot menus' transforms
// among them) is refused, never read as some transformation.
// The sheet is narrow: a variable whose name is longer than its menu shows
// the name's start and an ellipsis, and the whole name in the menu's tip;
// names that fit (and the transformation menu) show whole, with no tip.
TEST_F(TransformWindowTest, ALongNameShowsCutWithAnEllipsisAndWholeInTheTip) {
  const String longName = "Systolic blood pressure (mmHg)";
  auto data = OpenData(longName + ",x,X\n120.5,1,10\n135,2,20\n");
  TransformWindow& w = OpenTransform(*data);
  const struct {
    const char* menu;
    String row, shown, tip;
  } cases[] = {
      {"XMenu", longName, "", longName},
      {"XMenu", "x", "x", ""},
      {"XMenu", "X 2", "X 2", ""},  // renamed: names differ in more than letter case
      {"TMenu", "Square Root", "Square Root", ""},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(TestDriver::PickPopUpRow(w, c.menu, c.row)) << c.row;
    const Platform::ChoiceMenu& menu = TestDriver::Control<Platform::ChoiceMenu>(w, c.menu);
    EXPECT_EQ(menu.Text(), c.row);
    const String shown = menu.ShownText();
    if (c.shown.empty()) {
      EXPECT_TRUE(shown.ends_with("\xE2\x80\xA6")) << shown;
      EXPECT_TRUE(shown.size() > 4 && c.row.starts_with(shown.substr(0, shown.size() - 3))) << shown;
    } else {
      EXPECT_EQ(shown, c.shown);
    }
    EXPECT_EQ(menu.ShownTip(), c.tip) << c.row;
  }
}

TEST_F(TransformWindowTest, EachRowIsReadAsItsOwnTransformationAndOtherTextsAreRefused) {
  auto data = OpenData(kValues);
  TransformWindow& w = OpenTransform(*data);
  std::set<Transforms::Transformation> seen;
  for (const char* variable : {"x", "g"}) {
    ASSERT_TRUE(TestDriver::PickPopUpRow(w, "XMenu", variable));
    for (Integer row = 0; row < w.TMenu->RowCount(); ++row) {
      const String text = w.TMenu->RowText(row);
      ASSERT_TRUE(TestDriver::PickPopUpRow(w, "TMenu", text));
      const Transforms::Transformation t = w.Settings().Transform;
      EXPECT_EQ(Transforms::TransformationText(t), text);
      EXPECT_TRUE(seen.insert(t).second) << text << " reads as the transformation of another row";
    }
  }
  EXPECT_EQ(seen.size(), 15u);
  for (const char* unknown : {"", "None", "Log", "Sqrt", "Log10 ", "Log10(x)"})
    EXPECT_THROW(Transforms::TransformationFromText(unknown), std::invalid_argument) << unknown;
}

TEST_F(TransformWindowTest, ANumberTickedAsCategoricalOffersCodes) {
  // k takes two values over ten rows: a possible grouping variable.
  auto data = OpenData("k,x\n1,1\n2,2\n1,3\n1,4\n2,5\n1,6\n1,7\n2,8\n1,9\n1,10\n");
  const auto k = static_cast<std::size_t>(data->CategoricalID("k"));
  ASSERT_GT(k, 0u);
  TransformWindow& before = OpenTransform(*data);
  EXPECT_EQ(before.TMenu->Text(), "Log10");
  before.Close();
  data->TreatAsCategorical[k] = true;
  data->TreatAsContinuous[static_cast<std::size_t>(data->ContinuousID("k"))] = false;
  // R: match(k, c(1, 2)) - 1, 1 being the more frequent.
  EXPECT_EQ(Transformed(*data, "Code", "k"), (std::vector<String>{"0", "1", "0", "0", "1", "0", "0", "1", "0", "0"}));
}

TEST_F(TransformWindowTest, AnObservationColumnIsPassedOver) {
  auto data = OpenData("Observation,y\n1,5\n2,6\n");
  TransformWindow& w = OpenTransform(*data);
  EXPECT_EQ(w.XMenu->Text(), "y");
}

// R: log(x), log10(x), log10(1 + x), exp(x), 10^x, sqrt(x), x^2,
// sign(x) * abs(x)^(1/3), x^3, 1/x, (x - mean(x, na.rm = TRUE)) / sd(x, na.rm = TRUE)
// for x = c(0.5, 2, 100, -8, NA, 0, 7.25, 3); values outside the domain NA.
TEST_F(TransformWindowTest, EveryNumericTransformationAgreesWithR) {
  using V = std::optional<Double>;
  const V n = std::nullopt;
  struct Case {
    const char* transform;
    std::vector<V> expected;
  };
  const std::vector<Case> cases = {
      {"Ln", {-0.69314718055994531, 0.69314718055994531, 4.6051701859880914, n, n, n, 1.9810014688665834,
              1.0986122886681097}},
      {"Log10", {-0.3010299956639812, 0.3010299956639812, 2.0, n, n, n, 0.8603380065709937, 0.47712125471966244}},
      {"Log10+1", {0.17609125905568124, 0.47712125471966244, 2.0043213737826426, n, n, 0.0, 0.91645394854992509,
                   0.60205999132796239}},
      {"Exp", {1.6487212707001281, 7.3890560989306502, 2.6881171418161354e+43, 0.00033546262790251184, n, 1.0,
               1408.1048482046956, 20.085536923187668}},
      {"Exp10", {3.1622776601683793, 100.0, 1.0e+100, 1.0e-8, n, 1.0, 17782794.100389228, 1000.0}},
      {"Square Root", {0.70710678118654752, 1.414213562373095, 10.0, n, n, 0.0, 2.692582403567252,
                       1.7320508075688773}},
      {"Square", {0.25, 4.0, 10000.0, 64.0, n, 0.0, 52.5625, 9.0}},
      {"Cube Root", {0.79370052598409974, 1.2599210498948732, 4.6415888336127789, -2.0, n, 0.0,
                     1.9354383203138984, 1.4422495703074084}},
      {"Cube", {0.125, 8.0, 1000000.0, -512.0, n, 0.0, 381.078125, 27.0}},
      {"Reciprocal", {2.0, 0.5, 0.01, -0.125, n, n, 0.13793103448275862, 0.33333333333333333}},
      {"Standard", {-0.38289289389074672, -0.34318548267244706, 2.251032050256464, -0.60790155746111145, n,
                    -0.39612869763017993, -0.20420954340839825, -0.31671387519358062}},
  };
  for (const Case& c : cases) {
    auto data = OpenData(kValues);
    const std::vector<String> cells = Transformed(*data, c.transform);
    ASSERT_EQ(cells.size(), c.expected.size()) << c.transform;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (!c.expected[i]) {
        EXPECT_EQ(cells[i], "") << c.transform << " row " << i;
        continue;
      }
      // Ten significant figures at most, in texts the table reads as numbers.
      EXPECT_TRUE(IsNumberCell(cells[i])) << cells[i];
      EXPECT_LE(SignificantDigits(cells[i]), 10) << cells[i];
      const Double value = Platform::TextToNumber(cells[i]);
      EXPECT_NEAR(value, *c.expected[i], std::fabs(*c.expected[i]) * 5e-10) << c.transform << " row " << i;
    }
    EXPECT_TRUE(TestDriver::AlertsShown().empty()) << c.transform;
  }
}

TEST_F(TransformWindowTest, ResultsReadAsTheirShortestTextOfTenFigures) {
  struct Case {
    const char* transform;
    std::size_t row;
    const char* text;
  };
  // Exact results as they are; others rounded to ten figures (R: 1/7.25 is
  // 0.13793103448275862, log(2) 0.69314718055994531, 10^0.5 3.1622776601683795).
  const Case cases[] = {{"Cube Root", 3, "-2"},         {"Log10", 2, "2"},           {"Exp10", 3, "1e-08"},
                        {"Square", 6, "52.5625"},       {"Reciprocal", 6, "0.1379310345"},
                        {"Ln", 1, "0.6931471806"},      {"Exp10", 0, "3.16227766"},  {"Exp", 2, "2.688117142e+43"}};
  for (const Case& c : cases) {
    auto data = OpenData(kValues);
    EXPECT_EQ(Transformed(*data, c.transform)[c.row], c.text) << c.transform << " row " << c.row;
  }
  // A whole number keeps every digit while a double holds them all (below 2^53).
  auto whole = OpenData("x\n123456\n-2097151\n");
  EXPECT_EQ(Transformed(*whole, "Square"), (std::vector<String>{"15241383936", "4398042316801"}));
  EXPECT_EQ(Transformed(*whole, "Cube"), (std::vector<String>{"1881640295202816", "-9.223358843e+18"}));
}

// The new column is wide enough to show its heading and every cell whole,
// and keeps the table's 80 pixels when they need no more.
TEST_F(TransformWindowTest, TheNewColumnShowsItsHeadingAndCellsWhole) {
  struct Case {
    const char* data;
    const char* transform;
    const char* variable;
    bool wider;
  };
  const Case cases[] = {
      {"Concentration\n4\n9\n", "Square Root", "Concentration", true},  // the heading
      {kValues, "Exp", "x", true},                                         // 44 figures for exp(100)
      {"x\n1\n2\n", "Cube", "x", false},
  };
  for (const Case& c : cases) {
    auto data = OpenData(c.data);
    const std::vector<String> cells = Transformed(*data, c.transform, c.variable);
    ASSERT_FALSE(cells.empty()) << c.transform;
    const String heading = String(c.transform) + "(" + c.variable + ")";
    const Integer column = data->VariableID(heading) - 1;
    const auto widths = Platform::ParseColumnWidths(data->DataBox().ColumnWidths());
    ASSERT_LT(column, static_cast<Integer>(widths.size())) << heading;
    const double width = widths[static_cast<std::size_t>(column)].Amount;
    EXPECT_GE(width, Platform::HeadingWidthFor(heading)) << heading;
    for (const String& cell : cells) EXPECT_GE(width, Platform::CellWidthFor(cell)) << heading << ": " << cell;
    EXPECT_EQ(width > 80, c.wider) << heading << " " << width;
  }
}

TEST_F(TransformWindowTest, AnOverflowLeavesEmptyCellsAndSaysSo) {
  auto data = OpenData("x\n2\n309\n400\n-1000\n");
  // R: 10^c(2, 309, 400, -1000) is 100, Inf, Inf, 0
  EXPECT_EQ(Transformed(*data, "Exp10"), (std::vector<String>{"100", "", "", "0"}));
  const std::vector<String> alerts = TestDriver::AlertsShown();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_NE(alerts[0].find("Exp10(x): 2 values"), String::npos) << alerts[0];
  // A constant variable has no standard deviation: every cell empty, said once.
  auto constant = OpenData("x\n4\n4\n4\n");
  EXPECT_EQ(Transformed(*constant, "Standard"), (std::vector<String>{"", "", ""}));
  EXPECT_EQ(TestDriver::AlertsShown().size(), 1u);
}

// The column comes from the data set and the settings alone, read from a
// data set the computation cannot write: each rank lands in the row of its
// value, past a row without one.
TEST(TransformCompute, RanksLandInTheRowsOfTheirValues) {
  const auto data = OpenData("x\n5\n*\n3\n");
  const DataWindow& readOnly = *data;
  const Transforms::Column column = Transforms::Compute(readOnly, Transforms::TransformSettings{"x", Transforms::Transformation::Rank});
  EXPECT_TRUE(column.Written);
  EXPECT_EQ(column.Cells, (std::vector<String>{"", "2", "", "1"}));
}

TEST_F(TransformWindowTest, RankWritesEveryRowAgain) {
  // R: rank(c(5, 3, 5, 8)); then rank(c(5, 3, 5)) with the fourth value gone.
  auto data = OpenData("x\n5\n3\n5\n8\n");
  EXPECT_EQ(Transformed(*data, "Rank"), (std::vector<String>{"2.5", "1", "2.5", "4"}));
  ASSERT_TRUE(data->EditCell(3, 0, ""));
  EXPECT_EQ(Transformed(*data, "Rank"), (std::vector<String>{"2.5", "1", "2.5", ""}));
  EXPECT_EQ(data->DataBox().ColumnCount(), 2);
}

TEST_F(TransformWindowTest, CodeCountsLevelsByDecreasingFrequencyWithNoFirst) {
  // R: match(f, levels) - 1 with the levels by decreasing count, and "No"
  // before "Yes" whichever is more frequent.
  // (Transform is offered once a data set has a numeric variable: n.)
  auto data = OpenData("f,y,n\nb,Yes,1\na,Yes,2\nb,No,3\n,Yes,4\nb,,5\nc,Yes,6\n");
  EXPECT_EQ(Transformed(*data, "Code", "f"), (std::vector<String>{"0", "1", "0", "", "0", "2"}));
  EXPECT_EQ(Transformed(*data, "Code", "y"), (std::vector<String>{"1", "1", "0", "1", "", "1"}));
}

TEST_F(TransformWindowTest, DaysCountFromTheEarliestDate) {
  // R: as.numeric(difftime(d, min(d), units = "days")) with the earliest
  // date's day as day 0; unreadable cells NA.
  struct Case {
    const char* text;
    std::vector<String> expected;
  };
  const std::vector<Case> cases = {
      {"d,n\n2024-01-05 12:00,1\n2024-01-02,2\n,3\nsoon,4\n", {"3.5", "0", "", ""}},
      // A date at or before the origin of date seconds counts like any other.
      {"d,n\n1903-12-31,1\n1904-01-10,2\n", {"0", "10"}},
      {"d,n\n5 March 2024,1\n\"March 1, 2024\",2\n2024/02/28 06:00,3\n2023-02-29,4\n", {"6", "2", "0.25", ""}},
      {"d,n\nnever,1\nlater,2\n", {"", ""}},
  };
  for (const Case& c : cases) {
    auto data = OpenData(c.text);
    EXPECT_EQ(Transformed(*data, "Days", "d"), c.expected) << c.text;
  }
}

TEST_F(TransformWindowTest, AColumnOfTheDataIsNotOverwrittenUnasked) {
  auto data = OpenData("Height,log10(height)\n10,a\n100,b\n");
  TransformWindow& w = OpenTransform(*data);
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "TMenu", "Log10"));
  // Cancelled: nothing written, the sheet stays for another choice.
  TestDriver::PressButton(w, "CreateButton");
  ASSERT_EQ(TestDriver::AlertsShown().size(), 1u);
  EXPECT_FALSE(w.IsClosed());
  EXPECT_EQ(Column(*data, "log10(height)"), (std::vector<String>{"a", "b"}));
  // The free name offered.
  TestDriver::AnswerNextQuestion(1);
  TestDriver::PressButton(w, "CreateButton");
  EXPECT_TRUE(w.IsClosed());
  EXPECT_EQ(Column(*data, "log10(height)"), (std::vector<String>{"a", "b"}));
  EXPECT_EQ(Column(*data, "Log10(Height) 2"), (std::vector<String>{"1", "2"}));
  // Replaced when the user says so.
  TransformWindow& again = OpenTransform(*data);
  TestDriver::AnswerNextQuestion(0);
  TestDriver::PressButton(again, "CreateButton");
  EXPECT_EQ(Column(*data, "log10(height)"), (std::vector<String>{"1", "2"}));
  EXPECT_EQ(data->DataBox().ColumnCount(), 3);
}

TEST_F(TransformWindowTest, ADerivedColumnIsReplacedInPlace) {
  auto data = OpenData(kValues);
  Transformed(*data, "Square");
  const Integer columns = data->DataBox().ColumnCount();
  // The same heading in other letters is the same column.
  auto renamed = data->DataBox().Heading(columns - 1);
  EXPECT_EQ(renamed, "Square(x)");
  data->DataBox().SetHeading(columns - 1, "SQUARE(X)");
  data->ClassifyVariables();
  Transformed(*data, "Square");
  EXPECT_EQ(data->DataBox().ColumnCount(), columns);
  EXPECT_EQ(data->DataBox().Heading(columns - 1), "SQUARE(X)");
  EXPECT_TRUE(TestDriver::AlertsShown().empty());
}

TEST_F(TransformWindowTest, SummaryStatisticsReadTheUnroundedColumn) {
  auto data = OpenData("x\n3\n7\n11\n13\n");
  Transformed(*data, "Log10");
  StatsWindow& stats = TestDriver::OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  ASSERT_TRUE(TestDriver::PickPopUpRow(stats, "VariableMenu", "Log10(x)"));
  const auto cells = TestDriver::ListCells(*stats.StatsBox);
  ASSERT_GE(cells.size(), 3u);
  // R: mean(log10(c(3, 7, 11, 13))) = 0.86938883304974527
  EXPECT_EQ(cells[2][1], "0.869");
  const Integer v = data->ContinuousID("Log10(x)");
  Double sum = 0;
  for (Integer i = 1; i <= 4; ++i) sum += data->Continuous(v, i);
  // The column holds ten figures of each logarithm, not the three shown.
  EXPECT_NEAR(sum / 4, 0.86938883304974527, 5e-10);
}

TEST_F(TransformWindowTest, SavedAndReopenedEveryCellReadsTheSame) {
  auto data = OpenData(kValues);
  for (const char* t : {"Ln", "Exp", "Cube Root", "Standard", "Rank"}) Transformed(*data, t);
  const DataFiles::ReadResult back = EditTest::SavedAndReadBack(data->DataBox(), "parvex_edit_transform_test.csv");
  ASSERT_TRUE(back.Opened) << back.Message;
  const CellTable& table = data->DataBox();
  ASSERT_EQ(back.Table.ColumnCount(), table.ColumnCount());
  ASSERT_EQ(back.Table.RowCount(), table.RowCount());
  for (Integer c = 0; c < table.ColumnCount(); ++c) {
    EXPECT_EQ(back.Table.Heading(c), table.Heading(c));
    for (Integer r = 0; r < table.RowCount(); ++r) EXPECT_EQ(back.Table.Cell(r, c), table.Cell(r, c)) << r << "," << c;
  }
}

TEST_F(TransformWindowTest, CancelAndReliabilityWriteNothing) {
  auto data = OpenData(kValues);
  TransformWindow& w = OpenTransform(*data);
  TestDriver::PressKey(w, "\x1b");
  EXPECT_TRUE(w.IsClosed());
  EXPECT_EQ(data->DataBox().ColumnCount(), 2);
  TransformWindow& r = OpenTransform(*data);
  ASSERT_TRUE(TestDriver::PickPopUpRow(r, "TMenu", "Reliability"));
  TestDriver::PressButton(r, "CreateButton");
  EXPECT_EQ(data->DataBox().ColumnCount(), 2);
  EXPECT_EQ(TestDriver::AlertsShown(), (std::vector<String>{"The Reliability transformation is not available."}));
}

// ---- A large data set: the column worked out beside ----------------------

using AnalysisTest::HeldWork;

class TransformLargeTest : public TransformWindowTest {
 protected:
  void TearDown() override {
    TransformWindow::CellsCopiedAtOnce = BesideWork::PartCopy::kCopyStep;
    TransformWindowTest::TearDown();
  }
  static TransformWindow& Pressed(DataWindow& data, const String& variable, const String& transform) {
    TransformWindow& w = OpenTransform(data);
    EXPECT_TRUE(TestDriver::PickPopUpRow(w, "XMenu", variable));
    EXPECT_TRUE(TestDriver::PickPopUpRow(w, "TMenu", transform));
    TestDriver::PressButton(w, "CreateButton");
    return w;
  }
};

// At work the sheet stays open, says so and has written nothing; a new
// transformation picked stops the work, and Transform then writes the one
// picked.
TEST_F(TransformLargeTest, TheSheetAnswersWhileTheColumnIsWorkedOut) {
  HeldWork held;
  auto data = AnalysisTest::LargeData();
  TransformWindow& w = Pressed(*data, "x", "Log10");
  EditTest::ExpectHeldWithNothingWritten(w, held, *data, 4);
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "TMenu", "Ln"));
  EditTest::ExpectTheWorkStopped(w, held, *data, 4);
  EXPECT_FALSE(w.IsClosed());
  // The pointer says so while the column is written too.
  EditTest::ExpectCreateWritesWithThePointerAtWork(w, *data);
  EXPECT_EQ(EditTest::Headings(*data), (std::vector<String>{"x", "y", "z", "g", "Ln(x)"}));
}

TEST_F(TransformLargeTest, CancelStopsTheWorkAndWritesNothing) {
  HeldWork held;
  auto data = AnalysisTest::LargeData();
  TransformWindow& w = Pressed(*data, "y", "Rank");
  EditTest::ExpectCancelStopsTheWork(w, held, *data, 4);
}

// Copied a part at a time and worked out beside, in a slice, the column of
// each kind of transformation is the one worked out at once, cell for cell,
// and an overflow is told of as it is then.
TEST_F(TransformLargeTest, TheColumnBesideIsTheOneWorkedOutDirectly) {
  HeldWork held;
  held.released = true;
  TransformWindow::CellsCopiedAtOnce = 500;
  auto beside = AnalysisTest::LargeData();
  auto direct = AnalysisTest::LargeData();
  EditTest::TickSlice slice("g", {"p", "r"});
  for (DataWindow* data : {beside.get(), direct.get()}) {
    data->AddSlice(&slice);
    data->UpdateSliced();
  }
  const struct {
    const char* Variable;
    const char* Transform;
  } cases[] = {{"x", "Log10"}, {"y", "Rank"}, {"x", "Standard"}, {"y", "Exp"}, {"g", "Code"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(String(c.Variable) + " " + c.Transform);
    TransformWindow& w = Pressed(*beside, c.Variable, c.Transform);
    EXPECT_TRUE(w.Computing());
    EXPECT_TRUE(EditTest::ClosedOnceDone(w.weak_from_this()));
    const std::vector<String> alerts = TestDriver::AlertsShown();
    AnalysisTest::Directly([&] { return EditTest::Closed(Pressed(*direct, c.Variable, c.Transform).weak_from_this()); });
    EXPECT_EQ(alerts, TestDriver::AlertsShown());
    const String heading = String(c.Transform) + "(" + c.Variable + ")";
    const std::vector<String> cells = Column(*beside, heading);
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(AnalysisTest::kLargeData));
    EXPECT_EQ(cells, Column(*direct, heading));
  }
}

}  // namespace
