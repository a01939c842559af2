/*
 * Checks least-squares polynomial fits, with and without a constant term, against hand-worked
 * lines, R's lm and exact arithmetic. Paired arrays with data from element 1 go into a fit, which
 * returns a solution record; that record is then passed to Predicted for the fitted value and to
 * PredictedError for the leverage h. Covariance holds the inverse normal matrix without the
 * residual variance, so standard errors and intervals need ResidualError as a separate factor. A
 * fit that cannot be made still returns a record, marked Singular and filled with NaN. Later tests
 * stress badly conditioned x values, where coefficients in plain powers of x are huge beside the
 * fitted values.
 */
#include "numerics/regression.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace regression_test {

using Numerics::OriginRegression;
using Numerics::PolynomialRegression;
using Numerics::Pow0;
using Numerics::Predicted;
using Numerics::PredictedError;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// |actual - expected| within a relative tolerance (absolute near zero).
void ExpectClose(double actual, double expected, double relative, const char* what = "") {
  // The floor keeps the bound above zero when expected is 0, but there it allows only relative *
  // 1e-300, in effect an exact match.
  double scale = std::max(std::fabs(expected), 1e-300);
  // A NaN makes this comparison false, so a NaN result fails instead of slipping through.
  EXPECT_LE(std::fabs(actual - expected), relative * scale) << what << ": " << actual << " vs " << expected;
}

// Undoes ResidualError = sqrt(SSE / df) to recover the sum of squared residuals. It needs at least
// one degree of freedom, because with none left ResidualError is not finite.
double Sse(const RegressionSolution& s) {
  return s.ResidualError * s.ResidualError * static_cast<double>(s.DegreesOfFreedom);
}

// The zeroth power must be 1 for every base tried, even NaN and infinity, because a constant term
// has to keep its value at x = 0. Other powers behave as usual, sign included: (-2)^3 is -8.
TEST(Pow0, IsOneForTheZerothPower) {
  EXPECT_EQ(Pow0(0, 0), 1);
  EXPECT_EQ(Pow0(5, 0), 1);
  EXPECT_EQ(Pow0(kNaN, 0), 1);
  EXPECT_EQ(Pow0(-kInf, 0), 1);
  EXPECT_EQ(Pow0(0, 2), 0);
  EXPECT_EQ(Pow0(-2, 3), -8);
}

// x = 1..4, y = 1, 3, 2, 5: the least-squares line is 0 + 1.1 x.
TEST(PolynomialRegression, FitsTheStraightLineOfFourPoints) {
  // The leading 99s sit in the unused element 0 and would spoil the fit if they were read as a
  // pair.
  auto s = PolynomialRegression(1, {99, 1, 2, 3, 4}, {99, 1, 3, 2, 5});
  ASSERT_TRUE(s->Estimate && s->StandardError);
  EXPECT_FALSE(s->Singular);
  // Number() counts the terms, not the placeholder: Element[1] is the intercept and Element[2] the
  // slope.
  ASSERT_EQ(s->Estimate->Number(), 2);
  EXPECT_NEAR(s->Estimate->Element[1], 0, 1e-14);
  EXPECT_NEAR(s->Estimate->Element[2], 1.1, 1e-14);
  EXPECT_EQ(s->DegreesOfFreedom, 2);
  // The residuals from 1.1 x are -0.1, 0.8, -1.3 and 0.6, whose squares add up to 2.7. Over 2
  // degrees of freedom that is 1.35, and its root is the residual error below.
  EXPECT_NEAR(Sse(*s), 2.7, 1e-13);
  EXPECT_NEAR(s->ResidualError, 1.1618950038622249, 1e-14);
  // Each standard error is the residual error times the root of the matching diagonal cell: 1.1619
  // * sqrt(1.5) = 1.4230 and 1.1619 * sqrt(0.2) = 0.5196.
  EXPECT_NEAR(s->StandardError->Element[1], 1.4230249470757708, 1e-13);
  EXPECT_NEAR(s->StandardError->Element[2], 0.51961524227066314, 1e-14);
  ASSERT_EQ(s->Covariance.Rows, 2);
  // With n = 4, sum x = 10 and sum x^2 = 30 the normal matrix has determinant 4 * 30 - 10 * 10 =
  // 20. Its inverse is therefore 30/20, -10/20 and 4/20, not multiplied by the residual variance.
  EXPECT_NEAR(s->Covariance.Cell(1, 1), 1.5, 1e-14);
  EXPECT_NEAR(s->Covariance.Cell(1, 2), -0.5, 1e-14);
  EXPECT_NEAR(s->Covariance.Cell(2, 1), -0.5, 1e-14);
  EXPECT_NEAR(s->Covariance.Cell(2, 2), 0.2, 1e-14);
  EXPECT_FALSE(s->Origin);
  EXPECT_FALSE(s->Diverged);

  EXPECT_NEAR(Predicted(0, *s), 0, 1e-14);
  EXPECT_NEAR(Predicted(2.5, *s), 2.75, 1e-14);
  // h is the quadratic form of (1, x) in Covariance: 1.5 - 2 * 2.5 * 0.5 + 6.25 * 0.2 = 0.25. At x
  // = 0 only cell (1, 1) is left, giving 1.5.
  EXPECT_NEAR(PredictedError(2.5, *s), 0.25, 1e-14);  // 1/n at the mean of x
  EXPECT_NEAR(PredictedError(0, *s), 1.5, 1e-14);
}

