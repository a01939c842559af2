// The Histogram, Density and Quantile tabs of the Univariate Plots window.
#include <algorithm>
#include <cmath>
#include <limits>

#include "lifetime/reliability.h"
#include "numerics/axes.h"
#include "numerics/descriptive.h"
#include "numerics/distributions.h"
#include "numerics/extraction.h"
#include "numerics/kde.h"
#include "numerics/sorting.h"
#include "numerics/stringroutines.h"
#include "platform/checked.h"
#include "platform/coop.h"
#include "platform/numtext.h"
#include "platform/onebased.h"
#include "platform/text.h"
#include "plot/graphs.h"
#include "plots/univariatelayout.h"
#include "plots/univariatewindow.h"

namespace {

using Platform::At;
using Platform::Index;
using Platform::UpperBound;

const Platform::Rgb kBlack{0, 0, 0};
constexpr Integer kGrid = 256;

// The values sorted ascending, with the position before sorting of each.
void SortedWithIndex(const std::vector<double>& values, std::vector<double>& sorted, std::vector<Integer>& index) {
  sorted = values;
  Numerics::Permutation(sorted, index);
}

}  // namespace

// ---------------------------------------------------------------------------
// Histogram tab


void PolygonWindow::DrawPolygonPlot(Platform::Surface& g) {
  PlotClass& P = *Plot;
  const Integer n = UpperBound(X);
  if (n == 0) return;
  double lo = 0, hi = 0;
  UnivariateLayout::ValueRange(X, lo, hi);
  P.Xmin = lo;
  P.Xmax = hi;
  if (Shown.IntegerBins) {
    lo = std::floor(lo) - 0.5;
    hi = std::ceil(hi) + 0.5;
    P.Xmin = lo;
    P.Xmax = hi;
    Bins = hi - lo;
    const double cap = static_cast<double>(Platform::RoundToInteger(static_cast<double>(P.Width()) / 3));
    if (Bins > cap) Bins = std::max(cap, 1.0);
  } else {
    if (BinSlider < 0) BinSlider = 1 + std::ceil(std::log2(static_cast<double>(n)));
    Bins = std::max<double>(static_cast<double>(Platform::RoundToInteger(BinSlider)), 1);
  }
  CentralRange = P.Xrange();
  const Integer bins = Platform::TruncToInteger(Bins);
  BinsText->SetText("Bins = " + std::to_string(bins));
  const double w = (hi - lo) / Bins;

  // The colouring decides the mode once per paint.
  enum class Mode { Plain, ByLevel, Shaded } mode = Mode::Plain;
  Integer v = 0, u = 0, levels = 0;
  if (DataSet->ColourVariable > 0 && DataSet->ColourVariable < static_cast<Integer>(DataSet->Variable.size())) {
    const String name = At(DataSet->Variable, DataSet->ColourVariable);
    if (DataSet->IsCategorical(name)) {
      mode = Mode::ByLevel;
      v = DataSet->CategoricalID(name);
      levels = v > 0 ? At(DataSet->Groups, v) : 0;
    } else {
      mode = Mode::Shaded;
      u = DataSet->ContinuousID(name);
    }
  }
  std::vector<Integer> count(Index(bins) + 1, 0), present(Index(bins) + 1, 0);
  std::vector<double> shade(Index(bins) + 1, 0.0);
  std::vector<std::vector<Integer>> byLevel;
  if (mode == Mode::ByLevel) byLevel.assign(Index(bins) + 1, std::vector<Integer>(Index(levels) + 1, 0));
  for (Integer j = 1; j <= n; ++j) {
    const Integer bin = UnivariateLayout::BinOf(At(X, j), lo, w, bins);
    ++count[Index(bin)];
    const Integer obs = At(XObs, j);
    if (mode == Mode::ByLevel) {
      Integer code = v > 0 ? DataSet->CodeOf(v, obs) : 0;
      if (code < 0 || code > levels) code = 0;
      ++byLevel[Index(bin)][Index(code)];
    } else if (mode == Mode::Shaded) {
      if (DataSet->IsPresent(u, obs)) {
        ++present[Index(bin)];
        shade[Index(bin)] += DataSet->ObservationLevel(obs);
      }
    }
  }
  const Integer maxCount = *std::max_element(count.begin() + 1, count.end());
  const String& display = Shown.Display;
  double d = static_cast<double>(n);
  if (Platform::SameText(display, "Count")) d = 1;
  if (Platform::SameText(display, "Density")) d = static_cast<double>(n) * w;
  P.Ymin = 0;
  P.Ymax = static_cast<double>(maxCount) / d;
  P.VerticalAxis(display);
  const double W = static_cast<double>(P.Width());
  P.HorizontalAxis(Label);
  P.Opacity = 90;
  P.CurrentObservation = 0;
  const double a = W / static_cast<double>(bins);
  const double bottom = static_cast<double>(P.Bottom);
  const double ys = P.Yscale();
  if (mode == Mode::Plain) {
    P.Opacity = 50;
    P.SetColour(kBlack);
    P.CurrentThickness = 1;
  }
  for (Integer i = 1; i <= bins; ++i) {
    const double x = static_cast<double>(P.Left) + static_cast<double>(i - 1) * a;
    const double width = static_cast<double>(i) * a - static_cast<double>(i - 1) * a;
    const double c = static_cast<double>(count[Index(i)]);
    if (mode == Mode::Plain) {
      P.FillRectBorder(x, bottom, width, -c * ys / d);
      P.DrawRect(x, bottom, width, -c * ys / d);
      continue;
    }
    if (c == 0) continue;
    if (mode == Mode::ByLevel) {
      double t = 0;
      for (Integer k = 0; k <= levels; ++k) {
        const double lc = static_cast<double>(byLevel[Index(i)][Index(k)]);
        if (lc == 0) continue;
        P.SetColour(Numerics::GroupColour(k));
        P.FillRectBorder(x, bottom - ys * t / d, width, -lc * ys / d);
        t += lc;
      }
      P.SetColour(kBlack);
      P.DrawRect(x, bottom, width, -ys * t / d);
    } else {
      P.SetColour(Graphs::ShadeColour(shade[Index(i)] / c));
      P.FillRectBorder(x, bottom, width, -c * ys / d);
      const double missing = c - static_cast<double>(present[Index(i)]);
      if (missing > 0) {
        P.SetColour(Graphs::ShadeColour(-1));
        P.FillRectBorder(x, bottom, width, -missing * ys / d);
      }
      P.SetColour(kBlack);
      P.DrawRect(x, bottom, width, -c * ys / d);
    }
  }
  if (!NoModel()) ShowDensity(X, 0, static_cast<double>(maxCount));
  ShowFitMessage(P);
  P.Display(g);
}

