/*
 * Runs a two-sample t test, a rank-sum test, a one-way analysis of variance with pairwise
 * intervals, and a Kruskal-Wallis test on samples stored from element 1. Squared deviations are
 * summed with compensation, from values first shifted by a value of the data or by the mean rank.
 * The two rank tests sort a copy and reach an observation's group through an index. OneWay must
 * run before PairwiseIntervals, which takes its counts, offsets and error variance.
 */
#include "numerics/grouptests.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <utility>

#include "numerics/descriptive.h"
#include "numerics/distributions.h"
#include "numerics/groupmeans.h"
#include "numerics/optiontext.h"
#include "numerics/ranks.h"
#include "numerics/studentized.h"
#include "platform/checked.h"
#include "platform/coop.h"
#include "platform/onebased.h"
#include "platform/text.h"

namespace Numerics {

namespace {

constexpr Double kNaN = std::numeric_limits<Double>::quiet_NaN();

using Platform::Index;
using Platform::UpperBound;

// The mean of values(1..n) less shift (refined by a second pass) and the sum
// of squared deviations about the mean, from the deviations of the values
// from shift: a value of the data keeps the digits that their spread needs.
void OffsetAndSquares(const std::vector<Double>& values, Double shift, Double& offset, Double& squares) {
  const Double n = static_cast<Double>(UpperBound(values));
  CompensatedSum sum, residual, square;
  for (std::size_t i = 1; i < values.size(); ++i) sum.Add(values[i] - shift);
  offset = sum.Value() / n;
  // Residuals about an exact mean would sum to zero, so what is left over is the rounding error of
  // the first offset.
  for (std::size_t i = 1; i < values.size(); ++i) residual.Add((values[i] - shift) - offset);
  offset += residual.Value() / n;
  for (std::size_t i = 1; i < values.size(); ++i) {
    const Double d = (values[i] - shift) - offset;
    square.Add(d * d);
  }
  squares = square.Value();
}

// P of a statistic with a symmetric null distribution whose upper tail is
// upper(x), for the alternative; none for a statistic that is none (the
// cap at 1 would otherwise turn it into 1).
template <typename UpperTail>
Double TailProbability(Alternative alternative, Double statistic, UpperTail upper) {
  if (std::isnan(statistic)) return kNaN;
  switch (alternative) {
    case Alternative::NotEqual:
      return std::min<Double>(1, 2 * upper(std::fabs(statistic)));
    case Alternative::Greater:
      return upper(statistic);
    case Alternative::Less:
      return upper(-statistic);
  }
  return kNaN;
}

}  // namespace

Alternative AlternativeFromText(const String& text) {
  static constexpr std::pair<const char*, Alternative> options[] = {
      {"Not equal", Alternative::NotEqual}, {"Greater than", Alternative::Greater}, {"Less than", Alternative::Less}};
  return OptionFromText(text, options, "alternative");
}

DfRule DfRuleFromText(const String& text) {
  static constexpr std::pair<const char*, DfRule> options[] = {
      {"Minimum", DfRule::Minimum}, {"Welch", DfRule::Welch}, {"Pooled", DfRule::Pooled}};
  return OptionFromText(text, options, "rule for the degrees of freedom");
}

TieHandling TieHandlingFromText(const String& text) {
  static constexpr std::pair<const char*, TieHandling> options[] = {
      {"Rank Averaging", TieHandling::RankAveraging}, {"Integer Scoring", TieHandling::IntegerScoring}};
  return OptionFromText(text, options, "handling of ties");
}

MultipleComparison MultipleFromText(const String& text) {
  static constexpr std::pair<const char*, MultipleComparison> options[] = {
      {"Individual", MultipleComparison::Individual},
      {"Bonferroni", MultipleComparison::Bonferroni},
      {"Tukey", MultipleComparison::Tukey}};
  return OptionFromText(text, options, "multiple comparison method");
}

Double NormalP(Double z, Alternative alternative) {
  // NormalCumulative is the upper tail; the lower one is read by symmetry.
  switch (alternative) {
    case Alternative::NotEqual: return 2.0 * NormalCumulative(std::fabs(z));
    case Alternative::Greater: return NormalCumulative(z);
    case Alternative::Less: return NormalCumulative(-z);
  }
  return NormalCumulative(-z);
}

// ---- Two-sample t ---------------------------------------------------------------

TwoSampleT TwoSampleTTest(const std::vector<Double>& x1, const std::vector<Double>& x2, DfRule rule,
                          Alternative alternative, Double alpha) {
  TwoSampleT t;
  t.N1 = UpperBound(x1);
  t.N2 = UpperBound(x2);
  // Both groups' means from one value of the data, so that their difference
  // is that of two offsets and keeps its digits for data far from zero.
  const Double shift = ShiftOf(x1);
  Double offset1 = 0, offset2 = 0, ss1 = 0, ss2 = 0;
  OffsetAndSquares(x1, shift, offset1, ss1);
  OffsetAndSquares(x2, shift, offset2, ss2);
  t.Mean1 = shift + offset1;
  t.Mean2 = shift + offset2;
  const Double n1 = static_cast<Double>(t.N1), n2 = static_cast<Double>(t.N2);
  // A sample of one value has 0 / 0 here, so its deviation is NaN; the pooled rule can still go
  // on, as it divides the joint squares by n1 + n2 - 2.
  t.Sd1 = std::sqrt(ss1 / (n1 - 1));
  t.Sd2 = std::sqrt(ss2 / (n2 - 1));
  t.Difference = offset1 - offset2;
  const Double v1 = ss1 / (n1 - 1) / n1, v2 = ss2 / (n2 - 1) / n2;
  Double v = v1 + v2;
  switch (rule) {
    case DfRule::Pooled: {
      const Double pooled = (ss1 + ss2) / (n1 + n2 - 2);
      t.PooledSd = std::sqrt(pooled);
      v = pooled * (1 / n1 + 1 / n2);
      t.Df = t.N1 + t.N2 - 2;
      break;
    }
    case DfRule::Welch: {
      // V^2 / (v1^2 / (n1 - 1) + v2^2 / (n2 - 1)) with the shares of V, so
      // that tiny variances do not underflow.
      if (!(v > 0)) {
        // Reached when v is 0, as for samples without spread, and also when v is NaN because a
        // sample has one value: the condition is negated so that NaN enters too.
        t.DfDefined = false;
        break;
      }
      const Double a = v1 / v, b = v2 / v;
      // For n1 = 5, n2 = 10 and equal v1 and v2, the quotient is about 11.08 and becomes 11;
      // rounding down errs toward a wider interval.
      t.Df = Platform::FloorToInteger(1 / (a * a / (n1 - 1) + b * b / (n2 - 1)));
      break;
    }
    case DfRule::Minimum:
      t.Df = std::min(t.N1, t.N2) - 1;
      break;
  }
  t.StandardError = std::sqrt(v);
  if (!t.DfDefined) {
    t.Lower = t.Upper = t.T = t.P = kNaN;
    return t;
  }
  // The interval is two-sided whatever the alternative: alpha = 0.05 puts 0.025 in each tail. The
  // alternative affects P alone.
  const Double critical = StudentsInverse(alpha / 2, t.Df);
  const Double h = critical * t.StandardError;
  t.Lower = t.Difference - h;
  t.Upper = t.Difference + h;
  t.T = t.Difference / t.StandardError;
  const Integer df = t.Df;
  t.P = TailProbability(alternative, t.T, [df](Double x) { return StudentsCumulative(x, df); });
  return t;
}

// ---- Rank sum ---------------------------------------------------------------------

RankSumTest RankSum(const std::vector<Double>& values, const std::vector<Integer>& codes, Integer summed,
                    TieHandling ties, Alternative alternative) {
  RankSumTest w;
  w.N = UpperBound(values);
  // RanksAverage sorts its first argument, so it gets a copy; scores then follow the sorted order,
  // and index leads from a sorted position back to the observation.
  std::vector<Double> sorted = values;
  std::vector<Double> scores;
  std::vector<Integer> index;
  RanksAverage(sorted, scores, index);
  if (ties == TieHandling::IntegerScoring) {
    // Integer scores rise by 1 at each new value and leave no gap after ties: 3, 5, 5, 9 score 1,
    // 2, 2, 3, where averaged ranks are 1, 2.5, 2.5, 4.
    for (Integer i = 1; i <= w.N; ++i)
      scores[Index(i)] = i == 1 ? 1 : scores[Index(i - 1)] + (sorted[Index(i)] == sorted[Index(i - 1)] ? 0 : 1);
  }
  CompensatedSum sum;
  for (Integer i = 1; i <= w.N; ++i) {
    Platform::YieldNow();
    if (codes[Index(index[Index(i)])] != summed) continue;
    sum.Add(scores[Index(i)]);
    ++w.M;
  }
  w.W = sum.Value();
  const Double shift = ShiftOf(scores);
  Double offset = 0, squares = 0;
  OffsetAndSquares(scores, shift, offset, squares);
  w.Expected = static_cast<Double>(w.M) * (shift + offset);
  // The counts' products are exact in 64-bit integers; the quotient is
  // taken in floating point.
  const Integer spread = w.M * (w.N - w.M), pairs = w.N * (w.N - 1);
  // Variance of a sum of M scores drawn from N without replacement; ties enter through squares and
  // need no separate correction. For N = 4, M = 2 and scores 1 to 4, squares is 5 and the variance
  // 4 / 12 * 5 = 1.67, equal to M (N - M) (N + 1) / 12.
  w.Sd = std::sqrt(static_cast<Double>(spread) / static_cast<Double>(pairs) * squares);
  const Double d = w.W - w.Expected;
  Double shifted = 0;
  switch (alternative) {
    case Alternative::NotEqual:
      // The correction moves the statistic towards its expectation, never
      // past it.
      shifted = d > 0 ? std::max<Double>(d - 0.5, 0) : std::min<Double>(d + 0.5, 0);
      break;
    case Alternative::Greater:
      shifted = d - 0.5;
      break;
    case Alternative::Less:
      shifted = d + 0.5;
      break;
  }
  // When all values tie, Sd is 0 and the two-sided shifted is 0 too; testing for 0 gives Z = 0
  // instead of 0 / 0.
  w.Z = shifted == 0 ? 0 : shifted / w.Sd;
  w.P = TailProbability(alternative, w.Z, [](Double x) { return NormalCumulative(x); });
  return w;
}

// ---- One-way analysis of variance ---------------------------------------------------

OneWayAnova OneWay(const std::vector<Double>& values, const std::vector<Integer>& levels, Integer levelCount) {
  OneWayAnova a;
  a.Levels = levelCount;
  const GroupMeansResult g = GroupMeans(values, levels, levelCount);
  a.Count = g.Count;
  a.Mean = g.Mean;
  a.Shift = g.Shift;
  a.Offset = g.Offset;
  a.SSE = g.Within;
  for (Integer k = 1; k <= levelCount; ++k) {
    if (a.Count[Index(k)] == 0) continue;
    ++a.Groups;
    a.N += a.Count[Index(k)];
  }
  // The grand mean's offset over the values used, refined like the groups'.
  auto used = [&](std::size_t i) { return levels[i] >= 1 && levels[i] <= levelCount; };
  // The same codes must be used here as in GroupMeans, or the grand mean would cover other values
  // than the groups do.
  CompensatedSum grandSum;
  for (std::size_t i = 1; i < values.size(); ++i)
    if (used(i)) grandSum.Add(values[i] - a.Shift);
  Double grand = grandSum.Value() / static_cast<Double>(a.N);
  CompensatedSum grandResidual;
  for (std::size_t i = 1; i < values.size(); ++i)
    if (used(i)) grandResidual.Add((values[i] - a.Shift) - grand);
  grand += grandResidual.Value() / static_cast<Double>(a.N);
  CompensatedSum between;
  for (Integer k = 1; k <= levelCount; ++k) {
    if (a.Count[Index(k)] == 0) continue;
    const Double d = a.Offset[Index(k)] - grand;
    between.Add(static_cast<Double>(a.Count[Index(k)]) * d * d);
  }
  // Groups 1, 3 and 5, 7 have offsets 1 and 5 from a shift of 1, and a grand offset of 3: SSB is 2
  // * 4 + 2 * 4 = 16 and SSE 4, so F is 16 / 2 = 8 and RSquared 0.8.
  a.SSB = between.Value();
  a.SST = a.SSB + a.SSE;
  // Needs more values than groups, but not two groups, so a single group still gets its deviation
  // though it is not Analysed.
  a.ResidualSd = a.N > a.Groups ? std::sqrt(a.SSE / static_cast<Double>(a.N - a.Groups)) : kNaN;
  a.Analysed = a.Groups >= 2 && a.N > a.Groups;
  if (!a.Analysed) return a;
  a.MSB = a.SSB / static_cast<Double>(a.Groups - 1);
  a.MSE = a.SSE / static_cast<Double>(a.N - a.Groups);
  a.F = a.MSB / a.MSE;
  a.P = FCumulative(a.F, a.Groups - 1, a.N - a.Groups);
  a.RSquared = a.SSB / a.SST;
  return a;
}

// Gives the factor for the standard error of a difference of two means. Bonferroni splits alpha
// over the comparisons: three of them at 0.05 ask for the t point at 0.05 / 6. The studentized
// range is in units of the standard error of one mean, smaller by the root of 2 for equal counts,
// hence the division.
Double PairwiseCritical(MultipleComparison method, Double alpha, Integer df, Integer groups, Integer comparisons) {
  switch (method) {
    case MultipleComparison::Individual:
      return StudentsInverse(alpha / 2, df);
    case MultipleComparison::Bonferroni:
      return StudentsInverse(alpha / (2 * static_cast<Double>(comparisons)), df);
    case MultipleComparison::Tukey:
      return StudentizedRangeInverse(alpha, df, groups) / std::sqrt(2.0);
  }
  return kNaN;
}

// Stores data by level and works out no pair yet. Levels without values are dropped, and an anova
// that is not Analysed leaves the lists empty, so there is no pair to ask for.
PairwiseIntervals::PairwiseIntervals(const OneWayAnova& anova, MultipleComparison method, Double alpha) {
  if (!anova.Analysed) return;
  for (Integer i = 1; i <= anova.Levels; ++i)
    if (anova.Count[Index(i)] > 0) levels_.push_back(i);
  const std::size_t m = levels_.size();
  rows_.assign(m + 1, 0);
  // rows_[a] is the number of pairs before those whose first level is entry a, so the last entry
  // is the total: four levels give 0, 3, 5, 6, 6.
  for (std::size_t a = 0; a < m; ++a) rows_[a + 1] = rows_[a] + (m - 1 - a);
  count_ = anova.Count;
  offset_ = anova.Offset;
  mse_ = anova.MSE;
  const Integer comparisons = anova.Groups * (anova.Groups - 1) / 2;
  critical_ = PairwiseCritical(method, alpha, anova.N - anova.Groups, anova.Groups, comparisons);
}

PairInterval PairwiseIntervals::operator[](std::size_t k) const {
  // The first level of the pair: the last whose pairs start at or before k.
  const std::size_t a = static_cast<std::size_t>(std::upper_bound(rows_.begin(), rows_.end(), k) - rows_.begin()) - 1;
  // k counts from 0 and must be below the last entry of rows_. With four levels, k = 4 finds a =
  // 1, whose pairs start at 3, and so takes entries 1 and 3 of levels_.
  const Integer i = levels_[a], j = levels_[a + 1 + (k - rows_[a])];
  PairInterval p;
  p.First = i;
  p.Second = j;
  p.Estimate = offset_[Index(i)] - offset_[Index(j)];
  p.HalfWidth = critical_ * std::sqrt(mse_ * (1 / static_cast<Double>(count_[Index(i)]) +
                                             1 / static_cast<Double>(count_[Index(j)])));
  p.Lower = p.Estimate - p.HalfWidth;
  p.Upper = p.Estimate + p.HalfWidth;
  // A half-width of 0 (or one that is not a number) has no scale: whole
  // numbers.
  const Integer q = p.HalfWidth > 0 && std::isfinite(p.HalfWidth) ? 3 - Platform::CeilToInteger(Log10(p.HalfWidth)) : 0;
  // Aims at three significant digits of the half-width: 25 gives 3 - 2 = 1 decimal and 0.25 gives
  // 3, while 2500 gives -1, raised to 0.
  p.Decimals = std::clamp<Integer>(q, 0, 5);
  // The product is positive when both ends share a sign, so that the interval excludes 0; an end
  // at 0 or NaN counts as not significant.
  p.Significant = p.Lower * p.Upper > 0;
  return p;
}

// Codes in levels must lie in 1..levelCount, since each is used as an index as it stands and each
// value takes part in the ranking.
KruskalWallisTest KruskalWallis(const std::vector<Double>& values, const std::vector<Integer>& levels,
                                Integer levelCount) {
  KruskalWallisTest kw;
  std::vector<Double> sorted = values;
  std::vector<Double> ranks;
  std::vector<Integer> index;
  RanksAverage(sorted, ranks, index);
  const Integer n = UpperBound(sorted);
  std::vector<CompensatedSum> rankSums(Index(levelCount) + 1);
  std::vector<Integer> counts(Index(levelCount) + 1, 0);
  const Double meanRank = (static_cast<Double>(n) + 1) / 2;
  CompensatedSum spread;
  for (Integer i = 1; i <= n; ++i) {
    Platform::YieldNow();
    const Integer g = levels[Index(index[Index(i)])];
    rankSums[Index(g)].Add(ranks[Index(i)]);
    ++counts[Index(g)];
    const Double d = ranks[Index(i)] - meanRank;
    spread.Add(d * d);
  }
  CompensatedSum between;
  Integer groups = 0;
  for (Integer g = 1; g <= levelCount; ++g) {
    if (counts[Index(g)] == 0) continue;
    ++groups;
    const Double d = rankSums[Index(g)].Value() / static_cast<Double>(counts[Index(g)]) - meanRank;
    between.Add(static_cast<Double>(counts[Index(g)]) * d * d);
  }
  // Dividing by the actual spread of the ranks accounts for ties. Values 1, 2 and 3, 4 give
  // between 4 and spread 5, so H = 4 / (5 / 3) = 2.4; if all values are equal, spread is 0 and H
  // is NaN.
  kw.H = between.Value() / (spread.Value() / static_cast<Double>(n - 1));
  kw.Df = groups - 1;
  kw.P = ChiSquareCumulative(kw.H, kw.Df);
  return kw;
}

}  // namespace Numerics
