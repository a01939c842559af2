#include "analysis/twowaytables.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>

#include "analysis/groupsums.h"
#include "analysis/twowaytable.h"
#include "numerics/distributions.h"
#include "numerics/sorting.h"
#include "numerics/stringroutines.h"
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
  std::vector<Double> sorted = counts;
  std::vector<Integer> order;
  Numerics::PermutationAscending(sorted, order);
  return order;
}

ChiSquareTable ChiSquare(const DataWindow& data, const TwoWayTable& t, Integer response, Integer group) {
  ChiSquareTable chi;
  const Integer rowLevels = t.Sums.Rows, columnLevels = t.Sums.Columns;
  std::vector<Double> rowCounts(Index(rowLevels) + 1, 0.0), columnCounts(Index(columnLevels) + 1, 0.0);
  for (Integer i = 1; i <= data.Observations; ++i) {
    const Integer a = GroupSums::CodeOf(data, response, i), b = GroupSums::CodeOf(data, group, i);
    if (a >= 1 && a <= rowLevels) rowCounts[Index(a)] += 1;
    if (b >= 1 && b <= columnLevels) columnCounts[Index(b)] += 1;
  }
  chi.RowOrder = OrderByCount(rowCounts);
  chi.ColumnOrder = OrderByCount(columnCounts);

  std::vector<String> header{"Expected"};
  std::vector<Integer> shownColumns, shownRows;
  for (Integer k = 1; k <= columnLevels; ++k) {
    const Integer j = chi.ColumnOrder[Index(k)];
    if (!(t.ColumnTotal[Index(j)] > 0)) continue;
    shownColumns.push_back(j);
    header.push_back(t.Column[Index(j)]);
  }
  chi.ShownColumns = static_cast<Integer>(shownColumns.size());
  GroupSums::Accumulator statistic;
  for (Integer k = 1; k <= rowLevels; ++k) {
    const Integer i = chi.RowOrder[Index(k)];
    if (!(t.RowTotal[Index(i)] > 0)) continue;
    shownRows.push_back(i);
    for (Integer j : shownColumns) {
      const Double expected = t.ColumnTotal[Index(j)] * t.RowTotal[Index(i)] / t.TotalSum;
      const Double d = expected - t.Sums.Cell(i, j);
      statistic.Add(d * d / expected);
    }
  }
  chi.ShownRows = static_cast<Integer>(shownRows.size());
  chi.Statistic = statistic.Value();
  chi.Df = (chi.ShownRows - 1) * (chi.ShownColumns - 1);
  if (chi.ShownRows == 0 || chi.ShownColumns == 0) chi.Df = 0;
  // No spread of the counts from their expectations (always so on 0 df) is
  // certain under independence; the tail routine gives no number for 0 df.
  chi.P = chi.Df < 1 || !(chi.Statistic > 0) ? 1.0 : Numerics::ChiSquareCumulative(chi.Statistic, chi.Df);
  // Two columns at least, so that the statistic is seen even when no
  // observation was counted.
  chi.ColumnCount = std::max<Integer>(chi.ShownColumns + 1, 2);
  // A large table's expected counts are formatted as the list shows them.
  struct Margins {
    std::vector<String> names;
    std::vector<Double> rows, columns;
    Double total = 0;
  };
  auto m = std::make_shared<Margins>();
  for (Integer i : shownRows) {
    m->names.push_back(t.Row[Index(i)]);
    m->rows.push_back(t.RowTotal[Index(i)]);
  }
  for (Integer j : shownColumns) m->columns.push_back(t.ColumnTotal[Index(j)]);
  m->total = t.TotalSum;
  chi.Rows = RowsOnDemand({header}, shownRows.size(), [m](std::size_t k) {
    std::vector<String> row{m->names[k]};
    row.reserve(m->columns.size() + 1);
    for (Double column : m->columns) row.push_back(EasySigFigs(column * m->rows[k] / m->total));
    return row;
  }, {{""}, {"Chi-Square", EasySigFigs(chi.Statistic)}, {"df", std::to_string(chi.Df)}, {"P", Numerics::PValueTable(chi.P)}},
                           chi.ColumnCount);
  chi.ColumnWidths = "120";
  for (Integer k = 2; k <= chi.ColumnCount; ++k) chi.ColumnWidths += ",80";
  chi.FullWidth = 120 + 80 * (chi.ColumnCount - 1);
  return chi;
}

