// The Regression window as a user drives it: opened from Analyze >
// "Regression", variables and fits picked in its pop-ups, a value typed into
// the Predict tab, every shown number compared with R (the values of
// regression_reference.py), Edit > Copy per tab, Edit > Swap Axes and
// Edit > Residuals... into the data table; NIST Norris and Pontius through
// the window.

#include "analysis/regressionwindow.h"

#include <chrono>
#include <cmath>
#include <optional>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "analysis/residualswindow.h"
#include "data/columnwriter.h"
#include "data/datatablewindow.h"
#include "edit/orderwindow.h"
#include "analysis_support.h"
#include "app/parvex.h"
#include "platform/text.h"
#include "platform/textroom.h"
#include "platform/window.h"
#include "plot/graphs.h"
#include "support/driver.h"
#include "support/fixture.h"
#include "support/textfit.h"

namespace regression_window_test {

using AnalysisTest::OpenData;
using Rows = std::vector<std::vector<String>>;
using TestDriver::OpenWindow;

// y = c(2.3, 4.1, 6.2, 7.9, 10.4, 11.8, 14.5, 15.9, 18.2, 20.1), x = 1:10
const char* const kSmall =
    "x,y,z,g\n1,2.3,5,a\n2,4.1,3,b\n3,6.2,8,a\n4,7.9,1,c\n5,10.4,9,a\n6,11.8,2,b\n7,14.5,7,a\n8,15.9,4,c\n"
    "9,18.2,6,b\n10,20.1,10,a\n";

// The lines of the prediction area (it reads back with its own line breaks).
std::vector<String> AreaLines(const RegressionWindow& w) {
  std::vector<String> lines;
  String line;
  for (char c : w.PredictionField->Text()) {
    if (c == '\r' || c == '\n') {
      if (!line.empty()) lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

String Joined(const std::vector<String>& lines) {
  String text;
  for (const String& l : lines) text += l + Platform::LineEnd();
  return text;
}

class RegressionWindowTest : public GuiTest {
 protected:
  void SetUp() override {
    App();
    GuiTest::SetUp();
  }
  // The window on kSmall with y on x.
  RegressionWindow& OpenOnYX(DataWindow* data) {
    auto& w = OpenWindow<RegressionWindow>("AnalyseRegression", data);
    EXPECT_TRUE(TestDriver::PickPopUpRow(w, "ResponseMenu", "y"));
    EXPECT_TRUE(TestDriver::PickPopUpRow(w, "PredictorMenu", "x"));
    return w;
  }
  // Types the value to predict at into its field on the "Predict" tab.
  static void TypePrediction(RegressionWindow& w, const String& text) {
    ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", "Predict"));
    TestDriver::TypeInto(w, "PredictField", text);
  }
};

// Every value of the ANOVA table shows whole, its P of "<0.0001" too.
TEST_F(RegressionWindowTest, TheAnovaTableShowsEveryValueWhole) {
  auto data = OpenData(kSmall);
  auto& w = OpenOnYX(data.get());
  ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", "ANOVA"));
  EXPECT_EQ(w.ANOVABox->CellText(1, 5), "<0.0001");
  EXPECT_EQ(TextFit::CutTexts(*w.ANOVABox), std::vector<String>{});
}

TEST_F(RegressionWindowTest, OpensOnTheNextContinuousVariable) {
  auto data = OpenData(kSmall);
  auto& w = OpenWindow<RegressionWindow>("AnalyseRegression", data.get());
  EXPECT_EQ(w.Title(), "Regression");
  EXPECT_EQ(w.ResponseMenu->RowCount(), 3);  // x, y, z: g is a grouping variable
  EXPECT_EQ(w.ResponseMenu->Text(), "x");
  EXPECT_EQ(w.PredictorMenu->Text(), "y");
  EXPECT_EQ(w.FitMenu->Text(), "Linear");
  EXPECT_EQ(w.MethodPanel->ShownCaption(), "Fit");
  EXPECT_EQ(TestDriver::LabelText(w, "PredictText"), "Predict x for y:");
  for (const char* item : {"FileClose", "EditCopy", "EditResiduals", "EditSwapAxes"})
    EXPECT_TRUE(TestDriver::MenuItemEnabled(item)) << item;

  // A first column "Observation" is passed over; with two variables the
  // predictor wraps round to it.
  auto obs = OpenData("Observation,v\n1,3\n2,5\n3,4\n");
  auto& o = OpenWindow<RegressionWindow>("AnalyseRegression", obs.get());
  EXPECT_EQ(o.ResponseMenu->Text(), "v");
  EXPECT_EQ(o.PredictorMenu->Text(), "Observation");
}

// Every fit of "Fit:" on y and x, with the prediction at x = 5.5.
struct FitCase {
  const char* Fit;
  Rows Coefficients;  // FitBox rows after the titles
  const char* Equation;
  Rows Anova;         // the predictor, "Error" and "Total" rows
  const char* S;
  const char* RSquared;
  std::vector<String> Prediction;
};

TEST_F(RegressionWindowTest, EveryFitAsSummaryOfLmAndPredictIntervals) {
  // summary(lm(y ~ poly(x, d, raw = TRUE))), confint(fit), anova(fit),
  // predict(fit, data.frame(x = 5.5), se.fit = TRUE, interval = "confidence"/"prediction");
  // "Linear (0,0)" is lm(y ~ x + 0).
  const std::vector<FitCase> cases = {
      {"Linear",
       {{"Constant", "0.1867", "0.1635", "1.14", "0.2865", "(-0.1903, 0.5636)"},
        {"x", "1.992", "0.02634", "75.60", "<0.0001", "(1.931, 2.052)"}},
       "y = 0.1867 + 1.992 x",
       {{"x", "1", "327.2", "327.2", "5715", "<0.0001"}, {"Error", "8", "0.4581", "0.05726", "", ""},
        {"Total", "9", "327.7", "", "", ""}},
       "0.2393",
       "0.9986",
       {"y = 11.14", "SE Mean: 0.07567", "SE Prediction: 0.2510", "95% CI: (10.97, 11.31)", "95% PI: (10.56, 11.72)"}},
      {"Quadratic",
       {{"Constant", "0.2617", "0.2988", "0.88", "0.4103", "(-0.4450, 0.9683)"},
        {"x", "1.954", "0.1248", "15.66", "<0.0001", "(1.659, 2.249)"},
        {"x^2", "0.003409", "0.01106", "0.31", "0.7668", "(-0.02274, 0.02956)"}},
       "y = 0.2617 + 1.954 x + 0.003409 x^2",
       {{"x", "2", "327.2", "163.6", "2534", "<0.0001"}, {"Error", "7", "0.4519", "0.06456", "", ""},
        {"Total", "9", "327.7", "", "", ""}},
       "0.2541",
       "0.9986",
       {"y = 11.11", "SE Mean: 0.1216", "SE Prediction: 0.2817", "95% CI: (10.82, 11.40)", "95% PI: (10.45, 11.78)"}},
      {"Cubic",
       {{"Constant", "0.4400", "0.5247", "0.84", "0.4339", "(-0.8439, 1.724)"},
        {"x", "1.796", "0.3933", "4.57", "0.0038", "(0.8335, 2.758)"},
        {"x^2", "0.03770", "0.08112", "0.46", "0.6585", "(-0.1608, 0.2362)"},
        {"x^3", "-0.002078", "0.004865", "-0.43", "0.6841", "(-0.01398, 0.009825)"}},
       "y = 0.4400 + 1.796 x + 0.03770 x^2 - 0.002078 x^3",
       {{"x", "3", "327.2", "109.1", "1492", "<0.0001"}, {"Error", "6", "0.4386", "0.07310", "", ""},
        {"Total", "9", "327.7", "", "", ""}},
       "0.2704",
       "0.9987",
       {"y = 11.11", "SE Mean: 0.1294", "SE Prediction: 0.2997", "95% CI: (10.80, 11.43)", "95% PI: (10.38, 11.85)"}},
      {"Quartic",
       {{"Constant", "0.6250", "0.9732", "0.64", "0.5490", "(-1.877, 3.127)"},
        {"x", "1.559", "1.097", "1.42", "0.2146", "(-1.261, 4.378)"},
        {"x^2", "0.1245", "0.3799", "0.33", "0.7564", "(-0.8521, 1.101)"},
        {"x^3", "-0.01394", "0.05077", "-0.27", "0.7946", "(-0.1444, 0.1166)"},
        {"x^4", "0.0005390", "0.002295", "0.23", "0.8236", "(-0.005360, 0.006438)"}},
       "y = 0.6250 + 1.559 x + 0.1245 x^2 - 0.01394 x^3 + 0.0005390 x^4",
       {{"x", "4", "327.2", "81.81", "942.9", "<0.0001"}, {"Error", "5", "0.4338", "0.08676", "", ""},
        {"Total", "9", "327.7", "", "", ""}},
       "0.2945",
       "0.9987",
       {"y = 11.14", "SE Mean: 0.1792", "SE Prediction: 0.3448", "95% CI: (10.68, 11.60)", "95% PI: (10.25, 12.02)"}},
      {"Linear (0,0)",
       {{"x", "2.018", "0.01240", "162.76", "<0.0001", "(1.990, 2.046)"}},
       "y = 2.018 x",
       {{"x", "1", "1568", "1568", "26490", "<0.0001"}, {"Error", "9", "0.5327", "0.05919", "", ""},
        {"Total", "10", "1569", "", "", ""}},
       "0.2433",
       "0.9997",
       {"y = 11.10", "SE Mean: 0.06820", "SE Prediction: 0.2527", "95% CI: (10.95, 11.25)", "95% PI: (10.53, 11.67)"}},
  };
  auto data = OpenData(kSmall);
  auto& w = OpenOnYX(data.get());
  TypePrediction(w, "5.5");
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.Fit);
    ASSERT_TRUE(TestDriver::PickPopUpRow(w, "FitMenu", c.Fit));
    Rows fit = {{"", "Estimate", "SE", "T", "P", "CI"}};
    fit.insert(fit.end(), c.Coefficients.begin(), c.Coefficients.end());
    EXPECT_EQ(TestDriver::ListCells(*w.FitBox), fit);
    Rows anova = {{"Source", "df", "SS", "MS", "F", "P"}};
    anova.insert(anova.end(), c.Anova.begin(), c.Anova.end());
    EXPECT_EQ(TestDriver::ListCells(*w.ANOVABox), anova);
    EXPECT_EQ(TestDriver::LabelText(w, "FitText"), c.Equation);
    EXPECT_EQ(TestDriver::LabelText(w, "SText"), String("Residual error = ") + c.S);
    EXPECT_EQ(TestDriver::LabelText(w, "RSText"), String("R-squared = ") + c.RSquared);
    // The typed value stays across a change of fit.
    EXPECT_EQ(AreaLines(w), c.Prediction);
  }
}

TEST_F(RegressionWindowTest, ConfidenceLevelChangesOnlyIntervals) {
  auto data = OpenData(kSmall);
  auto& w = OpenOnYX(data.get());
  TypePrediction(w, "5.5");
  ASSERT_TRUE(data->SetConfidenceLevel("99%"));
  // confint(fit, level = 0.99); predict(..., level = 0.99)
  const Rows cells = TestDriver::ListCells(*w.FitBox);
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[1], (std::vector<String>{"Constant", "0.1867", "0.1635", "1.14", "0.2865", "(-0.3618, 0.7351)"}));
  EXPECT_EQ(cells[2][5], "(1.903, 2.080)");
  EXPECT_EQ(AreaLines(w), (std::vector<String>{"y = 11.14", "SE Mean: 0.07567", "SE Prediction: 0.2510",
                                               "99% CI: (10.89, 11.39)", "99% PI: (10.30, 11.98)"}));
}

// A response the same in every row: every fit has the slope (and higher
// terms) 0, and its equation reads as the constant alone.
TEST_F(RegressionWindowTest, AConstantResponseReadsAsItsConstant) {
  auto data = OpenData("v,w,z\n3,1,0\n3,2,0\n3,3,0\n3,4,0\n3,5,0\n3,6,0\n3,7,0\n3,8,0\n3,9,0\n");
  auto& w = OpenWindow<RegressionWindow>("AnalyseRegression", data.get());
  struct Case {
    const char* response;
    const char* fit;
    const char* equation;
  };
  const Case cases[] = {
      {"v", "Linear", "v = 3.000"},
      {"v", "Quadratic", "v = 3.000"},
      {"z", "Linear (0,0)", "z = 0"},
  };
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "PredictorMenu", "w"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fit);
    ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ResponseMenu", c.response));
    ASSERT_TRUE(TestDriver::PickPopUpRow(w, "FitMenu", c.fit));
    EXPECT_EQ(TestDriver::LabelText(w, "FitText"), c.equation);
  }
}

