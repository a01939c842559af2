#pragma once
// The Trivariate Plots window: three continuous variables of a data set, each
// under its own transform. The "Scatter" tab draws them in perspective inside
// a cube that a drag turns, with an optional least-squares surface of Z on X
// and Y drawn as a mesh; the "Bubble" tab draws Y against X with Z as the
// size of a translucent bubble or the direction of a needle.
//
// On a large data set the points and the surface are worked out beside the
// window from a copy of the three variables, made a part at each turn of the
// event loop: the plot is empty and the
// pointer shows the work until they come; a new choice or closing the
// window stops it. Their picture is then drawn and rasterised beside the
// window too (BesidePicture), the canvas showing its last picture meanwhile.

#include <cstdint>
#include <memory>
#include <vector>

#include "data/besidework.h"
#include "platform/controls.h"
#include "platform/grid.h"
#include "plot/besidepicture.h"
#include "plot/plotwindow.h"
#include "plots/trivariate.h"
#include "plots/trivariatedrawing.h"
#include "plots/trivariateplots.h"
#include "plots/viewthreed.h"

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
  // Whether the points or the surface are being worked out beside the window.
  bool Computing() const { return work_.Running(); }
  // Whether the picture of the tab shown is being drawn beside the window.
  bool Drawing() const { return picture_.Running(); }
  // The surface of the fit sampled over the points' x-y range
  // (TrivariatePlots::DensityMatrix).
  static SurfaceGrid DensityMatrix(const TrivariatePoints& points, SurfaceFit fit, Integer xSteps, Integer ySteps);
  // The tab on show, from its caption.
  TrivariateTab TabShown() const;
  // A value's place on its cube axis: −1 at min, 1 at max, 0 when the range
  // is empty (a constant variable stands at the middle of its axis).
  static double CubeCoordinate(double v, double min, double max);

  // --- Drawing (the canvases' drawing handlers, on the main thread)
  void DrawCube(Platform::Surface& g);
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
  // The cells (observations times variables) copied at each turn of the
  // event loop on a large data set; a test seam.
  static inline Integer CellsCopiedAtOnce = BesideWork::PartCopy::kCopyStep;

 protected:
  // What is copied or saved is the plot of the choices shown.
  void EditCopy() override;
  void FileSave() override;
  void OnLeaving() override {
    work_.Stop();
    picture_.Stop();
  }
  // The points go beside with the plots' drawings.
  void LetGoOfResults() override;

 private:
  // The result of the current menus: the points read again only when the
  // variables, their transforms or the data changed; the surface likewise.
  void Recompute();
  void Invalidated();
  // Works out beside the window the result of s: a refit of kept's points
  // when given, else the points read again from a copy of the variables.
  void StartWork(const TrivariateSettings& s, std::shared_ptr<TrivariateResult> kept);
  // The end of the work under way, drawn.
  void ShowResult(TrivariateResult& r);
  // The result's surface as the window's own coefficients and grid.
  void TakeSurface();
  // Waits for the result under way and draws it.
  void FinishWork();
  // The result shown, left to the picture drawn beside: a picture under way
  // may still read it, so it is taken whole only when no picture holds it.
  TrivariateResult TakeResult();
  // What a drawing of the result shown reads.
  TrivariateDrawing MakeDrawing() const;
  // Draws the picture of the canvas: on a large data set beside the window.
  void DrawTab(PlotCanvas& canvas);

  bool pointsValid_ = false;
  // Never null. A drawing beside shares it and reads its points, ranges and
  // surface, which the window never changes in place.
  std::shared_ptr<TrivariateResult> result_ = std::make_shared<TrivariateResult>();
  // The settings of the work under way; its end shows them.
  TrivariateSettings working_;
  // The table's version when the points beside were read.
  std::uint64_t readVersion_ = 0;
  // The result under way: the three variables copied a part at each turn of
  // the event loop, so that the window answers meanwhile, then worked out
  // beside the window; a change of the data set under the copy starts anew.
  using Work = BesideWork::CopiedWork<TrivariateResult>;
  BesideWork::PartCopiedJob<Work, TrivariateResult> work_{*this, CellsCopiedAtOnce,
                                                          {[this] { return DataSet; }, [this] { UpdateWindow(); },
                                                           [this](TrivariateResult& r) { ShowResult(r); },
                                                           &BesideWork::Job::AtWorkStart}};
  BesidePicture picture_{*this, [this] { return work_.Running(); }};
};
