// A list's selected rows kept as runs: adding and removing rows joins and
// splits the runs, and what is asked of the set agrees with a plain set of
// rows through every step.

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "platform/rowset.h"

using Platform::RowSet;

namespace rowset_test {

// Each step sets one row in or out; the set must then hold exactly the
// rows a plain set holds, in the runs it reports.
void ExpectSame(const RowSet& rows, const std::set<Integer>& plain, Integer from, Integer to) {
  EXPECT_EQ(rows.Count(), static_cast<Integer>(plain.size()));
  EXPECT_EQ(rows.First(), plain.empty() ? -1 : *plain.begin());
  std::set<Integer> reported;
  Integer lastEnd = -2;
  rows.ForEachRunIn(from, to, [&](Integer first, Integer last) {
    EXPECT_LE(first, last);
    EXPECT_GT(first, lastEnd + 1) << "runs are apart and in order";
    lastEnd = last;
    for (Integer r = first; r <= last; ++r) reported.insert(r);
  });
  std::set<Integer> expected(plain.lower_bound(from), plain.upper_bound(to));
  EXPECT_EQ(reported, expected);
  for (Integer r = from; r <= to; ++r) EXPECT_EQ(rows.Contains(r), plain.count(r) == 1) << r;
}

TEST(RowSet, JoinsAndSplitsRunsAsRowsComeAndGo) {
  struct Step {
    Integer row;
    bool in;
    bool changes;
  } steps[] = {
      {5, true, true},   {5, true, false},  {7, true, true},  {6, true, true},   // 5..7 joined
      {4, true, true},   {8, true, true},   {6, false, true}, {6, false, false},  // split at 6
      {4, false, true},  {8, false, true},  {5, false, true}, {7, false, true},   // emptied
      {-1, true, false}, {0, true, true},   {1, true, true},  {0, false, true},
  };
  RowSet rows;
  std::set<Integer> plain;
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.row) + (s.in ? " in" : " out"));
    EXPECT_EQ(rows.Set(s.row, s.in), s.changes);
    if (s.row >= 0) {
      if (s.in) plain.insert(s.row);
      else plain.erase(s.row);
    }
    ExpectSame(rows, plain, 0, 12);
  }
}

TEST(RowSet, AgreesWithAPlainSetOverRandomSteps) {
  std::mt19937 random(7);
  RowSet rows;
  std::set<Integer> plain;
  for (int i = 0; i < 3000; ++i) {
    const Integer row = random() % 60;
    const bool in = random() % 3 != 0;
    EXPECT_EQ(rows.Set(row, in), in ? plain.insert(row).second : plain.erase(row) == 1);
  }
  ExpectSame(rows, plain, 0, 70);
  ExpectSame(rows, plain, 13, 41);
  rows.Truncate(30);
  plain.erase(plain.lower_bound(30), plain.end());
  ExpectSame(rows, plain, 0, 70);
}

TEST(RowSet, ARunOfBillionsCostsOneRun) {
  RowSet rows;
  rows.SetOnly(7, 2999999999);
  EXPECT_EQ(rows.Count(), 2999999993);
  EXPECT_TRUE(rows.Set(2000000000, false));
  EXPECT_EQ(rows.Count(), 2999999992);
  EXPECT_FALSE(rows.Contains(2000000000));
  EXPECT_TRUE(rows.Contains(2000000001));
  rows.Truncate(1000);
  EXPECT_EQ(rows.Count(), 993);
  rows.Truncate(0);
  EXPECT_TRUE(rows.Empty());
  EXPECT_EQ(rows.First(), -1);
}

}  // namespace
