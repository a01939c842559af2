#pragma once
// The Univariate Plots window: one continuous variable of a data set,
// optionally transformed and split by a categorical variable, drawn on five
// tabs, with a fitted lifetime model over the plots that can carry one.
//
// Every change of a control or of the data computes afresh (Recompute:
// Computed = UnivariatePlots::Compute(data, Settings(), &Estimates), see
// plots/univariateplots.h); the paints only draw Computed, and a paint that
// changed nothing never refits the model.
//
// On a large data set the computation runs beside the window from a copy of
// the variables it reads, made a part at each turn of the event loop: the
// plots are empty and the pointer shows the work until it comes; a new
// choice or closing the window stops it. The
// Dot, Quantile and Box tabs' pictures are then drawn and rasterised beside
// the window too (BesidePicture), the canvas showing its last picture
// meanwhile and the observations' colours taken a part at each turn
// before; so are the numbers of a drag of the bins or the bandwidth,
// from the values and colours shown, the next drag replacing them.

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "data/besidework.h"
#include "platform/controls.h"
#include "plot/besidepicture.h"
#include "plot/plotwindow.h"
#include "plots/jitter.h"
#include "plots/univariatedots.h"
#include "plots/univariatequantile.h"
#include "plots/univariateplots.h"

class PolygonWindow : public PlotWindow {
 public:
  explicit PolygonWindow(DataWindow& data);

  // --- Window events
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  void RefillMenus() override;
  void EditSwapAxes() override;
  void EditCopy() override;
  void FileSave() override;
  bool OnKey(const Platform::KeyPress& key) override;
  void OnUpdateMenus(Platform::MenuModel& menus) override;
  // The integer bins are capped by the plot's width: a resize counts them again.
  void OnResizeStep() override;
  void OnResizeDone() override;

  // Computes the values and the fit again and marks the five canvases for
  // repainting.
  void UpdateWindow() override;
  // An edit or a sort of the data window shows at once, as UpdateWindow.
  void DataEdited() override { UpdateWindow(); }

  // --- Drawing: the paint entry of the five canvases
  void DrawPlot(Platform::Surface& g);
  // The child window's own redraw hook stays callable beside the paint.
  using PlotWindow::DrawPlot;
  // The parameters of the whole sample (group 0) or of level `group`; false
  // (and NaN parameters) when that sample has no fit.
  bool GetEstimates(Integer group, std::vector<double>& params) const;
  void DrawDotPlot(Platform::Surface& g);
  void DrawBoxPlot(Platform::Surface& g);
  // The start of the histogram and the density plot: the values' range
  // across, 0 to top up, both axes titled, no observation recorded.
  void StartValuesPlot(double lo, double hi, double top, const String& title);
  void DrawPolygonPlot(Platform::Surface& g);
  void ShowDensity(const std::vector<double>& values, Integer group, double scale);
  void DrawKernelPlot(Platform::Surface& g);

  // --- Controls
  Platform::TabStrip* PlotPanel = nullptr;
  Platform::TextLabel* KernelText = nullptr;
  Platform::ChoiceMenu* KernelMenu = nullptr;
  PlotCanvas* DotCanvas = nullptr;
  Platform::ChoiceMenu* DisplayMenu = nullptr;
  PlotCanvas* HistogramCanvas = nullptr;
  Platform::TextLabel* DisplayText = nullptr;
  Platform::TextLabel* BinsText = nullptr;
  Platform::TextLabel* StaticText14 = nullptr;
  Platform::ChoiceMenu* ErrorMenu = nullptr;
  Platform::ChoiceMenu* ClusterMenu = nullptr;
  Platform::TextLabel* StaticText9 = nullptr;
  PlotCanvas* NormalCanvas = nullptr;
  PlotCanvas* BoxCanvas = nullptr;
  PlotCanvas* DensityCanvas = nullptr;
  Platform::TextLabel* BandwidthText = nullptr;
  Platform::ChoiceMenu* QuantileMenu = nullptr;
  Platform::TextLabel* StaticText13 = nullptr;
  Platform::TextLabel* LambdaText = nullptr;
  Platform::TextLabel* TukeyRText = nullptr;
  Platform::TickBox* OrderBox = nullptr;
  Platform::TickBox* StackBox = nullptr;
  Platform::TickBox* IntegerBox = nullptr;
  Platform::TickBox* WidthBox = nullptr;
  Platform::TickBox* CumulativeBox = nullptr;
  Platform::TickBox* NotchBox = nullptr;
  Platform::ChoiceMenu* VariableMenu = nullptr;
  Platform::TextLabel* StaticText1 = nullptr;
  Platform::TextLabel* StaticText2 = nullptr;
  Platform::ChoiceMenu* TransformMenu = nullptr;
  Platform::ChoiceMenu* GroupMenu = nullptr;
  Platform::TextLabel* SplitText = nullptr;
  Platform::TextLabel* StaticText3 = nullptr;
  Platform::ChoiceMenu* ModelMenu = nullptr;

  UnivariateSettings Settings() const;
  // The last computation, which every paint draws.
  UnivariateResult Computed;
  // The dots' drift, and the observations it covered at the last computation.
  JitterTrack Jitter;
  Integer jitterCovers_ = 0;

