/*
 * Checks the index-tracking sorts and the permutation helpers against fixed answers and against
 * slower sorts written here. Arrays are 1-based: slot 0 is a placeholder, and after a sort
 * index[i] is the original position of the value now at place i. Equal keys matter most: up to
 * 16,384 values they must come out in the partition sort's order, above that in stable order.
 * ReferenceQuickSort supplies the expected result for the first, std::stable_sort for the second,
 * and the sort in parts is held to the result of the single sort.
 */
#include "numerics/sorting.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <functional>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using SortingRoutines::DoQuickSort;

namespace sorting_test {

// 1-based arrays from the values given.
std::vector<double> D(std::initializer_list<double> v) {
  // The leading 0 fills slot 0, so D({}) has size 1 and stands for an array of no values; a vector
  // of size 0 is a separate case, tested further down.
  std::vector<double> a{0};
  a.insert(a.end(), v);
  return a;
}
std::vector<Integer> I(std::initializer_list<Integer> v) {
  std::vector<Integer> a{0};
  a.insert(a.end(), v);
  return a;
}

// For each place i, sorted[i] equals input[index[i]]: with input 3, 1, 2 the index 2, 3, 1 says
// that the smallest value came from position 2.
struct TieCase {
  std::vector<double> input;
  std::vector<double> sorted;
  std::vector<Integer> index;
};

class QuickSortTieOrder : public ::testing::TestWithParam<TieCase> {};

// Equal keys come out in the order the partition's exchanges leave them;
// windows that number groups through the sort show exactly this order.
TEST_P(QuickSortTieOrder, FollowsThePartitionScheme) {
  TieCase c = GetParam();
  std::vector<double> values = c.input;
  // Starts with the wrong size and stale entries, so the test fails if the sort relies on what the
  // caller left in the index.
  std::vector<Integer> index{99, 98};
  DoQuickSort(values, index);
  EXPECT_EQ(values, c.sorted);
  EXPECT_EQ(std::vector<Integer>(index.begin() + 1, index.end()),
            std::vector<Integer>(c.index.begin() + 1, c.index.end()));
}

// Only the first case tells the partition order from a stable one: for 2, 1, 2, 1 a stable sort
// would give 2, 4, 1, 3, not 4, 2, 1, 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuickSortTieOrder,
    ::testing::Values(TieCase{D({2, 1, 2, 1}), D({1, 1, 2, 2}), I({4, 2, 1, 3})},
                      TieCase{D({2, 2, 1}), D({1, 2, 2}), I({3, 1, 2})},
                      TieCase{D({3, 1, 2}), D({1, 2, 3}), I({2, 3, 1})},
                      TieCase{D({1, 3, 2, 3, 1}), D({1, 1, 2, 3, 3}), I({1, 5, 3, 2, 4})},
                      TieCase{D({3, 2, 1}), D({1, 2, 3}), I({3, 2, 1})},
                      // No descent: untouched, ties included.
                      TieCase{D({1, 1, 2}), D({1, 1, 2}), I({1, 2, 3})},
                      TieCase{D({4, 4, 4}), D({4, 4, 4}), I({1, 2, 3})},
                      TieCase{D({7}), D({7}), I({1})}, TieCase{D({}), D({}), I({})}));

// A straightforward recursive form of the same partition sort, to compare the
// looped form against on longer input.
void ReferenceQuickSort(std::vector<double>& v, std::vector<Integer>& idx, Integer first,
                        Integer last) {
  // Also ends on empty ranges, which arise when the split lands on either end: m = first gives the
  // range first to first - 1.
  if (first >= last) return;
  // Split is the library's own, so a change in it shifts this reference too; the fixed orders in
  // the TieCase list are what pin the partition itself. The value at m is already in its final
  // place and is left out of both recursive calls.
  Integer m = SortingRoutines::Split(v, idx, first, last);
  ReferenceQuickSort(v, idx, first, m - 1);
  ReferenceQuickSort(v, idx, m + 1, last);
}

// The same arguments give the same data on every platform, since unsigned 64-bit arithmetic wraps.
// Values are whole numbers from 0 to levels - 1, so levels must be positive. The shift keeps the
// upper 31 bits because the low bits of such a generator repeat after short periods.
std::vector<double> LcgValues(Integer n, std::uint64_t seed, int levels) {
  std::vector<double> v(static_cast<std::size_t>(n) + 1, 0.0);
  for (Integer i = 1; i <= n; ++i) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    v[static_cast<std::size_t>(i)] = static_cast<double>((seed >> 33) % static_cast<std::uint64_t>(levels));
  }
  return v;
}

