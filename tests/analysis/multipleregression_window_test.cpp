// The Multiple Regression window as a user drives it: opened from Analyze >
// "Multiple Regression", terms ticked, products and squares added with the
// add button, a level swapped with an Option-click, X values typed and
// clicked on the PI tab, every shown number compared with R (the values of
// regression_reference.py), Edit > Copy per tab and Edit > Residuals...
// after a data edit; NIST Longley, Wampler1-5 and Filip through the window.

#include "analysis/multipleregressionwindow.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "analysis/residualswindow.h"
#include "analysis_support.h"
#include "app/parvex.h"
#include "platform/reach.h"
#include "platform/text.h"
#include "platform/textroom.h"
#include "support/driver.h"
#include "support/useractions.h"
#include "support/fixture.h"
#include "support/textfit.h"

namespace multipleregression_window_test {

using AnalysisTest::OpenData;
using Row = std::vector<String>;
using Rows = std::vector<Row>;
using TestDriver::OpenWindow;

// y = c(2.3, 4.1, 6.2, 7.9, 10.4, 11.8, 14.5, 15.9, 18.2, 20.1), x = 1:10,
// z = c(5, 3, 8, 1, 9, 2, 7, 4, 6, 10), g = c("a","b","a","c","a","b","a","c","b","a")
const char* const kSmall =
    "x,y,z,g\n1,2.3,5,a\n2,4.1,3,b\n3,6.2,8,a\n4,7.9,1,c\n5,10.4,9,a\n6,11.8,2,b\n7,14.5,7,a\n8,15.9,4,c\n"
    "9,18.2,6,b\n10,20.1,10,a\n";

class MultipleRegressionWindowTest : public GuiTest {
 protected:
  void SetUp() override {
    App();
    GuiTest::SetUp();
  }
  MultipleRegressionWindow& OpenOnY(DataWindow* data) {
    auto& w = OpenWindow<MultipleRegressionWindow>("AnalyseMultipleRegression", data);
    EXPECT_TRUE(TestDriver::PickPopUpRow(w, "YVariableMenu", "y"));
    return w;
  }
  // Ticks the term's box on the "Model" tab.
  static void Tick(MultipleRegressionWindow& w, const String& term) {
    ASSERT_TRUE(TestDriver::ClickTab(w, "OutputPanel", "Model"));
    const Integer row = ModelBuilder::VariableIndex(w.Rows(), term);
    ASSERT_GE(row, 0) << term;
    TestDriver::ClickListCell(*w.ModelBox, row, 0, true);
  }
  // Selects the rows (the first by a plain click, the others with Command)
  // and presses the add button.
  static void AddTerm(MultipleRegressionWindow& w, const std::vector<String>& terms) {
    ASSERT_TRUE(TestDriver::ClickTab(w, "OutputPanel", "Model"));
    for (std::size_t k = 0; k < terms.size(); ++k) {
      TestDriver::HoldModifiers(false, false, false, k > 0);
      TestDriver::ClickListCell(*w.ModelBox, ModelBuilder::VariableIndex(w.Rows(), terms[k]), 1);
    }
    TestDriver::ReleaseModifiers();
    TestDriver::PressButton(w, "AddTermButton");
  }
  static std::vector<String> SummaryLines(MultipleRegressionWindow& w) {
    std::vector<String> lines;
    const String text = TestDriver::LabelText(w, "RegressionText");
    const String& e = Platform::LineEnd();
    String::size_type start = 0;
    while (start <= text.size()) {
      const auto end = text.find(e, start);
      lines.push_back(text.substr(start, end == String::npos ? String::npos : end - start));
      if (end == String::npos) break;
      start = end + e.size();
    }
    return lines;
  }
};

// Every value of the t and ANOVA tables shows whole, "<0.0001" too, at the
// window's first size and wider.
TEST_F(MultipleRegressionWindowTest, TheTablesShowEveryValueWhole) {
  auto data = OpenData(kSmall);
  auto& w = OpenOnY(data.get());
  for (const char* term : {"Constant", "x", "z"}) Tick(w, term);
  EXPECT_EQ(w.TBox->CellText(1, 4), "<0.0001");
  EXPECT_EQ(w.ANOVABox->CellText(1, 5), "<0.0001");
  for (Integer width : {600, 800}) {
    w.SetSize(width, 400);
    for (auto [caption, list] : {std::pair<const char*, Platform::GridList*>{"t", w.TBox}, {"ANOVA", w.ANOVABox}}) {
      ASSERT_TRUE(TestDriver::ClickTab(w, "OutputPanel", caption));
      EXPECT_EQ(TextFit::CutTexts(*list), std::vector<String>{}) << caption << " at width " << width;
    }
  }
}

// A term as long as users' headings shows whole in each list that names the
// terms, in Multiple Regression and in Logistic Regression alike: on a wide
// screen the window widens until every column of each list is in view; on a
// narrow one the term's column takes what it needs and a list too narrow for
// the columns after it scrolls across to them.
TEST_F(MultipleRegressionWindowTest, ALongTermShowsWholeInTheModelWindowsLists) {
  const String visits = "Number of hospital visits during the twelve months before enrolment";
  String text = "Outcome,Systolic blood pressure (mmHg)," + visits + "\n";
  for (int i = 0; i < 12; ++i)
    text += String(i % 3 == 0 ? "yes" : "no") + "," + std::to_string(110 + (i * 7) % 31) + "," + std::to_string(i % 5) + "\n";
  const struct {
    const char* item;
    const char* tabs;
    std::vector<std::pair<const char*, const char*>> lists;  // tab, list
  } windows[] = {{"AnalyseMultipleRegression", "OutputPanel", {{"Model", "ModelBox"}, {"t", "TBox"}, {"PI", "XBox"}}},
                 {"AnalyseLogisticRegression", "TabPanel1", {{"Model", "ModelBox"}, {"Wald", "WaldBox"}, {"CI", "XBox"}}}};
  const struct {
    double width;
    bool inView;
  } screens[] = {{1600, true}, {700, false}};
  for (const auto& screen : screens) {
    const AnalysisTest::PretendedScreen pretended(screen.width, 1000);
    for (const auto& window : windows) {
      auto data = OpenData(text);
      Platform::TopWindow& w = OpenWindow(window.item, data.get());
      bool scrolled = false;
      auto& model = TestDriver::Control<Platform::GridList>(w, "ModelBox");
      for (Integer r = 0; r < model.RowCount(); ++r)
        if (model.CellText(r, 0) == "Constant" || model.CellText(r, 0) == visits)
          TestDriver::ClickListCell(model, r, 0, true);
      for (const auto& [tab, name] : window.lists) {
        ASSERT_TRUE(TestDriver::ClickTab(w, window.tabs, tab)) << window.item << " " << tab;
        const auto& list = TestDriver::Control<Platform::GridList>(w, name);
        const String where = String(window.item) + " " + name + " on a screen " + std::to_string(int(screen.width));
        bool named = false;
        for (Integer r = 0; r < list.RowCount(); ++r) {
          named = named || list.CellText(r, 0) == visits;
          EXPECT_TRUE(Platform::CellTextFits(list, r, 0)) << where << ": " << list.CellText(r, 0);
        }
        EXPECT_TRUE(named) << where;
        bool inView = true;
        for (Integer c = 0; c < list.ColumnCount(); ++c) inView = inView && Platform::ColumnInView(list, c);
        EXPECT_TRUE(inView || !screen.inView) << where;
        EXPECT_NE(list.ScrollsAcross(), inView) << where;
        scrolled = scrolled || list.ScrollsAcross();
      }
      EXPECT_EQ(scrolled, !screen.inView) << window.item;
      EXPECT_LE(w.Width(), screen.width) << window.item;
      w.Close();
    }
  }
}

// A message that names long headings reads whole under the t table: the
// text beneath it breaks into lines rather than running past its edge.
TEST_F(MultipleRegressionWindowTest, AMessageNamingLongHeadingsReadsWhole) {
  // No observation holds both values.
  auto data = OpenData("Systolic blood pressure (mmHg),\"Weight, kg\"\n120,\n,60\n130,\n,70\n");
  auto& w = OpenWindow<MultipleRegressionWindow>("AnalyseMultipleRegression", data.get());
  for (const char* term : {"Constant", "Weight, kg"}) Tick(w, term);
  ASSERT_TRUE(TestDriver::ClickTab(w, "OutputPanel", "t"));
  EXPECT_EQ(TestDriver::LabelText(w, "RegressionText"),
            "No observation in the slice has a value of Systolic blood pressure (mmHg) and of every variable of the "
            "model.");
  EXPECT_EQ(Platform::CutTexts(*w.RegressionText), std::vector<String>{});
}

TEST_F(MultipleRegressionWindowTest, ModelListAndAnEmptyModel) {
  auto data = OpenData(kSmall);
  auto& w = OpenWindow<MultipleRegressionWindow>("AnalyseMultipleRegression", data.get());
  EXPECT_EQ(w.Title(), "Multiple Regression");
  EXPECT_EQ(w.YVariableMenu->Text(), "x");
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "YVariableMenu", "y"));
  // The response is not listed; g's last level c is the reference.
  EXPECT_EQ(TestDriver::ListCells(*w.ModelBox),
            (Rows{{"Constant", ""}, {"x", ""}, {"z", ""}, {"g:a", ""}, {"g:b", ""}}));
  EXPECT_EQ(w.Rows()[1].CurrentValue, "5.500");
  EXPECT_EQ(w.AddTermButton->Caption(), "Add Term");
  EXPECT_FALSE(w.AddTermButton->Enabled());
  // Nothing ticked: the total about zero.
  EXPECT_EQ(TestDriver::ListCells(*w.ANOVABox), (Rows{{"Source", "df", "SS", "MS", "F", "P"}, {"Total", "10", "1569", "", "", ""}}));
  EXPECT_TRUE(TestDriver::ListCells(*w.TBox).empty());
  for (const char* item : {"FileClose", "EditCopy", "EditResiduals"})
    EXPECT_TRUE(TestDriver::MenuItemEnabled(item)) << item;

  // The constant alone: summary(lm(y ~ 1)).
  Tick(w, "Constant");
  EXPECT_EQ(TestDriver::ListCells(*w.TBox), (Rows{{"Constant", "11.14", "1.908", "5.84", "0.0002"}}));
  EXPECT_EQ(TestDriver::ListCells(*w.ANOVABox), (Rows{{"Source", "df", "SS", "MS", "F", "P"}, {"Total", "9", "327.7", "", "", ""}}));
  EXPECT_EQ(SummaryLines(w)[0], "S = 6.034, R-Squared = 0.0000, Adj R-Squared = 0.0000");
  // Then x: anova(lm(y ~ 1), lm(y ~ x)) in the partial F line.
  Tick(w, "x");
  EXPECT_EQ(SummaryLines(w), (std::vector<String>{"S = 0.2393, R-Squared = 0.9986, Adj R-Squared = 0.9984",
                                                  "Partial F Test (from previous model) SSQ = 327.2, F = 5715, P < 0.0001"}));
  // Unticking x: no partial line.
  Tick(w, "x");
  EXPECT_EQ(SummaryLines(w).size(), 1u);
}

