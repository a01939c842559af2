// The Histogram, Density and Quantile tabs of the Univariate Plots window.
#include <algorithm>
#include <cmath>
#include <limits>

#include "lifetime/reliability.h"
#include "numerics/axes.h"
#include "numerics/descriptive.h"
#include "numerics/distributions.h"
#include "platform/checked.h"
#include "platform/coop.h"
#include "platform/onebased.h"
#include "platform/text.h"
#include "plot/graphs.h"
#include "plots/univariatelayout.h"
#include "plots/univariatequantile.h"
#include "plots/univariatewindow.h"

namespace {

using Platform::At;
using Platform::Index;
using Platform::UpperBound;

// Turns results already computed for the window into plot calls for the histogram, the density
// estimate and the four quantile pictures. The window's methods set the axis ranges first, because
// the pixel scales read afterwards depend on them, then draw bars or areas, the model curve, the
// fit message, and last put the plot on the surface. The quantile drawing works from what its
// constructor took out of the result, and draws each sample's model curve before its data so that
// the data lie on top. Colour, opacity and current observation are state kept on the plot, so a
// value set in one step holds until another step changes it.
const Platform::Rgb kBlack{0, 0, 0};
using UnivariatePlots::kDensityGrid;

}  // namespace

// ---------------------------------------------------------------------------
// Histogram tab


void PolygonWindow::StartValuesPlot(double lo, double hi, double top, const String& title) {
  // The ranges go in before the axes and before a caller asks for Xscale or Yscale. Ymin is 0
  // because bars and areas stand on the bottom edge.
  PlotClass& P = *Plot;
  P.Xmin = lo;
  P.Xmax = hi;
  P.Ymin = 0;
  P.Ymax = top;
  P.VerticalAxis(title);
  P.HorizontalAxis(Values().Label);
  // Bars and curves stand for no single row, so the row number that the point plots set is cleared
  // here.
  P.CurrentObservation = 0;
}

// A bar's height in pixels is its count times Yscale over Divisor, and each colouring mode builds
// its bar from pieces of that height. Without values it returns before the plot is touched or
// displayed.
void PolygonWindow::DrawPolygonPlot(Platform::Surface& g) {
  using Mode = UnivariateHistogram::Colouring;
  PlotClass& P = *Plot;
  const UnivariateHistogram& r = Computed.Histogram;
  if (!r.Values) return;
  const Integer bins = r.Count;
  const Mode mode = r.Mode;
  const Integer levels = r.Levels;
  // Divisor turns counts into the unit of the axis. With MaxCount 40 and Divisor 200 the axis ends
  // at 0.2, and a bin of 10 counts reaches 0.05, a quarter of the height.
  const double d = r.Divisor;
  StartValuesPlot(r.Lo, r.Hi, static_cast<double>(r.MaxCount) / d, UnivariateOptions::Text(Computed.Shown.Display));
  const double W = static_cast<double>(P.Width());
  P.Opacity = 90;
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
    // Taken as the difference of the two edges, so that a bar ends where the next one starts, up
    // to rounding.
    const double width = static_cast<double>(i) * a - static_cast<double>(i - 1) * a;
    const double c = static_cast<double>(r.Counts[Index(i)]);
    if (mode == Mode::Plain) {
      // The height is negative because pixel rows grow downwards while the bar rises from the
      // bottom.
      P.FillRectBorder(x, bottom, width, -c * ys / d);
      P.DrawRect(x, bottom, width, -c * ys / d);
      continue;
    }
    // Besides having nothing to draw, an empty bin must not reach the division by c in the shaded
    // branch.
    if (c == 0) continue;
    if (mode == Mode::ByLevel) {
      // t counts what is already stacked in this bar. Level counts of 3, 0 and 5 put the last
      // piece on top of 3 and give an outline 8 high.
      double t = 0;
      for (Integer k = 0; k <= levels; ++k) {
        const double lc = static_cast<double>(r.ByLevel[Index(i)][Index(k)]);
        if (lc == 0) continue;
        P.SetColour(Numerics::GroupColour(k));
        P.FillRectBorder(x, bottom - ys * t / d, width, -lc * ys / d);
        t += lc;
      }
      P.SetColour(kBlack);
      P.DrawRect(x, bottom, width, -ys * t / d);
    } else {
      P.SetColour(Graphs::ShadeColour(r.Shade[Index(i)] / c));
      P.FillRectBorder(x, bottom, width, -c * ys / d);
      // Painted after the shaded bar and over its foot: with 10 counts of which 7 are present, the
      // lowest 3 take the colour for -1.
      const double missing = c - static_cast<double>(r.Present[Index(i)]);
      if (missing > 0) {
        P.SetColour(Graphs::ShadeColour(-1));
        P.FillRectBorder(x, bottom, width, -missing * ys / d);
      }
      P.SetColour(kBlack);
      P.DrawRect(x, bottom, width, -c * ys / d);
    }
  }
  // Group 0 is the sample as a whole. A scale other than 0 makes ShowDensity match the bars'
  // counts instead of the plot's own density scale.
  if (!NoModel()) ShowDensity(Values().X, 0, static_cast<double>(r.MaxCount));
  ShowFitMessage(P);
  P.Display(g);
}

