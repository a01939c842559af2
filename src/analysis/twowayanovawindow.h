#pragma once
// The Two-Way ANOVA window (Analyze > "Two-Way ANOVA"): a continuous
// response by a row factor and a column factor with their interaction, each
// factor fixed or random. The table follows every change of a menu and every
// data change notice; an activation recomputes only when the data changed
// since the window last looked, and then refills the response menu alone.
// The factor menus keep the variables they were given at opening. A large
// data set is worked on beside the main thread from a copy of the three
// variables, copied a part at each turn of the event loop: the table stays
// empty and the pointer shows the window at work until it comes, Copy and
// Residuals wait for it, and a new choice, an edit of the data during the
// copy or closing the window starts it anew or stops it.

#include "analysis/twowayanova.h"
#include "data/besidework.h"
#include "data/datasetwindow.h"
#include "platform/controls.h"
#include "platform/gridlist.h"
#include "platform/types.h"

class TwoWayAnovaWindow : public DataSetWindow {
 public:
  explicit TwoWayAnovaWindow(DataWindow& data);

  // ---- Controls (made in MakeControls, owned by the window)
  Platform::TextLabel* StaticText1 = nullptr;
  Platform::ChoiceMenu* VariableMenu = nullptr;
  Platform::TextLabel* StaticText4 = nullptr;
  Platform::ChoiceMenu* RowsMenu = nullptr;
  Platform::TextLabel* StaticText3 = nullptr;
  Platform::ChoiceMenu* ColumnsMenu = nullptr;
  Platform::GridList* ANOVABox = nullptr;
  Platform::TextLabel* RowsText = nullptr;
  Platform::ChoiceMenu* RowTypeMenu = nullptr;
  Platform::TextLabel* ColumnsText = nullptr;
  Platform::ChoiceMenu* ColumnTypeMenu = nullptr;

  // The last computation, kept for the residuals of the cell-means model.
  TwoWayAnovaResult Last;

  void UpdateWindow() override;

  void RowTypeMenu_Change();
  void ColumnTypeMenu_Change();
  void VariableMenu_Change();
  void RowsMenu_Change();
  void ColumnsMenu_Change();

  // Reads the settings, computes the table and shows it.
  void TwoWayAnova();
  TwoWayAnovaSettings Settings() const;
  // Whether a table is being worked out beside the main thread.
  bool Computing() const { return work_.Running(); }
  // Test seam: the cells copied at each turn of the event loop.
  static inline Integer CellsCopiedAtOnce = BesideWork::PartCopy::kCopyStep;

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  void RefillMenus() override;
  void EditCopy() override;
  void EditResiduals() override;
  void OnLeaving() override { work_.Stop(); }
  void OnResizeDone() override { FitSources(false); }
  // A copy under way would hold the data from before the edit in part.
  void DataEdited() override {
    if (work_.Copying()) TwoWayAnova();
  }

 private:
  void Show(const TwoWayAnovaResult& result);
  // The first column shows every source whole (a factor's long name); with
  // `widen` the window first grows for it, as far as the screen allows.
  void FitSources(bool widen);
  bool ready_ = false;
  void ShowComputed(TwoWayAnovaResult& r);
  // The table under way: the three variables copied a part at each turn of
  // the event loop, then worked out beside.
  using Work = BesideWork::CopiedWork<TwoWayAnovaResult>;
  BesideWork::PartCopiedJob<Work, TwoWayAnovaResult> work_{
      *this,
      CellsCopiedAtOnce,
      {[this] { return DataSet; }, [this] { TwoWayAnova(); }, [this](TwoWayAnovaResult& r) { ShowComputed(r); },
       &BesideWork::Job::AtWorkStart}};
};