TEST_F(MultipleRegressionWindowTest, InteractionOfTwoVariablesWithIntervals) {
  auto data = OpenData(kSmall);
  auto& w = OpenOnY(data.get());
  for (const char* t : {"Constant", "x", "z"}) Tick(w, t);
  // anova(lm(y ~ x), lm(y ~ x + z))
  EXPECT_EQ(SummaryLines(w).at(1), "Partial F Test (from previous model) SSQ = 0.2595, F = 9.146, P = 0.0193");
  TestDriver::ClickListCell(*w.ModelBox, 1, 1);
  EXPECT_EQ(w.AddTermButton->Caption(), "Add Square");
  AddTerm(w, {"x", "z"});
  ASSERT_EQ(w.ModelBox->RowCount(), 6);
  EXPECT_EQ(w.ModelBox->CellText(5, 0), "x * z");
  EXPECT_FALSE(w.ModelBox->CellChecked(5, 0));
  Tick(w, "x * z");
  // summary(lm(y ~ x * z)); anova(lm(y ~ x + z), lm(y ~ x * z))
  EXPECT_EQ(TestDriver::ListCells(*w.TBox), (Rows{{"Constant", "-0.1022", "0.2988", "-0.34", "0.7441"},
                                                   {"x", "1.985", "0.05459", "36.36", "<0.0001"},
                                                   {"z", "0.07292", "0.05125", "1.42", "0.2046"},
                                                   {"x * z", "-0.002320", "0.008222", "-0.28", "0.7873"}}));
  EXPECT_EQ(TestDriver::ListCells(*w.ANOVABox), (Rows{{"Source", "df", "SS", "MS", "F", "P"},
                                                      {"Model", "3", "327.5", "109.2", "3342", "<0.0001"},
                                                      {"Error", "6", "0.1960", "0.03267", "", ""},
                                                      {"Total", "9", "327.7", "", "", ""}}));
  EXPECT_EQ(SummaryLines(w), (std::vector<String>{"S = 0.1807, R-Squared = 0.9994, Adj R-Squared = 0.9991",
                                                  "Partial F Test (from previous model) SSQ = 0.002601, F = 0.07963, P = 0.7873"}));
  EXPECT_EQ(w.ModelBox->CellText(5, 1), "-0.002320");
  EXPECT_EQ(w.ModelBox->CellText(4, 1), "");  // g:b is not in the model

  // predict(fit, data.frame(x = 2, z = 5), interval = "confidence" / "prediction")
  ASSERT_TRUE(TestDriver::ClickTab(w, "OutputPanel", "PI"));
  EXPECT_EQ(TestDriver::ListCells(*w.XBox), (Rows{{"Constant", "-0.1022", "1"},
                                                   {"x", "1.985", "5.500"},
                                                   {"z", "0.07292", "5.500"},
                                                   {"x * z", "-0.002320", "30.25"}}));
  EXPECT_FALSE(TestDriver::EditListCell(*w.XBox, 0, 2, "3"));  // the constant's X stays 1
  ASSERT_TRUE(TestDriver::EditListCell(*w.XBox, 1, 2, "2"));
  ASSERT_TRUE(TestDriver::EditListCell(*w.XBox, 2, 2, "5"));
  EXPECT_EQ(w.XBox->CellText(3, 2), "10.00");
  EXPECT_EQ(TestDriver::ListCells(*w.CIBox), (Rows{{"CI", "4.209", "0.09183", "(3.985, 4.434)"},
                                                    {"PI", "4.209", "0.2027", "(3.713, 4.705)"}}));
  EXPECT_EQ(w.CIBox->Heading(3), "95%");
  // X values outlast a refit; a text that is not a number is said so.
  Tick(w, "g:a");
  ASSERT_TRUE(TestDriver::ClickTab(w, "OutputPanel", "PI"));
  EXPECT_EQ(w.XBox->CellText(1, 2), "2");
  ASSERT_TRUE(TestDriver::EditListCell(*w.XBox, 1, 2, "two"));
  EXPECT_EQ(SummaryLines(w).back(), "The X value of x is not a number.");
  EXPECT_EQ(w.XBox->CellText(4, 2), "*");  // x * z is no product of "two" read as 0
  ASSERT_TRUE(w.XBox->EditCell(1, 2, "2x"));
  EXPECT_EQ(w.XBox->CellText(4, 2), "*");
  EXPECT_EQ(TestDriver::ListCells(*w.CIBox), (Rows{{"CI", "", "", ""}, {"PI", "", "", ""}}));

  // Copy of the shown tab, with its heading row where it shows one.
  const String& e = Platform::LineEnd();
  ASSERT_TRUE(TestDriver::EditListCell(*w.XBox, 1, 2, "2"));
  Tick(w, "g:a");
  ASSERT_TRUE(TestDriver::ClickTab(w, "OutputPanel", "PI"));
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  EXPECT_EQ(TestDriver::ClipboardText(), "Interval\tEstimate\tSE\t95%" + e + "CI\t4.209\t0.09183\t(3.985, 4.434)" + e +
                                             "PI\t4.209\t0.2027\t(3.713, 4.705)" + e);
  ASSERT_TRUE(TestDriver::ClickTab(w, "OutputPanel", "ANOVA"));
  TestDriver::HoldModifiers(true);
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  TestDriver::ReleaseModifiers();
  EXPECT_EQ(TestDriver::ClipboardText(), "Source & df & SS & MS & F & P \\\\" + e +
                                             "Model & 3 & 327.5 & 109.2 & 3342 & <0.0001 \\\\" + e +
                                             "Error & 6 & 0.1960 & 0.03267 &  &  \\\\" + e + "Total & 9 & 327.7 &  &  &  \\\\" + e);
  ASSERT_TRUE(TestDriver::ClickTab(w, "OutputPanel", "t"));
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  const String heading = "Variable\tEstimate\tSE\tt\tP" + e;
  const String copied = TestDriver::ClipboardText();
  EXPECT_EQ(copied.substr(0, heading.size()), heading);
  // The summary line the tab shows under its table is copied after it.
  const String shown = TestDriver::LabelText(w, "RegressionText");
  ASSERT_TRUE(shown.starts_with("S = ")) << shown;
  EXPECT_TRUE(copied.ends_with(e + shown + e)) << copied;
}

