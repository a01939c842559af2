#include "analysis/twowaytable.h"

#include <cstddef>

#include "platform/checked.h"
#include "platform/coop.h"
#include "platform/onebased.h"

namespace {

using Platform::Index;

bool ValidContinuous(const DataWindow& data, Integer c) {
  return c >= 1 && c <= data.Present.Rows() && c <= data.Continuous.Rows();
}

}  // namespace

void TwoWayTable::TwoWayTableData(const DataWindow& data, Integer rowVar, Integer columnVar, Integer contVar) {
  Fill(data, rowVar, columnVar, contVar, 0, 0, false);
}

void TwoWayTable::TwoWayTableDataByGroup(const DataWindow& data, Integer rowVar, Integer columnVar,
                                         Integer contVar, Integer groupVar, Integer groupCode) {
  Fill(data, rowVar, columnVar, contVar, groupVar, groupCode, true);
}

void TwoWayTable::Fill(const DataWindow& data, Integer rowVar, Integer columnVar, Integer contVar,
                       Integer groupVar, Integer groupCode, bool byGroup) {
  // Start from a new table's state: the margins below accumulate.
  *this = TwoWayTable();
  const Integer rows = data.LevelCount(rowVar);
  const Integer columns = data.LevelCount(columnVar);
  Counts = Matrix(rows, columns);
  Sums = Matrix(rows, columns);
  if (!byGroup) {
    SSQs = Matrix(rows, columns);
    Means = Matrix(rows, columns);
  }
  Row.assign(1, String());
  Column.assign(1, String());
  if (rows > 0) data.Names(rowVar, Row);
  if (columns > 0) data.Names(columnVar, Column);

  const bool weighted = contVar > 0;
  const bool usableContinuous = weighted && ValidContinuous(data, contVar);
  const bool countAny = !(byGroup && groupVar < 0) && (!weighted || usableContinuous) && rows > 0 && columns > 0;
  const bool restrict = byGroup && groupVar > 0;
  const Integer observations = data.Observations;
  if (countAny) {
    for (Integer i = 1; i <= observations; ++i) {
      Platform::YieldNow();
      // An observation inside the slice with a text in the variable has a
      // level code of at least 1; an empty cell or one outside has 0.
      if (!data.InSlice(i)) continue;
      const Integer r = data.CodeOf(rowVar, i);
      const Integer c = data.CodeOf(columnVar, i);
      if (r < 1 || r > rows || c < 1 || c > columns) continue;
      if (restrict && data.CodeOf(groupVar, i) != groupCode) continue;
      Double x = 1;
      if (weighted) {
        if (!data.IsPresent(contVar, i)) continue;
        x = data.Value(contVar, i);
      }
      Counts.Cell(r, c) += 1;
      Total += 1;
      Sums.Cell(r, c) += x;
      if (!byGroup) {
        TotalSum += x;
        SSQs.Cell(r, c) += x * x;
        TotalSSQ += x * x;
      }
      if (Counts.Cell(r, c) > static_cast<Double>(MaxCount)) MaxCount = Platform::TruncToInteger(Counts.Cell(r, c));
      if (Sums.Cell(r, c) > MaxSum) MaxSum = Sums.Cell(r, c);
    }
  }

  ColumnTotal.assign(Index(columns) + 1, 0.0);
  ColumnCount.assign(Index(columns) + 1, 0);
  RowTotal.assign(Index(rows) + 1, 0.0);
  RowCount.assign(Index(rows) + 1, 0);
  // Row by row, as the cells lie in memory: each margin still takes its
  // cells in the same order.
  for (Integer r = 1; r <= rows; ++r) {
    Platform::YieldNow();
    for (Integer c = 1; c <= columns; ++c) {
      const Double count = Counts.Cell(r, c);
      const Integer whole = Platform::TruncToInteger(count);
      ColumnTotal[Index(c)] += Sums.Cell(r, c);
      RowTotal[Index(r)] += Sums.Cell(r, c);
      ColumnCount[Index(c)] += whole;
      RowCount[Index(r)] += whole;
      if (byGroup) continue;
      if (count > 0) {
        Means.Cell(r, c) = Sums.Cell(r, c) / count;
        if (Means.Cell(r, c) > MaxMean) MaxMean = Means.Cell(r, c);
      } else {
        Means.Cell(r, c) = 0;
      }
    }
  }
  for (Integer r = 1; r <= rows; ++r)
    if (RowCount[Index(r)] > 0) ++Rows;
  for (Integer c = 1; c <= columns; ++c)
    if (ColumnCount[Index(c)] > 0) ++Columns;
}
