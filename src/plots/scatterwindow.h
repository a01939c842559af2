#pragma once
// The Bivariate Plots window: one continuous variable against another, each
// optionally transformed. The "Scatter" tab draws the pairs as observation
// dots with one fitted curve (per level of a categorical colour variable)
// and, for the least-squares curves, a band; "Density" a two-dimensional
// kernel density of the pair as shading and contours; "Joint CI" the joint
// 95% confidence region of the intercept and slope of the straight line.
//
// On a large data set the tab's numbers are worked out beside the window
// from a copy of the variables they read, made a part at each turn of the
// event loop so that the window answers meanwhile: the plot is empty and the pointer
// shows the work until they come; a new choice or closing the window stops
// it. The Scatter tab's picture of them is then drawn and rasterised beside
// the window too (BesidePicture), the canvas showing its last picture
// meanwhile.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/besidework.h"
#include "platform/controls.h"
#include "platform/grid.h"
#include "plot/besidepicture.h"
#include "plot/plotwindow.h"
#include "plots/scatter.h"
#include "plots/scatterdrawing.h"
#include "plots/scatterfits.h"
#include "plots/scatterplots.h"

class ScatterWindow : public PlotWindow {
 public:
  explicit ScatterWindow(DataWindow& data);

  // --- Window events
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  // After a data change: the variable menus, keeping their choices.
  void RefillMenus() override;
  void EditSwapAxes() override;
  bool OnKey(const Platform::KeyPress& key) override;

  // Marks the density grids stale and every canvas for repainting.
  void UpdateWindow() override;
  // A copy under way would hold the data from before the edit in part.
  void DataEdited() override {
    if (work_.Copying()) UpdateWindow();
  }

  // --- Drawing: the picture of the tab shown, made whenever its result or
  // the canvas's size changes (on a large data set the Scatter tab's beside
  // the window); the canvases' paints show it.
  void Redraw();
  // The tabs' drawings through the plot, on the main thread.
  void DrawScatterPlot();
  void DrawDensityPlot();
  void DrawJointCI();
  // The result of the controls for the tab shown (the Scatter tab's only
  // when its settings or the data changed), the texts that go with it, and
  // the picture.
  void Recompute();
  // Whether the numbers of the tab shown are being worked out beside.
  bool Computing() const { return work_.Running(); }
  // The cells of the copy of the variables taken at each turn (test seam).
  static inline Integer CellsCopiedAtOnce = BesideWork::PartCopy::kCopyStep;
  // Whether the picture of the Scatter tab is being drawn beside the window.
  bool Drawing() const { return picture_.Running(); }

  // --- Controls
  Platform::TextLabel* StaticText1 = nullptr;
  Platform::ChoiceMenu* YVariableMenu = nullptr;
  Platform::TextLabel* StaticText2 = nullptr;
  Platform::ChoiceMenu* XVariableMenu = nullptr;
  Platform::TextLabel* StaticText3 = nullptr;
  Platform::ChoiceMenu* YTransformMenu = nullptr;
  Platform::TextLabel* StaticText4 = nullptr;
  Platform::ChoiceMenu* XTransformMenu = nullptr;
  Platform::TabStrip* PlotPanel = nullptr;
  PlotCanvas* ScatterCanvas = nullptr;
  Platform::TextLabel* AlphaText = nullptr;
  Platform::TextLabel* StaticText5 = nullptr;
  Platform::ChoiceMenu* Curve = nullptr;
  Platform::TextLabel* BandwidthText = nullptr;
  Platform::TextLabel* IntervalsText = nullptr;
  Platform::ChoiceMenu* IntervalsMenu = nullptr;
  PlotCanvas* DensityCanvas = nullptr;
  Platform::TextLabel* MsgText = nullptr;
  Platform::TextLabel* DensityText = nullptr;
  Platform::ChoiceMenu* DensityMenu = nullptr;
  PlotCanvas* JointCanvas = nullptr;

