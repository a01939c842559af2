/*
 * Draws the Scatter tab's picture from a snapshot. The constructor copies the grids and the values
 * of the curves to be drawn; Draw then lays out the axes, adds bin edges for a binned curve, the
 * points, and the fits over them. The axes come first because the later steps map data through the
 * ranges set there. Fits appear only when the width just laid out equals the one their values were
 * worked out along, so after a change of width the points stand alone until a drawing holds values
 * for the new one.
 */
#include "plots/scatterdrawing.h"

#include <algorithm>
#include <utility>

#include "platform/onebased.h"
#include "plot/graphs.h"
#include "plots/scattercurves.h"
#include "plots/scatterfits.h"

namespace {

const Platform::Rgb kBlack{0, 0, 0};

using Platform::UpperBound;

using CurveKind = ScatterCurveKind;
using ScatterCurves::IsLeastSquares;

bool IsBlack(const Platform::Rgb& c) { return c == kBlack; }

}  // namespace

ScatterDrawing::ScatterDrawing(std::shared_ptr<const ScatterResult> result, const ScatterSettings& shown,
                               Integer curvesColumns)
    : result_(std::move(result)), shown_(shown), curvesColumns_(curvesColumns) {
  // These vectors can be rewritten in place when the plot's width changes, so they are copied here
  // and must not be changing meanwhile. The pairs, bins and densities are read later through the
  // shared result.
  gridX_ = result_->GridX;
  bootstrapX_ = result_->BootstrapX;
  if (result_->ZeroXVariability) return;
  const std::vector<ScatterCurve>& curves = result_->Curves;
  for (std::size_t k = 0; k < curves.size(); ++k) {
    const ScatterCurve& c = curves[k];
    if (!c.Drawn) continue;
    // A straight line with no band takes its two ends alone: every column's
    // value of a hundred thousand levels' lines would take a tenth of a
    // second to copy on the window's thread at each redraw.
    if (StraightLine(c) && shown_.Intervals == ScatterBand::None && !gridX_.empty() &&
        c.Along.size() >= gridX_.size()) {
      // The last value is taken by the grid's size, not from the end of Along, which may be
      // longer: with 101 grid points it is Along[100], the value that belongs to gridX_.back().
      along_.push_back({k, {}, {}, {}, true, c.Along.front(), c.Along[gridX_.size() - 1]});
    } else {
      along_.push_back({k, c.Along, c.Upper, c.Lower});
    }
  }
}

Integer ScatterDrawing::LayOut(PlotClass& P, const ScatterResult& result) {
  P.Clear();
  P.Bottom = P.Vectors->Height() - 45;
  // Element 0 is filler, so an upper bound below 1 means no pairs. The plot is then left cleared,
  // without axes.
  if (UpperBound(result.X) < 1) return -1;
  Axes(P, result.Xmin, result.Xmax, result.XLabel, result.Ymin, result.Ymax, result.YLabel);
  return P.Right - P.Left;
}

Integer ScatterDrawing::Draw(PlotClass& P) const {
  const Integer columns = LayOut(P, *result_);
  if (columns < 0) return columns;
  if (ScatterCurves::IsBinned(shown_.Curve)) DrawBinEdges(P);
  DrawPoints(P);
  // Curves worked out for another width wait for the drawing at this one.
  if (curvesColumns_ != columns || (Cancelled && Cancelled->load())) return columns;
  // Curves that are not drawn have no entry here, so the place in along_ is not the place in
  // Curves: if the second of three is skipped, the second entry holds Curve = 2.
  for (const Along& along : along_) DrawFit(P, result_->Curves[along.Curve], along);
  return columns;
}

void ScatterDrawing::Axes(PlotClass& P, double xmin, double xmax, const String& xTitle, double ymin, double ymax,
                          const String& yTitle) {
  P.Ymin = ymin;
  P.Ymax = ymax;
  P.VerticalAxis(yTitle);
  P.Xmin = xmin;
  P.Xmax = xmax;
  P.HorizontalAxis(xTitle);
}

