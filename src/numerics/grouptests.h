#pragma once
// Tests that compare groups of values, as functions of plain arrays (1-based,
// element 0 unused): the two-sample t test, the rank-sum test, the one-way
// analysis of variance with its pairwise intervals, and the Kruskal-Wallis
// test; and the options they take, read from the texts of the menus that
// offer them.

#include <cstddef>
#include <vector>

#include "platform/types.h"

namespace Numerics {

// ---- The options, as the menus name them ------------------------------------

// "Not equal", "Greater than", "Less than".
enum class Alternative { NotEqual, Greater, Less };
// "Minimum", "Welch", "Pooled": the degrees of freedom of the t test.
enum class DfRule { Minimum, Welch, Pooled };
// "Rank Averaging", "Integer Scoring".
enum class TieHandling { RankAveraging, IntegerScoring };
// "Individual", "Bonferroni", "Tukey".
enum class MultipleComparison { Individual, Bonferroni, Tukey };

// A menu's text read as its option, letters compared without regard to case.
// A text that names no option is a fault of the menu that offered it, and is
// refused with std::invalid_argument rather than read as some option.
Alternative AlternativeFromText(const String& text);
DfRule DfRuleFromText(const String& text);
TieHandling TieHandlingFromText(const String& text);
MultipleComparison MultipleFromText(const String& text);

// The P of a standard normal statistic z for the alternative (two-sided:
// twice the tail beyond |z|).
Double NormalP(Double z, Alternative alternative);

// ---- Two-sample t -----------------------------------------------------------

struct TwoSampleT {
  Integer N1 = 0, N2 = 0;
  Double Mean1 = 0, Mean2 = 0, Sd1 = 0, Sd2 = 0;
  Double Difference = 0;   // Mean1 - Mean2
  Double PooledSd = 0;     // only under DfRule::Pooled
  Double StandardError = 0;
  // False under Welch when both groups have no spread: the degrees of freedom
  // are 0 / 0, and nothing that needs them (interval, T, P) is computed.
  bool DfDefined = true;
  Integer Df = 0;
  Double Lower = 0, Upper = 0;  // two-sided interval for the difference
  Double T = 0, P = 0;
};

// The two-sample t test of x1 against x2 (each of at least 2 values). Welch's
// degrees of freedom are cut down to a whole number (17.93 gives 17).
TwoSampleT TwoSampleTTest(const std::vector<Double>& x1, const std::vector<Double>& x2, DfRule rule,
                          Alternative alternative, Double alpha);

// ---- Rank sum ---------------------------------------------------------------

struct RankSumTest {
  Integer N = 0;          // values of both groups
  Integer M = 0;          // values of the summed group
  Double W = 0;           // the summed group's rank sum
  Double Expected = 0;    // E(W)
  Double Sd = 0;          // sd(W), the permutation spread of the scores used
  Double Z = 0, P = 0;
};

// The rank-sum test of the values whose code is summed among all values
// (codes 1 or 2), by the normal approximation with a continuity correction
// of 0.5 that never carries the statistic across its expectation (W = E(W)
// gives P = 1 two-sided). The variance is that of a sum of M scores drawn
// from the N scores used, so ties are accounted for by the scores.
RankSumTest RankSum(const std::vector<Double>& values, const std::vector<Integer>& codes, Integer summed,
                    TieHandling ties, Alternative alternative);

// ---- One-way analysis of variance ---------------------------------------------

struct OneWayAnova {
  Integer Levels = 0;  // L
  Integer Groups = 0;  // k, levels with values
  Integer N = 0;
  std::vector<Integer> Count;  // by level (1..L)
  std::vector<Double> Mean;    // by level; NaN for a level without values
  // Shift is a value of the data and Offset(k) = Mean(k) - Shift: the
  // differences of means are taken from the offsets, which keep the digits
  // of data far from zero.
  Double Shift = 0;
  std::vector<Double> Offset;
  Double SSB = 0, SSE = 0, SST = 0;
  // Analysed: at least two groups with values and N > k. Only then are the
  // mean squares, F, P and R-squared computed.
  bool Analysed = false;
  Double MSB = 0, MSE = 0, F = 0, P = 0, RSquared = 0;
  // Square root of SSE / (N - k) whenever N > k, even for a single group;
  // NaN otherwise (the group means then fit every value).
  Double ResidualSd = 0;
};

// The one-way analysis of values(1..N) whose level codes (1..levels) are
// levels(1..N).
OneWayAnova OneWay(const std::vector<Double>& values, const std::vector<Integer>& levels, Integer levelCount);

struct PairInterval {
  Integer First = 0, Second = 0;  // level codes, First < Second
  Double Estimate = 0;            // Mean(First) - Mean(Second)
  Double HalfWidth = 0, Lower = 0, Upper = 0;
  Integer Decimals = 0;  // 3 - ceil(log10 of the half-width), 0 to 5
  bool Significant = false;  // both ends on one side of zero, neither zero
};

// The critical value of the pairwise intervals of `groups` means with df
// error degrees of freedom and `comparisons` pairs.
Double PairwiseCritical(MultipleComparison method, Double alpha, Integer df, Integer groups, Integer comparisons);

// The intervals of every pair of levels with values, in level order (each
// level with every later one), each worked out when it is read: a factor of
// 5,000 levels has 12.5 million pairs, of which a list shows a screenful.
// Empty unless the analysis was made.
class PairwiseIntervals {
 public:
  PairwiseIntervals() = default;
  PairwiseIntervals(const OneWayAnova& anova, MultipleComparison method, Double alpha);

  std::size_t size() const { return rows_.empty() ? 0 : rows_.back(); }
  bool empty() const { return size() == 0; }
  // Pair k, 0 <= k < size().
  PairInterval operator[](std::size_t k) const;

 private:
  std::vector<Integer> levels_;    // the levels with values, in order
  std::vector<std::size_t> rows_;  // pairs before those of levels_[a] with later levels
  std::vector<Integer> count_;     // by level
  std::vector<Double> offset_;     // by level
  Double critical_ = 0, mse_ = 0;
};

// ---- Kruskal-Wallis -----------------------------------------------------------

struct KruskalWallisTest {
  Double H = 0;
  Integer Df = 0;
  Double P = 0;
};

// The Kruskal-Wallis test over average ranks (the tie-corrected statistic).
// All values tied gives H = NaN.
KruskalWallisTest KruskalWallis(const std::vector<Double>& values, const std::vector<Integer>& levels,
                                Integer levelCount);

}  // namespace Numerics
