// The data window's arrays of an entry per column read back every entry as
// written, whatever room they chose: a count past the room first chosen
// widens every entry and loses none, and an index that stops following its
// run holds every entry from then on, the earlier ones as they read.

#include <cstdint>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "data/columnarrays.h"
#include "data/datafile.h"
#include "data/datawindow.h"

namespace columnarrays_test {

TEST(CountArray, ReadsEveryCountAsWrittenWhateverItsRoom) {
  struct Case {
    const char* what;
    Integer most;
    std::vector<Integer> counts;  // written in order to entries 0, 1, ...
  } cases[] = {
      {"a byte each", 3, {0, 3, 1, 2}},
      {"the last count a byte holds", 255, {255, 0, 254}},
      {"two bytes", 300, {256, 299, 0, 300}},
      {"four bytes", 70000, {65536, 70000, 1}},
      {"eight bytes", Integer{1} << 40, {Integer{1} << 40, (Integer{1} << 32) + 5, 7}},
      {"past a byte: wider", 3, {2, 256, 3}},
      {"past two bytes: wider", 300, {300, 65536, 299}},
      {"past four bytes: wider", 3, {1, Integer{1} << 33, 2}},
  };
  for (const Case& c : cases) {
    CountArray a;
    a.assign(c.counts.size() + 1, 0, c.most);
    for (std::size_t k = 0; k < c.counts.size(); ++k) a[k] = c.counts[k];
    for (std::size_t k = 0; k < c.counts.size(); ++k) EXPECT_EQ(a[k], c.counts[k]) << c.what << " entry " << k;
    EXPECT_EQ(a[c.counts.size()], 0) << c.what << ": an entry never written";
  }
}

TEST(CountArray, AddsToAnEntryAndComparesByItsCounts) {
  CountArray a(4, 0), b;
  b.assign(4, 0, 100000);
  a[2] += 200;
  a[2] += 200;  // past a byte
  b[2] = 400;
  EXPECT_EQ(a[2], 400);
  EXPECT_TRUE(a == b) << "the same counts in different room";
  b[3] = 1;
  EXPECT_FALSE(a == b);
  EXPECT_FALSE(a == CountArray(3, 0));
  EXPECT_EQ(CountArray(3, 9)[1], 9);
}

// Each case sets entries (position, value) in order on an index of size
// entries; every read must give what a plain vector given the same sets
// gives, and the index holds no entries while they form one run.
TEST(FoldedIndex, ReadsAsAPlainArrayGivenTheSameEntries) {
  struct Case {
    const char* what;
    std::size_t size;
    std::vector<std::pair<std::size_t, std::int32_t>> sets;
    bool holds;
  } cases[] = {
      {"all zero", 5, {{2, 0}, {4, 0}}, false},
      {"every column a variable", 4, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}, false},
      {"a run after zeros", 5, {{2, 1}, {3, 2}}, false},
      {"a run set again as it reads", 4, {{0, 5}, {1, 6}, {0, 5}}, false},
      {"a gap in the run", 5, {{0, 1}, {1, 2}, {3, 3}}, true},
      {"a step other than one", 4, {{0, 1}, {1, 3}}, true},
      {"an entry before the run", 4, {{2, 1}, {3, 2}, {1, 7}}, true},
      {"a run entry set to zero", 4, {{0, 1}, {1, 2}, {0, 0}}, true},
      {"a run entry changed", 4, {{0, 1}, {1, 2}, {2, 3}, {1, 9}}, true},
  };
  for (const Case& c : cases) {
    FoldedIndex index(c.size);
    std::vector<std::int32_t> plain(c.size, 0);
    for (const auto& [k, value] : c.sets) {
      index.Set(k, value);
      plain[k] = value;
    }
    ASSERT_EQ(index.size(), c.size) << c.what;
    for (std::size_t k = 0; k < c.size; ++k) EXPECT_EQ(index[k], plain[k]) << c.what << " entry " << k;
    EXPECT_EQ(index.HoldsEntries(), c.holds) << c.what;
  }
}

TEST(FoldedIndex, GrowsByAppendingAsAPlainArrayDoes) {
  for (const std::vector<std::int32_t>& appended :
       {std::vector<std::int32_t>{0, 0, 1, 2, 3}, {0, 4, 5, 9, 10}, {0, 0, 0}, {0, 2, 0, 3}}) {
    FoldedIndex index(1);
    for (std::size_t k = 1; k < appended.size(); ++k) index.push_back(appended[k]);
    ASSERT_EQ(index.size(), appended.size());
    for (std::size_t k = 0; k < appended.size(); ++k) EXPECT_EQ(index[k], appended[k]) << "entry " << k;
  }
}

// A table whose columns are text and numbers in turn, so that neither map
// between its columns and variables is one run: each cell still reads as
// its column's variable holds it, and each column's counts are its own.
TEST(FoldedIndex, AMixedTableReadsEachColumnAsItsVariable) {
  DataFiles::ReadResult r = DataFiles::ReadDataText("a\tt\tb\tu\tc\n1\tx\t4\ty\t7\n2\tz\t\tw\t8\n3\tx\t6\tq\t9\n");
  ASSERT_TRUE(r.Opened) << r.Message;
  const auto w = DataWindow::Create(std::move(r.Table), 5);
  ASSERT_EQ(w->ContinuousID("c"), 3);
  EXPECT_EQ(w->Value(w->ContinuousID("a"), 3), 3);
  EXPECT_EQ(w->Value(w->ContinuousID("b"), 3), 6);
  EXPECT_FALSE(w->IsPresent(w->ContinuousID("b"), 2));
  EXPECT_EQ(w->Value(w->ContinuousID("c"), 1), 7);
  EXPECT_EQ(w->Categorical(w->CategoricalID("u"), 2), "w");
  EXPECT_EQ(w->Categorical(w->CategoricalID("t"), 3), "x");
  const std::vector<Integer> values{0, 3, 3, 2, 3, 3};
  for (std::size_t k = 1; k < values.size(); ++k) EXPECT_EQ(w->Values[k], values[k]) << "column " << k;
}

}  // namespace columnarrays_test
