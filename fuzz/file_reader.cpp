// Any bytes given to the data reader: it must not crash or hang, and a table
// it opens must come back cell for cell after writing and reading again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "data/datafile.h"
#include "data/datawindow.h"
#include "tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const String text(reinterpret_cast<const char*>(data), size);
  DataFiles::ReadResult r = DataFiles::ReadPastedText(text);
  if (!r.Opened) return 0;
  const CellTable& t = r.Table;
  DataFiles::ReadResult back = DataFiles::ReadDataText(DataFiles::WriteDataText(t));
  if (!back.Opened || !SameCells(back.Table, t)) std::abort();
  // The classification of whatever was read.
  const Integer columns = r.Table.ColumnCount();
  std::unique_ptr<DataWindow> set = DataWindow::Create(std::move(r.Table), columns);
  DataWindow& w = *set;
  if (w.DataBox().RowCount() > 0 && w.DataBox().ColumnCount() > 0) {
    w.SetColourVariable(1);
    (void)w.ObservationColour(1);
    w.SortByColumn(0, true);
    w.EditCell(0, 0, "1");
  }
  return 0;
}
