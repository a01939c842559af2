#pragma once
// What the fuzz targets compare of two tables.

#include "data/celltable.h"

// The same number of rows and columns, the same cells and, with headings,
// the same headings.
inline bool SameCells(const CellTable& a, const CellTable& b, bool headings = true) {
  if (a.RowCount() != b.RowCount() || a.ColumnCount() != b.ColumnCount()) return false;
  for (Integer c = 0; c < a.ColumnCount(); ++c) {
    if (headings && a.Heading(c) != b.Heading(c)) return false;
    for (Integer row = 0; row < a.RowCount(); ++row)
      if (a.CellView(row, c) != b.CellView(row, c)) return false;
  }
  return true;
}