TEST_F(RegressionWindowTest, TypedTextThatIsNoNumberAndPairsWithoutAFit) {
  auto data = OpenData("x,y,w\n1,3,2\n2,5,2\n3,4,2\n4,6,\n");
  auto& w = OpenWindow<RegressionWindow>("AnalyseRegression", data.get());
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ResponseMenu", "y"));
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "PredictorMenu", "x"));
  TypePrediction(w, "1,5");
  const std::vector<String> lines = AreaLines(w);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "\"1,5\" is not a number.");

  // w has a single value among the complete pairs: no fit, said so; the
  // typed value is emptied with the change of predictor.
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "PredictorMenu", "w"));
  EXPECT_EQ(w.PredictField->Text(), "");
  EXPECT_EQ(TestDriver::LabelText(w, "FitText"), "w has a single value: no fit can be made.");
  EXPECT_TRUE(TestDriver::ListCells(*w.FitBox).empty());
  const Rows anova = TestDriver::ListCells(*w.ANOVABox);
  ASSERT_EQ(anova.size(), 1u);
  EXPECT_EQ(anova[0][0], "w has a single value: no fit can be made.");
  EXPECT_EQ(TestDriver::LabelText(w, "PredictText"), "Predict y for w:");
  TypePrediction(w, "2");
  ASSERT_EQ(AreaLines(w).size(), 1u);
  EXPECT_EQ(AreaLines(w)[0], "w has a single value: no fit can be made.");
  // Residuals need a fit of the pair: a message, and no dialog.
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditResiduals"));
  EXPECT_EQ(TestDriver::AlertsShown(),
            (std::vector<String>{"There is no fit of y on w to take residuals from."}));
  EXPECT_EQ(dynamic_cast<ResidualsWindow*>(Platform::Windows::Front()), nullptr);
}

