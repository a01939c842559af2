// Writing a table as data text, and the text forms it is copied in.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "data/datafile.h"
#include "data/datafileparts.h"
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

bool EndsWithLineEnd(std::string_view text, std::size_t end) {
  return end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r');
}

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

// The bytes of text a save makes before it writes them.
std::size_t pieceSize = std::size_t{1} << 20;

// Where a text goes as it is made: whole into a string, or to a save a
// piece at a time, in the table's encoding.
class TextOut {
 public:
  TextOut() = default;
  // progress, when set, hears the share of the lines made as each piece
  // goes: lines is the text's number of them.
  TextOut(Platform::SavePieces& pieces, const TextForm& form, SemicolonWatch* watch,
          const SaveProgress* progress = nullptr, Integer lines = 0)
      : pieces_(&pieces), form_(form), watch_(watch), progress_(progress && *progress ? progress : nullptr),
        lines_(static_cast<double>(std::max<Integer>(lines, 1))) {
    if (form.Encoding == TextEncoding::Utf16Little) encoder_.emplace(Platform::PieceEncoder::Into::Utf16Little);
    if (form.Encoding == TextEncoding::Utf16Big) encoder_.emplace(Platform::PieceEncoder::Into::Utf16Big);
    if (form.Encoding == TextEncoding::Windows1252) encoder_.emplace(Platform::PieceEncoder::Into::Windows1252);
    text_.reserve(pieceSize + pieceSize / 4);
  }
  // The text made so far and not yet gone: append to it.
  String& Text() { return text_; }
  const String& Reason() const { return reason_; }
  // After each line: a piece's worth goes, but for its last two bytes,
  // which the text's end may take off. False once the text can go no
  // further (a piece was not written, or a character has no place in the
  // encoding), with the reason.
  bool Go() {
    ++made_;
    if (!pieces_ || text_.size() < std::max<std::size_t>(pieceSize, 3)) return true;
    if (progress_) (*progress_)(std::min(1.0, static_cast<double>(made_) / lines_));
    return Send(text_.size() - 2, false);
  }
  // The text's end: a last line end the text should not have is taken
  // off, and the rest goes.
  bool End(bool dropLineEnd) {
    if (dropLineEnd && EndsWithLineEnd(text_, text_.size())) text_.resize(text_.size() - (text_.ends_with("\r\n") ? 2 : 1));
    return !pieces_ || Send(text_.size(), true);
  }

 private:
  bool Send(std::size_t length, bool last) {
    const std::string_view piece(text_.data(), length);
    if (watch_) watch_->Add(piece);
    bool sent = true;
    if (!begun_ && form_.ByteOrderMark && form_.Encoding != TextEncoding::Utf16Little &&
        form_.Encoding != TextEncoding::Utf16Big)
      sent = pieces_->Put("\xEF\xBB\xBF");
    begun_ = true;
    if (sent && !encoder_) {
      sent = pieces_->Put(piece);
    } else if (sent) {
      String unwritable;
      encoded_.clear();
      if (!encoder_->Add(piece, last, encoded_, unwritable)) {
        reason_ = "its encoding, Windows-1252, has no \"" + unwritable + "\"";
        return false;
      }
      sent = pieces_->Put(encoded_);
    }
    text_.erase(0, length);
    return sent;
  }

  Platform::SavePieces* pieces_ = nullptr;
  TextForm form_;
  SemicolonWatch* watch_ = nullptr;
  const SaveProgress* progress_ = nullptr;
  double lines_ = 1;
  Integer made_ = 0;
  std::optional<Platform::PieceEncoder> encoder_;
  String text_, encoded_, reason_;
  bool begun_ = false;
};

