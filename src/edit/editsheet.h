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

#include <memory>
#include <vector>

#include "data/celltable.h"
#include "data/datasetwindow.h"
#include "data/datawindow.h"
#include "platform/gridlist.h"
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

// The one column of a list fills the list, or reaches as far as its widest
// cell needs, the list then scrolling sideways: each row shows whole.
void FitTheOneColumn(Platform::GridList& list);

// A new table of those rows of the source (table rows from 0, in that
// order, a row as often as it is named): every column as text, with the
// source's headings and column widths.
CellTable TableOfRows(const CellTable& source, const std::vector<Integer>& rows);

}  // namespace EditSheets
