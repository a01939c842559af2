#pragma once
// The Least-Squares Outliers window (Learn > "Least-Squares Outliers"): 20
// random points about y = 0.8x and their least-squares line in blue. A drag
// anywhere on the canvas carries the last point, drawn in red, to the
// pointer, and the line is fitted again at every step, so the user sees one
// point pull the line. The scale stays as the points were made: a point
// dragged far out may leave the picture and still counts. Needs no data set.

#include <vector>

#include "learn/demowindow.h"
#include "plot/plotcanvas.h"

class OutlierWindow : public PlotDemoWindow {
 public:
  OutlierWindow();

  static constexpr Integer kPoints = 20;

  PlotCanvas* ScatterPlot = nullptr;

  // The points, 1 to 20 (point 20 the red one), and the y range as made.
  std::vector<double> PX, PY;
  double Ymax = 0, YMin = 0;

  // Puts these points (1 to 20) in place of the random ones (tests).
  void SetPoints(std::vector<double> x, std::vector<double> y);
  // Moves point 20 to the pointer, through the plot rectangle of the last
  // paint; before the first paint there is none, and the drag does nothing.
  void ScatterPlot_MouseDrag(double x, double y);

 private:
  bool painted_ = false;
  std::vector<double> fit_;  // the least-squares line of the points: intercept, slope

};
