#include "analysis/twowaytable.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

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

namespace {

// Tables of up to this many cells are counted in full arrays, the quickest
// way when the observations outnumber the cells; larger ones by rows.
constexpr Integer kCountedInFull = Integer{1} << 20;

// The filled cells of a table being counted: per cell its column and its
// count, sum and sum of squares, row by row.
struct FilledCells {
  std::shared_ptr<SparseMatrix::Places> places = std::make_shared<SparseMatrix::Places>();
  std::vector<Double> counts, sums, ssqs;
  void Add(Integer column, Double count, Double sum, Double ssq) {
    places->Columns.push_back(column);
    counts.push_back(count);
    sums.push_back(sum);
    ssqs.push_back(ssq);
  }
  void EndRow(Integer row) { places->RowStart[Index(row) + 1] = places->Columns.size(); }
};

// Which observations a table counts: those inside the slice with a level
// in both variables (an empty cell or one outside the slice has code 0), at
// the group's level where one is asked for, with a value of the continuous
// variable where the table sums one; each with its cell and its value.
struct Counting {
  const DataWindow& data;
  Integer rowVar, columnVar, contVar, groupVar, groupCode;
  Integer rows, columns;
  bool weighted, restrict;
  __attribute__((always_inline)) bool operator()(Integer i, Integer& r, Integer& c, Double& x) const {
    if (!data.InSlice(i)) return false;
    r = data.CodeOf(rowVar, i);
    c = data.CodeOf(columnVar, i);
    if (r < 1 || r > rows || c < 1 || c > columns) return false;
    if (restrict && data.CodeOf(groupVar, i) != groupCode) return false;
    x = 1;
    if (weighted) {
      if (!data.IsPresent(contVar, i)) return false;
      x = data.Value(contVar, i);
    }
    return true;
  }
};

// A table of few cells: counted in full arrays, the cells then kept row by
// row where they hold an observation.
template <typename Totals>
void CountInFull(const Counting& counted, Integer observations, FilledCells& filled, Totals&& addToTotals) {
  const Integer rows = counted.rows, columns = counted.columns;
  const std::size_t cells = Index(rows * columns);
  std::vector<Double> count(cells, 0.0), sum(cells, 0.0), ssq(cells, 0.0);
  for (Integer i = 1; i <= observations; ++i) {
    Platform::YieldNow();
    Integer r = 0, c = 0;
    Double x = 0;
    if (!counted(i, r, c, x)) continue;
    const std::size_t k = Index((r - 1) * columns + (c - 1));
    count[k] += 1;
    sum[k] += x;
    ssq[k] += x * x;
    addToTotals(x);
  }
  for (Integer r = 1; r <= rows; ++r) {
    for (Integer c = 1; c <= columns; ++c) {
      const std::size_t k = Index((r - 1) * columns + (c - 1));
      if (count[k] > 0) filled.Add(c, count[k], sum[k], ssq[k]);
    }
    filled.EndRow(r);
  }
}

// What summing a row works in, kept from one row to the next. slotOf is a
// column's place among the row's cells, -1 between rows.
struct RowSums {
  std::vector<Integer> slotOf, rowColumns;
  std::vector<Double> rowCounts, rowSums, rowSsqs;
  std::vector<std::size_t> order;
};

// One row's observations (their columns and values, in their order) summed
// into the row's cells, which are kept in column order.
void SumRow(const Integer* columnOf, const Double* valueOf, std::size_t count, RowSums& w, FilledCells& filled) {
  std::vector<Integer>& slotOf = w.slotOf;
  std::vector<Integer>& rowColumns = w.rowColumns;
  std::vector<Double>& rowCounts = w.rowCounts;
  std::vector<Double>& rowSums = w.rowSums;
  std::vector<Double>& rowSsqs = w.rowSsqs;
  rowColumns.clear();
  rowCounts.clear();
  rowSums.clear();
  rowSsqs.clear();
  for (std::size_t k = 0; k < count; ++k) {
    const Integer c = columnOf[k];
    const Double x = valueOf[k];
    Integer& slot = slotOf[Index(c)];
    if (slot < 0) {
      slot = static_cast<Integer>(rowColumns.size());
      rowColumns.push_back(c);
      rowCounts.push_back(0);
      rowSums.push_back(0);
      rowSsqs.push_back(0);
    }
    rowCounts[Index(slot)] += 1;
    rowSums[Index(slot)] += x;
    rowSsqs[Index(slot)] += x * x;
  }
  std::vector<std::size_t>& order = w.order;
  order.resize(rowColumns.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return rowColumns[a] < rowColumns[b]; });
  for (std::size_t k : order) {
    filled.Add(rowColumns[k], rowCounts[k], rowSums[k], rowSsqs[k]);
    slotOf[Index(rowColumns[k])] = -1;
  }
}

