#pragma once
// The computations of the Compare Groups window (Analyze > "Compare Groups"):
// one continuous variable compared across the levels of a grouping variable.
//
//   Variable / Group found   levels with values            tabs filled
//   either not found         -                             every tab empty
//   both, but no observation -                             every tab: which
//   in the slice has both                                  variable has no
//                                                          observations
//   both                     Group has exactly 2 levels    "t", "Wilcoxon", and
//                                                          the three below
//   both                     any other number of levels    "ANOVA", "CI",
//                                                          "Kruskal-Wallis";
//                                                          "t", "Wilcoxon" say
//                                                          they compare two
//   two levels, one with     -                             "t" and "Wilcoxon":
//   fewer than 2 values                                    "Only 1 observation
//                                                          in " + its name
//   fewer than 2 groups      -                             "ANOVA", "CI",
//   with values                                            "Kruskal-Wallis":
//                                                          "Only 1 group in "
//                                                          + its name (or why)
//   one value in each group  -                             "ANOVA", "CI": no
//   (no error df)                                          error variance;
//                                                          "Kruskal-Wallis"
//                                                          filled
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
#include "numerics/grouptests.h"
#include "platform/types.h"

// The tests and their options are those of numerics/grouptests.h; their
// options are read from the menus' texts there.
using Numerics::Alternative;
using Numerics::AlternativeFromText;
using Numerics::DfRule;
using Numerics::DfRuleFromText;
using Numerics::KruskalWallis;
using Numerics::KruskalWallisTest;
using Numerics::MultipleComparison;
using Numerics::MultipleFromText;
using Numerics::OneWay;
using Numerics::OneWayAnova;
using Numerics::PairInterval;
using Numerics::PairwiseCritical;
using Numerics::PairwiseIntervals;
using Numerics::RankSum;
using Numerics::RankSumTest;
using Numerics::TieHandling;
using Numerics::TieHandlingFromText;
using Numerics::TwoSampleT;
using Numerics::TwoSampleTTest;

// The tabs of the window, each a method of comparing the groups, read from
// the shown tab's caption ("t", "ANOVA", "CI", "Wilcoxon",
// "Kruskal-Wallis"); a caption that names none is refused with
// std::invalid_argument.
enum class CompareMethod { T, Anova, CI, Wilcoxon, KruskalWallis };
CompareMethod CompareMethodFromText(const String& caption);

// ---- The window's computation ----------------------------------------------

struct CompareGroupsSettings {
  CompareMethod Method = CompareMethod::T;  // the MethodPanel tab shown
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
  Double Alpha = 0.05;               // the data set's ConfidenceAlpha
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

  // "t" tab (ResultsText) and "Wilcoxon" tab (WilcoxonText), a message in
  // place of each when there are not two groups of two values or more.
  TestResult T;
  TestResult W;
  String SummedLevel;  // the level whose ranks were summed (for SumMenu)

  // Why "ANOVA" and "CI" show no numbers: fewer than two groups with values
  // (a group variable of one level, or a slice that leaves one; then
  // "Kruskal-Wallis" too), one value in every group, or no observation with
  // both variables (then every tab). The text of RSText, the one row of
  // CIBox and the line of KWText. Empty otherwise.
  String Message;
  // "ANOVA" tab (AnovaRows, RSquaredLine) and "CI" tab (IntervalRows of
  // the level names) when Anova.Analysed and there is no message.
  OneWayAnova Anova;
  PairwiseIntervals Intervals;
  std::vector<String> LevelNames = std::vector<String>(1);  // 1 .. Levels
  // "Kruskal-Wallis" tab: KWText.
  TestResult KW;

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
// "ANOVA" and "CI" when every group holds a single value.
inline constexpr const char* kNoErrorVariance = "Each group has one value: no error variance.";
// The line shown in place of the degrees of freedom when Welch's are 0 / 0.
inline constexpr const char* kWelchUndefined =
    "Both groups have no spread: the Welch degrees of freedom are undefined.";
