#include "analysis/comparegroups.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <string>

#include "analysis/groupsums.h"
#include "numerics/descriptive.h"
#include "numerics/distributions.h"
#include "numerics/ranks.h"
#include "numerics/stringroutines.h"
#include "numerics/studentized.h"
#include "platform/checked.h"
#include "platform/coop.h"
#include "platform/numtext.h"
#include "platform/text.h"
#include "platform/onebased.h"

using Numerics::PValueEquals;
using Numerics::PValueTable;
using StringRoutines::EasySigFigs;
using StringRoutines::TValue;

namespace {

constexpr Double kNaN = std::numeric_limits<Double>::quiet_NaN();

using Platform::Index;
using Platform::UpperBound;

// The mean of values(1..n) less shift (refined by a second pass) and the sum
// of squared deviations about the mean, from the deviations of the values
// from shift: a value of the data keeps the digits that their spread needs.
void OffsetAndSquares(const std::vector<Double>& values, Double shift, Double& offset, Double& squares) {
  const Double n = static_cast<Double>(UpperBound(values));
  GroupSums::Accumulator sum, residual, square;
  for (std::size_t i = 1; i < values.size(); ++i) sum.Add(values[i] - shift);
  offset = sum.Value() / n;
  for (std::size_t i = 1; i < values.size(); ++i) residual.Add((values[i] - shift) - offset);
  offset += residual.Value() / n;
  for (std::size_t i = 1; i < values.size(); ++i) {
    const Double d = (values[i] - shift) - offset;
    square.Add(d * d);
  }
  squares = square.Value();
}

// P of a statistic with a symmetric null distribution whose upper tail is
// upper(x), for the alternative.
template <typename UpperTail>
Double TailProbability(Alternative alternative, Double statistic, UpperTail upper) {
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

String WholeNumber(Integer n) { return std::to_string(n); }

}  // namespace

DfRule DfRuleFromText(const String& text) {
  if (Platform::SameText(text, "Pooled")) return DfRule::Pooled;
  if (Platform::SameText(text, "Welch")) return DfRule::Welch;
  return DfRule::Minimum;
}

Alternative AlternativeFromText(const String& text) {
  if (Platform::SameText(text, "Not equal")) return Alternative::NotEqual;
  if (Platform::SameText(text, "Greater than")) return Alternative::Greater;
  return Alternative::Less;
}

TieHandling TieHandlingFromText(const String& text) {
  return Platform::SameText(text, "Integer Scoring") ? TieHandling::IntegerScoring : TieHandling::RankAveraging;
}

MultipleComparison MultipleFromText(const String& text) {
  if (Platform::SameText(text, "Bonferroni")) return MultipleComparison::Bonferroni;
  if (Platform::SameText(text, "Tukey")) return MultipleComparison::Tukey;
  return MultipleComparison::Individual;
}

Double AlphaOfConfidence(const String& confidenceLevel) {
  return 1 - Platform::TextToNumber(Platform::LeftChars(confidenceLevel, 2)) / 100;
}

// ---- Two-sample t ---------------------------------------------------------------

TwoSampleT TwoSampleTTest(const std::vector<Double>& x1, const std::vector<Double>& x2, DfRule rule,
                          Alternative alternative, Double alpha) {
  TwoSampleT t;
  t.N1 = UpperBound(x1);
  t.N2 = UpperBound(x2);
  // Both groups' means from one value of the data, so that their difference
  // is that of two offsets and keeps its digits for data far from zero.
  const Double shift = Numerics::ShiftOf(x1);
  Double offset1 = 0, offset2 = 0, ss1 = 0, ss2 = 0;
  OffsetAndSquares(x1, shift, offset1, ss1);
  OffsetAndSquares(x2, shift, offset2, ss2);
  t.Mean1 = shift + offset1;
  t.Mean2 = shift + offset2;
  const Double n1 = static_cast<Double>(t.N1), n2 = static_cast<Double>(t.N2);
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
        t.DfDefined = false;
        break;
      }
      const Double a = v1 / v, b = v2 / v;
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
  const Double critical = Numerics::StudentsInverse(alpha / 2, t.Df);
  const Double h = critical * t.StandardError;
  t.Lower = t.Difference - h;
  t.Upper = t.Difference + h;
  t.T = t.Difference / t.StandardError;
  const Integer df = t.Df;
  t.P = TailProbability(alternative, t.T, [df](Double x) { return Numerics::StudentsCumulative(x, df); });
  return t;
}

