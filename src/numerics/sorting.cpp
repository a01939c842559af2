/*
 * Sorts 1-based arrays in place while recording where each value came from, then uses that record
 * to reorder companion arrays. The index is first filled with 1 to n, and input already in order
 * stops there. Short arrays then go through a quick sort with a fixed tie order, longer ones
 * through a stable sort of value and position pairs that can be split into tasks. The functions
 * that sort several arrays together sort the first, then apply its index to the others, so the
 * sort must come before the permuting.
 */
#include "numerics/sorting.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <utility>

#include "numerics/stablesort.h"
#include "platform/onebased.h"

namespace {

using Platform::UpperBound;

// A strict weak order that puts values that are not numbers last, so the
// library sorts stay well defined whatever the data hold.
bool NumberBefore(double a, double b) { return !std::isnan(a) && (std::isnan(b) || a < b); }

template <typename T>
void PermuteAlike(const std::vector<Integer>& index, std::vector<T>& values) {
  Integer n = UpperBound(values);
  if (n < 1) return;
  // Reads come from a copy because the loop overwrites values as it goes. With index 3, 1, 2 and
  // values 10, 20, 30 the result is 30, 10, 20.
  std::vector<T> copy(values.begin(), values.end());
  Integer limit = std::min(n, UpperBound(index));
  for (Integer j = 1; j <= limit; ++j) {
    Integer from = index[static_cast<std::size_t>(j)];
    if (from >= 1 && from <= n) values[static_cast<std::size_t>(j)] = copy[static_cast<std::size_t>(from)];
  }
}

}  // namespace

namespace SortingRoutines {

Integer Split(std::vector<Double>& values, std::vector<Integer>& index, Integer first,
              Integer last) {
  auto at = [](Integer i) { return static_cast<std::size_t>(i); };
  double pivot = values[at(first)];
  Integer m = first;
  // Before each pass, positions first + 1 to m hold values below the pivot and m + 1 to i - 1 hold
  // the rest. For 3, 5, 1, 2 the loop leaves 3, 1, 2, 5 with m = 3; the swap after it gives 2, 1,
  // 3, 5 and 3 is returned.
  for (Integer i = first + 1; i <= last; ++i) {
    if (values[at(i)] < pivot) {
      ++m;
      std::swap(values[at(m)], values[at(i)]);
      std::swap(index[at(m)], index[at(i)]);
    }
  }
  std::swap(values[at(first)], values[at(m)]);
  std::swap(index[at(first)], index[at(m)]);
  return m;
}

void QuickSort(std::vector<Double>& values, std::vector<Integer>& index, Integer first,
               Integer last) {
  // Bounds are cut to what both arrays hold, since Split indexes them without checking.
  Integer n = std::min(UpperBound(values), UpperBound(index));
  if (first < 1) first = 1;
  if (last > n) last = n;
  // The two parts of a split are disjoint, so sorting the smaller one by a
  // nested call and the larger one in this loop gives the same result as two
  // nested calls, with a nesting depth of at most log2(n).
  while (first < last) {
    // The pivot at m is in its final place and belongs to neither part, so the range shrinks on
    // every pass even when one part is empty.
    Integer m = Split(values, index, first, last);
    if (m - first < last - m) {
      QuickSort(values, index, first, m - 1);
      first = m + 1;
    } else {
      QuickSort(values, index, m + 1, last);
      last = m - 1;
    }
  }
}

namespace {

// A value and its position before sorting. No initializer: the arrays of
// them are written first by the threads that sort them.
struct Key {
  double value;
  Integer place;
};

// Place is not compared, so equal values keep their input order only through the stability of the
// sort that uses this.
bool KeyBefore(const Key& a, const Key& b) { return NumberBefore(a.value, b.value); }

void RunHere(Integer parts, const std::function<void(Integer)>& task) {
  for (Integer k = 0; k < parts; ++k) task(k);
}

// The stable sort of values(1..n) with its index: the keys made and
// sorted in parts stretches, a task each, then written back.
void StableSortInParts(std::vector<Double>& values, std::vector<Integer>& index, Integer n, Integer parts,
                       const Numerics::PartRunner& run) {
  // At most n parts, so that no stretch is empty. The clamp needs n of at least 1, which holds
  // because the caller comes here only above kStableSortAbove.
  parts = std::clamp<Integer>(parts, 1, n);
  // Stretch k covers bound(k) up to but not including bound(k + 1), 0-based. Multiplying before
  // dividing makes the last bound exactly n: 10 values in 3 parts give 0, 3, 6, 10.
  const auto bound = [n, parts](Integer k) { return static_cast<std::ptrdiff_t>(n * k / parts); };
  auto keys = std::make_unique_for_overwrite<Key[]>(static_cast<std::size_t>(n));
  // Each task writes only its own stretch, so the tasks need no locking. All must have finished
  // when run returns, because the sort reads every key next.
  run(parts, [&](Integer k) {
    for (std::ptrdiff_t i = bound(k); i < bound(k + 1); ++i)
      keys[static_cast<std::size_t>(i)] = {values[static_cast<std::size_t>(i + 1)], i + 1};
  });
  Numerics::StableSortInParts(keys, n, parts, KeyBefore, run);
  run(parts, [&](Integer k) {
    for (std::ptrdiff_t i = bound(k); i < bound(k + 1); ++i) {
      values[static_cast<std::size_t>(i + 1)] = keys[static_cast<std::size_t>(i)].value;
      index[static_cast<std::size_t>(i + 1)] = keys[static_cast<std::size_t>(i)].place;
    }
  });
}

void SortInParts(std::vector<Double>& values, std::vector<Integer>& index, Integer parts,
                 const Numerics::PartRunner& run) {
  Integer n = UpperBound(values);
  // Set before the early return below, so index is valid even when nothing is moved.
  Numerics::IdentityPermutation(n, index);
  bool descent = false;
  for (Integer k = 1; k < n && !descent; ++k)
    descent = values[static_cast<std::size_t>(k)] > values[static_cast<std::size_t>(k + 1)];
  if (!descent) return;
  // Up to this length parts and run are not used, so the tie order does not depend on how the work
  // is divided.
  if (n <= SortingRoutines::kStableSortAbove) {
    SortingRoutines::QuickSort(values, index, 1, n);
    return;
  }
  StableSortInParts(values, index, n, parts, run);
}

}  // namespace

void DoQuickSort(std::vector<Double>& values, std::vector<Integer>& index) { SortInParts(values, index, 1, RunHere); }

}  // namespace SortingRoutines

