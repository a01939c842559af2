// The tests on counts, against R. The R call is written beside each table:
// chisq.test for the goodness of fit and the independence of a table,
// prop.test(correct = FALSE) for the z tests that divide by the hypothesised
// or pooled standard error, and the closed forms evaluated in R where no R
// function divides by the same standard error (the sample one, the separate
// one, the logarithm of the odds ratio and of the relative risk).

#include "numerics/counttests.h"

#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

namespace counttests_test {

using namespace Numerics;

// A 1-based array of the values given.
template <typename T>
std::vector<T> OneBased(std::initializer_list<T> v) {
  std::vector<T> out(1, T{});
  out.insert(out.end(), v);
  return out;
}
std::vector<Integer> Counts(std::initializer_list<Integer> v) { return OneBased(v); }
std::vector<Double> Probabilities(std::initializer_list<Double> v) { return OneBased(v); }
Matrix Table(Integer rows, Integer columns, std::initializer_list<Double> byRow) {
  Matrix m(rows, columns);
  auto it = byRow.begin();
  for (Integer i = 1; i <= rows; ++i)
    for (Integer j = 1; j <= columns; ++j) m.Cell(i, j) = *it++;
  return m;
}

void ExpectClose(double actual, double expected, const char* what) {
  EXPECT_NEAR(actual, expected, 1e-10 * std::max(1.0, std::fabs(expected))) << what;
}

// The normal tail areas are good to a few parts in 1e8 near |z| of 1, far
// beyond the four decimals a P is shown to.
void ExpectNormalP(double actual, double expected) { EXPECT_NEAR(actual, expected, 1e-7) << "P"; }

// ---- The options --------------------------------------------------------------

TEST(CountTestOptions, MenuTextsReadAsTheirOptionsAndOthersAreRefused) {
  EXPECT_EQ(ProportionErrorFromText("Sample"), ProportionError::Sample);
  EXPECT_EQ(ProportionErrorFromText("hypothesis"), ProportionError::Hypothesis);
  EXPECT_EQ(DifferenceErrorFromText("Separate"), DifferenceError::Separate);
  EXPECT_EQ(DifferenceErrorFromText("POOLED"), DifferenceError::Pooled);
  EXPECT_EQ(RatioMeasureFromText("Odds Ratio"), RatioMeasure::OddsRatio);
  EXPECT_EQ(RatioMeasureFromText("relative risk"), RatioMeasure::RelativeRisk);
  // A misspelt or missing text names no option rather than the other one.
  for (const char* text : {"", "Hypothesised", "Pooled"})
    EXPECT_THROW(ProportionErrorFromText(text), std::invalid_argument) << text;
  EXPECT_THROW(DifferenceErrorFromText("Pooled "), std::invalid_argument);
  EXPECT_THROW(DifferenceErrorFromText(""), std::invalid_argument);
  EXPECT_THROW(RatioMeasureFromText("Odds"), std::invalid_argument);
  EXPECT_THROW(RatioMeasureFromText(""), std::invalid_argument);
}

// ---- Goodness of fit ------------------------------------------------------------

TEST(CountGoodnessOfFit, MatchesChisqTest) {
  struct Case {
    std::vector<Integer> counts;
    std::vector<Double> p;
    double statistic;
    Integer df;
    double pValue;
  };
  // R: chisq.test(counts, p = p, rescale.p = TRUE)
  const Case cases[] = {
      {Counts({30, 20, 10}), Probabilities({1, 1, 1}), 10, 2, 0.00673794699908547},
      {Counts({30, 20, 10}), Probabilities({2, 1, 1}), 3.33333333333333, 2, 0.188875602837562},
      {Counts({12, 9, 7, 2}), Probabilities({0.4, 0.3, 0.2, 0.1}), 0.5, 3, 0.918891411654676},
      // A level without observations still counts: c(0, 5, 10).
      {Counts({0, 5, 10}), Probabilities({1, 1, 1}), 10, 2, 0.00673794699908547},
      // A level that neither the hypothesis nor the data allow takes no part:
      // chisq.test(c(30, 20), p = c(0.5, 0.5)).
      {Counts({30, 20, 0}), Probabilities({0.5, 0.5, 0}), 2, 1, 0.157299207050284},
  };
  for (const Case& c : cases) {
    const GoodnessOfFit fit = ChiSquareGoodnessOfFit(c.counts, c.p);
    ASSERT_TRUE(fit.HasTest);
    EXPECT_EQ(fit.Refusal, FitRefusal::None);
    ExpectClose(fit.Statistic, c.statistic, "statistic");
    EXPECT_EQ(fit.Df, c.df);
    ExpectClose(fit.P, c.pValue, "P");
  }
  // The expected counts use the probabilities divided by their sum.
  const GoodnessOfFit fit = ChiSquareGoodnessOfFit(Counts({30, 20, 10}), Probabilities({2, 1, 1}));
  EXPECT_EQ(fit.Total, 4.0);
  EXPECT_EQ(fit.Expected, (std::vector<Double>{0, 30, 15, 15}));
}

TEST(CountGoodnessOfFit, TheEdges) {
  // Equal counts under equal probabilities: 0, however 1/6 rounds.
  const GoodnessOfFit equal = ChiSquareGoodnessOfFit(Counts({20, 20, 20, 20, 20, 20}),
                                                     Probabilities({1, 1, 1, 1, 1, 1}));
  ASSERT_TRUE(equal.HasTest);
  EXPECT_EQ(equal.Statistic, 0.0);
  EXPECT_EQ(equal.P, 1.0);
  // Observations where the hypothesis allows none: no hypothesis fits them.
  const GoodnessOfFit impossible = ChiSquareGoodnessOfFit(Counts({2, 1}), Probabilities({1, 0}));
  ASSERT_TRUE(impossible.HasTest);
  EXPECT_EQ(impossible.Statistic, INFINITY);
  EXPECT_EQ(impossible.P, 0.0);
  struct Refused {
    std::vector<Integer> counts;
    std::vector<Double> p;
    FitRefusal refusal;
  };
  const Refused refused[] = {
      {Counts({5, 4}), Probabilities({0.5, -0.1}), FitRefusal::NegativeProbability},
      {Counts({5, 4}), Probabilities({0.5, NAN}), FitRefusal::NegativeProbability},
      {Counts({5, 4}), Probabilities({0.5, INFINITY}), FitRefusal::NegativeProbability},
      {Counts({5, 4}), Probabilities({0.5}), FitRefusal::NegativeProbability},  // a level without one
      {Counts({5, 4}), Probabilities({0, 0}), FitRefusal::NoPositiveProbability},
      {Counts({7}), Probabilities({1}), FitRefusal::OnePositiveLevel},  // one level
      {Counts({7, 0}), Probabilities({1, 0}), FitRefusal::OnePositiveLevel},
      {Counts({0, 0, 0}), Probabilities({1, 1, 1}), FitRefusal::OnePositiveLevel},  // no observation
  };
  for (const Refused& r : refused) {
    const GoodnessOfFit fit = ChiSquareGoodnessOfFit(r.counts, r.p);
    EXPECT_FALSE(fit.HasTest);
    EXPECT_EQ(fit.Refusal, r.refusal) << r.counts.size() - 1 << " levels";
  }
}

// ---- One proportion -------------------------------------------------------------

TEST(CountOneProportion, MatchesPropTestAndTheSampleErrorForm) {
  struct Case {
    Integer x, n;
    double p0;
    ProportionError error;
    Alternative side;
    double alpha;
    double proportion, se, lower, upper, z, p;
  };
  // Sample error, in R: p <- x / n; se <- sqrt(p * (1 - p) / n);
  // p + c(-1, 1) * qnorm(1 - alpha / 2) * se; z <- (p - p0) / se; pnorm.
  // Hypothesis error: prop.test(x, n, p0, alternative, correct = FALSE),
  // z = sign(p - p0) * sqrt(X-squared); the interval is the sample one.
  const Case cases[] = {
      {21, 50, 0.5, ProportionError::Sample, Alternative::NotEqual, 0.05, 0.42, 0.0697997134664606,
       0.283195075474522, 0.556804924525478, -1.14613651012251, 0.251738672929477},
      {21, 50, 0.5, ProportionError::Sample, Alternative::Greater, 0.05, 0.42, 0.0697997134664606,
       0.283195075474522, 0.556804924525478, -1.14613651012251, 0.874130663535262},
      {21, 50, 0.3, ProportionError::Sample, Alternative::Greater, 0.10, 0.42, 0.0697997134664606,
       0.305189688144519, 0.534810311855481, 1.71920476518376, 0.0427885467263365},
      // p0 of 0 is a hypothesis the sample error can test.
      {3, 40, 0, ProportionError::Sample, Alternative::NotEqual, 0.05, 0.075, 0.0416458281223942,
       -0.00662432322623797, 0.156624323226238, 1.80090067556299, 0.0717185365084342},
      // The interval is not clipped to [0, 1].
      {1, 5, 0.5, ProportionError::Sample, Alternative::Less, 0.05, 0.2, 0.178885438199983, -0.150609016230633,
       0.550609016230633, -1.67705098312484, 0.0935325126890932 / 2},
      {21, 50, 0.5, ProportionError::Hypothesis, Alternative::NotEqual, 0.05, 0.42, 0.0697997134664606,
       0.283195075474522, 0.556804924525478, -1.13137084989848, 0.25789903529234},
      {21, 50, 0.3, ProportionError::Hypothesis, Alternative::Greater, 0.05, 0.42, 0.0697997134664606,
       0.283195075474522, 0.556804924525478, 1.8516401995451, 0.0320387532255298},
      {21, 50, 0.3, ProportionError::Hypothesis, Alternative::Less, 0.05, 0.42, 0.0697997134664606,
       0.283195075474522, 0.556804924525478, 1.8516401995451, 0.96796124677447},
      {3, 40, 0.25, ProportionError::Hypothesis, Alternative::NotEqual, 0.05, 0.075, 0.0416458281223942,
       -0.00662432322623797, 0.156624323226238, -2.55603860169078, 0.0105871373340569},
  };
  for (const Case& c : cases) {
    const ProportionTest t = OneProportion(c.x, c.n, c.p0, c.error, c.side, c.alpha);
    ExpectClose(t.Proportion, c.proportion, "proportion");
    ExpectClose(t.StandardError, c.se, "SE");
    ExpectClose(t.Lower, c.lower, "lower");
    ExpectClose(t.Upper, c.upper, "upper");
    ASSERT_TRUE(t.HasTest);
    ExpectClose(t.Z, c.z, "Z");
    ExpectNormalP(t.P, c.p);
  }
}

TEST(CountOneProportion, TheEdges) {
  // No success, or no failure: no spread, so an interval of one point and no test.
  for (Integer x : {0, 8}) {
    const ProportionTest t = OneProportion(x, 8, 0.5, ProportionError::Hypothesis, Alternative::NotEqual, 0.05);
    EXPECT_EQ(t.StandardError, 0.0);
    EXPECT_EQ(t.Lower, t.Proportion);
    EXPECT_EQ(t.Upper, t.Proportion);
    EXPECT_FALSE(t.HasTest);
    EXPECT_TRUE(std::isnan(t.Z) && std::isnan(t.P));
  }
  // A hypothesis outside [0, 1], not a number, or at an end for the
  // hypothesis error (its standard error is 0): no test.
  const struct {
    double p0;
    ProportionError error;
  } untested[] = {{-0.1, ProportionError::Sample},    {1.5, ProportionError::Sample},
                  {NAN, ProportionError::Sample},     {0, ProportionError::Hypothesis},
                  {1, ProportionError::Hypothesis}, {NAN, ProportionError::Hypothesis}};
  for (const auto& u : untested) {
    const ProportionTest t = OneProportion(3, 8, u.p0, u.error, Alternative::NotEqual, 0.05);
    EXPECT_FALSE(t.HasTest) << u.p0;
    EXPECT_TRUE(std::isnan(t.P)) << u.p0;
    EXPECT_EQ(t.Proportion, 0.375);
  }
  // No observations: no number at all.
  const ProportionTest none = OneProportion(0, 0, 0.5, ProportionError::Sample, Alternative::NotEqual, 0.05);
  EXPECT_FALSE(none.HasTest);
  for (double v : {none.Proportion, none.StandardError, none.Lower, none.Upper, none.Z, none.P})
    EXPECT_TRUE(std::isnan(v));
}

// ---- Chi-square of independence ---------------------------------------------------

TEST(CountIndependence, MatchesChisqTest) {
  struct Case {
    Matrix table;
    Integer rows, columns;
    double statistic;
    Integer df;
    double p;
  };
  // R: chisq.test(m, correct = FALSE), m given by rows.
  const Case cases[] = {
      // matrix(c(40, 15, 20, 25), 2)
      {Table(2, 2, {40, 20, 15, 25}), 2, 2, 8.24915824915825, 1, 0.00407709027684598},
      // matrix(c(12, 7, 3, 5, 9, 0), 3): a zero cell
      {Table(3, 2, {12, 5, 7, 9, 3, 0}), 3, 2, 4.58078686019863, 2, 0.10122662841609},
      // matrix(1:12 but 13 for 12, 3): three rows of four
      {Table(3, 4, {1, 4, 7, 10, 2, 5, 8, 11, 3, 6, 9, 13}), 3, 4, 0.533879758761163, 6, 0.997401455836327},
      // A row or a column without counts takes no part, where chisq.test
      // gives NaN: the answer is that of rbind(c(10, 5), c(3, 8)).
      {Table(3, 2, {10, 5, 0, 0, 3, 8}), 2, 2, 3.93939393939394, 1, 0.047167767768854},
      {Table(2, 3, {10, 0, 5, 3, 0, 8}), 2, 2, 3.93939393939394, 1, 0.047167767768854},
  };
  for (const Case& c : cases) {
    const IndependenceTest t = ChiSquareIndependence(c.table);
    EXPECT_EQ(t.Rows, c.rows);
    EXPECT_EQ(t.Columns, c.columns);
    ExpectClose(t.Statistic, c.statistic, "statistic");
    EXPECT_EQ(t.Df, c.df);
    ExpectClose(t.P, c.p, "P");
  }
}

// A table read in place through an order of its rows and columns gives the
// digits of the same table copied out in that order.
TEST(CountIndependence, ATableReadInAnotherOrderIsThatTableCopied) {
  const Matrix counts = Table(3, 4, {12.5, 0, 7, 3, 1, 4, 0, 9, 6, 2, 11, 5});
  const std::vector<Integer> rows{3, 1, 2}, columns{4, 2, 1, 3};
  Matrix copied(3, 4);
  for (Integer a = 1; a <= 3; ++a)
    for (Integer b = 1; b <= 4; ++b)
      copied.Cell(a, b) = counts.Cell(rows[static_cast<std::size_t>(a - 1)], columns[static_cast<std::size_t>(b - 1)]);
  const IndependenceTest inPlace = ChiSquareIndependence(counts, rows, columns), copy = ChiSquareIndependence(copied);
  EXPECT_EQ(inPlace.Statistic, copy.Statistic);
  EXPECT_EQ(inPlace.P, copy.P);
  EXPECT_EQ(inPlace.Df, copy.Df);
  EXPECT_EQ(inPlace.Rows, copy.Rows);
  EXPECT_EQ(inPlace.Columns, copy.Columns);
  // Some of the levels only: the table of those.
  const IndependenceTest part = ChiSquareIndependence(counts, {1, 3}, {2, 4});
  const IndependenceTest partCopy = ChiSquareIndependence(Table(2, 2, {0, 3, 2, 5}));
  EXPECT_EQ(part.Statistic, partCopy.Statistic);
  EXPECT_EQ(part.Df, partCopy.Df);
}

// A table that keeps only its filled cells, read in an order of its levels
// (rows read again, as the test does), gives the digits of the full table.
TEST(CountIndependence, ATableOfItsFilledCellsOnlyGivesTheFullTablesDigits) {
  const Matrix counts = Table(4, 5, {12.5, 0, 7, 3, 0, 1, 4, 0, 9, 0, 0, 0, 0, 0, 0, 6, 2, 11, 5, 0.25});
  const SparseMatrix filled = SparseMatrix::FromDense(counts);
  EXPECT_EQ(filled.Filled(), 11u);
  struct Order {
    std::vector<Integer> rows, columns;
  } orders[] = {{{1, 2, 3, 4}, {1, 2, 3, 4, 5}}, {{4, 1, 3, 2}, {5, 2, 1, 4, 3}}, {{2, 4}, {3, 1, 5}}};
  for (const Order& o : orders) {
    const IndependenceTest full = ChiSquareIndependence(counts, o.rows, o.columns);
    const IndependenceTest sparse = ChiSquareIndependence(filled, o.rows, o.columns);
    EXPECT_EQ(sparse.Statistic, full.Statistic);
    EXPECT_EQ(sparse.P, full.P);
    EXPECT_EQ(sparse.Df, full.Df);
    EXPECT_EQ(sparse.Rows, full.Rows);
    EXPECT_EQ(sparse.Columns, full.Columns);
  }
}

TEST(CountIndependence, TheEdges) {
  // Proportional rows: matrix(c(10, 20, 10, 20), 2) gives 0 and P 1 exactly.
  const IndependenceTest proportional = ChiSquareIndependence(Table(2, 2, {10, 10, 20, 20}));
  EXPECT_EQ(proportional.Statistic, 0.0);
  EXPECT_EQ(proportional.Df, 1);
  EXPECT_EQ(proportional.P, 1.0);
  // A 1 x 1 table, one row with counts, one column with counts: 0 on 0 df.
  for (const Matrix& m : {Table(1, 1, {7}), Table(1, 3, {4, 5, 6}), Table(2, 2, {4, 0, 9, 0})}) {
    const IndependenceTest t = ChiSquareIndependence(m);
    EXPECT_EQ(t.Statistic, 0.0);
    EXPECT_EQ(t.Df, 0);
    EXPECT_EQ(t.P, 1.0);
  }
  const IndependenceTest empty = ChiSquareIndependence(Table(2, 2, {0, 0, 0, 0}));
  EXPECT_EQ(empty.Rows, 0);
  EXPECT_EQ(empty.Columns, 0);
  EXPECT_EQ(empty.Df, 0);
  EXPECT_EQ(IndependenceExpected(20, 30, 60), 10.0);
}

// ---- Two proportions ------------------------------------------------------------

TEST(CountTwoProportions, MatchesPropTestAndTheSeparateErrorForm) {
  struct Case {
    double x1, n1, x2, n2;
    DifferenceError error;
    Alternative side;
    double alpha;
    double se, lower, upper, z, p;
  };
  // Pooled: prop.test(c(x1, x2), c(n1, n2), correct = FALSE), z =
  // sign(p1 - p2) * sqrt(X-squared), its two-sided conf.int (which uses the
  // separate error). Separate, in R: se <- sqrt(p1 * (1 - p1) / n1 +
  // p2 * (1 - p2) / n2); z <- (p1 - p2) / se; pnorm.
  const Case cases[] = {
      {30, 50, 20, 50, DifferenceError::Pooled, Alternative::NotEqual, 0.05, 0.1, 0.00796353294578764,
       0.392036467054212, 2, 0.0455002638963585},
      {30, 50, 20, 50, DifferenceError::Pooled, Alternative::Greater, 0.10, 0.1, 0.0388379164961065,
       0.3611620835038934, 2, 0.0227501319481792},
      {7, 23, 12, 31, DifferenceError::Pooled, Alternative::Less, 0.05, NAN, -0.337231575837145,
       0.171733679623962, -0.629641440711343, 0.264464601929896},
      {30, 50, 20, 50, DifferenceError::Separate, Alternative::NotEqual, 0.05, 0.0979795897113271,
       0.00796353294578764, 0.392036467054212, 2.04124145231931, 0.0412268333371637},
      {7, 23, 12, 31, DifferenceError::Separate, Alternative::Less, 0.05, 0.129840461221676, -0.337231575837145,
       0.171733679623962, -0.637312493563276, 0.261960657301626},
      // All of one group succeed, none of the other: only the pooled
      // error is above 0 (prop.test(c(10, 0), c(10, 10)): X-squared 20).
      {10, 10, 0, 10, DifferenceError::Pooled, Alternative::NotEqual, 0.05, NAN, 1, 1, 4.47213595499958,
       7.74421643104409e-06},
  };
  for (const Case& c : cases) {
    const TwoProportionTest t = TwoProportions(c.x1, c.n1, c.x2, c.n2, c.error, c.side, c.alpha);
    ASSERT_TRUE(t.Defined);
    ASSERT_TRUE(t.HasTest);
    ExpectClose(t.Difference, c.x1 / c.n1 - c.x2 / c.n2, "difference");
    if (!std::isnan(c.se)) ExpectClose(t.StandardError, c.se, "SE");
    ExpectClose(t.Lower, c.lower, "lower");
    ExpectClose(t.Upper, c.upper, "upper");
    ExpectClose(t.Z, c.z, "Z");
    ExpectNormalP(t.P, c.p);
  }
}

TEST(CountTwoProportions, TheEdges) {
  // Equal proportions: a difference of 0, Z 0, P 1.
  const TwoProportionTest equal =
      TwoProportions(20, 50, 8, 20, DifferenceError::Pooled, Alternative::NotEqual, 0.05);
  ASSERT_TRUE(equal.HasTest);
  EXPECT_EQ(equal.Difference, 0.0);
  EXPECT_EQ(equal.Z, 0.0);
  EXPECT_EQ(equal.P, 1.0);
  // No spread: the separate error of 10 of 10 against 0 of 10, either error
  // when every observation succeeds. The difference is shown, nothing else.
  const struct {
    double x1, n1, x2, n2;
    DifferenceError error;
  } flat[] = {{10, 10, 0, 10, DifferenceError::Separate}, {10, 10, 5, 5, DifferenceError::Pooled},
              {0, 10, 0, 5, DifferenceError::Separate}};
  for (const auto& f : flat) {
    const TwoProportionTest t = TwoProportions(f.x1, f.n1, f.x2, f.n2, f.error, Alternative::NotEqual, 0.05);
    EXPECT_TRUE(t.Defined);
    EXPECT_EQ(t.StandardError, 0.0);
    EXPECT_FALSE(t.HasTest);
    EXPECT_EQ(t.Difference, f.x1 / f.n1 - f.x2 / f.n2);
  }
  // A group without observations: no number.
  const TwoProportionTest none = TwoProportions(3, 5, 0, 0, DifferenceError::Pooled, Alternative::NotEqual, 0.05);
  EXPECT_FALSE(none.Defined);
  EXPECT_FALSE(none.HasTest);
  EXPECT_TRUE(std::isnan(none.Difference) && std::isnan(none.StandardError) && std::isnan(none.P));
}

// ---- Odds ratio and relative risk -------------------------------------------------

TEST(CountRatios, MatchTheLogScaleForms) {
  // The first group 30 and 20 at the two response levels, the second 15 and
  // 45. In R: or <- (a * d) / (c * b); se <- sqrt(1/a + 1/b + 1/c + 1/d);
  // exp(log(or) + c(-1, 1) * qnorm(1 - alpha / 2) * se); z <- log(or) / se;
  // 2 * pnorm(-abs(z)). rr <- (a / (a + b)) / (c / (c + d)); se <- sqrt(b /
  // (a * (a + b)) + d / (c * (c + d))), and the same with the levels
  // exchanged for the second level's risk.
  struct Case {
    RatioMeasure measure;
    Integer success, numerator;
    double alpha;
    double ratio, se, lower, upper;
  };
  const Case cases[] = {
      {RatioMeasure::OddsRatio, 1, 1, 0.05, 4.5, 0.414996653266291, 1.99510943339539, 10.1498191833705},
      {RatioMeasure::OddsRatio, 1, 1, 0.10, 4.5, 0.414996653266291, 2.27383684896846, 8.90565213998821},
      // Either exchange inverts the odds ratio; both restore it.
      {RatioMeasure::OddsRatio, 2, 1, 0.05, 1 / 4.5, 0.414996653266291, 1 / 10.1498191833705, 1 / 1.99510943339539},
      {RatioMeasure::OddsRatio, 1, 2, 0.05, 1 / 4.5, 0.414996653266291, 1 / 10.1498191833705, 1 / 1.99510943339539},
      {RatioMeasure::OddsRatio, 2, 2, 0.05, 4.5, 0.414996653266291, 1.99510943339539, 10.1498191833705},
      {RatioMeasure::RelativeRisk, 1, 1, 0.05, 2.4, 0.251661147842358, 1.46553732691579, 3.93029907475771},
      {RatioMeasure::RelativeRisk, 2, 1, 0.05, 0.533333333333333, 0.188561808316413, 0.368548481121805,
       0.771796545134684},
      {RatioMeasure::RelativeRisk, 1, 2, 0.05, 1 / 2.4, 0.251661147842358, 1 / 3.93029907475771,
       1 / 1.46553732691579},
  };
  for (const Case& c : cases) {
    const RatioEstimate e = TwoByTwoRatio(30, 20, 15, 45, c.measure, c.success, c.numerator, c.alpha);
    ASSERT_TRUE(e.HasInterval);
    ExpectClose(e.Ratio, c.ratio, "ratio");
    ExpectClose(e.LogRatio, std::log(c.ratio), "log ratio");
    ExpectClose(e.LogSE, c.se, "SE");
    ExpectClose(e.Lower, c.lower, "lower");
    ExpectClose(e.Upper, c.upper, "upper");
    ExpectClose(e.LogLower, std::log(c.lower), "log lower");
    ExpectClose(e.LogUpper, std::log(c.upper), "log upper");
    // The Wald test is the odds ratio's alone.
    EXPECT_EQ(e.HasTest, c.measure == RatioMeasure::OddsRatio);
    if (e.HasTest) {
      ExpectClose(std::fabs(e.Z), 3.62431211176817, "Z");
      ExpectNormalP(e.P, 0.000289731555149675);
    }
  }
}

TEST(CountRatios, AZeroCountGivesNoIntervalAndNoTest) {
  // 0, infinite and 0 / 0 ratios (a, b, c, d as above).
  const struct {
    double a, b, c, d;
    RatioMeasure measure;
    double ratio;  // NaN for 0 / 0
  } cases[] = {
      {0, 5, 3, 4, RatioMeasure::OddsRatio, 0},      {2, 0, 0, 1, RatioMeasure::OddsRatio, INFINITY},
      {0, 5, 0, 4, RatioMeasure::OddsRatio, NAN},    {0, 5, 3, 4, RatioMeasure::RelativeRisk, 0},
      {2, 0, 0, 1, RatioMeasure::RelativeRisk, INFINITY}, {0, 5, 0, 4, RatioMeasure::RelativeRisk, NAN},
  };
  for (const auto& c : cases) {
    const RatioEstimate e = TwoByTwoRatio(c.a, c.b, c.c, c.d, c.measure, 1, 1, 0.05);
    if (std::isnan(c.ratio)) EXPECT_TRUE(std::isnan(e.Ratio));
    else EXPECT_EQ(e.Ratio, c.ratio);
    EXPECT_FALSE(e.HasInterval);
    EXPECT_FALSE(e.HasTest);
  }
  // Equal odds: a ratio of 1, a logarithm of 0 and P 1.
  const RatioEstimate even = TwoByTwoRatio(10, 20, 5, 10, RatioMeasure::OddsRatio, 1, 1, 0.05);
  EXPECT_EQ(even.Ratio, 1.0);
  EXPECT_EQ(even.LogRatio, 0.0);
  EXPECT_EQ(even.Z, 0.0);
  EXPECT_EQ(even.P, 1.0);
}

}  // namespace
