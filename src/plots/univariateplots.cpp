// What the Univariate Plots window computes: the values of the settings, the
// model's fits, and each tab's result.
#include "plots/univariateplots.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "lifetime/reliability.h"
#include "numerics/descriptive.h"
#include "numerics/distributions.h"
#include "numerics/extraction.h"
#include "numerics/groups.h"
#include "numerics/kde.h"
#include "numerics/kmeans.h"
#include "numerics/sorting.h"
#include "platform/checked.h"
#include "platform/coop.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"
#include "platform/text.h"
#include "plots/univariatelayout.h"

namespace {

// Marks parameters for which FitParameters has no value.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using Platform::At;
using Platform::Index;
using Platform::UpperBound;

// The values of one extraction kept only where finite, with their
// observations and (when split) their levels.
void KeepFinite(std::vector<double>& values, std::vector<Integer>& observations, std::vector<Integer>* groups) {
  // Up to the first value that is no finite number nothing moves: read only.
  std::size_t out = 1;
  while (out < values.size() && std::isfinite(values[out])) ++out;
  // Compacts in place: out never runs ahead of i, so nothing unread is overwritten. From 0, 3,
  // NaN, 5 the first loop stops at place 2, then 5 moves there and the lists are cut to three
  // elements. The other lists must be at least as long as values, which Extract sees to
  // beforehand.
  for (std::size_t i = out; i < values.size(); ++i) {
    if (!std::isfinite(values[i])) continue;
    values[out] = values[i];
    observations[out] = observations[i];
    if (groups) (*groups)[out] = (*groups)[i];
    ++out;
  }
  // Element 0 stays in every case: with no finite value, or an empty list, out is 1 and one
  // element remains.
  values.resize(out);
  observations.resize(out);
  if (groups) groups->resize(out);
}

// The values sorted ascending, with the position before sorting of each.
void SortedWithIndex(const std::vector<double>& values, std::vector<double>& sorted, std::vector<Integer>& index) {
  // The copy is what gets sorted, so the caller's list keeps the order its observation list
  // matches.
  sorted = values;
  Numerics::Permutation(sorted, index);
}

// The untransformed values inside the slice, with their observations and
// (when split) their levels, as the Weibull view and its fit take them.
std::vector<Integer> RawValues(const DataWindow& data, const UnivariateValues& v, std::vector<double>& raw,
                               std::vector<Integer>& groups) {
  // The call wants a list for the counts, but they are not used here. Without a split, groups is
  // left as the caller passed it, so callers size or bound it before indexing it by value.
  std::vector<double> counts;
  if (v.GID > 0) return Numerics::NumericalDataGroup(data, v.VID, v.GID, raw, groups, counts, "None");
  return Numerics::NumericalData(data, v.VID, raw, "None");
}

bool IsWeibullView(const UnivariateSettings& s) {
  // Both settings must agree, because the quantile choice can say Weibull while another tab is
  // shown. Fit relies on this to choose between the untransformed and the extracted values.
  return s.Tab == UnivariateOptions::Tab::Quantile && s.Quantile == UnivariateOptions::QuantileView::Weibull;
}

bool ColouredBySplit(const DataWindow& data, const UnivariateSettings& s) {
  // Variables are numbered from 1, so an index of 0 or one past the end means that no variable
  // gives the colour.
  if (data.ColourVariable < 1 || data.ColourVariable >= static_cast<Integer>(data.Variable.size())) return false;
  return Platform::SameText(At(data.Variable, data.ColourVariable), s.Split);
}

}  // namespace

namespace {

// `lists` lists, each emptied to element 0 alone (or to nothing), in the
// storage of the earlier lists where there are some.
template <class T>
std::vector<std::vector<T>> Recycled(std::vector<std::vector<T>>&& earlier, std::size_t lists, bool elementZero) {
  // Taking the earlier lists over and refilling them with assign keeps the capacity they have;
  // lists beyond the wanted number are dropped.
  std::vector<std::vector<T>> out = std::move(earlier);
  out.resize(lists);
  for (std::vector<T>& list : out) list.assign(elementZero ? 1 : 0, T{});
  return out;
}

}  // namespace

