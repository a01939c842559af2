#include "plots/effects.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

#include "numerics/descriptive.h"
#include "numerics/distributions.h"
#include "numerics/extraction.h"
#include "numerics/groups.h"
#include "numerics/optiontext.h"
#include "numerics/studentized.h"
#include "platform/numtext.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"

namespace Effects {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
using Platform::UpperBound;

template <class T>
T ElementOr(const std::vector<T>& v, Integer i, T fallback) {
  return i >= 0 && i < static_cast<Integer>(v.size()) ? v[static_cast<std::size_t>(i)] : fallback;
}

// The levels 1..k ordered by their keys, ascending; keys that are not
// numbers go last; ties keep their level order.
std::vector<Integer> OrderByKeys(const std::vector<double>& keys, Integer k) {
  std::vector<Integer> order(static_cast<std::size_t>(k + 1), 0);
  std::iota(order.begin() + 1, order.end(), Integer{1});
  std::stable_sort(order.begin() + 1, order.end(), [&keys](Integer a, Integer b) {
    const double ka = ElementOr(keys, a, kNaN), kb = ElementOr(keys, b, kNaN);
    if (std::isnan(ka)) return false;
    if (std::isnan(kb)) return true;
    return ka < kb;
  });
  return order;
}

}  // namespace

ErrorBars BarsFromText(const String& text) {
  using B = ErrorBars;
  static constexpr std::pair<const char*, ErrorBars> bars[] = {
      {"None", B::None}, {"Individual", B::Individual}, {"Pooled", B::Pooled}, {"HSD/2", B::HalfHSD}};
  return Numerics::OptionFromText(text, bars, "error bars");
}

EffectsSummary Compute(const DataWindow& data, const EffectsSettings& s) {
  Platform::NotInPaint("Effects::Compute");
  EffectsSummary e;
  const Integer response = data.ContinuousID(s.Response);
  const Integer main = data.CategoricalID(s.MainEffect);
  // A name that no longer names a variable (the types changed since the
  // window opened) draws the blank plot.
  if (response < 1 || main < 1) return e;
  std::vector<double> values;
  Numerics::NumericalData(data, response, values, "");
  const Integer n = UpperBound(values);
  if (n < 1) return e;
  e.Drawable = true;
  e.GrandMean = Numerics::Mean(values);
  e.Ymin = Numerics::Minimum(values);
  e.Ymax = Numerics::Maximum(values);
  const Integer k = data.LevelCount(main);
  e.Levels = k;
  data.Names(main, e.Names);
  e.Names.resize(static_cast<std::size_t>(k + 1));
  Numerics::GroupStats(data, response, main, e.Counts, e.Means, e.Deviations);
  e.Counts.resize(static_cast<std::size_t>(k + 1), 0);
  e.Means.resize(static_cast<std::size_t>(k + 1), kNaN);
  e.Deviations.resize(static_cast<std::size_t>(k + 1), kNaN);
  for (Integer g = 1; g <= k; ++g) {
    if (e.Counts[static_cast<std::size_t>(g)] < 1) e.Means[static_cast<std::size_t>(g)] = kNaN;
  }

  // Display order: a numeric factor by the numbers its levels name, else by
  // the means when asked, else level order.
  if (data.ContinuousID(s.MainEffect) > 0) {
    std::vector<double> keys(static_cast<std::size_t>(k + 1), kNaN);
    for (Integer g = 1; g <= k; ++g) keys[static_cast<std::size_t>(g)] = Platform::TextToNumber(e.Names[static_cast<std::size_t>(g)]);
    e.Order = OrderByKeys(keys, k);
  } else if (s.OrderByMean) {
    e.Order = OrderByKeys(e.Means, k);
  } else {
    e.Order = OrderByKeys(std::vector<double>(static_cast<std::size_t>(k + 1), 0.0), k);
  }

  // Pooled variance over the levels with two or more values.
  double ss = 0;
  Integer df = 0, withValues = 0;
  for (Integer g = 1; g <= k; ++g) {
    const Integer c = e.Counts[static_cast<std::size_t>(g)];
    if (c >= 1) ++withValues;
    if (c < 2) continue;
    const double sd = e.Deviations[static_cast<std::size_t>(g)];
    ss += static_cast<double>(c - 1) * sd * sd;
    df += c - 1;
  }
  e.HalfWidth.assign(static_cast<std::size_t>(k + 1), kNaN);
  const double alpha = data.ConfidenceAlpha();
  const double v = df > 0 ? ss / static_cast<double>(df) : kNaN;
  double factor = kNaN;  // the quantile that multiplies sqrt(v / n)
  if (s.Bars == ErrorBars::Pooled && df > 0) {
    factor = Numerics::StudentsInverse(alpha / 2, df);
  } else if (s.Bars == ErrorBars::HalfHSD && df > 0 && withValues >= 2) {
    // Half the honest significant difference, so that two bars of levels
    // with equal counts part exactly when their means differ significantly.
    factor = Numerics::StudentizedRangeInverse(alpha, df, withValues) / 2;
  }
  for (Integer g = 1; g <= k; ++g) {
    const auto gg = static_cast<std::size_t>(g);
    const Integer c = e.Counts[gg];
    if (c < 2) continue;
    double h = kNaN;
    if (s.Bars == ErrorBars::Individual) {
      h = e.Deviations[gg] * Numerics::StudentsInverse(alpha / 2, c - 1) / std::sqrt(static_cast<double>(c));
    } else {
      h = std::sqrt(v / static_cast<double>(c)) * factor;
    }
    if (std::isfinite(h)) e.HalfWidth[gg] = h;
  }
  return e;
}

}  // namespace Effects
