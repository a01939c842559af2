#include "data/columnwriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include "data/inlinevector.h"
#include "data/workers.h"
#include "platform/onebased.h"
#include "platform/textroom.h"

using Platform::Index;

namespace {

// A magnitude's significant digits (the first one nonzero) and the decimal
// exponent of the first, written as plain decimals: "0.00" + digits for a
// negative exponent, digits padded with zeros or split by the point.
String PlainDecimals(const String& digits, long exponent) {
  const long count = static_cast<long>(digits.size());
  if (exponent < 0) return "0." + String(Index(-exponent - 1), '0') + digits;
  if (exponent + 1 >= count) return digits + String(Index(exponent + 1 - count), '0');
  return digits.substr(0, Index(exponent + 1)) + "." + digits.substr(Index(exponent + 1));
}

// The digits and the exponent of a magnitude written by to_chars in
// scientific form ("4.35e+00", "1e-07").
void SplitScientific(const String& sci, String& digits, long& exponent) {
  const std::size_t e = sci.find('e');
  digits = sci.substr(0, e);
  if (digits.size() > 1) digits.erase(1, 1);  // the point after the first digit
  exponent = std::strtol(sci.c_str() + e + 1, nullptr, 10);
}

String Signed(Double x, bool plus, const String& magnitude) {
  if (x < 0) return "-" + magnitude;
  return plus ? "+" + magnitude : magnitude;
}

}  // namespace

String FullPrecisionText(Double x, bool plus) {
  if (!std::isfinite(x)) return String();
  if (x == 0) return "0";
  // The shortest digits that read back to x, then written out without an
  // exponent.
  std::array<char, 64> buf{};
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(x), std::chars_format::scientific);
  String digits;
  long exponent = 0;
  SplitScientific(String(buf.data(), res.ptr), digits, exponent);
  return Signed(x, plus, PlainDecimals(digits, exponent));
}

String StoredNumberText(Double x, bool plus) {
  if (!std::isfinite(x)) return String();
  if (x == 0) return "0";
  const Double magnitude = std::fabs(x);
  std::array<char, 64> buf{};
  constexpr Double kExactWhole = 9007199254740992.0;  // 2^53
  if (magnitude == std::floor(magnitude) && magnitude < kExactWhole) {
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude, std::chars_format::fixed, 0);
    return Signed(x, plus, String(buf.data(), res.ptr));
  }
  // Ten significant figures, correctly rounded from the double's exact value;
  // more for a value of ten figures before the point or more (a fit of data
  // near 10^12), whose differences lie in the decimals: three of them, as
  // far as fifteen figures, which a double holds without noise.
  String digits;
  long exponent = 0;
  auto rounded = [&](int figures) {
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude, std::chars_format::scientific, figures - 1);
    String text(buf.data(), res.ptr);
    SplitScientific(text, digits, exponent);
    return text;
  };
  String sci = rounded(10);
  if (exponent >= 7 && exponent < 15) sci = rounded(static_cast<int>(std::min<long>(exponent + 4, 15)));
  // Rounded up past the largest double (from 1.7976931345e308 on), the text
  // would read as an infinity: the last figure is cut instead.
  double back = 0;
  if (std::from_chars(sci.data(), sci.data() + sci.size(), back).ec == std::errc::result_out_of_range)
    --digits.back();
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  if (exponent >= -5 && exponent < 15) return Signed(x, plus, PlainDecimals(digits, exponent));
  String text = digits.substr(0, 1);
  if (digits.size() > 1) text += "." + digits.substr(1);
  const String power = std::to_string(exponent < 0 ? -exponent : exponent);
  text += (exponent < 0 ? "e-" : "e+") + String(power.size() < 2 ? "0" : "") + power;
  return Signed(x, plus, text);
}

String ProposeColumnName(const DataWindow& data, const String& name) {
  const String base = name.empty() ? String("Residuals") : name;
  if (data.VariableID(base) == 0) return base;
  for (Integer k = 2;; ++k) {
    const String candidate = base + " " + std::to_string(k);
    if (data.VariableID(candidate) == 0) return candidate;
  }
}