TEST_F(RegressionWindowTest, APredictorOfAnySizeGivesTheSameTestsAndPredictions) {
  // summary(lm(y ~ x)) and predict(fit, data.frame(x = 2.5), interval = ...)
  // for x = 1:4, y = c(1, 3, 2, 4); here x is 1:4 times 10^300 or 10^-300.
  for (const char* power : {"e300", "e-300"}) {
    SCOPED_TRACE(power);
    String text = "y,x\n";
    const char* ys[] = {"1", "3", "2", "4"};
    for (int i = 0; i < 4; ++i) text += String(ys[i]) + "," + std::to_string(i + 1) + power + "\n";
    auto data = OpenData(text);
    auto& w = OpenWindow<RegressionWindow>("AnalyseRegression", data.get());
    ASSERT_EQ(w.PredictorMenu->Text(), "x");
    const Rows fit = TestDriver::ListCells(*w.FitBox);
    ASSERT_EQ(fit.size(), 3u);
    EXPECT_EQ(fit[1], (std::vector<String>{"Constant", "0.5000", "1.162", "0.43", "0.7089", "(-4.499, 5.499)"}));
    EXPECT_EQ((std::vector<String>{fit[2][3], fit[2][4]}), (std::vector<String>{"1.89", "0.2000"}));
    // Every cell shows whole, the slope's exponent and its interval too.
    EXPECT_EQ(TextFit::CutTexts(*w.FitBox), std::vector<String>{});
    const double unit = std::strtod((String("1") + power).c_str(), nullptr);
    EXPECT_NEAR(w.Shown().Coefficient(2) * unit, 0.8, 1e-12);
    TypePrediction(w, String("2.5") + power);
    EXPECT_EQ(AreaLines(w), (std::vector<String>{"y = 2.500", "SE Mean: 0.4743", "SE Prediction: 1.061",
                                                 "95% CI: (0.4591, 4.541)", "95% PI: (-2.064, 7.064)"}));
    w.Close();
  }
}

// Long headings with units and estimates of every size: every column of the
// Fit list, its intervals last, and of the analysis of variance shows whole
// without scrolling across, for each pair and each fit, on a screen of 1280
// by 800 and of 1600 by 1000; the window widens for it and stays on the
// screen.
TEST_F(RegressionWindowTest, TheFitListShowsItsColumnsWholeForLongHeadings) {
  auto data = OpenData(
      "Name,Savings ratio (%),Pop under 15 (%),Income per head (USD),Income growth (%)\n"
      "Australia,11.43,29.35,2329.68,2.87\nAustria,12.07,23.32,1507.99,3.93\nBelgium,13.17,23.80,2108.47,3.82\n"
      "Bolivia,5.75,41.89,189.13,0.22\nBrazil,12.88,42.19,728.47,4.56\nCanada,8.79,31.72,2982.88,2.43\n"
      "Chile,0.60,39.74,662.86,2.67\nChina,11.90,44.75,289.52,6.51\nColombia,4.98,46.64,276.65,3.08\n"
      "Denmark,16.85,24.42,2496.53,3.99\nEcuador,3.59,46.31,287.77,2.19\nFinland,11.24,27.84,1681.25,4.32\n");
  const char* const variables[] = {"Savings ratio (%)", "Pop under 15 (%)", "Income per head (USD)",
                                   "Income growth (%)"};
  for (const Platform::PixelRect screen : {Platform::PixelRect{0, 0, 1280, 800}, Platform::PixelRect{0, 0, 1600, 1000}}) {
    const AnalysisTest::PretendedScreen pretended(screen.Width, screen.Height);
    auto& w = OpenWindow<RegressionWindow>("AnalyseRegression", data.get());
    for (const char* response : variables)
      for (const char* predictor : variables)
        for (const char* fit : {"Linear", "Quadratic", "Cubic", "Quartic", "Linear (0,0)"}) {
          if (String(response) == predictor) continue;
          ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ResponseMenu", response));
          ASSERT_TRUE(TestDriver::PickPopUpRow(w, "PredictorMenu", predictor));
          ASSERT_TRUE(TestDriver::PickPopUpRow(w, "FitMenu", fit));
          TestDriver::Settle();
          for (const Platform::GridList* list : {w.FitBox, w.ANOVABox})
            EXPECT_EQ(TextFit::CutTexts(*list), std::vector<String>{})
                << list->Name() << ": " << response << " on " << predictor << ", " << fit << ", a screen "
                << screen.Width << " wide";
          EXPECT_LE(w.Frame().Left + w.Frame().Width, screen.Width);
        }
    w.Close();
  }
}

