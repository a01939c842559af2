#include "analysis/residualvalues.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/text.h"
#include "platform/onebased.h"

namespace {

constexpr Double kNaN = std::numeric_limits<Double>::quiet_NaN();
using Platform::Index;

Double Element(const std::vector<Double>& v, Integer i) { return Index(i) < v.size() ? v[Index(i)] : kNaN; }

}  // namespace

ResidualType ResidualTypeFromText(const String& text) {
  if (Platform::SameText(text, "Fits")) return ResidualType::Fits;
  if (Platform::SameText(text, "Unstandardized")) return ResidualType::Unstandardized;
  if (Platform::SameText(text, "Standardized")) return ResidualType::Standardized;
  return ResidualType::Studentized;
}

ResidualSeries SeriesFromFits(Integer observations, const ObservationFits& fitted) {
  const std::vector<Integer>& map = fitted.Map;
  const std::vector<Double>& fits = fitted.Fits;
  const std::vector<Double>& residuals = fitted.Residuals;
  ResidualSeries s;
  const std::size_t n = Index(observations < 0 ? 0 : observations) + 1;
  s.Present.assign(n, false);
  s.Fits.assign(n, 0.0);
  s.Residuals.assign(n, 0.0);
  s.HasFits = true;
  s.ResidualStandardDeviation = fitted.ResidualStandardDeviation;
  for (std::size_t k = 1; k < map.size() && k < fits.size() && k < residuals.size(); ++k) {
    const Integer i = map[k];
    if (i < 1 || i > observations) continue;
    s.Present[Index(i)] = true;
    s.Fits[Index(i)] = fits[k];
    s.Residuals[Index(i)] = residuals[k];
  }
  return s;
}

std::vector<Double> StoredValues(const ResidualSeries& series, ResidualType type) {
  const std::size_t n = series.Present.size();
  std::vector<Double> v(n, kNaN);
  const Double s = series.ResidualStandardDeviation;
  // A residual standard deviation of 0 (a perfect fit) or one that is not a
  // number scales nothing: the cells stay empty rather than infinite.
  const bool scalable = s > 0 && std::isfinite(s);
  for (std::size_t i = 1; i < n; ++i) {
    if (!series.Present[i]) continue;
    const Double r = Element(series.Residuals, static_cast<Integer>(i));
    switch (type) {
      case ResidualType::Fits:
        if (series.HasFits) v[i] = Element(series.Fits, static_cast<Integer>(i));
        break;
      case ResidualType::Unstandardized:
        v[i] = r;
        break;
      case ResidualType::Standardized:
        if (scalable) v[i] = r / s;
        break;
      case ResidualType::Studentized: {
        const Double h = Element(series.Leverage, static_cast<Integer>(i));
        if (series.HasLeverage && scalable && h < 1) v[i] = r / (s * std::sqrt(1 - h));
        break;
      }
    }
  }
  return v;
}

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

std::vector<String> StoredTexts(const ResidualSeries& series, ResidualType type) {
  const std::vector<Double> values = StoredValues(series, type);
  std::vector<String> texts(values.size());
  for (std::size_t i = 1; i < values.size(); ++i) texts[i] = FullPrecisionText(values[i], type != ResidualType::Fits);
  return texts;
}

String ProposeColumnName(const DataWindow& data, const String& name) {
  const String base = name.empty() ? String("Residuals") : name;
  if (data.VariableID(base) == 0) return base;
  for (Integer k = 2;; ++k) {
    const String candidate = base + " " + std::to_string(k);
    if (data.VariableID(candidate) == 0) return candidate;
  }
}

bool StoreColumn(DataWindow& data, const String& name, const std::vector<String>& cells, bool replaceExisting) {
  CellTable& table = data.DataBox();
  Integer c = data.VariableID(name) - 1;
  if (c >= 0 && !replaceExisting) return false;
  if (c < 0) {
    c = table.ColumnCount();
    String widths = table.ColumnWidths();
    if (widths.empty())
      for (Integer k = 0; k < c; ++k) widths += k == 0 ? "80" : ",80";
    widths += widths.empty() ? "80" : ",80";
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
