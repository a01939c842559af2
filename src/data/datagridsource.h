#pragma once
// What the table control of a data window shows: the cells, headings and
// text colours of its data window, and the user's cell edits passed back.
// Rows and columns count from 0; row r is observation r + 1.
//
// The methods are those of the platform list box's source interface, so the
// window can hand this object to its list box as it stands.

#include "data/datawindow.h"

class DataGridSource {
 public:
  explicit DataGridSource(DataWindow& window) : window_(window) {}
  virtual ~DataGridSource() = default;

  virtual Integer RowCount() const { return window_.DataBox().RowCount(); }
  virtual Integer ColumnCount() const { return window_.DataBox().ColumnCount(); }
  virtual String CellText(Integer row, Integer column) const { return window_.DataBox().Cell(row, column); }
  virtual String HeadingText(Integer column) const { return window_.DataBox().Heading(column); }
  // Editable columns only; the data window updates its arrays.
  virtual bool SetCellText(Integer row, Integer column, const String& text) { return window_.EditCell(row, column, text); }
  // The observation's colour: its colouring, very light outside the slice.
  virtual Platform::Rgb CellTextColour(Integer row, Integer /*column*/) const {
    return window_.ObservationColour(row + 1);
  }

 private:
  DataWindow& window_;
};