TEST(OriginRegression, FitsThroughTheOrigin) {
  auto s = OriginRegression(1, {0, 1, 2, 3}, {0, 2, 3, 7});
  ASSERT_TRUE(s->Estimate && s->StandardError);
  EXPECT_TRUE(s->Origin);
  ASSERT_EQ(s->Estimate->Number(), 1);
  // Without a constant the slope is sum xy / sum x^2 = (2 + 6 + 21) / (1 + 4 + 9). Element[1] is
  // now the coefficient of x, so every index means one power more than in a fit with a constant.
  EXPECT_NEAR(s->Estimate->Element[1], 29.0 / 14.0, 1e-15);
  // Only one term is estimated, so three pairs leave 2 degrees of freedom where a line with an
  // intercept would leave 1.
  EXPECT_EQ(s->DegreesOfFreedom, 2);
  EXPECT_NEAR(Sse(*s), 1.9285714285714282, 1e-14);
  EXPECT_NEAR(s->ResidualError, 0.98198050606196563, 1e-15);
  EXPECT_NEAR(s->Covariance.Cell(1, 1), 1.0 / 14.0, 1e-16);
  EXPECT_NEAR(s->StandardError->Element[1], 0.26244532958391192, 1e-15);
  EXPECT_NEAR(Predicted(2, *s), 2 * 29.0 / 14.0, 1e-14);
  EXPECT_NEAR(PredictedError(2, *s), 4.0 / 14.0, 1e-15);
  // Every term carries a factor x, so both results at the origin are exactly 0 and need no
  // tolerance.
  EXPECT_EQ(Predicted(0, *s), 0);
  EXPECT_EQ(PredictedError(0, *s), 0);
}

// Reference values from lm(y ~ poly(x, d, raw = TRUE)) and lm(y ~ 0 + ...),
// with predict(..., interval = "confidence" / "prediction") at x = 0, 4.4, 12.
struct PolynomialCase {
  Integer degree;
  bool origin;
  // Zero-based, in rising powers: from the constant, or from x itself when origin is true. The
  // solution's own vectors start at 1, hence the k + 1 in the test.
  std::vector<double> estimate, standardError;
  double residualError;
  std::vector<double> covarianceUpper;  // (X X')^-1, upper triangle by columns
  double level;                         // of the prediction interval
  double tConfidence, tPrediction;      // qt(0.975, df) and qt(1 - (1 - level) / 2, df)
  // Nine numbers each, three per x: entry 3 * a is the fit at the a-th x, followed by its lower
  // and upper limits.
  std::vector<double> confidence, prediction;  // fit, lower, upper at each x
};