// Draws the fitted density of one group as a curve sampled every 3 pixels. With scale 0 the
// vertical axis must already be in density units; otherwise scale is the count that fills the
// plot's height.
void PolygonWindow::ShowDensity(const std::vector<double>& values, Integer group, double scale) {
  PlotClass& P = *Plot;
  std::vector<double> params;
  // A sample without a fit has no curve to show.
  if (!GetEstimates(group, params)) return;
  P.SetColour(Numerics::GroupColour(group));
  // Saved because the caller may go on filling areas at its own opacity. The colour is not put
  // back, so callers set theirs again before drawing on.
  const Integer opacity = P.Opacity;
  P.Opacity = 100;
  double factor = P.Yscale();
  if (scale != 0) {
    const UnivariateHistogram& h = Computed.Histogram;
    // Expected count is sample size times density times bin width. With 200 values, a range of 10
    // and 20 bins, a density of 0.1 expects 200 × 0.1 × 0.5 = 10 counts; if scale is 40, that is a
    // quarter of the height. Divisor drops out, as it affects bars and axis alike.
    factor = static_cast<double>(UpperBound(values) * P.Height()) * (h.Hi - h.Lo) / (h.Bins * scale);
  }
  const double s = 1 / P.Xscale();
  const Reliability::Model m = ModelName();
  auto height = [&](double x) {
    return static_cast<double>(P.Bottom) - Reliability::DensityFunction(m, x, params) * factor;
  };
  // Element 0 is a filler: coordinate pairs start at element 1, as in the polygons of the density
  // plot.
  std::vector<double> points(1, 0.0);
  points.push_back(static_cast<double>(P.Left));
  points.push_back(height(P.Xmin));
  // Offsets are multiples of 3, so in a plot 500 pixels wide the last vertex is at 498.
  for (Integer offset = 3; offset <= P.Width(); offset += 3) {
    points.push_back(static_cast<double>(P.Left + offset));
    points.push_back(height(P.Xmin + static_cast<double>(offset) * s));
  }
  P.DrawCurve(points);
  P.Opacity = opacity;
}

// ---------------------------------------------------------------------------
// Density tab