TEST_F(MultipleRegressionWindowTest, FactorsSquaresAndLevelSwaps) {
  auto data = OpenData(kSmall);
  auto& w = OpenOnY(data.get());
  for (const char* t : {"Constant", "x", "g:a"}) Tick(w, t);
  AddTerm(w, {"x", "g:a"});
  EXPECT_EQ(w.Rows().back().Text, "x * g:a");
  Tick(w, "x * g:a");
  // summary(lm(y ~ x + ga + x:ga)), ga = as.numeric(g == "a"): the
  // model.matrix columns of y ~ x * relevel(g, "c") restricted to level a.
  EXPECT_EQ(TestDriver::ListCells(*w.TBox), (Rows{{"Constant", "-0.05183", "0.2040", "-0.25", "0.8079"},
                                                   {"x", "2.005", "0.03218", "62.33", "<0.0001"},
                                                   {"g:a", "0.3945", "0.2593", "1.52", "0.1790"},
                                                   {"x * g:a", "-0.01368", "0.04161", "-0.33", "0.7534"}}));
  EXPECT_EQ(SummaryLines(w)[0], "S = 0.1843, R-Squared = 0.9994, Adj R-Squared = 0.9991");
  // The level's X switches with a click; the product follows.
  // predict(fit, data.frame(x = 4, ga = 1), interval = ...)
  ASSERT_TRUE(TestDriver::ClickTab(w, "OutputPanel", "PI"));
  ASSERT_TRUE(TestDriver::EditListCell(*w.XBox, 1, 2, "4"));
  EXPECT_EQ(w.XBox->CellText(3, 2), "0");
  TestDriver::ClickListCell(*w.XBox, 2, 2);
  EXPECT_EQ(w.XBox->CellText(2, 2), "1");
  EXPECT_FALSE(w.XBox->RowSelected(2));
  EXPECT_EQ(w.XBox->CellText(3, 2), "4.000");
  EXPECT_EQ(TestDriver::ListCells(*w.CIBox), (Rows{{"CI", "8.310", "0.08828", "(8.094, 8.526)"},
                                                    {"PI", "8.310", "0.2043", "(7.810, 8.810)"}}));
  ASSERT_TRUE(data->SetConfidenceLevel("99%"));
  EXPECT_EQ(w.CIBox->Heading(3), "99%");
  EXPECT_EQ(w.XBox->CellText(2, 2), "1");
  ASSERT_TRUE(data->SetConfidenceLevel("95%"));

  // Option-click on g:b: the level left out, c, takes its place.
  ASSERT_TRUE(TestDriver::ClickTab(w, "OutputPanel", "Model"));
  TestDriver::HoldModifiers(false, true);
  TestDriver::ClickListCell(*w.ModelBox, 4, 0);
  TestDriver::ReleaseModifiers();
  EXPECT_EQ(w.ModelBox->CellText(4, 0), "g:c");
  TestDriver::ClickListCell(*w.ModelBox, 1, 0);  // without Option nothing changes
  EXPECT_EQ(w.ModelBox->CellText(1, 0), "x");

  // The square of x: summary(lm(y ~ x + I(x^2))).
  for (const char* t : {"g:a", "x * g:a"}) Tick(w, t);
  AddTerm(w, {"x"});
  EXPECT_EQ(w.Rows().back().Text, "x^2");
  Tick(w, "x^2");
  EXPECT_EQ(TestDriver::ListCells(*w.TBox), (Rows{{"Constant", "0.2617", "0.2988", "0.88", "0.4103"},
                                                   {"x", "1.954", "0.1248", "15.66", "<0.0001"},
                                                   {"x^2", "0.003409", "0.01106", "0.31", "0.7668"}}));
  // Squaring a product would read as another term: refused, said so.
  AddTerm(w, {"x * g:a"});
  EXPECT_EQ(w.Rows().back().Text, "x^2");
  EXPECT_EQ(TestDriver::AlertsShown().size(), 1u);
}