void PolygonWindow::ShowDensity(const std::vector<double>& values, Integer group, double scale) {
  PlotClass& P = *Plot;
  std::vector<double> params;
  // A sample without a fit has no curve to show.
  if (!GetEstimates(group, params)) return;
  P.SetColour(Numerics::GroupColour(group));
  const Integer opacity = P.Opacity;
  P.Opacity = 100;
  double factor = P.Yscale();
  if (scale != 0) {
    factor = static_cast<double>(UpperBound(values) * P.Height()) * CentralRange / (Bins * scale);
  }
  const double s = 1 / P.Xscale();
  const String model = ModelName();
  const Reliability::Model m = Reliability::ModelOf(model);
  auto height = [&](double x) {
    return static_cast<double>(P.Bottom) - Reliability::DensityFunction(m, x, params) * factor;
  };
  std::vector<double> points(1, 0.0);
  points.push_back(static_cast<double>(P.Left));
  points.push_back(height(P.Xmin));
  for (Integer offset = 3; offset <= P.Width(); offset += 3) {
    points.push_back(static_cast<double>(P.Left + offset));
    points.push_back(height(P.Xmin + static_cast<double>(offset) * s));
  }
  P.DrawCurve(points);
  P.Opacity = opacity;
}

// ---------------------------------------------------------------------------
// Density tab

