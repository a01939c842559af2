/*
 * Tallies observations by level combination in one of two stores, picked by the constructor from
 * the expected number of observations. Add either updates a cell of the dense array or appends a
 * key and value to a list, and Cells turns either store into the same list of occurring
 * combinations. Both stores rest on Key, whose numeric order is the order of (A, B, C), so
 * scanning the array and sorting the list agree.
 */
#include "plots/categoricaltally.h"

#include <algorithm>
#include <utility>

LevelTally::LevelTally(std::vector<Integer> levels, Integer expected) : levels_(std::move(levels)) {
  // Missing counts become 1, so a pair is a triple in layer 1, and raising counts below 1 keeps
  // the divisions in Cells from dividing by zero.
  levels_.resize(3, 1);
  for (Integer& n : levels_) n = std::max<Integer>(n, 1);
  // A dense array while it is no longer than about one entry per
  // observation; beyond that only the combinations met are stored.
  const double cells = static_cast<double>(levels_[0]) * static_cast<double>(levels_[1]) *
                       static_cast<double>(levels_[2]);
  // The 4096 on top keeps small tables dense however few observations come: 50 × 60 levels with 10
  // expected is 3000 cells against a limit of 4106.
  const double limit = static_cast<double>(std::max<Integer>(expected, 0)) + 4096.0;
  dense_ = cells <= limit;
  if (dense_) {
    denseCells_.assign(static_cast<std::size_t>(cells), Entry{});
  } else {
    sparseCells_.reserve(static_cast<std::size_t>(std::max<Integer>(expected, 0)));
  }
}

std::uint64_t LevelTally::Key(Integer a, Integer b, Integer c) const {
  // With level counts 3, 4 and 2, (2, 3, 1) gives (1 · 4 + 2) · 2 + 0 = 12.
  return (static_cast<std::uint64_t>(a - 1) * static_cast<std::uint64_t>(levels_[1]) +
          static_cast<std::uint64_t>(b - 1)) *
             static_cast<std::uint64_t>(levels_[2]) +
         static_cast<std::uint64_t>(c - 1);
}

void LevelTally::Add(Integer a, Integer b, Integer c, double value) {
  // Beyond guarding the array index, this keeps keys distinct: a b one past its count would share
  // the key of the next a.
  if (a < 1 || b < 1 || c < 1 || a > levels_[0] || b > levels_[1] || c > levels_[2]) return;
  if (!dense_) {
    sparseCells_.emplace_back(Key(a, b, c), value);
    return;
  }
  Entry& e = denseCells_[Key(a, b, c)];
  ++e.Count;
  e.Sum += value;
}

std::vector<LevelTally::Cell> LevelTally::Cells() {
  std::vector<Cell> cells;
  const auto nb = static_cast<std::uint64_t>(levels_[1]), nc = static_cast<std::uint64_t>(levels_[2]);
  // Undoes Key: for key 12 with nb = 4 and nc = 2, ab is 6, so C = 1, A = 2 and B = 3.
  auto add = [&cells, nb, nc](std::uint64_t key, Integer count, double sum) {
    Cell cell;
    const std::uint64_t ab = key / nc;
    cell.C = static_cast<Integer>(key - ab * nc) + 1;
    cell.A = static_cast<Integer>(ab / nb) + 1;
    cell.B = static_cast<Integer>(ab - (ab / nb) * nb) + 1;
    cell.Count = count;
    cell.Sum = sum;
    cells.push_back(cell);
  };
  if (dense_) {
    for (std::size_t k = 0; k < denseCells_.size(); ++k) {
      if (denseCells_[k].Count > 0) add(k, denseCells_[k].Count, denseCells_[k].Sum);
    }
    return cells;
  }
  // Sorting the observations' keys brings each combination's together: a
  // radix sort over the bits the keys use, so time and memory stay linear
  // in the observations, and each combination's values keep their order.
  const double combinations = static_cast<double>(levels_[0]) * static_cast<double>(levels_[1]) *
                              static_cast<double>(levels_[2]);
  int bits = 64;
  if (combinations <= 18446744073709551615.0) {
    const std::uint64_t largest = Key(levels_[0], levels_[1], levels_[2]);
    // A single possible combination has the key 0, so bits stays 0 and no sorting pass runs.
    bits = 0;
    while (bits < 64 && (largest >> bits) != 0) ++bits;
  }
  constexpr int kDigit = 11;
  constexpr std::uint64_t kMask = (std::uint64_t{1} << kDigit) - 1;
  std::vector<std::pair<std::uint64_t, double>> sorted(sparseCells_.size());
  std::vector<std::size_t> starts(std::size_t{1} << kDigit);
  // Lowest digit first; each pass must keep the order of equal digits, or it would undo the passes
  // before it.
  for (int shift = 0; shift < bits; shift += kDigit) {
    std::fill(starts.begin(), starts.end(), 0);
    for (const auto& e : sparseCells_) ++starts[(e.first >> shift) & kMask];
    std::size_t at = 0;
    // Turns the counts into each digit's first place: 2, 0, 3 becomes 0, 2, 2.
    for (std::size_t& s : starts) at += std::exchange(s, at);
    for (const auto& e : sparseCells_) sorted[starts[(e.first >> shift) & kMask]++] = e;
    sparseCells_.swap(sorted);
  }
  cells.reserve(sparseCells_.size());
  // The inner loop advances i past each run of equal keys.
  for (std::size_t i = 0; i < sparseCells_.size();) {
    const std::uint64_t key = sparseCells_[i].first;
    Integer count = 0;
    double sum = 0;
    for (; i < sparseCells_.size() && sparseCells_[i].first == key; ++i) {
      ++count;
      sum += sparseCells_[i].second;
    }
    add(key, count, sum);
  }
  return cells;
}