// Reads the variable, drops what is not finite and lays the values out twice: together in X and by
// level in LevelValues, with the observation numbers in parallel lists. Only the storage of
// recycled is used, not its contents. Values and levels count from 1, and element 0 of a value
// list is a placeholder.
UnivariateValues UnivariatePlots::Extract(const DataWindow& data, const UnivariateSettings& settings,
                                          UnivariateValues recycled) {
  UnivariateValues v;
  // The values' lists are written afresh into the earlier ones' storage: a
  // million values then fault in no fresh pages.
  v.X = std::move(recycled.X);
  v.Group = std::move(recycled.Group);
  v.VID = data.ContinuousID(settings.Variable);
  const String& split = settings.Split;
  v.GID = split.empty() ? 0 : data.CategoricalID(split);
  // An index past the categorical variables counts as no split, and the whole sample becomes one
  // level.
  if (v.GID >= static_cast<Integer>(data.CategoricalVariable.size())) v.GID = 0;
  const bool grouped = v.GID > 0;
  const String& transform = UnivariateOptions::Text(settings.Transform);
  if (grouped) {
    std::vector<double> counts;
    v.XObs = Numerics::NumericalDataGroup(data, v.VID, v.GID, v.X, v.Group, counts, transform);
    // KeepFinite moves the three lists together, so they are first brought to one length; a
    // missing observation or level reads as 0.
    v.XObs.resize(v.X.size(), 0);
    v.Group.resize(v.X.size(), 0);
    KeepFinite(v.X, v.XObs, &v.Group);
    v.Groups = data.LevelCount(v.GID);
    data.Names(v.GID, v.LevelNames);
    // LevelOrder reads the name of every level up to Groups without checking the size, so the list
    // must reach that far.
    v.LevelNames.resize(Index(v.Groups) + 1);
  } else {
    v.XObs = Numerics::NumericalData(data, v.VID, v.X, transform);
    v.XObs.resize(v.X.size(), 0);
    KeepFinite(v.X, v.XObs, nullptr);
    // Without a split there is no level per value here, just element 0, so GID must be checked
    // before Group is read.
    v.Group.assign(1, 0);
    v.Groups = 1;
    v.LevelNames.assign(2, String());
  }
  if (v.X.empty()) {
    v.X.assign(1, 0.0);
    v.XObs.assign(1, 0);
  }
  // The values by level: counted first, so that each level's list is
  // made once at its size; without a split the one level is all of them.
  v.GCounts.assign(Index(v.Groups) + 1, 0.0);
  // Both lists start out empty because list 1 is then assigned whole; list 0 stays empty.
  if (!grouped) {
    v.LevelValues = Recycled(std::move(recycled.LevelValues), 2, false);
    v.LevelObs = Recycled(std::move(recycled.LevelObs), 2, false);
    v.LevelValues[1] = v.X;
    v.LevelValues[1][0] = 0.0;
    v.LevelObs[1] = v.XObs;
    v.LevelObs[1][0] = 0;
    v.GCounts[1] = static_cast<double>(UpperBound(v.X));
  } else {
    for (Integer i = 1; i <= UpperBound(v.X); ++i) {
      const Integer level = At(v.Group, i);
      // A value without a valid level remains in X but joins no level, so the level counts can add
      // up to less than the sample. The filling loop below applies the same test, which keeps the
      // reserved sizes right.
      if (level >= 1 && level <= v.Groups) v.GCounts[Index(level)] += 1;
    }
    v.LevelValues = Recycled(std::move(recycled.LevelValues), Index(v.Groups) + 1, true);
    v.LevelObs = Recycled(std::move(recycled.LevelObs), Index(v.Groups) + 1, true);
    for (Integer k = 1; k <= v.Groups; ++k) {
      v.LevelValues[Index(k)].reserve(static_cast<std::size_t>(v.GCounts[Index(k)]) + 1);
      v.LevelObs[Index(k)].reserve(static_cast<std::size_t>(v.GCounts[Index(k)]) + 1);
    }
    for (Integer i = 1; i <= UpperBound(v.X); ++i) {
      const Integer level = At(v.Group, i);
      if (level < 1 || level > v.Groups) continue;
      // The two lists grow together and in sample order, so an index means the same value in both.
      v.LevelValues[Index(level)].push_back(At(v.X, i));
      v.LevelObs[Index(level)].push_back(At(v.XObs, i));
    }
  }
  v.Label = settings.Variable;
  if (settings.Transform != UnivariateOptions::Transform::None) v.Label = transform + "(" + v.Label + ")";
  return v;
}

// ---------------------------------------------------------------------------
// Model fits

String UnivariatePlots::Fit(const DataWindow& data, const UnivariateValues& v, const UnivariateSettings& settings,
                            UnivariateFits& fits) {
  // The samples the model describes: the values the tab plots, the whole
  // sample then each level.
  const bool split = v.GID > 0;
  // Entry 0 is the whole sample and entry k is level k. The lists also serve as the key that
  // decides whether earlier fits still hold.
  std::vector<std::vector<double>> samples;
  if (IsWeibullView(settings)) {
    std::vector<double> raw;
    std::vector<Integer> groups;
    RawValues(data, v, raw, groups);
    samples.assign(Index(v.Groups) + 1, std::vector<double>(1, 0.0));
    samples[0] = raw.empty() ? std::vector<double>(1, 0.0) : raw;
    if (split) {
      for (Integer i = 1; i <= UpperBound(raw) && i <= UpperBound(groups); ++i) {
        Integer level = At(groups, i);
        if (level >= 1 && level <= v.Groups) samples[Index(level)].push_back(At(raw, i));
      }
    }
  } else {
    samples = v.LevelValues;
    samples[0] = v.X;
  }
  // Without a split, level 1 repeats the whole sample; dropping it avoids fitting the same values
  // twice.
  if (!split) samples.resize(1);
  const Reliability::Model model = settings.Model;
  // Reuse needs the same model and samples equal element by element, so a new slice, transform or
  // split leads to new fits as soon as it alters a sample. Settings that leave the samples alone,
  // such as the number of bins, cost no fitting.
  bool same = fits.Model == model && fits.Samples == samples;
  if (same) {
    // The levels may have been renamed: a fit belongs to its level's text.
    for (std::size_t k = 1; k < fits.Fits.size() && k < v.LevelNames.size(); ++k) {
      fits.Fits[k].Level = v.LevelNames[k];
    }
  } else {
    fits.Model = model;
    fits.Samples = samples;
    fits.Fits.assign(samples.size(), UnivariateFit{});
    for (std::size_t k = 0; k < samples.size(); ++k) {
      UnivariateFit& fit = fits.Fits[k];
      fit.Level = k < v.LevelNames.size() && k > 0 ? v.LevelNames[k] : String();
      // No value is marked as censored: all count as fully observed.
      std::vector<bool> censored(samples[k].size(), false);
      Reliability::FitReport report =
          Reliability::FitWeibull(UnivariateOptions::Text(model), false, samples[k], censored, fit.Params);
      fit.Fitted = report.Fitted;
      fit.Message = report.Message;
      // Adds up the fits run into this store, so it does not move when earlier fits are reused.
      ++fits.Runs;
      Platform::YieldNow();
    }
  }
  // Only a failure on the whole sample becomes the returned message. A level's failure stays in
  // that level's own entry, where FitParameters finds it and refuses. An empty sample returns no
  // message.
  const UnivariateFit& whole = fits.Fits.front();
  if (!whole.Fitted && UpperBound(v.X) > 0) {
    return whole.Message.empty() ? String("The model could not be fitted.") : whole.Message;
  }
  return String();
}