UnivariateDensity UnivariatePlots::ComputeDensity(const DataWindow& data, const std::vector<double>& X,
                                                  const std::vector<Integer>& XObs,
                                                  const UnivariateSettings& settings) {
  using Mode = UnivariateDensity::Colouring;
  UnivariateDensity r;
  const Integer n = UpperBound(X);
  if (n == 0) return r;
  r.Values = true;
  UnivariateLayout::ValueRange(X, r.Lo, r.Hi);
  const String& kernel = settings.Kernel;
  const double h = KernelDensityEstimation::KernelEquivalence(kernel) * (r.Hi - r.Lo) / settings.Bandwidth;
  r.H = h;
  const double gridLo = r.Lo - 3 * h, gridHi = r.Hi + 3 * h;
  r.GridLo = gridLo;
  r.Step = (gridHi - gridLo) / kGrid;
  const bool stacked = settings.Stack;
  Integer v = 0;
  if (data.ColourVariable > 0 && data.ColourVariable < static_cast<Integer>(data.Variable.size())) {
    r.ColourName = At(data.Variable, data.ColourVariable);
    if (data.IsCategorical(r.ColourName)) {
      r.Mode = Mode::ByLevel;
      v = data.CategoricalID(r.ColourName);
    } else {
      r.Mode = Mode::Shaded;
      v = data.ContinuousID(r.ColourName);
    }
  }
  if (r.Mode == Mode::Shaded) {
    std::vector<double> levels(X.size(), 0.0);
    std::vector<char> counted(X.size(), 0);
    for (Integer i = 1; i <= n; ++i) {
      const Integer obs = At(XObs, i);
      if (!data.IsPresent(v, obs)) continue;
      counted[Index(i)] = 1;
      levels[Index(i)] = data.ObservationLevel(obs);
    }
    std::vector<double> average;
    KernelDensityEstimation::KDE1Average(levels, counted, X, average, gridLo, gridHi);
    KernelDensityEstimation::KDE1D(kernel, average, r.Shade, kGrid, h, gridHi - gridLo);
  }
  std::vector<std::vector<double>>& curves = r.Curves;
  if (r.Mode != Mode::ByLevel) {
    Numerics::DensityEstimates(kernel, X, h, gridLo, gridHi, r.Density);
    curves.assign(2, std::vector<double>(kGrid + 1, 0.0));
    for (Integer i = 1; i <= kGrid && i <= UpperBound(r.Density); ++i) curves[1][Index(i)] = At(r.Density, i);
    r.Top = Numerics::Maximum(r.Density);
    return r;
  }
  const Integer K = data.LevelCount(v);
  curves.assign(Index(K) + 1, std::vector<double>(kGrid + 1, 0.0));
  // One pass sorts the values into the colouring variable's levels.
  std::vector<std::vector<double>> byLevel(Index(K) + 1, std::vector<double>(1, 0.0));
  for (Integer i = 1; i <= n; ++i) {
    const Integer code = data.CodeOf(v, At(XObs, i));
    if (code >= 1 && code <= K) byLevel[Index(code)].push_back(At(X, i));
  }
  std::vector<double> density;
  for (Integer j = 1; j <= K; ++j) {
    const std::vector<double>& values = byLevel[Index(j)];
    const Integer m = UpperBound(values);
    if (m == 0) {
      if (stacked) curves[Index(j)] = curves[Index(j - 1)];
      continue;
    }
    Numerics::DensityEstimates(kernel, values, h, gridLo, gridHi, density);
    for (Integer i = 1; i <= kGrid && i <= UpperBound(density); ++i) {
      const double d = At(density, i);
      curves[Index(j)][Index(i)] =
          stacked ? curves[Index(j - 1)][Index(i)] + d * static_cast<double>(m) / static_cast<double>(n) : d;
      r.Top = std::max(r.Top, curves[Index(j)][Index(i)]);
    }
    Platform::YieldNow();
  }
  return r;
}