// A table of many cells, most of them empty: the counted observations
// gathered by row, in their order within it, then each row's cells summed.
template <typename Totals>
void CountByRows(const Counting& counted, Integer observations, FilledCells& filled, Totals&& addToTotals) {
  const Integer rows = counted.rows, columns = counted.columns;
  std::vector<std::size_t> start(Index(rows) + 2, 0);
  for (Integer i = 1; i <= observations; ++i) {
    Platform::YieldNow();
    Integer r = 0, c = 0;
    Double x = 0;
    if (counted(i, r, c, x)) ++start[Index(r) + 1];
  }
  for (Integer r = 1; r <= rows; ++r) start[Index(r) + 1] += start[Index(r)];
  std::vector<Integer> columnOf(start[Index(rows) + 1]);
  std::vector<Double> valueOf(columnOf.size());
  std::vector<std::size_t> next(start.begin(), start.end());
  for (Integer i = 1; i <= observations; ++i) {
    Platform::YieldNow();
    Integer r = 0, c = 0;
    Double x = 0;
    if (!counted(i, r, c, x)) continue;
    const std::size_t k = next[Index(r)]++;
    columnOf[k] = c;
    valueOf[k] = x;
    addToTotals(x);
  }
  RowSums w;
  w.slotOf.assign(Index(columns) + 1, -1);
  for (Integer r = 1; r <= rows; ++r) {
    Platform::YieldNow();
    const std::size_t first = start[Index(r)];
    SumRow(columnOf.data() + first, valueOf.data() + first, start[Index(r) + 1] - first, w, filled);
    filled.EndRow(r);
  }
}

}  // namespace

void TwoWayTable::Fill(const DataWindow& data, Integer rowVar, Integer columnVar, Integer contVar,
                       Integer groupVar, Integer groupCode, bool byGroup) {
  // Start from a new table's state: the margins below accumulate.
  *this = TwoWayTable();
  const Integer rows = data.LevelCount(rowVar);
  const Integer columns = data.LevelCount(columnVar);
  Row.assign(1, String());
  Column.assign(1, String());
  if (rows > 0) data.Names(rowVar, Row);
  if (columns > 0) data.Names(columnVar, Column);

  const bool weighted = contVar > 0;
  const bool usableContinuous = weighted && ValidContinuous(data, contVar);
  const bool countAny = !(byGroup && groupVar < 0) && (!weighted || usableContinuous) && rows > 0 && columns > 0;
  const Counting counted{data, rowVar, columnVar, contVar, groupVar, groupCode, rows, columns, weighted,
                         byGroup && groupVar > 0};
  // The totals over the observations in the order they come.
  const auto addToTotals = [&](Double x) {
    if (byGroup) return;
    TotalSum += x;
    TotalSSQ += x * x;
  };
  // Each cell's sums take its observations in the order they come, however
  // the table is counted.
  FilledCells filled;
  filled.places->RowStart.assign(Index(rows) + 2, 0);
  if (countAny && rows * columns <= kCountedInFull) {
    CountInFull(counted, data.Observations, filled, addToTotals);
  } else if (countAny) {
    CountByRows(counted, data.Observations, filled, addToTotals);
  } else {
    for (Integer r = 1; r <= rows; ++r) filled.EndRow(r);
  }

  ColumnTotal.assign(Index(columns) + 1, 0.0);
  ColumnCount.assign(Index(columns) + 1, 0);
  RowTotal.assign(Index(rows) + 1, 0.0);
  RowCount.assign(Index(rows) + 1, 0);
  std::vector<Double> means;
  if (!byGroup) means.reserve(filled.counts.size());
  // Row by row and along each row, as a full table would be summed: each
  // margin takes its cells in the same order, and an empty cell adds 0.
  for (Integer r = 1; r <= rows; ++r) {
    Platform::YieldNow();
    for (std::size_t k = filled.places->RowStart[Index(r)]; k < filled.places->RowStart[Index(r) + 1]; ++k) {
      const Integer c = filled.places->Columns[k];
      const Double count = filled.counts[k], sum = filled.sums[k];
      const Integer whole = Platform::TruncToInteger(count);
      ColumnTotal[Index(c)] += sum;
      RowTotal[Index(r)] += sum;
      ColumnCount[Index(c)] += whole;
      RowCount[Index(r)] += whole;
      Total += whole;
      MaxCount = std::max(MaxCount, whole);
      MaxSum = std::max(MaxSum, sum);
      if (byGroup) continue;
      means.push_back(sum / count);
      MaxMean = std::max(MaxMean, means.back());
    }
  }
  for (Integer r = 1; r <= rows; ++r)
    if (RowCount[Index(r)] > 0) ++Rows;
  for (Integer c = 1; c <= columns; ++c)
    if (ColumnCount[Index(c)] > 0) ++Columns;

  std::shared_ptr<const SparseMatrix::Places> places = std::move(filled.places);
  Counts = SparseMatrix(rows, columns, places, std::move(filled.counts));
  Sums = SparseMatrix(rows, columns, places, std::move(filled.sums));
  if (!byGroup) {
    SSQs = SparseMatrix(rows, columns, places, std::move(filled.ssqs));
    Means = SparseMatrix(rows, columns, places, std::move(means));
  }
}