// The table written whole in its form; false when the text stopped.
bool WrittenText(const CellTable& table, bool quoteSemicolons, TextOut& out) {
  NewFields fields(table, quoteSemicolons, false);
  for (Integer c = 0; c < table.ColumnCount(); ++c) {
    if (c > 0) out.Text().push_back(fields.Separator());
    fields.Heading(out.Text(), table.Heading(c));
  }
  out.Text() += fields.LineEnd();
  for (Integer r = 0; r < table.RowCount(); ++r) {
    fields.Row(out.Text(), table, r);
    if (!out.Go()) return false;
  }
  return out.End(false);
}

// ---- Keeping the file's own bytes ---------------------------------------

// A field of a line of the file: where its bytes stand (its quotes
// included) and whether it reads as the table's cell or heading still.
struct FileField {
  std::size_t Begin = 0, End = 0;
  bool Same = false;
};

// A field that opens a quote never closed was read with the quote as an
// ordinary character, because no lone quote follows it in the whole text.
// Kept as it stands, it reads so again only while that holds: a quote
// written anew after it, or a row moved before one that holds a quote,
// would close it and run rows together. A text that changes anything is
// made again with such fields written anew, quoted.
struct UnclosedQuotes {
  bool Anew = false;     // such fields are written anew
  bool Kept = false;     // one was kept as it stands
  bool Changed = false;  // a field was written anew, or a row moved or added
  // Whether a field read as f (quoted or not) opened a quote never closed.
  static bool Opens(std::string_view f, bool quoted) { return !quoted && !f.empty() && f.front() == '"'; }
  // Whether the field may keep its bytes; same: it reads as the table's still.
  bool Keeps(std::string_view f, bool quoted, bool same) {
    if (!same || !Opens(f, quoted)) return same;
    Kept = Kept || !Anew;
    return !Anew;
  }
};

// Appends the line of text from start to end (its line end, and any blank
// lines before it) with its fields: each one that reads as it did with its
// own bytes, the others by writeNew(out, column). Fields beyond the table's
// columns are left out; the columns beyond the line's fields are added, up
// to the last for which added(column) is true. A line without a line end
// (the text's last) gets lineEnd. Returns whether the line was kept whole.
template <typename WriteNew, typename Added>
bool AppendLine(String& out, std::string_view text, std::size_t start, std::size_t end,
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
  return same;
}

// Where each row of a text starts, in a byte and a half a row: the length
// of each line (with the blank lines before it), and the start of every
// 16th; a line of 255 bytes or more has its length kept apart.
class RowStarts {
 public:
  // Room is made for the rows expected at once: grown a row at a time,
  // the lengths would be held twice as they move.
  RowStarts(std::size_t first, std::size_t rows) : next_(first) {
    lengths_.reserve(rows);
    blocks_.reserve(rows / kBlock + 1);
  }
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
  static constexpr std::size_t kBlock = 16, kLong = 255;
  std::size_t Length(std::size_t row) const {
    if (lengths_[row] < kLong) return lengths_[row];
    return std::lower_bound(long_.begin(), long_.end(), std::make_pair(row, std::size_t{0}))->second;
  }
  std::size_t next_;
  std::vector<std::uint8_t> lengths_;
  std::vector<std::size_t> blocks_;
  std::vector<std::pair<std::size_t, std::size_t>> long_;  // row and length, by row
};