void PolygonWindow::DrawKernelPlot(Platform::Surface& g) {
  using Mode = UnivariateDensity::Colouring;
  PlotClass& P = *Plot;
  const UnivariateDensity& r = Computed.Density;
  if (!r.Values) return;
  const double top = r.Top;
  // Written as a negated comparison so that NaN is turned away too. top becomes Ymax, and a zero
  // or infinite range would leave no usable scale.
  if (!(top > 0) || !std::isfinite(top)) return;
  const Mode mode = r.Mode;
  const double gridLo = r.GridLo, step = r.Step;
  const std::vector<double>& density = r.Density;
  StartValuesPlot(r.Lo, r.Hi, top, "Density Estimate");
  // Gives the data value of grid element i. Elements count from 1, so the first one lies a step
  // above gridLo.
  auto at = [&](Integer i) { return gridLo + static_cast<double>(i) * step; };
  const bool stacked = Computed.Shown.Stack;
  const bool splitIsColour = !r.ColourName.empty() && Platform::SameText(r.ColourName, Computed.Shown.Split);
  if (mode == Mode::Shaded) {
    P.Opacity = 90;
    // Strip i runs from element i - 1 to element i. With gridLo 0, step 0.5 and Xmin 2.2 the floor
    // is 4, so the first strip is 5, from 2.0 to 2.5. The lower limit of 2 keeps i - 1 on the
    // grid.
    const Integer first = std::max<Integer>(Platform::FloorToInteger((P.Xmin - gridLo) / step) + 1, 2);
    const Integer last = std::min<Integer>(Platform::CeilToInteger((P.Xmax - gridLo) / step) + 1, kDensityGrid);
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
    // Rounding up takes in the first grid point at or beyond Xmax, so the area reaches the right
    // edge where the grid goes that far. The cap keeps the index on the grid.
    const Integer last = std::min<Integer>(Platform::CeilToInteger((P.Xmax - gridLo) / step), kDensityGrid);
    const Integer K = static_cast<Integer>(r.Curves.size()) - 1;
    // Drawn from the last curve to the first, so lower-numbered levels are painted over higher
    // ones.
    for (Integer j = K; j >= 1; --j) {
      P.SetColour(mode == Mode::ByLevel ? Numerics::GroupColour(j) : kBlack);
      std::vector<double> figure(1, 0.0);
      figure.push_back(P.XTransform(at(first)));
      figure.push_back(P.YTransform(0));
      for (Integer i = first; i <= last; ++i) {
        figure.push_back(P.XTransform(at(i)));
        figure.push_back(P.YTransform(r.Curves[Index(j)][Index(i)]));
      }
      // The outline goes back to height 0 under its last point, as it began under its first, so
      // the fill extends down to the axis.
      figure.push_back(P.XTransform(at(last)));
      figure.push_back(P.YTransform(0));
      P.FillPolygon(figure);
      // Here j serves both as the colour's level and as the group whose fit is looked up, which
      // holds only when the plot is coloured by the split variable.
      if (mode == Mode::ByLevel && !stacked && !NoModel() && splitIsColour) ShowDensity(Values().X, j, 0);
    }
  }
  // Covers the cases in which the levels get no curves of their own: one curve for the whole
  // sample, on the plot's density scale.
  if (!NoModel() && (!Split() || !splitIsColour || stacked)) ShowDensity(Values().X, 0, 0);
  ShowFitMessage(P);
  P.Display(g);
}

// ---------------------------------------------------------------------------
// Quantile tab

// A model curve of a probability plot: vertices every 10 pixels along the
// data axis from its low end, joined by lines cut at the plot's edges. A
// piece with an end where the model gives no finite height is left out.
namespace {

// height takes a data value and returns a position on the other axis, using NaN or an infinity to
// say that there is none. The caller must have set the ranges and the colour. There is no cancel
// test inside; callers test between samples.
template <typename Height>
void ModelCurve(PlotClass& P, bool swap, Height height) {
  // Along the data axis: columns from Left, or rows up from Bottom.
  const Integer length = swap ? P.Height() : P.Width();
  // Turns a pixel offset back into a data value: with Xmin 2 and 50 pixels to the unit, offset 100
  // is 4.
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
        // This call takes pixel positions, so the heights are converted here, whereas the swapped
        // call above takes data values.
        P.ClipLine(static_cast<double>(P.Left + offset - 10), static_cast<double>(P.Bottom) - (h0 - P.Ymin) * P.Yscale(),
                   static_cast<double>(P.Left + offset), static_cast<double>(P.Bottom) - (h1 - P.Ymin) * P.Yscale());
      }
    }
    // Carried over even when no line was drawn, so each height is computed once and the curve
    // resumes after a gap.
    h0 = h1;
    Platform::YieldNow();
  }
}

}  // namespace

// Takes the settings, labels and ranges out of the result so that Draw has no need of it. The fits
// are not filled in here, and while fits_ is empty Estimates finds no group and no model curve
// appears.
UnivariateQuantileDrawing::UnivariateQuantileDrawing(const UnivariateResult& r)
    : series_(r.Quantile.Series),
      coloured_(r.ColouredBySplit),
      noModel_(r.Shown.Model == Reliability::Model::None),
      horizontal_(r.Shown.Horizontal),
      anyValues_(UpperBound(r.Values.X) > 0),
      model_(r.Shown.Model),
      label_(r.Values.Label),
      variable_(r.Shown.Variable),
      fitMessage_(r.FitMessage) {
  const UnivariateQuantile& q = r.Quantile;
  header_ = {q.Shows, q.Values, q.DataLo, q.DataHi, q.ProbLo, q.ProbHi};
}

// The first entry for the group decides. params is overwritten even when that fit failed, so a
// caller must go by the returned value.
bool UnivariateQuantileDrawing::Estimates(Integer group, std::vector<double>& params) const {
  for (const Fit& f : fits_)
    if (f.Group == group) {
      params = f.Params;
      return f.Fitted;
    }
  return false;
}

