/*
 * Cross-tabulates a response by a group variable and turns the table into the numbers and text
 * lines of a chi-square test, a difference of two proportions and an odds ratio or relative risk.
 * Compute looks the variables up by name, fills one TwoWayTable with the response in the rows and
 * the group in the columns, and passes it on. The chi-square part takes a table of two or more
 * levels each way; the other two need exactly two by two. The tests themselves are calculated in
 * Numerics, while the code here picks the levels, their order and the wording.
 */
#include "analysis/twowaytables.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "analysis/groupsums.h"
#include "analysis/noobservations.h"
#include "analysis/twowaytable.h"
#include "numerics/distributions.h"
#include "numerics/optiontext.h"
#include "numerics/sorting.h"
#include "numerics/stringroutines.h"
#include "platform/paintguard.h"
#include "platform/text.h"
#include "platform/onebased.h"

using Numerics::PValue;
using Numerics::PValueEquals;
using StringRoutines::EasySigFigs;
using StringRoutines::TValue;

namespace {

using Platform::Index;

// Level codes of a variable in decreasing order of their counts over the
// slice (observations with a non-empty cell of that variable alone).
std::vector<Integer> OrderByCount(const std::vector<Double>& counts) {
  // The sort works on a copy, so the caller's counts stay in level order. Element 0 is the unused
  // place of the 1-based numbering, and callers read the order from element 1.
  std::vector<Double> sorted = counts;
  std::vector<Integer> order;
  Numerics::PermutationAscending(sorted, order);
  return order;
}

// Builds the table of expected counts and the test below it. The display order comes from a pass
// over the observations, the counts themselves from the margins of t.
ChiSquareTable ChiSquare(const DataWindow& data, const TwoWayTable& t, Integer response, Integer group) {
  ChiSquareTable chi;
  const Integer rowLevels = t.Sums.Rows, columnLevels = t.Sums.Columns;
  std::vector<Double> rowCounts(Index(rowLevels) + 1, 0.0), columnCounts(Index(columnLevels) + 1, 0.0);
  for (Integer i = 1; i <= data.Observations; ++i) {
    const Integer a = GroupSums::CodeInSlice(data, response, i), b = GroupSums::CodeInSlice(data, group, i);
    // Each variable is counted on its own here, so an observation that lacks the other variable
    // still affects the order, though it is not in t. The range test keeps a code outside the
    // level numbers from indexing past the vector.
    if (a >= 1 && a <= rowLevels) rowCounts[Index(a)] += 1;
    if (b >= 1 && b <= columnLevels) columnCounts[Index(b)] += 1;
  }
  chi.RowOrder = OrderByCount(rowCounts);
  chi.ColumnOrder = OrderByCount(columnCounts);

  std::vector<String> header{"Expected"};
  std::vector<Integer> shownColumns, shownRows;
  for (Integer k = 1; k <= columnLevels; ++k) {
    const Integer j = chi.ColumnOrder[Index(k)];
    // A level can have observations of its own and still none together with the other variable. It
    // stays in ColumnOrder but gets no column, since its expected counts would be 0 and the
    // statistic divides by them. The rows below follow the same rule.
    if (!(t.ColumnTotal[Index(j)] > 0)) continue;
    shownColumns.push_back(j);
    header.push_back(t.Column[Index(j)]);
  }
  chi.ShownColumns = static_cast<Integer>(shownColumns.size());
  for (Integer k = 1; k <= rowLevels; ++k) {
    const Integer i = chi.RowOrder[Index(k)];
    if (t.RowTotal[Index(i)] > 0) shownRows.push_back(i);
  }
  chi.ShownRows = static_cast<Integer>(shownRows.size());
  // The shown levels in the order shown, which is the order of the sum.
  const Numerics::IndependenceTest test = Numerics::ChiSquareIndependence(t.Sums, shownRows, shownColumns);
  chi.Statistic = test.Statistic;
  chi.Df = test.Df;
  chi.P = test.P;
  // Two columns at least, so that the statistic is seen even when no
  // observation was counted.
  chi.ColumnCount = std::max<Integer>(chi.ShownColumns + 1, 2);
  // A large table's expected counts are formatted as the list shows them.
  struct Margins {
    // Holds the shown levels only, in display order and numbered from 0, unlike the 1-based
    // vectors of the table.
    std::vector<String> names;
    std::vector<Double> rows, columns;
    Double total = 0;
  };
  // The rows are formatted after this function has returned and t is gone. The row function
  // therefore holds the margins through a shared pointer instead of referring to t.
  auto m = std::make_shared<Margins>();
  for (Integer i : shownRows) {
    m->names.push_back(t.Row[Index(i)]);
    m->rows.push_back(t.RowTotal[Index(i)]);
  }
  for (Integer j : shownColumns) m->columns.push_back(t.ColumnTotal[Index(j)]);
  // The table was filled without a continuous variable, so TotalSum is the number of observations
  // counted.
  m->total = t.TotalSum;
  chi.Rows = RowsOnDemand({header}, shownRows.size(), [m](std::size_t k) {
    std::vector<String> row{m->names[k]};
    row.reserve(m->columns.size() + 1);
    // One cell per shown column, made from the margins alone: a row total of 30 and a column total
    // of 20 among 100 observations give an expected count of 6.
    for (Double column : m->columns)
      row.push_back(EasySigFigs(Numerics::IndependenceExpected(m->rows[k], column, m->total)));
    return row;
  }, {{""}, {"Chi-Square", EasySigFigs(chi.Statistic)}, {"df", std::to_string(chi.Df)}, {"P", Numerics::PValueTable(chi.P)}},
                           chi.ColumnCount);
  // The widths and FullWidth must change together, because the window compares FullWidth with the
  // list's width. Three shown groups make four columns, "120,80,80,80" and a full width of 360.
  chi.ColumnWidths = "120";
  for (Integer k = 2; k <= chi.ColumnCount; ++k) chi.ColumnWidths += ",80";
  chi.FullWidth = 120 + 80 * (chi.ColumnCount - 1);
  return chi;
}

// Level 2 when text names it (and not level 1), else level 1.
Integer LevelByText(const String& text, const std::vector<String>& names) {
  // Reads names[1] and names[2], so it may be called only for a variable with two levels. Compute
  // makes sure of that by returning early for other tables.
  return Platform::SameText(text, names[2]) && !Platform::SameText(text, names[1]) ? 2 : 1;
}

// Both limits go through the same format function, so an interval is written in the style of the
// estimate it belongs to.
String Interval(Double lo, Double hi, String (*format)(Double)) {
  return StringRoutines::IntervalText(format(lo), format(hi));
}

// Writes the lines from top to bottom and stops where the test has no more to give. Fields not
// reached keep their 0.
void Proportions(const TwoWayTablesSettings& s, Double alpha, TwoWayTablesResult& r) {
  const TwoByTwoCounts& c = r.Counts;
  ResultLines& out = r.ProportionLines;
  // A proportion needs a denominator above 0. An empty group is named in place of the result.
  if (c.N1 == 0 || c.N2 == 0) {
    out = {{kNoObservationsIn + (c.N1 == 0 ? c.Group1 : c.Group2), ""}};
    return;
  }
  const Numerics::TwoProportionTest t = Numerics::TwoProportions(
      c.X1, c.N1, c.X2, c.N2, s.Pooled ? Numerics::DifferenceError::Pooled : Numerics::DifferenceError::Separate,
      s.Side, alpha);
  r.Difference = t.Difference;
  r.SeparateSE = t.SeparateSE;
  r.StandardError = t.StandardError;
  // The label spells out the direction, group 1 minus group 2, so a negative difference means that
  // group 2 has the larger proportion.
  out.push_back({"Proportion " + c.SuccessLevel + " (" + c.Group1 + " - " + c.Group2 + ") = ", PValue(r.Difference)});
  out.push_back({"SE = ", PValue(r.StandardError)});
  if (!t.HasTest) return;
  out.push_back({ConfidenceText(s.Alpha) + " CI = ", Interval(t.Lower, t.Upper, PValue)});
  out.push_back({"", ""});
  r.Z = t.Z;
  r.P = t.P;
  out.push_back({"Z = ", TValue(r.Z)});
  out.push_back({"P", PValueEquals(r.P)});
}

// a, b: group 1 at response levels 1 and 2; c, d: group 2.
void Ratios(const TwoWayTablesSettings& s, const TwoWayTable& t, const std::vector<String>& levels,
            const std::vector<String>& groups, Double alpha, TwoWayTablesResult& r) {
  ResultLines& out = r.RatioLines;
  // Cells are addressed as response level, then group level. They are passed on in level order
  // whatever the success level, and the choice travels separately as the numbers success and
  // numerator.
  const Double a = t.Sums.Cell(1, 1), b = t.Sums.Cell(2, 1), c = t.Sums.Cell(1, 2), d = t.Sums.Cell(2, 2);
  const Double n1 = a + b, n2 = c + d;
  if (n1 == 0 || n2 == 0) {
    out = {{kNoObservationsIn + groups[n1 == 0 ? 1 : 2], ""}};
    return;
  }
  const Integer success = LevelByText(s.Success, levels);
  const Integer numerator = LevelByText(s.Numerator, groups);
  r.Numerator = groups[Index(numerator)];
  // With two groups, 3 - numerator is the other one: 1 gives 2 and 2 gives 1.
  r.Denominator = groups[Index(3 - numerator)];
  out.push_back({"Success = ", levels[Index(success)] + " (" + r.Numerator + " / " + r.Denominator + ")"});
  const String name = s.Ratio == RatioMeasure::OddsRatio ? "OR" : "RR";
  const Numerics::RatioEstimate e = Numerics::TwoByTwoRatio(a, b, c, d, s.Ratio, success, numerator, alpha);
  r.Ratio = e.Ratio;
  out.push_back({name + " = ", EasySigFigs(e.Ratio)});
  // The ratio has already been written at this point, so it stays visible above the message, and
  // the log and its SE keep their 0.
  if (!e.HasInterval) {
    out.push_back({kZeroCount, ""});
    return;
  }
  r.LogRatio = e.LogRatio;
  r.LogSE = e.LogSE;
  out.push_back({"Ln(" + name + ") = ", EasySigFigs(r.LogRatio)});
  out.push_back({"SE of Ln(" + name + ") = ", EasySigFigs(e.LogSE)});
  out.push_back({ConfidenceText(s.Alpha) + " CI for Ln(" + name + ") = ", Interval(e.LogLower, e.LogUpper, EasySigFigs)});
  out.push_back({ConfidenceText(s.Alpha) + " CI for " + name + " = ", Interval(e.Lower, e.Upper, EasySigFigs)});
  out.push_back({"", ""});
  if (!e.HasTest) return;
  r.Z = e.Z;
  r.P = e.P;
  out.push_back({"Wald = ", TValue(r.Z)});
  out.push_back({"P", PValueEquals(r.P)});
}

}  // namespace

