// Fitting lifetime models: the closed forms, the probability-plot line, each
// model's search against tight optima, and samples that have no fit. The
// references come from tests/lifetime/reference_values.py (the R calls they
// stand for are named at each table).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "lifetime/modelmath.h"
#include "lifetime/reliability.h"
#include "lifetime_support.h"
#include "platform/random.h"

namespace fit_test {

using Reliability::FitReport;
using Reliability::FitWeibull;

std::vector<double> Times(std::vector<double> t) {
  t.insert(t.begin(), 0.0);
  return t;
}
std::vector<bool> Flags(std::vector<bool> c) {
  c.insert(c.begin(), false);
  return c;
}
std::vector<bool> NoneCensored(const std::vector<double>& t) { return std::vector<bool>(t.size(), false); }
std::vector<double> Scaled(std::vector<double> t, double factor) {
  for (auto& v : t) v *= factor;
  return t;
}

// T: eight failures.
const std::vector<double> kT = Times({12, 25, 31, 44, 58, 70, 90, 115});
// T moved 100 to the right: a sample with a clear delay.
const std::vector<double> kDelayed = Times({112, 125, 131, 144, 158, 170, 190, 215});

FitReport Fit(const std::string& model, const std::vector<double>& t, const std::vector<bool>& c,
              std::vector<double>& p, bool likelihood = false) {
  return FitWeibull(model, likelihood, t, c, p);
}

void ExpectRelative(double expected, double actual, double tolerance, const std::string& what) {
  EXPECT_NEAR(actual, expected, tolerance * std::fabs(expected)) << what;
}

// ---- Closed forms ----------------------------------------------------------

TEST(FitClosedForm, NormalAndExponential) {
  std::vector<double> p;
  // mean(1:4), sd(1:4): censoring is not read.
  EXPECT_TRUE(Fit("NORMAL", Times({1, 2, 3, 4}), Flags({true, false, true, false}), p).Fitted);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_DOUBLE_EQ(p[1], 2.5);
  EXPECT_DOUBLE_EQ(p[2], 1.2909944487358056);
  // mean(c(2, 4, 9)): a censored time counts as a failure.
  EXPECT_TRUE(Fit("exponential", Times({2, 4, 9}), Flags({false, false, true}), p).Fitted);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_DOUBLE_EQ(p[1], 5);
}

TEST(FitClosedForm, TimesOfZeroOrLessLeaveOnlyTheNormal) {
  std::vector<double> p;
  const auto t = Times({2, 0, 4, -3, 9});
  const FitReport e = Fit("Exponential", t, NoneCensored(t), p);
  EXPECT_TRUE(e.Fitted);
  EXPECT_EQ(e.LeftOut, 2);
  EXPECT_DOUBLE_EQ(p[1], 5);
  const FitReport n = Fit("Normal", t, NoneCensored(t), p);
  EXPECT_EQ(n.LeftOut, 0);
  EXPECT_DOUBLE_EQ(p[1], 2.4);
}

// ---- The probability-plot line ---------------------------------------------

// lm(log(-log(1 - ppoints(n, a = 0.3))) ~ log(sort(t))) with the adjusted
// ranks of the censored times: Shape the slope, Scale exp(-a/b), Error s^2.
struct LineCase {
  const char* name;
  std::vector<double> times;
  std::vector<bool> censored;
  double shape, scale, error;
  int leftOut;
};

TEST(FitWeibullLine, AgreesWithTheRegression) {
  const std::vector<LineCase> cases = {
      {"T", kT, NoneCensored(kT), 1.469852496311329, 64.01999155493442, 0.005293351446182031, 0},
      {"T unsorted", Times({90, 12, 115, 31, 25, 70, 44, 58}), std::vector<bool>(9, false), 1.469852496311329,
       64.01999155493442, 0.005293351446182031, 0},
      // A 0 is no lifetime: T's line, not 0.7258, 60.42.
      {"T with a 0", Times({0, 12, 25, 31, 44, 58, 70, 90, 115}), std::vector<bool>(10, false), 1.469852496311329,
       64.01999155493442, 0.005293351446182031, 1},
      {"censored", Times({10, 20, 30, 40, 50, 60}), Flags({false, false, true, false, true, false}),
       1.3321662778862238, 50.52134840183349, 0.022183033143835993, 0},
  };
  for (const LineCase& c : cases) {
    std::vector<double> p;
    const FitReport r = Fit("weibull", c.times, c.censored, p);
    EXPECT_TRUE(r.Fitted) << c.name;
    EXPECT_EQ(r.LeftOut, c.leftOut) << c.name;
    ASSERT_EQ(p.size(), 3u) << c.name;
    ExpectRelative(c.shape, p[1], 1e-12, c.name);
    ExpectRelative(c.scale, p[2], 1e-12, c.name);
    ExpectRelative(c.error, p[0], 1e-10, c.name);
  }
}

TEST(FitWeibullLine, CubicAndUnknownNamesGiveTheLine) {
  for (const char* name : {"Cubic", "Gamma"}) {
    std::vector<double> p;
    EXPECT_TRUE(Fit(name, kT, NoneCensored(kT), p).Fitted) << name;
    ASSERT_EQ(p.size(), 2u);
    EXPECT_NEAR(p[1], 1.469852496311329, 1e-12);
    EXPECT_NEAR(std::exp(-p[0] / p[1]), 64.01999155493442, 1e-9);
  }
}

// lm(y ~ x + exp(x)) on the plot, and its straight-line fallback.
TEST(FitModifiedWeibull, ThreeTermsOrTheLine) {
  std::vector<double> p;
  EXPECT_TRUE(Fit("Modified Weibull", kT, NoneCensored(kT), p, true).Fitted);
  ASSERT_EQ(p.size(), 4u);
  ExpectRelative(0.002520954, p[1], 1e-6, "Lambda");
  ExpectRelative(1.418973, p[2], 1e-6, "Shape");
  ExpectRelative(0.001142268, p[3], 1e-6, "Nu");
  ExpectRelative(0.03063971, p[0], 1e-6, "Error");
  const auto bent = Times({1, 2, 3, 5, 8, 15, 40, 100});
  EXPECT_TRUE(Fit("Modified Weibull", bent, NoneCensored(bent), p).Fitted);
  ExpectRelative(0.1480614, p[1], 1e-6, "Lambda");
  ExpectRelative(0.6775872, p[2], 1e-6, "Shape");
  EXPECT_EQ(p[3], 0);
  ExpectRelative(0.645497, p[0], 1e-6, "Error");
}

// ---- Searches --------------------------------------------------------------

// Single-optimum searches against optim(start, f, control = list(reltol =
// 1e-15)) restarted until it stays put: 4 figures of the point, 6 of the
// objective (Error).
struct SearchCase {
  const char* model;
  std::vector<double> times;
  std::vector<bool> censored;
  bool likelihood;
  std::vector<double> expected;  // parameters 1..D; NaN = not compared
  double error;
};

TEST(FitSearch, ReachesTheOptimum) {
  const double nan = std::nan("");
  const std::vector<SearchCase> cases = {
      // The censored Weibull log-likelihood of D16.
      {"Weibull", lifetime_test::kD16Times, lifetime_test::kD16Censored, true,
       {1.770361531779605, 59.09243485438487}, 39.08652779106111},
      // The delay runs up to the smallest failure: no cap at t_min - 1.
      {"Delayed Weibull", kDelayed, NoneCensored(kDelayed), false,
       {1.5055001640596826, 64.9100008347767, 99.21660823110429}, 0.031198341630283268},
      {"Delayed Weibull", Scaled(kDelayed, 0.01), NoneCensored(kDelayed), false,
       {1.505500166775973, 0.6491000085965899, 0.9921660815476188}, 0.031198341630283184},
      {"Exponentiated Weibull", kT, NoneCensored(kT), false,
       {68.40691078481538, 1.5955800784891154, 0.8857461252899488}, 0.030881099252884927},
      {"Extended Weibull", kT, NoneCensored(kT), false, {60.18463909831544, 1.4306956117051732, 1.1596942779983},
       0.03128059339772912},
      {"Inverse Weibull", kT, NoneCensored(kT), false, {30.815646443655012, 1.0517382937663384},
       0.5901870517984464},
      // Equal shapes at the optimum leave the scales on a ridge: the error
      // alone, the same in any unit.
      {"Weibull Competing Risk", lifetime_test::kD16Times, lifetime_test::kD16Censored, false,
       {nan, nan, nan, nan}, 0.06974371756707508},
      {"Weibull Competing Risk", Scaled(lifetime_test::kD16Times, 100), lifetime_test::kD16Censored, false,
       {nan, nan, nan, nan}, 0.06974371756707508},
      // The phase models always fit by likelihood; the first rate goes to 0.
      {"phase 2", kT, NoneCensored(kT), false, {nan, 0.03595505492877269, 0.03595505673320767},
       38.732129594474436},
  };
  for (const SearchCase& c : cases) {
    std::vector<double> p;
    const FitReport r = Fit(c.model, c.times, c.censored, p, c.likelihood);
    const std::string what = std::string(c.model) + " on " + std::to_string(c.times[1]);
    ASSERT_TRUE(r.Fitted) << what << ": " << r.Message;
    ASSERT_EQ(p.size(), c.expected.size() + 1) << what;
    for (std::size_t j = 0; j < c.expected.size(); ++j)
      if (!std::isnan(c.expected[j])) ExpectRelative(c.expected[j], p[j + 1], 1e-4, what + " #" + std::to_string(j + 1));
    ExpectRelative(c.error, p[0], 1e-6, what + " Error");
  }
}

// The value of the objective a fit minimised, at params, with the mixing of
// the two-component mixtures read as the proportion they return.
double Objective(const std::string& model, const std::vector<double>& params, const std::vector<double>& times,
                 const std::vector<bool>& censored, bool likelihood) {
  DoubleVector v;
  v.Element = params;
  const Reliability::Model kind = Reliability::ModelOf(model);
  const bool phase = kind == Reliability::Model::Phase2 || kind == Reliability::Model::Phase3;
  if (likelihood || phase) return Reliability::EvaluateLogLikelihood(model, v, times, censored, false);
  return Reliability::EvaluateSquaredError(model, v, lifetime_test::PlotData(times, censored), false);
}

// Every search: the returned Error is the objective at the returned vector,
// no worse than at the vector it started from (the F drawn is the model
// fitted, also where the search moved a value the objective reads by its
// absolute value).
TEST(FitSearch, ErrorIsTheObjectiveAtTheResult) {
  const auto t = Scaled(lifetime_test::kD16Times, 100);
  const auto& c = lifetime_test::kD16Censored;
  int fitted = 0;
  for (const char* model : {"Delayed Weibull", "Inverse Weibull", "Weibull Mixture", "Weibull Mixture Common",
                            "Weibull Multiplicative", "Weibull Competing Risk", "Weibull Competing Risk 3",
                            "Weibull Sectional", "Extended Weibull", "Exponentiated Weibull", "Weibull Mixture 2 3",
                            "Weibull Mixture 3 3", "Weibull Mixture 2 2 2", "Phase 2", "Phase 3"}) {
    std::vector<double> p;
    const FitReport r = Fit(model, t, c, p);
    if (!r.Fitted) {
      EXPECT_FALSE(r.Message.empty()) << model;
      for (double v : p) EXPECT_TRUE(std::isnan(v)) << model;
      continue;
    }
    ++fitted;
    std::vector<double> searched = p;
    if (Reliability::ModelOf(model) == Reliability::Model::WeibullSectional) searched.resize(5);
    EXPECT_NEAR(Objective(model, searched, t, c, false), p[0], 1e-9 * std::fabs(p[0])) << model;
    EXPECT_TRUE(std::isfinite(p[0])) << model;
    if (Reliability::ModelOf(model) == Reliability::Model::WeibullMultiplicative) {
      EXPECT_GE(p[1], 0);
      EXPECT_GE(p[2], 0);
    }
    if (Reliability::ModelOf(model) == Reliability::Model::Phase2) {
      for (std::size_t j = 1; j < p.size(); ++j) EXPECT_GE(p[j], 0) << "rate " << j;
    }
  }
  EXPECT_GE(fitted, 8);
}

// Every model the plots offer settles on the two small samples: a search
// whose passes run out goes on from its best vertex until a restart finds
// nothing lower.
TEST(FitSearch, EveryModelSettlesOnSmallSamples) {
  const char* const models[] = {"Delayed Weibull", "Weibull Mixture", "Weibull Mixture Common",
                                "Weibull Multiplicative", "Weibull Competing Risk", "Weibull Competing Risk 3",
                                "Weibull Sectional", "Inverse Weibull", "Exponentiated Weibull",
                                "Extended Weibull", "Weibull Mixture 2 3", "Weibull Mixture 3 3",
                                "Weibull Mixture 2 2 2"};
  for (const char* model : models) {
    std::vector<double> p;
    EXPECT_TRUE(Fit(model, kT, NoneCensored(kT), p).Fitted) << model << " on T";
    EXPECT_TRUE(Fit(model, lifetime_test::kD16Times, lifetime_test::kD16Censored, p).Fitted) << model << " on D16";
  }
  for (const char* model : {"Delayed Weibull", "Weibull Mixture", "Weibull Multiplicative", "Weibull Competing Risk",
                            "Inverse Weibull"}) {
    std::vector<double> p;
    EXPECT_TRUE(Fit(model, lifetime_test::kD16Times, lifetime_test::kD16Censored, p, true).Fitted)
        << model << " by likelihood";
  }
}

TEST(FitSearch, StartsNoBetterThanTheResult) {
  // From the plot line (Shape b, Scale e^(-a/b), Nu 1) the squared error of
  // the exponentiated model is the line's residual sum of squares.
  std::vector<double> p;
  ASSERT_TRUE(Fit("Exponentiated Weibull", kT, NoneCensored(kT), p).Fitted);
  EXPECT_LE(p[0], 6 * 0.005293351446182031);
  // The delayed model from the line, whose delay starts at half the first time.
  ASSERT_TRUE(Fit("Delayed Weibull", kDelayed, NoneCensored(kDelayed), p).Fitted);
  EXPECT_LT(p[0], 45.47938214158647);
}

TEST(FitSearch, SectionalChangeMeetsBothSections) {
  // t0 and Delay of shapes 2, 1.5 and scales 100, 80.
  const auto change = Reliability::detail::SectionalChangeOf(2, 1.5, 100, 80);
  EXPECT_NEAR(change.t0, 82.39746, 1e-5);
  EXPECT_NEAR(change.delay, 20.59937, 1e-5);
  std::vector<double> p;
  const auto t = Scaled(lifetime_test::kD16Times, 100);
  ASSERT_TRUE(Fit("weibull sectional", t, lifetime_test::kD16Censored, p).Fitted);
  ASSERT_EQ(p.size(), 7u);
  // Both sections have one cumulative hazard at t0.
  const double h1 = std::pow(p[5] / p[3], p[1]), h2 = std::pow((p[5] - p[6]) / p[4], p[2]);
  EXPECT_NEAR(h1, h2, 1e-9 * h1);
}

TEST(FitGeneticAlgorithm, SearchesTheNamedModelWithinItsBounds) {
  Platform::SeedUniformDraw(7);
  std::vector<double> p;
  ASSERT_TRUE(Fit("Delayed Weibull GA", kDelayed, NoneCensored(kDelayed), p).Fitted);
  ASSERT_EQ(p.size(), 4u);
  EXPECT_NEAR(Objective("Delayed Weibull", p, kDelayed, NoneCensored(kDelayed), false), p[0], 1e-12);
  EXPECT_LE(p[3], 112);
  EXPECT_LT(p[0], 45.47938214158647);

  Platform::SeedUniformDraw(7);
  const auto t = Scaled(lifetime_test::kD16Times, 100);
  ASSERT_TRUE(Fit("Weibull Mixture GA", t, lifetime_test::kD16Censored, p).Fitted);
  ASSERT_EQ(p.size(), 6u);
  EXPECT_GE(p[1], 0);
  EXPECT_LE(p[1], 1);
  EXPECT_NEAR(Objective("Weibull Mixture", p, t, lifetime_test::kD16Censored, false), p[0], 1e-12);
}

// ---- Samples without a fit -------------------------------------------------

TEST(FitDegenerate, NoFitIsNaNAndSaysWhy) {
  struct Sample {
    const char* name;
    std::vector<double> times;
    std::vector<bool> censored;
  };
  const std::vector<Sample> samples = {
      {"none", Times({}), Flags({})},
      {"one failure", Times({5, 8}), Flags({false, true})},
      {"all censored", Times({5, 8, 13}), Flags({true, true, true})},
      {"all equal", Times({7, 7, 7, 7}), Flags({false, false, false, false})},
      {"all negative", Times({-1, -2, 0}), Flags({false, false, false})},
  };
  for (const Sample& s : samples) {
    for (const char* model : {"Cubic", "Phase 2", "Phase 3", "Weibull", "Delayed Weibull GA", "Delayed Weibull",
                              "Weibull Mixture", "Weibull Mixture Common", "Weibull Mixture GA",
                              "Weibull Multiplicative", "Weibull Competing Risk", "Weibull Competing Risk 3",
                              "Weibull Sectional", "Inverse Weibull", "Extended Weibull", "Exponentiated Weibull",
                              "Modified Weibull", "Weibull Mixture 2 3", "Weibull Mixture 3 3",
                              "Weibull Mixture 2 2 2", "Weibull Mixture 2 2 3"}) {
      for (bool likelihood : {false, true}) {
        std::vector<double> p = {1, 2, 3};
        const FitReport r = Fit(model, s.times, s.censored, p, likelihood);
        const std::string what = std::string(model) + ", " + s.name;
        EXPECT_FALSE(r.Fitted) << what;
        EXPECT_FALSE(r.Message.empty()) << what;
        ASSERT_FALSE(p.empty()) << what;
        for (double v : p) EXPECT_TRUE(std::isnan(v)) << what;
      }
    }
  }
  std::vector<double> p;
  EXPECT_FALSE(Fit("Normal", Times({4}), Flags({false}), p).Fitted);
  EXPECT_FALSE(Fit("Exponential", Times({-4, 0}), Flags({false, false}), p).Fitted);
  EXPECT_EQ(Fit("Exponential", Times({-4, 0}), Flags({false, false}), p).LeftOut, 2);
}

TEST(FitDegenerate, LikelihoodOfAModelWithoutOneGivesNoFit) {
  std::vector<double> p;
  const FitReport r = Fit("Weibull Mixture 2 2 2", kT, NoneCensored(kT), p, true);
  EXPECT_FALSE(r.Fitted);
  EXPECT_EQ(p.size(), 9u);
}

}  // namespace
