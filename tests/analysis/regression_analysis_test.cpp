// The computations of the Regression and Multiple Regression windows against
// R and the certified NIST StRD values. The R values were computed
// independently in 40-digit arithmetic from the closed forms (the R calls
// are named beside them).

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "analysis/modelbuilder.h"
#include "analysis/multipleregression.h"
#include "analysis/regressionanalysis.h"
#include "support/datasets.h"

namespace regression_analysis_test {

using ModelBuilder::ModelList;
using RegressionAnalysis::FitKind;

// y = c(2.3, 4.1, 6.2, 7.9, 10.4, 11.8, 14.5, 15.9, 18.2, 20.1), x = 1:10,
// z = c(5, 3, 8, 1, 9, 2, 7, 4, 6, 10), g = c("a","b","a","c","a","b","a","c","b","a")
const char* kSmall =
    "x,y,z,g\n1,2.3,5,a\n2,4.1,3,b\n3,6.2,8,a\n4,7.9,1,c\n5,10.4,9,a\n6,11.8,2,b\n7,14.5,7,a\n8,15.9,4,c\n"
    "9,18.2,6,b\n10,20.1,10,a\n";

RegressionAnalysis::Settings Simple(const String& y, const String& x, FitKind fit = FitKind::Linear) {
  RegressionAnalysis::Settings s;
  s.Response = y;
  s.Predictor = x;
  s.Fit = fit;
  return s;
}

double Digits(double actual, double certified) {
  if (actual == certified) return 16;
  if (certified == 0) return -std::log10(std::fabs(actual));
  return -std::log10(std::fabs(actual - certified) / std::fabs(certified));
}

// Headings as spreadsheets write them: the equation keeps each name whole and
// apart from its coefficient, so that neither a name of several words nor one
// that starts like an exponent ("e5") runs into the number.
TEST(SimpleRegression, EquationKeepsHeadingsApartFromTheirCoefficients) {
  struct Case {
    const char* data;
    const char* response;
    const char* predictor;
    FitKind fit;
    const char* equation;
  };
  const std::vector<Case> cases = {
      // y = 17.5 - 0.223 x exactly
      {"Savings ratio (%),Pop under 15 (%)\n15.27,10\n13.04,20\n10.81,30\n8.58,40\n", "Savings ratio (%)",
       "Pop under 15 (%)", FitKind::Linear, "Savings ratio (%) = 17.50 - 0.2230 Pop under 15 (%)"},
      // y = 2 + 3 e5 exactly: glued, "+3.000e5" would read as 300000
      {"y,e5\n5,1\n8,2\n11,3\n14,4\n", "y", "e5", FitKind::Linear, "y = 2.000 + 3.000 e5"},
      // y = 1 + 0 x - 2 x^2: a zero coefficient keeps its term
      {"y,x\n-1,1\n-7,2\n-17,3\n-31,4\n-49,5\n", "y", "x", FitKind::Quadratic, "y = 1.000 + 0 x - 2.000 x^2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.equation);
    auto data = TestDriver::DataSetFromText(c.data);
    auto r = RegressionAnalysis::Compute(*data, Simple(c.response, c.predictor, c.fit));
    ASSERT_TRUE(r.Fitted) << r.Message;
    EXPECT_EQ(r.Equation, c.equation);
  }
}

TEST(SimpleRegression, LinearTablesAsSummaryOfLm) {
  auto data = TestDriver::DataSetFromText(kSmall);
  auto r = RegressionAnalysis::Compute(*data, Simple("y", "x"));
  ASSERT_TRUE(r.Fitted) << r.Message;
  // summary(lm(y ~ x)); confint(fit)
  using Row = RegressionAnalysis::TableRow;
  ASSERT_EQ(r.FitRows.size(), 3u);
  EXPECT_EQ(r.FitRows[0], (Row{"", "Estimate", "SE", "T", "P", "CI"}));
  EXPECT_EQ(r.FitRows[1], (Row{"Constant", "0.1867", "0.1635", "1.14", "0.2865", "(-0.1903, 0.5636)"}));
  EXPECT_EQ(r.FitRows[2], (Row{"x", "1.992", "0.02634", "75.60", "<0.0001", "(1.931, 2.052)"}));
  // anova(fit)
  ASSERT_EQ(r.AnovaRows.size(), 4u);
  EXPECT_EQ(r.AnovaRows[1], (Row{"x", "1", "327.2", "327.2", "5715", "<0.0001"}));
  EXPECT_EQ(r.AnovaRows[2], (Row{"Error", "8", "0.4581", "0.05726", "", ""}));
  EXPECT_EQ(r.AnovaRows[3], (Row{"Total", "9", "327.7", "", "", ""}));
  EXPECT_EQ(r.Equation, "y = 0.1867 + 1.992 x");
  EXPECT_EQ(r.ResidualLine, "Residual error = 0.2393");
  EXPECT_EQ(r.RSquaredLine, "R-squared = 0.9986");
  EXPECT_EQ(r.Caption, "Predict y for x:");

  // predict(fit, data.frame(x = 5.5), interval = "confidence" / "prediction")
  auto p = RegressionAnalysis::Predict(r, "5.5");
  ASSERT_EQ(p.Lines.size(), 5u) << p.Message;
  EXPECT_EQ(p.Lines[0], "y = 11.14");
  EXPECT_EQ(p.Lines[1], "SE Mean: 0.07567");
  EXPECT_EQ(p.Lines[2], "SE Prediction: 0.2510");
  EXPECT_EQ(p.Lines[3], "95% CI: (10.97, 11.31)");
  EXPECT_EQ(p.Lines[4], "95% PI: (10.56, 11.72)");
}

TEST(SimpleRegression, ScaleOfTheResponseHidesNothing) {
  String text = "x,y\n";
  const double y[] = {2.3, 4.1, 6.2, 7.9, 10.4, 11.8, 14.5, 15.9, 18.2, 20.1};
  for (int i = 0; i < 10; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "%d,%.15f\n", i + 1, y[i] / 1e6);
    text += line;
  }
  auto data = TestDriver::DataSetFromText(text);
  auto r = RegressionAnalysis::Compute(*data, Simple("y", "x"));
  ASSERT_TRUE(r.Fitted);
  EXPECT_EQ(r.FitRows[1][3], "1.14");
  EXPECT_EQ(r.FitRows[1][4], "0.2865");
  EXPECT_EQ(r.FitRows[2][3], "75.60");
  EXPECT_EQ(r.AnovaRows[1][4], "5715");
}

TEST(SimpleRegression, ExactAndDegenerateFits) {
  // The same variable on both sides: an exact fit shows no T, P, CI or F.
  auto data = TestDriver::DataSetFromText(kSmall);
  auto exact = RegressionAnalysis::Compute(*data, Simple("x", "x"));
  ASSERT_TRUE(exact.Fitted);
  EXPECT_TRUE(exact.ExactFit);
  EXPECT_EQ(exact.FitRows[2][3], "");
  EXPECT_EQ(exact.AnovaRows[1][4], "");
  EXPECT_EQ(exact.RSquaredLine, "R-squared = 1.0000");

  // Two pairs and a line: no error degrees of freedom, said so.
  auto two = TestDriver::DataSetFromText("x,y\n1,3\n2,5\n");
  auto r = RegressionAnalysis::Compute(*two, Simple("y", "x"));
  ASSERT_TRUE(r.Fitted);
  EXPECT_FALSE(r.Note.empty());
  EXPECT_EQ(r.FitRows[2][1], "2.000");
  EXPECT_EQ(r.FitRows[2][2], "");
  EXPECT_EQ(r.AnovaRows[2][3], "");
  EXPECT_EQ(r.ResidualLine, "Residual error = * (no degrees of freedom left for error)");
  auto p = RegressionAnalysis::Predict(r, "3");
  EXPECT_EQ(p.Lines.size(), 1u);
  EXPECT_FALSE(p.Message.empty());

  // A predictor with one value, and four distinct x for a quartic.
  auto flat = TestDriver::DataSetFromText("x,y\n1,3\n1,5\n1,4\n");
  auto none = RegressionAnalysis::Compute(*flat, Simple("y", "x"));
  EXPECT_FALSE(none.Fitted);
  EXPECT_TRUE(none.FitRows.empty());
  EXPECT_FALSE(none.Message.empty());
  auto few = TestDriver::DataSetFromText("x,y\n1,3\n2,5\n3,4\n4,4\n1,2\n2,2\n");
  auto q = RegressionAnalysis::Compute(*few, Simple("y", "x", FitKind::Quartic));
  EXPECT_FALSE(q.Fitted);
  EXPECT_FALSE(q.Message.empty());
}

TEST(SimpleRegression, PredictionAndResidualsNeedAFitOfTheCurrentPair) {
  auto data = TestDriver::DataSetFromText(kSmall);
  auto r = RegressionAnalysis::Compute(*data, Simple("y", "x"));
  EXPECT_TRUE(RegressionAnalysis::Predict(r, "").Lines.empty());
  auto bad = RegressionAnalysis::Predict(r, "12abc");
  EXPECT_TRUE(bad.Lines.empty());
  EXPECT_FALSE(bad.Message.empty());

  auto res = RegressionAnalysis::ResidualsFor(*data, r);
  ASSERT_TRUE(res.Message.empty());
  ASSERT_EQ(res.Present.size(), 11u);
  EXPECT_NEAR(res.Fits[1], 0.18666666666666667 + 1.9915151515151515, 1e-12);
  EXPECT_NEAR(res.Residuals[1], 2.3 - 0.18666666666666667 - 1.9915151515151515, 1e-12);

  auto flat = TestDriver::DataSetFromText("x,y\n1,3\n1,5\n");
  auto none = RegressionAnalysis::Compute(*flat, Simple("y", "x"));
  EXPECT_FALSE(RegressionAnalysis::ResidualsFor(*flat, none).Message.empty());
  EXPECT_TRUE(RegressionAnalysis::ResidualsFor(*flat, none).Present.size() <= 1);
  EXPECT_FALSE(RegressionAnalysis::Predict(none, "2").Message.empty());
}

TEST(SimpleRegression, ThroughTheOriginAndTermNames) {
  // NIST NoInt1: y = 130..140 on x = 60..70 without a constant.
  String text = "x,y\n";
  for (int i = 0; i <= 10; ++i) text += std::to_string(60 + i) + "," + std::to_string(130 + i) + "\n";
  auto data = TestDriver::DataSetFromText(text);
  auto r = RegressionAnalysis::Compute(*data, Simple("y", "x", FitKind::Origin));
  ASSERT_TRUE(r.Fitted);
  EXPECT_GE(Digits(r.Solution->Estimate->Element[1], 2.07438016528926), 12);
  EXPECT_GE(Digits(r.Solution->StandardError->Element[1], 0.165289256198347E-01), 12);
  ASSERT_EQ(r.FitRows.size(), 2u);
  EXPECT_EQ(r.FitRows[1][0], "x");
  EXPECT_EQ(r.AnovaRows[3][1], "11");
  EXPECT_EQ(r.Equation, "y = 2.074 x");
  EXPECT_EQ(RegressionAnalysis::TermName("x", 4, false), "x^3");
  EXPECT_EQ(RegressionAnalysis::TermName("x", 2, true), "x^2");
}

// ---- Multiple regression

ModelList Ticked(const DataWindow& data, const String& response, std::initializer_list<const char*> terms) {
  ModelList rows = ModelBuilder::MakeVariableList(data, response).Rows;
  for (const char* t : terms) {
    Integer at = ModelBuilder::VariableIndex(rows, t);
    EXPECT_GE(at, 0) << t;
    if (at >= 0) rows[static_cast<std::size_t>(at)].Ticked = true;
  }
  return rows;
}

MultipleRegression::Result Fit(const DataWindow& data, const String& y, const ModelList& rows,
                               const MultipleRegression::FitRecord& previous = {}) {
  MultipleRegression::Settings s;
  s.Response = y;
  s.Rows = rows;
  s.Previous = previous;
  return MultipleRegression::Compute(data, s);
}

TEST(MultipleRegression, FactorModelAsSummaryOfLm) {
  auto data = TestDriver::DataSetFromText(kSmall);
  ModelList rows = ModelBuilder::MakeVariableList(*data, "y").Rows;
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[2].Text, "z");
  EXPECT_EQ(rows[3].Text, "g:a");
  EXPECT_EQ(rows[4].Text, "g:b");
  EXPECT_EQ(rows[1].CurrentValue, "5.500");
  rows = Ticked(*data, "y", {"Constant", "x", "g:a", "g:b"});
  auto r = Fit(*data, "y", rows);
  ASSERT_TRUE(r.Fitted) << r.Message;
  // summary(lm(y ~ x + relevel(factor(g), "c"))): g:a and g:b are the
  // model.matrix indicator columns with c as the reference.
  using Row = RegressionAnalysis::TableRow;
  ASSERT_EQ(r.TRows.size(), 4u);
  EXPECT_EQ(r.TRows[0], (Row{"Constant", "-0.08773", "0.1710", "-0.51", "0.6263"}));
  EXPECT_EQ(r.TRows[1], (Row{"x", "1.998", "0.01952", "102.33", "<0.0001"}));
  EXPECT_EQ(r.TRows[2], (Row{"g:a", "0.3984", "0.1483", "2.69", "0.0362"}));
  EXPECT_EQ(r.TRows[3], (Row{"g:b", "0.1327", "0.1610", "0.82", "0.4415"}));
  EXPECT_EQ(r.AnovaRows[1], (Row{"Model", "3", "327.5", "109.2", "3515", "<0.0001"}));
  EXPECT_EQ(r.AnovaRows[2], (Row{"Error", "6", "0.1863", "0.03105", "", ""}));
  EXPECT_EQ(r.AnovaRows[3], (Row{"Total", "9", "327.7", "", "", ""}));
  ASSERT_EQ(r.Summary.size(), 1u);
  EXPECT_EQ(r.Summary[0], "S = 0.1762, R-Squared = 0.9994, Adj R-Squared = 0.9991");
  EXPECT_EQ(r.ModelEstimates[2], "");
  EXPECT_EQ(r.ModelEstimates[3], "0.3984");