// Twelve pairs follow the placeholder zero, which is why the test takes degrees of freedom as 12
// minus the number of terms.
const std::vector<double> kPolyX = {0, 0.5, 1.3, 2.1, 2.9, 3.4, 4.8, 5.5, 6.1, 7.7, 8.2, 9.6, 10.4};
const std::vector<double> kPolyY = {0, 3.1, 4.7, 5.2, 7.9, 8.1, 11.6, 12.0, 14.9, 15.2, 19.8, 21.3, 22.4};

// The confidence limits are at 95% in every case, while the prediction limits follow the case's
// level. Both share the same fit, so the first number of each triple is equal in the two lists.
const PolynomialCase kPolynomialCases[] = {
    {1, false, {1.7365434937473163, 2.0057836492005157}, {0.54012623187469366, 0.088829222533038432},
     0.96554205016558781, {0.31293068790159356, -0.044082692077105946, 0.0084638768788043387}, 0.90,
     2.2281388519862739, 1.8124611228116756,
     {1.7365434937473163, 0.53306725153036427, 2.9400197359642686, 10.561991550229585, 9.9206704522441331,
      11.203312648215038, 25.805947284153504, 24.325184587983163, 27.286709980323845},
     {1.7365434937473163, -0.26867080079090422, 3.7417577882855371, 10.561991550229585, 8.7358827774306178,
      12.388100323028553, 25.805947284153504, 23.681475494754146, 27.930419073552862}},
    {2, false, {1.9605486829245948, 1.8821192691476363, 0.011361961555159509},
     {0.87697803403140018, 0.38141322617258216, 0.033984235590694051}, 1.0115087788005841,
     {0.75168886767765786, -0.28630368032482106, 0.14218447709107748, 0.022254634318681507, -0.012285900904488672,
      0.0011287966161930352},
     0.90, 2.2621571627982049, 1.8331129326562365,
     {1.9605486829245948, -0.023313458376224006, 3.9444108242254137, 10.461841042882083, 9.5003461007644425,
      11.423335984999724, 26.1821023766392, 23.189069589354812, 29.175135163923589},
     {1.9605486829245948, -0.49352366938642511, 4.4146210352356148, 10.461841042882083, 8.4505858426713925,
      12.473096243092774, 26.1821023766392, 23.129151091867232, 29.235053661411168}},
    {3, false, {2.3324618138839024, 1.4930731651061135, 0.10020436823932964, -0.0054394724763450891},
     {1.307774857231305, 1.0505988393098562, 0.22464604833806529, 0.013579511546270014}, 1.0622672748560757,
     {1.5156480399589105, -1.0854562643063923, 0.97815173248428122, 0.20474878637737554, -0.20318703603156282,
      0.044722900521212694, -0.011173401917691131, 0.011688128552372683, -0.0026690961802201367,
      0.0001634183015847109},
     0.90, 2.3060041352041658, 1.8595480375308966,
     {2.3324618138839024, -0.68327241480752088, 5.3481960425753261, 10.378584286039244, 9.2431468816708708,
      11.514021690407617, 25.279360382496421, 19.174019409428059, 31.384701355564783},
     {2.3324618138839024, -0.80057966170416073, 5.4655032894719655, 10.378584286039244, 8.2013617433330399,
      12.555806828745448, 25.279360382496421, 19.974556467053915, 30.584164297938926}},
    {4, false,
     {2.3275626092302688, 1.5011393412473413, 0.096927603464226367, -0.0049704812151354326, -2.168319642971905e-05},
     {1.8940000482099002, 2.3847559905095639, 0.8877066807545464, 0.12317478842062225, 0.0056551348502811623},
     1.1356102919746585,
     {2.7816426186580512, -3.1698221946105667, 4.4099052364187257, 1.0514916220485007, -1.5972861483797107,
      0.61105504903412045, -0.13236458214487909, 0.21122039462136877, -0.083726128596064528,
      0.011764812503407071, 0.0056031154176258051, -0.0092251128690154817, 0.0037475656824598183,
      -0.00053637525929137327, 2.4798607285898098e-05},
     0.90, 2.3646242515927844, 1.8945786050900062,
     {2.3275626092302688, -2.1510358372847622, 6.8061610557452994, 10.377561571775351, 8.9821917415923132,
      11.772931401958388, 25.260195302126281, 11.677493217693701, 38.84289738655886},
     {2.3275626092302688, -1.8563460085345178, 6.5114712269950559, 10.377561571775351, 7.9529218933879138,
      12.802201250162788, 25.260195302126281, 14.166858193417626, 36.353532410834937}},
    {2, true, {2.6288541584263148, -0.046682391472521068}, {0.2178490936994093, 0.025942524161589698},
     1.1967387740687985, {0.033136969681817868, -0.0038095432202162071, 0.00046992195414253938}, 0.95,
     2.2281388519862739, 2.2281388519862739,
     {0, 0, 0, 10.663187198167778, 9.5681716656662577, 11.758202730669298, 24.823985529072743, 21.725512452873733,
      27.922458605271753},
     {0, -2.6665001581811136, 2.6665001581811136, 10.663187198167778, 7.7806046564181948, 13.545769739917361,
      24.823985529072743, 20.736106066868647, 28.91186499127684}},
};