TEST(QuickSortTest, LoopedRecursionKeepsTheTieOrder) {
  // Random data with many, some and hardly any ties, two-level data and
  // descending data (the deepest partitions).
  for (int levels : {2, 3, 50, 1000000, -1}) {
    std::vector<double> a = LcgValues(3000, 17 + static_cast<std::uint64_t>(levels), levels > 0 ? levels : 1);
    // Overwrites the zeros drawn with one level. The values fall from -1 to -999, go back to 0 at
    // i = 1000 and fall again, so each value occurs three times and ties are covered as well.
    if (levels < 0)
      for (std::size_t i = 1; i < a.size(); ++i) a[i] = -static_cast<double>(i % 1000);
    std::vector<double> b = a;
    std::vector<Integer> ia, ib;
    DoQuickSort(a, ia);
    // ReferenceQuickSort only moves the entries it is given, so the index has to hold 1 to 3000
    // beforehand.
    Numerics::IdentityPermutation(3000, ib);
    ReferenceQuickSort(b, ib, 1, 3000);
    EXPECT_EQ(a, b) << levels << " levels";
    EXPECT_EQ(ia, ib) << levels << " levels";
  }
}

TEST(QuickSortTest, ThresholdBetweenTheTwoSorts) {
  // 16,384 values still get the partition sort's tie order; one more value
  // gets the stable order.
  for (Integer n : {16384, 16385}) {
    std::vector<double> a = LcgValues(n, 99, 50);
    std::vector<double> b = a;
    std::vector<Integer> ia, ib;
    DoQuickSort(a, ia);
    Numerics::IdentityPermutation(n, ib);
    if (n == 16384) {
      ReferenceQuickSort(b, ib, 1, n);
    } else {
      // The comparison looks values up in b by original position, so b must stay unsorted until
      // the index is done. With b sorted first, the index would remain 1 to n.
      std::stable_sort(ib.begin() + 1, ib.end(), [&](Integer i, Integer j) {
        return b[static_cast<std::size_t>(i)] < b[static_cast<std::size_t>(j)];
      });
      std::sort(b.begin() + 1, b.end());
    }
    EXPECT_EQ(a, b) << n;
    EXPECT_EQ(ia, ib) << n;
  }
}

TEST(QuickSortTest, LargeInputIsSortedStably) {
  const Integer n = 200000;
  std::vector<double> values = LcgValues(n, 11, 5);
  std::vector<double> original = values;
  std::vector<Integer> index;
  DoQuickSort(values, index);
  ASSERT_EQ(index.size(), values.size());
  for (Integer i = 1; i <= n; ++i) {
    ASSERT_EQ(values[static_cast<std::size_t>(i)], original[static_cast<std::size_t>(index[static_cast<std::size_t>(i)])]);
  }
  for (Integer i = 1; i < n; ++i) {
    ASSERT_LE(values[static_cast<std::size_t>(i)], values[static_cast<std::size_t>(i + 1)]);
    // Rising indices within ties prove stability. With the lookup check above they also show that
    // no position is used twice, as different values cannot come from one position.
    if (values[static_cast<std::size_t>(i)] == values[static_cast<std::size_t>(i + 1)]) {
      ASSERT_LT(index[static_cast<std::size_t>(i)], index[static_cast<std::size_t>(i + 1)]) << "tie at " << i;
    }
  }

  // Strictly descending input, the partition sort's worst case.
  std::vector<double> down(static_cast<std::size_t>(n) + 1, 0.0);
  for (Integer i = 1; i <= n; ++i) down[static_cast<std::size_t>(i)] = static_cast<double>(n - i);
  DoQuickSort(down, index);
  EXPECT_EQ(down[1], 0);
  EXPECT_EQ(index[1], n);
  EXPECT_TRUE(std::is_sorted(down.begin() + 1, down.end()));
}