// Copies the parameters of group 0, the whole sample, or of a level into params from element 1.
// The result is false when there is no such fit, when the fit failed or when the store holds
// another model; params then has its full size but holds NaN throughout.
bool UnivariatePlots::FitParameters(const UnivariateFits& fits, Reliability::Model model,
                                    const std::vector<String>& levelNames, Integer group,
                                    std::vector<double>& params) {
  Integer count = Reliability::WeibullParameterCount(UnivariateOptions::Text(model));
  // The sectional model takes six places here, whatever the count above says.
  if (model == Reliability::Model::WeibullSectional) count = 6;
  params.assign(Index(std::max<Integer>(count, 0)) + 1, kNaN);
  const UnivariateFit* fit = nullptr;
  if (group == 0) {
    if (!fits.Fits.empty()) fit = &fits.Fits.front();
  } else if (group >= 1 && group < static_cast<Integer>(levelNames.size())) {
    // The level is found by its text and not by its number, which is why Fit refreshes the texts
    // when it reuses its fits.
    const String& name = levelNames[Index(group)];
    for (std::size_t k = 1; k < fits.Fits.size(); ++k) {
      if (fits.Fits[k].Level == name) {
        fit = &fits.Fits[k];
        break;
      }
    }
  }
  if (!fit || !fit->Fitted || fits.Model != model) return false;
  // The shorter list sets the end, so parameters the fit did not supply stay NaN.
  for (std::size_t i = 1; i < params.size() && i < fit->Params.size(); ++i) params[i] = fit->Params[i];
  return true;
}

std::vector<Integer> UnivariatePlots::LevelOrder(const DataWindow& data, const UnivariateValues& v, bool byMean,
                                                 bool reverse) {
  if (byMean) {
    std::vector<double> means;
    Numerics::GroupMeans(data, v.VID, v.GID, means);
    // Levels beyond the means found get NaN, which OrderByKey puts last in either direction.
    means.resize(Index(v.Groups) + 1, std::nan(""));
    return UnivariateLayout::OrderByKey(means, reverse);
  }
  std::vector<double> keys(Index(v.Groups) + 1, 0.0);
  // A text that is no number gets the key 0: the levels "low", "5" and "-3" have the keys 0, 5 and
  // -3 and come out as 3, 1, 2.
  for (Integer i = 1; i <= v.Groups; ++i) keys[Index(i)] = UnivariateLayout::LevelNumber(v.LevelNames[Index(i)]);
  return UnivariateLayout::OrderByKey(keys, reverse);
}

// ---------------------------------------------------------------------------
// Histogram tab

UnivariateValueColours UnivariatePlots::ValueColours(const DataWindow& data,
                                                    const std::vector<Integer>& observations) {
  using Kind = UnivariateValueColours::Kind;
  // Collects, parallel to observations, what colours each value: a level code, or a number with a
  // mark for its presence. The histogram and the density can then be computed from this without
  // the data window.
  UnivariateValueColours c;
  if (data.ColourVariable <= 0 || data.ColourVariable >= static_cast<Integer>(data.Variable.size())) return c;
  c.Name = At(data.Variable, data.ColourVariable);
  const Integer n = UpperBound(observations);
  // This test comes first, so a variable that is both categorical and continuous is coloured by
  // its levels.
  if (data.IsCategorical(c.Name)) {
    c.Colouring = Kind::Categorical;
    const Integer v = data.CategoricalID(c.Name);
    c.Levels = data.LevelCount(v);
    c.Code.assign(observations.size(), 0);
    if (v > 0)
      for (Integer i = 1; i <= n; ++i) At(c.Code, i) = data.CodeOf(v, At(observations, i));
    return c;
  }
  c.Colouring = Kind::Numeric;
  const Integer u = data.ContinuousID(c.Name);
  c.Present.assign(observations.size(), 0);
  c.Level.assign(observations.size(), 0.0);
  for (Integer i = 1; i <= n; ++i) {
    const Integer obs = At(observations, i);
    // A missing value leaves both entries at 0; Present is what tells it from a true level of 0.
    if (!data.IsPresent(u, obs)) continue;
    At(c.Present, i) = 1;
    At(c.Level, i) = data.ObservationLevel(obs);
  }
  return c;
}

UnivariateHistogram UnivariatePlots::ComputeHistogram(const DataWindow& data, const UnivariateValues& values,
                                                      const UnivariateSettings& settings) {
  return ComputeHistogram(ValueColours(data, values.XObs), values.X, settings);
}