// A fit that cannot be made (y on itself, where values of both signs near
// the largest double leave no solvable system) says why, in words that
// show whole.
TEST_F(RegressionWindowTest, TheMessageWhyNoFitCanBeMadeShowsWhole) {
  auto data = OpenData("y,x\n1e308,1\n-1e308,2\n1,3\n2,4\n3,5\n");
  auto& w = OpenWindow<RegressionWindow>("AnalyseRegression", data.get());
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "PredictorMenu", "y"));
  EXPECT_EQ(TestDriver::LabelText(w, "FitText"),
            "A linear fit of y on y cannot be made from these values (too few distinct values of y, or too "
            "ill-conditioned).");
  EXPECT_TRUE(w.FitText->TextFits());
  EXPECT_EQ(TextFit::CutTexts(*w.FitBox), std::vector<String>{});
}

// The message why there is no fit, naming two long headings, reads whole in
// the ANOVA list as on the Fit tab: broken between words into rows that
// each span the list, in the window at its first size and narrowed.
TEST_F(RegressionWindowTest, AMessageNamingLongHeadingsReadsWholeInTheAnovaList) {
  const String exercise = "Number of hours per week spent on physical exercise outside of work";
  auto data = OpenData("Systolic blood pressure (mmHg)," + exercise + "\n120,\n,6\n130,\n,7\n");
  const String why = "No observation in the slice has values of both Systolic blood pressure (mmHg) and " + exercise + ".";
  for (const bool narrowed : {false, true}) {
    SCOPED_TRACE(narrowed ? "narrowed" : "first size");
    auto& w = OpenWindow<RegressionWindow>("AnalyseRegression", data.get());
    if (narrowed) {
      // The window reopens on the pair it showed; the user narrows it, and
      // the lines break again once the resizing has stopped.
      w.SetSize(w.Width() * 3 / 4, w.Height());
      for (const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
           std::chrono::steady_clock::now() < end;) {
        TestDriver::Settle();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ResponseMenu", "Systolic blood pressure (mmHg)"));
    ASSERT_TRUE(TestDriver::PickPopUpRow(w, "PredictorMenu", exercise));
    EXPECT_EQ(TestDriver::LabelText(w, "FitText"), why);
    ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", "ANOVA"));
    String read;
    const Rows anova = TestDriver::ListCells(*w.ANOVABox);
    for (std::size_t r = 0; r < anova.size(); ++r) {
      read += (r ? " " : "") + anova[r][0];
      EXPECT_TRUE(w.ANOVABox->RowSpansColumns(static_cast<Integer>(r))) << r;
    }
    EXPECT_EQ(read, why);
    EXPECT_EQ(TextFit::CutTexts(*w.ANOVABox), std::vector<String>{});
    EXPECT_LE(Platform::ListHeightFor(static_cast<Integer>(anova.size()), true), w.ANOVABox->Height());
    w.Close();
  }
}

// A response too small for its squares (down to subnormal values) gets no
// fit and says why, rather than an exact fit of residual error 0; one small
// but within reach keeps R's tests of y = c(1, 3, 2, 4) on x = 1:4.
TEST_F(RegressionWindowTest, AResponseTooSmallForItsSquaresSaysWhy) {
  struct Case {
    const char* power;
    bool fitted;
  };
  for (const Case& c : {Case{"e-140", true}, Case{"e-200", false}, Case{"e-316", false}}) {
    SCOPED_TRACE(c.power);
    String text = "y,x\n";
    const char* ys[] = {"1", "3", "2", "4"};
    for (int i = 0; i < 4; ++i) text += String(ys[i]) + c.power + "," + std::to_string(i + 1) + "\n";
    auto data = OpenData(text);
    auto& w = OpenWindow<RegressionWindow>("AnalyseRegression", data.get());
    ASSERT_EQ(w.ResponseMenu->Text(), "y");
    const Rows fit = TestDriver::ListCells(*w.FitBox);
    if (c.fitted) {
      ASSERT_EQ(fit.size(), 3u);
      EXPECT_EQ((std::vector<String>{fit[2][3], fit[2][4]}), (std::vector<String>{"1.89", "0.2000"}));
    } else {
      EXPECT_TRUE(fit.empty());
      const String why = "y varies too little for its squares to be held: no fit can be made.";
      EXPECT_EQ(TestDriver::LabelText(w, "FitText"), why);
      EXPECT_TRUE(w.FitText->TextFits());
      ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", "ANOVA"));
      const Rows anova = TestDriver::ListCells(*w.ANOVABox);
      ASSERT_EQ(anova.size(), 1u);
      EXPECT_EQ(anova[0][0], why);
      EXPECT_TRUE(w.ANOVABox->RowSpansColumns(0));
      EXPECT_TRUE(TextFit::CutTexts(*w.ANOVABox).empty());
    }
    w.Close();
  }
}

TEST_F(RegressionWindowTest, SwapAxesExchangesTheVariablesAndEmptiesTheTypedValue) {
  auto data = OpenData(kSmall);
  auto& w = OpenOnYX(data.get());
  TypePrediction(w, "5.5");
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditSwapAxes"));
  EXPECT_EQ(w.ResponseMenu->Text(), "x");
  EXPECT_EQ(w.PredictorMenu->Text(), "y");
  EXPECT_EQ(w.PredictField->Text(), "");
  EXPECT_TRUE(AreaLines(w).empty());
  // lm(x ~ y)
  EXPECT_EQ(TestDriver::LabelText(w, "FitText"), "x = -0.08591 + 0.5014 y");
}

TEST_F(RegressionWindowTest, CopyTakesTheShownTab) {
  auto data = OpenData(kSmall);
  auto& w = OpenOnYX(data.get());
  TypePrediction(w, "5.5");
  const String& e = Platform::LineEnd();
  ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", "Fit"));
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  EXPECT_EQ(TestDriver::ClipboardText(),
            "y = 0.1867 + 1.992 x" + e + "\tEstimate\tSE\tT\tP\tCI" + e +
                "Constant\t0.1867\t0.1635\t1.14\t0.2865\t(-0.1903, 0.5636)" + e +
                "x\t1.992\t0.02634\t75.60\t<0.0001\t(1.931, 2.052)" + e + "Residual error = 0.2393" + e);
  TestDriver::HoldModifiers(true);
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  TestDriver::ReleaseModifiers();
  EXPECT_EQ(TestDriver::ClipboardText(),
            "y = 0.1867 + 1.992 x" + e + " & Estimate & SE & T & P & CI \\\\" + e +
                "Constant & 0.1867 & 0.1635 & 1.14 & 0.2865 & (-0.1903, 0.5636) \\\\" + e +
                "x & 1.992 & 0.02634 & 75.60 & <0.0001 & (1.931, 2.052) \\\\" + e + "Residual error = 0.2393" + e);
  ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", "Predict"));
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  EXPECT_EQ(TestDriver::ClipboardText(),
            "Predict y for x: 5.5" + e +
                Joined({"y = 11.14", "SE Mean: 0.07567", "SE Prediction: 0.2510", "95% CI: (10.97, 11.31)",
                        "95% PI: (10.56, 11.72)"}));
  ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", "ANOVA"));
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  EXPECT_EQ(TestDriver::ClipboardText(), "Source\tdf\tSS\tMS\tF\tP" + e + "x\t1\t327.2\t327.2\t5715\t<0.0001" + e +
                                             "Error\t8\t0.4581\t0.05726\t\t" + e + "Total\t9\t327.7\t\t\t" + e);
}

// The values in a stored column, NaN for an empty cell.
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

TEST_F(RegressionWindowTest, ResidualsOfTheDataAsTheyStandGoIntoTheTable) {
  // kSmall with the fourth predictor value missing and the last observation
  // outside the slice: it still gets the fit of the slice's line.
  auto data = OpenData(
      "x,y,k\n1,2.3,in\n2,4.1,in\n3,6.2,in\n,7.9,in\n5,10.4,in\n6,11.8,in\n7,14.5,in\n8,15.9,in\n9,18.2,in\n"
      "10,20.1,out\n");
  AnalysisTest::TickSlice slice("k", {"in"});
  data->AddSlice(&slice);
  data->UpdateSliced();
  auto& w = OpenOnYX(data.get());
  EXPECT_EQ(TestDriver::LabelText(w, "FitText"), "y = 0.2425 + 1.987 x");
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditResiduals"));
  auto* dialog = dynamic_cast<ResidualsWindow*>(Platform::Windows::Front());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->TypeMenu->RowCount(), 3);  // no studentized residuals here
  TestDriver::TypeInto(*dialog, "NameField", "Res");
  TestDriver::PressButton(*dialog, "CreateButton");
  // residuals(lm(y ~ x, subset = k == "in")); the 10th: 20.1 - predict(fit, data.frame(x = 10))
  const std::vector<double> expected = {0.07070063694267516,  -0.11613588110403397, -0.0029723991507431,
                                        std::nan(""),         0.22335456475583865,  -0.36348195329087046,
                                        0.34968152866242036,  -0.23715498938428875, 0.07600849256900212,
                                        -0.010828025477707006};
  const std::vector<double> stored = Column(*data, "Res");
  ASSERT_EQ(stored.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (std::isnan(expected[i])) {
      EXPECT_TRUE(std::isnan(stored[i])) << i;
    } else {
      // Stored to ten significant figures.
      EXPECT_NEAR(stored[i], expected[i], 5e-10 * std::fabs(expected[i])) << i;
    }
  }
  data->RemoveSlice(slice.ChildID);
}

// ---- NIST StRD through the window

std::unique_ptr<DataWindow> NistData(const std::string& file) {
  std::ifstream in(std::string(PARVEX_TEST_DATA) + "/../numerics/data/" + file);
  EXPECT_TRUE(in.good()) << file;
  String text = "y,x\n";
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') {
      std::istringstream f(line);
      std::string a, b;
      f >> a >> b;
      text += a + "," + b + "\n";
    }
  return OpenData(text);
}

