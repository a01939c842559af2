// The Principal Components window as a user drives it: opened from
// Summarize > "Principal Components", variables ticked in its table, the
// scores stored with "Store". Reference values: eigen(cor(x)) (the variances
// and rotation of prcomp(x, scale. = TRUE), each vector's last entry made
// positive) and the scores of prcomp, computed in 40-digit arithmetic.

#include "analysis/principalwindow.h"

#include <cmath>

#include <gtest/gtest.h>

#include "analysis/residualvalues.h"
#include "analysis_support.h"
#include "platform/numtext.h"
#include "platform/text.h"
#include "support/driver.h"
#include "support/fixture.h"
#include "support/textfit.h"

namespace principal_window_test {

using AnalysisTest::OpenData;
using TestDriver::ListCells;
using TestDriver::OpenWindow;
using Table = std::vector<std::vector<String>>;

const char* const kThree =
    "a,b,c,g\n4.2,12.1,3.3,u\n5.1,11.4,2.9,v\n3.8,13.0,3.8,u\n6.0,10.2,2.1,v\n5.5,10.9,2.6,u\n"
    "4.9,12.2,3.0,v\n3.5,13.5,4.1,u\n6.3,9.8,2.4,v\n4.4,11.9,3.6,u\n5.8,10.5,2.2,v\n";

class PCAWindowTest : public GuiTest {
 protected:
  PCAWindow& Open(const char* text) {
    data = OpenData(text);
    window = &OpenWindow<PCAWindow>("SummarisePCA", data.get());
    return *window;
  }
  void Tick(Integer row) { TestDriver::ClickListCell(*window->PCABox, row, 0, true); }
  std::unique_ptr<DataWindow> data;
  PCAWindow* window = nullptr;
};

TEST_F(PCAWindowTest, ListsTheVariablesAndShowsTheComponentsOfThoseTicked) {
  PCAWindow& w = Open(kThree);
  EXPECT_EQ(w.Title(), "Principal Component Analysis");
  EXPECT_EQ(ListCells(*w.PCABox), (Table{{"Component", ""}, {"Variability", ""}, {"", ""},
                                         {"a", ""}, {"b", ""}, {"c", ""}}));
  Tick(3);
  EXPECT_EQ(w.PCABox->ColumnCount(), 2);  // one variable: nothing yet
  Tick(4);
  Tick(5);
  // eigen(cor(cbind(a, b, c)))
  EXPECT_EQ(ListCells(*w.PCABox), (Table{{"Component", "PC1", "PC2", "PC3"},
                                         {"Variability", "97.3%", "2.0%", "0.6%"},
                                         {"", "", "", ""},
                                         {"a", "-0.581", "0.117", "0.805"},
                                         {"b", "0.576", "-0.640", "0.509"},
                                         {"c", "0.574", "0.760", "0.305"}}));
  // The first column is 80 pixels or what "Component" needs, the others
  // share the rest; no text is cut.
  const String widths = w.PCABox->ColumnWidths();
  EXPECT_EQ(widths.substr(widths.find(',')), ",1*,1*,1*");
  EXPECT_GE(Platform::TextToNumber(widths.substr(0, widths.find(','))), 80);
  EXPECT_EQ(TextFit::CutTexts(*w.PCABox), std::vector<String>{});
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  const String end = Platform::LineEnd();
  EXPECT_EQ(TestDriver::ClipboardText().rfind("Component\tPC1\tPC2\tPC3" + end + "Variability\t97.3%", 0), 0u);
  // Down to one tick: the table is blank and keeps the columns of the last
  // analysis (a and c).
  Tick(4);
  Tick(5);
  EXPECT_EQ(ListCells(*w.PCABox)[0], (std::vector<String>{"Component", "", ""}));
}

// Names as long as users give them leave the components' shares too narrow
// for their numbers: the numbers still show whole, beside the names whole.
TEST_F(PCAWindowTest, LongNamesLeaveTheComponentsRoomForTheirNumbers) {
  PCAWindow& w = Open(
      "Systolic blood pressure measured at rest (mmHg),Weight after the first six months (kg),c\n"
      "120.5,73.5,1\n135,80.1,3\n128.2,70.4,2\n141.6,88.9,5\n118.3,66.2,4\n");
  Tick(3);
  Tick(4);
  Tick(5);
  EXPECT_EQ(ListCells(*w.PCABox)[0], (std::vector<String>{"Component", "PC1", "PC2", "PC3"}));
  // The components lie past the names, reached by scrolling sideways.
  for (Integer r = 0; r < w.PCABox->RowCount(); ++r)
    for (Integer c = 0; c < w.PCABox->ColumnCount(); ++c)
      EXPECT_TRUE(Platform::CellTextFits(*w.PCABox, r, c)) << "row " << r << ", column " << c << ": "
                                                           << w.PCABox->CellText(r, c);
}

TEST_F(PCAWindowTest, TwoVariablesGiveTheClosedForm) {
  // cor(x, y) = 0.6 and -0.6: eigenvalues 1.6 and 0.4; then 1.
  struct Case {
    const char* data;
    std::vector<String> first, second;
  };
  const std::vector<Case> cases = {
      {"x,y\n1,1\n2,3\n3,2\n4,5\n5,4\n6,6\n7,7\n", {"x", "0.707", "-0.707"}, {"y", "0.707", "0.707"}},
      {"x,y\n1,-1\n2,-3\n3,-2\n4,-5\n5,-4\n6,-6\n7,-7\n", {"x", "-0.707", "0.707"}, {"y", "0.707", "0.707"}},
      // Collinear: eigenvalues 2 and 0, finite loadings all the same.
      {"x,y\n1,2\n2,4\n3,6\n4,8\n", {"x", "0.707", "-0.707"}, {"y", "0.707", "0.707"}},
  };
  for (const Case& c : cases) {
    PCAWindow& w = Open(c.data);
    Tick(3);
    Tick(4);
    Table t = ListCells(*w.PCABox);
    EXPECT_EQ(t[3], c.first) << c.data;
    EXPECT_EQ(t[4], c.second) << c.data;
    TestDriver::CloseAllWindows();
  }
}

TEST_F(PCAWindowTest, TiedEigenvaluesGiveOrthonormalLoadings) {
  // Uncorrelated x and y: the identity, both eigenvalues 1.
  PCAWindow& w = Open("x,y\n1,1\n2,-1\n-1,1\n-2,-1\n1,-1\n2,1\n-1,-1\n-2,1\n");
  Tick(3);
  Tick(4);
  EXPECT_EQ(ListCells(*w.PCABox)[1], (std::vector<String>{"Variability", "50.0%", "50.0%"}));
  const auto& v = w.Last.Component;
  EXPECT_NEAR(v[1][1] * v[2][1] + v[1][2] * v[2][2], 0, 1e-12);
  EXPECT_NEAR(v[1][1] * v[1][1] + v[1][2] * v[1][2], 1, 1e-12);
  EXPECT_NEAR(v[2][1] * v[2][1] + v[2][2] * v[2][2], 1, 1e-12);
}

TEST_F(PCAWindowTest, StoreWritesSignedScoresToTenFiguresAndAsksBeforeReplacing) {
  PCAWindow& w = Open(kThree);
  Tick(3);
  Tick(4);
  Tick(5);
  TestDriver::PressButton(w, "PushButton1");
  // The scores of prcomp(cbind(a, b, c), scale. = TRUE) (signs as above).
  ASSERT_EQ(data->VariableID("PC3"), 7);
  auto cell = [&](const char* name, Integer row) {
    return data->DataBox().Cell(row, data->VariableID(name) - 1);
  };
  // 0.966752084971861, -0.223397415077494 and -0.266506770170088 to ten figures.
  EXPECT_EQ(cell("PC1", 0), "+0.966752085");
  EXPECT_EQ(cell("PC2", 9), "-0.2233974151");
  EXPECT_EQ(cell("PC3", 0), "-0.2665067702");
  EXPECT_TRUE(data->IsContinuous("PC1"));

  // A new window storing two components: the question, and Cancel keeps
  // every column and the window.
  PCAWindow& again = OpenWindow<PCAWindow>("SummarisePCA", data.get());
  TestDriver::ClickListCell(*again.PCABox, 3, 0, true);
  TestDriver::ClickListCell(*again.PCABox, 4, 0, true);
  const String before = cell("PC1", 0);
  TestDriver::AlertsShown();
  TestDriver::AnswerNextQuestion(1);
  TestDriver::PressButton(again, "PushButton1");
  EXPECT_EQ(TestDriver::AlertsShown(),
            std::vector<String>{"Columns named PC1, PC2 already exist. Replace their values?"});
  EXPECT_EQ(cell("PC1", 0), before);
  // Replace rewrites PC1 and PC2 in place from the two variables ticked now.
  TestDriver::AnswerNextQuestion(0);
  TestDriver::PressButton(again, "PushButton1");
  EXPECT_NE(cell("PC1", 0), before);
  EXPECT_EQ(data->VariableID("PC1"), 5);
  EXPECT_EQ(data->Variable.size(), 8u);
}

TEST_F(PCAWindowTest, MissingValuesArePairwiseAndLeaveScoresEmpty) {
  // z is missing wherever w is present: that pair counts as uncorrelated.
  PCAWindow& w = Open("x,y,w,z\n1,2,1,\n2,1,2,\n3,4,,1\n4,3,,2\n5,6,3,\n6,5,,3\n");
  Tick(3);
  Tick(4);
  Tick(5);
  Tick(6);
  EXPECT_EQ(w.PCABox->ColumnCount(), 5);
  TestDriver::PressButton(w, "PushButton1");
  for (Integer row = 0; row < 6; ++row)
    EXPECT_EQ(data->DataBox().Cell(row, data->VariableID("PC1") - 1), "") << row;
}

}  // namespace