UnivariateHistogram UnivariatePlots::ComputeHistogram(const UnivariateValueColours& colours,
                                                      const std::vector<double>& X,
                                                      const UnivariateSettings& settings) {
  using Mode = UnivariateHistogram::Colouring;
  using Kind = UnivariateValueColours::Kind;
  UnivariateHistogram r;
  r.Slider = settings.Bins;
  const Integer n = UpperBound(X);
  if (n == 0) return r;
  r.Values = true;
  double lo = 0, hi = 0;
  UnivariateLayout::ValueRange(X, lo, hi);
  if (settings.IntegerBins) {
    // Moving the ends out by a half centres the bins on the integers: values from 1 to 5 give 0.5
    // to 5.5 and five bins of width 1. A sample of 3s alone was widened to 2.7 to 3.3 and gives
    // 1.5 to 4.5, three bins.
    lo = std::floor(lo) - 0.5;
    hi = std::ceil(hi) + 0.5;
    r.Bins = hi - lo;
    // Allows one bin for every three units of the plot's width, so a width of 300 holds 100 bins.
    // Past that the bins become wider than 1 and can take in several integers.
    const double cap = static_cast<double>(Platform::RoundToInteger(static_cast<double>(settings.PlotWidth) / 3));
    if (r.Bins > cap) r.Bins = std::max(cap, 1.0);
  } else {
    // A negative slider asks for an automatic choice, Sturges' rule: 100 values give 1 + 7 = 8
    // bins. The number chosen is stored in the result, while the settings stay as they were.
    if (r.Slider < 0) r.Slider = 1 + std::ceil(std::log2(static_cast<double>(n)));
    r.Bins = std::max<double>(static_cast<double>(Platform::RoundToInteger(r.Slider)), 1);
  }
  r.Lo = lo;
  r.Hi = hi;
  // Both branches leave a whole number of at least 1 in r.Bins, so truncating it loses nothing,
  // and w is positive because the range is rising.
  const Integer bins = Platform::TruncToInteger(r.Bins);
  r.Count = bins;
  const double w = (hi - lo) / r.Bins;

  // The colouring decides the mode once for all bins.
  if (colours.Colouring == Kind::Categorical) {
    r.Mode = Mode::ByLevel;
    r.Levels = colours.Levels;
  } else if (colours.Colouring == Kind::Numeric) {
    r.Mode = Mode::Shaded;
  }
  // Bins count from 1, so each list has one slot more and slot 0 is not used.
  r.Counts.assign(Index(bins) + 1, 0);
  r.Present.assign(Index(bins) + 1, 0);
  r.Shade.assign(Index(bins) + 1, 0.0);
  if (r.Mode == Mode::ByLevel) r.ByLevel.assign(Index(bins) + 1, std::vector<Integer>(Index(r.Levels) + 1, 0));
  const UnivariateLayout::Binning binOf(lo, w, bins);
  if (r.Mode == Mode::Plain) {
    // Uncoloured, a bar is its count alone: the observations are not read.
    binOf.Count(X, r.Counts);
  } else {
    for (Integer j = 1; j <= n; ++j) {
      const Integer bin = binOf(At(X, j));
      ++r.Counts[Index(bin)];
      if (r.Mode == Mode::ByLevel) {
        Integer code = At(colours.Code, j);
        // Codes outside the levels go to column 0, so that the columns of a bin still add up to
        // its count.
        if (code < 0 || code > r.Levels) code = 0;
        ++r.ByLevel[Index(bin)][Index(code)];
      } else if (At(colours.Present, j)) {
        ++r.Present[Index(bin)];
        // Shade is a sum of colour levels over the values counted in Present, so a mean level has
        // to divide by Present and not by Counts.
        r.Shade[Index(bin)] += At(colours.Level, j);
      }
    }
  }
  r.MaxCount = *std::max_element(r.Counts.begin() + 1, r.Counts.end());
  using Display = UnivariateOptions::Display;
  r.Divisor = static_cast<double>(n);
  if (settings.Display == Display::Count) r.Divisor = 1;
  // A bar's height is its count over Divisor. With n = 100, w = 2 and a count of 20 that is 20 as
  // a count, 0.2 as a proportion and 0.1 as a density, and the density bars together have an area
  // of 1.
  if (settings.Display == Display::Density) r.Divisor = static_cast<double>(n) * w;
  return r;
}

// ---------------------------------------------------------------------------
// Density tab

UnivariateDensity UnivariatePlots::ComputeDensity(const DataWindow& data, const std::vector<double>& X,
                                                  const std::vector<Integer>& XObs,
                                                  const UnivariateSettings& settings) {
  return ComputeDensity(ValueColours(data, XObs), X, settings);
}

UnivariateDensity UnivariatePlots::ComputeDensity(const UnivariateValueColours& colours, const std::vector<double>& X,
                                                  const UnivariateSettings& settings) {
  using Mode = UnivariateDensity::Colouring;
  using Kind = UnivariateValueColours::Kind;
  UnivariateDensity r;
  const Integer n = UpperBound(X);
  if (n == 0) return r;
  r.Values = true;
  UnivariateLayout::ValueRange(X, r.Lo, r.Hi);
  const String& kernel = UnivariateOptions::Text(settings.Kernel);
  // The range over Bandwidth is the kernel's standard deviation, whichever
  // the kernel; h is the kernel's scale at that spread.
  r.Spread = (r.Hi - r.Lo) / settings.Bandwidth;
  // A larger Bandwidth means a narrower kernel: a range of 10 with a Bandwidth of 20 gives a
  // spread of 0.5.
  const double h = KernelDensityEstimation::KernelScale(kernel) * r.Spread;
  r.H = h;
  // Three h on either side leave the curve room to fall off beyond the outermost values; data from
  // 0 to 10 with h = 1 give a grid from -3 to 13.
  const double gridLo = r.Lo - 3 * h, gridHi = r.Hi + 3 * h;
  r.GridLo = gridLo;
  r.Step = (gridHi - gridLo) / kDensityGrid;
  const bool stacked = settings.Stack;
  r.ColourName = colours.Name;
  if (colours.Colouring == Kind::Categorical) r.Mode = Mode::ByLevel;
  if (colours.Colouring == Kind::Numeric) r.Mode = Mode::Shaded;
  if (r.Mode == Mode::Shaded) {
    std::vector<double> average;
    KernelDensityEstimation::KDE1Average(colours.Level, colours.Present, X, average, gridLo, gridHi);
    // The shade uses the kernel, h and grid of the density itself, so that the two match along the
    // axis.
    KernelDensityEstimation::KDE1D(kernel, average, r.Shade, kDensityGrid, h, gridHi - gridLo);
  }
  std::vector<std::vector<double>>& curves = r.Curves;
  if (r.Mode != Mode::ByLevel) {
    Numerics::DensityEstimates(kernel, X, h, gridLo, gridHi, r.Density);
    // The single curve goes to index 1 and curve 0 stays at zero, the same layout the levels have
    // below.
    curves.assign(2, std::vector<double>(kDensityGrid + 1, 0.0));
    for (Integer i = 1; i <= kDensityGrid && i <= UpperBound(r.Density); ++i) curves[1][Index(i)] = At(r.Density, i);
    r.Top = Numerics::Maximum(r.Density);
    return r;
  }
  const Integer K = colours.Levels;
  // Curve 0 stays at zero and is the base on which level 1 is stacked.
  curves.assign(Index(K) + 1, std::vector<double>(kDensityGrid + 1, 0.0));
  // One pass sorts the values into the colouring variable's levels.
  std::vector<std::vector<double>> byLevel(Index(K) + 1, std::vector<double>(1, 0.0));
  for (Integer i = 1; i <= n; ++i) {
    const Integer code = At(colours.Code, i);
    // Values without a valid level enter no curve, yet n still counts them, so a stack then covers
    // less than the whole sample's density.
    if (code >= 1 && code <= K) byLevel[Index(code)].push_back(At(X, i));
  }
  std::vector<double> density;
  for (Integer j = 1; j <= K; ++j) {
    const std::vector<double>& values = byLevel[Index(j)];
    const Integer m = UpperBound(values);
    if (m == 0) {
      // An empty level adds nothing to the stack, but it must repeat the curve below it, because
      // the next level builds on this one. Unstacked, its curve stays at zero.
      if (stacked) curves[Index(j)] = curves[Index(j - 1)];
      continue;
    }
    Numerics::DensityEstimates(kernel, values, h, gridLo, gridHi, density);
    for (Integer i = 1; i <= kDensityGrid && i <= UpperBound(density); ++i) {
      const double d = At(density, i);
      curves[Index(j)][Index(i)] =
          stacked ? curves[Index(j - 1)][Index(i)] + d * static_cast<double>(m) / static_cast<double>(n) : d;
      // Stacked, a level weighs as its share of the sample: 30 values of 100 add 0.3 of their own
      // density. Unstacked, the levels keep their full densities, so Top has to follow each curve
      // and not just the last.
      r.Top = std::max(r.Top, curves[Index(j)][Index(i)]);
    }
    Platform::YieldNow();
  }
  return r;
}

