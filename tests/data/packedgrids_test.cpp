#include "data/packedgrids.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace packedgrids_test {

// Codes of every width, each cell written and read back, with its neighbours
// left as they were: a code that spills over a byte or a word boundary must
// not touch the next one.
class PackedCodesWidth : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(PackedCodesWidth, EveryCodeReadsBackAndLeavesItsNeighbours) {
  const std::uint32_t largest = GetParam();
  const Integer n = 1000;
  PackedCodes codes;
  codes.Resize(3, n);
  EXPECT_EQ(codes.Rows(), 3);
  EXPECT_EQ(codes.Columns(), n);
  codes.Prepare(2, largest);
  std::vector<std::int32_t> expected(n + 1, 0);
  for (Integer i = 1; i <= n; ++i) {
    expected[i] = static_cast<std::int32_t>((static_cast<std::uint64_t>(i) * 2654435761u) % (std::uint64_t{largest} + 1));
    codes.Set(2, i, expected[i]);
  }
  codes.Set(2, n, static_cast<std::int32_t>(largest));
  expected[n] = static_cast<std::int32_t>(largest);
  for (Integer i = 1; i <= n; i += 7) {  // rewrite some in place
    expected[i] = static_cast<std::int32_t>(largest - expected[i]);
    codes.Set(2, i, expected[i]);
  }
  for (Integer i = 0; i <= n; ++i) ASSERT_EQ(codes(2, i), expected[i]) << "largest " << largest << ", cell " << i;
  for (Integer i = 0; i <= n; ++i) {
    ASSERT_EQ(codes(1, i), 0);  // never prepared
    ASSERT_EQ(codes(3, i), 0);
  }
}

// A row written in turn reads as the same row written cell by cell.
TEST_P(PackedCodesWidth, ARowWrittenInTurnReadsAsWrittenCellByCell) {
  const std::uint32_t largest = GetParam();
  for (const Integer n : {Integer{1}, Integer{63}, Integer{64}, Integer{1000}}) {
    PackedCodes inTurn, byCell;
    inTurn.Resize(2, n);
    byCell.Resize(2, n);
    inTurn.Prepare(1, largest);
    byCell.Prepare(1, largest);
    PackedCodes::RowWriter writer(inTurn, 1);
    const Integer written = n - n / 3;  // the cells after stay 0
    for (Integer i = 0; i <= written; ++i) {
      const auto code = static_cast<std::uint32_t>((static_cast<std::uint64_t>(i) * 40503u + 7) % (std::uint64_t{largest} + 1));
      writer.Put(code);
      byCell.Set(1, i, static_cast<std::int32_t>(code));
    }
    writer.Finish();
    for (Integer i = 0; i <= n; ++i) ASSERT_EQ(inTurn(1, i), byCell(1, i)) << largest << " " << n << " " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, PackedCodesWidth,
                         ::testing::Values(1u, 2u, 3u, 7u, 255u, 256u, 1000u, 65535u, 65536u, 1u << 20, 2147483647u));

TEST(PackedCodes, AWiderCodeWidensTheRowAndKeepsTheOthers) {
  PackedCodes codes;
  codes.Resize(1, 200);
  codes.Prepare(1, 3);
  for (Integer i = 1; i <= 200; ++i) codes.Set(1, i, static_cast<std::int32_t>(i % 4));
  codes.Set(1, 100, 70000);
  for (Integer i = 1; i <= 200; ++i) ASSERT_EQ(codes(1, i), i == 100 ? 70000 : i % 4) << i;
  // Preparing again clears the row, whatever it held.
  codes.Prepare(1, 70000);
  for (Integer i = 0; i <= 200; ++i) ASSERT_EQ(codes(1, i), 0);
}

TEST(PackedCodes, ACopyHoldsItsOwnCodes) {
  PackedCodes a;
  a.Resize(2, 10);
  a.Prepare(1, 5);
  a.Set(1, 4, 5);
  PackedCodes b = a;
  a.Set(1, 4, 2);
  EXPECT_EQ(b(1, 4), 5);
  PackedCodes c;
  c = b;
  b = PackedCodes();
  EXPECT_EQ(c(1, 4), 5);
  EXPECT_EQ(c(2, 4), 0);
}

TEST(FlagGrid, FlagsAreSetAndClearedOneAtATime) {
  FlagGrid flags(2, 130);
  for (Integer i = 0; i <= 130; ++i) ASSERT_EQ(flags(1, i), 0);
  for (Integer i = 0; i <= 130; i += 3) flags.Set(2, i, true);
  flags.Set(2, 63, true);
  flags.Set(2, 63, false);
  for (Integer i = 0; i <= 130; ++i) {
    ASSERT_EQ(flags(2, i), i % 3 == 0 && i != 63 ? 1 : 0) << i;
    ASSERT_EQ(flags(1, i), 0) << i;
  }
  flags.Resize(1, 70, 1);
  for (Integer i = 0; i <= 70; ++i) ASSERT_EQ(flags(1, i), 1) << i;
}

// Rows, and parts of a row that start at a multiple of 64, are written on
// threads at once without losing a flag.
TEST(FlagGrid, ThreadsFillRowsAndWordAlignedParts) {
  constexpr Integer n = 100000;
  FlagGrid flags(4, n);
  std::vector<std::thread> threads;
  for (Integer row = 1; row <= 4; ++row)
    for (Integer part = 0; part < 4; ++part)
      threads.emplace_back([&flags, row, part] {
        const Integer from = part == 0 ? 1 : part * 64 * 390;
        const Integer until = part == 3 ? n : (part + 1) * 64 * 390 - 1;
        for (Integer i = from; i <= until; ++i) flags.Set(row, i, (i + row) % 5 != 0);
      });
  for (std::thread& t : threads) t.join();
  for (Integer row = 1; row <= 4; ++row)
    for (Integer i = 1; i <= n; ++i) ASSERT_EQ(flags(row, i), (i + row) % 5 != 0 ? 1 : 0) << row << " " << i;
}

}  // namespace
