#pragma once
// The stable sort of a long array on several threads: consecutive stretches
// sorted each in a task of its own, then merged pairwise in rounds, each
// merge cut into pieces of its output so that every round keeps the
// threads busy. A merge puts the earlier stretch's equal items first, so
// the order is that of one stable sort of them all.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>

#include "platform/types.h"

namespace Numerics {

// Runs task(0) to task(parts - 1), on threads of the caller's choosing, and
// returns when all have finished.
using PartRunner = std::function<void(Integer parts, const std::function<void(Integer)>& task)>;

namespace StableSortDetail {

// How many of the first k items of the stable merge of a(0 .. na - 1) and
// b(0 .. nb - 1) come from a (a's items go first among equal ones).
template <typename T, typename Less>
std::ptrdiff_t FromFirst(const T* a, std::ptrdiff_t na, const T* b, std::ptrdiff_t nb, std::ptrdiff_t k,
                         const Less& less) {
  std::ptrdiff_t lo = std::max<std::ptrdiff_t>(0, k - nb), hi = std::min(k, na);
  while (lo < hi) {
    const std::ptrdiff_t mid = lo + (hi - lo) / 2;
    if (less(b[k - mid - 1], a[mid]))
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

}  // namespace StableSortDetail

// Sorts items(0 .. n - 1) stably by less, in parts stretches (at least 1)
// whose sorts and merges are tasks given to run. items may come back as
// another array of the same size.
template <typename T, typename Less>
void StableSortInParts(std::unique_ptr<T[]>& items, std::ptrdiff_t n, Integer parts, const Less& less,
                       const PartRunner& run) {
  // Items in order already (a column sorted before, a running number) stay
  // as they are; items each strictly after the next, so that no two are
  // equal, come in the reverse order. A look at neighbours, which stops at
  // the first pair that rules out both, decides it.
  bool inOrder = true, reversed = true;
  for (std::ptrdiff_t i = 1; i < n && (inOrder || reversed); ++i) {
    const bool after = less(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(i - 1)]);
    inOrder = inOrder && !after;
    reversed = reversed && after;
  }
  if (inOrder) return;
  if (reversed) return std::reverse(items.get(), items.get() + n);
  parts = std::clamp<Integer>(parts, 1, std::max<std::ptrdiff_t>(n, 1));
  // Stretch k holds items bound(k) .. bound(k + 1) - 1.
  const auto bound = [n, parts](Integer k) { return static_cast<std::ptrdiff_t>(n * k / parts); };
  run(parts, [&](Integer k) { std::stable_sort(items.get() + bound(k), items.get() + bound(k + 1), less); });
  if (parts == 1) return;
  auto merged = std::make_unique_for_overwrite<T[]>(static_cast<std::size_t>(n));
  // After the round of a width, stretches 0 to 2 width - 1, 2 width to
  // 4 width - 1, ... are each in order.
  for (Integer width = 1; width < parts; width *= 2) {
    const Integer merges = (parts + 2 * width - 1) / (2 * width), pieces = std::max<Integer>(1, parts / merges);
    run(merges * pieces, [&](Integer e) {
      const Integer m = e / pieces, piece = e % pieces;
      const std::ptrdiff_t a = bound(2 * m * width), b = bound(std::min(2 * m * width + width, parts)),
                           c = bound(std::min(2 * m * width + 2 * width, parts));
      const std::ptrdiff_t first = (c - a) * piece / pieces, last = (c - a) * (piece + 1) / pieces;
      const T* x = items.get() + a;
      const T* y = items.get() + b;
      const std::ptrdiff_t i = StableSortDetail::FromFirst(x, b - a, y, c - b, first, less),
                           i2 = StableSortDetail::FromFirst(x, b - a, y, c - b, last, less);
      std::merge(x + i, x + i2, y + (first - i), y + (last - i2), merged.get() + a + first, less);
    });
    items.swap(merged);
  }
}

}  // namespace Numerics