// ---- A large data set: the components are worked out beside the main thread ----------

namespace principal_window_test {

using AnalysisTest::HeldWork;

class PCAWindowLargeTest : public PCAWindowTest {
 protected:
  // x and z ticked (rows 3 and 5): variables 1 and 3 of the data set, 1 and
  // 2 of the copy the work reads.
  PCAWindow& OpenLargeAndTickXZ() {
    data = AnalysisTest::LargeData();
    window = &OpenWindow<PCAWindow>("SummarisePCA", data.get());
    Tick(3);
    Tick(5);
    return *window;
  }
  PrincipalComponents::Analysis Direct() const { return PrincipalComponents::Compute(*data, window->Settings()); }
};

TEST_F(PCAWindowLargeTest, TheComponentsAreWorkedOutBesideWhileTheWindowAnswersAndANewTickReplacesThem) {
  HeldWork held;
  PCAWindow& w = OpenLargeAndTickXZ();
  // At work: no loadings of other ticks, the pointer says so.
  EXPECT_TRUE(w.Computing());
  EXPECT_TRUE(w.ShowsWorking());
  EXPECT_EQ(w.PCABox->CellText(0, 1), "");
  AnalysisTest::ReleaseAndExpectTheWorkReplaced(w, held);
  const PrincipalComponents::Analysis expected = Direct();
  ASSERT_TRUE(expected.Completed);
  EXPECT_EQ(w.Last.VID, expected.VID);
  EXPECT_EQ(w.Last.VID, (std::vector<Integer>{0, 1, 3}));
  const Table cells = ListCells(*w.PCABox);
  ASSERT_EQ(cells.size(), 6u);
  for (std::size_t i = 1; i <= 2; ++i) {
    EXPECT_EQ(cells[0][i], "PC" + std::to_string(i));
    EXPECT_EQ(cells[1][i], expected.Variability[i - 1]);
    EXPECT_EQ(cells[3][i], expected.Loadings[0][i - 1]);
    EXPECT_EQ(cells[5][i], expected.Loadings[1][i - 1]);
    EXPECT_EQ(cells[4][i], "");
  }
}

TEST_F(PCAWindowLargeTest, StoreDuringTheWorkStoresTheScoresOfTheVariablesTickedNow) {
  HeldWork held;
  PCAWindow& w = OpenLargeAndTickXZ();
  ASSERT_TRUE(w.Computing());
  const std::vector<std::vector<Double>> scores = PrincipalComponents::Scores(*data, Direct());
  ASSERT_EQ(scores.size(), 2u);
  held.released = true;
  TestDriver::PressButton(w, "PushButton1");
  ASSERT_GT(data->VariableID("PC2"), 0);
  // Observation 1: x 1, z 1, both present.
  EXPECT_EQ(data->DataBox().Cell(0, data->VariableID("PC1") - 1), StoredNumberText(scores[0][1], true));
  EXPECT_EQ(data->DataBox().Cell(0, data->VariableID("PC2") - 1), StoredNumberText(scores[1][1], true));
}

TEST_F(PCAWindowLargeTest, ClosingTheWindowStopsTheWorkOfItsComponents) {
  HeldWork held;
  OpenLargeAndTickXZ();
  AnalysisTest::ExpectClosingStopsTheWork(held);
}

}  // namespace
