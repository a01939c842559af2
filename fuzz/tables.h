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

// The same separator, decimal mark and line end: what a written text holds of
// a table's form. Its encoding and byte-order mark come with writing a file,
// so text written and read again is UTF-8 whatever the table was read from.
inline bool SameWrittenForm(const TextForm& a, const TextForm& b) {
  return a.Separator == b.Separator && a.DecimalComma == b.DecimalComma && a.LineEnd == b.LineEnd;
}
