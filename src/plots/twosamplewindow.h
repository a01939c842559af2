#pragma once
// The Two-Sample Plots window: one continuous variable compared between two
// levels, X and Y, of a grouping variable, on five tabs drawn through one
// plot object.
//
//   "Q-Q"        type-6 quantiles of Y against X at equal probabilities,
//                over the line y = x; both axes span the variable's range.
//   "Histogram"  back-to-back histograms on shared bins (X right, Y left),
//                coloured by the data set's colour variable; dragging up or
//                down changes the number of bins.
//   "Density"    back-to-back kernel densities weighted by group size,
//                layered by a categorical colour variable; dragging changes
//                the bandwidth.
//   "Rank"       the rank path of the merged samples over the Smirnov band
//                of the chosen level.
//   "Quennet"    each observation a bubble sized by its value, packed at
//                random (X left, Y right) as large as the room allows; a
//                click selects the observations under the pointer.
//
// The X and Y levels are looked up by their menu texts at every computation,
// so a slice or a new level order that renumbers the levels keeps the groups
// chosen. A change of a control, of a drag's value or of the data computes
// the result once (TwoSamplePlots::Compute, in plots/twosampleplots.h); the
// tabs' paints only draw it. On a large data set the result is computed
// beside the window from a copy of the two variables made a part at each
// turn of the event loop, and the Q-Q and Rank plots' many shapes (up to a
// million lines and dots) and their pictures are then made beside it: till
// they come the tab shows an empty plot and the pointer shows the work; a
// new choice, another tab or closing the window stops it. So are the
// numbers of a drag or a kernel, from the values of the result shown, and
// the Quennet layout.

#include <functional>
#include <optional>

#include "data/besidework.h"
#include "platform/controls.h"
#include "plot/plotwindow.h"
#include "plots/twosampleplots.h"

class QQWindow : public PlotWindow {
 public:
  explicit QQWindow(DataWindow& data);

  // --- Fields
  String EasterEgg;          // the last seven keys typed on the Quennet tab
  double BinSlider = -1;     // bins as a real value; -1 until the first histogram
  double OldBinSlider = 0;
  Integer SX = 0, SY = 0;    // where the last drag began
  double OldBandwidth = 0;
  double Bandwidth = 10;     // divisor of the kernel bandwidth, 4 to 150

  // --- Controls
  Platform::TabStrip* PlotPanel = nullptr;
  PlotCanvas* Matrix = nullptr;
  PlotCanvas* RankCanvas = nullptr;
  Platform::TextLabel* StaticText4 = nullptr;
  Platform::ChoiceMenu* SmirnovMenu = nullptr;
  PlotCanvas* HistogramCanvas = nullptr;
  Platform::TextLabel* BinsText = nullptr;
  PlotCanvas* DensityCanvas = nullptr;
  Platform::TextLabel* KernelText = nullptr;
  Platform::ChoiceMenu* KernelMenu = nullptr;
  PlotCanvas* QuennetCanvas = nullptr;
  Platform::TextLabel* MultiplierText = nullptr;
  Platform::ChoiceMenu* ShapeMenu = nullptr;
  Platform::TextLabel* StaticText8 = nullptr;
  Platform::TextLabel* BandwidthText = nullptr;
  Platform::TextLabel* MsgText = nullptr;
  Platform::ChoiceMenu* VariableMenu = nullptr;
  Platform::TextLabel* StaticText1 = nullptr;
  Platform::ChoiceMenu* GroupMenu = nullptr;
  Platform::TextLabel* StaticText5 = nullptr;
  Platform::TextLabel* StaticText2 = nullptr;
  Platform::TextLabel* StaticText3 = nullptr;
  Platform::ChoiceMenu* YMenu = nullptr;
  Platform::ChoiceMenu* XMenu = nullptr;

  // Computes the result and draws the canvas shown again.
  void UpdateWindow() override;
  // A copy under way would hold the data from before the edit in part.
  void DataEdited() override {
    if (work_.Copying()) UpdateWindow();
  }
  // Makes the shown canvas's picture again, at its size; the paints show it.
  void Redraw();
  void OnResizeStep() override { Redraw(); }
  void OnResizeDone() override { Redraw(); }
  // Refills the level menus from the grouping variable; with `keep` the
  // levels shown stay chosen when they are still there.
  void ShowValues(bool keep = false);

  // The tabs' paint handlers.
  void DrawQQ(Platform::Surface& g);
  void DrawHistogram(Platform::Surface& g);
  void DrawKernel(Platform::Surface& g);
  void DrawRanked(Platform::Surface& g);
  void DrawQuennet(Platform::Surface& g);