TEST(QuickSortTest, NotANumberNeverBreaksTheSort) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Compares false with everything: no descent, so nothing moves.
  std::vector<double> v = D({3, nan, 1});
  std::vector<Integer> index;
  DoQuickSort(v, index);
  // Checked element by element because NaN is unequal to itself, so comparing whole vectors would
  // fail even on the right result.
  EXPECT_EQ(v[1], 3);
  EXPECT_TRUE(std::isnan(v[2]));
  EXPECT_EQ(v[3], 1);
  EXPECT_EQ(index, I({1, 2, 3}));

  std::vector<double> big = LcgValues(20000, 3, 7);
  for (Integer i = 1; i <= 20000; i += 97) big[static_cast<std::size_t>(i)] = nan;
  DoQuickSort(big, index);
  auto firstNaN = std::find_if(big.begin() + 1, big.end(), [](double x) { return std::isnan(x); });
  EXPECT_TRUE(std::is_sorted(big.begin() + 1, firstNaN));
  EXPECT_TRUE(std::all_of(firstNaN, big.end(), [](double x) { return std::isnan(x); }));
}

TEST(PermutationTest, DescendingWrapperReversesTheSort) {
  struct Case {
    std::vector<double> in, out;
    std::vector<Integer> index;
  };
  // Ties come out reversed too: 1, 1, 2 gives the index 3, 2, 1, where a stable descending sort
  // would give 3, 1, 2.
  for (const Case& c : {Case{D({5, 3, 5}), D({5, 5, 3}), I({3, 1, 2})},
                        Case{D({1, 1, 2}), D({2, 1, 1}), I({3, 2, 1})},
                        Case{D({1, 2, 3}), D({3, 2, 1}), I({3, 2, 1})}}) {
    std::vector<double> v = c.in;
    std::vector<Integer> index;
    Numerics::PermutationAscending(v, index);
    EXPECT_EQ(v, c.out);
    EXPECT_EQ(index, c.index);
  }
  std::vector<double> empty;
  std::vector<Integer> index;
  Numerics::PermutationAscending(empty, index);
  EXPECT_TRUE(empty.empty());
}

TEST(PermutationTest, CarriedArraysFollowTheSort) {
  std::vector<double> x = D({3, 1, 2}), y = D({30, 10, 20}), z = D({-3, -1, -2});
  Numerics::SortXYZ(x, y, z);
  EXPECT_EQ(x, D({1, 2, 3}));
  EXPECT_EQ(y, D({10, 20, 30}));
  EXPECT_EQ(z, D({-1, -2, -3}));

  x = D({3, 1, 2});
  y = D({30, 10, 20});
  Numerics::SortXY(x, y);
  EXPECT_EQ(y, D({10, 20, 30}));

  // x is set afresh because the previous call left it sorted, and then nothing would move. These
  // keys sort as 4, 2, 1, 3, so the carried array must end up with its entries 4, 2, 1, 3 in that
  // order.
  x = D({2, 1, 2, 1});
  std::vector<bool> flags{false, true, false, false, true};
  Numerics::SortXB(x, flags);
  EXPECT_EQ(flags, (std::vector<bool>{false, true, false, true, false}));

  x = D({2, 1, 2, 1});
  std::vector<Integer> groups = I({20, 10, 21, 11});
  Numerics::SortXG(x, groups);
  EXPECT_EQ(groups, I({11, 10, 20, 21}));
}

TEST(PermutationTest, InvertGivesTheSortedPlace) {
  // Place 1 holds item 4, so entry 4 of the inverse is 1; inverting twice restores the start.
  std::vector<Integer> perm = I({4, 2, 1, 3});
  Numerics::InvertPermutation(perm);
  EXPECT_EQ(perm, I({3, 2, 4, 1}));
  Numerics::InvertPermutation(perm);
  EXPECT_EQ(perm, I({4, 2, 1, 3}));

  // Entries that name no position are ignored rather than written through.
  std::vector<Integer> bad = I({2, 7, -1});
  Numerics::InvertPermutation(bad);
  EXPECT_EQ(bad, I({0, 1, 0}));
  std::vector<double> values = D({1, 2, 3});
  // Place 1 takes old value 3; places 2 and 3 keep theirs, as 0 and 9 name no position. Places
  // past the end of a shorter permutation are kept as well.
  Numerics::PermuteDouble(I({3, 0, 9}), values);
  EXPECT_EQ(values, D({3, 2, 3}));
  Numerics::PermuteDouble(I({2}), values);
  EXPECT_EQ(values, D({2, 2, 3}));
}

TEST(PermutationTest, IdentityAndOneSorts) {
  std::vector<Integer> index{5, 5, 5};
  Numerics::IdentityPermutation(0, index);
  EXPECT_EQ(index.size(), 1u);
  Numerics::IdentityPermutation(3, index);
  EXPECT_EQ(index, I({1, 2, 3}));
  Numerics::IdentityPermutation(-2, index);
  EXPECT_EQ(index.size(), 1u);

  std::vector<double> v = D({3, 1, 4, 1, 5});
  Numerics::OneSortDescending(v);
  EXPECT_EQ(v, D({5, 4, 3, 1, 1}));
  Numerics::OneSort(v);
  EXPECT_EQ(v, D({1, 1, 3, 4, 5}));
  std::vector<double> none;
  Numerics::OneSort(none);
  Numerics::OneSortDescending(none);
  EXPECT_TRUE(none.empty());
}

