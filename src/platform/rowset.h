#pragma once
// A set of row numbers kept as sorted runs, so that a selection costs what
// its runs cost, not a byte for every row up to the last one selected: a
// list of three billion rows may have its last row clicked.

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/types.h"

namespace Platform {

class RowSet {
 public:
  bool Contains(Integer row) const {
    if (runs_.empty()) return false;
    const std::size_t i = RunAfter(row);
    return i > 0 && row < runs_[i - 1].second;
  }

  // Adds or removes one row; false when it was already so.
  bool Set(Integer row, bool in) {
    if (row < 0 || Contains(row) == in) return false;
    const std::size_t i = RunAfter(row);
    if (in) {
      const bool joinsPrev = i > 0 && runs_[i - 1].second == row;
      const bool joinsNext = i < runs_.size() && runs_[i].first == row + 1;
      if (joinsPrev && joinsNext) {
        runs_[i - 1].second = runs_[i].second;
        runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(i));
      } else if (joinsPrev) {
        runs_[i - 1].second = row + 1;
      } else if (joinsNext) {
        runs_[i].first = row;
      } else {
        runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(i), {row, row + 1});
      }
      ++count_;
    } else {
      auto& run = runs_[i - 1];
      if (run.first == row && run.second == row + 1) {
        runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(i - 1));
      } else if (run.first == row) {
        ++run.first;
      } else if (run.second == row + 1) {
        --run.second;
      } else {
        const Integer end = run.second;
        run.second = row;
        runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(i), {row + 1, end});
      }
      --count_;
    }
    return true;
  }

  // Only the rows first..last.
  void SetOnly(Integer first, Integer last) {
    runs_.clear();
    count_ = 0;
    if (first < 0 || last < first) return;
    runs_.push_back({first, last + 1});
    count_ = last - first + 1;
  }

  void Clear() {
    runs_.clear();
    count_ = 0;
  }

  // Drops the rows from rows on.
  void Truncate(Integer rows) {
    while (!runs_.empty() && runs_.back().first >= rows) {
      count_ -= runs_.back().second - runs_.back().first;
      runs_.pop_back();
    }
    if (!runs_.empty() && runs_.back().second > rows) {
      count_ -= runs_.back().second - rows;
      runs_.back().second = rows;
    }
  }

  Integer Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  // The first row, -1 for none.
  Integer First() const { return runs_.empty() ? -1 : runs_.front().first; }

  // Calls f(first, last) for each run's part within from..to.
  template <class F>
  void ForEachRunIn(Integer from, Integer to, F f) const {
    for (std::size_t i = std::max<std::size_t>(RunAfter(from), 1) - 1; i < runs_.size() && runs_[i].first <= to; ++i) {
      const Integer first = std::max(runs_[i].first, from), last = std::min(runs_[i].second - 1, to);
      if (first <= last) f(first, last);
    }
  }

 private:
  // The index of the first run that starts after row.
  std::size_t RunAfter(Integer row) const {
    auto it = std::upper_bound(runs_.begin(), runs_.end(), row,
                               [](Integer r, const std::pair<Integer, Integer>& run) { return r < run.first; });
    return static_cast<std::size_t>(it - runs_.begin());
  }

  std::vector<std::pair<Integer, Integer>> runs_;  // [first, end), sorted, apart
  Integer count_ = 0;
};

}  // namespace Platform
