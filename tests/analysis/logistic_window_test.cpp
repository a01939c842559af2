// The Logistic Regression window as a user drives it: opened from Analyze >
// "Logistic Regression", terms ticked, added and swapped in the "Model" tab,
// X values typed and toggled on the "CI" tab; every shown number compared
// with glm(family = binomial) as logistic_test.cpp has it.

#include "analysis/logisticwindow.h"

#include <gtest/gtest.h>

#include <map>

#include "analysis/multipleregressionwindow.h"
#include "analysis/onevariable.h"
#include "analysis_support.h"
#include "logistic_data.h"
#include "numerics/descriptive.h"
#include "numerics/extraction.h"
#include "platform/input.h"
#include "platform/text.h"
#include "platform/textroom.h"
#include "platform/vectorpicture.h"
#include "support/driver.h"
#include "support/useractions.h"
#include "support/fixture.h"
#include "support/textfit.h"

namespace logistic_window_test {

using AnalysisTest::OpenData;
using TestDriver::ListCells;
using TestDriver::OpenWindow;
using Table = std::vector<std::vector<String>>;

class LogisticWindowTest : public GuiTest {
 protected:
  LogisticWindow& Open(const char* text = LogisticTest::kPeople) {
    data = OpenData(text);
    window = &OpenWindow<LogisticWindow>("AnalyseLogisticRegression", data.get());
    return *window;
  }
  // Ticks or clears the row with that text, as a click on its check box on
  // the "Model" tab.
  void Tick(const String& text) {
    ASSERT_TRUE(TestDriver::ClickTab(*window, "TabPanel1", "Model"));
    for (Integer r = 0; r < window->ModelBox->RowCount(); ++r)
      if (window->ModelBox->CellText(r, 0) == text) {
        TestDriver::ClickListCell(*window->ModelBox, r, 0, true);
        return;
      }
    FAIL() << "no row " << text;
  }
  std::vector<String> LikelihoodLines() {
    std::vector<String> lines;
    String text = window->ResultsField->Text();
    // Every line ends with a line end (the text area keeps it as "\r").
    for (std::size_t at = 0; at < text.size();) {
      std::size_t next = text.find_first_of("\r\n", at);
      if (next == String::npos) next = text.size();
      lines.push_back(text.substr(at, next - at));
      at = next + 1;
    }
    return lines;
  }
  std::vector<String> Column(const Platform::GridList& list, Integer c) {
    std::vector<String> out;
    for (Integer r = 0; r < list.RowCount(); ++r) out.push_back(list.CellText(r, c));
    return out;
  }

