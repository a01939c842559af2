// The model catalogue, the plotting positions and the distribution functions,
// densities and quantiles of the lifetime models. Reference values are R's
// (pweibull, dweibull, qweibull, pnorm, ...) where R has the model, and
// otherwise the closed forms evaluated to 30 digits (tests/lifetime/
// reference_values.py); the tests never need either.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "lifetime/reliability.h"

namespace models_test {

using Reliability::DensityFunction;
using Reliability::FailureFunction;
using Reliability::FailureQuantile;

// NaN compares unequal even to itself, so the tests pass it in as bad input and check results with
// std::isnan, never with EXPECT_EQ.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Names match regardless of case but otherwise exactly: "WEIBULL" is the Weibull, while "Weibull "
// with its trailing space gets the result of an unknown name, an empty list and a count of -1.
TEST(Catalogue, ListsAndCounts) {
  struct Case {
    const char* name;
    const char* list;
    Integer count;
  };
  // The count is not simply the number of listed names. "Weibull Sectional" lists six names before
  // Error but counts 4, leaving out t0 and Delay, and "Cubic" lists four coefficients but counts
  // 3. "Weibull Mixture 2 2 3" does count its Delay, which makes 9.
  const Case cases[] = {
      {"Weibull", "Shape,Scale,Error", 2},
      {"WEIBULL", "Shape,Scale,Error", 2},
      {"weibull", "Shape,Scale,Error", 2},
      {"Weibull ", "", -1},
      {"Cubic", "b0,b1,b2,b3", 3},
      {"Weibull Sectional", "Shape1,Shape2,Scale1,Scale2,t0,Delay,Error", 4},
      {"Weibull Mixture GA", "Mixing,Shape1,Shape2,Scale1,Scale2,Error", 5},
      {"Weibull Multiplicative", "Shape1,Shape2,Scale1,Scale2,Error", 4},
      {"Weibull Competing Risk", "Shape1,Shape2,Scale1,Scale2,Error", 4},
      {"Extended Weibull", "Scale,Shape,Nu,Error", 3},
      {"Exponentiated Weibull", "Scale,Shape,Nu,Error", 3},
      {"Weibull Mixture 2 2 3", "Mixing1,Shape1,Shape2,Scale1,Scale2,Mixing2,Shape3,Scale3,Delay,Error", 9},
      {"Phase 3", "Mu1,Lambda1,Mu2,Lambda2,Mu3,Error", 5},
      {"Exponential", "Mu,Error", 1},
      {"Delayed Weibull GA", "", -1},
      {"Standard Normal", "", -1},
      {"None", "", -1},
      {"", "", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Reliability::WeibullParameters(c.name), c.list) << c.name;
    EXPECT_EQ(Reliability::WeibullParameterCount(c.name), c.count) << c.name;
  }
}

// Several names are prefixes of others, so a lookup by prefix would confuse them. "Weibull Mixture
// Common" must not resolve to the plain mixture, and one stray letter, as in "Weibull Mixturex",
// must give None.
TEST(Catalogue, EveryNameIsItsOwnModel) {
  EXPECT_EQ(Reliability::ModelOf("weibull mixture"), Reliability::Model::WeibullMixture);
  EXPECT_EQ(Reliability::ModelOf("Weibull Mixture Common"), Reliability::Model::WeibullMixtureCommon);
  EXPECT_EQ(Reliability::ModelOf("Weibull Competing Risk 3"), Reliability::Model::WeibullCompetingRisk3);
  EXPECT_EQ(Reliability::ModelOf("Weibull Mixturex"), Reliability::Model::None);
}

// ---- Plotting positions -------------------------------------------------

// Johnson's adjusted rank and Benard's approximation, written out as the
// textbook loop over the order numbers.
std::vector<double> JohnsonBenard(const std::vector<bool>& censored) {
  // Element 0 is a placeholder, so the sample size is one less than the length. The order numbers
  // i below run from 1 to n and index the flags directly.
  const int n = static_cast<int>(censored.size()) - 1;
  std::vector<double> r(n + 1, 0.0);
  double previous = 0;
  for (int i = 1; i <= n; ++i) {
    // A censored unit gets no rank of its own and leaves previous alone. It still counts, because
    // the reverse rank of the next failure is smaller and so the step to that failure's rank is
    // larger.
    if (censored[i]) continue;
    const double reverseRank = n - i + 1;
    // Without censoring the rank is i itself. With n = 3 and the second unit censored, the first
    // failure has rank (3 * 0 + 4) / 4 = 1 and the third unit has rank (1 * 1 + 4) / 2 = 2.5
    // instead of 3.
    const double rank = (reverseRank * previous + n + 1) / (reverseRank + 1);
    previous = rank;
    // Continuing that sample, rank 1 gives 1 - 0.7 / 3.4 = 0.7941 and rank 2.5 gives 1 - 2.2 / 3.4
    // = 0.3529. The offsets keep the result strictly between 0 and 1, so ln(-ln R) stays finite.
    r[i] = 1 - (rank - 0.3) / (n + 0.4);
  }
  return r;
}

// One vector r serves all the calls on purpose: each call has to size it and clear what the
// previous one left there.
TEST(Positions, SmallSamples) {
  std::vector<double> r;
  Reliability::ReliabilityEstimates({0, 1, 2, 3}, {false, false, false, false}, r);
  ASSERT_EQ(r.size(), 4u);
  EXPECT_NEAR(r[1], 0.794117647058824, 1e-14);
  EXPECT_NEAR(r[2], 0.5, 1e-15);
  EXPECT_NEAR(r[3], 0.205882352941176, 1e-14);
  // The conversion to plot ordinates works in place, so r no longer holds reliabilities
  // afterwards. The middle value shows it: 0.5 becomes ln(-ln 0.5) = -0.3665.
  Reliability::WPPEstimates(r);
  EXPECT_NEAR(r[1], -1.4674017814141946, 1e-14);
  EXPECT_NEAR(r[2], -0.36651292058166435, 1e-14);
  EXPECT_NEAR(r[3], 0.45770985424378496, 1e-14);

  Reliability::ReliabilityEstimates({0, 1, 2, 3}, {false, false, true, false}, r);
  EXPECT_NEAR(r[1], 0.794117647058824, 1e-14);
  // Before this call r[2] held the ordinate -0.3665, so the exact 0 shows that the output is reset
  // and not merely overwritten at the failures.
  EXPECT_EQ(r[2], 0);  // not written
  EXPECT_NEAR(r[3], 0.352941176470588, 1e-14);

  Reliability::ReliabilityEstimates({0, 1, 2, 3, 4, 5}, {false, false, false, true, false, false}, r);
  EXPECT_NEAR(r[1], 0.870370370370370, 1e-14);
  EXPECT_NEAR(r[2], 0.685185185185185, 1e-14);
  // The third of five units is censored, so the fourth has rank (2 * 2 + 6) / 3 = 3.333 and
  // reliability 1 - 3.033 / 5.4 = 0.4383.
  EXPECT_NEAR(r[4], 0.438271604938272, 1e-14);
  EXPECT_NEAR(r[5], 0.191358024691358, 1e-14);

  // A sample with no lifetimes, given either as the lone placeholder or as an empty vector, still
  // yields a vector with element 0, so callers can loop from 1 without a special case.
  Reliability::ReliabilityEstimates({0}, {false}, r);
  EXPECT_EQ(r.size(), 1u);
  Reliability::ReliabilityEstimates({}, {}, r);
  EXPECT_EQ(r.size(), 1u);
}

// The patterns cover isolated censoring, runs of censored units, a censored last unit and a sample
// with one failure at the front and one at the end.
TEST(Positions, AgreeWithTheAdjustedRankLoop) {
  const std::vector<std::vector<bool>> patterns = {
      {false, false, false, false, false, false, true, false, false, true, false},  // D16
      {false, true, true, false, true, false, false, true, true, true, false, false, true},
      {false, true, true, true, false},
  };
  for (const auto& censored : patterns) {
    std::vector<double> times(censored.size());
    // Only the order of the times should matter to the positions. Logarithms give rising, unevenly
    // spaced values that start at 0, while the reference loop sees nothing but the censoring
    // flags.
    for (std::size_t i = 1; i < times.size(); ++i) times[i] = std::log(static_cast<double>(i));
    std::vector<double> r;
    Reliability::ReliabilityEstimates(times, censored, r);
    const std::vector<double> expected = JohnsonBenard(censored);
    for (std::size_t i = 1; i < times.size(); ++i)
      if (!censored[i]) {
        // Censored entries are skipped because they carry no plotting position. The two bounds
        // that follow are strict, since a reliability of 0 or 1 has no finite ordinate on the
        // plot.
        EXPECT_NEAR(r[i], expected[i], 1e-14);
        EXPECT_GT(r[i], 0);
        EXPECT_LT(r[i], 1);
      }
  }
}

// ---- Distribution functions and densities -------------------------------

struct ModelCase {
  const char* name;
  // Element 0 is a placeholder, so the first parameter sits at index 1, in the order of the
  // model's parameter list.
  std::vector<double> params;
  double t;
  double F;  // at t
  double f;  // at t
};

// F from the closed forms (R where it has the model: pnorm(7, 10, 3),
// pexp(0.5, 1/2), pweibull(2, 1.5, 3), pgamma(1.5, 2, 2) for the two-phase
// chain with equal rates), f = F' to 17 digits.
const std::vector<ModelCase>& ModelCases() {
  // The table is built on the first call and shared by the distribution, slope and quantile tests,
  // so a model added here is checked in all three. The second sectional row can be verified by
  // hand: 1.25 lies past t0 = 0.5, the delayed time is 1.25 - 0.25 = 1, and F = 1 - exp(-1) =
  // 0.6321.
  static const std::vector<ModelCase> cases = {
      {"Normal", {0, 10.0, 3.0}, 7.0, 0.15865525393145705, 0.080656908173047783},
      {"Normal", {0, 10.0, 3.0}, 12.0, 0.74750746245307709, 0.10648266850745074},
      {"Exponential", {0, 2.0}, 0.5, 0.22119921692859513, 0.38940039153570243},
      {"Phase 2", {0, 1.0, 0.5, 3.0}, 0.7, 0.57423514393612014, 0.57741906996932883},
      {"Phase 2", {0, 0.0, 2.0, 2.0}, 1.5, 0.80085172652854423, 0.29872241020718366},
      {"Phase 3", {0, 0.5, 1.0, 0.7, 2.0, 1.5}, 1.2, 0.57417833151446229, 0.3893436190916537},
      {"Weibull", {0, 1.5, 3.0}, 2.0, 0.41977020402532718, 0.23687782228285621},
      {"Delayed Weibull", {0, 1.5, 3.0, 1.0}, 2.5, 0.2978114986734404, 0.24826112547961466},
      {"Weibull Mixture", {0, 0.3, 0.8, 2.5, 5.0, 20.0}, 10.0, 0.3608250090534256, 0.033249576728665993},
      {"Weibull Mixture Common", {0, 0.3, 1.7, 5.0, 20.0}, 10.0, 0.47380543965151147, 0.033354400931490975},
      {"Weibull Multiplicative", {0, 1.2, 2.5, 5.0, 20.0}, 10.0, 0.14574551552477252, 0.037800953711888069},
      {"Weibull Competing Risk", {0, 1.2, 2.5, 5.0, 20.0}, 10.0, 0.91576741229974834, 0.026944470005305071},
      {"Weibull Competing Risk 3", {0, 1.2, 2.5, 0.7, 5.0, 20.0, 30.0}, 10.0, 0.94700917332757209,
       0.018669950243632791},
      {"Weibull Sectional", {0, 2.0, 1.0, 1.0, 1.0, 0.5, 0.25}, 0.4, 0.14785621103378868, 0.6817150311729691},
      {"Weibull Sectional", {0, 2.0, 1.0, 1.0, 1.0, 0.5, 0.25}, 1.25, 0.63212055882855768, 0.36787944117144232},
      {"Inverse Weibull", {0, 2.0, 1.5}, 3.0, 0.58022979597467282, 0.1579185481885708},
      {"Modified Weibull", {0, 0.5, 1.2, 0.3}, 1.5, 0.72073460708099354, 0.39185179242997593},
      {"Extended Weibull", {0, 3.0, 1.5, 2.0}, 2.0, 0.26563870969564673, 0.18972034454310082},
      {"Exponentiated Weibull", {0, 3.0, 1.5, 2.0}, 2.0, 0.17620702418746481, 0.19886850357749948},
      {"Weibull Mixture 2 3", {0, 0.4, 1.2, 2.0, 5.0, 8.0, 3.0}, 6.0, 0.36348446124446889, 0.077552216127548173},
      {"Weibull Mixture 3 3", {0, 0.4, 1.2, 2.0, 5.0, 8.0, 1.0, 3.0}, 6.0, 0.33155918977371718,
       0.08418727326724339},
      {"Weibull Mixture 2 2 2", {0, 0.3, 1.2, 2.0, 5.0, 8.0, 0.2, 3.0, 12.0}, 6.0, 0.35837510501314877,
       0.070455911042750653},
      {"Weibull Mixture 2 2 3", {0, 0.3, 1.2, 2.0, 5.0, 8.0, 0.2, 3.0, 12.0, 2.0}, 6.0, 0.31780333415480336,
       0.056261777896722133},
  };
  return cases;
}

TEST(FailureFunction, ClosedFormsForEveryName) {
  for (const ModelCase& c : ModelCases()) {
    // The tolerance scales with the expected value, so a small probability is held to as many
    // significant digits as a large one.
    EXPECT_NEAR(FailureFunction(c.name, c.t, c.params), c.F, 1e-13 * c.F) << c.name << " at " << c.t;
    EXPECT_NEAR(DensityFunction(c.name, c.t, c.params), c.f, 1e-12 * c.f) << c.name << " at " << c.t;
  }
}

// This check does not rely on the tabulated densities: it compares two functions of the library
// with each other, at times below, at and above the tabulated one.
TEST(DensityFunction, IsTheSlopeOfTheDistributionFunction) {
  for (const ModelCase& c : ModelCases())
    for (const double t : {0.3 * c.t, c.t, 1.7 * c.t}) {
      // The step grows with t so that the relative spacing is the same for all models. It is also
      // small enough that no difference straddles the sectional join at 0.5 or a component's
      // delay, where a central difference would mix two branches.
      const double h = 1e-5 * t;
      const double slope =
          (FailureFunction(c.name, t + h, c.params) - FailureFunction(c.name, t - h, c.params)) / (2 * h);
      // The absolute part matters where the slope is 0, as for the delayed Weibull at 0.3 * 2.5 =
      // 0.75, before its delay of 1. The relative part vanishes there.
      EXPECT_NEAR(DensityFunction(c.name, t, c.params), slope, 1e-6 * std::fabs(slope) + 1e-12)
          << c.name << " at " << t;
    }
}

TEST(FailureFunction, WorkedValues) {
  const double e1 = 0.6321205588285577;  // 1 - e^-1
  // At t equal to the scale the power term is 1 whatever the shape, so the Weibull gives 1 - 1/e
  // and the inverse Weibull on the next line gives 1/e.
  EXPECT_NEAR(FailureFunction("Weibull", 10, {0, 2, 10}), e1, 1e-15);
  EXPECT_NEAR(FailureFunction("Inverse Weibull", 3, {0, 3, 1.7}), 0.36787944117144233, 1e-15);
  EXPECT_EQ(FailureFunction("Normal", 4, {0, 4, 2}), 0.5);
  EXPECT_NEAR(FailureFunction("Exponential", 2, {0, 2}), e1, 1e-15);
  EXPECT_EQ(FailureFunction("Phase 2", 0, {0, 1, 0.5, 3}), 0);
  // Lambda1 = 0: the exponential lifetime of the first phase.
  EXPECT_NEAR(FailureFunction("Phase 2", 0.8, {0, 1.5, 0, 4}), 1 - std::exp(-1.2), 1e-14);
  // The sections meet at t0 = 0.5 with Delay 0.25.
  const std::vector<double> sectional = {0, 2, 1, 1, 1, 0.5, 0.25};
  // Both sections give the same exponent at the join: 0.5 squared is 0.25, and 0.5 - 0.25 is 0.25.
  // The two calls evaluate F at t0 and just past it, so a wrong delay would show as a jump.
  EXPECT_NEAR(FailureFunction("Weibull Sectional", 0.5, sectional), 1 - std::exp(-0.25), 1e-15);
  EXPECT_NEAR(FailureFunction("Weibull Sectional", 0.5000001, sectional), 1 - std::exp(-0.2500001), 1e-12);
  // Names without a distribution function yield 0, not NaN. "Standard Normal" belongs here
  // although it does have a density.
  for (const char* name : {"Cubic", "None", "", "Weibull Mixture GA", "Standard Normal"})
    EXPECT_EQ(FailureFunction(name, 1.5, {0, 1, 2, 3, 4, 5}), 0) << name;
}

TEST(FailureFunction, ADelayedComponentSurvivesBeforeItsDelay) {
  EXPECT_EQ(FailureFunction("Delayed Weibull", 0.5, {0, 1.5, 3, 1}), 0);
  // The boundary belongs to the survivors: at a time equal to the delay F is still exactly 0.
  EXPECT_EQ(FailureFunction("Delayed Weibull", 1, {0, 1.5, 3, 1}), 0);
  EXPECT_EQ(DensityFunction("Delayed Weibull", 0.5, {0, 1.5, 3, 1}), 0);
  // Only the first component can have failed before the second one's delay.
  const std::vector<double> m23 = {0, 0.4, 1.2, 2, 5, 8, 3};
  // At t = 2 the first component has (2 / 5)^1.2 in its exponent and weight 0.4. The second,
  // delayed to 3, adds nothing, whereas raising its negative elapsed time to a fractional power
  // would give NaN.
  EXPECT_NEAR(FailureFunction("Weibull Mixture 2 3", 2, m23), 0.4 * (1 - std::exp(-std::pow(0.4, 1.2))), 1e-15);
  EXPECT_NEAR(DensityFunction("Weibull Mixture 2 3", 2, m23),
              0.4 * 1.2 / 5 * std::pow(0.4, 0.2) * std::exp(-std::pow(0.4, 1.2)), 1e-15);
  EXPECT_EQ(FailureFunction("Weibull Mixture 3 3", 0.5, {0, 0.4, 1.2, 2, 5, 8, 1, 3}), 0);
}

TEST(DensityFunction, WorkedValues) {
  EXPECT_NEAR(DensityFunction("Weibull", 2, {0, 1, 2}), 0.18393972058572117, 1e-15);
  EXPECT_NEAR(DensityFunction("Exponential", 2, {0, 2}), 0.18393972058572117, 1e-15);
  EXPECT_NEAR(DensityFunction("Normal", 3, {0, 3, 1}), 0.3989422804014327, 1e-15);
  // The standard normal has fixed parameters, so an empty vector is enough and must not count as
  // too short.
  EXPECT_NEAR(DensityFunction("Standard Normal", 0, {}), 0.3989422804014327, 1e-15);
  EXPECT_NEAR(DensityFunction("Inverse Weibull", 1, {0, 1, 1}), 0.36787944117144233, 1e-15);
  // dnorm(12, 10, 3), dexp(0.5, 1/2).
  EXPECT_NEAR(DensityFunction("Normal", 12, {0, 10, 3}), 0.10648266850745075, 1e-16);
  EXPECT_NEAR(DensityFunction("Exponential", 0.5, {0, 2}), 0.38940039153570244, 1e-16);
  // A shape below 1 has an infinite hazard at 0: the two-mode models give 0.
  for (const char* name : {"Weibull Multiplicative", "Weibull Competing Risk"})
    EXPECT_EQ(DensityFunction(name, 0, {0, 0.5, 0.7, 1, 2}), 0) << name;
  EXPECT_EQ(DensityFunction("Weibull Competing Risk 3", 0, {0, 0.5, 0.7, 0.9, 1, 2, 3}), 0);
  // The plain Weibull keeps the infinite density at 0 for a shape below 1, unlike the two-mode
  // models above, so code that sums or plots densities has to expect infinity here.
  EXPECT_EQ(DensityFunction("Weibull", 0, {0, 0.5, 1}), kInf);
  for (const char* name : {"Cubic", "None", "", "Weibull Mixture GA"})
    EXPECT_EQ(DensityFunction(name, 1.5, {0, 1, 2, 3, 4, 5}), 0) << name;
}

TEST(FailureFunction, ShortArraysAndBadValuesGiveNaNNeverACrash) {
  // One of nine parameters is present. A short vector has to be noticed before the missing
  // elements are read, and it is reported through the result, not by an exception.
  EXPECT_TRUE(std::isnan(FailureFunction("Weibull Mixture 2 2 3", 2, {0, 0.5})));
  EXPECT_TRUE(std::isnan(DensityFunction("Weibull Mixture 2 2 3", 2, {})));
  EXPECT_TRUE(std::isnan(FailureFunction("Weibull", 2, {0, 1.5, -3})));
  EXPECT_TRUE(std::isnan(FailureFunction("Weibull", kNaN, {0, 1.5, 3})));
  EXPECT_TRUE(std::isnan(FailureFunction("Phase 2", 1, {0, kNaN, 1, 2})));
}

// ---- Quantiles ----------------------------------------------------------

TEST(FailureQuantile, ClosedForms) {
  // qweibull(c(0.25, 0.5, 0.75), 2, 10), qweibull(0.25, 1, 0.1), qweibull(0.5, 1, 1).
  EXPECT_NEAR(FailureQuantile("Weibull", 0.25, {0, 2, 10}), 5.3636002130265155, 1e-14);
  // With shape 2 and scale 10 the median is 10 * sqrt(ln 2) = 8.3255.
  EXPECT_NEAR(FailureQuantile("Weibull", 0.5, {0, 2, 10}), 8.3255461115769776, 1e-14);
  EXPECT_NEAR(FailureQuantile("Weibull", 0.75, {0, 2, 10}), 11.774100225154747, 1e-14);
  EXPECT_NEAR(FailureQuantile("Weibull", 0.25, {0, 1, 0.1}), 0.028768207245178093, 1e-17);
  EXPECT_NEAR(FailureQuantile("Weibull", 0.5, {0, 1, 1}), 0.69314718055994531, 1e-16);
  // qnorm(0.25, 0.5, 1), qnorm(0.975, 10, 3), qexp(0.3, 1/2).
  EXPECT_NEAR(FailureQuantile("Normal", 0.25, {0, 0.5, 1}), -0.17448975019608171, 1e-15);
  EXPECT_NEAR(FailureQuantile("Normal", 0.975, {0, 10, 3}), 15.879891953620163, 1e-13);
  EXPECT_NEAR(FailureQuantile("Exponential", 0.3, {0, 2}), 0.71334988787746478, 1e-15);
  // Delay 0 is the plain Weibull; a delay adds to it.
  EXPECT_NEAR(FailureQuantile("Delayed Weibull", 0.5, {0, 2, 10, 0}), 8.3255461115769776, 1e-14);
  EXPECT_NEAR(FailureQuantile("Delayed Weibull", 0.5, {0, 2, 10, 3}), 11.325546111576978, 1e-14);
  // This inverts the worked value at t = scale: the inverse Weibull has F = 1/e there, so asking
  // for probability 1/e must return the scale 3.
  EXPECT_NEAR(FailureQuantile("Inverse Weibull", std::exp(-1.0), {0, 3, 1.7}), 3, 1e-14);
}

// Agreement is measured in probability, not in time, because in a flat stretch of F quite
// different times have nearly the same probability. The finiteness check is an ASSERT, so a failed
// quantile stops the test before it is fed back into F.
TEST(FailureQuantile, InvertsEveryDistributionFunction) {
  for (const ModelCase& c : ModelCases())
    for (const double p : {0.001, 0.1, 0.25, 0.5, 0.75, 0.9, 0.999}) {
      const double t = FailureQuantile(c.name, p, c.params);
      ASSERT_TRUE(std::isfinite(t)) << c.name << " at " << p;
      EXPECT_NEAR(FailureFunction(c.name, t, c.params), p, 1e-10) << c.name << " at " << p;
    }
  // A tiny scale: the lower end of the bracket is halved many times.
  const std::vector<double> small = {0, 0.3, 1.2, 2, 1e-4, 2e-3};
  const double t = FailureQuantile("Weibull Mixture", 0.2, small);
  EXPECT_NEAR(FailureFunction("Weibull Mixture", t, small), 0.2, 1e-10);
}

TEST(FailureQuantile, EdgesEndWithoutHangingOrThrowing) {
  const std::vector<double> mixture = {0, 0.3, 0.8, 2.5, 5, 20};
  // p of 0, 1 or NaN.
  EXPECT_EQ(FailureQuantile("Weibull", 0, {0, 2, 10}), 0);
  EXPECT_EQ(FailureQuantile("Weibull", 1, {0, 2, 10}), kInf);
  EXPECT_EQ(FailureQuantile("Normal", 0, {0, 2, 10}), -kInf);
  EXPECT_EQ(FailureQuantile("Normal", 1, {0, 2, 10}), kInf);
  EXPECT_EQ(FailureQuantile("Weibull Mixture", 0, mixture), 0);
  // No finite time has F = 1 exactly in theory, but in double precision F rounds to 1 far enough
  // out. The mixture therefore ends at a finite time, while the Weibull and Normal return infinity
  // for the same p.
  const double top = FailureQuantile("Weibull Mixture", 1, mixture);
  EXPECT_TRUE(std::isfinite(top));
  EXPECT_NEAR(FailureFunction("Weibull Mixture", top, mixture), 1, 1e-15);
  // The mixture vector serves all four names because surplus elements are ignored: the Weibull
  // reads shape 0.3 and scale 0.8 from it, and the Phase 2 model reads the first three values.
  for (const char* name : {"Weibull", "Normal", "Weibull Mixture", "Phase 2"}) {
    EXPECT_TRUE(std::isnan(FailureQuantile(name, kNaN, mixture))) << name;
    EXPECT_TRUE(std::isnan(FailureQuantile(name, 1.5, mixture))) << name;
    EXPECT_TRUE(std::isnan(FailureQuantile(name, -0.5, mixture))) << name;
  }
  // Names without F, and a mixture whose F stops at 0.7 (a weight of 0.3 on
  // a component that never fails).
  EXPECT_TRUE(std::isnan(FailureQuantile("Cubic", 0.5, mixture)));
  EXPECT_TRUE(std::isnan(FailureQuantile("", 0.5, mixture)));
  EXPECT_TRUE(std::isnan(FailureQuantile("Weibull Mixture", 0.8, {0, 0.3, 1, 2, kInf, 20})));
  // NaN and negative parameters.
  EXPECT_TRUE(std::isnan(FailureQuantile("Weibull Mixture", 0.5, {0, kNaN, 1, 1, 1, 1})));
  // With a negative shape and scale F is no longer a rising function from 0 to 1, so no particular
  // answer is right. The test only asks that the call returns, with NaN or a time that is not
  // negative.
  const double negative = FailureQuantile("Weibull Mixture", 0.5, {0, 0.5, -1, 2, -5, 20});
  EXPECT_TRUE(std::isnan(negative) || negative >= 0);
  EXPECT_TRUE(std::isnan(FailureQuantile("Phase 3", 0.5, {})));
}

}  // namespace