void UnivariateQuantileDrawing::Draw(PlotClass& P) const {
  using View = UnivariateQuantile::View;
  switch (header_.Shows) {
    case View::Normal: DrawNormalPlot(P); break;
    case View::Empirical: DrawQuantilePlot(P); break;
    case View::Tukey: DrawTukeysLambda(P); break;
    case View::Weibull: DrawWeibullPP(P); break;
  }
  // The model's failure, written at the top of the plot.
  if (Cancelled && Cancelled->load()) return;
  // The message needs a chosen model and some values; a picture given up early returns before this
  // point.
  if (!anyValues_ || fitMessage_.empty() || noModel_) return;
  P.SetColour(Platform::Rgb{0, 0, 0});
  P.DrawStringLeft(fitMessage_, static_cast<double>(P.Left), static_cast<double>(P.Top));
}

// Plots scores against data values. The model's failure probability goes through the inverse
// normal, so 0.975 lands near 1.96 and a normal model gives a straight line.
void UnivariateQuantileDrawing::DrawNormalPlot(PlotClass& P) const {
  const Header& r = header_;
  if (!r.Values) return;
  P.Ymin = r.ProbLo;
  P.Ymax = r.ProbHi;
  P.VerticalAxis("Z");
  P.Xmin = r.DataLo;
  P.Xmax = r.DataHi;
  P.HorizontalAxis(label_);
  const bool coloured = coloured_;
  for (const UnivariateSeries& s : series_) {
    if (Stopped()) return;
    std::vector<double> params;
    if (!noModel_ && Estimates(s.Group, params)) {
      P.SetColour(coloured ? Numerics::GroupColour(s.Group) : kBlack);
      const Reliability::Model m = model_;
      ModelCurve(P, false, [&](double x) {
        const double F = Reliability::FailureFunction(m, x, params);
        // Where F is 0, 1 or no number there is no finite score.
        return F > 0 && F < 1 ? Numerics::InverseNormal(F) : std::nan("");
      });
    }
    P.Opacity = 80;
    const Integer n = UpperBound(s.Along);
    if (P.PointSize > 0) {
      for (Integer i = 1; i <= n; ++i) {
        if (Stopped(i)) return;
        P.CurrentObservation = At(s.Obs, i);
        P.DrawColourPoint(At(s.Along, i), At(s.Up, i));
      }
    } else {
      P.SetColour(Graphs::Lighten(coloured ? Numerics::GroupColour(s.Group) : kBlack));
      // Stops one short of n because each line needs the next element; a sample of one value draws
      // nothing in this mode.
      for (Integer i = 1; i < n; ++i) {
        if (Stopped(i)) return;
        P.DrawClipLine(At(s.Along, i), At(s.Up, i), At(s.Along, i + 1), At(s.Up, i + 1));
      }
    }
  }
}

// Draws the empirical distribution with the data along either axis. Lines and points are given as
// data value then quantile, and swap exchanges the two when the data run upwards.
void UnivariateQuantileDrawing::DrawQuantilePlot(PlotClass& P) const {
  const Header& r = header_;
  if (!r.Values) return;
  const bool horizontal = horizontal_;
  const bool swap = !horizontal;
  const String& label = label_;
  P.Opacity = 90;
  const double lo = r.DataLo, hi = r.DataHi;
  if (horizontal) {
    P.Xmin = lo;
    P.Xmax = hi;
    P.Ymin = 0;
    P.Ymax = 1;
    P.VerticalAxis("Quantile");
    P.HorizontalAxis(label);
  } else {
    P.Ymin = lo;
    P.Ymax = hi;
    P.Xmin = 0;
    P.Xmax = 1;
    P.VerticalAxis(label);
    P.HorizontalAxis("Quantile");
  }
  if (!P.Grid) {
    P.SetColour(Platform::Rgb{200, 200, 200});
    // Quartile guides across the whole data range, drawn only when the plot has no grid of its
    // own.
    for (double q : {0.25, 0.5, 0.75}) P.DrawClipLineSwap(lo, q, hi, q, swap);
  }
  const bool coloured = coloured_;
  for (const UnivariateSeries& s : series_) {
    if (Stopped()) return;
    const Integer j = s.Group;
    const Platform::Rgb colour = coloured && j > 0 ? Numerics::GroupColour(j) : kBlack;
    std::vector<double> params;
    if (!noModel_ && Estimates(j, params)) {
      P.SetColour(colour);
      const Reliability::Model m = model_;
      ModelCurve(P, swap, [&](double x) { return Reliability::FailureFunction(m, x, params); });
    }
    const Integer m = UpperBound(s.Along);
    if (P.PointSize > 0) {
      for (Integer i = 1; i <= m; ++i) {
        if (Stopped(i)) return;
        P.CurrentObservation = At(s.Obs, i);
        P.DrawColourPointSwap(At(s.Along, i), At(s.Up, i), swap);
      }
    } else {
      P.SetColour(Graphs::Lighten(colour));
      for (Integer i = 1; i < m; ++i) {
        if (Stopped(i)) return;
        // Two lines make one step. From (2, 0.1) to (5, 0.2) the first runs level at 0.1 as far as
        // 5, and the second rises there to 0.2.
        P.DrawClipLineSwap(At(s.Along, i), At(s.Up, i), At(s.Along, i + 1), At(s.Up, i), swap);
        P.DrawClipLineSwap(At(s.Along, i + 1), At(s.Up, i), At(s.Along, i + 1), At(s.Up, i + 1), swap);
      }
    }
  }
}