// ---- Rank sum ---------------------------------------------------------------------

RankSumTest RankSum(const std::vector<Double>& values, const std::vector<Integer>& codes, Integer summed,
                    TieHandling ties, Alternative alternative) {
  RankSumTest w;
  w.N = UpperBound(values);
  std::vector<Double> sorted = values;
  std::vector<Double> scores;
  std::vector<Integer> index;
  Numerics::RanksAverage(sorted, scores, index);
  if (ties == TieHandling::IntegerScoring) {
    for (Integer i = 1; i <= w.N; ++i)
      scores[Index(i)] = i == 1 ? 1 : scores[Index(i - 1)] + (sorted[Index(i)] == sorted[Index(i - 1)] ? 0 : 1);
  }
  GroupSums::Accumulator sum;
  for (Integer i = 1; i <= w.N; ++i) {
    Platform::YieldNow();
    if (codes[Index(index[Index(i)])] != summed) continue;
    sum.Add(scores[Index(i)]);
    ++w.M;
  }
  w.W = sum.Value();
  const Double shift = Numerics::ShiftOf(scores);
  Double offset = 0, squares = 0;
  OffsetAndSquares(scores, shift, offset, squares);
  w.Expected = static_cast<Double>(w.M) * (shift + offset);
  // The counts' products are exact in 64-bit integers; the quotient is
  // taken in floating point.
  const Integer spread = w.M * (w.N - w.M), pairs = w.N * (w.N - 1);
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
  w.Z = shifted == 0 ? 0 : shifted / w.Sd;
  w.P = TailProbability(alternative, w.Z, [](Double x) { return Numerics::NormalCumulative(x); });
  return w;
}

// ---- One-way analysis of variance ---------------------------------------------------

OneWayAnova OneWay(const std::vector<Double>& values, const std::vector<Integer>& levels, Integer levelCount) {
  OneWayAnova a;
  a.Levels = levelCount;
  const GroupSums::GroupMeansResult g = GroupSums::GroupMeans(values, levels, levelCount);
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
  GroupSums::Accumulator grandSum;
  for (std::size_t i = 1; i < values.size(); ++i)
    if (used(i)) grandSum.Add(values[i] - a.Shift);
  Double grand = grandSum.Value() / static_cast<Double>(a.N);
  GroupSums::Accumulator grandResidual;
  for (std::size_t i = 1; i < values.size(); ++i)
    if (used(i)) grandResidual.Add((values[i] - a.Shift) - grand);
  grand += grandResidual.Value() / static_cast<Double>(a.N);
  GroupSums::Accumulator between;
  for (Integer k = 1; k <= levelCount; ++k) {
    if (a.Count[Index(k)] == 0) continue;
    const Double d = a.Offset[Index(k)] - grand;
    between.Add(static_cast<Double>(a.Count[Index(k)]) * d * d);
  }
  a.SSB = between.Value();
  a.SST = a.SSB + a.SSE;
  a.ResidualSd = a.N > a.Groups ? std::sqrt(a.SSE / static_cast<Double>(a.N - a.Groups)) : kNaN;
  a.Analysed = a.Groups >= 2 && a.N > a.Groups;
  if (!a.Analysed) return a;
  a.MSB = a.SSB / static_cast<Double>(a.Groups - 1);
  a.MSE = a.SSE / static_cast<Double>(a.N - a.Groups);
  a.F = a.MSB / a.MSE;
  a.P = Numerics::FCumulative(a.F, a.Groups - 1, a.N - a.Groups);
  a.RSquared = a.SSB / a.SST;
  return a;
}

