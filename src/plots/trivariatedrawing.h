#pragma once
// The pictures of the Trivariate Plots window's two tabs, drawn through a
// plot from what a drawing holds of its own: the result (shared, never
// changed once drawn), the settings it is shown with, the view and the
// drag, so that a drawing of a large data set can run beside the window.

#include <atomic>
#include <memory>

#include "plot/plotclass.h"
#include "plots/trivariate.h"
#include "plots/trivariateplots.h"
#include "plots/viewthreed.h"

class TrivariateDrawing {
 public:
  std::shared_ptr<const TrivariateResult> Result;
  TrivariateSettings Shown;
  ViewThreeD View;
  // A drag turns the cube: a scatter of many points draws a sample of them.
  bool Turning = false;
  // The Bubble tab's drag setting across, 0 to 1: the size of the marks.
  double MarkSize = 0.5;
  // Set for a drawing beside: it stops early once this is set.
  const std::atomic<bool>* Cancelled = nullptr;

  // The view's centre and magnification for a surface of width × height.
  static void FitView(ViewThreeD& view, double width, double height);
  // The whole picture of each tab, from Clear; nothing is shown.
  void Cube(PlotClass& plot);
  void Bubbles(PlotClass& plot) const;

 private:
  bool Stopped(Integer i) const;
  void Line3D(PlotClass& P, double x1, double y1, double z1, double x2, double y2, double z2) const;
  void DrawPoint(PlotClass& P, double x, double y, double z) const;
  void DrawAxes(PlotClass& P, double h) const;
  // The axes' titles, drawn last so that no point or mesh line covers them.
  void DrawTitles(PlotClass& P, double h) const;
  void DrawMesh(PlotClass& P, const SurfaceGrid& grid, double zmin, double zmax) const;
};