// A block of rows read before they are written: each one's row of the
// file and its cells, column by column, and for rows moved from the
// file's order a copy of the line each comes from. Rows shown in another
// order than the file's, as a sort leaves them, lie far apart in the table
// and in the file: reading them one after another as shown waits on
// memory for each. A block reads its cells in the table's stored order
// and its lines in the file's, each from its start towards its end.
class BlockOfRows {
 public:
  // starts: those of the file's rows when rows moved, else null. text and
  // split as KeptText has them.
  BlockOfRows(const CellTable& table, const RowStarts* starts, std::string_view text, std::string_view split)
      : table_(table),
        starts_(starts),
        text_(text),
        split_(split),
        most_(std::clamp<Integer>(kCells / std::max<Integer>(table.ColumnCount(), 1), 1,
                                  starts ? kMostRows : kMostInOrder)) {}
  // Reads the rows from from on (as many as a block holds), and returns
  // how many.
  Integer Read(Integer from) {
    count_ = std::min(most_, table_.RowCount() - from);
    const std::size_t n = static_cast<std::size_t>(count_);
    fileRows_.resize(n);
    for (Integer k = 0; k < count_; ++k) fileRows_[static_cast<std::size_t>(k)] = table_.FileRow(from + k);
    cells_.resize(n * static_cast<std::size_t>(std::max<Integer>(table_.ColumnCount(), 1)));
    table_.RowsCells(from, from + count_, cells_.data());
    if (starts_) CopyLines();
    return count_;
  }
  // The file's row of row k, or -1 when the file holds none for it.
  Integer FileRow(Integer k) const { return fileRows_[static_cast<std::size_t>(k)]; }
  std::string_view Cell(Integer k, Integer column) const { return cells_[static_cast<std::size_t>(column * count_ + k)]; }
  // For rows moved: the copies of their lines, of the text and as split,
  // and where row k's starts in them.
  std::string_view Text() const { return lines_; }
  std::string_view Split() const { return split_.data() == text_.data() ? std::string_view(lines_) : std::string_view(splitLines_); }
  std::size_t LineStart(Integer k) const { return lineStarts_[static_cast<std::size_t>(k)]; }

 private:
  // The lines of the rows, taken in the file's order (a row's line with
  // the blank lines before it, up to where the next row starts).
  void CopyLines() {
    byLine_.clear();
    for (Integer k = 0; k < count_; ++k) {
      const Integer line = fileRows_[static_cast<std::size_t>(k)];
      if (line < 0 || line >= static_cast<Integer>(starts_->Rows()) ||
          starts_->Start(static_cast<std::size_t>(line)) >= text_.size()) {
        fileRows_[static_cast<std::size_t>(k)] = -1;
        continue;
      }
      byLine_.push_back((static_cast<std::uint64_t>(line) << 32) | static_cast<std::uint64_t>(k));
    }
    std::sort(byLine_.begin(), byLine_.end());
    lineStarts_.resize(static_cast<std::size_t>(count_));
    lines_.clear();
    splitLines_.clear();
    const bool apart = split_.data() != text_.data();
    for (const std::uint64_t key : byLine_) {
      const std::size_t line = static_cast<std::size_t>(key >> 32);
      const std::size_t start = starts_->Start(line), end = starts_->Start(line + 1);
      lineStarts_[static_cast<std::size_t>(key & 0xFFFFFFFFu)] = lines_.size();
      lines_.append(text_.substr(start, end - start));
      if (apart) splitLines_.append(split_.substr(start, end - start));
    }
  }

  // Moved rows are read more at a time, so that the rows of a block lie
  // closer in memory; rows in the file's order lie close at any count.
  static constexpr Integer kCells = Integer{1} << 20, kMostRows = Integer{1} << 16, kMostInOrder = 4096;
  const CellTable& table_;
  const RowStarts* starts_;
  std::string_view text_, split_;
  Integer most_, count_ = 0;
  std::vector<std::string_view> cells_;
  std::vector<Integer> fileRows_;
  std::vector<std::uint64_t> byLine_;  // a row's line of the file, and below it its place in the block
  std::vector<std::size_t> lineStarts_;
  String lines_, splitLines_;
};

// What became of a text that keeps the file's bytes. Changed: the file
// changed, or could not be read through, while it was made.
enum class Kept { Made, NotLaidOut, Stopped, Changed };

// The fields of a row's line read against the table's row, and the line
// written with them.
class KeptRows {
 public:
  // width: the fields of the heading line; fileColumns: the columns the
  // file gave the table.
  KeptRows(const CellTable& table, NewFields& fields, const TextLayout& layout, Integer width, Integer fileColumns,
           UnclosedQuotes& unclosed)
      : table_(table), fields_(fields), layout_(layout), width_(width), fileColumns_(fileColumns), unclosed_(unclosed) {}

