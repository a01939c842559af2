// The logistic fit of the Logistic Regression window without the window:
// estimates, standard errors, Wald tests, likelihood-ratio and score tests
// against glm(family = binomial) (reference values from
// logistic_reference.py), the X values and intervals at chosen values, the
// probability curve, and the fits that have no maximum.

#include "analysis/logisticanalysis.h"

#include <cmath>

#include <gtest/gtest.h>

#include "analysis_support.h"
#include "logistic_data.h"
#include "platform/text.h"

namespace logistic_test {

using AnalysisTest::OpenData;
using namespace LogisticAnalysis;

// The success argument is the position of the level in the order by count, so 0 is the most
// frequent one. No caller has to tick the constant: an empty list gives the model of the constant
// alone.
Settings For(const DataWindow& data, const String& response, const std::vector<String>& ticked,
             Integer success = 0) {
  Settings s;
  s.Response = response;
  s.SuccessRow = success;
  s.Rows = MakeVariableList(data, response);
  for (auto& row : s.Rows)
    for (const String& t : ticked)
      if (Platform::SameText(row.Text, t)) row.Ticked = true;
  return s;
}

struct Term {
  const char* name;
  double estimate, se, z, p;
};

// Indexing differs between the parts of a result: Estimate has an unused slot 0, Covariance counts
// from 1 and WaldRows from 0. Term k is therefore Estimate[k + 1], Cell(k + 1, k + 1) and
// WaldRows[k].
void ExpectTerms(const Result& r, const std::vector<Term>& terms) {
  ASSERT_TRUE(r.Fitted) << r.Message;
  // This check has to come before the loop, which indexes by the number of expected terms. A
  // failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_EQ(r.Estimate.size(), terms.size() + 1);
  for (std::size_t k = 0; k < terms.size(); ++k) {
    const double se = std::sqrt(r.Covariance.Cell(static_cast<Integer>(k + 1), static_cast<Integer>(k + 1)));
    // The tolerance is relative, about 5e-8 for an Age slope of -0.052. Without fabs a negative
    // estimate would give a negative tolerance, which no difference can meet.
    EXPECT_NEAR(r.Estimate[k + 1], terms[k].estimate, 1e-6 * std::fabs(terms[k].estimate)) << terms[k].name;
    EXPECT_NEAR(se, terms[k].se, 1e-6 * terms[k].se) << terms[k].name;
    EXPECT_EQ(r.WaldRows[k][0], terms[k].name);
  }
}

TEST(LogisticAnalysis, EstimatesAndTestsMatchGlm) {
  auto data = OpenData(LogisticTest::kPeople);
  // glm(Y == "No" ~ Age + Sex:Female + Smoker:No, family = binomial)
  Result r = Compute(*data, For(*data, "Y", {"Age", "Sex:Female", "Smoker:No"}));
  ExpectTerms(r, {{"Constant", 2.1788179, 1.2303992, 1.7708219, 0.076590317},
                  {"Age", -0.052299002, 0.029342353, -1.7823725, 0.074688511},
                  {"Sex:Female", 0.28986908, 0.78450337, 0.36949374, 0.71175974},
                  {"Smoker:No", -0.20047827, 0.71043128, -0.28219235, 0.77779603}});
  EXPECT_EQ(r.WaldRows[1], (TableRow{"Age", "-0.05230", "0.02934", "-1.782", "0.0747"}));
  EXPECT_EQ(r.WaldRows[3], (TableRow{"Smoker:No", "-0.2005", "0.7104", "-0.2822", "0.7778"}));
  // The ratio in the next check follows from this value: 2 * (27.67587 - 25.64810) = 4.056, with
  // three degrees of freedom for the three terms beside the constant.
  EXPECT_NEAR(r.LogLikelihood, -25.64810329, 1e-8);
  // logLik; anova(fit0, fit, test = "Chisq") with fit0 the constant model
  EXPECT_EQ(r.Likelihood, (std::vector<String>{"Likelihood = -25.65",
                                               "Likelihood ratio (from constant model) = 4.056, P = 0.2555"}));
  EXPECT_EQ(r.ModelEstimates, (std::vector<String>{"2.179", "-0.05230", "0.2899", "-0.2005"}));
  // Only the continuous term can be plotted, and likewise only its X value can be typed; the flags
  // on the next line stand in the order of the model's terms.
  EXPECT_EQ(r.PlotItems, std::vector<String>{"Age"});
  EXPECT_EQ(r.XEditable, (std::vector<bool>{false, true, false, false}));
}

TEST(LogisticAnalysis, OneTermAddsThePreviousModelAndScoreTests) {
  auto data = OpenData(LogisticTest::kPeople);
  Result constant = Compute(*data, For(*data, "Y", {}));
  // The constant alone is the log odds, ln(21 / 19) = 0.10008, with standard error sqrt(1/21 +
  // 1/19) = 0.31662.
  ExpectTerms(constant, {{"Constant", 0.10008346, 0.31662379, 0.31609582, 0.75192978}});
  // s ln(s / n) + f ln(f / n) for 21 of 40
  EXPECT_EQ(constant.Likelihood, std::vector<String>{"Likelihood = -27.68"});

  Settings s = For(*data, "Y", {"Age"});
  // The record of the earlier fit is what makes the line about the previous model possible. Here
  // that model is the constant one, so both ratio lines show the same numbers.
  s.Previous = constant.Record;
  Result age = Compute(*data, s);
  ExpectTerms(age, {{"Constant", 2.2126594, 1.1839016, 1.8689555, 0.061629002},
                    {"Age", -0.051066892, 0.027434976, -1.8613791, 0.062690658}});
  // anova(..., test = "Chisq") and anova(..., test = "Rao"): the signed root of Rao's score statistic
  EXPECT_EQ(age.Likelihood, (std::vector<String>{"Likelihood = -25.77",
                                                 "Likelihood ratio (from constant model) = 3.818, P = 0.0507",
                                                 "Likelihood ratio (from previous model) = 3.818, P = 0.0507",
                                                 "Score = -1.924, P = 0.0543"}));

  // The other level as success: every sign turns, the tests stay.
  Settings yes = For(*data, "Y", {"Age"}, 1);
  Result flipped = Compute(*data, yes);
  ExpectTerms(flipped, {{"Constant", -2.2126594, 1.1839016, -1.8689555, 0.061629002},
                        {"Age", 0.051066892, 0.027434976, 1.8613791, 0.062690658}});
  // The score line is read from the back because no previous model was given, which leaves one
  // line fewer than above. Its sign follows that of the slope.
  EXPECT_EQ(flipped.Likelihood.back(), "Score = 1.924, P = 0.0543");

  // Sex:Female next: one more term against the Age model.
  Settings sex = For(*data, "Y", {"Age", "Sex:Female"});
  // The previous model is now the one with Age, so the ratio is the gain from Sex:Female alone:
  // 3.976 - 3.818 = 0.158 on one degree of freedom. With two terms beside the constant there is no
  // score line, hence three lines.
  sex.Previous = age.Record;
  Result withSex = Compute(*data, sex);
  ASSERT_EQ(withSex.Likelihood.size(), 3u);
  EXPECT_EQ(withSex.Likelihood[1], "Likelihood ratio (from constant model) = 3.976, P = 0.1370");
  EXPECT_EQ(withSex.Likelihood[2], "Likelihood ratio (from previous model) = 0.1583, P = 0.6907");
}

// The test is shown only if the earlier model's terms are a proper subset of the new ones, with
// the same success level and the same observations. Each case after the first breaks one of these
// conditions.
TEST(LogisticAnalysis, ThePreviousModelTestNeedsANestedModelOnTheSameCases) {
  auto data = OpenData(String(LogisticTest::kPeople));
  Result age = Compute(*data, For(*data, "Y", {"Age"}));
  Result sex = Compute(*data, For(*data, "Y", {"Age", "Sex:Female"}));
  struct Case {
    const char* what;
    FitRecord previous;
    std::vector<String> ticked;
    Integer success;
    bool shown;
  };
  // Map lists the observations used, so removing its last entry makes a record whose terms still
  // nest but whose cases differ.
  FitRecord otherCases = age.Record;
  otherCases.Map.pop_back();
  const std::vector<Case> cases = {
      {"nested", age.Record, {"Age", "Sex:Female"}, 0, true},
      {"the same model", sex.Record, {"Age", "Sex:Female"}, 0, false},
      {"a model with a term dropped", sex.Record, {"Age"}, 0, false},
      {"not nested: another term", sex.Record, {"Age", "Smoker:No"}, 0, false},
      {"another success level", age.Record, {"Age", "Sex:Female"}, 1, false},
      {"other observations", otherCases, {"Age", "Sex:Female"}, 0, false},
  };
  for (const Case& c : cases) {
    Settings s = For(*data, "Y", c.ticked, c.success);
    s.Previous = c.previous;
    Result r = Compute(*data, s);
    bool shown = false;
    for (const String& line : r.Likelihood)
      shown = shown || line.rfind("Likelihood ratio (from previous model)", 0) == 0;
    EXPECT_EQ(shown, c.shown) << c.what;
  }
}

TEST(LogisticAnalysis, FitsWithoutAMaximumGiveAMessage) {
  struct Case {
    const char* what;
    const char* data;
    std::vector<String> ticked;
    const char* message;
  };
  // In the separated data every a lies below every b, so the likelihood keeps rising as the slope
  // grows and no maximum exists. One shared value, x = 4, is not enough to give a finite slope. A
  // term that copies the response separates the levels in the same way.
  const std::vector<Case> cases = {
      {"separated", "y,x\na,1\na,2\na,3\nb,4\nb,5\nb,6\n", {"x"}, kNoEstimates},
      {"quasi-separated", "y,x\na,1\na,2\na,3\na,4\nb,4\nb,5\nb,6\n", {"x"}, kNoEstimates},
      {"constant response", "y,x\na,1\na,2\na,3\n", {"x"}, kConstantResponse},
      {"one observation per level", "y,g\na,p\nb,q\na,r\nb,s\na,t\nb,u\n",
       {"g:p", "g:q", "g:r", "g:s", "g:t", "g:u"}, kNoEstimates},
      {"a copy of the response", "y,c\na,a\nb,b\na,a\nb,b\na,a\n", {"c:a"}, kNoEstimates},
  };
  for (const Case& c : cases) {
    auto data = OpenData(c.data);
    Result r = Compute(*data, For(*data, "y", c.ticked));
    EXPECT_FALSE(r.Fitted) << c.what;
    // Only the start is compared, because a reason may follow the message on a line of its own.
    EXPECT_EQ(r.Message.rfind(c.message, 0), 0u) << c.what << ": " << r.Message;
    EXPECT_TRUE(r.WaldRows.empty()) << c.what;
    // The estimate cells must be blank, so that no number appears beside a model that was not
    // fitted.
    for (const String& e : r.ModelEstimates) EXPECT_EQ(e, "") << c.what;
  }
}

TEST(LogisticAnalysis, AnAliasedTermIsNamedAsTheReason) {
  // x2 is twice x: the design has no full rank.
  auto data = OpenData("y,x,x2\na,1,2\nb,2,4\na,3,6\nb,4,8\nb,5,10\na,6,12\n");
  // The a's at 1, 3 and 6 overlap the b's at 2, 4 and 5, so x does not separate the response and
  // the failure comes from the aliased term alone.
  Result r = Compute(*data, For(*data, "y", {"x", "x2"}));
  EXPECT_FALSE(r.Fitted);
  EXPECT_EQ(r.Message, String(kNoEstimates) + Platform::LineEnd() +
                           "A term of the model is constant over the observations used, or a combination of the "
                           "other terms.");
}

TEST(LogisticAnalysis, UsableObservationsFollowTheTermsInTheModel) {
  // z is missing twice; w once, and w enters only through the product x * w.
  auto data = OpenData(
      "y,x,z,w\na,1,,1\nb,2,,2\na,3,1,\nb,4,2,1\nb,5,1,2\na,6,2,1\na,2,1,2\nb,3,2,1\n");
  Settings s = For(*data, "y", {"x"});
  // All eight observations count although z and w have gaps, because neither is in the model. The
  // matrix holds one column per observation and one row per term.
  EXPECT_EQ(Compute(*data, s).Data.X.Columns, 8);
  // The product is added as a ticked row of its own; no row for w is ticked.
  s.Rows.push_back({"x * w", true, false, "", ""});
  Result r = Compute(*data, s);
  ASSERT_TRUE(r.Data.HasMatrix);
  // Slot 0 is unused. Observation 3 lacks w and drops out, so column 3 of the matrix holds
  // observation 4, where x * w = 4 * 1. The gaps in z, at observations 1 and 2, cost nothing.
  EXPECT_EQ(r.Data.Map, (std::vector<Integer>{0, 1, 2, 4, 5, 6, 7, 8}));
  EXPECT_EQ(r.Data.X.Cell(3, 3), 4.0);  // x * w for observation 4
  EXPECT_EQ(r.Data.X.Cell(1, 5), 1.0);  // the constant
}

TEST(LogisticAnalysis, ThreeLevelsCountTheChosenOneAgainstTheRest) {
  auto data = OpenData("y,x\nc,1\nb,2\na,3\nb,4\na,5\na,6\n");  // a, b, c by count
  Settings s = For(*data, "y", {"x"}, 1);
  Result r = Compute(*data, s);
  // Success row 1 is b, which stands second by count. Behind the unused slot 0, observations 2 and
  // 4 are 1, and both a and c are 0.
  EXPECT_EQ(r.Data.Y, (std::vector<Double>{0, 0, 1, 0, 1, 0, 0}));
}

TEST(LogisticAnalysis, DefaultValuesHaveDecimalsFromTheStandardError) {
  struct Case {
    std::vector<Double> values;
    const char* text;
  };
  // Slot 0 of each list is unused. The first mean is 13 with standard error 1.29, the second 165
  // with 9.57. Equal values have a standard error of 0 and a single value has none, so both are
  // shown without decimals, 2.5 rounding up to 3. No values at all give 0.
  const std::vector<Case> cases = {
      {{0, 10, 12, 14, 16}, "13.00"},
      {{0, 120, 130, 140, 150, 160, 170, 180, 190, 200, 210}, "165.0"},
      {{0, 7, 7, 7}, "7"},
      {{0, 2.5}, "3"},
      {{0}, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(DefaultValue(c.values), c.text) << c.text;
  auto data = OpenData(LogisticTest::kPeople);
  ModelList rows = MakeVariableList(*data, "Y");
  // The response itself is not offered, and each two-level variable gives one row, for its more
  // frequent level. The 41.25 checked below is the mean age, 1650 / 40.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1].Text, "Age");
  EXPECT_EQ(rows[1].CurrentValue, "41.25");
  EXPECT_EQ(rows[2].Text, "Sex:Female");
  EXPECT_EQ(rows[3].Text, "Smoker:No");
}

TEST(LogisticAnalysis, IntervalsUseSquaresAtFullPrecision) {
  auto data = OpenData(LogisticTest::kPeople);
  Settings s = For(*data, "Y", {"Age"});
  s.Rows.push_back({"Age^2", true, false, "", ""});
  Result r = Compute(*data, s);
  ExpectTerms(r, {{"Constant", 3.158266, 3.7851763, 0.83437753, 0.40406828},
                  {"Age", -0.09947467, 0.18524318, -0.53699506, 0.59127103},
                  {"Age^2", 0.0005687215, 0.0021440644, 0.26525393, 0.79081385}});
  s.Rows[1].CurrentValue = "43.21";
  // The square's row is the fifth, after the four from the list, and its value is derived from the
  // typed age: 43.21^2 = 1867.1041, shown as 1867.
  UpdateCurrentValues(r, s.Rows);
  EXPECT_EQ(s.Rows[4].CurrentValue, "1867");
  // predict(fit, data.frame(Age = 43.21), type = "link", se.fit = TRUE)
  Intervals ci = ShowCI(r, s.Rows, 0.05);
  // Using the displayed 1867 would move this by 0.1041 * 0.0005687, about 6e-5, which the
  // tolerance of 1e-9 would catch.
  EXPECT_NEAR(ci.Eta, -0.0781722332152, 1e-9);
  EXPECT_NEAR(ci.SE, 0.463073110067, 1e-9);
  EXPECT_EQ(ci.Rows[0], (TableRow{"Ln(Odds)", "-0.07817", "0.4631", "(-0.9858, 0.8294)"}));
  EXPECT_EQ(ci.Heading, "95% CI");
}

TEST(LogisticAnalysis, IntervalsAtChosenValuesMatchPredict) {
  auto data = OpenData(LogisticTest::kPeople);
  Settings s = For(*data, "Y", {"Age", "Sex:Female", "Smoker:No"});
  Result r = Compute(*data, s);
  // Smoker:No is left at its default, which enters as 0. The log odds are then 2.1788 - 50 *
  // 0.052299 + 0.2899 = -0.1463.
  s.Rows[1].CurrentValue = "50";
  s.Rows[2].CurrentValue = "1";
  // predict(fit, data.frame(Age = 50, Female = 1, NoSmoker = 0), type = "link", se.fit = TRUE)
  Intervals ci = ShowCI(r, s.Rows, 0.05);
  // The lower two rows transform the first one: exp(-0.1463) = 0.8639 and 0.8639 / 1.8639 =
  // 0.4635, and the limits go the same way. Only the log odds have a standard error.
  EXPECT_EQ(ci.Rows, (std::vector<TableRow>{{"Ln(Odds)", "-0.1463", "0.6524", "(-1.425, 1.132)"},
                                            {"Odds", "0.8639", "", "(0.2405, 3.103)"},
                                            {"P", "0.4635", "", "(0.1939, 0.7563)"}}));
  Intervals ninety = ShowCI(r, s.Rows, 0.10);
  EXPECT_EQ(ninety.Heading, "90% CI");
  // The normal quantile is the program's approximation, good to about 1e-8.
  EXPECT_NEAR(ninety.Upper - ninety.Eta, 1.6448536269514722 * ci.SE, 1e-7);
}

TEST(LogisticAnalysis, TheCurveVariesTheSquareWithItsVariable) {
  auto data = OpenData(LogisticTest::kPeople);
  Settings s = For(*data, "Y", {"Age"});
  s.Rows.push_back({"Age^2", true, false, "", ""});
  Result r = Compute(*data, s);
  // The 2 selects Age, the term after the constant. Its square has to move along with it; held at
  // a fixed value it would give another curve than the one predicted at 30 and 60.
  Curves c = ProbabilityCurves(r, s.Rows, 2, 30, 60, 120, 0.05);
  // A width of 120 gives 120 / 4 + 1 = 31 points. After the unused slot 0 they are stored as pairs
  // of x and probability, so the first is at 1 and 2 and the last at 61 and 62.
  ASSERT_EQ(c.Curve.size(), 1u + 2 * 31);
  // plogis of predict(fit, data.frame(Age = 30 and 60), se.fit = TRUE) and its 95% band
  // (the band to the accuracy of the normal quantile, about 1e-8)
  EXPECT_NEAR(c.Curve[1], 30, 1e-12);
  EXPECT_NEAR(c.Curve[2], 0.665048731037, 1e-9);
  EXPECT_NEAR(c.Lower[2], 0.445033740098, 2e-8);
  EXPECT_NEAR(c.Upper[2], 0.830968632567, 2e-8);
  EXPECT_NEAR(c.Curve[61], 60, 1e-12);
  EXPECT_NEAR(c.Curve[62], 0.31803502441, 1e-9);
  EXPECT_NEAR(c.Lower[62], 0.109536440279, 2e-8);
  EXPECT_NEAR(c.Upper[62], 0.638728869496, 2e-8);
  // Starting at 2 in steps of 2 visits the probabilities only; the odd slots hold x.
  for (std::size_t i = 2; i < c.Curve.size(); i += 2) {
    EXPECT_LE(c.Lower[i], c.Curve[i]);
    EXPECT_LE(c.Curve[i], c.Upper[i]);
  }
}

}  // namespace
