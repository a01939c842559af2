#pragma once
// The Regression window (Analyze > "Regression"): one continuous response on
// one continuous predictor, by the fit chosen in "Fit:", on three tabs.
//
//   state of the pair                 "Fit" / "ANOVA"                   "Predict"
//   a fit could be made               equation, coefficients, s;        caption; the prediction
//                                     analysis of variance, R-squared   of the typed value
//   no complete pair, one predictor   the reason in place of the        caption; a typed value
//   value, too few distinct values    equation, tables empty            gets the same reason
//   no error degrees of freedom       estimates only, said so           the fitted mean, said so
//
// The window refits on every data change it is told of, at an activation
// that follows a change the data set only flagged (data/datasetwindow.h),
// and on every choice (the computation is in analysis/regressionanalysis.h).
// A large data set is fitted beside the main thread from a copy of the pair,
// copied a part at each turn of the event loop: the tabs stay empty and the
// pointer shows the window at work until the fit comes, the program answers
// meanwhile, and a new choice, an edit of the data during the copy or
// closing the window starts it anew or stops it.
// Edit > Copy copies the shown tab; Edit > Residuals... refits the pair as
// the data stand and hands each observation's fit and residual to the
// Residuals dialog (on a large data set beside the main thread, from a copy
// of the pair: the pointer shows the window at work and the dialog opens
// when the residuals are ready; a new choice, a change of the data or
// closing the window stops it); Edit > Swap Axes exchanges response and
// predictor.

#include <vector>

#include "data/besidework.h"
#include "analysis/regressionanalysis.h"
#include "data/datasetwindow.h"
#include "platform/controls.h"
#include "platform/gridlist.h"
#include "platform/types.h"

class RegressionWindow : public DataSetWindow {
 public:
  explicit RegressionWindow(DataWindow& data);

  Platform::TabStrip* MethodPanel = nullptr;
  Platform::GridList* ANOVABox = nullptr;
  Platform::TextLabel* RSText = nullptr;
  Platform::TextLabel* PredictText = nullptr;
  Platform::EntryField* PredictField = nullptr;
  Platform::GridList* FitBox = nullptr;
  Platform::TextLabel* SText = nullptr;
  Platform::TextPanel* PredictionField = nullptr;
  Platform::TextLabel* FitText = nullptr;
  Platform::ChoiceMenu* ResponseMenu = nullptr;
  Platform::TextLabel* StaticText1 = nullptr;
  Platform::ChoiceMenu* PredictorMenu = nullptr;
  Platform::TextLabel* StaticText2 = nullptr;
  Platform::TextLabel* StaticText3 = nullptr;
  Platform::ChoiceMenu* FitMenu = nullptr;

  void UpdateWindow() override;
  void PredictField_TextChange();
  void ResponseMenu_Change();
  void PredictorMenu_Change();
  void FitMenu_Change();
  // Reads the menus, fits and shows every tab, then the prediction.
  void SingleRegression();
  // The prediction of the typed value from the last fit.
  void ShowPrediction();

  // The fit's settings and the value typed for a prediction.
  struct WindowSettings : RegressionAnalysis::Settings {
    String Predict;
  };
  WindowSettings Settings() const;
  // What the last fit showed.
  const RegressionAnalysis::Result& Shown() const { return result_; }
  // Whether a fit is being worked out beside the main thread.
  bool Computing() const { return work_.Running(); }
  // Whether the residuals Edit > Residuals... asked for are being worked out.
  bool ComputingResiduals() const { return residuals_.Running(); }
  // Test seam: the cells copied at each turn of the event loop.
  static inline Integer CellsCopiedAtOnce = BesideWork::PartCopy::kCopyStep;

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  void EditCopy() override;
  void EditResiduals() override;
  void EditSwapAxes() override;
  // Columns fitted to their cells follow the list's new width.
  void OnResizeDone() override;
  void OnLeaving() override {
    work_.Stop();
    residuals_.Stop();
  }
  // A copy under way would hold the data from before the edit in part.
  void DataEdited() override;

 private:
  void Show(const RegressionAnalysis::Result& result);
  RegressionAnalysis::Result result_;
  // The lines PredictionField shows, each to be ended by a line end.
  std::vector<String> predictionLines_;
  // No fitting while the open event fills the menus.
  bool ready_ = false;
  void ShowFit(RegressionAnalysis::Result& r);
  // The fit under way: the pair copied a part at each turn of the event
  // loop, then fitted beside.
  using Work = BesideWork::CopiedWork<RegressionAnalysis::Result>;
  BesideWork::PartCopiedJob<Work, RegressionAnalysis::Result> work_{
      *this,
      CellsCopiedAtOnce,
      {[this] { return DataSet; }, [this] { SingleRegression(); },
       [this](RegressionAnalysis::Result& r) { ShowFit(r); }, &BesideWork::Job::AtWorkStart}};
  // What the residuals' work gives the dialog: the series, or why there is
  // none.
  struct ResidualsReady {
    String Message;
    ResidualSeries Series;
  };
  void OpenResiduals(ResidualsReady& ready);
  // The pointer shows the window at work while either work runs.
  void ShowAtWork() { ShowWorking(work_.Running() || residuals_.Running()); }
  // The residuals under way: the pair copied as for the fit, then fitted
  // and its residuals worked out beside. Residuals of data that changed
  // since are never offered: a change stops them.
  using ResidualsWork = BesideWork::CopiedWork<ResidualsReady>;
  BesideWork::PartCopiedJob<ResidualsWork, ResidualsReady> residuals_{
      *this,
      CellsCopiedAtOnce,
      {[this] { return DataSet; },
       [this] {
         residuals_.Stop();
         ShowAtWork();
       },
       [this](ResidualsReady& r) { OpenResiduals(r); }, &BesideWork::Job::AtWorkStart}};
};