TEST_F(MultipleRegressionWindowTest, SquaresAndProductsOfTypedValuesEnterTheIntervalsAtFullPrecision) {
  // y = x^2 - 43 x + (x - 43.2) z / 2 plus a little noise, so that at
  // x = 43.21 the terms nearly cancel and a square taken as 1867 instead of
  // 1867.1041 (or a product as 186.7 instead of 186.71041) moves the
  // estimate in its shown digits. The X cell keeps its four figures.
  // x <- 40:49; z <- c(5, 3, 8, 1, 9, 2, 7, 4, 6, 10)
  // y <- c(-127.7, -85.8, -46.6, 0.5, 47.2, 91.9, 147.6, 196.1, 253.8, 323)
  // predict(fit, data.frame(x = 43.21, z = 4.321), interval = "confidence" / "prediction")
  struct Case {
    std::vector<String> factors;  // of the added term
    String term, derived;
    double estimate, seMean;
    Rows intervals;
  };
  const std::vector<Case> cases = {
      // fit <- lm(y ~ x + I(x^2))
      {{"x"}, "x^2", "1867", 7.49382636364, 1.59795909707,
       {{"CI", "7.494", "1.598", "(3.715, 11.27)"}, {"PI", "7.494", "3.895", "(-1.717, 16.71)"}}},
      // fit <- lm(y ~ x + z + x:z)
      {{"x", "z"}, "x * z", "186.7", 14.9833666571, 2.56068944369,
       {{"CI", "14.98", "2.561", "(8.718, 21.25)"}, {"PI", "14.98", "7.607", "(-3.630, 33.60)"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    auto data = OpenData(
        "x,z,y\n40,5,-127.7\n41,3,-85.8\n42,8,-46.6\n43,1,0.5\n44,9,47.2\n45,2,91.9\n46,7,147.6\n47,4,196.1\n"
        "48,6,253.8\n49,10,323\n");
    auto& w = OpenOnY(data.get());
    for (const char* t : {"Constant", "x"}) Tick(w, t);
    if (c.factors.size() > 1) Tick(w, "z");
    AddTerm(w, c.factors);
    Tick(w, c.term);
    ASSERT_TRUE(w.Shown().Fitted) << w.Shown().Message;
    ASSERT_TRUE(TestDriver::ClickTab(w, "OutputPanel", "PI"));
    const Integer last = w.XBox->RowCount() - 1;
    ASSERT_TRUE(TestDriver::EditListCell(*w.XBox, 1, 2, "43.21"));
    if (c.factors.size() > 1) {
      ASSERT_TRUE(TestDriver::EditListCell(*w.XBox, 2, 2, "4.321"));
    }
    EXPECT_EQ(w.XBox->CellText(last, 2), c.derived);
    EXPECT_EQ(TestDriver::ListCells(*w.CIBox), c.intervals);
    const MultipleRegression::Intervals ci = MultipleRegression::ShowCI(w.Shown(), w.Rows(), 0.05);
    EXPECT_NEAR(ci.Estimate, c.estimate, 1e-8 * std::fabs(c.estimate));
    EXPECT_NEAR(ci.SEMean, c.seMean, 1e-8 * c.seMean);
    w.Close();
  }
}

TEST_F(MultipleRegressionWindowTest, AProductWhoseLevelWasSwappedAwayHasNoXValue) {
  auto data = OpenData(kSmall);
  auto& w = OpenOnY(data.get());
  for (const char* t : {"Constant", "x", "g:a"}) Tick(w, t);
  AddTerm(w, {"x", "g:a"});
  Tick(w, "x * g:a");
  ASSERT_FALSE(TestDriver::ListCells(*w.CIBox)[0][1].empty());
  // Option-click on g:a: no row names the product's level any more.
  TestDriver::HoldModifiers(false, true);
  TestDriver::ClickListCell(*w.ModelBox, 3, 0);
  TestDriver::ReleaseModifiers();
  ASSERT_EQ(w.ModelBox->CellText(3, 0), "g:c");
  EXPECT_EQ(SummaryLines(w).back(),
            "x * g:a names a factor that no row of the model list holds, so it has no X value.");
  EXPECT_EQ(TestDriver::ListCells(*w.CIBox), (Rows{{"CI", "", "", ""}, {"PI", "", "", ""}}));
}

TEST_F(MultipleRegressionWindowTest, CollinearTermsAndNamesThatReadAsTerms) {
  auto data = OpenData("y,x1,x2,a*b\n1,1,2,4\n3,2,4,1\n2,3,6,5\n5,4,8,2\n4,5,10,3\n");
  auto& w = OpenWindow<MultipleRegressionWindow>("AnalyseMultipleRegression", data.get());
  EXPECT_EQ(TestDriver::AlertsShown(),
            (std::vector<String>{"\"a*b\" is not offered as a term: a name holding \"*\" or \"^\" would read as a "
                                 "product or a square."}));
  EXPECT_EQ(w.ModelBox->RowCount(), 3);
  for (const char* t : {"Constant", "x1", "x2"}) Tick(w, t);
  EXPECT_EQ(SummaryLines(w), (std::vector<String>{"x2 is collinear with the terms before it."}));
  EXPECT_EQ(TestDriver::ListCells(*w.ANOVABox).size(), 1u);
  EXPECT_TRUE(TestDriver::ListCells(*w.TBox).empty());
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditResiduals"));
  EXPECT_EQ(TestDriver::AlertsShown().size(), 1u);
  EXPECT_EQ(dynamic_cast<ResidualsWindow*>(Platform::Windows::Front()), nullptr);
}

TEST_F(MultipleRegressionWindowTest, ALevelThatNoLongerExistsIsNamedNotFitted) {
  auto data = OpenData(kSmall);
  auto& w = OpenOnY(data.get());
  for (const char* t : {"Constant", "x", "g:b"}) Tick(w, t);
  ASSERT_TRUE(w.Shown().Fitted);
  // Every b becomes a in the table (observations 2, 6 and 9); Residuals
  // refits first and finds no level b.
  for (Integer row : {1, 5, 8}) ASSERT_TRUE(data->EditCell(row, 3, "a"));
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditResiduals"));
  const String message = "b is no longer a level of g: untick or remove the term g:b.";
  EXPECT_EQ(TestDriver::AlertsShown(), (std::vector<String>{message}));
  EXPECT_EQ(SummaryLines(w), (std::vector<String>{message}));
  EXPECT_TRUE(TestDriver::ListCells(*w.TBox).empty());
  EXPECT_EQ(dynamic_cast<ResidualsWindow*>(Platform::Windows::Front()), nullptr);
}

TEST_F(MultipleRegressionWindowTest, DataThatCannotBeFittedGiveAReason) {
  // Each data set with every row ticked: a message, never numbers.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"y,x\n1,2\n", "The model has 2 terms but only 1 complete cases: it cannot be fitted."},
      {"y,x\n1,\n,2\n", "No observation in the slice has a value of y and of every variable of the model."},
      {"y,x\n1,5\n2,5\n3,5\n", "x is constant over the cases used, so it is collinear with the constant."},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    auto data = OpenData(text);
    auto& w = OpenWindow<MultipleRegressionWindow>("AnalyseMultipleRegression", data.get());
    ASSERT_EQ(w.YVariableMenu->Text(), "y");
    for (Integer row = 0; row < w.ModelBox->RowCount(); ++row) TestDriver::ClickListCell(*w.ModelBox, row, 0, true);
    EXPECT_EQ(SummaryLines(w), (std::vector<String>{message}));
    EXPECT_TRUE(TestDriver::ListCells(*w.TBox).empty());
    w.Close();
  }
  // Values near the largest double fit as their scaled-down copies do:
  // summary(lm(y ~ x)) for x = 1:4, y = c(1, 3, 2, 4) gives t 0.43 and 1.89.
  auto data = OpenData("y,x\n1,1e300\n3,2e300\n2,3e300\n4,4e300\n");
  auto& w = OpenWindow<MultipleRegressionWindow>("AnalyseMultipleRegression", data.get());
  for (const char* t : {"Constant", "x"}) Tick(w, t);
  const Rows t = TestDriver::ListCells(*w.TBox);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0], (Row{"Constant", "0.5000", "1.162", "0.43", "0.7089"}));
  EXPECT_EQ((Row{t[1][3], t[1][4]}), (Row{"1.89", "0.2000"}));
  EXPECT_NEAR(w.Shown().StandardError[2], 0.42426406871192851e-300, 1e-312);
}

