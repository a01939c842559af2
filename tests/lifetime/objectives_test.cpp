// The squared error on the Weibull probability plot and the censored
// negative log-likelihood. Sums over D16 and the log-likelihoods are the
// models' closed forms evaluated to 30 digits (the log density as the
// derivative of F; tests/lifetime/reference_values.py).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "lifetime/reliability.h"
#include "lifetime_support.h"

namespace objectives_test {

using lifetime_test::D16PlotData;
using lifetime_test::kD16Censored;
using lifetime_test::kD16Times;
using lifetime_test::Rows;
using lifetime_test::Vector;
using Reliability::EvaluateLogLikelihood;
using Reliability::EvaluateSquaredError;

// Infinity compares equal to itself, so the rejected cases can be checked exactly with EXPECT_EQ.
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The ordinate ln(-ln R(t)) a model predicts: one row far above it.
double Predicted(const char* model, const std::vector<double>& params, double t, bool logit = true) {
  // One row at ordinate 100 gives the sum (100 - y)^2, and the root recovers y as long as y is
  // below 100: a prediction of 1 gives 9801, whose root is 99. Working near 100 costs a few
  // digits, which the tolerance of the callers allows for.
  return 100 - std::sqrt(EvaluateSquaredError(model, Vector(params), Rows({{t, 100}}), logit));
}

// The inverse of the mapping used for mixing weights, valid for w strictly between 0 and 1.
double Logit(double w) { return std::log(w / (1 - w)); }

// The sums run over the eight failures of D16, since the two censored times have no plotting
// position and so no row.
TEST(SquaredError, EveryModelOnD16) {
  struct Case {
    const char* name;
    std::vector<double> params;
    double sum;
  };
  const double m = Logit(0.52497918747893999);  // the mixtures' start, 0.1 on the logit scale
  // These lists start at the first parameter, because Vector() inserts the placeholder for element
  // 0. Only "Weibull Mixture" and "Weibull Mixture Common" take their weight as m on the logit
  // scale; the multi-component mixtures are given plain weights of 0.3.
  const Case cases[] = {
      {"Weibull", {1.5, 60}, 0.090347506291473897},
      {"Normal", {45, 25}, 0.81119725878938433},
      {"Delayed Weibull", {1.3, 55, 5}, 0.027601657422544353},
      {"Weibull Mixture", {m, 1.2, 2.5, 30, 70}, 1.45336150059879},
      {"Weibull Mixture Common", {m, 1.6, 30, 70}, 1.7309969692191596},
      {"Weibull Competing Risk", {1.2, 3, 80, 70}, 0.88594443759555835},
      {"Weibull Competing Risk 3", {1.2, 3, 0.8, 80, 70, 500}, 2.0747051830373442},
      {"Weibull Multiplicative", {1.2, 3, 30, 60}, 24.488795439041935},
      {"Inverse Weibull", {25, 1.3}, 1.0502685713252701},
      {"Modified Weibull", {0.001, 1.8, 0.001}, 1.4871876439967117},
      {"Extended Weibull", {60, 1.5, 1.3}, 0.32215382254758857},
      {"Exponentiated Weibull", {60, 1.5, 1.3}, 1.2557340106071248},
      {"Weibull Mixture 2 3", {0.3, 1.2, 2.5, 30, 70, 5}, 0.42202510664248906},
      {"Weibull Mixture 3 3", {0.3, 1.2, 2.5, 30, 70, 2, 5}, 0.46428966119701941},
      {"Weibull Mixture 2 2 2", {0.3, 1.2, 2.5, 30, 70, 0.3, 2, 50}, 0.74595161212248664},
      {"Weibull Mixture 2 2 3", {0.3, 1.2, 2.5, 30, 70, 0.3, 2, 50, 5}, 0.41979082734970203},
      {"Phase 2", {0.01, 0.03, 0.05}, 2.7777577392964514},
      {"Phase 3", {0.01, 0.03, 0.02, 0.05, 0.04}, 0.8815494076662422},
  };
  const Matrix data = D16PlotData();
  for (const Case& c : cases)
    EXPECT_NEAR(EvaluateSquaredError(c.name, Vector(c.params), data, true), c.sum, 1e-12 * c.sum) << c.name;
  // The sectional model: its parameters give t0 = 0.5, Delay 0.25 (below).
  EXPECT_EQ(EvaluateSquaredError("Weibull Sectional", Vector({2, 1, 1, 1}), Matrix(0, 2), true), 0);
}

// The expected values follow from the cumulative hazard, whose logarithm is the ordinate. For the
// competing risks with shapes 1 and 2 and scales 1 and 2, the hazards at t = 2 are 2 / 1 and (2 /
// 2)^2, so y = ln 3.
TEST(SquaredError, WorkedOrdinates) {
  struct Case {
    const char* name;
    std::vector<double> params;
    double t;
    double y;
  };
  // The sectional model receives only two shapes and two scales here and derives the join itself.
  // For shapes 2 and 1 with unit scales, t^2 and t - 0.25 agree in value and slope at t = 0.5, so
  // t = 2.25 gives ln(2.25 - 0.25) = ln 2. Rows with negated parameters repeat the value of their
  // positive twins.
  const Case cases[] = {
      {"Weibull", {1, 1}, std::exp(1.0), 1},
      {"Weibull Mixture", {0, 1, 2, 1, 2}, 1, std::log(-std::log(0.5 * std::exp(-1.0) + 0.5 * std::exp(-0.25)))},
      {"Weibull Competing Risk", {1, 2, 1, 2}, 2, std::log(3.0)},
      {"Weibull Multiplicative", {1, 1, 1, 1}, 1, std::log(-std::log(2 * std::exp(-1.0) - std::exp(-2.0)))},
      {"Weibull Multiplicative", {-1, -1, 1, 1}, 1, std::log(-std::log(2 * std::exp(-1.0) - std::exp(-2.0)))},
      {"Weibull Sectional", {2, 1, 1, 1}, 0.25, 2 * std::log(0.25)},
      {"Weibull Sectional", {2, 1, 1, 1}, 0.5, 2 * std::log(0.5)},
      {"Weibull Sectional", {2, 1, 1, 1}, 1.25, 0},
      {"Weibull Sectional", {2, 1, 1, 1}, 2.25, std::log(2.0)},
      {"Extended Weibull", {1, 1, 2}, 1, std::log(std::log(1 + std::exp(-1.0)) + 1 - std::log(2.0))},
      {"Exponentiated Weibull", {1, 1, 2}, 1, std::log(-std::log(1 - std::pow(1 - std::exp(-1.0), 2)))},
      {"Inverse Weibull", {1, 1}, 1, std::log(-std::log(1 - std::exp(-1.0)))},
      {"Modified Weibull", {1, 1.7, 0}, 2, 1.7 * std::log(2.0)},
      // Lambda1 = 0: the exponential lifetime of rate Mu1; and (1, 1, 3),
      // R = 2 exp(-2t) - exp(-3t).
      {"Phase 2", {1.5, 0, 4}, 2, std::log(3.0)},
      {"Phase 2", {1, 1, 3}, 0.7, std::log(-std::log(2 * std::exp(-1.4) - std::exp(-2.1)))},
      {"Phase 2", {-1, 1, -3}, 0.7, std::log(-std::log(2 * std::exp(-1.4) - std::exp(-2.1)))},
      {"Phase 3", {1.5, 0, 3, 1, 2}, 2, std::log(3.0)},
      {"Weibull Mixture 2 3", {1, 1, 1.5, 1, 3, 0.5}, 2, std::log(2.0)},
  };
  for (const Case& c : cases) EXPECT_NEAR(Predicted(c.name, c.params, c.t), c.y, 2e-13) << c.name << " at " << c.t;
  // Plain decimals back up the formulas in the table, so a slip in an expected expression cannot
  // hide behind the same slip in the model.
  EXPECT_NEAR(Predicted("Weibull Mixture", {0, 1, 2, 1, 2}, 1), -0.586490, 1e-6);
  EXPECT_NEAR(Predicted("Extended Weibull", {1, 1, 2}, 1), -0.477851, 1e-6);
  EXPECT_NEAR(Predicted("Inverse Weibull", {1, 1}, 1), -0.779413, 1e-6);
  EXPECT_NEAR(Predicted("Weibull Multiplicative", {1, 1, 1, 1}, 1), -0.673110, 1e-6);
}

TEST(SquaredError, MixingWeights) {
  const Matrix data = D16PlotData();
  // With the flag off, the first parameter is the weight itself. With it on, 0 maps to 1 / (1 + 1)
  // = 0.5, so both calls describe the same mixture.
  const double half = EvaluateSquaredError("Weibull Mixture", Vector({0.5, 1.2, 2.5, 30, 70}), data, false);
  EXPECT_NEAR(EvaluateSquaredError("Weibull Mixture", Vector({0, 1.2, 2.5, 30, 70}), data, true), half, 1e-14);
  // A weight of 1 is the first component alone.
  EXPECT_NEAR(EvaluateSquaredError("Weibull Mixture", Vector({1, 1.2, 2.5, 30, 70}), data, false),
              EvaluateSquaredError("Weibull", Vector({1.2, 30}), data, true), 1e-12);
  // At -1000 the exponential underflows to 0, the first weight vanishes and only the second
  // component, shape 2.5 and scale 70, remains. This end of the scale is harmless, unlike the
  // opposite one.
  EXPECT_NEAR(EvaluateSquaredError("Weibull Mixture", Vector({-1000, 1.2, 2.5, 30, 70}), data, true),
              EvaluateSquaredError("Weibull", Vector({2.5, 70}), data, true), 1e-12);
  // e^1000 overflows: the weight is not a number.
  EXPECT_EQ(EvaluateSquaredError("Weibull Mixture", Vector({1000, 1.2, 2.5, 30, 70}), data, true), kInf);
  // Equal scales: the weight does nothing.
  EXPECT_NEAR(EvaluateSquaredError("Weibull Mixture Common", Vector({2, 1.6, 50, 50}), data, true),
              EvaluateSquaredError("Weibull", Vector({1.6, 50}), data, true), 1e-12);
  // The multi-component mixtures take their weights as they stand.
  const DoubleVector m222 = Vector({0.3, 1.2, 2.5, 30, 70, 0.3, 2, 50});
  // The comparison is exact because the flag must not touch these models at all; even a round trip
  // through the logit would change the last digits.
  EXPECT_EQ(EvaluateSquaredError("Weibull Mixture 2 2 2", m222, data, true),
            EvaluateSquaredError("Weibull Mixture 2 2 2", m222, data, false));
}

// A search without bounds can wander to negative values, so some parameters enter through their
// magnitude. Where the sign is simply dropped the two sums are identical, and EXPECT_EQ is used.
TEST(SquaredError, SymmetriesOfTheParameters) {
  const Matrix data = D16PlotData();
  EXPECT_EQ(EvaluateSquaredError("Delayed Weibull", Vector({1.3, 55, -5}), data, true),
            EvaluateSquaredError("Delayed Weibull", Vector({1.3, 55, 5}), data, true));
  EXPECT_EQ(EvaluateSquaredError("Weibull Multiplicative", Vector({-1.2, 3, 30, 60}), data, true),
            EvaluateSquaredError("Weibull Multiplicative", Vector({1.2, 3, 30, 60}), data, true));
  // The first, third and fourth parameters are negated, and the sum must match the one for
  // positive values in the D16 table.
  EXPECT_NEAR(EvaluateSquaredError("Phase 3", Vector({-0.01, 0.03, -0.02, -0.05, 0.04}), data, true),
              0.8815494076662422, 1e-12);
  // Extended and exponentiated with Nu = 1 are the plain Weibull.
  const double weibull = EvaluateSquaredError("Weibull", Vector({1.5, 60}), data, true);
  EXPECT_NEAR(EvaluateSquaredError("Extended Weibull", Vector({60, 1.5, 1}), data, true), weibull, 1e-12);
  EXPECT_NEAR(EvaluateSquaredError("Exponentiated Weibull", Vector({60, 1.5, 1}), data, true), weibull, 1e-12);
  // Equal shapes in the sectional model: one section takes every row.
  EXPECT_NEAR(EvaluateSquaredError("Weibull Sectional", Vector({1.5, 1.5, 60, 0.5}), data, true), weibull, 1e-12);
  // Exchanging the two scales leaves the sum unchanged, so the section with scale 60 takes the
  // rows whether it comes first or second.
  EXPECT_NEAR(EvaluateSquaredError("Weibull Sectional", Vector({1.5, 1.5, 0.5, 60}), data, true), weibull, 1e-12);
  // Two equal risks double the hazard: 2 * (t / 60)^1.5 is the hazard of a single Weibull with
  // scale 60 / 2^(1 / 1.5), about 37.8.
  EXPECT_NEAR(EvaluateSquaredError("Weibull Competing Risk", Vector({1.5, 1.5, 60, 60}), data, true),
              EvaluateSquaredError("Weibull", Vector({1.5, 60 / std::pow(2.0, 1 / 1.5)}), data, true), 1e-12);
}

// A NaN makes every comparison false, so a minimiser could keep it as its best point. Infinity
// orders above each finite sum and is discarded in the normal way.
TEST(SquaredError, ANotANumberScoresInfinityAboveEveryValidSum) {
  const Matrix data = D16PlotData();
  EXPECT_EQ(EvaluateSquaredError("Weibull", Vector({1.5, -60}), data, true), kInf);
  EXPECT_EQ(EvaluateSquaredError("Weibull", Vector({1.5, 0}), data, true), kInf);
  EXPECT_EQ(EvaluateSquaredError("Weibull", Vector({0, 0}), data, true), kInf);
  EXPECT_EQ(EvaluateSquaredError("Weibull", Vector({kNaN, 60}), data, true), kInf);
  // A time below the delay, and one at it.
  EXPECT_EQ(EvaluateSquaredError("Delayed Weibull", Vector({1.3, 55, 13}), data, true), kInf);
  // The first failure of D16 is at 12, so the elapsed time is exactly 0. Its ordinate is ln 0,
  // minus infinity, and the squared difference is infinite without any NaN being involved.
  EXPECT_EQ(EvaluateSquaredError("Delayed Weibull", Vector({1.3, 55, 12}), data, true), kInf);
  // A negative factor makes the cumulative hazard negative, and its logarithm does not exist.
  EXPECT_EQ(EvaluateSquaredError("Modified Weibull", Vector({-1, 1.5, 0.1}), data, true), kInf);
  EXPECT_EQ(EvaluateSquaredError("Extended Weibull", Vector({60, 1.5, -1}), data, true), kInf);
  EXPECT_EQ(EvaluateSquaredError("Weibull Mixture 2 2 2", Vector({0.75, 1, 1, 30, 70, 0.75, 1, 5}), data, true),
            kInf);  // a third weight of -0.5 takes R above 1
  // The delay of 15 lies beyond the first failure at 12. The sum is infinite although the delayed
  // component has weight 1 - 1 = 0, so here a zero weight does not excuse a time before the delay.
  EXPECT_EQ(EvaluateSquaredError("Weibull Mixture 2 3", Vector({1, 1, 1.5, 30, 70, 15}), data, true), kInf);
  // A too-short parameter vector, or data without ordinates.
  EXPECT_EQ(EvaluateSquaredError("Weibull Mixture 2 2 3", Vector({0.3, 1.2}), data, true), kInf);
  // The second column holds the ordinates, so a matrix with one column has nothing to compare with
  // and is scored as invalid before any row is read.
  EXPECT_EQ(EvaluateSquaredError("Weibull", Vector({1.5, 60}), Matrix(3, 1), true), kInf);
}

TEST(SquaredError, MixturesAreNotCapped) {
  // A single row 20 above the prediction counts 400, not 100.
  EXPECT_NEAR(EvaluateSquaredError("Weibull Mixture 2 3", Vector({1, 1, 1, 1, 1, 0}), Rows({{1, 20}}), true), 400,
              1e-12);
  // Every vertex of the starting simplex from weights 0.3, shapes and scales
  // 1 differs, so a search can move.
  const Matrix data = D16PlotData();
  // This vector and the next differ only in the last scale, 1 against 1.1, and the sums fall from
  // 154.28 to 149.55. A cap on each term could make both equal and leave a simplex search with no
  // direction to take.
  EXPECT_NEAR(EvaluateSquaredError("Weibull Mixture 2 2 2", Vector({0.3, 1, 1, 1, 1, 0.3, 1, 1}), data, true),
              154.28177463944908, 1e-10);
  EXPECT_NEAR(EvaluateSquaredError("Weibull Mixture 2 2 2", Vector({0.3, 1, 1, 1, 1, 0.3, 1, 1.1}), data, true),
              149.55305400337957, 1e-10);
  // A survival of exactly 1 (t = 0) is an infinite term.
  EXPECT_EQ(EvaluateSquaredError("Weibull Mixture 2 2 2", Vector({0.5, 1, 1, 1, 1, 0.25, 1, 1}),
                                 Rows({{0, 0}, {1, 0}}), true),
            kInf);
}

// At a time so early that every survival rounds to 1 the ordinate still
// comes from the failure probability, which keeps its digits.
TEST(SquaredError, EarlyTimesKeepTheirOrdinates) {
  // ln(-ln(1 - F)) with F = 1 - exp(-1e-17), from mpmath: -39.143946580898776628
  EXPECT_NEAR(EvaluateSquaredError("Weibull Mixture", Vector({0, 1, 1, 1, 1}), Rows({{1e-17, -39}}), true),
              0.020720618152448044, 1e-15);
  // The ordinate is 2 * ln(1e-9) = -41.4465. F is about 1e-18 here, below the spacing of doubles
  // near 1, so forming R = 1 - F first would give exactly 1 and an infinite ordinate.
  EXPECT_NEAR(EvaluateSquaredError("Weibull Multiplicative", Vector({1, 1, 1, 1}), Rows({{1e-9, -41.446531674892822}}), true),
              0, 1e-24);  // F = (1 - exp(-1e-9))^2, from mpmath
  // The inverse Weibull's F = exp(-(100 / t)) is 1e-43429449 at t = 1e-6,
  // far below the smallest double: its ordinate is -(100 / t).
  EXPECT_DOUBLE_EQ(EvaluateSquaredError("Inverse Weibull", Vector({100, 1}), Rows({{1e-6, -5}}), true),
                   9999999000000025.0);
}

// A result of 0 in these cases means that nothing was summed, not that the fit is perfect, so a
// caller has to check the name and the number of rows before ranking models by this value.
TEST(SquaredError, NoRowsAndUnknownNamesGiveZero) {
  const char* names[] = {"Phase 2", "Phase 3", "Normal", "Weibull", "Delayed Weibull", "Weibull Mixture",
                         "Weibull Mixture Common", "Weibull Competing Risk", "Weibull Competing Risk 3",
                         "Weibull Multiplicative", "Weibull Sectional", "Weibull Mixture 2 3",
                         "Weibull Mixture 3 3", "Weibull Mixture 2 2 2", "Weibull Mixture 2 2 3",
                         "Modified Weibull", "Inverse Weibull", "Extended Weibull", "Exponentiated Weibull"};
  // Nine values are enough for the longest model, "Weibull Mixture 2 2 3". A shorter vector would
  // give infinity for some names and hide the behaviour under test.
  const DoubleVector p = Vector({0.3, 1.2, 2.5, 30, 70, 0.3, 2, 50, 5});
  for (const char* name : names) EXPECT_EQ(EvaluateSquaredError(name, p, Matrix(0, 2), true), 0) << name;
  const Matrix data = D16PlotData();
  // "Exponential" is among the names that score 0 although it has a distribution function and a
  // density: having F does not imply having a squared error.
  for (const char* name : {"Exponential", "Cubic", "Weibull Mixture GA", "", "None"})
    EXPECT_EQ(EvaluateSquaredError(name, p, data, true), 0) << name;
  EXPECT_EQ(EvaluateSquaredError("WEIBULL", Vector({1.5, 60}), data, true),
            EvaluateSquaredError("weibull", Vector({1.5, 60}), data, true));
}

// ---- Log-likelihood ------------------------------------------------------

TEST(LogLikelihood, EveryModelOnD16) {
  // The logit flag is part of each case because the weight 0.4 means two different things: with
  // the flag on it is exp(0.4) / (1 + exp(0.4)), about 0.599.
  struct Case {
    const char* name;
    std::vector<double> params;
    bool logit;
    double value;
  };
  const Case cases[] = {
      // optim's optimum of the Weibull log-likelihood on D16.
      {"Weibull", {1.7704, 59.092}, true, 39.086527794925529},
      {"Weibull Mixture", {0.4, 1.2, 3, 20, 60}, true, 42.095967766396667},
      {"Weibull Mixture", {0.3, 1.2, 3, 20, 60}, false, 40.564413251437895},
      {"weibull mixture common", {-0.3, 1.6, 30, 70}, true, 39.594535399377503},
      {"Weibull Competing Risk", {1.2, 3, 80, 70}, true, 39.903528714325112},
      {"Weibull Multiplicative", {1.2, 3, 30, 60}, true, 42.596491280407882},
      {"Inverse Weibull", {25, 1.3}, true, 39.999232185656391},
      {"Phase 2", {0.01, 0.03, 0.05}, true, 40.337889130692536},
      {"Phase 2", {-0.01, 0.03, -0.05}, true, 40.337889130692536},
      {"Phase 3", {0.01, 0.03, 0.02, 0.05, 0.04}, true, 39.683587993019382},
      // Equal diagonal rates: the Erlang-like chain.
      {"Phase 2", {0, 0.04, 0.04}, true, 39.223647048665837},
  };
  // Unlike the squared error, this function takes the raw times and flags, so the two censored
  // lifetimes of D16 contribute as well.
  for (const Case& c : cases)
    EXPECT_NEAR(EvaluateLogLikelihood(c.name, Vector(c.params), kD16Times, kD16Censored, c.logit), c.value,
                1e-12 * c.value)
        << c.name;
}

TEST(LogLikelihood, WorkedValues) {
  EXPECT_NEAR(EvaluateLogLikelihood("Weibull", Vector({1, 1}), {0, 1}, {false, false}, true), 1, 1e-15);
  // The value is the negative log-likelihood. With shape 2 and scale 1 the failure at 1 adds 1 -
  // ln 2, and the unit censored at 2 adds its cumulative hazard 2^2 = 4.
  EXPECT_NEAR(EvaluateLogLikelihood("Weibull", Vector({2, 1}), {0, 1, 2}, {false, false, true}, true),
              5 - std::log(2.0), 1e-14);
  // With both units censored no density enters, and only the cumulative hazards (1 / 3)^2 and (2 /
  // 3)^2 are left.
  EXPECT_NEAR(EvaluateLogLikelihood("Weibull", Vector({2, 3}), {0, 1, 2}, {false, true, true}, true),
              (1.0 + 4.0) / 9, 1e-15);
  EXPECT_NEAR(EvaluateLogLikelihood("Weibull Mixture", Vector({0, 1, 1, 1, 1}), {0, 1}, {false, false}, true), 1,
              1e-15);
  // A censored time adds its log survival in the phase models too.
  EXPECT_NEAR(EvaluateLogLikelihood("Phase 2", Vector({2, 0, 1}), {0, 1, 2}, {false, false, true}, true),
              6 - std::log(2.0), 1e-13);
  // Both units fail at rate 2, the sign being dropped, so they add 2 - ln 2 and 4 - ln 2. Next to
  // the censored case above, only the extra -ln 2 for the second density differs.
  EXPECT_NEAR(EvaluateLogLikelihood("Phase 2", Vector({-2, 0, 1}), {0, 1, 2}, {false, false, false}, true),
              6 - 2 * std::log(2.0), 1e-13);
  // Shapes of 0 make both hazards constant, so the density is 0 and its negative logarithm is
  // infinite.
  EXPECT_EQ(EvaluateLogLikelihood("Weibull Competing Risk", Vector({0, 0, 1, 1}), {0, 2}, {false, false}, true),
            kInf);
}

TEST(LogLikelihood, DelayedWeibullUsesItsDelay) {
  // The times are chosen around the delays tried below: all exceed 0.3, and the first equals 0.5.
  const std::vector<double> times = {0, 0.5, 0.8, 1.2, 2.0};
  const std::vector<bool> failures(5, false);
  // For the failure at 0.5 the elapsed time is 0.2, so its cumulative hazard is 0.2^1.5 = 0.0894
  // and its hazard 1.5 * sqrt(0.2) = 0.6708. It adds 0.0894 - ln 0.6708 = 0.489.
  EXPECT_NEAR(EvaluateLogLikelihood("Delayed Weibull", Vector({1.5, 1, 0.3}), times, failures, true),
              2.8301381420698216, 1e-13);
  EXPECT_NEAR(EvaluateLogLikelihood("Delayed Weibull", Vector({1.5, 1, -0.3}), times, failures, true),
              2.8301381420698216, 1e-13);
  // A failure at or before the delay is impossible; a unit censored before it
  // has simply survived.
  EXPECT_EQ(EvaluateLogLikelihood("Delayed Weibull", Vector({1.5, 1, 0.5}), times, failures, true), kInf);
  // The unit censored at 0.2, before the delay, adds exactly 0. The one censored at 1.2 adds
  // 0.9^1.5 = 0.854, and the two failures add 0.295 and 1.546, which makes 2.694.
  EXPECT_NEAR(EvaluateLogLikelihood("Delayed Weibull", Vector({1.5, 1, 0.3}), {0, 0.2, 0.8, 1.2, 2.0},
                                    {false, true, false, true, false}, true),
              2.6942264251401954, 1e-13);
}

TEST(LogLikelihood, EdgesGiveValuesNeverAThrow) {
  const char* names[] = {"Phase 2", "Phase 3", "Weibull", "Delayed Weibull", "Weibull Mixture",
                         "Weibull Mixture Common", "Weibull Competing Risk", "Weibull Multiplicative",
                         "Inverse Weibull"};
  // Five values satisfy the longest model in this list, so a result of infinity further down comes
  // from NaN parameters and not from a short vector.
  const DoubleVector p = Vector({1.2, 3, 30, 60, 2});
  for (const char* name : names) {
    // A lone placeholder and an empty vector both mean no observations, and the empty sum is 0.
    // The loop must not read element 1 in either case.
    EXPECT_EQ(EvaluateLogLikelihood(name, p, {0}, {false}, true), 0) << name;
    EXPECT_EQ(EvaluateLogLikelihood(name, p, {}, {}, true), 0) << name;
    EXPECT_EQ(EvaluateLogLikelihood(name, Vector({kNaN, kNaN, kNaN, kNaN, kNaN}), kD16Times, kD16Censored, true),
              kInf)
        << name;
  }
  // "Normal" and "Weibull Sectional" have a squared error but no log-likelihood, so they return 0
  // like an unknown name. That 0 is far below the valid values near 40 and must not be taken for
  // the best fit.
  for (const char* name : {"Normal", "Cubic", "Weibull Sectional", ""})
    EXPECT_EQ(EvaluateLogLikelihood(name, p, kD16Times, kD16Censored, true), 0) << name;
  // A non-positive shape: the log of a negative number.
  EXPECT_EQ(EvaluateLogLikelihood("Weibull", Vector({-1, 50}), kD16Times, kD16Censored, true), kInf);
  // The scale is missing, and as with the squared error a short vector scores infinity.
  EXPECT_EQ(EvaluateLogLikelihood("Weibull", Vector({1.5}), kD16Times, kD16Censored, true), kInf);
}

}  // namespace
