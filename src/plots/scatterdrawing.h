#pragma once
// The picture of the Bivariate Plots window's Scatter tab, drawn through a
// plot from what a drawing holds of its own: the result (shared; the window
// replaces it whole and changes in place only its values along the plot's
// columns, which the drawing takes copies of), the settings and the state
// of the curves, so that a drawing of a large data set can run beside the
// window.

#include <atomic>
#include <memory>
#include <vector>

#include "plot/plotclass.h"
#include "plots/scatter.h"

class ScatterDrawing {
 public:
  // What the window shows: its result and settings, and the width of the
  // plot its curves were worked out along.
  ScatterDrawing(std::shared_ptr<const ScatterResult> result, const ScatterSettings& shown, Integer curvesColumns);
  // Set for a drawing beside: it stops early once this is set.
  const std::atomic<bool>* Cancelled = nullptr;

  // The plot cleared with its axes for the result; the width of the plot
  // between the ends of its horizontal axis, or nothing (-1) without pairs.
  // It needs none of the curves a drawing copies.
  static Integer LayOut(PlotClass& plot, const ScatterResult& result);
  // The whole picture, from Clear; nothing is shown. The width laid out,
  // as LayOut gives it.
  Integer Draw(PlotClass& plot) const;
  // The plot's ranges and its two axes, the vertical first.
  static void Axes(PlotClass& plot, double xmin, double xmax, const String& xTitle, double ymin, double ymax,
                   const String& yTitle);

 private:
  // A curve's values along the plot's columns, as they stood at the start,
  // for each curve there is to draw (Curve, its place in the result's):
  // a hundred thousand levels of a point each, which draw none, then cost
  // the drawing no room, nor a look at each of them as it draws.
  struct Along {
    std::size_t Curve = 0;
    std::vector<double> Values, Upper, Lower;
    // A straight line drawn with no band keeps only its two ends, in First
    // and Last (and no values): a hundred thousand levels' lines then take
    // no block of their own each at every redraw.
    bool Ends = false;
    double First = 0, Last = 0;
  };
  void DrawBinEdges(PlotClass& P) const;
  void DrawPoints(PlotClass& P) const;
  // One curve of the result in its colour, through its values along the
  // plot's columns.
  void DrawFit(PlotClass& P, const ScatterCurve& curve, const Along& along) const;
  void DrawLeastSquares(PlotClass& P, const ScatterCurve& curve, const Along& along) const;
  // The polyline through the values at the columns' x.
  static void DrawGridValues(PlotClass& P, const std::vector<double>& xs, const std::vector<double>& ys);
  // A band's two limits, segment by segment, the first one first.
  static void DrawBand(PlotClass& P, const std::vector<double>& xs, const std::vector<double>& first,
                       const std::vector<double>& second);
  // Whether a level's least-squares curve is a straight line on the plot.
  bool StraightLine(const ScatterCurve& curve) const;

  std::shared_ptr<const ScatterResult> result_;
  ScatterSettings shown_;
  Integer curvesColumns_;
  std::vector<double> gridX_, bootstrapX_;
  std::vector<Along> along_;
};