std::vector<double> Column(DataWindow& data, const String& name) {
  std::vector<double> values;
  const Integer c = data.VariableID(name) - 1;
  EXPECT_GE(c, 0) << name;
  for (Integer row = 0; c >= 0 && row < data.Observations; ++row) {
    const String cell = data.DataBox().Cell(row, c);
    values.push_back(cell.empty() ? std::nan("") : std::strtod(cell.c_str(), nullptr));
  }
  return values;
}

void ExpectColumn(DataWindow& data, const String& name, const std::vector<double>& expected) {
  const std::vector<double> stored = Column(data, name);
  ASSERT_EQ(stored.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (std::isnan(expected[i])) {
      EXPECT_TRUE(std::isnan(stored[i])) << name << " " << i;
    } else {
      // Stored to ten significant figures.
      EXPECT_NEAR(stored[i], expected[i], 5e-10 * std::fabs(expected[i]) + 1e-15) << name << " " << i;
    }
  }
}

TEST_F(MultipleRegressionWindowTest, ResidualsAreStudentizedAndFollowAnEditMadeSinceTheFit) {
  auto data = OpenData(kSmall);
  auto& w = OpenOnY(data.get());
  for (const char* t : {"Constant", "x"}) Tick(w, t);
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditResiduals"));
  auto* dialog = dynamic_cast<ResidualsWindow*>(Platform::Windows::Front());
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->TypeMenu->RowCount(), 4);
  EXPECT_EQ(dialog->TypeMenu->RowText(3), "Studentized");
  ASSERT_TRUE(TestDriver::PickPopUpRow(*dialog, "TypeMenu", "Studentized"));
  TestDriver::TypeInto(*dialog, "NameField", "St");
  TestDriver::PressButton(*dialog, "CreateButton");
  // rstandard(lm(y ~ x))
  ExpectColumn(*data, "St",
               {0.62925362974400062, -0.33599169870674325, 0.17854679939825944, -1.1305671403086594,
                1.1285560751629787, -1.4815641365883654, 1.667383192541548, -1.0071155403558071,
                0.43240670790085219, -0.0093918452200597108});

  // The third response is emptied in the table, which only flags the
  // window; the residuals are those of the refit without it.
  ASSERT_TRUE(data->EditCell(2, 1, ""));
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditResiduals"));
  dialog = dynamic_cast<ResidualsWindow*>(Platform::Windows::Front());
  ASSERT_NE(dialog, nullptr);
  TestDriver::TypeInto(*dialog, "NameField", "Res");
  TestDriver::PressButton(*dialog, "CreateButton");
  // residuals(lm(y ~ x, subset = -3))
  ExpectColumn(*data, "Res",
               {0.13294117647058823, -0.06, std::nan(""), -0.24588235294117647, 0.2611764705882353, -0.33176470588235296,
                0.37529411764705883, -0.21764705882352942, 0.08941176470588236, -0.0035294117647058825});
  EXPECT_EQ(TestDriver::ListCells(*w.ANOVABox).back(), (Row{"Total", "8", "300.5", "", "", ""}));
}