// Level 2 when text names it (and not level 1), else level 1.
Integer LevelByText(const String& text, const std::vector<String>& names) {
  return Platform::SameText(text, names[2]) && !Platform::SameText(text, names[1]) ? 2 : 1;
}

String Interval(Double lo, Double hi, String (*format)(Double)) { return "(" + format(lo) + "," + format(hi) + ")"; }

void Proportions(const TwoWayTablesSettings& s, Double zStar, TwoWayTablesResult& r) {
  const TwoByTwoCounts& c = r.Counts;
  ResultLines& out = r.ProportionLines;
  if (c.N1 == 0 || c.N2 == 0) {
    out = {{kNoObservationsIn + (c.N1 == 0 ? c.Group1 : c.Group2), ""}};
    return;
  }
  const Double p1 = c.X1 / c.N1, p2 = c.X2 / c.N2;
  r.Difference = p1 - p2;
  r.SeparateSE = std::sqrt(p1 * (1 - p1) / c.N1 + p2 * (1 - p2) / c.N2);
  r.StandardError = r.SeparateSE;
  if (s.Pooled) {
    const Double p = (c.X1 + c.X2) / (c.N1 + c.N2);
    r.StandardError = std::sqrt(p * (1 - p) * (1 / c.N1 + 1 / c.N2));
  }
  out.push_back({"Proportion " + c.SuccessLevel + " (" + c.Group1 + " - " + c.Group2 + ") = ", PValue(r.Difference)});
  out.push_back({"SE = ", PValue(r.StandardError)});
  if (!(r.StandardError > 1e-8)) return;
  out.push_back({s.ConfidenceLevel + " CI = ", Interval(r.Difference - zStar * r.SeparateSE,
                                                         r.Difference + zStar * r.SeparateSE, PValue)});
  out.push_back({"", ""});
  r.Z = r.Difference / r.StandardError;
  r.P = Numerics::NormalP(r.Z, s.Side);
  out.push_back({"Z = ", TValue(r.Z)});
  out.push_back({"P", PValueEquals(r.P)});
}