  // predict(fit, data.frame(x = 5, g = "a"), interval = "confidence" / "prediction")
  rows[1].CurrentValue = "5";
  rows[3].CurrentValue = "1";
  auto ci = MultipleRegression::ShowCI(r, rows, 0.05);
  ASSERT_EQ(ci.Rows.size(), 2u) << ci.Message;
  EXPECT_EQ(ci.Rows[0], (Row{"CI", "10.30", "0.07891", "(10.11, 10.49)"}));
  EXPECT_EQ(ci.Rows[1], (Row{"PI", "10.30", "0.1931", "(9.828, 10.77)"}));
  rows[1].CurrentValue = "five";
  EXPECT_TRUE(MultipleRegression::ShowCI(r, rows, 0.05).Rows.empty());

  // Residuals: leverages sum to p; studentized needs s and h.
  auto res = MultipleRegression::ResidualsFor(*data, r);
  ASSERT_TRUE(res.Message.empty());
  double sum = 0;
  for (std::size_t i = 1; i < res.Leverage.size(); ++i) sum += res.Leverage[i];
  EXPECT_NEAR(sum, 4, 1e-12);
  EXPECT_NEAR(res.StandardDeviation, 0.17622225341, 1e-10);
}

TEST(MultipleRegression, PartialFOnlyForNestedFitsOnTheSameCases) {
  auto data = TestDriver::DataSetFromText(kSmall);
  auto small = Fit(*data, "y", Ticked(*data, "y", {"Constant", "x"}));
  auto big = Fit(*data, "y", Ticked(*data, "y", {"Constant", "x", "z"}), small.Record);
  // anova(lm(y ~ x), lm(y ~ x + z))
  ASSERT_TRUE(big.PartialF);
  ASSERT_EQ(big.Summary.size(), 2u);
  EXPECT_EQ(big.Summary[1], "Partial F Test (from previous model) SSQ = 0.2595, F = 9.146, P = 0.0193");
  // anova(lm(y ~ 1), lm(y ~ x + z)): two degrees of freedom added
  auto constant = Fit(*data, "y", Ticked(*data, "y", {"Constant"}));
  auto two = Fit(*data, "y", Ticked(*data, "y", {"Constant", "x", "z"}), constant.Record);
  ASSERT_TRUE(two.PartialF);
  EXPECT_EQ(two.PartialDf, 2);
  EXPECT_NEAR(two.PartialFValue, 5771.1989657, 1e-6);
  // Not nested (z replaces x), a smaller model, or another response: none.
  auto other = Fit(*data, "y", Ticked(*data, "y", {"Constant", "z", "g:a"}), small.Record);
  EXPECT_FALSE(other.PartialF);
  EXPECT_FALSE(Fit(*data, "y", Ticked(*data, "y", {"Constant"}), big.Record).PartialF);
  auto onX = Fit(*data, "x", Ticked(*data, "x", {"Constant", "y", "z"}), Fit(*data, "x", Ticked(*data, "x", {"Constant", "y"})).Record);
  EXPECT_TRUE(onX.PartialF);
  EXPECT_FALSE(Fit(*data, "x", Ticked(*data, "x", {"Constant", "y", "z"}), small.Record).PartialF);
}

