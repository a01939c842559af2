#pragma once
// The Logistic Regression window (Analyze > "Logistic Regression"): one
// level of a categorical response (the "Success:" menu) against its other
// levels, on the model ticked in the "Model" tab (see logisticanalysis.h
// for what is fitted and shown).
//
//   tab          shows
//   Model        the candidate terms with check boxes, and the estimates;
//                "Add Square" / "Add Interaction" for one or two selected
//                rows; Option-click on a level row swaps in the level left out
//   Wald         term, estimate, SE, z = estimate / SE, two-sided P
//   Likelihood   log-likelihood; likelihood-ratio tests from the constant
//                model and from the previous (nested) model; the score test
//                for one term besides the constant; or why nothing was fitted
//   CI           the X value of each term (typed, or a level toggled 0/1 by
//                a click; products and squares follow their factors) and the
//                log-odds, odds and probability there with their interval
//   Plot         the fitted probability and its band against one predictor,
//                the other terms held at their X values
//
// The window refits only when the response, the success level or the model
// changes; a data change notice redraws the Plot tab alone. Edit > Copy
// copies the Wald table (LaTeX rows with Shift) whichever tab is shown. A
// large data set is fitted beside the main thread from a copy of the
// variables the model reads (and, for the first fit of a response, of the
// continuous variables whose default X values are worked out with it, which
// the model list then holds), copied a part at each turn of the event loop:
// the tabs stay empty and the pointer shows the window at work until the fit
// comes, an edit of the data during the copy starts it anew, and a new
// choice or closing the window stops it.

#include <memory>
#include <vector>

#include "analysis/logisticanalysis.h"
#include "data/besidework.h"
#include "data/datasetwindow.h"
#include "platform/controls.h"
#include "platform/gridlist.h"
#include "platform/types.h"
#include "plot/plotcanvas.h"

class LogisticWindow : public DataSetWindow {
 public:
  explicit LogisticWindow(DataWindow& data);

  // ---- Controls
  Platform::TabStrip* TabPanel1 = nullptr;
  Platform::GridList* ModelBox = nullptr;
  Platform::TextPanel* ResultsField = nullptr;
  Platform::CommandButton* AddTermButton = nullptr;
  Platform::GridList* WaldBox = nullptr;
  Platform::GridList* XBox = nullptr;
  Platform::GridList* CIBox = nullptr;
  PlotCanvas* LogisticCanvas = nullptr;
  Platform::ChoiceMenu* XVariableMenu = nullptr;
  Platform::TextLabel* XVariableText = nullptr;
  Platform::ChoiceMenu* YVariableMenu = nullptr;
  Platform::TextLabel* StaticText1 = nullptr;
  Platform::TextLabel* ShowText = nullptr;
  Platform::ChoiceMenu* ShowMenu = nullptr;

  // ---- State
  // The log-likelihood of the fit shown last (0 before the first), and what
  // the test from the previous model compares with (none before the first).
  // The record holds a number for every observation fitted: a fit beside
  // shares it, read-only, rather than the main thread copying it.
  Double PreviousLikelihood = 0;
  std::shared_ptr<const LogisticAnalysis::FitRecord> Previous;
  // The model list row by row: texts, ticks, X values (CurrentValue) and
  // whether a row is a level (Categorical).
  LogisticAnalysis::ModelList Rows;
  // The last fit (Solution, model, RegressionMatrix, PlotVariable).
  LogisticAnalysis::Result Last;

  void UpdateWindow() override;

  // ---- Handlers
  void YVariableMenu_Change();
  void ShowMenu_Change();
  void ModelBox_CellAction(Integer row, Integer column);
  bool ModelBox_CellClick(Integer row, Integer column);
  void ModelBox_Change();
  void AddTermButton_Action();
  void XBox_CellAction(Integer row, Integer column);
  bool XBox_CellClick(Integer row, Integer column);
  void XVariableMenu_Change();

  // ---- Computing and showing
  void MakeVariableList();
  void ShowRegression();
  void ShowCI();
  // Draws the Plot tab from the last fit and the settings, at every change
  // of the fit, of an X value, of the plotted term, of the data and of the
  // window's size; the paint shows the drawing (ShowPlot).
  void DrawLogisticPlot();
  void ShowPlot(Platform::Surface& g);
  LogisticAnalysis::Settings Settings() const;
  // The settings without the fit shown before, whose record holds a number
  // for every observation fitted: for what reads the choices alone.
  LogisticAnalysis::Settings Choices() const;
  // Whether a fit is being copied or worked out beside the main thread.
  bool Computing() const { return work_.Running(); }
  // Test seam: the cells copied at each turn of the event loop.
  static inline Integer CellsCopiedAtOnce = BesideWork::PartCopy::kCopyStep;

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  void EditCopy() override;
  void OnResizeStep() override { DrawLogisticPlot(); }
  void OnResizeDone() override {
    FitTerms(false);
    DrawLogisticPlot();
  }
  void OnLeaving() override { work_.Stop(); }
  void DataEdited() override;

 private:
  // Fills the tabs from the fit (the window's own Last, which the X-value
  // and plot handlers read again).
  void Show(const LogisticAnalysis::Result& result);
  // The Model, Wald and CI lists show each term whole; with `widen` the
  // window grows for them first (ModelBuilder::FitTermColumns).
  void FitTerms(bool widen);
  // Takes a fit as the last one and shows it.
  void ShowFit(LogisticAnalysis::Result result);
  // Applies a new X value (or the derived ones) and recomputes the CI tab
  // and the plot.
  void XValuesChanged();
  bool ready_ = false;
  // Set while the Success menu is filled for a new response, whose own fit
  // follows: the menu's changes on the way fit nothing.
  bool fillingLevels_ = false;
  // The response whose list last reported what it left out: opening builds
  // the list of the first response twice, and the user hears of it once.
  String refusedReportedFor_;
  // The range of a plotted variable's values, as the plot reads them;
  // Known false for a variable to be read from the data set.
  struct PlotRange {
    bool Known = false, Values = false;
    Double Min = 0, Max = 0;
  };
  // The ranges of the variables of the plot's menu, worked out beside with
  // the fit shown, so that its plot reads no variable of a large data set on
  // the main thread; empty once the window hears of a change of the data.
  std::vector<PlotRange> plotRanges_;
  // A fit worked out beside, the rows with the X values it was given and
  // the ranges of its plot's variables.
  struct Fit : BesideWork::FitWithRows<LogisticAnalysis::Result, LogisticAnalysis::ModelList> {
    std::vector<PlotRange> PlotRanges;
  };
  using FitInput = BesideWork::CopiedWork<Fit>;
  void ShowCopiedFit(Fit& fit);
  // The fit under way: its data copied a part at each turn of the event
  // loop, then worked out beside.
  BesideWork::PartCopiedJob<FitInput, Fit> work_{*this,
                                                 CellsCopiedAtOnce,
                                                 {[this] { return DataSet; }, [this] { ShowRegression(); },
                                                  [this](Fit& fit) { ShowCopiedFit(fit); }, &BesideWork::Job::AtWorkStart}};
};
