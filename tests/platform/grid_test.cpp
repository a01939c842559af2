#include "platform/grid.h"
#include "platform/memory.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace grid_test {

// A grid large enough to take a block of its own from the system, and its
// zeros skipped because such a block comes zeroed: a grid filled and then
// resized must still read its new fill everywhere, whatever its old memory held.
TEST(TypedGrid, ResizingGivesTheFillEverywhereWhateverTheGridHeldBefore) {
  const Integer rows = 3, columns = 500000;  // 12 MB of doubles
  Grid<Double> g(rows, columns, 0.0);
  for (Integer r = 0; r <= rows; ++r)
    for (Integer c = 0; c <= columns; c += 997) EXPECT_EQ(g(r, c), 0.0);
  for (Integer r = 0; r <= rows; ++r)
    for (Integer c = 0; c <= columns; ++c) g(r, c) = 5.5;

  struct Case {
    Integer rows, columns;
    Double fill;
  };
  for (const Case& k : {Case{rows, columns, 0.0}, Case{rows, columns, -0.0}, Case{rows, columns, 2.0},
                        Case{2, columns, 0.0}, Case{4, 10, 0.0}}) {
    g.Resize(k.rows, k.columns, k.fill);
    ASSERT_EQ(g.Rows(), k.rows);
    ASSERT_EQ(g.Columns(), k.columns);
    Integer wrong = 0;
    for (Integer r = 0; r <= k.rows; ++r)
      for (Integer c = 0; c <= k.columns; ++c)
        wrong += g(r, c) != k.fill || std::signbit(g(r, c)) != std::signbit(k.fill) ? 1 : 0;
    EXPECT_EQ(wrong, 0) << k.rows << " x " << k.columns << " of " << k.fill;
    for (Integer r = 0; r <= k.rows; ++r)
      for (Integer c = 0; c <= k.columns; ++c) g(r, c) = 7.25;
  }

  Grid<char> flags(2, 9000000, 0);  // 27 MB of flags
  flags(2, 9000000) = 1;
  flags.Resize(2, 9000000, 0);
  EXPECT_EQ(flags(2, 9000000), 0);
  EXPECT_EQ(flags(1, 4500000), 0);
}

// A zero grid sized with room for more rows writes none of its memory: its
// pages stay the system's fresh ones until used, and rows added into the
// room move nothing and read as zero.
TEST(TypedGrid, RoomTakenWithAZeroGridWritesNoneOfIt) {
  const Integer rows = 8, columns = 1000000;  // 72 MB of doubles
  const Integer before = Platform::CurrentMemory().Resident;
  Grid<Double> g;
  g.Resize(rows, columns, 0.0, rows + 4);
  const Integer grown = Platform::CurrentMemory().Resident - before;
  EXPECT_LT(grown, Integer{8} << 20) << "bytes made resident by sizing a 72 MB grid";
  const Double* first = &g(0, 0);
  for (int k = 1; k <= 4; ++k) g.AddRow();
  EXPECT_EQ(&g(0, 0), first);
  EXPECT_EQ(g.Rows(), rows + 4);
  EXPECT_EQ(g(rows + 4, columns), 0.0);
}

// A value for each cell, unlike its neighbours' and never T().
template <typename T>
T CellValue(Integer r, Integer c) {
  if constexpr (std::is_same_v<T, char>) return static_cast<char>(1 + (r * 7 + c) % 120);
  else return static_cast<T>(r) * 1000003.0 + static_cast<T>(c) + 0.5;
}

// How many cells of g differ from what a grid made whole at its size holds:
// the first `written` rows each cell's own value, the rows after T().
template <typename T>
Integer WrongCells(const Grid<T>& g, Integer written) {
  Integer wrong = 0;
  for (Integer r = 0; r <= g.Rows(); ++r)
    for (Integer c = 0; c <= g.Columns(); ++c) wrong += g(r, c) != (r <= written ? CellValue<T>(r, c) : T()) ? 1 : 0;
  return wrong;
}

