#include "data/columnwriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "data/cellfitting.h"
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

using CellFitting::FittedWidth;
using CellFitting::Longest;
using CellFitting::MeasuredCells;

// The width of a column of cells 1 to count.
Integer AddedColumnWidth(const String& heading, Integer count, const std::function<std::string_view(Integer i)>& cellOf) {
  // The longest cells of a part of them found on each core, as one pass
  // finds them: a column of ten million cells would hold the window.
  const Integer parts = Workers::PartsFor(count, 65536);
  std::vector<Longest> longestOf(static_cast<std::size_t>(parts));
  Workers::RunOver(count, parts, [&](Integer p) {
    Longest& own = longestOf[static_cast<std::size_t>(p)];
    for (Integer k = count * p / parts + 1; k <= count * (p + 1) / parts; ++k) own.Take(cellOf(k).size(), k);
  });
  Longest longest;
  for (const Longest& part : longestOf) longest.Join(part);
  MeasuredCells measured;
  Platform::HeadingWidths headings;
  return FittedWidth(heading, longest, cellOf, measured, &headings);
}

// The widths of columns first to until - 1, joined by commas.
String FittedWidths(const CellTable& table, Integer first, Integer until, bool withHeadings) {
  String widths;
  table.FitCells(first, until, withHeadings, [&](Integer c, Integer width) {
    if (c > first) widths += ',';
    widths += std::to_string(width);
  });
  return widths;
}

// The columns fitted to their cells as a table is opened: more than a
// screen shows at the narrowest width, the rest fitted as they come into
// view. Only a table of few rows leaves columns for later: a column of a
// long table takes a pass over its rows, which a scroll would then wait for.
constexpr Integer kFittedAtOnce = 256;
constexpr Integer kRowsFittedLater = 10000;

}  // namespace

String FittedColumnWidths(const CellTable& table) { return FittedWidths(table, 0, table.ColumnCount(), true); }

void FitColumnWidthsAsShown(CellTable& table) {
  const Integer columns = table.ColumnCount();
  const Integer atOnce = table.RowCount() <= kRowsFittedLater ? std::min(columns, kFittedAtOnce) : columns;
  String widths = FittedWidths(table, 0, atOnce, false);
  // The least width a column fitted later may take.
  widths.reserve(widths.size() + 3 * static_cast<std::size_t>(columns - atOnce));
  for (Integer c = atOnce; c < columns; ++c) widths += c > 0 ? ",80" : "80";
  table.SetCellFittedWidths(widths, atOnce);
}

bool StoreColumn(DataWindow& data, const String& name, const std::vector<String>& cells, bool replaceExisting) {
  return StoreColumnOf(data, name, Platform::UpperBound(cells), [&](Integer i) -> std::string_view { return cells[Index(i)]; },
                       replaceExisting);
}

bool StoreColumnOf(DataWindow& data, const String& name, Integer count,
                   const std::function<std::string_view(Integer i)>& cellOf, bool replaceExisting) {
  CellTable& table = data.DataBox();
  Integer c = data.VariableID(name) - 1;
  if (c >= 0 && !replaceExisting) return false;
  // A column added to a table whose arrays stand adds its own arrays to
  // them: the others' are not built again.
  const bool adds = c < 0 && data.ArraysCurrent();
  const bool whole = adds && data.LevelsWhole();
  if (c < 0) {
    c = table.ColumnCount();
    // The headings still to be measured stay so: a column added to a wide
    // table does not measure every other heading.
    String widths = table.WidthsSoFar();
    if (widths.empty())
      for (Integer k = 0; k < c; ++k) widths += k == 0 ? "80" : ",80";
    const String width = std::to_string(AddedColumnWidth(name, count, cellOf));
    widths += widths.empty() ? width : "," + width;
    table.SetColumnCount(c + 1);
    table.SetHeading(c, name);
    table.SetWidthsSoFar(widths);
    table.SetColumnRightAligned(c, true);
  }
  auto cellOfRow = [&](Integer row) -> std::string_view {
    return row < data.Observations && row < count ? cellOf(row + 1) : std::string_view();
  };
  // A new column is stored whole, as one read from a file is; cells put one
  // by one into a table of ten million rows would hold the window for seconds.
  if (data.Observations != table.RowCount() || !table.StoreNewColumn(c, cellOfRow))
    for (Integer i = 1; i <= data.Observations; ++i) table.SetCell(i - 1, c, String(cellOfRow(i - 1)));
  data.Changed = true;
  data.UpdateWidth();
  if (adds)
    data.ClassifyAddedColumn(whole);
  else
    data.ClassifyVariables();
  return true;
}

void FitColumnWidths(CellTable& table) { table.SetColumnWidths(FittedColumnWidths(table)); }

String ReplaceQuestion(const String& name) {
  return "A column named \"" + name + "\" already exists. Replace its values?";
}