TEST(PolynomialRegression, AgreesWithLinearModelFits) {
  const double at[] = {0, 4.4, 12};
  for (const auto& c : kPolynomialCases) {
    SCOPED_TRACE(testing::Message() << "degree " << c.degree << (c.origin ? " through the origin" : ""));
    auto s = c.origin ? OriginRegression(c.degree, kPolyX, kPolyY) : PolynomialRegression(c.degree, kPolyX, kPolyY);
    ASSERT_FALSE(s->Singular);
    ASSERT_TRUE(s->Estimate && s->StandardError);
    std::size_t p = c.estimate.size();
    ASSERT_EQ(s->Estimate->Number(), static_cast<Integer>(p));
    EXPECT_EQ(s->DegreesOfFreedom, 12 - static_cast<Integer>(p));
    EXPECT_EQ(s->Origin, c.origin);
    ExpectClose(s->ResidualError, c.residualError, 1e-13, "residual error");
    for (std::size_t k = 0; k < p; ++k) {
      ExpectClose(s->Estimate->Element[k + 1], c.estimate[k], 1e-12, "estimate");
      ExpectClose(s->StandardError->Element[k + 1], c.standardError[k], 1e-12, "standard error");
    }
    // u runs through the stored triangle in the order (1,1), (1,2), (2,2), (1,3) and so on. The
    // inner loop must therefore stop at the diagonal and advance u with every cell.
    std::size_t u = 0;
    for (std::size_t j = 1; j <= p; ++j)
      for (std::size_t i = 1; i <= j; ++i, ++u) {
        ExpectClose(s->Covariance.Cell(static_cast<Integer>(i), static_cast<Integer>(j)), c.covarianceUpper[u], 1e-11,
                    "covariance");
        // Mirrored cells must be equal to the last bit, not merely close.
        EXPECT_EQ(s->Covariance.Cell(static_cast<Integer>(i), static_cast<Integer>(j)),
                  s->Covariance.Cell(static_cast<Integer>(j), static_cast<Integer>(i)));
      }
    for (std::size_t a = 0; a < 3; ++a) {
      double fit = Predicted(at[a], *s);
      double h = PredictedError(at[a], *s);
      // The interval for the mean uses sqrt(h), the one for a single new value sqrt(1 + h), which
      // adds that value's own scatter. For degree 1 at x = 0, h is 0.31293, so the half-width is
      // 2.22814 * 0.96554 * 0.55940 = 1.2035 and the lower limit 1.7365 - 1.2035 = 0.5331.
      double mean = c.tConfidence * s->ResidualError * std::sqrt(h);
      double single = c.tPrediction * s->ResidualError * std::sqrt(1 + h);
      EXPECT_NEAR(fit, c.confidence[3 * a], 1e-12);
      EXPECT_NEAR(fit - mean, c.confidence[3 * a + 1], 1e-11);
      EXPECT_NEAR(fit + mean, c.confidence[3 * a + 2], 1e-11);
      // The prediction fit is not compared separately. In the fit through the origin h is 0 at x =
      // 0, so the confidence limits collapse to 0 while these stay at plus and minus 2.22814 *
      // 1.19674 = 2.6665.
      EXPECT_NEAR(fit - single, c.prediction[3 * a + 1], 1e-11);
      EXPECT_NEAR(fit + single, c.prediction[3 * a + 2], 1e-11);
    }
  }
}