void PolygonWindow::DrawKernelPlot(Platform::Surface& g) {
  using Mode = UnivariateDensity::Colouring;
  PlotClass& P = *Plot;
  const UnivariateDensity& r = DensityShown;
  if (!r.Values) return;
  P.Xmin = r.Lo;
  P.Xmax = r.Hi;
  const double top = r.Top;
  if (!(top > 0) || !std::isfinite(top)) return;
  const Mode mode = r.Mode;
  const double gridLo = r.GridLo, step = r.Step;
  const std::vector<double>& density = r.Density;
  P.Ymin = 0;
  P.Ymax = top;
  P.VerticalAxis("Density Estimate");
  P.HorizontalAxis(Label);
  P.CurrentObservation = 0;
  auto at = [&](Integer i) { return gridLo + static_cast<double>(i) * step; };
  const bool stacked = Shown.Stack;
  const bool splitIsColour = !r.ColourName.empty() && Platform::SameText(r.ColourName, Shown.Split);
  if (mode == Mode::Shaded) {
    P.Opacity = 90;
    const Integer first = std::max<Integer>(Platform::FloorToInteger((P.Xmin - gridLo) / step) + 1, 2);
    const Integer last = std::min<Integer>(Platform::CeilToInteger((P.Xmax - gridLo) / step) + 1, kGrid);
    for (Integer i = first; i <= last; ++i) {
      P.SetColour(Graphs::ShadeColour(Platform::CheckedElement(r.Shade, i, 0.5)));
      std::vector<double> strip = {0,
                                   P.XTransform(at(i - 1)), P.YTransform(0),
                                   P.XTransform(at(i - 1)), P.YTransform(At(density, i - 1)),
                                   P.XTransform(at(i)),     P.YTransform(At(density, i)),
                                   P.XTransform(at(i)),     P.YTransform(0)};
      P.FillPolygon(strip);
    }
  } else {
    P.Opacity = 75;
    // Each grid element is drawn at the point it estimates, lo + i·step.
    const Integer first = std::max<Integer>(Platform::FloorToInteger((P.Xmin - gridLo) / step), 1);
    const Integer last = std::min<Integer>(Platform::CeilToInteger((P.Xmax - gridLo) / step), kGrid);
    const Integer K = static_cast<Integer>(r.Curves.size()) - 1;
    for (Integer j = K; j >= 1; --j) {
      P.SetColour(mode == Mode::ByLevel ? Numerics::GroupColour(j) : kBlack);
      std::vector<double> figure(1, 0.0);
      figure.push_back(P.XTransform(at(first)));
      figure.push_back(P.YTransform(0));
      for (Integer i = first; i <= last; ++i) {
        figure.push_back(P.XTransform(at(i)));
        figure.push_back(P.YTransform(r.Curves[Index(j)][Index(i)]));
      }
      figure.push_back(P.XTransform(at(last)));
      figure.push_back(P.YTransform(0));
      P.FillPolygon(figure);
      if (mode == Mode::ByLevel && !stacked && !NoModel() && splitIsColour) ShowDensity(X, j, 0);
    }
  }
  if (!NoModel() && (!Split() || !splitIsColour || stacked)) ShowDensity(X, 0, 0);
  ShowFitMessage(P);
  P.Display(g);
}

// ---------------------------------------------------------------------------
// Quantile tab

// A model curve of a probability plot: vertices every 10 pixels along the
// data axis from its low end, joined by lines cut at the plot's edges. A
// piece with an end where the model gives no finite height is left out.
namespace {

template <typename Height>
void ModelCurve(PlotClass& P, bool swap, Height height) {
  // Along the data axis: columns from Left, or rows up from Bottom.
  const Integer length = swap ? P.Height() : P.Width();
  auto valueAt = [&](Integer offset) {
    return swap ? P.Ymin + static_cast<double>(offset) / P.Yscale() : P.Xmin + static_cast<double>(offset) / P.Xscale();
  };
  double h0 = height(valueAt(0));
  for (Integer offset = 10; offset <= length; offset += 10) {
    const double h1 = height(valueAt(offset));
    if (std::isfinite(h0) && std::isfinite(h1)) {
      if (swap) {
        P.DrawClipLineSwap(valueAt(offset - 10), h0, valueAt(offset), h1, true);
      } else {
        P.ClipLine(static_cast<double>(P.Left + offset - 10), static_cast<double>(P.Bottom) - (h0 - P.Ymin) * P.Yscale(),
                   static_cast<double>(P.Left + offset), static_cast<double>(P.Bottom) - (h1 - P.Ymin) * P.Yscale());
      }
    }
    h0 = h1;
    Platform::YieldNow();
  }
}

}  // namespace