TEST_F(MultipleRegressionWindowTest, ManyLevelsFitWithTheirZerosLeftOut) {
  // A factor f of seven levels with 7, 6, ..., 1 observations, so g is the
  // reference: summary(lm(y ~ x + relevel(factor(f), "g"))).
  const char* rows =
      "0,a,2.8;3,a,4.5;6,a,6.2;9,a,7.4;1,a,3.6;4,a,4.8;7,a,6.5;10,b,8.45;2,b,4.15;5,b,5.85;8,b,7.05;0,b,3.25;"
      "3,b,4.95;6,c,6.4;9,c,8.1;1,c,3.8;4,c,5.5;7,c,7.2;10,d,8.65;2,d,4.85;5,d,6.05;8,d,7.75;0,e,4.2;3,e,5.4;"
      "6,e,7.1;9,f,8.55;1,f,4.75;4,g,6.7";
  String text = "x,f,y\n";
  for (const char* c = rows; *c; ++c) text += *c == ';' ? '\n' : *c;
  auto data = OpenData(text + "\n");
  auto& w = OpenOnY(data.get());
  ASSERT_EQ(w.ModelBox->RowCount(), 8);
  for (Integer row = 0; row < 8; ++row) TestDriver::ClickListCell(*w.ModelBox, row, 0, true);
  EXPECT_TRUE(w.Shown().Data.Packed);
  EXPECT_EQ(TestDriver::ListCells(*w.TBox), (Rows{{"Constant", "4.690", "0.1601", "29.30", "<0.0001"},
                                                   {"x", "0.5026", "0.009657", "52.05", "<0.0001"},
                                                   {"f:a", "-1.729", "0.1661", "-10.41", "<0.0001"},
                                                   {"f:b", "-1.418", "0.1679", "-8.45", "<0.0001"},
                                                   {"f:c", "-1.204", "0.1707", "-7.05", "<0.0001"},
                                                   {"f:d", "-1.006", "0.1750", "-5.75", "<0.0001"},
                                                   {"f:e", "-0.6307", "0.1796", "-3.51", "0.0022"},
                                                   {"f:f", "-0.5526", "0.1905", "-2.90", "0.0088"}}));
  EXPECT_EQ(TestDriver::ListCells(*w.ANOVABox), (Rows{{"Source", "df", "SS", "MS", "F", "P"},
                                                      {"Model", "7", "76.11", "10.87", "450.7", "<0.0001"},
                                                      {"Error", "20", "0.4825", "0.02413", "", ""},
                                                      {"Total", "27", "76.59", "", "", ""}}));
  EXPECT_EQ(SummaryLines(w)[0], "S = 0.1553, R-Squared = 0.9937, Adj R-Squared = 0.9915");
  double trace = 0;
  for (std::size_t i = 1; i < w.Shown().Leverages.size(); ++i) trace += w.Shown().Leverages[i];
  EXPECT_NEAR(trace, 8, 1e-12);
}

// ---- NIST StRD through the window

double Digits(double actual, double certified) {
  return actual == certified ? 16 : -std::log10(std::fabs(actual - certified) / std::fabs(certified));
}

void ExpectDigits(const MultipleRegression::Result& r, const std::vector<double>& b, const std::vector<double>& se,
                  double digits) {
  ASSERT_TRUE(r.Fitted) << r.Message;
  ASSERT_EQ(r.Estimate.size(), b.size() + 1);
  for (std::size_t k = 0; k < b.size(); ++k) {
    EXPECT_GE(Digits(r.Estimate[k + 1], b[k]), digits) << "estimate " << k;
    if (k < se.size()) {
      EXPECT_GE(Digits(r.StandardError[k + 1], se[k]), digits - 2) << "SE " << k;
    }
  }
}

// The fixture's columns as y, x1, x2, ...
std::unique_ptr<DataWindow> NistData(const std::string& file, std::size_t columns) {
  std::ifstream in(std::string(PARVEX_TEST_DATA) + "/../numerics/data/" + file);
  EXPECT_TRUE(in.good()) << file;
  String text = "y";
  for (std::size_t k = 1; k < columns; ++k) text += ",x" + std::to_string(k);
  text += "\n";
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string v;
    for (std::size_t k = 0; k < columns && fields >> v; ++k) text += (k ? "," : "") + v;
    text += "\n";
  }
  return OpenData(text);
}

TEST_F(MultipleRegressionWindowTest, NistLongley) {
  auto data = NistData("longley.txt", 7);
  auto& w = OpenWindow<MultipleRegressionWindow>("AnalyseMultipleRegression", data.get());
  ASSERT_EQ(w.YVariableMenu->Text(), "y");
  for (const char* t : {"Constant", "x1", "x2", "x3", "x4", "x5", "x6"}) Tick(w, t);
  const MultipleRegression::Result& r = w.Shown();
  ExpectDigits(r,
               {-3482258.63459582, 15.0618722713733, -0.358191792925910E-01, -2.02022980381683, -1.03322686717359,
                -0.511041056535807E-01, 1829.15146461355},
               {890420.383607373, 84.9149257747669, 0.334910077722432E-01, 0.488399681651699, 0.214274163161675,
                0.226073200069370, 455.478499142212},
               12);
  EXPECT_GE(Digits(std::sqrt(r.ResidualVariance), 304.854073561965), 12);
  // certified R-squared 0.995479004577296, F 330.285339234588
  EXPECT_EQ(SummaryLines(w)[0].substr(0, 38), "S = 304.9, R-Squared = 0.9955, Adj R-S");
  EXPECT_EQ(TestDriver::ListCells(*w.ANOVABox)[1][4], "330.3");
}

