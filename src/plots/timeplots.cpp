/*
 * Turns the time series extracted from the data table into the numbers and label texts of one
 * view. Compute extracts the series, records its ranges and the choice it belongs to, then hands
 * the result to ComputeView, which can be called again on the same result for another view or lag
 * without extracting anew. Vectors of values count from element 1, with element 0 as filler. The
 * series is shared and constant, while the view's numbers are written into the result passed in.
 */
#include "plots/timeplots.h"

#include <algorithm>
#include <cmath>

#include "numerics/descriptive.h"
#include "numerics/linefit.h"
#include "platform/checked.h"
#include "platform/numtext.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"
#include "platform/text.h"

namespace TimePlots {

namespace {

using Platform::At;
using Platform::Index;
using Platform::UpperBound;
using TimeSeries::Series;

// A split series gets only the lag's text. Otherwise each value is paired with the one lag places
// later: 10 values at lag 3 give the 7 pairs (1, 4) to (7, 10).
void ComputeLag(const Series& s, Integer lag, TimePlots::Lines& lines) {
  lines.Lag = "Lag = " + WholeNumber(lag);
  if (s.Split) {
    lines.CorrelationShown = false;
    return;
  }
  std::vector<double> first(1), second(1);
  for (Integer j = 1; j <= UpperBound(s.Y) - lag; ++j) {
    first.push_back(At(s.Y, j));
    second.push_back(At(s.Y, j + lag));
  }
  lines.Correlation = "r = " + Platform::FormatNumber(Numerics::Correlation(first, second), "+0.0000;-0.0000;0.0000");
  lines.CorrelationShown = true;
}


void ComputeVariance(const Series& s, Result& c) {
  Integer blocks = 0;
  std::vector<std::vector<double>>& px = c.VarianceX;  // each series' points, from element 1
  std::vector<std::vector<double>>& py = c.VarianceY;
  px.clear();
  py.clear();
  if (!s.Split) {
    // The largest block size grows with the series but stays within 2 to 10: 57 values give 5, 12
    // give 2 and 400 give 10.
    blocks = std::clamp<Integer>(s.N / 10, 2, 10);
    px.resize(2);
    py.resize(2);
    TimeSeries::VariancePoints(s.Y, blocks, px[1], py[1]);
  } else {
    // The longest level sets one limit for all levels, here rounded rather than cut: 57 values
    // give 6.
    blocks = std::clamp<Integer>(Platform::RoundToInteger(Numerics::Maximum(s.Counts) / 10), 2, 10);
    px.resize(Index(s.K) + 1);
    py.resize(Index(s.K) + 1);
    for (Integer k = 1; k <= s.K; ++k) {
      // A level shorter than the common limit is held to its own count.
      const Integer m = std::min<Integer>(blocks, Platform::TruncToInteger(At(s.Counts, k)));
      TimeSeries::VariancePoints(At(s.GroupY, k), m, At(px, k), At(py, k));
    }
  }
  c.Blocks = blocks;
  // The ranges over the points that have a defined variance.
  double xmin = 0, xmax = std::log(static_cast<double>(blocks)) / std::log(10.0), vmin = 0, vmax = 0;
  bool any = false;
  for (std::size_t k = 1; k < px.size(); ++k) {
    for (Integer j = 1; j <= UpperBound(px[k]); ++j) {
      const double x = At(px[k], j), y = At(py[k], j);
      // The first point replaces the starting ranges, so that their zeros do not stretch the axes;
      // with no points at all the starting ranges stand.
      if (!any) {
        xmin = xmax = x;
        vmin = vmax = y;
        any = true;
      }
      xmin = std::min(xmin, x);
      xmax = std::max(xmax, x);
      vmin = std::min(vmin, y);
      vmax = std::max(vmax, y);
    }
  }
  c.Xmin = xmin;
  c.Xmax = xmax;
  c.Vmin = vmin;
  c.Vmax = vmax;
  TimePlots::Lines& lines = c.Lines;
  lines.Slope.clear();
  lines.Hurst.clear();
  c.VarianceLine.assign(px.size(), {});
  for (std::size_t k = 1; k < px.size(); ++k) {
    // A series with fewer than two points keeps its empty entry, which means no line.
    if (UpperBound(px[k]) < 2) continue;
    std::vector<double> coef;
    Numerics::LeastSquaresLine(px[k], py[k], coef);
    const double a = coef[0], b = coef[1];
    c.VarianceLine[k] = {a, b};
    if (!s.Split) {
      lines.Slope = "Slope = " + Platform::FormatNumber(b, "+0.00;-0.00;0.00");
      // A slope of -1 gives 0.50, and a flatter one of -0.4 gives 0.80.
      lines.Hurst = "Hurst parameter = " + Platform::FormatNumber(1 + b / 2, "0.00");
    }
  }
}

}  // namespace

String WholeNumber(Integer v) { return Platform::NumberText(static_cast<double>(v)); }

const std::vector<String>& ViewCaptions() {
  static const std::vector<String> captions = {"Time Plot", "Lag", "Correlogram", "Variance Plot", "Spectrum"};
  return captions;
}

std::optional<TimeView> ParseView(const String& caption) {
  // The order must match ViewCaptions, since a caption's position picks the view; a caption added
  // there needs its view here.
  constexpr TimeView kViews[] = {TimeView::TimePlot, TimeView::Lag, TimeView::Correlogram, TimeView::VariancePlot,
                                 TimeView::Spectrum};
  const std::vector<String>& captions = ViewCaptions();
  for (std::size_t i = 0; i < captions.size(); ++i) {
    if (Platform::SameText(caption, captions[i])) return kViews[i];
  }
  return std::nullopt;
}

std::optional<String> ParseDuration(Integer row, const String& text) {
  if (row < 1) return std::nullopt;
  return text;
}

Result Compute(const DataWindow& data, const Settings& s) {
  Platform::NotInPaint("TimePlots::Compute");
  Result c;
  auto series = std::make_shared<const Series>(TimeSeries::Extract(data, s.Time, s.Response, s.Transform));
  // The extremes are searched for because the pairs of a split series are not sorted by time.
  c.TimeMin = Numerics::Minimum(series->X);
  c.TimeMax = Numerics::Maximum(series->X);
  c.ResponseMin = Numerics::Minimum(series->Y);
  c.ResponseMax = Numerics::Maximum(series->Y);
  // The local pointer is empty after this move, so the ranges are read before it, and ComputeView,
  // which reads the series through the result, runs after it.
  c.Series = std::move(series);
  c.Time = s.Time;
  c.Response = s.Response;
  c.Transform = s.Transform;
  c.TableVersion = data.DataBox().Version();
  c.Made = true;
  ComputeView(c, s);
  return c;
}

CopiedNames NamesToCopy(const DataWindow& data, const Settings& s) {
  CopiedNames names{{s.Time, s.Response}, {}};
  // A numeric colouring draws one series, as no colouring does.
  const Integer colour = data.ColourVariable;
  // The range test comes first because the colour variable's number may name no variable.
  if (colour >= 1 && colour <= UpperBound(data.Variable) && data.IsCategorical(At(data.Variable, colour)))
    names.Categorical.push_back(At(data.Variable, colour));
  return names;
}

// Of the settings only the tab and the lag are read, so the result must already hold the series of
// the wanted variables. An empty series leaves just the tab and cleared lines.
void ComputeView(Result& c, const Settings& s) {
  c.Tab = s.Tab;
  c.Lines = TimePlots::Lines();
  const Series& series = *c.Series;
  if (series.N < 1) return;
  switch (s.Tab) {
    case TimeView::Lag:
      c.Lines.LagView = true;
      ComputeLag(series, s.Lag, c.Lines);
      break;
    case TimeView::Correlogram:
      // The correlogram depends on the series alone, so it is kept across changes of view; the
      // other views are worked out at each call.
      if (!c.Correlated) {
        c.Correlogram = TimeSeries::Correlate(series);
        c.Correlated = true;
      }
      break;
    case TimeView::VariancePlot:
      c.Lines.VarianceView = true;
      ComputeVariance(series, c);
      break;
    case TimeView::Spectrum:
      c.Spectrum = TimeSeries::Spectrum(series.Y, c.SpectrumLength);
      break;
    case TimeView::TimePlot:
      break;
  }
}

}  // namespace TimePlots
