/*
 * Turns 1-based samples, whose element 0 is not read as a value, into the numbers the plot tabs
 * share: axis ranges, level orders, box summaries, error bar lengths and bin numbers. The free
 * functions keep no state between calls. Binning does keep some: its constructor works out the bin
 * edges once, and its call operator and Count then read them without changing them. Summarise
 * needs its values already sorted ascending, while ValueRange takes them in whatever order they
 * come.
 */
#include "plots/univariatelayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "numerics/descriptive.h"
#include "numerics/distributions.h"
#include "platform/checked.h"
#include "platform/coop.h"
#include "platform/numtext.h"
#include "platform/onebased.h"
#include "platform/text.h"

namespace UnivariateLayout {

using Platform::At;
using Platform::Index;
using Platform::UpperBound;

void ValueRange(const std::vector<double>& values, double& lo, double& hi) {
  // The smallest and the largest as Minimum and Maximum find them (the
  // first value, replaced by each value below or above it; a value that is
  // no number never replaces), in one pass of four running pairs taken in
  // turn. Their results are the same but for the sign of a zero, which the
  // first of equal values decides: a zero end is found again in order.
  const Integer n = UpperBound(values);
  const double first = n < 1 ? std::numeric_limits<double>::quiet_NaN() : At(values, 1);
  double lows[4] = {first, first, first, first}, highs[4] = {first, first, first, first};
  constexpr Integer kBlock = 4096;
  for (Integer start = 2; start <= n; start += kBlock) {
    Platform::YieldNow();
    const Integer end = std::min(n, start + kBlock - 1);
    Integer i = start;
    for (; i + 3 <= end; i += 4) {
      for (int k = 0; k < 4; ++k) {
        const double x = values[static_cast<std::size_t>(i + k)];
        lows[k] = x < lows[k] ? x : lows[k];
        highs[k] = x > highs[k] ? x : highs[k];
      }
    }
    // Up to three values are left over when the block's length is no multiple of four; they go
    // into the first pair.
    for (; i <= end; ++i) {
      const double x = values[static_cast<std::size_t>(i)];
      lows[0] = x < lows[0] ? x : lows[0];
      highs[0] = x > highs[0] ? x : highs[0];
    }
  }
  lo = first;
  hi = first;
  for (int k = 0; k < 4; ++k) {
    if (lows[k] < lo) lo = lows[k];
    if (highs[k] > hi) hi = highs[k];
  }
  if (lo == 0 || hi == 0) {
    lo = Numerics::Minimum(values);
    hi = Numerics::Maximum(values);
  }
  // Two NaN ends, from an empty sample or one whose first value is NaN, compare unequal and leave
  // here too, without widening.
  if (lo != hi) return;
  const double a = lo;
  if (a > 0) {
    lo = 0.9 * a;
    hi = 1.1 * a;
  } else if (a < 0) {
    lo = 1.1 * a;
    hi = 0.9 * a;
  } else {
    lo = -0.1;
    hi = 0.1;
  }
}

std::vector<Integer> OrderByKey(const std::vector<double>& keys, bool reverse) {
  const Integer k = UpperBound(keys);
  std::vector<Integer> order(Index(k));
  std::iota(order.begin(), order.end(), Integer{1});
  std::stable_sort(order.begin(), order.end(), [&](Integer a, Integer b) {
    const double ka = At(keys, a), kb = At(keys, b);
    // NaN sorts after the numbers and ties with another NaN, which keeps this a strict weak
    // ordering as std::stable_sort requires; a bare < on NaN would break that.
    if (std::isnan(ka) || std::isnan(kb)) return !std::isnan(ka) && std::isnan(kb);
    return reverse ? ka > kb : ka < kb;
  });
  // The 0 in front makes the result 1-based: the keys 5, 2, 9 give 0, 2, 1, 3, so order[1] is
  // level 2.
  order.insert(order.begin(), 0);
  return order;
}

double LevelNumber(const String& text) {
  const double v = Platform::TextToNumber(text);
  return std::isnan(v) ? 0 : v;
}

BoxSummary Summarise(const std::vector<double>& sorted) {
  BoxSummary b;
  const Integer n = UpperBound(sorted);
  if (n < 1) return b;
  b.Q1 = Numerics::Percentile(sorted, 25);
  b.Median = Numerics::Percentile(sorted, 50);
  b.Q3 = Numerics::Percentile(sorted, 75);
  // For 1, 2, 3, 4, 5, 6, 100 the quartiles are 2 and 6 and the reach is 6, so 100 exceeds 12 and
  // goes outside, and the upper whisker ends at 6.
  const double reach = 1.5 * (b.Q3 - b.Q1);
  Integer i = n;
  while (i > 1 && At(sorted, i) > b.Q3 + reach) b.Outside.push_back(At(sorted, i--));
  b.Upper = At(sorted, i);
  // Outside now holds the high values, largest first; the low ones follow, smallest first.
  Integer j = 1;
  while (j < n && At(sorted, j) < b.Q1 - reach) b.Outside.push_back(At(sorted, j++));
  b.Lower = At(sorted, j);
  return b;
}

double ErrorHalfLength(UnivariateOptions::ErrorBar bar, const std::vector<double>& values, double alpha) {
  using Bar = UnivariateOptions::ErrorBar;
  const Integer n = UpperBound(values);
  if (n < 2 || !UnivariateOptions::IsMeanBar(bar)) return std::numeric_limits<double>::quiet_NaN();
  const double sd = Numerics::StandardDeviation(values);
  const double rn = std::sqrt(static_cast<double>(n));
  if (bar == Bar::MeanSD) return sd;
  if (bar == Bar::MeanSE) return sd / rn;
  // Half of alpha goes to each tail, with n − 1 degrees of freedom. The last formula adds the
  // variance of one new value to that of the mean, hence the 1 under the root.
  const double t = Numerics::StudentsInverse(alpha / 2, n - 1);
  if (bar == Bar::MeanCI) return t * sd / rn;
  return t * sd * std::sqrt(1 + 1 / static_cast<double>(n));
}

Binning::Binning(double lo, double w, Integer bins)
    : lo_(lo), inverse_(1 / w), last_(static_cast<double>(std::max<Integer>(bins, 1) - 1)), bins_(bins) {
  const double fuzz = 1e-7 * w;
  const std::size_t k = static_cast<std::size_t>(std::max<Integer>(bins, 1));
  const double none = std::numeric_limits<double>::quiet_NaN();
  // above_[j] and below_[j + 1] come from the same expression, so a value cannot step back and
  // forth between two bins. With lo 0 and w 2 the value 2 is first guessed in bin 2, then steps
  // down, as it does not exceed 2.0000002.
  below_.assign(k + 1, none);
  above_.assign(k + 1, none);
  for (std::size_t j = 1; j <= k; ++j) {
    if (j > 1) below_[j] = lo + static_cast<double>(j - 1) * w + fuzz;
    if (j < k) above_[j] = lo + static_cast<double>(j) * w + fuzz;
  }
}

void Binning::Count(const std::vector<double>& x, std::vector<Integer>& counts) const {
  // Four tallies taken in turn, so that runs of values in one bin do not
  // wait on each other's additions; summed at the end.
  const Integer n = UpperBound(x);
  const std::size_t width = static_cast<std::size_t>(bins_) + 1;
  std::vector<Integer> tallies(4 * width, 0);
  Integer i = 1;
  for (; i + 3 <= n; i += 4) {
    ++tallies[static_cast<std::size_t>((*this)(x[static_cast<std::size_t>(i)]))];
    ++tallies[width + static_cast<std::size_t>((*this)(x[static_cast<std::size_t>(i + 1)]))];
    ++tallies[2 * width + static_cast<std::size_t>((*this)(x[static_cast<std::size_t>(i + 2)]))];
    ++tallies[3 * width + static_cast<std::size_t>((*this)(x[static_cast<std::size_t>(i + 3)]))];
  }
  for (; i <= n; ++i) ++tallies[static_cast<std::size_t>((*this)(x[static_cast<std::size_t>(i)]))];
  // The sums are added to what counts already holds, so a caller wanting fresh counts passes
  // zeros.
  for (std::size_t j = 1; j < width && j < counts.size(); ++j) {
    counts[j] += tallies[j] + tallies[width + j] + tallies[2 * width + j] + tallies[3 * width + j];
  }
}

Integer BinOf(double x, double lo, double w, Integer bins) {
  const double fuzz = 1e-7 * w;
  // The clamp keeps the guess inside 1..bins; the loops then correct it against the raised edges.
  Integer j = std::clamp<Integer>(Platform::CeilToInteger((x - lo) / w, 1), 1, bins);
  while (j > 1 && x <= lo + static_cast<double>(j - 1) * w + fuzz) --j;
  while (j < bins && x > lo + static_cast<double>(j) * w + fuzz) ++j;
  return j;
}

}  // namespace UnivariateLayout
