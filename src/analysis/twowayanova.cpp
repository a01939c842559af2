#include "analysis/twowayanova.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <utility>

#include "analysis/groupsums.h"
#include "analysis/noobservations.h"
#include "analysis/twowaytable.h"
#include "numerics/distributions.h"
#include "numerics/optiontext.h"
#include "numerics/stringroutines.h"
#include "platform/paintguard.h"
#include "platform/text.h"
#include "platform/onebased.h"

using Numerics::PValueTable;
using StringRoutines::EasySigFigs;

namespace {

constexpr Double kNaN = std::numeric_limits<Double>::quiet_NaN();
using Platform::Index;

// df, SS and MS of a line.
AnovaLine Line(Integer df, Double ss) {
  AnovaLine l;
  l.Df = df;
  l.SS = ss;
  l.MS = ss / static_cast<Double>(df);
  return l;
}

// The F of `line` over `denominator`, when the denominator's SS is above 0.
void Test(AnovaLine& line, const AnovaLine& denominator) {
  if (!(denominator.SS > 0) || denominator.Df < 1) return;
  line.HasF = true;
  line.F = line.MS / denominator.MS;
  line.P = Numerics::FCumulative(line.F, line.Df, denominator.Df);
}

std::vector<String> Row(const String& source, const AnovaLine& l, bool ms) {
  return {source, std::to_string(l.Df), EasySigFigs(l.SS), ms ? EasySigFigs(l.MS) : String(),
          l.HasF ? EasySigFigs(l.F) : String(), l.HasF ? PValueTable(l.P) : String()};
}

}  // namespace

bool FactorIsRandom(const String& typeMenuText) {
  static constexpr std::pair<const char*, bool> options[] = {{"Fixed", false}, {"Random", true}};
  return Numerics::OptionFromText(typeMenuText, options, "kind of factor");
}