  std::unique_ptr<DataWindow> data;
  LogisticWindow* window = nullptr;
};

TEST_F(LogisticWindowTest, OpensWithTheConstantModelOfTheFirstResponse) {
  LogisticWindow& w = Open();
  EXPECT_EQ(w.Title(), "Logistic Regression");
  EXPECT_EQ(w.YVariableMenu->Text(), "Y");
  EXPECT_EQ(w.ShowMenu->RowCount(), 2);
  EXPECT_EQ(w.ShowMenu->Text(), "No");
  EXPECT_EQ(Column(*w.ModelBox, 0), (std::vector<String>{"Constant", "Age", "Sex:Female", "Smoker:No"}));
  EXPECT_EQ(w.ModelBox->KindOf(0, 0), Platform::CellKind::Default);
  EXPECT_EQ(w.ModelBox->KindOf(1, 0), Platform::CellKind::CheckBox);
  EXPECT_EQ(w.Rows[1].CurrentValue, "41.25");
  // glm(Y == "No" ~ 1, family = binomial)
  EXPECT_EQ(ListCells(*w.WaldBox), (Table{{"Constant", "0.1001", "0.3166", "0.3161", "0.7519"}}));
  // logLik(glm(Y == "No" ~ 1, family = binomial)): the one line of a fit of
  // the constant alone.
  EXPECT_EQ(LikelihoodLines(), std::vector<String>{"Likelihood = -27.68"});
  EXPECT_EQ(Column(*w.ModelBox, 1), (std::vector<String>{"0.1001", "", "", ""}));
  EXPECT_FALSE(w.XVariableMenu->Visible());
  EXPECT_NEAR(w.PreviousLikelihood, -27.67586637, 1e-8);
}

// Rows sorted by a balanced response: the constant is its log odds, 0, as
// glm(Y == "No" ~ 1, family = binomial) shows it, and no rounding remainder
// (it showed 6.917e-19); its SE is sqrt(1/500 + 1/500).
TEST_F(LogisticWindowTest, ABalancedResponseSortedByItsLevelsHasTheConstant0) {
  String text = "Y,x\n";
  for (int i = 1; i <= 1000; ++i) text += (i <= 500 ? "No," : "Yes,") + std::to_string(i % 7) + "\n";
  LogisticWindow& w = Open(text.c_str());
  ASSERT_EQ(w.ShowMenu->Text(), "No");
  EXPECT_EQ(ListCells(*w.WaldBox), (Table{{"Constant", "0", "0.06325", "0", "1.0000"}}));
  EXPECT_EQ(Column(*w.ModelBox, 1)[0], "0");
}

// Counts the reads of each continuous variable's values in the slice while
// it lives.
struct SliceReads {
  SliceReads() {
    OneVariable::AtValuesInSlice = [this](Integer variable) { ++count[variable]; };
  }
  ~SliceReads() { OneVariable::AtValuesInSlice = nullptr; }
  std::map<Integer, int> count;
};

TEST_F(LogisticWindowTest, OpeningReadsEachContinuousVariableOnceForItsXValue) {
  SliceReads reads;
  LogisticWindow& w = Open();
  TestDriver::Settle();
  EXPECT_EQ(reads.count, (std::map<Integer, int>{{data->ContinuousID("Age"), 1}}));
  EXPECT_EQ(w.Rows[1].CurrentValue, "41.25");
}

TEST_F(LogisticWindowTest, TickingTermsFitsAndTestsEachModel) {
  LogisticWindow& w = Open();
  Tick("Age");
  EXPECT_EQ(LikelihoodLines(), (std::vector<String>{"Likelihood = -25.77",
                                                    "Likelihood ratio (from constant model) = 3.818, P = 0.0507",
                                                    "Likelihood ratio (from previous model) = 3.818, P = 0.0507",
                                                    "Score = -1.924, P = 0.0543"}));
  EXPECT_EQ(Column(*w.ModelBox, 1), (std::vector<String>{"2.213", "-0.05107", "", ""}));
  Tick("Sex:Female");
  Tick("Smoker:No");
  EXPECT_EQ(ListCells(*w.WaldBox), (Table{{"Constant", "2.179", "1.230", "1.771", "0.0766"},
                                          {"Age", "-0.05230", "0.02934", "-1.782", "0.0747"},
                                          {"Sex:Female", "0.2899", "0.7845", "0.3695", "0.7118"},
                                          {"Smoker:No", "-0.2005", "0.7104", "-0.2822", "0.7778"}}));
  EXPECT_EQ(LikelihoodLines(), (std::vector<String>{"Likelihood = -25.65",
                                                    "Likelihood ratio (from constant model) = 4.056, P = 0.2555",
                                                    "Likelihood ratio (from previous model) = 0.07948, P = 0.7780"}));
  // Dropping a term lowers the likelihood: no test from the previous model.
  Tick("Smoker:No");
  EXPECT_EQ(LikelihoodLines().size(), 2u);
  EXPECT_EQ(w.XVariableMenu->Visible(), true);
  EXPECT_EQ(w.XVariableMenu->Text(), "Age");
  EXPECT_EQ(w.XBox->KindOf(1, 2), Platform::CellKind::Editable);
  EXPECT_EQ(w.XBox->KindOf(2, 2), Platform::CellKind::Default);

  // The other level as success refits the same model with every sign turned.
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ShowMenu", "Yes"));
  EXPECT_EQ(ListCells(*w.WaldBox)[1], (std::vector<String>{"Age", "0.05417", "0.02870", "1.888", "0.0591"}));

  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  const String end = Platform::LineEnd();
  EXPECT_EQ(TestDriver::ClipboardText(), "Variable\tEstimate\tSE\tWald\tP" + end +
                                             "Constant\t-2.113\t1.203\t-1.757\t0.0789" + end +
                                             "Age\t0.05417\t0.02870\t1.888\t0.0591" + end +
                                             "Sex:Female\t-0.3114\t0.7853\t-0.3965\t0.6918" + end);
}

TEST_F(LogisticWindowTest, OptionClickSwapsTheBaselineLevel) {
  LogisticWindow& w = Open();
  Tick("Age");
  Tick("Sex:Female");
  TestDriver::HoldModifiers(false, true);
  TestDriver::ClickListCell(*w.ModelBox, 2, 0);
  TestDriver::ReleaseModifiers();
  EXPECT_EQ(w.ModelBox->CellText(2, 0), "Sex:Male");
  // glm(Y == "No" ~ Age + I(Sex == "Male"), family = binomial)
  EXPECT_EQ(ListCells(*w.WaldBox)[2], (std::vector<String>{"Sex:Male", "-0.3114", "0.7853", "-0.3965", "0.6918"}));
  // Not nested in the model before: no test from it.
  EXPECT_EQ(LikelihoodLines().size(), 2u);
  // Without Option nothing changes.
  TestDriver::ClickListCell(*w.ModelBox, 2, 0);
  EXPECT_EQ(w.ModelBox->CellText(2, 0), "Sex:Male");
}

// The CI tab shows its three rows whole at the window's first size, and the
// Wald table every value.
TEST_F(LogisticWindowTest, TheCiAndWaldTablesShowEverything) {
  LogisticWindow& w = Open();
  Tick("Age");
  Tick("Sex:Female");
  ASSERT_TRUE(TestDriver::ClickTab(w, "TabPanel1", "CI"));
  ASSERT_EQ(w.CIBox->RowCount(), 3);
  EXPECT_GE(Platform::RowsShown(*w.CIBox), 3);
  EXPECT_EQ(TextFit::CutTexts(*w.CIBox), std::vector<String>{});
  ASSERT_TRUE(TestDriver::ClickTab(w, "TabPanel1", "Wald"));
  EXPECT_EQ(TextFit::CutTexts(*w.WaldBox), std::vector<String>{});
}

TEST_F(LogisticWindowTest, ChosenValuesGiveTheIntervalsOfPredict) {
  LogisticWindow& w = Open();
  Tick("Age");
  Tick("Sex:Female");
  Tick("Smoker:No");
  ASSERT_TRUE(TestDriver::ClickTab(w, "TabPanel1", "CI"));
  ASSERT_TRUE(TestDriver::EditListCell(*w.XBox, 1, 2, "50"));
  TestDriver::ClickListCell(*w.XBox, 2, 2);  // Sex:Female 0 -> 1
  EXPECT_EQ(w.XBox->CellText(2, 2), "1");
  EXPECT_EQ(ListCells(*w.CIBox), (Table{{"Ln(Odds)", "-0.1463", "0.6524", "(-1.425, 1.132)"},
                                        {"Odds", "0.8639", "", "(0.2405, 3.103)"},
                                        {"P", "0.4635", "", "(0.1939, 0.7563)"}}));
  // The constant's X cannot be toggled; a second click restores the level.
  TestDriver::ClickListCell(*w.XBox, 0, 2);
  EXPECT_EQ(w.XBox->CellText(0, 2), "1");
  TestDriver::ClickListCell(*w.XBox, 2, 2);
  EXPECT_EQ(w.XBox->CellText(2, 2), "0");
  data->SetConfidenceLevel("90%");
  TestDriver::ClickListCell(*w.XBox, 2, 2);
  EXPECT_EQ(w.CIBox->Heading(3), "90% CI");
  EXPECT_EQ(w.CIBox->RowCount(), 3);
}

TEST_F(LogisticWindowTest, AddedSquaresFollowTheirVariable) {
  LogisticWindow& w = Open();
  Tick("Age");
  TestDriver::ClickListCell(*w.ModelBox, 1, 1);
  EXPECT_EQ(w.ModelBox->SelectedCount(), 1);
  EXPECT_EQ(w.AddTermButton->Caption(), "Add Square");
  TestDriver::PressButton(w, "AddTermButton");
  EXPECT_EQ(w.ModelBox->CellText(4, 0), "Age^2");
  TestDriver::PressButton(w, "AddTermButton");  // the same term again: nothing added
  EXPECT_EQ(w.ModelBox->RowCount(), 5);
  Tick("Age^2");
  EXPECT_EQ(ListCells(*w.WaldBox)[2], (std::vector<String>{"Age^2", "0.0005687", "0.002144", "0.2653", "0.7908"}));
  ASSERT_TRUE(TestDriver::ClickTab(w, "TabPanel1", "CI"));
  ASSERT_TRUE(TestDriver::EditListCell(*w.XBox, 1, 2, "2"));
  EXPECT_EQ(w.XBox->CellText(2, 2), "4.000");
  // Typing into the square's cell gives its derived value back.
  ASSERT_TRUE(TestDriver::EditListCell(*w.XBox, 2, 2, "7"));
  EXPECT_EQ(w.XBox->CellText(2, 2), "4.000");
  // predict(fit, data.frame(Age = 43.21), type = "link", se.fit = TRUE):
  // the square enters at full precision, not as 1867.
  ASSERT_TRUE(TestDriver::EditListCell(*w.XBox, 1, 2, "43.21"));
  EXPECT_EQ(w.XBox->CellText(2, 2), "1867");
  EXPECT_EQ(ListCells(*w.CIBox)[0], (std::vector<String>{"Ln(Odds)", "-0.07817", "0.4631", "(-0.9858, 0.8294)"}));

  // Two rows selected make a product.
  ASSERT_TRUE(TestDriver::ClickTab(w, "TabPanel1", "Model"));
  TestDriver::ClickListCell(*w.ModelBox, 1, 1);
  TestDriver::HoldModifiers(false, false, false, true);
  TestDriver::ClickListCell(*w.ModelBox, 2, 1);
  TestDriver::ReleaseModifiers();
  EXPECT_EQ(w.ModelBox->SelectedCount(), 2);
  EXPECT_EQ(w.AddTermButton->Caption(), "Add Interaction");
  TestDriver::PressButton(w, "AddTermButton");
  EXPECT_EQ(w.ModelBox->CellText(5, 0), "Age * Sex:Female");
}

// An X value that is not a number in full gives no interval and no square
// made of it, only the reason; the typed text stays.
TEST_F(LogisticWindowTest, AnXValueThatIsNoNumberIsSaidSoAndComputesNothing) {
  LogisticWindow& w = Open();
  Tick("Age");
  w.ModelBox->SetRowSelected(1, true);
  TestDriver::PressButton(w, "AddTermButton");
  Tick("Age^2");
  ASSERT_TRUE(TestDriver::ClickTab(w, "TabPanel1", "CI"));
  for (const char* typed : {"abc", "43.21x", "1,5", "-"}) {
    ASSERT_TRUE(w.XBox->EditCell(1, 2, typed));
    EXPECT_EQ(ListCells(*w.CIBox), (Table{{"The X value of Age is not a number.", "", "", ""}})) << typed;
    EXPECT_TRUE(w.CIBox->RowSpansColumns(0));
    EXPECT_EQ(w.XBox->CellText(1, 2), typed);
    EXPECT_EQ(w.XBox->CellText(2, 2), "*") << typed;
  }
  // A number again gives the intervals of predict(fit, data.frame(Age = 43.21)) back.
  ASSERT_TRUE(w.XBox->EditCell(1, 2, " 43.21 "));
  EXPECT_EQ(ListCells(*w.CIBox)[0], (std::vector<String>{"Ln(Odds)", "-0.07817", "0.4631", "(-0.9858, 0.8294)"}));
  EXPECT_EQ(w.CIBox->RowCount(), 3);
  EXPECT_TRUE(TestDriver::AlertsShown().empty());
}

TEST_F(LogisticWindowTest, SeparatedDataGiveTheMessageAndNoNumbers) {
  LogisticWindow& w = Open("y,x,g\na,1,p\na,2,p\na,3,p\nb,4,q\nb,5,q\nb,6,q\n");
  Tick("x");
  EXPECT_EQ(w.ResultsField->Text(), "Could not determine maximum likelihood estimates.");
  EXPECT_TRUE(ListCells(*w.WaldBox).empty());
  EXPECT_EQ(Column(*w.ModelBox, 1), (std::vector<String>{"", "", ""}));
  EXPECT_EQ(w.XVariableMenu->RowCount(), 0);
  // A response with one level among the cases in the slice.
  auto slice = std::make_unique<AnalysisTest::TickSlice>("g", std::vector<String>{"p"});
  data->AddSlice(slice.get());
  data->UpdateSliced();
  Tick("x");
  EXPECT_EQ(w.ResultsField->Text(), "Response is constant.");
  data->RemoveSlice(1);
}

TEST_F(LogisticWindowTest, NamesThatReadAsTermsAreLeftOutAndSaidSo) {
  // "a*b" would read as a product, the level "v^2" as a square.
  const char* text = "y,x,a*b,g\nNo,1,2,v^2\nYes,2,3,v^2\nNo,3,1,u\nYes,4,5,v^2\nNo,5,4,u\nYes,6,2,v^2\n";
  LogisticWindow& w = Open(text);
  const std::vector<String> alerts = TestDriver::AlertsShown();
  EXPECT_EQ(alerts, (std::vector<String>{
                        "\"a*b\" is not offered as a term: a name holding \"*\" or \"^\" would read as a product or a "
                        "square. \"g:v^2\" is not offered as a term: a name holding \"*\" or \"^\" would read as a "
                        "product or a square."}));
  EXPECT_EQ(Column(*w.ModelBox, 0), (std::vector<String>{"Constant", "x"}));
  // Each new response's list says it again.
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "YVariableMenu", "g"));
  EXPECT_EQ(TestDriver::AlertsShown(),
            (std::vector<String>{"\"a*b\" is not offered as a term: a name holding \"*\" or \"^\" would read as a "
                                 "product or a square."}));
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "YVariableMenu", "y"));
  EXPECT_EQ(TestDriver::AlertsShown(), alerts);
  // The Multiple Regression window says it in the same words.
  w.Close();
  OpenWindow<MultipleRegressionWindow>("AnalyseMultipleRegression", data.get()).Close();
  EXPECT_EQ(TestDriver::AlertsShown(), alerts);
  // A response without such names: no alert.
  LogisticWindow& again = Open(LogisticTest::kPeople);
  EXPECT_TRUE(TestDriver::AlertsShown().empty());
  EXPECT_EQ(again.ModelBox->RowCount(), 4);
}

