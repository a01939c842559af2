#include "platform/grid.h"
#include "platform/memory.h"

#include <cmath>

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

}  // namespace