  // --- Settings
  bool PlotHorizontal = true;
  bool Framed = false;
  bool Gridded = false;
  bool ReverseOrder = false;
  Integer JitterSlider = 25;
  Integer OldJitterSlider = 0;
  Integer SX = 0;
  Integer SY = 0;
  double BinSlider = -1;
  double OldBinSlider = 0;
  double Bandwidth = 10;
  double OldBandwidth = 0;
  double LambdaSlider = 43;
  double OldLambdaSlider = 0;
  // The fits kept between computations (with their samples).
  UnivariateFits Estimates;
  // From this many observations the window opens before its first
  // computation, which then runs at the next turn of the event loop with
  // the pointer showing the window at work: at ten million the values and
  // their pictures take seconds, which the user is not to wait for with
  // nothing on the screen (a test sets fewer).
  static inline Integer ShownBeforeComputingFrom = 100000;
  // The cells (observations times variables) copied at each turn of the
  // event loop on a large data set; a test seam.
  static inline Integer CellsCopiedAtOnce = BesideWork::PartCopy::kCopyStep;
  // Whether the first computation is still to come.
  bool FirstComputationPending() const { return firstPending_; }
  // Whether the values, or the numbers of a drag on the Histogram or the
  // Density tab, are being computed beside the window.
  bool Computing() const { return work_.Running() || tab_.Running(); }
  // Whether the Dot, the Quantile or the Box tab's picture is being made:
  // the dots' steps taken, or the picture drawn beside the window.
  bool Drawing() const { return preparing_ != nullptr || picture_.Running(); }
  // The dots' jitter steps (and new trajectories) taken at each turn of the
  // event loop before a large Dot tab is drawn beside; a test seam.
  // About a hundredth of a second's work for each.
  static constexpr Integer kJitterSteps = Integer{1} << 17;
  static inline Integer JitterStepsAtOnce = kJitterSteps;

 protected:
  void OnLeaving() override {
    work_.Stop();
    StopTab();
    StopDrawing();
  }
  // The values and dots shown go beside with the plots' drawings.
  void LetGoOfResults() override;

 private:
  // Waits for the computation under way and draws it.
  void FinishWork();
  // Takes in a computation made beside from a copy of the data set: its
  // variable numbers become the data set's, and the shown tab follows a
  // drag or resize made meanwhile.
  void TakeBeside(UnivariateResult& r);
  bool firstPending_ = false;
  const UnivariateValues& Values() const { return Computed.Values; }
  bool Split() const { return Computed.Values.GID > 0; }
  bool NoModel() const;
  Reliability::Model ModelName() const { return Computed.Shown.Model; }
  // The tab the strip shows, as its option.
  UnivariateOptions::Tab ShownTab() const;
  // The model's failure, written at the top of the plot.
  void ShowFitMessage(PlotClass& plot);
  // The settings, the values, the fit and the shown tab's result of the
  // controls and the data, then shown.
  void Recompute();
  // Puts the texts and boxes of the last computation on the window.
  void Show(const UnivariateResult& r);
  // Makes the picture of the canvas shown again (the paints show it).
  void Redraw();
  // Makes the canvas's picture: the Dot, the Quantile and the Box tab's, on
  // a large data set, beside the window.
  void RedrawCanvas(PlotCanvas& canvas);
  // The Quantile tab's drawing of the result shown.
  UnivariateQuantileDrawing QuantileDrawing() const;
  // The values and dots that the Dot tab's drawings beside read, handed
  // over to them before the window lets go of them.
  void HandOverDots();
  // Takes a part of the steps of the drawing being made (every one when
  // `whole`), then draws it beside once they are taken, or takes the next
  // part at the next turn of the event loop.
  void PrepareDots(const std::shared_ptr<UnivariateDotDrawing>& drawing, bool whole = false);
  // Stops the Dot tab's drawing being made, and its picture.
  void StopDrawing();
  // A drag (or, for the histogram, a resize) changed an input of the
  // canvas's tab alone: only that tab computes again, when it shows.
  // On a large data set the Histogram or Density tab's numbers are then
  // worked out beside, unless not `beside`.
  void RecomputeTab(PlotCanvas& canvas, bool beside = true);
  // On a large data set, the Histogram or Density tab's numbers of the
  // settings shown are worked out beside the window from the values and
  // colours shown, the plot showing those before till they come; false
  // when they are to be worked out here.
  bool RecomputeTabBeside();
  void StopTab();
  // A control changed: computes, and marks the canvases that show it.
  void Changed(std::initializer_list<PlotCanvas*> canvases);
  void Press(const Platform::PointerEvent& e, double& old, double value);
  // Whether the pointer left the press point.
  bool Moved(double x, double y) const;
  // The handlers of MakeControls' controls and canvases.
  void BindControls();
  void BindDrags();
  // A left-right drag on the canvas: `follow` sets the value from the
  // pointer; a click (no movement) puts it back when `clickRestores`.
  void DragAlongX(PlotCanvas& canvas, double& value, double& old, bool clickRestores,
                  std::function<void(double)> follow);
  PlotClass& DotPlot() { return *DotCanvas->Plot; }
  // The values and the fits kept, worked out beside from the copy.
  using Work = BesideWork::CopiedWork<std::pair<UnivariateResult, UnivariateFits>>;
  BesideWork::PartCopiedJob<Work, std::pair<UnivariateResult, UnivariateFits>> work_{
      *this,
      CellsCopiedAtOnce,
      {[this] { return DataSet; }, [this] { UpdateWindow(); },
       [this](std::pair<UnivariateResult, UnivariateFits>& done) {
         Estimates = std::move(done.second);
         TakeBeside(done.first);
       },
       &BesideWork::Job::AtWorkStart}};
  BesidePicture picture_{*this, [this] { return work_.Running(); }};
  // The numbers of a drag on the Histogram or the Density tab.
  BesideWork::Job tab_{*this};
  // What the drawings of the values shown keep alive; none when none ran.
  std::shared_ptr<UnivariateDotDrawing::DotParts> lent_;
  // The Dot tab's drawing whose steps are being taken, or none.
  std::shared_ptr<UnivariateDotDrawing> preparing_;
};
