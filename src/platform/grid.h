#pragma once
// A two-dimensional array indexed from 1 in both directions, like the
// program's one-dimensional arrays (a std::vector whose element 0 is unused).
// Row 0 and column 0 exist and may be used where a routine wants them.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "platform/largememory.h"
#include "platform/types.h"

template <typename T>
class Grid {
  static_assert(!std::is_same_v<T, bool>, "use Grid<char> for flags: a bool grid has no references");

 public:
  Grid() = default;
  Grid(Integer rows, Integer columns, const T& fill = T()) { Resize(rows, columns, fill); }

  // Resizes to rows × columns (elements 0 to rows and 0 to columns), all set
  // to fill; a zero grid keeps room for roomRows rows in all, as ReserveRows
  // does, taken with its fresh block so that no element is moved into it.
  void Resize(Integer rows, Integer columns, const T& fill = T(), Integer roomRows = 0) {
    rows_ = rows < 0 ? 0 : rows;
    columns_ = columns < 0 ? 0 : columns;
    const auto count = static_cast<std::size_t>((rows_ + 1) * (columns_ + 1));
    if (IsZero(fill)) {
      // A fresh block is zero already: its pages are first written where
      // the grid is filled, on the threads that fill it, not here.
      const Integer room = roomRows > rows_ ? roomRows : rows_;
      cells_.Zeroed(count, static_cast<std::size_t>((room + 1) * (columns_ + 1)));
    } else {
      cells_.Assign(count, fill);
    }
  }

  Integer Rows() const { return rows_; }
  Integer Columns() const { return columns_; }

  T& operator()(Integer row, Integer column) {
    return cells_[static_cast<std::size_t>(row * (columns_ + 1) + column)];
  }
  const T& operator()(Integer row, Integer column) const {
    return cells_[static_cast<std::size_t>(row * (columns_ + 1) + column)];
  }

  void Fill(const T& value) { cells_.Fill(value); }

  // Keeps room for rows rows in all, so that AddRow up to them moves no
  // row already held (the room costs no memory until used). Room the
  // system will not give is done without: the grid stays as it is.
  void ReserveRows(Integer rows) {
    if (rows <= rows_) return;
    cells_.Reserve(static_cast<std::size_t>((rows + 1) * (columns_ + 1)));
  }
  // One more row, every element of it T(). Past its room the grid grows
  // with no second copy of its rows held or written.
  void AddRow() {
    cells_.Resize(cells_.size() + static_cast<std::size_t>(columns_ + 1));
    ++rows_;
  }

 private:
  Integer rows_ = 0;
  Integer columns_ = 0;
  // A data set's grids run to gigabytes: their memory comes in large pages
  // where the system has them, so filling them costs a page fault per two
  // megabytes rather than per four kilobytes, and grows without a copy.
  static bool IsZero(const T& value) {
    if constexpr (std::is_arithmetic_v<T>) {
      // All bits zero (so not -0.0), as a fresh block holds.
      const T zero{};
      return std::memcmp(&value, &zero, sizeof(T)) == 0;
    } else {
      return false;
    }
  }
  Platform::GrowingRun<T> cells_;
};