  // The next field of the line of the block's row k, which stands from
  // begin to end (its quotes included).
  void Field(std::vector<FileField>& line, const BlockOfRows& block, Integer k, std::string_view f, bool quoted,
             std::size_t begin, std::size_t end) {
    const Integer c = static_cast<Integer>(line.size());
    if (layout_.DecimalComma && !quoted && DecimalCommaNumber(f, pointed_)) f = pointed_;
    const bool same = c < table_.ColumnCount() && (f == "*" ? std::string_view() : f) == block.Cell(k, c);
    line.push_back({begin, end, unclosed_.Keeps(f, quoted, same)});
  }
  // The line, from start to end of text, of the block's row k.
  void Line(String& out, std::string_view text, std::size_t start, std::size_t end, const std::vector<FileField>& line,
            const BlockOfRows& block, Integer k) {
    const bool whole = AppendLine(
        out, text, start, end, line, table_.ColumnCount(), fields_.Separator(), fields_.LineEnd(),
        [&](String& o, Integer c) { fields_.Cell(o, block.Cell(k, c)); },
        // A row as wide as the heading line stays so when columns are added
        // (read back, a short row is noted); one the file held short stays
        // short unless a cell beyond it holds something, and so do the
        // columns that longer rows of the file gave.
        [&](Integer c) {
          return (static_cast<Integer>(line.size()) >= width_ && c >= fileColumns_) || !block.Cell(k, c).empty();
        });
    unclosed_.Changed = unclosed_.Changed || !whole;
  }
  // A row the file does not hold, written anew.
  void NewRow(String& out, Integer row) {
    fields_.Row(out, table_, row);
    unclosed_.Changed = true;
  }

 private:
  const CellTable& table_;
  NewFields& fields_;
  const TextLayout& layout_;
  Integer width_, fileColumns_;
  UnclosedQuotes& unclosed_;
  String pointed_;
};

// The end of a kept text: blank lines after the last row, which ended at
// offset at, stay at the end, and a text whose last line had no line end
// ends so again.
Kept KeptEnd(TextWindow& w, std::size_t at, TextOut& to) {
  bool blank = true;
  for (std::size_t looked = at;;) {
    if (!IsBlankText(w.Text().substr(looked - w.Begin()))) {
      blank = false;
      break;
    }
    looked = w.End();
    if (!w.More()) break;
  }
  if (blank) to.Text().append(w.Text().substr(at - w.Begin()));
  // The rest is read only for its last character.
  while (!blank && w.More()) w.LetGoBefore(w.End() - 1);
  return to.End(w.Last() != '\n' && w.Last() != '\r') ? Kept::Made : Kept::Stopped;
}

// The rows kept in the file's order: each from where the one before ended,
// the text read on as they go and let go behind them.
Kept KeptInOrder(const CellTable& table, TextWindow& w, const TextLayout& layout, KeptRows& kept, std::size_t body,
                 TextOut& to) {
  String& out = to.Text();
  std::vector<FileField> line;
  std::size_t at = body;
  BlockOfRows block(table, nullptr, {}, {});
  const auto local = [&w](const char* p) { return static_cast<std::size_t>(p - w.Split().data()); };
  for (Integer from = 0; from < table.RowCount();) {
    const Integer count = block.Read(from);
    for (Integer k = 0; k < count; ++k) {
      w.LetGoBefore(at);
      while (at >= w.End() && w.More()) {
      }
      line.clear();
      std::size_t end = at;
      if (block.FileRow(k) >= 0 && at < w.End()) {
        bool found = false;
        end = SplitLine(
            w, at, layout.Separator, layout.Eol, [&] { line.clear(); },
            [&](std::string_view f, const char* b, const char* e, bool quoted) {
              kept.Field(line, block, k, f, quoted, local(b), local(e));
            },
            found);
      }
      if (line.empty()) {
        kept.NewRow(out, from + k);  // a row added since
      } else {
        kept.Line(out, w.Text(), at - w.Begin(), end - w.Begin(), line, block, k);
        at = end;
      }
      if (!to.Go()) return Kept::Stopped;
    }
    from += count;
  }
  return KeptEnd(w, at, to);
}