TEST(MultipleRegression, ProductsAsWrittenCollinearTermsNamed) {
  auto data = TestDriver::DataSetFromText(kSmall);
  ModelList rows = Ticked(*data, "y", {"Constant", "x"});
  // x * x * z, built as the product of x and x * z.
  rows[1].Ticked = true;
  auto add = ModelBuilder::AddTerm(rows, {1, 2}, "Add Interaction");
  ASSERT_TRUE(add.Added);
  EXPECT_EQ(rows.back().Text, "x * z");
  ASSERT_TRUE(ModelBuilder::AddTerm(rows, {1, 5}, "Add Interaction").Added);
  EXPECT_EQ(rows.back().Text, "x * x * z");
  rows.back().Ticked = true;
  auto r = Fit(*data, "y", rows);
  ASSERT_TRUE(r.Fitted) << r.Message;
  // summary(lm(y ~ x + I(x^2 * z)))
  EXPECT_EQ(r.TRows[2], (RegressionAnalysis::TableRow{"x * x * z", "0.0005459", "0.0004505", "1.21", "0.2649"}));
  // The square of a product is refused rather than read as x * z^2.
  auto sq = ModelBuilder::AddTerm(rows, {5}, "Add Square");
  EXPECT_FALSE(sq.Added);
  EXPECT_FALSE(sq.Message.empty());
  EXPECT_FALSE(ModelBuilder::AddTerm(rows, {1, 2}, "Add Interaction").Added);  // duplicate

  auto col = TestDriver::DataSetFromText("y,x1,x2\n1,1,2\n3,2,4\n2,3,6\n5,4,8\n4,5,10\n");
  auto c = Fit(*col, "y", Ticked(*col, "y", {"Constant", "x1", "x2"}));
  EXPECT_FALSE(c.Fitted);
  EXPECT_EQ(c.Message, "x2 is collinear with the terms before it.");
  EXPECT_EQ(c.AnovaRows.size(), 1u);
}

