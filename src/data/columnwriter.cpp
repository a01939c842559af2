#include "data/columnwriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/onebased.h"
#include "platform/textroom.h"

using Platform::Index;

String FullPrecisionText(Double x, bool plus) {
  if (!std::isfinite(x)) return String();
  if (x == 0) return "0";
  // The shortest digits that read back to x, then written out without an
  // exponent.
  std::array<char, 64> buf{};
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(x), std::chars_format::scientific);
  const String sci(buf.data(), res.ptr);
  const std::size_t e = sci.find('e');
  String digits = sci.substr(0, e);
  if (digits.size() > 1) digits.erase(1, 1);  // the point after the first digit
  const long exponent = std::strtol(sci.c_str() + e + 1, nullptr, 10);
  const long count = static_cast<long>(digits.size());
  String text;
  if (exponent < 0) {
    text = "0." + String(Index(-exponent - 1), '0') + digits;
  } else if (exponent + 1 >= count) {
    text = digits + String(Index(exponent + 1 - count), '0');
  } else {
    text = digits.substr(0, Index(exponent + 1)) + "." + digits.substr(Index(exponent + 1));
  }
  if (x < 0) return "-" + text;
  return plus ? "+" + text : text;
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

// The width of a column added to the table: 80 pixels, or what its heading
// or its widest cells need where that is more. Of the cells only those of
// the most characters are measured, at most a few hundred of them: numbers
// of as many characters differ little in width, and a column of a million
// cells costs no more than a short one.
Integer AddedColumnWidth(const String& heading, const std::vector<String>& cells) {
  double width = std::max(80.0, Platform::HeadingWidthFor(heading));
  std::size_t longest = 0;
  for (const String& c : cells) longest = std::max(longest, c.size());
  std::size_t measured = 0;
  for (const String& c : cells) {
    if (c.size() != longest || c.empty()) continue;
    width = std::max(width, Platform::CellWidthFor(c));
    if (++measured == 256) break;
  }
  return static_cast<Integer>(std::ceil(width));
}

}  // namespace

bool StoreColumn(DataWindow& data, const String& name, const std::vector<String>& cells, bool replaceExisting) {
  CellTable& table = data.DataBox();
  Integer c = data.VariableID(name) - 1;
  if (c >= 0 && !replaceExisting) return false;
  if (c < 0) {
    c = table.ColumnCount();
    String widths = table.ColumnWidths();
    if (widths.empty())
      for (Integer k = 0; k < c; ++k) widths += k == 0 ? "80" : ",80";
    const String width = std::to_string(AddedColumnWidth(name, cells));
    widths += widths.empty() ? width : "," + width;
    table.SetColumnCount(c + 1);
    table.SetHeading(c, name);
    table.SetColumnWidths(widths);
    table.SetColumnRightAligned(c, true);
  }
  for (Integer i = 1; i <= data.Observations; ++i)
    table.SetCell(i - 1, c, Index(i) < cells.size() ? cells[Index(i)] : String());
  data.UpdateWidth();
  data.ClassifyVariables();
  return true;
}

String ReplaceQuestion(const String& name) {
  return "A column named \"" + name + "\" already exists. Replace its values?";
}
