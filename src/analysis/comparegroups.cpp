/*
 * Turns one pair of variables, a continuous one and a grouping one, into a single result for every
 * tab of the window. Compute looks both up, reads the paired observations once and hands them to
 * FillTwoSample when the group has two levels, then in either case to FillOneWay. The arrays of
 * values, codes and names count from 1, with element 0 as a placeholder. Where a test cannot be
 * made, a message takes the place of its numbers.
 */
#include "analysis/comparegroups.h"

#include <cstddef>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "analysis/groupsums.h"
#include "analysis/noobservations.h"
#include "numerics/descriptive.h"
#include "numerics/optiontext.h"
#include "numerics/stringroutines.h"
#include "platform/numtext.h"
#include "platform/paintguard.h"
#include "platform/text.h"
#include "platform/onebased.h"


namespace {

using Platform::Index;
using Platform::UpperBound;

String WholeNumber(Integer n) { return std::to_string(n); }

}  // namespace

CompareMethod CompareMethodFromText(const String& caption) {
  // The captions here have to match the tab texts MakeControls gives MethodPanel, as a caption
  // outside the table is refused with an exception.
  static constexpr std::pair<const char*, CompareMethod> options[] = {{"t", CompareMethod::T},
                                                                      {"ANOVA", CompareMethod::Anova},
                                                                      {"CI", CompareMethod::CI},
                                                                      {"Wilcoxon", CompareMethod::Wilcoxon},
                                                                      {"Kruskal-Wallis", CompareMethod::KruskalWallis}};
  return Numerics::OptionFromText(caption, options, "method of comparing groups");
}

// ---- The window's computation ---------------------------------------------------

namespace {

// Splits the values by group code for the t test, then lays them end to end with matching codes
// for the rank sum. It needs names[1] and names[2], so Compute calls it for two levels only.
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
    // With the placeholder at 0, the upper bound is the number of values. Group 1 is looked at
    // first, so it is the one named when both are too small.
    if (UpperBound(k == 1 ? x1 : x2) >= 2) continue;
    // Too few values: both tabs say so, and neither keeps an earlier
    // analysis's numbers.
    r.T = TestMessage(kOnlyOneObservation + names[Index(k)]);
    r.W = r.T;
    return;
  }
  const TwoSampleT t = TwoSampleTTest(x1, x2, s.Df, s.TAlternative, alpha);
  TestResult& out = r.T;
  out.Method = TestMethod::TwoSampleT;
  out.Name = names[1];
  out.Second = names[2];
  out.N = t.N1 + t.N2;
  out.Estimate = t.Difference;
  out.Pooled = s.Df == DfRule::Pooled;
  if (out.Pooled) out.PooledSd = t.PooledSd;
  out.StandardError = t.StandardError;
  out.Side = s.TAlternative;
  // Both groups without spread leave Welch's degrees of freedom undefined: the difference and its
  // standard error stay, and the message stands for the rest.
  if (!t.DfDefined) {
    out.Message = kWelchUndefined;
  } else {
    out.Df = static_cast<Double>(t.Df);
    out.Level = 1 - alpha;
    out.Lower = t.Lower;
    out.Upper = t.Upper;
    out.Statistic = t.T;
    out.P = t.P;
  }

  // Level 2 is summed only if the text names it and not level 1. With levels A and B, "B" gives 2,
  // while "A", an empty text or the name of an earlier variable's level gives 1.
  const Integer summed = Platform::SameText(s.SumLevel, names[2]) && !Platform::SameText(s.SumLevel, names[1]) ? 2 : 1;
  r.SummedLevel = names[Index(summed)];
  const RankSumTest w = RankSum(both, codes, summed, s.Ties, s.WAlternative);
  r.W.Method = TestMethod::RankSum;
  r.W.Name = r.SummedLevel;
  r.W.N = w.N;
  r.W.Side = s.WAlternative;
  r.W.Statistic = w.W;
  r.W.Expected = w.Expected;
  r.W.Sd = w.Sd;
  r.W.Z = w.Z;
  r.W.P = w.P;
}

