#include "data/leveldictionary.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/numbercell.h"

namespace leveldictionary_test {

// Interns cell as the columns do: a number cell by its key, any other text
// by the text.
std::uint32_t InternCell(LevelDictionary& d, const std::string& cell) {
  Double value = 0;
  std::uint64_t key = 0;
  ParseNumberCell(cell, value, key);
  return key ? d.InternKey(key, cell) : d.Intern(cell);
}

std::string CellOf(int k) {
  // Numbers with keys, numbers written in two ways, and texts long and short.
  switch (k % 4) {
    case 0: return std::to_string(k) + ".5";
    case 1: return std::to_string(k) + "e0";  // a number without a key
    case 2: return "level " + std::to_string(k) + " of a text longer than sixteen";
    default: return "t" + std::to_string(k);
  }
}

// A dictionary that let go of its look-ups after the numbering finds every
// text it holds again, by key and by text, and numbers new ones after them.
TEST(LevelDictionary, FinishedNumberingFindsItsTextsAgain) {
  constexpr int kTexts = 6000;  // enough for the look-ups to be let go of
  LevelDictionary d;
  d.Reset(kTexts);
  for (int k = 1; k <= kTexts; ++k) ASSERT_EQ(InternCell(d, CellOf(k)), static_cast<std::uint32_t>(k));
  d.FinishNumbering();
  EXPECT_EQ(d.Count(), kTexts);
  EXPECT_EQ(d.Text(17), CellOf(17));
  for (int k : {1, 2, 3, 4, 4095, 5998, kTexts}) EXPECT_EQ(InternCell(d, CellOf(k)), static_cast<std::uint32_t>(k)) << k;
  EXPECT_EQ(InternCell(d, "1.50"), static_cast<std::uint32_t>(kTexts + 1));  // 1.5 written another way
  EXPECT_EQ(InternCell(d, "new"), static_cast<std::uint32_t>(kTexts + 2));
  EXPECT_EQ(InternCell(d, CellOf(kTexts)), static_cast<std::uint32_t>(kTexts));
  EXPECT_EQ(d.Intern(""), 0u);
  // Finished a second time, after the new texts.
  d.FinishNumbering();
  EXPECT_EQ(InternCell(d, "new"), static_cast<std::uint32_t>(kTexts + 2));
  EXPECT_EQ(InternCell(d, CellOf(2)), 2u);
}

// The numbers widen from one byte to two, three and four as larger ones
// come, keeping those set before; made at a width at once, they read back
// whatever the order they were set in.
TEST(LevelDictionary, NumbersKeepTheirValuesAtEveryWidth) {
  const std::uint32_t numbers[] = {5, 300, 70000, 0xFFFFFF, 0x1234567, 0};
  CellTable table;
  auto read = [&](const LevelDictionary& d) {
    std::vector<std::uint32_t> got;
    d.VisitNumbers(table, 6, [&](Integer, std::uint32_t number) { got.push_back(number); });
    return got;
  };
  LevelDictionary d;
  d.Reset(6);
  for (int i = 0; i < 6; ++i) {
    d.Set(i + 1, numbers[i]);
    std::vector<std::uint32_t> want(std::begin(numbers), std::begin(numbers) + i + 1);
    want.resize(6, 0);
    EXPECT_EQ(read(d), want) << i;
  }
  for (const std::uint32_t largest : {200u, 60000u, 0xFFFFFFu}) {
    LevelDictionary made;
    made.Reset(6);
    made.PrepareFor(largest);
    const std::vector<std::uint32_t> want = {largest, 1, largest - 1, 0, 2, largest};
    for (const int i : {6, 1, 4, 3, 2, 5}) made.Set(i, want[static_cast<std::size_t>(i - 1)]);
    EXPECT_EQ(read(made), want) << largest;
  }
}

}  // namespace
