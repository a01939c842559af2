#pragma once
// What the Edit-menu dialogs share: how they open on the front data set, the
// sheet's look, and how they add a column to the data table.
//
// Sample, Types, Order, Combine and Transform open on a data set that has
// been put back whole: colouring off and every slice window closed, so that
// all observations are in the slice and every level list is in its default
// order. Split opens on the data set as it is.
//
// A dialog registers with its data set (the menu table's opener does it), so
// that it closes when the data window closes and never writes into a data
// set that has gone.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "data/celltable.h"
#include "data/datasetwindow.h"
#include "data/datawindow.h"
#include "platform/gridlist.h"
#include "platform/largememory.h"
#include "platform/types.h"
#include "platform/window.h"

namespace EditSheets {

// Closes every slice window of the data set, then puts every observation
// back into the slice.
void CloseSliceWindows(DataWindow& data);

// The opener of the sheets that need the whole data set: colouring off, the
// slice windows closed, then the sheet opened. A data set that is whole
// already is left as it is: putting ten million rows back takes a while.
template <typename T>
std::shared_ptr<DataSetWindow> OpenOnWholeData(DataWindow& data) {
  data.ColoursOff();
  if (!data.IsWhole()) CloseSliceWindows(data);
  return OpenDataSetWindow<T>(data);
}

// The style every Edit sheet has: a sheet of the given size, no zoom,
// attached to its data set's window (when it has one on screen).
void SetSheetStyle(DataSetWindow& window, const String& title, Integer width, Integer height, bool resizable);

// Adds the column named name with cells(1..Observations) ("" a missing
// value). A column of that name (letter case ignored) that a dialog derived
// earlier is overwritten in place. One of the data set's own columns (the
// leading OriginalVariables) is never written over unasked: the user may
// replace it, take the free name offered, or cancel. False when nothing was
// written (cancelled).
bool AddColumn(DataWindow& data, const String& name, const std::vector<String>& cells);
// The same with cell i of 1 to count given by cellOf(i), as StoreColumnOf
// takes it.
bool AddColumnOf(DataWindow& data, const String& name, Integer count,
                 const std::function<std::string_view(Integer i)>& cellOf);

// The one column of a sheet's list fills the list; where its widest cell
// needs more, the sheet widens as far as the screen allows, and past that
// the column reaches as far as the cell needs, the list scrolling sideways:
// each row shows whole.
void FitTheOneColumn(Platform::TopWindow& sheet, Platform::GridList& list);

// A new table of those rows of the source (table rows from 0, in that
// order, a row as often as it is named): every column as text, with the
// source's headings and column widths.
CellTable TableOfRows(const CellTable& source, const std::vector<Integer>& rows);

// TableOfRows in two halves: the cells of the rows gathered from the source
// a part at each Step, so that the main thread, which alone may read a data
// set's table, answers between the parts; then the table made of what was
// gathered, which reads the source no more and may be made on any thread.
class RowsGather {
 public:
  RowsGather(const CellTable& source, std::vector<Integer> rows);
  // Gathers about cells more cells; true once every column is gathered.
  // The source must stand as it stood at the first step (Unchanged).
  bool Step(const CellTable& source, Integer cells);
  // Whether the source is as it was when the gathering began: what was
  // gathered (and the views of its cells held between the steps) is then
  // still its own.
  bool Unchanged(const CellTable& source) const;
  // The table of the rows once every column is gathered; an empty one when
  // cancelled is set before it is done.
  CellTable Table(const std::atomic<bool>* cancelled) const;
  const std::vector<Integer>& Rows() const { return rows_; }

 private:
  // The cells of one column of the new table, in its row order: their
  // texts one after another and the length of each.
  struct Gathered {
    std::vector<char> Text;
    std::vector<std::uint32_t> Length;
  };
  void BeginColumn(const CellTable& source);
  void Index(const CellTable& source, Integer from, Integer until);
  void Pick(std::size_t from, std::size_t until);
  // Picks rows_ entries from to until - 1, textOf(k, r) the text of entry
  // k, source row r.
  template <typename TextOf>
  void PickEach(std::size_t from, std::size_t until, TextOf textOf);
  // The source row of rows_ entry k, for the fetches ahead of the picking.
  std::size_t Ahead(std::size_t k) const;
  // Builds rows from to until - 1 of the new table into part, column c's
  // cells read from its text at at[c] up to end[c]; left unended when
  // cancelled is set first.
  void BuildPart(CellTable& part, std::size_t from, std::size_t until, std::vector<std::size_t> at,
                 const std::vector<std::size_t>& end, const std::atomic<bool>* cancelled) const;
  std::vector<Integer> rows_;
  std::vector<String> headings_;
  String widths_;
  std::uint64_t version_;
  Integer sourceRows_, columns_;
  std::vector<Gathered> gathered_;
  // The column being gathered: its source cells are first indexed, row by
  // row, then picked in the order of rows_.
  Integer column_ = 0;
  bool begun_ = false, indexed_ = false;
  Integer at_ = 0;  // the next source row to index, or rows_ entry to pick
  // By source row, read in random order: on large pages where the system
  // gives them, so that a read seldom waits for the page's address too.
  template <typename T>
  using ByRow = std::vector<T, Platform::LargeBlockAllocator<T>>;
  std::vector<std::string_view> codeTexts_;
  ByRow<std::string_view> views_;
  // A coded column's codes by source row, in the narrowest of these that
  // holds its codes: the fewer bytes they take, the more of them the
  // processor's caches hold.
  ByRow<std::uint8_t> codes8_;
  ByRow<std::uint16_t> codes16_;
  ByRow<std::uint32_t> codes32_;
  int codeBytes_ = 0;  // 0: the column is read as texts
};

}  // namespace EditSheets