double Digits(double actual, double certified) {
  return actual == certified ? 16 : -std::log10(std::fabs(actual - certified) / std::fabs(certified));
}

TEST_F(RegressionWindowTest, NistNorrisAndPontius) {
  auto norris = NistData("norris.txt");
  auto& n = OpenWindow<RegressionWindow>("AnalyseRegression", norris.get());
  ASSERT_EQ(n.ResponseMenu->Text(), "y");
  ASSERT_TRUE(n.Shown().Fitted);
  const RegressionSolution& s = *n.Shown().Solution;
  EXPECT_GE(Digits(s.Estimate->Element[1], -0.262323073774029), 12);
  EXPECT_GE(Digits(s.Estimate->Element[2], 1.00211681802045), 12);
  EXPECT_GE(Digits(s.StandardError->Element[1], 0.232818234301152), 10);
  EXPECT_GE(Digits(s.StandardError->Element[2], 0.429796848199937E-03), 10);
  EXPECT_GE(Digits(s.ResidualError, 0.884796396144373), 12);
  EXPECT_EQ(TestDriver::ListCells(*n.ANOVABox)[1],
            (std::vector<String>{"x", "1", "4256000", "4256000", "5436000", "<0.0001"}));  // certified 4255954.13232369

  auto pontius = NistData("pontius.txt");
  auto& p = OpenWindow<RegressionWindow>("AnalyseRegression", pontius.get());
  ASSERT_TRUE(TestDriver::PickPopUpRow(p, "FitMenu", "Quadratic"));
  ASSERT_TRUE(p.Shown().Fitted);
  const RegressionSolution& q = *p.Shown().Solution;
  const double b[] = {0.673565789473684E-03, 0.732059160401003E-06, -0.316081871345029E-14};
  const double se[] = {0.107938612033077E-03, 0.157817399981659E-09, 0.486652849992036E-16};
  for (int k = 0; k < 3; ++k) {
    EXPECT_GE(Digits(q.Estimate->Element[static_cast<std::size_t>(k) + 1], b[k]), 12) << k;
    EXPECT_GE(Digits(q.StandardError->Element[static_cast<std::size_t>(k) + 1], se[k]), 10) << k;
  }
  EXPECT_GE(Digits(q.ResidualError, 0.205177424076185E-03), 12);
  EXPECT_EQ(TestDriver::ListCells(*p.FitBox)[3][1], "-3.161e-15");
}

}  // namespace

