#pragma once
// The Logistic Plot window (Visualize > "Logistic Plot"): the fitted
// probability of one level of a categorical response ("Show:") against one
// continuous predictor, from a logistic regression with a constant and that
// predictor, fitted again at every change of a control or of the data.
//
//   colouring of the data set            curves                       AlphaText
//   none, or by a numeric variable       one, black                   "Ln(odds) = b0±b1 name"
//   by a categorical variable            one per colour level in      empty
//                                        which the chosen level and
//                                        another both occur, in the
//                                        level's colour
//   a fit without a maximum (separated,  that curve left out          "Could not determine
//   constant outcome)                                                 maximum likelihood
//                                                                     estimates."
//
// Observations need a predictor value and a response inside the slice (a
// coloured group's observation with an empty response is missing too). With
// "Confidence Bands" ticked each curve gets the two lines of its pointwise
// band on the log-odds scale at the data set's confidence level, in a
// lighter shade. The observations themselves are not drawn.
//
// On a large data set the fits are worked out beside the window from a copy
// of the variables they read, made a part at each turn of the event loop:
// the plot is empty and the pointer shows the work until they come; a new
// choice or closing the window stops it.

#include <vector>

#include "data/besidework.h"
#include "platform/controls.h"
#include "platform/types.h"
#include "plot/plotwindow.h"
#include "plots/logisticcurves.h"

class LogisticPlot : public PlotWindow {
 public:
  explicit LogisticPlot(DataWindow& data);

  using Curve = LogisticCurve;
  // The fit of level `event` (a response code) against every other code
  // among the observations (x(i), codes(i)), sampled for a plot `width`
  // pixels wide; z is the band's normal quantile (0 for no band).
  static Curve FitCurve(const std::vector<Double>& x, const std::vector<Integer>& codes, Integer event,
                        Double xmin, Double xmax, Integer width, Double z);
  // "Ln(odds) = " and the fit with three significant figures.
  static String Equation(const Curve& curve, const String& predictor);

  // ---- Controls
  Platform::TextLabel* StaticText1 = nullptr;
  Platform::ChoiceMenu* YVariableMenu = nullptr;
  Platform::TextLabel* StaticText2 = nullptr;
  Platform::ChoiceMenu* XVariableMenu = nullptr;
  Platform::TextLabel* StaticText4 = nullptr;
  Platform::ChoiceMenu* ShowMenu = nullptr;
  PlotCanvas* LogisticCanvas = nullptr;
  Platform::TextLabel* AlphaText = nullptr;
  Platform::TickBox* CIBox = nullptr;

  // Computes the result of the controls and the data, shows its text and
  // asks for a repaint.
  void UpdateWindow() override;
  void YVariableMenu_Change();
  LogisticPlotSettings Settings() const;
  // The result the paint draws.
  const LogisticPlotResult& LastResult() const { return result_; }
  // Whether fits are being worked out beside the window.
  bool Computing() const { return work_.Running(); }
  // Test seam: the cells copied at each turn of the event loop.
  static inline Integer CellsCopiedAtOnce = BesideWork::PartCopy::kCopyStep;
  // The whole plot from the last result, into the paint event's surface.
  void DrawPlot(Platform::Surface& g);
  // The child window's own redraw hook stays callable beside the paint.
  using PlotWindow::DrawPlot;

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  // What is copied or saved is the plot of the choices shown.
  void EditCopy() override;
  void FileSave() override;
  void OnLeaving() override { work_.Stop(); }
  void DataEdited() override;

 private:
  void Show(const LogisticPlotResult& result);
  // Waits for the fits under way and draws them.
  void FinishWork();
  bool ready_ = false;
  // Set while the Show menu is filled for a new response, whose own update
  // follows: the menu's changes on the way compute nothing.
  bool fillingLevels_ = false;
  bool opened_ = false;
  LogisticPlotResult result_;
  // The fits under way: their data copied a part at each turn of the event
  // loop, then worked out beside.
  using Work = BesideWork::CopiedWork<LogisticPlotResult>;
  BesideWork::PartCopiedJob<Work, LogisticPlotResult> work_{*this,
                                                            CellsCopiedAtOnce,
                                                            {[this] { return DataSet; }, [this] { UpdateWindow(); },
                                                             [this](LogisticPlotResult& r) { Show(r); },
                                                             &BesideWork::Job::AtWorkStart}};
};