// Rows added one at a time, within the room a grid was sized with and past
// it, once, or many times over (the block then moved more than once, and a
// small one growing into one of its own mapping): every cell held keeps its
// value, every added one reads T(), as in a grid made whole at the size;
// and so again when the grid had held larger rows of another value before.
template <typename T>
void GrowsAsIfMadeWhole() {
  struct Case {
    const char* what;
    Integer rows, columns, room, added;
    bool zeroFill, largerBefore;
  };
  // 100000 columns: rows of 800 KB of doubles, 100 KB of flags.
  const Case cases[] = {
      {"empty, one row added", 0, 0, 0, 1, true, false},
      {"one row, past no room", 1, 5, 0, 1, false, false},
      {"room exactly used", 3, 7, 6, 3, true, false},
      {"room used and one more", 3, 7, 6, 4, true, false},
      {"many times past the room", 2, 7, 3, 40, true, false},
      {"large rows, room exactly used", 3, 100000, 5, 2, true, false},
      {"large rows, room used and one more", 3, 100000, 5, 3, true, false},
      {"large rows, many times past the room", 2, 100000, 3, 16, true, false},
      {"large rows of a non-zero fill, many times past", 2, 100000, 0, 12, false, false},
      {"after larger rows, within the block", 2, 100000, 0, 4, false, true},
      {"after larger rows, past the block", 2, 100000, 0, 12, false, true},
  };
  for (const Case& k : cases) {
    Grid<T> g;
    if (k.largerBefore) {
      g.Resize(k.rows + 6, k.columns, CellValue<T>(1, 1));
      g.Resize(k.rows, k.columns, CellValue<T>(2, 2));
    } else {
      g.Resize(k.rows, k.columns, k.zeroFill ? T() : CellValue<T>(3, 3), k.room);
    }
    for (Integer r = 0; r <= k.rows; ++r)
      for (Integer c = 0; c <= k.columns; ++c) g(r, c) = CellValue<T>(r, c);
    for (Integer a = 1; a <= k.added; ++a) {
      g.AddRow();
      ASSERT_EQ(g.Rows(), k.rows + a) << k.what;
      ASSERT_EQ(g.Columns(), k.columns) << k.what;
    }
    EXPECT_EQ(WrongCells(g, k.rows), 0) << k.what;
    // The added rows are the grid's own: written, they read back.
    for (Integer r = k.rows + 1; r <= g.Rows(); ++r)
      for (Integer c = 0; c <= k.columns; ++c) g(r, c) = CellValue<T>(r, c);
    EXPECT_EQ(WrongCells(g, g.Rows()), 0) << k.what;
    // A copy is whole and apart from the grid it was made from.
    Grid<T> copy = g;
    g(g.Rows(), 0) = T();
    EXPECT_EQ(WrongCells(copy, copy.Rows()), 0) << k.what;
  }
}

TEST(TypedGrid, RowsAddedWithinAndPastTheRoomReadAsInAGridMadeWhole) {
  GrowsAsIfMadeWhole<Double>();
  GrowsAsIfMadeWhole<char>();
}

// A grid grown past its room writes none of the rows it held, nor the rows
// it adds: no copy of a data set's grid is held beside it or written, and
// the memory of a row is taken where the row is filled.
TEST(TypedGrid, GrowingPastTheRoomWritesNoneOfTheRowsHeld) {
  const Integer rows = 8, columns = 1000000;  // 72 MB of doubles
  Grid<Double> g;
  g.Resize(rows, columns, 0.0, rows + 1);
  g(1, 1) = 2.5;
  g(rows, columns) = 4.5;
  const Integer before = Platform::CurrentMemory().Resident;
  for (int k = 1; k <= 3; ++k) g.AddRow();
  const Integer grown = Platform::CurrentMemory().Resident - before;
  EXPECT_LT(grown, Integer{8} << 20) << "bytes made resident by adding 3 rows of 8 MB past the room of one";
  EXPECT_EQ(g(1, 1), 2.5);
  EXPECT_EQ(g(rows, columns), 4.5);
  EXPECT_EQ(g(rows + 3, columns), 0.0);
}

// Cells written one at a time in a zero grid, the grid made smaller with
// another fill, then a row added: the new row is all T(), not what the
// larger grid held there.
TEST(TypedGrid, ARowAddedAfterAShrinkHoldsNothingTheLargerGridHeld) {
  Grid<Double> g(100, 10);
  for (Integer c = 0; c <= 10; ++c) g(6, c) = 7;
  g.Resize(5, 10, 1.0);
  g.AddRow();
  ASSERT_EQ(g.Rows(), 6);
  for (Integer c = 0; c <= 10; ++c) EXPECT_EQ(g(6, c), 0.0) << "column " << c;
  for (Integer c = 0; c <= 10; ++c) EXPECT_EQ(g(5, c), 1.0) << "column " << c;
}

}  // namespace