TwoWayTab TwoWayTabFromText(const String& caption) {
  // The captions are the ones the window gives its tabs, so a tab renamed there must be renamed
  // here too.
  static constexpr std::pair<const char*, TwoWayTab> options[] = {
      {"Chi-Square", TwoWayTab::ChiSquare}, {"Proportion", TwoWayTab::Proportion}, {"Ratio", TwoWayTab::Ratio}};
  return Numerics::OptionFromText(caption, options, "tab of the two-way tables");
}

bool PooledFromText(const String& text) {
  return Numerics::DifferenceErrorFromText(text) == Numerics::DifferenceError::Pooled;
}

// Computes the results of all three tabs whatever settings.Tab says; the tab is only carried
// through to tell the window which one to show.
TwoWayTablesResult TwoWayTables::Compute(const DataWindow& data, const TwoWayTablesSettings& settings) {
  Platform::NotInPaint("TwoWayTables::Compute");
  TwoWayTablesResult r;
  r.Tab = settings.Tab;
  r.ResponseID = data.CategoricalID(settings.Response);
  r.GroupID = data.CategoricalID(settings.Group);
  // Found stays false and there is no message, so the shown tab is left blank.
  if (r.ResponseID < 1 || r.GroupID < 1) return r;
  r.Found = true;
  // Rows the response levels, columns the group levels.
  TwoWayTable t;
  // The 0 means no continuous variable: each observation weighs 1, and Sums, ColumnTotal and
  // TotalSum can be read as counts below.
  t.TwoWayTableData(data, r.ResponseID, r.GroupID, 0);
  const String none = NoObservations::Reason(data, {NoObservations::Categorical(settings.Response, r.ResponseID),
                                                    NoObservations::Categorical(settings.Group, r.GroupID)});
  if (!none.empty()) {
    r.Chi.Message = none;
    r.ProportionLines = {{none, ""}};
    r.RatioLines = r.ProportionLines;
    return r;
  }
  // Counts.Rows and Counts.Columns are the matrix sizes and include levels without observations,
  // unlike t.Rows and t.Columns.
  if (t.Counts.Rows >= 2 && t.Counts.Columns >= 2) {
    r.Chi = ChiSquare(data, t, r.ResponseID, r.GroupID);
  } else {
    r.Chi.Message = (t.Counts.Rows < 2 ? settings.Response : settings.Group) +
                    " has only one level in the current slice: no test.";
  }
  r.TwoByTwo = t.Counts.Rows == 2 && t.Counts.Columns == 2;
  if (!r.TwoByTwo) {
    // Both tabs compare two groups of a response of two levels; say which
    // variable has another number of levels.
    const bool groups = t.Counts.Columns != 2;
    // Only one variable is named, and the group goes first: with three groups and four response
    // levels the text says that the group has 3.
    const String why = groups ? " compares two groups; " + settings.Group + " has " +
                                    std::to_string(t.Counts.Columns) + "."
                              : " needs a response of two levels; " + settings.Response + " has " +
                                    std::to_string(t.Counts.Rows) + ".";
    r.ProportionLines = {{"The proportion test" + why, ""}};
    r.RatioLines = {{String(settings.Ratio == RatioMeasure::OddsRatio ? "The odds ratio" : "The relative risk") + why,
                     ""}};
    return r;
  }

  const Double alpha = settings.Alpha;
  const Integer success = LevelByText(settings.Success, t.Row);
  TwoByTwoCounts& c = r.Counts;
  c.SuccessLevel = t.Row[Index(success)];
  c.Group1 = t.Column[1];
  c.Group2 = t.Column[2];
  // The success level picks the row, while N1 and N2 are whole columns. With 12 and 8 observations
  // of group 1 at levels 1 and 2 and success at level 2, X1 is 8 and N1 is 20.
  c.X1 = t.Sums.Cell(success, 1);
  c.X2 = t.Sums.Cell(success, 2);
  c.N1 = t.ColumnTotal[1];
  c.N2 = t.ColumnTotal[2];
  Proportions(settings, alpha, r);
  Ratios(settings, t, t.Row, t.Column, alpha, r);
  return r;
}