// Raises r.Top to the highest finite point of the model's curves; it does not lower it or change
// another member. It has to run after ComputeDensity, whose range, mode and curves it reads.
void UnivariatePlots::HoldTheModelCurves(UnivariateDensity& r, const UnivariateFits& fits,
                                         const UnivariateSettings& settings, const std::vector<String>& levelNames,
                                         bool split) {
  if (!r.Values || settings.Model == Reliability::Model::None) return;
  // The same choice of curves as the drawing makes: one for each colour
  // level when the split is the colour and the levels are not stacked, and
  // the whole sample's otherwise.
  const bool splitIsColour = !r.ColourName.empty() && Platform::SameText(r.ColourName, settings.Split);
  std::vector<Integer> groups;
  // The split and the colour are one variable here, so curve j and split level j are the same
  // level and j can serve as the fit's group.
  if (r.Mode == UnivariateDensity::Colouring::ByLevel && !settings.Stack && splitIsColour)
    for (Integer j = 1; j < static_cast<Integer>(r.Curves.size()); ++j) groups.push_back(j);
  if (!split || !splitIsColour || settings.Stack) groups.push_back(0);
  const Reliability::Model m = settings.Model;
  constexpr Integer kSteps = 512;
  std::vector<double> params;
  for (const Integer group : groups) {
    // A level whose fit is missing or failed has no curve to make room for.
    if (!FitParameters(fits, settings.Model, levelNames, group, params)) continue;
    for (Integer i = 0; i <= kSteps; ++i) {
      // Samples 513 points including both ends, over the range of the data and not the wider grid.
      const double x = r.Lo + (r.Hi - r.Lo) * static_cast<double>(i) / static_cast<double>(kSteps);
      const double d = Reliability::DensityFunction(m, x, params);
      // A density can be infinite at the edge of its range, as a Weibull with a shape below 1 is
      // at 0; one such point would make Top infinite.
      if (std::isfinite(d)) r.Top = std::max(r.Top, d);
    }
  }
}

// ---------------------------------------------------------------------------
// Dot tab

UnivariateDots UnivariatePlots::ComputeDots(const DataWindow& data, const UnivariateValues& v,
                                            const UnivariateSettings& settings) {
  UnivariateDots r;
  if (UpperBound(v.X) < 1) return r;
  r.Values = true;
  UnivariateLayout::ValueRange(v.X, r.Lo, r.Hi);
  const Integer clusters = settings.Cluster;
  const UnivariateOptions::ErrorBar item = settings.Error;
  // Builds the strip of one sample. Clustering is done from one value up, while the mean, the
  // error bar and the box need two, so a single value returns before them.
  auto strip = [&](const std::vector<double>& values) {
    UnivariateStrip out;
    const Integer n = UpperBound(values);
    if (n < 1) return out;
    if (clusters > 0) {
      out.Clusters = clusters;
      out.ClusterMeans = Numerics::KMeans(values, out.Clusters)->Means;
    }
    if (n < 2) return out;
    out.Mean = Numerics::Mean(values);
    if (UnivariateOptions::IsMeanBar(item)) {
      out.ErrorHalf = UnivariateLayout::ErrorHalfLength(item, values, data.ConfidenceAlpha());
    } else if (item == UnivariateOptions::ErrorBar::BoxPlot) {
      // Summarise needs ascending values, and the sort works on a copy because the original must
      // keep matching its observation list.
      std::vector<double> sorted = values;
      Numerics::OneSort(sorted);
      out.Box = UnivariateLayout::Summarise(sorted);
    }
    return out;
  };
  if (v.GID == 0) {
    // Without a split the one strip sits at index 0; with a split, strips start at index 1 and
    // slot 0 stays as constructed.
    r.Strips.push_back(strip(v.X));
    return r;
  }
  const Integer k = v.Groups;
  if (k < 1) return r;
  // Ordering by mean goes before ordering by level number, and a split that is not numeric keeps
  // its levels' own order. The strips themselves are stored by level number; Order alone holds the
  // sequence.
  if (settings.OrderByMean) {
    r.Order = LevelOrder(data, v, true, settings.ReverseOrder);
  } else if (data.ContinuousID(settings.Split) > 0) {
    r.Order = LevelOrder(data, v, false, settings.ReverseOrder);
  } else {
    Numerics::IdentityPermutation(k, r.Order);
  }
  r.Strips.resize(Index(k) + 1);
  for (Integer level = 1; level <= k; ++level) {
    r.Strips[Index(level)] = strip(v.LevelValues[Index(level)]);
    Platform::YieldNow();
  }
  return r;
}

