#pragma once
// Tests of the centre of one sample against a hypothesised value x0: the
// one-sample t interval and test, the sign test, the Wilcoxon signed-rank
// test and Fisher's exact randomisation test. Pure routines on the values
// x(1..N) (element 0 unused); nothing here formats a number or reads a
// window.
//
// Tail conventions: every P is the P of the alternative asked for; "Not
// equal" doubles the smaller tail (capped at 1) where the test is discrete.

#include <vector>

#include "numerics/grouptests.h"
#include "platform/types.h"

namespace OneSample {

using Numerics::Alternative;

// ---- t --------------------------------------------------------------------------
struct TTest {
  Integer N = 0;
  Double Mean = 0;
  Double StandardDeviation = 0;  // divisor N - 1; NaN for one value
  Double StandardError = 0;
  Integer Df = 0;
  Double Lower = 0;  // the interval at level 1 - alpha
  Double Upper = 0;
  Double T = 0;
  Double P = 0;
};

// With N of 1 the deviation and everything after it are NaN; with all values
// equal the standard error is 0 (the callers show no test then).
TTest OneSampleT(const std::vector<Double>& x, Double x0, Alternative alternative, Double alpha);

// ---- Sign -----------------------------------------------------------------------
struct SignTest {
  Integer N = 0;  // values different from x0
  Integer X = 0;  // values above x0
  Double P = 1;   // exact binomial P with success probability 1/2
};

SignTest SignTestOf(const std::vector<Double>& x, Double x0, Alternative alternative);

// The exact binomial test of x successes in n trials against success
// probability p, with the two-sided rule of the usual exact test: the
// probability of every outcome no more likely than x (within a relative
// 1e-7). n of 1 or more, 0 <= x <= n, 0 <= p <= 1; otherwise NaN.
Double BinomialTestP(Integer x, Integer n, Double p, Alternative alternative);

// ---- Signed rank ----------------------------------------------------------------
struct SignedRankTest {
  Integer N = 0;      // non-zero deviations
  Double S = 0;       // sum of the average ranks of the positive deviations
  bool Ties = false;  // some absolute deviations share a rank
  Double E = 0;       // N(N + 1) / 4
  Double Sd = 0;      // normal standard deviation, corrected for ties
  Double Z = 0;       // (S - E) / Sd, no continuity correction
  Double P = 0;       // normal P
  bool HasExact = false;
  Double ExactP = 0;
};

// The exact P is given for 1 <= N <= exactLimit: from the exact null
// distribution of the rank sum, which with ties is the distribution of the
// sum of the doubled average ranks (every sign pattern equally likely).
SignedRankTest SignedRankTestOf(const std::vector<Double>& x, Double x0, Alternative alternative,
                                Integer exactLimit = 10);

// P(T = t / 2), t = 0 .. sum of h, for T the sum of the ranks whose sign is
// positive, each sign positive with probability 1/2 independently; h holds
// the doubled ranks h(1..n) (whole numbers). Counted exactly.
std::vector<Double> DoubledRankDistribution(const std::vector<Integer>& h);

// ---- Exact randomisation test ---------------------------------------------------
struct RandomisationTest {
  enum class Outcome { Computed, AllAtHypothesis, TooLarge, NoValues };
  Outcome Result = Outcome::NoValues;
  Integer N = 0;
  Double S = 0;          // sum of the deviations above x0, in the data's units
  Double Unit = 0;       // the deviations are whole multiples of it
  Integer Total = 0;     // sum of all scores (deviation / unit)
  Integer Observed = 0;  // sum of the scores above x0
  Double Size = 0;       // smallest power of two above twice the total
  Double Upper = 0;      // P(sum of positive scores >= Observed)
  Double Lower = 0;      // P(sum of positive scores <= Observed)
  Double P = 0;
};

// The largest total score computed; larger totals give TooLarge.
inline constexpr Integer kRandomisationTotalLimit = 2047;

// Every deviation is scored in a common unit that measures every absolute
// deviation to within floating-point noise; the sum of positive scores is
// then distributed exactly as the sum of positive deviations over the 2^N
// equally likely sign patterns, and its distribution is counted exactly.
// Data without such a unit at a total of at most the limit give TooLarge.
RandomisationTest RandomisationTestOf(const std::vector<Double>& x, Double x0, Alternative alternative,
                                      Integer totalLimit = kRandomisationTotalLimit);

// The common unit of values a(1..n) (element 0 unused, each 0 or more):
// the largest g of which every value is a whole multiple to within tol, found
// by Euclid's algorithm over the sorted values; 0 when all values are within
// tol of 0, and a negative number when the unit would be below minimum.
Double CommonUnit(const std::vector<Double>& a, Double tol, Double minimum);

}  // namespace OneSample
