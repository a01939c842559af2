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
// a new choice or closing the window stops it.

#include <vector>

#include "data/besidework.h"
#include "platform/controls.h"
#include "plot/plotwindow.h"
#include "plots/factorplots.h"
#include "plots/jitter.h"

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
  // Test seam: the cells copied at each turn of the event loop.
  static inline Integer CellsCopiedAtOnce = BesideWork::PartCopy::kCopyStep;
  void OnResizeStep() override { Redraw(); }
  void OnResizeDone() override { Redraw(); }

  // --- Computation, testable without a window
  // The centre of column p (from 1) of k across the plot from left over width.
  static double ColumnCentre(double left, double width, Integer p, Integer k);

  // --- Drawing
  void DrawEffectsPlot(Platform::Surface& g);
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
  void OnLeaving() override { work_.Stop(); }
  void DataEdited() override;

 private:
  EffectsSettings Settings() const;
  void Recompute();
  // Waits for the numbers under way and draws them.
  void FinishWork();
  void FollowJitter(double y);
  bool Wheel(double dy);
  void DrawColourLevels(const EffectsShown& r, double w);
  void DrawPoints(const EffectsShown& r, const std::vector<Integer>& which, double w);
  EffectsShown result_;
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
};
