#pragma once
// The Law of Large Numbers window (Learn > "Large Numbers"): for one variable
// of its data set it draws 150 values with replacement and shows, one step
// every 80 milliseconds, the running average of the first n draws (a
// continuous variable) or the share of them whose text equals observation
// 1's (a categorical variable). "Show Mean" adds the grey line of the level
// the curve settles at: the mean of the usable values, or the share of all
// rows whose text equals observation 1's.
//
// A run is computed whole when it starts; a timer step only reveals one more
// point and asks for a repaint. "Stop" freezes the curve; "Run" starts a new
// run with new draws. The window does not follow later changes of its data
// set: the next run reads the data as they are then.
//
// On a large data set the values of a variable (for a categorical one,
// which rows read observation 1's text) are gathered beside the window from
// a copy of it, made a part at each turn of the event loop: the plot is empty and the pointer shows the work until they come,
// and the run is then drawn from them; a new run or closing the window
// stops it.

#include <memory>
#include <vector>

#include "data/besidework.h"
#include "learn/largenumbers.h"
#include "platform/controls.h"
#include "platform/ticker.h"
#include "plot/plotcanvas.h"
#include "plot/plotwindow.h"

class LargeWindow : public PlotWindow {
 public:
  explicit LargeWindow(DataWindow& data);
  ~LargeWindow() override;

  static constexpr Integer kDraws = LargeNumbers::kDraws;
  static constexpr Integer kPeriod = 80;  // milliseconds

  PlotCanvas* LawPlot = nullptr;
  Platform::ChoiceMenu* VariableMenu = nullptr;
  Platform::TextLabel* StaticText2 = nullptr;
  Platform::CommandButton* PlayButton = nullptr;
  Platform::TickBox* MeanBox = nullptr;
  std::unique_ptr<Platform::Ticker> LargeTimer;

  // X(k), k = 1 to 150: the average (or share) of the first k draws; empty
  // while no run could be made.
  std::vector<double> X;
  double MeanValue = 0;
  Integer CurrentK = 0;
  // A run is being drawn: the timer reveals it and the button stops it.
  bool Animate = false;
  // Starts or stops the drawing, the button's caption saying what a click does.
  void SetRunning(bool running);

  LargeNumbersSettings Settings() const;
  // A new run for the variable chosen: computes the whole curve and its axis
  // title; the paint draws the part the timer has revealed.
  void ResetPlot();
  void PlayButton_Action();
  // Whether the values of a run are being copied or gathered beside.
  bool Computing() const { return work_.Running(); }
  // Test seam: the cells copied at each turn of the event loop.
  static inline Integer CellsCopiedAtOnce = BesideWork::PartCopy::kCopyStep;
  void LargeTimer_Action();
  void DrawPlot(Platform::Surface& g);
  // The child window's own redraw hook stays callable beside the paint.
  using PlotWindow::DrawPlot;

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  void OnResizeStep() override;
  void OnResizeDone() override;
  void OnLeaving() override { work_.Stop(); }
  void DataEdited() override;

 private:
  // Starts drawing a run; one without values leaves the plot empty.
  void StartRun(LargeNumbersRun run);
  void ShowValues(LargeNumbersValues& values);
  LargeNumbersRun run_;  // the last run, which the paint draws
  bool opened_ = false;
  // The values under way: copied a part at each turn of the event loop,
  // then gathered beside.
  using Work = BesideWork::CopiedWork<LargeNumbersValues>;
  BesideWork::PartCopiedJob<Work, LargeNumbersValues> work_{*this,
                                                            CellsCopiedAtOnce,
                                                            {[this] { return DataSet; }, [this] { ResetPlot(); },
                                                             [this](LargeNumbersValues& v) { ShowValues(v); },
                                                             &BesideWork::Job::AtWorkStart}};
};