void PolygonWindow::DrawNormalPlot() {
  PlotClass& P = *Plot;
  const Integer n = UpperBound(X);
  if (n == 0) return;
  double L = 3.2;
  if (!Split()) L = Numerics::InverseNormal((static_cast<double>(n) - 0.5) / static_cast<double>(n));
  // One value has the score 0 at both ends: the plot keeps a range about it.
  if (!(L > 0)) L = 1;
  P.Ymin = -L;
  P.Ymax = L;
  P.VerticalAxis("Z");
  UnivariateLayout::ValueRange(X, P.Xmin, P.Xmax);
  P.HorizontalAxis(Label);
  if (!Split()) {
    DrawNormal(X, XObs, 0);
  } else {
    for (Integer i = 1; i <= Groups; ++i) {
      DrawNormal(LevelValues[Index(i)], LevelObs[Index(i)], i);
      Platform::YieldNow();
    }
  }
}

void PolygonWindow::DrawNormal(const std::vector<double>& values, const std::vector<Integer>& observations,
                               Integer group) {
  PlotClass& P = *Plot;
  const Integer n = UpperBound(values);
  std::vector<double> sorted;
  std::vector<Integer> index;
  SortedWithIndex(values, sorted, index);
  const bool coloured = ColouredBySplit();
  std::vector<double> params;
  if (!NoModel() && GetEstimates(group, params)) {
    P.SetColour(coloured ? Numerics::GroupColour(group) : kBlack);
    const Reliability::Model m = Reliability::ModelOf(ModelName());
    ModelCurve(P, false, [&](double x) {
      const double F = Reliability::FailureFunction(m, x, params);
      // Where F is 0, 1 or no number there is no finite score.
      return F > 0 && F < 1 ? Numerics::InverseNormal(F) : std::nan("");
    });
  }
  P.Opacity = 80;
  auto score = [n](Integer i) {
    return Numerics::InverseNormal((static_cast<double>(i) - 0.5) / static_cast<double>(n));
  };
  if (P.PointSize > 0) {
    for (Integer i = 1; i <= n; ++i) {
      P.CurrentObservation = Platform::CheckedElement(observations, At(index, i), Integer{0});
      P.DrawColourPoint(At(sorted, i), score(i));
    }
  } else {
    P.SetColour(Graphs::Lighten(coloured ? Numerics::GroupColour(group) : kBlack));
    for (Integer i = 1; i < n; ++i) P.DrawClipLine(At(sorted, i), score(i), At(sorted, i + 1), score(i + 1));
  }
}

void PolygonWindow::DrawQuantilePlot() {
  PlotClass& P = *Plot;
  const Integer n = UpperBound(X);
  if (n == 0) return;
  const bool swap = !PlotHorizontal;
  P.Opacity = 90;
  const double lo = Numerics::Minimum(X), hi = Numerics::Maximum(X);
  if (PlotHorizontal) {
    P.Xmin = lo;
    P.Xmax = hi;
    P.Ymin = 0;
    P.Ymax = 1;
    P.VerticalAxis("Quantile");
    P.HorizontalAxis(Label);
  } else {
    P.Ymin = lo;
    P.Ymax = hi;
    P.Xmin = 0;
    P.Xmax = 1;
    P.VerticalAxis(Label);
    P.HorizontalAxis("Quantile");
  }
  if (!P.Grid) {
    P.SetColour(Platform::Rgb{200, 200, 200});
    for (double q : {0.25, 0.5, 0.75}) P.DrawClipLineSwap(lo, q, hi, q, swap);
  }
  const bool coloured = ColouredBySplit();
  const Integer groups = Split() ? Groups : 1;
  for (Integer j = Split() ? 1 : 0; j <= (Split() ? groups : 0); ++j) {
    const std::vector<double>& values = j == 0 ? X : LevelValues[Index(j)];
    const std::vector<Integer>& obs = j == 0 ? XObs : LevelObs[Index(j)];
    const Platform::Rgb colour = coloured && j > 0 ? Numerics::GroupColour(j) : kBlack;
    std::vector<double> params;
    if (!NoModel() && GetEstimates(j, params)) {
      P.SetColour(colour);
      const Reliability::Model m = Reliability::ModelOf(ModelName());
      ModelCurve(P, swap, [&](double x) { return Reliability::FailureFunction(m, x, params); });
    }
    std::vector<double> sorted;
    std::vector<Integer> index;
    SortedWithIndex(values, sorted, index);
    const Integer m = UpperBound(sorted);
    auto level = [m](Integer i) { return (static_cast<double>(i) - 0.5) / static_cast<double>(m); };
    if (P.PointSize > 0) {
      for (Integer i = 1; i <= m; ++i) {
        P.CurrentObservation = Platform::CheckedElement(obs, At(index, i), Integer{0});
        P.DrawColourPointSwap(At(sorted, i), level(i), swap);
      }
    } else {
      P.SetColour(Graphs::Lighten(colour));
      for (Integer i = 1; i < m; ++i) {
        P.DrawClipLineSwap(At(sorted, i), level(i), At(sorted, i + 1), level(i), swap);
        P.DrawClipLineSwap(At(sorted, i + 1), level(i), At(sorted, i + 1), level(i + 1), swap);
      }
    }
    Platform::YieldNow();
  }
}