// Joins each sample's points by lines in both display modes and adds marks only when PointSize is
// positive. No model curve is drawn here.
void UnivariateQuantileDrawing::DrawTukeysLambda(PlotClass& P) const {
  const Header& r = header_;
  P.Left = 10;
  if (!r.Values) return;
  const bool horizontal = horizontal_;
  const bool swap = !horizontal;
  if (horizontal) {
    P.Xmin = r.DataLo;
    P.Xmax = r.DataHi;
    P.Ymin = r.ProbLo;
    P.Ymax = r.ProbHi;
    P.HorizontalAxis(label_);
  } else {
    P.Ymin = r.DataLo;
    P.Ymax = r.DataHi;
    P.Xmin = r.ProbLo;
    P.Xmax = r.ProbHi;
    P.VerticalAxis(label_);
  }
  const bool coloured = coloured_;
  for (const UnivariateSeries& s : series_) {
    if (Stopped()) return;
    const Integer k = UpperBound(s.Along);
    P.SetColour(s.Group > 0 && coloured ? Numerics::GroupColour(s.Group) : Graphs::Lighten(kBlack));
    for (Integer j = 1; j < k; ++j) {
      if (Stopped(j)) return;
      P.DrawClipLineSwap(At(s.Along, j), At(s.Up, j), At(s.Along, j + 1), At(s.Up, j + 1), swap);
    }
    for (Integer i = 1; i <= k; ++i) {
      if (Stopped(i)) return;
      P.CurrentObservation = At(s.Obs, i);
      if (P.PointSize > 0) P.DrawColourPointSwap(At(s.Along, i), At(s.Up, i), swap);
    }
  }
}

// The data axis holds logarithms of the values. With R = 1 - F on the other axis, a two-parameter
// Weibull model gives a straight line.
void UnivariateQuantileDrawing::DrawWeibullPP(PlotClass& P) const {
  const Header& r = header_;
  if (!r.Values) return;
  P.Xmin = r.DataLo;
  P.Xmax = r.DataHi;
  P.Ymax = r.ProbHi;
  P.Ymin = r.ProbLo;
  P.VerticalAxis("Ln(-Ln(R))");
  P.HorizontalAxis("Ln(" + variable_ + ")");
  const bool coloured = coloured_;
  for (const UnivariateSeries& s : series_) {
    if (Stopped()) return;
    const Integer g = s.Group;
    const Integer m = UpperBound(s.Along);
    const Platform::Rgb colour = coloured && g > 0 ? Numerics::GroupColour(g) : kBlack;
    std::vector<double> params;
    if (!noModel_ && Estimates(g, params)) {
      P.SetColour(colour);
      const Reliability::Model model = model_;
      ModelCurve(P, false, [&](double x) {
        // x is already a logarithm, so exp brings it back to the model's unit. An F of 0.632 gives
        // about ln(1) = 0; at 0 or 1 the double logarithm is not finite, and NaN leaves a gap.
        const double F = Reliability::FailureFunction(model, std::exp(x), params);
        return F > 0 && F < 1 ? std::log(-std::log(1 - F)) : std::nan("");
      });
    }
    if (P.PointSize <= 0) {
      P.SetColour(Graphs::Lighten(colour));
      for (Integer i = 1; i < m; ++i) {
        if (Stopped(i)) return;
        P.DrawClipLine(At(s.Along, i), At(s.Up, i), At(s.Along, i + 1), At(s.Up, i + 1));
      }
    } else {
      for (Integer i = 1; i <= m; ++i) {
        if (Stopped(i)) return;
        P.CurrentObservation = At(s.Obs, i);
        P.DrawColourPoint(At(s.Along, i), At(s.Up, i));
      }
    }
  }
}
