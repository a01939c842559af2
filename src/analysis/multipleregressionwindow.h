#pragma once
// The Multiple Regression window (Analyze > "Multiple Regression"): a linear
// model of the response chosen in "Response:" on the ticked rows of the
// model list, on four tabs.
//
//   model list                         "t" / "ANOVA" / "PI"
//   nothing ticked                     ANOVA heading and "Total" (n, sum of y^2)
//   a fit                              coefficients, analysis of variance,
//                                      summary (and the partial F test against
//                                      a nested fit shown before); intervals
//                                      at the X values of "PI"
//   no fit (no case, an unknown name   the reason in the summary text, the
//   or level, a collinear term, ...)   ANOVA heading only
//
// The model list is rebuilt only when the response changes; ticks, added
// products and squares, swapped levels and X values live in it until then.
// Every change of the model and every data change refits (the computation is
// in analysis/multipleregression.h and analysis/modelbuilder.h). Edit > Copy
// copies the table of the shown tab; Edit > Residuals... refits on the data
// as they stand and hands the fit's values to the Residuals dialog, with
// "Studentized" among its types.
//
// A large data set is fitted beside the main thread from a copy of the
// variables the model reads (and, for the first fit of a response, of the
// continuous variables whose means are its X values, which the model list
// then holds), copied a part at each turn of the event loop: the tabs stay
// empty and the pointer shows the window at work until the fit comes, the
// program answers meanwhile, and a new choice, an edit of the data during
// the copy or closing the window starts it anew or stops it. Edit > Copy and
// Edit > Residuals... wait for it.

#include <vector>

#include "analysis/modelbuilder.h"
#include "analysis/multipleregression.h"
#include "data/besidework.h"
#include "data/datasetwindow.h"
#include "platform/controls.h"
#include "platform/gridlist.h"
#include "platform/types.h"

class MultipleRegressionWindow : public DataSetWindow {
 public:
  explicit MultipleRegressionWindow(DataWindow& data);

  Platform::ChoiceMenu* YVariableMenu = nullptr;
  Platform::TextLabel* StaticText1 = nullptr;
  Platform::TabStrip* OutputPanel = nullptr;
  Platform::GridList* ANOVABox = nullptr;
  Platform::GridList* ModelBox = nullptr;
  Platform::CommandButton* AddTermButton = nullptr;
  Platform::GridList* XBox = nullptr;
  Platform::GridList* CIBox = nullptr;
  Platform::TextLabel* RegressionText = nullptr;
  Platform::GridList* TBox = nullptr;

  void UpdateWindow() override;
  void YVariableMenu_Change();
  void ModelBox_CellAction(Integer row, Integer column);
  bool ModelBox_CellClick(Integer row, Integer column);
  void ModelBox_Change();
  void AddTermButton_Action();
  void XBox_CellTextChange(Integer row, Integer column, const String& text);
  bool XBox_CellClick(Integer row, Integer column);

  // Rebuilds the model list for the response (nothing ticked).
  void MakeVariableList();
  // Fits the ticked model and fills every tab.
  void ShowRegression();
  // The intervals at the current X values.
  void ShowCI();

  MultipleRegression::Settings Settings() const;
  const MultipleRegression::Result& Shown() const { return result_; }
  const ModelBuilder::ModelList& Rows() const { return rows_; }
  // Whether a fit is being copied or worked out beside the main thread.
  bool Computing() const { return work_.Running(); }
  // Test seam: the cells copied at each turn of the event loop.
  static inline Integer CellsCopiedAtOnce = BesideWork::PartCopy::kCopyStep;

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  void EditCopy() override;
  void EditResiduals() override;
  void OnLeaving() override { work_.Stop(); }
  void OnResizeDone() override { FitTerms(false); }
  void DataEdited() override;

 private:
  // Fills every tab from the fit (the window's own copy, which the interval
  // and X-value handlers read again).
  void Show(const MultipleRegression::Result& result);
  // The Model, t and PI lists show each term whole; with `widen` the window
  // grows for them first (ModelBuilder::FitTermColumns).
  void FitTerms(bool widen);
  void ShowModelRows();
  void ShowDerivedValues();
  std::vector<Integer> SelectedRows() const;
  // The model list as the window keeps it: each row's text, tick, kind and X value.
  ModelBuilder::ModelList rows_;
  MultipleRegression::Result result_;
  // The fit shown last, for the partial F test.
  MultipleRegression::FitRecord previous_;
  bool ready_ = false;
  // Takes a fit as the one shown, and shows it.
  void ShowFit(MultipleRegression::Result result);
  // A fit worked out beside, and the rows with the X values it was given.
  using Fit = BesideWork::FitWithRows<MultipleRegression::Result, ModelBuilder::ModelList>;
  using FitInput = BesideWork::CopiedWork<Fit>;
  void ShowCopiedFit(Fit& fit);
  // The fit under way: its data copied a part at each turn of the event
  // loop, then worked out beside.
  BesideWork::PartCopiedJob<FitInput, Fit> work_{*this,
                                                 CellsCopiedAtOnce,
                                                 {[this] { return DataSet; }, [this] { ShowRegression(); },
                                                  [this](Fit& fit) { ShowCopiedFit(fit); }, &BesideWork::Job::AtWorkStart}};
};