// ---------------------------------------------------------------------------
// Box tab

UnivariateBoxes UnivariatePlots::ComputeBoxes(const DataWindow& data, const UnivariateValues& v,
                                              const UnivariateSettings& settings, const UnivariateFits& fits) {
  UnivariateBoxes r;
  const Integer n = UpperBound(v.X);
  if (n < 1) return r;
  r.Values = true;
  UnivariateLayout::ValueRange(v.X, r.Lo, r.Hi);
  const Reliability::Model model = settings.Model;
  const String& modelName = UnivariateOptions::Text(model);
  const bool modelled = model != Reliability::Model::None;
  // The values come in as a copy because they are sorted in place. A level without values keeps
  // its count and width factor but is not marked as drawn. Group 0 asks for the fit of the whole
  // sample.
  auto summarise = [&](std::vector<double> values, Integer group, Integer count, double factor) {
    UnivariateBox b;
    Numerics::OneSort(values);
    b.Count = count;
    b.Factor = factor;
    if (UpperBound(values) < 1) return b;
    b.Drawn = true;
    b.Box = UnivariateLayout::Summarise(values);
    std::vector<double> params;
    if (modelled && FitParameters(fits, model, v.LevelNames, group, params)) {
      b.ModelQ1 = Reliability::FailureQuantile(modelName, 0.25, params);
      b.ModelMedian = Reliability::FailureQuantile(modelName, 0.5, params);
      b.ModelQ3 = Reliability::FailureQuantile(modelName, 0.75, params);
      // The model's quartiles count only as a set: one that is not finite rules out all three.
      b.Model = std::isfinite(b.ModelQ1) && std::isfinite(b.ModelMedian) && std::isfinite(b.ModelQ3);
    }
    return b;
  };
  if (v.GID == 0) {
    r.Boxes.push_back(summarise(v.X, 0, n, 0.8));
    return r;
  }
  const Integer k = v.Groups;
  if (k < 1) return r;
  // A numeric split is ordered by its level numbers, another one by the level means.
  r.Order = LevelOrder(data, v, data.ContinuousID(settings.Split) < 1, settings.ReverseOrder);
  const std::vector<double>& counts = v.GCounts;
  std::vector<double> factor(Index(k) + 1, 0.8);
  if (settings.VariableWidth) {
    double widest = 0;
    for (Integer i = 1; i <= k; ++i) widest = std::max(widest, std::sqrt(counts[Index(i)]));
    // The width goes with the square root of the count, relative to the largest level: counts of
    // 100 and 25 give 1 and 0.5. With no values at all the usual 0.8 stands in, which avoids
    // dividing by zero.
    for (Integer i = 1; i <= k; ++i) factor[Index(i)] = widest > 0 ? std::sqrt(counts[Index(i)]) / widest : 0.8;
  }
  r.Boxes.resize(Index(k) + 1);
  for (Integer level = 1; level <= k; ++level) {
    r.Boxes[Index(level)] = summarise(v.LevelValues[Index(level)], level,
                                      Platform::TruncToInteger(counts[Index(level)]), factor[Index(level)]);
    Platform::YieldNow();
  }
  return r;
}

// ---------------------------------------------------------------------------
// Quantile tab

