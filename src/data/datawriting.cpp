// Writing a table as data text, and the text forms it is copied in.

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "data/datafile.h"
#include "data/fieldsplitter.h"
#include "data/numbercell.h"
#include "data/readinglayout.h"
#include "data/textchecks.h"
#include "platform/files.h"
#include "platform/text.h"

namespace DataFiles {

using namespace Detail;

namespace {

// The field as it stands, or between quotes with its quotes doubled.
void AppendField(String& out, std::string_view f, bool quote) {
  if (!quote) {
    out.append(f);
    return;
  }
  out.push_back('"');
  for (char c : f) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

void AppendCsvField(String& out, std::string_view f, bool quoteEmpty, char separator, bool quoteSemicolon = false) {
  // At the start of the text a field that starts with "{" would make it a
  // brace list, and one that starts with the character of a byte-order mark
  // would lose it: quoted, either reads back as it was.
  bool quote = (quoteEmpty && f.empty()) || (!f.empty() && f[0] == '{') || f.starts_with("\xEF\xBB\xBF");
  for (char c : f) {
    // Blanks and control characters too: reading skips blank lines and
    // cuts blanks at line ends in space-separated text. There a comma too:
    // outside quotes it would make the text read as comma-separated, or as
    // one column of decimal commas.
    if (c == separator || c == '"' || (quoteSemicolon && c == ';') || (separator == ' ' && c == ',') ||
        (static_cast<unsigned char>(c) <= ' ' && c != 0)) {
      quote = true;
      break;
    }
  }
  AppendField(out, f, quote);
}

void AppendTabField(String& out, std::string_view f) {
  bool quote = !f.empty() && f[0] == '"';
  for (char c : f) {
    if (c == '\t' || c == '\r' || c == '\n') {
      quote = true;
      break;
    }
  }
  AppendField(out, f, quote);
}

String LatexEscaped(std::string_view f) {
  String out;
  for (char c : f) {
    switch (c) {
      case '\\': out += "\\textbackslash{}"; break;
      case '&': case '%': case '$': case '#': case '_': case '{': case '}':
        out.push_back('\\');
        out.push_back(c);
        break;
      case '~': out += "\\textasciitilde{}"; break;
      case '^': out += "\\textasciicircum{}"; break;
      case '\r': case '\n': out.push_back(' '); break;
      default: out.push_back(c);
    }
  }
  return out;
}

// A number as it stands, any other text quoted.
void AppendBraceField(String& out, std::string_view f) { AppendField(out, f, !IsNumberCell(f)); }
}  // namespace

namespace {

// How a field is written anew in the table's form: a cell or heading the
// user changed or added, or every field of a text written whole.
class NewFields {
 public:
  // quoteHeadings and quoteCells: also quote a semicolon in those fields.
  NewFields(const CellTable& table, bool quoteHeadings, bool quoteCells)
      : form_(table.Form()), single_(table.ColumnCount() == 1), quoteHeadings_(quoteHeadings), quoteCells_(quoteCells) {
    // One column has no separator to tell the form by, and a decimal comma
    // reads as one only where a heading line holds no separator: such a
    // table is written with commas and decimal points unless it was read
    // with decimal commas.
    if (single_ && !form_.DecimalComma) form_.Separator = ',';
  }
  char Separator() const { return form_.Separator; }
  const String& LineEnd() const { return form_.LineEnd; }

  void Heading(String& out, std::string_view heading) const {
    // One column's heading line holds no separator outside quotes, or it
    // would read as more columns than one.
    if (single_ && heading.find_first_of(",\t") != std::string_view::npos) return AppendField(out, heading, true);
    AppendCsvField(out, heading, true, form_.Separator, quoteHeadings_);
  }
  void Cell(String& out, std::string_view cell) {
    if (form_.DecimalComma && IsNumberCell(cell) && cell.find('.') != std::string_view::npos) {
      written_.assign(cell);
      written_[written_.find('.')] = ',';
      cell = written_;
    } else if (form_.Separator == ';' && DecimalCommaNumber(cell, written_)) {
      // A text that would read as a number (a semicolon file's reading
      // takes a decimal comma): quoted, it reads as text.
      AppendField(out, cell, true);
      return;
    }
    // A row of one empty cell would be a blank line, which reading skips,
    // and between spaces an empty field is no field.
    AppendCsvField(out, cell, single_ || form_.Separator == ' ', form_.Separator, quoteCells_);
  }
  // A whole row of the table, and its line end.
  void Row(String& out, const CellTable& table, Integer row) {
    for (Integer c = 0; c < table.ColumnCount(); ++c) {
      if (c > 0) out.push_back(form_.Separator);
      Cell(out, table.CellView(row, c));
    }
    out += form_.LineEnd;
  }

