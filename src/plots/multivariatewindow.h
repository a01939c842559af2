#pragma once
// The Multivariate Plots window: several continuous variables of one data
// set at once, picked in the "Variables:" check list in an order of the
// user's own, on five tabs drawn through one plot object (made on the Star
// tab's canvas):
//
//   "Matrix"   a scatterplot matrix, optionally shaded by correlation or
//              showing the coefficients instead of the points;
//   "Scatter"  a radial anchor projection (turned and zoomed by dragging);
//   "Star"     one star, profile or face glyph per observation in a grid;
//   "Chi"      squared Mahalanobis distances against chi-square quantiles;
//   "Curve"    parallel coordinates or Andrews curves.
//
// The ticks are kept by variable name, so a reclassification or a new
// column keeps the ticked variables ticked. Every update notice, tick,
// control and point-size key computes the result of the settings
// (MultivariatePlots::Compute) and repaints; the drawings only draw the
// result. On a large data set the computation runs beside the window, so a
// tick shows at once and the window takes every click meanwhile; a change
// made meanwhile supersedes the computation under way, and the canvases
// repaint when the last one is done. "Face" in the Shape menu shows the floating "Chernoff Features"
// window, which maps variables to features.

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/besidework.h"
#include "platform/background.h"
#include "platform/controls.h"
#include "platform/gridlist.h"
#include "platform/pictures.h"
#include "plot/plotwindow.h"
#include "plots/multivariateplots.h"

class StarWindow;

namespace Multivariate {
// A name broken at its spaces into lines that width measures no wider than
// room; none when a word alone is wider.
std::vector<String> BrokenAtSpaces(const String& name, double room, const std::function<double(const String&)>& width);
}  // namespace Multivariate

// A drawing of the Matrix tab made beside the window, and what it was drawn
// for: the shapes, picture and point records of the plot it was drawn
// through, or ("Faster") its raster picture.
struct MatrixDrawing {
  struct For {
    Integer Result = 0;  // the window's count of the results it has taken
    Integer Width = 0, Height = 0;
    Integer PointSize = 0;
    bool Symbols = false, Faster = false;
    bool operator==(const For&) const = default;
  } Key;
  std::unique_ptr<FixedPlotTarget> Target;
  std::unique_ptr<PlotClass> Plot;
  Platform::RasterImage Picture;
  // The arrays the plot's point records are kept in, handed over for their
  // room: tens of millions of records are not to be held twice.
  std::array<std::vector<Integer>, 3> Records;
};

// The floating "Chernoff Features" window of one Multivariate Plots window:
// the twenty face features, each with the variable that drives it; a feature
// row and a variable of the menu reassign it, and Update redraws the faces.
class ChernoffControlWindow : public Platform::TopWindow {
 public:
  explicit ChernoffControlWindow(StarWindow& star) : StarPlot(&star) {}
  StarWindow* StarPlot;

  Platform::GridList* MapBox = nullptr;
  Platform::ChoiceMenu* VariableMenu = nullptr;
  Platform::CommandButton* UpdateButton = nullptr;

  // The menu lists the star window's usable variables; the Variable cells
  // name each feature's variable.
  void ShowMap();
  // Stands beside the window, clear of it and wholly on the screen where
  // the screen has room on either side.
  void PlaceBeside(const Platform::TopWindow& other);

 protected:
  void BuildForm() override;
  void MakeControls() override;

 private:
  void MapBox_Change();
  void VariableMenu_Change();
  // Widens the Feature column to its longest name, and the window when the
  // Variable column would cut its names.
  void FitColumns();
  bool filling_ = false;
};

class StarWindow : public PlotWindow {
 public:
  explicit StarWindow(DataWindow& data);
  ~StarWindow() override;

  // The last computation (see plots/multivariateplots.h).
  MultivariatePlots::MultivariateResult Computed;
  // The features window's map, a setting of the faces.
  MultivariatePlots::MultivariateSettings::FaceFeatures Faces;
  // The features window gives a face feature (1 to 20) the usable variable
  // at place (1 to Cts): the faces are computed again.
  void SetFaceFeature(Integer feature, Integer place);
  // The Star tab's grid as last drawn.
  std::array<Integer, 3> N{1, 0, 0};
  // The ticked variables' names, in ticking order.
  std::vector<String> OrderNames;
  std::vector<double> Rotation = std::vector<double>(1);
  Integer SX = 0, SY = 0;
  double Zoom = 1, Rotate = 0, OldRotate = 0, OldZoom = 1;
  Platform::RasterImage MatrixPicture;
  std::shared_ptr<ChernoffControlWindow> ChernoffMapWindow;

