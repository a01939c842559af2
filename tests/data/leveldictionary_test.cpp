#include "data/leveldictionary.h"

#include <string>

#include <gtest/gtest.h>

#include "data/numbercell.h"

namespace {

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

}  // namespace