double PolygonWindow::TukeysLambda(double lambda, double p) {
  return (std::pow(p, lambda) - std::pow(1 - p, lambda)) / lambda;
}

void PolygonWindow::DrawTukeysLambda() {
  PlotClass& P = *Plot;
  const double s = LambdaSlider;
  const double lambda = s < 41 ? s / 20 - 2.05 : s / 20 - 2;
  LambdaText->SetText("λ = " + Platform::FormatNumber(lambda, "-0.00"));
  P.Left = 10;
  const Integer n = UpperBound(X);
  if (n == 0) {
    TukeyRText->SetText("");
    return;
  }
  const bool swap = !PlotHorizontal;
  double largest = 0;
  for (std::size_t i = 1; i < GCounts.size(); ++i) largest = std::max(largest, GCounts[i]);
  const double m = std::max(1.0, std::trunc(largest));
  auto Q = [lambda](double p) { return TukeysLambda(lambda, p); };
  double qlo = Q(0.5 / m), qhi = Q((m - 0.5) / m);
  // One value puts every quantile at 0: a range about it keeps the point inside.
  if (!(qhi > qlo)) {
    qlo -= 1;
    qhi += 1;
  }
  double vlo = 0, vhi = 0;
  UnivariateLayout::ValueRange(X, vlo, vhi);
  if (PlotHorizontal) {
    P.Xmin = vlo;
    P.Xmax = vhi;
    P.Ymin = qlo;
    P.Ymax = qhi;
    P.HorizontalAxis(Label);
  } else {
    P.Ymin = vlo;
    P.Ymax = vhi;
    P.Xmin = qlo;
    P.Xmax = qhi;
    P.VerticalAxis(Label);
  }
  const bool coloured = ColouredBySplit();
  auto draw = [&](const std::vector<double>& values, const std::vector<Integer>& obs, const Platform::Rgb& colour,
                  std::vector<double>* quantiles, std::vector<double>* sortedOut) {
    std::vector<double> sorted;
    std::vector<Integer> index;
    SortedWithIndex(values, sorted, index);
    const Integer k = UpperBound(sorted);
    auto at = [k, &Q](Integer i) { return Q((static_cast<double>(i) - 0.5) / static_cast<double>(k)); };
    P.SetColour(colour);
    for (Integer j = 1; j < k; ++j) P.DrawClipLineSwap(At(sorted, j), at(j), At(sorted, j + 1), at(j + 1), swap);
    if (quantiles) quantiles->assign(Index(k) + 1, 0.0);
    for (Integer i = 1; i <= k; ++i) {
      P.CurrentObservation = Platform::CheckedElement(obs, At(index, i), Integer{0});
      if (P.PointSize > 0) P.DrawColourPointSwap(At(sorted, i), at(i), swap);
      if (quantiles) (*quantiles)[Index(i)] = at(i);
    }
    if (sortedOut) *sortedOut = sorted;
  };
  if (!Split()) {
    std::vector<double> quantiles, sorted;
    draw(X, XObs, Graphs::Lighten(kBlack), &quantiles, &sorted);
    const double r = Numerics::Correlation(sorted, quantiles);
    TukeyRText->SetText(std::isfinite(r) ? "r = " + Platform::FormatNumber(r, "-0.0000") : String("r = *"));
  } else {
    for (Integer g = 1; g <= Groups; ++g) {
      draw(LevelValues[Index(g)], LevelObs[Index(g)],
           coloured ? Numerics::GroupColour(g) : Graphs::Lighten(kBlack), nullptr, nullptr);
      Platform::YieldNow();
    }
    TukeyRText->SetText("");
  }
}

