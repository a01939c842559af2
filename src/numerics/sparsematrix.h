#pragma once
// A matrix most of whose cells are 0, keeping only the others: row by row,
// each row's cells in increasing column order. The cross-tabulation of two
// variables of ten thousand levels each has a hundred million cells and no
// more filled ones than observations. Rows and columns are numbered from 1,
// as in Matrix; a cell not kept reads 0.
//
// Matrices of one shape may share the places of their filled cells (a
// table's counts, sums and means): the places are kept once.

#include <algorithm>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "numerics/matrix.h"
#include "platform/types.h"

class SparseMatrix {
 public:
  // The places of the filled cells: row r's columns are
  // Columns[RowStart[r]] .. Columns[RowStart[r + 1] - 1], ascending.
  struct Places {
    std::vector<std::size_t> RowStart;  // 1-based rows, one more at the end
    std::vector<Integer> Columns;
  };

  Integer Rows = 0;
  Integer Columns = 0;

  // Every cell 0.
  SparseMatrix() = default;
  SparseMatrix(Integer rows, Integer columns) : Rows(std::max<Integer>(rows, 0)), Columns(std::max<Integer>(columns, 0)) {}
  // The cells at the places, with their values in the same order.
  SparseMatrix(Integer rows, Integer columns, std::shared_ptr<const Places> places, std::vector<Double> values)
      : Rows(rows), Columns(columns), places_(std::move(places)), values_(std::move(values)) {}
  // The non-zero cells of a matrix.
  static SparseMatrix FromDense(const Matrix& dense) {
    auto places = std::make_shared<Places>();
    std::vector<Double> values;
    places->RowStart.assign(static_cast<std::size_t>(dense.Rows) + 2, 0);
    for (Integer r = 1; r <= dense.Rows; ++r) {
      for (Integer c = 1; c <= dense.Columns; ++c)
        if (dense.Cell(r, c) != 0) {
          places->Columns.push_back(c);
          values.push_back(dense.Cell(r, c));
        }
      places->RowStart[static_cast<std::size_t>(r) + 1] = places->Columns.size();
    }
    return SparseMatrix(dense.Rows, dense.Columns, std::move(places), std::move(values));
  }

  Double Cell(Integer row, Integer column) const {
    const std::span<const Integer> columns = RowColumns(row);
    auto it = std::lower_bound(columns.begin(), columns.end(), column);
    if (it == columns.end() || *it != column) return 0;
    return values_[First(row) + static_cast<std::size_t>(it - columns.begin())];
  }
  // A row's filled cells: their columns, ascending, and their values.
  std::span<const Integer> RowColumns(Integer row) const {
    if (!places_ || row < 1 || row > Rows) return {};
    return std::span<const Integer>(places_->Columns).subspan(First(row), Count(row));
  }
  std::span<const Double> RowValues(Integer row) const {
    if (!places_ || row < 1 || row > Rows) return {};
    return std::span<const Double>(values_).subspan(First(row), Count(row));
  }
  std::size_t Filled() const { return values_.size(); }

 private:
  std::size_t First(Integer row) const { return places_->RowStart[static_cast<std::size_t>(row)]; }
  std::size_t Count(Integer row) const {
    return places_->RowStart[static_cast<std::size_t>(row) + 1] - places_->RowStart[static_cast<std::size_t>(row)];
  }

  std::shared_ptr<const Places> places_;
  std::vector<Double> values_;
};
