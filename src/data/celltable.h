#pragma once
// The table of a data set: rows of text cells under a heading row. The empty
// text is a missing value, and so is "*": storing "*" stores the empty text.
//
// A table read from a file can hold millions of cells, so the cells are not
// one heap string each. The text read in lives in one large buffer, cell after
// cell in row order, with a one-byte length per cell and the buffer offset of
// every 16th cell; cells written later (edits, added columns, the fields of a
// row longer than the heading) are kept beside the buffer in a map. Rows are
// shown through an order array, so sorting moves no text.
//
// Rows and columns are counted from 0 here, as the table control counts them.

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/types.h"

class CellTable {
 public:
  CellTable() = default;

  Integer RowCount() const { return rows_; }
  Integer ColumnCount() const { return columns_; }
  // Raising the count shows cells already written beyond it; lowering it keeps
  // them stored.
  void SetColumnCount(Integer count);

  String Heading(Integer column) const;
  void SetHeading(Integer column, const String& text);

  // The text of a cell; "" for a missing cell and for any cell outside the
  // table. The view stays valid until the table is next changed.
  std::string_view CellView(Integer row, Integer column) const;
  String Cell(Integer row, Integer column) const { return String(CellView(row, column)); }
  // Writes a cell, also one beyond the column count; rows beyond the last are
  // not created (use AddRow).
  void SetCell(Integer row, Integer column, const String& text);

  // Appends a row whose first cell is firstCell and whose other cells are empty.
  void AddRow(const String& firstCell = String());

  // Shows the rows in a new order: afterwards row r shows what row newOrder[r]
  // showed before. newOrder must be a permutation of 0 to RowCount() - 1.
  void ReorderRows(const std::vector<Integer>& newOrder);

  // The column widths as one comma-separated text ("80,80,100"); the table
  // control and the data window's width read it.
  const String& ColumnWidths() const { return columnWidths_; }
  void SetColumnWidths(const String& widths) { columnWidths_ = widths; }

  // Whether the user may edit a column's cells (the default type is not editable).
  bool ColumnEditable(Integer column) const;
  void SetColumnEditable(Integer column, bool editable);
  bool ColumnRightAligned(Integer column) const;
  void SetColumnRightAligned(Integer column, bool right);

  // Building a table field by field, as the file reader does. Starting a
  // build empties the table; the heading fixes how many fields each row
  // stores in the buffer (a shorter row gets empty cells, the fields of a
  // longer one are stored beside it and the column count grows).
  void BeginBuild(const std::vector<String>& headings, Integer expectedTextBytes = 0);
  void BeginRow();
  void AddField(std::string_view text);
  void EndRow();
  void EndBuild();

  // Counts the changes of cells, headings, rows and the column count, so that
  // a reader of the table can tell whether it changed since it last looked.
  std::uint64_t Version() const { return version_; }

  // Bytes held, for the memory estimates of the reader.
  Integer MemoryBytes() const;

 private:
  using Key = std::uint64_t;
  static Key KeyOf(Integer storedRow, Integer column) {
    return (static_cast<Key>(storedRow) << 24) | static_cast<Key>(column);
  }
  std::string_view BaseCell(Integer storedRow, Integer column) const;
  void Touch();
  void PutExtra(Integer storedRow, Integer column, std::string_view text);
  void AppendBaseCell(std::string_view text);

  std::uint64_t version_ = 0;
  Integer columns_ = 1;
  Integer baseWidth_ = 0;  // fields per stored row in the buffer
  std::vector<String> headings_;
  std::vector<char> text_;
  std::vector<std::uint8_t> length_;       // per buffer cell; kLong: the text is in extra_
  std::vector<std::uint64_t> blockStart_;  // buffer offset of cells 0, 16, 32, ...
  std::uint64_t textEnd_ = 0;
  Integer rows_ = 0;
  // Shown row -> stored row; empty while the rows are in their stored order.
  std::vector<std::uint32_t> order_;
  Integer StoredRow(Integer row) const { return order_.empty() ? row : order_[static_cast<std::size_t>(row)]; }
  std::unordered_map<Key, String> extra_;
  std::vector<Integer> extraInColumn_;     // how many extra_ entries each column has
  String columnWidths_;
  std::vector<char> editable_;
  std::vector<char> rightAligned_;
  // Building
  Integer fieldInRow_ = 0;
  Integer storedRows_ = 0;

  static constexpr std::uint8_t kLong = 255;
  static constexpr Integer kBlock = 16;
};