namespace Numerics {

void Permutation(std::vector<Double>& values, std::vector<Integer>& index) {
  SortingRoutines::DoQuickSort(values, index);
}

void PermutationInParts(std::vector<Double>& values, std::vector<Integer>& index, Integer parts,
                        const PartRunner& run) {
  SortingRoutines::SortInParts(values, index, parts, run);
}

// Reversing also reverses ties: 5, 9, 5 sorts to index 1, 3, 2 and ends as 9, 5, 5 with index 2,
// 3, 1. Element 0 stays out of both reversals.
void PermutationAscending(std::vector<Double>& values, std::vector<Integer>& index) {
  Permutation(values, index);
  if (values.size() > 1) {
    std::reverse(values.begin() + 1, values.end());
    std::reverse(index.begin() + 1, index.end());
  }
}

void OneSort(std::vector<Double>& values) {
  // No index, so the order of equal keys cannot show: any sort gives the
  // same values.
  if (values.size() > 2) std::sort(values.begin() + 1, values.end(), NumberBefore);
}

void OneSortDescending(std::vector<Double>& values) {
  Integer n = UpperBound(values);
  for (Integer i = 1; i < n; ++i) {
    double b = values[static_cast<std::size_t>(i)];
    Integer c = i;
    for (Integer j = i + 1; j <= n; ++j) {
      // Strictly greater, so the first of several equal maxima is chosen.
      if (values[static_cast<std::size_t>(j)] > b) {
        b = values[static_cast<std::size_t>(j)];
        c = j;
      }
    }
    // The value at i moves to the place of the maximum before i is overwritten; b still holds the
    // maximum.
    values[static_cast<std::size_t>(c)] = values[static_cast<std::size_t>(i)];
    values[static_cast<std::size_t>(i)] = b;
  }
}

void SortXY(std::vector<Double>& x, std::vector<Double>& y) {
  std::vector<Integer> index;
  SortingRoutines::DoQuickSort(x, index);
  PermuteDouble(index, y);
}

void SortXB(std::vector<Double>& x, std::vector<bool>& flags) {
  std::vector<Integer> index;
  SortingRoutines::DoQuickSort(x, index);
  PermuteBoolean(index, flags);
}

void SortXG(std::vector<Double>& x, std::vector<Integer>& groups) {
  std::vector<Integer> index;
  SortingRoutines::DoQuickSort(x, index);
  PermuteInteger(index, groups);
}

void SortXYZ(std::vector<Double>& x, std::vector<Double>& y, std::vector<Double>& z) {
  std::vector<Integer> index;
  SortingRoutines::DoQuickSort(x, index);
  PermuteDouble(index, y);
  PermuteDouble(index, z);
}

void PermuteDouble(const std::vector<Integer>& index, std::vector<Double>& values) {
  PermuteAlike(index, values);
}

void PermuteInteger(const std::vector<Integer>& index, std::vector<Integer>& values) {
  PermuteAlike(index, values);
}

void PermuteBoolean(const std::vector<Integer>& index, std::vector<bool>& values) {
  PermuteAlike(index, values);
}

void InvertPermutation(std::vector<Integer>& perm) {
  Integer n = UpperBound(perm);
  if (n < 1) return;
  // A second array is needed because writing into perm would destroy entries not yet read. For 3,
  // 1, 2 the inverse is 2, 3, 1; a position that no entry names gets 0, and of duplicates the last
  // one counts.
  std::vector<Integer> t(perm.size(), 0);
  for (Integer i = 1; i <= n; ++i) {
    Integer p = perm[static_cast<std::size_t>(i)];
    if (p >= 1 && p <= n) t[static_cast<std::size_t>(p)] = i;
  }
  for (Integer j = 1; j <= n; ++j) perm[static_cast<std::size_t>(j)] = t[static_cast<std::size_t>(j)];
}

void IdentityPermutation(Integer n, std::vector<Integer>& index) {
  if (n < 0) n = 0;
  // Earlier contents are discarded, and the extra element is the unused position 0.
  index.assign(static_cast<std::size_t>(n) + 1, 0);
  for (Integer i = 1; i <= n; ++i) index[static_cast<std::size_t>(i)] = i;
}

}  // namespace Numerics