TEST(MultipleRegression, RefusedNamesUnknownLevelsAndEmptyModels) {
  auto data = TestDriver::DataSetFromText("y,a*b,c^2,g\n1,2,3,p\n2,3,4,q\n4,1,2,p\n3,5,1,p\n");
  auto list = ModelBuilder::MakeVariableList(*data, "y");
  EXPECT_EQ(list.Rows.size(), 2u);  // Constant, g:p
  EXPECT_EQ(list.Refused.size(), 2u);
  // A level that no longer exists is reported, not fitted as zeros.
  ModelList rows = list.Rows;
  rows.push_back({"g:r", true, true, "0", ""});
  rows[0].Ticked = true;
  auto r = Fit(*data, "y", rows);
  EXPECT_FALSE(r.Fitted);
  EXPECT_NE(r.Message.find("g:r"), String::npos) << r.Message;
  // Nothing ticked: the total about zero; a product of a missing factor row
  // leaves its X value alone.
  auto none = Fit(*data, "y", list.Rows);
  ASSERT_EQ(none.AnovaRows.size(), 2u);
  EXPECT_EQ(none.AnovaRows[1], (RegressionAnalysis::TableRow{"Total", "4", "30.00", "", "", ""}));
  ModelList derived = list.Rows;
  derived.push_back({"g:p * w", false, false, "7", ""});
  ModelBuilder::UpdateCurrentValues(derived, {2});
  EXPECT_EQ(derived[2].CurrentValue, "7");
  // The level swap exchanges a level row with the unlisted one.
  EXPECT_TRUE(ModelBuilder::SwapLevel(derived, 1, *data));
  EXPECT_EQ(derived[1].Text, "g:q");
  EXPECT_FALSE(ModelBuilder::SwapLevel(derived, 2, *data));
  EXPECT_EQ(ModelBuilder::AddButtonFor(derived, {0, 1}).Caption, "Add Square");
  EXPECT_EQ(ModelBuilder::AddButtonFor(derived, {1, 2}).Caption, "Add Interaction");
  EXPECT_FALSE(ModelBuilder::AddButtonFor(derived, {0}).Enabled);
}