  // --- State read by the drawing
  ScatterSettings Settings() const;
  // The tab on show, from its caption.
  ScatterTab TabShown() const;
  ScatterSettings Shown;  // the settings of the last result
  ScatterTab ShownTab = ScatterTab::Scatter;  // the tab it was computed for
  // The scatter tab's last result and the settings it is of: a repaint
  // with the same settings and data draws it again without computing.
  // Never null. A drawing beside shares it: the window replaces it whole,
  // and changes in place only its values along the plot's columns.
  std::shared_ptr<ScatterResult> Computed = std::make_shared<ScatterResult>();
  ScatterSettings ComputedFor;
  bool ComputedStale = true;
  // The width of the scatter plot as last laid out, between the ends of its
  // horizontal axis: the columns its curves are worked out along.
  Integer PlotColumns = 0;
  // The Density and Joint CI tabs' last results.
  ScatterDensity DensityShown;
  ScatterFits::JointRegion JointShown;
  bool UpdateDensity = false;
  bool ZeroXVariability = false;  // of the last result
  Grid<double> kTransformDensity;
  Grid<double> kTransformColourDensity;

  static const std::vector<String>& TransformItems();

 protected:
  // What is copied or saved is the plot of the choices shown.
  void EditCopy() override;
  void FileSave() override;
  void OnLeaving() override {
    work_.Stop();
    picture_.Stop();
  }
  // The scatter tab's pairs go beside with the plots' drawings.
  void LetGoOfResults() override;

 private:
  // The numbers of one tab, as the work beside gives them, with the
  // choices they are of.
  struct TabNumbers {
    ScatterSettings Settings;
    ScatterTab Tab = ScatterTab::Scatter;
    ScatterResult Scatter;
    ScatterDensity Density;
    Grid<double> Pairs, Colours;  // the Density tab's binned pairs, kept for the next bandwidth
    ScatterFits::JointRegion Joint;
    // The Scatter tab's copy of the random stream, drawn on for its resamples.
    Platform::UniformStream Draws;
  };
  // Whether the tab shown's numbers are worked out beside on a large data
  // set: when they are needed afresh (not only along the plot's columns).
  bool NumbersBeside() const;
  // Works the tab's numbers out beside from a copy of the variables they read.
  void StartWork();
  void TakeNumbers(TabNumbers& r);
  // Takes the numbers of the tab shown and draws them, with its texts.
  void TakeScatter(ScatterResult result);
  void TakeDensity(ScatterDensity result);
  void ShowComputed();
  // The Scatter tab's plot cleared with its axes for the result, which sets
  // PlotColumns; false when there are no pairs to plot.
  bool LayOutScatter();
  void CurveChanged();
  void FillVariableMenu(Platform::ChoiceMenu& menu, bool keep);
  void ComputeDensityTab();
  // The Scatter tab's result for Shown: computed when the settings or the
  // data changed, only worked out along the columns again when the plot's
  // width alone did.
  void ComputeScatterTab();
  void OnResizeStep() override;
  void OnResizeDone() override;
  // The Scatter tab's drawing of the result shown.
  ScatterDrawing MakeDrawing() const { return ScatterDrawing(Computed, Shown, ComputedFor.Columns); }

  using Work = BesideWork::CopiedWork<TabNumbers>;
  BesideWork::PartCopiedJob<Work, TabNumbers> work_{*this,
                                                    CellsCopiedAtOnce,
                                                    {[this] { return DataSet; }, [this] { UpdateWindow(); },
                                                     [this](TabNumbers& r) { TakeNumbers(r); },
                                                     &BesideWork::Job::AtWorkStart}};
  BesidePicture picture_{*this, [this] { return work_.Running(); }};
  // The canvas whose plot holds a picture drawn beside, which its paints
  // show as it stands until the plot is drawn again; none when no such
  // picture stands.
  const PlotCanvas* rasterised_ = nullptr;
};
