/*
 * Turns an analysis's fits and residuals into the cell texts of one column. SeriesFromFits spreads
 * values listed by use over all observations, StoredValues scales them for the chosen type, and
 * StoredTexts formats the result. NaN carries a missing value from one step to the next, and
 * element 0 stays unused throughout so that an index is an observation number.
 */
#include "analysis/residualvalues.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

#include "numerics/optiontext.h"
#include "platform/text.h"
#include "platform/onebased.h"

namespace {

constexpr Double kNaN = std::numeric_limits<Double>::quiet_NaN();
using Platform::Index;

// A vector shorter than the series reads as missing values instead of being read past its end.
Double Element(const std::vector<Double>& v, Integer i) { return Index(i) < v.size() ? v[Index(i)] : kNaN; }

}  // namespace

ResidualType ResidualTypeFromText(const String& text) {
  static constexpr std::pair<const char*, ResidualType> options[] = {{"Fits", ResidualType::Fits},
                                                                     {"Unstandardized", ResidualType::Unstandardized},
                                                                     {"Standardized", ResidualType::Standardized},
                                                                     {"Studentized", ResidualType::Studentized}};
  return Numerics::OptionFromText(text, options, "kind of residual");
}

// With 5 observations and a Map of {0, 2, 5}, elements 2 and 5 become present and 1, 3 and 4 stay
// absent. A negative count is taken as 0, which leaves only the unused element.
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
  // The shortest of the three vectors ends the loop, so a value lacking its fit or residual is
  // left out.
  for (std::size_t k = 1; k < map.size() && k < fits.size() && k < residuals.size(); ++k) {
    const Integer i = map[k];
    // An observation number outside the table is skipped, as it would index past the vectors; if
    // one occurs twice, the later value stands.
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
        // A leverage that is NaN also fails h < 1, so the cell stays empty. With r = 2, s = 4 and
        // h = 0.75 the root is 0.5 and the value 2 / (4 * 0.5) = 1.
        if (series.HasLeverage && scalable && h < 1) v[i] = r / (s * std::sqrt(1 - h));
        break;
      }
    }
  }
  return v;
}

std::vector<String> StoredTexts(const ResidualSeries& series, ResidualType type) {
  const std::vector<Double> values = StoredValues(series, type);
  std::vector<String> texts(values.size());
  for (std::size_t i = 1; i < values.size(); ++i) texts[i] = StoredNumberText(values[i], type != ResidualType::Fits);
  return texts;
}
