// The two-way table: counts, sums, squares and means per cell, the margins,
// the levels that received nothing, the slice, missing values and the
// by-group fill.

#include "analysis/twowaytable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>

#include "analysis_support.h"

namespace twowaytable_test {

using AnalysisTest::OpenData;

// Row 7 has no B, row 8 no A, row 3 no x; c appears only without a B.
const char* const kData =
    "A,B,x,G\n"
    "a,p,1.5,g1\n"
    "a,q,2,g2\n"
    "a,p,*,g1\n"
    "b,p,-1,g1\n"
    "b,q,-2,g2\n"
    "a,q,0.5,g1\n"
    "c,,3,g1\n"
    ",q,4,g1\n"
    "b,p,-0.5,g2\n"
    "a,p,2.5,g2\n";

// Slot 0 of a label vector holds the empty label, so the search starts at 1 and a result of 0
// means not found. A missing level is recorded as a failure without stopping the test, and the
// caller goes on with index 0.
Integer IndexOf(const std::vector<String>& labels, const String& label) {
  for (std::size_t k = 1; k < labels.size(); ++k)
    if (labels[k] == label) return static_cast<Integer>(k);
  ADD_FAILURE() << "no level " << label;
  return 0;
}

// One expected cell, named by its level labels so that a case does not depend on the order of the
// levels. ExpectTable looks the labels up with IndexOf.
struct CellValues {
  const char* row;
  const char* column;
  double count, sum, ssq, mean;
};

// Every field of a table after TwoWayTableData against the expected cells
// (cells not listed hold 0 everywhere), and the invariants between fields.
void ExpectTable(const TwoWayTable& t, const std::vector<CellValues>& cells) {
  // The vectors carry the empty label in slot 0, so the labels "", a, b, c make three rows.
  const Integer rows = static_cast<Integer>(t.Row.size()) - 1, columns = static_cast<Integer>(t.Column.size()) - 1;
  // These stop the helper if the sizes differ, since the loops below index the table by them. They
  // return from this function only; the calling test runs on.
  ASSERT_EQ(t.Counts.Rows, rows);
  ASSERT_EQ(t.Counts.Columns, columns);
  Grid<double> count(rows, columns), sum(rows, columns), ssq(rows, columns), mean(rows, columns);
  for (const CellValues& c : cells) {
    const Integer r = IndexOf(t.Row, c.row), k = IndexOf(t.Column, c.column);
    count(r, k) = c.count;
    sum(r, k) = c.sum;
    ssq(r, k) = c.ssq;
    mean(r, k) = c.mean;
  }
  // The maxima start at 0 rather than at the first cell, so negative sums and means never show in
  // them. The table is expected to follow the same rule.
  Integer total = 0, maxCount = 0, shownRows = 0, shownColumns = 0;
  double totalSum = 0, totalSsq = 0, maxSum = 0, maxMean = 0;
  for (Integer r = 1; r <= rows; ++r) {
    Integer rowCount = 0;
    double rowTotal = 0;
    for (Integer k = 1; k <= columns; ++k) {
      SCOPED_TRACE(t.Row[static_cast<std::size_t>(r)] + " x " + t.Column[static_cast<std::size_t>(k)]);
      EXPECT_EQ(t.Counts.Cell(r, k), count(r, k));
      EXPECT_DOUBLE_EQ(t.Sums.Cell(r, k), sum(r, k));
      EXPECT_DOUBLE_EQ(t.SSQs.Cell(r, k), ssq(r, k));
      EXPECT_DOUBLE_EQ(t.Means.Cell(r, k), mean(r, k));
      rowCount += static_cast<Integer>(count(r, k));
      rowTotal += sum(r, k);
      total += static_cast<Integer>(count(r, k));
      totalSum += sum(r, k);
      totalSsq += ssq(r, k);
      maxCount = std::max(maxCount, static_cast<Integer>(count(r, k)));
      maxSum = std::max(maxSum, sum(r, k));
      if (count(r, k) > 0) maxMean = std::max(maxMean, mean(r, k));
    }
    // The margins are worked out from the expected cells, not read from the table, so a margin
    // that disagrees with its own cells fails here.
    EXPECT_EQ(t.RowCount[static_cast<std::size_t>(r)], rowCount);
    EXPECT_DOUBLE_EQ(t.RowTotal[static_cast<std::size_t>(r)], rowTotal);
    // Rows and Columns count the levels that received an observation, not the labels: a level can
    // keep its place in Row and still not be counted.
    if (rowCount > 0) ++shownRows;
  }
  // A second pass with the loops exchanged, because a column's margin is complete only after all
  // rows have been added.
  for (Integer k = 1; k <= columns; ++k) {
    Integer columnCount = 0;
    double columnTotal = 0;
    for (Integer r = 1; r <= rows; ++r) {
      columnCount += static_cast<Integer>(count(r, k));
      columnTotal += sum(r, k);
    }
    EXPECT_EQ(t.ColumnCount[static_cast<std::size_t>(k)], columnCount);
    EXPECT_DOUBLE_EQ(t.ColumnTotal[static_cast<std::size_t>(k)], columnTotal);
    if (columnCount > 0) ++shownColumns;
  }
  EXPECT_EQ(t.Total, total);
  // Totals are added cell by cell here, which may round differently from adding observation by
  // observation, hence the comparison within a few units in the last place.
  EXPECT_DOUBLE_EQ(t.TotalSum, totalSum);
  EXPECT_DOUBLE_EQ(t.TotalSSQ, totalSsq);
  EXPECT_EQ(t.MaxCount, maxCount);
  EXPECT_DOUBLE_EQ(t.MaxSum, maxSum);
  EXPECT_DOUBLE_EQ(t.MaxMean, maxMean);
  EXPECT_EQ(t.Rows, shownRows);
  EXPECT_EQ(t.Columns, shownColumns);
}

TEST(TwoWayTable, WithoutAContinuousVariableEveryObservationWeighsOne) {
  auto data = OpenData(kData);
  TwoWayTable t;
  // The last argument is the continuous variable; 0 stands for none, and then sum and sum of
  // squares both equal the count.
  t.TwoWayTableData(*data, data->CategoricalID("A"), data->CategoricalID("B"), 0);
  EXPECT_EQ(t.Row, (std::vector<String>{"", "a", "b", "c"}));
  EXPECT_EQ(t.Column, (std::vector<String>{"", "p", "q"}));
  // Observations with an empty A or B are passed over; c keeps its row.
  ExpectTable(t, {{"a", "p", 3, 3, 3, 1}, {"a", "q", 2, 2, 2, 1}, {"b", "p", 2, 2, 2, 1}, {"b", "q", 1, 1, 1, 1}});
  // Ten observations less the one without B and the one without A.
  EXPECT_EQ(t.Total, 8);
  EXPECT_EQ(t.Rows, 2);
  EXPECT_EQ(t.MaxMean, 1);
}

TEST(TwoWayTable, AContinuousVariableIsSummedAndItsMissingValuesLeftOut) {
  auto data = OpenData(kData);
  TwoWayTable t;
  // For (a, p) the values 1.5 and 2.5 give the sum 4, the squares 2.25 + 6.25 = 8.5 and the mean
  // 2.
  t.TwoWayTableData(*data, data->CategoricalID("A"), data->CategoricalID("B"), data->ContinuousID("x"));
  // The third observation (a, p) has no x and is counted nowhere; the cells
  // of b are negative, so neither the largest sum nor mean comes from them.
  ExpectTable(t, {{"a", "p", 2, 4, 8.5, 2},
                  {"a", "q", 2, 2.5, 4.25, 1.25},
                  {"b", "p", 2, -1.5, 1.25, -0.75},
                  {"b", "q", 1, -2, 4, -2}});
  // One fewer than without x: the observation whose x is missing drops out of the counts as well
  // as the sums.
  EXPECT_EQ(t.Total, 7);
  EXPECT_DOUBLE_EQ(t.TotalSum, 3);
  EXPECT_DOUBLE_EQ(t.TotalSSQ, 18);
}

TEST(TwoWayTable, AllNegativeSumsLeaveTheMaximaAtZero) {
  auto data = OpenData("A,B,x\na,p,-1\na,q,-2\nb,p,-3\n");
  TwoWayTable t;
  t.TwoWayTableData(*data, 1, 2, data->ContinuousID("x"));
  // The cell sums are -1, -2 and -3, so the largest is below the starting value 0. MaxCount is not
  // affected and still reads 1.
  EXPECT_EQ(t.MaxSum, 0);
  EXPECT_EQ(t.MaxMean, 0);
  EXPECT_EQ(t.MaxCount, 1);
  EXPECT_DOUBLE_EQ(t.TotalSum, -6);
}

TEST(TwoWayTable, OnlyObservationsInsideTheSliceCount) {
  auto data = OpenData(kData);
  AnalysisTest::TickSlice slice("G", {"g2"});
  data->AddSlice(&slice);
  // The table sees a changed slice only after UpdateSliced, so it follows both AddSlice and each
  // SetTicked.
  data->UpdateSliced();
  TwoWayTable t;
  t.TwoWayTableData(*data, data->CategoricalID("A"), data->CategoricalID("B"), 0);
  ExpectTable(t, {{"a", "p", 1, 1, 1, 1}, {"a", "q", 1, 1, 1, 1}, {"b", "p", 1, 1, 1, 1}, {"b", "q", 1, 1, 1, 1}});

  // With no level ticked no observation is inside the slice, yet the table must still have its
  // grids and labels for ExpectTable to walk through.
  slice.SetTicked({});
  data->UpdateSliced();
  TwoWayTable none;
  none.TwoWayTableData(*data, data->CategoricalID("A"), data->CategoricalID("B"), data->ContinuousID("x"));
  ExpectTable(none, {});
  EXPECT_EQ(none.Total, 0);
  // The slice is a local declared after data and is destroyed first, so it is taken off the data
  // set before that happens.
  data->RemoveSlice(slice.ChildID);
}

TEST(TwoWayTable, TheSameVariableTwiceFillsTheDiagonal) {
  auto data = OpenData(kData);
  const Integer a = data->CategoricalID("A");
  TwoWayTable t;
  t.TwoWayTableData(*data, a, a, 0);
  // The observation with c and no B counts here, because only A has to have a value: 5 + 3 + 1 =
  // 9.
  ExpectTable(t, {{"a", "a", 5, 5, 5, 1}, {"b", "b", 3, 3, 3, 1}, {"c", "c", 1, 1, 1, 1}});
  EXPECT_EQ(t.Rows, 3);
  EXPECT_EQ(t.Columns, 3);
}

TEST(TwoWayTable, FillingAgainGivesTheSameTable) {
  auto data = OpenData(kData);
  TwoWayTable t;
  t.TwoWayTableData(*data, 1, 2, data->ContinuousID("x"));
  // The second fill must start from cleared cells; if it added to the first, (a, p) would hold 4
  // observations instead of 2.
  t.TwoWayTableData(*data, 1, 2, data->ContinuousID("x"));
  ExpectTable(t, {{"a", "p", 2, 4, 8.5, 2},
                  {"a", "q", 2, 2.5, 4.25, 1.25},
                  {"b", "p", 2, -1.5, 1.25, -0.75},
                  {"b", "q", 1, -2, 4, -2}});
}

TEST(TwoWayTable, ByGroupCountsOneLevelOfAThirdVariable) {
  auto data = OpenData(kData);
  const Integer a = data->CategoricalID("A"), b = data->CategoricalID("B"), g = data->CategoricalID("G");
  const Integer g1 = data->GroupID(g, "g1");
  TwoWayTable t;
  // Six observations are in g1, but one lacks A and one lacks B, which leaves four. The cells are
  // checked singly because ExpectTable also reads the squares, which a fill by group does not
  // make.
  t.TwoWayTableDataByGroup(*data, a, b, 0, g, g1);
  EXPECT_EQ(t.Counts.Cell(IndexOf(t.Row, "a"), IndexOf(t.Column, "p")), 2);
  EXPECT_EQ(t.Counts.Cell(IndexOf(t.Row, "a"), IndexOf(t.Column, "q")), 1);
  EXPECT_EQ(t.Counts.Cell(IndexOf(t.Row, "b"), IndexOf(t.Column, "p")), 1);
  EXPECT_EQ(t.Counts.Cell(IndexOf(t.Row, "b"), IndexOf(t.Column, "q")), 0);
  EXPECT_EQ(t.Total, 4);
  EXPECT_EQ(t.RowCount[1] + t.RowCount[2] + t.RowCount[3], 4);
  EXPECT_EQ(t.SSQs.Rows, 0);  // not filled by this operation
  EXPECT_EQ(t.TotalSum, 0);

  // Group 0: no restriction, the same counts as the whole table.
  TwoWayTable all;
  all.TwoWayTableDataByGroup(*data, a, b, 0, 0, 0);
  EXPECT_EQ(all.Total, 8);
  // Below 0: nothing.
  TwoWayTable nothing;
  nothing.TwoWayTableDataByGroup(*data, a, b, 0, -1, 0);
  EXPECT_EQ(nothing.Total, 0);
  EXPECT_EQ(nothing.Rows, 0);
  // The labels are set even when nothing is counted, so levels can still be looked up.
  EXPECT_EQ(nothing.Row, (std::vector<String>{"", "a", "b", "c"}));
}

TEST(TwoWayTable, ByGroupTotalCountsObservationsWithAContinuousVariable) {
  // Two observations of 0.5 in one cell: the total is 2 observations, not
  // the truncated sum of their values.
  auto data = OpenData("A,B,x,G\na,p,0.5,g\na,p,0.5,g\nb,q,7.25,h\n");
  TwoWayTable t;
  t.TwoWayTableDataByGroup(*data, 1, 2, data->ContinuousID("x"), data->CategoricalID("G"),
                           data->GroupID(data->CategoricalID("G"), "g"));
  EXPECT_EQ(t.Total, 2);
  EXPECT_DOUBLE_EQ(t.Sums.Cell(IndexOf(t.Row, "a"), IndexOf(t.Column, "p")), 1.0);
  EXPECT_EQ(t.Counts.Cell(IndexOf(t.Row, "a"), IndexOf(t.Column, "p")), 2);
  // The 7.25 belongs to group h; if it were let in, it would be the largest sum.
  EXPECT_DOUBLE_EQ(t.MaxSum, 1.0);
  EXPECT_EQ(t.MaxCount, 2);
}

TEST(TwoWayTable, VariableNumbersThatNameNoVariableCountNothing) {
  auto data = OpenData(kData);
  // A 0 is valid only as the third number, where it means no continuous variable. As a factor it
  // names nothing, and an unknown continuous variable empties the table rather than falling back
  // to plain counts.
  for (auto [r, c, x] : std::vector<std::tuple<Integer, Integer, Integer>>{{0, 1, 0}, {1, 99, 0}, {-3, 2, 0}, {1, 2, 99}}) {
    TwoWayTable t;
    t.TwoWayTableData(*data, r, c, x);
    EXPECT_EQ(t.Total, 0) << r << " " << c << " " << x;
    EXPECT_EQ(t.Rows, 0);
    EXPECT_EQ(t.Columns, 0);
  }
}

// Two variables of 1,100 and 1,200 levels: more cells than are counted in
// full arrays. Each cell holds what its observations add up to in the order
// they come, bit for bit, and the empty cells read 0.
TEST(TwoWayTable, ATableOfMoreCellsThanObservationsHoldsItsFilledCellsExactly) {
  String text = "A,B,x\n";
  struct Key {
    String row, column;
    // std::map needs a strict order; the row is compared first, then the column.
    bool operator<(const Key& o) const { return std::tie(row, column) < std::tie(o.row, o.column); }
  };
  struct Expected {
    double count = 0, sum = 0, ssq = 0;
  };
  std::map<Key, Expected> cells;
  double totalSum = 0;
  for (int i = 0; i < 6000; ++i) {
    // 1,500 cells of four observations each.
    const int j = i % 1500;
    // 7 shares no factor with 1100, nor 13 with 1200, so every level occurs. Two values of j give
    // the same pair only if they differ by a multiple of 13,200, so the 1,500 cells are distinct.
    const String row = "r" + std::to_string(j * 7 % 1100), column = "c" + std::to_string(j * 13 % 1200);
    char value[32];
    std::snprintf(value, sizeof value, "%.3f", (i % 17) * 0.1 - 0.55 + i * 1e-3);
    text += row + "," + column + "," + value + "\n";
    Expected& e = cells[{row, column}];
    // The expected sums use the number read back from the three-decimal text, as the data set
    // does; the unrounded value would break the exact comparisons below.
    const double read = std::strtod(value, nullptr);
    e.count += 1;
    e.sum += read;
    e.ssq += read * read;
    totalSum += read;
  }
  auto data = OpenData(text);
  TwoWayTable t;
  t.TwoWayTableData(*data, data->CategoricalID("A"), data->CategoricalID("B"), data->ContinuousID("x"));
  ASSERT_EQ(t.Counts.Rows, 1100);
  ASSERT_EQ(t.Counts.Columns, 1200);
  // Only 1,500 of the 1,320,000 cells hold anything.
  EXPECT_EQ(t.Counts.Filled(), 1500u);
  EXPECT_EQ(t.Total, 6000);
  // Exact equality holds only if both sides add in the same order, since floating-point addition
  // depends on it. Adding the cell sums instead could change the last bits.
  EXPECT_EQ(t.TotalSum, totalSum) << "summed in the observations' order";
  for (const auto& [key, e] : cells) {
    const Integer r = IndexOf(t.Row, key.row), c = IndexOf(t.Column, key.column);
    EXPECT_EQ(t.Counts.Cell(r, c), e.count);
    EXPECT_EQ(t.Sums.Cell(r, c), e.sum);
    EXPECT_EQ(t.SSQs.Cell(r, c), e.ssq);
    EXPECT_EQ(t.Means.Cell(r, c), e.sum / e.count);
  }
  // The margins add the cells along the rows and down the columns.
  Integer counted = 0;
  for (Integer r = 1; r <= 1100; ++r) {
    double along = 0;
    // The row's total must match to the last bit, so it is added up in the order RowColumns gives.
    for (Integer c : t.Sums.RowColumns(r)) along += t.Sums.Cell(r, c);
    EXPECT_EQ(t.RowTotal[static_cast<std::size_t>(r)], along);
    counted += t.RowCount[static_cast<std::size_t>(r)];
  }
  EXPECT_EQ(counted, 6000);
  // Row r0 comes only from j = 0 and j = 1100, which fall in c0 and c1100 (14,300 modulo 1,200),
  // so r0 by c1 is empty although both levels exist.
  EXPECT_EQ(t.Counts.Cell(IndexOf(t.Row, "r0"), IndexOf(t.Column, "c1")), 0) << "an empty cell";
  // The same cells by group (here every observation's group) as without.
  TwoWayTable byGroup;
  byGroup.TwoWayTableDataByGroup(*data, data->CategoricalID("A"), data->CategoricalID("B"), data->ContinuousID("x"), 0, 0);
  EXPECT_EQ(byGroup.Counts.Filled(), cells.size());
  EXPECT_EQ(byGroup.ColumnTotal, t.ColumnTotal);
  EXPECT_EQ(byGroup.SSQs.Filled(), 0u) << "no squares by group";
}

}  // namespace
