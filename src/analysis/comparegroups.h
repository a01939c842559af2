#pragma once
// The computations of the Compare Groups window (Analyze > "Compare Groups"):
// one continuous variable compared across the levels of a grouping variable.
//
//   Variable / Group found   levels with values            tabs filled
//   either not found         -                             every tab empty
//   both                     Group has exactly 2 levels    "t", "Wilcoxon", and
//                                                          the three below
//   both                     any other number of levels    "ANOVA", "CI",
//                                                          "Kruskal-Wallis";
//                                                          "t", "Wilcoxon" empty
//   two levels, one with     -                             "t" and "Wilcoxon":
//   fewer than 2 values                                    "Only 1 observation
//                                                          in " + its name
//   fewer than 2 groups      -                             "ANOVA", "CI",
//   with values                                            "Kruskal-Wallis":
//                                                          "Only 1 group in "
//                                                          + its name (or why)
//   no error df              -                             those three empty
//
// The window reads its controls into a CompareGroupsSettings and shows the
// CompareGroupsResult of Compute. Everything is computed from the data set
// and the settings alone: levels are named by their text and looked up
// afresh in the data set's current level order, so a new level order or
// slice never shows one group's numbers under another's name.
//
// The data are read in one pass over the observations; nothing costs levels
// times observations (only the pairwise table costs levels squared).
//
// Sums of squares are sums of squared deviations about the group and grand
// means (never differences of raw sums), and every deviation and every mean
// is first taken from a value of the data, so data far from zero keep their
// digits and F is never negative.

#include <vector>

#include "analysis/residualvalues.h"
#include "analysis/resultrows.h"
#include "data/datawindow.h"
#include "platform/types.h"

// ---- The options of the tabs, as the menus name them -----------------------

// DFMenu: "Minimum", "Welch", "Pooled".
enum class DfRule { Minimum, Welch, Pooled };
// AlternativeMenu, WAlternativeMenu: "Not equal", "Greater than", "Less than".
enum class Alternative { NotEqual, Greater, Less };
// TiesMenu: "Rank Averaging", "Integer Scoring".
enum class TieHandling { RankAveraging, IntegerScoring };
// MultipleMenu: "Individual", "Bonferroni", "Tukey".
enum class MultipleComparison { Individual, Bonferroni, Tukey };

// A menu's text read as its option, letters compared without regard to case;
// the fall-through text (the one not compared) is the last named.
// "Pooled", "Welch", else Minimum.
DfRule DfRuleFromText(const String& text);
// "Not equal", "Greater than", else Less.
Alternative AlternativeFromText(const String& text);
// "Integer Scoring", else rank averaging.
TieHandling TieHandlingFromText(const String& text);
// "Bonferroni", "Tukey", else Individual.
MultipleComparison MultipleFromText(const String& text);

// alpha of a confidence level text: 1 minus its first two characters read as
// a percentage ("95%" gives 0.05), as the data set's ConfidenceAlpha.
Double AlphaOfConfidence(const String& confidenceLevel);

// ---- Numeric routines (1-based arrays, element 0 unused) -------------------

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

// Every pair of levels with values, in level order.
std::vector<PairInterval> PairwiseIntervals(const OneWayAnova& anova, MultipleComparison method, Double alpha);

struct KruskalWallisTest {
  Double H = 0;
  Integer Df = 0;
  Double P = 0;
};

// The Kruskal-Wallis test over average ranks (the tie-corrected statistic).
// All values tied gives H = NaN.
KruskalWallisTest KruskalWallis(const std::vector<Double>& values, const std::vector<Integer>& levels,
                                Integer levelCount);

// ---- The window's computation ----------------------------------------------

struct CompareGroupsSettings {
  String Variable;                   // the text shown by VariableMenu
  String Group;                      // the text shown by GroupMenu
  DfRule Df = DfRule::Welch;         // DFMenu
  Alternative TAlternative = Alternative::NotEqual;  // AlternativeMenu
  // SumMenu: the text of the level whose ranks are summed; a text that names
  // neither level of the group variable sums level 1.
  String SumLevel;
  TieHandling Ties = TieHandling::RankAveraging;        // TiesMenu
  Alternative WAlternative = Alternative::NotEqual;     // WAlternativeMenu
  MultipleComparison Multiple = MultipleComparison::Individual;  // MultipleMenu
  String ConfidenceLevel = "95%";    // the data set's ConfidencePercentage
};

struct CompareGroupsResult {
  // Both variables found. When false every text and table below is empty and
  // the window clears every tab.
  bool Found = false;
  Integer VariableID = 0, GroupID = 0;  // as ContinuousID and CategoricalID give them
  Integer Levels = 0;                   // levels of the group variable
  // Exactly two levels: the "t" and "Wilcoxon" tabs are filled and their five
  // option menus enabled. Otherwise those menus are disabled and a selected
  // "t" tab gives way to "ANOVA".
  bool TwoGroups = false;

  // "t" tab (ResultsText) and "Wilcoxon" tab (WilcoxonText).
  ResultLines TLines;
  ResultLines WilcoxonLines;
  String SummedLevel;  // the level whose ranks were summed (for SumMenu)
  bool TComputed = false, WilcoxonComputed = false;
  TwoSampleT T;
  RankSumTest W;

  // Why "ANOVA", "CI" and "Kruskal-Wallis" show nothing when fewer than two
  // groups have values (a group variable of one level, or a slice that
  // leaves one): the text of RSText, the one row of CIBox and the line of
  // KWText. Empty otherwise.
  String Message;
  // "ANOVA" tab: ANOVABox (6 columns, row 0 the titles) and RSText.
  ResultTable AnovaRows;
  String RSquaredText;
  // "CI" tab: CIBox (4 columns, row 0 the titles), one row per pair of
  // groups, formatted when read.
  RowsOnDemand IntervalRows;
  // "Kruskal-Wallis" tab: KWText.
  ResultLines KruskalWallisLines;
  OneWayAnova Anova;
  std::vector<PairInterval> Intervals;
  KruskalWallisTest KW;

  // For the residuals: each value's group mean and its residual, and the
  // residual standard deviation of this analysis (NaN when it has none).
  ObservationFits Fitted;
};

namespace CompareGroups {
CompareGroupsResult Compute(const DataWindow& data, const CompareGroupsSettings& settings);
}  // namespace CompareGroups

// The message of a group variable with a single level: + its name.
inline constexpr const char* kOnlyOneGroup = "Only 1 group in ";
// The text of the "Only 1 observation in " message.
inline constexpr const char* kOnlyOneObservation = "Only 1 observation in ";
// The line shown in place of the degrees of freedom when Welch's are 0 / 0.
inline constexpr const char* kWelchUndefined =
    "Both groups have no spread: the Welch degrees of freedom are undefined.";
