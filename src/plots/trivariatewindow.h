#pragma once
// The Trivariate Plots window: three continuous variables of a data set, each
// under its own transform. The "Scatter" tab draws them in perspective inside
// a cube that a drag turns, with an optional least-squares surface of Z on X
// and Y drawn as a mesh; the "Bubble" tab draws Y against X with Z as the
// size of a translucent bubble or the direction of a needle.

#include <vector>

#include "platform/controls.h"
#include "platform/grid.h"
#include "plot/plotwindow.h"
#include "plots/viewthreed.h"

// What the window's menus ask the drawings for, read once per change.
struct TrivariateSettings {
  String XVariable, YVariable, ZVariable;
  String XTransform = "None", YTransform = "None", ZTransform = "None";
  String Fit = "None";      // "Fit:"
  String Shape = "Bubble";  // "Shape:"
  bool Ticks = false;       // "Tick Marks"
  bool Box = false;         // "Box"
};

// The complete observations of the three variables, transformed, in data
// order (elements from 1), and the observation number of each.
struct TrivariatePoints {
  std::vector<double> X = std::vector<double>(1, 0.0);
  std::vector<double> Y = std::vector<double>(1, 0.0);
  std::vector<double> Z = std::vector<double>(1, 0.0);
  std::vector<Integer> Map = std::vector<Integer>(1, 0);
  Integer Count() const { return static_cast<Integer>(X.size()) - 1; }
};

// A least-squares surface of z on x and y sampled over the observed x-y
// range: Cells(i, j) (from 0) is the fitted z at x = Xmin + j·(Xmax − Xmin)/xSteps
// and y = Ymin + i·(Ymax − Ymin)/ySteps, so the first index is the y step.
// Response holds the coefficients (from 1): constant, x, y, then for the
// quadratic x², y², x·y. A design that cannot separate the terms is not
// Solved: then there are no cells and no coefficients.
struct SurfaceGrid {
  bool Solved = false;
  std::vector<double> Response = std::vector<double>(1, 0.0);
  Grid<double> Cells;
  double Xmin = 0, Xmax = 0, Ymin = 0, Ymax = 0;
};

// What the drawings show: the points and surface of the settings they were
// computed for.
struct TrivariateResult {
  TrivariateSettings Shown;  // the settings of the result
  TrivariatePoints Points;
  double Xmin = 0, Xmax = 0, Ymin = 0, Ymax = 0, Zmin = 0, Zmax = 0;  // of the points
  bool Fitted = false;  // a fit was asked for ("Fit:" not "None")
  SurfaceGrid Surface;  // the fit's surface, when Fitted
};
namespace Trivariate {

// The points of the three variables the settings name, from the data set and
// the settings alone.
TrivariatePoints Compute(const DataWindow& data, const TrivariateSettings& settings);

}  // namespace Trivariate

namespace TrivariatePlots {

// The points of the settings' variables and, when a fit is asked for, its surface.
TrivariateResult Compute(const DataWindow& data, const TrivariateSettings& settings);
// The same from the points of `kept` (read for the same variables), for the
// settings' fit.
TrivariateResult Refit(TrivariateResult kept, const TrivariateSettings& settings);

}  // namespace TrivariatePlots

class Plot3DWindow : public PlotWindow {
 public:
  explicit Plot3DWindow(DataWindow& data);

  // --- Window events
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  bool OnKey(const Platform::KeyPress& key) override;
  void OnResizeStep() override { DrawPlot(); }
  void OnResizeDone() override { DrawPlot(); }

  // The data may have changed: the points are read again and drawn.
  void UpdateWindow() override;
  // An edit or a sort of the data window reads the points again at once.
  void DataEdited() override { UpdateWindow(); }
  // Asks the canvas of the tab shown to repaint.
  void DrawPlot() override;

  // --- Computation, testable without a window
  TrivariateSettings Settings() const;
  // fit: "LS Linear" or "LS Quadratic" (any letter case); anything else
  // gives an unsolved grid.
  static SurfaceGrid DensityMatrix(const TrivariatePoints& points, const String& fit, Integer xSteps,
                                   Integer ySteps);
  // A value's place on its cube axis: −1 at min, 1 at max, 0 when the range
  // is empty (a constant variable stands at the middle of its axis).
  static double CubeCoordinate(double v, double min, double max);

  // --- Drawing (the canvases' paint handlers)
  void DrawCube(Platform::Surface& g);
  void DrawPoint(double x, double y, double z);
  void DrawBubbles(Platform::Surface& g);

  // --- Controls
  Platform::TabStrip* PlotPanel = nullptr;
  PlotCanvas* Plot3DCanvas = nullptr;
  Platform::ChoiceMenu* ScatterFitMenu = nullptr;
  PlotCanvas* BubbleCanvas = nullptr;
  Platform::ChoiceMenu* BubbleMenu = nullptr;
  Platform::ChoiceMenu* YVariableMenu = nullptr;
  Platform::ChoiceMenu* XVariableMenu = nullptr;
  Platform::ChoiceMenu* ZVariableMenu = nullptr;
  Platform::ChoiceMenu* YTransformMenu = nullptr;
  Platform::ChoiceMenu* XTransformMenu = nullptr;
  Platform::ChoiceMenu* ZTransformMenu = nullptr;
  // Never shown and never changed by the window; the scatter honours them.
  bool TicksBox = false;
  bool BoxBox = false;

  // --- State
  ViewThreeD View;
  // The coefficients and the grid of the last surface fitted.
  std::vector<double> Response = std::vector<double>(1, 0.0);
  Grid<double> ScatterDensity;
  // Pixels of movement per radian of a turning drag.
  static constexpr double kPixelsPerRadian = 30;
  // While a drag turns the cube, a scatter of more points than this draws an
  // evenly spaced sample of about this many, so that the picture keeps up
  // with the hand; the release draws every point again.
  static constexpr Integer kPointsWhileTurning = 50000;
  bool Turning = false;

  static const std::vector<String>& TransformItems();

 private:
  // The result of the current menus: the points read again only when the
  // variables, their transforms or the data changed; the surface likewise.
  void Recompute();
  void Invalidated();
  // A line between the projections of two model points.
  void Line3D(double x1, double y1, double z1, double x2, double y2, double z2);
  void DrawAxes(const TrivariateResult& r, double h);
  void DrawMesh(const SurfaceGrid& grid, double zmin, double zmax);

  bool pointsValid_ = false;
  TrivariateResult result_;
};