TwoWayAnovaResult TwoWayAnova::Compute(const DataWindow& data, const TwoWayAnovaSettings& settings) {
  Platform::NotInPaint("TwoWayAnova::Compute");
  TwoWayAnovaResult r;
  r.VariableID = data.ContinuousID(settings.Variable);
  r.RowID = data.CategoricalID(settings.Rows);
  r.ColumnID = data.CategoricalID(settings.Columns);
  r.RowsCaption = settings.Rows + ":";
  r.ColumnsCaption = settings.Columns + ":";
  if (r.VariableID < 1 || r.RowID < 1 || r.ColumnID < 1) return r;
  r.Found = true;

  TwoWayTable counts;
  counts.TwoWayTableData(data, r.RowID, r.ColumnID, r.VariableID);
  r.R = counts.Rows;
  r.C = counts.Columns;
  r.N = counts.Total;

  // The counted observations (those TwoWayTableData counts), each with its
  // cell, numbered row by row over every level of the two factors.
  const Integer rowLevels = GroupSums::LevelCount(data, r.RowID);
  const Integer columnLevels = GroupSums::LevelCount(data, r.ColumnID);
  std::vector<Double> values(1, 0.0);
  std::vector<Integer> cells(1, 0);
  for (Integer i = 1; i <= data.Observations; ++i) {
    Double x = 0;
    const Integer a = GroupSums::CodeInSlice(data, r.RowID, i), b = GroupSums::CodeInSlice(data, r.ColumnID, i);
    if (a < 1 || b < 1 || !GroupSums::ValueOf(data, r.VariableID, i, x)) continue;
    values.push_back(x);
    cells.push_back((a - 1) * columnLevels + b);
    r.Fitted.Map.push_back(i);
  }
  const GroupSums::GroupMeansResult g = GroupSums::GroupMeans(values, cells, rowLevels * columnLevels);
  const std::vector<Integer>& cellCount = g.Count;
  const Double within = g.Within;
  ObservationFits& f = r.Fitted;
  f.Fits.assign(values.size(), 0.0);
  f.Residuals.assign(values.size(), 0.0);
  Integer filled = 0;
  for (Integer k = 1; k <= rowLevels * columnLevels; ++k) filled += cellCount[Index(k)] > 0 ? 1 : 0;
  for (std::size_t i = 1; i < values.size(); ++i) {
    f.Fits[i] = g.Mean[Index(cells[i])];
    f.Residuals[i] = (values[i] - g.Shift) - g.Offset[Index(cells[i])];
  }
  const Integer n = static_cast<Integer>(values.size()) - 1;
  f.ResidualStandardDeviation = n > filled ? std::sqrt(within / static_cast<Double>(n - filled)) : kNaN;

  r.Message = NoObservations::Reason(data, {NoObservations::Continuous(settings.Variable, r.VariableID),
                                            NoObservations::Categorical(settings.Rows, r.RowID),
                                            NoObservations::Categorical(settings.Columns, r.ColumnID)});
  if (r.Message.empty() && (r.R < 2 || r.C < 2))
    r.Message = (r.R < 2 ? settings.Rows : settings.Columns) + " has only one level in the current slice: no test.";
  if (!r.Message.empty()) return r;
  // Balanced: every cell of the block of the first R row levels and C column
  // levels holds the same number of observations, at least one.
  const Double perCell = counts.Counts.Cell(1, 1);
  r.Balanced = perCell >= 1;
  for (Integer a = 1; a <= r.R && r.Balanced; ++a)
    for (Integer b = 1; b <= r.C && r.Balanced; ++b) r.Balanced = counts.Counts.Cell(a, b) == perCell;
  if (!r.Balanced) {
    r.Table = {{kUnbalanced}};
    return r;
  }
  r.Analysed = true;
  r.PerCell = static_cast<Integer>(perCell);
  const Integer rr = r.R, cc = r.C, nn = r.PerCell;
  // The cell means less the value of the data they were taken from: their
  // differences keep the digits of data far from zero.
  auto mean = [&](Integer a, Integer b) { return g.Offset[Index((a - 1) * columnLevels + b)]; };

  // Row, column and grand means of the cell means (equal weights, as every
  // cell holds n values), as offsets from the same value.
  std::vector<Double> rowMean(Index(rr) + 1, 0.0), columnMean(Index(cc) + 1, 0.0);
  GroupSums::Accumulator grandSum;
  for (Integer a = 1; a <= rr; ++a) {
    GroupSums::Accumulator s;
    for (Integer b = 1; b <= cc; ++b) s.Add(mean(a, b));
    rowMean[Index(a)] = s.Value() / static_cast<Double>(cc);
    grandSum.Add(s.Value());
  }
  for (Integer b = 1; b <= cc; ++b) {
    GroupSums::Accumulator s;
    for (Integer a = 1; a <= rr; ++a) s.Add(mean(a, b));
    columnMean[Index(b)] = s.Value() / static_cast<Double>(rr);
  }
  const Double grand = grandSum.Value() / static_cast<Double>(rr * cc);
  GroupSums::Accumulator ssRows, ssColumns, ssInteraction;
  for (Integer a = 1; a <= rr; ++a) {
    const Double d = rowMean[Index(a)] - grand;
    ssRows.Add(d * d);
  }
  for (Integer b = 1; b <= cc; ++b) {
    const Double d = columnMean[Index(b)] - grand;
    ssColumns.Add(d * d);
  }
  for (Integer a = 1; a <= rr; ++a)
    for (Integer b = 1; b <= cc; ++b) {
      const Double d = mean(a, b) - rowMean[Index(a)] - columnMean[Index(b)] + grand;
      ssInteraction.Add(d * d);
    }
  const Integer errorDf = rr * cc * (nn - 1);
  r.RowLine = Line(rr - 1, static_cast<Double>(cc * nn) * ssRows.Value());
  r.ColumnLine = Line(cc - 1, static_cast<Double>(rr * nn) * ssColumns.Value());
  r.Interaction = Line((rr - 1) * (cc - 1), static_cast<Double>(nn) * ssInteraction.Value());
  r.HasError = errorDf > 0;
  if (r.HasError) r.Error = Line(errorDf, within);
  r.Total.Df = r.N - 1;
  r.Total.SS = r.RowLine.SS + r.ColumnLine.SS + r.Interaction.SS + (r.HasError ? r.Error.SS : 0);

  // Each factor over the error when the other is fixed, else over the
  // interaction; without error df both over the interaction.
  Test(r.RowLine, r.HasError && !settings.ColumnsRandom ? r.Error : r.Interaction);
  Test(r.ColumnLine, r.HasError && !settings.RowsRandom ? r.Error : r.Interaction);
  if (r.HasError) Test(r.Interaction, r.Error);
  if (r.HasError) f.ResidualStandardDeviation = std::sqrt(r.Error.MS);

  r.Table.push_back({"Source", "df", "SS", "MS", "F", "P"});
  r.Table.push_back(Row(settings.Rows, r.RowLine, true));
  r.Table.push_back(Row(settings.Columns, r.ColumnLine, true));
  r.Table.push_back(Row("Interaction", r.Interaction, true));
  if (r.HasError) r.Table.push_back(Row("Error", r.Error, true));
  r.Table.push_back(Row("Total", r.Total, false));
  return r;
}