// Powers of calendar years: the normal matrix of a cubic on 2001..2012 has
// a condition beyond double precision, and solving it directly gave NaN
// standard errors. Reference values from exact rational arithmetic on the
// same doubles (an orthogonal-polynomial fit agrees to every digit shown).
TEST(PolynomialRegression, StaysAccurateInUncentredPowers) {
  std::vector<double> x = {0}, y = {0, 12.1, 13.5, 15.2, 14.8, 17.9, 19.3, 22.0, 21.4, 24.8, 27.1, 26.5, 30.2};
  // Appends the twelve years after the placeholder, one for each y.
  for (int year = 2001; year <= 2012; ++year) x.push_back(year);
  struct Case {
    Integer degree;
    std::vector<double> estimate, standardError;
    double residualError;
  } cases[] = {
      {1, {-3225.0786713286716, 1.6174825174825176}, {161.78069851849909, 0.080628187935212092}, 0.96417289457304856},
      {2,
       {107782.35109890107, -109.03066933066931, 0.027572427572427567},
       {105712.84315932657, 105.37060967623349, 0.026257308532755479},
       0.9592606164025137},
      {3,
       {28353275.835364688, -42340.168781218861, 21.074775224775266, -0.003496503496503503},
       {75713423.129035681, 113202.55800363619, 56.417999750727731, 0.0093725380836170748},
       1.0087132880568679},
      {4,
       {19628270868.073372, -39115333.825495228, 29230.960504079172, -9.7085955710955449, 0.0012092074592074558},
       {56485780350.547783, 112605961.34468804, 84181.065180723279, 27.96948369358692, 0.0034848594479483909},
       1.0692038174252856},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "degree " << c.degree);
    auto s = PolynomialRegression(c.degree, x, y);
    ASSERT_FALSE(s->Singular);
    // The residual error is held to 1e-12 but the coefficients only to 1e-9, since in raw powers
    // of a year they are large, nearly cancel one another and magnify rounding.
    ExpectClose(s->ResidualError, c.residualError, 1e-12, "residual error");
    for (std::size_t k = 0; k < c.estimate.size(); ++k) {
      ExpectClose(s->Estimate->Element[k + 1], c.estimate[k], 1e-9, "estimate");
      ExpectClose(s->StandardError->Element[k + 1], c.standardError[k], 1e-9, "standard error");
    }
  }
  auto cubic = PolynomialRegression(3, x, y);
  ExpectClose(cubic->Covariance.Cell(1, 1), 5633914861130179, 1e-9, "covariance");
  ExpectClose(cubic->Covariance.Cell(1, 2), -8423519517661.5908, 1e-9, "covariance");
  // The cubic's constant is about 2.8e7 and its other terms are of similar size or larger, yet
  // they sum to 32. Adding them in plain powers of x would leave an error above this tolerance, so
  // a change to how Predicted evaluates a fit shows up here first.
  ExpectClose(Predicted(2013.5, *cubic), 32.065659340659337, 1e-12, "prediction");
  ExpectClose(PredictedError(2013.5, *cubic), 4.7139648545898547, 1e-12, "h");

  auto origin = OriginRegression(2, x, y);
  ExpectClose(origin->Estimate->Element[1], -1.5972826476088537, 1e-11, "origin estimate");
  ExpectClose(origin->Estimate->Element[2], 0.00080111878732073364, 1e-11, "origin estimate");
  ExpectClose(origin->StandardError->Element[2], 4.0057855052814142e-05, 1e-11, "origin standard error");
  ExpectClose(origin->ResidualError, 0.96115504256970963, 1e-12, "origin residual error");
}