TEST_F(MultipleRegressionWindowTest, NistWampler1To5) {
  // y_i = the certified polynomial at x = 0 .. 20, plus for Wampler3-5 the
  // certified deviations scaled by 1, 100 and 10000.
  const int deviation[21] = {759,  -2048, 2048, -2048, 2523, -2048, 2048, -2048, 1838, -2048, 2048,
                             -2048, 1838, -2048, 2048, -2048, 2523, -2048, 2048, -2048, 759};
  const std::vector<double> se3 = {2152.32624678170, 2363.55173469681, 779.343524331583,
                                   101.475507550350, 5.64566512170752, 0.112324854679312};
  const double scales[] = {0, 1, 100, 10000};
  for (int set = 1; set <= 5; ++set) {
    SCOPED_TRACE(set);
    String text = "y,x,p2,p3,p4,p5\n";
    for (int i = 0; i <= 20; ++i) {
      double sum = 0, tenths = 0;
      for (int k = 0; k <= 5; ++k) {
        sum += std::pow(i, k);
        tenths += std::pow(i, k) * std::pow(10, 5 - k);
      }
      const double y = set == 1 ? sum : set == 2 ? tenths / 1e5 : sum + scales[set - 2] * deviation[i];
      char b[160];
      std::snprintf(b, sizeof b, "%.17g,%d,%d,%d,%d,%d\n", y, i, i * i, i * i * i, i * i * i * i, i * i * i * i * i);
      text += b;
    }
    auto data = OpenData(text);
    auto& w = OpenWindow<MultipleRegressionWindow>("AnalyseMultipleRegression", data.get());
    for (const char* t : {"Constant", "x", "p2", "p3", "p4", "p5"}) Tick(w, t);
    std::vector<double> b(6, 1.0), se;
    if (set == 2) b = {1, 0.1, 0.01, 0.001, 1e-4, 1e-5};
    if (set >= 3)
      for (double v : se3) se.push_back(v * scales[set - 2]);
    ExpectDigits(w.Shown(), b, se, 9);
    // An exact fit shows no t or P.
    EXPECT_EQ(TestDriver::ListCells(*w.TBox)[1][3].empty(), set <= 2);
    w.Close();
  }
}

TEST_F(MultipleRegressionWindowTest, NistFilipFromPowersBuiltInTheModelList) {
  auto data = NistData("filip.txt", 2);
  auto& w = OpenWindow<MultipleRegressionWindow>("AnalyseMultipleRegression", data.get());
  // x^2, then x * x^2, x * x * x^2, ... up to the tenth power.
  AddTerm(w, {"x1"});
  for (int k = 3; k <= 10; ++k) AddTerm(w, {"x1", w.Rows().back().Text});
  ASSERT_EQ(w.ModelBox->RowCount(), 11);
  EXPECT_EQ(w.Rows()[10].Text, "x1 * x1 * x1 * x1 * x1 * x1 * x1 * x1 * x1^2");
  for (const ModelBuilder::ModelRow& row : std::vector<ModelBuilder::ModelRow>(w.Rows())) Tick(w, row.Text);
  ExpectDigits(w.Shown(),
               {-1467.48961422980, -2772.17959193342, -2316.37108160893, -1127.97394098372, -354.478233703349,
                -75.1242017393757, -10.8753180355343, -1.06221498588947, -0.670191154593408E-01,
                -0.246781078275479E-02, -0.402962525080404E-04},
               {}, 7);
}

}  // namespace

// ---- A large data set: the fit is copied and worked out beside the main thread ----

namespace multipleregression_window_test {

using AnalysisTest::HeldWork;

// Answers events until the window's fit has come (a bounded number of turns).
void SettleFit(const MultipleRegressionWindow& w) {
  for (int turn = 0; turn < 1000 && w.Computing(); ++turn) {
    TestDriver::Settle();
    Platform::Background::WaitForAll();
  }
  TestDriver::Settle();
}

// The fit the window shows is the one the data set itself gives for the rows
// the window holds (with their means) and no fit before, in the data set's
// own variable numbers.
void ExpectTheFitOfTheData(const MultipleRegressionWindow& w, DataWindow& data) {
  const MultipleRegression::Result expected =
      MultipleRegression::Compute(data, MultipleRegression::SettingsFrom(data, "y", w.Rows(), {}));
  const MultipleRegression::Result& shown = w.Shown();
  ASSERT_TRUE(expected.Fitted) << expected.Message;
  EXPECT_TRUE(shown.Fitted);
  EXPECT_EQ(shown.TRows, expected.TRows);
  EXPECT_EQ(shown.AnovaRows, expected.AnovaRows);
  EXPECT_EQ(shown.XRows, expected.XRows);
  EXPECT_EQ(shown.Summary, expected.Summary);
  EXPECT_EQ(shown.ModelEstimates, expected.ModelEstimates);
  EXPECT_EQ(shown.ResponseId, expected.ResponseId);
  EXPECT_EQ(shown.Record.Response, expected.ResponseId);
  EXPECT_EQ(shown.Data.Map, expected.Data.Map);
  EXPECT_EQ(shown.Model.Model.DataSet, &data);
  ASSERT_EQ(shown.Model.Model.Variable.size(), expected.Model.Model.Variable.size());
  for (std::size_t k = 1; k < expected.Model.Model.Variable.size(); ++k)
    EXPECT_EQ(shown.Model.Model.Variable[k].Element, expected.Model.Model.Variable[k].Element) << k;
  EXPECT_EQ(TestDriver::ListCells(*w.TBox), expected.TRows);
}

TEST_F(MultipleRegressionWindowTest, ALargeFitIsWorkedOutBesideWhileTheWindowAnswersAndANewTickReplacesIt) {
  auto data = AnalysisTest::LargeData();
  HeldWork held;
  auto& w = OpenWindow<MultipleRegressionWindow>("AnalyseMultipleRegression", data.get());
  // At work: no tables of other choices, the pointer says so, and the
  // window takes the next choices at once.
  EXPECT_TRUE(w.Computing());
  EXPECT_TRUE(w.ShowsWorking());
  EXPECT_TRUE(TestDriver::ListCells(*w.ANOVABox).empty());
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "YVariableMenu", "y"));
  // A level of g, and x with cells that are no numbers: the copy numbers
  // the variables otherwise than the data set.
  for (const char* t : {"Constant", "z", "x", "g:q"}) Tick(w, t);
  EXPECT_TRUE(TestDriver::ListCells(*w.TBox).empty());
  AnalysisTest::ReleaseAndExpectTheWorkReplaced(w, held);
  TestDriver::Settle();
  ExpectTheFitOfTheData(w, *data);
  EXPECT_EQ(w.Shown().ResponseId, data->ContinuousID("y"));
}

// What every tab shows: the lists' cells and the summary below the t table.
std::vector<Rows> EveryTab(MultipleRegressionWindow& w) {
  std::vector<Rows> tabs;
  for (const Platform::GridList* list : {w.ModelBox, w.TBox, w.ANOVABox, w.XBox, w.CIBox})
    tabs.push_back(TestDriver::ListCells(*list));
  tabs.push_back({{TestDriver::LabelText(w, "RegressionText")}});
  return tabs;
}