  // --- Controls
  Platform::TextLabel* StaticText2 = nullptr;
  Platform::GridList* SelectBox = nullptr;
  Platform::TabStrip* PlotPanel = nullptr;
  PlotCanvas* MatrixCanvas = nullptr;
  Platform::TextLabel* StaticText6 = nullptr;
  Platform::ChoiceMenu* CorrelationMenu = nullptr;
  Platform::TickBox* FastBox = nullptr;
  Platform::TickBox* PlotlessBox = nullptr;
  PlotCanvas* VectorCanvas = nullptr;
  PlotCanvas* ScatterCanvas = nullptr;
  PlotCanvas* StarCanvas = nullptr;
  Platform::TextLabel* StaticText1 = nullptr;
  Platform::ChoiceMenu* ShapeMenu = nullptr;
  PlotCanvas* ChiSquareCanvas = nullptr;
  PlotCanvas* CurveCanvas = nullptr;
  Platform::TextLabel* StaticText4 = nullptr;
  Platform::ChoiceMenu* CurveMenu = nullptr;

  // Recomputes and marks every canvas for repainting.
  void UpdateWindow() override;
  MultivariatePlots::MultivariateSettings Settings() const;
  // Computes the result of the settings, at once or beside the window (see
  // MultivariatePlots::kComputedBesideFrom); keepFeatures keeps the features
  // window's map when the usable variables stay the same (a change of a
  // control that picks no variable). True when the result is in; else the
  // canvases repaint when it comes, and not before: a repaint of the last
  // result would hold the window as long again.
  bool Recompute(bool keepFeatures);
  // Whether a result is being computed, or its matrix drawn, beside the
  // window; the canvases show the last one meanwhile.
  bool Computing() const { return work_.Running() || matrixJob_ != nullptr; }
  // The observations copied at each turn of the event loop (a test copies
  // fewer, to act between the parts).
  static inline Integer ObservationsCopiedAtOnce = MultivariatePlots::ComputeInput::kCopyStep;
  // Test seam: runs at the start of every drawing of the matrix beside the
  // window, on its thread, with the drawing's cancel flag.
  static inline std::function<void(const std::atomic<bool>& cancelled)> AtMatrixDrawingStart;

  // --- Drawing: the Star canvas dispatches on the tab it was computed for.
  void DrawPlot(Platform::Surface& g);
  // The child window's own redraw hook stays callable beside the paint.
  using PlotWindow::DrawPlot;
  void DrawGlyphs(Platform::Surface& g);
  void DrawMatrixPlot(Platform::Surface& g);
  // The matrix of result on a canvas of W by H pixels: drawn through plot
  // (its shapes and point records, from a clear plot), or into picture for
  // "Faster" (the plot's point records alone). Given cancelled, it is drawn
  // beside the window and gives up once the flag is set.
  static void DrawMatrix(PlotClass& plot, Platform::RasterImage& picture,
                         const MultivariatePlots::MultivariateResult& result, Integer W, Integer H,
                         const std::atomic<bool>* cancelled);
  // Draws the plot's recorded shapes into its picture (Buffer).
  static void RenderShapes(PlotClass& plot);
  // The Scatter, Chi and Curve drawings.
  void DrawVectorPlot(Platform::Surface& g);
  void DrawScatterPlot(Platform::Surface& g);
  void DrawChiSquarePlot(Platform::Surface& g);
  void DrawCurvePlot(Platform::Surface& g);
  void DrawParallelPlot(Platform::Surface& g);
  void DrawRepeatedPlot(Platform::Surface& g);
  void CurveCanvas_Paint(Platform::Surface& g);
  // What DrawPlot and File > Save do for a tab captioned "Grid": nothing
  // (the tab strip has no such tab).
  void DrawGridPlot(Platform::Surface& g);
  void SaveGridMovie();

  // Divides v(1 .. upper bound) by its Euclidean length; a vector of length
  // 0 has no direction and is left as it is.
  static void Normalize(std::vector<double>& v);