// ---- A large data set: the fit is worked out beside the main thread ------------------

namespace regression_window_test {

using AnalysisTest::HeldWork;
using AnalysisTest::LargeData;

// The window's fit is the one the data set itself gives, with its slice, its
// missing cells and its own variable numbers.
void ExpectTheFitOfTheData(RegressionWindow& w, const DataWindow& data) {
  const RegressionAnalysis::Result expected = RegressionAnalysis::Compute(data, w.Settings());
  const RegressionAnalysis::Result& shown = w.Shown();
  ASSERT_TRUE(expected.Fitted);
  EXPECT_TRUE(shown.Fitted);
  EXPECT_EQ(shown.Equation, expected.Equation);
  EXPECT_EQ(shown.FitRows, expected.FitRows);
  EXPECT_EQ(shown.AnovaRows, expected.AnovaRows);
  EXPECT_EQ(shown.ResidualLine, expected.ResidualLine);
  EXPECT_EQ(shown.ResponseId, expected.ResponseId);
  EXPECT_EQ(shown.PredictorId, expected.PredictorId);
  EXPECT_EQ(w.FitBox->RowCount(), static_cast<Integer>(expected.FitRows.size()));
  EXPECT_EQ(TestDriver::LabelText(w, "FitText"), expected.Equation);
}

TEST_F(RegressionWindowTest, ALargeFitIsWorkedOutBesideWhileTheWindowAnswersAndANewChoiceReplacesIt) {
  auto data = LargeData();
  AnalysisTest::TickSlice slice("g", {"p", "q"});
  data->AddSlice(&slice);
  data->UpdateSliced();
  HeldWork held;
  auto& w = OpenWindow<RegressionWindow>("AnalyseRegression", data.get());
  // At work: no fit of other choices, the pointer says so, and the window
  // takes the next choice at once.
  EXPECT_TRUE(w.Computing());
  EXPECT_TRUE(w.ShowsWorking());
  EXPECT_EQ(w.FitBox->RowCount(), 0);
  EXPECT_EQ(TestDriver::LabelText(w, "FitText"), "");
  // y on x: the copy's variables are numbered otherwise than the data set's.
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ResponseMenu", "y"));
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "PredictorMenu", "x"));
  AnalysisTest::ReleaseAndExpectTheWorkReplaced(w, held);
  ExpectTheFitOfTheData(w, *data);
  EXPECT_EQ(w.Shown().ResponseId, data->ContinuousID("y"));
  // The typed value is predicted from the fit that came.
  TypePrediction(w, "500");
  EXPECT_EQ(AreaLines(w), RegressionAnalysis::Predict(w.Shown(), "500").Lines);
  data->RemoveSlice(1);
}

TEST_F(RegressionWindowTest, CopyDuringALargeFitTakesTheFitOfTheChoicesShown) {
  auto data = LargeData();
  HeldWork held;
  auto& w = OpenWindow<RegressionWindow>("AnalyseRegression", data.get());
  ASSERT_TRUE(w.Computing());
  held.released = true;
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  EXPECT_FALSE(w.Computing());
  const String& e = Platform::LineEnd();
  EXPECT_EQ(TestDriver::ClipboardText().substr(0, w.Shown().Equation.size() + e.size()), w.Shown().Equation + e);
  ExpectTheFitOfTheData(w, *data);
}

TEST_F(RegressionWindowTest, ClosingTheWindowStopsTheWorkOfItsFit) {
  auto data = LargeData();
  HeldWork held;
  OpenWindow<RegressionWindow>("AnalyseRegression", data.get());
  AnalysisTest::ExpectClosingStopsTheWork(held);
}

// The copy of a large data set is made a part at each turn of the event
// loop; a cell edited in between is in the fit, not the value before it.
TEST_F(RegressionWindowTest, ACellEditedWhileTheDataAreCopiedIsInTheFit) {
  auto data = LargeData();
  AnalysisTest::SmallCopySteps steps(RegressionWindow::CellsCopiedAtOnce, 50);
  HeldWork held;
  auto& w = OpenWindow<RegressionWindow>("AnalyseRegression", data.get());
  AnalysisTest::ExpectACellEditedDuringTheCopyInTheResult(
      w, held, [&] { ASSERT_TRUE(data->EditCell(0, data->VariableID("y") - 1, "50000")); },
      [&] { w.SingleRegression(); }, [&] { return w.Shown().FitRows; });
}

// ---- Edit > Residuals... on a large data set: worked out beside ------------------------

// What Edit > Residuals... gave: the dialog's series, or the messages shown
// in its place.
struct ResidualsOffered {
  std::vector<String> Alerts;
  bool Dialog = false;
  ResidualSeries Series;
};

// Turns of the event loop, each after the work beside has ended, while
// running says there is work (after a first turn, in which work a change
// posted for a later turn starts).
void LetTheWorkEnd(const std::function<bool()>& running) {
  TestDriver::Settle();
  for (int turn = 0; turn < 100000 && running(); ++turn) {
    TestDriver::Settle();
    Platform::Background::WaitForAll();
  }
  TestDriver::Settle();
}

// Chooses Edit > Residuals... on the front window and lets its work end;
// the dialog it opened is cancelled.
ResidualsOffered ChooseResiduals(RegressionWindow& w) {
  EXPECT_TRUE(TestDriver::ChooseMenuItem("EditResiduals"));
  LetTheWorkEnd([&] { return w.ComputingResiduals(); });
  EXPECT_FALSE(w.ComputingResiduals());
  ResidualsOffered offered;
  offered.Alerts = TestDriver::AlertsShown();
  if (auto* dialog = dynamic_cast<ResidualsWindow*>(Platform::Windows::Front())) {
    offered.Dialog = true;
    offered.Series = dialog->Series();
    TestDriver::PressButton(*dialog, "PushButton1");
    TestDriver::Settle();
  }
  return offered;
}