TEST_F(LogisticWindowTest, ThePlotTabDrawsTheCurveAndItsBand) {
  LogisticWindow& w = Open();
  Tick("Age");
  ASSERT_TRUE(TestDriver::ClickTab(w, "TabPanel1", "Plot"));
  TestDriver::CanvasPicture(*w.LogisticCanvas);
  // The band lines are grey segments, about one per four pixels each.
  const Platform::Rgb grey{102, 102, 102};
  auto greySegments = [&] {
    int n = 0;
    for (const auto& s : *w.Plot->Vectors)
      if (const auto* line = s->As<Platform::SegmentShape>(); line && line->BorderColour == grey) ++n;
    return n;
  };
  bool titled = false;
  for (const auto& s : *w.Plot->Vectors)
    if (const auto* label = s->As<Platform::LabelShape>()) titled = titled || label->Text == "Probability of not Y";
  EXPECT_GT(greySegments(), 2 * (w.Plot->Width() / 4) - 4);
  EXPECT_TRUE(titled);
  EXPECT_EQ(w.Plot->Xmin, 23);
  EXPECT_EQ(w.Plot->Xmax, 69);
  // A change of the confidence level redraws the plot alone: the tables
  // keep the fit and the intervals they show until the next change here.
  const Table wald = ListCells(*w.WaldBox);
  data->SetConfidenceLevel("99%");
  EXPECT_EQ(ListCells(*w.WaldBox), wald);
  EXPECT_EQ(w.CIBox->Heading(3), "95% CI");
  TestDriver::CanvasPicture(*w.LogisticCanvas);
  EXPECT_GT(greySegments(), 2 * (w.Plot->Width() / 4) - 4);
  // Only level terms: an empty plot.
  Tick("Age");
  Tick("Sex:Female");
  ASSERT_TRUE(TestDriver::ClickTab(w, "TabPanel1", "Plot"));
  EXPECT_FALSE(w.XVariableMenu->Visible());
  TestDriver::CanvasPicture(*w.LogisticCanvas);
  EXPECT_EQ(greySegments(), 0);
}

}  // namespace