// Fills the fits first, before any return, so the residuals exist even when there is no comparison
// to show.
void FillOneWay(const CompareGroupsSettings& s, const GroupSums::GroupedValues& g, Double alpha, CompareGroupsResult& r) {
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
    // Subtracting the shift first keeps the digits of large values: with shift 1000000000, offset
    // 2 and value 1000000003 the residual is 3 - 2 = 1.
    f.Residuals[i] = (g.Values[i] - a.Shift) - a.Offset[Index(g.Codes[i])];
  }
  // Groups counts the levels that have values, so it can be below Levels: three levels of which a
  // slice leaves one give the "has values" text.
  if (a.Groups < 2) {
    // Nothing to compare: the tabs say why rather than stand empty.
    r.Message = r.Levels == 1 ? kOnlyOneGroup + s.Group : "Only 1 group of " + s.Group + " has values";
    r.KW = TestMessage(r.Message);
    return;
  }
  if (!a.Analysed) {
    // Groups of one value each: the ranks still compare them, but there is
    // no spread within a group to measure the means' differences against.
    r.Message = kNoErrorVariance;
  }
  const KruskalWallisTest kw = KruskalWallis(g.Values, g.Codes, r.Levels);
  r.KW.Method = TestMethod::KruskalWallis;
  r.KW.N = a.N;
  r.KW.Statistic = kw.H;
  r.KW.Df = static_cast<Double>(kw.Df);
  r.KW.P = kw.P;
  // The intervals need the error variance, so they stay empty here; the Kruskal-Wallis results
  // above are already filled.
  if (!a.Analysed) return;

  r.Intervals = PairwiseIntervals(a, s.Multiple, alpha);
}

// The same message on every tab, in place of every result.
void SayOnEveryTab(const String& message, CompareGroupsResult& r) {
  r.Message = message;
  r.T = TestMessage(message);
  r.W = r.T;
  r.KW = r.T;
}

}  // namespace

CompareGroupsResult CompareGroups::Compute(const DataWindow& data, const CompareGroupsSettings& settings) {
  Platform::NotInPaint("CompareGroups::Compute");
  CompareGroupsResult r;
  r.VariableID = data.ContinuousID(settings.Variable);
  r.GroupID = data.CategoricalID(settings.Group);
  if (r.VariableID < 1 || r.GroupID < 1) return r;
  r.Found = true;
  r.Levels = GroupSums::LevelCount(data, r.GroupID);
  r.TwoGroups = r.Levels == 2;
  std::vector<String>& names = r.LevelNames;
  if (r.Levels > 0) data.Names(r.GroupID, names);
  // Makes names[1] to names[Levels] valid to index, even if fewer names came back.
  names.resize(Index(r.Levels) + 1);
  const Double alpha = settings.Alpha;
  const GroupSums::GroupedValues g = GroupSums::ReadGrouped(data, r.VariableID, r.GroupID);
  // A size of 1 is the placeholder alone. Found stays true, so the tabs give the reason instead of
  // going blank.
  if (g.Values.size() <= 1) {
    r.Fitted.ResidualStandardDeviation = std::numeric_limits<Double>::quiet_NaN();
    SayOnEveryTab(NoObservations::Reason(data, {NoObservations::Continuous(settings.Variable, r.VariableID),
                                                NoObservations::Categorical(settings.Group, r.GroupID)}),
                  r);
    return r;
  }
  if (r.TwoGroups) {
    FillTwoSample(settings, g, names, alpha, r);
  } else {
    const String has = "compares two groups; " + settings.Group + " has " + WholeNumber(r.Levels) + ".";
    r.T = TestMessage("The t test " + has);
    r.W = TestMessage("The Wilcoxon test " + has);
  }
  FillOneWay(settings, g, alpha, r);
  return r;
}