 private:
  TextForm form_;
  bool single_, quoteHeadings_, quoteCells_;
  String written_;
};

String WrittenText(const CellTable& table, bool quoteSemicolons) {
  String out;
  NewFields fields(table, quoteSemicolons, false);
  for (Integer c = 0; c < table.ColumnCount(); ++c) {
    if (c > 0) out.push_back(fields.Separator());
    fields.Heading(out, table.Heading(c));
  }
  out += fields.LineEnd();
  for (Integer r = 0; r < table.RowCount(); ++r) fields.Row(out, table, r);
  return out;
}

// ---- Keeping the file's own bytes ---------------------------------------

// A field of a line of the file: where its bytes stand (its quotes
// included) and whether it reads as the table's cell or heading still.
struct FileField {
  std::size_t Begin = 0, End = 0;
  bool Same = false;
};

bool EndsWithLineEnd(std::string_view text, std::size_t end) {
  return end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r');
}

// Appends the line of text from start to end (its line end, and any blank
// lines before it) with its fields: each one that reads as it did with its
// own bytes, the others by writeNew(out, column). Fields beyond the table's
// columns are left out; the columns beyond the line's fields are added, up
// to the last for which added(column) is true. A line without a line end
// (the text's last) gets lineEnd.
template <typename WriteNew, typename Added>
void AppendLine(String& out, std::string_view text, std::size_t start, std::size_t end,
                const std::vector<FileField>& line, Integer columns, char separator, const String& lineEnd,
                WriteNew&& writeNew, Added&& added) {
  const Integer n = static_cast<Integer>(line.size());
  Integer last = n - 1;
  for (Integer c = columns - 1; c >= n; --c)
    if (added(c)) {
      last = c;
      break;
    }
  bool same = last < n && n <= columns;
  for (const FileField& f : line) same = same && f.Same;
  if (same) {
    out.append(text.substr(start, end - start));
  } else {
    const Integer kept = std::min(n, columns);
    std::size_t at = start;
    for (Integer c = 0; c < kept; ++c) {
      const FileField& f = line[static_cast<std::size_t>(c)];
      out.append(text.substr(at, f.Begin - at));  // the separator before it
      if (f.Same) out.append(text.substr(f.Begin, f.End - f.Begin));
      else writeNew(out, c);
      at = f.End;
    }
    if (n > 0) at = line.back().End;
    for (Integer c = n; c <= last; ++c) {
      out.push_back(separator);
      writeNew(out, c);
    }
    out.append(text.substr(at, end - at));  // blanks after the last field, the line end
  }
  if (!EndsWithLineEnd(text, end)) out += lineEnd;
}

// Where each row of a text starts, in little more than a byte a row: the
// length of each line (with the blank lines before it), and the start of
// every 64th; a line of 255 bytes or more has its length kept apart.
class RowStarts {
 public:
  explicit RowStarts(std::size_t first) : next_(first) {}
  // The next row ends at end.
  void Add(std::size_t end) {
    const std::size_t row = lengths_.size();
    if (row % kBlock == 0) blocks_.push_back(next_);
    const std::size_t length = end - next_;
    lengths_.push_back(static_cast<std::uint8_t>(std::min<std::size_t>(length, kLong)));
    if (length >= kLong) long_.emplace_back(row, length);
    next_ = end;
  }
  std::size_t Rows() const { return lengths_.size(); }
  // Where row starts; the end of the last row for Rows().
  std::size_t Start(std::size_t row) const {
    if (row >= lengths_.size()) return next_;
    std::size_t at = blocks_[row / kBlock];
    for (std::size_t k = row - row % kBlock; k < row; ++k) at += Length(k);
    return at;
  }

