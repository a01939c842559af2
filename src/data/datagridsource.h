#pragma once
// What the table control of a data window shows: the cells, headings and
// text colours of its data window, and the user's cell edits passed back.
// Rows and columns count from 0; row r is observation r + 1.

#include "data/datawindow.h"
#include "platform/gridlist.h"

class DataGridSource : public Platform::GridSource {
 public:
  explicit DataGridSource(DataWindow& window) : window_(window) {}

  Integer RowCount() const override { return window_.DataBox().RowCount(); }
  Integer ColumnCount() const override { return window_.DataBox().ColumnCount(); }
  String CellText(Integer row, Integer column) const override { return window_.DataBox().Cell(row, column); }
  String HeadingText(Integer column) const override { return window_.DataBox().Heading(column); }
  // Editable columns only; the data window updates its arrays.
  bool SetCellText(Integer row, Integer column, const String& text) override {
    return window_.EditCell(row, column, text);
  }
  // The observation's colour: its colouring, very light outside the slice.
  Platform::Rgb CellTextColour(Integer row, Integer /*column*/) const override {
    return window_.ObservationColour(row + 1);
  }

 private:
  DataWindow& window_;
};
