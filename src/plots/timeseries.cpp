#include "plots/timeseries.h"

#include <algorithm>
#include <cmath>

#include "numerics/descriptive.h"
#include "numerics/extraction.h"
#include "numerics/fft.h"
#include "numerics/groups.h"
#include "numerics/sorting.h"
#include "platform/checked.h"
#include "platform/coop.h"
#include "platform/onebased.h"
#include "platform/text.h"
#include "plots/categoricalcolours.h"

namespace TimeSeries {

using Platform::At;
using Platform::Index;
using Platform::UpperBound;

Series Extract(const DataWindow& d, const String& time, const String& response, Transform transform) {
  Series s;
  const CategoricalColours::Colouring colour = CategoricalColours::Classify(d);
  s.Split = colour.Kind == CategoricalColours::Colouring::Categorical;
  const std::vector<Integer> observations =
      Numerics::NumericalDataBi(d, d.ContinuousID(time), d.ContinuousID(response), s.X, s.Y, 0, 0, "None",
                                TransformText(transform));
  s.Title = response;
  if (transform != Transform::None) s.Title = TransformText(transform) + "(" + response + ")";
  if (!s.Split) {
    Numerics::SortXY(s.X, s.Y);
    s.N = UpperBound(s.X);
    return s;
  }
  Numerics::GroupCounts(d, colour.Index, 0, s.Counts);
  s.K = UpperBound(s.Counts);
  s.GroupX.assign(Index(s.K) + 1, std::vector<double>(1));
  s.GroupY.assign(Index(s.K) + 1, std::vector<double>(1));
  // One pass: the pairs with a level, each also to its level's series.
  std::vector<double> x(1), y(1);
  for (Integer i = 1; i <= UpperBound(s.X); ++i) {
    const Integer k = CategoricalColours::CodeOf(d, colour.Index, At(observations, i));
    if (k < 1 || k > s.K) continue;
    x.push_back(At(s.X, i));
    y.push_back(At(s.Y, i));
    At(s.GroupX, k).push_back(At(s.X, i));
    At(s.GroupY, k).push_back(At(s.Y, i));
    Platform::YieldNow();
  }
  s.X = std::move(x);
  s.Y = std::move(y);
  s.N = UpperBound(s.X);
  for (Integer k = 1; k <= s.K; ++k) Numerics::SortXY(At(s.GroupX, k), At(s.GroupY, k));
  return s;
}

namespace {

// v(1..n) less their mean. The values are first taken from the first one,
// which is exact for values close together however far from zero they lie:
// the mean of what is left then carries no error the size of the spread,
// and a constant series centres to exact zeros.
void Centre(std::vector<double>& v) {
  const Integer n = UpperBound(v);
  if (n < 1) return;
  const double origin = At(v, 1);
  for (Integer i = 1; i <= n; ++i) At(v, i) -= origin;
  const double mean = Numerics::Mean(v);
  for (Integer i = 1; i <= n; ++i) At(v, i) -= mean;
}

}  // namespace

std::vector<double> Autocorrelations(const std::vector<double>& v, Integer maxLag) {
  const Integer m = UpperBound(v);
  if (maxLag < 1 || m < 1) return {};
  // Lagged sums as the inverse transform of the power spectrum; padding to
  // at least 2m keeps the circular sums from wrapping.
  Integer length = 2;
  while (length < 2 * m) length *= 2;
  std::vector<double> work(v);
  Centre(work);
  double d = 0;
  for (Integer i = 1; i <= m; ++i) d += At(work, i) * At(work, i);
  if (!(d > 0) || !std::isfinite(d)) return {};
  work.resize(Index(length) + 1, 0.0);
  Numerics::RealFFT(work, 1);
  At(work, 1) *= At(work, 1);
  At(work, 2) *= At(work, 2);
  for (Integer k = 3; k < length; k += 2) {
    At(work, k) = At(work, k) * At(work, k) + At(work, k + 1) * At(work, k + 1);
    At(work, k + 1) = 0;
  }
  Numerics::RealFFT(work, -1);
  std::vector<double> r(Index(maxLag) + 1, 0.0);
  for (Integer j = 1; j <= std::min(maxLag, m - 1); ++j) At(r, j) = At(work, j + 1) / d;
  return r;
}

Correlogram Correlate(const Series& s) {
  Correlogram c;
  c.MaxLag = Platform::TruncToInteger(std::floor((s.Split ? Numerics::Maximum(s.Counts) : static_cast<double>(s.N)) / 2));
  if (!s.Split) {
    c.Lines.push_back(Autocorrelations(s.Y, c.MaxLag));
    return c;
  }
  c.Lines.resize(Index(s.K) + 1);
  for (Integer k = 1; k <= s.K; ++k) At(c.Lines, k) = Autocorrelations(At(s.GroupY, k), c.MaxLag);
  return c;
}

void VariancePoints(const std::vector<double>& v, Integer maxBlock, std::vector<double>& x, std::vector<double>& y) {
  x.assign(1, 0.0);
  y.assign(1, 0.0);
  const Integer n = UpperBound(v);
  std::vector<double> means(1);
  for (Integer j = 1; j <= maxBlock; ++j) {
    const Integer blocks = n / j;
    if (blocks < 2) break;
    means.assign(1, 0.0);
    for (Integer b = 0; b < blocks; ++b) {
      double sum = 0;
      for (Integer i = 1; i <= j; ++i) sum += At(v, b * j + i);
      means.push_back(sum / static_cast<double>(j));
      Platform::YieldNow();
    }
    const double sd = Numerics::StandardDeviation(means);
    const double variance = sd * sd;
    if (!(variance > 0) || !std::isfinite(variance)) continue;
    x.push_back(Numerics::Log10(static_cast<double>(j)));
    y.push_back(Numerics::Log10(variance));
  }
}

std::vector<double> Spectrum(const std::vector<double>& v, Integer& m) {
  m = 0;
  const Integer n = UpperBound(v);
  if (n < 2) return {};
  // The series' mean comes off before the transform: left in, it leaks
  // from frequency 0 into the lowest frequencies, whose power then hides
  // the cycles of the series.
  std::vector<double> work(v);
  Centre(work);
  Numerics::RealFFT(work, 1);
  m = UpperBound(work);
  const double divisor = static_cast<double>(m) * static_cast<double>(m);
  std::vector<double> list(1);
  list.push_back(std::fabs(At(work, 1)) / divisor);
  for (Integer k = 1; k <= m / 2 - 1; ++k) {
    list.push_back(2 * std::hypot(At(work, 2 * k + 1), At(work, 2 * k + 2)) / divisor);
    Platform::YieldNow();
  }
  list.push_back(std::fabs(At(work, 2)) / divisor);
  return list;
}

}  // namespace TimeSeries