// The same choices in a window that works beside and in one that works
// directly: the tabs show the same after each, the means of the model
// list, a partial F test from the fit before and the intervals at an X
// value typed included.
TEST_F(MultipleRegressionWindowTest, EveryTabOfALargeFitShowsWhatTheFitWorkedOutDirectlyShows) {
  auto data = AnalysisTest::LargeData();
  AnalysisTest::TickSlice slice("g", {"p", "q"});
  data->AddSlice(&slice);
  data->UpdateSliced();
  auto steps = [&](bool beside) -> std::vector<std::vector<Rows>> {
    BesideWork::From = beside ? AnalysisTest::kLargeData : BesideWork::kFrom;
    auto& w = OpenWindow<MultipleRegressionWindow>("AnalyseMultipleRegression", data.get());
    std::vector<std::vector<Rows>> shown;
    auto step = [&](const std::function<void()>& act) {
      act();
      EXPECT_EQ(w.Computing(), beside);
      SettleFit(w);
      shown.push_back(EveryTab(w));
    };
    step([] {});
    step([&] { ASSERT_TRUE(TestDriver::PickPopUpRow(w, "YVariableMenu", "y")); });
    step([&] { Tick(w, "Constant"); });
    step([&] { Tick(w, "x"); });
    step([&] { Tick(w, "g:q"); });
    EXPECT_TRUE(TestDriver::ClickTab(w, "OutputPanel", "PI"));
    EXPECT_TRUE(TestDriver::EditListCell(*w.XBox, 1, 2, "250"));
    shown.push_back(EveryTab(w));
    BesideWork::From = BesideWork::kFrom;
    w.Close();
    return shown;
  };
  const auto beside = steps(true);
  const auto direct = steps(false);
  ASSERT_EQ(beside.size(), direct.size());
  for (std::size_t k = 0; k < direct.size(); ++k) EXPECT_EQ(beside[k], direct[k]) << "after step " << k;
  // The last fit tests itself against the one before, and predicts.
  EXPECT_NE(direct[4][5][0][0].find("Partial F Test"), String::npos);
  EXPECT_NE(direct.back()[4][0][1], "");
  data->RemoveSlice(1);
}

TEST_F(MultipleRegressionWindowTest, CopyAndResidualsDuringALargeFitTakeTheFitOfTheChoicesShown) {
  auto data = AnalysisTest::LargeData();
  HeldWork held;
  auto& w = OpenOnY(data.get());
  for (const char* t : {"Constant", "z"}) Tick(w, t);
  ASSERT_TRUE(w.Computing());
  held.released = true;
  ASSERT_TRUE(TestDriver::ClickTab(w, "OutputPanel", "t"));
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  EXPECT_FALSE(w.Computing());
  ASSERT_EQ(w.TBox->RowCount(), 2);
  EXPECT_NE(TestDriver::ClipboardText().find(w.TBox->CellText(1, 1)), String::npos);
  ExpectTheFitOfTheData(w, *data);
  // Residuals while the fit with x is under way are those of that fit.
  Tick(w, "x");
  ASSERT_TRUE(w.Computing());
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditResiduals"));
  EXPECT_FALSE(w.Computing());
  EXPECT_EQ(w.TBox->RowCount(), 3);
  auto* dialog = dynamic_cast<ResidualsWindow*>(Platform::Windows::Front());
  ASSERT_NE(dialog, nullptr);
  TestDriver::TypeInto(*dialog, "NameField", "Res");
  TestDriver::PressButton(*dialog, "CreateButton");
  const RegressionAnalysis::ResidualColumns expected = MultipleRegression::ResidualsNow(
      *data, MultipleRegression::SettingsFrom(*data, "y", w.Rows(), {}));
  ASSERT_TRUE(expected.Message.empty());
  const Integer res = data->ContinuousID("Res");
  ASSERT_GT(res, 0);
  for (Integer i = 1; i <= data->Observations; i += 97)
    EXPECT_EQ(data->IsPresent(res, i), data->IsPresent(data->ContinuousID("x"), i)) << i;
}

// Each fit beside reads a copy that numbers its variables as it names them:
// adding a to a model of c's level gives c another number in the second
// copy than in the first. The partial F test still finds the first model
// within the second, as the fits worked out directly do.
TEST_F(MultipleRegressionWindowTest, ThePartialFTestKnowsItsTermsWhateverTheCopiesNumberThem) {
  String text = "y,a,c\n";
  for (Integer i = 1; i <= AnalysisTest::kLargeData; ++i)
    text += std::to_string(i % 17 + (i % 5) * 0.5) + "," + std::to_string(i % 13) + "," +
            (i % 5 < 2 ? "u" : i % 5 < 4 ? "v" : "w") + "\n";
  auto data = OpenData(text);
  auto summary = [&](bool beside) {
    BesideWork::From = beside ? AnalysisTest::kLargeData : BesideWork::kFrom;
    auto& w = OpenOnY(data.get());
    for (const char* t : {"Constant", "c:u", "a"}) {
      Tick(w, t);
      SettleFit(w);
    }
    const std::vector<String> lines = SummaryLines(w);
    BesideWork::From = BesideWork::kFrom;
    w.Close();
    TestDriver::Settle();
    return lines;
  };
  const std::vector<String> beside = summary(true), direct = summary(false);
  ASSERT_EQ(direct.size(), 2u);
  EXPECT_NE(direct[1].find("Partial F Test"), String::npos) << direct[1];
  EXPECT_EQ(beside, direct);
}

TEST_F(MultipleRegressionWindowTest, ClosingTheWindowStopsTheWorkOfItsFit) {
  auto data = AnalysisTest::LargeData();
  HeldWork held;
  OpenWindow<MultipleRegressionWindow>("AnalyseMultipleRegression", data.get());
  AnalysisTest::ExpectClosingStopsTheWork(held);
}

// The copy of a large data set is made a part at each turn of the event
// loop; a cell edited in between is in the fit, not the value before it.
TEST_F(MultipleRegressionWindowTest, ACellEditedWhileTheDataAreCopiedIsInTheFit) {
  auto data = AnalysisTest::LargeData();
  MultipleRegressionWindow::CellsCopiedAtOnce = 50;
  HeldWork held;
  auto& w = OpenOnY(data.get());
  Tick(w, "Constant");
  TestDriver::Settle();
  // Still copying: no work has started.
  ASSERT_TRUE(w.Computing());
  EXPECT_EQ(held.started.load(), 0);
  ASSERT_TRUE(data->EditCell(0, data->VariableID("y") - 1, "50000"));
  held.released = true;
  SettleFit(w);
  MultipleRegressionWindow::CellsCopiedAtOnce = BesideWork::PartCopy::kCopyStep;
  ASSERT_FALSE(w.Computing());
  ExpectTheFitOfTheData(w, *data);
}

}  // namespace multipleregression_window_test