namespace {

using View = UnivariateQuantile::View;

// A series of the sorted values against `up` of each rank i of m.
template <typename Up>
UnivariateSeries Ranked(Integer group, const std::vector<double>& values, const std::vector<Integer>& obs, Up up) {
  UnivariateSeries s;
  s.Group = group;
  std::vector<Integer> index;
  // The index holds each sorted value's earlier position, through which the loop fetches the
  // observation belonging to it. The ranks and m come from this series alone, so levels of
  // different sizes get their own plotting positions.
  SortedWithIndex(values, s.Along, index);
  const Integer m = UpperBound(s.Along);
  for (Integer i = 1; i <= m; ++i) {
    s.Up.push_back(up(i, m));
    s.Obs.push_back(Platform::CheckedElement(obs, At(index, i), Integer{0}));
  }
  return s;
}

void NormalView(const UnivariateValues& v, UnivariateQuantile& r) {
  const Integer n = UpperBound(v.X);
  const bool split = v.GID > 0;
  double L = 3.2;
  // The limit is the score of the highest rank, and the lowest rank mirrors it: 100 values give
  // the normal quantile at 0.995, about 2.58. With a split the levels share the fixed limit
  // instead.
  if (!split) L = Numerics::InverseNormal((static_cast<double>(n) - 0.5) / static_cast<double>(n));
  // One value has the score 0 at both ends: the plot keeps a range about it.
  if (!(L > 0)) L = 1;
  r.ProbLo = -L;
  r.ProbHi = L;
  UnivariateLayout::ValueRange(v.X, r.DataLo, r.DataHi);
  auto score = [](Integer i, Integer m) {
    // Taking off the half keeps the probability strictly between 0 and 1, where the quantile is
    // finite: four values get 0.125, 0.375, 0.625 and 0.875.
    return Numerics::InverseNormal((static_cast<double>(i) - 0.5) / static_cast<double>(m));
  };
  if (!split) {
    r.Series.push_back(Ranked(0, v.X, v.XObs, score));
    return;
  }
  for (Integer i = 1; i <= v.Groups; ++i) {
    r.Series.push_back(Ranked(i, v.LevelValues[Index(i)], v.LevelObs[Index(i)], score));
    Platform::YieldNow();
  }
}

void EmpiricalView(const UnivariateValues& v, UnivariateQuantile& r) {
  const bool split = v.GID > 0;
  r.DataLo = Numerics::Minimum(v.X);
  r.DataHi = Numerics::Maximum(v.X);
  r.ProbLo = 0;
  r.ProbHi = 1;
  auto level = [](Integer i, Integer m) { return (static_cast<double>(i) - 0.5) / static_cast<double>(m); };
  // Runs once with j = 0, the whole sample, when there is no split, and over the levels 1..Groups
  // otherwise.
  for (Integer j = split ? 1 : 0; j <= (split ? v.Groups : 0); ++j) {
    const std::vector<double>& values = j == 0 ? v.X : v.LevelValues[Index(j)];
    const std::vector<Integer>& obs = j == 0 ? v.XObs : v.LevelObs[Index(j)];
    r.Series.push_back(Ranked(j, values, obs, level));
    Platform::YieldNow();
  }
}

void TukeyView(const UnivariateValues& v, UnivariateQuantile& r) {
  const double lambda = r.Lambda;
  double largest = 0;
  for (std::size_t i = 1; i < v.GCounts.size(); ++i) largest = std::max(largest, v.GCounts[i]);
  // The largest level reaches furthest into the tails, so its first and last ranks set the limits
  // for all: 50 values run from p = 0.01 to 0.99. The lower bound of 1 keeps the divisions
  // defined.
  const double m = std::max(1.0, std::trunc(largest));
  auto Q = [lambda](double p) { return UnivariatePlots::TukeysLambda(lambda, p); };
  double qlo = Q(0.5 / m), qhi = Q((m - 0.5) / m);
  // One value puts every quantile at 0: a range about it keeps the point inside.
  if (!(qhi > qlo)) {
    qlo -= 1;
    qhi += 1;
  }
  r.ProbLo = qlo;
  r.ProbHi = qhi;
  UnivariateLayout::ValueRange(v.X, r.DataLo, r.DataHi);
  auto at = [&Q](Integer i, Integer k) { return Q((static_cast<double>(i) - 0.5) / static_cast<double>(k)); };
  if (v.GID == 0) {
    r.Series.push_back(Ranked(0, v.X, v.XObs, at));
    // The correlation of sorted values and quantiles is worked out for the whole sample alone;
    // with a split R is left as it was.
    r.R = Numerics::Correlation(r.Series.front().Along, r.Series.front().Up);
    return;
  }
  for (Integer g = 1; g <= v.Groups; ++g) {
    r.Series.push_back(Ranked(g, v.LevelValues[Index(g)], v.LevelObs[Index(g)], at));
    Platform::YieldNow();
  }
}

void WeibullView(const DataWindow& data, const UnivariateValues& v, UnivariateQuantile& r) {
  // The untransformed values inside the slice; those of 0 or less have no
  // logarithm and are left out.
  const bool split = v.GID > 0;
  std::vector<double> raw;
  std::vector<Integer> groups;
  std::vector<Integer> obs = RawValues(data, v, raw, groups);
  // The loop below indexes both lists by value, so they get the length of raw; without a split
  // groups is filled with 0.
  obs.resize(raw.size(), 0);
  groups.resize(raw.size(), 0);
  std::vector<std::vector<double>> levelLogs(Index(v.Groups) + 1, std::vector<double>(1, 0.0));
  std::vector<std::vector<Integer>> levelObs(Index(v.Groups) + 1, std::vector<Integer>(1, 0));
  for (Integer i = 1; i <= UpperBound(raw); ++i) {
    const double t = At(raw, i);
    // Written as a negation so that NaN, which fails each comparison, is left out as well.
    if (!(t > 0) || !std::isfinite(t)) continue;
    // Level 0 means no level: the value then goes to list 0 alone, the list of the whole sample.
    const Integer level = split ? At(groups, i) : 0;
    levelLogs[0].push_back(std::log(t));
    levelObs[0].push_back(At(obs, i));
    if (level >= 1 && level <= v.Groups) {
      levelLogs[Index(level)].push_back(std::log(t));
      levelObs[Index(level)].push_back(At(obs, i));
    }
  }
  const Integer n = UpperBound(levelLogs[0]);
  // Leaves before Values is set, so a sample without positive values is not reported as having
  // something to show.
  if (n == 0) return;
  r.Values = true;
  std::vector<double> sorted;
  std::vector<Integer> index;
  SortedWithIndex(levelLogs[0], sorted, index);
  r.DataLo = At(sorted, 1);
  r.DataHi = At(sorted, n);
  if (r.DataLo == r.DataHi) {
    const double x = r.DataLo;
    r.DataLo = std::min(0.8 * x, 1.2 * x);
    r.DataHi = std::max(0.8 * x, 1.2 * x);
  }
  const double N = static_cast<double>(n);
  // The limits are the first and last median ranks, (i − 0.3) / (n + 0.4), on the Weibull scale
  // ln(−ln(1 − F)). For n = 10 the last rank leaves 0.7 / 10.4, about 0.067, above it, which gives
  // 0.99 at the top and −2.66 at the bottom.
  r.ProbHi = std::log(-std::log(0.7 / (N + 0.4)));
  r.ProbLo = std::log(-std::log(1 - 0.7 / (N + 0.4)));
  // One value gives one plotting position: a range about it.
  if (!(r.ProbHi > r.ProbLo)) {
    r.ProbLo -= 1;
    r.ProbHi += 1;
  }
  auto series = [&](Integer g) {
    UnivariateSeries s;
    s.Group = g;
    std::vector<Integer> perm;
    SortedWithIndex(levelLogs[Index(g)], s.Along, perm);
    std::vector<bool> censored(s.Along.size(), false);
    std::vector<double> positions;
    // The two calls work in sequence on one list: the first fills positions with estimates for the
    // sorted, uncensored values, the second turns them into plotting positions in place.
    Reliability::ReliabilityEstimates(s.Along, censored, positions);
    Reliability::WPPEstimates(positions);
    s.Up = std::move(positions);
    for (Integer i = 1; i <= UpperBound(s.Along); ++i) {
      s.Obs.push_back(Platform::CheckedElement(levelObs[Index(g)], At(perm, i), Integer{0}));
    }
    return s;
  };
  if (!split) {
    r.Series.push_back(series(0));
    return;
  }
  for (Integer g = 1; g <= v.Groups; ++g) {
    r.Series.push_back(series(g));
    Platform::YieldNow();
  }
}

}  // namespace