// ---- A large data set: the fit is worked out beside the main thread -------------------

namespace logistic_window_test {

using AnalysisTest::HeldWork;

class LogisticLargeTest : public LogisticWindowTest {
 protected:
  LogisticWindow& OpenLarge() {
    data = AnalysisTest::LargeGroupedData();
    window = &OpenWindow<LogisticWindow>("AnalyseLogisticRegression", data.get());
    return *window;
  }
  // A response r, a number a and a grouping c of three levels, no cell
  // missing: a model with a level of c more holds the one before on the
  // same cases.
  static std::unique_ptr<DataWindow> NestedData() {
    String text = "r,a,c\n";
    for (Integer i = 1; i <= AnalysisTest::kLargeData; ++i)
      text += String(i % 3 == 0 || i % 7 == 0 ? "p" : "q") + "," + std::to_string(i % 13) + "," +
              (i % 5 < 2 ? "u" : i % 5 < 4 ? "v" : "w") + "\n";
    return OpenData(text);
  }
  // Until the window's fit is shown.
  void SettleFit() {
    for (int turn = 0; turn < 1000 && window->Computing(); ++turn) {
      TestDriver::Settle();
      Platform::Background::WaitForAll();
    }
    TestDriver::Settle();
  }
  // Ticks the first row whose text starts with prefix.
  void TickFirst(const String& prefix) {
    for (Integer r = 0; r < window->ModelBox->RowCount(); ++r)
      if (window->ModelBox->CellText(r, 0).rfind(prefix, 0) == 0) return Tick(window->ModelBox->CellText(r, 0));
    FAIL() << "no row " << prefix;
  }
};

// The fit the window shows is the one the data set itself gives for the
// same choices, with its missing cells and its own variable numbers.
void ExpectTheFitOfTheData(LogisticWindow& w, const DataWindow& data, LogisticAnalysis::Settings settings) {
  // The X values the window had not yet when the choices were taken.
  LogisticAnalysis::FillDefaultValues(data, settings.Rows);
  const LogisticAnalysis::Result expected = LogisticAnalysis::Compute(data, settings);
  const LogisticAnalysis::Result& shown = w.Last;
  ASSERT_TRUE(expected.Fitted) << expected.Message;
  EXPECT_TRUE(shown.Fitted);
  EXPECT_EQ(shown.WaldRows, expected.WaldRows);
  EXPECT_EQ(shown.XRows, expected.XRows);
  EXPECT_EQ(shown.Likelihood, expected.Likelihood);
  EXPECT_EQ(shown.ModelEstimates, expected.ModelEstimates);
  EXPECT_EQ(shown.PlotItems, expected.PlotItems);
  EXPECT_EQ(shown.Data.Map, expected.Data.Map);
  EXPECT_EQ(shown.Model.Model.DataSet, &data);
  ASSERT_EQ(shown.Model.Model.Variable.size(), expected.Model.Model.Variable.size());
  for (std::size_t k = 1; k < expected.Model.Model.Variable.size(); ++k)
    EXPECT_EQ(shown.Model.Model.Variable[k].Element, expected.Model.Model.Variable[k].Element) << k;
  EXPECT_EQ(ListCells(*w.WaldBox), expected.WaldRows);
}

TEST_F(LogisticLargeTest, ALargeFitIsWorkedOutBesideWhileTheWindowAnswersAndANewTickReplacesIt) {
  HeldWork held;
  LogisticWindow& w = OpenLarge();
  ASSERT_EQ(w.YVariableMenu->Text(), "b");
  // At work: no fit of other choices, the pointer says so, and the window
  // takes the next ticks at once.
  EXPECT_TRUE(w.Computing());
  EXPECT_TRUE(w.ShowsWorking());
  EXPECT_EQ(w.WaldBox->RowCount(), 0);
  Tick("y");
  // Level rows of a text grouping with empty and "*" cells, and of a
  // numeric one with cells that are no numbers.
  TickFirst("g:");
  TickFirst("h:");
  const LogisticAnalysis::Settings settings = w.Settings();
  AnalysisTest::ReleaseAndExpectTheWorkReplaced(w, held);
  TestDriver::Settle();
  ExpectTheFitOfTheData(w, *data, settings);
  EXPECT_EQ(w.WaldBox->RowCount(), 4);
}

TEST_F(LogisticLargeTest, TheDefaultXValuesAreWorkedOutBesideAsTheDataSetGivesThem) {
  HeldWork held;
  {
    SliceReads reads;
    OpenLarge();
    EXPECT_TRUE(reads.count.empty());
  }
  LogisticWindow& w = *window;
  ASSERT_TRUE(w.Computing());
  held.released = true;
  Platform::Background::WaitForAll();
  TestDriver::Settle();
  const LogisticAnalysis::ModelList expected = LogisticAnalysis::MakeVariableList(*data, w.YVariableMenu->Text());
  ASSERT_EQ(w.Rows.size(), expected.size());
  for (std::size_t r = 0; r < expected.size(); ++r) EXPECT_EQ(w.Rows[r].CurrentValue, expected[r].CurrentValue) << r;
  ASSERT_EQ(expected[1].Text, "y");
  EXPECT_NE(expected[1].CurrentValue, "");
  Tick("y");
  Platform::Background::WaitForAll();
  TestDriver::Settle();
  ASSERT_EQ(w.XBox->RowCount(), 2);
  EXPECT_EQ(w.XBox->CellText(1, 2), expected[1].CurrentValue);
}

TEST_F(LogisticLargeTest, ASquareAndASliceAreFittedAsTheDataSetFitsThem) {
  HeldWork held;
  LogisticWindow& w = OpenLarge();
  AnalysisTest::TickSlice slice("s", {"in"});
  data->AddSlice(&slice);
  data->UpdateSliced();
  Tick("y");
  TickFirst("g:");
  TestDriver::ClickListCell(*w.ModelBox, 1, 1);
  TestDriver::PressButton(w, "AddTermButton");
  Tick("y^2");
  const LogisticAnalysis::Settings settings = w.Settings();
  AnalysisTest::ReleaseAndExpectTheWorkReplaced(w, held);
  TestDriver::Settle();
  ExpectTheFitOfTheData(w, *data, settings);
  EXPECT_EQ(w.WaldBox->CellText(3, 0), "y^2");
  data->RemoveSlice(1);
}

TEST_F(LogisticLargeTest, CopyDuringALargeFitTakesTheFitOfTheChoicesShown) {
  HeldWork held;
  LogisticWindow& w = OpenLarge();
  Tick("y");
  ASSERT_TRUE(w.Computing());
  held.released = true;
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  EXPECT_FALSE(w.Computing());
  EXPECT_EQ(w.WaldBox->RowCount(), 2);
  EXPECT_NE(TestDriver::ClipboardText().find(w.WaldBox->CellText(1, 1)), String::npos);
}

// What every tab shows: the lists' cells, the likelihood text, the plotted
// terms and the number of figures the plot draws.
std::vector<Table> EveryTab(LogisticWindow& w) {
  std::vector<Table> tabs;
  for (const Platform::GridList* list : {w.ModelBox, w.WaldBox, w.XBox, w.CIBox}) tabs.push_back(ListCells(*list));
  Table plot{{w.ResultsField->Text()}, {}};
  for (Integer r = 0; r < w.XVariableMenu->RowCount(); ++r) plot[1].push_back(w.XVariableMenu->RowText(r));
  EXPECT_TRUE(TestDriver::ClickTab(w, "TabPanel1", "Plot"));
  TestDriver::CanvasPicture(*w.LogisticCanvas);
  Integer figures = 0;
  for (const auto& shape : *w.Plot->Vectors) figures += shape != nullptr;
  plot.push_back({std::to_string(figures), std::to_string(w.Plot->Xmin), std::to_string(w.Plot->Xmax)});
  tabs.push_back(plot);
  return tabs;
}

// The same choices in a window that works beside and in one that works
// directly: every tab shows the same after each, the default X values, the
// test from the model before and the intervals at a typed X value included.
TEST_F(LogisticLargeTest, EveryTabOfALargeFitShowsWhatTheFitWorkedOutDirectlyShows) {
  data = AnalysisTest::LargeGroupedData();
  auto steps = [&](bool beside) -> std::vector<std::vector<Table>> {
    BesideWork::From = beside ? AnalysisTest::kLargeData : BesideWork::kFrom;
    window = &OpenWindow<LogisticWindow>("AnalyseLogisticRegression", data.get());
    LogisticWindow& w = *window;
    std::vector<std::vector<Table>> shown;
    auto settle = [&] {
      EXPECT_EQ(w.Computing(), beside);
      for (int turn = 0; turn < 1000 && w.Computing(); ++turn) {
        TestDriver::Settle();
        Platform::Background::WaitForAll();
      }
      TestDriver::Settle();
      shown.push_back(EveryTab(w));
    };
    settle();
    for (const char* t : {"y", "g:v", "h:2"}) {
      Tick(t);
      settle();
    }
    EXPECT_TRUE(TestDriver::ClickTab(w, "TabPanel1", "CI"));
    EXPECT_TRUE(TestDriver::EditListCell(*w.XBox, 1, 2, "12"));
    shown.push_back(EveryTab(w));
    BesideWork::From = BesideWork::kFrom;
    w.Close();
    TestDriver::Settle();
    return shown;
  };
  const auto beside = steps(true);
  const auto direct = steps(false);
  ASSERT_EQ(beside.size(), direct.size());
  for (std::size_t k = 0; k < direct.size(); ++k) EXPECT_EQ(beside[k], direct[k]) << "after step " << k;
  ASSERT_EQ(direct.back()[3].size(), 3u);
  EXPECT_NE(direct.back()[3][0][1], "");
}

// Each fit beside reads a copy that numbers its variables as it names them:
// adding a to a model of c's level gives c another number in the second
// copy than in the first. The test from the previous model still finds the
// first model within the second, as the fits worked out directly do.
TEST_F(LogisticLargeTest, TheTestFromThePreviousModelKnowsItsTermsWhateverTheCopiesNumberThem) {
  data = NestedData();
  auto likelihood = [&](bool beside) {
    BesideWork::From = beside ? AnalysisTest::kLargeData : BesideWork::kFrom;
    window = &OpenWindow<LogisticWindow>("AnalyseLogisticRegression", data.get());
    std::vector<String> lines;
    for (const char* t : {"c:u", "a"}) {
      Tick(t);
      SettleFit();
    }
    lines = LikelihoodLines();
    BesideWork::From = BesideWork::kFrom;
    window->Close();
    TestDriver::Settle();
    return lines;
  };
  const std::vector<String> beside = likelihood(true), direct = likelihood(false);
  ASSERT_GE(direct.size(), 3u);
  EXPECT_NE(direct[2].find("from previous model"), String::npos) << direct[2];
  EXPECT_EQ(beside, direct);
}

// A fit beside shares the record of the fit shown before, which stays the
// window's: a fit replaced before it comes leaves it for the next, whose
// test from the previous model compares with the fit shown, not the one
// replaced.
TEST_F(LogisticLargeTest, AFitReplacedBeforeItComesLeavesTheFitShownForTheNextToCompareWith) {
  data = NestedData();
  HeldWork held;
  held.released = true;
  window = &OpenWindow<LogisticWindow>("AnalyseLogisticRegression", data.get());
  LogisticWindow& w = *window;
  SettleFit();
  Tick("a");
  SettleFit();
  ASSERT_TRUE(w.Last.Fitted);
  LogisticAnalysis::Settings shown = w.Choices();
  LogisticAnalysis::FillDefaultValues(*data, shown.Rows);
  held.released = false;
  Tick("c:u");
  ASSERT_TRUE(held.Started());
  Tick("c:v");
  AnalysisTest::ReleaseAndExpectTheWorkReplaced(w, held);
  SettleFit();
  LogisticAnalysis::Settings settings = w.Choices();
  settings.Previous = LogisticAnalysis::Compute(*data, shown).Record;
  ExpectTheFitOfTheData(w, *data, settings);
  ASSERT_GE(w.Last.Likelihood.size(), 3u);
  EXPECT_EQ(w.Last.Likelihood[2].rfind("Likelihood ratio (from previous model)", 0), 0u) << w.Last.Likelihood[2];
}

// The copy of a large data set is made a part at each turn of the event
// loop; a cell edited in between is in the fit, not the value before it.
TEST_F(LogisticLargeTest, ACellEditedWhileTheDataAreCopiedIsInTheFit) {
  LogisticWindow::CellsCopiedAtOnce = 50;
  HeldWork held;
  LogisticWindow& w = OpenLarge();
  Tick("y");
  const LogisticAnalysis::Settings settings = w.Settings();
  TestDriver::Settle();
  // Still copying: no work has started.
  ASSERT_TRUE(w.Computing());
  EXPECT_EQ(held.started.load(), 0);
  // A value y has already: the levels of y stay as they were.
  ASSERT_TRUE(data->EditCell(1, data->VariableID("y") - 1, "20"));
  held.released = true;
  for (int turn = 0; turn < 1000 && w.Computing(); ++turn) {
    TestDriver::Settle();
    Platform::Background::WaitForAll();
  }
  LogisticWindow::CellsCopiedAtOnce = BesideWork::PartCopy::kCopyStep;
  ASSERT_FALSE(w.Computing());
  ExpectTheFitOfTheData(w, *data, settings);
}

// The plot of a large fit spans the plotted variable's values as the data
// set gives them, and follows a new slice, which refits nothing.
TEST_F(LogisticLargeTest, ThePlotOfALargeFitSpansTheDataAsTheyStand) {
  HeldWork held;
  held.released = true;
  LogisticWindow& w = OpenLarge();
  Tick("y");
  Platform::Background::WaitForAll();
  TestDriver::Settle();
  ASSERT_FALSE(w.Computing());
  ASSERT_TRUE(TestDriver::ClickTab(w, "TabPanel1", "Plot"));
  auto expectTheRangeOfTheData = [&] {
    std::vector<double> values;
    Numerics::NumericalData(*data, data->ContinuousID("y"), values, "");
    TestDriver::CanvasPicture(*w.LogisticCanvas);
    EXPECT_EQ(w.Plot->Xmin, Numerics::Minimum(values));
    EXPECT_EQ(w.Plot->Xmax, Numerics::Maximum(values));
    return w.Plot->Xmax;
  };
  const Double whole = expectTheRangeOfTheData();
  AnalysisTest::TickSlice slice("b", {"p"});
  data->AddSlice(&slice);
  data->UpdateSliced();
  EXPECT_LT(expectTheRangeOfTheData(), whole);
  data->RemoveSlice(1);
}

TEST_F(LogisticLargeTest, ClosingTheWindowStopsTheWorkOfItsFit) {
  HeldWork held;
  OpenLarge();
  AnalysisTest::ExpectClosingStopsTheWork(held);
}

}  // namespace