// ---- NIST StRD through the windows' computations

std::string Fixture(const std::string& name) { return std::string(PARVEX_TEST_DATA) + "/../numerics/data/" + name; }

// The fixture as a data set: header, then each observation, with the
// powers x^2 .. x^powers added when asked.
std::unique_ptr<DataWindow> FixtureData(const std::string& name, std::size_t columns, int powers = 0) {
  std::ifstream in(Fixture(name));
  EXPECT_TRUE(in.good()) << name;
  String text = "y";
  for (std::size_t k = 1; k < columns; ++k) text += ",x" + std::to_string(k);
  for (int k = 2; k <= powers; ++k) text += ",p" + std::to_string(k);
  text += "\n";
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    double x1 = 0;
    for (std::size_t k = 0; k < columns; ++k) {
      double v = 0;
      fields >> v;
      if (k == 1) x1 = v;
      char b[40];
      std::snprintf(b, sizeof b, "%s%.17g", k ? "," : "", v);
      text += b;
    }
    for (int k = 2; k <= powers; ++k) {
      char b[40];
      std::snprintf(b, sizeof b, ",%.17g", std::pow(x1, k));
      text += b;
    }
    text += "\n";
  }
  return TestDriver::DataSetFromText(text);
}

TEST(NistThroughTheWindows, NorrisAndPontiusInTheRegressionWindow) {
  auto norris = FixtureData("norris.txt", 2);
  auto n = RegressionAnalysis::Compute(*norris, Simple("y", "x1"));
  ASSERT_TRUE(n.Fitted);
  EXPECT_GE(Digits(n.Solution->Estimate->Element[1], -0.262323073774029), 12);
  EXPECT_GE(Digits(n.Solution->Estimate->Element[2], 1.00211681802045), 12);
  EXPECT_GE(Digits(n.Solution->ResidualError, 0.884796396144373), 12);
  EXPECT_EQ(n.RSquaredLine, "R-squared = 1.0000");  // certified 0.999993745883712
  auto pontius = FixtureData("pontius.txt", 2);
  auto p = RegressionAnalysis::Compute(*pontius, Simple("y", "x1", FitKind::Quadratic));
  ASSERT_TRUE(p.Fitted);
  EXPECT_GE(Digits(p.Solution->Estimate->Element[3], -0.316081871345029E-14), 12);
  EXPECT_EQ(p.FitRows[3][1], "-3.161e-15");
}

