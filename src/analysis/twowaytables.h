#pragma once
// The computations of the Two-Way Tables window (Analyze > "Two-Way
// Tables"): a response and a group variable cross-tabulated over the slice.
//
//   tab           input                                shows
//   any           a variable not found                 nothing
//   any           no observation in the slice with     which variable has none
//                 both variables                       (or that none has both)
//   "Chi-Square"  either variable with < 2 levels      that it has one level
//                 otherwise                            expected counts (rows
//                                                      and columns by count),
//                                                      "Chi-Square", "df", "P"
//   "Proportion"  not two levels each                  which variable has
//   and "Ratio"                                        another number of levels
//   and "Ratio"   a group without observations         "No observations in "
//                                                      + the group
//   "Proportion"  SE of the test <= 1e-8               the difference and SE
//                 otherwise                            also the interval, Z, P
//   "Ratio"       a count of 0 making the ratio 0,     the ratio and a message:
//                 infinite or 0 / 0                    no interval, no test
//                 otherwise                            the ratio, its log, SE,
//                                                      intervals (Wald test and
//                                                      P for the odds ratio)
//
// The success level and the numerator group are named by their text and
// looked up afresh in the current level order; a text that names neither
// level takes level 1. Every result names the success level and the groups.
// The chi-square table is computed from one pass over the observations,
// whatever the numbers of levels.

#include <vector>

#include "analysis/comparegroups.h"
#include "analysis/resultrows.h"
#include "data/datawindow.h"
#include "numerics/counttests.h"
#include "platform/types.h"

// RatioMenu: "Odds Ratio" or "Relative Risk".
using Numerics::RatioMeasure;
using Numerics::RatioMeasureFromText;
// SEMenu: true for "Pooled", false for "Separate".
bool PooledFromText(const String& text);

// The window's tabs, read from the shown tab's caption ("Chi-Square",
// "Proportion", "Ratio"); a caption that names none is refused with
// std::invalid_argument.
enum class TwoWayTab { ChiSquare, Proportion, Ratio };
TwoWayTab TwoWayTabFromText(const String& caption);

struct TwoWayTablesSettings {
  String Response;  // RowMenu ("Response:")
  String Group;     // ColumnMenu ("Group:")
  String Success;   // ShowMenu ("Success:"): a level of the response
  bool Pooled = false;  // SEMenu
  // AlternativeMenu, read by AlternativeFromText.
  ::Alternative Side = Alternative::NotEqual;
  RatioMeasure Ratio = RatioMeasure::OddsRatio;  // RatioMenu
  String Numerator;  // NumeratorMenu ("Numerator:"): a level of the group
  Double Alpha = 0.05;  // the data set's ConfidenceAlpha
  TwoWayTab Tab = TwoWayTab::ChiSquare;  // MethodPanel: the tab shown
};

struct ChiSquareTable {
  // StatsBox rows: "Expected" and the shown group levels; one row per shown
  // response level; an empty row; "Chi-Square", "df" and "P". Bold: the
  // level texts of row 0 (columns 1 to ShownColumns) and of column 0 (rows 1
  // to ShownRows). The expected counts are formatted when read.
  RowsOnDemand Rows;
  Integer ShownRows = 0, ShownColumns = 0;
  Integer ColumnCount = 0;  // at least 2, so the statistic always shows
  String ColumnWidths;      // "120" and ",80" per further column
  // The list needs a horizontal scroll bar when narrower than this.
  Integer FullWidth = 0;
  std::vector<Integer> RowOrder, ColumnOrder;  // level codes in display order (1-based)
  Double Statistic = 0;
  Integer Df = 0;
  Double P = 1;
  // Why there is no table (Rows then empty); empty when there is one.
  String Message;
};

struct TwoByTwoCounts {
  // Level texts and counts with the success level first: x1 of N1 in group
  // 1, x2 of N2 in group 2.
  String SuccessLevel, Group1, Group2;
  Double X1 = 0, N1 = 0, X2 = 0, N2 = 0;
};

struct TwoWayTablesResult {
  TwoWayTab Tab = TwoWayTab::ChiSquare;  // the tab to show, as the settings named it
  bool Found = false;      // both variables found
  bool TwoByTwo = false;   // both have exactly two levels
  Integer ResponseID = 0, GroupID = 0;

  // "Chi-Square" tab: empty Rows when either variable has fewer than two levels.
  ChiSquareTable Chi;

  // "Proportion" tab (ZText) and "Ratio" tab (ORText).
  ResultLines ProportionLines;
  ResultLines RatioLines;
  TwoByTwoCounts Counts;  // as the "Proportion" tab reads the table
  Double Difference = 0, StandardError = 0, SeparateSE = 0, Z = 0, P = 0;
  Double Ratio = 0, LogRatio = 0, LogSE = 0;
  String Numerator, Denominator;  // the groups of the ratio
};

namespace TwoWayTables {
TwoWayTablesResult Compute(const DataWindow& data, const TwoWayTablesSettings& settings);
}  // namespace TwoWayTables

inline constexpr const char* kNoObservationsIn = "No observations in ";
inline constexpr const char* kZeroCount = "A count of 0 in the table: no interval and no test.";
