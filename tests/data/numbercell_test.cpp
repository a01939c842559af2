/*
 * Checks that cells of text are told apart as numbers or not, and that their values agree with
 * Platform::TextToNumber. A table of fixed cases pins the accepted forms, and random cells from
 * fixed seeds then compare the separate test and conversion with the library's conversion and with
 * ParseNumberCell, which does both in one pass and also gives a key. The conversion is called just
 * for cells that passed the number test.
 */
#include "data/numbercell.h"

#include <cmath>
#include <map>
#include <random>

#include <gtest/gtest.h>

#include "platform/numtext.h"

namespace numbercell_test {

struct NumberCase {
  const char* cell;
  bool number;
  // Not read when number is false, so the 0 in those cases is a filler.
  double value;  // when a number
};

class NumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberTest, TheConventionsNumberTest) {
  const NumberCase& c = GetParam();
  EXPECT_EQ(IsNumberCell(c.cell), c.number) << '"' << c.cell << '"';
  if (c.number) {
    // Compared with ==, under which -0.0 equals 0.0: the case "-1e-400" checks that the value
    // underflows to zero, not the sign of that zero.
    EXPECT_EQ(NumberCellValue(c.cell), c.value) << '"' << c.cell << '"';
    EXPECT_EQ(NumberCellValue(c.cell), Platform::TextToNumber(c.cell)) << '"' << c.cell << '"';
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumberTest,
    ::testing::Values(NumberCase{"0", true, 0}, NumberCase{"17", true, 17}, NumberCase{"-3", true, -3},
                      NumberCase{"+2.5", true, 2.5}, NumberCase{".5", true, 0.5}, NumberCase{"5.", true, 5},
                      NumberCase{"007", true, 7},
                      // Exponent forms are numbers.
                      NumberCase{"1e12", true, 1e12}, NumberCase{"2.5E-3", true, 2.5e-3}, NumberCase{"-4e+2", true, -400},
                      NumberCase{".5e1", true, 5}, NumberCase{"5.e-1", true, 0.5}, NumberCase{"1e400", true, HUGE_VAL},
                      NumberCase{"-1e-400", true, -0.0}, NumberCase{"12345678901234567e3", true, 12345678901234567e3},
                      // A lone sign or point is no number, nor is a second point or a bare exponent.
                      NumberCase{"-", false, 0}, NumberCase{"+", false, 0}, NumberCase{".", false, 0},
                      NumberCase{"-.", false, 0}, NumberCase{"1.2.3", false, 0}, NumberCase{"1e", false, 0},
                      NumberCase{"1e+", false, 0}, NumberCase{"e5", false, 0}, NumberCase{"-e5", false, 0},
                      NumberCase{".e5", false, 0}, NumberCase{"1e5.5", false, 0}, NumberCase{"1e5e5", false, 0},
                      NumberCase{"3.14159265358979", true, 3.14159265358979},
                      NumberCase{" 1", false, 0},      // no blanks
                      NumberCase{"1 ", false, 0}, NumberCase{"1,5", false, 0}, NumberCase{"abc", false, 0},
                      NumberCase{"0.25x", false, 0}, NumberCase{"*", false, 0}, NumberCase{"", false, 0},
                      NumberCase{"Inf", false, 0}, NumberCase{"NaN", false, 0}, NumberCase{"--1", false, 0},
                      NumberCase{"1-", false, 0}, NumberCase{"\xd9\xa3", false, 0}));  // an Arabic-Indic digit

TEST(NumberCell, AgreesWithTheTextToNumberConversionOnRandomCells) {
  std::mt19937 gen(7);
  const char alphabet[] = "0123456789.+-eE";
  // The alphabet has 15 characters, so pick stops at 14 to leave out the terminating null; a
  // changed alphabet needs a changed bound.
  std::uniform_int_distribution<int> len(1, 25), pick(0, 14);
  for (int k = 0; k < 20000; ++k) {
    std::string cell;
    const int n = len(gen);
    for (int j = 0; j < n; ++j) cell.push_back(alphabet[pick(gen)]);
    // Many random strings, such as "+-3" or "1.2.", are no numbers and have no value to compare.
    if (!IsNumberCell(cell)) continue;
    const double mine = NumberCellValue(cell), theirs = Platform::TextToNumber(cell);
    EXPECT_TRUE(mine == theirs || (std::isnan(mine) && std::isnan(theirs))) << cell;
  }
}

TEST(NumberCell, HugeAndTinyDigitRuns) {
  // 400 nines are about 1e400, past the largest double of about 1.8e308, so the value becomes
  // infinite.
  EXPECT_EQ(NumberCellValue(std::string(400, '9')), HUGE_VAL);
  EXPECT_EQ(NumberCellValue("-" + std::string(400, '9')), -HUGE_VAL);
  // 400 zeros after the point, then a digit: far below the smallest double.
  EXPECT_EQ(NumberCellValue("0." + std::string(400, '0') + "1"), 0.0);
}



TEST(NumberCell, OnePassParseAgreesAndItsKeyTellsTextsApart) {
  std::mt19937 gen(11);
  const char alphabet[] = "0123456789.+-xe";
  // Lengths start at 0 here, so the empty cell is drawn too.
  std::uniform_int_distribution<int> len(0, 20), pick(0, 14);
  std::map<std::uint64_t, std::string> byKey;
  for (int k = 0; k < 50000; ++k) {
    std::string cell;
    const int n = len(gen);
    for (int j = 0; j < n; ++j) cell.push_back(alphabet[pick(gen)]);
    double value = -1;
    std::uint64_t key = 0;
    const bool number = ParseNumberCell(cell, value, key);
    ASSERT_EQ(number, IsNumberCell(cell)) << cell;
    if (!number) continue;
    ASSERT_EQ(value, NumberCellValue(cell)) << cell;
    // A key of 0 means the number has none, so many texts may share it.
    if (key == 0) continue;
    auto [it, added] = byKey.emplace(key, cell);
    // The same text may be drawn twice and find its own key again; two different texts under one
    // key fail, even when equal in value, as "1.5" and "1.50" are.
    ASSERT_TRUE(added || it->second == cell) << cell << " and " << it->second;
  }
  // Without this, a parser that gave 0 for every key would pass the loop unchecked.
  EXPECT_GT(byKey.size(), 1000u);
}


}  // namespace