  // A click on the Star grid: selects the observation of the cell; false
  // outside the plot rectangle.
  bool StarCanvas_MouseDown(double x, double y);

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  void RefillMenus() override;
  void EditCopy() override;
  void FileSave() override;
  bool OnKey(const Platform::KeyPress& key) override;
  bool OnCloseRequested() override;

 private:
  // The check list shows the variables treated as continuous; rebuilt,
  // with the ticked names still ticked, when that list changed.
  void FillSelectBox();
  std::vector<String> ListedNames() const;
  void SelectBox_CellAction(Integer row);
  void SelectBox_Change();
  bool SelectBox_DragRow(Platform::RowDrag& drag, Integer row);
  void ShapeMenu_Change();
  // Shows the features window on the Star tab while the shape is "Face", and
  // hides it otherwise.
  void ShowFeaturesWindow();
  void Changed(PlotCanvas* canvas);
  // Starts a drawing: an empty picture that records no observation.
  void StartDrawing();
  // Starts an Andrews or repeated-profiles drawing, its bottom above the
  // variables' labels: the variables (cts) and observations (n) it draws.
  PlotClass& StartCurves(Integer& cts, Integer& n);
  bool MatrixShown() const;
  // Takes the result computed for the settings; keepFeatures as Recompute's.
  void Show(MultivariatePlots::MultivariateResult result, bool keepFeatures);
  // Waits for the computation under way and takes its result (for what
  // copies or saves what the window shows).
  void FinishComputing();
  void StopComputing();
  // Makes the pictures of the canvases shown again; every canvas repaints.
  void RepaintAll();
  void OnResizeStep() override { RepaintAll(); }
  void OnResizeDone() override { RepaintAll(); }
  void DataEdited() override;
  // The computation under way: what it reads copied a part at each turn of
  // the event loop, so that the window answers meanwhile, then worked out
  // beside the window.
  BesideWork::PartCopiedJob<MultivariatePlots::ComputeInput, MultivariatePlots::MultivariateResult> work_{
      *this, ObservationsCopiedAtOnce,
      {[this] { return DataSet; },
       [this] {
         if (Recompute(true)) RepaintAll();
       },
       [this](MultivariatePlots::MultivariateResult& r) {
         Show(std::move(r), jobKeepsFeatures_);
         RepaintAll();
       }}};
  // Whether every change the computation under way answers kept the map.
  bool jobKeepsFeatures_ = true;

  // The matrix of a large result is drawn beside the window: a million
  // points in each of forty cells take the best part of a second even on
  // many threads. Meanwhile the canvas shows the last picture; when the
  // drawing is done the canvas's paint takes it over whole.
  MatrixDrawing::For MatrixKey() const;
  bool MatrixDrawnBeside() const;
  void DrawMatrixBeside();
  // Stops the drawing under way and waits for it to give up: it reads
  // Computed.
  void StopMatrixDrawing();
  // Waits for the drawing under way and shows it.
  void FinishMatrixDrawing();
  // The drawing done beside goes into the window's plot and picture.
  void TakeMatrixDrawing();
  // The arrays of the point records of a drawing given up or never shown
  // go back to the window's plot, emptied, where it holds none of its own.
  void KeepRecordArrays(std::vector<Integer>& sx, std::vector<Integer>& sy, std::vector<Integer>& obs);
  // Whether the window's plot and picture hold the matrix drawn for key
  // (and no other drawing has been made through the plot since).
  bool MatrixHeld(const MatrixDrawing::For& key) const;
  void HoldMatrix(const MatrixDrawing::For& key);
  Integer results_ = 0;
  std::shared_ptr<Platform::BackgroundJob> matrixJob_;
  std::shared_ptr<MatrixDrawing> matrixJobDrawing_;
  MatrixDrawing::For matrixJobKey_;
  std::shared_ptr<MatrixDrawing> matrixDrawn_;
  struct Held {
    MatrixDrawing::For Key;
    const Platform::VectorDrawing* Vectors = nullptr;
    std::size_t Shapes = 0, Records = 0;
  };
  std::optional<Held> matrixHeld_;
  // The length of the Scatter tab's spokes, the same at every turn, and the
  // names and canvas it was worked out for (working it out measures the
  // names at hundreds of turns).
  struct SpokeLength {
    std::vector<String> Names;
    std::vector<double> Measure;  // the canvas's size and the names' text
    double Radius = -1;           // below 0: none fits at every turn
  } spokeLength_;
};