void PolygonWindow::DrawWeibullPP() {
  PlotClass& P = *Plot;
  // The untransformed values inside the slice; those of 0 or less have no
  // logarithm and are left out.
  std::vector<double> raw;
  std::vector<Integer> groups;
  std::vector<double> counts;
  std::vector<Integer> obs = Split() ? Numerics::NumericalDataGroup(*DataSet, VID, GID, raw, groups, counts, "None")
                                     : Numerics::NumericalData(*DataSet, VID, raw, "None");
  obs.resize(raw.size(), 0);
  groups.resize(raw.size(), 0);
  std::vector<std::vector<double>> levelLogs(Index(Groups) + 1, std::vector<double>(1, 0.0));
  std::vector<std::vector<Integer>> levelObs(Index(Groups) + 1, std::vector<Integer>(1, 0));
  for (Integer i = 1; i <= UpperBound(raw); ++i) {
    const double t = At(raw, i);
    if (!(t > 0) || !std::isfinite(t)) continue;
    const Integer level = Split() ? At(groups, i) : 0;
    levelLogs[0].push_back(std::log(t));
    levelObs[0].push_back(At(obs, i));
    if (level >= 1 && level <= Groups) {
      levelLogs[Index(level)].push_back(std::log(t));
      levelObs[Index(level)].push_back(At(obs, i));
    }
  }
  const Integer n = UpperBound(levelLogs[0]);
  if (NoModel()) LambdaText->SetText("");
  if (n == 0) return;
  std::vector<double> sorted;
  std::vector<Integer> index;
  SortedWithIndex(levelLogs[0], sorted, index);
  P.Xmin = At(sorted, 1);
  P.Xmax = At(sorted, n);
  if (P.Xmin == P.Xmax) {
    const double v = P.Xmin;
    P.Xmin = std::min(0.8 * v, 1.2 * v);
    P.Xmax = std::max(0.8 * v, 1.2 * v);
  }
  const double N = static_cast<double>(n);
  P.Ymax = std::log(-std::log(0.7 / (N + 0.4)));
  P.Ymin = std::log(-std::log(1 - 0.7 / (N + 0.4)));
  // One value gives one plotting position: a range about it.
  if (!(P.Ymax > P.Ymin)) {
    P.Ymin -= 1;
    P.Ymax += 1;
  }
  P.VerticalAxis("Ln(-Ln(R))");
  P.HorizontalAxis("Ln(" + Shown.Variable + ")");
  const bool coloured = ColouredBySplit();
  auto draw = [&](Integer g) {
    std::vector<double> logs;
    std::vector<Integer> perm;
    SortedWithIndex(levelLogs[Index(g)], logs, perm);
    const Integer m = UpperBound(logs);
    const Platform::Rgb colour = coloured && g > 0 ? Numerics::GroupColour(g) : kBlack;
    std::vector<double> params;
    if (!NoModel() && GetEstimates(g, params)) {
      P.SetColour(colour);
      const Reliability::Model model = Reliability::ModelOf(ModelName());
      ModelCurve(P, false, [&](double x) {
        const double F = Reliability::FailureFunction(model, std::exp(x), params);
        return F > 0 && F < 1 ? std::log(-std::log(1 - F)) : std::nan("");
      });
    }
    std::vector<double> r;
    std::vector<bool> censored(logs.size(), false);
    Reliability::ReliabilityEstimates(logs, censored, r);
    Reliability::WPPEstimates(r);
    if (P.PointSize <= 0) {
      P.SetColour(Graphs::Lighten(colour));
      for (Integer i = 1; i < m; ++i) P.DrawClipLine(At(logs, i), At(r, i), At(logs, i + 1), At(r, i + 1));
    } else {
      for (Integer i = 1; i <= m; ++i) {
        P.CurrentObservation = Platform::CheckedElement(levelObs[Index(g)], At(perm, i), Integer{0});
        P.DrawColourPoint(At(logs, i), At(r, i));
      }
    }
  };
  if (!Split()) {
    draw(0);
  } else {
    for (Integer g = 1; g <= Groups; ++g) {
      draw(g);
      Platform::YieldNow();
    }
  }
}