void GradeTerms(const MultipleRegression::Result& r, const std::vector<double>& b, const std::vector<double>& se,
                double digits) {
  ASSERT_TRUE(r.Fitted) << r.Message;
  ASSERT_EQ(r.Estimate.size(), b.size() + 1);
  for (std::size_t k = 0; k < b.size(); ++k) {
    EXPECT_GE(Digits(r.Estimate[k + 1], b[k]), digits) << "estimate " << k << " " << r.Estimate[k + 1];
    if (!se.empty() && se[k] != 0) {
      EXPECT_GE(Digits(r.StandardError[k + 1], se[k]), digits - 2) << "SE " << k;
    }
  }
}

TEST(NistThroughTheWindows, LongleyInTheMultipleRegressionWindow) {
  auto data = FixtureData("longley.txt", 7);
  auto r = Fit(*data, "y", Ticked(*data, "y", {"Constant", "x1", "x2", "x3", "x4", "x5", "x6"}));
  GradeTerms(r,
             {-3482258.63459582, 15.0618722713733, -0.358191792925910E-01, -2.02022980381683, -1.03322686717359,
              -0.511041056535807E-01, 1829.15146461355},
             {890420.383607373, 84.9149257747669, 0.334910077722432E-01, 0.488399681651699, 0.214274163161675,
              0.226073200069370, 455.478499142212},
             12);
  EXPECT_GE(Digits(std::sqrt(r.ResidualVariance), 304.854073561965), 12);
  EXPECT_GE(Digits(r.RSquared, 0.995479004577296), 12);
}

TEST(NistThroughTheWindows, WamplerInTheMultipleRegressionWindow) {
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
      double y = set == 1 ? sum : set == 2 ? tenths / 1e5 : sum + scales[set - 2] * deviation[i];
      char b[160];
      std::snprintf(b, sizeof b, "%.17g,%d,%d,%d,%d,%d\n", y, i, i * i, i * i * i, i * i * i * i, i * i * i * i * i);
      text += b;
    }
    auto data = TestDriver::DataSetFromText(text);
    auto r = Fit(*data, "y", Ticked(*data, "y", {"Constant", "x", "p2", "p3", "p4", "p5"}));
    std::vector<double> b(6, 1.0), se;
    if (set == 2) b = {1, 0.1, 0.01, 0.001, 1e-4, 1e-5};
    if (set >= 3)
      for (double v : se3) se.push_back(v * scales[set - 2]);
    GradeTerms(r, b, se, 9);
    EXPECT_EQ(r.ExactFit, set <= 2);
  }
}

