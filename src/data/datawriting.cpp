// Writing a table as data text, and the text forms it is copied in.

#include <string_view>

#include "data/datafile.h"
#include "data/numbercell.h"
#include "platform/files.h"
#include "platform/text.h"

namespace DataFiles {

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
    // cuts blanks at line ends in space-separated text.
    if (c == separator || c == '"' || (quoteSemicolon && c == ';') ||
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

String WrittenText(const CellTable& table, bool quoteSemicolons) {
  String out;
  const Integer columns = table.ColumnCount();
  const bool single = columns == 1;
  TextForm form = table.Form();
  // One column has no separator to tell the form by, and a decimal comma
  // would read as one: it is written with commas and decimal points.
  if (single) form = TextForm{',', false, form.LineEnd};
  for (Integer c = 0; c < columns; ++c) {
    if (c > 0) out.push_back(form.Separator);
    AppendCsvField(out, table.Heading(c), true, form.Separator, quoteSemicolons);
  }
  out += form.LineEnd;
  String written;
  for (Integer r = 0; r < table.RowCount(); ++r) {
    for (Integer c = 0; c < columns; ++c) {
      if (c > 0) out.push_back(form.Separator);
      std::string_view cell = table.CellView(r, c);
      if (form.DecimalComma && IsNumberCell(cell) && cell.find('.') != std::string_view::npos) {
        written.assign(cell);
        written[written.find('.')] = ',';
        cell = written;
      } else if (form.Separator == ';' && DecimalCommaNumber(cell, written)) {
        // A text that would read as a number (a semicolon file's reading
        // takes a decimal comma): quoted, it reads as text.
        AppendField(out, cell, true);
        continue;
      }
      // A row of one empty cell would be a blank line, which reading skips.
      AppendCsvField(out, cell, single, form.Separator);
    }
    out += form.LineEnd;
  }
  return out;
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

bool WriteDataFile(const CellTable& table, const String& path, String& message) {
  // Written beside the old file and renamed over it: a failed save leaves
  // the old file as it was.
  String reason;
  if (!Platform::ReplaceFile(path, WriteDataText(table), reason)) {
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