void ExpectTheSameResiduals(const ResidualsOffered& beside, const ResidualsOffered& direct) {
  EXPECT_EQ(beside.Alerts, direct.Alerts);
  ASSERT_EQ(beside.Dialog, direct.Dialog);
  EXPECT_EQ(beside.Series.Present, direct.Series.Present);
  EXPECT_EQ(beside.Series.Fits, direct.Series.Fits);
  EXPECT_EQ(beside.Series.Residuals, direct.Series.Residuals);
  EXPECT_EQ(beside.Series.Leverage, direct.Series.Leverage);
  EXPECT_EQ(beside.Series.HasFits, direct.Series.HasFits);
  EXPECT_EQ(beside.Series.HasLeverage, direct.Series.HasLeverage);
  EXPECT_EQ(beside.Series.ResidualStandardDeviation, direct.Series.ResidualStandardDeviation);
}

TEST_F(RegressionWindowTest, LargeResidualsWorkedOutBesideAreTheDirectOnes) {
  struct Case {
    const char* name;
    const char* response;
    const char* predictor;
    const char* fit;
    std::vector<String> kept;  // the levels of g the slice keeps; none: no slice
    bool dialog;
  };
  const std::vector<Case> cases = {
      // x misses every seventh cell: those rows get no residual.
      {"y on x", "y", "x", "Linear", {}, true},
      // Rows outside the slice get the slice's fit.
      {"a slice", "y", "x", "Quadratic", {"p", "r"}, true},
      {"x on z through the origin", "x", "z", "Linear (0,0)", {"q"}, true},
      {"a slice that keeps no pair", "y", "x", "Linear", {"none"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto data = LargeData();
    std::optional<AnalysisTest::TickSlice> slice;
    if (!c.kept.empty()) {
      slice.emplace("g", c.kept);
      data->AddSlice(&*slice);
      data->UpdateSliced();
    }
    auto& w = OpenWindow<RegressionWindow>("AnalyseRegression", data.get());
    ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ResponseMenu", c.response));
    ASSERT_TRUE(TestDriver::PickPopUpRow(w, "PredictorMenu", c.predictor));
    ASSERT_TRUE(TestDriver::PickPopUpRow(w, "FitMenu", c.fit));
    const ResidualsOffered direct = ChooseResiduals(w);
    EXPECT_EQ(direct.Dialog, c.dialog);
    EXPECT_EQ(direct.Alerts.size(), c.dialog ? 0u : 1u);
    HeldWork held;
    held.released = true;
    ExpectTheSameResiduals(ChooseResiduals(w), direct);
    EXPECT_GE(held.started.load(), 1);
    if (slice) data->RemoveSlice(slice->ChildID);
    TestDriver::CloseAllWindows();
  }
}

TEST_F(RegressionWindowTest, LargeResidualsAreAtWorkWhileTheWindowAnswersAndOpenTheDialogWhenReady) {
  auto data = LargeData();
  auto& w = OpenOnYX(data.get());
  HeldWork held;
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditResiduals"));
  // At work: the pointer says so and no dialog is open yet.
  EXPECT_TRUE(w.ComputingResiduals());
  EXPECT_TRUE(w.ShowsWorking());
  EXPECT_EQ(dynamic_cast<ResidualsWindow*>(Platform::Windows::Front()), nullptr);
  ASSERT_TRUE(held.Started());
  // The window answers meanwhile.
  TypePrediction(w, "500");
  EXPECT_EQ(AreaLines(w), RegressionAnalysis::Predict(w.Shown(), "500").Lines);
  TestDriver::Settle();
  EXPECT_TRUE(w.ComputingResiduals());
  held.released = true;
  Platform::Background::WaitForAll();
  TestDriver::Settle();
  EXPECT_FALSE(w.ComputingResiduals());
  EXPECT_FALSE(w.ShowsWorking());
  auto* dialog = dynamic_cast<ResidualsWindow*>(Platform::Windows::Front());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Series().Residuals,
            RegressionAnalysis::SeriesOf(RegressionAnalysis::ResidualsNow(*data, w.Settings())).Residuals);
}

TEST_F(RegressionWindowTest, ClosingTheWindowStopsTheWorkOfItsResiduals) {
  auto data = LargeData();
  OpenWindow<RegressionWindow>("AnalyseRegression", data.get());
  HeldWork held;
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditResiduals"));
  ASSERT_TRUE(held.Started());
  AnalysisTest::ExpectClosingStopsTheWork(held);
  EXPECT_EQ(dynamic_cast<ResidualsWindow*>(Platform::Windows::Front()), nullptr);
}

// Residuals asked for before a new choice or a change of the data are of a
// fit no longer shown: their work stops and no dialog opens on them.
TEST_F(RegressionWindowTest, ANewChoiceOrAChangeOfTheDataStopsTheResiduals) {
  struct Case {
    const char* name;
    std::function<void(RegressionWindow&, DataWindow&)> change;
  };
  const std::vector<Case> cases = {
      {"a new predictor", [](RegressionWindow& w, DataWindow&) { ASSERT_TRUE(TestDriver::PickPopUpRow(w, "PredictorMenu", "z")); }},
      {"swapped axes", [](RegressionWindow&, DataWindow&) { ASSERT_TRUE(TestDriver::ChooseMenuItem("EditSwapAxes")); }},
      {"an edited cell",
       [](RegressionWindow&, DataWindow& data) { ASSERT_TRUE(data.EditCell(0, data.VariableID("y") - 1, "50000")); }},
      {"a change the data set announces", [](RegressionWindow&, DataWindow& data) { data.UpdateChildren(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto data = LargeData();
    auto& w = OpenOnYX(data.get());
    HeldWork held;
    ASSERT_TRUE(TestDriver::ChooseMenuItem("EditResiduals"));
    ASSERT_TRUE(held.Started());
    c.change(w, *data);
    EXPECT_FALSE(w.ComputingResiduals());
    EXPECT_TRUE(held.Cancelled(1));
    held.released = true;
    LetTheWorkEnd([&] { return w.Computing(); });
    EXPECT_FALSE(w.ShowsWorking());
    EXPECT_EQ(dynamic_cast<ResidualsWindow*>(Platform::Windows::Front()), nullptr);
    EXPECT_TRUE(TestDriver::AlertsShown().empty());
    TestDriver::CloseAllWindows();
  }
}

// ---- Activation: a click on another window and on the Regression window again ----------

using AnalysisTest::ClickAwayAndBack;

// Edit > Residuals... on a large data set, then clicks on another window and
// back while the residuals are worked out: nothing changed, so the fit stays
// shown, no refit starts, and the dialog opens on the data's residuals.
TEST_F(RegressionWindowTest, LargeResidualsOutlastClicksOnAnotherWindowAndBack) {
  auto data = LargeData();
  auto& w = OpenOnYX(data.get());
  const RegressionAnalysis::Result fitted = w.Shown();
  ASSERT_TRUE(fitted.Fitted);
  HeldWork held;
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditResiduals"));
  ASSERT_TRUE(held.Started());
  for (int click = 1; click <= 2; ++click) {
    SCOPED_TRACE(click);
    ClickAwayAndBack(w);
    EXPECT_TRUE(w.ComputingResiduals());
    EXPECT_FALSE(w.Computing());
    EXPECT_EQ(w.Shown().FitRows, fitted.FitRows);
    EXPECT_EQ(w.FitBox->RowCount(), static_cast<Integer>(fitted.FitRows.size()));
    EXPECT_EQ(TestDriver::LabelText(w, "FitText"), fitted.Equation);
  }
  EXPECT_EQ(held.started.load(), 1);
  EXPECT_EQ(held.cancelled.load(), 0);
  held.released = true;
  LetTheWorkEnd([&] { return w.ComputingResiduals(); });
  EXPECT_FALSE(w.ShowsWorking());
  auto* dialog = dynamic_cast<ResidualsWindow*>(Platform::Windows::Front());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Series().Residuals,
            RegressionAnalysis::SeriesOf(RegressionAnalysis::ResidualsNow(*data, w.Settings())).Residuals);
}

// The same with the data window as the other window, clicked in a cell and
// in another: the click opens an editor on the first cell, which closes on
// its own text, and that edits nothing.
TEST_F(RegressionWindowTest, LargeResidualsOutlastClicksIntoTheDataTableAndBack) {
  DataWindow* data = OpenDataWindow(LargeData(), "large");
  ASSERT_NE(data, nullptr);
  auto& w = OpenOnYX(data);
  HeldWork held;
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditResiduals"));
  ASSERT_TRUE(held.Started());
  DataTableWindow* table = DataTableWindow::Of(data);
  ASSERT_NE(table, nullptr);
  const Integer y = data->VariableID("y") - 1;
  const String cell = data->DataBox().Cell(1, y);
  const bool changed = data->Changed;
  table->BringToFront();
  TestDriver::ClickListCell(*table->DataList, 1, y);
  TestDriver::ClickListCell(*table->DataList, 2, y);
  w.BringToFront();
  EXPECT_EQ(data->DataBox().Cell(1, y), cell);
  EXPECT_EQ(data->Changed, changed);
  EXPECT_TRUE(w.ComputingResiduals());
  EXPECT_FALSE(w.Computing());
  held.released = true;
  LetTheWorkEnd([&] { return w.ComputingResiduals(); });
  auto* dialog = dynamic_cast<ResidualsWindow*>(Platform::Windows::Front());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Series().Residuals,
            RegressionAnalysis::SeriesOf(RegressionAnalysis::ResidualsNow(*data, w.Settings())).Residuals);
}

// Each change of the data, then a click on another window and back: one fit
// starts for it (at the data set's notice, or at the activation for a change
// it only flags), and what the window shows is what a fit of the data as
// they now stand gives. Clicks with no change between start none.
TEST_F(RegressionWindowTest, EveryChangeOfTheDataIsFittedOnceByTheNextActivation) {
  using AnalysisTest::TickSlice;
  struct Case {
    const char* name;
    std::function<void(DataWindow&, TickSlice&)> change;
    int fits = 1;
  };
  const std::vector<Case> cases = {
      {"a cell edited",
       [](DataWindow& d, TickSlice&) { ASSERT_TRUE(d.EditCell(0, d.VariableID("y") - 1, "50000")); }},
      {"the rows sorted", [](DataWindow& d, TickSlice&) { d.SortByColumn(d.VariableID("y") - 1, false); }},
      {"Edit > Types",
       [](DataWindow&, TickSlice&) {
         auto& types = TestDriver::OpenWindow<Platform::TopWindow>("EditTypes", nullptr);
         auto& list = TestDriver::Control<Platform::GridList>(types, "VariablesBox");
         TestDriver::ClickListCell(list, 0, 0, true);
         TestDriver::PressButton(types, "ApplyButton");
       }},
      {"a slice",
       [](DataWindow& d, TickSlice& slice) {
         d.AddSlice(&slice);
         d.UpdateSliced();
       }},
      {"a colour", [](DataWindow& d, TickSlice&) { d.SetColourVariable(d.VariableID("g")); }},
      {"a column added",
       [](DataWindow& d, TickSlice&) {
         ASSERT_TRUE(StoreColumn(d, "w", std::vector<String>(AnalysisTest::kLargeData, "1"), false));
       }},
      {"the levels reordered",
       [](DataWindow& d, TickSlice&) { OrderWindow::ApplyOrder(d, d.CategoricalID("g"), {"r", "q", "p"}); }},
      {"the confidence level", [](DataWindow& d, TickSlice&) { ASSERT_TRUE(d.SetConfidenceLevel("90%")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TickSlice slice("g", {"p", "q"});
    auto data = LargeData();
    auto& w = OpenOnYX(data.get());
    HeldWork held;
    held.released = true;
    ClickAwayAndBack(w);
    LetTheWorkEnd([&] { return w.Computing(); });
    EXPECT_EQ(held.started.load(), 0);
    c.change(*data, slice);
    ClickAwayAndBack(w);
    LetTheWorkEnd([&] { return w.Computing(); });
    EXPECT_EQ(held.started.load(), c.fits);
    const RegressionAnalysis::Result expected = RegressionAnalysis::Compute(*data, w.Settings());
    EXPECT_EQ(w.Shown().Equation, expected.Equation);
    EXPECT_EQ(w.Shown().FitRows, expected.FitRows);
    EXPECT_EQ(w.Shown().AnovaRows, expected.AnovaRows);
    EXPECT_EQ(TestDriver::ListCells(*w.FitBox).size(), expected.FitRows.size());
    ClickAwayAndBack(w);
    LetTheWorkEnd([&] { return w.Computing(); });
    EXPECT_EQ(held.started.load(), c.fits);
    if (slice.ChildID > 0) data->RemoveSlice(slice.ChildID);
    TestDriver::CloseAllWindows();
  }
}

}  // namespace