TEST(NistThroughTheWindows, FilipToSevenDigits) {
  auto data = FixtureData("filip.txt", 2, 10);
  auto r = Fit(*data, "y", Ticked(*data, "y", {"Constant", "x1", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9", "p10"}));
  const std::vector<double> b = {-1467.48961422980, -2772.17959193342, -2316.37108160893, -1127.97394098372,
                                 -354.478233703349, -75.1242017393757, -10.8753180355343, -1.06221498588947,
                                 -0.670191154593408E-01, -0.246781078275479E-02, -0.402962525080404E-04};
  // The powers are the doubles nearest to x^k, so the data themselves move
  // the certified solution in about the eighth digit.
  GradeTerms(r, b, {}, 7);
}

// A response at the ends of the double range: every number takes an
// exponent and no cell runs past about 20 characters. With x = 1..8 and
// y = 1e308, -1e308, 1..6 the slope is (38.5 - 1e308) / 42 and the constant
// 21/8 - 4.5 times the slope.
TEST(SimpleRegression, ValuesAtTheEndsOfTheRangeTakeAnExponent) {
  auto data = TestDriver::DataSetFromText("x,y\n1,1e308\n2,-1e308\n3,1\n4,2\n5,3\n6,4\n7,5\n8,6\n");
  const auto r = RegressionAnalysis::Compute(*data, Simple("y", "x"));
  ASSERT_TRUE(r.Fitted) << r.Message;
  EXPECT_EQ(r.FitRows[1][1], "1.071e+307");
  EXPECT_EQ(r.FitRows[2][1], "-2.381e+306");
  EXPECT_EQ(r.Equation, "y = 1.071e+307 - 2.381e+306 x");
  for (const auto* rows : {&r.FitRows, &r.AnovaRows})
    for (const auto& row : *rows)
      for (const String& cell : row) EXPECT_LE(cell.size(), 20u) << cell;
}

TEST(MultipleRegression, ResidualsComeFromTheDataAsTheyAreNow) {
  auto data = TestDriver::DataSetFromText(kSmall);
  MultipleRegression::Settings s;
  s.Response = "y";
  s.Rows = Ticked(*data, "y", {"Constant", "x"});
  auto before = MultipleRegression::Compute(*data, s);
  // Observation 3 loses its response after the fit (rows from 0, columns
  // from 0): the residuals are taken from a refit that leaves it out.
  data->DataBox().SetCell(2, 1, "");
  data->ClassifyVariables();
  auto now = MultipleRegression::ResidualsNow(*data, s);
  ASSERT_TRUE(now.Message.empty()) << now.Message;
  EXPECT_TRUE(before.Present[3]);
  EXPECT_FALSE(now.Present[3]);
  EXPECT_NE(now.Residuals[1], before.Residuals[1]);
  MultipleRegression::Settings empty = s;
  for (auto& row : empty.Rows) row.Ticked = false;
  EXPECT_FALSE(MultipleRegression::ResidualsNow(*data, empty).Message.empty());
}

TEST(MultipleRegression, AdjustedRSquaredKeepsItsSignAndNoErrorDfIsSaid) {
  // summary(lm(y ~ x)) for x = 1:5, y = c(3, 1, 4, 1, 5): R^2 = 0.125,
  // adjusted 1 - 0.875 * 4 / 3.
  auto data = TestDriver::DataSetFromText("x,y\n1,3\n2,1\n3,4\n4,1\n5,5\n");
  auto r = Fit(*data, "y", Ticked(*data, "y", {"Constant", "x"}));
  ASSERT_TRUE(r.Fitted);
  EXPECT_EQ(r.Summary[0], "S = 1.932, R-Squared = 0.1250, Adj R-Squared = -0.1667");
  auto two = TestDriver::DataSetFromText("x,y\n1,3\n2,1\n");
  auto e = Fit(*two, "y", Ticked(*two, "y", {"Constant", "x"}));
  ASSERT_TRUE(e.Fitted);
  EXPECT_FALSE(e.Note.empty());
  EXPECT_EQ(e.TRows[1][2], "");
  EXPECT_FALSE(MultipleRegression::ShowCI(e, Ticked(*two, "y", {"Constant", "x"}), 0.05).Message.empty());
  EXPECT_FALSE(MultipleRegression::ResidualsFor(*two, e).Message.empty());
}

// Fits that are exact: a constant response (the fit is v = 3 with a slope of
// exactly 0), a line whose values are exact only as decimals (0.3 w), and a
// line far from zero (SS of w = 0.25 times 185 / 6). Every residual error, standard error and
// error sum is 0, every coefficient whose part of the fit is below the
// rounding of the response is 0, no sum of squares is negative, and T, P,
// CI and F are left empty, as lm's exact answers have them (no residuals).
// A slope of 0 leaves the constant alone in the equation.
TEST(ExactFits, ShowZerosAndNoTests) {
  using Row = RegressionAnalysis::TableRow;
  using Rows = std::vector<Row>;
  struct Case {
    const char* what;
    String data;
    Rows fit, anova;            // without their headings
    String equation, residual, rSquared;  // the Regression window's lines
    Rows t, multipleAnova;      // the Multiple Regression window's
    String summary;
  };
  const Case cases[] = {
      {"v = 3 in every row", "v,w\n3,1\n3,2\n3,3\n3,4\n3,5\n3,6\n3,7\n3,8\n3,9\n",
       {{"Constant", "3.000", "0", "", "", ""}, {"w", "0", "0", "", "", ""}},
       {{"w", "1", "0", "0", "", ""}, {"Error", "7", "0", "0", "", ""}, {"Total", "8", "0", "", "", ""}},
       "v = 3.000", "Residual error = 0", "R-squared = *",
       {{"Constant", "3.000", "0", "", ""}, {"w", "0", "0", "", ""}},
       {{"Model", "1", "0", "0", "", ""}, {"Error", "7", "0", "0", "", ""}, {"Total", "8", "0", "", "", ""}},
       "S = 0, R-Squared = *, Adj R-Squared = *"},
      {"v = 0.3 w", "v,w\n0.3,1\n0.6,2\n0.9,3\n1.2,4\n1.5,5\n1.8,6\n2.1,7\n2.4,8\n2.7,9\n",
       {{"Constant", "0", "0", "", "", ""}, {"w", "0.3000", "0", "", "", ""}},
       {{"w", "1", "5.400", "5.400", "", ""}, {"Error", "7", "0", "0", "", ""}, {"Total", "8", "5.400", "", "", ""}},
       "v = 0 + 0.3000 w", "Residual error = 0", "R-squared = 1.0000",
       {{"Constant", "0", "0", "", ""}, {"w", "0.3000", "0", "", ""}},
       {{"Model", "1", "5.400", "5.400", "", ""}, {"Error", "7", "0", "0", "", ""}, {"Total", "8", "5.400", "", "", ""}},
       "S = 0, R-Squared = 1.0000, Adj R-Squared = 1.0000"},
      // Quarters are exact as doubles near 1e12 (whose unit in the last
      // place is 2^-13).
      {"v = 1e12 + 0.25 + 0.5 w",
       "v,w\n1000000000000.75,1\n1000000000001.25,2\n1000000000001.75,3\n1000000000002.25,4\n1000000000002.75,5\n"
       "1000000000004.25,8\n",
       {{"Constant", "1000000000000", "0", "", "", ""}, {"w", "0.5000", "0", "", "", ""}},
       {{"w", "1", "7.708", "7.708", "", ""}, {"Error", "4", "0", "0", "", ""}, {"Total", "5", "7.708", "", "", ""}},
       "v = 1000000000000 + 0.5000 w", "Residual error = 0", "R-squared = 1.0000",
       {{"Constant", "1000000000000", "0", "", ""}, {"w", "0.5000", "0", "", ""}},
       {{"Model", "1", "7.708", "7.708", "", ""}, {"Error", "4", "0", "0", "", ""}, {"Total", "5", "7.708", "", "", ""}},
       "S = 0, R-Squared = 1.0000, Adj R-Squared = 1.0000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto data = TestDriver::DataSetFromText(c.data);
    auto r = RegressionAnalysis::Compute(*data, Simple("v", "w"));
    ASSERT_TRUE(r.Fitted) << r.Message;
    EXPECT_TRUE(r.ExactFit);
    EXPECT_EQ(Rows(r.FitRows.begin() + 1, r.FitRows.end()), c.fit);
    EXPECT_EQ(Rows(r.AnovaRows.begin() + 1, r.AnovaRows.end()), c.anova);
    EXPECT_EQ(r.Equation, c.equation);
    EXPECT_EQ(r.ResidualLine, c.residual);
    EXPECT_EQ(r.RSquaredLine, c.rSquared);
    auto p = RegressionAnalysis::Predict(r, "4");
    ASSERT_EQ(p.Lines.size(), 5u);
    EXPECT_EQ(p.Lines[1], "SE Mean: 0");
    EXPECT_EQ(p.Lines[2], "SE Prediction: 0");

    auto m = Fit(*data, "v", Ticked(*data, "v", {"Constant", "w"}));
    ASSERT_TRUE(m.Fitted) << m.Message;
    EXPECT_TRUE(m.ExactFit);
    EXPECT_EQ(m.TRows, c.t);
    EXPECT_EQ(Rows(m.AnovaRows.begin() + 1, m.AnovaRows.end()), c.multipleAnova);
    ASSERT_FALSE(m.Summary.empty());
    EXPECT_EQ(m.Summary[0], c.summary);
  }
}

// The fit menu's texts name the fits; a text that names none (once read as
// linear) is refused.
TEST(SimpleRegression, TheFitMenuTextsNameTheFits) {
  const std::pair<const char*, FitKind> fits[] = {{"Linear", FitKind::Linear},     {"Quadratic", FitKind::Quadratic},
                                                  {"Cubic", FitKind::Cubic},       {"Quartic", FitKind::Quartic},
                                                  {"linear (0,0)", FitKind::Origin}};
  for (const auto& [text, fit] : fits) EXPECT_EQ(RegressionAnalysis::FitFromText(text), fit) << text;
  for (const char* bad : {"", "Quintic", "Linear (0, 0)"})
    EXPECT_THROW(RegressionAnalysis::FitFromText(bad), std::invalid_argument) << bad;
}

}  // namespace
