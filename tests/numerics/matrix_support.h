#pragma once
// Builds a Matrix from rows written out in a test.

#include <initializer_list>

#include "numerics/matrix.h"

inline Matrix FromRows(std::initializer_list<std::initializer_list<double>> rows) {
  const Integer r = static_cast<Integer>(rows.size());
  const Integer c = r == 0 ? 0 : static_cast<Integer>(rows.begin()->size());
  Matrix m(r, c);
  Integer i = 0;
  for (const auto& row : rows) {
    ++i;
    Integer j = 0;
    for (double x : row) m.Cell(i, ++j) = x;
  }
  return m;
}