Double PairwiseCritical(MultipleComparison method, Double alpha, Integer df, Integer groups, Integer comparisons) {
  switch (method) {
    case MultipleComparison::Individual:
      return Numerics::StudentsInverse(alpha / 2, df);
    case MultipleComparison::Bonferroni:
      return Numerics::StudentsInverse(alpha / (2 * static_cast<Double>(comparisons)), df);
    case MultipleComparison::Tukey:
      return Numerics::StudentizedRangeInverse(alpha, df, groups) / std::sqrt(2.0);
  }
  return kNaN;
}

std::vector<PairInterval> PairwiseIntervals(const OneWayAnova& anova, MultipleComparison method, Double alpha) {
  std::vector<PairInterval> pairs;
  if (!anova.Analysed) return pairs;
  const Integer comparisons = anova.Groups * (anova.Groups - 1) / 2;
  const Double c = PairwiseCritical(method, alpha, anova.N - anova.Groups, anova.Groups, comparisons);
  for (Integer i = 1; i < anova.Levels; ++i) {
    if (anova.Count[Index(i)] == 0) continue;
    for (Integer j = i + 1; j <= anova.Levels; ++j) {
      Platform::YieldNow();
      if (anova.Count[Index(j)] == 0) continue;
      PairInterval p;
      p.First = i;
      p.Second = j;
      p.Estimate = anova.Offset[Index(i)] - anova.Offset[Index(j)];
      p.HalfWidth = c * std::sqrt(anova.MSE * (1 / static_cast<Double>(anova.Count[Index(i)]) +
                                              1 / static_cast<Double>(anova.Count[Index(j)])));
      p.Lower = p.Estimate - p.HalfWidth;
      p.Upper = p.Estimate + p.HalfWidth;
      // A half-width of 0 (or one that is not a number) has no scale: whole
      // numbers.
      const Integer q = p.HalfWidth > 0 && std::isfinite(p.HalfWidth)
                            ? 3 - Platform::CeilToInteger(Numerics::Log10(p.HalfWidth))
                            : 0;
      p.Decimals = std::clamp<Integer>(q, 0, 5);
      p.Significant = p.Lower * p.Upper > 0;
      pairs.push_back(p);
    }
  }
  return pairs;
}

KruskalWallisTest KruskalWallis(const std::vector<Double>& values, const std::vector<Integer>& levels,
                                Integer levelCount) {
  KruskalWallisTest kw;
  std::vector<Double> sorted = values;
  std::vector<Double> ranks;
  std::vector<Integer> index;
  Numerics::RanksAverage(sorted, ranks, index);
  const Integer n = UpperBound(sorted);
  std::vector<GroupSums::Accumulator> rankSums(Index(levelCount) + 1);
  std::vector<Integer> counts(Index(levelCount) + 1, 0);
  const Double meanRank = (static_cast<Double>(n) + 1) / 2;
  GroupSums::Accumulator spread;
  for (Integer i = 1; i <= n; ++i) {
    Platform::YieldNow();
    const Integer g = levels[Index(index[Index(i)])];
    rankSums[Index(g)].Add(ranks[Index(i)]);
    ++counts[Index(g)];
    const Double d = ranks[Index(i)] - meanRank;
    spread.Add(d * d);
  }
  GroupSums::Accumulator between;
  Integer groups = 0;
  for (Integer g = 1; g <= levelCount; ++g) {
    if (counts[Index(g)] == 0) continue;
    ++groups;
    const Double d = rankSums[Index(g)].Value() / static_cast<Double>(counts[Index(g)]) - meanRank;
    between.Add(static_cast<Double>(counts[Index(g)]) * d * d);
  }
  kw.H = between.Value() / (spread.Value() / static_cast<Double>(n - 1));
  kw.Df = groups - 1;
  kw.P = Numerics::ChiSquareCumulative(kw.H, kw.Df);
  return kw;
}