void ScatterDrawing::DrawBinEdges(PlotClass& P) const {
  P.SetColour(Graphs::VeryLight(kBlack));
  // A slider at 1 gives 10 bins and so 9 inner edges, at each tenth of the range; a slider at 0
  // gives a single bin and the loop draws nothing.
  Integer k = ScatterFits::BinCount(shown_.XSlider);
  for (Integer i = 1; i <= k - 1; ++i) {
    double c = P.XTransform(P.Xmin + P.Xrange() * static_cast<double>(i) / static_cast<double>(k));
    P.ClipLine(c, static_cast<double>(P.Top), c, static_cast<double>(P.Bottom));
  }
}

void ScatterDrawing::DrawPoints(PlotClass& P) const {
  const std::vector<double>& x = result_->X;
  const std::vector<double>& y = result_->Y;
  const std::vector<Integer>& observations = result_->Map;
  P.Opacity = 80;
  Integer n = std::min(UpperBound(x), UpperBound(y));
  for (Integer i = 1; i <= n; ++i) {
    // A look at the flag every few thousand points costs nothing beside them.
    if (Cancelled && (i & 0x3fff) == 0 && Cancelled->load()) break;
    const auto k = static_cast<std::size_t>(i);
    // Set afresh for each point: a pair past the map's end gets 0 instead of keeping the previous
    // point's observation.
    P.CurrentObservation = k < observations.size() ? observations[k] : 0;
    P.DrawColourPoint(x[k], y[k]);
  }
  P.Opacity = 100;
}

// Unlike the pairs, these arrays start at element 0, so the loop joins k - 1 to k from k = 1. It
// stops at the shorter array; fewer than two values draw nothing.
void ScatterDrawing::DrawGridValues(PlotClass& P, const std::vector<double>& xs, const std::vector<double>& ys) {
  for (std::size_t k = 1; k < xs.size() && k < ys.size(); ++k) P.DrawClipLine(xs[k - 1], ys[k - 1], xs[k], ys[k]);
}

// The line through the origin does not count here, so it is drawn through its grid values like the
// curved fits.
bool ScatterDrawing::StraightLine(const ScatterCurve& curve) const {
  return curve.FitScale == ScatterCurve::Scale::Linear && shown_.Curve == CurveKind::LSLinear;
}

void ScatterDrawing::DrawFit(PlotClass& P, const ScatterCurve& curve, const Along& along) const {
  if (result_->ZeroXVariability || !curve.Drawn) return;
  // Over the points, so that a cloud however dense does not hide it.
  const Platform::Rgb line = Graphs::OverPoints(curve.Colour);
  P.SetColour(line);
  P.CurrentThickness = Graphs::kOverPointsWidth;
  P.Opacity = 80;
  const CurveKind item = shown_.Curve;
  const std::vector<double>& x = curve.X;
  const std::vector<double>& y = curve.Y;
  const Integer n = std::min(UpperBound(x), UpperBound(y));
  const Platform::Rgb binColour = IsBlack(curve.Colour) ? line : Graphs::Lighten(curve.Colour);
  if (IsLeastSquares(item)) {
    DrawLeastSquares(P, curve, along);
  } else if (item == CurveKind::JoinPoints) {
    for (Integer i = 1; i <= n - 1; ++i) {
      auto k = static_cast<std::size_t>(i);
      P.DrawClipLine(x[k], y[k], x[k + 1], y[k + 1]);
    }
  } else if (item == CurveKind::Loess || item == CurveKind::Power || item == CurveKind::Exponential) {
    DrawGridValues(P, gridX_, along.Values);
  } else if (item == CurveKind::Mean || item == CurveKind::Median) {
    // Element 0 is filler again, with x at odd places and y at even ones: two bins give five
    // elements, and the circles below take (1, 2) and (3, 4). FillCircle and DrawCurve get
    // transformed coordinates, whereas DrawClipLine is handed data values.
    std::vector<double> points(1, 0.0);
    for (std::size_t i = 1; i < curve.BinX.size() && i < curve.BinY.size(); ++i) {
      points.push_back(P.XTransform(curve.BinX[i]));
      points.push_back(P.YTransform(curve.BinY[i]));
    }
    P.SetColour(binColour);
    for (std::size_t i = 1; i + 1 < points.size(); i += 2) P.FillCircle(points[i], points[i + 1], 3);
    P.DrawCurve(points);
  } else if (item == CurveKind::Density) {
    P.SetColour(binColour);
    for (const std::vector<double>& density : curve.Densities) {
      std::vector<double> points(1, 0.0);
      // Testing i + 1 keeps the pair whole: an x left without its y at the end is dropped.
      for (std::size_t i = 1; i + 1 < density.size(); i += 2) {
        points.push_back(P.XTransform(density[i]));
        points.push_back(P.YTransform(density[i + 1]));
      }
      P.DrawCurve(points);
    }
  } else if (item == CurveKind::Identity) {
    // The line y = x, so the horizontal range supplies both coordinates of each end.
    P.DrawClipLine(P.Xmin, P.Xmin, P.Xmax, P.Xmax);
  }
  P.CurrentThickness = 1;
}

