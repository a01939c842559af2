// Any text with a semicolon in it, read as a data file: the choice between
// semicolons and the other separators, and the decimal comma that comes
// with them. It must not crash, and a table it opens must come back cell
// for cell and in its own form after writing and reading again; written
// once more, the text must not change.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/datafile.h"
#include "tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (bytes.find(';') == std::string_view::npos) return -1;
  const DataFiles::ReadResult r = DataFiles::ReadDataText(String(bytes));
  if (!r.Opened) return 0;
  const CellTable& t = r.Table;
  const String written = DataFiles::WriteDataText(t);
  const DataFiles::ReadResult back = DataFiles::ReadDataText(written);
  if (!back.Opened || !SameCells(back.Table, t)) std::abort();
  // One column is written with commas and decimal points, whatever its form.
  if (t.ColumnCount() > 1 && !SameWrittenForm(back.Table.Form(), t.Form())) std::abort();
  if (DataFiles::WriteDataText(back.Table) != written) std::abort();
  return 0;
}