double UnivariatePlots::TukeysLambda(double lambda, double p) {
  // The function rises with p and is 0 at p = 0.5, since the two powers cancel there; with lambda
  // = 1 it is 2p − 1, so p = 0.75 gives 0.5. It divides by lambda, which must therefore not be 0.
  return (std::pow(p, lambda) - std::pow(1 - p, lambda)) / lambda;
}

UnivariateQuantile UnivariatePlots::ComputeQuantile(const DataWindow& data, const UnivariateValues& values,
                                                    const UnivariateSettings& settings) {
  UnivariateQuantile r;
  r.Shows = settings.Quantile;
  if (r.Shows == View::Tukey) {
    // The slider's steps skip lambda = 0, for which TukeysLambda has no value: 40 gives −0.05 and
    // 41 gives 0.05, with steps of 0.05 on both sides.
    r.Lambda = settings.Lambda < 41 ? settings.Lambda / 20 - 2.05 : settings.Lambda / 20 - 2;
  }
  // This view comes before the test for an empty X because it reads the untransformed values
  // itself, and those may exist where the transform left nothing finite.
  if (r.Shows == View::Weibull) {
    WeibullView(data, values, r);
    return r;
  }
  if (UpperBound(values.X) == 0) return r;
  r.Values = true;
  switch (r.Shows) {
    case View::Normal: NormalView(values, r); break;
    case View::Tukey: TukeyView(values, r); break;
    default: EmpiricalView(values, r); break;
  }
  return r;
}

// ---------------------------------------------------------------------------
// The whole computation

UnivariateResult UnivariatePlots::Compute(const DataWindow& data, const UnivariateSettings& settings,
                                          UnivariateFits* fits, UnivariateValues recycled) {
  Platform::NotInPaint("UnivariatePlots::Compute");
  UnivariateResult r;
  r.Shown = settings;
  // Comes first, because the fits, the colours and all the tabs work from these values.
  r.Values = Extract(data, settings, std::move(recycled));
  r.ColouredBySplit = ColouredBySplit(data, settings);
  UnivariateFits fresh;
  // With a store from the caller, fits carry over from one call to the next; without one they are
  // made anew and end with this call.
  UnivariateFits& kept = fits ? *fits : fresh;
  // The fits must be in place before the tab is computed, as the density and box tabs read their
  // parameters from r.Fits.
  if (settings.Model != Reliability::Model::None) {
    r.FitMessage = Fit(data, r.Values, settings, kept);
    // The samples are not copied into the result: they are needed just for comparing the next
    // call's samples, and that happens in the store.
    r.Fits.Model = kept.Model;
    r.Fits.Fits = kept.Fits;
    r.Fits.Runs = kept.Runs;
  }
  using Tab = UnivariateOptions::Tab;
  // The colours are held by a shared pointer to const, so whoever keeps the result can compute a
  // histogram or density with other settings from them without reading the data again.
  if (settings.Tab == Tab::Histogram || settings.Tab == Tab::Density)
    r.Colours = std::make_shared<const UnivariateValueColours>(ValueColours(data, r.Values.XObs));
  switch (settings.Tab) {
    case Tab::Histogram: r.Histogram = ComputeHistogram(*r.Colours, r.Values.X, settings); break;
    case Tab::Density:
      r.Density = ComputeDensity(*r.Colours, r.Values.X, settings);
      // Has to follow ComputeDensity, because it raises the top that call found.
      HoldTheModelCurves(r.Density, r.Fits, settings, r.Values.LevelNames, r.Values.GID > 0);
      break;
    case Tab::Box: r.Boxes = ComputeBoxes(data, r.Values, settings, r.Fits); break;
    case Tab::Dot: r.Dots = ComputeDots(data, r.Values, settings); break;
    case Tab::Quantile: r.Quantile = ComputeQuantile(data, r.Values, settings); break;
  }
  return r;
}

// Lists the variables a computation reads, as numbers, as categories or as both. With the variable
// Life and Temp as both split and colour, the result is Life and Temp as numbers and Temp as a
// category.
UnivariatePlots::CopiedNames UnivariatePlots::NamesToCopy(const DataWindow& data, const UnivariateSettings& s) {
  CopiedNames names;
  auto add = [](std::vector<String>& to, const String& name) {
    // A name twice is copied once.
    if (std::none_of(to.begin(), to.end(), [&](const String& n) { return Platform::SameText(n, name); }))
      to.push_back(name);
  };
  add(names.Continuous, s.Variable);
  // A split that is numeric too orders its levels by their numbers. The
  // variable itself is read as numbers alone: a numeric variable of many
  // distinct values is not copied as categories too.
  std::vector<String> both;
  if (!s.Split.empty()) both.push_back(s.Split);
  const Integer cv = data.ColourVariable;
  // The colour index is checked before it is used, since it may name no variable at all.
  if (cv >= 1 && cv <= UpperBound(data.Variable)) both.push_back(At(data.Variable, cv));
  for (const String& name : both) {
    add(names.Continuous, name);
    add(names.Categorical, name);
  }
  return names;
}