// a, b: group 1 at response levels 1 and 2; c, d: group 2.
void Ratios(const TwoWayTablesSettings& s, const TwoWayTable& t, const std::vector<String>& levels,
            const std::vector<String>& groups, Double zStar, TwoWayTablesResult& r) {
  ResultLines& out = r.RatioLines;
  const Double a = t.Sums.Cell(1, 1), b = t.Sums.Cell(2, 1), c = t.Sums.Cell(1, 2), d = t.Sums.Cell(2, 2);
  const Double n1 = a + b, n2 = c + d;
  if (n1 == 0 || n2 == 0) {
    out = {{kNoObservationsIn + groups[n1 == 0 ? 1 : 2], ""}};
    return;
  }
  const Integer success = LevelByText(s.Success, levels);
  const Integer numerator = LevelByText(s.Numerator, groups);
  r.Numerator = groups[Index(numerator)];
  r.Denominator = groups[Index(3 - numerator)];
  out.push_back({"Success = ", levels[Index(success)] + " (" + r.Numerator + " / " + r.Denominator + ")"});
  const bool odds = s.Ratio == RatioMeasure::OddsRatio;
  const String name = odds ? "OR" : "RR";
  Double ratio = 0, se = 0;
  if (odds) {
    ratio = success == 1 ? (a * d) / (c * b) : (b * c) / (d * a);
    se = a == 0 || b == 0 || c == 0 || d == 0
             ? std::sqrt(1 / (a + 0.5) + 1 / (c + 0.5) + 1 / (b + 0.5) + 1 / (d + 0.5))
             : std::sqrt(1 / a + 1 / c + 1 / b + 1 / d);
  } else if (success == 1) {
    ratio = (a / n1) / (c / n2);
    se = std::sqrt(b / (a * n1) + d / (c * n2));
  } else {
    ratio = (b / n1) / (d / n2);
    se = std::sqrt(a / (b * n1) + c / (d * n2));
  }
  if (numerator == 2) ratio = 1 / ratio;
  r.Ratio = ratio;
  out.push_back({name + " = ", EasySigFigs(ratio)});
  // A count of 0 makes the ratio 0, infinite or 0 / 0: its logarithm has no
  // interval and no test can be claimed from it.
  if (!(ratio > 0) || !std::isfinite(ratio)) {
    out.push_back({kZeroCount, ""});
    return;
  }
  r.LogRatio = std::log(ratio);
  r.LogSE = se;
  const Double lo = r.LogRatio - zStar * se, hi = r.LogRatio + zStar * se;
  out.push_back({"Ln(" + name + ") = ", EasySigFigs(r.LogRatio)});
  out.push_back({"SE of Ln(" + name + ") = ", EasySigFigs(se)});
  out.push_back({s.ConfidenceLevel + " CI for Ln(" + name + ") = ", Interval(lo, hi, EasySigFigs)});
  out.push_back({s.ConfidenceLevel + " CI for " + name + " = ", Interval(std::exp(lo), std::exp(hi), EasySigFigs)});
  out.push_back({"", ""});
  if (!odds) return;
  r.Z = r.LogRatio / se;
  r.P = 2 * Numerics::NormalCumulative(std::fabs(r.Z));
  out.push_back({"Wald = ", TValue(r.Z)});
  out.push_back({"P", PValueEquals(r.P)});
}

}  // namespace

RatioMeasure RatioMeasureFromText(const String& text) {
  return Platform::SameText(text, "Odds Ratio") ? RatioMeasure::OddsRatio : RatioMeasure::RelativeRisk;
}

bool PooledFromText(const String& text) { return Platform::SameText(text, "Pooled"); }

TwoWayTablesResult TwoWayTables::Compute(const DataWindow& data, const TwoWayTablesSettings& settings) {
  TwoWayTablesResult r;
  r.Tab = settings.Tab;
  r.ResponseID = data.CategoricalID(settings.Response);
  r.GroupID = data.CategoricalID(settings.Group);
  if (r.ResponseID < 1 || r.GroupID < 1) return r;
  r.Found = true;
  // Rows the response levels, columns the group levels.
  TwoWayTable t;
  t.TwoWayTableData(data, r.ResponseID, r.GroupID, 0);
  if (t.Counts.Rows >= 2 && t.Counts.Columns >= 2) r.Chi = ChiSquare(data, t, r.ResponseID, r.GroupID);
  r.TwoByTwo = t.Counts.Rows == 2 && t.Counts.Columns == 2;
  if (!r.TwoByTwo) return r;

  const Double alpha = AlphaOfConfidence(settings.ConfidenceLevel);
  const Double zStar = Numerics::InverseNormal(1 - alpha / 2);
  const Integer success = LevelByText(settings.Success, t.Row);
  TwoByTwoCounts& c = r.Counts;
  c.SuccessLevel = t.Row[Index(success)];
  c.Group1 = t.Column[1];
  c.Group2 = t.Column[2];
  c.X1 = t.Sums.Cell(success, 1);
  c.X2 = t.Sums.Cell(success, 2);
  c.N1 = t.ColumnTotal[1];
  c.N2 = t.ColumnTotal[2];
  Proportions(settings, zStar, r);
  Ratios(settings, t, t.Row, t.Column, zStar, r);
  return r;
}