 private:
  static constexpr std::size_t kBlock = 64, kLong = 255;
  std::size_t Length(std::size_t row) const {
    if (lengths_[row] < kLong) return lengths_[row];
    return std::lower_bound(long_.begin(), long_.end(), std::make_pair(row, std::size_t{0}))->second;
  }
  std::size_t next_;
  std::vector<std::uint8_t> lengths_;
  std::vector<std::size_t> blocks_;
  std::vector<std::pair<std::size_t, std::size_t>> long_;  // row and length, by row
};

// The text of the table with the bytes of the file's text (UTF-8, as the
// reader split it) wherever a field reads as the table's still; false when
// the text is not laid out as the table's form says.
bool KeptText(const CellTable& table, std::string_view text, bool quoteSemicolons, String& out) {
  const TextLayout layout = LayoutOf(text);
  NewFields fields(table, quoteSemicolons, quoteSemicolons);
  const Integer columns = table.ColumnCount();
  // Columns added to a file of one column: every line changes, and its
  // fields may hold the separator now written.
  if (layout.Separator != fields.Separator() && columns > 1) return false;
  FieldSplitter splitter(text, layout.Separator, layout.Eol);
  const char* const base = text.data();
  const auto offset = [base](const char* p) { return static_cast<std::size_t>(p - base); };
  out.clear();
  // Room for the file and a little more, which a few edits take: growing a
  // text as large as the file would hold two of it for a moment.
  out.reserve(text.size() + text.size() / 64 + 64);

  // The heading line, with the names the reader gave its headings.
  std::vector<FileField> line;
  std::vector<String> headings;
  bool headed = false;
  const std::size_t body = splitter.Run(
      0, text.size(),
      [&](std::string_view f, const char* b, const char* e) {
        headings.emplace_back(f);
        line.push_back({offset(b), offset(e), false});
      },
      [&](std::size_t) {
        headed = true;
        return false;
      });
  if (!headed) return false;
  const Integer width = static_cast<Integer>(headings.size());
  std::vector<String> named = headings;
  if (columns > width) named.resize(static_cast<std::size_t>(columns));
  MakeHeadingsUnique(named);
  for (Integer c = 0; c < std::min(width, columns); ++c)
    line[static_cast<std::size_t>(c)].Same = table.Heading(c) == named[static_cast<std::size_t>(c)];
  AppendLine(
      out, text, 0, body, line, columns, fields.Separator(), fields.LineEnd(),
      [&](String& o, Integer c) { fields.Heading(o, table.Heading(c)); },
      [&](Integer c) { return table.Heading(c) != named[static_cast<std::size_t>(c)]; });

  // Row by row, each from where the file holds it: in the file's order the
  // next starts where the one before ended; rows moved are found by where
  // every row of the file starts.
  bool inOrder = true;
  for (Integer r = 0, next = 0; r < table.RowCount() && inOrder; ++r) {
    const Integer fileRow = table.FileRow(r);
    if (fileRow < 0) continue;
    inOrder = fileRow == next++;
  }
  RowStarts starts(body);
  if (!inOrder) {
    splitter.Run(body, text.size(), [](std::string_view) {}, [&](std::size_t end) {
      starts.Add(end);
      return true;
    });
  }
  std::size_t at = body;
  String pointed;
  for (Integer r = 0; r < table.RowCount(); ++r) {
    const Integer fileRow = table.FileRow(r);
    std::size_t start = at;
    if (!inOrder)
      start = fileRow >= 0 && fileRow < static_cast<Integer>(starts.Rows()) ? starts.Start(static_cast<std::size_t>(fileRow)) : text.size();
    line.clear();
    std::size_t end = start;
    if (fileRow >= 0 && start < text.size()) {
      end = splitter.Run(
          start, text.size(),
          [&](std::string_view f, const char* b, const char* e) {
            const Integer c = static_cast<Integer>(line.size());
            if (layout.DecimalComma && !splitter.LastFieldQuoted() && DecimalCommaNumber(f, pointed)) f = pointed;
            const bool same = c < columns && (f == "*" ? std::string_view() : f) == table.CellView(r, c);
            line.push_back({offset(b), offset(e), same});
          },
          [](std::size_t) { return false; });
    }
    if (line.empty()) {
      fields.Row(out, table, r);  // a row added since
      continue;
    }
    if (inOrder) at = end;
    AppendLine(
        out, text, start, end, line, columns, fields.Separator(), fields.LineEnd(),
        [&](String& o, Integer c) { fields.Cell(o, table.CellView(r, c)); },
        [&](Integer c) { return !table.CellView(r, c).empty(); });
  }
  // Blank lines after the last row stay at the end, and a text whose last
  // line had no line end ends so again.
  const std::size_t lastEnd = inOrder ? at : starts.Start(starts.Rows());
  if (IsBlankText(text.substr(lastEnd))) out.append(text.substr(lastEnd));
  if (!EndsWithLineEnd(text, text.size()) && EndsWithLineEnd(out, out.size()))
    out.resize(out.size() - (out.ends_with("\r\n") ? 2 : 1));
  return true;
}

// The file's whole bytes; false when they cannot be read.
bool ReadFileBytes(const String& path, String& bytes) {
  std::uint64_t size = 0;
  String reason;
  if (!Platform::FileSize(path, size, reason)) return false;
  const Platform::FileReader file(path);
  if (!file.IsOpen()) return false;
  bytes.resize(static_cast<std::size_t>(size));
  const std::size_t got = file.ReadAt(bytes.data(), bytes.size(), 0, reason);
  return reason.empty() && got == bytes.size();
}

// The text in the form's encoding, behind its byte-order mark; false, with
// what stands in the way, when a character has no place in that encoding.
bool Encode(String& text, const TextForm& form, String& reason) {
  switch (form.Encoding) {
    case TextEncoding::Utf8:
      if (form.ByteOrderMark) text.insert(0, "\xEF\xBB\xBF");
      return true;
    case TextEncoding::Utf16Little:
    case TextEncoding::Utf16Big:
      text = Platform::EncodeMarkedUtf16(text, form.Encoding == TextEncoding::Utf16Little);
      return true;
    case TextEncoding::Windows1252: {
      String bytes, unwritable;
      if (!Platform::ToWindows1252(text, bytes, unwritable)) {
        reason = "its encoding, Windows-1252, has no \"" + unwritable + "\"";
        return false;
      }
      text = std::move(bytes);
      if (form.ByteOrderMark) text.insert(0, "\xEF\xBB\xBF");
      return true;
    }
  }
  return true;
}

// The saved text of the table, kept to the file's bytes when that is asked
// and the file reads as the table was read.
String SavedText(const CellTable& table, const String& path, bool keepFileFields) {
  // The file's text goes before the table is written anew.
  if (String bytes; keepFileFields && table.Form().FromLines && ReadFileBytes(path, bytes)) {
    TextForm coded;
    SettleEncoding(bytes, coded);
    String out;
    const auto kept = [&](bool quote) { return KeptText(table, bytes, quote, out); };
    if (coded.Encoding == table.Form().Encoding && coded.ByteOrderMark == table.Form().ByteOrderMark &&
        !LooksBinary(bytes) && kept(false)) {
      // As below: written in another form, a text whose lines hold as many
      // semicolons as a semicolon file would read as one.
      const bool semicolonFile = table.Form().Separator == ';' && table.ColumnCount() > 1;
      if (semicolonFile || !ReadsWithSemicolons(out)) return out;
      if (kept(true) && !ReadsWithSemicolons(out)) return out;
    }
  }
  return WriteDataText(table);
}

}  // namespace

String WriteDataText(const CellTable& table) {
  String out = WrittenText(table, false);
  // Written in another form, a text whose lines hold semicolons where a
  // semicolon file holds its separators would read back as one: then the
  // headings that hold a semicolon are quoted, which reading takes as text.
  // Every other table is written as before.
  const char separator = table.ColumnCount() == 1 ? ',' : table.Form().Separator;
  if (separator != ';' && ReadsWithSemicolons(out)) out = WrittenText(table, true);
  return out;
}

bool WriteDataFile(const CellTable& table, const String& path, String& message, bool keepFileFields) {
  // Written beside the old file and renamed over it: a failed save leaves
  // the old file as it was.
  String text = SavedText(table, path, keepFileFields);
  String reason;
  if (!Encode(text, table.Form(), reason) || !Platform::ReplaceFile(path, text, reason)) {
    message = "Could not write \"" + Platform::FilePath{path}.Name() + "\": " + reason + ".";
    return false;
  }
  message.clear();
  return true;
}

String TableAsTabText(const CellTable& table) {
  String out;
  const String& eol = Platform::LineEnd();
  for (Integer c = 0; c < table.ColumnCount(); ++c) {
    if (c > 0) out.push_back('\t');
    AppendTabField(out, table.Heading(c));
  }
  out += eol;
  for (Integer r = 0; r < table.RowCount(); ++r) {
    for (Integer c = 0; c < table.ColumnCount(); ++c) {
      if (c > 0) out.push_back('\t');
      AppendTabField(out, table.CellView(r, c));
    }
    out += eol;
  }
  return out;
}

String TableAsLatex(const CellTable& table) {
  String out;
  const String& eol = Platform::LineEnd();
  for (Integer c = 0; c < table.ColumnCount(); ++c) {
    if (c > 0) out += " & ";
    out += LatexEscaped(table.Heading(c));
  }
  out += " \\\\" + eol + "\\hline" + eol;
  for (Integer r = 0; r < table.RowCount(); ++r) {
    for (Integer c = 0; c < table.ColumnCount(); ++c) {
      if (c > 0) out += " & ";
      out += LatexEscaped(table.CellView(r, c));
    }
    out += " \\\\" + eol;
  }
  return out;
}

String TableAsBraceList(const CellTable& table) {
  String out = "{{";
  for (Integer c = 0; c < table.ColumnCount(); ++c) {
    if (c > 0) out += ", ";
    AppendField(out, table.Heading(c), true);
  }
  out += "}";
  for (Integer r = 0; r < table.RowCount(); ++r) {
    out += ", {";
    for (Integer c = 0; c < table.ColumnCount(); ++c) {
      if (c > 0) out += ", ";
      AppendBraceField(out, table.CellView(r, c));
    }
    out += "}";
  }
  out += "}";
  return out;
}

}  // namespace DataFiles
