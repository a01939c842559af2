#pragma once
// The Factor Plots window: a continuous response against the data set's
// grouping variables. The "Factors" tab puts every factor side by side, each
// as the rising chain of its sorted level means against the grand mean; the
// "Effects" tab shows the responses of one factor (the main effect) level by
// level, jittered, with the level means joined, the grand mean, and on request
// error bars: the level's own t interval, the pooled one, or half of Tukey's
// honest significant difference. Coloured by a categorical variable, the
// Effects tab draws one chain of cell means per colour level instead. The
// numbers come from FactorPlots::Compute (plots/factorplots.h), whose
// Effects tab's level statistics are Effects::Compute (plots/effects.h).
//
// On a large data set the numbers are worked out beside the window from a
// copy of the variables they read, made a part at each turn of the event
// loop: the plots are empty and the pointer shows the work until they come;
// a new choice or closing the window stops it. The Effects tab's picture of
// a large data set is drawn beside the window too (BesidePicture), the
// canvas showing its last picture meanwhile: the points' jitter steps draw
// on the program's random stream, which is the main thread's alone, so they
// are taken first, a part at each turn of the event loop.

#include <atomic>
#include <memory>
#include <vector>

#include "data/besidework.h"
#include "platform/controls.h"
#include "plot/plotwindow.h"
#include "plots/factorplots.h"
#include "plots/jitter.h"
#include "plots/jitteredpicture.h"

// The Effects tab's points of one drawing with their jitter positions,
// which it takes before it draws: one a point in the order they are drawn,
// the points of each colour level in turn under a categorical colouring.
class EffectsPoints {
 public:
  // Observations up to covers drift; the points are stepped only when
  // they are drawn (a point size above 0).
  EffectsPoints(std::shared_ptr<const EffectsShown> result, Integer covers, bool drawn);
  // Takes at most `most` of the trajectories still to make, then of the
  // points' steps; true once every point drawn has its position.
  bool Step(JitterTrack& jitter, Integer most);
  const EffectsShown& Result() const { return *result_; }
  Integer Covers() const { return covers_; }
  // The points drawn in turn: lists 1 to Lists(), point t (from 0) of list
  // j being the value Value(j, t).
  Integer Lists() const;
  std::size_t ListSize(Integer j) const;
  Integer Value(Integer j, std::size_t t) const;
  // Whether value i is drawn as a point: its level and observation known.
  bool Plotted(Integer i) const;
  // The position of the n-th point in turn (from 0); 0 for one not drawn.
  double Position(std::size_t n) const { return n < positions_.size() ? positions_[n] : 0; }

 private:
  std::shared_ptr<const EffectsShown> result_;
  Integer covers_;
  bool drawn_;
  // The next point to step: list, and its place in it.
  Integer list_ = 1;
  std::size_t at_ = 0;
  std::vector<double> positions_;
};

class EffectsWindow : public PlotWindow {
 public:
  explicit EffectsWindow(DataWindow& data);

  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  void RefillMenus() override;
  bool OnKey(const Platform::KeyPress& key) override;
  // Computes the result of the controls; both canvases repaint, only the
  // one shown paints.
  void UpdateWindow() override;
  // Makes the shown canvas's picture again, at its size; the paints show it.
  void Redraw();
  // Whether the numbers are being worked out beside the window.
  bool Computing() const { return work_.Running(); }
  // Whether a large Effects picture is being made: its steps taken, or the
  // picture drawn beside the window.
  bool Drawing() const { return picture_.Running(); }
  // The jitter steps (and new trajectories) taken at each turn of the event
  // loop before a large Effects picture is drawn beside; a test seam. A few
  // hundredths of a second's work for each.
  static constexpr Integer kJitterSteps = Integer{1} << 18;
  static inline Integer JitterStepsAtOnce = kJitterSteps;
  // Test seam: the cells copied at each turn of the event loop.
  static inline Integer CellsCopiedAtOnce = BesideWork::PartCopy::kCopyStep;
  void OnResizeStep() override { Redraw(); }
  void OnResizeDone() override { Redraw(); }

  // --- Computation, testable without a window
  // The centre of column p (from 1) of k across the plot from left over width.
  static double ColumnCentre(double left, double width, Integer p, Integer k);

  // --- Drawing
  void DrawEffectsPlot(Platform::Surface& g);
  // The Effects tab's drawing of points whose steps are taken, at a jitter
  // setting, on a plot whose target has the canvas's size; it stops early
  // once cancelled.
  static void DrawEffects(PlotClass& plot, const EffectsPoints& points, Integer jitterSlider,
                          const std::atomic<bool>* cancelled = nullptr);
  void DrawFactorsPlot(Platform::Surface& g);

  // --- Controls
  Platform::TabStrip* PlotPanel = nullptr;
  PlotCanvas* EffectsPlot = nullptr;
  Platform::ChoiceMenu* BarMenu = nullptr;
  PlotCanvas* FactorsCanvas = nullptr;
  Platform::TickBox* OrderBox = nullptr;
  Platform::ChoiceMenu* VariableMenu = nullptr;
  Platform::ChoiceMenu* GroupMenu = nullptr;
  Platform::TextLabel* MainText = nullptr;

  // --- State
  Integer JitterSlider = 25;
  Integer OldJitterSlider = 0;
  double SX = 0, SY = 0;

 protected:
  // What is copied or saved is the plot of the choices shown.
  void EditCopy() override;
  void FileSave() override;
  void OnLeaving() override {
    work_.Stop();
    picture_.Stop();
  }
  void LetGoOfResults() override;
  void DataEdited() override;

 private:
  EffectsSettings Settings() const;
  void Recompute();
  // Waits for the numbers under way and draws them.
  void FinishWork();
  void FollowJitter(double y);
  bool Wheel(double dy);
  // Makes the Effects tab's picture again: on a large data set beside the
  // window, directly otherwise.
  void RedrawEffects();
  std::shared_ptr<const EffectsShown> result_ = std::make_shared<EffectsShown>();
  // The points' drift, and the observations it covered at the last result.
  JitterTrack Jitter;
  Integer jitterCovers_ = 0;
  bool opened_ = false;
  // The numbers under way: their data copied a part at each turn of the
  // event loop, then worked out beside.
  using Work = BesideWork::CopiedWork<EffectsShown>;
  void ShowComputed(EffectsShown& r);
  BesideWork::PartCopiedJob<Work, EffectsShown> work_{*this,
                                                      CellsCopiedAtOnce,
                                                      {[this] { return DataSet; }, [this] { UpdateWindow(); },
                                                       [this](EffectsShown& r) { ShowComputed(r); },
                                                       &BesideWork::Job::AtWorkStart}};
  JitteredPicture<EffectsPoints> picture_{*this, [this] { return work_.Running(); }};
};