// The rows moved from the file's order: found by where every row of the
// file starts, in the whole text.
Kept KeptMoved(const CellTable& table, TextWindow& w, const TextLayout& layout, KeptRows& kept, std::size_t body,
               TextOut& to) {
  String& out = to.Text();
  w.ReadAll();
  const std::string_view text = w.Text(), split = w.Split();
  FieldSplitter splitter(split, layout.Separator, layout.Eol);
  RowStarts starts(body, static_cast<std::size_t>(table.RowCount()));
  splitter.Run(body, text.size(), [](std::string_view) {}, [&](std::size_t end) {
    starts.Add(end);
    return true;
  });
  std::vector<FileField> line;
  BlockOfRows block(table, &starts, text, split);
  for (Integer from = 0; from < table.RowCount();) {
    const Integer count = block.Read(from);
    // Rows moved are split from the copies of their lines.
    FieldSplitter rows(block.Split(), layout.Separator, layout.Eol);
    const std::string_view rowsText = block.Text();
    const char* const rowsBase = block.Split().data();
    for (Integer k = 0; k < count; ++k) {
      const std::size_t start = block.FileRow(k) >= 0 ? block.LineStart(k) : rowsText.size();
      line.clear();
      std::size_t end = start;
      if (start < rowsText.size()) {
        end = rows.Run(
            start, rowsText.size(),
            [&](std::string_view f, const char* b, const char* e) {
              kept.Field(line, block, k, f, rows.LastFieldQuoted(), static_cast<std::size_t>(b - rowsBase),
                         static_cast<std::size_t>(e - rowsBase));
            },
            [](std::size_t) { return false; });
      }
      if (line.empty()) kept.NewRow(out, from + k);  // a row added since
      else kept.Line(out, rowsText, start, end, line, block, k);
      if (!to.Go()) return Kept::Stopped;
    }
    from += count;
  }
  return KeptEnd(w, starts.Start(starts.Rows()), to);
}

// The text of the table with the bytes of the file's text (UTF-8, as the
// reader split it), read through the window, wherever a field reads as the
// table's still; NotLaidOut, before any of it is made, when the text is not
// laid out as the table's form says.
// A text of mixed line ends is split as reading split it, from the
// window's split text: the same bytes at the same places but for its line
// ends. The bytes written are the text's own.
Kept KeptText(const CellTable& table, TextWindow& w, const TextLayout& layout, bool quoteSemicolons,
              UnclosedQuotes& unclosed, TextOut& to) {
  NewFields fields(table, quoteSemicolons, quoteSemicolons);
  const Integer columns = table.ColumnCount();
  // Columns added to a file of one column: every line changes, and its
  // fields may hold the separator now written.
  if (layout.Separator != fields.Separator() && columns > 1) return Kept::NotLaidOut;

  // The heading line, with the names the reader gave its headings.
  std::vector<FileField> line;
  std::vector<String> headings;
  std::vector<bool> quoted;
  bool headed = false;
  const std::size_t body = SplitLine(
      w, 0, layout.Separator, layout.Eol,
      [&] {
        headings.clear();
        quoted.clear();
        line.clear();
      },
      [&](std::string_view f, const char* b, const char* e, bool q) {
        headings.emplace_back(f);
        quoted.push_back(q);
        line.push_back({static_cast<std::size_t>(b - w.Split().data()), static_cast<std::size_t>(e - w.Split().data()), false});
      },
      headed);
  if (!headed) return Kept::NotLaidOut;
  const Integer width = static_cast<Integer>(headings.size());
  const Integer fileColumns = std::max(width, table.Form().Columns);
  std::vector<String> named = headings;
  if (columns > width) named.resize(static_cast<std::size_t>(columns));
  MakeHeadingsUnique(named);
  for (Integer c = 0; c < std::min(width, columns); ++c) {
    const std::size_t k = static_cast<std::size_t>(c);
    line[k].Same = unclosed.Keeps(headings[k], quoted[k], table.Heading(c) == named[k]);
  }
  const bool whole = AppendLine(
      to.Text(), w.Text(), 0, body, line, columns, fields.Separator(), fields.LineEnd(),
      [&](String& o, Integer c) { fields.Heading(o, table.Heading(c)); },
      [&](Integer c) { return table.Heading(c) != named[static_cast<std::size_t>(c)]; });
  unclosed.Changed = unclosed.Changed || !whole;
  if (!to.Go()) return Kept::Stopped;

  // Row by row, each from where the file holds it: in the file's order the
  // next starts where the one before ended; rows moved are found by where
  // every row of the file starts.
  bool inOrder = true;
  for (Integer r = 0, next = 0; r < table.RowCount() && inOrder; ++r) {
    const Integer fileRow = table.FileRow(r);
    if (fileRow < 0) continue;
    inOrder = fileRow == next++;
  }
  KeptRows kept(table, fields, layout, width, fileColumns, unclosed);
  if (inOrder) return KeptInOrder(table, w, layout, kept, body, to);
  unclosed.Changed = true;
  return KeptMoved(table, w, layout, kept, body, to);
}