  TwoSampleSettings Settings() const;
  // The band half-widths found so far, one per sample sizes and level.
  TwoSamplePlots::SmirnovCache Smirnov;
  // The last result, which the paints draw.
  TwoSampleResult Result;
  // Whether a result is being worked out beside the window, and whether
  // the picture of a tab is being drawn beside it.
  bool Computing() const { return work_.Running() || part_.Running(); }
  // The cells of the copy of the variables (or the observations whose
  // colours are read) taken at each turn (test seam).
  static inline Integer CellsCopiedAtOnce = BesideWork::PartCopy::kCopyStep;
  bool Drawing() const { return draw_.Running() || quennet_.Running(); }

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  void RefillMenus() override { ShowValues(true); }
  void EditSwapAxes() override;
  bool OnKey(const Platform::KeyPress& key) override;
  // What is copied or saved is the plot of the choices shown.
  void EditCopy() override;
  void FileSave() override;
  void OnLeaving() override {
    work_.Stop();
    part_.Stop();
    quennet_.Stop();
    draw_.Stop();
  }
  void LetGoOfResults() override;

 private:
  // The tab in front.
  TwoSampleTab ShownTab() const;
  // Computes the result of the controls and shows its texts.
  void Recompute();
  // The result shown goes beside (BesideWork::LetGo), an empty one in its
  // place: its tens of millions of values took the main thread longer to
  // hand back than the whole turn may take.
  void LetGoOfResult();
  // The result of a computation, shown.
  void ShowResult(TwoSampleResult& result);
  // Waits for the result and the picture under way and shows them.
  void FinishWork();
  // The end of a Q-Q or Rank drawing: its many shapes and the picture, on
  // a large data set made beside the window, which paints the canvas again
  // when they come; ShowRasterised shows the picture then, true when there
  // is one.
  void ShowLargePlot(Platform::Surface& g, PlotCanvas& canvas, std::function<void(PlotClass&)> shapes);
  bool ShowRasterised(Platform::Surface& g, const PlotCanvas& canvas);
  // A drag or a kernel asks for its numbers again: from the result shown
  // (beside it on a large data set), or, while one is worked out, of a new
  // computation.
  void RecomputePart(void (*part)(TwoSampleResult&, const TwoSampleSettings&));
  void ShowTexts();
  // Starts a tab's drawing: an empty picture, no current observation (the
  // Quennet plot leaves one), full opacity, the axis frame on or off. The plot to draw on;
  // nothing when there is none or, unless the result is `drawable` for the
  // tab, after showing the empty picture.
  PlotClass* StartDrawing(Platform::Surface& g, bool frame, bool drawable);
  // The Q-Q and Rank axes, named by the variable and the level, and the
  // line y = x; the colour is then black.
  void DiagonalAxes();
  // The histogram tab came to the front, or was computed while in front.
  void HistogramShown();
  void LevelLabels(bool xOnRight);
  // The settings the last result was computed for.
  TwoSampleSettings shown_;
  // A vertical drag on the canvas changes the value; `changed` then
  // computes what depends on it.
  void DragGesture(PlotCanvas& canvas, double& value, double& old, double divisor, double low, double high,
                   std::function<void()> changed);
  using Work = TwoSamplePlots::ComputeInput;
  BesideWork::PartCopiedJob<Work, Work::Output> work_{*this, CellsCopiedAtOnce,
                                                      {[this] { return DataSet; }, [this] { UpdateWindow(); },
                                                       [this](Work::Output& out) {
                                                         Smirnov = std::move(out.Smirnov);
                                                         ShowResult(out.Result);
                                                       },
                                                       &BesideWork::Job::AtWorkStart}};
  BesideWork::Job draw_{*this};
  // The numbers of a drag or a kernel worked out beside.
  BesideWork::Job part_{*this};
  // The pointer shows work while any work of the window runs.
  void ShowAtWork() { ShowWorking(work_.Running() || part_.Running() || draw_.Running() || quennet_.Running()); }
  // The Quennet layout of a large result, searched beside: the frame and
  // shape it was searched for, and the result then shown (counted).
  struct LayoutKey {
    Integer Result = 0;
    double Left = 0, Top = 0, Right = 0, Bottom = 0, Centre = 0;
    bool Squares = false;
    bool operator==(const LayoutKey&) const = default;
  };
  Integer results_ = 0;
  BesideWork::Job quennet_{*this};
  std::optional<TwoSamplePlots::QuennetResult> layout_;
  LayoutKey laidOut_;
  // The layout searched beside for the frame and shape, once, when it has
  // come; else false.
  bool TakeLayout(const TwoSamplePlots::QuennetFrame& frame, bool squares, TwoSamplePlots::QuennetResult& layout);
  void SearchLayoutBeside(const TwoSamplePlots::QuennetFrame& frame, bool squares, double low, double high);
  // Counts the drawings started; the canvas whose picture was made beside
  // and is ready in the plot's buffer.
  Integer drawing_ = 0;
  const PlotCanvas* rasterised_ = nullptr;
};
