// Any table a user can make, in any form a file can give it, written by the
// data writer (as text and as a file): reading what was written must give
// the same cells, and the headings as they were where reading keeps them.
//
// The bytes: the first chooses the form (bit 0 semicolons, bit 1 with them a
// decimal comma, bits 2-3 the line end) and bit 4 whether the cells are typed in
// after the build, as edits are; the second the number of columns (1 to 6);
// the rest, split at byte 1, are the headings and then the cells, row by row.
// Cells hold UTF-8 text without NUL, as every cell read or typed does.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "data/datafile.h"
#include "data/textchecks.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tables.h"

namespace {

// The same cells, and the same headings wherever the writer's table had
// them all named and told apart (reading renames an empty or repeated one).
void ExpectSame(const CellTable& t, const DataFiles::ReadResult& back) {
  bool named = true;
  for (Integer c = 0; c < t.ColumnCount(); ++c) {
    if (t.Heading(c).empty()) named = false;
    for (Integer d = 0; d < c; ++d)
      if (Platform::SameText(t.Heading(c), t.Heading(d))) named = false;
  }
  if (!back.Opened || !SameCells(t, back.Table, named)) std::abort();
}

const String& FilePath() {
  static const String path = [] {
    const char* dir = std::getenv("TMPDIR");
    return String(dir != nullptr && *dir != 0 ? dir : "/tmp") + "/fuzz_data_writer_" + std::to_string(getpid()) + ".csv";
  }();
  static const bool removed = std::atexit([] { unlink(path.c_str()); }) == 0;
  (void)removed;
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return -1;
  const unsigned form = data[0];
  const std::size_t n = 1 + data[1] % 6;
  const auto columns = static_cast<Integer>(n);
  const std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
  if (rest.find('\0') != std::string_view::npos || !DataFiles::Detail::IsValidUtf8(rest)) return -1;
  std::vector<String> fields;
  for (std::size_t at = 0;;) {
    const std::size_t next = rest.find('\x01', at);
    fields.emplace_back(rest.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
    if (next == std::string_view::npos) break;
    at = next + 1;
  }
  fields.resize(std::max(n, fields.size() + (n - fields.size() % n) % n));

  CellTable t;
  t.BeginBuild(std::vector<String>(fields.begin(), fields.begin() + columns));
  const auto rows = static_cast<Integer>(fields.size() / n) - 1;
  const bool typed = (form & 16) != 0;
  for (Integer row = 0; row < rows; ++row) {
    t.BeginRow();
    for (Integer c = 0; c < columns; ++c)
      t.AddField(typed ? std::string_view() : fields[static_cast<std::size_t>((row + 1) * columns + c)]);
    t.EndRow();
  }
  t.EndBuild();
  if (typed)
    for (Integer row = 0; row < rows; ++row)
      for (Integer c = 0; c < columns; ++c) t.SetCell(row, c, fields[static_cast<std::size_t>((row + 1) * columns + c)]);
  static const char* const lineEnds[] = {"\r\n", "\n", "\r", "\r\n"};
  // Only a semicolon file is read with a decimal comma.
  const bool semicolons = (form & 1) != 0;
  t.SetForm(TextForm{semicolons ? ';' : ',', semicolons && (form & 2) != 0, lineEnds[(form >> 2) & 3]});

  const String written = DataFiles::WriteDataText(t);
  ExpectSame(t, DataFiles::ReadDataText(written));
  String message;
  if (!DataFiles::WriteDataFile(t, FilePath(), message)) std::abort();
  ExpectSame(t, DataFiles::ReadDataFile(FilePath()));
  return 0;
}