// The saved text of a table, made a piece at a time as the save writes
// it: kept to the file's bytes when that is asked and the file reads as the
// table was read, else written anew in the table's form. The file is read
// a part at a time as the text is made.
class SavedText {
 public:
  SavedText(const CellTable& table, const String& path, bool keepFileFields, const SaveProgress* progress = nullptr)
      : table_(table), path_(path), progress_(progress) {
    if (keepFileFields && table.Form().FromLines) {
      // Taken first: a file written to from here on is not kept.
      stamp_ = Platform::StampOf(path);
      facts_ = FactsOfFile(path, table.Form());
      keep_ = stamp_ && facts_.Found;
    }
  }

  // Every text that may be saved, in the order they are tried: the first
  // that does not read as a semicolon file where the table is none is
  // saved, and the last is saved whatever it reads as.
  enum Way { KeptAsRead, KeptQuoted, NewAsRead, NewQuoted };

  bool Make(Platform::SavePieces& pieces, String& reason) {
    // A file written in place holds its old bytes no longer: they are read
    // from those the save holds.
    held_ = pieces.OldContents();
    if (chosen_) return Made(*chosen_, pieces, reason, nullptr) == Kept::Made;
    // Written in another form, a text whose lines hold semicolons where a
    // semicolon file holds its separators would read back as one: then the
    // headings (and kept cells) that hold a semicolon are quoted, which
    // reading takes as text. Every other table is written as before.
    const bool semicolons = table_.ColumnCount() > 1 && table_.Form().Separator == ';';
    for (Way way : {KeptAsRead, KeptQuoted, NewAsRead, NewQuoted}) {
      if (way <= KeptQuoted && !keep_) continue;
      const bool check = !semicolons && way != NewQuoted;
      SemicolonWatch watch;
      Kept made = Made(way, pieces, reason, check ? &watch : nullptr);
      if (made == Kept::Made && way <= KeptQuoted && unclosed_.Kept && unclosed_.Changed) {
        unclosed_.Anew = true;
        pieces.Restart();
        watch = SemicolonWatch();
        made = Made(way, pieces, reason, check ? &watch : nullptr);
      }
      if (made == Kept::Stopped) return false;
      if (made == Kept::NotLaidOut) continue;
      // What was made of a file that changed meanwhile goes, and the table
      // is written anew, as it is over a file changed since it was read.
      if (made == Kept::Changed) {
        keep_ = false;
        pieces.Restart();
        continue;
      }
      // Seldom the watch cannot tell: then the text is looked at whole.
      if (!check || !watch.MayRead() || !ReadsWithSemicolons(Whole(way))) {
        chosen_ = way;
        return true;
      }
      pieces.Restart();
    }
    return false;
  }