// Each part on a thread of its own, all at once.
void OnThreads(Integer parts, const std::function<void(Integer)>& task) {
  // Part numbers run from 0 to parts - 1. All threads are joined before returning, so the caller
  // may use the results of every part at once.
  std::vector<std::thread> threads;
  for (Integer k = 0; k < parts; ++k) threads.emplace_back(task, k);
  for (std::thread& t : threads) t.join();
}

// The positions of values(1..n) in the order of one stable sort that puts
// values that are not numbers last.
std::vector<Integer> StableOrder(const std::vector<double>& values) {
  std::vector<std::pair<double, Integer>> keyed;
  for (Integer i = 1; i < static_cast<Integer>(values.size()); ++i) keyed.emplace_back(values[static_cast<std::size_t>(i)], i);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    // Numbers come before NaN and NaNs tie with each other, which keeps their original order. A
    // plain < would make NaN equivalent to every number, and std::stable_sort needs a consistent
    // ordering.
    return !std::isnan(a.first) && (std::isnan(b.first) || a.first < b.first);
  });
  std::vector<Integer> order{0};
  for (const auto& k : keyed) order.push_back(k.second);
  return order;
}

// Sorting in parts on threads gives the one sort's order, equal keys
// included, for any number of parts, whether or not they divide the count.
TEST(PermutationInPartsTest, GivesTheOrderOfTheOneSort) {
  struct Case {
    const char* Why;
    Integer N;
    std::function<double(std::mt19937_64&)> Draw;
    bool Numbers;  // no value that is not a number
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Case> cases{
      {"three levels", 50001, [](std::mt19937_64& g) { return static_cast<double>(g() % 3); }, true},
      {"many ties", 100003, [](std::mt19937_64& g) { return static_cast<double>(g() % 1000) / 8; }, true},
      {"distinct", 16385, [](std::mt19937_64& g) { return std::uniform_real_distribution<double>(-1, 1)(g); }, true},
      {"ties and non-numbers", 30007,
       [nan](std::mt19937_64& g) { return g() % 5 == 0 ? nan : static_cast<double>(g() % 4); }, false},
      // Ascending apart from its non-numbers: no descent, so left as it is.
      {"no descent", 20000, [nan](std::mt19937_64& g) { return g() % 7 == 0 ? nan : 1.0; }, false},
  };
  for (const Case& c : cases) {
    // Seeded anew for each case, so its data do not depend on the cases before it.
    std::mt19937_64 g(7);
    std::vector<double> input{0};
    for (Integer i = 1; i <= c.N; ++i) input.push_back(c.Draw(g));
    std::vector<double> once = input;
    std::vector<Integer> onceIndex;
    Numerics::Permutation(once, onceIndex);
    // StableOrder puts NaN last, while input without a descent keeps its NaNs where they are, so
    // the two need not agree.
    if (c.Numbers) {
      ASSERT_EQ(onceIndex, StableOrder(input)) << c.Why;
    }
    // For 50001 values, 3 and 7 parts divide evenly, while 2, 8 and 13 leave remainders of 1, 1
    // and 3.
    for (Integer parts : {2, 3, 7, 8, 13}) {
      SCOPED_TRACE(testing::Message() << c.Why << ", " << parts << " parts");
      std::vector<double> values = input;
      std::vector<Integer> index{5, 5};
      Numerics::PermutationInParts(values, index, parts, OnThreads);
      EXPECT_EQ(index, onceIndex);
      // Two NaNs count as equal here, and a single total avoids one failure message per element.
      std::size_t differing = 0;
      for (std::size_t i = 1; i < values.size(); ++i)
        differing += !(values[i] == once[i] || (std::isnan(values[i]) && std::isnan(once[i])));
      EXPECT_EQ(differing, 0u);
    }
  }
  // A short array keeps the quick sort's order of equal keys.
  std::vector<double> values = D({2, 1, 2, 1});
  std::vector<Integer> index;
  Numerics::PermutationInParts(values, index, 4, OnThreads);
  EXPECT_EQ(index, I({4, 2, 1, 3}));
}

}  // namespace