// ---- The window's computation ---------------------------------------------------

namespace {

void FillTwoSample(const CompareGroupsSettings& s, const GroupSums::GroupedValues& g,
                   const std::vector<String>& names, Double alpha, CompareGroupsResult& r) {
  std::vector<Double> x1(1, 0.0), x2(1, 0.0), both(1, 0.0);
  std::vector<Integer> codes(1, 0);
  x1.reserve(g.Values.size());
  x2.reserve(g.Values.size());
  both.reserve(g.Values.size());
  codes.reserve(g.Values.size());
  for (std::size_t i = 1; i < g.Values.size(); ++i) {
    if (g.Codes[i] == 1) x1.push_back(g.Values[i]);
    if (g.Codes[i] == 2) x2.push_back(g.Values[i]);
  }
  // Group 1's values, then group 2's, for the ranks.
  for (Integer k = 1; k <= 2; ++k) {
    const std::vector<Double>& x = k == 1 ? x1 : x2;
    for (std::size_t i = 1; i < x.size(); ++i) {
      both.push_back(x[i]);
      codes.push_back(k);
    }
  }
  for (Integer k = 1; k <= 2; ++k) {
    if (UpperBound(k == 1 ? x1 : x2) >= 2) continue;
    // Too few values: both tabs say so, and neither keeps an earlier
    // analysis's numbers.
    r.TLines = {{kOnlyOneObservation + names[Index(k)], ""}};
    r.WilcoxonLines = r.TLines;
    return;
  }
  const String& l1 = names[1];
  const String& l2 = names[2];
  r.T = TwoSampleTTest(x1, x2, s.Df, s.TAlternative, alpha);
  r.TComputed = true;
  ResultLines& t = r.TLines;
  t.push_back({"Mean (" + l1 + " - " + l2 + ") = ", EasySigFigs(r.T.Difference)});
  if (s.Df == DfRule::Pooled) t.push_back({"Pooled St Dev = ", EasySigFigs(r.T.PooledSd)});
  t.push_back({"St Error = ", EasySigFigs(r.T.StandardError)});
  if (!r.T.DfDefined) {
    t.push_back({kWelchUndefined, ""});
  } else {
    t.push_back({"df = ", WholeNumber(r.T.Df)});
    t.push_back({s.ConfidenceLevel + " CI  = ", "(" + EasySigFigs(r.T.Lower) + ", " + EasySigFigs(r.T.Upper) + ")"});
    t.push_back({"", ""});
    t.push_back({"T = ", TValue(r.T.T)});
    t.push_back({"P", PValueEquals(r.T.P)});
  }

  const Integer summed = Platform::SameText(s.SumLevel, l2) && !Platform::SameText(s.SumLevel, l1) ? 2 : 1;
  r.SummedLevel = names[Index(summed)];
  r.W = RankSum(both, codes, summed, s.Ties, s.WAlternative);
  r.WilcoxonComputed = true;
  r.WilcoxonLines = {{r.SummedLevel + " W = ", Platform::NumberText(r.W.W)},
                     {"E(W) = ", EasySigFigs(r.W.Expected)},
                     {"sd(W) = ", EasySigFigs(r.W.Sd)},
                     {"", ""},
                     {"P", PValueEquals(r.W.P)}};
}

void FillOneWay(const CompareGroupsSettings& s, const GroupSums::GroupedValues& g, const std::vector<String>& names,
                Double alpha, CompareGroupsResult& r) {
  r.Anova = OneWay(g.Values, g.Codes, r.Levels);
  const OneWayAnova& a = r.Anova;
  ObservationFits& f = r.Fitted;
  f.ResidualStandardDeviation = a.ResidualSd;
  const std::size_t n = g.Values.size();
  f.Map = g.Map;
  f.Fits.assign(n, 0.0);
  f.Residuals.assign(n, 0.0);
  for (std::size_t i = 1; i < n; ++i) {
    f.Fits[i] = a.Mean[Index(g.Codes[i])];
    f.Residuals[i] = (g.Values[i] - a.Shift) - a.Offset[Index(g.Codes[i])];
  }
  if (a.Groups < 2) {
    // Nothing to compare: the tabs say why rather than stand empty.
    r.Message = r.Levels == 1 ? kOnlyOneGroup + s.Group
                : a.Groups == 1 ? "Only 1 group of " + s.Group + " has values"
                                : "No group of " + s.Group + " has values";
    r.RSquaredText = r.Message;
    r.IntervalRows = RowsOnDemand({{r.Message}}, 0, {}, {}, 4);
    r.KruskalWallisLines = {{r.Message, ""}};
  }
  if (!a.Analysed) return;

  r.AnovaRows = {{"Source", "df", "SS", "MS", "F", "P"},
                 {s.Group, WholeNumber(a.Groups - 1), EasySigFigs(a.SSB), EasySigFigs(a.MSB), EasySigFigs(a.F),
                  PValueTable(a.P)},
                 {"Error", WholeNumber(a.N - a.Groups), EasySigFigs(a.SSE), EasySigFigs(a.MSE), "", ""},
                 {"Total", WholeNumber(a.N - 1), EasySigFigs(a.SST), "", "", ""}};
  r.RSquaredText = "R-Squared = " + Platform::FormatNumber(a.RSquared, "0.0000");

  r.Intervals = PairwiseIntervals(a, s.Multiple, alpha);
  // Each pair's row is formatted when a list (or a copy) reads it.
  auto pairs = std::make_shared<const std::vector<PairInterval>>(r.Intervals);
  auto levels = std::make_shared<const std::vector<String>>(names);
  r.IntervalRows = RowsOnDemand({{"Comparison", "Estimate", "CI", ""}}, pairs->size(), [pairs, levels](std::size_t k) {
    const PairInterval& p = (*pairs)[k];
    const String pattern = Numerics::FormatString(p.Decimals);
    return std::vector<String>{(*levels)[Index(p.First)] + " - " + (*levels)[Index(p.Second)],
                               Platform::FormatNumber(p.Estimate, pattern),
                               "(" + Platform::FormatNumber(p.Lower, pattern) + ", " +
                                   Platform::FormatNumber(p.Upper, pattern) + ")",
                               p.Significant ? "*" : ""};
  }, {}, 4);

  r.KW = KruskalWallis(g.Values, g.Codes, r.Levels);
  r.KruskalWallisLines = {{"H = ", EasySigFigs(r.KW.H)}, {"", ""}, {"P", PValueEquals(r.KW.P)}};
}

}  // namespace

CompareGroupsResult CompareGroups::Compute(const DataWindow& data, const CompareGroupsSettings& settings) {
  CompareGroupsResult r;
  r.VariableID = data.ContinuousID(settings.Variable);
  r.GroupID = data.CategoricalID(settings.Group);
  if (r.VariableID < 1 || r.GroupID < 1) return r;
  r.Found = true;
  r.Levels = GroupSums::LevelCount(data, r.GroupID);
  r.TwoGroups = r.Levels == 2;
  std::vector<String> names(1);
  if (r.Levels > 0) data.Names(r.GroupID, names);
  names.resize(Index(r.Levels) + 1);
  const Double alpha = AlphaOfConfidence(settings.ConfidenceLevel);
  const GroupSums::GroupedValues g = GroupSums::ReadGrouped(data, r.VariableID, r.GroupID);
  if (r.TwoGroups) FillTwoSample(settings, g, names, alpha, r);
  FillOneWay(settings, g, names, alpha, r);
  return r;
}
