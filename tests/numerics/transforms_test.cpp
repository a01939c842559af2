/*
 * Table-driven checks of transforms chosen by name: the value a name gives, the arguments it
 * admits, when it overflows, its label, and the change of a whole vector in place. One test holds
 * a TransformRule to the answers of the single-value functions. The vector function treats some
 * names differently, so its table stands on its own.
 */
#include "numerics/transforms.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace transforms_test {

using Numerics::TransformLabel;
using Numerics::TransformOkay;
using Numerics::TransformOld;
using Numerics::TransformSingle;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct SingleCase {
  const char* name;
  double x;
  double expected;
};

// Upper or lower case makes no difference to None or Cube Root. Rank gives 0, while an empty name
// gives the argument back.
TEST(TransformSingle, GivesTheNamedValue) {
  const SingleCase cases[] = {
      {"", 5, 5},          {"None", 5, 5},       {"none", 5, 5},          {"Rank", 5, 0},
      {"Log10", 1000, 2.9999999999999996},       {"Log10", 100, 2},       {"LN", std::exp(2.0), 2},
      {"Log", 1, 0},       {"Exp", 0, 1},        {"Exp10", 2, 100},       {"Reciprocal", 4, 0.25},
      {"Sqrt", 9, 3},      {"Square Root", 2.25, 1.5},                    {"Square", -3, 9},
      {"Cube", 2, 8},      {"Cube Root", 27, 3}, {"cube root", -8, -2},   {"Cube Root", -0.001, -0.1},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(TransformSingle(c.name, c.x), c.expected) << c.name << " of " << c.x;
  }
  // Exactly the quotient of logarithms, not a rounded base-10 logarithm.
  EXPECT_EQ(TransformSingle("Log10", 1000), 2.9999999999999996);
}

// Logarithms need an argument above 0, square roots take 0 but nothing below, and a reciprocal
// refuses only 0 and NaN. NaN passes where there is no domain to leave, as with Square.
TEST(TransformOkay, KeepsEachDomain) {
  struct Case {
    const char* name;
    double x;
    bool okay;
  } cases[] = {
      {"Ln", 0, false},        {"Log", -1, false},       {"Log10", 1e-300, true},  {"Reciprocal", 0, false},
      {"Reciprocal", -2, true}, {"Sqrt", 0, true},       {"Square Root", -1, false}, {"Cube Root", -8, true},
      {"Exp", -1000, true},    {"Rank", 0, true},        {"Ln", kNaN, false},      {"Sqrt", kNaN, false},
      {"Reciprocal", kNaN, false}, {"Square", kNaN, true}, {"", kNaN, true},
  };
  for (const auto& c : cases) EXPECT_EQ(TransformOkay(c.name, c.x), c.okay) << c.name << " of " << c.x;
}

// The largest double is about 1.8e308, so 1e155 squared, 1e310, overflows while 1e154 squared does
// not. The cube of -1e103 counts too, though it becomes negative infinity.
TEST(TransformRule, OverflowsOnlyWhereAFiniteValueBecomesInfinite) {
  struct Case {
    const char* name;
    double x;
    bool overflows;
  } cases[] = {
      {"Exp10", 308, false}, {"Exp10", 309, true},  {"Exp", 709, false},       {"Exp", 710, true},
      {"Square", 1e154, false}, {"Square", 1e155, true}, {"Cube", -1e103, true}, {"Reciprocal", 1e-310, true},
      {"Reciprocal", 1e-300, false}, {"Ln", 1e308, false}, {"None", 1e308, false},
      {"Exp10", std::numeric_limits<double>::infinity(), false},  // not finite to begin with
  };
  for (const auto& c : cases) EXPECT_EQ(Numerics::TransformRule(c.name).Overflows(c.x), c.overflows) << c.name << " of " << c.x;
}

TEST(TransformRule, GivesWhatTheNamedRoutinesGive) {
  const char* names[] = {"", "None", "log10", "Log", "Ln", "Exp", "Exp10", "Reciprocal", "Sqrt",
                         "Square Root", "Square", "Cube Root", "Cube", "Rank"};
  const double xs[] = {-8, -1, 0, 0.5, 2, 1000, kNaN};
  for (const char* name : names) {
    Numerics::TransformRule rule(name);
    for (double x : xs) {
      EXPECT_EQ(rule.Okay(x), TransformOkay(name, x)) << name << " of " << x;
      double a = rule.Apply(x), b = TransformSingle(name, x);
      // NaN never equals itself, and arguments outside a domain are tried too, so two NaN results
      // count as agreement.
      EXPECT_TRUE(a == b || (std::isnan(a) && std::isnan(b))) << name << " of " << x;
    }
  }
}

TEST(TransformLabel, NamesTheTransform) {
  EXPECT_EQ(TransformLabel("Duration", "None"), "Duration");
  EXPECT_EQ(TransformLabel("Duration", "NONE"), "Duration");
  EXPECT_EQ(TransformLabel("Duration", "Log10"), "Log10(Duration)");
  // An empty name is not taken for None here: the brackets stay.
  EXPECT_EQ(TransformLabel("Duration", ""), "(Duration)");
}

void ExpectSame(const std::vector<double>& actual, const std::vector<double>& expected) {
  // A size mismatch ends only this helper, before the loop could index past the end of expected.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (std::isnan(expected[i])) {
      EXPECT_TRUE(std::isnan(actual[i])) << "element " << i << " is " << actual[i];
    } else {
      EXPECT_DOUBLE_EQ(actual[i], expected[i]) << "element " << i;
    }
  }
}

// Element 0 is left alone and later elements outside the domain become NaN: Square Root turns {-7,
// 4, -4, 0} into {-7, 2, NaN, 0}. Sqrt and Rank leave the vector as it was, unlike in
// TransformSingle.
TEST(TransformOld, TransformsInPlaceAndKeepsTheLength) {
  struct Case {
    const char* name;
    std::vector<double> before, after;
  } cases[] = {
      {"Square Root", {-7, 4, -4, 0}, {-7, 2, kNaN, 0}},
      {"Sqrt", {0, 4, -4}, {0, 4, -4}},
      {"None", {0, 4, -4}, {0, 4, -4}},
      {"", {0, 4, -4}, {0, 4, -4}},
      {"Rank", {0, 4, -4}, {0, 4, -4}},
      // A lifetime of 0 or less has no logarithm: it must not come back as if transformed.
      {"Log", {99, 1, 0, -1, std::exp(1.0)}, {99, 0, kNaN, kNaN, 1}},
      {"Log10", {0, 1000, 0}, {0, 2.9999999999999996, kNaN}},
      {"Reciprocal", {0, 4, 0}, {0, 0.25, kNaN}},
      {"Cube Root", {5, -27, 0, 8}, {5, -3, 0, 2}},
      {"Square", {5, -3}, {5, 9}},
      {"Cube", {5, -2}, {5, -8}},
      {"Exp10", {5, -1}, {5, 0.1}},
      {"Log", {0}, {0}},
      {"Log", {}, {}},
  };
  for (auto& c : cases) {
    // ExpectSame reports its own lines, so the trace tells which transform failed.
    SCOPED_TRACE(c.name);
    TransformOld(c.before, c.name);
    ExpectSame(c.before, c.after);
  }
}

}  // namespace
