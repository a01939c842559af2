// Any text read in several parts on threads (the first byte chooses 2 to 8
// of them, the rest is the text) must give what one part gives: the same
// message, form, headings and cells, and classified in a data window the
// same variables, values, levels and codes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "data/datafile.h"
#include "data/datawindow.h"
#include "data/workers.h"
#include "tables.h"

namespace {

std::vector<String> Levels(const DataWindow& w, Integer v) {
  std::vector<String> levels(1);
  w.Names(v, levels);
  return levels;
}

void ExpectSameWindows(const DataWindow& one, const DataWindow& many) {
  if (many.Observations != one.Observations || many.ContinuousVariable != one.ContinuousVariable ||
      many.CategoricalVariable != one.CategoricalVariable || many.PossiblyContinuous != one.PossiblyContinuous ||
      many.Values != one.Values || many.NonNumberCells != one.NonNumberCells || many.Groups != one.Groups)
    std::abort();
  for (Integer v = 1; v < static_cast<Integer>(one.CategoricalVariable.size()); ++v) {
    if (Levels(many, v) != Levels(one, v)) std::abort();
    for (Integer i = 1; i <= one.Observations; ++i)
      if (many.CodeOf(v, i) != one.CodeOf(v, i)) std::abort();
  }
  for (Integer v = 1; v < static_cast<Integer>(one.ContinuousVariable.size()); ++v)
    for (Integer i = 1; i <= one.Observations; ++i) {
      if (many.IsPresent(v, i) != one.IsPresent(v, i)) std::abort();
      if (one.IsPresent(v, i) && many.Value(v, i) != one.Value(v, i)) std::abort();
    }
}

std::unique_ptr<DataWindow> Classified(DataFiles::ReadResult& r) {
  const Integer columns = r.Table.ColumnCount();
  return DataWindow::Create(std::move(r.Table), columns);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return -1;
  const int parts = 2 + data[0] % 7;
  const String text(reinterpret_cast<const char*>(data) + 1, size - 1);
  Workers::SetThreadCount(1);
  DataFiles::ReadResult one = DataFiles::ReadDataText(text);
  Workers::SetThreadCount(parts);
  DataFiles::ReadResult many = DataFiles::ReadDataText(text);
  if (many.Opened != one.Opened || many.Message != one.Message) std::abort();
  if (!one.Opened) return 0;
  const CellTable& a = one.Table;
  const CellTable& b = many.Table;
  if (!(b.Form() == a.Form()) || !SameCells(a, b)) std::abort();
  Workers::SetThreadCount(1);
  const std::unique_ptr<DataWindow> first = Classified(one);
  Workers::SetThreadCount(parts);
  const std::unique_ptr<DataWindow> second = Classified(many);
  ExpectSameWindows(*first, *second);
  return 0;
}