namespace {

// The width a column needs: 80 pixels, or what its heading or its widest
// cells need where that is more. Of the cells only those of the most
// characters are measured, at most a few hundred of them: numbers of as
// many characters differ little in width, and a column of a million cells
// costs no more than a short one.
constexpr std::size_t kMeasured = 256;

// The cells of the most characters so far: how many, and the first
// kMeasured of them (by row).
struct Longest {
  std::size_t length = 0;
  // A column of a wide table has a few rows, held with no block of their own.
  InlineVector<Integer, 4> rows;
  void Take(std::size_t cellLength, Integer row) {
    if (cellLength == 0 || cellLength < length) return;
    if (cellLength > length) {
      length = cellLength;
      rows.clear();
    }
    if (rows.size() < kMeasured) rows.push_back(row);
  }
  // The longest cells of this part and of a later one.
  void Join(const Longest& later) {
    if (later.length > length) {
      *this = later;
      return;
    }
    if (later.length == length)
      for (Integer row : later.rows) Take(length, row);
  }
};

// The widths of cell texts measured, by text: the columns of a wide table
// hold the same few numbers again and again, and measuring a text is the
// main work of fitting a column.
using MeasuredCells = std::unordered_map<String, double>;

// Without headings given, the width of the cells alone (at least 80).
template <typename CellAt>
Integer FittedWidth(const String& heading, const Longest& longest, CellAt&& cellAt, MeasuredCells& measured,
                    Platform::HeadingWidths* headings) {
  double width = std::max(80.0, headings ? headings->Of(heading) : 0.0);
  for (Integer row : longest.rows) {
    String text(cellAt(row));
    auto found = measured.find(text);
    if (found == measured.end()) found = measured.emplace(text, Platform::CellWidthFor(text)).first;
    width = std::max(width, found->second);
  }
  return static_cast<Integer>(std::ceil(width));
}

Integer AddedColumnWidth(const String& heading, const std::vector<String>& cells) {
  Longest longest;
  for (std::size_t k = 0; k < cells.size(); ++k) longest.Take(cells[k].size(), static_cast<Integer>(k));
  MeasuredCells measured;
  Platform::HeadingWidths headings;
  return FittedWidth(heading, longest, [&](Integer k) { return cells[static_cast<std::size_t>(k)]; }, measured,
                     &headings);
}

String FittedWidths(const CellTable& table, bool withHeadings) {
  // The longest cells are found on every core, a part of a column a task,
  // and the parts joined in order, so that the cells measured are those a
  // single pass would take.
  const Integer columns = table.ColumnCount(), rows = table.RowCount();
  const Integer parts = std::max<Integer>(1, Workers::PartsFor(rows, 1 << 18));
  std::vector<Longest> found(static_cast<std::size_t>(columns * parts));
  Workers::RunOver(rows * columns, columns * parts, [&](Integer task) {
    const Integer c = task / parts, part = task % parts;
    const Integer from = rows / parts * part, until = part + 1 == parts ? rows : rows / parts * (part + 1);
    Longest& into = found[static_cast<std::size_t>(task)];
    // A column kept as numbers for its few texts is read by its numbers.
    if (const Integer codes = table.ColumnCodeCount(c); codes >= 0) {
      InlineVector<std::size_t, 8> length(static_cast<std::size_t>(codes) + 1, 0);
      for (Integer code = 1; code <= codes; ++code)
        length[static_cast<std::size_t>(code)] = table.CodeText(c, static_cast<std::uint32_t>(code)).size();
      table.VisitCodes(c, from, until, [&](Integer row, std::uint32_t code) { into.Take(length[code], row); });
      return;
    }
    table.VisitColumnRows(c, from, until, [&](Integer row, std::string_view cell) { into.Take(cell.size(), row); });
  });
  String widths;
  MeasuredCells measured;
  std::optional<Platform::HeadingWidths> headings;
  if (withHeadings) headings.emplace();
  for (Integer c = 0; c < columns; ++c) {
    // A column of one part is measured as found, with no copy of its rows.
    Longest joined;
    const Longest* longest = &found[static_cast<std::size_t>(c * parts)];
    if (parts > 1) {
      for (Integer part = 0; part < parts; ++part) joined.Join(found[static_cast<std::size_t>(c * parts + part)]);
      longest = &joined;
    }
    const Integer width =
        FittedWidth(String(table.HeadingText(c)), *longest, [&](Integer row) { return table.CellView(row, c); }, measured,
                    headings ? &*headings : nullptr);
    if (c > 0) widths += ',';
    widths += std::to_string(width);
  }
  return widths;
}

}  // namespace

String FittedColumnWidths(const CellTable& table) { return FittedWidths(table, true); }

void FitColumnWidthsAsShown(CellTable& table) { table.SetCellFittedWidths(FittedWidths(table, false)); }

bool StoreColumn(DataWindow& data, const String& name, const std::vector<String>& cells, bool replaceExisting) {
  CellTable& table = data.DataBox();
  Integer c = data.VariableID(name) - 1;
  if (c >= 0 && !replaceExisting) return false;
  if (c < 0) {
    c = table.ColumnCount();
    // The headings still to be measured stay so: a column added to a wide
    // table does not measure every other heading.
    String widths = table.WidthsSoFar();
    if (widths.empty())
      for (Integer k = 0; k < c; ++k) widths += k == 0 ? "80" : ",80";
    const String width = std::to_string(AddedColumnWidth(name, cells));
    widths += widths.empty() ? width : "," + width;
    table.SetColumnCount(c + 1);
    table.SetHeading(c, name);
    table.SetWidthsSoFar(widths);
    table.SetColumnRightAligned(c, true);
  }
  for (Integer i = 1; i <= data.Observations; ++i)
    table.SetCell(i - 1, c, Index(i) < cells.size() ? cells[Index(i)] : String());
  data.Changed = true;
  data.UpdateWidth();
  data.ClassifyVariables();
  return true;
}

void FitColumnWidths(CellTable& table) { table.SetColumnWidths(FittedColumnWidths(table)); }

String ReplaceQuestion(const String& name) {
  return "A column named \"" + name + "\" already exists. Replace its values?";
}