void ScatterDrawing::DrawLeastSquares(PlotClass& P, const ScatterCurve& curve, const Along& along) const {
  if (!curve.Fit) return;
  const std::vector<double>& xs = gridX_;
  const std::vector<double>& values = along.Values;
  // An entry with Ends set holds no values by design and must pass this test. Otherwise too few
  // values for the grid mean that neither curve nor band is drawn.
  if (xs.empty() || (!along.Ends && values.size() < xs.size())) return;
  // Ends is set only when no band was asked for, so nothing below adds to this line.
  if (along.Ends) {
    P.DrawClipLine(xs.front(), along.First, xs.back(), along.Last);
  } else if (StraightLine(curve)) {
    // A straight line is one line across the plot, not a piece per grid
    // step: a thousand levels' lines are then a thousand shapes, and the
    // translucent line is not darkened where its pieces would overlap.
    P.DrawClipLine(xs.front(), values.front(), xs.back(), values[xs.size() - 1]);
  } else {
    DrawGridValues(P, xs, values);
  }

  // The band in the fitted line's colour, a pixel wide.
  const Platform::Rgb line = Graphs::OverPoints(curve.Colour);
  P.CurrentThickness = 1;
  const ScatterBand band = shown_.Intervals;
  const CurveKind item = shown_.Curve;
  if (band == ScatterBand::Confidence || band == ScatterBand::Prediction) {
    // A confidence band keeps the colour DrawFit set for the line; only the prediction band is
    // made lighter.
    if (band == ScatterBand::Prediction) P.SetColour(Graphs::VeryLight(line));
    DrawBand(P, xs, along.Upper, along.Lower);
  } else if (band == ScatterBand::Bootstrap) {
    if (item == CurveKind::LSLinear || item == CurveKind::LSPower) {
      P.SetColour(Graphs::VeryLight(line));
      // These limits belong to the coarser bootstrap grid; paired with gridX_ they would be drawn
      // at the wrong x.
      DrawBand(P, bootstrapX_, along.Lower, along.Upper);
    }
  }
}

void ScatterDrawing::DrawBand(PlotClass& P, const std::vector<double>& xs, const std::vector<double>& first,
                              const std::vector<double>& second) {
  // Stops at the shortest of the three arrays, so limits that were not worked out, and are empty,
  // draw nothing.
  for (std::size_t k = 1; k < xs.size() && k < first.size() && k < second.size(); ++k) {
    P.DrawClipLine(xs[k - 1], first[k - 1], xs[k], first[k]);
    P.DrawClipLine(xs[k - 1], second[k - 1], xs[k], second[k]);
  }
}