// The contract of a failed fit: the vectors exist and have their full length, so a caller may
// index them, but every number is NaN. With terms = 0 the loop does not run and only the scalar
// checks apply.
void ExpectNoNumbers(const RegressionSolution& s, Integer terms) {
  EXPECT_TRUE(s.Singular);
  // An ASSERT leaves only this helper, yet it must come first because the checks below dereference
  // both optionals.
  ASSERT_TRUE(s.Estimate && s.StandardError);
  ASSERT_EQ(s.Estimate->Number(), terms);
  for (Integer k = 1; k <= terms; ++k) {
    EXPECT_TRUE(std::isnan(s.Estimate->Element[static_cast<std::size_t>(k)]));
    EXPECT_TRUE(std::isnan(s.StandardError->Element[static_cast<std::size_t>(k)]));
    EXPECT_TRUE(std::isnan(s.Covariance.Cell(k, k)));
  }
  EXPECT_TRUE(std::isnan(s.ResidualError));
  EXPECT_TRUE(std::isnan(Predicted(1, s)));
  EXPECT_TRUE(std::isnan(PredictedError(1, s)));
}

TEST(PolynomialRegression, SaysWhenTheFitCannotBeMade) {
  // Each row defeats the fit in its own way: too few distinct x, too few pairs, no data,
  // non-finite input, no terms, or overflow. In the last row x^4 reaches 1e400, far beyond the
  // largest double of about 1.8e308.
  struct Case {
    const char* what;
    Integer degree;
    bool origin;
    std::vector<double> x, y;
  } cases[] = {
      {"two distinct x for a quadratic", 2, false, {0, 1, 1, 2, 2, 1}, {0, 1, 2, 3, 4, 5}},
      {"all x equal", 1, false, {0, 3, 3, 3}, {0, 1, 2, 3}},
      {"fewer pairs than terms", 3, false, {0, 1, 2}, {0, 1, 2}},
      {"no pairs", 1, false, {0}, {0}},
      {"empty arrays", 1, false, {}, {}},
      {"x all zero through the origin", 1, true, {0, 0, 0}, {0, 1, 2}},
      {"a NaN value", 1, false, {0, 1, 2, 3}, {0, 1, kNaN, 3}},
      {"an infinite x", 1, false, {0, 1, kInf, 3}, {0, 1, 2, 3}},
      {"no terms through the origin", 0, true, {0, 1, 2, 3}, {0, 1, 2, 3}},
      // Powers of x beyond the range of a double: no estimate can be written down.
      {"a quartic on x near 1e100", 4, false, {0, 1e100, 2e100, 3e100, 4e100, 5e100, 7e100}, {0, 1, 2, 3, 5, 4, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = c.origin ? OriginRegression(c.degree, c.x, c.y) : PolynomialRegression(c.degree, c.x, c.y);
    // A fit with a constant has one term more than its degree, so the quadratic must return 3 NaN
    // estimates; through the origin the count is the degree itself.
    ExpectNoNumbers(*s, c.origin ? c.degree : c.degree + 1);
  }
  // A negative degree is only required to be reported as Singular; no length of the estimate is
  // promised.
  auto negative = PolynomialRegression(-3, {0, 1, 2}, {0, 1, 2});
  EXPECT_TRUE(negative->Singular);
}

TEST(PolynomialRegression, EdgeFits) {
  // A constant alone fits the mean, also when every x is equal.
  auto constant = PolynomialRegression(0, {0, 5, 5, 5}, {0, 1, 2, 6});
  ASSERT_FALSE(constant->Singular);
  // The mean of 1, 2 and 6 is 3 and the single covariance cell is 1/n. Equal x values do no harm
  // here because x^0 is the only column.
  EXPECT_NEAR(constant->Estimate->Element[1], 3, 1e-15);
  EXPECT_NEAR(constant->Covariance.Cell(1, 1), 1.0 / 3.0, 1e-16);
  EXPECT_NEAR(Predicted(-40, *constant), 3, 1e-15);

  // An exact line: residual error 0 or nearly 0.
  auto exact = PolynomialRegression(1, {0, 1, 2, 3}, {0, 2, 4, 6});
  EXPECT_NEAR(exact->Estimate->Element[1], 0, 1e-14);
  EXPECT_NEAR(exact->Estimate->Element[2], 2, 1e-14);
  // Three pairs less two terms leave one degree of freedom, so the residual error is defined and
  // comes out near 0.
  EXPECT_EQ(exact->DegreesOfFreedom, 1);
  EXPECT_NEAR(exact->ResidualError, 0, 1e-14);

  // As many pairs as terms: no degrees of freedom left, no finite residual error.
  auto full = PolynomialRegression(2, {0, 1, 2, 3}, {0, 1, 4, 9});
  EXPECT_FALSE(full->Singular);
  EXPECT_EQ(full->DegreesOfFreedom, 0);
  EXPECT_NEAR(full->Estimate->Element[3], 1, 1e-13);
  // Zero degrees of freedom mean dividing by zero. The fit itself is still valid, so Singular
  // stays false and callers must check ResidualError on their own.
  EXPECT_FALSE(std::isfinite(full->ResidualError));

  // Element 0 is never read, and pairs beyond the upper bound of x are not used.
  auto a = PolynomialRegression(2, {0, 1, 2, 3, 4}, {0, 1, 3, 2, 5});
  auto b = PolynomialRegression(2, {1e300, 1, 2, 3, 4}, {-7, 1, 3, 2, 5, 1000});
  // The two fits differ only in element 0 and in the surplus y of 1000. Exact equality proves that
  // neither has any influence.
  for (std::size_t k = 1; k <= 3; ++k) EXPECT_EQ(a->Estimate->Element[k], b->Estimate->Element[k]);
}

// A record filled by another maker (no scaled form) is evaluated from its
// Estimate and Covariance as they stand.
TEST(Predicted, EvaluatesARecordFromItsFields) {
  // The argument sizes the covariance matrix; the test sets only its diagonal, to 1, 2 and 3, so h
  // reduces to a weighted sum of squared powers.
  RegressionSolution s(3);
  // The optional starts out empty and must be given a vector before its Element can be assigned.
  s.Estimate = DoubleVector();
  s.Estimate->Element = {0, 1, -2, 0.5};
  for (Integer i = 1; i <= 3; ++i) s.Covariance.Cell(i, i) = static_cast<double>(i);
  // The powers of 2 are 1, 2 and 4, giving 1 - 4 + 2 = -1. Their squares 1, 4 and 16, weighted 1,
  // 2 and 3, give h = 57.
  EXPECT_DOUBLE_EQ(Predicted(2, s), 1 - 4 + 2);
  EXPECT_DOUBLE_EQ(PredictedError(2, s), 1 + 2 * 4 + 3 * 16);
  // Setting Origin alone shifts every coefficient up one power, to 2, 4 and 8. The same numbers
  // now give 2 - 8 + 4 = -2 and h = 4 + 32 + 192 = 228.
  s.Origin = true;
  EXPECT_DOUBLE_EQ(Predicted(2, s), 2 - 8 + 4);
  EXPECT_DOUBLE_EQ(PredictedError(2, s), 4 + 2 * 16 + 3 * 64);

  RegressionSolution constantOnly(1);
  constantOnly.Estimate = DoubleVector();
  constantOnly.Estimate->Element = {0, 4.5};
  EXPECT_EQ(Predicted(0, constantOnly), 4.5);
  EXPECT_EQ(Predicted(-3, constantOnly), 4.5);

  // A new record has no estimate and a zeroed covariance; evaluating it must give NaN rather than
  // touch the empty optional.
  RegressionSolution fresh(2);
  EXPECT_FALSE(fresh.Estimate || fresh.StandardError || fresh.Diverged || fresh.Origin || fresh.Singular);
  EXPECT_EQ(fresh.Covariance.Rows, 2);
  EXPECT_EQ(fresh.Covariance.Cell(2, 2), 0);
  EXPECT_TRUE(std::isnan(Predicted(1, fresh)));
}



// Pairs that lie exactly on a line far from the origin (the quiz data: BIG =
// 99999991..99999999, HUGE = 1e12..9e12, TINY = 1e-12..9e-12, X = 1..9,
// LITTLE = 0.99999991..0.99999999) are fitted, not refused: the intercept in
// powers of x is huge beside the fitted values, but it is the line. lm gives
// the exact line; the tolerances are those of a double's rounding.
std::vector<double> Quiz(double first, double step) {
  std::vector<double> v(1, 0.0);
  for (int k = 0; k < 9; ++k) v.push_back(first + step * k);
  return v;
}

TEST(PolynomialRegression, FitsExactLinesFarFromTheOrigin) {
  // The expected lines follow from the construction: HUGE = 1e12 * (BIG - 99999990), which gives
  // slope 1e12 and intercept -99999990e12. ROUND runs from 0.5 to 8.5, so its intercept is half a
  // unit lower than that of X.
  struct Case {
    const char* what;
    std::vector<double> x, y;
    double intercept, slope;
  } cases[] = {
      {"HUGE on BIG", Quiz(99999991, 1), Quiz(1e12, 1e12), -99999990e12, 1e12},
      {"TINY on BIG", Quiz(99999991, 1), Quiz(1e-12, 1e-12), -99999990e-12, 1e-12},
      {"X on LITTLE", Quiz(0.99999991, 1e-8), Quiz(1, 1), -99999990, 1e8},
      {"HUGE on LITTLE", Quiz(0.99999991, 1e-8), Quiz(1e12, 1e12), -99999990e12, 1e20},
      {"TINY on LITTLE", Quiz(0.99999991, 1e-8), Quiz(1e-12, 1e-12), -99999990e-12, 1e-4},
      {"ROUND on LITTLE", Quiz(0.99999991, 1e-8), Quiz(0.5, 1), -99999990.5, 1e8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = PolynomialRegression(1, c.x, c.y);
    // The enormous intercept beside small fitted values must not be mistaken for a singular fit.
    ASSERT_FALSE(s->Singular);
    ASSERT_TRUE(s->Estimate.has_value());
    // LITTLE's steps are not exact in binary: the line is right to the
    // rounding of the x values (a few 1e-16 of 1 beside steps of 1e-8).
    const double tolerance = c.x[1] < 10 ? 1e-6 : 1e-12;
    ExpectClose(s->Estimate->Element[2], c.slope, tolerance, "slope");
    ExpectClose(s->Estimate->Element[1], c.intercept, tolerance, "intercept");
    // For HUGE on BIG the intercept and slope * x are both near 1e20 and cancel to about 1e12,
    // costing some eight digits in plain powers; 1e-6 leaves room for that.
    for (std::size_t j = 1; j < c.x.size(); ++j) ExpectClose(Predicted(c.x[j], *s), c.y[j], 1e-6, "fit");
  }
}

// Fitting 1..9 on itself can leave an intercept of about 1e-16. It has to come back as exactly 0
// with a slope of exactly 1, while the large true intercepts of the test above must survive, so
// any cut-off has to satisfy both tests.
TEST(PolynomialRegression, AnInterceptOfRoundingNoiseIsZero) {
  auto s = PolynomialRegression(1, Quiz(1, 1), Quiz(1, 1));
  ASSERT_FALSE(s->Singular);
  EXPECT_EQ(s->Estimate->Element[1], 0.0);
  EXPECT_EQ(s->Estimate->Element[2], 1.0);
}


}  // namespace