  // The text of one way whole.
  String Whole(Way way) {
    TextOut out;
    String ignored;
    Made(way, out, ignored);
    return std::move(out.Text());
  }

 private:
  Kept Made(Way way, TextOut& out, String& reason) {
    const bool quote = way == KeptQuoted || way == NewQuoted;
    Kept made = Kept::Made;
    if (way <= KeptQuoted) {
      FileBytes bytes(path_, held_);
      TextParts parts(bytes, table_.Form().Encoding, table_.Form().ByteOrderMark, facts_.Mixed, facts_.LastQuote);
      TextWindow window(parts, facts_.Mixed);
      unclosed_.Kept = unclosed_.Changed = false;
      made = KeptText(table_, window, facts_.Layout, quote, unclosed_, out);
      if (made == Kept::Made && !held_ && (parts.Failed() || Platform::StampOf(path_) != stamp_)) made = Kept::Changed;
    } else if (!WrittenText(table_, quote, out)) {
      made = Kept::Stopped;
    }
    if (made == Kept::Stopped) reason = out.Reason();
    return made;
  }
  Kept Made(Way way, Platform::SavePieces& pieces, String& reason, SemicolonWatch* watch) {
    TextOut out(pieces, table_.Form(), watch, progress_, table_.RowCount() + 1);
    return Made(way, out, reason);
  }

  const CellTable& table_;
  String path_;
  const SaveProgress* progress_;
  std::optional<Platform::FileStamp> stamp_;
  FileTextFacts facts_;
  const String* held_ = nullptr;
  bool keep_ = false;
  UnclosedQuotes unclosed_;
  std::optional<Way> chosen_;
};

}  // namespace

void SetSavePieceSize(std::size_t bytes) { pieceSize = bytes > 0 ? bytes : std::size_t{1} << 20; }

String WriteDataText(const CellTable& table) {
  SavedText text(table, String(), false);
  const String plain = text.Whole(SavedText::NewAsRead);
  const char separator = table.ColumnCount() == 1 ? ',' : table.Form().Separator;
  if (separator != ';' && ReadsWithSemicolons(plain)) return text.Whole(SavedText::NewQuoted);
  return plain;
}

bool WriteDataFile(const CellTable& table, const String& path, String& message, bool keepFileFields,
                   const SaveProgress& progress) {
  // Written beside the old file and renamed over it: a failed save leaves
  // the old file as it was.
  SavedText text(table, path, keepFileFields, &progress);
  String reason;
  const auto contents = [&text](Platform::SavePieces& pieces, String& why) { return text.Make(pieces, why); };
  if (!Platform::ReplaceFile(path, contents, reason)) {
    message = "Could not write \"" + Platform::FilePath{path}.Name() + "\": " + reason + ".";
    return false;
  }
  message.clear();
  return true;
}

String TableAsTabText(const CellTable& table) {
  String out;
  const String& eol = Platform::LineEnd();
  // One column has no tab to tell its separator by: pasted, its blanks or
  // commas would split it and an empty cell would be a blank line, which
  // reading skips. It is copied as it is written to a file.
  const bool single = table.ColumnCount() == 1;
  const auto field = [&](std::string_view f) { single ? AppendCsvField(out, f, true, ',') : AppendTabField(out, f); };
  for (Integer c = 0; c < table.ColumnCount(); ++c) {
    if (c > 0) out.push_back('\t');
    field(table.Heading(c));
  }
  out += eol;
  for (Integer r = 0; r < table.RowCount(); ++r) {
    for (Integer c = 0; c < table.ColumnCount(); ++c) {
      if (c > 0) out.push_back('\t');
      field(table.CellView(r, c));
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
