#pragma once
// The shape in which the analysis computations hand their results to their
// windows: a text of several lines as a list of (label, value) pairs, and a
// list box as rows of cell texts. A window shows them as they stand; it never
// picks a value out by its row number.

#include <functional>
#include <memory>
#include <vector>

#include "platform/gridlist.h"
#include "platform/types.h"

// One line of a result text: it reads Label followed by Value ("T = " and
// "3.65"). A line that is a message or a blank line has an empty Value.
struct ResultLine {
  String Label;
  String Value;
};
using ResultLines = std::vector<ResultLine>;

// Every line, the last one too, ended by the platform's line end; the empty
// text for no lines.
String JoinLines(const ResultLines& lines);

// The label of a confidence level, made from its alpha where a result is
// shown: the percentage and "%" ("95%" for 0.05, "99.9%" for 0.001).
String ConfidenceText(Double alpha);

// The text of the line whose label is label ("" when there is none).
String LineValue(const ResultLines& lines, const String& label);

// A message in place of a list's rows: its only row, its text reading across
// every column rather than cut at the first column's width.
void ShowListMessage(Platform::GridList& list, const String& message);
// The list reads its rows from the source again, a message's own row and
// its reach across the columns gone.
void ShowListSource(Platform::GridList& list, Platform::GridSource* source);

// The rows of a list box from row 0 (the column titles are an ordinary first
// row); a row may hold fewer cells than the list has columns.
using ResultTable = std::vector<std::vector<String>>;

// A list box's rows made only when read: fixed rows first (the titles), then
// `made` rows from a function of their position, then fixed rows again. A
// list shows the rows on screen and no more, so a table of half a million
// rows (the pairs of a thousand groups, the expected counts of a large
// table) costs nothing until seen; a copy of the whole table reads them all.
class RowsOnDemand : public Platform::GridSource {
 public:
  using MakeRow = std::function<std::vector<String>(std::size_t)>;
  RowsOnDemand() = default;
  RowsOnDemand(ResultTable rows) : head_(std::move(rows)) {}  // NOLINT: a table of fixed rows
  RowsOnDemand(ResultTable head, std::size_t made, MakeRow make, ResultTable tail = {}, Integer columns = 0);

  std::size_t size() const { return head_.size() + made_ + tail_.size(); }
  bool empty() const { return size() == 0; }
  std::vector<String> operator[](std::size_t row) const;
  std::vector<String> back() const { return (*this)[size() - 1]; }
  // Every row, made (for a copy of the whole table, and for tests).
  ResultTable All() const;
  operator ResultTable() const { return All(); }  // NOLINT: reads as the table it stands for
  bool operator==(const ResultTable& rows) const { return All() == rows; }

  Integer RowCount() const override { return static_cast<Integer>(size()); }
  Integer ColumnCount() const override;
  String CellText(Integer row, Integer column) const override;
  String HeadingText(Integer) const override { return ""; }

 private:
  ResultTable head_, tail_;
  std::size_t made_ = 0;
  MakeRow make_;
  Integer columns_ = 0;
  // The row read last: a list reads a row's cells one after another.
  mutable Integer cachedRow_ = -1;
  mutable std::vector<String> cached_;
};
