#include "plots/categoricaltally.h"

#include <algorithm>
#include <utility>

LevelTally::LevelTally(std::vector<Integer> levels, Integer expected) : levels_(std::move(levels)) {
  levels_.resize(3, 1);
  for (Integer& n : levels_) n = std::max<Integer>(n, 1);
  // A dense array while it is no longer than about one entry per
  // observation; beyond that only the combinations met are stored.
  const double cells = static_cast<double>(levels_[0]) * static_cast<double>(levels_[1]) *
                       static_cast<double>(levels_[2]);
  const double limit = static_cast<double>(std::max<Integer>(expected, 0)) + 4096.0;
  dense_ = cells <= limit;
  if (dense_) {
    denseCells_.assign(static_cast<std::size_t>(cells), Entry{});
  } else {
    sparseCells_.reserve(static_cast<std::size_t>(std::min<Integer>(std::max<Integer>(expected, 0), 1 << 20)));
  }
}

std::uint64_t LevelTally::Key(Integer a, Integer b, Integer c) const {
  return (static_cast<std::uint64_t>(a - 1) * static_cast<std::uint64_t>(levels_[1]) +
          static_cast<std::uint64_t>(b - 1)) *
             static_cast<std::uint64_t>(levels_[2]) +
         static_cast<std::uint64_t>(c - 1);
}

void LevelTally::Add(Integer a, Integer b, Integer c, double value) {
  if (a < 1 || b < 1 || c < 1 || a > levels_[0] || b > levels_[1] || c > levels_[2]) return;
  Entry& e = dense_ ? denseCells_[Key(a, b, c)] : sparseCells_[Key(a, b, c)];
  ++e.Count;
  e.Sum += value;
}

std::vector<LevelTally::Cell> LevelTally::Cells() const {
  std::vector<std::pair<std::uint64_t, Entry>> keyed;
  if (dense_) {
    for (std::size_t k = 0; k < denseCells_.size(); ++k) {
      if (denseCells_[k].Count > 0) keyed.emplace_back(k, denseCells_[k]);
    }
  } else {
    keyed.assign(sparseCells_.begin(), sparseCells_.end());
    std::sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  }
  std::vector<Cell> cells;
  cells.reserve(keyed.size());
  const auto nb = static_cast<std::uint64_t>(levels_[1]), nc = static_cast<std::uint64_t>(levels_[2]);
  for (const auto& [key, entry] : keyed) {
    Cell cell;
    cell.C = static_cast<Integer>(key % nc) + 1;
    cell.B = static_cast<Integer>((key / nc) % nb) + 1;
    cell.A = static_cast<Integer>(key / nc / nb) + 1;
    cell.Count = entry.Count;
    cell.Sum = entry.Sum;
    cells.push_back(cell);
  }
  return cells;
}
